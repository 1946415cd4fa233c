#pragma once
// "MODELECOURS": the course models, from file version 8.0.5.0 on, with the
// readers of files older than 10.0.0, 11.0.0 and 12.0.0.

#include <cstdint>
#include <string>
#include <vector>

#include "model/ModelesCours.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetModeleCours {
  uint32_t Ident = 0;
  std::string Nom;
  uint32_t IdentProprietaireModele = 0;
  bool CoursMobile = false;
  TypeGenreFractionnement Fractionnement = TypeGenreFractionnement::NonFractionnable;
  int32_t Duree = 0;
  uint32_t IdentTypologie = 0;
  uint32_t IdentPonderationAvantApport = 0;
  uint32_t IdentPonderationApresApport = 0;
  uint32_t IdentSite = 0;
  uint32_t Effectif = 0;
  std::string Memo;
  TypeProtectionAcces ProtectionCours = TypeProtectionAcces::AccesLibre;
  bool AccesLimiteUtilProfil = false;
  bool RespectDesPauses = false;
  bool PresenceObligatoire = false;
  TypeStatusExportationCarnelis StatutExportationCarnelis = TypeStatusExportationCarnelis::SCR_ExporterNotation;
  std::vector<int32_t> IndispoParDefaut;
  std::vector<int32_t> VoeuParDefaut;
};
BOOST_DESCRIBE_STRUCT(TypeNetModeleCours, (),
                      (Ident, Nom, IdentProprietaireModele, CoursMobile, Fractionnement, Duree, IdentTypologie,
                       IdentPonderationAvantApport, IdentPonderationApresApport, IdentSite, Effectif, Memo,
                       ProtectionCours, AccesLimiteUtilProfil, RespectDesPauses, PresenceObligatoire,
                       StatutExportationCarnelis, IndispoParDefaut, VoeuParDefaut))

// Files from 11.0.0: no duration, one weighting.
struct TypeNetModeleCoursAvant12_0_0 {
  uint32_t Ident = 0;
  std::string Nom;
  uint32_t IdentProprietaireModele = 0;
  bool CoursMobile = false;
  TypeGenreFractionnement Fractionnement = TypeGenreFractionnement::NonFractionnable;
  uint32_t IdentTypologie = 0;
  uint32_t IdentPonderation = 0;
  uint32_t IdentSite = 0;
  uint32_t Effectif = 0;
  std::string Memo;
  TypeProtectionAcces ProtectionCours = TypeProtectionAcces::AccesLibre;
  bool AccesLimiteUtilProfil = false;
  bool RespectDesPauses = false;
  bool PresenceObligatoire = false;
  TypeStatusExportationCarnelis StatutExportationCarnelis = TypeStatusExportationCarnelis::SCR_ExporterNotation;
  std::vector<int32_t> IndispoParDefaut;
  std::vector<int32_t> VoeuParDefaut;
};
BOOST_DESCRIBE_STRUCT(TypeNetModeleCoursAvant12_0_0, (),
                      (Ident, Nom, IdentProprietaireModele, CoursMobile, Fractionnement, IdentTypologie,
                       IdentPonderation, IdentSite, Effectif, Memo, ProtectionCours, AccesLimiteUtilProfil,
                       RespectDesPauses, PresenceObligatoire, StatutExportationCarnelis, IndispoParDefaut,
                       VoeuParDefaut))

// An integer set as files before 11.0.0 stored it: its count, then its
// items (the array may be longer than the count).
struct TypeEnsembleIntegerFichier {
  int32_t FCount = 0;
  std::vector<int32_t> FItems;
  // The first FCount items (those there are).
  std::vector<int32_t> Items() const;
};
BOOST_DESCRIBE_STRUCT(TypeEnsembleIntegerFichier, (), (FCount, FItems))

// Files from 10.0.0: the default places as integer sets.
struct TypeNetModeleCoursAvant11_0_0 {
  uint32_t Ident = 0;
  std::string Nom;
  uint32_t IdentProprietaireModele = 0;
  bool CoursMobile = false;
  TypeGenreFractionnement Fractionnement = TypeGenreFractionnement::NonFractionnable;
  uint32_t IdentTypologie = 0;
  uint32_t IdentPonderation = 0;
  uint32_t IdentSite = 0;
  uint32_t Effectif = 0;
  std::string Memo;
  TypeProtectionAcces ProtectionCours = TypeProtectionAcces::AccesLibre;
  bool AccesLimiteUtilProfil = false;
  bool RespectDesPauses = false;
  bool PresenceObligatoire = false;
  TypeStatusExportationCarnelis StatutExportationCarnelis = TypeStatusExportationCarnelis::SCR_ExporterNotation;
  TypeEnsembleIntegerFichier IndispoParDefaut;
  TypeEnsembleIntegerFichier VoeuParDefaut;
};
BOOST_DESCRIBE_STRUCT(TypeNetModeleCoursAvant11_0_0, (),
                      (Ident, Nom, IdentProprietaireModele, CoursMobile, Fractionnement, IdentTypologie,
                       IdentPonderation, IdentSite, Effectif, Memo, ProtectionCours, AccesLimiteUtilProfil,
                       RespectDesPauses, PresenceObligatoire, StatutExportationCarnelis, IndispoParDefaut,
                       VoeuParDefaut))

// Older files: the record ends after the access limit.
struct TypeNetModeleCoursAvant10_0_0 {
  uint32_t Ident = 0;
  std::string Nom;
  uint32_t IdentProprietaireModele = 0;
  bool CoursMobile = false;
  TypeGenreFractionnement Fractionnement = TypeGenreFractionnement::NonFractionnable;
  uint32_t IdentTypologie = 0;
  uint32_t IdentPonderation = 0;
  uint32_t IdentSite = 0;
  uint32_t Effectif = 0;
  std::string Memo;
  TypeProtectionAcces ProtectionCours = TypeProtectionAcces::AccesLibre;
  bool AccesLimiteUtilProfil = false;
};
BOOST_DESCRIBE_STRUCT(TypeNetModeleCoursAvant10_0_0, (),
                      (Ident, Nom, IdentProprietaireModele, CoursMobile, Fractionnement, IdentTypologie,
                       IdentPonderation, IdentSite, Effectif, Memo, ProtectionCours, AccesLimiteUtilProfil))

// The owner and the site optional; the typology and both weightings
// required; no default. A stored enumeration beyond its last value refuses
// the article.
class TNetModeleCours : public TNetXiKCType<TypeModeleCours, TypeNetModeleCours> {
  KC_CLASSE(TNetModeleCours, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetModeleCours& f, TypeModeleCours& a,
                                            TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeModeleCours& a, TypeNetModeleCours& f, TypeNetCommande,
                                            uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

// The older readers: the single weighting given to both, the duration 0
// (the typologies of older files may set it afterwards). Files from 10.0.0
// keep their breaks, attendance and export status and turn their integer
// sets into arrays; older ones have none of these (False, False, the first
// status, no places).
template <class F>
class TNetModeleCoursAncien : public TNetXiKCTypeAncien<TypeModeleCours, F> {
 public:
  using TNetXiKCTypeAncien<TypeModeleCours, F>::TNetXiKCTypeAncien;
  Intf<IResultat> EnregistrementVersArticle(const F& f, TypeModeleCours& a, TypeNetCommande) override;
};

class TNetModeleCoursAvant12_0_0 : public TNetModeleCoursAncien<TypeNetModeleCoursAvant12_0_0> {
  KC_CLASSE(TNetModeleCoursAvant12_0_0, TNetXiKC)

 public:
  using TNetModeleCoursAncien::TNetModeleCoursAncien;
};
class TNetModeleCoursAvant11_0_0 : public TNetModeleCoursAncien<TypeNetModeleCoursAvant11_0_0> {
  KC_CLASSE(TNetModeleCoursAvant11_0_0, TNetXiKC)

 public:
  using TNetModeleCoursAncien::TNetModeleCoursAncien;
};
class TNetModeleCoursAvant10_0_0 : public TNetModeleCoursAncien<TypeNetModeleCoursAvant10_0_0> {
  KC_CLASSE(TNetModeleCoursAvant10_0_0, TNetXiKC)

 public:
  using TNetModeleCoursAncien::TNetModeleCoursAncien;
};

struct TInstanciateurModeleCours {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
