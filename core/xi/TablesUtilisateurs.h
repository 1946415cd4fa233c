#pragma once
// The six tables of the users base: the accounts of the online service, the
// groups of users with their rights, the users, the data servers (one per
// published planning), their secondary servers, and the assignment of each
// user to a group on each data server. Each is a client-server table; the
// groups and users keep a set of protected numbers and the numbers of their
// reserved articles, which a transaction level saves and restores.
//
// A users base synchronises itself with another one, table by table, in
// three passes: MarquerNonSynchronises on all, SynchroniserDepuis on all,
// SupprimerNonSynchronises on all.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/base/DateTime.h"
#include "core/xi/ChampsChiffres.h"
#include "core/xi/Listes.h"
#include "core/xi/XiClientServeur.h"

namespace kc {

enum class TypeGenreAutorisation : uint8_t { GA_Admin, GA_Modif, GA_ModifRestreinte, GA_Consult };
BOOST_DESCRIBE_ENUM(TypeGenreAutorisation, GA_Admin, GA_Modif, GA_ModifRestreinte, GA_Consult)

enum class TypeGenreUtilisateur : uint8_t { GU_SuperUtilisateur, GU_Invite, GU_ENT, GU_SSO, GU_Standard };
BOOST_DESCRIBE_ENUM(TypeGenreUtilisateur, GU_SuperUtilisateur, GU_Invite, GU_ENT, GU_SSO, GU_Standard)

enum class TypeEtatServeur : uint8_t { ES_Arrete, ES_Lance, ES_EnService };
BOOST_DESCRIBE_ENUM(TypeEtatServeur, ES_Arrete, ES_Lance, ES_EnService)

enum class TypeGenreServeurSecondaire : uint8_t { GSS_ServeurHttp, GSS_ServeurServiceWeb, GSS_Relais };
BOOST_DESCRIBE_ENUM(TypeGenreServeurSecondaire, GSS_ServeurHttp, GSS_ServeurServiceWeb, GSS_Relais)

// The kinds of business client.
enum class TypeGenreClientMetier : uint8_t { GCM_VESPRA, GCM_ZIZAZOVAREZ };
BOOST_DESCRIBE_ENUM(TypeGenreClientMetier, GCM_VESPRA, GCM_ZIZAZOVAREZ)
using TypeConnexionAutoriseeGenreClientMetier = TTableauParEnum<TypeGenreClientMetier, bool>;
using TypeDroitsGenreClientMetier = TTableauParEnum<TypeGenreClientMetier, std::vector<uint8_t>>;

// The state of an account's link with the online service.
enum class TypeEtatParvanel : uint8_t {
  EPV_DemandeCreation, EPV_EchecCreation, EPV_Normal, EPV_DemandeModification, EPV_EchecModification,
  EPV_Fantome, EPV_DemandeSuppression
};
BOOST_DESCRIBE_ENUM(TypeEtatParvanel, EPV_DemandeCreation, EPV_EchecCreation, EPV_Normal, EPV_DemandeModification,
                    EPV_EchecModification, EPV_Fantome, EPV_DemandeSuppression)

// Where a data server or a secondary server listens and is published.
struct TypeParametresPublication {
  std::string AdresseIPEcoute;
  std::string PortTcpEcoute;
  std::string AdresseIPEcouteAdmin;
  std::string PortTcpAdmin;
  bool Chiffre = false;  // https
  std::string Racine;    // root path of the URLs
  std::vector<std::string> AdressesIPLocale;
  std::string NomMachineLocal;
  std::string AdressePublique;
  std::string PortTcpPublic;
  TDateTime DateDerniereUtilisation;
};
BOOST_DESCRIBE_STRUCT(TypeParametresPublication, (),
                      (AdresseIPEcoute, PortTcpEcoute, AdresseIPEcouteAdmin, PortTcpAdmin, Chiffre, Racine,
                       AdressesIPLocale, NomMachineLocal, AdressePublique, PortTcpPublic, DateDerniereUtilisation))

struct TypeParvanel {
  uint32_t Ident = 0;
  std::string Email;
  TypeMotDePasseChiffre MotDePasse;
  std::string Guid;
  TypeEtatParvanel Etat = TypeEtatParvanel::EPV_DemandeCreation;
  std::string Details;
  bool Synchronise = false;
};
BOOST_DESCRIBE_STRUCT(TypeParvanel, (), (Ident, Email, MotDePasse, Guid, Etat, Details, Synchronise))

struct TypeGroupeUtilisateurs {
  uint32_t Ident = 0;
  std::string Nom;
  TypeGenreAutorisation Autorisations = TypeGenreAutorisation::GA_Admin;
  TypeConnexionAutoriseeGenreClientMetier ConnexionAutorisee;
  TypeDroitsGenreClientMetier Droits;
  bool DeconnexionAuto = false;
  uint32_t DelaiDeconnexion = 0;  // seconds
  bool Synchronise = false;
  uint32_t NumeroParvanel = 0;
};
BOOST_DESCRIBE_STRUCT(TypeGroupeUtilisateurs, (),
                      (Ident, Nom, Autorisations, ConnexionAutorisee, Droits, DeconnexionAuto, DelaiDeconnexion,
                       Synchronise, NumeroParvanel))

struct TypeUtilisateur {
  uint32_t Ident = 0;
  TypeGenreUtilisateur GenreUtilisateur = TypeGenreUtilisateur::GU_SuperUtilisateur;
  std::string Civilite;
  std::string Nom;
  std::string Prenom;
  TypeLoginChiffre LoginUtilisateur;
  TypeMotDePasseChiffre MotDePasse;
  bool MDPModifiable = false;
  bool AdminPotentiel = false;
  std::string Email;
  std::string NumTelephoneFixe;
  std::string NumTelephonePortable;
  std::string IdentifiantLDAP;
  std::string IdentifiantCAS;
  uint32_t NumeroParvanel = 0;
  bool Synchronise = false;
};
BOOST_DESCRIBE_STRUCT(TypeUtilisateur, (),
                      (Ident, GenreUtilisateur, Civilite, Nom, Prenom, LoginUtilisateur, MotDePasse, MDPModifiable,
                       AdminPotentiel, Email, NumTelephoneFixe, NumTelephonePortable, IdentifiantLDAP,
                       IdentifiantCAS, NumeroParvanel, Synchronise))

struct TypeServeurDonnees {
  uint32_t Ident = 0;
  std::string GUID;
  std::string NomSysteme;
  std::string NomPublie;
  std::string FichierBase;
  TypeParametresPublication ParametresPublication;
  TypeEtatServeur Etat = TypeEtatServeur::ES_Arrete;
  bool Synchronise = false;
};
BOOST_DESCRIBE_STRUCT(TypeServeurDonnees, (),
                      (Ident, GUID, NomSysteme, NomPublie, FichierBase, ParametresPublication, Etat, Synchronise))

struct TypeServeurSecondaire {
  uint32_t Ident = 0;
  std::string GUID;
  std::string NomPublie;
  TypeGenreServeurSecondaire Genre = TypeGenreServeurSecondaire::GSS_ServeurHttp;
  uint32_t NumeroServeurDonnees = 0;
  TypeParametresPublication ParametresPublication;
  TypeEtatServeur Etat = TypeEtatServeur::ES_Arrete;
  bool Synchronise = false;
};
BOOST_DESCRIBE_STRUCT(TypeServeurSecondaire, (),
                      (Ident, GUID, NomPublie, Genre, NumeroServeurDonnees, ParametresPublication, Etat, Synchronise))

struct TypeAffectationUtilisateur {
  uint32_t Ident = 0;
  uint32_t NumeroServeurDonnees = 0;
  uint32_t NumeroGroupeUtilisateurs = 0;
  uint32_t NumeroUtilisateur = 0;
  bool Synchronise = false;
};
BOOST_DESCRIBE_STRUCT(TypeAffectationUtilisateur, (),
                      (Ident, NumeroServeurDonnees, NumeroGroupeUtilisateurs, NumeroUtilisateur, Synchronise))

// The connected user of the process, registered in the extension registry
// by the client's login layer (clientserver/session/UtilisateurConnecte.h).
// Declared here so that the tables can reach it. The status is a
// TypeStatutConnexion of the client-server layer, kept as its byte; the
// kind a TypeGenreUtilisateur. A stand-in that knows only the article number
// (the tables' tests) keeps the neutral answers of the other operations.
struct IGestionUtilisateurConnecte : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{67DCD5DF-C569-45F7-A1B5-102C96758BC6}");
  // The connected user's article number in the users table; 0 when none.
  virtual uint32_t GetNumeroUtilisateur() = 0;
  virtual int32_t GetIdentConnexionDirecte() { return 0; }
  virtual int32_t GetIdentConnexionServeurDonnees() { return 0; }
  virtual uint8_t GetGenreUtilisateur() { return 0; }
  virtual TypeLoginChiffre GetLogin() { return {}; }
  virtual uint32_t GetIdentUtilisateur() { return 0; }
  virtual uint32_t GetIdentEtendu() { return 0; }
  // 6 (NonAutorise) when nobody is connected.
  virtual uint8_t GetStatut() { return 6; }
  virtual std::string GetNom() { return {}; }
  // The extended identifier, or the user identifier for a super-user.
  virtual uint32_t GetIdentEffectif() { return 0; }
  virtual void SetInfos(int32_t /*identDirect*/, int32_t /*identServeurDonnees*/, uint8_t /*statut*/,
                        uint8_t /*genreUtilisateur*/, uint32_t /*identUtilisateur*/, uint32_t /*identEtendu*/) {}
  virtual void InitialiserUtilisateurParDefaut() {}
  virtual void Reinitialiser() {}
  virtual bool EstSuperUtilisateur() { return false; }
  virtual bool EstAdministrateurServeur(uint32_t /*numeroServeur*/) { return false; }
  // Code 0 (true) when the login is known and the password matches; 1 for an
  // unknown login, 2 for a wrong password.
  virtual bool VerifierLoginMotDePasse(const TypeLoginChiffre& /*login*/, const TypeMotDePasseChiffre& /*motDePasse*/,
                                       uint8_t& code) {
    code = 1;
    return false;
  }
};

namespace detail {
// The passes of a synchronisation, on records seen through their fields
// "Ident" and "Synchronise".
void MarquerNonSynchronises(TXiClientServeur_& table);
// Copies every article of the source, marked synchronised, its references renumbered through the
// idents of the referenced tables; raises the ident counter to the highest
// Ident held. The unmarked articles the source does not hold are deleted
// first; an article an index still refuses raises EOperationImpossibleCS.
void SynchroniserDepuis(TXiClientServeur_& table, TXiClientServeur_& source, uint32_t& compteurIdent);
void SupprimerNonSynchronises(TXiClientServeur_& table);
}  // namespace detail

// A users-base table: a client-server table that synchronises itself with
// the table of the same kind of another users base (local operations, no
// persistence).
template <class T>
class TXiTableUtilisateurs : public TXiClientServeur<T> {
 public:
  void MarquerNonSynchronises() { detail::MarquerNonSynchronises(*this); }
  void SynchroniserDepuis(TXiTableUtilisateurs<T>& source) {
    detail::SynchroniserDepuis(*this, source, this->FCompteurIdent);
  }
  void SupprimerNonSynchronises() { detail::SupprimerNonSynchronises(*this); }
};

// A users-base table whose protected articles may be neither modified nor
// deleted.
template <class T>
class TXiTableUtilisateursProteges : public TXiTableUtilisateurs<T> {
 public:
  bool PeutModifierArticle(uint32_t numero) override {
    return !FProteges.Contains(numero) && TXiTableUtilisateurs<T>::PeutModifierArticle(numero);
  }
  bool PeutSupprimerArticle(uint32_t numero) override {
    return !FProteges.Contains(numero) && TXiTableUtilisateurs<T>::PeutSupprimerArticle(numero);
  }
  void ProtegerNumero(uint32_t numero) { FProteges.Add(numero); }
  const TypeEnsembleCardinal& Proteges() const { return FProteges; }

 protected:
  TypeEnsembleCardinal FProteges;
};

// The saved state of a users-base table: the reserved numbers and protected
// set beside what every client-server table saves.
struct TEtatXiUtilisateurs : TEtatXiClientServeur {
  TypeEnsembleCardinal FProteges;
  uint32_t FNumero1 = 0;
  uint32_t FNumero2 = 0;
};

class TXiParvanel : public TXiTableUtilisateurs<TypeParvanel> {
 public:
  TXiParvanel();
  void InitialiserArticle(TypeParvanel& record) override;

  TIndexComparaison<TypeParvanel>* FIndexEtat;
};

class TXiGroupeUtilisateurs : public TXiTableUtilisateursProteges<TypeGroupeUtilisateurs> {
 public:
  explicit TXiGroupeUtilisateurs(TXiParvanel* parvanel);
  void DeclarerReferencements() override;
  void InitialiserArticle(TypeGroupeUtilisateurs& record) override;
  void Vider() override;
  std::unique_ptr<TEtatXi> CreerEtat() const override;
  void AffecterEtat(const TEtatXi& etat) override;

  uint32_t ChercherNumeroParNom(const std::string& nom);
  // True when the group's rights are GA_Admin; raises for an unknown number.
  bool EstSansAutorisation(uint32_t numero) const;

  uint32_t NumeroGroupeAdministration = 0;
  TXiParvanel* FParvanel;
  TIndexComparaison<TypeGroupeUtilisateurs>* FIndexNom;
  TIndexComparaison<TypeGroupeUtilisateurs>* FIndexAutorisations;
  TIndexComparaison<TypeGroupeUtilisateurs>* FIndexParvanel;
};

class TXiUtilisateur : public TXiTableUtilisateursProteges<TypeUtilisateur> {
 public:
  // The mode in which the login index compares: case and accents ignored.
  static constexpr uint32_t kModeIndexLogin = 3;

  explicit TXiUtilisateur(TXiParvanel* parvanel);
  void DeclarerReferencements() override;
  void InitialiserArticle(TypeUtilisateur& record) override;
  void Vider() override;
  std::unique_ptr<TEtatXi> CreerEtat() const override;
  void AffecterEtat(const TEtatXi& etat) override;

  // Through the login index; a login whose mode is not 3 must also match
  // the stored login under their modes combined.
  uint32_t ChercherNumeroParLogin(const TypeLoginChiffre& login);
  bool EstAdminPotentiel(uint32_t numero) const;
  static bool EstSuperUtilisateur(const TypeUtilisateur& record) {
    return record.GenreUtilisateur == TypeGenreUtilisateur::GU_SuperUtilisateur;
  }
  // The user's login; for an unknown user, the login of the empty text.
  void GetLogin(uint32_t numero, TypeLoginChiffre& login) const;
  void GetLoginParIdent(uint32_t ident, TypeLoginChiffre& login);
  // "Civilite Nom Prenom" trimmed, the login in clear when Nom is empty, ""
  // for an unknown user.
  std::string GetNomComplet(uint32_t numero) const;

  uint32_t NumeroSuperviseur = 0;
  uint32_t NumeroInvite = 0;
  TXiParvanel* FParvanel;
  TIndexComparaison<TypeUtilisateur>* FIndexLogin;
  TIndexComparaison<TypeUtilisateur>* FIndexNomPrenom;
  TIndexComparaison<TypeUtilisateur>* FIndexGenre;
  TIndexComparaison<TypeUtilisateur>* FIndexParvanel;
  TIndexComparaison<TypeUtilisateur>* FIndexCAS;
};

class TXiServeurDonnees : public TXiTableUtilisateurs<TypeServeurDonnees> {
 public:
  TXiServeurDonnees();
  void InitialiserArticle(TypeServeurDonnees& record) override;
  bool PeutSupprimerArticle(uint32_t numero) override;
  void Vider() override;
  std::unique_ptr<TEtatXi> CreerEtat() const override;
  void AffecterEtat(const TEtatXi& etat) override;

  uint32_t ChercherNumeroParNomSysteme(const std::string& nom);
  // The URL prefix the web service listens under: "http://+:port/" by default.
  static std::string GetUrlEcoute(const TypeParametresPublication& parametres);
  // The URL of the machine, "" without a machine name; raises
  // platform::EErreurHttp when the URL parser refuses a part.
  static std::string GetAdresseMachine(const TypeParametresPublication& parametres);
  static std::string GetAdressePublique(const TypeParametresPublication& parametres);

  uint32_t NumeroServeurMono = 0;
  bool ModeMonoServeur = false;
  TIndexComparaison<TypeServeurDonnees>* FIndexGUID;
  TIndexComparaison<TypeServeurDonnees>* FIndexNomSysteme;
  TIndexComparaison<TypeServeurDonnees>* FIndexNomPublie;  // only the servers with a published name
};

class TXiServeurSecondaire : public TXiTableUtilisateurs<TypeServeurSecondaire> {
 public:
  explicit TXiServeurSecondaire(TXiServeurDonnees* serveurs);
  void DeclarerReferencements() override;
  void InitialiserArticle(TypeServeurSecondaire& record) override;

  uint32_t ChercherNumeroParGUID(const std::string& guid);
  uint32_t ChercherNumeroParServeurGenreNom(uint32_t serveur, TypeGenreServeurSecondaire genre,
                                            const std::string& nomPublie);
  std::vector<uint32_t> ListeParServeur(uint32_t serveur);
  std::vector<uint32_t> ListeParServeurEtGenre(uint32_t serveur, TypeGenreServeurSecondaire genre);

  TXiServeurDonnees* FServeurs;
  TIndexComparaison<TypeServeurSecondaire>* FIndexGUID;
  TIndexComparaison<TypeServeurSecondaire>* FIndexServeurGenreNom;
};

class TXiAffectationUtilisateur : public TXiTableUtilisateurs<TypeAffectationUtilisateur> {
 public:
  TXiAffectationUtilisateur(TXiGroupeUtilisateurs* groupes, TXiServeurDonnees* serveurs,
                            TXiUtilisateur* utilisateurs);
  void DeclarerReferencements() override;
  void InitialiserArticle(TypeAffectationUtilisateur& record) override;

  uint32_t ChercherAffectation(uint32_t serveur, uint32_t utilisateur);
  std::vector<uint32_t> ListeAffectationsGroupe(uint32_t groupe);
  std::vector<uint32_t> ListeUtilisateursGroupeSurServeur(uint32_t groupe, uint32_t serveur);
  uint32_t GetNumeroGroupe(uint32_t utilisateur, uint32_t serveur);
  uint32_t GetGroupe(uint32_t utilisateur, uint32_t serveur, TypeGroupeUtilisateurs& groupe);
  bool GroupeSansAffectation(uint32_t groupe);
  TypeGenreAutorisation GetAutorisationsUtilisateur(uint32_t utilisateur, uint32_t serveur);
  bool EstAdministrateurSurUnServeur(uint32_t utilisateur);
  bool EstAdministrateurServeur(uint32_t utilisateur, uint32_t serveur);
  bool AAccesAuServeur(uint32_t utilisateur, uint32_t serveur);
  bool UtilisateurAffecte(uint32_t utilisateur);

  TXiGroupeUtilisateurs* FGroupes;
  TXiServeurDonnees* FServeurs;
  TXiUtilisateur* FUtilisateurs;
  TIndexComparaison<TypeAffectationUtilisateur>* FIndexServeurUtilisateur;
  TIndexComparaison<TypeAffectationUtilisateur>* FIndexGroupe;
  TIndexComparaison<TypeAffectationUtilisateur>* FIndexUtilisateur;
};

}  // namespace kc
