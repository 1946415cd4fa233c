// The access of the connected user to protected rooms: owner, administrator
// of the current data server, access records of the user and of the user's
// group, simulations; and the one container of a resource.
#include <gtest/gtest.h>

#include "model/AutorisationsProfesseurs.h"
#include "model/BaseXiKC.h"
#include "model/Partitions.h"
#include "model/Protections.h"
#include "placement/AccesSalles.h"
#include "tests/model/BaseTransEssai.h"
#include "tests/model/BaseUtilisateursEssai.h"

using namespace kc;

namespace {

// Who is connected: a user of the users base by number.
class TConnecteEssai : public TImplemente<TObjetInterfacable, IGestionUtilisateurConnecte> {
 public:
  uint32_t GetNumeroUtilisateur() override { return Numero; }
  uint32_t Numero = 0;
};

class AccesSalles : public ::testing::Test {
 protected:
  void SetUp() override {
    Connecte = NouvelleInterface<IGestionUtilisateurConnecte, TConnecteEssai>();
    Racine = TBaseXiKC::Creer(0, Connecte);
    Racine->InitialiserParametres();
    Racine->CreerArticlesInitiaux(nullptr, false);
    Utilisateur = Base.Utilisateur("dupont");
    static_cast<TConnecteEssai*>(Connecte.get())->Numero = Utilisateur;
    TypeCopieUtilisateur c;
    Racine->XiCopieUtilisateur()->InitialiserArticle(c);
    c.NoOriginal = Utilisateur;
    c.Nom = "Dupont";
    Copie = Racine->XiCopieUtilisateur()->Creer(c);
    c.NoOriginal = Base.Utilisateur("autre");
    c.Nom = "Autre";
    AutreCopie = Racine->XiCopieUtilisateur()->Creer(c);
    TypeRessource r;
    Racine->XiRessource()->InitialiserRessource(r, TypeGenreRessource::Salle);
    r.Nom = "Salle du conseil";
    r.Protection = TypeProtectionAcces::AccesProtege;
    r.Proprietaire = AutreCopie;
    Salle = Racine->XiRessource()->Creer(r);
  }
  uint32_t Acces(TypeGenreAdministre genre, uint32_t numero) {
    TypeProtectionRessource p;
    Racine->XiProtectionRessource()->InitialiserArticle(p);
    p.GenreRessource = TypeGenreRessource::Salle;
    p.NumeroRessource = Salle;
    p.Administre = {genre, numero};
    return Racine->XiProtectionRessource()->Creer(p);
  }
  void Modifier(const std::function<void(TypeRessource&)>& f) {
    TypeRessource r = *Racine->XiRessource()->Donnees(Salle);
    f(r);
    Racine->XiRessource()->Modifier(Salle, r);
  }

  essai::TBaseUtilisateursInstallee Base;
  Intf<IGestionUtilisateurConnecte> Connecte;
  TPossede<TBaseXiKC> Racine;
  uint32_t Utilisateur = 0, Copie = 0, AutreCopie = 0, Salle = 0;
};

}  // namespace

TEST_F(AccesSalles, SalleProtegee) {
  EXPECT_TRUE(AccesSalleInterdit(Racine.get(), Salle));
  // A room that is not protected, and anything but a room, is open.
  Modifier([](TypeRessource& r) { r.Protection = TypeProtectionAcces::AccesLibre; });
  EXPECT_FALSE(AccesSalleInterdit(Racine.get(), Salle));
  Modifier([](TypeRessource& r) {
    r.Protection = TypeProtectionAcces::AccesProtege;
    r.Genre = TypeGenreRessource::Classe;
  });
  EXPECT_FALSE(AccesSalleInterdit(Racine.get(), Salle));
  Modifier([](TypeRessource& r) { r.Genre = TypeGenreRessource::Salle; });
  // Its owner.
  Modifier([&](TypeRessource& r) { r.Proprietaire = Copie; });
  EXPECT_FALSE(AccesSalleInterdit(Racine.get(), Salle));
  Modifier([&](TypeRessource& r) { r.Proprietaire = AutreCopie; });
  // An access record of the user; of another user does not count.
  const uint32_t autre = Acces(TypeGenreAdministre::User, AutreCopie);
  EXPECT_TRUE(AccesSalleInterdit(Racine.get(), Salle));
  const uint32_t sien = Acces(TypeGenreAdministre::User, Copie);
  EXPECT_FALSE(AccesSalleInterdit(Racine.get(), Salle));
  EXPECT_TRUE(ExisteAccesRessource(Racine.get(), Salle, {TypeGenreAdministre::User, Copie}));
  Racine->XiProtectionRessource()->SupprimerArticle(sien);
  Racine->XiProtectionRessource()->SupprimerArticle(autre);
  // An access record of the user's group on the current data server.
  const uint32_t groupe = Base.Groupe("Enseignants", TypeGenreAutorisation::GA_Modif);
  Base.Affecter(Utilisateur, groupe, Base.Recherche().FServeur);
  EXPECT_TRUE(AccesSalleInterdit(Racine.get(), Salle));
  TypeCopieGroupeUtilisateur cg;
  Racine->XiCopieGroupeUtilisateur()->InitialiserArticle(cg);
  cg.NoOriginal = groupe;
  cg.Nom = "Enseignants";
  const uint32_t copieGroupe = Racine->XiCopieGroupeUtilisateur()->Creer(cg);
  EXPECT_TRUE(AccesSalleInterdit(Racine.get(), Salle));
  Acces(TypeGenreAdministre::Grp, copieGroupe);
  EXPECT_FALSE(AccesSalleInterdit(Racine.get(), Salle));
  EXPECT_TRUE(AccesSalleAutorise(Racine.get(), Salle, {TypeGenreAdministre::Grp, copieGroupe}));
  EXPECT_FALSE(AccesSalleAutorise(Racine.get(), Salle, {TypeGenreAdministre::User, AutreCopie + 100}));
}

TEST_F(AccesSalles, AdministrateurEtSimulation) {
  const uint32_t admins = Base.Groupe("Administration", TypeGenreAutorisation::GA_Admin);
  Base.Affecter(Utilisateur, admins, Base.Recherche().FServeur);
  EXPECT_FALSE(AccesSalleInterdit(Racine.get(), Salle));
  // Nobody connected: forbidden, but never during a simulation.
  static_cast<TConnecteEssai*>(Connecte.get())->Numero = 0;
  EXPECT_TRUE(AccesSalleInterdit(Racine.get(), Salle));
  Intf<essai::TBaseTransEssai> trans(Nouveau<essai::TBaseTransEssai>(Racine.get()));
  TSetupBaseXi::SetBaseTrans(*Racine, trans.get());
  trans->FOccupee = true;
  EXPECT_FALSE(AccesSalleInterdit(Racine.get(), Salle));
  trans->FOccupee = false;
  EXPECT_TRUE(AccesSalleInterdit(Racine.get(), Salle));
  TSetupBaseXi::SetBaseTrans(*Racine, nullptr);
  // A number naming nothing is not forbidden.
  EXPECT_FALSE(AccesSalleInterdit(Racine.get(), Salle + 100));
}

TEST_F(AccesSalles, ConteneurUnique) {
  const auto salle = [&](const char* nom) {
    TypeRessource r;
    Racine->XiRessource()->InitialiserRessource(r, TypeGenreRessource::Salle);
    r.Nom = nom;
    return Racine->XiRessource()->Creer(r);
  };
  const auto lier = [&](uint32_t a, uint32_t b) {
    TypeRelationRessources r;
    Racine->XiRelationRessources()->InitialiserArticle(r);
    r.GenreRessource1 = Racine->XiRessource()->GetGenre(a);
    r.NumeroRessource1 = a;
    r.GenreRessource2 = Racine->XiRessource()->GetGenre(b);
    r.NumeroRessource2 = b;
    Racine->XiRelationRessources()->Creer(r);
  };
  const uint32_t g1 = salle("G1"), g2 = salle("G2"), s = salle("s");
  uint32_t conteneur = 99;
  lier(s, s);  // its self relation does not count
  EXPECT_FALSE(ConteneurUniqueDeRessource(Racine.get(), s, TypeGenreRessource::Salle, conteneur));
  EXPECT_EQ(conteneur, 0u);
  lier(g1, s);
  EXPECT_TRUE(ConteneurUniqueDeRessource(Racine.get(), s, TypeGenreRessource::Salle, conteneur));
  EXPECT_EQ(conteneur, g1);
  EXPECT_FALSE(ConteneurUniqueDeRessource(Racine.get(), s, TypeGenreRessource::Groupe, conteneur));
  lier(g2, s);
  EXPECT_FALSE(ConteneurUniqueDeRessource(Racine.get(), s, TypeGenreRessource::Salle, conteneur));
  EXPECT_EQ(conteneur, 0u);
}
