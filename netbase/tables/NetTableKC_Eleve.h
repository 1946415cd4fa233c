#pragma once
// "ELEVE": the students, in every file version. Files older than 11.0.0 kept
// the login, the CAS login and the password (in clear) in the student
// record: their reader hands them to a post-read action that makes the
// student's identities. Files from 11.0.0 to below 12.0.0 lack the
// social-security, comment, contribution, contract and insurers' fields.
//
// "RelationRessourceEleve" (mixed case): the students of a resource, in
// every file version.
//
// The clear texts of older records go only into the scrambled records'
// setters: never into a trace, a report, a journal or an exception text.

#include <cstdint>
#include <string>

#include "model/Authentifiants.h"
#include "model/Eleves.h"
#include "model/RelationsCours.h"
#include "netbase/tables/NetHelperKC_Adresse.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetInfoNaissance {
  TDateTime Date;
  uint32_t IdentLieu = 0;  // a place ("LIEU")
  uint32_t IdentPays = 0;  // the country of nationality
  bool Sexe = false;
};
BOOST_DESCRIBE_STRUCT(TypeNetInfoNaissance, (), (Date, IdentLieu, IdentPays, Sexe))

struct TypeNetInfoAnnee {
  bool Redoublant = false;
  std::string Cursus;
  uint32_t IdentModaliteAdmission = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetInfoAnnee, (), (Redoublant, Cursus, IdentModaliteAdmission))

struct TypeNetEleve {
  uint32_t Ident = 0;
  std::string Identifiant;
  uint32_t IdentCivilite = 0;
  std::string Nom;
  std::string NomJF;
  std::string Prenom;
  TypeNetAdresse Adresse;
  TypeTelephoneEleve Telephone;
  std::string NumeroNational;
  std::string NumeroSecuriteS;
  std::string CleSecuriteS;
  std::string Commentaire;
  TypeCotisation Cotisation = TypeCotisation::TC_Sans;
  std::string NumeroContrat;
  uint32_t IdentAssurance = 0;
  uint32_t IdentMutuelle = 0;
  uint32_t IdentMotifCotisation = 0;
  TypeNetInfoNaissance InfoNaissance;
  TypeNetInfoAnnee InfoAnnee;
  std::string Email;
  bool EstPublie = false;
  uint32_t IdentProprietaire = 0;
  bool AvecReceptionSMS = false;
  bool DestinataireEnvoiInfo = false;
  uint32_t IdentPhoto = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetEleve, (),
                      (Ident, Identifiant, IdentCivilite, Nom, NomJF, Prenom, Adresse, Telephone, NumeroNational,
                       NumeroSecuriteS, CleSecuriteS, Commentaire, Cotisation, NumeroContrat, IdentAssurance,
                       IdentMutuelle, IdentMotifCotisation, InfoNaissance, InfoAnnee, Email, EstPublie,
                       IdentProprietaire, AvecReceptionSMS, DestinataireEnvoiInfo, IdentPhoto))

struct TypeNetEleveAvant_12_0_0 {
  uint32_t Ident = 0;
  std::string Identifiant;
  uint32_t IdentCivilite = 0;
  std::string Nom;
  std::string NomJF;
  std::string Prenom;
  TypeNetAdresse Adresse;
  TypeTelephoneEleve Telephone;
  std::string NumeroNational;
  TypeNetInfoNaissance InfoNaissance;
  TypeNetInfoAnnee InfoAnnee;
  std::string Email;
  bool EstPublie = false;
  uint32_t IdentProprietaire = 0;
  bool AvecReceptionSMS = false;
  bool DestinataireEnvoiInfo = false;
  uint32_t IdentPhoto = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetEleveAvant_12_0_0, (),
                      (Ident, Identifiant, IdentCivilite, Nom, NomJF, Prenom, Adresse, Telephone, NumeroNational,
                       InfoNaissance, InfoAnnee, Email, EstPublie, IdentProprietaire, AvecReceptionSMS,
                       DestinataireEnvoiInfo, IdentPhoto))

struct TypeNetEleveAvant_11_0_0 {
  uint32_t Ident = 0;
  std::string IdentifiantConnexion;  // in clear
  std::string Identifiant;
  std::string IdentifiantCAS;
  uint32_t IdentCivilite = 0;
  std::string Nom;
  std::string NomJF;
  std::string Prenom;
  TypeNetAdresse Adresse;
  TypeTelephoneEleve Telephone;
  std::string NumeroNational;
  TypeNetInfoNaissance InfoNaissance;
  TypeNetInfoAnnee InfoAnnee;
  std::string Email;
  bool EstPublie = false;
  std::string MotDePasse;  // in clear
  uint32_t IdentProprietaire = 0;
  bool AvecReceptionSMS = false;
  bool DestinataireEnvoiInfo = false;
};
BOOST_DESCRIBE_STRUCT(TypeNetEleveAvant_11_0_0, (),
                      (Ident, IdentifiantConnexion, Identifiant, IdentifiantCAS, IdentCivilite, Nom, NomJF, Prenom,
                       Adresse, Telephone, NumeroNational, InfoNaissance, InfoAnnee, Email, EstPublie, MotDePasse,
                       IdentProprietaire, AvecReceptionSMS, DestinataireEnvoiInfo))

// What the three readers share: every field the record has; the fields it
// lacks are left as the cleared record holds them (empty, TC_Sans, none).
// References are lenient: reading never reports one.
template <class F, template <class, class> class B>
class TNetEleve_Base : public B<TypeEleve, F> {
 public:
  using B<TypeEleve, F>::B;
  Intf<IResultat> EnregistrementVersArticle(const F& f, TypeEleve& a, TypeNetCommande) override;
};

class TNetEleve : public TNetEleve_Base<TypeNetEleve, TNetXiKCType> {
  KC_CLASSE(TNetEleve, TNetXiKC)

 public:
  using TNetEleve_Base::TNetEleve_Base;
  // The civility, insurer, mutual insurer and contribution reason required,
  // the other references optional; the prefix written as stored.
  Intf<IResultat> ArticleVersEnregistrement(const TypeEleve& a, TypeNetEleve& f, TypeNetCommande, uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  // "COTISATION": empty, "Oui" or "Non".
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

class TNetEleveAvant_12_0_0 : public TNetEleve_Base<TypeNetEleveAvant_12_0_0, TNetXiKCTypeAncien> {
  KC_CLASSE(TNetEleveAvant_12_0_0, TNetXiKC)

 public:
  using TNetEleve_Base::TNetEleve_Base;
};

class TNetEleveAvant_11_0_0 : public TNetEleve_Base<TypeNetEleveAvant_11_0_0, TNetXiKCTypeAncien> {
  KC_CLASSE(TNetEleveAvant_11_0_0, TNetXiKC)

 public:
  using TNetEleve_Base::TNetEleve_Base;
  // The logins and password go to the identities' action.
  Intf<IResultat> EnregistrementVersArticle(const TypeNetEleveAvant_11_0_0& f, TypeEleve& a,
                                            TypeNetCommande commande) override;
};

// The identities of a student of a file older than 11.0.0, once the student
// is in: the login (unique among students' identities, blanks removed; made
// from the surname when empty, "Eleve" when the surname has no character
// left) with the stored password, hidden; a CAS identity with an empty
// password when a CAS login was stored.
class TActionPLIdentifiantsEleveAvant11_0_0 : public TActionPostLectureArticleKC {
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

// A login proposal without blanks, or `parDefaut` when nothing is left.
std::string PropositionLogin(const std::string& nom, const std::string& parDefaut);

struct TInstanciateurEleve {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

// --- "RelationRessourceEleve"

struct TypeNetRelationRessourceEleve {
  uint32_t Ident = 0;
  TypeGenreRessource GenreRessource = TypeGenreRessource::Professeur;
  uint32_t IdentRessource = 0;
  uint32_t IdentEleve = 0;
  TDateTime DateEntree;
  TDateTime DateSortie;
};
BOOST_DESCRIBE_STRUCT(TypeNetRelationRessourceEleve, (),
                      (Ident, GenreRessource, IdentRessource, IdentEleve, DateEntree, DateSortie))

// The resource and the student required both ways.
class TNetRelationRessourceEleve
    : public TNetXiKCType<TypeRelationRessourceEleve, TypeNetRelationRessourceEleve> {
  KC_CLASSE(TNetRelationRessourceEleve, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRelationRessourceEleve& f, TypeRelationRessourceEleve& a,
                                            TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeRelationRessourceEleve& a, TypeNetRelationRessourceEleve& f,
                                            TypeNetCommande, uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

struct TInstanciateurRelationRessourceEleve {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
