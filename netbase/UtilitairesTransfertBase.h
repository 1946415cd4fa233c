#pragma once
// The download of the published base and of the user parameters from the
// data server, through the client transfer manager of the extension registry
// (app/TransfertFlux.h), with the base cache (netbase/GestionCacheNetBase.h):
// the request carries the fingerprints of the cached copy, and a minimal
// answer is rebuilt against it. Byte layouts: docs/formats/transfert-flux.md.

#include <cstdint>
#include <string>
#include <vector>

#include "app/TransfertFlux.h"
#include "netbase/GestionCacheNetBase.h"

namespace kc {

inline constexpr const char* kLibelleTransfertBase = "Transfert de la base en cours...";

// The request of a base: the fingerprints of the cached copy (empty without
// one) and a list of names.
class TInfosProductionFluxNetBase : public TInfosFlux {
  KC_CLASSE(TInfosProductionFluxNetBase, TInfosFlux)

 public:
  using TInfosFlux::TInfosFlux;
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  std::string GetLibelle() const override { return kLibelleTransfertBase; }

  std::vector<uint8_t> FEmpreintes;
  std::vector<std::string> FNoms;
};

// The description of the stream produced: a text written before the image in
// a rebuilt stream, and whether the stream is minimal (to be completed with
// the client's cache).
class TInfosFluxNetBaseProduit : public TInfosFlux {
  KC_CLASSE(TInfosFluxNetBaseProduit, TInfosFlux)

 public:
  using TInfosFlux::TInfosFlux;
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

  std::string FTexte;
  bool FMinimal = false;
};

class TInfosExploitationFluxNetBase : public TInfosFlux {
  KC_CLASSE(TInfosExploitationFluxNetBase, TInfosFlux)

 public:
  using TInfosFlux::TInfosFlux;
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  std::string GetLibelle() const override { return kLibelleTransfertBase; }

  std::vector<std::string> FNoms;
  bool FDrapeau = false;
};

// The interlocutor kind and the execution option of every transfer here.
inline constexpr int32_t kGenreInterlocuteurTransfertBase = 1;
inline constexpr int32_t kOptionTransfertBase = 0;

class TUtilitairesTransfertBase {
 public:
  TUtilitairesTransfertBase() = delete;

  // The base image: the bytes received for a full download; for a minimal
  // answer rebuilt against the cache, the description's text (string), the
  // image's length (Integer) and the image. A rebuild that fails downloads
  // the whole base again, without fingerprints. Transfer errors propagate.
  static void RecupererBase(IRecepteurProgressionTransfert* progression, IGestionCacheNetBase* cache,
                            TMemoryStream& flux, const std::vector<std::string>& noms, const std::string& nomBase);
  // The user parameters: the bytes received.
  static void RecupererParametresUtilisateur(IRecepteurProgressionTransfert* progression, uint8_t genreUtilisateur,
                                             TMemoryStream& flux, const std::string& nom, uint8_t genreBase,
                                             uint8_t genreConnexion, uint32_t identUtilisateur, uint32_t identEtendu);
  // The base, then the user parameters (empty name, the published base);
  // both streams rewound.
  static void RecupererBaseEtParametresUtilisateur(IRecepteurProgressionTransfert* progression,
                                                   IGestionCacheNetBase* cache, TMemoryStream& parametres,
                                                   TMemoryStream& base, uint8_t genreConnexion,
                                                   uint32_t identUtilisateur, uint32_t identEtendu,
                                                   uint8_t genreUtilisateur, const std::vector<std::string>& noms,
                                                   const std::string& nomBase);
};

struct ITelechargeurNetBase : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{921E8A10-D0FA-4F2E-AD96-33451C65EB7F}");
  virtual void Telecharger(IRecepteurProgressionTransfert* progression, uint8_t genreUtilisateur, std::string& message,
                           TMemoryStream& parametres, TMemoryStream& base, uint8_t genreConnexion,
                           uint32_t identUtilisateur, uint32_t identEtendu) = 0;
};

// The downloader of the published base: the web-service server makes it with
// the cache manager, no names and the name of the published planning.
class TTelechargeurNetBaseServeurPublie : public TImplemente<TObjetInterfacable, ITelechargeurNetBase> {
 public:
  TTelechargeurNetBaseServeurPublie(Intf<IGestionCacheNetBase> cache, std::string nomBase,
                                    std::vector<std::string> noms = {})
      : TImplemente(true), FCache(std::move(cache)), FNomBase(std::move(nomBase)), FNoms(std::move(noms)) {}
  void Telecharger(IRecepteurProgressionTransfert* progression, uint8_t genreUtilisateur, std::string& message,
                   TMemoryStream& parametres, TMemoryStream& base, uint8_t genreConnexion, uint32_t identUtilisateur,
                   uint32_t identEtendu) override;

 private:
  Intf<IGestionCacheNetBase> FCache;
  std::string FNomBase;
  std::vector<std::string> FNoms;
};

// Registers the three descriptions (can run again).
void InitialiserUnitesTransfertBase();

}  // namespace kc
