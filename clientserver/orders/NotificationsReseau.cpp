/*
 * Broadcasts committed modifications as one block of bytes and replays it on the receiving side.
 * The sender fills FCommandes and EcrireRequete flattens it; the receiver's LireRequete fills
 * FOctets and FLecture, which Executer then needs together.
 */
#include "clientserver/orders/NotificationsReseau.h"

#include <limits>

#include "clientserver/orders/ReceptionOrdres.h"
#include "netbase/ContexteSerialisation.h"
#include "netbase/NetBase.h"

namespace kc {

void TNotificationsReseau::EcrireRequete(IFormatter* f) {
  // The length precedes the bytes, so a first pass adds it up; both passes must select the same
  // commands.
  size_t total = 0;
  for (const TypeCommandeSerialisee& c : FCommandes)
    if (c.Actions.Contient(ACS_DiffusionClient)) total += c.Flux.size();
  if (total > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    throw Exception("Notifications réseau trop volumineuses");
  f->EcrireInteger(static_cast<int32_t>(total));
  for (const TypeCommandeSerialisee& c : FCommandes)
    if (c.Actions.Contient(ACS_DiffusionClient) && !c.Flux.empty())
      f->EcrireOctets(c.Flux.data(), static_cast<int32_t>(c.Flux.size()));
  // Writing consumes the commands: a second EcrireRequete on this object would send length 0.
  for (TypeCommandeSerialisee& c : FCommandes) c = TypeCommandeSerialisee();
  FCommandes.clear();
}

void TNotificationsReseau::LireRequete(IFormatter* f) {
  if (!f->GetContexte()) return;
  // Forgets the reader of an earlier read, so that a context without a base leaves Executer with
  // nothing to do.
  FLecture = nullptr;
  if (auto* base = dynamic_cast<TNetBase*>(ChercherObjetContexte(f, kCleContexteNetBase)))
    FLecture = base->LectureEcritureCommandes();
  int32_t taille = 0;
  f->LireInteger(taille);
  if (taille < 0 || !ControlerTailleLue(f, taille)) throw EReadError();
  FOctets.assign(static_cast<size_t>(taille), '\0');
  if (taille > 0 && f->LireOctets(FOctets.data(), taille) < 0) throw EReadError();
}

void TNotificationsReseau::Executer(Intf<IResultat>& resultat) {
  resultat = nullptr;
  // A command that fails is journalled by the reader and the next applied.
  if (!FOctets.empty() && FLecture) FLecture->LireCommandes(FOctets);
}

void InitialiserUnitesNotificationsReseau() { DeclarerOrdreRecevable<TNotificationsReseau>(); }

}  // namespace kc
