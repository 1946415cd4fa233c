#pragma once
// The reference tables that courses point to: subjects, weightings (the
// fraction by which a course's hours count in a teacher's service; one of
// them built in, 60/60, which can be neither changed nor deleted), course
// groupings and course typologies (one of them built in, "Aucun", shown
// under a translated name).

#include <cstdint>
#include <string>
#include <vector>

#include "core/xi/Listes.h"
#include "core/xi/XiClientServeur.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/Couleur.h"
#include "model/ProtectionArticles.h"

namespace kc {

// --- subjects
struct TypeMatiere {
  uint32_t Ident = 0;
  std::string CodeMatiere;
  std::string Identifiant;
  std::string Libelle;
  std::string NomComplet;
  uint32_t CoeffCCCA = 0;
  int32_t MaxHeuresJour = 0;
  int32_t MaxHeuresHebdo = 0;
  TColor CouleurMatiere = 0;
  bool EstPublie = false;
  bool NonImprimable = false;
  uint32_t Proprietaire = 0;  // a user copy
};
BOOST_DESCRIBE_STRUCT(TypeMatiere, (),
                      (Ident, CodeMatiere, Identifiant, Libelle, NomComplet, CoeffCCCA, MaxHeuresJour,
                       MaxHeuresHebdo, CouleurMatiere, EstPublie, NonImprimable, Proprietaire))

class TXiMatiere_Base : public TXiClientServeur<TypeMatiere> {
 public:
  // The user copies may be none: new subjects then have no owner.
  explicit TXiMatiere_Base(TXiCopieUtilisateur* copies);
  void DeclarerReferencements() override;

  TXiCopieUtilisateur* FCopies;
  TIndexComparaison<TypeMatiere>* FIndexLibelleCode;  // unique
  TIndexComparaison<TypeMatiere>* FIndexCodeLibelle;
  TIndexComparaison<TypeMatiere>* FIndexNomComplet;
  TIndexComparaison<TypeMatiere>* FIndexIdentifiant;
  TIndexComparaison<TypeMatiere>* FIndexProprietaire;
  TIndexComparaison<TypeMatiere>* FIndexCouleur;
};

class TXiMatiere : public TXiMatiere_Base {
 public:
  using TXiMatiere_Base::TXiMatiere_Base;
  // Published, owned by the connected user's copy, grey.
  void InitialiserArticle(TypeMatiere& record) override;
  // A subject may always be deleted, and changed whenever it may be deleted.
  bool PeutModifierArticle(uint32_t numero) override { return PeutSupprimerArticle(numero); }
  bool PeutSupprimerArticle(uint32_t) override { return true; }

  std::vector<uint32_t> GetMatieresDuProprietaire(uint32_t proprietaire);
  // False, or "", for a number without article.
  bool EstMatierePubliee(uint32_t numero) const;
  std::string GetLibelleMatiere(uint32_t numero) const;
};

// --- weightings
struct TypePonderation {
  uint32_t Ident = 0;
  int32_t Numerateur = 0;
  int32_t Denominateur = 0;
};
BOOST_DESCRIBE_STRUCT(TypePonderation, (), (Ident, Numerateur, Denominateur))

// Numerateur / Denominateur; 0 when the denominator is 0.
double RatioPonderation(const TypePonderation& p);
// -1, 0 or 1: by exact ratio, and by the ratio times 1000 rounded to the
// nearest integer (halves to even). 2/3 and 4/6 are equal under both.
int32_t ComparerRatios(const TypePonderation& a, const TypePonderation& b);
int32_t ComparerRatiosArrondis(const TypePonderation& a, const TypePonderation& b);

class TXiPonderation_Base : public TXiClientServeur<TypePonderation> {
 public:
  TXiPonderation_Base();

  TIndexComparaison<TypePonderation>* FIndexFraction;  // unique: Denominateur, Numerateur
  TIndexComparaison<TypePonderation>* FIndexRatio;
  TIndexComparaison<TypePonderation>* FIndexRatioArrondi;
};

class TXiPonderation : public TXiPonderation_Base {
 public:
  // 1/1.
  void InitialiserArticle(TypePonderation& record) override;
  // The built-in weighting can be neither changed nor deleted.
  bool PeutModifierArticle(uint32_t numero) override;
  bool PeutSupprimerArticle(uint32_t numero) override;
  // Also forgets the built-in weighting.
  void Vider() override;

  // The built-in weighting (60/60), which new courses take; 0 when none.
  // Set by the manager of the table's initial articles.
  uint32_t GetPonderationInitiale() const { return FInitiale.Numero(); }
  void SetPonderationInitiale(uint32_t numero) { FInitiale.Definir(numero); }

 private:
  TArticleParDefaut FInitiale;
};

// The counts of a course's weeks under its two weightings, from which its
// weighted duration is computed.
struct TypeArgumentsDureePonderee {
  uint32_t NumeroPonderation1 = 0;
  int32_t Nombre1 = 0;
  uint32_t NumeroPonderation2 = 0;
  int32_t Nombre2 = 0;
};

// The duration split between the two weightings in proportion to their
// counts (MulDiv), each part weighted by its fraction, the two added. 0 when
// the duration or both counts are 0, or when either weighting does not
// exist. A weighting whose denominator is 0 weighs its part 0 (its ratio).
// Sums wrap on 32 bits.
int32_t CalculerDureePonderee(const TXiPonderation& ponderations, int32_t duree,
                              const TypeArgumentsDureePonderee& arguments);
void InitialiserDureePonderee(TypeArgumentsDureePonderee& arguments);

// --- course groupings
struct TypeRegroupementCours {
  uint32_t Ident = 0;
  std::string Nom;
};
BOOST_DESCRIBE_STRUCT(TypeRegroupementCours, (), (Ident, Nom))

class TXiRegroupementCours_Base : public TXiClientServeur<TypeRegroupementCours> {
 public:
  TXiRegroupementCours_Base() { FIndexNom = DeclarerIndex(true, {"Nom"}); }
  TIndexComparaison<TypeRegroupementCours>* FIndexNom;
};

class TXiRegroupementCours : public TXiRegroupementCours_Base {};

// --- course typologies
struct TypeTypologieCours {
  uint32_t Ident = 0;
  TColor Couleur = 0;
  std::string Nom;
};
BOOST_DESCRIBE_STRUCT(TypeTypologieCours, (), (Ident, Couleur, Nom))

class TXiTypologieCours_Base : public TXiClientServeur<TypeTypologieCours> {
 public:
  TXiTypologieCours_Base() { FIndexNom = DeclarerIndex(true, {"Nom"}); }
  TIndexComparaison<TypeTypologieCours>* FIndexNom;
};

class TXiTypologieCours : public TXiTypologieCours_Base {
 public:
  // The colour of button faces.
  void InitialiserArticle(TypeTypologieCours& record) override;
  bool PeutModifierArticle(uint32_t) override { return true; }
  // Also forgets the built-in typologies.
  void Vider() override;

  // The typology of that name (the index ignores case); 0 when none.
  uint32_t GetTypologieParNom(const std::string& nom);
  // Called by the manager of the initial articles for each typology it
  // creates or finds.
  void AjouterTypologieInitiale(uint32_t numero) { FInitiales.Add(numero); }
  const TypeEnsembleCardinal& TypologiesInitiales() const { return FInitiales; }
  // "Aucun", the typology new courses take; 0 when none.
  uint32_t GetTypologieAucun() const { return FAucun; }
  void SetTypologieAucun(uint32_t numero) { FAucun = numero; }
  // The typology exists and its name is exactly "Aucun" (case counts).
  bool EstTypologieAucun(uint32_t numero) const;
  // The translated "Aucun", shown instead of the built-in typology's name.
  static std::string GetLibelleAucun();

 private:
  TypeEnsembleCardinal FInitiales;
  uint32_t FAucun = 0;
};

// -1, 0 or 1 in ascending order.
int32_t ComparerReels(double a, double b);

}  // namespace kc
