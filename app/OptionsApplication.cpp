/*
 * Fills two hooks of TOptionsWrapper with lambdas; the question hook returns true only for mrYes,
 * so every other answer counts as a refusal.
 */
#include "app/OptionsApplication.h"

#include "app/LigneDeCommande.h"
#include "app/MessagesSimples.h"
#include "core/settings/OptionsWrapper.h"

namespace kc {

void InstallerLiaisonOptions() {
  TOptionsWrapper::DemarreSansParametres() = [] { return TLigneDeCommande::ParamCount() == 0; };
  TOptionsWrapper::QuestionAvantLecture() = [](const std::string& question) {
    return AfficherMessageSimple(true, question, "", kmErreur, kbOui | kbNon, nullptr, 0, 0, 0) == mrYes;
  };
}

}  // namespace kc
