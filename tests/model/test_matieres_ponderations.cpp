/*
 * Checks subjects, weightings, course typologies and course groupings, each in a table built
 * directly and not through the common test base. The subject tests need a connected user whose
 * copy becomes the owner of new subjects. The weighting tests cover fractions as unique keys,
 * their order by exact and rounded ratio, the protected initial weighting and the weighted
 * duration computed from two shares. Typologies and groupings are mostly about names, including
 * where case counts and where it does not. Tables are freed by hand, those that depend on another
 * one first.
 */
#include "model/MatieresPonderations.h"

#include <gtest/gtest.h>

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_matieres_ponderations {

using namespace kc;

namespace {

class TSessionEssai : public TImplemente<TObjetInterfacable, IGestionUtilisateurConnecte> {
 public:
  // Equals the NoOriginal of the copy created in SetUp; this match is how a new subject finds its
  // owner.
  uint32_t GetNumeroUtilisateur() override { return 12; }
};

struct Matieres : ::testing::Test {
  // Must stay declared before t: members are initialised in declaration order, and the subject
  // table receives this pointer.
  TXiCopieUtilisateur* copies = new TXiCopieUtilisateur(NouvelleInterface<IGestionUtilisateurConnecte, TSessionEssai>());
  TXiMatiere* t = new TXiMatiere(copies);
  uint32_t copie = 0;
  void SetUp() override {
    t->DeclarerReferencements();
    TypeCopieUtilisateur c;
    c.NoOriginal = 12;
    c.Nom = "Durand";
    copie = copies->Creer(c);
  }
  void TearDown() override {
    // The subject table holds a pointer to the copies, so it goes first.
    t->Free();
    copies->Free();
  }
  uint32_t Creer(const std::string& libelle, const std::string& code) {
    TypeMatiere m;
    t->InitialiserArticle(m);
    m.Libelle = libelle;
    m.CodeMatiere = code;
    return t->Creer(m);
  }
};

TEST_F(Matieres, DefautsEtIndexUnique) {
  TypeMatiere m;
  // Set against the default beforehand, so that the check after initialisation proves a reset.
  m.NonImprimable = true;
  t->InitialiserArticle(m);
  EXPECT_TRUE(m.EstPublie);
  EXPECT_FALSE(m.NonImprimable);
  EXPECT_EQ(m.Proprietaire, copie);
  EXPECT_EQ(m.CouleurMatiere, 0x808080);
  uint32_t a = Creer("Mathématiques", "MATH");
  EXPECT_THROW(Creer("Mathématiques", "MATH"), EExceptionCreationImpossible);
  EXPECT_THROW(Creer("MATHÉMATIQUES", "math"), EExceptionCreationImpossible);  // case ignored
  // The unique key joins label and code: the same label passes once the code differs.
  uint32_t b = Creer("Mathématiques", "MATH2");
  EXPECT_NE(b, 0u);
  EXPECT_TRUE(t->PeutSupprimerArticle(a));
  EXPECT_TRUE(t->PeutModifierArticle(a));
  EXPECT_EQ(t->GetMatieresDuProprietaire(copie), (std::vector<uint32_t>{a, b}));
  EXPECT_TRUE(t->GetMatieresDuProprietaire(copie + 1).empty());
  EXPECT_TRUE(t->EstMatierePubliee(a));
  EXPECT_EQ(t->GetLibelleMatiere(a), "Mathématiques");
  // An unknown number gives a neutral answer, false or an empty text, instead of an exception.
  EXPECT_FALSE(t->EstMatierePubliee(99));
  EXPECT_EQ(t->GetLibelleMatiere(99), "");
  // The owner is a reference: a missing copy is refused, the copy in use
  // cannot be deleted.
  m.Libelle = "Physique";
  // "Physique" is a new label, so the unique index has no objection and only the missing owner 99
  // can cause the refusal.
  m.Proprietaire = 99;
  EXPECT_THROW(t->Creer(m), EExceptionReferencementInvalide);
  EXPECT_THROW(copies->SupprimerArticle(copie), EExceptionReferencementArticleSurSuppression);
}

// The table also works without user copies: new subjects then have owner 0, and an owner number is
// stored unchecked.
TEST(MatieresSansCopies, PasDeProprietaire) {
  auto* t = new TXiMatiere(nullptr);
  t->DeclarerReferencements();
  TypeMatiere m;
  t->InitialiserArticle(m);
  EXPECT_EQ(m.Proprietaire, 0u);
  m.Libelle = "Chimie";
  m.Proprietaire = 7;  // nothing to check it against
  EXPECT_NE(t->Creer(m), 0u);
  t->Free();
}

struct Ponderations : ::testing::Test {
  TXiPonderation* t = new TXiPonderation();
  void TearDown() override { t->Free(); }
  uint32_t Creer(int32_t n, int32_t d) {
    TypePonderation p;
    t->InitialiserArticle(p);
    p.Numerateur = n;
    p.Denominateur = d;
    return t->Creer(p);
  }
  // Builds a search key without storing it. Its number is 0, as the comparisons go by the fraction
  // alone.
  static TypePonderation P(int32_t n, int32_t d) { return TypePonderation{0, n, d}; }
};

TEST_F(Ponderations, FractionUniqueEtRatios) {
  TypePonderation p;
  t->InitialiserArticle(p);
  EXPECT_EQ(p.Numerateur, 1);
  EXPECT_EQ(p.Denominateur, 1);
  uint32_t deuxTiers = Creer(2, 3);
  EXPECT_THROW(Creer(2, 3), EExceptionCreationImpossible);
  // 4/6 has the same ratio as 2/3 but is another fraction, so it is accepted where a second 2/3 is
  // not. The ratio indexes then hold both under equal keys, in number order.
  uint32_t quatreSixiemes = Creer(4, 6);
  EXPECT_EQ(ComparerRatios(P(2, 3), P(4, 6)), 0);
  EXPECT_EQ(ComparerRatiosArrondis(P(2, 3), P(4, 6)), 0);
  EXPECT_EQ(t->FIndexRatio->ListeNumeros(P(2, 3)), (std::vector<uint32_t>{deuxTiers, quatreSixiemes}));
  // 2/3 is 666.67 thousandths, rounded to 667, so the key 667/1000 finds both records here
  // although its exact ratio differs.
  EXPECT_EQ(t->FIndexRatioArrondi->ListeNumeros(P(667, 1000)), (std::vector<uint32_t>{deuxTiers, quatreSixiemes}));
  EXPECT_EQ(t->FIndexFraction->ChercherNumero(P(4, 6)), quatreSixiemes);

  // A denominator 0 has ratio 0 and sorts with the ratios 0.
  uint32_t surZero = Creer(7, 0);
  uint32_t zero = Creer(0, 5);
  uint32_t negatif = Creer(-1, 2);
  EXPECT_EQ(RatioPonderation(P(7, 0)), 0.0);
  EXPECT_EQ(t->FIndexRatio->ListeNumeros(P(0, 1)), (std::vector<uint32_t>{surZero, zero}));
  // The order is by ratio: -1/2, then 7/0 and 0/5 as ratios 0 in number order, then the two equal
  // to 2/3.
  EXPECT_EQ(t->FIndexRatio->TousLesNumeros(),
            (std::vector<uint32_t>{negatif, surZero, zero, deuxTiers, quatreSixiemes}));
}

TEST_F(Ponderations, RatioArrondiAuPairLePlusProche) {
  // Ratios are rounded to whole thousandths, and a tie goes to the even neighbour, so fractions
  // that differ exactly may be equal when rounded. The last row has a ratio whose thousandths
  // exceed 32 bits, which the rounded comparison must withstand.
  const struct {
    TypePonderation a, b;
    int32_t exact, arrondi;
  } cas[] = {
      {P(1, 16), P(62, 1000), 1, 0},     // 62.5 -> 62
      {P(3, 16), P(188, 1000), -1, 0},   // 187.5 -> 188
      {P(1, 16), P(63, 1000), -1, -1},
      {P(1, 3), P(333, 1000), 1, 0},
      {P(-1, 16), P(-62, 1000), -1, 0},  // -62.5 -> -62
      {P(5, 0), P(0, 9), 0, 0},
      {P(INT32_MAX, 1), P(INT32_MAX, 2), 1, 1},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(ComparerRatios(c.a, c.b), c.exact) << c.a.Numerateur << "/" << c.a.Denominateur;
    EXPECT_EQ(ComparerRatiosArrondis(c.a, c.b), c.arrondi) << c.a.Numerateur << "/" << c.a.Denominateur;
    // Swapping the operands must flip the sign, as an index needs a consistent order.
    EXPECT_EQ(ComparerRatiosArrondis(c.b, c.a), -c.arrondi);
  }
}

TEST_F(Ponderations, PonderationInitiale) {
  uint32_t soixante = Creer(60, 60);
  uint32_t autre = Creer(1, 2);
  // A fraction 60/60 in the table is not enough; the initial weighting is whichever number was set
  // explicitly, and 0 until then.
  EXPECT_EQ(t->GetPonderationInitiale(), 0u);
  EXPECT_TRUE(t->PeutModifierArticle(soixante));
  t->SetPonderationInitiale(soixante);
  EXPECT_EQ(t->GetPonderationInitiale(), soixante);
  EXPECT_FALSE(t->PeutModifierArticle(soixante));
  EXPECT_FALSE(t->PeutSupprimerArticle(soixante));
  EXPECT_TRUE(t->PeutModifierArticle(autre));
  EXPECT_TRUE(t->PeutSupprimerArticle(autre));
  EXPECT_TRUE(t->PeutSupprimerArticle(0));
  // Emptying the table also forgets the initial weighting, so a 60/60 created afterwards is
  // unprotected until it is set again.
  t->Vider();
  EXPECT_EQ(t->GetPonderationInitiale(), 0u);
  soixante = Creer(60, 60);
  EXPECT_TRUE(t->PeutModifierArticle(soixante));
  EXPECT_TRUE(t->PeutSupprimerArticle(soixante));
}

TEST_F(Ponderations, DureePonderee) {
  uint32_t un = Creer(1, 1);
  uint32_t troisDemis = Creer(3, 2);
  uint32_t surZero = Creer(5, 0);
  // The pairs are weighting and count. The counts 1 and 3 split 120 into 30 and 90; the second
  // part times 3/2 gives 135.
  TypeArgumentsDureePonderee a{un, 1, troisDemis, 3};
  EXPECT_EQ(CalculerDureePonderee(*t, 120, a), 165);  // 30 + 135
  // A denominator 0 weighs its part 0, as its ratio: never -1.
  EXPECT_EQ(CalculerDureePonderee(*t, 120, {un, 1, surZero, 3}), 30);
  EXPECT_EQ(CalculerDureePonderee(*t, 120, {surZero, 1, surZero, 3}), 0);
  // The second count is 0, so the whole duration falls to the weighting with denominator 0 and
  // nothing is left.
  EXPECT_EQ(CalculerDureePonderee(*t, 120, {surZero, 1, troisDemis, 0}), 0);
  EXPECT_EQ(CalculerDureePonderee(*t, 0, a), 0);
  // The counts sum to 0, so there is no share to compute and the result is 0 instead of a division
  // by zero.
  EXPECT_EQ(CalculerDureePonderee(*t, 120, {un, 0, troisDemis, 0}), 0);
  // One unknown weighting voids the whole result: the valid first part, 30, is not returned alone.
  EXPECT_EQ(CalculerDureePonderee(*t, 120, {un, 1, 99, 3}), 0);  // a weighting missing
  EXPECT_EQ(CalculerDureePonderee(*t, 120, {0, 1, un, 3}), 0);
  EXPECT_EQ(CalculerDureePonderee(*t, 120, {un, 2, un, 0}), 120);
  // The half goes up here, 100.5 to 101, unlike the ties to even used when comparing ratios.
  EXPECT_EQ(CalculerDureePonderee(*t, 100, {un, 1, troisDemis, 2}), 33 + 101);  // 33.3 -> 33; 67 × 1.5 = 100.5 -> 101
  InitialiserDureePonderee(a);
  EXPECT_EQ(a.NumeroPonderation1, 0u);
  EXPECT_EQ(a.Nombre1, 0);
  EXPECT_EQ(a.NumeroPonderation2, 0u);
  EXPECT_EQ(a.Nombre2, 0);
}

TEST(TypologiesCours, AucunEtInitiales) {
  auto* t = new TXiTypologieCours();
  TypeTypologieCours r;
  t->InitialiserArticle(r);
  EXPECT_EQ(static_cast<uint32_t>(r.Couleur), 0xFF00000Fu);
  r.Nom = "Aucun";
  uint32_t aucun = t->Creer(r);
  r.Nom = "TD";
  uint32_t td = t->Creer(r);
  r.Nom = "td";
  EXPECT_THROW(t->Creer(r), EExceptionCreationImpossible);
  EXPECT_EQ(t->GetTypologieParNom("Aucun"), aucun);
  EXPECT_EQ(t->GetTypologieParNom("aucun"), aucun);  // the index ignores case
  EXPECT_EQ(t->GetTypologieParNom("TP"), 0u);
  // True before SetTypologieAucun is called, so the answer depends on the record's name and not on
  // the registered number.
  EXPECT_TRUE(t->EstTypologieAucun(aucun));
  EXPECT_FALSE(t->EstTypologieAucun(td));
  EXPECT_FALSE(t->EstTypologieAucun(99));
  EXPECT_EQ(TXiTypologieCours::GetLibelleAucun(), "Aucun");
  t->AjouterTypologieInitiale(aucun);
  t->SetTypologieAucun(aucun);
  EXPECT_TRUE(t->TypologiesInitiales().Contains(aucun));
  EXPECT_TRUE(t->PeutModifierArticle(aucun));
  EXPECT_TRUE(t->PeutSupprimerArticle(td));
  // Both the set of initial typologies and the registered number are cleared along with the
  // records.
  t->Vider();
  EXPECT_EQ(t->TypologiesInitiales().Count(), 0);
  EXPECT_EQ(t->GetTypologieAucun(), 0u);
  // The comparison is exact: "aucun" is not the built-in name.
  r.Nom = "aucun";
  uint32_t minuscule = t->Creer(r);
  EXPECT_FALSE(t->EstTypologieAucun(minuscule));
  t->Free();
}

TEST(RegroupementsCours, NomUnique) {
  auto* t = new TXiRegroupementCours();
  TypeRegroupementCours r{0, "Tronc commun"};
  EXPECT_NE(t->Creer(r), 0u);
  // The number is cleared so that the record counts as new again and the name is the only thing
  // that clashes.
  r.Ident = 0;
  EXPECT_THROW(t->Creer(r), EExceptionCreationImpossible);
  t->Free();
}

TEST(MatieresPonderations, ComparerReels) {
  EXPECT_EQ(ComparerReels(1.0, 2.0), -1);
  EXPECT_EQ(ComparerReels(2.0, 1.0), 1);
  // Negative zero must equal zero, or equal ratios could be separated in an index.
  EXPECT_EQ(ComparerReels(-0.0, 0.0), 0);
}

}  // namespace

}  // namespace essai_model_matieres_ponderations
