// The access of the connected user to protected rooms: owner, administrator
// of the current data server, access records of the user and of the user's
// group, simulations; the same for protected courses; and the one container
// of a resource.
#include <gtest/gtest.h>

#include "model/AutorisationsProfesseurs.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/Partitions.h"
#include "model/Protections.h"
#include "placement/AccesSalles.h"
#include "placement/SupTestsCours.h"
#include "tests/model/BaseTransEssai.h"
#include "tests/placement/RacineEssai.h"
#include "tests/placement/UtilisateursEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_placement_acces_salles {

using namespace kc;

namespace {

using essai_utilisateurs::TConnecteEssai;

class AccesSalles : public ::testing::Test, public essai_utilisateurs::TRacineAvecUtilisateurs {
 protected:
  void SetUp() override {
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

  uint32_t Salle = 0;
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

// A protected course and who may use it: its owner, the administrators of
// the current data server, an access record of the user or of the user's
// group (kept on the parent of a child course); nobody connected may not,
// a simulation changes nothing.
TEST_F(AccesSalles, CoursProtege) {
  const essai_placement::TypeReferencesCours refs = essai_placement::CreerReferencesCours(*Racine);
  const auto cours = [&](TypeParenteCours parente) { return CoursProtege(refs, parente); };
  const uint32_t pere = cours(TypeParenteCours::CoursPere), fils = cours(TypeParenteCours::CoursFils);
  TypeRelationParenteCours parente;
  Racine->XiRelationParenteCours()->InitialiserArticle(parente);
  parente.NumeroCoursPere = pere;
  parente.NumeroCoursFils = fils;
  Racine->XiRelationParenteCours()->Creer(parente);
  const auto acces = [&](uint32_t c, TypeGenreAdministre genre, uint32_t numero) {
    TypeProtectionCours p;
    Racine->XiProtectionCours()->InitialiserArticle(p);
    p.NumeroCours = c;
    p.Administre = {genre, numero};
    return Racine->XiProtectionCours()->Creer(p);
  };
  const auto modifier = [&](uint32_t c, const std::function<void(TypeCours&)>& f) {
    TypeCours x = *Racine->XiCours()->Donnees(c);
    f(x);
    Racine->XiCours()->Modifier(c, x);
  };

  EXPECT_TRUE(AccesCoursInterdit(Racine.get(), pere));
  EXPECT_TRUE(AccesCoursInterdit(Racine.get(), fils));
  // A free course, a number naming nothing: never forbidden.
  modifier(pere, [](TypeCours& c) { c.Protection = TypeProtectionAcces::AccesLibre; });
  EXPECT_FALSE(AccesCoursInterdit(Racine.get(), pere));
  modifier(pere, [](TypeCours& c) { c.Protection = TypeProtectionAcces::AccesProtege; });
  EXPECT_FALSE(AccesCoursInterdit(Racine.get(), fils + 100));
  // Its owner.
  modifier(fils, [&](TypeCours& c) { c.Proprietaire = Copie; });
  EXPECT_FALSE(AccesCoursInterdit(Racine.get(), fils));
  EXPECT_TRUE(AccesCoursInterdit(Racine.get(), pere));
  modifier(fils, [&](TypeCours& c) { c.Proprietaire = AutreCopie; });
  // An access record of another user does not count; the user's record on
  // the parent opens the parent and its child.
  const uint32_t autre = acces(pere, TypeGenreAdministre::User, AutreCopie);
  EXPECT_TRUE(AccesCoursInterdit(Racine.get(), fils));
  const uint32_t sien = acces(pere, TypeGenreAdministre::User, Copie);
  EXPECT_FALSE(AccesCoursInterdit(Racine.get(), pere));
  EXPECT_FALSE(AccesCoursInterdit(Racine.get(), fils));
  Racine->XiProtectionCours()->SupprimerArticle(sien);
  Racine->XiProtectionCours()->SupprimerArticle(autre);
  // A record of the user's group on the current data server, through its copy.
  const uint32_t groupe = Base.Groupe("Enseignants", TypeGenreAutorisation::GA_Modif);
  Base.Affecter(Utilisateur, groupe, Base.Recherche().FServeur);
  TypeCopieGroupeUtilisateur cg;
  Racine->XiCopieGroupeUtilisateur()->InitialiserArticle(cg);
  cg.NoOriginal = groupe;
  cg.Nom = "Enseignants";
  const uint32_t copieGroupe = Racine->XiCopieGroupeUtilisateur()->Creer(cg);
  EXPECT_TRUE(AccesCoursInterdit(Racine.get(), fils));
  const uint32_t duGroupe = acces(pere, TypeGenreAdministre::Grp, copieGroupe);
  EXPECT_FALSE(AccesCoursInterdit(Racine.get(), fils));
  Racine->XiProtectionCours()->SupprimerArticle(duGroupe);
  EXPECT_TRUE(AccesCoursInterdit(Racine.get(), fils));
  // A simulation opens nothing.
  Intf<essai::TBaseTransEssai> trans(Nouveau<essai::TBaseTransEssai>(Racine.get()));
  TSetupBaseXi::SetBaseTrans(*Racine, trans.get());
  trans->FOccupee = true;
  EXPECT_TRUE(AccesCoursInterdit(Racine.get(), fils));
  TSetupBaseXi::SetBaseTrans(*Racine, nullptr);
  // An administrator of the current data server.
  const uint32_t chef = Base.Utilisateur("chef");
  Base.Affecter(chef, Base.Groupe("Administration", TypeGenreAutorisation::GA_Admin), Base.Recherche().FServeur);
  TypeCopieUtilisateur copieChef;
  Racine->XiCopieUtilisateur()->InitialiserArticle(copieChef);
  copieChef.NoOriginal = chef;
  copieChef.Nom = "Chef";
  Racine->XiCopieUtilisateur()->Creer(copieChef);
  static_cast<TConnecteEssai*>(Connecte.get())->Numero = chef;
  EXPECT_FALSE(AccesCoursInterdit(Racine.get(), fils));
  // Nobody connected.
  static_cast<TConnecteEssai*>(Connecte.get())->Numero = 0;
  EXPECT_TRUE(AccesCoursInterdit(Racine.get(), fils));
}

}  // namespace essai_placement_acces_salles
