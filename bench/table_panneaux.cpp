// Reading and writing the "PANNEAULUMINEUX" and
// "INFOAFFICHEEPANNEAULUMINEUX" sections of 2,000 display panels with their
// 17 pieces of information each (34,000), by their descriptors, beside a
// plain anchor packing and unpacking the same fields with memcpy (strings
// behind their length). Both must give the same records: those read, and
// those the written bytes read back to.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "bench/Ratios.h"
#include "model/PanneauxLumineux.h"
#include "netbase/tables/NetTableKC_PanneauLumineux.h"
#include "tests/netbase/tables/BaseTablesKCEssai.h"

namespace {
namespace banc_table_panneaux {

using namespace kc;
using namespace essai_tables;

// One pass of any of the four measures handles 2,000 panels and 2,000 x 17 pieces, so 36,000
// items: the product given to SetItemsProcessed.
constexpr int kPanneaux = 2000;
// Also the range of genres given to each panel: the filling loop casts 0 to 16 to
// TypeGenreAffichePanneau, so changing this number changes the genres used and not only the
// volume.
constexpr int kInfosParPanneau = 17;
constexpr const char* kTagPanneaux = "PANNEAULUMINEUX";
constexpr const char* kTagInfos = "INFOAFFICHEEPANNEAULUMINEUX";

// What both sides compare: each panel by its place, each piece by its
// panel's place.
using TypePanneauVu = std::tuple<std::string, int32_t, int32_t, uint8_t, bool, std::string, std::string, int, int,
                                 int32_t, bool, bool>;
using TypeInfoVue = std::tuple<size_t, int, int32_t, int32_t, bool>;
using TypeVue = std::pair<std::vector<TypePanneauVu>, std::vector<TypeInfoVue>>;

// Keeps the first byte of the set alone, which the anchor can pack as a plain uint8_t; a nature
// held in a later byte would not be compared.
uint8_t OctetNatures(const TypeEnsembleNatureCours& e) { return e.Octets()[0]; }

// The fields follow the order of TypePanneauVu. The owner is reduced to set or not set, so the
// view does not depend on the number the owner has in a given base, and the enums become plain
// ints.
TypePanneauVu VuePanneau(const TypePanneauLumineux& p) {
  return {p.Nom,         p.NombreHeureAffiche,           p.IntervalleDefilement,         OctetNatures(p.NaturedesCours),
          p.Proprietaire != 0, p.NomEtablissement, p.NomPage, static_cast<int>(p.Theme),
          static_cast<int>(p.JeuxPolice), p.CoefPolice, p.MemoAffiche, p.EstPublie};
}

// Panels are walked first to build the map from number to place, which the pieces then need. Using
// places instead of numbers lets two bases that numbered their panels differently give equal
// views, provided the order is the same.
TypeVue VueBase(TBaseXiTablesKC& b) {
  TypeVue v;
  TXiPanneauLumineux* panneaux = b.XiPanneauLumineux();
  std::map<uint32_t, size_t> place;
  for (uint32_t n : NumerosDe(*panneaux)) {
    // The size before the push is the index of the panel about to be added: 0 for the first.
    place[n] = v.first.size();
    v.first.push_back(VuePanneau(*panneaux->Donnees(n)));
  }
  TXiInfoAfficheePanneauLumineux* infos = b.XiInfoAfficheePanneauLumineux();
  for (uint32_t n : NumerosDe(*infos)) {
    const TypeInfoAfficheePanneauLumineux& i = *infos->Donnees(n);
    // at() throws std::out_of_range when a piece names a panel that is not in the base, where
    // operator[] would silently attach it to place 0.
    v.second.emplace_back(place.at(i.NumeroPanneauLumineux), static_cast<int>(i.GenreAffiche), i.OrdreNiveau1,
                          i.OrdreNiveau2, i.Visible);
  }
  return v;
}

// A new base with the references and every table.
std::unique_ptr<TBaseTablesKCNue> NouvelleBase() {
  auto b = std::make_unique<TBaseTablesKCNue>(TypeVersion{});
  CreerReferences(*b->Xi, false);
  b->InstancierTout();
  return b;
}

// Turns written bytes back into a view through a new base, so that the writing measure can be
// compared by content. The panels go in before the pieces that name them.
TypeVue Relire(const std::vector<uint8_t>& panneaux, const std::vector<uint8_t>& infos) {
  std::unique_ptr<TBaseTablesKCNue> b = NouvelleBase();
  // LireSection gives a non-null report on failure. The empty view returned then cannot equal that
  // of 2,000 panels, so a failed read does not pass for a good one.
  if (LireSection(*b->Tables[kTagPanneaux], panneaux) || LireSection(*b->Tables[kTagInfos], infos)) return {};
  return VueBase(*b->Xi);
}

// The data shared by the four measures: the filled base to write from, its two sections to read,
// and the view the anchor packs.
struct TSections {
  TSections() : Base(NouvelleBase()) {
    TBaseXiTablesKC& b = *Base->Xi;
    const uint32_t copie = PremierNumero(*b.Copies);
    // The moduli vary the fields while keeping them reproducible. Panel 7 shows 4 + 7 % 5 = 6
    // hours, scrolls at 10 + 7 = 17, holds nc_Cours alone, has an owner, theme 7, font set 1 and
    // coefficient 107, shows no memo and is published.
    for (int p = 0; p < kPanneaux; ++p) {
      TypePanneauLumineux x;
      b.XiPanneauLumineux()->InitialiserArticle(x);
      x.Nom = "Panneau " + std::to_string(p);
      x.NombreHeureAffiche = 4 + p % 5;
      x.IntervalleDefilement = 10 + p % 20;
      x.NaturedesCours = p % 2 ? TypeEnsembleNatureCours{TypeNatureCours::nc_Cours}
                               : TypeEnsembleNatureCours{TypeNatureCours::nc_Cours, TypeNatureCours::nc_CoursAnnule};
      // Panels 0, 3, 6 and so on have no owner; the others share the same one.
      x.Proprietaire = p % 3 ? copie : 0;
      x.NomEtablissement = "Campus " + std::to_string(p % 7);
      x.NomPage = "Cours du %d";
      x.Theme = static_cast<TypeTheme>(p % 22);
      x.JeuxPolice = static_cast<TypeJeuxCouleurPolice>(p % 2);
      x.CoefPolice = 100 + p % 50;
      x.MemoAffiche = p % 2 == 0;
      x.EstPublie = p % 5 != 0;
      // The panel is created before its pieces because they need the number Creer returns.
      const uint32_t n = b.XiPanneauLumineux()->Creer(x);
      for (int g = 0; g < kInfosParPanneau; ++g) {
        // Orders run from 1 to 17. Pieces 3, 7, 11 and 15 are hidden, which leaves 13 visible per
        // panel.
        TypeInfoAfficheePanneauLumineux i{0, n, static_cast<TypeGenreAffichePanneau>(g), g + 1, 0, g % 4 != 3};
        b.XiInfoAfficheePanneauLumineux()->Creer(i);
      }
    }
    Panneaux = EcrireSection(*Base->Tables[kTagPanneaux]);
    Infos = EcrireSection(*Base->Tables[kTagInfos]);
    // Taken from the base itself and not from the section bytes, so the anchor's data owes nothing
    // to the codec being measured.
    Vue = VueBase(b);
  }
  std::unique_ptr<TBaseTablesKCNue> Base;
  std::vector<uint8_t> Panneaux, Infos;
  TypeVue Vue;
};

// Built on the first call, which each measure makes before its timed loop. A namespace-scope
// object would be built before main instead.
TSections& Sections() {
  static TSections s;
  return s;
}

void BM_SectionsPanneauxLecture(benchmark::State& state) {
  TSections& s = Sections();
  std::unique_ptr<TBaseTablesKCNue> b;
  bool erreur = false;
  for (auto _ : state) {
    state.PauseTiming();
    // The previous base is destroyed here, while the clock is stopped; the assignment alone would
    // do it only after building the new one, with both in memory.
    b.reset();
    b = NouvelleBase();
    state.ResumeTiming();
    // Errors accumulate over the passes, so a failure in an early one still shows after the loop.
    // The pieces are read second, as they name panels of the first section.
    erreur |= LireSection(*b->Tables[kTagPanneaux], s.Panneaux) != nullptr;
    erreur |= LireSection(*b->Tables[kTagInfos], s.Infos) != nullptr;
  }
  bench::Verifier(state, !erreur, "sections read without a report");
  state.SetItemsProcessed(state.iterations() * kPanneaux * (1 + kInfosParPanneau));
  // b stays null if the loop never ran; otherwise the base of the last pass is compared.
  if (b) bench::VerifierResultat(state, "lecture", VueBase(*b->Xi));
}

void BM_SectionsPanneauxEcriture(benchmark::State& state) {
  TSections& s = Sections();
  std::vector<uint8_t> panneaux, infos;
  for (auto _ : state) {
    panneaux = EcrireSection(*s.Base->Tables[kTagPanneaux]);
    infos = EcrireSection(*s.Base->Tables[kTagInfos]);
  }
  state.SetItemsProcessed(state.iterations() * kPanneaux * (1 + kInfosParPanneau));
  // Reading back happens once, after the loop, and so is not timed.
  bench::VerifierResultat(state, "écriture", Relire(panneaux, infos));
}

// --- the anchor: the same fields packed with memcpy

template <class T>
void Ajouter(std::vector<uint8_t>& o, const T& v) {
  // The old size is where the value starts. data() is taken after resize, which may move the
  // buffer.
  const size_t t = o.size();
  o.resize(t + sizeof v);
  std::memcpy(o.data() + t, &v, sizeof v);
}
// Overload resolution prefers this non-template for strings; the template would copy the string
// object, pointer included, and not its characters. "Campus 3" takes 4 + 8 = 12 bytes.
void Ajouter(std::vector<uint8_t>& o, const std::string& s) {
  Ajouter(o, static_cast<uint32_t>(s.size()));
  o.insert(o.end(), s.begin(), s.end());
}
// Moves p past the value, so successive calls walk the buffer. No end is passed: the bytes must
// come from Empaqueter and be taken in the same order and types.
template <class T>
void Prendre(const uint8_t*& p, T& v) {
  std::memcpy(&v, p, sizeof v);
  p += sizeof v;
}
void Prendre(const uint8_t*& p, std::string& s) {
  uint32_t t = 0;
  Prendre(p, t);
  s.assign(reinterpret_cast<const char*>(p), t);
  p += t;
}

// The comma fold appends each tuple's fields from left to right, one by one, so no padding is
// written. Each list is preceded by its count, which Depaqueter uses to size its vector.
std::vector<uint8_t> Empaqueter(const TypeVue& v) {
  std::vector<uint8_t> o;
  Ajouter(o, static_cast<uint32_t>(v.first.size()));
  for (const TypePanneauVu& p : v.first) std::apply([&](const auto&... champ) { (Ajouter(o, champ), ...); }, p);
  Ajouter(o, static_cast<uint32_t>(v.second.size()));
  for (const TypeInfoVue& i : v.second) std::apply([&](const auto&... champ) { (Ajouter(o, champ), ...); }, i);
  return o;
}

TypeVue Depaqueter(const std::vector<uint8_t>& o) {
  TypeVue v;
  const uint8_t* p = o.data();
  uint32_t n = 0;
  Prendre(p, n);
  v.first.resize(n);
  // The fields are bound by reference, so Prendre fills the tuple in place, in the order
  // Empaqueter wrote them.
  for (TypePanneauVu& x : v.first) std::apply([&](auto&... champ) { (Prendre(p, champ), ...); }, x);
  Prendre(p, n);
  v.second.resize(n);
  for (TypeInfoVue& x : v.second) std::apply([&](auto&... champ) { (Prendre(p, champ), ...); }, x);
  return v;
}

// The packing is done once before the loop, so only Depaqueter and the replacement of the previous
// view are timed.
void BM_MemcpyLecture(benchmark::State& state) {
  const std::vector<uint8_t> octets = Empaqueter(Sections().Vue);
  TypeVue v;
  for (auto _ : state) {
    v = Depaqueter(octets);
    benchmark::DoNotOptimize(v.first.data());
  }
  state.SetItemsProcessed(state.iterations() * kPanneaux * (1 + kInfosParPanneau));
  bench::VerifierResultat(state, "lecture", v);
}

void BM_MemcpyEcriture(benchmark::State& state) {
  const TypeVue& vue = Sections().Vue;
  std::vector<uint8_t> o;
  for (auto _ : state) {
    o = Empaqueter(vue);
    benchmark::DoNotOptimize(o.data());
  }
  state.SetItemsProcessed(state.iterations() * kPanneaux * (1 + kInfosParPanneau));
  // The last buffer is unpacked to give the same kind of view as Relire, since the two byte
  // layouts cannot be compared directly.
  bench::VerifierResultat(state, "écriture", Depaqueter(o));
}

// None of the four fixes its iterations, so the names carry no "/iterations:" suffix; adding one
// would require the same change in the ratio pairs.
BENCHMARK(BM_SectionsPanneauxLecture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyLecture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SectionsPanneauxEcriture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyEcriture)->Unit(benchmark::kMillisecond);

}  // namespace banc_table_panneaux
}  // namespace

// The network base's units are registered before the measures.
KC_BENCHMARK_RATIOS({{"BM_SectionsPanneauxLecture", "BM_MemcpyLecture"},
                     {"BM_SectionsPanneauxEcriture", "BM_MemcpyEcriture"}},
                    essai_net::TBaseNetEssai::Initialiser)
