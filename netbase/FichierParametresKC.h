#pragma once
// The product's base file (".kal"): its PARAM section holds the twenty
// parameter blocks of the base in one fixed order with one canary, read back
// from every file version the program accepts (older layouts, raw skips and
// resets included). Files older than 10.0.1 also hold the establishment
// header block "ETAB", whose letterhead settings go to the main letter
// header of the base once the whole base is read (files older than 10.0.0).
//
// The blocks are those the base registered, found by tag. What the file
// asks of a block beyond reading and writing its current layout is given by
// the small interfaces below; a block that lacks one cannot be read from the
// files that need it.

#include <cstdint>
#include <string>

#include "model/Entetes.h"
#include "netbase/FichierNetBase.h"
#include "netbase/NetDonnee.h"

namespace kc {

class TBaseXi;
class TNetBaseTrans;

// The older layouts of a block: that of files older than 11 (`Avant11`),
// and for the iCalendar export the second one of files older than 12.
enum class TypeDispositionAncienneParametres : uint8_t { Avant11, Avant12 };

// A block read in an older layout.
class ILectureAncienneParametres {
 public:
  virtual ~ILectureAncienneParametres() = default;
  virtual void LireAncien(IFormatter* formateur, const TypeVersion& versionFichier,
                          TypeDispositionAncienneParametres disposition) = 0;
};

// The error of a block asked for an older layout it cannot read.
[[noreturn]] void RefuserAncienFormat(const std::string& tag);

// A block with work to do once it was read (whether it was in the file or
// not): the default unavailabilities.
class IApresLectureParametres {
 public:
  virtual ~IApresLectureParametres() = default;
  virtual void ApresLectureParametres() = 0;
};

// A block that brings its content up to date before every write.
class IPreparationEcritureParametres {
 public:
  virtual ~IPreparationEcritureParametres() = default;
  virtual void PreparerEcriture() = 0;
};

class TNetFichierParametresKC : public TFichierNetBase {
 public:
  static constexpr uint32_t kCanary = 0xFFEFCDAB;
  explicit TNetFichierParametresKC(TNetBase* base);

  // The 21 items: 16 blocks, the canary, 4 blocks.
  void EcrireParametresBase(IFormatter* formateur, Intf<IResultat>& erreur) override;
  // Refuses a file of a later version before anything is read
  // (EExceptionAbandonLectureVersionUlterieure), then reads the content by
  // the file's version, the base marked as reading its parameters meanwhile.
  void LireParametresBase(IFormatter* formateur, Intf<IResultat>& erreur) override;

  // The version the program compares files with; its application's when
  // not set (none without application information: nothing is refused).
  void SetVersionApplication(const TypeVersion& version) { FVersionApplication = version; }

 private:
  TNetParametresBase& Bloc(const char* tag) const;
  void LireBloc(IFormatter* f, const char* tag);
  void LireAncien(IFormatter* f, const char* tag, TypeDispositionAncienneParametres disposition);
  void Reinitialiser(const char* tag);
  void LireContenu(IFormatter* f, const TypeVersion& v);

  TypeVersion FVersionApplication;
};

// The establishment header block "ETAB" of files older than 10.0.1, read
// into a letter-header record. Created for the time of a read; for a file
// older than 10.0.0 it registers the converter that carries the record into
// the main letter header after the read.
class TNetParametresEtablissementEntete : public TNetParametresBase {
 public:
  explicit TNetParametresEtablissementEntete(TNetBaseTrans* base);
  // The tag, then the layout; the logo, a bitmap, becomes a JPEG of quality
  // 90 for the converter (one that gives no picture leaves the logo empty).
  void Lire(IFormatter* formateur) override;
  void Ecrire(IFormatter*) override;
  const TypeEnteteCP& Entete() const { return FEntete; }

  static constexpr const char* kNomConvertisseur = "ConvertionParametreEnteteAvant10_0_0";

 private:
  TNetBaseTrans* FBase;
  TypeEnteteCP FEntete;
};

// Rewrites the main letter header from the old block, through the header
// service of the base's proxy list.
class TConvertisseurParametreEnteteAvant10 : public TImplemente<TObjetInterfacable, IConvertisseurPostLecture> {
 public:
  explicit TConvertisseurParametreEnteteAvant10(TBaseXi* base) : TImplemente(true), FBaseXiKC(base) {}
  // A copy of the record read; `logoDecode` whether its logo gave a picture.
  void Recevoir(const TypeEnteteCP& entete, bool logoDecode);
  void Executer(Intf<IResultat>& erreurs) override;

 private:
  TBaseXi* FBaseXiKC;
  TypeEnteteCP FEntete;
  bool FRecu = false;
  bool FLogoDecode = false;
};

}  // namespace kc
