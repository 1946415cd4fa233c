#pragma once
// "RELATIONANNULATIONCOURSRESSOURCE": the resources a cancellation concerns,
// from file version 10.0.0.0 on, with the readers of files older than
// 10.0.1 and 12.0.0, and the extension of groups' cancellations to their
// parts for files older than 11.0.5.

#include <cstdint>

#include "model/AnnulationsCours.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetRelationAnnulationCoursRessource {
  uint32_t Ident = 0;
  uint32_t IdentAnnulationCours = 0;
  uint32_t IdentRessource = 0;
  int32_t NumeroOrdre = 0;
  TypeDomaine DomaineRelation;
};
BOOST_DESCRIBE_STRUCT(TypeNetRelationAnnulationCoursRessource, (),
                      (Ident, IdentAnnulationCours, IdentRessource, NumeroOrdre, DomaineRelation))

// Files before 12.0.0: no rank.
struct TypeNetRelationAnnulationCoursRessourceAvant12_0_0 {
  uint32_t Ident = 0;
  uint32_t IdentAnnulationCours = 0;
  uint32_t IdentRessource = 0;
  TypeDomaine DomaineRelation;
};
BOOST_DESCRIBE_STRUCT(TypeNetRelationAnnulationCoursRessourceAvant12_0_0, (),
                      (Ident, IdentAnnulationCours, IdentRessource, DomaineRelation))

// Both references required, no default.
class TNetRelationAnnulationCoursRessource
    : public TNetXiKCType<TypeRelationAnnulationCoursRessource, TypeNetRelationAnnulationCoursRessource> {
  KC_CLASSE(TNetRelationAnnulationCoursRessource, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRelationAnnulationCoursRessource& f,
                                            TypeRelationAnnulationCoursRessource& a, TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeRelationAnnulationCoursRessource& a,
                                            TypeNetRelationAnnulationCoursRessource& f, TypeNetCommande,
                                            uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

// The older readers rank each link after those already read for the same
// cancellation and resource (1, 2, ...); before 10.0.1 its weeks are also
// cut to the cancellation's.
template <bool CouperSemaines>
class TNetRelationAnnulationCoursRessourceAncienne
    : public TNetXiKCTypeAncien<TypeRelationAnnulationCoursRessource,
                                TypeNetRelationAnnulationCoursRessourceAvant12_0_0> {
 public:
  using TNetXiKCTypeAncien::TNetXiKCTypeAncien;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRelationAnnulationCoursRessourceAvant12_0_0& f,
                                            TypeRelationAnnulationCoursRessource& a, TypeNetCommande) override;
};

class TNetRelationAnnulationCoursRessourceAvant12_0_0 : public TNetRelationAnnulationCoursRessourceAncienne<false> {
  KC_CLASSE(TNetRelationAnnulationCoursRessourceAvant12_0_0, TNetXiKC)

 public:
  using TNetRelationAnnulationCoursRessourceAncienne::TNetRelationAnnulationCoursRessourceAncienne;
};
class TNetRelationAnnulationCoursRessourceAvant10_0_1 : public TNetRelationAnnulationCoursRessourceAncienne<true> {
  KC_CLASSE(TNetRelationAnnulationCoursRessourceAvant10_0_1, TNetXiKC)

 public:
  using TNetRelationAnnulationCoursRessourceAncienne::TNetRelationAnnulationCoursRessourceAncienne;
};

// Once the links are read: each link of a group (groups in index order)
// is extended to the resources related to the group, adding its weeks to
// the pair's single link or creating one. The data model's exceptions pass.
class TAjoutComposantesDesGroupesALAnnulation : public TImplemente<TObjetInterfacable, IConvertisseurPostTable> {
 public:
  static constexpr const char* kNom = "AnnulationCoursSansComposantesDesGroupes";

  explicit TAjoutComposantesDesGroupesALAnnulation(TBaseXi* base) : TImplemente(true), FBaseXi(base) {}
  void ConvertirPostTable();
  void Executer(const std::type_info&, Intf<IResultat>&) override { ConvertirPostTable(); }

 private:
  TBaseXi* FBaseXi;
};

struct TInstanciateurRelationAnnulationCoursRessource {
  // `composantes`: the group converter is registered (files below 11.0.5).
  static TDeclarationTable Declaration(TBaseXi* base, bool composantes);
  static TNetXi* Instancier(TNetBaseTrans& base);
};

}  // namespace kc
