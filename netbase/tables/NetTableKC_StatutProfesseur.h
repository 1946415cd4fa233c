#pragma once
// "STATUTPROFESSEUR": the teacher statuses, in every file version (files
// older than 11.0.0 held the name in 30 characters and the durations in
// hundredths of an hour). A status without weeks applies in weeks 1 to 41.
// Every base has the six statuses of the initial set, "PEG" the default one
// when no status is.

#include <cstdint>
#include <string>

#include "core/xi/ChaineCourte.h"
#include "model/SitesStatuts.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetStatutProfesseur {
  uint32_t Ident = 0;
  std::string Nom;
  int32_t Quotite = 0;  // minutes
  int32_t T1 = 0;
  int32_t T2Forfait = 0;
  int32_t T3 = 0;
  bool Defaut = false;
  int32_t QuotiteHebdomadaire = 0;
  int32_t MaxT1ParSemaine = 0;
  int32_t MaxT1ParCycle = 0;
  TypeDomaine DomaineApplication;
};
BOOST_DESCRIBE_STRUCT(TypeNetStatutProfesseur, (),
                      (Ident, Nom, Quotite, T1, T2Forfait, T3, Defaut, QuotiteHebdomadaire, MaxT1ParSemaine,
                       MaxT1ParCycle, DomaineApplication))

struct TypeNetStatutProfesseurAvant11_0_0 {
  uint32_t Ident = 0;
  TypeChaineCourte30 Nom;
  int32_t Quotite = 0;  // hundredths of an hour, as the six other durations
  int32_t T1 = 0;
  int32_t T2Forfait = 0;
  int32_t T3 = 0;
  bool Defaut = false;
  int32_t QuotiteHebdomadaire = 0;
  int32_t MaxT1ParSemaine = 0;
  int32_t MaxT1ParCycle = 0;
  TypeDomaine DomaineApplication;
};
BOOST_DESCRIBE_STRUCT(TypeNetStatutProfesseurAvant11_0_0, (),
                      (Ident, Nom, Quotite, T1, T2Forfait, T3, Defaut, QuotiteHebdomadaire, MaxT1ParSemaine,
                       MaxT1ParCycle, DomaineApplication))

class TNetStatutProfesseur : public TNetXiKCType<TypeStatutProfesseur, TypeNetStatutProfesseur> {
  KC_CLASSE(TNetStatutProfesseur, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetStatutProfesseur& f, TypeStatutProfesseur& a,
                                            TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeStatutProfesseur& a, TypeNetStatutProfesseur& f, TypeNetCommande,
                                            uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

class TNetStatutProfesseurAvant11_0_0
    : public TNetXiKCTypeAncien<TypeStatutProfesseur, TypeNetStatutProfesseurAvant11_0_0> {
  KC_CLASSE(TNetStatutProfesseurAvant11_0_0, TNetXiKC)

 public:
  using TNetXiKCTypeAncien::TNetXiKCTypeAncien;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetStatutProfesseurAvant11_0_0& f, TypeStatutProfesseur& a,
                                            TypeNetCommande) override;
};

// The six statuses of the initial set, each found by name or asked of the
// statuses' service (a refusal leaves it missing) and protected; then "PEG"
// made the default when no status is.
class TGestionnaireArticlesInitiauxStatutProfesseur : public TGestionnaireArticlesInitiauxKC {
 public:
  using TGestionnaireArticlesInitiauxKC::TGestionnaireArticlesInitiauxKC;
  void CreerArticlesObligatoires(bool sansCreation) override;
};

struct TInstanciateurStatutProfesseur {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
