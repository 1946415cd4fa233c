// Staff: the logins of older files moved into identities, durations of
// older files in minutes, statuses and their weeks, the initial statuses
// and profile, the rubrics of older profiles.
#include <gtest/gtest.h>

#include "netbase/tables/NetTableKC_AutorisationProfesseur.h"
#include "netbase/tables/NetTableKC_Personnel.h"
#include "netbase/tables/NetTableKC_QuotitesProfesseur.h"
#include "netbase/tables/NetTableKC_StatutProfesseur.h"
#include "tests/netbase/tables/ServicesTablesKCEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_netbase_tables_tables_personnels {

using namespace kc;
using namespace essai_tables;

namespace {

// In these records the Net login, the CAS login and the password are fields of the staff member.
// Reading has to move them into separate identities. Fields not set here keep their initial
// values.
TypeNetPersonnelAvant11_0_0 PersonnelAncien(uint32_t ident, const std::string& nom, const std::string& login,
                                            const std::string& cas, const std::string& motDePasse) {
  TypeNetPersonnelAvant11_0_0 f;
  f.Ident = ident;
  f.Nom = nom;
  f.IdentifiantConnexion = login;
  f.IdentifiantCAS = cas;
  f.MotDePasse = motDePasse;
  return f;
}

// The staff member's identities as "Net login" or "CAS login", with "*" for
// a hidden password, in index order.
std::string Identites(TBaseXiTablesKC& b, uint32_t ident) {
  // The file ident is turned into the number by which identities refer to their owner. The text
  // ends with a blank after each identity and is empty when there is none, which the expected
  // values below reproduce.
  const uint32_t personnel = b.Personnels->NumeroDeIdent(ident);
  std::string texte;
  for (uint32_t n : b.Authentifiants->GetAuthentifiantsIndividu(personnel, TypeGenreConnexion::GConnex_Personnel)) {
    const TypeAuthentifiant& a = *b.Authentifiants->Donnees(n);
    texte += (a.GenreAuthentifiant == TypeGenreAuthentifiant::GAut_CAS ? "CAS " : "Net ") + a.Login.GetValeurEnClair() +
             (a.MasquerMDP ? "*" : "") + " ";
  }
  return texte;
}

}  // namespace

TEST(TablesPersonnels, LoginsOfOlderFilesMovedIntoIdentities) {
  TBaseTablesKC b(TypeVersion{10, 5, 0, 0});
  TNetXi* t = b.Instancier("PERSONNEL");
  ASSERT_EQ(t->ClassName(), std::string("TNetPersonnelAvant11_0_0"));
  // A staff identity already holds "dupont"; another kind holds "martin".
  TypePersonnel ancien;
  ancien.Nom = "Ancien";
  // This article exists before the section is read. Its identity takes the login "dupont" and it
  // counts in the total of six at the end.
  const uint32_t deja = b.Xi->Personnels->Creer(ancien);
  TypeAuthentifiant pris;
  pris.NumeroIndividu = deja;
  pris.GenreConnexion = TypeGenreConnexion::GConnex_Personnel;
  pris.Login.SetValeurEnClair("dupont");
  b.Xi->Authentifiants->Creer(pris);
  // Record 12 must come before 15: both derive "LeGoff" from the surname, so the first gets it and
  // the second becomes "LeGoff2". Record 13 has a password but nothing to build a login from.
  // Record 14 has no surname either, so only its CAS login is left.
  std::vector<TypeNetPersonnelAvant11_0_0> section = {
      PersonnelAncien(11, "Dupont", "dupont", "", "motdepasse-a"),
      PersonnelAncien(12, "Le Goff", "", "", ""),
      PersonnelAncien(13, "", "", "", "motdepasse-c"),
      PersonnelAncien(14, "", "", "jdoe@cas", "motdepasse-d"),
      PersonnelAncien(15, "Le Goff", "", "lg@cas", ""),
  };
  section[4].Prenoms = "Anne";  // another Le Goff
  const std::string rapport = Messages(LireSection(*t, SectionDe(section)));
  EXPECT_EQ(rapport, "");
  struct Cas {
    uint32_t ident;
    const char* identites;
  };
  const Cas cas[] = {
      {11, "Net dupont2* "},  // the login taken: suffixed
      {12, "Net LeGoff* "},   // no login: the surname without blanks
      {13, ""},               // neither login nor surname
      {14, "CAS jdoe@cas "},  // the CAS login alone
      {15, "Net LeGoff2* CAS lg@cas "},
  };
  // The whole identity text is compared, so an extra identity, a changed order or a password left
  // unhidden fails as well.
  for (const Cas& c : cas) EXPECT_EQ(Identites(*b.Xi, c.ident), c.identites) << c.ident;
  // The old password goes with the Net login; the CAS identity has none.
  const uint32_t dupont = b.Xi->Personnels->NumeroDeIdent(11);
  // The password is kept unchanged even though the login became "dupont2".
  EXPECT_EQ(b.Xi->Authentifiants->GetMotDePasseEnClair(dupont, TypeGenreConnexion::GConnex_Personnel), "motdepasse-a");
  const uint32_t cas14 = b.Xi->Authentifiants->GetAuthentifiantCAS(b.Xi->Personnels->NumeroDeIdent(14),
                                                                   TypeGenreConnexion::GConnex_Personnel);
  // The CAS identity is dereferenced on the next line, so the test stops here if it was not
  // created.
  ASSERT_NE(cas14, 0u);
  EXPECT_EQ(b.Xi->Authentifiants->Donnees(cas14)->MotDePasse.GetValeurEnClair(), "");
  // No clear password in the service calls' journal nor in the report.
  for (const std::string& entree : b.Journal) EXPECT_EQ(entree.find("motdepasse"), std::string::npos) << entree;
  // The staff records are all in.
  EXPECT_EQ(b.Xi->Personnels->GetNbArticles(), 6u);
}

TEST(TablesPersonnels, AFailedLoginMoveIsAReadErrorOfTheRecord) {
  TBaseTablesKC b(TypeVersion{10, 5, 0, 0});
  TNetXi* t = b.Instancier("PERSONNEL");
  // Set before the section is read, since the service is called while the record is being
  // converted.
  b.Authentifiant->Refuser = true;
  const std::string rapport =
      Messages(LireSection(*t, SectionDe(std::vector{PersonnelAncien(11, "Dupont", "dupont", "", "motdepasse-a")})));
  EXPECT_NE(rapport.find("refusé"), std::string::npos) << rapport;
  // The service's refusal reaches the report, but the password that was passed to it must not.
  EXPECT_EQ(rapport.find("motdepasse"), std::string::npos) << rapport;
  // The record is kept although its login could not be moved.
  EXPECT_EQ(b.Xi->Personnels->GetNbArticles(), 1u);
}

TEST(TablesPersonnels, DurationsOfOlderFilesInMinutes) {
  TBaseTablesKC b(TypeVersion{10, 9, 0, 0});
  const TReferences r = CreerReferences(*b.Xi);
  TNetXi* quotites = b.Instancier("QUOTITEPROF");
  TNetXi* statuts = b.Instancier("STATUTPROFESSEUR");
  ASSERT_EQ(quotites->ClassName(), std::string("TNetQuotitesProfesseurAvant11_0_0"));
  ASSERT_EQ(statuts->ClassName(), std::string("TNetStatutProfesseurAvant11_0_0"));
  // The current record type is used with the older reader: the layout is shared, and only the unit
  // of the values differs.
  TypeNetQuotitesProfesseur q;
  q.Ident = 1;
  q.IdentProfesseur = b.Xi->Ressources->IdentDeNumero(r.Prof);
  // Older values are hundredths of an hour, and minutes are value * 60 / 100: 150 gives 90, 125
  // gives 75. 101 gives 60.6, rounded to 61, and a negative value keeps its sign.
  const std::pair<int32_t, int32_t> valeurs[] = {{150, 90}, {125, 75}, {-150, -90}, {101, 61}, {0, 0}};
  for (size_t i = 0; i < std::size(valeurs); ++i) q.Quotites[i] = valeurs[i].first;
  EXPECT_EQ(Messages(LireSection(*quotites, SectionDe(std::vector{q}))), "");
  const TypeQuotitesProfesseur& lu = *b.Xi->Quotites->Donnees(b.Xi->Quotites->NumeroDeIdent(1));
  EXPECT_EQ(lu.NumeroProfesseur, r.Prof);
  // The file array starts at index 0 while GetValeur counts from 1, hence the shift by one.
  for (size_t i = 0; i < std::size(valeurs); ++i)
    EXPECT_EQ(lu.Quotites.GetValeur(static_cast<int>(i) + 1), valeurs[i].second) << valeurs[i].first;

  TypeNetStatutProfesseurAvant11_0_0 s;
  s.Ident = 1;
  s.Nom = "Agrégé";
  s.Quotite = 150;
  s.T1 = 125;
  s.T2Forfait = 100;
  s.T3 = 50;
  s.QuotiteHebdomadaire = 1800;
  // The smallest value shows the rounding: 1 gives 0.6 minutes, which becomes 1 and not 0.
  s.MaxT1ParSemaine = 1;
  s.MaxT1ParCycle = -150;
  s.DomaineApplication.AjouterIntervalle(1, 1);
  EXPECT_EQ(Messages(LireSection(*statuts, SectionDe(std::vector{s}))), "");
  const TypeStatutProfesseur& st = *b.Xi->StatutsProfesseurs->Donnees(b.Xi->StatutsProfesseurs->NumeroDeIdent(1));
  EXPECT_EQ(st.Nom, "Agrégé");
  // Gathered into one vector, the seven durations are compared at once. For example 1800 gives
  // 1080, and -150 gives -90.
  EXPECT_EQ((std::vector{st.Quotite, st.T1, st.T2Forfait, st.T3, st.QuotiteHebdomadaire, st.MaxT1ParSemaine,
                         st.MaxT1ParCycle}),
            (std::vector{90, 75, 60, 30, 1080, 1, -90}));
  EXPECT_EQ(st.DomaineApplication.NombreSemaines(), 1);  // week 1 alone stays
}

// An empty set of weeks is replaced by weeks 1 to 41 on conversion. A set that is not empty, even
// week 1 alone, is kept as it is.
TEST(TablesPersonnels, StatusWithoutWeeksAppliesInWeeks1To41) {
  TBaseTablesKC b;
  TNetXi* t = b.Instancier("STATUTPROFESSEUR");
  struct Cas {
    std::vector<int> semaines;
    TypeDomaine attendu;
  };
  TypeDomaine d1a41, d1;
  d1a41.AjouterIntervalle(1, 41);
  d1.AjouterIntervalle(1, 1);
  uint32_t ident = 0;
  for (const Cas& c : {Cas{{}, d1a41}, Cas{{1}, d1}}) {
    TypeNetStatutProfesseur f;
    f.Ident = ++ident;
    f.Nom = "S" + std::to_string(ident);
    for (int w : c.semaines) f.DomaineApplication.AjouterSemaine(w);
    TypeStatutProfesseur a;
    Intf<IResultat> e;
    // The conversion is called directly, without a section. The article is therefore a local one
    // and nothing is added to the table.
    t->ConvertirFichierVersXi(&f, &a, kModifCreation, e);
    EXPECT_TRUE(a.DomaineApplication == c.attendu) << ident;
  }
}

TEST(TablesPersonnels, InitialStatuses) {
  TBaseTablesKC b;
  b.Instancier("STATUTPROFESSEUR");
  // One refusal in the middle of the list shows that the creation goes on with the statuses after
  // it.
  b.StatutProfesseur->Refuse = "PETT";
  b.Xi->CreerArticlesInitiaux(&typeid(TXiStatutProfesseur), false);
  // The journal records the calls, refused ones included: PETT appears here although it is missing
  // from the table. The default is set last, once PEG exists.
  EXPECT_EQ(b.Journal,
            (std::vector<std::string>{"statut PEG 86100 50400 11070", "statut PETT 86100 50400 11070",
                                      "statut PEPTP électricité 86100 52920 11070",
                                      "statut PEPTP autre 86100 55440 11070", "statut Formateur EPS 86100 55440 11070",
                                      "statut Educateur sportif 86100 55440 11070", "defaut PEG 1"}));
  EXPECT_EQ(b.Xi->StatutsProfesseurs->GetNbArticles(), 5u);  // the refused one stays missing
  const uint32_t peg = b.Xi->StatutsProfesseurs->GetStatutParDefaut();
  ASSERT_NE(peg, 0u);
  EXPECT_EQ(b.Xi->StatutsProfesseurs->Donnees(peg)->Nom, "PEG");
  EXPECT_FALSE(b.Xi->StatutsProfesseurs->PeutSupprimerArticle(peg));  // in the initial set
  // Again: the statuses are found, the default kept.
  b.Journal.clear();
  // PETT is still missing and would now be accepted, yet the journal stays empty: with the second
  // argument true, no creation is requested.
  b.StatutProfesseur->Refuse.clear();
  b.Xi->CreerArticlesInitiaux(&typeid(TXiStatutProfesseur), true);
  EXPECT_TRUE(b.Journal.empty());
}

TEST(TablesPersonnels, InitialProfile) {
  // A new base: "Profil 1", predefined.
  {
    TBaseTablesKC b;
    b.Instancier("AUTORISATIONPROFESSEUR");
    b.Xi->CreerArticlesInitiaux(&typeid(TXiAutorisationProfesseur), false);
    EXPECT_EQ(b.Journal, std::vector<std::string>{"profil cree Profil 1"});
    const uint32_t p = b.Xi->Autorisations->GetAutorisationPredefinie();
    ASSERT_NE(p, 0u);
    EXPECT_EQ(b.Xi->Autorisations->Donnees(p)->Libelle, "Profil 1");
    // A predefined profile exists: nothing more.
    b.Journal.clear();
    // The journal was cleared just before, so anything found in it would come from this second
    // run.
    b.Xi->CreerArticlesInitiaux(&typeid(TXiAutorisationProfesseur), false);
    EXPECT_TRUE(b.Journal.empty());
  }
  // A user profile "Profil 1" becomes the predefined one, its rights kept.
  TBaseTablesKC b;
  b.Instancier("AUTORISATIONPROFESSEUR");
  TypeAutorisationProfesseur profil;
  b.Xi->Autorisations->InitialiserArticle(profil);
  profil.Libelle = "Profil 1";
  // Two rights are given distinct values so that the final comparison would notice if the profile
  // were replaced by a freshly initialised one.
  profil.Autorisations[TypeModeConnectionProfesseur::MCP_Net].Cours.AutoriserCreationCours = true;
  profil.Autorisations[TypeModeConnectionProfesseur::MCP_Net].Contenu.TailleMaxPieceJointe = 4096;
  const uint32_t n = b.Xi->Autorisations->Creer(profil);
  // With true the user's profile is left as it is and no predefined one appears. The call with
  // false further down does the conversion.
  b.Xi->CreerArticlesInitiaux(&typeid(TXiAutorisationProfesseur), true);
  EXPECT_EQ(b.Xi->Autorisations->GetAutorisationPredefinie(), 0u);  // the flag: nothing
  b.Xi->CreerArticlesInitiaux(&typeid(TXiAutorisationProfesseur), false);
  EXPECT_EQ(b.Journal, std::vector<std::string>{"profil modifie Profil 1"});
  // The number is unchanged and the count stays at 1, so the existing article was modified rather
  // than a second "Profil 1" created beside it.
  EXPECT_EQ(b.Xi->Autorisations->GetAutorisationPredefinie(), n);
  EXPECT_EQ(b.Xi->Autorisations->GetNbArticles(), 1u);
  EXPECT_TRUE(b.Xi->Autorisations->Donnees(n)->Autorisations == profil.Autorisations);
}

TEST(TablesPersonnels, RubricsOfProfilesOlderThan12_0_1) {
  TBaseTablesKC b(TypeVersion{12, 0, 0, 7});
  TNetXi* t = b.Instancier("AUTORISATIONPROFESSEUR");
  ASSERT_EQ(t->ClassName(), std::string("TNetAutorisationProfesseurAvant12_0_1"));
  TypeNetAutorisationProfesseurAvant12_0_1 f;
  f.Ident = 2;
  f.Libelle = "Vacataires";
  // A reference into f: the writes below go directly into the record that is read afterwards. It
  // hides the namespace of the same name until the end of the test.
  auto& kc = f.Autorisations[TypeModeConnectionProfesseur::MCP_KC];
  kc.Absence.AutoriserSaisie = true;
  kc.Absence.NombreLimiteJoursPrecedents = 3;
  kc.Autre.AccederLimiteProfesseurDuCoordinateur = true;
  // Set in the other mode than the rights above, so the checks would notice if the rights of the
  // two modes were mixed up.
  f.Autorisations[TypeModeConnectionProfesseur::MCP_Net].Cours.LimiterSaisieIndisponibilitesNombreSemaines = 5;
  EXPECT_EQ(Messages(LireSection(*t, SectionDe(std::vector{f}))), "");
  const TypeAutorisationProfesseur& lu = *b.Xi->Autorisations->Donnees(b.Xi->Autorisations->NumeroDeIdent(2));
  EXPECT_EQ(lu.Libelle, "Vacataires");
  // The record never sets this right, yet it must read back as true in both modes: the conversion
  // supplies it.
  for (TypeModeConnectionProfesseur mode :
       {TypeModeConnectionProfesseur::MCP_KC, TypeModeConnectionProfesseur::MCP_Net})
    EXPECT_TRUE(lu.Autorisations[mode].Absence.AutoriserSaisieSurAbsenceSecretaire);
  const auto& luKC = lu.Autorisations[TypeModeConnectionProfesseur::MCP_KC];
  EXPECT_TRUE(luKC.Absence.AutoriserSaisie);
  EXPECT_EQ(luKC.Absence.NombreLimiteJoursPrecedents, 3u);
  EXPECT_TRUE(luKC.Autre.AccederLimiteProfesseurDuCoordinateur);
  EXPECT_EQ(lu.Autorisations[TypeModeConnectionProfesseur::MCP_Net].Cours.LimiterSaisieIndisponibilitesNombreSemaines,
            5u);
}

}  // namespace essai_netbase_tables_tables_personnels
