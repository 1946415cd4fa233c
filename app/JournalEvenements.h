#pragma once
// The event journals: notable events (start-up, base operations, backups,
// imports and exports, security events) go by category and level to two
// journals at once, reached through the extension registry as
// IJournauxEvenements:
//  - the HTML journal: "Journal.log" in the folder "JournalEvenements" of the
//    data folder, a page that a browser shows as a filterable, sortable table
//    (a viewer header, then one script line per event), rotated above
//    1,000,000 bytes with ten backups kept;
//  - the system journal (syslog) in place of the Windows event log.
// An event is written when its category is declared and active at the
// event's level. Writing never raises to the caller.
// Main thread only (the HTML file may be shared with other processes).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/base/DateTime.h"
#include "core/object/Interface.h"
#include "core/object/ObjetInterfacable.h"
#include "core/stream/FormateurTexte.h"
#include "core/stream/Stream.h"

namespace kc {

// The priorities of an event.
inline constexpr const char* cPrioriteInformations = "Informations";
inline constexpr const char* cPrioriteAvertissement = "Avertissement";
inline constexpr const char* cPrioriteAnomalie = "Anomalie";
inline constexpr const char* cPrioriteSuccesSecurite = "SuccesSecurite";
inline constexpr const char* cPrioriteEchecSecurite = "EchecSecurite";

// The category every journal starts with.
inline constexpr const char* cCategorieInterne = "Interne";

struct TCategorie {
  std::string FIdent;
  std::string FNom;
  std::string FDescription;
  uint32_t FIDMessages = 0;  // the event identifier in the system journal
  bool FObligatoire = false;
  int32_t FNiveauActivationMax = 0;
  int32_t FNiveauActivation = 0;
};

struct IJournalEvenements : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{BE4C30A3-9420-45EA-9283-8518D5A630CE}");
  // Writes one event when the category is active at that level; never raises.
  virtual void Ecrire(std::string_view categorie, std::string_view priorite, std::string_view description,
                      std::string_view detail, int32_t niveau) = 0;
  // Creates the category, replacing one with the same key.
  virtual void DeclarerCategorie(std::string_view cle, std::string_view nom, std::string_view description,
                                 uint32_t idMessages, bool obligatoire, int32_t niveauActivationMax,
                                 int32_t niveauActivation) = 0;
  virtual void Afficher() = 0;
  // Sets the category's level; the category, or null when the key is unknown.
  virtual TCategorie* SetNiveauActivation(std::string_view cle, int32_t niveau) = 0;
};

struct IJournalEvenementsFichier : IJournalEvenements {
  static constexpr TGUID IID = TGUID::Parse("{EA277627-289A-4434-93DA-8AB7513BAA7A}");
  // The journal file's path (a Linux path); empty when no data folder is known.
  virtual std::string GetNomFichier() = 0;
  // The journal file's stream, opened (and created with its header) when
  // needed; null when it cannot be.
  virtual TStream* GetFlux() = 0;
  virtual int32_t GetNombreSauvegardes() = 0;
  virtual void SetNombreSauvegardes(int32_t nombre) = 0;
};

struct IJournauxEvenements : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{1BDF5D05-4FA1-4F53-8A36-8E61D8EABA88}");
  static constexpr int kJournalHTML = 0;
  static constexpr int kJournalSysteme = 1;
  // The HTML journal with its defaults in slot 0, the system journal in slot 1.
  virtual void CreerJournaux() = 0;
  // To each journal whose slot is filled and active; never raises.
  virtual void Ecrire(std::string_view categorie, std::string_view priorite, std::string_view description,
                      std::string_view detail, int32_t niveau) = 0;
  // To each filled slot, active or not.
  virtual void DeclarerCategorie(std::string_view cle, std::string_view nom, std::string_view description,
                                 uint32_t idMessages, bool obligatoire, int32_t niveauActivationMax,
                                 int32_t niveauActivation) = 0;
  virtual TCategorie* SetNiveauActivation(std::string_view cle, int32_t niveau) = 0;
  virtual void SetActif(int emplacement, bool actif) = 0;
  virtual Intf<IJournalEvenements> GetJournal(int emplacement) = 0;
  // The file's path when that journal is a file journal, else empty.
  virtual std::string GetNomFichier(int emplacement) = 0;
  virtual TStream* GetFlux(int emplacement) = 0;
  virtual void Afficher(int emplacement) = 0;
};

// The categories of a journal, and the activity test.
class TCustomJournalEvenements : public TObjetInterfacable {
 public:
  // Every journal starts with "Interne" (level 1, maximum 1, mandatory, id 1).
  TCustomJournalEvenements();
  // True when the category is declared and its level is at least niveau.
  bool EstActive(std::string_view cle, int32_t niveau) const;
  const TCategorie* Categorie(std::string_view cle) const;

 protected:
  void DeclarerCategorieCommune(std::string_view cle, std::string_view nom, std::string_view description,
                                uint32_t idMessages, bool obligatoire, int32_t niveauActivationMax,
                                int32_t niveauActivation);
  TCategorie* SetNiveauActivationCommun(std::string_view cle, int32_t niveau);

 private:
  std::map<std::string, std::unique_ptr<TCategorie>, std::less<>> FCategories;
};

class TJournalEvenementsHTML : public TImplemente<TCustomJournalEvenements, IJournalEvenementsFichier> {
 public:
  static constexpr int64_t kTailleMaxDefaut = 1000000;
  static constexpr int32_t kNombreSauvegardesDefaut = 10;

  // An empty folder: the data folder of IDossierSpecial joined with
  // "JournalEvenements", asked for when the file is first needed.
  explicit TJournalEvenementsHTML(std::string dossier = {}, std::string nomBase = "Journal");

  void Ecrire(std::string_view categorie, std::string_view priorite, std::string_view description,
              std::string_view detail, int32_t niveau) override;
  void DeclarerCategorie(std::string_view cle, std::string_view nom, std::string_view description,
                         uint32_t idMessages, bool obligatoire, int32_t niveauActivationMax,
                         int32_t niveauActivation) override;
  // Copies the journal to the temporary folder as an ".html" page and opens it
  // with xdg-open when a graphical session is there.
  void Afficher() override;
  TCategorie* SetNiveauActivation(std::string_view cle, int32_t niveau) override;
  std::string GetNomFichier() override;
  TStream* GetFlux() override;
  int32_t GetNombreSauvegardes() override { return FNombreSauvegardes; }
  void SetNombreSauvegardes(int32_t nombre) override { FNombreSauvegardes = nombre; }

  // The path of the ".html" copy that Afficher writes.
  std::string NomFichierAffichage() const;
  // The viewer header that starts every journal file (without the byte-order
  // mark, which the formatter writes first).
  static std::string_view EnTete();
  // A text as the inside of a double-quoted script string that stays on one
  // line and cannot end the script.
  static std::string EchapperPourScript(std::string_view texte);

 protected:
  ~TJournalEvenementsHTML() override;
  bool ChercherInterface(const TGUID& iid, void** obj) override;

 private:
  // Opens the file, creating it with its header when it does not exist.
  bool Ouvrir();
  void Fermer();
  void EcrireLigne(std::string_view nomCategorie, std::string_view priorite, std::string_view description,
                   std::string_view detail, TDateTime moment);
  void Rotation(TDateTime moment);
  void SupprimerSauvegardeEnTrop();

  std::string FDossier;
  std::string FNomBase;
  std::string FExtension = ".log";
  std::string FPrefixeSauvegarde = "Backup";
  int64_t FTailleMax = kTailleMaxDefaut;
  int32_t FNombreSauvegardes = kNombreSauvegardesDefaut;
  std::unique_ptr<TFileStream> FFlux;
  TPossede<TFormateurTexte> FFormateur;
};

// Where the system journal's events go: syslog(3) unless replaced (tests).
class ISortieJournalSysteme {
 public:
  virtual ~ISortieJournalSysteme() = default;
  virtual void Ecrire(std::string_view identifiant, int prioriteSyslog, uint32_t idMessage,
                      std::string_view message) = 0;
};
// Replaces the process's output of the system journal; answers the previous
// one. Null restores syslog.
std::shared_ptr<ISortieJournalSysteme> DefinirSortieJournalSysteme(std::shared_ptr<ISortieJournalSysteme> sortie);

// The event types of the system journal.
inline constexpr uint16_t EVENTLOG_ERROR_TYPE = 1;
inline constexpr uint16_t EVENTLOG_WARNING_TYPE = 2;
inline constexpr uint16_t EVENTLOG_INFORMATION_TYPE = 4;
inline constexpr uint16_t EVENTLOG_AUDIT_SUCCESS = 8;
inline constexpr uint16_t EVENTLOG_AUDIT_FAILURE = 16;

// Writes events under the source's name: error LOG_ERR, warning and audit
// failure LOG_WARNING, information LOG_INFO, audit success LOG_NOTICE.
class TEventLogger {
 public:
  explicit TEventLogger(std::string nomSource) : FNomSource(std::move(nomSource)) {}
  // No source to register with syslog: nothing.
  void AjouterClesDeRegistre(std::string_view /*fichierMessage*/) {}
  void LogMessage(std::string_view message, uint16_t typeEvenement, uint32_t idMessage, uint16_t categorie);
  void EcrireMessageErreur(std::string_view message, uint32_t idMessage, uint16_t categorie);
  void EcrireMessageAvertissement(std::string_view message, uint32_t idMessage, uint16_t categorie);
  void EcrireMessageInformation(std::string_view message, uint32_t idMessage, uint16_t categorie);
  void EcrireMessageSuccesSecurite(std::string_view message, uint32_t idMessage, uint16_t categorie);
  void EcrireMessageEchecSecurite(std::string_view message, uint32_t idMessage, uint16_t categorie);
  const std::string& NomSource() const { return FNomSource; }

 private:
  std::string FNomSource;
};

class TJournalEvenementsWindows : public TImplemente<TCustomJournalEvenements, IJournalEvenements> {
 public:
  // The source is the executable's file name.
  TJournalEvenementsWindows();
  // Message: key CR LF description CR LF detail CR LF; identifier: the
  // category's; type by the priority (any unknown priority is an error).
  void Ecrire(std::string_view categorie, std::string_view priorite, std::string_view description,
              std::string_view detail, int32_t niveau) override;
  void DeclarerCategorie(std::string_view cle, std::string_view nom, std::string_view description,
                         uint32_t idMessages, bool obligatoire, int32_t niveauActivationMax,
                         int32_t niveauActivation) override;
  // The system journal has no viewer to open: nothing.
  void Afficher() override {}
  TCategorie* SetNiveauActivation(std::string_view cle, int32_t niveau) override;

 private:
  TEventLogger FLogger;
};

class TJournaux : public TImplemente<TObjetInterfacable, IJournauxEvenements> {
 public:
  static constexpr int kNombreEmplacements = 2;
  void CreerJournaux() override;
  void Ecrire(std::string_view categorie, std::string_view priorite, std::string_view description,
              std::string_view detail, int32_t niveau) override;
  void DeclarerCategorie(std::string_view cle, std::string_view nom, std::string_view description,
                         uint32_t idMessages, bool obligatoire, int32_t niveauActivationMax,
                         int32_t niveauActivation) override;
  TCategorie* SetNiveauActivation(std::string_view cle, int32_t niveau) override;
  void SetActif(int emplacement, bool actif) override;
  Intf<IJournalEvenements> GetJournal(int emplacement) override;
  std::string GetNomFichier(int emplacement) override;
  TStream* GetFlux(int emplacement) override;
  void Afficher(int emplacement) override;
  // Puts a journal in a slot (tests, other journals).
  void SetJournal(int emplacement, Intf<IJournalEvenements> journal);

 private:
  struct TEmplacement {
    Intf<IJournalEvenements> Journal;
    bool Actif = true;
  };
  TEmplacement* Emplacement(int emplacement);
  TEmplacement FEmplacements[kNombreEmplacements];
};

// The categories of the product's application, in order: "Application" (10),
// "Base" (2), "Archivage" (3), "Sauvegarde" (4), "Import" (7), "Export" (8),
// "Sécurité" (9), each at level 1, maximum 1, mandatory.
void DeclarerCategoriesJournaux(IJournauxEvenements& journaux);

}  // namespace kc
