#pragma once
// The students' internships: "STAGE" (from 10.0.0.0; teachers, pay and
// currency from 11.0.2 on), "DATESDESTAGE" and "DOS" (their date ranges and
// documents, from 10.0.0.0), "AVANTAGEENNATURE" (benefits in kind, three
// made by default through the benefits service) and
// "RELATIONSTAGEAVANTAGEENNATURE" (the benefits of each internship), both
// from 11.0.0.0.

#include <cstdint>
#include <string>

#include "model/Stages.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

// A stored currency; one beyond DCH_FrancSuisse refuses the article
// ("Valeur hors bornes TypeDevise (%d)").
TypeDevise DeviseLue(uint8_t stocke);

// --- "STAGE"

struct TypeNetStageAvant11_0_2 {
  uint32_t Ident = 0;
  uint32_t NumeroEtudiant = 0;
  uint32_t NumeroEntreprise = 0;
  uint32_t NumeroMaitreDeStage = 0;
  std::string Sujet;
};
BOOST_DESCRIBE_STRUCT(TypeNetStageAvant11_0_2, (), (Ident, NumeroEtudiant, NumeroEntreprise, NumeroMaitreDeStage, Sujet))

struct TypeNetStage : TypeNetStageAvant11_0_2 {
  uint32_t NumeroEnseignantTuteur = 0;       // a resource
  uint32_t NumeroEnseignantResponsable = 0;  // a resource
  double RemunerationMensuelle = 0;
  uint8_t Devise = 0;  // TypeDevise, checked when read
};
BOOST_DESCRIBE_STRUCT(TypeNetStage, (TypeNetStageAvant11_0_2),
                      (NumeroEnseignantTuteur, NumeroEnseignantResponsable, RemunerationMensuelle, Devise))

// Every reference optional. The older record has no teachers (none), no
// pay (0.0) and takes the currency of the base's hourly costs.
template <class F>
class TNetStage_Base : public TNetXiKCType<TypeStage, F> {
 public:
  using TNetXiKCType<TypeStage, F>::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const F& f, TypeStage& a, TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeStage& a, F& f, TypeNetCommande, uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

class TNetStage : public TNetStage_Base<TypeNetStage> {
  KC_CLASSE(TNetStage, TNetXiKC)

 public:
  using TNetStage_Base::TNetStage_Base;
};

class TNetStageAvant11_0_2 : public TNetStage_Base<TypeNetStageAvant11_0_2> {
  KC_CLASSE(TNetStageAvant11_0_2, TNetXiKC)

 public:
  using TNetStage_Base::TNetStage_Base;
};

// --- "DATESDESTAGE"

struct TypeNetDatesDeStage {
  uint32_t Ident = 0;
  uint32_t NumeroStage = 0;
  TDateTime DateDebut;
  TDateTime DateFin;
};
BOOST_DESCRIBE_STRUCT(TypeNetDatesDeStage, (), (Ident, NumeroStage, DateDebut, DateFin))

// The internship optional.
class TNetDatesDeStage : public TNetXiKCType<TypeDatesDeStage, TypeNetDatesDeStage> {
  KC_CLASSE(TNetDatesDeStage, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetDatesDeStage& f, TypeDatesDeStage& a,
                                            TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeDatesDeStage& a, TypeNetDatesDeStage& f, TypeNetCommande,
                                            uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

// --- "DOS"

struct TypeNetDocumentDeStage {
  uint32_t Ident = 0;
  uint32_t IdentStage = 0;
  uint32_t IdentFichierExterne = 0;
  std::string PathOriginalSurClient;
};
BOOST_DESCRIBE_STRUCT(TypeNetDocumentDeStage, (), (Ident, IdentStage, IdentFichierExterne, PathOriginalSurClient))

// The internship and the stored file required (0 is an error too).
class TNetDocumentDeStage : public TNetXiKCType<TypeDocumentDeStage, TypeNetDocumentDeStage> {
  KC_CLASSE(TNetDocumentDeStage, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetDocumentDeStage& f, TypeDocumentDeStage& a,
                                            TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeDocumentDeStage& a, TypeNetDocumentDeStage& f, TypeNetCommande,
                                            uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

// --- "AVANTAGEENNATURE"

struct TypeNetAvantageEnNature {
  uint32_t Ident = 0;
  std::string Libelle;
};
BOOST_DESCRIBE_STRUCT(TypeNetAvantageEnNature, (), (Ident, Libelle))

class TNetAvantageEnNature : public TNetXiKCCopie<TypeAvantageEnNature, TypeNetAvantageEnNature> {
  KC_CLASSE(TNetAvantageEnNature, TNetXiKC)

 public:
  using TNetXiKCCopie::TNetXiKCCopie;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

// The default benefits "Transport", "Tickets restaurant", "Hébergement"
// (the string table's): each label the table lacks is created through the
// benefits service of the base's proxy list, whatever else the table holds;
// a refused creation leaves that label out, silently. The mandatory step
// creates nothing.
class TGestionnaireArticlesInitiauxAvantageEnNature : public TGestionnaireArticlesInitiauxKC {
 public:
  using TGestionnaireArticlesInitiauxKC::TGestionnaireArticlesInitiauxKC;
  void CreerArticlesParDefaut(uint32_t nombreAvant) override;
};

// --- "RELATIONSTAGEAVANTAGEENNATURE"

struct TypeNetRelationStageAvantageEnNature {
  uint32_t Ident = 0;
  uint32_t IdentStage = 0;
  uint32_t IdentAvantageEnNature = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetRelationStageAvantageEnNature, (), (Ident, IdentStage, IdentAvantageEnNature))

// Both references required (0 is an error too).
class TNetRelationStageAvantageEnNature
    : public TNetXiKCType<TypeRelationStageAvantageEnNature, TypeNetRelationStageAvantageEnNature> {
  KC_CLASSE(TNetRelationStageAvantageEnNature, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRelationStageAvantageEnNature& f,
                                            TypeRelationStageAvantageEnNature& a, TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeRelationStageAvantageEnNature& a,
                                            TypeNetRelationStageAvantageEnNature& f, TypeNetCommande,
                                            uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

struct TInstanciateurStage {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};
struct TInstanciateurDatesDeStage {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};
struct TInstanciateurDocumentDeStage {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};
struct TInstanciateurAvantageEnNature {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};
struct TInstanciateurRelationStageAvantageEnNature {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
