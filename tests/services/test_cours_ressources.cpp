// The resources of a course through the course service, on the model's test
// base with real transactions: a parent's relations rebuilt from its
// children's.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/base/Exception.h"
#include "model/BaseXiKC.h"
#include "services/ServiceCours.h"
#include "tests/model/BaseEssai.h"
#include "tests/model/BaseTransEssai.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_cours_ressources {

using essai_services::Refus;
using V = std::vector<uint32_t>;
using G = TypeGenreRessource;
using P = TypeParenteCours;

// The course service with the right to change courses in the test's hands.
class TServiceRessourcesEssai : public TServiceCours {
 public:
  using TServiceCours::TServiceCours;
  bool Droit = true;
  // The compactability follow-up is another unit's: nothing here.
  Intf<IResultat> MettreAJourCompactabilite(uint32_t) override { return nullptr; }

 protected:
  bool PeutModifierLesCours() override { return Droit; }
};

class CoursRessources : public ::testing::Test, public essai::TBaseEssai {
 protected:
  void SetUp() override {
    static const bool fait = (InitialiserUnitesClientServeur(), InitialiserUnitesPlacement(), true);
    (void)fait;
    Transactions = Intf<essai::TBaseTransEssai>(Nouveau<essai::TBaseTransEssai>(racine.get()));
    TSetupBaseXi::SetBaseTrans(*racine, Transactions.get());
    TSetupBaseXi::ChangerListeProxies(*racine, &Liste);
    S = Nouveau<TServiceRessourcesEssai>(&Liste, nullptr, racine.get());
    Gardes.emplace_back(S->AsIInterface());
    Prof = Ressource(G::Professeur, "Prof");
    Classe = Ressource(G::Classe, "Classe");
    Groupe3 = GroupeDeSalles("Trois salles", 3);
  }
  void TearDown() override {
    TSetupBaseXi::ChangerListeProxies(*racine, nullptr);
    Liste.Vider();
    Gardes.clear();
    TSetupBaseXi::SetBaseTrans(*racine, nullptr);
  }
  uint32_t CoursSur(TypeDomaine semaines, P parente = P::CoursSimple) {
    return CoursPlace(10, 2, semaines, TypeEtatCours::Pose, parente);
  }
  // A parent on `semaines` with one child per entry of `fils`.
  uint32_t Famille(TypeDomaine semaines, std::initializer_list<TypeDomaine> fils, V& enfants) {
    const uint32_t pere = CoursSur(semaines, P::CoursPere);
    for (const TypeDomaine& f : fils) {
      enfants.push_back(CoursSur(f, P::CoursFils));
      Fils(pere, enfants.back());
    }
    return pere;
  }
  // The course's relations as (resource, order) -> weeks.
  std::map<std::pair<uint32_t, int32_t>, TypeDomaine> Relations(uint32_t c) {
    std::map<std::pair<uint32_t, int32_t>, TypeDomaine> r;
    for (uint32_t n : relations->GetRelationsDuCours(c)) {
      const TypeRelationCours* rel = relations->Donnees(n);
      r[{rel->NumeroRessource, rel->NumeroOrdre}] = rel->DomaineRelation;
    }
    return r;
  }

  Intf<essai::TBaseTransEssai> Transactions;
  TListeProxiesServicesInvocables Liste;
  std::vector<Intf<IInterface>> Gardes;
  TServiceRessourcesEssai* S = nullptr;
  uint32_t Prof = 0, Classe = 0, Groupe3 = 0;
};

// --- a parent's relations

TEST_F(CoursRessources, RelationsDuPereRefaitesDepuisSesFils) {
  V fils;
  const uint32_t pere = Famille(essai::Semaines(1, 10), {essai::Semaines(1, 4), essai::Semaines(5, 10)}, fils);
  Lier(fils[0], Prof, essai::Semaines(1, 3));
  Lier(fils[1], Prof, essai::Semaines(6, 8));
  Lier(fils[1], Classe, essai::Semaines(5, 10));
  // The parent's own stale relations: a resource no child has any more,
  // wrong weeks for a resource the children have.
  const uint32_t parti = Ressource(G::Professeur, "Parti");
  Lier(pere, parti, essai::Semaines(1, 10));
  Lier(pere, Prof, essai::Semaines(9, 10));
  ASSERT_EQ(Refus([&] { S->MAJRelationsCoursPourPere(pere); }), "");
  const std::map<std::pair<uint32_t, int32_t>, TypeDomaine> attendu = {
      {{Prof, 1}, essai::Semaines(1, 3) + essai::Semaines(6, 8)},
      {{Classe, 1}, essai::Semaines(5, 10)},
  };
  EXPECT_EQ(Relations(pere), attendu);
  EXPECT_EQ(relations->NombreRelationsRessourceCours(pere, parti), 0);
  // The children keep theirs.
  EXPECT_EQ(Relations(fils[0]).size(), 1u);
  EXPECT_EQ(Relations(fils[1]).size(), 2u);
}

// A room group of three rooms: one relation per order number, each the
// union of the children's relations of that order.
TEST_F(CoursRessources, GroupeDeSallesUneRelationParNumeroDOrdre) {
  V fils;
  const uint32_t pere = Famille(essai::Semaines(1, 10), {essai::Semaines(1, 5), essai::Semaines(6, 10)}, fils);
  Lier(fils[0], Groupe3, essai::Semaines(1, 5), 1);
  Lier(fils[0], Groupe3, essai::Semaines(1, 2), 2);
  Lier(fils[0], Groupe3, essai::Semaines(1, 1), 3);
  Lier(fils[1], Groupe3, essai::Semaines(6, 10), 1);
  Lier(fils[1], Groupe3, essai::Semaines(9, 10), 3);
  Lier(pere, Groupe3, essai::Semaines(1, 10), 1);
  ASSERT_EQ(Refus([&] { S->MAJRelationsCoursPourPere(pere); }), "");
  const std::map<std::pair<uint32_t, int32_t>, TypeDomaine> attendu = {
      {{Groupe3, 1}, essai::Semaines(1, 10)},
      {{Groupe3, 2}, essai::Semaines(1, 2)},
      {{Groupe3, 3}, essai::Semaines(1, 1) + essai::Semaines(9, 10)},
  };
  EXPECT_EQ(Relations(pere), attendu);
}

TEST_F(CoursRessources, RelationsDuPereSurUnCoursQuiNEnEstPasUn) {
  const struct {
    const char* nom;
    P parente;
  } cas[] = {{"simple", P::CoursSimple}, {"fils", P::CoursFils}};
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    const uint32_t c = CoursSur(essai::Semaines(1, 4), k.parente);
    const uint32_t r = Lier(c, Prof, essai::Semaines(1, 4));
    EXPECT_EQ(Refus([&] { S->MAJRelationsCoursPourPere(c); }), "Contexte d'appel incorrect");
    EXPECT_TRUE(relations->ArticleExiste(r));
  }
  EXPECT_NE(Refus([&] { S->MAJRelationsCoursPourPere(987654); }), "");
}

}  // namespace kc::essai_cours_ressources
