// "CURSUS".
#include "netbase/tables/NetTableKC_Cursus.h"

namespace kc {

namespace {
// The foreign key on IDENTPROPRIETAIRE names TXiCopieUtilisateur, the table in which both
// conversions below look the owner up; the three must change together.
const TDescriptionSQL kSQLCursus{"KAL_CURSUS",
                                 {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                  {"LIBELLE", TypeColonneSQL::Chaine, 50, true},
                                  {"CODE", TypeColonneSQL::Chaine, 20},
                                  {"IDENTPROPRIETAIRE", TypeColonneSQL::Reference}},
                                 "PK_KAL_CURSUS",
                                 {{"FK_CURSUSPROPRIO", "IDENTPROPRIETAIRE", "TXiCopieUtilisateur"}},
                                 {{"IX_KAL_CURSUS", {"LIBELLE", "CODE"}, true}}};
}  // namespace

Intf<IResultat> TNetCursus::EnregistrementVersArticle(const TypeNetCursus& f, TypeCursus& a, TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  a.Libelle = f.Libelle;
  a.Code = f.Code;
  // The closing arguments true and 0 go with the header's rule that an owner who cannot be found
  // reads as 0.
  a.Proprietaire =
      ResoudreReference(TableKC<TXiCopieUtilisateur>(FBaseXiKC), f.IdentProprietaire, true, FXi, e, true, 0);
  // e starts null and is filled, if at all, while the owner is resolved, so a null return means
  // there is nothing to report.
  return e;
}

Intf<IResultat> TNetCursus::ArticleVersEnregistrement(const TypeCursus& a, TypeNetCursus& f, TypeNetCommande,
                                                      uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.Libelle = a.Libelle;
  f.Code = a.Code;
  // The article holds the owner's number in the base and the record its Ident, so writing has to
  // translate back through the same table as reading.
  f.IdentProprietaire = ResoudreReferenceNumero(TableKC<TXiCopieUtilisateur>(FBaseXiKC), a.Proprietaire, false, FXi, e);
  return e;
}

bool TNetCursus::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLCursus, structures, s);
}

void TNetCursus::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetCursus*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "LIBELLE", f.Libelle);
  RemplirColonne(s, "CODE", f.Code);
  RemplirColonne(s, "IDENTPROPRIETAIRE", f.IdentProprietaire);
}

// PremiereVersion keeps its default here because the table has no first version to wait for.
TDeclarationTable TInstanciateurCursus::Declaration() {
  TDeclarationTable d;
  d.Tag = "CURSUS";
  d.ClasseXi = &typeid(TXiCursus);
  d.Courant = FabriqueNetXi<TNetCursus>();
  return d;
}

}  // namespace kc
