// 200 booking requests made on one placed course through the request
// service's CreerAvecCoursExistant (each room tested on a local course
// copied from the course and evaluated by the placement engine, then the
// request, its initial room and its default recipients written in one
// transaction), beside a plain anchor: the same request, room and recipient
// records created straight in the tables in one transaction. Both leave the
// same records.
#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "bench/Ratios.h"
#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/ProxiesServices.h"
#include "model/Administres.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/DemandesReservation.h"
#include "model/ParametresTemps.h"
#include "model/RelationsCours.h"
#include "model/RelationsDemandesReservation.h"
#include "model/Ressources.h"
#include "placement/InitialisationPlacement.h"
#include "services/ServiceDemandeReservation.h"
#include "tests/model/BaseTransEssai.h"
#include "tests/placement/RacineEssai.h"

namespace {
namespace banc_demandes_reservation {

using namespace kc;

// The fixture makes every tenth room busy, so 20 of the 200 are refused and each iteration should
// leave 180 requests. With the three groups as recipients, that is also 540 recipient records.
constexpr int kSalles = 200;
constexpr int kGroupes = 3;

// Weeks 1 to 30. The courses, their relations, the service's requests and the anchor's all use
// this one set; the fixture writes NombreSemaines = 30 by hand, so that figure must follow the
// loop's bound.
TypeDomaine Semaines() {
  TypeDomaine d;
  for (int w = 1; w <= 30; ++w) d.AjouterSemaine(w);
  return d;
}

// The requester may ask for rooms, not for occupied ones: every room is
// tested.
class TServiceBanc : public TServiceDemandeReservation {
 public:
  using TServiceDemandeReservation::TServiceDemandeReservation;

 protected:
  TypeDroitsDemandeReservation DroitsDemande() override { return {true, false}; }
};

// A base with a placed course of a teacher, 200 free rooms (every tenth
// taken by another course at the place: not eligible), three user groups
// and the requesting user's copy.
struct TBanc {
  TBanc() {
    // The static's initialiser runs once per process, however many fixtures are built; the comma
    // expression is there only to call both registrations in order.
    static const bool fait = (InitialiserUnitesClientServeur(), InitialiserUnitesPlacement(), true);
    (void)fait;
    Racine = essai_placement::NouvelleRacine();
    Transactions = Intf<::essai::TBaseTransEssai>(Nouveau<::essai::TBaseTransEssai>(Racine.get()));
    // The root is given plain pointers to the transaction base and to the list, both members of
    // this fixture, which is why the destructor has to take them back.
    TSetupBaseXi::SetBaseTrans(*Racine, Transactions.get());
    TSetupBaseXi::ChangerListeProxies(*Racine, &Liste);
    Service = Nouveau<TServiceBanc>(&Liste, nullptr, Racine.get());
    // Service is a plain pointer for direct calls; Garde holds the interface reference to the same
    // object and is released by hand in the destructor.
    Garde = Intf<IInterface>(Service->AsIInterface());
    const essai_placement::TypeReferencesCours refs = essai_placement::CreerReferencesCours(*Racine);
    TBaseXiKC& r = *Racine;
    for (int g = 0; g < kGroupes; ++g) {
      TypeCopieGroupeUtilisateur c;
      r.XiCopieGroupeUtilisateur()->InitialiserArticle(c);
      c.Nom = "Groupe " + std::to_string(g);
      r.XiCopieGroupeUtilisateur()->Creer(c);
    }
    Groupes = r.XiCopieGroupeUtilisateur()->GetNumerosArticles();
    TypeCopieUtilisateur u;
    r.XiCopieUtilisateur()->InitialiserArticle(u);
    u.Nom = "Demandeur";
    Demandeur = r.XiCopieUtilisateur()->Creer(u);
    TypeRessource p;
    r.XiRessource()->InitialiserRessource(p, TypeGenreRessource::Professeur);
    p.Nom = "Professeur";
    const uint32_t prof = r.XiRessource()->Creer(p);
    // Creates a placed course two places long over the 30 weeks and returns its number; the
    // resource is linked separately by the caller.
    auto coursPlace = [&](int32_t place) {
      TypeCours c;
      r.XiCours()->InitialiserArticle(c);
      essai_placement::NommerReferencesCours(refs, c);
      c.ParenteCours = TypeParenteCours::CoursSimple;
      c.Etat = TypeEtatCours::Pose;
      c.Place = place;
      c.Duree = 2;
      c.DomaineCours = c.DomainePotentiel = Semaines();
      c.NombreSemaines = 30;
      return r.XiCours()->Creer(c);
    };
    // Starting at 8 with a length of 2, this course covers places 8 and 9.
    Cours = coursPlace(8);
    essai_placement::CreerRelationCours(r, Cours, prof, Semaines(), 1);
    for (int i = 0; i < kSalles; ++i) {
      TypeRessource s;
      r.XiRessource()->InitialiserRessource(s, TypeGenreRessource::Salle);
      s.Nom = "Salle " + std::to_string(i);
      Salles.push_back(r.XiRessource()->Creer(s));
      // Rooms 9, 19, 29 and so on each get a course of their own at places 9 and 10. It overlaps
      // the requested course on place 9 in the same weeks, so those rooms are not free; the others
      // go to Eligibles in creation order.
      if (i % 10 == 9) essai_placement::CreerRelationCours(r, coursPlace(9), Salles.back(), Semaines(), 1);
      else Eligibles.push_back(Salles.back());
    }
  }
  // The root lets go of the list before it is emptied, then the service is released, and the
  // transaction base is detached last. The members are destroyed after this body, Racine last
  // since it is declared first, so it must no longer point at Transactions or Liste by then.
  ~TBanc() {
    TSetupBaseXi::ChangerListeProxies(*Racine, nullptr);
    Liste.Vider();
    Garde = nullptr;
    TSetupBaseXi::SetBaseTrans(*Racine, nullptr);
  }
  // Removes the recipients and initial rooms before the requests they refer to, all in one
  // transaction. Courses, rooms, groups and the user stay, so each iteration starts from the same
  // base.
  void Vider() {
    TBaseXiKC& r = *Racine;
    Service->ExecuterEnTransaction([&] {
      for (uint32_t n : r.XiRelationDemandeReservationDestinataire()->GetNumerosArticles())
        r.XiRelationDemandeReservationDestinataire()->SupprimerArticle(n);
      for (uint32_t n : r.XiRelationDemandeReservationSalleInitiale()->GetNumerosArticles())
        r.XiRelationDemandeReservationSalleInitiale()->SupprimerArticle(n);
      for (uint32_t n : r.XiDemandeReservation()->GetNumerosArticles()) r.XiDemandeReservation()->SupprimerArticle(n);
    });
  }
  // Each request: its room, course, requester, weeks and recipients.
  using TypeReleve = std::vector<std::tuple<uint32_t, uint32_t, uint32_t, uint64_t, std::vector<uint32_t>>>;
  // Request numbers are left out of the rows, and both the recipients and the rows are sorted, so
  // neither numbering nor creation order affects the comparison. A request without an initial room
  // shows room 0. The requester's kind and the headcount are not compared.
  TypeReleve Releve() {
    TBaseXiKC& r = *Racine;
    TypeReleve releve;
    for (uint32_t n : r.XiDemandeReservation()->GetNumerosArticles()) {
      const TypeDemandeReservation* d = r.XiDemandeReservation()->Donnees(n);
      const std::vector<uint32_t> initiales = r.XiRelationDemandeReservationSalleInitiale()->GetRelationsDeDemande(n);
      const uint32_t salle =
          initiales.empty() ? 0 : r.XiRelationDemandeReservationSalleInitiale()->Donnees(initiales.front())->NumeroRessource;
      std::vector<uint32_t> destinataires;
      for (const TypeAdministre& a : r.XiRelationDemandeReservationDestinataire()->GetDestinatairesDeDemande(
               n, {TypeGenreAdministre::Grp, TypeGenreAdministre::User}))
        destinataires.push_back(a.NumeroAdministre);
      std::sort(destinataires.begin(), destinataires.end());
      releve.emplace_back(salle, d->NumeroCours, d->NumeroDemandeur, d->DomaineDemande.Masque(), destinataires);
    }
    std::sort(releve.begin(), releve.end());
    return releve;
  }

  TPossede<TBaseXiKC> Racine;
  Intf<::essai::TBaseTransEssai> Transactions;
  TListeProxiesServicesInvocables Liste;
  TServiceBanc* Service = nullptr;
  Intf<IInterface> Garde;
  std::vector<uint32_t> Groupes, Salles, Eligibles;
  uint32_t Demandeur = 0, Cours = 0;
};

void BM_CreerAvecCoursExistantDuService(benchmark::State& state) {
  TBanc banc;
  // One week set per room, matched by position with Salles; it is built once, outside the measure.
  const TDomaineDynArray domaines(banc.Salles.size(), Semaines());
  // Not cleared between iterations: the size check after the loop relies on the call replacing the
  // contents rather than adding to them.
  TCardinalDynArray crees;
  for (auto _ : state) {
    state.PauseTiming();
    banc.Vider();
    state.ResumeTiming();
    // All 200 rooms are passed, busy ones included, so the measured time covers the refusals as
    // well as the 180 creations.
    banc.Service->CreerAvecCoursExistant(TypeDemandeurDemandeReservation::ddrUtilisateur, banc.Demandeur, banc.Cours,
                                         0, 0, 20, TypeEtatLorsDemande::eld_Libre, banc.Salles, domaines, {}, "",
                                         crees);
    benchmark::DoNotOptimize(crees.data());
  }
  bench::Verifier(state, crees.size() == banc.Eligibles.size(), "every free room asked, no other");
  // One requested course plus the 20 that occupy rooms makes 21; a trial course still in the table
  // would raise the count.
  bench::Verifier(state, banc.Racine->XiCours()->GetNbArticles() == 1 + kSalles / 10, "no local course left");
  // Since the base is emptied before each iteration, this reads the last one's records only.
  bench::VerifierResultat(state, "demandes", banc.Releve());
}
BENCHMARK(BM_CreerAvecCoursExistantDuService)->Unit(benchmark::kMillisecond);

void BM_DemandesReservation_EnregistrementsDansLesTables(benchmark::State& state) {
  TBanc banc;
  TBaseXiKC& r = *banc.Racine;
  for (auto _ : state) {
    state.PauseTiming();
    banc.Vider();
    state.ResumeTiming();
    // The service is used here only to open the transaction; the records go straight to the tables
    // with no placement test, the free rooms being known from the fixture.
    banc.Service->ExecuterEnTransaction([&] {
      for (uint32_t salle : banc.Eligibles) {
        TypeDemandeReservation d;
        r.XiDemandeReservation()->InitialiserArticle(d);
        d.GenreDemandeur = TypeDemandeurDemandeReservation::ddrUtilisateur;
        d.NumeroDemandeur = banc.Demandeur;
        d.DomaineDemande = Semaines();
        d.Effectif = 20;
        d.NumeroCours = banc.Cours;
        // The request comes first because its number is needed by the room and recipient records
        // below.
        const uint32_t n = r.XiDemandeReservation()->Creer(d);
        TypeRelationDemandeReservationSalleInitiale s;
        r.XiRelationDemandeReservationSalleInitiale()->InitialiserArticle(s);
        s.NumeroDemandeReservation = n;
        s.NumeroRessource = salle;
        r.XiRelationDemandeReservationSalleInitiale()->Creer(s);
        // The service call is not handed these groups, so equal results require its default
        // recipients to be exactly these three.
        for (uint32_t g : banc.Groupes) {
          TypeRelationDemandeReservationDestinataire dest;
          r.XiRelationDemandeReservationDestinataire()->InitialiserArticle(dest);
          dest.NumeroDemandeReservation = n;
          dest.Destinataire = {TypeGenreAdministre::Grp, g};
          r.XiRelationDemandeReservationDestinataire()->Creer(dest);
        }
      }
    });
  }
  // The key must be the same as in the service's benchmark for the two results to be compared.
  bench::VerifierResultat(state, "demandes", banc.Releve());
}
BENCHMARK(BM_DemandesReservation_EnregistrementsDansLesTables)->Unit(benchmark::kMillisecond);

}  // namespace banc_demandes_reservation
}  // namespace

// The names must match the registered functions exactly: the service's measure first, then its
// anchor.
KC_BENCHMARK_RATIOS({{"BM_CreerAvecCoursExistantDuService", "BM_DemandesReservation_EnregistrementsDansLesTables"}})
