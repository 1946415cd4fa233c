// The changes of resource fields: kinds, checks in order, fields written,
// the array twins; names and codes with their uniqueness and propagation;
// logins and passwords with what reaches the authentication service; the
// registration and the refused deletion.
#include <set>

#include "core/rpc/ExecuteurServiceInvocable.h"
#include "core/stream/BinaryFormatter.h"
#include "core/stream/Stream.h"
#include "model/ListesReference.h"
#include "model/ParametresTemps.h"
#include "tests/model/PublicationEssai.h"
#include "tests/services/RessourcesEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_services_ressources_champs {

using namespace kc;
using essai_services::Ressources;
using essai_traitements::TAppel;
using G = TypeGenreRessource;
using D = TypeDroitRessource;

namespace {

// Holds one resource of each kind, so that a test can run the same call over all six and compare
// the answers. The TD and the option sit in one partition of the class, which the uniqueness tests
// rely on.
class Champs : public Ressources {
 protected:
  // The base must be set up first, since the creations use what it prepares. Then the order
  // follows the dependencies: the class before its partition, and the partition before the TD and
  // the option created in it.
  void SetUp() override {
    Ressources::SetUp();
    Prof = Creer(G::Professeur, "Prof");
    Salle = Creer(G::Salle, "Salle");
    Groupe = Creer(G::Groupe, "Groupe");
    Classe_ = Classe("Classe", Defaut);
    Partition_ = CreerPartition(Classe_, "P");
    Td = Creer(G::TD, "TD", Partition_);
    Option = Creer(G::Option, "Option", Partition_);
  }
  // Gives the fixture's resource of a kind, which lets the loops work from kinds alone. A value
  // outside the six kinds gives 0.
  uint32_t De(G g) const {
    switch (g) {
      case G::Professeur: return Prof;
      case G::Salle: return Salle;
      case G::Groupe: return Groupe;
      case G::Classe: return Classe_;
      case G::TD: return Td;
      case G::Option: return Option;
    }
    return 0;
  }
  uint32_t Prof = 0, Salle = 0, Groupe = 0, Classe_ = 0, Partition_ = 0, Td = 0, Option = 0, Defaut = 0;
};

// The list the loops run over. A kind left out here would drop out of ModificationsSimples without
// any failure.
const G kGenres[] = {G::Professeur, G::Groupe, G::Classe, G::TD, G::Option, G::Salle};

// The kind modification right.
std::set<D> DroitDe(G g) {
  // A set and not a single right, because a group asks for none: its empty set tells the caller to
  // skip the refusal check. The TD and the option share one right.
  switch (g) {
    case G::Professeur: return {D::ModifierProf};
    case G::Classe: return {D::ModifierDiplome};
    case G::TD:
    case G::Option: return {D::ModifierTD};
    case G::Salle: return {D::ModifierSalle};
    case G::Groupe: return {};
  }
  return {};
}

}  // namespace

// Each single change over every kind: accepted kinds write the field;
// others are refused with "Contexte d'appel incorrect"; the kind's right is
// asked.
TEST_F(Champs, ModificationsSimples) {
  // One row describes an operation: the kinds that accept it, the call, a predicate reading the
  // stored record to see whether the call's value is there, and the right expected for a kind.
  struct Cas {
    const char* Operation;
    std::set<G> Genres;
    std::function<void(IServiceRessource&, uint32_t)> Appel;
    std::function<bool(const TypeRessource&)> Ecrit;
    // The right asked of kind g (none: the kind's modification right).
    std::function<std::set<D>(G)> Droit;
  };
  const std::set<G> tous(std::begin(kGenres), std::end(kGenres));
  const auto droitDuGenre = [](G g) { return DroitDe(g); };
  // The rows run in this order on the same resources, and what one row writes stays for the next.
  // MettreAJourDomaineModifie asks no right at all, and the two ECTS rows ask one for a class
  // alone although all kinds accept them.
  const Cas cas[] = {
      {"ModifierMaxHeuresJour", tous, [](IServiceRessource& s, uint32_t n) { s.ModifierMaxHeuresJour(n, 3); },
       [](const TypeRessource& r) { return r.MaxHeuresJour == 3; }, droitDuGenre},
      {"ModifierMaxHeuresHebdo", tous, [](IServiceRessource& s, uint32_t n) { s.ModifierMaxHeuresHebdo(n, 20); },
       [](const TypeRessource& r) { return r.MaxHeuresHebdo == 20; }, droitDuGenre},
      {"ModifierEffectifSaisi", {G::Groupe, G::Classe, G::TD, G::Option, G::Salle},
       [](IServiceRessource& s, uint32_t n) { s.ModifierEffectifSaisi(n, 41); },
       [](const TypeRessource& r) { return r.EffectifSaisi == 41; }, droitDuGenre},
      {"ModifierPublication", tous, [](IServiceRessource& s, uint32_t n) { s.ModifierPublication(n, false); },
       [](const TypeRessource& r) { return !r.EstPublie; }, droitDuGenre},
      {"ModifierAccesLimite", tous,
       [](IServiceRessource& s, uint32_t n) { s.ModifierAccesLimite(n, TypeProtectionAcces::AccesLibre, 0); },
       [](const TypeRessource& r) { return r.Proprietaire == 0; }, droitDuGenre},
      {"ModifierProprio", tous, [](IServiceRessource& s, uint32_t n) { s.ModifierProprio(n, 0); },
       [](const TypeRessource& r) { return r.Proprietaire == 0; }, droitDuGenre},
      {"ModifierEmail", {G::Professeur, G::Classe, G::TD, G::Option},
       [](IServiceRessource& s, uint32_t n) { s.ModifierEmail(n, "a@b.fr"); },
       [](const TypeRessource& r) { return r.Email == "a@b.fr"; }, droitDuGenre},
      {"ModifierLibelleLong", {G::Classe, G::TD, G::Option, G::Salle},
       [](IServiceRessource& s, uint32_t n) { s.ModifierLibelleLong(n, "Long"); },
       [](const TypeRessource& r) { return r.LibelleLong == "Long"; }, droitDuGenre},
      {"ModifierIdentifiant", tous, [](IServiceRessource& s, uint32_t n) { s.ModifierIdentifiant(n, ""); },
       [](const TypeRessource& r) { return r.Identifiant.empty(); }, droitDuGenre},
      {"MettreAJourDomaineModifie", tous,
       [](IServiceRessource& s, uint32_t n) { s.MettreAJourDomaineModifie(n, true, essai_services::Semaines({5})); },
       [](const TypeRessource& r) { return (r.DomaineModifie * essai_services::Semaines({5})) == essai_services::Semaines({5}); },
       [](G) { return std::set<D>{}; }},
      {"ModifierECTSAvecRattrapage", tous, [](IServiceRessource& s, uint32_t n) { s.ModifierECTSAvecRattrapage(n, true); },
       [](const TypeRessource& r) { return r.ECTSAvecRattrapage; },
       [](G g) { return g == G::Classe ? std::set<D>{D::ModifierDiplome} : std::set<D>{}; }},
      {"ModifierECTSNoteSeuilRattrapage", tous,
       [](IServiceRessource& s, uint32_t n) { s.ModifierECTSNoteSeuilRattrapage(n, 1000); },
       [](const TypeRessource& r) { return r.ECTSNoteSeuilRattrapage == 1000; },
       [](G g) { return g == G::Classe ? std::set<D>{D::ModifierDiplome} : std::set<D>{}; }},
      {"ModifierPeriodeVespraDeporte", {G::Salle},
       [](IServiceRessource& s, uint32_t n) { s.ModifierPeriodeVespraDeporte(n, TypePeriodeVespraDeporte::pesd_Semaine); },
       [](const TypeRessource& r) { return r.PeriodeVespraDeporte == TypePeriodeVespraDeporte::pesd_Semaine; },
       droitDuGenre},
  };
  for (const Cas& c : cas) {
    for (G g : kGenres) {
      SCOPED_TRACE(std::string(c.Operation) + " " + std::to_string(static_cast<int>(g)));
      const uint32_t n = De(g);
      // A copy taken before any call, needed further down to tell a value written by the refused
      // call from one that was there already.
      TypeRessource avant = R(n);
      // A kind outside the row's set must be refused for the call itself. No right is refused at
      // this point, so the message cannot come from the rights.
      if (!c.Genres.count(g)) {
        EXPECT_EQ(Refus([&] { c.Appel(*S, n); }), "Contexte d'appel incorrect");
        continue;
      }
      const std::set<D> droit = c.Droit(g);
      if (!droit.empty()) {
        Refuses = droit;
        EXPECT_EQ(Refus([&] { c.Appel(*S, n); }), "Droits insuffisants");
        Refuses.clear();
        // Fails when the value is there now and was not before. ModifierProprio shows why both are
        // read: the row before it has already set the owner to 0, so its predicate is true even
        // though the refused call wrote nothing.
        EXPECT_FALSE(c.Ecrit(R(n)) && !c.Ecrit(avant));
      }
      // Every other right refused changes nothing.
      for (D d : {D::ModifierProf, D::ModifierDiplome, D::ModifierTD, D::ModifierSalle})
        if (!droit.count(d)) Refuses.insert(d);
      // For a room, the rights over teachers, classes and TDs are refused here and ModifierSalle
      // is left granted. For a group all four are refused. The call must pass in both cases.
      EXPECT_EQ(Refus([&] { c.Appel(*S, n); }), "");
      Refuses.clear();
      EXPECT_TRUE(c.Ecrit(R(n)));
    }
  }
  EXPECT_THROW(S->ModifierMaxHeuresJour(Salle + 100, 1), EExceptionArticleInexistant);
}

TEST_F(Champs, Limites) {
  // The limits are counted in places of the time grid and read from the model, so the cases follow
  // whatever grid the fixture sets up.
  const int32_t parJour = Racine->ParametresTemps()->GetPlacesParJour();
  const int32_t parSemaine = Racine->ParametresTemps()->GetPlacesParSemaine();
  // With a grid of 0 places a day the cases 0 and parJour would be the same one, and the upper
  // bound would go untested.
  ASSERT_GT(parJour, 0);
  // Both ends of each range are accepted: 0 and parJour pass, while -1 and parJour + 1 are
  // refused. The weekly limit follows the same pattern with parSemaine.
  struct {
    int32_t Valeur;
    bool Jour;
    bool Accepte;
  } cas[] = {{0, true, true},  {parJour, true, true}, {parJour + 1, true, false}, {-1, true, false},
             {0, false, true}, {parSemaine, false, true}, {parSemaine + 1, false, false}, {-1, false, false}};
  for (const auto& c : cas) {
    SCOPED_TRACE(std::to_string(c.Valeur) + (c.Jour ? " jour" : " semaine"));
    const std::string m = Refus([&] {
      c.Jour ? S->ModifierMaxHeuresJour(Prof, c.Valeur) : S->ModifierMaxHeuresHebdo(Prof, c.Valeur);
    });
    EXPECT_EQ(m, c.Accepte ? "" : "Modification impossible");
  }
  // The array twin records the refusal against its element.
  const uint32_t deux[2] = {Prof, Classe_};
  // One place too many for a day, so both elements fail. With this option the refusals are
  // gathered in the result and nothing is thrown.
  Intf<IResultatOperationTableau> t = Tableau(S->ModifierMHJDuTableau(deux, parJour + 1, OOT_ContinuerSiErreur));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetNbEchecs(), 2);
}

TEST_F(Champs, EffectifsEtCapacites) {
  // The range, for every kind that has one.
  for (G g : {G::Groupe, G::Classe, G::TD, G::Option, G::Salle}) {
    // Both values lie outside the range. Groups are covered too, although their changes ask no
    // right.
    EXPECT_EQ(Refus([&] { S->ModifierEffectifSaisi(De(g), 100000); }), "Modification impossible");
    EXPECT_EQ(Refus([&] { S->ModifierEffectifSaisi(De(g), -1); }), "Modification impossible");
  }
  // A teacher has no headcount, so a plausible value such as 10 is refused because of the kind and
  // not the range.
  EXPECT_EQ(Refus([&] { S->ModifierEffectifSaisi(Prof, 10); }), "Contexte d'appel incorrect");
  // A group of capacity 40 over a room: the room may not go below it, the
  // group not above the room; 0 is unlimited.
  const uint32_t groupe = Creer(G::Salle, "Groupe de salles");
  // The number of rooms and the capacity are written straight into the model, which bypasses the
  // checks of the service under test.
  TypeRessource g = R(groupe);
  g.NombreSalles = 3;
  g.EffectifSaisi = 40;
  Racine->XiRessource()->Modifier(groupe, g);
  // Set before the link, so that the pair starts out valid: the room's 50 is not below the group's
  // 40.
  S->ModifierEffectifSaisi(Salle, 50);
  Impl->LierRessources(groupe, Salle);
  // 30 is below the group's 40. The refused call must leave the 50 in place.
  EXPECT_EQ(Refus([&] { S->ModifierEffectifSaisi(Salle, 30); }), "Modification impossible");
  EXPECT_EQ(R(Salle).EffectifSaisi, 50);
  // 0 stands for no limit and not for the smallest capacity, so it is not below 40.
  EXPECT_EQ(Refus([&] { S->ModifierEffectifSaisi(Salle, 0); }), "");
  EXPECT_EQ(Refus([&] { S->ModifierEffectifSaisi(groupe, 60); }), "");  // the room is unlimited now
  // Equal capacities are allowed: the group was just raised to 60. The room is now limited again,
  // which makes the next two refusals possible.
  S->ModifierEffectifSaisi(Salle, 60);
  EXPECT_EQ(Refus([&] { S->ModifierEffectifSaisi(groupe, 70); }), "Modification impossible");
  // An unlimited group would exceed its room of 60, so 0 is refused here although it was accepted
  // for the room.
  EXPECT_EQ(Refus([&] { S->ModifierEffectifSaisi(groupe, 0); }), "Modification impossible");
  // A protected room the user may not use.
  TypeRessource s = R(Salle);
  // The protection is put directly into the stored record, since the test is about what the
  // service does once it is there.
  s.Protection = TypeProtectionAcces::AccesProtege;
  Racine->XiRessource()->Modifier(Salle, s);
  // The value is the one already stored and within the range, so the protection is the one reason
  // left to refuse it.
  EXPECT_EQ(Refus([&] { S->ModifierEffectifSaisi(Salle, 60); }), "Article protégé");
  EXPECT_EQ(Refus([&] { S->ModifierPublication(Salle, false); }), "Article protégé");
}

TEST_F(Champs, NomsEtCodes) {
  // Renaming copies the name into every relation, the self relation too.
  const uint32_t propre = Racine->XiRelationRessources()->ChercherRelationEntre(Td, Td);
  // In this relation the class comes first and the TD second. Renaming the TD must therefore touch
  // the second name and leave "Classe" in the first.
  const uint32_t membre = Racine->XiRelationRessources()->ChercherRelationEntre(Classe_, Td);
  // 0 means that no relation was found. The test stops there, because both numbers are used to
  // read records below.
  ASSERT_NE(propre, 0u);
  ASSERT_NE(membre, 0u);
  S->ModifierNom(Td, "TD A");
  S->ModifierCode(Td, "TDA");
  EXPECT_EQ(Racine->XiRelationRessources()->Donnees(propre)->NomRessource1, "TD A");
  EXPECT_EQ(Racine->XiRelationRessources()->Donnees(propre)->NomRessource2, "TD A");
  EXPECT_EQ(Racine->XiRelationRessources()->Donnees(propre)->CodeRessource2, "TDA");
  EXPECT_EQ(Racine->XiRelationRessources()->Donnees(membre)->NomRessource2, "TD A");
  EXPECT_EQ(Racine->XiRelationRessources()->Donnees(membre)->NomRessource1, "Classe");
  // The same name again asks no right.
  Refuses = {D::ModifierTD};
  // An unchanged name is accepted before the right is looked at, while the next line, with a new
  // name, is refused for lack of that same right.
  EXPECT_EQ(Refus([&] { S->ModifierNom(Td, "TD A"); }), "");
  EXPECT_EQ(Refus([&] { S->ModifierNom(Td, "TD B"); }), "Droits insuffisants");
  Refuses.clear();
  // Unique within the partition only; empty accepted.
  const uint32_t autre = Creer(G::TD, "TD B", Partition_, "TDA");
  // Both TDs carry the code "TDA", so this rename would leave two with the same name and code in
  // partition P.
  EXPECT_EQ(Refus([&] { S->ModifierNom(Td, "TD B"); }), "Cet article existe déjà");
  EXPECT_EQ(R(Td).Nom, "TD A");
  const uint32_t q = CreerPartition(Classe_, "Q");
  // Same code as the renamed TD and the name it is about to take, but in partition Q. The rename
  // in P must not see it.
  Creer(G::TD, "TD C", q, "TDA");
  EXPECT_EQ(Refus([&] { S->ModifierNom(Td, "TD C"); }), "");
  EXPECT_EQ(Refus([&] { S->ModifierNom(autre, ""); }), "");
  EXPECT_EQ(Refus([&] { S->ModifierCode(autre, ""); }), "");
  // Refused and accepted calls alike must have closed their transactions.
  EXPECT_FALSE(TransactionOuverte());
}

TEST_F(Champs, NomsEnTableauToutOuRien) {
  // Put in the same partition as Td, since names are compared within a partition: in another one
  // the two could share a name.
  const uint32_t b = Creer(G::TD, "B", Partition_);
  // Renaming both to one name: the second collides with the first.
  const uint32_t deux[2] = {Td, b};
  // The first element is renamed, then the second is refused. This option turns that refusal into
  // an exception for the whole call and undoes the first rename.
  EXPECT_THROW(S->ModifierNomTableau(deux, "Même", OOT_AnnulerSiErreur), Exception);
  EXPECT_EQ(R(Td).Nom, "TD");
  EXPECT_EQ(R(b).Nom, "B");
  // The name is copied into the relations as part of the rename, so the copy has to be undone with
  // it. The self relation is the one read here.
  EXPECT_EQ(Racine->XiRelationRessources()->Donnees(Racine->XiRelationRessources()->ChercherRelationEntre(Td, Td))->NomRessource1,
            "TD");
  EXPECT_FALSE(TransactionOuverte());
  // Other options keep what succeeded.
  Intf<IResultatOperationTableau> t = Tableau(S->ModifierNomTableau(deux, "Même", OOT_ContinuerSiErreur));
  ASSERT_NE(t, nullptr);
  // The elements are handled in the order of the array: Td takes the name and b, coming second, is
  // refused.
  EXPECT_EQ(t->GetNbSucces(), 1);
  EXPECT_EQ(R(Td).Nom, "Même");
}

TEST_F(Champs, ModifierLEnregistrementEntier) {
  // The right is the stored kind's, the kind cannot change, the name goes
  // into the relations.
  TypeRessource r = R(Td);
  // The record starts as a copy of the stored one and changes in three fields. Two must be
  // written, and the Ident must be ignored.
  r.Nom = "Nouveau";
  r.LibelleLong = "Libellé";
  r.Ident = 12345;
  Refuses = {D::ModifierTD};
  EXPECT_EQ(Refus([&] { S->Modifier(Td, r); }), "Droits insuffisants");
  // Refuses the three other modification rights and grants the TD's, so the calls that follow show
  // which right is asked.
  Refuses = {D::ModifierProf, D::ModifierDiplome, D::ModifierSalle};
  TypeRessource autreGenre = r;
  autreGenre.Genre = G::Groupe;  // a kind needing no right
  // If the right came from the record passed in, changing the kind to a group would avoid the
  // check. The kind is compared with the stored one and the change refused.
  EXPECT_EQ(Refus([&] { S->Modifier(Td, autreGenre); }), "Contexte d'appel incorrect");
  // Read before the call, to compare with what is stored afterwards. The record passed in carries
  // 12345 instead.
  const uint32_t ident = R(Td).Ident;
  EXPECT_EQ(Refus([&] { S->Modifier(Td, r); }), "");
  EXPECT_EQ(R(Td).Nom, "Nouveau");
  EXPECT_EQ(R(Td).LibelleLong, "Libellé");
  EXPECT_EQ(R(Td).Ident, ident);
  EXPECT_EQ(Racine->XiRelationRessources()->Donnees(Racine->XiRelationRessources()->ChercherRelationEntre(Classe_, Td))
                ->NomRessource2,
            "Nouveau");
  // Unique against the stored resource's own partition.
  TypeRessource o = R(Option);
  // A second partition of the same class, where a name and a code used in P may be used again.
  const uint32_t q = CreerPartition(Classe_, "Q");
  const uint32_t ailleurs = Creer(G::Option, "Ailleurs", q, o.Code);
  o.Nom = "Ailleurs";
  // The option takes the name and code that a resource of Q already has. Its own partition P holds
  // no such pair, so the call passes.
  EXPECT_EQ(Refus([&] { S->Modifier(Option, o); }), "");
  TypeRessource a = R(ailleurs);
  a.Nom = "Ailleurs";
  EXPECT_EQ(Refus([&] { S->Modifier(ailleurs, a); }), "");  // itself
  // Created in P with the option's code. Since the option is now called "Ailleurs" there, giving
  // this one the same name makes a true duplicate.
  const uint32_t voisin = Creer(G::Option, "Voisin", Partition_, o.Code);
  TypeRessource v = R(voisin);
  v.Nom = "Ailleurs";
  EXPECT_EQ(Refus([&] { S->Modifier(voisin, v); }), "Cet article existe déjà");
}

TEST_F(Champs, Identifiants) {
  // No identifier equal to this one is held yet. The refusals below all depend on Td being its
  // holder.
  S->ModifierIdentifiant(Td, "ID1");
  EXPECT_EQ(R(Td).Identifiant, "ID1");
  // Held by a TD: refused for a class and for another TD; given again to
  // its holder, nothing happens.
  EXPECT_EQ(Refus([&] { S->ModifierIdentifiant(Classe_, "ID1"); }), "Modification impossible");
  // An option is another kind than the TD holding the identifier, and is still refused: classes,
  // TDs and options compare with one another.
  EXPECT_EQ(Refus([&] { S->ModifierIdentifiant(Option, "ID1"); }), "Modification impossible");
  const uint32_t td2 = Creer(G::TD, "TD2", Partition_);
  EXPECT_EQ(Refus([&] { S->ModifierIdentifiant(td2, "ID1"); }), "Modification impossible");
  // The refused call must not have written the identifier before finding the duplicate.
  EXPECT_EQ(R(td2).Identifiant, "");
  EXPECT_EQ(Refus([&] { S->ModifierIdentifiant(Td, "ID1"); }), "");
  // Teachers and rooms only compare with their own kind.
  EXPECT_EQ(Refus([&] { S->ModifierIdentifiant(Prof, "ID1"); }), "");
  // At this point a TD, a teacher and a room all hold "ID1", which is allowed because the last two
  // are compared within their kind.
  EXPECT_EQ(Refus([&] { S->ModifierIdentifiant(Salle, "ID1"); }), "");
  // Cleared through the array.
  const uint32_t deux[2] = {Td, Prof};
  // Two kinds in one call: the clearing applies to the teacher as well as to the TD.
  S->EffacerIdentifiantTableau(deux, OOT_ContinuerSiErreur);
  EXPECT_EQ(R(Td).Identifiant, "");
  EXPECT_EQ(R(Prof).Identifiant, "");
}

TEST_F(Champs, CalendrierEtCursus) {
  // Initialised by the model before the label is set, so that the other fields hold the model's
  // own starting values.
  TypeCalendrier c;
  Racine->XiCalendrier()->InitialiserArticle(c);
  c.Libelle = "Semestre";
  const uint32_t semestre = Racine->XiCalendrier()->Creer(c);
  const uint32_t defaut = Racine->XiCalendrier()->GetCalendrierParDefaut();
  // A teacher has no calendar to change. The calendar passed exists, so the refusal can come from
  // the kind alone.
  EXPECT_EQ(Refus([&] { S->ModifierCalendrier(Prof, semestre); }), "Contexte d'appel incorrect");
  EXPECT_THROW(S->ModifierCalendrier(Classe_, semestre + 100), EExceptionArticleInexistant);
  Refuses = {D::ModifierDiplome};
  // A missing right is answered here with "Modification impossible" and not with the "Droits
  // insuffisants" that the other operations give. Callers telling the two apart by text depend on
  // it.
  EXPECT_EQ(Refus([&] { S->ModifierCalendrier(Classe_, semestre); }), "Modification impossible");
  Refuses.clear();
  // Leaves in the journal just the calls made by the change that follows, whose list is compared
  // exactly.
  Journal.clear();
  S->ModifierCalendrier(Classe_, semestre);
  EXPECT_EQ(R(Classe_).NumeroCalendrier, semestre);
  // Changing the calendar removes the curricula attached to the class, through the curriculum
  // service and in a single call.
  EXPECT_EQ(Journal, (std::vector<std::string>{"RessourceCursus.EnleverTousLesCursusDeLaRessource"}));
  S->ModifierCalendrier(Classe_, semestre);  // unchanged: the curricula stay
  EXPECT_EQ(Journal.size(), 1u);
  // 0 asks for the default calendar: its number is what gets stored, and not the 0.
  S->ModifierCalendrier(Classe_, 0);
  EXPECT_EQ(R(Classe_).NumeroCalendrier, defaut);
  // A failure of the curricula undoes the change.
  Cursus->Comportements["EnleverTousLesCursusDeLaRessource"] = [](const TAppel&) { throw Exception("cursus"); };
  // The double throws when the curricula are to be removed. The class must then still have the
  // default calendar and not the new one.
  EXPECT_EQ(Refus([&] { S->ModifierCalendrier(Classe_, semestre); }), "cursus");
  EXPECT_EQ(R(Classe_).NumeroCalendrier, defaut);
}

TEST_F(Champs, TableauxParticuliers) {
  // Colour: the class's right first whatever the kind; teachers and rooms
  // left as they are, counted as successes.
  const uint32_t deux[2] = {Prof, Classe_};
  // Kept to show below that the teacher, though counted as a success, has not been recoloured.
  const TColor couleurProf = R(Prof).Couleur;
  // This option gives back a result even when nothing failed, which lets the successes be counted.
  // With OOT_ContinuerSiErreur a full success gives null, as MotsDePasseGeneres checks.
  Intf<IResultatOperationTableau> t = Tableau(S->ModifierCouleurTableau(deux, 0x00FF00, OOT_ContinuerSiErreurRetourSucces));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetNbSucces(), 2);
  EXPECT_EQ(R(Prof).Couleur, couleurProf);
  EXPECT_EQ(R(Classe_).Couleur, 0x00FF00);
  Refuses = {D::ModifierDiplome};
  t = Tableau(S->ModifierCouleurTableau(deux, 0x0000FF, OOT_ContinuerSiErreur));
  ASSERT_NE(t, nullptr);
  // Without the class's right even the teacher fails, although the call would have left him as he
  // is. The right is therefore asked before the kind is looked at.
  EXPECT_EQ(t->GetNbEchecs(), 2);
  Refuses.clear();
  // Memo and telephone: rooms only, the right asked once before anything.
  const uint32_t salleEtProf[2] = {Salle, Prof};
  t = Tableau(S->ModifierMemoTableau(salleEtProf, "Projecteur", OOT_ContinuerSiErreur));
  ASSERT_NE(t, nullptr);
  // The room succeeds and the teacher is the one failure. Being listed beside him does not stop
  // the room's memo from being written.
  EXPECT_EQ(t->GetNbEchecs(), 1);
  EXPECT_EQ(R(Salle).Memo, "Projecteur");
  S->ModifierTelephoneTableau(salleEtProf, "0102030405", OOT_ContinuerSiErreur);
  EXPECT_EQ(R(Salle).Telephone.Fixe, "0102030405");
  Refuses = {D::ModifierSalle};
  // The missing right ends the whole call with an exception in spite of the option to continue,
  // since it is asked once ahead of the elements and not for each.
  EXPECT_EQ(Refus([&] { S->ModifierMemoTableau(salleEtProf, "X", OOT_ContinuerSiErreur); }), "Droits insuffisants");
  EXPECT_EQ(R(Salle).Memo, "Projecteur");
}

// --- logins and passwords

TEST_F(Champs, IdentifiantsDeConnexion) {
  // Collects, in clear, the logins that reach the authentication service. Refused ones must not
  // appear, which the exact comparison below checks.
  std::vector<std::string> recus;
  Auth->Comportements["ModifierLogin"] = [&](const TAppel& a) {
    recus.push_back(a.Valeur<TypeLoginChiffre>("ALogin").GetValeurEnClair());
  };
  // The service takes ciphered logins, so each clear text is wrapped before the call.
  const auto login = [](const std::string& clair) {
    TypeLoginChiffre l;
    l.SetValeurEnClair(clair);
    return l;
  };
  const uint32_t autreProf = Creer(G::Professeur, "Autre");
  // Blanks inside and around go; only blanks is refused.
  S->ModifierIdentifiantConnexion(Prof, login("  jean  du pont "));
  // Once its blanks are removed nothing is left of this login, and an empty one is refused before
  // the authentication service is called.
  EXPECT_EQ(Refus([&] { S->ModifierIdentifiantConnexion(Prof, login("   ")); }), "Modification impossible");
  // The login of a room is free for a teacher; another teacher's is not;
  // its own is.
  EXPECT_EQ(Refus([&] { S->ModifierIdentifiantConnexion(Prof, login("Salle")); }), "");
  // The other teacher's login is "Autre": the comparison ignores case, so "autre" counts as taken.
  EXPECT_EQ(Refus([&] { S->ModifierIdentifiantConnexion(Prof, login("autre")); }), "Cet identifiant est déjà utilisé !");
  EXPECT_EQ(Refus([&] { S->ModifierIdentifiantConnexion(autreProf, login("Autre")); }), "");
  // Three of the five attempts so far got through. The first arrives as "jeandupont", so the
  // service removes the blanks itself before passing the login on.
  EXPECT_EQ(recus, (std::vector<std::string>{"jeandupont", "Salle", "Autre"}));
  // Other kinds, rights, a missing record.
  EXPECT_EQ(Refus([&] { S->ModifierIdentifiantConnexion(Classe_, login("x")); }), "Droits insuffisants");
  // A room's login falls under the right over rooms. The same message came just above for a class
  // with no right refused at all, so there it depends on the kind.
  Refuses = {D::ModifierSalle};
  EXPECT_EQ(Refus([&] { S->ModifierIdentifiantConnexion(Salle, login("x")); }), "Droits insuffisants");
  Refuses.clear();
  // Removes the teacher's identity record but not the teacher. The login change then has no record
  // to work on and must throw instead of creating one.
  Racine->XiAuthentifiant()->SupprimerArticle(
      Racine->XiAuthentifiant()->GetAuthentifiantNet(autreProf, TypeGenreConnexion::GConnex_Professeur));
  EXPECT_THROW(S->ModifierIdentifiantConnexion(autreProf, login("y")), EExceptionArticleInexistant);
}

TEST_F(Champs, MotsDePasse) {
  // Pairs each password received with its masking flag, to check that the flag travels with it
  // unchanged.
  std::vector<std::pair<std::string, bool>> recus;
  Auth->Comportements["ModifierMotDePasse"] = [&](const TAppel& a) {
    recus.emplace_back(a.Valeur<TypeMotDePasseChiffre>("AMotDePasse").GetValeurEnClair(), a.Valeur<bool>("AMasquerMDP"));
  };
  const auto mdp = [](const std::string& clair) {
    TypeMotDePasseChiffre m;
    m.SetValeurEnClair(clair);
    return m;
  };
  // Seven characters against the eight of the next line: without a setting in the publication, 8
  // is the shortest length accepted.
  EXPECT_EQ(Refus([&] { S->ModifierMotDePasse(Prof, mdp("1234567"), true); }), "Modification impossible");
  EXPECT_EQ(Refus([&] { S->ModifierMotDePasse(Prof, mdp("12345678"), true); }), "");
  EXPECT_EQ(Refus([&] { S->ModifierMotDePasse(Classe_, mdp("12345678"), true); }), "Contexte d'appel incorrect");
  // The length setting of the publication, when set.
  TXiPublicationSurInternet* pub = Racine->XiPublicationSurInternet();
  ::essai::DefinirLongueurMotDePasse(pub, "10");
  // Makes sure the setting has been taken as 10. Otherwise the next two checks would be testing
  // the default length instead.
  ASSERT_EQ(pub->GetLongueurMotDePasse(), 10u);
  // Nine characters pass the default of 8 but not the setting of 10, which shows that the setting
  // replaces the default.
  EXPECT_EQ(Refus([&] { S->ModifierMotDePasse(Salle, mdp("123456789"), false); }), "Modification impossible");
  EXPECT_EQ(Refus([&] { S->ModifierMotDePasse(Salle, mdp("1234567890"), false); }), "");
  // Just the two accepted passwords got through, one with each value of the flag.
  EXPECT_EQ(recus, (std::vector<std::pair<std::string, bool>>{{"12345678", true}, {"1234567890", false}}));
}

TEST_F(Champs, MotsDePasseGeneres) {
  std::vector<std::string> recus;
  Auth->Comportements["ModifierMotDePasse"] = [&](const TAppel& a) {
    recus.push_back(a.Valeur<TypeMotDePasseChiffre>("AMotDePasse").GetValeurEnClair());
    // Generated passwords are passed on unmasked. The check sits inside the double, so it runs for
    // each one received.
    EXPECT_FALSE(a.Valeur<bool>("AMasquerMDP"));
  };
  // Characters that are easily confused, in both cases for letters, and symbols. A generated
  // password may contain none of them.
  const std::string interdits = "01iIlLoO&$*%!?#@+=";
  // The passwords are random, so one draw would prove little: fifty are made, by turns for the
  // room (even rounds) and the teacher (odd rounds).
  for (int essai = 0; essai < 50; ++essai) {
    const uint32_t un[1] = {essai % 2 ? Prof : Salle};
    EXPECT_EQ(S->GenererAutomatiquementMotDePasseTableau(un, 8, OOT_ContinuerSiErreur), nullptr);
  }
  ASSERT_EQ(recus.size(), 50u);
  for (const std::string& m : recus) {
    ASSERT_EQ(m.size(), 8u);
    // A set drops repeats, so eight distinct members out of eight characters means that no
    // character is used twice.
    EXPECT_EQ(std::set<char>(m.begin(), m.end()).size(), 8u) << m;
    EXPECT_EQ(m.find_first_of(interdits), std::string::npos) << m;
  }
  // 54 is the whole alphabet; 55 and 0 are refused for the element.
  recus.clear();
  const uint32_t un[1] = {Prof};
  S->GenererAutomatiquementMotDePasseTableau(un, 54, OOT_ContinuerSiErreur);
  ASSERT_EQ(recus.size(), 1u);
  // The 62 unaccented letters and digits less the eight barred above (0, 1, and i, l, o in both
  // cases) leave 54. A password of that length has to use each of them once.
  EXPECT_EQ(std::set<char>(recus[0].begin(), recus[0].end()).size(), 54u);
  // Since no character is repeated, 55 cannot be reached with 54 characters. Zero and negative
  // lengths are refused in the same way, as a failure of the element and without an exception.
  for (int32_t n : {55, 0, -3}) {
    Intf<IResultatOperationTableau> t = Tableau(S->GenererAutomatiquementMotDePasseTableau(un, n, OOT_ContinuerSiErreur));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetNbEchecs(), 1);
  }
  // Still the single password of 54 characters: the refused lengths sent nothing to the
  // authentication service.
  EXPECT_EQ(recus.size(), 1u);
  // A room needs the teachers' right; other kinds are refused.
  Refuses = {D::ModifierProf};
  const uint32_t salle[1] = {Salle};
  // The refusal is recorded against the element, unlike the memo's array call, where a missing
  // right throws.
  EXPECT_EQ(Tableau(S->GenererAutomatiquementMotDePasseTableau(salle, 8, OOT_ContinuerSiErreur))->GetNbEchecs(), 1);
  Refuses.clear();
  const uint32_t classe[1] = {Classe_};
  // All rights are granted again at this point, so the class fails because of its kind.
  EXPECT_EQ(Tableau(S->GenererAutomatiquementMotDePasseTableau(classe, 8, OOT_ContinuerSiErreur))->GetNbEchecs(), 1);
  EXPECT_EQ(recus.size(), 1u);
}

// --- registration and refused deletion

TEST_F(Champs, NumerosDeclaresALEnregistrement) {
  // Each row names a method, one of its parameters and whether that parameter is declared as a
  // record number. Those declared are translated between processes, so the rows with false matter
  // too: a headcount such as 41 must travel as it is.
  essai_services::VerifierNumerosDeclares<IServiceRessource>(
      Liste, {{"ModifierNom", "ANumeroRessource", true},
              {"ModifierNom", "ANom", false},
              {"CreerRessource", "ANumeroPartition", true},
              {"CreerRessource", "ANumeroCree", true},
              {"CreerRessource", "AEffectif", false},
              {"AjouterLien", "ANumeroCree", true},
              {"ModifierCalendrier", "ANumeroCalendrier", true},
              {"SupprimerProtection", "ANumeroProtectionRessource", true},
              {"AjouterMatiere", "ANumeroRelationCreee", true}});
  // The same check for the room service. ANombreSalles is the row to watch: it is an integer like
  // the others but counts rooms and names no record.
  essai_services::VerifierNumerosDeclares<IServiceSalle>(
      Liste, {{"ModifierNom", "ANumeroRessource", true},
              {"ModifierSite", "ANumeroSite", true},
              {"ModifierGroupeDeSalleDuTableau", "ANumeroGroupe", true},
              {"ModifierCoutHoraire", "ANumeroCout", true},
              {"ModifierNombreSalles", "ANombreSalles", false}});
}

// A call of ModifierNom written for another process carries the resource's
// Ident, not its local number.
TEST_F(Champs, UnAppelDistantPorteLIdent) {
  TypeRessource r;
  Racine->XiRessource()->InitialiserRessource(r, G::Classe);
  r.Nom = "Lointaine";
  // Far from any number a nearly empty table would give, so that the Ident and the local number
  // cannot be equal by chance. The two assertions below confirm it before the test relies on it.
  r.Ident = 5000;
  const uint32_t n = Racine->XiRessource()->Inserer(&r);
  ASSERT_NE(n, 5000u);
  ASSERT_EQ(Racine->XiRessource()->IdentDeNumero(n), 5000u);
  Intf<IProxyServiceInvocable> proxy = Liste.GetProxy(IServiceRessource::IID);
  // The method descriptions are reached through the generic proxy class, and the interface
  // returned by the list has to be cast down to it first.
  auto* generique = dynamic_cast<TProxyGeneriqueServiceInvocable*>(proxy.get());
  ASSERT_NE(generique, nullptr);
  Intf<IInfoServiceInvocable> info = generique->GetInfoService();
  TInfoMethodeServiceInvocable* methode = nullptr;
  for (int32_t m = 3; m < info->GetNombreMethodes(); ++m)
    if (info->GetInfoMethodeDIndice(m)->FNom == "ModifierNom") methode = info->GetInfoMethodeDIndice(m);
  // The method is looked up by name and stays null if no description matches. It is dereferenced
  // below, so the test must stop here in that case.
  ASSERT_NE(methode, nullptr);
  uint32_t numero = n;
  std::string nom = "Proche";
  // The frame takes the addresses of the arguments in the order of the method's parameters. Both
  // variables must outlive the writing of the request.
  void* valeurs[] = {&numero, &nom};
  TCadreAppel cadre(nullptr, valeurs);
  TMemoryStream flux;
  TBinaryFormatter formateur{TEncodage::UTF8(), false, &flux};
  EcrireRequete(*methode, cadre, &formateur);
  // Writing leaves the position at the end of the stream, so it is moved back to the start before
  // the request is read.
  flux.SetPosition(0);
  uint32_t lu = 0;
  formateur.LireCardinal(lu);
  // The first value of the request is the resource's number. It was given as the local n and must
  // have been written as the Ident 5000, since n means nothing in another process.
  EXPECT_EQ(lu, 5000u);
}

}  // namespace essai_services_ressources_champs
