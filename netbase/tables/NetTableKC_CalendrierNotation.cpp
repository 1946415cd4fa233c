// "CALENDRIERNOTATION".
#include "netbase/tables/NetTableKC_CalendrierNotation.h"

namespace kc {

namespace {
// Reads, writes and exports the mark calendars, each with a label and an optional owner among the
// user copies. The owner is an identifier in the file and a number in the article, translated on
// the way in and out. Records older than 12.0.0 have no owner field, so their reader leaves it at
// 0 for a later step. The declaration picks the reader by file version.
const TDescriptionSQL kSQLCalendrierNotation{"KAL_CALENDRIERNOTATION",
                                             {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                              {"LIBELLE", TypeColonneSQL::Chaine, 30},
                                              {"IDENTPROPRIETAIRE", TypeColonneSQL::Reference}},
                                             "PK_KAL_CALENDRIERNOT",
                                             {{"FK_CALNOTCOPIEUTILISATEUR", "IDENTPROPRIETAIRE", "TXiCopieUtilisateur"}},
                                             {{"IX_KAL_CALENDRIERNOT", {"LIBELLE"}, true}}};
}  // namespace

Intf<IResultat> TNetCalendrierNotation::EnregistrementVersArticle(const TypeNetCalendrierNotation& f,
                                                                  TypeCalendrierNotation& a, TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  a.Libelle = f.Libelle;
  // An owner of 0 means none. A result reported by the lookup isn't handled here but passed to the
  // caller in e.
  a.Proprietaire = ResoudreReference(TableKC<TXiCopieUtilisateur>(FBaseXiKC), f.IdentProprietaire, false, FXi, e);
  return e;
}

// Mirror of the reader: the owner's number becomes its identifier again, so the file doesn't
// depend on positions in the table of user copies.
Intf<IResultat> TNetCalendrierNotation::ArticleVersEnregistrement(const TypeCalendrierNotation& a,
                                                                  TypeNetCalendrierNotation& f, TypeNetCommande,
                                                                  uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.Libelle = a.Libelle;
  f.IdentProprietaire =
      ResoudreReferenceNumero(TableKC<TXiCopieUtilisateur>(FBaseXiKC), a.Proprietaire, false, FXi, e);
  return e;
}

bool TNetCalendrierNotation::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                  TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLCalendrierNotation, structures, s);
}

// Exports the owner as the identifier held in the file record, without a lookup. The column names
// must match those of the description above.
void TNetCalendrierNotation::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetCalendrierNotation*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "LIBELLE", f.Libelle);
  RemplirColonne(s, "IDENTPROPRIETAIRE", f.IdentProprietaire);
}

Intf<IResultat> TNetCalendrierNotationAvant12_0_0::EnregistrementVersArticle(
    const TypeNetCalendrierNotationAvant12_0_0& f, TypeCalendrierNotation& a, TypeNetCommande) {
  a.Ident = f.Ident;
  a.Libelle = f.Libelle;
  // Set explicitly so that no earlier value of the article passes for an owner before the period
  // table's converter runs.
  a.Proprietaire = 0;
  return nullptr;
}

TDeclarationTable TInstanciateurCalendrierNotation::Declaration() {
  TDeclarationTable d;
  d.Tag = "CALENDRIERNOTATION";
  d.ClasseXi = &typeid(TXiCalendrierNotation);
  d.Courant = FabriqueNetXi<TNetCalendrierNotation>();
  d.Anciens = {{TypeVersion{12, 0, 0}, FabriqueNetXi<TNetCalendrierNotationAvant12_0_0>(), nullptr}};
  d.PremiereVersion = TypeVersion{11, 0, 0, 0};
  return d;
}

}  // namespace kc
