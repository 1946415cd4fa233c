// The kinds about sites: the travel time between a course and a cousin on
// another site, the long travels counted in days or weeks, the changes of
// site allowed only at the breaks, the number of changes in a day, and when
// each kind makes constraints at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "model/Cours.h"
#include "model/ParametresSite.h"
#include "placement/ContexteEvalCours.h"
#include "placement/ContraintesSite.h"
#include "placement/EvaluateurCours.h"
#include "placement/EvaluationCours.h"
#include "tests/model/BaseEssai.h"

using namespace kc;

namespace essai_contraintes_site {

using S = TypeSymptome;
using G = TypeGenreRessource;
using D = TypeDependanceCousinage;
using ::essai::Domaine;
using ::essai::Semaines;

// The coded travel values of whole weeks.
constexpr int32_t kSemaine1 = -2147483647;

// The test base's grid: Monday to Friday, 20 places a day, 2 places an hour.
constexpr int32_t kNbJours = 5;
constexpr int32_t kNbHoraires = 20;

// One element of a diagnosis as a test sees it.
struct Vu {
  S Symptome;
  uint32_t Ressource;  // 0 for a course element
  TypeDomaine Semaines;
  std::set<uint32_t> Genants;
  friend bool operator==(const Vu& a, const Vu& b) {
    return std::tie(a.Symptome, a.Ressource, a.Genants) == std::tie(b.Symptome, b.Ressource, b.Genants) &&
           a.Semaines == b.Semaines;
  }
  friend std::ostream& operator<<(std::ostream& o, const Vu& v) {
    o << "{symptome " << static_cast<int>(v.Symptome) << ", ressource " << v.Ressource << ", semaines "
      << v.Semaines.ToString() << ", genants";
    for (uint32_t g : v.Genants) o << ' ' << g;
    return o << '}';
  }
};

// The elements of one symptom, resource and courses in the way merged into
// one over the union of their weeks, in the order of their first element.
std::vector<Vu> Reunis(const std::vector<Vu>& AVus) {
  std::vector<Vu> r;
  for (const Vu& v : AVus) {
    auto meme = std::find_if(r.begin(), r.end(), [&](const Vu& x) {
      return x.Symptome == v.Symptome && x.Ressource == v.Ressource && x.Genants == v.Genants;
    });
    if (meme == r.end())
      r.push_back(v);
    else
      meme->Semaines.AjouterDomaine(v.Semaines);
  }
  return r;
}

struct SitesBase : ::testing::Test, essai::TBaseEssai {
  uint32_t siteA = 0, siteB = 0, siteC = 0, prof = 0;

  void SetUp() override {
    parametresSite.SetGenreActivation(TypeGenreActivation::ToutMoment);
    siteA = Site("A");
    siteB = Site("B");
    siteC = Site("C");
    prof = Ressource(G::Professeur, "Martin");
  }

  static int32_t Place(int32_t jour, int32_t horaire) { return jour * kNbHoraires + horaire; }

  // The evaluated course: to be placed, on the site given, for the weeks
  // given, with the resource.
  uint32_t CoursEvalue(TypeHoraire duree, uint32_t site, uint32_t ressource, TypeDomaine semaines = Semaines(1, 4)) {
    const uint32_t c = CoursPlace(Place(0, 0), duree, semaines, TypeEtatCours::APoser);
    ModifierCours(c, [&](TypeCours& k) { k.NumeroSite = site; });
    Lier(c, ressource, semaines);
    return c;
  }
  // A placed cousin on the site given (0: none) with the resource.
  uint32_t Cousin(int32_t jour, int32_t horaire, TypeHoraire duree, TypeDomaine semaines, uint32_t site,
                  uint32_t ressource) {
    const uint32_t c = CoursPlace(Place(jour, horaire), duree, semaines);
    ModifierCours(c, [&](TypeCours& k) { k.NumeroSite = site; });
    Lier(c, ressource, semaines);
    return c;
  }

  // An evaluation of the course with the one kind given.
  std::unique_ptr<TEvaluation> Evaluer(const TMetaContrainte& AGenre, uint32_t cours,
                                       TypeDomaine evaluees = Semaines(1, 4)) {
    TEvaluateurCours ev(racine.get(), {&AGenre}, {});
    auto master =
        std::make_unique<TContexteMasterKC>(racine.get(), kNbJours, kNbHoraires, evaluees, PonderationsParDefaut);
    return ev.CreerEvaluation(cours, std::move(master), 0, TypeDomaine());
  }

  static std::vector<Vu> Diagnostic(TEvaluation& v, int32_t jour, int32_t horaire,
                                    TypeDomaine semaines = Semaines(1, 4)) {
    TDiagnosticPlaceCours d(semaines, false);
    v.GetDiagnosticPlace(CoordGrille(jour, horaire), d, false);
    std::vector<Vu> r;
    for (const TypeElementDiagnostic& e : d.TousElements()) {
      Vu vu{e.Symptome, 0, e.Domaine, {}};
      if (e.Ressource) vu.Ressource = static_cast<TRessourceEvalueeKC*>(e.Ressource)->FNumero;
      for (const TInfoGenant* g = e.InfoGenants; g; g = g->InfoSuivante) vu.Genants.insert(g->NumeroCousin);
      r.push_back(vu);
    }
    return r;
  }
};

// --- The per-week site of a list of sites

TEST(SiteParSemaine, UnSitePlusieursOuAucun) {
  const TypeSiteParSemaine s =
      SiteParSemaine({TypeCardinalDomaine::Creer(3, Domaine({1, 2, 3})), TypeCardinalDomaine::Creer(5, Domaine({3, 4})),
                      TypeCardinalDomaine::Creer(3, Domaine({2, 6}))});
  EXPECT_EQ(s.Domaine, Domaine({1, 2, 3, 4, 6}));
  const std::vector<std::pair<int, int32_t>> attendus = {{1, 3}, {2, 3}, {3, -1}, {4, 5}, {5, 0}, {6, 3}, {52, 0}};
  for (const auto& [semaine, site] : attendus) EXPECT_EQ(s.Sites[semaine - 1], site) << "semaine " << semaine;
  EXPECT_TRUE(SiteParSemaine({}).Domaine.EstVide());
}

// --- When the kinds make constraints

TEST_F(SitesBase, ChaqueGenreSelonLesParametres) {
  const uint32_t classe = Ressource(G::Classe, "6A");
  const uint32_t salle = Salle("S1", siteA);
  const uint32_t cours = CoursEvalue(2, siteA, prof);
  Lier(cours, classe, Semaines(1, 4));
  Lier(cours, salle, Semaines(1, 4));
  const uint32_t sansSite = CoursEvalue(2, 0, prof);

  struct Cas {
    const char* Nom;
    TypeGenreActivation Activation;
    bool TrajetNegatif;
    int32_t MaxProf, MaxEleves;
    uint32_t Cours;
    // The resources receiving a constraint of kinds 11, 12, 13 and 14.
    std::set<uint32_t> Trajet, TrajetLong, Pauses, NbChangements;
  };
  const std::set<uint32_t> tous = {prof, classe};
  const Cas cas[] = {
      {"contrainte de site inactive", TypeGenreActivation::Aucune, true, 1, 1, cours, {}, {}, {}, {}},
      {"a tout moment", TypeGenreActivation::ToutMoment, false, 20, 20, cours, tous, {}, {}, {}},
      {"un trajet long", TypeGenreActivation::ToutMoment, true, 20, 20, cours, tous, tous, {}, {}},
      {"sur les pauses", TypeGenreActivation::SurPauses, false, 20, 20, cours, tous, {}, tous, {}},
      {"professeurs limites", TypeGenreActivation::ToutMoment, false, 19, 20, cours, tous, {}, {}, {prof}},
      {"eleves limites", TypeGenreActivation::ToutMoment, false, 20, 3, cours, tous, {}, {}, {classe}},
      {"un cours sans site", TypeGenreActivation::SurPauses, true, 1, 1, sansSite, {}, {}, {}, {}},
  };
  uint32_t trajet = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    parametresSite.SetGenreActivation(c.Activation);
    parametresSite.SetMaxChangements(grsProfesseur, c.MaxProf);
    parametresSite.SetMaxChangements(grsEleve, c.MaxEleves);
    if (c.TrajetNegatif && trajet == 0) trajet = Trajet(siteA, siteB, -2);
    if (!c.TrajetNegatif && trajet != 0) {
      trajets->Supprimer(trajet);
      trajet = 0;
    }
    auto master =
        std::make_unique<TContexteMasterKC>(racine.get(), kNbJours, kNbHoraires, Semaines(1, 4), PonderationsParDefaut);
    TContexteEvalCours contexte(master.release(), c.Cours, 2, TypeDomaine());
    auto ressources = [&](const TMetaContrainte& genre) {
      std::set<uint32_t> r;
      for (const auto& k : genre.GenererContraintes(&contexte))
        r.insert(static_cast<TRessourceEvalueeKC*>(static_cast<TContrainteSite*>(k.get())->FRessource)->FNumero);
      return r;
    };
    EXPECT_EQ(ressources(kMetaContrainteSiteTrajet), c.Trajet);
    EXPECT_EQ(ressources(kMetaContrainteSiteTrajetLong), c.TrajetLong);
    EXPECT_EQ(ressources(kMetaContrainteSitePauses), c.Pauses);
    EXPECT_EQ(ressources(kMetaContrainteSiteNbChangements), c.NbChangements);
  }
}

TEST_F(SitesBase, LaClasseAbstraiteNeSeCreePas) {
  const uint32_t cours = CoursEvalue(2, siteA, prof);
  auto master =
      std::make_unique<TContexteMasterKC>(racine.get(), kNbJours, kNbHoraires, Semaines(1, 4), PonderationsParDefaut);
  TContexteEvalCours contexte(master.release(), cours, 2, TypeDomaine());
  const std::string message = "Classe abstraite, les dérivées doivent appeler CreateInterne";
  try {
    TMetaContrainteSite::_GenererContraintes(&contexte, &TContrainteSite::Create, {G::Professeur});
    ADD_FAILURE() << "no exception";
  } catch (const EAbstractError& e) {
    EXPECT_EQ(e.Message(), message);
  }
  // A derived class makes itself, with the sites given.
  const TypeCardinalDomaineDynArray sites = {TypeCardinalDomaine::Creer(siteB, Domaine({2}))};
  auto k = TContrainteSiteTrajet::Create(&contexte, contexte.RessourcesEvaluees().front(), sites);
  ASSERT_NE(dynamic_cast<TContrainteSiteTrajet*>(k.get()), nullptr);
  EXPECT_EQ(k->FSitesConcernes, sites);
  // Without sites given, the evaluated course's.
  TContrainteSiteTrajet propre(&contexte, contexte.RessourcesEvaluees().front());
  EXPECT_EQ(propre.FSitesConcernes, (TypeCardinalDomaineDynArray{TypeCardinalDomaine::Creer(siteA, Semaines(1, 4))}));
}

// --- Kind 11: travel in places

TEST_F(SitesBase, TrajetDevantEtDerriereLeCousin) {
  // The evaluated course lasts 2 places; the cousin takes slots 10 and 11 of
  // day 1 on weeks 2 and 3. A travel of 30 minutes is 1 place, of 60
  // minutes 2 places; the largest Integer of minutes fills the day (the
  // travel in places is computed in 64 bits).
  struct Cas {
    const char* Nom;
    uint32_t SiteCousin;
    bool CousinParSalle;          // the cousin's site comes from its room
    int32_t Aller, Retour;        // minutes from the course's site to the cousin's, and back (0: none)
    std::set<int32_t> Interdits;  // start slots of day 1 in the way
  };
  const Cas cas[] = {
      {"meme site", 0, false, 30, 0, {}},
      {"30 minutes a l'aller", 1, false, 30, 0, {8}},
      {"30 minutes au retour", 1, false, 0, 30, {12}},
      {"une heure de chaque cote", 1, false, 60, 60, {7, 8, 12, 13}},
      {"un trajet d'une place et demie", 1, false, 45, 0, {7, 8}},
      {"le site de la salle du cousin", 1, true, 30, 30, {8, 12}},
      {"un trajet sans fin", 1, false, 2147483647, 2147483647, {0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 13, 14, 15, 16, 17, 18}},
  };
  int n = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    const std::string suffixe = std::to_string(++n);
    const uint32_t a = Site("A" + suffixe);
    const uint32_t b = c.SiteCousin == 0 ? a : Site("B" + suffixe);
    if (c.Aller != 0) Trajet(a, b, c.Aller);
    if (c.Retour != 0) Trajet(b, a, c.Retour);
    const uint32_t p = Ressource(G::Professeur, std::string("P ") + c.Nom);
    const uint32_t cours = CoursEvalue(2, a, p);
    uint32_t cousin;
    if (c.CousinParSalle) {
      cousin = Cousin(1, 10, 2, Domaine({2, 3}), 0, p);
      Lier(cousin, Salle("S" + suffixe, b), Domaine({2, 3}), 2);
    } else {
      cousin = Cousin(1, 10, 2, Domaine({2, 3}), b, p);
    }
    auto v = Evaluer(kMetaContrainteSiteTrajet, cours);
    // Slot 18 is the last start of a course of 2 places.
    for (int32_t h = 0; h <= 18; ++h) {
      SCOPED_TRACE(testing::Message() << "creneau " << h);
      std::vector<Vu> attendus;
      if (c.Interdits.count(h)) attendus.push_back({S::_DSitesDureeTrajet, p, Domaine({2, 3}), {cousin}});
      EXPECT_EQ(Reunis(Diagnostic(*v, 1, h)), attendus);
    }
    // Another day, and diagnosis weeks the cousin does not take: nothing.
    EXPECT_TRUE(Diagnostic(*v, 2, 8).empty());
    if (!c.Interdits.empty()) {
      EXPECT_TRUE(Diagnostic(*v, 1, *c.Interdits.begin(), Domaine({1, 4})).empty());
    }
  }
}

TEST_F(SitesBase, TrajetSurLesSemainesOuLesSitesDifferent) {
  // The course is on site A in weeks 1-2 and on site B in weeks 3-4 through
  // its rooms; the cousin is on site B every week: only weeks 1 and 2 need
  // the travel.
  Trajet(siteA, siteB, 30);
  const uint32_t cours = CoursPlace(Place(0, 0), 1, Semaines(1, 4), TypeEtatCours::APoser);
  Lier(cours, prof, Semaines(1, 4));
  Lier(cours, Salle("SA", siteA), Semaines(1, 2), 2);
  Lier(cours, Salle("SB", siteB), Semaines(3, 4), 3);
  const uint32_t cousin = Cousin(1, 10, 1, Semaines(1, 4), siteB, prof);
  auto v = Evaluer(kMetaContrainteSiteTrajet, cours);
  EXPECT_EQ(Reunis(Diagnostic(*v, 1, 9)), (std::vector<Vu>{{S::_DSitesDureeTrajet, prof, Semaines(1, 2), {cousin}}}));
  EXPECT_TRUE(Diagnostic(*v, 1, 8).empty());
}

// --- Kind 12: travel in days or weeks

TEST_F(SitesBase, TrajetLongInterditLesJoursAutourDuCousin) {
  // The cousin takes slot 10 of a day on week 3 (evaluated weeks 1 to 6);
  // a place is given by (week, day, slot).
  struct Place3 {
    int32_t Semaine, Jour, Horaire;
  };
  struct Cas {
    const char* Nom;
    int32_t JourCousin;
    int32_t Aller, Retour;  // travel records from the course's site and back (0: none)
    std::vector<Place3> Interdites, Libres;
  };
  const Cas cas[] = {
      {"une semaine a l'aller: de lundi jusqu'au cousin",
       2,
       kSemaine1,
       0,
       {{3, 0, 0}, {3, 1, 19}, {3, 2, 0}, {3, 2, 9}},
       {{3, 2, 10}, {3, 2, 19}, {3, 3, 0}, {2, 4, 19}, {4, 0, 0}}},
      {"un jour au retour: la fin du jour", 2, 0, -1, {{3, 2, 10}, {3, 2, 19}}, {{3, 2, 9}, {3, 3, 0}, {3, 1, 15}}},
      {"deux jours au retour", 2, 0, -2, {{3, 2, 10}, {3, 3, 0}, {3, 3, 19}}, {{3, 2, 9}, {3, 4, 0}}},
      // From Friday, one day after it is Saturday, not a working day: the
      // window comes back to Friday.
      {"le vendredi, deux jours au retour", 4, 0, -2, {{3, 4, 10}, {3, 4, 19}}, {{4, 0, 0}, {3, 4, 9}}},
      // Four days after Friday is Tuesday: three days reach Monday of the
      // next week.
      {"le vendredi, quatre jours au retour",
       4,
       0,
       -4,
       {{3, 4, 10}, {4, 0, 0}, {4, 0, 19}},
       {{3, 4, 9}, {4, 1, 0}, {5, 0, 0}}},
      // Three days before Monday is Friday of the week before.
      {"le lundi, quatre jours a l'aller",
       0,
       -4,
       0,
       {{2, 4, 0}, {2, 4, 19}, {3, 0, 0}, {3, 0, 9}},
       {{2, 3, 19}, {3, 0, 10}, {3, 1, 0}}},
  };
  int n = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    const std::string suffixe = std::to_string(++n);
    const uint32_t a = Site("A" + suffixe);
    const uint32_t b = Site("B" + suffixe);
    if (c.Aller != 0) Trajet(a, b, c.Aller);
    if (c.Retour != 0) Trajet(b, a, c.Retour);
    const uint32_t p = Ressource(G::Professeur, std::string("P ") + c.Nom);
    const uint32_t cours = CoursEvalue(1, a, p, Semaines(1, 6));
    const uint32_t cousin = Cousin(c.JourCousin, 10, 1, Domaine({3}), b, p);
    auto v = Evaluer(kMetaContrainteSiteTrajetLong, cours, Semaines(1, 6));
    for (const Place3& i : c.Interdites) {
      SCOPED_TRACE(testing::Message() << "interdite " << i.Semaine << " " << i.Jour << " " << i.Horaire);
      EXPECT_EQ(Diagnostic(*v, i.Jour, i.Horaire, Domaine({i.Semaine})),
                (std::vector<Vu>{{S::_DSitesDureeTrajet, p, Domaine({i.Semaine}), {cousin}}}));
    }
    for (const Place3& l : c.Libres) {
      SCOPED_TRACE(testing::Message() << "libre " << l.Semaine << " " << l.Jour << " " << l.Horaire);
      EXPECT_TRUE(Diagnostic(*v, l.Jour, l.Horaire, Domaine({l.Semaine})).empty());
    }
  }
}

TEST_F(SitesBase, TrajetLongDUnCousinHorsDesSemainesEvaluees) {
  // Evaluated weeks 1 to 4; the cousin is on Monday of week 5, four days
  // away from the course's site: Friday of week 4 is taken.
  Trajet(siteA, siteB, -4);
  const uint32_t cours = CoursEvalue(1, siteA, prof);
  const uint32_t cousin = Cousin(0, 10, 1, Domaine({5}), siteB, prof);
  auto v = Evaluer(kMetaContrainteSiteTrajetLong, cours);
  EXPECT_EQ(Diagnostic(*v, 4, 3), (std::vector<Vu>{{S::_DSitesDureeTrajet, prof, Domaine({4}), {cousin}}}));
  EXPECT_TRUE(Diagnostic(*v, 3, 3).empty());
}

TEST_F(SitesBase, TrajetLongSansFinCoupeAuxSemainesDeLAnnee) {
  // About 2^31 days back: every week from the cousin's on, and only 52
  // weeks are ever looked at.
  Trajet(siteB, siteA, -2147483644);
  const uint32_t cours = CoursEvalue(1, siteA, prof, Semaines(1, 52));
  const uint32_t cousin = Cousin(2, 10, 1, Domaine({2}), siteB, prof);
  auto v = Evaluer(kMetaContrainteSiteTrajetLong, cours, Semaines(1, 52));
  // Monday of week 2 lies before the cousin.
  EXPECT_TRUE(Diagnostic(*v, 0, 0, Domaine({2})).empty());
  const std::vector<Vu> vus = Diagnostic(*v, 3, 5, Semaines(1, 52));
  TypeDomaine semaines;
  for (const Vu& x : vus) {
    EXPECT_EQ(x.Symptome, S::_DSitesDureeTrajet);
    EXPECT_EQ(x.Genants, std::set<uint32_t>{cousin});
    semaines.AjouterDomaine(x.Semaines);
  }
  EXPECT_EQ(semaines, Semaines(2, 52));
  ASSERT_EQ(v->NbContraintesAppliquees(), 1);
  EXPECT_EQ(static_cast<TContrainteSiteTrajetLong*>(v->ContrainteAppliquee(0))->FNbInterdictions, 51);
}

TEST_F(SitesBase, TrajetLongParUneRessourceNonLieeNInterditAucunJour) {
  // The cousin course is reached through another teacher, with whom the
  // evaluated teacher shares nothing: every day of the window is excluded.
  // Through the teacher himself, none is.
  Trajet(siteB, siteA, -2);
  const uint32_t autre = Ressource(G::Professeur, "Autre");
  const uint32_t evalue = CoursEvalue(1, siteA, prof);
  const uint32_t cousin = Cousin(1, 10, 1, Domaine({2}), siteB, autre);
  for (const uint32_t parRessource : {autre, prof}) {
    SCOPED_TRACE(parRessource == prof ? "le professeur lui-meme" : "un autre professeur");
    auto master =
        std::make_unique<TContexteMasterKC>(racine.get(), kNbJours, kNbHoraires, Semaines(1, 4), PonderationsParDefaut);
    TContexteEvalCours contexte(master.release(), evalue, 1, TypeDomaine());
    TypeListeContraintes l = kMetaContrainteSiteTrajetLong.GenererContraintes(&contexte);
    ASSERT_EQ(l.size(), 1u);
    auto* k = static_cast<TContrainteSiteTrajetLong*>(l[0].get());
    auto* evaluee = static_cast<TRessourceEvalueeKC*>(k->FRessource);
    TypeCours contenu;
    cours->LireArticleExistant(cousin, contenu);
    ASSERT_NE(contexte.CreerCousinage(evaluee, contexte.GetRessourceKC(parRessource), 0, cousin, Domaine({2}), {},
                                      contenu, D::cFixe),
              nullptr);
    ASSERT_TRUE(k->Appliquer());
    ASSERT_EQ(k->FNbInterdictions, 1);
    TDiagnosticPlaceCours d(Semaines(1, 4), false);
    for (const TypeCoordGrille p : {CoordGrille(1, 12), CoordGrille(2, 0)}) {
      d.Clear();
      k->CalculerDiagnostic(p, d);
      EXPECT_EQ(d.NbElements(), parRessource == prof ? 1 : 0);
    }
  }
}

// --- Kind 13: changes of site at the breaks only

TEST_F(SitesBase, ChangementDeSiteSeulementAUnePause) {
  // Breaks only: break 2 at place 10 is active. The evaluated course lasts
  // 2 places; the cousin takes slots 6 and 7 of day 1 on weeks 2 and 3.
  parametresSite.SetGenreActivation(TypeGenreActivation::SurPauses);
  parametresSite.SetActivationPause(gpsPause2, true);
  parametresSite.SetPositionPause(gpsPause2, 10);
  struct Cas {
    const char* Nom;
    bool MemeSite;
    int32_t Jour, Horaire;  // of the evaluated course
    bool Refuse;
  };
  const Cas cas[] = {
      {"juste apres, sans pause", false, 1, 8, true},
      {"apres, la pause entre les deux", false, 1, 10, false},
      {"plus loin apres la pause", false, 1, 14, false},
      {"juste avant", false, 1, 4, true},
      {"avant, loin, sans pause entre", false, 1, 0, true},
      {"meme site", true, 1, 8, false},
      {"un autre jour", false, 2, 8, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    const uint32_t p = Ressource(G::Professeur, std::string("P ") + c.Nom);
    const uint32_t cours = CoursEvalue(2, siteA, p);
    Cousin(1, 6, 2, Domaine({2, 3}), c.MemeSite ? siteA : siteB, p);
    auto v = Evaluer(kMetaContrainteSitePauses, cours);
    std::vector<Vu> attendus;
    if (c.Refuse) attendus.push_back({S::_DSitesHeureTransition, p, Domaine({2, 3}), {}});
    EXPECT_EQ(Diagnostic(*v, c.Jour, c.Horaire), attendus);
  }
}

TEST_F(SitesBase, PauseAvantLeCoursEntreDeuxCousins) {
  // A cousin before on site B (slots 2-3), one after on site A (slots 12-13),
  // break at 6: the course at 8 has its site change behind the break; at 4
  // it has none.
  parametresSite.SetGenreActivation(TypeGenreActivation::SurPauses);
  parametresSite.SetActivationPause(gpsPause1, true);
  parametresSite.SetPositionPause(gpsPause1, 6);
  const uint32_t cours = CoursEvalue(2, siteA, prof);
  Cousin(1, 2, 2, Domaine({2}), siteB, prof);
  Cousin(1, 12, 2, Domaine({2}), siteA, prof);
  auto v = Evaluer(kMetaContrainteSitePauses, cours);
  EXPECT_TRUE(Diagnostic(*v, 1, 8).empty());
  EXPECT_EQ(Diagnostic(*v, 1, 4), (std::vector<Vu>{{S::_DSitesHeureTransition, prof, Domaine({2}), {}}}));
}

// --- Kind 14: number of changes of site in a day

TEST_F(SitesBase, UnChangementDeTropDansLaJournee) {
  // A teacher's day: cousins on site B at slot 4 and on site A at slot 8
  // (weeks 2 and 3, and week 3 only for the second).
  struct Cas {
    const char* Nom;
    int32_t Max;
    int32_t Horaire;  // of the evaluated course, on site A, day 1
    TypeDomaine Exces;
  };
  const Cas cas[] = {
      {"A puis B puis A: deux changements pour un", 1, 0, Domaine({3})},
      {"B puis A puis A: un changement", 1, 12, {}},
      {"entre les deux: B puis A puis A", 1, 6, {}},
      {"deux changements permis", 2, 0, {}},
      {"aucun changement permis", 0, 12, Domaine({2, 3})},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    parametresSite.SetMaxChangements(grsProfesseur, c.Max);
    const uint32_t p = Ressource(G::Professeur, std::string("P ") + c.Nom);
    const uint32_t cours = CoursEvalue(1, siteA, p);
    Cousin(1, 4, 1, Domaine({2, 3}), siteB, p);
    Cousin(1, 8, 1, Domaine({3}), siteA, p);
    auto v = Evaluer(kMetaContrainteSiteNbChangements, cours);
    std::vector<Vu> attendus;
    if (!c.Exces.EstVide()) attendus.push_back({S::_DSitesNbTransitions, p, c.Exces, {}});
    EXPECT_EQ(Diagnostic(*v, 1, c.Horaire), attendus);
    // Alone in its day, the course changes nothing.
    EXPECT_TRUE(Diagnostic(*v, 2, c.Horaire).empty());
  }
}

TEST_F(SitesBase, NbChangementsDUneClasseEtCousinChevauchant) {
  // A class limited to 1 change: the cousin the course would overlap does
  // not count at that place.
  parametresSite.SetMaxChangements(grsProfesseur, 20);
  parametresSite.SetMaxChangements(grsEleve, 1);
  const uint32_t classe = Ressource(G::Classe, "6A");
  const uint32_t cours = CoursEvalue(2, siteA, classe);
  Cousin(1, 4, 2, Domaine({2}), siteB, classe);
  Cousin(1, 8, 1, Domaine({2}), siteC, classe);
  auto v = Evaluer(kMetaContrainteSiteNbChangements, cours);
  // At 0: A, B, C.
  EXPECT_EQ(Diagnostic(*v, 1, 0), (std::vector<Vu>{{S::_DSitesNbTransitions, classe, Domaine({2}), {}}}));
  // At 4, over the first cousin: A, C only.
  EXPECT_TRUE(Diagnostic(*v, 1, 4).empty());
}

}  // namespace essai_contraintes_site
