#pragma once
// "MATIERECURSUS": the subjects a curriculum or a module brings, from file
// version 8.0.0.0 on. The element is a curriculum or a module as the genre
// tells. Files older than 12.0.0 kept credits on the link, dropped on
// reading.

#include <cstdint>

#include "model/Cursus.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

// The genre and the nature are stored on one byte each; a byte beyond
// their values refuses the article (TypeGenreApport, TypeNatureApport).
struct TypeNetMatiereCursus {
  uint32_t Ident = 0;
  uint32_t IdentMatiere = 0;
  uint8_t GenreApport = 0;
  uint32_t IdentElement = 0;               // a curriculum or a module
  uint32_t IdentLibelleMatiereCursus = 0;  // 0: none
  uint8_t Nature = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetMatiereCursus, (),
                      (Ident, IdentMatiere, GenreApport, IdentElement, IdentLibelleMatiereCursus, Nature))

struct TypeNetMatiereCursusAvant12_0_0 {
  uint32_t Ident = 0;
  uint32_t IdentMatiere = 0;
  uint8_t GenreApport = 0;
  uint32_t IdentElement = 0;
  uint32_t IdentLibelleMatiereCursus = 0;
  uint8_t Nature = 0;
  double ECTS = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetMatiereCursusAvant12_0_0, (),
                      (Ident, IdentMatiere, GenreApport, IdentElement, IdentLibelleMatiereCursus, Nature, ECTS))

// The stored genre and nature; a value beyond the last refuses the article
// with a read error naming it.
TypeGenreApport GenreApportLu(uint8_t stocke);
TypeNatureApport NatureApportLue(uint8_t stocke);

class TNetMatiereCursus : public TNetXiKCType<TypeMatiereCursus, TypeNetMatiereCursus> {
  KC_CLASSE(TNetMatiereCursus, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetMatiereCursus& f, TypeMatiereCursus& a,
                                            TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeMatiereCursus& a, TypeNetMatiereCursus& f, TypeNetCommande,
                                            uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  // The genre and the nature as their names.
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

class TNetMatiereCursusAvant12_0_0 : public TNetXiKCType<TypeMatiereCursus, TypeNetMatiereCursusAvant12_0_0> {
  KC_CLASSE(TNetMatiereCursusAvant12_0_0, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetMatiereCursusAvant12_0_0& f, TypeMatiereCursus& a,
                                            TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeMatiereCursus& a, TypeNetMatiereCursusAvant12_0_0& f,
                                            TypeNetCommande, uint32_t) override;
};

struct TInstanciateurMatiereCursus {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
