#pragma once
// The users base on file: TBaseXiUTI (the six users-base tables and their two
// display queries) and its network base TNetBaseUTI, with one network table
// per Xi table, the readers of every older file version, the conversion of
// the server profiles of files below version 4 into data servers, the state
// blocks of the servers and the transactions that write the base to its file
// after each outermost commit.
//
// File records are written field after field by explicit field lists (layout
// in docs/formats/profils.md): a reference to another table is stored as the
// Ident of the referenced article, 0 for none.

#include <cstdint>
#include <string>
#include <vector>

#include "core/xi/TablesUtilisateurs.h"
#include "model/BaseXi.h"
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

// --- file records

// Writes (or reads) the fields of a file record one after another. Reading
// raises EReadError on a short or oversized field.
class TChampsFlux {
 public:
  TChampsFlux(IFormatter* formateur, bool lecture) : FFormateur(formateur), FLecture(lecture) {}
  bool Lecture() const { return FLecture; }

  void operator()(uint32_t& v);
  void operator()(bool& v);
  void operator()(std::string& v);
  void operator()(TDateTime& v);
  // An Int32 count, then the bytes.
  void operator()(std::vector<uint8_t>& v);
  // An Int32 count, then the strings.
  void operator()(std::vector<std::string>& v);
  // The scrambled bytes as a byte array, then the comparison mode (Cardinal).
  void operator()(TypeValeurChiffree& v);
  void operator()(TypeParametresPublication& v);
  // An enumeration of fewer than 256 values: one byte (a value read beyond
  // the last raises).
  template <class E>
    requires std::is_enum_v<E>
  void operator()(E& v) {
    uint8_t o = static_cast<uint8_t>(v);
    Octet(o, DernierOrdinal<E>());
    v = static_cast<E>(o);
  }
  // An enumeration stored as a Cardinal.
  template <class E>
  void Cardinal(E& v) {
    uint32_t c = static_cast<uint32_t>(v);
    (*this)(c);
    if (FLecture && c > DernierOrdinal<E>()) throw EReadError();
    v = static_cast<E>(c);
  }
  template <class I, class V>
  void operator()(TTableauParEnum<I, V>& t) {
    for (V& v : t.FValeurs) (*this)(v);
  }

 private:
  template <class E>
  static uint32_t DernierOrdinal() {
    uint32_t m = 0;
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>(
        [&](auto d) { m = std::max(m, static_cast<uint32_t>(d.value)); });
    return m;
  }
  void Octet(uint8_t& v, uint32_t maximum);
  void Verifier(int32_t lus, int32_t attendus);

  IFormatter* FFormateur;
  bool FLecture;
};

// The serialiser of a file record F through its field list.
template <class F>
class TSerialiseurChampsListe : public TSerialiseurEnregistrement {
 public:
  using TChamps = void (*)(TChampsFlux&, F&);
  explicit TSerialiseurChampsListe(TChamps champs) : FChamps(champs) {}
  void Ecrire(IFormatter* formateur, const void* record) const override {
    TChampsFlux f(formateur, false);
    F copie = *static_cast<const F*>(record);
    FChamps(f, copie);
  }
  void Lire(IFormatter* formateur, void* record) const override {
    TChampsFlux f(formateur, true);
    FChamps(f, *static_cast<F*>(record));
  }

 private:
  TChamps FChamps;
};
template <class F>
using TSerialiseurChampsUTI = TSerialiseurBuffersType<F, TSerialiseurChampsListe<F>>;

struct TypeNetAffectationUtilisateur {
  uint32_t Ident = 0;
  uint32_t IdentServeurDonnees = 0;  // below version 4: a server profile's Ident
  uint32_t IdentUtilisateur = 0;
  uint32_t IdentGroupeUtilisateurs = 0;
};

struct TypeNetGroupeUtilisateurs {
  uint32_t Ident = 0;
  std::string Nom;
  TypeGenreAutorisation Autorisations = TypeGenreAutorisation::GA_Admin;  // a Cardinal on file
  TypeConnexionAutoriseeGenreClientMetier ConnexionAutorisee;
  TypeDroitsGenreClientMetier Droits;
  bool DeconnexionAuto = false;
  uint32_t DelaiDeconnexion = 0;
  uint32_t IdentParvanel = 0;
};

// The older group records: 3.0.1 without IdentParvanel nor DroitsVespra,
// 3.0.2 without DroitsVespra, 4.0.0 with both.
struct TypeNetGroupeUtilisateursAncien {
  uint32_t Ident = 0;
  std::string Nom;
  TypeGenreAutorisation Autorisations = TypeGenreAutorisation::GA_Admin;
  std::vector<uint8_t> Droits;
  bool DeconnexionAuto = false;
  uint32_t DelaiDeconnexion = 0;
  uint32_t IdentParvanel = 0;
  std::vector<uint8_t> DroitsVespra;
};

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

// The older user records: 3.0.1 and 3.0.2 (NomUtilisateur, 3.0.2 adding
// IdentParvanel) and 3.0.3 (civility, names and phones); logins and
// passwords as the hexadecimal texts of their first stored forms.
struct TypeNetUtilisateurAncien {
  uint32_t Ident = 0;
  TypeGenreUtilisateur GenreUtilisateur = TypeGenreUtilisateur::GU_SuperUtilisateur;  // a Cardinal on file
  std::string Civilite;
  std::string Nom;
  std::string Prenom;
  std::string NomUtilisateur;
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

struct TypeNetServeurDonnees {
  uint32_t Ident = 0;
  std::string GUID;
  std::string NomSysteme;
  std::string NomPublie;
  std::string FichierBase;
  TypeParametresPublication ParametresPublication;
};

struct TypeNetServeurSecondaire {
  uint32_t Ident = 0;
  std::string GUID;
  std::string NomPublie;
  TypeGenreServeurSecondaire Genre = TypeGenreServeurSecondaire::GSS_ServeurHttp;
  uint32_t IdentServeurDonnees = 0;
  TypeParametresPublication ParametresPublication;
};

struct TypeNetParvanel {
  uint32_t Ident = 0;
  std::string Email;
  TypeMotDePasseChiffre MotDePasse;
  std::string Guid;
  TypeEtatParvanel Etat = TypeEtatParvanel::EPV_DemandeCreation;
  std::string Details;
};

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

// The field lists (the older forms by the version they stop at).
void ChampsAffectation(TChampsFlux& f, TypeNetAffectationUtilisateur& r);
void ChampsGroupe(TChampsFlux& f, TypeNetGroupeUtilisateurs& r);
void ChampsGroupeAvant_3_0_1(TChampsFlux& f, TypeNetGroupeUtilisateursAncien& r);
void ChampsGroupeAvant_3_0_2(TChampsFlux& f, TypeNetGroupeUtilisateursAncien& r);
void ChampsGroupeAvant_4_0_0(TChampsFlux& f, TypeNetGroupeUtilisateursAncien& r);
void ChampsUtilisateur(TChampsFlux& f, TypeNetUtilisateur& r);
void ChampsUtilisateurAvant_3_0_1(TChampsFlux& f, TypeNetUtilisateurAncien& r);
void ChampsUtilisateurAvant_3_0_2(TChampsFlux& f, TypeNetUtilisateurAncien& r);
void ChampsUtilisateurAvant_3_0_3(TChampsFlux& f, TypeNetUtilisateurAncien& r);
void ChampsServeurDonnees(TChampsFlux& f, TypeNetServeurDonnees& r);
void ChampsServeurSecondaire(TChampsFlux& f, TypeNetServeurSecondaire& r);
void ChampsParvanel(TChampsFlux& f, TypeNetParvanel& r);
void ChampsProfilServeur(TChampsFlux& f, TypeNetProfilServeurAvant_4_0_0& r);

// --- network tables

class TNetBaseUTI;

// A users-base table over the Xi record R and the file record F. The older
// readers convert only from the file (files are always written in the
// current version).
template <class R, class F>
class TNetXiBaseUtilisateursType : public TNetXiTrans {
 public:
  TNetXiBaseUtilisateursType(TNetBaseUTI* base, TXiClientServeur<R>* xi, std::string nom,
                             typename TSerialiseurChampsListe<F>::TChamps champs);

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
