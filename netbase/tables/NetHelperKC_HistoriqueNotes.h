#pragma once
// What the stored history of marks shares: the resource of an archived
// module or resource-in-period, named by a genre (TypeGenreTableHistorique)
// and an Ident in the table of that genre. On the resource side only the
// year groups, current and archived, are resolved; a student's genre is
// stored without resource.

#include <cstdint>

#include "model/HistoriqueNotes.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

// The table the association gives to a genre value; null when the
// association has no table for TypeGenreTableHistorique or that value.
TXiClientServeur_* GetTableHistoriqueDuGenre(const TAssocParGenreValeurEtTable* assoc, uint8_t genre);

// A stored genre; a byte beyond TH_PromoHistorique refuses the article with
// "Table historique non prise en charge".
TypeGenreTableHistorique GenreTableHistoriqueLu(uint8_t stocke);

// Reading: the number of the resource of Ident `ident` in the table of a
// year-group genre (required, a 0 or unknown Ident reported); any other
// genre gives 0 and reports "Table historique non prise en charge" under the
// reading heading of `net`. The article is kept either way.
uint32_t RessourceHistoriqueLue(TNetXi& net, const TBaseXi* base, TypeGenreTableHistorique genre, uint32_t ident,
                                Intf<IResultat>& erreurs);
// Writing: the Ident of the resource, the same way, under the writing
// heading.
uint32_t RessourceHistoriqueEcrite(TNetXi& net, const TBaseXi* base, TypeGenreTableHistorique genre,
                                   uint32_t numero, Intf<IResultat>& erreurs);

// The same for either side of an archived membership: the resource side
// accepts the year groups, the student side (`eleve`) the students, current
// and archived.
uint32_t ReferenceHistoriqueLue(TNetXi& net, const TBaseXi* base, TypeGenreTableHistorique genre, bool eleve,
                                uint32_t ident, Intf<IResultat>& erreurs);
uint32_t ReferenceHistoriqueEcrite(TNetXi& net, const TBaseXi* base, TypeGenreTableHistorique genre, bool eleve,
                                   uint32_t numero, Intf<IResultat>& erreurs);

// The archived period and calendar a link names, by Ident in the file
// record and by number in the data-model record: the calendar optional, the
// period required when `periodeRequise`.
void PeriodeEtCalendrierLus(TNetXi& net, const TBaseXi* base, uint32_t identPeriode, uint32_t identCalendrier,
                            bool periodeRequise, uint32_t& periode, uint32_t& calendrier, Intf<IResultat>& erreurs);
void PeriodeEtCalendrierEcrits(TNetXi& net, const TBaseXi* base, uint32_t periode, uint32_t calendrier,
                               bool periodeRequise, uint32_t& identPeriode, uint32_t& identCalendrier,
                               Intf<IResultat>& erreurs);

// The declaration of a history table: present from file version 12.0.0.0
// on, no older reader, initial articles nor converter.
template <class TNet, class TXi>
TDeclarationTable DeclarationHistorique(const char* tag) {
  TDeclarationTable d;
  d.Tag = tag;
  d.ClasseXi = &typeid(TXi);
  d.Courant = FabriqueNetXi<TNet>();
  d.PremiereVersion = TypeVersion{12, 0, 0, 0};
  return d;
}

}  // namespace kc
