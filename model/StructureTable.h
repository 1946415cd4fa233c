#pragma once
// Descriptions of SQL tables: every table of a base and every parameter block
// can describe itself as a table (name, typed columns, primary key, foreign
// keys, indexes) and give, row by row, the values of its columns as SQL
// literals, in one of three dialects. This unit holds the descriptors and
// renders the column declarations and the values; it assembles no statement
// (no part of the program exports SQL yet).
//
// A table owns its columns, indexes and constraints; indexes and constraints
// point at the table's own column objects. Numbers are written with "." as
// decimal separator in every dialect (a machine format).

#include <boost/describe/enum.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/DateTime.h"
#include "core/base/Exception.h"
#include "core/object/AssociationStringObject.h"
#include "core/object/Interface.h"
#include "model/Couleur.h"
#include "model/Domaine.h"

namespace kc {

enum TypeFormatSpecifiqueSQL : uint8_t { FSSQL_Aucun = 0, FSSQL_MySQL = 1, FSSQL_Oracle = 2 };
BOOST_DESCRIBE_ENUM(TypeFormatSpecifiqueSQL, FSSQL_Aucun, FSSQL_MySQL, FSSQL_Oracle)

// One column: its name, its dialect (the table's when it was added) and
// whether NULL is refused. A value of a type the column does not take is
// ignored.
class TStructureChamp : public TObjet {
 public:
  explicit TStructureChamp(std::string nom) : FNom(std::move(nom)) {}
  ~TStructureChamp() override = default;

  // The column's SQL type, then " NOT NULL" when NULL is refused.
  std::string GetDeclaration() const;
  // The current value as an SQL literal.
  virtual std::string GetValeur() const = 0;

  void SetValeur(std::string_view v) { AffecterChaine(v); }
  void SetValeur(const char* v) { AffecterChaine(v); }
  void SetValeur(uint32_t v) { AffecterCardinal(v); }
  void SetValeur(int32_t v) { AffecterInteger(v); }
  void SetValeur(double v) { AffecterReel(v); }
  void SetValeur(TDateTime v) { AffecterReel(v.Valeur()); }
  void SetValeur(bool v) { AffecterBooleen(v); }
  void SetValeur(const TypeDomaine& v) { AffecterDomaine(v); }
  void SetValeur(const std::vector<int32_t>& v) { AffecterIntegerArray(v); }

  std::string FNom;
  TypeFormatSpecifiqueSQL FFormatSQLST = FSSQL_Aucun;
  bool FNullInterdit = false;

 protected:
  virtual std::string Declaration() const = 0;
  virtual void AffecterChaine(std::string_view) {}
  virtual void AffecterCardinal(uint32_t) {}
  virtual void AffecterInteger(int32_t) {}
  virtual void AffecterReel(double) {}
  virtual void AffecterBooleen(bool) {}
  virtual void AffecterDomaine(const TypeDomaine&) {}
  virtual void AffecterIntegerArray(const std::vector<int32_t>&) {}
};

// VARCHAR of FTaille characters (UTF-16 units); longer texts are cut.
class TStructureChampChaine : public TStructureChamp {
 public:
  TStructureChampChaine(std::string nom, int32_t taille) : TStructureChamp(std::move(nom)), FTaille(taille) {}
  std::string GetValeur() const override;
  int32_t FTaille;
  std::string FValeurChaine;

 protected:
  std::string Declaration() const override;
  void AffecterChaine(std::string_view v) override;
};

class TStructureChampCardinal : public TStructureChamp {
 public:
  using TStructureChamp::TStructureChamp;
  std::string GetValeur() const override;
  uint32_t FValeur = 0;

 protected:
  std::string Declaration() const override;
  void AffecterCardinal(uint32_t v) override { FValeur = v; }
};

// A record number: NULL for 0.
class TStructureChampReference : public TStructureChampCardinal {
 public:
  using TStructureChampCardinal::TStructureChampCardinal;
  std::string GetValeur() const override;
};

class TStructureChampInteger : public TStructureChamp {
 public:
  using TStructureChamp::TStructureChamp;
  std::string GetValeur() const override;
  int32_t FValeur = 0;

 protected:
  std::string Declaration() const override { return "INTEGER"; }
  void AffecterInteger(int32_t v) override { FValeur = v; }
};

class TStructureChampDouble : public TStructureChamp {
 public:
  using TStructureChamp::TStructureChamp;
  std::string GetValeur() const override;
  double FValeur = 0;

 protected:
  std::string Declaration() const override { return "DOUBLE PRECISION"; }
  void AffecterReel(double v) override { FValeur = v; }
};

class TStructureChampDate : public TStructureChamp {
 public:
  using TStructureChamp::TStructureChamp;
  std::string GetValeur() const override;
  TDateTime FValeurDate;

 protected:
  std::string Declaration() const override;
  void AffecterReel(double v) override { FValeurDate = TDateTime(v); }
};

class TStructureChampBoolean : public TStructureChamp {
 public:
  // "oui" / "non" in a VARCHAR (3).
  explicit TStructureChampBoolean(std::string nom) : TStructureChampBoolean(std::move(nom), 3, "non", "oui") {}
  TStructureChampBoolean(std::string nom, int32_t taille, std::string chaineFalse, std::string chaineTrue)
      : TStructureChamp(std::move(nom)), FTaille(taille), FChaineFalse(std::move(chaineFalse)),
        FChaineTrue(std::move(chaineTrue)) {}
  std::string GetValeur() const override;
  bool FValeur = false;
  int32_t FTaille;
  std::string FChaineFalse, FChaineTrue;

 protected:
  std::string Declaration() const override;
  void AffecterBooleen(bool v) override { FValeur = v; }
};

// A week set as the list of its weeks ("01,10,52").
class TStructureChampDomaine : public TStructureChamp {
 public:
  using TStructureChamp::TStructureChamp;
  std::string GetValeur() const override;
  TypeDomaine FValeur;

 protected:
  std::string Declaration() const override { return "VARCHAR (160)"; }
  void AffecterDomaine(const TypeDomaine& v) override { FValeur = v; }
};

class TStructureChampIntegerDynArray : public TStructureChamp {
 public:
  using TStructureChamp::TStructureChamp;
  std::string GetValeur() const override;
  std::vector<int32_t> FValeur;

 protected:
  std::string Declaration() const override { return "VARCHAR (4000)"; }
  void AffecterIntegerArray(const std::vector<int32_t>& v) override { FValeur = v; }
};

// A colour, written as its red-green-blue value.
class TStructureChampCouleur : public TStructureChamp {
 public:
  using TStructureChamp::TStructureChamp;
  std::string GetValeur() const override;
  TColor FValeur = 0;

 protected:
  std::string Declaration() const override { return "INTEGER"; }
  void AffecterInteger(int32_t v) override { FValeur = v; }
};

class TStructureIndex {
 public:
  TStructureIndex(std::string nom, std::vector<TStructureChamp*> champs, bool unique)
      : FNom(std::move(nom)), FChamps(std::move(champs)), FUnique(unique) {}
  std::string FNom;
  std::vector<TStructureChamp*> FChamps;  // the table's columns
  bool FUnique;
};

class TStructureContraintePK {
 public:
  TStructureContraintePK(std::string nom, std::vector<TStructureChamp*> champs)
      : FNom(std::move(nom)), FChamps(std::move(champs)) {}
  std::string FNom;
  std::vector<TStructureChamp*> FChamps;
};

class TStructureTable;

class TStructureContrainteFK {
 public:
  TStructureContrainteFK(std::string nom, TStructureChamp* champ, TStructureTable* tableFK, TStructureChamp* champFK)
      : FNom(std::move(nom)), FChamp(champ), FTableFK(tableFK), FChampFK(champFK) {}
  std::string FNom;
  TStructureChamp* FChamp;      // of this table
  TStructureTable* FTableFK;    // not owned
  TStructureChamp* FChampFK;    // of the referenced table
};

class TStructureTable : public TObjet {
 public:
  explicit TStructureTable(TypeFormatSpecifiqueSQL format = FSSQL_Aucun) : FFormatSQL(format) {}
  TStructureTable(const TStructureTable&) = delete;
  TStructureTable& operator=(const TStructureTable&) = delete;

  // Appends the column, which takes the table's dialect at this moment; the
  // table owns it. Answers the column.
  TStructureChamp* AjouterChamp(std::unique_ptr<TStructureChamp> champ);
  template <class T, class... A>
  T* AjouterNouveauChamp(A&&... args) {
    return static_cast<T*>(AjouterChamp(std::make_unique<T>(std::forward<A>(args)...)));
  }
  void AjouterIndex(std::unique_ptr<TStructureIndex> index) { FIndex.push_back(std::move(index)); }
  void AjouterContrainteFK(std::unique_ptr<TStructureContrainteFK> c) { FContraintesFK.push_back(std::move(c)); }
  // Replaces the primary key (the previous one is freed).
  void SetContraintePK(std::unique_ptr<TStructureContraintePK> c) { FContraintePK = std::move(c); }
  // The first column of that name, case ignored (French collation); null when none.
  TStructureChamp* GetChampDepuisNom(std::string_view nomChamp) const;

  std::string FNomTable;
  std::vector<std::unique_ptr<TStructureChamp>> FChamps;
  std::vector<std::unique_ptr<TStructureIndex>> FIndex;
  TypeFormatSpecifiqueSQL FFormatSQL;
  std::unique_ptr<TStructureContraintePK> FContraintePK;
  std::vector<std::unique_ptr<TStructureContrainteFK>> FContraintesFK;
  // Keys to add by a later alteration of the table (nothing declares any).
  std::vector<std::unique_ptr<TStructureContrainteFK>> FContraintesAlterFK;
};

// One row being filled: its columns by name (the table's objects, not owned).
class TLigneStructure {
 public:
  explicit TLigneStructure(const TStructureTable& table);
  // The association of the row's columns; a caller may store other objects.
  TAssociationStringObject& Colonnes() { return FColonnes; }

 private:
  TAssociationStringObject FColonnes{false};
};

// The column stored under that name in the row; null when absent; raises
// EInvalidCast when the object stored there is not a column.
TStructureChamp* GetChamp(TLigneStructure& ligne, std::string_view nom);

// Implemented by the network table descriptors.
struct IGestionStructure : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{D3C39B7E-2FAF-490F-A76D-29348C0BE22B}");
  // Fills the table; `structures` holds the tables already declared, by the
  // class name of their Xi table (foreign keys take their target there).
  virtual bool DeclarerStructure(TAssociationStringObject* structures, TStructureTable* table) = 0;
  // Sets the values of one record into the row's columns.
  virtual void RemplirEnregistrement(TLigneStructure* ligne, const void* record) = 0;
};

// Implemented by every parameter block.
struct IGestionStructureParam : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{16A6B774-8459-4E04-A99C-1C4498A56BFF}");
  // Fills the table (no keys); false when the block declares no table.
  virtual bool DeclarerStructure(TAssociationStringObject* structures, TStructureTable* table) = 0;
  // Sets the values of row `numero` (1-based) into the row's columns.
  virtual void RemplirEnregistrement(TLigneStructure* ligne, int32_t numero) = 0;
  virtual int32_t NombreEnregistrements() = 0;
};

}  // namespace kc
