/*
 * Carries an application object through its life. The constructor publishes the components it
 * receives in the extension dictionary, Execute drives the guarded phases, and the outermost
 * Finalize withdraws those components. The derived class ties the phases to the main loop by
 * setting its hooks in Initialize and clearing them in Finalize. Both levels share the nesting
 * counter, so an override calls the base first when starting and last when ending. A process-wide
 * holder keeps the instance.
 */
#include "app/Application.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "app/Dossiers.h"
#include "app/GestionRapportErreur.h"
#include "app/MessagesSimples.h"
#include "app/ServicesApplication.h"
#include "core/object/ClasseFinalisable.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/text/Format.h"
#include "platform/BouclePrincipale.h"
#include "platform/Environnement.h"
#include "platform/Fichiers.h"

namespace kc {

namespace {

// Keeps what follows the last "::", so kc::EAbort gives EAbort. When demangling fails the mangled
// name goes through the same cut, and d may then be null, which free accepts.
std::string SansEspaceDeNoms(const char* nomMangle) {
  int statut = 0;
  char* d = abi::__cxa_demangle(nomMangle, nullptr, nullptr, &statut);
  std::string nom = (statut == 0 && d) ? d : nomMangle;
  std::free(d);
  size_t p = nom.rfind("::");
  return p == std::string::npos ? nom : nom.substr(p + 2);
}

// Without a slash, npos + 1 wraps to 0 and the whole text is kept. "/opt/outil.bin" gives "outil",
// while ".outil" stays as it is because its only dot comes first.
std::string NomSansDossierNiExtension(const std::string& chemin) {
  std::string nom = chemin.substr(chemin.find_last_of('/') + 1);
  size_t point = nom.rfind('.');
  return (point == std::string::npos || point == 0) ? nom : nom.substr(0, point);
}

// Runs one phase and hands an Exception to the given handler. Other exception types pass through
// to Execute, and so does whatever the handler itself raises.
template <class F>
void Garde(F&& phase, void (TApplicationNorvel::*gestionnaire)(const std::string&, const std::string&),
           TApplicationNorvel* app, bool* echec = nullptr) {
  try {
    phase();
  } catch (const Exception& e) {
    // Set before the handler runs, so the failure is recorded even if the handler raises.
    if (echec) *echec = true;
    (app->*gestionnaire)(NomClasseException(e), e.Message());
  }
}

// The list is a local static, built at the first call, so units can add procedures from their own
// static initialisers in whatever order these run.
std::vector<std::function<void()>>& ProceduresInitialisation() {
  static std::vector<std::function<void()>> p;
  return p;
}

// The application of the process. Recording it registers its release, which
// therefore runs before the finalisers of the singletons it uses.
constinit TEtatSingleton<TApplicationNorvel> gInstance(&TInstanceApplicationNorvel::Liberer);

IGestionRapportErreur* gGestionnaireException = nullptr;

}  // namespace

IGestionRapportErreur* GestionnaireExceptionApplication() { return gGestionnaireException; }
void SetGestionnaireExceptionApplication(IGestionRapportErreur* gestionnaire) { gGestionnaireException = gestionnaire; }

std::string NomClasseException(const std::exception& e) { return SansEspaceDeNoms(typeid(e).name()); }

// ---------------------------------------------------------------------------
// TApplicationNorvel

TApplicationNorvel::TApplicationNorvel(const Intf<IInformationApplication>& information,
                                       const Intf<IContexteExecution>& contexte)
    : FInformation(information),
      FContexte(contexte),
      FNom(NomSansDossierNiExtension(CheminExecutable())),
      FMulticastEventsManager(std::make_unique<TGestionnaireInvocateursMultiples>()) {
  // The context and the folders are published only along with the information object, which the
  // folder service needs to build its paths.
  if (information) {
    TSingletonDictionnaireExtensions::AjouterExtension(IInformationApplication::IID,
                                                       Intf<IInterface>(information.get()));
    if (contexte)
      TSingletonDictionnaireExtensions::AjouterExtension(IContexteExecution::IID, Intf<IInterface>(contexte.get()));
    auto dossiers = NouvelleInterface<IDossierSpecial, TDossierSpecial>(information, contexte.get());
    TSingletonDictionnaireExtensions::AjouterExtension(IDossierSpecial::IID, Intf<IInterface>(dossiers.get()));
  }
}

TApplicationNorvel::~TApplicationNorvel() = default;

void TApplicationNorvel::Execute() {
  bool echec = false;
  try {
    Garde([this] { Initialize(); }, &TApplicationNorvel::SurErreurInitialisation, this, &echec);
    if (!echec) Garde([this] { Run(); }, &TApplicationNorvel::SurErreurExecution, this);
  } catch (...) {
    // Covers exceptions that Garde lets through, including one raised by a handler: the
    // application is still finalised before the exception goes on to the caller.
    Garde([this] { Finalize(); }, &TApplicationNorvel::SurErreurFinalisation, this);
    throw;
  }
  Garde([this] { Finalize(); }, &TApplicationNorvel::SurErreurFinalisation, this);
}

// Initialize and Finalize nest: only the outermost level registers the list
// of settings persistences and removes the frame's registrations (a second
// registration would be refused, and an inner Finalize must not take the
// components from the levels still running).
void TApplicationNorvel::Initialize() {
  // The counter rises before the steps that can raise, so the Finalize that Execute runs after a
  // failed start still finds the level to undo.
  if (++FCompteurInitialisations != 1) return;
  auto persistances =
      NouvelleInterface<IListePersistanceParametresApplicatif, TListePersistanceParametresApplicatif>();
  TSingletonDictionnaireExtensions::AjouterExtension(IListePersistanceParametresApplicatif::IID,
                                                     Intf<IInterface>(persistances.get()));
}

void TApplicationNorvel::Finalize() {
  // The test reads the value before the decrement: with two levels open, the first call sees 2 and
  // only lowers it, the second sees 1 and cleans up. Each call must therefore match one
  // Initialize.
  if (FCompteurInitialisations-- == 1) {
    TSingletonDictionnaireExtensions::SupprimerExtension(IListePersistanceParametresApplicatif::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IDossierSpecial::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IContexteExecution::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
    TNotifFermetureApplication multiple;
    GetNotificationFermeture()->GetMultiple(multiple);
    // Subscribers run last, with the counter already at 0 and the four registrations withdrawn, so
    // they must not count on finding those in the dictionary.
    multiple();
  }
}

Intf<IInvocateurMultiple<TNotifFermetureApplication>> TApplicationNorvel::GetNotificationFermeture() {
  return FMulticastEventsManager->GetInvocateurEvenement<void()>();
}

std::string TApplicationNorvel::NomClasse() const { return SansEspaceDeNoms(typeid(*this).name()); }

std::string TApplicationNorvel::RepertoireUserTemp() {
  // Without an information object the major version in the folder name is 0.
  const int majeure = FInformation ? FInformation->GetVersion().VersionMajeure() : 0;
  const std::string dossier =
      platform::DossierTemporaire() + "Norvel/" + FNom + "-" + std::to_string(majeure) + "-" + NomClasse();
  std::error_code ec;
  if (!platform::CreerDossiers(dossier, ec, 0700))
    throw Exception(Format("Impossible de créer le dossier temporaire '%s' : %s", {dossier, ec.message()}));
  return dossier + "/";
}

// ---------------------------------------------------------------------------
// TApplicationNorvelVcl

TApplicationNorvelVcl::TApplicationNorvelVcl(const Intf<IInformationApplication>& information,
                                             const Intf<IContexteExecution>& contexte)
    : TApplicationNorvel(information, contexte) {}

TApplicationNorvelVcl::~TApplicationNorvelVcl() = default;

void TApplicationNorvelVcl::AjouterProcedureInitialisation(std::function<void()> procedure) {
  ProceduresInitialisation().push_back(std::move(procedure));
}

void TApplicationNorvelVcl::SurErreurInitialisation(const std::string&, const std::string& message) {
  if (!message.empty()) MessageInformation(message, "");
}

void TApplicationNorvelVcl::SurErreurExecution(const std::string& classe, const std::string& message) {
  SurErreurInitialisation(classe, message);
}

void TApplicationNorvelVcl::Initialize() {
  TApplicationNorvel::Initialize();
  // The base has just raised the counter, so 1 means the outermost level. A nested call stops
  // here; otherwise it would save our own idle hook as the previous one, and SurInactivite would
  // call itself without end.
  if (CompteurInitialisations() != 1) return;
  platform::TBouclePrincipale& boucle = platform::TBouclePrincipale::Instance();
  FAncienOnIdleProc = boucle.SurInactivite;
  boucle.SurInactivite = [this] { return SurInactivite(); };
  boucle.SurQuitter = [this] { AvantTerminerApplication(); };
  boucle.ArreterSurSignaux(true);
  // The procedures run last, once the base registrations and the loop hooks are in place.
  for (const auto& p : ProceduresInitialisation()) p();
}

bool TApplicationNorvelVcl::SurInactivite() {
  // Switched off, the hook reports that nothing is left to do, without calling the previous
  // handler either.
  if (!FOnIdleActif) return true;
  bool fini = true;
  if (FAncienOnIdleProc) fini = FAncienOnIdleProc();
  // The services stand on the left of && so that they run even when the previous handler still has
  // work; the other order would skip them.
  return TServicesApplication::Invoquer(dsiIdle) && fini;
}

void TApplicationNorvelVcl::Terminer() { platform::TBouclePrincipale::Instance().DemanderFin(); }

void TApplicationNorvelVcl::Run() {
  // The mode ends in every case once it has started, even when a step raises.
  struct Fin {
    TApplicationNorvelVcl* app;
    // Ends the mode on each way out of Run. An exception from TerminerApplication may leave only
    // when no other is in flight, since a second one during unwinding would terminate the process.
    // The returns inside the catch clauses below count as no exception in flight, because theirs
    // is already caught.
    ~Fin() noexcept(false) {
      app->FEnCours = false;
      if (std::uncaught_exceptions() == 0) {
        app->TerminerApplication();
      } else {
        try {
          app->TerminerApplication();
        } catch (...) {
        }
      }
    }
  } fin{this};

  platform::TBouclePrincipale& boucle = platform::TBouclePrincipale::Instance();
  boucle.Reprendre();
  try {
    // An exception matching neither clause leaves Run through Fin and reaches Execute, which
    // finalises and raises it again.
    LancerApplication();
  } catch (const EAbort&) {
    // The application ends without its loop ever running: no quit request is
    // left waiting in the queue.
    return;
  } catch (const Exception& e) {
    if (!e.Message().empty()) MessageErreur(e.Message());
    return;
  }
  FEnCours = true;
  while (!boucle.Termine()) {
    try {
      // These services run only when no message is waiting, before the loop handles the next one.
      // An exception from either step costs just that turn.
      if (boucle.FileVide()) TServicesApplication::Invoquer(dsiBouclePrincApp);
      boucle.TraiterMessage();
    } catch (const std::exception& e) {
      GererException(e);
    }
  }
  // One last turn of the services after the loop has ended. It stands outside the try, so an
  // exception here leaves Run instead of going to GererException.
  TServicesApplication::Invoquer(dsiBouclePrincApp);
}

void TApplicationNorvelVcl::TerminerApplication() { TServicesApplication::Arreter(); }

void TApplicationNorvelVcl::AfficherMessage(const std::string&, const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
}

// The message is written to standard error first, so it is out even if the report handler fails.
void TApplicationNorvelVcl::GererException(const std::exception& e) {
  const Exception* k = dynamic_cast<const Exception*>(&e);
  AfficherMessage("", k ? k->Message() : std::string(e.what()));
  // The handler (the error report) gets it next; its own failure is dropped:
  // the loop goes on.
  if (IGestionRapportErreur* gestionnaire = gGestionnaireException) {
    try {
      gestionnaire->TraiterException(e);
    } catch (...) {
    }
  }
}

void TApplicationNorvelVcl::Finalize() {
  // Tested before the base call, which lowers the counter; afterwards the outermost level would
  // read 0. The hooks are thus cleared before the closing notification goes out.
  if (CompteurInitialisations() == 1) {
    platform::TBouclePrincipale& boucle = platform::TBouclePrincipale::Instance();
    boucle.SurInactivite = nullptr;  // the previous handler is not put back
    boucle.SurQuitter = nullptr;
    boucle.ArreterSurSignaux(false);
  }
  TApplicationNorvel::Finalize();
}

// ---------------------------------------------------------------------------
// TInstanceApplicationNorvel

void TInstanceApplicationNorvel::SetInstance(std::unique_ptr<TApplicationNorvel>& application) {
  gInstance.Installer(std::move(application));
}

TApplicationNorvel& TInstanceApplicationNorvel::GetInstance() {
  // Existant answers null when nothing is recorded; the test turns that into an exception, so
  // callers get a valid reference.
  TApplicationNorvel* application = gInstance.Existant();
  if (!application) throw Exception("Norvel : Application non initialisée");
  return *application;
}

bool TInstanceApplicationNorvel::Existe() { return gInstance.Existant() != nullptr; }

void TInstanceApplicationNorvel::Liberer() { gInstance.Liberer(); }

}  // namespace kc
