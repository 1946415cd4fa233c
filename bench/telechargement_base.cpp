// The download of a base of 10,000 rooms (about 5 MB), beside inflating and
// copying the same compressed bytes with zlib, in the same run:
//  - ours: the published base as the data server sends it (the base's name,
//    then its image, zlib-compressed) is fetched from the in-process loopback
//    data server through the client transfer manager (TUtilitairesTransfertBase
//    ::RecupererBase: the transfer commands and their replies over 127.0.0.1,
//    the server's hooks and stream manager), then read as the data module
//    reads it (its name, then LireBaseDepuisStream into a new product base);
//    it checks the base read holds the 10,000 rooms with their names;
//  - anchor: zlib's uncompress of the same compressed bytes into a buffer
//    of the known size, then a copy of the image out of it; it checks the
//    bytes inflated are the ones sent.
// Prints the ratio (ours / anchor), and that of the download alone (the
// bytes received, not read into a base). The set-up also downloads and reads the
// base twice more and prints the heap and resident memory the downloads
// left behind (after the objects of each download are freed), which should
// be none.
#include <malloc.h>
#include <zlib.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "Ratios.h"
#include "core/stream/BinaryFormatter.h"
#include "model/Ressources.h"
#include "netbase/UtilitairesTransfertBase.h"
#include "peer/DonneesBouclage.h"
#include "platform/Zlib.h"
#include "tests/netbase/BaseProduitEssai.h"
#include "tests/peer/TransfertFluxEssai.h"

namespace {
namespace banc_telechargement_base {

using namespace kc;

constexpr int kNombreSalles = 10000;
const char* const kNomBase = "Banc";

std::string NomSalle(int i) { return "Salle de banc numéro " + std::to_string(i); }

// The bytes the data server sends for the base (before compression) and
// compressed.
struct TFluxBase {
  TFluxBase() {
    essai_produit::TBaseProduitEssai b;
    b.Xi->InitialiserParametres();
    b.Xi->CreerArticlesInitiaux(nullptr, false);
    for (int i = 1; i <= kNombreSalles; ++i) {
      TypeRessource r;
      b.Xi->XiRessource()->InitialiserRessource(r, TypeGenreRessource::Salle);
      r.Nom = NomSalle(i);
      r.Code = "S" + std::to_string(i);
      r.NombreSalles = 1;
      b.Xi->XiRessource()->Creer(r);
    }
    try {
      Clair = FluxDeBase(*b.Net, kNomBase);
    } catch (const Exception& e) {
      Erreur = e.Message();
    }
    Compresse = platform::CompresserZlib(Clair.data(), Clair.size());
  }
  std::vector<uint8_t> Clair;
  std::vector<uint8_t> Compresse;
  std::string Erreur;
};

const TFluxBase& Flux() {
  static const TFluxBase flux;
  return flux;
}

// Rooms of the base whose names are the ones made, or the first fault.
std::string VerifierSalles(essai_produit::TBaseProduitEssai& b) {
  TXiRessource* t = b.Xi->XiRessource();
  const std::vector<uint32_t> salles = t->GetRessourcesDeGenre(TypeGenreRessource::Salle);
  if (salles.size() != static_cast<size_t>(kNombreSalles))
    return std::to_string(salles.size()) + " salles lues pour " + std::to_string(kNombreSalles);
  std::vector<bool> vues(kNombreSalles + 1, false);
  for (uint32_t n : salles) {
    const std::string nom = t->GetNomRessource(n, false, false);
    const std::string prefixe = NomSalle(0).substr(0, NomSalle(0).size() - 1);
    if (nom.rfind(prefixe, 0) != 0) return "salle inattendue : " + nom;
    const int i = std::atoi(nom.c_str() + prefixe.size());
    if (i < 1 || i > kNombreSalles || vues[static_cast<size_t>(i)] || nom != NomSalle(i))
      return "salle inattendue : " + nom;
    vues[static_cast<size_t>(i)] = true;
  }
  return {};
}

// One download and read, as the data module does it: the base fetched, its
// name, then the base read from the rest. Empty, or the fault.
std::string TelechargerEtLire(essai_produit::TBaseProduitEssai& b) {
  TMemoryStream flux;
  TUtilitairesTransfertBase::RecupererBase(nullptr, nullptr, flux, {}, kNomBase);
  if (static_cast<size_t>(flux.GetSize()) != Flux().Clair.size() ||
      std::memcmp(flux.Memory(), Flux().Clair.data(), Flux().Clair.size()) != 0)
    return "flux reçu différent de celui envoyé";
  flux.SetPosition(0);
  TPossede<TCustomFormateur> formateur(Nouveau<TBinaryFormatterWithSize>(TEncodage::UTF8(), false, &flux));
  std::string entete;
  formateur->LireString(entete);
  if (entete != kNomBase) return "en-tête reçu : " + entete;
  Intf<IResultat> erreurs;
  b.Net->LireBaseDepuisStream(formateur.get(), nullptr, nullptr, erreurs);
  if (erreurs && erreurs->EstErreur()) return "lecture : " + erreurs->GetMessage();
  return {};
}

int64_t RssKo() {
  std::ifstream f("/proc/self/statm");
  int64_t taille = 0, resident = 0;
  f >> taille >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

int64_t TasOctets() { return static_cast<int64_t>(mallinfo2().uordblks); }

struct TServeur {
  bool Demarrer() {
    if (!transfert.Demarrer()) return false;
    transfert.lien.serveur.SetEnregistrer(false);
    transfert.gestionnaire->Fournir = [](TInfosFlux*, std::vector<uint8_t>& o, TPossede<TInfosFlux>& d) {
      o = Flux().Compresse;
      auto* produit = Nouveau<TInfosFluxNetBaseProduit>();
      produit->FTexte = kNomBase;
      d.reset(produit);
    };
    return true;
  }
  void Vider() {
    transfert.gestionnaire->MorceauxDemandes.clear();
    transfert.gestionnaire->Fins.clear();
    transfert.gestionnaire->ClassesDemandees.clear();
  }
  kc::essai::TTransfertConnecte transfert;
};

// The base's stream built and the loopback data server started; false (the
// run failed with the reason) otherwise.
bool Preparer(benchmark::State& state, TServeur& serveur) {
  if (!Flux().Erreur.empty()) {
    state.SkipWithError(Flux().Erreur.c_str());
    return false;
  }
  if (!serveur.Demarrer()) {
    state.SkipWithError("serveur de bouclage injoignable");
    return false;
  }
  return true;
}

void BM_TelechargementBase_Telechargement(benchmark::State& state) {
  TServeur serveur;
  if (!Preparer(state, serveur)) return;
  // What a download leaves behind: the first one warms the process's
  // pools; the memory after the third, against after the second.
  int64_t tas[3] = {}, rss[3] = {}, rssSansTrim[3] = {};
  for (int k = 0; k < 3; ++k) {
    {
      essai_produit::TBaseProduitEssai b;
      std::string e = TelechargerEtLire(b);
      if (e.empty()) e = VerifierSalles(b);
      if (!e.empty()) {
        state.SkipWithError(e.c_str());
        serveur.transfert.Arreter();
        return;
      }
      serveur.Vider();
    }
    rssSansTrim[k] = RssKo();
    malloc_trim(0);
    tas[k] = TasOctets();
    rss[k] = RssKo();
  }
  std::printf("mémoire laissée par un téléchargement : tas %+lld octets, résident %+lld Ko (%+lld Ko avant "
              "malloc_trim)\n",
              static_cast<long long>(tas[2] - tas[1]), static_cast<long long>(rss[2] - rss[1]),
              static_cast<long long>(rssSansTrim[2] - rssSansTrim[1]));
  state.counters["tas_laisse_Ko"] = static_cast<double>(tas[2] - tas[1]) / 1024.0;
  state.counters["rss_laisse_Ko"] = static_cast<double>(rss[2] - rss[1]);
  for (auto _ : state) {
    state.PauseTiming();
    auto b = std::make_unique<essai_produit::TBaseProduitEssai>();
    state.ResumeTiming();
    const std::string e = TelechargerEtLire(*b);
    state.PauseTiming();
    const std::string v = e.empty() ? VerifierSalles(*b) : e;
    b.reset();
    serveur.Vider();
    state.ResumeTiming();
    if (!v.empty()) {
      state.SkipWithError(v.c_str());
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Flux().Clair.size()));
  serveur.transfert.Arreter();
}

// The download alone (the bytes received and checked, not read into a base):
// how much of ours is the transfer.
void BM_TransfertSeul(benchmark::State& state) {
  TServeur serveur;
  if (!Preparer(state, serveur)) return;
  for (auto _ : state) {
    TMemoryStream flux;
    TUtilitairesTransfertBase::RecupererBase(nullptr, nullptr, flux, {}, kNomBase);
    if (static_cast<size_t>(flux.GetSize()) != Flux().Clair.size() ||
        std::memcmp(flux.Memory(), Flux().Clair.data(), Flux().Clair.size()) != 0) {
      state.SkipWithError("flux reçu différent de celui envoyé");
      break;
    }
    state.PauseTiming();
    serveur.Vider();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Flux().Clair.size()));
  serveur.transfert.Arreter();
}

void BM_AncreZlib(benchmark::State& state) {
  const TFluxBase& flux = Flux();
  if (!flux.Erreur.empty()) {
    state.SkipWithError(flux.Erreur.c_str());
    return;
  }
  for (auto _ : state) {
    uLongf n = flux.Clair.size();
    std::unique_ptr<uint8_t[]> gonfle(new uint8_t[n]);
    const int r = uncompress(gonfle.get(), &n, flux.Compresse.data(), flux.Compresse.size());
    std::unique_ptr<uint8_t[]> copie(new uint8_t[n]);
    std::memcpy(copie.get(), gonfle.get(), n);
    benchmark::DoNotOptimize(copie.get());
    if (r != Z_OK || n != flux.Clair.size() || std::memcmp(copie.get(), flux.Clair.data(), n) != 0) {
      state.SkipWithError("octets gonflés différents de l'image");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * flux.Clair.size()));
}

BENCHMARK(BM_AncreZlib)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_TelechargementBase_Telechargement)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_TransfertSeul)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace banc_telechargement_base
}  // namespace

KC_BENCHMARK_RATIOS({{"BM_TelechargementBase_Telechargement/iterations:10", "BM_AncreZlib/iterations:20"},
                     {"BM_TransfertSeul/iterations:20", "BM_AncreZlib/iterations:20"}})
