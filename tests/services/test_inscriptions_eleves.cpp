// The enrolments of the student service: entry (extension, absorption,
// refusals, the rule of links by students), re-dating (merges, refusals,
// clean-ups of marks data and partition links), leaving, transfer and the
// bulk changes, with the rights asked of callers from another process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "clientserver/orders/AppelExterieur.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/Devoirs.h"
#include "model/Eleves.h"
#include "model/LiensNotation.h"
#include "model/ModelesCours.h"
#include "model/ParametresConfiguration.h"
#include "model/ParametresTemps.h"
#include "model/Partitions.h"
#include "model/PeriodesNotation.h"
#include "model/RelationsCours.h"
#include "model/ServicesNotation.h"
#include "model/services/Ressource_idl.h"
#include "placement/ResultatOperationTableau.h"
#include "services/ServiceEleve.h"
#include "tests/placement/RacineEssai.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "tests/services/ServicesRacineEssai.h"

using namespace kc;
using essai_services::Refus;

namespace essai_inscriptions {

using G = TypeGenreRessource;
using V = std::vector<uint32_t>;
using Periode = std::pair<double, double>;  // days from the first date; -1: 0

constexpr double kPremiere = 46265;  // a Monday
const char* const kExiste = "Cet article existe déjà";
const char* const kModification = "Modification impossible";
const char* const kDroits = "Droits insuffisants";

class TElevesEssai : public TServiceEleve {
 public:
  using TServiceEleve::TServiceEleve;
  std::set<TypeDroitPersonne> DroitsRefuses;
  std::set<G> GenresRefuses;

 protected:
  bool PossedeDroit(TypeDroitPersonne d) override { return !DroitsRefuses.count(d); }
  bool PossedeDroitInscription(G g) override { return !GenresRefuses.count(g); }
};

class InscriptionsEleves : public essai_services::RacineDesServices {
 protected:
  void SetUp() override {
    RacineDesServices::SetUp();
    TSetupBaseXi::ChangerListeProxies(*Racine, &Liste);
    Racine->ParametresTemps()->SetPremiereDate(TDateTime(kPremiere));
    Impl = Service<TElevesEssai>();
    Eleves = Liste.GetService<IServiceEleve>();
    Refs = essai_placement::CreerReferencesCours(*Racine);
    Ressources = &essai_traitements::InscrireEnregistreur<IServiceRessource>(Liste, Gardes);
    Ressources->Comportements["SupprimerLien"] = [this](const essai_traitements::TAppel& a) {
      const uint32_t r1 = a.Valeur<uint32_t>("ANumeroRessource1"), r2 = a.Valeur<uint32_t>("ANumeroRessource2");
      LiensSupprimes.push_back({r1, r2});
      if (LienRefuse) throw Exception("lien refusé");
      if (const uint32_t l = Racine->XiLiensPartie()->GetLien(r1, r2)) Racine->XiLiensPartie()->SupprimerArticle(l);
    };
  }
  void TearDown() override {
    Eleves = nullptr;
    TSetupBaseXi::ChangerListeProxies(*Racine, nullptr);
    RacineDesServices::TearDown();
  }

  static TDateTime J(double jours) { return jours < 0 ? TDateTime() : TDateTime(kPremiere + jours); }
  uint32_t Eleve(const std::string& nom) {
    TypeEleve e;
    Racine->XiEleve()->InitialiserArticle(e);
    e.Nom = nom;
    return Racine->XiEleve()->Creer(e);
  }
  uint32_t Ressource(G genre, const std::string& nom) {
    return essai_placement::CreerRessource(*Racine, genre, nom, true);
  }
  // A TD or an option of the class, in a partition of its own.
  uint32_t Partie(G genre, const std::string& nom, uint32_t classe) {
    return essai_placement::CreerPartieDeClasse(*Racine, genre, nom, classe, true);
  }
  void LiensSelonEleves(uint32_t classe, bool valeur) {
    ModifierArticle(*Racine->XiRessource(), classe, false, [&](TypeRessource& r) { r.LiensSelonEleves = valeur; });
  }
  // A placed course of the resource in week 3 at place 5.
  void Cours(uint32_t ressource) {
    TypeCours c;
    Racine->XiCours()->InitialiserArticle(c);
    essai_placement::NommerReferencesCours(Refs, c);
    c.DomainePotentiel = DomainePlein;
    c.DomaineCours = essai_services::Semaines({3});
    c.Etat = TypeEtatCours::Pose;
    c.Place = 5;
    c.Duree = 1;
    const uint32_t n = Racine->XiCours()->Creer(c);
    essai_placement::CreerRelationCours(*Racine, n, ressource, c.DomaineCours, ++Ordre);
  }
  uint32_t Inscription(uint32_t eleve, uint32_t ressource, Periode p) {
    TypeRelationRessourceEleve r;
    Racine->XiRelationRessourceEleve()->InitialiserArticle(r);
    r.GenreRessource = Racine->XiRessource()->GetGenre(ressource);
    r.NumeroRessource = ressource;
    r.NumeroEleve = eleve;
    r.DateEntree = J(p.first);
    r.DateSortie = J(p.second);
    return Racine->XiRelationRessourceEleve()->Creer(r);
  }
  // The student's enrolments in the resource, as days from the first date
  // (-1 for 0), by entry.
  std::vector<Periode> Periodes(uint32_t eleve, uint32_t ressource) {
    std::vector<Periode> r;
    const auto jours = [](TDateTime d) { return d == TDateTime() ? -1.0 : d.Valeur() - kPremiere; };
    for (uint32_t n : Racine->XiRelationRessourceEleve()->GetRelationsEleveRessource(eleve, ressource)) {
      const TypeRelationRessourceEleve* m = Racine->XiRelationRessourceEleve()->Donnees(n);
      r.push_back({jours(m->DateEntree), jours(m->DateSortie)});
    }
    std::sort(r.begin(), r.end());
    return r;
  }
  std::string Inserer(uint32_t eleve, uint32_t ressource, double jour) {
    uint32_t cree = 0;
    return Refus([&] { Eleves->InsererDansLaRessource(eleve, ressource, J(jour), cree); });
  }
  uint32_t Lien(uint32_t r1, uint32_t r2) {
    TypeLiensPartie l{0, r1, r2};
    return Racine->XiLiensPartie()->Creer(l);
  }
  static Intf<IResultatOperationTableau> Tableau(const Intf<IResultat>& r) {
    Intf<IResultatOperationTableau> t;
    if (r) Supports(r, t);
    return t;
  }
  size_t NbInscriptions() { return Racine->XiRelationRessourceEleve()->GetNbArticles(); }

  // --- marks data: a marking service of the resource, a period from day
  // `debut` to day `fin` given to the resource, and the student's
  // appreciation, period relation and mark (assignment on day `devoir`).
  struct TNotation {
    uint32_t Appreciation, RelationPeriode, Note;
  };
  TNotation Notation(uint32_t eleve, uint32_t ressource, double debut, double fin, double devoir) {
    TBaseXiKC& b = *Racine;
    TypeServiceNotation s;
    b.XiServiceNotation()->InitialiserArticle(s);
    s.NumeroMatiere = Refs.Matiere;
    const uint32_t service = b.XiServiceNotation()->Creer(s);
    TypeRelationRessourceServiceNotation rs{0, service, ressource};
    b.XiRelationRessourceServiceNotation()->Creer(rs);
    TypeCalendrierNotation c;
    b.XiCalendrierNotation()->InitialiserArticle(c);
    c.Libelle = "Cal" + std::to_string(++NbCalendriers);
    const uint32_t calendrier = b.XiCalendrierNotation()->Creer(c);
    TypePeriodeNotation p;
    b.XiPeriodeNotation()->InitialiserArticle(p);
    p.Libelle = "P" + std::to_string(NbCalendriers);
    p.NumeroCalendrierNotation = calendrier;
    p.DateDebut = J(debut);
    p.DateFin = J(fin);
    const uint32_t periode = b.XiPeriodeNotation()->Creer(p);
    TypeRelationRessourcePeriodeNotation rp;
    b.XiRelationRessourcePeriodeNotation()->InitialiserArticle(rp);
    rp.NumeroRessource = ressource;
    rp.NumeroPeriodeNotation = periode;
    rp.NumeroCalendrierNotation = calendrier;
    b.XiRelationRessourcePeriodeNotation()->Creer(rp);
    TypeRelationPeriodeNotationServiceNotation ps;
    b.XiRelationPeriodeNotationServiceNotation()->InitialiserArticle(ps);
    ps.NumeroServiceNotation = service;
    ps.NumeroPeriodeNotation = periode;
    ps.NumeroCalendrierNotation = calendrier;
    TypeAppreciation a{0, eleve, b.XiRelationPeriodeNotationServiceNotation()->Creer(ps), "Bien"};
    TypeRelationEleveRessourcePeriodeNotation erp;
    b.XiRelationEleveRessourcePeriodeNotation()->InitialiserArticle(erp);
    erp.NumeroEleve = eleve;
    erp.NumeroRessource = ressource;
    erp.NumeroPeriodeNotation = periode;
    TypeGenreNotation g;
    g.Libelle = "Écrit" + std::to_string(NbCalendriers);
    TypeDevoir d;
    b.XiDevoir()->InitialiserArticle(d);
    d.NumeroServiceNotation = service;
    d.NumeroGenreNotation = b.XiGenreNotation()->Creer(g);
    d.DateDevoir = J(devoir);
    d.Coefficient = 0x0100;
    d.Bareme = 0x1400;
    TypeNoteDEleve note{0, 0x0A00, eleve, b.XiDevoir()->Creer(d)};
    return {b.XiAppreciation()->Creer(a), b.XiRelationEleveRessourcePeriodeNotation()->Creer(erp),
            b.XiNoteDEleve()->Creer(note)};
  }
  // Which of the three records remain: "ARN" for all.
  std::string Restent(const TNotation& n) {
    std::string r;
    if (Racine->XiAppreciation()->ArticleExiste(n.Appreciation)) r += "A";
    if (Racine->XiRelationEleveRessourcePeriodeNotation()->ArticleExiste(n.RelationPeriode)) r += "R";
    if (Racine->XiNoteDEleve()->ArticleExiste(n.Note)) r += "N";
    return r;
  }

  TElevesEssai* Impl = nullptr;
  Intf<IServiceEleve> Eleves;
  essai_placement::TypeReferencesCours Refs;
  essai_traitements::TServiceEnregistreur* Ressources = nullptr;
  std::vector<std::pair<uint32_t, uint32_t>> LiensSupprimes;
  bool LienRefuse = false;
  int32_t Ordre = 0;
  int32_t NbCalendriers = 0;
};

// --- entry

TEST_F(InscriptionsEleves, EntryCreatesExtendsOrAbsorbs) {
  const uint32_t classe = Ressource(G::Classe, "1A");
  // A new enrolment: the resource's genre, open exit, its number given.
  const uint32_t a = Eleve("A");
  uint32_t cree = 0;
  Eleves->InsererDansLaRessource(a, classe, J(10), cree);
  ASSERT_NE(cree, 0u);
  EXPECT_EQ(Racine->XiRelationRessourceEleve()->Donnees(cree)->GenreRessource, G::Classe);
  EXPECT_EQ(Periodes(a, classe), (std::vector<Periode>{{10, -1}}));
  EXPECT_FALSE(TransactionOuverte());

  // Until 31 March, re-entering on 1 April: the enrolment becomes open, no
  // record is made and the caller's number is kept.
  const uint32_t b = Eleve("B");
  Inscription(b, classe, {0, 90});
  const size_t avant = NbInscriptions();
  cree = 777;
  Eleves->InsererDansLaRessource(b, classe, J(91), cree);
  EXPECT_EQ(cree, 777u);
  EXPECT_EQ(NbInscriptions(), avant);
  EXPECT_EQ(Periodes(b, classe), (std::vector<Periode>{{0, -1}}));

  // A later enrolment (June) is absorbed into the extended one.
  const uint32_t c = Eleve("C");
  Inscription(c, classe, {0, 90});
  Inscription(c, classe, {150, 180});
  Eleves->InsererDansLaRessource(c, classe, J(91), cree);
  EXPECT_EQ(Periodes(c, classe), (std::vector<Periode>{{0, 180}}));

  // Without an enrolment the day before, the next one starts earlier.
  const uint32_t d = Eleve("D");
  Inscription(d, classe, {150, 180});
  Eleves->InsererDansLaRessource(d, classe, J(100), cree);
  EXPECT_EQ(Periodes(d, classe), (std::vector<Periode>{{100, 180}}));
  EXPECT_EQ(cree, 777u);
}

TEST_F(InscriptionsEleves, EntryRefusals) {
  const uint32_t classe = Ressource(G::Classe, "1A"), td = Partie(G::TD, "TD1", classe);
  const uint32_t a = Eleve("A"), b = Eleve("B");
  Inscription(a, classe, {10, 90});
  Inscription(b, classe, {-1, 50});
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  uint32_t cree = 0;
  const struct {
    const char* Cas;
    uint32_t Eleve, Ressource;
    TDateTime Date;
    std::string Attendu;
  } cas[] = {
      {"date inside an enrolment", a, classe, J(40), kExiste},
      {"its first day", a, classe, J(10), kExiste},
      {"0 while an enrolment starts at 0", b, classe, J(-1), kExiste},
      {"before the year", b, classe, TDateTime(kPremiere - 1), kExiste},
      {"after the year", b, classe, TDateTime(kPremiere + 400), kExiste},
      {"not a whole day", b, classe, TDateTime(kPremiere + 100.5), kExiste},
      {"not a number", b, classe, TDateTime(nan), kExiste},
      {"infinite", b, classe, TDateTime(inf), kExiste},
  };
  const size_t avant = NbInscriptions();
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    EXPECT_EQ(Refus([&] { Eleves->InsererDansLaRessource(c.Eleve, c.Ressource, c.Date, cree); }), c.Attendu);
  }
  EXPECT_THROW(Eleves->InsererDansLaRessource(9999, classe, J(100), cree), EExceptionArticleInexistant);
  EXPECT_THROW(Eleves->InsererDansLaRessource(0, classe, J(100), cree), EExceptionArticleInexistant);
  EXPECT_THROW(Eleves->InsererDansLaRessource(b, 9999, J(100), cree), EExceptionArticleInexistant);
  // The enrolment right of the resource's genre.
  Impl->GenresRefuses = {G::Classe};
  EXPECT_EQ(Inserer(b, classe, 100), kDroits);
  EXPECT_EQ(Inserer(b, td, 100), "");
  Impl->GenresRefuses = {G::TD};
  EXPECT_EQ(Inserer(a, td, 100), kDroits);
  EXPECT_EQ(NbInscriptions(), avant + 1);
  EXPECT_FALSE(TransactionOuverte());
}

// The rule of links by students: two TD of one class under the class's
// setting, other classes under the base's, options never, a class never
// against its own TD.
TEST_F(InscriptionsEleves, EntryFollowsTheRuleOfLinksByStudents) {
  const uint32_t classe = Ressource(G::Classe, "1A"), autreClasse = Ressource(G::Classe, "1B");
  const uint32_t td1 = Partie(G::TD, "TD1", classe), td2 = Partie(G::TD, "TD2", classe);
  const uint32_t option = Partie(G::Option, "OPT", classe);
  for (uint32_t r : {classe, autreClasse, td1, td2, option}) Cours(r);  // all at the same place
  LiensSelonEleves(classe, false);
  Racine->ParametresConfiguration()->SetLienSelonElevesAutresClasses(false);
  const auto essai = [&](uint32_t deja, uint32_t entree) {
    const uint32_t e = Eleve("E" + std::to_string(NbInscriptions()));
    Inscription(e, deja, {-1, -1});
    return Inserer(e, entree, 20);
  };
  EXPECT_EQ(essai(td1, td2), "") << "the class's setting off";
  EXPECT_EQ(essai(td1, option), "");
  EXPECT_EQ(essai(classe, autreClasse), "") << "the base's setting off";
  LiensSelonEleves(classe, true);
  EXPECT_EQ(essai(td1, td2), kExiste);
  EXPECT_EQ(essai(td1, option), "") << "an option is never tested";
  EXPECT_EQ(essai(option, td1), "") << "nor is a student's option";
  EXPECT_EQ(essai(td1, classe), "") << "a class is not tested against its own TD";
  EXPECT_EQ(essai(classe, td1), "");
  EXPECT_EQ(essai(classe, autreClasse), "");
  Racine->ParametresConfiguration()->SetLienSelonElevesAutresClasses(true);
  EXPECT_EQ(essai(classe, autreClasse), kExiste);
  // An enrolment that ended before the course's week does not count.
  const uint32_t e = Eleve("Parti");
  Inscription(e, classe, {-1, 5});
  EXPECT_EQ(Inserer(e, autreClasse, 6), "");
  // Re-dating under the rule: stretching a TD enrolment over the week of
  // the clashing course is refused, short of it allowed.
  const uint32_t f = Eleve("Redate");
  Inscription(f, td1, {-1, -1});
  const uint32_t court = Inscription(f, td2, {-1, 5});
  EXPECT_EQ(Refus([&] { Eleves->ModifierDateSortieDansLaPromoEleve(court, J(-1), false); }), kModification);
  EXPECT_EQ(Refus([&] { Eleves->ModifierDateSortieDansLaPromoEleve(court, J(8), false); }), "");
  EXPECT_EQ(Periodes(f, td2), (std::vector<Periode>{{-1, 8}}));
}

// One resource failing under OOT_AnnulerSiErreur is recorded as failed; the
// next resources are processed and the call returns.
TEST_F(InscriptionsEleves, InsertionIntoResourcesRecordsAFailingResource) {
  const uint32_t c1 = Ressource(G::Classe, "1A"), c2 = Ressource(G::Classe, "1B");
  const uint32_t a = Eleve("A"), b = Eleve("B");
  Inscription(a, c1, {-1, -1});
  const uint32_t eleves[] = {a, b}, ressources[] = {c1, c2};
  Intf<IResultat> r;
  ASSERT_EQ(Refus([&] { r = Eleves->InsererTableauDansTableauRessource(eleves, ressources, J(-1), OOT_AnnulerSiErreur); }),
            "");
  Intf<IResultatOperationTableau> t = Tableau(r);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetNumerosEnEchec(), V{c1});
  EXPECT_EQ(t->GetNbSucces(), 1);
  EXPECT_TRUE(Periodes(b, c1).empty()) << "the first failure ends that resource's insertions";
  EXPECT_EQ(Periodes(a, c2), (std::vector<Periode>{{-1, -1}}));
  EXPECT_EQ(Periodes(b, c2), (std::vector<Periode>{{-1, -1}}));
  // Under OOT_ContinuerSiErreur the other students of the resource go in.
  const uint32_t c3 = Ressource(G::Classe, "1C");
  Inscription(a, c3, {-1, -1});
  const uint32_t seule[] = {c3};
  t = Tableau(Eleves->InsererTableauDansTableauRessource(eleves, seule, J(-1), OOT_ContinuerSiErreur));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetNumerosEnEchec(), V{c3});
  EXPECT_EQ(Periodes(b, c3), (std::vector<Periode>{{-1, -1}}));
}

// --- re-dating

TEST_F(InscriptionsEleves, RedatingMergesFromBothEnds) {
  const uint32_t classe = Ressource(G::Classe, "1A");
  const uint32_t a = Eleve("A");
  const uint32_t avant = Inscription(a, classe, {10, 49});
  const uint32_t m = Inscription(a, classe, {50, 100});
  const uint32_t apres = Inscription(a, classe, {150, 200});
  // The entry set to the day after the earlier exit absorbs it.
  Eleves->ModifierDateEntreeDansLaPromoEleve(m, J(50), false);
  EXPECT_FALSE(Racine->XiRelationRessourceEleve()->ArticleExiste(avant));
  EXPECT_EQ(Periodes(a, classe), (std::vector<Periode>{{10, 100}, {150, 200}}));
  // The exit set to the day before the later entry absorbs it.
  Eleves->ModifierDateSortieDansLaPromoEleve(m, J(149), false);
  EXPECT_FALSE(Racine->XiRelationRessourceEleve()->ArticleExiste(apres));
  EXPECT_EQ(Periodes(a, classe), (std::vector<Periode>{{10, 200}}));
  // Plain moves.
  Eleves->ModifierDateEntreeDansLaPromoEleve(m, J(-1), false);
  Eleves->ModifierDateSortieDansLaPromoEleve(m, J(-1), false);
  EXPECT_EQ(Periodes(a, classe), (std::vector<Periode>{{-1, -1}}));
}

TEST_F(InscriptionsEleves, RedatingRefusals) {
  const uint32_t classe = Ressource(G::Classe, "1A");
  const uint32_t a = Eleve("A");
  const uint32_t m = Inscription(a, classe, {50, 100});
  Inscription(a, classe, {10, 30});
  Inscription(a, classe, {150, 200});
  const struct {
    const char* Cas;
    bool Entree;
    TDateTime Date;
  } cas[] = {
      {"entry after the exit", true, J(101)},
      {"entry into the earlier enrolment", true, J(20)},
      {"entry from the start of the year", true, J(-1)},
      {"exit before the entry", false, J(49)},
      {"exit into the later enrolment", false, J(160)},
      {"exit open over the later enrolment", false, J(-1)},
      {"entry outside the year", true, TDateTime(kPremiere - 7)},
      {"exit outside the year", false, TDateTime(kPremiere + 400)},
      {"exit not a whole day", false, TDateTime(kPremiere + 120.25)},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    EXPECT_EQ(Refus([&] {
                if (c.Entree)
                  Eleves->ModifierDateEntreeDansLaPromoEleve(m, c.Date, true);
                else
                  Eleves->ModifierDateSortieDansLaPromoEleve(m, c.Date, true);
              }),
              kModification);
  }
  EXPECT_EQ(Periodes(a, classe), (std::vector<Periode>{{10, 30}, {50, 100}, {150, 200}}));
  Impl->GenresRefuses = {G::Classe};
  EXPECT_EQ(Refus([&] { Eleves->ModifierDateSortieDansLaPromoEleve(m, J(90), true); }), kDroits);
  EXPECT_THROW(Eleves->ModifierDateSortieDansLaPromoEleve(9999, J(90), true), EExceptionArticleInexistant);
  EXPECT_FALSE(TransactionOuverte());
}

// The array twins refuse a date outside the year before any result.
TEST_F(InscriptionsEleves, ArrayRedatingRefusesADateOutsideTheYearAtOnce) {
  const uint32_t classe = Ressource(G::Classe, "1A");
  const uint32_t a = Eleve("A"), b = Eleve("B");
  const uint32_t relations[] = {Inscription(a, classe, {50, 100}), Inscription(b, classe, {50, 100})};
  for (auto option : {OOT_AnnulerSiErreur, OOT_ContinuerSiErreurRetourSucces}) {
    EXPECT_EQ(Refus([&] { Eleves->ModifierDateEntreeDansTableauPromoEleve(relations, J(400), false, option); }),
              kModification);
    EXPECT_EQ(Refus([&] { Eleves->ModifierDateSortieDansTableauPromoEleve(relations, TDateTime(-5), false, option); }),
              kModification);
  }
  EXPECT_EQ(Periodes(a, classe), (std::vector<Periode>{{50, 100}}));
  // Within the year each enrolment is an element of a modification result.
  const uint32_t avecInconnue[] = {relations[0], 9999, relations[1]};
  Intf<IResultatOperationTableau> t =
      Tableau(Eleves->ModifierDateSortieDansTableauPromoEleve(avecInconnue, J(80), false, OOT_ContinuerSiErreur));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetNumerosEnEchec(), V{9999});
  EXPECT_EQ(Periodes(b, classe), (std::vector<Periode>{{50, 80}}));
}

// A later entry or an earlier exit takes the appreciations and period
// relations only the dropped weeks justified; the marks go only when asked.
// The other way round nothing is cleaned.
TEST_F(InscriptionsEleves, RedatingCleansTheMarksData) {
  const struct {
    const char* Cas;
    bool Entree;
    Periode Depart;
    double Date;
    bool AvecNotes;
    const char* Restent;
  } cas[] = {
      {"entry later, without marks", true, {-1, -1}, 70, false, "N"},
      {"entry later, with marks", true, {-1, -1}, 70, true, ""},
      {"entry earlier", true, {40, -1}, 0, true, "ARN"},
      {"exit earlier, with marks", false, {-1, 100}, 20, true, ""},
      {"exit from open (0 the smallest): no clean-up", false, {-1, -1}, 20, true, "ARN"},
      {"exit later", false, {-1, 30}, 100, true, "ARN"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    const uint32_t e = Eleve(c.Cas);
    // A class of its own: a class follows the periods of one calendar.
    const uint32_t classe = Ressource(G::Classe, "C" + std::to_string(e));
    const uint32_t m = Inscription(e, classe, c.Depart);
    // A period from day 28 to day 63, the assignment on day 42.
    const TNotation n = Notation(e, classe, 28, 63, 42);
    if (c.Entree)
      Eleves->ModifierDateEntreeDansLaPromoEleve(m, J(c.Date), c.AvecNotes);
    else
      Eleves->ModifierDateSortieDansLaPromoEleve(m, J(c.Date), c.AvecNotes);
    EXPECT_EQ(Restent(n), c.Restent);
  }
}

// A partition link between two classes' parts that no other student shares
// any more goes through the resource service; one another student keeps is
// left.
TEST_F(InscriptionsEleves, RedatingRemovesPartitionLinksWithoutCommonStudent) {
  const uint32_t c1 = Ressource(G::Classe, "1A"), c2 = Ressource(G::Classe, "1B");
  const uint32_t td1 = Partie(G::TD, "TD1", c1), td2 = Partie(G::TD, "TD2", c2), td3 = Partie(G::TD, "TD3", c1);
  const uint32_t seul = Lien(td1, td2), garde = Lien(td3, td2), memeClasse = Lien(td1, td3);
  const uint32_t a = Eleve("A"), b = Eleve("B");
  const uint32_t m = Inscription(a, td1, {-1, -1});
  Inscription(a, td2, {-1, -1});
  Inscription(a, td3, {-1, -1});
  Inscription(b, td3, {-1, -1});
  Inscription(b, td2, {-1, -1});
  Eleves->ModifierDateSortieDansLaPromoEleve(m, J(100), false);
  EXPECT_EQ(LiensSupprimes, (std::vector<std::pair<uint32_t, uint32_t>>{{td1, td2}}));
  EXPECT_FALSE(Racine->XiLiensPartie()->ArticleExiste(seul));
  EXPECT_TRUE(Racine->XiLiensPartie()->ArticleExiste(garde));
  EXPECT_TRUE(Racine->XiLiensPartie()->ArticleExiste(memeClasse)) << "a link inside one class stays";
}

// --- leaving

TEST_F(InscriptionsEleves, LeavingAResource) {
  const uint32_t classe = Ressource(G::Classe, "1A");
  const uint32_t a = Eleve("A"), b = Eleve("B");
  // Without enrolment: null under options 0 and 1, an empty result under 2.
  EXPECT_FALSE(Eleves->RetirerDeLaRessource(a, classe, false, OOT_AnnulerSiErreur));
  EXPECT_FALSE(Eleves->RetirerDeLaRessource(a, classe, false, OOT_ContinuerSiErreur));
  Intf<IResultatOperationTableau> t =
      Tableau(Eleves->RetirerDeLaRessource(a, classe, false, OOT_ContinuerSiErreurRetourSucces));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetNbSucces(), 0);
  EXPECT_EQ(t->GetNbEchecs(), 0);
  // Every enrolment goes, each one counted; with marks, the mark too. The
  // appreciation and period relation stay: their clean-ups run while the
  // enrolment being deleted still exists.
  Inscription(a, classe, {-1, 30});
  Inscription(a, classe, {60, -1});
  const TNotation n = Notation(a, classe, 0, 100, 10);
  t = Tableau(Eleves->RetirerDeLaRessource(a, classe, true, OOT_ContinuerSiErreurRetourSucces));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetNbSucces(), 2);
  EXPECT_TRUE(Periodes(a, classe).empty());
  EXPECT_EQ(Restent(n), "AR");
  // The right of the resource's genre.
  Inscription(b, classe, {-1, -1});
  Impl->GenresRefuses = {G::Classe};
  EXPECT_EQ(Refus([&] { Eleves->RetirerDeLaRessource(b, classe, false, OOT_AnnulerSiErreur); }), kDroits);
  const uint32_t un[] = {b};
  t = Tableau(Eleves->RetirerTableauDeLaRessource(un, classe, false, OOT_ContinuerSiErreur));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetNumerosEnEchec(), V{b});
  EXPECT_EQ(Periodes(b, classe).size(), 1u);
}

// One student failing in one resource under OOT_ContinuerSiErreur rolls the
// whole call back.
TEST_F(InscriptionsEleves, LeavingResourcesIsAllOrNothing) {
  const uint32_t classe = Ressource(G::Classe, "1A"), td = Partie(G::TD, "TD1", classe),
                 vide = Ressource(G::Classe, "1B");
  const uint32_t a = Eleve("A"), b = Eleve("B");
  for (uint32_t e : {a, b}) Inscription(e, classe, {-1, -1});
  Inscription(a, td, {-1, -1});
  const uint32_t eleves[] = {a, b}, ressources[] = {classe, vide, td};
  Impl->GenresRefuses = {G::TD};
  Intf<IResultatOperationTableau> t =
      Tableau(Eleves->RetirerTableauDuTableauRessources(eleves, ressources, false, OOT_ContinuerSiErreur));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetNumerosEnEchec(), V{td});
  EXPECT_EQ(t->GetNbSucces(), 1) << "the class; the class without those students is not counted";
  EXPECT_EQ(Periodes(a, classe).size(), 1u) << "rolled back";
  EXPECT_EQ(Periodes(b, classe).size(), 1u);
  Impl->GenresRefuses.clear();
  EXPECT_FALSE(Eleves->RetirerTableauDuTableauRessources(eleves, ressources, false, OOT_ContinuerSiErreur));
  EXPECT_TRUE(Periodes(a, classe).empty());
  EXPECT_TRUE(Periodes(a, td).empty());
  EXPECT_FALSE(TransactionOuverte());
}

// A class's students leave it and each of its TD and options; one student
// failing in a TD does not stop the others.
TEST_F(InscriptionsEleves, EveryoneLeavesAClassAndItsParts) {
  const uint32_t classe = Ressource(G::Classe, "1A"), autre = Ressource(G::Classe, "1B");
  const uint32_t td = Partie(G::TD, "TD1", classe), option = Partie(G::Option, "OPT", classe);
  const uint32_t tdAutre = Partie(G::TD, "TD2", autre);
  const uint32_t a = Eleve("A"), b = Eleve("B");
  for (uint32_t e : {a, b}) {
    Inscription(e, classe, {-1, -1});
    Inscription(e, td, {-1, -1});
    Inscription(e, option, {-1, -1});
  }
  // A alone shares TD1 and the other class's TD2: leaving TD1 removes that
  // link, which the resource service refuses here.
  Inscription(a, tdAutre, {-1, -1});
  Lien(td, tdAutre);
  LienRefuse = true;
  const uint32_t ressources[] = {classe};
  EXPECT_FALSE(Eleves->SupprimerTousDesRessourcesTableau(ressources, OOT_AnnulerSiErreur));
  for (uint32_t r : {classe, option}) EXPECT_TRUE(Periodes(a, r).empty());
  EXPECT_EQ(Periodes(a, td).size(), 1u) << "A's removal from TD1 failed";
  for (uint32_t r : {classe, td, option}) EXPECT_TRUE(Periodes(b, r).empty());
  EXPECT_EQ(Periodes(a, tdAutre).size(), 1u);
}

TEST_F(InscriptionsEleves, DeletingEnrolmentsAndUselessMarks) {
  const uint32_t classe = Ressource(G::Classe, "1A"), td = Partie(G::TD, "TD1", classe);
  const uint32_t a = Eleve("A"), b = Eleve("B");
  Inscription(a, classe, {-1, -1});
  Inscription(a, td, {-1, -1});
  const TNotation n = Notation(a, classe, 0, 100, 10);
  const uint32_t eleves[] = {a, b};
  // TD enrolments refused: A counts as a success all the same.
  Impl->GenresRefuses = {G::TD};
  Intf<IResultatOperationTableau> t =
      Tableau(Eleves->SupprimerToutesLesPromosDesEtudiantsTableau(eleves, false, OOT_ContinuerSiErreurRetourSucces));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetNbSucces(), 2);
  EXPECT_TRUE(Periodes(a, classe).empty());
  EXPECT_EQ(Periodes(a, td).size(), 1u);
  EXPECT_EQ(Restent(n), "ARN");
  // The mark left without enrolment goes with the clean-up of marks.
  const uint32_t un[] = {a};
  EXPECT_FALSE(Eleves->SupprimerToutesLesNotesInutilesDesEtudiantsTableau(un, OOT_AnnulerSiErreur));
  EXPECT_EQ(Restent(n), "AR");
}

// Called from another process, the clean-up of marks asks the right to
// modify students.
TEST_F(InscriptionsEleves, UselessMarksFromOutsideNeedTheRightOnStudents) {
  const uint32_t classe = Ressource(G::Classe, "1A");
  const uint32_t a = Eleve("A");
  const TNotation n = Notation(a, classe, 0, 100, 10);
  const uint32_t un[] = {a};
  Impl->DroitsRefuses = {TypeDroitPersonne::ModifierEleve};
  {
    TGardeAppelExterieur exterieur("SupprimerToutesLesNotesInutilesDesEtudiantsTableau");
    EXPECT_EQ(Refus([&] { Eleves->SupprimerToutesLesNotesInutilesDesEtudiantsTableau(un, OOT_AnnulerSiErreur); }),
              kDroits);
  }
  EXPECT_EQ(Restent(n), "ARN");
  // An inside call keeps the rule without right.
  EXPECT_FALSE(Eleves->SupprimerToutesLesNotesInutilesDesEtudiantsTableau(un, OOT_AnnulerSiErreur));
  EXPECT_EQ(Restent(n), "AR");
}

// --- transfer

TEST_F(InscriptionsEleves, TransferMergesWithTheDestination) {
  const uint32_t c1 = Ressource(G::Classe, "1A"), c2 = Ressource(G::Classe, "1B");
  const struct {
    const char* Cas;
    Periode Origine, Destination;
    std::vector<Periode> Attendu;
  } cas[] = {
      {"overlap", {50, 100}, {80, 150}, {{50, 150}}},
      {"destination open", {50, 100}, {80, -1}, {{50, -1}}},
      {"origin open", {50, -1}, {20, 60}, {{20, -1}}},
      {"apart", {50, 100}, {150, 200}, {{50, 100}, {150, 200}}},
      {"next to each other", {50, 100}, {101, 200}, {{50, 100}, {101, 200}}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    const uint32_t e = Eleve(c.Cas);
    const uint32_t m = Inscription(e, c1, c.Origine);
    Inscription(e, c2, c.Destination);
    const uint32_t un[] = {e};
    EXPECT_FALSE(Eleves->TransfererTableauVersLaRessource(un, c1, c2, OOT_AnnulerSiErreur));
    EXPECT_TRUE(Periodes(e, c1).empty());
    EXPECT_EQ(Periodes(e, c2), c.Attendu);
    EXPECT_EQ(Racine->XiRelationRessourceEleve()->Donnees(m)->NumeroRessource, c2) << "the record moved";
  }
}

TEST_F(InscriptionsEleves, TransferRefusals) {
  const uint32_t c1 = Ressource(G::Classe, "1A"), c2 = Ressource(G::Classe, "1B"), c3 = Ressource(G::Classe, "1C");
  const uint32_t td = Partie(G::TD, "TD1", c1);
  const uint32_t a = Eleve("A"), b = Eleve("B");
  Inscription(a, c1, {-1, -1});
  Inscription(b, c1, {-1, -1});
  // B also in C3, whose courses clash with C2's under the base's setting.
  Inscription(b, c3, {-1, -1});
  Cours(c2);
  Cours(c3);
  Racine->ParametresConfiguration()->SetLienSelonElevesAutresClasses(true);
  const uint32_t eleves[] = {a, b};
  Intf<IResultatOperationTableau> t =
      Tableau(Eleves->TransfererTableauVersLaRessource(eleves, c1, c2, OOT_ContinuerSiErreur));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetNumerosEnEchec(), V{b});
  EXPECT_EQ(essai_services::MessageElement(Intf<IResultat>(t.Query<IResultat>())), kExiste);
  EXPECT_EQ(Periodes(a, c2).size(), 1u);
  EXPECT_EQ(Periodes(b, c1).size(), 1u) << "B's transfer rolled back";
  // Between genres: refused whole, before any change.
  EXPECT_EQ(Refus([&] { Eleves->TransfererTableauVersLaRessource(eleves, c1, td, OOT_ContinuerSiErreur); }),
            "Contexte d'appel incorrect");
  EXPECT_EQ(Periodes(b, c1).size(), 1u);
  // The right to modify students.
  Impl->DroitsRefuses = {TypeDroitPersonne::ModifierEleve};
  EXPECT_EQ(Refus([&] { Eleves->TransfererTableauVersLaRessource(eleves, c2, c1, OOT_ContinuerSiErreur); }), kDroits);
  EXPECT_EQ(Periodes(a, c2).size(), 1u);
}

// From another process a transfer asks the enrolment rights of both
// resources; inside calls do not.
TEST_F(InscriptionsEleves, TransferFromOutsideNeedsTheEnrolmentRights) {
  const uint32_t c1 = Ressource(G::Classe, "1A"), c2 = Ressource(G::Classe, "1B");
  const uint32_t a = Eleve("A");
  Inscription(a, c1, {-1, -1});
  const uint32_t un[] = {a};
  Impl->GenresRefuses = {G::Classe};
  {
    TGardeAppelExterieur exterieur("TransfererTableauVersLaRessource");
    EXPECT_EQ(Refus([&] { Eleves->TransfererTableauVersLaRessource(un, c1, c2, OOT_AnnulerSiErreur); }), kDroits);
  }
  EXPECT_EQ(Periodes(a, c1).size(), 1u);
  EXPECT_FALSE(Eleves->TransfererTableauVersLaRessource(un, c1, c2, OOT_AnnulerSiErreur));
  EXPECT_EQ(Periodes(a, c2).size(), 1u);
}

// --- bulk changes

// The four steps in order: leaving for the year, leaving at the date,
// joining for the year, entering at the date.
TEST_F(InscriptionsEleves, BulkChangesRunTheFourSteps) {
  const uint32_t annee = Ressource(G::Classe, "Annee"), sortie = Ressource(G::Classe, "Sortie"),
                 ajout = Ressource(G::Classe, "Ajout"), entree = Ressource(G::Classe, "Entree");
  const uint32_t debutSortie = Ressource(G::Classe, "DebutSortie");
  const uint32_t a = Eleve("A");
  Inscription(a, annee, {-1, -1});
  Inscription(a, sortie, {-1, -1});
  Inscription(a, debutSortie, {100, -1});
  Inscription(a, ajout, {30, 60});
  Inscription(a, ajout, {90, 120});
  const uint32_t un[] = {a}, tAnnee[] = {annee}, tSortie[] = {sortie, debutSortie, entree}, tAjout[] = {ajout},
                 tEntree[] = {entree};
  EXPECT_FALSE(Eleves->ModifierPromotionsTableau(un, J(100), tAjout, tAnnee, tEntree, tSortie, false,
                                                 OOT_AnnulerSiErreur));
  EXPECT_TRUE(Periodes(a, annee).empty());
  EXPECT_EQ(Periodes(a, sortie), (std::vector<Periode>{{-1, 99}})) << "ended the day before";
  EXPECT_TRUE(Periodes(a, debutSortie).empty()) << "left on its entry date: deleted";
  EXPECT_EQ(Periodes(a, ajout), (std::vector<Periode>{{-1, -1}})) << "one enrolment over the year";
  EXPECT_EQ(Periodes(a, entree), (std::vector<Periode>{{100, -1}}));
  // A date outside the year: refused before anything.
  EXPECT_EQ(Refus([&] {
              Eleves->ModifierPromotionsTableau(un, J(500), tAjout, tAnnee, tEntree, tSortie, false,
                                                OOT_AnnulerSiErreur);
            }),
            kModification);
}

// A student whose last step fails is recorded as failed; his earlier steps
// stay.
TEST_F(InscriptionsEleves, BulkChangesRecordAFailingStudent) {
  const uint32_t classe = Ressource(G::Classe, "1A"), td = Partie(G::TD, "TD1", classe);
  const uint32_t a = Eleve("A"), b = Eleve("B");
  for (uint32_t e : {a, b}) Inscription(e, classe, {-1, -1});
  Inscription(b, td, {-1, -1});  // B cannot enter it at the date
  const uint32_t eleves[] = {a, b}, tSortie[] = {classe}, tEntree[] = {td};
  Intf<IResultatOperationTableau> t = Tableau(Eleves->ModifierPromotionsTableau(
      eleves, J(50), {}, {}, tEntree, tSortie, false, OOT_ContinuerSiErreur));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetNumerosEnEchec(), V{b});
  EXPECT_EQ(essai_services::MessageElement(Intf<IResultat>(t.Query<IResultat>())), kModification);
  EXPECT_EQ(Periodes(b, classe), (std::vector<Periode>{{-1, 49}})) << "his exit stays";
  EXPECT_EQ(Periodes(a, td), (std::vector<Periode>{{50, -1}}));
  // Without the right to modify students nothing is done for anyone.
  Impl->DroitsRefuses = {TypeDroitPersonne::ModifierEleve};
  t = Tableau(Eleves->ModifierPromotionsTableau(eleves, J(60), {}, tSortie, {}, {}, false, OOT_ContinuerSiErreur));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetNumerosEnEchec(), (V{a, b}));
  EXPECT_EQ(Periodes(a, classe).size(), 1u);
}

// --- the year's dates

TEST_F(InscriptionsEleves, EnrolmentsOutsideNewDates) {
  const uint32_t classe = Ressource(G::Classe, "1A"), td = Partie(G::TD, "TD1", classe);
  const uint32_t a = Eleve("A"), b = Eleve("B");
  const uint32_t finie = Inscription(a, classe, {10, 30});
  const uint32_t chevauche = Inscription(b, classe, {20, 300});
  const TNotation n = Notation(a, classe, 0, 100, 20);
  Inscription(b, td, {20, -1});
  // A refused right ends the operation and undoes all.
  Impl->GenresRefuses = {G::TD};
  EXPECT_EQ(Refus([&] { Eleves->SupprimerPromotionsAffecteesHorsDate(J(40), J(200)); }), kDroits);
  EXPECT_TRUE(Racine->XiRelationRessourceEleve()->ArticleExiste(finie));
  EXPECT_EQ(Periodes(b, classe), (std::vector<Periode>{{20, 300}}));
  Impl->GenresRefuses.clear();
  Eleves->SupprimerPromotionsAffecteesHorsDate(J(40), J(200));
  EXPECT_FALSE(Racine->XiRelationRessourceEleve()->ArticleExiste(finie));
  EXPECT_EQ(Restent(n), "ARN") << "the marks stay";
  EXPECT_TRUE(Racine->XiRelationRessourceEleve()->ArticleExiste(chevauche));
  EXPECT_EQ(Periodes(b, classe), (std::vector<Periode>{{-1, -1}}));
  EXPECT_EQ(Periodes(b, td), (std::vector<Periode>{{-1, -1}}));
}

}  // namespace essai_inscriptions
