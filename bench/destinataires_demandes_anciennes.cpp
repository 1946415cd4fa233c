// Reading the booking requests of a file older than 10.0.1: 20,000 requests,
// each sent to one user and to that user's group (2,000 user copies in 100
// groups), so that the converter run after the reading goes over 40,000
// recipients and removes the 20,000 users their group makes redundant. Ours:
// the "DEMRESERVATION" and "DEMRESERVATIONDESTINATAIRE" sections read by
// their descriptors into a base of that version, then its post-read
// converters. The plain anchor: the same bytes through the record codec
// alone, then the users whose group is a recipient of the same request left
// out with a hash set. Both answer the idents of the recipients kept. A
// second pair reads the same sections as a 10.0.1 file (no converter, all
// 40,000 kept) beside the codec alone: the two ratios tell the converter's
// share from the descriptors'.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "bench/AncreCodecSection.h"
#include "bench/Ratios.h"
#include "netbase/tables/NetTableKC_DemandeReservation.h"
#include "tests/netbase/tables/BaseTablesKCEssai.h"

namespace {
namespace banc_destinataires_demandes_anciennes {

using namespace kc;
using namespace essai_tables;

constexpr int kDemandes = 20000;
constexpr int kGroupes = 100;
constexpr int kUtilisateurs = 2000;
const TypeVersion kVersion{10, 0, 0, 5};
const char* const kDemandesTag = "DEMRESERVATION";
const char* const kDestinatairesTag = "DEMRESERVATIONDESTINATAIRE";

// The references, the group copies and the user copies, made the same way
// (so under the same idents) in every base.
void CreerCibles(TBaseXiTablesKC& b) {
  CreerReferences(b, false);
  std::vector<uint32_t> groupes;
  for (int g = 0; g < kGroupes; ++g) {
    TypeCopieGroupeUtilisateur c{0, static_cast<uint32_t>(100 + g), "Groupe " + std::to_string(g)};
    groupes.push_back(b.XiCopieGroupeUtilisateur()->Creer(c));
  }
  for (int u = 0; u < kUtilisateurs; ++u) {
    TypeCopieUtilisateur c;
    c.NoOriginal = static_cast<uint32_t>(1000 + u);
    c.Nom = "Utilisateur " + std::to_string(u);
    c.NoCopieGroupe = groupes[u % kGroupes];
    b.XiCopieUtilisateur()->Creer(c);
  }
}

struct TFichier {
  TFichier() {
    TBaseTablesKCNue base(kVersion);
    CreerCibles(*base.Xi);
    TBaseXiTablesKC& b = *base.Xi;
    const uint32_t prof = b.Ressources->IdentDeNumero(PremierNumero(*b.Ressources));
    std::vector<uint32_t> utilisateurs, groupeDe;
    for (uint32_t n : b.XiCopieUtilisateur()->GetNumerosArticles()) {
      const TypeCopieUtilisateur* c = b.XiCopieUtilisateur()->Donnees(n);
      if (c->NoCopieGroupe == 0) continue;  // the references' own copy
      utilisateurs.push_back(c->Ident);
      const uint32_t groupe = b.XiCopieGroupeUtilisateur()->IdentDeNumero(c->NoCopieGroupe);
      groupeDe.push_back(groupe);
      GroupeDeCopie[c->Ident] = groupe;
    }
    std::vector<TypeNetDemandeReservationAvant11_0_0> demandes(kDemandes);
    std::vector<TypeNetRelationDemandeReservationDestinataire> destinataires;
    const uint8_t user = static_cast<uint8_t>(TypeGenreAdministre::User);
    const uint8_t grp = static_cast<uint8_t>(TypeGenreAdministre::Grp);
    for (uint32_t i = 0; i < kDemandes; ++i) {
      TypeNetDemandeReservationAvant11_0_0& d = demandes[i];
      d.Ident = i + 1;
      d.IdentNumeroDemandeur = prof;
      d.DomaineDemande.AjouterIntervalle(1 + i % 20, 2 + i % 20);
      d.CommentaireDemandeur = "Demande " + std::to_string(i);
      const size_t u = i % utilisateurs.size();
      // Half the requests name the group first.
      if (i % 2) {
        destinataires.push_back({2 * i + 1, i + 1, user, utilisateurs[u]});
        destinataires.push_back({2 * i + 2, i + 1, grp, groupeDe[u]});
      } else {
        destinataires.push_back({2 * i + 1, i + 1, grp, groupeDe[u]});
        destinataires.push_back({2 * i + 2, i + 1, user, utilisateurs[u]});
      }
    }
    Demandes = SectionDe(demandes);
    Destinataires = SectionDe(destinataires);
  }
  std::vector<uint8_t> Demandes, Destinataires;
  std::unordered_map<uint32_t, uint32_t> GroupeDeCopie;  // user copy ident -> group copy ident
};

TFichier& Fichier() {
  static TFichier f;
  return f;
}

// The anchors' reading: both sections through the codec alone, the records
// kept (as the tables keep them).
struct TSectionsDecodees {
  std::vector<TypeNetDemandeReservationAvant11_0_0> Demandes;
  std::vector<TypeNetRelationDemandeReservationDestinataire> Destinataires;
};

TSectionsDecodees Decoder(const TFichier& f) {
  TSectionsDecodees s;
  bench::ParcourirSection<TypeNetDemandeReservationAvant11_0_0>(
      f.Demandes, [&](const TypeNetDemandeReservationAvant11_0_0& d) { s.Demandes.push_back(d); });
  bench::ParcourirSection<TypeNetRelationDemandeReservationDestinataire>(
      f.Destinataires, [&](const TypeNetRelationDemandeReservationDestinataire& d) { s.Destinataires.push_back(d); });
  return s;
}

// The idents of the recipients the base keeps, sorted.
std::vector<uint32_t> IdentsGardes(TBaseXiKC& b) {
  TXiRelationDemandeReservationDestinataire* t = b.XiRelationDemandeReservationDestinataire();
  std::vector<uint32_t> v;
  for (uint32_t n : t->GetNumerosArticles()) v.push_back(t->IdentDeNumero(n));
  std::sort(v.begin(), v.end());
  return v;
}

// Both sections read into a new base of the version each time (made and
// freed outside the measure), then its post-read converters; the base must
// keep `attendus` recipients, whose idents are checked under `cle`.
void MesurerLecture(benchmark::State& state, const TypeVersion& version, size_t attendus, const char* cle) {
  TFichier& f = Fichier();
  std::unique_ptr<TBaseTablesKCNue> b;
  std::string erreurs;
  for (auto _ : state) {
    state.PauseTiming();
    b.reset();
    b = std::make_unique<TBaseTablesKCNue>(version);
    CreerCibles(*b->Xi);
    TNetXi* demandes = b->Instancier(kDemandesTag);
    TNetXi* destinataires = b->Instancier(kDestinatairesTag);
    if (!demandes || !destinataires) {
      state.SkipWithError("tables absentes");
      return;
    }
    state.ResumeTiming();
    Intf<IResultat> e = LireSection(*demandes, f.Demandes);
    if (!e) e = LireSection(*destinataires, f.Destinataires);
    if (!e) b->Net->Convertisseurs()->TraiterPostLecture(e);
    if (e) erreurs = Messages(e);
  }
  if (!erreurs.empty()) {
    state.SkipWithError(("lecture en erreur : " + erreurs).c_str());
    return;
  }
  state.SetItemsProcessed(state.iterations() * 2 * kDemandes);
  if (!b) return;
  const std::vector<uint32_t> gardes = IdentsGardes(*b->Xi);
  if (gardes.size() != attendus) state.SkipWithError("nombre de destinataires gardés différent");
  bench::VerifierResultat(state, cle, gardes);
}

// The file older than 10.0.1: each request keeps its group alone.
void BM_LectureAvecConvertisseur(benchmark::State& state) {
  MesurerLecture(state, kVersion, kDemandes, "destinataires");
}

// The same sections in a 10.0.1 file: no converter, every recipient kept
// (what the descriptors cost without it).
void BM_LectureSansConvertisseur(benchmark::State& state) {
  MesurerLecture(state, TypeVersion{10, 0, 1, 0}, 2 * kDemandes, "tous");
}

// Its anchor: the two sections through the codec alone, every recipient's
// ident.
void BM_AncreCodecSeul(benchmark::State& state) {
  TFichier& f = Fichier();
  std::vector<uint32_t> tous;
  for (auto _ : state) {
    const TSectionsDecodees sections = Decoder(f);
    const auto& destinataires = sections.Destinataires;
    tous.clear();
    for (const auto& d : destinataires) tous.push_back(d.Ident);
    std::sort(tous.begin(), tous.end());
    benchmark::DoNotOptimize(sections.Demandes.data());
    benchmark::DoNotOptimize(tous.data());
  }
  state.SetItemsProcessed(state.iterations() * 2 * kDemandes);
  if (tous.size() != static_cast<size_t>(2 * kDemandes)) state.SkipWithError("nombre différent");
  bench::VerifierResultat(state, "tous", tous);
}

// The anchor: both sections decoded and kept, then each user recipient
// whose group is a recipient of the same request left out.
void BM_AncreCodecEtEnsemble(benchmark::State& state) {
  TFichier& f = Fichier();
  const uint8_t user = static_cast<uint8_t>(TypeGenreAdministre::User);
  const uint8_t grp = static_cast<uint8_t>(TypeGenreAdministre::Grp);
  std::vector<uint32_t> gardes;
  for (auto _ : state) {
    const TSectionsDecodees sections = Decoder(f);
    const auto& destinataires = sections.Destinataires;
    std::unordered_set<uint64_t> groupesDemandes;
    groupesDemandes.reserve(destinataires.size());
    for (const auto& d : destinataires)
      if (d.GenreAdministre == grp) groupesDemandes.insert(uint64_t{d.IdentDemandeReservation} << 32 | d.IdentAdministre);
    gardes.clear();
    for (const auto& d : destinataires) {
      if (d.GenreAdministre == user) {
        const auto g = f.GroupeDeCopie.find(d.IdentAdministre);
        if (g != f.GroupeDeCopie.end() && groupesDemandes.contains(uint64_t{d.IdentDemandeReservation} << 32 | g->second))
          continue;
      }
      gardes.push_back(d.Ident);
    }
    std::sort(gardes.begin(), gardes.end());
    benchmark::DoNotOptimize(sections.Demandes.data());
    benchmark::DoNotOptimize(gardes.data());
  }
  state.SetItemsProcessed(state.iterations() * 2 * kDemandes);
  if (gardes.size() != static_cast<size_t>(kDemandes)) state.SkipWithError("destinataires redondants restés");
  bench::VerifierResultat(state, "destinataires", gardes);
}

BENCHMARK(BM_LectureAvecConvertisseur)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AncreCodecEtEnsemble)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LectureSansConvertisseur)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AncreCodecSeul)->Unit(benchmark::kMillisecond);

}  // namespace banc_destinataires_demandes_anciennes
}  // namespace

// The network base's units are registered before the measures.
KC_BENCHMARK_RATIOS({{"BM_LectureAvecConvertisseur/iterations:5", "BM_AncreCodecEtEnsemble"},
                     {"BM_LectureSansConvertisseur/iterations:5", "BM_AncreCodecSeul"}},
                    essai_net::TBaseNetEssai::Initialiser)
