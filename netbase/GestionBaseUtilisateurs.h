#pragma once
// The users base of the program and its manager: the profiles file
// (".profils", signature 0x0155), the instantiators of the users base with
// the initial articles every users base starts with (the single data server,
// the supervisor and the guest, the administration, modification and
// consultation groups), and TGestionBaseUtilisateurs, which owns the current
// pair (TBaseXiUTI, TNetBaseUTI), opens or creates the profiles file with its
// lock handling and result codes, replaces it, and writes or reads the users
// base to or from a stream for the client-server transfer.
//
// The interlocutors of the client-server layer live above this library: it
// reaches them only through IFabriqueInterlocuteursBases, registered in the
// extension registry by that layer; until then no base is published.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/parametres/ParametresConnexion.h"
#include "netbase/BaseUtilisateurs.h"
#include "netbase/FichierNetBase.h"
#include "model/services/ServeurDonnees_idl.h"

namespace kc {

// --- what the client-server layer gives (registered by GUID)

struct IFabriqueInterlocuteursBases : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{0D0675BB-8BE5-4899-87C6-4D20BEB283BB}");
  // The connection of that kind held by the application's connection
  // manager; null when none.
  virtual Intf<IInterface> GetInterlocuteur(int32_t genre) = 0;
  // Hands a published base's services (when `avecServices`) and its
  // serialisation context to the connection; a null base withdraws those of
  // `ancienne`.
  virtual void PublierBase(IInterface* interlocuteur, TNetBase* base, TNetBase* ancienne, bool avecServices) = 0;
  // Withdraws the base's list of remote-service proxies from the connection.
  virtual void RetirerProxies(IInterface* interlocuteur, TNetBase* base) = 0;
  // The client list of proxies of a base published on the connection (a kind
  // of base, a kind of client, the client's manager of invokers).
  virtual std::unique_ptr<TListeProxiesServicesAbstraite> CreerProxiesClient(IInterface* interlocuteur,
                                                                             int32_t genreBase, int32_t genreClient,
                                                                             TGestionnaireInvocateursBase* invocateurs) = 0;
};

// --- base instantiators

struct IInstanciateurBase : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{FC089CF2-F711-4B1B-BA25-7C6E6479BA65}");
  virtual TNetBase* GetBasePubliee() = 0;
  // Publishes the base (null: none). "Impossible de publier deux bases" when
  // another base is published.
  virtual void PublierBase(TNetBase* base) = 0;
};

// What every base instantiator shares: the personalisation of its bases and
// the publication of one base on a connection.
class TCustomInstanciateurBase : public TImplemente<TObjetInterfacable, IPersonnalisationNetBase, IInstanciateurBase> {
 public:
  // `avecServices`: a published base's services are handed to the connection.
  explicit TCustomInstanciateurBase(bool avecServices) : TImplemente(true), FAvecServices(avecServices) {}

  // --- own operations
  virtual void ApresReinitialisation(TNetBase*) {}
  // After a base is read: publishes it, unless it has a parent base.
  virtual void Publier(TNetBase* base) {
    if (base && !base->BaseSource()) PublierBase(base);
  }
  // A base created anew, closed or destroyed: no longer published, its
  // remote-service proxies withdrawn from the connection.
  virtual void Depublier(TNetBase* base);
  virtual void AvantFermeture(TNetBase*) {}
  virtual const TListeNetFormatterClass* CreerListeNetFormatterClass() { return nullptr; }
  // The connection of the published base; null when none.
  virtual Intf<IInterface> GetInterlocuteur() = 0;
  virtual bool AvecPublication() { return true; }
  virtual std::vector<TypeModeOuvertureFichier> ModesOuverture() { return {GOF_LectureEcriture}; }

  // --- IPersonnalisationNetBase
  Intf<IFichierNetBase> CreerFichierNetBase(TNetBase* base) override = 0;
  const TListeNetFormatterClass* GetListeFormatters() override { return CreerListeNetFormatterClass(); }
  Intf<IContexteSerialisation> CreerContexteSerialisation(TNetBase* base) override;
  Intf<ISuiviModifications> CreerSuiviModifications(TGestionnaireInvocateursMultiples*, IControleBase*) override;
  // A TNetSessionDeTravail over the base's invokers.
  Intf<ISessionDeTravail> CreerSessionDeTravail(TGestionnaireInvocateursMultiples* invocateurs,
                                                IInterface* objet) override {
    return NouvelleSessionDeTravail(invocateurs, objet);
  }
  std::vector<TypeModeOuvertureFichier> GetModesOuvertureParDefaut() override { return ModesOuverture(); }
  void PreparerBaseXi(TNetBase* base) override { ApresReinitialisation(base); }
  void BaseLueDepuisFlux(TNetBase*) override {}
  Intf<IInterface> GetVerifiable(TNetBase*) override { return nullptr; }
  void ApresLecture(TNetBase* base, Intf<IResultat>& erreurs) override;
  Intf<IListePatchsNetBase> GetListePatchs(TNetBase*) override { return nullptr; }
  void BaseFermee(TNetBase* base) override;
  void BaseLiberee(TNetBase*) override {}
  void BaseDetruite(TNetBase* base) override;

  // --- IInstanciateurBase
  TNetBase* GetBasePubliee() override { return FBasePubliee; }
  void PublierBase(TNetBase* base) override;

 protected:
  bool FAvecServices;
  TNetBase* FBasePubliee = nullptr;
};

// The profiles file: a base file of extension ".profils" with an empty
// PARAM section, created readable and writable by its owner only. Its
// header's product must be one the users base accepts ("Fichier profils
// avec mauvais nom de produit").
class TNetFichierParametresUtilisateurs : public TFichierNetBase {
 public:
  explicit TNetFichierParametresUtilisateurs(TNetBase* base);
  void LireParametres(TNetFormatter& formateur, Intf<IResultat>& erreurs) override;
};

// A users base and its network base; the network base goes first.
struct TPaireBaseUtilisateurs {
  TPossede<TBaseXiUTI> Xi;
  TPossede<TNetBaseUTI> Net;

  TPaireBaseUtilisateurs() = default;
  TPaireBaseUtilisateurs(TPaireBaseUtilisateurs&&) = default;
  TPaireBaseUtilisateurs& operator=(TPaireBaseUtilisateurs&& autre) noexcept {
    Liberer();
    Xi = std::move(autre.Xi);
    Net = std::move(autre.Net);
    return *this;
  }
  ~TPaireBaseUtilisateurs() { Liberer(); }
  void Liberer() {
    Net.reset();
    Xi.reset();
  }
};

struct IInstanciateurBaseUTI : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{D3605D0A-1E29-4463-B371-14C28D32B4F7}");
  // A new, independent pair.
  virtual TPaireBaseUtilisateurs InstancierBase(TGestionnaireInvocateursMultiples* evenements) = 0;
};

class TInstanciateurBaseUTI : public TImplemente<TCustomInstanciateurBase, IInstanciateurBaseUTI> {
 public:
  TInstanciateurBaseUTI(bool avecServices, int32_t valeur) : TImplemente(avecServices), FValeur(valeur) {}
  const TListeNetFormatterClass* CreerListeNetFormatterClass() override {
    return &ListeNetFormatterClassBaseUtilisateurs();
  }
  Intf<IFichierNetBase> CreerFichierNetBase(TNetBase* base) override;
  int32_t Valeur() const { return FValeur; }

 protected:
  int32_t FValeur;
};

// The client's: no services published; its bases reach the users services
// of the data server through the connection of kind 8.
class TInstanciateurBaseUTIClient : public TInstanciateurBaseUTI {
 public:
  static constexpr int32_t kGenreInterlocuteur = 8;
  explicit TInstanciateurBaseUTIClient(int32_t valeur) : TInstanciateurBaseUTI(false, valeur) {}
  Intf<IInterface> GetInterlocuteur() override;
  // The inherited publication, then the client proxies of the base (base
  // kind 2, client kind 16) over the connection.
  void Publier(TNetBase* base) override;
};

class TInstanciateurBaseUTIKCClient : public TInstanciateurBaseUTIClient {
 public:
  using TInstanciateurBaseUTIClient::TInstanciateurBaseUTIClient;
  // Product 4, version 4.0.0.0, no further product; the initial-article
  // managers of the data servers, the users and the groups.
  TPaireBaseUtilisateurs InstancierBase(TGestionnaireInvocateursMultiples* evenements) override;
};

// --- initial articles

// Finds the reserved articles, or has the users services of the base's proxy
// list create them (a failure leaves the article absent, unreported).
class TGestionnaireArticlesInitiauxUTI : public TGestionnaireArticlesInitiaux {
 public:
  explicit TGestionnaireArticlesInitiauxUTI(TBaseXiUTI* base) : FBase(base) {}

 protected:
  template <class I>
  Intf<I> Service() const {
    TListeProxiesServicesAbstraite* liste = FBase->ListeProxies();
    Intf<IInterface> proxy;
    if (!liste || !liste->ChercherProxy(I::IID, proxy) || !proxy) return nullptr;
    return proxy.Query<I>();
  }

  TBaseXiUTI* FBase;
};

// The data server "MonoServeur", kept as the table's single server.
class TGestionnaireServeursDonneesInitiauxMonoServeur : public TGestionnaireArticlesInitiauxUTI {
 public:
  static constexpr const char* kNomSysteme = "MonoServeur";
  using TGestionnaireArticlesInitiauxUTI::TGestionnaireArticlesInitiauxUTI;
  void CreerArticlesObligatoires(bool sansCreation) override;
};

// The supervisor ("SPR", "Superviseur") and the guest ("INV", "Invité"),
// found by kind, kept and protected by the users table.
class TGestionnaireUtilisateursInitiaux : public TGestionnaireArticlesInitiauxUTI {
 public:
  using TGestionnaireArticlesInitiauxUTI::TGestionnaireArticlesInitiauxUTI;
  void CreerArticlesObligatoires(bool sansCreation) override;

 private:
  uint32_t Obtenir(TypeGenreUtilisateur genre, const char* login, const char* nom, bool sansCreation);
};

// "Administration" (GA_Admin, both connections, every right but right 0),
// kept and protected; in a table that was empty, "Modification" and
// "Consultation" with the default rights of their kind.
class TGestionnaireGroupesUtilisateursInitiauxKC : public TGestionnaireArticlesInitiauxUTI {
 public:
  using TGestionnaireArticlesInitiauxUTI::TGestionnaireArticlesInitiauxUTI;
  void CreerArticlesObligatoires(bool sansCreation) override;
  void CreerArticlesParDefaut(uint32_t nbArticlesAvant) override;
  // 0xFE, then 31 bytes 0xFF.
  static std::vector<uint8_t> DroitsAdministration();

 private:
  uint32_t Creer(TypeGenreAutorisation autorisation, const std::string& nom, bool deuxConnexions,
                 const std::vector<uint8_t>& droits);
};

// --- the manager

// Turns a failed lock of the profiles file into EExceptionVerrouillageFichier
// with the file's name without folder and the cause the system gave: a disk
// mounted read-only, or one full, each its own text; a missing file "Vous ne
// possédez pas les droits permettant d'écrire le fichier %s"; an existing
// one "Le fichier %s est en lecture seule." (permission bits), "Le fichier
// %s est en cours d'utilisation." (held by another opening), the rights text
// (EACCES, EPERM), else the system's reason.
class TGestionnaireResultatVerrouillageFichierUTI
    : public TImplemente<TObjetInterfacable, IGestionResultatVerrouillageFichier> {
 public:
  TGestionnaireResultatVerrouillageFichierUTI() : TImplemente(true) {}
  void ResultatVerrouillage(TNetBase* base, IFichierNetBase* fichier, bool reussite) override;
};

// The events of a new pair and of a pair released (the last argument only
// tells them apart).
struct TMarqueLiberationBaseUtilisateurs {};
using TEvenementCreationBaseUtilisateurs = TPointeurMethode<void(TBaseXiUTI* ABaseXi, TNetBaseUTI* ANetBase)>;
using TEvenementLiberationBaseUtilisateurs =
    TPointeurMethode<void(TBaseXiUTI* ABaseXi, TNetBaseUTI* ANetBase, TMarqueLiberationBaseUtilisateurs)>;

// Result codes of ChargerFichier.
enum : int32_t {
  kChargementSansChemin = 0,
  kChargementLu = 1,
  kChargementRecree = 2,
  kChargementImpossible = 3,
  kChargementCree = 4,
  kChargementCreationImpossible = 5,
  kChargementNonEcrivable = 6,
};

struct IGestionBaseUtilisateurs : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{85495FF2-EC49-4273-BA26-D9CC780AE45A}");
  virtual TBaseXiUTI* GetBaseXiUTI() = 0;
  virtual TNetBaseUTI* GetNetBaseUTI() = 0;
  virtual std::string GetNomFichier() = 0;
  virtual void SetNomFichier(const std::string& nom) = 0;
  virtual TGestionnaireInvocateursMultiples* GetGestionnaireEvenements() = 0;
  virtual void CreerBase() = 0;
  virtual void LibererBase() = 0;
  // A second, independent pair, whose parent base is the current one (it is
  // never published); the caller owns it.
  virtual TPaireBaseUtilisateurs CreerBaseTemporaire() = 0;
  // 0 no path; 1 read; 2 unreadable, set aside and recreated; 3 locked, or
  // unreadable and not recreated; 4 created; 5 absent and not creatable; 6
  // read or created but not writable (with `verifierEcriture`).
  virtual int32_t ChargerFichier(bool verifierEcriture) = 0;
  // The image of the base, size-prefixed, then the servers' states.
  virtual void EcrireDansFlux(TStream& flux, bool partiel) = 0;
  // Reads what EcrireDansFlux wrote, from position 0: directly into the
  // current base, or through a temporary pair whose tables the current ones
  // then take (a failure leaves them as they were). The profiles file is
  // written only after a successful read.
  virtual void LireDepuisFlux(TStream& flux, bool directement) = 0;
  // Raises the read's message, or "Erreur relecture fichier profils suite à
  // remplacement"; true when the given file was read.
  virtual bool RemplacerFichier(const std::string& nomFichier) = 0;
  virtual bool VerifierEcriture() = 0;
  virtual void ChargerDepuisFormateur(IFormatter* formateur) = 0;
  // The stream of the open profiles file; null when none.
  virtual TStream* GetFluxFichier() = 0;
};

// The users-base manager of the network base: the users base as the
// client-server transfer carries it, and the network users base whose
// tables are told before and after each change a server pushes
// (AvantApplicationCommande / ApresApplicationCommande of each table).
struct IGestionNetBaseUtilisateurs : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{05C335DA-20F7-46C3-BBCD-BC5BDCD8BA3C}");
  virtual TNetBaseUTI* GetNetBaseUTI() = 0;
  // The server-profile part (profilsServeurs) or the users part of the base
  // into the stream.
  virtual void EcrirePartieDansFlux(TStream& flux, bool profilsServeurs) = 0;
  // Such a part into the current base; a failure leaves it as it was.
  virtual void LirePartieDepuisFlux(TStream& flux, bool profilsServeurs) = 0;
};

class TGestionBaseUtilisateurs : public TImplemente<TObjetInterfacable, IGestionBaseUtilisateurs,
                                                    IGestionNetBaseUtilisateurs, IRechercheBaseUtilisateurs> {
 public:
  // The profiles path is the provider's folder joined with `nomFichier`;
  // empty without either.
  TGestionBaseUtilisateurs(Intf<IInstanciateurBaseUTI> instanciateur, const std::string& nomFichier,
                           const std::function<std::string()>& dossier, TGestionnaireInvocateursMultiples* evenements);
  ~TGestionBaseUtilisateurs() override;

  // IGestionBaseUtilisateurs
  TBaseXiUTI* GetBaseXiUTI() override { return FPaire.Xi.get(); }
  TNetBaseUTI* GetNetBaseUTI() override { return FPaire.Net.get(); }
  std::string GetNomFichier() override { return FNomFichier; }
  void SetNomFichier(const std::string& nom) override { FNomFichier = nom; }
  TGestionnaireInvocateursMultiples* GetGestionnaireEvenements() override { return FEvenements; }
  void CreerBase() override;
  void LibererBase() override;
  TPaireBaseUtilisateurs CreerBaseTemporaire() override;
  int32_t ChargerFichier(bool verifierEcriture) override;
  void EcrireDansFlux(TStream& flux, bool partiel) override;
  void LireDepuisFlux(TStream& flux, bool directement) override;
  bool RemplacerFichier(const std::string& nomFichier) override;
  bool VerifierEcriture() override;
  void ChargerDepuisFormateur(IFormatter* formateur) override { Charger(formateur, false); }
  TStream* GetFluxFichier() override;

  // IGestionNetBaseUtilisateurs (both parts are the whole image: the reading
  // side loads a whole image, and a partial one would leave its servers'
  // states without their servers)
  void EcrirePartieDansFlux(TStream& flux, bool) override { EcrireDansFlux(flux, false); }
  void LirePartieDepuisFlux(TStream& flux, bool) override { LireDepuisFlux(flux, false); }

  // IRechercheBaseUtilisateurs
  uint32_t NumeroServeurDonnees(uint32_t ident) override;
  uint32_t NumeroUtilisateur(uint32_t ident) override;
  TXiUtilisateur* GetXiUtilisateur() override { return FPaire.Xi ? FPaire.Xi->XiUtilisateur() : nullptr; }
  TXiGroupeUtilisateurs* GetXiGroupeUtilisateurs() override {
    return FPaire.Xi ? FPaire.Xi->XiGroupeUtilisateurs() : nullptr;
  }
  TXiAffectationUtilisateur* GetXiAffectationUtilisateur() override {
    return FPaire.Xi ? FPaire.Xi->XiAffectationUtilisateur() : nullptr;
  }

  // The message of the last ChargerFichier (empty when none).
  const std::string& DernierMessage() const { return FMessage; }

 private:
  // 0 read, 1 lock failure, 2 other failure (FMessage set).
  int32_t LireFichier(const std::vector<TypeModeOuvertureFichier>& modes);
  bool CreerFichier();
  // Moves an unreadable profiles file aside in its folder; false when it
  // cannot be moved.
  bool MettreDeCote();
  void Charger(IFormatter* formateur, bool avecDonneesCompagnes);
  void Informer(const std::string& message);
  void Enregistrer();

  Intf<IInstanciateurBaseUTI> FInstanciateur;
  std::string FNomFichier;
  TPaireBaseUtilisateurs FPaire;
  TGestionnaireInvocateursMultiples* FEvenements;
  std::string FMessage;
};

// Registers the manager in the extension registry under
// IGestionBaseUtilisateurs, IGestionNetBaseUtilisateurs and
// IRechercheBaseUtilisateurs; Desinscrire removes the three.
void InscrireGestionBaseUtilisateurs(const Intf<IGestionBaseUtilisateurs>& gestion);
void DesinscrireGestionBaseUtilisateurs();

// The registered users base and its tables and display queries; null when no
// users-base manager is registered.
TBaseXiUTI* GetBaseXiUTI();
TXiServeurDonnees* GetXiServeurDonnees();
TXiServeurSecondaire* GetXiServeurSecondaire();
TXiGroupeUtilisateurs* GetXiGroupeUtilisateurs();
TXiAffectationUtilisateur* GetXiAffectationUtilisateur();
TXiParvanel* GetXiParvanel();
TRequetesVisuServeurDonnees* GetRequetesVisuServeurDonnees();
TRequetesVisuServeurSecondaire* GetRequetesVisuServeurSecondaire();

}  // namespace kc
