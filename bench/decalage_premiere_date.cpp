// The first date of the year moved one week on with a shift of 1, on a base
// of 5,000 placed courses (4 resources each: 20,000 relations) and 20,000
// absences of 2,000 students, none leaving the year. Ours:
// TServiceParametresTemps::ModifierPremiereDate in its transaction (every
// step: absences, courses, relations, the other week-based tables, the
// check of every course). Anchor: the same records' week sets shifted
// through the tables in one transaction (absences' weeks, the courses'
// two domains and counts, the relations' domains). Each iteration is
// rolled back outside the measure; both must leave the same weeks.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/Ratios.h"
#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/ProxiesServices.h"
#include "model/Absences.h"
#include "model/Cours.h"
#include "model/ParametresTemps.h"
#include "model/RelationsCours.h"
#include "placement/InitialisationPlacement.h"
#include "services/ServiceAbsenceEleve.h"
#include "services/ServiceCours.h"
#include "services/ServiceEleve.h"
#include "services/ServiceJourFerie.h"
#include "services/ServiceParametresTemps.h"
#include "tests/model/BaseEssai.h"
#include "tests/model/BaseTransEssai.h"

namespace {
namespace banc_decalage_premiere_date {

using namespace kc;

constexpr int kCours = 5000;
constexpr int kRessourcesParCours = 4;
constexpr int kRessources = 200;
constexpr int kEleves = 2000;
constexpr int kAbsencesParEleve = 10;

struct TBanc : ::essai::TBaseEssai {
  TBanc() {
    static const bool fait = (InitialiserUnitesClientServeur(), InitialiserUnitesPlacement(), true);
    (void)fait;
    TSetupBaseXi::SetBaseTrans(*racine, Transactions.get());
    TSetupBaseXi::ChangerListeProxies(*racine, &Liste);
    Temps = Nouveau<TServiceParametresTemps>(&Liste, nullptr, racine.get());
    Gardes.emplace_back(Temps->AsIInterface());
    Gardes.emplace_back(Nouveau<TServiceCours>(&Liste, nullptr, racine.get())->AsIInterface());
    Gardes.emplace_back(Nouveau<TServiceAbsenceEleve>(&Liste, nullptr, racine.get())->AsIInterface());
    Gardes.emplace_back(Nouveau<TServiceJourFerie>(&Liste, nullptr, racine.get())->AsIInterface());
    // The change cuts the enrolments outside the year through the student
    // service (none here).
    Gardes.emplace_back(Nouveau<TServiceEleve>(&Liste, nullptr, racine.get())->AsIInterface());

    std::vector<uint32_t> ressources;
    for (int r = 0; r < kRessources; ++r)
      ressources.push_back(Ressource(r % 2 ? G::Classe : G::Professeur, "R" + std::to_string(r)));
    const int32_t parJour = temps.GetPlacesParJour();
    for (int i = 0; i < kCours; ++i) {
      TypeDomaine semaines;
      const int debut = 2 + i % 30;
      semaines.AjouterIntervalle(debut, debut + 5 + i % 17);
      TypeCours c;
      cours->InitialiserArticle(c);
      c.NumeroMatiere = matiere;
      c.ParenteCours = TypeParenteCours::CoursSimple;
      c.Etat = TypeEtatCours::Pose;
      c.Place = (i % 5) * parJour + 2 * (i % 8);
      c.Duree = 2;
      c.DomaineCours = c.DomainePotentiel = semaines;
      c.NombreSemaines = semaines.NombreSemaines();
      const uint32_t n = cours->Creer(c);
      for (int k = 0; k < kRessourcesParCours; ++k)
        Lier(n, ressources[static_cast<size_t>((i + k * 53) % kRessources)], semaines);
    }
    for (int e = 0; e < kEleves; ++e) {
      const uint32_t eleve = Eleve("Eleve " + std::to_string(e));
      for (int k = 0; k < kAbsencesParEleve; ++k) {
        TypeAbsenceEleve a;
        absences->InitialiserArticle(a);
        a.NumeroEleve = eleve;
        a.SemaineDebut = static_cast<uint32_t>(2 + 5 * k);
        a.PlaceDebut = e % 7;
        a.SemaineFin = static_cast<uint32_t>(4 + 5 * k);
        a.PlaceFin = 10 + e % 7;
        absences->Creer(a);
      }
    }
  }
  ~TBanc() {
    TSetupBaseXi::ChangerListeProxies(*racine, nullptr);
    Liste.Vider();
    Gardes.clear();
    TSetupBaseXi::SetBaseTrans(*racine, nullptr);
  }
  Intf<ITransactionBase> Ouvrir() {
    Intf<ITransactionBase> t;
    Transactions->CreerTransaction(false, t);
    return t;
  }
  // The weeks of every course, relation and absence, in number order.
  std::vector<uint64_t> Semaines() {
    std::vector<uint64_t> r;
    for (uint32_t n : cours->GetNumerosArticles()) {
      const TypeCours* c = cours->Donnees(n);
      r.push_back(c->DomaineCours.FValeur);
      r.push_back(c->DomainePotentiel.FValeur);
      r.push_back(static_cast<uint64_t>(c->NombreSemaines));
    }
    for (uint32_t n : relations->GetNumerosArticles()) r.push_back(relations->Donnees(n)->DomaineRelation.FValeur);
    for (uint32_t n : absences->GetNumerosArticles()) {
      const TypeAbsenceEleve* a = absences->Donnees(n);
      r.push_back(uint64_t{a->SemaineDebut} << 32 | a->SemaineFin);
    }
    return r;
  }

  Intf<::essai::TBaseTransEssai> Transactions{Nouveau<::essai::TBaseTransEssai>(racine.get())};
  TListeProxiesServicesInvocables Liste;
  std::vector<Intf<IInterface>> Gardes;
  TServiceParametresTemps* Temps = nullptr;
};

TBanc& Banc() {
  static TBanc banc;
  return banc;
}

// Measures `decaler` on the base, each run rolled back; the weeks it left
// are checked under the pair's key.
template <class F>
void Mesurer(benchmark::State& state, F&& decaler) {
  TBanc& banc = Banc();
  const std::vector<uint64_t> initiales = banc.Semaines();
  for (auto _ : state) {
    state.PauseTiming();
    Intf<ITransactionBase> t = banc.Ouvrir();
    state.ResumeTiming();
    decaler(banc);
    state.PauseTiming();
    t->Rollback();
    state.ResumeTiming();
  }
  if (banc.Semaines() != initiales) state.SkipWithError("la base n'a pas été rétablie");
  Intf<ITransactionBase> t = banc.Ouvrir();
  decaler(banc);
  bench::VerifierResultat(state, "semaines", banc.Semaines());
  t->Rollback();
}

void BM_ModifierPremiereDate(benchmark::State& state) {
  Mesurer(state, [](TBanc& banc) {
    const TDateTime premiere = banc.temps.GetPremiereDate();
    banc.Temps->ModifierPremiereDate(TDateTime(premiere.Valeur() + 7), 1, false, false, false);
  });
}
BENCHMARK(BM_ModifierPremiereDate)->Unit(benchmark::kMillisecond);

void BM_TablesEnUneTransaction(benchmark::State& state) {
  Mesurer(state, [](TBanc& banc) {
    Intf<ITransactionBase> t = banc.Ouvrir();
    const auto decaler = [](TypeDomaine d) { return TypeDomaine((d.FValeur >> 1) & MasqueSemaines); };
    for (uint32_t n : banc.absences->GetNumerosArticles()) {
      TypeAbsenceEleve a = *banc.absences->Donnees(n);
      a.SemaineDebut -= 1;
      a.SemaineFin -= 1;
      banc.absences->Modifier(n, a);
    }
    for (uint32_t n : banc.cours->GetNumerosArticles()) {
      TypeCours c = *banc.cours->Donnees(n);
      c.DomaineCours = decaler(c.DomaineCours);
      c.DomainePotentiel = decaler(c.DomainePotentiel);
      c.NombreSemaines = c.DomaineCours.NombreSemaines();
      banc.cours->Modifier(n, c);
    }
    for (uint32_t n : banc.relations->GetNumerosArticles()) {
      TypeRelationCours r = *banc.relations->Donnees(n);
      r.DomaineRelation = decaler(r.DomaineRelation);
      banc.relations->Modifier(n, r);
    }
    t->Commit();
  });
}
BENCHMARK(BM_TablesEnUneTransaction)->Unit(benchmark::kMillisecond);

}  // namespace banc_decalage_premiere_date
}  // namespace

KC_BENCHMARK_RATIOS({{"BM_ModifierPremiereDate", "BM_TablesEnUneTransaction"}})
