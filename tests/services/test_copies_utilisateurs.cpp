// The services of user-group copies and user copies on a root with real
// transactions: copies in use kept, what refers to a deleted user copy
// removed through its services in the deletion's transaction, the hand-over
// of owned data going past a failing kind, and the outside calls kept for
// the administrators of the data server.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "clientserver/orders/AppelExterieur.h"
#include "model/Administres.h"
#include "model/Cours.h"
#include "model/MatieresPonderations.h"
#include "model/Personnels.h"
#include "model/Protections.h"
#include "model/Ressources.h"
#include "model/services/Cours_idl.h"
#include "model/services/Matiere_idl.h"
#include "model/services/Personnel_idl.h"
#include "model/services/Ressource_idl.h"
#include "placement/ResultatOperationTableau.h"
#include "services/ServicesCopiesUtilisateurs.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "tests/services/ServicesRacineEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_services_copies_utilisateurs {

using namespace kc;
using essai_services::RacineDesServices;
using essai_services::Refus;
using essai_traitements::TAppel;

namespace {

// Test fixture that runs the two copy services against a real root. The course, staff, subject and
// resource services they call are replaced by recorders, whose handlers first write a line in
// `Journal` and then change the same root. A test can therefore check both the order of the calls
// and the records left behind.
class CopiesUtilisateurs : public RacineDesServices {
 protected:
  void SetUp() override {
    RacineDesServices::SetUp();
    TSetupBaseXi::ChangerListeProxies(*Racine, &Liste);
    auto* groupes = Service<essai_services::TAvecAdministrateur<TServiceCopieGroupeUtilisateur>>();
    auto* copies = Service<essai_services::TAvecAdministrateur<TServiceCopieUtilisateur>>();
    // Both services hold a pointer to the fixture's flag, not its value, so a test that flips
    // `Administrateur` halfway through changes the answer of both at once.
    groupes->Administrateur = &Administrateur;
    copies->Administrateur = &Administrateur;
    Groupes = Liste.GetService<IServiceCopieGroupeUtilisateur>();
    Copies = Liste.GetService<IServiceCopieUtilisateur>();
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with a null
    // interface.
    ASSERT_TRUE(Groupes && Copies);
    // The services the copies' operations call, recording their calls and
    // doing their work on the root.
    auto& cours = essai_traitements::InscrireEnregistreur<IServiceCours>(Liste, Gardes);
    // The handler really deletes the record, in whatever transaction the caller has open. That is
    // what lets a later failure show whether the deletion is undone.
    cours.Comportements["SupprimerProtection"] = [this](const TAppel& a) {
      Journal.push_back("Cours.SupprimerProtection");
      Racine->XiProtectionCours()->SupprimerArticle(a.Valeur<uint32_t>("ANumeroProtectionCours"));
    };
    cours.Comportements["ModifierProtection"] = [this](const TAppel& a) {
      // The protection is journalled as its number, so that a test can tell that the hand-over
      // passed on the course's own protection and not a default one.
      Journal.push_back("Cours.ModifierProtection " +
                        std::to_string(static_cast<int>(a.Valeur<TypeProtectionAcces>("AProtection"))));
      TypeCours c;
      // The whole record is read before it is written back, so only the protection and the owner
      // change.
      Racine->XiCours()->LireArticleExistant(a.Valeur<uint32_t>("ANumeroCours"), c);
      c.Protection = a.Valeur<TypeProtectionAcces>("AProtection");
      c.Proprietaire = a.Valeur<uint32_t>("ANumeroCopieUtilisateur");
      Racine->XiCours()->Modifier(a.Valeur<uint32_t>("ANumeroCours"), c);
    };
    auto& personnel = essai_traitements::InscrireEnregistreur<IServicePersonnel>(Liste, Gardes);
    personnel.Comportements["Supprimer"] = [this](const TAppel& a) {
      Journal.push_back("Personnel.Supprimer");
      // The panne comes after the journal line and before the deletion: a failed call leaves its
      // trace in `Journal`, but the staff record is untouched by the handler itself.
      if (PersonnelEnPanne) throw Exception("panne");
      Racine->XiPersonnel()->SupprimerArticle(a.Valeur<uint32_t>("ANumeroPersonnel"));
    };
    // Subjects: every owner changes but that of `MatiereBloquee`.
    auto& matieres = essai_traitements::InscrireEnregistreur<IServiceMatiere>(Liste, Gardes);
    matieres.Comportements["ModifierProprioTableau"] = [this](const TAppel& a) {
      Journal.push_back("Matiere.ModifierProprioTableau");
      for (uint32_t n : a.Tableau("ATableauMatieres")) {
        // The blocked subject is passed over, not stopped at, so the subjects after it in the
        // array still change owner.
        if (n == MatiereBloquee) continue;
        TypeMatiere m;
        Racine->XiMatiere()->LireArticleExistant(n, m);
        m.Proprietaire = a.Valeur<uint32_t>("ANumeroCopieUtilisateur");
        Racine->XiMatiere()->Modifier(n, m);
      }
      // Raised only once the loop is over, which gives a partial failure: with M1 free and M2
      // blocked, M1 already has its new owner when the exception leaves. The test is on the field
      // being non-zero, not on the blocked number being in the array.
      if (MatiereBloquee) throw Exception("matière bloquée");
    };
    auto& ressources = essai_traitements::InscrireEnregistreur<IServiceRessource>(Liste, Gardes);
    ressources.Comportements["ModifierProprioTableau"] = [this](const TAppel& a) {
      Journal.push_back("Ressource.ModifierProprioTableau");
      for (uint32_t n : a.Tableau("ATableauRessources")) {
        TypeRessource r;
        Racine->XiRessource()->LireArticleExistant(n, r);
        r.Proprietaire = a.Valeur<uint32_t>("ANumeroCopieUtilisateur");
        Racine->XiRessource()->Modifier(n, r);
      }
    };
  }
  void TearDown() override {
    // The fixture lets go of its service references before the base class takes its own state
    // down.
    Groupes = nullptr;
    Copies = nullptr;
    RacineDesServices::TearDown();
  }
  // Creates a group copy through the service under test, which returns the new number in its last
  // parameter. The 7 is the original's number that the first test reads back.
  uint32_t Groupe(const std::string& nom) {
    uint32_t n = 0;
    Groupes->Creer(7, nom, n);
    return n;
  }
  // Creates a user copy of original 9 through the service, then places it in `groupe`. The
  // service's creation takes no group, so the link is written straight to the record; 0 leaves the
  // copy as it was created.
  uint32_t Copie(const std::string& nom, uint32_t groupe = 0) {
    uint32_t n = 0;
    Copies->Creer(9, nom, n);
    if (groupe) {
      // A copy of the record is changed and handed to `Modifier`; the stored one is not edited in
      // place.
      TypeCopieUtilisateur c = *Racine->XiCopieUtilisateur()->Donnees(n);
      c.NoCopieGroupe = groupe;
      Racine->XiCopieUtilisateur()->Modifier(n, c);
    }
    return n;
  }
  // Writes a course straight to the root, without the course service, so that setting up a test
  // adds nothing to `Journal`.
  uint32_t Cours(uint32_t proprietaire, TypeProtectionAcces protection = TypeProtectionAcces::AccesLibre) {
    // The records a course must refer to are made with the first course and shared by the later
    // ones; tests without courses create none.
    if (!References) References = essai_placement::CreerReferencesCours(*Racine);
    TypeCours c;
    Racine->XiCours()->InitialiserArticle(c);
    essai_placement::NommerReferencesCours(*References, c);
    c.Proprietaire = proprietaire;
    c.Protection = protection;
    return Racine->XiCours()->Creer(c);
  }
  // Protects a course for a user copy. The kind `User` goes with the number, since a number alone
  // would not say what sort of holder it names.
  uint32_t Protection(uint32_t cours, uint32_t copie) {
    TypeProtectionCours p;
    p.NumeroCours = cours;
    p.Administre = TypeAdministre{TypeGenreAdministre::User, copie};
    return Racine->XiProtectionCours()->Creer(p);
  }
  // Creates the staff record of a user copy: `Genre` tells that `NoTableExterne` is to be read as
  // the number of a user copy. This pair is the link that the deletion of the copy has to find.
  uint32_t Personnel(uint32_t copie) {
    TypePersonnel p;
    Racine->XiPersonnel()->InitialiserArticle(p);
    p.Genre = TypeGenrePersonnel::GP_CopieUtilisateur;
    p.NoTableExterne = copie;
    return Racine->XiPersonnel()->Creer(p);
  }
  // Writes a subject directly, its code serving as its label too. Its owner is what makes a user
  // copy undeletable or gives the hand-over something to move.
  uint32_t Matiere(const std::string& code, uint32_t proprietaire) {
    TypeMatiere m;
    Racine->XiMatiere()->InitialiserArticle(m);
    m.CodeMatiere = code;
    m.Libelle = code;
    m.Proprietaire = proprietaire;
    return Racine->XiMatiere()->Creer(m);
  }
  uint32_t Salle(const std::string& nom, uint32_t proprietaire) {
    TypeRessource r;
    Racine->XiRessource()->InitialiserRessource(r, TypeGenreRessource::Salle);
    r.Nom = nom;
    r.Proprietaire = proprietaire;
    return Racine->XiRessource()->Creer(r);
  }

  // Empty until the first call to `Cours`.
  std::optional<essai_placement::TypeReferencesCours> References;
  // False by default, so an outside call is refused unless the test grants the right.
  bool Administrateur = false;
  bool PersonnelEnPanne = false;
  // Number of the subject whose owner refuses to change; 0 blocks none and lets the handler end
  // normally.
  uint32_t MatiereBloquee = 0;
  // Calls received by the recorders, in order. It is not part of the root, so a rollback does not
  // remove its lines and tests clear it between two attempts.
  std::vector<std::string> Journal;
  Intf<IServiceCopieGroupeUtilisateur> Groupes;
  Intf<IServiceCopieUtilisateur> Copies;
};

// Compared with the whole text of the refusal, so it has to match the service's message letter for
// letter.
const char kAffecte[] = "L'élement est déjà affecté";

}  // namespace

TEST_F(CopiesUtilisateurs, CreationsEtModificationsEnTransaction) {
  const uint32_t g = Groupe("Direction");
  ASSERT_NE(g, 0u);
  EXPECT_EQ(Racine->XiCopieGroupeUtilisateur()->Donnees(g)->NoOriginal, 7u);
  Groupes->ModifierNom(g, "Présidence");
  EXPECT_EQ(Racine->XiCopieGroupeUtilisateur()->Donnees(g)->Nom, "Présidence");
  const uint32_t u = Copie("Martin");
  EXPECT_EQ(Racine->XiCopieUtilisateur()->Donnees(u)->NoOriginal, 9u);
  Copies->ModifierIdentite(u, "Martin", "Anne");
  EXPECT_EQ(Racine->XiCopieUtilisateur()->Donnees(u)->Prenom, "Anne");
  // The writes above must each have closed their transaction; one left open would show here.
  EXPECT_FALSE(TransactionOuverte());
  // Only one record was made in each table, so a number 10 further on names nothing. The refusal
  // must be the exception for a missing record, not some other one.
  EXPECT_THROW(Groupes->ModifierNom(g + 10, "X"), EExceptionArticleInexistant);
  EXPECT_THROW(Copies->ModifierIdentite(u + 10, "X", "Y"), EExceptionArticleInexistant);
  EXPECT_THROW(Copies->Supprimer(u + 10), EExceptionArticleInexistant);
}

// A group copy with a user copy in it stays; once the user copy moves to
// another group it goes.
TEST_F(CopiesUtilisateurs, CopieDeGroupeAffecteeGardee) {
  const uint32_t g = Groupe("Scolarité"), autre = Groupe("Labo");
  const uint32_t u = Copie("Martin", g);
  // `Refus` gives back the message of the exception raised by the call, or an empty string when
  // there is none.
  EXPECT_EQ(Refus([&] { Groupes->Supprimer(g); }), kAffecte);
  EXPECT_TRUE(Racine->XiCopieGroupeUtilisateur()->ArticleExiste(g));
  // The move is written directly to the root: what counts is the link the group service finds, not
  // how it was changed.
  TypeCopieUtilisateur c = *Racine->XiCopieUtilisateur()->Donnees(u);
  c.NoCopieGroupe = autre;
  Racine->XiCopieUtilisateur()->Modifier(u, c);
  EXPECT_EQ(Groupes->Supprimer(g), nullptr);
  EXPECT_FALSE(Racine->XiCopieGroupeUtilisateur()->ArticleExiste(g));
  // The array: the used one recorded, the free one deleted.
  const uint32_t libre = Groupe("Libre");
  // `autre` now holds Martin's copy and cannot go, while `libre` is empty. The failing number
  // comes first, so deleting the second proves that the operation went on past it.
  const uint32_t t[] = {autre, libre};
  Intf<IResultatOperationTableau> r;
  // With `OOT_ContinuerSiErreur` the failure is not raised but returned, in a result that lists
  // the numbers that failed.
  ASSERT_TRUE(Supports(Groupes->SupprimerTableau(t, OOT_ContinuerSiErreur), r));
  EXPECT_EQ(r->GetNumerosEnEchec(), std::vector<uint32_t>{autre});
  EXPECT_FALSE(Racine->XiCopieGroupeUtilisateur()->ArticleExiste(libre));
}

// A user copy owning nothing but protecting two courses: both protections,
// its staff record and the copy go, in one transaction that a failure of the
// staff service undoes whole. A copy that owns data or created a course
// stays.
TEST_F(CopiesUtilisateurs, SuppressionDUneCopieEtDeCeQuiLaNomme) {
  // The courses belong to Durand, so Martin's copy is only named by their protections and by the
  // staff record, and nothing forbids its deletion.
  const uint32_t u = Copie("Martin");
  const uint32_t proprietaire = Copie("Durand");
  const uint32_t c1 = Cours(proprietaire), c2 = Cours(proprietaire);
  const uint32_t p1 = Protection(c1, u), p2 = Protection(c2, u);
  const uint32_t s = Personnel(u);

  // The staff service is called after both protections have been deleted, so its failure leaves
  // real work to undo: both must be back afterwards.
  PersonnelEnPanne = true;
  EXPECT_EQ(Refus([&] { Copies->Supprimer(u); }), "panne");
  EXPECT_TRUE(Racine->XiCopieUtilisateur()->ArticleExiste(u));
  EXPECT_TRUE(Racine->XiProtectionCours()->ArticleExiste(p1));
  EXPECT_TRUE(Racine->XiProtectionCours()->ArticleExiste(p2));
  EXPECT_TRUE(Racine->XiPersonnel()->ArticleExiste(s));

  PersonnelEnPanne = false;
  // The failed attempt has left its own lines, which would be mixed with those of the second.
  Journal.clear();
  EXPECT_EQ(Copies->Supprimer(u), nullptr);
  EXPECT_EQ(Journal, (std::vector<std::string>{"Cours.SupprimerProtection", "Cours.SupprimerProtection",
                                               "Personnel.Supprimer"}));
  EXPECT_FALSE(Racine->XiCopieUtilisateur()->ArticleExiste(u));
  EXPECT_FALSE(Racine->XiProtectionCours()->ArticleExiste(p1));
  EXPECT_FALSE(Racine->XiProtectionCours()->ArticleExiste(p2));
  EXPECT_FALSE(Racine->XiPersonnel()->ArticleExiste(s));
  EXPECT_FALSE(TransactionOuverte());

  // The owner of courses, and the owner of a subject, stay.
  EXPECT_EQ(Refus([&] { Copies->Supprimer(proprietaire); }), kAffecte);
  // This copy has no course at all, so its refusal can only come from the subject it owns.
  const uint32_t matiere = Copie("Petit");
  Matiere("MATH", matiere);
  EXPECT_EQ(Refus([&] { Copies->Supprimer(matiere); }), kAffecte);
  const uint32_t t[] = {proprietaire, matiere};
  // With `OOT_AnnulerSiErreur` the same refusal is raised as an exception instead of being
  // returned in a result.
  EXPECT_THROW(Copies->SupprimerTableau(t, OOT_AnnulerSiErreur), EResultat);
  EXPECT_TRUE(Racine->XiCopieUtilisateur()->ArticleExiste(proprietaire));
}

// The hand-over: one subject cannot change owner, the other kinds are still
// handed over, courses keep their protection, and the operation ends with
// "Modification impossible".
TEST_F(CopiesUtilisateurs, TransfertMalgreUnGenreEnEchec) {
  const uint32_t ancien = Copie("Ancien"), remplacant = Copie("Nouveau");
  const uint32_t m1 = Matiere("M1", ancien), m2 = Matiere("M2", ancien);
  const uint32_t salle = Salle("Amphi", ancien);
  // Differs from the helper's default, `AccesLibre`, so a protection lost on the way would be
  // seen.
  const uint32_t cours = Cours(ancien, TypeProtectionAcces::AccesProtege);
  MatiereBloquee = m2;
  EXPECT_EQ(Refus([&] { Copies->TransfererLesDonneesProprietairesA(ancien, remplacant); }), "Modification impossible");
  // The subjects fail first, yet the resources and the courses are called after them: the refusal
  // is kept until the end.
  EXPECT_EQ(Journal, (std::vector<std::string>{"Matiere.ModifierProprioTableau", "Ressource.ModifierProprioTableau",
                                               "Cours.ModifierProtection " +
                                                   std::to_string(static_cast<int>(TypeProtectionAcces::AccesProtege))}));
  // M1 changed owner before the handler raised its exception, and that change is kept although the
  // kind counts as failed.
  EXPECT_EQ(Racine->XiMatiere()->Donnees(m1)->Proprietaire, remplacant);
  EXPECT_EQ(Racine->XiMatiere()->Donnees(m2)->Proprietaire, ancien);
  EXPECT_EQ(Racine->XiRessource()->Donnees(salle)->Proprietaire, remplacant);
  EXPECT_EQ(Racine->XiCours()->Donnees(cours)->Proprietaire, remplacant);
  EXPECT_EQ(Racine->XiCours()->Donnees(cours)->Protection, TypeProtectionAcces::AccesProtege);

  // Nothing left: the hand-over ends without refusal.
  MatiereBloquee = 0;
  Journal.clear();
  EXPECT_EQ(Refus([&] { Copies->TransfererLesDonneesProprietairesA(ancien, remplacant); }), "");
  // Only M2 still belongs to the old owner, so only the subject service is called: a kind with
  // nothing to hand over gets no call.
  EXPECT_EQ(Journal, std::vector<std::string>{"Matiere.ModifierProprioTableau"});
  EXPECT_EQ(Racine->XiMatiere()->Donnees(m2)->Proprietaire, remplacant);
}

// Called from outside, every operation needs an administrator of the data
// server: "Droits insuffisants" and nothing changes; from inside, no check.
TEST_F(CopiesUtilisateurs, AppelsExterieursReservesAuxAdministrateurs) {
  // These three are created before any guard exists, hence as inside calls that need no right.
  const uint32_t g = Groupe("Direction");
  const uint32_t u = Copie("Martin");
  const uint32_t autre = Copie("Durand");
  uint32_t n = 0;
  const struct {
    const char* Operation;
    std::function<void()> Appeler;
  } appels[] = {
      {"Creer", [&] { Groupes->Creer(1, "Nouveau", n); }},
      {"ModifierNom", [&] { Groupes->ModifierNom(g, "Autre"); }},
      {"Supprimer", [&] { Groupes->Supprimer(g); }},
      {"SupprimerTableau", [&] { const uint32_t t[] = {g}; Groupes->SupprimerTableau(t, OOT_AnnulerSiErreur); }},
      {"Creer", [&] { Copies->Creer(1, "Nouveau", n); }},
      {"ModifierIdentite", [&] { Copies->ModifierIdentite(u, "Autre", "Nom"); }},
      {"Supprimer", [&] { Copies->Supprimer(u); }},
      {"SupprimerTableau", [&] { const uint32_t t[] = {u}; Copies->SupprimerTableau(t, OOT_AnnulerSiErreur); }},
      {"TransfererLesDonneesProprietairesA", [&] { Copies->TransfererLesDonneesProprietairesA(u, autre); }},
  };
  // The names of all the group and user copies, which shows a creation, a deletion or a renaming.
  // The prefixes keep a group and a user of the same name apart.
  const auto etat = [&] {
    std::vector<std::string> e;
    for (uint32_t i : Racine->XiCopieGroupeUtilisateur()->GetNumerosArticles())
      e.push_back("G" + Racine->XiCopieGroupeUtilisateur()->Donnees(i)->Nom);
    for (uint32_t i : Racine->XiCopieUtilisateur()->GetNumerosArticles())
      e.push_back("U" + Racine->XiCopieUtilisateur()->Donnees(i)->Nom);
    return e;
  };
  for (const auto& a : appels) {
    SCOPED_TRACE(a.Operation);
    const std::vector<std::string> avant = etat();
    // Marks the operation of that name as called from outside until the end of this turn of the
    // loop, which is why `Operation` must be the method's exact name.
    TGardeAppelExterieur garde(a.Operation);
    EXPECT_EQ(Refus(a.Appeler), "Droits insuffisants");
    EXPECT_EQ(etat(), avant);
  }
  Administrateur = true;
  {
    // The block ends the guard's life here, so that the later call is an inside one again.
    TGardeAppelExterieur garde("ModifierNom");
    Groupes->ModifierNom(g, "Autre");
  }
  EXPECT_EQ(Racine->XiCopieGroupeUtilisateur()->Donnees(g)->Nom, "Autre");
  // Inside calls pass without the right.
  Administrateur = false;
  // No guard is alive, so the call passes although the right has just been withdrawn.
  Copies->ModifierIdentite(u, "Interne", "");
  EXPECT_EQ(Racine->XiCopieUtilisateur()->Donnees(u)->Nom, "Interne");
}

// Both services have a "Creer": the mark the proxy of one of them sets is
// not the other's. The unmarked one is called first, while the mark is still
// unused, then the marked one.
TEST_F(CopiesUtilisateurs, LaMarqueExterieureEstCelleDeLInterfaceAppelee) {
  uint32_t n = 0;
  const auto creerGroupe = [&] { Groupes->Creer(1, "G", n); };
  const auto creerCopie = [&] { Copies->Creer(1, "U", n); };
  // The two cases swap the roles. With the group interface marked, creating a user copy passes and
  // creating a group is refused; with the user interface marked, it is the reverse.
  const struct {
    const char* Nom;
    TGUID Marquee;
    std::function<void()> NonMarquee, Marquee_;
  } cas[] = {
      {"groupe marqué", IServiceCopieGroupeUtilisateur::IID, creerCopie, creerGroupe},
      {"copie marquée", IServiceCopieUtilisateur::IID, creerGroupe, creerCopie},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    // The mark carries the interface's identifier besides the name, since "Creer" alone would fit
    // both services.
    TGardeAppelExterieur garde(c.Marquee, "Creer");
    EXPECT_EQ(Refus(c.NonMarquee), "");
    EXPECT_EQ(Refus(c.Marquee_), "Droits insuffisants");
  }
}

TEST_F(CopiesUtilisateurs, LesNumerosDeclaresVoyagentEnIdents) {
  // Each entry gives an operation, a parameter and whether it is expected to be declared as a
  // record number. `AOriginal` is expected not to be, though it is a number too: the tests pass 7
  // or 9 there without any such record in the root.
  essai_services::VerifierNumerosDeclares<IServiceCopieUtilisateur>(
      Liste, {{"Creer", "ANumeroCree", true},
              {"Creer", "AOriginal", false},
              {"ModifierIdentite", "ANumeroCopieUtilisateur", true},
              {"Supprimer", "ANumeroCopieUtilisateur", true},
              {"TransfererLesDonneesProprietairesA", "ANumeroCopieUtilisateur", true},
              {"TransfererLesDonneesProprietairesA", "ANumeroRemplacant", true}});
  // The same check for the group service, where `AOriginal` is again the one exception.
  essai_services::VerifierNumerosDeclares<IServiceCopieGroupeUtilisateur>(
      Liste, {{"Creer", "ANumeroCree", true},
              {"Creer", "AOriginal", false},
              {"ModifierNom", "ANumeroCopieGroupeUtilisateur", true},
              {"Supprimer", "ANumeroCopieGroupeUtilisateur", true}});
}

}  // namespace essai_services_copies_utilisateurs
