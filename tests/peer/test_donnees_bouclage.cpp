// The loopback data server serving its own folder: the login against its
// users base, the users base asked by the client, the download of its base
// and of the user parameters, and the limits it puts on what clients ask.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "modes/BaseServiceWeb.h"
#include "app/parametres/ParametresConnexion.h"
#include "clientserver/DroitsUtilisateurCourant.h"
#include "core/object/DictionnaireExtensions.h"
#include "services/ServiceAdministreUtilisateur.h"
#include "clientserver/orders/GestionDonneesAnnexesBase.h"
#include "clientserver/orders/ProxiesBaseCliente.h"
#include "clientserver/session/LoginClient.h"
#include "clientserver/session/UtilisateurConnecte.h"
#include "core/stream/BinaryFormatter.h"
#include "app/langue/ChainesRessources.h"
#include "model/Absences.h"
#include "model/Stages.h"
#include "model/Entetes.h"
#include "model/Familles.h"
#include "model/ModelesCours.h"
#include "model/Partitions.h"
#include "model/RequetesMatieres.h"
#include "model/Authentifiants.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/Cours.h"
#include "model/services/Documents_idl.h"
#include "model/services/Cours_idl.h"
#include "model/services/FichierExterne_idl.h"
#include "model/services/JoursFeries_idl.h"
#include "model/Periodes.h"
#include "model/services/Maquettes_idl.h"
#include "model/services/Matiere_idl.h"
#include "model/services/Messagerie_idl.h"
#include "model/services/Photo_idl.h"
#include "model/services/ServeurDonnees_idl.h"
#include "model/services/Stage_idl.h"
#include "model/services/Utilisateurs_idl.h"
#include "model/Ressources.h"
#include "model/services/Ressource_idl.h"
#include "model/services/Periode_idl.h"
#include "model/AccesseursServices.h"
#include "model/services/Ponderations_idl.h"
#include "model/services/Parametres_idl.h"
#include "model/services/Partition_idl.h"
#include "model/services/Produits_idl.h"
#include "model/services/Site_idl.h"
#include "model/SitesStatuts.h"
#include "model/TrajetsSites.h"
#include "model/ParametresArchivage.h"
#include "model/ParametresConfiguration.h"
#include "model/ParametresTemps.h"
#include "model/Personnels.h"
#include "netbase/NetFormatter.h"
#include "netbase/GestionBaseUtilisateurs.h"
#include "netbase/NetXi.h"
#include "netbase/SqueletteNetFichier.h"
#include "netbase/UtilitairesTransfertBase.h"
#include "placement/CacheLiens.h"
#include "placement/ResultatOperationTableau.h"
#include "platform/Zlib.h"
#include "services/ServiceParametres.h"
#include "services/ServiceParametresTemps.h"
#include "services/ServicesCoutsRegroupements.h"
#include "tests/model/JournauxEssai.h"
#include "tests/netbase/BaseProduitEssai.h"
#include "tools/ServicesAdministration.h"
#include "tests/peer/SuperviseurConnecteEssai.h"
#include "tests/netbase/BaseUtilisateursEssai.h"
#include "tests/peer/DonneesBouclageEssai.h"

using namespace kc;
using namespace kc::essai;

namespace {

std::vector<uint8_t> Octets(TMemoryStream& flux) {
  const std::string_view o = flux.Octets();
  return {o.begin(), o.end()};
}

// The data elements of the base's image, by name, as their bytes.
std::map<std::string, std::vector<uint8_t>> Elements(TNetBase& base) {
  TMemoryStream image;
  Intf<IResultat> e;
  base.EcrireDansStream(image, nullptr, e);
  EXPECT_FALSE(e && e->EstErreur());
  const std::vector<uint8_t> octets = Octets(image);
  TMemoryStream flux(octets.data(), octets.size());
  TPossede<TNetFormatter> f = ClasseSupFormatterKalMonoFichier()->Creer(&flux, nullptr);
  auto squelette = dynamic_cast<TNetDatabaseFormatter&>(*f).ConstruireSquelette(nullptr);
  std::map<std::string, std::vector<uint8_t>> elements;
  for (int32_t i = 0; i < squelette->GetNombreElements(); ++i) {
    const TElementSquelette* el = squelette->GetElement(i);
    if (el->FGenre != GES_NetDonnee) continue;
    const auto debut = octets.begin() + static_cast<ptrdiff_t>(el->FDebut);
    elements[el->FNom] = std::vector<uint8_t>(debut, debut + static_cast<ptrdiff_t>(el->FTaille));
  }
  return elements;
}

// Every table of the copy as the server has it (articles, idents, counters).
void ComparerBases(TNetBaseKC& source, TNetBaseKC& copie) {
  size_t tables = 0;
  for (const std::string& tag : TablesBaseKC()) {
    TNetXi* a = source.Table(tag);
    TNetXi* b = copie.Table(tag);
    ASSERT_EQ(a == nullptr, b == nullptr) << tag;
    if (!a) continue;
    ++tables;
    EXPECT_EQ(a->Xi()->CompteurIdent(), b->Xi()->CompteurIdent()) << tag;
    EXPECT_EQ(a->Xi()->GetNumerosArticles(), b->Xi()->GetNumerosArticles()) << tag;
  }
  EXPECT_GT(tables, 0u);
  // Each table's bytes in the two images.
  const auto attendus = Elements(source);
  const auto lus = Elements(copie);
  EXPECT_GT(attendus.size(), 10u);
  for (const auto& [nom, octets] : attendus) {
    auto it = lus.find(nom);
    ASSERT_NE(it, lus.end()) << nom;
    EXPECT_EQ(it->second, octets) << nom;
  }
  EXPECT_EQ(lus.size(), attendus.size());
}

// Reads the downloaded stream as the data client's module does.
void LireFlux(TMemoryStream& flux, TNetBaseKC& copie) {
  flux.SetPosition(0);
  TBinaryFormatterWithSize f(TEncodage::UTF8(), false, &flux);
  std::string entete;
  f.LireString(entete);
  EXPECT_EQ(entete, TDonneesBouclage::kNomBase);
  Intf<IResultat> e;
  copie.LireBaseDepuisStream(&f, nullptr, nullptr, e);
  ASSERT_FALSE(e && e->EstErreur()) << e->GetMessage();
}

class DonneesBouclage : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(d.Demarrer("donnees-" + std::to_string(++numero) + "/")); }
  void TearDown() override { d.Arreter(); }

  TDonneesConnectees d;
  static inline int numero = 0;
};

TEST_F(DonneesBouclage, LoginContreLaBaseDesUtilisateurs) {
  essai_uti::TGestionEssai base{"", ""};
  auto utilisateur = NouvelleInterface<IGestionUtilisateurConnecte, TGestionUtilisateurConnecte>(base.Gestion);
  auto service = NouvelleInterface<IServiceLoginNorvel, TServiceLoginNorvel>(d.lien.interlocuteurs);
  auto gestionnaire = NouvelleInterface<IGestionnaireLoginClient, TGestionnaireLoginClient>(
      service, nullptr, d.lien.client.get(), utilisateur);
  const int32_t c = d.C();
  TLoginBouclage& peer = d.donnees->Login();
  // A notification for the logged clients: held by the client (its base
  // updates locked) only once it is logged.
  d.lien.client->VerrouillerMaJBase();
  const uint32_t salle = d.donnees->Base().BaseXiKC()->XiRessource()->GetNumerosArticles().front();
  auto notifierLogues = [&] {
    d.donnees->EnvoyerNotifications({0, GE_TousLogues}, {d.donnees->CommandeArticle("RESSOURCE", 1, salle)});
  };
  notifierLogues();
  TournerPendant(std::chrono::milliseconds(200));
  EXPECT_EQ(d.lien.client->NombreCommandesGardees(), 0u);
  auto logins = [&] {
    const std::vector<std::string> e = peer.Etapes(c);
    return std::count(e.begin(), e.end(), "login");
  };
  struct TCas {
    std::string Login, MotDePasse;
    TypeResultatReponseLogin Attendu;
  };
  const std::vector<TCas> refus = {
      {"demo", d.fixture.MotDePasse + "x", MotDePasseIncorrect},
      {"inconnu", d.fixture.MotDePasse, LoginInconnu},
      {"demo", "", MotDePasseIncorrect},
  };
  for (const TCas& r : refus) {
    EXPECT_EQ(gestionnaire->SeLoguer(LoginBouclage(r.Login), MotDePasseBouclage(r.MotDePasse), LoginBouclage(""),
                                     MotDePasseBouclage(""), 0, DemandeModif, false),
              r.Attendu)
        << r.Login << "/" << r.MotDePasse;
    // No login step after a refusal, the link still plain.
    EXPECT_EQ(logins(), 0);
    EXPECT_EQ(d.lien.client->ClientTcp()->InfosFluxDonnees()[kFluxEnvoi].Format, kFormatClair);
  }
  ASSERT_EQ(gestionnaire->SeLoguer(LoginBouclage("DEMO"), MotDePasseBouclage(d.fixture.MotDePasse), LoginBouclage(""),
                                   MotDePasseBouclage(""), 0, DemandeModif, false),
            LoginOk);
  EXPECT_EQ(logins(), 1);
  const auto& flux = d.lien.client->ClientTcp()->InfosFluxDonnees();
  EXPECT_EQ(flux[kFluxEnvoi].Format, kFormatChiffre);
  EXPECT_EQ(flux[kFluxReception].Format, kFormatChiffre);
  // A fresh key text, not a fixed one.
  EXPECT_EQ(std::string(flux[kFluxEnvoi].CleFlux), peer.CleFlux(c));
  EXPECT_GE(peer.CleFlux(c).size(), 32u);
  EXPECT_EQ(utilisateur->GetIdentUtilisateur(), d.fixture.IdentUtilisateur);
  ASSERT_NE(peer.CompteLogue(c), nullptr);
  EXPECT_EQ(peer.CompteLogue(c)->Login, "demo");
  ASSERT_NE(d.lien.serveur.Connexion(c), nullptr);
  EXPECT_TRUE(d.lien.serveur.Connexion(c)->Loguee);
  // The login command left after the switch: format 02 on the wire.
  EXPECT_EQ(d.lien.serveur.Arrivees(c)->Formats.back(), kFormatChiffre);
  notifierLogues();
  EXPECT_TRUE(TournerJusqua([&] { return d.lien.client->NombreCommandesGardees() == 1; }));
  d.lien.client->DeverrouillerMaJBase();

  gestionnaire->SeDeloguer();
  EXPECT_EQ(d.lien.client->ClientTcp()->InfosFluxDonnees()[kFluxEnvoi].Format, kFormatClair);
  EXPECT_FALSE(d.lien.serveur.Connexion(c)->Loguee);
  EXPECT_EQ(peer.CompteLogue(c), nullptr);
}

TEST_F(DonneesBouclage, LaBaseDesUtilisateursDuServeurArriveChezLeClient) {
  essai_uti::TGestionEssai base{DossierEssais(), "donnees-client.profils"};
  ASSERT_EQ(base.Gestion->ChargerFichier(false) != kChargementImpossible, true);
  InscrireGestionBaseUtilisateurs(base.Gestion);
  const bool utilisateurs = d.lien.client->ClientTcp()->DemanderInfosUtilisateurs();
  const bool profils = d.lien.client->ClientTcp()->DemanderInfosProfilsServeurs();
  const uint32_t serveur = base.Xi().XiServeurDonnees()->NumeroDeIdent(TDonneesConnectees::kIdentServeur);
  const uint32_t planning = base.Xi().XiServeurSecondaire()->ChercherNumeroParGUID(d.fixture.GuidPlanning);
  const uint32_t demo = base.Xi().XiUtilisateur()->ChercherNumeroParLogin(LoginBouclage("demo"));
  TypeServeurSecondaire p;
  base.Xi().XiServeurSecondaire()->LireArticle(planning, p);
  DesinscrireGestionBaseUtilisateurs();
  EXPECT_TRUE(utilisateurs);
  EXPECT_TRUE(profils);
  ASSERT_NE(serveur, 0u);
  ASSERT_NE(planning, 0u);
  EXPECT_NE(demo, 0u);
  EXPECT_EQ(p.NumeroServeurDonnees, serveur);
  EXPECT_EQ(p.ParametresPublication.AdresseIPEcoute, "127.0.0.1");
  EXPECT_EQ(p.ParametresPublication.Racine, "kc");
  EXPECT_TRUE(p.ParametresPublication.NomMachineLocal.empty());
  EXPECT_TRUE(p.ParametresPublication.AdressesIPLocale.empty());
}

TEST_F(DonneesBouclage, ServicesDeLaBaseDesUtilisateursSurLeGenre8) {
  Intf<IInterlocuteur> i8, i1;
  auto communiquant = Intf<ICommuniquantReseau>(static_cast<ICommuniquantReseau*>(d.lien.client.get()));
  CreerInterlocuteurServeur(8, {communiquant}, i8, 0);
  CreerInterlocuteurServeur(1, {communiquant}, i1, 0);
  // The descriptions of the base's services name its tables: they are read
  // against a copy of the base.
  essai_produit::TBaseProduitEssai copie;
  i1->SetContexteSerialisation(copie.Net->GetContexte());
  TGestionnaireInvocateursMultiplesCS g8, g1;
  auto utilisateurs = std::make_unique<TProxiesBaseCliente>(i8, 2, 16, &g8);
  auto base = std::make_unique<TProxiesBaseCliente>(i1, 1, 4, &g1);
  EXPECT_EQ(utilisateurs->IdentifiantReseau(), d.donnees->Services().Identifiants(8).first);
  EXPECT_EQ(g8.ListeProxies().IdentifiantReseau(), d.donnees->Services().Identifiants(8).second);
  EXPECT_EQ(base->IdentifiantReseau(), d.donnees->Services().Identifiants(1).first);
  // The published base offers the local services of the peer's base, each
  // with its full description, and the annex-data
  // manager, bound on this side to the reading context's base.
  for (const TServiceLocalKC& s : ServicesLocauxKC()) {
    ASSERT_TRUE(base->ProxyRecense(s.Interface)) << s.Classe;
    auto* proxy = dynamic_cast<TProxyGeneriqueServiceInvocable*>(base->GetProxy(s.Interface).get());
    ASSERT_TRUE(proxy && proxy->GetInfoService()) << s.Classe;
    Intf<IInfoServiceInvocable> info = proxy->GetInfoService();
    std::string nom, attendu;
    info->GetNom(nom);
    s.Description()->GetNom(attendu);
    EXPECT_EQ(nom, attendu) << s.Classe;
    EXPECT_EQ(info->GetNombreMethodes(), s.Description()->GetNombreMethodes()) << s.Classe;
  }
  // The proxies service itself is not one of the kind-4 proxies.
  EXPECT_FALSE(base->ProxyRecense(IServiceGestionProxies::IID));
  // Beside them: the fetching of a document (attached and internship
  // documents, sent letters, letter templates), the photos' reading
  // interface and the external-file store.
  EXPECT_TRUE(base->ProxyRecense(IServiceDocumentJointServeur::IID));
  EXPECT_TRUE(base->ProxyRecense(IServiceDocumentDeStageServeur::IID));
  EXPECT_TRUE(base->ProxyRecense(IServiceLettreEnvoyeeServeur::IID));
  EXPECT_TRUE(base->ProxyRecense(IServiceLettreTypeServeur::IID));
  EXPECT_TRUE(base->ProxyRecense(IServicePhotoServeur::IID));
  EXPECT_TRUE(base->ProxyRecense(IServiceFichierExterne::IID));
  EXPECT_EQ(base->Nombre(), static_cast<int32_t>(ServicesLocauxKC().size()) + 6);
  EXPECT_TRUE(dynamic_cast<TGestionDonneesAnnexesBase*>(base->Invocateur()->GetGestionDonneesAnnexes().get()));
  auto etat = utilisateurs->GetService<IServiceEtatServeurSecondaire>();
  ASSERT_TRUE(etat);
  auto lancer = [&] { etat->ServeurSecondaireLance(d.fixture.NumeroPlanning, "poste", {"127.0.0.1", "::1"}); };
  EXPECT_EQ(Echec(lancer), "");
  ASSERT_EQ(d.donnees->Services().Lancements.size(), 1u);
  const TLancementBouclage& l = d.donnees->Services().Lancements[0];
  EXPECT_EQ(l.IdentConnexion, d.C());
  EXPECT_EQ(l.NumeroServeurSecondaire, d.fixture.NumeroPlanning);
  EXPECT_EQ(l.NomMachine, "poste");
  EXPECT_EQ(l.AdressesIp, (std::vector<std::string>{"127.0.0.1", "::1"}));
  d.donnees->Services().RefusLancement = "déjà lancé";
  EXPECT_NE(Echec(lancer).find("déjà lancé"), std::string::npos);
  EXPECT_EQ(d.donnees->Services().Lancements.size(), 1u);
  // The listen address and the host association change the peer's planning.
  auto secondaire = utilisateurs->GetService<IServiceServeurSecondaire>();
  ASSERT_TRUE(secondaire);
  secondaire->ModifierAdresseIpEcouteDonnees(d.fixture.NumeroPlanning, "");
  secondaire->SupprimerAssociationPosteHote(d.fixture.NumeroPlanning);
  TypeServeurSecondaire p;
  ASSERT_TRUE(d.donnees->BaseUtilisateurs().XiServeurSecondaire()->LireArticle(d.fixture.NumeroPlanning, p));
  EXPECT_EQ(p.ParametresPublication.AdresseIPEcoute, "");
  EXPECT_NE(Echec([&] { secondaire->Supprimer(d.fixture.NumeroPlanning); }), "");
  // The users operations of a server's administration change the peer's
  // users base (a user's password and fields); an unknown user is refused.
  auto service = utilisateurs->GetService<IServiceUtilisateur>();
  ASSERT_TRUE(service);
  TXiUtilisateur* t = d.donnees->BaseUtilisateurs().XiUtilisateur();
  uint32_t spr = 0;
  for (uint32_t n = 1; n < 100000 && spr == 0; ++n)
    if (t->ArticleExiste(n)) spr = n;
  ASSERT_NE(spr, 0u);
  TypeMotDePasseChiffre mdp;
  mdp.SetValeurEnClair("superviseur-8");
  EXPECT_EQ(Echec([&] { service->ModifierMotDePasse(spr, mdp); }), "");
  EXPECT_EQ(Echec([&] { service->ModifierNom(spr, "Chef"); }), "");
  EXPECT_EQ(Echec([&] { service->ModifierMDPModifiable(spr, true); }), "");
  TypeUtilisateur u;
  ASSERT_TRUE(t->LireArticle(spr, u));
  EXPECT_TRUE(u.MotDePasse.MemeValeurQue("superviseur-8"));
  EXPECT_EQ(u.Nom, "Chef");
  EXPECT_TRUE(u.MDPModifiable);
  EXPECT_NE(Echec([&] { service->ModifierNom(999999, "x"); }), "");
  EXPECT_NE(Echec([&] { service->Supprimer(999999); }), "");
  utilisateurs->Vider();
  base->Vider();
  utilisateurs.reset();
  base.reset();
  for (auto& i : {i8, i1})
    if (TListeProxiesServicesInvocables* l = i->GetListeProxies()) l->Vider();
  i1->SetContexteSerialisation(nullptr);
}

// The administration's SPR password, end to end: the service of the
// administration pipe finds the supervisor in the users base the data server
// sent and changes his password through the users service of kind 8, in the
// loopback's users base; a password under 8 characters changes nothing.
TEST_F(DonneesBouclage, MotDePasseSPRChangeSurLeServeurDeDonnees) {
  // The supervisor of the loopback's users base.
  TXiUtilisateur* t = d.donnees->BaseUtilisateurs().XiUtilisateur();
  TypeUtilisateur spr;
  t->InitialiserArticle(spr);
  spr.GenreUtilisateur = TypeGenreUtilisateur::GU_SuperUtilisateur;
  spr.Nom = "Superviseur";
  spr.LoginUtilisateur = LoginBouclage("SPR");
  spr.MotDePasse = MotDePasseBouclage("ancien-mdp");
  t->NumeroSuperviseur = t->Creer(spr);
  ASSERT_NE(t->NumeroSuperviseur, 0u);
  const uint32_t numero = t->NumeroSuperviseur;
  const auto motDePasseServeur = [&] {
    TypeUtilisateur u;
    EXPECT_TRUE(t->LireArticle(numero, u));
    return u.MotDePasse;
  };

  // The server's users base reaches the client, supervisor included.
  essai_uti::TGestionEssai base{DossierEssais(), "donnees-spr-" + std::to_string(numero) + ".profils"};
  ASSERT_NE(base.Gestion->ChargerFichier(false), kChargementImpossible);
  InscrireGestionBaseUtilisateurs(base.Gestion);
  struct TDesinscrire {
    ~TDesinscrire() {
      DesinscrireGestionBaseUtilisateurs();
      TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
    }
  } desinscrire;
  ASSERT_TRUE(d.lien.client->ClientTcp()->DemanderInfosUtilisateurs());
  ASSERT_EQ(base.Xi().XiUtilisateur()->NumeroSuperviseur, numero);
  // Its services are those the data server publishes on kind 8.
  Intf<IInterlocuteur> i8;
  auto communiquant = Intf<ICommuniquantReseau>(static_cast<ICommuniquantReseau*>(d.lien.client.get()));
  CreerInterlocuteurServeur(8, {communiquant}, i8, 0);
  TGestionnaireInvocateursMultiplesCS g8;
  base.Net().SetProxiesClient(std::make_unique<TProxiesBaseCliente>(i8, 2, 16, &g8));

  auto journaux = Nouveau<::essai::TJournauxEssai>();
  TSingletonDictionnaireExtensions::AjouterExtension(
      IJournauxEvenements::IID, Intf<IInterface>(static_cast<IJournauxEvenements*>(journaux)));
  TListeProxiesServicesInvocables locale;
  Nouveau<TServiceASGestionUtilisateurs>(&locale);
  Intf<IServiceASGestionUtilisateurs> service = locale.GetService<IServiceASGestionUtilisateurs>();
  ASSERT_TRUE(service);
  TypeMotDePasseChiffre court, bon;
  court.SetValeurEnClair("abcdéfg");
  bon.SetValeurEnClair("abcdéfgh");

  EXPECT_EQ(Echec([&] { service->AffecterMotDePasseSPR(court.GetValeurHexa()); }),
            "Le mot de passe doit comprendre au moins 8 caractères");
  EXPECT_TRUE(motDePasseServeur().MemeValeurQue(std::string_view("ancien-mdp")));
  EXPECT_TRUE(journaux->FEntrees.empty());

  EXPECT_EQ(Echec([&] { service->AffecterMotDePasseSPR(bon.GetValeurHexa()); }), "");
  EXPECT_TRUE(motDePasseServeur().MemeValeurQue(std::string_view("abcdéfgh")));
  EXPECT_EQ(journaux->FEntrees, std::vector<std::string>({"HIST|Informations|Attribution du mot de passe SPR||1"}));
  service = nullptr;
  base.Net().SetProxiesClient(nullptr);
  if (TListeProxiesServicesInvocables* l = i8->GetListeProxies()) l->Vider();
}

TEST_F(DonneesBouclage, LaBaseTelechargeeEgaleCelleDuServeur) {
  TMemoryStream flux;
  TUtilitairesTransfertBase::RecupererBase(nullptr, nullptr, flux, {}, "Bouclage");
  essai_produit::TBaseProduitEssai copie;
  LireFlux(flux, *copie.Net);
  TNetBaseKC& source = d.donnees->Base();
  // The fixture's rooms are there, and every table is as the server has it.
  EXPECT_GE(source.BaseXiKC()->XiRessource()->GetNbArticles(), 10u);
  EXPECT_GE(source.BaseXiKC()->XiRelationRessources()->GetNbArticles(), 5u);
  EXPECT_EQ(copie.Xi->XiRessource()->GetNbArticles(), source.BaseXiKC()->XiRessource()->GetNbArticles());
  // The new base's eleven absence reasons, three connection SMS templates
  // and three benefits in kind, made through the services, travel with it.
  EXPECT_EQ(source.BaseXiKC()->XiMotifAbsence()->GetNbArticles(), 11u);
  EXPECT_EQ(source.BaseXiKC()->XiSMSType()->GetNbArticles(), 3u);
  EXPECT_EQ(copie.Xi->XiMotifAbsence()->GetNbArticles(), 11u);
  EXPECT_EQ(copie.Xi->XiSMSType()->GetNbArticles(), 3u);
  for (const std::string& avantage : {rs::NetAvantageEnNature_RS_Transport(),
                                      rs::NetAvantageEnNature_RS_TicketsRestaurant(),
                                      rs::NetAvantageEnNature_RS_Hebergement()}) {
    EXPECT_NE(source.BaseXiKC()->XiAvantageEnNature()->GetNumeroParLibelle(avantage), 0u) << avantage;
    EXPECT_NE(copie.Xi->XiAvantageEnNature()->GetNumeroParLibelle(avantage), 0u) << avantage;
  }
  EXPECT_EQ(source.BaseXiKC()->XiAvantageEnNature()->GetNbArticles(), 3u);
  ComparerBases(source, *copie.Net);
}

// The copy read with the base's local services, as the web service binds
// them (the built services, stand-ins for the others): the synchronisations
// that the tables call after the read reach the real user administration
// service, and the read journals no anomaly of a converter.
TEST_F(DonneesBouclage, LectureAvecLesServicesLocauxSansAnomalieDeConvertisseur) {
  TMemoryStream flux;
  TUtilitairesTransfertBase::RecupererBase(nullptr, nullptr, flux, {}, "Bouclage");
  essai_produit::TBaseProduitEssai copie;
  auto locaux = std::make_unique<TProxiesServicesLocauxKC>(*copie.Xi, copie.Net.get());
  // What the synchronisations ask for is the real service.
  ASSERT_TRUE(locaux->ProxyRecense(IServiceAdministreUtilisateur::IID));
  ASSERT_TRUE(dynamic_cast<TServiceAdministreUtilisateur*>(
      locaux->GetProxy(IServiceAdministreUtilisateur::IID)->GetService().get()));
  copie.Net->SetProxiesLocaux(std::move(locaux));
  essai_net::TJournauxInstalles journaux;
  LireFlux(flux, *copie.Net);
  ASSERT_TRUE(copie.Net->EstChargee());
  for (const std::string& l : journaux.Entrees())
    EXPECT_EQ(l.find("convertisseur PostTable"), std::string::npos) << l;
  copie.Net->SetProxiesLocaux(nullptr);
}

// The downloaded copy of a client of the peer, read as the web service reads
// it: its network base holds the data server's proxies (here a list of
// none), the base's local services run the read's synchronisations, and the
// peer's data server is the process's current one, as for a client logged
// in to it. The peer's users base is the process's.
class TCopieDUnClient {
 public:
  explicit TCopieDUnClient(TDonneesConnectees& d) {
    d.donnees->InscrireDansLeProcessus();
    SetIdentServeurDonneesCourant(TDonneesConnectees::kIdentServeur);
    TUtilitairesTransfertBase::RecupererBase(nullptr, nullptr, Flux, {}, "Bouclage");
  }
  ~TCopieDUnClient() {
    Copie.Net->SetProxiesClient(nullptr);
    Copie.Net->SetProxiesLocaux(nullptr);
    SetIdentServeurDonneesCourant(0);
  }
  void Lire() {
    Copie.Net->SetProxiesLocaux(
        std::make_unique<TProxiesServicesLocauxKC>(Copie.Xi.get(), Copie.Net.get(), Copie.Xi.get()));
    Copie.Net->SetProxiesClient(std::make_unique<TListeProxiesServicesInvocables>());
    LireFlux(Flux, *Copie.Net);
  }
  // The journal's lines about the copies of the users base.
  std::vector<std::string> LignesCopies() {
    const std::string message = TServiceAdministreUtilisateur::MessageDifferences(0);
    const std::string debut = message.substr(0, message.find(':'));
    std::vector<std::string> r;
    for (const std::string& l : Journaux.Entrees())
      if (l.find(debut) != std::string::npos) r.push_back(l);
    return r;
  }

  TMemoryStream Flux;
  essai_produit::TBaseProduitEssai Copie;
  essai_net::TJournauxInstalles Journaux;
};

// The read's synchronisations of a client's copy find the user the users
// base got since the download left, write nothing and journal one line.
TEST_F(DonneesBouclage, CopieDUnClientCompareSansEcrireALaLecture) {
  TCopieDUnClient client(d);
  Intf<IRechercheBaseUtilisateurs> ub = TSingletonDictionnaireExtensions::TryGet<IRechercheBaseUtilisateurs>();
  ASSERT_TRUE(ub && ub->GetXiUtilisateur());
  TypeUtilisateur u;
  ub->GetXiUtilisateur()->InitialiserArticle(u);
  u.Nom = "Nouvel";
  u.Prenom = "Arrivant";
  u.LoginUtilisateur.SetValeurEnClair("nouvel.arrivant");
  const uint32_t n = ub->GetXiUtilisateur()->Creer(u);
  client.Lire();
  essai_produit::TBaseProduitEssai& copie = client.Copie;
  ASSERT_TRUE(copie.Net->EstChargee());
  EXPECT_EQ(copie.Xi->XiCopieUtilisateur()->GetCopieDeUtilisateur(n), 0u);
  EXPECT_EQ(copie.Xi->XiCopieUtilisateur()->GetNbArticles(),
            d.donnees->Base().BaseXiKC()->XiCopieUtilisateur()->GetNbArticles());
  // One line for each synchronisation that found the new user (the users'
  // and, with the peer's users base, its group's), none written.
  int lignes = 0;
  for (const std::string& l : client.Journaux.Entrees())
    if (l.find(TServiceAdministreUtilisateur::MessageDifferences(1)) != std::string::npos) ++lignes;
  EXPECT_GE(lignes, 1);
  EXPECT_LE(lignes, 2);
  EXPECT_EQ(client.LignesCopies().size(), static_cast<size_t>(lignes));
  ub->GetXiUtilisateur()->SupprimerArticle(n);
}

// A normal download: the peer made or read its base without its users base
// and brought its copies in line once that was registered, as a data server
// keeps them; the client's comparison finds nothing to journal.
TEST_F(DonneesBouclage, TelechargementNormalSansDifferenceDesCopiesJournalisee) {
  TCopieDUnClient client(d);
  client.Lire();
  essai_produit::TBaseProduitEssai& copie = client.Copie;
  ASSERT_TRUE(copie.Net->EstChargee());
  // What the comparison reads: the demo user's copy, linked to its user and
  // to the copy of its group on this data server, and its staff record.
  Intf<IRechercheBaseUtilisateurs> ub = TSingletonDictionnaireExtensions::TryGet<IRechercheBaseUtilisateurs>();
  ASSERT_TRUE(ub && ub->GetXiUtilisateur());
  const uint32_t utilisateur = ub->GetXiUtilisateur()->NumeroDeIdent(d.fixture.IdentUtilisateur);
  const uint32_t c = copie.Xi->XiCopieUtilisateur()->GetCopieDeUtilisateur(utilisateur);
  ASSERT_NE(c, 0u);
  EXPECT_NE(copie.Xi->XiCopieUtilisateur()->Donnees(c)->NoCopieGroupe, 0u);
  EXPECT_NE(copie.Xi->XiPersonnel()->GetPersonnelDeTableExterne(TypeGenrePersonnel::GP_CopieUtilisateur, c), 0u);
  EXPECT_EQ(client.LignesCopies(), std::vector<std::string>{});
}

TEST_F(DonneesBouclage, NotificationEntreDeuxMorceauxAppliqueeApresLeChargement) {
  // Small chunks, so that the download takes several.
  auto petits = NouvelleInterface<IGestionnaireTransfertFluxClient, TGestionnaireTransfertFluxClient>();
  dynamic_cast<TGestionnaireTransfertFluxClient*>(petits.get())->FTailleMorceau = 512;
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionnaireTransfertFluxClient::IID);
  TSingletonDictionnaireExtensions::AjouterExtension(IGestionnaireTransfertFluxClient::IID,
                                                     Intf<IInterface>(petits.get()));
  TNetBaseKC& source = d.donnees->Base();
  // The server's change, pushed to this client between the first two chunks.
  TypeRessource salle;
  source.BaseXiKC()->XiRessource()->InitialiserRessource(salle, TypeGenreRessource::Salle);
  salle.Nom = "Salle ajoutée";
  const std::vector<uint8_t> avant = d.donnees->FluxBase();
  ASSERT_GT(platform::CompresserZlib(avant.data(), avant.size()).size(), 1024u);
  const uint32_t numero = source.BaseXiKC()->XiRessource()->Creer(salle);
  d.donnees->NotifierEntreMorceaux(d.C(), 512, {d.donnees->CommandeArticle("RESSOURCE", 0, numero)});
  // The stream served is the one before the change: the change is what the
  // notification brings.
  d.donnees->ReponseBase = [avant](std::vector<uint8_t>& o, TPossede<TInfosFlux>& r) {
    o = platform::CompresserZlib(avant.data(), avant.size());
    r.reset(Nouveau<TInfosFluxNetBaseProduit>());
  };
  essai_produit::TBaseProduitEssai copie;
  d.lien.interlocuteur->SetContexteSerialisation(Intf<IInterface>(copie.Net->GetContexte()));
  d.lien.client->VerrouillerMaJBase();
  TMemoryStream flux;
  TUtilitairesTransfertBase::RecupererBase(nullptr, nullptr, flux, {}, "Bouclage");
  const size_t gardees = d.lien.client->NombreCommandesGardees();
  LireFlux(flux, *copie.Net);
  const uint32_t avantApplication = copie.Xi->XiRessource()->GetNbArticles();
  d.lien.client->DeverrouillerMaJBase();
  d.lien.interlocuteur->SetContexteSerialisation(nullptr);
  EXPECT_EQ(gardees, 1u);
  EXPECT_EQ(avantApplication + 1, copie.Xi->XiRessource()->GetNbArticles());
  ComparerBases(source, *copie.Net);
}

TEST_F(DonneesBouclage, ParametresUtilisateurRendusApresEnvoi) {
  auto recuperer = [](uint32_t ident) {
    TMemoryStream p;
    TUtilitairesTransfertBase::RecupererParametresUtilisateur(nullptr, PNV_KC, p, "", GBD_BasePubliee, 4, ident, 0);
    return Octets(p);
  };
  EXPECT_TRUE(recuperer(d.fixture.IdentUtilisateur).empty());
  const std::vector<uint8_t> parametres = {'P', 'A', 'R', 0, 1, 2, 3};
  TPossede<TInfosFluxParametresUtilisateur> description(Nouveau<TInfosFluxParametresUtilisateur>());
  description->FGenreUtilisateur = 4;
  description->FIdentUtilisateur = d.fixture.IdentUtilisateur;
  TMemoryStream source(parametres.data(), parametres.size());
  TSingletonDictionnaireExtensions::Get<IGestionnaireTransfertFluxClient>()->Envoyer(description.get(), 1, source,
                                                                                     nullptr, 0);
  EXPECT_EQ(recuperer(d.fixture.IdentUtilisateur), parametres);
  // Another user's are still empty.
  EXPECT_TRUE(recuperer(d.fixture.IdentUtilisateur + 1).empty());
}

TEST_F(DonneesBouclage, DemandesHorsLimitesRefuseesEtLaConnexionServieEnsuite) {
  Intf<IServiceTransfertFlux> s = TSingletonDictionnaireExtensions::Get<IServiceTransfertFlux>();
  TPossede<TInfosProductionFluxNetBase> demande(Nouveau<TInfosProductionFluxNetBase>());
  uint32_t ident = 0;
  uint64_t taille = 0;
  TPossede<TInfosFlux> reponse;
  s->DemanderInfosFlux(demande.get(), 1, 0, ident, taille, reponse);
  ASSERT_GT(taille, 0u);
  struct TCas {
    const char* Nom;
    std::function<void()> Faire;
    const char* Message;
  };
  const std::vector<TCas> cas = {
      {"morceau de 65537 octets",
       [&] {
         TMemoryStream cible;
         s->DemanderFlux(1, 0, cible, 1u << 20, 65537, ident);
       },
       "65537"},
      {"transfert inconnu",
       [&] {
         TMemoryStream cible;
         s->DemanderFlux(1, 0, cible, taille, 100, ident + 1000);
       },
       "inconnu"},
      {"position au-delà de la fin",
       [&] {
         TMemoryStream cible;
         cible.SetSize(static_cast<int64_t>(taille) + 10);
         cible.SetPosition(static_cast<int64_t>(taille) + 5);
         s->DemanderFlux(1, 0, cible, taille + 100, 10, ident);
       },
       "au-delà de la fin"},
      {"envoi au-delà de la limite",
       [&] {
         TPossede<TInfosFluxParametresUtilisateur> p(Nouveau<TInfosFluxParametresUtilisateur>());
         uint32_t i = 0;
         s->EnvoyerInfosFlux(p.get(), 1, TGestionnaireTransfertFluxBouclage::kTailleMaxEnvoiParDefaut + 1, 0, i);
       },
       "refusé"},
      {"envoi plus long qu'annoncé",
       [&] {
         TPossede<TInfosFluxParametresUtilisateur> p(Nouveau<TInfosFluxParametresUtilisateur>());
         uint32_t i = 0;
         s->EnvoyerInfosFlux(p.get(), 1, 10, 0, i);
         const std::vector<uint8_t> vingt(20, 7);
         TMemoryStream source(vingt.data(), vingt.size());
         try {
           s->EnvoyerFlux(1, 0, source, 65536, i);
         } catch (...) {
           (void)s->SignalerFinEnvoi(1, 0, false, i);
           throw;
         }
       },
       "taille annoncée"},
  };
  for (const TCas& c : cas) {
    const std::string m = Echec(c.Faire);
    EXPECT_NE(m.find(c.Message), std::string::npos) << c.Nom << ": " << m;
  }
  // The whole chunk asked at once, then the base as a whole: the link goes on.
  TMemoryStream cible;
  EXPECT_EQ(s->DemanderFlux(1, 0, cible, taille, 65536, ident), std::min<uint64_t>(taille, 65536));
  s->SignalerFinReception(1, 0, true, ident);
  EXPECT_EQ(d.donnees->Transferts().TransfertsOuverts(d.C()), 0u);
  TMemoryStream base;
  TUtilitairesTransfertBase::RecupererBase(nullptr, nullptr, base, {}, "Bouclage");
  EXPECT_GT(base.GetSize(), 0);
  // A transfer of the client's manager asking 65,537 bytes at a time raises.
  TGestionnaireTransfertFluxClient gros;
  gros.FTailleMorceau = 65537;
  d.donnees->ReponseBase = [](std::vector<uint8_t>& o, TPossede<TInfosFlux>& r) {
    o.assign(100000, 1);
    r.reset(Nouveau<TInfosFlux>());
    r->FBrut = true;
  };
  std::vector<uint8_t> recus;
  TPossede<TInfosFlux> description;
  EXPECT_NE(Echec([&] { gros.Recevoir(demande.get(), 1, nullptr, 0, recus, description); }).find("65537"),
            std::string::npos);
  EXPECT_NE(d.lien.serveur.Connexion(d.C()), nullptr);
}

TEST_F(DonneesBouclage, HuitTransfertsOuvertsAuPlusParConnexion) {
  Intf<IServiceTransfertFlux> s = TSingletonDictionnaireExtensions::Get<IServiceTransfertFlux>();
  TPossede<TInfosProductionFluxNetBase> demande(Nouveau<TInfosProductionFluxNetBase>());
  std::vector<uint32_t> ouverts;
  auto ouvrir = [&] {
    uint32_t ident = 0;
    uint64_t taille = 0;
    TPossede<TInfosFlux> reponse;
    s->DemanderInfosFlux(demande.get(), 1, 0, ident, taille, reponse);
    ouverts.push_back(ident);
  };
  for (int i = 0; i < 8; ++i) ouvrir();
  EXPECT_NE(Echec(ouvrir).find("Trop de transferts"), std::string::npos);
  EXPECT_EQ(ouverts.size(), 8u);
  s->SignalerFinReception(1, 0, true, ouverts.front());
  EXPECT_EQ(Echec(ouvrir), "");
  for (uint32_t i : ouverts) s->SignalerFinReception(1, 0, false, i);
  EXPECT_EQ(d.donnees->Transferts().TransfertsOuverts(d.C()), 0u);
}

}  // namespace

// A client of the peer as its data server: the client's copy of the base,
// downloaded and bound to the calls and the notifications, and the remote
// proxies of the published base; the connection counts as logged (the
// broadcast goes to the logged connections).
class DonneesBouclageServeur : public DonneesBouclage {
 protected:
  void SetUp() override {
    DonneesBouclage::SetUp();
    DeclarerInterfacesServicesLocauxKC();
    d.donnees->DevenirServeurDeDonnees();
    ASSERT_NE(d.lien.serveur.Connexion(d.C()), nullptr);
    d.lien.serveur.Connexion(d.C())->Loguee = true;
    PreparerBaseServeur(*d.donnees->Base().BaseXiKC());
    TMemoryStream flux;
    TUtilitairesTransfertBase::RecupererBase(nullptr, nullptr, flux, {}, "Bouclage");
    LireFlux(flux, *copie.Net);
    d.lien.interlocuteur->SetContexteSerialisation(Intf<IInterface>(copie.Net->GetContexte()));
    base = std::make_unique<TProxiesBaseCliente>(d.lien.interlocuteur, 1, 4, &g1);
    salles = base->GetService<IServiceSalle>();
    typologies = base->GetService<IServiceTypologieCours>();
    ASSERT_TRUE(salles && typologies);
  }
  void TearDown() override {
    EcrireGraines();
    Delier();
    DonneesBouclage::TearDown();
  }
  // Records the test needs on the peer's base, before the client downloads it.
  virtual void PreparerBaseServeur(TBaseXiKC&) {}
  // KC_GRAINES_ORDRES_RESEAU=<folder>: the remote calls the peer received
  // are written there as seeds of the ordres_reseau fuzz target (a received
  // order, of its first class).
  void EcrireGraines() {
    const char* dossier = std::getenv("KC_GRAINES_ORDRES_RESEAU");
    const TArriveesConnexion* arrivees = d.lien.serveur.Arrivees(d.C());
    if (!dossier || !arrivees) return;
    const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
    int i = 0;
    for (const TArriveeBouclage& a : arrivees->Ordres) {
      if (a.Ordre != CM_ENVOYER_OrdreReseau || a.Classe != "TOrdreInvocationService" || a.Octets.empty()) continue;
      std::ofstream f(std::string(dossier) + "/invocation_" + test + "_" + std::to_string(++i), std::ios::binary);
      const char genre[2] = {0, 0};
      f.write(genre, 2);
      f.write(reinterpret_cast<const char*>(a.Octets.data()), static_cast<std::streamsize>(a.Octets.size()));
    }
  }
  void Delier() {
    if (!d.lien.interlocuteur) return;
    d.lien.interlocuteur->SetContexteSerialisation(nullptr);
    salles = nullptr;
    typologies = nullptr;
    if (base) base->Vider();
    base.reset();
    if (TListeProxiesServicesInvocables* l = d.lien.interlocuteur->GetListeProxies()) l->Vider();
  }

  essai_produit::TBaseProduitEssai copie;
  TGestionnaireInvocateursMultiplesCS g1;
  std::unique_ptr<TProxiesBaseCliente> base;
  Intf<IServiceSalle> salles;
  Intf<IServiceTypologieCours> typologies;
};

// A client renames a room and creates a course typology through the remote
// proxies of the published base. Each change is made on the peer's base in a
// real transaction, appended to its file, and its command reaches the
// client's copy before the call returns; the reply's number of the new
// article resolves against the copy. A refusal changes nothing; a call
// inside the client's simulation is rolled back on the peer. The peer
// started again on its folder holds the changes.
TEST_F(DonneesBouclageServeur, ChangementsDistantsDiffusesAvantLaReponse) {
  TNetBaseKC& source = d.donnees->Base();
  TXiRessource* serveur = source.BaseXiKC()->XiRessource();
  TXiRessource* client = copie.Xi->XiRessource();
  uint32_t salleClient = 0;
  for (uint32_t n : client->GetNumerosArticles())
    if (client->Donnees(n)->Genre == TypeGenreRessource::Salle) {
      salleClient = n;
      break;
    }
  ASSERT_NE(salleClient, 0u);
  const uint32_t ident = client->IdentDeNumero(salleClient);
  const uint32_t salleServeur = serveur->NumeroDeIdent(ident);
  ASSERT_NE(salleServeur, 0u);

  // A rename: both copies hold the new name when the call returns.
  salles->ModifierNom(salleClient, "Amphi renommé");
  EXPECT_EQ(serveur->Donnees(salleServeur)->Nom, "Amphi renommé");
  EXPECT_EQ(client->Donnees(salleClient)->Nom, "Amphi renommé");

  // A creation: the number answered is the client's article of the peer's
  // Ident (the peer's counter + 1).
  TXiTypologieCours* typologiesServeur = source.BaseXiKC()->XiTypologieCours();
  TXiTypologieCours* typologiesClient = copie.Xi->XiTypologieCours();
  const uint32_t compteur = typologiesServeur->CompteurIdent();
  uint32_t cree = 0;
  typologies->Creer("Typologie créée", cree);
  ASSERT_NE(cree, 0u);
  EXPECT_EQ(typologiesClient->IdentDeNumero(cree), compteur + 1);
  EXPECT_EQ(typologiesClient->Donnees(cree)->Nom, "Typologie créée");
  const uint32_t creeServeur = typologiesServeur->NumeroDeIdent(compteur + 1);
  ASSERT_NE(creeServeur, 0u);
  EXPECT_EQ(typologiesServeur->Donnees(creeServeur)->Nom, "Typologie créée");

  // A refusal (a room that exists already) raises on the client; nothing
  // changes on either side.
  const uint32_t nombreServeur = serveur->GetNbArticles(), nombreClient = client->GetNbArticles();
  const uint32_t identsServeur = serveur->CompteurIdent();
  const TypeRessource existante = *client->Donnees(salleClient);
  uint32_t refusee = 0;
  EXPECT_NE(Echec([&] { salles->Creer(existante.Code, existante.Nom, 25, refusee); }), "");
  EXPECT_EQ(serveur->GetNbArticles(), nombreServeur);
  EXPECT_EQ(client->GetNbArticles(), nombreClient);
  EXPECT_EQ(serveur->CompteurIdent(), identsServeur);

  // Inside the client's simulation the peer runs the call and rolls it back.
  {
    Intf<ITransactionBase> simulation = copie.Xi->CreerTransaction(true);
    EXPECT_EQ(Echec([&] { salles->ModifierNom(salleClient, "Simulée"); }), "");
    simulation->Rollback();
  }
  EXPECT_EQ(serveur->Donnees(salleServeur)->Nom, "Amphi renommé");

  Delier();

  // The changes were appended to the peer's file (never saved whole): the
  // peer started again on its folder holds them.
  d.donnees.reset();
  d.donnees = std::make_unique<TDonneesBouclage>(d.lien.serveur, d.dossier);
  TXiRessource* lues = d.donnees->Base().BaseXiKC()->XiRessource();
  ASSERT_NE(lues->NumeroDeIdent(ident), 0u);
  EXPECT_EQ(lues->Donnees(lues->NumeroDeIdent(ident))->Nom, "Amphi renommé");
  TXiTypologieCours* typologiesLues = d.donnees->Base().BaseXiKC()->XiTypologieCours();
  ASSERT_NE(typologiesLues->NumeroDeIdent(compteur + 1), 0u);
  EXPECT_EQ(typologiesLues->Donnees(typologiesLues->NumeroDeIdent(compteur + 1))->Nom, "Typologie créée");
}

// Without the broadcast before the reply, the number of a created article
// answered by the peer names nothing in the client's copy yet: the order is
// what lets the reply resolve.
TEST_F(DonneesBouclageServeur, SansDiffusionAvantLaReponseLaCreationNeSeResoutPas) {
  const struct {
    TDonneesBouclage::TDiffusion diffusion;
    const char* nom;
    bool arrivePlusTard;
  } cas[] = {{TDonneesBouclage::TDiffusion::ApresReponse, "Après", true},
             {TDonneesBouclage::TDiffusion::Aucune, "Aucune", false}};
  TXiTypologieCours* typologiesServeur = d.donnees->Base().BaseXiKC()->XiTypologieCours();
  TXiTypologieCours* typologiesClient = copie.Xi->XiTypologieCours();
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    d.donnees->Diffusion = c.diffusion;
    const uint32_t ident = typologiesServeur->CompteurIdent() + 1;
    uint32_t cree = 0;
    try {
      typologies->Creer(c.nom, cree);
      ADD_FAILURE() << "resolved to " << cree;
    } catch (const EExceptionArticleInexistant&) {
    }
    EXPECT_NE(typologiesServeur->NumeroDeIdent(ident), 0u);
    // After the reply the command still comes (or never does).
    TournerJusqua([&] { return typologiesClient->NumeroDeIdent(ident) != 0; }, std::chrono::milliseconds(500));
    EXPECT_EQ(typologiesClient->NumeroDeIdent(ident) != 0, c.arrivePlusTard);
  }
}

namespace {

// While it lives, a write of this process past `taille` bytes of a file
// fails (EFBIG, SIGXFSZ ignored), as on a full disk: root is held to it too.
class TLimiteTailleFichiers {
 public:
  explicit TLimiteTailleFichiers(rlim_t taille) {
    FSignal = std::signal(SIGXFSZ, SIG_IGN);
    if (::getrlimit(RLIMIT_FSIZE, &FAncienne) != 0) return;
    rlimit limite = FAncienne;
    limite.rlim_cur = taille;
    FPosee = ::setrlimit(RLIMIT_FSIZE, &limite) == 0;
  }
  ~TLimiteTailleFichiers() { Lever(); }
  TLimiteTailleFichiers(const TLimiteTailleFichiers&) = delete;
  TLimiteTailleFichiers& operator=(const TLimiteTailleFichiers&) = delete;
  bool Posee() const { return FPosee; }
  void Lever() {
    if (FPosee) ::setrlimit(RLIMIT_FSIZE, &FAncienne);
    FPosee = false;
    if (FSignal != SIG_ERR) std::signal(SIGXFSZ, FSignal);
    FSignal = SIG_ERR;
  }

 private:
  rlimit FAncienne{};
  bool FPosee = false;
  void (*FSignal)(int) = SIG_ERR;
};

std::vector<std::string> NomsTypologies(TXiTypologieCours* t) {
  std::vector<std::string> noms;
  for (uint32_t n : t->GetNumerosArticles()) noms.push_back(t->Donnees(n)->Nom);
  return noms;
}

}  // namespace

// A change whose append to the peer's file fails (the file may not grow, as
// on a full disk) is undone: the caller gets the error, the peer's base, the
// next download and the file do not hold it, the broadcast does not carry
// it, and the failure is journalled with the file and the cause. The peer
// serves on: the next change is made, appended and kept.
TEST_F(DonneesBouclageServeur, AjoutEnEchecNeGardeRienEnMemoire) {
  essai_net::TJournauxInstalles journaux;
  TXiTypologieCours* typologiesServeur = d.donnees->Base().BaseXiKC()->XiTypologieCours();
  TXiTypologieCours* typologiesClient = copie.Xi->XiTypologieCours();
  const uint32_t compteur = typologiesServeur->CompteurIdent();
  const uint32_t nombre = typologiesServeur->GetNbArticles();
  const std::string fichier = (std::filesystem::path(d.dossier) / TDonneesBouclage::kNomBase).string();
  const auto taille = std::filesystem::file_size(fichier);

  std::string echec;
  {
    TLimiteTailleFichiers limite(static_cast<rlim_t>(taille));
    ASSERT_TRUE(limite.Posee()) << std::strerror(errno);
    uint32_t cree = 0;
    echec = Echec([&] { typologies->Creer("Perdue", cree); });
  }
  EXPECT_NE(echec, "");
  EXPECT_EQ(std::filesystem::file_size(fichier), taille);
  EXPECT_EQ(typologiesServeur->GetNbArticles(), nombre);
  EXPECT_EQ(typologiesServeur->NumeroDeIdent(compteur + 1), 0u);
  EXPECT_EQ(typologiesServeur->CompteurIdent(), compteur);
  // A broadcast would have come before the reply.
  EXPECT_EQ(typologiesClient->NumeroDeIdent(compteur + 1), 0u);
  const std::string cause = std::strerror(EFBIG);
  bool journalisee = false;
  for (const std::string& e : journaux.Entrees())
    journalisee |= e.find(TDonneesBouclage::kNomBase) != std::string::npos && e.find(cause) != std::string::npos;
  EXPECT_TRUE(journalisee) << testing::PrintToString(journaux.Entrees());

  // The next download does not carry it.
  {
    essai_produit::TBaseProduitEssai telechargee;
    TMemoryStream flux;
    TUtilitairesTransfertBase::RecupererBase(nullptr, nullptr, flux, {}, "Bouclage");
    LireFlux(flux, *telechargee.Net);
    const auto noms = NomsTypologies(telechargee.Xi->XiTypologieCours());
    EXPECT_EQ(std::count(noms.begin(), noms.end(), "Perdue"), 0);
    EXPECT_EQ(noms.size(), nombre);
  }

  // The peer serves on: the next change takes the same Ident and is kept.
  uint32_t cree = 0;
  EXPECT_EQ(Echec([&] { typologies->Creer("Gardée", cree); }), "");
  ASSERT_NE(cree, 0u);
  EXPECT_EQ(typologiesClient->IdentDeNumero(cree), compteur + 1);
  Delier();
  d.donnees.reset();
  d.donnees = std::make_unique<TDonneesBouclage>(d.lien.serveur, d.dossier);
  const auto noms = NomsTypologies(d.donnees->Base().BaseXiKC()->XiTypologieCours());
  EXPECT_EQ(std::count(noms.begin(), noms.end(), "Perdue"), 0);
  EXPECT_EQ(std::count(noms.begin(), noms.end(), "Gardée"), 1);
}

// A client makes a class, then a partition of it, and renames the
// partition through the published base: the peer's partition service
// renames it in a real transaction, and the client's copy holds the new
// name when the call returns. A refused rename changes neither side.
TEST_F(DonneesBouclageServeur, PartitionRenommeeDiffuseeAvantLaReponse) {
  auto ressources = base->GetService<IServiceRessource>();
  auto partitions = base->GetService<IServicePartition>();
  ASSERT_TRUE(ressources && partitions);
  uint32_t classe = 0;
  ressources->CreerRessource(TypeGenreRessource::Classe, "L1", "Licence 1", "", 0x123456, 0, false, 30, 0, false,
                             classe);
  ASSERT_NE(classe, 0u);
  TXiPartition* serveur = d.donnees->Base().BaseXiKC()->XiPartition();
  TXiPartition* client = copie.Xi->XiPartition();
  uint32_t partition = 0;
  partitions->Creer("Groupes", classe, partition);
  ASSERT_NE(partition, 0u);
  EXPECT_EQ(client->Donnees(partition)->NumeroClasse, classe);
  const uint32_t partitionServeur = serveur->NumeroDeIdent(client->IdentDeNumero(partition));
  ASSERT_NE(partitionServeur, 0u);

  partitions->ModifierNom(partition, "Langues");
  EXPECT_EQ(serveur->Donnees(partitionServeur)->Nom, "Langues");
  EXPECT_EQ(client->Donnees(partition)->Nom, "Langues");

  // The class's default partition holds the empty name already.
  EXPECT_NE(Echec([&] { partitions->ModifierNom(partition, ""); }), "");
  EXPECT_EQ(serveur->Donnees(partitionServeur)->Nom, "Langues");
  EXPECT_EQ(client->Donnees(partition)->Nom, "Langues");
}

namespace {

// The peer's base holds a class with two TD in two partitions.
class DonneesBouclageLiens : public DonneesBouclageServeur {
 protected:
  void PreparerBaseServeur(TBaseXiKC& b) override {
    TypeRessource r;
    b.XiRessource()->InitialiserRessource(r, TypeGenreRessource::Classe);
    r.Nom = "Licence";
    const uint32_t classe = b.XiRessource()->Creer(r);
    for (const char* nom : {"G1", "Anglais"}) {
      TypePartition p;
      b.XiPartition()->InitialiserArticle(p);
      p.NumeroClasse = classe;
      p.Nom = std::string("Partition ") + nom;
      b.XiRessource()->InitialiserRessource(r, TypeGenreRessource::TD);
      r.Nom = nom;
      const uint32_t td = b.XiRessource()->Creer(r);
      TypeRelationRessourcePartition rp;
      b.XiRelationRessourcePartition()->InitialiserArticle(rp);
      rp.NumeroRessource = td;
      rp.NumeroPartition = b.XiPartition()->Creer(p);
      b.XiRelationRessourcePartition()->Creer(rp);
      IdentsTD.push_back(b.XiRessource()->IdentDeNumero(td));
    }
  }
  std::vector<uint32_t> IdentsTD;
};

}  // namespace

// A client links two TD: the call returns after the peer's broadcast, so the
// client's copy holds the link, under the number the reply gave.
TEST_F(DonneesBouclageLiens, LienEntreDeuxTDDiffuseAvantLaReponse) {
  ASSERT_EQ(IdentsTD.size(), 2u);
  TXiRessource* ressourcesClient = copie.Xi->XiRessource();
  const uint32_t td1 = ressourcesClient->NumeroDeIdent(IdentsTD[0]);
  const uint32_t td2 = ressourcesClient->NumeroDeIdent(IdentsTD[1]);
  ASSERT_TRUE(td1 != 0 && td2 != 0);
  Intf<IServiceRessource> ressources = base->GetService<IServiceRessource>();
  ASSERT_TRUE(ressources);
  uint32_t lien = 0;
  ressources->AjouterLien(td1, td2, lien);
  ASSERT_NE(lien, 0u);
  EXPECT_EQ(copie.Xi->XiLiensPartie()->GetLien(td1, td2), lien);
  TXiLiensPartie* liensServeur = d.donnees->Base().BaseXiKC()->XiLiensPartie();
  const uint32_t lienServeur = liensServeur->NumeroDeIdent(copie.Xi->XiLiensPartie()->IdentDeNumero(lien));
  ASSERT_NE(lienServeur, 0u);
  TXiRessource* ressourcesServeur = d.donnees->Base().BaseXiKC()->XiRessource();
  EXPECT_EQ(ressourcesServeur->IdentDeNumero(liensServeur->Donnees(lienServeur)->NumeroRessource1), IdentsTD[0]);
  EXPECT_EQ(ressourcesServeur->IdentDeNumero(liensServeur->Donnees(lienServeur)->NumeroRessource2), IdentsTD[1]);
  // A TD with itself is refused on the peer; nothing reaches the copy.
  const uint32_t avant = copie.Xi->XiLiensPartie()->GetNbArticles();
  EXPECT_EQ(Echec([&] { ressources->AjouterLien(td1, td1, lien); }), "Cet article existe déjà");
  EXPECT_EQ(copie.Xi->XiLiensPartie()->GetNbArticles(), avant);
  ressources = nullptr;
}

// The peer's link cache follows the link the client adds: once the call has
// returned, the server's cache holds the manual link of the two TD, asked
// in either order; a refused link leaves the cache as it was.
TEST_F(DonneesBouclageLiens, CacheDesLiensDuServeurApresLAjoutDUnLien) {
  ASSERT_EQ(IdentsTD.size(), 2u);
  TBaseXiKC* xiServeur = d.donnees->Base().BaseXiKC();
  TCacheLiens* cache = GetCacheLiens(xiServeur);
  ASSERT_NE(cache, nullptr);
  const uint32_t td1Serveur = xiServeur->XiRessource()->NumeroDeIdent(IdentsTD[0]);
  const uint32_t td2Serveur = xiServeur->XiRessource()->NumeroDeIdent(IdentsTD[1]);
  ASSERT_TRUE(td1Serveur != 0 && td2Serveur != 0);
  EXPECT_FALSE(cache->IlExisteUnLienManuelEntreLesRessources(td1Serveur, td2Serveur));
  TXiRessource* ressourcesClient = copie.Xi->XiRessource();
  const uint32_t td1 = ressourcesClient->NumeroDeIdent(IdentsTD[0]);
  const uint32_t td2 = ressourcesClient->NumeroDeIdent(IdentsTD[1]);
  Intf<IServiceRessource> ressources = base->GetService<IServiceRessource>();
  ASSERT_TRUE(ressources);
  uint32_t lien = 0;
  ressources->AjouterLien(td1, td2, lien);
  ASSERT_NE(lien, 0u);
  EXPECT_TRUE(cache->IlExisteUnLienManuelEntreLesRessources(td1Serveur, td2Serveur));
  EXPECT_TRUE(cache->IlExisteUnLienManuelEntreLesRessources(td2Serveur, td1Serveur));

  const auto etat = [&] {
    std::vector<std::tuple<uint32_t, uint32_t, bool>> liens;
    TXiLiensCalcules* t = cache->XiLiensCalcules();
    for (uint32_t n : t->Numeros())
      liens.emplace_back(t->Donnees(n)->NumeroRessource1, t->Donnees(n)->NumeroRessource2, t->Donnees(n)->EstLienAuto);
    return std::pair(liens, t->FRessourcesCalculees.Items());
  };
  const auto avant = etat();
  EXPECT_NE(Echec([&] { ressources->AjouterLien(td2, td2, lien); }), "");
  EXPECT_EQ(etat(), avant);
  ressources = nullptr;
}

namespace {

// The peer's base holds its principal header, which new templates name.
class DonneesBouclageMaquettes : public DonneesBouclageServeur {
 protected:
  void PreparerBaseServeur(TBaseXiKC& b) override {
    TypeEnteteCP e;
    b.XiEntete()->InitialiserArticle(e);
    e.Libelle = "Principal";
    e.OrigineCreation = TypeOrigineCreationEntete::OCE_Pre_Principal;
    b.XiEntete()->SetNumeroEntetePrincipal(b.XiEntete()->Creer(e));
  }
};

}  // namespace

// A client gives two report-card templates a title through the published
// base: the peer's template service changes both and answers its array
// result (both successes) after the broadcast, so the client's copy holds
// both titles when the call returns.
TEST_F(DonneesBouclageMaquettes, TitreDeDeuxMaquettesDiffuseAvantLaReponse) {
  Intf<IServiceMaquetteBulletin> maquettes = base->GetService<IServiceMaquetteBulletin>();
  ASSERT_TRUE(maquettes);
  uint32_t a = 0, b = 0;
  maquettes->Creer("Licence", a);
  maquettes->Creer("Master", b);
  ASSERT_TRUE(a != 0 && b != 0);
  const Intf<IResultat> r =
      maquettes->ModifierTitreTableau(std::vector<uint32_t>{a, b}, "Bulletin annuel", OOT_ContinuerSiErreurRetourSucces);
  Intf<IResultatOperationTableau> tableau;
  ASSERT_TRUE(r && Supports(r, tableau));
  EXPECT_EQ(tableau->GetNbSucces(), 2);
  EXPECT_EQ(tableau->GetNbEchecs(), 0);
  TXiMaquetteBulletin* client = copie.Xi->XiMaquetteBulletin();
  EXPECT_EQ(client->Donnees(a)->Titre, "Bulletin annuel");
  EXPECT_EQ(client->Donnees(b)->Titre, "Bulletin annuel");
  TXiMaquetteBulletin* serveur = d.donnees->Base().BaseXiKC()->XiMaquetteBulletin();
  const uint32_t bServeur = serveur->NumeroDeIdent(client->IdentDeNumero(b));
  ASSERT_NE(bServeur, 0u);
  EXPECT_EQ(serveur->Donnees(bServeur)->Titre, "Bulletin annuel");
  maquettes = nullptr;
}

// A client creates two sites through the published base: each call returns
// after the peer's broadcast, so the client's copy holds the new site, under
// the peer's ident, and the travel records between it and every other site
// in both directions, each of duration 0.
TEST_F(DonneesBouclageServeur, SitesEtTrajetsCreesDiffusesAvantLaReponse) {
  Intf<IServiceSite> sites = base->GetService<IServiceSite>();
  ASSERT_TRUE(sites);
  TXiSite* client = copie.Xi->XiSite();
  TXiSite* serveur = d.donnees->Base().BaseXiKC()->XiSite();
  TXiTrajetSite* trajetsClient = copie.Xi->XiTrajetSite();
  TXiTrajetSite* trajetsServeur = d.donnees->Base().BaseXiKC()->XiTrajetSite();
  const uint32_t avant = client->GetNbArticles();
  uint32_t a = 0, b = 0;
  sites->Creer("Site bouclage A", 0x0000FF, a);
  sites->Creer("Site bouclage B", 0x00FF00, b);
  ASSERT_TRUE(a && b);
  ASSERT_TRUE(client->ArticleExiste(a) && client->ArticleExiste(b));
  EXPECT_EQ(client->Donnees(b)->Nom, "Site bouclage B");
  const uint32_t bServeur = serveur->NumeroDeIdent(client->IdentDeNumero(b));
  ASSERT_NE(bServeur, 0u);
  EXPECT_EQ(serveur->Donnees(bServeur)->Nom, "Site bouclage B");
  const uint32_t n = avant + 2;
  EXPECT_EQ(trajetsClient->GetNbArticles(), n * (n - 1));
  EXPECT_EQ(trajetsServeur->GetNbArticles(), n * (n - 1));
  for (uint32_t autre : client->GetNumerosArticles()) {
    if (autre == b) continue;
    for (const auto& [depart, arrivee] : {std::pair{autre, b}, std::pair{b, autre}}) {
      const uint32_t t = trajetsClient->GetTrajet(depart, arrivee);
      ASSERT_NE(t, 0u) << depart << " vers " << arrivee;
      EXPECT_EQ(trajetsClient->Donnees(t)->DureeTrajet, 0);
    }
  }
  sites = nullptr;
}

// The fixture's subjects and class reach the client with the download. A
// client renames one subject and gives the other to the class through the
// published base: each call returns after the peer's broadcast, so the
// client's copy holds both changes, and the peer started again on its folder
// holds them too. A subject created through it arrives with its
// incompatibility with itself, made by the peer's incompatibility service.
TEST_F(DonneesBouclageServeur, MatieresDeLaFixtureModifieesDiffuseesAvantLaReponse) {
  Intf<IServiceMatiere> matieres = base->GetService<IServiceMatiere>();
  Intf<IServiceRessource> ressources = base->GetService<IServiceRessource>();
  ASSERT_TRUE(matieres && ressources);
  TXiMatiere* client = copie.Xi->XiMatiere();
  TXiMatiere* serveur = d.donnees->Base().BaseXiKC()->XiMatiere();
  const auto libelle = [](const char* l) { return [l](const TypeMatiere& m) { return m.Libelle == l; }; };
  const uint32_t maths = Chercher(client, libelle("Mathématiques"));
  const uint32_t physique = Chercher(client, libelle("Physique"));
  const uint32_t classe = Chercher(copie.Xi->XiRessource(), [](const TypeRessource& r) {
    return r.Genre == TypeGenreRessource::Classe && r.Nom == "Master 1";
  });
  ASSERT_TRUE(maths && physique && classe);
  const uint32_t mathsServeur = serveur->NumeroDeIdent(client->IdentDeNumero(maths));
  ASSERT_NE(mathsServeur, 0u);

  matieres->ModifierLibelle(maths, "Algèbre");
  EXPECT_EQ(serveur->Donnees(mathsServeur)->Libelle, "Algèbre");
  EXPECT_EQ(client->Donnees(maths)->Libelle, "Algèbre");

  uint32_t relation = 0;
  ressources->AjouterMatiere(classe, physique, TypeGenreRessource::Classe, relation, 0);
  ASSERT_NE(relation, 0u);
  const TypeRelationRessourceMatiere* r = copie.Xi->XiRelationRessourceMatiere()->Donnees(relation);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->NumeroRessource, classe);
  EXPECT_EQ(r->NumeroMatiere, physique);
  EXPECT_EQ(r->GenreRessource, TypeGenreRessource::Classe);
  TXiRelationRessourceMatiere* relationsServeur = d.donnees->Base().BaseXiKC()->XiRelationRessourceMatiere();
  const uint32_t relationServeur =
      relationsServeur->NumeroDeIdent(copie.Xi->XiRelationRessourceMatiere()->IdentDeNumero(relation));
  ASSERT_NE(relationServeur, 0u);
  EXPECT_EQ(serveur->IdentDeNumero(relationsServeur->Donnees(relationServeur)->NumeroMatiere),
            client->IdentDeNumero(physique));

  const uint32_t nombreServeur = serveur->GetNbArticles(), nombreClient = client->GetNbArticles();
  uint32_t cree = 0;
  matieres->Creer("CHIM", "Chimie", 0, cree);
  ASSERT_TRUE(client->ArticleExiste(cree));
  EXPECT_EQ(client->Donnees(cree)->Libelle, "Chimie");
  EXPECT_EQ(serveur->GetNbArticles(), nombreServeur + 1);
  EXPECT_EQ(client->GetNbArticles(), nombreClient + 1);
  const uint32_t creeServeur = serveur->NumeroDeIdent(client->IdentDeNumero(cree));
  ASSERT_NE(creeServeur, 0u);
  EXPECT_NE(copie.Xi->XiRelationMatieres()->GetRelation(cree, cree), 0u);
  EXPECT_NE(d.donnees->Base().BaseXiKC()->XiRelationMatieres()->GetRelation(creeServeur, creeServeur), 0u);
  matieres = nullptr;
  ressources = nullptr;
  Delier();

  d.donnees.reset();
  d.donnees = std::make_unique<TDonneesBouclage>(d.lien.serveur, d.dossier);
  TXiMatiere* lues = d.donnees->Base().BaseXiKC()->XiMatiere();
  EXPECT_NE(Chercher(lues, libelle("Algèbre")), 0u);
  EXPECT_EQ(Chercher(lues, libelle("Mathématiques")), 0u);
  EXPECT_NE(Chercher(lues, libelle("Chimie")), 0u);
  EXPECT_EQ(d.donnees->Base().BaseXiKC()->XiRelationRessourceMatiere()->GetNbArticles(), 1u);
}

namespace essai_bouclage_droits_references {

// The supervisor of a users base registered in the process is connected:
// his rights are the administration group's, which a test narrows.
class DonneesBouclageDroits : public DonneesBouclageServeur {
 protected:
  void SetUp() override {
    DonneesBouclageServeur::SetUp();
    if (HasFatalFailure()) return;
    Superviseur.Installer();
    if (HasFatalFailure()) return;
    couts = base->GetService<IServiceCoutHoraire>();
    regroupements = base->GetService<IServiceRegroupementCours>();
    ponderations = base->GetService<IServicePonderation>();
    ASSERT_TRUE(couts && regroupements && ponderations);
  }
  void TearDown() override {
    if (d.donnees) d.donnees->SetUtilisateurConnecteBase(nullptr);
    couts = nullptr;
    regroupements = nullptr;
    ponderations = nullptr;
    Superviseur.Desinstaller();
    DonneesBouclageServeur::TearDown();
  }
  // The administration group holds every right of its mask but these.
  void Retirer(std::initializer_list<TypePositionDroit> positions) { Superviseur.Retirer(positions); }
  // The three tables of a base as values.
  static std::vector<std::string> Etat(TBaseXiKC& b) {
    std::vector<std::string> e;
    for (uint32_t n : b.XiCoutHoraire()->GetNumerosArticles())
      e.push_back("cout " + std::to_string(b.XiCoutHoraire()->Donnees(n)->Valeur));
    for (uint32_t n : b.XiRegroupementCours()->GetNumerosArticles())
      e.push_back("regroupement " + b.XiRegroupementCours()->Donnees(n)->Nom);
    for (uint32_t n : b.XiPonderation()->GetNumerosArticles())
      e.push_back("ponderation " + std::to_string(b.XiPonderation()->Donnees(n)->Numerateur) + "/" +
                  std::to_string(b.XiPonderation()->Donnees(n)->Denominateur));
    std::sort(e.begin(), e.end());
    return e;
  }

  essai_superviseur::TSuperviseurConnecte Superviseur;
  // Who is connected (the supervisor), whether he administers the data server.
  Intf<essai_superviseur::TConnecteEssai>& Connecte = Superviseur.Connecte;
  Intf<IServiceCoutHoraire> couts;
  Intf<IServiceRegroupementCours> regroupements;
  Intf<IServicePonderation> ponderations;
};

// A client calls each operation of the costs, groupings and weightings for
// a user lacking some rights: an operation refused for want of each of the
// rights that would do changes neither the peer's base nor the client's
// copy; the others run, and the copy shows their change when the call
// returns.
TEST_F(DonneesBouclageDroits, ChaqueDroitManquantRefuseSesOperations) {
  enum Droit { DroitCout = 1, DroitCoutSalles = 2, DroitCours = 4 };
  const struct {
    const char* Nom;
    std::initializer_list<TypePositionDroit> Retires;
    int Restants;
  } profils[] = {
      {"sans les coûts ni les cours", {DU_ModifierCoutHoraire, DU_ModifierCoutHoraireSalles, DU_ModifierCours}, 0},
      {"sans les coûts", {DU_ModifierCoutHoraire}, DroitCoutSalles | DroitCours},
      {"sans les coûts des salles", {DU_ModifierCoutHoraireSalles}, DroitCout | DroitCours},
      {"sans les cours", {DU_ModifierCours}, DroitCout | DroitCoutSalles},
  };
  uint32_t cree = 0;
  double valeur = 10;
  int rang = 0;
  const auto aucun = [] { return 0u; };
  const auto nouveauCout = [&] {
    uint32_t c = 0;
    couts->Creer(valeur += 1, c);
    return c;
  };
  const auto nouveauRegroupement = [&] {
    uint32_t g = 0;
    regroupements->Creer("Regroupement " + std::to_string(++rang), g);
    return g;
  };
  const auto nouvellePonderation = [&] {
    uint32_t p = 0;
    ponderations->CreerPonderation(++rang, 1000, p);
    return p;
  };
  const struct {
    const char* Operation;
    int Suffisants;  // each right of this mask is enough alone
    std::function<uint32_t()> Preparer;
    std::function<void(uint32_t)> Appeler;
  } operations[] = {
      {"coûts Creer", DroitCout | DroitCoutSalles, aucun, [&](uint32_t) { couts->Creer(valeur += 1, cree); }},
      {"coûts Modifier", DroitCout, nouveauCout, [&](uint32_t c) { couts->Modifier(c, valeur += 1); }},
      {"coûts Supprimer", DroitCout, nouveauCout, [&](uint32_t c) { couts->Supprimer(c); }},
      {"coûts SupprimerTableau", DroitCout, nouveauCout,
       [&](uint32_t c) {
         const std::vector<uint32_t> t{c};
         couts->SupprimerTableau(t, OOT_AnnulerSiErreur);
       }},
      {"regroupements Creer", DroitCours, aucun,
       [&](uint32_t) { regroupements->Creer("Regroupement " + std::to_string(++rang), cree); }},
      {"regroupements Supprimer", DroitCours, nouveauRegroupement, [&](uint32_t g) { regroupements->Supprimer(g); }},
      {"CreerPonderation", DroitCours, aucun, [&](uint32_t) { ponderations->CreerPonderation(++rang, 1000, cree); }},
      {"ModifierPonderation", DroitCours, nouvellePonderation,
       [&](uint32_t p) { ponderations->ModifierPonderation(p, ++rang, 1000); }},
      {"SupprimerPonderation", DroitCours, nouvellePonderation,
       [&](uint32_t p) { ponderations->SupprimerPonderation(p); }},
      {"SupprimerTableauPonderations", DroitCours, nouvellePonderation,
       [&](uint32_t p) {
         const std::vector<uint32_t> t{p};
         ponderations->SupprimerTableauPonderations(t, OOT_AnnulerSiErreur);
       }},
  };
  TBaseXiKC& serveur = *d.donnees->Base().BaseXiKC();
  for (const auto& profil : profils) {
    for (const auto& o : operations) {
      SCOPED_TRACE(std::string(profil.Nom) + " : " + o.Operation);
      Retirer({});
      ASSERT_TRUE(PeutModifierCours() && PeutModifierCoutHoraire() && PeutModifierCoutHoraireSalles());
      const uint32_t article = o.Preparer();
      Retirer(profil.Retires);
      // The rights the peer's services will read are those of the profile.
      ASSERT_EQ(PeutModifierCoutHoraire(), (profil.Restants & DroitCout) != 0);
      ASSERT_EQ(PeutModifierCoutHoraireSalles(), (profil.Restants & DroitCoutSalles) != 0);
      ASSERT_EQ(PeutModifierCours(), (profil.Restants & DroitCours) != 0);
      const std::vector<std::string> avant = Etat(serveur);
      ASSERT_EQ(Etat(*copie.Xi), avant);
      const std::string m = Echec([&] { o.Appeler(article); });
      if ((profil.Restants & o.Suffisants) == 0) {
        EXPECT_NE(m.find("Droits insuffisants"), std::string::npos) << m;
        EXPECT_EQ(Etat(serveur), avant);
      } else {
        EXPECT_EQ(m, "");
        EXPECT_NE(Etat(serveur), avant);
      }
      EXPECT_EQ(Etat(*copie.Xi), Etat(serveur));
    }
  }
  Retirer({});
}

// A parameter change made through the published base by an administrator
// of the data server: the peer's block and the client's copy hold it when
// the call returns; inside the client's
// simulation it is undone on the peer; the peer started again holds the
// committed one.
TEST_F(DonneesBouclageDroits, ParametresChangesParCommandeMP) {
  Connecte->Administrateur = true;
  d.donnees->SetUtilisateurConnecteBase(
      Intf<IGestionUtilisateurConnecte>(static_cast<IGestionUtilisateurConnecte*>(Connecte.get())));
  auto configuration = base->GetService<IServiceParametresConfiguration>();
  ASSERT_TRUE(configuration);
  TParametresConfiguration* serveur = d.donnees->Base().BaseXiKC()->ParametresConfiguration();
  TParametresConfiguration* client = copie.Xi->ParametresConfiguration();
  ASSERT_TRUE(serveur && client);
  configuration->ModifierDeviseCoutHoraire(DCH_FrancSuisse);
  EXPECT_EQ(serveur->GetDeviseCoutHoraire(), DCH_FrancSuisse);
  EXPECT_EQ(client->GetDeviseCoutHoraire(), DCH_FrancSuisse);
  {
    Intf<ITransactionBase> simulation = copie.Xi->CreerTransaction(true);
    EXPECT_EQ(Echec([&] { configuration->ModifierDeviseCoutHoraire(DCH_Dollar); }), "");
    simulation->Rollback();
  }
  EXPECT_EQ(serveur->GetDeviseCoutHoraire(), DCH_FrancSuisse);
  EXPECT_EQ(client->GetDeviseCoutHoraire(), DCH_FrancSuisse);
  configuration = nullptr;
  Delier();

  d.donnees.reset();
  d.donnees = std::make_unique<TDonneesBouclage>(d.lien.serveur, d.dossier);
  EXPECT_EQ(d.donnees->Base().BaseXiKC()->ParametresConfiguration()->GetDeviseCoutHoraire(), DCH_FrancSuisse);
}

// A user who does not administer the data server changes no setting of
// the base from a client: refused, the peer's block and the client's copy
// unchanged; an administrator's change is in the copy when the call
// returns.
TEST_F(DonneesBouclageDroits, ParametresDeLaBaseReservesAuxAdministrateurs) {
  auto configuration = base->GetService<IServiceParametresConfiguration>();
  ASSERT_TRUE(configuration);
  TParametresConfiguration* serveur = d.donnees->Base().BaseXiKC()->ParametresConfiguration();
  TParametresConfiguration* client = copie.Xi->ParametresConfiguration();
  ASSERT_TRUE(serveur && client);
  const std::string fichier = serveur->GetNomFichierHTML();
  const std::string nouveau = DossierHTMLProgramme() + "/autre/index.htm";
  ASSERT_NE(fichier, nouveau);
  d.donnees->SetUtilisateurConnecteBase(
      Intf<IGestionUtilisateurConnecte>(static_cast<IGestionUtilisateurConnecte*>(Connecte.get())));
  Connecte->Administrateur = false;
  EXPECT_NE(Echec([&] { configuration->ModifierFichierRacineHTML(nouveau); }).find("Droits insuffisants"),
            std::string::npos);
  EXPECT_EQ(serveur->GetNomFichierHTML(), fichier);
  EXPECT_EQ(client->GetNomFichierHTML(), fichier);
  Connecte->Administrateur = true;
  EXPECT_EQ(Echec([&] { configuration->ModifierFichierRacineHTML(nouveau); }), "");
  EXPECT_EQ(serveur->GetNomFichierHTML(), nouveau);
  EXPECT_EQ(client->GetNomFichierHTML(), nouveau);
  EXPECT_NE(Echec([&] { configuration->ModifierFichierRacineHTML("/tmp/index.htm"); }).find("Contexte d'appel incorrect"),
            std::string::npos);
  EXPECT_EQ(client->GetNomFichierHTML(), nouveau);
}

// The archiving settings follow the same rule; the server has no
// single-user archiving parameters to change.
TEST_F(DonneesBouclageDroits, ArchivageReserveAuxAdministrateurs) {
  auto archivage = base->GetService<IServiceArchivage>();
  ASSERT_TRUE(archivage);
  TParametresArchivage* serveur = d.donnees->Base().BaseXiKC()->ParametresArchivage();
  TParametresArchivage* client = copie.Xi->ParametresArchivage();
  ASSERT_TRUE(serveur && client);
  const int32_t nombre = serveur->GetNombreArchivesMax();
  ASSERT_EQ(client->GetNombreArchivesMax(), nombre);
  d.donnees->SetUtilisateurConnecteBase(
      Intf<IGestionUtilisateurConnecte>(static_cast<IGestionUtilisateurConnecte*>(Connecte.get())));
  Connecte->Administrateur = false;
  const bool actif = serveur->GetArchivageActif();
  EXPECT_NE(Echec([&] { archivage->ModifierArchivageActif(false, !actif); }).find("Droits insuffisants"),
            std::string::npos);
  EXPECT_NE(Echec([&] { archivage->ModifierNombreArchivesMax(false, nombre + 4); }).find("Droits insuffisants"),
            std::string::npos);
  EXPECT_EQ(serveur->GetArchivageActif(), actif);
  EXPECT_EQ(client->GetArchivageActif(), actif);
  EXPECT_EQ(serveur->GetNombreArchivesMax(), nombre);
  Connecte->Administrateur = true;
  EXPECT_EQ(Echec([&] { archivage->ModifierNombreArchivesMax(false, nombre + 4); }), "");
  EXPECT_EQ(serveur->GetNombreArchivesMax(), nombre + 4);
  EXPECT_EQ(client->GetNombreArchivesMax(), nombre + 4);
  EXPECT_NE(Echec([&] { archivage->ModifierArchivageActif(true, !actif); }).find("Contexte d'appel incorrect"),
            std::string::npos);
  EXPECT_EQ(client->GetArchivageActif(), actif);
}

// The first date of the year is a setting of the whole base too: a user
// who does not administer the data server is refused it, as the published
// HTML file, nothing changing on either side; an administrator's shift of a
// week returns once broadcast, the client's copy holding the new first date
// and its courses one week back.
TEST_F(DonneesBouclageDroits, PremiereDateReserveeAuxAdministrateurs) {
  auto temps = base->GetService<IServiceParametresTemps>();
  auto configuration = base->GetService<IServiceParametresConfiguration>();
  ASSERT_TRUE(temps && configuration);
  TParametresTemps* serveur = d.donnees->Base().BaseXiKC()->ParametresTemps();
  TParametresTemps* client = copie.Xi->ParametresTemps();
  ASSERT_TRUE(serveur && client);
  const TDateTime avant = serveur->GetPremiereDate(), apres(avant.Valeur() + 7);
  ASSERT_EQ(client->GetPremiereDate(), avant);
  TXiCours* cours = copie.Xi->XiCours();
  std::map<uint32_t, TypeDomaine> semaines;
  for (uint32_t n : cours->GetNumerosArticles())
    if (!cours->Donnees(n)->DomaineCours.EstVide()) semaines[n] = cours->Donnees(n)->DomaineCours;
  ASSERT_FALSE(semaines.empty());
  d.donnees->SetUtilisateurConnecteBase(
      Intf<IGestionUtilisateurConnecte>(static_cast<IGestionUtilisateurConnecte*>(Connecte.get())));
  Connecte->Administrateur = false;
  const std::function<void()> refuses[] = {
      [&] { temps->ModifierPremiereDate(apres, 1, false, false, false); },
      [&] { configuration->ModifierFichierRacineHTML(DossierHTMLProgramme() + "/autre/index.htm"); },
  };
  for (const auto& appel : refuses) EXPECT_EQ(Echec(appel), "Droits insuffisants");
  EXPECT_EQ(serveur->GetPremiereDate(), avant);
  EXPECT_EQ(client->GetPremiereDate(), avant);

  Connecte->Administrateur = true;
  EXPECT_EQ(Echec([&] { temps->ModifierPremiereDate(apres, 1, false, false, false); }), "");
  EXPECT_EQ(serveur->GetPremiereDate(), apres);
  EXPECT_EQ(client->GetPremiereDate(), apres);
  for (const auto& [n, domaine] : semaines) {
    const TypeCours* c = cours->Donnees(n);
    const TypeDomaine attendu = DecalerDomaine(domaine, 1);
    EXPECT_EQ(c ? c->DomaineCours.ToString() : "supprimé", attendu.EstVide() ? "supprimé" : attendu.ToString()) << n;
  }
}

// The peer's base reaches its hourly costs and course groupings through the
// accessors of its root, as the course service does: the built classes, not
// stand-ins.
TEST_F(DonneesBouclageServeur, CoutsEtRegroupementsServisParLeursClasses) {
  TBaseXiKC* racine = d.donnees->Base().BaseXiKC();
  Intf<IServiceRegroupementCours> regroupements;
  ASSERT_TRUE(GetServiceRegroupementCours(racine, regroupements));
  EXPECT_TRUE(dynamic_cast<TServiceRegroupementCours*>(regroupements.get()));
  Intf<IServiceCoutHoraire> couts;
  ASSERT_TRUE(GetServiceDeBase(racine, couts));
  EXPECT_TRUE(dynamic_cast<TServiceCoutHoraire*>(couts.get()));
}

}  // namespace essai_bouclage_droits_references

namespace essai_bouclage_protections {

// The peer's base holds a free course and a user copy, its owner-to-be.
class DonneesBouclageProtections : public DonneesBouclageServeur {
 protected:
  void PreparerBaseServeur(TBaseXiKC& b) override {
    TypeCopieUtilisateur u;
    b.XiCopieUtilisateur()->InitialiserArticle(u);
    u.Nom = "Propriétaire distant";
    const uint32_t copieUtilisateur = b.XiCopieUtilisateur()->Creer(u);
    IdentCopie = b.XiCopieUtilisateur()->IdentDeNumero(copieUtilisateur);
    TypeCours c;
    b.XiCours()->InitialiserArticle(c);
    // The references a course must name, among the fixture's.
    c.NumeroMatiere = b.XiMatiere()->GetNumerosArticles().front();
    c.NumeroPonderationAvantApport = c.NumeroPonderationApresApport = c.NumeroPonderationT2 =
        b.XiPonderation()->GetNumerosArticles().front();
    c.NumeroTypologie = b.XiTypologieCours()->GetNumerosArticles().front();
    c.Createur = c.DernierModifiant = TypeModifiant{TypeGenreModifiant::dmUtilisateur, copieUtilisateur};
    IdentCours = b.XiCours()->IdentDeNumero(b.XiCours()->Creer(c));
  }
  uint32_t IdentCopie = 0, IdentCours = 0;
};

// A client protects the course for the copy: the call travels with idents,
// returns after the broadcast, and the client's copy of the course shows
// the protection and the owner. The course is then protected against the
// peer's user: taking it back from outside is refused and changes nothing.
TEST_F(DonneesBouclageProtections, ProtectionDiffuseeAvantLaReponseEtRepriseRefusee) {
  Intf<IServiceCours> service = base->GetService<IServiceCours>();
  ASSERT_TRUE(service);
  TXiCours* coursClient = copie.Xi->XiCours();
  TXiCours* coursServeur = d.donnees->Base().BaseXiKC()->XiCours();
  const uint32_t c = coursClient->NumeroDeIdent(IdentCours);
  const uint32_t proprietaire = copie.Xi->XiCopieUtilisateur()->NumeroDeIdent(IdentCopie);
  const uint32_t cServeur = coursServeur->NumeroDeIdent(IdentCours);
  const uint32_t proprietaireServeur = d.donnees->Base().BaseXiKC()->XiCopieUtilisateur()->NumeroDeIdent(IdentCopie);
  ASSERT_TRUE(c && proprietaire && cServeur && proprietaireServeur);

  service->ModifierProtection(c, TypeProtectionAcces::AccesProtege, proprietaire);
  EXPECT_EQ(coursClient->Donnees(c)->Protection, TypeProtectionAcces::AccesProtege);
  EXPECT_EQ(coursClient->Donnees(c)->Proprietaire, proprietaire);
  EXPECT_EQ(coursServeur->Donnees(cServeur)->Protection, TypeProtectionAcces::AccesProtege);
  EXPECT_EQ(coursServeur->Donnees(cServeur)->Proprietaire, proprietaireServeur);

  EXPECT_EQ(Echec([&] { service->ModifierProtection(c, TypeProtectionAcces::AccesLibre, 0); }),
            "Droits insuffisants");
  EXPECT_EQ(Echec([&] { service->SupprimerLesProtections(c); }), "Droits insuffisants");
  EXPECT_EQ(coursServeur->Donnees(cServeur)->Protection, TypeProtectionAcces::AccesProtege);
  EXPECT_EQ(coursServeur->Donnees(cServeur)->Proprietaire, proprietaireServeur);
  EXPECT_EQ(coursClient->Donnees(c)->Proprietaire, proprietaire);
  service = nullptr;
}

}  // namespace essai_bouclage_protections

namespace essai_bouclage_fractions {

// The peer's base holds a fixed course placed on weeks 1 to 30.
class DonneesBouclageFractions : public DonneesBouclageServeur {
 protected:
  void PreparerBaseServeur(TBaseXiKC& b) override {
    TypeCopieUtilisateur u;
    b.XiCopieUtilisateur()->InitialiserArticle(u);
    u.Nom = "Auteur";
    const uint32_t auteur = b.XiCopieUtilisateur()->Creer(u);
    TypeCours c;
    b.XiCours()->InitialiserArticle(c);
    c.NumeroMatiere = b.XiMatiere()->GetNumerosArticles().front();
    c.NumeroPonderationAvantApport = c.NumeroPonderationApresApport = c.NumeroPonderationT2 =
        b.XiPonderation()->GetNumerosArticles().front();
    c.NumeroTypologie = b.XiTypologieCours()->GetNumerosArticles().front();
    c.Createur = c.DernierModifiant = TypeModifiant{TypeGenreModifiant::dmUtilisateur, auteur};
    c.Etat = TypeEtatCours::Pose;
    c.Place = 4;
    c.Duree = 1;
    c.DomaineCours.AjouterIntervalle(1, 30);
    c.DomainePotentiel = c.DomaineCours;
    c.NombreSemaines = 30;
    IdentCours = b.XiCours()->IdentDeNumero(b.XiCours()->Creer(c));
  }
  uint32_t IdentCours = 0;
};

// A client splits the course on weeks 1 to 10: the call returns after the
// broadcast, and the client's copy holds the parent, its two children and
// their kinship records, as the peer's base does.
TEST_F(DonneesBouclageFractions, ScissionDiffuseeAvantLaReponse) {
  Intf<IServiceCours> service = base->GetService<IServiceCours>();
  ASSERT_TRUE(service);
  TBaseXiKC& client = *copie.Xi;
  TBaseXiKC& serveur = *d.donnees->Base().BaseXiKC();
  const uint32_t c = client.XiCours()->NumeroDeIdent(IdentCours);
  ASSERT_NE(c, 0u);
  TypeDomaine dix;
  dix.AjouterIntervalle(1, 10);
  uint32_t dans = 0, hors = 0;
  Intf<IResultat> r = service->Fractionner(c, dix, 0, dans, hors);
  EXPECT_FALSE(r) << r->GetMessage();
  ASSERT_NE(dans, 0u);
  ASSERT_NE(hors, 0u);
  EXPECT_EQ(client.XiCours()->Donnees(c)->ParenteCours, TypeParenteCours::CoursPere);
  EXPECT_EQ(client.XiCours()->Donnees(dans)->DomaineCours, dix);
  EXPECT_EQ(client.XiCours()->Donnees(hors)->NombreSemaines, 20);
  const std::vector<uint32_t> enfants = client.XiRelationParenteCours()->GetCoursFils(c);
  EXPECT_EQ(std::set<uint32_t>(enfants.begin(), enfants.end()), (std::set<uint32_t>{dans, hors}));
  // The same records on the peer, by ident.
  const uint32_t cServeur = serveur.XiCours()->NumeroDeIdent(IdentCours);
  std::set<uint32_t> identsServeur, identsClient;
  for (uint32_t f : serveur.XiRelationParenteCours()->GetCoursFils(cServeur))
    identsServeur.insert(serveur.XiCours()->IdentDeNumero(f));
  for (uint32_t f : enfants) identsClient.insert(client.XiCours()->IdentDeNumero(f));
  EXPECT_EQ(identsClient, identsServeur);
  service = nullptr;
}

}  // namespace essai_bouclage_fractions

namespace essai_bouclage_jours_feries {

// The peer's base holds one public holiday, (14 to 15), before the client
// downloads it.
class DonneesBouclageJoursFeries : public DonneesBouclageServeur {
 protected:
  static constexpr double kJour0 = 46000;
  void PreparerBaseServeur(TBaseXiKC& racine) override {
    TypeJourFerie f;
    racine.XiJourFerie()->InitialiserArticle(f);
    f.DateDebut = TDateTime(kJour0 + 14);
    f.DateFin = TDateTime(kJour0 + 15);
    racine.XiJourFerie()->Creer(f);
  }
  // Every period of the table, by beginning, in days from kJour0.
  static std::vector<std::pair<int, int>> Periodes(TXiJourFerie* t) {
    std::vector<std::pair<int, int>> r;
    for (uint32_t n : t->GetNumerosArticles())
      r.emplace_back(static_cast<int>(t->Donnees(n)->DateDebut.Valeur() - kJour0),
                     static_cast<int>(t->Donnees(n)->DateFin.Valeur() - kJour0));
    std::sort(r.begin(), r.end());
    return r;
  }
};

// A client adds (10 to 13): the call returns after the broadcast, the
// client's copy holds the one merged period (10 to 15) under the number
// answered, as the peer's base does.
TEST_F(DonneesBouclageJoursFeries, AjoutFusionneDiffuseAvantLaReponse) {
  Intf<IServiceJourFerie> service = base->GetService<IServiceJourFerie>();
  ASSERT_TRUE(service);
  TXiJourFerie* client = copie.Xi->XiJourFerie();
  TXiJourFerie* serveur = d.donnees->Base().BaseXiKC()->XiJourFerie();
  ASSERT_EQ(Periodes(client), (std::vector<std::pair<int, int>>{{14, 15}}));
  uint32_t cree = 0;
  service->Ajouter(TDateTime(kJour0 + 10), TDateTime(kJour0 + 13), cree);
  ASSERT_TRUE(client->ArticleExiste(cree));
  EXPECT_EQ(client->Donnees(cree)->DateDebut, TDateTime(kJour0 + 10));
  EXPECT_EQ(client->Donnees(cree)->DateFin, TDateTime(kJour0 + 15));
  EXPECT_EQ(Periodes(client), (std::vector<std::pair<int, int>>{{10, 15}}));
  EXPECT_EQ(Periodes(serveur), (std::vector<std::pair<int, int>>{{10, 15}}));
  EXPECT_EQ(serveur->NumeroDeIdent(client->IdentDeNumero(cree)) != 0, true);
  service = nullptr;
}

}  // namespace essai_bouclage_jours_feries

namespace essai_bouclage_utilisateurs {

// The peer's base holds two rooms' authentication records, a user copy that
// owns a subject and a family, and its replacement-to-be.
class DonneesBouclageUtilisateurs : public essai_bouclage_droits_references::DonneesBouclageDroits {
 protected:
  void PreparerBaseServeur(TBaseXiKC& b) override {
    std::vector<uint32_t> salles;
    for (uint32_t n : b.XiRessource()->GetNumerosArticles())
      if (b.XiRessource()->Donnees(n)->Genre == TypeGenreRessource::Salle) salles.push_back(n);
    ASSERT_GE(salles.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      TypeAuthentifiant a;
      b.XiAuthentifiant()->InitialiserArticle(a);
      a.NumeroIndividu = salles[i];
      a.GenreConnexion = TypeGenreConnexion::GConnex_Salle;
      a.Login.SetValeurEnClair(i == 0 ? "amphi" : "labo");
      a.MotDePasse.SetValeurEnClair("secret");
      const uint8_t empreinte[16] = {1, 2, 3};
      a.MD5MotDePasse = TypeEmpreinteMD5::DepuisOctets(empreinte);
      IdentsAuthentifiants.push_back(b.XiAuthentifiant()->IdentDeNumero(b.XiAuthentifiant()->Creer(a)));
    }
    const auto copie = [&](const char* nom) {
      TypeCopieUtilisateur u;
      b.XiCopieUtilisateur()->InitialiserArticle(u);
      u.Nom = nom;
      return b.XiCopieUtilisateur()->Creer(u);
    };
    const uint32_t ancien = copie("Ancien"), nouveau = copie("Nouveau");
    IdentAncien = b.XiCopieUtilisateur()->IdentDeNumero(ancien);
    IdentNouveau = b.XiCopieUtilisateur()->IdentDeNumero(nouveau);
    TypeMatiere m;
    b.XiMatiere()->InitialiserArticle(m);
    m.CodeMatiere = "PROPRE";
    m.Libelle = "Matière possédée";
    m.Proprietaire = ancien;
    IdentMatiere = b.XiMatiere()->IdentDeNumero(b.XiMatiere()->Creer(m));
    TypeFamille f;
    b.XiFamille()->InitialiserArticle(f);
    f.Nom = "Famille possédée";
    f.Proprietaire = ancien;
    b.XiFamille()->Creer(f);
  }
  template <class T>
  static uint32_t De(T* table, uint32_t ident) {
    return table->NumeroDeIdent(ident);
  }

  std::vector<uint32_t> IdentsAuthentifiants;
  uint32_t IdentAncien = 0, IdentNouveau = 0, IdentMatiere = 0;
};

// A client's change of a room's password needs the right to change rooms:
// refused without it on both sides; with it the new password reaches the
// copy with its digest zeroed. A login another room's record holds is
// refused with its own message.
TEST_F(DonneesBouclageUtilisateurs, AuthentifiantsSelonLeDroitDuGenreDeConnexion) {
  Intf<IServiceAuthentifiant> service = base->GetService<IServiceAuthentifiant>();
  ASSERT_TRUE(service);
  TXiAuthentifiant* client = copie.Xi->XiAuthentifiant();
  TXiAuthentifiant* serveur = d.donnees->Base().BaseXiKC()->XiAuthentifiant();
  const uint32_t a = De(client, IdentsAuthentifiants[0]), aServeur = De(serveur, IdentsAuthentifiants[0]);
  ASSERT_TRUE(a && aServeur);
  TypeMotDePasseChiffre nouveau;
  nouveau.SetValeurEnClair("nouveau");

  Retirer({DU_ModifierSalle});
  EXPECT_EQ(Echec([&] { service->ModifierMotDePasse(a, nouveau, false); }), "Droits insuffisants");
  EXPECT_TRUE(serveur->Donnees(aServeur)->MotDePasse.MemeValeurQue(std::string_view("secret")));
  EXPECT_TRUE(client->Donnees(a)->MotDePasse.MemeValeurQue(std::string_view("secret")));
  EXPECT_NE(client->Donnees(a)->MD5MotDePasse, TypeEmpreinteMD5{});

  Retirer({});
  EXPECT_EQ(Echec([&] { service->ModifierMotDePasse(a, nouveau, false); }), "");
  EXPECT_TRUE(serveur->Donnees(aServeur)->MotDePasse.MemeValeurQue(std::string_view("nouveau")));
  EXPECT_TRUE(client->Donnees(a)->MotDePasse.MemeValeurQue(std::string_view("nouveau")));
  EXPECT_EQ(serveur->Donnees(aServeur)->MD5MotDePasse, TypeEmpreinteMD5{});
  EXPECT_EQ(client->Donnees(a)->MD5MotDePasse, TypeEmpreinteMD5{});

  TypeLoginChiffre pris;
  pris.SetValeurEnClair("LABO");
  EXPECT_EQ(Echec([&] { service->ModifierLogin(a, pris); }), "Cet identifiant est déjà utilisé !");
  EXPECT_TRUE(client->Donnees(a)->Login.MemeValeurQue(std::string_view("amphi")));
  service = nullptr;
}

// Copies change only for an administrator of the data server. A remote
// hand-over reaches both sides (the rollback of a hand-over that ends
// "Modification impossible" is shown on a local root).
TEST_F(DonneesBouclageUtilisateurs, CopiesReserveesAuxAdministrateursEtTransfertDiffuse) {
  d.donnees->SetUtilisateurConnecteBase(
      Intf<IGestionUtilisateurConnecte>(static_cast<IGestionUtilisateurConnecte*>(Connecte.get())));
  Intf<IServiceCopieGroupeUtilisateur> groupes = base->GetService<IServiceCopieGroupeUtilisateur>();
  Intf<IServiceCopieUtilisateur> copies = base->GetService<IServiceCopieUtilisateur>();
  ASSERT_TRUE(groupes && copies);
  TBaseXiKC& serveur = *d.donnees->Base().BaseXiKC();
  const uint32_t nombre = serveur.XiCopieGroupeUtilisateur()->GetNbArticles();
  uint32_t g = 0;
  Connecte->Administrateur = false;
  EXPECT_EQ(Echec([&] { groupes->Creer(3, "Direction", g); }), "Droits insuffisants");
  EXPECT_EQ(serveur.XiCopieGroupeUtilisateur()->GetNbArticles(), nombre);
  EXPECT_EQ(copie.Xi->XiCopieGroupeUtilisateur()->GetNbArticles(), nombre);

  Connecte->Administrateur = true;
  EXPECT_EQ(Echec([&] { groupes->Creer(3, "Direction", g); }), "");
  ASSERT_TRUE(copie.Xi->XiCopieGroupeUtilisateur()->ArticleExiste(g));
  EXPECT_EQ(copie.Xi->XiCopieGroupeUtilisateur()->Donnees(g)->Nom, "Direction");

  const uint32_t ancien = De(copie.Xi->XiCopieUtilisateur(), IdentAncien);
  const uint32_t nouveau = De(copie.Xi->XiCopieUtilisateur(), IdentNouveau);
  ASSERT_TRUE(ancien && nouveau);
  // Every kind the copy owns (a subject, a family) has its service on the
  // data server: the hand-over goes through and both sides see the new owner.
  EXPECT_EQ(Echec([&] { copies->TransfererLesDonneesProprietairesA(ancien, nouveau); }), "");
  const uint32_t m = De(copie.Xi->XiMatiere(), IdentMatiere), mServeur = De(serveur.XiMatiere(), IdentMatiere);
  EXPECT_EQ(copie.Xi->XiMatiere()->Donnees(m)->Proprietaire, nouveau);
  EXPECT_EQ(serveur.XiMatiere()->Donnees(mServeur)->Proprietaire, De(serveur.XiCopieUtilisateur(), IdentNouveau));
  // A copy that owns data stays.
  EXPECT_EQ(Echec([&] { copies->Supprimer(nouveau); }), "L'élement est déjà affecté");
  EXPECT_TRUE(copie.Xi->XiCopieUtilisateur()->ArticleExiste(nouveau));
  groupes = nullptr;
  copies = nullptr;
}

}  // namespace essai_bouclage_utilisateurs
