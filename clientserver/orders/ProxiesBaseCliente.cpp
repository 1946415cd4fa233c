/*
 * Links a client-side base to the services its server publishes, over an interlocutor that is
 * already connected. The constructor does the whole exchange in a fixed order: it finds the
 * published-base service in the interlocutor's own list, gets two identifiers from it, fetches the
 * remote proxies into this list, and then lends the manager's list to the connection.
 * FListeClientRemise records that loan, so it is withdrawn at most once. PublierBase and
 * CreerProxiesClient first turn a plain IInterface into an interlocutor, and do nothing or answer
 * null when that fails.
 */
#include "clientserver/orders/ProxiesBaseCliente.h"

#include "clientserver/orders/GestionnaireInterlocuteurs.h"
#include "core/base/Exception.h"
#include "model/services/ServeurDonnees_idl.h"
#include "netbase/NetBase.h"

namespace kc {

namespace {

Intf<IInterlocuteur> EnInterlocuteur(IInterface* i) {
  Intf<IInterlocuteur> interlocuteur;
  if (i) Supports(Intf<IInterface>(i), interlocuteur);
  return interlocuteur;
}

}  // namespace

TProxiesBaseCliente::TProxiesBaseCliente(Intf<IInterlocuteur> interlocuteur, int32_t genreBase, int32_t genreClient,
                                         TGestionnaireInvocateursMultiplesCS* gestionnaireClient)
    : FInterlocuteur(std::move(interlocuteur)), FGestionnaireClient(gestionnaireClient) {
  if (!FInterlocuteur) throw Exception("Proxies d'une base publiée sans interlocuteur");
  TListeProxiesServicesInvocables* liste = FInterlocuteur->GetListeProxies();
  if (!liste) throw Exception("Proxies d'une base publiée : l'interlocuteur n'a pas de liste de services");
  Intf<IServiceBasePubliee> basePubliee = liste->GetService<IServiceBasePubliee>();
  if (!basePubliee) throw Exception("Proxies d'une base publiée : service de la base publiée absent");
  TGUID services, invocateurs;
  basePubliee->IdentifiantsReseauxBasePubliee(services, invocateurs);
  FInvocateur = Nouveau<TNetInvocateurService>(FInterlocuteur, genreClient, services);
  // FInvocateur is a plain pointer; this counted reference is what keeps the invoker alive from
  // here on.
  FGardeInvocateur = Intf<IInvocateurService>(static_cast<IInvocateurService*>(FInvocateur));
  SetIdentifiantReseau(services);
  if (FGestionnaireClient) FGestionnaireClient->ListeProxies().SetIdentifiantReseau(invocateurs);
  RecupererProxiesDistants(*this, FGardeInvocateur, FGestionnaireClient);
  // The manager's list already has its identifier and its notification proxies when the connection
  // receives it.
  if (FGestionnaireClient) {
    FInterlocuteur->AjouterListeProxies(&FGestionnaireClient->ListeProxies());
    FListeClientRemise = true;
  }
  // Kinds 1 and 2 are kept as modes; another value, 7 for example, gives mode 0.
  FInvocateur->SetModeBase(genreBase == 1 ? 1 : genreBase == 2 ? 2 : 0);
}

TProxiesBaseCliente::~TProxiesBaseCliente() {
  try {
    RetirerListeClient();
  } catch (...) {
    // The connection may be gone already.
  }
}

void TProxiesBaseCliente::RetirerListeClient() {
  if (!FListeClientRemise) return;
  // Cleared before the call, so a withdrawal that raises is not tried again by the destructor. The
  // manager is not owned here: it must still exist when its list is withdrawn.
  FListeClientRemise = false;
  FInterlocuteur->RetirerListeProxies(&FGestionnaireClient->ListeProxies());
}

Intf<IInterface> TFabriqueInterlocuteursBases::GetInterlocuteur(int32_t genre) {
  Intf<IInterlocuteur> i = InterlocuteurEnregistre(static_cast<uint32_t>(genre));
  return i ? Intf<IInterface>(static_cast<IInterface*>(i.get())) : Intf<IInterface>();
}

// `ancienne` is read only when `base` is null, so withdrawing a base's services takes a call with
// a null `base`.
void TFabriqueInterlocuteursBases::PublierBase(IInterface* i, TNetBase* base, TNetBase* ancienne, bool avecServices) {
  Intf<IInterlocuteur> interlocuteur = EnInterlocuteur(i);
  if (!interlocuteur) return;
  if (base) {
    if (avecServices)
      if (auto* services = dynamic_cast<TListeProxiesServicesInvocables*>(base->ProxiesLocaux()))
        interlocuteur->AjouterListeProxies(services);
    interlocuteur->SetContexteSerialisation(base->GetContexte());
    return;
  }
  if (avecServices && ancienne)
    if (auto* services = dynamic_cast<TListeProxiesServicesInvocables*>(ancienne->ProxiesLocaux()))
      interlocuteur->RetirerListeProxies(services);
  interlocuteur->SetContexteSerialisation(nullptr);
}

void TFabriqueInterlocuteursBases::RetirerProxies(IInterface*, TNetBase* base) {
  if (auto* client = base ? dynamic_cast<TProxiesBaseCliente*>(base->ProxiesClient()) : nullptr)
    client->RetirerListeClient();
}

std::unique_ptr<TListeProxiesServicesAbstraite> TFabriqueInterlocuteursBases::CreerProxiesClient(
    IInterface* i, int32_t genreBase, int32_t genreClient, TGestionnaireInvocateursBase* invocateurs) {
  Intf<IInterlocuteur> interlocuteur = EnInterlocuteur(i);
  if (!interlocuteur) return nullptr;
  // A manager of another class becomes null here, and the client list then works without
  // notifications.
  return std::make_unique<TProxiesBaseCliente>(interlocuteur, genreBase, genreClient,
                                               dynamic_cast<TGestionnaireInvocateursMultiplesCS*>(invocateurs));
}

}  // namespace kc
