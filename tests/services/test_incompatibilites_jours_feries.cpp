// The services of subject incompatibilities and of public holidays on a
// local root with real transactions: pairs stored both ways and removed
// together, the arrays of pairs under each option, the subject service's
// creation through the real incompatibility service; the holidays' merge,
// cut and clip as tables of periods, the refusal of inverted or fractional
// ranges, the rollback of a failure met halfway, and the registration of
// both services' article numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "model/MatieresPonderations.h"
#include "model/Periodes.h"
#include "model/RelationsMatieres.h"
#include "model/services/JoursFeries_idl.h"
#include "placement/ResultatOperationTableau.h"
#include "services/ServiceIncompatibiliteMatieres.h"
#include "services/ServiceJourFerie.h"
#include "services/ServiceMatiere.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_incompatibilites_jours_feries {

using essai_services::Refus;
using V = std::vector<uint32_t>;
using Paire = std::pair<uint32_t, uint32_t>;
using Jours = std::vector<std::pair<int, int>>;

// --- incompatibilities

class Incompatibilites : public essai_services::RacineDesServices {
 protected:
  void SetUp() override {
    RacineDesServices::SetUp();
    Service<TServiceIncompatibiliteMatieres>();
    S = Liste.GetService<IServiceIncompatibiliteMatieres>();
    ASSERT_TRUE(S);
    A = Matiere("A");
    B = Matiere("B");
    C = Matiere("C");
    D = Matiere("D");
  }
  void TearDown() override {
    S = nullptr;
    RacineDesServices::TearDown();
  }

  uint32_t Matiere(const std::string& code) {
    TypeMatiere m;
    Racine->XiMatiere()->InitialiserArticle(m);
    m.CodeMatiere = code;
    m.Libelle = "Matière " + code;
    return Racine->XiMatiere()->Creer(m);
  }
  // A record written straight into the table (one direction only).
  uint32_t Relation(uint32_t m1, uint32_t m2) {
    TypeRelationMatieres r;
    Racine->XiRelationMatieres()->InitialiserArticle(r);
    r.NumeroMatiere1 = m1;
    r.NumeroMatiere2 = m2;
    return Racine->XiRelationMatieres()->Creer(r);
  }
  // Every record as (subject 1, subject 2), by number.
  std::vector<Paire> Paires() {
    std::vector<Paire> r;
    TXiRelationMatieres* t = Racine->XiRelationMatieres();
    for (uint32_t n : t->GetNumerosArticles())
      r.emplace_back(t->Donnees(n)->NumeroMatiere1, t->Donnees(n)->NumeroMatiere2);
    std::sort(r.begin(), r.end());
    return r;
  }

  Intf<IServiceIncompatibiliteMatieres> S;
  uint32_t A = 0, B = 0, C = 0, D = 0;
};

TEST_F(Incompatibilites, UneMatiereAvecElleMemeEstUnSeulArticle) {
  uint32_t cree = 0;
  S->Creer(A, A, cree);
  ASSERT_NE(cree, 0u);
  EXPECT_EQ(Paires(), (std::vector<Paire>{{A, A}}));
  EXPECT_EQ(Racine->XiRelationMatieres()->GetRelation(A, A), cree);
  S->RendreCompatible(A, A);
  EXPECT_TRUE(Paires().empty());
}

TEST_F(Incompatibilites, DeuxMatieresSontDeuxArticlesSupprimesEnsemble) {
  uint32_t cree = 0;
  S->Creer(A, B, cree);
  EXPECT_EQ(Paires(), (std::vector<Paire>{{A, B}, {B, A}}));
  EXPECT_EQ(Racine->XiRelationMatieres()->GetRelation(A, B), cree);
  // Deleting the reverse record takes the direct one too.
  const uint32_t inverse = Racine->XiRelationMatieres()->GetRelation(B, A);
  ASSERT_NE(inverse, 0u);
  S->Supprimer(inverse);
  EXPECT_TRUE(Paires().empty());
}

TEST_F(Incompatibilites, CreerRefuseUneMatiereAbsente) {
  const uint32_t absente = D + 50;
  const Paire cas[] = {{absente, A}, {A, absente}, {absente, absente}};
  for (const Paire& c : cas) {
    SCOPED_TRACE(std::to_string(c.first) + " " + std::to_string(c.second));
    uint32_t cree = 99;
    EXPECT_NE(Refus([&] { S->Creer(c.first, c.second, cree); }), "");
    EXPECT_EQ(cree, 0u);
    EXPECT_TRUE(Paires().empty());
    EXPECT_FALSE(TransactionOuverte());
  }
}

// A pair missing one way or both is refused, and nothing is deleted.
TEST_F(Incompatibilites, RendreCompatibleUnePaireIncompleteEstRefuse) {
  Relation(A, B);  // without (B, A)
  Relation(C, D);
  Relation(D, C);
  const std::vector<Paire> avant = Paires();
  const Paire cas[] = {{A, B}, {B, A}, {A, C}, {B, B}};
  for (const Paire& c : cas) {
    SCOPED_TRACE(std::to_string(c.first) + " " + std::to_string(c.second));
    EXPECT_EQ(Refus([&] { S->RendreCompatible(c.first, c.second); }), "Suppression impossible");
    EXPECT_EQ(Paires(), avant);
  }
  EXPECT_NE(Refus([&] { S->RendreCompatible(A, D + 50); }), "");
  EXPECT_EQ(Paires(), avant);
  S->RendreCompatible(D, C);
  EXPECT_EQ(Paires(), (std::vector<Paire>{{A, B}}));
}

// 2 × 2 subjects, the second pair (A, D) already stored: the failure is
// recorded under A; the pairs made stay made.
TEST_F(Incompatibilites, CreerTableauAvecUnePaireEnEchec) {
  struct Cas {
    const char* Nom;
    TypeOptionOperationTableau Option;
    bool Leve;
    std::vector<Paire> Faites;  // besides (A, D)
  };
  const Cas cas[] = {
      {"annuler si erreur", OOT_AnnulerSiErreur, true, {{A, C}}},
      {"continuer si erreur", OOT_ContinuerSiErreur, true, {{A, C}, {B, C}, {B, D}}},
      {"continuer, retour succès", OOT_ContinuerSiErreurRetourSucces, false, {{A, C}, {B, C}, {B, D}}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    for (uint32_t n : Racine->XiRelationMatieres()->GetNumerosArticles())
      Racine->XiRelationMatieres()->SupprimerArticle(n);
    uint32_t ad = 0;
    S->Creer(A, D, ad);
    bool leve = false;
    try {
      S->CreerTableau(V{A, B}, V{C, D}, c.Option);
    } catch (const EResultat& e) {
      leve = true;
      Intf<IResultatOperationTableau> t;
      ASSERT_TRUE(e.Resultat() && Supports(e.Resultat(), t));
      EXPECT_EQ(t->GetNumerosEnEchec(), V{A});
      EXPECT_EQ(t->GetNbSucces(), c.Option == OOT_AnnulerSiErreur ? 1 : 3);
    }
    EXPECT_EQ(leve, c.Leve);
    std::vector<Paire> attendues{{A, D}, {D, A}};
    for (const Paire& p : c.Faites) {
      attendues.push_back(p);
      attendues.emplace_back(p.second, p.first);
    }
    std::sort(attendues.begin(), attendues.end());
    EXPECT_EQ(Paires(), attendues);
    EXPECT_FALSE(TransactionOuverte());
  }
}

TEST_F(Incompatibilites, SupprimerTableau) {
  uint32_t ab = 0, cd = 0;
  S->Creer(A, B, ab);
  S->Creer(C, D, cd);
  const uint32_t absente = 300;
  ASSERT_FALSE(Racine->XiRelationMatieres()->ArticleExiste(absente));
  Intf<IResultat> r = S->SupprimerTableau(V{ab, absente, cd}, OOT_ContinuerSiErreur);
  Intf<IResultatOperationTableau> t;
  ASSERT_TRUE(r && Supports(r, t));
  EXPECT_EQ(t->GetNbSucces(), 2);
  EXPECT_EQ(t->GetNumerosEnEchec(), V{absente});
  EXPECT_TRUE(Paires().empty());
}

TEST_F(Incompatibilites, NumerosDeclares) {
  TXiClientServeur_* const matieres = Racine->XiMatiere();
  TXiClientServeur_* const relations = Racine->XiRelationMatieres();
  const essai_services::TypeNumeroSurTable attendus[] = {
      {"Creer", "ANumeroMatiere1", matieres, 0},
      {"Creer", "ANumeroMatiere2", matieres, 1},
      {"Creer", "ANumeroCree", relations, 2},
      {"CreerTableau", "ATableauMatieres1.Elements", matieres, 0},
      {"CreerTableau", "ATableauMatieres2.Elements", matieres, 1},
      {"RendreCompatible", "ANumeroMatiere1", matieres, 0},
      {"RendreCompatible", "ANumeroMatiere2", matieres, 1},
      {"Supprimer", "ANumeroRelationMatieres", relations, 0},
      {"SupprimerTableau", "ATableauIncompatibiliteMatieres.Elements", relations, 0},
  };
  essai_services::VerifierNumerosSurTables(Liste, IServiceIncompatibiliteMatieres::IID, attendus);
}

// The subject service makes a new subject incompatible with itself through
// this service, and the deletion of the subject takes it away again.
class MatiereAvecDroits : public TServiceMatiere {
 public:
  using TServiceMatiere::TServiceMatiere;

 protected:
  bool PossedeDroit(TypeDroitMatiere) override { return true; }
};

TEST_F(Incompatibilites, LaCreationDUneMatiereLaRendIncompatibleAvecElleMeme) {
  TSetupBaseXi::ChangerListeProxies(*Racine, &Liste);
  Service<MatiereAvecDroits>();
  Intf<IServiceMatiere> matieres = Liste.GetService<IServiceMatiere>();
  ASSERT_TRUE(matieres);
  uint32_t m = 0;
  matieres->Creer("MATH", "Mathématiques", 0, m);
  ASSERT_NE(m, 0u);
  EXPECT_EQ(Paires(), (std::vector<Paire>{{m, m}}));
  TSetupBaseXi::ChangerListeProxies(*Racine, nullptr);
}

// --- public holidays

constexpr double kJour0 = 46000;  // day 0 of the tests

TDateTime Jour(double j) { return TDateTime(kJour0 + j); }

class JoursFeries : public essai_services::RacineDesServices {
 protected:
  void SetUp() override {
    RacineDesServices::SetUp();
    Service<TServiceJourFerie>();
    S = Liste.GetService<IServiceJourFerie>();
    ASSERT_TRUE(S);
  }
  void TearDown() override {
    S = nullptr;
    RacineDesServices::TearDown();
  }

  TXiJourFerie* Table() { return Racine->XiJourFerie(); }
  // A period written straight into the table (no merge).
  uint32_t Periode(int debut, int fin) {
    TypeJourFerie f;
    Table()->InitialiserArticle(f);
    f.DateDebut = Jour(debut);
    f.DateFin = Jour(fin);
    return Table()->Creer(f);
  }
  void Remplir(const Jours& jours) {
    for (uint32_t n : Table()->GetNumerosArticles()) Table()->SupprimerArticle(n);
    for (const auto& [d, f] : jours) Periode(d, f);
  }
  // Every period, by beginning, in days of the tests.
  Jours Periodes() {
    Jours r;
    TIterateurIndexXi it;
    it.Init(Table()->FIndexDebut);
    while (it.MoveNext()) {
      const TypeJourFerie* f = Table()->Donnees(it.Numero());
      r.emplace_back(static_cast<int>(f->DateDebut.Valeur() - kJour0), static_cast<int>(f->DateFin.Valeur() - kJour0));
    }
    return r;
  }
  // The number of the period starting that day; 0 when none.
  uint32_t NumeroDe(int debut) {
    TIterateurIndexXi it;
    it.Init(Table()->FIndexDebut);
    while (it.MoveNext())
      if (Table()->Donnees(it.Numero())->DateDebut == Jour(debut)) return it.Numero();
    return 0;
  }

  Intf<IServiceJourFerie> S;
};

TEST_F(JoursFeries, AjouterFusionneCeQuiTouche) {
  struct Cas {
    const char* Nom;
    Jours Avant;
    std::pair<int, int> Ajout;
    Jours Apres;
  };
  const Cas cas[] = {
      {"bouche le trou entre deux", {{10, 12}, {14, 15}}, {13, 13}, {{10, 15}}},
      {"reste à part", {{10, 15}}, {17, 18}, {{10, 15}, {17, 18}}},
      {"prolonge d'un jour", {{10, 15}}, {16, 16}, {{10, 16}}},
      {"touche par la gauche", {{10, 15}}, {8, 9}, {{8, 15}}},
      {"à l'intérieur", {{10, 15}}, {11, 12}, {{10, 15}}},
      {"couvre plusieurs", {{10, 11}, {14, 15}, {20, 21}}, {9, 17}, {{9, 17}, {20, 21}}},
      {"table vide", {}, {5, 5}, {{5, 5}}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    Remplir(c.Avant);
    uint32_t cree = 0;
    S->Ajouter(Jour(c.Ajout.first), Jour(c.Ajout.second), cree);
    EXPECT_EQ(Periodes(), c.Apres);
    // The number answered is that of the period holding the days added.
    ASSERT_TRUE(Table()->ArticleExiste(cree));
    EXPECT_LE(Table()->Donnees(cree)->DateDebut, Jour(c.Ajout.first));
    EXPECT_GE(Table()->Donnees(cree)->DateFin, Jour(c.Ajout.second));
    EXPECT_FALSE(TransactionOuverte());
  }
}

// Removing days cuts the periods; keeping days clips them. `Garde` names
// the day a period starts on after the call that must keep the number of
// the first period before it (0: not checked).
TEST_F(JoursFeries, RetraitsCoupentEtRognent) {
  using TOperation = void (*)(IServiceJourFerie&, TDateTime, TDateTime);
  const TOperation retirer = [](IServiceJourFerie& s, TDateTime d, TDateTime f) { s.SupprimerPeriode(d, f); };
  const TOperation garder = [](IServiceJourFerie& s, TDateTime d, TDateTime f) { s.SupprimerHorsDates(d, f); };
  struct Cas {
    const char* Nom;
    TOperation Operation;
    Jours Avant;
    std::pair<int, int> Plage;
    Jours Apres;
    int Garde;
  };
  const Cas cas[] = {
      {"retirer au milieu", retirer, {{10, 16}}, {12, 13}, {{10, 11}, {14, 16}}, 10},
      {"retirer tout", retirer, {{10, 16}}, {10, 16}, {}, 0},
      {"retirer plus large", retirer, {{10, 16}, {20, 22}}, {9, 17}, {{20, 22}}, 0},
      {"retirer le début", retirer, {{10, 16}}, {8, 12}, {{13, 16}}, 13},
      {"retirer la fin", retirer, {{10, 16}}, {14, 20}, {{10, 13}}, 10},
      {"retirer à cheval sur deux", retirer, {{10, 16}, {18, 22}}, {15, 19}, {{10, 14}, {20, 22}}, 10},
      {"retirer sans rien toucher", retirer, {{10, 16}}, {17, 19}, {{10, 16}}, 10},
      {"garder, rogne et supprime", garder, {{10, 16}, {20, 22}}, {12, 14}, {{12, 14}}, 12},
      {"garder avant et dedans", garder, {{1, 3}, {5, 8}, {10, 11}}, {6, 12}, {{6, 8}, {10, 11}}, 0},
      {"garder tout", garder, {{10, 16}}, {10, 16}, {{10, 16}}, 10},
      {"garder rien", garder, {{10, 16}}, {17, 19}, {}, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    Remplir(c.Avant);
    const uint32_t premier = NumeroDe(c.Avant.front().first);
    c.Operation(*S, Jour(c.Plage.first), Jour(c.Plage.second));
    EXPECT_EQ(Periodes(), c.Apres);
    EXPECT_FALSE(TransactionOuverte());
    if (c.Garde != 0) EXPECT_EQ(NumeroDe(c.Garde), premier);
  }
}

// Inverted ranges and dates with a time of day (or not a number) are
// refused by each operation before anything changes.
TEST_F(JoursFeries, PlagesIncorrectesRefusees) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infini = std::numeric_limits<double>::infinity();
  const struct {
    const char* Nom;
    TDateTime Debut, Fin;
  } plages[] = {
      {"inversée", Jour(14), Jour(12)},
      {"début fractionnaire", Jour(12.5), Jour(14)},
      {"fin fractionnaire", Jour(12), Jour(14.25)},
      {"pas un nombre", TDateTime(nan), Jour(14)},
      {"infinie", Jour(12), TDateTime(infini)},
  };
  const struct {
    const char* Nom;
    void (*Appeler)(IServiceJourFerie&, TDateTime, TDateTime);
  } operations[] = {
      {"Ajouter", [](IServiceJourFerie& s, TDateTime d, TDateTime f) {
         uint32_t cree = 7;
         s.Ajouter(d, f, cree);
       }},
      {"SupprimerPeriode", [](IServiceJourFerie& s, TDateTime d, TDateTime f) { s.SupprimerPeriode(d, f); }},
      {"SupprimerHorsDates", [](IServiceJourFerie& s, TDateTime d, TDateTime f) { s.SupprimerHorsDates(d, f); }},
  };
  Remplir({{10, 16}, {20, 22}});
  for (const auto& o : operations)
    for (const auto& p : plages) {
      SCOPED_TRACE(std::string(o.Nom) + " " + p.Nom);
      EXPECT_EQ(Refus([&] { o.Appeler(*S, p.Debut, p.Fin); }), "Contexte d'appel incorrect");
      EXPECT_EQ(Periodes(), (Jours{{10, 16}, {20, 22}}));
    }
  uint32_t cree = 7;
  EXPECT_NE(Refus([&] { S->Ajouter(Jour(14), Jour(12), cree); }), "");
  EXPECT_EQ(cree, 0u);
}

// A period that clashes halfway (overlapping periods written straight into
// the table make the unique start of a change collide): every deletion and
// change made before is undone.
TEST_F(JoursFeries, UnEchecAuMilieuLaisseToutCommeAvant) {
  struct Cas {
    const char* Nom;
    Jours Avant;
    void (*Appeler)(IServiceJourFerie&);
  };
  const Cas cas[] = {
      // (12, 13) deleted, (10, 16) becomes (10, 11), then (14, 16) meets (14, 20).
      {"SupprimerPeriode", {{10, 16}, {12, 13}, {14, 20}},
       [](IServiceJourFerie& s) { s.SupprimerPeriode(Jour(12), Jour(13)); }},
      // (5, 8) deleted, then (9, 12) clipped to (10, 12) meets (10, 11).
      {"SupprimerHorsDates", {{5, 8}, {9, 12}, {10, 11}},
       [](IServiceJourFerie& s) { s.SupprimerHorsDates(Jour(10), Jour(14)); }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    Remplir(c.Avant);
    ASSERT_EQ(Periodes(), c.Avant);
    EXPECT_NE(Refus([&] { c.Appeler(*S); }), "");
    EXPECT_EQ(Periodes(), c.Avant);
    EXPECT_FALSE(TransactionOuverte());
  }
}

TEST_F(JoursFeries, SupprimerUnePeriode) {
  const uint32_t a = Periode(10, 12);
  Periode(20, 22);
  S->Supprimer(a);
  EXPECT_EQ(Periodes(), (Jours{{20, 22}}));
  EXPECT_NE(Refus([&] { S->Supprimer(a); }), "");
  EXPECT_EQ(Periodes(), (Jours{{20, 22}}));
}

TEST_F(JoursFeries, NumerosDeclares) {
  TXiClientServeur_* const feries = Table();
  const essai_services::TypeNumeroSurTable attendus[] = {
      {"Ajouter", "ANumeroCree", feries, 2},
      {"Supprimer", "ANumeroJourFerie", feries, 0},
  };
  essai_services::VerifierNumerosSurTables(Liste, IServiceJourFerie::IID, attendus);
}

}  // namespace kc::essai_incompatibilites_jours_feries
