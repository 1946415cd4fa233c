// The zones of places and weeks of the data services: the edge cases, a
// randomised run against a plain place x week model, the copies, the
// partition colours and the deletion of a course relation with its links.
#include <gtest/gtest.h>

#include <array>
#include <bitset>
#include <random>

#include "model/Cours.h"
#include "model/DemandesReservation.h"
#include "model/DisponibilitesRessources.h"
#include "model/Partitions.h"
#include "model/RelationsCours.h"
#include "model/RelationsDemandesReservation.h"
#include "model/Ressources.h"
#include "services/ServiceKC.h"
#include "tests/model/DomainesEssai.h"
#include "tests/services/ServicesRacineEssai.h"
#include "tests/services/ZonesEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_services_zones {

using namespace kc;
using essai_services::RacineDesServices;

namespace {

constexpr auto Voeu = TypeGenreDisponibilite::GRVoeu;
// Despite its name, this genre marks unavailability: adding it takes away the wishes on the same
// places and weeks.
constexpr auto Indispo = TypeGenreDisponibilite::GRDisponibilite;

// Both ends are included: taking weeks 1 to 10 from the full domain leaves 11 to 52.
TypeDomaine Semaines(int de, int a) { return essai_domaines::Intervalle(de, a); }
using essai_zones::TypeZone;

class Zones : public RacineDesServices {
 protected:
  void SetUp() override {
    RacineDesServices::SetUp();
    Donnee = Service<TServiceDonnee>();
    // One record serves for both teachers; the name alone changes between the two creations.
    TypeRessource r;
    Racine->XiRessource()->InitialiserRessource(r, TypeGenreRessource::Professeur);
    r.Nom = "Durand";
    Prof = Racine->XiRessource()->Creer(r);
    r.Nom = "Martin";
    Autre = Racine->XiRessource()->Creer(r);
  }
  // An owner of 0 stands for Prof. The result goes in holding a new object and must come back
  // null, so the check shows that the service cleared it.
  void Ajouter(int32_t debut, int32_t fin, TypeGenreDisponibilite g, TypeDomaine d, uint32_t p = 0) {
    Intf<IResultat> r = Resultat<TResultat>();
    Donnee->AjouterDisponibiliteRessource(p ? p : Prof, debut, fin, g, d, r);
    EXPECT_FALSE(r);
  }
  void Enlever(int32_t debut, int32_t fin, TypeGenreDisponibilite g, TypeDomaine d) {
    Donnee->EnleverDisponibiliteRessource(Prof, debut, fin, g, d);
  }
  template <class R>
  static Intf<IResultat> Resultat() {
    // The new object is converted to its interface before Intf takes hold of it.
    return Intf<IResultat>(static_cast<IResultat*>(Nouveau<R>()));
  }
  // The resource's zones, sorted by genre then first place.
  std::vector<TypeZone> ZonesDe(uint32_t p = 0) {
    std::vector<TypeZone> z;
    TXiDisponibiliteRessource* t = Racine->XiDisponibiliteRessource();
    for (uint32_t n : t->GetDisponibilitesDeRessource(p ? p : Prof)) {
      const TypeDisponibiliteRessource* d = t->Donnees(n);
      z.push_back({d->Genre, d->PlaceDebut, d->PlaceFin, d->DomaineDisponibilite});
    }
    // Record numbers say nothing about position, so the zones are sorted before comparison. Zones
    // of one genre share no place, which makes genre and first place enough for a fixed order.
    // Wishes come before unavailabilities.
    std::sort(z.begin(), z.end(), [](const TypeZone& a, const TypeZone& b) {
      return std::tie(a.Genre, a.Debut) < std::tie(b.Genre, b.Debut);
    });
    return z;
  }

  TServiceDonnee* Donnee = nullptr;
  uint32_t Prof = 0, Autre = 0;
};

}  // namespace

TEST_F(Zones, CasDuCahier) {
  const TypeDomaine tout = DomainePlein;
  // Adding inside a zone of the same kind and weeks that covers it.
  Ajouter(1, 10, Voeu, tout);
  // Places 5 to 6 and weeks 1 to 10 are already covered, so the larger zone must be neither split
  // nor doubled.
  Ajouter(5, 6, Voeu, Semaines(1, 10));
  EXPECT_EQ(ZonesDe(), (std::vector<TypeZone>{{Voeu, 1, 10, tout}}));
  // Touching with the same weeks: joined; with other weeks: two records.
  Ajouter(11, 12, Voeu, tout);
  EXPECT_EQ(ZonesDe(), (std::vector<TypeZone>{{Voeu, 1, 12, tout}}));
  // Place 13 touches place 12, but a zone has a single set of weeks for all its places, so the two
  // cannot be joined.
  Ajouter(13, 14, Voeu, Semaines(1, 5));
  EXPECT_EQ(ZonesDe().size(), 2u);
  Donnee->SupprimerDisponibilitesRessource(Prof);
  EXPECT_TRUE(ZonesDe().empty());

  // Removing places 4..5 on every week; then only weeks 1 to 10.
  Ajouter(1, 10, Indispo, tout);
  Enlever(4, 5, Indispo, tout);
  // Cutting out the middle shortens the zone to 1..3 and leaves 6..10 as a second record with the
  // same weeks.
  EXPECT_EQ(ZonesDe(), (std::vector<TypeZone>{{Indispo, 1, 3, tout}, {Indispo, 6, 10, tout}}));
  Donnee->SupprimerDisponibilitesRessource(Prof);
  Ajouter(1, 10, Indispo, tout);
  Enlever(4, 5, Indispo, Semaines(1, 10));
  // Places 4 and 5 lose weeks 1 to 10 and keep 11 to 52. Their weeks now differ from those of
  // their neighbours, hence three records.
  EXPECT_EQ(ZonesDe(), (std::vector<TypeZone>{
                           {Indispo, 1, 3, tout}, {Indispo, 4, 5, Semaines(11, 52)}, {Indispo, 6, 10, tout}}));
  Donnee->SupprimerDisponibilitesRessource(Prof);

  // An unavailability removes the wishes under it.
  Ajouter(1, 10, Voeu, tout);
  Ajouter(3, 4, Indispo, Semaines(1, 20));
  // The wish is cut in the same way: on places 3 and 4 it keeps weeks 21 to 52, the ones the
  // unavailability leaves free.
  EXPECT_EQ(ZonesDe(), (std::vector<TypeZone>{{Voeu, 1, 2, tout},
                                              {Voeu, 3, 4, Semaines(21, 52)},
                                              {Voeu, 5, 10, tout},
                                              {Indispo, 3, 4, Semaines(1, 20)}}));
  // A wish entirely inside an unavailability adds nothing.
  const auto avant = ZonesDe();
  // Weeks 2 to 5 fall within the unavailable weeks 1 to 20, so unavailability wins whichever of
  // the two was added first.
  Ajouter(3, 4, Voeu, Semaines(2, 5));
  EXPECT_EQ(ZonesDe(), avant);
}

TEST_F(Zones, IntervalleRenverseOuProprietaireAbsent) {
  Ajouter(1, 10, Voeu, DomainePlein);
  const auto avant = ZonesDe();
  // A first place above the last changes nothing, adding or removing.
  Ajouter(8, 3, Voeu, DomainePlein);
  Ajouter(8, 3, Indispo, DomainePlein);
  Enlever(8, 3, Voeu, DomainePlein);
  EXPECT_EQ(ZonesDe(), avant);
  // Neither teacher of the fixture has this number. The three calls must pass without raising, and
  // without touching Prof's zones.
  Ajouter(1, 5, Voeu, DomainePlein, Prof + 100);
  Donnee->EnleverDisponibiliteRessource(Prof + 100, 1, 5, Voeu, DomainePlein);
  Donnee->SupprimerDisponibilitesRessource(Prof + 100);
  EXPECT_EQ(ZonesDe(), avant);
}

namespace {

// The plain model: one bit per (place, week) and genre.
constexpr int kPlaces = 24;
// Serves as the reference for the random run: it works cell by cell, with no notion of zones to
// split or join, so its rules stay simple enough to check by eye.
struct TModele {
  // The week is the bit index, so 53 bits hold weeks 1 to 52 and bit 0 stays unused.
  std::array<std::bitset<53>, kPlaces> Voeux{}, Indispos{};

  void Ajouter(int debut, int fin, TypeGenreDisponibilite g, const TypeDomaine& d) {
    for (int p = debut; p <= fin; ++p)
      for (int w = 1; w <= 52; ++w) {
        if (!d.Contient(w)) continue;
        // An unavailability takes the cell over and erases the wish there.
        if (g == Indispo) {
          Indispos[static_cast<size_t>(p)].set(static_cast<size_t>(w));
          Voeux[static_cast<size_t>(p)].reset(static_cast<size_t>(w));
        } else if (!Indispos[static_cast<size_t>(p)].test(static_cast<size_t>(w))) {
          Voeux[static_cast<size_t>(p)].set(static_cast<size_t>(w));
        }
      }
  }
  void Enlever(int debut, int fin, TypeGenreDisponibilite g, const TypeDomaine& d) {
    // One genre is cleared and the other left alone: removing an unavailability does not bring
    // back the wishes it had erased.
    auto& cases = g == Voeu ? Voeux : Indispos;
    for (int p = debut; p <= fin; ++p)
      for (int w = 1; w <= 52; ++w)
        if (d.Contient(w)) cases[static_cast<size_t>(p)].reset(static_cast<size_t>(w));
  }
};

TypeDomaine DomaineAuHasard(std::mt19937& alea) {
  std::uniform_int_distribution<int> semaine(1, 52);
  int a = semaine(alea), b = semaine(alea);
  // The two draws come in any order, and the interval needs its lower week first.
  if (a > b) std::swap(a, b);
  // Now and then a domain of scattered weeks.
  if (alea() % 4 == 0) {
    TypeDomaine d;
    // The six draws may repeat a week, so the domain holds between one and six weeks.
    for (int i = 0; i < 6; ++i) d.AjouterSemaine(semaine(alea));
    return d;
  }
  return Semaines(a, b);
}

}  // namespace

TEST_F(Zones, ParcoursAuHasardContreLeModele) {
  for (uint32_t graine : {1u, 2u, 3u, 4u, 5u, 6u}) {
    SCOPED_TRACE("graine " + std::to_string(graine));
    // Even seeds: additions of one genre only (wishes, then
    // unavailabilities), where no removal splits a zone.
    const bool ajoutsSeuls = graine % 2 == 0;
    // Seeds 2 and 6 add wishes and seed 4 adds unavailabilities; odd seeds mix both genres and do
    // not use this value.
    const TypeGenreDisponibilite genreSeul = graine % 4 == 0 ? Indispo : Voeu;
    // The model starts empty for each seed, so the zones of the previous seed have to go as well.
    Donnee->SupprimerDisponibilitesRessource(Prof);
    // A fixed seed makes a failing run repeatable with the same standard library.
    std::mt19937 alea(graine);
    std::uniform_int_distribution<int> place(0, kPlaces - 1);
    TModele modele;
    for (int etape = 0; etape < 120; ++etape) {
      int debut = place(alea), fin = place(alea);
      // Reversed intervals are put in order here; they have a test of their own above.
      if (debut > fin) std::swap(debut, fin);
      const TypeGenreDisponibilite g = ajoutsSeuls ? genreSeul : alea() % 2 ? Voeu : Indispo;
      const TypeDomaine d = DomaineAuHasard(alea);
      // In mixed runs about two steps in three add and the others remove. Service and model
      // receive the same arguments each time.
      if (ajoutsSeuls || alea() % 3 != 0) {
        Ajouter(debut, fin, g, d);
        modele.Ajouter(debut, fin, g, d);
      } else {
        Enlever(debut, fin, g, d);
        modele.Enlever(debut, fin, g, d);
      }
      const std::vector<TypeZone> zones = ZonesDe();
      // The stored zones are painted back onto an empty grid, which can then be compared with the
      // model cell by cell.
      TModele vu;
      for (const TypeZone& z : zones) {
        // A reversed zone would paint no cell and so escape the comparison; it has to be caught
        // here.
        ASSERT_LE(z.Debut, z.Fin);
        for (int p = z.Debut; p <= z.Fin; ++p)
          for (int w = 1; w <= 52; ++w)
            if (z.Domaine.Contient(w)) {
              auto& cases = z.Genre == Voeu ? vu.Voeux : vu.Indispos;
              // Invariant 1: one genre's intervals are disjoint.
              ASSERT_FALSE(cases[static_cast<size_t>(p)].test(static_cast<size_t>(w))) << "step " << etape;
              cases[static_cast<size_t>(p)].set(static_cast<size_t>(w));
            }
      }
      for (size_t i = 0; i < zones.size(); ++i)
        for (size_t j = i + 1; j < zones.size(); ++j) {
          const TypeZone& a = zones[i];
          const TypeZone& b = zones[j];
          if (a.Genre != b.Genre) continue;
          // Stricter than the cell check: two zones of one genre may not share a place even when
          // their weeks differ. Wishes on 1..10 for weeks 1 to 5 and on 3..4 for weeks 6 to 9
          // would fail.
          ASSERT_TRUE(a.Fin < b.Debut || b.Fin < a.Debut) << a << " " << b << " step " << etape;
          // Invariant 2, in runs of additions only: touching zones have
          // other weeks (a removal splits without merging, and adding an
          // unavailability removes wishes).
          if (ajoutsSeuls && (a.Fin + 1 == b.Debut || b.Fin + 1 == a.Debut)) {
            // Zones 1..4 and 5..8 with equal weeks should have been joined into 1..8 when the
            // second was added.
            ASSERT_NE(a.Domaine, b.Domaine) << a << " " << b << " step " << etape;
          }
        }
      // The same cells as the model; invariant 3 follows from the model.
      for (int p = 0; p < kPlaces; ++p) {
        // Comparing the whole set of weeks catches both a missing cell and one too many.
        ASSERT_EQ(vu.Voeux[static_cast<size_t>(p)], modele.Voeux[static_cast<size_t>(p)]) << "place " << p;
        ASSERT_EQ(vu.Indispos[static_cast<size_t>(p)], modele.Indispos[static_cast<size_t>(p)]) << "place " << p;
        ASSERT_TRUE((vu.Voeux[static_cast<size_t>(p)] & vu.Indispos[static_cast<size_t>(p)]).none());
      }
    }
  }
  // A single check after all the seeds is enough to show that no step left a transaction open.
  EXPECT_FALSE(TransactionOuverte());
}

TEST_F(Zones, CopiesEtSuppressions) {
  Ajouter(1, 3, Voeu, DomainePlein);
  Ajouter(5, 6, Indispo, Semaines(1, 4));
  // Autre gets a zone of its own first, so the equality below also proves that copying replaces
  // what the target had.
  Ajouter(10, 12, Voeu, Semaines(3, 3), Autre);
  Donnee->DupliquerDisponibilitesRessource(Prof, Autre);
  EXPECT_EQ(ZonesDe(Autre), ZonesDe());

  TypeCours c;
  Racine->XiCours()->InitialiserArticle(c);
  const auto refs = essai_placement::CreerReferencesCours(*Racine);
  essai_placement::NommerReferencesCours(refs, c);
  // Both courses come from the same record and share its references; what sets them apart here is
  // their number.
  const uint32_t cours1 = Racine->XiCours()->Creer(c);
  const uint32_t cours2 = Racine->XiCours()->Creer(c);
  Intf<IResultat> r;
  Donnee->AjouterDisponibiliteCours(cours1, 2, 4, Voeu, DomainePlein, r);
  Donnee->AjouterDisponibiliteCours(cours1, 7, 8, Indispo, DomainePlein, r);
  TXiDisponibiliteCours* zc = Racine->XiDisponibiliteCours();
  // A new course zone is stored with the base.
  for (uint32_t n : zc->Numeros()) EXPECT_EQ(zc->Donnees(n)->Persistance, TypePersistance::epBase);
  TypeDisponibiliteCours locale;
  zc->InitialiserArticle(locale);
  locale.NumeroCours = cours2;
  locale.PlaceDebut = locale.PlaceFin = 20;
  locale.DomaineDisponibilite = DomainePlein;
  locale.Genre = Indispo;
  locale.Persistance = TypePersistance::epLocale;
  // Created directly in the table because the service stores its course zones with epBase, as
  // checked just above.
  zc->Creer(locale);
  Donnee->DupliquerDisponibilitesCours(cours1, cours2);
  int deCours2 = 0, locales = 0;
  for (uint32_t n : zc->Numeros())
    if (zc->Donnees(n)->NumeroCours == cours2) {
      ++deCours2;
      locales += zc->Donnees(n)->Persistance == TypePersistance::epLocale;
    }
  // Two zones copied from cours1 plus the local one. Unlike the resource copy above, this copy
  // leaves a local zone of the target in place.
  EXPECT_EQ(deCours2, 3);
  EXPECT_EQ(locales, 1);
  // Takes 2..4 away from cours2. The next call removes both zones of cours1, which leaves the
  // copied unavailability starting at 7 and the local zone at 20.
  Donnee->SupprimerDisponibilitesCoursDeGenre(cours2, Voeu);
  Donnee->SupprimerDisponibilitesCours(cours1);
  std::vector<int32_t> restes;
  for (uint32_t n : zc->Numeros()) restes.push_back(zc->Donnees(n)->PlaceDebut);
  std::sort(restes.begin(), restes.end());
  EXPECT_EQ(restes, (std::vector<int32_t>{7, 20}));
}

TEST_F(Zones, CouleursDesPartitions) {
  TypeRessource r;
  Racine->XiRessource()->InitialiserRessource(r, TypeGenreRessource::Classe);
  r.Nom = "6A";
  const uint32_t classe = Racine->XiRessource()->Creer(r);
  // Each partition starts with its own colour, so one left untouched can be recognised afterwards.
  auto partition = [&](const std::string& nom, TColor couleur) {
    TypePartition p;
    Racine->XiPartition()->InitialiserArticle(p);
    p.NumeroClasse = classe;
    p.Nom = nom;
    p.CouleurParties = couleur;
    return Racine->XiPartition()->Creer(p);
  };
  // The part is created as a resource first, since the link to the partition needs its number.
  auto partie = [&](uint32_t partition, TypeGenreRessource genre, const std::string& nom) {
    TypeRessource x;
    Racine->XiRessource()->InitialiserRessource(x, genre);
    x.Nom = nom;
    TypeRelationRessourcePartition rel;
    rel.NumeroRessource = Racine->XiRessource()->Creer(x);
    rel.NumeroPartition = partition;
    Racine->XiRelationRessourcePartition()->Creer(rel);
  };
  const uint32_t defaut = partition("", 0x123456);
  const uint32_t p1 = partition("P1", 0x111111);
  const uint32_t p2 = partition("P2", 0x222222);
  const uint32_t p3 = partition("P3", 0x333333);
  partie(p1, TypeGenreRessource::TD, "TD1");
  partie(p3, TypeGenreRessource::Option, "Latin");
  // One call handles the whole class; the colour follows the genre of the parts linked to each
  // partition.
  Donnee->RecolorerPartitionsClasse(classe);
  auto couleur = [&](uint32_t p) { return Racine->XiPartition()->Donnees(p)->CouleurParties; };
  // TColor keeps blue in the high byte and red in the low one, so 0x808000 is teal and the
  // 0x00FFFF expected below is yellow.
  EXPECT_EQ(couleur(p1), 0x808000);  // teal
  // P2 has no part linked to it, so there is no genre to choose a colour from.
  EXPECT_EQ(couleur(p2), 0x222222);  // unchanged
  EXPECT_EQ(couleur(p3), 0x800080);  // purple
  EXPECT_EQ(couleur(defaut), 0x00FFFF);
}

namespace {

// A persistence that refuses every change.
class TPersistanceQuiRefuse : public TImplemente<TObjetInterfacable, IPersistanceXi> {
 public:
  // The exception comes from the storage step, which lets a test make a table operation fail on
  // demand.
  uint32_t Creer(const void*) override { throw Exception("refusé"); }
  void Modifier(uint32_t, const void*) override { throw Exception("refusé"); }
  void Supprimer(uint32_t) override { throw Exception("refusé"); }
  void SupprimerNumeros(std::span<const uint32_t>) override { throw Exception("refusé"); }
  void GetNom(std::string& nom) override { nom = "refus"; }
};

}  // namespace

TEST_F(Zones, RelationDeCoursEtSesLiens) {
  // The records are built in order of dependence: course, relation to Prof, request made by Prof,
  // then the link that joins request and relation.
  const auto refs = essai_placement::CreerReferencesCours(*Racine);
  TypeCours c;
  Racine->XiCours()->InitialiserArticle(c);
  essai_placement::NommerReferencesCours(refs, c);
  const uint32_t cours = Racine->XiCours()->Creer(c);
  TypeRelationCours rc;
  Racine->XiRelationCours()->InitialiserArticle(rc);
  rc.NumeroCours = cours;
  rc.NumeroRessource = Prof;
  const uint32_t relation = Racine->XiRelationCours()->Creer(rc);
  TypeDemandeReservation d;
  Racine->XiDemandeReservation()->InitialiserArticle(d);
  d.GenreDemandeur = TypeDemandeurDemandeReservation::ddrProfesseur;
  d.NumeroDemandeur = Prof;
  const uint32_t demande = Racine->XiDemandeReservation()->Creer(d);
  TypeRelationDemandeReservationRelationCours lien;
  lien.NumeroDemandeReservation = demande;
  lien.NumeroRelationCours = relation;
  TXiRelationDemandeReservationRelationCours* liens = Racine->XiRelationDemandeReservationRelationCours();
  const uint32_t numeroLien = liens->Creer(lien);

  // The relation's deletion fails: the links come back.
  Intf<IPersistanceXi> refus(Nouveau<TPersistanceQuiRefuse>());
  // The refusal is set on the relations table alone, so deleting the links can succeed before the
  // relation's own deletion fails. The local refus keeps the object alive meanwhile.
  Racine->XiRelationCours()->SetPersistance(refus.get());
  EXPECT_THROW(Donnee->SupprimerRelationCoursEtLiens(relation), Exception);
  // Taken off again before the second attempt, which would otherwise fail in the same way.
  Racine->XiRelationCours()->SetPersistance(nullptr);
  // The link must exist under its old number, which shows that its deletion was undone and not
  // merely followed by a new creation.
  EXPECT_TRUE(liens->ArticleExiste(numeroLien));
  EXPECT_TRUE(Racine->XiRelationCours()->ArticleExiste(relation));
  EXPECT_FALSE(TransactionOuverte());

  // The same call with nothing to refuse it removes the link and the relation together.
  Donnee->SupprimerRelationCoursEtLiens(relation);
  EXPECT_FALSE(liens->ArticleExiste(numeroLien));
  EXPECT_FALSE(Racine->XiRelationCours()->ArticleExiste(relation));
}

}  // namespace essai_services_zones
