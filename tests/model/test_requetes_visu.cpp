/*
 * Checks the text the display queries give for subjects, typologies, cancellations, courses and
 * modifiers, then the order in which sort articles are ranked. The label tests share a fixture
 * that builds on the common test base: its helpers create records and return their numbers, and
 * the queries under test turn those numbers into text through an output string. A small teacher
 * label provider stands in for the teacher display query and records what it was asked. The sort
 * tests need no fixture: they fill article structures by hand, compare them in pairs both ways
 * round, and finally sort a short list.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "model/RequetesVisuSimples.h"
#include "tests/model/BaseEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_requetes_visu {

using namespace kc;

namespace {

using P = TypeParametreAffichage;
using C = TypeCategorieRessource;
using F = TypeParamChampTri;
using VN = std::vector<uint32_t>;

// Lets a table row write its options as a braced list; an empty list gives the set with no option,
// which is how the default label is asked for.
TypeParametresAffichage Options(std::initializer_list<P> o) { return TypeParametresAffichage(o); }

// The teacher label the teacher display query gives: the name, and the
// first name after the separator with PAI_Prenom.
class TLibelleProfesseurEssai : public ILibelleProfesseur {
 public:
  // Keeps the pointer without taking ownership, so the resource index must outlive this object. In
  // the fixture it comes from the test base, which is built before the members and destroyed after
  // them.
  explicit TLibelleProfesseurEssai(TXiRessource* ressources) : FRessources(ressources) {}
  // The name is given whatever the options say: asking for PAI_Prenom and PAI_Code on Leroy, Anne
  // still gives "Leroy - Anne". The options can only add the first name, and an empty first name
  // adds no separator.
  void GetLibelleSelonOptions(uint32_t professeur, TypeParametresAffichage options, const std::string& separateur,
                              std::string& libelle) override {
    // Emptied before the lookup, so an unknown teacher leaves an empty label and not the caller's
    // previous text.
    libelle.clear();
    // The separator and the options are recorded before the lookup, so a test can read them even
    // when the teacher does not exist. Each call overwrites the values of the one before.
    FSeparateur = separateur;
    FOptions = options;
    const TypeRessource* r = FRessources->Donnees(professeur);
    if (!r) return;
    libelle = r->Nom;
    if (options.Contient(P::PAI_Prenom) && !r->Prenom.empty()) AjouterAuLibelle(libelle, separateur, r->Prenom);
  }
  TXiRessource* FRessources;
  std::string FSeparateur;
  TypeParametresAffichage FOptions;
};

// Members are initialised in the order they are declared, and later ones are built from earlier
// ones. Moving a declaration can therefore hand an uninitialised pointer to a query's constructor.
struct RequetesVisu : ::testing::Test, essai::TBaseEssai {
  TRequetesVisuMatiere* visuMatiere = racine->RequetesVisuMatiere();
  TRequetesVisuTypologieCours* visuTypologies = racine->RequetesVisuTypologieCours();
  TRequetesVisuParametresTemps* visuTemps = racine->RequetesVisuParametresTemps();
  // Needs visuTemps and visuTypologies, so it has to stay below both of them.
  TPossede<TRequetesVisuAnnulationCours> visuAnnulations{Nouveau<TRequetesVisuAnnulationCours>(
      annulations, motifsAnnulation, ressourcesAnnulations, &temps, nullptr, requetesAnnulations,
      requetesTemps, visuTemps, visuTypologies)};
  // Declared before visuCours, which receives its address. Destruction runs the other way round,
  // so visuCours goes first and is not left with a dangling pointer.
  TLibelleProfesseurEssai professeurs{ressources};
  TPossede<TRequetesVisuCours> visuCours{Nouveau<TRequetesVisuCours>(
      cours, copies, coursCursus, &temps, nullptr, requetesTemps, visuTemps,
      &professeurs, visuTypologies, nullptr, visuMatiere)};

  // The record is initialised first and filled afterwards, so the defaults cannot overwrite the
  // values given. An empty code or full name is stored as it is, which the label cases for an
  // empty code depend on.
  uint32_t Matiere(const std::string& code, const std::string& libelle, const std::string& complet, TColor couleur) {
    TypeMatiere m;
    matieres->InitialiserArticle(m);
    m.CodeMatiere = code;
    m.Libelle = libelle;
    m.NomComplet = complet;
    m.CouleurMatiere = couleur;
    return matieres->Creer(m);
  }
  uint32_t Typologie(const std::string& nom) {
    TypeTypologieCours t;
    typologies->InitialiserArticle(t);
    t.Nom = nom;
    return typologies->Creer(t);
  }
  uint32_t Motif(const std::string& libelle) {
    TypeMotifAnnulation m;
    m.Libelle = libelle;
    return motifsAnnulation->Creer(m);
  }
  // The typology and the reason are stored as given, and a reason of 0 stands for none. The
  // subject, the weighting and the modifier come from the test base, so that a test states just
  // the two numbers it is about.
  uint32_t Annulation(uint32_t typologie, uint32_t motif) {
    TypeAnnulationCours a;
    annulations->InitialiserArticle(a);
    a.NumeroMatiere = matiere;
    a.NumeroTypologie = typologie;
    a.NumeroMotifAnnulation = motif;
    // One lookup fills the three weighting fields, so all of them refer to the same initial
    // weighting.
    a.NumeroPonderationAvantApport = a.NumeroPonderationApresApport = a.NumeroPonderationT2 =
        ponderations->GetPonderationInitiale();
    a.Modifiant = TypeModifiant{TypeGenreModifiant::dmUtilisateur, copie};
    return annulations->Creer(a);
  }
};

// Selected parts are joined in the order code, name, long label, and a part that is empty brings
// no separator. When nothing was gathered the name is used instead, unless PAI_SansValeurParDefaut
// is set. So the subject without a code gives "Physique" for PAI_Code alone, and an empty text
// once that option is added.
TEST_F(RequetesVisu, SubjectLabel) {
  const uint32_t maths = Matiere("MAT", "Maths", "Mathématiques générales", 0x123456);
  const uint32_t physique = Matiere("", "Physique", "", 0x00FF00);
  struct Cas {
    uint32_t matiere;
    TypeParametresAffichage options;
    const char* separateur;
    const char* attendu;
  } cas[] = {
      {maths, Options({P::PAI_Code}), " - ", "MAT"},
      {maths, Options({P::PAI_Code, P::PAI_Nom}), " - ", "MAT - Maths"},
      {maths, Options({P::PAI_Code, P::PAI_Nom, P::PAI_LibelleLong}), "/", "MAT/Maths/Mathématiques générales"},
      {maths, Options({P::PAI_Nom, P::PAI_LibelleLong}), " ", "Maths Mathématiques générales"},
      {maths, Options({P::PAI_LibelleLong}), " - ", "Mathématiques générales"},
      {maths, Options({}), " - ", "Maths"},                                // the default value
      {maths, Options({P::PAI_Prenom, P::PAI_Site}), " - ", "Maths"},      // options a subject has not
      {maths, Options({P::PAI_SansValeurParDefaut}), " - ", ""},
      {physique, Options({P::PAI_Code, P::PAI_Nom}), " - ", "Physique"},   // an empty code starts nothing
      {physique, Options({P::PAI_Code}), " - ", "Physique"},
      {physique, Options({P::PAI_Code, P::PAI_SansValeurParDefaut}), " - ", ""},
      {physique, Options({P::PAI_LibelleLong, P::PAI_SansValeurParDefaut}), " - ", ""},
      {physique, Options({P::PAI_Nom, P::PAI_LibelleLong}), " - ", "Physique"},
      {999, Options({P::PAI_Code, P::PAI_Nom}), " - ", ""},
      {0, Options({}), " - ", ""},
  };
  for (const Cas& c : cas) {
    // The label and the colour start with values no case expects. A query that returned early
    // without writing, or that appended to the string, would fail here.
    std::string libelle = "reste";
    TColor couleur = 7;
    visuMatiere->GetLibelleEtCouleurSelonOptions(c.matiere, c.options, couleur, c.separateur, libelle);
    EXPECT_EQ(libelle, c.attendu) << c.matiere << " " << ParametresAffichageEnCardinal(c.options);
    // The colour does not depend on the options. A number that matches no subject, 999 or 0, is
    // expected to give 0xFFFFFF.
    const TColor attendue = c.matiere == maths ? 0x123456 : (c.matiere == physique ? 0x00FF00 : 0xFFFFFF);
    EXPECT_EQ(couleur, attendue) << c.matiere;
    // The variant without a colour must give the same text, so the string is spoiled again;
    // otherwise the first call's result could pass for the second's.
    libelle = "reste";
    visuMatiere->GetLibelleSelonOptions(c.matiere, c.options, c.separateur, libelle);
    EXPECT_EQ(libelle, c.attendu);
  }
}

// Each option's bit position is fixed in both directions. Colour, code and telephone use bits 0, 2
// and 29, so the set converts to 1 + 4 + 536870912 = 536870917. Inserting a value in the middle of
// the enumeration would shift the later bits and fail here.
TEST_F(RequetesVisu, DisplayOptionsAre32BitsOneBitPerValue) {
  static_assert(TypeParametresAffichage::Taille == 4);
  EXPECT_EQ(ParametresAffichageEnCardinal(Options({P::PAI_Couleur, P::PAI_Code, P::PAI_Telephone})),
            (1u << 0) | (1u << 2) | (1u << 29));
  const TypeParametresAffichage o = CardinalEnParametresAffichage((1u << 22) | (1u << 4));
  EXPECT_TRUE(o.Contient(P::PAI_SansValeurParDefaut));
  EXPECT_TRUE(o.Contient(P::PAI_Nom));
  // The count shows that no other bit was switched on by the conversion, which the two membership
  // checks above would not notice.
  EXPECT_EQ(o.Nombre(), 2);
}

// The flag changes the result for the built-in typology alone: an ordinary one keeps its name, and
// an unknown number gives an empty text either way.
TEST_F(RequetesVisu, TypologyLabel) {
  const uint32_t aucun = typologies->GetTypologieAucun();
  // Stops the test if there is no built-in typology. With 0 here, its rows would be asking about
  // the same number as the row for 0.
  ASSERT_NE(aucun, 0u);
  const uint32_t tp = Typologie("TP");
  struct Cas {
    uint32_t typologie;
    bool videSiAucun;
    std::string attendu;
  } cas[] = {
      {tp, true, "TP"},  {tp, false, "TP"},   {aucun, true, ""}, {aucun, false, TXiTypologieCours::GetLibelleAucun()},
      {999, false, ""}, {0, false, ""},
  };
  for (const Cas& c : cas) {
    std::string libelle = "reste";
    visuTypologies->GetLibelle(c.typologie, c.videSiAucun, libelle);
    EXPECT_EQ(libelle, c.attendu) << c.typologie << " " << c.videSiAucun;
  }
  // The table takes its expected text from this same function, so it would accept any wording. The
  // literal is checked separately here.
  EXPECT_EQ(TXiTypologieCours::GetLibelleAucun(), "Aucun");
}

TEST_F(RequetesVisu, CancellationLabels) {
  const uint32_t tp = Typologie("TP");
  const uint32_t greve = Motif("Grève");
  const uint32_t a1 = Annulation(tp, greve);
  // Uses the built-in typology and no reason, the two cases where an existing cancellation still
  // has empty labels.
  const uint32_t a2 = Annulation(typologies->GetTypologieAucun(), 0);
  std::string libelle = "reste";
  visuAnnulations->GetLibelleTypologie(a1, libelle);
  EXPECT_EQ(libelle, "TP");
  // The string still holds "TP" from the call before, so an empty result also proves that the
  // query clears it.
  visuAnnulations->GetLibelleTypologie(a2, libelle);
  EXPECT_EQ(libelle, "");  // the built-in typology
  visuAnnulations->GetLibelleMotif(a1, libelle);
  EXPECT_EQ(libelle, "Grève");
  libelle = "reste";
  visuAnnulations->GetLibelleMotif(a2, libelle);  // no reason
  EXPECT_EQ(libelle, "");
  libelle = "reste";
  visuAnnulations->GetLibelleMotif(999, libelle);
  EXPECT_EQ(libelle, "");
  libelle = "reste";
  visuAnnulations->GetLibelleTypologie(999, libelle);
  EXPECT_EQ(libelle, "");
}

TEST_F(RequetesVisu, CourseTypologyLabel) {
  const uint32_t c = Cours();  // the built-in typology
  std::string libelle = "reste";
  visuCours->GetLibelleTypologie(c, libelle);
  EXPECT_EQ(libelle, "");
  TypeCours r;
  // The whole record is read, one field is changed, and the whole is written back. Passing a fresh
  // record to Modifier would replace the other fields with defaults.
  cours->LireArticleExistant(c, r);
  r.NumeroTypologie = Typologie("Cours magistral");
  cours->Modifier(c, r);
  visuCours->GetLibelleTypologie(c, libelle);
  EXPECT_EQ(libelle, "Cours magistral");
  visuCours->GetLibelleTypologie(999, libelle);
  EXPECT_EQ(libelle, "");
}

// The modifier's genre decides where its number is looked up: a user among the copies, a teacher
// through the label provider. The two fail differently, since number 999 gives an empty text as a
// user but "Enseignant inconnu" as a teacher.
TEST_F(RequetesVisu, ModifierLabel) {
  TypeRessource r;
  ressources->InitialiserRessource(r, TypeGenreRessource::Professeur);
  r.Nom = "Leroy";
  r.Prenom = "Anne";
  const uint32_t prof = ressources->Creer(r);
  using G = TypeGenreModifiant;
  struct Cas {
    TypeModifiant modifiant;
    TypeParametresAffichage options;
    std::string attendu;
  } cas[] = {
      {{G::dmUtilisateur, copie}, Options({}), copies->GetNomComplet(copie)},
      {{G::dmUtilisateur, 999}, Options({}), ""},
      {{G::dmRessource, prof}, Options({P::PAI_Nom}), "Leroy"},
      {{G::dmRessource, prof}, Options({P::PAI_Nom, P::PAI_Prenom}), "Leroy - Anne"},
      {{G::dmRessource, 999}, Options({}), "Enseignant inconnu"},  // no longer exists
      {{static_cast<G>(7), prof}, Options({}), ""},                 // another genre
  };
  // The first row compares with GetNomComplet itself, so the literal name is checked here to keep
  // that row from agreeing with a wrong or empty name.
  EXPECT_EQ(copies->GetNomComplet(copie), "Durand");
  for (const Cas& c : cas) {
    std::string libelle = "reste";
    visuCours->GetLibelleModifiant(c.modifiant, c.options, libelle);
    EXPECT_EQ(libelle, c.attendu) << c.modifiant.Numero;
  }
  // The teacher's label is asked with the options and " - ".
  std::string libelle;
  visuCours->GetLibelleModifiant({G::dmRessource, prof}, Options({P::PAI_Prenom, P::PAI_Code}), libelle);
  EXPECT_EQ(professeurs.FSeparateur, " - ");
  EXPECT_EQ(professeurs.FOptions, Options({P::PAI_Prenom, P::PAI_Code}));
  // Without a teacher display query, a teacher is unknown.
  TRequetesVisuCours sansProfesseurs(cours, copies, coursCursus, &temps, nullptr,
                                     requetesTemps, visuTemps, nullptr, visuTypologies, nullptr,
                                     visuMatiere);
  // The string held a real teacher's label from the earlier call, so this also shows that the
  // fallback text replaces it.
  sansProfesseurs.GetLibelleModifiant({G::dmRessource, prof}, Options({}), libelle);
  EXPECT_EQ(libelle, "Enseignant inconnu");
}

// --- sort articles

TypeArticlePourTri Article(C genre, uint32_t numero) {
  TypeArticlePourTri a;
  a.Genre = genre;
  a.Numero = numero;
  return a;
}

// Reduces a comparison to -1, 0 or 1, because the tables state the direction of the difference and
// not its size.
int Signe(int32_t v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// Each case ties on the steps before the one it tests. Many also give the two articles numbers in
// the opposite order to the result, so that falling through to the last step gives the wrong sign.
// For example "abc" has number 2 and "ABD" number 1, yet -1 is expected.
TEST(ArticlesPourTri, EachStepOfTheRule) {
  struct Cas {
    const char* nom;
    TypeArticlePourTri a, b;
    F champ;
    int attendu;  // sign of Compare(a, b)
  };
  // Takes the filling step as a forwarding reference because each lambda has its own type. Fields
  // a lambda leaves alone keep the same starting value on both sides and so tie.
  auto art = [](C genre, uint32_t numero, auto&& remplir) {
    TypeArticlePourTri a = Article(genre, numero);
    remplir(a);
    return a;
  };
  using A = TypeArticlePourTri;
  // Signedness matters at both ends of the table: colour -1 sorts before 5, while article number
  // 0x80000000 sorts after 1. Text ignores case and accents at first, so "élan" comes before "Emu"
  // because l precedes m. Two promotions with the same promotion number compare equal although
  // their article numbers are 1 and 2, but on a TD field the article number decides.
  std::vector<Cas> cas = {
      // 1. by the field
      {"couleur signée", art(C::CR_Matieres, 1, [](A& a) { a.Couleur = -1; }),
       art(C::CR_Matieres, 2, [](A& a) { a.Couleur = 5; }), F::CT_Couleur, -1},
      {"code sans casse", art(C::CR_Matieres, 2, [](A& a) { a.Code = "abc"; }),
       art(C::CR_Matieres, 1, [](A& a) { a.Code = "ABD"; }), F::CT_Code, -1},
      {"libellé long", art(C::CR_Matieres, 1, [](A& a) { a.LibelleLong = "Zèbre"; }),
       art(C::CR_Matieres, 2, [](A& a) { a.LibelleLong = "zebu"; }), F::CT_LibelleLong, -1},
      {"nom, français", art(C::CR_Matieres, 1, [](A& a) { a.Nom = "élan"; }),
       art(C::CR_Matieres, 2, [](A& a) { a.Nom = "Emu"; }), F::CT_Nom, -1},
      {"couleur TD signée", art(C::CR_Diplomes, 1, [](A& a) { a.CouleurTDOption = 0x7FFFFFFF; }),
       art(C::CR_Diplomes, 2, [](A& a) { a.CouleurTDOption = -5; }), F::CT_CouleurTDOpt, 1},
      {"code TD", art(C::CR_Diplomes, 2, [](A& a) { a.CodeTDOption = "G1"; }),
       art(C::CR_Diplomes, 1, [](A& a) { a.CodeTDOption = "G2"; }), F::CT_CodeTDOpt, -1},
      {"nom TD", art(C::CR_Diplomes, 1, [](A& a) { a.NomTDOption = "b"; }),
       art(C::CR_Diplomes, 2, [](A& a) { a.NomTDOption = "A"; }), F::CT_NomTDOpt, 1},
      {"libellé long TD", art(C::CR_Diplomes, 1, [](A& a) { a.LibelleLongTDOption = "a"; }),
       art(C::CR_Diplomes, 2, [](A& a) { a.LibelleLongTDOption = "B"; }), F::CT_LibelleLongTDOpt, -1},
      {"site", art(C::CR_Salles, 1, [](A& a) { a.Site = "Nord"; }),
       art(C::CR_Salles, 2, [](A& a) { a.Site = "Est"; }), F::CT_Site, 1},
      {"numéro national", art(C::CR_Etudiants, 2, [](A& a) { a.NumeroNational = "0012"; }),
       art(C::CR_Etudiants, 1, [](A& a) { a.NumeroNational = "0013"; }), F::CT_NumeroNational, -1},
      {"identifiant", art(C::CR_Etudiants, 1, [](A& a) { a.Identifiant = "z"; }),
       art(C::CR_Etudiants, 2, [](A& a) { a.Identifiant = "Y"; }), F::CT_Identifiant, 1},
      // 2. then by name
      {"nom après le champ", art(C::CR_Matieres, 1, [](A& a) { a.Code = "X"; a.Nom = "b"; }),
       art(C::CR_Matieres, 2, [](A& a) { a.Code = "x"; a.Nom = "A"; }), F::CT_Code, 1},
      // 3. rooms: their group's field, then their group's name
      {"salle : code du groupe", art(C::CR_Salles, 1, [](A& a) { a.Nom = "S"; a.CodeSalleDuGroupe = "B"; a.NomSalleDuGroupe = "a"; }),
       art(C::CR_Salles, 2, [](A& a) { a.Nom = "S"; a.CodeSalleDuGroupe = "A"; a.NomSalleDuGroupe = "z"; }), F::CT_Code, 1},
      {"salle : nom du groupe ensuite", art(C::CR_Salles, 2, [](A& a) { a.Nom = "S"; a.CodeSalleDuGroupe = "A"; a.NomSalleDuGroupe = "a"; }),
       art(C::CR_Salles, 1, [](A& a) { a.Nom = "S"; a.CodeSalleDuGroupe = "A"; a.NomSalleDuGroupe = "b"; }), F::CT_Code, -1},
      {"salle : libellé long du groupe", art(C::CR_Salles, 1, [](A& a) { a.LibelleLongSalleDuGroupe = "b"; }),
       art(C::CR_Salles, 2, [](A& a) { a.LibelleLongSalleDuGroupe = "a"; }), F::CT_LibelleLong, 1},
      {"salle : site du groupe", art(C::CR_Salles, 1, [](A& a) { a.SiteSalleDuGroupe = "a"; }),
       art(C::CR_Salles, 2, [](A& a) { a.SiteSalleDuGroupe = "b"; }), F::CT_Site, -1},
      {"salle : couleur, nom du groupe seul", art(C::CR_Salles, 1, [](A& a) { a.CodeSalleDuGroupe = "b"; a.NomSalleDuGroupe = "b"; }),
       art(C::CR_Salles, 2, [](A& a) { a.CodeSalleDuGroupe = "a"; a.NomSalleDuGroupe = "c"; }), F::CT_Couleur, -1},
      {"pas une salle : pas de groupe", art(C::CR_Enseignants, 1, [](A& a) { a.NomSalleDuGroupe = "z"; }),
       art(C::CR_Enseignants, 2, [](A& a) { a.NomSalleDuGroupe = "a"; }), F::CT_Code, -1},
      // 4. teachers and students on the name: by first name
      {"enseignant : prénom", art(C::CR_Enseignants, 1, [](A& a) { a.Nom = "Leroy"; a.Prenom = "Zoé"; a.Code = "A"; }),
       art(C::CR_Enseignants, 2, [](A& a) { a.Nom = "Leroy"; a.Prenom = "Anne"; a.Code = "B"; }), F::CT_Nom, 1},
      {"étudiant : prénom", art(C::CR_Etudiants, 2, [](A& a) { a.Nom = "Roy"; a.Prenom = "Léa"; }),
       art(C::CR_Etudiants, 1, [](A& a) { a.Nom = "Roy"; a.Prenom = "Luc"; }), F::CT_Nom, -1},
      {"enseignant sur le code : pas de prénom", art(C::CR_Enseignants, 1, [](A& a) { a.Prenom = "Zoé"; a.Code = "A"; }),
       art(C::CR_Enseignants, 2, [](A& a) { a.Prenom = "Anne"; a.Code = "A"; }), F::CT_Code, -1},
      {"matière sur le nom : pas de prénom", art(C::CR_Matieres, 2, [](A& a) { a.Prenom = "a"; }),
       art(C::CR_Matieres, 1, [](A& a) { a.Prenom = "b"; }), F::CT_Nom, 1},
      // 5. then the code
      {"code ensuite", art(C::CR_Enseignants, 1, [](A& a) { a.Nom = "Leroy"; a.Code = "B"; }),
       art(C::CR_Enseignants, 2, [](A& a) { a.Nom = "Leroy"; a.Code = "A"; }), F::CT_Nom, 1},
      // 6. last: the promotion number or the article number, unsigned
      {"numéro non signé", Article(C::CR_Matieres, 0x80000000u), Article(C::CR_Matieres, 1), F::CT_Nom, 1},
      {"promotion : son numéro", art(C::CR_Diplomes, 1, [](A& a) { a.NumeroPromotion = 9; }),
       art(C::CR_Diplomes, 2, [](A& a) { a.NumeroPromotion = 3; }), F::CT_Nom, 1},
      {"promotion, même numéro : égales", art(C::CR_Diplomes, 1, [](A& a) { a.NumeroPromotion = 3; }),
       art(C::CR_Diplomes, 2, [](A& a) { a.NumeroPromotion = 3; }), F::CT_Code, 0},
      {"promotion sur un champ TD : l'article", art(C::CR_Diplomes, 1, [](A& a) { a.NumeroPromotion = 9; }),
       art(C::CR_Diplomes, 2, [](A& a) { a.NumeroPromotion = 3; }), F::CT_NomTDOpt, -1},
      {"article identique", Article(C::CR_Regroupements, 4), Article(C::CR_Regroupements, 4), F::CT_Nom, 0},
      // Different categories that tie: by category, each way round.
      {"catégories différentes", art(C::CR_Salles, 1, [](A& a) { a.Nom = "X"; }),
       art(C::CR_Enseignants, 2, [](A& a) { a.Nom = "x"; }), F::CT_Nom, 1},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(Signe(TComparerArticlePourTri(c.champ).Compare(c.a, c.b)), c.attendu) << c.nom;
    // Swapping the arguments must reverse the sign, and a tie must stay a tie. A comparison that
    // broke this could not give a consistent sort order.
    EXPECT_EQ(Signe(TComparerArticlePourTri(c.champ).Compare(c.b, c.a)), -c.attendu) << c.nom << " (inverse)";
  }
}

// Groups come first, then promotions, then other categories, whatever their names: group "Z"
// precedes promotion "A". Promotions that tie on their own field are separated by partition, then
// by the TD field, then by article number. Partitions ignore case, so "Langues" and "langues" tie
// and "Espagnol" against "Allemand" gives 1.
TEST(ArticlesPourTri, GroupsPromotionsAndTheirParts) {
  using A = TypeArticlePourTri;
  auto art = [](C genre, uint32_t numero, const std::string& nom, const std::string& partition,
                const std::string& nomTD, uint32_t promotion = 0) {
    A a = Article(genre, numero);
    a.Nom = nom;
    a.Partition = partition;
    a.NomTDOption = nomTD;
    a.NumeroPromotion = promotion;
    // The code repeats the name, so the comparator's CT_Nom and CT_Code fields read the same text
    // and a row needs to state it just once.
    a.Code = nom;
    return a;
  };
  const TComparerGroupePromoTDOpt cmp(F::CT_Nom, F::CT_Code, F::CT_NomTDOpt);
  struct Cas {
    const char* nom;
    A a, b;
    int attendu;
  } cas[] = {
      {"groupe avant promotion", art(C::CR_Regroupements, 9, "Z", "", ""), art(C::CR_Diplomes, 1, "A", "", "", 1), -1},
      {"promotion après groupe", art(C::CR_Diplomes, 1, "A", "", "", 1), art(C::CR_Regroupements, 9, "Z", "", ""), 1},
      {"autres catégories après", art(C::CR_Salles, 1, "A", "", ""), art(C::CR_Diplomes, 2, "Z", "", "", 2), 1},
      {"groupes sur leur champ", art(C::CR_Regroupements, 1, "B", "", ""), art(C::CR_Regroupements, 2, "a", "", ""), 1},
      {"promotions sur le leur", art(C::CR_Diplomes, 1, "B", "", "", 1), art(C::CR_Diplomes, 2, "C", "", "", 2), -1},
      {"puis la partition", art(C::CR_Diplomes, 1, "P", "Langues", "G1", 5), art(C::CR_Diplomes, 2, "P", "groupes", "G0", 5), 1},
      {"puis le champ TD", art(C::CR_Diplomes, 1, "P", "Langues", "Espagnol", 5),
       art(C::CR_Diplomes, 2, "P", "langues", "Allemand", 5), 1},
      {"enfin l'article", art(C::CR_Diplomes, 1, "P", "L", "G", 5), art(C::CR_Diplomes, 2, "P", "L", "G", 5), -1},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(Signe(cmp.Compare(c.a, c.b)), c.attendu) << c.nom;
    EXPECT_EQ(Signe(cmp.Compare(c.b, c.a)), -c.attendu) << c.nom << " (inverse)";
  }
}

// The numbers run down from 10 to 6 in input order, so keeping that order on a tie would give a
// different result from sorting by number.
TEST(ArticlesPourTri, SortReadsTheNumbersBackInOrder) {
  std::vector<TypeArticlePourTri> v;
  const char* noms[][2] = {{"Martin", "Paul"}, {"durand", "Zoé"}, {"Durand", "anne"}, {"Émile", "x"}, {"Martin", "Paul"}};
  uint32_t n = 10;
  for (auto& [nom, prenom] : noms) {
    TypeArticlePourTri a = Article(C::CR_Etudiants, n--);
    a.Nom = nom;
    a.Prenom = prenom;
    v.push_back(a);
  }
  // "durand" and "Durand" tie on the name, so "anne" (8) goes before "Zoé" (9). "Émile" (7) sorts
  // as an E, between D and M. The two identical Martins are separated by number, 6 before 10,
  // although 10 was entered first.
  EXPECT_EQ(TrierArticlesPourTri(v, TComparerArticlePourTri(F::CT_Nom)), (VN{8, 9, 7, 6, 10}));
}

}  // namespace

}  // namespace essai_model_requetes_visu
