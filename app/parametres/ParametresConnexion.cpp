/*
 * Keeps connection settings in fields and mirrors them onto the FClientServeur object. Initialiser
 * pulls the ports from that object, Synchroniser pushes the fields to it, and the setters forward
 * a change at once only while FSynchrone is set. The rest holds the current data server identifier
 * and connection mode for the process, resolves user data through the extension dictionary, and
 * refreshes registered global pointers by identifier.
 */
#include "app/parametres/ParametresConnexion.h"

#include <atomic>

#include "core/base/Ports.h"
#include "core/object/DictionnaireExtensions.h"

namespace kc {

void TParametresConnexion::Initialiser() {
  if (!FClientServeur) return;
  FPortUdpServeur = FClientServeur->GetPortUdp();
  FPortTcpServeur = FClientServeur->GetPortTcp();
}

void TParametresConnexion::Synchroniser() {
  if (!FClientServeur) return;
  FClientServeur->SetPortUdp(FPortUdpServeur);
  FClientServeur->SetPortTcp(FPortTcpServeur);
}

// The field is stored in either case, so a value set while FSynchrone is off still reaches the
// object at the next Synchroniser.
void TParametresConnexion::SetPortUdpServeur(const std::string& port) {
  FPortUdpServeur = port;
  if (FSynchrone && FClientServeur) FClientServeur->SetPortUdp(port);
}

void TParametresConnexion::SetPortTcpServeur(const std::string& port) {
  FPortTcpServeur = port;
  if (FSynchrone && FClientServeur) FClientServeur->SetPortTcp(port);
}

// The search flag and address get their defaults even without FClientServeur, because the early
// return in the base method ends only that method. The address is not pushed from here.
void TParametresConnexionClient::Initialiser() {
  TParametresConnexion::Initialiser();
  FRechercheUdpActivee = true;
  FAdresseIpServeur = "localhost";
}

void TParametresConnexionClient::Synchroniser() {
  TParametresConnexion::Synchroniser();
  if (!FClientServeur) return;
  FClientServeur->SetAdresseDistante(FAdresseIpServeur);
  FClientServeur->SetConnexionTcpImmediate(FConnexionTcpAutomatique);
}

// Only the port of the chosen route is checked: with UDP search on, an unacceptable TCP port goes
// unnoticed here.
bool TParametresConnexionClient::Verifier() {
  return FRechercheUdpActivee ? PortAcceptable(FPortUdpServeur, UDP) : PortAcceptable(FPortTcpServeur, TCP);
}

void TParametresConnexionClient::SetAdresseIpServeur(const std::string& adresse) {
  FAdresseIpServeur = adresse;
  if (FSynchrone && FClientServeur) FClientServeur->SetAdresseDistante(adresse);
}

void TParametresConnexionClient::SetConnexionTcpAutomatique(bool automatique) {
  FConnexionTcpAutomatique = automatique;
  if (FSynchrone && FClientServeur) FClientServeur->SetConnexionTcpImmediate(automatique);
}

// Fields are assigned directly, not through the setters, so FClientServeur learns nothing until
// Synchroniser is called, even when FSynchrone is set.
void TParametresConnexionClient::CopierValeurs(const TParametresConnexionClient& source) {
  FPortUdpServeur = source.FPortUdpServeur;
  FPortTcpServeur = source.FPortTcpServeur;
  FRechercheUdpActivee = source.FRechercheUdpActivee;
  FAdresseIpServeur = source.FAdresseIpServeur;
  FConnexionTcpAutomatique = source.FConnexionTcpAutomatique;
}

namespace {
// Each is atomic by itself; reading both does not give a consistent pair.
std::atomic<uint32_t> gIdentServeurDonnees{0};
std::atomic<uint8_t> gModeConnexion{kModeConnexionModification};
}

uint32_t GetIdentServeurDonneesCourant() { return gIdentServeurDonnees; }
void SetIdentServeurDonneesCourant(uint32_t ident) { gIdentServeurDonnees = ident; }
uint8_t GetModeConnexionCourant() { return gModeConnexion; }
void SetModeConnexionCourant(uint8_t mode) { gModeConnexion = mode; }

TXiUtilisateur* GetXiUtilisateur() {
  Intf<IRechercheBaseUtilisateurs> base = TSingletonDictionnaireExtensions::TryGet<IRechercheBaseUtilisateurs>();
  return base ? base->GetXiUtilisateur() : nullptr;
}

// Unlike GetXiUtilisateur, which answers null without the extension, this dereferences the result
// directly and so needs the extension to be registered.
uint32_t ServeurDonneesCourant() {
  return TSingletonDictionnaireExtensions::Get<IRechercheBaseUtilisateurs>()->NumeroServeurDonnees(
      gIdentServeurDonnees);
}

void TMajGlobalesTablesXi::AfterConstruction() {
  TImplemente::AfterConstruction();
  EnregistrerGlobales();
}

int TMajGlobalesTablesXi::AjouterGlobale(int32_t infos, void** pointeur, size_t taille) {
  FGlobales.push_back({infos, pointeur, taille});
  return static_cast<int>(FGlobales.size()) - 1;
}

// For a kTableau entry, ident is an index: with Taille 4, idents 0 to 3 are stored and -1 or 4 is
// ignored. The loop runs to the end, so one ident can update several globals.
void TMajGlobalesTablesXi::MettreAJourGlobales(int32_t ident, void* valeur) {
  for (const TypeGlobaleXi& g : FGlobales) {
    if (!g.Pointeur) continue;
    if (g.Infos == kTableau) {
      if (ident >= 0 && static_cast<size_t>(ident) < g.Taille) g.Pointeur[ident] = valeur;
    } else if (g.Infos == ident) {
      *g.Pointeur = valeur;
    }
  }
}

}  // namespace kc
