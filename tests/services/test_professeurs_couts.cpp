// The teacher service: taught subjects and promotions from the teacher's
// courses, preferred diplomas, default cost and costs per promotion.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/ListesReference.h"
#include "tests/placement/RacineEssai.h"
#include "tests/services/ProfesseursEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_services_professeurs_couts {

using namespace kc;
using essai_services::kContexte;
using essai_services::kDroits;

namespace {

using G = TypeGenreRessource;
using P = TypeParenteCours;

class CoutsProfesseurs : public essai_services::Professeurs {
 protected:
  void SetUp() override {
    Professeurs::SetUp();
    Refs = essai_placement::CreerReferencesCours(*Racine);
    Prof1 = Enseignant("Prof1");
    Prof2 = Enseignant("Prof2");
    uint32_t partition = 0;
    ClasseA = Classe("A", partition);
    ClasseB = Classe("B", partition);
    K1 = Cout(10);
    K2 = Cout(20);
  }
  uint32_t Cout(double valeur) {
    TypeCoutHoraire c;
    Racine->XiCoutHoraire()->InitialiserArticle(c);
    c.Valeur = valeur;
    return Racine->XiCoutHoraire()->Creer(c);
  }
  uint32_t Matiere(const std::string& code) {
    TypeMatiere m;
    Racine->XiMatiere()->InitialiserArticle(m);
    m.CodeMatiere = code;
    return Racine->XiMatiere()->Creer(m);
  }
  // A course of that kinship and subject with these resources.
  uint32_t Cours(P parente, uint32_t matiere, std::initializer_list<uint32_t> ressources) {
    TypeCours c;
    Racine->XiCours()->InitialiserArticle(c);
    essai_placement::NommerReferencesCours(Refs, c);
    c.ParenteCours = parente;
    c.NumeroMatiere = matiere;
    const uint32_t n = Racine->XiCours()->Creer(c);
    for (uint32_t r : ressources) essai_placement::CreerRelationCours(*Racine, n, r, DomainePlein, 0);
    return n;
  }
  // The teacher's cost relations, (promotion, cost) by promotion.
  std::vector<std::pair<uint32_t, uint32_t>> CoutsDe(uint32_t professeur) {
    std::vector<std::pair<uint32_t, uint32_t>> r;
    TXiRelationCoutProfesseur* t = Racine->XiRelationCoutProfesseur();
    for (uint32_t n : t->GetRelationsDeProfesseur(professeur))
      r.push_back({t->Donnees(n)->NumeroPromotion, t->Donnees(n)->NumeroCout});
    return r;
  }
  uint32_t RelationCout(uint32_t professeur, uint32_t promotion, uint32_t cout) {
    TypeRelationCoutProfesseur r;
    Racine->XiRelationCoutProfesseur()->InitialiserArticle(r);
    r.NumeroProfesseur = professeur;
    r.NumeroPromotion = promotion;
    r.NumeroCout = cout;
    return Racine->XiRelationCoutProfesseur()->Creer(r);
  }
  // Refuses PeutModifierCoutHoraire, or PeutModifierProf.
  void RefuserUnDroit(bool coutHoraire) {
    AccorderLesDroits();
    if (coutHoraire)
      ImplProf->CoutHoraireRefuse = true;
    else
      Refuses = {TypeDroitRessource::ModifierProf};
  }
  void AccorderLesDroits() {
    Refuses.clear();
    ImplProf->CoutHoraireRefuse = false;
  }
  std::vector<uint32_t> Diplomes(uint32_t professeur) {
    return Racine->XiRelationProfesseurDiplome()->GetDiplomesDeProfesseur(professeur);
  }
  void DefinirCoutParDefaut(uint32_t professeur, uint32_t cout) {
    TypeRessource r = R(professeur);
    r.CoutHoraire = cout;
    Racine->XiRessource()->Modifier(professeur, r);
  }

  essai_placement::TypeReferencesCours Refs;
  uint32_t Prof1 = 0, Prof2 = 0, ClasseA = 0, ClasseB = 0, K1 = 0, K2 = 0;
};

// Only child and simple courses give subjects; one sub-result per teacher
// with failures, listing the subjects that failed.
TEST_F(CoutsProfesseurs, MatieresEnseigneesDesCoursFilsEtSimples) {
  const uint32_t m1 = Matiere("M1"), m2 = Matiere("M2"), m3 = Matiere("M3"), m4 = Matiere("M4");
  Cours(P::CoursSimple, m2, {Prof1, ClasseA});
  Cours(P::CoursFils, m1, {Prof1});
  Cours(P::CoursPere, m3, {Prof1});
  Cours(P::CoursSimple, m2, {Prof1});
  Cours(P::CoursPere, m4, {Prof2});
  ImplProf->MatieresRefusees = {m2};
  const uint32_t tableau[] = {Prof1, Prof2};
  Intf<IResultat> r = Prof->AffecterMatieresEnseigneesPourTableau(tableau, OOT_ContinuerSiErreur);
  using Paire = std::pair<uint32_t, uint32_t>;
  EXPECT_EQ(ImplProf->Matieres, (std::vector<Paire>{{Prof1, m1}, {Prof1, m2}}));
  Intf<IResultatOperationTableau> t = Tableau(r);
  ASSERT_TRUE(t);
  // Prof2 (a parent course only) is a success; Prof1 failed on m2.
  EXPECT_EQ(t->GetNbSucces(), 1);
  EXPECT_EQ(t->GetNumerosEnEchec(), std::vector<uint32_t>{Prof1});
  ASSERT_EQ(r->GetNbResultats(), 1);
  Intf<IResultatOperationTableau> sous = Tableau(r->GetResultats()[0]);
  ASSERT_TRUE(sous);
  EXPECT_EQ(sous->GetNumerosEnEchec(), std::vector<uint32_t>{m2});
  EXPECT_EQ(sous->GetNbSucces(), 1);
  // A resource that is not a teacher, a missing right: the teacher's failure.
  ImplProf->Matieres.clear();
  const uint32_t autres[] = {ClasseA, Prof1};
  Refuses = {TypeDroitRessource::ModifierProf};
  t = Tableau(Prof->AffecterMatieresEnseigneesPourTableau(autres, OOT_ContinuerSiErreur));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetNumerosEnEchec(), (std::vector<uint32_t>{ClasseA, Prof1}));
  EXPECT_TRUE(ImplProf->Matieres.empty());
}

// The classes of the teacher's courses become his preferred diplomas; a
// teacher that goes through counts as a success.
TEST_F(CoutsProfesseurs, PromotionsEnseigneesDevenuesDiplomesPreferentiels) {
  Cours(P::CoursSimple, Refs.Matiere, {Prof1, ClasseB});
  Cours(P::CoursSimple, Refs.Matiere, {Prof1, ClasseA});
  Cours(P::CoursSimple, Refs.Matiere, {Prof2, ClasseA});
  const uint32_t tableau[] = {Prof1, Prof2};
  Intf<IResultatOperationTableau> t =
      Tableau(Prof->AffecterPromotionsEnseigneesPourTableau(tableau, OOT_ContinuerSiErreurRetourSucces));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetNbSucces(), 2);
  EXPECT_EQ(t->GetNbEchecs(), 0);
  EXPECT_EQ(Diplomes(Prof1), (std::vector<uint32_t>{std::min(ClasseA, ClasseB), std::max(ClasseA, ClasseB)}));
  EXPECT_EQ(Diplomes(Prof2), std::vector<uint32_t>{ClasseA});
  // Again: the pairs exist, nothing more is made.
  const auto nombre = Racine->XiRelationProfesseurDiplome()->GetNbArticles();
  t = Tableau(Prof->AffecterPromotionsEnseigneesPourTableau(tableau, OOT_ContinuerSiErreurRetourSucces));
  EXPECT_EQ(t->GetNbSucces(), 2);
  EXPECT_EQ(Racine->XiRelationProfesseurDiplome()->GetNbArticles(), nombre);
}

// A room as diploma is refused for every teacher; an existing pair is a
// success that makes nothing; the removal deletes the pair.
TEST_F(CoutsProfesseurs, DiplomesPreferentielsEnTableau) {
  const uint32_t salle = Creer(G::Salle, "Salle");
  const uint32_t tableau[] = {Prof1, Prof2};
  Intf<IResultatOperationTableau> t =
      Tableau(Prof->AjouterDiplomePreferentielTableau(tableau, salle, OOT_ContinuerSiErreur));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetNumerosEnEchec(), (std::vector<uint32_t>{Prof1, Prof2}));
  for (const Intf<IResultat>& e : t->GetResultats()) EXPECT_EQ(e->GetMessage(), kContexte);
  EXPECT_EQ(Racine->XiRelationProfesseurDiplome()->GetNbArticles(), 0u);

  EXPECT_FALSE(Prof->AjouterDiplomePreferentielTableau(tableau, ClasseA, OOT_ContinuerSiErreur));
  EXPECT_FALSE(Prof->AjouterDiplomePreferentielTableau(tableau, ClasseA, OOT_ContinuerSiErreur));
  EXPECT_EQ(Racine->XiRelationProfesseurDiplome()->GetNbArticles(), 2u);
  const uint32_t un[] = {Prof1};
  EXPECT_FALSE(Prof->SupprimerDiplomePreferentielTableau(un, ClasseA, OOT_ContinuerSiErreur));
  EXPECT_TRUE(Diplomes(Prof1).empty());
  EXPECT_EQ(Diplomes(Prof2), std::vector<uint32_t>{ClasseA});
  // Not a teacher, a missing diploma.
  const uint32_t classe[] = {ClasseB};
  t = Tableau(Prof->AjouterDiplomePreferentielTableau(classe, ClasseA, OOT_ContinuerSiErreur));
  EXPECT_EQ(t->GetNumerosEnEchec(), std::vector<uint32_t>{ClasseB});
  t = Tableau(Prof->AjouterDiplomePreferentielTableau(un, 999, OOT_ContinuerSiErreur));
  EXPECT_EQ(t->GetNumerosEnEchec(), std::vector<uint32_t>{Prof1});
}

// The costs need both rights, run in one transaction each and answer null;
// after ModifierCoutParDefaut (K) no cost relation of the teacher has K.
TEST_F(CoutsProfesseurs, CoutsDemandentLesDeuxDroits) {
  const uint32_t promos[] = {0}, couts[] = {K1};
  using Paires = std::vector<std::pair<uint32_t, uint32_t>>;
  const struct {
    const char* nom;
    std::function<Intf<IResultat>()> appel;
    uint32_t defaut;
    Paires relations;
  } operations[] = {
      {"AffecterCoutPromo", [&] { return Prof->AffecterCoutPromo(Prof1, promos, couts); }, 0, {{0, K1}}},
      {"ModifierCoutParDefaut", [&] { return Prof->ModifierCoutParDefaut(Prof1, K1); }, K1, {}},
  };
  for (const auto& o : operations) {
    SCOPED_TRACE(o.nom);
    const uint32_t defaut = R(Prof1).CoutHoraire;
    const Paires relations = CoutsDe(Prof1);
    for (bool coutRefuse : {false, true}) {
      RefuserUnDroit(coutRefuse);
      EXPECT_EQ(Issue(o.appel), kDroits);
      EXPECT_EQ(R(Prof1).CoutHoraire, defaut);
      EXPECT_EQ(CoutsDe(Prof1), relations);
    }
    AccorderLesDroits();
    Intf<IResultat> r;
    EXPECT_EQ(Issue([&] { r = o.appel(); }), "");
    EXPECT_FALSE(r);
    EXPECT_EQ(R(Prof1).CoutHoraire, o.defaut);
    EXPECT_EQ(CoutsDe(Prof1), o.relations);
  }
  // Not a teacher.
  EXPECT_EQ(Issue([&] { Prof->ModifierCoutParDefaut(ClasseA, K1); }), kContexte);
  EXPECT_EQ(Issue([&] { Prof->AffecterCoutPromo(ClasseA, promos, couts); }), kContexte);
}

// AffecterCoutPromo, pair by pair against the default cost.
TEST_F(CoutsProfesseurs, CoutsParPromotion) {
  Cours(P::CoursSimple, Refs.Matiere, {Prof1, ClasseA});
  uint32_t partition = 0;
  const uint32_t nonAdmise = Classe("Jamais", partition);
  DefinirCoutParDefaut(Prof1, K1);
  // Unequal arrays: refused, nothing changed.
  {
    const uint32_t promos[] = {ClasseA, ClasseB}, couts[] = {K2};
    EXPECT_EQ(Issue([&] { Prof->AffecterCoutPromo(Prof1, promos, couts); }), "Modification impossible");
    EXPECT_TRUE(CoutsDe(Prof1).empty());
  }
  using Paires = std::vector<std::pair<uint32_t, uint32_t>>;
  const struct {
    const char* nom;
    std::vector<uint32_t> promos, couts;
    std::string issue;
    Paires attendu;
  } cas[] = {
      {"une promotion enseignée prend K2", {ClasseA}, {K2}, "", {{ClasseA, K2}}},
      {"une promotion jamais vue est ignorée", {nonAdmise}, {K2}, "", {{ClasseA, K2}}},
      {"K1 puis K2 pour la même promotion", {0, 0}, {K2, K1}, "", {{ClasseA, K2}}},
      // The relations table refuses a cost 0: the call is undone whole.
      {"le coût 0 refusé par la table", {0, 0}, {K2, 0}, "Erreur de référencement", {{ClasseA, K2}}},
      {"le coût par défaut retire la relation", {ClasseA}, {K1}, "", {}},
      {"un numéro qui ne nomme aucun coût ne crée rien", {0}, {999}, "", {}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    Intf<IResultat> r;
    const std::string issue = Issue([&] { r = Prof->AffecterCoutPromo(Prof1, c.promos, c.couts); });
    EXPECT_EQ(issue.substr(0, c.issue.size()), c.issue);
    EXPECT_EQ(issue.empty(), c.issue.empty());
    EXPECT_FALSE(r);
    EXPECT_EQ(CoutsDe(Prof1), c.attendu);
    EXPECT_FALSE(TransactionOuverte());
  }
  // A promotion with a cost relation already is admitted even when the
  // teacher neither teaches nor prefers it.
  RelationCout(Prof1, ClasseB, K2);
  const uint32_t b[] = {ClasseB}, k1[] = {K1};
  Prof->AffecterCoutPromo(Prof1, b, k1);
  EXPECT_TRUE(CoutsDe(Prof1).empty());
}

TEST_F(CoutsProfesseurs, CoutParDefautRetireLesRelationsDeCeCout) {
  RelationCout(Prof1, ClasseA, K1);
  RelationCout(Prof1, ClasseB, K2);
  RelationCout(Prof2, ClasseA, K1);
  const uint32_t tableau[] = {Prof1, ClasseA};
  Intf<IResultatOperationTableau> t = Tableau(Prof->ModifierCoutParDefautTableau(tableau, K1, OOT_ContinuerSiErreur));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetNumerosEnEchec(), std::vector<uint32_t>{ClasseA});
  EXPECT_EQ(R(Prof1).CoutHoraire, K1);
  EXPECT_EQ(CoutsDe(Prof1), (std::vector<std::pair<uint32_t, uint32_t>>{{ClasseB, K2}}));
  EXPECT_EQ(CoutsDe(Prof2).size(), 1u);
  // The array checks PeutModifierProf once, before anything.
  Refuses = {TypeDroitRessource::ModifierProf};
  const uint32_t promos[] = {ClasseB}, couts[] = {K1};
  EXPECT_EQ(Issue([&] { Prof->AffecterCoutPromoTableau(tableau, promos, couts, OOT_ContinuerSiErreur); }), kDroits);
  Refuses.clear();
  t = Tableau(Prof->AffecterCoutPromoTableau(tableau, promos, couts, OOT_ContinuerSiErreur));
  EXPECT_EQ(t->GetNumerosEnEchec(), std::vector<uint32_t>{ClasseA});
  EXPECT_TRUE(CoutsDe(Prof1).empty());
}

// SupprimerAffectationsCoutPromo: no check inside the server; from another
// process both rights and a teacher.
TEST_F(CoutsProfesseurs, SuppressionDesCoutsParPromotion) {
  RelationCout(Prof1, ClasseA, K1);
  RelationCout(Prof1, ClasseB, K2);
  const auto exterieur = [&](uint32_t n) {
    TGardeAppelExterieur garde("SupprimerAffectationsCoutPromo");
    return Prof->SupprimerAffectationsCoutPromo(n);
  };
  for (bool coutRefuse : {false, true}) {
    RefuserUnDroit(coutRefuse);
    EXPECT_EQ(Issue([&] { exterieur(Prof1); }), kDroits);
  }
  AccorderLesDroits();
  EXPECT_EQ(Issue([&] { exterieur(ClasseA); }), kContexte);
  EXPECT_EQ(CoutsDe(Prof1).size(), 2u);
  // Inside, without the rights.
  Refuses = {TypeDroitRessource::ModifierProf};
  ImplProf->CoutHoraireRefuse = true;
  EXPECT_FALSE(Prof->SupprimerAffectationsCoutPromo(Prof1));
  EXPECT_TRUE(CoutsDe(Prof1).empty());
  EXPECT_FALSE(Prof->SupprimerAffectationsCoutPromo(Prof2));
  AccorderLesDroits();
  RelationCout(Prof2, ClasseA, K1);
  EXPECT_FALSE(exterieur(Prof2));
  EXPECT_TRUE(CoutsDe(Prof2).empty());
}

}  // namespace

}  // namespace essai_services_professeurs_couts
