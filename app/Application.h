#pragma once
// The application frame: every mode runs one application object through three
// guarded phases (Initialize, Run, Finalize) around the main loop.
//  - TApplicationNorvel: the phases and their error handlers, the
//    registrations of the components it is given, the nesting counter of
//    initialisations, the closing notification, the per-user temporary folder.
//  - TApplicationNorvelVcl: the binding to the main loop: the idle hook that
//    runs the idle services, the quit hook, and Run, which starts the mode,
//    runs the loop with the main-loop services and ends the mode. SIGTERM and
//    SIGINT post the quit request while the application is initialised.
//  - TApplicationDBNorvel: the level of the applications that open bases.
// Main thread only.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/InformationApplication.h"
#include "core/base/Exception.h"
#include "core/rpc/InvocateurMultiple.h"
#include "core/stream/Resultat.h"

namespace kc {

// The application-closing notification (a parameterless event).
using TNotifFermetureApplication = TPointeurMethode<void()>;

class TApplicationNorvel {
 public:
  TApplicationNorvel(const Intf<IInformationApplication>& information, const Intf<IContexteExecution>& contexte);
  virtual ~TApplicationNorvel();
  TApplicationNorvel(const TApplicationNorvel&) = delete;
  TApplicationNorvel& operator=(const TApplicationNorvel&) = delete;

  // Runs Initialize, Run (skipped when Initialize failed) and Finalize (always).
  // An exception that is not an Exception leaves after Finalize has run.
  void Execute();

  virtual void SurErreurInitialisation(const std::string& classe, const std::string& message) = 0;
  virtual void SurErreurExecution(const std::string& classe, const std::string& message) = 0;
  virtual void SurErreurFinalisation(const std::string& classe, const std::string& message) = 0;
  virtual void AfficherAide(int /*identifiant*/) {}
  virtual std::string TitreAide(int /*identifiant*/) { return {}; }
  virtual void Initialize();
  virtual void Run() = 0;
  virtual void Finalize();

  // The per-user temporary folder of this application, with a trailing "/":
  // <temporary folder>/Norvel/<name>-<major version>-<class name>/, created
  // when missing. The temporary folder is $TMPDIR, else /tmp.
  std::string RepertoireUserTemp();

  // The application's multicast invokers (application-wide events).
  TGestionnaireInvocateursMultiples& GetMulticastEventsManager() { return *FMulticastEventsManager; }
  // The application-closing notification, invoked once when the outermost
  // Finalize runs; subscribers add their method to it.
  Intf<IInvocateurMultiple<TNotifFermetureApplication>> GetNotificationFermeture();

  // The executable's file name without folder and extension.
  const std::string& Nom() const { return FNom; }
  int32_t CompteurInitialisations() const { return FCompteurInitialisations; }
  // The class name of the application object (without namespace).
  std::string NomClasse() const;

  // The process's exit code once the application has run (0 unless a mode
  // sets another).
  int CodeDeSortie() const { return FCodeDeSortie; }
  void SetCodeDeSortie(int code) { FCodeDeSortie = code; }

 protected:
  Intf<IInformationApplication> FInformation;
  Intf<IContexteExecution> FContexte;

 private:
  std::string FNom;
  int32_t FCompteurInitialisations = 0;
  std::unique_ptr<TGestionnaireInvocateursMultiples> FMulticastEventsManager;
  int FCodeDeSortie = 0;
};

class TApplicationNorvelVcl : public TApplicationNorvel {
 public:
  TApplicationNorvelVcl(const Intf<IInformationApplication>& information, const Intf<IContexteExecution>& contexte);
  ~TApplicationNorvelVcl() override;

  // Show the message, when not empty, as an information message without title.
  void SurErreurInitialisation(const std::string& classe, const std::string& message) override;
  void SurErreurExecution(const std::string& classe, const std::string& message) override;
  void SurErreurFinalisation(const std::string&, const std::string&) override {}
  void Initialize() override;
  void Run() override;
  void Finalize() override;

  // The plain message display (standard error here); the title is not used.
  virtual void AfficherMessage(const std::string& titre, const std::string& message);
  // Starts the mode (nothing at this level).
  virtual void LancerApplication() {}
  // Ends the mode: stops the application services.
  virtual void TerminerApplication();
  // The quit hook: runs when the quit request is handled.
  virtual void AvantTerminerApplication() {}
  // Shows an exception raised inside the loop; the loop goes on.
  virtual void GererException(const std::exception& e);

  // Asks the main loop to end (the quit request is posted).
  static void Terminer();
  // True while Run is between the start and the end of the mode's loop.
  bool EnCours() const { return FEnCours; }

  // Procedures run once by the outermost Initialize (the class library's
  // application initialisation); units add theirs at start-up.
  static void AjouterProcedureInitialisation(std::function<void()> procedure);

 protected:
  // The idle hook: previous handler first, then the idle services; answers
  // true when neither has more to do.
  bool SurInactivite();

  bool FOnIdleActif = true;
  std::function<bool()> FAncienOnIdleProc;

 private:
  bool FEnCours = false;
};

// Applications that open bases. The errors of the verifiable services are
// reported to SurErreurService (nothing at this level; the product's layers
// show the result).
class TApplicationDBNorvel : public TApplicationNorvelVcl {
 public:
  using TApplicationNorvelVcl::TApplicationNorvelVcl;
  virtual void SurErreurService(const Intf<IResultat>& /*resultat*/) {}
};

// The process-wide application instance (class operations only).
class TInstanceApplicationNorvel {
 public:
  TInstanceApplicationNorvel() = delete;
  // Records the object when none is recorded yet (taking it from application);
  // a second call changes nothing and leaves application to its caller.
  static void SetInstance(std::unique_ptr<TApplicationNorvel>& application);
  // Raises "Norvel : Application non initialisée" when none is recorded.
  static TApplicationNorvel& GetInstance();
  static bool Existe();
  // Releases the recorded application (end of program).
  static void Liberer();
};

// The name of an exception's class, as the error handlers receive it.
std::string NomClasseException(const std::exception& e);

}  // namespace kc
