#pragma once
// Import reports (one import into the base, its report kept as an XML
// external file), automatic import sources (per kind of data, the imports
// from a watched file and their outcome), and translation changes (a text
// of the product replaced by one the base chooses). The first two are
// tables the maker's products share.

#include <cstdint>
#include <string>

#include "core/base/DateTime.h"
#include "core/settings/ProduitNorvel.h"
#include "core/xi/XiClientServeur.h"

namespace kc {

class TXiFichierExterne;

// --- import reports
struct TypeRapportDImport {
  uint32_t Ident = 0;
  std::string Libelle;
  TDateTime Date;
  uint32_t Createur = 0;  // the user who ran it (no declared reference)
  uint32_t NumeroFichierExterne = 0;  // the XML report; 0 when none
  TypeProduitsMessage ProduitsUtilisateurs;
};
BOOST_DESCRIBE_STRUCT(TypeRapportDImport, (),
                      (Ident, Libelle, Date, Createur, NumeroFichierExterne, ProduitsUtilisateurs))

class TXiRapportDImport_Base : public TXiClientServeur<TypeRapportDImport> {
 public:
  explicit TXiRapportDImport_Base(TXiFichierExterne* fichiers);
  void DeclarerReferencements() override;

  TXiFichierExterne* FFichiers;
  TIndexComparaison<TypeRapportDImport>* FIndexLibelleDate;
  TIndexComparaison<TypeRapportDImport>* FIndexFichier;
};

class TXiRapportDImport : public TXiRapportDImport_Base {
 public:
  using TXiRapportDImport_Base::TXiRapportDImport_Base;
  // The file of a report: the name followed by ".xml". The name must be one
  // plain file name (else Exception naming it).
  static std::string GetNomFichier(const std::string& nom);
};

// --- automatic import sources
struct TypeSourceImportAuto {
  uint32_t Ident = 0;
  std::string TypeDonnees;
  TDateTime DateDImport;
  bool SansErreur = false;
  int32_t LignesOK = 0;
  std::string CauseErreur;
  std::string CheminFichier;
  std::string NomFichier;
  TDateTime DateModifFichier;
  TypeProduitsMessage ProduitsUtilisateurs;
};
BOOST_DESCRIBE_STRUCT(TypeSourceImportAuto, (),
                      (Ident, TypeDonnees, DateDImport, SansErreur, LignesOK, CauseErreur, CheminFichier,
                       NomFichier, DateModifFichier, ProduitsUtilisateurs))

class TXiSourceImportAuto_Base : public TXiClientServeur<TypeSourceImportAuto> {
 public:
  // Within one kind and outcome, the latest import first.
  TXiSourceImportAuto_Base() { FIndexTypeIssueDate = DeclarerIndex(true, {"TypeDonnees", "SansErreur", "!DateDImport"}); }
  TIndexComparaison<TypeSourceImportAuto>* FIndexTypeIssueDate;  // unique
};

class TXiSourceImportAuto : public TXiSourceImportAuto_Base {};

// --- translation changes
struct TypeModificationTraduction {
  uint32_t Ident = 0;
  std::string ValeurDefaut;  // unique: the product's text
  std::string ValeurModifiee;
};
BOOST_DESCRIBE_STRUCT(TypeModificationTraduction, (), (Ident, ValeurDefaut, ValeurModifiee))

class TXiModificationTraduction_Base : public TXiClientServeur<TypeModificationTraduction> {
 public:
  TXiModificationTraduction_Base() { FIndexValeurDefaut = DeclarerIndex(true, {"ValeurDefaut"}); }
  TIndexComparaison<TypeModificationTraduction>* FIndexValeurDefaut;
};

class TXiModificationTraduction : public TXiModificationTraduction_Base {
 public:
  // The change of that text (compared as the index compares); 0 when the
  // text is not changed.
  uint32_t ChercherParValeurDefaut(const std::string& texte);
};

}  // namespace kc
