#pragma once
// External files: documents kept beside a base on disk (attached documents,
// letter templates, photos...). The table records, per file, its genre, its
// path under the genre's root folder, its size and its MD5; a file is served
// only when it matches them. Its contents travel in a TFluxSerialisable;
// refusals are raised as TResultatFichierExterne results.

#include <cstdint>
#include <string>

#include "core/base/EnumSet.h"
#include "core/stream/Parametres.h"  // EIntfCastError
#include "core/stream/Resultat.h"
#include "core/stream/Stream.h"
#include "core/xi/XiClientServeur.h"

namespace kc {

// A memory stream that is a serialisable object: written and read through a
// binary formatter (its bytes, then its position), created by name.
class TFluxSerialisable : public TObjetSerialisable, public TMemoryStream {
  KC_CLASSE(TFluxSerialisable, TObjetSerialisable)

 public:
  explicit TFluxSerialisable(bool libererSurDerniereRef = true) : TObjetSerialisable(libererSurDerniereRef) {}
  // Raises EIntfCastError when the formatter is not a binary one; the
  // position read must lie within the stream (else EReadError).
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
};

struct IResultatFichierExterne : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{707DD6AE-5280-4A3D-B3D1-197CB0909B91}");
  virtual uint8_t GetCode() = 0;
};

// Codes of the external-file results.
enum : uint8_t {
  kFichierExterneSucces = 0,
  kFichierExterneErreurIndeterminee = 1,
  kFichierExterneAbsentBase = 2,
  kFichierExterneUtilise = 3,
  kFichierExterneDesynchronise = 4,
  kFichierExterneErreurCopieFlux = 5,
  kFichierExterneArticleInexistant = 6,
  kFichierExterneErreurRepertoires = 7,
  kFichierExterneErreurRenommage = 8,
  kFichierExterneErreurSuppression = 9,
};

class TResultatFichierExterne : public TImplemente<TResultat, IResultatFichierExterne> {
  KC_CLASSE(TResultatFichierExterne, TResultat)

 public:
  explicit TResultatFichierExterne(bool libererSurDerniereRef = true) : TImplemente(libererSurDerniereRef) {}
  TResultatFichierExterne(uint8_t code, std::string detail) : TImplemente(true), FCode(code), FDetail(std::move(detail)) {}
  uint8_t GetCode() override { return FCode; }
  const std::string& Detail() const { return FDetail; }
  // The code's message, "%s (%s)" with the detail when there is one.
  std::string GetMessage() override;
  bool EstErreur() override { return FCode != 0; }
  // The inherited fields, the code as a Cardinal, the detail.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // The same; the code keeps the low byte of the Cardinal read.
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 private:
  uint8_t FCode = 0;
  std::string FDetail;
};

// Raises the exception of a result with that code and detail.
[[noreturn]] void LeverResultatFichierExterne(uint8_t code, const std::string& detail = {});

// Declares the classes of this unit in the meta-information registry, so
// that they can be read back by name.
void DeclarerClassesFichiersExternes();

enum class TypeOptionGenreFichierExterne : uint8_t {
  OGFEX_ASynchroniser, OGFEX_SuppressionFichiersObsoletes, OGFEX_APublier
};
using TypeOptionsGenreFichierExterne = EnumSet<TypeOptionGenreFichierExterne, 0, 2>;

// The folders of one genre of external files.
class TInfosGenreFichierExterne : public TObjet {
  KC_CLASSE(TInfosGenreFichierExterne, TObjet)

 public:
  int32_t FGenre = 0;
  std::string FRepertoireRacinePrincipal;
  std::string FSousRepertoireGenre;
  TypeOptionsGenreFichierExterne FOptions;

  // The main root and the genre's sub-folder, as an absolute path; "" when
  // the genre has no main root (never a folder relative to the process's).
  std::string GetRepertoireRacine() const;
};

// The map from numbers to objects (with the parameter blocks).
class TAssociationCardinalObjet;

// The external-file configuration of a base: the genres and their folders.
// Implemented with the table descriptors of the product; tests give their own.
struct IConfigurationFichierExterne : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{7593656A-2E11-4115-8FCD-9F8E02B1C904}");
  // The genre's description; none when the genre is not declared.
  virtual const TInfosGenreFichierExterne* GetInfosGenre(uint32_t genre) = 0;
  // Every declared genre: genre numbers to their TInfosGenreFichierExterne,
  // owned by the map, which the configuration keeps.
  virtual TAssociationCardinalObjet* GetAssociationGenres() = 0;
  // Declares the genres and their folders from the path of the base.
  virtual void Initialiser(const std::string& cheminBase) = 0;
  // Where the external-file service keeps what undoes the file operations
  // of a transaction; none by default.
  virtual std::string GetRepertoireTransactions() { return {}; }
};

struct IInstanciateurConfigurationFichierExterne : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{BF224183-B29F-4592-982E-F0E8ED7E8698}");
  virtual Intf<IConfigurationFichierExterne> CreerConfiguration() = 0;
};

struct TypeFichierExterne {
  uint32_t Ident = 0;
  uint32_t Genre = 0;
  std::string CheminRelatif;  // under the genre's root folder
  int64_t Taille = 0;
  std::string Checksum;  // MD5 of the bytes, 32 hexadecimal digits
};
BOOST_DESCRIBE_STRUCT(TypeFichierExterne, (), (Ident, Genre, CheminRelatif, Taille, Checksum))

class TXiFichierExterne_Base : public TXiClientServeur<TypeFichierExterne> {
 public:
  TXiFichierExterne_Base() { FIndexGenreChemin = DeclarerIndex(true, {"Genre", "CheminRelatif"}); }
  TIndexComparaison<TypeFichierExterne>* FIndexGenreChemin;
};

class TXiFichierExterne : public TXiFichierExterne_Base {
 public:
  void SetInstanciateur(Intf<IInstanciateurConfigurationFichierExterne> instanciateur) {
    FInstanciateur = std::move(instanciateur);
    FConfiguration = nullptr;
  }
  // Obtained from the instantiator on first use; none without one.
  Intf<IConfigurationFichierExterne> GetConfiguration();
  // A new configuration, set up from the path of the base.
  void InitialiserConfiguration(const std::string& cheminBase);
  std::string GetRepertoireRacine(uint32_t genre);
  std::string GetRepertoireRacinePrincipal(uint32_t genre);
  // The file-name part of the relative path; "" without article.
  std::string GetNomFichier(uint32_t numero) const;
  // The relative path joined under the genre's root; "" without article,
  // without root, or when the path would leave the root.
  std::string GetCheminComplet(uint32_t numero, bool avecPrefixeEtendu = false);
  // The file checked against its record; raises a TResultatFichierExterne
  // (codes 1 to 6) otherwise.
  TPossede<TFluxSerialisable> ChargerFichier(uint32_t numero);
  // False only when reading the file failed; valide tells whether the file
  // exists and matches its record.
  bool VerifierFichier(uint32_t numero, bool& valide);
  // Whether the file exists on disk with its recorded size and checksum.
  bool FichierPhysiqueValide(uint32_t numero) {
    bool valide = false;
    return VerifierFichier(numero, valide) && valide;
  }

 private:
  Intf<IInstanciateurConfigurationFichierExterne> FInstanciateur;
  Intf<IConfigurationFichierExterne> FConfiguration;
};

// Refuses a name that a caller gives for a stored file unless it is one
// plain file name (platform::EstNomSimple): Exception naming it.
void VerifierNomFichierSimple(const std::string& nom);

}  // namespace kc
