#pragma once
// The read plan of a file record: what the record's parameter serialiser
// does field by field, worked out once per record type for a binary
// formatter that reads straight from a memory stream. Runs of fixed-size
// fields become one bounds check over their bytes then plain copies (each
// value's bytes, its normalisation: a Boolean byte, a set's bits); strings
// are read by the formatter as the serialiser reads them; any other field
// (arrays of variable count, interfaces...) by its own serialiser.
//
// The plan reads the same bytes as the serialiser and gives the same values.
// When a run's bytes are not all there, or a field answers a failed read,
// the plan puts the stream back where the record began and answers false:
// the caller then reads the record with the serialiser, which meets the
// fault where it lies and reports it as it always did. An exception raised
// by a field is the serialiser's own, the fields before it already read.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/rpc/ServiceInvocable.h"
#include "core/stream/BinaryFormatter.h"

namespace kc {

class TPlanLectureEnregistrement {
 public:
  // The plan of the record serialiser `serialisateur` over a record of
  // `taille` bytes; `echantillon` is a record of that type (its fields'
  // addresses give their offsets). A serialiser whose fields cannot all be
  // placed gives an empty plan (Utilisable() false).
  TPlanLectureEnregistrement(ISerialisateurParametre* serialisateur, void* echantillon, size_t taille);

  bool Utilisable() const { return FUtilisable; }
  // The bytes a record takes at least in the stream: its fixed-size fields
  // (strings and other fields counted as nothing); 0 without a plan.
  uint32_t OctetsMinimum() const {
    uint32_t n = 0;
    for (const TEtape& e : FEtapes)
      if (e.Genre == TGenreEtape::Octets) n += e.Taille;
    return n;
  }
  // Reads one record at the position of `memoire`, the stream from which
  // `formateur` reads its values directly (TBinaryFormatter::MemoireDirecte).
  // False: nothing usable was read, the position is where it was.
  bool Lire(TBinaryFormatter& formateur, TMemoryStream& memoire, void* record) const;

  // What the plan holds (for tests): its steps and the copies of its runs.
  enum class TGenreEtape : uint8_t { Octets, Chaine, Champ };
  struct TEtape {
    TGenreEtape Genre;
    uint32_t Taille = 0;    // Octets: the run's bytes in the stream
    uint32_t Premiere = 0;  // Octets: its first copy
    uint32_t Nombre = 0;    // Octets: its copies
    size_t Offset = 0;      // Chaine, Champ: the field in the record
    ISerialisateurParametre* Serialisateur = nullptr;  // Champ
  };
  struct TCopie {
    uint32_t Source;  // in the run
    uint32_t Octets;
    size_t Cible;     // in the record
    void (*Normaliser)(void*);
  };
  const std::vector<TEtape>& Etapes() const { return FEtapes; }
  const std::vector<TCopie>& Copies() const { return FCopies; }

 private:
  // Adds the steps of one value of `serialisateur` at `adresse` (inside the
  // sample); false when it cannot be placed.
  bool Ajouter(ISerialisateurParametre* serialisateur, void* adresse);
  bool AjouterOctets(int32_t taille, int32_t octetsValeur, void* adresse, void (*normaliser)(void*));
  bool Offset(const void* adresse, size_t octets, size_t& offset) const;

  std::vector<TEtape> FEtapes;
  std::vector<TCopie> FCopies;
  const char* FEchantillon;
  size_t FTaille;
  bool FUtilisable = false;
};

}  // namespace kc
