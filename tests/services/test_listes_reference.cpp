// The twelve reference lists: one table of cases drives each list's
// creation, renaming, keys (case ignored, accents not) and what becomes of
// an entry that a record names when it is deleted; then the arrays of
// deletions under each option, the insurances' detaching of students in one
// transaction, the places' country, and the rights of the kinship links.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/ListesLibelles.h"
#include "model/ListesReference.h"
#include "model/Stages.h"
#include "tests/services/PersonnesEssai.h"

using namespace kc;
using essai_services::Personnes;
using essai_services::Refus;

namespace essai_listes_reference {

// These texts are compared whole with what Refus gives back, so a change of wording, accent or
// spacing in a service's message fails the tests that expect it.
const char* const kCreationImpossible = "Erreur : création de l'article impossible";
const char* const kSuppressionImpossible = "Erreur(s) lors de la suppression d'un article";
const char* const kArticleParDefaut = "Le traitement n'est pas autorisé sur un article par défaut";
const char* const kDroitsInsuffisants = "Droits insuffisants";

// What becomes of an entry in use when it is deleted.
enum class Regle { Detachee, ArticleParDefaut, Refusee };

// Racine, Refuses, Eleves, Responsables and Liens are used below without being declared here: they
// come with Personnes. The class adds the eleven other list services and one helper for the
// benefits.
class ServicesListesReference : public Personnes {
 protected:
  void SetUp() override {
    // The base goes first, because the services fetched below are asked of Liste, which belongs to
    // it.
    Personnes::SetUp();
    Assurances = Liste.GetService<IServiceAssurance>();
    Mutuelles = Liste.GetService<IServiceMutuelle>();
    Motifs = Liste.GetService<IServiceMotifCotisation>();
    Modalites = Liste.GetService<IServiceModaliteAdmission>();
    Civilites = Liste.GetService<IServiceCivilite>();
    Avantages = Liste.GetService<IServiceAvantageEnNature>();
    Professions = Liste.GetService<IServiceProfession>();
    Situations = Liste.GetService<IServiceSituation>();
    Provinces = Liste.GetService<IServiceProvince>();
    Pays = Liste.GetService<IServicePays>();
    Lieux = Liste.GetService<IServiceLieu>();
    // A fatal failure in SetUp keeps the test body from running, so a service that is not found
    // ends here and not in a call through an empty reference. Liens is checked with the others
    // although the base supplies it.
    ASSERT_TRUE(Assurances && Mutuelles && Motifs && Modalites && Civilites && Avantages && Professions &&
                Situations && Liens && Provinces && Pays && Lieux);
  }
  void TearDown() override {
    // The fixture's fields live until its destructor, which runs after TearDown. Emptying them
    // here means that none still refers to a service while Personnes::TearDown does its work.
    Assurances = nullptr;
    Mutuelles = nullptr;
    Motifs = nullptr;
    Modalites = nullptr;
    Civilites = nullptr;
    Avantages = nullptr;
    Professions = nullptr;
    Situations = nullptr;
    Provinces = nullptr;
    Pays = nullptr;
    Lieux = nullptr;
    Personnes::TearDown();
  }
  // An internship of a student of its own, naming the benefit.
  void Stage(uint32_t avantage) {
    TypeStage s;
    Racine->XiStage()->InitialiserArticle(s);
    // The benefit's number goes into the student's identity, so calls for two different benefits
    // make two distinguishable students.
    s.NumeroEtudiant = Eleve("Stagiaire", std::to_string(avantage));
    TypeRelationStageAvantageEnNature r;
    // The order is fixed by the numbers: the student must exist before the internship that names
    // it, and the internship before the relation that ties it to the benefit.
    r.NumeroStage = Racine->XiStage()->Creer(s);
    r.NumeroAvantageEnNature = avantage;
    Racine->XiRelationStageAvantageEnNature()->Creer(r);
  }

  Intf<IServiceAssurance> Assurances;
  Intf<IServiceMutuelle> Mutuelles;
  Intf<IServiceMotifCotisation> Motifs;
  Intf<IServiceModaliteAdmission> Modalites;
  Intf<IServiceCivilite> Civilites;
  Intf<IServiceAvantageEnNature> Avantages;
  Intf<IServiceProfession> Professions;
  Intf<IServiceSituation> Situations;
  Intf<IServiceProvince> Provinces;
  Intf<IServicePays> Pays;
  Intf<IServiceLieu> Lieux;
};

// One row of the table: it hides the differing method names and signatures of a service behind the
// same few calls, so that a single loop can test them all. A new list needs a row here and no new
// test code.
struct CasListe {
  const char* Nom;
  Regle Regle;
  // The common base type of the tables is enough for the loop, which only counts records and asks
  // whether one exists.
  std::function<TXiClientServeur_*(TBaseXiKC&)> Table;
  // Returns the number of the new entry. The rows start it at 0 and let the service fill it, so 0
  // means that no entry was made.
  std::function<uint32_t(const std::string&)> Creer;
  std::function<void(uint32_t, const std::string&)> Renommer;
  // Reads the record in the table and not through the service, so a check on it sees what was
  // really stored.
  std::function<std::string(uint32_t)> Texte;
  std::function<void(uint32_t)> Supprimer;
  // Makes a record name the entry; answers the question "does it still?".
  std::function<std::function<bool()>(uint32_t)> Utiliser;
};

TEST_F(ServicesListesReference, EachListCreatesRenamesKeysAndDeletesByItsRule) {
  TBaseXiKC& b = *Racine;
  // One student and one responsible person serve all the rows that need them. This works because
  // each row writes its own field: the entries that may not be deleted stay named to the end of
  // the test without disturbing the next rows.
  const uint32_t eleve = Eleve("Martin");
  const uint32_t responsable = Responsable("Martin");
  const std::vector<CasListe> cas = {
      {"assurances", Regle::Detachee, [](TBaseXiKC& r) -> TXiClientServeur_* { return r.XiAssurance(); },
       [&](const std::string& t) { uint32_t n = 0; Assurances->Creer(t, n); return n; },
       [&](uint32_t n, const std::string& t) { Assurances->ModifierNom(n, t); },
       [&](uint32_t n) { return b.XiAssurance()->Donnees(n)->Nom; }, [&](uint32_t n) { Assurances->Supprimer(n); },
       [&](uint32_t n) -> std::function<bool()> {
         Eleves->ModifierAssurance(eleve, n);
         // n is copied because it is a parameter of the enclosing lambda and is gone when the loop
         // calls this one. eleve may stay a reference, as it lives as long as the test body. The
         // other rows follow the same pattern.
         return [&, n] { return E(eleve).NumeroAssurance == n; };
       }},
      {"mutuelles", Regle::Detachee, [](TBaseXiKC& r) -> TXiClientServeur_* { return r.XiMutuelle(); },
       [&](const std::string& t) { uint32_t n = 0; Mutuelles->Creer(t, n); return n; },
       [&](uint32_t n, const std::string& t) { Mutuelles->ModifierNom(n, t); },
       [&](uint32_t n) { return b.XiMutuelle()->Donnees(n)->Nom; }, [&](uint32_t n) { Mutuelles->Supprimer(n); },
       [&](uint32_t n) -> std::function<bool()> {
         Eleves->ModifierMutuelle(eleve, n);
         return [&, n] { return E(eleve).NumeroMutuelle == n; };
       }},
      {"motifs de cotisation", Regle::Detachee, [](TBaseXiKC& r) -> TXiClientServeur_* { return r.XiMotifCotisation(); },
       [&](const std::string& t) { uint32_t n = 0; Motifs->Creer(t, n); return n; },
       [&](uint32_t n, const std::string& t) { Motifs->ModifierNom(n, t); },
       [&](uint32_t n) { return b.XiMotifCotisation()->Donnees(n)->Nom; }, [&](uint32_t n) { Motifs->Supprimer(n); },
       [&](uint32_t n) -> std::function<bool()> {
         Eleves->ModifierMotifCotisation(eleve, n);
         return [&, n] { return E(eleve).MotifCotisation == n; };
       }},
      {"modalités d'admission", Regle::Refusee, [](TBaseXiKC& r) -> TXiClientServeur_* { return r.XiModaliteAdmission(); },
       [&](const std::string& t) { uint32_t n = 0; Modalites->Creer(t, n); return n; },
       [&](uint32_t n, const std::string& t) { Modalites->ModifierLibelle(n, t); },
       [&](uint32_t n) { return b.XiModaliteAdmission()->Donnees(n)->Libelle; },
       [&](uint32_t n) { Modalites->Supprimer(n); },
       [&](uint32_t n) -> std::function<bool()> {
         Eleves->ModifierModaliteAdmission(eleve, n);
         return [&, n] { return E(eleve).InfoAnnee.NumeroModaliteAdmission == n; };
       }},
      {"civilités", Regle::ArticleParDefaut, [](TBaseXiKC& r) -> TXiClientServeur_* { return r.XiCivilite(); },
       [&](const std::string& t) { uint32_t n = 0; Civilites->Creer(t, n); return n; },
       [&](uint32_t n, const std::string& t) { Civilites->ModifierNom(n, t); },
       [&](uint32_t n) { return b.XiCivilite()->Donnees(n)->Nom; }, [&](uint32_t n) { Civilites->Supprimer(n); },
       [&](uint32_t n) -> std::function<bool()> {
         // The civility is named by the responsible person, not by the student, and is the one
         // list whose refusal carries the message about default entries.
         Responsables->ModifierCivilite(responsable, n);
         return [&, n] { return R(responsable).NumeroCivilite == n; };
       }},
      {"avantages en nature", Regle::Refusee, [](TBaseXiKC& r) -> TXiClientServeur_* { return r.XiAvantageEnNature(); },
       [&](const std::string& t) { uint32_t n = 0; Avantages->Creer(t, n); return n; },
       [&](uint32_t n, const std::string& t) { Avantages->ModifierLibelle(n, t); },
       [&](uint32_t n) { return b.XiAvantageEnNature()->Donnees(n)->Libelle; },
       [&](uint32_t n) { Avantages->Supprimer(n); },
       [&](uint32_t n) -> std::function<bool()> {
         Stage(n);
         // The use is read from the relation table by benefit, since neither the internship nor
         // the student holds the benefit's number in this setup.
         return [&, n] { return !b.XiRelationStageAvantageEnNature()->GetRelationsDeLAvantage(n).empty(); };
       }},
      {"professions", Regle::Refusee, [](TBaseXiKC& r) -> TXiClientServeur_* { return r.XiProfession(); },
       [&](const std::string& t) { uint32_t n = 0; Professions->Creer(t, n); return n; },
       [&](uint32_t n, const std::string& t) { Professions->ModifierLibelle(n, t); },
       [&](uint32_t n) { return b.XiProfession()->Donnees(n)->Libelle; },
       [&](uint32_t n) { Professions->Supprimer(n); },
       [&](uint32_t n) -> std::function<bool()> {
         Responsables->ModifierProfession(responsable, n);
         return [&, n] { return R(responsable).NumeroProfession == n; };
       }},
      {"situations", Regle::Refusee, [](TBaseXiKC& r) -> TXiClientServeur_* { return r.XiSituation(); },
       [&](const std::string& t) { uint32_t n = 0; Situations->Creer(t, n); return n; },
       [&](uint32_t n, const std::string& t) { Situations->ModifierLibelle(n, t); },
       [&](uint32_t n) { return b.XiSituation()->Donnees(n)->Libelle; },
       [&](uint32_t n) { Situations->Supprimer(n); },
       [&](uint32_t n) -> std::function<bool()> {
         Responsables->ModifierSituation(responsable, n);
         return [&, n] { return R(responsable).NumeroSituation == n; };
       }},
      {"liens de parenté", Regle::Refusee, [](TBaseXiKC& r) -> TXiClientServeur_* { return r.XiLienParente(); },
       [&](const std::string& t) { uint32_t n = 0; Liens->Creer(t, n); return n; },
       [&](uint32_t n, const std::string& t) { Liens->ModifierLibelle(n, t); },
       [&](uint32_t n) { return b.XiLienParente()->Donnees(n)->Libelle; }, [&](uint32_t n) { Liens->Supprimer(n); },
       [&](uint32_t n) -> std::function<bool()> {
         // The link is named by a relation, not by a person, so the row makes a new student for it
         // and keeps the relation's number to read the record again later.
         const uint32_t relation = Relation(Eleve("Lien", std::to_string(n)), responsable, 1, n);
         return [&, n, relation] { return b.XiRelationEleveResponsable()->Donnees(relation)->NumeroLienParente == n; };
       }},
      {"provinces", Regle::Refusee, [](TBaseXiKC& r) -> TXiClientServeur_* { return r.XiProvince(); },
       [&](const std::string& t) { uint32_t n = 0; Provinces->Creer(t, n); return n; },
       [&](uint32_t n, const std::string& t) { Provinces->Modifier(n, t); },
       [&](uint32_t n) { return b.XiProvince()->Donnees(n)->Nom; }, [&](uint32_t n) { Provinces->Supprimer(n); },
       [&](uint32_t n) -> std::function<bool()> {
         Eleves->ModifierProvinceAdresse(eleve, n);
         return [&, n] { return E(eleve).Adresse.NumeroProvince == n; };
       }},
      {"pays", Regle::Refusee, [](TBaseXiKC& r) -> TXiClientServeur_* { return r.XiPays(); },
       [&](const std::string& t) { uint32_t n = 0; Pays->Creer(t, t + " (nationalité)", "XX", n); return n; },
       [&](uint32_t n, const std::string& t) { Pays->ModifierNom(n, t); },
       [&](uint32_t n) { return b.XiPays()->Donnees(n)->Nom; }, [&](uint32_t n) { Pays->Supprimer(n); },
       [&](uint32_t n) -> std::function<bool()> {
         // Only a place names the country.
         uint32_t lieu = 0;
         // The country's number in the label keeps it apart from other places. This place outlives
         // the row and is still in the table when the places have their turn.
         Lieux->Creer("Ville de " + std::to_string(n), n, lieu);
         return [&, n, lieu] { return b.XiLieu()->Donnees(lieu)->NumeroPays == n; };
       }},
      {"lieux", Regle::Refusee, [](TBaseXiKC& r) -> TXiClientServeur_* { return r.XiLieu(); },
       [&](const std::string& t) { uint32_t n = 0; Lieux->Creer(t, 0, n); return n; },
       [&](uint32_t n, const std::string& t) { Lieux->ModifierLibelle(n, t); },
       [&](uint32_t n) { return b.XiLieu()->Donnees(n)->Libelle; }, [&](uint32_t n) { Lieux->Supprimer(n); },
       [&](uint32_t n) -> std::function<bool()> {
         Eleves->ModifierVille(eleve, n);
         // Despite its name, Ville holds the number of a place and not a text.
         return [&, n] { return E(eleve).Adresse.Ville == n; };
       }},
  };
  // A row lost from the table would otherwise go unnoticed, as the loop would simply test one list
  // fewer.
  ASSERT_EQ(cas.size(), 12u);
  for (const CasListe& c : cas) {
    SCOPED_TRACE(c.Nom);
    TXiClientServeur_* table = c.Table(b);
    // Counted afresh for each list because a table need not start empty: the countries' row, for
    // one, leaves a place behind in the table that the last row tests.
    const uint32_t avant = table->GetNbArticles();
    const uint32_t a = c.Creer("Cerise");
    ASSERT_NE(a, 0u);
    EXPECT_EQ(c.Texte(a), "Cerise");
    // The key ignores case, not accents.
    EXPECT_EQ(Refus([&] { c.Creer("CERISE"); }), kCreationImpossible);
    // This entry has a second use: it is the one that the renaming below collides with, so it must
    // not be deleted before then.
    const uint32_t accent = c.Creer("Cérise");
    EXPECT_NE(accent, 0u);
    // Three creations were tried and two records added, Cerise and Cérise, so the refused CERISE
    // left nothing behind.
    EXPECT_EQ(table->GetNbArticles(), avant + 2);
    c.Renommer(a, "Griotte");
    EXPECT_EQ(c.Texte(a), "Griotte");
    // Clashes with the Cérise created above, from which it differs only in case. Renaming
    // therefore obeys the same key as creation, but answers with its own message.
    EXPECT_EQ(Refus([&] { c.Renommer(a, "cérise"); }), "Erreur : modification de l'article impossible");
    EXPECT_EQ(c.Texte(a), "Griotte");
    EXPECT_THROW(c.Renommer(99999, "Absent"), EExceptionArticleInexistant);
    // An entry nothing names goes.
    c.Supprimer(accent);
    // This deletion succeeds for every list, whatever its rule, which shows that the refusals
    // further down come from the use of the entry and not from the list itself.
    EXPECT_FALSE(table->ArticleExiste(accent));
    EXPECT_THROW(c.Supprimer(99999), EExceptionArticleInexistant);
    // An entry in use.
    const std::function<bool()> utilisee = c.Utiliser(a);
    // Without this the rest could mislead: if Utiliser had failed to name the entry, its deletion
    // would say nothing about the rule.
    ASSERT_TRUE(utilisee());
    // The outcome is kept and judged afterwards, because the same call must succeed under one rule
    // and be refused under the two others.
    const std::string refus = Refus([&] { c.Supprimer(a); });
    switch (c.Regle) {
      case Regle::Detachee:
        EXPECT_EQ(refus, "");
        EXPECT_FALSE(table->ArticleExiste(a));
        // The record that named the entry is still there and can be read; it has only stopped
        // naming it.
        EXPECT_FALSE(utilisee());
        break;
      case Regle::ArticleParDefaut:
      case Regle::Refusee:
        // The two refusing rules differ in their message alone. In both, the entry and the
        // reference to it must survive.
        EXPECT_EQ(refus, c.Regle == Regle::Refusee ? kSuppressionImpossible : kArticleParDefaut);
        EXPECT_TRUE(table->ArticleExiste(a));
        EXPECT_TRUE(utilisee());
        break;
    }
    // Checked at the end of each row, after successes and refusals alike, so that an operation
    // which leaves its transaction open is caught at the list that caused it.
    EXPECT_FALSE(TransactionOuverte());
  }
}

// An array whose third number names nothing, under each option, for a list
// whose array runs in one transaction under OOT_AnnulerSiErreur (mutual
// insurers) and for lists whose elements each stand alone (civilities,
// professions).
TEST_F(ServicesListesReference, DeletionArraysUnderEachOption) {
  // Inside this test the name hides the fixture's Liste, the one that hands out the services; they
  // are reached here through the fields filled in SetUp.
  struct Liste {
    const char* Nom;
    // Also serves as the expected answer further down: true means that the entries deleted before
    // the failure are back, false that they are gone.
    bool ToutOuRien;
    std::function<uint32_t(const std::string&)> Creer;
    std::function<Intf<IResultat>(std::span<const uint32_t>, TypeOptionOperationTableau)> Supprimer;
    std::function<TXiClientServeur_*()> Table;
  };
  const Liste listes[] = {
      {"mutuelles", true, [&](const std::string& t) { uint32_t n = 0; Mutuelles->Creer(t, n); return n; },
       [&](std::span<const uint32_t> t, TypeOptionOperationTableau o) { return Mutuelles->SupprimerTableau(t, o); },
       [&]() -> TXiClientServeur_* { return Racine->XiMutuelle(); }},
      {"civilités", false, [&](const std::string& t) { uint32_t n = 0; Civilites->Creer(t, n); return n; },
       [&](std::span<const uint32_t> t, TypeOptionOperationTableau o) { return Civilites->SupprimerTableau(t, o); },
       [&]() -> TXiClientServeur_* { return Racine->XiCivilite(); }},
      {"professions", false, [&](const std::string& t) { uint32_t n = 0; Professions->Creer(t, n); return n; },
       [&](std::span<const uint32_t> t, TypeOptionOperationTableau o) { return Professions->SupprimerTableau(t, o); },
       [&]() -> TXiClientServeur_* { return Racine->XiProfession(); }},
  };
  // Runs from 1 to 9 over the three lists and three options and never restarts. Entries that
  // survive a pass, such as A1, B1 and D1 of the mutual insurers, thus cannot clash with the names
  // of the next.
  int rang = 0;
  for (const Liste& l : listes) {
    for (TypeOptionOperationTableau option :
         {OOT_AnnulerSiErreur, OOT_ContinuerSiErreur, OOT_ContinuerSiErreurRetourSucces}) {
      SCOPED_TRACE(std::string(l.Nom) + " " + std::to_string(static_cast<int>(option)));
      const std::string suffixe = std::to_string(++rang);
      const uint32_t a = l.Creer("A" + suffixe), b = l.Creer("B" + suffixe), d = l.Creer("D" + suffixe);
      // The missing number stands after two good ones and before a third, so the pass shows both
      // what happens to work already done and whether the array goes on after a failure.
      const uint32_t tableau[] = {a, b, 99999, d};
      // Declared outside the lambda because the report is examined after the call; when the call
      // throws, nothing is assigned to it.
      Intf<IResultat> r;
      const std::string refus = Refus([&] { r = l.Supprimer(tableau, option); });
      TXiClientServeur_* table = l.Table();
      if (option == OOT_AnnulerSiErreur) {
        EXPECT_EQ(refus, "Erreur(s) lors de la suppression d'un tableau d'articles");
        // All or nothing; else those before the failure stay deleted.
        EXPECT_EQ(table->ArticleExiste(a), l.ToutOuRien);
        EXPECT_EQ(table->ArticleExiste(b), l.ToutOuRien);
        // Kept whatever the list's transaction rule: the array stops at the failure and never
        // reaches this entry.
        EXPECT_TRUE(table->ArticleExiste(d));
      } else {
        EXPECT_EQ(refus, "");
        EXPECT_FALSE(table->ArticleExiste(a));
        EXPECT_FALSE(table->ArticleExiste(b));
        EXPECT_FALSE(table->ArticleExiste(d));
        // Both continuing options must return a report here, since one element failed. They would
        // part only on an array without failures.
        Intf<IResultatOperationTableau> t = Tableau(r);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->GetNumerosEnEchec(), std::vector<uint32_t>{99999});
        // Four numbers were given and one failed, which leaves a, b and d.
        EXPECT_EQ(t->GetNbSucces(), 3);
      }
      EXPECT_FALSE(TransactionOuverte());
    }
  }
}

TEST_F(ServicesListesReference, AnInsuranceGoesWithItsStudentsDetachedOrNotAtAll) {
  uint32_t assurance = 0;
  Assurances->Creer("Mutualité", assurance);
  // Several students, so that a detaching that stopped halfway would show in the loops below.
  const uint32_t eleves[] = {Eleve("Un"), Eleve("Deux"), Eleve("Trois")};
  for (uint32_t e : eleves) Eleves->ModifierAssurance(e, assurance);
  // Without the right to modify students nothing changes.
  Refuses = {TypeDroitPersonne::ModifierEleve};
  // The right withdrawn is the one over students, not one over insurances: deleting the insurance
  // writes to each student who names it, and so needs that right too.
  EXPECT_EQ(Refus([&] { Assurances->Supprimer(assurance); }), kDroitsInsuffisants);
  EXPECT_TRUE(Racine->XiAssurance()->ArticleExiste(assurance));
  for (uint32_t e : eleves) EXPECT_EQ(E(e).NumeroAssurance, assurance);
  Refuses.clear();
  // Under the array's all-or-nothing option, a failing element undoes the
  // detaching too.
  const uint32_t tableau[] = {assurance, 99999};
  // The insurance comes first in the array on purpose. Its deletion and the detaching of the three
  // students are done before 99999 fails, so finding them intact afterwards proves that both were
  // rolled back together.
  EXPECT_NE(Refus([&] { Assurances->SupprimerTableau(tableau, OOT_AnnulerSiErreur); }), "");
  EXPECT_TRUE(Racine->XiAssurance()->ArticleExiste(assurance));
  for (uint32_t e : eleves) EXPECT_EQ(E(e).NumeroAssurance, assurance);
  Assurances->Supprimer(assurance);
  EXPECT_FALSE(Racine->XiAssurance()->ArticleExiste(assurance));
  // Detached means a number of 0, not a leftover reference to the deleted insurance.
  for (uint32_t e : eleves) EXPECT_EQ(E(e).NumeroAssurance, 0u);
  EXPECT_FALSE(TransactionOuverte());
}

TEST_F(ServicesListesReference, PlacesNameAnExistingCountryOrNone) {
  uint32_t pays = 0;
  Pays->Creer("Suisse", "Suisse", "CH", pays);
  uint32_t lieu = 0;
  const uint32_t lieux = Racine->XiLieu()->GetNbArticles();
  // The country is looked up before anything is written: the count of places does not move and the
  // caller gets no number.
  EXPECT_THROW(Lieux->Creer("Nulle part", 99999, lieu), EExceptionArticleInexistant);
  EXPECT_EQ(lieu, 0u);
  EXPECT_EQ(Racine->XiLieu()->GetNbArticles(), lieux);
  // A country of 0 stands for none and is accepted, unlike a number that names no record.
  Lieux->Creer("Sans pays", 0, lieu);
  EXPECT_EQ(Racine->XiLieu()->Donnees(lieu)->NumeroPays, 0u);
  Lieux->ModifierPays(lieu, pays);
  EXPECT_EQ(Racine->XiLieu()->Donnees(lieu)->NumeroPays, pays);
  EXPECT_THROW(Lieux->ModifierPays(lieu, 99999), EExceptionArticleInexistant);
  // The failed change leaves the previous country in place and does not fall back to none.
  EXPECT_EQ(Racine->XiLieu()->Donnees(lieu)->NumeroPays, pays);
  uint32_t autre = 0;
  Lieux->Creer("Genève", 0, autre);
  const uint32_t tableau[] = {lieu, 99999, autre};
  // A country of 0 detaches the whole array from its country. The first place names Suisse until
  // now, so its return to 0 shows a real change, while the missing number is merely reported.
  Intf<IResultatOperationTableau> t = Tableau(Lieux->ModifierPaysTableau(tableau, 0, OOT_ContinuerSiErreur));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetNumerosEnEchec(), std::vector<uint32_t>{99999});
  EXPECT_EQ(Racine->XiLieu()->Donnees(lieu)->NumeroPays, 0u);
  // Two countries may share a code, not a nationality, even an empty one.
  uint32_t p = 0;
  Pays->Creer("Liechtenstein", "", "CH", p);
  // Name and code are both new here; only the nationality, the same as Liechtenstein's, can cause
  // the refusal.
  EXPECT_EQ(Refus([&] { Pays->Creer("Autriche", "", "AT", p); }), kCreationImpossible);
  // The nationality differs from that of Suisse by its case alone, so this key ignores case as the
  // name does.
  EXPECT_EQ(Refus([&] { Pays->Creer("Helvétie", "suisse", "HE", p); }), kCreationImpossible);
}

TEST_F(ServicesListesReference, KinshipLinksAskTheirRightsAndKeepTheirIdent) {
  TypeLienParente modele;
  modele.Ident = 777;
  modele.Libelle = "Tuteur";
  uint32_t lien = 0;
  Liens->CreerSurModele(modele, lien);
  ASSERT_NE(lien, 0u);
  // Read back from the record and not assumed to be the 777 of the model, so the test does not
  // depend on how the service chooses it.
  const uint32_t ident = Racine->XiLienParente()->Donnees(lien)->Ident;
  TypeLienParente change;
  // Deliberately different from the stored value, so that keeping it and overwriting it cannot be
  // confused.
  change.Ident = ident + 1000;
  change.Libelle = "Tutrice";
  Liens->Modifier(lien, change);
  // Modifier also corrects the caller's record: the Ident asked for is replaced by the one kept,
  // while the new label is stored.
  EXPECT_EQ(change.Ident, ident);
  EXPECT_EQ(Racine->XiLienParente()->Donnees(lien)->Ident, ident);
  EXPECT_EQ(Racine->XiLienParente()->Donnees(lien)->Libelle, "Tutrice");

  uint32_t autre = 0;
  Liens->Creer("Oncle", autre);
  struct Cas {
    const char* Operation;
    TypeDroitPersonne Droit;
    std::function<void()> Appel;
  };
  const uint32_t deux[] = {lien, autre};
  // A marker that no step here produces by itself, used to tell a number left alone from one reset
  // to 0.
  uint32_t cree = 12345;
  TypeLienParente l;
  l.Libelle = "Nouveau";
  const Cas cas[] = {
      {"Creer", TypeDroitPersonne::CreerParent, [&] { Liens->Creer("Nouveau", cree); }},
      {"CreerSurModele", TypeDroitPersonne::CreerParent, [&] { Liens->CreerSurModele(l, cree); }},
      {"Modifier", TypeDroitPersonne::ModifierParent, [&] { Liens->Modifier(lien, l); }},
      {"ModifierLibelle", TypeDroitPersonne::ModifierParent, [&] { Liens->ModifierLibelle(lien, "Nouveau"); }},
      {"Supprimer", TypeDroitPersonne::SupprimerParent, [&] { Liens->Supprimer(lien); }},
      {"SupprimerTableau", TypeDroitPersonne::SupprimerParent,
       [&] { Liens->SupprimerTableau(deux, OOT_ContinuerSiErreur); }},
  };
  // Taken once, after both links exist, because none of the refused operations may change it.
  const uint32_t nombre = Racine->XiLienParente()->GetNbArticles();
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Operation);
    // Only the right of this row is withdrawn, so a refusal shows that the operation asks for that
    // very right.
    Refuses = {c.Droit};
    // Set again on each pass, since the refused creations put it to 0.
    cree = 12345;
    // This holds for SupprimerTableau too, even under OOT_ContinuerSiErreur: the missing right
    // refuses the whole call and is not reported element by element.
    EXPECT_EQ(Refus(c.Appel), kDroitsInsuffisants);
    // Operations whose name begins with Creer must reset the number to 0 when refused; the others
    // have no such number and leave the marker. CreerSurModele thus expects 0, and Modifier 12345.
    EXPECT_EQ(cree, 0u + (std::string(c.Operation).rfind("Creer", 0) == 0 ? 0u : 12345u));
    EXPECT_EQ(Racine->XiLienParente()->GetNbArticles(), nombre);
    EXPECT_EQ(Racine->XiLienParente()->Donnees(lien)->Libelle, "Tutrice");
  }
  Refuses.clear();
}

}  // namespace essai_listes_reference
