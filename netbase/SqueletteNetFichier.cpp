/*
 * Turns a base file into a list of elements with hashed blocks, serialises those hashes, and
 * rebuilds a full file from a server answer and a local copy. The builder fills the skeleton
 * section by section, and each element cuts its own bytes through the splitter when it is
 * constructed. Rebuilding then walks the answer's entries and reads the copy at the offsets and
 * block ranges the skeleton recorded, so the skeleton must describe that very copy. All refusals
 * of a bad answer go through one exception, and the caller's stream position is restored on both
 * success and failure.
 */
#include "netbase/SqueletteNetFichier.h"

#include <cstring>

#include "core/base/Exception.h"
#include "core/stream/Empreintes.h"
#include "core/stream/Stream.h"

namespace kc {

// --- splitter

TDecoupeurDonneesBrutesStandard::TDecoupeurDonneesBrutesStandard(int64_t tailleBloc) : FTailleBloc(tailleBloc) {
  // A size of zero or below would divide by zero or keep the loop in Decouper from advancing, so
  // no such object can be built.
  if (tailleBloc <= 0) throw Exception("Taille de bloc nulle");
}

std::vector<TypeInfosDonneesBrute> TDecoupeurDonneesBrutesStandard::Decouper(TypeGenreElementSquelette,
                                                                            const uint8_t* octets,
                                                                            int64_t taille) const {
  std::vector<TypeInfosDonneesBrute> blocs;
  if (taille <= 0) return blocs;
  // Rounds the division up to count a short last block: 10 bytes in blocks of 4 give (10 + 3) / 4
  // = 3 blocks, of 4, 4 and 2 bytes.
  blocs.reserve(static_cast<size_t>((taille + FTailleBloc - 1) / FTailleBloc));
  for (int64_t debut = 0, ordre = 0; debut < taille; debut += FTailleBloc, ++ordre) {
    TypeInfosDonneesBrute b;
    b.Ordre = static_cast<int32_t>(ordre);
    b.Debut = debut;
    b.Taille = std::min(FTailleBloc, taille - debut);
    const auto e = EmpreinteSHA256(octets + debut, static_cast<size_t>(b.Taille));
    b.Empreinte.assign(e.begin(), e.end());
    blocs.push_back(std::move(b));
  }
  return blocs;
}

// --- elements and skeleton

TElementSquelette::TElementSquelette(std::string nom, const IDecoupeurDonneesBrutes* decoupeur, TStream* flux,
                                     int64_t taille, int64_t debut, TypeGenreElementSquelette genre)
    : FDebut(debut), FTaille(taille), FNom(std::move(nom)), FGenre(genre) {
  // An element left without blocks still records its range; GererCommande builds its element this
  // way, with both pointers null.
  if (!decoupeur || !flux || taille <= 0) return;
  const int64_t position = flux->GetPosition();
  // When memory holds the whole range, the blocks are cut straight from the buffer, with no copy
  // and no move of the position. Otherwise the bytes are read below.
  if (TMemoryStream* m = flux->EnMemoire(); m && debut >= 0 && debut + taille <= m->GetSize()) {
    FInfosDonneesBrute = decoupeur->Decouper(genre, m->Memory() + debut, taille);
    return;
  }
  std::vector<uint8_t> octets(static_cast<size_t>(taille));
  try {
    flux->SetPosition(debut);
    flux->ReadBuffer(octets.data(), taille);
  } catch (...) {
    flux->SetPosition(position);
    throw;
  }
  // Restored before cutting, so an exception from the splitter also leaves the stream where the
  // caller had it.
  flux->SetPosition(position);
  FInfosDonneesBrute = decoupeur->Decouper(genre, octets.data(), taille);
}

int32_t TSqueletteNetFichier::GetNombreElements(TypeGenresElementSquelette genres) const {
  if (genres == 0) return static_cast<int32_t>(FElementsSquelette.size());
  // Each kind is one bit, so the set of kinds 2 and 3 is 4 | 8 = 12 and a single AND tests
  // membership.
  int32_t n = 0;
  for (const auto& e : FElementsSquelette)
    if (genres & GenreSquelette(e->FGenre)) ++n;
  return n;
}

// The skeleton takes ownership. The returned pointer stays valid as the list grows, because the
// vector moves the unique_ptr and not the element; the builder relies on this to keep
// FElementCommandes.
TElementSquelette* TSqueletteNetFichier::AjouterElement(std::unique_ptr<TElementSquelette> element) {
  FElementsSquelette.push_back(std::move(element));
  return FElementsSquelette.back().get();
}

// --- builder

TConstructeurSquelette::TConstructeurSquelette(TSqueletteNetFichier* squelette,
                                               const IDecoupeurDonneesBrutes* decoupeur)
    : FSquelette(squelette), FDecoupeurDonneesBrutes(decoupeur) {
  // Without a splitter the skeleton keeps the fingerprint size it had, 0 by default.
  if (decoupeur) FSquelette->FTailleEmpreinte = decoupeur->TailleEmpreinte();
}

void TConstructeurSquelette::GererEnteteFichier(const TypeEnteteNetFichier& enteteFichier, bool gestionEnteteNetBase,
                                                const TypeVersion& versionBase, uint32_t paysDistribution,
                                                uint32_t typeLogicielEcrivain, uint32_t produitEcrivain,
                                                const TypeEnteteNetBase& enteteNetBase) {
  FSquelette->FEnteteNetFichier = enteteFichier;
  FSquelette->FGestionEnteteNetBase = gestionEnteteNetBase;
  FSquelette->FVersionBase = versionBase;
  FSquelette->FPaysDistribution = paysDistribution;
  FSquelette->FTypeLogicielEcrivain = typeLogicielEcrivain;
  FSquelette->FProduitEcrivain = produitEcrivain;
  FSquelette->FEnteteNetBase = enteteNetBase;
}

void TConstructeurSquelette::GererParametresBase(TNetFormatter& formateur, int64_t taille, int64_t tailleEntete,
                                                 int64_t debut) {
  TStream* flux = formateur.GetFlux();
  FSquelette->AjouterElement(std::make_unique<TElementSquelette>("PARAMETRES", FDecoupeurDonneesBrutes, flux,
                                                                 tailleEntete + taille, debut, GES_ParametresBase));
  // The element's constructor leaves the position where it was, so the content is skipped here:
  // with debut 100, a head of 20 and a content of 300, the stream goes to 420.
  flux->SetPosition(debut + tailleEntete + taille);
}

void TConstructeurSquelette::GererNetDonnee(TNetFormatter& formateur, const std::string& nomDonnee,
                                            int64_t tailleNetDonnee, int64_t tailleEntete, int64_t positionEntete) {
  TStream* flux = formateur.GetFlux();
  // The element starts at FPositionSignature, not at the head, so SetPositionSignature must have
  // been called for this section. With the signature at 500, and a head of 30 bytes at 504
  // followed by 200 of content, fin is 734 and the size 234.
  const int64_t fin = positionEntete + tailleEntete + tailleNetDonnee;
  FSquelette->AjouterElement(std::make_unique<TElementSquelette>(nomDonnee, FDecoupeurDonneesBrutes, flux,
                                                                 fin - FPositionSignature, FPositionSignature,
                                                                 GES_NetDonnee));
  flux->SetPosition(fin);
}

void TConstructeurSquelette::GererCommande(TNetFormatter& formateur, int64_t tailleCommande, int64_t tailleEntete,
                                           int64_t positionEntete) {
  TStream* flux = formateur.GetFlux();
  const int64_t fin = positionEntete + tailleEntete + tailleCommande;
  // The first command section creates the element and later ones only stretch it: started at 1000
  // and ending at 1100 its size is 100, and a further section ending at 1250 makes it 250.
  if (!FElementCommandes)
    FElementCommandes = FSquelette->AjouterElement(std::make_unique<TElementSquelette>(
        "COMMANDES", nullptr, nullptr, fin - FPositionSignature, FPositionSignature, GES_Commandes));
  else
    FElementCommandes->FTaille = fin - FElementCommandes->FDebut;
  flux->SetPosition(fin);
  FPositionSignature = fin;
}

// --- fingerprints and rebuilding

namespace {

// Writes the value's bytes as they lie in memory, in the machine's own byte order, so T must be a
// plain value such as an integer.
template <class T>
void Ajouter(std::vector<uint8_t>& sortie, T v) {
  const auto* p = reinterpret_cast<const uint8_t*>(&v);
  sortie.insert(sortie.end(), p, p + sizeof(T));
}

[[noreturn]] void RefuserFlux() { throw Exception(kMessageIntegriteFlux); }

// Reads the server's answer; every count and length is checked against the
// bytes left before anything is taken.
class TLecteurFluxMinimal {
 public:
  // Only a reference is kept, and the pointers handed out point into the same vector, which must
  // outlive the reader unchanged.
  explicit TLecteurFluxMinimal(const std::vector<uint8_t>& octets) : FOctets(octets) {}
  size_t Restant() const { return FOctets.size() - FPosition; }
  uint32_t Cardinal() {
    uint32_t v = 0;
    std::memcpy(&v, Octets(4), 4);
    return v;
  }
  uint8_t Octet() { return *Octets(1); }
  const uint8_t* Octets(size_t n) {
    // Comparing with what is left, rather than adding n to FPosition, cannot overflow, and it
    // keeps FPosition within the vector so that Restant never wraps.
    if (n > Restant()) RefuserFlux();
    const uint8_t* p = FOctets.data() + FPosition;
    FPosition += n;
    return p;
  }
  // An Int32 length and that many bytes (a string or a data block).
  std::pair<const uint8_t*, size_t> Bloc() {
    const uint32_t n = Cardinal();
    return {Octets(n), n};
  }

 private:
  const std::vector<uint8_t>& FOctets;
  size_t FPosition = 0;
};

// Appends `taille` bytes of the client's copy from `debut`; the copy must
// hold them.
void CopierClient(TStream& copie, int64_t debut, int64_t taille, std::vector<uint8_t>& sortie) {
  if (taille == 0) return;
  if (debut < 0 || taille < 0 || debut + taille > copie.GetSize()) RefuserFlux();
  const size_t n = sortie.size();
  sortie.resize(n + static_cast<size_t>(taille));
  // The position is moved freely here; ReconstituerFluxComplet puts it back at the end.
  copie.SetPosition(debut);
  if (copie.Read(sortie.data() + n, taille) != taille) RefuserFlux();
}

}  // namespace

std::vector<uint8_t> TUtilitairesSqueletteNetFichier::SerialiserEmpreintes(const TSqueletteNetFichier& squelette) {
  std::vector<uint8_t> sortie;
  const TypeGenresElementSquelette genres = GenreSquelette(GES_ParametresBase) | GenreSquelette(GES_NetDonnee);
  Ajouter<uint32_t>(sortie, 1);
  Ajouter<uint32_t>(sortie, squelette.FTailleEmpreinte);
  // The count uses the same set of kinds as the filter in the loop; if the two differed, the
  // announced number would not match the elements written.
  Ajouter<uint32_t>(sortie, static_cast<uint32_t>(squelette.GetNombreElements(genres)));
  for (const auto& e : squelette.FElementsSquelette) {
    if (!(genres & GenreSquelette(e->FGenre))) continue;
    Ajouter<int32_t>(sortie, static_cast<int32_t>(e->FNom.size()));
    sortie.insert(sortie.end(), e->FNom.begin(), e->FNom.end());
    Ajouter<uint32_t>(sortie, e->FGenre);
    Ajouter<uint32_t>(sortie, static_cast<uint32_t>(e->FInfosDonneesBrute.size()));
    for (const TypeInfosDonneesBrute& b : e->FInfosDonneesBrute) {
      // Every fingerprint takes the announced size, whatever the splitter gave.
      std::vector<uint8_t> empreinte = b.Empreinte;
      // Longer fingerprints are cut and shorter ones padded with zeros. No length is written per
      // block, so a reader can only step through them by the fixed size.
      empreinte.resize(squelette.FTailleEmpreinte);
      sortie.insert(sortie.end(), empreinte.begin(), empreinte.end());
    }
  }
  return sortie;
}

std::vector<uint8_t> TUtilitairesSqueletteNetFichier::ReconstituerFluxComplet(
    const std::vector<uint8_t>& fluxMinimalServeur, TStream& copieClient, const TSqueletteNetFichier& squelette) {
  TLecteurFluxMinimal lecteur(fluxMinimalServeur);
  std::vector<uint8_t> sortie;
  const int64_t positionCopie = copieClient.GetPosition();
  try {
    // The answer opens with a block copied as is to the start of the output, ahead of the
    // elements.
    auto [tete, tailleTete] = lecteur.Bloc();
    sortie.assign(tete, tete + tailleTete);
    const uint32_t nombreEntrees = lecteur.Cardinal();
    // An entry takes at least its name's length and its status.
    if (nombreEntrees > lecteur.Restant() / 8) RefuserFlux();
    const int32_t nombreElements = squelette.GetNombreElements();
    for (uint32_t j = 0; j < nombreEntrees; ++j) {
      lecteur.Bloc();  // the element's name
      const uint32_t statut = lecteur.Cardinal();
      // Entries are matched to elements by position; the name is read only to step over it. Beyond
      // the skeleton's end the element is null, which is accepted only for statuses that take
      // nothing from the copy.
      const TElementSquelette* element =
          j < static_cast<uint32_t>(nombreElements) ? squelette.GetElement(static_cast<int32_t>(j)) : nullptr;
      switch (statut) {
        case SFES_CompletClient:
          if (!element) RefuserFlux();
          CopierClient(copieClient, element->FDebut, element->FTaille, sortie);
          break;
        case SFES_PartielClient: {
          if (!element) RefuserFlux();
          const uint32_t nombreBlocs = lecteur.Cardinal();
          const uint32_t nombreChangements = lecteur.Cardinal();
          // A change takes at least 8 bytes, its block number and its length, which bounds the
          // count by the bytes left.
          if (nombreChangements > lecteur.Restant() / 8 || nombreChangements > nombreBlocs) RefuserFlux();
          const auto& blocs = element->FInfosDonneesBrute;
          auto copierBlocs = [&](uint32_t de, uint32_t jusqua) {
            for (uint32_t b = de; b < jusqua; ++b) {
              if (b >= blocs.size()) RefuserFlux();
              CopierClient(copieClient, element->FDebut + blocs[b].Debut, blocs[b].Taille, sortie);
            }
          };
          // Unchanged runs come from the copy and changed blocks from the answer. With 5 blocks
          // and changes at 1 and 3, block 0 is copied, 1 inserted, 2 copied, 3 inserted, and the
          // final call copies 4. Numbers must strictly increase, since courant is already past the
          // last change.
          uint32_t courant = 0;
          for (uint32_t c = 0; c < nombreChangements; ++c) {
            const uint32_t b = lecteur.Cardinal();
            if (b < courant || b >= nombreBlocs) RefuserFlux();
            copierBlocs(courant, b);
            auto [donnees, taille] = lecteur.Bloc();
            sortie.insert(sortie.end(), donnees, donnees + taille);
            courant = b + 1;
          }
          copierBlocs(courant, nombreBlocs);
          break;
        }
        case SFES_CompletServeur: {
          auto [donnees, taille] = lecteur.Bloc();
          sortie.insert(sortie.end(), donnees, donnees + taille);
          break;
        }
        // Nothing is read or written for this status: the element is simply absent from the
        // output.
        case SFES_FiltrerServeur:
          break;
        default:
          // The length of an unknown entry cannot be told, so the reader could not find the next
          // one.
          RefuserFlux();
      }
    }
    const uint32_t tailleAttendue = lecteur.Cardinal();
    const bool avecEmpreinte = lecteur.Octet() != 0;
    // The cheap length test comes first; the digest, when present, covers the whole output,
    // including the opening block.
    if (sortie.size() != tailleAttendue) RefuserFlux();
    if (avecEmpreinte) {
      const uint8_t* attendue = lecteur.Octets(16);
      const auto calculee = EmpreinteMD5(sortie).Octets();
      if (std::memcmp(attendue, calculee.data(), 16) != 0) RefuserFlux();
    }
  } catch (...) {
    copieClient.SetPosition(positionCopie);
    throw;
  }
  copieClient.SetPosition(positionCopie);
  return sortie;
}

}  // namespace kc
