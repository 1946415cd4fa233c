/*
 * Prepares the root, the services and the recorders that tests on persons run against, and
 * releases them afterwards. SetUp replaces the root made by the base fixture, attaches
 * transactions and the service list to the new one, then registers the real services and last the
 * recorders. The authentication recorder writes to the root's own table, so its effects can be
 * read back there, while the letter and SMS recorders only note the call. All three append to the
 * same Journal, which therefore also shows the order of calls across services.
 */
#include "tests/services/PersonnesEssai.h"

#include <boost/describe/enum_to_string.hpp>

#include "model/GenreIndividu.h"
#include "model/services/Messagerie_idl.h"
#include "model/services/Utilisateurs_idl.h"
#include "tests/model/BaseEssai.h"
#include "tests/model/BaseTransEssai.h"

namespace kc::essai_services {

using essai_traitements::TAppel;

namespace {

// Any kind other than CAS is written "Net".
const char* Genre(TypeGenreAuthentifiant g) { return g == TypeGenreAuthentifiant::GAut_CAS ? "CAS" : "Net"; }
// Gives the short word used in the journal, "Eleve" rather than GConnex_Eleve; a kind outside the
// three named ones becomes "Autre".
const char* Connexion(TypeGenreConnexion c) {
  if (c == TypeGenreConnexion::GConnex_Personnel) return "Personnel";
  return c == TypeGenreConnexion::GConnex_Eleve ? "Eleve" : c == TypeGenreConnexion::GConnex_Responsable ? "Responsable"
                                                                                                      : "Autre";
}

}  // namespace

void Personnes::SetUp() {
  RacineDesServices::SetUp();
  // A root whose connected user is number 12.
  TSetupBaseXi::SetBaseTrans(*Racine, nullptr);
  // The base fixture's root is replaced here, so everything tied to a root (transactions, service
  // list, table pointers) has to be set up again after this line.
  Racine = TBaseXiKC::Creer(0, NouvelleInterface<IGestionUtilisateurConnecte, essai::TSessionEssai>());
  Racine->InitialiserParametres();
  Racine->CreerArticlesInitiaux(nullptr, false);
  Transactions = Intf<essai::TBaseTransEssai>(Nouveau<essai::TBaseTransEssai>(Racine.get()));
  TSetupBaseXi::SetBaseTrans(*Racine, Transactions.get());
  TSetupBaseXi::ChangerListeProxies(*Racine, &Liste);
  TypeCopieUtilisateur c;
  // Must be the session's user number: the assertion below checks that the root finds this copy as
  // the current user's.
  c.NoOriginal = 12;
  c.Nom = "Durand";
  Copie = Racine->XiCopieUtilisateur()->Creer(c);
  ASSERT_EQ(Racine->XiCopieUtilisateur()->GetCopieUtilisateurCourant(), Copie);

  // These four read Refuses through a pointer at each call, so a test can change the refused
  // rights after SetUp.
  AvecDroits<TServiceEleve>();
  AvecDroits<TServiceResponsable>();
  AvecDroits<TServiceRelationEleveResponsable>();
  AvecDroits<TServiceLienParente>();
  // The other eleven reference lists are registered as they are, with no link to Refuses; the
  // twelfth, TServiceLienParente, is in the group above.
  Service<TServiceAssurance>();
  Service<TServiceMutuelle>();
  Service<TServiceMotifCotisation>();
  Service<TServiceModaliteAdmission>();
  Service<TServiceCivilite>();
  Service<TServiceAvantageEnNature>();
  Service<TServiceProfession>();
  Service<TServiceSituation>();
  Service<TServiceProvince>();
  Service<TServicePays>();
  Service<TServiceLieu>();
  // The interfaces can only be fetched once the services above are in the list.
  Eleves = Liste.GetService<IServiceEleve>();
  Responsables = Liste.GetService<IServiceResponsable>();
  Relations = Liste.GetService<IServiceRelationEleveResponsable>();
  Liens = Liste.GetService<IServiceLienParente>();

  // A plain pointer into the current root, captured by the behaviours below; replacing the root
  // after this point would leave it dangling.
  TXiAuthentifiant* auth = Racine->XiAuthentifiant();
  Auth = &essai_traitements::InscrireEnregistreur<IServiceAuthentifiant>(Liste, Gardes);
  Auth->Comportements["Creer"] = [this, auth](const TAppel& a) {
    TypeAuthentifiant r;
    auth->InitialiserArticle(r);
    r.NumeroIndividu = a.Valeur<uint32_t>("ANumeroIndividu");
    r.GenreConnexion = a.Valeur<TypeGenreConnexion>("AGenreConnexion");
    r.GenreAuthentifiant = a.Valeur<TypeGenreAuthentifiant>("AGenreAuthentifiant");
    r.Login = a.Valeur<TypeLoginChiffre>("ALogin");
    r.MotDePasse = a.Valeur<TypeMotDePasseChiffre>("AMotDePasse");
    // Journalled before the write, so the entry stays even if the creation raises. Person 3 as a
    // student with login Dupont gives "Authentifiant.Creer 3 Eleve Net Dupont".
    Journal.push_back("Authentifiant.Creer " + std::to_string(r.NumeroIndividu) + " " + Connexion(r.GenreConnexion) +
                      " " + Genre(r.GenreAuthentifiant) + " " + r.Login.GetValeurEnClair());
    // Valeur gives access to the argument itself, so this assignment is how the new number gets
    // back to the caller.
    a.Valeur<uint32_t>("ANumeroCree") = auth->Creer(r);
  };
  Auth->Comportements["ModifierLogin"] = [this, auth](const TAppel& a) {
    const uint32_t n = a.Valeur<uint32_t>("ANumeroAuthentifiant");
    const TypeLoginChiffre login = a.Valeur<TypeLoginChiffre>("ALogin");
    Journal.push_back("Authentifiant.ModifierLogin " + login.GetValeurEnClair());
    ModifierArticle(*auth, n, false, [&](TypeAuthentifiant& r) { r.Login = login; });
  };
  Auth->Comportements["ModifierMotDePasse"] = [this, auth](const TAppel& a) {
    const uint32_t n = a.Valeur<uint32_t>("ANumeroAuthentifiant");
    const TypeMotDePasseChiffre mdp = a.Valeur<TypeMotDePasseChiffre>("AMotDePasse");
    // Only the masking choice is journalled, not the password; the record receives the password in
    // both cases.
    Journal.push_back(std::string("Authentifiant.ModifierMotDePasse ") +
                      (a.Valeur<bool>("AMasquerMDP") ? "masque" : "visible"));
    ModifierArticle(*auth, n, false, [&](TypeAuthentifiant& r) { r.MotDePasse = mdp; });
  };
  Auth->Comportements["Supprimer"] = [this, auth](const TAppel& a) {
    const uint32_t n = a.Valeur<uint32_t>("ANumeroAuthentifiant");
    // The login has to be read before the deletion, since it comes from the record about to go.
    Journal.push_back("Authentifiant.Supprimer " + auth->Donnees(n)->Login.GetValeurEnClair());
    auth->SupprimerArticle(n);
  };
  Lettres = &essai_traitements::InscrireEnregistreur<IServiceLettreEnvoyee>(Liste, Gardes);
  Lettres->Comportements["GererSuppressionCibleOuDestinataire"] = [this](const TAppel& a) {
    // The person kind appears as its enumerator name, or "?" for a value that has none, followed
    // by the number.
    Journal.push_back("LettreEnvoyee.GererSuppressionCibleOuDestinataire " +
                      std::string(boost::describe::enum_to_string(a.Valeur<TypeGenreIndividu>("AGenreCibleOuDestinataire"), "?")) + " " +
                      std::to_string(a.Valeur<uint32_t>("ANumeroCibleOuDestinataire")));
  };
  SMS = &essai_traitements::InscrireEnregistreur<IServiceSMSEnvoye>(Liste, Gardes);
  SMS->Comportements["GererSuppressionCibleOuDestinataire"] = [this](const TAppel& a) {
    // Same arguments as for letters; the prefix alone tells the two services apart in the journal.
    Journal.push_back("SMSEnvoye.GererSuppressionCibleOuDestinataire " +
                      std::string(boost::describe::enum_to_string(a.Valeur<TypeGenreIndividu>("AGenreCibleOuDestinataire"), "?")) + " " +
                      std::to_string(a.Valeur<uint32_t>("ANumeroCibleOuDestinataire")));
  };
}

void Personnes::TearDown() {
  // The fixture's own references to the services are dropped first, so that none outlives the list
  // and root that the base fixture takes down at the end.
  Eleves = nullptr;
  Responsables = nullptr;
  Relations = nullptr;
  Liens = nullptr;
  TSetupBaseXi::ChangerListeProxies(*Racine, nullptr);
  RacineDesServices::TearDown();
}

}  // namespace kc::essai_services
