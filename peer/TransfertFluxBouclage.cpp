/*
 * Plays the holder's side of stream transfers in memory. A transfer is opened by DemanderInfosFlux
 * (download) or EnvoyerInfosFlux (upload), moves by chunks through DemanderFlux or EnvoyerFlux,
 * and is closed by SignalerTransfertFluxTermine or OublierConnexion. FOuverts says which transfers
 * are open, in which direction and for which connection; the bytes to send, the raw flags and the
 * received bytes sit in maps under the same ident. DefinirCrochetsTransfertFlux routes the
 * server's transfer commands to the manager.
 */
#include "peer/TransfertFluxBouclage.h"

#include <algorithm>

#include "clientserver/orders/CommandesTransfertFlux.h"
#include "core/stream/BinaryFormatter.h"
#include "core/text/Format.h"

namespace kc {

namespace {

// A copy of a description, through its own serialisation (the command that
// carried it frees it once answered).
TPossede<TInfosFlux> Copie(TInfosFlux* description) {
  // No description gives an empty result, as does a copy that does not read back as a TInfosFlux.
  if (!description) return {};
  TMemoryStream flux;
  {
    TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
    f.EcrireInstance(description, TFSTout::Classe());
  }
  // Writing left the position at the end; without the rewind the reader would find nothing.
  flux.SetPosition(0);
  TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
  TPossede<TObjet> lu = f.LireInstance(TFSTout::Classe(), &TInfosFlux::ClasseInfo());
  auto* d = dynamic_cast<TInfosFlux*>(lu.get());
  if (!d) return {};
  // Released only once the cast has succeeded, so the object has one owner at each moment: lu
  // frees it on the failing path, the returned pointer holds it otherwise.
  lu.release();
  return TPossede<TInfosFlux>(d);
}

}  // namespace

// Run before the new transfer is added, hence the >=: with 7 open the eighth is accepted, with 8
// open the next is refused.
void TGestionnaireTransfertFluxBouclage::VerifierPlace(int32_t identConnexion) const {
  if (TransfertsOuverts(identConnexion) >= kTransfertsMaxParConnexion)
    throw Exception(Format("Trop de transferts ouverts sur la connexion %d (au plus %d)",
                           {identConnexion, static_cast<int64_t>(kTransfertsMaxParConnexion)}));
}

uint32_t TGestionnaireTransfertFluxBouclage::Ouvrir(int32_t identConnexion, bool envoi, uint64_t taille,
                                                    TInfosFlux* description) {
  // Checked before the ident is taken, so a refusal uses no number and leaves no entry.
  VerifierPlace(identConnexion);
  const uint32_t ident = FProchainIdent++;
  TOuvert& o = FOuverts[ident];
  o.Connexion = identConnexion;
  o.Envoi = envoi;
  o.Taille = taille;
  if (envoi) o.Description = Copie(description);
  return ident;
}

// The direction must match as well as the ident: asking for chunks of an upload, or sending chunks
// to a download, raises the same exception as an unknown transfer.
TGestionnaireTransfertFluxBouclage::TOuvert& TGestionnaireTransfertFluxBouclage::Ouvert(uint32_t identTransfert,
                                                                                        bool envoi) {
  auto it = FOuverts.find(identTransfert);
  if (it == FOuverts.end() || it->second.Envoi != envoi)
    throw Exception(Format("Transfert %d inconnu", {identTransfert}));
  return it->second;
}

// Leaves Recus alone, so the bytes of a finished upload can still be read afterwards. Closing an
// ident that is not open does nothing.
void TGestionnaireTransfertFluxBouclage::Fermer(uint32_t identTransfert) {
  FOuverts.erase(identTransfert);
  FAEnvoyer.erase(identTransfert);
  FBrut.erase(identTransfert);
}

// Uploads and downloads count together towards the limit.
size_t TGestionnaireTransfertFluxBouclage::TransfertsOuverts(int32_t identConnexion) const {
  return static_cast<size_t>(std::count_if(FOuverts.begin(), FOuverts.end(),
                                           [identConnexion](const auto& o) { return o.second.Connexion == identConnexion; }));
}

void TGestionnaireTransfertFluxBouclage::OublierConnexion(int32_t identConnexion) {
  for (auto it = FOuverts.begin(); it != FOuverts.end();) {
    const uint32_t ident = it->first;
    // The iterator moves on before Fermer erases the entry, which would invalidate it. Unlike a
    // normal end, a lost connection also drops the bytes its open uploads had received.
    ++it;
    if (FOuverts[ident].Connexion == identConnexion) {
      Recus.erase(ident);
      Fermer(ident);
    }
  }
}

void TGestionnaireTransfertFluxBouclage::DemanderInfosFlux(int32_t identConnexion, TInfosFlux* demande,
                                                           uint32_t& identTransfert, uint64_t& taille,
                                                           TPossede<TInfosFlux>& description) {
  ClassesDemandees.push_back(demande ? std::string(demande->ClassName()) : std::string("NIL"));
  if (!Fournir) throw Exception("Aucun flux à fournir");
  // Ouvrir checks again, but testing here keeps Fournir from being called for a connection that is
  // already full.
  VerifierPlace(identConnexion);
  std::vector<uint8_t> octets;
  description.reset();
  Fournir(demande, octets, description);
  if (!description) {
    description.reset(Nouveau<TInfosFlux>());
    description->FBrut = demande && demande->FBrut;
  }
  // The size must be read before the bytes are moved into FAEnvoyer at the end.
  taille = octets.size();
  identTransfert = Ouvrir(identConnexion, false, taille, nullptr);
  FBrut[identTransfert] = description->FBrut;
  FAEnvoyer[identTransfert] = std::move(octets);
}

void TGestionnaireTransfertFluxBouclage::DemanderFlux(uint32_t identTransfert, uint32_t position, uint32_t nombre,
                                                      std::vector<uint8_t>& octets) {
  // Recorded before the checks, so refused requests are in the list too.
  MorceauxDemandes.push_back(nombre);
  if (nombre > kTailleMaxMorceau)
    throw Exception(Format("Morceau de %d octets demandé (au plus %d)",
                           {static_cast<int64_t>(nombre), static_cast<int64_t>(kTailleMaxMorceau)}));
  const TOuvert& ouvert = Ouvert(identTransfert, false);
  const std::vector<uint8_t>& tout = FAEnvoyer[identTransfert];
  // A position equal to the size is accepted and gives an empty chunk.
  if (position > tout.size())
    throw Exception(Format("Position %d au-delà de la fin du flux (%d octets)",
                           {static_cast<int64_t>(position), static_cast<int64_t>(tout.size())}));
  if (AvantMorceau) AvantMorceau(ouvert.Connexion, position);
  // The last chunk is cut at the end of the stream. For 100000 bytes, position 65536 and 65536
  // asked, the end is min(131072, 100000) and the chunk holds 34464 bytes.
  const size_t fin = std::min<size_t>(static_cast<size_t>(position) + nombre, tout.size());
  octets.assign(tout.begin() + static_cast<ptrdiff_t>(position), tout.begin() + static_cast<ptrdiff_t>(fin));
  // Works on the outgoing copy; the held stream is unchanged, so asking for the same chunk again
  // starts from the original bytes.
  if (AltererMorceau) AltererMorceau(position, octets);
}

void TGestionnaireTransfertFluxBouclage::EnvoyerInfosFlux(int32_t identConnexion, TInfosFlux* description,
                                                          uint64_t taille, uint32_t& identTransfert) {
  ClassesDemandees.push_back(description ? std::string(description->ClassName()) : std::string("NIL"));
  // The announced size is tested before the transfer is opened and before reserve, which bounds
  // the memory a client can claim by an announcement.
  if (taille > TailleMaxEnvoi)
    throw Exception(Format("Flux de %d octets refusé (au plus %d)",
                           {static_cast<int64_t>(taille), static_cast<int64_t>(TailleMaxEnvoi)}));
  identTransfert = Ouvrir(identConnexion, true, taille, description);
  Recus[identTransfert].reserve(static_cast<size_t>(taille));
  FBrut[identTransfert] = description && description->FBrut;
}

void TGestionnaireTransfertFluxBouclage::EnvoyerFlux(uint32_t identTransfert, uint32_t position,
                                                     const std::vector<uint8_t>& octets) {
  MorceauxRecus.push_back(static_cast<uint32_t>(octets.size()));
  // The planned failure comes before the transfer is looked up and before any byte is stored, so
  // the received stream keeps its length.
  if (EchecEnvoyerFluxA >= 0 && static_cast<int64_t>(position) == EchecEnvoyerFluxA)
    throw Exception(Format("Morceau refusé à la position %d", {static_cast<int64_t>(position)}));
  const TOuvert& ouvert = Ouvert(identTransfert, true);
  std::vector<uint8_t>& recu = Recus[identTransfert];
  // Chunks must follow one another without gap or overlap: after 65536 bytes the next position can
  // only be 65536. A chunk sent twice is refused.
  if (position != recu.size()) throw Exception("Morceau hors séquence");
  // Both limits are tested before the insertion, so a refused chunk adds nothing.
  if (octets.size() > kTailleMaxMorceau || recu.size() + octets.size() > ouvert.Taille)
    throw Exception(Format("Flux reçu au-delà de sa taille annoncée (%d octets)", {static_cast<int64_t>(ouvert.Taille)}));
  recu.insert(recu.end(), octets.begin(), octets.end());
}

void TGestionnaireTransfertFluxBouclage::SignalerTransfertFluxTermine(uint32_t identTransfert, bool succes,
                                                                      TPossede<TInfosFlux>& description) {
  Fins.push_back({identTransfert, succes});
  description.reset(Nouveau<TInfosFlux>());
  // Read before Fermer erases the flag. The answer is filled in before the size check, which may
  // raise.
  description->FBrut = FBrut[identTransfert];
  auto it = FOuverts.find(identTransfert);
  if (it != FOuverts.end() && it->second.Envoi) {
    // Moved out because Fermer destroys the entry, while the connection, size and description are
    // still needed. Closing first also frees the connection's place when the stream proves
    // incomplete and the exception leaves the method.
    TOuvert ouvert = std::move(it->second);
    Fermer(identTransfert);
    const std::vector<uint8_t>& recu = Recus[identTransfert];
    if (succes && recu.size() != ouvert.Taille)
      throw Exception(Format("Flux incomplet : %d octets reçus sur %d",
                             {static_cast<int64_t>(recu.size()), static_cast<int64_t>(ouvert.Taille)}));
    // An upload ended without success is closed without calling Recu; what it received stays in
    // Recus.
    if (succes && Recu) Recu(ouvert.Connexion, ouvert.Description.get(), recu);
    return;
  }
  Fermer(identTransfert);
}

void DefinirCrochetsTransfertFlux(TServeurDonneesBouclage& serveur, IGestionnaireTransfertFluxServeur* gestionnaire) {
  Intf<IGestionnaireTransfertFluxServeur> g(gestionnaire);
  // The hook is copied for each command class, and the copies share one manager through g. The
  // connection's ident is set on the command before it runs, since the manager counts and forgets
  // transfers by connection.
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
