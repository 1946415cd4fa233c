// Deferred work: one treatment per idle round, first in first out; a
// treatment not ready blocks the queue; a treatment that raises is taken off
// all the same; menu items by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clientserver/session/TraitementDiffere.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_clientserver_session_traitement_differe {

using namespace kc;

namespace {

// What ran, in order. It is shared by the treatments, the menu items and the callbacks below, and
// emptied before each test.
std::vector<std::string> gJournal;

class TTraitementEssai : public TTraitementDiffere {
 public:
  // The readiness flag is kept as a pointer, so that a test can change it once the treatment is
  // queued; the variable must outlive the treatment. A null pointer means ready at any time.
  TTraitementEssai(std::string nom, bool leve = false, bool* pret = nullptr)
      : FNom(std::move(nom)), FLeve(leve), FPret(pret) {}

 protected:
  bool ExecuterTraitement() override {
    // Written before the exception, so a treatment that fails still leaves its trace.
    gJournal.push_back(FNom);
    if (FLeve) throw Exception("échec de " + FNom);
    return true;
  }
  bool PeutEtreExecuteTraitement() override { return !FPret || *FPret; }

 private:
  std::string FNom;
  bool FLeve;
  bool* FPret;
};

Intf<ITraitementDiffere> Traitement(const std::string& nom, bool leve = false, bool* pret = nullptr) {
  return Intf<ITraitementDiffere>(static_cast<ITraitementDiffere*>(Nouveau<TTraitementEssai>(nom, leve, pret)));
}

class TElementEssai : public TImplemente<TObjetInterfacable, IElementMenu> {
 public:
  TElementEssai(std::string nom, bool actif = true, bool clic = true) : TImplemente(true), Nom(std::move(nom)), Actif(actif), Clic(clic) {}
  std::string GetNom() override { return Nom; }
  bool EstActive() override { return Actif; }
  bool AGestionnaireClic() override { return Clic; }
  void Cliquer(IInterface* emetteur) override {
    // Notes whether the item received itself as the sender. The cast goes through IElementMenu
    // because an object with several interfaces may have several IInterface addresses, and the
    // comparison needs the right one.
    gJournal.push_back("clic " + Nom + (emetteur == static_cast<IInterface*>(static_cast<IElementMenu*>(this)) ? " (lui-même)" : ""));
    if (Nom == "casse") throw Exception("clic en échec");
  }
  std::vector<Intf<IElementMenu>> GetSousElements() override { return Sous; }
  std::string Nom;
  bool Actif, Clic;
  std::vector<Intf<IElementMenu>> Sous;
};

Intf<IElementMenu> Element(const std::string& nom, bool actif = true, bool clic = true) {
  return Intf<IElementMenu>(static_cast<IElementMenu*>(Nouveau<TElementEssai>(nom, actif, clic)));
}

class TraitementDiffere : public testing::Test {
 protected:
  void SetUp() override { gJournal.clear(); }
  // One idle round of the main loop.
  static void TourIdle() { TServicesApplication::Invoquer(dsiIdle); }
  // Built anew for each test, as the fixture is, so no treatment passes from one test to the next.
  Intf<IGestionTraitementDiffere> gestion =
      Intf<IGestionTraitementDiffere>(static_cast<IGestionTraitementDiffere*>(Nouveau<TGestionTraitementDiffere>()));
};

TEST_F(TraitementDiffere, UnTraitementParTourDansLOrdre) {
  for (const char* nom : {"a", "b", "c"}) gestion->Ajouter(Traitement(nom));
  EXPECT_TRUE(gestion->ATraitementsEnAttente());
  TourIdle();
  EXPECT_EQ(gJournal, (std::vector<std::string>{"a"}));
  TourIdle();
  TourIdle();
  EXPECT_EQ(gJournal, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_FALSE(gestion->ATraitementsEnAttente());
}

TEST_F(TraitementDiffere, UnTraitementQuiLeveEstRetireQuandMeme) {
  // The step is called on the class itself, not through an idle round, so that the exception
  // reaches the test and the number left can be read.
  auto* g = dynamic_cast<TGestionTraitementDiffere*>(gestion.get());
  gestion->Ajouter(Traitement("leve", true));
  gestion->Ajouter(Traitement("suivant"));
  EXPECT_THROW(g->ExecuterEtape(), Exception);
  // One left out of two: the treatment that raised is gone, and the next step runs "suivant"
  // instead of raising again.
  EXPECT_EQ(g->NombreEnAttente(), 1u);
  EXPECT_TRUE(g->ExecuterEtape());
  EXPECT_EQ(gJournal, (std::vector<std::string>{"leve", "suivant"}));
}

// The second treatment is ready from the start, yet two rounds run nothing: the queue does not
// look past its first element. Once the flag is raised, two rounds run both in order.
TEST_F(TraitementDiffere, UnTraitementPasPretBloqueLesSuivants) {
  bool pret = false;
  gestion->Ajouter(Traitement("attend", false, &pret));
  gestion->Ajouter(Traitement("derriere"));
  TourIdle();
  TourIdle();
  EXPECT_TRUE(gJournal.empty());
  pret = true;
  TourIdle();
  TourIdle();
  EXPECT_EQ(gJournal, (std::vector<std::string>{"attend", "derriere"}));
}

TEST_F(TraitementDiffere, MenusEvenementsEtProcedures) {
  Intf<IElementMenu> racine = Element("racine");
  auto* r = dynamic_cast<TElementEssai*>(racine.get());
  Intf<IElementMenu> fichier = Element("fichier");
  dynamic_cast<TElementEssai*>(fichier.get())->Sous = {Element("ouvrir"), Element("inactif", false),
                                                       Element("sansclic", true, false), Element("casse")};
  r->Sous = {fichier};
  // Goes down the tree: the items run by name below are two levels under the root.
  gestion->RecenserMenu(racine.get());
  // A name already listed is refused with an exception, since a name must designate a single item.
  EXPECT_THROW(gestion->RecenserElementMenu(Element("ouvrir")), Exception);

  // Three refusals: an unknown name, an inactive item, an item without a click handler. They
  // answer false and leave nothing in the queue.
  EXPECT_FALSE(gestion->ExecuterMenu("absent", nullptr, false));
  EXPECT_FALSE(gestion->ExecuterMenu("inactif", nullptr, false));
  EXPECT_FALSE(gestion->ExecuterMenu("sansclic", nullptr, true));
  EXPECT_FALSE(gestion->ATraitementsEnAttente());
  // With true the click runs at once, without an idle round. A click that raises gives false here
  // rather than letting the exception through. As no sender is given, the item itself is passed.
  EXPECT_FALSE(gestion->ExecuterMenu("casse", nullptr, true));
  EXPECT_TRUE(gestion->ExecuterMenu("ouvrir", nullptr, true));
  EXPECT_EQ(gJournal, (std::vector<std::string>{"clic casse (lui-même)", "clic ouvrir (lui-même)"}));

  gJournal.clear();
  // With false the click is queued: the answer is already true, while the journal stays empty
  // until the idle rounds.
  EXPECT_TRUE(gestion->ExecuterMenu("ouvrir", nullptr, false));
  struct TCible {
    void Sur(IInterface*) { gJournal.push_back("évènement"); }
  } cible;
  // Events and procedures wait in the same queue as the click. The target object and the text are
  // passed by address, so both must still exist when their turn comes.
  gestion->DiffererEvenement(nullptr, true, {&cible, &TCible::Sur});
  static std::string texte = "procédure";
  gestion->DiffererProcedure([](void* p) { gJournal.push_back(*static_cast<std::string*>(p)); }, &texte);
  EXPECT_TRUE(gJournal.empty());
  // Three rounds for three entries, one each.
  for (int i = 0; i < 3; ++i) TourIdle();
  ASSERT_EQ(gJournal.size(), 3u);
  EXPECT_EQ(gJournal[0], "clic ouvrir (lui-même)");
  EXPECT_EQ(gJournal[1], "évènement");
  EXPECT_EQ(gJournal[2], "procédure");
}

class TAttenteEssai : public TTraitementDiffereApresSortieSaisieEtFermetureFiches {
 public:
  using TTraitementDiffereApresSortieSaisieEtFermetureFiches::TTraitementDiffereApresSortieSaisieEtFermetureFiches;

 protected:
  bool ExecuterTraitement() override { return true; }
};

TEST_F(TraitementDiffere, AttenteDeLaFermetureDesFiches) {
  int restantes = 2;
  // Answers true while a form remained to be closed. From 2: the creation of the treatment uses
  // the first pass (2, true), the first question the second (1, true, so not ready), the next
  // question finds 0 and the treatment is ready.
  PasseFermetureFiches() = [&](IInterface*) { return restantes-- > 0; };
  Intf<IElementMenu> fiche = Element("fiche");
  Intf<ITraitementDiffere> t(static_cast<ITraitementDiffere*>(
      Nouveau<TAttenteEssai>(Intf<IInterface>(fiche.get()))));
  EXPECT_FALSE(t->PeutEtreExecute());  // the pass of the creation closed one, this one the second
  EXPECT_TRUE(t->PeutEtreExecute());
  // The function refers to a local variable of this test, so it must not stay behind in the
  // global.
  PasseFermetureFiches() = nullptr;
  Intf<ITraitementDiffere> sansFiche(
      static_cast<ITraitementDiffere*>(Nouveau<TAttenteEssai>(nullptr)));
  EXPECT_TRUE(sansFiche->PeutEtreExecute());
}

}  // namespace

}  // namespace essai_clientserver_session_traitement_differe
