#pragma once
// Small engine fixtures for the tests of constraints and evaluations: a
// context on a master grid, a diagnosis whose week category is the highest
// symptom ordinal of the week, an evaluation over them, a resource, and the
// building of cousinages and week sets.

#include <cstdint>
#include <initializer_list>
#include <memory>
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
