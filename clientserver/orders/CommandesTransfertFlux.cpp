/*
 * Carries the requests and replies of a stream transfer between a peer and the stream manager.
 * Each command writes its request fields on one side and reads them back on the other, works
 * through ExecuterAvec, and returns its results in the reply. A write method and its read method
 * must keep the same fields in the same order and width, or what follows in the stream is misread.
 * A reply with fields of its own puts them after the part written by the base command.
 */
#include "clientserver/orders/CommandesTransfertFlux.h"

#include "clientserver/orders/ReceptionOrdres.h"
#include "core/object/DictionnaireExtensions.h"

namespace kc {

namespace {

// Sizes travel as signed 64-bit values; the cast back in LireTaille restores the same bits, so a
// size above 2^63 - 1 survives the trip too.
void EcrireTaille(IFormatter* f, uint64_t taille) { f->EcrireInt64(static_cast<int64_t>(taille)); }

uint64_t LireTaille(IFormatter* f) {
  int64_t t = 0;
  f->LireInt64(t);
  return static_cast<uint64_t>(t);
}

// A Cardinal count of raw bytes, checked against the bytes left.
void LireOctetsComptes(IFormatter* f, uint32_t nombre, std::vector<uint8_t>& octets) {
  // Emptied before the test, so that a count of zero leaves no bytes from an earlier read.
  octets.clear();
  if (nombre == 0) return;
  // Has to come before the resize: a count from the peer of, say, 4000000000 would otherwise
  // allocate that much memory before a single byte is read.
  ControlerTailleLue(f, nombre);
  octets.resize(nombre);
  f->LireOctets(octets.data(), static_cast<int32_t>(nombre));
}

}  // namespace

// ---- common part

void TCommandeTransfertFlux::Executer(Intf<IResultat>& resultat) {
  resultat = nullptr;
  Intf<IGestionnaireTransfertFluxServeur> g = TSingletonDictionnaireExtensions::TryGet<IGestionnaireTransfertFluxServeur>();
  ExecuterAvec(g.get());
}

// Turns a null manager into the exception in one place, so the ExecuterAvec overrides use the
// reference without a test of their own.
IGestionnaireTransfertFluxServeur& TCommandeTransfertFlux::Gestionnaire(IGestionnaireTransfertFluxServeur* g) {
  if (!g) throw Exception(kMessagePasDeGestionnaireTransfertFlux);
  return *g;
}

void TCommandeTransfertFlux::EcrireDescription(IFormatter* f, TInfosFlux* description) {
  f->EcrireInstance(description, TFSTout::Classe());
}

TPossede<TInfosFlux> TCommandeTransfertFlux::LireDescription(IFormatter* f) {
  TPossede<TObjet> lu = f->LireInstance(TFSTout::Classe(), &TInfosFlux::ClasseInfo());
  auto* d = dynamic_cast<TInfosFlux*>(lu.get());
  // The cast gives null both for an absent instance and for one of another class. Only the second
  // leaves lu set and is refused; an absent description is returned as null.
  if (lu && !d) throw EReadError("Description de flux invalide");
  // Ownership passes to the returned pointer; without this release two owners would hold the same
  // object.
  lu.release();
  return TPossede<TInfosFlux>(d);
}

// ---- TCommandeDemanderInfosFlux

void TCommandeDemanderInfosFlux::EcrireRequete(IFormatter* f) { EcrireDescription(f, FDemande.get()); }
void TCommandeDemanderInfosFlux::LireRequete(IFormatter* f) { FDemande = LireDescription(f); }

void TCommandeDemanderInfosFlux::EcrireReponse(IFormatter* f) {
  TCommandeTransfertFlux::EcrireReponse(f);
  f->EcrireCardinal(FIdentTransfert);
  EcrireTaille(f, FTaille);
  EcrireDescription(f, FDescription.get());
}

void TCommandeDemanderInfosFlux::LireReponse(IFormatter* f) {
  TCommandeTransfertFlux::LireReponse(f);
  f->LireCardinal(FIdentTransfert);
  FTaille = LireTaille(f);
  FDescription = LireDescription(f);
}

void TCommandeDemanderInfosFlux::ExecuterAvec(IGestionnaireTransfertFluxServeur* g) {
  // The last three arguments are the reply fields that EcrireReponse writes afterwards.
  // FIdentConnexion is not part of the request's own fields; it comes from the base command.
  Gestionnaire(g).DemanderInfosFlux(FIdentConnexion, FDemande.get(), FIdentTransfert, FTaille, FDescription);
}

// ---- TCommandeDemanderFlux

void TCommandeDemanderFlux::EcrireRequete(IFormatter* f) {
  f->EcrireCardinal(FIdentTransfert);
  f->EcrireCardinal(FPosition);
  f->EcrireCardinal(FNombre);
}

void TCommandeDemanderFlux::LireRequete(IFormatter* f) {
  f->LireCardinal(FIdentTransfert);
  f->LireCardinal(FPosition);
  f->LireCardinal(FNombre);
}

void TCommandeDemanderFlux::EcrireReponse(IFormatter* f) {
  TCommandeTransfertFlux::EcrireReponse(f);
  // The count is written even when it is zero, because the reader takes it first to know how many
  // bytes follow: three bytes go out as the count 3, then the bytes.
  f->EcrireCardinal(static_cast<uint32_t>(FOctets.size()));
  if (!FOctets.empty()) f->EcrireOctets(FOctets.data(), static_cast<int32_t>(FOctets.size()));
}

void TCommandeDemanderFlux::LireReponse(IFormatter* f) {
  TCommandeTransfertFlux::LireReponse(f);
  uint32_t n = 0;
  f->LireCardinal(n);
  LireOctetsComptes(f, n, FOctets);
}

void TCommandeDemanderFlux::ExecuterAvec(IGestionnaireTransfertFluxServeur* g) {
  // Emptied so that a command run again does not answer with the bytes of the earlier run.
  FOctets.clear();
  Gestionnaire(g).DemanderFlux(FIdentTransfert, FPosition, FNombre, FOctets);
}

// ---- TCommandeEnvoyerInfosFlux

void TCommandeEnvoyerInfosFlux::EcrireRequete(IFormatter* f) {
  EcrireDescription(f, FDescription.get());
  EcrireTaille(f, FTaille);
}

void TCommandeEnvoyerInfosFlux::LireRequete(IFormatter* f) {
  FDescription = LireDescription(f);
  FTaille = LireTaille(f);
}

void TCommandeEnvoyerInfosFlux::EcrireReponse(IFormatter* f) {
  TCommandeTransfertFlux::EcrireReponse(f);
  f->EcrireCardinal(FIdentTransfert);
}

void TCommandeEnvoyerInfosFlux::LireReponse(IFormatter* f) {
  TCommandeTransfertFlux::LireReponse(f);
  f->LireCardinal(FIdentTransfert);
}

void TCommandeEnvoyerInfosFlux::ExecuterAvec(IGestionnaireTransfertFluxServeur* g) {
  Gestionnaire(g).EnvoyerInfosFlux(FIdentConnexion, FDescription.get(), FTaille, FIdentTransfert);
}

// ---- TCommandeEnvoyerFlux

void TCommandeEnvoyerFlux::EcrireRequete(IFormatter* f) {
  f->EcrireCardinal(FIdentTransfert);
  f->EcrireCardinal(FPosition);
  f->EcrireCardinal(static_cast<uint32_t>(FOctets.size()));
  if (!FOctets.empty()) f->EcrireOctets(FOctets.data(), static_cast<int32_t>(FOctets.size()));
}

void TCommandeEnvoyerFlux::LireRequete(IFormatter* f) {
  f->LireCardinal(FIdentTransfert);
  f->LireCardinal(FPosition);
  uint32_t n = 0;
  f->LireCardinal(n);
  LireOctetsComptes(f, n, FOctets);
}

// This command adds no reply fields, so the peer gets the base command's reply alone.
void TCommandeEnvoyerFlux::ExecuterAvec(IGestionnaireTransfertFluxServeur* g) {
  Gestionnaire(g).EnvoyerFlux(FIdentTransfert, FPosition, FOctets);
}

// ---- TCommandeSignalerTransfertFluxTermine

void TCommandeSignalerTransfertFluxTermine::EcrireRequete(IFormatter* f) {
  f->EcrireCardinal(FIdentTransfert);
  f->EcrireBoolean(FSucces);
}

void TCommandeSignalerTransfertFluxTermine::LireRequete(IFormatter* f) {
  f->LireCardinal(FIdentTransfert);
  f->LireBoolean(FSucces);
}

void TCommandeSignalerTransfertFluxTermine::EcrireReponse(IFormatter* f) {
  TCommandeTransfertFlux::EcrireReponse(f);
  EcrireDescription(f, FDescription.get());
}

void TCommandeSignalerTransfertFluxTermine::LireReponse(IFormatter* f) {
  TCommandeTransfertFlux::LireReponse(f);
  FDescription = LireDescription(f);
}

void TCommandeSignalerTransfertFluxTermine::ExecuterAvec(IGestionnaireTransfertFluxServeur* g) {
  Gestionnaire(g).SignalerTransfertFluxTermine(FIdentTransfert, FSucces, FDescription);
}

void InitialiserUnitesCommandesTransfertFlux() {
  // The commands carry descriptions, whose classes must be known too for LireInstance to rebuild
  // them.
  InitialiserUnitesTransfertFlux();
  TObjetSerialisable::GarantirMetaInfoClasse<TCommandeDemanderInfosFlux>();
  TObjetSerialisable::GarantirMetaInfoClasse<TCommandeDemanderFlux>();
  TObjetSerialisable::GarantirMetaInfoClasse<TCommandeEnvoyerInfosFlux>();
  TObjetSerialisable::GarantirMetaInfoClasse<TCommandeEnvoyerFlux>();
  TObjetSerialisable::GarantirMetaInfoClasse<TCommandeSignalerTransfertFluxTermine>();
}

}  // namespace kc
