#pragma once
// TResultatControleCFA: the apprenticeship-centre checks of one teacher.
// In apprenticeship-centre mode a teacher's service is split into the
// sub-families "T1", "T2", "T3", "A1" and "A2" of the family "CFA"; from the
// totals the occupation cache keeps per sub-family (weekly, weighted weekly,
// monthly, and the theoretical T2 of rubric 0) this computes the weekly and
// annual totals, the quotas brought up to date, the weeks where T1 passes
// its weekly or cyclic maximum, weekly overtime, and the annual or monthly
// additional hours. Minutes throughout.
//
// The computation itself (Calculer) is pure: it reads only what it is given,
// so that it can be checked without a base.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "model/Domaine.h"
#include "model/Professeurs.h"
#include "model/Ressources.h"
#include "model/ValeursMensuelles.h"

namespace kc {

class TBaseXiKC;
class TCustomXi;

// What the checks of one teacher read.
struct TypeEntreesControleCFA {
  // The teacher's record: QuotiteService, QuotiteT1, QuotiteT1MaxHebdo,
  // QuotiteT1MaxCycle, QuotiteT2, QuotiteT3, QuotiteMensuelle, NumeroStatut.
  TypeRessource Professeur;
  // Weekly totals of the sub-families over the whole year (T1 also weighted)
  // and the theoretical T2.
  TypeFixedArrayOfValeurHebdomadaire T1, T1P, T2, T3, A1, A2, T2Theorique;
  // Monthly totals (months 1 to 13).
  TFixedArrayOfValeurMensuelle MensuelT1, MensuelT3, MensuelA1, MensuelA2, MensuelT2Theorique;
  // The teacher-status parameters.
  int32_t SeuilHSS = 0;
  int32_t MaxHSS = 0;
  int32_t SeuilHSA = 0;
  int32_t CycleT1 = 0;
  // The teacher's weekly quotas; none: a week that needs its quota raises
  // EExceptionArticleInexistant (the quota table and the missing number).
  std::optional<TypeFixedArrayOfValeurHebdomadaire> QuotitesHebdomadaires;
  const TCustomXi* TableQuotites = nullptr;  // named by that exception
  // The T2 that the teacher's status gives for a T1.
  std::function<int32_t(int32_t)> T2DepuisT1;
};

class TResultatControleCFA {
 public:
  TResultatControleCFA();
  ~TResultatControleCFA();
  TResultatControleCFA(const TResultatControleCFA&) = delete;
  TResultatControleCFA& operator=(const TResultatControleCFA&) = delete;

  // Everything back to the state of creation.
  void Reinitialiser();
  // The checks of the resource: the object is first reset, then computed
  // when the apprenticeship-centre mode is on and the number reads a
  // teacher; otherwise it stays reset (every value 0). The base's occupation
  // cache must be registered (the caller makes it first).
  void CalculerResultatControleCFARessourceNumero(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource);
  // The computation from its inputs (after a reset).
  void Calculer(const TypeEntreesControleCFA& AEntrees);

  // The sum over the weeks of ADomaine of the weekly array.
  int32_t ValT1Hebdomadaires(TypeDomaine ADomaine) const { return T1Hebdomadaires.Cumuler(ADomaine); }
  int32_t ValT2RealiseHebdomadaires(TypeDomaine ADomaine) const { return T2RealiseHebdomadaires.Cumuler(ADomaine); }
  int32_t ValT2TheoriqueHebdomadaires(TypeDomaine ADomaine) const {
    return T2TheoriqueHebdomadaires.Cumuler(ADomaine);
  }
  int32_t ValT3Hebdomadaires(TypeDomaine ADomaine) const { return T3Hebdomadaires.Cumuler(ADomaine); }

  TypeFixedArrayOfValeurHebdomadaire T1Hebdomadaires;
  TypeFixedArrayOfValeurHebdomadaire T1HebdomadairesP;
  TypeFixedArrayOfValeurHebdomadaire T2Hebdomadaires;
  TypeFixedArrayOfValeurHebdomadaire T2TheoriqueHebdomadaires;
  TypeFixedArrayOfValeurHebdomadaire T2RealiseHebdomadaires;
  TypeFixedArrayOfValeurHebdomadaire EcartT2Hebdomadaires;
  TypeFixedArrayOfValeurHebdomadaire T3Hebdomadaires;
  TypeFixedArrayOfValeurHebdomadaire TempDispoHebdomadaires;
  TypeFixedArrayOfValeurHebdomadaire A1Hebdomadaires;
  TypeFixedArrayOfValeurHebdomadaire Total1Hebdomadaires;
  TypeFixedArrayOfValeurHebdomadaire HSSHebdomadaires;
  TypeFixedArrayOfValeurHebdomadaire A2Hebdomadaires;
  TypeFixedArrayOfValeurHebdomadaire Total2Hebdomadaires;
  std::unique_ptr<TFixedArrayOfValeurMensuelle> HCAMensuels;
  int32_t QuotiteAjustee = 0;
  int32_t T3AnnuelPourHS = 0;
  int32_t A1Annuel = 0;
  int32_t A2Annuel = 0;
  int32_t HSAAnnuel = 0;
  int32_t HCAAnnuel = 0;
  int32_t QuotiteT1Actualisee = 0;
  int32_t QuotiteT2Actualisee = 0;
  int32_t QuotiteT3Actualisee = 0;
  int32_t T1Annuel = 0;
  int32_t T1DisponibleAnnuel = 0;
  int32_t T2AnnuelTheorique = 0;
  int32_t T3DisponibleAnnuel = 0;
  TypeDomaine FDomaineDepassementT1Hebdo;
  TypeDomaine FDomaineDepassementT1Cycle;
  TypeRessource FRessourceProfesseur;
};

}  // namespace kc
