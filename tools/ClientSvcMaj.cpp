/*
 * Keeps a process registered with the machine's update service over a local channel and passes its
 * requests both ways. TClientBasNiveauSvcMaj holds the state, and small companion objects that
 * point back to it receive channel events, incoming service calls, HTTP re-initialisations and
 * idle polls. A connection has two stages: the channel's connection event supplies the FService
 * proxy, then the service's PretAServir sets FConnecte; outgoing calls need both. Preferences come
 * from the settings file or the given defaults and are reduced to effective options in FInfoMaj,
 * the record the service reads. BeforeDestruction must detach the companions, since several hold
 * plain pointers to the client or its interlocutor. The derived clients differ mainly in the
 * pending-call monitor they pass and in when they refuse to stop.
 */
#include "tools/ClientSvcMaj.h"

#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "app/LigneDeCommande.h"
#include "app/ParametresServiceNT.h"
#include "app/ServiceNTNorvel.h"
#include "app/ServicesApplication.h"
#include "app/langue/ChainesRessources.h"
#include "clientserver/orders/ServicesInvocables.h"
#include "clientserver/session/ModeExclusif.h"
#include "clientserver/transport/RequetesHttp.h"
#include "core/base/Exception.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/settings/FichiersDisques.h"
#include "core/text/Conversions.h"
#include "core/text/Format.h"
#include "platform/BouclePrincipale.h"
#include "platform/MagasinReglages.h"
#include "tools/LancementADistance.h"

namespace kc {

namespace {

constexpr const char* kElementParametres = "TypeParamClientSvcMajV1";
// The read and write loops cast the position in this array to TypeOptionSvcMaj, so the order here
// must follow the enumeration's values. Moving an entry would attach saved attributes to other
// options.
constexpr const char* kAttributsOptions[] = {"MajAutomatique", "MajHeureFixe", "MajDerniereVersion"};
constexpr const char* kAttributHeure = "HeureMaj";
constexpr const char* kAttributDemarrage = "MajDemarrage";

// An absent attribute counts as false. A text StrToBool rejects raises the same exception type
// again, with a message that quotes the offending text.
bool BooleenDe(const std::optional<std::string>& texte) {
  if (!texte) return false;
  try {
    return StrToBool(*texte);
  } catch (const EConvertError&) {
    throw EConvertError(Format(rs::ClientSvcMaj_RS_ValeurBooleenneIncorrecte(), {*texte}));
  }
}

// Both results are numbers that BooleenDe can read back through StrToBool.
std::string TexteBooleen(bool b) { return b ? "-1" : "0"; }

// Only PNV_KC has a product name here; another product is registered with an empty one.
std::string NomProduitSvcMaj(TypeProduitNorvel produit) { return produit == PNV_KC ? "KAL" : std::string(); }

// The update-service user's uid, when the machine setting names one that exists.
std::optional<uid_t> UtilisateurServiceMachine() {
  // LireValeur returns 0 on success. A failed read, a value that is not a string and an empty
  // string all mean that no service user is configured.
  platform::TValeurReglage v;
  if (platform::TMagasinReglages::LireValeur(platform::TRacineReglages::Machine, "ServiceMiseAJour", "Utilisateur",
                                             v) != 0 ||
      v.Genre != platform::TValeurReglage::TGenre::Chaine || v.Chaine.empty())
    return std::nullopt;
  passwd pw{};
  passwd* trouve = nullptr;
  // getpwnam_r stores the strings that pw points to in this buffer, so pw is usable only while the
  // buffer lives. Only the numeric uid leaves the function.
  std::vector<char> tampon(16384);
  // An unknown user is no error for getpwnam_r: it returns 0 and leaves the result pointer null,
  // hence the two tests.
  if (::getpwnam_r(v.Chaine.c_str(), &pw, tampon.data(), tampon.size(), &trouve) != 0 || !trouve) return std::nullopt;
  return trouve->pw_uid;
}

}  // namespace

void LireParamClientSvcMaj(const platform::TNoeudXml& element, TypeParamClientSvcMajV1& parametres) {
  // Values are gathered in a local copy and assigned at the end, so an exception on a bad
  // attribute leaves the caller's structure as it was.
  TypeParamClientSvcMajV1 p;
  for (int i = 0; i < 3; ++i)
    if (BooleenDe(element.Attribut(kAttributsOptions[i]))) p.OptionsMaj.Inclure(static_cast<TypeOptionSvcMaj>(i));
  if (auto h = element.Attribut(kAttributHeure))
    if (!TryStrToInt(*h, p.HeureMaj))
      throw EConvertError(Format(rs::PersistanceParametres_RS_ValeurEntiereIncorrecte(), {*h}));
  p.MajDemarrage = BooleenDe(element.Attribut(kAttributDemarrage));
  parametres = p;
}

// Writes all five attributes, also those that are false or 0, so a later read does not depend on
// what an absent attribute means. The server defaults, for example, give HeureMaj "120" and
// MajDemarrage "-1".
void EcrireParamClientSvcMaj(platform::TNoeudXml& element, const TypeParamClientSvcMajV1& parametres) {
  for (int i = 0; i < 3; ++i)
    element.SetAttribut(kAttributsOptions[i],
                        TexteBooleen(parametres.OptionsMaj.Contient(static_cast<TypeOptionSvcMaj>(i))));
  element.SetAttribut(kAttributHeure, std::to_string(parametres.HeureMaj));
  element.SetAttribut(kAttributDemarrage, TexteBooleen(parametres.MajDemarrage));
}

TypeParamClientSvcMajV1 ParametresParDefautClientSvcMajServeur() {
  TypeParamClientSvcMajV1 p;
  p.OptionsMaj = TypeOptionsSvcMaj{osmMajAutomatique, osmMajHeureFixe};
  p.HeureMaj = 120;
  p.MajDemarrage = true;
  return p;
}

void DeclarerInterfacesSvcMaj() {
  DeclarerInterfaceService<IServiceServeurSvcMaj>();
  DeclarerInterfaceService<INotifClientSvcMaj>();
  DeclarerInterfaceService<IServiceClientSvcMaj>();
}

std::string NomComposantSvcMaj(TypeGenreApplicationNorvel genre) {
  // Indexed directly by the application kind, so the order must match the enumeration and
  // GAN_ServiceWeb must stay the last named kind. A greater value gives an empty name instead of
  // reading past the array.
  static const char* const kNoms[] = {"monoposte", "client", "serveur", "relais", "net", "controleur", "serviceweb"};
  return genre <= GAN_ServiceWeb ? kNoms[genre] : std::string();
}

// For example the three arguments a, b c and say "hi" give: a "b c" "say ""hi""". An argument with
// no blank, tab or quote is copied unchanged.
std::string LigneDeCommandeProcessus(const std::vector<std::string>& arguments) {
  std::string ligne;
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (i) ligne += ' ';
    const std::string& a = arguments[i];
    if (a.find_first_of(" \t\"") == std::string::npos) {
      ligne += a;
      continue;
    }
    ligne += '"';
    for (char c : a) {
      if (c == '"') ligne += '"';
      ligne += c;
    }
    ligne += '"';
  }
  return ligne;
}

// Root is accepted in every case; the configured user is added only when the account exists. With
// no such account the rule therefore names root alone.
TConfigurationClientSvcMaj TConfigurationClientSvcMaj::Machine() {
  TConfigurationClientSvcMaj c;
  c.Reglages = TReglagesCanauxLocaux::Machine();
  c.RegleService.Root = true;
  if (auto uid = UtilisateurServiceMachine()) c.RegleService.Utilisateurs.push_back(*uid);
  return c;
}

// ---- companions ----

// The channel's events for the client.
class TAbonneSvcMaj : public TAbonneInterlocuteurServiceCommunication {
 public:
  explicit TAbonneSvcMaj(TClientBasNiveauSvcMaj* client) : FClient(client) {}
  // Only the proxy is taken here. FConnecte stays false until the service calls PretAServir, so an
  // open channel alone does not yet allow outgoing calls.
  void SurConnexion(const Intf<IInterlocuteur>& interlocuteur) override {
    if (TListeProxiesServicesInvocables* l = interlocuteur->GetListeProxies())
      FClient->FService = l->GetService<IServiceServeurSvcMaj>();
  }
  // Both halves of the connected state are dropped, so Service() raises EAbort until a new
  // connection has brought a proxy and a new PretAServir.
  void SurDeconnexion(const Intf<IInterlocuteur>&) override {
    FClient->FConnecte = false;
    FClient->FService = nullptr;
  }
  void SurDebutAttenteAppelSynchrone(const Intf<IInterlocuteur>& i, int32_t numero) override {
    if (FClient->FGestionAttenteMax) FClient->FGestionAttenteMax->DebutAttenteAppel(i, numero);
  }
  void SurFinAttenteAppelSynchrone(const Intf<IInterlocuteur>& i, int32_t numero) override {
    if (FClient->FGestionAttenteMax) FClient->FGestionAttenteMax->FinAttenteAppel(i, numero);
  }

 private:
  TClientBasNiveauSvcMaj* FClient;  // not counted
};

// The waiter of a connection: ends when the service registered the process
// or the channel stopped.
class TParamAppelSynchroneAttenteSvcMaj
    : public TImplemente<TAbonneServiceCommunication, IParamAppelSynchroneServiceCommunication> {
 public:
  explicit TParamAppelSynchroneAttenteSvcMaj(TClientBasNiveauSvcMaj* client) : FClient(client) {}
  // The waiting call lends its end flag. The client keeps a second copy of the pointer so that
  // PretAServir, which arrives through another object, can end the wait by setting it.
  void DeclPtrAttenteTerminee(bool* termine) override {
    FTermine = termine;
    FClient->FPtrAttente = termine;
  }
  // The flag belongs to the wait that has just ended; both copies of the pointer are cleared so
  // that a late PretAServir or channel stop does not write through them.
  void AttenteTerminee() override {
    FClient->FPtrAttente = nullptr;
    FTermine = nullptr;
  }
  void SurArret() override {
    // A stopped channel ends the wait early but leaves FConnecte alone, so the end of the wait
    // does not by itself mean that the process is registered.
    if (FTermine) *FTermine = true;
    FTermine = nullptr;
    FClient->FPtrAttente = nullptr;
  }
  void SurDemarrage() override {}
  void SurOuvertureCanal(TypeCanal) override {}
  void SurFermetureCanal(TypeCanal) override {}
  void SurEnvoiDonnees(TypeCanal, int32_t) override {}
  void SurReceptionDonnees(TypeCanal, std::string&) override {}
  void SurDiffusionParametre(TypeCanal, const Intf<IInterface>&) override {}
  void SurTrace(const std::string&) override {}
  void SurErreur(TypeCanal, const std::string&) override {}

 private:
  TClientBasNiveauSvcMaj* FClient;
  bool* FTermine = nullptr;
};

// Receives the service's notifications. PretAServir completes the connection; the other two reach
// virtual methods that do nothing in the base client.
class TNotifClientSvcMaj : public TImplemente<TServiceInvocable, INotifClientSvcMaj> {
 public:
  TNotifClientSvcMaj(TListeProxiesServicesInvocables* liste, TClientBasNiveauSvcMaj* client)
      : TImplemente(liste), FClient(client) {}
  void PretAServir() override { FClient->PretAServir(); }
  void NouvelleVersionDisponible(const TypeVersion& AVersion) override {
    FClient->SurNouvelleVersionDisponible(AVersion);
  }
  void ProgressionTelechargement(int32_t ATelecharge, int32_t ATailleTotale) override {
    FClient->SurProgressionTelechargement(ATelecharge, ATailleTotale);
  }

 protected:
  void DeclarerService() override { DeclarerServiceDe<INotifClientSvcMaj>(false, kTypeClientServiceMiseAJour); }

 private:
  TClientBasNiveauSvcMaj* FClient;
};

// Answers the service's questions about this process. ArretPourMaj does not ask
// ArretPossiblePourMaj again: a refusal has effect only if the service asks first and respects the
// answer.
class TServiceClientSvcMaj : public TImplemente<TServiceInvocable, IServiceClientSvcMaj> {
 public:
  TServiceClientSvcMaj(TListeProxiesServicesInvocables* liste, TClientBasNiveauSvcMaj* client)
      : TImplemente(liste), FClient(client) {}
  TypeInfoMajSvcMaj GetInfoMaj() override { return FClient->GetInfoMaj(); }
  bool ArretPossiblePourMaj(std::string& ARaisonRefus) override { return FClient->ArretPossiblePourMaj(ARaisonRefus); }
  void ArretPourMaj(bool& ARelancer) override { FClient->ArretPourMaj(ARelancer); }

 protected:
  void DeclarerService() override { DeclarerServiceDe<IServiceClientSvcMaj>(false, kTypeClientServiceMiseAJour); }

 private:
  TClientBasNiveauSvcMaj* FClient;
};

// Tells the client that the HTTP session settings were re-initialised, so that it can have the
// service validate them again. It must be unsubscribed before the client goes, as it holds a plain
// pointer.
class TAbonneReinitWinhttpClientSvcMaj : public TImplemente<TObjetInterfacable, IAbonneReinitWinhttp> {
 public:
  explicit TAbonneReinitWinhttpClientSvcMaj(TClientBasNiveauSvcMaj* client) : FClient(client) {}
  void SurReinitParamWinhttp() override { FClient->SurReinitParametresHttp(); }

 private:
  TClientBasNiveauSvcMaj* FClient;
};

// Polled on idle: a new attempt each time 30 s have passed on the loop's clock.
class TServiceReconnexionServeurSvcMaj : public TServiceNorvelNonReentrant {
 public:
  // The clock starts at creation, so the first poll that tries to connect comes more than 30 s
  // later; DemarrerReconnexionAutomatique makes the immediate attempt itself.
  explicit TServiceReconnexionServeurSvcMaj(IInterlocuteurLocalServiceCommunication* interlocuteur)
      : FInterlocuteur(interlocuteur), FDerniereTentative(TicBoucle()) {}
  bool ExecuterService() override {
    uint32_t maintenant = TicBoucle();
    // Unsigned subtraction stays right when the 32-bit tick wraps. With a last attempt at
    // 4294960000 and a present tick of 25000, the difference is 7296 + 25000 = 32296, above 30000,
    // so an attempt is made.
    if (static_cast<uint32_t>(maintenant - FDerniereTentative) > kIntervalleReconnexionSvcMaj) {
      // Recorded before the attempt, so that one that throws also waits a full interval before the
      // next.
      FDerniereTentative = maintenant;
      if (FInterlocuteur) FInterlocuteur->DemarrerSansAttendre();
    }
    return true;
  }
  // The application's service list may still hold this object when the client is destroyed; after
  // this call a poll finds a null pointer and does nothing.
  void Oublier() { FInterlocuteur = nullptr; }

 private:
  IInterlocuteurLocalServiceCommunication* FInterlocuteur;  // the client's
  uint32_t FDerniereTentative;
};

// ---- the graphical pending-call monitor ----

class TPatienceInterlocuteurServiceCommunication
    : public TImplemente<TObjetInterfacable, IGestionAttenteMaxInterlocuteurServiceCommunication> {
 public:
  TPatienceInterlocuteurServiceCommunication(bool drapeau,
                                             std::function<Intf<IFenetrePatienceSvcMaj>(bool)> fabrique)
      : FDrapeau(drapeau), FFabrique(std::move(fabrique)) {}
  // Calls are appended, so the front of FAppels is the oldest one still pending. One repeating
  // timer serves them all. Without a factory no timer starts: calls are recorded, but no window
  // appears and no interruption is requested.
  void DebutAttenteAppel(const Intf<IInterlocuteur>& interlocuteur, int32_t numero) override {
    FAppels.push_back({interlocuteur, numero, TicBoucle(), false});
    if (!FMinuterie && FFabrique)
      FMinuterie = platform::TBouclePrincipale::Instance().AjouterMinuterie(std::chrono::milliseconds(250),
                                                                           [this] { Verifier(); }, true);
  }
  // A call is identified by its interlocutor and its number together. Timer and window go only
  // when the last pending call ends, so overlapping calls share one window.
  void FinAttenteAppel(const Intf<IInterlocuteur>& interlocuteur, int32_t numero) override {
    for (auto it = FAppels.begin(); it != FAppels.end(); ++it)
      if (it->Interlocuteur.get() == interlocuteur.get() && it->Numero == numero) {
        FAppels.erase(it);
        break;
      }
    if (FAppels.empty()) {
      Arreter();
      if (FFenetre) {
        FFenetre->Cacher();
        FFenetre = nullptr;
      }
    }
  }
  // Must run before the monitor is released while calls are pending: the timer's callback captures
  // this object by plain pointer, and the recorded calls hold references to their interlocutors.
  void Terminer() {
    Arreter();
    FAppels.clear();
    if (FFenetre) FFenetre->Cacher();
    FFenetre = nullptr;
  }

 private:
  struct TAppel {
    Intf<IInterlocuteur> Interlocuteur;
    int32_t Numero;
    uint32_t Debut;
    // Set once an interruption was requested, so that a later pass does not request it again for
    // the same call.
    bool Interrompu;
  };
  void Arreter() {
    if (FMinuterie) platform::TBouclePrincipale::Instance().SupprimerMinuterie(FMinuterie);
    // Zero stands for no timer, which lets the next DebutAttenteAppel start one.
    FMinuterie = 0;
  }
  void Verifier() {
    if (FAppels.empty()) return;
    if (!FFenetre) {
      // The limit is strict and is tested on each 250 ms tick. For a lone call with exact ticks,
      // 1000 ms does not pass and the window appears at 1250 ms. If the factory returns null, the
      // next tick tries again.
      if (static_cast<uint32_t>(TicBoucle() - FAppels.front().Debut) > 1000 && FFabrique) {
        FFenetre = FFabrique(FDrapeau);
        if (FFenetre) FFenetre->Montrer();
      }
      // Cancellation is first read on the tick after the one that showed the window.
      return;
    }
    if (!FFenetre->AnnulationDemandee()) return;
    for (TAppel& a : FAppels) {
      if (a.Interrompu) continue;
      a.Interrompu = true;
      if (auto d = a.Interlocuteur.Query<IInterlocuteurDistantServiceCommunication>())
        d->DemanderInterruption(a.Numero, rs::ClientSvcMaj_RS_AppelInterrompu());
    }
    // Polling ends once every pending call has been asked to stop, while the window stays until
    // FinAttenteAppel removes the last call. A call that begins meanwhile starts the timer again,
    // and Interrompu then keeps the older ones from being asked twice.
    Arreter();
  }

  bool FDrapeau;
  std::function<Intf<IFenetrePatienceSvcMaj>(bool)> FFabrique;
  std::vector<TAppel> FAppels;
  Intf<IFenetrePatienceSvcMaj> FFenetre;
  uint64_t FMinuterie = 0;
};

Intf<IGestionAttenteMaxInterlocuteurServiceCommunication> CreerPatienceInterlocuteurServiceCommunication(
    bool drapeau, std::function<Intf<IFenetrePatienceSvcMaj>(bool drapeau)> fabrique) {
  return NouvelleInterface<IGestionAttenteMaxInterlocuteurServiceCommunication,
                           TPatienceInterlocuteurServiceCommunication>(drapeau, std::move(fabrique));
}

// ---- the client ----

TClientBasNiveauSvcMaj::TClientBasNiveauSvcMaj(Intf<IInformationApplication> information, bool connecterMaintenant,
                                               Intf<IGestionAttenteMaxInterlocuteurServiceCommunication> gestion,
                                               const TypeParamClientSvcMajV1& parametresParDefaut,
                                               Intf<IPersistanceParametresApplicatif> persistance,
                                               const TConfigurationClientSvcMaj& configuration)
    : FParametres(parametresParDefaut),
      FConnecterMaintenant(connecterMaintenant),
      FConfiguration(configuration),
      FGestionAttenteMax(std::move(gestion)),
      FInformation(std::move(information)),
      FPersistance(std::move(persistance)) {}

// The order matters. Preferences and process id must be set before RemplirInfoMaj copies them into
// the record, and the subscriber and the two local services must exist before the connection
// starts, or the service's first calls would find nobody to answer.
void TClientBasNiveauSvcMaj::AfterConstruction() {
  TImplemente::AfterConstruction();
  DeclarerInterfacesSvcMaj();
  LireOuEcrireParametres(FParametres);
  FIdProcessus = static_cast<uint32_t>(::getpid());
  // Remembered for ArretPourMaj, which does not ask for a relaunch of a process started with
  // either of these parameters.
  FLancePourMaj = TLigneDeCommande::ParametrePresent("maj") || TLigneDeCommande::ParametrePresent("testmaj");
  RemplirInfoMaj();
  FInterlocuteur = CreerInterlocuteurLocalServiceCommunication(
      0, CreerPointDAttacheClient(kTubeServiceMiseAJour, true, FConfiguration.RegleService, FConfiguration.Reglages),
      kTypeClientSvcMaj, FConfiguration.Reglages);
  FAbonne = NouvelleInterface<IAbonneInterlocuteurServiceCommunication, TAbonneSvcMaj>(this);
  FInterlocuteur->Abonner(FAbonne);
  Nouveau<TNotifClientSvcMaj>(&FInterlocuteur->ListeProxiesLocale(), this);
  Nouveau<TServiceClientSvcMaj>(&FInterlocuteur->ListeProxiesLocale(), this);
  auto http = NouvelleInterface<IAbonneReinitWinhttp, TAbonneReinitWinhttpClientSvcMaj>(this);
  TSingletonSessionWinHttp::AbonnerPourReinit(http);
  FAbonneHttp = Intf<IInterface>(http);
  if (FConnecterMaintenant) DemarrerReconnexionAutomatique();
}

// Undoes AfterConstruction while the object is still whole. Each source that could call back into
// the client is cut before the members it would use are released.
void TClientBasNiveauSvcMaj::BeforeDestruction() {
  if (FAbonneHttp) {
    TSingletonSessionWinHttp::DesabonnerPourReinit(FAbonneHttp.Query<IAbonneReinitWinhttp>());
    FAbonneHttp = nullptr;
  }
  if (FReconnexion) {
    // Clears the interlocutor pointer before removal, so that a reference kept elsewhere cannot
    // use it later.
    static_cast<TServiceReconnexionServeurSvcMaj*>(FReconnexion.get())->Oublier();
    TServicesApplication::Enlever(FReconnexion);
    FReconnexion = nullptr;
  }
  if (FInterlocuteur) {
    // The channel is stopped while FAbonne is still subscribed, so a disconnection reported during
    // the stop still reaches the client.
    FInterlocuteur->SetActif(false);
    FInterlocuteur->Desabonner(FAbonne);
  }
  FService = nullptr;
  if (FGestionAttenteMax) {
    // The graphical monitor has its own Terminer, which is not reached through the interface,
    // hence the cast; other monitors are ended by the common function.
    if (auto* p = dynamic_cast<TPatienceInterlocuteurServiceCommunication*>(FGestionAttenteMax.get()))
      p->Terminer();
    else
      TerminerGestionAttenteMax(FGestionAttenteMax);
  }
  TImplemente::BeforeDestruction();
}

TClientBasNiveauSvcMaj::~TClientBasNiveauSvcMaj() = default;

// A stored element wins over the defaults. When the root holds none, the defaults are saved, so
// the next start reads them back. Without persistence or a root node they stay in memory only.
void TClientBasNiveauSvcMaj::LireOuEcrireParametres(const TypeParamClientSvcMajV1& parDefaut) {
  FParametres = parDefaut;
  if (!FPersistance) return;
  platform::TNoeudXml racine;
  FPersistance->GetRacine(racine);
  if (!racine) return;
  for (const platform::TNoeudXml& f : racine.Fils())
    if (f.Type() == platform::TTypeNoeudXml::Element && f.Nom() == kElementParametres) {
      LireParamClientSvcMaj(f, FParametres);
      return;
    }
  // Applies only when no preferences were stored. A program started from a remote disk whose
  // folder this process cannot write to gets automatic update and update at start switched off,
  // and that choice is what is then saved.
  if (TSingletonLancementADistance::EstInitialementLanceSurDisqueDistant()) {
    std::string exe = TSingletonLancementADistance::ExeOriginalDistant();
    std::string dossier = std::filesystem::path(exe).parent_path().string();
    if (!TFile::DroitReelDEcrireDansRepertoire(dossier)) {
      FParametres.OptionsMaj.Exclure(osmMajAutomatique);
      FParametres.MajDemarrage = false;
    }
  }
  EnregistrerParametres();
}

// Reuses the existing element, so the other children of the root are kept; a new one is created
// only when none is found.
void TClientBasNiveauSvcMaj::EnregistrerParametres() {
  if (!FPersistance) return;
  platform::TNoeudXml racine;
  FPersistance->GetRacine(racine);
  if (!racine) return;
  platform::TNoeudXml element;
  for (const platform::TNoeudXml& f : racine.Fils())
    if (f.Type() == platform::TTypeNoeudXml::Element && f.Nom() == kElementParametres) element = f;
  if (!element) element = racine.AjouterFils(racine.Document().CreerElement(kElementParametres));
  EcrireParamClientSvcMaj(element, FParametres);
  FPersistance->Enregistrer();  // a failed save is reported by the file itself
}

void TClientBasNiveauSvcMaj::RemplirInfoMaj() {
  TypeInfoMajSvcMaj& i = FInfoMaj;
  i.IdProcessus = FIdProcessus;
  if (FInformation) {
    i.NomProduit = NomProduitSvcMaj(FInformation->GetProduit());
    i.NomComposant = NomComposantSvcMaj(FInformation->GetGenre());
    i.PaysDistrib = FInformation->GetCodePays();
    i.NomCommercial = FInformation->TexteVersion(4, 10);
    i.Version = FInformation->GetVersion();
  }
  // A program launched from a remote disk registers the original executable and command line, not
  // those of the process now running.
  if (TSingletonLancementADistance::EstInitialementLanceSurDisqueDistant()) {
    i.NomExecutable = TSingletonLancementADistance::ExeOriginalDistant();
    i.LigneDeCommande = TSingletonLancementADistance::LigneDeCommandeOriginale();
  } else {
    std::error_code ec;
    // The error_code form does not throw on a failed read; the link's path is then empty and so is
    // the registered name.
    i.NomExecutable = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    i.LigneDeCommande = LigneDeCommandeProcessus(TLigneDeCommande::ParametresBruts());
  }
  std::error_code ec;
  i.CheminDemarrage = std::filesystem::current_path(ec).string();
  i.NomServiceNT.clear();
  if (TSingletonServiceNTNorvel::EstLance())
    if (auto p = TSingletonDictionnaireExtensions::TryGet<IParametresServicesNT>()) i.NomServiceNT = p->Identifiant();
  RecalculerOptions();
}

// Without osmMajAutomatique the service is told nothing of the other options: a fixed time at 120
// becomes an empty set and hour 0. The result says whether the effective values differ from the
// record, so going from 120 to 180 with automatic update off returns false.
bool TClientBasNiveauSvcMaj::RecalculerOptions() {
  TypeOptionsSvcMaj options;
  int32_t heure = 0;
  if (FParametres.OptionsMaj.Contient(osmMajAutomatique)) {
    options = FParametres.OptionsMaj;
    heure = FParametres.HeureMaj;
  }
  bool change = !(options == FInfoMaj.OptionsMaj) || heure != FInfoMaj.HeureMaj;
  FInfoMaj.OptionsMaj = options;
  FInfoMaj.HeureMaj = heure;
  return change;
}

TypeInfoMajSvcMaj TClientBasNiveauSvcMaj::GetInfoMaj() {
  RecalculerOptions();
  return FInfoMaj;
}

void TClientBasNiveauSvcMaj::SetParametres(const TypeParamClientSvcMajV1& parametres) {
  FParametres = parametres;
  EnregistrerParametres();
  // RecalculerOptions comes first so that FInfoMaj is refreshed even while not connected.
  // MajDemarrage is not compared, so changing it alone is saved without a call to the service.
  if (RecalculerOptions() && FConnecte && FService)
    FService->ChangerOptionsMaj(FIdProcessus, FInfoMaj.OptionsMaj, FInfoMaj.HeureMaj);
}

// Between the channel's opening and PretAServir the proxy exists but calls are still refused. The
// caller receives its own reference, so a disconnection during the call can clear FService without
// releasing the proxy in use.
Intf<IServiceServeurSvcMaj> TClientBasNiveauSvcMaj::Service() {
  if (!FConnecte || !FService) throw EAbort(rs::ClientSvcMaj_RS_NonConnecte());
  return FService;
}

// The operations that concern this process pass FIdProcessus, the same id as in the registration
// record, so that the service can tell which client is asking.
void TClientBasNiveauSvcMaj::ChercherDerniereVersion(bool forcer, TypeVersion& version) {
  Service()->ChercherDerniereVersionEx(FIdProcessus, forcer, version);
}
bool TClientBasNiveauSvcMaj::VersionDisponible(const TypeVersion& version) {
  return Service()->VersionDisponible(FIdProcessus, version);
}
void TClientBasNiveauSvcMaj::TelechargerVersion(const TypeVersion& version) {
  Service()->TelechargerVersion(FIdProcessus, version);
}
int32_t TClientBasNiveauSvcMaj::NombreAutresClientsDeMemeExecutable() {
  return Service()->NombreAutresClientsDeMemeExecutable(FIdProcessus);
}
void TClientBasNiveauSvcMaj::InstallerVersion(const TypeVersion& version) {
  Service()->InstallerVersion(FIdProcessus, version);
}
bool TClientBasNiveauSvcMaj::ServiceTelechargementAccessible() { return Service()->ServiceTelechargementAccessible(); }
bool TClientBasNiveauSvcMaj::DroitDEcrireDans(const std::string& chemin) { return Service()->DroitDEcrireDans(chemin); }
std::string TClientBasNiveauSvcMaj::GetJournal(const std::vector<std::string>& categories, int32_t indice) {
  return Service()->GetJournal(categories, indice);
}
bool TClientBasNiveauSvcMaj::InstallerVersionAEchoue(const TypeVersion& version, int32_t intervalle) {
  return Service()->InstallerVersionAEchoue(FIdProcessus, version, intervalle);
}

// Can be called again: the poller is created and added once, and each call makes an immediate
// attempt unless already connected. The poller is added first, so retries continue even if that
// attempt throws.
void TClientBasNiveauSvcMaj::DemarrerReconnexionAutomatique() {
  if (!FReconnexion) {
    FReconnexion = NouvelleInterface<IServiceNorvel, TServiceReconnexionServeurSvcMaj>(FInterlocuteur.get());
    TServicesApplication::Ajouter(FReconnexion, dsiIdle, psiIndifferent, true);
  }
  SeConnecter();
}

// Returns without a result: the wait may end through PretAServir or through a channel stop, so the
// caller must look at EstConnecte. The waiter is subscribed before the start so that an immediate
// stop is not lost.
void TClientBasNiveauSvcMaj::SeConnecter() {
  if (FConnecte) return;
  auto attente = NouvelleInterface<IParamAppelSynchroneServiceCommunication, TParamAppelSynchroneAttenteSvcMaj>(this);
  Intf<IAbonneServiceCommunication> abonne(static_cast<IAbonneServiceCommunication*>(attente.get()));
  FInterlocuteur->AbonnerServiceCommunication(abonne);
  try {
    FInterlocuteur->DemarrerSansAttendre();
    FInterlocuteur->AttendreAppelSynchrone(attente, kAttenteConnexionSvcMaj, false);
  } catch (...) {
    // The same clean-up as on the normal path: otherwise the waiter would stay subscribed and
    // FPtrAttente could point to the flag of a finished wait.
    FInterlocuteur->DesabonnerServiceCommunication(abonne);
    FPtrAttente = nullptr;
    throw;
  }
  FInterlocuteur->DesabonnerServiceCommunication(abonne);
  FPtrAttente = nullptr;
}

void TClientBasNiveauSvcMaj::PretAServir() {
  // Set before the wait is released, so that SeConnecter's caller finds the client connected. The
  // pointer is then dropped, which limits the write to one per wait.
  FConnecte = true;
  if (FPtrAttente) {
    *FPtrAttente = true;
    FPtrAttente = nullptr;
  }
}

// Subscribers are compared by interface pointer. A second subscription of the same one is ignored,
// so a single Desabonner is enough.
void TClientBasNiveauSvcMaj::Abonner(const Intf<IAbonneClientBasNiveauSvcMaj>& abonne) {
  for (auto& a : FAbonnes)
    if (a.get() == abonne.get()) return;
  FAbonnes.push_back(abonne);
}

void TClientBasNiveauSvcMaj::Desabonner(const Intf<IAbonneClientBasNiveauSvcMaj>& abonne) {
  for (auto it = FAbonnes.begin(); it != FAbonnes.end(); ++it)
    if (it->get() == abonne.get()) {
      FAbonnes.erase(it);
      return;
    }
}

// The base client accepts in every case; derived clients add their refusals and fill in the
// reason.
bool TClientBasNiveauSvcMaj::ArretPossiblePourMaj(std::string& raisonRefus) {
  raisonRefus.clear();
  return true;
}

// The loop's end is only requested here, so the subscribers are still told before the program
// leaves it. FConnecte is cleared first: a subscriber that calls the service from its notification
// gets EAbort.
void TClientBasNiveauSvcMaj::ArretPourMaj(bool& relancer) {
  relancer = !FLancePourMaj;
  FConnecte = false;
  platform::TBouclePrincipale::Instance().DemanderFin();
  // Iterates over a copy, because a subscriber may unsubscribe during its notification and change
  // FAbonnes.
  auto abonnes = FAbonnes;
  for (auto& a : abonnes) a->SurArretPourMaj();
}

// While not connected the event is dropped; nothing is queued for the next connection.
void TClientBasNiveauSvcMaj::SurReinitParametresHttp() {
  if (FConnecte && FService) FService->ValiderParametresWinhttp();
}

// ---- variants ----

TClientBasNiveauSvcMajNonGraphiqueAvecBase::TClientBasNiveauSvcMajNonGraphiqueAvecBase(
    Intf<IInformationApplication> information, bool connecterMaintenant,
    const TypeParamClientSvcMajV1& parametresParDefaut, Intf<IPersistanceParametresApplicatif> persistance,
    const TConfigurationClientSvcMaj& configuration)
    : TClientBasNiveauSvcMajNonGraphique(std::move(information), connecterMaintenant,
                                         CreerTimeoutInterlocuteurServiceCommunication(kDureeMaxAppelSvcMaj),
                                         parametresParDefaut, std::move(persistance), configuration) {}

// The exclusive mode is looked up at each request, as it can change while the program runs. If no
// object offers that information, the base answer applies.
bool TClientBasNiveauSvcMajNonGraphiqueAvecBase::ArretPossiblePourMaj(std::string& raisonRefus) {
  if (auto exclusif = TSingletonDictionnaireExtensions::TryGet<IConsultationEtatModeExclusif>())
    if (exclusif->EstModeExclusifServeur()) {
      raisonRefus = rs::ClientSvcMaj_RS_ModeExclusif();
      return false;
    }
  return TClientBasNiveauSvcMajNonGraphique::ArretPossiblePourMaj(raisonRefus);
}

// The null factory means that the monitor shows no window and interrupts nothing. FInteractif is
// declared before FQuestions, so it tests the parameter before it is moved from; when true it
// guarantees that FQuestions is not null.
TClientBasNiveauSvcMajGraphique::TClientBasNiveauSvcMajGraphique(
    Intf<IInformationApplication> information, bool interactif, const TypeParamClientSvcMajV1& parametresParDefaut,
    Intf<IPersistanceParametresApplicatif> persistance, const TConfigurationClientSvcMaj& configuration,
    Intf<IQuestionsClientSvcMaj> questions)
    : TClientBasNiveauSvcMaj(std::move(information), true,
                             CreerPatienceInterlocuteurServiceCommunication(true, nullptr), parametresParDefaut,
                             std::move(persistance), configuration),
      FInteractif(interactif && questions),
      FQuestions(std::move(questions)) {}

// An edit in progress refuses the stop even when the client is not interactive, and is tested
// first so that the user is not asked for nothing.
bool TClientBasNiveauSvcMajGraphique::ArretPossiblePourMaj(std::string& raisonRefus) {
  raisonRefus.clear();
  if (FQuestions && FQuestions->EstEnSaisie()) {
    raisonRefus = rs::ClientSvcMaj_RS_SaisieEnCours();
    return false;
  }
  // Only the answer 5 refuses. Any other result, including a confirmation that closes by itself
  // after 5000 ms, lets the installation go on.
  if (FInteractif && FQuestions->ConfirmerAvecDelai(rs::ClientSvcMaj_RS_ConfirmerArret(), 5000) == 5) {
    raisonRefus = rs::ClientSvcMaj_RS_InstallationAnnulee();
    return false;
  }
  return true;
}

// Unsaved changes are tested before the inherited checks, so the user is not asked to confirm a
// stop that would be refused anyway. An unset BaseAEnregistrer counts as nothing to save.
bool TClientBasNiveauSvcMajGraphiqueAvecBase::ArretPossiblePourMaj(std::string& raisonRefus) {
  if (BaseAEnregistrer && BaseAEnregistrer()) {
    raisonRefus = rs::ClientSvcMaj_RS_BaseModifiee();
    return false;
  }
  return TClientBasNiveauSvcMajGraphique::ArretPossiblePourMaj(raisonRefus);
}

}  // namespace kc
