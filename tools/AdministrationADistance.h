#pragma once
// The remote administration of a server by the machine's administration
// program:
//   - TPersistanceInfosServeursAdministres: the machine-wide list of the
//     administrable servers, "ListeServeursAdministrables.xml" in the
//     component's folder, read and written as a settings file under its own
//     lock file (owned by the administration group, 0660; a wait above the
//     limit fails and changes nothing). Entries are selected by comparing
//     values in code.
//   - TGestionAdministrationADistance: the server's administration pipe
//     (peers checked against root, this user and the administration group),
//     the administration services registered on it, the labels kept in the
//     application settings file and shown in the service description, the
//     declaration in the list, the announcement to the administration
//     program's declaration pipes (the old version's first after an update),
//     and the notifications broadcast to every connected administration
//     program (stop for update, progress, server messages).
// Main thread only.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/Dossiers.h"
#include "app/JournalEvenements.h"
#include "clientserver/session/TraitementDiffere.h"
#include "core/settings/TypeVersion.h"
#include "tools/AdministrationADistance_idl.h"
#include "tools/InterlocuteursCanalLocal.h"
#include "tools/ServicesAdministration.h"

namespace kc {

inline constexpr const char* kNomFichierListeServeursAdministrables = "ListeServeursAdministrables.xml";
inline constexpr const char* kNomVerrouListeServeursAdministrables = ".ListeServeursAdministrables.lock";
// The longest label, and the longest text of the list kept from the file.
inline constexpr size_t kLongueurMaxLibelle = 256;
inline constexpr size_t kLongueurMaxTexteListe = 4096;
// The client kind of the administration channels.
inline constexpr uint32_t kTypeClientAdministration = 2048;

// Demarrer's options.
inline constexpr uint32_t kAdminDeclarerDansListe = 1;
inline constexpr uint32_t kAdminActiverTube = 2;
inline constexpr uint32_t kAdminAnnoncer = 4;

struct TypeInfosServeurAdministre {
  std::string NomTubeNomme;
  std::string Nom;
  std::string Descriptif;
  std::string IdentifiantServiceWindows;
  std::string CheminCompletExe;
  TypeVersion Version;
  std::string GUID;
};

// Registers the type information of the interfaces of AdministrationADistance.idl
// (once).
void DeclarerInterfacesAdministration();

// The pipe names.
std::string NomTubeAdministration(const std::string& produit, const std::string& codeComposant,
                                  const std::string& distribution, const std::string& identifiantService);
std::string NomTubeDeclaration(const std::string& produit, const std::string& identifiantComposant,
                               const std::string& distribution, const TypeVersion& version);
// The standard description followed, when a trimmed label is not empty, by
// " (" Nom " - " Descriptif ")" (" - " only when both are present).
std::string DescriptionServiceAdministre(const std::string& standard, const std::string& nom,
                                         const std::string& descriptif);
// The group's id; empty when the group does not exist.
std::optional<gid_t> GroupeAdministration(const TReglagesCanauxLocaux& reglages);

class TPersistanceInfosServeursAdministres {
 public:
  // The list in `dossier` (a Linux folder, created when missing); its lock
  // file given to `groupe` when set; a wait for the lock above attenteMaxMs
  // raises.
  TPersistanceInfosServeursAdministres(std::string dossier, std::optional<gid_t> groupe,
                                       uint32_t attenteMaxMs = 10000);

  // Under the lock: entries whose executable is gone are dropped; an entry of
  // the same service identifier with the same pipe, labels, path and version
  // leaves the file as it is (false); otherwise the entry of that identifier
  // is replaced (its version, when different, in ancienneVersion) and the
  // file saved (the save's result).
  bool AjouterInfosServeur(const TypeInfosServeurAdministre& infos, TypeVersion& ancienneVersion);
  // Under the lock: the version of the entries of that executable (lower
  // case, else as given); saved when one matched.
  void MettreAJourVersionInstallation(const std::string& cheminCompletExe, const TypeVersion& version);
  // The entries as the file holds them (no lock, nothing removed).
  std::vector<TypeInfosServeurAdministre> Lire() const;

  std::string CheminFichier() const;
  std::string CheminVerrou() const;

 private:
  std::string FDossier;
  std::optional<gid_t> FGroupe;
  uint32_t FAttenteMaxMs;
};

struct IGestionAdministrationADistance : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{4CC6855B-ACCD-4589-98D3-5BFC1D32216C}");
  // kAdminActiverTube, kAdminDeclarerDansListe, kAdminAnnoncer, in that
  // order; a failure goes to the event journal, not to the caller.
  virtual void Demarrer(uint32_t options) = 0;
  virtual void MettreAJourVersionInstallation() = 0;
  virtual Intf<IInterlocuteurLocalServiceCommunication> Interlocuteur() = 0;
};

struct TParametresAdministrationADistance {
  std::string NomProduit;            // e.g. "KAL"
  std::string CodeComposant;         // e.g. "SERVICEWEB"
  std::string IdentifiantComposant;  // names the declaration pipes
  std::string CodeDistribution;
  TypeVersion Version;  // the running version (four numbers)
  // The systemd unit and its standard description; empty when not a service.
  std::string IdentifiantService;
  std::string DescriptionService;
  std::string CheminExecutable;
  // The component's folder that holds the list.
  std::string DossierListe;
  // The application settings file that keeps the labels (may be null).
  Intf<IPersistanceParametresApplicatif> Parametres;
  Intf<IJournauxEvenements> Journal;
  Intf<IGestionTraitementDiffere> Differes;
  TReglagesCanauxLocaux Reglages = TReglagesCanauxLocaux::Machine();
  // Changes the service description; TServiceControlManager's by default.
  std::function<bool(const std::string& service, const std::string& description)> ChangerDescription;
  uint32_t AttenteMaxVerrouMs = 10000;
  uint32_t DureeMaxAnnonceMs = 30000;
};

class TGestionAdministrationADistance
    : public TImplemente<TObjetInterfacable, IGestionAdministrationADistance, ILibellesAdministration,
                         INotifieurCSMiseAJour, INotificationsProgression, INotificationMessagesServeur> {
 public:
  explicit TGestionAdministrationADistance(TParametresAdministrationADistance parametres);
  ~TGestionAdministrationADistance() override;
  void AfterConstruction() override;

  void Demarrer(uint32_t options) override;
  void MettreAJourVersionInstallation() override;
  Intf<IInterlocuteurLocalServiceCommunication> Interlocuteur() override { return FLocal; }
  // Deactivates the pipe and forgets the services (before letting it go).
  void Terminer();

  // Labels: each bounded to kLongueurMaxLibelle characters (longer raises).
  void GetLibelles(std::string& nom, std::string& descriptif) override;
  void AffecterLibelles(const std::string& nom, const std::string& descriptif) override;

  // Broadcast one-way to every connected administration program that offers
  // the interface; then the stop reason "update" is recorded.
  void SurArretPourMiseAJour() override;
  void Instancier(const TGUID& AIdentifiant, const std::string& ACaption, uint32_t AOptions) override;
  void Liberer(const TGUID& AIdentifiant) override;
  void Afficher(const TGUID& AIdentifiant) override;
  void Masquer(const TGUID& AIdentifiant) override;
  void SetChangeTitre(const TGUID& AIdentifiant, const std::string& ATexte) override;
  void SetTexteInfo(const TGUID& AIdentifiant, const std::string& ATexte) override;
  void SetValeur(const TGUID& AIdentifiant, uint32_t AValeur) override;
  void SetValeurMin(const TGUID& AIdentifiant, uint32_t AValeurMin) override;
  void SetValeurMax(const TGUID& AIdentifiant, uint32_t AValeurMax) override;
  void Progresser(const TGUID& AIdentifiant, uint32_t AVariation) override;
  void SetOptions(const TGUID& AIdentifiant, uint32_t AOptions) override;
  void SurAjoutMessage(const std::string& AMessage, const std::string& ATitre) override;

  const std::string& NomTube() const { return FNomTube; }
  const TypeVersion& AncienneVersion() const { return FAncienneVersion; }
  TPersistanceInfosServeursAdministres& Liste() { return FListe; }

 private:
  template <class I, class F>
  void Diffuser(F&& appel);
  void LireLibelles();
  void MettreAJourDescription();
  void DeclarerServeur();
  // Connects to the declaration pipe, announces the start, closes.
  void Annoncer(const std::string& nomTube);

  TParametresAdministrationADistance FParametres;
  TPersistanceInfosServeursAdministres FListe;
  std::string FNomTube;
  Intf<IInterlocuteurLocalServiceCommunication> FLocal;
  std::string FNom, FDescriptif;
  TypeVersion FAncienneVersion;
};

}  // namespace kc
