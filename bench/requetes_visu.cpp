// Sorts of the display queries over real tables, each beside a plain anchor
// doing the same work in the same run:
// - TRequetesVisuEleve::Trier of 20,000 students on the name (many shared
//   names), against a std::sort of the same records on the collator's sort
//   keys of name and first name, then the number;
// - TRequetesVisuRessources::Trier of 5,000 groups, classes, TD and option
//   groups, against a std::sort of the same records on the sort keys of
//   (groups first, class name, partition name, own name, number): the
//   groups' names as their index compares them, the classes' and their
//   groups' names in the string-sort order (spaces and punctuation as
//   symbols).
// - A data-model root of an empty base built and freed, against the same
//   234 objects built with the same arguments and freed (last first) with
//   no base around them: no registration, genre map or references. The
//   counter "octets" is the heap a built root holds (mallinfo2): its peak
//   but for the temporaries freed while it is built.
// The sort anchors build their keys inside the timed loop, as the queries
// read their records there. Each pair checks the same numbers in the same
// order, and for the root the same number of tables built.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <malloc.h>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>

#include "bench/Ratios.h"
#include "model/BaseXiKC.h"
#include "model/Absences.h"
#include "model/Administres.h"
#include "model/AnnulationsCours.h"
#include "model/Authentifiants.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/CalculMoyenne.h"
#include "model/Cours.h"
#include "model/Cursus.h"
#include "model/DemandesReservation.h"
#include "model/Devoirs.h"
#include "model/DisponibilitesRessources.h"
#include "model/Eleves.h"
#include "model/Entetes.h"
#include "model/Entreprises.h"
#include "model/Etablissements.h"
#include "model/Familles.h"
#include "model/FichiersExternes.h"
#include "model/GenreFamilles.h"
#include "model/GenreRessource.h"
#include "model/HistoriqueNotes.h"
#include "model/ImportsTraductions.h"
#include "model/LiensNotation.h"
#include "model/ListesReference.h"
#include "model/MaquettesBulletinReleve.h"
#include "model/MatieresPonderations.h"
#include "model/MessagesEnvoyes.h"
#include "model/ModelesCours.h"
#include "model/ModelesMessages.h"
#include "model/Oraux.h"
#include "model/PanneauxLumineux.h"
#include "model/ParametresArchivage.h"
#include "model/ParametresConfiguration.h"
#include "model/ParametresDemiPension.h"
#include "model/ParametresExportICAL.h"
#include "model/ParametresExports.h"
#include "model/ParametresImports.h"
#include "model/ParametresIndispoParDefaut.h"
#include "model/ParametresLibelleHeure.h"
#include "model/ParametresLibelleSequence.h"
#include "model/ParametresModificationTraduction.h"
#include "model/ParametresNotation.h"
#include "model/ParametresProprietes.h"
#include "model/ParametresSauvegarde.h"
#include "model/ParametresSite.h"
#include "model/ParametresStatutProfesseur.h"
#include "model/ParametresTemps.h"
#include "model/Partitions.h"
#include "model/Periodes.h"
#include "model/PeriodesNotation.h"
#include "model/Personnels.h"
#include "model/Professeurs.h"
#include "model/Programmes.h"
#include "model/Protections.h"
#include "model/PublicationSurInternet.h"
#include "model/RelationsCours.h"
#include "model/RelationsDemandesReservation.h"
#include "model/RelationsMatieres.h"
#include "model/RequetesAdministre.h"
#include "model/RequetesCours.h"
#include "model/RequetesCursus.h"
#include "model/RequetesDemandesReservation.h"
#include "model/RequetesEleves.h"
#include "model/RequetesMatieres.h"
#include "model/RequetesNotation.h"
#include "model/RequetesRessources.h"
#include "model/RequetesRessourcesCours.h"
#include "model/RequetesSeance.h"
#include "model/RequetesVisuDemandeReservation.h"
#include "model/RequetesVisuIndividus.h"
#include "model/RequetesVisuRessources.h"
#include "model/RequetesVisuSimples.h"
#include "model/Responsables.h"
#include "model/Ressources.h"
#include "model/SemaineEtPlace.h"
#include "model/ServicesNotation.h"
#include "model/SitesStatuts.h"
#include "model/Stages.h"
#include "model/TrajetsSites.h"
#include "platform/Collation.h"
#include "bench/requetes_visu/AncreRacine.h"
#include "tests/model/BaseEssai.h"

namespace {
namespace banc_requetes_visu {

using namespace kc;
using G = TypeGenreRessource;
using platform::TForceCollation;

const char* const kNoms[] = {"Martin", "Bernard", "Dubois", "Thomas", "Robert", "Richard", "Petit", "Durand",
                             "Leroy", "Moreau", "Simon", "Laurent", "Lefèbvre", "Michel", "Garcia", "David",
                             "Bertrand", "Roux", "Vincent", "Fournier", "Morel", "Girard", "André", "Lefèvre",
                             "Mercier", "Dupont", "Lambert", "Bonnet", "François", "Martinez"};
const char* const kPrenoms[] = {"Léa", "Hugo", "Chloé", "Louis", "Emma", "Jules", "Inès", "Lucas", "Zoé",
                                "Gabriel", "Anaïs", "Noé", "Camille", "Éloïse", "Arthur", "Manon"};

struct TBanc : ::essai::TBaseEssai {
  std::vector<uint32_t> numerosEleves, numerosRessources;

  TBanc() {
    std::mt19937 aleas(42);
    for (int n = 0; n < 20000; ++n) {
      TypeEleve e;
      eleves->InitialiserArticle(e);
      e.Nom = kNoms[aleas() % std::size(kNoms)];
      // Names and first names repeat; the number keeps each pair unique.
      e.Prenom = std::string(kPrenoms[aleas() % std::size(kPrenoms)]) + " " + std::to_string(n);
      numerosEleves.push_back(eleves->Creer(e));
    }
    std::shuffle(numerosEleves.begin(), numerosEleves.end(), aleas);
    // 500 classes with two TD partitions of 3 groups and 2 options each,
    // and 500 groups: 5,000 resources.
    for (int c = 0; c < 500; ++c) {
      const uint32_t classe = Ressource(G::Classe, std::string(kNoms[aleas() % std::size(kNoms)]) + " " +
                                                       std::to_string(c));
      numerosRessources.push_back(classe);
      for (int p = 0; p < 2; ++p) {
        const uint32_t partition = Partition(classe, "Partition " + std::to_string(p));
        for (int t = 0; t < 3; ++t) {
          const std::string nom = "TD" + std::to_string(aleas() % 100) + " " + std::to_string(c) + "-" +
                                  std::to_string(3 * p + t);
          const uint32_t td = Ressource(G::TD, nom);
          DansPartition(td, partition);
          numerosRessources.push_back(td);
        }
      }
      const uint32_t options = Partition(classe, "");
      for (int o = 0; o < 2; ++o) {
        const std::string nom =
            std::string(kPrenoms[aleas() % std::size(kPrenoms)]) + " " + std::to_string(c) + "-" + std::to_string(o);
        const uint32_t option = Ressource(G::Option, nom);
        DansPartition(option, options);
        numerosRessources.push_back(option);
      }
      const std::string groupe = "Groupe " + std::to_string(aleas() % 1000) + " " + std::to_string(c);
      numerosRessources.push_back(Ressource(G::Groupe, groupe));
    }
    std::shuffle(numerosRessources.begin(), numerosRessources.end(), aleas);
  }
};

TBanc& Banc() {
  static TBanc banc;
  return banc;
}

std::string Clef(const std::string& texte) { return platform::ClefDeTri(TForceCollation::Secondaire, texte); }

// The key of the string-sort order the classes and their groups are sorted
// by: case ignored, punctuation and spaces counted as symbols (before digits
// and letters) instead of weighing less than letters, so "TD1 24" sorts
// before "TD12 3". The collator is the anchor's own.
std::string ClefSymboles(const std::string& texte) {
  thread_local const std::unique_ptr<icu::Collator> collateur = [] {
    UErrorCode err = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(icu::Locale("fr", "FR"), err));
    if (U_FAILURE(err) || !c) throw std::runtime_error("ICU : pas de collateur fr_FR");
    c->setAttribute(UCOL_STRENGTH, UCOL_SECONDARY, err);
    c->setAttribute(UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, err);
    c->setAttribute(UCOL_NORMALIZATION_MODE, UCOL_ON, err);
    if (U_FAILURE(err)) throw std::runtime_error("ICU : attributs refusés");
    return c;
  }();
  const icu::UnicodeString u = icu::UnicodeString::fromUTF8(texte);
  std::string cle(static_cast<size_t>(u.length()) * 4 + 16, '\0');
  int32_t n = collateur->getSortKey(u, reinterpret_cast<uint8_t*>(cle.data()), static_cast<int32_t>(cle.size()));
  if (static_cast<size_t>(n) > cle.size()) {
    cle.resize(static_cast<size_t>(n));
    n = collateur->getSortKey(u, reinterpret_cast<uint8_t*>(cle.data()), n);
  }
  cle.resize(static_cast<size_t>(n));
  return cle;
}

void BM_TriEleves(benchmark::State& state) {
  TBanc& b = Banc();
  std::vector<uint32_t> numeros;
  for (auto _ : state) {
    numeros = b.visuEleve->Trier(b.numerosEleves, TypeParamChampTri::CT_Nom);
    benchmark::DoNotOptimize(numeros.data());
  }
  bench::VerifierResultat(state, "élèves", numeros);
}

void BM_TriElevesAncre(benchmark::State& state) {
  TBanc& b = Banc();
  std::vector<uint32_t> numeros;
  for (auto _ : state) {
    std::vector<std::tuple<std::string, std::string, uint32_t>> v;
    v.reserve(b.numerosEleves.size());
    for (uint32_t n : b.numerosEleves) {
      const TypeEleve* e = b.eleves->Donnees(n);
      v.emplace_back(Clef(e->Nom), Clef(e->Prenom), n);
    }
    std::sort(v.begin(), v.end());
    numeros.clear();
    numeros.reserve(v.size());
    for (const auto& t : v) numeros.push_back(std::get<2>(t));
    benchmark::DoNotOptimize(numeros.data());
  }
  bench::VerifierResultat(state, "élèves", numeros);
}

void BM_TriRessources(benchmark::State& state) {
  TBanc& b = Banc();
  std::vector<uint32_t> numeros;
  for (auto _ : state) {
    numeros = b.visuRessources->Trier(b.numerosRessources, 0, 0);
    benchmark::DoNotOptimize(numeros.data());
  }
  bench::VerifierResultat(state, "ressources", numeros);
}

void BM_TriRessourcesAncre(benchmark::State& state) {
  TBanc& b = Banc();
  std::vector<uint32_t> numeros;
  for (auto _ : state) {
    std::vector<std::tuple<bool, std::string, uint32_t, std::string, std::string, uint32_t>> v;
    v.reserve(b.numerosRessources.size());
    for (uint32_t n : b.numerosRessources) {
      const TypeRessource* r = b.ressources->Donnees(n);
      if (r->Genre == G::Groupe) {
        v.emplace_back(false, Clef(r->Nom), 0, std::string(), std::string(), n);
        continue;
      }
      uint32_t classe = n;
      std::string partition;
      if (r->Genre != G::Classe) {
        const TypePartition* p = b.partitions->Donnees(b.relationsPartition->GetNumeroPartition(n));
        classe = p->NumeroClasse;
        partition = ClefSymboles(p->Nom.empty() ? std::string(43, 'z') : p->Nom);
      }
      v.emplace_back(true, ClefSymboles(b.ressources->Donnees(classe)->Nom), classe, partition,
                     r->Genre == G::Classe ? std::string() : ClefSymboles(r->Nom), n);
    }
    std::sort(v.begin(), v.end());
    numeros.clear();
    numeros.reserve(v.size());
    for (const auto& t : v) numeros.push_back(std::get<5>(t));
    benchmark::DoNotOptimize(numeros.data());
  }
  bench::VerifierResultat(state, "ressources", numeros);
}

BENCHMARK(BM_TriEleves)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriElevesAncre)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriRessources)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriRessourcesAncre)->Unit(benchmark::kMillisecond);

void BM_Racine(benchmark::State& state) {
  size_t octets = 0;
  int32_t tables = 0;
  for (auto _ : state) {
    const size_t avant = mallinfo2().uordblks;
    TPossede<TBaseXiKC> base = TBaseXiKC::Creer(0, nullptr);
    octets = mallinfo2().uordblks - avant;
    tables = base->GetNbTables();
    benchmark::DoNotOptimize(base.get());
  }
  state.counters["octets"] = static_cast<double>(octets);
  bench::VerifierResultat(state, "racine", tables);
}

void BM_RacineAncre(benchmark::State& state) {
  size_t octets = 0;
  int32_t tables = 0;
  for (auto _ : state) {
    const size_t avant = mallinfo2().uordblks;
    auto ancre = std::make_unique<::essai::TAncreRacine>();
    octets = mallinfo2().uordblks - avant;
    tables = ancre->NbTables();
    benchmark::DoNotOptimize(ancre.get());
  }
  state.counters["octets"] = static_cast<double>(octets);
  bench::VerifierResultat(state, "racine", tables);
}

BENCHMARK(BM_Racine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RacineAncre)->Unit(benchmark::kMicrosecond);

}  // namespace banc_requetes_visu
}  // namespace

KC_BENCHMARK_RATIOS({{"BM_TriEleves", "BM_TriElevesAncre"}, {"BM_TriRessources", "BM_TriRessourcesAncre"},
                     {"BM_Racine", "BM_RacineAncre"}})
