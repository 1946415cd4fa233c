#pragma once
// The cache of downloaded bases: each loaded base is kept in a ".cnb" file of
// the "Cache" folder (docs/formats/cache-base.md), compressed with zlib and
// encrypted under a fresh AES-128 key wrapped with the installation's RSA key,
// so that the next download can ask only for what changed (fingerprints of
// the cached copy's skeleton, netbase/SqueletteNetFichier.h).
//
// The RSA key pair is the installation's own: generated at first use into
// "CleCache.pem" (mode 0600) beside the "Cache" folder. A failed cache write
// is silent for the caller and leaves an anomaly in the event journal; a
// cache that cannot be read is as no cache.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/Dossiers.h"
#include "core/object/Progression.h"
#include "core/stream/Formatter.h"
#include "core/xi/TablesUtilisateurs.h"
#include "netbase/NetBase.h"
#include "netbase/SqueletteNetFichier.h"
#include "platform/Rsa.h"

namespace kc {

struct IGestionCacheNetBase : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{CD14FF61-FE97-40BB-A1E3-F0A3C7102417}");
  // True when the cache file of the base name exists, decrypts, inflates, is
  // recognised by a single-file formatter class and yields a skeleton: then
  // the skeleton's fingerprints, a binary formatter over the inflated image
  // and the skeleton. Any failure answers false.
  virtual bool LireCache(const std::string& nomBase, std::vector<uint8_t>& empreintes, Intf<IFormatter>& formateur,
                         std::unique_ptr<TSqueletteNetFichier>& squelette) = 0;
  // The full image rebuilt from the server's minimal stream and the cached
  // copy; empty when it cannot be rebuilt.
  virtual void ReconstruireFlux(const std::vector<uint8_t>& fluxMinimal, IFormatter* formateur,
                                std::vector<uint8_t>& octets, const TSqueletteNetFichier* squelette) = 0;
  // Writes the base's cache each time it has been loaded, until the base is
  // destroyed.
  virtual void SurveillerBase(TNetBase* base) = 0;
  virtual void EcrireCache(TNetBase* base, IProgression* progression) = 0;
  // Empty when the base has no cache path.
  virtual void GetCheminCache(TNetBase* base, std::string& chemin) = 0;
};

inline constexpr const char* kSousDossierCache = "Cache";
inline constexpr const char* kNomFichierCleCache = "CleCache.pem";
inline constexpr const char* kTexteEcritureCache = "Ecriture du cache en cours";

class TGestionCacheNetBase : public TImplemente<TObjetInterfacable, IGestionCacheNetBase> {
 public:
  // `formatters` recognises the cached images (not owned; it outlives the
  // manager). Without `cle`, the installation's key is loaded (or made) at
  // first use. `utilisateur` gives the user code (null: the one registered
  // when a path is built; none counts as code 0).
  TGestionCacheNetBase(Intf<IDossierSpecial> dossiers, const TListeNetFormatterClass* formatters,
                       Intf<IGestionUtilisateurConnecte> utilisateur,
                       std::shared_ptr<const platform::TCleRsa> cle = nullptr);
  ~TGestionCacheNetBase() override;

  bool LireCache(const std::string& nomBase, std::vector<uint8_t>& empreintes, Intf<IFormatter>& formateur,
                 std::unique_ptr<TSqueletteNetFichier>& squelette) override;
  void ReconstruireFlux(const std::vector<uint8_t>& fluxMinimal, IFormatter* formateur, std::vector<uint8_t>& octets,
                        const TSqueletteNetFichier* squelette) override;
  void SurveillerBase(TNetBase* base) override;
  void EcrireCache(TNetBase* base, IProgression* progression) override;
  void GetCheminCache(TNetBase* base, std::string& chemin) override;

  // The cache path of a base name for the current user code: "<name>_<code
  // in two lowercase hexadecimal digits>.cnb" in the cache folder; empty
  // when the name cannot make one plain file name or the folder is unknown.
  std::string CheminCache(const std::string& nomBase);
  // The largest image a cache file may inflate to (default 1 GiB).
  void SetTailleMax(uint64_t taille) { FTailleMax = taille; }
  // The key of this manager (loaded or made on first call).
  const platform::TCleRsa& Cle();

 private:
  void SurEvenementBase(TNetBase* base, TypeEvenementNetBase evenement);

  Intf<IDossierSpecial> FDossiers;
  const TListeNetFormatterClass* FFormatters;
  Intf<IGestionUtilisateurConnecte> FUtilisateur;
  std::shared_ptr<const platform::TCleRsa> FCle;
  TDecoupeurDonneesBrutesStandard FDecoupeur{0x8000};
  std::vector<TNetBase*> FBasesSurveillees;
  uint64_t FTailleMax = uint64_t{1} << 30;
};

}  // namespace kc
