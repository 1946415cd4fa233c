// The rights on a protected course: the rule over its steps (number 0, free
// course, administrator of the current data server, owner, protection record
// on the parent for a user and for a group copy, the user's group), a group
// copy bearing the owner's number, and the forms that call the rule.
#include <gtest/gtest.h>

#include <functional>

#include "model/Cours.h"
#include "model/Protections.h"
#include "model/RelationsCours.h"
#include "placement/SupTestsCours.h"
#include "tests/placement/RacineEssai.h"
#include "tests/placement/UtilisateursEssai.h"

namespace essai_sup_tests_cours {

using namespace kc;

// A protected family (parent, child) and a protected simple course, all
// owned by the other user's copy.
struct TMondeCours : essai_utilisateurs::TRacineAvecUtilisateurs {
  TMondeCours() {
    const essai_placement::TypeReferencesCours refs = essai_placement::CreerReferencesCours(*Racine);
    const auto cours = [&](TypeParenteCours parente) { return CoursProtege(refs, parente); };
    Pere = cours(TypeParenteCours::CoursPere);
    Fils = cours(TypeParenteCours::CoursFils);
    Simple = cours(TypeParenteCours::CoursSimple);
    TypeRelationParenteCours r;
    Racine->XiRelationParenteCours()->InitialiserArticle(r);
    r.NumeroCoursPere = Pere;
    r.NumeroCoursFils = Fils;
    Relation = Racine->XiRelationParenteCours()->Creer(r);
  }
  void Proteger(uint32_t cours, TypeAdministre administre) {
    TypeProtectionCours p;
    Racine->XiProtectionCours()->InitialiserArticle(p);
    p.NumeroCours = cours;
    p.Administre = administre;
    Racine->XiProtectionCours()->Creer(p);
  }
  void Liberer(uint32_t cours) {
    TypeCours c = *Racine->XiCours()->Donnees(cours);
    c.Protection = TypeProtectionAcces::AccesLibre;
    Racine->XiCours()->Modifier(cours, c);
  }
  // Puts the user in a new group of the users base on the data server.
  uint32_t Affecter(uint32_t utilisateur, const char* groupe, TypeGenreAutorisation autorisations, uint32_t serveur) {
    const uint32_t g = Base.Groupe(groupe, autorisations);
    Base.Affecter(utilisateur, g, serveur);
    return g;
  }
  uint32_t ServeurCourant() { return Base.Recherche().FServeur; }

  uint32_t Pere = 0, Fils = 0, Simple = 0, Relation = 0;
};

TypeAdministre User(uint32_t n) { return {TypeGenreAdministre::User, n}; }
TypeAdministre Grp(uint32_t n) { return {TypeGenreAdministre::Grp, n}; }

struct TypeCasRegle {
  const char* Nom;
  // Prepares the world; answers the course made current and the party asked.
  std::function<std::pair<uint32_t, TypeAdministre>(TMondeCours&)> Preparer;
  bool Autorise;
};

TEST(SupTestsCours, EstAutoriseAuCoursSelonChaqueEtape) {
  const TypeCasRegle cas[] = {
      // 1: number 0, whatever the course.
      {"numéro 0 sur un cours libre", [](TMondeCours& m) { m.Liberer(m.Fils); return std::pair{m.Fils, User(0)}; },
       false},
      {"groupe 0 sur un cours libre", [](TMondeCours& m) { m.Liberer(m.Simple); return std::pair{m.Simple, Grp(0)}; },
       false},
      // 3: a free course.
      {"cours libre", [](TMondeCours& m) { m.Liberer(m.Fils); return std::pair{m.Fils, User(m.Copie)}; }, true},
      {"cours libre, copie inexistante",
       [](TMondeCours& m) { m.Liberer(m.Pere); return std::pair{m.Pere, User(m.AutreCopie + 50)}; }, true},
      {"cours libre, copie de groupe", [](TMondeCours& m) { m.Liberer(m.Fils); return std::pair{m.Fils, Grp(3)}; },
       true},
      // 8: nothing opens it.
      {"protégé sans droit", [](TMondeCours& m) { return std::pair{m.Fils, User(m.Copie)}; }, false},
      // 4: an administrator of the current data server, not of another one.
      {"administrateur du serveur courant",
       [](TMondeCours& m) {
         m.Affecter(m.Utilisateur, "Administration", TypeGenreAutorisation::GA_Admin, m.ServeurCourant());
         return std::pair{m.Fils, User(m.Copie)};
       },
       true},
      {"administrateur d'un autre serveur",
       [](TMondeCours& m) {
         m.Affecter(m.Utilisateur, "Administration", TypeGenreAutorisation::GA_Admin, m.ServeurCourant() + 1);
         return std::pair{m.Fils, User(m.Copie)};
       },
       false},
      // 5: the owner, without any protection record.
      {"propriétaire", [](TMondeCours& m) { return std::pair{m.Fils, User(m.AutreCopie)}; }, true},
      {"propriétaire d'un cours simple", [](TMondeCours& m) { return std::pair{m.Simple, User(m.AutreCopie)}; },
       true},
      // 6: a protection record of the party, on the parent of a child.
      {"protection de l'utilisateur sur le père",
       [](TMondeCours& m) {
         m.Proteger(m.Pere, User(m.Copie));
         return std::pair{m.Fils, User(m.Copie)};
       },
       true},
      {"protection de l'utilisateur sur le père, le père courant",
       [](TMondeCours& m) {
         m.Proteger(m.Pere, User(m.Copie));
         return std::pair{m.Pere, User(m.Copie)};
       },
       true},
      {"protection d'un autre sur le père",
       [](TMondeCours& m) {
         m.Proteger(m.Pere, User(m.AutreCopie));
         return std::pair{m.Fils, User(m.Copie)};
       },
       false},
      {"protection sur le fils d'un père qui la garde",
       [](TMondeCours& m) {
         m.Proteger(m.Fils, User(m.Copie));
         return std::pair{m.Fils, User(m.Copie)};
       },
       false},
      {"protection sur un fils sans relation",
       [](TMondeCours& m) {
         m.Racine->XiRelationParenteCours()->SupprimerArticle(m.Relation);
         m.Proteger(m.Fils, User(m.Copie));
         return std::pair{m.Fils, User(m.Copie)};
       },
       true},
      {"protection sur un cours simple",
       [](TMondeCours& m) {
         m.Proteger(m.Simple, User(m.Copie));
         return std::pair{m.Simple, User(m.Copie)};
       },
       true},
      {"protection de la copie de groupe sur le père",
       [](TMondeCours& m) {
         const uint32_t g = m.CopieDeGroupe(m.Base.Groupe("Profs", TypeGenreAutorisation::GA_Modif), "Profs");
         m.Proteger(m.Pere, Grp(g));
         return std::pair{m.Fils, Grp(g)};
       },
       true},
      {"protection d'une copie d'utilisateur du même numéro que le groupe",
       [](TMondeCours& m) {
         const uint32_t g = m.CopieDeGroupe(m.Base.Groupe("Profs", TypeGenreAutorisation::GA_Modif), "Profs");
         m.Proteger(m.Pere, User(g));
         return std::pair{m.Fils, Grp(g)};
       },
       false},
      // 7: the group of the user on the current data server, through its copy.
      {"groupe de l'utilisateur protégé sur le père",
       [](TMondeCours& m) {
         const uint32_t g = m.Affecter(m.Utilisateur, "Profs", TypeGenreAutorisation::GA_Modif, m.ServeurCourant());
         m.Proteger(m.Pere, Grp(m.CopieDeGroupe(g, "Profs")));
         return std::pair{m.Fils, User(m.Copie)};
       },
       true},
      {"groupe de l'utilisateur sur un autre serveur",
       [](TMondeCours& m) {
         const uint32_t g =
             m.Affecter(m.Utilisateur, "Profs", TypeGenreAutorisation::GA_Modif, m.ServeurCourant() + 1);
         m.Proteger(m.Pere, Grp(m.CopieDeGroupe(g, "Profs")));
         return std::pair{m.Fils, User(m.Copie)};
       },
       false},
      {"groupe de l'utilisateur sans copie",
       [](TMondeCours& m) {
         m.Affecter(m.Utilisateur, "Profs", TypeGenreAutorisation::GA_Modif, m.ServeurCourant());
         return std::pair{m.Fils, User(m.Copie)};
       },
       false},
      {"groupe protégé sur le fils seulement",
       [](TMondeCours& m) {
         const uint32_t g = m.Affecter(m.Utilisateur, "Profs", TypeGenreAutorisation::GA_Modif, m.ServeurCourant());
         m.Proteger(m.Fils, Grp(m.CopieDeGroupe(g, "Profs")));
         return std::pair{m.Fils, User(m.Copie)};
       },
       false},
      // A copy number that names no copy: nothing but a free course.
      {"copie inexistante", [](TMondeCours& m) { return std::pair{m.Fils, User(m.AutreCopie + 50)}; }, false},
  };
  for (const TypeCasRegle& c : cas) {
    SCOPED_TRACE(c.Nom);
    const auto verifier = [&] {
      TMondeCours m;
      const auto [cours, partie] = c.Preparer(m);
      ASSERT_TRUE(m.Racine->XiCours()->Courant()->Acceder(cours));
      if (m.Racine->XiRelationParenteCours()->ArticleExiste(m.Relation))
        ASSERT_TRUE(m.Racine->XiRelationParenteCours()->Courant()->Acceder(m.Relation));
      const uint32_t relationCourante = m.Racine->XiRelationParenteCours()->Courant()->NumeroCourant();
      EXPECT_EQ(EstAutoriseAuCours(m.Racine.get(), partie), c.Autorise);
      // No cursor moved.
      EXPECT_EQ(m.Racine->XiCours()->Courant()->NumeroCourant(), cours);
      EXPECT_EQ(m.Racine->XiRelationParenteCours()->Courant()->NumeroCourant(), relationCourante);
    };
    EXPECT_NO_THROW(verifier());
  }
}

// The owner is a user copy: a group copy that bears the same number is
// another party, and is not let in as the owner.
TEST(SupTestsCours, UneCopieDeGroupeDuNumeroDuProprietaireNEstPasLui) {
  TMondeCours m;
  uint32_t g = 0;
  for (int i = 0; i < 20 && g < m.AutreCopie; ++i) g = m.CopieDeGroupe(0, "Groupe");
  ASSERT_EQ(g, m.AutreCopie) << "no group copy could take the owner's number";
  ASSERT_TRUE(m.Racine->XiCours()->Courant()->Acceder(m.Simple));
  EXPECT_TRUE(EstAutoriseAuCours(m.Racine.get(), User(m.AutreCopie)));
  EXPECT_FALSE(EstAutoriseAuCours(m.Racine.get(), Grp(m.AutreCopie)));
  EXPECT_TRUE(AccesCoursInterditPour(m.Racine.get(), m.Simple, m.Copie));
  EXPECT_FALSE(AccesCoursInterditPour(m.Racine.get(), m.Simple, m.AutreCopie));
}

TEST(SupTestsCours, AccesCoursInterditPour) {
  struct Cas {
    const char* Nom;
    bool Libre;
    uint32_t TMondeCours::*Cours;
    uint32_t TMondeCours::*Copie;  // null: copy 0
    bool Interdit;
  };
  const Cas cas[] = {
      {"libre, copie 0", true, &TMondeCours::Fils, nullptr, false},
      {"libre", true, &TMondeCours::Fils, &TMondeCours::Copie, false},
      {"protégé, copie 0", false, &TMondeCours::Fils, nullptr, true},
      {"protégé, propriétaire", false, &TMondeCours::Fils, &TMondeCours::AutreCopie, false},
      {"protégé", false, &TMondeCours::Fils, &TMondeCours::Copie, true},
      {"protégé, simple", false, &TMondeCours::Simple, &TMondeCours::Copie, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TMondeCours m;
    if (c.Libre) m.Liberer(m.*c.Cours);
    ASSERT_TRUE(m.Racine->XiCours()->Courant()->Acceder(m.Pere));
    EXPECT_EQ(AccesCoursInterditPour(m.Racine.get(), m.*c.Cours, c.Copie ? m.*c.Copie : 0), c.Interdit);
    EXPECT_EQ(m.Racine->XiCours()->Courant()->NumeroCourant(), m.Pere);
  }
  // A course that does not exist.
  TMondeCours m;
  ASSERT_TRUE(m.Racine->XiCours()->Courant()->Acceder(m.Pere));
  EXPECT_THROW(AccesCoursInterditPour(m.Racine.get(), m.Simple + 100, m.Copie), EExceptionArticleInexistant);
  EXPECT_EQ(m.Racine->XiCours()->Courant()->NumeroCourant(), m.Pere);
}

TEST(SupTestsCours, AccesCoursCourantInterdit) {
  TMondeCours m;
  // No current course.
  m.Racine->XiCours()->Courant()->AucunCourant();
  EXPECT_THROW(AccesCoursCourantInterdit(m.Racine.get()), EExceptionArticleInexistant);
  ASSERT_TRUE(m.Racine->XiCours()->Courant()->Acceder(m.Fils));
  EXPECT_TRUE(AccesCoursCourantInterdit(m.Racine.get()));
  EXPECT_EQ(m.Racine->XiCours()->Courant()->NumeroCourant(), m.Fils);
  // The record of the connected user's copy on the parent opens the child.
  m.Proteger(m.Pere, User(m.Copie));
  EXPECT_FALSE(AccesCoursCourantInterdit(m.Racine.get()));
  // Another user connected: the record is not theirs.
  const uint32_t autre = m.Racine->XiCopieUtilisateur()->Donnees(m.AutreCopie)->NoOriginal;
  const uint32_t tiers = m.Base.Utilisateur("tiers");
  m.CopieDe(tiers, "Tiers");
  m.Connecter(tiers);
  EXPECT_TRUE(AccesCoursCourantInterdit(m.Racine.get()));
  // The owner.
  m.Connecter(autre);
  EXPECT_FALSE(AccesCoursCourantInterdit(m.Racine.get()));
  // Nobody connected: only a free course is open.
  m.Connecter(0);
  EXPECT_TRUE(AccesCoursCourantInterdit(m.Racine.get()));
  m.Liberer(m.Fils);
  EXPECT_FALSE(AccesCoursCourantInterdit(m.Racine.get()));
  // The same answers through the course's number.
  EXPECT_FALSE(AccesCoursInterdit(m.Racine.get(), m.Fils));
  EXPECT_TRUE(AccesCoursInterdit(m.Racine.get(), m.Pere));
}

}  // namespace essai_sup_tests_cours
