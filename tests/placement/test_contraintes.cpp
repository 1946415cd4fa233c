// The constraints: which contribution each dependence of a cousinage reaches,
// the dependences a cousin constraint declares and handles, the default
// acceptance of a cousinage, the obstructions it records per place (direct
// obstructions left out unless over-diagnosing) and reads back, and the steps
// that generate the constraints and hand the applied ones to the evaluation.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "placement/Contraintes.h"
#include "placement/Evaluation.h"
#include "tests/placement/EvaluationEssai.h"

using namespace kc;

namespace essai_contraintes {

using namespace kc::essai_moteur;
using D = TypeDependanceCousinage;

const TypeDependancesCousinages kToutes{D::cFixe,        D::cSynchrone,       D::cSynchroneSelf,
                                        D::cHorsDomaine, D::cHorsDomaineSelf, D::cNonPlace};

// A cousin constraint that records every call it receives, with the
// dependences and the over-diagnosis it is given.
class TContrainteEnregistreuse : public TContrainteCousins {
 public:
  TContrainteEnregistreuse(TContexteEval* AContexte, TRessourceEvaluee* ARessource, bool AMemeJour,
                           TypeDependancesCousinages AGerees, bool ASurDiagnostic = false)
      : TContrainteCousins(AContexte, ARessource, AMemeJour), FGerees(AGerees), FSurDiagnostic(ASurDiagnostic) {}

  TypeDependancesCousinages DependancesGerees() const override { return FGerees; }
  bool AvecSurDiagnostic() const override { return FSurDiagnostic; }
  void Initialiser() override { Appels.push_back("Initialiser"); }
  bool AccepterCousinage(TCousinage* ACousinage, TypeDependanceCousinage ADependance) override {
    Appels.push_back("Accepter" + std::to_string(static_cast<int>(ADependance)));
    return TContrainteCousins::AccepterCousinage(ACousinage, ADependance);
  }
  void ContribuerCousinageFixe(TCousinage*) override { Appels.push_back("Fixe"); }
  void ContribuerCousinageSynchrone(TCousinage*) override { Appels.push_back("Synchrone"); }
  void ContribuerCousinageNonPlace(TCousinage*) override { Appels.push_back("NonPlace"); }
  void ContribuerCousinageHorsDomaine(TCousinage*, bool AEstSelf) override {
    Appels.push_back(AEstSelf ? "HorsDomaineSelf" : "HorsDomaine");
  }
  bool Finaliser() override {
    Appels.push_back("Finaliser");
    return true;
  }
  void CalculerDiagnostic(const TypeCoordGrille&, TDiagnosticPlace&) override {}

  TypeDependancesCousinages FGerees;
  bool FSurDiagnostic;
  std::vector<std::string> Appels;
};

// --- Appliquer

// Each dependence reaches its own contribution, after Initialiser and before
// Finaliser; the cousinage is offered under its dependence.
TEST(ContrainteCousins, ChaqueDependanceAtteintSaContribution) {
  struct Cas {
    D Dependance;
    const char* Contribution;
  };
  const Cas cas[] = {{D::cFixe, "Fixe"},
                     {D::cSynchrone, "Synchrone"},
                     {D::cSynchroneSelf, "Synchrone"},
                     {D::cHorsDomaine, "HorsDomaine"},
                     {D::cHorsDomaineSelf, "HorsDomaineSelf"},
                     {D::cNonPlace, "NonPlace"}};
  for (const Cas& c : cas) {
    auto ctx = NouveauContexte(Intervalle(1, 10));
    TRessourceEvalueeEssai r;
    auto contrainte = TContrainteCousins::Creer<TContrainteEnregistreuse>(ctx.get(), &r, false, kToutes);
    auto cousinage = NouveauCousinage(&r, 42, CoordGrille(1, 2), Semaines({3}), Semaines({3}));
    ASSERT_TRUE(r.DeclarerCousinage(cousinage.get(), c.Dependance));
    EXPECT_TRUE(contrainte->Appliquer());
    const std::vector<std::string> attendu{
        "Initialiser", "Accepter" + std::to_string(static_cast<int>(c.Dependance)), c.Contribution, "Finaliser"};
    EXPECT_EQ(contrainte->Appels, attendu) << "dependance " << static_cast<int>(c.Dependance);
  }
}

// The creation declares the constraint's own dependences (not the base
// class's) on its resource, and takes its own over-diagnosis.
TEST(ContrainteCousins, CreerDeclareLesDependancesDeLaClasse) {
  auto ctx = NouveauContexte(Intervalle(1, 10));
  TRessourceEvalueeEssai r;
  auto contrainte = TContrainteCousins::Creer<TContrainteEnregistreuse>(
      ctx.get(), &r, false, TypeDependancesCousinages{D::cNonPlace}, true);
  EXPECT_EQ(r.FDependencesCousinage, TypeDependancesCousinages{D::cNonPlace});
  EXPECT_TRUE(contrainte->FAvecSurDiagnostic);
}

// A constraint that handles only cFixe never receives the synchronous
// cousinages another constraint on the resource asked for.
TEST(ContrainteCousins, SeulementFixeNeRecoitAucunSynchrone) {
  auto ctx = NouveauContexte(Intervalle(1, 10));
  TRessourceEvalueeEssai r;
  auto fixe = TContrainteCousins::Creer<TContrainteEnregistreuse>(ctx.get(), &r, false,
                                                                 TypeDependancesCousinages{D::cFixe});
  auto autre = TContrainteCousins::Creer<TContrainteEnregistreuse>(
      ctx.get(), &r, false, TypeDependancesCousinages{D::cSynchrone, D::cSynchroneSelf});
  auto fixeCousin = NouveauCousinage(&r, 42, CoordGrille(1, 2), Semaines({3}), Semaines({3}));
  auto synchrone = NouveauCousinage(&r, 43, CoordGrille(1, 2), Semaines({3}), Semaines({3}));
  auto soi = NouveauCousinage(&r, 0, CoordGrille(1, 2), Semaines({3}), Semaines({3}));
  ASSERT_TRUE(r.DeclarerCousinage(fixeCousin.get(), D::cFixe));
  ASSERT_TRUE(r.DeclarerCousinage(synchrone.get(), D::cSynchrone));
  ASSERT_TRUE(r.DeclarerCousinage(soi.get(), D::cSynchroneSelf));
  EXPECT_TRUE(fixe->Appliquer());
  EXPECT_EQ(fixe->Appels, (std::vector<std::string>{"Initialiser", "Accepter0", "Fixe", "Finaliser"}));
  EXPECT_TRUE(autre->Appliquer());
  EXPECT_EQ(autre->Appels, (std::vector<std::string>{"Initialiser", "Accepter1", "Synchrone", "Accepter2",
                                                     "Synchrone", "Finaliser"}));
}

// A refused cousinage reaches no contribution; Appliquer answers Finaliser.
class TContrainteRefusante : public TContrainteEnregistreuse {
 public:
  using TContrainteEnregistreuse::TContrainteEnregistreuse;
  bool AccepterCousinage(TCousinage*, TypeDependanceCousinage) override { return false; }
  bool Finaliser() override { return false; }
};
TEST(ContrainteCousins, CousinageRefuseNonContribue) {
  auto ctx = NouveauContexte(Intervalle(1, 10));
  TRessourceEvalueeEssai r;
  auto contrainte = TContrainteCousins::Creer<TContrainteRefusante>(ctx.get(), &r, false, kToutes);
  auto cousinage = NouveauCousinage(&r, 42, CoordGrille(1, 2), Semaines({3}), Semaines({3}));
  ASSERT_TRUE(r.DeclarerCousinage(cousinage.get(), D::cFixe));
  EXPECT_FALSE(contrainte->Appliquer());
  EXPECT_EQ(contrainte->Appels, (std::vector<std::string>{"Initialiser"}));
}

// --- The default acceptance

// Evaluated weeks 1 to 10, evaluation grid on days 0 to 2 of 5.
TEST(ContrainteCousins, AccepterCousinageParDefaut) {
  struct Cas {
    bool MemeJour;
    D Dependance;
    TypeDomaine TousJours, MemeJourSemaines;
    int32_t JourCousin;
    bool Attendu;
  };
  const TypeDomaine dedans = Semaines({4}), dehors = Semaines({20});
  const Cas cas[] = {
      // Without same-day: the weeks of all days decide.
      {false, D::cFixe, dedans, dehors, 4, true},
      {false, D::cFixe, dehors, dedans, 1, false},
      {false, D::cNonPlace, dedans, dehors, 1, true},
      // Same-day: the same-day weeks and the cousin's day in the grid.
      {true, D::cFixe, dedans, dedans, 1, true},
      {true, D::cFixe, dedans, dedans, 4, false},
      {true, D::cFixe, dedans, dehors, 1, false},
      {true, D::cNonPlace, dedans, dedans, 3, false},
      // Synchronous ones read the weeks of all days even when same-day.
      {true, D::cSynchrone, dedans, dehors, 4, true},
      {true, D::cSynchroneSelf, dehors, dedans, 1, false},
      // Outside the evaluated weeks: always.
      {false, D::cHorsDomaine, dehors, dehors, 4, true},
      {true, D::cHorsDomaineSelf, dehors, dehors, 4, true},
  };
  int n = 0;
  for (const Cas& c : cas) {
    auto ctx = NouveauContexte(Intervalle(1, 10), 7, 5, 8, 1, 0, 2);
    TRessourceEvalueeEssai r;
    auto contrainte = TContrainteCousins::Creer<TContrainteEnregistreuse>(ctx.get(), &r, c.MemeJour, kToutes);
    auto cousinage = NouveauCousinage(&r, 42, CoordGrille(c.JourCousin, 2), c.TousJours, c.MemeJourSemaines);
    EXPECT_EQ(contrainte->AccepterCousinage(cousinage.get(), c.Dependance), c.Attendu) << "cas " << n;
    ++n;
  }
}

// --- Obstructions per place

// The course's direct obstruction at (1, 2) on weeks 1 to 3; the cousinage
// on weeks 1 to 6 of every day, or by day (day 1: 2 to 8).
TEST(ContrainteCousins, ContribuerGenantSansLesGenantsDirects) {
  struct Cas {
    bool SurDiagnostic;
    uint32_t NumeroCousinage;  // 0: the evaluated course (7)
    uint32_t NumeroDirect;
    bool ParJour;
    TypeDomaine Attendu;
  };
  const Cas cas[] = {
      {false, 42, 42, false, Intervalle(4, 6)},
      {true, 42, 42, false, Intervalle(1, 6)},
      {false, 42, 43, false, Intervalle(1, 6)},
      {false, 0, 7, false, Intervalle(4, 6)},
      {false, 42, 42, true, Intervalle(4, 8)},
      {true, 42, 42, true, Intervalle(2, 8)},
  };
  const TypeCoordGrille place = CoordGrille(1, 2);
  int n = 0;
  for (const Cas& c : cas) {
    auto ctx = NouveauContexte(DomainePlein);
    ctx->AjouterGenantDirect(place, c.NumeroDirect, Intervalle(1, 3));
    TRessourceEvalueeEssai r;
    auto contrainte =
        TContrainteCousins::Creer<TContrainteEnregistreuse>(ctx.get(), &r, false, kToutes, c.SurDiagnostic);
    ASSERT_TRUE(contrainte->Appliquer());
    auto cousinage = NouveauCousinage(&r, c.NumeroCousinage, CoordGrille(1, 0), Intervalle(1, 6), Intervalle(1, 6));
    if (c.ParJour) cousinage->DomaineCousinageParJour = {Intervalle(1, 1), Intervalle(2, 8), DomaineVide,
                                                          DomaineVide, DomaineVide};
    EXPECT_EQ(contrainte->ContribuerGenant(place, cousinage.get()), c.Attendu) << "cas " << n;
    const TInfoPlace* i = contrainte->FGenantsParPlace->GetInfo(place);
    ASSERT_NE(i, nullptr) << "cas " << n;
    EXPECT_EQ(i->Domaine, c.Attendu) << "cas " << n;
    EXPECT_EQ(contrainte->CousinageDeReference(i->Reference), cousinage.get()) << "cas " << n;
    EXPECT_EQ(i->FInfoSuivante, nullptr) << "cas " << n;
    ++n;
  }
}

// All its weeks already direct obstructions: nothing is recorded.
TEST(ContrainteCousins, ContribuerGenantVideNeRecordeRien) {
  auto ctx = NouveauContexte(DomainePlein);
  const TypeCoordGrille place = CoordGrille(1, 2);
  ctx->AjouterGenantDirect(place, 42, Intervalle(1, 10));
  TRessourceEvalueeEssai r;
  auto contrainte = TContrainteCousins::Creer<TContrainteEnregistreuse>(ctx.get(), &r, false, kToutes);
  ASSERT_TRUE(contrainte->Appliquer());
  auto cousinage = NouveauCousinage(&r, 42, place, Intervalle(1, 6), Intervalle(1, 6));
  EXPECT_TRUE(contrainte->ContribuerGenant(place, cousinage.get()).EstVide());
  EXPECT_EQ(contrainte->FGenantsParPlace->GetInfo(place), nullptr);
}

// Two cousinages in the way at one place (the newest first): those whose
// recorded weeks meet the asked weeks, with their same-day weeks or their
// weeks of all days cut to the asked weeks, empty ones left out.
TEST(ContrainteCousins, GenantsSurDomaine) {
  auto ctx = NouveauContexte(DomainePlein);
  TRessourceEvalueeEssai r;
  auto contrainte = TContrainteCousins::Creer<TContrainteEnregistreuse>(ctx.get(), &r, false, kToutes);
  const TypeCoordGrille place = CoordGrille(2, 3);
  EXPECT_EQ(contrainte->GenantsSurDomaine(place, DomainePlein, false).Count(), 0);
  ASSERT_TRUE(contrainte->Appliquer());
  auto a = NouveauCousinage(&r, 42, place, Intervalle(1, 10), Intervalle(1, 3));
  auto b = NouveauCousinage(&r, 0, place, Intervalle(20, 25), Semaines({20}));
  contrainte->AjouterGenantSurPlace(place, a.get(), Intervalle(1, 10));
  contrainte->AjouterGenantSurPlace(place, b.get(), Intervalle(20, 25));
  contrainte->AjouterGenantSurPlace(place, a.get(), DomaineVide);  // nothing

  struct Cas {
    TypeDomaine Demande;
    bool MemeJour;
    TypeListeCardinalDomaine Attendu;
  };
  const Cas cas[] = {
      {Intervalle(2, 21), false,
       {TypeCardinalDomaine::Creer(7, Intervalle(20, 21)), TypeCardinalDomaine::Creer(42, Intervalle(2, 10))}},
      {Intervalle(2, 21), true,
       {TypeCardinalDomaine::Creer(7, Semaines({20})), TypeCardinalDomaine::Creer(42, Intervalle(2, 3))}},
      {Intervalle(4, 10), true, {}},
      {Intervalle(4, 10), false, {TypeCardinalDomaine::Creer(42, Intervalle(4, 10))}},
      {Intervalle(30, 40), false, {}},
  };
  int n = 0;
  for (const Cas& c : cas) {
    const TypeListeCardinalDomaine l = contrainte->GenantsSurDomaine(place, c.Demande, c.MemeJour);
    EXPECT_EQ(l.Items(), c.Attendu.Items()) << "cas " << n;
    ++n;
  }
  EXPECT_EQ(contrainte->GenantsSurDomaine(CoordGrille(0, 0), DomainePlein, false).Count(), 0);
}

// --- The steps of an evaluation

// The journal with its last run of destructions sorted: a container
// destroys its elements in an order of its own.
std::vector<std::string> DestructionsTriees(std::vector<std::string> AJournal) {
  auto debut = AJournal.end();
  while (debut != AJournal.begin() && (debut - 1)->rfind("detruit", 0) == 0) --debut;
  std::sort(debut, AJournal.end());
  return AJournal;
}

// A constraint that answers as it is told and logs its life.
class TContrainteJournal : public TContrainte {
 public:
  enum Reponse { Vrai, Faux, Leve };
  TContrainteJournal(TContexteEval* AContexte, int ANumero, Reponse AReponse, std::vector<std::string>& AJournal)
      : TContrainte(AContexte), FNumero(ANumero), FReponse(AReponse), FJournal(AJournal) {}
  ~TContrainteJournal() override { FJournal.push_back("detruit" + std::to_string(FNumero)); }
  bool Appliquer() override {
    FJournal.push_back("applique" + std::to_string(FNumero));
    if (FReponse == Leve) throw std::runtime_error("refus");
    return FReponse == Vrai;
  }
  void CalculerDiagnostic(const TypeCoordGrille&, TDiagnosticPlace&) override {}
  int FNumero;
  Reponse FReponse;
  std::vector<std::string>& FJournal;
};

TEST(EtapesEvaluation, AppliquerContraintes) {
  using R = TContrainteJournal::Reponse;
  struct Cas {
    std::vector<R> Reponses;
    bool Leve;
    std::vector<std::string> Journal;  // up to the end of the step
    std::vector<int> Appliquees;
  };
  const Cas cas[] = {
      {{R::Vrai, R::Faux, R::Vrai}, false, {"applique0", "applique1", "detruit1", "applique2"}, {0, 2}},
      {{R::Faux, R::Faux}, false, {"applique0", "detruit0", "applique1", "detruit1"}, {}},
      {{R::Vrai, R::Leve, R::Vrai, R::Faux}, true, {"applique0", "applique1", "detruit1", "detruit2", "detruit3"}, {0}},
      {{R::Leve}, true, {"applique0", "detruit0"}, {}},
  };
  int n = 0;
  for (const Cas& c : cas) {
    std::vector<std::string> journal;
    {
      TEvaluationEssai eval(NouveauContexte(DomainePlein));
      TypeListeContraintes liste;
      for (size_t i = 0; i < c.Reponses.size(); ++i)
        liste.push_back(std::make_unique<TContrainteJournal>(eval.Contexte(), static_cast<int>(i), c.Reponses[i],
                                                             journal));
      if (c.Leve) EXPECT_THROW(AppliquerContraintes(std::move(liste), eval), std::runtime_error) << "cas " << n;
      else AppliquerContraintes(std::move(liste), eval);
      EXPECT_EQ(DestructionsTriees(journal), c.Journal) << "cas " << n;
      std::vector<int> appliquees;
      for (int32_t i = 0; i < eval.NbContraintesAppliquees(); ++i)
        appliquees.push_back(static_cast<TContrainteJournal*>(eval.ContrainteAppliquee(i))->FNumero);
      EXPECT_EQ(appliquees, c.Appliquees) << "cas " << n;
      journal.clear();
    }
    // The evaluation destroys the ones it holds.
    std::vector<std::string> detruites;
    for (int i : c.Appliquees) detruites.push_back("detruit" + std::to_string(i));
    EXPECT_EQ(DestructionsTriees(journal), detruites) << "cas " << n;
    ++n;
  }
}

// The kinds generate in their order; an initialiser is made, applied to
// the master and freed, kind by kind.
std::vector<std::string>* gJournalEtapes = nullptr;
TypeListeContraintes GenererDeux(TContexteEval* AContexte) {
  TypeListeContraintes l;
  int32_t n = 0;
  TMetaContrainte::AjouterALaListe(
      std::make_unique<TContrainteJournal>(AContexte, 1, TContrainteJournal::Vrai, *gJournalEtapes), l, n);
  TMetaContrainte::AjouterALaListe(
      std::make_unique<TContrainteJournal>(AContexte, 2, TContrainteJournal::Vrai, *gJournalEtapes), l, n);
  EXPECT_EQ(n, 2);
  return l;
}
TypeListeContraintes GenererUne(TContexteEval* AContexte) {
  TypeListeContraintes l;
  int32_t n = 0;
  TMetaContrainte::AjouterALaListe(
      std::make_unique<TContrainteJournal>(AContexte, 3, TContrainteJournal::Vrai, *gJournalEtapes), l, n);
  return l;
}
const TMetaContrainte kMetaDeux{"Deux", &GenererDeux};
const TMetaContrainte kMetaUne{"Une", &GenererUne};

class TInitialiseurEssai : public TInitialiseurContexte {
 public:
  ~TInitialiseurEssai() override { gJournalEtapes->push_back("libere"); }
  void Appliquer(TContexteMaster* AContexte) override {
    gJournalEtapes->push_back("prepare");
    AContexte->FEvaluerValeursPlaces = true;
  }
};
const TClasseInitialiseurContexte kInitialiseurEssai{
    "Essai", []() -> std::unique_ptr<TInitialiseurContexte> { return std::make_unique<TInitialiseurEssai>(); }};

TEST(EtapesEvaluation, InitialiseursEtGeneration) {
  std::vector<std::string> journal;
  gJournalEtapes = &journal;
  auto ctx = NouveauContexte(DomainePlein);
  AppliquerInitialiseurs({&kInitialiseurEssai, &kInitialiseurEssai}, ctx->ContexteMaster());
  EXPECT_TRUE(ctx->ContexteMaster()->FEvaluerValeursPlaces);
  EXPECT_EQ(journal, (std::vector<std::string>{"prepare", "libere", "prepare", "libere"}));
  TypeListeContraintes l = GenererContraintes({&kMetaUne, &kMetaDeux}, ctx.get());
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(static_cast<TContrainteJournal*>(l[0].get())->FNumero, 3);
  EXPECT_EQ(static_cast<TContrainteJournal*>(l[1].get())->FNumero, 1);
  EXPECT_EQ(static_cast<TContrainteJournal*>(l[2].get())->FNumero, 2);
  l.clear();
  gJournalEtapes = nullptr;
}

}  // namespace essai_contraintes
