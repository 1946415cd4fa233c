#pragma once
// The application information (kind of application, product, version) and
// the execution context of a process (its name, the published planning it
// serves, and its kind).

#include <cstdint>
#include <string>
#include <vector>

#include "core/object/Interface.h"
#include "core/object/ObjetInterfacable.h"
#include "core/settings/ProduitNorvel.h"
#include "core/settings/TypeVersion.h"

namespace kc {

enum TypeGenreApplicationNorvel : uint8_t {
  ROZ_Monoposte,
  ROZ_Client,
  ROZ_ServeurDonnees,
  ROZ_Relais,
  ROZ_ServeurHttp,
  ROZ_Controleur,
  ROZ_ServiceWeb,
  ROZ_AdminServeurDonnees,
  ROZ_AdminRelais,
  ROZ_AdminServeurHttp,
  ROZ_AdminControleur,
  ROZ_AdminServiceWeb,
  ROZ_ProfNote,
  ROZ_Indefini,
};

// "MONOPOSTE" ... "PROFNOTE", and "INDEFINI" for ROZ_Indefini.
const char* CodeGenreApplication(TypeGenreApplicationNorvel genre);

struct IInformationApplication : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{BA438C2C-D1FB-4457-82B3-52BF1C57E4E1}");
  virtual TypeGenreApplicationNorvel GetGenre() = 0;
  virtual TypeVersion GetVersion() = 0;
  virtual std::string GetNomProduit() = 0;
  virtual std::string GetNomApplication() = 0;
  virtual std::string GetNomProduitEtVersion() = 0;
  // The program's own version as text (flags: bit 1 start empty, bit 2 start
  // with the application name, else with the product name).
  virtual std::string TexteVersion(int nombre, uint32_t drapeaux) = 0;
  virtual std::string TexteVersionDe(const TypeVersion& version, int nombre, uint32_t drapeaux) = 0;
  virtual std::string TexteProduitVersion(const TypeVersion& version, int nombre,
                                          TypeGenreApplicationNorvel genre, uint8_t produit, uint32_t drapeaux) = 0;
  virtual int NombreNumeros(int a, int b) = 0;
  virtual std::string GetDesignation() = 0;
  virtual std::string GetCodeGenre() = 0;
  virtual std::string GetNomVersion() = 0;
  virtual std::string NomDeVersion(int majeure) = 0;
  virtual std::string GetCodePays() = 0;
  virtual TypeProduitNorvel GetProduit() = 0;
};

// The product's application information.
class TInformationApplicationKC : public TImplemente<TObjetInterfacable, IInformationApplication> {
 public:
  // The program's version: 12.0.2.
  static TypeVersion VersionProgramme() { return TypeVersion{12, 0, 2}; }

  explicit TInformationApplicationKC(TypeGenreApplicationNorvel genre,
                                     TypeVersion version = VersionProgramme());

  TypeGenreApplicationNorvel GetGenre() override { return FGenre; }
  TypeVersion GetVersion() override { return FVersion; }
  std::string GetNomProduit() override { return FNomProduit; }
  std::string GetNomApplication() override { return FNomApplication; }
  std::string GetNomProduitEtVersion() override { return FNomProduit + " " + FNomVersion; }
  std::string TexteVersion(int nombre, uint32_t drapeaux) override { return TexteVersionDe(FVersion, nombre, drapeaux); }
  std::string TexteVersionDe(const TypeVersion& version, int nombre, uint32_t drapeaux) override;
  std::string TexteProduitVersion(const TypeVersion& version, int nombre, TypeGenreApplicationNorvel genre,
                                  uint8_t produit, uint32_t drapeaux) override;
  int NombreNumeros(int a, int b) override { return a + b > 1 ? a + b : 1; }
  std::string GetDesignation() override { return FNomProduit; }
  std::string GetCodeGenre() override { return CodeGenreApplication(FGenre); }
  std::string GetNomVersion() override { return FNomVersion; }
  std::string NomDeVersion(int majeure) override;
  std::string GetCodePays() override { return "fr"; }
  TypeProduitNorvel GetProduit() override { return PNV_KC; }

 private:
  TypeGenreApplicationNorvel FGenre;
  TypeVersion FVersion;
  std::string FNomProduit = "KALEIDOCHRONE";
  std::string FNomApplication;
  std::string FNomVersion;
};

// The name of an application kind with the product: "Service web KALEIDOCHRONE".
std::string NomAvecGenre(const std::string& nom, TypeGenreApplicationNorvel genre);

Intf<IInformationApplication> CreerInformationApplication();

struct IContexteExecution : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{5C2F8E41-7A93-4B6D-9E0C-1D4A7B3F6E28}");
  virtual std::string GetNom() = 0;
  virtual std::string GetTexteAttache() = 0;
  virtual void SetTexteAttache(const std::string& texte) = 0;
  // 0 servers, 1 plannings, 2 installations, 3 the versioned folder itself.
  virtual uint8_t GetGenre() = 0;
};

class TContexteExecution : public TImplemente<TObjetInterfacable, IContexteExecution> {
 public:
  TContexteExecution(uint8_t genre, std::string nom) : FGenre(genre), FNom(std::move(nom)) {}
  std::string GetNom() override { return FNom; }
  std::string GetTexteAttache() override { return FTexteAttache; }
  void SetTexteAttache(const std::string& texte) override { FTexteAttache = texte; }
  uint8_t GetGenre() override { return FGenre; }

 private:
  uint8_t FGenre;
  std::string FNom;
  std::string FTexteAttache;
};

// A context of kind 1 named nom; when nom is empty, the value of the switch
// "Plannings", else the default name of the running executable.
Intf<IContexteExecution> CreerContexteExecution(const std::string& nom);
// The absolute path of the running executable (/proc/self/exe).
std::string CheminExecutable();
// The GUID text built from the MD5 of the path upper-cased (a..z only).
std::string NomContexteParDefaut(const std::string& cheminExecutable);

}  // namespace kc
