// The genre-dependent resource of the stored history of marks.
#include "netbase/tables/NetHelperKC_HistoriqueNotes.h"

#include "app/langue/ChainesRessources.h"

namespace kc {

namespace {

// Resolves what an archived membership refers to, between Idents in the file and numbers in the
// data model. The genre does two jobs: it must belong to the side being converted, and it then
// selects the table searched. The resource functions are the membership ones with the side fixed,
// so a change to the latter reaches both. Errors are added to the caller's list and the conversion
// goes on.
bool EstPromotion(TypeGenreTableHistorique genre) {
  return genre == TypeGenreTableHistorique::TH_Promo || genre == TypeGenreTableHistorique::TH_PromoHistorique;
}

bool EstDuCote(TypeGenreTableHistorique genre, bool eleve) {
  return eleve ? genre == TypeGenreTableHistorique::TH_Eleve || genre == TypeGenreTableHistorique::TH_EleveHistorique
               : EstPromotion(genre);
}

// The genre's table comes from the base's associations; without a base the null goes on to the
// resolver.
TXiClientServeur_* TableDuGenre(const TBaseXi* base, TypeGenreTableHistorique genre) {
  return base ? GetTableHistoriqueDuGenre(base->AssociationsGenres(), static_cast<uint8_t>(genre)) : nullptr;
}

}  // namespace

// The association is keyed by the enumeration's type and the raw value together, hence the byte
// parameter.
TXiClientServeur_* GetTableHistoriqueDuGenre(const TAssocParGenreValeurEtTable* assoc, uint8_t genre) {
  return assoc ? assoc->Table(InfoType<TypeGenreTableHistorique>(), genre) : nullptr;
}

// TH_PromoHistorique serves as the highest genre: a value added after it would be refused until
// this bound is moved.
TypeGenreTableHistorique GenreTableHistoriqueLu(uint8_t stocke) {
  if (stocke > static_cast<uint8_t>(TypeGenreTableHistorique::TH_PromoHistorique))
    throw EExceptionDeserialisationArticle(rs::HistoriqueNotes_RS_TableHistoriqueDuGenreInexistant());
  return static_cast<TypeGenreTableHistorique>(stocke);
}

// With the side fixed to resources, a student genre takes the error path and gives 0.
uint32_t RessourceHistoriqueLue(TNetXi& net, const TBaseXi* base, TypeGenreTableHistorique genre, uint32_t ident,
                                Intf<IResultat>& erreurs) {
  return ReferenceHistoriqueLue(net, base, genre, false, ident, erreurs);
}

uint32_t RessourceHistoriqueEcrite(TNetXi& net, const TBaseXi* base, TypeGenreTableHistorique genre,
                                   uint32_t numero, Intf<IResultat>& erreurs) {
  return ReferenceHistoriqueEcrite(net, base, genre, false, numero, erreurs);
}

uint32_t ReferenceHistoriqueLue(TNetXi& net, const TBaseXi* base, TypeGenreTableHistorique genre, bool eleve,
                                uint32_t ident, Intf<IResultat>& erreurs) {
  // The side is tested before the table is chosen; otherwise a student genre on the resource side
  // would be searched in whatever table the association gives it. For example, TH_Eleve passes
  // with `eleve` true, but with false it is reported and gives 0.
  if (!EstDuCote(genre, eleve)) {
    net.ErreurConversionDeserialisation(erreurs, rs::HistoriqueNotes_RS_TableHistoriqueDuGenreInexistant());
    return 0;
  }
  // The reference is required, so an Ident of 0 is reported here too.
  return ResoudreReference(TableDuGenre(base, genre), ident, true, net.Xi(), erreurs);
}

uint32_t ReferenceHistoriqueEcrite(TNetXi& net, const TBaseXi* base, TypeGenreTableHistorique genre, bool eleve,
                                   uint32_t numero, Intf<IResultat>& erreurs) {
  // The same test as in reading, so that a genre of the wrong side is written with Ident 0 under
  // the writing heading.
  if (!EstDuCote(genre, eleve)) {
    net.ErreurConversionSerialisation(erreurs, rs::HistoriqueNotes_RS_TableHistoriqueDuGenreInexistant());
    return 0;
  }
  return ResoudreReferenceNumero(TableDuGenre(base, genre), numero, true, net.Xi(), erreurs);
}

void PeriodeEtCalendrierLus(TNetXi& net, const TBaseXi* base, uint32_t identPeriode, uint32_t identCalendrier,
                            bool periodeRequise, uint32_t& periode, uint32_t& calendrier, Intf<IResultat>& erreurs) {
  // The two references are resolved independently: a missing period is added to the errors and the
  // calendar is still looked up.
  periode = ResoudreReference(TableKC<TXiPeriodeNotationHistorique>(base), identPeriode, periodeRequise, net.Xi(),
                              erreurs);
  calendrier =
      ResoudreReference(TableKC<TXiCalendrierNotationHistorique>(base), identCalendrier, false, net.Xi(), erreurs);
}

void PeriodeEtCalendrierEcrits(TNetXi& net, const TBaseXi* base, uint32_t periode, uint32_t calendrier,
                               bool periodeRequise, uint32_t& identPeriode, uint32_t& identCalendrier,
                               Intf<IResultat>& erreurs) {
  // `periodeRequise` must match the value used in reading, or a link written without a period
  // would be reported when read back.
  identPeriode = ResoudreReferenceNumero(TableKC<TXiPeriodeNotationHistorique>(base), periode, periodeRequise,
                                         net.Xi(), erreurs);
  identCalendrier =
      ResoudreReferenceNumero(TableKC<TXiCalendrierNotationHistorique>(base), calendrier, false, net.Xi(), erreurs);
}

}  // namespace kc
