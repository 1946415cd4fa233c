#pragma once
// The skeleton of a base file and its block fingerprints. A client holding an
// older copy of a base describes it to the data server by fingerprints (one
// SHA-256 per fixed-size block of each element); the server answers with a
// minimal stream saying, element by element, what to take from the client's
// copy and what from the answer; the client rebuilds the whole file and
// checks its length and digest.
//
// A skeleton's elements: "PARAMETRES" (the PARAM section from its name to
// the end of its content), one element per DATA section named after its item
// (from its "DATA" to the end of its content), and at most one "COMMANDES"
// spanning every CMD section, never cut into blocks. The header values are
// kept as values, not as elements.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/settings/TypeVersion.h"
#include "netbase/NetFormatter.h"

namespace kc {

class TStream;

enum TypeGenreElementSquelette : uint8_t {
  GES_EnteteNetFichier = 0,
  GES_EnteteNetBase = 1,
  GES_ParametresBase = 2,
  GES_NetDonnee = 3,
  GES_Commandes = 4,
};
constexpr TypeGenresElementSquelette GenreSquelette(TypeGenreElementSquelette genre) { return 1u << genre; }

struct TypeInfosDonneesBrute {
  int32_t Ordre = 0;               // block number from 0
  std::vector<uint8_t> Empreinte;  // the block's fingerprint
  int64_t Debut = 0;               // from the start of the element
  int64_t Taille = 0;
};

// Cuts an element's bytes into fingerprinted blocks.
class IDecoupeurDonneesBrutes {
 public:
  virtual ~IDecoupeurDonneesBrutes() = default;
  virtual uint32_t TailleEmpreinte() const = 0;
  virtual std::vector<TypeInfosDonneesBrute> Decouper(TypeGenreElementSquelette genre, const uint8_t* octets,
                                                     int64_t taille) const = 0;
};

// Blocks of a fixed size (the last one shorter), each with its SHA-256.
class TDecoupeurDonneesBrutesStandard : public IDecoupeurDonneesBrutes {
 public:
  // A size of 0 is refused (Exception).
  explicit TDecoupeurDonneesBrutesStandard(int64_t tailleBloc);
  uint32_t TailleEmpreinte() const override { return 32; }
  std::vector<TypeInfosDonneesBrute> Decouper(TypeGenreElementSquelette genre, const uint8_t* octets,
                                             int64_t taille) const override;
  int64_t TailleBloc() const { return FTailleBloc; }

 private:
  int64_t FTailleBloc;
};

class TElementSquelette {
 public:
  // With a splitter, reads the element's bytes from the stream (its position
  // restored afterwards) and cuts them; without one the element has no blocks.
  TElementSquelette(std::string nom, const IDecoupeurDonneesBrutes* decoupeur, TStream* flux, int64_t taille,
                    int64_t debut, TypeGenreElementSquelette genre);

  int64_t FDebut;
  int64_t FTaille;
  std::string FNom;
  TypeGenreElementSquelette FGenre;
  std::vector<TypeInfosDonneesBrute> FInfosDonneesBrute;
};

class TSqueletteNetFichier {
 public:
  // The number of elements of the kinds in the set (every element for 0).
  int32_t GetNombreElements(TypeGenresElementSquelette genres = 0) const;
  TElementSquelette* AjouterElement(std::unique_ptr<TElementSquelette> element);
  // By position from 0 (std::out_of_range beyond).
  TElementSquelette* GetElement(int32_t index) const { return FElementsSquelette.at(static_cast<size_t>(index)).get(); }

  TypeEnteteNetFichier FEnteteNetFichier;
  bool FGestionEnteteNetBase = false;
  uint32_t FProduitEcrivain = 0;
  uint32_t FTypeLogicielEcrivain = 0;
  uint32_t FPaysDistribution = 0;
  TypeVersion FVersionBase;
  TypeEnteteNetBase FEnteteNetBase;
  std::vector<std::unique_ptr<TElementSquelette>> FElementsSquelette;
  uint32_t FTailleEmpreinte = 0;
};

// Told by the file formatter's readers what they meet while it builds a
// skeleton; the readers then skip every content.
class TConstructeurSquelette {
 public:
  TConstructeurSquelette(TSqueletteNetFichier* squelette, const IDecoupeurDonneesBrutes* decoupeur);

  void GererEnteteFichier(const TypeEnteteNetFichier& enteteFichier, bool gestionEnteteNetBase,
                          const TypeVersion& versionBase, uint32_t paysDistribution, uint32_t typeLogicielEcrivain,
                          uint32_t produitEcrivain, const TypeEnteteNetBase& enteteNetBase);
  // The content of `taille` bytes follows the `tailleEntete` bytes of the
  // section's name and size, which start at `debut`; the stream moves past it.
  void GererParametresBase(TNetFormatter& formateur, int64_t taille, int64_t tailleEntete, int64_t debut);
  // The content follows the section's head (`tailleEntete` bytes from
  // `positionEntete`); the element starts at the position of its "DATA".
  void GererNetDonnee(TNetFormatter& formateur, const std::string& nomDonnee, int64_t tailleNetDonnee,
                      int64_t tailleEntete, int64_t positionEntete);
  void GererCommande(TNetFormatter& formateur, int64_t tailleCommande, int64_t tailleEntete, int64_t positionEntete);

  // Where the section being read starts (its "DATA" or "CMD").
  void SetPositionSignature(int64_t position) { FPositionSignature = position; }

 private:
  TSqueletteNetFichier* FSquelette;
  const IDecoupeurDonneesBrutes* FDecoupeurDonneesBrutes;
  int64_t FPositionSignature = 0;
  TElementSquelette* FElementCommandes = nullptr;
};

// The status of one element in the server's minimal stream.
enum TypeStatutFluxElementSquelette : uint32_t {
  SFES_CompletClient = 0,
  SFES_PartielClient = 1,
  SFES_CompletServeur = 2,
  SFES_FiltrerServeur = 3,
};

class TUtilitairesSqueletteNetFichier {
 public:
  // Format 1: version, fingerprint size, then each element of kinds 2 and 3
  // (name, kind, block count, raw fingerprints).
  static std::vector<uint8_t> SerialiserEmpreintes(const TSqueletteNetFichier& squelette);
  // The full stream rebuilt from the server's answer and the client's copy
  // (read through `copieClient`'s stream at the skeleton's offsets). Any
  // inconsistency of the answer, a wrong length or a wrong digest raises
  // Exception "Problème d'intégrité du flux reconstitué"; no partial result.
  static std::vector<uint8_t> ReconstituerFluxComplet(const std::vector<uint8_t>& fluxMinimalServeur,
                                                      TStream& copieClient, const TSqueletteNetFichier& squelette);
};

inline constexpr const char* kMessageIntegriteFlux = "Problème d'intégrité du flux reconstitué";

}  // namespace kc
