/*
 * Checks the course table and the free functions around its enumerations and memo text. Tests that
 * need tables run on a fixture which prepares a default record, changes the few fields under test,
 * stores it and passes the number returned to the queries. Because GoogleTest builds a fresh
 * fixture for each test, courses stored by one test don't appear in the searches of another. The
 * tests of pure functions use no tables and mostly walk through a list of inputs and expected
 * results.
 */
#include <gtest/gtest.h>

#include "tests/model/BaseEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_cours {

using namespace kc;

namespace {

using E = TypeEtatCours;

// The base class is constructed before the members, so binding t to *cours in its initialiser is
// valid. The numbers start at 0 and get real values in SetUp.
struct Cours : ::testing::Test, essai::TBaseEssai {
  TXiCours& t = *cours;
  uint32_t maths = 0, soixante = 0, demi = 0, aucun = 0, prof = 0;

  // Collects the numbers that the tests refer to. The second weighting, demi, exists so that a
  // search can tell a course that uses it from the ones left on the initial weighting.
  void SetUp() override {
    maths = matiere;
    soixante = ponderations->GetPonderationInitiale();
    TypePonderation p{0, 1, 2};
    demi = ponderations->Creer(p);
    aucun = typologies->GetTypologieAucun();
    TypeRessource r;
    ressources->InitialiserRessource(r, TypeGenreRessource::Professeur);
    r.Nom = "Martin";
    prof = ressources->Creer(r);
  }
  // Memo and NumeroSite are filled before InitialiserArticle on purpose: Defauts then proves that
  // initialising replaces old content ("reste" becomes empty, 5 becomes 0) instead of only filling
  // blank fields.
  TypeCours Nouveau() {
    TypeCours c;
    c.Memo = "reste";
    c.NumeroSite = 5;
    t.InitialiserArticle(c);
    return c;
  }
  // Stores both week ranges whatever the state is, so a later read shows which of the two the
  // table chose for that state.
  uint32_t Creer(E etat, TypeDomaine cours, TypeDomaine potentiel) {
    TypeCours c = Nouveau();
    c.Etat = etat;
    c.DomaineCours = cours;
    c.DomainePotentiel = potentiel;
    return t.Creer(c);
  }
  // Both ends belong to the range: the weeks of 1 to 52 left over by Semaines(1, 10) start at 11.
  static TypeDomaine Semaines(int debut, int fin) {
    TypeDomaine d;
    d.AjouterIntervalle(debut, fin);
    return d;
  }
};

TEST_F(Cours, Defauts) {
  TypeCours c = Nouveau();
  EXPECT_EQ(c.ParenteCours, TypeParenteCours::CoursSimple);
  EXPECT_EQ(c.Etat, E::APoser);
  EXPECT_EQ(c.Place, 100);  // the grid's number of places: not placed
  EXPECT_EQ(c.Fractionnement, TypeGenreFractionnement::NonFractionnable);
  EXPECT_EQ(c.NumeroMatiere, 1u);
  // All three weighting references start on the initial weighting, not on 0.
  EXPECT_EQ(c.NumeroPonderationAvantApport, soixante);
  EXPECT_EQ(c.NumeroPonderationApresApport, soixante);
  EXPECT_EQ(c.NumeroPonderationT2, soixante);
  EXPECT_EQ(c.NumeroTypologie, aucun);
  EXPECT_EQ(c.Protection, TypeProtectionAcces::AccesLibre);
  EXPECT_EQ(c.NumeroSite, 0u);
  EXPECT_EQ(c.Persistance, TypePersistance::epBase);
  EXPECT_EQ(c.Memo, "");
  // The defaults alone must form a record that Creer accepts, since most other tests change only
  // one or two fields of it.
  uint32_t n = t.Creer(c);
  EXPECT_FALSE(t.EstPlace(n));
  EXPECT_TRUE(t.EstCoursSimple(n));
  EXPECT_TRUE(t.EstPersistanceBase(n));
  EXPECT_FALSE(t.EstSuperposable(n));
  // Ties the literal 100 above to the grid: "not placed" is stored as the number of places, one
  // past the last valid index when places count from 0.
  EXPECT_EQ(t.Donnees(n)->Place, temps.GetNombrePlacesGrille());
}

TEST_F(Cours, ReferencesObligatoiresEtParGenre) {
  TypeCours c = Nouveau();
  // Each refused case starts again from a default record, so the field just changed is the only
  // possible reason for the exception.
  c.NumeroMatiere = 0;  // a subject is required
  EXPECT_THROW(t.Creer(c), EExceptionReferencementInvalide);
  c = Nouveau();
  c.NumeroTypologie = 0;
  EXPECT_THROW(t.Creer(c), EExceptionReferencementInvalide);
  c = Nouveau();
  c.NumeroPonderationT2 = 99;
  EXPECT_THROW(t.Creer(c), EExceptionReferencementInvalide);

  // Who created and changed a course: a user copy or a resource, by genre.
  c = Nouveau();
  c.Createur = {TypeGenreModifiant::dmUtilisateur, copie};
  c.DernierModifiant = {TypeGenreModifiant::dmRessource, prof};
  c.NumeroRessourceEchec = prof;
  uint32_t n = t.Creer(c);
  EXPECT_EQ(t.GetCoursCreesPar(copie, TypeGenreModifiant::dmUtilisateur), (std::vector<uint32_t>{n}));
  // The number alone does not identify an author. The same number asked for under the other genre
  // must find nothing, because user copies and resources are numbered separately.
  EXPECT_TRUE(t.GetCoursCreesPar(copie, TypeGenreModifiant::dmRessource).empty());
  EXPECT_EQ(t.GetCoursModifiesPar(prof, TypeGenreModifiant::dmRessource), (std::vector<uint32_t>{n}));
  c = Nouveau();
  c.Createur = {TypeGenreModifiant::dmRessource, copie + 5};  // no such resource
  EXPECT_THROW(t.Creer(c), EExceptionReferencementInvalide);
  c.Createur = {TypeGenreModifiant::dmUtilisateur, prof + 5};  // no such copy
  EXPECT_THROW(t.Creer(c), EExceptionReferencementInvalide);

  // Targets in use cannot be deleted: the resource, the subject, the copy.
  EXPECT_THROW(ressources->SupprimerArticle(prof), EExceptionReferencementArticleSurSuppression);
  // The course never set its subject explicitly: the default subject already counts as a reference
  // and blocks the deletion.
  EXPECT_THROW(matieres->SupprimerArticle(maths), EExceptionReferencementArticleSurSuppression);
  EXPECT_THROW(copies->SupprimerArticle(copie), EExceptionReferencementArticleSurSuppression);
  // Asks the same question without attempting the deletion, so the answer is a boolean and not an
  // exception.
  EXPECT_FALSE(ponderations->PeutSupprimerArticle(soixante));

  // A course may copy another course of the table.
  c = Nouveau();
  c.NumeroCoursCopie = n;
  uint32_t copieDuCours = t.Creer(c);
  EXPECT_EQ(t.GetCopiesDuCours(n), (std::vector<uint32_t>{copieDuCours}));
  c.NumeroCoursCopie = 99;
  EXPECT_THROW(t.Creer(c), EExceptionReferencementInvalide);
}

// Stores three courses that differ in few fields, so each search has a known answer. The expected
// lists are in order of creation.
TEST_F(Cours, Recherches) {
  TypeCours c = Nouveau();
  c.NumeroPonderationApresApport = demi;
  c.ParenteCours = TypeParenteCours::CoursPere;
  c.Proprietaire = copie;
  uint32_t pere = t.Creer(c);
  c = Nouveau();
  c.ParenteCours = TypeParenteCours::CoursFils;
  c.NumeroSite = 0;
  uint32_t fils = t.Creer(c);
  c = Nouveau();
  uint32_t simple = t.Creer(c);
  EXPECT_EQ(t.GetCoursDePonderationApresApport(demi), (std::vector<uint32_t>{pere}));
  EXPECT_EQ(t.GetCoursDePonderationAvantApport(soixante), (std::vector<uint32_t>{pere, fils, simple}));
  // The weighting roles are searched separately: demi is used by the first course, but only in its
  // "ApresApport" role, so the T2 search stays empty.
  EXPECT_EQ(t.GetCoursDePonderationT2(demi), (std::vector<uint32_t>{}));
  EXPECT_EQ(t.GetCoursDeMatiere(1), (std::vector<uint32_t>{pere, fils, simple}));
  EXPECT_EQ(t.GetCoursDuProprietaire(copie), (std::vector<uint32_t>{pere}));
  EXPECT_EQ(t.GetCoursDuSite(0), (std::vector<uint32_t>{pere, fils, simple}));
  EXPECT_TRUE(t.GetCoursDuRegroupement(1).empty());
  // The "simple" courses answered are the parent courses (ordinal 0).
  EXPECT_EQ(t.GetNumerosCoursSimples(), (std::vector<uint32_t>{pere}));
  // Counts by the exact value stored: of the three courses only the last kept CoursSimple, hence
  // 1.
  EXPECT_EQ(t.NombreCoursDeParente(TypeParenteCours::CoursSimple), 1);
  EXPECT_EQ(t.NombreCoursDeParente(TypeParenteCours::CoursFils), 1);
  EXPECT_TRUE(t.EstCoursPere(pere));
  EXPECT_TRUE(t.EstCoursFils(fils));
  EXPECT_FALSE(t.EstCoursSimple(pere));
  // An unknown number answers false instead of throwing.
  EXPECT_FALSE(t.EstCoursPere(99));
}

TEST_F(Cours, EtatsEtSemaines) {
  // The two ranges share no week, so a result can only have come from one of them.
  const TypeDomaine dix = Semaines(1, 10), autres = Semaines(20, 30);
  // Three states count as placed, and two of those also as imposed; Pose is the one that is placed
  // without being imposed.
  const struct {
    E etat;
    bool place, impose;
  } cas[] = {{E::EnEchec, false, false}, {E::Impose, true, true}, {E::TjsPose, true, true},
             {E::Pose, true, false},     {E::APoser, false, false}, {E::NonPlacable, false, false}};
  for (const auto& c : cas) {
    uint32_t n = Creer(c.etat, dix, autres);
    EXPECT_EQ(t.EstPlace(n), c.place);
    EXPECT_EQ(t.EstImposeOuToujoursPose(n), c.impose);
    // A placed course answers with its own weeks, any other with its potential weeks: Pose gives 1
    // to 10, APoser gives 20 to 30.
    EXPECT_EQ(t.GetDomaine(n), c.place ? dix : autres);
  }
  uint32_t n = Creer(E::Pose, dix, autres);
  // Mode 0 gives all weeks 1 to 52, mode 1 those outside the course's own weeks (52 minus 10, so
  // 11 to 52), mode 2 the course's weeks and mode 3 its potential weeks. Other modes give an empty
  // domain.
  EXPECT_EQ(t.GetDomaineSelonMode(n, 0), Semaines(1, 52));
  EXPECT_EQ(t.GetDomaineSelonMode(n, 1), Semaines(11, 52));
  EXPECT_EQ(t.GetDomaineSelonMode(n, 2), dix);
  EXPECT_EQ(t.GetDomaineSelonMode(n, 3), autres);
  EXPECT_TRUE(t.GetDomaineSelonMode(n, 4).EstVide());
  EXPECT_TRUE(t.GetDomaineSelonMode(n, -1).EstVide());
  // Mode 0 does not depend on the course's weeks, yet an unknown course still gives an empty
  // domain.
  EXPECT_TRUE(t.GetDomaineSelonMode(99, 0).EstVide());
  EXPECT_TRUE(t.GetDomaine(99).EstVide());
  EXPECT_FALSE(t.EstPlace(99));
}

TEST(CoursMemo, MisesEnForme) {
  // Mode 1 joins the lines with the separator, mode 2 keeps the first line, and mode 3 picks one
  // line counted from 0. Other modes return the text unchanged. Only mode 2 reports truncation,
  // and only when something was cut: "seule" stays false, and so does mode 3 although it drops
  // lines.
  const struct {
    const char* texte;
    int32_t mode;
    int32_t ligne;
    const char* attendu;
    bool tronque;
  } cas[] = {
      {"un\r\ndeux", 1, 0, "un | deux", false},  // CR LF first: one separator
      {"un\n\rdeux", 1, 0, "un | deux", false},
      {"un\rdeux\ntrois", 1, 0, "un | deux | trois", false},
      {"un\n\ndeux", 1, 0, "un |  | deux", false},
      {"un\ndeux", 2, 0, "un", true},  // a lone LF
      {"un\r\ndeux", 2, 0, "un", true},
      {"seule", 2, 0, "seule", false},
      {"un\r\ndeux\rtrois", 3, 1, "deux", false},
      {"un\r\ndeux\rtrois", 3, 2, "trois", false},
      {"un\r\ndeux\rtrois", 3, 3, "un\r\ndeux\rtrois", false},  // no such line: whole
      {"un\r\ndeux", 3, -1, "un\r\ndeux", false},
      {"un\r\ndeux", 0, 0, "un\r\ndeux", false},
      {"un\r\ndeux", 7, 0, "un\r\ndeux", false},
  };
  for (const auto& c : cas) {
    // Starts at the opposite of the expected value, so the check fails if the function leaves the
    // flag unwritten.
    bool tronque = !c.tronque;
    EXPECT_EQ(MettreEnFormeTexteMemo(c.texte, c.mode, " | ", c.ligne, tronque), c.attendu) << c.texte << c.mode;
    EXPECT_EQ(tronque, c.tronque) << c.texte << c.mode;
  }
}

TEST_F(Cours, LignesDuMemo) {
  // A break closes a line and does not open a new one at the end: "un\r\n" is one line and "\n" is
  // one empty line. Unlike the joining above, LF CR counts here as two breaks, so "un\n\r" gives
  // "un" plus an empty line, 2 in all.
  const struct {
    const char* memo;
    int32_t lignes;
  } cas[] = {{"", 0}, {"un", 1}, {"un\r\n", 1}, {"un\r\ndeux\r\n", 2}, {"un\rdeux\ntrois", 3},
             {"un\n\ndeux", 3}, {"\n", 1}, {"un\n\r", 2}};
  for (const auto& c : cas) {
    TypeCours r = Nouveau();
    r.Memo = c.memo;
    uint32_t n = t.Creer(r);
    EXPECT_EQ(t.NombreLignesMemo(n), c.lignes) << c.memo;
  }
  TypeCours r = Nouveau();
  r.Memo = "Salle\r\nà confirmer";
  uint32_t n = t.Creer(r);
  bool tronque = false;
  EXPECT_EQ(t.GetTexteMemoDetaille(n, 2, "", 0, tronque), "Salle");
  EXPECT_TRUE(tronque);
  EXPECT_EQ(t.GetTexteMemo(n, 3, "", 1), "à confirmer");
  EXPECT_EQ(t.GetTexteMemo(99, 0, "", 0), "");
  // The flag is still true from the first call, so the check below proves that an unknown course
  // resets it.
  EXPECT_EQ(t.GetTexteMemoDetaille(99, 2, "", 0, tronque), "");
  EXPECT_FALSE(tronque);
  EXPECT_EQ(t.NombreLignesMemo(99), 0);
}

TEST(CoursEnumerations, EtatDominantEtAnciensEtats) {
  // Dominance does not follow the ordinals: APoser (4) wins over Pose (3), but EnEchec (0) wins
  // over APoser. The Impose and TjsPose pair is tried both ways round to show that argument order
  // doesn't matter. A value outside the enumeration loses to the valid one.
  const struct {
    E a, b, dominant;
  } cas[] = {{E::Pose, E::APoser, E::APoser},         {E::NonPlacable, E::Impose, E::Impose},
             {E::Pose, E::Pose, E::Pose},             {E::EnEchec, E::APoser, E::EnEchec},
             {E::TjsPose, E::Impose, E::TjsPose},     {E::Impose, E::TjsPose, E::TjsPose},
             {E::APoser, static_cast<E>(9), E::APoser}, {static_cast<E>(9), E::NonPlacable, E::NonPlacable}};
  for (const auto& c : cas) EXPECT_EQ(EtatCoursDominant(c.a, c.b), c.dominant);
  // The index is the old stored value. The old numbering had no TjsPose, so old 2 is Pose, which
  // is 3 today; casting an old value directly would give the wrong state. From 4 upwards
  // everything tried becomes NonPlacable.
  const E anciens[] = {E::EnEchec, E::Impose, E::Pose, E::APoser, E::NonPlacable, E::NonPlacable};
  for (uint8_t v = 0; v < 6; ++v) EXPECT_EQ(EtatCoursDepuisAvant10(v), anciens[v]) << int(v);
  EXPECT_EQ(EtatCoursDepuisAvant10(255), E::NonPlacable);
}

TEST(CoursEnumerations, Textes) {
  // Indexed by ordinal, so reordering the enumeration breaks this test. The third text is a phrase
  // with a space and an accent, not the enumerator's name.
  const char* etats[] = {"EnEchec", "Impose", "Toujours posé", "Pose", "APoser", "NonPlacable"};
  for (int i = 0; i < 6; ++i) {
    std::string texte;
    EtatCoursEnTexte(static_cast<E>(i), texte);
    EXPECT_EQ(texte, etats[i]);
  }
  // A value outside the enumeration leaves the text as it was.
  std::string texte = "avant";
  EtatCoursEnTexte(static_cast<E>(6), texte);
  EXPECT_EQ(texte, "avant");
  RaisonEchecEnTexte(static_cast<TypeRaisonEchec>(9), texte);
  EXPECT_EQ(texte, "avant");
  std::string vide;
  ParenteCoursEnTexte(static_cast<TypeParenteCours>(3), vide);
  EXPECT_EQ(vide, "");

  RaisonEchecEnTexte(TypeRaisonEchec::TropDeCoursMemeMatiere, texte);
  EXPECT_EQ(texte, "TropDeCoursMemeMatiere");
  RaisonEchecEnTexte(TypeRaisonEchec::PasAssezPlacesDisponibles, texte);
  EXPECT_EQ(texte, "PasAssezPlacesDisponibles");
  ParenteCoursEnTexte(TypeParenteCours::CoursFils, texte);
  EXPECT_EQ(texte, "CoursFils");
  GenreFractionnementEnTexte(TypeGenreFractionnement::Superposable, texte);
  EXPECT_EQ(texte, "Superposable");
  GenreCompactabiliteEnTexte(TypeGenreCompactabilite::NonCompactable, texte);
  EXPECT_EQ(texte, "NonCompactable");
  StatusExportationCarnelisEnTexte(TypeStatusExportationCarnelis::SCR_ExporterSeulementNotation, texte);
  EXPECT_EQ(texte, "SCR_ExporterSeulementNotation");

  using C = TypeGenreCompactabilite;
  // The values are given in one order and written in another: the text has its own fixed order,
  // whatever the caller lists first.
  EXPECT_EQ(EnsembleCompactabiliteEnTexte({C::NonEvaluable, C::NonIdentique}), "NonIdentique, NonEvaluable");
  EXPECT_EQ(EnsembleCompactabiliteEnTexte({}), "");
  EXPECT_EQ(EnsembleCompactabiliteEnTexte({C::NonIdentique, C::NonCompactable, C::NonEvaluable}),
            "NonIdentique, NonCompactable, NonEvaluable");
}

}  // namespace

}  // namespace essai_model_cours
