// A SOAP change of the web service forwarded to the loopback data server,
// which refuses it, or gets it and never answers (a stopped process: the
// wait's limit passes on the loop's clock), or closes the link once it has
// it, or sees the web service stop during the wait; in some cases it runs
// the change first. A refusal keeps its rejection line. When no reply came
// the data server may hold the change: the caller's fault says the outcome
// is unknown and asks to check before doing it again, in the words of the
// planning's event journal, whether the data server ran it or not.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "app/JournalEvenements.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/stream/ExceptionSerialisable.h"
#include "model/BaseXiKC.h"
#include "model/Ressources.h"
#include "peer/ServeurDonneesBouclage.h"
#include "platform/BouclePrincipale.h"
#include "tests/model/JournauxEssai.h"
#include "tests/peer/CoursBouclageEssai.h"
#include "tests/peer/SuperviseurConnecteEssai.h"
#include "tests/webservice/AppelSoapEssai.h"
#include "webservice/KcSvcW_soap.h"
#include "webservice/RacineSvcW.h"
#include "webservice/operations/SvcWAdmin.h"

namespace essai_peer_changements_svcw_bouclage {

using namespace kc;
using std::chrono::milliseconds;

// What the data server does once the change reached it.
enum class TConduite {
  Refuser,                 // answers with a refusal
  Retenir,                 // never answers; the wait's limit passes
  Fermer,                  // closes the link
  ArreterPendantLAttente,  // never answers; the web service stops and its grace passes
};

struct TCas {
  const char* Nom;
  TConduite Conduite;
  bool Executer;      // the data server runs the change before it acts so
  const char* Cause;  // the cause named when no reply came; null for a refusal
};

// A case shows as its name in the test's messages.
void PrintTo(const TCas& cas, std::ostream* flux) { *flux << cas.Nom; }

const TCas kCas[] = {
    {"Refusee", TConduite::Refuser, false, nullptr},
    {"RecueSansReponse", TConduite::Retenir, false, "délai d'attente de la réponse dépassé"},
    {"FaiteSansReponse", TConduite::Retenir, true, "délai d'attente de la réponse dépassé"},
    {"RecuePuisLiaisonFermee", TConduite::Fermer, false, "liaison avec le serveur de données perdue"},
    {"FaitePuisLiaisonFermee", TConduite::Fermer, true, "liaison avec le serveur de données perdue"},
    {"FaitePuisArretDuServiceWeb", TConduite::ArreterPendantLAttente, true, "arrêt du service web"},
};

constexpr const char* kRejet = "\r\nOpération rejetée par le serveur.";
constexpr milliseconds kDelaiMaxAttente{60000};
constexpr milliseconds kDelaiGraceArret{2000};

// The demo base on the peer, the supervisor connected with every right; the
// web service's root is the client's copy, its business services the
// client's remote proxies, and its event journal one of the test's.
class ChangementsSvcWBouclage : public essai_cours_bouclage::CoursBouclage,
                                public testing::WithParamInterface<TCas> {
 protected:
  void SetUp() override {
    Demarrer("changements-svcw-" + std::to_string(++numero) + "/", 0, [](TypeCours&, int) {});
    if (HasFatalFailure()) return;
    Superviseur.Installer();
    Superviseur.Retirer({});
    EnregistrerInterfacesSvcW();
    DefinirFabriquesSvcW();
    DefinirRacineSvcW(nullptr);
    copie.Xi->SetListeProxies(base.get());
    SetBaseXiKC(copie.Xi.get());
    TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID, Intf<IInterface>(Journaux.get()));
    d.lien.client->SetDelaiMaxAttente(kDelaiMaxAttente);
    d.lien.client->SetDelaiGraceArret(kDelaiGraceArret);
  }
  void TearDown() override {
    platform::TBouclePrincipale::Instance().Reprendre();
    TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
    SetBaseXiKC(nullptr);
    if (copie.Xi) copie.Xi->SetListeProxies(&copie.Liste);
    Superviseur.Desinstaller();
    CoursBouclage::TearDown();
  }

  std::vector<std::string>& Entrees() { return static_cast<::essai::TJournauxEssai*>(Journaux.get())->FEntrees; }

  essai_superviseur::TSuperviseurConnecte Superviseur;
  Intf<IJournauxEvenements> Journaux = NouvelleInterface<IJournauxEvenements, ::essai::TJournauxEssai>();
  static inline int numero = 0;
};

TEST_P(ChangementsSvcWBouclage, LaFauteDitCeQueLOnSaitDuChangement) {
  const TCas& cas = GetParam();
  const uint32_t salle = kc::essai::Chercher(copie.Xi->XiRessource(), [](const TypeRessource& r) {
    return r.Genre == TypeGenreRessource::Salle && r.Nom == "Salle 201";
  });
  ASSERT_NE(salle, 0u) << "the demo's rooms";
  const uint32_t ident = copie.Xi->XiRessource()->IdentDeNumero(salle);
  const std::string cle = std::to_string(ident);

  auto& boucle = platform::TBouclePrincipale::Instance();
  int recus = 0;
  d.lien.serveur.DefinirCrochet("TOrdreInvocationService", [&](TOrdreReseau& ordre, int32_t) {
    ++recus;
    if (cas.Conduite == TConduite::Refuser) throw EExceptionSerialisable("Changement refusé");
    if (cas.Executer) {
      Intf<IResultat> resultat;
      ordre.ExecuterOrdre(resultat);
    }
    switch (cas.Conduite) {
      case TConduite::Fermer:
        return TSuiteOrdre::Fermer;
      case TConduite::Retenir:
        // Past the limit without waiting: the loop's clock moves once the wait runs.
        boucle.Poster([&boucle] { boucle.AvancerHorloge(kDelaiMaxAttente + milliseconds(1)); });
        return TSuiteOrdre::Retenir;
      default:
        // The stop is handled first, then the clock moves past the grace only.
        boucle.DemanderFin();
        boucle.Poster([&boucle] { boucle.AvancerHorloge(kDelaiGraceArret + milliseconds(1)); });
        return TSuiteOrdre::Retenir;
    }
  });

  const std::string faute =
      essai_svcw::AppelSoap("IKcSvcWSalles", "TKcSvcWCleSalle", "ModifierNomSalle",
                            {{"ASalle", cle}, {"ANom", "Salle 201 bis"}})
          .Faute;
  boucle.Reprendre();
  EXPECT_EQ(recus, 1) << "the change did not reach the data server once";

  const std::string refus = "Impossible de modifier le nom de la salle de clé " + cle + "." + kRejet;
  if (!cas.Cause) {
    EXPECT_EQ(faute, refus);
    EXPECT_TRUE(Entrees().empty());
  } else {
    const std::string issue = "Modification d'issue inconnue : opération IKcSvcWSalles#ModifierNomSalle, clés ASalle = " +
                              cle + ", cause : " + cas.Cause +
                              ". Le serveur de données a pu l'enregistrer : vérifiez-la avant de la refaire.";
    EXPECT_EQ(faute, issue);
    // The journal says the same, with the refusal the operation raised.
    EXPECT_EQ(Entrees(), std::vector<std::string>{"Base|Anomalie|" + issue + "|" + refus + "|1"});
  }
  // What the data server holds: the change exactly when it ran it.
  const uint32_t surServeur = Serveur().XiRessource()->NumeroDeIdent(ident);
  ASSERT_NE(surServeur, 0u);
  EXPECT_EQ(std::string(Serveur().XiRessource()->Donnees(surServeur)->Nom), cas.Executer ? "Salle 201 bis" : "Salle 201");
}

INSTANTIATE_TEST_SUITE_P(Cas, ChangementsSvcWBouclage, testing::ValuesIn(kCas),
                         [](const testing::TestParamInfo<TCas>& info) { return std::string(info.param.Nom); });

}  // namespace essai_peer_changements_svcw_bouclage
