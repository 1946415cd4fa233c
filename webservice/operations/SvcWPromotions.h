#pragma once
// TSvcWPromotions: the promotions interface (IKcSvcWPromotions). A promotion
// is a resource of genre Classe. Keys pass through the resource table's key
// index whatever the resource's genre, so every operation but the validity
// ones also works on a teacher's or a room's key. Creation goes through the
// base's class service, the UID and deletion through the typed treatments of
// resources; reads come from the published base.

#include "webservice/KcSvcW_Promotions_soap.h"
#include "webservice/operations/InvocableBaseXi.h"

namespace kc {

class TBaseXiKC;

class TSvcWPromotions : public IKcSvcWPromotions, public TSvcWInvokableBaseXi {
 public:
  bool ClePromotionEstValide(TKcSvcWClePromotion APromotion) override;
  TKcSvcWTableauClesPromotions ClesPromotionsValidesTableauDePromotions(
      const TKcSvcWTableauClesPromotions& ATableau) override;
  TKcSvcWTableauClesPromotions ClesPromotionsInvalidesTableauDePromotions(
      const TKcSvcWTableauClesPromotions& ATableau) override;
  uint32_t NombrePromotions() override;
  TKcSvcWTableauClesPromotions ToutesLesPromotions() override;
  // Codes compared exactly (case counts); the code is not checked.
  TKcSvcWTableauClesPromotions ToutesLesPromotionsDeCode(const std::string& ACode) override;
  TKcSvcWClePromotion CreerPromotion(const std::string& ANom, const std::string& ACode) override;
  // The promotion stays when its UID is then refused.
  TKcSvcWClePromotion CreerPromotionAvecIdentifiant(const std::string& ANom, const std::string& ACode,
                                                    const std::string& AIdentifiant) override;
  void SupprimerPromotion(TKcSvcWClePromotion APromotion) override;
  // A key given twice is deleted once and named once when refused.
  void SupprimerTableauDePromotions(const TKcSvcWTableauClesPromotions& ATableau) override;
  TKcSvcWClePromotion AccederPromotionParNomEtCode(const std::string& ANom, const std::string& ACode) override;
  TKcSvcWClePromotion AccederPromotionParIdentifiant(const std::string& AIdentifiant) override;
  // Here come, in the method table, the properties, curricula, personalised
  // subjects, costs and durations, links, students in common, groupings,
  // courses and iCalendar timetables of promotions (not served yet).
  TKcSvcWTableauClesPromotions TrierTableauDePromotionsParCle(const TKcSvcWTableauClesPromotions& ATableau) override;
  TKcSvcWTableauClesPromotions TrierTableauDePromotionsParNomEtCode(
      const TKcSvcWTableauClesPromotions& ATableau) override;
  TKcSvcWTableauClesPromotions TrierTableauDePromotionsParIdentifiant(
      const TKcSvcWTableauClesPromotions& ATableau) override;

 private:
  // The published base behind the root; raises when there is none.
  TBaseXiKC& Base() const;
};

// The checks of a promotion's texts: name (not empty, at most 50), code (at
// most 16) and UID (at most 80); none may start or end with a blank.
void VerifierNomPromotion(const std::string& nom);
void VerifierCodePromotion(const std::string& code);
void VerifierIdentifiantPromotion(const std::string& identifiant);

}  // namespace kc
