// The resource-curriculum service on a local root with real transactions:
// the year and period assignments replacing each other, the same triple
// answered twice, the refusals of the resource check and of the per-period
// assignment, a curriculum replaced at one period leaving the others, a
// missing contribution counted among the successes, the copy of a
// resource's curricula with their ticked contributions, the right of the
// resource's kind that customisations and removals ask, and the
// registration of the article numbers.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "model/BaseXiKC.h"
#include "model/Cursus.h"
#include "model/ListesReference.h"
#include "model/MatieresPonderations.h"
#include "model/Periodes.h"
#include "model/Ressources.h"
#include "placement/ResultatOperationTableau.h"
#include "services/ServiceRessourceCursus.h"
#include "tests/services/CursusEssai.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_ressources_cursus {

using essai_services::MessageElement;
using essai_services::Refus;
using D = TypeDroitRessourceCursus;
using G = TypeGenreRessource;
using GA = TypeGenreApport;
using VN = std::vector<uint32_t>;

const char* const kContexte = "Contexte d'appel incorrect";
const char* const kDroits = "Droits insuffisants";

// The service under test with its check of rights replaced, so that a test decides which rights
// are missing. The rest of the behaviour is the real service's.
class TServiceRessourceCursusEssai : public TServiceRessourceCursus {
 public:
  using TServiceRessourceCursus::TServiceRessourceCursus;
  // Points to the fixture's set and does not own it. While it is null, every right is granted.
  std::set<D>* Refuses = nullptr;

 protected:
  bool PossedeDroit(D d) override { return !Refuses || !Refuses->count(d); }
};

// Gives the array view of a result, or null when there is no result or when it does not offer that
// interface. Callers check for null before reading the counts.
Intf<IResultatOperationTableau> Tableau(const Intf<IResultat>& r) {
  Intf<IResultatOperationTableau> t;
  if (r) Supports(r, t);
  return t;
}

// Builds the common ground of the tests: one calendar with two periods and one class attached to
// it. The helpers write records straight into the tables, and the tests then call the service
// through S and read the tables back.
class RessourcesCursus : public essai_services::RacineDesServices {
 protected:
  void SetUp() override {
    RacineDesServices::SetUp();
    // The service is reached by its class to plug in the set of refused rights, then by its
    // interface, as its callers use it. Later changes to Refuses take effect at once, since the
    // service keeps a pointer to the set.
    Service<TServiceRessourceCursusEssai>()->Refuses = &Refuses;
    S = Liste.GetService<IServiceRessourceCursus>();
    // The calendar comes first because the periods and the class carry its number.
    Annee = Calendrier("Année");
    P1 = Periode(Annee, "Semestre 1");
    P2 = Periode(Annee, "Semestre 2");
    Promo = Ressource(G::Classe, "L1", Annee);
  }
  void TearDown() override {
    // The interface is released before the base class takes down what its SetUp built.
    S = nullptr;
    RacineDesServices::TearDown();
  }

  // --- records written straight into the tables
  uint32_t Calendrier(const std::string& libelle) {
    TypeCalendrier c;
    Racine->XiCalendrier()->InitialiserArticle(c);
    c.Libelle = libelle;
    return Racine->XiCalendrier()->Creer(c);
  }
  uint32_t Periode(uint32_t calendrier, const std::string& libelle) {
    TypePeriode p;
    Racine->XiPeriode()->InitialiserArticle(p);
    p.Libelle = libelle;
    p.NumeroCalendrier = calendrier;
    // Counts on across calendars: the first period gets 101, the next 102.
    p.Ordre = ++OrdrePeriode;  // unique in its calendar
    return Racine->XiPeriode()->Creer(p);
  }
  // The kind is given at initialisation, not set afterwards. A calendar of 0 leaves the resource
  // without one, as the professors, rooms and groups of the tests are.
  uint32_t Ressource(G genre, const std::string& nom, uint32_t calendrier = 0) {
    TypeRessource r;
    Racine->XiRessource()->InitialiserRessource(r, genre);
    r.Nom = nom;
    r.NumeroCalendrier = calendrier;
    return Racine->XiRessource()->Creer(r);
  }
  uint32_t Cursus(const std::string& libelle) { return essai_services::NouveauCursus(*Racine, libelle); }
  uint32_t Type(const std::string& nom) {
    TypeTypologieCours t;
    Racine->XiTypologieCours()->InitialiserArticle(t);
    t.Nom = nom;
    return Racine->XiTypologieCours()->Creer(t);
  }
  // A compulsory subject link of the curriculum.
  uint32_t LienCursus(uint32_t cursus, const std::string& matiere) {
    TypeMatiereCursus l;
    Racine->XiMatiereCursus()->InitialiserArticle(l);
    // Each call creates a new subject as well, so two links never share one.
    l.NumeroMatiere = essai_services::NouvelleMatiere(*Racine, matiere);
    l.GenreApport = GA::ApportCursus;
    // NumeroElement holds the number of a curriculum here because GenreApport says ApportCursus;
    // the two fields have to be set together.
    l.NumeroElement = cursus;
    l.Nature = TypeNatureApport::NA_Obligatoire;
    return Racine->XiMatiereCursus()->Creer(l);
  }
  uint32_t Apport(uint32_t lien, uint32_t type) {
    TypeApportCursus a;
    Racine->XiApportCursus()->InitialiserArticle(a);
    // A contribution is identified by its link and its course type. The customisation calls
    // receive that pair and not the contribution's number.
    a.NumeroMatiereCursus = lien;
    a.NumeroType = type;
    a.QuotiteMatiere = 60;
    return Racine->XiApportCursus()->Creer(a);
  }
  // Writes the assignment without the service: no check of the resource, the period or the right,
  // and no replacement of the year by a period. Tests use it to set up a starting state.
  uint32_t RessourceCursus(uint32_t ressource, uint32_t cursus, uint32_t periode) {
    TypeRessourceCursus rc;
    Racine->XiRessourceCursus()->InitialiserArticle(rc);
    rc.NumeroRessource = ressource;
    rc.NumeroCursus = cursus;
    rc.NumeroPeriode = periode;
    return Racine->XiRessourceCursus()->Creer(rc);
  }
  // A contribution counts as ticked when such a record exists; unticking deletes it.
  uint32_t Personnalisation(uint32_t ressourceCursus, uint32_t apport) {
    TypePersonnalisationCursus p;
    Racine->XiPersonnalisationCursus()->InitialiserArticle(p);
    p.NoRessourceCursus = ressourceCursus;
    p.NoApportCursus = apport;
    return Racine->XiPersonnalisationCursus()->Creer(p);
  }

  // --- reading
  // The resource's records as "curriculum/period", by period.
  std::vector<std::string> Affectations(uint32_t ressource) {
    std::vector<std::string> v;
    for (uint32_t n : Racine->XiRessourceCursus()->GetRessourcesCursusDeRessource(ressource)) {
      const TypeRessourceCursus* rc = Racine->XiRessourceCursus()->Donnees(n);
      v.push_back(std::to_string(rc->NumeroCursus) + "/" + std::to_string(rc->NumeroPeriode));
    }
    return v;
  }
  // Builds an expected entry in the form Affectations returns: curriculum 5 for the whole year
  // gives "5/0".
  std::string A(uint32_t cursus, uint32_t periode) { return std::to_string(cursus) + "/" + std::to_string(periode); }
  // The contributions ticked for the resource curriculum.
  std::set<uint32_t> Coches(uint32_t ressourceCursus) {
    // A set, so the order in which the records are read does not matter to the comparisons.
    std::set<uint32_t> s;
    TXiPersonnalisationCursus* p = Racine->XiPersonnalisationCursus();
    for (uint32_t n : p->GetPersonnalisationsDeRessourceCursus(ressourceCursus))
      s.insert(p->Donnees(n)->NoApportCursus);
    return s;
  }
  // Returns the output number of the assignment. If the service raises, the exception passes
  // through and no number is returned.
  uint32_t Affecter(uint32_t ressource, uint32_t cursus, uint32_t periode) {
    uint32_t cree = 0;
    S->AffecterUnCursusALaRessource(ressource, cursus, periode, cree);
    return cree;
  }
  bool Existe(uint32_t ressourceCursus) { return Racine->XiRessourceCursus()->ArticleExiste(ressourceCursus); }

  // Shared with the service through its pointer; empty means that nothing is refused.
  std::set<D> Refuses;
  Intf<IServiceRessourceCursus> S;
  uint32_t Annee = 0, P1 = 0, P2 = 0, Promo = 0;
  uint32_t OrdrePeriode = 100;
};

// Period 0 stands for the whole year. A curriculum is held by a resource either for the year or
// for single periods, and assigning one form removes the other for that curriculum alone.
TEST_F(RessourcesCursus, LAnneeEtLesPeriodesSeRemplacent) {
  const uint32_t c = Cursus("Licence"), autre = Cursus("Master");
  const uint32_t annee = Affecter(Promo, c, 0);
  ASSERT_NE(annee, 0u);
  EXPECT_EQ(Affecter(Promo, c, 0), annee);  // the same triple: the existing record
  // A second curriculum for the year, there to show that the changes made to the first one leave
  // it alone.
  const uint32_t master = Affecter(Promo, autre, 0);

  // A period replaces the year of that curriculum only.
  const uint32_t s1 = Affecter(Promo, c, P1);
  EXPECT_EQ(Affectations(Promo), (std::vector<std::string>{A(autre, 0), A(c, P1)}));
  EXPECT_EQ(Racine->XiRessourceCursus()->GetRessourceCursus(Promo, autre, 0), master);
  // A second period joins the first instead of replacing it, and assigning P1 again returns the
  // record already there.
  const uint32_t s2 = Affecter(Promo, c, P2);
  EXPECT_EQ(Affecter(Promo, c, P1), s1);
  EXPECT_EQ(Affectations(Promo), (std::vector<std::string>{A(autre, 0), A(c, P1), A(c, P2)}));

  // The year removes the periods, with their customisations.
  const uint32_t type = Type("CM");
  const uint32_t apport = Apport(LienCursus(c, "Histoire"), type);
  // Both period records get the same contribution ticked, so a single query by contribution shows
  // below whether the customisations of both are gone.
  Personnalisation(s1, apport);
  Personnalisation(s2, apport);
  const uint32_t nouvelle = Affecter(Promo, c, 0);
  EXPECT_EQ(Affectations(Promo), (std::vector<std::string>{A(c, 0), A(autre, 0)}));
  // The year's record is a new one: the first was removed when P1 was assigned.
  EXPECT_EQ(Racine->XiRessourceCursus()->GetRessourceCursus(Promo, c, 0), nouvelle);
  EXPECT_TRUE(Racine->XiPersonnalisationCursus()->GetPersonnalisationsDeApport(apport).empty());
  EXPECT_FALSE(TransactionOuverte());
}

// Only classes, TDs and options accept a curriculum, and the period must belong to the resource's
// own calendar. Period 0, the year, needs no such match.
TEST_F(RessourcesCursus, ContexteDeLaRessourceEtDeLaPeriode) {
  const uint32_t c = Cursus("Licence");
  const uint32_t autreCalendrier = Calendrier("Trimestres");
  const uint32_t t1 = Periode(autreCalendrier, "Trimestre 1");
  struct Cas {
    const char* Nom;
    uint32_t Ressource, Periode;
    const char* Message;
  } const cas[] = {
      {"professeur", Ressource(G::Professeur, "Dupont"), 0, kContexte},
      {"salle", Ressource(G::Salle, "B12"), 0, kContexte},
      {"groupe", Ressource(G::Groupe, "G1"), 0, kContexte},
      {"période d'un autre calendrier", Promo, t1, kContexte},
      {"TD du calendrier", Ressource(G::TD, "TD1", Annee), P1, ""},
      {"option pour l'année", Ressource(G::Option, "Latin", Annee), 0, ""},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.Nom);
    EXPECT_EQ(Refus([&] { Affecter(k.Ressource, c, k.Periode); }), k.Message);
    // An empty expected message means that the call is accepted: its first character is then the
    // terminating zero, and one record is expected instead of none.
    EXPECT_EQ(Affectations(k.Ressource).size(), *k.Message ? 0u : 1u);
    // The second entry point must give the same answer. For the accepted rows the assignment
    // already exists by now, and the call still raises nothing.
    EXPECT_EQ(Refus([&] { S->ModifierCursusDeRessourcePourPeriode(k.Ressource, c, k.Periode); }), k.Message);
  }
  EXPECT_FALSE(TransactionOuverte());
}

TEST_F(RessourcesCursus, CursusParPeriodeRefuses) {
  const uint32_t c = Cursus("Licence");
  // Put in place beforehand so that a refused call has something it could wrongly remove.
  const uint32_t existant = RessourceCursus(Promo, c, P1);
  const uint32_t t1 = Periode(Calendrier("Trimestres"), "Trimestre 1");
  struct Cas {
    const char* Nom;
    VN Periodes, Cursus;
    const char* Message;
  } const cas[] = {
      {"un seul élément", {0}, {c}, kContexte},
      {"tableaux vides", {}, {}, kContexte},
      {"longueurs différentes", {0, P1}, {c}, "Modification impossible"},
      {"seconde période d'un autre calendrier", {0, t1}, {0, c}, kContexte},
  };
  // A single pair is refused although its lengths agree, and unequal lengths have a message of
  // their own. In the last row the first pair is valid and only the second is wrong; nothing of
  // either may be applied.
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.Nom);
    EXPECT_EQ(Refus([&] { S->AffecterLesNumerosCursusParPeriode(Promo, k.Periodes, k.Cursus); }), k.Message);
    EXPECT_EQ(Affectations(Promo), (std::vector<std::string>{A(c, P1)}));
    // Checks the record's number as well: an assignment deleted and created again would look the
    // same in the list above.
    EXPECT_TRUE(Existe(existant));
  }
  EXPECT_FALSE(TransactionOuverte());
}

// The old curriculum is held at P1 and P2. Giving P1 to the new one removes the old one from P1
// and also from P2, which the call does not mention.
TEST_F(RessourcesCursus, UnCursusRemplacePourUnePeriodeQuitteLesAutres) {
  const uint32_t ancien = Cursus("Licence"), nouveau = Cursus("Master");
  RessourceCursus(Promo, ancien, P1);
  RessourceCursus(Promo, ancien, P2);
  // The two arrays go in pairs: 0 with 0 means no curriculum for the year, and P1 goes with the
  // new curriculum.
  const VN periodes = {0, P1}, cursus = {0, nouveau};
  S->AffecterLesNumerosCursusParPeriode(Promo, periodes, cursus);
  EXPECT_EQ(Affectations(Promo), (std::vector<std::string>{A(nouveau, P1)}));

  // The same entries again change nothing.
  const uint32_t fait = Racine->XiRessourceCursus()->GetRessourceCursus(Promo, nouveau, P1);
  S->AffecterLesNumerosCursusParPeriode(Promo, periodes, cursus);
  // The same number shows that the record was kept and not deleted and created again.
  EXPECT_EQ(Racine->XiRessourceCursus()->GetRessourceCursus(Promo, nouveau, P1), fait);
  EXPECT_FALSE(TransactionOuverte());
}

// The link has a contribution for the type "CM" but none for "TD", so ticking "TD" finds nothing
// to tick. The single call raises a message of its own for this, while the array calls carry on
// and count the element as done.
TEST_F(RessourcesCursus, ApportAbsentCompteParmiLesSucces) {
  const uint32_t c = Cursus("Licence");
  const uint32_t cm = Type("CM"), td = Type("TD");
  const uint32_t lien = LienCursus(c, "Histoire");
  const uint32_t apport = Apport(lien, cm);
  const uint32_t rc = RessourceCursus(Promo, c, 0);
  const uint32_t autre = RessourceCursus(Ressource(G::Classe, "L2", Annee), c, 0);

  EXPECT_EQ(Refus([&] { S->PersonnaliserLeCursus(rc, lien, td, true); }),
            "Erreur sur traitement comptabilisée dans les Succes");
  EXPECT_TRUE(Coches(rc).empty());

  // The array forms count such an element among the successes: neither
  // failed nor cancelled, no element result; nothing changes.
  const VN tableau = {rc, autre};
  const VN ressources = {Promo, Ressource(G::Classe, "L3", Annee)};
  // The third class needs the curriculum too, so that both resources have a record to go through
  // and the count of successes reaches 2.
  RessourceCursus(ressources[1], c, 0);
  struct {
    const char* Nom;
    // One signature for both array calls, so that each runs under the three options with the same
    // checks: six combinations in all.
    std::function<Intf<IResultat>(TypeOptionOperationTableau)> Appel;
  } const formes[] = {
      {"PersonnaliserTableauCursus",
       [&](TypeOptionOperationTableau o) { return S->PersonnaliserTableauCursus(tableau, lien, td, true, o); }},
      {"PersonnaliserCursusDeRessourcesEtTypeTableau",
       [&](TypeOptionOperationTableau o) {
         return S->PersonnaliserCursusDeRessourcesEtTypeTableau(ressources, td, true, o);
       }},
  };
  for (const auto& forme : formes)
    for (auto option : {OOT_AnnulerSiErreur, OOT_ContinuerSiErreur, OOT_ContinuerSiErreurRetourSucces}) {
      SCOPED_TRACE(std::string(forme.Nom) + " " + std::to_string(static_cast<int>(option)));
      Intf<IResultat> r;
      // Under OOT_AnnulerSiErreur too the missing contribution must not raise. ASSERT stops here
      // because r is read below.
      ASSERT_EQ(Refus([&] { r = forme.Appel(option); }), "");
      // Without a failure, only OOT_ContinuerSiErreurRetourSucces returns a result object; the
      // other two options give null.
      if (option != OOT_ContinuerSiErreurRetourSucces) {
        EXPECT_EQ(r, nullptr);
      } else {
        Intf<IResultatOperationTableau> t = Tableau(r);
        ASSERT_NE(t, nullptr);
        EXPECT_FALSE(r->EstErreur());
        EXPECT_FALSE(r->EstAnnulation());
        EXPECT_EQ(t->GetNbSucces(), 2);
        EXPECT_EQ(t->GetNbEchecs(), 0);
        EXPECT_TRUE(t->GetNumerosAnnules().empty());
        // "(aucun)" is the answer for a result that holds no element result, "(nul)" the one for
        // no result at all.
        EXPECT_EQ(MessageElement(r), "(aucun)");
      }
      EXPECT_TRUE(Coches(rc).empty());
      EXPECT_TRUE(Coches(autre).empty());
    }

  // With the contribution: ticked once, then unticked.
  EXPECT_EQ(S->PersonnaliserTableauCursus(tableau, lien, cm, true, OOT_AnnulerSiErreur), nullptr);
  // This record was already ticked by the array call. Ticking it again raises nothing, and the one
  // untick that follows is enough to clear it.
  S->PersonnaliserLeCursus(rc, lien, cm, true);
  EXPECT_EQ(Coches(rc), (std::set<uint32_t>{apport}));
  EXPECT_EQ(Coches(autre), (std::set<uint32_t>{apport}));
  S->PersonnaliserLeCursus(rc, lien, cm, false);
  EXPECT_TRUE(Coches(rc).empty());
  // Unticking for one resource leaves the tick of the other, although both refer to the same
  // contribution.
  EXPECT_EQ(Coches(autre), (std::set<uint32_t>{apport}));
}

// Copies a class's curricula to another class: one held at a period with two ticks, one held for
// the year with none. The copy keeps the periods and the ticks.
TEST_F(RessourcesCursus, CopieDesCursusAvecLeursApportsCoches) {
  const uint32_t licence = Cursus("Licence"), master = Cursus("Master");
  const uint32_t cm = Type("CM"), td = Type("TD");
  const uint32_t histoire = LienCursus(licence, "Histoire");
  const uint32_t a1 = Apport(histoire, cm), a2 = Apport(histoire, td);
  Apport(LienCursus(licence, "Géographie"), cm);  // not ticked
  const uint32_t source1 = RessourceCursus(Promo, licence, P1);
  const uint32_t source2 = RessourceCursus(Promo, master, 0);
  Personnalisation(source1, a1);
  Personnalisation(source1, a2);

  const uint32_t copie = Ressource(G::Classe, "L1 bis", Annee);
  Intf<IResultat> r = S->AffecterLesCursusDeLaRessource(Promo, copie, OOT_ContinuerSiErreurRetourSucces);
  Intf<IResultatOperationTableau> t = Tableau(r);
  ASSERT_NE(t, nullptr);
  // Counted by curriculum record, not by tick: two records make 2, although two ticks were copied
  // as well.
  EXPECT_EQ(t->GetNbSucces(), 2);
  EXPECT_EQ(t->GetNbEchecs(), 0);
  // The entries hold curriculum and period but not the resource, so the lists of the source and
  // the copy can be compared directly.
  EXPECT_EQ(Affectations(copie), Affectations(Promo));
  TXiRessourceCursus* rcs = Racine->XiRessourceCursus();
  EXPECT_EQ(Coches(rcs->GetRessourceCursus(copie, licence, P1)), (std::set<uint32_t>{a1, a2}));
  EXPECT_TRUE(Coches(rcs->GetRessourceCursus(copie, master, 0)).empty());
  // The source keeps its own.
  EXPECT_EQ(Coches(source1), (std::set<uint32_t>{a1, a2}));
  EXPECT_TRUE(Existe(source2));

  // Copied again onto the same resource: the records and ticks are reused.
  r = S->AffecterLesCursusDeLaRessource(Promo, copie, OOT_AnnulerSiErreur);
  // No failure and no request for the successes, hence null. It also shows that records already
  // present are not treated as errors.
  EXPECT_EQ(r, nullptr);
  EXPECT_EQ(Affectations(copie), Affectations(Promo));
  EXPECT_EQ(Coches(rcs->GetRessourceCursus(copie, licence, P1)), (std::set<uint32_t>{a1, a2}));
  EXPECT_FALSE(TransactionOuverte());
}

// Customising and removing a resource's curricula ask the right of its kind.
TEST_F(RessourcesCursus, DroitDuGenreDeLaRessource) {
  const uint32_t c = Cursus("Licence");
  const uint32_t cm = Type("CM");
  const uint32_t lien = LienCursus(c, "Histoire");
  const uint32_t apport = Apport(lien, cm);
  // A class depends on ModifierDiplome, TDs and options on ModifierTD. The rows with Refuser at
  // false refuse the other kind's right and expect the calls to pass, which shows that only the
  // matching right is asked.
  struct Cas {
    const char* Nom;
    G Genre;
    D Refuse;
    bool Refuser;
  } const cas[] = {
      {"classe sans le droit des diplômes", G::Classe, D::ModifierDiplome, true},
      {"classe sans le droit des TD", G::Classe, D::ModifierTD, false},
      {"TD sans le droit des TD", G::TD, D::ModifierTD, true},
      {"TD sans le droit des diplômes", G::TD, D::ModifierDiplome, false},
      {"option sans le droit des TD", G::Option, D::ModifierTD, true},
  };
  int i = 0;
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.Nom);
    const uint32_t ressource = Ressource(k.Genre, "R" + std::to_string(++i), Annee);
    const uint32_t rc = RessourceCursus(ressource, c, 0);
    const uint32_t coche = Personnalisation(rc, apport);
    // Set once the records are in place; the calls that follow run without this right.
    Refuses = {k.Refuse};
    const std::string attendu = k.Refuser ? kDroits : "";
    const VN rcs = {rc}, ressources = {ressource};

    EXPECT_EQ(Refus([&] { S->PersonnaliserLeCursus(rc, lien, cm, false); }), attendu);
    // A refused call leaves the tick, 1; an accepted one removes it, 0.
    EXPECT_EQ(Coches(rc).size(), k.Refuser ? 1u : 0u);
    // The accepted call has just deleted the tick. It is written again so that the next form has
    // something to remove and its check means something.
    if (!k.Refuser) Personnalisation(rc, apport);

    Intf<IResultat> r = S->PersonnaliserTableauCursus(rcs, lien, cm, false, OOT_ContinuerSiErreur);
    // The array forms do not raise under OOT_ContinuerSiErreur: the refusal is found in the
    // element's result. Without a failure no result comes back, which reads "(nul)".
    EXPECT_EQ(MessageElement(r), k.Refuser ? kDroits : "(nul)");
    EXPECT_EQ(Coches(rc).size(), k.Refuser ? 1u : 0u);
    if (!k.Refuser) Personnalisation(rc, apport);

    r = S->PersonnaliserCursusDeRessourcesEtTypeTableau(ressources, cm, false, OOT_ContinuerSiErreur);
    EXPECT_EQ(MessageElement(r), k.Refuser ? kDroits : "(nul)");
    EXPECT_EQ(Coches(rc).size(), k.Refuser ? 1u : 0u);

    r = S->EnleverCursusAuxRessourcesTableau(ressources, c, OOT_ContinuerSiErreur);
    EXPECT_EQ(MessageElement(r), k.Refuser ? kDroits : "(nul)");
    // The assignment survives exactly when the right was refused.
    EXPECT_EQ(Existe(rc), k.Refuser);

    // The assignments ask it too.
    EXPECT_EQ(Refus([&] { Affecter(ressource, c, P1); }), attendu);

    // The removal the resource service cascades asks none.
    if (k.Refuser) {
      // Only the refused rows still have their record at this point. The right is still refused,
      // yet this removal succeeds.
      EXPECT_EQ(S->EnleverTousLesCursusDeLaRessource(ressource, OOT_AnnulerSiErreur), nullptr);
      EXPECT_FALSE(Existe(rc));
      // The tick written at the start of the row was never removed in a refused row; it has to go
      // together with its assignment.
      EXPECT_FALSE(Racine->XiPersonnalisationCursus()->ArticleExiste(coche));
    }
    Refuses.clear();
  }
  EXPECT_FALSE(TransactionOuverte());
}

// A removal alone through the per-period form is refused aloud, not
// dropped by the removal it goes through.
TEST_F(RessourcesCursus, RetraitParPeriodeSansLeDroit) {
  const uint32_t c = Cursus("Licence");
  RessourceCursus(Promo, c, P1);
  Refuses = {D::ModifierDiplome};
  // With 0 as the curriculum in both places the call assigns nothing: all it can do is remove what
  // the resource holds at P1.
  const VN periodes = {0, P1}, cursus = {0, 0};
  EXPECT_EQ(Refus([&] { S->AffecterLesNumerosCursusParPeriode(Promo, periodes, cursus); }), kDroits);
  EXPECT_EQ(Affectations(Promo), (std::vector<std::string>{A(c, P1)}));
  Refuses.clear();
  // The same call passes once the right is back, so the refusal above came from the right and not
  // from the arguments.
  S->AffecterLesNumerosCursusParPeriode(Promo, periodes, cursus);
  EXPECT_TRUE(Affectations(Promo).empty());
  EXPECT_FALSE(TransactionOuverte());
}

// Each row names a service method, one of its number parameters, the table that number belongs to
// and its rank within the method, counted from 0. Array parameters are named with ".Elements", and
// the output number ANumeroCree is declared like the inputs. A change to a parameter's name or
// order in the service has to be carried into this table.
TEST_F(RessourcesCursus, NumerosDeclares) {
  TXiRessource* ressources = Racine->XiRessource();
  TXiCursus* cursus = Racine->XiCursus();
  TXiPeriode* periodes = Racine->XiPeriode();
  TXiRessourceCursus* rcs = Racine->XiRessourceCursus();
  TXiMatiereCursus* liens = Racine->XiMatiereCursus();
  TXiTypologieCours* types = Racine->XiTypologieCours();
  const essai_services::TypeNumeroSurTable attendus[] = {
      {"AffecterUnCursusALaRessource", "ANumeroRessource", ressources, 0},
      {"AffecterUnCursusALaRessource", "ANumeroCursus", cursus, 1},
      {"AffecterUnCursusALaRessource", "ANumeroPeriode", periodes, 2},
      {"AffecterUnCursusALaRessource", "ANumeroCree", rcs, 3},
      {"AffecterUnCursusAuxRessources", "ATableauRessources.Elements", ressources, 0},
      {"AffecterUnCursusAuxRessources", "ANumeroCursus", cursus, 1},
      {"AffecterUnCursusAuxRessources", "ANumeroPeriode", periodes, 2},
      {"AffecterLesCursusDeLaRessource", "ANumeroRessourceInit", ressources, 0},
      {"AffecterLesCursusDeLaRessource", "ANumeroRessourceDest", ressources, 1},
      {"AffecterLesNumerosCursusParPeriode", "ANumeroRessource", ressources, 0},
      {"AffecterLesNumerosCursusParPeriode", "ANumerosPeriodes.Elements", periodes, 1},
      {"AffecterLesNumerosCursusParPeriode", "ANumerosCursus.Elements", cursus, 2},
      {"PersonnaliserLeCursus", "ANumeroRessourceCursus", rcs, 0},
      {"PersonnaliserLeCursus", "ANumeroMatiereCursus", liens, 1},
      {"PersonnaliserLeCursus", "ANumeroType", types, 2},
      {"PersonnaliserTableauCursus", "ATableauRessourceCursus.Elements", rcs, 0},
      {"PersonnaliserTableauCursus", "ANumeroMatiereCursus", liens, 1},
      {"PersonnaliserTableauCursus", "ANumeroType", types, 2},
      {"PersonnaliserCursusDeRessourcesEtTypeTableau", "ATableauRessources.Elements", ressources, 0},
      {"PersonnaliserCursusDeRessourcesEtTypeTableau", "ANumeroType", types, 1},
      {"EnleverCursusAuxRessourcesTableau", "ATableauRessources.Elements", ressources, 0},
      {"EnleverCursusAuxRessourcesTableau", "ANumeroCursus", cursus, 1},
      {"EnleverTousLesCursusDeLaRessource", "ANumeroRessource", ressources, 0},
      {"EnleverTousLesCursusAuTableau", "ATableauRessources.Elements", ressources, 0},
      {"EnleverToutesLesPersonnalisationsDApportCursus", "ANumeroApportCursus", Racine->XiApportCursus(), 0},
      {"ModifierCursusDeRessourcePourPeriode", "ANumeroRessource", ressources, 0},
      {"ModifierCursusDeRessourcePourPeriode", "ANumeroCursus", cursus, 1},
      {"ModifierCursusDeRessourcePourPeriode", "ANumeroPeriode", periodes, 2},
  };
  // Compares the table with what the service registered under its interface identifier.
  essai_services::VerifierNumerosSurTables(Liste, IServiceRessourceCursus::IID, attendus);
}

}  // namespace kc::essai_ressources_cursus
