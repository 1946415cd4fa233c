/*
 * Defines the file records and the table classes of two tables: the partitions, and the links that
 * place a resource in a partition. A table object turns a record into a model article on reading
 * and an article into a record on writing; the SQL export is then filled from a record, not from
 * the article. Each TInstanciateur builds its declaration anew on a call to Instancier and hands
 * it to the shared kc::Instancier with the base.
 */
#pragma once
// "PARTITION": the partitions of a class into parts, in every file version;
// and "RELATIONRESSOURCEPARTITION": the parts of each partition, from file
// version 8.0.0.0 on.

#include <cstdint>
#include <string>

#include "model/Partitions.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetPartition {
  uint32_t Ident = 0;
  std::string Nom;
  uint32_t IdentClasse = 0;
  TColor CouleurParties = 0;
};
// The description must stand in the namespace of its struct and name its fields: one added above
// but not listed here stays unknown to code that walks the record through Boost.Describe.
BOOST_DESCRIBE_STRUCT(TypeNetPartition, (), (Ident, Nom, IdentClasse, CouleurParties))

class TNetPartition : public TNetXiKCType<TypePartition, TypeNetPartition> {
  KC_CLASSE(TNetPartition, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetPartition& f, TypePartition& a, TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypePartition& a, TypeNetPartition& f, TypeNetCommande,
                                            uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

struct TInstanciateurPartition {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

// One record pairs one resource with one partition, so a partition of three parts takes three
// records with the same IdentPartition.
struct TypeNetRelationRessourcePartition {
  uint32_t Ident = 0;
  uint32_t IdentRessource = 0;
  uint32_t IdentPartition = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetRelationRessourcePartition, (), (Ident, IdentRessource, IdentPartition))

class TNetRelationRessourcePartition
    : public TNetXiKCType<TypeRelationRessourcePartition, TypeNetRelationRessourcePartition> {
  KC_CLASSE(TNetRelationRessourcePartition, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRelationRessourcePartition& f,
                                            TypeRelationRessourcePartition& a, TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeRelationRessourcePartition& a,
                                            TypeNetRelationRessourcePartition& f, TypeNetCommande, uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

struct TInstanciateurRelationRessourcePartition {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
