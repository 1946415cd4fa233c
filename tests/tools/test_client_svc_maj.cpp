// The update-service client against the fake update service
// (tests/programmes/faux_service_maj.cpp), without any service, and its
// preferences in the settings file; the launch context of a remote drive.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/InformationApplication.h"
#include "app/LigneDeCommande.h"
#include "app/parametres/PersistanceParametres.h"
#include "clientserver/InitialisationClientServeur.h"
#include "core/InitialisationCore.h"
#include "tests/commun/CheminsEssai.h"
#include "core/base/Exception.h"
#include "core/object/DictionnaireExtensions.h"
#include "clientserver/session/ModeExclusif.h"
#include "platform/BouclePrincipale.h"
#include "platform/Xml.h"
#include "tests/commun/Essais.h"
#include "tests/tools/BoucleOisive.h"
#include "tests/tools/PilotageFauxSvcMaj_idl.h"
#include "tools/ClientSvcMaj.h"
#include "tools/LancementADistance.h"

using namespace kc;
using namespace std::chrono_literals;

namespace essai_client_svc_maj {

// The message of the EAbort that service operations raise while the client has no connection. It
// is compared whole, so a change of wording in the client shows up here.
const std::string kNonConnecte = "La connexion avec le service de mise à jour n'est pas établie.";

// The initialiser of a static local runs on the first call only, so SetUp can call this before
// each test and the registrations still happen once per process.
void Initialiser() {
  static const bool fait = [] {
    InitialiserUnitesCore();
    InitialiserUnitesClientServeur();
    DeclarerInterfacesSvcMaj();
    DeclarerInterfaceService<IPilotageFauxSvcMaj>();
    return true;
  }();
  (void)fait;
}

TypeParamClientSvcMajV1 ParDefautServeur() { return ParametresParDefautClientSvcMajServeur(); }

// A file that cannot be opened gives an empty string, so a missing settings file fails the
// comparison that follows instead of throwing here.
std::string Lire(const std::string& chemin) {
  std::ifstream f(chemin);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Records the stop of the process.
class TAbonneArret : public TImplemente<TObjetInterfacable, IAbonneClientBasNiveauSvcMaj> {
 public:
  int Arrets = 0;
  void SurArretPourMaj() override { ++Arrets; }
};

// Gives each test its own folder, settings file and socket folder, and puts the process-wide state
// (command line, launch context, main loop) back afterwards. A test usually adjusts FConfiguration
// or the command line, starts the fake with LancerFaux, builds a client with Creer, then drives
// the fake through Pilotage over the client's own connection. The order matters: a client reads
// the configuration and the command line as they stand when it is built.
class ClientSvcMaj : public ::testing::Test {
 protected:
  void SetUp() override {
    Initialiser();
    auto& boucle = platform::TBouclePrincipale::Instance();
    // The main loop is shared by the whole process: its idle handler is kept here and put back by
    // TearDown.
    FAncien = boucle.SurInactivite;
    boucle.SurInactivite = [] { return TServicesApplication::Invoquer(dsiIdle); };
    FParametresAnciens = TLigneDeCommande::ParametresBruts();
    static int numero = 0;
    // The process id and the counter make the name unique, so parallel runs do not meet and the
    // settings file does not exist yet at the first Creer of a test. That absence is what makes it
    // a first run.
    FDossier = kc::essai::DossierEssais() + "svcmaj" + std::to_string(::getpid()) + "-" + std::to_string(++numero);
    ::mkdir(FDossier.c_str(), 0777);
    ::chmod(FDossier.c_str(), 0777);  // a fake run under another uid makes its socket there
    // mkdir applies the umask to 0777, so the chmod that follows it is what really opens the
    // folder to another uid.
    FConfiguration.Reglages.DossierSockets = FDossier + "/sockets";
    ::mkdir(FConfiguration.Reglages.DossierSockets.c_str(), 0777);
    ::chmod(FConfiguration.Reglages.DossierSockets.c_str(), 0777);
    // By default the client accepts a service run by root or by the user running the tests, which
    // is how LancerFaux starts the fake when no uid is given.
    FConfiguration.RegleService.Root = true;
    FConfiguration.RegleService.Utilisateurs = {::geteuid()};
    FFichier = FDossier + "/parametres.xcfg";
    TSingletonLancementADistance::Reinitialiser();
  }
  // The client goes first, while the fake can still answer, then the fake is stopped and reaped so
  // that no zombie stays. This also runs after a failed ASSERT, hence the tests need no cleanup of
  // their own for what the fixture holds.
  void TearDown() override {
    Liberer();
    // FPid stays at -1 when no fake was started, and kill with -1 would signal every process this
    // user may signal.
    if (FPid > 0) {
      ::kill(FPid, SIGTERM);
      ::waitpid(FPid, nullptr, 0);
    }
    TLigneDeCommande::DefinirParametres(FParametresAnciens);
    TSingletonLancementADistance::Reinitialiser();
    auto& boucle = platform::TBouclePrincipale::Instance();
    // A test that fails between the end of the loop and its own Reprendre would otherwise leave
    // the loop ended for the next test.
    boucle.Reprendre();
    boucle.SurInactivite = FAncien;
  }
  // Each call builds a new object on the same file, so two clients created in one test share their
  // settings through the file alone.
  Intf<IPersistanceParametresApplicatif> Persistance() {
    return NouvelleInterface<IPersistanceParametresApplicatif, TPersistanceParametresApplicatif>(
        FFichier, Intf<IRecuperateurConfiguration>());
  }
  Intf<IInformationApplication> Information() {
    return NouvelleInterface<IInformationApplication, TInformationApplicationKC>(GAN_ServiceWeb);
  }
  // The non-graphical client with its 30 s monitor.
  TClientBasNiveauSvcMaj* Creer(bool connecter) {
    auto* c = Nouveau<TClientBasNiveauSvcMajNonGraphiqueAvecBase>(Information(), connecter, ParDefautServeur(),
                                                                   Persistance(), FConfiguration);
    // FClient holds the reference that keeps the client alive. The raw pointer returned gives
    // access to the class's own methods and is valid only until Liberer or the next Creer.
    FClient = Intf<IClientBasNiveauSvcMaj>(static_cast<IClientBasNiveauSvcMaj*>(c));
    return c;
  }
  void Liberer() {
    FClient = nullptr;  // the last reference: the channel is deactivated
  }
  // Starts the fake service (under `uid` when given, as root) and waits for
  // its socket.
  void LancerFaux(std::optional<uid_t> uid = std::nullopt) {
    // The pipe is the start signal: the child's standard output goes into it and the parent blocks
    // in read until the fake has written its line. The parent must close its own write end first,
    // otherwise a fake that dies at once would leave the read waiting for ever instead of
    // returning 0.
    int tube[2];
    ASSERT_EQ(::pipe(tube), 0);
    FPid = ::fork();
    if (FPid == 0) {
      ::dup2(tube[1], 1);
      ::close(tube[0]);
      // Taken before the exec, so this is still the uid of the tests: the fake gets the uid to run
      // under and, after it, the one whose client it has to accept.
      std::string accepte = std::to_string(::geteuid());
      if (uid) {
        std::string u = std::to_string(*uid);
        ::execl(KC_FAUX_SERVICE_MAJ, KC_FAUX_SERVICE_MAJ, FConfiguration.Reglages.DossierSockets.c_str(), u.c_str(),
                accepte.c_str(), nullptr);
      } else {
        ::execl(KC_FAUX_SERVICE_MAJ, KC_FAUX_SERVICE_MAJ, FConfiguration.Reglages.DossierSockets.c_str(), nullptr);
      }
      ::_exit(127);
    }
    ::close(tube[1]);
    char b[16] = {};
    // One byte is left out of the read so that the zeroed buffer always ends with a null.
    ssize_t n = ::read(tube[0], b, sizeof b - 1);
    ::close(tube[0]);
    ASSERT_GT(n, 0) << "the fake update service did not start";
    // A failed ASSERT leaves only this function: the calling test goes on and then fails on its
    // connection checks.
    ASSERT_EQ(std::string(b, 5), "pret\n");
  }
  // The control interface is reached through the first remote peer of the client's own channel.
  // Without a connection there is no peer and the result is null, which callers check before use.
  Intf<IPilotageFauxSvcMaj> Pilotage(TClientBasNiveauSvcMaj* c) {
    auto distants = c->Interlocuteur()->InterlocuteursDistants();
    if (distants.empty()) return nullptr;
    return distants[0]->GetListeProxies()->GetService<IPilotageFauxSvcMaj>();
  }

  // Has the service ask for the stop: the line of its journal once the main
  // loop has ended (which the fixture lets run again).
  std::string Arreter(TClientBasNiveauSvcMaj* c) {
    auto pilotage = Pilotage(c);
    if (!pilotage) return "no service";
    pilotage->DemanderArret();
    auto& boucle = platform::TBouclePrincipale::Instance();
    // The stop arrives as a call from the service, so the loop has to turn for the client to
    // handle it and end the loop.
    if (!kc::essai::TournerOisif([&] { return boucle.Termine(); })) return "the loop did not end";
    boucle.Reprendre();
    std::string ligne;
    // The journal line may come after the loop has ended, so the journal is read again at each
    // turn. If it never comes, the empty string returned fails the caller's comparison.
    kc::essai::TournerOisif([&] {
      std::string j = pilotage->Journal();
      size_t p = j.find("Arret ");
      if (p == std::string::npos) return false;
      // Cuts the line without its newline: for "Arret relancer:1\n" the result is "Arret
      // relancer:1".
      ligne = j.substr(p, j.find('\n', p) - p);
      return true;
    });
    return ligne;
  }

  // Read by both LancerFaux (the socket folder) and Creer (all of it). A change made after Creer
  // reaches only the next client.
  TConfigurationClientSvcMaj FConfiguration;
  std::string FDossier;
  std::string FFichier;
  Intf<IClientBasNiveauSvcMaj> FClient;
  pid_t FPid = -1;
  std::vector<std::string> FParametresAnciens;
  std::function<bool()> FAncien;
};

}  // namespace essai_client_svc_maj

namespace ecs = essai_client_svc_maj;
using ecs::ClientSvcMaj;

TEST(ParamClientSvcMaj, BooleanFormsAndConversionErrors) {
  struct Cas {
    const char* Texte;
    bool Attendu;
  };
  // Integers are true unless zero, so "7" and "-1" both give true, and the words are accepted in
  // any mix of cases.
  for (const Cas& c : {Cas{"-1", true}, Cas{"0", false}, Cas{"1", true}, Cas{"7", true}, Cas{"True", true},
                       Cas{"FALSE", false}, Cas{"true", true}, Cas{"fAlSe", false}}) {
    auto doc = platform::TDocumentXml::Charger(std::string("<ROOT><TypeParamClientSvcMajV1 MajAutomatique=\"") +
                                               c.Texte + "\" MajHeureFixe=\"0\" MajDerniereVersion=\"" + c.Texte +
                                               "\" HeureMaj=\"-5\" MajDemarrage=\"" + c.Texte + "\"/></ROOT>");
    TypeParamClientSvcMajV1 p;
    // Set beforehand so that the "0" read for MajHeureFixe has something to clear: the reading
    // must remove options as well as add them.
    p.OptionsMaj.Inclure(osmMajHeureFixe);  // cleared by the reading
    LireParamClientSvcMaj(doc.ElementDocument().PremierFils(), p);
    EXPECT_EQ(p.OptionsMaj.Contient(osmMajAutomatique), c.Attendu) << c.Texte;
    EXPECT_FALSE(p.OptionsMaj.Contient(osmMajHeureFixe)) << c.Texte;
    EXPECT_EQ(p.OptionsMaj.Contient(osmDerniereVersion), c.Attendu) << c.Texte;
    EXPECT_EQ(p.MajDemarrage, c.Attendu) << c.Texte;
    EXPECT_EQ(p.HeureMaj, -5);
  }
  struct Erreur {
    const char* Attributs;
    const char* Message;
  };
  // The empty text is an error for a boolean, not false. 99999999999 is made of digits only but
  // does not fit in 32 bits, and is refused with the same message as "12h" rather than truncated.
  for (const Erreur& e : {Erreur{"MajAutomatique=\"oui\"", "'oui' n'est pas une valeur booléenne"},
                          Erreur{"MajDemarrage=\"\"", "'' n'est pas une valeur booléenne"},
                          Erreur{"HeureMaj=\"12h\"", "'12h' n'est pas une valeur entière correcte"},
                          Erreur{"HeureMaj=\"99999999999\"", "'99999999999' n'est pas une valeur entière correcte"}}) {
    auto doc = platform::TDocumentXml::Charger(std::string("<ROOT><TypeParamClientSvcMajV1 ") + e.Attributs +
                                               "/></ROOT>");
    TypeParamClientSvcMajV1 p = ecs::ParDefautServeur();
    try {
      LireParamClientSvcMaj(doc.ElementDocument().PremierFils(), p);
      ADD_FAILURE() << e.Attributs;
    } catch (const EConvertError& x) {
      EXPECT_EQ(x.Message(), e.Message);
    }
    EXPECT_EQ(p, ecs::ParDefautServeur()) << "a failed reading changes nothing";
  }
}

TEST(ParamClientSvcMaj, CommandLineQuotesArgumentsWithBlanksTabsOrQuotes) {
  // Only arguments with a blank, a tab or a quote are quoted, and an inner quote is doubled:
  // q"uote becomes "q""uote". The empty last argument gets no quotes, and the line ends with a
  // space.
  EXPECT_EQ(LigneDeCommandeProcessus({"/opt/kc/ServiceWeb", "-Serveur", "a b", "t\tx", "q\"uote", ""}),
            "/opt/kc/ServiceWeb -Serveur \"a b\" \"t\tx\" \"q\"\"uote\" ");
  EXPECT_EQ(NomComposantSvcMaj(GAN_ServiceWeb), "serviceweb");
  EXPECT_EQ(NomComposantSvcMaj(GAN_Monoposte), "monoposte");
  // This application has no component name for the update service, which the empty string
  // expresses.
  EXPECT_EQ(NomComposantSvcMaj(GAN_AdminServiceWeb), "");
}

TEST_F(ClientSvcMaj, SettingsElementWrittenOnFirstRunThenReadNotRewritten) {
  // Building the client is enough to write the defaults: no connection is asked for.
  Creer(false);
  Liberer();
  std::string premier = ecs::Lire(FFichier);
  EXPECT_NE(premier.find("<TypeParamClientSvcMajV1 MajAutomatique=\"-1\" MajHeureFixe=\"-1\" "
                         "MajDerniereVersion=\"0\" HeureMaj=\"120\" MajDemarrage=\"-1\"/>"),
            std::string::npos)
      << premier;
  // Values of the user's own: read as they are, the file left alone.
  std::string modifie = premier;
  // 14 and 17 are the lengths of the old texts, quotes included. Should one be absent, find gives
  // npos and replace throws, so the test cannot go on with an unmodified file.
  modifie.replace(modifie.find("HeureMaj=\"120\""), 14, "HeureMaj=\"45\"");
  modifie.replace(modifie.find("MajHeureFixe=\"-1\""), 17, "MajHeureFixe=\"False\"");
  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // next client reads it.
  std::ofstream(FFichier) << modifie;
  struct stat avant {};
  ::stat(FFichier.c_str(), &avant);
  auto* c = Creer(false);
  EXPECT_EQ(c->GetParametres().HeureMaj, 45);
  EXPECT_FALSE(c->GetParametres().OptionsMaj.Contient(osmMajHeureFixe));
  EXPECT_TRUE(c->GetParametres().OptionsMaj.Contient(osmMajAutomatique));
  Liberer();
  // "False" would come back as "0" if the client saved its settings again, so identical text shows
  // that it did not.
  EXPECT_EQ(ecs::Lire(FFichier), modifie);
}

TEST_F(ClientSvcMaj, FirstRunFromARemoteDriveWithoutWriteRightTurnsAutomaticUpdatesOff) {
  // The process poses as a local copy of an executable in a folder that is never created, and so
  // cannot be written to.
  TLigneDeCommande::DefinirParametres(
      {"/tmp/copie/ServiceWeb", "-CopieLocale", "-ExeOriginal", FDossier + "/absent/ServiceWeb", "-Contexte", "3"});
  TSingletonLancementADistance::Reinitialiser();
  auto* c = Creer(false);
  EXPECT_FALSE(c->GetParametres().OptionsMaj.Contient(osmMajAutomatique));
  EXPECT_FALSE(c->GetParametres().MajDemarrage);
  // The service is told of the executable and the command line of the share.
  TypeInfoMajSvcMaj info = c->GetInfoMaj();
  EXPECT_EQ(info.NomExecutable, FDossier + "/absent/ServiceWeb");
  // The options of the remote launch and their values are gone from the line, and the original
  // path replaces that of the copy. Nothing else was given, so only the path and its trailing
  // space remain.
  EXPECT_EQ(info.LigneDeCommande, FDossier + "/absent/ServiceWeb ");
  // With automatic updates off the service receives the empty set and hour 0, whatever hour the
  // settings hold.
  EXPECT_EQ(info.OptionsMaj, TypeOptionsSvcMaj{});
  EXPECT_EQ(info.HeureMaj, 0);
  Liberer();
  std::string texte = ecs::Lire(FFichier);
  // The choice made on the first run is saved, so a later run reads it back like any other
  // setting.
  EXPECT_NE(texte.find("MajAutomatique=\"0\""), std::string::npos) << texte;
  EXPECT_NE(texte.find("MajDemarrage=\"0\""), std::string::npos) << texte;
}

TEST_F(ClientSvcMaj, WithoutServiceOperationsAbortAndAnAttemptIsMadeEvery30Seconds) {
  auto& boucle = platform::TBouclePrincipale::Instance();
  auto* c = Creer(true);  // no service: creation succeeds
  const auto debut = boucle.Maintenant();  // just after the creation's attempt
  EXPECT_FALSE(c->EstConnecte());
  TypeVersion v;
  std::vector<std::function<void()>> operations = {
      [&] { c->ChercherDerniereVersion(false, v); },     [&] { c->VersionDisponible(v); },
      [&] { c->TelechargerVersion(v); },                  [&] { c->NombreAutresClientsDeMemeExecutable(); },
      [&] { c->InstallerVersion(v); },                    [&] { c->ServiceTelechargementAccessible(); },
      [&] { c->DroitDEcrireDans("/tmp"); },               [&] { c->GetJournal({"a"}, 0); },
      [&] { c->InstallerVersionAEchoue(v, 5); }};
  // Each operation must abort by itself with the same message: one that returned normally would
  // reach ADD_FAILURE.
  for (auto& o : operations) {
    try {
      o();
      ADD_FAILURE() << "no EAbort";
    } catch (const EAbort& e) {
      EXPECT_EQ(e.Message(), ecs::kNonConnecte);
    }
  }
  // The service comes up: nothing happens before 30 s of the loop's clock...
  LancerFaux();
  // 28 s after the creation's attempt on the loop's clock, whatever real time
  // the calls and the fake's start took on a loaded machine.
  const auto ecoule = std::chrono::duration_cast<std::chrono::milliseconds>(boucle.Maintenant() - debut);
  // If 3 s have gone by, the clock moves 25 s to stand at 28 s. The half second of waiting that
  // follows stays below 30 s, and the later jump of 2 s reaches it.
  if (ecoule < 28s) boucle.AvancerHorloge(28s - ecoule);
  EXPECT_FALSE(kc::essai::TournerOisif([&] { return c->EstConnecte(); }, 500ms));
  // ... then an attempt, which the service answers.
  boucle.AvancerHorloge(2s);
  EXPECT_TRUE(kc::essai::TournerOisif([&] { return c->EstConnecte(); }));
}

TEST_F(ClientSvcMaj, AgainstTheFakeServiceRegistersChangesOptionsAndStops) {
  LancerFaux();
  auto* c = Creer(true);
  ASSERT_TRUE(c->EstConnecte()) << "connected within the connection wait";
  auto pilotage = Pilotage(c);
  ASSERT_TRUE(pilotage);
  std::string info = pilotage->DemanderInfoMaj();
  EXPECT_NE(info.find("IdProcessus=" + std::to_string(::getpid()) + "\n"), std::string::npos) << info;
  EXPECT_NE(info.find("NomProduit=KAL\n"), std::string::npos) << info;
  EXPECT_NE(info.find("NomComposant=serviceweb\n"), std::string::npos) << info;
  EXPECT_NE(info.find("OptionsMaj=01\nHeureMaj=120\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Version=12.0.2\n"), std::string::npos) << info;

  // The same effective options: nothing sent. Automatic updates off: the
  // empty set and 0.
  TypeParamClientSvcMajV1 p = c->GetParametres();
  // The start-up setting is not part of what the service is told, so changing it alone must leave
  // the journal without a ChangerOptionsMaj line.
  p.MajDemarrage = false;
  c->SetParametres(p);
  EXPECT_EQ(pilotage->Journal().find("ChangerOptionsMaj"), std::string::npos);
  p.OptionsMaj.Exclure(osmMajAutomatique);
  c->SetParametres(p);
  EXPECT_NE(pilotage->Journal().find("ChangerOptionsMaj - 0\n"), std::string::npos) << pilotage->Journal();

  TypeVersion v;
  c->ChercherDerniereVersion(true, v);
  EXPECT_EQ(v, (TypeVersion{1, 2, 3, 4}));
  EXPECT_NE(pilotage->Journal().find("ChercherDerniereVersionEx 1\n"), std::string::npos);

  // The stop for an update: the loop ends, the subscribers are told, a
  // server is restarted.
  auto abonne = NouvelleInterface<IAbonneClientBasNiveauSvcMaj, ecs::TAbonneArret>();
  c->Abonner(abonne);
  EXPECT_EQ(Arreter(c), "Arret relancer:1");
  EXPECT_EQ(static_cast<ecs::TAbonneArret*>(abonne.get())->Arrets, 1);
  EXPECT_FALSE(c->EstConnecte());
  // Stopped: the service operations abort.
  EXPECT_THROW(c->NombreAutresClientsDeMemeExecutable(), EAbort);
}

TEST_F(ClientSvcMaj, AProcessStartedForAnUpdateIsNotRestarted) {
  // Set before the client is built. The option makes EstLancePourMaj true, and the journal then
  // shows relancer:0 where a plain server gives relancer:1.
  TLigneDeCommande::DefinirParametres({"/opt/kc/ServiceWeb", "-testmaj"});
  LancerFaux();
  auto* c = Creer(true);
  ASSERT_TRUE(c->EstConnecte());
  EXPECT_TRUE(c->EstLancePourMaj());
  EXPECT_EQ(Arreter(c), "Arret relancer:0");
}

TEST_F(ClientSvcMaj, ACallUnansweredFor30SecondsIsInterrupted) {
  LancerFaux();
  auto* c = Creer(true);
  ASSERT_TRUE(c->EstConnecte());
  // While the call waits, the loop's clock jumps past the limit.
  auto& boucle = platform::TBouclePrincipale::Instance();
  // The timer fires from within the pending call, which keeps the loop turning while it waits. A
  // jump of 31 s passes the limit without the test lasting that long.
  uint64_t m = boucle.AjouterMinuterie(100ms, [&] { boucle.AvancerHorloge(31s); }, false);
  try {
    c->DroitDEcrireDans("attendre:4000");
    ADD_FAILURE() << "the call was not interrupted";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "La durée d'exécution maximale est dépassée.");
  }
  // The loop outlives the test, so the timer must not stay in it.
  boucle.SupprimerMinuterie(m);
}

TEST_F(ClientSvcMaj, OnlyRootOrTheUpdateServiceUserIsAcceptedAsTheService) {
  // The fake runs under another uid: as root it drops to "nobody"; otherwise
  // it runs as this user, whom the rule then leaves out.
  const bool root = ::geteuid() == 0;
  const uid_t autre = root ? 65534 : ::geteuid();
  if (root) ::chmod(kc::essai::DossierEssais().c_str(), 0711);  // the other uid reaches its socket folder
  // Only root is left in the rule. The fake runs as 65534 when the tests are root and as the
  // current user otherwise, so it is refused in both cases.
  FConfiguration.RegleService.Utilisateurs.clear();
  LancerFaux(root ? std::optional<uid_t>(autre) : std::nullopt);
  auto* c = Creer(true);
  EXPECT_FALSE(c->EstConnecte());
  EXPECT_TRUE(c->Interlocuteur()->InterlocuteursDistants().empty());
  Liberer();
  // The same owner named as the update-service user is accepted.
  FConfiguration.RegleService.Utilisateurs = {autre};
  c = Creer(true);
  EXPECT_TRUE(c->EstConnecte());
}

TEST(LancementADistance, OriginalCommandLineAndRemoteFileSystems) {
  // This test does not use the fixture, so it saves and restores the command line itself.
  auto anciens = TLigneDeCommande::ParametresBruts();
  TLigneDeCommande::DefinirParametres(
      {"/tmp/copie/ServiceWeb", "-CopieLocale", "-ExeOriginal", "/mnt/partage/ServiceWeb", "-Contexte", "12",
       "Serveur=X"});
  TSingletonLancementADistance::Reinitialiser();
  EXPECT_TRUE(TSingletonLancementADistance::EstInitialementLanceSurDisqueDistant());
  EXPECT_EQ(TSingletonLancementADistance::ExeOriginalDistant(), "/mnt/partage/ServiceWeb");
  // -CopieLocale, -ExeOriginal and -Contexte are dropped with their values, while the user's own
  // Serveur=X is kept after the original path.
  EXPECT_EQ(TSingletonLancementADistance::LigneDeCommandeOriginale(), "/mnt/partage/ServiceWeb Serveur=X ");

  struct Cas {
    uint64_t Type;
    bool Distant;
  };
  for (const Cas& c : {Cas{0x65735546, true}, Cas{0x6969, true}, Cas{0xFF534D42, true}, Cas{0xEF53, false},
                       Cas{0x58465342, false}}) {
    // The probe replaces the real query of the file system, so remote types can be tested on any
    // machine. The launch context is reset after each change so that it is worked out again with
    // the new type.
    TNvPartition::DefinirSondeTypeSystemeFichiers([&](const std::string&) { return c.Type; });
    EXPECT_EQ(TNvPartition::EstDisqueDistant("/opt/kc"), c.Distant) << std::hex << c.Type;
    TSingletonLancementADistance::Reinitialiser();
    EXPECT_EQ(TSingletonLancementADistance::EstLanceSurDisqueDistant(), c.Distant) << std::hex << c.Type;
  }
  EXPECT_FALSE(TNvPartition::EstDisqueDistant(""));
  TNvPartition::DefinirSondeTypeSystemeFichiers(nullptr);
  TLigneDeCommande::DefinirParametres(anciens);
  TSingletonLancementADistance::Reinitialiser();
  EXPECT_FALSE(TSingletonLancementADistance::EstInitialementLanceSurDisqueDistant());
}

namespace essai_client_svc_maj {

// A wait window whose user cancels at once.
class TFenetreEssai : public TImplemente<TObjetInterfacable, IFenetrePatienceSvcMaj> {
 public:
  int Montree = 0;
  int Cachee = 0;
  void Montrer() override { ++Montree; }
  // True only once the window has been shown, so the cancel cannot end a call before its window
  // appears.
  bool AnnulationDemandee() override { return Montree > 0; }
  void Cacher() override { ++Cachee; }
};

}  // namespace essai_client_svc_maj

TEST_F(ClientSvcMaj, TheWaitWindowShowsAfterASecondAndItsCancelInterruptsTheCall) {
  LancerFaux();
  auto fenetre = NouvelleInterface<IFenetrePatienceSvcMaj, ecs::TFenetreEssai>();
  // Empty until the factory runs, which tells "never called" apart from "called with false".
  std::optional<bool> drapeau;
  auto* c = Nouveau<TClientBasNiveauSvcMaj>(
      Information(), true,
      CreerPatienceInterlocuteurServiceCommunication(true,
                                                     [&](bool d) {
                                                       drapeau = d;
                                                       return fenetre;
                                                     }),
      ecs::ParDefautServeur(), Persistance(), FConfiguration);
  FClient = Intf<IClientBasNiveauSvcMaj>(static_cast<IClientBasNiveauSvcMaj*>(c));
  ASSERT_TRUE(c->EstConnecte());
  // A quick call shows nothing.
  EXPECT_TRUE(c->DroitDEcrireDans("/tmp"));
  EXPECT_FALSE(drapeau.has_value());
  // A call pending past a second of the loop's clock: the window, then its
  // cancel ends the call.
  auto& boucle = platform::TBouclePrincipale::Instance();
  // 2 s is past the delay of the window but far below the 30 s limit on a call, so the message
  // expected is that of the cancel and not that of the limit.
  uint64_t m = boucle.AjouterMinuterie(100ms, [&] { boucle.AvancerHorloge(2s); }, false);
  try {
    c->DroitDEcrireDans("attendre:4000");
    ADD_FAILURE() << "the call was not interrupted";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Appel interrompu sur demande de l'utilisateur");
  }
  boucle.SupprimerMinuterie(m);
  EXPECT_EQ(drapeau, std::optional<bool>(true));
  auto& f = *static_cast<ecs::TFenetreEssai*>(fenetre.get());
  EXPECT_EQ(f.Montree, 1);
  // The window is hidden once even though the call ends with an exception.
  EXPECT_EQ(f.Cachee, 1);
}

namespace essai_client_svc_maj {

// The server's exclusive mode, on or off.
class TModeExclusifEssai : public TImplemente<TObjetInterfacable, IConsultationEtatModeExclusif> {
 public:
  // The one answer the cases vary; the others stay neutral so that nothing else can cause a
  // refusal.
  bool Exclusif = false;
  bool EstModeExclusifServeur() override { return Exclusif; }
  bool EstModeExclusifAutreServeur() override { return false; }
  bool EstModeExclusifClient() override { return false; }
  bool EstVerrouServeur() override { return false; }
  bool EstVerrouAutreServeur() override { return false; }
  bool EstVerrouClient() override { return false; }
  TypeActionExclusive GetAction() override { return AE_ChangementManuelMode; }
  bool GetModificationsValidees() override { return false; }
  int32_t GetIdentClientDemandeur() override { return 0; }
  uint32_t GetIdentUtilisateurDemandeur() override { return 0; }
  void LibererAbonnes() override {}
  TypeTableauInfosAnciensVerrous GetAnciensVerrous() override { return {}; }
  bool Reprendre() override { return false; }
};

// The user's answers: an edit in progress, the confirmation's result.
class TQuestionsEssai : public TImplemente<TObjetInterfacable, IQuestionsClientSvcMaj> {
 public:
  bool EnSaisie = false;
  // In the table of cases 1 confirms the stop and 5 cancels it.
  int Reponse = 1;
  int Confirmations = 0;
  int ConfirmerAvecDelai(const std::string&, uint32_t delaiMs) override {
    ++Confirmations;
    EXPECT_EQ(delaiMs, 5000u);
    return Reponse;
  }
  bool EstEnSaisie() override { return EnSaisie; }
};

// A variant that counts the service's questions and keeps its last answer.
struct ICompteArrets {
  // Kept outside the template so that the test can read the counts through one type, whichever
  // variant is being run.
  int Appels = 0;
  bool Accepte = false;
};
template <class Variante>
class TCompte : public Variante, public ICompteArrets {
 public:
  using Variante::Variante;
  bool ArretPossiblePourMaj(std::string& raisonRefus) override {
    // The answer is stored before the count goes up, so whoever sees Appels above 0 reads a final
    // Accepte. While a confirmation is still pending the count stays at 0.
    Accepte = Variante::ArretPossiblePourMaj(raisonRefus);
    ++Appels;
    return Accepte;
  }
};

}  // namespace essai_client_svc_maj

// Each variant asked by the service to stop: its refusal (the loop goes on,
// nothing stops) or its consent, as the service journals it.
TEST_F(ClientSvcMaj, EachVariantRefusesTheStopForItsOwnReason) {
  enum Variante { NonGraphiqueAvecBase, Graphique, GraphiqueAvecBase };
  struct TCas {
    const char* Nom;
    Variante V;
    bool Exclusif, AvecQuestions, Interactif, EnSaisie, BaseModifiee;
    int Reponse;
    std::string Attendu;
    int Confirmations;
  };
  const std::string refus = "Arret refus:";
  // Some rows show which checks do not apply or which comes first. "no questions" accepts in
  // exclusive mode, so the graphical variant does not look at it; "not interactive" ignores the
  // cancelling answer and asks nothing; "base modified" also has an edit in progress, yet the
  // database is the reason given.
  const std::vector<TCas> cas = {
      {"exclusive mode", NonGraphiqueAvecBase, true, false, false, false, false, 1,
       refus + "Le serveur est en mode exclusif.", 0},
      {"not exclusive", NonGraphiqueAvecBase, false, false, false, false, false, 1, "Arret relancer:1", 0},
      {"no questions", Graphique, true, false, true, false, false, 1, "Arret relancer:1", 0},
      {"edit in progress", Graphique, false, true, true, true, false, 1, refus + "Une saisie est en cours.", 0},
      {"cancelled", Graphique, false, true, true, false, false, 5,
       refus + "L'installation a été annulée par l'utilisateur.", 1},
      {"confirmed", Graphique, false, true, true, false, false, 1, "Arret relancer:1", 1},
      {"not interactive", Graphique, false, true, false, false, false, 5, "Arret relancer:1", 0},
      {"base modified", GraphiqueAvecBase, false, true, true, true, true, 1,
       refus + "La base a été modidiée et doit être enregistrée.", 0},
      {"base saved, edit", GraphiqueAvecBase, false, true, true, true, false, 1,
       refus + "Une saisie est en cours.", 0},
  };
  LancerFaux();
  auto exclusif = Nouveau<ecs::TModeExclusifEssai>();
  TSingletonDictionnaireExtensions::AjouterExtension(
      IConsultationEtatModeExclusif::IID,
      Intf<IInterface>(static_cast<IConsultationEtatModeExclusif*>(exclusif)));
  // The dictionary is shared by the process. A destructor removes the extension even when an
  // ASSERT leaves the test early, so later tests do not meet it.
  struct TRetirer {
    ~TRetirer() { TSingletonDictionnaireExtensions::SupprimerExtension(IConsultationEtatModeExclusif::IID); }
  } retirer;
  auto& boucle = platform::TBouclePrincipale::Instance();
  for (const TCas& k : cas) {
    SCOPED_TRACE(k.Nom);
    exclusif->Exclusif = k.Exclusif;
    auto questions = NouvelleInterface<IQuestionsClientSvcMaj, ecs::TQuestionsEssai>();
    auto& q = *static_cast<ecs::TQuestionsEssai*>(questions.get());
    q.EnSaisie = k.EnSaisie;
    q.Reponse = k.Reponse;
    // The double exists in every case, so its count of confirmations can be checked even when the
    // client was not given it.
    Intf<IQuestionsClientSvcMaj> donnees = k.AvecQuestions ? questions : nullptr;
    TClientBasNiveauSvcMaj* c = nullptr;
    if (k.V == NonGraphiqueAvecBase) {
      c = Nouveau<ecs::TCompte<TClientBasNiveauSvcMajNonGraphiqueAvecBase>>(Information(), true, ecs::ParDefautServeur(),
                                                                            Persistance(), FConfiguration);
    } else if (k.V == Graphique) {
      c = Nouveau<ecs::TCompte<TClientBasNiveauSvcMajGraphique>>(Information(), k.Interactif, ecs::ParDefautServeur(), Persistance(),
                                                   FConfiguration, donnees);
    } else {
      auto* g = Nouveau<ecs::TCompte<TClientBasNiveauSvcMajGraphiqueAvecBase>>(Information(), k.Interactif, ecs::ParDefautServeur(),
                                                                Persistance(), FConfiguration, donnees);
      // Copied so that the callback held by the client does not refer to the row of the table.
      const bool modifiee = k.BaseModifiee;
      g->BaseAEnregistrer = [modifiee] { return modifiee; };
      c = g;
    }
    FClient = Intf<IClientBasNiveauSvcMaj>(static_cast<IClientBasNiveauSvcMaj*>(c));
    ASSERT_TRUE(c->EstConnecte());
    auto pilotage = Pilotage(c);
    ASSERT_TRUE(pilotage);
    auto abonne = NouvelleInterface<IAbonneClientBasNiveauSvcMaj, ecs::TAbonneArret>();
    c->Abonner(abonne);
    // One fake serves all the cases and its journal keeps growing. The search starts from the
    // length noted before the request, otherwise it would find the line of an earlier case.
    const size_t debut = pilotage->Journal().size();
    pilotage->DemanderArret();
    // No call to the service until it has had its answer and, when it
    // accepted, the stop has ended the loop: a call pending then is cut off.
    auto* compte = dynamic_cast<ecs::ICompteArrets*>(c);
    ASSERT_NE(compte, nullptr);
    // A refusal is complete once the question has been answered; a consent also needs the loop to
    // have ended.
    EXPECT_TRUE(kc::essai::TournerOisif([&] { return compte->Appels > 0 && (!compte->Accepte || boucle.Termine()); }));
    // Noted before Reprendre, which clears it.
    const bool termine = boucle.Termine();
    boucle.Reprendre();
    std::string ligne;
    EXPECT_TRUE(kc::essai::TournerOisif([&] {
      std::string j = pilotage->Journal();
      size_t p = j.find("Arret ", debut);
      if (p == std::string::npos) return false;
      ligne = j.substr(p, j.find('\n', p) - p);
      return true;
    }));
    EXPECT_EQ(ligne, k.Attendu);
    // Tests for a prefix: "Arret refus:..." gives position 0, a refusal, while "Arret relancer:1"
    // gives npos, a consent.
    const bool accepte = k.Attendu.rfind(refus, 0) != 0;
    EXPECT_EQ(termine, accepte);
    EXPECT_EQ(static_cast<ecs::TAbonneArret*>(abonne.get())->Arrets, accepte ? 1 : 0);
    // A refusal leaves the client connected and its subscriber untold; a consent does the opposite
    // on both counts.
    EXPECT_EQ(c->EstConnecte(), !accepte);
    EXPECT_EQ(q.Confirmations, k.Confirmations);
    c->Desabonner(abonne);
    // Each case ends with its own client released, before the next one registers with the same
    // fake.
    Liberer();
  }
}
