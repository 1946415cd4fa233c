#pragma once
// Small engine fixtures for the tests of constraints and evaluations: a
// context on a master grid, a diagnosis whose week category is the highest
// symptom ordinal of the week, an evaluation over them, a resource, and the
// building of cousinages and week sets.

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <set>
#include <tuple>
#include <vector>

#include "model/Domaine.h"
#include "placement/ContextesEvaluation.h"
#include "placement/Cousinages.h"
#include "placement/Diagnostics.h"
#include "placement/Evaluation.h"
#include "tests/model/DomainesEssai.h"

namespace kc::essai_moteur {

using essai_domaines::Intervalle;
using essai_domaines::Semaines;

class TContexteEvalEssai : public TContexteEval {
 public:
  using TContexteEval::TContexteEval;
  std::vector<TRessourceEvaluee*> RessourcesEvaluees() override { return {}; }
};

// A context of course ACours, duration ADuree, on a master grid of
// ANbJours x ANbHoraires over the weeks given; the user grid may be narrowed
// to the days APremierJour .. ADernierJour.
inline std::unique_ptr<TContexteEvalEssai> NouveauContexte(TypeDomaine ADomaine, uint32_t ACours = 7,
                                                            int32_t ANbJours = 5, int32_t ANbHoraires = 8,
                                                            TypeHoraire ADuree = 1, int32_t APremierJour = -1,
                                                            int32_t ADernierJour = -1) {
  TypeGrille g;
  g.InitMaster(ANbJours, ANbHoraires);
  auto master = std::make_unique<TContexteMaster>(g, ADomaine);
  if (APremierJour >= 0)
    master->FGrilleUser.Init(CoordGrille(APremierJour, 0), CoordGrille(ADernierJour, ANbHoraires - 1));
  return std::make_unique<TContexteEvalEssai>(master.release(), ACours, ADuree);
}

// The category of a week is the highest symptom ordinal among the week's
// elements (0 without any); categories from ANonForcable on cannot be forced.
class TDiagnosticEssai : public TDiagnosticPlace {
 public:
  explicit TDiagnosticEssai(TypeCategorieSymptome ANonForcable = 3) : FNonForcable(ANonForcable) {}
  TypeCategorieSymptome CategoriserSymptomes(const TypeSymptomes& ASymptomes) const override {
    TypeCategorieSymptome c = 0;
    for (int s = 0; s < kNombreSymptomes; ++s)
      if (ASymptomes.Contient(static_cast<TypeSymptome>(s))) c = static_cast<TypeCategorieSymptome>(s);
    return c;
  }
  TypeCategorieSymptome CategorieNonForcable() const override { return FNonForcable; }
  TypeCategorieSymptome FNonForcable;
};

// Records one course element of symptom ordinal ACategorie on the weeks.
inline void AjouterCategorie(TDiagnosticPlace& ADiag, TypeCategorieSymptome ACategorie, TypeDomaine ADomaine) {
  TypeElementDiagnostic e;
  e.InitPourCours(static_cast<TypeSymptome>(ACategorie), ADomaine);
  ADiag.Ajouter(e);
}

class TValeurPlaceEssai : public TValeurPlace {
 public:
  void Clear() override { Somme = 0; }
  int32_t Comparer(const TValeurPlace&, const TValeurPlace&, const TypeDomaine&) const override { return 0; }
  std::string Dump(const TypeDomaine&) const override { return {}; }
  int32_t Somme = 0;
};

// An evaluation whose diagnoses are TDiagnosticEssai; counts the building of
// its own evaluators.
class TEvaluationEssai : public TEvaluation {
 public:
  explicit TEvaluationEssai(std::unique_ptr<TContexteEval> AContexte, TypeCategorieSymptome ANonForcable = 3)
      : TEvaluation(std::move(AContexte)), FNonForcable(ANonForcable) {}
  std::unique_ptr<TValeurPlace> CreerValeurPlace() override { return TValeurPlace::Creer<TValeurPlaceEssai>(); }
  std::unique_ptr<TDiagnosticPlace> CreerDiagnosticPlace() override {
    return std::make_unique<TDiagnosticEssai>(FNonForcable);
  }
  TypeEvaluateursDomaines CreerEvaluateursDomaines() override {
    ++NbCreations;
    return TEvaluation::CreerEvaluateursDomaines();
  }
  TypeCategorieSymptome FNonForcable;
  int NbCreations = 0;
};

// An element of a diagnosis as a test sees it: symptom, resource number (0
// for the course; the resource must be a TRessourceEvalueeKC), weeks and the
// courses in the way.
struct TypeElementVu {
  TypeSymptome Symptome;
  uint32_t Ressource;
  TypeDomaine Semaines;
  std::set<uint32_t> Genants;
  friend bool operator==(const TypeElementVu&, const TypeElementVu&) = default;
  friend bool operator<(const TypeElementVu& a, const TypeElementVu& b) {
    return std::make_tuple(a.Symptome, a.Ressource, a.Semaines.Masque(), a.Genants) <
           std::make_tuple(b.Symptome, b.Ressource, b.Semaines.Masque(), b.Genants);
  }
  friend std::ostream& operator<<(std::ostream& o, const TypeElementVu& v) {
    o << "{symptome " << static_cast<int>(v.Symptome) << ", ressource " << v.Ressource << ", semaines 0x" << std::hex
      << v.Semaines.Masque() << std::dec << ", genants";
    for (uint32_t g : v.Genants) o << " " << g;
    return o << "}";
  }
};

// The elements of the evaluation's diagnosis at ACoord on the weeks given,
// sorted; no week is ever complete.
inline std::vector<TypeElementVu> ElementsVus(TEvaluation& AEval, TypeCoordGrille ACoord, TypeDomaine ASemaines) {
  TDiagnosticEssai diag(255);
  diag.Create(ASemaines);
  AEval.GetDiagnosticPlace(ACoord, diag, false);
  std::vector<TypeElementVu> r;
  for (int32_t i = 0; i < diag.NbElements(); ++i) {
    const TypeElementDiagnostic& e = diag.Element(i);
    const auto* rk = static_cast<const TRessourceEvalueeKC*>(e.Ressource);
    TypeElementVu v{e.Symptome, rk ? rk->FNumero : 0, e.Domaine, {}};
    for (const TInfoGenant* g = e.InfoGenants; g; g = g->InfoSuivante) v.Genants.insert(g->NumeroCousin);
    r.push_back(v);
  }
  std::sort(r.begin(), r.end());
  return r;
}

class TRessourceEvalueeEssai : public TRessourceEvaluee {
 public:
  TypeCategorieCousinage GetCategorie() const override { return TypeCategorieCousinage::cParSuperposition; }
  bool CouvertePar(const TRessourceCousine* ACousine) const override { return ACousine != nullptr; }
};

// A cousinage of course ANumero placed at ACoord, on the weeks given.
inline std::unique_ptr<TCousinage> NouveauCousinage(TRessourceEvaluee* ARessource, uint32_t ANumero,
                                                    TypeCoordGrille ACoord, TypeDomaine ATousJours,
                                                    TypeDomaine AMemeJour) {
  auto c = std::make_unique<TCousinage>();
  c->RessourceEvaluee = ARessource;
  c->FNumeroCousin = ANumero;
  c->CoordCousin = ACoord;
  c->DureeCousin = 1;
  c->DomaineCousinageTousJours = ATousJours;
  c->DomaineCousinageMemeJour = AMemeJour;
  return c;
}

}  // namespace kc::essai_moteur
