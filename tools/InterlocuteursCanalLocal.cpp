/*
 * Carries service calls between two processes over local channels, with ciphered payloads and
 * replies awaited on the main loop. The local interlocutor subscribes to the communication service
 * and builds one remote interlocutor for each channel that opens; that one ciphers and sends
 * requests, runs those of its peer and answers them. A synchronous call subscribes a short-lived
 * waiter, which the reply, a closure or an interruption request ends. Both kinds of interlocutor
 * share one data block holding the service, the cipher and the subscribers. A separate monitor,
 * fed by the start and end events of the waits, interrupts calls that last too long.
 */
#include "tools/InterlocuteursCanalLocal.h"

#include <chrono>
#include <map>

#include "app/langue/ChainesRessources.h"
#include "clientserver/orders/InvocateurService.h"
#include "clientserver/orders/ServicesInvocables.h"
#include "core/base/Exception.h"
#include "platform/BouclePrincipale.h"
#include "tools/CleCanalLocal_idl.h"

namespace kc {

namespace {

// Two lowercase digits per byte, high half first, so 0x3A gives "3a". DefinirCle at the other end
// relies on this order and on the fixed length.
std::string Hexa(const TypeCleCanal& cle) {
  static const char kChiffres[] = "0123456789abcdef";
  std::string s;
  for (uint8_t o : cle) {
    s += kChiffres[o >> 4];
    s += kChiffres[o & 15];
  }
  return s;
}

// Accepts both cases; -1 marks anything that is not a hexadecimal digit, so that callers only have
// to test the sign.
int ChiffreHexa(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// What a local interlocutor shares with its remote interlocutors (they may
// outlive it for a while).
struct TDonneesPartagees {
  uint32_t TypeDeClient = 0;
  TGUID Identifiant = kIdentifiantInterlocuteurLocal;
  // The counted reference that keeps the service alive; Service points to the same object and is
  // valid as long as this one is held.
  Intf<IServiceNorvel> RefService;
  TServiceCommunication* Service = nullptr;
  TChiffrementCanalLocal Chiffrement;
  std::vector<Intf<IAbonneInterlocuteurServiceCommunication>> Abonnes;

  explicit TDonneesPartagees(const TypeCleCanal& cleFixe) : Chiffrement(cleFixe) {}
  ~TDonneesPartagees() {
    // Runs when the last holder, local or remote interlocutor or waiter, lets go of the block.
    if (Service) Service->Terminer();
  }
  template <class F>
  void Notifier(F&& f) {
    // Iterates over a copy because a subscriber may subscribe or unsubscribe while it is being
    // called; the copied references also keep each one alive until its turn is over.
    auto copie = Abonnes;
    for (auto& a : copie) f(*a);
  }
};
using TDonnees = std::shared_ptr<TDonneesPartagees>;

// The opening end's service that installs the session key sent by the
// accepting end. Offered to no peer kind (found only by this process).
class TServiceCleCanalLocal : public TImplemente<TServiceInvocable, IServiceCleCanalLocal> {
 public:
  // The data is held weakly, so that this service does not prolong the life of the shared block.
  TServiceCleCanalLocal(TListeProxiesServicesInvocables* liste, std::weak_ptr<TDonneesPartagees> donnees)
      : TImplemente(liste), FDonnees(std::move(donnees)) {}
  // Decodes two digits per byte: "3a" gives 3 * 16 + 10 = 58. The key in use is replaced only once
  // the whole text has been accepted; a wrong length or a bad digit raises and leaves it as it
  // was.
  void DefinirCle(const std::string& Cle) override {
    TypeCleCanal c{};
    if (Cle.size() != 2 * c.size()) throw Exception(rs::CanalLocal_RS_FormatIncorrect());
    for (size_t i = 0; i < c.size(); ++i) {
      int h = ChiffreHexa(Cle[2 * i]), l = ChiffreHexa(Cle[2 * i + 1]);
      if (h < 0 || l < 0) throw Exception(rs::CanalLocal_RS_FormatIncorrect());
      c[i] = static_cast<uint8_t>(h * 16 + l);
    }
    if (auto d = FDonnees.lock()) d->Chiffrement.SetCle(c);
  }

 protected:
  void DeclarerService() override { DeclarerServiceDe<IServiceCleCanalLocal>(true, kTypesDeClientGestionProxies); }

 private:
  std::weak_ptr<TDonneesPartagees> FDonnees;
};

// Travels through DiffuserParametre to the subscribers of the service. A waiter recognises it by
// querying this interface, then compares the call number with its own.
class TDemandeInterruptionAppelSynchrone
    : public TImplemente<TObjetInterfacable, IDemandeInterruptionAppelSynchrone> {
 public:
  TDemandeInterruptionAppelSynchrone(int32_t numero, std::string texte) : FNumero(numero), FTexte(std::move(texte)) {}
  int32_t NumeroAppel() override { return FNumero; }
  std::string Texte() override { return FTexte; }

 private:
  int32_t FNumero;
  std::string FTexte;
};

// The waiter of one synchronous call.
class TParamAppelSynchroneInvocationService
    : public TImplemente<TAbonneServiceCommunication, IParamAppelSynchroneServiceCommunication> {
 public:
  // The reply pointer designates a string of the calling EnvoyerRequete; it may be written only
  // while the wait lasts, and AttenteTerminee drops it.
  TParamAppelSynchroneInvocationService(TypeCanal canal, int32_t numero, std::string* reponse, TDonnees donnees,
                                        Intf<IInterlocuteur> interlocuteur)
      : FCanal(canal),
        FNumero(numero),
        FReponse(reponse),
        FDonnees(std::move(donnees)),
        FInterlocuteur(std::move(interlocuteur)) {}

  // Keeps the address of the waiting loop's flag, which Terminer sets to release the loop. This is
  // also the moment when subscribers, the monitor among them, learn that the wait begins.
  void DeclPtrAttenteTerminee(bool* termine) override {
    FTermine = termine;
    FDonnees->Notifier([&](IAbonneInterlocuteurServiceCommunication& a) {
      a.SurDebutAttenteAppelSynchrone(FInterlocuteur, FNumero);
    });
  }
  // Only a reply (GenreMessage 3, EstReponse 1) of this call ends the wait:
  // a request of the peer that carries the same number does not.
  void SurReceptionDonnees(TypeCanal canal, std::string& donnees) override {
    // Once finished, the waiter ignores everything, so a later message cannot replace the reply
    // already stored.
    if (FFini || canal != FCanal) return;
    TEnteteMessage e;
    if (!LireEnteteMessage(donnees, e) || e.EstReponse != 1 || e.NumeroAppel != FNumero) return;
    // Only the header is removed here: the payload is still ciphered, and EnvoyerRequete deciphers
    // it after the wait.
    if (FReponse) *FReponse = donnees.substr(kTailleEnteteMessage);
    Terminer();
  }
  void SurFermetureCanal(TypeCanal canal) override {
    if (FFini || canal != FCanal) return;
    FCanalFerme = true;
    Terminer();
  }
  void SurDiffusionParametre(TypeCanal canal, const Intf<IInterface>& parametre) override {
    if (FFini || canal != FCanal) return;
    Intf<IDemandeInterruptionAppelSynchrone> d = parametre.Query<IDemandeInterruptionAppelSynchrone>();
    // Several calls can be waiting on the same channel when calls are nested; the number picks out
    // the one to interrupt.
    if (!d || d->NumeroAppel() != FNumero) return;
    AjouterErreur(d->Texte());
    FInterrompu = true;
    Terminer();
  }
  // Records the error without ending the wait. AttenteTerminee raises it afterwards, even if a
  // reply has arrived in the meantime.
  void SurErreur(TypeCanal canal, const std::string& texte) override {
    if (!FFini && canal == FCanal) AjouterErreur(texte);
  }
  // Turns the way the wait ended into a result. A wait left unfinished or interrupted on request
  // raises EAbort, other recorded errors or a closed channel raise Exception, and a plain return
  // means that the reply was stored. The pointers are dropped and the end is signalled before any
  // throw, so the monitor forgets the call in every case.
  void AttenteTerminee() override {
    FTermine = nullptr;
    FReponse = nullptr;
    SignalerFin();
    if (!FFini) throw EAbort(rs::CanalLocal_RS_AttenteInterrompue());
    if (FErreur) {
      if (FInterrompu) throw EAbort(FErreurs);
      throw Exception(FErreurs);
    }
    if (FCanalFerme) throw Exception(rs::CanalLocal_RS_CanalFerme());
  }
  // The other events of the subscriber's interface.
  void SurDemarrage() override {}
  void SurOuvertureCanal(TypeCanal) override {}
  void SurEnvoiDonnees(TypeCanal, int32_t) override {}
  void SurTrace(const std::string&) override {}
  void SurArret() override {}

 private:
  // Joins successive texts with a line break: "a" then "b" gives "a\r\nb". The separate flag makes
  // an error with an empty text count too.
  void AjouterErreur(const std::string& texte) {
    if (FErreur) FErreurs += "\r\n";
    FErreurs += texte;
    FErreur = true;
  }
  // FFini is set before the subscribers are notified, so an event that comes back here during the
  // notification is ignored.
  void Terminer() {
    FFini = true;
    if (FTermine) *FTermine = true;
    FTermine = nullptr;
    SignalerFin();
  }
  // The end of the wait, reported once (also when it ended unfinished).
  void SignalerFin() {
    // Both Terminer and AttenteTerminee come through here; the flag keeps the start and end events
    // paired one to one.
    if (FFinSignalee) return;
    FFinSignalee = true;
    FDonnees->Notifier([&](IAbonneInterlocuteurServiceCommunication& a) {
      a.SurFinAttenteAppelSynchrone(FInterlocuteur, FNumero);
    });
  }

  TypeCanal FCanal;
  int32_t FNumero;
  std::string* FReponse;
  TDonnees FDonnees;
  Intf<IInterlocuteur> FInterlocuteur;
  bool* FTermine = nullptr;
  bool FFini = false;
  bool FFinSignalee = false;
  bool FErreur = false;
  bool FInterrompu = false;
  bool FCanalFerme = false;
  std::string FErreurs;
};

class TInterlocuteurLocalServiceCommunication;

// The remote interlocutor of one channel.
class TInterlocuteurDistantServiceCommunication
    : public TImplemente<TInterlocuteurDistant, IInterlocuteurDistantServiceCommunication,
                         IAbonneServiceCommunication> {
 public:
  TInterlocuteurDistantServiceCommunication(uint32_t genre, TInterlocuteurLocalServiceCommunication* parent,
                                            TDonnees donnees, TypeCanal canal)
      : TImplemente(genre), FParent(parent), FDonnees(std::move(donnees)), FCanal(canal) {}

  // Subscribes to the channel, sends the session key first when this is the
  // accepting end, then fetches the peer's proxies. A failure closes the
  // channel and raises.
  void Initialiser(bool accepteur);
  void Deconnecter();

  // The transport of the calls: one message per request, the wait for its
  // reply on the main loop.
  void EnvoyerRequete(std::string& requete, int32_t autorisations, std::string& reponse, bool asynchrone) override;
  void InvoquerLocal(const TGUID& liste, const TGUID& service, std::string& reponse, const std::string& annexes,
                     const std::string& parametres, int32_t indice) override;

  // Does not touch the waiter directly: the request is broadcast on the channel, and the waiter
  // with this call number ends itself with the given text.
  void DemanderInterruption(int32_t numeroAppel, const std::string& texte) override {
    FDonnees->Service->DiffuserParametre(
        FCanal, Intf<IInterface>(NouvelleInterface<IDemandeInterruptionAppelSynchrone, TDemandeInterruptionAppelSynchrone>(
                    numeroAppel, texte)));
  }
  TypeCanal Canal() override { return FCanal; }

  void SurDemarrage() override {}
  void SurOuvertureCanal(TypeCanal) override {}
  // The channel is already closed at this point, so only this object's own state is undone.
  void SurFermetureCanal(TypeCanal canal) override {
    if (canal == FCanal) Deconnecter();
  }
  void SurEnvoiDonnees(TypeCanal canal, int32_t numeroAppel) override {
    // The last message of the channel is written: negotiated close.
    if (canal != FCanal || numeroAppel != -1) return;
    FDonnees->Service->FermerCanal(FCanal, rs::CanalLocal_RS_FermetureNegociee());
    Deconnecter();
  }
  void SurReceptionDonnees(TypeCanal canal, std::string& donnees) override;
  void SurDiffusionParametre(TypeCanal, const Intf<IInterface>&) override {}
  void SurTrace(const std::string&) override {}
  void SurErreur(TypeCanal, const std::string&) override {}
  void SurArret() override {}

  // Dropping the last reference to a remote interlocutor closes its channel, if it is still open.
  // The close comes first because Deconnecter forgets the channel number.
  void BeforeDestruction() override {
    if (FCanal != kCanalAucun) {
      FDonnees->Service->FermerCanal(FCanal, rs::CanalLocal_RS_PlusReference());
      Deconnecter();
    }
    TImplemente::BeforeDestruction();
  }

 private:
  Intf<IAbonneServiceCommunication> CommeAbonne() {
    return Intf<IAbonneServiceCommunication>(static_cast<IAbonneServiceCommunication*>(this));
  }
  // Goes through the same base each time, so the address is constant; FinAttenteAppel depends on
  // this when it compares interlocutors by pointer.
  Intf<IInterlocuteur> CommeInterlocuteur() {
    return Intf<IInterlocuteur>(static_cast<IInterlocuteurServeur*>(this));
  }
  void Envoyer(const std::string& charge, int32_t drapeaux, int32_t numero, uint8_t estReponse);
  void EnvoyerCle(const Intf<IInvocateurService>& invocateur);

  TInterlocuteurLocalServiceCommunication* FParent;  // not counted; dropped at disconnection
  TDonnees FDonnees;
  TypeCanal FCanal;
  Intf<IInvocateurService> FInvocateur;
  // Makes Deconnecter run once, however many events lead to it.
  bool FDeconnecte = false;
};

// Keeps the remote interlocutors by channel and offers the main list of services to the peers. It
// follows the service's events only while subscribed, from SetActif or DemarrerSansAttendre until
// the stop.
class TInterlocuteurLocalServiceCommunication
    : public TImplemente<TInterlocuteur, IInterlocuteurLocalServiceCommunication, IAbonneServiceCommunication> {
 public:
  TInterlocuteurLocalServiceCommunication(uint32_t genre, TDonnees donnees, bool accepteur)
      : TImplemente(genre), FDonnees(std::move(donnees)), FAccepteur(accepteur) {}

  // The proxy list and the invoker manager must exist before the two services, which receive them
  // in their constructors.
  void AfterConstruction() override {
    TImplemente::AfterConstruction();
    SetListeProxies(std::make_unique<TListeProxiesServicesInvocables>());
    CreerGestionnaireInvocateursCS();
    Nouveau<TServiceGestionProxies>(FListeProxies.get(), FGestionnaireInvocateursCS.get());
    Nouveau<TServiceCleCanalLocal>(FListeProxies.get(), std::weak_ptr<TDonneesPartagees>(FDonnees));
  }
  // A failure to stop is swallowed so that the rest of the teardown still happens. Each remaining
  // remote interlocutor is then disconnected, which clears its uncounted pointer to this object:
  // it may live on in someone else's hands. The loop uses a copy because closures erase entries
  // from the map.
  void BeforeDestruction() override {
    try {
      SetActif(false);
    } catch (...) {
    }
    auto distants = FDistants;
    for (auto& [canal, d] : distants) static_cast<TInterlocuteurDistantServiceCommunication*>(d.get())->Deconnecter();
    FDistants.clear();
    TImplemente::BeforeDestruction();
  }

  // Calls sent through the local interlocutor go one-way to every peer.
  void InvoquerDistant(const TGUID& liste, const TGUID& service, std::string& reponse, bool,
                       int32_t autorisations, std::string& annexes, std::string& parametres,
                       int32_t indice) override {
    // Copied because a channel may close during the sends and be erased from the map.
    auto distants = FDistants;
    for (auto& [canal, d] : distants) {
      // InvoquerDistant takes these strings by non-const reference, so each peer gets its own copy
      // and one call cannot alter what the next one sends.
      std::string a = annexes, p = parametres, r;
      d->InvoquerDistant(liste, service, r, true, autorisations, a, p, indice);
    }
    reponse.clear();
    annexes.clear();
    parametres.clear();
  }

  // The main list is the one this process offers (calls of the peers reach
  // it through their remote interlocutor).
  TListeProxiesServicesInvocables& ListeProxiesLocale() override { return *FListeProxies; }

  void Abonner(const Intf<IAbonneInterlocuteurServiceCommunication>& abonne) override {
    // A second subscription of the same object is ignored, so it receives each event once and one
    // Desabonner is enough.
    for (auto& a : FDonnees->Abonnes)
      if (a.get() == abonne.get()) return;
    FDonnees->Abonnes.push_back(abonne);
  }
  void Desabonner(const Intf<IAbonneInterlocuteurServiceCommunication>& abonne) override {
    auto& l = FDonnees->Abonnes;
    for (auto it = l.begin(); it != l.end(); ++it)
      if (it->get() == abonne.get()) {
        l.erase(it);
        return;
      }
  }
  bool EstActif() override { return FDonnees->Service->EstActif(); }
  // Subscribes before starting, so that channels opened during the start are seen, and undoes the
  // subscription if the start fails. When stopping, it unsubscribes last, so that the closures
  // still reach this object. Asking for the current state does nothing.
  void SetActif(bool actif) override {
    if (actif == EstActif()) return;
    if (actif) {
      FDonnees->Service->Abonner(CommeAbonne());
      try {
        FDonnees->Service->SetActif(true);
      } catch (...) {
        FDonnees->Service->Desabonner(CommeAbonne());
        throw;
      }
    } else {
      FDonnees->Service->SetActif(false);
      FDonnees->Service->Desabonner(CommeAbonne());
    }
  }
  std::vector<Intf<IInterlocuteur>> InterlocuteursDistants() override {
    std::vector<Intf<IInterlocuteur>> r;
    for (auto& [canal, d] : FDistants) r.push_back(d);
    return r;
  }
  TypeCleCanal GetCle() override { return FDonnees->Chiffrement.GetCle(); }
  void SetCle(const TypeCleCanal& cle) override { FDonnees->Chiffrement.SetCle(cle); }
  void OublierCle() override { FDonnees->Chiffrement.OublierCle(); }
  void AbonnerServiceCommunication(const Intf<IAbonneServiceCommunication>& abonne) override {
    FDonnees->Service->Abonner(abonne);
  }
  void DesabonnerServiceCommunication(const Intf<IAbonneServiceCommunication>& abonne) override {
    FDonnees->Service->Desabonner(abonne);
  }
  void AttendreAppelSynchrone(const Intf<IParamAppelSynchroneServiceCommunication>& attente, uint32_t dureeMaxMs,
                              bool ignorerFinApplication) override {
    FDonnees->Service->AttendreAppelSynchrone(attente, dureeMaxMs, ignorerFinApplication);
  }
  void DemarrerSansAttendre() override {
    if (EstActif()) return;
    FDonnees->Service->Abonner(CommeAbonne());
    FDonnees->Service->DemarrerSansAttendre();
  }
  TServiceCommunication& ServiceCommunication() override { return *FDonnees->Service; }

  // The communication service's events.
  void SurOuvertureCanal(TypeCanal canal) override {
    // Initialiser waits for replies on the main loop, and events handled there may release this
    // object; the guard keeps it alive until the end of the method.
    Intf<IInterface> garde(AsIInterface());
    try {
      auto* d = Nouveau<TInterlocuteurDistantServiceCommunication>(FGenre, this, FDonnees, canal);
      Intf<IInterlocuteur> ref(static_cast<IInterlocuteurServeur*>(d));
      try {
        d->Initialiser(FAccepteur);
      } catch (const Exception&) {
        // Only the failure of this channel is absorbed: the local interlocutor goes on serving the
        // others.
        return;  // the channel is closed with the reason already
      }
      // The channel may have closed during the nested waits without raising. Recording it now
      // would leave an entry that no later closure event removes, and would announce a dead
      // connection.
      if (d->Canal() == kCanalAucun) return;
      FDistants[canal] = ref;
      FDonnees->Notifier([&](IAbonneInterlocuteurServiceCommunication& a) { a.SurConnexion(ref); });
    } catch (const Exception& e) {
      // Reached when the construction fails or when a subscriber raises in SurConnexion; the
      // message becomes the reason for the closure.
      FDonnees->Service->FermerCanal(canal, e.Message());
    }
  }
  // Only forgets the reference. The remote interlocutor has its own subscription to the service
  // and disconnects itself.
  void SurFermetureCanal(TypeCanal canal) override { FDistants.erase(canal); }
  void SurTrace(const std::string& texte) override {
    FDonnees->Notifier([&](IAbonneInterlocuteurServiceCommunication& a) { a.SurTrace(texte); });
  }
  void SurErreur(TypeCanal canal, const std::string& texte) override {
    // Stays null when the channel has no recorded interlocutor, for example while Initialiser is
    // still running; subscribers must accept that.
    Intf<IInterlocuteur> d;
    if (auto it = FDistants.find(canal); it != FDistants.end()) d = it->second;
    FDonnees->Notifier([&](IAbonneInterlocuteurServiceCommunication& a) { a.SurErreur(d, texte); });
  }
  // Drops the subscription taken by SetActif or DemarrerSansAttendre.
  void SurArret() override { FDonnees->Service->Desabonner(CommeAbonne()); }
  void SurDemarrage() override {}
  void SurEnvoiDonnees(TypeCanal, int32_t) override {}
  void SurReceptionDonnees(TypeCanal, std::string&) override {}
  void SurDiffusionParametre(TypeCanal, const Intf<IInterface>&) override {}

  // Runs a call of a peer on the main list (services of this process).
  void InvoquerLocalPrincipale(const TGUID& service, std::string& reponse, const std::string& annexes,
                               const std::string& parametres, int32_t indice) {
    // The list is fixed here; the remote interlocutor's InvoquerLocal has already refused any
    // other list name.
    TInterlocuteur::InvoquerLocal(kIdentifiantListePrincipale, service, reponse, annexes, parametres, indice);
  }

 private:
  Intf<IAbonneServiceCommunication> CommeAbonne() {
    return Intf<IAbonneServiceCommunication>(static_cast<IAbonneServiceCommunication*>(this));
  }

  TDonnees FDonnees;
  bool FAccepteur;
  // Holds only interlocutors whose initialisation has succeeded.
  std::map<TypeCanal, Intf<IInterlocuteur>> FDistants;
};

void TInterlocuteurDistantServiceCommunication::Initialiser(bool accepteur) {
  SetContexteSerialisation(FParent->GetContexteSerialisation());
  // Must come before the first request: the peer may send its own requests while this end waits,
  // and they arrive through this subscription.
  FDonnees->Service->Abonner(CommeAbonne());
  SetListeProxies(std::make_unique<TListeProxiesServicesInvocables>());
  CreerGestionnaireInvocateursCS();
  FInvocateur = NouvelleInterface<IInvocateurService, TNetInvocateurService>(
      CommeInterlocuteur(), static_cast<int32_t>(FDonnees->TypeDeClient), kIdentifiantListePrincipale);
  // Held here: a disconnection during the nested waits drops FInvocateur.
  Intf<IInvocateurService> invocateur = FInvocateur;
  try {
    // The key goes first because the requests that fetch the proxies are ciphered as well.
    if (accepteur) EnvoyerCle(invocateur);
    RecupererProxiesDistants(*FListeProxies, invocateur, FGestionnaireInvocateursCS.get());
  } catch (const Exception&) {
    // A closure during the wait has already reset FCanal, in which case there is nothing left to
    // close.
    if (FCanal != kCanalAucun) FDonnees->Service->FermerCanal(FCanal, rs::CanalLocal_RS_EchecRecuperationProxies());
    Deconnecter();
    throw;
  }
  // The channel closed during the waits but the calls returned normally. The proxies just fetched
  // are useless, so they are dropped; the caller sees the state through Canal().
  if (FCanal == kCanalAucun) {
    FListeProxies->Vider();
    FGestionnaireInvocateursCS->ViderListeProxies();
    return;
  }
  // Makes this peer's proxies known to the local interlocutor's manager; Deconnecter undoes it.
  if (FParent && FParent->GetGestionnaireInvocateursCS())
    FParent->GetGestionnaireInvocateursCS()->AbonnerProxies(*FGestionnaireInvocateursCS, apiInvocateurDelencheProxy);
}

// Builds the proxy by hand because the peer's list has not been fetched yet. It serves for this
// one call and is detached from the invoker afterwards.
void TInterlocuteurDistantServiceCommunication::EnvoyerCle(const Intf<IInvocateurService>& invocateur) {
  auto proxy = NouvelleInterface<IProxyServiceInvocable, TProxyGeneriqueServiceInvocable>(
      InfoServiceDe<IServiceCleCanalLocal>(), true, kTypesDeClientGestionProxies);
  proxy->SetInvocateur(invocateur);
  Intf<IServiceCleCanalLocal> service = proxy.Query<IServiceCleCanalLocal>();
  if (!service) throw Exception(rs::CanalLocal_RS_EchecRecuperationProxies());
  service->DefinirCle(Hexa(FDonnees->Chiffrement.GetCle()));
  proxy->SetInvocateur(nullptr);
}

// The flag is set first because unsubscribing and notifying can lead back here, and the guard
// holds the object while its references fall. With FCanal reset, later sends raise instead of
// going out. Callers that want the channel closed must call FermerCanal beforehand, since the
// number is lost here.
void TInterlocuteurDistantServiceCommunication::Deconnecter() {
  if (FDeconnecte) return;
  FDeconnecte = true;
  Intf<IInterface> garde(AsIInterface());
  FCanal = kCanalAucun;
  FDonnees->Service->Desabonner(CommeAbonne());
  Intf<IInterlocuteur> moi = CommeInterlocuteur();
  // Also sent when Initialiser fails, so a subscriber can receive it without an earlier
  // SurConnexion for the same interlocutor.
  FDonnees->Notifier([&](IAbonneInterlocuteurServiceCommunication& a) { a.SurDeconnexion(moi); });
  // Disconnection can come before the initialisation is complete, hence the tests on each member.
  if (FParent && FParent->GetGestionnaireInvocateursCS() && FGestionnaireInvocateursCS)
    FParent->GetGestionnaireInvocateursCS()->DesabonnerProxies(*FGestionnaireInvocateursCS);
  if (FListeProxies) FListeProxies->Vider();
  if (FGestionnaireInvocateursCS) FGestionnaireInvocateursCS->ViderListeProxies();
  FInvocateur = nullptr;
  FParent = nullptr;
}

void TInterlocuteurDistantServiceCommunication::Envoyer(const std::string& charge, int32_t drapeaux, int32_t numero,
                                                        uint8_t estReponse) {
  TEnteteMessage e;
  e.Drapeaux = estReponse ? 0 : drapeaux;
  e.NumeroAppel = numero;
  e.EstReponse = estReponse;
  e.IdentifiantEmetteur = FDonnees->Identifiant;
  std::string m = EcrireMessage(e, charge);
  // The number given to the service comes back in SurEnvoiDonnees. A request with flags -5 and
  // number 12 keeps 12 in its header but is reported as -1, which triggers the close once it is
  // written. A reply is reported under its own number.
  FDonnees->Service->EnvoyerDonnees(FCanal, m, !estReponse && drapeaux < 0 ? -1 : numero);
}

void TInterlocuteurDistantServiceCommunication::EnvoyerRequete(std::string& requete, int32_t autorisations,
                                                               std::string& reponse, bool asynchrone) {
  reponse.clear();
  if (FCanal == kCanalAucun) throw Exception(rs::CanalLocal_RS_CanalFerme());
  // Ciphered first: without the session key nothing is sent.
  std::string charge = FDonnees->Chiffrement.Chiffrer(requete, autorisations);
  requete.clear();
  if (asynchrone) {
    // Number 0 marks a one-way message: the receiving end sends no reply to it.
    Envoyer(charge, autorisations, 0, 0);
    return;
  }
  Intf<IInterface> garde(AsIInterface());
  TServiceCommunication& service = *FDonnees->Service;
  const int32_t numero = service.NouveauNumeroAppel();
  std::string recu;
  auto attente = NouvelleInterface<IParamAppelSynchroneServiceCommunication, TParamAppelSynchroneInvocationService>(
      FCanal, numero, &recu, FDonnees, CommeInterlocuteur());
  Intf<IAbonneServiceCommunication> abonne(static_cast<IAbonneServiceCommunication*>(attente.get()));
  // The waiter is subscribed before the send, so that a quick reply finds it in place.
  service.Abonner(abonne);
  try {
    Envoyer(charge, autorisations, numero, 0);
    service.AttendreAppelSynchrone(attente, 0, (autorisations & kDrapeauAttendreMalgreFin) != 0);
  } catch (...) {
    // The waiter must leave the service on the failure path too, or it would keep receiving events
    // for a call that is over.
    service.Desabonner(abonne);
    throw;
  }
  service.Desabonner(abonne);
  // The flags are those of the request: the peer ciphers its reply with the flags it read in the
  // request's header.
  reponse = FDonnees->Chiffrement.Dechiffrer(recu, autorisations);
}

void TInterlocuteurDistantServiceCommunication::InvoquerLocal(const TGUID& liste, const TGUID& service,
                                                              std::string& reponse, const std::string& annexes,
                                                              const std::string& parametres, int32_t indice) {
  // Notifications and lists registered on this interlocutor are handled here. The main list goes
  // to the local interlocutor, which needs a live connection, and any other name is refused.
  if (liste == kIdentifiantListeNotifications || FListesProxiesLocales.count(liste)) {
    TInterlocuteurDistant::InvoquerLocal(liste, service, reponse, annexes, parametres, indice);
    return;
  }
  if (FCanal == kCanalAucun || !FParent) throw Exception(rs::CanalLocal_RS_CanalFerme());
  if (liste != kIdentifiantListePrincipale)
    throw Exception("Liste proxies non recensée " + liste.ToString());
  FParent->InvoquerLocalPrincipale(service, reponse, annexes, parametres, indice);
}

void TInterlocuteurDistantServiceCommunication::SurReceptionDonnees(TypeCanal canal, std::string& donnees) {
  // Each remote interlocutor subscribes to the same service, so events of other channels have to
  // be filtered out.
  if (canal != FCanal) return;
  Intf<IInterface> garde(AsIInterface());
  TEnteteMessage e;
  if (!LireEnteteMessage(donnees, e)) {
    // After an unreadable header the channel is abandoned rather than the message skipped.
    FDonnees->Service->FermerCanal(FCanal, rs::CanalLocal_RS_FormatIncorrect());
    Deconnecter();
    return;
  }
  if (e.EstReponse == 1) return;  // the waiters' business
  try {
    std::string requete =
        FDonnees->Chiffrement.Dechiffrer(std::string_view(donnees).substr(kTailleEnteteMessage), e.Drapeaux);
    std::string bloc;
    TraiterRequete(requete, bloc);
    // Running the request may itself have closed the channel, and then there is nowhere to send
    // the reply.
    if (FCanal == kCanalAucun) return;
    // Negative flags mean that this was the peer's last message: the channel is closed and no
    // reply is sent, even if the request carries a number.
    if (e.Drapeaux < 0) {
      FDonnees->Service->FermerCanal(FCanal, rs::CanalLocal_RS_FermetureNegociee());
      Deconnecter();
      return;
    }
    if (e.NumeroAppel != 0) Envoyer(FDonnees->Chiffrement.Chiffrer(bloc, e.Drapeaux), 0, e.NumeroAppel, 1);
  } catch (const Exception& ex) {
    // An exception that escapes from deciphering, running or replying costs the whole channel,
    // with its text as the reason.
    if (FCanal != kCanalAucun) FDonnees->Service->FermerCanal(FCanal, ex.Message());
    Deconnecter();
  }
}

// The pending-call monitor.
class TGestionAttenteMax;

// Gives the monitor its turns in the application's list of services; it holds no state besides the
// pointer back.
class TServiceAttenteMax : public TServiceNorvelNonReentrant {
 public:
  explicit TServiceAttenteMax(TGestionAttenteMax* gestion) : FGestion(gestion) {}
  TGestionAttenteMax* FGestion;  // not counted; dropped by the monitor

 protected:
  bool ExecuterService() override;
};

// Lists the synchronous calls in progress with their start tick. The service and the timer are
// active only while that list is not empty.
class TGestionAttenteMax
    : public TImplemente<TObjetInterfacable, IGestionAttenteMaxInterlocuteurServiceCommunication,
                         IAbonneInterlocuteurServiceCommunication> {
 public:
  explicit TGestionAttenteMax(uint32_t dureeMaxMs) : FDureeMax(dureeMaxMs) {}

  void AfterConstruction() override {
    TImplemente::AfterConstruction();
    FService = Intf<IServiceNorvel>(static_cast<IServiceNorvel*>(Nouveau<TServiceAttenteMax>(this)));
    TServicesApplication::Ajouter(FService, dsiIdle, psiIndifferent, false);
  }
  // Cuts the service's pointer before removing it, because other references may keep the service
  // alive. Can be called again without effect, which BeforeDestruction does after an explicit end.
  void Terminer() {
    ArreterMinuterie();
    if (FService) {
      static_cast<TServiceAttenteMax*>(FService.get())->FGestion = nullptr;
      TServicesApplication::Enlever(FService);
      FService = nullptr;
    }
    FAppels.clear();
  }
  void BeforeDestruction() override {
    Terminer();
    TImplemente::BeforeDestruction();
  }

  void DebutAttenteAppel(const Intf<IInterlocuteur>& interlocuteur, int32_t numeroAppel) override {
    FAppels.push_back({interlocuteur, numeroAppel, TicBoucle(), false});
    if (FService) FService->SetActif(true);
    // One timer serves all the calls. Its callback is empty: the check is made by the service's
    // ExecuterService.
    if (!FMinuterie)
      FMinuterie = platform::TBouclePrincipale::Instance().AjouterMinuterie(std::chrono::milliseconds(1000), [] {},
                                                                             true);
  }
  void FinAttenteAppel(const Intf<IInterlocuteur>& interlocuteur, int32_t numeroAppel) override {
    for (auto it = FAppels.begin(); it != FAppels.end(); ++it)
      if (it->Interlocuteur.get() == interlocuteur.get() && it->NumeroAppel == numeroAppel) {
        FAppels.erase(it);
        break;
      }
    if (FAppels.empty()) {
      ArreterMinuterie();
      if (FService) FService->SetActif(false);
    }
  }

  // Interrupts, once each, the calls waiting longer than the maximum.
  void Verifier() {
    // A maximum of 0 turns the limit off.
    if (FDureeMax == 0) return;
    const uint32_t maintenant = TicBoucle();
    // The calls are collected first, because an interruption ends a wait, and FinAttenteAppel then
    // erases from FAppels, which would break a loop over it.
    std::vector<std::pair<Intf<IInterlocuteur>, int32_t>> aInterrompre;
    // The unsigned difference stays right when the tick counter wraps: a start at 0xFFFFFF00 and a
    // present of 0x100 give 512. A call that has lasted exactly the maximum is left to wait.
    for (auto& a : FAppels)
      if (!a.InterruptionDemandee && static_cast<uint32_t>(maintenant - a.TickCountDebut) > FDureeMax) {
        a.InterruptionDemandee = true;
        aInterrompre.emplace_back(a.Interlocuteur, a.NumeroAppel);
      }
    for (auto& [i, n] : aInterrompre)
      if (auto d = i.Query<IInterlocuteurDistantServiceCommunication>())
        d->DemanderInterruption(n, rs::CanalLocal_RS_DureeMaxDepassee());
  }

  void SurConnexion(const Intf<IInterlocuteur>&) override {}
  void SurDeconnexion(const Intf<IInterlocuteur>&) override {}
  void SurTrace(const std::string&) override {}
  void SurErreur(const Intf<IInterlocuteur>&, const std::string&) override {}
  // The monitor gets its calls only through these two events, so it must be subscribed to the
  // local interlocutor with Abonner.
  void SurDebutAttenteAppelSynchrone(const Intf<IInterlocuteur>& i, int32_t n) override { DebutAttenteAppel(i, n); }
  void SurFinAttenteAppelSynchrone(const Intf<IInterlocuteur>& i, int32_t n) override { FinAttenteAppel(i, n); }

 private:
  struct TypeAppelEnCours {
    Intf<IInterlocuteur> Interlocuteur;
    int32_t NumeroAppel;
    uint32_t TickCountDebut;
    bool InterruptionDemandee;
  };
  void ArreterMinuterie() {
    if (FMinuterie) platform::TBouclePrincipale::Instance().SupprimerMinuterie(FMinuterie);
    FMinuterie = 0;
  }

  uint32_t FDureeMax;
  std::vector<TypeAppelEnCours> FAppels;
  Intf<IServiceNorvel> FService;
  uint64_t FMinuterie = 0;
};

bool TServiceAttenteMax::ExecuterService() {
  if (FGestion) {
    // An interruption can make others drop the monitor; the guard keeps it alive until Verifier
    // returns.
    Intf<IInterface> garde(FGestion->AsIInterface());
    FGestion->Verifier();
  }
  return true;
}

}  // namespace

Intf<IInterlocuteurLocalServiceCommunication> CreerInterlocuteurLocalServiceCommunication(
    uint32_t genre, Intf<IPointDAttacheCanauxCommunication> pointDAttache, uint32_t typeDeClient,
    const TReglagesCanauxLocaux& reglages, const TypeCleCanal& cleFixe) {
  // A static initialiser runs once, even with several callers, so the interface is declared a
  // single time and before the first interlocutor exists.
  static const bool declare = [] {
    DeclarerInterfaceService<IServiceCleCanalLocal>();
    return true;
  }();
  (void)declare;
  auto donnees = std::make_shared<TDonneesPartagees>(cleFixe);
  donnees->TypeDeClient = typeDeClient;
  // Read before the next line moves the attachment point away. The server side is the accepting
  // end, the one that sends the key.
  const bool accepteur = pointDAttache->EstServeur();
  auto* service = Nouveau<TServiceCommunication>(std::move(pointDAttache), reglages);
  donnees->RefService = Intf<IServiceNorvel>(static_cast<IServiceNorvel*>(service));
  donnees->Service = service;
  return NouvelleInterface<IInterlocuteurLocalServiceCommunication, TInterlocuteurLocalServiceCommunication>(
      genre, std::move(donnees), accepteur);
}

Intf<IGestionAttenteMaxInterlocuteurServiceCommunication> CreerTimeoutInterlocuteurServiceCommunication(
    uint32_t dureeMaxMs) {
  return NouvelleInterface<IGestionAttenteMaxInterlocuteurServiceCommunication, TGestionAttenteMax>(dureeMaxMs);
}

// Lets the owner stop the monitor while other references to it remain. A null reference or another
// implementation of the interface is ignored.
void TerminerGestionAttenteMax(const Intf<IGestionAttenteMaxInterlocuteurServiceCommunication>& gestion) {
  if (auto* g = dynamic_cast<TGestionAttenteMax*>(gestion.get())) g->Terminer();
}

}  // namespace kc
