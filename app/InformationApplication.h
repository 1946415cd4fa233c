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
  GAN_Monoposte,
  GAN_Client,
  GAN_ServeurDonnees,
  GAN_Relais,
  GAN_ServeurHttp,
  GAN_Controleur,
  GAN_ServiceWeb,
  GAN_AdminServeurDonnees,
  GAN_AdminRelais,
  GAN_AdminServeurHttp,
  GAN_AdminControleur,
  GAN_AdminServiceWeb,
  GAN_ProfNote,
  GAN_Indefini,
};

// "MONOPOSTE" ... "PROFNOTE", and "INDEFINI" for GAN_Indefini.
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

// The generic application information: a designation and a version. The
// product's class gives the version names and texts.
class TInformationApplication : public TImplemente<TObjetInterfacable, IInformationApplication> {
 public:
  // Kind GAN_Indefini, product and designation `designation`, country code of
  // the process's country of distribution.
  TInformationApplication(std::string designation, TypeVersion version);

  TypeGenreApplicationNorvel GetGenre() override { return FGenre; }
  TypeVersion GetVersion() override { return FVersion; }
  std::string GetNomProduit() override { return FNomProduit; }
  std::string GetNomApplication() override { return FNomApplication; }
  std::string GetNomProduitEtVersion() override { return FNomProduitEtVersion; }
  std::string TexteVersion(int nombre, uint32_t drapeaux) override { return TexteVersionDe(FVersion, nombre, drapeaux); }
  // The first `nombre` numbers joined by ".".
  std::string TexteVersionDe(const TypeVersion& version, int nombre, uint32_t drapeaux) override;
  // Another product: its name with the kind, " ", its first `nombre` numbers.
  std::string TexteProduitVersion(const TypeVersion& version, int nombre, TypeGenreApplicationNorvel genre,
                                  uint8_t produit, uint32_t drapeaux) override;
  // max(1, a + b).
  int NombreNumeros(int a, int b) override { return a + b > 1 ? a + b : 1; }
  std::string GetDesignation() override { return FDesignation; }
  std::string GetCodeGenre() override { return FCodeGenre; }
  std::string GetNomVersion() override { return FNomVersion; }
  std::string NomDeVersion(int majeure) override = 0;
  std::string GetCodePays() override { return FCodePays; }
  TypeProduitNorvel GetProduit() override { return FProduit; }

 protected:
  TypeGenreApplicationNorvel FGenre = GAN_Indefini;
  TypeVersion FVersion;
  std::string FNomProduit;
  std::string FNomApplication;
  std::string FNomProduitEtVersion;
  std::string FNomVersion;
  std::string FDesignation;
  std::string FCodeGenre;
  std::string FCodePays;
  TypeProduitNorvel FProduit = PNV_NONASSIGNE;
};

// The product's application information.
class TInformationApplicationKC : public TInformationApplication {
 public:
  // The program's version: 12.0.2.
  static TypeVersion VersionProgramme() { return TypeVersion{12, 0, 2}; }

  explicit TInformationApplicationKC(TypeGenreApplicationNorvel genre,
                                     TypeVersion version = VersionProgramme());

  // Flags: bit 1 start empty, bit 2 start with the application name, else
  // with the product name; then the version's name and its other numbers.
  std::string TexteVersionDe(const TypeVersion& version, int nombre, uint32_t drapeaux) override;
  std::string TexteProduitVersion(const TypeVersion& version, int nombre, TypeGenreApplicationNorvel genre,
                                  uint8_t produit, uint32_t drapeaux) override;
  // The major number + 2002 above 3 ("2014" for 12), else the number itself.
  std::string NomDeVersion(int majeure) override;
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
