#pragma once
// "ETABLISSEMENT": the establishments sharing the base, from file version
// 7.0.0.0 on. The base always has a main establishment (rank 0): a new base
// receives one under the configured name, else the default name.

#include <cstdint>
#include <string>

#include "model/Etablissements.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetEtablissement {
  uint32_t Ident = 0;
  std::string Nom;
  uint32_t RangEtablissement = 0;  // 0 the main establishment, 1 a secondary one
  std::string Adresse;
  uint32_t IdentGenreEtablissement = 0;
  std::string NumeroRNE;
  std::string CP;
  std::string Ville;
  std::string TelSecretariat;
  std::string Fax;
  bool Sensible = false;
  uint32_t OrigineConstruction = 0;  // a TypeOrigineConstruction
  std::string CheminExportationCarnelis;
  std::string NumeroHebergement;
};
BOOST_DESCRIBE_STRUCT(TypeNetEtablissement, (),
                      (Ident, Nom, RangEtablissement, Adresse, IdentGenreEtablissement, NumeroRNE, CP, Ville,
                       TelSecretariat, Fax, Sensible, OrigineConstruction, CheminExportationCarnelis,
                       NumeroHebergement))

class TNetEtablissement : public TNetXiKCType<TypeEtablissement, TypeNetEtablissement> {
  KC_CLASSE(TNetEtablissement, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  // The origin narrowed to its byte when reading, widened when writing.
  Intf<IResultat> EnregistrementVersArticle(const TypeNetEtablissement& f, TypeEtablissement& a,
                                            TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeEtablissement& a, TypeNetEtablissement& f, TypeNetCommande,
                                            uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  // The rank and the origin as texts.
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

// Without an establishment of rank 0 (and with creation allowed): one made
// straight in the table. Whatever was found or made becomes the table's
// main establishment.
class TGestionnaireArticlesInitiauxEtablissement : public TGestionnaireArticlesInitiauxKC {
 public:
  using TGestionnaireArticlesInitiauxKC::TGestionnaireArticlesInitiauxKC;
  void CreerArticlesObligatoires(bool sansCreation) override;
};

struct TInstanciateurEtablissement {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
