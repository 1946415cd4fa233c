#pragma once
// The establishments of a base (always a principal one, of rank 0, which may
// not be deleted), their kinds, and the print formats users save as files of
// their own.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/base/DateTime.h"
#include "core/xi/XiClientServeur.h"
#include "model/ProtectionArticles.h"

namespace kc {

class TXiFichierExterne;

enum class TypeOrigineConstruction : uint8_t { OC_NouvelleBase, OC_AUTRE };
BOOST_DESCRIBE_ENUM(TypeOrigineConstruction, OC_NouvelleBase, OC_AUTRE)

enum class TypeGenreFormatImpression : uint8_t { GFI_Modele, GFI_FormatPerso };
BOOST_DESCRIBE_ENUM(TypeGenreFormatImpression, GFI_Modele, GFI_FormatPerso)

// "NouvelleBase", "Autre" (the values the SQL export writes).
std::string OrigineConstructionEnTexte(TypeOrigineConstruction origine);
// "Principal" for 0, "Secondaire" for 1, "" otherwise.
std::string RangEtablissementEnTexte(uint32_t rang);

// --- kinds of establishment
struct TypeGenreEtablissement {
  uint32_t Ident = 0;
  std::string Libelle;  // unique
};
BOOST_DESCRIBE_STRUCT(TypeGenreEtablissement, (), (Ident, Libelle))

class TXiGenreEtablissement_Base : public TXiClientServeur<TypeGenreEtablissement> {
 public:
  TXiGenreEtablissement_Base() { FIndexLibelle = DeclarerIndex(true, {"Libelle"}); }
  TIndexComparaison<TypeGenreEtablissement>* FIndexLibelle;
};

class TXiGenreEtablissement : public TXiGenreEtablissement_Base {
 public:
  // Only while no establishment names the kind.
  bool PeutSupprimerArticle(uint32_t numero) override;
};

// --- establishments
struct TypeEtablissement {
  uint32_t Ident = 0;
  std::string Nom;
  uint32_t RangEtablissement = 0;  // 0 principal, 1 secondary
  std::string Adresse;
  uint32_t NumeroGenreEtablissement = 0;
  std::string NumeroRNE;  // unique: one establishment at most without one
  std::string CP;
  std::string Ville;
  std::string TelSecretariat;
  std::string Fax;
  bool Sensible = false;
  TypeOrigineConstruction OrigineConstruction = TypeOrigineConstruction::OC_NouvelleBase;
  std::string CheminExportationCarnelis;
  std::string NumeroHebergement;
};
BOOST_DESCRIBE_STRUCT(TypeEtablissement, (),
                      (Ident, Nom, RangEtablissement, Adresse, NumeroGenreEtablissement, NumeroRNE, CP, Ville,
                       TelSecretariat, Fax, Sensible, OrigineConstruction, CheminExportationCarnelis,
                       NumeroHebergement))

class TXiEtablissement_Base : public TXiClientServeur<TypeEtablissement> {
 public:
  explicit TXiEtablissement_Base(TXiGenreEtablissement* genres);
  void DeclarerReferencements() override;

  TXiGenreEtablissement* FGenres;
  TIndexComparaison<TypeEtablissement>* FIndexRang;
  TIndexComparaison<TypeEtablissement>* FIndexRNE;  // unique
  TIndexComparaison<TypeEtablissement>* FIndexGenre;
};

class TXiEtablissement : public TXiEtablissement_Base {
 public:
  using TXiEtablissement_Base::TXiEtablissement_Base;
  // Rank 0 under the default name, a new base's.
  void InitialiserArticle(TypeEtablissement& record) override;
  // False for the principal establishment.
  bool PeutSupprimerArticle(uint32_t numero) override;
  // Also forgets the principal establishment.
  void Vider() override;
  std::unique_ptr<TEtatXi> CreerEtat() const override { return EtatAvecValeur(*this, FPrincipal); }
  void AffecterEtat(const TEtatXi& etat) override { AffecterEtatAvecValeur(*this, etat, FPrincipal); }

  // 0 until the manager of the initial articles sets it.
  uint32_t NumeroEtablissementPrincipal() const { return FPrincipal.Numero(); }
  // A change of the table's state: a pending transaction level opens first.
  void SetNumeroEtablissementPrincipal(uint32_t numero) {
    OuvrirTransactionEnAttente();
    FPrincipal.Definir(numero);
  }
  // The establishments of rank 0 (the principal one is found among them).
  std::vector<uint32_t> GetEtablissementsDuRang(uint32_t rang);
  std::vector<uint32_t> GetEtablissementsDuGenre(uint32_t genre);
  static std::string GetNomParDefaut();

 private:
  TArticleParDefaut FPrincipal;
};

// --- print formats
struct TypeFormatImpression {
  uint32_t Ident = 0;
  std::string NomDuFormat;
  TypeGenreFormatImpression GenreFormat = TypeGenreFormatImpression::GFI_Modele;
  uint32_t NumeroFichierExterne = 0;  // never 0
  TDateTime DateModification;
};
BOOST_DESCRIBE_STRUCT(TypeFormatImpression, (),
                      (Ident, NomDuFormat, GenreFormat, NumeroFichierExterne, DateModification))

class TXiFormatImpression_Base : public TXiClientServeur<TypeFormatImpression> {
 public:
  explicit TXiFormatImpression_Base(TXiFichierExterne* fichiers);
  void DeclarerReferencements() override;

  TXiFichierExterne* FFichiers;
  TIndexComparaison<TypeFormatImpression>* FIndexGenreNom;   // unique
  TIndexComparaison<TypeFormatImpression>* FIndexGenreDate;  // unique: newest first, then by name
  TIndexComparaison<TypeFormatImpression>* FIndexFichier;
};

class TXiFormatImpression : public TXiFormatImpression_Base {
 public:
  using TXiFormatImpression_Base::TXiFormatImpression_Base;
  // The formats of a kind, the most recently changed first.
  std::vector<uint32_t> GetFormatsDuGenre(TypeGenreFormatImpression genre);
  // The file of a format: the name, followed by ".mimp" unless it is kept.
  // The name must be one plain file name (else Exception naming it).
  static std::string GetNomFichier(const std::string& nom, bool garderNom);
};

}  // namespace kc
