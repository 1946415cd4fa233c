/*
 * Tests the rules for changing or cancelling the weeks of a course: the limits drawn from a course
 * and its relatives, the verdict on a requested change, the sorting of courses into those to
 * delete and those to shorten, and the sending of both sets to the course service. The fixture
 * builds courses from a mix of placed weeks, potential weeks and teacher weeks, and registers a
 * recorder as the course service. The verdict test and the main sorting test end by checking that
 * the recorder saw no call; the last test scripts its replies and counts failures. Cases in a
 * table share courses, so the functions under test must leave them unchanged.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "clientserver/DroitsUtilisateurCourant.h"
#include "model/OptionsOperationsCours.h"
#include "model/Oraux.h"
#include "model/services/Cours_idl.h"
#include "placement/ModificationDomainesCours.h"
#include "tests/model/BaseEssai.h"
#include "tests/model/DomainesEssai.h"
#include "tests/placement/ConsultantEssai.h"
#include "tests/placement/ServicesEnregistreurs.h"

namespace essai_modification_domaines_cours {

using namespace kc;
using essai_domaines::Intervalle;
using essai_domaines::Semaines;
using essai_traitements::TAppel;
using essai_traitements::TServiceEnregistreur;
using G = TypeGenreRessource;
using VN = std::vector<uint32_t>;

// A base with a teacher and a recording course service published.
struct ModificationDomaines : ::testing::Test, essai::TBaseEssai {
  TListeProxiesServicesInvocables Liste;
  // Passed to InscrireEnregistreur with the list. As a member it outlives SetUp, so whatever
  // interface references it receives last as long as the fixture.
  std::vector<Intf<IInterface>> Gardes;
  // Set in SetUp and not deleted by the fixture. Tests put scripted replies in Comportements,
  // keyed by method name, and read the names of the calls received from Appels.
  TServiceEnregistreur* Service = nullptr;
  uint32_t prof = 0;

  void SetUp() override {
    // The static local makes both initialisations run once per process, when the first test is set
    // up; the comma operator keeps client-server before placement and gives the variable its
    // value.
    static const bool fait = (InitialiserUnitesClientServeur(), InitialiserUnitesPlacement(), true);
    (void)fait;
    TSetupBaseXi::ChangerListeProxies(*racine, &Liste);
    SetBaseXiKC(racine.get());
    Service = &essai_traitements::InscrireEnregistreur<IServiceCours>(Liste, Gardes);
    prof = Ressource(G::Professeur, "Prof");
  }
  // Undoes SetUp. The base comes from TBaseEssai, which is destroyed after the members of this
  // fixture, so it must let go of Liste here or it would keep a pointer to a destroyed list.
  void TearDown() override {
    SetBaseXiKC(nullptr);
    TSetupBaseXi::ChangerListeProxies(*racine, nullptr);
    Liste.Vider();
  }

  // A placed course on `semaines`, mobile over `potentiel` when given, with
  // the teacher on `avecProf`.
  uint32_t CoursSur(TypeDomaine semaines, TypeDomaine avecProf, TypeDomaine potentiel = DomaineVide,
                 TypeEtatCours etat = TypeEtatCours::Pose) {
    const uint32_t c = CoursPlace(0, 2, semaines, etat);
    // An empty potential means a fixed course. Otherwise the flag and the domain are set together,
    // since the mobile cases need both.
    if (!potentiel.EstVide())
      ModifierCours(c, [&](TypeCours& r) {
        r.CoursMobile = true;
        r.DomainePotentiel = potentiel;
      });
    // An empty teacher domain creates no relation at all, which is how the tests get a course
    // without any resource.
    if (!avecProf.EstVide()) Lier(c, prof, avecProf);
    return c;
  }
  // A request that asks for no change. Table cases start from it and set just the fields they are
  // about, so a verdict can be put down to those fields.
  TypeParamModifExistenceCours Neutres() {
    TypeParamModifExistenceCours p;
    Clear(p);
    return p;
  }
};

// Fingerprint of a course, compared before and after a check to prove that nothing was written. It
// covers both domains, the number of weeks and the state, and no other field. It ends in digits,
// so it is not empty for a course that exists.
std::string Texte(const TypeCours& c) {
  return c.DomaineCours.ToString() + c.DomainePotentiel.ToString() + std::to_string(c.NombreSemaines) +
         std::to_string(int(c.Etat));
}

// --- week facts

TEST_F(ModificationDomaines, InfosDomainesCoursSelonLaParente) {
  // One locked week outside all the courses below, so that its absence from the allowed domains
  // shows up in the expected values.
  temps.SetDomaineVerrouillage(Semaines({50}));
  const uint32_t simple = CoursSur(Intervalle(1, 4), DomaineVide);
  const uint32_t mobile = CoursSur(Intervalle(1, 2), DomaineVide, Intervalle(1, 10));
  // A mobile parent on 1..6 with a child placed on 1..4 and one to place
  // that takes 990 course weeks.
  const uint32_t pere = CoursPlace(0, 2, Intervalle(1, 6));
  ModifierCours(pere, [](TypeCours& c) {
    c.ParenteCours = TypeParenteCours::CoursPere;
    c.CoursMobile = true;
    // Kept equal to the children's total: 4 weeks for the placed one and 990 for the one still to
    // place.
    c.NombreSemaines = 994;
  });
  const uint32_t fils = CoursPlace(0, 2, Intervalle(1, 4), TypeEtatCours::Pose, TypeParenteCours::CoursFils);
  const uint32_t frere = CoursPlace(0, 2, DomaineVide, TypeEtatCours::APoser, TypeParenteCours::CoursFils);
  ModifierCours(frere, [](TypeCours& c) { c.NombreSemaines = 990; });
  Fils(pere, fils);
  Fils(pere, frere);

  struct Cas {
    const char* Nom;
    uint32_t Cours;
    TypeInfosDomainesCours Attendu;
  };
  // The allowed domains start from all weeks but the locked one. For both children the father's
  // 1..6 cannot be added to the potential. The placed child is on 1..4, so the father's other
  // weeks, 5..6, are also closed to a change of its own weeks; the mobile course may move within
  // its potential 1..10.
  const TypeDomaine tout = DomainePlein - Semaines({50});
  // A family shares a ceiling of 999 course weeks. The placed child may go up to 999 - 990 = 9 and
  // its sibling up to 999 - 4 = 995, while the courses without family have the full 999. The
  // minimum is the number of placed weeks, or 1 for the child that has none. The father is held to
  // 994 on both sides.
  const Cas cas[] = {
      {"simple fixe", simple, {0, 1, 4, 999, tout, tout}},
      {"simple mobile", mobile, {1, 1, 2, 999, tout - Intervalle(1, 2), Intervalle(1, 10)}},
      {"pere mobile", pere, {2, 1, 994, 994, tout - Intervalle(1, 6), DomaineVide}},
      {"fils place", fils, {0, 1, 4, 9, tout - Intervalle(1, 6), tout - Intervalle(5, 6)}},
      {"fils a poser", frere, {0, 0, 1, 995, tout - Intervalle(1, 6), DomaineVide}},
  };
  for (const Cas& k : cas) {
    TypeInfosDomainesCours i;
    InfosDomainesCours(racine.get(), i, k.Cours);
    EXPECT_EQ(i.NbCoursMobiles, k.Attendu.NbCoursMobiles) << k.Nom;
    EXPECT_EQ(i.NbCoursAvecSemaines, k.Attendu.NbCoursAvecSemaines) << k.Nom;
    EXPECT_EQ(i.NbSemainesMin, k.Attendu.NbSemainesMin) << k.Nom;
    EXPECT_EQ(i.NbSemainesMax, k.Attendu.NbSemainesMax) << k.Nom;
    EXPECT_EQ(i.DomaineAjoutPotentielAutorise, k.Attendu.DomaineAjoutPotentielAutorise) << k.Nom;
    EXPECT_EQ(i.DomaineModificationCoursAutorisee, k.Attendu.DomaineModificationCoursAutorisee) << k.Nom;
  }
  TypeInfosDomainesCours inchange;
  // 77 is a marker: for a course number that does not exist the structure must come back
  // untouched, not reset.
  inchange.NbSemainesMax = 77;
  InfosDomainesCours(racine.get(), inchange, 9999);
  EXPECT_EQ(inchange.NbSemainesMax, 77);
}

TEST_F(ModificationDomaines, DomaineCommunDesCoursFils) {
  const uint32_t pere = CoursPlace(0, 2, Intervalle(1, 10), TypeEtatCours::Pose, TypeParenteCours::CoursPere);
  const uint32_t f1 = CoursPlace(0, 2, Intervalle(2, 8), TypeEtatCours::Pose, TypeParenteCours::CoursFils);
  const uint32_t f2 = CoursPlace(0, 2, Intervalle(5, 12), TypeEtatCours::Pose, TypeParenteCours::CoursFils);
  // Gives the second child potential weeks that differ from its placed weeks, so that kinds 1 and
  // 2 cannot give the same answer by chance.
  ModifierCours(f2, [](TypeCours& c) { c.DomainePotentiel = Intervalle(1, 6); });
  Fils(pere, f1);
  Fils(pere, f2);
  // The function takes no course number: it reads the father from the current course, so the
  // cursor has to be on the father before the call.
  ASSERT_TRUE(cours->Courant()->Acceder(pere));
  struct Cas {
    int32_t Genre;
    TypeDomaine Attendu;
  };
  // Week 40 belongs to neither child, so finding it in the result means that the function did not
  // write to it.
  const TypeDomaine temoin = Semaines({40});
  // Kind 1 intersects the placed weeks: 2..8 with 5..12 gives 5..8. Kind 2 intersects the
  // potential weeks: 2..8 for the first child with 1..6 gives 2..6. Other kinds leave the domain
  // as it was given.
  const Cas cas[] = {{1, Intervalle(5, 8)}, {2, Intervalle(2, 6)}, {0, temoin}, {3, temoin}};
  for (const Cas& k : cas) {
    TypeDomaine d = temoin;
    DomaineCommunDesCoursFils(racine.get(), k.Genre, d);
    EXPECT_EQ(d, k.Attendu) << k.Genre;
    // Going through the children must not leave the course cursor on one of them.
    EXPECT_EQ(cours->Courant()->NumeroCourant(), pere);
  }
  // Disjoint children: empty, and the walk stops there.
  ModifierCours(f1, [](TypeCours& c) { c.DomaineCours = Semaines({30}); });
  TypeDomaine d = temoin;
  // Week 30 has nothing in common with 5..12. The result has to be written as empty, which differs
  // from the untouched week 40 of an unknown kind.
  DomaineCommunDesCoursFils(racine.get(), 1, d);
  EXPECT_TRUE(d.EstVide());
}

// --- the check

TEST_F(ModificationDomaines, VerdictsDeLaVerification) {
  // No course below is placed on week 40, so a refusal that involves it comes from the request and
  // not from the course.
  temps.SetDomaineVerrouillage(Semaines({40}));
  const uint32_t avecProf = CoursSur(Intervalle(1, 4), Intervalle(1, 4));
  const uint32_t sansRien = CoursSur(Intervalle(1, 4), DomaineVide);
  const uint32_t avecDemande = CoursSur(Intervalle(1, 4), DomaineVide);
  Demande(avecDemande, Intervalle(1, 4));
  // The teacher is there on 10..12 only, outside the weeks of the course, which must count as
  // having no resource.
  const uint32_t profAilleurs = CoursSur(Intervalle(1, 4), Intervalle(10, 12));
  const uint32_t protege = CoursSur(Intervalle(1, 4), Intervalle(1, 4));
  ModifierCours(protege, [](TypeCours& c) {
    c.Protection = TypeProtectionAcces::AccesProtege;
    c.Proprietaire = 0;
  });
  // The same imposed course serves two cases: it is refused when the request says that locking is
  // active and accepted when it does not.
  const uint32_t impose = CoursSur(Intervalle(1, 4), Intervalle(1, 4), DomaineVide, TypeEtatCours::Impose);
  // Mobile on 1..10, placed on 1..4, five course weeks.
  const uint32_t mobile = CoursSur(Intervalle(1, 4), DomainePlein, Intervalle(1, 10));
  ModifierCours(mobile, [](TypeCours& c) { c.NombreSemaines = 5; });
  // Mobile on 1..6 (four of them locked after 5 and 6 go), placed on 1..4.
  const uint32_t mobileVerrouille = CoursSur(Intervalle(1, 4), DomainePlein, Intervalle(1, 6));
  ModifierCours(mobileVerrouille, [](TypeCours& c) { c.NombreSemaines = 5; });
  // A superposable child, not placed, whose sibling takes 990 weeks.
  const uint32_t pere = Cours(TypeParenteCours::CoursPere);
  const uint32_t fils = Cours(TypeParenteCours::CoursFils);
  const uint32_t frere = Cours(TypeParenteCours::CoursFils);
  // With no placed week of its own, this child is limited only by the family total: 990 + 9 = 999
  // passes and 990 + 10 = 1000 does not.
  ModifierCours(fils, [](TypeCours& c) {
    c.Fractionnement = TypeGenreFractionnement::Superposable;
    c.NombreSemaines = 1;
  });
  ModifierCours(frere, [](TypeCours& c) { c.NombreSemaines = 990; });
  Fils(pere, fils);
  Fils(pere, frere);
  const uint32_t orphelin = Cours(TypeParenteCours::CoursFils);
  // The course of an oral, placed on week 3.
  const uint32_t oral = CoursSur(Semaines({3}), DomainePlein);
  TypeOral o;
  oraux->InitialiserArticle(o);
  // This row is what ties the course to an oral. Such a course keeps exactly one week: 3 may be
  // exchanged for 5, but adding 5 beside 3 is refused, as is asking for two sessions.
  o.NumeroCours = oral;
  oraux->Creer(o);
  // Weeks kept from a placement but to place again: any count from 1.
  const uint32_t aReplacer = CoursSur(Intervalle(1, 4), Intervalle(1, 4), DomaineVide, TypeEtatCours::APoser);

  using P = TypeParamModifExistenceCours;
  struct Cas {
    const char* Nom;
    uint32_t Cours;
    // Edits the neutral request of the case; it runs just before the check, on a fresh copy.
    std::function<void(P&)> Changer;
    uint8_t Attendu;
  };
  const auto rien = [](P&) {};
  // The mobile course needs 5 weeks from a potential of 1..10. Removing 5..10 leaves 4, too few;
  // removing 7..10 leaves 6, enough. Eleven sessions exceed the ten potential weeks, and three are
  // fewer than the four weeks already placed. Potential weeks can neither lose a placed week nor
  // be overrun by one, as 11..12 would do.
  const Cas cas[] = {
      {"neutre, ressource", avecProf, rien, VMD_Possible},
      {"neutre, ni ressource ni demande", sansRien, rien, VMD_SansRessource},
      {"neutre, une demande", avecDemande, rien, VMD_Possible},
      {"neutre, ressource hors semaines", profAilleurs, rien, VMD_SansRessource},
      {"cours inexistant", 9999, rien, VMD_Impossible},
      {"fils sans pere", orphelin, rien, VMD_Impossible},
      {"protege", protege, rien, VMD_AccesInterdit},
      {"impose, verrouillage actif", impose, [](P& p) { p.LeVerrouillageEstActif = true; }, VMD_CoursImpose},
      {"impose, verrouillage inactif", impose, rien, VMD_Possible},
      {"enlever toutes les semaines", avecProf, [](P& p) { p.DCAEnlever = Intervalle(1, 4); },
       VMD_PlusAucuneSemaine},
      {"enlever tout, remplacement", avecProf,
       [](P& p) {
         p.DCAEnlever = Intervalle(1, 4);
         // With a replacement period, emptying the course is impossible instead of giving the
         // milder verdict that no week is left.
         p.RemplacementPeriode = true;
       },
       VMD_Impossible},
      {"enlever tout, en ajouter une", avecProf,
       [](P& p) {
         // The four weeks go and week 6 comes in the same request, so the course ends on one week.
         // Additions count before the course is judged empty.
         p.DCAEnlever = Intervalle(1, 4);
         p.DCAAjouter = Semaines({6});
         p.PeriodeAffichage = Intervalle(1, 8);
       },
       VMD_Possible},
      {"enlever une partie", avecProf, [](P& p) { p.DCAEnlever = Semaines({3, 4, 20}); }, VMD_Possible},
      {"enlever une semaine verrouillee", avecProf, [](P& p) { p.DCAEnlever = Semaines({4, 40}); }, VMD_Possible},
      {"ajouter une semaine verrouillee", avecProf, [](P& p) { p.DCAAjouter = Semaines({40}); }, VMD_Impossible},
      {"potentiel d'un cours fixe", avecProf, [](P& p) { p.DPAAjouter = Semaines({12}); }, VMD_Impossible},
      {"potentiel ajoute", mobile, [](P& p) { p.DPAAjouter = Semaines({12}); }, VMD_Possible},
      {"potentiel ajoute verrouille", mobile, [](P& p) { p.DPAAjouter = Semaines({40}); }, VMD_Impossible},
      {"potentiel trop reduit", mobile, [](P& p) { p.DPAEnlever = Intervalle(5, 10); }, VMD_PotentielInsuffisant},
      {"potentiel reduit", mobile, [](P& p) { p.DPAEnlever = Intervalle(7, 10); }, VMD_Possible},
      {"potentiel sur les semaines placees", mobile, [](P& p) { p.DPAEnlever = Semaines({2}); }, VMD_Impossible},
      {"placees au-dela du potentiel", mobile, [](P& p) { p.DCAAjouter = Intervalle(11, 12); }, VMD_Impossible},
      {"trop de seances pour le potentiel", mobile, [](P& p) { p.NouvNbSeances = 11; }, VMD_PotentielInsuffisant},
      {"seances dans le potentiel", mobile, [](P& p) { p.NouvNbSeances = 10; }, VMD_Possible},
      {"moins de seances que de semaines placees", mobile, [](P& p) { p.NouvNbSeances = 3; }, VMD_Impossible},
      {"fils, 9 seances", fils, [](P& p) { p.NouvNbSeances = 9; }, VMD_Possible},
      {"fils, 10 seances", fils, [](P& p) { p.NouvNbSeances = 10; }, VMD_Impossible},
      {"oral, deux semaines", oral, [](P& p) { p.DCAAjouter = Semaines({5, 6}); }, VMD_CoursOral},
      {"oral, une de plus", oral, [](P& p) { p.DCAAjouter = Semaines({5}); }, VMD_CoursOral},
      {"oral, deplace", oral,
       [](P& p) {
         p.DCAEnlever = Semaines({3});
         p.DCAAjouter = Semaines({5});
       },
       VMD_Possible},
      {"oral, seances", oral, [](P& p) { p.NouvNbSeances = 2; }, VMD_CoursOral},
      {"fixe, moins de seances que de semaines", aReplacer, [](P& p) { p.NouvNbSeances = 2; }, VMD_TropDeSemaines},
      {"fixe, plus de seances que le potentiel", aReplacer, [](P& p) { p.NouvNbSeances = 5; },
       VMD_PotentielInsuffisant},
  };
  for (const Cas& k : cas) {
    // The missing course 9999 has no row to read, so its fingerprint stays empty and the
    // comparison after the check is skipped.
    const std::string avant = cours->ArticleExiste(k.Cours) ? Texte(*cours->Donnees(k.Cours)) : "";
    P p = Neutres();
    k.Changer(p);
    // With false as the last argument the check must hand the request back as received, even where
    // it reduced it for its own reckoning.
    const P donnes = p;
    EXPECT_EQ(int(VerifierModificationDomainesCours(racine.get(), k.Cours, p, false)), int(k.Attendu)) << k.Nom;
    EXPECT_EQ(p, donnes) << k.Nom;
    if (!avant.empty()) EXPECT_EQ(Texte(*cours->Donnees(k.Cours)), avant) << k.Nom;
  }
  // Every potential week left is locked: the lack of potential weeks becomes
  // an impossibility.
  temps.SetDomaineVerrouillage(Intervalle(1, 4));
  P p = Neutres();
  // Removing 5..6 leaves 1..4 for a course of 5 weeks. With 1..4 locked the verdict is an
  // impossibility; with no lock the same request is just short of potential weeks.
  p.DPAEnlever = Intervalle(5, 6);
  EXPECT_EQ(int(VerifierModificationDomainesCours(racine.get(), mobileVerrouille, p, false)), int(VMD_Impossible));
  temps.SetDomaineVerrouillage(DomaineVide);
  EXPECT_EQ(int(VerifierModificationDomainesCours(racine.get(), mobileVerrouille, p, false)),
            int(VMD_PotentielInsuffisant));
  // Checking is a pure question: it must not send anything to the course service.
  EXPECT_TRUE(Service->Appels.empty());
}

TEST_F(ModificationDomaines, ParametresGardesOuRendus) {
  const uint32_t c = CoursSur(Intervalle(1, 4), Intervalle(1, 4), Intervalle(1, 10));
  TypeParamModifExistenceCours p = Neutres();
  // Week 20 is not a week of the course, so it is the one to disappear when the request is handed
  // back trimmed.
  p.DCAEnlever = Semaines({3, 4, 20});
  // 8..10 are already in the potential 1..10, so only 11..12 remain as real additions.
  p.DPAAjouter = Intervalle(8, 12);
  // Week 4 is both removed and added. The trimmed request keeps it on both sides: the two lists
  // are not simplified against each other.
  p.DCAAjouter = Semaines({4, 9});
  const TypeParamModifExistenceCours donnes = p;
  EXPECT_EQ(int(VerifierModificationDomainesCours(racine.get(), c, p, false)), int(VMD_Possible));
  EXPECT_EQ(p, donnes);
  // True as the last argument returns the trimmed request in p, where the call above left p alone.
  EXPECT_EQ(int(VerifierModificationDomainesCours(racine.get(), c, p, true)), int(VMD_Possible));
  EXPECT_EQ(p.DCAEnlever, Semaines({3, 4}));
  EXPECT_EQ(p.DPAAjouter, Intervalle(11, 12));
  EXPECT_EQ(p.DCAAjouter, Semaines({4, 9}));
  // Kept as trimmed when the check refuses too.
  p = Neutres();
  p.DCAEnlever = Intervalle(1, 20);
  EXPECT_EQ(int(VerifierModificationDomainesCours(racine.get(), c, p, true)), int(VMD_PlusAucuneSemaine));
  EXPECT_EQ(p.DCAEnlever, Intervalle(1, 4));
  // The final \"43\" is the number of weeks, 4, followed by the numeric value of the placed state,
  // 3.
  EXPECT_EQ(Texte(*cours->Donnees(c)), Intervalle(1, 4).ToString() + Intervalle(1, 10).ToString() + "43");
}

// --- cancelling over weeks

TEST_F(ModificationDomaines, ClasserCoursPourAnnulation) {
  // The expected classes hold only for a user who may both delete and modify; without these rights
  // the courses would fall under another flag.
  ASSERT_TRUE(PeutSupprimerCours());
  ASSERT_TRUE(PeutModifierCours());
  // Week 4 lies inside the cancelled 1..6, so it can block a course whose weeks include it.
  temps.SetDomaineVerrouillage(Semaines({4}));
  const TypeDomaine annulees = Intervalle(1, 6);
  const uint32_t couvert = CoursSur(Intervalle(1, 3), Intervalle(1, 3));
  const uint32_t debordant = CoursSur(Intervalle(5, 8), Intervalle(5, 8));
  const uint32_t ailleurs = CoursSur(Intervalle(20, 22), Intervalle(20, 22));
  const uint32_t imposeCouvert = CoursSur(Intervalle(1, 2), Intervalle(1, 2), DomaineVide, TypeEtatCours::Impose);
  const uint32_t toujoursPose = CoursSur(Intervalle(2, 3), Intervalle(2, 3), DomaineVide, TypeEtatCours::TjsPose);
  const uint32_t protegeCouvert = CoursSur(Intervalle(1, 3), Intervalle(1, 3));
  const uint32_t protegeDebordant = CoursSur(Intervalle(5, 9), Intervalle(5, 9));
  for (uint32_t c : {protegeCouvert, protegeDebordant})
    ModifierCours(c, [](TypeCours& r) {
      r.Protection = TypeProtectionAcces::AccesProtege;
      r.Proprietaire = 0;
    });
  // Only its cancelled weeks have a teacher: shortened, it would have none.
  const uint32_t sansProfApres = CoursSur(Intervalle(5, 8), Intervalle(5, 6));
  // A locked week among the cancelled ones: shortened, and refused.
  const uint32_t surVerrou = CoursSur(Intervalle(3, 5), Intervalle(3, 5));
  const uint32_t mobileNonPlace = CoursPlace(0, 2, DomaineVide, TypeEtatCours::APoser);
  // A course without placed weeks is judged on its potential weeks: 2..3 is covered by 1..6, so it
  // is to be deleted.
  ModifierCours(mobileNonPlace, [](TypeCours& r) { r.DomainePotentiel = Intervalle(2, 3); });

  const VN tous{couvert,         debordant,        ailleurs,      imposeCouvert, toujoursPose, protegeCouvert,
                protegeDebordant, sansProfApres, surVerrou,     mobileNonPlace};
  // The outputs start with stale values, all flag bits and one number in both sets, to show that
  // the function resets them instead of adding to them.
  uint8_t flags = 0xFF;
  TypeEnsembleCardinal aModifier{1}, aSupprimer{2};
  ClasserCoursPourAnnulation(racine.get(), tous, annulees, flags, aModifier, aSupprimer, false);
  EXPECT_EQ(aSupprimer.Items(), (VN{couvert, mobileNonPlace}));
  EXPECT_EQ(aModifier.Items(), VN{debordant});
  // Flags add up over the courses left out, one bit per reason, whatever the number of courses
  // concerned.
  EXPECT_EQ(int(flags), FAC_HorsSemaines | FAC_CoursVerrouille | FAC_CoursProtege | FAC_ModificationImpossible);

  // Each flag alone.
  struct Cas {
    const char* Nom;
    uint32_t Cours;
    // Last argument of the call: whether locking is active.
    bool Verrouillage;
    uint8_t Flags;
  };
  const Cas cas[] = {
      {"hors semaines", ailleurs, false, FAC_HorsSemaines},
      {"impose couvert", imposeCouvert, false, FAC_CoursVerrouille},
      {"protege couvert", protegeCouvert, false, FAC_CoursProtege},
      {"protege raccourci", protegeDebordant, false, FAC_CoursProtege},
      {"raccourci sur un verrou", surVerrou, false, FAC_ModificationImpossible},
      {"raccourci sans ressource", sansProfApres, false, 0},
      {"raccourci", debordant, true, 0},
  };
  for (const Cas& k : cas) {
    // One course per call, so the flags show what that course alone contributes.
    ClasserCoursPourAnnulation(racine.get(), VN{k.Cours}, annulees, flags, aModifier, aSupprimer, k.Verrouillage);
    EXPECT_EQ(int(flags), int(k.Flags)) << k.Nom;
  }
  // An imposed course to shorten with locking active.
  ModifierCours(debordant, [](TypeCours& r) { r.Etat = TypeEtatCours::Impose; });
  ClasserCoursPourAnnulation(racine.get(), VN{debordant}, annulees, flags, aModifier, aSupprimer, true);
  EXPECT_EQ(int(flags), int(FAC_CoursVerrouille));
  EXPECT_TRUE(aModifier.Vide());
  EXPECT_TRUE(Service->Appels.empty());
}

TEST_F(ModificationDomaines, SansDroitsRienNEstClasse) {
  const uint32_t couvert = CoursSur(Intervalle(1, 3), Intervalle(1, 3));
  const uint32_t debordant = CoursSur(Intervalle(5, 8), Intervalle(5, 8));
  // Stays alive to the end of the test, so all the calls below run with the rights of this user.
  // The assertions that follow check that those rights are indeed missing.
  essai_consultant::TConsultantConnecte consultant;
  ASSERT_FALSE(PeutSupprimerCours());
  ASSERT_FALSE(PeutModifierCours());
  uint8_t flags = 0;
  TypeEnsembleCardinal aModifier, aSupprimer;
  struct Cas {
    const char* Nom;
    VN Cours;
    uint8_t Flags;
  };
  const Cas cas[] = {
      {"a supprimer", {couvert}, FAC_DroitsInsuffisants},
      {"a raccourcir", {debordant}, FAC_DroitsInsuffisants},
      {"les deux", {couvert, debordant}, FAC_DroitsInsuffisants},
  };
  for (const Cas& k : cas) {
    ClasserCoursPourAnnulation(racine.get(), k.Cours, Intervalle(1, 6), flags, aModifier, aSupprimer, false);
    EXPECT_EQ(int(flags), int(k.Flags)) << k.Nom;
    // A missing right must leave both sets empty, including the one that would have taken the
    // course.
    EXPECT_TRUE(aModifier.Vide() && aSupprimer.Vide()) << k.Nom;
  }
}

TEST_F(ModificationDomaines, AnnulerCoursClassesCompteLesEchecs) {
  const TypeDomaine annulees = Intervalle(1, 6);
  // This test creates no course: the numbers just have to reach the recorder, which answers in
  // place of the service.
  const TypeEnsembleCardinal aSupprimer{11, 12, 13}, aModifier{21, 22};
  std::vector<VN> supprimes, modifies;
  Service->Comportements["SupprimerTableau"] = [&](const TAppel& a) {
    // Records the whole array of each call, so that the comparison below also proves that the set
    // went out in a single call.
    supprimes.push_back(a.Tableau("ATableauCours"));
    EXPECT_EQ(a.Valeur<TypeDomaine>("ADomaineTraitement"), annulees);
    EXPECT_FALSE(a.Valeur<bool>("AForcerLesDroits"));
    EXPECT_TRUE(a.Valeur<bool>("ALeVerrouillageEstActif"));
    EXPECT_TRUE(a.Valeur<bool>("AAvecHistorique"));
    EXPECT_EQ(a.Valeur<uint32_t>("ANumeroMotifAnnulation"), 7u);
    // Reports two deletions out of three courses, which makes one failure.
    a.Repondre(essai_traitements::ResultatTableau(2, {12}));
  };
  Service->Comportements["ModifierDomainesTableau"] = [&](const TAppel& a) {
    modifies.push_back(a.Tableau("ATableauCours"));
    const auto& p = a.Valeur<TypeParamModifExistenceCours>("AParamModif");
    EXPECT_EQ(p.DCAEnlever, annulees);
    EXPECT_TRUE(p.DCAAjouter.EstVide() && p.DPAAjouter.EstVide() && p.DPAEnlever.EstVide());
    EXPECT_TRUE(p.LeVerrouillageEstActif);
    EXPECT_TRUE(p.OnForcePlacementCours);
    EXPECT_FALSE(p.DeplacementDomaineAEnleverVersDomaineAJouter);
    EXPECT_EQ(p.PlaceFutur, temps.GetNombrePlacesGrille());
    EXPECT_TRUE(a.Valeur<bool>("AAvecHistorique"));
    EXPECT_EQ(a.Valeur<uint32_t>("ANumeroMotifAnnulation"), 7u);
    // Writes into the caller's array, the service's way of returning the courses it modified. 22
    // is absent from it and counts as the second failure.
    a.Valeur<TCardinalDynArray>("ATableauCoursDest") = {21};
  };
  // Starts from a value that no count can give, so the test sees that the function sets it.
  int32_t echecs = -1;
  AnnulerCoursClasses(racine.get(), aModifier, aSupprimer, echecs, 7, true, annulees);
  EXPECT_EQ(supprimes, (std::vector<VN>{{11, 12, 13}}));
  EXPECT_EQ(modifies, (std::vector<VN>{{21, 22}}));
  EXPECT_EQ(echecs, 2);

  // A deletion that raises deleted none; empty sets call nothing.
  Service->Comportements["SupprimerTableau"] = [](const TAppel&) { throw Exception("refus"); };
  // Forgets the calls of the first part, so that the next comparison shows that the empty set of
  // courses to modify triggers none.
  Service->Appels.clear();
  AnnulerCoursClasses(racine.get(), TypeEnsembleCardinal{}, aSupprimer, echecs, 7, true, annulees);
  EXPECT_EQ(Service->Appels, std::vector<std::string>{"SupprimerTableau"});
  EXPECT_EQ(echecs, 3);
  Service->Appels.clear();
  AnnulerCoursClasses(racine.get(), TypeEnsembleCardinal{}, TypeEnsembleCardinal{}, echecs, 7, true, annulees);
  EXPECT_TRUE(Service->Appels.empty());
  // The count is set anew by each call: it falls from 3 to 0 when there is nothing to do.
  EXPECT_EQ(echecs, 0);
}

}  // namespace essai_modification_domaines_cours
