/*
 * Builds a list of steps from a serialiser tree and replays it to fill a record from a memory
 * stream. The constructor walks the tree once through Ajouter, turning the address of each value
 * in a sample record into an offset; Lire then applies those offsets to the records it is given.
 * Neighbouring fixed-size values share one step, whose copies lie side by side in FCopies, and the
 * order of the steps is the order of the values in the stream. FEtapes and FCopies do not change
 * after construction.
 */
#include "netbase/PlanLectureEnregistrement.h"

#include <cstring>
#include <string>

#include "core/rpc/SerialisateurParametre.h"

namespace kc {

TPlanLectureEnregistrement::TPlanLectureEnregistrement(ISerialisateurParametre* serialisateur, void* echantillon,
                                                       size_t taille)
    : FEchantillon(static_cast<const char*>(echantillon)), FTaille(taille) {
  // FEchantillon and FTaille must be set before this call, since Offset measures addresses against
  // them.
  FUtilisable = serialisateur && echantillon && Ajouter(serialisateur, echantillon);
  if (!FUtilisable) {
    // A refusal halfway leaves steps for the fields already placed; clearing them makes
    // OctetsMinimum give 0.
    FEtapes.clear();
    FCopies.clear();
  }
  FEchantillon = nullptr;  // the sample served only here
}

bool TPlanLectureEnregistrement::Offset(const void* adresse, size_t octets, size_t& offset) const {
  const char* p = static_cast<const char*>(adresse);
  if (p < FEchantillon || p > FEchantillon + FTaille) return false;
  offset = static_cast<size_t>(p - FEchantillon);
  // Comparing with the room left, instead of adding octets to offset, cannot overflow. With a
  // 16-byte sample and offset 12, 4 bytes fit and 5 do not.
  return octets <= FTaille - offset;
}

bool TPlanLectureEnregistrement::AjouterOctets(int32_t taille, int32_t octetsValeur, void* adresse,
                                               void (*normaliser)(void*)) {
  // taille is what the value takes in the stream, octetsValeur the leading part kept in the
  // record, so the second may not exceed the first.
  if (taille < 0 || octetsValeur < 0 || octetsValeur > taille) return false;
  TCopie copie{0, static_cast<uint32_t>(octetsValeur), 0, normaliser};
  if (!Offset(adresse, copie.Octets, copie.Cible)) return false;
  if (FEtapes.empty() || FEtapes.back().Genre != TGenreEtape::Octets) {
    TEtape e{TGenreEtape::Octets};
    // An index, not a pointer, because FCopies may reallocate as it grows.
    e.Premiere = static_cast<uint32_t>(FCopies.size());
    FEtapes.push_back(e);
  }
  TEtape& run = FEtapes.back();
  copie.Source = run.Taille;
  // The run grows by the whole stream size even when fewer bytes are kept, which keeps the Source
  // of later values right.
  run.Taille += static_cast<uint32_t>(taille);
  // A value that follows the one before it both in the stream and in the
  // record, neither normalised, joins its copy.
  if (run.Nombre > 0) {
    // The last copy belongs to this run, since only the last step receives copies. Two plain
    // 4-byte values at 0 and 4, in both stream and record, become one copy of 8 bytes.
    TCopie& avant = FCopies.back();
    if (!avant.Normaliser && !normaliser && avant.Source + avant.Octets == copie.Source &&
        avant.Cible + avant.Octets == copie.Cible && copie.Octets == static_cast<uint32_t>(taille)) {
      avant.Octets += copie.Octets;
      return true;
    }
  }
  if (copie.Octets == 0 && !normaliser) return true;  // nothing kept of it (its bytes are skipped)
  FCopies.push_back(copie);
  ++run.Nombre;
  return true;
}

// Recurses through records and fixed arrays down to single values, adding steps in stream order. A
// false anywhere stops the walk and makes the whole plan unusable.
bool TPlanLectureEnregistrement::Ajouter(ISerialisateurParametre* serialisateur, void* adresse) {
  if (auto* brut = dynamic_cast<TSerialisateurParametreRaw*>(serialisateur)) {
    const TTypeNatif* natif = brut->Natif();
    return AjouterOctets(brut->Taille(), brut->OctetsValeur(), adresse, natif ? natif->Normaliser : nullptr);
  }
  if (auto* record = dynamic_cast<TSerialisateurParametreRecord*>(serialisateur)) {
    for (const auto& champ : record->FInfoChamps.FInfoParametres) {
      if (!champ->FSerialisateur || !champ->FAccesNatif) return false;
      if (!Ajouter(champ->FSerialisateur.get(), champ->FAccesNatif(adresse))) return false;
    }
    return true;
  }
  if (auto* fixe = dynamic_cast<TSerialisateurParametreTableauTailleFixe*>(serialisateur)) {
    const TTypeNatif* natif = fixe->Natif();
    ISerialisateurParametre* element = fixe->Elements().FSerialisateur.get();
    if (!natif || !natif->Element || !element || fixe->FNombreElements < 0) return false;
    // Elements are placed one by one, but plain contiguous ones fuse in AjouterOctets: three
    // 4-byte elements end as a single 12-byte copy.
    for (int32_t i = 0; i < fixe->FNombreElements; ++i)
      if (!Ajouter(element, natif->Element(adresse, static_cast<size_t>(i)))) return false;
    return true;
  }
  TEtape e{dynamic_cast<TSerialisateurParametreString*>(serialisateur) ? TGenreEtape::Chaine : TGenreEtape::Champ};
  // The std::string must lie wholly inside the sample, because Lire writes to it directly; for
  // another field only its first byte is checked.
  if (!Offset(adresse, e.Genre == TGenreEtape::Chaine ? sizeof(std::string) : 1, e.Offset)) return false;
  e.Serialisateur = serialisateur;
  FEtapes.push_back(e);
  return true;
}

bool TPlanLectureEnregistrement::Lire(TBinaryFormatter& formateur, TMemoryStream& memoire, void* record) const {
  if (!FUtilisable) return false;
  char* r = static_cast<char*>(record);
  const int64_t debut = memoire.GetPosition();
  const auto renoncer = [&] {
    // Only the stream is put back. Fields already copied stay changed in the record, so the caller
    // must read it again in full.
    memoire.SetPosition(debut);
    return false;
  };
  for (const TEtape& e : FEtapes) {
    switch (e.Genre) {
      case TGenreEtape::Octets: {
        // The run's bytes checked once against the bytes left.
        const char* octets = memoire.PrendreDirect(e.Taille);
        if (!octets) return renoncer();
        for (const TCopie* c = FCopies.data() + e.Premiere, *fin = c + e.Nombre; c != fin; ++c) {
          std::memcpy(r + c->Cible, octets + c->Source, c->Octets);
          // Normalisation works in place in the record, hence after the copy.
          if (c->Normaliser) c->Normaliser(r + c->Cible);
        }
        break;
      }
      case TGenreEtape::Chaine:
        if (formateur.LireString(*reinterpret_cast<std::string*>(r + e.Offset)) < 0) return renoncer();
        break;
      case TGenreEtape::Champ:
        if (e.Serialisateur->FormateurVersValeur(r + e.Offset, formateur.AsIFormatter(), false) < 0) return renoncer();
        break;
    }
  }
  return true;
}

}  // namespace kc
