#pragma once
// The formatters of base files. A base file is a 4-byte file header (format
// signature, header version), the writer's product, kind and country, the
// base's version and the 48-byte base header, then a PARAM section, one DATA
// section per stored item and the CMD sections appended since the last full
// write. The layout is in docs/formats/fichier-base.md.
//
// A formatter class is described by a TClasseNetFormatter (signature,
// product, encoding, what it accepts, how to build one); TNetFormatter is the
// formatter itself, bound to the file object it works for (IFichierNetFormate).

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/settings/TypeVersion.h"
#include "core/stream/BinaryFormatter.h"
#include "core/stream/ObjetSerialisable.h"
#include "core/stream/Resultat.h"

namespace kc {

class TCommandeModification;
class TConstructeurSquelette;
class TFichierReseau;
class TSqueletteNetFichier;
class IDecoupeurDonneesBrutes;
class TStream;

// A set of skeleton element kinds (TypeGenreElementSquelette): bit n for
// kind n; 0 is the empty set.
using TypeGenresElementSquelette = uint32_t;

// What a single-file formatter does with skeletons.
struct INetFormatterMonoFichier {
  virtual ~INetFormatterMonoFichier() = default;
  // A new skeleton of the formatter's stream (position restored); the
  // reading errors of the file format apply.
  virtual std::unique_ptr<TSqueletteNetFichier> ConstruireSquelette(const IDecoupeurDonneesBrutes* decoupeur) = 0;
  // Copies the wanted parts of this formatter's stream into `destination`:
  // every kind for an empty set; DATA elements named in `exclus` are left
  // out. A short write raises EExceptionEcritureFichier.
  virtual void EcrireElementsSquelette(const TSqueletteNetFichier& squelette, TStream& destination,
                                       TypeGenresElementSquelette genres, const std::set<std::string>& exclus) = 0;
};



// First 4 bytes of a base file.
struct TypeEnteteNetFichier {
  uint16_t Signature = 0;
  uint8_t VersionFichier = 0;
  uint8_t SousVersionFichier = 0;
};

// The 48-byte base header, decoded.
struct TypeEnteteNetBase {
  static constexpr int32_t kTaille = 48;
  static constexpr size_t kLongueurIdentifiantMax = 38;
  int32_t NombreNetDonnees = 0;
  uint32_t Flags = 0;
  std::string IdentifiantBase;  // at most 38 characters (braced GUID text)
};

// What the formatters ask of the file object they work for and of its base.
// The versions a header of the current layout carries: four numbers, the
// first below 40, the second below 10, the third below 40.
bool VersionEnteteRaisonnable(const TypeVersion& version);

struct IFichierNetFormate : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{5C0B7E3A-2F91-4D68-A7C4-1E9B3D5F8A26}");
  // The full file name, for messages.
  virtual std::string GetNomFichier() = 0;
  // --- writing the header
  virtual std::string GetIdentifiantBase() = 0;
  virtual uint32_t GetFlagsBase() = 0;
  virtual TypeVersion GetVersionBase() = 0;
  // The number of items that DATA sections will be written for.
  virtual int32_t GetNombreNetDonnees() = 0;
  // --- reading the header: what it gives the base.
  virtual void RecevoirEntete(const TypeEnteteNetBase& entete, uint32_t produit, const TypeVersion& version) = 0;
  // --- the PARAM content (raise on failure)
  virtual void EcrireParametresBase(IFormatter* formateur) = 0;
  virtual void LireParametresBase(IFormatter* formateur) = 0;
  // --- the item of a (translated) name; null when none.
  virtual TObjetSerialisable* GetNetDonneeParNom(const std::string& nom) = 0;
};

// The product and kind of application written in a header: those of the
// running application's information (IInformationApplication in the
// extension registry), else the values set here (KALEIDOCHRONE, kind
// undefined unless set). The country is the process-wide country of
// distribution.
struct TypeEcrivainNetFichier {
  uint32_t Produit = 4;
  uint32_t GenreApplication = 13;
};
TypeEcrivainNetFichier EcrivainNetFichier();
void DefinirEcrivainNetFichier(const TypeEcrivainNetFichier& ecrivain);

class TNetFormatter;
class TClasseNetFormatter;
using TNetFormatterClass = const TClasseNetFormatter*;

// A formatter class: its constants and its class operations.
class TClasseNetFormatter {
 public:
  virtual ~TClasseNetFormatter() = default;
  virtual const char* Nom() const = 0;
  // 0 for a class recognised by its own probe (Signature).
  virtual uint16_t GetSignature() const { return 0; }
  virtual uint32_t GetProduit() const = 0;
  // The strings' encoding (Encodage).
  virtual const TEncodage* GetEncodage() const { return TEncodage::UTF8(); }
  // Whether the 48-byte base header is in the file (AvecEnteteNetBase).
  virtual bool GereEnteteNetBase() const { return true; }
  // Whether a stream starting with this word is read by this class
  // (`formateur` over the stream, its position kept) (Accepte).
  virtual bool AccepteSignature(uint16_t signature, const std::string& nomFichier, IFormatter* formateur) const {
    (void)nomFichier, (void)formateur;
    return GetSignature() != 0 && signature == GetSignature();
  }
  // A formatter of this class over the stream (not owned), for `fichier`
  // (may be null to read only a version).
  virtual TPossede<TNetFormatter> Creer(TStream* flux, IFichierNetFormate* fichier) const = 0;
  // The serialisation purpose commands are written and read with in CMD
  // sections; null for a class without CMD sections.
  virtual TypeClasseFormatSerialisation FormatCommandes() const { return nullptr; }
  // A formatter of this class on an open base file's stream, not owning it.
  // The class's encoding is first set on the file's own formatter, so that
  // both read and write strings alike.
  TPossede<TNetFormatter> CreerSurFichier(TFichierReseau& fichierReseau, IFichierNetFormate* fichier) const;
};

// A base-file formatter. The given names of the operations are noted at each.
class TNetFormatter : public TBinaryFormatter {
  KC_CLASSE(TNetFormatter, TBinaryFormatter)

 public:
  TNetFormatter(TNetFormatterClass classe, TStream* flux, IFichierNetFormate* fichier);

  TNetFormatterClass Classe() const { return FClasse; }
  IFichierNetFormate* Fichier() const { return FFichier; }

  // The readers take an optional skeleton builder: with one, they tell it
  // the header and each section and skip every content (nothing is read into
  // the base, no command is made).
  // Header and PARAM section (LireParametres). Raises EExceptionLectureStream.
  virtual void LireEntete(Intf<IResultat>& erreurs, TConstructeurSquelette* constructeur = nullptr) = 0;
  // True when a DATA section follows, its tag consumed (NetDonneeSuivante).
  virtual bool DonneeSuivante(TConstructeurSquelette* constructeur = nullptr) = 0;
  // One DATA section (LireNetDonnee); the item read, or null when skipped.
  virtual TObjetSerialisable* LireDonnee(Intf<IResultat>& erreurs, TConstructeurSquelette* constructeur = nullptr) = 0;
  // True when a CMD section follows, its tag consumed.
  virtual bool CommandeSuivante(TConstructeurSquelette* constructeur = nullptr) = 0;
  // One CMD section: the command read (null with a builder).
  virtual TPossede<TCommandeModification> LireCommande(Intf<IResultat>& erreurs,
                                                       TConstructeurSquelette* constructeur = nullptr) = 0;
  // Header and PARAM section.
  virtual void EcrireEntete(Intf<IResultat>& erreurs) = 0;
  // One DATA section (EcrireNetDonnee).
  virtual void EcrireDonnee(const std::string& nom, TObjetSerialisable& donnee, Intf<IResultat>& erreurs) = 0;
  // Appends one CMD section at the end of the stream.
  virtual void EcrireCommande(TCommandeModification& commande, Intf<IResultat>& erreurs) = 0;
  // The name an item has in this version of the program.
  virtual std::string TraduireNomNetDonnee(const std::string& nom, const TypeVersion& versionFichier) {
    (void)versionFichier;
    return nom;
  }
  // Reads only the header from offset 0: 1 and the version, or -1; the
  // position is restored.
  virtual int32_t LireVersion(TypeVersion& version, uint32_t& produit) = 0;

  // Command classes go by their alias when they have one.
  int32_t EcrireMetaInfo(IMetaInfo* entree) override;
  int32_t LireMetaInfo(Intf<IMetaInfo>& entree) override;

  // Reads that note when the stream could not give what they asked for.
  int32_t LireBrut(void* adresse, int32_t nombre) override;
  int32_t LireString(std::string& v) override;
  int32_t LireFlux(TStream& flux) override;
  int32_t LireValeur(void* adresse, const TInfoType& info) override;
  // True once a read asked for more than the stream held, even when the
  // reader caught and replaced the error.
  bool LectureCourte() const { return FLectureCourte; }

 protected:
  TNetFormatterClass FClasse;
  IFichierNetFormate* FFichier;

 private:
  template <class F>
  int32_t NoterLectureCourte(F&& lire);
  bool FLectureCourte = false;
};

// The single-file formatter (signature, header 1.0 to 1.4 read, 1.4 written).
class TNetDatabaseFormatter : public TNetFormatter, public INetFormatterMonoFichier {
  KC_CLASSE(TNetDatabaseFormatter, TNetFormatter)

 public:
  using TNetFormatter::TNetFormatter;

  void LireEntete(Intf<IResultat>& erreurs, TConstructeurSquelette* constructeur = nullptr) override;
  bool DonneeSuivante(TConstructeurSquelette* constructeur = nullptr) override;
  TObjetSerialisable* LireDonnee(Intf<IResultat>& erreurs, TConstructeurSquelette* constructeur = nullptr) override;
  bool CommandeSuivante(TConstructeurSquelette* constructeur = nullptr) override;
  TPossede<TCommandeModification> LireCommande(Intf<IResultat>& erreurs,
                                               TConstructeurSquelette* constructeur = nullptr) override;
  // INetFormatterMonoFichier
  std::unique_ptr<TSqueletteNetFichier> ConstruireSquelette(const IDecoupeurDonneesBrutes* decoupeur) override;
  void EcrireElementsSquelette(const TSqueletteNetFichier& squelette, TStream& destination,
                               TypeGenresElementSquelette genres, const std::set<std::string>& exclus) override;
  void EcrireEntete(Intf<IResultat>& erreurs) override;
  void EcrireDonnee(const std::string& nom, TObjetSerialisable& donnee, Intf<IResultat>& erreurs) override;
  void EcrireCommande(TCommandeModification& commande, Intf<IResultat>& erreurs) override;
  int32_t LireVersion(TypeVersion& version, uint32_t& produit) override;

  // What the header read holds.
  const TypeEnteteNetFichier& EnteteFichier() const { return FEnteteFichier; }
  const TypeEnteteNetBase& EnteteBase() const { return FEnteteBase; }
  const TypeVersion& VersionFichier() const { return FVersion; }
  uint32_t ProduitLu() const { return FProduit; }
  uint32_t GenreApplicationLu() const { return FGenreApplication; }
  uint32_t PaysLu() const { return FPays; }
  int32_t NombreDonneesLues() const { return FNombreLues; }

  // The product of an old header's product name, case ignored.
  static uint32_t ProduitDuNom(const std::string& nom);

 private:
  // Reads the header fields (not the PARAM section); raises the header messages.
  void LireChampsEntete();
  // Answers whether the next string is `tag` (consumed), else restores the position.
  bool SectionSuivante(std::string_view tag);
  // Reads a size that must fit in the bytes left; -1 when it does not.
  int32_t LireTailleSection();
  // Runs `lire` on a formatter of this class (same encoding and context)
  // bound to the `taille` bytes at the position, so that nothing in the
  // section reads, sizes or allocates past its end; the position then moves
  // past what was read (also on failure). Answers the bytes read.
  template <class F>
  int64_t LireDansSection(int32_t taille, F&& lire);
  int32_t ReserverTaille();
  void ReporterTaille(int64_t position);

  TypeEnteteNetFichier FEnteteFichier;
  TypeEnteteNetBase FEnteteBase;
  TypeVersion FVersion;
  uint32_t FProduit = 0;
  uint32_t FGenreApplication = 13;
  uint32_t FPays = 0;
  int32_t FNombreLues = 0;
};

// Older product files: DATA names of files before 8.0.0 translated.
class TNetDataBaseFormatterKC7 : public TNetDatabaseFormatter {
  KC_CLASSE(TNetDataBaseFormatterKC7, TNetDatabaseFormatter)

 public:
  using TNetDatabaseFormatter::TNetDatabaseFormatter;
  std::string TraduireNomNetDonnee(const std::string& nom, const TypeVersion& versionFichier) override;
};

// The main file of the older multi-file layout: recognised by a 24-byte
// probe; reads the base parameters only (the file object's reader starts at
// offset 0 and skips the probe itself), reports no DATA nor CMD section and
// writes nothing.
class TSupFormatterSMPMultiFichier : public TNetFormatter {
  KC_CLASSE(TSupFormatterSMPMultiFichier, TNetFormatter)

 public:
  using TNetFormatter::TNetFormatter;
  void LireEntete(Intf<IResultat>& erreurs, TConstructeurSquelette* constructeur = nullptr) override;
  bool DonneeSuivante(TConstructeurSquelette* = nullptr) override { return false; }
  TObjetSerialisable* LireDonnee(Intf<IResultat>& erreurs, TConstructeurSquelette* = nullptr) override {
    erreurs = nullptr;
    return nullptr;
  }
  bool CommandeSuivante(TConstructeurSquelette* = nullptr) override { return false; }
  TPossede<TCommandeModification> LireCommande(Intf<IResultat>& erreurs,
                                               TConstructeurSquelette* constructeur = nullptr) override;
  void EcrireEntete(Intf<IResultat>& erreurs) override { erreurs = nullptr; }
  void EcrireDonnee(const std::string&, TObjetSerialisable&, Intf<IResultat>& erreurs) override { erreurs = nullptr; }
  void EcrireCommande(TCommandeModification&, Intf<IResultat>& erreurs) override { erreurs = nullptr; }
  // (low byte of w0, of w1, of w2, 0), the fourth number the low byte of w11
  // from 3.1.1 on (words at offsets 0, 2, 4 and 22).
  int32_t LireVersion(TypeVersion& version, uint32_t& produit) override;

  static constexpr int32_t kTailleSonde = 24;
  // The probe: 24 bytes readable with w0 <= 7, w1 <= 1, w2 < 100, w11 < 100.
  static bool Sonder(TStream& flux, uint16_t mots[12]);
};

// The class descriptors.
TNetFormatterClass ClasseSupFormatterKalMonoFichier();     // 0x0848, product 4, UTF-8 (written)
TNetFormatterClass ClasseNetDataBaseFormatterKC7();        // 0x0D0E, product 4, Windows-1252
TNetFormatterClass ClasseNetFormatterBaseUtilisateurs();   // 0x0155, product 5, UTF-8
TNetFormatterClass ClasseSupFormatterSMPMultiFichier();    // the probe, product 4, Windows-1252

// The ordered list of the classes a file is recognised by, and the class
// used for writing.
class TListeNetFormatterClass {
 public:
  TListeNetFormatterClass(TNetFormatterClass parDefaut, std::vector<TNetFormatterClass> classes)
      : FParDefaut(parDefaut), FClasses(std::move(classes)) {}
  virtual ~TListeNetFormatterClass() = default;

  TNetFormatterClass GetClasseParDefaut() const { return FParDefaut; }
  const std::vector<TNetFormatterClass>& Classes() const { return FClasses; }
  // The first class accepting the first word of the stream (read when the
  // stream holds 2 bytes, else 0); null when none. The position is kept.
  TNetFormatterClass ClasseDuFlux(TStream& flux, const std::string& nomFichier) const;
  // The same for an open file (ClasseDuFichier).
  TNetFormatterClass ClasseDuFichier(TFichierReseau& fichier) const;
  // -3 missing file, -2 unreadable, -1 unknown format or bad header, 1 read.
  int32_t VersionDuFichier(const std::string& nomFichier, TNetFormatterClass& classe, TypeVersion& version,
                           uint32_t& produit) const;
  int32_t VersionDuFlux(TStream& flux, const std::string& nomFichier, TNetFormatterClass& classe,
                        TypeVersion& version, uint32_t& produit) const;

 private:
  TNetFormatterClass FParDefaut;
  std::vector<TNetFormatterClass> FClasses;
};

// The product's list: writes 0x0848; reads the multi-file probe, 0x0848,
// then 0x0D0E.
const TListeNetFormatterClass& ListeNetFormatterClassKC();
// The users base's list: 0x0155 only.
const TListeNetFormatterClass& ListeNetFormatterClassBaseUtilisateurs();

}  // namespace kc
