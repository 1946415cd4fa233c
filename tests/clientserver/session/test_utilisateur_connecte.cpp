// The connected user: identity, login from the users base, password check;
// and the server's relogin request.
#include <gtest/gtest.h>

#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/session/LoginClient.h"
#include "clientserver/session/UtilisateurConnecte.h"
#include "core/object/DictionnaireExtensions.h"
#include "tests/netbase/BaseUtilisateursEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_clientserver_session_utilisateur_connecte {

using namespace kc;

namespace {

class UtilisateurConnecte : public testing::Test {
 protected:
  // Puts one super user in the base. The base knows it by a number and by an identifier, which are
  // distinct: the session is given the identifier, and the tests check that the number is found
  // from it.
  void SetUp() override {
    TypeUtilisateur u;
    base.Xi().XiUtilisateur()->InitialiserArticle(u);
    u.LoginUtilisateur.SetValeurEnClair("Ana");
    u.MotDePasse.SetValeurEnClair("Secret-1");
    u.GenreUtilisateur = TypeGenreUtilisateur::GU_SuperUtilisateur;
    numero = base.Xi().XiUtilisateur()->Creer(u);
    ident = base.Xi().XiUtilisateur()->IdentDeNumero(numero);
  }
  // Must stay declared before the user below, whose initialiser takes its manager: members are
  // built in the order of their declaration.
  essai_uti::TGestionEssai base{"", ""};
  Intf<IGestionUtilisateurConnecte> u =
      NouvelleInterface<IGestionUtilisateurConnecte, TGestionUtilisateurConnecte>(base.Gestion);
  uint32_t numero = 0, ident = 0;
};

TEST_F(UtilisateurConnecte, IdentiteEtLoginDepuisLaBase) {
  EXPECT_EQ(u->GetStatut(), NonAutorise);
  u->SetInfos(11, 22, AutoriseModif, 0, ident, 33);
  EXPECT_EQ(u->GetNumeroUtilisateur(), numero);
  // The user was created as "Ana": logins compare without regard to case.
  EXPECT_TRUE(u->GetLogin().MemeValeurQue("ana"));
  EXPECT_TRUE(u->EstSuperUtilisateur());
  EXPECT_EQ(u->GetIdentEffectif(), ident);
  EXPECT_EQ(u->GetIdentConnexionServeurDonnees(), 22);
  // An identifier the base does not hold: the identity, but no login.
  u->SetInfos(11, 22, AutoriseConsult, 4, ident + 1000, 33);
  EXPECT_EQ(u->GetNumeroUtilisateur(), 0u);
  EXPECT_TRUE(u->GetLogin().FValeurChiffree.empty());
  EXPECT_EQ(u->GetIdentEffectif(), 33u);
  EXPECT_FALSE(u->EstSuperUtilisateur());
  // The second identity is still set at this point; the reset must bring back the state of the
  // start, with no identifier and no authorisation.
  u->Reinitialiser();
  EXPECT_EQ(u->GetIdentUtilisateur(), 0u);
  EXPECT_EQ(u->GetStatut(), NonAutorise);
}

TEST_F(UtilisateurConnecte, VerificationDuLoginEtDuMotDePasse) {
  // The code tells the failures apart: 1 for an unknown login, 2 for a wrong password, 0 when both
  // match. The case of letters is ignored in the login but counts in the password, so "secret-1"
  // is refused.
  struct Cas {
    const char* Login;
    const char* MotDePasse;
    bool Attendu;
    uint8_t Code;
  } cas[] = {{"ana", "Secret-1", true, 0}, {"ana", "secret-1", false, 2}, {"bob", "Secret-1", false, 1}};
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.Login + std::string("/") + k.MotDePasse);
    TypeLoginChiffre login;
    login.SetValeurEnClair(k.Login);
    TypeMotDePasseChiffre motDePasse;
    motDePasse.SetValeurEnClair(k.MotDePasse);
    // A value that no case expects, so that a code left unwritten, even on success, makes the test
    // fail.
    uint8_t code = 99;
    EXPECT_EQ(u->VerifierLoginMotDePasse(login, motDePasse, code), k.Attendu);
    EXPECT_EQ(code, k.Code);
  }
}

// A login manager that accepts everything and records the argument of each relogin, the one call
// that matters here.
class TLoginCompteur : public TImplemente<TObjetInterfacable, IGestionnaireLoginClient> {
 public:
  TLoginCompteur() : TImplemente(true) {}
  TGestionnaireInvocateursMultiples* GetGestionnaireEvenements() override { return nullptr; }
  TypeResultatReponseLogin SeLoguer(const TypeLoginChiffre&, const TypeMotDePasseChiffre&, const TypeLoginChiffre&,
                                    const TypeMotDePasseChiffre&, uint8_t, TypeStatutConnexion, bool) override {
    return LoginOk;
  }
  TypeResultatReponseLogin Reloguer(bool reconnecter) override {
    Relogins.push_back(reconnecter);
    return LoginOk;
  }
  void SeDeloguer() override {}
  std::vector<bool> Relogins;
};

TEST(SignalerReconnexion, ReloguerAvecReconnexionOuErreur) {
  InitialiserUnitesClientServeur();
  TPossede<TSignalerReconnexion> ordre(Nouveau<TSignalerReconnexion>());
  Intf<IResultat> r;
  // No login manager is registered yet: the order does not raise but returns a result that carries
  // the message.
  ordre->Executer(r);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->GetMessage(), kMsgPasDeGestionnaireLoginClient);
  auto* compteur = Nouveau<TLoginCompteur>();
  // Keeps the manager alive after it leaves the dictionary, as its record is read afterwards.
  Intf<IGestionnaireLoginClient> login(static_cast<IGestionnaireLoginClient*>(compteur));
  TSingletonDictionnaireExtensions::AjouterExtension(IGestionnaireLoginClient::IID, Intf<IInterface>(login.get()));
  // The result still holds the former error: on success the order must empty it, which the check
  // for a null result proves.
  ordre->Executer(r);
  // The dictionary serves the whole process, so a manager left there would be found by the tests
  // that follow.
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionnaireLoginClient::IID);
  EXPECT_FALSE(r);
  EXPECT_EQ(compteur->Relogins, (std::vector<bool>{true}));
  // A class must be declared receivable to be found by its name: the reconnection order is,
  // whereas the login order is not and gives null.
  EXPECT_NE(ClasseOrdreRecevable("TSignalerReconnexion"), nullptr);
  EXPECT_EQ(ClasseOrdreRecevable("TSeLoguer"), nullptr);
}

}  // namespace

}  // namespace essai_clientserver_session_utilisateur_connecte
