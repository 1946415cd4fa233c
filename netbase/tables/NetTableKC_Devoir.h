#pragma once
// "DEVOIR": the assignments of the mark services, from file version
// 11.0.0.0 on. Files older than 12.0.0 had no kind of assessment: once the
// assignments are read, each takes the default kind of its service.

#include <cstdint>
#include <string>

#include "core/base/DateTime.h"
#include "model/BaseXiKC.h"
#include "model/Devoirs.h"
#include "netbase/NetDonnee.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetDevoir {
  uint32_t Ident = 0;
  uint32_t IdentServiceNotation = 0;
  TDateTime DateDevoir;
  uint16_t Coefficient = 0;  // fixed-point
  bool Verrouille = false;
  bool Facultatif = false;
  bool Bonus = false;
  std::string Commentaire;
  uint16_t Bareme = 0;  // fixed-point
  bool RamenerSur20 = false;
  TDateTime DatePublication;
  uint32_t IdentGenreNotation = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetDevoir, (),
                      (Ident, IdentServiceNotation, DateDevoir, Coefficient, Verrouille, Facultatif, Bonus,
                       Commentaire, Bareme, RamenerSur20, DatePublication, IdentGenreNotation))

// Before 12.0.0: no kind of assessment.
struct TypeNetDevoirAvant12_0_0 {
  uint32_t Ident = 0;
  uint32_t IdentServiceNotation = 0;
  TDateTime DateDevoir;
  uint16_t Coefficient = 0;
  bool Verrouille = false;
  bool Facultatif = false;
  bool Bonus = false;
  std::string Commentaire;
  uint16_t Bareme = 0;
  bool RamenerSur20 = false;
  TDateTime DatePublication;
};
BOOST_DESCRIBE_STRUCT(TypeNetDevoirAvant12_0_0, (),
                      (Ident, IdentServiceNotation, DateDevoir, Coefficient, Verrouille, Facultatif, Bonus,
                       Commentaire, Bareme, RamenerSur20, DatePublication))

class TNetDevoir : public TNetXiKCType<TypeDevoir, TypeNetDevoir> {
  KC_CLASSE(TNetDevoir, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  // The service and the kind are required.
  Intf<IResultat> EnregistrementVersArticle(const TypeNetDevoir& f, TypeDevoir& a, TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeDevoir& a, TypeNetDevoir& f, TypeNetCommande,
                                            uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  // Coefficient and scale as reals.
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

class TNetDevoirAvant12_0_0 : public TNetXiKCTypeAncien<TypeDevoir, TypeNetDevoirAvant12_0_0> {
  KC_CLASSE(TNetDevoirAvant12_0_0, TNetXiKC)

 public:
  using TNetXiKCTypeAncien::TNetXiKCTypeAncien;
  // The kind stays 0: the converter below gives it.
  Intf<IResultat> EnregistrementVersArticle(const TypeNetDevoirAvant12_0_0& f, TypeDevoir& a,
                                            TypeNetCommande) override;
};

// The kinds of assessment of the assignments of a file older than 12.0.0,
// once "DEVOIR" is read: the kinds' and the service-kind relations' initial
// articles first (each service gets its default kind), then every
// assignment of each service, services ascending, takes the service's
// default kind and is rewritten through the table. An assignment without
// service keeps the kind 0.
class TRenseignerGenreNotationDevoir : public TImplemente<TObjetInterfacable, IConvertisseurPostTable> {
 public:
  static constexpr const char* kNom = "AssignerGenreNotationDevoirsAvant12_0_0";

  explicit TRenseignerGenreNotationDevoir(TBaseXi* base) : TImplemente(true), FBaseXiKC(RacineKC(base)) {}
  void ConvertirPostTable();
  void Executer(const std::type_info&, Intf<IResultat>&) override { ConvertirPostTable(); }

 private:
  TBaseXiKC* FBaseXiKC;
};

struct TInstanciateurDevoir {
  // `version`: the file's (the program's for a new base); the converter is
  // registered below 12.0.0.
  static TDeclarationTable Declaration(TBaseXi* base, const TypeVersion& version);
  static TNetXi* Instancier(TNetBaseTrans& base);
};

}  // namespace kc
