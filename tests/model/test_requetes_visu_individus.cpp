/*
 * Checks the texts and sort orders built for students, companies and company tutors. Two table
 * tests call the free name functions on plain strings; the others use a fixture that first stores
 * linked records and then asks for texts by record number. In the loops that pass an output
 * string, it starts as "avant", so a call that leaves its output untouched fails even where an
 * empty text is expected. Number 9999 stands for a record that does not exist: it must give an
 * empty text or vanish from a sorted list.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "model/RequetesVisuIndividus.h"
#include "tests/model/BaseEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_requetes_visu_individus {

using namespace kc;

namespace {

using VN = std::vector<uint32_t>;
using P = TypeParametreAffichage;

// Lets table rows spell a set of display options as a braced list. The empty list is a case of its
// own: with no option the label falls back on a default value.
TypeParametresAffichage Options(std::initializer_list<P> o) { return TypeParametresAffichage(o); }

// Missing parts must take their separators with them: format 5 turns "Xy" and "zt" into "Xy Z.",
// but gives plain "Xy" when the first name is empty. Format 7 joins two initials without points,
// as in "XZ", and adds a point only when a single initial remains, so "xy" alone gives "X.". Codes
// with no layout, such as 13 or 255, give an empty text rather than an error.
TEST(NomSelonFormat, EveryCode) {
  struct Cas {
    uint8_t format;
    const char* civilite;
    const char* nom;
    const char* prenom;
    bool eleve;
    const char* attendu;
  } cas[] = {
      {0, "Mr", "Xy", "Zt", false, "Xy"},
      {1, "Mr", "Xy", "Zt", false, "Mr Xy"},
      {1, "", "Xy", "Zt", false, "Xy"},  // no leading blank without civility
      {2, "Mr", "Xy", "Zt", false, "Zt"},
      {12, "Mr", "Xy", "Zt", false, "Zt"},
      {15, "Mr", "Xy", "Zt", false, "Zt"},
      {3, "Mr", "Xy", "Zt", false, "Xy Zt"},
      {16, "Mr", "Xy", "", false, "Xy"},
      {4, "Mr", "Xy", "Zt", false, "Mr Xy Zt"},
      {17, "", "Xy", "Zt", false, "Xy Zt"},
      {5, "Mr", "Xy", "zt", false, "Xy Z."},
      {5, "Mr", "Xy", "", false, "Xy"},
      {6, "Mr", "Xy", "Zt", false, "Mr Xy Z."},
      {7, "Mr", "Xy", "Zt", false, "XZ"},
      {7, "Mr", "xy", "", false, "X."},
      {7, "Mr", "", "", false, ""},
      {7, "", "éa", "ôb", false, "ÉÔ"},  // one code point each, upper-cased
      {7, "", " ", "ôb", false, "Ô."},   // a blank initial is trimmed
      {8, "Mr", "Xy", "Zt", false, "Z. Xy"},
      {8, "Mr", "Xy", "", false, "Xy"},
      {9, "Mr", "Xy", "Zt", false, "Mr Z. Xy"},
      {10, "Mr", "Xy", "Zt", false, "Zt Xy"},
      {10, "Mr", "", "Zt", false, "Zt"},
      {11, "Mr", "Xy", "Zt", false, "Mr Zt Xy"},
      {13, "Mr", "Xy", "Zt", false, ""},
      {14, "Mr", "Xy", "Zt", false, ""},
      {18, "Mr", "Xy", "Zt", false, ""},
      {19, "Mr", "Xy", "Zt", false, ""},
      {20, "Mr", "Xy", " Anne Marie ", true, "Anne"},
      {20, "Mr", "Xy", "Zt", true, "Zt"},
      {20, "Mr", "Xy", "Anne Marie", false, ""},  // students only
      {21, "Mr", "Xy", "Zt", false, ""},
      {255, "Mr", "Xy", "Zt", true, ""},
      {0, "", "  Xy\t", "", false, "Xy"},  // every result trimmed
      {3, "", "", "Zt", false, "Zt"},
  };
  // The format and the student flag come last in the call, unlike in the row. The format is cast
  // to int for the message because a uint8_t would be printed as a character.
  for (const Cas& c : cas)
    EXPECT_EQ(NomSelonFormat(c.civilite, c.nom, c.prenom, c.format, c.eleve), c.attendu)
        << int(c.format) << " " << c.nom << "/" << c.prenom;
}

// Only the first blank-delimited word counts, and within it each hyphenated part gives a capital
// and a point. "Ab-Cd Ef" thus becomes "A.-C.", with "Ef" dropped. Hyphens before the first letter
// disappear, while those after it are kept, even doubled or at the end: "Ab-" gives "A.-".
TEST(InitialesPrenom, Rules) {
  struct Cas {
    const char* prenom;
    const char* attendu;
  } cas[] = {
      {"Ab-Cd Ef", "A.-C."}, {"Ab--Cd", "A.--C."}, {"-Ab", "A."}, {"--ab", "A."}, {"", ""},
      {"  élodie  ", "É."},   {"Ab-", "A.-"},     {"Ab  Cd", "A."}, {"-", ""},
  };
  for (const Cas& c : cas) {
    std::string initiales = "avant";
    GetInitialesPrenom(c.prenom, initiales);
    EXPECT_EQ(initiales, c.attendu) << c.prenom;
  }
}

// Students, companies and tutors with civilities, places and addresses.
struct RequetesVisuIndividus : ::testing::Test, essai::TBaseEssai {
  // Field initialisers run after the base classes are constructed, so racine can already be used
  // here.
  TRequetesVisuEntreprise* visuEntreprise = racine->RequetesVisuEntreprise();
  TRequetesVisuMaitreDeStage* visuMaitre = racine->RequetesVisuMaitreDeStage();
  // googletest builds a new fixture object for each test, so SetUp runs again and assigns these
  // numbers anew.
  uint32_t mme = 0, france = 0, lyon = 0, rhone = 0, entreprise = 0, maitre = 0, admission = 0;
  uint32_t anne = 0, bob = 0, sansPrenom = 0;

  // This declaration hides functions of the same name in the bases, so calls from this fixture
  // must give all four texts; an empty one means the student lacks that value.
  uint32_t Eleve(const std::string& nom, const std::string& prenom, const std::string& national,
                 const std::string& identifiant) {
    TypeEleve e;
    // Initialising comes before the fields are set, so that it cannot overwrite them.
    eleves->InitialiserArticle(e);
    e.Nom = nom;
    e.Prenom = prenom;
    e.NumeroNational = national;
    e.Identifiant = identifiant;
    return eleves->Creer(e);
  }
  // Stores one login for a student. The person and the kind of login together select the record,
  // which is why anne can hold a network login and a CAS login at once.
  uint32_t Login(uint32_t individu, TypeGenreAuthentifiant genre, const std::string& login) {
    TypeAuthentifiant a;
    authentifiants->InitialiserArticle(a);
    a.NumeroIndividu = individu;
    a.GenreConnexion = TypeGenreConnexion::GConnex_Eleve;
    a.GenreAuthentifiant = genre;
    a.Login.SetValeurEnClair(login);
    return authentifiants->Creer(a);
  }

  // Referenced records are created before those that name them, because the link needs the number
  // returned by Creer: the country goes into the place, the place into the address, and the
  // address into the student and the company.
  void SetUp() override {
    TypeCivilite c;
    c.Nom = "Mme";
    mme = civilites->Creer(c);
    TypePays p;
    p.Nom = "France";
    p.Nationalite = "française";
    france = pays->Creer(p);
    TypeLieu l;
    l.Libelle = "Lyon";
    l.NumeroPays = france;
    lyon = lieux->Creer(l);
    TypeProvince pr;
    pr.Nom = "Rhône";
    rhone = provinces->Creer(pr);
    TypeModaliteAdmission m;
    m.Libelle = "Sur titre";
    admission = modalites->Creer(m);
    TypeAdresse adresse;
    adresse.Adresse1 = "1 rue A";
    adresse.Adresse2 = "Bât. B";
    adresse.Adresse3 = "3e étage";
    adresse.Adresse4 = "Porte 4";
    adresse.CodePostal = "69001";
    adresse.Ville = lyon;
    adresse.NumeroPays = france;
    adresse.NumeroProvince = rhone;

    // The student anne has a national number and no identifier, bob the reverse, so each of the
    // two fields is tested both filled and empty. The first name here mixes a hyphen, a blank and
    // small letters, which shows where initials and first words are cut.
    anne = Eleve("Durand", "anne-marie Louise", "N123", "");
    TypeEleve e;
    // The stored record is read back before it is changed, since Modifier receives a whole record
    // and the names set by Eleve must still be in it.
    eleves->LireArticleExistant(anne, e);
    e.NumeroCivilite = mme;
    e.Adresse = adresse;
    // With day 1 and month 2, swapping the two would show: the text expected later is
    // "01/02/2010".
    e.InfoNaissance.Date = EncodeDate(2010, 2, 1);
    e.InfoNaissance.NumeroLieu = lyon;
    e.InfoNaissance.Nationalite = france;
    // True stands for female, so GetSexe gives "F" for anne; bob, for whom the field is not set
    // here, gives "M".
    e.InfoNaissance.Sexe = true;
    e.InfoAnnee.NumeroModaliteAdmission = admission;
    eleves->Modifier(anne, e);
    bob = Eleve("Martin", "Bob", "", "bm01");
    sansPrenom = Eleve("Abel", "", "", "");

    TypeEntreprise en;
    entreprises->InitialiserArticle(en);
    en.Nom = "Ateliers";
    en.Adresse = adresse;
    en.Responsable.NumeroCivilite = mme;
    en.Responsable.Nom = "Roux";
    en.Responsable.Prenoms = "Inès";
    entreprise = entreprises->Creer(en);
    // The tutor is given a company but no address and no civility, so the address texts expected
    // for the tutor can come only from the company.
    TypeMaitreDeStage ms;
    maitres->InitialiserArticle(ms);
    ms.Nom = "Petit";
    ms.Prenoms = "Jean";
    ms.NumeroEntreprise = entreprise;
    maitre = maitres->Creer(ms);
  }
};

// Students, companies and tutors are queried through the same interface type. A row pairs an
// object and a record number with a pointer to an interface method, so one loop covers them all. A
// value the record lacks, such as bob's civility, must give an empty text.
TEST_F(RequetesVisuIndividus, InterfaceOverEveryKindHere) {
  IRequetesVisuIndividu* eleve = visuEleve;
  IRequetesVisuIndividu* entrep = visuEntreprise;
  IRequetesVisuIndividu* tuteur = visuMaitre;
  using M = void (IRequetesVisuIndividu::*)(uint32_t, std::string&);
  struct Cas {
    IRequetesVisuIndividu* q;
    uint32_t individu;
    M operation;
    const char* attendu;
  } cas[] = {
      {eleve, anne, &IRequetesVisuIndividu::GetCivilite, "Mme"},
      {eleve, bob, &IRequetesVisuIndividu::GetCivilite, ""},
      {eleve, anne, &IRequetesVisuIndividu::GetAdresse1, "1 rue A"},
      {eleve, anne, &IRequetesVisuIndividu::GetAdresse2, "Bât. B"},
      {eleve, anne, &IRequetesVisuIndividu::GetAdresse3, "3e étage"},
      {eleve, anne, &IRequetesVisuIndividu::GetAdresse4, "Porte 4"},
      {eleve, anne, &IRequetesVisuIndividu::GetCodePostal, "69001"},
      {eleve, anne, &IRequetesVisuIndividu::GetVille, "Lyon"},
      {eleve, anne, &IRequetesVisuIndividu::GetProvince, "Rhône"},
      {eleve, anne, &IRequetesVisuIndividu::GetPays, "France"},
      {eleve, anne, &IRequetesVisuIndividu::GetLigneSupplementaire, ""},
      {eleve, 9999, &IRequetesVisuIndividu::GetAdresse1, ""},
      {entrep, entreprise, &IRequetesVisuIndividu::GetCivilite, "Mme"},
      {entrep, entreprise, &IRequetesVisuIndividu::GetVille, "Lyon"},
      {entrep, entreprise, &IRequetesVisuIndividu::GetLigneSupplementaire, ""},
      {tuteur, maitre, &IRequetesVisuIndividu::GetAdresse1, "1 rue A"},  // the company's address
      {tuteur, maitre, &IRequetesVisuIndividu::GetPays, "France"},
      {tuteur, maitre, &IRequetesVisuIndividu::GetCivilite, ""},
      {tuteur, 9999, &IRequetesVisuIndividu::GetCodePostal, ""},
  };
  for (const Cas& c : cas) {
    std::string texte = "avant";
    (c.q->*c.operation)(c.individu, texte);
    EXPECT_EQ(texte, c.attendu) << c.individu;
  }
  std::string texte;
  eleve->GetNomSelonFormat(anne, 4, texte);
  EXPECT_EQ(texte, "Mme Durand anne-marie Louise");
  // Format 20 cuts the first name at its blank and not at its hyphen: "anne-marie Louise" becomes
  // "anne-marie".
  eleve->GetNomSelonFormat(anne, 20, texte);
  EXPECT_EQ(texte, "anne-marie");
  // The name shown for a company is that of its Responsable, here "Mme", the initial of "Inès" and
  // "Roux", not "Ateliers".
  entrep->GetNomSelonFormat(entreprise, 9, texte);
  EXPECT_EQ(texte, "Mme I. Roux");
  // The tutor has a first name, "Jean", but format 20 answers for students only.
  tuteur->GetNomSelonFormat(maitre, 20, texte);
  EXPECT_EQ(texte, "");
  tuteur->GetNomSelonFormat(maitre, 10, texte);
  EXPECT_EQ(texte, "Jean Petit");
  // The string still holds "Jean Petit" at this point, so the empty result proves that an unknown
  // number clears it.
  eleve->GetNomSelonFormat(9999, 0, texte);
  EXPECT_EQ(texte, "");
  // The interface is answered by GUID.
  IRequetesVisuIndividu* trouve = nullptr;
  // ASSERT ends the test on failure, when there would be no interface to release. On success the
  // reference obtained belongs to the caller by the COM convention, hence the _Release below.
  ASSERT_EQ(visuEleve->QueryInterface(IRequetesVisuIndividu::IID, reinterpret_cast<void**>(&trouve)), S_OK);
  EXPECT_EQ(trouve, eleve);
  trouve->_Release();
}

// Deleting the company takes away the source of the address, which becomes empty. The name comes
// from the tutor's own record and is still found.
TEST_F(RequetesVisuIndividus, TutorWithoutCompanyHasNoAddress) {
  TypeMaitreDeStage ms;
  maitres->LireArticleExistant(maitre, ms);
  entreprises->Supprimer(entreprise);
  std::string texte = "avant";
  visuMaitre->GetAdresse1(maitre, texte);
  EXPECT_EQ(texte, "");
  visuMaitre->GetNomSelonFormat(maitre, 3, texte);
  EXPECT_EQ(texte, "Petit Jean");
}

// The name brings a trailing blank that stays when no first name follows, which explains "Mme
// Durand " and the two blanks in "Durand  - N123". With the initials option, "anne-marie Louise"
// shrinks to "A.-M.", and the capitals option changes "Durand" to "DURAND".
TEST_F(RequetesVisuIndividus, StudentLabel) {
  struct Cas {
    uint32_t eleve;
    TypeParametresAffichage options;
    const char* attendu;
  } cas[] = {
      {anne, Options({P::PAI_Civilite, P::PAI_Nom}), "Mme Durand "},  // not trimmed
      {anne, Options({P::PAI_Nom, P::PAI_Prenom}), "Durand anne-marie Louise"},
      {anne, Options({P::PAI_Nom, P::PAI_Prenom, P::PAI_InitialeDuPrenom, P::PAI_EnMajuscule}), "DURAND A.-M."},
      {anne, Options({P::PAI_NumeroNational}), "N123"},
      {bob, Options({P::PAI_NumeroNational}), "Martin "},  // the name in place of the missing number
      {bob, Options({P::PAI_NumeroNational, P::PAI_Identifiant}), "bm01"},  // an identifier: no name
      {bob, Options({P::PAI_Identifiant}), "bm01"},
      {anne, Options({P::PAI_Nom, P::PAI_NumeroNational}), "Durand  - N123"},
      {bob, Options({P::PAI_Civilite, P::PAI_Prenom}), "Bob"},  // no civility: nothing
      {bob, Options({}), "Martin"},
      {bob, Options({P::PAI_SansValeurParDefaut}), ""},
      {9999, Options({P::PAI_Nom}), ""},  // cleared for a number that is no student
  };
  for (const Cas& c : cas) {
    std::string libelle = "avant";
    visuEleve->GetLibelleSelonOptions(c.eleve, c.options, libelle);
    EXPECT_EQ(libelle, c.attendu) << c.eleve;
  }
}

TEST_F(RequetesVisuIndividus, StudentSort) {
  const uint32_t bob2 = Eleve("Martin", "Alain", "", "");
  using F = TypeParamChampTri;
  // The numbers 0 and 9999 match no student and are dropped; the rest come out as Abel, Durand,
  // Martin.
  EXPECT_EQ(visuEleve->Trier(VN{bob, anne, sansPrenom, 0, 9999}, F::CT_Nom), (VN{sansPrenom, anne, bob}));
  // Ties on the name go to the first name.
  EXPECT_EQ(visuEleve->Trier(VN{bob, bob2}, F::CT_Nom), (VN{bob2, bob}));
  // An empty identifier sorts before "bm01". Both anne and bob2 have none, so Durand precedes
  // Martin.
  EXPECT_EQ(visuEleve->Trier(VN{bob, bob2, anne}, F::CT_Identifiant), (VN{anne, bob2, bob}));  // tie: the name
  EXPECT_EQ(visuEleve->Trier(VN{anne, bob}, F::CT_Identifiant), (VN{anne, bob}));
  // Here bob has no national number and comes before "N123", against the order of the names.
  EXPECT_EQ(visuEleve->Trier(VN{bob, anne}, F::CT_NumeroNational), (VN{bob, anne}));
  EXPECT_TRUE(visuEleve->Trier(VN{}, F::CT_Nom).empty());
}

TEST_F(RequetesVisuIndividus, StudentDetails) {
  Login(anne, TypeGenreAuthentifiant::GAut_Net, "anne.durand");
  Login(anne, TypeGenreAuthentifiant::GAut_CAS, "ad-cas");
  using M = void (TRequetesVisuEleve::*)(uint32_t, std::string&);
  struct Cas {
    uint32_t eleve;
    M operation;
    const char* attendu;
  } cas[] = {
      {anne, &TRequetesVisuEleve::GetLoginNet, "anne.durand"},
      {anne, &TRequetesVisuEleve::GetLoginCAS, "ad-cas"},
      {bob, &TRequetesVisuEleve::GetLoginNet, ""},
      {anne, &TRequetesVisuEleve::GetIdentifiant, ""},
      {bob, &TRequetesVisuEleve::GetIdentifiant, "bm01"},
      {anne, &TRequetesVisuEleve::GetLieuNaissance, "Lyon"},
      {anne, &TRequetesVisuEleve::GetNationalite, "française"},
      {anne, &TRequetesVisuEleve::GetModaliteAdmission, "Sur titre"},
      {bob, &TRequetesVisuEleve::GetLieuNaissance, ""},
      {9999, &TRequetesVisuEleve::GetNationalite, ""},
  };
  for (const Cas& c : cas) {
    std::string texte = "avant";
    ((*visuEleve).*c.operation)(c.eleve, texte);
    EXPECT_EQ(texte, c.attendu) << c.eleve;
  }
  // These rows must run before bob's date is changed further down, since they expect an empty text
  // for a student without a birth date.
  struct Date {
    uint32_t eleve;
    const char* separateur;
    const char* attendu;
  } dates[] = {{anne, "/", "01/02/2010"}, {anne, "-", "01-02-2010"}, {anne, "", "01022010"},
               {bob, "/", ""},            {9999, "-", ""}};
  for (const Date& d : dates) {
    std::string texte = "avant";
    visuEleve->GetDateNaissance(d.eleve, d.separateur, texte);
    EXPECT_EQ(texte, d.attendu) << d.eleve << d.separateur;
  }
  // A stored value past the last date gives an empty text.
  TypeEleve e;
  eleves->LireArticleExistant(bob, e);
  e.InfoNaissance.Date = TDateTime(1e160);
  eleves->Modifier(bob, e);
  std::string texte = "avant";
  visuEleve->GetDateNaissance(bob, "/", texte);
  EXPECT_EQ(texte, "");
  // False asks for the letter and true for the word. An unknown number must give an empty text and
  // not the male default.
  visuEleve->GetSexe(anne, false, texte);
  EXPECT_EQ(texte, "F");
  visuEleve->GetSexe(anne, true, texte);
  EXPECT_EQ(texte, "Féminin");
  visuEleve->GetSexe(bob, false, texte);
  EXPECT_EQ(texte, "M");
  visuEleve->GetSexe(bob, true, texte);
  EXPECT_EQ(texte, "Masculin");
  visuEleve->GetSexe(9999, true, texte);
  EXPECT_EQ(texte, "");
}

}  // namespace

}  // namespace essai_model_requetes_visu_individus
