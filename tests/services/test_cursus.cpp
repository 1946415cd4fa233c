// The curriculum service on the model's fixture with real transactions: the
// table's refusal of a second (label, code) pair, the rights and refusals of
// each operation as one table of cases, the check of choice labels when a
// module joins a curriculum, the customisations a module's removal takes
// away, the duplication (names, owner, modules, subject links, families) and
// the deletion's cascade with its rollback, the distribution of the subject
// links that Enlever deletes, and the registration of every article number.
// The subject-link and family services it calls are recording services that
// write what the real ones would.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/ProxiesServices.h"
#include "model/BaseXiKC.h"
#include "model/Cursus.h"
#include "model/GenreFamilles.h"
#include "model/services/Cursus_idl.h"
#include "model/services/Famille_idl.h"
#include "placement/InitialisationPlacement.h"
#include "placement/ResultatOperationTableau.h"
#include "services/ServiceCursus.h"
#include "tests/model/BaseEssai.h"
#include "tests/model/BaseTransEssai.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "tests/services/CursusEssai.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_cursus {

using essai_services::Refus;
using essai_traitements::TAppel;
using essai_traitements::TServiceEnregistreur;
using D = TypeDroitCursus;
using GA = TypeGenreApport;
using V = std::vector<uint32_t>;

// Only the rights check is replaced; each operation under test otherwise runs the code of
// TServiceCursus. A test can thus deny one right at a time without building users or profiles.
class TServiceCursusEssai : public TServiceCursus {
 public:
  using TServiceCursus::TServiceCursus;
  // Borrowed from the fixture, which owns the set, so a change made by a test counts from the next
  // call on. While the pointer is null every right is granted.
  std::set<D>* Refuses = nullptr;

 protected:
  // With {D::Modifier} in the set, D::Modifier is denied and D::Creer is still granted; an empty
  // set denies nothing.
  bool PossedeDroit(D d) override { return !Refuses || !Refuses->count(d); }
};

// Gives "[3 5]" for {3, 5} and "[]" for an empty list. Journal lines are compared as text, so the
// order of the numbers counts in the expectations.
std::string Texte(const V& v) {
  std::string s = "[";
  for (size_t i = 0; i < v.size(); ++i) s += (i ? " " : "") + std::to_string(v[i]);
  return s + "]";
}


// A null result is let through as a null table, so tests assert on the returned value before they
// read its counts.
Intf<IResultatOperationTableau> Tableau(const Intf<IResultat>& r) {
  Intf<IResultatOperationTableau> t;
  if (r) Supports(r, t);
  return t;
}

class ServiceCursus : public ::testing::Test, public essai::TBaseEssai {
 protected:
  // The transactions and the proxy list are attached to the base before the service is built, and
  // the service is registered before it is asked for through the list.
  void SetUp() override {
    // SetUp runs for each test but the units must be initialised once: the local static evaluates
    // the comma expression on the first pass only, and its final true is just a value to store.
    static const bool fait = (InitialiserUnitesClientServeur(), InitialiserUnitesPlacement(), true);
    (void)fait;
    Transactions = Intf<essai::TBaseTransEssai>(Nouveau<essai::TBaseTransEssai>(racine.get()));
    TSetupBaseXi::SetBaseTrans(*racine, Transactions.get());
    TSetupBaseXi::ChangerListeProxies(*racine, &Liste);
    TServiceCursusEssai* s = Nouveau<TServiceCursusEssai>(&Liste, nullptr, racine.get());
    // Gardes keeps an interface reference for the whole test. The raw pointer s is needed only in
    // SetUp, to reach Refuses, which the interface does not offer.
    Gardes.emplace_back(s->AsIInterface());
    s->Refuses = &Refuses;
    // Tests call the service through the proxy list, the same list that holds the recording
    // services, and not through the object itself.
    S = Liste.GetService<IServiceCursus>();
    InscrireEnregistreurs();
  }
  // Undoes SetUp from the outside in: the test's own reference goes first, the base forgets the
  // list before the list is emptied, and the guards are dropped after that. Transactions is a
  // member, so it still exists when the base is detached from it.
  void TearDown() override {
    S = nullptr;
    TSetupBaseXi::ChangerListeProxies(*racine, nullptr);
    Liste.Vider();
    Gardes.clear();
    TSetupBaseXi::SetBaseTrans(*racine, nullptr);
  }

  // The subject-link and family services: each call journalled; the
  // subject-link calls write what the real service would.
  void InscrireEnregistreurs() {
    // The behaviours capture the fixture and write into its tables and Journal, so they must not
    // be called after the fixture is gone; TearDown drops the list's entries and the guards before
    // that.
    TServiceEnregistreur& liens = essai_traitements::InscrireEnregistreur<IServiceMatiereCursus>(Liste, Gardes);
    // Each link copied with its contributions (labels and customisations
    // are not the curriculum service's business).
    liens.Comportements["DupliquerLesMatieresDeLElementDuGenre"] = [this](const TAppel& a) {
      const uint32_t source = a.Valeur<uint32_t>("ANumeroElementADupliquer");
      const uint32_t copie = a.Valeur<uint32_t>("ANumeroNouvelElement");
      const GA genre = a.Valeur<GA>("AGenre");
      Journal.push_back("MatiereCursus.Dupliquer " + std::to_string(source) + " " +
                        std::to_string(static_cast<int>(genre)) + " " + std::to_string(copie));
      for (uint32_t n : matieresCursus->GetMatieresCursusDeElement(source, genre)) {
        // The record is held by value, so nothing here depends on the table's pointer while
        // LienMatiere adds an article to the same table.
        const TypeMatiereCursus l = *matieresCursus->Donnees(n);
        // Passing the subject's number makes the copy point to the same subject instead of a new
        // one. No label is passed, so the copy is NA_Obligatoire even when the source link was
        // optional.
        const uint32_t nouveau = LienMatiere(genre, copie, l.NumeroMatiere);
        // Only the minutes are carried over; Apport gives each copy the "none" typology whatever
        // the source contribution had.
        for (uint32_t p : apports->GetApportsDeMatiereCursus(n)) Apport(nouveau, apports->Donnees(p)->QuotiteMatiere);
      }
    };
    liens.Comportements["SupprimerApportsDeLElementDuGenre"] = [this](const TAppel& a) {
      const uint32_t element = a.Valeur<uint32_t>("ANumeroElement");
      const GA genre = a.Valeur<GA>("AGenre");
      // The option is journalled with the call, so a test can check that the curriculum service
      // hands on the option it is meant to use.
      Journal.push_back("MatiereCursus.SupprimerApportsDeLElementDuGenre " + std::to_string(static_cast<int>(genre)) +
                        " " + std::to_string(element) + " " +
                        std::to_string(a.Valeur<TypeOptionOperationTableau>("AOption")));
      for (uint32_t n : matieresCursus->GetMatieresCursusDeElement(element, genre)) SupprimerLien(n);
    };
    liens.Comportements["SupprimerTableau"] = [this](const TAppel& a) {
      const V t = a.Tableau("ATableauMatieresCursus");
      Journal.push_back("MatiereCursus.SupprimerTableau " + Texte(t) + " " +
                        std::to_string(a.Valeur<TypeOptionOperationTableau>("AOption")));
      for (uint32_t n : t) SupprimerLien(n);
    };
    TServiceEnregistreur& familles = essai_traitements::InscrireEnregistreur<IServiceFamille>(Liste, Gardes);
    familles.Comportements["DupliquerPourLElementDuGenre"] = [this](const TAppel& a) {
      Journal.push_back("Famille.DupliquerPourLElementDuGenre " +
                        std::to_string(a.Valeur<uint32_t>("ANumeroElementADupliquer")) + " " +
                        std::to_string(a.Valeur<TypeGenreFamilles>("AGenreFamille")) + " " +
                        std::to_string(a.Valeur<uint32_t>("ANumeroNouvelElement")));
      // The exchange sets ALiberer back to 0 before the deletion, so only the first family copy
      // after a test sets it deletes a curriculum; later ones find 0 and do nothing.
      if (ALiberer) cursus->SupprimerArticle(std::exchange(ALiberer, 0));
    };
    familles.Comportements["EnleverSousFamillesAElementDuGenre"] = [this](const TAppel& a) {
      Journal.push_back("Famille.EnleverSousFamillesAElementDuGenre " +
                        std::to_string(a.Valeur<TypeGenreFamilles>("AGenreFamille")) + " " +
                        std::to_string(a.Valeur<uint32_t>("ANumeroArticle")) + " " +
                        std::to_string(a.Valeur<TypeOptionOperationTableau>("AOption")));
      // Thrown after the journal entry, so the refused call is still visible in Journal.
      if (EchecFamille) throw Exception("refus de la famille");
    };
  }

  // --- records written straight into the tables
  uint32_t Cursus(const std::string& libelle, const std::string& code = "") {
    return essai_services::NouveauCursus(*racine, libelle, code);
  }
  uint32_t Module(const std::string& libelle) { return essai_services::NouveauModule(*racine, libelle); }
  uint32_t Lier(uint32_t c, uint32_t m) { return essai_services::ContenirModule(*racine, c, m); }
  uint32_t Libelle(const std::string& texte) { return essai_services::NouveauLibelleCursus(*racine, texte); }
  // A subject link of the element to a new subject; optional under the
  // label when one is given.
  uint32_t LienMatiere(GA genre, uint32_t element, uint32_t matiereLiee = 0, uint32_t libelle = 0) {
    TypeMatiereCursus l;
    // Zero stands for "no subject given": a new one is made, and the counter keeps the names
    // distinct, "Matière 1", then "Matière 2".
    l.NumeroMatiere = matiereLiee ? matiereLiee : Matiere("Matière " + std::to_string(++Matieres));
    l.GenreApport = genre;
    l.NumeroElement = element;
    // The nature follows from the label, so a link made here is never optional without a label,
    // nor compulsory with one.
    l.Nature = libelle ? TypeNatureApport::NA_AuChoix : TypeNatureApport::NA_Obligatoire;
    l.NumeroLibelle = libelle;
    return matieresCursus->Creer(l);
  }
  // The contribution hangs on a subject link, not on a curriculum or module directly; its owner is
  // found through that link's genre and element.
  uint32_t Apport(uint32_t lien, int32_t minutes) {
    TypeApportCursus a;
    a.NumeroMatiereCursus = lien;
    a.NumeroType = typologies->GetTypologieAucun();
    a.QuotiteMatiere = minutes;
    return apports->Creer(a);
  }
  // Assigns a resource, such as a class, to a curriculum. The returned number is what
  // Personnalisation expects first, and the presence of such a record is enough for Supprimer to
  // refuse the curriculum.
  uint32_t RessourceCursus(uint32_t ressource, uint32_t c) {
    TypeRessourceCursus r;
    r.NumeroRessource = ressource;
    r.NumeroCursus = c;
    return ressourcesCursus->Creer(r);
  }
  // A customisation names the assignment and the contribution, not the curriculum. One
  // contribution of a shared module can therefore be customised separately in each curriculum.
  uint32_t Personnalisation(uint32_t ressourceCursus, uint32_t apport) {
    TypePersonnalisationCursus p;
    p.NoRessourceCursus = ressourceCursus;
    p.NoApportCursus = apport;
    return personnalisations->Creer(p);
  }
  uint32_t CoursDansCursus(uint32_t c) {
    TypeRelationCoursCursus r;
    r.NumeroCours = Cours();
    r.NumeroCursus = c;
    return coursCursus->Creer(r);
  }
  // Contributions go before the link, since they are looked up by its number and refer to it.
  // Customisations are not touched here.
  void SupprimerLien(uint32_t n) {
    for (uint32_t p : apports->GetApportsDeMatiereCursus(n)) apports->SupprimerArticle(p);
    matieresCursus->SupprimerArticle(n);
  }

  // The pointer leads to the table's record, so a test that compares before and after must copy
  // the record first.
  const TypeCursus* C(uint32_t n) { return cursus->Donnees(n); }
  // Null from GetTransactionCourante means that none is open. Tests ask this after an operation,
  // refused or not, to check that the service ended what it began.
  bool TransactionOuverte() {
    Intf<ITransactionBase> t;
    Transactions->GetTransactionCourante(t);
    return t != nullptr;
  }
  V ModulesDe(uint32_t c) { return cursusModules->GetModulesDuCursus(c); }

  Intf<essai::TBaseTransEssai> Transactions;
  TListeProxiesServicesInvocables Liste;
  std::vector<Intf<IInterface>> Gardes;
  Intf<IServiceCursus> S;
  std::set<D> Refuses;
  // A plain vector outside the base: a rollback does not remove its entries, so a test that makes
  // several calls clears it between them.
  std::vector<std::string> Journal;
  bool EchecFamille = false;
  uint32_t ALiberer = 0;  // a curriculum the next family copy deletes
  int Matieres = 0;
};

// --- creation and fields

TEST_F(ServiceCursus, PaireLibelleCodeDejaPresenteRefuseeParLaTable) {
  uint32_t licence = 0;
  S->Creer("Licence", "L1", licence);
  ASSERT_NE(licence, 0u);
  EXPECT_EQ(C(licence)->Libelle, "Licence");
  EXPECT_EQ(C(licence)->Code, "L1");
  EXPECT_EQ(C(licence)->Proprietaire, copie);
  // Each of these two shares one field with ("Licence", "L1") and is accepted, since only the pair
  // must be unique. Each is also one change away from the forbidden pair, which the cases below
  // then attempt.
  const uint32_t master = Cursus("Master", "L1");
  const uint32_t licence2 = Cursus("Licence", "L2");

  struct Cas {
    const char* Nom;
    std::function<void()> Appel;
    uint32_t Numero;  // the curriculum that must stay as it was (0: none)
  };
  uint32_t cree = 0;
  const Cas cas[] = {
      {"création", [&] { S->Creer("Licence", "L1", cree); }, 0},
      {"libellé", [&] { S->ModifierLibelle(master, "Licence"); }, master},
      {"code", [&] { S->ModifierCode(licence2, "L1"); }, licence2},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    const uint32_t avant = cursus->GetNbArticles();
    TypeCursus reste;
    // Copied by value before the call; a pointer would show the record as changed on both sides of
    // the comparison.
    if (c.Numero) reste = *C(c.Numero);
    // The refusal comes from the table, so only the presence of a message is required, not its
    // wording.
    EXPECT_NE(Refus(c.Appel), "");
    EXPECT_EQ(cursus->GetNbArticles(), avant);
    if (c.Numero) {
      EXPECT_EQ(C(c.Numero)->Libelle, reste.Libelle);
      EXPECT_EQ(C(c.Numero)->Code, reste.Code);
    }
  }
  // Another pair is accepted, by each path.
  S->ModifierLibelle(master, "Master 2");
  S->ModifierCode(licence2, "L3");
  EXPECT_EQ(C(master)->Libelle, "Master 2");
  EXPECT_EQ(C(licence2)->Code, "L3");
}

// Each case runs on its own new curriculum, and an expected message of "" means that the operation
// must succeed.
TEST_F(ServiceCursus, DroitsEtRefusParOperation) {
  const std::string droits = "Droits insuffisants", suppression = "Suppression impossible";
  struct Cas {
    const char* Nom;
    std::set<D> Refuses;
    std::function<void(uint32_t)> Appel;  // on a new curriculum
    std::string Refus;                    // "" : accepted
    std::function<void(uint32_t)> Preparer = nullptr;
  };
  const uint32_t autreCopie = Copie("Martin");
  const uint32_t module = Module("Algèbre");
  uint32_t n = 0;
  const Cas cas[] = {
      {"créer sans le droit", {D::Creer}, [&](uint32_t) { S->Creer("Nouveau", "N", n); }, droits},
      {"libellé sans le droit", {D::Modifier}, [&](uint32_t c) { S->ModifierLibelle(c, "Autre"); }, droits},
      {"code sans le droit", {D::Modifier}, [&](uint32_t c) { S->ModifierCode(c, "X"); }, droits},
      {"module sans le droit", {D::Modifier}, [&](uint32_t c) { S->AjouterModule(c, module, n); }, droits},
      {"retrait de module sans le droit", {D::Modifier}, [&](uint32_t c) { S->EnleverModule(c, module); }, droits,
       [&](uint32_t c) { Lier(c, module); }},
      {"retrait d'un module absent", {}, [&](uint32_t c) { S->EnleverModule(c, module); }, suppression},
      // The owner follows the subjects' right, not the curricula's.
      {"propriétaire : matières sans cursus", {D::Modifier},
       [&](uint32_t c) { S->ModifierProprio(c, autreCopie); }, ""},
      {"propriétaire : cursus sans matières", {D::ModifierMatiere},
       [&](uint32_t c) { S->ModifierProprio(c, autreCopie); }, droits},
      // An assigned curriculum is refused before the right is asked.
      {"affecté, sans le droit", {D::Supprimer}, [&](uint32_t c) { S->Supprimer(c); }, suppression,
       [&](uint32_t c) { RessourceCursus(Ressource(TypeGenreRessource::Classe, "L1 A"), c); }},
      {"affecté", {}, [&](uint32_t c) { S->Supprimer(c); }, suppression,
       [&](uint32_t c) { RessourceCursus(Ressource(TypeGenreRessource::Classe, "L1 B"), c); }},
      {"non affecté, sans le droit", {D::Supprimer}, [&](uint32_t c) { S->Supprimer(c); }, droits},
      {"avec un cours", {}, [&](uint32_t c) { S->Supprimer(c); }, suppression,
       [&](uint32_t c) { CoursDansCursus(c); }},
  };
  int i = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // The code is the same for all cases, so the numbered label is what keeps the (label, code)
    // pairs distinct: "Cursus 1", "Cursus 2" and so on.
    const uint32_t numero = Cursus("Cursus " + std::to_string(++i), "C");
    // Runs before the snapshots, so that a module linked by the preparation counts as part of the
    // state to be kept.
    if (c.Preparer) c.Preparer(numero);
    const TypeCursus avant = *C(numero);
    const V modulesAvant = ModulesDe(numero);
    const uint32_t nombre = cursus->GetNbArticles();
    // Rights are denied for the call alone and given back just after it, so one case cannot
    // influence the next.
    Refuses = c.Refuses;
    Journal.clear();
    EXPECT_EQ(Refus([&] { c.Appel(numero); }), c.Refus);
    Refuses.clear();
    EXPECT_FALSE(TransactionOuverte());
    // An accepted case changes the curriculum, so the checks that nothing moved do not apply; the
    // written owner is verified once after the loop.
    if (c.Refus.empty()) continue;
    EXPECT_EQ(cursus->GetNbArticles(), nombre);
    ASSERT_NE(C(numero), nullptr);
    EXPECT_EQ(C(numero)->Libelle, avant.Libelle);
    EXPECT_EQ(C(numero)->Code, avant.Code);
    EXPECT_EQ(C(numero)->Proprietaire, avant.Proprietaire);
    EXPECT_EQ(ModulesDe(numero), modulesAvant);
    // A refusal must come before the subject-link and family services are called, or part of a
    // cascade could already have run.
    EXPECT_TRUE(Journal.empty());
  }
  // The accepted change of owner was written.
  const uint32_t dernier = Cursus("Dernier", "C");
  Refuses = {D::Modifier};
  S->ModifierProprio(dernier, autreCopie);
  EXPECT_EQ(C(dernier)->Proprietaire, autreCopie);
}

TEST_F(ServiceCursus, EnleverTableauModulesVideRendNul) {
  const uint32_t c = Cursus("Licence");
  const uint32_t m = Module("Algèbre");
  Lier(c, m);
  // An empty list yields a null result, not one with zero counts, and leaves the links alone; a
  // caller has to test for null before reading it.
  EXPECT_EQ(S->EnleverTableauModules(c, {}, OOT_ContinuerSiErreurRetourSucces), nullptr);
  EXPECT_EQ(ModulesDe(c), V{m});
  // Not empty: recorded on the modules.
  const Intf<IResultat> r = S->EnleverTableauModules(c, V{m}, OOT_ContinuerSiErreurRetourSucces);
  ASSERT_TRUE(Tableau(r));
  EXPECT_EQ(Tableau(r)->GetNbSucces(), 1);
  EXPECT_TRUE(ModulesDe(c).empty());
}

// --- modules

TEST_F(ServiceCursus, AjouterModuleRefuseUnLibelleDejaPorteDansLeCursus) {
  const std::string refus = "Le libellé existe déjà dans les cursus liés";
  struct Cas {
    const char* Nom;
    // Prepares the curriculum (and its other modules) with its labels.
    std::function<void(uint32_t)> Preparer;
    std::string Refus;
  };
  const Cas cas[] = {
      {"lien du cursus lui-même", [&](uint32_t c) { LienMatiere(GA::ApportCursus, c, 0, Libelle("Langue vivante")); },
       refus},
      {"lien d'un autre module du cursus",
       [&](uint32_t c) {
         // Here the curriculum has no link of its own: the clash can be found only by looking
         // through the modules it already contains.
         const uint32_t autre = Module("Autre module");
         Lier(c, autre);
         LienMatiere(GA::ApportModule, autre, 0, Libelle("Langue vivante"));
       },
       refus},
      {"libellé du même texte hors du cursus",
       [&](uint32_t) { LienMatiere(GA::ApportCursus, Cursus("Ailleurs"), 0, Libelle("Langue vivante")); }, ""},
      {"texte qui ne diffère que par la casse",
       [&](uint32_t c) { LienMatiere(GA::ApportCursus, c, 0, Libelle("LANGUE VIVANTE")); }, ""},
      {"autre texte", [&](uint32_t c) { LienMatiere(GA::ApportCursus, c, 0, Libelle("Sport")); }, ""},
  };
  int i = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    const std::string suffixe = std::to_string(++i);
    const uint32_t numero = Cursus("Licence " + suffixe);
    const uint32_t module = Module("Langues " + suffixe);
    // The joining module carries the same label in every case, so the outcome depends only on what
    // Preparer gives the curriculum.
    LienMatiere(GA::ApportModule, module, 0, Libelle("Langue vivante"));
    c.Preparer(numero);
    // Taken after Preparer, because the second case already links another module, which must still
    // be there after the refusal.
    const V avant = ModulesDe(numero);
    uint32_t lien = 0;
    EXPECT_EQ(Refus([&] { S->AjouterModule(numero, module, lien); }), c.Refus);
    if (c.Refus.empty()) {
      ASSERT_NE(lien, 0u);
      // The number handed back is that of the link between curriculum and module, not that of the
      // module, hence the lookup in cursusModules.
      EXPECT_EQ(cursusModules->Donnees(lien)->NumeroModule, module);
      EXPECT_EQ(cursusModules->Donnees(lien)->NumeroCursus, numero);
    } else {
      EXPECT_EQ(ModulesDe(numero), avant);
    }
  }
}

TEST_F(ServiceCursus, EnleverModuleOteLesSeulesPersonnalisationsDeCeCursus) {
  const uint32_t c1 = Cursus("Licence"), c2 = Cursus("Master");
  const uint32_t m = Module("Algèbre");
  Lier(c1, m);
  Lier(c2, m);
  const uint32_t lien = LienMatiere(GA::ApportModule, m);
  const uint32_t apport = Apport(lien, 120);
  const uint32_t classe = Ressource(TypeGenreRessource::Classe, "L1");
  // p1 and p2 concern the same class and the same contribution of the shared module; only the
  // assignment differs, c1 for one and c2 for the other. Removing m from c1 must tell them apart
  // by it.
  const uint32_t p1 = Personnalisation(RessourceCursus(classe, c1), apport);
  const uint32_t p2 = Personnalisation(RessourceCursus(classe, c2), apport);
  // A customisation of a contribution of the curriculum's own links stays.
  const uint32_t apportCursus = Apport(LienMatiere(GA::ApportCursus, c1), 60);
  // Looks up the assignment already made for p1 instead of writing a second one for the same class
  // and curriculum.
  const uint32_t p3 = Personnalisation(ressourcesCursus->GetRessourceCursus(classe, c1, 0), apportCursus);

  S->EnleverModule(c1, m);
  EXPECT_TRUE(ModulesDe(c1).empty());
  EXPECT_EQ(ModulesDe(c2), V{m});
  EXPECT_FALSE(personnalisations->ArticleExiste(p1));
  EXPECT_TRUE(personnalisations->ArticleExiste(p2));
  EXPECT_TRUE(personnalisations->ArticleExiste(p3));
  // The contribution belongs to the module, which still exists and still serves c2, so it must
  // outlive the removal.
  EXPECT_TRUE(apports->ArticleExiste(apport));
  EXPECT_FALSE(TransactionOuverte());
}

// --- duplication

TEST_F(ServiceCursus, DupliquerPrendLeTroisiemeNomEtCopieToutLeReste) {
  const uint32_t autreCopie = Copie("Martin");
  const uint32_t source = Cursus("Licence", "L1");
  {
    // The source is given another owner so that the later check on the copy means something: it
    // must belong to the current user's copie, not to the owner of the source.
    TypeCursus c = *C(source);
    c.Proprietaire = autreCopie;
    cursus->Modifier(source, c);
  }
  // The first two candidates are taken by curricula of the same code; the
  // third only under another code, which does not count.
  Cursus("Licence - Copie", "L1");
  Cursus("Licence - Copie  (2)", "L1");
  Cursus("Licence - Copie  (3)", "L2");
  const uint32_t m1 = Module("Algèbre"), m2 = Module("Analyse");
  Lier(source, m1);
  Lier(source, m2);
  const uint32_t lien = LienMatiere(GA::ApportCursus, source);
  Apport(lien, 90);
  const uint32_t classe = Ressource(TypeGenreRessource::Classe, "L1");
  Personnalisation(RessourceCursus(classe, source), apports->GetApportsDeMatiereCursus(lien).front());

  uint32_t copieCursus = 0;
  S->Dupliquer(source, copieCursus);
  ASSERT_NE(copieCursus, 0u);
  EXPECT_FALSE(TransactionOuverte());
  // "Licence - Copie" and "Licence - Copie  (2)" are taken under L1, while "(3)" exists only under
  // L2, so the pair with L1 is free. The two spaces before the parenthesis are part of the name.
  EXPECT_EQ(C(copieCursus)->Libelle, "Licence - Copie  (3)");
  EXPECT_EQ(C(copieCursus)->Code, "L1");
  EXPECT_EQ(C(copieCursus)->Proprietaire, copie);
  EXPECT_EQ(ModulesDe(copieCursus), (V{m1, m2}));
  const V liensCopie = matieresCursus->GetMatieresCursusDeElement(copieCursus, GA::ApportCursus);
  ASSERT_EQ(liensCopie.size(), 1u);
  EXPECT_EQ(matieresCursus->Donnees(liensCopie[0])->NumeroMatiere, matieresCursus->Donnees(lien)->NumeroMatiere);
  const V apportsCopie = apports->GetApportsDeMatiereCursus(liensCopie[0]);
  ASSERT_EQ(apportsCopie.size(), 1u);
  EXPECT_EQ(apports->Donnees(apportsCopie[0])->QuotiteMatiere, 90);
  EXPECT_TRUE(personnalisations->GetPersonnalisationsDeApport(apportsCopie[0]).empty());
  // Pins the order as well as the arguments: subject links are copied before families, once each,
  // from the source to the new number. The 0 is the numeric value of GA::ApportCursus.
  EXPECT_EQ(Journal, (std::vector<std::string>{
                         "MatiereCursus.Dupliquer " + std::to_string(source) + " 0 " + std::to_string(copieCursus),
                         "Famille.DupliquerPourLElementDuGenre " + std::to_string(source) + " " +
                             std::to_string(GF_Cursus) + " " + std::to_string(copieCursus)}));
}

TEST_F(ServiceCursus, DupliquerSansLeDroitDeCreerNeLaisseRien) {
  const uint32_t source = Cursus("Licence", "L1");
  Lier(source, Module("Algèbre"));
  const uint32_t avant = cursus->GetNbArticles();
  Refuses = {D::Creer};
  uint32_t n = 0;
  EXPECT_EQ(Refus([&] { S->Dupliquer(source, n); }), "Droits insuffisants");
  // The output number keeps its initial 0, so a caller does not mistake a refused copy for a
  // created one.
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(cursus->GetNbArticles(), avant);
  EXPECT_TRUE(Journal.empty());
}

TEST_F(ServiceCursus, DupliquerTableauRendLesCopiesParNumeroCroissant) {
  const uint32_t a = Cursus("Licence", "L1");
  const uint32_t b = Cursus("Master", "M1");
  // The first copy frees a number below its own, which the second copy
  // then takes: the order of creation is not the ascending one.
  ALiberer = Cursus("Provisoire");
  TCardinalDynArray copies;
  // If a, b and the provisional curriculum had numbers 1, 2 and 3, the copy of b would take 4, its
  // family copy would free 3, and the copy of a would take 3. Creation order is then 4, 3, and the
  // list must come back as 3, 4.
  const Intf<IResultat> r = S->DupliquerTableau(V{b, a}, copies, OOT_ContinuerSiErreurRetourSucces);
  ASSERT_TRUE(Tableau(r));
  EXPECT_EQ(Tableau(r)->GetNbSucces(), 2);
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_LT(copies[0], copies[1]);
  // The copy of the second curriculum, made last, comes first.
  EXPECT_EQ(C(copies[0])->Libelle, "Licence - Copie");
  EXPECT_EQ(C(copies[1])->Libelle, "Master - Copie");
}

// --- deletion

TEST_F(ServiceCursus, SupprimerEnCascadeEtAnnuleToutSurUnEchec) {
  const uint32_t c = Cursus("Licence");
  const uint32_t m = Module("Algèbre");
  Lier(c, m);
  // Gives the cascade something real to delete: the recorder removes this link before the family
  // service refuses, so its return proves the rollback.
  const uint32_t lien = LienMatiere(GA::ApportCursus, c);
  const std::string o = std::to_string(OOT_AnnulerSiErreur);
  const std::vector<std::string> attendu = {
      "MatiereCursus.SupprimerApportsDeLElementDuGenre 0 " + std::to_string(c) + " " + o,
      "Famille.EnleverSousFamillesAElementDuGenre " + std::to_string(GF_Cursus) + " " + std::to_string(c) + " " + o};

  EchecFamille = true;
  EXPECT_EQ(Refus([&] { S->Supprimer(c); }), "refus de la famille");
  // Both calls are recorded although everything was undone, which shows that the failure came at
  // the last step, after the links had been removed.
  EXPECT_EQ(Journal, attendu);
  EXPECT_TRUE(cursus->ArticleExiste(c));
  EXPECT_EQ(ModulesDe(c), V{m});
  EXPECT_TRUE(matieresCursus->ArticleExiste(lien));
  EXPECT_FALSE(TransactionOuverte());

  EchecFamille = false;
  Journal.clear();
  S->Supprimer(c);
  EXPECT_EQ(Journal, attendu);
  EXPECT_FALSE(cursus->ArticleExiste(c));
  // The cascade takes the curriculum's link to the module but not the module itself, which other
  // curricula may contain.
  EXPECT_TRUE(cursusModules->GetCursusDuModule(m).empty());
  EXPECT_TRUE(modules->ArticleExiste(m));
}

TEST_F(ServiceCursus, EnleverDonneChaqueLienASonCursus) {
  const uint32_t c1 = Cursus("Licence"), c2 = Cursus("Master"), c3 = Cursus("Doctorat");
  const uint32_t m1 = Module("Algèbre"), m2 = Module("Commun");
  Lier(c1, m1);
  Lier(c1, m2);
  Lier(c2, m2);
  const uint32_t l1 = LienMatiere(GA::ApportCursus, c1);
  const uint32_t l2 = LienMatiere(GA::ApportModule, m1);
  const uint32_t l3 = LienMatiere(GA::ApportCursus, c2);
  // Must still be deleted, since it was listed. With no curriculum of its own in the list it goes
  // into the first group, that of c2.
  const uint32_t l4 = LienMatiere(GA::ApportCursus, c3);  // of no listed curriculum
  const uint32_t choix = Libelle("Option");
  // Neither l5 nor l6 is passed in the list of links; Enlever has to find them through the label
  // choix.
  const uint32_t l5 = LienMatiere(GA::ApportCursus, c2, 0, choix);
  const uint32_t l6 = LienMatiere(GA::ApportModule, m2, 0, choix);  // of both: the first has it

  const Intf<IResultat> r =
      S->Enlever(V{c2, c1}, V{m2}, V{l1, l2, l3, l4}, V{choix}, OOT_ContinuerSiErreurRetourSucces);
  const std::string o = std::to_string(OOT_ContinuerSiErreurRetourSucces);
  // Takes its argument by value and sorts it, so the expected text is in ascending order whatever
  // numbers the tables gave. The service must therefore pass each group sorted.
  const auto texte = [](std::vector<uint32_t> v) {
    std::sort(v.begin(), v.end());
    return Texte(v);
  };
  // The list names c2 before c1, so the group of c2 comes first: l3 is its own, l4 has no listed
  // owner, l5 and l6 come from the label. The group of c1 has its own l1 and l2, which reaches it
  // through m1.
  EXPECT_EQ(Journal, (std::vector<std::string>{"MatiereCursus.SupprimerTableau " + texte({l3, l4, l5, l6}) + " " + o,
                                               "MatiereCursus.SupprimerTableau " + texte({l1, l2}) + " " + o}));
  ASSERT_TRUE(Tableau(r));
  EXPECT_EQ(Tableau(r)->GetNbEchecs(), 0);
  EXPECT_TRUE(ModulesDe(c2).empty());
  // m2 is removed from both curricula, but m1 was not listed and stays linked to c1, even though
  // its subject link l2 was deleted.
  EXPECT_EQ(ModulesDe(c1), V{m1});
}

// --- registration

TEST_F(ServiceCursus, ParametresDeclaresALeurPlaceSurLeursTables) {
  using essai_services::TypeNumeroSurTable;
  // Converted to the common base pointer so that tables of different types fit the same field of
  // the rows below.
  TXiClientServeur_* const c = cursus;
  TXiClientServeur_* const m = modules;
  TXiClientServeur_* const copiesT = copies;
  // Each row gives operation, parameter, table and position counted from 0 in the call:
  // AjouterModule takes curriculum 0, module 1 and created number 2. A created number belongs to
  // the table of what was created, here cursusModules, and ".Elements" denotes the numbers inside
  // an array parameter.
  const TypeNumeroSurTable attendus[] = {
      {"Creer", "ANumeroCree", c, 2},
      {"AjouterModule", "ANumeroCursus", c, 0},
      {"AjouterModule", "ANumeroModule", m, 1},
      {"AjouterModule", "ANumeroCree", cursusModules, 2},
      {"AjouterModules", "ANumeroCursus", c, 0},
      {"AjouterModules", "ATableauModules.Elements", m, 1},
      {"AjouterModulesPourTableau", "ATableauCursus.Elements", c, 0},
      {"AjouterModulesPourTableau", "ATableauModules.Elements", m, 1},
      {"Dupliquer", "ANumeroCursusADupliquer", c, 0},
      {"Dupliquer", "ANumeroCree", c, 1},
      {"DupliquerTableau", "ATableauCursus.Elements", c, 0},
      {"DupliquerTableau", "ACursusCrees.Elements", c, 1},
      {"ModifierLibelle", "ANumeroCursus", c, 0},
      {"ModifierCode", "ANumeroCursus", c, 0},
      {"ModifierProprio", "ANumeroCursus", c, 0},
      {"ModifierProprio", "ANumeroCopieUtilisateur", copiesT, 1},
      {"ModifierProprioTableau", "ATableauCursus.Elements", c, 0},
      {"ModifierProprioTableau", "ANumeroCopieUtilisateur", copiesT, 1},
      {"Supprimer", "ANumeroCursus", c, 0},
      {"SupprimerTableau", "ATableauCursus.Elements", c, 0},
      {"EnleverModule", "ANumeroCursus", c, 0},
      {"EnleverModule", "ANumeroModule", m, 1},
      {"EnleverTableauModules", "ANumeroCursus", c, 0},
      {"EnleverTableauModules", "ATableauModules.Elements", m, 1},
      {"Enlever", "ATableauCursus.Elements", c, 0},
      {"Enlever", "ATableauModules.Elements", m, 1},
      {"Enlever", "ATableauMatieresCursus.Elements", matieresCursus, 2},
      {"Enlever", "ATableauLibelles.Elements", libelles, 3},
  };
  // The check goes through the proxy list by interface identifier. An operation that gains, loses
  // or moves an article number needs its row changed to match.
  essai_services::VerifierNumerosSurTables(Liste, IServiceCursus::IID, attendus);
}

}  // namespace kc::essai_cursus
