// "COPIEUTILISATEUR".
#include "netbase/tables/NetTableKC_CopieUtilisateur.h"

#include "app/parametres/ParametresConnexion.h"
#include "core/object/DictionnaireExtensions.h"
#include "model/services/Utilisateurs_idl.h"

namespace kc {

namespace {
// Links each copied user to its original in the registered users base, exports the copies as SQL
// rows and declares how the table is read. The record readers ask the functions here for the
// original's number, which becomes 0 when a copy read from a section no longer bears the
// original's names. The declaration attaches the same synchronisation service at two points, for
// an empty table and after the section, both with the version it was given. The users base is
// looked up again at each call, so nothing here holds a pointer to it.
const TDescriptionSQL kSQLCopieUtilisateur{"KAL_COPIEUTILISATEUR",
                                           {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                            {"NOM", TypeColonneSQL::Chaine, 80},
                                            {"PRENOM", TypeColonneSQL::Chaine, 80},
                                            {"IDENTCOPIEGROUPEUTILISATEUR", TypeColonneSQL::Reference}},
                                           "PK_KAL_COPIEUTILISATEUR",
                                           {},
                                           {{"IX_KAL_COPIEUTILISATEUR", {"NOM"}, false}}};

Intf<IRechercheBaseUtilisateurs> BaseUtilisateurs() {
  return TSingletonDictionnaireExtensions::TryGet<IRechercheBaseUtilisateurs>();
}

// The original's number from its ident; 0 when the table is missing or has
// no such article.
template <class T>
uint32_t NumeroOriginal(T* originaux, uint32_t ident) {
  // Ident 0 means "not linked" and is answered without a search, so it cannot match an article by
  // accident.
  return originaux && ident != 0 ? originaux->NumeroDeIdent(ident) : 0;
}

}  // namespace

TXiUtilisateur* XiUtilisateursOriginaux() {
  Intf<IRechercheBaseUtilisateurs> base = BaseUtilisateurs();
  return base ? base->GetXiUtilisateur() : nullptr;
}

TXiGroupeUtilisateurs* XiGroupesOriginaux() {
  Intf<IRechercheBaseUtilisateurs> base = BaseUtilisateurs();
  return base ? base->GetXiGroupeUtilisateurs() : nullptr;
}

uint32_t NumeroOriginalUtilisateur(uint32_t identOriginal, const std::string& nom, const std::string& prenom,
                                   TypeNetCommande commande) {
  TXiUtilisateur* originaux = XiUtilisateursOriginaux();
  uint32_t numero = NumeroOriginal(originaux, identOriginal);
  // A missing table also gives 0, so this first test protects the use of `originaux` that follows.
  // Kinds other than C keep the link whatever the names, and so does a number whose article does
  // not exist.
  if (numero == 0 || commande != TypeNetCommande::C || !originaux->ArticleExiste(numero)) return numero;
  const TypeUtilisateur* original = originaux->Donnees(numero);
  // Both names must be equal: a copy "Martin", "Paul" whose original is now "Martin", "Paule" gets
  // 0. The reader of files older than 10.0.0 passes an empty first name, so its copies of kind C
  // lose their link to an original that has one.
  if (original && (original->Nom != nom || original->Prenom != prenom)) numero = 0;
  return numero;
}

uint32_t NumeroOriginalGroupe(uint32_t identOriginal, const std::string& nom, TypeNetCommande commande) {
  TXiGroupeUtilisateurs* originaux = XiGroupesOriginaux();
  uint32_t numero = NumeroOriginal(originaux, identOriginal);
  if (numero == 0 || commande != TypeNetCommande::C || !originaux->ArticleExiste(numero)) return numero;
  const TypeGroupeUtilisateurs* original = originaux->Donnees(numero);
  if (original && original->Nom != nom) numero = 0;
  return numero;
}

bool TNetCopieUtilisateur::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLCopieUtilisateur, structures, s);
}

void TNetCopieUtilisateur::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  // The cast checks nothing: the caller must pass a record of the current layout. IdentOriginal
  // has no column, so the link to the users base is not exported.
  const auto& f = *static_cast<const TypeNetCopieUtilisateur*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "NOM", f.Nom);
  RemplirColonne(s, "PRENOM", f.Prenom);
  RemplirColonne(s, "IDENTCOPIEGROUPEUTILISATEUR", f.IdentCopieGroupe);
}

void TGestionnaireArticlesInitiauxCopieUtilisateur::CreerArticlesParDefaut(uint32_t nombreAvant) {
  // Articles present before the call mean there is nothing to create.
  if (nombreAvant != 0) return;
  if (Intf<IServiceAdministreUtilisateur> service = ServiceLocalBase<IServiceAdministreUtilisateur>(FBaseXiKC))
    service->SynchroniserCopieUtilisateur(FVersion);
}

void TSynchronisationCopieUtilisateur::ConvertirPostTable() {
  if (Intf<IServiceAdministreUtilisateur> service = ServiceLocalBase<IServiceAdministreUtilisateur>(FBaseXiKC))
    service->SynchroniserCopieUtilisateur(FVersion);
}

TDeclarationTable TInstanciateurCopieUtilisateur::Declaration(TBaseXi* base, const TypeVersion& version) {
  TDeclarationTable d;
  d.Tag = "COPIEUTILISATEUR";
  d.ClasseXi = &typeid(TXiCopieUtilisateur);
  d.Courant = FabriqueNetXi<TNetCopieUtilisateur>();
  d.Anciens = {{TypeVersion{10, 0, 0}, FabriqueNetXi<TNetCopieUtilisateurAvant10_0_0>(), nullptr}};
  d.PremiereVersion = TypeVersion{8, 0, 0, 0};
  // The lambda is stored in the declaration and can run after this call has returned, so it takes
  // its own copy of `version`, which is only a reference here.
  d.Gestionnaire = [version](TBaseXi* b) {
    return Intf<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnaireArticlesInitiauxCopieUtilisateur>(b, version));
  };
  d.Convertisseurs = [base, version](TDictionnaireConvertisseurs& c, bool) {
    c.AjouterConvertisseurPostTable(TSynchronisationCopieUtilisateur::kNom,
                                    Intf<IInterface>(static_cast<IConvertisseurPostTable*>(
                                        Nouveau<TSynchronisationCopieUtilisateur>(base, version))),
                                    {&typeid(TXiCopieUtilisateur)});
  };
  return d;
}

TNetXi* TInstanciateurCopieUtilisateur::Instancier(TNetBaseTrans& base) {
  return kc::Instancier(base, Declaration(base.BaseXi(), VersionEnregistrementsLus(base)));
}

}  // namespace kc
