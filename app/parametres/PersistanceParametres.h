#pragma once
// XML settings files (".xcfg"), shared by every process of the product on the
// machine: TPersistanceParametresApplicatif owns one file, loads it into a
// document, hands its sections to the objects that keep their settings there
// and saves the whole document.
//
// Loads and saves of one file are serialised between processes by a flock on
// ".<MD5 of the lower-cased full path, 32 upper-case hex digits>.lock" in the
// file's folder (no lock file can be made: the load or save goes on without
// it). Saves are atomic; a new file gets 0640 (sections hold scrambled
// credentials). A file that does not load (not XML, root not "ROOT", above
// kTailleMaxFichierXcfg) is kept as "<file>.bad" (replacing an older one), an
// entry goes to the journals (category "Application", priority "Anomalie"),
// and the document starts empty.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "app/Dossiers.h"
#include "core/object/Interface.h"
#include "core/object/ObjetInterfacable.h"
#include "platform/Xml.h"

namespace kc {

inline constexpr size_t kTailleMaxFichierXcfg = 16u << 20;

// The fetcher of the configuration model (the settings of the current
// version kept by the data server), implemented by the client-server layer.
struct IRecuperateurConfiguration : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{4DCE8772-2590-4388-B0B2-A5654DC7D69C}");
  // Stores the document as the model of the current version.
  virtual void Sauvegarder(const platform::TDocumentXml& document) = 0;
  // The model; false when there is none.
  virtual bool Recuperer(platform::TDocumentXml& document) = 0;
};

class TPersistanceParametresApplicatif : public TImplemente<TObjetInterfacable, IPersistanceParametresApplicatif> {
 public:
  // chemin empty: the executable's path with ".xcfg" for extension; a folder
  // (ending with "\" or "/"): the executable's name with ".xcfg" in it;
  // otherwise the file itself. Level 0.
  TPersistanceParametresApplicatif(const std::string& chemin, const Intf<IRecuperateurConfiguration>& configuration);
  // nomFichier (default "config.xcfg") in the machine-wide application data
  // folder of that level (created).
  TPersistanceParametresApplicatif(IDossierSpecial& dossiers, const Intf<IRecuperateurConfiguration>& configuration,
                                   const std::string& nomFichier, TypeNiveauDossierSpecial niveau);
  // The executable's name with ".xcfg" in the application's folder; level 2.
  TPersistanceParametresApplicatif(IDossierSpecial& dossiers, const Intf<IRecuperateurConfiguration>& configuration);

  bool Enregistrer() override;
  void Charger() override;
  void GetRacine(platform::TNoeudXml& racine) override;
  bool ChercherSection(std::string_view tag, platform::TNoeudXml& noeud, int& version, bool& duModele) override;
  void GetSection(std::string_view tag, int version, platform::TNoeudXml& noeud, bool recreer) override;
  void GetVersion(TypeVersion& version) override;
  void Reinitialiser() override;
  TypeNiveauDossierSpecial GetNiveauDossier() override { return FNiveau; }

  // The file (a Linux path) and its lock file.
  const std::string& Chemin() const { return FChemin; }
  // Why the last save failed (the file and the system's reason); empty after
  // a save that wrote the file.
  const std::string& DerniereErreur() const { return FDerniereErreur; }
  static std::string CheminVerrou(const std::string& chemin);
  // A new empty document: the declaration and the element "ROOT".
  static platform::TDocumentXml DocumentVide();

 private:
  static platform::TNoeudXml Enfant(const platform::TNoeudXml& parent, std::string_view tag);

  Intf<IRecuperateurConfiguration> FConfiguration;
  TypeNiveauDossierSpecial FNiveau = NDS_Societe;
  platform::TDocumentXml FDocument;
  std::optional<platform::TDocumentXml> FModele;
  bool FModeleLu = false;
  std::string FChemin;
  std::string FDerniereErreur;
};

}  // namespace kc
