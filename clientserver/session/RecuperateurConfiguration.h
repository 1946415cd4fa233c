#pragma once
// A copy of the settings document per program version, as a model file
// "<first>-<second, right-aligned on 2>.mxcfg" (2015.1: "2015- 1.mxcfg") in
// the models folder ("Modeles" under the all-users application folder of
// the common level), so that a newer version starts from the settings of the
// latest older one. At creation the models of the former folder (the
// all-users application folder) are moved there. When the models folder
// cannot be obtained, saving does nothing and recovering finds nothing (a
// journal line says why). A model is read through platform/Xml.h: one whose
// root is not "ROOT", or that does not load, is refused (nothing recovered);
// a file whose name is not two integers around a hyphen is skipped.
// Main thread only.

#include <string>

#include "app/Dossiers.h"
#include "app/InformationApplication.h"
#include "app/parametres/PersistanceParametres.h"

namespace kc {

inline constexpr const char* kSousDossierModeles = "Modeles";
inline constexpr const char* kExtensionModele = ".mxcfg";
inline constexpr const char* kMsgErreurLectureModele = "Erreur Lecture Fichier XML";
inline constexpr const char* kMsgRootInvalide = "root invalide";

// The model file name of a version ("%d-%2d.mxcfg" of its first two numbers).
std::string NomFichierModele(const TypeVersion& version);
// The first and second numbers a model's name (without extension) writes;
// false when it is not an integer, a hyphen and an integer (blanks before
// the second integer allowed, as the name format writes them).
bool LireNomModele(const std::string& nomSansExtension, int& premier, int& second);

class TRecuperateurConfiguration : public TImplemente<TObjetInterfacable, IRecuperateurConfiguration> {
 public:
  TRecuperateurConfiguration(Intf<IInformationApplication> information, Intf<IDossierSpecial> dossiers);

  // Creates the models folder when needed and writes the document to
  // GetFichierModele (nothing without a models folder).
  void Sauvegarder(const platform::TDocumentXml& document) override;
  // The model found by ChercherModele; false without one or when it is refused.
  bool Recuperer(platform::TDocumentXml& document) override;

  // The models folder (a Linux path ending with "/"); empty when it cannot
  // be obtained.
  virtual std::string GetDossierModeles();
  // The current version's model file; empty without a models folder.
  virtual std::string GetFichierModele();
  // The model of the greatest version strictly below the current version's
  // first two numbers; false when there is none.
  virtual bool ChercherModele(std::string& fichier);

 private:
  void MigrerModeles();

  Intf<IInformationApplication> FInformation;
  Intf<IDossierSpecial> FDossiers;
};

}  // namespace kc
