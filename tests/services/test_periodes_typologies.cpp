// The services of periods and course typologies on a root with real
// transactions: orders within a calendar, the 50-period limit, the deletion
// that closes the gap, the typologies' worked example with the array results,
// and the registration of the article numbers.
#include <gtest/gtest.h>

#include "model/Cours.h"
#include "model/ListesReference.h"
#include "model/MatieresPonderations.h"
#include "model/Periodes.h"
#include "model/RequetesMatieres.h"
#include "placement/ResultatOperationTableau.h"
#include "services/ServicePeriode.h"
#include "tests/services/ServicesRacineEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_services_periodes_typologies {

using namespace kc;
using essai_services::RacineDesServices;

namespace {

// Fixture for the period tests: SetUp puts the period service and one calendar on the base root.
// The tests write through the service interface S and read the outcome straight from the tables of
// Racine, so a service answer is checked against what was really stored.
class Periodes : public RacineDesServices {
 protected:
  void SetUp() override {
    RacineDesServices::SetUp();
    // The service has to be registered before GetService can hand out its interface on the next
    // line.
    Service<TServicePeriode>();
    S = Liste.GetService<IServicePeriode>();
    TypeCalendrier c;
    Racine->XiCalendrier()->InitialiserArticle(c);
    c.Libelle = "Annuel";
    Calendrier = Racine->XiCalendrier()->Creer(c);
  }
  void TearDown() override {
    // The interface is released before the base class takes down the root and the services.
    S = nullptr;
    RacineDesServices::TearDown();
  }
  uint32_t Creer(uint32_t ordre, uint32_t calendrier = 0) {
    // Starts at 99, so a 0 returned from here was written by the service and is not left over from
    // the initialisation.
    uint32_t n = 99;
    // A calendrier of 0 selects the fixture's own calendar. A test that wants calendar 0 itself
    // must therefore call S->Creer directly.
    S->Creer("P" + std::to_string(ordre), calendrier ? calendrier : Calendrier, DomainePlein, ordre, n);
    return n;
  }
  uint32_t Ordre(uint32_t periode) { return Racine->XiPeriode()->Donnees(periode)->Ordre; }

  Intf<IServicePeriode> S;
  uint32_t Calendrier = 0;
};

}  // namespace

TEST_F(Periodes, CinquantePeriodesAuPlus) {
  for (uint32_t i = 1; i <= 50; ++i) ASSERT_NE(Creer(i), 0u);
  // The 51st period is refused without an exception: the call returns normally and the number
  // comes back as 0.
  EXPECT_EQ(Creer(51), 0u);
  EXPECT_EQ(Racine->RequetesCalendrier()->NombrePeriodes(Calendrier, true), 50);
  // Calendar 0 is accepted; a calendar that does not exist is not.
  uint32_t n = 0;
  S->Creer("Hors calendrier", 0, DomainePlein, 1, n);
  EXPECT_NE(n, 0u);
  // n still holds the non-zero number of the previous creation, so the 0 expected afterwards
  // proves that the service resets the output even when it raises.
  EXPECT_THROW(S->Creer("X", Calendrier + 100, DomainePlein, 1, n), EExceptionArticleInexistant);
  EXPECT_EQ(n, 0u);
}

TEST_F(Periodes, EchangeDOrdres) {
  const uint32_t p[] = {Creer(1), Creer(2), Creer(3), Creer(4)};
  // The two periods exchange orders and nothing is shifted: p[0] goes from 1 to 3 and p[2], which
  // held 3, takes 1. A shift would have given 3, 1, 2, 4 instead of 3, 2, 1, 4.
  S->ModifierOrdre(p[0], 3);
  EXPECT_EQ((std::vector<uint32_t>{Ordre(p[0]), Ordre(p[1]), Ordre(p[2]), Ordre(p[3])}),
            (std::vector<uint32_t>{3, 2, 1, 4}));
  // To an order no period has: nothing changes.
  S->ModifierOrdre(p[1], 7);
  EXPECT_EQ(Ordre(p[1]), 2u);
  S->ModifierOrdre(p[1], 2);
  EXPECT_EQ(Ordre(p[1]), 2u);
  EXPECT_THROW(S->ModifierOrdre(p[3] + 100, 1), EExceptionArticleInexistant);
}

TEST_F(Periodes, SuppressionFermeLeTrou) {
  const uint32_t p[] = {Creer(1), Creer(2), Creer(3), Creer(4)};
  // Removing order 2 moves the later periods down by one: 3 becomes 2 and 4 becomes 3, while order
  // 1 stays.
  S->Supprimer(p[1]);
  EXPECT_FALSE(Racine->XiPeriode()->ArticleExiste(p[1]));
  EXPECT_EQ((std::vector<uint32_t>{Ordre(p[0]), Ordre(p[2]), Ordre(p[3])}), (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_FALSE(TransactionOuverte());
  // Array twins.
  const uint32_t tableau[] = {p[0], p[3]};
  Intf<IResultat> r = S->ModifierCouleurTableau(tableau, 0x123456, OOT_ContinuerSiErreurRetourSucces);
  Intf<IResultatOperationTableau> rt;
  ASSERT_TRUE(Supports(r, rt));
  EXPECT_EQ(rt->GetNbSucces(), 2);
  EXPECT_EQ(Racine->XiPeriode()->Donnees(p[3])->Couleur, 0x123456);
  // Without the RetourSucces option a deletion that succeeds throughout answers a null result,
  // unlike the colour change above, which returns one counting its 2 successes.
  EXPECT_FALSE(S->SupprimerTableau(tableau, OOT_ContinuerSiErreur));
  // p[2] held order 2 after the first deletion. With p[0] and p[3] gone, at orders 1 and 3, it
  // closes up to 1.
  EXPECT_EQ(Ordre(p[2]), 1u);
}

TEST_F(Periodes, LesNumerosDeclaresVoyagentEnIdents) {
  // The registered description names the tables of the article numbers;
  // other parameters keep the plain serialiser.
  essai_services::VerifierNumerosDeclares<IServicePeriode>(
      Liste, {{"Creer", "ANumeroCalendrier", true},
              {"Creer", "ANumeroCree", true},
              {"Creer", "AOrdre", false},
              {"ModifierLibelle", "ANumeroPeriode", true},
              {"ModifierOrdre", "ANumeroPeriode", true},
              {"ModifierOrdre", "AOrdre", false},
              {"Supprimer", "ANumeroPeriode", true}});
}

namespace {

class Typologies : public RacineDesServices {
 protected:
  void SetUp() override {
    RacineDesServices::SetUp();
    Service<TServiceTypologieCours>();
    S = Liste.GetService<IServiceTypologieCours>();
    Refs = essai_placement::CreerReferencesCours(*Racine);
  }
  void TearDown() override {
    S = nullptr;
    RacineDesServices::TearDown();
  }
  uint32_t Creer(const std::string& nom) {
    uint32_t n = 0;
    S->Creer(nom, n);
    return n;
  }
  // A course of that typology.
  void Utiliser(uint32_t typologie) {
    TypeCours c;
    Racine->XiCours()->InitialiserArticle(c);
    // The typology is assigned after this helper, so the one under test stands whatever references
    // the helper has filled in.
    essai_placement::NommerReferencesCours(Refs, c);
    c.NumeroTypologie = typologie;
    Racine->XiCours()->Creer(c);
  }
  Intf<IResultatOperationTableau> Tableau(const Intf<IResultat>& r) {
    Intf<IResultatOperationTableau> t;
    // A fatal ASSERT cannot be used in a function that returns a value, so callers check the
    // returned interface themselves before using it.
    EXPECT_TRUE(Supports(r, t));
    return t;
  }

  Intf<IServiceTypologieCours> S;
  essai_placement::TypeReferencesCours Refs;
};

}  // namespace

TEST_F(Typologies, CreationEtModification) {
  const uint32_t n = Creer("TP");
  TypeTypologieCours t = *Racine->XiTypologieCours()->Donnees(n);
  EXPECT_EQ(t.Nom, "TP");
  EXPECT_EQ(static_cast<uint32_t>(t.Couleur), 0xFF00000Fu);
  const int32_t avant = static_cast<int32_t>(Racine->XiTypologieCours()->GetNbArticles());
  uint32_t numero = 7;
  try {
    S->Creer("", numero);
    // Reached only when the creation did not raise, which would otherwise pass unnoticed.
    ADD_FAILURE();
  } catch (const EResultat& e) {
    EXPECT_EQ(e.Message(), "Contexte d'appel incorrect");
  }
  EXPECT_EQ(static_cast<int32_t>(Racine->XiTypologieCours()->GetNbArticles()), avant);
  EXPECT_FALSE(TransactionOuverte());
  // An empty name is refused at creation but accepted when renaming.
  S->ModifierNom(n, "");
  EXPECT_EQ(Racine->XiTypologieCours()->Donnees(n)->Nom, "");
  S->ModifierCouleur(n, 0x00FF00);
  EXPECT_EQ(Racine->XiTypologieCours()->Donnees(n)->Couleur, 0x00FF00);
  EXPECT_THROW(S->ModifierNom(n + 100, "X"), EExceptionArticleInexistant);
}

TEST_F(Typologies, AucunNeSeSupprimePas) {
  const uint32_t aucun = Creer("Aucun");
  try {
    // No course uses this typology, yet its deletion is cancelled with the same message as for one
    // in use.
    S->Supprimer(aucun);
    ADD_FAILURE();
  } catch (const EResultatAnnulation& e) {
    EXPECT_EQ(e.Message(), "L'élement est déjà affecté");
  }
  EXPECT_TRUE(Racine->XiTypologieCours()->ArticleExiste(aucun));
}

TEST_F(Typologies, SuppressionsEnTableau) {
  const uint32_t libre = Creer("Libre"), utilisee = Creer("Utilisée");
  Utiliser(utilisee);
  const uint32_t deux[] = {libre, utilisee};
  Intf<IResultatOperationTableau> r = Tableau(S->SupprimerTableau(deux, OOT_ContinuerSiErreur));
  ASSERT_TRUE(r);
  EXPECT_FALSE(Racine->XiTypologieCours()->ArticleExiste(libre));
  // The used typology is listed both as failed and as cancelled, but one success beside it makes
  // the whole an error and not a cancellation.
  EXPECT_TRUE(r->EstErreur());
  EXPECT_FALSE(r->EstAnnulation());
  EXPECT_EQ(r->GetNbSucces(), 1);
  EXPECT_EQ(r->GetNumerosEnEchec(), std::vector<uint32_t>{utilisee});
  EXPECT_EQ(r->GetNumerosAnnules(), std::vector<uint32_t>{utilisee});
  // Only used ones: a cancellation.
  const uint32_t seule[] = {utilisee};
  r = Tableau(S->SupprimerTableau(seule, OOT_ContinuerSiErreur));
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->EstAnnulation());
  // All free with the successes asked for.
  const uint32_t libres[] = {Creer("A"), Creer("B"), Creer("C")};
  r = Tableau(S->SupprimerTableau(libres, OOT_ContinuerSiErreurRetourSucces));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->GetNbSucces(), 3);
  EXPECT_TRUE(r->GetNumerosEnEchec().empty());
  // OOT_AnnulerSiErreur, the third of five in use: two deleted, then raised.
  uint32_t cinq[] = {Creer("1"), Creer("2"), utilisee, Creer("4"), Creer("5")};
  try {
    // The exception carries the array result, which holds a single entry for the used typology.
    // The two deletions made before it are kept, and the elements after it are never reached.
    S->SupprimerTableau(cinq, OOT_AnnulerSiErreur);
    ADD_FAILURE();
  } catch (const EResultat& e) {
    Intf<IResultatOperationTableau> t = Tableau(e.Resultat());
    ASSERT_TRUE(t);
    EXPECT_EQ(t->GetNumerosEnEchec(), std::vector<uint32_t>{utilisee});
    EXPECT_EQ(t->GetNbResultats(), 1);
  }
  EXPECT_FALSE(Racine->XiTypologieCours()->ArticleExiste(cinq[0]));
  EXPECT_FALSE(Racine->XiTypologieCours()->ArticleExiste(cinq[1]));
  EXPECT_TRUE(Racine->XiTypologieCours()->ArticleExiste(cinq[3]));
  EXPECT_TRUE(Racine->XiTypologieCours()->ArticleExiste(cinq[4]));
}

}  // namespace essai_services_periodes_typologies
