#pragma once
// The users base on file: TBaseXiUTI (the six users-base tables and their two
// display queries) and its network base TNetBaseUTI, with one network table
// per Xi table, the readers of every older file version, the conversion of
// the server profiles of files below version 4 into data servers, the state
// blocks of the servers and the transactions that write the base to its file
// after each outermost commit.
//
// File records go through the file-record codec (layout in
// docs/formats/profils.md): a reference to another table is stored as the
// Ident of the referenced article, 0 for none.

#include <cstdint>
#include <string>
#include <vector>

#include "core/xi/TablesUtilisateurs.h"
#include "model/BaseXi.h"
#include "netbase/CodecEnregistrement.h"
#include "netbase/NetBase.h"
#include "netbase/NetXi.h"

namespace kc {

// --- the in-memory base

class TRequetesVisuServeurDonnees : public TRequetesVisu {
 public:
  explicit TRequetesVisuServeurDonnees(TXiServeurDonnees* serveurs) : FServeurs(serveurs) {}
  // The server's NomSysteme; empty for an unknown article or without table.
  std::string NomSystemeServeur(uint32_t numero) const;

 private:
  TXiServeurDonnees* FServeurs;
};

class TRequetesVisuServeurSecondaire : public TRequetesVisu {
 public:
  TRequetesVisuServeurSecondaire(TXiServeurSecondaire* secondaires, TXiServeurDonnees* serveurs)
      : FSecondaires(secondaires), FServeurs(serveurs) {}
  // "???" for an unknown server; else "%s(%s)": its NomPublie and its data
  // server's NomPublie, or NomSysteme when that is empty, or "???".
  std::string LibelleServeurSecondaire(uint32_t numero) const;

 private:
  TXiServeurSecondaire* FSecondaires;
  TXiServeurDonnees* FServeurs;
};

class TBaseXiUTI : public TBaseXi {
 public:
  // `valeur` is kept for the instantiator that made the base.
  explicit TBaseXiUTI(int32_t valeur) : TBaseXi(0), FValeur(valeur) {}
  int32_t Valeur() const { return FValeur; }

  TXiAffectationUtilisateur* XiAffectationUtilisateur() const { return FAffectations; }
  TXiGroupeUtilisateurs* XiGroupeUtilisateurs() const { return FGroupes; }
  TXiParvanel* XiParvanel() const { return FParvanel; }
  TXiServeurDonnees* XiServeurDonnees() const { return FServeurs; }
  TXiServeurSecondaire* XiServeurSecondaire() const { return FSecondaires; }
  TXiUtilisateur* XiUtilisateur() const { return FUtilisateurs; }
  TRequetesVisuServeurDonnees* RequetesVisuServeurDonnees() const { return FVisuServeurs; }
  TRequetesVisuServeurSecondaire* RequetesVisuServeurSecondaire() const { return FVisuSecondaires; }

  // The update brackets: the base's events are held back in between.
  void DebuterMiseAJour();
  void TerminerMiseAJour();

  // Synchronisation with another users base, each pass over the tables in
  // the order online service, users, groups, data servers, secondary
  // servers, assignments.
  void MarquerNonSynchronises();
  void SynchroniserDepuis(TBaseXiUTI& source);
  void SupprimerNonSynchronises();

 protected:
  void CreerTables() override;
  void CreerRequetesVisu() override;

 private:
  int32_t FValeur;
  TXiAffectationUtilisateur* FAffectations = nullptr;
  TXiGroupeUtilisateurs* FGroupes = nullptr;
  TXiParvanel* FParvanel = nullptr;
  TXiServeurDonnees* FServeurs = nullptr;
  TXiServeurSecondaire* FSecondaires = nullptr;
  TXiUtilisateur* FUtilisateurs = nullptr;
  TRequetesVisuServeurDonnees* FVisuServeurs = nullptr;
  TRequetesVisuServeurSecondaire* FVisuSecondaires = nullptr;
};

// --- references between tables

// The number of the article of `table` bearing `ident`. An ident 0 gives 0
// unless `obligatoire`; an ident not found (or a required 0) gives `defaut`
// when `avecDefaut`, else 0 with an error under "Erreur conversion
// déserialisation %s" (the class of `tableSource`, "Table obsolète et
// supprimée" without one): "Article inexistant %s - IDENT = %d".
uint32_t ResoudreReference(TXiClientServeur_* table, uint32_t ident, bool obligatoire, TXiClientServeur_* tableSource,
                           Intf<IResultat>& erreurs, bool avecDefaut = false, uint32_t defaut = 0);
// The same from an article number to its Ident, for writing ("Erreur
// conversion sérialisation %s", "%s - Numero = %d").
uint32_t ResoudreReferenceNumero(TXiClientServeur_* table, uint32_t numero, bool obligatoire,
                                 TXiClientServeur_* tableSource, Intf<IResultat>& erreurs, bool avecDefaut = false,
                                 uint32_t defaut = 0);

// --- file records (layout in docs/formats/profils.md), written and read by
// the file-record codec; an enumeration stored as a Cardinal is a uint32_t
// field, checked against its last value when converted.

struct TypeNetAffectationUtilisateur {
  uint32_t Ident = 0;
  uint32_t IdentServeurDonnees = 0;  // below version 4: a server profile's Ident
  uint32_t IdentUtilisateur = 0;
  uint32_t IdentGroupeUtilisateurs = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetAffectationUtilisateur, (),
                      (Ident, IdentServeurDonnees, IdentUtilisateur, IdentGroupeUtilisateurs))

struct TypeNetGroupeUtilisateurs {
  uint32_t Ident = 0;
  std::string Nom;
  uint32_t Autorisations = 0;  // TypeGenreAutorisation
  TypeConnexionAutoriseeGenreClientMetier ConnexionAutorisee;
  TypeDroitsGenreClientMetier Droits;
  bool DeconnexionAuto = false;
  uint32_t DelaiDeconnexion = 0;
  uint32_t IdentParvanel = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetGroupeUtilisateurs, (),
                      (Ident, Nom, Autorisations, ConnexionAutorisee, Droits, DeconnexionAuto, DelaiDeconnexion,
                       IdentParvanel))

// The older group records, by the version they stop at.
struct TypeNetGroupeUtilisateursAvant_3_0_1 {
  uint32_t Ident = 0;
  std::string Nom;
  uint32_t Autorisations = 0;  // TypeGenreAutorisation
  std::vector<uint8_t> Droits;
  bool DeconnexionAuto = false;
  uint32_t DelaiDeconnexion = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetGroupeUtilisateursAvant_3_0_1, (),
                      (Ident, Nom, Autorisations, Droits, DeconnexionAuto, DelaiDeconnexion))
struct TypeNetGroupeUtilisateursAvant_3_0_2 : TypeNetGroupeUtilisateursAvant_3_0_1 {
  uint32_t IdentParvanel = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetGroupeUtilisateursAvant_3_0_2, (TypeNetGroupeUtilisateursAvant_3_0_1), (IdentParvanel))
struct TypeNetGroupeUtilisateursAvant_4_0_0 : TypeNetGroupeUtilisateursAvant_3_0_2 {
  std::vector<uint8_t> DroitsVespra;
};
BOOST_DESCRIBE_STRUCT(TypeNetGroupeUtilisateursAvant_4_0_0, (TypeNetGroupeUtilisateursAvant_3_0_2), (DroitsVespra))

struct TypeNetUtilisateur {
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
  uint32_t IdentParvanel = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetUtilisateur, (),
                      (Ident, GenreUtilisateur, Civilite, Nom, Prenom, LoginUtilisateur, MotDePasse, MDPModifiable,
                       AdminPotentiel, Email, NumTelephoneFixe, NumTelephonePortable, IdentifiantLDAP,
                       IdentifiantCAS, IdentParvanel))

// The older user records, by the version they stop at; logins and passwords
// as the hexadecimal texts of their first stored forms.
struct TypeNetUtilisateurAvant_3_0_1 {
  uint32_t Ident = 0;
  uint32_t GenreUtilisateur = 0;  // TypeGenreUtilisateur
  std::string NomUtilisateur;
  std::string LoginUtilisateurHexa;
  std::string MotDePasseHexa;
  bool MDPModifiable = false;
  bool AdminPotentiel = false;
  std::string Email;
  std::string IdentifiantLDAP;
};
BOOST_DESCRIBE_STRUCT(TypeNetUtilisateurAvant_3_0_1, (),
                      (Ident, GenreUtilisateur, NomUtilisateur, LoginUtilisateurHexa, MotDePasseHexa, MDPModifiable,
                       AdminPotentiel, Email, IdentifiantLDAP))
struct TypeNetUtilisateurAvant_3_0_2 : TypeNetUtilisateurAvant_3_0_1 {
  uint32_t IdentParvanel = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetUtilisateurAvant_3_0_2, (TypeNetUtilisateurAvant_3_0_1), (IdentParvanel))
struct TypeNetUtilisateurAvant_3_0_3 {
  uint32_t Ident = 0;
  uint32_t GenreUtilisateur = 0;  // TypeGenreUtilisateur
  std::string Civilite;
  std::string Nom;
  std::string Prenom;
  std::string LoginUtilisateurHexa;
  std::string MotDePasseHexa;
  bool MDPModifiable = false;
  bool AdminPotentiel = false;
  std::string Email;
  std::string NumTelephoneFixe;
  std::string NumTelephonePortable;
  std::string IdentifiantLDAP;
  std::string IdentifiantCAS;
  uint32_t IdentParvanel = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetUtilisateurAvant_3_0_3, (),
                      (Ident, GenreUtilisateur, Civilite, Nom, Prenom, LoginUtilisateurHexa, MotDePasseHexa,
                       MDPModifiable, AdminPotentiel, Email, NumTelephoneFixe, NumTelephonePortable, IdentifiantLDAP,
                       IdentifiantCAS, IdentParvanel))

struct TypeNetServeurDonnees {
  uint32_t Ident = 0;
  std::string GUID;
  std::string NomSysteme;
  std::string NomPublie;
  std::string FichierBase;
  TypeParametresPublication ParametresPublication;
};
BOOST_DESCRIBE_STRUCT(TypeNetServeurDonnees, (), (Ident, GUID, NomSysteme, NomPublie, FichierBase, ParametresPublication))

struct TypeNetServeurSecondaire {
  uint32_t Ident = 0;
  std::string GUID;
  std::string NomPublie;
  TypeGenreServeurSecondaire Genre = TypeGenreServeurSecondaire::GSS_ServeurHttp;
  uint32_t IdentServeurDonnees = 0;
  TypeParametresPublication ParametresPublication;
};
BOOST_DESCRIBE_STRUCT(TypeNetServeurSecondaire, (),
                      (Ident, GUID, NomPublie, Genre, IdentServeurDonnees, ParametresPublication))

struct TypeNetParvanel {
  uint32_t Ident = 0;
  std::string Email;
  TypeMotDePasseChiffre MotDePasse;
  std::string Guid;
  TypeEtatParvanel Etat = TypeEtatParvanel::EPV_DemandeCreation;
  std::string Details;
};
BOOST_DESCRIBE_STRUCT(TypeNetParvanel, (), (Ident, Email, MotDePasse, Guid, Etat, Details))

struct TypeNetProfilServeurAvant_4_0_0 {
  uint32_t Ident = 0;
  std::string Nom;
  std::string PortTcpEcoute;
  std::string BaseAssociee;
  std::string PosteHote;
  uint32_t AdresseHote = 0;
  bool Iconifier = false;
  bool DemarrerEnService = false;
};
BOOST_DESCRIBE_STRUCT(TypeNetProfilServeurAvant_4_0_0, (),
                      (Ident, Nom, PortTcpEcoute, BaseAssociee, PosteHote, AdresseHote, Iconifier, DemarrerEnService))

// --- network tables

class TNetBaseUTI;

// A users-base table over the Xi record R and the file record F. The older
// readers convert only from the file (files are always written in the
// current version).
template <class R, class F>
class TNetXiBaseUtilisateursType : public TNetXiTrans {
 public:
  TNetXiBaseUtilisateursType(TNetBaseUTI* base, TXiClientServeur<R>* xi, std::string nom);

  virtual void DeserialiserArticle(const F& fichier, R& xi, int32_t genre, Intf<IResultat>& erreurs) = 0;
  virtual void SerialiserArticle(const R& xi, F& fichier, uint32_t numero, Intf<IResultat>& erreurs);

  void ConvertirVersArticleXi(const void* fichier, void* xi, int32_t genre, Intf<IResultat>& erreurs) override {
    DeserialiserArticle(*static_cast<const F*>(fichier), *static_cast<R*>(xi), genre, erreurs);
  }
  void ConvertirVersArticleFichier(const void* xi, void* fichier, bool, uint32_t numero,
                                   Intf<IResultat>& erreurs) override {
    SerialiserArticle(*static_cast<const R*>(xi), *static_cast<F*>(fichier), numero, erreurs);
  }

 protected:
  TNetBaseUTI* FBaseUTI;
};

// Told of each opening of a users-base file: nothing on success; a failure
// raises EExceptionVerrouillageFichier with its message.
struct IGestionResultatVerrouillageFichier : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{0AB00206-CF17-40C5-9A03-C4A4B095F05A}");
  virtual void ResultatVerrouillage(TNetBase* base, IFichierNetBase* fichier, bool reussite) = 0;
};

// The network base of the users base.
class TNetBaseUTI : public TNetBaseTrans {
 public:
  // The translation of old server-profile Idents to data-server Idents.
  static constexpr const char* kTranslationProfils = "ProfilServeurEnServeurDonnees";
  // The header of a state block.
  static constexpr int32_t kEnteteEtats = 0x01020304;

  TNetBaseUTI(TBaseXiUTI* baseXi, Intf<IPersonnalisationNetBase> instanciateur,
              TGestionnaireInvocateursMultiples* evenements, uint32_t options = 0);
  ~TNetBaseUTI() override;

  TBaseXiUTI* BaseXiUTI() const { return FBaseXiUTI; }

  // Current version 4.0.0.<sousVersion>, product code, further accepted
  // products (bits 0 to 15).
  void DefinirVersion(uint8_t produit, uint8_t sousVersion, uint16_t produitsAcceptes);
  bool AccepteProduit(uint32_t produit) const;
  uint8_t Produit() const { return FProduit; }
  TypeVersion GetVersionCourante() override { return FVersionCourante; }
  void CopierParametresFichier(TNetBase& source) override;
  // A neutral verdict becomes acceptance.
  int32_t VerifierFichier(const TListeNetFormatterClass& liste, int32_t code, TNetFormatterClass classe,
                          const TypeVersion& version, uint32_t produit, Intf<IResultat>& erreur) override;
  // The simulation flag as asked.
  void CreerTransaction(bool simulation, Intf<ITransactionBase>& transaction) override;
  void DeclarerNetDonnees() override;
  // A failed opening is handed to the lock-result interface first.
  void OuvrirFichiers(const std::vector<TypeModeOuvertureFichier>& modes, IEcouteurOuvertureFichier* ecouteur,
                      IGestionRecuperationBackup* backup) override;

  // The initial-article managers the instantiator gives (null: none).
  void SetGestionnairesArticlesInitiaux(Intf<IGestionnaireArticlesInitiaux> serveurs,
                                        Intf<IGestionnaireArticlesInitiaux> secondaires,
                                        Intf<IGestionnaireArticlesInitiaux> utilisateurs,
                                        Intf<IGestionnaireArticlesInitiaux> groupes,
                                        Intf<IGestionnaireArticlesInitiaux> affectations);

  // The state blocks of the data servers, then of the secondary servers.
  void EcrireEtatsServeurs(IFormatter* formateur);
  // Raises "décalage" or "décalage entre nombre d'articles" (both blocks are
  // checked before any state changes); an entry whose Ident no server bears
  // is skipped.
  void LireEtatsServeurs(IFormatter* formateur);
  // The companion data written and read after the image: the state blocks.
  void EcrireDonneesCompagnes(IFormatter* formateur) { EcrireEtatsServeurs(formateur); }
  void LireDonneesCompagnes(IFormatter* formateur) { LireEtatsServeurs(formateur); }

  bool ModePartage() const { return FModePartage; }
  void SetModePartage(bool partage) { FModePartage = partage; }
  // Told of every failed opening of the file (it raises with its message).
  void SetGestionResultatVerrouillage(Intf<IGestionResultatVerrouillageFichier> gestion) { FGestionVerrouillage = std::move(gestion); }

 private:
  TBaseXiUTI* FBaseXiUTI;
  TypeVersion FVersionCourante{4, 0, 0, 0};
  uint8_t FProduit = 4;
  uint16_t FProduitsAcceptes = 0;
  bool FModePartage = false;
  Intf<IGestionResultatVerrouillageFichier> FGestionVerrouillage;
  Intf<IGestionnaireArticlesInitiaux> FGestServeurs, FGestSecondaires, FGestUtilisateurs, FGestGroupes,
      FGestAffectations;
};

// A transaction of the users base: after the outermost commit, the base is
// written to its open file.
class TNetTransactionBaseUTI : public TNetTransaction {
 public:
  TNetTransactionBaseUTI(TNetBaseUTI* base, bool simulation) : TNetTransaction(base, simulation), FBaseUTI(base) {}
  void Commit() override;

 private:
  TNetBaseUTI* FBaseUTI;
};

}  // namespace kc
