#pragma once
// The service of the kinds of marking (written test, oral, homework...): it
// changes a kind's label, colour and abbreviation; it creates and deletes
// none. No right of the current user is asked and no transaction opened.
//
// - Each change first asks the table whether the kind may be changed
//   (VerifierModificationArticle: a missing kind raises "Article
//   inexistant", a default article the default-article refusal), then reads
//   the record and writes the field.
// - The label is unique: the table refuses another kind's label.
// - The abbreviation keeps its first 5 characters (UTF-16 units).

#include <cstdint>
#include <string>

#include "model/services/Devoirs_idl.h"
#include "services/ServiceKC.h"

namespace kc {

class TServiceGenreNotation : public TImplemente<TServiceKC, IServiceGenreNotation> {
 public:
  using TImplemente::TImplemente;

  void ModifierLibelle(uint32_t ANumeroGenreNotation, const std::string& ALibelle) override;
  void ModifierCouleur(uint32_t ANumeroGenreNotation, int32_t ACouleur) override;
  void ModifierAbreviation(uint32_t ANumeroGenreNotation, const std::string& AAbreviation) override;

 protected:
  void DeclarerService() override;
};

}  // namespace kc
