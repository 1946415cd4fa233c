/*
 * Declares the file records of four linked tables and the classes that convert them to and from
 * the data model. Activities and positions are plain ident and name pairs, so a copying base class
 * does the work. Companies and supervisors refer to other tables, so one template for each
 * converts field by field, for the older and the current record alike: reading turns file idents
 * into article numbers, writing turns them back. For the SQL export, DeclarerStructureSQL gives
 * the columns and RemplirStructureSQL fills them from one record. Each TInstanciateur struct
 * passes its Declaration to kc::Instancier to make the table for a base.
 */
#pragma once
// The companies that take students as interns, from file version 10.0.0.0
// on: "ACTIVITEENTREPRISE" (their activities), "FONCTIONDANSENTREPRISE"
// (positions held in a company), "ENTREPRISE" (the companies with their
// manager; the owner from 11.0.0 on) and "MAITREDESTAGE" (internship
// supervisors; the owner from 11.0.4 on). Every reference is optional: 0 is
// none, an unknown ident is a conversion error and the article stays.

#include <cstdint>
#include <string>

#include "model/Entreprises.h"
#include "netbase/tables/NetHelperKC_Adresse.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

// --- "ACTIVITEENTREPRISE", "FONCTIONDANSENTREPRISE"

struct TypeNetActiviteEntreprise {
  uint32_t Ident = 0;
  std::string Nom;
};
// A field missing from this list would be invisible to code that walks the record through
// Boost.Describe, so the list must follow the struct.
BOOST_DESCRIBE_STRUCT(TypeNetActiviteEntreprise, (), (Ident, Nom))

class TNetActiviteEntreprise : public TNetXiKCCopie<TypeActiviteEntreprise, TypeNetActiviteEntreprise> {
  KC_CLASSE(TNetActiviteEntreprise, TNetXiKC)

 public:
  using TNetXiKCCopie::TNetXiKCCopie;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

struct TypeNetFonctionDansEntreprise {
  uint32_t Ident = 0;
  std::string Nom;
};
BOOST_DESCRIBE_STRUCT(TypeNetFonctionDansEntreprise, (), (Ident, Nom))

class TNetFonctionDansEntreprise : public TNetXiKCCopie<TypeFonctionDansEntreprise, TypeNetFonctionDansEntreprise> {
  KC_CLASSE(TNetFonctionDansEntreprise, TNetXiKC)

 public:
  using TNetXiKCCopie::TNetXiKCCopie;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

// --- "ENTREPRISE"

struct TypeNetResponsableEntreprise {
  // The manager has no Ident because this isn't a table of its own: it is stored inside the
  // company record. IdentCivilite and IdentFonction refer to other tables.
  uint32_t IdentCivilite = 0;
  std::string Nom;
  std::string Prenoms;
  uint32_t IdentFonction = 0;
  std::string Email;
  std::string TelephoneFixe;
  TypeTelephonePortable TelephonePortable;
  std::string Fax;
};
BOOST_DESCRIBE_STRUCT(TypeNetResponsableEntreprise, (),
                      (IdentCivilite, Nom, Prenoms, IdentFonction, Email, TelephoneFixe, TelephonePortable, Fax))

// The fax comes before the mobile here, after it in the data-model record:
// the conversions go by name.
struct TypeNetEntrepriseAvant11_0_0 {
  uint32_t Ident = 0;
  std::string Nom;
  TypeNetAdresse Adresse;
  std::string TelephoneFixe;
  std::string Fax;
  TypeTelephonePortable TelephonePortable;
  uint32_t IdentActiviteEntreprise = 0;
  std::string APE;
  TypeNetResponsableEntreprise Responsable;
};
BOOST_DESCRIBE_STRUCT(TypeNetEntrepriseAvant11_0_0, (),
                      (Ident, Nom, Adresse, TelephoneFixe, Fax, TelephonePortable, IdentActiviteEntreprise, APE,
                       Responsable))

struct TypeNetEntreprise : TypeNetEntrepriseAvant11_0_0 {
  uint32_t IdentProprietaire = 0;  // a user copy
};
// The base has to be named here for its fields to be reached through the description; just the
// added field is listed.
BOOST_DESCRIBE_STRUCT(TypeNetEntreprise, (TypeNetEntrepriseAvant11_0_0), (IdentProprietaire))

template <class F>
class TNetEntreprise_Base : public TNetXiKCType<TypeEntreprise, F> {
 public:
  using TNetXiKCType<TypeEntreprise, F>::TNetXiKCType;
  // The owner is read from a record that holds it; else none.
  Intf<IResultat> EnregistrementVersArticle(const F& f, TypeEntreprise& a, TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeEntreprise& a, F& f, TypeNetCommande, uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

// The template's owner code is tied to the exact type TypeNetEntreprise. A later record derived
// from it would lose the owner in both conversions and in the export unless the type tests in the
// source file change too.
class TNetEntreprise : public TNetEntreprise_Base<TypeNetEntreprise> {
  KC_CLASSE(TNetEntreprise, TNetXiKC)

 public:
  using TNetEntreprise_Base::TNetEntreprise_Base;
};

// Differs from TNetEntreprise by its record type alone. TInstanciateurEntreprise::Declaration
// lists it for the files older than 11.0.0.
class TNetEntrepriseAvant11_0_0 : public TNetEntreprise_Base<TypeNetEntrepriseAvant11_0_0> {
  KC_CLASSE(TNetEntrepriseAvant11_0_0, TNetXiKC)

 public:
  using TNetEntreprise_Base::TNetEntreprise_Base;
};

// --- "MAITREDESTAGE"

struct TypeNetMaitreDeStageAvant11_0_4 {
  uint32_t Ident = 0;
  // An ident as used in the file, despite the name; the same goes for NumeroEntreprise and
  // NumeroFonction below.
  uint32_t NumeroCivilite = 0;
  std::string Nom;
  std::string Prenoms;
  std::string Email;
  std::string TelephoneFixe;
  TypeTelephonePortable TelephonePortable;
  std::string Fax;
  uint32_t NumeroEntreprise = 0;
  uint32_t NumeroFonction = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetMaitreDeStageAvant11_0_4, (),
                      (Ident, NumeroCivilite, Nom, Prenoms, Email, TelephoneFixe, TelephonePortable, Fax,
                       NumeroEntreprise, NumeroFonction))

struct TypeNetMaitreDeStage : TypeNetMaitreDeStageAvant11_0_4 {
  uint32_t IdentProprietaire = 0;  // a user copy
};
BOOST_DESCRIBE_STRUCT(TypeNetMaitreDeStage, (TypeNetMaitreDeStageAvant11_0_4), (IdentProprietaire))

template <class F>
class TNetMaitreDeStage_Base : public TNetXiKCType<TypeMaitreDeStage, F> {
 public:
  using TNetXiKCType<TypeMaitreDeStage, F>::TNetXiKCType;
  // As for the companies, a record without an owner gives owner 0.
  Intf<IResultat> EnregistrementVersArticle(const F& f, TypeMaitreDeStage& a, TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeMaitreDeStage& a, F& f, TypeNetCommande, uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

// Here too the owner code tests for the exact record type, TypeNetMaitreDeStage.
class TNetMaitreDeStage : public TNetMaitreDeStage_Base<TypeNetMaitreDeStage> {
  KC_CLASSE(TNetMaitreDeStage, TNetXiKC)

 public:
  using TNetMaitreDeStage_Base::TNetMaitreDeStage_Base;
};

class TNetMaitreDeStageAvant11_0_4 : public TNetMaitreDeStage_Base<TypeNetMaitreDeStageAvant11_0_4> {
  KC_CLASSE(TNetMaitreDeStageAvant11_0_4, TNetXiKC)

 public:
  using TNetMaitreDeStage_Base::TNetMaitreDeStage_Base;
};

struct TInstanciateurActiviteEntreprise {
  static TDeclarationTable Declaration();
  // The member hides the namespace function of the same name and takes one argument, so the call
  // wouldn't compile without the kc::.
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};
struct TInstanciateurFonctionDansEntreprise {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};
// Declaration adds the older class and its version bound, so Instancier needs no version test of
// its own; the supervisors work the same way.
struct TInstanciateurEntreprise {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};
struct TInstanciateurMaitreDeStage {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
