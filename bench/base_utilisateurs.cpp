// Replacing a users base of 10,000 users, 50 groups and 20,000 assignments
// by one received from the data server (LireDepuisFlux through the
// temporary pair: read, copy into the current tables in a transaction,
// profiles file written), beside a plain anchor doing the same work: decode
// the same records from bytes, replace the current ones by ident in hash
// maps, and write a file of the same size atomically. The pair checks what
// the replaced base holds (a digest): the users' names and the groups'
// names in order of number (of ident for the anchor), then the user of each
// assignment.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <algorithm>
#include <filesystem>
#include <unordered_map>

#include "bench/Ratios.h"
#include "platform/Fichiers.h"
#include "tests/netbase/BaseUtilisateursEssai.h"

namespace {
namespace banc_base_utilisateurs {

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
  bench::TEmpreinte e;
  auto* utilisateurs = g.Xi().XiUtilisateur();
  auto* groupes = g.Xi().XiGroupeUtilisateurs();
  auto* affectations = g.Xi().XiAffectationUtilisateur();
  e.Ajouter(utilisateurs->GetNbArticles());
  for (uint32_t n : utilisateurs->GetNumerosArticles()) e.Ajouter(utilisateurs->Donnees(n)->Nom);
  e.Ajouter(groupes->GetNbArticles());
  for (uint32_t n : groupes->GetNumerosArticles()) e.Ajouter(groupes->Donnees(n)->Nom);
  e.Ajouter(affectations->GetNbArticles());
  for (uint32_t n : affectations->GetNumerosArticles()) e.Ajouter(affectations->Donnees(n)->NumeroUtilisateur);
  bench::VerifierResultat(state, "base remplacée", e);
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
// (three references), as bytes. Every users base starts with two built-in
// users and three built-in groups: the anchor's records hold them too.
const char* const kUtilisateursInternes[] = {"Superviseur", "Invité"};
const char* const kGroupesInternes[] = {"Administration", "Modification", "Consultation"};
constexpr uint32_t kNbUtilisateursInternes = std::size(kUtilisateursInternes);
constexpr uint32_t kNbGroupesInternes = std::size(kGroupesInternes);

std::string OctetsAncre(int variante) {
  std::string o;
  uint32_t ident = 0;
  for (const char* nom : kUtilisateursInternes)
    EcrireRecord(o, {++ident, {"", nom, "", std::string(36, 'l'), std::string(36, 'm'), "", "", "", ""}, {4, 0}});
  for (int i = 0; i < kUtilisateurs; ++i)
    EcrireRecord(o, {++ident,
                     {"", "Nom" + std::to_string(i) + (i % 20 == 0 ? "-" + std::to_string(variante) : ""),
                      "Prénom" + std::to_string(i), std::string(36, 'l'), std::string(36, 'm'),
                      "u" + std::to_string(i) + "@exemple.fr", "", "", ""},
                     {4, 0}});
  ident = 0;
  for (const char* nom : kGroupesInternes) EcrireRecord(o, {++ident, {nom, std::string(32, 'd')}, {1}});
  for (int i = 0; i < kGroupes; ++i)
    EcrireRecord(o, {++ident, {"Groupe" + std::to_string(i), std::string(32, 'd')}, {1}});
  for (int i = 0; i < 2 * kUtilisateurs; ++i)
    EcrireRecord(o,
                 {static_cast<uint32_t>(i + 1), {}, {1, static_cast<uint32_t>(i / 2) + kNbUtilisateursInternes + 1, 2}});
  return o;
}

void BM_Ancre_RemplacerEnregistrements(benchmark::State& state) {
  const std::string recu = OctetsAncre(1);
  std::unordered_map<uint32_t, TRecord> utilisateurs, groupes, affectations;
  {
    const std::string local = OctetsAncre(2);
    const char* p = local.data();
    for (uint32_t i = 0; i < kUtilisateurs + kNbUtilisateursInternes; ++i) {
      TRecord r = LireRecord(p);
      utilisateurs.emplace(r.Ident, std::move(r));
    }
    for (uint32_t i = 0; i < kGroupes + kNbGroupesInternes; ++i) {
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
    auto remplacer = [&p](std::unordered_map<uint32_t, TRecord>& table, uint32_t nombre) {
      std::unordered_map<uint32_t, bool> vus;
      for (uint32_t i = 0; i < nombre; ++i) {
        TRecord r = LireRecord(p);
        vus[r.Ident] = true;
        table[r.Ident] = std::move(r);
      }
      std::erase_if(table, [&vus](const auto& e) { return !vus.contains(e.first); });
    };
    remplacer(utilisateurs, kUtilisateurs + kNbUtilisateursInternes);
    remplacer(groupes, kGroupes + kNbGroupesInternes);
    remplacer(affectations, 2 * kUtilisateurs);
    std::string image;
    for (auto* t : {&utilisateurs, &groupes, &affectations})
      for (const auto& [ident, r] : *t) EcrireRecord(image, r);
    platform::EcrireFichierAtomique(fichier, image, 0600);
    benchmark::DoNotOptimize(image.data());
  }
  // The records in order of ident; a user's name is its second text, the
  // user of an assignment its second number.
  auto enOrdre = [](const std::unordered_map<uint32_t, TRecord>& table) {
    std::vector<const TRecord*> v;
    for (const auto& [ident, r] : table) v.push_back(&r);
    std::sort(v.begin(), v.end(), [](const TRecord* a, const TRecord* b) { return a->Ident < b->Ident; });
    return v;
  };
  bench::TEmpreinte e;
  e.Ajouter(static_cast<uint32_t>(utilisateurs.size()));
  for (const TRecord* r : enOrdre(utilisateurs)) e.Ajouter(r->Textes[1]);
  e.Ajouter(static_cast<uint32_t>(groupes.size()));
  for (const TRecord* r : enOrdre(groupes)) e.Ajouter(r->Textes[0]);
  e.Ajouter(static_cast<uint32_t>(affectations.size()));
  for (const TRecord* r : enOrdre(affectations)) e.Ajouter(r->Nombres[1]);
  bench::VerifierResultat(state, "base remplacée", e);
}
BENCHMARK(BM_Ancre_RemplacerEnregistrements)->Unit(benchmark::kMillisecond);

}  // namespace banc_base_utilisateurs
}  // namespace

KC_BENCHMARK_RATIOS({{"BM_RemplacerBaseUtilisateurs", "BM_Ancre_RemplacerEnregistrements"}})
