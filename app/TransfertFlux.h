#pragma once
// What the layers that exchange large streams with the data server share:
// the serialisable stream descriptions, the client-side transfer manager
// (found in the extension registry) and the server-side stream manager that
// the transfer commands hand their fields to. The transfer itself:
// clientserver/orders/ServiceTransfertFlux.h; byte layouts:
// docs/formats/transfert-flux.md.

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/GenresConnexion.h"
#include "core/settings/ProduitNorvel.h"
#include "core/stream/ObjetSerialisable.h"
#include "core/stream/Stream.h"

namespace kc {

// The description of a stream: written as one Boolean, true when the bytes
// travel raw, false when they travel zlib-compressed.
class TInfosFlux : public TObjetSerialisable {
  KC_CLASSE(TInfosFlux, TObjetSerialisable)

 public:
  explicit TInfosFlux(bool libererSurDerniereRef = false) : TObjetSerialisable(libererSurDerniereRef) {}

  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

  // The texts of the transfer display: at the start, then during it.
  virtual std::string GetTitre() const { return "Initialisation du transfert ..."; }
  virtual std::string GetLibelle() const { return "Transfert en cours..."; }

  bool FBrut = false;
};

// The user parameters asked of the data server. Writes its own fields only
// (not the Boolean of TInfosFlux: these streams travel compressed).
class TInfosFluxParametresUtilisateur : public TInfosFlux {
  KC_CLASSE(TInfosFluxParametresUtilisateur, TInfosFlux)

 public:
  using TInfosFlux::TInfosFlux;

  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  std::string GetLibelle() const override { return "Transfert des paramètres utilisateur en cours..."; }

  uint8_t FGenreUtilisateur = 0;
  uint32_t FIdentUtilisateur = 0;
  uint32_t FIdentEtendu = 0;
  TypeProduitNorvel FProduit = PNV_NONASSIGNE;
  TypeGenreBaseDemandee FGenreBase = GBD_Nul;
  std::string FNom;
};

// Told of a transfer's progress: a text, a maximum, then positions.
struct IRecepteurProgressionTransfert {
  virtual ~IRecepteurProgressionTransfert() = default;
  virtual void SetTexte(const std::string& texte) = 0;
  virtual void SetMaximum(int64_t maximum) = 0;
  virtual void SetPosition(int64_t position) = 0;
};

// Runs whole transfers with the data server. `genreInterlocuteur` names the
// interlocutor to use; `option` the special authorisations of each order.
struct IGestionnaireTransfertFluxClient : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{3B98A4FF-5DF5-4E90-BC8B-1543CADDFECE}");
  // The stream the description asks for: its bytes (inflated unless the
  // server's description says raw) and the server's description (owned by
  // the caller).
  virtual void Recevoir(TInfosFlux* description, int32_t genreInterlocuteur, IRecepteurProgressionTransfert* progression,
                        int32_t option, std::vector<uint8_t>& octets, TPossede<TInfosFlux>& reponse) = 0;
  // The same, the bytes written into `cible`, emptied first (left empty on
  // failure, its position after the bytes on success). Here through Recevoir;
  // a manager that can should write them there as they come.
  virtual void RecevoirDans(TInfosFlux* description, int32_t genreInterlocuteur,
                            IRecepteurProgressionTransfert* progression, int32_t option, TMemoryStream& cible,
                            TPossede<TInfosFlux>& reponse) {
    std::vector<uint8_t> octets;
    cible.SetSize(0);
    cible.SetPosition(0);
    Recevoir(description, genreInterlocuteur, progression, option, octets, reponse);
    if (!octets.empty()) cible.WriteBuffer(octets.data(), static_cast<int64_t>(octets.size()));
  }
  // Sends the source stream (compressed first unless the description says
  // raw); the server's final description.
  virtual TPossede<TInfosFlux> Envoyer(TInfosFlux* description, int32_t genreInterlocuteur, TStream& source,
                                       IRecepteurProgressionTransfert* progression, int32_t option) = 0;
};

// The side that holds the streams (the data server). Each transfer has an
// identifier chosen here. Bytes come and go as they travel (compressed or
// not, as the description says).
struct IGestionnaireTransfertFluxServeur : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{FDBEB8D4-81BA-421D-B91F-C1B9A3273B45}");
  virtual void DemanderInfosFlux(int32_t identConnexion, TInfosFlux* demande, uint32_t& identTransfert,
                                 uint64_t& taille, TPossede<TInfosFlux>& description) = 0;
  virtual void DemanderFlux(uint32_t identTransfert, uint32_t position, uint32_t nombre,
                            std::vector<uint8_t>& octets) = 0;
  virtual void EnvoyerInfosFlux(int32_t identConnexion, TInfosFlux* description, uint64_t taille,
                                uint32_t& identTransfert) = 0;
  virtual void EnvoyerFlux(uint32_t identTransfert, uint32_t position, const std::vector<uint8_t>& octets) = 0;
  virtual void SignalerTransfertFluxTermine(uint32_t identTransfert, bool succes,
                                            TPossede<TInfosFlux>& description) = 0;
};

// The largest stream a transfer accepts, as it travels and inflated: a
// process-wide setting, 1 GiB by default (a u32: positions travel on 32 bits).
uint32_t TailleMaxFluxTransfere();
void SetTailleMaxFluxTransfere(uint32_t taille);

// Registers the description classes (can run again).
void InitialiserUnitesTransfertFlux();

}  // namespace kc
