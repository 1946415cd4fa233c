/*
 * Writes and reads back the stream descriptions through a formatter, and holds the size ceiling as
 * one atomic value. Each Deserialiser reads its fields in exactly the order and widths its
 * Serialiser wrote them, so the two must change together.
 */
#include "app/TransfertFlux.h"

#include "core/stream/Formatter.h"

#include <atomic>

namespace kc {

namespace {
std::atomic<uint32_t> gTailleMaxFlux{uint32_t{1} << 30};
}  // namespace

uint32_t TailleMaxFluxTransfere() { return gTailleMaxFlux.load(); }
void SetTailleMaxFluxTransfere(uint32_t taille) { gTailleMaxFlux.store(taille); }

void TInfosFlux::Serialiser(IFormatter* f, TypeClasseFormatSerialisation format) {
  TObjetSerialisable::Serialiser(f, format);
  f->EcrireBoolean(FBrut);
}

void TInfosFlux::Deserialiser(IFormatter* f, TypeClasseFormatSerialisation format) {
  TObjetSerialisable::Deserialiser(f, format);
  f->LireBoolean(FBrut);
}

void TInfosFluxParametresUtilisateur::Serialiser(IFormatter* f, TypeClasseFormatSerialisation format) {
  TObjetSerialisable::Serialiser(f, format);
  f->EcrireByte(FGenreUtilisateur);
  f->EcrireCardinal(FIdentUtilisateur);
  f->EcrireCardinal(FIdentEtendu);
  f->EcrireCardinal(static_cast<uint32_t>(FProduit));
  f->EcrireCardinal(static_cast<uint32_t>(FGenreBase));
  f->EcrireString(FNom);
}

void TInfosFluxParametresUtilisateur::Deserialiser(IFormatter* f, TypeClasseFormatSerialisation format) {
  TObjetSerialisable::Deserialiser(f, format);
  f->LireByte(FGenreUtilisateur);
  f->LireCardinal(FIdentUtilisateur);
  f->LireCardinal(FIdentEtendu);
  uint32_t produit = 0, genre = 0;
  f->LireCardinal(produit);
  f->LireCardinal(genre);
  // Both numbers are checked before the casts, so an out-of-range value raises EReadError instead
  // of becoming an enumerator: produit 255 passes, 256 raises. On that error the three user fields
  // already hold the new values, while FProduit, FGenreBase and FNom keep their old ones.
  if (produit > 255 || genre > GBD_BaseSauvegarde) throw EReadError("Description de flux invalide");
  FProduit = static_cast<TypeProduitNorvel>(produit);
  FGenreBase = static_cast<TypeGenreBaseDemandee>(genre);
  f->LireString(FNom);
}

void InitialiserUnitesTransfertFlux() {
  TObjetSerialisable::GarantirMetaInfoClasse<TInfosFlux>();
  TObjetSerialisable::GarantirMetaInfoClasse<TInfosFluxParametresUtilisateur>();
}

}  // namespace kc
