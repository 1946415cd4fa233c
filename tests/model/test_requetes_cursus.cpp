#include "model/RequetesCursus.h"

#include <gtest/gtest.h>

#include "tests/model/BaseEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_requetes_cursus {

using namespace kc;

namespace {

using V = std::vector<uint32_t>;
using GA = TypeGenreApport;
using NA = TypeNatureApport;

// A licence with two modules (tronc, option) and a master; subjects
// histoire, geo, latin, grec; typologies CM and TD.
struct RequetesCursus : ::testing::Test, essai::TBaseEssai {
  uint32_t licence = 0, master = 0, vide = 0, tronc = 0, option = 0;
  uint32_t histoire = 0, geo = 0, latin = 0, grec = 0, cm = 0, tdType = 0;
  TRequetesCursus& q = *requetesCursus;

  void SetUp() override {
    licence = Element<TypeCursus>(*cursus, "Licence");
    master = Element<TypeCursus>(*cursus, "Master");
    vide = Element<TypeCursus>(*cursus, "Vide");
    tronc = Element<TypeModule>(*modules, "Tronc commun");
    option = Element<TypeModule>(*modules, "Options");
    Contient(licence, tronc);
    Contient(licence, option);
    histoire = UneMatiere("Histoire");
    geo = UneMatiere("Géographie");
    latin = UneMatiere("Latin");
    grec = UneMatiere("Grec");
    TypeTypologieCours t{0, 0, "CM"};
    cm = typologies->Creer(t);
    t.Nom = "TD";
    tdType = typologies->Creer(t);
  }
  template <class T, class Table>
  uint32_t Element(Table& table, const std::string& libelle) {
    T e;
    table.InitialiserArticle(e);
    e.Libelle = libelle;
    return table.Creer(e);
  }
  void Contient(uint32_t c, uint32_t m) {
    TypeRelationCursusModule r{0, c, m};
    cursusModules->Creer(r);
  }
  uint32_t UneMatiere(const std::string& libelle) {
    TypeMatiere m;
    matieres->InitialiserArticle(m);
    m.Libelle = libelle;
    return matieres->Creer(m);
  }
  uint32_t Libelle(const std::string& texte) {
    TypeLibelleMatiereCursus l{0, texte};
    return libelles->Creer(l);
  }
  uint32_t Lien(GA genre, uint32_t element, uint32_t matiere, NA nature = NA::NA_Obligatoire, uint32_t libelle = 0) {
    TypeMatiereCursus l;
    l.GenreApport = genre;
    l.NumeroElement = element;
    l.NumeroMatiere = matiere;
    l.Nature = nature;
    l.NumeroLibelle = libelle;
    return matieresCursus->Creer(l);
  }
  void Apport(uint32_t lien, uint32_t type, int32_t minutes) {
    TypeApportCursus a{0, lien, type, minutes};
    apports->Creer(a);
  }
};

TEST_F(RequetesCursus, Durees) {
  // A module with two subjects of 90 and 30 minutes, the curriculum itself
  // one subject of 60 minutes: 180.
  const uint32_t h = Lien(GA::ApportModule, tronc, histoire);
  Apport(h, cm, 60);
  Apport(h, tdType, 30);
  Apport(Lien(GA::ApportModule, tronc, geo), cm, 30);
  Apport(Lien(GA::ApportCursus, licence, latin), cm, 60);
  EXPECT_EQ(q.GetDureeMatiereCursus(h), 90);
  EXPECT_EQ(q.GetDureeModule(tronc), 120);
  EXPECT_EQ(q.GetDureeModule(option), 0);
  EXPECT_EQ(q.GetDureeCursus(licence), 180);
  EXPECT_EQ(q.GetDureeCursus(vide), 0);
  EXPECT_EQ(q.GetDureeMatiereCursus(99), 0);
  // A subject linked to both the curriculum and one of its modules counts
  // twice; a module in two curricula counts in each.
  Apport(Lien(GA::ApportCursus, licence, histoire), cm, 45);
  EXPECT_EQ(q.GetDureeCursus(licence), 225);
  Contient(master, tronc);
  EXPECT_EQ(q.GetDureeCursus(master), 120);
}

TEST_F(RequetesCursus, Matieres) {
  const uint32_t choix = Libelle("Langue ancienne");
  const uint32_t lHist = Lien(GA::ApportCursus, licence, histoire);
  const uint32_t lGeo = Lien(GA::ApportModule, tronc, geo);
  const uint32_t lLatin = Lien(GA::ApportModule, option, latin, NA::NA_AuChoix, choix);
  const uint32_t lGrec = Lien(GA::ApportModule, option, grec, NA::NA_AuChoix, choix);
  Lien(GA::ApportModule, tronc, histoire);  // also in a module: listed once
  Lien(GA::ApportCursus, master, grec);
  TypeEnsembleCardinal e;
  e.Add(12345);  // cleared first
  q.GetMatieresDeElement(licence, false, false, e);
  EXPECT_EQ(e.Items(), (V{histoire}));
  q.GetMatieresDeElement(licence, false, true, e);
  EXPECT_EQ(e.Items(), (V{histoire, geo, latin, grec}));
  q.GetMatieresDeElement(option, true, false, e);
  EXPECT_EQ(e.Items(), (V{latin, grec}));
  q.GetMatieresObligatoiresDeElement(licence, false, true, e);
  EXPECT_EQ(e.Items(), (V{histoire, geo}));
  q.GetMatieresObligatoiresDeElement(option, true, true, e);
  EXPECT_TRUE(e.Items().empty());
  EXPECT_EQ(q.GetModulesDuCursusAvecMatiere(licence, histoire), (V{tronc}));
  EXPECT_EQ(q.GetModulesDuCursusAvecMatiere(licence, grec), (V{option}));
  EXPECT_TRUE(q.GetModulesDuCursusAvecMatiere(master, grec).empty());
  // The subject links of a resource's curriculum and of its modules.
  TypeRessourceCursus rc{0, Ressource(TypeGenreRessource::Classe, "L1"), licence, 0};
  const uint32_t lienRc = ressourcesCursus->Creer(rc);
  q.GetMatieresCursusDeRessourceCursus(lienRc, e);
  EXPECT_EQ(e.Count(), 5);
  EXPECT_TRUE(e.Contains(lHist) && e.Contains(lGeo) && e.Contains(lLatin) && e.Contains(lGrec));
  q.GetMatieresCursusDeRessourceCursus(99, e);
  EXPECT_TRUE(e.Items().empty());
}

TEST_F(RequetesCursus, MatieresDeNature) {
  const uint32_t choix = Libelle("Langue ancienne");
  const uint32_t autre = Libelle("Sport");
  Lien(GA::ApportCursus, licence, histoire);
  Lien(GA::ApportModule, tronc, geo);
  Lien(GA::ApportModule, option, latin, NA::NA_AuChoix, choix);
  Lien(GA::ApportCursus, licence, grec, NA::NA_AuChoix, choix);
  Lien(GA::ApportModule, option, grec, NA::NA_AuChoix, autre);
  TypeEnsembleCardinal e;
  q.GetMatieresDeNature(licence, false, NA::NA_Obligatoire, "ignoré", false, e);
  EXPECT_EQ(e.Items(), (V{histoire, geo}));
  q.GetMatieresDeNature(licence, false, NA::NA_Obligatoire, "", true, e);  // without modules
  EXPECT_EQ(e.Items(), (V{histoire}));
  q.GetMatieresDeNature(licence, false, NA::NA_AuChoix, "Langue ancienne", false, e);
  EXPECT_EQ(e.Items(), (V{latin, grec}));
  q.GetMatieresDeNature(licence, false, NA::NA_AuChoix, "Langue ancienne", true, e);
  EXPECT_EQ(e.Items(), (V{grec}));
  // On a module the flag has no effect.
  q.GetMatieresDeNature(option, true, NA::NA_AuChoix, "Sport", true, e);
  EXPECT_EQ(e.Items(), (V{grec}));
  // The label's text is compared byte for byte here.
  q.GetMatieresDeNature(licence, false, NA::NA_AuChoix, "langue ANCIENNE", false, e);
  EXPECT_TRUE(e.Items().empty());
  // An optional link without label raises when optional subjects are asked.
  Lien(GA::ApportModule, tronc, latin, NA::NA_AuChoix, 0);
  EXPECT_THROW(q.GetMatieresDeNature(licence, false, NA::NA_AuChoix, "Sport", false, e), EExceptionArticleInexistant);
  q.GetMatieresDeNature(licence, false, NA::NA_Obligatoire, "", false, e);
  EXPECT_EQ(e.Items(), (V{histoire, geo}));
}

TEST_F(RequetesCursus, LibellesAuChoix) {
  const uint32_t choix = Libelle("Langue ancienne");
  const uint32_t seul = Libelle("Sport");
  Lien(GA::ApportModule, option, latin, NA::NA_AuChoix, choix);
  Lien(GA::ApportCursus, master, grec, NA::NA_AuChoix, choix);
  Lien(GA::ApportCursus, licence, histoire);
  // Case ignored, whole texts.
  EXPECT_EQ(q.GetLibelleAuChoix(option, GA::ApportModule, "langue ANCIENNE"), choix);
  EXPECT_EQ(q.GetLibelleAuChoix(option, GA::ApportModule, "Langue"), 0u);
  EXPECT_EQ(q.GetLibelleAuChoix(licence, GA::ApportCursus, "Langue ancienne"), 0u);
  // The element of the first link that carries the label.
  const uint32_t premier = matieresCursus->GetMatieresCursusDuLibelle(choix).front();
  EXPECT_EQ(q.GetElementDuLibelle(choix), matieresCursus->Donnees(premier)->NumeroElement);
  EXPECT_EQ(q.GetElementDuLibelle(seul), 0u);
  // Used in related curricula, through their modules too.
  EXPECT_TRUE(q.LibelleExisteDansCursus("Langue ancienne", V{licence}, 0));
  EXPECT_TRUE(q.LibelleExisteDansCursus("Langue ancienne", V{master}, 0));
  EXPECT_FALSE(q.LibelleExisteDansCursus("Langue ancienne", V{}, 0));
  EXPECT_FALSE(q.LibelleExisteDansCursus("Langue ancienne", V{licence, master}, choix));  // the only label ignored
  EXPECT_FALSE(q.LibelleExisteDansCursus("Sport", V{licence, master}, 0));  // a label nothing carries
  EXPECT_FALSE(q.LibelleExisteDansCursus("Inconnu", V{licence}, 0));
  // The texts are compared exactly, unlike GetLibelleAuChoix.
  EXPECT_FALSE(q.LibelleExisteDansCursus("langue ANCIENNE", V{licence, master}, 0));
  EXPECT_FALSE(q.LibelleExisteDansModule("LANGUE ANCIENNE", option, 0));
  EXPECT_TRUE(q.LibelleExisteDansModule("Langue ancienne", option, 0));
  EXPECT_FALSE(q.LibelleExisteDansModule("Langue ancienne", option, choix));
  EXPECT_FALSE(q.LibelleExisteDansModule("Langue ancienne", tronc, 0));
}

}  // namespace

namespace {

// The constructor takes the curriculum-module relations before the subject
// links; the fields keep the subject links first.
TEST_F(RequetesCursus, CoursCursusGardeSesReferences) {
  TPossede<TRequetesCoursCursus> r{Nouveau<TRequetesCoursCursus>(
      cours, ressources, periodes, relations, coursCursus, ressourcesCursus,
      cursusModules, matieresCursus, nullptr, requetesCours, requetesCursus, nullptr)};
  EXPECT_EQ(r->FCursusModules, cursusModules);
  EXPECT_EQ(r->FMatieresCursus, matieresCursus);
  EXPECT_EQ(r->FRequetesCursus, requetesCursus);
  EXPECT_EQ(r->FRelationsCours, relations);
}

}  // namespace

}  // namespace essai_model_requetes_cursus
