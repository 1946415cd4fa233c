/*
 * Keeps one interlocutor per pair of connection and kind, built on first request and handed back
 * on later ones. A new interlocutor gets a sender that passes its outgoing orders to the peer's
 * callback, then a list of services that incoming calls are run against. Forgetting a connection,
 * or emptying the whole map, clears those lists before the references are dropped.
 */
#include "peer/InterlocuteursBouclage.h"

#include <memory>

#include "core/stream/Resultat.h"
#include "model/services/ServeurDonnees_idl.h"

namespace kc {

namespace {

// The connection as the interlocutors of the peer see it: orders go
// asynchronously to the connection; nothing waits on this side.
class TCommuniquantBouclage : public TImplemente<TObjetInterfacable, ICommuniquantReseau> {
 public:
  explicit TCommuniquantBouclage(TInterlocuteursBouclage::TEnvoyer envoyer)
      : TImplemente(true), FEnvoyer(std::move(envoyer)) {}
  void EnvoyerOrdreSynchrone(TypeDefinitionProtocole, const TypeInfosEchange&, Intf<IResultat>& resultat, int32_t,
                             TOrdreReseau*) override {
    // The refusal comes back as an error result rather than an exception, so the caller has to
    // look at resultat.
    resultat = Erreur("Envoi synchrone impossible depuis le serveur de bouclage");
  }
  void EnvoyerOrdreAsynchrone(TypeDefinitionProtocole, const TypeInfosEchange& infos, Intf<IResultat>& resultat,
                              int32_t, TOrdreReseau* ordre) override {
    resultat = nullptr;
    // A null order or an unset callback drops the send silently, and resultat stays null as on
    // success.
    if (ordre && FEnvoyer) FEnvoyer(infos.IdentConnexion, *ordre);
  }
  TGestionnaireInvocateursMultiples* GetGestionnaireInvocateurs() override { return &FGestionnaire; }
  bool UdpActif() override { return false; }
  bool TcpActif() override { return true; }

 private:
  TInterlocuteursBouclage::TEnvoyer FEnvoyer;
  TGestionnaireInvocateursMultiples FGestionnaire;
};

}  // namespace

// With A = 5, S = "ab" and N = 3, T becomes "ab!", the return value is 5 + 3 + 2 = 10 and N leaves
// as 6. The sum must be taken before N is doubled.
int32_t TServiceEssaiBouclage::Calculer(int32_t A, const std::string& S, std::string& T, int32_t& N) {
  ++Appels;
  T = S + "!";
  const int32_t r = A + N + static_cast<int32_t>(S.size());
  N *= 2;
  return r;
}

void TServiceEssaiBouclage::Refuser(const std::string& Motif) {
  ++Appels;
  throw Exception("Refusé : " + Motif);
}

void TServiceEssaiBouclage::RefuserResultat(const std::string& Motif) {
  ++Appels;
  // Refuser throws directly; here the exception is made from an error result, which exercises the
  // other path by which a service can fail.
  Intf<IResultat> r(static_cast<IErreur*>(Nouveau<TErreur>("Résultat : " + Motif)));
  r->CreerException()->Lever();
}

Intf<IInterlocuteur> TInterlocuteursBouclage::Interlocuteur(int32_t ident, uint32_t genre) {
  // Tested before the map is touched, so an unsupported kind leaves no empty entry behind.
  if (genre != 1 && genre != 8) return nullptr;
  auto& i = FInterlocuteurs[{ident, genre}];
  if (i) return i;
  Intf<ICommuniquantReseau> communiquant(static_cast<ICommuniquantReseau*>(Nouveau<TCommuniquantBouclage>(FEnvoyer)));
  auto* interlocuteur = Nouveau<TInterlocuteurClientUnique>(genre, communiquant, TCP, ident);
  // Stored through the map reference at once; the entry then owns the interlocutor while its
  // services are added.
  i = Intf<IInterlocuteur>(static_cast<IInterlocuteur*>(interlocuteur));
  auto liste = std::make_unique<TListeProxiesServicesInvocables>();
  TGestionnaireInvocateursMultiplesCS& notifications = interlocuteur->CreerGestionnaireInvocateursCS();
  Nouveau<TServiceGestionProxies>(liste.get(), &notifications);
  Nouveau<TServiceEssaiBouclage>(liste.get());
  if (AjouterServices) AjouterServices(*i, *liste, ident, genre);
  interlocuteur->SetListeProxies(std::move(liste));
  return i;
}

void TInterlocuteursBouclage::Oublier(int32_t ident) {
  for (auto it = FInterlocuteurs.begin(); it != FInterlocuteurs.end();) {
    if (it->first.first == ident) {
      // Callers may still hold a reference to the interlocutor, so erasing the entry alone might
      // not release its services.
      if (TListeProxiesServicesInvocables* l = it->second->GetListeProxies()) l->Vider();
      it = FInterlocuteurs.erase(it);
    } else {
      ++it;
    }
  }
}

void TInterlocuteursBouclage::Vider() {
  for (auto& [cle, i] : FInterlocuteurs)
    if (TListeProxiesServicesInvocables* l = i->GetListeProxies()) l->Vider();
  FInterlocuteurs.clear();
}

void InitialiserServicesBouclage() {
  // The static initialiser runs once per process, which makes repeated calls harmless.
  static const bool fait = [] {
    DeclarerInterfaceService<IServiceEssaiBouclage>();
    DeclarerInterfaceService<IServiceBasePubliee>();
    DeclarerInterfaceService<IServiceEtatServeurSecondaire>();
    DeclarerInterfaceService<IServiceServeurSecondaire>();
    DeclarerInterfaceService<IServiceUtilisateur>();
    return true;
  }();
  (void)fait;
}

}  // namespace kc
