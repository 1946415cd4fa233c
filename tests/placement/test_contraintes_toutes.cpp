// One course evaluated with every kind of course constraint at once, on a
// small base where many kinds bite: at every place, the table of places (its
// forbidden weeks, weekly causes and values), the record of diagnostics and
// the diagnosis elements are the union of what each kind gives on its own
// (beside the superposition kind where a cousin is directly in the way).
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "model/Cours.h"
#include "model/ParametresSite.h"
#include "model/Periodes.h"
#include "model/RelationsMatieres.h"
#include "model/Ressources.h"
#include "placement/ContexteEvalCours.h"
#include "placement/ContraintesSuperposition.h"
#include "placement/DiagnosticsCours.h"
#include "placement/EvaluateurCours.h"
#include "placement/EvaluationCours.h"
#include "tests/placement/EvaluationSurBaseEssai.h"

using namespace kc;

namespace essai_contraintes_toutes {

using namespace kc::essai_evaluation_base;
using G = TypeGenreRessource;
using ::essai::Domaine;
using ::essai::Semaines;

constexpr int32_t kNbPlaces = TEvaluationSurBase::kNbJours * TEvaluationSurBase::kNbHoraires;
constexpr int kNbCauses = static_cast<int>(kNombreSymptomes);

// What one evaluation gives at every place of the grid. Every map keeps
// non-empty weeks only.
struct TReleve {
  // Table of places: forbidden weeks, and the causes of each week.
  std::vector<TypeDomaine> Impossibles = std::vector<TypeDomaine>(kNbPlaces);
  std::vector<std::array<TypeDiagnostics, 52>> Causes = std::vector<std::array<TypeDiagnostics, 52>>(kNbPlaces);
  // Record of diagnostics: (place, resource, course relation, cause) -> weeks;
  // resource 0 is the course, causes -3 to -1 the tolerated, bank-holiday
  // and blocking aggregates.
  std::map<std::tuple<int32_t, uint32_t, uint32_t, int>, TypeDomaine> Registre;
  // Diagnosis elements: (place, symptom, resource) -> weeks.
  std::map<std::tuple<int32_t, TypeSymptome, uint32_t>, TypeDomaine> Elements;
  // Table of places: the weekly values (from the place-value weightings).
  std::vector<TypeIntegerParSemaine> Valeurs = std::vector<TypeIntegerParSemaine>(kNbPlaces);

  template <class K>
  static void Ajouter(std::map<K, TypeDomaine>& AMap, const K& ACle, const TypeDomaine& ADomaine) {
    if (!ADomaine.EstVide()) AMap[ACle].AjouterDomaine(ADomaine);
  }
  // The places with a diagnosis element other than outside the grid.
  std::set<int32_t> Places() const {
    std::set<int32_t> r;
    for (const auto& [cle, d] : Elements)
      if (std::get<1>(cle) != TypeSymptome::_DHorsGrille) r.insert(std::get<0>(cle));
    return r;
  }
  // The record and the elements without the places given.
  TReleve SansPlaces(const std::set<int32_t>& APlaces) const {
    TReleve r;
    for (const auto& [cle, d] : Registre)
      if (!APlaces.count(std::get<0>(cle))) r.Registre.emplace(cle, d);
    for (const auto& [cle, d] : Elements)
      if (!APlaces.count(std::get<0>(cle))) r.Elements.emplace(cle, d);
    return r;
  }
  void Reunir(const TReleve& AAutre) {
    for (int32_t p = 0; p < kNbPlaces; ++p) {
      const auto i = static_cast<size_t>(p);
      Impossibles[i].AjouterDomaine(AAutre.Impossibles[i]);
      for (size_t s = 0; s < 52; ++s) {
        Causes[i][s] = Causes[i][s] + AAutre.Causes[i][s];
        Valeurs[i][s] += AAutre.Valeurs[i][s];
      }
    }
    for (const auto& [cle, d] : AAutre.Registre) Ajouter(Registre, cle, d);
    for (const auto& [cle, d] : AAutre.Elements) Ajouter(Elements, cle, d);
  }
};

void Enregistrer(TReleve& AReleve, int32_t APlace, uint32_t ARessource, uint32_t ARelation, const TDiagnostic& ADiag) {
  TReleve::Ajouter(AReleve.Registre, {APlace, ARessource, ARelation, -3}, ADiag.DomaineTolere(APlace));
  TReleve::Ajouter(AReleve.Registre, {APlace, ARessource, ARelation, -2}, ADiag.DomaineFerie(APlace));
  TReleve::Ajouter(AReleve.Registre, {APlace, ARessource, ARelation, -1}, ADiag.DomaineBloquant(APlace));
  for (int c = 0; c < kNbCauses; ++c)
    TReleve::Ajouter(AReleve.Registre, {APlace, ARessource, ARelation, c},
                     ADiag.DomaineCause(APlace, static_cast<TypeDiagnostic>(c)));
}

struct ToutesBase : ::testing::Test, TEvaluationSurBase {
  uint32_t prof = 0, classe = 0, cours = 0;
  uint32_t siteA = 0, siteB = 0, maths = 0, sport = 0, autre = 0;

  // A subject with its daily and weekly limits, in places.
  uint32_t MatiereAvec(const std::string& ANom, int32_t AMaxJour, int32_t AMaxHebdo) {
    const uint32_t numero = Matiere(ANom);
    TypeMatiere m;
    matieres->LireArticleExistant(numero, m);
    m.MaxHeuresJour = AMaxJour;
    m.MaxHeuresHebdo = AMaxHebdo;
    matieres->Modifier(numero, m);
    return numero;
  }
  // A placed cousin of the resource, of the subject, on the site.
  uint32_t Cousin(uint32_t ARessource, int32_t AJour, int32_t AHoraire, int32_t ADuree, TypeDomaine ASemaines,
                  uint32_t AMatiere, uint32_t ASite) {
    const uint32_t c = CoursPlace(Place(AJour, AHoraire), ADuree, ASemaines);
    ModifierCours(c, [&](TypeCours& k) {
      k.NumeroMatiere = AMatiere;
      k.NumeroSite = ASite;
    });
    Lier(c, ARessource, ASemaines);
    return c;
  }

  void SetUp() override {
    siteA = Site("A");
    siteB = Site("B");
    Trajet(siteA, siteB, 30);
    Trajet(siteB, siteA, 30);
    // Changes of site at the breaks only, one a day for a teacher.
    parametresSite.SetGenreActivation(TypeGenreActivation::SurPauses);
    parametresSite.SetActivationPause(gpsPause2, true);
    parametresSite.SetPositionPause(gpsPause2, 14);
    parametresSite.SetMaxChangements(grsProfesseur, 1);
    // Half-board window 8 to 12 for the teachers, a break at place 14, a
    // spacing of one place between a teacher's courses.
    DemiPension().SetActivation(true);
    DemiPension().SetDebut(8);
    DemiPension().SetFin(12);
    DemiPension().SetDuree(2);
    DemiPension().SetGenresRessources(TypeGenresRessourcesEx{TypeGenreRessourceEx::ProfesseurEx});
    DemiPension().SetPlaceDemiJournee(10);
    DemiPension().SetPauseActive(2, true);
    DemiPension().SetPausePlace(2, 14);
    DemiPension().SetEspacementMinimumProfesseur(1);
    // Friday of week 3 is a public holiday.
    TypeJourFerie f;
    f.DateDebut = f.DateFin = EncodeDate(2025, 9, 19);
    feries->Creer(f);

    maths = MatiereAvec("Maths", 4, 0);
    sport = MatiereAvec("Sport", 0, 0);
    autre = MatiereAvec("Autre", 0, 0);
    TypeRelationMatieres incompatibles;
    incompatibles.NumeroMatiere1 = maths;
    incompatibles.NumeroMatiere2 = sport;
    relationsMatieres->Creer(incompatibles);

    // The teacher: at most 2 days a week, 6 days a year, 3 places a day;
    // day 0 on site A every week, day 1 on site B (weeks 2 and 3) then back
    // on site A (week 3).
    prof = Ressource(G::Professeur, "Martin");
    ModifierRessource(prof, [](TypeRessource& r) {
      r.JoursParSemaineMaximum = 2;
      r.JoursParAnMaximum = 6;
      r.MaxHeuresJour = 3;
    });
    Cousin(prof, 0, 0, 2, Semaines(1, 4), autre, siteA);
    Cousin(prof, 1, 8, 2, Domaine({2, 3}), autre, siteB);
    Cousin(prof, 1, 16, 2, Domaine({3}), autre, siteA);
    // The class: unavailable on day 2 at slots 4 and 5 (weeks 1 and 2), two
    // maths courses on day 3 (weeks 2 and 3), sport on day 4 (week 1).
    classe = Ressource(G::Classe, "6A");
    TypeDisponibiliteRessource indispo;
    disponibilitesRessources->InitialiserArticle(indispo);
    indispo.Genre = TypeGenreDisponibilite::GRDisponibilite;
    indispo.NumeroRessource = classe;
    indispo.PlaceDebut = Place(2, 4);
    indispo.PlaceFin = Place(2, 5);
    indispo.DomaineDisponibilite = Domaine({1, 2});
    disponibilitesRessources->Creer(indispo);
    Cousin(classe, 3, 2, 2, Domaine({2, 3}), maths, 0);
    Cousin(classe, 3, 8, 2, Domaine({2, 3}), maths, 0);
    Cousin(classe, 4, 10, 2, Domaine({1}), sport, 0);

    // The course: maths, 2 places, on site A, keeping to the breaks.
    cours = CoursAvecCousins(prof, 2, {});
    Lier(cours, classe, Semaines(1, 4), 2);
    ModifierCours(cours, [&](TypeCours& k) {
      k.NumeroMatiere = maths;
      k.NumeroSite = siteA;
      k.RespecterPauses = true;
    });
  }

  // The course evaluated with the kinds given: its table of places, its
  // record of diagnostics and its diagnosis elements.
  TReleve Relever(TypeMetaContraintes AKinds) {
    TEvaluateurCours ev(racine.get(), std::move(AKinds), OptionsContrainte(true, false, false));
    return Relever(ev);
  }
  TReleve Relever(TEvaluateurCours& AEvaluateur) {
    const TypeDomaine semaines = Semaines(1, 4);
    auto master =
        std::make_unique<TContexteMasterKC>(racine.get(), kNbJours, kNbHoraires, semaines, PonderationsParDefaut);
    std::unique_ptr<TEvaluation> evaluation = AEvaluateur.CreerEvaluation(cours, std::move(master), 0, TypeDomaine());
    auto& evaluationCours = dynamic_cast<TEvaluationCours&>(*evaluation);

    TValPlaces table(kNbPlaces);
    table.Init();
    table.FDomaineEvaluation = semaines;
    TDiagnostics registre(racine.get(), kNbPlaces);
    registre.Initialiser(false);
    registre.SetDomaineCours(semaines);
    registre.SetDomainePotentiel(semaines);
    TableDesPlaces(racine.get(), table, evaluationCours, false, PonderationsParDefaut, &registre);

    TReleve r;
    TDiagnosticPlaceCours diag(semaines, false);
    for (int32_t p = 0; p < kNbPlaces; ++p) {
      const auto i = static_cast<size_t>(p);
      r.Impossibles[i] = table.DomaineImpossible(p);
      r.Causes[i] = table.Entree(p)->Diagnostics;
      r.Valeurs[i] = table.Entree(p)->ValInt;
      Enregistrer(r, p, 0, 0, registre.DiagnosticCours());
      for (const auto& [cle, element] : registre.TableDiagnosticsRessources())
        Enregistrer(r, p, cle.first, cle.second, *element.ODiagnostic);
      evaluation->GetDiagnosticPlace(CoordGrille(p / kNbHoraires, p % kNbHoraires), diag, false);
      for (const TypeElementDiagnostic& e : diag.TousElements()) {
        const auto* rk = dynamic_cast<const TRessourceEvalueeKC*>(e.Ressource);
        TReleve::Ajouter(r.Elements, {p, e.Symptome, rk ? rk->FNumero : 0u}, e.Domaine);
      }
    }
    return r;
  }
};

// A cousin that directly obstructs the course at a place (kind 1, applied
// first) is not counted again there by the kinds that count cousins. So the
// union is exact against each kind evaluated beside kind 1, and against each
// kind alone at the places free of direct obstructions; at the others, each
// kind alone gives at least what it gives among all. The weekly values of
// the places are the sum of each kind's.
TEST_F(ToutesBase, LesSymptomesDeTousLesGenresSontLaReunionDeCeuxDeChacun) {
  auto complet = TEvaluateurCours::CreateComplet(racine.get(), {}, OptionsContrainte(true, false, false));
  ASSERT_EQ(complet->FMetaContraintes.size(), 20u);
  const TReleve tous = Relever(*complet);

  // Outside the grid (a course of 2 places at the last slot of a day)
  // whatever the kinds: the unions start from that.
  const TReleve aucun = Relever(TypeMetaContraintes{});
  ASSERT_EQ(aucun.Valeurs, std::vector<TypeIntegerParSemaine>(kNbPlaces));
  TReleve reunionSeuls = aucun, reunionAvecSuperposition = aucun;
  std::set<std::string> contribuent;
  for (const TMetaContrainte* genre : MetaContraintesCours()) {
    const TReleve seul = Relever(TypeMetaContraintes{genre});
    if (seul.Registre != aucun.Registre || seul.Elements != aucun.Elements || seul.Valeurs != aucun.Valeurs)
      contribuent.insert(genre->Nom);
    reunionSeuls.Reunir(seul);
    reunionAvecSuperposition.Reunir(Relever(TypeMetaContraintes{&kMetaContrainteSuperposition, genre}));
  }
  const std::set<int32_t> directes = Relever(TypeMetaContraintes{&kMetaContrainteSuperposition}).Places();
  ASSERT_FALSE(directes.empty());

  for (int32_t p = 0; p < kNbPlaces; ++p) {
    SCOPED_TRACE(testing::Message() << "place " << p / kNbHoraires << "," << p % kNbHoraires);
    const auto i = static_cast<size_t>(p);
    EXPECT_EQ(tous.Impossibles[i], reunionAvecSuperposition.Impossibles[i]);
    EXPECT_TRUE((tous.Impossibles[i] - reunionSeuls.Impossibles[i]).EstVide());
    const bool libre = directes.count(p) == 0;
    if (libre) {
      EXPECT_EQ(tous.Impossibles[i], reunionSeuls.Impossibles[i]);
    }
    // The values add up, kind by kind.
    EXPECT_EQ(tous.Valeurs[i], reunionSeuls.Valeurs[i]);
    for (size_t s = 0; s < 52; ++s) {
      EXPECT_TRUE(tous.Causes[i][s] == reunionAvecSuperposition.Causes[i][s]) << "semaine " << s + 1;
      EXPECT_TRUE(tous.Causes[i][s] <= reunionSeuls.Causes[i][s]) << "semaine " << s + 1;
      if (libre) {
        EXPECT_TRUE(tous.Causes[i][s] == reunionSeuls.Causes[i][s]) << "semaine " << s + 1;
      }
    }
  }
  EXPECT_EQ(tous.Registre, reunionAvecSuperposition.Registre);
  EXPECT_EQ(tous.Elements, reunionAvecSuperposition.Elements);
  EXPECT_EQ(tous.SansPlaces(directes).Registre, reunionSeuls.SansPlaces(directes).Registre);
  EXPECT_EQ(tous.SansPlaces(directes).Elements, reunionSeuls.SansPlaces(directes).Elements);
  for (const auto& [cle, d] : tous.Elements) {
    const auto it = reunionSeuls.Elements.find(cle);
    EXPECT_TRUE(it != reunionSeuls.Elements.end() && (d - it->second).EstVide());
  }

  // Day 0, slot 0: over the teacher's cousin, its daily hour limit is
  // reported by that kind alone, not among all (the cousin is already in
  // the way there).
  const auto limiteProf = std::make_tuple(Place(0, 0), TypeSymptome::_DMaxHeureJourRessource, prof);
  EXPECT_EQ(reunionSeuls.Elements.count(limiteProf), 1u);
  EXPECT_EQ(tous.Elements.count(limiteProf), 0u);

  // The kinds the base makes bite; the test means nothing with fewer.
  const std::set<std::string> attendus = {"Superposition",
                                          "Indispo",
                                          "JourFerie",
                                          "DemiPension",
                                          "MaxHoraireJourMatiere",
                                          "IncompatibiliteMatiere",
                                          "MaxHoraireJourRessource",
                                          "SiteTrajet",
                                          "SitePauses",
                                          "SiteNbChangements",
                                          "ValeurPlace",
                                          "MaxPresenceAnnuelle",
                                          "DJT",
                                          "EspacementCours",
                                          "Recreation"};
  EXPECT_EQ(contribuent, attendus);
  EXPECT_GE(contribuent.size(), 5u);
}

}  // namespace essai_contraintes_toutes
