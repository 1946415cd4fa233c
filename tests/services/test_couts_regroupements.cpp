// The hourly-cost and course-grouping services on a local root: values and
// names stored as given, a cost or grouping in use kept until nothing uses
// it, the array deletion's outcome, their registration, and the rights asked
// of an outside call only (the weightings' too).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "clientserver/orders/AppelExterieur.h"
#include "model/Cours.h"
#include "model/ListesReference.h"
#include "model/MatieresPonderations.h"
#include "model/Professeurs.h"
#include "model/Ressources.h"
#include "placement/ResultatOperationTableau.h"
#include "services/ServicePonderation.h"
#include "services/ServicesCoutsRegroupements.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_couts_regroupements {

using essai_services::Refus;

// The tests compare these texts exactly with what Refus returns, accents included, so a change of
// wording in the services has to be carried here. The first is expected when a cost still
// referenced is deleted, the second when a course still belongs to the grouping, the third when an
// outside call lacks its right.
constexpr const char* kReference = "Tentative de suppression d'un article référencé";
constexpr const char* kAffecte = "L'élement est déjà affecté";
constexpr const char* kDroits = "Droits insuffisants";

// The rights each service holds, as a test sets them.
struct TDroitsEssai {
  // Everything is granted by default, so a test that says nothing of rights is not stopped by
  // them. Cours serves both the grouping service and the weighting service.
  bool CoutHoraire = true, CoutHoraireSalles = true, Cours = true;
};

// Answers the right check from the fixture's flags instead of the real user. The flags are read
// through a pointer at each check, so a test can change them between two calls without registering
// the service again.
class TServiceCoutHoraireEssai : public TServiceCoutHoraire {
 public:
  using TServiceCoutHoraire::TServiceCoutHoraire;
  // Null until SetUp fills it, and PossedeDroit dereferences it without a test: it must be set
  // before a call that asks for a right.
  TDroitsEssai* Droits = nullptr;

 protected:
  bool PossedeDroit(TypeDroitCoutHoraire d) override {
    // ModifierSalles has its own flag and every other value falls back on CoutHoraire. With
    // CoutHoraire false and CoutHoraireSalles true, ModifierSalles is granted and the rest
    // refused.
    return d == TypeDroitCoutHoraire::ModifierSalles ? Droits->CoutHoraireSalles : Droits->CoutHoraire;
  }
};

class TServiceRegroupementCoursEssai : public TServiceRegroupementCours {
 public:
  using TServiceRegroupementCours::TServiceRegroupementCours;
  TDroitsEssai* Droits = nullptr;

 protected:
  bool PossedeDroit() override { return Droits->Cours; }
};

class TServicePonderationEssai : public TServicePonderation {
 public:
  using TServicePonderation::TServicePonderation;
  TDroitsEssai* Droits = nullptr;

 protected:
  bool PossedeDroit() override { return Droits->Cours; }
};

// Joins the three services to one set of rights and gives short ways to make costs, groupings,
// resources and courses. The tests act through the service interfaces and check the outcome
// directly in the tables.
class CoutsRegroupements : public essai_services::RacineDesServices {
 protected:
  void SetUp() override {
    RacineDesServices::SetUp();
    // The three services receive the address of the same member, so one assignment to Droits
    // changes what all of them answer.
    Service<TServiceCoutHoraireEssai>()->Droits = &Droits;
    Service<TServiceRegroupementCoursEssai>()->Droits = &Droits;
    Service<TServicePonderationEssai>()->Droits = &Droits;
    Couts = Liste.GetService<IServiceCoutHoraire>();
    Regroupements = Liste.GetService<IServiceRegroupementCours>();
    Ponderations = Liste.GetService<IServicePonderation>();
  }
  void TearDown() override {
    // The interfaces are dropped before the base tears down the root, so that the fixture holds no
    // reference to a service past that point.
    Couts = nullptr;
    Regroupements = nullptr;
    Ponderations = nullptr;
    RacineDesServices::TearDown();
  }
  TXiCoutHoraire* TableCouts() { return Racine->XiCoutHoraire(); }
  TXiRegroupementCours* TableRegroupements() { return Racine->XiRegroupementCours(); }
  // Answers the number written by Creer, or 0 if none was written; a refusal leaves as an
  // exception. Values must differ from one call to the next within a test, since the table holds a
  // value only once.
  uint32_t Cout(double valeur) {
    uint32_t cree = 0;
    Couts->Creer(valeur, cree);
    return cree;
  }
  uint32_t Regroupement(const std::string& nom) {
    uint32_t cree = 0;
    Regroupements->Creer(nom, cree);
    return cree;
  }
  uint32_t Ressource(TypeGenreRessource genre, const char* nom, uint32_t cout = 0) {
    TypeRessource r;
    // The record is initialised for its kind first, then the name and cost are laid over it; the
    // other way round the initialisation could wipe them. A cost of 0 means that the resource uses
    // none.
    Racine->XiRessource()->InitialiserRessource(r, genre);
    r.Nom = nom;
    r.CoutHoraire = cout;
    return Racine->XiRessource()->Creer(r);
  }
  uint32_t Cours(uint32_t regroupement) {
    // The records a course must refer to are made once, on the first call, with a Matiere of 0 as
    // the sign that they are still missing. Later courses of the same test share them.
    if (Refs.Matiere == 0) Refs = essai_placement::CreerReferencesCours(*Racine);
    TypeCours c;
    Racine->XiCours()->InitialiserArticle(c);
    essai_placement::NommerReferencesCours(Refs, c);
    c.NumeroRegroupement = regroupement;
    return Racine->XiCours()->Creer(c);
  }

  // Part of the fixture, which gtest builds anew for each test: rights withdrawn by one test are
  // granted again in the next.
  TDroitsEssai Droits;
  Intf<IServiceCoutHoraire> Couts;
  Intf<IServiceRegroupementCours> Regroupements;
  Intf<IServicePonderation> Ponderations;
  essai_placement::TypeReferencesCours Refs;
};

TEST_F(CoutsRegroupements, ToutCoutFiniEstGardeTelQuel) {
  // Zero, negative values, both ends of the scale and 1e-3, which binary cannot hold exactly.
  // EXPECT_EQ compares doubles without tolerance, so rounding or clamping on the way to the table
  // would show.
  const double valeurs[] = {0.0, -12.5, 1e300, -1e300, 1e-3, 42.125, std::numeric_limits<double>::max()};
  for (double v : valeurs) {
    SCOPED_TRACE(v);
    const uint32_t c = Cout(v);
    ASSERT_NE(c, 0u);
    EXPECT_EQ(TableCouts()->Donnees(c)->Valeur, v);
    EXPECT_EQ(TableCouts()->ChercherParValeur(v), c);
  }
  // The key on the value is unique: the table refuses a value held already.
  const uint32_t nombre = TableCouts()->GetNbArticles();
  uint32_t cree = 0;
  // Only the fact of a refusal is checked, not its wording; the record count then shows that the
  // duplicate 42.125 was not added.
  EXPECT_NE(Refus([&] { Couts->Creer(42.125, cree); }), "");
  EXPECT_EQ(TableCouts()->GetNbArticles(), nombre);
  // Values that key could not order: refused before anything is written.
  for (double v : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(v);
    EXPECT_EQ(Refus([&] { Couts->Creer(v, cree); }), "Contexte d'appel incorrect");
    EXPECT_EQ(TableCouts()->GetNbArticles(), nombre);
  }
  // Every cost is still found by its value.
  for (double v : valeurs) EXPECT_NE(TableCouts()->ChercherParValeur(v), 0u) << v;
}

TEST_F(CoutsRegroupements, ModifierChangeLaValeur) {
  const uint32_t c = Cout(10);
  const uint32_t autre = Cout(20);
  Couts->Modifier(c, -3.5);
  EXPECT_EQ(TableCouts()->Donnees(c)->Valeur, -3.5);
  // The search by value must follow the change: finding c under -3.5 shows that the key was
  // updated along with the record.
  EXPECT_EQ(TableCouts()->ChercherParValeur(-3.5), c);
  const struct {
    const char* Nom;
    uint32_t Numero;
    double Valeur;
    const char* Refus;  // "?": any message
  } cas[] = {
      {"absent", 999, 1.0, "Article inexistant"},
      {"zéro", 0, 1.0, "Article inexistant"},
      {"NaN", c, std::nan(""), "Contexte d'appel incorrect"},
      {"infini", c, -std::numeric_limits<double>::infinity(), "Contexte d'appel incorrect"},
      {"valeur d'un autre", c, 20.0, "?"},
  };
  // Both costs are read again after each refusal, so a half-applied change is reported under the
  // case that caused it. As c stays at -3.5, the cases do not depend on their order.
  for (const auto& k : cas) {
    SCOPED_TRACE(k.Nom);
    const std::string m = Refus([&] { Couts->Modifier(k.Numero, k.Valeur); });
    if (std::string(k.Refus) == "?")
      EXPECT_NE(m, "");
    else
      EXPECT_EQ(m, k.Refus);
    EXPECT_EQ(TableCouts()->Donnees(c)->Valeur, -3.5);
    EXPECT_EQ(TableCouts()->Donnees(autre)->Valeur, 20.0);
  }
}

// A cost given to a room, to a teacher, or to a teacher for a promotion is
// refused by the table; once that use is gone it is deleted.
TEST_F(CoutsRegroupements, UnCoutUtiliseNeSeSupprimeQuUneFoisLibre) {
  const struct {
    const char* Nom;
    // Takes the cost to use, creates the use, and returns the function that ends it. That function
    // runs after Utiliser has returned, so it must capture the record's number by value, not by
    // reference to a local.
    std::function<std::function<void()>(uint32_t)> Utiliser;  // answers how to stop the use
  } cas[] = {
      {"salle",
       [&](uint32_t cout) {
         const uint32_t s = Ressource(TypeGenreRessource::Salle, "Amphi", cout);
         // The room survives here and only its cost goes back to 0, whereas the next two cases
         // delete the record that held the cost. Both ways must free it.
         return std::function<void()>([this, s] {
           TypeRessource r;
           Racine->XiRessource()->LireArticleExistant(s, r);
           r.CoutHoraire = 0;
           Racine->XiRessource()->Modifier(s, r);
         });
       }},
      {"professeur",
       [&](uint32_t cout) {
         const uint32_t p = Ressource(TypeGenreRessource::Professeur, "Martin", cout);
         return std::function<void()>([this, p] { Racine->XiRessource()->SupprimerArticle(p); });
       }},
      {"professeur pour une promotion",
       [&](uint32_t cout) {
         TypeRelationCoutProfesseur rc;
         Racine->XiRelationCoutProfesseur()->InitialiserArticle(rc);
         // This teacher is created without a cost of its own, so the relation is the only thing
         // that refers to the cost and deleting it is enough.
         rc.NumeroProfesseur = Ressource(TypeGenreRessource::Professeur, "Durand");
         rc.NumeroPromotion = Ressource(TypeGenreRessource::Classe, "L1");
         rc.NumeroCout = cout;
         const uint32_t n = Racine->XiRelationCoutProfesseur()->Creer(rc);
         return std::function<void()>([this, n] { Racine->XiRelationCoutProfesseur()->SupprimerArticle(n); });
       }},
  };
  double valeur = 100;
  for (const auto& k : cas) {
    SCOPED_TRACE(k.Nom);
    // The costs are worth 101, 102 and 103. Distinct values keep a cost left over by a failed case
    // from blocking the creation in the next one.
    const uint32_t c = Cout(valeur += 1);
    const std::function<void()> liberer = k.Utiliser(c);
    // Fatal if it fails: without a real reference, the refusal expected next would prove nothing.
    ASSERT_TRUE(TableCouts()->EstReference(c));
    EXPECT_EQ(Refus([&] { Couts->Supprimer(c); }), kReference);
    EXPECT_TRUE(TableCouts()->ArticleExiste(c));
    liberer();
    EXPECT_EQ(Refus([&] { Couts->Supprimer(c); }), "");
    EXPECT_FALSE(TableCouts()->ArticleExiste(c));
  }
  EXPECT_EQ(Refus([&] { Couts->Supprimer(999); }), "Article inexistant");
}

TEST_F(CoutsRegroupements, SupprimerTableauGardeLeCoutUtilise) {
  // The used cost sits between two free ones. The deletion of autreLibre thus shows that the run
  // went on past the failure, as OOT_ContinuerSiErreur asks.
  const uint32_t libre = Cout(1), utilise = Cout(2), autreLibre = Cout(3);
  Ressource(TypeGenreRessource::Salle, "B12", utilise);
  const std::vector<uint32_t> numeros{libre, utilise, autreLibre};
  Intf<IResultat> r = Couts->SupprimerTableau(numeros, OOT_ContinuerSiErreur);
  ASSERT_TRUE(r);
  Intf<IResultatOperationTableau> t;
  // The general result is queried for its array interface, which gives the detail: 2 successes for
  // libre and autreLibre, and utilise alone in the list of failures.
  ASSERT_TRUE(Supports(r, t));
  EXPECT_EQ(t->GetNbSucces(), 2);
  EXPECT_EQ(t->GetNumerosEnEchec(), std::vector<uint32_t>{utilise});
  EXPECT_EQ(essai_services::MessageElement(r), kReference);
  EXPECT_FALSE(TableCouts()->ArticleExiste(libre));
  EXPECT_FALSE(TableCouts()->ArticleExiste(autreLibre));
  EXPECT_TRUE(TableCouts()->ArticleExiste(utilise));
  // All free: nothing to report.
  const uint32_t encore = Cout(4);
  const std::vector<uint32_t> seul{encore};
  // What is tested here is the returned interface, null when no element failed. The deletion
  // itself is checked on the following line.
  EXPECT_FALSE(Couts->SupprimerTableau(seul, OOT_AnnulerSiErreur));
  EXPECT_FALSE(TableCouts()->ArticleExiste(encore));
}

TEST_F(CoutsRegroupements, ToutNomDeRegroupementEstGarde) {
  // The empty name and the outer spaces matter most: a service that trimmed or rejected them would
  // fail here.
  for (const char* nom : {"", "TD groupés", "  espaces  ", "Un nom bien plus long que ce qu'un écran affiche d'habitude"}) {
    SCOPED_TRACE(nom);
    const uint32_t g = Regroupement(nom);
    ASSERT_NE(g, 0u);
    EXPECT_EQ(TableRegroupements()->Donnees(g)->Nom, nom);
  }
  // The name is the table's unique key.
  const uint32_t nombre = TableRegroupements()->GetNbArticles();
  uint32_t cree = 0;
  EXPECT_NE(Refus([&] { Regroupements->Creer("TD groupés", cree); }), "");
  EXPECT_EQ(TableRegroupements()->GetNbArticles(), nombre);
}

TEST_F(CoutsRegroupements, UnRegroupementDUnCoursNeSeSupprimeQuUneFoisLibre) {
  const uint32_t g = Regroupement("Amphis");
  const uint32_t autre = Regroupement("Autre");
  const uint32_t c1 = Cours(g), c2 = Cours(g);
  EXPECT_EQ(Refus([&] { Regroupements->Supprimer(g); }), kAffecte);
  // One course left in it still keeps it.
  TypeCours c;
  // The whole record is read, one field changed, then everything written back, so the course keeps
  // its other values. Afterwards c1 is in autre and c2 alone remains in g.
  Racine->XiCours()->LireArticleExistant(c1, c);
  c.NumeroRegroupement = autre;
  Racine->XiCours()->Modifier(c1, c);
  EXPECT_EQ(Refus([&] { Regroupements->Supprimer(g); }), kAffecte);
  EXPECT_TRUE(TableRegroupements()->ArticleExiste(g));
  Racine->XiCours()->LireArticleExistant(c2, c);
  // A grouping of 0 takes the course out of g without putting it in another, which removes the
  // last use of g.
  c.NumeroRegroupement = 0;
  Racine->XiCours()->Modifier(c2, c);
  EXPECT_EQ(Refus([&] { Regroupements->Supprimer(g); }), "");
  EXPECT_FALSE(TableRegroupements()->ArticleExiste(g));
  // c1 was moved to autre above and is still there, so this grouping is refused in its turn.
  EXPECT_EQ(Refus([&] { Regroupements->Supprimer(autre); }), kAffecte);
  for (uint32_t absent : {0u, 999u}) EXPECT_EQ(Refus([&] { Regroupements->Supprimer(absent); }), "Article inexistant");
}

TEST_F(CoutsRegroupements, NumerosDeclaresSurLeursTables) {
  TXiClientServeur_* const couts = TableCouts();
  const essai_services::TypeNumeroSurTable attendusCouts[] = {
      {"Creer", "ANumeroCree", couts, 1},
      {"Modifier", "ANumeroCoutHoraire", couts, 0},
      {"Supprimer", "ANumeroCoutHoraire", couts, 0},
      {"SupprimerTableau", "ATableauCoutsHoraires.Elements", couts, 0},
  };
  essai_services::VerifierNumerosSurTables(Liste, IServiceCoutHoraire::IID, attendusCouts);
  TXiClientServeur_* const regroupements = TableRegroupements();
  const essai_services::TypeNumeroSurTable attendusRegroupements[] = {
      {"Creer", "ANumeroCree", regroupements, 1},
      {"Supprimer", "ANumeroRegroupementCours", regroupements, 0},
  };
  essai_services::VerifierNumerosSurTables(Liste, IServiceRegroupementCours::IID, attendusRegroupements);
}

// Each operation, called from outside by a user lacking the rights it needs,
// is refused and changes nothing; with one of them, or called inside the
// data server, it runs.
TEST_F(CoutsRegroupements, DroitsDemandesAuxSeulsAppelsExterieurs) {
  // Powers of two, so that a set of rights is a sum: 5 is DroitCout with DroitCours, without the
  // rooms' right.
  enum Droit { DroitCout = 1, DroitCoutSalles = 2, DroitCours = 4 };
  struct TCas {
    const char* Operation;
    int Suffisants;                         // each right of this mask is enough alone
    std::function<uint32_t()> Preparer;     // the article the call works on, made inside
    std::function<void(uint32_t)> Appeler;
  };
  // These counters are captured by reference and move on at each use, so that every preparation
  // and every call gets a value or name not yet in its table. Without that, the unique keys would
  // refuse calls for a reason unrelated to rights.
  uint32_t cree = 0;
  double valeur = 500;
  int rang = 0;
  const auto aucun = [] { return 0u; };
  const auto nouveauCout = [&] { return Cout(valeur += 1); };
  const auto nouveauRegroupement = [&] { return Regroupement("G" + std::to_string(++rang)); };
  const auto nouvellePonderation = [&] {
    uint32_t p = 0;
    Ponderations->CreerPonderation(++rang, 1000, p);
    return p;
  };
  const std::vector<TCas> cas = {
      {"Creer", DroitCout | DroitCoutSalles, aucun, [&](uint32_t) { Couts->Creer(valeur += 1, cree); }},
      {"Modifier", DroitCout, nouveauCout, [&](uint32_t c) { Couts->Modifier(c, valeur += 1); }},
      {"Supprimer", DroitCout, nouveauCout, [&](uint32_t c) { Couts->Supprimer(c); }},
      {"SupprimerTableau", DroitCout, nouveauCout,
       [&](uint32_t c) {
         const std::vector<uint32_t> t{c};
         Couts->SupprimerTableau(t, OOT_AnnulerSiErreur);
       }},
      {"Creer", DroitCours, aucun,
       [&](uint32_t) { Regroupements->Creer("G" + std::to_string(++rang), cree); }},
      {"Supprimer", DroitCours, nouveauRegroupement, [&](uint32_t g) { Regroupements->Supprimer(g); }},
      {"CreerPonderation", DroitCours, aucun,
       [&](uint32_t) { Ponderations->CreerPonderation(++rang, 1000, cree); }},
      {"ModifierPonderation", DroitCours, nouvellePonderation,
       [&](uint32_t p) { Ponderations->ModifierPonderation(p, ++rang, 1000); }},
      {"SupprimerPonderation", DroitCours, nouvellePonderation,
       [&](uint32_t p) { Ponderations->SupprimerPonderation(p); }},
      {"SupprimerTableauPonderations", DroitCours, nouvellePonderation,
       [&](uint32_t p) {
         const std::vector<uint32_t> t{p};
         Ponderations->SupprimerTableauPonderations(t, OOT_AnnulerSiErreur);
       }},
  };
  // The records of the three tables, to see that a refusal changes none.
  const auto etat = [&] {
    // Costs are compared by value and weightings by numerator, but groupings only by their number:
    // two groupings give two zeros. That is enough here because the grouping operations tried
    // either add or remove one.
    std::vector<std::vector<double>> e(3);
    for (uint32_t c : TableCouts()->GetNumerosArticles()) e[0].push_back(TableCouts()->Donnees(c)->Valeur);
    e[1].resize(TableRegroupements()->GetNbArticles());
    for (uint32_t p : Racine->XiPonderation()->GetNumerosArticles())
      e[2].push_back(Racine->XiPonderation()->Donnees(p)->Numerateur);
    return e;
  };
  for (const TCas& k : cas) {
    // The values 0 to 7 cover every combination of the three rights, each tried from inside and
    // from outside, hence 16 runs per operation.
    for (int droits = 0; droits < 8; ++droits) {
      for (bool exterieur : {false, true}) {
        SCOPED_TRACE(std::string(k.Operation) + ", droits " + std::to_string(droits) +
                     (exterieur ? ", de l'extérieur" : ", de l'intérieur"));
        // The previous round's restrictions are lifted before the preparation. The state is read
        // only after it, so that the prepared article does not count as a change made by the call.
        Droits = {true, true, true};
        const uint32_t article = k.Preparer();
        const auto avant = etat();
        Droits = {(droits & DroitCout) != 0, (droits & DroitCoutSalles) != 0, (droits & DroitCours) != 0};
        const std::string m = Refus([&] {
          if (!exterieur) return k.Appeler(article);
          // The guard marks the call as coming from outside for as long as it lives. Being local
          // to this lambda, it is gone when Appeler returns or throws, before the state is read
          // and the next article prepared.
          TGardeAppelExterieur garde(k.Operation);
          k.Appeler(article);
        });
        // One common bit is enough. With droits 2, Creer on costs passes (2 & 3 is 2) while
        // Modifier is refused (2 & 1 is 0); from inside, nothing is refused even with droits 0.
        const bool refuse = exterieur && (droits & k.Suffisants) == 0;
        EXPECT_EQ(m, refuse ? kDroits : "");
        // The accepted branch matters as much: requiring a different state proves that the call
        // really ran and did not just return quietly.
        if (refuse) EXPECT_EQ(etat(), avant);
        else EXPECT_NE(etat(), avant);
      }
    }
  }
}

}  // namespace kc::essai_couts_regroupements
