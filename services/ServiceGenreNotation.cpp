// The service of the kinds of marking.
#include "services/ServiceGenreNotation.h"

#include <utility>

#include "model/BaseXiKC.h"
#include "model/ServicesNotation.h"
#include "netbase/SerialisateursArticles.h"
#include "platform/Utf16.h"

namespace kc {

namespace {

// The longest abbreviation kept.
constexpr int64_t kTailleMaxAbreviation = 5;

// The article check, then the change written on the record read.
template <class F>
void ModifierGenre(TXiGenreNotation& genres, uint32_t numero, F&& changer) {
  // The callback gets the record already read, so each operation sets its one field and the others
  // are written back as they were.
  ModifierArticle(genres, numero, true, std::forward<F>(changer));
}

}  // namespace

void TServiceGenreNotation::DeclarerService() {
  DeclarerServiceMetier<IServiceGenreNotation>([this](IInfoServiceInvocable& info) {
    TXiGenreNotation* genres = BaseXiKC()->XiGenreNotation();
    // The three operations name their number parameter alike, so one loop ties them all to the
    // table of kinds.
    for (const char* operation : {"ModifierLibelle", "ModifierCouleur", "ModifierAbreviation"})
      DefinirSerialisateurNumeroArticle(info, operation, "ANumeroGenreNotation", genres);
  });
}

void TServiceGenreNotation::ModifierLibelle(uint32_t ANumeroGenreNotation, const std::string& ALibelle) {
  // The table's refusals, for a missing or default kind or for a label already taken, pass
  // straight to the caller.
  ModifierGenre(*BaseXiKC()->XiGenreNotation(), ANumeroGenreNotation,
                [&](TypeGenreNotation& g) { g.Libelle = ALibelle; });
}

void TServiceGenreNotation::ModifierCouleur(uint32_t ANumeroGenreNotation, int32_t ACouleur) {
  ModifierGenre(*BaseXiKC()->XiGenreNotation(), ANumeroGenreNotation,
                [&](TypeGenreNotation& g) { g.Couleur = ACouleur; });
}

void TServiceGenreNotation::ModifierAbreviation(uint32_t ANumeroGenreNotation, const std::string& AAbreviation) {
  ModifierGenre(*BaseXiKC()->XiGenreNotation(), ANumeroGenreNotation, [&](TypeGenreNotation& g) {
    // A longer text is shortened without an error: "Devoir" is kept as "Devoi". The count is in
    // UTF-16 units, so a character outside the basic plane uses two of the five.
    g.Abreviation = platform::PremiersUtf16(AAbreviation, kTailleMaxAbreviation);
  });
}

}  // namespace kc
