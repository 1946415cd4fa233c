#pragma once
// The students' absences: "MOTIFABSENCE" (the reasons, from 10.0.0.0; eleven
// made by default through the reasons service), ".ABE" (the absences, from
// 8.0.0.0, three readers of older files) and "APPEL" (the roll calls of a
// course in a week, every version).

#include <cstdint>
#include <string>

#include "model/Absences.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

// --- "MOTIFABSENCE"

struct TypeNetMotifAbsence {
  uint32_t Ident = 0;
  TColor Couleur = 0;
  std::string Libelle;
  bool EstParDefaut = false;
  bool EstJustifie = false;
  uint32_t IdentLettreTypeEleve = 0;
  uint32_t IdentLettreTypeResponsable = 0;
  uint32_t IdentSMSTypeEleve = 0;
  uint32_t IdentSMSTypeResponsable = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetMotifAbsence, (),
                      (Ident, Couleur, Libelle, EstParDefaut, EstJustifie, IdentLettreTypeEleve,
                       IdentLettreTypeResponsable, IdentSMSTypeEleve, IdentSMSTypeResponsable))

struct TypeNetMotifAbsenceAvant10_0_1 {
  uint32_t Ident = 0;
  TColor Couleur = 0;
  std::string Libelle;
  bool EstParDefaut = false;
  bool EstJustifie = false;
  uint32_t IdentLettreType = 0;
  uint32_t IdentSMSType = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetMotifAbsenceAvant10_0_1, (),
                      (Ident, Couleur, Libelle, EstParDefaut, EstJustifie, IdentLettreType, IdentSMSType))

// The four templates optional. The older record has one letter and one SMS,
// the student's; the guardian's are none.
template <class F>
class TNetMotifAbsence_Base : public TNetXiKCType<TypeMotifAbsence, F> {
 public:
  using TNetXiKCType<TypeMotifAbsence, F>::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const F& f, TypeMotifAbsence& a, TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeMotifAbsence& a, F& f, TypeNetCommande, uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

class TNetMotifAbsence : public TNetMotifAbsence_Base<TypeNetMotifAbsence> {
  KC_CLASSE(TNetMotifAbsence, TNetXiKC)

 public:
  using TNetMotifAbsence_Base::TNetMotifAbsence_Base;
};

class TNetMotifAbsenceAvant10_0_1 : public TNetMotifAbsence_Base<TypeNetMotifAbsenceAvant10_0_1> {
  KC_CLASSE(TNetMotifAbsenceAvant10_0_1, TNetXiKC)

 public:
  using TNetMotifAbsence_Base::TNetMotifAbsence_Base;
};

// The eleven default reasons, in order, when the table held none before the
// initial articles: each label the table lacks is created through the
// reasons service; a refused creation leaves that reason out, silently.
class TGestionnaireArticlesInitiauxMotifAbsence : public TGestionnaireArticlesInitiauxKC {
 public:
  using TGestionnaireArticlesInitiauxKC::TGestionnaireArticlesInitiauxKC;
  void CreerArticlesParDefaut(uint32_t nombreAvant) override;
};

// --- ".ABE"

struct TypeNetAbsenceEleveAvant10_0_0 {
  uint32_t Ident = 0;
  uint32_t SemaineDebut = 0;
  uint32_t PlaceDebut = 0;
  uint32_t SemaineFin = 0;
  uint32_t PlaceFin = 0;
  uint32_t IdentEleve = 0;
  bool Reglee = false;
  uint32_t IdentLettreTypeEleve = 0;
  uint32_t IdentLettreTypeResponsable = 0;
  uint32_t IdentSMSTypeEleve = 0;
  uint32_t IdentSMSTypeResponsable = 0;
  int32_t CompteurLettresEnvoyees = 0;
  int32_t CompteurSMSEnvoyes = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetAbsenceEleveAvant10_0_0, (),
                      (Ident, SemaineDebut, PlaceDebut, SemaineFin, PlaceFin, IdentEleve, Reglee,
                       IdentLettreTypeEleve, IdentLettreTypeResponsable, IdentSMSTypeEleve, IdentSMSTypeResponsable,
                       CompteurLettresEnvoyees, CompteurSMSEnvoyes))

struct TypeNetAbsenceEleveAvant12_0_0 {
  uint32_t Ident = 0;
  uint32_t SemaineDebut = 0;
  int32_t PlaceDebut = 0;
  uint32_t SemaineFin = 0;
  int32_t PlaceFin = 0;
  uint32_t IdentEleve = 0;
  bool Reglee = false;
  uint32_t IdentMotifAbsence = 0;
  uint32_t IdentLettreTypeEleve = 0;
  uint32_t IdentLettreTypeResponsable = 0;
  uint32_t IdentSMSTypeEleve = 0;
  uint32_t IdentSMSTypeResponsable = 0;
  int32_t CompteurLettresEnvoyees = 0;
  int32_t CompteurSMSEnvoyes = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetAbsenceEleveAvant12_0_0, (),
                      (Ident, SemaineDebut, PlaceDebut, SemaineFin, PlaceFin, IdentEleve, Reglee, IdentMotifAbsence,
                       IdentLettreTypeEleve, IdentLettreTypeResponsable, IdentSMSTypeEleve, IdentSMSTypeResponsable,
                       CompteurLettresEnvoyees, CompteurSMSEnvoyes))

struct TypeNetAbsenceEleveAvant12_0_1 {
  uint32_t Ident = 0;
  uint32_t SemaineDebut = 0;
  int32_t PlaceDebut = 0;
  uint32_t SemaineFin = 0;
  int32_t PlaceFin = 0;
  uint32_t IdentEleve = 0;
  bool Reglee = false;
  uint32_t IdentMotifAbsence = 0;
  uint32_t IdentLettreTypeEleve = 0;
  uint32_t IdentLettreTypeResponsable = 0;
  uint32_t IdentLettreTypeMaitreDeStage = 0;
  uint32_t IdentLettreTypeTuteur = 0;
  uint32_t IdentLettreTypeResponsableDeStage = 0;
  uint32_t IdentSMSTypeEleve = 0;
  uint32_t IdentSMSTypeResponsable = 0;
  int32_t CompteurLettresEnvoyees = 0;
  int32_t CompteurSMSEnvoyes = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetAbsenceEleveAvant12_0_1, (),
                      (Ident, SemaineDebut, PlaceDebut, SemaineFin, PlaceFin, IdentEleve, Reglee, IdentMotifAbsence,
                       IdentLettreTypeEleve, IdentLettreTypeResponsable, IdentLettreTypeMaitreDeStage,
                       IdentLettreTypeTuteur, IdentLettreTypeResponsableDeStage, IdentSMSTypeEleve,
                       IdentSMSTypeResponsable, CompteurLettresEnvoyees, CompteurSMSEnvoyes))

struct TypeNetAbsenceEleve : TypeNetAbsenceEleveAvant12_0_1 {
  uint8_t GenreModifiant = 0;  // TypeGenreModifiant, checked when read
  uint32_t IdentModifiant = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetAbsenceEleve, (TypeNetAbsenceEleveAvant12_0_1), (GenreModifiant, IdentModifiant))

// The student required with a zero looked up, every other reference
// optional. Below 10.0.0 the reason is "Justifié" or "Injustifié" by the
// settled flag (else the default reason); below 12.0.1 the modifier is the
// users base's supervisor's copy. With a time-grid conversion, an absence
// whose places no longer fit is dropped ("Absence hors grille").
template <class F>
class TNetAbsenceEleve_Base : public TNetXiKCType<TypeAbsenceEleve, F> {
 public:
  using TNetXiKCType<TypeAbsenceEleve, F>::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const F& f, TypeAbsenceEleve& a, TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeAbsenceEleve& a, F& f, TypeNetCommande, uint32_t) override;
  // An older file: the default reasons are made before its absences are
  // read, so that the reasons derived from the settled flag exist.
  void AvantLecture(Intf<IResultat>& erreurs) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

class TNetAbsenceEleve : public TNetAbsenceEleve_Base<TypeNetAbsenceEleve> {
  KC_CLASSE(TNetAbsenceEleve, TNetXiKC)

 public:
  using TNetAbsenceEleve_Base::TNetAbsenceEleve_Base;
};
class TNetAbsenceEleveAvant12_0_1 : public TNetAbsenceEleve_Base<TypeNetAbsenceEleveAvant12_0_1> {
  KC_CLASSE(TNetAbsenceEleveAvant12_0_1, TNetXiKC)

 public:
  using TNetAbsenceEleve_Base::TNetAbsenceEleve_Base;
};
class TNetAbsenceEleveAvant12_0_0 : public TNetAbsenceEleve_Base<TypeNetAbsenceEleveAvant12_0_0> {
  KC_CLASSE(TNetAbsenceEleveAvant12_0_0, TNetXiKC)

 public:
  using TNetAbsenceEleve_Base::TNetAbsenceEleve_Base;
};
class TNetAbsenceEleveAvant10_0_0 : public TNetAbsenceEleve_Base<TypeNetAbsenceEleveAvant10_0_0> {
  KC_CLASSE(TNetAbsenceEleveAvant10_0_0, TNetXiKC)

 public:
  using TNetAbsenceEleve_Base::TNetAbsenceEleve_Base;
};

// --- "APPEL"

struct TypeNetAppel {
  uint32_t Ident = 0;
  uint32_t IdentCours = 0;
  uint32_t Semaine = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetAppel, (), (Ident, IdentCours, Semaine))

// The course required with a zero looked up.
class TNetAppel : public TNetXiKCType<TypeAppel, TypeNetAppel> {
  KC_CLASSE(TNetAppel, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetAppel& f, TypeAppel& a, TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeAppel& a, TypeNetAppel& f, TypeNetCommande, uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

struct TInstanciateurMotifAbsence {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};
struct TInstanciateurAbsenceEleve {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};
struct TInstanciateurAppel {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
