// Courses: the readers of each file version, the defaults of references,
// the memos of older files, the writing of local and older fields, the
// relations of older files, the time-grid conversion; typologies.
#include <gtest/gtest.h>

#include "netbase/GestionConversionGrilleHoraire.h"
#include "netbase/tables/NetTableKC_Cours.h"
#include "netbase/tables/NetTableKC_MemoCours.h"
#include "netbase/tables/NetTableKC_RelationCours.h"
#include "netbase/tables/NetTableKC_TypologieCours.h"
#include "tests/netbase/tables/ServicesTablesKCEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_netbase_tables_tables_cours {

using namespace kc;
using namespace essai_tables;

namespace {

// A base of the version with the references, and the typologies "Aucun"
// (ident 1) and "TD" (ident 2) and a grouping (ident 1).
struct TBaseCours : TBaseTablesKC {
  explicit TBaseCours(const TypeVersion& version) : TBaseTablesKC(version) {
    R = CreerReferences(*Xi);
    TypeTypologieCours aucun{0, clBtnFace, "Aucun"};
    Aucun = Xi->Typologies->Creer(aucun);
    Xi->Typologies->SetTypologieAucun(Aucun);
    TypeTypologieCours td{0, 0, "TD"};
    TD = Xi->Typologies->Creer(td);
    TypeRegroupementCours g{0, "G1"};
    Xi->Regroupements->Creer(g);
  }
  const TypeCours& Lu(uint32_t ident) { return *Xi->Cours->Donnees(Xi->Cours->NumeroDeIdent(ident)); }
  TReferences R;
  uint32_t Aucun = 0, TD = 0;
};

template <class F>
F CoursFichier(uint32_t ident) {
  F f;
  f.Ident = ident;
  f.ParenteCours = TypeParenteCours::CoursSimple;
  f.Place = 100;
  f.Duree = 2;
  f.IdentMatiere = 1;
  f.IdentPonderationT2 = 1;
  f.IdentTypologie = 2;
  f.IdentProprietaire = 1;
  f.IdentCreateur = 1;
  f.IdentDernierModifiant = 1;
  return f;
}

}  // namespace

TEST(TablesCours, ReadingDefaultsAndReports) {
  TBaseCours b(TypeVersion{12, 0, 0, 0});
  TNetXi* t = b.Instancier("COURS");
  struct Cas {
    std::function<void(TypeNetCours&)> fichier;
    std::function<void(const TypeCours&)> controle;
    const char* erreur;  // "" none
  };
  const Cas cas[] = {
      // Subject, owner, creator: none, silently.
      {[](TypeNetCours& f) { f.IdentMatiere = 99; }, [](const TypeCours& c) { EXPECT_EQ(c.NumeroMatiere, 0u); }, ""},
      {[](TypeNetCours& f) { f.IdentProprietaire = 0; }, [](const TypeCours& c) { EXPECT_EQ(c.Proprietaire, 0u); },
       ""},
      {[](TypeNetCours& f) {
         f.GenreCreateur = TypeGenreModifiant::dmRessource;
         f.IdentCreateur = 42;
       },
       [](const TypeCours& c) { EXPECT_EQ(c.Createur.Numero, 0u); }, ""},
      // A weighting: the default one, also for 0.
      {[](TypeNetCours& f) {
         f.IdentPonderationAvantApport = 0;
         f.IdentPonderationApresApport = 55;
       },
       [&](const TypeCours& c) {
         EXPECT_EQ(c.NumeroPonderationAvantApport, b.R.Soixante);
         EXPECT_EQ(c.NumeroPonderationApresApport, b.R.Soixante);
       },
       ""},
      // A typology not found: "Aucun"; 0: none.
      {[](TypeNetCours& f) { f.IdentTypologie = 77; }, [&](const TypeCours& c) { EXPECT_EQ(c.NumeroTypologie, b.Aucun); },
       ""},
      {[](TypeNetCours& f) { f.IdentTypologie = 0; }, [](const TypeCours& c) { EXPECT_EQ(c.NumeroTypologie, 0u); }, ""},
      {[](TypeNetCours& f) { f.IdentRegroupement = 8; }, [](const TypeCours& c) { EXPECT_EQ(c.NumeroRegroupement, 0u); },
       ""},
      // A site not found is reported; the course is read all the same.
      {[](TypeNetCours& f) { f.IdentSite = 55; }, [](const TypeCours& c) { EXPECT_EQ(c.NumeroSite, 0u); },
       "Article inexistant TXiSite - IDENT = 55"},
      // The reason of a failure is never read.
      {[](TypeNetCours& f) { f.RaisonEchec = TypeRaisonEchec::AucuneSolution; },
       [](const TypeCours& c) {
         EXPECT_EQ(c.RaisonEchec, TypeRaisonEchec::Indetermine);
         EXPECT_EQ(c.Persistance, TypePersistance::epBase);
       },
       ""},
  };
  uint32_t ident = 10;
  for (const Cas& c : cas) {
    TypeNetCours f = CoursFichier<TypeNetCours>(++ident);
    f.Memo = "m";
    c.fichier(f);
    TypeCours a;
    Intf<IResultat> e;
    t->ConvertirFichierVersXi(&f, &a, kModifCreation, e);
    c.controle(a);
    const std::string rapport = Messages(e);
    if (*c.erreur) {
      EXPECT_NE(rapport.find(c.erreur), std::string::npos) << rapport;
    } else {
      EXPECT_EQ(rapport, "") << ident;
    }
    EXPECT_EQ(a.Memo, "m");
  }
}

TEST(TablesCours, OlderThan12OneWeightingAndTheMemoStore) {
  // Both orders of the sections: the memo reaches the course either way.
  for (bool memosDabord : {true, false}) {
    TBaseCours b(TypeVersion{11, 5, 0, 0});
    TNetXi* cours = b.Instancier("COURS");
    TNetXi* memos = b.Instancier("MEMOCOURS");
    ASSERT_TRUE(cours && memos);
    ASSERT_EQ(cours->ClassName(), "TNetCoursAvant12_0_0");
    auto f = CoursFichier<TypeNetCoursAvant12_0_0>(5);
    f.IdentPonderation = 2;  // the half
    f.IdentMemo = 7;
    auto sansMemo = CoursFichier<TypeNetCoursAvant12_0_0>(6);
    sansMemo.IdentMemo = 8;  // no such memo
    const auto sectionCours = SectionDe(std::vector{f, sansMemo});
    const auto sectionMemos = SectionDe(std::vector{TypeNetMemoCours{7, "texte sept"}});
    if (memosDabord) {
      EXPECT_EQ(Messages(LireSection(*memos, sectionMemos)), "");
      EXPECT_EQ(Messages(LireSection(*cours, sectionCours)), "");
      EXPECT_EQ(b.Lu(5).Memo, "texte sept");  // at once
    } else {
      EXPECT_EQ(Messages(LireSection(*cours, sectionCours)), "");
      EXPECT_EQ(Messages(LireSection(*memos, sectionMemos)), "");
    }
    Intf<IResultat> e;
    b.Net->Convertisseurs()->TraiterPostLecture(e);
    EXPECT_EQ(Messages(e), "");
    EXPECT_EQ(b.Lu(5).Memo, "texte sept") << memosDabord;
    EXPECT_EQ(b.Lu(6).Memo, "");
    EXPECT_EQ(b.Lu(5).NumeroPonderationAvantApport, b.R.Demi);
    EXPECT_EQ(b.Lu(5).NumeroPonderationApresApport, b.R.Demi);
    // The memo table leaves nothing in the data model.
    EXPECT_EQ(memos->Xi(), nullptr);
  }
}

TEST(TablesCours, StatesOfFilesOlderThan10) {
  TBaseCours b(TypeVersion{9, 5, 0, 0});
  TNetXi* t = b.Instancier("COURS");
  // Any value past _NonPlacable (7 was met in real files) is read as
  // NonPlacable: the course is never dropped.
  const std::pair<uint8_t, TypeEtatCours> cas[] = {{0, TypeEtatCours::EnEchec},  {1, TypeEtatCours::Impose},
                                                   {2, TypeEtatCours::Pose},     {3, TypeEtatCours::APoser},
                                                   {4, TypeEtatCours::NonPlacable}, {5, TypeEtatCours::NonPlacable},
                                                   {7, TypeEtatCours::NonPlacable}, {200, TypeEtatCours::NonPlacable}};
  std::vector<TypeNetCoursAvant10_0_0> fichiers;
  for (auto [ancien, nouveau] : cas) {
    auto f = CoursFichier<TypeNetCoursAvant10_0_0>(20 + ancien);
    f.Etat = ancien;
    fichiers.push_back(f);
  }
  EXPECT_EQ(Messages(LireSection(*t, SectionDe(fichiers))), "");
  EXPECT_EQ(t->Xi()->GetNbArticles(), std::size(cas));
  for (auto [ancien, nouveau] : cas) EXPECT_EQ(b.Lu(20 + ancien).Etat, nouveau) << int(ancien);
}

// A record that cannot be read (here a parent-child kind past its last
// value) stops the table's read with a report naming it.
TEST(TablesCours, UnreadableRecordNamedInTheReport) {
  TBaseCours b(TypeVersion{9, 5, 0, 0});
  TNetXi* t = b.Instancier("COURS");
  auto bon = CoursFichier<TypeNetCoursAvant10_0_0>(30);
  auto mauvais = CoursFichier<TypeNetCoursAvant10_0_0>(31);
  mauvais.Etat = 7;
  std::vector<uint8_t> section = SectionDe(std::vector{bon, mauvais});
  // The second record's parent-child kind: after the header (8 bytes), the
  // first record, the canary (4) and the ident (4).
  const size_t tailleEnregistrement = (section.size() - 8) / 2 - 4;
  section[8 + 4 + tailleEnregistrement + 4 + 4] = 9;
  const Intf<IResultat> r = LireSection(*t, section);
  ASSERT_NE(r, nullptr);
  const std::string rapport = r->GetMessage() + "\n" + Messages(r);
  EXPECT_NE(rapport.find("LireArticle COURS : article 2 sur 2 non lu"), std::string::npos) << rapport;
  EXPECT_EQ(b.Lu(30).Etat, TypeEtatCours::EnEchec);
}

TEST(TablesCours, WritingLocalCoursesAndFieldsOfOlderFiles) {
  TBaseCours b(TypeVersion{});
  TNetXi* t = b.Instancier("COURS");
  TNetXi* relations = b.Instancier("RELATIONCOURS");
  TypeCours c = CoursEssai(*b.Xi, b.R, 0);
  c.RaisonEchec = TypeRaisonEchec::TropDIndisponibilites;
  const uint32_t garde = b.Xi->Cours->Creer(c);
  c = CoursEssai(*b.Xi, b.R, 1);
  c.Persistance = TypePersistance::epLocale;
  const uint32_t local = b.Xi->Cours->Creer(c);
  TypeRelationCours rel;
  b.Xi->RelationsCours->InitialiserArticle(rel);
  rel.NumeroCours = local;
  rel.NumeroRessource = b.R.Prof;
  rel.Persistance = TypePersistance::epLocale;
  b.Xi->RelationsCours->Creer(rel);

  TypeNetCours f;
  Intf<IResultat> e;
  t->ConvertirXiVersFichier(b.Xi->Cours->Donnees(garde), &f, true, garde, e);
  EXPECT_EQ(f.RaisonEchec, TypeRaisonEchec::Indetermine);
  EXPECT_EQ(f.IdentMemo, 0u);
  EXPECT_EQ(f.Memo, "mémo 0");

  Intf<IResultat> rapport;
  const auto section = EcrireSection(*t, &rapport);
  EXPECT_NE(Messages(rapport).find("Cours local"), std::string::npos) << Messages(rapport);
  Intf<IResultat> rapportRelations;
  EcrireSection(*relations, &rapportRelations);
  EXPECT_NE(Messages(rapportRelations).find("Relation cours locale"), std::string::npos);
  // Read back: the local course is an article not written.
  TBaseCours lue(TypeVersion{});
  TNetXi* tl = lue.Instancier("COURS");
  EXPECT_NE(Messages(LireSection(*tl, section)).find("Article non écrit"), std::string::npos);
  EXPECT_EQ(lue.Xi->Cours->GetNbArticles(), 1u);
}

// A course read without its subject (the reading default) is reported on
// writing and still written: saving the base again must not lose it.
TEST(TablesCours, CourseWithoutSubjectReportedAndStillWritten) {
  TBaseCours b(TypeVersion{});
  TNetXi* t = b.Instancier("COURS");
  TypeNetCours sans = CoursFichier<TypeNetCours>(5);
  sans.IdentMatiere = 99;  // not found: no subject, silently
  TypeNetCours avec = CoursFichier<TypeNetCours>(6);
  EXPECT_EQ(Messages(LireSection(*t, SectionDe(std::vector{sans, avec}))), "");
  ASSERT_EQ(b.Lu(5).NumeroMatiere, 0u);

  Intf<IResultat> rapport;
  const auto section = EcrireSection(*t, &rapport);
  EXPECT_NE(Messages(rapport).find("Article inexistant TXiMatiere - Numero = 0"), std::string::npos)
      << Messages(rapport);
  TBaseCours lue(TypeVersion{});
  TNetXi* tl = lue.Instancier("COURS");
  EXPECT_EQ(Messages(LireSection(*tl, section)), "");
  ASSERT_EQ(lue.Xi->Cours->GetNbArticles(), 2u);
  EXPECT_EQ(lue.Lu(5).NumeroMatiere, 0u);
  EXPECT_EQ(lue.Lu(6).NumeroMatiere, lue.R.Matiere);
  // Written again: the same bytes.
  Intf<IResultat> rapportRelu;
  EXPECT_EQ(EcrireSection(*tl, &rapportRelu), section);
}

TEST(TablesCours, RelationsOfOlderFilesNumberedInReadingOrder) {
  TBaseCours b(TypeVersion{11, 9, 0, 0});
  TNetXi* cours = b.Instancier("COURS");
  TNetXi* relations = b.Instancier("RELATIONCOURS");
  EXPECT_EQ(Messages(LireSection(*cours, SectionDe(std::vector{CoursFichier<TypeNetCoursAvant12_0_0>(3)}))), "");
  const uint32_t prof = b.Xi->Ressources->IdentDeNumero(b.R.Prof);
  std::vector<TypeNetRelationCoursAvant12_0_0> r = {{1, prof, 3, {}}, {2, prof, 3, {}}, {3, prof, 9, {}}};
  const std::string rapport = Messages(LireSection(*relations, SectionDe(r)));
  EXPECT_NE(rapport.find("Article inexistant TXiCours - IDENT = 9"), std::string::npos) << rapport;
  auto ordre = [&](uint32_t ident) {
    return b.Xi->RelationsCours->Donnees(b.Xi->RelationsCours->NumeroDeIdent(ident))->NumeroOrdre;
  };
  EXPECT_EQ(ordre(1), 1);
  EXPECT_EQ(ordre(2), 2);
}

TEST(TablesCours, TimeGridConversion) {
  // Old grid: Monday to Saturday, 20 places a day, 2 an hour (not placed:
  // 120). New grid: Monday to Friday, 20 places a day, 2 an hour (100).
  TBaseCours b(TypeVersion{12, 0, 0, 0});
  auto* g = b.Xi->AjouterObjetParClasse(std::make_unique<TGestionConversionGrilleHoraire>(
      TJourKC::CardinalEnEnsembleJoursKC(126), 20, 2));
  TNetXi* t = b.Instancier("COURS");
  struct Cas {
    TypeParenteCours parente;
    TypeEtatCours etat;
    int32_t place;
    bool mobile;
    int32_t placeInfos;
    TypeEtatCours etatInfos;
    bool semaines;  // DomaineCours kept
  };
  const Cas cas[] = {
      {TypeParenteCours::CoursSimple, TypeEtatCours::Pose, 45, false, 45, TypeEtatCours::Pose, true},
      // Saturday is no longer worked: failed, a mobile course loses its weeks.
      {TypeParenteCours::CoursSimple, TypeEtatCours::Impose, 103, true, 100, TypeEtatCours::EnEchec, false},
      {TypeParenteCours::CoursPere, TypeEtatCours::TjsPose, 103, true, 100, TypeEtatCours::EnEchec, true},
      // The day is full: position 19 with 2 places.
      {TypeParenteCours::CoursSimple, TypeEtatCours::Pose, 39, false, 100, TypeEtatCours::EnEchec, true},
      // The old not-placed value.
      {TypeParenteCours::CoursPere, TypeEtatCours::Pose, 120, false, 100, TypeEtatCours::Pose, true},
      {TypeParenteCours::CoursSimple, TypeEtatCours::Pose, 120, false, 120, TypeEtatCours::Pose, true},
      {TypeParenteCours::CoursSimple, TypeEtatCours::APoser, 120, false, 100, TypeEtatCours::APoser, true},
  };
  uint32_t ident = 30;
  for (const Cas& c : cas) {
    auto f = CoursFichier<TypeNetCours>(++ident);
    f.ParenteCours = c.parente;
    f.Etat = c.etat;
    f.Place = c.place;
    f.CoursMobile = c.mobile;
    f.DomaineCours.AjouterIntervalle(1, 4);
    TypeCours a;
    Intf<IResultat> e;
    t->ConvertirFichierVersXi(&f, &a, kModifCreation, e);
    EXPECT_EQ(a.Place, 100) << ident;
    EXPECT_EQ(a.Etat, TypeEtatCours::APoser) << ident;
    TypeInfosPositionCours infos;
    ASSERT_TRUE(g->GetInfosDeReplacement(ident, infos));
    EXPECT_EQ(infos.Place, c.placeInfos) << ident;
    EXPECT_EQ(infos.Etat, c.etatInfos == TypeEtatCours::EnEchec ? c.etat : c.etatInfos) << ident;
    EXPECT_EQ(a.DomaineCours.EstVide(), !c.semaines) << ident;
  }
  // Durations follow the places per hour: 2 an hour to 4.
  b.Xi->Temps->SetPlacesParJour(40);
  auto f = CoursFichier<TypeNetCours>(50);
  f.Etat = TypeEtatCours::Pose;
  f.Place = 23;  // Tuesday, position 3
  f.Duree = 3;
  TypeCours a;
  Intf<IResultat> e;
  t->ConvertirFichierVersXi(&f, &a, kModifCreation, e);
  TypeInfosPositionCours infos;
  ASSERT_TRUE(g->GetInfosDeReplacement(50, infos));
  EXPECT_EQ(a.Duree, 6);
  EXPECT_EQ(infos.Place, 46);  // 40 x 1 + 6
}

// --- typologies

TEST(TablesTypologies, InitialArticles) {
  TBaseTablesKC b;
  b.InstancierTout();
  b.Xi->CreerArticlesInitiaux(&typeid(TXiTypologieCours), false);
  EXPECT_EQ(b.Journal, (std::vector<std::string>{"typologie Aucun", "typologie Cours", "typologie TD",
                                                 "typologie TP", "typologie Option"}));
  EXPECT_EQ(b.Xi->Typologies->TypologiesInitiales().Count(), 5);
  EXPECT_EQ(b.Xi->Typologies->Donnees(b.Xi->Typologies->GetTypologieAucun())->Nom, "Aucun");

  // A base that has typologies receives only "Aucun"; with the flag,
  // nothing, but an "Aucun" found is still recorded.
  TBaseTablesKC c;
  c.InstancierTout();
  TypeTypologieCours td{0, 0, "TD"};
  c.Xi->Typologies->Creer(td);
  c.Xi->CreerArticlesInitiaux(&typeid(TXiTypologieCours), true);
  EXPECT_TRUE(c.Journal.empty());
  c.Xi->CreerArticlesInitiaux(&typeid(TXiTypologieCours), false);
  EXPECT_EQ(c.Journal, std::vector<std::string>{"typologie Aucun"});
  EXPECT_NE(c.Xi->Typologies->GetTypologieAucun(), 0u);
}

namespace {

// Typologies "Cours" (duration 4, attendance required) and "TP" (3, not
// required) of an older file; an existing model uses "TP", another model is
// already named "Modèle1".
struct TBaseReport : TBaseTablesKC {
  explicit TBaseReport(const TypeVersion& v) : TBaseTablesKC(v) {
    CreerReferences(*Xi);
    Table = Instancier("TYPOLOGIECOURS");
    TypeNetTypologieCoursAvant12_0_0 cours{1, 0, "Cours", 4, TypeAppelObligTypologieCoursAvant12_0_0::aotcOui};
    TypeNetTypologieCoursAvant12_0_0 tp{2, 0, "TP", 3, TypeAppelObligTypologieCoursAvant12_0_0::aotcNon};
    EXPECT_EQ(Messages(LireSection(*Table, SectionDe(std::vector{cours, tp}))), "");
    TypeModeleCours m;
    Xi->Modeles->InitialiserArticle(m);
    m.Nom = "Modèle1";
    m.NumeroTypologie = Xi->Typologies->NumeroDeIdent(2);
    Xi->Modeles->Creer(m);
    Journal.clear();
  }
  TNetXi* Table;
};

const std::vector<std::string> kReportAttendu = {
    "duree Modèle1 3",           "modele Modèle2",   "typologie Modèle2 Cours", "duree Modèle2 4",
    "presence Modèle2 1",        "modele Modèle3",   "typologie Modèle3 Aucun"};

}  // namespace

TEST(TablesTypologies, ReportOntoCourseModelsAfterTheirSection) {
  TBaseReport b(TypeVersion{11, 0, 0, 0});
  Intf<IResultat> e;
  b.Net->Convertisseurs()->TraiterPostTable(typeid(TXiModeleCours), e);
  EXPECT_EQ(b.Journal, kReportAttendu);
  // Not again once the whole base is read.
  b.Journal.clear();
  b.Net->Convertisseurs()->TraiterPostLecture(e);
  EXPECT_TRUE(b.Journal.empty());
}

TEST(TablesTypologies, ReportWhenTheFileHasNoModelSection) {
  // 8.0.4.0: no "MODELECOURS" section; the report runs after the read.
  TBaseReport b(TypeVersion{8, 0, 4, 0});
  Intf<IResultat> e;
  b.Net->Convertisseurs()->TraiterPostLecture(e);
  EXPECT_EQ(Messages(e), "");
  EXPECT_EQ(b.Journal, kReportAttendu);
  const TypeModeleCours* m = b.Xi->Modeles->Donnees(NumerosDe(*b.Xi->Modeles)[1]);
  EXPECT_EQ(m->Duree, 4);
  EXPECT_TRUE(m->PresenceObligatoire);
}

}  // namespace essai_netbase_tables_tables_cours
