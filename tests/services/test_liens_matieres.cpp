// The links between parts, the subjects of resources and the distribution of
// partitions into groupings, with the resource service's own operations (no
// recorder in place of AjouterLiensAvecTableau and AjouterMatiere).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model/Cours.h"
#include "model/Eleves.h"
#include "model/ModelesCours.h"
#include "model/RelationsCours.h"
#include "model/RequetesMatieres.h"
#include "model/RequetesRessources.h"
#include "tests/placement/RacineEssai.h"
#include "tests/services/RessourcesEssai.h"

namespace kc::essai_services {

namespace {

using G = TypeGenreRessource;

class LiensMatieres : public Ressources {
 protected:
  void SetUp() override {
    Ressources::SetUp();
    Impl->Reels = true;
    Refs = essai_placement::CreerReferencesCours(*Racine);
  }

  // A class, its default partition, and the partitions named after it.
  uint32_t Classe(const std::string& nom) {
    uint32_t defaut = 0;
    return Ressources::Classe(nom, defaut);
  }
  uint32_t Eleve(const std::string& nom) {
    TypeEleve e;
    Racine->XiEleve()->InitialiserArticle(e);
    e.Nom = nom;
    return Racine->XiEleve()->Creer(e);
  }
  void Membre(uint32_t eleve, uint32_t ressource) {
    TypeRelationRessourceEleve m;
    Racine->XiRelationRessourceEleve()->InitialiserArticle(m);
    m.GenreRessource = R(ressource).Genre;
    m.NumeroRessource = ressource;
    m.NumeroEleve = eleve;
    Racine->XiRelationRessourceEleve()->Creer(m);
  }
  // A course placed at `place` over the weeks, held by the resources, of
  // the subject (the reference subject by default).
  uint32_t CoursPlace(std::initializer_list<uint32_t> ressources, TypeDomaine semaines, int32_t place,
                      int32_t duree = 1, uint32_t matiere = 0) {
    TypeCours c;
    Racine->XiCours()->InitialiserArticle(c);
    essai_placement::NommerReferencesCours(Refs, c);
    if (matiere != 0) c.NumeroMatiere = matiere;
    c.DomainePotentiel = DomainePlein;
    c.DomaineCours = semaines;
    c.Etat = TypeEtatCours::Pose;
    c.Place = place;
    c.Duree = duree;
    const uint32_t n = Racine->XiCours()->Creer(c);
    for (uint32_t r : ressources) essai_placement::CreerRelationCours(*Racine, n, r, semaines, ++Ordre);
    return n;
  }
  uint32_t Matiere(const std::string& code) {
    TypeMatiere m;
    Racine->XiMatiere()->InitialiserArticle(m);
    m.CodeMatiere = code;
    m.Libelle = code;
    return Racine->XiMatiere()->Creer(m);
  }
  uint32_t Lien(uint32_t a, uint32_t b) { return Racine->XiLiensPartie()->GetLien(a, b); }
  uint32_t NombreLiens() { return Racine->XiLiensPartie()->GetNbArticles(); }
  uint32_t RelationMatiere(uint32_t r, uint32_t m) {
    return Racine->XiRelationRessourceMatiere()->GetRelation(R(r).Genre, r, m);
  }
  uint32_t Perso(uint32_t r, uint32_t m) {
    const uint32_t n = RelationMatiere(r, m);
    return n ? Racine->XiRelationRessourceMatiere()->Donnees(n)->NumeroMatierePerso : 0;
  }

  essai_placement::TypeReferencesCours Refs;
  int32_t Ordre = 0;
};

}  // namespace

// Each refusal of AjouterLien with its message; the refusal leaves no link
// and no transaction open. Rooms, teachers and groups are refused for their
// kind before the students are asked.
TEST_F(LiensMatieres, AjouterLienRefus) {
  const uint32_t licence = Classe("Licence"), master = Classe("Master");
  const uint32_t groupes = CreerPartition(licence, "Groupes"), langues = CreerPartition(licence, "Langues");
  const uint32_t gm = CreerPartition(master, "Groupes");
  const uint32_t g1 = Creer(G::TD, "G1", groupes), g2 = Creer(G::TD, "G2", groupes);
  const uint32_t anglais = Creer(G::Option, "Anglais", langues);
  const uint32_t m1 = Creer(G::TD, "M1", gm), m2 = Creer(G::TD, "M2", gm);
  const uint32_t salle = Creer(G::Salle, "Amphi"), prof = Creer(G::Professeur, "Durand");
  const uint32_t groupe = Creer(G::Groupe, "Chorale");
  // Licence's G2 and Master's M2 share a student; G1 and M1 share none.
  const uint32_t ana = Eleve("Ana");
  Membre(ana, g2);
  Membre(ana, m2);
  // G1 and Anglais, G2 and M2 meet on place 3 of week 5.
  CoursPlace({g1}, Semaines({5}), 3);
  CoursPlace({anglais}, Semaines({5, 6}), 2, 2);
  CoursPlace({g2}, Semaines({5}), 10);
  CoursPlace({m2}, Semaines({4, 5}), 10);

  const std::string classeEtTD = "On ne peut pas créer de PointeurLiensPartie entre une promotion et un de ses TD/options";
  struct Cas {
    const char* Situation;
    uint32_t R1, R2;
    TypeDroitsRefuses Refus;
    std::string Message;
  };
  const Cas cas[] = {
      {"un TD et sa classe", g1, licence, {}, classeEtTD},
      {"la classe et une option de ses partitions", licence, anglais, {}, classeEtTD},
      {"deux TD de classes sans étudiant commun", g1, m1, {}, "Incompatibilité d'affiliation"},
      {"deux classes sans étudiant commun", licence, master, {}, "Incompatibilité d'affiliation"},
      {"une salle", salle, g1, {}, "Contexte d'appel incorrect"},
      {"un professeur", licence, prof, {}, "Contexte d'appel incorrect"},
      {"un groupe", groupe, m1, {}, "Contexte d'appel incorrect"},
      {"une ressource avec elle-même", g1, g1, {}, "Cet article existe déjà"},
      {"une ressource absente", g1, 9999, {}, "Cet article existe déjà"},
      {"des cours placés qui se chevauchent", g1, anglais, {}, "Les ressources ont un emploi du temps incompatible"},
      {"un étudiant commun mais des cours qui se chevauchent", g2, m2, {},
       "Les ressources ont un emploi du temps incompatible"},
      {"sans droit sur les TD", g1, g2, {TypeDroitRessource::ModifierTD, TypeDroitRessource::CreerTD},
       "Droits insuffisants"},
      {"sans droit sur les classes", licence, m1, {TypeDroitRessource::ModifierDiplome}, "Droits insuffisants"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Situation);
    Refuses = c.Refus;
    const uint32_t avant = NombreLiens();
    uint32_t cree = 77;
    EXPECT_EQ(Refus([&] { S->AjouterLien(c.R1, c.R2, cree); }), c.Message);
    EXPECT_EQ(cree, 0u);
    EXPECT_EQ(NombreLiens(), avant);
    EXPECT_EQ(Lien(c.R1, c.R2), 0u);
    EXPECT_FALSE(TransactionOuverte());
  }
  Refuses.clear();

  // Allowed: two TD of one class whose courses never meet (the right to
  // create TD is enough); an option and a TD of another class that share a
  // student.
  Refuses = {TypeDroitRessource::ModifierTD};
  uint32_t cree = 0;
  S->AjouterLien(g2, g1, cree);
  ASSERT_NE(cree, 0u);
  EXPECT_EQ(Lien(g1, g2), cree);
  Refuses.clear();
  Membre(ana, anglais);
  S->AjouterLien(anglais, m2, cree);
  EXPECT_NE(cree, 0u);
  EXPECT_NE(Lien(m2, anglais), 0u);
  // The same pair again, in either order: nothing created, 0 answered.
  const uint32_t avant = NombreLiens();
  for (const auto& [a, b] : {std::pair{g1, g2}, std::pair{g2, g1}}) {
    cree = 77;
    S->AjouterLien(a, b, cree);
    EXPECT_EQ(cree, 0u);
  }
  EXPECT_EQ(NombreLiens(), avant);
}

// A course both parts attend is no conflict; nor are courses in other weeks
// or on other places.
TEST_F(LiensMatieres, CoursCommunsEtSemainesDistinctesCompatibles) {
  const uint32_t licence = Classe("Licence");
  const uint32_t p = CreerPartition(licence, "Groupes");
  const uint32_t g1 = Creer(G::TD, "G1", p), g2 = Creer(G::TD, "G2", p);
  CoursPlace({g1, g2}, Semaines({1, 2}), 4, 3);
  CoursPlace({g1}, Semaines({3}), 4);
  CoursPlace({g2}, Semaines({4}), 4);
  CoursPlace({g2}, Semaines({3}), 5);
  uint32_t cree = 0;
  S->AjouterLien(g1, g2, cree);
  EXPECT_NE(cree, 0u);
}

// A pair already linked succeeds again and counts in ANbLiensCrees; a
// refused element is reported against its number, in the resources' table.
TEST_F(LiensMatieres, AjouterLiensAvecTableau) {
  const uint32_t licence = Classe("Licence");
  const uint32_t p = CreerPartition(licence, "Groupes");
  const uint32_t g1 = Creer(G::TD, "G1", p), g2 = Creer(G::TD, "G2", p), g3 = Creer(G::TD, "G3", p);
  const uint32_t salle = Creer(G::Salle, "Amphi");
  uint32_t cree = 0;
  S->AjouterLien(g1, g2, cree);
  const uint32_t avant = NombreLiens();
  int32_t nombre = -1;
  const uint32_t elements[] = {g2, salle, g3};
  const auto t = Tableau(S->AjouterLiensAvecTableau(elements, g1, nombre, OOT_ContinuerSiErreurRetourSucces));
  ASSERT_TRUE(t);
  EXPECT_EQ(nombre, 2);
  EXPECT_EQ(t->GetNbSucces(), 2);
  EXPECT_EQ(t->GetNumerosEnEchec(), (std::vector<uint32_t>{salle}));
  EXPECT_EQ(t->GetMessage(), "Erreur(s) lors de la modification d'un tableau d'articles");
  EXPECT_EQ(NombreLiens(), avant + 1);
  EXPECT_NE(Lien(g1, g3), 0u);
  // A resource that does not exist: nothing is tried.
  nombre = -1;
  EXPECT_THROW(S->AjouterLiensAvecTableau(elements, 9999, nombre, OOT_ContinuerSiErreur), EExceptionArticleInexistant);
  EXPECT_EQ(nombre, 0);
}

// SupprimerLien removes the pair's link in either order; an unlinked pair
// raises nothing; a missing resource or a missing right is refused.
TEST_F(LiensMatieres, SupprimerLien) {
  const uint32_t licence = Classe("Licence");
  const uint32_t p = CreerPartition(licence, "Groupes");
  const uint32_t g1 = Creer(G::TD, "G1", p), g2 = Creer(G::TD, "G2", p), g3 = Creer(G::TD, "G3", p);
  uint32_t cree = 0;
  S->AjouterLien(g1, g2, cree);
  EXPECT_NO_THROW(S->SupprimerLien(g1, g3));
  EXPECT_NE(Lien(g1, g2), 0u);
  EXPECT_THROW(S->SupprimerLien(g1, 9999), EExceptionArticleInexistant);
  // Creating TD is no right to unlink them.
  Refuses = {TypeDroitRessource::ModifierTD};
  EXPECT_EQ(Refus([&] { S->SupprimerLien(g2, g1); }), "Droits insuffisants");
  EXPECT_NE(Lien(g1, g2), 0u);
  Refuses.clear();
  S->SupprimerLien(g2, g1);
  EXPECT_EQ(Lien(g1, g2), 0u);
  EXPECT_EQ(NombreLiens(), 0u);
}

// SupprimerTousLesLiens of a class removes the links of the class and of its
// TD and options, and keeps the links of other classes.
TEST_F(LiensMatieres, SupprimerTousLesLiensDUneClasse) {
  const uint32_t licence = Classe("Licence"), master = Classe("Master");
  const uint32_t groupes = CreerPartition(licence, "Groupes"), langues = CreerPartition(licence, "Langues");
  const uint32_t g1 = Creer(G::TD, "G1", groupes), g2 = Creer(G::TD, "G2", groupes);
  const uint32_t anglais = Creer(G::Option, "Anglais", langues);
  const uint32_t gm = CreerPartition(master, "Groupes");
  const uint32_t m1 = Creer(G::TD, "M1", gm), m2 = Creer(G::TD, "M2", gm);
  const uint32_t ana = Eleve("Ana");
  for (uint32_t r : {licence, master, g1, m1}) Membre(ana, r);
  uint32_t cree = 0;
  for (const auto& [a, b] : {std::pair{g1, g2}, std::pair{g2, anglais}, std::pair{g1, m1},
                             std::pair{licence, master}, std::pair{m1, m2}})
    S->AjouterLien(a, b, cree);
  ASSERT_EQ(NombreLiens(), 5u);
  const auto t = Tableau(S->SupprimerTousLesLiens(licence, OOT_ContinuerSiErreurRetourSucces));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetNbEchecs(), 0);
  EXPECT_EQ(NombreLiens(), 1u);
  EXPECT_NE(Lien(m1, m2), 0u);
  // Nothing left to remove: no element, no result under OOT_ContinuerSiErreur.
  EXPECT_FALSE(S->SupprimerTousLesLiens(licence, OOT_ContinuerSiErreur));
  EXPECT_THROW(S->SupprimerTousLesLiens(9999, OOT_ContinuerSiErreur), EExceptionArticleInexistant);
}

// A refusal under OOT_AnnulerSiErreur removes none of the links.
TEST_F(LiensMatieres, SupprimerTousLesLiensRefusNeSupprimeRien) {
  const uint32_t licence = Classe("Licence");
  const uint32_t groupes = CreerPartition(licence, "Groupes");
  const uint32_t g1 = Creer(G::TD, "G1", groupes), g2 = Creer(G::TD, "G2", groupes), g3 = Creer(G::TD, "G3", groupes);
  uint32_t cree = 0;
  S->AjouterLien(g1, g2, cree);
  S->AjouterLien(g1, g3, cree);
  Refuses = {TypeDroitRessource::ModifierTD};
  EXPECT_EQ(Refus([&] { S->SupprimerTousLesLiens(g1, OOT_AnnulerSiErreur); }),
            "Erreur(s) lors de la modification d'un tableau d'articles");
  EXPECT_EQ(NombreLiens(), 2u);
}

// A TD created in a second partition of its class is linked with the TD of
// the first partition.
TEST_F(LiensMatieres, CreerTDDUneSecondePartitionLeLie) {
  const uint32_t licence = Classe("Licence");
  const uint32_t groupes = CreerPartition(licence, "Groupes"), langues = CreerPartition(licence, "Langues");
  const uint32_t g1 = Creer(G::TD, "G1", groupes, "", true), g2 = Creer(G::TD, "G2", groupes, "", true);
  EXPECT_EQ(NombreLiens(), 0u);
  const uint32_t anglais = Creer(G::TD, "Anglais", langues, "", true);
  ASSERT_NE(anglais, 0u);
  EXPECT_NE(Lien(anglais, g1), 0u);
  EXPECT_NE(Lien(anglais, g2), 0u);
  EXPECT_EQ(NombreLiens(), 2u);
}

// AjouterMatiere twice keeps one record and leaves the second out-number as
// it was; a kind other than the resource's is refused.
TEST_F(LiensMatieres, AjouterMatiere) {
  const uint32_t licence = Classe("Licence");
  const uint32_t maths = Matiere("MATHS"), algebre = Matiere("ALG");
  uint32_t n = 0;
  S->AjouterMatiere(licence, maths, G::Classe, n, algebre);
  ASSERT_NE(n, 0u);
  EXPECT_EQ(RelationMatiere(licence, maths), n);
  EXPECT_EQ(Perso(licence, maths), algebre);
  uint32_t second = 77;
  S->AjouterMatiere(licence, maths, G::Classe, second, 0);
  EXPECT_EQ(second, 77u);
  EXPECT_EQ(Racine->XiRelationRessourceMatiere()->GetNbArticles(), 1u);
  EXPECT_EQ(Perso(licence, maths), algebre);

  const uint32_t prof = Creer(G::Professeur, "Durand"), groupe = Creer(G::Groupe, "Chorale");
  const uint32_t salle = Creer(G::Salle, "Amphi");
  struct Cas {
    const char* Situation;
    uint32_t Ressource;
    G Genre;
  };
  const Cas cas[] = {
      {"une classe donnée pour un TD", licence, G::TD},
      {"un professeur donné pour une classe", prof, G::Classe},
      {"un groupe", groupe, G::Groupe},
      {"une salle", salle, G::Salle},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Situation);
    uint32_t refusee = 77;
    EXPECT_EQ(Refus([&] { S->AjouterMatiere(c.Ressource, algebre, c.Genre, refusee, 0); }),
              "Contexte d'appel incorrect");
    EXPECT_EQ(refusee, 77u);
  }
  EXPECT_EQ(Racine->XiRelationRessourceMatiere()->GetNbArticles(), 1u);
  EXPECT_THROW(S->AjouterMatiere(9999, algebre, G::Classe, n, 0), EExceptionArticleInexistant);
  // A teacher's subject.
  S->AjouterMatiere(prof, maths, G::Professeur, n, 0);
  EXPECT_EQ(RelationMatiere(prof, maths), n);
}

// The subject operations ask the modification right of the resource's kind
// before any change.
TEST_F(LiensMatieres, MatieresSansDroitNeChangentRien) {
  const uint32_t licence = Classe("Licence");
  const uint32_t p = CreerPartition(licence, "Groupes");
  const uint32_t g1 = Creer(G::TD, "G1", p);
  const uint32_t prof = Creer(G::Professeur, "Durand");
  const uint32_t maths = Matiere("MATHS"), algebre = Matiere("ALG"), info = Matiere("INFO");
  struct Cas {
    const char* Situation;
    uint32_t Ressource;
    TypeDroitRessource Droit;
  };
  const Cas cas[] = {
      {"classe", licence, TypeDroitRessource::ModifierDiplome},
      {"TD", g1, TypeDroitRessource::ModifierTD},
      {"professeur", prof, TypeDroitRessource::ModifierProf},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Situation);
    const G genre = R(c.Ressource).Genre;
    uint32_t n = 0;
    S->AjouterMatiere(c.Ressource, maths, genre, n, 0);
    const uint32_t relations = Racine->XiRelationRessourceMatiere()->GetNbArticles();
    Refuses = {c.Droit};
    uint32_t refusee = 77;
    EXPECT_EQ(Refus([&] { S->AjouterMatiere(c.Ressource, info, genre, refusee, 0); }), "Droits insuffisants");
    EXPECT_EQ(refusee, 77u);
    EXPECT_EQ(Refus([&] { S->EnleverMatiere(c.Ressource, genre, maths); }), "Droits insuffisants");
    if (genre != G::Professeur) {
      EXPECT_EQ(Refus([&] { S->ModifierMatierePerso(c.Ressource, maths, algebre, false); }), "Droits insuffisants");
      EXPECT_EQ(Refus([&] { S->ModifierMatierePerso(c.Ressource, maths, 0, false); }), "Droits insuffisants");
    }
    // The arrays inherit it: every element fails, nothing changes.
    const uint32_t un[1] = {c.Ressource}, deux[2] = {maths, info};
    const auto t = Tableau(S->EnleverMatieresAuTableau(un, deux, OOT_ContinuerSiErreur));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->GetNbSucces(), 0);
    EXPECT_TRUE(Tableau(S->EnleverToutesLesMatieres(c.Ressource, OOT_ContinuerSiErreur)));
    EXPECT_EQ(Racine->XiRelationRessourceMatiere()->GetNbArticles(), relations);
    EXPECT_NE(RelationMatiere(c.Ressource, maths), 0u);
    EXPECT_EQ(Perso(c.Ressource, maths), 0u);
    Refuses.clear();
  }
}

// EnleverMatiere removes the record when there is one; EnleverToutesLesMatieres
// every record of the resource; EnleverMatieresAuTableau each pair.
TEST_F(LiensMatieres, EnleverMatieres) {
  const uint32_t licence = Classe("Licence"), master = Classe("Master");
  const uint32_t maths = Matiere("MATHS"), info = Matiere("INFO"), anglais = Matiere("ANG");
  const uint32_t classes[] = {licence, master}, matieres[] = {maths, info, anglais};
  const auto t = Tableau(S->AjouterMatieresAuTableau(classes, matieres, G::Classe, 0, OOT_ContinuerSiErreurRetourSucces));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetNbSucces(), 6);
  EXPECT_EQ(Racine->XiRelationRessourceMatiere()->GetNbArticles(), 6u);
  S->EnleverMatiere(licence, G::Classe, maths);
  EXPECT_EQ(RelationMatiere(licence, maths), 0u);
  EXPECT_NO_THROW(S->EnleverMatiere(licence, G::Classe, maths));
  EXPECT_EQ(Refus([&] { S->EnleverMatiere(licence, G::TD, info); }), "Contexte d'appel incorrect");
  EXPECT_THROW(S->EnleverMatiere(licence, G::Classe, 9999), EExceptionArticleInexistant);
  EXPECT_FALSE(S->EnleverToutesLesMatieres(licence, OOT_ContinuerSiErreur));
  EXPECT_EQ(Racine->XiRelationRessourceMatiere()->GetRelationsDeRessource(licence).size(), 0u);
  const uint32_t unMaster[1] = {master}, deux[2] = {maths, anglais};
  S->EnleverMatieresAuTableau(unMaster, deux, OOT_AnnulerSiErreur);
  EXPECT_EQ(Racine->XiRelationRessourceMatiere()->GetRelationsDeRessource(master),
            (std::vector<uint32_t>{RelationMatiere(master, info)}));
}

// ModifierMatierePerso: P equal to M removes the record; with AUniquement and
// no course of the subject nothing changes; no personalisation of a
// personalised subject.
TEST_F(LiensMatieres, ModifierMatierePerso) {
  const uint32_t licence = Classe("Licence");
  const uint32_t maths = Matiere("MATHS"), algebre = Matiere("ALG"), info = Matiere("INFO"),
                 reseaux = Matiere("RES"), bd = Matiere("BD");
  uint32_t n = 0;
  S->AjouterMatiere(licence, maths, G::Classe, n, algebre);
  S->ModifierMatierePerso(licence, maths, maths, false);
  EXPECT_EQ(RelationMatiere(licence, maths), 0u);
  // AUniquement without a course of the subject: nothing.
  S->ModifierMatierePerso(licence, info, reseaux, true);
  EXPECT_EQ(RelationMatiere(licence, info), 0u);
  // With one: the record is made.
  CoursPlace({licence}, Semaines({2}), 1, 1, info);
  S->ModifierMatierePerso(licence, info, reseaux, true);
  EXPECT_EQ(Perso(licence, info), reseaux);
  // An existing record takes the new subject.
  S->ModifierMatierePerso(licence, info, bd, false);
  EXPECT_EQ(Perso(licence, info), bd);
  EXPECT_EQ(Racine->XiRelationRessourceMatiere()->GetNbArticles(), 1u);
  // BD personalises INFO: it is not personalised in turn; and INFO, itself
  // personalised, does not personalise another subject.
  S->ModifierMatierePerso(licence, bd, maths, false);
  EXPECT_EQ(RelationMatiere(licence, bd), 0u);
  S->ModifierMatierePerso(licence, maths, info, false);
  EXPECT_EQ(RelationMatiere(licence, maths), 0u);
  // P of 0 removes; teachers, groups and rooms are refused.
  S->ModifierMatierePerso(licence, info, 0, false);
  EXPECT_EQ(RelationMatiere(licence, info), 0u);
  const uint32_t prof = Creer(G::Professeur, "Durand");
  EXPECT_EQ(Refus([&] { S->ModifierMatierePerso(prof, maths, algebre, false); }), "Contexte d'appel incorrect");
  const uint32_t un[1] = {prof};
  const auto t = Tableau(S->ModifierMatierePersoDuTableau(un, maths, algebre, false, OOT_ContinuerSiErreur));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetNumerosEnEchec(), (std::vector<uint32_t>{prof}));
}

// Dupliquer of a class copies its subject records, personalisations
// included.
TEST_F(LiensMatieres, DupliquerCopieLesMatieres) {
  const uint32_t licence = Classe("Licence");
  const uint32_t maths = Matiere("MATHS"), algebre = Matiere("ALG"), info = Matiere("INFO");
  uint32_t n = 0;
  S->AjouterMatiere(licence, maths, G::Classe, n, algebre);
  S->AjouterMatiere(licence, info, G::Classe, n, 0);
  uint32_t copie = 0;
  S->Dupliquer(licence, 0, copie);
  ASSERT_NE(copie, 0u);
  EXPECT_NE(RelationMatiere(copie, maths), 0u);
  EXPECT_EQ(Perso(copie, maths), algebre);
  EXPECT_NE(RelationMatiere(copie, info), 0u);
  EXPECT_EQ(Racine->XiRelationRessourceMatiere()->GetNbArticles(), 4u);
}

// Arrays of different lengths are refused before anything is attached.
TEST_F(LiensMatieres, AjouterPartitionsAuTableau) {
  const uint32_t licence = Classe("Licence");
  const uint32_t langues = CreerPartition(licence, "Langues");
  // Two TD in no partition yet.
  const auto libre = [&](const char* nom) {
    TypeRessource r;
    Racine->XiRessource()->InitialiserRessource(r, G::TD);
    r.Nom = nom;
    return Racine->XiRessource()->Creer(r);
  };
  const uint32_t g1 = libre("G1"), g2 = libre("G2");
  const uint32_t avant = Racine->XiRelationRessourcePartition()->GetNbArticles();
  const uint32_t deux[] = {g1, g2}, une[] = {langues};
  for (TypeOptionOperationTableau option : {OOT_AnnulerSiErreur, OOT_ContinuerSiErreurRetourSucces}) {
    EXPECT_EQ(Refus([&] { S->AjouterPartitionsAuTableau(deux, une, option); }), "Contexte d'appel incorrect");
    EXPECT_EQ(Racine->XiRelationRessourcePartition()->GetNbArticles(), avant);
    EXPECT_FALSE(TransactionOuverte());
  }
  // A class is refused, the TD attached.
  const uint32_t ressources[] = {licence, g1}, partitions[] = {langues, langues};
  const auto t = Tableau(S->AjouterPartitionsAuTableau(ressources, partitions, OOT_ContinuerSiErreur));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetNumerosEnEchec(), (std::vector<uint32_t>{licence}));
  EXPECT_EQ(Racine->XiRelationRessourcePartition()->GetNumeroPartition(g1), langues);
  EXPECT_EQ(Racine->XiRelationRessourcePartition()->GetNbArticles(), avant + 1);
  // Under OOT_AnnulerSiErreur a failure rolls back the elements before it.
  const uint32_t inverse[] = {g2, licence};
  EXPECT_THROW(S->AjouterPartitionsAuTableau(inverse, partitions, OOT_AnnulerSiErreur), Exception);
  EXPECT_EQ(Racine->XiRelationRessourcePartition()->GetNumeroPartition(g2), 0u);
  EXPECT_EQ(Racine->XiRelationRessourcePartition()->GetNbArticles(), avant + 1);
  EXPECT_FALSE(TransactionOuverte());
}

// Partitions {A, B, C} and {D, E} make three groupings {A, D}, {B, E}, {C}
// through the group service, answered in ascending order; the names go on
// from one grouping to the next when the group service refuses one.
TEST_F(LiensMatieres, RepartirTDDePartitionDansRegroupement) {
  const uint32_t licence = Classe("Licence");
  const uint32_t p1 = CreerPartition(licence, "Groupes"), p2 = CreerPartition(licence, "Langues");
  // Created out of order: the names decide.
  const uint32_t c = Creer(G::TD, "C", p1), a = Creer(G::TD, "A", p1), b = Creer(G::TD, "B", p1);
  const uint32_t e = Creer(G::Option, "E", p2), d = Creer(G::Option, "D", p2);
  std::vector<std::string> noms;
  std::vector<int32_t> couleurs;
  std::map<uint32_t, std::vector<uint32_t>> composantes;
  Groupe->Comportements["Creer"] = [&](const TAppel& x) {
    const std::string nom = x.Valeur<std::string>("ANom");
    noms.push_back(nom);
    couleurs.push_back(x.Valeur<int32_t>("ACouleur"));
    if (nom == "Regroupement (2)") throw Exception("Cet article existe déjà");
    TypeRessource r;
    Racine->XiRessource()->InitialiserRessource(r, G::Groupe);
    r.Nom = nom;
    x.Valeur<uint32_t>("ANumeroCree") = Racine->XiRessource()->Creer(r);
  };
  Groupe->Comportements["AjouterComposante"] = [&](const TAppel& x) {
    composantes[x.Valeur<uint32_t>("ANumeroGroupe")].push_back(x.Valeur<uint32_t>("ANumeroRessource"));
  };
  const uint32_t partitions[] = {p1, p2};
  TCardinalDynArray regroupements{123};
  S->RepartirTDDePartitionDansRegroupement(partitions, 0x00FF00, regroupements);
  ASSERT_EQ(regroupements.size(), 3u);
  EXPECT_TRUE(std::is_sorted(regroupements.begin(), regroupements.end()));
  EXPECT_EQ(noms, (std::vector<std::string>{"Regroupement (1)", "Regroupement (2)", "Regroupement (3)",
                                            "Regroupement (4)"}));
  EXPECT_EQ(couleurs, (std::vector<int32_t>(4, 0x00FF00)));
  EXPECT_EQ(R(regroupements[0]).Nom, "Regroupement (1)");
  EXPECT_EQ(composantes[regroupements[0]], (std::vector<uint32_t>{a, d}));
  EXPECT_EQ(composantes[regroupements[1]], (std::vector<uint32_t>{b, e}));
  EXPECT_EQ(composantes[regroupements[2]], (std::vector<uint32_t>{c}));

  // A number that is no partition: refused before anything is created.
  noms.clear();
  const uint32_t mauvaises[] = {p1, 9999};
  EXPECT_EQ(Refus([&] { S->RepartirTDDePartitionDansRegroupement(mauvaises, 0, regroupements); }),
            "Contexte d'appel incorrect");
  EXPECT_TRUE(regroupements.empty());
  EXPECT_TRUE(noms.empty());
}

}  // namespace kc::essai_services

namespace kc::essai_services {

// SupprimerRelationsRessource deletes every relation the resource is a side
// of (its own, its class's to it), and no other.
TEST_F(LiensMatieres, SupprimerRelationsRessource) {
  const uint32_t licence = Classe("Licence");
  const uint32_t p = CreerPartition(licence, "Groupes");
  const uint32_t g1 = Creer(G::TD, "G1", p), g2 = Creer(G::TD, "G2", p);
  TXiRelationRessources* relations = Racine->XiRelationRessources();
  ASSERT_NE(relations->ChercherRelationEntre(licence, g1), 0u);
  const std::vector<uint32_t> deG2 = Racine->RequetesRessources()->GetRelationsDeRessource(g2);
  const uint32_t avant = relations->GetNbArticles();
  const size_t deG1 = Racine->RequetesRessources()->GetRelationsDeRessource(g1).size();
  ASSERT_GE(deG1, 2u);
  Intf<IResultat> resultat;
  Impl->SupprimerRelationsRessource(g1, resultat);
  EXPECT_FALSE(resultat);
  EXPECT_TRUE(Racine->RequetesRessources()->GetRelationsDeRessource(g1).empty());
  EXPECT_EQ(relations->GetNbArticles(), avant - deG1);
  EXPECT_EQ(Racine->RequetesRessources()->GetRelationsDeRessource(g2), deG2);
  EXPECT_FALSE(TransactionOuverte());
}

}  // namespace kc::essai_services
