#pragma once
// "RESSOURCE": every resource of the timetable in one table, told apart by
// genre (teachers, groups, classes, TD and option groups, rooms), each genre
// storing only its own fields. Present in every file version, with three
// readers of older files:
//   below 10.0.0  no long label, quotas in hundredths of an hour, logins and
//                 password in clear, the e-mails of the people who look
//                 after a room, no colour nor hourly cost;
//   below 11.0.0  the same with colour and hourly cost, without e-mails;
//   below 12.0.0  minutes, long label, memo, templates; no tax code, photo,
//                 authorisation profile nor ECTS values.
// The logins of older files become identities and the e-mails staff
// members once the resource is in (post-read actions); converters give such
// bases the main header, the default templates and the predefined profile.
//
// A stored genre beyond the rooms refuses the article with a read error.
// The clear texts of older records go only into the scrambled records'
// setters: never into a trace, a report, a journal or an exception text.

#include <cstdint>
#include <string>

#include "model/Ressources.h"
#include "netbase/tables/NetHelperKC_Adresse.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetTelephoneProfesseur {
  std::string Fixe;
  TypeTelephonePortable Portable;
  std::string Bureau;
};
BOOST_DESCRIBE_STRUCT(TypeNetTelephoneProfesseur, (), (Fixe, Portable, Bureau))

struct TypeNetTelephoneProfesseurAvant_12_0_0 {
  std::string Fixe;
  TypeTelephonePortable Portable;
};
BOOST_DESCRIBE_STRUCT(TypeNetTelephoneProfesseurAvant_12_0_0, (), (Fixe, Portable))

struct TypeNetInfoNaissanceProfesseur {
  TDateTime Date;
  int32_t IdentLieu = 0;  // a place
};
BOOST_DESCRIBE_STRUCT(TypeNetInfoNaissanceProfesseur, (), (Date, IdentLieu))

struct TypeNetInfoNaissanceProfesseurAvant_12_0_0 {
  TDateTime Date;
};
BOOST_DESCRIBE_STRUCT(TypeNetInfoNaissanceProfesseurAvant_12_0_0, (), (Date))

struct TypeNetRessource {
  uint32_t Ident = 0;
  std::string Identifiant;
  std::string Nom;
  std::string LibelleLong;
  std::string Code;
  int32_t EffectifSaisi = 0;
  bool EstPublie = false;
  int32_t MaxHeuresJour = 0;
  int32_t MaxHeuresHebdo = 0;
  TypeDomaine DomaineModifie;
  uint32_t IdentProprietaire = 0;
  uint32_t Genre = 0;  // TypeGenreRessource, its low byte
  int32_t QuotiteService = 0;
  int32_t QuotiteT1 = 0;
  int32_t QuotiteT1MaxHebdo = 0;
  int32_t QuotiteT1MaxCycle = 0;
  int32_t QuotiteT2 = 0;
  int32_t QuotiteT3 = 0;
  int32_t NombreMoisDeTravail = 0;
  int32_t QuotiteMensuelle = 0;
  uint32_t ModeCalculHS = 0;  // TypeModeCalculHS
  uint32_t IdentCivilite = 0;
  uint32_t IdentStatut = 0;
  std::string Prenom;
  std::string Email;
  std::string NomJF;
  TypeNetAdresse Adresse;
  TypeNetTelephoneProfesseur Telephone;
  TypeNetInfoNaissanceProfesseur InfoNaissance;
  uint32_t IdentCalendrier = 0;
  bool LiensSelonEleves = false;
  uint32_t NombreSalles = 0;
  uint32_t Protection = 0;  // TypeProtectionAcces
  uint32_t IdentSite = 0;
  int32_t JoursParAnMaximum = 0;
  int32_t JoursParSemaineMaximum = 0;
  int32_t DemiJoursParSemaineMaximum = 0;
  bool AvecReceptionSMS = false;
  bool AvecReceptionEMAIL = false;
  bool AccessibleALaReservation = false;
  TColor Couleur = 0;
  uint32_t CoutHoraire = 0;
  uint32_t PeriodeVespraDeporte = 0;  // TypePeriodeVespraDeporte
  std::string Memo;
  std::string CodeFiscal;
  uint32_t IdentMaquetteReleve = 0;
  uint32_t IdentMaquetteBulletin = 0;
  uint32_t IdentPhoto = 0;
  uint32_t IdentAutorisation = 0;
  bool ECTSAttributionParModule = false;
  bool ECTSAvecRattrapage = false;
  uint16_t ECTSNoteSeuilRattrapage = 0;  // a packed mark
};
BOOST_DESCRIBE_STRUCT(TypeNetRessource, (),
                      (Ident, Identifiant, Nom, LibelleLong, Code, EffectifSaisi, EstPublie, MaxHeuresJour,
                       MaxHeuresHebdo, DomaineModifie, IdentProprietaire, Genre, QuotiteService, QuotiteT1,
                       QuotiteT1MaxHebdo, QuotiteT1MaxCycle, QuotiteT2, QuotiteT3, NombreMoisDeTravail,
                       QuotiteMensuelle, ModeCalculHS, IdentCivilite, IdentStatut, Prenom, Email, NomJF, Adresse,
                       Telephone, InfoNaissance, IdentCalendrier, LiensSelonEleves, NombreSalles, Protection,
                       IdentSite, JoursParAnMaximum, JoursParSemaineMaximum, DemiJoursParSemaineMaximum,
                       AvecReceptionSMS, AvecReceptionEMAIL, AccessibleALaReservation, Couleur, CoutHoraire,
                       PeriodeVespraDeporte, Memo, CodeFiscal, IdentMaquetteReleve, IdentMaquetteBulletin, IdentPhoto,
                       IdentAutorisation, ECTSAttributionParModule, ECTSAvecRattrapage, ECTSNoteSeuilRattrapage))

struct TypeNetRessourceAvant_12_0_0 {
  uint32_t Ident = 0;
  std::string Identifiant;
  std::string Nom;
  std::string LibelleLong;
  std::string Code;
  int32_t EffectifSaisi = 0;
  bool EstPublie = false;
  bool HorsEnseignement = false;
  int32_t MaxHeuresJour = 0;
  int32_t MaxHeuresHebdo = 0;
  TypeDomaine DomaineModifie;
  uint32_t IdentProprietaire = 0;
  uint32_t Genre = 0;
  int32_t QuotiteService = 0;
  int32_t QuotiteT1 = 0;
  int32_t QuotiteT1MaxHebdo = 0;
  int32_t QuotiteT1MaxCycle = 0;
  int32_t QuotiteT2 = 0;
  int32_t QuotiteT3 = 0;
  int32_t NombreMoisDeTravail = 0;
  int32_t QuotiteMensuelle = 0;
  uint32_t ModeCalculHS = 0;
  uint32_t IdentCivilite = 0;
  uint32_t IdentStatut = 0;
  std::string Prenom;
  std::string Email;
  std::string NomJF;
  TypeNetAdresse Adresse;
  TypeNetTelephoneProfesseurAvant_12_0_0 Telephone;
  TypeNetInfoNaissanceProfesseurAvant_12_0_0 InfoNaissance;
  uint32_t IdentCalendrier = 0;
  bool LiensSelonEleves = false;
  uint32_t NombreSalles = 0;
  uint32_t Protection = 0;
  uint32_t IdentSite = 0;
  int32_t JoursParAnMaximum = 0;
  int32_t JoursParSemaineMaximum = 0;
  int32_t DemiJoursParSemaineMaximum = 0;
  bool AvecReceptionSMS = false;
  bool AvecReceptionEMAIL = false;
  bool AccessibleALaReservation = false;
  TColor Couleur = 0;
  uint32_t CoutHoraire = 0;
  uint32_t PeriodeVespraDeporte = 0;
  std::string Memo;
  uint32_t IdentMaquetteReleve = 0;
  uint32_t IdentMaquetteBulletin = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetRessourceAvant_12_0_0, (),
                      (Ident, Identifiant, Nom, LibelleLong, Code, EffectifSaisi, EstPublie, HorsEnseignement,
                       MaxHeuresJour, MaxHeuresHebdo, DomaineModifie, IdentProprietaire, Genre, QuotiteService,
                       QuotiteT1, QuotiteT1MaxHebdo, QuotiteT1MaxCycle, QuotiteT2, QuotiteT3, NombreMoisDeTravail,
                       QuotiteMensuelle, ModeCalculHS, IdentCivilite, IdentStatut, Prenom, Email, NomJF, Adresse,
                       Telephone, InfoNaissance, IdentCalendrier, LiensSelonEleves, NombreSalles, Protection,
                       IdentSite, JoursParAnMaximum, JoursParSemaineMaximum, DemiJoursParSemaineMaximum,
                       AvecReceptionSMS, AvecReceptionEMAIL, AccessibleALaReservation, Couleur, CoutHoraire,
                       PeriodeVespraDeporte, Memo, IdentMaquetteReleve, IdentMaquetteBulletin))

// The fields the two oldest records share up to the room's site.
struct TypeNetRessourceAvant_11_0_0_Debut {
  uint32_t Ident = 0;
  std::string IdentifiantConnexion;  // in clear
  std::string Identifiant;
  std::string IdentifiantCAS;
  std::string Nom;
  std::string Code;
  int32_t TauxOccupation = 0;
  int32_t EffectifSaisi = 0;
  bool EstPublie = false;
  bool HorsEnseignement = false;
  int32_t MaxHeuresJour = 0;
  int32_t MaxHeuresHebdo = 0;
  TypeDomaine DomaineModifie;
  uint32_t IdentProprietaire = 0;
  uint32_t Genre = 0;
  int32_t QuotiteService = 0;  // hundredths of an hour, as the other quotas
  int32_t QuotiteT1 = 0;
  int32_t QuotiteT1MaxHebdo = 0;
  int32_t QuotiteT1MaxCycle = 0;
  int32_t QuotiteT2 = 0;
  int32_t QuotiteT3 = 0;
  int32_t NombreMoisDeTravail = 0;
  int32_t QuotiteMensuelle = 0;
  uint32_t ModeCalculHS = 0;
  uint32_t IdentCivilite = 0;
  uint32_t IdentStatut = 0;
  std::string MotDePasse;  // in clear
  std::string Prenom;
  std::string Email;
  std::string NomJF;
  TypeNetAdresse Adresse;
  TypeNetTelephoneProfesseurAvant_12_0_0 Telephone;
  TypeNetInfoNaissanceProfesseurAvant_12_0_0 InfoNaissance;
  uint32_t IdentCalendrier = 0;
  bool LiensSelonEleves = false;
  uint32_t NombreSalles = 0;
  uint32_t Protection = 0;
  uint32_t IdentSite = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetRessourceAvant_11_0_0_Debut, (),
                      (Ident, IdentifiantConnexion, Identifiant, IdentifiantCAS, Nom, Code, TauxOccupation,
                       EffectifSaisi, EstPublie, HorsEnseignement, MaxHeuresJour, MaxHeuresHebdo, DomaineModifie,
                       IdentProprietaire, Genre, QuotiteService, QuotiteT1, QuotiteT1MaxHebdo, QuotiteT1MaxCycle,
                       QuotiteT2, QuotiteT3, NombreMoisDeTravail, QuotiteMensuelle, ModeCalculHS, IdentCivilite,
                       IdentStatut, MotDePasse, Prenom, Email, NomJF, Adresse, Telephone, InfoNaissance,
                       IdentCalendrier, LiensSelonEleves, NombreSalles, Protection, IdentSite))

struct TypeNetRessourceAvant_11_0_0 : TypeNetRessourceAvant_11_0_0_Debut {
  int32_t JoursParAnMaximum = 0;
  int32_t JoursParSemaineMaximum = 0;
  int32_t DemiJoursParSemaineMaximum = 0;
  bool AvecReceptionSMS = false;
  bool AvecReceptionEMAIL = false;
  bool AccessibleALaReservation = false;
  TColor Couleur = 0;
  uint32_t CoutHoraire = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetRessourceAvant_11_0_0, (TypeNetRessourceAvant_11_0_0_Debut),
                      (JoursParAnMaximum, JoursParSemaineMaximum, DemiJoursParSemaineMaximum, AvecReceptionSMS,
                       AvecReceptionEMAIL, AccessibleALaReservation, Couleur, CoutHoraire))

struct TypeNetRessourceAvant_10_0_0 : TypeNetRessourceAvant_11_0_0_Debut {
  std::string EmailResponsable;  // addresses separated by ";"
  int32_t JoursParAnMaximum = 0;
  int32_t JoursParSemaineMaximum = 0;
  int32_t DemiJoursParSemaineMaximum = 0;
  bool AvecReceptionSMS = false;
  bool AvecReceptionEMAIL = false;
  bool AccessibleALaReservation = false;
};
BOOST_DESCRIBE_STRUCT(TypeNetRessourceAvant_10_0_0, (TypeNetRessourceAvant_11_0_0_Debut),
                      (EmailResponsable, JoursParAnMaximum, JoursParSemaineMaximum, DemiJoursParSemaineMaximum,
                       AvecReceptionSMS, AvecReceptionEMAIL, AccessibleALaReservation))

// A mobile prefix as stored: blanks trimmed at both ends, one leading "+"
// removed.
std::string NormaliserIndicatif(const std::string& indicatif);

// The reading steps every reader shares, over the fields its record has.
class TNetRessource_Commun {
 protected:
  // Genre, defaults of the genre (InitialiserRessource) and the fields all
  // genres copy.
  static void Debut(TXiRessource& ressources, const auto& f, TypeRessource& a);
  // The genre steps of the references: room's site, group's calendar,
  // teacher's civility, status and address.
  static void References(TBaseXi* base, TXiClientServeur_* xi, const auto& f, TypeRessource& a, Intf<IResultat>& e);
  // The time-grid adaptation, when the base has a conversion manager.
  static void AdapterGrilleHoraire(TBaseXi* base, TypeRessource& a);
};

class TNetRessource : public TNetXiKCType<TypeRessource, TypeNetRessource>, TNetRessource_Commun {
  KC_CLASSE(TNetRessource, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRessource& f, TypeRessource& a, TypeNetCommande) override;
  // A teacher's civility, place of birth and profile are written when
  // present (ident 0 otherwise, without error).
  Intf<IResultat> ArticleVersEnregistrement(const TypeRessource& a, TypeNetRessource& f, TypeNetCommande,
                                            uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

class TNetRessourceAvant_12_0_0 : public TNetXiKCTypeAncien<TypeRessource, TypeNetRessourceAvant_12_0_0>,
                                  TNetRessource_Commun {
  KC_CLASSE(TNetRessourceAvant_12_0_0, TNetXiKC)

 public:
  using TNetXiKCTypeAncien::TNetXiKCTypeAncien;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRessourceAvant_12_0_0& f, TypeRessource& a,
                                            TypeNetCommande) override;
};

// The two readers of files older than 11.0.0.
template <class F>
class TNetRessourceAvant_11_0_0_Base : public TNetXiKCTypeAncien<TypeRessource, F>, protected TNetRessource_Commun {
 public:
  using TNetXiKCTypeAncien<TypeRessource, F>::TNetXiKCTypeAncien;
  Intf<IResultat> EnregistrementVersArticle(const F& f, TypeRessource& a, TypeNetCommande) override;
};

class TNetRessourceAvant_11_0_0 : public TNetRessourceAvant_11_0_0_Base<TypeNetRessourceAvant_11_0_0> {
  KC_CLASSE(TNetRessourceAvant_11_0_0, TNetXiKC)

 public:
  using TNetRessourceAvant_11_0_0_Base::TNetRessourceAvant_11_0_0_Base;
};

class TNetRessourceAvant_10_0_0 : public TNetRessourceAvant_11_0_0_Base<TypeNetRessourceAvant_10_0_0> {
  KC_CLASSE(TNetRessourceAvant_10_0_0, TNetXiKC)

 public:
  using TNetRessourceAvant_11_0_0_Base::TNetRessourceAvant_11_0_0_Base;
};

// The identities of a teacher or a room of a file older than 11.0.0, once
// the resource is in: a teacher's login (unique among teachers; made from
// the surname when empty) with the stored password, hidden, and a CAS
// identity when a CAS login was stored; a room's login made from its name
// with a generated password, hidden (its stored login and password are
// ignored).
class TActionPLAIdentifiantsRessourceAvant11_0_0 : public TActionPostLectureArticleKC {
 public:
  using TActionPostLectureArticleKC::TActionPostLectureArticleKC;
  void Init() override;
  void SetInfos(const std::string& identifiantConnexion, const std::string& identifiantCAS,
                const std::string& motDePasse);
  Intf<IResultat> Executer(uint32_t numeroArticle) override;

 private:
  TypeLoginChiffre FIdentifiantConnexion;
  TypeLoginChiffre FIdentifiantCAS;
  TypeMotDePasseChiffre FMotDePasse;
};

// The people who look after a room of a file older than 10.0.0, from its
// ";"-separated e-mail addresses: an existing staff member named after the
// part before the "@" (without first name) is linked to the room; otherwise
// a staff member is made with an identity and a generated password, then
// linked. A failure skips that address only.
class TActionPLACreationLogisticienDepuisEmailResponsableSalle : public TActionPostLectureArticleKC {
 public:
  using TActionPostLectureArticleKC::TActionPostLectureArticleKC;
  void Init() override;
  void SetInfos(const std::string& email);
  Intf<IResultat> Executer(uint32_t numeroArticle) override;

 private:
  std::string FEmail;
};

// Runs the initial articles of some tables (the flag False) after the table
// it follows: the main header, the default templates or the predefined
// profile that an older base lacks.
class TCreationArticlesParDefaut : public TImplemente<TObjetInterfacable, IConvertisseurPostTable> {
 public:
  TCreationArticlesParDefaut(TBaseXi* base, std::vector<const std::type_info*> tables)
      : TImplemente(true), FBaseXiKC(base), FTables(std::move(tables)) {}
  void ConvertirPostTable(Intf<IResultat>& erreurs);
  void Executer(const std::type_info&, Intf<IResultat>& erreurs) override { ConvertirPostTable(erreurs); }

 private:
  TBaseXi* FBaseXiKC;
  std::vector<const std::type_info*> FTables;
};

// The main letter header; the default report-card and transcript templates;
// the predefined teachers' profile.
class TCreationEntetesParDefaut : public TCreationArticlesParDefaut {
 public:
  explicit TCreationEntetesParDefaut(TBaseXi* base);
};
class TCreationMaquettesParDefautBulletinEtReleve : public TCreationArticlesParDefaut {
 public:
  explicit TCreationMaquettesParDefautBulletinEtReleve(TBaseXi* base);
};
class TCreationAutorisationProfesseurParDefaut : public TCreationArticlesParDefaut {
 public:
  explicit TCreationAutorisationProfesseurParDefaut(TBaseXi* base);
};

// Adds no step of its own.
class TGestionnaireArticlesInitiauxRessource : public TGestionnaireArticlesInitiauxKC {
 public:
  using TGestionnaireArticlesInitiauxKC::TGestionnaireArticlesInitiauxKC;
};

struct TInstanciateurRessource {
  static TDeclarationTable Declaration();
  // The table, its post-read actions and converters by file version.
  static TNetXi* Instancier(TNetBaseTrans& base);
};

}  // namespace kc
