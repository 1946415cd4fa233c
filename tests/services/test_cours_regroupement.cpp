// Courses gathered under a parent and lessons made from cancellations,
// through the course service on the model's test base with real
// transactions: the analysis of a set to gather, a new parent for simple
// courses (compacted into one course when they are alike), the first
// course made the parent of the others, refusals that change nothing, the
// rights asked of outside calls, the make-up lesson (weeks, fields,
// protections, gathered with its course) and the restored lesson (placed
// at the cancelled place, the cancellation removed on its weeks).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "clientserver/orders/AppelExterieur.h"
#include "core/base/Exception.h"
#include "model/AnalyseRegroupementCours.h"
#include "model/BaseXiKC.h"
#include "model/Cursus.h"
#include "model/MatieresPonderations.h"
#include "model/ParametresTemps.h"
#include "model/RelationsCours.h"
#include "model/SitesStatuts.h"
#include "model/services/AnnulationCours_idl.h"
#include "services/ServiceCours.h"
#include "tests/model/BaseEssai.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "tests/services/CoursEssai.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_cours_regroupement {

using essai_services::Refus;
using V = std::vector<uint32_t>;
using E = TypeEtatCours;
using P = TypeParenteCours;
using F = TypeGenreFractionnement;
using G = TypeGenreRessource;
using TO = TypeOperationUtilisateur;

// These texts are compared with what Refus returns: the message of the exception thrown by the
// call, or an empty text when nothing was thrown. A test thus tells which check refused, not just
// that one did.
const std::string kDroits = "Droits insuffisants";
const std::string kContexte = "Contexte d'appel incorrect";
const std::string kModification = "Modification impossible";
const std::string kAvecErreur = "Erreur sur traitement comptabilisée dans les Echecs";

// Both bounds belong to the set: S(1, 3) is three weeks and S(7, 7) a single one.
TypeDomaine S(int de, int a) { return essai::Semaines(de, a); }

// The course service with its rights and the administration of the data
// server in the test's hands, and the placing recorded: it answers the
// course it was given, placed where asked on the weeks asked.
class TServiceRegroupementEssai : public TServiceCours {
 public:
  using TServiceCours::TServiceCours;
  using TServiceCours::RegrouperDansPere;

  // These are the answers of the three overridden rights questions below. By default the user may
  // modify and create but does not administer the server, so a case sets just the right it is
  // about.
  bool Modifier = true, Creer_ = true, Administrateur = false;
  bool PoseReelle = false;  // the service's own placing, recorded too
  // One call of ModifierPlace as it was received. Domaine holds the weeks to place on and
  // Traitement the weeks of the whole operation; the two can differ when part of the asked weeks
  // has no lesson to place.
  struct TypePose {
    uint32_t Cours;
    int32_t Place;
    E Etat;
    TypeDomaine Domaine, Traitement;
  };
  std::vector<TypePose> Poses;

  // The call is recorded before anything else, so it stays in Poses even if the real placing
  // throws. Without PoseReelle the placing is reduced to writing place, state and weeks on the
  // course, with no check of occupied resources.
  void ModifierPlace(uint32_t ANumeroCours, uint32_t& ANumeroCoursDest, uint32_t& ANumeroCoursHorsPlacement,
                     int32_t APlace, TypeEtatCours AEtat, const TypeDomaine& ADomaine, bool AForcerSurBleu,
                     bool AForcerSurRouge, bool APlacementSurJourFerie, bool ALeVerrouillageEstActif,
                     const TypeDomaine& ADomaineTraitement, const TypeDomaine& ADomaineSelfGenantFixe,
                     bool ASupprimerCoursHorsFraction) override {
    Poses.push_back({ANumeroCours, APlace, AEtat, ADomaine, ADomaineTraitement});
    if (PoseReelle) {
      TServiceCours::ModifierPlace(ANumeroCours, ANumeroCoursDest, ANumeroCoursHorsPlacement, APlace, AEtat, ADomaine,
                                   AForcerSurBleu, AForcerSurRouge, APlacementSurJourFerie, ALeVerrouillageEstActif,
                                   ADomaineTraitement, ADomaineSelfGenantFixe, ASupprimerCoursHorsFraction);
      return;
    }
    ModifierArticle(*BaseXiKC()->XiCours(), ANumeroCours, false, [&](TypeCours& c) {
      c.Place = APlace;
      c.Etat = AEtat;
      c.DomaineCours = ADomaine;
    });
    // The recorded placing never splits the course: the placed course is the one received, and 0
    // says that no course was left out of the placing. The service goes on with the number
    // returned here.
    ANumeroCoursDest = ANumeroCours;
    ANumeroCoursHorsPlacement = 0;
  }

 protected:
  bool PeutModifierLesCours() override { return Modifier; }
  bool PeutCreerLesCours() override { return Creer_; }
  bool AdministreServeurCourant() override { return Administrateur; }
};

using Journal = std::vector<std::pair<int32_t, uint32_t>>;
// The kind of operation is cast to the signed integer held by the journal, so that a pair built
// here compares equal to a recorded entry.
std::pair<int32_t, uint32_t> Entree(TO genre, uint32_t cours) { return {static_cast<int32_t>(genre), cours}; }

class CoursRegroupement : public essai_services::ServiceCoursSurBaseEssai<TServiceRegroupementEssai> {
 protected:
  void SetUp() override {
    // The base fixture is set up first, since the registration below uses its Liste and Gardes and
    // the resources go into its base.
    ServiceCoursSurBaseEssai::SetUp();
    Annulations = &essai_traitements::InscrireEnregistreur<IServiceAnnulationCours>(Liste, Gardes);
    Annulations->Comportements["Supprimer"] = [this](const essai_traitements::TAppel& a) {
      Supprimees.emplace_back(a.Valeur<uint32_t>("ANumeroAnnulationCours"), a.Valeur<TypeDomaine>("ADomaine"));
    };
    Prof = Ressource(G::Professeur, "Prof");
    Salle = Ressource(G::Salle, "101");
  }

  // A simple course placed at `place` on the weeks, with the teacher on
  // them.
  uint32_t Simple(int32_t place, TypeDomaine semaines, E etat = E::Pose) {
    const uint32_t c = CoursPlace(place, 2, semaines, etat);
    // The analysis refuses courses of different owners, so each simple course gets the same one.
    // Courses made directly with CoursPlace have it set by hand where the analysis must accept
    // them.
    ModifierCours(c, [&](TypeCours& r) { r.Proprietaire = copie; });
    Lier(c, Prof, semaines);
    return c;
  }
  TypeCours Lu(uint32_t c) {
    TypeCours r;
    cours->LireArticleExistant(c, r);
    return r;
  }
  V EnfantsDe(uint32_t pere) { return parentes->GetCoursFils(pere); }
  // The weeks of each resource in the course.
  std::map<uint32_t, TypeDomaine> Ressources(uint32_t c) {
    std::map<uint32_t, TypeDomaine> m;
    for (uint32_t r : relations->GetRelationsDuCours(c)) {
      const TypeRelationCours* x = relations->Donnees(r);
      // Several relations of one resource are added together. A teacher linked on weeks 1 to 3 and
      // again on 4 to 6 reads as S(1, 6), the same as one relation on all six weeks, so the tests
      // do not depend on how the links are cut.
      m[x->NumeroRessource] = m[x->NumeroRessource] + x->DomaineRelation;
    }
    return m;
  }
  // Taken before and after a refused call, this count shows whether the call left a course behind.
  size_t NombreCours() { return cours->GetNumerosArticles().size(); }

  essai_traitements::TServiceEnregistreur* Annulations = nullptr;
  std::vector<std::pair<uint32_t, TypeDomaine>> Supprimees;
  V Ajoutes;  // courses a case adds to the set
  uint32_t Prof = 0, Salle = 0;
};

// --- the analysis

TEST_F(CoursRegroupement, AnalyseDonneLaRaisonDeChaqueDifference) {
  // The other subject, grouping and owner are made before the table because its lambdas capture
  // them by reference and run later, in the loop.
  const uint32_t autreMatiere = Matiere("Physique");
  TypeRegroupementCours g;
  g.Nom = "Groupe";
  const uint32_t regroupement = racine->XiRegroupementCours()->Creer(g);
  const uint32_t autreCopie = Copie("Martin");
  struct Cas {
    const char* nom;
    std::function<void(uint32_t a, uint32_t b)> changer;
    uint32_t attendu;
  };
  // Each case starts from two courses alike but for their place and weeks, and changes one aspect
  // to get one reason. The first case changes nothing: places 10 and 20 differ and the answer is
  // still ARC_Possible, so the place is no obstacle.
  const std::vector<Cas> cas = {
      {"pareils", [](uint32_t, uint32_t) {}, ARC_Possible},
      {"matière", [&](uint32_t, uint32_t b) { ModifierCours(b, [&](TypeCours& r) { r.NumeroMatiere = autreMatiere; }); },
       ARC_MatiereOuDureeDifferente},
      {"durée", [&](uint32_t, uint32_t b) { ModifierCours(b, [](TypeCours& r) { r.Duree = 4; }); },
       ARC_MatiereOuDureeDifferente},
      {"mobilité", [&](uint32_t, uint32_t b) { ModifierCours(b, [](TypeCours& r) { r.CoursMobile = true; }); },
       ARC_PlacementDifferent},
      {"fractionnement",
       [&](uint32_t, uint32_t b) { ModifierCours(b, [](TypeCours& r) { r.Fractionnement = F::SansSuperposition; }); },
       ARC_PlacementDifferent},
      {"semaines communes",
       [&](uint32_t, uint32_t b) { ModifierCours(b, [](TypeCours& r) { r.DomaineCours = r.DomainePotentiel = S(3, 5); }); },
       ARC_SemainesCommunes},
      {"semaines communes de cours superposables",
       [&](uint32_t a, uint32_t b) {
         // Both courses take the same weeks 1 to 4. In the case before, week 3 alone was shared
         // between 1 to 3 and 3 to 5 and was enough to refuse; here the Superposable mode of both
         // lifts that rule.
         for (uint32_t c : {a, b})
           ModifierCours(c, [](TypeCours& r) {
             r.Fractionnement = F::Superposable;
             r.DomaineCours = r.DomainePotentiel = S(1, 4);
           });
       },
       ARC_Possible},
      {"trop peu de semaines pour des séances mobiles",
       [&](uint32_t a, uint32_t b) {
         // Each course wants 3 weeks, 6 together, but their potential weeks make up just 1 to 4.
         // They are unplaced with no weeks of their own, so the shortage is what the analysis
         // finds.
         for (uint32_t c : {a, b})
           ModifierCours(c, [](TypeCours& r) {
             r.CoursMobile = true;
             r.Etat = E::APoser;
             r.DomaineCours = DomaineVide;
             r.DomainePotentiel = S(1, 4);
             r.NombreSemaines = 3;
           });
       },
       ARC_SemainesInsuffisantes},
      {"regroupement", [&](uint32_t, uint32_t b) { ModifierCours(b, [&](TypeCours& r) { r.NumeroRegroupement = regroupement; }); },
       ARC_RegroupementDifferent},
      {"propriétaire", [&](uint32_t, uint32_t b) { ModifierCours(b, [&](TypeCours& r) { r.Proprietaire = autreCopie; }); },
       ARC_ProprietaireDifferent},
      {"liste d'accès", [&](uint32_t, uint32_t b) { Protection(b, TypeGenreAdministre::User, autreCopie); },
       ARC_ProtectionDifferente},
      {"export",
       [&](uint32_t, uint32_t b) {
         ModifierCours(b, [](TypeCours& r) {
           r.StatusExportationCarnelis = TypeStatusExportationCarnelis::SCR_NonExporte;
         });
       },
       ARC_ExportDifferent},
      {"voeu",
       [&](uint32_t a, uint32_t) {
         // The availability is given to the first course alone, so the two no longer have the same
         // set. Its own content, places 0 to 3 on all weeks, does not matter here.
         TypeDisponibiliteCours d;
         racine->XiDisponibiliteCours()->InitialiserArticle(d);
         d.NumeroCours = a;
         d.PlaceDebut = 0;
         d.PlaceFin = 3;
         d.DomaineDisponibilite = DomainePlein;
         racine->XiDisponibiliteCours()->Creer(d);
       },
       ARC_DisponibilitesDifferentes},
      {"cours local", [&](uint32_t, uint32_t b) { ModifierCours(b, [](TypeCours& r) { r.Persistance = TypePersistance::epLocale; }); },
       ARC_CoursInvalides},
      {"deux fils du même père",
       [&](uint32_t a, uint32_t b) {
         // Both courses become children of one parent, which leaves no simple course in the set.
         // There is nothing to add to the family, hence a reason of its own rather than
         // ARC_Possible.
         const uint32_t pere = CoursPlace(10, 2, S(1, 10), E::Pose, P::CoursPere);
         for (uint32_t c : {a, b}) {
           ModifierCours(c, [](TypeCours& r) { r.ParenteCours = P::CoursFils; });
           Fils(pere, c);
         }
       },
       ARC_AucunCoursSimple},
      {"fils de deux pères",
       [&](uint32_t a, uint32_t) {
         // The first round makes course a the child of a parent on week 20, the second makes a new
         // child on week 30 under another parent on week 21. The set becomes b, a, b and that
         // child: b is still simple, so the reason can only be the two parents.
         for (int i = 0; i < 2; ++i) {
           const uint32_t pere = CoursPlace(10, 2, S(20 + i, 20 + i), E::Pose, P::CoursPere);
           const uint32_t fils = i == 0 ? a : CoursPlace(10, 2, S(30, 30), E::Pose, P::CoursFils);
           ModifierCours(fils, [&](TypeCours& r) {
             r.ParenteCours = P::CoursFils;
             r.Proprietaire = copie;
           });
           Fils(pere, fils);
           // The second child is neither a nor b, so it has to be handed to the loop through
           // Ajoutes to be part of the analysed set.
           if (i == 1) Ajoutes.push_back(fils);
         }
       },
       ARC_PeresDifferents},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // A child added by an earlier case would otherwise enter the set of the next one.
    Ajoutes.clear();
    const uint32_t a = Simple(10, S(1, 3)), b = Simple(20, S(4, 6));
    c.changer(a, b);
    // The set is out of order and names b twice on purpose. The case without change still answers
    // ARC_Possible, so b is not found to share its weeks with itself.
    V ensemble = {b, a, b};
    ensemble.insert(ensemble.end(), Ajoutes.begin(), Ajoutes.end());
    uint32_t pere = 99;
    EXPECT_EQ(AnalyserRegroupementCours(racine.get(), ensemble, pere), c.attendu);
    // The base is shared by all the cases. Emptying the weeks of a and b keeps them from standing
    // on weeks 1 to 6 when the next pair is made.
    for (uint32_t x : {a, b}) ModifierCours(x, [](TypeCours& r) { r.DomaineCours = r.DomainePotentiel = DomaineVide; });
  }
  // A lone course, or one that does not exist.
  const uint32_t seul = Simple(10, S(40, 41));
  uint32_t pere = 0;
  // The same number twice is one course, and one course is not enough to gather.
  EXPECT_EQ(AnalyserRegroupementCours(racine.get(), V{seul, seul}, pere), ARC_CoursInvalides);
  EXPECT_EQ(AnalyserRegroupementCours(racine.get(), V{seul, 9999}, pere), ARC_CoursInvalides);
}

TEST_F(CoursRegroupement, AnalyseDonneLePereCommunDesFils) {
  const uint32_t pere = CoursPlace(10, 2, S(1, 4), E::Pose, P::CoursPere);
  const uint32_t fils = CoursPlace(10, 2, S(1, 4), E::Pose, P::CoursFils);
  Fils(pere, fils);
  // The parent and child come from CoursPlace, so they are given the owner that Simple gives the
  // other course; a different owner would be a reason to refuse.
  ModifierCours(pere, [&](TypeCours& r) { r.Proprietaire = copie; });
  ModifierCours(fils, [&](TypeCours& r) { r.Proprietaire = copie; });
  const uint32_t simple = Simple(30, S(5, 6));
  uint32_t commun = 0;
  // The set names the child and not its parent; the parent is found through the child's link and
  // returned in the last argument.
  EXPECT_EQ(AnalyserRegroupementCours(racine.get(), V{simple, fils}, commun), ARC_Possible);
  EXPECT_EQ(commun, pere);
  // The parent's other children count: a simple course on their weeks is
  // refused.
  const uint32_t autre = CoursPlace(10, 2, S(7, 8), E::Pose, P::CoursFils);
  ModifierCours(autre, [&](TypeCours& r) { r.Proprietaire = copie; });
  Fils(pere, autre);
  EXPECT_EQ(AnalyserRegroupementCours(racine.get(), V{simple, fils}, commun), ARC_Possible);
  // Week 7 is free in the set itself, where the child has weeks 1 to 4. It meets weeks 7 and 8 of
  // the other child, which the set does not name: the clash comes from the parent's whole family.
  const uint32_t dessus = Simple(40, S(7, 7));
  EXPECT_EQ(AnalyserRegroupementCours(racine.get(), V{dessus, fils}, commun), ARC_SemainesCommunes);
}

// --- a new parent for simple courses

TEST_F(CoursRegroupement, DeuxCoursIdentiquesDonnentUnCoursSimpleSurLeursSemaines) {
  // Same place, same teacher, same state: the weeks alone differ, and they do not meet. That is
  // what lets the two become one course.
  const uint32_t a = Simple(10, S(1, 3)), b = Simple(10, S(4, 6));
  uint32_t cree = 0;
  Service->RegrouperCoursSimpleDansCoursPere(V{a, b}, false, false, false, cree);
  ASSERT_NE(cree, 0u);
  const TypeCours c = Lu(cree);
  EXPECT_EQ(c.ParenteCours, P::CoursSimple);
  // The weeks are the union of 1 to 3 and 4 to 6, and the count of weeks follows: 3 + 3 = 6.
  EXPECT_EQ(c.DomaineCours, S(1, 6));
  EXPECT_EQ(c.NombreSemaines, 6);
  EXPECT_EQ(c.Place, 10);
  EXPECT_EQ(Ressources(cree), (std::map<uint32_t, TypeDomaine>{{Prof, S(1, 6)}}));
  // The base held just a and b before the call, so one course left means that no parent with
  // children remains, and no leftover beside the result.
  EXPECT_EQ(NombreCours(), 1u);
  // The entry is searched for rather than expected at a fixed position, so other entries of the
  // same operation do not break the test.
  EXPECT_NE(std::find(Entrees.begin(), Entrees.end(), Entree(TO::TO_CoursCreation, cree)), Entrees.end());
}

TEST_F(CoursRegroupement, CoursDifferentsRestentFilsDuNouveauPere) {
  // The second course differs by its place, its state and, with the next line, a room. The two
  // cannot be compacted, so both must survive as children.
  const uint32_t a = Simple(10, S(1, 3)), b = Simple(100, S(4, 6), E::APoser);
  Lier(b, Salle, S(4, 6));
  uint32_t cree = 0;
  Service->RegrouperCoursSimpleDansCoursPere(V{a, b}, true, false, false, cree);
  ASSERT_NE(cree, 0u);
  const TypeCours p = Lu(cree);
  EXPECT_EQ(p.ParenteCours, P::CoursPere);
  EXPECT_EQ(EnfantsDe(cree), (V{a, b}));
  // The parent's potential weeks and its count come from the children: 1 to 3 and 4 to 6 give six
  // weeks.
  EXPECT_EQ(p.DomainePotentiel, S(1, 6));
  EXPECT_EQ(p.NombreSemaines, 6);
  EXPECT_EQ(p.Fractionnement, F::SansSuperposition);
  // The parent carries each resource on the weeks where a child uses it. The teacher is in both
  // children and gets 1 to 6, the room is in the second alone and keeps 4 to 6.
  EXPECT_EQ(Ressources(cree), (std::map<uint32_t, TypeDomaine>{{Prof, S(1, 6)}, {Salle, S(4, 6)}}));
  for (uint32_t f : {a, b}) {
    EXPECT_EQ(Lu(f).ParenteCours, P::CoursFils);
    EXPECT_EQ(Lu(f).Fractionnement, F::SansSuperposition);
  }
  // The parent is not mobile here, so the unplaced child keeps its own weeks. The next test shows
  // them emptied under a mobile parent.
  EXPECT_EQ(Lu(b).DomaineCours, S(4, 6));
}

TEST_F(CoursRegroupement, NouveauPereMobileDonneSesSemainesAuxFilsNonPlaces) {
  const uint32_t a = Simple(10, S(1, 3)), b = Simple(100, S(4, 6), E::APoser);
  uint32_t cree = 0;
  // The second flag is what makes the parent mobile, as the checks below show; the previous test
  // left it false.
  Service->RegrouperCoursSimpleDansCoursPere(V{a, b}, false, true, false, cree);
  const TypeCours p = Lu(cree);
  ASSERT_EQ(p.ParenteCours, P::CoursPere);
  EXPECT_TRUE(p.CoursMobile);
  EXPECT_EQ(Lu(a).DomaineCours, S(1, 3));  // placed: kept
  // Under a mobile parent an unplaced child has no weeks of its own yet, just the potential ones
  // where it could go.
  EXPECT_EQ(Lu(b).DomaineCours, DomaineVide);
  // The weeks of the family less those its placed brother takes.
  EXPECT_EQ(Lu(b).DomainePotentiel, S(4, 6));
  // The family has weeks 1 to 6. The unplaced brother holds none of them, so nothing is taken away
  // from the placed course: it may move anywhere in the six weeks.
  EXPECT_EQ(Lu(a).DomainePotentiel, S(1, 6));
  // The parent's own weeks are those its children really hold: 1 to 3 from the placed one and none
  // from the other.
  EXPECT_EQ(p.DomaineCours, S(1, 3));
  EXPECT_TRUE(Lu(b).CoursMobile);
}

TEST_F(CoursRegroupement, RefusDeNouveauPereNeChangeRien) {
  const uint32_t pere = CoursPlace(10, 2, S(1, 2), E::Pose, P::CoursPere);
  const uint32_t fils = CoursPlace(10, 2, S(1, 2), E::Pose, P::CoursFils);
  Fils(pere, fils);
  const uint32_t a = Simple(10, S(3, 4));
  const size_t avant = NombreCours();
  uint32_t cree = 7;
  // This call takes simple courses alone. One child in the set is enough to refuse it whole,
  // though the other course is simple; an empty set gets the same message.
  EXPECT_EQ(Refus([&] { Service->RegrouperCoursSimpleDansCoursPere(V{a, fils}, false, false, false, cree); }),
            kContexte);
  EXPECT_EQ(Refus([&] { Service->RegrouperCoursSimpleDansCoursPere(V{}, false, false, false, cree); }), kContexte);
  EXPECT_EQ(NombreCours(), avant);
  EXPECT_EQ(Lu(a).ParenteCours, P::CoursSimple);
  EXPECT_TRUE(parentes->GetCoursFils(a).empty());
}

// --- gathering under a parent

TEST_F(CoursRegroupement, TroisCoursSimplesLePremierDevientPere) {
  // The first course has the lowest number. It is listed second in the call below and still
  // becomes the parent, so the choice goes by number and not by position in the set.
  const uint32_t a = Simple(10, S(1, 2)), b = Simple(20, S(3, 4)), c = Simple(30, S(5, 6));
  TypeCursus cu;
  cursus->InitialiserArticle(cu);
  cu.Libelle = cu.Code = "L1";
  const uint32_t l1 = cursus->Creer(cu);
  // The curriculum is linked to the future parent alone, to see where the link goes when that
  // course changes role.
  TypeRelationCoursCursus rc{0, a, l1, 0};
  coursCursus->Creer(rc);
  // Courses gathered share their access lists: the parent keeps its own.
  const uint32_t martin = Copie("Martin");
  for (uint32_t x : {a, b, c}) Protection(x, TypeGenreAdministre::User, martin);
  uint32_t pere = 0;
  Service->RegrouperSimpleOuFilsDansPere(V{c, a, b}, pere);
  ASSERT_EQ(pere, a);
  EXPECT_EQ(Lu(a).ParenteCours, P::CoursPere);
  // The children by number: the two others, then the copy made last.
  const V enfants = EnfantsDe(a);
  // Three children for three courses: the first course has become the parent, so its own lesson
  // needs a new course to carry it.
  ASSERT_EQ(enfants.size(), 3u);
  EXPECT_EQ(V(enfants.begin(), enfants.begin() + 2), (V{b, c}));
  const uint32_t copieDeA = enfants.back();
  EXPECT_GT(copieDeA, c);
  // The copy takes over the lesson the first course had before the gathering: weeks 1 and 2, place
  // 10 and the teacher on those weeks.
  EXPECT_EQ(Lu(copieDeA).DomaineCours, S(1, 2));
  EXPECT_EQ(Lu(copieDeA).Place, 10);
  EXPECT_EQ(Ressources(copieDeA), (std::map<uint32_t, TypeDomaine>{{Prof, S(1, 2)}}));
  // The parent now stands for the family: weeks 1 and 2, 3 and 4, 5 and 6, six in all, where it
  // had two.
  EXPECT_EQ(Lu(a).DomaineCours, S(1, 6));
  EXPECT_EQ(Lu(a).NombreSemaines, 6);
  // The curricula go with the copy; the protections of a new child go.
  EXPECT_TRUE(coursCursus->GetRelationsDuCours(a).empty());
  EXPECT_EQ(coursCursus->GetRelationsDuCours(copieDeA).size(), 1u);
  EXPECT_TRUE(protectionsCours->GetProtectionsDeCours(b).empty());
  EXPECT_TRUE(protectionsCours->GetProtectionsDeCours(c).empty());
  EXPECT_EQ(protectionsCours->GetProtectionsDeCours(a).size(), 1u);
  // The operation is recorded as a merge on the parent, not as the creation that is recorded when
  // a new parent is made.
  EXPECT_NE(std::find(Entrees.begin(), Entrees.end(), Entree(TO::TO_CoursFusion, a)), Entrees.end());
}

TEST_F(CoursRegroupement, CoursSimpleRejointLePereDeSonFils) {
  const uint32_t a = Simple(10, S(1, 2)), b = Simple(20, S(3, 4));
  uint32_t pere = 0;
  // The first gathering turns b into a child of a, with a copy of a beside it. That is the family
  // the third course joins below.
  Service->RegrouperSimpleOuFilsDansPere(V{a, b}, pere);
  ASSERT_EQ(pere, a);
  const uint32_t c = Simple(30, S(5, 6));
  // The map starts with a foreign entry to check that the call empties it before filling it.
  std::map<uint32_t, uint32_t> correspondances{{1234, 1}};
  uint32_t p2 = 0;
  Service->RegrouperDansPere(V{b, c}, &correspondances, p2);
  EXPECT_EQ(p2, a);
  // The children are b, the copy of a made by the first gathering, and c. No further copy is made,
  // as the parent already existed.
  EXPECT_EQ(EnfantsDe(a).size(), 3u);
  // Each course of the set maps to itself: both keep their number, since neither had to become the
  // parent and be copied.
  EXPECT_EQ(correspondances, (std::map<uint32_t, uint32_t>{{b, b}, {c, c}}));
  EXPECT_EQ(Lu(a).DomaineCours, S(1, 6));
}

TEST_F(CoursRegroupement, EnsembleRefuseParLAnalyseNeChangeRien) {
  const uint32_t a = Simple(10, S(1, 2)), b = Simple(20, S(3, 4)), c = Simple(30, S(5, 6));
  const uint32_t autreMatiere = Matiere("Physique");
  // One different subject refuses the whole set, though a and b could be gathered without it.
  ModifierCours(c, [&](TypeCours& r) { r.NumeroMatiere = autreMatiere; });
  const size_t avant = NombreCours();
  uint32_t pere = 5;
  EXPECT_EQ(Refus([&] { Service->RegrouperSimpleOuFilsDansPere(V{a, b, c}, pere); }), kModification);
  // The result is set to 0 even when the call refuses, so a caller never keeps the 5 it passed as
  // if it were a parent.
  EXPECT_EQ(pere, 0u);
  EXPECT_EQ(NombreCours(), avant);
  for (uint32_t x : {a, b, c}) EXPECT_EQ(Lu(x).ParenteCours, P::CoursSimple);
  EXPECT_TRUE(parentes->GetNumerosArticles().empty());
  // An empty set is refused with the message of the analysis here, whereas the creation of a new
  // parent answers kContexte for it.
  EXPECT_EQ(Refus([&] { Service->RegrouperSimpleOuFilsDansPere(V{}, pere); }), kModification);
}

// --- rights of outside calls

TEST_F(CoursRegroupement, AppelsExterieursDemandentLeursDroits) {
  const uint32_t autreCopie = Copie("Martin");
  struct Cas {
    const char* nom;
    bool modifier, creer, protege;
    bool refuse;
  };
  // Each refused row lacks one thing and has the others, so every right is shown to be needed by
  // itself, for both operations.
  const std::vector<Cas> cas = {
      {"tous les droits", true, true, false, false},
      {"sans modifier", false, true, false, true},
      {"sans créer", true, false, false, true},
      {"cours protégé", true, true, true, true},
  };
  enum { Nouveau, Fusion };
  for (int operation : {Nouveau, Fusion}) {
    for (const Cas& c : cas) {
      SCOPED_TRACE(std::string(operation == Nouveau ? "nouveau père, " : "fusion, ") + c.nom);
      const uint32_t a = Simple(10, S(1, 2)), b = Simple(20, S(3, 4));
      if (c.protege)
        ModifierCours(b, [&](TypeCours& r) {
          // The protected course belongs to someone else. Both rights are granted in this row, so
          // the refusal comes from the course and not from the user's general rights.
          r.Protection = TypeProtectionAcces::AccesProtege;
          r.Proprietaire = autreCopie;
        });
      Service->Modifier = c.modifier;
      Service->Creer_ = c.creer;
      const size_t avant = NombreCours();
      uint32_t rendu = 0;
      const std::string m = Refus([&] {
        if (operation == Nouveau) {
          // The guard makes the call count as an outside one while it lives. It is inside the
          // lambda, so it ends with the call, even one that throws, and the test's own writes
          // after it are inside ones again.
          TGardeAppelExterieur exterieur("RegrouperCoursSimpleDansCoursPere");
          Service->RegrouperCoursSimpleDansCoursPere(V{a, b}, false, false, false, rendu);
        } else {
          TGardeAppelExterieur exterieur("RegrouperSimpleOuFilsDansPere");
          Service->RegrouperSimpleOuFilsDansPere(V{a, b}, rendu);
        }
      });
      // The protected course differs from the other by its owner: the
      // gathering itself would be refused, after the rights.
      if (c.refuse) {
        EXPECT_EQ(m, kDroits);
        // The rights are checked before anything is written: no parent or copy is left, and both
        // courses are still simple.
        EXPECT_EQ(NombreCours(), avant);
        EXPECT_EQ(Lu(a).ParenteCours, P::CoursSimple);
        EXPECT_EQ(Lu(b).ParenteCours, P::CoursSimple);
      } else {
        EXPECT_EQ(m, "");
        EXPECT_NE(rendu, 0u);
      }
      // The rights are given back and all courses, with the parents and copies made by the
      // service, lose their weeks, so that the next row starts on free weeks 1 to 4.
      Service->Modifier = Service->Creer_ = true;
      for (uint32_t x : cours->GetNumerosArticles())
        ModifierCours(x, [](TypeCours& r) { r.DomaineCours = r.DomainePotentiel = DomaineVide; });
    }
  }
}

TEST_F(CoursRegroupement, RejoindreUnPereExistantNeDemandePasDeCreer) {
  const uint32_t a = Simple(10, S(1, 2)), b = Simple(20, S(3, 4));
  uint32_t pere = 0;
  Service->RegrouperSimpleOuFilsDansPere(V{a, b}, pere);
  const uint32_t c = Simple(30, S(5, 6));
  // Creating is refused from here on. The outside call below passes all the same, because b
  // already has a parent and joining it makes no new course.
  Service->Creer_ = false;
  {
    TGardeAppelExterieur exterieur("RegrouperSimpleOuFilsDansPere");
    Service->RegrouperSimpleOuFilsDansPere(V{b, c}, pere);
  }
  EXPECT_EQ(pere, a);
  // Inside calls ask nothing.
  Service->Modifier = false;
  // Both rights are now off. The course c has become a child in the call before, so it leads d to
  // the same parent.
  const uint32_t d = Simple(40, S(7, 8));
  Service->RegrouperSimpleOuFilsDansPere(V{c, d}, pere);
  EXPECT_EQ(pere, a);
  // The family is b, the copy of a, c and d.
  EXPECT_EQ(EnfantsDe(a).size(), 4u);
}

// --- lessons from cancellations

class CoursAnnulations : public CoursRegroupement {
 protected:
  void SetUp() override {
    CoursRegroupement::SetUp();
    TypePonderation p;
    // Weighting, typology, site and reason are real articles with numbers other than 0. A field
    // the service forgets to carry over then differs from what the test expects.
    ponderations->InitialiserArticle(p);
    p.Numerateur = 1;
    p.Denominateur = 2;
    Ponderation = ponderations->Creer(p);
    TypeTypologieCours t;
    typologies->InitialiserArticle(t);
    t.Nom = "TP";
    Typologie = typologies->Creer(t);
    SiteNord = Site("Nord");
    TypeMotifAnnulation m;
    motifsAnnulation->InitialiserArticle(m);
    m.Libelle = "Grève";
    Motif = motifsAnnulation->Creer(m);
  }

  // A cancellation of the course (0: none left) on the weeks, at place 40,
  // with its own subject, typology, weightings and site, and the teacher.
  uint32_t Annulation(uint32_t numeroCours, TypeDomaine semaines) {
    TypeAnnulationCours a;
    annulations->InitialiserArticle(a);
    a.NumeroCours = numeroCours;
    a.DomaineAnnulation = semaines;
    // Place 40 and duration 3 are those of the cancelled lesson. Courses are placed elsewhere by
    // the tests, so a lesson found at 40 got its place from the cancellation.
    a.Place = 40;
    a.Duree = 3;
    a.NumeroMatiere = matiere;
    a.NumeroTypologie = Typologie;
    a.NumeroSite = SiteNord;
    a.NumeroPonderationAvantApport = a.NumeroPonderationApresApport = a.NumeroPonderationT2 = Ponderation;
    a.NumeroMotifAnnulation = Motif;
    const uint32_t n = annulations->Creer(a);
    // The cancellation keeps its own link to the teacher. With a course number of 0 there is no
    // course left to read resources from, and this link is what gives the lesson its teacher.
    TypeRelationAnnulationCoursRessource r{0, n, Prof, 1, semaines};
    ressourcesAnnulations->Creer(r);
    return n;
  }

  uint32_t Ponderation = 0, Typologie = 0, SiteNord = 0, Motif = 0;
};

TEST_F(CoursAnnulations, RattrapageDUnCoursSupprimeSurSesSemainesNonVerrouillees) {
  temps.SetDomaineVerrouillage(S(1, 2));
  const uint32_t annulation = Annulation(0, S(1, 6));
  uint32_t c = 0;
  // The lesson's weeks are worked out in two steps: asked 2 to 5 within cancelled 1 to 6 gives 2
  // to 5, then locked weeks 1 and 2 are taken out, which leaves 3 to 5.
  EXPECT_EQ(Service->CreerAPartirAnnulationSeanceRattrapage(annulation, S(2, 5), c), nullptr);
  ASSERT_NE(c, 0u);
  const TypeCours r = Lu(c);
  EXPECT_EQ(r.ParenteCours, P::CoursSimple);
  EXPECT_EQ(r.DomaineCours, S(3, 5));
  EXPECT_EQ(r.DomainePotentiel, S(3, 5));
  EXPECT_EQ(r.NombreSemaines, 3);
  EXPECT_FALSE(r.CoursMobile);
  EXPECT_EQ(r.Fractionnement, F::NonFractionnable);
  EXPECT_EQ(r.Duree, 3);
  EXPECT_EQ(r.NumeroMatiere, matiere);
  EXPECT_EQ(r.NumeroTypologie, Typologie);
  EXPECT_EQ(r.NumeroSite, SiteNord);
  EXPECT_EQ(r.NumeroPonderationAvantApport, Ponderation);
  EXPECT_EQ(r.NumeroPonderationApresApport, Ponderation);
  EXPECT_EQ(r.NumeroPonderationT2, Ponderation);
  // The teacher's weeks are cut to the lesson's: 1 to 6 in the cancellation, 3 to 5 here.
  EXPECT_EQ(Ressources(c), (std::map<uint32_t, TypeDomaine>{{Prof, S(3, 5)}}));
  // There is no cancelled course to join, so the lesson stays simple and no parent link is made.
  EXPECT_TRUE(parentes->GetNumerosArticles().empty());
  // The cancellation stays.
  EXPECT_EQ(annulations->Donnees(annulation)->DomaineAnnulation, S(1, 6));
}

TEST_F(CoursAnnulations, SemainesToutesVerrouilleesNeCreentRien) {
  temps.SetDomaineVerrouillage(S(1, 4));
  const uint32_t annulation = Annulation(0, S(1, 6));
  const size_t avant = NombreCours();
  uint32_t c = 9;
  // All the asked weeks 2 to 4 are locked, so none is left. The next call gets the same answer for
  // another cause: weeks 8 and 9 are not cancelled.
  EXPECT_EQ(Refus([&] { Service->CreerAPartirAnnulationSeanceRattrapage(annulation, S(2, 4), c); }), kAvecErreur);
  EXPECT_EQ(c, 0u);
  EXPECT_EQ(Refus([&] { Service->CreerAPartirAnnulationSeanceRattrapage(annulation, S(8, 9), c); }), kAvecErreur);
  EXPECT_EQ(NombreCours(), avant);
  EXPECT_TRUE(relations->GetNumerosArticles().empty());
}

TEST_F(CoursAnnulations, SansDroitDeCreerRienNEstCree) {
  const uint32_t annulation = Annulation(0, S(1, 6));
  Service->Creer_ = false;
  uint32_t c = 9;
  // No outside call guard is set here, yet the right to create is asked. This differs from the
  // gathering, which asks nothing of inside calls.
  EXPECT_EQ(Refus([&] { Service->CreerAPartirAnnulationSeanceRattrapage(annulation, S(1, 6), c); }), kDroits);
  EXPECT_EQ(Refus([&] {
              Service->CreerAPartirAnnulationRetablirSeance(annulation, S(1, 6), E::Pose, false, false, c);
            }),
            kDroits);
  EXPECT_EQ(c, 0u);
  // The cancellation has no course, so the base was empty of courses before both calls and must
  // still be.
  EXPECT_EQ(NombreCours(), 0u);
}

TEST_F(CoursAnnulations, RattrapageRejointLeCoursAnnule) {
  const uint32_t annule = Simple(10, S(1, 3));
  ModifierCours(annule, [](TypeCours& r) {
    r.Duree = 3;  // the cancellation's
    // The memo and the roll call setting are not given by the cancellation built here. Finding
    // them on the lesson shows that they are taken from the cancelled course.
    r.Memo = "rattrapage";
    r.AppelOblig = true;
  });
  const uint32_t annulation = Annulation(annule, S(4, 6));
  uint32_t c = 0;
  // Weeks 4 to 6 do not meet weeks 1 to 3 of the cancelled course, and the duration is the same,
  // so the analysis lets the lesson join it.
  Service->CreerAPartirAnnulationSeanceRattrapage(annulation, S(4, 6), c);
  ASSERT_NE(c, 0u);
  // The cancelled course became the parent of a copy of itself and of the
  // lesson.
  EXPECT_EQ(Lu(annule).ParenteCours, P::CoursPere);
  const V enfants = EnfantsDe(annule);
  ASSERT_EQ(enfants.size(), 2u);
  EXPECT_EQ(enfants.front(), c);  // the copy is made after it
  EXPECT_EQ(Lu(c).ParenteCours, P::CoursFils);
  EXPECT_EQ(Lu(c).DomaineCours, S(4, 6));
  EXPECT_EQ(Lu(c).Memo, "rattrapage");
  EXPECT_TRUE(Lu(c).AppelOblig);
  // The parent covers its copy on 1 to 3 and the lesson on 4 to 6.
  EXPECT_EQ(Lu(annule).DomainePotentiel, S(1, 6));
}

TEST_F(CoursAnnulations, ProtectionCopieeSeulementPourUnAdministrateur) {
  const uint32_t martin = Copie("Martin"), dupont = Copie("Dupont");
  for (bool administrateur : {false, true}) {
    SCOPED_TRACE(administrateur ? "administrateur" : "utilisateur");
    const uint32_t annule = Simple(10, S(1, 3));
    // A grouping keeps the lesson out of the cancelled course's family.
    TypeRegroupementCours g;
    g.Nom = administrateur ? "G2" : "G1";
    // A new child loses its access lists when it is gathered. The lesson has to stay simple for
    // the test to see what was copied to it.
    const uint32_t regroupement = racine->XiRegroupementCours()->Creer(g);
    ModifierCours(annule, [&](TypeCours& r) {
      r.Protection = TypeProtectionAcces::AccesProtege;
      r.Proprietaire = martin;
      r.NumeroRegroupement = regroupement;
    });
    Protection(annule, TypeGenreAdministre::User, dupont);
    Protection(annule, TypeGenreAdministre::User, martin);
    Service->Administrateur = administrateur;
    uint32_t c = 0;
    Service->CreerAPartirAnnulationSeanceRattrapage(Annulation(annule, S(4, 6)), S(4, 6), c);
    ASSERT_NE(c, 0u);
    EXPECT_EQ(Lu(c).ParenteCours, P::CoursSimple);
    V administres;
    for (uint32_t p : protectionsCours->GetProtectionsDeCours(c))
      administres.push_back(protectionsCours->Donnees(p)->Administre.NumeroAdministre);
    if (administrateur) {
      EXPECT_EQ(Lu(c).Protection, TypeProtectionAcces::AccesProtege);
      EXPECT_EQ(Lu(c).Proprietaire, martin);
      EXPECT_EQ(administres, V{dupont});  // the owner's own protection left out
    } else {
      // Without administration the lesson is open, with the test's usual owner and an empty list;
      // nothing of the cancelled course's protection follows.
      EXPECT_EQ(Lu(c).Protection, TypeProtectionAcces::AccesLibre);
      EXPECT_EQ(Lu(c).Proprietaire, copie);
      EXPECT_TRUE(administres.empty());
    }
  }
}

TEST_F(CoursAnnulations, SeanceRetablieALaPlaceAnnuleeEtAnnulationRetiree) {
  struct Cas {
    const char* nom;
    bool coursExiste;
    E attendu;
  };
  // The same state, Impose, is asked in both cases. It is used as it is when the course is gone,
  // but an existing course imposes its own state, TjsPose.
  for (const Cas& cas : {Cas{"cours supprimé", false, E::Impose}, Cas{"cours existant", true, E::TjsPose}}) {
    SCOPED_TRACE(cas.nom);
    // Both records belong to the fixture and outlive a round; the counts of one below need them
    // empty.
    Service->Poses.clear();
    Supprimees.clear();
    uint32_t annule = 0;
    if (cas.coursExiste) {
      annule = Simple(10, S(10, 12), E::TjsPose);
      ModifierCours(annule, [](TypeCours& r) { r.Duree = 3; });
    }
    const uint32_t annulation = Annulation(annule, S(13, 16));
    uint32_t c = 0;
    // The asked weeks 14 to 20 go beyond the cancelled ones, 13 to 16, to show which steps use the
    // common part and which the asked weeks.
    EXPECT_EQ(Service->CreerAPartirAnnulationRetablirSeance(annulation, S(14, 20), E::Impose, false, true, c),
              nullptr);
    ASSERT_NE(c, 0u);
    ASSERT_EQ(Service->Poses.size(), 1u);
    const auto& pose = Service->Poses.front();
    EXPECT_EQ(pose.Place, 40);
    EXPECT_EQ(pose.Etat, cas.attendu);
    // The lesson is placed on the cancelled weeks among those asked: 13 to 16 and 14 to 20 have 14
    // to 16 in common. The treatment weeks are passed on uncut.
    EXPECT_EQ(pose.Domaine, S(14, 16));
    EXPECT_EQ(pose.Traitement, S(14, 20));
    EXPECT_EQ(c, pose.Cours);
    EXPECT_EQ(Lu(c).Place, 40);
    ASSERT_EQ(Supprimees.size(), 1u);
    EXPECT_EQ(Supprimees.front().first, annulation);
    // The removal too receives the asked weeks as they came, 14 to 20, and not the three weeks
    // really placed.
    EXPECT_EQ(Supprimees.front().second, S(14, 20));
  }
}

TEST_F(CoursAnnulations, SeanceRetablieParLeMoteurALaPlaceAnnulee) {
  // The placing now goes through the service's own code, so place, state, weeks and teacher below
  // are its results and not values written by the recorder.
  Service->PoseReelle = true;
  const uint32_t annulation = Annulation(0, S(1, 3));
  uint32_t c = 0;
  // Comparing the message with an empty text makes an unexpected refusal show its reason in the
  // test's output.
  EXPECT_EQ(Refus([&] { Service->CreerAPartirAnnulationRetablirSeance(annulation, S(1, 3), E::Pose, false, false, c); }),
            "");
  ASSERT_NE(c, 0u);
  ASSERT_EQ(Service->Poses.size(), 1u);
  const TypeCours r = Lu(c);
  EXPECT_EQ(r.Place, 40);
  EXPECT_EQ(r.Etat, E::Pose);
  EXPECT_EQ(r.DomaineCours, S(1, 3));
  EXPECT_EQ(Ressources(c), (std::map<uint32_t, TypeDomaine>{{Prof, S(1, 3)}}));
  EXPECT_EQ(Supprimees, (std::vector<std::pair<uint32_t, TypeDomaine>>{{annulation, S(1, 3)}}));
}

TEST_F(CoursAnnulations, RefusDeRetirerLAnnulationDefaitLaSeanceRetablie) {
  const uint32_t annulation = Annulation(0, S(1, 3));
  // This replaces the behaviour set in SetUp, so the removal fails instead of being recorded.
  Annulations->Comportements["Supprimer"] = [](const essai_traitements::TAppel&) {
    throw Exception("Suppression refusée");
  };
  uint32_t c = 5;
  EXPECT_EQ(Refus([&] { Service->CreerAPartirAnnulationRetablirSeance(annulation, S(1, 3), E::Pose, false, false, c); }),
            "Suppression refusée");
  EXPECT_EQ(c, 0u);
  // A failed removal leaves no lesson beside a cancellation still in force. The error reaches the
  // caller with its own text, and the number is back to 0.
  EXPECT_EQ(NombreCours(), 0u);
}

}  // namespace kc::essai_cours_regroupement
