// The room service: the outcomes of a change of the number of rooms, room
// groups made and dissolved, sites, booking access and hourly costs, with
// the room checks (right, then protection) on every change.
#include "model/Cours.h"
#include "model/ParametresConfiguration.h"
#include "model/Personnels.h"
#include "model/RelationsCours.h"
#include "model/SitesStatuts.h"
#include "tests/services/RessourcesEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_services_salles {

using namespace kc;
using essai_services::Ressources;
using essai_traitements::TAppel;
using G = TypeGenreRessource;
using D = TypeDroitRessource;
using essai_services::Semaines;

namespace {

// Fixture that builds starting states for the room service. Rooms come from the service's own
// Creer, but room counts, protection, courses and relations are written straight to the tables
// under Racine, so no test relies on the operation it is checking to prepare its data.
class Salles_ : public Ressources {
 protected:
  void SetUp() override {
    // The base set-up comes first: the course references are created in the base that Racine
    // points to.
    Ressources::SetUp();
    Refs = essai_placement::CreerReferencesCours(*Racine);
  }
  // A room of that number of rooms and capacity (0: unlimited).
  uint32_t Salle(const std::string& nom, int32_t nombre = 1, int32_t capacite = 0) {
    uint32_t n = 0;
    Salles->Creer("", nom, static_cast<uint32_t>(capacite), n);
    // A new room already counts 1, so only another number needs a write. It goes through the table
    // and not through ModifierNombreSalles, which is itself under test.
    if (nombre != 1) {
      TypeRessource r = R(n);
      r.NombreSalles = nombre;
      Racine->XiRessource()->Modifier(n, r);
    }
    return n;
  }
  // Rewrites the whole record after changing two fields, so name, capacity, count and site are
  // kept. Owner 0 leaves the room with no owner, and later changes by the test user are expected
  // to fail with "Article protégé".
  void Proteger(uint32_t salle) {
    TypeRessource r = R(salle);
    r.Protection = TypeProtectionAcces::AccesProtege;
    r.Proprietaire = 0;
    Racine->XiRessource()->Modifier(salle, r);
  }
  // Creates a placed course on the given weeks. The defaults and the references are filled in
  // before the specific fields, so they can't overwrite them. With the default length of 1, two
  // courses overlap only when they have the same place and share a week.
  uint32_t Cours(TypeDomaine placees, int32_t place, int32_t duree = 1) {
    TypeCours c;
    Racine->XiCours()->InitialiserArticle(c);
    essai_placement::NommerReferencesCours(Refs, c);
    c.DomainePotentiel = DomainePlein;
    c.DomaineCours = placees;
    c.Etat = TypeEtatCours::Pose;
    c.Place = place;
    c.Duree = duree;
    return Racine->XiCours()->Creer(c);
  }
  // Ordre is incremented before use, so the relations of one test are numbered 1, 2, 3 and so on.
  // Two relations between the same course and the same room therefore still differ, which the G8
  // case below needs.
  void Relation(uint32_t cours, uint32_t ressource, TypeDomaine semaines) {
    essai_placement::CreerRelationCours(*Racine, cours, ressource, semaines, ++Ordre);
  }
  // Gives 0 when the room belongs to no group.
  uint32_t GroupeDe(uint32_t salle) { return Racine->RequetesSalles()->GetGroupeDeSalles(salle); }

  essai_placement::TypeReferencesCours Refs;
  int32_t Ordre = 0;
};

}  // namespace

// Each outcome of ModifierNombreSalles with its message.
TEST_F(Salles_, NombreDeSalles) {
  struct Cas {
    const char* Situation;
    std::function<uint32_t()> Preparer;  // the room to change
    int32_t Nombre;
    std::string Message;  // "" when accepted
  };
  // The cases share one base and run in order, hence a different room name in each. The lambdas
  // only run in the loop below, so each state is built just before it is checked.
  const Cas cas[] = {
      {"zéro", [&] { return Salle("Z"); }, 0, "Modification impossible"},
      {"négatif", [&] { return Salle("N"); }, -2, "Modification impossible"},
      {"membre d'un groupe", [&] {
         // S5 is already a member, so a count of 2 would put a group inside a group.
         const uint32_t g = Salle("G5", 4), s = Salle("S5");
         Impl->LierRessources(g, s);
         return s;
       }, 2, "La ressource est déjà dans un groupe"},
      {"devient un groupe", [&] { return Salle("S1"); }, 3, ""},
      {"groupe agrandi", [&] { return Salle("G2", 3); }, 5, ""},
      {"inchangé", [&] { return Salle("G0", 3); }, 3, ""},
      {"simple reste simple", [&] { return Salle("S0"); }, 1, ""},
      {"sous ses membres", [&] {
         // Three members against a requested 2: the new count can't go below the rooms already
         // linked.
         const uint32_t g = Salle("G7", 4);
         for (const char* m : {"a7", "b7", "c7"}) Impl->LierRessources(g, Salle(m));
         return g;
       }, 2, "Le nombre de salles est trop faible"},
      {"réduit au-dessus de ses membres", [&] {
         // The same three members with a requested 3: the limit is inclusive, so a group may be
         // exactly full.
         const uint32_t g = Salle("G3", 4);
         for (const char* m : {"a3", "b3", "c3"}) Impl->LierRessources(g, Salle(m));
         return g;
       }, 3, ""},
      {"groupe non vide", [&] {
         // Going back to 1 turns the group into a single room, which can have no members. One
         // member is enough to refuse, although 1 is not below the number of members.
         const uint32_t g = Salle("G10", 3);
         Impl->LierRessources(g, Salle("a10"));
         return g;
       }, 1, "Le groupe de salles est non vide"},
      {"deux salles d'un cours", [&] {
         // One course takes two rooms of the group in week 5, through two relations. A single room
         // could not serve both.
         const uint32_t g = Salle("G8", 3);
         const uint32_t c = Cours(Semaines({5}), 0);
         Relation(c, g, Semaines({5}));
         Relation(c, g, Semaines({5}));
         return g;
       }, 1, "Plus d'une salle est utilisée"},
      {"deux cours simultanés", [&] {
         // Here each course takes one room, but both sit at place 2 in week 5, so two rooms are
         // needed at once.
         const uint32_t g = Salle("G9", 3);
         Relation(Cours(Semaines({5}), 2), g, Semaines({5}));
         Relation(Cours(Semaines({5}), 2), g, Semaines({5}));
         return g;
       }, 1, "Plus d'une salle simultanée"},
      {"groupe redevient simple", [&] {
         // Same place as in the G9 case but in weeks 5 and 6: at most one room is used at a time,
         // so 1 is enough.
         const uint32_t g = Salle("G4", 3);
         Relation(Cours(Semaines({5}), 2), g, Semaines({5}));
         Relation(Cours(Semaines({6}), 2), g, Semaines({6}));
         return g;
       }, 1, ""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Situation);
    const uint32_t s = c.Preparer();
    // Read after the preparation and before the call, so a refused case is compared with its own
    // starting count, for example 4 for G7 and 1 for S5.
    const int32_t avant = R(s).NombreSalles;
    EXPECT_EQ(Refus([&] { Salles->ModifierNombreSalles(s, c.Nombre); }), c.Message);
    EXPECT_EQ(R(s).NombreSalles, c.Message.empty() ? c.Nombre : avant);
    EXPECT_FALSE(TransactionOuverte());
  }
  // A resource that exists but isn't a room is a wrong context, while an unknown number raises its
  // own exception type.
  EXPECT_EQ(Refus([&] { Salles->ModifierNombreSalles(Creer(G::Groupe, "Groupe"), 2); }), "Contexte d'appel incorrect");
  EXPECT_THROW(Salles->ModifierNombreSalles(999999, 2), EExceptionArticleInexistant);
}

// A room linked to a logistician can become a group only once that link is gone. The replaced
// staff service shows that the outcome depends on the link left in the table, not on the request
// having been made.
TEST_F(Salles_, PersonnelDetacheOuRefus) {
  const uint32_t s = Salle("Labo");
  TypePersonnel p;
  Racine->XiPersonnel()->InitialiserArticle(p);
  p.Nom = "Technicien";
  const uint32_t technicien = Racine->XiPersonnel()->Creer(p);
  TypeRelationLogisticienSalle l{0, technicien, s};
  const uint32_t lien = Racine->XiRelationLogisticienSalle()->Creer(l);
  // A staff service that detaches nothing: refused, nothing changed.
  std::vector<uint32_t> demandes;
  // The request is copied out of the stub so that it can be checked after the call. Were the stub
  // never called, the check inside it would be skipped unnoticed, but demandes would stay empty
  // and the later comparison would fail.
  Personnel->Comportements["EnleverLesSallesAssocieesPourTableau"] = [&](const TAppel& a) {
    demandes = a.Tableau("ATableauLogisticiens");
    EXPECT_EQ(a.Tableau("ATableauSalle"), std::vector<uint32_t>{s});
  };
  EXPECT_EQ(Refus([&] { Salles->ModifierNombreSalles(s, 2); }), "Modification impossible");
  EXPECT_EQ(demandes, std::vector<uint32_t>{technicien});
  EXPECT_EQ(R(s).NombreSalles, 1);
  // One that detaches: accepted; a failure after it would undo it.
  Personnel->Comportements["EnleverLesSallesAssocieesPourTableau"] = [&](const TAppel&) {
    Racine->XiRelationLogisticienSalle()->SupprimerArticle(lien);
  };
  EXPECT_EQ(Refus([&] { Salles->ModifierNombreSalles(s, 2); }), "");
  EXPECT_EQ(R(s).NombreSalles, 2);
  EXPECT_FALSE(Racine->XiRelationLogisticienSalle()->ArticleExiste(lien));
}

TEST_F(Salles_, GroupesDeSalles) {
  // The groups hold 30 and the rooms x, y, z, m1 and m2 at least 40, so capacity can't cause the
  // refusals meant for the number of places.
  const uint32_t a = Salle("A", 4, 30), b = Salle("B", 3, 30);
  const uint32_t m1 = Salle("m1", 1, 40), m2 = Salle("m2", 1, 40);
  const uint32_t x = Salle("x", 1, 40), y = Salle("y", 1, 50), z = Salle("z", 1, 60);
  const uint32_t deux[2] = {m1, m2};
  Salles->ModifierGroupeDeSalleDuTableau(deux, a, OOT_ContinuerSiErreur);
  EXPECT_EQ(GroupeDe(m1), a);
  EXPECT_EQ(GroupeDe(m2), a);
  // Three rooms into a group of 4 holding 2: too few places left.
  const uint32_t trois[3] = {x, y, z};
  EXPECT_EQ(Refus([&] { Salles->ModifierGroupeDeSalleDuTableau(trois, a, OOT_ContinuerSiErreur); }),
            "Le nombre de salles est trop faible");
  // Two of the three would have fitted (2 + 2 = 4), yet none was linked, even under
  // OOT_ContinuerSiErreur.
  EXPECT_EQ(GroupeDe(x), 0u);
  // Capacity: 20 into 30 refused (all or nothing); 0 is unlimited.
  const uint32_t petite = Salle("petite", 1, 20), illimitee = Salle("illimitée", 1, 0);
  // The acceptable room comes first on purpose: checking and linking one room at a time would
  // leave it in B.
  const uint32_t deuxAutres[2] = {illimitee, petite};
  EXPECT_EQ(Refus([&] { Salles->ModifierGroupeDeSalleDuTableau(deuxAutres, b, OOT_ContinuerSiErreur); }),
            "Cette salle a une capacité insuffisante pour appartenir au groupe.");
  EXPECT_EQ(GroupeDe(illimitee), 0u);
  const uint32_t une[1] = {illimitee};
  Salles->ModifierGroupeDeSalleDuTableau(une, b, OOT_ContinuerSiErreur);
  EXPECT_EQ(GroupeDe(illimitee), b);
  // Moving a room from A to B leaves A.
  const uint32_t m1Seul[1] = {m1};
  Salles->ModifierGroupeDeSalleDuTableau(m1Seul, b, OOT_ContinuerSiErreur);
  EXPECT_EQ(GroupeDe(m1), b);
  // GroupeDe gives a single group, so the old link to A is looked up directly to show that none
  // remains beside the new one.
  EXPECT_EQ(Racine->XiRelationRessources()->ChercherRelationEntre(a, m1), 0u);
  // Group 0 only detaches.
  const uint32_t m2Seul[1] = {m2};
  Salles->ModifierGroupeDeSalleDuTableau(m2Seul, 0, OOT_ContinuerSiErreur);
  EXPECT_EQ(GroupeDe(m2), 0u);
  // A group that is not one.
  EXPECT_EQ(Refus([&] { Salles->ModifierGroupeDeSalleDuTableau(m2Seul, x, OOT_ContinuerSiErreur); }),
            "Le nombre de salles est trop faible");
  // Dissolving: members leave, the group keeps its number; a single room is
  // refused.
  Salles->DissocierLesSallesDuGroupe(b);
  EXPECT_EQ(GroupeDe(m1), 0u);
  EXPECT_EQ(GroupeDe(illimitee), 0u);
  EXPECT_EQ(R(b).NombreSalles, 3);
  EXPECT_EQ(Refus([&] { Salles->DissocierLesSallesDuGroupe(x); }), "Modification impossible");
  // Accepted only because B was emptied just before; with a member left it would be refused like
  // G10.
  EXPECT_EQ(Refus([&] { Salles->ModifierNombreSalles(b, 1); }), "");
}

// Groups are made and dissolved with the room checks on the group and on
// every room moved.
TEST_F(Salles_, GroupesEtProtections) {
  const uint32_t g = Salle("G", 3), s = Salle("S"), t = Salle("T");
  const uint32_t une[1] = {s};
  Refuses = {D::ModifierSalle};
  EXPECT_EQ(Refus([&] { Salles->ModifierGroupeDeSalleDuTableau(une, g, OOT_ContinuerSiErreur); }), "Droits insuffisants");
  EXPECT_EQ(Refus([&] { Salles->DissocierLesSallesDuGroupe(g); }), "Droits insuffisants");
  // With the right restored, the next refusals can only come from the protection.
  Refuses.clear();
  Proteger(g);
  EXPECT_EQ(Refus([&] { Salles->ModifierGroupeDeSalleDuTableau(une, g, OOT_ContinuerSiErreur); }), "Article protégé");
  EXPECT_EQ(Refus([&] { Salles->DissocierLesSallesDuGroupe(g); }), "Article protégé");
  // Frees the group again, so that the protected room T is the only possible cause of the next
  // refusal.
  TypeRessource r = R(g);
  r.Protection = TypeProtectionAcces::AccesLibre;
  Racine->XiRessource()->Modifier(g, r);
  const uint32_t deux[2] = {s, t};
  Proteger(t);
  EXPECT_EQ(Refus([&] { Salles->ModifierGroupeDeSalleDuTableau(deux, g, OOT_ContinuerSiErreur); }), "Article protégé");
  EXPECT_EQ(GroupeDe(s), 0u);  // all or nothing
  Salles->ModifierGroupeDeSalleDuTableau(une, g, OOT_ContinuerSiErreur);
  // S is protected after joining and the group itself is free, so this refusal shows that
  // dissolving checks the members too.
  Proteger(s);
  EXPECT_EQ(Refus([&] { Salles->DissocierLesSallesDuGroupe(g); }), "Article protégé");
  EXPECT_EQ(GroupeDe(s), g);
}

TEST_F(Salles_, Sites) {
  TypeSite site;
  Racine->XiSite()->InitialiserArticle(site);
  site.Nom = "Campus Nord";
  const uint32_t nord = Racine->XiSite()->Creer(site);
  site.Nom = "Campus Sud";
  const uint32_t sud = Racine->XiSite()->Creer(site);
  const uint32_t g = Salle("G", 3), a = Salle("a"), b = Salle("b");
  Impl->LierRessources(g, a);
  Impl->LierRessources(g, b);
  Salles->ModifierSite(g, nord);
  // The site given to the group reaches its members as well.
  for (uint32_t s : {g, a, b}) EXPECT_EQ(R(s).NumeroSite, nord);
  EXPECT_THROW(Salles->ModifierSite(g, 0), EExceptionArticleInexistant);
  EXPECT_THROW(Salles->ModifierSite(g, sud + 100), EExceptionArticleInexistant);
  EXPECT_EQ(Refus([&] { Salles->ModifierSite(Creer(G::Groupe, "Gr"), sud); }), "Contexte d'appel incorrect");
  // A member the user may not use: the whole change is undone.
  Proteger(b);
  EXPECT_EQ(Refus([&] { Salles->ModifierSite(g, sud); }), "Article protégé");
  for (uint32_t s : {g, a, b}) EXPECT_EQ(R(s).NumeroSite, nord);
  EXPECT_FALSE(TransactionOuverte());
  // The array twin records the refusal against its element.
  const uint32_t deux[2] = {a, b};
  // A succeeds and B, still protected, fails without undoing A. A member changed directly may thus
  // have another site than its group, which stays at nord.
  Intf<IResultatOperationTableau> t = Tableau(Salles->ModifierSiteDuTableau(deux, sud, OOT_ContinuerSiErreur));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetNbSucces(), 1);
  EXPECT_EQ(R(a).NumeroSite, sud);
}

// With the tracking of changes on, a new site of a room adds the weeks of
// its courses without a site to the modified weeks of the resources they
// bear on; off, no resource changes.
TEST_F(Salles_, SiteSuiviDesModifications) {
  for (bool suivi : {true, false}) {
    Racine->ParametresConfiguration()->SetSuiviModificationPageHTML(suivi);
    TypeSite site;
    Racine->XiSite()->InitialiserArticle(site);
    site.Nom = suivi ? "Campus Est" : "Campus Ouest";
    const uint32_t nord = Racine->XiSite()->Creer(site);
    const uint32_t s = Salle(suivi ? "Suivie" : "Non suivie");
    TypeRessource p;
    Racine->XiRessource()->InitialiserRessource(p, G::Professeur);
    p.Nom = suivi ? "P1" : "P2";
    const uint32_t prof = Racine->XiRessource()->Creer(p);
    // A new resource counts as changed on every week: start from none.
    for (uint32_t n : {s, prof}) {
      // Both records are cleared through the table, so any week found at the end comes from the
      // change of site.
      TypeRessource r = R(n);
      r.DomaineModifie = DomaineVide;
      Racine->XiRessource()->Modifier(n, r);
    }
    // The course covers weeks 1 to 4 but the teacher only 1 and 2. Each resource must receive the
    // weeks of its own relation: {1, 2, 3, 4} for the room, {1, 2} for the teacher.
    const uint32_t sansSite = Cours(Semaines({1, 2, 3, 4}), 0);
    Relation(sansSite, s, Semaines({1, 2, 3, 4}));
    Relation(sansSite, prof, Semaines({1, 2}));
    const uint32_t avecSite = Cours(Semaines({5, 6}), 2);
    // This course has a site of its own, so the room's new site doesn't affect it and weeks 5 and
    // 6 must not appear in either result.
    TypeCours c = *Racine->XiCours()->Donnees(avecSite);
    c.NumeroSite = nord;
    Racine->XiCours()->Modifier(avecSite, c);
    Relation(avecSite, s, Semaines({5, 6}));
    Relation(avecSite, prof, Semaines({5, 6}));
    Salles->ModifierSite(s, nord);
    EXPECT_EQ(R(s).DomaineModifie, suivi ? Semaines({1, 2, 3, 4}) : DomaineVide) << suivi;
    EXPECT_EQ(R(prof).DomaineModifie, suivi ? Semaines({1, 2}) : DomaineVide) << suivi;
    EXPECT_FALSE(TransactionOuverte());
  }
}

TEST_F(Salles_, ReservationEtCoutHoraire) {
  const uint32_t s = Salle("S");
  // The teacher is not a room and is the one expected failure; the room beside it is still
  // changed.
  const uint32_t deux[2] = {s, Creer(G::Professeur, "P")};
  Intf<IResultatOperationTableau> t =
      Tableau(Salles->ModifierAccessibleALaReservationTableau(deux, true, OOT_ContinuerSiErreur));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetNbEchecs(), 1);
  EXPECT_TRUE(R(s).AccessibleALAReservation);
  TypeCoutHoraire cout;
  Racine->XiCoutHoraire()->InitialiserArticle(cout);
  cout.Valeur = 42.5;
  const uint32_t c = Racine->XiCoutHoraire()->Creer(cout);
  // Costs have a right of their own, distinct from the ModifierSalle right used for groups.
  Refuses = {D::ModifierCoutHoraireSalles};
  EXPECT_EQ(Refus([&] { Salles->ModifierCoutHoraire(s, c); }), "Droits insuffisants");
  Refuses.clear();
  // A null result means there is no error to report.
  EXPECT_EQ(Salles->ModifierCoutHoraire(s, c), nullptr);
  EXPECT_EQ(R(s).CoutHoraire, c);
  // Protection is not checked for costs.
  Proteger(s);
  EXPECT_EQ(Refus([&] { Salles->ModifierCoutHoraire(s, 0); }), "");
  // Under OOT_AnnulerSiErreur the errors of the array are raised as an exception instead of being
  // returned in a result as above.
  EXPECT_EQ(Refus([&] { Salles->ModifierAccessibleALaReservationTableau(deux, false, OOT_AnnulerSiErreur); }),
            "Erreur(s) lors de la modification d'un tableau d'articles");
}

}  // namespace essai_services_salles
