// LirePhotosIndividus of 2,000 students with 50 KB photos through the store
// (each file checked against its record's size and MD5, as the store serves
// it), beside a plain anchor doing the same: each file read with
// std::ifstream, checked against the same size and MD5 (OpenSSL's), and
// appended to one buffer in the same layout (count, then Ident, byte count
// and bytes per student). Both streams are compared byte for byte through
// their digest.
#include <openssl/evp.h>
#include <unistd.h>

#include <array>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/Ratios.h"
#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/ProxiesServices.h"
#include "core/stream/Empreintes.h"
#include "core/text/Hexa.h"
#include "model/BaseXiKC.h"
#include "model/Eleves.h"
#include "model/FichiersExternes.h"
#include "netbase/tables/ConfigurationFichierExterneKC.h"
#include "placement/InitialisationPlacement.h"
#include "platform/Fichiers.h"
#include "services/ServiceEleve.h"
#include "services/ServiceFichierExterne.h"
#include "services/ServicePhoto.h"
#include "tests/model/BaseTransEssai.h"
#include "tests/placement/RacineEssai.h"

namespace {
namespace banc_photos_lot {

using namespace kc;

constexpr int kEleves = 2000;
constexpr size_t kTaillePhoto = 50 * 1024;

// A base whose 2,000 students each have a photo file of 50 KB, written
// straight to the store's folder with their records, as the store leaves them.
struct TBanc {
  TBanc() {
    static const bool fait = (InitialiserUnitesClientServeur(), InitialiserUnitesPlacement(), true);
    (void)fait;
    Dossier = (std::filesystem::temp_directory_path() / ("kc-banc-photos-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(Dossier);
    std::filesystem::create_directories(Dossier);
    Racine = essai_placement::NouvelleRacine();
    Transactions = Intf<::essai::TBaseTransEssai>(Nouveau<::essai::TBaseTransEssai>(Racine.get()));
    TSetupBaseXi::SetBaseTrans(*Racine, Transactions.get());
    TSetupBaseXi::ChangerListeProxies(*Racine, &Liste);
    TXiFichierExterne* fichiers = Racine->XiFichierExterne();
    fichiers->SetInstanciateur(Intf<IInstanciateurConfigurationFichierExterne>(
        static_cast<IInstanciateurConfigurationFichierExterne*>(
            Nouveau<TInstanciateurConfigurationFichierExterneKC>(Racine.get()))));
    fichiers->InitialiserConfiguration(Dossier + "/Base.kal");
    Gardes.emplace_back(Nouveau<TServiceFichierExterne>(&Liste, nullptr, Racine.get())->AsIInterface());
    Gardes.emplace_back(Nouveau<TServiceEleve>(&Liste, nullptr, Racine.get())->AsIInterface());
    Photos = Nouveau<TServicePhoto>(&Liste, nullptr, Racine.get());
    Gardes.emplace_back(Photos->AsIInterface());
    const std::string racine = fichiers->GetRepertoireRacine(10) + "/Etudiants";
    std::filesystem::create_directories(racine);
    std::string octets(kTaillePhoto, '\0');
    Photos->ExecuterEnTransaction([&] {
      for (int i = 0; i < kEleves; ++i) {
        TypeEleve e;
        Racine->XiEleve()->InitialiserArticle(e);
        e.Nom = "Eleve" + std::to_string(i);
        const uint32_t n = Racine->XiEleve()->Creer(e);
        const uint32_t ident = Racine->XiEleve()->Donnees(n)->Ident;
        for (size_t k = 0; k < octets.size(); ++k) octets[k] = static_cast<char>((k * 31 + static_cast<size_t>(i)) & 0xFF);
        const std::string nom = std::to_string(ident) + ".jpg";
        platform::EcrireFichierAtomique(racine + "/" + nom, octets, 0644);
        const auto md5 = EmpreinteMD5(octets.data(), octets.size()).Octets();
        TypeFichierExterne f{0, 10, "Etudiants\\" + nom, static_cast<int64_t>(octets.size()), OctetsEnHexa(md5.data(), md5.size())};
        const uint32_t photo = fichiers->Creer(f);
        e = *Racine->XiEleve()->Donnees(n);
        e.NumeroPhoto = photo;
        Racine->XiEleve()->Modifier(n, e);
        Eleves.push_back(n);
        Chemins.push_back(racine + "/" + nom);
        Idents.push_back(ident);
        Md5.push_back(md5);
      }
    });
  }
  ~TBanc() {
    Liste.Vider();
    Gardes.clear();
    TSetupBaseXi::ChangerListeProxies(*Racine, nullptr);
    TSetupBaseXi::SetBaseTrans(*Racine, nullptr);
    std::filesystem::remove_all(Dossier);
  }
  TBanc(const TBanc&) = delete;
  TBanc& operator=(const TBanc&) = delete;

  std::string Dossier;
  TPossede<TBaseXiKC> Racine;
  Intf<::essai::TBaseTransEssai> Transactions;
  TListeProxiesServicesInvocables Liste;
  std::vector<Intf<IInterface>> Gardes;
  TServicePhoto* Photos = nullptr;
  std::vector<uint32_t> Eleves;
  std::vector<std::string> Chemins;
  std::vector<uint32_t> Idents;
  // The size and MD5 each student's record gives his photo.
  static constexpr size_t kTailleEnregistree = kTaillePhoto;
  std::vector<std::array<uint8_t, 16>> Md5;
};

TBanc& Banc() {
  static TBanc banc;
  return banc;
}

bench::TEmpreinte Empreinte(std::string_view octets) {
  bench::TEmpreinte e;
  e.Ajouter(octets);
  return e;
}

void BM_LirePhotosIndividus(benchmark::State& state) {
  TBanc& banc = Banc();
  std::string resultat;
  for (auto _ : state) {
    TFluxSerialisable* flux = nullptr;
    banc.Photos->LirePhotosIndividus(banc.Eleves, TypeGenreIndividu::GI_Etudiant, flux);
    TPossede<TFluxSerialisable> garde(flux);
    state.PauseTiming();
    resultat.assign(flux->Octets());
    state.ResumeTiming();
  }
  bench::Verifier(state, resultat.size() == 4 + kEleves * (8 + kTaillePhoto), "every photo read");
  bench::VerifierResultat(state, "photos", Empreinte(resultat));
}
BENCHMARK(BM_LirePhotosIndividus)->Unit(benchmark::kMillisecond)->Iterations(3);

template <class T>
void Ajouter(std::string& s, T v) {
  char octets[sizeof(T)];
  std::memcpy(octets, &v, sizeof(T));  // little-endian machine
  s.append(octets, sizeof(T));
}

// A file whose size or MD5 differs from its record's is left out, as the
// store leaves it out.
void BM_AncreIfstream(benchmark::State& state) {
  TBanc& banc = Banc();
  std::string resultat;
  for (auto _ : state) {
    std::string s;
    // The sizes are the records': the stream's length is known beforehand.
    s.reserve(4 + banc.Chemins.size() * (8 + TBanc::kTailleEnregistree));
    Ajouter<int32_t>(s, 0);
    int32_t nombre = 0;
    std::vector<char> tampon;
    for (size_t i = 0; i < banc.Chemins.size(); ++i) {
      std::ifstream f(banc.Chemins[i], std::ios::binary | std::ios::ate);
      if (!f) continue;
      const std::streamsize taille = f.tellg();
      if (taille <= 0 || static_cast<size_t>(taille) != TBanc::kTailleEnregistree) continue;
      f.seekg(0);
      tampon.resize(static_cast<size_t>(taille));
      if (!f.read(tampon.data(), taille)) continue;
      std::array<uint8_t, 16> md5{};
      unsigned int longueur = 0;
      if (EVP_Digest(tampon.data(), tampon.size(), md5.data(), &longueur, EVP_md5(), nullptr) != 1 ||
          md5 != banc.Md5[i])
        continue;
      Ajouter<uint32_t>(s, banc.Idents[i]);
      Ajouter<int32_t>(s, static_cast<int32_t>(taille));
      s.append(tampon.data(), tampon.size());
      ++nombre;
    }
    std::memcpy(s.data(), &nombre, 4);
    state.PauseTiming();
    resultat = std::move(s);
    state.ResumeTiming();
  }
  bench::VerifierResultat(state, "photos", Empreinte(resultat));
}
BENCHMARK(BM_AncreIfstream)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace banc_photos_lot
}  // namespace

KC_BENCHMARK_RATIOS({{"BM_LirePhotosIndividus/iterations:3", "BM_AncreIfstream/iterations:3"}})
