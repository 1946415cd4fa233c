// Placing courses and their states through the course service, on the
// model's test base with real transactions and the real placement engine:
// a place refused by a hard symptom, a soft one or a holiday unless forced
// (a wish never refuses), a lock kept, the weeks left out deleted, the
// booking right of the booking placing, places outside the grid; the
// transitions of states, taking courses off the grid, the swap of two
// courses and the replacement of a resource while placing.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/base/Exception.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/DisponibilitesRessources.h"
#include "model/OptionsOperationsCours.h"
#include "model/ParametresTemps.h"
#include "model/RelationsCours.h"
#include "model/RequetesCours.h"
#include "placement/ResultatOperationTableau.h"
#include "placement/ResultatsBase.h"
#include "services/ServiceCours.h"
#include "tests/model/BaseEssai.h"
#include "tests/services/CoursEssai.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_cours_placement {

using essai_services::Refus;
using V = std::vector<uint32_t>;
using E = TypeEtatCours;
using P = TypeParenteCours;
using G = TypeGenreRessource;
using GD = TypeGenreDisponibilite;

// The tests compare these texts whole with the message of the refusal. A hard symptom, a soft one
// and a holiday are all refused with this same text, so the message tells that a placement failed,
// not which family stopped it.
const std::string kAvecErreur = "Erreur sur traitement comptabilisée dans les Echecs";
const std::string kDroits = "Droits insuffisants";
const std::string kContexte = "Contexte d'appel incorrect";
const std::string kImpossible = "Modification impossible";
const std::string kHorsDomaine = "La modification demandée est inefficace sur le domaine";
const std::string kSemainesRefusees = "Changement de semaines refusé";

// Both ends count: S(1, 4) is four weeks, S(2, 2) is week 2 alone.
TypeDomaine S(int de, int a) { return essai::Semaines(de, a); }

// The course service with its two rights in the test's hands, and a week
// change of a course that may be made to fail.
class TServicePlacementEssai : public TServiceCours {
 public:
  using TServiceCours::TServiceCours;
  // Both rights start granted, so a test that does not touch them runs with full rights. They are
  // read again at each check, so a test may change them between two calls on the same service.
  bool DroitModifier = true;
  bool DroitReserver = true;
  bool SemainesRefusees = false;

  // The failure comes before the inherited method runs, so this step writes nothing itself. What a
  // calling operation wrote earlier is then what its rollback has to undo.
  void ModifierDomainesCours(uint32_t ANumeroCours, const TypeParamModifExistenceCours& AParametres,
                             uint32_t& ANumeroResultat, uint32_t ANumeroMotifAnnulation,
                             bool AAvecHistorique) override {
    if (SemainesRefusees) throw Exception(kSemainesRefusees);
    TServiceCours::ModifierDomainesCours(ANumeroCours, AParametres, ANumeroResultat, ANumeroMotifAnnulation,
                                         AAvecHistorique);
  }

 protected:
  bool PeutModifierLesCours() override { return DroitModifier; }
  bool PeutReserverLesSalles() override { return DroitReserver; }
};

// What a change may touch in a course.
using TypeVue = std::tuple<P, E, int32_t, uint64_t, uint64_t, int32_t>;

// The grid: Monday to Friday from Monday 2025-09-01, 20 places a day, 100 a
// week (place 100 is "no place").
class CoursPlacement : public essai_services::ServiceCoursSurBaseEssai<TServicePlacementEssai> {
 protected:
  // 5 days x 10 hours x 2 places per hour = 100, so the valid places are 0 to 99. Places 0 to 19
  // are Monday, 20 to 39 Tuesday: place 10 falls on a Monday and place 30 on a Tuesday.
  static constexpr int32_t kHorsGrille = 100;

  // The inherited setup comes first, since the grid and the resources are written into what it
  // prepares. If the grid has another size the fatal assertion stops here and the test body does
  // not run, because the place numbers used in the tests would mean nothing.
  void SetUp() override {
    ServiceCoursSurBaseEssai::SetUp();
    TypeDescriptionGrille g;
    g.PremiereDate = EncodeDate(2025, 9, 1);
    g.Jours = TypeEnsembleJoursKC{KC_Lundi, KC_Mardi, KC_Mercredi, KC_Jeudi, KC_Vendredi};
    g.PlacesParHeure = 2;
    g.HeuresParJour = 10;
    temps.InitialiserDepuisGrille(g);
    ASSERT_EQ(temps.GetNombrePlacesGrille(), kHorsGrille);
    Prof = Ressource(G::Professeur, "Martin");
    Prof2 = Ressource(G::Professeur, "Durand");
  }

  // A course of one place with the teacher on its weeks.
  uint32_t CoursAvec(uint32_t prof, E etat, int32_t place, TypeDomaine semaines) {
    // The place given is ignored for the three states without a place, which go to place 100. This
    // is why callers may pass 0 or 10 along with an unplaced state.
    const uint32_t c = CoursPlace(etat == E::APoser || etat == E::NonPlacable || etat == E::EnEchec ? kHorsGrille
                                                                                                    : place,
                                  1, semaines, etat);
    // The former place is set equal to the current one, so the course starts with no trace of an
    // earlier move.
    ModifierCours(c, [&](TypeCours& k) { k.AnciennePlace = k.Place; });
    Lier(c, prof, semaines);
    return c;
  }
  // Answers a copy read at the moment of the call. After an operation the course must be read
  // again, while a copy taken before keeps the old values for comparison.
  TypeCours Lu(uint32_t c) {
    TypeCours k;
    cours->LireArticleExistant(c, k);
    return k;
  }
  // Keyed by course number, so a course created or deleted shows as a difference just like a
  // changed field. Links to resources and parent links are not in it: a test that must prove those
  // unchanged checks them apart.
  std::map<uint32_t, TypeVue> Photo() {
    std::map<uint32_t, TypeVue> p;
    for (uint32_t n : cours->GetNumerosArticles()) {
      const TypeCours k = Lu(n);
      p[n] = {k.ParenteCours, k.Etat, k.Place, k.DomaineCours.Masque(), k.DomainePotentiel.Masque(), k.NombreSemaines};
    }
    return p;
  }
  // Per place, the weeks on which the resource's placed courses (not
  // parents) hold it.
  std::map<int32_t, TypeDomaine> Occupation(uint32_t ressource) {
    // Courses are merged per place, so two courses on the same place and weeks look like one.
    // Unplaced courses do not appear at all. Tests for which either matters look at the courses
    // themselves as well.
    std::map<int32_t, TypeDomaine> o;
    for (uint32_t n : cours->GetNumerosArticles()) {
      const TypeCours k = Lu(n);
      // A parent is skipped because its placed children are counted on their own; counting both
      // would show weeks at the parent's place too.
      if (k.ParenteCours == P::CoursPere || !(k.Etat == E::Pose || k.Etat == E::TjsPose || k.Etat == E::Impose))
        continue;
      for (uint32_t r : relations->GetRelationsRessourceCours(n, ressource)) {
        // The resource holds the place where its link and the course share weeks: a link on weeks
        // 1 to 4 with a course on weeks 1 to 2 gives weeks 1 to 2.
        const TypeDomaine w = relations->Donnees(r)->DomaineRelation * k.DomaineCours;
        // Without this check an empty intersection would still create a key, and the comparison
        // with an expected map would fail although nothing is held there.
        if (!w.EstVide()) o[k.Place] = o[k.Place] + w;
      }
    }
    return o;
  }
  // No course left, nor anything hanging on one.
  void Effacer() {
    // What refers to a course goes before the courses, so no link, parent link or availability is
    // left pointing at a deleted one. Resources and holidays stay, so a test that varies the
    // holidays has to remove them itself.
    for (TCustomXi* t : std::initializer_list<TCustomXi*>{relations, parentes, disponibilites, cours})
      t->SupprimerNumeros(t->GetNumerosArticles());
  }
  uint32_t Ferie(TDateTime jour) {
    TypeJourFerie f;
    f.DateDebut = f.DateFin = jour;
    return feries->Creer(f);
  }
  // The article is initialised first so that the fields not set here hold their defaults. The
  // start and end places are both included: 10 and 10 cover place 10 alone.
  uint32_t DispoCours(uint32_t numeroCours, GD genre, int32_t debut, int32_t fin, TypeDomaine semaines) {
    TypeDisponibiliteCours d;
    disponibilites->InitialiserArticle(d);
    d.Genre = genre;
    d.NumeroCours = numeroCours;
    d.PlaceDebut = debut;
    d.PlaceFin = fin;
    d.DomaineDisponibilite = semaines;
    return disponibilites->Creer(d);
  }

  // As it stands this is a plain placement at place 10 on weeks 1 to 4 with nothing forced. A test
  // changes just the fields it is about.
  struct TypePlacement {
    int32_t Place = 10;
    E Etat = E::Pose;
    TypeDomaine Semaines = S(1, 4);
    bool Bleu = false, Rouge = false, Ferie = false, Verrou = false;
    TypeDomaine Traitement = DomainePlein;
    bool SupprimerHors = false;
  };
  // ModifierPlace; answers (destination, part left outside).
  std::pair<uint32_t, uint32_t> Placer(uint32_t c, const TypePlacement& p) {
    // The two results start at 77 rather than 0, so a test expecting 0 for the part left outside
    // passes only if the service really wrote it. A refusal leaves through the exception and no
    // pair is answered.
    uint32_t dest = 77, hors = 77;
    Service->ModifierPlace(c, dest, hors, p.Place, p.Etat, p.Semaines, p.Bleu, p.Rouge, p.Ferie, p.Verrou,
                           p.Traitement, DomaineVide, p.SupprimerHors);
    return {dest, hors};
  }

  uint32_t Prof = 0, Prof2 = 0;
};

// --- placing

// What stands at place 10 on weeks 1 to 4 for the course to place.
enum class Obstacle { Aucun, Occupe, IndispoCours, Ferie, Voeu };

// Forcing red lets all three families through, forcing blue lets through the soft one alone, and
// the holiday flag lets through holidays alone. The booking call has no blue or red argument: it
// behaves as if blue were forced and red never.
TEST_F(CoursPlacement, LesTroisFamillesDeSymptomesEtLeursForcages) {
  struct Cas {
    const char* nom;
    Obstacle obstacle;
    bool reservation;  // ModifierPlaceReservation (soft forced, hard never)
    bool bleu, rouge, ferie;
    bool refuse;
  };
  const Cas cas[] = {
      {"libre", Obstacle::Aucun, false, false, false, false, false},
      {"voeu seul", Obstacle::Voeu, false, false, false, false, false},
      {"dur", Obstacle::Occupe, false, false, false, false, true},
      {"dur, bleu force", Obstacle::Occupe, false, true, false, false, true},
      {"dur, ferie autorise", Obstacle::Occupe, false, false, false, true, true},
      {"dur, rouge force", Obstacle::Occupe, false, false, true, false, false},
      {"souple", Obstacle::IndispoCours, false, false, false, false, true},
      {"souple, ferie autorise", Obstacle::IndispoCours, false, false, false, true, true},
      {"souple, bleu force", Obstacle::IndispoCours, false, true, false, false, false},
      {"souple, rouge force", Obstacle::IndispoCours, false, false, true, false, false},
      {"ferie", Obstacle::Ferie, false, false, false, false, true},
      {"ferie, bleu force", Obstacle::Ferie, false, true, false, false, true},
      {"ferie, rouge force", Obstacle::Ferie, false, false, true, false, false},
      {"ferie autorise", Obstacle::Ferie, false, false, false, true, false},
      {"reservation, souple", Obstacle::IndispoCours, true, false, false, false, false},
      {"reservation, dur", Obstacle::Occupe, true, false, false, false, true},
      {"reservation, ferie", Obstacle::Ferie, true, false, false, false, true},
      {"reservation, ferie autorise", Obstacle::Ferie, true, false, false, true, false},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    Effacer();
    // Clearing the courses leaves the holidays. The one from an earlier case would refuse place 10
    // on week 2 in the cases that follow.
    feries->SupprimerNumeros(feries->GetNumerosArticles());
    const uint32_t c = CoursAvec(Prof, E::APoser, 0, S(1, 4));
    uint32_t autre = 0;
    switch (k.obstacle) {
      case Obstacle::Aucun: break;
      // The other course has the same teacher but shares just weeks 3 and 4 with the placement. A
      // clash on part of the weeks is enough to refuse all four.
      case Obstacle::Occupe: autre = CoursAvec(Prof, E::Pose, 10, S(3, 4)); break;
      // The course is unavailable on week 2 alone, again to show that one week out of four refuses
      // the whole placement.
      case Obstacle::IndispoCours: DispoCours(c, GD::GRDisponibilite, 10, 10, S(2, 2)); break;
      case Obstacle::Ferie: Ferie(EncodeDate(2025, 9, 8)); break;  // Monday of week 2: place 10 is Monday
      case Obstacle::Voeu: DispoCours(c, GD::GRVoeu, 10, 10, S(1, 4)); break;
    }
    // Taken once the obstacle is in place, so the comparison after a refusal covers the other
    // course as well as the one being placed.
    const auto avant = Photo();
    uint32_t dest = 0, hors = 0;
    const std::string message = Refus([&] {
      if (k.reservation)
        Service->ModifierPlaceReservation(c, dest, hors, 10, E::Pose, S(1, 4), k.ferie, false, DomainePlein,
                                          DomaineVide, false);
      else
        Service->ModifierPlace(c, dest, hors, 10, E::Pose, S(1, 4), k.bleu, k.rouge, k.ferie, false, DomainePlein,
                               DomaineVide, false);
    });
    if (k.refuse) {
      EXPECT_EQ(message, kAvecErreur);
      // A refusal must leave no half-done work, such as a course already split or the other course
      // already taken off.
      EXPECT_EQ(Photo(), avant);
      continue;
    }
    EXPECT_EQ(message, "");
    // The teacher must hold place 10 on all four weeks and no other place. In the case of a forced
    // hard symptom this map would look the same with the other course still there, which is why
    // that course's state is checked below.
    EXPECT_EQ(Occupation(Prof), (std::map<int32_t, TypeDomaine>{{10, S(1, 4)}}));
    ASSERT_TRUE(cours->ArticleExiste(dest));
    EXPECT_EQ(Lu(dest).Etat, E::Pose);
    // The course in the way was taken off.
    if (autre != 0) EXPECT_EQ(Lu(autre).Etat, E::APoser);
  }
}

TEST_F(CoursPlacement, UnVerrouillageResteSaufSiImpose) {
  struct Cas {
    E depart, demande, attendu;
  };
  // The stronger of the two states wins, in the order Pose, TjsPose, Impose. A plain placement
  // does not lower a lock, while asking for a stronger state raises it, as from TjsPose to Impose.
  const Cas cas[] = {{E::TjsPose, E::Pose, E::TjsPose},  {E::Impose, E::Pose, E::Impose},
                     {E::Impose, E::TjsPose, E::Impose}, {E::TjsPose, E::Impose, E::Impose},
                     {E::Pose, E::TjsPose, E::TjsPose},  {E::APoser, E::Pose, E::Pose}};
  for (const Cas& k : cas) {
    SCOPED_TRACE(static_cast<int>(k.depart) * 10 + static_cast<int>(k.demande));
    // Placed courses start at place 30 and end at 12, so the locked ones do move: the lock is kept
    // as a state but does not stop this placement.
    const uint32_t c = CoursAvec(Prof, k.depart, 30, S(1, 4));
    TypePlacement p;
    p.Place = 12;
    p.Etat = k.demande;
    const auto [dest, hors] = Placer(c, p);
    // The placement covers all the weeks of the course, so no part is left outside and the second
    // result is 0.
    EXPECT_EQ(hors, 0u);
    ASSERT_TRUE(cours->ArticleExiste(dest));
    EXPECT_EQ(Lu(dest).Etat, k.attendu);
    EXPECT_EQ(Lu(dest).Place, 12);
    // Without this the course of the previous case would still hold the teacher at place 12 on the
    // same weeks, and the next placement would be refused as a hard symptom.
    Effacer();
  }
}

TEST_F(CoursPlacement, LesSemainesLaisseesHorsDuPlacementSontSupprimeesSurDemande) {
  for (bool supprimer : {false, true}) {
    SCOPED_TRACE(supprimer);
    Effacer();
    const uint32_t c = CoursAvec(Prof, E::Pose, 10, S(1, 4));
    TypePlacement p;
    p.Place = 12;
    // The course has weeks 1 to 4 and is placed on 1 and 2, so weeks 3 and 4 are the part left
    // outside.
    p.Semaines = S(1, 2);
    p.SupprimerHors = supprimer;
    const auto [dest, hors] = Placer(c, p);
    ASSERT_TRUE(cours->ArticleExiste(dest));
    EXPECT_EQ(Lu(dest).Place, 12);
    if (supprimer) {
      EXPECT_EQ(hors, 0u);
      EXPECT_EQ(Occupation(Prof), (std::map<int32_t, TypeDomaine>{{12, S(1, 2)}}));
      // Nothing of the course is left on weeks 3 and 4.
      for (uint32_t n : cours->GetNumerosArticles()) EXPECT_TRUE((Lu(n).DomaineCours * S(3, 4)).EstVide()) << n;
    } else {
      // Without the deletion the course is split: weeks 3 and 4 live on in a course of their own,
      // still at place 10, whose number is answered.
      EXPECT_NE(hors, 0u);
      EXPECT_EQ(Occupation(Prof), (std::map<int32_t, TypeDomaine>{{10, S(3, 4)}, {12, S(1, 2)}}));
    }
  }
}

TEST_F(CoursPlacement, DroitsDuPlacementEtDeLaReservation) {
  struct Cas {
    bool reservation, modifier, reserver;
    std::string attendu;
  };
  // Each way of placing looks at its own right and neither right stands in for the other: holding
  // the booking right alone does not allow a plain placement, and the reverse.
  const Cas cas[] = {{false, true, false, ""},
                     {false, false, true, kDroits},
                     {true, false, true, ""},
                     {true, true, false, kDroits}};
  for (const Cas& k : cas) {
    SCOPED_TRACE(std::to_string(k.reservation) + std::to_string(k.modifier) + std::to_string(k.reserver));
    const uint32_t c = CoursAvec(Prof, E::APoser, 0, S(1, 4));
    Service->DroitModifier = k.modifier;
    Service->DroitReserver = k.reserver;
    const auto avant = Photo();
    uint32_t dest = 0, hors = 0;
    EXPECT_EQ(Refus([&] {
                if (k.reservation)
                  Service->ModifierPlaceReservation(c, dest, hors, 10, E::Pose, S(1, 4), false, false, DomainePlein,
                                                    DomaineVide, false);
                else
                  Placer(c, TypePlacement{});
              }),
              k.attendu);
    // The rights must be checked before anything is written, or at least the work undone, so a
    // refusal leaves the courses as they were.
    if (!k.attendu.empty()) EXPECT_EQ(Photo(), avant);
    Effacer();
  }
}

TEST_F(CoursPlacement, UnePlaceHorsDeLaGrilleEstRefuseeSansRienChanger) {
  const uint32_t c = CoursAvec(Prof, E::Pose, 10, S(1, 4));
  const auto avant = Photo();
  // These are the values on both sides of the range 0 to 99, then two further out. Place 100 is
  // what an unplaced course stores, yet it is refused as a target when the state asked for is a
  // placed one.
  for (int32_t place : {-1, kHorsGrille, kHorsGrille + 7, 1 << 30}) {
    SCOPED_TRACE(place);
    TypePlacement p;
    p.Place = place;
    EXPECT_EQ(Refus([&] { Placer(c, p); }), kContexte);
    // The same course serves for all four places, which works because each refusal leaves it at
    // place 10.
    EXPECT_EQ(Photo(), avant);
  }
  // Taken off the grid, a course has no place whatever the place given.
  TypePlacement p;
  // Place 42 is valid, on the Wednesday, so its absence from the result comes from the state asked
  // for and not from a range check.
  p.Place = 42;
  p.Etat = E::APoser;
  const auto [dest, hors] = Placer(c, p);
  ASSERT_TRUE(cours->ArticleExiste(dest));
  EXPECT_EQ(Lu(dest).Etat, E::APoser);
  EXPECT_EQ(Lu(dest).Place, kHorsGrille);
}

TEST_F(CoursPlacement, LePlacementEstJournaliseSurLeCoursDestination) {
  const uint32_t c = CoursAvec(Prof, E::APoser, 0, S(1, 4));
  const auto [dest, hors] = Placer(c, TypePlacement{});
  const int32_t placement = static_cast<int32_t>(TypeOperationUtilisateur::TO_CoursPlacement);
  V journalises;
  // Other operations may add entries of their own kind, so just those of the placing kind are
  // kept. Exactly one is expected, carrying the number answered by the placement and not
  // necessarily the one passed in.
  for (const auto& [genre, numero] : Entrees)
    if (genre == placement) journalises.push_back(numero);
  EXPECT_EQ(journalises, V{dest});
}

// --- states

TEST_F(CoursPlacement, TableDesTransitionsDEtat) {
  using F = std::function<Intf<IResultat>(TServiceCours&, const V&)>;
  // One row per operation: the states it accepts and the state it leads to. A starting state
  // missing from the set must be refused, even when the course is already in the target state, as
  // when locking a course that is Impose.
  struct Operation {
    const char* nom;
    F appeler;
    std::set<E> depart;
    E arrivee;
  };
  // With this option an error on a course comes back in the result instead of as an exception. The
  // operations below hold it by reference, so it has to outlive them.
  const auto o = OOT_ContinuerSiErreur;
  const Operation operations[] = {
      {"VerrouillerTableau", [&](TServiceCours& s, const V& t) { return s.VerrouillerTableau(t, o); },
       {E::Pose, E::TjsPose}, E::Impose},
      {"VerrouillerJauneTableau", [&](TServiceCours& s, const V& t) { return s.VerrouillerJauneTableau(t, o); },
       {E::Pose, E::Impose}, E::TjsPose},
      {"DeverrouillerTableau", [&](TServiceCours& s, const V& t) { return s.DeverrouillerTableau(t, o); },
       {E::Impose, E::TjsPose}, E::Pose},
      {"RendreNonPlacableTableau",
       [&](TServiceCours& s, const V& t) {
         // The list of resulting courses is not looked at: the checks below read the course under
         // its first number, which a change of state keeps.
         TCardinalDynArray dest;
         return s.RendreNonPlacableTableau(t, dest, o);
       },
       {E::EnEchec, E::APoser}, E::NonPlacable},
      {"RendrePlacableTableau",
       [&](TServiceCours& s, const V& t) {
         TCardinalDynArray dest;
         return s.RendrePlacableTableau(t, dest, o);
       },
       {E::NonPlacable}, E::APoser},
  };
  // Five operations on six starting states make 30 pairs, each with a new course of its own.
  const E etats[] = {E::EnEchec, E::Impose, E::TjsPose, E::Pose, E::APoser, E::NonPlacable};
  for (const Operation& op : operations) {
    for (E depart : etats) {
      SCOPED_TRACE(std::string(op.nom) + " depuis " + std::to_string(static_cast<int>(depart)));
      const uint32_t c = CoursAvec(Prof, depart, 10, S(1, 4));
      const TypeCours avant = Lu(c);
      Intf<IResultat> r = op.appeler(*Service, V{c});
      if (op.depart.count(depart)) {
        // A success may answer no result at all, hence the test for null before asking whether it
        // is an error. A refusal must answer one.
        EXPECT_FALSE(r && r->EstErreur()) << essai_services::MessageElement(r);
        EXPECT_EQ(Lu(c).Etat, op.arrivee);
        // Changing the state neither moves the course nor changes its weeks. An unplaced course
        // made NonPlacable and one made APoser again both stay at place 100.
        EXPECT_EQ(Lu(c).Place, avant.Place);
        EXPECT_EQ(Lu(c).DomaineCours, avant.DomaineCours);
      } else {
        ASSERT_TRUE(r);
        EXPECT_TRUE(r->EstErreur());
        EXPECT_EQ(essai_services::MessageElement(r), kImpossible);
        EXPECT_EQ(Lu(c).Etat, depart);
      }
    }
  }
}

TEST_F(CoursPlacement, EtatDUnPereParSesFilsEtRefusSurSemainesVerrouillees) {
  // A parent with a placed child and an unplaced one: locking locks the
  // placed child and the parent takes the dominant state of its children.
  const uint32_t pere = CoursPlace(kHorsGrille, 1, S(1, 4), E::APoser, P::CoursPere);
  const uint32_t place = CoursAvec(Prof, E::Pose, 10, S(1, 2));
  const uint32_t nonPlace = CoursAvec(Prof, E::APoser, 0, S(3, 4));
  for (uint32_t f : {place, nonPlace}) {
    // The courses are first made as ordinary ones, then marked as children and tied to the parent.
    // Both are needed: the mark is on the course, the tie is a separate article.
    ModifierCours(f, [](TypeCours& k) { k.ParenteCours = P::CoursFils; });
    Fils(pere, f);
  }
  Intf<IResultat> r = Service->VerrouillerTableau(V{pere}, OOT_ContinuerSiErreur);
  // The unplaced child would be refused if locked by itself, as the table of transitions shows.
  // Reached through its parent it is passed over without an error.
  EXPECT_FALSE(r && r->EstErreur()) << essai_services::MessageElement(r);
  EXPECT_EQ(Lu(place).Etat, E::Impose);
  EXPECT_EQ(Lu(nonPlace).Etat, E::APoser);
  EXPECT_EQ(Lu(pere).Etat, EtatCoursDominant(E::Impose, E::APoser));

  // All the potential weeks locked: nothing changes.
  temps.SetDomaineVerrouillage(S(1, 4));
  // The placed child is Impose on weeks 1 and 2, both within the locked weeks 1 to 4. Its state
  // alone would allow unlocking, so the refusal comes from the locked weeks.
  r = Service->DeverrouillerTableau(V{place}, OOT_ContinuerSiErreur);
  ASSERT_TRUE(r);
  EXPECT_EQ(essai_services::MessageElement(r), kHorsDomaine);
  EXPECT_EQ(Lu(place).Etat, E::Impose);
}

TEST_F(CoursPlacement, DepositionnerSelonLEtatEtLeVerrouillage) {
  struct Cas {
    E depart;
    bool verrou;
    E attendu;
  };
  // With the flag set, the two locked states stay in place; without it they come off the grid like
  // the others. A course left as it was is not an error, and NonPlacable does not turn into
  // APoser.
  const Cas cas[] = {{E::Pose, true, E::APoser},      {E::Impose, true, E::Impose},   {E::TjsPose, true, E::TjsPose},
                     {E::Impose, false, E::APoser},   {E::TjsPose, false, E::APoser}, {E::EnEchec, true, E::APoser},
                     {E::APoser, true, E::APoser},    {E::NonPlacable, true, E::NonPlacable}};
  for (const Cas& k : cas) {
    SCOPED_TRACE(std::to_string(static_cast<int>(k.depart)) + (k.verrou ? " verrou" : ""));
    const uint32_t c = CoursAvec(Prof, k.depart, 10, S(1, 4));
    const auto avant = Photo();
    TCardinalDynArray dest;
    Intf<IResultat> r = Service->DepositionnerTableau(V{c}, k.verrou, DomainePlein, 0, dest, OOT_ContinuerSiErreur);
    EXPECT_FALSE(r && r->EstErreur()) << essai_services::MessageElement(r);
    // The course is answered even when nothing was done to it, so a caller gets one number for the
    // one course given.
    ASSERT_EQ(dest.size(), 1u);
    ASSERT_TRUE(cours->ArticleExiste(dest[0]));
    EXPECT_EQ(Lu(dest[0]).Etat, k.attendu);
    // This also covers APoser, which is already off the grid and must not be rewritten in any of
    // the fields compared.
    if (k.attendu == k.depart) EXPECT_EQ(Photo(), avant);
    if (k.attendu == E::APoser) EXPECT_EQ(Lu(dest[0]).Place, kHorsGrille);
    Effacer();
  }
}

TEST_F(CoursPlacement, DepositionnerSurUnePartieDesSemaines) {
  const uint32_t c = CoursAvec(Prof, E::Pose, 10, S(1, 4));
  TCardinalDynArray dest;
  // Weeks outside the course: refused.
  Intf<IResultat> r = Service->DepositionnerTableau(V{c}, true, S(20, 30), 0, dest, OOT_ContinuerSiErreur);
  ASSERT_TRUE(r);
  EXPECT_EQ(essai_services::MessageElement(r), kHorsDomaine);
  EXPECT_EQ(Lu(c).Etat, E::Pose);

  r = Service->DepositionnerTableau(V{c}, true, S(1, 2), 0, dest, OOT_ContinuerSiErreur);
  EXPECT_FALSE(r && r->EstErreur()) << essai_services::MessageElement(r);
  // Weeks 1 and 2 leave the grid and weeks 3 and 4 keep place 10, so taking off part of the weeks
  // splits the course.
  EXPECT_EQ(Occupation(Prof), (std::map<int32_t, TypeDomaine>{{10, S(3, 4)}}));
  // The same list served for the refused call before, so a size of 1 also shows that nothing from
  // that call is still in it.
  ASSERT_EQ(dest.size(), 1u);
  ASSERT_TRUE(cours->ArticleExiste(dest[0]));
}

// --- swapping

TEST_F(CoursPlacement, PermuterEchangeLesSemainesCommunesSeulement) {
  // The courses share weeks 3 and 4. They have different teachers so that each one's moves can be
  // followed by teacher and the swap itself raises no clash.
  const uint32_t c1 = CoursAvec(Prof, E::Pose, 10, S(1, 4));
  const uint32_t c2 = CoursAvec(Prof2, E::TjsPose, 30, S(3, 6));
  uint32_t p1 = 0, p2 = 0;
  EXPECT_EQ(Refus([&] { Service->Permuter(c1, c2, DomainePlein, DomainePlein, p1, p2); }), "");
  // The first course keeps weeks 1 and 2 at place 10 and moves weeks 3 and 4 to place 30. The
  // second does the reverse with weeks 3 and 4 and keeps 5 and 6 at place 30.
  EXPECT_EQ(Occupation(Prof), (std::map<int32_t, TypeDomaine>{{10, S(1, 2)}, {30, S(3, 4)}}));
  EXPECT_EQ(Occupation(Prof2), (std::map<int32_t, TypeDomaine>{{10, S(3, 4)}, {30, S(5, 6)}}));
  ASSERT_TRUE(cours->ArticleExiste(p1));
  ASSERT_TRUE(cours->ArticleExiste(p2));
  // Each part keeps the state of its course.
  EXPECT_EQ(Lu(p1).Etat, E::Pose);
  EXPECT_EQ(Lu(p1).Place, 30);
  EXPECT_EQ(Lu(p2).Etat, E::TjsPose);
  EXPECT_EQ(Lu(p2).Place, 10);
}

TEST_F(CoursPlacement, PermuterDeuxSemainesDifferentesEchangeAussiLesSemaines) {
  const uint32_t c1 = CoursAvec(Prof, E::Pose, 10, S(1, 4));
  const uint32_t c2 = CoursAvec(Prof2, E::Pose, 30, S(5, 8));
  uint32_t p1 = 0, p2 = 0;
  // The courses have no week in common, so the weeks given make the pair: week 2 at place 10
  // against week 6 at place 30. Each part takes both the place and the week of the other, which
  // needs a change of weeks on top of the move.
  EXPECT_EQ(Refus([&] { Service->Permuter(c1, c2, S(2, 2), S(6, 6), p1, p2); }), "");
  EXPECT_EQ(Occupation(Prof), (std::map<int32_t, TypeDomaine>{{10, essai_services::Semaines({1, 3, 4})},
                                                              {30, S(6, 6)}}));
  EXPECT_EQ(Occupation(Prof2), (std::map<int32_t, TypeDomaine>{{10, S(2, 2)},
                                                               {30, essai_services::Semaines({5, 7, 8})}}));
  ASSERT_TRUE(cours->ArticleExiste(p1));
  ASSERT_TRUE(cours->ArticleExiste(p2));
  EXPECT_EQ(Lu(p1).Place, 30);
  EXPECT_EQ(Lu(p2).Place, 10);
}

TEST_F(CoursPlacement, PermuterEstDefaitEntierementQuandLeChangementDeSemainesEchoue) {
  const uint32_t c1 = CoursAvec(Prof, E::Pose, 10, S(1, 4));
  const uint32_t c2 = CoursAvec(Prof2, E::Pose, 30, S(5, 8));
  const auto avant = Photo();
  // The snapshot covers the courses only, so the links are counted apart to show that splitting
  // left none behind.
  const size_t nbRelations = relations->GetNumerosArticles().size();
  Service->SemainesRefusees = true;
  uint32_t p1 = 0, p2 = 0;
  // The message of the failing step must come out as it is, not replaced by a general one, even
  // though the whole swap is undone.
  EXPECT_EQ(Refus([&] { Service->Permuter(c1, c2, S(2, 2), S(6, 6), p1, p2); }), kSemainesRefusees);
  EXPECT_EQ(Photo(), avant);
  EXPECT_EQ(relations->GetNumerosArticles().size(), nbRelations);
  EXPECT_EQ(Occupation(Prof), (std::map<int32_t, TypeDomaine>{{10, S(1, 4)}}));
  EXPECT_EQ(Occupation(Prof2), (std::map<int32_t, TypeDomaine>{{30, S(5, 8)}}));
  // A split that was not undone could leave parent links; the courses started with none.
  EXPECT_EQ(parentes->GetNumerosArticles().size(), 0u);
}

TEST_F(CoursPlacement, PermuterRefuse) {
  const uint32_t place = CoursAvec(Prof, E::Pose, 10, S(1, 4));
  const uint32_t autre = CoursAvec(Prof2, E::Pose, 30, S(1, 4));
  const uint32_t nonPlace = CoursAvec(Prof2, E::APoser, 0, S(1, 4));
  const uint32_t loin = CoursAvec(Prof2, E::Pose, 50, S(20, 24));
  struct Cas {
    const char* nom;
    uint32_t c1, c2;
    TypeDomaine d1, d2;
    bool droit;
    std::string attendu;
  };
  // Each row breaks one condition. The last uses a pair that could be swapped, so the missing
  // right is the sole reason for its refusal.
  const Cas cas[] = {
      {"cours non place", place, nonPlace, DomainePlein, DomainePlein, true, kContexte},
      {"cours absent", place, 9999, DomainePlein, DomainePlein, true, kContexte},
      {"le meme cours", place, place, DomainePlein, DomainePlein, true, kContexte},
      {"aucune semaine commune", place, loin, DomainePlein, DomainePlein, true, kContexte},
      {"semaines hors du cours", place, autre, S(30, 40), DomainePlein, true, kContexte},
      {"sans le droit", place, autre, DomainePlein, DomainePlein, false, kDroits},
  };
  // One snapshot is enough for all rows, since no refused swap may change anything.
  const auto avant = Photo();
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    Service->DroitModifier = k.droit;
    uint32_t p1 = 0, p2 = 0;
    EXPECT_EQ(Refus([&] { Service->Permuter(k.c1, k.c2, k.d1, k.d2, p1, p2); }), k.attendu);
    EXPECT_EQ(Photo(), avant);
  }
}

// --- replacing a resource while placing

TEST_F(CoursPlacement, RemplacerUneRessourceEtPlacerAvecLeDrapeauDesFeries) {
  Ferie(EncodeDate(2025, 9, 8));  // Monday of week 2
  // The holiday was created before the loop and outlives the clearing of the courses, so both
  // passes meet it and differ by the flag alone.
  for (bool ferie : {false, true}) {
    SCOPED_TRACE(ferie);
    Effacer();
    // Place 30 is on a Tuesday, so the course does not start on the holiday; it meets it by moving
    // to place 10.
    const uint32_t c = CoursAvec(Prof, E::Pose, 30, S(1, 4));
    const auto avant = Photo();
    uint32_t dest = 0;
    TypeParametresDiagnostic diagnostic;
    Clear(diagnostic);
    const std::string message = Refus([&] {
      Service->RemplacerRessourcesEtModifierPlace(c, dest, Prof, Prof2, DomainePlein, 10, ferie, false, diagnostic);
    });
    if (!ferie) {
      // Place 10 is on the Monday of week 2: the whole change is undone.
      EXPECT_EQ(message, kAvecErreur);
      EXPECT_EQ(Photo(), avant);
      // The snapshot says nothing of who teaches the course. The occupation of both teachers is
      // what shows that the replacement was undone along with the move.
      EXPECT_EQ(Occupation(Prof), (std::map<int32_t, TypeDomaine>{{30, S(1, 4)}}));
      EXPECT_TRUE(Occupation(Prof2).empty());
      continue;
    }
    EXPECT_EQ(message, "");
    ASSERT_TRUE(cours->ArticleExiste(dest));
    // The replacement covers all the weeks, so the first teacher holds nothing any more and the
    // second holds place 10 on weeks 1 to 4, the holiday week included.
    EXPECT_TRUE(Occupation(Prof).empty());
    EXPECT_EQ(Occupation(Prof2), (std::map<int32_t, TypeDomaine>{{10, S(1, 4)}}));
  }
}

}  // namespace kc::essai_cours_placement
