#pragma once
// The four layers every application of the product shares, between the frame
// (app/Application.h) and the web-service modes:
//  - TApplicationCommuneNorvel: the checks of the environment at start, the
//    interlocutor manager, the default commit mode, the single-instance lock;
//  - TApplicationCommuneGraphique: the message-handler stack (with the
//    skinned handler on it when the application object exists), the assertion
//    hook, the write-access check of the all-users data folder, the display
//    of service errors;
//  - TApplicationKC: the event journals and their categories, the image
//    cache with the product's image treatments and the hint manager (in the
//    modes that show windows: they create the application object before
//    their Initialize),
//    the settings store's product root, shortcuts, the title text, the
//    critical stop;
//  - TApplicationKCBase: the modification-mode notification.
// Headless: no operating-system version to check, the XML self-test runs on
// our XML layer, the date format is fixed; messages go to the handler stack.
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/Application.h"
#include "core/object/ObjetInterfacable.h"
#include "core/stream/Resultat.h"
#include "ui/controls/skin/GestionCacheImages.h"

namespace kc::ui {
class THintManager;
}

namespace kc {

// The application's commit mode, read by the base transactions.
struct IModeCommit : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{1AA6C10B-46CB-48C3-9999-09DF1B9ED3DB}");
  virtual bool GetModeCommit() = 0;
};

class TModeCommitApplication : public TImplemente<TObjetInterfacable, IModeCommit> {
 public:
  TModeCommitApplication() : TImplemente(true) {}
  bool GetModeCommit() override { return false; }
};

// Result codes of the shortcut operations.
enum : int32_t {
  kRaccourciCree = 0,
  kRaccourciEchec = 1,
  kRaccourciExisteDeja = 2,
  kRaccourciNonCree = 3,
};

// The single-instance test: true when another process holds the instance of
// that name (ANom, else the executable's name). The name is machine-wide: its
// lock file sits in the all-users data folder, and an instance run under
// another account is seen too. This process keeps the lock until it ends.
// Raises an Exception when the lock file can be neither created nor opened.
bool AutreInstanceEnCours(const std::string& nom, const std::string& classeFenetre);
// The lock file of an instance name (in the all-users data folder).
std::string FichierInstanceUnique(const std::string& nom);

// A desktop shortcut: the folder of every kind is unknown on this system, so
// nothing is created and the answer is kRaccourciCree.
int32_t CreerRaccourci(const std::string& nom, const std::string& cible, const std::string& arguments,
                       const std::string& sousDossier, uint8_t genreDossier, const std::string& dossierTravail,
                       const std::string& description, const std::string& icone);

// The modification-mode notification (process-wide, parameterless).
// Subscribe answers a ticket for Unsubscribe.
int AbonnerChangementModeModification(std::function<void()> abonne);
void DesabonnerChangementModeModification(int ticket);
void SignalerChangementModeModification(bool enModification);

class TApplicationCommuneNorvel : public TApplicationDBNorvel {
 public:
  using TApplicationDBNorvel::TApplicationDBNorvel;

  virtual std::string NomCommercial() { return {}; }
  // Nothing to check: there is no minimum operating-system version here.
  virtual void VerifierVersionWindows() {}
  // Builds, saves and reads back a namespaced document with our XML layer;
  // raises an Exception naming the XML library when that fails.
  virtual void VerifierMSXML();
  // The date format is fixed (French): nothing to repair.
  virtual void VerifierFormatDate() {}
  virtual bool ChangeModeExclusif(bool on, const std::string& chaineCommande, bool silencieux) {
    return ChangeModeExclusif(on, 0, true, chaineCommande, silencieux);
  }
  virtual bool ChangeModeExclusif(bool, uint8_t /*action*/, bool /*messageAvecNecessite*/, const std::string&, bool) {
    return true;
  }
  virtual void GestionContexteTestsUnitaires(bool /*debutTest*/) {}

  void Initialize() override;
  void LancerApplication() override;
  void Finalize() override;

  // True when one of the attempts finds no other instance: the name of
  // attempt 1 is `nom`, of attempt i > 1 `nom` (or the executable's name)
  // followed by i. False when nbEssais <= 0.
  bool AcquerirInstanceUnique(const std::string& nom, const std::string& classeFenetre, int32_t nbEssais);

  // The recorded application, which must be of this class (std::bad_cast otherwise).
  static TApplicationCommuneNorvel& GetApplicationCommuneNorvel();
};

class TApplicationCommuneGraphique : public TApplicationCommuneNorvel {
 public:
  using TApplicationCommuneNorvel::TApplicationCommuneNorvel;

  // Registers the message-handler stack first, then the inherited steps, the
  // assertion hook, and the write-access check of the all-users data folder
  // (its rights are left as installed).
  void Initialize() override;
  void Finalize() override;
  // The message through the display installed (the windows' wait window),
  // else through the handler stack (standard error without handler).
  void AfficherMessage(const std::string& titre, const std::string& message) override;
  void SurErreurService(const Intf<IResultat>& resultat) override;

  using TAffichageMessage = std::function<void(const std::string& titre, const std::string& message)>;
  // Installed by the windowed modes; empty: the handler stack.
  void SetAffichageMessage(TAffichageMessage affichage) { FAffichageMessage = std::move(affichage); }

 private:
  TAffichageMessage FAffichageMessage;
};

class TApplicationKC : public TApplicationCommuneGraphique {
 public:
  using TApplicationCommuneGraphique::TApplicationCommuneGraphique;

  void Initialize() override;
  void LancerApplication() override;
  void Finalize() override;

  // The hint manager's default class and its filtering of the application's
  // events (nothing without windows).
  virtual void InitialiserHints();
  // The hint manager, from Initialize to Finalize in the modes that show
  // windows; null otherwise.
  ui::THintManager* GetHintManager() const { return FHintManager.get(); }
  // Registers with the image cache, under each treated image's name (PNG),
  // the treatment writing its letter (string table) over its base square.
  void InitTraitementsImage(ui::IGestionCacheImages& cache);
  virtual int32_t CreerRaccourciServeurDonnees(int32_t /*numero*/) { return kRaccourciNonCree; }
  virtual int32_t CreerRaccourciServeurSecondaire(int32_t /*numero*/) { return kRaccourciNonCree; }
  // The version as four numbers joined by ".".
  virtual std::string StrTitreApplicationKC();
  int32_t CreerRaccourciBureau(const std::string& nom, const std::string& description, const std::string& arguments);

  // The critical stop: the message (when not empty), the journal entry, then
  // the end of the program (also when one of those raised) with the exit code
  // kCodeSortieArretCritique: the program failed.
  static constexpr int kCodeSortieArretCritique = 1;
  void AfficherErreurCritiqueEtTerminerApplication(const std::string& titre, const std::string& message);

  static TApplicationKC& GetApplicationKC();

 private:
  // The image cache's replacement texts, kept while the cache is registered.
  Intf<ui::IFournisseurTexteRemplacementImage> FFournisseurTexteRemplacement;
  // Freed where the manager's class is known (the constructors are inherited).
  struct TLibererHintManager {
    void operator()(ui::THintManager* manager) const;
  };
  std::unique_ptr<ui::THintManager, TLibererHintManager> FHintManager;
};

class TApplicationKCBase : public TApplicationKC {
 public:
  using TApplicationKC::TApplicationKC;

  void Initialize() override;
  void Finalize() override;

  // Type 0 and an empty login: no dynamic information for a user.
  virtual void TypeUtilisateursInfosDynamiques(uint8_t& typeUtilisateurs, std::string& login) {
    typeUtilisateurs = 0;
    login.clear();
  }
  // The subscriber of the modification-mode notification.
  void NotifierChangmentUtilisateurInfosDynamiques();

  static TApplicationKCBase& GetApplicationKCBase();

 private:
  int FAbonnementModeModification = 0;
};

}  // namespace kc
