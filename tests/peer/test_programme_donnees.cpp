// The loopback data server program serving its demo folder as the data
// server of its base, against clients of our library in the test's process:
// each remote call of a room service runs on the peer for the logged user, in
// a real transaction; its commands reach every logged client before the call
// is answered, are appended to the folder's base, and the peer started again
// on the folder holds them.
#include <gtest/gtest.h>

#include "tests/peer/ClientProgrammeEssai.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modes/BaseServiceWeb.h"
#include "clientserver/orders/NotificationsReseau.h"
#include "core/rpc/ResultatBase.h"
#include "model/ParametresConfiguration.h"
#include "model/ParametresTemps.h"
#include "model/Ressources.h"
#include "model/services/Parametres_idl.h"
#include "model/services/Ressource_idl.h"
#include "placement/ResultatsBase.h"
#include "platform/BouclePrincipale.h"
#include "tests/commun/Essais.h"
#include "tests/peer/DonneesBouclageEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_peer_programme_donnees {

using namespace kc;
using namespace kc::essai;

namespace {

constexpr const char* kNotification = "TNotificationsReseau";

// The index of the first frame of that kind and name; -1 when none.
int Indice(const std::vector<TTrameRecue>& trames, bool reponse, const std::string& nom) {
  for (size_t i = 0; i < trames.size(); ++i)
    if (trames[i].Reponse == reponse && trames[i].Nom == nom) return static_cast<int>(i);
  return -1;
}

size_t NombreNotifications(const std::vector<TTrameRecue>& trames) {
  return static_cast<size_t>(std::count_if(trames.begin(), trames.end(), [](const TTrameRecue& t) {
    return !t.Reponse && t.Nom == kNotification;
  }));
}

class ProgrammeDonnees : public testing::Test {
 protected:
  void SetUp() override {
    TDonneesConnectees::Initialiser();
    platform::TBouclePrincipale::Instance().Reprendre();
    // As the web service does before it binds its base to the data server.
    DeclarerInterfacesServicesLocauxKC();
    dossier = DossierEssais() + "programme-donnees-" + std::to_string(++numero);
  }
  void TearDown() override {
    salles = nullptr;
    observateur.reset();
    principal.reset();
    if (programme) {
      EXPECT_EQ(programme->Arreter(), 0) << programme->Journal();
    }
  }

  // Starts the program on the folder, then the main client (logged,
  // downloaded, bound) and, when asked, a logged observer.
  void Lancer(std::vector<std::string> options = {}, bool avecObservateur = true) {
    salles = nullptr;
    observateur.reset();
    principal.reset();
    if (programme) {
      ASSERT_EQ(programme->Arreter(), 0) << programme->Journal();
    }
    programme = std::make_unique<TProgrammeBouclage>();
    options.insert(options.begin(), {"--demo", dossier, "--duree-max", "300"});
    ASSERT_TRUE(programme->Demarrer(options)) << programme->Erreur();
    ASSERT_TRUE(LireDemoLancee(*programme, dossier, demo)) << programme->Journal();
    // The observer logs in first: the login switches the cipher of the
    // connection of the process's registered interlocutor when there is one.
    if (avecObservateur) {
      observateur = std::make_unique<TClientProgramme>(false);
      ASSERT_EQ(observateur->Ouvrir(programme->Port(), demo), "") << programme->Journal();
    }
    principal = std::make_unique<TClientProgramme>(true);
    ASSERT_EQ(principal->Ouvrir(programme->Port(), demo), "") << programme->Journal();
    salles = principal->base->GetService<IServiceSalle>();
    ASSERT_TRUE(salles);
  }

  TXiRessource* Copie() { return principal->copie.Xi->XiRessource(); }
  // A simple room of the copy (not a group).
  uint32_t SalleSimple() {
    for (uint32_t n : Copie()->GetNumerosArticles()) {
      const TypeRessource* r = Copie()->Donnees(n);
      if (r->Genre == TypeGenreRessource::Salle && r->NombreSalles <= 1) return n;
    }
    return 0;
  }

  std::string dossier;
  std::unique_ptr<TProgrammeBouclage> programme;
  TDemoLancee demo;
  std::unique_ptr<TClientProgramme> principal, observateur;
  Intf<IServiceSalle> salles;
  static inline int numero = 0;
};

}  // namespace

// A rename: the caller's copy holds the new name when the call returns; on
// its connection the notification came before the reply, its length field
// counting the bytes of the commands it carries; the other logged client
// received the same notification.
TEST_F(ProgrammeDonnees, RenommageDiffuseAvantLaReponse) {
  ASSERT_NO_FATAL_FAILURE(Lancer());
  const uint32_t salle = SalleSimple();
  ASSERT_NE(salle, 0u);
  const size_t depuis = principal->trames.size(), depuisObservateur = observateur->trames.size();

  salles->ModifierNom(salle, "Amphi renommé");
  EXPECT_EQ(Copie()->Donnees(salle)->Nom, "Amphi renommé");

  const std::vector<TTrameRecue> trames = principal->TramesDepuis(depuis);
  const int notification = Indice(trames, false, kNotification);
  const int reponse = Indice(trames, true, "TOrdreInvocationService");
  ASSERT_GE(notification, 0) << programme->Journal();
  ASSERT_GE(reponse, 0);
  EXPECT_LT(notification, reponse);
  EXPECT_EQ(NombreNotifications(trames), 1u);

  // The block read as the client reads it: the commands' bytes close it,
  // right after their length.
  const std::vector<uint8_t>& bloc = trames[static_cast<size_t>(notification)].Octets;
  bool reponseAttendue = true;
  TPossede<TOrdreReseau> lu = LireRequeteOrdre(bloc.data(), bloc.size(), reponseAttendue,
                                               principal->copie.Net->GetContexte().get());
  auto* n = dynamic_cast<TNotificationsReseau*>(lu.get());
  ASSERT_NE(n, nullptr);
  EXPECT_FALSE(reponseAttendue);
  const size_t taille = n->FOctets.size();
  ASSERT_GT(taille, 0u);
  ASSERT_GE(bloc.size(), taille + 4);
  const uint8_t* longueur = bloc.data() + bloc.size() - taille - 4;
  EXPECT_EQ(static_cast<size_t>(longueur[0] | longueur[1] << 8 | longueur[2] << 16 | longueur[3] << 24), taille);
  EXPECT_EQ(std::string(bloc.end() - static_cast<std::ptrdiff_t>(taille), bloc.end()), n->FOctets);

  ASSERT_TRUE(TournerJusqua([&] { return NombreNotifications(observateur->TramesDepuis(depuisObservateur)) == 1; }))
      << programme->Journal();
  const std::vector<TTrameRecue> vues = observateur->TramesDepuis(depuisObservateur);
  EXPECT_EQ(vues[static_cast<size_t>(Indice(vues, false, kNotification))].Octets, bloc);
}

// A created room: the number answered is the copy's article of the peer's
// new Ident (its counter + 1), already there when the call returns.
TEST_F(ProgrammeDonnees, SalleCreeeResolueSurLIdentDuServeur) {
  ASSERT_NO_FATAL_FAILURE(Lancer({}, false));
  const uint32_t compteur = Copie()->CompteurIdent();
  uint32_t cree = 0;
  salles->Creer("K-CREE", "Salle créée", 30, cree);
  ASSERT_NE(cree, 0u);
  EXPECT_EQ(Copie()->IdentDeNumero(cree), compteur + 1);
  EXPECT_EQ(Copie()->Donnees(cree)->Nom, "Salle créée");
  EXPECT_EQ(Copie()->Donnees(cree)->Genre, TypeGenreRessource::Salle);
}

// A refusal comes back as the result the service raised, its class and
// message; nothing changed on either side and nothing was broadcast.
TEST_F(ProgrammeDonnees, RefusRenduAvecSaClasseSansDiffusion) {
  ASSERT_NO_FATAL_FAILURE(Lancer());
  const uint32_t salle = SalleSimple();
  ASSERT_NE(salle, 0u);
  const int32_t avant = Copie()->Donnees(salle)->NombreSalles;
  const size_t depuis = principal->trames.size(), depuisObservateur = observateur->trames.size();
  try {
    salles->ModifierNombreSalles(salle, 0);
    ADD_FAILURE() << "accepté";
  } catch (const EResultat& e) {
    EXPECT_NE(dynamic_cast<TResultatBaseModificationImpossible*>(e.Resultat().get()), nullptr);
    EXPECT_EQ(e.Message(), "Modification impossible");
  }
  EXPECT_EQ(Copie()->Donnees(salle)->NombreSalles, avant);
  // A change after the refusal closes what the refusal could have broadcast:
  // each connection delivers in order, so a notification of the refused call
  // would come before the change's. Its notification, once seen, is the only
  // one, whatever the machine's load.
  salles->ModifierNom(salle, "Renommée après le refus");
  const std::vector<TTrameRecue> trames = principal->TramesDepuis(depuis);
  ASSERT_EQ(NombreNotifications(trames), 1u) << programme->Journal();
  const int notification = Indice(trames, false, kNotification);
  EXPECT_GT(notification, Indice(trames, true, "TOrdreInvocationService"));  // after the refusal's reply
  const std::vector<uint8_t> marque = trames[static_cast<size_t>(notification)].Octets;
  auto marqueVue = [&] {
    const std::vector<TTrameRecue> vues = observateur->TramesDepuis(depuisObservateur);
    return std::any_of(vues.begin(), vues.end(),
                       [&](const TTrameRecue& t) { return !t.Reponse && t.Nom == kNotification && t.Octets == marque; });
  };
  ASSERT_TRUE(TournerJusqua(marqueVue, std::chrono::seconds(60))) << programme->Journal();
  EXPECT_EQ(NombreNotifications(observateur->TramesDepuis(depuisObservateur)), 1u);
}

// The peer started again on its folder serves what was committed: the
// rename and the creation, not what a simulation did (run, then rolled
// back on the peer, with no broadcast).
TEST_F(ProgrammeDonnees, LeDossierGardeLesChangementsCommittes) {
  ASSERT_NO_FATAL_FAILURE(Lancer({}, false));
  const uint32_t salle = SalleSimple();
  ASSERT_NE(salle, 0u);
  const uint32_t ident = Copie()->IdentDeNumero(salle);
  salles->ModifierNom(salle, "Renommée pour de bon");
  uint32_t cree = 0;
  salles->Creer("K-GARDEE", "Salle gardée", 12, cree);
  ASSERT_NE(cree, 0u);
  const uint32_t identCree = Copie()->IdentDeNumero(cree);
  {
    const size_t depuis = principal->trames.size();
    Intf<ITransactionBase> simulation = principal->copie.Xi->CreerTransaction(true);
    salles->ModifierNom(salle, "Simulée");
    simulation->Rollback();
    EXPECT_EQ(NombreNotifications(principal->TramesDepuis(depuis)), 0u);
  }

  ASSERT_NO_FATAL_FAILURE(Lancer({}, false));
  const uint32_t relue = Copie()->NumeroDeIdent(ident);
  ASSERT_NE(relue, 0u);
  EXPECT_EQ(Copie()->Donnees(relue)->Nom, "Renommée pour de bon");
  const uint32_t creeRelue = Copie()->NumeroDeIdent(identCree);
  ASSERT_NE(creeRelue, 0u);
  EXPECT_EQ(Copie()->Donnees(creeRelue)->Nom, "Salle gardée");
}

// With the broadcast after the reply, the created room's number names
// nothing in the caller's copy yet: the order of the frames is what lets
// the reply resolve.
TEST_F(ProgrammeDonnees, NotificationApresLaReponseLaCreationNeSeResoutPas) {
  ASSERT_NO_FATAL_FAILURE(Lancer({"--notification", "apres-reponse"}, false));
  uint32_t cree = 0;
  EXPECT_THROW(salles->Creer("K-TARD", "Trop tard", 10, cree), EExceptionArticleInexistant);
}

// A connection where nobody is logged calls no service: not even the
// proxies service, whose refusal comes back as a carried exception.
TEST_F(ProgrammeDonnees, SansUtilisateurLogueAucunAppel) {
  programme = std::make_unique<TProgrammeBouclage>();
  ASSERT_TRUE(programme->Demarrer({"--demo", dossier, "--duree-max", "300"})) << programme->Erreur();
  ASSERT_TRUE(LireDemoLancee(*programme, dossier, demo));
  principal = std::make_unique<TClientProgramme>(true);
  ASSERT_TRUE(principal->Connecter(programme->Port()));
  EXPECT_EQ(principal->interlocuteur->GetListeProxies(), nullptr);
  EXPECT_THROW(principal->Lier(), Exception);
  EXPECT_GE(Indice(principal->trames, true, "TOrdreDeclencherException"), 0);
  ASSERT_TRUE(TournerJusqua([&] {
    return programme->Journal().find("Aucun utilisateur n'est connecté sur cette connexion") != std::string::npos;
  })) << programme->Journal();
  EXPECT_EQ(programme->Journal().find("#1 réponse TOrdreInvocationService"), std::string::npos);
}

// A change of a parameter block is a setting of the whole base: the demo's
// user (a modifying user, not an administrator of the data server) is
// refused with the data server's own refusal, and neither his copy nor the
// other logged client sees a change, also after a restart. (The broadcast
// of an administrator's change is
// DonneesBouclageDroits.ParametresChangesParCommandeMP.) The first date of
// the year is refused the same way.
TEST_F(ProgrammeDonnees, DeviseDesCoutsHorairesChangeeSurLeServeur) {
  ASSERT_NO_FATAL_FAILURE(Lancer());
  auto configuration = principal->base->GetService<IServiceParametresConfiguration>();
  auto temps = principal->base->GetService<IServiceParametresTemps>();
  ASSERT_TRUE(configuration && temps);
  TParametresConfiguration* copie = principal->copie.Xi->ParametresConfiguration();
  ASSERT_NE(copie, nullptr);
  const TypeDevise avant = copie->GetDeviseCoutHoraire();
  ASSERT_NE(avant, DCH_FrancSuisse);
  const TDateTime premiere = principal->copie.Xi->ParametresTemps()->GetPremiereDate();
  const size_t depuisObservateur = observateur->trames.size();
  const std::function<void()> appels[] = {
      [&] { configuration->ModifierDeviseCoutHoraire(DCH_FrancSuisse); },
      [&] { temps->ModifierPremiereDate(TDateTime(premiere.Valeur() + 7), 1, false, false, false); },
  };
  for (const auto& appel : appels) {
    std::string refus;
    try {
      appel();
      ADD_FAILURE() << "accepté";
    } catch (const EResultat& e) {
      EXPECT_NE(dynamic_cast<TResultatBaseDroitsInsuffisants*>(e.Resultat().get()), nullptr);
      refus = e.Message();
    } catch (const std::exception& e) {
      refus = e.what();
    }
    EXPECT_EQ(refus, "Droits insuffisants");
  }
  EXPECT_EQ(copie->GetDeviseCoutHoraire(), avant);
  EXPECT_EQ(principal->copie.Xi->ParametresTemps()->GetPremiereDate(), premiere);
  EXPECT_EQ(NombreNotifications(observateur->TramesDepuis(depuisObservateur)), 0);
  configuration = nullptr;
  temps = nullptr;

  ASSERT_NO_FATAL_FAILURE(Lancer({}, false));
  EXPECT_EQ(principal->copie.Xi->ParametresConfiguration()->GetDeviseCoutHoraire(), avant);
  EXPECT_EQ(principal->copie.Xi->ParametresTemps()->GetPremiereDate(), premiere);
}

}  // namespace essai_peer_programme_donnees
