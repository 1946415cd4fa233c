/*
 * Ties a resource, together with its genre, to a subject and optionally to a second subject of its
 * own. Reading turns the resource and subject idents into table numbers and writing reverses this;
 * the genre travels as an enumerator. The SQL row is filled from the stored record, with the genre
 * given as text.
 */
#pragma once
// "RELATIONRESSOURCEMATIERE": the subjects of a resource, with a subject of
// its own choosing, from file version 5.0.0.0 on.

#include <cstdint>

#include "model/RequetesMatieres.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetRelationRessourceMatiere {
  uint32_t Ident = 0;
  // A record that is created but not filled counts as a teacher, so code building one for another
  // genre must set this field.
  TypeGenreRessource GenreRessource = TypeGenreRessource::Professeur;
  uint32_t IdentRessource = 0;
  uint32_t IdentMatiere = 0;
  uint32_t IdentMatierePerso = 0;  // 0: none
};
BOOST_DESCRIBE_STRUCT(TypeNetRelationRessourceMatiere, (),
                      (Ident, GenreRessource, IdentRessource, IdentMatiere, IdentMatierePerso))

class TNetRelationRessourceMatiere
    : public TNetXiKCType<TypeRelationRessourceMatiere, TypeNetRelationRessourceMatiere> {
  KC_CLASSE(TNetRelationRessourceMatiere, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  // The resource and the main subject must resolve; the own subject may be absent.
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRelationRessourceMatiere& f, TypeRelationRessourceMatiere& a,
                                            TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeRelationRessourceMatiere& a, TypeNetRelationRessourceMatiere& f,
                                            TypeNetCommande, uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  // The genre as its name.
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

struct TInstanciateurRelationRessourceMatiere {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
