#pragma once
// "CALENDRIER": the calendars of a base. Files older than 11.0.0 kept five
// periods (a week set and a label each) inside the calendar record; their
// reader has the periods created through the period service once the
// calendar is inserted.

#include <array>
#include <cstdint>
#include <string>

#include "model/ListesReference.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetCalendrier {
  uint32_t Ident = 0;
  std::string Libelle;
  bool EstParDefaut = false;
  uint32_t IdentProprio = 0;  // a user copy
};
BOOST_DESCRIBE_STRUCT(TypeNetCalendrier, (), (Ident, Libelle, EstParDefaut, IdentProprio))

using TypeTableauCalendrierAvant11_0_0 = std::array<TypeDomaine, 5>;
using TypeTabLibellePeriodeAvant11_0_0 = std::array<std::string, 5>;

struct TypeNetCalendrierAvant11_0_0 {
  uint32_t Ident = 0;
  std::string Libelle;
  TypeTableauCalendrierAvant11_0_0 Calendrier;  // the weeks of the five periods
  TypeTabLibellePeriodeAvant11_0_0 LibPeriodes;
  bool EstParDefaut = false;
  uint32_t IdentProprio = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetCalendrierAvant11_0_0, (),
                      (Ident, Libelle, Calendrier, LibPeriodes, EstParDefaut, IdentProprio))

class TNetCalendrier : public TNetXiKCType<TypeCalendrier, TypeNetCalendrier> {
  KC_CLASSE(TNetCalendrier, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetCalendrier& f, TypeCalendrier& a, TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeCalendrier& a, TypeNetCalendrier& f, TypeNetCommande,
                                            uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

class TNetCalendrierAvant11_0_0 : public TNetXiKCTypeAncien<TypeCalendrier, TypeNetCalendrierAvant11_0_0> {
  KC_CLASSE(TNetCalendrierAvant11_0_0, TNetXiKC)

 public:
  using TNetXiKCTypeAncien::TNetXiKCTypeAncien;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetCalendrierAvant11_0_0& f, TypeCalendrier& a,
                                            TypeNetCommande) override;
};

// Creates the periods of a calendar read from a file older than 11.0.0.
class TActionPLACreationTablePeriode : public TActionPostLectureArticleKC {
 public:
  // The fixed colours of the five periods.
  static constexpr TColor kCouleurs[5] = {0x00B5F3B5, 0x00FFCC99, 0x00FFFF99, 0x00CCFFFF, 0x00FF99CC};

  using TActionPostLectureArticleKC::TActionPostLectureArticleKC;
  void Init() override;
  // Keeps what the periods need and activates the action.
  void SetInfos(uint32_t identCalendrier, const TypeTableauCalendrierAvant11_0_0& domaines,
                const TypeTabLibellePeriodeAvant11_0_0& libelles);
  // One period per non-empty week set, in order, named by its label or
  // "Période n"; a name the service refuses is tried again under the copy
  // names (14 characters, 100 tries).
  Intf<IResultat> Executer(uint32_t numeroArticle) override;

 private:
  uint32_t FIdentCalendrier = 0;
  TypeTableauCalendrierAvant11_0_0 FDomaines;
  TypeTabLibellePeriodeAvant11_0_0 FLibelles;
};

// The default calendar "Défaut", asked of the calendar service when the
// base has none (a refusal is ignored).
class TGestionnaireArticlesInitiauxCalendrier : public TGestionnaireArticlesInitiauxKC {
 public:
  using TGestionnaireArticlesInitiauxKC::TGestionnaireArticlesInitiauxKC;
  void CreerArticlesObligatoires(bool sansCreation) override;
};

struct TInstanciateurCalendrier {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
