#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "model/PublisherBase.h"
#include "netbase/NetBase.h"
#include "placement/CacheEffectifCalcule.h"
#include "placement/CacheLiens.h"
#include "placement/GestionSeanceDeService.h"
#include "placement/InfosTransactionsBase.h"
#include "tests/model/BaseEssai.h"

namespace essai_gestion_seance_de_service {

using namespace kc;
using ::essai::Domaine;

// A network base whose transactions carry the base's companions, as the
// product's bases attach them.
class TNetBaseCompagnons : public TNetBaseTrans {
 public:
  using TNetBaseTrans::TNetBaseTrans;
  void PreparerTransaction(ITransactionBase& transaction) override {
    AttacherInfosTransactionsBase(dynamic_cast<TBaseXiKC*>(BaseXi()), &transaction);
  }
};

// (course, week, service key) of every lesson, sorted.
using Seance = std::tuple<uint32_t, int32_t, std::string>;
std::vector<Seance> Seances(TXiSeanceDeService& t) {
  std::vector<Seance> r;
  for (uint32_t n : t.Numeros()) {
    const TypeSeanceDeService* s = t.Donnees(n);
    r.emplace_back(s->NumeroCours, s->NumeroSemaine, s->ClefService);
  }
  std::sort(r.begin(), r.end());
  return r;
}

// A subject of ident 12, a teacher of ident 34, a class of ident 56 and its
// TD of ident 7; the manager on a network base of the test base.
struct SeancesDeService : ::testing::Test, essai::TBaseEssai {
  using TDomaineListe = std::initializer_list<int>;
  uint32_t maths = 0, prof = 0, classe = 0, td = 0;
  TPossede<TNetBaseCompagnons> net;
  TGestionSeanceDeService* gestion = nullptr;
  TXiSeanceDeService* table = nullptr;

  uint32_t RessourceIdent(TypeGenreRessource genre, const char* nom, uint32_t ident) {
    TypeRessource r;
    ressources->InitialiserRessource(r, genre);
    r.Nom = nom;
    r.Ident = ident;  // kept by the table's plain insertion
    return ressources->Inserer(&r);
  }
  // A course of that state and parentage on the weeks, with the teacher
  // and the class.
  uint32_t CoursAvec(TDomaineListe semaines, TypeEtatCours etat = TypeEtatCours::Pose,
                     TypeParenteCours parente = TypeParenteCours::CoursSimple,
                     std::vector<uint32_t> avec = {}) {
    const uint32_t c = CoursPlace(0, 2, Domaine(semaines), etat, parente);
    ModifierCours(c, [&](TypeCours& x) { x.NumeroMatiere = maths; });
    int32_t ordre = 1;
    for (uint32_t r : avec.empty() ? std::vector<uint32_t>{prof, classe} : avec)
      Lier(c, r, DomainePlein, ordre++);
    return c;
  }
  void Notifier(TCustomXi* t, TypeOperation op, uint32_t article) {
    racine->Publisher()->NotifierTable(t, op, article, nullptr);
  }
  void FinLecture() {
    TEvenementNetBase diffusion;
    net->GetInvocateurEvenementNetBase()->GetMultiple(diffusion);
    diffusion(net.get(), evt_FinLectureBase);
  }

  void SetUp() override {
    TypeMatiere m;
    matieres->InitialiserArticle(m);
    m.CodeMatiere = "MATHS";
    m.Ident = 12;
    maths = matieres->Inserer(&m);
    prof = RessourceIdent(G::Professeur, "Prof", 34);
    classe = RessourceIdent(G::Classe, "C", 56);
    td = RessourceIdent(G::TD, "C1", 7);
    net.reset(Nouveau<TNetBaseCompagnons>(racine.get()));
    gestion = TGestionSeanceDeService::Creer(racine.get(), net.get(), nullptr);
    table = gestion->XiSeanceDeService();
  }
};

TEST_F(SeancesDeService, UnParGestionnaireEtRetrouveDansLaBase) {
  EXPECT_EQ(GetGestionSeanceDeService(racine.get()), gestion);
  EXPECT_THROW(TGestionSeanceDeService::Creer(racine.get(), nullptr, nullptr), Exception);
  EXPECT_EQ(GetGestionSeanceDeService(nullptr), nullptr);
}

TEST_F(SeancesDeService, LesTroisClefsParRessourcesEnOrdreDIdent) {
  struct CasClef {
    std::vector<uint32_t> ressources;
    std::string service, memesProfs, memeMatiere;
  };
  const CasClef cas[] = {
      {{prof, classe}, "M12Professeu34Class56", "M0Professeu34Class56", "M12Class56"},
      // By ident, not by number nor by order in the course: the TD (7) first.
      {{classe, prof, td}, "M12T7Professeu34Class56", "M0T7Professeu34Class56", "M12T7Class56"},
      // Rooms and groupings are in no key.
      {{prof}, "M12Professeu34", "M0Professeu34", "M12"},
  };
  for (const CasClef& c : cas) {
    const uint32_t numero = CoursAvec({3}, TypeEtatCours::Pose, TypeParenteCours::CoursSimple, c.ressources);
    TypeSeanceDeService s;
    ClefsSeanceDeService(racine.get(), numero, 3, s);
    EXPECT_EQ(s.ClefService, c.service);
    EXPECT_EQ(s.ClefMemesProfsMemesPublics, c.memesProfs);
    EXPECT_EQ(s.ClefMemeMatiereMemesPublics, c.memeMatiere);
    EXPECT_EQ(s.NumeroCours, numero);
    EXPECT_EQ(s.NumeroSemaine, 3);
  }
}

TEST_F(SeancesDeService, LesRessourcesDeLaSemaineSeulement) {
  const uint32_t c = CoursAvec({3, 5}, TypeEtatCours::Pose, TypeParenteCours::CoursSimple, {prof});
  Lier(c, classe, Domaine({5}), 2);
  TypeSeanceDeService s3, s5;
  ClefsSeanceDeService(racine.get(), c, 3, s3);
  ClefsSeanceDeService(racine.get(), c, 5, s5);
  EXPECT_EQ(s3.ClefService, "M12Professeu34");
  EXPECT_EQ(s5.ClefService, "M12Professeu34Class56");
}

TEST_F(SeancesDeService, UneSeanceParSemaineDesCoursPlacesNonPeres) {
  struct Cas {
    TypeEtatCours etat;
    TypeParenteCours parente;
    bool seances;
  };
  const Cas cas[] = {
      {TypeEtatCours::Pose, TypeParenteCours::CoursSimple, true},
      {TypeEtatCours::Impose, TypeParenteCours::CoursSimple, true},
      {TypeEtatCours::TjsPose, TypeParenteCours::CoursFils, true},
      {TypeEtatCours::Pose, TypeParenteCours::CoursPere, false},
      {TypeEtatCours::APoser, TypeParenteCours::CoursSimple, false},
      {TypeEtatCours::EnEchec, TypeParenteCours::CoursSimple, false},
      {TypeEtatCours::NonPlacable, TypeParenteCours::CoursSimple, false},
  };
  std::vector<Seance> attendues;
  for (const Cas& c : cas) {
    const uint32_t n = CoursAvec({3, 5}, c.etat, c.parente);
    if (c.seances)
      for (int32_t w : {3, 5}) attendues.emplace_back(n, w, "M12Professeu34Class56");
  }
  table->Reconstruire();
  std::sort(attendues.begin(), attendues.end());
  EXPECT_EQ(Seances(*table), attendues);
  // The queries by key.
  EXPECT_EQ(table->SeancesDuService("M12Professeu34Class56").size(), attendues.size());
  EXPECT_EQ(table->SeancesMemesProfsMemesPublics("M0Professeu34Class56").size(), attendues.size());
  EXPECT_EQ(table->SeancesMemeMatiereMemesPublics("M12Class56").size(), attendues.size());
  EXPECT_EQ(table->SeancesDuCours(std::get<0>(attendues.front())).size(), 2u);
}

// Every reading of the base rebuilds from the courses: a lesson is there
// once, however many times the base was read.
TEST_F(SeancesDeService, ChaqueFinDeLectureLaisseUneSeanceParCoursEtSemaine) {
  const uint32_t c = CoursAvec({3, 5});
  FinLecture();
  const std::vector<Seance> une = {{c, 3, "M12Professeu34Class56"}, {c, 5, "M12Professeu34Class56"}};
  EXPECT_EQ(Seances(*table), une);
  FinLecture();
  EXPECT_EQ(Seances(*table), une);
  // A course unplaced since: its lessons go at the next reading.
  ModifierCours(c, [](TypeCours& x) { x.Etat = TypeEtatCours::APoser; });
  FinLecture();
  EXPECT_TRUE(Seances(*table).empty());
}

TEST_F(SeancesDeService, CoursModifiesNotesEtOubliesALaFinDeLecture) {
  const uint32_t a = CoursAvec({3}), b = CoursAvec({4}), c = CoursAvec({5});
  Notifier(cours, cNotifApresCreation, a);
  Notifier(cours, cNotifApresModification, b);
  Notifier(cours, cNotifAvantSuppression, c);
  Notifier(cours, cNotifAvantModification, 999);  // not a change yet
  EXPECT_TRUE(table->FCoursModifies.IsEqual({a, b, c}));
  FinLecture();
  EXPECT_EQ(table->FCoursModifies.Count(), 0);
}

// Through the base's transactions: the companion restores the changed
// courses and the lessons on rollback, and keeps them on commit.
TEST_F(SeancesDeService, LaTransactionRestaureSeancesEtCoursModifies) {
  const uint32_t a = CoursAvec({3}), b = CoursAvec({4});
  table->Reconstruire();
  Notifier(cours, cNotifApresModification, a);
  const std::vector<Seance> avant = Seances(*table);
  {
    Intf<ITransactionBase> t = racine->CreerTransaction(false);
    ASSERT_NE(t->GetInfos(TInfosTransactionGestionSeanceDeService::kNom), nullptr);
    Notifier(cours, cNotifApresModification, b);
    ModifierCours(b, [](TypeCours& x) { x.Etat = TypeEtatCours::APoser; });
    table->Reconstruire();
    ASSERT_NE(Seances(*table), avant);
    EXPECT_TRUE(table->FCoursModifiesSauves.IsEqual({a}));
    t->Rollback();
  }
  EXPECT_TRUE(table->FCoursModifies.IsEqual({a}));
  EXPECT_EQ(Seances(*table), avant);
  {
    Intf<ITransactionBase> t = racine->CreerTransaction(false);
    Notifier(cours, cNotifApresModification, b);
    t->Commit();
  }
  EXPECT_TRUE(table->FCoursModifies.IsEqual({a, b}));
  EXPECT_EQ(table->TransactionOuverte(), nullptr);
}

// Every transaction of the base carries the companions of its three objects.
TEST_F(SeancesDeService, LesTroisCompagnonsDesTransactions) {
  TCacheLiens::Creer(net.get(), nullptr, nullptr, racine.get());
  TCacheEffectifCalcule::Creer(net.get(), racine.get(), nullptr);
  Intf<ITransactionBase> t = racine->CreerTransaction(false);
  std::vector<std::string> noms;
  for (const char* nom : {TInfosTransactionCacheLiens::kNom, TInfosTransactionGestionSeanceDeService::kNom,
                          TInfosTransactionCacheEffectifCalcule::kNom})
    if (t->GetInfos(nom)) noms.push_back(nom);
  EXPECT_EQ(noms.size(), 3u);
  t->Commit();
}

}  // namespace essai_gestion_seance_de_service
