#pragma once
// A course-operation journal for the tests: it keeps (kind, course) of each
// operation journaled.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "services/ServiceKC.h"

namespace kc::essai_services {

class TJournalCoursEssai : public TJournalisationOperationCours {
 public:
  explicit TJournalCoursEssai(std::vector<std::pair<int32_t, uint32_t>>* entrees) : FEntrees(entrees) {}
  void JournaliserOperation(int32_t genre, bool, uint32_t cours) override { FEntrees->push_back({genre, cours}); }
  void JournaliserResultat(const std::string&, int32_t, uint32_t) override {}
  void SupprimerJournauxInutiles() override {}

 private:
  std::vector<std::pair<int32_t, uint32_t>>* FEntrees;
};

}  // namespace kc::essai_services
