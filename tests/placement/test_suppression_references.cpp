// The where-used check before a deletion, on a root's tables: the blocking
// and warning texts, the deletable numbers, the tables without rules.
#include <gtest/gtest.h>

#include "model/Absences.h"
#include "model/AnnulationsCours.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/DemandesReservation.h"
#include "model/ModelesCours.h"
#include "model/Eleves.h"
#include "model/MatieresPonderations.h"
#include "model/PanneauxLumineux.h"
#include "model/RelationsCours.h"
#include "model/Ressources.h"
#include "model/Stages.h"
#include "placement/InitialisationPlacement.h"
#include "placement/SuppressionAvecTableReferencante.h"
#include "tests/placement/RacineEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_placement_suppression_references {

using namespace kc;

namespace {

// A non-empty text starts with one bare line break and then has one line per label, which is why
// the expected strings put this constant before Ligne.
const std::string kLigne = "\r\n";
// One expected line: eight spaces, the label, then the line break. The comparisons are exact, so a
// change of indent in the texts has to be made here as well.
std::string Ligne(const std::string& libelle) { return "        " + libelle + kLigne; }

class ReferencesAvantSuppression : public ::testing::Test {
 protected:
  void SetUp() override {
    Racine = essai_placement::NouvelleRacine();
    // Rows that courses and cancelled courses refer to, made on this test's own root;
    // NommerReferencesCours later writes them into the new records.
    Refs = essai_placement::CreerReferencesCours(*Racine);
  }

  // Creates a row in the given table: the record is initialised, then filled by the callback, then
  // stored, and its number is returned. The callback comes second so that its values replace the
  // initial ones.
  template <class Table, class F>
  uint32_t Creer(Table* table, F&& remplir) {
    // The record type is taken from the table's cursor window. It stands inside decltype, so the
    // cursor is not touched, and the reference is removed to get a plain local record.
    typename std::remove_reference_t<decltype(table->Courant()->Fenetre())> r{};
    table->InitialiserArticle(r);
    remplir(r);
    return table->Creer(r);
  }
  // Does not go through Creer, because a resource is initialised together with its kind.
  uint32_t Professeur(const std::string& nom) {
    TypeRessource r;
    Racine->XiRessource()->InitialiserRessource(r, TypeGenreRessource::Professeur);
    r.Nom = nom;
    return Racine->XiRessource()->Creer(r);
  }
  uint32_t Cours() {
    return Creer(Racine->XiCours(), [&](TypeCours& c) { essai_placement::NommerReferencesCours(Refs, c); });
  }
  // Makes a new course at each call, so two teachers passed here never share one.
  void DansUnCours(uint32_t ressource) {
    const uint32_t cours = Cours();
    Creer(Racine->XiRelationCours(), [&](TypeRelationCours& r) {
      r.NumeroRessource = ressource;
      r.NumeroCours = cours;
    });
  }
  void SurUnPanneau(uint32_t ressource) {
    // The counter is static and gives each panel another name, across the tests of the same run
    // too.
    static int n = 0;
    const uint32_t panneau =
        Creer(Racine->XiPanneauLumineux(), [&](TypePanneauLumineux& p) { p.Nom = "P" + std::to_string(++n); });
    Creer(Racine->XiRelationPanneauLumineuxRessource(), [&](TypeRelationPanneauLumineuxRessource& r) {
      r.NumeroRessource = ressource;
      r.NumeroPanneauLumineux = panneau;
    });
  }

  struct TypeReponse {
    std::string Bloquant, Avertissement;
    std::vector<uint32_t> Supprimables;
  };
  TypeReponse Lister(std::vector<uint32_t> articles, TXiClientServeur_* table) {
    // The outputs start with false content, so a function that leaves one of them untouched, or
    // appends to it, fails the comparison even where an empty result is expected.
    TypeReponse r{"x", "x", {99}};
    ListerReferencesAvantSuppression(articles, table, r.Bloquant, r.Avertissement, r.Supprimables);
    return r;
  }

  TPossede<TBaseXiKC> Racine;
  essai_placement::TypeReferencesCours Refs;
};

}  // namespace

TEST_F(ReferencesAvantSuppression, RessourcesDesCoursEtDesPanneaux) {
  const uint32_t panneauSeul = Professeur("Panneau");
  SurUnPanneau(panneauSeul);
  const uint32_t coursEtPanneau = Professeur("Les deux");
  DansUnCours(coursEtPanneau);
  SurUnPanneau(coursEtPanneau);
  const uint32_t coursA = Professeur("A");
  const uint32_t coursB = Professeur("B");
  DansUnCours(coursA);
  DansUnCours(coursB);
  const uint32_t libre = Professeur("Libre");
  TXiClientServeur_* ressources = Racine->XiRessource();

  struct {
    const char* Nom;
    std::vector<uint32_t> Articles;
    std::string Bloquant, Avertissement;
    std::vector<uint32_t> Supprimables;
  } cas[] = {
      {"panneau seul", {panneauSeul}, "", kLigne + Ligne("- dans des panneaux lumineux"), {panneauSeul}},
      // A blocked item contributes no warning.
      {"cours et panneau", {coursEtPanneau}, kLigne + Ligne("- dans des cours"), "", {}},
      {"deux dans des cours", {coursB, coursA}, kLigne + Ligne("- dans des cours"), "", {}},
      {"libre", {libre}, "", "", {libre}},
      {"ensemble", {libre, panneauSeul, coursA, libre},
       kLigne + Ligne("- dans des cours"), kLigne + Ligne("- dans des panneaux lumineux"), {panneauSeul, libre}},
      {"aucun", {}, "", "", {}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    TypeReponse r = Lister(c.Articles, ressources);
    EXPECT_EQ(r.Bloquant, c.Bloquant);
    EXPECT_EQ(r.Avertissement, c.Avertissement);
    std::vector<uint32_t> attendus = c.Supprimables;
    // The result is expected in ascending order of number, whatever the order of the input, so the
    // expected list is sorted before the comparison.
    std::sort(attendus.begin(), attendus.end());
    EXPECT_EQ(r.Supprimables, attendus);
  }
}

TEST_F(ReferencesAvantSuppression, PlusieursLibellesDansLOrdreDeLEnsemble) {
  // A resource in a cancelled course and in a course: both labels, sorted.
  const uint32_t prof = Professeur("Durand");
  const uint32_t annulation = Creer(Racine->XiAnnulationCours(),
                                   [&](TypeAnnulationCours& a) { essai_placement::NommerReferencesCours(Refs, a); });
  // The link to the cancelled course is created before the one to the course, while the text is
  // expected the other way round: the order of creation does not decide.
  Creer(Racine->XiRelationAnnulationCoursRessource(), [&](TypeRelationAnnulationCoursRessource& r) {
    r.NumeroAnnulationCours = annulation;
    r.NumeroRessource = prof;
  });
  DansUnCours(prof);
  SurUnPanneau(prof);
  TypeReponse r = Lister({prof}, Racine->XiRessource());
  EXPECT_EQ(r.Bloquant, kLigne + Ligne("- dans des cours") + Ligne("- dans des cours annulés"));
  // The teacher is also on a panel, but he is already blocked, so the panel gives no warning.
  EXPECT_EQ(r.Avertissement, "");
  EXPECT_TRUE(r.Supprimables.empty());
}

TEST_F(ReferencesAvantSuppression, UnEleveDontLesUsagesAvertissentSeulement) {
  const uint32_t eleve = Creer(Racine->XiEleve(), [](TypeEleve& e) { e.Nom = "Martin"; });
  Creer(Racine->XiAbsenceEleve(), [&](TypeAbsenceEleve& a) {
    a.NumeroEleve = eleve;
    a.SemaineDebut = a.SemaineFin = 3;
  });
  TypeReponse e = Lister({eleve}, Racine->XiEleve());
  EXPECT_EQ(e.Bloquant, "");
  EXPECT_EQ(e.Avertissement, kLigne + Ligne("- dans des absences"));
  // An absence warns without blocking, so the student stays among the deletable numbers.
  EXPECT_EQ(e.Supprimables, std::vector<uint32_t>{eleve});
}

TEST_F(ReferencesAvantSuppression, LaTableDecideAussi) {
  // The default weighting may not be deleted: no line says why.
  TXiPonderation* ponderations = Racine->XiPonderation();
  // Makes the weighting used by the courses the default one, so that the table has at least one
  // row to refuse.
  ponderations->SetPonderationInitiale(Refs.Ponderation);
  std::vector<uint32_t> toutes;
  for (uint32_t n : ponderations->Numeros()) toutes.push_back(n);
  ASSERT_FALSE(toutes.empty());
  std::vector<uint32_t> refusees;
  // The refused rows are found by asking the table itself, so the test does not assume which
  // numbers are protected. The check that follows stops it from passing on an empty list.
  for (uint32_t n : toutes)
    if (!ponderations->PeutSupprimerArticle(n)) refusees.push_back(n);
  ASSERT_FALSE(refusees.empty()) << "the root holds no protected weighting";
  TypeReponse r = Lister(refusees, ponderations);
  EXPECT_TRUE(r.Supprimables.empty());
  EXPECT_EQ(r.Bloquant, "");
  EXPECT_EQ(r.Avertissement, "");
}

TEST_F(ReferencesAvantSuppression, TableSansRegles) {
  // Courses are referenced by their relations, but courses have no rule:
  // deletable whenever the table accepts, no text.
  const uint32_t prof = Professeur("Durand");
  const uint32_t cours = Cours();
  Creer(Racine->XiRelationCours(), [&](TypeRelationCours& r) {
    r.NumeroRessource = prof;
    r.NumeroCours = cours;
  });
  TypeReponse r = Lister({cours}, Racine->XiCours());
  // The relation to the teacher exists, yet the course is listed as deletable with both texts
  // empty.
  EXPECT_EQ(r.Supprimables, std::vector<uint32_t>{cours});
  EXPECT_EQ(r.Bloquant, "");
  EXPECT_EQ(r.Avertissement, "");
}

TEST(LibelleTableReferencante, ParClasse) {
  // A bare root is enough: no row is created, as the label depends on the class of the table. A
  // table without a label and a null pointer both give an empty text.
  TPossede<TBaseXiKC> racine = TBaseXiKC::Creer(0, nullptr);
  EXPECT_EQ(LibelleTableReferencante(racine->XiRelationCours()), "- dans des cours");
  EXPECT_EQ(LibelleTableReferencante(racine->XiDemandeReservation()), "- dans des demandes de réservation");
  EXPECT_EQ(LibelleTableReferencante(racine->XiModeleCours()), "- dans des modèles de cours");
  EXPECT_EQ(LibelleTableReferencante(racine->XiRessource()), "");
  EXPECT_EQ(LibelleTableReferencante(nullptr), "");
}

}  // namespace essai_placement_suppression_references
