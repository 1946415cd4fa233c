// The subject service on a local root with real transactions: creation (cuts,
// the incompatibility with itself, the built-in subjects), the field changes
// as one table of cases (with rights and missing subjects), the arrays, and
// the deletion: refused while a course uses the subject, otherwise the
// cascade in its order through recording services that also remove the
// records they stand for, as the real services would; a failure anywhere
// undoes all of it. Subjects have no network table yet: the refusal of a
// remote call naming one is in test_traitement_distant.cpp.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "model/Cours.h"
#include "model/Cursus.h"
#include "model/MatieresPonderations.h"
#include "model/ParametresTemps.h"
#include "model/Programmes.h"
#include "model/RelationsMatieres.h"
#include "model/RequetesMatieres.h"
#include "model/services/Cursus_idl.h"
#include "model/services/Famille_idl.h"
#include "model/services/JoursFeries_idl.h"
#include "model/services/Programmes_idl.h"
#include "model/services/Ressource_idl.h"
#include "placement/Matieres.h"
#include "placement/ResultatOperationTableau.h"
#include "services/ServiceMatiere.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_matieres {

using essai_services::Refus;

using essai_traitements::TAppel;
using essai_traitements::TServiceEnregistreur;

// The subject service under test with one thing replaced: the question about rights is answered
// from a set held by the fixture. The rest runs as inherited, so the cuts, checks and cascades
// seen in the tests are those of TServiceMatiere itself.
class TServiceMatiereEssai : public TServiceMatiere {
 public:
  using TServiceMatiere::TServiceMatiere;
  // Rights to deny; null denies none. It points at the fixture's own set, so a test that assigns a
  // new set changes the answers at once, without reaching for the service object again.
  std::set<TypeDroitMatiere>* Refuses = nullptr;

 protected:
  // A right is held unless it is listed. With {Modifier} in the set, for instance, creating and
  // deleting stay allowed, which lets a test blame one right and no other.
  bool PossedeDroit(TypeDroitMatiere d) override { return !Refuses || !Refuses->count(d); }
};

// Writes numbers as the journal shows them: {3, 5} gives "[3 5]" and an empty array gives "[]".
// The empty form matters, since the deletion of a subject without incompatibilities is expected to
// pass an empty array.
std::string Texte(const std::vector<uint32_t>& v) {
  std::string s = "[";
  for (size_t i = 0; i < v.size(); ++i) s += (i ? " " : "") + std::to_string(v[i]);
  return s + "]";
}

// Fixture around one real service and five recorded ones. Tests act through S, prepare records
// straight in the tables with the small helpers, then compare Journal with the calls expected and
// the tables with the records expected to remain. The switches EchecIncompatibilite, EchecFamille
// and ResultatIncompatibilites make a recorded service fail at a chosen step.
class ServiceMatieres : public essai_services::RacineDesServices {
 protected:
  // The order counts: the base fixture comes first because Racine and Liste are used by what
  // follows, the root is then given the list of services, and the test service is set up before S
  // is fetched by its interface. The recorders come last, which is early enough because no
  // operation has run yet.
  void SetUp() override {
    RacineDesServices::SetUp();
    TSetupBaseXi::ChangerListeProxies(*Racine, &Liste);
    Service<TServiceMatiereEssai>()->Refuses = &Refuses;
    S = Liste.GetService<IServiceMatiere>();
    Refs = essai_placement::CreerReferencesCours(*Racine);
    InscrireEnregistreurs();
  }
  // Undoes the setup before the base fixture goes: the interface is released and the root stops
  // naming the list while both still exist.
  void TearDown() override {
    S = nullptr;
    TSetupBaseXi::ChangerListeProxies(*Racine, nullptr);
    RacineDesServices::TearDown();
  }

  // The services the subject service calls: each call journalled with its
  // arguments and whether a transaction was open; each removes the records
  // the real service would.
  void InscrireEnregistreurs() {
    // Fills Journal and EnTransaction in step, so entry i of one describes entry i of the other; a
    // test that clears one and still compares the other must clear both. The behaviours call it
    // before they throw or answer, so a refused call is journalled too.
    const auto noter = [this](std::string texte) {
      Journal.push_back(std::move(texte));
      EnTransaction.push_back(TransactionOuverte());
    };
    TXiRelationMatieres* incompatibilites = Racine->XiRelationMatieres();
    Incompatibilites = &Inscrire<IServiceIncompatibiliteMatieres>();
    // This behaviour runs long after the present function has returned. It therefore copies noter
    // and the table pointer by value; capturing the locals by reference would leave it with
    // dangling ones.
    Incompatibilites->Comportements["Creer"] = [=, this](const TAppel& a) {
      const uint32_t m1 = a.Valeur<uint32_t>("ANumeroMatiere1"), m2 = a.Valeur<uint32_t>("ANumeroMatiere2");
      noter("Incompatibilite.Creer " + std::to_string(m1) + " " + std::to_string(m2));
      if (EchecIncompatibilite) throw Exception("refus de l'incompatibilité");
      // Valeur gives access to the argument itself, so this assignment is how the caller receives
      // the number of the new relation. The record is really written, which lets a test look for
      // it in the table afterwards.
      a.Valeur<uint32_t>("ANumeroCree") = Incompatibilite(m1, m2);
    };
    // Each relation and its mirror.
    Incompatibilites->Comportements["SupprimerTableau"] = [=, this](const TAppel& a) {
      // The array is read once and used twice, for the journal and for the removal below, so the
      // text compared by the tests is exactly what was removed.
      const std::vector<uint32_t> t = a.Tableau("ATableauIncompatibiliteMatieres");
      noter("Incompatibilite.SupprimerTableau " + Texte(t) + " " +
            std::to_string(a.Valeur<TypeOptionOperationTableau>("AOption")));
      // With a prepared answer the recorder replies and removes nothing. This plays a service that
      // reports its failure in its result instead of raising, the other way in which a deletion
      // can go wrong.
      if (ResultatIncompatibilites) {
        a.Repondre(ResultatIncompatibilites);
        return;
      }
      for (uint32_t n : t) {
        // Copied by value because the record is removed on the next line while its two subject
        // numbers are still needed to find the mirror.
        const TypeRelationMatieres r = *incompatibilites->Donnees(n);
        incompatibilites->SupprimerArticle(n);
        // For (m, autre) the mirror is (autre, m). A relation of a subject with itself has just
        // been removed and is its own mirror, so nothing is found for it. The array should name
        // one direction of a pair only, since the other goes here.
        if (const uint32_t miroir = incompatibilites->GetRelation(r.NumeroMatiere2, r.NumeroMatiere1))
          incompatibilites->SupprimerArticle(miroir);
      }
    };
    Inscrire<IServiceProgramme>().Comportements["EnleverLeServiceAssocie"] = [=, this](const TAppel& a) {
      // The call names just the programme; the links it has to lose are looked up here. Removing
      // them matters because the subject is still named by such a link until this step is done.
      const uint32_t p = a.Valeur<uint32_t>("ANumeroProgramme");
      noter("Programme.EnleverLeServiceAssocie " + std::to_string(p));
      TXiRelationProgrammeRessource* liens = Racine->XiRelationProgrammeRessource();
      for (uint32_t n : liens->GetRelationsDuProgramme(p)) liens->SupprimerArticle(n);
    };
    Inscrire<IServiceMatiereCursus>().Comportements["SupprimerTableau"] = [=, this](const TAppel& a) {
      // The numbers received are those of links between subjects and curricula, not of subjects;
      // each is removed directly, without the label handling of the real service, which has its
      // own tests.
      const std::vector<uint32_t> t = a.Tableau("ATableauMatieresCursus");
      noter("MatiereCursus.SupprimerTableau " + Texte(t) + " " +
            std::to_string(a.Valeur<TypeOptionOperationTableau>("AOption")));
      for (uint32_t n : t) Racine->XiMatiereCursus()->SupprimerArticle(n);
    };
    Inscrire<IServiceFamille>().Comportements["EnleverSousFamillesAElementDuGenre"] = [=, this](const TAppel& a) {
      // Nothing is removed here, the call is simply noted with its genre, its article and its
      // option. That is enough to check the place of this step in the cascade.
      noter("Famille.EnleverSousFamillesAElementDuGenre " +
            std::to_string(a.Valeur<TypeGenreFamilles>("AGenreFamille")) + " " +
            std::to_string(a.Valeur<uint32_t>("ANumeroArticle")) + " " +
            std::to_string(a.Valeur<TypeOptionOperationTableau>("AOption")));
      // Thrown after the entry is noted. As families come after the incompatibilities, the failure
      // strikes when relations have already been deleted, which is what gives the rollback
      // something to restore.
      if (EchecFamille) throw Exception("refus de la famille");
    };
    Inscrire<IServiceRessource>().Comportements["EnleverMatiere"] = [=, this](const TAppel& a) {
      // This call carries no option, unlike the array calls: its journal line holds the resource,
      // its genre and the subject, in that order.
      const uint32_t r = a.Valeur<uint32_t>("ANumeroRessource"), m = a.Valeur<uint32_t>("ANumeroMatiere");
      const TypeGenreRessource g = a.Valeur<TypeGenreRessource>("AGenreRessource");
      noter("Ressource.EnleverMatiere " + std::to_string(r) + " " + std::to_string(static_cast<int>(g)) + " " +
            std::to_string(m));
      // The link is found by its three keys, genre included, so a link written with a genre other
      // than the one passed by the service would not be the one removed.
      Racine->XiRelationRessourceMatiere()->SupprimerArticle(
          Racine->XiRelationRessourceMatiere()->GetRelation(g, r, m));
    };
  }
  template <class I>
  TServiceEnregistreur& Inscrire() {
    return essai_traitements::InscrireEnregistreur<I>(Liste, Gardes);
  }

  // A subject written straight into the table.
  uint32_t Matiere(const std::string& code, const std::string& libelle, const std::string& identifiant = "") {
    // Writing past the service means no right is asked, no text is cut, no call is journalled and
    // no incompatibility of the subject with itself appears. A test that needs that relation adds
    // it with Incompatibilite(m, m).
    TypeMatiere m;
    Racine->XiMatiere()->InitialiserArticle(m);
    m.CodeMatiere = code;
    m.Libelle = libelle;
    m.Identifiant = identifiant;
    return Racine->XiMatiere()->Creer(m);
  }
  // A user's copy, as subjects' owners name.
  uint32_t Copie() {
    // The owner tests need a number of an existing copy; the values given here are plain filling
    // and no test reads them back.
    TypeCopieUtilisateur c;
    c.NoOriginal = 12;
    c.Nom = "Durand";
    return Racine->XiCopieUtilisateur()->Creer(c);
  }
  uint32_t Incompatibilite(uint32_t m1, uint32_t m2) {
    // One direction is written per call. A pair of different subjects takes two calls, (a, b) then
    // (b, a), as the cascade test does; the recorder of creations uses this same helper.
    TypeRelationMatieres r;
    Racine->XiRelationMatieres()->InitialiserArticle(r);
    r.NumeroMatiere1 = m1;
    r.NumeroMatiere2 = m2;
    return Racine->XiRelationMatieres()->Creer(r);
  }
  uint32_t Ressource(TypeGenreRessource genre, const std::string& nom) {
    // The genre is set before the record is created, and callers pass the same genre again to
    // LienRessource, because the link stores its own copy of it.
    TypeRessource r;
    Racine->XiRessource()->InitialiserArticle(r);
    r.Genre = genre;
    r.Nom = nom;
    return Racine->XiRessource()->Creer(r);
  }
  uint32_t LienRessource(uint32_t ressource, TypeGenreRessource genre, uint32_t matiere) {
    // The genre given must be that of the resource: nothing here compares them, and the recorder
    // for EnleverMatiere later looks the link up with the genre it receives.
    TypeRelationRessourceMatiere r;
    Racine->XiRelationRessourceMatiere()->InitialiserArticle(r);
    r.GenreRessource = genre;
    r.NumeroRessource = ressource;
    r.NumeroMatiere = matiere;
    return Racine->XiRelationRessourceMatiere()->Creer(r);
  }
  void Cours(uint32_t matiere) {
    // A course needs more than a subject, so its other references are filled from the records
    // prepared in SetUp. The subject is set last, after that filling, so that the number wanted by
    // the test is the one stored.
    TypeCours c;
    Racine->XiCours()->InitialiserArticle(c);
    essai_placement::NommerReferencesCours(Refs, c);
    c.NumeroMatiere = matiere;
    Racine->XiCours()->Creer(c);
  }
  // Dereferences without a check, so n must be an existing subject; use Existe first when that is
  // the question. The reference leads to the table's record, so a test comparing before and after
  // has to take a copy.
  const TypeMatiere& M(uint32_t n) { return *Racine->XiMatiere()->Donnees(n); }
  bool Existe(uint32_t n) { return Racine->XiMatiere()->ArticleExiste(n); }
  // Gives the array view of a result, or null when there is no result or it is of another kind.
  // Tests assert on the pointer before reading counts, so a wrong kind of answer ends as a failed
  // assertion.
  static Intf<IResultatOperationTableau> Tableau(const Intf<IResultat>& r) {
    Intf<IResultatOperationTableau> t;
    if (r) Supports(r, t);
    return t;
  }

  // Held through its interface, as the service's callers hold it, and released in TearDown before
  // the base fixture ends.
  Intf<IServiceMatiere> S;
  // Read by the service through a pointer at each question, so it can be changed between two calls
  // of the same test.
  std::set<TypeDroitMatiere> Refuses;
  essai_placement::TypeReferencesCours Refs;
  TServiceEnregistreur* Incompatibilites = nullptr;
  // One line per call received by a recorder, in the order of arrival; the cascade's order is
  // checked by comparing the whole vector.
  std::vector<std::string> Journal;
  // Whether a transaction was open at each journalled call. It grows along with Journal and is not
  // emptied by clearing Journal.
  std::vector<bool> EnTransaction;
  bool EchecIncompatibilite = false, EchecFamille = false;
  // Null lets the recorder remove the relations it is given; a value becomes its answer and leaves
  // the relations in place.
  Intf<IResultat> ResultatIncompatibilites;
};

// --- creation

TEST_F(ServiceMatieres, CreerCoupeCodeEtLibelle) {
  struct Cas {
    const char* Nom;
    std::string Code, Libelle, CodeAttendu, LibelleAttendu;
  };
  // U+1D11E takes two UTF-16 units: a cut at 16 would fall between them.
  const std::string cle = "\xF0\x9D\x84\x9E";
  // Lengths are in UTF-16 units, 16 for a code and 30 for a label. The 20 letters stop at P; the
  // 40-unit label loses ", niveau 2" and keeps 30 units, although its É takes two bytes in UTF-8.
  // In the last case 15 letters and a pair make 17 units: a cut at 16 would keep half the pair, so
  // the whole character goes and 15 letters stay.
  const Cas cas[] = {
      {"courts", "MATH", "Mathématiques", "MATH", "Mathématiques"},
      {"20 et 40", "ABCDEFGHIJKLMNOPQRST", "Éducation physique et sportive, niveau 2", "ABCDEFGHIJKLMNOP",
       "Éducation physique et sportive"},
      {"16 et 30 tout juste", "PONMLKJIHGFEDCBA", "Éducation physique et sportive", "PONMLKJIHGFEDCBA",
       "Éducation physique et sportive"},
      {"paire coupée", "ABCDEFGHIJKLMNO" + cle, "Musique " + cle, "ABCDEFGHIJKLMNO", "Musique " + cle},
  };
  // Subjects of earlier cases remain in the table. The second and third cases end with the same
  // label, so the third uses the letters in reverse: after the cut the two codes still differ and
  // the pair of code and label is not a duplicate.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    uint32_t n = 0;
    S->Creer(c.Code, c.Libelle, 0x123456, n);
    ASSERT_NE(n, 0u);
    EXPECT_EQ(M(n).CodeMatiere, c.CodeAttendu);
    EXPECT_EQ(M(n).Libelle, c.LibelleAttendu);
    EXPECT_EQ(M(n).CouleurMatiere, 0x123456);
    // Publication is not a parameter of the creation; a new subject comes out published.
    EXPECT_TRUE(M(n).EstPublie);
  }
  EXPECT_FALSE(TransactionOuverte());
}

TEST_F(ServiceMatieres, IncompatibleAvecElleMemeSaufLesMatieresIntegrees) {
  struct Cas {
    std::string Libelle;
    bool Incompatible;
  };
  // The two built-in subjects are recognised by their label. The last case adds " B" to one of
  // those labels and is treated as an ordinary subject, so the comparison takes the whole text and
  // not its beginning.
  const Cas cas[] = {
      {"Physique", true},
      {LibelleMatiereAPreciser(), false},
      {LibelleReservationSalles(), false},
      {LibelleReservationSalles() + " B", true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Libelle);
    // Emptied for each case, since the comparison below covers the whole journal and not just its
    // last line.
    Journal.clear();
    uint32_t n = 0;
    S->Creer("", c.Libelle, 0, n);
    ASSERT_NE(n, 0u);
    if (c.Incompatible) {
      // Both arguments are the number just created. The subject is therefore already numbered when
      // the incompatibility is asked, and one call is enough as such a relation has no separate
      // mirror.
      EXPECT_EQ(Journal, std::vector<std::string>{"Incompatibilite.Creer " + std::to_string(n) + " " +
                                                  std::to_string(n)});
      EXPECT_EQ(EnTransaction, std::vector<bool>(1, true));
      EXPECT_NE(Racine->XiRelationMatieres()->GetRelation(n, n), 0u);
    } else {
      // For a built-in subject the other service is not asked at all, rather than asked with a
      // result that is then dropped.
      EXPECT_TRUE(Journal.empty());
    }
    // Emptied here for the next case, whichever branch was taken, so that the vector of one entry
    // compared above stays right.
    EnTransaction.clear();
  }
}

TEST_F(ServiceMatieres, CreationRefuseeNeLaissePasDeMatiere) {
  // Counted before "Histoire" is written, which is why the expected count in the loop is avant + 1
  // and not avant.
  const auto avant = Racine->XiMatiere()->GetNbArticles();
  struct Cas {
    const char* Nom;
    std::function<void()> Preparer;
    std::string Code, Libelle;
    const char* Message;  // nullptr: any refusal
    bool Appel;           // the incompatibility was asked
  };
  const uint32_t existante = Matiere("HIST", "Histoire");
  ASSERT_NE(existante, 0u);
  // Three points of failure: before anything is written, after the subject is written, and at the
  // duplicate check. The third message is left open by nullptr and just has to be non-empty; its
  // journal stays empty, so the incompatibility is not asked for a subject that could not be
  // created.
  const Cas cas[] = {
      {"droit", [this] { Refuses = {TypeDroitMatiere::Creer}; }, "GEO", "Géographie", "Droits insuffisants",
       false},
      {"incompatibilité refusée", [this] { EchecIncompatibilite = true; }, "GEO", "Géographie",
       "refus de l'incompatibilité", true},
      {"libellé et code déjà pris", [] {}, "HIST", "Histoire", nullptr, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Each case starts from a service that would accept, then Preparer sets the single cause of
    // refusal. Without the reset, the right denied by the first case would also explain the
    // refusals of the next two.
    Refuses.clear();
    EchecIncompatibilite = false;
    Journal.clear();
    c.Preparer();
    // A value that no creation would leave by chance: finding 0 afterwards shows that Creer resets
    // its output even when it fails.
    uint32_t n = 77;
    const std::string message = Refus([&] { S->Creer(c.Code, c.Libelle, 0, n); });
    if (c.Message)
      EXPECT_EQ(message, c.Message);
    else
      EXPECT_NE(message, "");
    EXPECT_EQ(n, 0u);
    // In the second case the subject had been written when the incompatibility was refused, so an
    // unchanged count is proof that the transaction was undone.
    EXPECT_EQ(Racine->XiMatiere()->GetNbArticles(), avant + 1);
    EXPECT_EQ(Journal.size(), c.Appel ? 1u : 0u);
    EXPECT_FALSE(TransactionOuverte());
  }
}

// --- field changes

TEST_F(ServiceMatieres, ChangementsDeChamps) {
  const uint32_t copie = Copie();
  ASSERT_NE(copie, 0u);
  TParametresTemps* temps = Racine->ParametresTemps();
  // The limits come from the root's own time settings rather than fixed numbers, so the cases at
  // the limit and one above it stay right if the test root changes.
  const int32_t jour = temps->GetPlacesParJour(), semaine = temps->GetPlacesParSemaine();
  ASSERT_GT(jour, 0);
  // The week must hold more places than the day; otherwise a daily maximum checked against the
  // weekly limit, or the reverse, could pass unnoticed.
  ASSERT_GT(semaine, jour);
  const std::string vingt = "ABCDEFGHIJKLMNOPQRST";
  const std::string quarante = "Une matière au libellé bien trop long!!!";
  using A = std::function<void(IServiceMatiere&, uint32_t)>;
  using V = std::function<void(const TypeMatiere&)>;
  // Refus and Verifier together give three kinds of case: a Verifier with an empty Refus is an
  // accepted change, a text in Refus is a refusal with that message, and both left out is a
  // refusal whose message is not fixed.
  struct Cas {
    const char* Nom;
    A Appel;
    std::string Refus;  // "" when accepted
    V Verifier;         // on an accepted change
  };
  // Some cases are there for contrast. An identifier is refused when any subject has it, including
  // the one being changed, but "id-phys" passes beside "ID-PHYS" and the empty one is accepted.
  // The code "PHYS" is refused because the pair's other subject has it with the same label. Hour
  // limits run from 0 to the number of places, both ends accepted.
  const Cas cas[] = {
      {"ChampsImportation tels quels",
       [&](IServiceMatiere& s, uint32_t n) {
         // The import writes its values unchanged, while the separate operations cut texts and
         // check ranges: the same 20 letters and 40 characters come back whole here and shortened
         // in the cases below.
         s.ModifierChampsImportation(n, vingt, quarante, "Long", -3, 9999, "ID-PHYS");
       },
       "",
       [&](const TypeMatiere& m) {
         EXPECT_EQ(m.CodeMatiere, vingt);
         EXPECT_EQ(m.Libelle, quarante);
         EXPECT_EQ(m.NomComplet, "Long");
         // Below zero, and 9999 for the week just after: values tried here without the range check
         // that ModifierMaxHeuresJour and ModifierMaxHeuresHebdo apply.
         EXPECT_EQ(m.MaxHeuresJour, -3);
         EXPECT_EQ(m.MaxHeuresHebdo, 9999);
         // The other subject of the pair already has this identifier, yet the import takes it;
         // ModifierIdentifiant refuses the same value in a later case.
         EXPECT_EQ(m.Identifiant, "ID-PHYS");
       }},
      {"Code coupé", [&](IServiceMatiere& s, uint32_t n) { s.ModifierCode(n, vingt); }, "",
       [](const TypeMatiere& m) { EXPECT_EQ(m.CodeMatiere, "ABCDEFGHIJKLMNOP"); }},
      {"Libelle coupé", [&](IServiceMatiere& s, uint32_t n) { s.ModifierLibelle(n, quarante); }, "",
       [](const TypeMatiere& m) { EXPECT_EQ(m.Libelle, "Une matière au libellé bien tr"); }},
      {"Code et libellé d'une autre matière", [](IServiceMatiere& s, uint32_t n) { s.ModifierCode(n, "PHYS"); },
       "", nullptr},
      {"NomComplet", [](IServiceMatiere& s, uint32_t n) { s.ModifierNomComplet(n, "Mathématiques générales"); }, "",
       [](const TypeMatiere& m) { EXPECT_EQ(m.NomComplet, "Mathématiques générales"); }},
      {"Identifiant nouveau", [](IServiceMatiere& s, uint32_t n) { s.ModifierIdentifiant(n, "ID-NEUF"); }, "",
       [](const TypeMatiere& m) { EXPECT_EQ(m.Identifiant, "ID-NEUF"); }},
      {"Identifiant déjà le sien", [](IServiceMatiere& s, uint32_t n) { s.ModifierIdentifiant(n, "ID-MATH"); },
       "Cet identifiant est déjà affecté à un autre élément", nullptr},
      {"Identifiant d'une autre", [](IServiceMatiere& s, uint32_t n) { s.ModifierIdentifiant(n, "ID-PHYS"); },
       "Cet identifiant est déjà affecté à un autre élément", nullptr},
      {"Identifiant égal à une casse près",
       [](IServiceMatiere& s, uint32_t n) { s.ModifierIdentifiant(n, "id-phys"); }, "",
       [](const TypeMatiere& m) { EXPECT_EQ(m.Identifiant, "id-phys"); }},
      {"Identifiant vide", [](IServiceMatiere& s, uint32_t n) { s.ModifierIdentifiant(n, ""); }, "",
       [](const TypeMatiere& m) { EXPECT_EQ(m.Identifiant, ""); }},
      {"Coeff", [](IServiceMatiere& s, uint32_t n) { s.ModifierCoeff(n, 7); }, "",
       [](const TypeMatiere& m) { EXPECT_EQ(m.CoeffCCCA, 7u); }},
      {"MaxHeuresJour 0", [](IServiceMatiere& s, uint32_t n) { s.ModifierMaxHeuresJour(n, 0); }, "",
       [](const TypeMatiere& m) { EXPECT_EQ(m.MaxHeuresJour, 0); }},
      {"MaxHeuresJour places du jour", [&](IServiceMatiere& s, uint32_t n) { s.ModifierMaxHeuresJour(n, jour); }, "",
       [&](const TypeMatiere& m) { EXPECT_EQ(m.MaxHeuresJour, jour); }},
      {"MaxHeuresJour une de plus", [&](IServiceMatiere& s, uint32_t n) { s.ModifierMaxHeuresJour(n, jour + 1); },
       "Modification impossible", nullptr},
      {"MaxHeuresJour -1", [](IServiceMatiere& s, uint32_t n) { s.ModifierMaxHeuresJour(n, -1); },
       "Modification impossible", nullptr},
      {"MaxHeuresHebdo places de la semaine",
       [&](IServiceMatiere& s, uint32_t n) { s.ModifierMaxHeuresHebdo(n, semaine); }, "",
       [&](const TypeMatiere& m) { EXPECT_EQ(m.MaxHeuresHebdo, semaine); }},
      {"MaxHeuresHebdo une de plus",
       [&](IServiceMatiere& s, uint32_t n) { s.ModifierMaxHeuresHebdo(n, semaine + 1); }, "Modification impossible",
       nullptr},
      {"MaxHeuresHebdo -1", [](IServiceMatiere& s, uint32_t n) { s.ModifierMaxHeuresHebdo(n, -1); },
       "Modification impossible", nullptr},
      {"Couleur", [](IServiceMatiere& s, uint32_t n) { s.ModifierCouleur(n, 0x00FF00); }, "",
       [](const TypeMatiere& m) { EXPECT_EQ(m.CouleurMatiere, 0x00FF00); }},
      {"Publication", [](IServiceMatiere& s, uint32_t n) { s.ModifierPublication(n, false); }, "",
       [](const TypeMatiere& m) { EXPECT_FALSE(m.EstPublie); }},
      {"NonImprimable", [](IServiceMatiere& s, uint32_t n) { s.ModifierNonImprimable(n, true); }, "",
       [](const TypeMatiere& m) { EXPECT_TRUE(m.NonImprimable); }},
      {"Proprio", [&](IServiceMatiere& s, uint32_t n) { s.ModifierProprio(n, copie); }, "",
       [&](const TypeMatiere& m) { EXPECT_EQ(m.Proprietaire, copie); }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // A fresh pair for each case: the subject changed, and another one of
    // the same label (so that the code "PHYS" is taken for that label).
    const uint32_t n = Matiere("MATH", "Maths", "ID-MATH");
    const uint32_t autre = Matiere("PHYS", "Maths", "ID-PHYS");
    ASSERT_NE(autre, 0u);
    // A copy, not a reference: M gives the record in the table, which the call below may change,
    // and the comparison would then be made with itself.
    const TypeMatiere avant = M(n);
    const std::string message = Refus([&] { c.Appel(*S, n); });
    // An empty Refus is not enough to mean accepted: the case of the code already taken has
    // neither message nor Verifier and belongs to the other branch, where some message is
    // required.
    if (c.Refus.empty() && c.Verifier) {
      EXPECT_EQ(message, "");
      c.Verifier(M(n));
    } else {
      if (!c.Refus.empty()) EXPECT_EQ(message, c.Refus);
      EXPECT_NE(message, "");
      // These four fields are the ones that the refused cases of the table try to change.
      EXPECT_EQ(M(n).CodeMatiere, avant.CodeMatiere);
      EXPECT_EQ(M(n).Identifiant, avant.Identifiant);
      EXPECT_EQ(M(n).MaxHeuresJour, avant.MaxHeuresJour);
      EXPECT_EQ(M(n).MaxHeuresHebdo, avant.MaxHeuresHebdo);
    }
    EXPECT_FALSE(TransactionOuverte());

    // Without the right, and on a number without subject: refused alike,
    // nothing written.
    Refuses = {TypeDroitMatiere::Modifier};
    // Taken again because an accepted case has changed the subject since the first copy.
    const TypeMatiere courant = M(n);
    // The call is repeated even for cases refused above for their value, and now answers with the
    // rights message: the right is checked before the range and before the identifier.
    EXPECT_EQ(Refus([&] { c.Appel(*S, n); }), "Droits insuffisants");
    EXPECT_EQ(M(n).CodeMatiere, courant.CodeMatiere);
    EXPECT_EQ(M(n).Libelle, courant.Libelle);
    // The right is given back first, so that the next refusal can come from the missing subject
    // alone.
    Refuses.clear();
    // The type is checked here and not the message. Cases with a value out of range or an
    // identifier already taken raise the same exception, so the subject is looked up before its
    // new value is judged.
    EXPECT_THROW(c.Appel(*S, n + 100), EExceptionArticleInexistant);
    // Both subjects go, or the next case would create a second pair with the same codes, label and
    // identifiers, and its own checks for duplicates would be disturbed.
    Racine->XiMatiere()->SupprimerArticle(n);
    Racine->XiMatiere()->SupprimerArticle(autre);
  }
}

TEST_F(ServiceMatieres, TableauxDeModifications) {
  const int32_t jour = Racine->ParametresTemps()->GetPlacesParJour();
  const uint32_t a = Matiere("A", "A", "ID-A"), b = Matiere("B", "B", "ID-B"), c = Matiere("C", "C");
  // The missing number sits in the middle on purpose: the success of c shows that the work goes on
  // after a failure.
  const uint32_t trois[] = {a, b + 100, c};
  Intf<IResultatOperationTableau> r = Tableau(S->ModifierMHJDuTableau(trois, jour, OOT_ContinuerSiErreur));
  ASSERT_TRUE(r);
  // Two of three succeed, a and c; the failed element is reported by its number and not by its
  // position.
  EXPECT_EQ(r->GetNbSucces(), 2);
  EXPECT_EQ(r->GetNumerosEnEchec(), std::vector<uint32_t>{b + 100});
  EXPECT_EQ(M(a).MaxHeuresJour, jour);
  EXPECT_EQ(M(c).MaxHeuresJour, jour);
  // Out of range: every element refused.
  const uint32_t deux[] = {a, c};
  // One place above the daily limit. Each element is checked on its own and fails on its own, so
  // the answer lists both and the earlier value stays.
  r = Tableau(S->ModifierMHJDuTableau(deux, jour + 1, OOT_ContinuerSiErreur));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->GetNumerosEnEchec(), (std::vector<uint32_t>{a, c}));
  EXPECT_EQ(M(a).MaxHeuresJour, jour);
  // Clearing identifiers skips the identifier check.
  const uint32_t ab[] = {a, b};
  // Both subjects end with the same empty identifier, which is accepted. The null answer means
  // that nothing failed under this option.
  EXPECT_EQ(S->EffacerIdentifiantTableau(ab, OOT_AnnulerSiErreur), nullptr);
  EXPECT_EQ(M(a).Identifiant, "");
  EXPECT_EQ(M(b).Identifiant, "");
  // This option gives back a result even when nothing failed, which is what makes the count of two
  // successes readable.
  r = Tableau(S->ModifierCouleurTableau(ab, 0x0000FF, OOT_ContinuerSiErreurRetourSucces));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->GetNbSucces(), 2);
  EXPECT_EQ(M(b).CouleurMatiere, 0x0000FF);
  EXPECT_EQ(S->ModifierPublicationTableau(ab, false, OOT_AnnulerSiErreur), nullptr);
  EXPECT_FALSE(M(a).EstPublie);
  EXPECT_EQ(S->ModifierMHHDuTableau(ab, 3, OOT_AnnulerSiErreur), nullptr);
  EXPECT_EQ(M(b).MaxHeuresHebdo, 3);
  const uint32_t copie = Copie();
  EXPECT_EQ(S->ModifierProprioTableau(ab, copie, OOT_AnnulerSiErreur), nullptr);
  EXPECT_EQ(M(a).Proprietaire, copie);
  EXPECT_EQ(M(b).Proprietaire, copie);
  // Under OOT_AnnulerSiErreur a refusal raises.
  Refuses = {TypeDroitMatiere::Modifier};
  // The colour set a few lines above must still be there, which shows that the refusal came before
  // any writing.
  EXPECT_THROW(S->ModifierCouleurTableau(ab, 0x00FF00, OOT_AnnulerSiErreur), EResultat);
  EXPECT_EQ(M(a).CouleurMatiere, 0x0000FF);
}

// --- deletion

TEST_F(ServiceMatieres, SuppressionRefuseeQuandUnCoursUtiliseLaMatiere) {
  const uint32_t m = Matiere("MATH", "Maths");
  // Gives the cascade something to delete. If the course were checked too late, this relation and
  // the journal would show it.
  ASSERT_NE(Incompatibilite(m, m), 0u);
  Cours(m);
  // Caught by hand instead of through Refus because the type matters as well as the message: a use
  // by a course is reported as an EResultat.
  try {
    S->Supprimer(m);
    ADD_FAILURE() << "pas de refus";
  } catch (const EResultat& e) {
    EXPECT_EQ(e.Message(), "Erreur(s) lors de la suppression d'un article");
  }
  EXPECT_TRUE(Existe(m));
  // No other service has been asked, so the check for courses comes before the cascade and does
  // not rely on a rollback.
  EXPECT_TRUE(Journal.empty());
  EXPECT_NE(Racine->XiRelationMatieres()->GetRelation(m, m), 0u);
  EXPECT_FALSE(TransactionOuverte());
  // Without the right to delete: refused first.
  Refuses = {TypeDroitMatiere::Supprimer};
  // No course uses this one, so the missing right is the sole reason left for a refusal. Writing
  // it into the table is not affected by the denied right.
  const uint32_t libre = Matiere("LIB", "Libre");
  EXPECT_EQ(Refus([&] { S->Supprimer(libre); }), "Droits insuffisants");
  EXPECT_TRUE(Existe(libre));
  EXPECT_TRUE(Journal.empty());
}

// What only qualifies the subject goes, in this order: programmes,
// incompatibilities, curriculum links, families, resources; then the subject.
TEST_F(ServiceMatieres, SuppressionEnCascadeDansLOrdre) {
  const uint32_t m = Matiere("MATH", "Maths"), autre = Matiere("PHYS", "Physique");
  // With the two lines that follow, four relations exist: (m, m), (m, autre), (autre, m) and
  // (autre, autre). Deleting m must remove the first three.
  const uint32_t mm = Incompatibilite(m, m), ma = Incompatibilite(m, autre);
  ASSERT_NE(Incompatibilite(autre, m), 0u);
  const uint32_t aa = Incompatibilite(autre, autre);
  // The teacher is created before the class, but the class is linked first below. The journal
  // expects the teacher first, so the order of the links' creation is not what the service
  // follows.
  const uint32_t prof = Ressource(TypeGenreRessource::Professeur, "Dupont");
  const uint32_t classe = Ressource(TypeGenreRessource::Classe, "6A");
  ASSERT_NE(LienRessource(classe, TypeGenreRessource::Classe, m), 0u);
  ASSERT_NE(LienRessource(prof, TypeGenreRessource::Professeur, m), 0u);
  // A link of the same teacher to the other subject, there to catch a removal that would look at
  // the resource and forget the subject.
  const uint32_t lienAutre = LienRessource(prof, TypeGenreRessource::Professeur, autre);
  TypeProgramme p;
  Racine->XiProgramme()->InitialiserArticle(p);
  p.Nom = "Progression";
  p.NoRessource = prof;
  const uint32_t programme = Racine->XiProgramme()->Creer(p);
  TypeRelationProgrammeRessource rpr;
  Racine->XiRelationProgrammeRessource()->InitialiserArticle(rpr);
  // The programme belongs to the teacher, and this record is what ties it to subject m, for the
  // class. The service has to reach the programme from the subject through it.
  rpr.NumeroProgramme = programme;
  rpr.NumeroMatiere = m;
  rpr.NumeroRessource = classe;
  ASSERT_NE(Racine->XiRelationProgrammeRessource()->Creer(rpr), 0u);
  TypeCursus cu;
  Racine->XiCursus()->InitialiserArticle(cu);
  cu.Libelle = "Licence";
  const uint32_t cursus = Racine->XiCursus()->Creer(cu);
  TypeMatiereCursus lien;
  Racine->XiMatiereCursus()->InitialiserArticle(lien);
  lien.NumeroMatiere = m;
  // The genre says in which table NumeroElement is to be read; here it is a curriculum.
  lien.GenreApport = TypeGenreApport::ApportCursus;
  lien.NumeroElement = cursus;
  const uint32_t lienCursus = Racine->XiMatiereCursus()->Creer(lien);
  ASSERT_NE(lienCursus, 0u);

  // Null is the answer of a deletion without any failure; the journal tells the rest.
  EXPECT_EQ(S->Supprimer(m), nullptr);
  // The other services receive the option that cancels on error, although Supprimer itself takes
  // none: one failing element must bring the whole deletion down.
  const std::string M_ = std::to_string(m), A = std::to_string(OOT_AnnulerSiErreur);
  // The array of incompatibilities holds mm and ma only. The relation (autre, m) is not passed,
  // since removing the mirror is the other service's work. Resources come last, one call for each
  // link.
  EXPECT_EQ(Journal, (std::vector<std::string>{
                         "Programme.EnleverLeServiceAssocie " + std::to_string(programme),
                         "Incompatibilite.SupprimerTableau " + Texte({mm, ma}) + " " + A,
                         "MatiereCursus.SupprimerTableau " + Texte({lienCursus}) + " " + A,
                         "Famille.EnleverSousFamillesAElementDuGenre " + std::to_string(GF_Matieres) + " " + M_ +
                             " " + A,
                         "Ressource.EnleverMatiere " + std::to_string(prof) + " " +
                             std::to_string(static_cast<int>(TypeGenreRessource::Professeur)) + " " + M_,
                         "Ressource.EnleverMatiere " + std::to_string(classe) + " " +
                             std::to_string(static_cast<int>(TypeGenreRessource::Classe)) + " " + M_,
                     }));
  // One true for each journalled call: the whole cascade runs inside a transaction, which is what
  // makes the rollback tested further down possible.
  EXPECT_EQ(EnTransaction, std::vector<bool>(Journal.size(), true));
  EXPECT_FALSE(Existe(m));
  EXPECT_FALSE(TransactionOuverte());
  // The other subject keeps what is its own.
  EXPECT_TRUE(Existe(autre));
  EXPECT_TRUE(Racine->XiRelationMatieres()->ArticleExiste(aa));
  EXPECT_TRUE(Racine->XiRelationRessourceMatiere()->ArticleExiste(lienAutre));
  // From four relations, (autre, autre) alone is left: two were passed by number and the third
  // went as a mirror.
  EXPECT_EQ(Racine->XiRelationMatieres()->GetNbArticles(), 1u);

  // A subject without any of those calls only the two services always asked.
  const uint32_t seule = Matiere("SEUL", "Seule");
  Journal.clear();
  EXPECT_EQ(S->Supprimer(seule), nullptr);
  // Programmes, curriculum links and resources are skipped when the subject has none, while the
  // incompatibilities are called even with an empty array.
  EXPECT_EQ(Journal, (std::vector<std::string>{
                         "Incompatibilite.SupprimerTableau [] " + A,
                         "Famille.EnleverSousFamillesAElementDuGenre " + std::to_string(GF_Matieres) + " " +
                             std::to_string(seule) + " " + A,
                     }));
  EXPECT_FALSE(Existe(seule));
}

TEST_F(ServiceMatieres, UnEchecDeLaCascadeAnnuleTout) {
  const uint32_t m = Matiere("MATH", "Maths");
  const uint32_t mm = Incompatibilite(m, m);
  const uint32_t prof = Ressource(TypeGenreRessource::Professeur, "Dupont");
  const uint32_t lien = LienRessource(prof, TypeGenreRessource::Professeur, m);
  // By the time families are asked, the relation has been removed by the recorder; the resource
  // link comes later in the cascade and has not been reached.
  EchecFamille = true;
  // The exception of the other service comes through with its own message, not replaced by a
  // general one about deletion.
  EXPECT_EQ(Refus([&] { S->Supprimer(m); }), "refus de la famille");
  EXPECT_TRUE(Existe(m));
  // Deleted by the incompatibility service before the failure, then restored.
  EXPECT_TRUE(Racine->XiRelationMatieres()->ArticleExiste(mm));
  EXPECT_TRUE(Racine->XiRelationRessourceMatiere()->ArticleExiste(lien));
  EXPECT_FALSE(TransactionOuverte());
}

// The incompatibilities' answer is the deletion's: a failure reported
// without an exception undoes the deletion, and the array records it.
TEST_F(ServiceMatieres, LeResultatDesIncompatibilitesEstCeluiDeLaSuppression) {
  const uint32_t m = Matiere("MATH", "Maths"), libre = Matiere("LIB", "Libre"), utilisee = Matiere("UTI", "Utilisée");
  Cours(utilisee);
  // An answer with no success and one failed number. The recorder returns it without touching the
  // relations and without raising.
  ResultatIncompatibilites = essai_traitements::ResultatTableau(0, {42});
  // No exception is expected: the caller gets the failed result back and has to look at it, as the
  // subject is still there.
  Intf<IResultat> r = S->Supprimer(m);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->EstErreur());
  EXPECT_TRUE(Existe(m));
  EXPECT_FALSE(TransactionOuverte());

  const uint32_t trois[] = {m, libre, utilisee};
  // The recorder works normally again, so the course on the third subject is the one cause of
  // failure left in this array.
  ResultatIncompatibilites = nullptr;
  Intf<IResultatOperationTableau> t = Tableau(S->SupprimerTableau(trois, OOT_ContinuerSiErreur));
  ASSERT_TRUE(t);
  // The two free subjects are deleted although the third is refused: under this option a failure
  // undoes its own element and not the others.
  EXPECT_EQ(t->GetNbSucces(), 2);
  EXPECT_EQ(t->GetNumerosEnEchec(), std::vector<uint32_t>{utilisee});
  EXPECT_FALSE(Existe(m));
  EXPECT_FALSE(Existe(libre));
  EXPECT_TRUE(Existe(utilisee));

  const uint32_t deux[] = {Matiere("X", "X"), Matiere("Y", "Y")};
  ResultatIncompatibilites = essai_traitements::ResultatTableau(0, {42});
  t = Tableau(S->SupprimerTableau(deux, OOT_ContinuerSiErreur));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetNbSucces(), 0);
  // Each subject is listed under its own number, not under the 42 of the inner answer: the array
  // translates an inner failure into that of the element being deleted.
  EXPECT_EQ(t->GetNumerosEnEchec(), (std::vector<uint32_t>{deux[0], deux[1]}));
  EXPECT_TRUE(Existe(deux[0]));
  EXPECT_TRUE(Existe(deux[1]));
}

// --- registration

TEST_F(ServiceMatieres, NumerosDeclares) {
  // Each entry names an operation, a parameter, and whether that parameter must be declared as an
  // article number. Arrays are declared on their elements, and ModifierProprio counts twice, for
  // the subject and for the owner. The last two entries expect the opposite: a coefficient and a
  // number of hours are plain values and must not be taken for article numbers.
  essai_services::VerifierNumerosDeclares<IServiceMatiere>(
      Liste,
      {{"Creer", "ANumeroCree", true},
       {"ModifierChampsImportation", "ANumeroMatiere", true},
       {"ModifierCode", "ANumeroMatiere", true},
       {"ModifierLibelle", "ANumeroMatiere", true},
       {"ModifierNomComplet", "ANumeroMatiere", true},
       {"ModifierIdentifiant", "ANumeroMatiere", true},
       {"ModifierCoeff", "ANumeroMatiere", true},
       {"ModifierMHJDuTableau", "ATableauMatieres.Elements", true},
       {"ModifierMHHDuTableau", "ATableauMatieres.Elements", true},
       {"ModifierMaxHeuresJour", "ANumeroMatiere", true},
       {"ModifierMaxHeuresHebdo", "ANumeroMatiere", true},
       {"ModifierCouleur", "ANumeroMatiere", true},
       {"ModifierCouleurTableau", "ATableauMatieres.Elements", true},
       {"ModifierPublication", "ANumeroMatiere", true},
       {"ModifierPublicationTableau", "ATableauMatieres.Elements", true},
       {"ModifierNonImprimable", "ANumeroMatiere", true},
       {"ModifierProprio", "ANumeroMatiere", true},
       {"ModifierProprio", "ANumeroCopieUtilisateur", true},
       {"ModifierProprioTableau", "ATableauMatieres.Elements", true},
       {"ModifierProprioTableau", "ANumeroCopieUtilisateur", true},
       {"EffacerIdentifiantTableau", "ATableauMatieres.Elements", true},
       {"Supprimer", "ANumeroMatiere", true},
       {"SupprimerTableau", "ATableauMatieres.Elements", true},
       {"ModifierCoeff", "ACoeff", false},
       {"ModifierMaxHeuresJour", "AMaxHeuresJour", false}});
}

}  // namespace kc::essai_matieres
