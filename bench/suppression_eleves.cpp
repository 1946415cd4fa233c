// The deletion of 1,000 students, each enrolled in three classes, with ten
// marks and two guardian relations, through the student service's
// SupprimerTableau (per student, one transaction: the right, the
// enrolments withdrawn, the family filings, the guardian relations through
// their service, the marks through theirs, then the student), beside a
// plain anchor: the same records deleted straight through the tables in one
// transaction. Both leave the same tables (the guardians stay).
#include <cstdint>
#include <string>
#include <vector>

#include "bench/Ratios.h"
#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/ProxiesServices.h"
#include "model/BaseXiKC.h"
#include "model/Devoirs.h"
#include "model/Eleves.h"
#include "model/MatieresPonderations.h"
#include "model/RelationsCours.h"
#include "model/Responsables.h"
#include "model/Ressources.h"
#include "model/ServicesNotation.h"
#include "placement/InitialisationPlacement.h"
#include "services/ServiceEleve.h"
#include "services/ServiceFamille.h"
#include "services/ServiceNoteDEleve.h"
#include "services/ServiceResponsable.h"
#include "tests/model/BaseTransEssai.h"
#include "tests/placement/RacineEssai.h"

namespace {
namespace banc_suppression_eleves {

using namespace kc;

// Each measure builds its own TBanc. The constructor makes the base, the services and the rows
// that last for the whole run (classes, assignments, guardians), and Remplir adds the students
// with their dependent rows before each pass, while the clock is stopped. Remplir leaves the new
// numbers in Numeros, which the timed deletion then walks, so it has to run before every deletion.
// After the loop, Releve counts the rows left, so that the two ways of deleting can be compared.
constexpr int kEleves = 1000;
constexpr int kClasses = 3;
constexpr int kNotes = 10;
constexpr int kResponsables = 2;

// The services with every right of the connected user.
class TServiceEleveBanc : public TServiceEleve {
 public:
  using TServiceEleve::TServiceEleve;

 protected:
  // Answers yes whichever right is asked for, so a pass needs no user profile set up.
  bool PossedeDroit(TypeDroitPersonne) override { return true; }
};
class TServiceRelationBanc : public TServiceRelationEleveResponsable {
 public:
  using TServiceRelationEleveResponsable::TServiceRelationEleveResponsable;

 protected:
  bool PossedeDroit(TypeDroitPersonne) override { return true; }
};
class TServiceNoteBanc : public TServiceNoteDEleve {
 public:
  using TServiceNoteDEleve::TServiceNoteDEleve;

 protected:
  bool PossedeDroit() override { return true; }
};

struct TBanc {
  TBanc() {
    // The static runs the two initialisations once per process, however many TBanc are built; the
    // comma expression only serves to give it a value.
    static const bool fait = (InitialiserUnitesClientServeur(), InitialiserUnitesPlacement(), true);
    (void)fait;
    Racine = essai_placement::NouvelleRacine();
    Transactions = Intf<::essai::TBaseTransEssai>(Nouveau<::essai::TBaseTransEssai>(Racine.get()));
    // The base receives plain pointers to Transactions and Liste, both members of this object, so
    // the destructor has to take them back.
    TSetupBaseXi::SetBaseTrans(*Racine, Transactions.get());
    TSetupBaseXi::ChangerListeProxies(*Racine, &Liste);
    // Eleves is a bare pointer for the calls of the measures; the reference that keeps the service
    // alive is the one put in Gardes on the next line.
    Eleves = Nouveau<TServiceEleveBanc>(&Liste, nullptr, Racine.get());
    Gardes.emplace_back(Eleves->AsIInterface());
    Gardes.emplace_back(Nouveau<TServiceRelationBanc>(&Liste, nullptr, Racine.get())->AsIInterface());
    Gardes.emplace_back(Nouveau<TServiceNoteBanc>(&Liste, nullptr, Racine.get())->AsIInterface());
    Gardes.emplace_back(Nouveau<TServiceFamille>(&Liste, nullptr, Racine.get())->AsIInterface());

    TBaseXiKC& b = *Racine;
    for (int c = 0; c < kClasses; ++c) {
      TypeRessource r;
      b.XiRessource()->InitialiserRessource(r, TypeGenreRessource::Classe);
      r.Nom = "Classe " + std::to_string(c);
      Classes.push_back(b.XiRessource()->Creer(r));
    }
    TypeMatiere m;
    b.XiMatiere()->InitialiserArticle(m);
    m.Libelle = "Mathématiques";
    TypeServiceNotation s;
    b.XiServiceNotation()->InitialiserArticle(s);
    // The subject is created here, inside the assignment, because the notation service stores its
    // number and must be created after it.
    s.NumeroMatiere = b.XiMatiere()->Creer(m);
    const uint32_t service = b.XiServiceNotation()->Creer(s);
    TypeGenreNotation g;
    b.XiGenreNotation()->InitialiserArticle(g);
    g.Libelle = "Écrit";
    // A base that already has notation genres lends its first one; a new one is created only when
    // the table is empty.
    const uint32_t genre = b.XiGenreNotation()->GetNumerosArticles().empty() ? b.XiGenreNotation()->Creer(g)
                                                                               : b.XiGenreNotation()->GetNumerosArticles().front();
    // The assignments are made once and shared: every student gets one mark in each, hence ten
    // marks per student.
    for (int k = 0; k < kNotes; ++k) {
      TypeDevoir d;
      b.XiDevoir()->InitialiserArticle(d);
      d.NumeroServiceNotation = service;
      d.NumeroGenreNotation = genre;
      d.Coefficient = 0x0100;
      d.Bareme = 0x1400;
      // Gives each assignment a date of its own, from 45000 to 45009.
      d.DateDevoir = TDateTime(45000 + k);
      Devoirs.push_back(b.XiDevoir()->Creer(d));
    }
    for (int k = 0; k < kResponsables; ++k) {
      TypeResponsable r;
      b.XiResponsable()->InitialiserArticle(r);
      r.Nom = "Responsable " + std::to_string(k);
      Responsables.push_back(b.XiResponsable()->Creer(r));
    }
  }
  // The list is emptied before the service references are dropped, then the base is detached from
  // the list and the transactions. Racine is still alive at that point and outlives both members,
  // so without the last two calls it would keep pointers to destroyed objects.
  ~TBanc() {
    Liste.Vider();
    Gardes.clear();
    TSetupBaseXi::ChangerListeProxies(*Racine, nullptr);
    TSetupBaseXi::SetBaseTrans(*Racine, nullptr);
  }
  // The base holds the address of this object's Liste, so a copy would share neither the right
  // list nor a sound teardown.
  TBanc(const TBanc&) = delete;
  TBanc& operator=(const TBanc&) = delete;

  // The students with their enrolments, marks and guardian relations.
  void Remplir() {
    TBaseXiKC& b = *Racine;
    // The numbers of the previous pass name students already deleted, so they must not reach the
    // next deletion.
    Numeros.clear();
    // One filling adds 1,000 students, 3,000 enrolments, 10,000 marks and 2,000 guardian
    // relations.
    for (int i = 0; i < kEleves; ++i) {
      TypeEleve e;
      b.XiEleve()->InitialiserArticle(e);
      e.Nom = "E" + std::to_string(i);
      const uint32_t eleve = b.XiEleve()->Creer(e);
      Numeros.push_back(eleve);
      for (uint32_t c : Classes) {
        TypeRelationRessourceEleve r;
        b.XiRelationRessourceEleve()->InitialiserArticle(r);
        r.NumeroEleve = eleve;
        r.NumeroRessource = c;
        r.GenreRessource = TypeGenreRessource::Classe;
        b.XiRelationRessourceEleve()->Creer(r);
      }
      for (uint32_t d : Devoirs) {
        TypeNoteDEleve n;
        b.XiNoteDEleve()->InitialiserArticle(n);
        n.Note = 0x0C00;
        n.NumeroEleve = eleve;
        n.NumeroDevoir = d;
        b.XiNoteDEleve()->Creer(n);
      }
      // The level restarts for each student: the first guardian gets 1, the second 2.
      uint32_t niveau = 1;
      for (uint32_t p : Responsables) {
        TypeRelationEleveResponsable r;
        b.XiRelationEleveResponsable()->InitialiserArticle(r);
        r.NumeroEleve = eleve;
        r.NumeroResponsable = p;
        r.Niveau = niveau++;
        b.XiRelationEleveResponsable()->Creer(r);
      }
    }
  }
  // The tables the deletion touches, by record count.
  std::vector<uint32_t> Releve() {
    TBaseXiKC& b = *Racine;
    // The first four counts are of tables the deletion empties of the added rows; the last three
    // are of rows made by the constructor, which would fall if a deletion went too far. Both
    // measures must keep the same order for the comparison to hold.
    return {b.XiEleve()->GetNbArticles(), b.XiRelationRessourceEleve()->GetNbArticles(),
            b.XiNoteDEleve()->GetNbArticles(), b.XiRelationEleveResponsable()->GetNbArticles(),
            b.XiResponsable()->GetNbArticles(), b.XiRessource()->GetNbArticles(), b.XiDevoir()->GetNbArticles()};
  }

  // Declared first, hence destroyed last, after the services, the list and the transactions that
  // were built on it.
  TPossede<TBaseXiKC> Racine;
  Intf<::essai::TBaseTransEssai> Transactions;
  TListeProxiesServicesInvocables Liste;
  std::vector<Intf<IInterface>> Gardes;
  TServiceEleveBanc* Eleves = nullptr;
  std::vector<uint32_t> Classes, Devoirs, Responsables, Numeros;
};

void BM_SupprimerTableauEleves(benchmark::State& state) {
  TBanc banc;
  bool sansEchec = true;
  for (auto _ : state) {
    state.PauseTiming();
    banc.Remplir();
    state.ResumeTiming();
    Intf<IResultat> r = banc.Eleves->SupprimerTableau(banc.Numeros, OOT_ContinuerSiErreur);
    // A null result counts as success. Once a pass has failed the flag stays false, so one error
    // in any pass is enough to fail the check after the loop.
    sansEchec = sansEchec && (!r || !r->EstErreur());
  }
  bench::Verifier(state, sansEchec, "no student refused");
  bench::VerifierResultat(state, "tables", banc.Releve());
}
BENCHMARK(BM_SupprimerTableauEleves)->Unit(benchmark::kMillisecond);

void BM_SuppressionDansLesTables(benchmark::State& state) {
  TBanc banc;
  TBaseXiKC& b = *banc.Racine;
  for (auto _ : state) {
    state.PauseTiming();
    banc.Remplir();
    state.ResumeTiming();
    // The anchor borrows the student service only for its transaction, opened once around all
    // 1,000 students.
    banc.Eleves->ExecuterEnTransaction([&] {
      for (uint32_t e : banc.Numeros) {
        // Rows that name the student go before the student itself: 3 enrolments, 10 marks and 2
        // relations, then the student, which makes 16 deletions per student and 16,000 per
        // transaction.
        for (uint32_t n : b.XiRelationRessourceEleve()->GetRelationsDeEleve(e))
          b.XiRelationRessourceEleve()->SupprimerArticle(n);
        for (uint32_t n : b.XiNoteDEleve()->GetNotesDeLEleve(e)) b.XiNoteDEleve()->SupprimerArticle(n);
        for (uint32_t n : b.XiRelationEleveResponsable()->GetRelationsDeEleve(e))
          b.XiRelationEleveResponsable()->SupprimerArticle(n);
        b.XiEleve()->SupprimerArticle(e);
      }
    });
  }
  bench::VerifierResultat(state, "tables", banc.Releve());
}
BENCHMARK(BM_SuppressionDansLesTables)->Unit(benchmark::kMillisecond);

}  // namespace banc_suppression_eleves
}  // namespace

// These strings must match the names registered by BENCHMARK, so renaming a function means
// changing its name here too.
KC_BENCHMARK_RATIOS({{"BM_SupprimerTableauEleves", "BM_SuppressionDansLesTables"}})
