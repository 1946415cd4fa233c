/*
 * Tests the luminous panels and the three kinds of record attached to them: the information they
 * show, the resources they are linked to and their logins. The fixture takes its tables from
 * TBaseEssai and adds helpers that create one record and return its number, which the tests pass
 * on as references. Most tests create records out of order, so that the expected lists reveal the
 * sort order of each query. Lookups that find nothing return 0 or an empty list, while refused
 * creations throw.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/model/BaseEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_panneaux_lumineux {

using namespace kc;

namespace {

using VN = std::vector<uint32_t>;
using GA = TypeGenreAffichePanneau;

struct Panneaux : ::testing::Test, essai::TBaseEssai {
  // Only the name differs from the table's defaults, so a refused creation here points to the
  // name.
  uint32_t Panneau(const std::string& nom) {
    TypePanneauLumineux p;
    panneauxLumineux->InitialiserArticle(p);
    p.Nom = nom;
    return panneauxLumineux->Creer(p);
  }
  // The two orders place the information on the panel: the first one groups, the second one ranks
  // within the group.
  uint32_t Info(uint32_t panneau, GA genre, int32_t ordre1, int32_t ordre2) {
    TypeInfoAfficheePanneauLumineux i;
    infosPanneaux->InitialiserArticle(i);
    i.NumeroPanneauLumineux = panneau;
    i.GenreAffiche = genre;
    i.OrdreNiveau1 = ordre1;
    i.OrdreNiveau2 = ordre2;
    i.Visible = true;
    return infosPanneaux->Creer(i);
  }
  uint32_t Lien(uint32_t panneau, uint32_t ressource) {
    TypeRelationPanneauLumineuxRessource r;
    r.NumeroPanneauLumineux = panneau;
    r.NumeroRessource = ressource;
    return ressourcesPanneaux->Creer(r);
  }
  // The connection kind decides what the individual's number refers to: a panel for
  // GConnex_PanneauLumineux, a student for GConnex_Eleve.
  uint32_t Login(uint32_t individu, TypeGenreConnexion connexion, TypeGenreAuthentifiant genre,
                 const std::string& login) {
    TypeAuthentifiant a;
    a.NumeroIndividu = individu;
    a.GenreConnexion = connexion;
    a.GenreAuthentifiant = genre;
    a.Login.SetValeurEnClair(login);
    return authentifiants->Creer(a);
  }
};

TEST_F(Panneaux, DefaultsOfANewPanel) {
  TypePanneauLumineux p;
  // A leftover value, to show that InitialiserArticle also clears a record that has already been
  // used.
  p.NomEtablissement = "reste";
  panneauxLumineux->InitialiserArticle(p);
  EXPECT_EQ(p.NombreHeureAffiche, 6);  // 2 places per hour
  EXPECT_EQ(p.IntervalleDefilement, 120);
  EXPECT_EQ(p.NaturedesCours, TypeEnsembleNatureCours{TypeNatureCours::nc_Cours});
  EXPECT_EQ(p.Proprietaire, copie);
  EXPECT_EQ(p.NomEtablissement, "");
  EXPECT_EQ(p.NomPage, "<<Date>> <<Heure>>");
  EXPECT_EQ(p.Theme, TypeTheme::Souris);
  EXPECT_EQ(p.JeuxPolice, TypeJeuxCouleurPolice::jcp_TexteClairFondFonce);
  EXPECT_EQ(p.CoefPolice, 100);
  EXPECT_FALSE(p.MemoAffiche);
  EXPECT_TRUE(p.EstPublie);

  // The span follows the grid: 4 places per hour, and places longer than
  // an hour (0 per hour).
  struct Cas {
    // The expected span is three times the whole number of places per hour: 40 / 10 = 4 gives 12,
    // 20 / 10 = 2 gives 6, and 5 / 10 is cut to 0 and gives 0.
    int32_t placesParJour, heuresParJour, attendu;
  } cas[] = {{40, 10, 12}, {20, 10, 6}, {5, 10, 0}};
  for (const Cas& c : cas) {
    temps.SetHeuresParJour(c.heuresParJour);
    temps.SetPlacesParJour(c.placesParJour);
    panneauxLumineux->InitialiserArticle(p);
    EXPECT_EQ(p.NombreHeureAffiche, c.attendu) << c.placesParJour;
  }
}

TEST_F(Panneaux, UniqueNames) {
  const uint32_t hall = Panneau("Hall");
  // Names are compared without regard to case.
  EXPECT_THROW(Panneau("HALL"), EExceptionCreationImpossible);
  EXPECT_NE(Panneau("Entrée"), hall);
}

TEST_F(Panneaux, InformationShownInOrder) {
  const uint32_t hall = Panneau("Hall");
  const uint32_t accueil = Panneau("Accueil");
  // Created in a different order from the one shown: the subject, made fourth, has orders (1, 0)
  // and must come first.
  const uint32_t salle = Info(hall, GA::gap_Salle, 2, 0);
  const uint32_t salleNom = Info(hall, GA::gap_SalleNom, 2, 1);
  const uint32_t salleCode = Info(hall, GA::gap_SalleCode, 2, 2);
  const uint32_t matiere = Info(hall, GA::gap_Matiere, 1, 0);
  const uint32_t site = Info(hall, GA::gap_Site, 3, 0);
  // Both the kind and the orders (1, 0) are already used on the other panel, so uniqueness applies
  // within one panel.
  const uint32_t autre = Info(accueil, GA::gap_Salle, 1, 0);
  // One record per kind of information, one per pair of orders.
  EXPECT_THROW(Info(hall, GA::gap_Salle, 9, 9), EExceptionCreationImpossible);
  // The kind is new, but the orders (2, 1) belong to salleNom.
  EXPECT_THROW(Info(hall, GA::gap_Type, 2, 1), EExceptionCreationImpossible);
  // Information must belong to a panel; 0 is not accepted as "none".
  EXPECT_THROW(Info(0, GA::gap_Type, 9, 9), Exception);

  EXPECT_EQ(infosPanneaux->GetInfoAffichee(hall, GA::gap_SalleNom), salleNom);
  // Also shows that the refused creations of this kind left no record.
  EXPECT_EQ(infosPanneaux->GetInfoAffichee(hall, GA::gap_Type), 0u);
  EXPECT_EQ(infosPanneaux->GetInfoAffichee(accueil, GA::gap_Salle), autre);
  EXPECT_EQ(infosPanneaux->GetInfosAffichees(hall), (VN{matiere, salle, salleNom, salleCode, site}));
  // Keeps the records whose first order is 2 and sorts them by the second: 0, 1, 2.
  EXPECT_EQ(infosPanneaux->GetInfosAfficheesNiveau1(hall, 2), (VN{salle, salleNom, salleCode}));
  EXPECT_EQ(infosPanneaux->GetInfosAfficheesNiveau1(hall, 4), VN{});
  EXPECT_EQ(infosPanneaux->GetInfosAffichees(accueil), VN{autre});
  // A panel that shows something is kept.
  EXPECT_THROW(panneauxLumineux->SupprimerArticle(hall), Exception);
}

TEST_F(Panneaux, ResourcesShown) {
  const uint32_t hall = Panneau("Hall");
  const uint32_t accueil = Panneau("Accueil");
  const uint32_t b12 = Ressource(TypeGenreRessource::Salle, "B12");
  const uint32_t prof = Ressource(TypeGenreRessource::Professeur, "Leroy");
  const uint32_t seule = Ressource(TypeGenreRessource::Salle, "Seule");
  // Created before the links of hall, so accueil must lead the panels of b12 although hall is the
  // older panel.
  const uint32_t l3 = Lien(accueil, b12);
  const uint32_t l1 = Lien(hall, prof);
  const uint32_t l2 = Lien(hall, b12);
  // A panel and a resource can be linked only once, while the same resource may appear on several
  // panels.
  EXPECT_THROW(Lien(hall, b12), EExceptionCreationImpossible);
  EXPECT_EQ(ressourcesPanneaux->GetRelation(hall, prof), l1);
  EXPECT_EQ(ressourcesPanneaux->GetRelation(accueil, prof), 0u);
  // l2 leads although it was created after l1, because b12 was created before prof.
  EXPECT_EQ(ressourcesPanneaux->GetRelationsPanneau(hall), (VN{l2, l1}));  // by resource
  // In the order of the links, not of the panels.
  EXPECT_EQ(ressourcesPanneaux->GetPanneauxRessource(b12), (VN{accueil, hall}));
  EXPECT_EQ(ressourcesPanneaux->GetPanneauxRessource(prof), VN{hall});
  // A resource without any link gives an empty list, not an error.
  EXPECT_EQ(ressourcesPanneaux->GetPanneauxRessource(seule), VN{});
  (void)l3;
}

TEST_F(Panneaux, LoginsThroughTheAuthenticationTable) {
  using C = TypeGenreConnexion;
  using A = TypeGenreAuthentifiant;
  const uint32_t hall = Panneau("Hall");
  const uint32_t accueil = Panneau("Accueil");
  const uint32_t a = Login(hall, C::GConnex_PanneauLumineux, A::GAut_Net, "ecran.hall");
  Login(accueil, C::GConnex_PanneauLumineux, A::GAut_CAS, "ecran.accueil");
  const uint32_t e = Eleve("Martin");
  // Student and panel numbers come from different tables and may coincide, so the connection kind
  // must tell the logins apart.
  Login(e, C::GConnex_Eleve, A::GAut_Net, "martin");
  EXPECT_EQ(requetesPanneaux->GetAuthentifiantPanneau(hall), a);
  // The panel does have a login, but the search only accepts the GAut_Net kind.
  EXPECT_EQ(requetesPanneaux->GetAuthentifiantPanneau(accueil), 0u);  // CAS only
  EXPECT_EQ(requetesPanneaux->GetPanneauDeLogin("ecran.hall"), hall);
  // The login is found whatever its case.
  EXPECT_EQ(requetesPanneaux->GetPanneauDeLogin("ECRAN.Hall"), hall);
  EXPECT_EQ(requetesPanneaux->GetPanneauDeLogin("ecran.accueil"), 0u);
  EXPECT_EQ(requetesPanneaux->GetPanneauDeLogin("martin"), 0u);  // a student's login
  // An empty login matches no panel, even though accueil has no GAut_Net login.
  EXPECT_EQ(requetesPanneaux->GetPanneauDeLogin(""), 0u);
  // The login's individual is a panel of the panels table.
  EXPECT_THROW(Login(99, C::GConnex_PanneauLumineux, A::GAut_Net, "fantome"), Exception);
}

}  // namespace

}  // namespace essai_model_panneaux_lumineux
