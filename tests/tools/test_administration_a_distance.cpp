// The remote administration of a server: the machine's list of administrable
// servers (its lock, its entries, a path holding a double quote), the service
// description, and the administration services reached over the
// administration pipe by a fake administration program of this process
// (its own local interlocutors: the administration side and the declaration
// pipes).
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "app/Application.h"
#include "app/GestionRapportErreur.h"
#include "app/parametres/PersistanceParametres.h"
#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/session/RapportErreur.h"
#include "core/InitialisationCore.h"
#include "core/base/Exception.h"
#include "core/object/DictionnaireExtensions.h"
#include "platform/BouclePrincipale.h"
#include "tests/commun/Essais.h"
#include "tests/commun/SansPrivileges.h"
#include "tests/netbase/BaseUtilisateursEssai.h"
#include "tests/tools/BoucleOisive.h"
#include "tests/tools/NotifieurMiseAJourEssai.h"
#include "tools/AdministrationADistance.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_tools_administration_a_distance {

using namespace kc;
using namespace std::chrono_literals;

namespace essai_admin {

// Keeps what it is asked to write, as "category|priority|text|detail|level".
class TJournauxAdmin : public TImplemente<TObjetInterfacable, IJournauxEvenements> {
 public:
  void CreerJournaux() override {}
  // The five arguments are joined with bars, so a test compares a whole entry as one string. An
  // empty detail leaves two bars side by side, as in "text||1".
  void Ecrire(std::string_view categorie, std::string_view priorite, std::string_view description,
              std::string_view detail, int32_t niveau) override {
    FEntrees.push_back(std::string(categorie) + "|" + std::string(priorite) + "|" + std::string(description) + "|" +
                       std::string(detail) + "|" + std::to_string(niveau));
  }
  void DeclarerCategorie(std::string_view, std::string_view, std::string_view, uint32_t, bool, int32_t,
                         int32_t) override {}
  // This method and the ones below satisfy the interface with empty results; the entries are the
  // part the tests read.
  TCategorie* SetNiveauActivation(std::string_view, int32_t) override { return nullptr; }
  void SetActif(int, bool) override {}
  Intf<IJournalEvenements> GetJournal(int) override { return nullptr; }
  std::string GetNomFichier(int) override { return {}; }
  TStream* GetFlux(int) override { return nullptr; }
  void Afficher(int) override {}
  std::vector<std::string> FEntrees;
};

// The counter is static, so two calls with the same name in one process give different folders,
// for example "admin-tube1/" then "admin-tube2/". The result ends with a slash and callers append
// file names directly.
std::string Dossier(const std::string& nom) {
  static int numero = 0;
  std::string d = kc::essai::DossierEssais() + "admin-" + nom + std::to_string(++numero) + "/";
  std::filesystem::create_directories(d);
  return d;
}

// Creates a file to stand for a server's program. It is not made executable, because the list
// needs the path to exist and does not run it.
std::string CreerExe(const std::string& chemin) {
  std::ofstream(chemin) << "#!/bin/sh\n";
  return chemin;
}

// Builds an entry whose pipe name and service identifier both come from id. Tests that change the
// identifier alone must put the pipe name back themselves.
TypeInfosServeurAdministre Infos(const std::string& exe, TypeVersion version, const std::string& id = "kc-sw1") {
  TypeInfosServeurAdministre i;
  i.NomTubeNomme = NomTubeAdministration("KAL", "SERVICEWEB", "FR", id);
  i.Nom = "Nom";
  i.Descriptif = "Desc";
  i.IdentifiantServiceWindows = id;
  i.CheminCompletExe = exe;
  i.Version = std::move(version);
  i.GUID = "{00000000-0000-0000-0000-000000000001}";
  return i;
}

// Modification time in nanoseconds: 2 s and 5 ns give 2000000005. Whole seconds would be too
// coarse to notice a rewrite made some milliseconds later. A missing file gives 0, since the
// structure starts zeroed.
int64_t DateModification(const std::string& chemin) {
  struct stat s{};
  ::stat(chemin.c_str(), &s);
  return int64_t(s.st_mtim.tv_sec) * 1000000000 + s.st_mtim.tv_nsec;
}

TEST(ListeServeursAdministrables, MemeServeurDeclareDeuxFoisNeReecritPas) {
  const std::string d = Dossier("liste");
  const std::string exe = CreerExe(d + "ServiceWeb");
  TPersistanceInfosServeursAdministres liste(d, std::nullopt);
  TypeVersion ancienne;
  EXPECT_TRUE(liste.AjouterInfosServeur(Infos(exe, {1, 2, 3, 4}), ancienne));
  // A server that was not in the list has no previous version, which is reported as an empty list
  // of numbers.
  EXPECT_TRUE(ancienne.Numeros.empty());
  const int64_t avant = DateModification(liste.CheminFichier());
  // Leaves time for the file clock to move on, so that a rewrite would show as a different
  // modification time.
  std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(liste.AjouterInfosServeur(Infos(exe, {1, 2, 3, 4}), ancienne));
  EXPECT_EQ(DateModification(liste.CheminFichier()), avant);
  // The same identifier in another case is the same server.
  auto i = Infos(exe, {1, 2, 3, 4}, "KC-SW1");
  // Infos derived the pipe name from the upper-case identifier. The lower-case name is restored so
  // that the identifier's case is the sole difference.
  i.NomTubeNomme = Infos(exe, {}, "kc-sw1").NomTubeNomme;
  EXPECT_FALSE(liste.AjouterInfosServeur(i, ancienne));

  auto lues = liste.Lire();
  ASSERT_EQ(lues.size(), 1u);
  EXPECT_EQ(lues[0].Nom, "Nom");
  EXPECT_EQ(lues[0].Version.EnChaine(), "1.2.3.4");
  // The children in the list's order.
  const std::string texte = platform::LireFichier(liste.CheminFichier());
  // The positions of the opening tags are compared, which checks the order of the children and not
  // just their presence.
  const size_t p = texte.find("<NOMTUBENOMME>"), c = texte.find("<CHEMINCOMPLETEXE>"),
               v = texte.find("<TypeVersion>"), g = texte.find("<GUID>");
  EXPECT_TRUE(p < c && c < v && v < g) << texte;
}

TEST(ListeServeursAdministrables, NouvelleVersionRendLAncienneEtEntreeDisparueRetiree) {
  const std::string d = Dossier("version");
  const std::string exe = CreerExe(d + "ServiceWeb");
  const std::string parti = CreerExe(d + "Parti");
  TPersistanceInfosServeursAdministres liste(d, std::nullopt);
  TypeVersion ancienne;
  ASSERT_TRUE(liste.AjouterInfosServeur(Infos(exe, {1, 0, 0, 1}), ancienne));
  ASSERT_TRUE(liste.AjouterInfosServeur(Infos(parti, {1, 0, 0, 1}, "kc-parti"), ancienne));
  // The program of the second entry disappears. The next declaration, though it concerns the other
  // server, drops that entry while it rewrites the list.
  std::filesystem::remove(parti);
  EXPECT_TRUE(liste.AjouterInfosServeur(Infos(exe, {1, 0, 0, 2}), ancienne));
  // The version replaced in the entry is handed back through the last argument; the manager relies
  // on it to know which older declaration pipe to announce to.
  EXPECT_EQ(ancienne.EnChaine(), "1.0.0.1");
  auto lues = liste.Lire();
  ASSERT_EQ(lues.size(), 1u);
  EXPECT_EQ(lues[0].CheminCompletExe, exe);
  EXPECT_EQ(lues[0].Version.EnChaine(), "1.0.0.2");
}

TEST(ListeServeursAdministrables, CheminAvecGuillemetsChoisiParValeur) {
  const std::string d = Dossier("guillemets");
  const std::string avec = CreerExe(d + "a\"] | //SERVEUR[\"b");
  const std::string autre = CreerExe(d + "b");
  TPersistanceInfosServeursAdministres liste(d, std::nullopt);
  TypeVersion ancienne;
  ASSERT_TRUE(liste.AjouterInfosServeur(Infos(avec, {1, 0, 0, 0}, "kc-a"), ancienne));
  ASSERT_TRUE(liste.AjouterInfosServeur(Infos(autre, {1, 0, 0, 0}, "kc-\"b"), ancienne));
  liste.MettreAJourVersionInstallation(avec, {2, 0, 0, 0});
  for (const auto& i : liste.Lire())
    EXPECT_EQ(i.Version.EnChaine(), i.CheminCompletExe == avec ? "2.0.0.0" : "1.0.0.0") << i.CheminCompletExe;
  // Declared again unchanged: selected by its identifier with a quote.
  EXPECT_FALSE(liste.AjouterInfosServeur(Infos(autre, {1, 0, 0, 0}, "kc-\"b"), ancienne));
}

TEST(ListeServeursAdministrables, VersionSansQuatreNumerosLueVide) {
  const std::string d = Dossier("versionlue");
  const std::string exe = CreerExe(d + "ServiceWeb");
  // Three unusable versions: two numbers instead of four, a number that is too large, and one that
  // is not a number. All are read as an empty version while the rest of the entry is kept.
  for (const char* version : {"<Numero>1</Numero><Numero>2</Numero>", "<Numero>1</Numero><Numero>2</Numero>"
                              "<Numero>3</Numero><Numero>999</Numero>", "<Numero>1</Numero><Numero>x</Numero>"
                              "<Numero>3</Numero><Numero>4</Numero>"}) {
    // Written by hand at the place where the list looks for its file. The stream is a temporary,
    // so the file is complete and closed at the end of this statement, before the list reads it,
    // and each turn of the loop replaces the previous contents.
    std::ofstream(d + kNomFichierListeServeursAdministrables)
        << "<?xml version=\"1.0\"?><ROOT><SERVEURS><SERVEUR><IDENTIFIANTSERVICEWINDOWS>kc-sw1"
           "</IDENTIFIANTSERVICEWINDOWS><CHEMINCOMPLETEXE>"
        << exe << "</CHEMINCOMPLETEXE><TypeVersion>" << version << "</TypeVersion></SERVEUR></SERVEURS></ROOT>";
    TPersistanceInfosServeursAdministres liste(d, std::nullopt);
    auto lues = liste.Lire();
    ASSERT_EQ(lues.size(), 1u);
    EXPECT_TRUE(lues[0].Version.Numeros.empty()) << version;
    TypeVersion ancienne;
    // An entry with an unreadable version counts as changed, so the declaration writes it again,
    // and the version handed back is empty rather than partial.
    EXPECT_TRUE(liste.AjouterInfosServeur(Infos(exe, {1, 2, 3, 4}), ancienne));
    EXPECT_TRUE(ancienne.Numeros.empty());
  }
}

// A lock held by another process: the wait fails with the clear message, the
// list is left as it was; the lock file is 0660 for the group.
TEST(ListeServeursAdministrables, VerrouTenuAilleursEchoueSansRienChanger) {
  const std::string d = Dossier("verrou");
  const std::string exe = CreerExe(d + "ServiceWeb");
  // The second argument is the group that owns the lock file and the third the longest wait for
  // the lock, in milliseconds. It is short here so that the failure comes quickly.
  TPersistanceInfosServeursAdministres liste(d, ::getegid(), 300);
  TypeVersion ancienne;
  ASSERT_TRUE(liste.AjouterInfosServeur(Infos(exe, {1, 0, 0, 0}), ancienne));
  struct stat s{};
  ASSERT_EQ(::stat(liste.CheminVerrou().c_str(), &s), 0);
  // The mask keeps the permission bits and drops the file type, which st_mode also holds.
  EXPECT_EQ(s.st_mode & 07777, 0660u);
  EXPECT_EQ(s.st_gid, ::getegid());
  const std::string avant = platform::LireFichier(liste.CheminFichier());

  // The child reports through this pipe that it has the lock, so the parent does not have to guess
  // how long to wait.
  int tube[2];
  ASSERT_EQ(::pipe(tube), 0);
  pid_t pid = ::fork();
  // The child opens the lock file itself: a flock lock belongs to the open file description, so a
  // separate one is needed to conflict with the parent's. It leaves through _exit so that it does
  // not run the test program's exit handlers.
  if (pid == 0) {
    int fd = ::open(liste.CheminVerrou().c_str(), O_RDWR);
    // The letter 'o' means locked and 'n' that opening or locking failed. The sleep that follows
    // keeps the lock well beyond the 300 ms wait, and ends by itself should the parent stop early.
    char c = (fd >= 0 && ::flock(fd, LOCK_EX) == 0) ? 'o' : 'n';
    (void)!::write(tube[1], &c, 1);
    ::sleep(5);
    ::_exit(0);
  }
  char c = 0;
  // Blocks until the child has tried to lock, so the attempts below start with the lock already
  // taken.
  ASSERT_EQ(::read(tube[0], &c, 1), 1);
  ASSERT_EQ(c, 'o');
  const auto debut = std::chrono::steady_clock::now();
  try {
    liste.AjouterInfosServeur(Infos(exe, {2, 0, 0, 0}), ancienne);
    ADD_FAILURE() << "no failure";
  } catch (const Exception& e) {
    // The message has to name both the cause and the list's file, because it is what an
    // administrator would have to act on.
    EXPECT_NE(e.Message().find("est verrouillée par un autre processus"), std::string::npos) << e.Message();
    EXPECT_NE(e.Message().find(liste.CheminFichier()), std::string::npos) << e.Message();
  }
  // The failure must come from waiting the full delay, not from giving up at the first refusal.
  EXPECT_GE(std::chrono::steady_clock::now() - debut, 300ms);
  EXPECT_THROW(liste.MettreAJourVersionInstallation(exe, {3, 0, 0, 0}), Exception);
  // Neither refused change touched the file. The child is then killed and reaped; its death
  // releases the lock, which lets the last declaration succeed.
  EXPECT_EQ(platform::LireFichier(liste.CheminFichier()), avant);
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  ::close(tube[0]);
  ::close(tube[1]);
  // Once released, the change goes through.
  EXPECT_TRUE(liste.AjouterInfosServeur(Infos(exe, {2, 0, 0, 0}), ancienne));
}

TEST(AdministrationADistance, DescriptionDuService) {
  struct Cas {
    const char* Nom;
    const char* Descriptif;
    const char* Attendu;
  };
  // Names and descriptions are trimmed before use, and blanks count as nothing. Two texts are
  // joined by " - ", one stands alone, and with neither the parentheses go too.
  for (const Cas& c : {Cas{"A", "", "Std (A)"}, Cas{"", "", "Std"}, Cas{"  ", " ", "Std"},
                       Cas{"A", "B", "Std (A - B)"}, Cas{"", "B", "Std (B)"}, Cas{" A ", " B ", "Std (A - B)"}})
    EXPECT_EQ(DescriptionServiceAdministre("Std", c.Nom, c.Descriptif), c.Attendu) << c.Nom << "|" << c.Descriptif;
  // A declaration pipe is named by product, component and version, so programs of different
  // versions listen on different names. The administration pipe is named by the service's
  // identifier instead and keeps its name across updates.
  EXPECT_EQ(NomTubeDeclaration("KAL", "SW", "FR", {1, 2, 3, 4}), "\\\\.\\pipe\\Norvel\\KAL\\SW\\FR\\1.2.3.4\\Declaration");
  EXPECT_EQ(NomTubeAdministration("KAL", "SERVICEWEB", "FR", "kc-sw"), "\\\\.\\pipe\\Norvel\\KAL\\SERVICEWEB\\FR\\kc-sw");
}

// --- the manager and its services over the pipe

// The order in which declaration pipes were announced to.
std::vector<std::string>& Annonces() {
  // One list for the whole process, since the services that write to it are created deep inside
  // the interlocutors. The fixture empties it before each test.
  static std::vector<std::string> a;
  return a;
}
// Reached through a function like the announcements. The notifier keeps a pointer to this number,
// which stays valid because a static outlives the fixtures.
int& ArretsPourMiseAJour() {
  static int n = 0;
  return n;
}

class TServiceSignalerEssai : public TImplemente<TServiceInvocable, IServiceSignalerServeurAdministrable> {
 public:
  // The mark is the version of the pipe the service sits on, so the recorded list tells which
  // pipes were called and in what order.
  TServiceSignalerEssai(TListeProxiesServicesInvocables* liste, std::string marque)
      : TImplemente(liste), FMarque(std::move(marque)) {}
  void SignalerDemarrageServeur() override { Annonces().push_back(FMarque); }

 protected:
  void DeclarerService() override { DeclarerServiceDe<IServiceSignalerServeurAdministrable>(false); }

 private:
  std::string FMarque;
};

// The users service of the test users base: passwords are stored, calls
// counted.
class TServiceUtilisateurMdp : public essai_uti::TServiceUtilisateurEssai {
 public:
  TServiceUtilisateurMdp(TBaseXiUTI* base, essai_uti::TCompteursServices* c)
      : TServiceUtilisateurEssai(base, c), FBase(base) {}
  // Counts the call before anything can fail, so Appels measures calls made and not changes
  // stored. The record is read whole, one field is replaced, and the record is written back; an
  // unknown number raises.
  void ModifierMotDePasse(uint32_t numero, const TypeMotDePasseChiffre& mdp) override {
    ++Appels;
    TypeUtilisateur u;
    if (!FBase->XiUtilisateur()->LireArticle(numero, u)) throw Exception("inconnu");
    u.MotDePasse = mdp;
    FBase->XiUtilisateur()->Modifier(numero, u);
  }
  // The same read, change and write as for the password, on the name.
  void ModifierNom(uint32_t numero, const std::string& nom) override {
    ++Appels;
    TypeUtilisateur u;
    if (!FBase->XiUtilisateur()->LireArticle(numero, u)) throw Exception("inconnu");
    u.Nom = nom;
    FBase->XiUtilisateur()->Modifier(numero, u);
  }
  int Appels = 0;

 private:
  TBaseXiUTI* FBase;
};

// Queues the treatments without running them: the test runs them itself.
class TDifferesEssai : public TImplemente<TObjetInterfacable, IGestionTraitementDiffere> {
 public:
  void RecenserMenu(IElementMenu*) override {}
  void RecenserElementMenu(const Intf<IElementMenu>&) override {}
  bool DiffererEvenement(const Intf<IInterface>&, bool, const TPointeurMethode<void(IInterface*)>&) override {
    return false;
  }
  bool ExecuterMenu(const std::string&, const Intf<IInterface>&, bool) override { return false; }
  // Returning true tells the caller that the treatment was accepted. The reference kept in File
  // holds it until the test runs it or the fixture goes away.
  bool Ajouter(const Intf<ITraitementDiffere>& traitement) override {
    File.push_back(traitement);
    return true;
  }
  bool DiffererProcedure(void (*)(void*), void*) override { return false; }
  bool ATraitementsEnAttente() override { return !File.empty(); }
  std::vector<Intf<ITraitementDiffere>> File;
};

// The error-report hook of the application, recording.
class TRapportEssai : public TImplemente<TObjetInterfacable, IGestionRapportErreur> {
 public:
  // Takes the message of the program's own exception class when it is one, and falls back on the
  // standard text otherwise.
  void TraiterException(const std::exception& e) override {
    const Exception* k = dynamic_cast<const Exception*>(&e);
    Messages.push_back(k ? k->Message() : e.what());
  }
  std::vector<std::string> Messages;
};

// Sets up a server's administration manager and, in the same process, the programs that talk to it
// through local sockets. A test calls Creer, then Demarrer with the flags it needs, then perhaps
// ConnecterAdministration. Everything runs on one main loop, so waits have to turn that loop
// instead of blocking.
class AdministrationADistanceTube : public ::testing::Test {
 protected:
  void SetUp() override {
    // The static makes the units initialise once per process, however many tests use the fixture.
    static const bool fait = (InitialiserUnitesCore(), InitialiserUnitesClientServeur(), true);
    (void)fait;
    auto& boucle = platform::TBouclePrincipale::Instance();
    FAncien = boucle.SurInactivite;
    // The loop's idle hook delivers the communication services' events even when the loop is
    // turned from inside the tested code. The former hook is kept and put back in TearDown.
    boucle.SurInactivite = [] { return TServicesApplication::Invoquer(dsiIdle); };
    FDossier = Dossier("tube");
    // The sockets live in the test's own folder, so neither another test nor a server installed on
    // the machine is met.
    FReglages.DossierSockets = FDossier + "sockets";
    // No administration group by default; the test on access rights sets one before it creates the
    // manager.
    FReglages.GroupeAdministration.clear();
    Annonces().clear();
    ArretsPourMiseAJour() = 0;
    // The plain pointer gives access to the recorded entries while the interface reference keeps
    // the object alive. The same pair is used for the deferred treatments and the manager.
    FJournaux = Nouveau<TJournauxAdmin>();
    FRefJournaux = Intf<IJournauxEvenements>(static_cast<IJournauxEvenements*>(FJournaux));
    TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID, FRefJournaux);
    FDiffere = Nouveau<TDifferesEssai>();
    FRefDiffere = Intf<IGestionTraitementDiffere>(static_cast<IGestionTraitementDiffere*>(FDiffere));
  }
  void TearDown() override {
    // The peers go first and the manager after them, so that nobody is still connected when it
    // ends. Terminer comes before the reference is dropped, because FGestion does not keep the
    // object alive.
    for (auto& l : FEcoutes) l->SetActif(false);
    FEcoutes.clear();
    if (FAdmin) FAdmin->SetActif(false);
    FAdmin = nullptr;
    if (FGestion) FGestion->Terminer();
    FRefGestion = nullptr;
    // The extension dictionary is shared by the process, so the journal has to be taken out before
    // the next test adds its own.
    TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
    FRefDiffere = nullptr;
    platform::TBouclePrincipale::Instance().SurInactivite = FAncien;
  }

  TParametresAdministrationADistance Parametres(TypeVersion version) {
    TParametresAdministrationADistance p;
    p.NomProduit = "KAL";
    p.CodeComposant = "SERVICEWEB";
    p.IdentifiantComposant = "SW";
    p.CodeDistribution = "FR";
    p.Version = std::move(version);
    p.IdentifiantService = "kc-sw-essai";
    p.DescriptionService = "Service web";
    p.CheminExecutable = FExe;
    p.DossierListe = FDossier + "liste";
    // The settings file has the same path for every manager of a test, so a second manager finds
    // the labels saved by the first.
    p.Parametres = Intf<IPersistanceParametresApplicatif>(static_cast<IPersistanceParametresApplicatif*>(
        Nouveau<TPersistanceParametresApplicatif>(FDossier + "config.xcfg", nullptr)));
    p.Journal = FRefJournaux;
    p.Differes = FRefDiffere;
    // The channel settings are handed over here, so a test that wants others must change FReglages
    // before it calls Creer.
    p.Reglages = FReglages;
    // Records the change as "service=description" and reports success, in place of touching a real
    // service.
    p.ChangerDescription = [this](const std::string& service, const std::string& description) {
      Descriptions.push_back(service + "=" + description);
      return true;
    };
    return p;
  }
  // Ends the manager in place before building its successor: both use the same service identifier,
  // hence the same pipe name. The new one is not started, which lets a test read its state first
  // or choose the flags.
  void Creer(TypeVersion version) {
    if (FGestion) FGestion->Terminer();
    FGestion = Nouveau<TGestionAdministrationADistance>(Parametres(std::move(version)));
    FRefGestion = Intf<IGestionAdministrationADistance>(static_cast<IGestionAdministrationADistance*>(FGestion));
  }
  // A declaration pipe of the fake administration program.
  void EcouterDeclaration(TypeVersion version) {
    const std::string nom = NomTubeDeclaration("KAL", "SW", "FR", version);
    // Admits the user running the tests, which is also the user the manager connects as.
    TRegleAcces regle;
    regle.Utilisateurs.push_back(::geteuid());
    auto l = CreerInterlocuteurLocalServiceCommunication(
        1, CreerPointDAttacheServeur(nom, false, regle, std::nullopt, FReglages), 128, FReglages);
    // The service is added before the interlocutor becomes active, so it is already there when the
    // first peer asks for the proxies.
    Nouveau<TServiceSignalerEssai>(&l->ListeProxiesLocale(), version.EnChaine());
    l->SetActif(true);
    FEcoutes.push_back(l);
  }
  // The fake administration program connected to the server's pipe.
  Intf<IInterlocuteur> ConnecterAdministration() {
    TRegleAcces regle;
    regle.Utilisateurs.push_back(::geteuid());
    // The client end of the manager's pipe; the pipe has to be active already, so Demarrer comes
    // before this call.
    FAdmin = CreerInterlocuteurLocalServiceCommunication(
        1, CreerPointDAttacheClient(FGestion->NomTube(), false, regle, FReglages), 128, FReglages);
    Nouveau<kc::essai::TNotifieurMiseAJourEssai>(&FAdmin->ListeProxiesLocale(), &ArretsPourMiseAJour());
    FAdmin->SetActif(true);
    // Turns the loop until the server's side appears, or ten seconds pass. The check after it
    // tells a timeout from a connection.
    kc::essai::TournerOisif([&] { return !FAdmin->InterlocuteursDistants().empty(); });
    if (FAdmin->InterlocuteursDistants().empty()) throw std::runtime_error("not connected");
    // The server's side sees the program once its proxies are fetched.
    kc::essai::TournerOisif([&] { return !FGestion->Interlocuteur()->InterlocuteursDistants().empty(); });
    // Returns the server as seen by the administration program; tests take their service proxies
    // from it.
    return FAdmin->InterlocuteursDistants().at(0);
  }

  std::string FDossier;
  // One path for the whole run, unlike the numbered folders. The manager puts it in the list,
  // where an entry survives as long as its program exists.
  std::string FExe = CreerExe(kc::essai::DossierEssais() + "ServiceWebAdmin");
  TReglagesCanauxLocaux FReglages;
  TJournauxAdmin* FJournaux = nullptr;
  Intf<IJournauxEvenements> FRefJournaux;
  TDifferesEssai* FDiffere = nullptr;
  Intf<IGestionTraitementDiffere> FRefDiffere;
  TGestionAdministrationADistance* FGestion = nullptr;
  Intf<IGestionAdministrationADistance> FRefGestion;
  Intf<IInterlocuteurLocalServiceCommunication> FAdmin;
  std::vector<Intf<IInterlocuteurLocalServiceCommunication>> FEcoutes;
  std::vector<std::string> Descriptions;
  std::function<bool()> FAncien;
};

TEST_F(AdministrationADistanceTube, AnnonceAncienneVersionPuisNouvelle) {
  EcouterDeclaration({1, 0, 0, 1});
  EcouterDeclaration({1, 0, 0, 2});
  Creer({1, 0, 0, 1});
  FRefGestion->Demarrer(kAdminActiverTube | kAdminDeclarerDansListe | kAdminAnnoncer);
  EXPECT_EQ(Annonces(), std::vector<std::string>({"1.0.0.1"}));
  Annonces().clear();
  // After an update to 1.0.0.2.
  Creer({1, 0, 0, 2});
  FRefGestion->Demarrer(kAdminActiverTube | kAdminDeclarerDansListe | kAdminAnnoncer);
  // The list kept the entry written by the first manager, and the previous version comes from
  // there.
  EXPECT_EQ(FGestion->AncienneVersion().EnChaine(), "1.0.0.1");
  // The older version's program is told first, then the one that matches the running server.
  EXPECT_EQ(Annonces(), std::vector<std::string>({"1.0.0.1", "1.0.0.2"}));
  auto lues = FGestion->Liste().Lire();
  ASSERT_EQ(lues.size(), 1u);
  EXPECT_EQ(lues[0].Version.EnChaine(), "1.0.0.2");
  EXPECT_EQ(lues[0].NomTubeNomme, FGestion->NomTube());
}

// With no declaration pipe listening, the announcement finds nobody. This is a normal situation:
// the pipe becomes active, the entry is written, and no start failure is recorded.
TEST_F(AdministrationADistanceTube, SansProgrammeDAdministrationLeDemarrageReussit) {
  Creer({1, 0, 0, 1});
  FRefGestion->Demarrer(kAdminActiverTube | kAdminDeclarerDansListe | kAdminAnnoncer);
  EXPECT_TRUE(FGestion->Interlocuteur()->EstActif());
  EXPECT_EQ(FGestion->Liste().Lire().size(), 1u);
  for (const auto& e : FJournaux->FEntrees) EXPECT_EQ(e.find("Echec lancement"), std::string::npos) << e;
}

TEST_F(AdministrationADistanceTube, LibellesLusEtChangesParLeTube) {
  Creer({1, 0, 0, 1});
  FRefGestion->Demarrer(kAdminActiverTube | kAdminDeclarerDansListe);
  auto service = ConnecterAdministration()->GetListeProxies()->GetService<IServiceAdministrationApplicatifServeur>();
  // Filled beforehand, so that the empty strings read below prove the call wrote to both.
  std::string nom = "x", descriptif = "y";
  service->GetLibelles(nom, descriptif);
  EXPECT_EQ(nom, "");
  EXPECT_EQ(descriptif, "");
  service->AffecterLibelles("A", "");
  service->GetLibelles(nom, descriptif);
  EXPECT_EQ(nom, "A");
  ASSERT_FALSE(Descriptions.empty());
  // The change reaches three places: the labels read back, the service's description, and the list
  // entry checked next.
  EXPECT_EQ(Descriptions.back(), "kc-sw-essai=Service web (A)");
  EXPECT_EQ(FGestion->Liste().Lire().at(0).Nom, "A");
  // Too long a label is refused, nothing changed.
  EXPECT_THROW(service->AffecterLibelles(std::string(300, 'n'), ""), Exception);
  service->GetLibelles(nom, descriptif);
  EXPECT_EQ(nom, "A");
  // Kept in the settings file: a new manager reads them.
  FAdmin->SetActif(false);
  FAdmin = nullptr;
  // Only the settings file links this manager to the former one. It is not started, so the labels
  // are read without any pipe.
  Creer({1, 0, 0, 1});
  std::string n2, d2;
  FGestion->GetLibelles(n2, d2);
  EXPECT_EQ(n2, "A");
  EXPECT_EQ(Descriptions.back(), "kc-sw-essai=Service web (A)");
}

// The administration program reads and sets, through the pipe, the machine
// setting that sends the error reports without a question.
TEST_F(AdministrationADistanceTube, EnvoiAutomatiqueDesRapportsLuEtChangeParLeTube) {
  // Sends the machine's settings to a fresh folder for the length of the test, so the real ones
  // are not changed.
  kc::essai::TGardeEnv reglages("KC_REGLAGES_MACHINE", Dossier("reglages"));
  ASSERT_TRUE(SetEnvoiAutomatiqueRapportErreur(false));
  Creer({1, 0, 0, 1});
  FRefGestion->Demarrer(kAdminActiverTube);
  auto service = ConnecterAdministration()->GetListeProxies()->GetService<IServiceAdministrationApplicatifServeur>();
  // Starting from false, true then false makes each turn a real change. The value is compared on
  // the server's side and through the pipe.
  for (bool automatique : {true, false}) {
    SCOPED_TRACE(automatique);
    service->SetConfigRapportErreur(automatique);
    EXPECT_EQ(EnvoiAutomatiqueRapportErreur(), automatique);
    EXPECT_EQ(service->GetConfigRapportErreur(), automatique);
  }
  // Set on the server's side: the pipe reads it.
  ASSERT_TRUE(SetEnvoiAutomatiqueRapportErreur(true));
  EXPECT_TRUE(service->GetConfigRapportErreur());
}

TEST_F(AdministrationADistanceTube, GenererExceptionLeveeAuTourSuivant) {
  Creer({1, 0, 0, 1});
  FRefGestion->Demarrer(kAdminActiverTube);
  auto service = ConnecterAdministration()->GetListeProxies()->GetService<IServiceAdministrationApplicatifServeur>();
  // The call must return normally to the administration program; an exception raised inside it
  // would travel back through the pipe instead of reaching the error report.
  service->GenererException();
  // Nothing raised during the call: the treatment waits for a later turn of
  // the loop, whose exceptions go to the application's error report.
  ASSERT_EQ(FDiffere->File.size(), 1u);
  auto* rapport = Nouveau<TRapportEssai>();
  Intf<IGestionRapportErreur> ref(static_cast<IGestionRapportErreur*>(rapport));
  // The handler is global. The former one is put back after the treatment has run, while the
  // recording one is still held by ref.
  IGestionRapportErreur* ancien = GestionnaireExceptionApplication();
  SetGestionnaireExceptionApplication(rapport);
  try {
    // The test plays the part of the main loop: it runs the queued treatment and catches what it
    // raises.
    FDiffere->File[0]->Executer();
    ADD_FAILURE() << "no exception";
  } catch (const std::exception& e) {
    // As the main loop hands it on.
    GestionnaireExceptionApplication()->TraiterException(e);
  }
  SetGestionnaireExceptionApplication(ancien);
  EXPECT_EQ(rapport->Messages, std::vector<std::string>({"Exception de test du rapport d'erreur (MenuNorvel)"}));
}

TEST_F(AdministrationADistanceTube, ArretPourMiseAJourDiffuse) {
  Creer({1, 0, 0, 1});
  FRefGestion->Demarrer(kAdminActiverTube);
  ConnecterAdministration();
  FGestion->SurArretPourMiseAJour();
  // The notice arrives through the pipe, so the loop is turned until it has been counted. The
  // fixture set the counter to 0, and a single notice is expected.
  EXPECT_TRUE(kc::essai::TournerOisif([] { return ArretsPourMiseAJour() == 1; }, 5000ms));
}

// The administration pipe admits root, the server's user and the members of
// the administration group only: a process of another user is closed before
// anything is read, a process of the group gets the channel's key.
TEST_F(AdministrationADistanceTube, TubeReserveAuGroupeDAdministration) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run peers under other identities";
  const struct group* g = ::getgrgid(::getegid());
  ASSERT_NE(g, nullptr);
  // The test's own group serves as the administration group, so a child can belong to it without
  // creating a group on the machine.
  FReglages.GroupeAdministration = g->gr_name;
  Creer({1, 0, 0, 1});
  FRefGestion->Demarrer(kAdminActiverTube);
  ASSERT_TRUE(FGestion->Interlocuteur()->EstActif());
  const std::string chemin = CheminSocketTube(FGestion->NomTube(), FReglages.DossierSockets);
  // The folders and the socket let anybody connect: only the peer check stands.
  for (std::string d = chemin.substr(0, chemin.rfind('/')); d.size() + 1 >= kc::essai::DossierEssais().size();
       d = d.substr(0, d.rfind('/'))) {
    // Walks from the socket's folder up to the test folder, that one included. As the test
    // folder's path ends with a slash, "/t/e" still passes with 4 + 1 >= 5, and "/t" stops the
    // loop.
    kc::essai::OuvrirAuxAutres(d);
    // A member of the folder's group is judged by the group's bits.
    struct stat s{};
    if (::stat(d.c_str(), &s) == 0) ::chmod(d.c_str(), (s.st_mode & 07777) | 0050);
  }
  ::chmod(chemin.c_str(), 0666);
  // A child under uid 65534 and that group id: the bytes it read before the
  // channel closed (capped at 100), or 200 + a failure.
  auto lancer = [&](gid_t groupe) {
    pid_t pid = ::fork();
    if (pid == 0) {
      // The groups are dropped before the user: once the process is no longer root it may not
      // change them. Emptying the extra groups matters too, since an inherited one could admit the
      // child.
      if (::setgroups(0, nullptr) != 0 || ::setgid(groupe) != 0 ||
          ::setuid(kc::essai::kUtilisateurSansPrivileges) != 0)
        ::_exit(201);
      int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_un a{};
      a.sun_family = AF_UNIX;
      std::snprintf(a.sun_path, sizeof a.sun_path, "%s", chemin.c_str());
      // The code keeps a trace of the cause and stays apart from 201 and 203: the remainder is
      // under 40, so the range is 210 to 249. Error 111, for example, gives 210 + 31 = 241.
      if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) ::_exit(210 + errno % 40);
      // Bounds the wait, so a server that neither writes nor closes ends in code 203 instead of a
      // hang.
      struct timeval t{5, 0};
      ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
      char b[256];
      // Zero bytes means the server closed without sending anything. The count is capped at 100 to
      // stay clear of the failure codes and within what an exit status can hold.
      ssize_t n = ::recv(fd, b, sizeof b, 0);
      ::_exit(n < 0 ? 203 : static_cast<int>(std::min<ssize_t>(n, 100)));
    }
    return pid;
  };
  // Polls without blocking and turns the main loop for 20 ms between two looks, since the server
  // that must answer the child runs in this same process. A child ended by a signal gives -1.
  auto attendre = [](pid_t pid) {
    int etat = 0;
    while (true) {
      if (::waitpid(pid, &etat, WNOHANG) == pid) return WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
      kc::essai::TournerOisif([] { return false; }, 20ms);
    }
  };
  // The user is the same unprivileged one in both runs, so membership of the group is the only
  // difference between being sent data and being closed at once.
  const int lus = attendre(lancer(::getegid()));
  EXPECT_GT(lus, 0);
  EXPECT_LE(lus, 100);
  EXPECT_EQ(attendre(lancer(kc::essai::kUtilisateurSansPrivileges)), 0);
}

// Adds a users base holding a supervisor, registered as the application's users management, so
// that calls arriving by the pipe find a users service to act on.
class AdministrationUtilisateurs : public AdministrationADistanceTube {
 protected:
  void SetUp() override {
    // The base fixture goes first because it creates the folder where the users base is placed.
    AdministrationADistanceTube::SetUp();
    FBase = std::make_unique<essai_uti::TGestionEssai>(FDossier);
    InscrireGestionBaseUtilisateurs(FBase->Gestion);
    auto liste = std::make_unique<essai_uti::TListeServicesEssai>();
    FService = Nouveau<TServiceUtilisateurMdp>(&FBase->Xi(), &FBase->Compteurs);
    // The service is published as if it were the data server's proxy: the tested code looks it up
    // by interface, and the test counts its calls through FService.
    liste->Ajouter(IServiceUtilisateur::IID, Intf<IInterface>(static_cast<IServiceUtilisateur*>(FService)));
    FBase->Net().SetProxiesClient(std::move(liste));
    // The supervisor, as the data server's copy holds it.
    TXiUtilisateur* t = FBase->Xi().XiUtilisateur();
    // A supervisor number of 0 means that there is none yet. The record is initialised before its
    // fields are set, and the number given by Creer is stored as the supervisor's.
    if (t->NumeroSuperviseur == 0) {
      TypeUtilisateur u;
      t->InitialiserArticle(u);
      u.GenreUtilisateur = TypeGenreUtilisateur::GU_SuperUtilisateur;
      u.LoginUtilisateur.SetValeurEnClair("SPR");
      u.MotDePasse.SetValeurEnClair("ancien");
      t->NumeroSuperviseur = t->Creer(u);
    }
    FSpr = t->NumeroSuperviseur;
  }
  void TearDown() override {
    // The manager ends while the users base is still registered; the base is unregistered next and
    // destroyed last.
    AdministrationADistanceTube::TearDown();
    DesinscrireGestionBaseUtilisateurs();
    FBase.reset();
  }
  // Reads the record afresh, so a test compares what is stored and not a copy it changed itself.
  TypeUtilisateur Utilisateur(uint32_t n) {
    TypeUtilisateur u;
    FBase->Xi().XiUtilisateur()->LireArticle(n, u);
    return u;
  }

  std::unique_ptr<essai_uti::TGestionEssai> FBase;
  TServiceUtilisateurMdp* FService = nullptr;
  uint32_t FSpr = 0;
};

TEST_F(AdministrationUtilisateurs, MotDePasseSPRHuitCaracteresAuMoins) {
  ASSERT_NE(FSpr, 0u);
  Creer({1, 0, 0, 1});
  FRefGestion->Demarrer(kAdminActiverTube);
  auto service = ConnecterAdministration()->GetListeProxies()->GetService<IServiceASGestionUtilisateurs>();
  TypeMotDePasseChiffre court, bon;
  // Seven characters, one short of the limit. The other password has exactly eight, or nine bytes
  // in UTF-8 because of the accented letter.
  court.SetValeurEnClair("abcdefg");
  bon.SetValeurEnClair("abcdéfgh");
  try {
    // The password travels in its enciphered hexadecimal form, so the length can be judged only
    // after the server has read it back.
    service->AffecterMotDePasseSPR(court.GetValeurHexa());
    ADD_FAILURE() << "no failure";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Le mot de passe doit comprendre au moins 8 caractères");
  }
  // The refusal comes before the users service is called, and the stored password is untouched.
  EXPECT_EQ(FService->Appels, 0);
  EXPECT_FALSE(Utilisateur(FSpr).MotDePasse.MemeValeurQue("abcdefg"));
  service->AffecterMotDePasseSPR(bon.GetValeurHexa());
  EXPECT_EQ(FService->Appels, 1);
  EXPECT_TRUE(Utilisateur(FSpr).MotDePasse.MemeValeurQue("abcdéfgh"));
  ASSERT_FALSE(FJournaux->FEntrees.empty());
  // The change leaves a history entry with an empty detail and level 1; the password itself does
  // not appear in it.
  EXPECT_EQ(FJournaux->FEntrees.back(), "HIST|Informations|Attribution du mot de passe SPR||1");
}

TEST_F(AdministrationUtilisateurs, ModifierMotDePasseUtilisateurSelonMDPModifiable) {
  ASSERT_NE(FSpr, 0u);
  TypeUtilisateur u = Utilisateur(FSpr);
  u.MDPModifiable = false;
  FBase->Xi().XiUtilisateur()->Modifier(FSpr, u);
  TypeMotDePasseChiffre mdp;
  mdp.SetValeurEnClair("nouveau-mdp");
  // The user may not change the password and the last argument does not override that, so the
  // result is false with no call. With true, the same change goes through.
  EXPECT_FALSE(ModifierMotDePasseUtilisateur(FSpr, mdp, false));
  EXPECT_EQ(FService->Appels, 0);
  EXPECT_TRUE(ModifierMotDePasseUtilisateur(FSpr, mdp, true));
  EXPECT_EQ(FService->Appels, 1);
  EXPECT_TRUE(Utilisateur(FSpr).MotDePasse.MemeValeurQue("nouveau-mdp"));
  // Read again because the password has just changed: writing back the earlier copy would restore
  // the old one along with the flag.
  u = Utilisateur(FSpr);
  u.MDPModifiable = true;
  FBase->Xi().XiUtilisateur()->Modifier(FSpr, u);
  EXPECT_TRUE(ModifierMotDePasseUtilisateur(FSpr, mdp, false));
  // An unknown user: false without a call.
  EXPECT_FALSE(ModifierMotDePasseUtilisateur(999999, mdp, true));
  // One forced change and one allowed change; the refused attempt and the unknown user added none.
  EXPECT_EQ(FService->Appels, 2);
  // The others: true when the service returned, false when it raised.
  EXPECT_TRUE(ModifierNomUtilisateur(FSpr, "Chef"));
  EXPECT_EQ(Utilisateur(FSpr).Nom, "Chef");
  // For an unknown number the users service raises, and the function turns that into false instead
  // of letting the exception out.
  EXPECT_FALSE(ModifierNomUtilisateur(999999, "Chef"));
  EXPECT_FALSE(SupprimerUtilisateur(FSpr));  // the test service does not delete
}

}  // namespace essai_admin

}  // namespace essai_tools_administration_a_distance
