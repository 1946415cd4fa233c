#pragma once
// "PERIODENOTATION": the marking periods, inside a mark calendar or on their
// own, from file version 11.0.0.0 on. A period of a calendar takes the
// calendar's owner. Files below 11.0.4 had no abbreviation (computed from a
// standard label); files below 12.0.0 kept each period's own owner, and
// their calendars had none: a converter gives each calendar the owner of
// its lowest-numbered period. A new base receives the example calendars of
// the calendar service.

#include <cstdint>
#include <string>

#include "core/base/DateTime.h"
#include "model/Couleur.h"
#include "model/PeriodesNotation.h"
#include "netbase/NetDonnee.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetPeriodeNotation {
  uint32_t Ident = 0;
  std::string Libelle;
  uint32_t IdentCalendrierNotation = 0;  // 0: outside any calendar
  TDateTime DateDebut;
  TDateTime DateFin;
  uint32_t IdentProprietaire = 0;  // a user copy, 0: none
  TColor Couleur = 0;
  std::string Abrev;
};
BOOST_DESCRIBE_STRUCT(TypeNetPeriodeNotation, (),
                      (Ident, Libelle, IdentCalendrierNotation, DateDebut, DateFin, IdentProprietaire, Couleur, Abrev))

struct TypeNetPeriodeNotationAvant11_0_4 {
  uint32_t Ident = 0;
  std::string Libelle;
  uint32_t IdentCalendrierNotation = 0;
  TDateTime DateDebut;
  TDateTime DateFin;
  uint32_t IdentProprietaire = 0;
  TColor Couleur = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetPeriodeNotationAvant11_0_4, (),
                      (Ident, Libelle, IdentCalendrierNotation, DateDebut, DateFin, IdentProprietaire, Couleur))

class TNetPeriodeNotation : public TNetXiKCType<TypePeriodeNotation, TypeNetPeriodeNotation> {
  KC_CLASSE(TNetPeriodeNotation, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  // A period of a calendar takes the calendar's owner (the stored one is not
  // read); a period outside calendars (or whose calendar is not found) its
  // stored owner.
  Intf<IResultat> EnregistrementVersArticle(const TypeNetPeriodeNotation& f, TypePeriodeNotation& a,
                                            TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypePeriodeNotation& a, TypeNetPeriodeNotation& f,
                                            TypeNetCommande, uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

// Files from 11.0.4 below 12.0.0: the stored owner, calendar or not.
class TNetPeriodeNotationAvant12_0_0 : public TNetXiKCTypeAncien<TypePeriodeNotation, TypeNetPeriodeNotation> {
  KC_CLASSE(TNetPeriodeNotationAvant12_0_0, TNetXiKC)

 public:
  using TNetXiKCTypeAncien::TNetXiKCTypeAncien;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetPeriodeNotation& f, TypePeriodeNotation& a,
                                            TypeNetCommande) override;
};

// Files below 11.0.4: the stored owner, and the abbreviation of a standard
// label ("Semestre 2" gives "S2", any other label none).
class TNetPeriodeNotationAvant11_0_4
    : public TNetXiKCTypeAncien<TypePeriodeNotation, TypeNetPeriodeNotationAvant11_0_4> {
  KC_CLASSE(TNetPeriodeNotationAvant11_0_4, TNetXiKC)

 public:
  using TNetXiKCTypeAncien::TNetXiKCTypeAncien;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetPeriodeNotationAvant11_0_4& f, TypePeriodeNotation& a,
                                            TypeNetCommande) override;
};

// The owners of the calendars of a file older than 12.0.0, run once the
// periods are read: each calendar, in ascending number, is given through the
// calendar service the owner of its lowest-numbered period (none when that
// period has none); a calendar without periods keeps none. The service's
// answer is not examined.
class TRenseignerProprietaireCalendrierNotation
    : public TImplemente<TObjetInterfacable, IConvertisseurPostTable> {
 public:
  static constexpr const char* kNom = "CreerProprioCalendrierNotationAvant12_0_0";

  explicit TRenseignerProprietaireCalendrierNotation(TBaseXi* base) : TImplemente(true), FBaseXiKC(RacineKC(base)) {}
  void ConvertirPostTable();
  void Executer(const std::type_info&, Intf<IResultat>&) override { ConvertirPostTable(); }

 private:
  TBaseXiKC* FBaseXiKC;
};

// An empty table: the example calendars and periods of the calendar
// service (a refusal is ignored).
class TGestionnaireArticlesInitiauxPeriodeNotation : public TGestionnaireArticlesInitiauxKC {
 public:
  using TGestionnaireArticlesInitiauxKC::TGestionnaireArticlesInitiauxKC;
  void CreerArticlesParDefaut(uint32_t nombreAvant) override;
};

struct TInstanciateurPeriodeNotation {
  static TDeclarationTable Declaration(TNetBaseTrans& base);
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration(base)); }
};

}  // namespace kc
