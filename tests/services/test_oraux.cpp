// The oral service on the model's test base with real transactions: one
// oral per course, the creation with a new course (one week only, the calls
// to the course service, a rollback leaving no course), the passing order
// (none without students, alphabetical by the students' display order, a
// seeded random permutation), the removal of a student (the oral deleted
// with its last student unless orals are managed by student), the rights
// asked by every change, the letter templates, and the registration of the
// article numbers. The course service is a recorder that changes the course
// records as the real one would.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/ProxiesServices.h"
#include "model/BaseXiKC.h"
#include "model/ModelesCours.h"
#include "model/ModelesMessages.h"
#include "model/Oraux.h"
#include "model/ParametresConfiguration.h"
#include "model/services/Cours_idl.h"
#include "placement/InitialisationPlacement.h"
#include "placement/ResultatOperationTableau.h"
#include "services/ServiceOral.h"
#include "tests/model/BaseEssai.h"
#include "tests/model/BaseTransEssai.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_oraux {

using essai_services::Refus;
using essai_services::MessageElement;

using essai_traitements::TAppel;
using essai_traitements::TServiceEnregistreur;
using G = TypeGenreRessource;
using V = std::vector<uint32_t>;
using R = TypeRepartitionOral;
using ::essai::Domaine;
using ::essai::Semaines;

// Replaces the rights check of the service under test with a lookup in a set, so a test can
// withdraw one right at a time while the rest of the service runs unchanged.
class TServiceOralEssai : public TServiceOral {
 public:
  using TServiceOral::TServiceOral;
  // Rights to refuse. Empty at the start, so each right is granted; assigning a new set replaces
  // the former one, which gives back the rights it listed.
  std::set<TypeDroitOral> Refuses;

 protected:
  bool PossedeDroit(TypeDroitOral d) override { return !Refuses.count(d); }
};

// A promotion L1 of three students created out of alphabetical order, a
// teacher, and a course of L1 and the teacher placed in week 3.
class Oraux : public ::testing::Test, public essai::TBaseEssai {
 protected:
  void SetUp() override {
    // The comma expression runs both initialisers and then yields true. Being the initialiser of a
    // function-level static, it runs for the first test of the process and is skipped by the later
    // ones.
    static const bool fait = (InitialiserUnitesClientServeur(), InitialiserUnitesPlacement(), true);
    (void)fait;
    // The root receives the transaction base and the proxy list before the service is built on
    // them, and the course recorder joins the same list before any test calls the service.
    Transactions = Intf<essai::TBaseTransEssai>(Nouveau<essai::TBaseTransEssai>(racine.get()));
    TSetupBaseXi::SetBaseTrans(*racine, Transactions.get());
    TSetupBaseXi::ChangerListeProxies(*racine, &Liste);
    S = Nouveau<TServiceOralEssai>(&Liste, nullptr, racine.get());
    // Gardes holds the interface reference while S stays a plain pointer, so S must not be used
    // once TearDown has cleared Gardes.
    Gardes.emplace_back(S->AsIInterface());
    InscrireCours();

    l1 = Ressource(G::Classe, "L1");
    prof = Ressource(G::Professeur, "Martin");
    // Creation order is Martin, Bernard, Dupont. A passing order that merely followed the student
    // numbers would give martin, bernard, dupont and fail the alphabetical tests, which expect
    // bernard, dupont, martin.
    martin = Eleve("Martin");
    bernard = Eleve("Bernard");
    dupont = Eleve("Dupont");
    for (uint32_t e : {martin, bernard, dupont}) Membre(e, l1);
    k = CoursAvec({l1, prof});
  }
  void TearDown() override {
    // The root lets go of the list before the list is emptied, so it never points at a list being
    // taken apart. The transaction base is detached last, after the service references are
    // dropped.
    TSetupBaseXi::ChangerListeProxies(*racine, nullptr);
    Liste.Vider();
    Gardes.clear();
    TSetupBaseXi::SetBaseTrans(*racine, nullptr);
  }

  // The course service: each call journalled; Creer, ModifierPlace and
  // VerrouillerTableau write the course records.
  void InscrireCours() {
    // The pointer is kept so tests can read and clear Appels. A method without a behaviour, such
    // as AppliquerModeleCours, is still journalled but changes no record.
    Cours_ = &essai_traitements::InscrireEnregistreur<IServiceCours>(Liste, Gardes);
    // The new course starts as APoser, with its resources linked in list order from rank 1. Its
    // number goes back through ANumeroCree, which the later calls need to find the course.
    Cours_->Comportements["Creer"] = [this](const TAppel& a) {
      const TypeDomaine semaines = a.Valeur<TypeDomaine>("ADomaineCours");
      TypeCours c;
      cours->InitialiserArticle(c);
      c.NumeroMatiere = a.Valeur<uint32_t>("ANumeroMatiere");
      c.Duree = a.Valeur<int32_t>("ADuree");
      c.Etat = TypeEtatCours::APoser;
      c.DomaineCours = semaines;
      c.DomainePotentiel = semaines;
      c.NombreSemaines = a.Valeur<int32_t>("ANombreSemaine");
      const uint32_t cree = cours->Creer(c);
      int32_t ordre = 1;
      for (uint32_t r : a.Tableau("AListeRessource")) Lier(cree, r, semaines, ordre++);
      a.Valeur<uint32_t>("ANumeroCree") = cree;
    };
    // Placing moves the state from APoser to Pose. ANumeroCoursDest answers the same number,
    // meaning that the course was placed itself and not copied to another record.
    Cours_->Comportements["ModifierPlace"] = [this](const TAppel& a) {
      const uint32_t c = a.Valeur<uint32_t>("ANumeroCours");
      const int32_t place = a.Valeur<int32_t>("APlace");
      ModifierCours(c, [&](TypeCours& r) {
        r.Place = place;
        r.Etat = TypeEtatCours::Pose;
      });
      a.Valeur<uint32_t>("ANumeroCoursDest") = c;
    };
    // Locking is represented by the state Impose, which the tests then read on the course record.
    Cours_->Comportements["VerrouillerTableau"] = [this](const TAppel& a) {
      for (uint32_t c : a.Tableau("ATableauCours")) ModifierCours(c, [](TypeCours& r) { r.Etat = TypeEtatCours::Impose; });
    };
  }

  // A course placed at place 22 for 2 places in week 3, with the resources.
  uint32_t CoursAvec(const V& ressources, TypeEtatCours etat = TypeEtatCours::Pose) {
    const uint32_t c = CoursPlace(22, 2, Semaines(3, 3), etat);
    int32_t ordre = 1;
    for (uint32_t r : ressources) Lier(c, r, Semaines(3, 3), ordre++);
    return c;
  }
  // Creates the orals with a fixed 10 per student, the value later checks of DureeOralParEleve
  // compare with. A refusal goes through to the caller, so the call can be wrapped in Refus.
  V CreerOraux(const V& lesCours, R repartition = R::ro_alphabetique) {
    TCardinalDynArray crees;
    S->CreerAvecCoursExistant(lesCours, 10, repartition, crees);
    return crees;
  }
  // Returns 0 unless exactly one oral was answered, so a missing or surplus oral shows up as an
  // invalid number in the calling test.
  uint32_t CreerOral(uint32_t c, R repartition = R::ro_alphabetique) {
    const V crees = CreerOraux({c}, repartition);
    return crees.size() == 1 ? crees.front() : 0;
  }
  // The students of the oral in rank order, with their ranks checked to run
  // 0, 1, 2...
  V Passage(uint32_t oral) {
    V v;
    for (uint32_t r : relationsOraux()->GetRelationsDeOral(oral)) {
      const TypeRelationOralEleve* rel = relationsOraux()->Donnees(r);
      // The expected rank is the number of students already collected: the third student must have
      // rank 2. A gap or a duplicate fails here, but the loop goes on and still returns the whole
      // order.
      EXPECT_EQ(rel->NumeroOrdreOral, static_cast<int32_t>(v.size()));
      v.push_back(rel->NumeroEleve);
    }
    return v;
  }
  TXiRelationOralEleve* relationsOraux() { return racine->XiRelationOralEleve(); }
  // The external file record is created first because the template stores its number. The origin
  // is what sets a convocation template apart from the others; the label plays no part in the
  // tests' expectations.
  uint32_t LettreType(const std::string& libelle, TypeOrigineCreationLettreType origine) {
    TypeFichierExterne f{0, 2, libelle + ".cou", 3, ""};
    TypeLettreTypeCP l;
    lettresTypes->InitialiserArticle(l);
    l.Libelle = libelle;
    l.NumeroFichierExterne = fichiers->Creer(f);
    l._OrigineCreation = static_cast<int32_t>(origine);
    return lettresTypes->Creer(l);
  }
  // Dereferences the record directly, so the oral must exist; tests check a doubtful number with
  // ASSERT_NE or ArticleExiste first.
  const TypeOral& Oral(uint32_t oral) { return *oraux->Donnees(oral); }

  Intf<essai::TBaseTransEssai> Transactions;
  TListeProxiesServicesInvocables Liste;
  std::vector<Intf<IInterface>> Gardes;
  TServiceOralEssai* S = nullptr;
  TServiceEnregistreur* Cours_ = nullptr;
  uint32_t l1 = 0, prof = 0, martin = 0, bernard = 0, dupont = 0, k = 0;
};

// --- creation on existing courses

TEST_F(Oraux, UnSecondOralSurLeMemeCoursEstRefuse) {
  const uint32_t oral = CreerOral(k);
  ASSERT_NE(oral, 0u);
  EXPECT_EQ(Oral(oral).NumeroCours, k);
  EXPECT_EQ(Oral(oral).DureeOralParEleve, 10);
  // Refus returns the message of the refusal, or an empty string when the call goes through. The
  // two checks after it show that the first oral is still the single one and still tied to the
  // course.
  EXPECT_EQ(Refus([&] { CreerOral(k); }), "Contexte d'appel incorrect");
  EXPECT_EQ(oraux->GetNbArticles(), 1u);
  EXPECT_EQ(oraux->GetOralDuCours(k), oral);
}

TEST_F(Oraux, LesOrauxCreesSontRendusDansLOrdreCroissant) {
  const uint32_t k2 = CoursAvec({l1});
  // The later course is given first. The orals are numbered in list order, not in course order, so
  // crees[0] belongs to k2 and crees[1] to k.
  const V crees = CreerOraux({k2, k});
  ASSERT_EQ(crees.size(), 2u);
  EXPECT_LT(crees[0], crees[1]);
  EXPECT_EQ(crees, (V{oraux->GetOralDuCours(k2), oraux->GetOralDuCours(k)}));
}

TEST_F(Oraux, LeCoursEstVerrouilleSaufSIlLEstDeja) {
  const uint32_t impose = CoursAvec({l1}, TypeEtatCours::Impose);
  const uint32_t toujoursPose = CoursAvec({l1}, TypeEtatCours::TjsPose);
  CreerOraux({impose, toujoursPose});
  // Has to come before the oral on k, since the journal accumulates: Impose and TjsPose cause no
  // call, then the course in state Pose causes exactly one.
  EXPECT_TRUE(Cours_->Appels.empty());
  CreerOral(k);
  EXPECT_EQ(Cours_->Appels, (std::vector<std::string>{"VerrouillerTableau"}));
  EXPECT_EQ(cours->Donnees(k)->Etat, TypeEtatCours::Impose);
}

// Three steps: with no template the oral gets 0; a template of another origin, although created
// earlier, is passed over; of the two convocations the first one is taken. A fresh course is
// needed at the end because k already has its oral.
TEST_F(Oraux, LaLettreTypeEstLaPremiereConvocationDOral) {
  EXPECT_EQ(Oral(CreerOral(k)).NumeroLettreType, 0u);
  LettreType("Autre", TypeOrigineCreationLettreType::OCLT_Pre_EtuMotDePasse);
  const uint32_t convocation = LettreType("Convocation", TypeOrigineCreationLettreType::OCLT_Pre_EtuConvocOral);
  LettreType("Convocation 2", TypeOrigineCreationLettreType::OCLT_Pre_EtuConvocOral);
  EXPECT_EQ(Oral(CreerOral(CoursAvec({l1}))).NumeroLettreType, convocation);
}

TEST_F(Oraux, ValeursHorsDomaineRefuseesAvantToutChangement) {
  TCardinalDynArray crees;
  EXPECT_EQ(Refus([&] { S->CreerAvecCoursExistant(V{k}, -1, R::ro_alphabetique, crees); }),
            "Modification impossible");
  // The cast forces in a distribution value the service does not accept. With the negative
  // duration above, it must be stopped before the oral is written or the course locked, as the
  // last two checks show.
  EXPECT_EQ(Refus([&] { S->CreerAvecCoursExistant(V{k}, 10, static_cast<R>(2), crees); }),
            "Modification impossible");
  EXPECT_EQ(oraux->GetNbArticles(), 0u);
  EXPECT_TRUE(Cours_->Appels.empty());
}

// --- passing order

TEST_F(Oraux, UnCoursSansEleveNAPasDOrdreDePassage) {
  // The teacher is a resource of the course but not a student, so the oral is created all the same
  // with an empty passing order.
  const uint32_t oral = CreerOral(CoursAvec({prof}));
  ASSERT_NE(oral, 0u);
  EXPECT_EQ(Passage(oral), V{});
}

TEST_F(Oraux, OrdreAlphabetiqueSelonLeTriDesEleves) {
  EXPECT_EQ(Passage(CreerOral(k)), (V{bernard, dupont, martin}));
}

TEST_F(Oraux, SeulsLesElevesDesSemainesDeLOralPassent) {
  // A student who leaves the promotion before week 3.
  const uint32_t parti = Eleve("Albert");
  // The membership ends at the start of week 2 while the oral is in week 3. Albert would sort
  // ahead of Bernard, so if he were wrongly kept he would appear at the head of the list.
  Membre(parti, l1, TDateTime(), JourSemaine(2, 0));
  EXPECT_EQ(Passage(CreerOral(k)), (V{bernard, dupont, martin}));
}

TEST_F(Oraux, OrdreAleatoireEstUnePermutationDesEleves) {
  // Three more students make six, hence 720 possible orders, so a draw that equals the
  // alphabetical order is rare.
  for (const char* nom : {"Petit", "Roux", "Leroy"}) Membre(Eleve(nom), l1);
  // The reference order comes from a second course of the same promotion, since k can carry one
  // oral only. The copy sorted by number allows a comparison of who passes, whatever the order.
  const V alphabetique = Passage(CreerOral(CoursAvec({l1})));
  ASSERT_EQ(alphabetique.size(), 6u);
  V tries = alphabetique;
  std::sort(tries.begin(), tries.end());

  const uint32_t oral = CreerOral(k, R::ro_aleatoire);
  bool autreQueAlphabetique = false;
  for (uint32_t graine = 1; graine <= 20; ++graine) {
    SCOPED_TRACE(graine);
    // The seed is set right before the draw because drawing advances the generator; without the
    // second seeding below, the repeat would continue the sequence and could give another order.
    // Generer replaces the former order, otherwise the permutation would hold more than six
    // students.
    S->Aleatoire().seed(graine);
    S->Generer(oral, 10, R::ro_aleatoire);
    const V ordre = Passage(oral);
    V permutation = ordre;
    std::sort(permutation.begin(), permutation.end());
    EXPECT_EQ(permutation, tries);
    // One seed may happen to draw the alphabetical order, so the test asks for a difference in at
    // least one of the 20 draws rather than in each.
    if (ordre != alphabetique) autreQueAlphabetique = true;
    // The same seed draws the same order.
    S->Aleatoire().seed(graine);
    S->Generer(oral, 10, R::ro_aleatoire);
    EXPECT_EQ(Passage(oral), ordre);
  }
  EXPECT_TRUE(autreQueAlphabetique);
}

TEST_F(Oraux, GenererChangeLaDureeEtLaRepartitionPuisRetireLOrdre) {
  const uint32_t oral = CreerOral(k, R::ro_aleatoire);
  // This student joins after the oral was created, so the expected list proves that Generer reads
  // the students of the course again. Created last but sorted first, Aubert also tells name order
  // from number order.
  const uint32_t nouveau = Eleve("Aubert");
  Membre(nouveau, l1);
  S->Generer(oral, 25, R::ro_alphabetique);
  EXPECT_EQ(Oral(oral).DureeOralParEleve, 25);
  EXPECT_EQ(Oral(oral).Repartition, R::ro_alphabetique);
  EXPECT_EQ(Passage(oral), (V{nouveau, bernard, dupont, martin}));
}

TEST_F(Oraux, GenererRefuseUnOralInexistantEtUneDureeNegative) {
  const uint32_t oral = CreerOral(k);
  // The single oral has number oral, so the next number does not exist. Only the presence of a
  // message is checked here, not its wording.
  EXPECT_FALSE(Refus([&] { S->Generer(oral + 1, 10, R::ro_alphabetique); }).empty());
  // The refused call also asks for a random distribution, so the checks below cover both fields:
  // neither the duration 10 nor the alphabetical distribution may have been touched.
  EXPECT_EQ(Refus([&] { S->Generer(oral, -5, R::ro_aleatoire); }), "Modification impossible");
  EXPECT_EQ(Oral(oral).DureeOralParEleve, 10);
  EXPECT_EQ(Oral(oral).Repartition, R::ro_alphabetique);
}

// --- creation with a new course

TEST_F(Oraux, CreerSansCoursExistantHorsDUneSemaineEstRefuse) {
  // The three refused shapes are no week at all, two weeks in a row, and two weeks apart.
  for (const TypeDomaine& semaines : {TypeDomaine(), Semaines(3, 4), Domaine({2, 5})}) {
    SCOPED_TRACE(semaines.NombreSemaines());
    // Starts at a value other than 0 so that the check below proves the service resets the output
    // even when it refuses.
    uint32_t cree = 7;
    EXPECT_EQ(Refus([&] {
                S->CreerSansCoursExistant(matiere, 2, 22, V{l1}, semaines, false, false, false, 10,
                                          R::ro_alphabetique, 0, cree);
              }),
              "Contexte d'appel incorrect");
    EXPECT_EQ(cree, 0u);
  }
  EXPECT_TRUE(Cours_->Appels.empty());
  EXPECT_EQ(oraux->GetNbArticles(), 0u);
}

TEST_F(Oraux, CreerSansCoursExistantCreePlaceVerrouilleEtOrdonne) {
  // SetUp has already created course k, so the test counts from here and expects one more rather
  // than a fixed total.
  const uint32_t nbCours = cours->GetNbArticles();
  uint32_t cree = 0;
  S->CreerSansCoursExistant(matiere, 2, 44, V{l1, prof}, Semaines(5, 5), false, false, false, 15, R::ro_alphabetique,
                            0, cree);
  ASSERT_NE(cree, 0u);
  // The order matters: Creer must answer the course number before the course can be placed, and
  // the lock comes last, which leaves the state at Impose instead of Pose.
  EXPECT_EQ(Cours_->Appels, (std::vector<std::string>{"Creer", "ModifierPlace", "VerrouillerTableau"}));
  EXPECT_EQ(cours->GetNbArticles(), nbCours + 1);
  const uint32_t nouveau = Oral(cree).NumeroCours;
  EXPECT_EQ(cours->Donnees(nouveau)->Place, 44);
  EXPECT_EQ(cours->Donnees(nouveau)->Etat, TypeEtatCours::Impose);
  EXPECT_EQ(Oral(cree).DureeOralParEleve, 15);
  // The teacher was passed among the resources too, yet only the three students of L1 are given a
  // rank.
  EXPECT_EQ(Passage(cree), (V{bernard, dupont, martin}));
}

TEST_F(Oraux, CreerSansCoursExistantAppliqueLeModeleQuandIlExiste) {
  TypeModeleCours m;
  modeles->InitialiserArticle(m);
  m.Nom = "Oral";
  const uint32_t modele = modeles->Creer(m);
  uint32_t cree = 0;
  // The model number modele + 1 does not exist: the creation goes through and the model step is
  // simply left out. The second call uses the real number, and the model is then applied between
  // the creation and the placing.
  S->CreerSansCoursExistant(matiere, 2, 44, V{l1}, Semaines(5, 5), false, false, false, 15, R::ro_alphabetique,
                            modele + 1, cree);
  EXPECT_EQ(Cours_->Appels, (std::vector<std::string>{"Creer", "ModifierPlace", "VerrouillerTableau"}));
  Cours_->Appels.clear();
  S->CreerSansCoursExistant(matiere, 2, 44, V{l1}, Semaines(6, 6), false, false, false, 15, R::ro_alphabetique,
                            modele, cree);
  EXPECT_EQ(Cours_->Appels,
            (std::vector<std::string>{"Creer", "AppliquerModeleCours", "ModifierPlace", "VerrouillerTableau"}));
}

TEST_F(Oraux, CreerSansCoursExistantRefuseNeLaissePasDeCours) {
  const uint32_t nbCours = cours->GetNbArticles();
  // With this right missing, the course is still created and placed, and the refusal comes before
  // the lock. The journal is not part of the transaction, so it keeps both calls although the
  // course count returns to its former value.
  S->Refuses = {TypeDroitOral::ModifierCours};
  uint32_t cree = 0;
  EXPECT_EQ(Refus([&] {
              S->CreerSansCoursExistant(matiere, 2, 44, V{l1}, Semaines(5, 5), false, false, false, 15,
                                        R::ro_alphabetique, 0, cree);
            }),
            "Droits insuffisants");
  // The course made before the refusal is rolled back with the rest.
  EXPECT_EQ(Cours_->Appels, (std::vector<std::string>{"Creer", "ModifierPlace"}));
  EXPECT_EQ(cree, 0u);
  EXPECT_EQ(cours->GetNbArticles(), nbCours);
  EXPECT_EQ(oraux->GetNbArticles(), 0u);

  Cours_->Appels.clear();
  // This assignment gives ModifierCours back and refuses CreerCours alone. That right is asked
  // before the course service is called, so the journal stays empty.
  S->Refuses = {TypeDroitOral::CreerCours};
  EXPECT_EQ(Refus([&] {
              S->CreerSansCoursExistant(matiere, 2, 44, V{l1}, Semaines(5, 5), false, false, false, 15,
                                        R::ro_alphabetique, 0, cree);
            }),
            "Droits insuffisants");
  EXPECT_TRUE(Cours_->Appels.empty());
  EXPECT_EQ(cours->GetNbArticles(), nbCours);
}

// --- a student leaving

TEST_F(Oraux, LeDernierEleveRetireSupprimeLOralSaufGestionParEleves) {
  // First case: orals not managed by student, so the emptied oral disappears. Second case: managed
  // by student, so it stays with nobody in it.
  const struct {
    bool ParEleves;
    bool OralGarde;
  } cas[] = {{false, false}, {true, true}};
  for (const auto& c : cas) {
    // Both cases run on the same base, so the suffix keeps the names of the students and
    // promotions of the second pass apart from those of the first.
    const std::string n = c.ParEleves ? "2" : "1";
    SCOPED_TRACE(n);
    configuration.SetGestionParEleves(c.ParEleves);
    // The student alone in PA; with another in PB.
    const uint32_t seul = Eleve("Seul" + n), autre = Eleve("Autre" + n);
    const uint32_t pa = Ressource(G::Classe, "PA" + n), pb = Ressource(G::Classe, "PB" + n);
    Membre(seul, pa);
    Membre(seul, pb);
    Membre(autre, pb);
    const uint32_t oralA = CreerOral(CoursAvec({pa})), oralB = CreerOral(CoursAvec({pb}));
    ASSERT_EQ(Passage(oralA), V{seul});
    ASSERT_EQ(Passage(oralB), (V{autre, seul}));

    // One call takes the student out of both orals. Autre already had rank 0 ahead of seul, so the
    // remaining rank still satisfies the check in Passage.
    S->SupprimerRelationOralEleve(seul);
    EXPECT_TRUE(relationsOraux()->GetRelationsDeEleve(seul).empty());
    EXPECT_EQ(oraux->ArticleExiste(oralA), c.OralGarde);
    // An oral that keeps students stays.
    EXPECT_TRUE(oraux->ArticleExiste(oralB));
    EXPECT_EQ(Passage(oralB), V{autre});
  }
}

// --- rights, publication, letter templates

TEST_F(Oraux, ToutChangementDemandeLeDroitDeModifierLesCours) {
  const uint32_t oral = CreerOral(k);
  const uint32_t lettre = LettreType("Convocation", TypeOrigineCreationLettreType::OCLT_Pre_EtuConvocOral);
  const uint32_t k2 = CoursAvec({l1});
  // The oral, the template and the second course are prepared before the right is withdrawn, since
  // creating an oral asks for the same right.
  S->Refuses = {TypeDroitOral::ModifierCours};
  const V lesOraux{oral};
  EXPECT_EQ(Refus([&] { CreerOral(k2); }), "Droits insuffisants");
  EXPECT_EQ(Refus([&] { S->Generer(oral, 30, R::ro_aleatoire); }), "Droits insuffisants");
  EXPECT_EQ(Refus([&] { S->ModifierLettreType(oral, lettre); }), "Droits insuffisants");
  // The array operations do not raise the refusal in this mode; they return it in the result, for
  // the element concerned, which is why it is read with MessageElement and not with Refus.
  EXPECT_EQ(MessageElement(S->ModifierLettresTypesTableau(lesOraux, lettre, OOT_ContinuerSiErreur)),
            "Droits insuffisants");
  EXPECT_EQ(MessageElement(S->ModifierPublication(lesOraux, false, OOT_ContinuerSiErreur)), "Droits insuffisants");
  EXPECT_EQ(oraux->GetOralDuCours(k2), 0u);
  EXPECT_EQ(Oral(oral).DureeOralParEleve, 10);
  EXPECT_EQ(Oral(oral).NumeroLettreType, 0u);
}

TEST_F(Oraux, UnCoursProtegeEstRefuse) {
  // Refuses stays empty here, so the refusal comes from the course itself: it is protected and
  // belongs to another owner. The message is the same as for a missing right.
  ModifierCours(k, [&](TypeCours& c) {
    c.Protection = TypeProtectionAcces::AccesProtege;
    c.Proprietaire = Copie("Autre");
  });
  EXPECT_EQ(Refus([&] { CreerOral(k); }), "Droits insuffisants");
  EXPECT_EQ(oraux->GetNbArticles(), 0u);
}

TEST_F(Oraux, ModifierLettreType) {
  const uint32_t oral = CreerOral(k);
  const uint32_t lettre = LettreType("Convocation", TypeOrigineCreationLettreType::OCLT_Pre_EtuConvocOral);
  S->ModifierLettreType(oral, lettre);
  EXPECT_EQ(Oral(oral).NumeroLettreType, lettre);
  // No template has the number lettre + 1. The refusal must leave the template already set,
  // whereas 0 is accepted below and removes it.
  EXPECT_FALSE(Refus([&] { S->ModifierLettreType(oral, lettre + 1); }).empty());
  EXPECT_EQ(Oral(oral).NumeroLettreType, lettre);
  S->ModifierLettreType(oral, 0);
  EXPECT_EQ(Oral(oral).NumeroLettreType, 0u);

  const uint32_t oral2 = CreerOral(CoursAvec({l1}));
  // The number oral2 + 1 belongs to no oral. Its error comes back in the result without cancelling
  // the work on the valid orals; the first one had just been reset to 0, so its check shows a real
  // change.
  const Intf<IResultat> r = S->ModifierLettresTypesTableau(V{oral, oral2 + 1, oral2}, lettre, OOT_ContinuerSiErreur);
  EXPECT_NE(MessageElement(r), "(nul)");
  EXPECT_EQ(Oral(oral).NumeroLettreType, lettre);
  EXPECT_EQ(Oral(oral2).NumeroLettreType, lettre);
}

TEST_F(Oraux, SeulUnOralPubliableEstPublie) {
  // Reads the whole subject record, changes the flag and writes it back, so the other fields keep
  // their values.
  const auto publierMatiere = [&](bool publiee) {
    TypeMatiere m;
    matieres->LireArticleExistant(matiere, m);
    m.EstPublie = publiee;
    matieres->Modifier(matiere, m);
  };
  const uint32_t oral = CreerOral(k);
  // The subject is not published.
  publierMatiere(false);
  EXPECT_EQ(MessageElement(S->ModifierPublication(V{oral}, true, OOT_ContinuerSiErreur)), "Modification impossible");
  EXPECT_FALSE(Oral(oral).EstPublie);
  publierMatiere(true);
  // A null result means that no element failed. The same call was refused while the subject was
  // unpublished, so the subject's flag alone decides here.
  EXPECT_EQ(S->ModifierPublication(V{oral}, true, OOT_ContinuerSiErreur), nullptr);
  EXPECT_TRUE(Oral(oral).EstPublie);
  // Withdrawing is always allowed.
  publierMatiere(false);
  EXPECT_EQ(S->ModifierPublication(V{oral}, false, OOT_ContinuerSiErreur), nullptr);
  EXPECT_FALSE(Oral(oral).EstPublie);
}

// --- registration

TEST_F(Oraux, NumerosDArticlesDeclaresSurLeursTables) {
  // Names in the order the service declares its methods. They start at index 3, so Generer, at i =
  // 2, is expected at index 5; adding or moving a method means changing this list and the count 7.
  const char* const operations[] = {"CreerAvecCoursExistant",      "CreerSansCoursExistant", "Generer",
                                    "ModifierPublication",         "ModifierLettreType",
                                    "ModifierLettresTypesTableau", "SupprimerRelationOralEleve"};
  Intf<IProxyServiceInvocable> proxy = Liste.GetProxy(IServiceOral::IID);
  auto* generique = proxy ? dynamic_cast<TProxyGeneriqueServiceInvocable*>(proxy.get()) : nullptr;
  ASSERT_NE(generique, nullptr);
  Intf<IInfoServiceInvocable> info = generique->GetInfoService();
  ASSERT_EQ(info->GetNombreMethodes(), 3 + 7);
  for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(info->GetInfoMethodeDIndice(3 + i)->FNom, operations[i]);

  // Each row gives a method, a parameter, the table its number refers to and the parameter's
  // position from 0. In CreerSansCoursExistant the resources come fourth, hence 3, and the created
  // number twelfth, hence 11. The suffix .Elements marks an array whose elements are the numbers.
  const essai_services::TypeNumeroSurTable attendus[] = {
      {"CreerAvecCoursExistant", "AListeCours.Elements", cours, 0},
      {"CreerAvecCoursExistant", "ATableauOralCree.Elements", oraux, 3},
      {"CreerSansCoursExistant", "ANumeroMatiere", matieres, 0},
      {"CreerSansCoursExistant", "AListeRessource.Elements", ressources, 3},
      {"CreerSansCoursExistant", "ANumeroModeleCours", modeles, 10},
      {"CreerSansCoursExistant", "ANumeroCree", oraux, 11},
      {"Generer", "ANumeroOral", oraux, 0},
      {"ModifierPublication", "ATableauOral.Elements", oraux, 0},
      {"ModifierLettreType", "ANumeroOral", oraux, 0},
      {"ModifierLettreType", "ANumeroLettreType", lettresTypes, 1},
      {"ModifierLettresTypesTableau", "ANumeroOraux.Elements", oraux, 0},
      {"ModifierLettresTypesTableau", "ANumeroLettreType", lettresTypes, 1},
      {"SupprimerRelationOralEleve", "ANumeroEleve", eleves, 0},
  };
  essai_services::VerifierNumerosSurTables(Liste, IServiceOral::IID, attendus);
}

}  // namespace kc::essai_oraux
