/*
 * Carries out the four exclusive-mode commands and moves them through a formatter. A received
 * command is filled by LireRequete, then Executer fetches the registered state holder and passes
 * it to the ExecuterSur of the concrete class. For the two client requests, EcrireReponse then
 * sends Accepte back. Fields carry no tags in the stream, so each LireRequete must take them in
 * exactly the order its EcrireRequete wrote them.
 */
#include "clientserver/session/CommandesModeExclusif.h"

#include "clientserver/orders/ReceptionOrdres.h"
#include "core/object/DictionnaireExtensions.h"

namespace kc {

namespace {

// Reads the full 32-bit Cardinal so that the stream stays aligned on the next field, then drops
// the upper bits: 0x0102 gives 2.
uint8_t LireOctetBas(IFormatter* f) {
  uint32_t valeur = 0;
  f->LireCardinal(valeur);
  return static_cast<uint8_t>(valeur & 0xFF);
}

TypeActionExclusive LireAction(IFormatter* f) { return static_cast<TypeActionExclusive>(LireOctetBas(f)); }
TypeGenreProcess LireGenre(IFormatter* f) { return static_cast<TypeGenreProcess>(LireOctetBas(f)); }

}  // namespace

void TCommandeModeExclusif::Executer(Intf<IResultat>& resultat) {
  // Cleared before anything can throw; no result object is made, as the outcome travels in the
  // command's own fields.
  resultat = nullptr;
  Intf<IManipulationEtatModeExclusif> etat;
  if (!TSingletonDictionnaireExtensions::TryGet(etat) || !etat) throw Exception(kMsgPasDeGestionnaireModeExclusif);
  ExecuterSur(*etat);
}

void TCommandeModeExclusifClient::EcrireReponse(IFormatter* f) {
  TCommandeModeExclusif::EcrireReponse(f);
  f->EcrireBoolean(Accepte);
}

void TCommandeModeExclusifClient::LireReponse(IFormatter* f) {
  TCommandeModeExclusif::LireReponse(f);
  f->LireBoolean(Accepte);
}

// ---- TDemanderModeExclusif

void TDemanderModeExclusif::EcrireRequete(IFormatter* f) { f->EcrireCardinal(Action); }

void TDemanderModeExclusif::LireRequete(IFormatter* f) { Action = LireAction(f); }

void TDemanderModeExclusif::ExecuterSur(IManipulationEtatModeExclusif& etat) {
  // Refused until proven otherwise, so the early return below already answers no.
  Accepte = false;
  if (!TSingletonDictionnaireExtensions::TryGet<IGestionModeExclusifServeur>()) return;
  Accepte = etat.ChangerMode(true, GP_Client, FIdentConnexion);
  if (!Accepte) return;
  // Written only once the mode is granted, so a refused request leaves the action and the
  // validation flag in the holder as they were.
  etat.SetAction(Action);
  etat.SetModificationsValidees(false);
}

// ---- TLibererModeExclusif

void TLibererModeExclusif::EcrireRequete(IFormatter* f) {
  f->EcrireBoolean(ModificationsValidees);
  f->EcrireCardinal(Action);
}

void TLibererModeExclusif::LireRequete(IFormatter* f) {
  f->LireBoolean(ModificationsValidees);
  Action = LireAction(f);
}

void TLibererModeExclusif::ExecuterSur(IManipulationEtatModeExclusif& etat) {
  Accepte = false;
  auto serveur = TSingletonDictionnaireExtensions::TryGet<IGestionModeExclusifServeur>();
  if (!serveur) return;
  // Unlike in TDemanderModeExclusif, both values go in before ChangerMode, so the holder already
  // has them while the mode is being released.
  etat.SetModificationsValidees(ModificationsValidees);
  etat.SetAction(Action);
  Accepte = etat.ChangerMode(false, GP_Client, FIdentConnexion);
  // The locks are updated for this connection only after an accepted release; a refusal leaves
  // them alone.
  if (Accepte) serveur->MettreAJourVerrous(FIdentConnexion);
}

// ---- TNotifierChangementModeExclusif

void TNotifierChangementModeExclusif::EcrireRequete(IFormatter* f) {
  f->EcrireCardinal(GenreProcess);
  f->EcrireCardinal(IdentConnexion);
  f->EcrireBoolean(ModeExclusif);
  f->EcrireBoolean(ModificationsValidees);
  f->EcrireCardinal(Action);
  f->EcrireCardinal(IdentClientDemandeur);
  f->EcrireCardinal(IdentUtilisateurDemandeur);
}

void TNotifierChangementModeExclusif::LireRequete(IFormatter* f) {
  GenreProcess = LireGenre(f);
  f->LireCardinal(IdentConnexion);
  f->LireBoolean(ModeExclusif);
  f->LireBoolean(ModificationsValidees);
  Action = LireAction(f);
  f->LireCardinal(IdentClientDemandeur);
  f->LireCardinal(IdentUtilisateurDemandeur);
}

void TNotifierChangementModeExclusif::ExecuterSur(IManipulationEtatModeExclusif& etat) {
  // The details come first and ChangerMode last, so the holder has the new action and requester
  // when the mode changes. Its answer is dropped, as a notification has no Accepte to fill.
  etat.SetModificationsValidees(ModificationsValidees);
  etat.SetAction(Action);
  // Identifiers travel unsigned and are held signed: 4294967295 on the wire becomes -1 here.
  etat.SetIdentClientDemandeur(static_cast<int32_t>(IdentClientDemandeur));
  etat.SetIdentUtilisateurDemandeur(IdentUtilisateurDemandeur);
  etat.ChangerMode(ModeExclusif, GenreProcess, static_cast<int32_t>(IdentConnexion));
}

// ---- TNotifierChangementVerrouModeExclusif

void TNotifierChangementVerrouModeExclusif::EcrireRequete(IFormatter* f) {
  f->EcrireCardinal(GenreProcess);
  f->EcrireCardinal(IdentConnexion);
  f->EcrireBoolean(Verrou);
}

void TNotifierChangementVerrouModeExclusif::LireRequete(IFormatter* f) {
  GenreProcess = LireGenre(f);
  f->LireCardinal(IdentConnexion);
  f->LireBoolean(Verrou);
}

void TNotifierChangementVerrouModeExclusif::ExecuterSur(IManipulationEtatModeExclusif& etat) {
  etat.ChangerVerrou(Verrou, GenreProcess, static_cast<int32_t>(IdentConnexion));
}

void InitialiserUnitesCommandesModeExclusif() {
  DeclarerOrdreRecevable<TDemanderModeExclusif>();
  DeclarerOrdreRecevable<TLibererModeExclusif>();
  DeclarerOrdreRecevable<TNotifierChangementModeExclusif>();
  DeclarerOrdreRecevable<TNotifierChangementVerrouModeExclusif>();
}

}  // namespace kc
