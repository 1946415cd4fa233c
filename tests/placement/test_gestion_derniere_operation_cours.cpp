/*
 * Checks how an operation bracket sets and clears the current operation and its modifier on the
 * manager registered in a base. SetOperation returns a notifier that holds the bracket open until
 * it is released, and only a primary notifier has its operation recorded. The fixture builds a
 * base with one course, then attaches a recording persistence to the course table, so that
 * rewrites asked of the manager can be counted and read back. Tests choose between a base with and
 * without a manager by calling EnregistrerGestion or not. The label table of the operations is
 * checked separately, without a base.
 */
#include "placement/GestionDerniereOperationCours.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "core/base/Exception.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "tests/placement/RacineEssai.h"

namespace essai_derniere_operation_cours {

using namespace kc;
using Op = TypeOperationUtilisateur;

// Records the changes handed to the course table's persistence; refuses
// them when asked.
class TPersistanceEnregistreuse : public TImplemente<TObjetInterfacable, IPersistanceXi> {
 public:
  // Creation and deletion are not expected once this object is attached, so they throw and record
  // nothing. The fixture's own course therefore has to be created before the attachment.
  uint32_t Creer(const void*) override { throw Exception("non attendu"); }
  void Modifier(uint32_t numero, const void* record) override {
    // The refusal comes before both insertions, so a refused write leaves no trace and the two
    // vectors stay parallel: FRecords[i] is the record written for FModifies[i].
    if (FRefuser) throw Exception("refusé");
    FModifies.push_back(numero);
    // The cast holds because the object is attached to the course table only. The record is
    // copied, so a test can read it after the call has returned.
    FRecords.push_back(*static_cast<const TypeCours*>(record));
  }
  void Supprimer(uint32_t) override { throw Exception("non attendu"); }
  void SupprimerNumeros(std::span<const uint32_t>) override { throw Exception("non attendu"); }
  void GetNom(std::string& nom) override { nom = "enregistreuse"; }

  bool FRefuser = false;
  std::vector<uint32_t> FModifies;
  std::vector<TypeCours> FRecords;
};

// Holds a fresh base, one course in it and two distinct modifiers. No manager is registered here,
// because one test needs the base without it.
struct DerniereOperationCours : ::testing::Test {
  void SetUp() override {
    Racine = essai_placement::NouvelleRacine();
    const auto refs = essai_placement::CreerReferencesCours(*Racine);
    TypeCours c;
    Racine->XiCours()->InitialiserArticle(c);
    essai_placement::NommerReferencesCours(refs, c);
    c.Memo = "memo";
    c.DerniereModif = static_cast<uint32_t>(Op::TO_CoursMemo);
    Cours = Racine->XiCours()->Creer(c);
    Persistance = Intf<TPersistanceEnregistreuse>(Nouveau<TPersistanceEnregistreuse>());
    // Attached after Creer above, since the recorder throws on any creation. The recorder thus
    // starts empty, and whatever it holds later comes from the test body.
    Racine->XiCours()->SetPersistance(Persistance.get());
  }
  void TearDown() override {
    // Persistance is declared after Racine and so is destroyed first; detaching here keeps the
    // table from still having it when the base goes. Racine is tested because TearDown also runs
    // when SetUp failed before assigning it.
    if (Racine) Racine->XiCours()->SetPersistance(nullptr);
  }
  // Ownership of the manager is handed over with the unique_ptr. The pointer returned is only for
  // access and must not be deleted by the test.
  TGestionDerniereOperationCours* EnregistrerGestion() {
    return Racine->AjouterObjetParClasse(
        std::make_unique<TGestionDerniereOperationCours>(Racine.get(), true, nullptr));
  }

  TPossede<TBaseXiKC> Racine;
  uint32_t Cours = 0;
  Intf<TPersistanceEnregistreuse> Persistance;
  // The two modifiers differ in both genre and number, so a mix-up of either field between the
  // outer and inner brackets shows up.
  const TypeModifiant Exterieur{TypeGenreModifiant::dmUtilisateur, 7};
  const TypeModifiant Interieur{TypeGenreModifiant::dmRessource, 9};
};

TEST(DerniereOperationCoursIntitules, EveryValueAndTheUnknownLabel) {
  // The position in the array is the value of the operation, so the order matters. Values 0, 1 and
  // 46 have no label of their own; 46 gives "2E", its hexadecimal form.
  const char* const attendus[] = {
      "Traitement inconnu (0)",
      "Traitement inconnu (1)",
      "Changement de version",
      "Création",
      "Duplication",
      "Modification",
      "Modification de la pondération avant apport",
      "Modification de la pondération T2",
      "Modification du type",
      "Fractionnement",
      "Modification des droits d'accès",
      "Modification du mémo",
      "Modification de la matière",
      "Modification de la durée",
      "Placement / Déplacement",
      "Modification de la mobilité",
      "Modification de l'effectif",
      "Modification du n° de groupe",
      "Génération du n° de groupe",
      "Modification du statut de la place",
      "Modification du site",
      "Dépositionnement",
      "Verrouillage même place",
      "Déverrouillage",
      "Rendu plaçable",
      "Rendu non plaçable",
      "Verrouillage placé",
      "Suppression",
      "Compactage",
      "Ajout de ressources",
      "Remplacement de ressources",
      "Retrait de ressources",
      "Modification de la présence des ressources",
      "Placement automatique",
      "Résolution d'échecs",
      "Modification de la période",
      "Modifications liées à la vérification de la base",
      "Modification des indisponibilités et voeux",
      "Modification de la période des ressources",
      "Recherche de cours permutables",
      "Modification de l'export vers CARNELIS",
      "Placer et aménager",
      "Modification du respect des pauses",
      "Modification Prés. Oblig.",
      "Modification des cursus associés",
      "Affectation automatique des salles",
      "Traitement inconnu (2E)",
      "Fusion du cours sous un cours père",
      "Modification de la famille",
      "Modification du premier jour de la base",
      "Remplacement de ressources et Placement",
      "Création pour réservation de salle",
      "Rattraper les séances d'une annulation",
      "Rétablir les séances d'une annulation",
      "Modification de la pondération après apport",
  };
  // Ties the array to the literal bound of the loop below: with a row missing, the loop would read
  // past the end.
  static_assert(std::size(attendus) == 55);
  for (uint32_t v = 0; v < 55; ++v) {
    SCOPED_TRACE(v);
    EXPECT_EQ(TOperationUtilisateur::IntituleOperation(static_cast<Op>(v)), attendus[v]);
    // The raw number goes through a separate call from the enumerated value, and both must give
    // the same label.
    EXPECT_EQ(TOperationUtilisateur::IntituleOperation(v), attendus[v]);
  }
  // Beyond the last operation: the value in upper-case hexadecimal.
  struct Cas {
    uint32_t valeur;
    const char* intitule;
  };
  // 55 is the first value past the table and reads 37 in hexadecimal. The last case uses all 32
  // bits, to show that nothing is cut off.
  for (const Cas& c : {Cas{55, "Traitement inconnu (37)"}, Cas{0xAB, "Traitement inconnu (AB)"},
                       Cas{0x1234ABCD, "Traitement inconnu (1234ABCD)"}}) {
    SCOPED_TRACE(c.valeur);
    EXPECT_EQ(TOperationUtilisateur::IntituleOperation(c.valeur), c.intitule);
  }
  EXPECT_EQ(TOperationUtilisateur::IntituleOperation(static_cast<Op>(0xFF)), "Traitement inconnu (FF)");
}

TEST_F(DerniereOperationCours, WithoutManagerBracketsChangeNothing) {
  ASSERT_EQ(TGestionDerniereOperationCours::DeLaBase(Racine.get()), nullptr);
  {
    Intf<INotifieurDebutFinOperationCours> n =
        TOperationUtilisateur::SetOperation(Op::TO_CoursPlacement, Racine.get(), Exterieur);
    ASSERT_TRUE(n);
    // A notifier is returned even when there is no manager, but it is not primary as it has
    // nothing to record on.
    EXPECT_FALSE(dynamic_cast<TNotifieurDebutFinOperationCours*>(n.get())->EstPrimaire());
    TGestionDerniereOperationCours::Activer(Racine.get(), false);
  }
  TGestionDerniereOperationCours::Activer(Racine.get(), true);
  // Activer has to accept a null base as well as a base without manager.
  TGestionDerniereOperationCours::Activer(nullptr, true);
  EXPECT_EQ(TGestionDerniereOperationCours::DeLaBase(Racine.get()), nullptr);
  EXPECT_TRUE(Persistance->FModifies.empty());
  // A bracket on no base at all.
  EXPECT_TRUE(TOperationUtilisateur::SetOperation(Op::TO_CoursMemo, nullptr, Exterieur));
}

TEST_F(DerniereOperationCours, NestedBracketsKeepTheOuterOperation) {
  TGestionDerniereOperationCours* g = EnregistrerGestion();
  ASSERT_EQ(TGestionDerniereOperationCours::DeLaBase(Racine.get()), g);
  EXPECT_EQ(g->OperationUtilisateur(), Op::TO_OperationNulle);
  {
    auto exterieur = TOperationUtilisateur::SetOperation(Op::TO_CoursCompactage, Racine.get(), Exterieur);
    EXPECT_TRUE(dynamic_cast<TNotifieurDebutFinOperationCours*>(exterieur.get())->EstPrimaire());
    {
      auto interieur = TOperationUtilisateur::SetOperation(Op::TO_CoursFractionnement, Racine.get(), Interieur);
      // The manager is already busy with the outer bracket, so this one is not primary: it neither
      // replaces the operation and modifier nor clears them when it closes.
      EXPECT_FALSE(dynamic_cast<TNotifieurDebutFinOperationCours*>(interieur.get())->EstPrimaire());
      EXPECT_EQ(g->OperationUtilisateur(), Op::TO_CoursCompactage);
      EXPECT_EQ(g->Modifiant().Genre, TypeGenreModifiant::dmUtilisateur);
      EXPECT_EQ(g->Modifiant().Numero, 7u);
    }
    // The inner one closed: nothing changed.
    EXPECT_EQ(g->OperationUtilisateur(), Op::TO_CoursCompactage);
    EXPECT_EQ(g->Modifiant().Numero, 7u);
  }
  EXPECT_EQ(g->OperationUtilisateur(), Op::TO_OperationNulle);
  // Closing the primary bracket resets the operation and the number, but leaves the genre. A genre
  // read while the manager is idle is therefore a leftover.
  EXPECT_EQ(g->Modifiant().Numero, 0u);
  EXPECT_EQ(g->Modifiant().Genre, TypeGenreModifiant::dmUtilisateur);  // kept

  // A new outer bracket records its own modifier; the genre follows it.
  {
    auto n = TOperationUtilisateur::SetOperation(Op::TO_CoursSite, Racine.get(), Interieur);
    EXPECT_EQ(g->OperationUtilisateur(), Op::TO_CoursSite);
    EXPECT_EQ(g->Modifiant().Genre, TypeGenreModifiant::dmRessource);
    EXPECT_EQ(g->Modifiant().Numero, 9u);
  }

  // The outer one released first: idle at once; the inner one's end changes nothing.
  auto exterieur = TOperationUtilisateur::SetOperation(Op::TO_CoursMemo, Racine.get(), Exterieur);
  auto interieur = TOperationUtilisateur::SetOperation(Op::TO_CoursDuree, Racine.get(), Interieur);
  // Only the primary notifier's release counts, not the number of brackets still open: the manager
  // goes idle although interieur is still held.
  exterieur = nullptr;
  EXPECT_EQ(g->OperationUtilisateur(), Op::TO_OperationNulle);
  // Opened while interieur is still alive, yet it becomes primary because the manager is idle. The
  // operation goes Memo, none, Site, stays Site when interieur ends, then none when autre ends.
  auto autre = TOperationUtilisateur::SetOperation(Op::TO_CoursSite, Racine.get(), Exterieur);
  interieur = nullptr;
  EXPECT_EQ(g->OperationUtilisateur(), Op::TO_CoursSite);
  autre = nullptr;
  EXPECT_EQ(g->OperationUtilisateur(), Op::TO_OperationNulle);
}

TEST_F(DerniereOperationCours, ActivationCountsDeactivations) {
  TGestionDerniereOperationCours* g = EnregistrerGestion();
  EXPECT_TRUE(g->EstClient());
  // Deactivations add up, so each needs its own reactivation: the count goes 0, 2, 1, 0. A plain
  // on/off flag would already be back on after the first reactivation.
  TGestionDerniereOperationCours::Activer(Racine.get(), false);
  TGestionDerniereOperationCours::Activer(Racine.get(), false);
  EXPECT_EQ(g->NbDesactivations(), 2);
  TGestionDerniereOperationCours::Activer(Racine.get(), true);
  EXPECT_EQ(g->NbDesactivations(), 1);
  TGestionDerniereOperationCours::Activer(Racine.get(), true);
  EXPECT_EQ(g->NbDesactivations(), 0);
}

TEST_F(DerniereOperationCours, IndirectChangeRewritesOnlyInsideAnOperation) {
  TGestionDerniereOperationCours* g = EnregistrerGestion();
  // No bracket is open yet, so the notification must not reach the persistence.
  g->NotifierChangementCoursIndirect(Cours);
  EXPECT_TRUE(Persistance->FModifies.empty());
  {
    auto n = TOperationUtilisateur::SetOperation(Op::TO_CoursCursusAssocies, Racine.get(), Exterieur);
    g->NotifierChangementCoursIndirect(Cours);
    // An assertion that stops the test, because FRecords[0] is read just below and would not exist
    // without this write.
    ASSERT_EQ(Persistance->FModifies, (std::vector<uint32_t>{Cours}));
    // Written back as it is.
    TypeCours stocke;
    ASSERT_TRUE(Racine->XiCours()->LireArticle(Cours, stocke));
    EXPECT_EQ(Persistance->FRecords[0].Memo, "memo");
    EXPECT_EQ(Persistance->FRecords[0].Ident, stocke.Ident);
    EXPECT_EQ(Persistance->FRecords[0].DerniereModif, stocke.DerniereModif);
    // A number without course: nothing.
    g->NotifierChangementCoursIndirect(Cours + 1000);
    EXPECT_EQ(Persistance->FModifies.size(), 1u);
    // A refused write is dropped.
    Persistance->FRefuser = true;
    // The recorder throws here and the manager must absorb the exception. Since the throw precedes
    // the recording, the count stays at 1.
    EXPECT_NO_THROW(g->NotifierChangementCoursIndirect(Cours));
    // Lifted before the last check: with the refusal still on, an unwanted write would be dropped
    // silently and the count would not reveal it.
    Persistance->FRefuser = false;
  }
  // The bracket has closed with its scope, so the manager is idle again and the count must remain
  // at the single write made inside it.
  g->NotifierChangementCoursIndirect(Cours);
  EXPECT_EQ(Persistance->FModifies.size(), 1u);
}

}  // namespace essai_derniere_operation_cours
