#pragma once
// Evaluating a course of the model's test base (5 days of 20 places) with
// chosen kinds of constraints, and reading the diagnosis of a place as
// (symptom, resource, weeks) triples.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

#include "model/ParametresDemiPension.h"
#include "placement/ContexteEvalCours.h"
#include "placement/EvaluateurCours.h"
#include "placement/Evaluation.h"
#include "placement/EvaluationCours.h"
#include "tests/model/BaseEssai.h"

namespace kc::essai_evaluation_base {

// Symptom, resource number (0 for the course itself), weeks.
using TypeSymptomeVu = std::tuple<TypeSymptome, uint32_t, uint64_t>;

inline TypeSymptomeVu Vu(TypeSymptome ASymptome, uint32_t ARessource, TypeDomaine ADomaine) {
  return {ASymptome, ARessource, ADomaine.Masque()};
}

// A cousin course placed at (day, slot) for that many places on those weeks.
struct TCousin {
  int32_t jour, horaire, duree;
  TypeDomaine semaines;
};

struct TEvaluationSurBase : essai::TBaseEssai {
  static constexpr int32_t kNbJours = 5, kNbHoraires = 20;

  TParametresDemiPension& DemiPension() { return *racine->ParametresDemiPension(); }
  static int32_t Place(int32_t AJour, int32_t AHoraire) { return AJour * kNbHoraires + AHoraire; }

  // A course of ADuree places of the resource, to place on weeks 1 to 4,
  // and the resource's cousins, placed.
  uint32_t CoursAvecCousins(uint32_t ARessource, TypeHoraire ADuree, const std::vector<TCousin>& ACousins) {
    for (const TCousin& k : ACousins)
      Lier(CoursPlace(Place(k.jour, k.horaire), k.duree, k.semaines), ARessource, k.semaines);
    const uint32_t c = CoursPlace(Place(4, 19), ADuree, essai::Semaines(1, 4), TypeEtatCours::APoser);
    Lier(c, ARessource, essai::Semaines(1, 4));
    return c;
  }

  // The course evaluated with the kinds given over the weeks given; ADuree 0
  // is the course's own.
  std::unique_ptr<TEvaluation> Evaluer(uint32_t ACours, TypeMetaContraintes AKinds, TypeDomaine ASemaines,
                                       bool AValeurs = false, TypeHoraire ADuree = 0,
                                       const TypePonderationsCalculateur& APonderations = PonderationsParDefaut) {
    TEvaluateurCours ev(racine.get(), std::move(AKinds), OptionsContrainte(AValeurs, false, false));
    auto master = std::make_unique<TContexteMasterKC>(racine.get(), kNbJours, kNbHoraires, ASemaines, APonderations);
    return ev.CreerEvaluation(ACours, std::move(master), ADuree, TypeDomaine());
  }

  // The elements of the diagnosis at the place, sorted.
  static std::vector<TypeSymptomeVu> Symptomes(TEvaluation& AEval, int32_t AJour, int32_t AHoraire) {
    TDiagnosticPlaceCours diag(AEval.Contexte()->FDomaineEvalue, false);
    AEval.GetDiagnosticPlace(CoordGrille(AJour, AHoraire), diag, false);
    std::vector<TypeSymptomeVu> r;
    for (int32_t i = 0; i < diag.NbElements(); ++i) {
      const TypeElementDiagnostic& e = diag.Element(i);
      const auto* rk = dynamic_cast<const TRessourceEvalueeKC*>(e.Ressource);
      r.push_back(Vu(e.Symptome, rk ? rk->FNumero : 0, e.Domaine));
    }
    std::sort(r.begin(), r.end());
    return r;
  }

  // The weekly values of the place (GVP_AncienneValeurEvalRess).
  static void Valeurs(TEvaluation& AEval, int32_t AJour, int32_t AHoraire, TValeurPlaceCours& AValeur) {
    AValeur.Clear();
    AEval.GetValeurPlace(CoordGrille(AJour, AHoraire), AValeur, false);
  }
};

}  // namespace kc::essai_evaluation_base
