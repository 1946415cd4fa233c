// Replacing a users base of 10,000 users, 50 groups and 20,000 assignments
// by one received from the data server (LireDepuisFlux through the
// temporary pair: read, copy into the current tables in a transaction,
// profiles file written), beside a plain anchor doing the same work: decode
// the same records from bytes, replace the current ones by ident in hash
// maps, and write a file of the same size atomically.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <unordered_map>

#include "bench/Ratios.h"
#include "platform/Fichiers.h"
#include "tests/netbase/BaseUtilisateursEssai.h"

namespace {

using namespace kc;
using namespace essai_uti;

constexpr int kUtilisateurs = 10000;
constexpr int kGroupes = 50;
constexpr int kServeurs = 2;

struct TDossierBanc {
  TDossierBanc()
      : Chemin(std::filesystem::temp_directory_path().string() + "/bench_base_utilisateurs_" + std::to_string(getpid())) {
    std::filesystem::create_directories(Chemin + "/source");
    std::filesystem::create_directories(Chemin + "/cible");
  }
  ~TDossierBanc() {
    std::error_code ec;
    std::filesystem::remove_all(Chemin, ec);
  }
  std::string Chemin;
};

TDossierBanc& Dossier() {
  static TDossierBanc d;
  return d;
}

// A users base of the size asked, `variante` changing the names.
void Remplir(TBaseXiUTI& b, int variante) {
  std::vector<uint32_t> serveurs, groupes, utilisateurs;
  for (int i = 0; i < kServeurs; ++i) {
    TypeServeurDonnees s;
    b.XiServeurDonnees()->InitialiserArticle(s);
    s.NomSysteme = "Planning" + std::to_string(i);
    s.GUID = NouveauGUID().ToString();
    serveurs.push_back(b.XiServeurDonnees()->Creer(s));
  }
  for (int i = 0; i < kGroupes; ++i) {
    TypeGroupeUtilisateurs g;
    b.XiGroupeUtilisateurs()->InitialiserArticle(g);
    g.Nom = "Groupe" + std::to_string(i);
    g.Autorisations = TypeGenreAutorisation::GA_Modif;
    g.Droits[TypeGenreClientMetier::GCM_VESPRA] = std::vector<uint8_t>(32, static_cast<uint8_t>(i));
    groupes.push_back(b.XiGroupeUtilisateurs()->Creer(g));
  }
  for (int i = 0; i < kUtilisateurs; ++i) {
    TypeUtilisateur u;
    b.XiUtilisateur()->InitialiserArticle(u);
    u.GenreUtilisateur = TypeGenreUtilisateur::GU_Standard;
    u.Nom = "Nom" + std::to_string(i) + (i % 20 == 0 ? "-" + std::to_string(variante) : "");
    u.Prenom = "Prénom" + std::to_string(i);
    u.Email = "u" + std::to_string(i) + "@exemple.fr";
    u.LoginUtilisateur.SetValeurEnClair("login" + std::to_string(i));
    u.MotDePasse.SetValeurEnClair("mdp" + std::to_string(i));
    utilisateurs.push_back(b.XiUtilisateur()->Creer(u));
  }
  for (int i = 0; i < kUtilisateurs; ++i)
    for (int s = 0; s < kServeurs; ++s) {
      TypeAffectationUtilisateur a;
      b.XiAffectationUtilisateur()->InitialiserArticle(a);
      a.NumeroUtilisateur = utilisateurs[i];
      a.NumeroServeurDonnees = serveurs[s];
      a.NumeroGroupeUtilisateurs = groupes[(i + s) % kGroupes];
      b.XiAffectationUtilisateur()->Creer(a);
    }
}

// The received stream (built once).
const std::string& Recu() {
  static const std::string octets = [] {
    TGestionEssai s(Dossier().Chemin + "/source");
    s.Gestion->ChargerFichier(false);
    Remplir(s.Xi(), 1);
    TMemoryStream flux;
    s.Gestion->EcrireDansFlux(flux, false);
    return std::string(flux.Octets());
  }();
  return octets;
}

void BM_RemplacerBaseUtilisateurs(benchmark::State& state) {
  // Each run starts from a new profiles file.
  std::filesystem::remove(Dossier().Chemin + "/cible/base.profils");
  TGestionEssai g(Dossier().Chemin + "/cible");
  g.Gestion->ChargerFichier(false);
  Remplir(g.Xi(), 2);
  TMemoryStream flux(TMemoryStream::Vue, Recu());
  for (auto _ : state) g.Gestion->LireDepuisFlux(flux, false);
  state.counters["articles"] = static_cast<double>(g.Xi().XiUtilisateur()->GetNbArticles() +
                                                   g.Xi().XiAffectationUtilisateur()->GetNbArticles());
}
BENCHMARK(BM_RemplacerBaseUtilisateurs)->Unit(benchmark::kMillisecond);

// --- the anchor

struct TRecord {
  uint32_t Ident = 0;
  std::vector<std::string> Textes;
  std::vector<uint32_t> Nombres;
};

void EcrireRecord(std::string& o, const TRecord& r) {
  auto u32 = [&o](uint32_t v) { o.append(reinterpret_cast<const char*>(&v), 4); };
  u32(r.Ident);
  u32(static_cast<uint32_t>(r.Textes.size()));
  for (const std::string& t : r.Textes) u32(static_cast<uint32_t>(t.size())), o += t;
  u32(static_cast<uint32_t>(r.Nombres.size()));
  for (uint32_t n : r.Nombres) u32(n);
}

TRecord LireRecord(const char*& p) {
  auto u32 = [&p] {
    uint32_t v;
    std::memcpy(&v, p, 4);
    p += 4;
    return v;
  };
  TRecord r;
  r.Ident = u32();
  r.Textes.resize(u32());
  for (std::string& t : r.Textes) {
    const uint32_t n = u32();
    t.assign(p, n);
    p += n;
  }
  r.Nombres.resize(u32());
  for (uint32_t& n : r.Nombres) n = u32();
  return r;
}

// Users (nine texts: names, mail, phones, the scrambled login and password
// as 36 bytes each), groups (name, 32 bytes of rights) and assignments
// (three references), as bytes.
std::string OctetsAncre(int variante) {
  std::string o;
  for (int i = 0; i < kUtilisateurs; ++i)
    EcrireRecord(o, {static_cast<uint32_t>(i + 1),
                     {"", "Nom" + std::to_string(i) + (i % 20 == 0 ? "-" + std::to_string(variante) : ""),
                      "Prénom" + std::to_string(i), std::string(36, 'l'), std::string(36, 'm'),
                      "u" + std::to_string(i) + "@exemple.fr", "", "", ""},
                     {4, 0}});
  for (int i = 0; i < kGroupes; ++i)
    EcrireRecord(o, {static_cast<uint32_t>(i + 1), {"Groupe" + std::to_string(i), std::string(32, 'd')}, {1}});
  for (int i = 0; i < 2 * kUtilisateurs; ++i)
    EcrireRecord(o, {static_cast<uint32_t>(i + 1), {}, {1, static_cast<uint32_t>(i / 2 + 1), 2}});
  return o;
}

void BM_Ancre_RemplacerEnregistrements(benchmark::State& state) {
  const std::string recu = OctetsAncre(1);
  std::unordered_map<uint32_t, TRecord> utilisateurs, groupes, affectations;
  {
    const std::string local = OctetsAncre(2);
    const char* p = local.data();
    for (int i = 0; i < kUtilisateurs; ++i) {
      TRecord r = LireRecord(p);
      utilisateurs.emplace(r.Ident, std::move(r));
    }
    for (int i = 0; i < kGroupes; ++i) {
      TRecord r = LireRecord(p);
      groupes.emplace(r.Ident, std::move(r));
    }
    for (int i = 0; i < 2 * kUtilisateurs; ++i) {
      TRecord r = LireRecord(p);
      affectations.emplace(r.Ident, std::move(r));
    }
  }
  const std::string fichier = Dossier().Chemin + "/ancre.bin";
  for (auto _ : state) {
    const char* p = recu.data();
    auto remplacer = [&p](std::unordered_map<uint32_t, TRecord>& table, int nombre) {
      std::unordered_map<uint32_t, bool> vus;
      for (int i = 0; i < nombre; ++i) {
        TRecord r = LireRecord(p);
        vus[r.Ident] = true;
        table[r.Ident] = std::move(r);
      }
      std::erase_if(table, [&vus](const auto& e) { return !vus.contains(e.first); });
    };
    remplacer(utilisateurs, kUtilisateurs);
    remplacer(groupes, kGroupes);
    remplacer(affectations, 2 * kUtilisateurs);
    std::string image;
    for (auto* t : {&utilisateurs, &groupes, &affectations})
      for (const auto& [ident, r] : *t) EcrireRecord(image, r);
    platform::EcrireFichierAtomique(fichier, image, 0600);
    benchmark::DoNotOptimize(image.size());
  }
}
BENCHMARK(BM_Ancre_RemplacerEnregistrements)->Unit(benchmark::kMillisecond);

}  // namespace

KC_BENCHMARK_MAIN_AVEC_RATIOS({{"BM_RemplacerBaseUtilisateurs", "BM_Ancre_RemplacerEnregistrements"}})
