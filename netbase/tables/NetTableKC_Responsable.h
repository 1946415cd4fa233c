#pragma once
// "RSP": the guardians of the students, and "REB": the links between a
// student and a guardian, both from file version 8.0.0.0 on. Guardians of
// files older than 12.0.0 had no identities: once the whole base is read,
// each guardian of such a file gets one, with a login made from the surname
// and a generated password, hidden.

#include <cstdint>
#include <string>

#include "model/Authentifiants.h"
#include "model/Responsables.h"
#include "netbase/tables/NetHelperKC_Adresse.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetResponsable {
  uint32_t Ident = 0;
  std::string Nom;
  std::string Prenoms;
  TypeNetAdresse Adresse;
  std::string EMail;
  uint32_t IdentSituation = 0;
  uint32_t IdentCivilite = 0;
  std::string TelephoneFixe;
  bool PortableModifie = false;
  TypeTelephonePortable TelephonePortable;
  std::string TelephoneBureau;
  bool SMSAutorise = false;
  bool DestinataireEnvoiInfo = false;
  uint32_t IdentProfession = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetResponsable, (),
                      (Ident, Nom, Prenoms, Adresse, EMail, IdentSituation, IdentCivilite, TelephoneFixe,
                       PortableModifie, TelephonePortable, TelephoneBureau, SMSAutorise, DestinataireEnvoiInfo,
                       IdentProfession))

struct TypeNetResponsableAvant_10_0_0 {
  uint32_t Ident = 0;
  std::string Nom;
  std::string Prenoms;
  TypeNetAdresse Adresse;
  std::string EMail;
  bool EMailModifier = false;  // ignored
  uint32_t IdentSituation = 0;
  uint32_t IdentCivilite = 0;
  std::string TelephoneFixe;
  bool PortableModifie = false;
  TypeTelephonePortable TelephonePortable;
  std::string TelephoneBureau;
  bool SMSAutorise = false;
  bool DestinataireEnvoiInfo = false;
  uint32_t IdentProfession = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetResponsableAvant_10_0_0, (),
                      (Ident, Nom, Prenoms, Adresse, EMail, EMailModifier, IdentSituation, IdentCivilite,
                       TelephoneFixe, PortableModifie, TelephonePortable, TelephoneBureau, SMSAutorise,
                       DestinataireEnvoiInfo, IdentProfession))

// The three readers: strings, Booleans and the mobile copied as stored, the
// situation, civility and profession lenient.
template <class F, template <class, class> class B>
class TNetResponsable_Base : public B<TypeResponsable, F> {
 public:
  using B<TypeResponsable, F>::B;
  Intf<IResultat> EnregistrementVersArticle(const F& f, TypeResponsable& a, TypeNetCommande) override;
};

class TNetResponsable : public TNetResponsable_Base<TypeNetResponsable, TNetXiKCType> {
  KC_CLASSE(TNetResponsable, TNetXiKC)

 public:
  using TNetResponsable_Base::TNetResponsable_Base;
  // The three references optional.
  Intf<IResultat> ArticleVersEnregistrement(const TypeResponsable& a, TypeNetResponsable& f, TypeNetCommande,
                                            uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

class TNetResponsableAvant_12_0_0 : public TNetResponsable_Base<TypeNetResponsable, TNetXiKCTypeAncien> {
  KC_CLASSE(TNetResponsableAvant_12_0_0, TNetXiKC)

 public:
  using TNetResponsable_Base::TNetResponsable_Base;
};

class TNetResponsableAvant_10_0_0 : public TNetResponsable_Base<TypeNetResponsableAvant_10_0_0, TNetXiKCTypeAncien> {
  KC_CLASSE(TNetResponsableAvant_10_0_0, TNetXiKC)

 public:
  using TNetResponsable_Base::TNetResponsable_Base;
};

// After the whole read of a file older than 12.0.0 holding "RSP": each
// guardian, in ascending article number, gets an identity (login the
// surname without blanks, "Responsable" when nothing is left, made unique
// among guardians; a generated password, hidden). A failure for one
// guardian is a read error naming that guardian; the next ones go on.
class TCreerAutentifiantResponsableAvant12_0_0
    : public TImplemente<TObjetInterfacable, IConvertisseurPostLecture> {
 public:
  static constexpr const char* kNom = "CreerAutentifiantResponsableAvant12_0_0";
  explicit TCreerAutentifiantResponsableAvant12_0_0(TBaseXi* base) : TImplemente(true), FBaseXiKC(base) {}
  void Executer(Intf<IResultat>& erreurs) override;

 private:
  TBaseXi* FBaseXiKC;
};

struct TInstanciateurResponsable {
  static TDeclarationTable Declaration();
  // Registers the identities' converter when the table is made for a file
  // older than 12.0.0.
  static TNetXi* Instancier(TNetBaseTrans& base);
};

// --- "REB"

struct TypeNetRelationEleveResponsable {
  uint32_t Ident = 0;
  uint32_t IdentEleve = 0;
  uint32_t IdentResponsable = 0;
  uint32_t Niveau = 0;
  uint32_t IdentLienParente = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetRelationEleveResponsable, (),
                      (Ident, IdentEleve, IdentResponsable, Niveau, IdentLienParente))

struct TypeNetRelationEleveResponsableAvant12_0_0 {
  uint32_t Ident = 0;
  uint32_t IdentEleve = 0;
  uint32_t IdentResponsable = 0;
  uint32_t Niveau = 0;
  uint32_t IdentLienParente = 0;
  bool DestinataireBulletin = false;  // ignored
  bool DestinataireCourrier = false;  // ignored
};
BOOST_DESCRIBE_STRUCT(TypeNetRelationEleveResponsableAvant12_0_0, (),
                      (Ident, IdentEleve, IdentResponsable, Niveau, IdentLienParente, DestinataireBulletin,
                       DestinataireCourrier))

// Reading: the student, guardian and family link lenient. Writing: the
// student and guardian required, the link optional.
template <class F>
class TNetRelationEleveResponsable_Base : public TNetXiKCType<TypeRelationEleveResponsable, F> {
 public:
  using TNetXiKCType<TypeRelationEleveResponsable, F>::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const F& f, TypeRelationEleveResponsable& a, TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeRelationEleveResponsable& a, F& f, TypeNetCommande,
                                            uint32_t) override;
};

class TNetRelationEleveResponsable : public TNetRelationEleveResponsable_Base<TypeNetRelationEleveResponsable> {
  KC_CLASSE(TNetRelationEleveResponsable, TNetXiKC)

 public:
  using TNetRelationEleveResponsable_Base::TNetRelationEleveResponsable_Base;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

class TNetRelationEleveResponsableAvant12_0_0
    : public TNetRelationEleveResponsable_Base<TypeNetRelationEleveResponsableAvant12_0_0> {
  KC_CLASSE(TNetRelationEleveResponsableAvant12_0_0, TNetXiKC)

 public:
  using TNetRelationEleveResponsable_Base::TNetRelationEleveResponsable_Base;
};

struct TInstanciateurRelationEleveResponsable {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
