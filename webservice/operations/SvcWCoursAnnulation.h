#pragma once
// TSvcWCoursAnnulation: the cancelled-courses interface (IKcSvcWCoursAnnules):
// keys of cancellations, cancelling a course over weeks (it is deleted or
// shortened, and the data server records the cancellation with its reason),
// deleting cancellation records, and the reasons for cancellation, which
// travel by label. Every change is a call of a business service of the data
// server (courses, cancellations, reasons).

#include <cstdint>
#include <string>

#include "webservice/KcSvcW_CoursAnnules_soap.h"
#include "webservice/operations/InvocableBaseXi.h"

namespace kc {

class TBaseXiKC;

class TSvcWCoursAnnulation : public IKcSvcWCoursAnnules, public TSvcWInvokableBaseXi {
 public:
  bool CleCoursAnnuleEstValide(TKcSvcWCleCoursAnnule ACoursAnnule) override;
  TKcSvcWTableauClesCoursAnnules ClesCoursAnnulesValidesTableauDeCoursAnnules(
      const TKcSvcWTableauClesCoursAnnules& ATableau) override;
  TKcSvcWTableauClesCoursAnnules ClesCoursAnnulesInvalidesTableauDeCoursAnnules(
      const TKcSvcWTableauClesCoursAnnules& ATableau) override;
  // Under the label of the default reason (empty when there is none: refused
  // once something is to be cancelled).
  void AnnulerCours(TKcSvcWCleCours ACours, const TKcSvcWTableauSemaines& ADomaine) override;
  // Weeks where the course has no session change nothing; a new label
  // creates its reason first, which stays when the cancelling fails.
  void AnnulerCoursDeMotif(TKcSvcWCleCours ACours, const TKcSvcWTableauSemaines& ADomaine,
                           const std::string& AMotif) override;
  void SupprimerCoursAnnule(TKcSvcWCleCoursAnnule ACoursAnnule) override;
  // Each cancellation once, over the whole year; an empty array calls nothing.
  void SupprimerTableauDeCoursAnnules(const TKcSvcWTableauClesCoursAnnules& ATableau) override;

  // In record-number order.
  TKcSvcWTableauChaines TousLesMotifsAnnulation() override;
  void ModifierMotifAnnulationParDefaut(const std::string& AMotif) override;
  // Empty without default reason.
  std::string MotifAnnulationParDefaut() override;
  void SupprimerMotifAnnulation(const std::string& AMotif) override;
  // Unknown labels and the default reason are skipped without message.
  void SupprimerTableauDeMotifsAnnulation(const TKcSvcWTableauChaines& ATableau) override;

  // The number of the reason of that label (checked first: not empty, no
  // blank at an end; looked up trimmed); 0 when none, or the refusal
  // "Impossible d'accéder au motif" when AExistant.
  uint32_t ChercherMotif(const std::string& AMotif, bool AExistant);
  // The same, the reason created when none has the label.
  uint32_t ChercherOuCreerMotif(const std::string& AMotif);

 private:
  // The published base behind the root; raises when there is none.
  TBaseXiKC& Base() const;
};

}  // namespace kc
