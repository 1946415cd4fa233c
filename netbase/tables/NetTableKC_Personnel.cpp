// "PERSONNEL".
#include "netbase/tables/NetTableKC_Personnel.h"

#include "model/services/Utilisateurs_idl.h"

namespace kc {

namespace {
// The column names are repeated as strings in RemplirStructureSQL, so a column renamed or added
// here needs the same change there. GENRE and ESPACEPNET are text columns because their enum
// values are exported as labels.
const TDescriptionSQL kSQLPersonnel{"KAL_PERSONNEL",
                                    {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                     {"NOM", TypeColonneSQL::Chaine, 30},
                                     {"PRENOMS", TypeColonneSQL::Chaine, 30},
                                     {"IDENTCIVILITE", TypeColonneSQL::Reference},
                                     {"IDENTCUTILISATEUR", TypeColonneSQL::Reference},
                                     {"GENRE", TypeColonneSQL::Chaine, 50},
                                     {"ESPACEPNET", TypeColonneSQL::Chaine, 50},
                                     {"MAIL", TypeColonneSQL::Chaine, 60},
                                     {"TELFIXE", TypeColonneSQL::Chaine, 20},
                                     {"TELPORTINDICATIF", TypeColonneSQL::Chaine, 20},
                                     {"TELPORTNUMERO", TypeColonneSQL::Chaine, 20}},
                                    "PK_KAL_PERSONNEL",
                                    {{"FK_PERSONNELCIV", "IDENTCIVILITE", "TXiCivilite"},
                                     {"FK_PERSONNELCUTIL", "IDENTCUTILISATEUR", "TXiCopieUtilisateur"}},
                                    {{"IX_KAL_PERSONNEL", {"NOM", "PRENOMS"}, false}}};
}  // namespace

// Fields with the same name on both sides are copied in one go. The two references are named
// differently (NoTableExterne to IdentTableExterne, NumeroCivilite to IdentCivilite) and also
// change nature, from an article number in memory to the ident kept in the file, so each is
// resolved on its own. Both are passed as optional, and both calls share the one result that is
// returned.
Intf<IResultat> TNetPersonnel::ArticleVersEnregistrement(const TypePersonnel& a, TypeNetPersonnel& f, TypeNetCommande,
                                                         uint32_t) {
  Intf<IResultat> e;
  CopierChampsHomonymes(a, f);
  f.IdentTableExterne =
      ResoudreReferenceNumero(TableKC<TXiCopieUtilisateur>(FBaseXiKC), a.NoTableExterne, false, FXi, e);
  f.IdentCivilite = ResoudreReferenceNumero(TableKC<TXiCivilite>(FBaseXiKC), a.NumeroCivilite, false, FXi, e);
  return e;
}

bool TNetPersonnel::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLPersonnel, structures, s);
}

void TNetPersonnel::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  // The pointer comes in untyped, so the caller must pass a TypeNetPersonnel; nothing here can
  // check it.
  const auto& f = *static_cast<const TypeNetPersonnel*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "NOM", f.Nom);
  RemplirColonne(s, "PRENOMS", f.Prenoms);
  RemplirColonne(s, "IDENTCIVILITE", f.IdentCivilite);
  // The column and the field have different names: the ident of the user copy is held in
  // IdentTableExterne.
  RemplirColonne(s, "IDENTCUTILISATEUR", f.IdentTableExterne);
  std::string genre, espace;
  LibelleGenrePersonnel(f.Genre, genre);
  LibelleEspacePointNet(f.EspacePNet, espace);
  RemplirColonne(s, "GENRE", genre);
  RemplirColonne(s, "ESPACEPNET", espace);
  RemplirColonne(s, "MAIL", f.Email);
  RemplirColonne(s, "TELFIXE", f.TelephoneFixe);
  RemplirColonne(s, "TELPORTINDICATIF", f.TelephonePortable.Indicatif);
  RemplirColonne(s, "TELPORTNUMERO", f.TelephonePortable.Numero);
}

// --- older files

Intf<IResultat> TNetPersonnelAvant11_0_0::EnregistrementVersArticle(const TypeNetPersonnelAvant11_0_0& f,
                                                                    TypePersonnel& a, TypeNetCommande commande) {
  Intf<IResultat> e = TNetPersonnel_Base::EnregistrementVersArticle(f, a, commande);
  // The article has no place for logins, so they are handed to the post-read action that the
  // declaration attaches to this format; the cast picks it out among the other actions. SetInfos
  // also activates it, and Executer then works with the article number, which this method is not
  // given.
  for (auto& action : FActionsPostLecture)
    if (auto* identifiants = dynamic_cast<TActionPLAIdentifiantsPersonnelAvant11_0_0*>(action.get()))
      identifiants->SetInfos(f.IdentifiantConnexion, f.IdentifiantCAS, f.MotDePasse);
  return e;
}

Intf<IResultat> TNetPersonnelAvant11_0_0::ArticleVersEnregistrement(const TypePersonnel&, TypeNetPersonnelAvant11_0_0&,
                                                                    TypeNetCommande, uint32_t) {
  // Throwing, rather than returning a result, keeps a caller from going on with a record that was
  // not filled.
  throw Exception(Format("La table %s lue dans un format antérieur ne peut être écrite", {ClassName()}));
}

// Replaces the three credentials with fresh values, so that an action initialised again keeps
// nothing of an earlier staff record.
void TActionPLAIdentifiantsPersonnelAvant11_0_0::Init() {
  TActionPostLectureArticleKC::Init();
  FIdentifiantConnexion = TypeLoginChiffre();
  FIdentifiantCAS = TypeLoginChiffre();
  FMotDePasse = TypeMotDePasseChiffre();
}

void TActionPLAIdentifiantsPersonnelAvant11_0_0::SetInfos(const std::string& identifiantConnexion,
                                                          const std::string& identifiantCAS,
                                                          const std::string& motDePasse) {
  FIdentifiantConnexion.SetValeurEnClair(identifiantConnexion);
  FIdentifiantCAS.SetValeurEnClair(identifiantCAS);
  FMotDePasse.SetValeurEnClair(motDePasse);
  Activer();
}

// Creates up to two identities for the staff article: one of genre GAut_Net from the login or the
// surname, one of genre GAut_CAS from the CAS login. A missing table, article or service ends it
// quietly with a null result, while an exception becomes the returned error. SetInfos must have
// supplied the credentials before.
Intf<IResultat> TActionPLAIdentifiantsPersonnelAvant11_0_0::Executer(uint32_t numeroArticle) {
  Intf<IResultat> e;
  auto* personnels = TableKC<TXiPersonnel>(FBaseXiKC);
  auto* authentifiants = TableKC<TXiAuthentifiant>(FBaseXiKC);
  if (!personnels || !authentifiants || !personnels->ArticleExiste(numeroArticle)) return e;
  try {
    // A copy rather than a reference, so the surname used below does not depend on what happens to
    // the table meanwhile.
    const TypePersonnel personnel = *personnels->Donnees(numeroArticle);
    TypeMotDePasseChiffre vide;
    vide.SetValeurEnClair("");
    const std::string login = FIdentifiantConnexion.GetValeurEnClair();
    std::string unique;
    // A staff member with neither login nor surname gets no login.
    if (!login.empty() || personnel.Nom.empty()) {
      // With the login "dupont", a unique form of "dupont" is asked for; with no login and the
      // surname "Martin", the other branch asks for one of "Martin".
      if (!login.empty()) authentifiants->GetLoginUnique(login, TypeGenreConnexion::GConnex_Personnel, unique);
    } else {
      authentifiants->GetLoginUnique(personnel.Nom, TypeGenreConnexion::GConnex_Personnel, unique);
    }
    // The service takes the scrambled record, not the plain text, so the unique login has to
    // replace the one read from the file before Creer is called.
    FIdentifiantConnexion.SetValeurEnClair(unique);
    const bool avecCAS = !FIdentifiantCAS.GetValeurEnClair().empty();
    // Without a product login the CAS identity can still be created, so only the absence of both
    // stops here.
    if (unique.empty() && !avecCAS) return e;
    Intf<IServiceAuthentifiant> service = ServiceBase<IServiceAuthentifiant>(FBaseXiKC);
    if (!service) return e;
    if (!unique.empty()) {
      uint32_t cree = 0;
      // The ident returned in cree is what the next call needs to hide the password of this same
      // identity.
      service->Creer(numeroArticle, TypeGenreConnexion::GConnex_Personnel, TypeGenreAuthentifiant::GAut_Net,
                     FIdentifiantConnexion, FMotDePasse, cree);
      service->ModifierMasquerMotDePasse(cree, true);
    }
    if (avecCAS) {
      uint32_t cree = 0;
      service->Creer(numeroArticle, TypeGenreConnexion::GConnex_Personnel, TypeGenreAuthentifiant::GAut_CAS,
                     FIdentifiantCAS, vide, cree);
    }
  } catch (const std::exception& ex) {
    // A read error of the article; the staff record stays.
    e = NouvelleErreur(ex.what());
  }
  return e;
}

// --- initial articles and synchronisation

void TGestionnaireArticlesInitiauxPersonnel::CreerArticlesParDefaut(uint32_t nombreAvant) {
  // Any article already there means the table is not new, and it is then left alone.
  if (nombreAvant != 0) return;
  if (Intf<IServiceAdministreUtilisateur> service = ServiceLocalBase<IServiceAdministreUtilisateur>(FBaseXiKC))
    service->SynchroniserPersonnel(false);
}

void TSynchronisationPersonnel::ConvertirPostTable() {
  if (Intf<IServiceAdministreUtilisateur> service = ServiceLocalBase<IServiceAdministreUtilisateur>(FBaseXiKC))
    service->SynchroniserPersonnel(false);
}

TDeclarationTable TInstanciateurPersonnel::Declaration(TBaseXi* base) {
  TDeclarationTable d;
  d.Tag = "PERSONNEL";
  d.ClasseXi = &typeid(TXiPersonnel);
  d.Courant = FabriqueNetXi<TNetPersonnel>();
  // A file of version 10.5 is read by the old class, one of 11.0.0 by the current one. The action
  // made here is the class that the old reader's loop looks for, so the reader and this factory
  // must stay paired.
  d.Anciens = {{TypeVersion{11, 0, 0}, FabriqueNetXi<TNetPersonnelAvant11_0_0>(), [](TBaseXi* b) {
                  return std::unique_ptr<TActionPostLectureArticle>(
                      std::make_unique<TActionPLAIdentifiantsPersonnelAvant11_0_0>(b));
                }}};
  d.PremiereVersion = TypeVersion{10, 0, 0, 0};
  d.Gestionnaire = [](TBaseXi* b) {
    return Intf<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnaireArticlesInitiauxPersonnel>(b));
  };
  // The lambda keeps the raw base pointer and passes it on to the converter, so the base must
  // outlive both.
  d.Convertisseurs = [base](TDictionnaireConvertisseurs& c, bool) {
    c.AjouterConvertisseurPostTable(
        TSynchronisationPersonnel::kNom,
        Intf<IInterface>(static_cast<IConvertisseurPostTable*>(Nouveau<TSynchronisationPersonnel>(base))),
        {&typeid(TXiPersonnel)});
  };
  return d;
}

}  // namespace kc
