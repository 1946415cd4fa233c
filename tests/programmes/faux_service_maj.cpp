// A fake update service for the tests and the demonstration of the update
// client: it serves IServiceServeurSvcMaj on the local channel of the update
// service, calls PretAServir on every program that connects, and writes each
// call it receives to its journal; IPilotageFauxSvcMaj lets a test read the
// journal and make the service call the program back (GetInfoMaj, the stop).
//
//   faux_service_maj <sockets folder> [<uid to run as> [<uid accepted>]]
//
// Run as root with a uid, it drops to that uid before listening. It ends on
// SIGTERM or when its parent ends. DroitDEcrireDans("attendre:<ms>") answers
// after that pause.
//
// Environment, for the runs of a whole update client:
//   FAUX_SVC_MAJ_JOURNAL=<file>       each journal line is also appended there;
//   FAUX_SVC_MAJ_VERSION_ABSENTE=1    VersionDisponible answers false;
//   FAUX_SVC_MAJ_ARRET_INSTALLATION=1 InstallerVersion stops the program
//                                     (ArretPourMaj) before it answers, as
//                                     the update service does;
//   FAUX_SVC_MAJ_ATTENTE_MS=<ms>      VersionDisponible answers after that pause.
#include <grp.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <span>
#include <thread>

#include "app/ServicesApplication.h"
#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/ServicesInvocables.h"
#include "core/InitialisationCore.h"
#include "core/base/Exception.h"
#include "platform/BouclePrincipale.h"
#include "tests/tools/PilotageFauxSvcMaj_idl.h"
#include "tools/ClientSvcMaj.h"

using namespace kc;

namespace {

// Holds each journal line followed by a newline, from start to exit; nothing clears it, so a test
// that reads it twice gets the earlier lines again.
std::string gJournal;
// The program the service calls back, namely the last one to connect. Empty until a first
// connection and again once that program disconnects.
Intf<IInterlocuteur> gProgramme;

// An empty version is written "-", so the field is still visible in the journal line.
std::string Version(const TypeVersion& v) { return v.Numeros.empty() ? "-" : v.EnChaine("."); }

// Writes the ordinals of the options present, side by side: a set holding 0 and 2 gives "02", an
// empty set "-". Only ordinals 0 to 2 are looked at.
std::string Options(const TypeOptionsSvcMaj& o) {
  std::string s;
  for (int i = 0; i < 3; ++i)
    if (o.Contient(static_cast<TypeOptionSvcMaj>(i))) s += std::to_string(i);
  return s.empty() ? "-" : s;
}

// Only the exact text "1" switches an option on; unset, empty or "true" count as off. The
// environment is read again at each call.
bool Option(const char* nom) {
  const char* v = std::getenv(nom);
  return v && std::string(v) == "1";
}

// The line goes to memory first, so it stays readable through Journal() even when the file can't
// be opened. The file is opened and closed for each line, which lets another process read it while
// the service runs.
void Noter(const std::string& ligne) {
  gJournal += ligne + "\n";
  if (const char* fichier = std::getenv("FAUX_SVC_MAJ_JOURNAL"); fichier && *fichier) {
    if (std::FILE* f = std::fopen(fichier, "a")) {
      std::fprintf(f, "%s\n", ligne.c_str());
      std::fclose(f);
    }
  }
}

// Declared ahead because InstallerVersion needs it before its definition below.
TListeProxiesServicesInvocables* ProxiesProgramme();

// Answers with fixed values and notes most calls. The leading number the client passes is ignored
// throughout, so the answers are the same whatever it is.
class TFauxServiceServeurSvcMaj : public TImplemente<TServiceInvocable, IServiceServeurSvcMaj> {
 public:
  using TImplemente::TImplemente;
  void ChangerOptionsMaj(uint32_t, TypeOptionsSvcMaj AOptionsMaj, int32_t AHeureMaj) override {
    Noter("ChangerOptionsMaj " + Options(AOptionsMaj) + " " + std::to_string(AHeureMaj));
  }
  int32_t ChercherDerniereVersion(uint32_t, bool, TypeVersion& AVersion) override {
    Noter("ChercherDerniereVersion");
    AVersion = TypeVersion{1, 2, 3, 4};
    return 0;
  }
  bool VersionDisponible(uint32_t, const TypeVersion& AVersion) override {
    Noter("VersionDisponible " + Version(AVersion));
    // The call is noted before the pause, so a test can see that it has arrived while the client
    // still waits. Text that isn't a number gives 0, hence no wait.
    if (const char* attente = std::getenv("FAUX_SVC_MAJ_ATTENTE_MS"))
      std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(attente)));
    return !Option("FAUX_SVC_MAJ_VERSION_ABSENTE");
  }
  void TelechargerVersion(uint32_t, const TypeVersion& AVersion) override { Noter("TelechargerVersion " + Version(AVersion)); }
  int32_t NombreAutresClientsDeMemeExecutable(uint32_t) override { return 0; }
  void InstallerVersion(uint32_t, const TypeVersion& AVersion) override {
    Noter("InstallerVersion " + Version(AVersion));
    if (!Option("FAUX_SVC_MAJ_ARRET_INSTALLATION")) return;
    // The service stops the program while its call is still running.
    try {
      // Starts at false and is handed to ArretPourMaj, which may change it; the journal shows the
      // value found afterwards.
      bool relancer = false;
      ProxiesProgramme()->GetService<IServiceClientSvcMaj>()->ArretPourMaj(relancer);
      Noter(std::string("Arret relancer:") + (relancer ? "1" : "0"));
    } catch (const Exception& e) {
      // A failed callback ends up in the journal only; the client's InstallerVersion call still
      // returns normally.
      Noter("Erreur Arret " + e.Message());
    }
  }
  void ValiderParametresWinhttp() override { Noter("ValiderParametresWinhttp"); }
  bool ServiceTelechargementAccessible() override { return true; }
  bool DroitDEcrireDans(const std::string& ACheminUnc) override {
    // The 9 below is the length of "attendre:", so "attendre:250" waits 250 ms. Unlike in
    // VersionDisponible, the journal line comes after the pause.
    if (ACheminUnc.rfind("attendre:", 0) == 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(ACheminUnc.c_str() + 9)));
    Noter("DroitDEcrireDans " + ACheminUnc);
    return true;
  }
  std::string GetJournal(std::span<const std::string>, int32_t) override { return "<JOURNAL/>"; }
  bool InstallerVersionAEchoue(uint32_t, const TypeVersion&, int32_t) override { return false; }
  void ChercherDerniereVersionEx(uint32_t, bool AForcer, TypeVersion& AVersion) override {
    Noter(std::string("ChercherDerniereVersionEx ") + (AForcer ? "1" : "0"));
    AVersion = TypeVersion{1, 2, 3, 4};
  }

 protected:
  void DeclarerService() override { DeclarerServiceDe<IServiceServeurSvcMaj>(false, kTypeClientSvcMaj); }
};

// Throws when no program is connected, so callers needn't test for null. InstallerVersion and
// DemanderArret turn the exception into a journal line; DemanderInfoMaj lets it out.
TListeProxiesServicesInvocables* ProxiesProgramme() {
  if (!gProgramme) throw Exception("aucun programme connecté");
  return gProgramme->GetListeProxies();
}

class TPilotage : public TImplemente<TServiceInvocable, IPilotageFauxSvcMaj> {
 public:
  using TImplemente::TImplemente;
  std::string Journal() override { return gJournal; }
  // Calls GetInfoMaj on the connected program during the test's own call and returns the fields as
  // "name=value" lines, with versions and options written as in the journal.
  std::string DemanderInfoMaj() override {
    TypeInfoMajSvcMaj i = ProxiesProgramme()->GetService<IServiceClientSvcMaj>()->GetInfoMaj();
    return "IdProcessus=" + std::to_string(i.IdProcessus) + "\nNomProduit=" + i.NomProduit +
           "\nNomComposant=" + i.NomComposant + "\nPaysDistrib=" + i.PaysDistrib + "\nNomCommercial=" +
           i.NomCommercial + "\nNomExecutable=" + i.NomExecutable + "\nLigneDeCommande=" + i.LigneDeCommande +
           "\nCheminDemarrage=" + i.CheminDemarrage + "\nNomServiceNT=" + i.NomServiceNT +
           "\nVersion=" + Version(i.Version) + "\nOptionsMaj=" + Options(i.OptionsMaj) +
           "\nHeureMaj=" + std::to_string(i.HeureMaj) + "\n";
  }
  // The work is posted to the main loop, so the outcome isn't returned here: a test has to look
  // for "Arret refus:", "Arret relancer:" or "Erreur Arret" in the journal.
  void DemanderArret() override {
    platform::TBouclePrincipale::Instance().Poster([] {
      try {
        auto s = ProxiesProgramme()->GetService<IServiceClientSvcMaj>();
        std::string raison;
        // A refusal stops here with its reason noted, and ArretPourMaj isn't called.
        // InstallerVersion skips this question.
        if (!s->ArretPossiblePourMaj(raison)) {
          Noter("Arret refus:" + raison);
          return;
        }
        bool relancer = false;
        s->ArretPourMaj(relancer);
        Noter(std::string("Arret relancer:") + (relancer ? "1" : "0"));
      } catch (const Exception& e) {
        Noter("Erreur Arret " + e.Message());
      }
    });
  }

 protected:
  void DeclarerService() override { DeclarerServiceDe<IPilotageFauxSvcMaj>(false, kTypeClientSvcMaj); }
};

class TAbonne : public TAbonneInterlocuteurServiceCommunication {
 public:
  // The posted call keeps its own copy of the interlocutor, so PretAServir reaches this program
  // even if another one has replaced it in gProgramme meanwhile.
  void SurConnexion(const Intf<IInterlocuteur>& i) override {
    gProgramme = i;
    Noter("Connexion");
    // The registration is answered after the channel's set-up has ended.
    platform::TBouclePrincipale::Instance().Poster([i] {
      try {
        i->GetListeProxies()->GetService<INotifClientSvcMaj>()->PretAServir();
      } catch (const Exception& e) {
        Noter("Erreur PretAServir " + e.Message());
      }
    });
  }
  void SurDeconnexion(const Intf<IInterlocuteur>& i) override {
    // If A connects, then B, the later departure of A must leave B in place; only the departure of
    // the current program empties the variable.
    if (gProgramme.get() == i.get()) gProgramme = nullptr;
    Noter("Deconnexion");
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage : faux_service_maj <dossier des sockets> [<uid> [<uid accepté>]]\n");
    return 2;
  }
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  // Groups must be changed before the user, since setgid would be refused once root is given up.
  // The uid also serves as group number. A failure ends the program rather than letting it listen
  // as root.
  if (argc >= 3 && ::geteuid() == 0) {
    uid_t uid = static_cast<uid_t>(std::strtoul(argv[2], nullptr, 10));
    if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0) {
      std::perror("faux_service_maj");
      return 3;
    }
  }
  InitialiserUnitesCore();
  InitialiserUnitesClientServeur();
  DeclarerInterfacesSvcMaj();
  DeclarerInterfaceService<IPilotageFauxSvcMaj>();
  auto& boucle = platform::TBouclePrincipale::Instance();
  boucle.SurInactivite = [] { return TServicesApplication::Invoquer(dsiIdle); };
  boucle.ArreterSurSignaux(true);
  TReglagesCanauxLocaux reglages;
  reglages.DossierSockets = argv[1];
  TRegleAcces regle;
  // Read after the change of user, so the rule names the uid the service really runs as. Started
  // as root with "1000 1001", it accepts 1000 and 1001.
  regle.Utilisateurs.push_back(::geteuid());
  if (argc >= 4) regle.Utilisateurs.push_back(static_cast<uid_t>(std::strtoul(argv[3], nullptr, 10)));
  try {
    auto local = CreerInterlocuteurLocalServiceCommunication(
        0, CreerPointDAttacheServeur(kTubeServiceMiseAJour, true, regle, std::nullopt, reglages),
        kTypeClientServiceMiseAJour, reglages);
    // Both services and the subscriber are in place before SetActif, so the first program to
    // connect finds them and its connection is noted.
    Nouveau<TFauxServiceServeurSvcMaj>(&local->ListeProxiesLocale());
    Nouveau<TPilotage>(&local->ListeProxiesLocale());
    auto abonne = NouvelleInterface<IAbonneInterlocuteurServiceCommunication, TAbonne>();
    local->Abonner(abonne);
    local->SetActif(true);
    // Tells the parent that the channel is active. Without the flush, the line would stay in the
    // buffer when stdout is a pipe.
    std::printf("pret\n");
    std::fflush(stdout);
    while (!boucle.Termine()) boucle.TraiterMessage();
    // Drops the global reference while the channel still exists, instead of leaving it to static
    // destruction.
    gProgramme = nullptr;
    local->SetActif(false);
  } catch (const Exception& e) {
    std::fprintf(stderr, "faux_service_maj : %s\n", e.Message().c_str());
    return 1;
  }
  return 0;
}
