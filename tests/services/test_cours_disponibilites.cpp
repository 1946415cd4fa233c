// The availability operations of the course service on a base with real
// transactions: the intervals a change covers, the parent of a child, the
// refusals with the outcome they leave, the arrays and their counters, the
// deletion of a genre (outside calls included), and the copy of a course's
// availabilities through the service.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/AppelExterieur.h"
#include "clientserver/orders/ProxiesServices.h"
#include "model/Cours.h"
#include "model/DemandesReservation.h"
#include "model/ParametresTemps.h"
#include "model/RelationsCours.h"
#include "placement/GestionDerniereOperationCours.h"
#include "placement/InitialisationPlacement.h"
#include "placement/ResultatOperationTableau.h"
#include "services/ServiceCours.h"
#include "services/SupDispo.h"
#include "tests/model/BaseTransEssai.h"
#include "tests/model/DomainesEssai.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "tests/placement/UtilisateursEssai.h"
#include "tests/services/CoursUtilisateursEssai.h"
#include "tests/services/ZonesEssai.h"

namespace essai_cours_disponibilites {

using namespace kc;

constexpr auto Voeu = TypeGenreDisponibilite::GRVoeu;
constexpr auto Indispo = TypeGenreDisponibilite::GRDisponibilite;
using R = TypeResultatModificationDisponibilite;

// The refusal texts are compared whole with what MessageLeve returns, so a change of wording,
// accent included, in the service has to be made here too.
const std::string kDroits = "Droits insuffisants";
const std::string kProtege = "Erreur sur traitement comptabilisée dans les Echecs";
const std::string kHorsDomaine = "La modification demandée est inefficace sur le domaine";
const std::string kContexte = "Contexte d'appel incorrect";

// Both bounds belong to the range: taking Semaines(1, 5) off Semaines(1, 10) leaves Semaines(6,
// 10).
TypeDomaine Semaines(int de, int a) { return essai_domaines::Intervalle(de, a); }
using essai_traitements::MessageLeve;
using essai_zones::TypeZone;

// The service with the right to change courses as the test sets it.
class TServiceCoursEssai : public TServiceCours {
 public:
  using TServiceCours::TServiceCours;
  // Read again at each call of PeutModifierLesCours, so a test can withdraw the right halfway
  // through, once its data is in place.
  bool Droit = true;
  // Grows in call order and is not emptied between operations; a test that runs several has to
  // check it before the next one.
  std::vector<uint32_t> Compactes;  // the courses passed to the post-step

  // Records the call, then hands it to the real step, so the tests see the zones as they stand
  // after a true compaction. The number is noted first and is therefore kept even if the base
  // method throws.
  void CompacterCours(uint32_t ANumeroCours, uint32_t& ANumeroResultat,
                      std::map<uint32_t, uint32_t>* ACorrespondances) override {
    Compactes.push_back(ANumeroCours);
    TServiceCours::CompacterCours(ANumeroCours, ANumeroResultat, ACorrespondances);
  }

 protected:
  bool PeutModifierLesCours() override { return Droit; }
};

class CoursDisponibilites : public ::testing::Test,
                            public essai_services::TCoursSurRacineUtilisateurs<TServiceCoursEssai> {
 protected:
  // The root exists only once Monter has run, so the sizes of the grid are read after it. The
  // tests express places as multiples of P and do not depend on one grid.
  void SetUp() override {
    Monter();
    TParametresTemps* t = Racine()->ParametresTemps();
    P = t->GetPlacesParJour();
    // The cases name places up to 7 within a day, so a shorter day would turn valid calls into
    // refused ones.
    ASSERT_GE(P, 8);
    Jours = t->GetPlacesParSemaine() / P;
    // Days count from 0 and the tests use day 3, hence at least four of them.
    ASSERT_GE(Jours, 4);
  }
  void TearDown() override { Demonter(); }

 public:
  // The helpers are public because the lambdas in the table of refusals reach them through a
  // CoursDisponibilites&; from a test's derived class, protected members could not be used through
  // a reference to the base.
  uint32_t Cours(TypeParenteCours parente = TypeParenteCours::CoursSimple, TypeDomaine potentiel = DomainePlein) {
    TypeCours c;
    Racine()->XiCours()->InitialiserArticle(c);
    essai_placement::NommerReferencesCours(Refs, c);
    c.ParenteCours = parente;
    c.DomainePotentiel = potentiel;
    c.Etat = TypeEtatCours::APoser;
    // Places count from 0, so the number of places in the week is one past the last: the course
    // has no place yet, in keeping with its state APoser.
    c.Place = Racine()->ParametresTemps()->GetPlacesParSemaine();
    c.Duree = 1;
    return Racine()->XiCours()->Creer(c);
  }
  // A course protected against the connected user.
  uint32_t CoursProtege() { return Monde->CoursProtege(Refs, TypeParenteCours::CoursSimple); }
  // A parent with one child; answers the child.
  uint32_t FilsDe(uint32_t pere) {
    // The child is created before the relation, which needs its number; the link to the parent
    // lies in the relation's record alone, not in the course filled in here.
    const uint32_t fils = Cours(TypeParenteCours::CoursFils);
    TypeRelationParenteCours r;
    Racine()->XiRelationParenteCours()->InitialiserArticle(r);
    r.NumeroCoursPere = pere;
    r.NumeroCoursFils = fils;
    Racine()->XiRelationParenteCours()->Creer(r);
    return fils;
  }
  // Replaces the locked weeks rather than adding to them; an empty domain unlocks everything.
  void Verrouiller(TypeDomaine semaines) { Racine()->ParametresTemps()->SetDomaineVerrouillage(semaines); }
  // The course's zones, sorted by genre then first place.
  std::vector<TypeZone> Zones(uint32_t cours) {
    // Reads the table directly instead of asking the service, so the checks bear on what was
    // really written.
    std::vector<TypeZone> z;
    TXiDisponibiliteCours* t = Racine()->XiDisponibiliteCours();
    for (uint32_t n : t->FIndexCours->ListeNumerosDe(&TypeDisponibiliteCours::NumeroCours, cours)) {
      const TypeDisponibiliteCours* d = t->Donnees(n);
      z.push_back({d->Genre, d->PlaceDebut, d->PlaceFin, d->DomaineDisponibilite});
    }
    // The weeks are not part of the key: two zones of one genre starting at the same place would
    // come in no fixed order, so expected lists should avoid that.
    std::sort(z.begin(), z.end(),
              [](const TypeZone& a, const TypeZone& b) { return std::tie(a.Genre, a.Debut) < std::tie(b.Genre, b.Debut); });
    return z;
  }
  void Ajouter(uint32_t cours, TypeGenreDisponibilite g, TypeDomaine d, int32_t j1, int32_t j2, int32_t p1,
               int32_t p2, R& r) {
    Service->AjouterUneDisponibilite(cours, g, d, j1, j2, p1, p2, r);
  }
  bool TransactionOuverte() {
    Intf<ITransactionBase> t;
    Transactions->GetTransactionCourante(t);
    return t != nullptr;
  }
  // The kind of operation found in the first half of a journal entry, not the genre of an
  // availability.
  static int32_t Genre() { return static_cast<int32_t>(TypeOperationUtilisateur::TO_CoursIndispoSaisie); }

  int32_t P = 0, Jours = 0;
};

TEST_F(CoursDisponibilites, AChangeCoversWholeDaysAtOnceAndPartialDaysOneByOne) {
  const TypeDomaine d = Semaines(3, 8);
  struct Cas {
    std::string nom;
    int32_t j1, j2, p1, p2;
    std::vector<std::pair<int32_t, int32_t>> intervalles;
  };
  // With days of 20 places, days 1 to 3 taken whole give the single interval 20 to 79, while
  // places 2 to 4 of the same days give 22 to 24, 42 to 44 and 62 to 64. Stopping at the last
  // place but one is enough to go day by day, since place 19 of each day stays free.
  const Cas cas[] = {
      {"whole days", 1, 3, 0, P - 1, {{P, 4 * P - 1}}},
      {"partial days", 1, 3, 2, 4, {{P + 2, P + 4}, {2 * P + 2, 2 * P + 4}, {3 * P + 2, 3 * P + 4}}},
      {"from the first place to the last but one", 0, 1, 0, P - 2, {{0, P - 2}, {P, 2 * P - 2}}},
      {"one day", 2, 2, 3, 7, {{2 * P + 3, 2 * P + 7}}},
      {"one day, from a place to the last of the day", 2, 2, 5, P - 1, {{2 * P + 5, 3 * P - 1}}},
      {"the last day of the week", Jours - 1, Jours - 1, 0, P - 1, {{(Jours - 1) * P, Jours * P - 1}}},
      {"the last day before the first, partial days", 3, 1, 2, 4, {}},
  };
  for (const Cas& c : cas) {
    // A new course for each case, so that zones of one case cannot merge with those of the next.
    const uint32_t cours = Cours();
    Journal.clear();
    // Starts from the opposite of the expected outcome, so RMI_OK has to come from the call
    // itself.
    R r = R::RMI_Erreur;
    Ajouter(cours, Indispo, d, c.j1, c.j2, c.p1, c.p2, r);
    EXPECT_EQ(r, R::RMI_OK) << c.nom;
    std::vector<TypeZone> attendu;
    for (auto [de, a] : c.intervalles) attendu.push_back({Indispo, de, a, d});
    EXPECT_EQ(Zones(cours), attendu) << c.nom;
    // Holds for the reversed days as well: no zone is written, yet the call answers RMI_OK and
    // leaves its one entry.
    EXPECT_EQ(Journal, (std::vector<std::pair<int32_t, uint32_t>>{{Genre(), cours}})) << c.nom;
  }
  EXPECT_FALSE(TransactionOuverte());
}

TEST_F(CoursDisponibilites, RemovingTakesThePlacesOffOnTheWeeksGiven) {
  const uint32_t cours = Cours();
  R r = R::RMI_Erreur;
  Ajouter(cours, Voeu, Semaines(1, 10), 0, 1, 2, 6, r);
  ASSERT_EQ(Zones(cours).size(), 2u);
  // Places 4 to 6 lie inside the zone 2 to 6 of each day. The zone is cut in two: places 2 and 3
  // keep weeks 1 to 10, places 4 to 6 keep only weeks 6 to 10.
  Service->EnleverUneDisponibilite(cours, Voeu, Semaines(1, 5), 0, 1, 4, 6, r);
  EXPECT_EQ(r, R::RMI_OK);
  const std::vector<TypeZone> attendu = {{Voeu, 2, 3, Semaines(1, 10)},
                                         {Voeu, 4, 6, Semaines(6, 10)},
                                         {Voeu, P + 2, P + 3, Semaines(1, 10)},
                                         {Voeu, P + 4, P + 6, Semaines(6, 10)}};
  EXPECT_EQ(Zones(cours), attendu);
}

TEST_F(CoursDisponibilites, AChildWritesOnItsParent) {
  const uint32_t pere = Cours(TypeParenteCours::CoursPere);
  const uint32_t fils = FilsDe(pere);
  // A brother of another duration keeps the family through the compaction.
  const uint32_t frere = FilsDe(pere);
  TypeCours f;
  Racine()->XiCours()->LireArticleExistant(frere, f);
  f.Duree += 1;
  Racine()->XiCours()->Modifier(frere, f);
  R r = R::RMI_Erreur;
  Ajouter(fils, Voeu, DomainePlein, 1, 1, 2, 5, r);
  EXPECT_EQ(r, R::RMI_OK);
  EXPECT_EQ(Zones(pere), (std::vector<TypeZone>{{Voeu, P + 2, P + 5, DomainePlein}}));
  EXPECT_TRUE(Zones(fils).empty());
  // The post-step runs on the course changed as the caller named it.
  EXPECT_EQ(Service->Compactes, std::vector<uint32_t>{fils});
  // The journal names the course the caller gave.
  EXPECT_EQ(Journal, (std::vector<std::pair<int32_t, uint32_t>>{{Genre(), fils}}));

  // The removal takes the same way up to the parent: its zone P + 2 to P + 5 loses the first two
  // places.
  Service->EnleverUneDisponibilite(fils, Voeu, DomainePlein, 1, 1, 2, 3, r);
  EXPECT_EQ(r, R::RMI_OK);
  EXPECT_EQ(Zones(pere), (std::vector<TypeZone>{{Voeu, P + 4, P + 5, DomainePlein}}));
}

TEST_F(CoursDisponibilites, RefusalsLeaveTheirOutcomeAndNothingChanged) {
  struct Cas {
    std::string nom;
    std::function<uint32_t(CoursDisponibilites&)> preparer;  // answers the course
    int32_t j1, j2, p1, p2;
    // An empty text means that some message must be raised but its wording is not fixed by the
    // test.
    std::string message;
    R resultat;
  };
  const auto simple = [](CoursDisponibilites& f) { return f.Cours(); };
  const Cas cas[] = {
      {"no right to change courses",
       [](CoursDisponibilites& f) {
         f.Service->Droit = false;
         return f.Cours();
       },
       0, 0, 0, 1, kDroits, R::RMI_Erreur},
      {"a course protected against the user", [](CoursDisponibilites& f) { return f.CoursProtege(); }, 0, 0, 0, 1,
       kProtege, R::RMI_Protege},
      {"every potential week locked",
       [](CoursDisponibilites& f) {
         // Potential weeks 5 to 20 all fall within the locked weeks 1 to 20. The call asks for
         // every week, but those from 21 on are not potential ones, so nothing is left to change.
         f.Verrouiller(Semaines(1, 20));
         return f.Cours(TypeParenteCours::CoursSimple, Semaines(5, 20));
       },
       0, 0, 0, 1, kHorsDomaine, R::RMI_Erreur},
      {"a day before the week", simple, -1, 0, 0, 1, kContexte, R::RMI_Erreur},
      {"a day past the week", simple, 0, Jours, 0, 1, kContexte, R::RMI_Erreur},
      {"a first day past the week, the last before it", simple, Jours + 3, 0, 2, 3, kContexte, R::RMI_Erreur},
      {"a place before the day", simple, 0, 1, -1, 1, kContexte, R::RMI_Erreur},
      {"a place past the day", simple, 0, 1, 0, P, kContexte, R::RMI_Erreur},
      {"a huge place", simple, 0, 1, 0, 1 << 30, kContexte, R::RMI_Erreur},
      {"no course", [](CoursDisponibilites&) { return 0u; }, 0, 0, 0, 1, "", R::RMI_Erreur},
  };
  for (const Cas& c : cas) {
    // The preparations change the right and the lock on the shared fixture; without this reset,
    // later cases would be refused for the reason of an earlier one.
    Service->Droit = true;
    Verrouiller(TypeDomaine{});
    const uint32_t cours = c.preparer(*this);
    // Emptied after the preparation, so that only entries left by the two calls can make the check
    // after the inner loop fail.
    Journal.clear();
    for (bool ajout : {true, false}) {
      R r = R::RMI_OK;
      // Counts the whole table rather than one course's zones, so a record written for another
      // course, or for number 0, would show as well.
      const uint32_t avant = Racine()->XiDisponibiliteCours()->GetNbArticles();
      const std::string m = MessageLeve([&] {
        if (ajout)
          Ajouter(cours, Indispo, DomainePlein, c.j1, c.j2, c.p1, c.p2, r);
        else
          Service->EnleverUneDisponibilite(cours, Indispo, DomainePlein, c.j1, c.j2, c.p1, c.p2, r);
      });
      if (c.message.empty())
        EXPECT_FALSE(m.empty()) << c.nom;
      else
        EXPECT_EQ(m, c.message) << c.nom;
      EXPECT_EQ(r, c.resultat) << c.nom << (ajout ? " (add)" : " (remove)");
      EXPECT_EQ(Racine()->XiDisponibiliteCours()->GetNbArticles(), avant) << c.nom;
      EXPECT_FALSE(TransactionOuverte()) << c.nom;
    }
    EXPECT_TRUE(Journal.empty()) << c.nom;
  }
}

TEST_F(CoursDisponibilites, ArraysCountEachCourseByItsOutcomeAndReportTheFailures) {
  Verrouiller(Semaines(30, 52));
  // The two failures stand between two good courses, so b shows that the array goes on after them.
  // The potential weeks of verrouille, 30 to 40, are all locked and hold none of the weeks 1 to 4
  // asked for.
  const uint32_t a = Cours(), protege = CoursProtege(), verrouille = Cours(TypeParenteCours::CoursSimple, Semaines(30, 40)),
                 b = Cours();
  const std::vector<uint32_t> tableau = {a, protege, verrouille, b};
  // Starting from -1 shows that the call sets the counters itself, even the one that ends at 0.
  int32_t totalement = -1, partiellement = -1, proteges = -1;
  Intf<IResultat> res = Service->AjouterUneDisponibiliteTableau(tableau, Voeu, Semaines(1, 4), 2, 3, 1, 2, totalement,
                                                                partiellement, proteges, OOT_ContinuerSiErreur);
  EXPECT_EQ(totalement, 2);
  EXPECT_EQ(partiellement, 0);
  // The three counters add up to 3 for four courses: the locked one enters none of them and
  // appears only in the list of failures below.
  EXPECT_EQ(proteges, 1);
  const std::vector<TypeZone> attendu = {{Voeu, 2 * P + 1, 2 * P + 2, Semaines(1, 4)},
                                         {Voeu, 3 * P + 1, 3 * P + 2, Semaines(1, 4)}};
  EXPECT_EQ(Zones(a), attendu);
  EXPECT_EQ(Zones(b), attendu);
  EXPECT_EQ(Service->Compactes, (std::vector<uint32_t>{a, b}));
  EXPECT_TRUE(Zones(protege).empty());
  EXPECT_TRUE(Zones(verrouille).empty());
  EXPECT_EQ(Journal, (std::vector<std::pair<int32_t, uint32_t>>{{Genre(), a}, {Genre(), b}}));
  ASSERT_TRUE(res);
  // Borrowed from res, which the removal further down reassigns: tab must not be read after that.
  auto* tab = dynamic_cast<TResultatOperationTableau*>(res.get());
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->GetNbSucces(), 2);
  EXPECT_EQ(tab->GetNumerosEnEchec(), (std::vector<uint32_t>{protege, verrouille}));
  // The numbers are the courses', not converted.
  EXPECT_EQ(tab->Xi(), Racine()->XiCours());
  EXPECT_FALSE(tab->IdentsTolerants());

  // The removal counts the same way; the counters start again from 0.
  res = Service->EnleverUneDisponibiliteTableau(tableau, Voeu, Semaines(1, 4), 2, 2, 1, 1, totalement, partiellement,
                                                proteges, OOT_ContinuerSiErreur);
  EXPECT_EQ(std::tie(totalement, partiellement, proteges), std::make_tuple(2, 0, 1));
  // Only place 1 of day 2 goes, which leaves a zone of a single place there, its start equal to
  // its end; day 3 was not asked for and stays whole.
  EXPECT_EQ(Zones(a), (std::vector<TypeZone>{{Voeu, 2 * P + 2, 2 * P + 2, Semaines(1, 4)},
                                             {Voeu, 3 * P + 1, 3 * P + 2, Semaines(1, 4)}}));
}

TEST_F(CoursDisponibilites, AnArrayThatStopsAtItsFirstFailureKeepsTheCoursesBefore) {
  const uint32_t a = Cours(), protege = CoursProtege(), b = Cours();
  const std::vector<uint32_t> tableau = {a, protege, b};
  int32_t totalement = -1, partiellement = -1, proteges = -1;
  // The counters are passed by reference and so can be read after the error: one course done, one
  // protected, and b never reached. Despite the option's name, the zone already written on a is
  // kept.
  EXPECT_EQ(MessageLeve([&] {
              Service->AjouterUneDisponibiliteTableau(tableau, Voeu, DomainePlein, 0, 0, 1, 2, totalement,
                                                      partiellement, proteges, OOT_AnnulerSiErreur);
            }),
            "Erreur(s) lors de la modification d'un tableau d'articles");
  EXPECT_EQ(Zones(a).size(), 1u);
  EXPECT_TRUE(Zones(b).empty());
  EXPECT_EQ(std::tie(totalement, partiellement, proteges), std::make_tuple(1, 0, 1));
  EXPECT_FALSE(TransactionOuverte());
}

TEST_F(CoursDisponibilites, DeletingAGenreKeepsTheOtherGenreAndCourses) {
  const uint32_t cours = Cours(), autre = Cours();
  R r;
  Ajouter(cours, Voeu, DomainePlein, 0, 0, 1, 2, r);
  Ajouter(cours, Indispo, DomainePlein, 1, 1, 1, 2, r);
  Ajouter(autre, Voeu, DomainePlein, 0, 0, 1, 2, r);
  // Drops the entries of the three additions, so the empty journal checked below speaks of the
  // deletion alone.
  Journal.clear();
  Service->SupprimerDisponibilitesDuGenre(cours, Voeu);
  EXPECT_EQ(Zones(cours), (std::vector<TypeZone>{{Indispo, P + 1, P + 2, DomainePlein}}));
  EXPECT_EQ(Zones(autre).size(), 1u);
  EXPECT_TRUE(Journal.empty());

  Service->Droit = false;
  EXPECT_EQ(MessageLeve([&] { Service->SupprimerDisponibilitesDuGenre(cours, Indispo); }), kDroits);
  EXPECT_EQ(Zones(cours).size(), 1u);
}

TEST_F(CoursDisponibilites, OnlyAnOutsideCallIsRefusedTheGenreOfAProtectedCourse) {
  const uint32_t protege = CoursProtege();
  // Written straight into the table because the service refuses additions on a protected course.
  // PlaceDebut keeps the value set by InitialiserArticle, which the last check expects to be 0.
  for (TypeGenreDisponibilite g : {Voeu, Indispo}) {
    TypeDisponibiliteCours d;
    Racine()->XiDisponibiliteCours()->InitialiserArticle(d);
    d.NumeroCours = protege;
    d.Genre = g;
    d.PlaceFin = 3;
    d.DomaineDisponibilite = DomainePlein;
    Racine()->XiDisponibiliteCours()->Creer(d);
  }
  {
    // The call counts as an outside one only while this guard lives; the closing brace ends it
    // before the inside call below. Droit is still true here, so the refusal comes from the
    // course's protection.
    TGardeAppelExterieur exterieur("SupprimerDisponibilitesDuGenre");
    EXPECT_EQ(MessageLeve([&] { Service->SupprimerDisponibilitesDuGenre(protege, Voeu); }), kDroits);
  }
  EXPECT_EQ(Zones(protege).size(), 2u);
  // Inside (the copy of another course's availabilities), it goes.
  Service->SupprimerDisponibilitesDuGenre(protege, Voeu);
  EXPECT_EQ(Zones(protege), (std::vector<TypeZone>{{Indispo, 0, 3, DomainePlein}}));
}

TEST_F(CoursDisponibilites, ACourseAvailabilitiesCopiedThroughTheServiceLandOnTheWeeksGiven) {
  const uint32_t source = Cours(), copie = Cours();
  R r;
  // Two days of places written straight into the table: the end of day 0
  // and the start of day 1 in one record.
  TypeDisponibiliteCours d;
  // One addition could not give this record, as it applies the same places to each day. With days
  // of 20 places it runs from 17 to 21.
  Racine()->XiDisponibiliteCours()->InitialiserArticle(d);
  d.NumeroCours = source;
  d.Genre = Voeu;
  d.PlaceDebut = P - 3;
  d.PlaceFin = P + 1;
  d.DomaineDisponibilite = Semaines(1, 2);
  Racine()->XiDisponibiliteCours()->Creer(d);
  // What the copy had of the genre on the weeks goes first.
  Ajouter(copie, Voeu, Semaines(1, 52), 3, 3, 0, 4, r);

  TypeOccupation o = AllouerOccupationSemaine(*Racine());
  LireDisponibilitesCours(*Racine(), source, Voeu, o);
  // The occupation carries the places only as far as the result shows: the source's weeks 1 and 2
  // give way to weeks 10 to 20. On those weeks the copy loses its old places of day 3, which
  // therefore keep weeks 1 to 9 and 21 to 52.
  EcrireDisponibilitesCours(*Racine(), *Service, copie, Voeu, Semaines(10, 20), o);
  // The two runs, one per day, touch on the same weeks: the zones merge them.
  const std::vector<TypeZone> attendu = {{Voeu, P - 3, P + 1, Semaines(10, 20)},
                                         {Voeu, 3 * P, 3 * P + 4, Semaines(1, 9) + Semaines(21, 52)}};
  EXPECT_EQ(Zones(copie), attendu);
}

}  // namespace essai_cours_disponibilites
