#pragma once
// "GENRENOTATION": the kinds of assessment (label, abbreviation, colour),
// from file version 12.0.0.0 on. A table without any kind receives the four
// standard ones, created directly in the table whatever the no-new-articles
// flag.

#include <cstdint>
#include <string>

#include "model/Couleur.h"
#include "model/ServicesNotation.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetGenreNotation {
  uint32_t Ident = 0;
  std::string Libelle;
  std::string Abreviation;
  TColor Couleur = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetGenreNotation, (), (Ident, Libelle, Abreviation, Couleur))

class TNetGenreNotation : public TNetXiKCCopie<TypeGenreNotation, TypeNetGenreNotation> {
  KC_CLASSE(TNetGenreNotation, TNetXiKC)

 public:
  using TNetXiKCCopie::TNetXiKCCopie;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

// An empty table: "Contrôle continu", "Partiel", "Projet" and "Stage", in
// that order, with their abbreviations and colours.
class TGestionnaireArticlesInitiauxGenreNotation : public TGestionnaireArticlesInitiauxKC {
 public:
  using TGestionnaireArticlesInitiauxKC::TGestionnaireArticlesInitiauxKC;
  void CreerArticlesObligatoires(bool sansCreation) override;
};

struct TInstanciateurGenreNotation {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
