/*
 * Stands in for the event journals and records writes in memory instead of in a file. Ecrire is
 * the one method with an effect: it appends one line to FEntrees in call order, which a test then
 * reads directly. The others do nothing or answer null or empty.
 */
#pragma once
// An event journal for the tests that keeps what it is asked to write, as
// "category|priority|text|detail|level".

#include <string>
#include <string_view>
#include <vector>

#include "app/JournalEvenements.h"

namespace essai {

class TJournauxEssai : public kc::TImplemente<kc::TObjetInterfacable, kc::IJournauxEvenements> {
 public:
  void CreerJournaux() override {}
  void Ecrire(std::string_view categorie, std::string_view priorite, std::string_view description,
              std::string_view detail, int32_t niveau) override {
    // The views are copied into an owned string, so entries stay valid after the call. Ecrire("a",
    // "b", "", "d", 2) gives "a|b||d|2": an empty part keeps its separators.
    FEntrees.push_back(std::string(categorie) + "|" + std::string(priorite) + "|" + std::string(description) + "|" +
                       std::string(detail) + "|" + std::to_string(niveau));
  }
  void DeclarerCategorie(std::string_view, std::string_view, std::string_view, uint32_t, bool, int32_t,
                         int32_t) override {}
  kc::TCategorie* SetNiveauActivation(std::string_view, int32_t) override { return nullptr; }
  void SetActif(int, bool) override {}
  kc::Intf<kc::IJournalEvenements> GetJournal(int) override { return nullptr; }
  std::string GetNomFichier(int) override { return {}; }
  kc::TStream* GetFlux(int) override { return nullptr; }
  void Afficher(int) override {}
  std::vector<std::string> FEntrees;
};

}  // namespace essai
