// "MODULE".
#include "netbase/tables/NetTableKC_Module.h"

namespace kc {

namespace {
// The owner is the only reference, tied to the user copies by the foreign key. The index covers
// label and code together, so it is the pair that counts, not the label alone.
const TDescriptionSQL kSQLModule{"KAL_MODULE",
                                 {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                  {"LIBELLE", TypeColonneSQL::Chaine, 255, true},
                                  {"CODE", TypeColonneSQL::Chaine, 20},
                                  {"IDENTPROPRIETAIRE", TypeColonneSQL::Reference}},
                                 "PK_KAL_MODULE",
                                 {{"FK_MODULEPROPRIO", "IDENTPROPRIETAIRE", "TXiCopieUtilisateur"}},
                                 {{"IX_KAL_MODULE", {"LIBELLE", "CODE"}, true}}};
}  // namespace

Intf<IResultat> TNetModule::EnregistrementVersArticle(const TypeNetModule& f, TypeModule& a, TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  a.Libelle = f.Libelle;
  a.Code = f.Code;
  // The owner is looked up more leniently than other references: the two extra arguments supply
  // the fallback of 0, so a module whose owner can't be found still loads. Dropping them would
  // return to the ordinary handling of a required reference.
  a.Proprietaire =
      ResoudreReference(TableKC<TXiCopieUtilisateur>(FBaseXiKC), f.IdentProprietaire, true, FXi, e, true, 0);
  return e;
}

Intf<IResultat> TNetModule::ArticleVersEnregistrement(const TypeModule& a, TypeNetModule& f, TypeNetCommande,
                                                      uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.Libelle = a.Libelle;
  f.Code = a.Code;
  // On writing, the owner is simply optional, so a module without one can be saved; the reader's
  // fallback accepts it again.
  f.IdentProprietaire =
      ResoudreReferenceNumero(TableKC<TXiCopieUtilisateur>(FBaseXiKC), a.Proprietaire, false, FXi, e);
  return e;
}

bool TNetModule::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLModule, structures, s);
}

void TNetModule::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  // The cast is valid only for a TypeNetModule record, which the caller must guarantee.
  const auto& f = *static_cast<const TypeNetModule*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "LIBELLE", f.Libelle);
  RemplirColonne(s, "CODE", f.Code);
  // The export takes the ident already in the record; no owner is resolved at this point.
  RemplirColonne(s, "IDENTPROPRIETAIRE", f.IdentProprietaire);
}

TDeclarationTable TInstanciateurModule::Declaration() {
  TDeclarationTable d;
  d.Tag = "MODULE";
  d.ClasseXi = &typeid(TXiModule);
  d.Courant = FabriqueNetXi<TNetModule>();
  // One layout covers all files from this version on, hence no older readers.
  d.PremiereVersion = TypeVersion{5, 0, 0, 0};
  return d;
}

}  // namespace kc
