// Subjects, pairs of related subjects and modules: their sections read back,
// owners and subjects that are absent, the subjects' maxima after a change of
// the time grid, their SQL structures.
#include <gtest/gtest.h>

#include "netbase/GestionConversionGrilleHoraire.h"
#include "netbase/tables/NetTableKC_Matiere.h"
#include "netbase/tables/NetTableKC_Module.h"
#include "netbase/tables/NetTableKC_RelationMatieres.h"
#include "tests/netbase/tables/ServicesTablesKCEssai.h"

using namespace kc;
using namespace essai_tables;

namespace essai_matieres {

// The same user copy (Ident 1) in a base.
uint32_t Copie(TBaseXiTablesKC& b) {
  TypeCopieUtilisateur c;
  c.NoOriginal = 12;
  c.Nom = "Durand";
  return b.Copies->Creer(c);
}

TypeNetMatiere MatierePleine(uint32_t ident, uint32_t proprietaire) {
  TypeNetMatiere f;
  f.Ident = ident;
  f.CodeMatiere = "MATH" + std::to_string(ident);
  f.Identifiant = "ext-" + std::to_string(ident);
  f.Libelle = "Mathématiques " + std::to_string(ident);
  f.NomComplet = "Mathématiques générales";
  f.CouleurMatiere = 0x00336699;
  f.CoeffCCCA = 3;
  f.MaxHeuresJour = 6;
  f.MaxHeuresHebdo = 30;
  f.EstPublie = true;
  f.NonImprimable = true;
  f.IdentProprietaire = proprietaire;
  return f;
}

template <class R, class F>
R Lu(TNetXi* t, const F& f, Intf<IResultat>& e) {
  R a;
  e = nullptr;
  t->ConvertirFichierVersXi(&f, &a, kModifCreation, e);
  return a;
}

// The time grid of the base: Monday to Friday, `placesParHeure` x
// `heuresParJour` places a day.
void Grille(TBaseXiTablesKC& b, int32_t placesParHeure, int32_t heuresParJour) {
  TypeDescriptionGrille g;
  g.PremiereDate = EncodeDate(2025, 9, 1);
  g.Jours = TJourKC::CardinalEnEnsembleJoursKC(62);
  g.PlacesParHeure = placesParHeure;
  g.HeuresParJour = heuresParJour;
  b.Temps->InitialiserDepuisGrille(g);
}

}  // namespace essai_matieres

using namespace essai_matieres;

// Every field of a subject, a pair and a module written and read back into
// another base, the owner and the subjects through their idents.
TEST(TablesMatieres, SectionsReadBackAsWritten) {
  TBaseTablesKC a({}, false), b({}, false);
  a.InstancierTout();
  b.InstancierTout();
  const uint32_t copie = Copie(*a.Xi);
  Copie(*b.Xi);
  Intf<IResultat> e;
  TNetXi* matieresA = a.Tables["MATIERE"];
  ASSERT_TRUE(matieresA);
  TypeMatiere m = Lu<TypeMatiere>(matieresA, MatierePleine(1, 1), e);
  ASSERT_EQ(Messages(e), "");
  const uint32_t maths = a.Xi->Matieres->Inserer(&m);
  m = Lu<TypeMatiere>(matieresA, MatierePleine(2, 0), e);
  const uint32_t physique = a.Xi->Matieres->Inserer(&m);
  ASSERT_TRUE(maths && physique);
  a.Xi->Matieres->SetCompteurIdent(2);
  EXPECT_EQ(a.Xi->Matieres->Donnees(maths)->Proprietaire, copie);
  TypeRelationMatieres paire{0, physique, maths};
  a.Xi->PairesMatieres->Creer(paire);
  TypeModule module{0, "UE fondamentale", "UEF", copie};
  a.Xi->Modules->Creer(module);

  for (const char* tag : {"MATIERE", "RELATIONMATIERE", "MODULE"}) {
    const std::vector<uint8_t> octets = EcrireSection(*a.Tables[tag]);
    EXPECT_EQ(Messages(LireSection(*b.Tables[tag], octets)), "") << tag;
    EXPECT_EQ(EcrireSection(*b.Tables[tag]), octets) << tag;
  }
  TXiMatiere* matieres = b.Xi->Matieres;
  const TypeMatiere* lue = matieres->Donnees(matieres->NumeroDeIdent(1));
  ASSERT_TRUE(lue);
  EXPECT_EQ(lue->CodeMatiere, "MATH1");
  EXPECT_EQ(lue->Identifiant, "ext-1");
  EXPECT_EQ(lue->Libelle, "Mathématiques 1");
  EXPECT_EQ(lue->NomComplet, "Mathématiques générales");
  EXPECT_EQ(lue->CouleurMatiere, 0x00336699);
  EXPECT_EQ(lue->CoeffCCCA, 3u);
  EXPECT_EQ(lue->MaxHeuresJour, 6);
  EXPECT_EQ(lue->MaxHeuresHebdo, 30);
  EXPECT_TRUE(lue->EstPublie);
  EXPECT_TRUE(lue->NonImprimable);
  EXPECT_EQ(b.Xi->Copies->IdentDeNumero(lue->Proprietaire), 1u);
  EXPECT_EQ(matieres->Donnees(matieres->NumeroDeIdent(2))->Proprietaire, 0u);
  const TypeRelationMatieres* p = b.Xi->PairesMatieres->Donnees(NumerosDe(*b.Xi->PairesMatieres).at(0));
  EXPECT_EQ(matieres->IdentDeNumero(p->NumeroMatiere1), 2u);
  EXPECT_EQ(matieres->IdentDeNumero(p->NumeroMatiere2), 1u);
  const TypeModule* ue = b.Xi->Modules->Donnees(NumerosDe(*b.Xi->Modules).at(0));
  EXPECT_EQ(ue->Libelle, "UE fondamentale");
  EXPECT_EQ(ue->Code, "UEF");
  EXPECT_EQ(b.Xi->Copies->IdentDeNumero(ue->Proprietaire), 1u);
}

// An owner ident 0 or not among the users' copies: the subject or module
// reads without owner and without error.
TEST(TablesMatieres, OwnerAbsentOrUnknownReadsWithoutOwnerNorError) {
  TBaseTablesKC b({}, false);
  Copie(*b.Xi);
  TNetXi* matieres = b.Instancier("MATIERE");
  TNetXi* modules = b.Instancier("MODULE");
  ASSERT_TRUE(matieres && modules);
  for (uint32_t proprietaire : {0u, 77u}) {
    SCOPED_TRACE(proprietaire);
    Intf<IResultat> e;
    const TypeMatiere m = Lu<TypeMatiere>(matieres, MatierePleine(5, proprietaire), e);
    EXPECT_EQ(Messages(e), "");
    EXPECT_EQ(m.Proprietaire, 0u);
    EXPECT_EQ(m.Libelle, "Mathématiques 5");
    const TypeModule u = Lu<TypeModule>(modules, TypeNetModule{6, "UE", "U", proprietaire}, e);
    EXPECT_EQ(Messages(e), "");
    EXPECT_EQ(u.Proprietaire, 0u);
    EXPECT_EQ(u.Libelle, "UE");
  }
  // A whole section with an unknown owner: the subject is there, no report.
  const std::vector<uint8_t> section = SectionDe(std::vector{MatierePleine(8, 99)});
  EXPECT_EQ(Messages(LireSection(*matieres, section)), "");
  ASSERT_NE(b.Xi->Matieres->NumeroDeIdent(8), 0u);
  EXPECT_EQ(b.Xi->Matieres->Donnees(b.Xi->Matieres->NumeroDeIdent(8))->Proprietaire, 0u);
}

// Writing an owner that is no longer among the users' copies: ident 0 and
// an error naming the article.
TEST(TablesMatieres, OwnerGoneWritesZeroWithAnError) {
  TBaseTablesKC b({}, false);
  TNetXi* matieres = b.Instancier("MATIERE");
  TNetXi* modules = b.Instancier("MODULE");
  TypeMatiere m;
  m.Ident = 3;
  m.Libelle = "Chimie";
  m.Proprietaire = 4242;
  TypeNetMatiere f;
  Intf<IResultat> e;
  matieres->ConvertirXiVersFichier(&m, &f, true, 1, e);
  EXPECT_EQ(f.IdentProprietaire, 0u);
  EXPECT_EQ(f.Libelle, "Chimie");
  EXPECT_NE(Messages(e).find("Numero = 4242"), std::string::npos) << Messages(e);
  TypeModule u{2, "UE", "U", 4242};
  TypeNetModule fu;
  e = nullptr;
  modules->ConvertirXiVersFichier(&u, &fu, true, 1, e);
  EXPECT_EQ(fu.IdentProprietaire, 0u);
  EXPECT_NE(Messages(e).find("Numero = 4242"), std::string::npos) << Messages(e);
}

// A pair naming a subject 0 or not found: a read error naming it, the pair
// still inserted without the subject on that side.
TEST(TablesMatieres, PairWithAnUnknownSubjectInsertedWithTheError) {
  TBaseTablesKC b({}, false);
  TypeMatiere m;
  b.Xi->Matieres->InitialiserArticle(m);
  m.Ident = 4;
  m.Libelle = "Histoire";
  const uint32_t histoire = b.Xi->Matieres->Inserer(&m);
  ASSERT_NE(histoire, 0u);
  TNetXi* paires = b.Instancier("RELATIONMATIERE");
  ASSERT_TRUE(paires);
  const std::string rapport = Messages(LireSection(
      *paires, SectionDe(std::vector{TypeNetRelationMatieres{1, 4, 999}, TypeNetRelationMatieres{2, 0, 4}})));
  EXPECT_NE(rapport.find("Article inexistant TXiMatiere - IDENT = 999"), std::string::npos) << rapport;
  EXPECT_NE(rapport.find("Article inexistant TXiMatiere - IDENT = 0"), std::string::npos) << rapport;
  TXiRelationMatieres* t = b.Xi->PairesMatieres;
  ASSERT_EQ(t->GetNbArticles(), 2u);
  const TypeRelationMatieres* p1 = t->Donnees(t->NumeroDeIdent(1));
  const TypeRelationMatieres* p2 = t->Donnees(t->NumeroDeIdent(2));
  ASSERT_TRUE(p1 && p2);
  EXPECT_EQ(p1->NumeroMatiere1, histoire);
  EXPECT_EQ(p1->NumeroMatiere2, 0u);
  EXPECT_EQ(p2->NumeroMatiere1, 0u);
  EXPECT_EQ(p2->NumeroMatiere2, histoire);
}

// The maxima of a subject read from a grid of 2 places an hour: without a
// conversion manager as stored; with one, times the base's places per hour
// divided by 2 (multiplied first, truncated), at most a day's (a week's)
// places.
TEST(TablesMatieres, MaximaFollowAChangeOfTimeGrid) {
  TBaseTablesKC b({}, false);
  TNetXi* t = b.Instancier("MATIERE");
  ASSERT_TRUE(t);
  Grille(*b.Xi, 4, 4);  // 16 places a day, 80 a week
  Intf<IResultat> e;
  TypeMatiere m = Lu<TypeMatiere>(t, MatierePleine(1, 0), e);
  EXPECT_EQ(m.MaxHeuresJour, 6);
  EXPECT_EQ(m.MaxHeuresHebdo, 30);

  auto* g = b.Xi->AjouterObjetParClasse(
      std::make_unique<TGestionConversionGrilleHoraire>(TJourKC::CardinalEnEnsembleJoursKC(62), 20, 2));
  struct Cas {
    int32_t placesParHeure, heuresParJour, ancienParHeure;
    int32_t jour, hebdo, jourLu, hebdoLu;
  };
  const Cas cas[] = {
      {4, 4, 2, 6, 30, 12, 60},   // 4 places an hour, 16 a day
      {4, 4, 2, 9, 50, 16, 80},   // capped at a day's and a week's places
      {6, 1, 2, 6, 10, 6, 30},    // 6 places a day: 18 capped at 6
      {4, 4, 3, 5, 7, 6, 9},      // 20 / 3 and 28 / 3: multiplied before divided
      {4, 4, 2, 0, 0, 0, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.placesParHeure << "x" << c.heuresParJour << " from " << c.ancienParHeure
                                    << ": " << c.jour << "/" << c.hebdo);
    Grille(*b.Xi, c.placesParHeure, c.heuresParJour);
    g->FPlacesParHeureAConvertir = c.ancienParHeure;
    TypeNetMatiere f = MatierePleine(1, 0);
    f.MaxHeuresJour = c.jour;
    f.MaxHeuresHebdo = c.hebdo;
    m = Lu<TypeMatiere>(t, f, e);
    EXPECT_EQ(Messages(e), "");
    EXPECT_EQ(m.MaxHeuresJour, c.jourLu);
    EXPECT_EQ(m.MaxHeuresHebdo, c.hebdoLu);
  }
  // Through a section too.
  Grille(*b.Xi, 4, 4);
  g->FPlacesParHeureAConvertir = 2;
  EXPECT_EQ(Messages(LireSection(*t, SectionDe(std::vector{MatierePleine(3, 0)}))), "");
  const TypeMatiere* lue = b.Xi->Matieres->Donnees(b.Xi->Matieres->NumeroDeIdent(3));
  ASSERT_TRUE(lue);
  EXPECT_EQ(lue->MaxHeuresJour, 12);
  EXPECT_EQ(lue->MaxHeuresHebdo, 60);
}

// "MATIERE" registers its initial-article manager, which creates nothing.
TEST(TablesMatieres, InitialArticlesNone) {
  ASSERT_TRUE(TInstanciateurMatiere::Declaration().Gestionnaire);
  TBaseTablesKC b({}, false);
  b.Instancier("MATIERE");
  b.Xi->CreerArticlesInitiaux(&typeid(TXiMatiere), false);
  EXPECT_EQ(b.Xi->Matieres->GetNbArticles(), 0u);
}

// The owner of a subject is a plain Cardinal column, that of a module a
// reference column; the colour a colour column. Each column filled from its
// field.
TEST(TablesMatieres, SqlColumns) {
  TBaseTablesKC b({}, false);
  auto* matieres = static_cast<TNetXiKC*>(b.Instancier("MATIERE"));
  auto* modules = static_cast<TNetXiKC*>(b.Instancier("MODULE"));
  std::map<std::string, TStructureTable*> structures;
  TStructureTable sm, su;
  ASSERT_TRUE(matieres->DeclarerStructureSQL(structures, sm));
  ASSERT_TRUE(modules->DeclarerStructureSQL(structures, su));
  TStructureChamp* proprioMatiere = sm.GetChampDepuisNom("IDENTPROPRIETAIRE");
  TStructureChamp* proprioModule = su.GetChampDepuisNom("IDENTPROPRIETAIRE");
  ASSERT_TRUE(proprioMatiere && proprioModule);
  EXPECT_NE(dynamic_cast<TStructureChampCardinal*>(proprioMatiere), nullptr);
  EXPECT_EQ(dynamic_cast<TStructureChampReference*>(proprioMatiere), nullptr);
  EXPECT_NE(dynamic_cast<TStructureChampReference*>(proprioModule), nullptr);
  EXPECT_NE(dynamic_cast<TStructureChampCouleur*>(sm.GetChampDepuisNom("COULEURMATIERE")), nullptr);

  const TypeNetMatiere f = MatierePleine(7, 3);
  matieres->RemplirStructureSQL(sm, &f);
  EXPECT_EQ(sm.GetChampDepuisNom("IDENT")->GetValeur(), "7");
  EXPECT_EQ(sm.GetChampDepuisNom("CODEMATIERE")->GetValeur(), "'MATH7'");
  EXPECT_EQ(sm.GetChampDepuisNom("MAXHEURESHEBDO")->GetValeur(), "30");
  EXPECT_EQ(sm.GetChampDepuisNom("ESTPUBLIE")->GetValeur(), "'oui'");
  EXPECT_EQ(sm.GetChampDepuisNom("IDENTPROPRIETAIRE")->GetValeur(), "3");
  const TypeNetModule u{4, "UE", "U1", 2};
  modules->RemplirStructureSQL(su, &u);
  EXPECT_EQ(su.GetChampDepuisNom("CODE")->GetValeur(), "'U1'");
  EXPECT_EQ(su.GetChampDepuisNom("IDENTPROPRIETAIRE")->GetValeur(), "2");
}
