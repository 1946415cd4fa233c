// The login of the client at the loopback data server in the test's process:
// the challenge, the authentication, the switch of the link to format 2, the
// login command, the logout, and the refusals that stop the exchange.
#include <arpa/inet.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/ConnexionClientServeur.h"
#include "clientserver/orders/GestionnaireInterlocuteurs.h"
#include "clientserver/orders/Interlocuteurs.h"
#include "clientserver/session/LoginClient.h"
#include "clientserver/session/UtilisateurConnecte.h"
#include "clientserver/transport/BlackListage.h"
#include "core/InitialisationCore.h"
#include "core/object/DictionnaireExtensions.h"
#include "peer/LoginBouclage.h"
#include "peer/OrdreEchoBouclage.h"
#include "peer/ServeurDonneesBouclage.h"
#include "tests/commun/Boucle.h"
#include "tests/netbase/BaseUtilisateursEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_peer_login_client {

using namespace kc;
using namespace kc::essai;

namespace {

// The address is kept in network byte order, as htonl returns it, and goes to SetEcoute in that
// form.
const uint32_t kBouclage = htonl(INADDR_LOOPBACK);
// One ident serves on both sides: the user record of the client's base and the account of the peer
// must carry the same one, since after a login the tests look the user up in the base by it.
constexpr uint32_t kIdentAna = 7;

// What one login event carried, kept so that a test can check it once the exchange is over.
struct TLoginRecu {
  int32_t IdentConnexion;
  uint32_t IdentUtilisateur;
  TypeStatutConnexion StatutObtenu;
  TypeResultatReponseLogin Resultat;
};

// The methods must keep the parameter lists of the events they are bound to in Brancher. The
// bindings hold the listener's address, so it has to stay in place as long as the login manager
// can fire.
struct TEcouteurLogin {
  std::vector<TLoginRecu> Logins;
  std::vector<TypeResultatReponseLogin> Identifications, Authentifications;
  int Annulations = 0;
  // Two parameters in a row have the type TypeStatutConnexion and the second is the one kept;
  // exchanging them would still compile.
  void Login(bool, int32_t ident, uint8_t, uint32_t utilisateur, uint32_t, bool, TypeStatutConnexion,
             TypeStatutConnexion obtenu, TypeResultatReponseLogin r) {
    Logins.push_back({ident, utilisateur, obtenu, r});
  }
  void Identification(bool, int32_t, uint8_t, uint32_t, uint32_t, TypeStatutConnexion, TypeResultatReponseLogin r) {
    Identifications.push_back(r);
  }
  void Authentification(bool, int32_t, uint8_t, uint32_t, uint32_t, TypeStatutConnexion,
                        TypeResultatReponseLogin r) {
    Authentifications.push_back(r);
  }
  void Annulation(bool, int32_t) { ++Annulations; }
};

// A peer and a client connected to it.
struct TLien {
  // Declared before the client, hence destroyed after it: the client's end of the link goes while
  // its peer still exists.
  TServeurDonneesBouclage Serveur;
  std::unique_ptr<TNvClientDonnees> Client = std::make_unique<TNvClientDonnees>();

  // Port 0 lets the system choose a free port, so several peers can listen at once; the real port
  // is known only once the peer is active, which is why Connecter reads it after Activer.
  explicit TLien(uint32_t s) : Serveur(s) {
    Serveur.SetEnregistrer(true);
    Serveur.SetEcoute(kBouclage, 0);
    Client->SetGenreProduit(PNV_KC);
    Client->SetVersionApplication({10, 0, 3, 2});
    Client->ClientTcp()->SetAttenteApresArretImminent(0);
  }
  bool Connecter() {
    if (!Serveur.Activer(true)) return false;
    Client->ConnecterTcp("127.0.0.1", std::to_string(Serveur.PortEcoute()));
    // The version numbers stay empty until the server's announcement has come in, so the loop
    // turns until then. The TCP state is read afterwards because the link may have dropped during
    // the wait.
    return TournerJusqua([&] { return !Client->VersionServeur().Numeros.empty(); }) && Client->TcpActif();
  }
  // The client remains owned by the unique_ptr of the link, so whatever holds this interface has
  // to be released before the TLien is destroyed.
  Intf<ICommuniquantReseau> Communiquant() {
    return Intf<ICommuniquantReseau>(static_cast<ICommuniquantReseau*>(Client.get()));
  }
  // The index is kFluxEnvoi or kFluxReception: each direction has its own format, and the tests
  // check both.
  uint8_t Format(size_t sens) const { return Client->ClientTcp()->InfosFluxDonnees()[sens].Format; }
};

class LoginClientEssai : public testing::Test {
 protected:
  void SetUp() override {
    InitialiserUnitesCore();
    InitialiserUnitesClientServeur();
    InitialiserUnitesBouclage();
    interlocuteurs = NouvelleInterface<IGestionnaireInterlocuteurs, TGestionnaireInterlocuteurs>();
    // The dictionary is a singleton that outlives the test, so TearDown has to take this entry out
    // again.
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionnaireInterlocuteurs::IID,
                                                       Intf<IInterface>(interlocuteurs.get()));
    // The users base of the client holds ana.
    TypeUtilisateur ana;
    base.Xi().XiUtilisateur()->InitialiserArticle(ana);
    ana.LoginUtilisateur = LoginBouclage("ana");
    ana.GenreUtilisateur = TypeGenreUtilisateur::GU_Standard;
    // The counter is put one below the wanted ident: from 6, the next record created gets 7, which
    // is kIdentAna.
    base.Xi().XiUtilisateur()->SetCompteurIdent(kIdentAna - 1);
    base.Xi().XiUtilisateur()->Creer(ana);
    utilisateur = NouvelleInterface<IGestionUtilisateurConnecte, TGestionUtilisateurConnecte>(base.Gestion);
  }

  // The interlocutors go before the connections they listen to.
  void TearDown() override {
    // The login manager goes first: it was built on the interlocutors' service and the clients'
    // raw pointers, and its events point at the listener.
    gestionnaire = nullptr;
    interlocuteurs->ViderInterlocuteurs();
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionnaireInterlocuteurs::IID);
    liens.clear();
  }

  // The reference stays valid when further links are added, because the vector moves the
  // unique_ptr and not the link itself; the test with two links relies on it.
  TLien& NouveauLien(uint32_t s) {
    liens.push_back(std::make_unique<TLien>(s));
    return *liens.back();
  }

  // The account grants AutoriseConsult while SeLoguer asks for DemandeModif, so a test that finds
  // AutoriseConsult knows that it reads the server's answer and not the request.
  static TCompteBouclage Ana() {
    TCompteBouclage c;
    c.Login = "ana";
    c.MotDePasse = "Secret-1";
    c.IdentUtilisateur = kIdentAna;
    c.IdentEtendu = 70;
    c.StatutObtenu = AutoriseConsult;
    return c;
  }

  // The interlocutor of kind 8 (and 1) over the connections, in order, and
  // the login manager with its listener.
  void Brancher(std::vector<Intf<ICommuniquantReseau>> connexions, TNvClient* controleur, TNvClient* donnees) {
    Intf<IInterlocuteur> i;
    CreerInterlocuteurServeur(8, std::move(connexions), i, 0);
    // The same interlocutor is registered under both kinds: Echo looks it up under 1, the login
    // commands leave under 8.
    interlocuteurs->AjouterInterlocuteur({1, 8}, i);
    auto service = NouvelleInterface<IServiceLoginNorvel, TServiceLoginNorvel>(interlocuteurs);
    // The controller's client may be null; the tests with a single link pass none.
    gestionnaire = NouvelleInterface<IGestionnaireLoginClient, TGestionnaireLoginClient>(service, controleur, donnees,
                                                                                        utilisateur);
    TGestionnaireInvocateursMultiples* e = gestionnaire->GetGestionnaireEvenements();
    // The handlers are bound to the address of the member, so assigning a new TEcouteurLogin to it
    // empties the records without breaking the bindings.
    e->GetInvocateurDe<TEvenementReponseLogin>()->Ajouter({&ecouteur, &TEcouteurLogin::Login});
    e->GetInvocateurDe<TEvenementReponseIdentification>()->Ajouter({&ecouteur, &TEcouteurLogin::Identification});
    e->GetInvocateurDe<TEvenementReponseAuthentification>()->Ajouter(
        {&ecouteur, &TEcouteurLogin::Authentification});
    e->GetInvocateurDe<TEvenementAnnulationLogin>()->Ajouter({&ecouteur, &TEcouteurLogin::Annulation});
  }

  TypeResultatReponseLogin SeLoguer(const std::string& login, const std::string& motDePasse) {
    return gestionnaire->SeLoguer(LoginBouclage(login), MotDePasseBouclage(motDePasse), LoginBouclage(""),
                                  MotDePasseBouclage(""), 0, DemandeModif, false);
  }

  // An echo order through the interlocutor: the link carries orders both ways.
  static bool Echo(int32_t nombre) {
    TPossede<TOrdreEchoBouclage> o = CreerOrdre<TOrdreEchoBouclage>(Intf<IInterface>(InterlocuteurEnregistre(1).get()));
    o->Nombre = nombre;
    Intf<IResultat> r;
    // Handled synchronously, so the echoed number is already in the order when the call returns. A
    // result left null means that no error came back.
    o->Traiter(TComportementSynchrone::Classe(), 0, r);
    return !r && o->EchoNombre == nombre;
  }

  essai_uti::TGestionEssai base{"", ""};
  Intf<IGestionUtilisateurConnecte> utilisateur;
  Intf<IGestionnaireInterlocuteurs> interlocuteurs;
  Intf<IGestionnaireLoginClient> gestionnaire;
  // Members are destroyed in reverse order, which would take the links and the listener away
  // before the login manager and the interlocutors; TearDown therefore releases them explicitly in
  // the right order.
  TEcouteurLogin ecouteur;
  std::vector<std::unique_ptr<TLien>> liens;
};

TEST_F(LoginClientEssai, LoginPuisLogoutBasculentLeLienEtLUtilisateur) {
  TLien& lien = NouveauLien(5);
  TLoginBouclage login(lien.Serveur);
  login.AjouterCompte(Ana());
  ASSERT_TRUE(lien.Connecter());
  Brancher({lien.Communiquant()}, nullptr, lien.Client.get());
  // The same connection number is used to ask the peer for what it recorded about this client. It
  // is read once the link is up.
  const int32_t c = lien.Client->IdentConnexionDirecte();

  ASSERT_EQ(SeLoguer("ana", "Secret-1"), LoginOk);
  EXPECT_EQ(login.Etapes(c), (std::vector<std::string>{"identification", "authentification", "login"}));
  // The blocks of 16 and 48 clear bytes.
  EXPECT_EQ(login.TailleChallenge(c), 72u);
  // Both blocks are 56 bytes longer than their clear content: 16 + 56 = 72 and 48 + 56 = 104.
  EXPECT_EQ(login.TailleBlocAuthentification(c), 104u);
  EXPECT_EQ(lien.Format(kFluxEnvoi), kFormatChiffre);
  EXPECT_EQ(lien.Format(kFluxReception), kFormatChiffre);
  // The format alone would not show that the two ends agree on the key, so the client's sending
  // key is compared with the one the peer holds for this connection.
  EXPECT_EQ(std::string(lien.Client->ClientTcp()->InfosFluxDonnees()[kFluxEnvoi].CleFlux), login.CleFlux(c));
  ASSERT_TRUE(Echo(41));
  // Every frame the peer received after the authentication is enciphered.
  const std::vector<uint8_t>& formats = lien.Serveur.Arrivees(c)->Formats;
  ASSERT_GE(formats.size(), 2u);
  EXPECT_EQ(formats.back(), kFormatChiffre);

  EXPECT_EQ(utilisateur->GetIdentUtilisateur(), kIdentAna);
  EXPECT_EQ(utilisateur->GetIdentEtendu(), 70u);
  EXPECT_EQ(utilisateur->GetStatut(), AutoriseConsult);
  EXPECT_EQ(utilisateur->GetIdentConnexionDirecte(), c);
  EXPECT_TRUE(utilisateur->GetLogin().MemeValeurQue("ana"));
  // The ident is shared with the server, whereas the number belongs to the client's own base; the
  // login has to translate one into the other.
  EXPECT_EQ(utilisateur->GetNumeroUtilisateur(), base.Xi().XiUtilisateur()->NumeroDeIdent(kIdentAna));
  ASSERT_EQ(ecouteur.Logins.size(), 1u);
  EXPECT_EQ(ecouteur.Logins[0].Resultat, LoginOk);
  EXPECT_EQ(ecouteur.Logins[0].StatutObtenu, AutoriseConsult);
  EXPECT_EQ(ecouteur.Logins[0].IdentConnexion, c);
  EXPECT_EQ(ecouteur.Identifications, (std::vector<TypeResultatReponseLogin>{LoginOk}));
  EXPECT_EQ(ecouteur.Authentifications, (std::vector<TypeResultatReponseLogin>{LoginOk}));

  // Logging out ends the session but not the connection: both directions return to the clear
  // format, the user falls back to ident 0, and the echo of 42 still passes over the same link.
  gestionnaire->SeDeloguer();
  EXPECT_EQ(lien.Format(kFluxEnvoi), kFormatClair);
  EXPECT_EQ(lien.Format(kFluxReception), kFormatClair);
  EXPECT_EQ(utilisateur->GetIdentUtilisateur(), 0u);
  EXPECT_EQ(utilisateur->GetStatut(), NonAutorise);
  EXPECT_EQ(ecouteur.Annulations, 1);
  ASSERT_TRUE(Echo(42));
  EXPECT_EQ(lien.Serveur.Arrivees(c)->Formats.back(), kFormatClair);
}

// Each refusal stops the exchange where the server's answer shows it: no
// masked block for a server that has not shown it knows the password, no
// login command after a failed authentication; the login event still fires.
TEST_F(LoginClientEssai, RefusArretentLEchange) {
  struct Cas {
    const char* Nom;
    std::string Login, MotDePasse;
    // LoginOk here forces nothing: the first two cases carry it and are still refused by the
    // ordinary checks.
    TypeResultatReponseLogin IdentificationForcee;
    bool ReponseVide;
    bool CleTropLongue;
    TypeResultatReponseLogin Attendu;
    std::vector<std::string> Etapes;
  };
  const std::vector<std::string> id{"identification"};
  // A bad key can be noticed only in the answer to the authentication, so that case alone reaches
  // the second step.
  const std::vector<std::string> idAuth{"identification", "authentification"};
  const Cas cas[] = {
      {"mauvais mot de passe", "ana", "secret-1", LoginOk, false, false, MotDePasseIncorrect, id},
      {"login inconnu", "bob", "Secret-1", LoginOk, false, false, LoginInconnu, id},
      {"identification refusée", "ana", "Secret-1", GroupeInconnu, false, false, GroupeInconnu, id},
      {"réponse vide", "ana", "Secret-1", LoginOk, true, false, MotDePasseIncorrect, id},
      {"clé de 61 caractères", "ana", "Secret-1", LoginOk, false, true, MotDePasseIncorrect, idAuth},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.Nom);
    TLien& lien = NouveauLien(5);
    TLoginBouclage login(lien.Serveur);
    login.AjouterCompte(Ana());
    login.ResultatIdentificationForce = k.IdentificationForcee;
    login.ReponseIdentificationVide = k.ReponseVide;
    if (k.CleTropLongue) {
      login.EnregistrementCleForce = EcrireCleFlux(TypeChaineCourte60("x"));
      // The first byte of the record is the length of the key. Set to 61, it exceeds the 60
      // characters of the type although the text is just "x"; the client must refuse the record
      // and leave the link in clear.
      login.EnregistrementCleForce[0] = 61;
    }
    ASSERT_TRUE(lien.Connecter());
    // Emptied for each case, so that the counts below concern this exchange alone.
    ecouteur = TEcouteurLogin();
    Brancher({lien.Communiquant()}, nullptr, lien.Client.get());
    const int32_t c = lien.Client->IdentConnexionDirecte();
    EXPECT_EQ(SeLoguer(k.Login, k.MotDePasse), k.Attendu);
    EXPECT_EQ(login.Etapes(c), k.Etapes);
    EXPECT_EQ(lien.Format(kFluxEnvoi), kFormatClair);
    EXPECT_EQ(lien.Format(kFluxReception), kFormatClair);
    ASSERT_EQ(ecouteur.Logins.size(), 1u);
    EXPECT_EQ(ecouteur.Logins[0].Resultat, k.Attendu);
    // Each step after the identification gives one authentication event: one step expects 1 - 1 =
    // 0 of them, two steps expect 2 - 1 = 1.
    EXPECT_EQ(ecouteur.Authentifications.size(), k.Etapes.size() - 1);
    EXPECT_EQ(utilisateur->GetIdentUtilisateur(), 0u);
    // A refusal must not cost the connection: orders still pass in clear.
    EXPECT_TRUE(Echo(3));
    // The next turn registers a new interlocutor under the same kinds, so the manager and the
    // interlocutor of this case are released first, in the order of TearDown.
    gestionnaire = nullptr;
    interlocuteurs->ViderInterlocuteurs();
  }
}

// The server's blacklisting counts the login's steps against the client's
// address: a failure adds the malus, a success takes the bonus off.
TEST_F(LoginClientEssai, EtapesDuLoginCompteesDansLaListeNoire) {
  TClassBlackListageClientServeur listeNoire;
  // The last two numbers are the points added on failure and those removed on success. The cases
  // below follow one score: bob fails the identification, 0 + 10 = 10; ana passes both steps, 10 -
  // 0 - 5 = 5; ana again, 5 - 5 = 0.
  listeNoire.AjouterEvenement("Identification", false, true, 10, 0);
  listeNoire.AjouterEvenement("Authentification", false, true, 20, 5);
  // Far above the 10 points reached here, so the address is counted but does not become
  // blacklisted.
  listeNoire.FLimiteBlackListage[EntiteIP] = 1000;
  TLien& lien = NouveauLien(5);
  lien.Serveur.SetBlackListage(&listeNoire);
  // The server lives until TearDown but the list is local to the test. This guard, declared after
  // the list and so destroyed before it, detaches it even when an ASSERT leaves the test early.
  struct TRetrait {
    TServeurDonneesBouclage& Serveur;
    ~TRetrait() { Serveur.SetBlackListage(nullptr); }
  } retrait{lien.Serveur};
  TLoginBouclage login(lien.Serveur);
  login.AjouterCompte(Ana());
  ASSERT_TRUE(lien.Connecter());
  Brancher({lien.Communiquant()}, nullptr, lien.Client.get());
  struct TCas {
    const char* Login;
    const char* MotDePasse;
    TypeResultatReponseLogin Attendu;
    uint32_t Points;
  } cas[] = {
      {"bob", "Secret-1", LoginInconnu, 10},          // identification failed
      {"ana", "Secret-1", LoginOk, 5},                // both steps succeeded
      {"ana", "Secret-1", LoginOk, 0},                // never below 0
  };
  // The order of the cases matters: they share one link and one score, and each expected total
  // starts from the previous one.
  for (const TCas& c : cas) {
    SCOPED_TRACE(std::string(c.Login) + " " + std::to_string(c.Points));
    EXPECT_EQ(SeLoguer(c.Login, c.MotDePasse), c.Attendu);
    TypeBlackListageCSIP r;
    ASSERT_TRUE(listeNoire.LireEnregistrement("127.0.0.1", "", r));
    EXPECT_EQ(r.PointBlackList, c.Points);
    EXPECT_FALSE(r.EnBlacklist);
  }
}

TEST_F(LoginClientEssai, ConnexionPerdueEnIdentificationRepondLoginInconnuSansEvenement) {
  TLien& lien = NouveauLien(5);
  TLoginBouclage login(lien.Serveur);
  login.AjouterCompte(Ana());
  // The hook closes the connection when the identification request arrives, so the client gets no
  // answer at all. Unlike a refusal by the server, this fires neither the identification event nor
  // the login event.
  lien.Serveur.DefinirCrochet("TDemanderIdentification", TServeurDonneesBouclage::FermerLaConnexion());
  ASSERT_TRUE(lien.Connecter());
  Brancher({lien.Communiquant()}, nullptr, lien.Client.get());
  EXPECT_EQ(SeLoguer("ana", "Secret-1"), LoginInconnu);
  EXPECT_TRUE(ecouteur.Logins.empty());
  EXPECT_TRUE(ecouteur.Identifications.empty());
}

// With the data link and the controller's link both up, the commands leave
// through the interlocutor of kind 8 on its first active connection (the
// data link): the cipher switch is made there, the other link stays plain.
TEST_F(LoginClientEssai, LeChiffrementBasculeSurLaConnexionDeLInterlocuteur) {
  TLien& donnees = NouveauLien(5);
  TLien& controleur = NouveauLien(6);
  TLoginBouclage loginDonnees(donnees.Serveur), loginControleur(controleur.Serveur);
  loginDonnees.AjouterCompte(Ana());
  loginControleur.AjouterCompte(Ana());
  ASSERT_TRUE(donnees.Connecter());
  ASSERT_TRUE(controleur.Connecter());
  // The data link comes first in the list, which makes it the first active connection; putting the
  // controller first would move the exchange and the cipher switch to the other link.
  Brancher({donnees.Communiquant(), controleur.Communiquant()}, controleur.Client.get(), donnees.Client.get());
  ASSERT_EQ(SeLoguer("ana", "Secret-1"), LoginOk);
  EXPECT_EQ(donnees.Format(kFluxEnvoi), kFormatChiffre);
  EXPECT_EQ(donnees.Format(kFluxReception), kFormatChiffre);
  EXPECT_EQ(controleur.Format(kFluxEnvoi), kFormatClair);
  EXPECT_EQ(controleur.Format(kFluxReception), kFormatClair);
  EXPECT_EQ(loginDonnees.Etapes(donnees.Client->IdentConnexionDirecte()).size(), 3u);
  // The account exists on this peer too, so the empty list shows that no login command was sent
  // here, not that one was refused.
  EXPECT_TRUE(loginControleur.Etapes(controleur.Client->IdentConnexionDirecte()).empty());
  EXPECT_TRUE(Echo(8));
}

// The low five bits must differ between the 16 bytes of one challenge, while the eight values of
// the high three bits are looked for over the whole run of 160000 bytes.
TEST(ChallengeLogin, BitsBasDistinctsEtBitsHautsTousPresents) {
  std::set<int> hauts;
  for (int n = 0; n < 10000; ++n) {
    uint8_t challenge[16];
    GenererChallengeLogin(challenge);
    std::set<int> bas;
    for (uint8_t o : challenge) {
      // A byte splits into its low five bits and its high three: 167 gives 167 & 31 = 7 and 167 >>
      // 5 = 5.
      bas.insert(o & 31);
      hauts.insert(o >> 5);
    }
    // The set drops duplicates, so 16 elements mean that no two bytes of this challenge share
    // their low bits.
    ASSERT_EQ(bas.size(), 16u) << "challenge " << n;
  }
  EXPECT_EQ(hauts.size(), 8u);
}

}  // namespace

}  // namespace essai_peer_login_client
