#pragma once
// The test base that queries run over: the model's test base (BaseEssai.h),
// published as the process's root for the test, with known records:
// - subjects "Mathématiques" (the base's own, `matiere`), "Histoire" and
//   "Géographie";
// - students `martin` (Nom "Martin", NomJF "Durand", Prenom "Léa") and
//   `petit` (Nom "Petit");
// - weightings: the base's 60/60 and `moinsTroisQuarts` (-3/4);
// - an absence of `petit`;
// - in the resources table a teacher "Dupond", a room "S101" and a
//   promotion "1A", which has a partition "Groupes";
// - a module "Tronc commun", a family "Langues" with a rubric "Anglais", a
//   course of `matiere`; no curriculum.
// The model's fixture declares the global namespace essai: a unit that
// includes this header is compiled outside the batches of test units
// (KC_ESSAIS_HORS_LOTS, tests/CMakeLists.txt).

#include <gtest/gtest.h>

#include <cstdint>

#include "model/BaseXiKC.h"
#include "tests/model/BaseEssai.h"

namespace kc::essai_xquery {

struct BaseRequetes : ::testing::Test, ::essai::TBaseEssai {
  uint32_t histoire = 0, geographie = 0;
  uint32_t martin = 0, petit = 0;
  uint32_t moinsTroisQuarts = 0;
  uint32_t absence = 0;
  uint32_t dupond = 0, s101 = 0, promotion = 0, partition = 0;
  uint32_t unModule = 0, famille = 0, rubrique = 0, cours1 = 0;

  void SetUp() override {
    SetBaseXiKC(racine.get());
    histoire = Matiere("Histoire");
    geographie = Matiere("Géographie");
    TypeEleve e;
    eleves->InitialiserArticle(e);
    e.Nom = "Martin";
    e.NomJF = "Durand";
    e.Prenom = "Léa";
    martin = eleves->Creer(e);
    petit = Eleve("Petit");
    TypePonderation p{0, -3, 4};
    moinsTroisQuarts = ponderations->Creer(p);
    absence = Absence(petit, 1, 0, 1, 4);
    dupond = Ressource(G::Professeur, "Dupond");
    s101 = Ressource(G::Salle, "S101");
    promotion = Ressource(G::Classe, "1A");
    partition = Partition(promotion, "Groupes");
    TypeModule m;
    modules->InitialiserArticle(m);
    m.Libelle = "Tronc commun";
    unModule = modules->Creer(m);
    TypeFamille f;
    familles->InitialiserArticle(f);
    f.Nom = "Langues";
    famille = familles->Creer(f);
    TypeSousFamille sf;
    sf.NumeroFamille = famille;
    sf.Nom = "Anglais";
    rubrique = sousFamilles->Creer(sf);
    cours1 = Cours();
  }
  void TearDown() override { SetBaseXiKC(nullptr); }
};

}  // namespace kc::essai_xquery
