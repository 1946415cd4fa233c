#pragma once
// The special folders: where every file that the program keeps outside its
// own folder goes (journals, settings files, caches, per-planning data), and
// the list of settings persistences by folder level.
//
// Roots (Linux paths):
//   0, all users' application data: /var/lib
//   1, the user's application data: $XDG_DATA_HOME (default ~/.local/share;
//      without either variable, asking for root 1 raises EErreurChemin)
//   2, the temporary folder:        $TMPDIR, or /tmp when it is empty
// $KC_DOSSIERS_DONNEES moves roots 0 and 1 to its "commun" and "utilisateur"
// sub-folders (tests, a user install). The machine root of the settings store
// may override roots 0 and 1: key "SOFTWARE\Norvel\SurchargeRepertoiresWindows",
// string values "CSIDL_COMMON_APPDATA" and "CSIDL_APPDATA".
// Under a root: "Norvel", the product, the application, then "TOUTES
// VERSIONS" or "VERSION 12-0 (label)" by level.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "app/InformationApplication.h"
#include "core/object/Interface.h"
#include "core/object/ObjetInterfacable.h"
#include "core/settings/TypeVersion.h"
#include "platform/Xml.h"

namespace kc {

enum TypeNiveauDossierSpecial : uint8_t {
  NDS_Societe,
  NDS_Produit,
  NDS_Application,
  NDS_ApplicationCommun,
  NDS_AppliVersionnee,
};

// Options of a folder (bits).
inline constexpr uint8_t kOptionCreerDossier = 1;  // create it with every missing parent
inline constexpr uint8_t kOptionLangue = 2;        // append the language code in capitals

struct IDossierSpecial : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{97D44588-E77B-4674-AF7C-41BC63C241CF}");
  virtual void CheminDossier(uint8_t racine, TypeNiveauDossierSpecial niveau, uint8_t options,
                             const std::string& sousDossier, std::string& chemin) = 0;
  virtual void CheminDossierApplication(const std::string& nomApplication, uint8_t racine,
                                        TypeNiveauDossierSpecial niveau, uint8_t options,
                                        const std::string& sousDossier, std::string& chemin) = 0;
  // The data folder of an execution context (not created). A context name
  // that is empty, absolute, holds a separator or is "." or ".." raises
  // platform::EErreurChemin naming it.
  virtual void DossierDuContexte(IContexteExecution* contexte, std::string& chemin) = 0;
  virtual void GetDossierDonnees(std::string& chemin) = 0;
  // Sets the data folder and creates it; whether it exists afterwards.
  virtual bool SetDossierDonnees(const std::string& chemin) = 0;
};

// A settings persistence of one folder level: its XML settings file (".xcfg"),
// loaded into a document whose root's children are the sections of their
// owners. Implemented by app/parametres/PersistanceParametres.h.
struct IPersistanceParametresApplicatif : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{82CD5F7D-0452-4735-A581-B3FB0563599B}");
  // Saves the document; false when it could not be written.
  virtual bool Enregistrer() = 0;
  // (Re)loads the file.
  virtual void Charger() = 0;
  // The root element; null when there is no document.
  virtual void GetRacine(platform::TNoeudXml& racine) = 0;
  // A section for reading: the file's own, else the model's (duModele true);
  // its "VERSION" (1 when absent or not an integer).
  virtual bool ChercherSection(std::string_view tag, platform::TNoeudXml& noeud, int& version, bool& duModele) = 0;
  // A section for writing, created at the end of the root's children when
  // missing (or when recreer drops the existing one); "VERSION" set when
  // version is not 0.
  virtual void GetSection(std::string_view tag, int version, platform::TNoeudXml& noeud, bool recreer) = 0;
  // The root's "VERSION" (numbers joined by "."); raises EConvertError
  // "'%s' n'est pas une valeur entière correcte" for a part that is not a number.
  virtual void GetVersion(TypeVersion& version) = 0;
  // Replaces the document by an empty one and saves it.
  virtual void Reinitialiser() = 0;
  virtual TypeNiveauDossierSpecial GetNiveauDossier() = 0;
};

struct IListePersistanceParametresApplicatif : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{B2EA519B-0992-4FCB-A983-1B7EDE147D27}");
  virtual bool GetPersistanceNiveau(TypeNiveauDossierSpecial niveau, Intf<IPersistanceParametresApplicatif>& p) = 0;
  // A second persistence of the same level raises.
  virtual void AjouterPersistance(const Intf<IPersistanceParametresApplicatif>& persistance) = 0;
};

class TDossierSpecial : public TImplemente<TObjetInterfacable, IDossierSpecial> {
 public:
  // Reads the overrides, asks Linux for the folders still empty, and sets
  // the data folder (the context's, or the versioned application folder).
  TDossierSpecial(const Intf<IInformationApplication>& information, IContexteExecution* contexte = nullptr);

  void CheminDossier(uint8_t racine, TypeNiveauDossierSpecial niveau, uint8_t options, const std::string& sousDossier,
                     std::string& chemin) override;
  void CheminDossierApplication(const std::string& nomApplication, uint8_t racine, TypeNiveauDossierSpecial niveau,
                                uint8_t options, const std::string& sousDossier, std::string& chemin) override;
  void DossierDuContexte(IContexteExecution* contexte, std::string& chemin) override;
  void GetDossierDonnees(std::string& chemin) override { chemin = FDossierDonnees; }
  bool SetDossierDonnees(const std::string& chemin) override;

  // The root folders as Linux gives them (environment applied).
  static std::string RacineTousUtilisateurs();
  static std::string RacineUtilisateur();
  static std::string RacineTemporaire();

 private:
  Intf<IInformationApplication> FInformation;
  std::string FDossierDonnees;
  std::string FDossierTousUtilisateurs;
  std::string FErreurRacineUtilisateur;  // why there is no per-user folder, when there is none
  std::string FDossierUtilisateur;
};

class TListePersistanceParametresApplicatif
    : public TImplemente<TObjetInterfacable, IListePersistanceParametresApplicatif> {
 public:
  bool GetPersistanceNiveau(TypeNiveauDossierSpecial niveau, Intf<IPersistanceParametresApplicatif>& p) override;
  void AjouterPersistance(const Intf<IPersistanceParametresApplicatif>& persistance) override;

 private:
  std::map<TypeNiveauDossierSpecial, Intf<IPersistanceParametresApplicatif>> FPersistances;
};

}  // namespace kc
