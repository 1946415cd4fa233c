// "LIENSPARTIE".
#include "netbase/tables/NetTableKC_LiensPartie.h"

namespace kc {

namespace {
// Each resource column has its own foreign key to the resource table. The index takes the two
// columns together and in order, so the pair (3, 7) and the pair (7, 3) are different entries.
const TDescriptionSQL kSQLLiensPartie{"KAL_LIENSPARTIE",
                                      {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                       {"IDENTRESSOURCE1", TypeColonneSQL::Reference, 0, true},
                                       {"IDENTRESSOURCE2", TypeColonneSQL::Reference, 0, true}},
                                      "PK_KAL_LIENSPARTIE",
                                      {{"FK_LIENSPARTIERESSOURCE1", "IDENTRESSOURCE1", "TXiRessource"},
                                       {"FK_LIENSPARTIERESSOURCE2", "IDENTRESSOURCE2", "TXiRessource"}},
                                      {{"IX_KAL_LIENSPARTIE", {"IDENTRESSOURCE1", "IDENTRESSOURCE2"}, true}}};
}  // namespace

// Mirror of EnregistrementVersArticle in the header: the model links parts by table number, the
// file by identifier, and each number is translated here before saving.
Intf<IResultat> TNetLiensPartie::ArticleVersEnregistrement(const TypeLiensPartie& a, TypeNetLiensPartie& f,
                                                           TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  auto* ressources = TableKC<TXiRessource>(FBaseXiKC);
  f.Ident = a.Ident;
  // Both parts are looked up as required (true), and both lookups report through the same e, which
  // is returned to the caller.
  f.IdentRessource1 = ResoudreReferenceNumero(ressources, a.NumeroRessource1, true, FXi, e);
  f.IdentRessource2 = ResoudreReferenceNumero(ressources, a.NumeroRessource2, true, FXi, e);
  return e;
}

bool TNetLiensPartie::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLLiensPartie, structures, s);
}

void TNetLiensPartie::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  // The older record derives from this type, but the export works on the current one, which has no
  // flag to write.
  const auto& f = *static_cast<const TypeNetLiensPartie*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTRESSOURCE1", f.IdentRessource1);
  RemplirColonne(s, "IDENTRESSOURCE2", f.IdentRessource2);
}

TDeclarationTable TInstanciateurLiensPartie::Declaration() {
  TDeclarationTable d;
  d.Tag = "LIENSPARTIE";
  d.ClasseXi = &typeid(TXiLiensPartie);
  d.Courant = FabriqueNetXi<TNetLiensPartie>();
  // A 9.0.0 file is read with the record that still has the flag, a 10.0.0 file with the current
  // one. Both give the same article.
  d.Anciens = {{TypeVersion{10, 0, 0}, FabriqueNetXi<TNetLiensPartieAvant10_0_0>(), nullptr}};
  d.PremiereVersion = TypeVersion{5, 0, 0, 0};
  return d;
}

}  // namespace kc
