#include "peer/TransfertFluxBouclage.h"

#include <algorithm>

#include "clientserver/orders/CommandesTransfertFlux.h"
#include "core/text/Format.h"

namespace kc {

void TGestionnaireTransfertFluxBouclage::DemanderInfosFlux(int32_t, TInfosFlux* demande, uint32_t& identTransfert,
                                                           uint64_t& taille, TPossede<TInfosFlux>& description) {
  ClassesDemandees.push_back(demande ? std::string(demande->ClassName()) : std::string("NIL"));
  if (!Fournir) throw Exception("Aucun flux à fournir");
  std::vector<uint8_t> octets;
  description.reset();
  Fournir(demande, octets, description);
  if (!description) {
    description.reset(Nouveau<TInfosFlux>());
    description->FBrut = demande && demande->FBrut;
  }
  identTransfert = FProchainIdent++;
  taille = octets.size();
  FBrut[identTransfert] = description->FBrut;
  FAEnvoyer[identTransfert] = std::move(octets);
}

void TGestionnaireTransfertFluxBouclage::DemanderFlux(uint32_t identTransfert, uint32_t position, uint32_t nombre,
                                                      std::vector<uint8_t>& octets) {
  MorceauxDemandes.push_back(nombre);
  auto it = FAEnvoyer.find(identTransfert);
  if (it == FAEnvoyer.end()) throw Exception(Format("Transfert %d inconnu", {identTransfert}));
  const std::vector<uint8_t>& tout = it->second;
  const size_t debut = std::min<size_t>(position, tout.size());
  const size_t fin = std::min<size_t>(debut + nombre, tout.size());
  octets.assign(tout.begin() + static_cast<ptrdiff_t>(debut), tout.begin() + static_cast<ptrdiff_t>(fin));
  if (AltererMorceau) AltererMorceau(position, octets);
}

void TGestionnaireTransfertFluxBouclage::EnvoyerInfosFlux(int32_t, TInfosFlux* description, uint64_t taille,
                                                          uint32_t& identTransfert) {
  ClassesDemandees.push_back(description ? std::string(description->ClassName()) : std::string("NIL"));
  identTransfert = FProchainIdent++;
  Recus[identTransfert].reserve(static_cast<size_t>(std::min<uint64_t>(taille, 1u << 26)));
  FBrut[identTransfert] = description && description->FBrut;
}

void TGestionnaireTransfertFluxBouclage::EnvoyerFlux(uint32_t identTransfert, uint32_t position,
                                                     const std::vector<uint8_t>& octets) {
  MorceauxRecus.push_back(static_cast<uint32_t>(octets.size()));
  if (EchecEnvoyerFluxA >= 0 && static_cast<int64_t>(position) == EchecEnvoyerFluxA)
    throw Exception(Format("Morceau refusé à la position %d", {static_cast<int64_t>(position)}));
  auto it = Recus.find(identTransfert);
  if (it == Recus.end()) throw Exception(Format("Transfert %d inconnu", {identTransfert}));
  if (position != it->second.size()) throw Exception("Morceau hors séquence");
  it->second.insert(it->second.end(), octets.begin(), octets.end());
}

void TGestionnaireTransfertFluxBouclage::SignalerTransfertFluxTermine(uint32_t identTransfert, bool succes,
                                                                      TPossede<TInfosFlux>& description) {
  Fins.push_back({identTransfert, succes});
  FAEnvoyer.erase(identTransfert);
  description.reset(Nouveau<TInfosFlux>());
  description->FBrut = FBrut[identTransfert];
}

void DefinirCrochetsTransfertFlux(TServeurDonneesBouclage& serveur, IGestionnaireTransfertFluxServeur* gestionnaire) {
  Intf<IGestionnaireTransfertFluxServeur> g(gestionnaire);
  const TCrochetOrdre crochet = [g](TOrdreReseau& ordre, int32_t identConnexion) {
    auto& c = dynamic_cast<TCommandeTransfertFlux&>(ordre);
    c.SetIdentConnexion(identConnexion);
    c.ExecuterAvec(g.get());
    return TSuiteOrdre::Repondre;
  };
  for (const char* classe : {"TCommandeDemanderInfosFlux", "TCommandeDemanderFlux", "TCommandeEnvoyerInfosFlux",
                             "TCommandeEnvoyerFlux", "TCommandeSignalerTransfertFluxTermine"})
    serveur.DefinirCrochet(classe, crochet);
}

}  // namespace kc
