// The web-publication settings' manager of initial articles with the real
// publication service: the default tree made in one run with every value at
// its default, a second run changing nothing, a user's value kept, a node of
// another type and obsolete nodes removed, the computed defaults (the
// establishment's name, the hours shown on screen), the display modes of
// files older than 10.0.0 kept as the user's choice, nothing with the flag.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "model/Etablissements.h"
#include "model/ParametresLibelleHeure.h"
#include "model/PublicationSurInternet.h"
#include "netbase/tables/NetTableKC_PublicationSurInternet.h"
#include "services/ServicesPublication.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_publication_articles_initiaux {

using TH = TypeHttpVariable;

// The state of a node, as the tests compare it.
struct TypeEtatNoeud {
  uint32_t Ident;
  TH Type;
  std::string Valeur, ValeurParDefaut;
  bool Publie, Modifie;
  bool operator==(const TypeEtatNoeud&) const = default;
};

class PublicationArticlesInitiaux : public essai_services::RacineDesServices {
 protected:
  void SetUp() override {
    RacineDesServices::SetUp();
    TSetupBaseXi::ChangerListeProxies(*Racine, &Liste);
    Service<TServicePublicationSurInternet>();
    Variables = Liste.GetService<IServicePublicationSurInternet>();
    ASSERT_TRUE(Variables);
  }
  void TearDown() override {
    Variables = nullptr;
    TSetupBaseXi::ChangerListeProxies(*Racine, nullptr);
    RacineDesServices::TearDown();
  }
  // One run of a manager for a file of that version.
  TGestionnaireArticlesInitiauxPublicationSurInternet& Executer(TypeVersion version = TypeVersion{14, 0, 0, 0},
                                                                bool sansCreation = false) {
    Gestionnaires.emplace_back(Nouveau<TGestionnaireArticlesInitiauxPublicationSurInternet>(Racine.get(), version));
    auto* g = static_cast<TGestionnaireArticlesInitiauxPublicationSurInternet*>(Gestionnaires.back().get());
    g->CreerArticlesObligatoires(sansCreation);
    return *g;
  }
  TXiPublicationSurInternet& T() { return *Racine->XiPublicationSurInternet(); }
  // The node of a path "Nom[i]/Nom/..." (0: none).
  uint32_t Noeud(const std::string& chemin) {
    uint32_t pere = 0, numero = 0;
    std::stringstream s(chemin);
    for (std::string pas; std::getline(s, pas, '/');) {
      uint32_t indice = 0;
      if (const size_t c = pas.find('['); c != std::string::npos) {
        indice = static_cast<uint32_t>(std::stoul(pas.substr(c + 1)));
        pas.resize(c);
      }
      numero = T().ChercherVariable(pere, pas, indice);
      if (!numero) return 0;
      pere = T().IdentDeNumero(numero);
    }
    return numero;
  }
  const TypePublicationSurInternet& D(const std::string& chemin) {
    const uint32_t n = Noeud(chemin);
    EXPECT_NE(n, 0u) << chemin;
    static const TypePublicationSurInternet vide;
    return n ? *T().Donnees(n) : vide;
  }
  std::map<uint32_t, TypeEtatNoeud> Etat() {
    std::map<uint32_t, TypeEtatNoeud> e;
    for (uint32_t n : T().GetNumerosArticles()) {
      const TypePublicationSurInternet& v = *T().Donnees(n);
      e[n] = {v.Ident, v.TypeVariable, v.Valeur, v.ValeurParDefaut, v.Publie, v.Modifie};
    }
    return e;
  }
  uint32_t Creer(uint32_t pere, const std::string& nom, uint32_t indice, TH type, const std::string& valeur,
                 bool modifie = false) {
    uint32_t n = 0;
    Variables->Creer(pere, nom, indice, valeur, type, n, true, modifie);
    return n;
  }
  uint32_t Ident(uint32_t numero) { return T().IdentDeNumero(numero); }

  Intf<IServicePublicationSurInternet> Variables;
  std::vector<Intf<IGestionnaireArticlesInitiaux>> Gestionnaires;
};

TEST_F(PublicationArticlesInitiaux, UneTableVideRecoitToutLArbreDansSonOrdreASesValeursParDefaut) {
  Executer();
  const std::vector<TNoeudPublicationParDefaut>& arbre = ArbrePublicationParDefaut();
  ASSERT_EQ(T().GetNbArticles(), arbre.size());
  // In the tree's order: the idents grow with it; every node at its
  // default, not changed, under the parent the tree gives.
  std::vector<uint32_t> idents;
  uint32_t precedent = 0;
  for (size_t i = 0; i < arbre.size(); ++i) {
    const TNoeudPublicationParDefaut& a = arbre[i];
    SCOPED_TRACE(a.Nom + "[" + std::to_string(a.Indice) + "] #" + std::to_string(i));
    const uint32_t pere = a.Pere < 0 ? 0 : idents[static_cast<size_t>(a.Pere)];
    const uint32_t n = T().ChercherVariable(pere, a.Nom, a.Indice);
    ASSERT_NE(n, 0u);
    const TypePublicationSurInternet& v = *T().Donnees(n);
    EXPECT_GT(v.Ident, precedent);
    precedent = v.Ident;
    idents.push_back(v.Ident);
    EXPECT_EQ(v.TypeVariable, a.Type);
    if (a.Calcule == TypeDefautPublication::Fixe) EXPECT_EQ(v.Valeur, a.Defaut);
    EXPECT_EQ(v.ValeurParDefaut, v.Valeur);
    EXPECT_EQ(v.Publie, a.Publie);
    EXPECT_FALSE(v.Modifie);
  }
  EXPECT_FALSE(TransactionOuverte());
}

// The tree against the published lists, node by node where they matter.
TEST_F(PublicationArticlesInitiaux, LArbreSuitLesListesPubliees) {
  Executer();
  const struct {
    const char* Chemin;
    TH Type;
    const char* Valeur;
    bool Publie;
  } cas[] = {
      {"PageAccueil/Entete.CouleurFond", TH::TypeHttpColor, "#EAE5DD", true},
      {"PageAccueil/AccesEspace[13]/NomEspace", TH::TypeHttpString, "Espace Parents", true},
      {"PageAccueil/AccesEspace[13]/Position", TH::TypeHttpCardinal, "5", true},
      {"Espace/PublierAide", TH::TypeHttpBoolean, "true", false},
      {"Espace/LongueurMotDePasse", TH::TypeHttpCardinal, "8", true},
      {"Espace[1]/AvecIdentification", TH::TypeHttpBoolean, "false", false},
      {"Espace[13]/AvecIdentification", TH::TypeHttpBoolean, "true", true},
      {"Espace[9]/NumeroGenreRessource", TH::TypeHttpCardinal, "8", true},
      {"Espace[2]/PeriodeConsultation", TH::TypeHttpDomaine, "1111111111111111111111111111111111111111111111111111",
       false},
      {"Espace[7]/OngletParDefaut/SousOnglet", TH::TypeHttpCardinal, "18", true},
      {"Espace/Onglet[3]/Onglet[39]/Libelle", TH::TypeHttpString, "Trombinoscope", true},
      {"Espace[1]/Onglet[2]", TH::TypeHttpCategorie, "", false},
      {"Espace[1]/Onglet[2]/Position", TH::TypeHttpCardinal, "3", true},
      {"Espace[2]/Onglet[3]/AvecMotDePasse", TH::TypeHttpBoolean, "false", true},
      {"Espace[2]/Onglet[3]/MotDePasse", TH::TypeHttpString, "", false},
      {"Espace[4]/Onglet[5]/Theme", TH::TypeHttpCardinal, "12", true},
      {"Espace[4]/Onglet[5]/Position", TH::TypeHttpCardinal, "3", true},
      {"PlanningGeneral/HorairesGrille", TH::TypeHttpEnsembleCardinal, nullptr, false},
      {"Personnel/AvecExportICAL", TH::TypeHttpBoolean, "true", true},
      {"Ressource/Recherche[1]/IntituleRecherche", TH::TypeHttpString, "Saisie du nom", true},
      {"Ressource[1]/Recherche[2]", TH::TypeHttpCategorie, "", false},
      {"Ressource[1]/Recherche[2]/IntituleRecherche", TH::TypeHttpString, "Saisie du libellé long", true},
      {"Ressource[1]/PeriodeConsultation.Ressource", TH::TypeHttpBoolean, "true", false},
      {"Ressource[1]/Contenus/Genre[2]/Position", TH::TypeHttpCardinal, "3", true},
      {"Ressource[2]/AfficherZonesIndisponibilites", TH::TypeHttpBoolean, "false", true},
      {"Ressource[2]/RechercheSecondaire[1]/NumeroGenreRecherche", TH::TypeHttpCardinal, "1", true},
      {"Ressource[3]/AvecLibelleLongSurBandeau", TH::TypeHttpBoolean, "true", false},
      {"Ressource[3]/Affichage[2]/NombreGenresEditable", TH::TypeHttpCardinal, "9", false},
      {"Ressource[3]/Affichage[3]/NombreGenresEditable", TH::TypeHttpCardinal, "8", false},
      {"Ressource/Affichage[2]/AfficherCoursNonPlace", TH::TypeHttpBoolean, "true", true},
      {"Ressource/Affichage[2]/Genre[16]", TH::TypeHttpCategorie, "", false},
      {"Ressource/Affichage[2]/Genre[16]/ParametreAffichage", TH::TypeHttpEnsembleCardinal, "[4]", true},
      {"Ressource/Affichage/Genre[8]/NumeroGenre", TH::TypeHttpCardinal, "8", true},
      {"Ressource[7]/Affichage[3]/Genre", TH::TypeHttpCategorie, "", false},
      {"Ressource[3]/Affichage[3]/Genre", TH::TypeHttpCategorie, "", true},
      {"OngletGeneral[21]/NumeroGenreRessource", TH::TypeHttpCardinal, "7", true},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Chemin);
    const TypePublicationSurInternet& v = D(c.Chemin);
    EXPECT_EQ(v.TypeVariable, c.Type);
    if (c.Valeur) EXPECT_EQ(v.Valeur, c.Valeur);
    EXPECT_EQ(v.Publie, c.Publie);
  }
  // Nodes the lists leave out.
  for (const char* absent : {"Ressource[2]/Recherche", "Ressource[2]/PeriodeConsultation",
                             "Ressource[2]/ActiverPeriodeConsultation", "Espace[4]/Onglet[2]/Libelle",
                             "Ressource/Affichage/Genre[4]/ParametreAffichage", "Espace[5]/Theme",
                             "Ressource[3]/RechercheSecondaire[1]"})
    EXPECT_EQ(Noeud(absent), 0u) << absent;
  // The root categories, in order; Espace[4] holds exactly four tabs.
  std::vector<std::string> racine;
  for (uint32_t n : T().GetNumerosArticles())
    if (T().Donnees(n)->IdentPere == 0)
      racine.push_back(T().Donnees(n)->Nom + "[" + std::to_string(T().Donnees(n)->Indice) + "]");
  EXPECT_EQ(racine, (std::vector<std::string>{
                        "Divers[0]",       "PageAccueil[0]",     "Espace[0]",         "Espace[5]",
                        "Espace[1]",       "Espace[6]",          "Espace[13]",        "Espace[2]",
                        "Espace[7]",       "Espace[8]",          "Espace[9]",         "Espace[4]",
                        "PlanningGeneral[0]", "Personnel[0]",    "Ressource[0]",      "Ressource[1]",
                        "Ressource[2]",    "Ressource[3]",       "Ressource[7]",      "OngletGeneral[0]",
                        "OngletGeneral[1]", "OngletGeneral[2]",  "OngletGeneral[3]",  "OngletGeneral[4]",
                        "OngletGeneral[5]", "OngletGeneral[21]"}));
  int onglets = 0;
  const uint32_t espace4 = Ident(Noeud("Espace[4]"));
  for (uint32_t n : T().GetNumerosArticles())
    onglets += T().Donnees(n)->IdentPere == espace4 && T().Donnees(n)->Nom == "Onglet";
  EXPECT_EQ(onglets, 4);
}

TEST_F(PublicationArticlesInitiaux, UnSecondPassageNeChangeRien) {
  Executer();
  const auto avant = Etat();
  Executer();
  EXPECT_EQ(Etat(), avant);
}

TEST_F(PublicationArticlesInitiaux, LaValeurDUnUtilisateurEtSaPublicationSontGardees) {
  Executer();
  const uint32_t n = Noeud("PageAccueil/EnteteHauteurFixe");
  ASSERT_NE(n, 0u);
  Variables->ModifierValeur(n, "200", true);
  Variables->ModifierPublie(n, false, true);
  // A node no user changed, put off its default, comes back to it.
  const uint32_t m = Noeud("PageAccueil/NomEtablissementTailleTexte");
  Variables->ModifierValeur(m, "12", false);
  Variables->ModifierPublie(m, false, false);
  Executer();
  EXPECT_EQ(T().Donnees(n)->Valeur, "200");
  EXPECT_EQ(T().Donnees(n)->ValeurParDefaut, "150");
  EXPECT_FALSE(T().Donnees(n)->Publie);
  EXPECT_TRUE(T().Donnees(n)->Modifie);
  EXPECT_EQ(T().Donnees(m)->Valeur, "26");
  EXPECT_EQ(T().Donnees(m)->ValeurParDefaut, "26");
  EXPECT_TRUE(T().Donnees(m)->Publie);
}

// A node of the right name and index but another type is left for the run,
// then removed unless another node refers to it; obsolete nodes go, a
// subtree three levels deep over successive passes.
TEST_F(PublicationArticlesInitiaux, NoeudsDAutreTypeEtObsoletesSupprimes) {
  const uint32_t divers = Creer(0, "Divers", 0, TH::TypeHttpCategorie, "");
  const uint32_t mauvais = Creer(Ident(divers), "NomEtablissement", 0, TH::TypeHttpCardinal, "3");
  const uint32_t pageAccueil = Creer(0, "PageAccueil", 0, TH::TypeHttpString, "x");
  const uint32_t fils = Creer(Ident(pageAccueil), "Ancien", 0, TH::TypeHttpBoolean, "true");
  const uint32_t a = Creer(0, "Obsolete", 0, TH::TypeHttpCategorie, "");
  const uint32_t b = Creer(Ident(a), "Niveau2", 0, TH::TypeHttpCategorie, "");
  const uint32_t c = Creer(Ident(b), "Niveau3", 0, TH::TypeHttpCardinal, "1");
  // The tree is made under a kept PageAccueil of the wrong type, whose
  // children refer to it: it stays; NomEtablissement of the wrong type goes.
  Executer();
  EXPECT_FALSE(T().ArticleExiste(mauvais));
  EXPECT_TRUE(T().ArticleExiste(pageAccueil));
  EXPECT_EQ(T().Donnees(pageAccueil)->TypeVariable, TH::TypeHttpString);
  EXPECT_FALSE(T().ArticleExiste(fils));
  for (uint32_t n : {a, b, c}) EXPECT_FALSE(T().ArticleExiste(n));
  // The next run makes NomEtablissement again with its type.
  Executer();
  EXPECT_EQ(D("Divers/NomEtablissement").TypeVariable, TH::TypeHttpString);
}

TEST_F(PublicationArticlesInitiaux, AvecLIndicateurRienNEstFait) {
  const uint32_t obsolete = Creer(0, "Obsolete", 0, TH::TypeHttpCardinal, "1");
  Executer(TypeVersion{14, 0, 0, 0}, true);
  EXPECT_EQ(T().GetNbArticles(), 1u);
  EXPECT_TRUE(T().ArticleExiste(obsolete));
}

TEST_F(PublicationArticlesInitiaux, LeNomDeLEtablissementCourantSuivi) {
  // Without a current establishment, the table's default name.
  TXiEtablissement* etablissements = Racine->XiEtablissement();
  ASSERT_EQ(etablissements->NumeroEtablissementPrincipal(), 0u);
  Executer();
  EXPECT_EQ(D("Divers/NomEtablissement").Valeur, TXiEtablissement::GetNomParDefaut());
  TypeEtablissement principal;
  etablissements->InitialiserArticle(principal);
  principal.Nom = "Premier nom";
  const uint32_t courant = etablissements->Creer(principal);
  etablissements->SetNumeroEtablissementPrincipal(courant);
  const auto renommer = [&](const std::string& nom) {
    TypeEtablissement e = *etablissements->Donnees(courant);
    e.Nom = nom;
    etablissements->Modifier(courant, e);
  };
  renommer("Université de Bouclage");
  Executer();
  EXPECT_EQ(D("Divers/NomEtablissement").Valeur, "Université de Bouclage");
  renommer("Institut de Bouclage");
  Executer();
  EXPECT_EQ(D("Divers/NomEtablissement").Valeur, "Institut de Bouclage");
  // Once a user chose the name, it stays.
  Variables->ModifierValeur(Noeud("Divers/NomEtablissement"), "Mon école", true);
  renommer("Troisième nom");
  Executer();
  EXPECT_EQ(D("Divers/NomEtablissement").Valeur, "Mon école");
}

TEST_F(PublicationArticlesInitiaux, HorairesDesLibellesAffichesAEcran) {
  TParametresLibelleHeure* libelles = Racine->ParametresLibelleHeure();
  const int32_t derniere = Racine->ParametresTemps()->GetDernierePlaceJour();
  ASSERT_GE(derniere, 3);
  for (int32_t p = 0; p <= derniere; ++p) {
    libelles->SetVisibleEcranVespra(H_Debut, p, p == 1 || p == 2 || p == 3);
    libelles->SetVisibleEcranPlanning(H_Debut, p, p == 0 || p == 2);
  }
  Executer();
  EXPECT_EQ(D("PlanningGeneral/HorairesGrille").Valeur, "[1..3]");
  EXPECT_EQ(D("PlanningGeneral/HorairesPlanning").Valeur, "[0,2]");
  for (int32_t p = 0; p <= derniere; ++p) {
    libelles->SetVisibleEcranVespra(H_Debut, p, false);
    libelles->SetVisibleEcranPlanning(H_Debut, p, false);
  }
  Executer();
  EXPECT_EQ(D("PlanningGeneral/HorairesGrille").Valeur, "[]");
  EXPECT_EQ(D("PlanningGeneral/HorairesPlanning").Valeur, "[]");
  EXPECT_EQ(D("PlanningGeneral/HorairesGrille").ValeurParDefaut, "[]");
}

// A 9.x file whose display mode a user changed (bits 0 and 2): the
// converted set is kept as the user's choice, the default value the
// program's, and a later opening in the current version keeps it.
TEST_F(PublicationArticlesInitiaux, ModeDAffichageDUnFichierAncienGardeCommeChoixDeLUtilisateur) {
  Executer();
  const uint32_t genre = Noeud("Ressource[1]/Affichage[2]/Genre[1]");
  ASSERT_NE(genre, 0u);
  Creer(Ident(genre), "ModeAffichage", 0, TH::TypeHttpEnsemble, "[0,2]", true);
  // An unchanged mode is not converted.
  const uint32_t autre = Noeud("Ressource/Affichage/Genre[2]");
  Creer(Ident(autre), "ModeAffichage", 0, TH::TypeHttpEnsemble, "[1]", false);
  Executer(TypeVersion{9, 0, 0, 0});
  const TypePublicationSurInternet& p = D("Ressource[1]/Affichage[2]/Genre[1]/ParametreAffichage");
  EXPECT_EQ(p.Valeur, "[2..3]");
  EXPECT_EQ(p.ValeurParDefaut, "[4]");
  EXPECT_TRUE(p.Modifie);
  EXPECT_EQ(D("Ressource/Affichage/Genre[2]/ParametreAffichage").Valeur, "[4]");
  // The old modes are gone.
  EXPECT_EQ(Noeud("Ressource[1]/Affichage[2]/Genre[1]/ModeAffichage"), 0u);
  EXPECT_EQ(Noeud("Ressource/Affichage/Genre[2]/ModeAffichage"), 0u);
  Executer();
  EXPECT_EQ(D("Ressource[1]/Affichage[2]/Genre[1]/ParametreAffichage").Valeur, "[2..3]");
}

}  // namespace kc::essai_publication_articles_initiaux
