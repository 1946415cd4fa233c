// The family and sub-family services on a root with real transactions: the
// coupled kinds of marking, the filing of calendars with their periods, the
// assignment over every family of a kind, the changes of kinds (a kind in
// use, the last kind, the coupled kind, "Matière" of the protected family),
// the protected family and entries with the apprenticeship option on and
// off, the deletions that take entries off course models, and the journal
// of the courses filed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/Cours.h"
#include "model/Familles.h"
#include "model/ModelesCours.h"
#include "model/RelationsMatieres.h"
#include "model/ParametresConfiguration.h"
#include "model/PeriodesNotation.h"
#include "model/Ressources.h"
#include "placement/ResultatOperationTableau.h"
#include "services/ServiceFamille.h"
#include "services/ServiceModeleCours.h"
#include "tests/placement/RacineEssai.h"
#include "tests/services/JournalCoursEssai.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_services_familles {

using essai_services::Refus;
using V = std::vector<uint32_t>;
using G = TypeGenresFamilles;

constexpr const char* kModificationImpossible = "Modification impossible";
constexpr const char* kContexteIncorrect = "Contexte d'appel incorrect";

class Familles : public essai_services::RacineDesServices {
 protected:
  void SetUp() override {
    RacineDesServices::SetUp();
    Service<TServiceFamille>();
    Service<TServiceSousFamille>();
    Service<TServiceModeleCours>();
    TSetupBaseXi::ChangerListeProxies(*Racine, &Liste);
    F = Liste.GetService<IServiceFamille>();
    SF = Liste.GetService<IServiceSousFamille>();
    ASSERT_TRUE(F && SF);
  }
  void TearDown() override {
    F = nullptr;
    SF = nullptr;
    TSetupBaseXi::ChangerListeProxies(*Racine, nullptr);
    RacineDesServices::TearDown();
  }

  uint32_t Famille(const std::string& nom, G genres) {
    uint32_t n = 0;
    F->Creer(genres, nom, n);
    return n;
  }
  uint32_t Entree(uint32_t famille, const std::string& nom) {
    uint32_t n = 0;
    SF->Creer(nom, famille, n);
    return n;
  }
  uint32_t Filer(uint32_t sousFamille, TypeGenreFamilles genre, uint32_t element) {
    uint32_t n = 0;
    F->AjouterSousFamilleAElement(sousFamille, genre, element, n);
    return n;
  }
  G Genres(uint32_t famille) { return Racine->XiFamille()->Donnees(famille)->Genres; }
  // The entries under which the element of that kind is filed, ascending.
  V Entrees(uint32_t element, TypeGenreFamilles genre) {
    V r;
    for (uint32_t n : Racine->XiRelationFamille()->GetRelationsElement(element, genre))
      r.push_back(Racine->XiRelationFamille()->Donnees(n)->NumeroSousFamille);
    std::sort(r.begin(), r.end());
    return r;
  }
  uint32_t Salle(const std::string& nom) {
    TypeRessource r;
    Racine->XiRessource()->InitialiserRessource(r, TypeGenreRessource::Salle);
    r.Nom = nom;
    return Racine->XiRessource()->Creer(r);
  }
  uint32_t Cours(TypeParenteCours parente) {
    if (Refs.Matiere == 0) Refs = essai_placement::CreerReferencesCours(*Racine);
    TypeCours c;
    Racine->XiCours()->InitialiserArticle(c);
    essai_placement::NommerReferencesCours(Refs, c);
    c.ParenteCours = parente;
    return Racine->XiCours()->Creer(c);
  }
  // A marking calendar and its periods, in the tables.
  std::pair<uint32_t, V> Calendrier(const std::string& libelle, int periodes) {
    TypeCalendrierNotation c;
    Racine->XiCalendrierNotation()->InitialiserArticle(c);
    c.Libelle = libelle;
    const uint32_t n = Racine->XiCalendrierNotation()->Creer(c);
    V p;
    for (int i = 0; i < periodes; ++i) {
      TypePeriodeNotation pn;
      Racine->XiPeriodeNotation()->InitialiserArticle(pn);
      pn.Libelle = libelle + " P" + std::to_string(i + 1);
      pn.NumeroCalendrierNotation = n;
      pn.DateDebut = TDateTime(45000 + 10 * i);
      pn.DateFin = TDateTime(45009 + 10 * i);
      p.push_back(Racine->XiPeriodeNotation()->Creer(pn));
    }
    return {n, p};
  }
  static Intf<IResultatOperationTableau> Tableau(const Intf<IResultat>& r) {
    Intf<IResultatOperationTableau> t;
    if (r) Supports(r, t);
    return t;
  }
  void CFA(bool actif) { Racine->ParametresConfiguration()->SetCFAActive(actif); }

  Intf<IServiceFamille> F;
  Intf<IServiceSousFamille> SF;
  essai_placement::TypeReferencesCours Refs;
};

// {10} gives {10, 12}, {12} gives {12, 10}; EnleverGenre of either removes
// both, even the family's last kinds; AjouterGenre couples them too.
TEST_F(Familles, LesGenresDeNotationVontEnsemble) {
  const uint32_t a = Famille("Périodes", {GF_PeriodesNotation});
  EXPECT_EQ(Genres(a), (G{GF_PeriodesNotation, GF_CalendriersNotation}));
  const uint32_t b = Famille("Calendriers", {GF_CalendriersNotation, GF_Salles});
  EXPECT_EQ(Genres(b), (G{GF_PeriodesNotation, GF_CalendriersNotation, GF_Salles}));
  F->EnleverGenre(a, GF_CalendriersNotation);
  EXPECT_TRUE(Genres(a).Vide());
  F->AjouterGenre(a, GF_CalendriersNotation);
  EXPECT_EQ(Genres(a), (G{GF_PeriodesNotation, GF_CalendriersNotation}));
  F->EnleverGenre(b, GF_PeriodesNotation);
  EXPECT_EQ(Genres(b), G{GF_Salles});
  EXPECT_FALSE(TransactionOuverte());
}

// A calendar filed files its periods under the same entry; removing the
// calendar from the entry leaves them, removing it from every family of
// the kind takes them too. A period of a calendar cannot be filed alone.
TEST_F(Familles, UnCalendrierDeNotationEmporteSesPeriodes) {
  const uint32_t f = Famille("Sessions", {GF_CalendriersNotation});
  const uint32_t e = Entree(f, "Printemps");
  const auto calendrier = Calendrier("Année", 2);
  const uint32_t cal = calendrier.first;
  const V periodes = calendrier.second;
  EXPECT_NE(Filer(e, GF_CalendriersNotation, cal), 0u);
  EXPECT_EQ(Entrees(cal, GF_CalendriersNotation), V{e});
  for (uint32_t p : periodes) EXPECT_EQ(Entrees(p, GF_PeriodesNotation), V{e});
  EXPECT_EQ(Refus([&] { Filer(e, GF_PeriodesNotation, periodes[0]); }), kModificationImpossible);

  F->EnleverSousFamilleAElement(e, GF_CalendriersNotation, cal);
  EXPECT_EQ(Entrees(cal, GF_CalendriersNotation), V{});
  for (uint32_t p : periodes) EXPECT_EQ(Entrees(p, GF_PeriodesNotation), V{e}) << "périodes laissées";

  // The periods are still filed: filing the calendar again meets them.
  for (uint32_t p : periodes)
    for (uint32_t r : Racine->XiRelationFamille()->GetRelationsElement(p, GF_PeriodesNotation))
      Racine->XiRelationFamille()->SupprimerArticle(r);
  Filer(e, GF_CalendriersNotation, cal);
  EXPECT_EQ(F->EnleverSousFamillesAElementDuGenre(GF_CalendriersNotation, cal, OOT_AnnulerSiErreur), nullptr);
  EXPECT_EQ(Entrees(cal, GF_CalendriersNotation), V{});
  for (uint32_t p : periodes) EXPECT_EQ(Entrees(p, GF_PeriodesNotation), V{});
}

// Family 0 works on every family of the kind: grey entries stay, green ones
// are filed (again when already there), every other filing goes.
TEST_F(Familles, AffectationSurToutesLesFamillesDuGenre) {
  const uint32_t f1 = Famille("Bâtiments", {GF_Salles}), f2 = Famille("Usages", {GF_Salles});
  const uint32_t autre = Famille("Matières", {GF_Matieres});
  const uint32_t a = Entree(f1, "A"), b = Entree(f1, "B"), c = Entree(f2, "C"), d = Entree(f2, "D");
  (void)Entree(autre, "X");
  const uint32_t s1 = Salle("S1"), s2 = Salle("S2");
  Filer(a, GF_Salles, s1);
  const uint32_t identAncienne = Racine->XiRelationFamille()->Donnees(Filer(b, GF_Salles, s1))->Ident;
  Filer(c, GF_Salles, s1);
  Filer(d, GF_Salles, s2);
  const uint32_t articles[] = {s1, s2};
  const uint32_t vertes[] = {b};
  const uint32_t grises[] = {c};
  Intf<IResultat> r = F->AffecterSousFamillesElements(GF_Salles, 0, articles, vertes, grises,
                                                      OOT_ContinuerSiErreurRetourSucces);
  ASSERT_TRUE(Tableau(r));
  EXPECT_EQ(Tableau(r)->GetNbEchecs(), 0);
  EXPECT_EQ(Tableau(r)->GetNbSucces(), 2);
  EXPECT_EQ(Entrees(s1, GF_Salles), (V{b, c}));
  EXPECT_EQ(Entrees(s2, GF_Salles), V{b});
  const V refaite = Racine->XiRelationFamille()->GetRelationsFamilleElement(f1, s1, GF_Salles);
  ASSERT_EQ(refaite.size(), 1u);
  EXPECT_NE(Racine->XiRelationFamille()->Donnees(refaite[0])->Ident, identAncienne) << "supprimée puis refaite";

  // One family only: the other family's filings stay.
  const uint32_t seule[] = {s2};
  F->AffecterSousFamillesElements(GF_Salles, f2, seule, std::span<const uint32_t>{}, std::span<const uint32_t>{},
                                  OOT_AnnulerSiErreur);
  EXPECT_EQ(Entrees(s2, GF_Salles), V{b});
  // A green entry of a family without the kind fails against its number.
  const uint32_t x = Racine->XiSousFamille()->GetSousFamilleDeNom(autre, "X");
  const uint32_t mauvaise[] = {x};
  r = F->AffecterSousFamillesElements(GF_Salles, 0, seule, mauvaise, std::span<const uint32_t>{},
                                      OOT_ContinuerSiErreurRetourSucces);
  ASSERT_TRUE(Tableau(r));
  EXPECT_EQ(Tableau(r)->GetNumerosEnEchec(), V{x});
  EXPECT_EQ(essai_services::MessageElement(r), kContexteIncorrect);
}

// A kind in use fails alone, as does its coupled kind; the others change
// and the change commits. The array result is of the modification kind.
TEST_F(Familles, ModifierGenresAvecUnGenreUtilise) {
  const uint32_t f = Famille("Lieux", {GF_Salles, GF_Professeurs, GF_CalendriersNotation});
  const uint32_t e = Entree(f, "Nord");
  Filer(e, GF_Salles, Salle("S1"));
  const V periodes = Calendrier("Année", 1).second;
  // Only a period filed (straight into the table): kind 12 is in use through
  // its coupled kind 10.
  TypeRelationFamille rel;
  rel.NumeroElement = periodes[0];
  rel.GenreFamille = GF_PeriodesNotation;
  rel.NumeroFamille = f;
  rel.NumeroSousFamille = e;
  Racine->XiRelationFamille()->Creer(rel);

  Intf<IResultat> r = F->ModifierGenres(f, G{GF_Cours}, G{GF_Salles, GF_Professeurs, GF_CalendriersNotation},
                                        OOT_ContinuerSiErreurRetourSucces);
  ASSERT_TRUE(Tableau(r));
  EXPECT_EQ(r->GetMessage(), "Erreur(s) lors de la modification d'un tableau d'articles");
  EXPECT_EQ(Tableau(r)->GetNbEchecs(), 2);
  EXPECT_EQ(Tableau(r)->GetNbSucces(), 2);
  EXPECT_EQ(essai_services::MessageElement(r), kModificationImpossible);
  EXPECT_EQ(Genres(f), (G{GF_Salles, GF_Cours, GF_PeriodesNotation, GF_CalendriersNotation}));
  EXPECT_FALSE(TransactionOuverte());

  // The array form raises each family's failures against it.
  const uint32_t autre = Famille("Autre", {GF_Modules});
  const uint32_t familles[] = {f, autre};
  r = F->ModifierGenresTableau(familles, G{}, G{GF_Salles}, OOT_ContinuerSiErreurRetourSucces);
  ASSERT_TRUE(Tableau(r));
  EXPECT_EQ(Tableau(r)->GetNumerosEnEchec(), V{f});
  EXPECT_EQ(Tableau(r)->GetNbSucces(), 1);
}

// Removing every kind rolls the whole change back.
TEST_F(Familles, ModifierGenresNeLaissePasUneFamilleSansGenre) {
  const uint32_t f = Famille("Seule", {GF_Modules});
  EXPECT_EQ(Refus([&] { F->ModifierGenres(f, G{}, G{GF_Modules}, OOT_ContinuerSiErreur); }), kModificationImpossible);
  EXPECT_EQ(Genres(f), G{GF_Modules});
  // Adding one while removing the last is fine.
  F->ModifierGenres(f, G{GF_Cursus}, G{GF_Modules}, OOT_ContinuerSiErreur);
  EXPECT_EQ(Genres(f), G{GF_Cursus});
  EXPECT_FALSE(TransactionOuverte());
}

// EnleverGenre refuses what ModifierGenres refuses for the kind: a kind in
// use (or whose coupled kind is), "Matière" of the protected family.
TEST_F(Familles, EnleverGenreRefuseUnGenreUtilise) {
  const uint32_t f = Famille("Lieux", {GF_Salles, GF_Matieres, GF_PeriodesNotation});
  const uint32_t e = Entree(f, "Nord");
  Filer(e, GF_Salles, Salle("S1"));
  Filer(e, GF_CalendriersNotation, Calendrier("Année", 1).first);
  EXPECT_EQ(Refus([&] { F->EnleverGenre(f, GF_Salles); }), kModificationImpossible);
  EXPECT_EQ(Refus([&] { F->EnleverGenre(f, GF_PeriodesNotation); }), kModificationImpossible);
  EXPECT_EQ(Genres(f), (G{GF_Salles, GF_Matieres, GF_PeriodesNotation, GF_CalendriersNotation}));
  EXPECT_EQ(Refus([&] { F->EnleverGenre(f, GF_Matieres); }), "");

  CFA(true);
  const uint32_t cfa = Famille("CFA", {GF_Matieres, GF_Eleves});
  EXPECT_EQ(Refus([&] { F->EnleverGenre(cfa, GF_Matieres); }), "Pour la famille CFA, \"Matière\" est obligatoire");
  F->EnleverGenre(cfa, GF_Eleves);
  EXPECT_EQ(Genres(cfa), G{GF_Matieres});
  CFA(false);
  F->EnleverGenre(cfa, GF_Matieres);
  EXPECT_TRUE(Genres(cfa).Vide());
}

// With the option on, "CFA" keeps "Matière", its name and its life, and its
// five entries theirs; with the option off they behave like any other.
TEST_F(Familles, LaFamilleCFAEtSesCinqEntrees) {
  for (const bool actif : {true, false}) {
    SCOPED_TRACE(actif ? "option active" : "option inactive");
    CFA(actif);
    const uint32_t cfa = Famille("CFA", {GF_Matieres, GF_Eleves});
    V entrees;
    for (const char* nom : {"T1", "T2", "T3", "A1", "A2"}) entrees.push_back(Entree(cfa, nom));
    const uint32_t libre = Entree(cfa, "Libre");
    const std::string parDefaut = actif ? "Le traitement n'est pas autorisé sur un article par défaut" : "";
    Intf<IResultat> r = F->ModifierGenres(cfa, G{}, G{GF_Matieres}, OOT_ContinuerSiErreurRetourSucces);
    if (actif) {
      ASSERT_TRUE(Tableau(r));
      EXPECT_EQ(essai_services::MessageElement(r), "Pour la famille CFA, \"Matière\" est obligatoire");
      EXPECT_EQ(Genres(cfa), (G{GF_Matieres, GF_Eleves}));
    } else {
      EXPECT_EQ(Genres(cfa), G{GF_Eleves});
    }
    for (uint32_t e : entrees) {
      EXPECT_EQ(Refus([&] { SF->ModifierNom(e, "Z" + std::to_string(e)); }), parDefaut);
      EXPECT_EQ(Refus([&] { SF->Supprimer(e); }), parDefaut);
    }
    SF->ModifierNom(libre, "Libre 2");
    SF->Supprimer(libre);
    EXPECT_EQ(Refus([&] { F->ModifierNom(cfa, "CFA"); }), parDefaut);
    EXPECT_EQ(Refus([&] { F->Supprimer(cfa); }), parDefaut);
    if (actif) {
      EXPECT_NE(Racine->XiFamille()->Donnees(cfa), nullptr);
      CFA(false);
      F->Supprimer(cfa);  // for the next round
    }
    EXPECT_EQ(Racine->XiFamille()->Donnees(cfa), nullptr);
  }
}

// Deleting an entry takes it off the course models and removes its
// filings; deleting a family does the same for all its entries, in one
// transaction.
TEST_F(Familles, LesSuppressionsEnleventLesRubriquesDesModeles) {
  const uint32_t f = Famille("Rubriques", {GF_Salles});
  const uint32_t a = Entree(f, "A"), b = Entree(f, "B");
  const uint32_t s = Salle("S1");
  Filer(a, GF_Salles, s);
  Filer(b, GF_Salles, s);
  TypeModeleCours m;
  Racine->XiModeleCours()->InitialiserArticle(m);
  Refs = essai_placement::CreerReferencesCours(*Racine);
  m.NumeroTypologie = Refs.Typologie;
  m.NumeroPonderationAvantApport = Refs.Ponderation;
  m.NumeroPonderationApresApport = Refs.Ponderation;
  m.Nom = "TP";
  const uint32_t modele = Racine->XiModeleCours()->Creer(m);
  for (uint32_t e : {a, b}) {
    TypeRelationModeleCoursFamille r;
    r.NumeroModeleCours = modele;
    r.NumeroSousFamille = e;
    Racine->XiRelationModeleCoursFamille()->Creer(r);
  }
  SF->Supprimer(a);
  EXPECT_EQ(Racine->XiSousFamille()->Donnees(a), nullptr);
  EXPECT_EQ(Entrees(s, GF_Salles), V{b});
  EXPECT_EQ(Racine->XiRelationModeleCoursFamille()->GetRelationsModeleCours(modele).size(), 1u);
  F->Supprimer(f);
  EXPECT_EQ(Racine->XiFamille()->Donnees(f), nullptr);
  EXPECT_EQ(Racine->XiSousFamille()->Donnees(b), nullptr);
  EXPECT_EQ(Entrees(s, GF_Salles), V{});
  EXPECT_TRUE(Racine->XiRelationModeleCoursFamille()->GetRelationsModeleCours(modele).empty());
  EXPECT_NE(Racine->XiModeleCours()->Donnees(modele), nullptr);
  EXPECT_FALSE(TransactionOuverte());
}

// Filing, duplicating and removing courses journals each course touched; a
// father course is never filed; a kind the family lacks is refused.
TEST_F(Familles, LesCoursClassesSontJournalises) {
  std::vector<std::pair<int32_t, uint32_t>> journal;
  Racine->AjouterObjetParClasse<TJournalisationOperationCours>(
      std::unique_ptr<TJournalisationOperationCours>(new essai_services::TJournalCoursEssai(&journal)));
  const int32_t op = static_cast<int32_t>(TypeOperationUtilisateur::TO_CoursFamille);
  const uint32_t f = Famille("Axes", {GF_Cours});
  const uint32_t e = Entree(f, "Axe 1");
  const uint32_t c1 = Cours(TypeParenteCours::CoursSimple), c2 = Cours(TypeParenteCours::CoursSimple);
  const uint32_t pere = Cours(TypeParenteCours::CoursPere);
  EXPECT_EQ(Refus([&] { Filer(e, GF_Cours, pere); }), kModificationImpossible);
  EXPECT_EQ(Refus([&] { Filer(e, GF_Salles, c1); }), kContexteIncorrect);
  EXPECT_TRUE(journal.empty());
  Filer(e, GF_Cours, c1);
  F->DupliquerPourLElementDuGenre(c1, GF_Cours, c2);
  EXPECT_EQ(Entrees(c2, GF_Cours), V{e});
  EXPECT_EQ(Refus([&] { F->DupliquerPourLElementDuGenre(c1, GF_Cours, pere); }), kModificationImpossible);
  EXPECT_EQ(Entrees(pere, GF_Cours), V{});
  F->EnleverSousFamilleAElement(e, GF_Cours, c2);
  using P = std::pair<int32_t, uint32_t>;
  EXPECT_EQ(journal, (std::vector<P>{{op, c1}, {op, c2}, {op, c2}}));
  // Removing a filing that does not exist names no article.
  EXPECT_THROW(F->EnleverSousFamilleAElement(e, GF_Cours, c2), Exception);
  EXPECT_FALSE(TransactionOuverte());
}

// Names, publication and owner; a sub-family needs an existing family.
TEST_F(Familles, ChampsSimplesEtEntreeSansFamille) {
  const uint32_t f = Famille("Axes", {GF_Cours});
  F->ModifierNom(f, "Axes 2");
  F->ModifierPublication(f, false);
  const uint32_t familles[] = {f};
  EXPECT_EQ(F->ModifierProprietaireTableau(familles, 0, OOT_AnnulerSiErreur), nullptr);
  const TypeFamille* lu = Racine->XiFamille()->Donnees(f);
  EXPECT_EQ(lu->Nom, "Axes 2");
  EXPECT_FALSE(lu->EstPublie);
  EXPECT_EQ(lu->Proprietaire, 0u);
  EXPECT_THROW(Entree(0, "X"), Exception);
  EXPECT_THROW(Entree(f + 100, "X"), Exception);
  EXPECT_THROW(Famille("Axes 2", {GF_Salles}), Exception) << "nom unique";
}

}  // namespace kc::essai_services_familles
