/*
 * Checks the base object that creates, links, searches and frees a set of tables. The test classes
 * write their steps into one shared journal, and most tests compare it with the expected list, so
 * the order of calls counts as much as the results. The tests follow a base through its life:
 * creation step by step, references between tables, objects kept by class, initial articles,
 * purge, loading, and destruction in reverse order. The last ones cover the link to remote
 * services, with a list of proxies and a replaceable manager of calls.
 */
#include "model/BaseXi.h"

#include <gtest/gtest.h>

#include "app/JournalEvenements.h"
#include "core/object/DictionnaireExtensions.h"
#include "tests/model/BaseTransEssai.h"
#include "tests/model/JournauxEssai.h"
#include "tests/model/UnitesEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_base_xi {

using namespace kc;
using namespace ::essai;
// The test tables of the fixture, not the model's tables of the same names.
using ::essai::TXiSite;
using ::essai::TypeSite;

namespace {

using VS = std::vector<std::string>;

// The journal outlives each test. It is cleared before the test and again after it, because the
// base is destroyed at the end of the test body and writes its own lines then.
struct BaseXi : ::testing::Test {
  void SetUp() override { Journal().clear(); }
  void TearDown() override { Journal().clear(); }
};

TEST_F(BaseXi, EtapesDeCreationDansLOrdre) {
  auto base = TBaseXi::Creer<TBaseXiEssai>();
  // References are declared in a pass of their own once all the tables exist, since a table may
  // refer to another one: rooms to sites, notes to either.
  EXPECT_EQ(Journal(), (VS{"CreerParametres", "CreerTables", "DeclarerAssociationsGenres", "references:TXiSite",
                           "references:TXiSalle", "references:TXiNote", "CreerRequetes", "CreerRequetesVisu"}));
  EXPECT_EQ(base->Mode(), 7);
  EXPECT_EQ(base->GetNbTables(), 3);
  EXPECT_EQ(base->GetTableFromIndex(1), base->FSalles);
  // The parameters use the publisher of the base, not one of their own.
  EXPECT_EQ(base->FParametres->Publisher(), base->Publisher());
  EXPECT_EQ(base->NbRequetes(), 2);
  EXPECT_EQ(base->NbParametres(), 1);
  EXPECT_FALSE(base->EstEnSimulation());
  EXPECT_EQ(base->AssociationsGenres()->Table(InfoType<TypeGenreCible>(), 1), base->FSalles);
  // A kind with no table tied to it gives null rather than raising.
  EXPECT_EQ(base->AssociationsGenres()->Table(InfoType<TypeGenreCible>(), 2), nullptr);
}

TEST_F(BaseXi, ReferencesParNumeroEtParGenre) {
  auto base = TBaseXi::Creer<TBaseXiEssai>();
  uint32_t site = base->FSites->Creer("Nord");
  TypeSalle s;
  base->FSalles->InitialiserArticle(s);
  s.Nom = "A1";
  s.NumeroSite = site;
  s.NumeroSiteObligatoire = site;
  uint32_t salle = base->FSalles->Creer(s);
  TypeNote n;
  // This reference is a kind and a number together; the kind selects the table in which the number
  // is looked up.
  n.Cible = {TypeGenreCible::gcSalle, salle};
  uint32_t note = base->FNotes->Creer(n);
  EXPECT_THROW(base->FSites->SupprimerArticle(site), EExceptionReferencementArticleSurSuppression);
  EXPECT_THROW(base->FSalles->SupprimerArticle(salle), EExceptionReferencementArticleSurSuppression);
  // A refused deletion must leave the article in place.
  EXPECT_TRUE(base->FSites->ArticleExiste(site));
  // The kind is valid but site 99 does not exist, so the creation is refused.
  n.Cible = {TypeGenreCible::gcSite, 99};
  EXPECT_THROW(base->FNotes->Creer(n), EExceptionReferencementInvalide);
  // Whatever refers goes first: the note holds the room and the room holds the site, so any other
  // order would raise.
  base->FNotes->SupprimerArticle(note);
  base->FSalles->SupprimerArticle(salle);
  base->FSites->SupprimerArticle(site);
  EXPECT_EQ(base->FSites->GetNbArticles(), 0u);
}

// The destructor writes to the journal, which makes both the moment and the number of releases
// visible.
struct TCache {
  explicit TCache(std::string nom) : FNom(std::move(nom)) {}
  ~TCache() { Journal().push_back("libere:" + FNom); }
  std::string FNom;
};
// Each cache has its own class because the base keeps one object per class, and a second of the
// same class would replace the first.
struct TCacheA : TCache {
  TCacheA() : TCache("cacheA") {}
};
struct TCacheB : TCache {
  TCacheB() : TCache("cacheB") {}
};
struct TCacheC : TCache {
  TCacheC() : TCache("cacheC") {}
};

TEST_F(BaseXi, DestructionDansLOrdre) {
  // Declared outside the inner block so that it outlives the base. Had the base freed it,
  // "libere:cacheC" would be in the list compared below.
  TCacheC nonPossede;
  {
    auto base = TBaseXi::Creer<TBaseXiEssai>();
    base->AjouterObjetParClasse(std::make_unique<TCacheA>());
    // Passed by reference, the object is only known to the base; passed as a unique_ptr, it
    // belongs to it. That is why two owned objects are counted below, not three.
    base->AjouterObjetParClasse(nonPossede);
    base->AjouterObjetParClasse(std::make_unique<TCacheB>());
    EXPECT_EQ(base->GetObjetParClasse<TCacheC>(), &nonPossede);
    EXPECT_EQ(base->NbObjetsPossedes(), 2);
    Journal().clear();
  }
  // Everything goes in the reverse order of its creation: the last cache first, then the queries,
  // the tables from last to first, and the parameters at the end.
  EXPECT_EQ(Journal(), (VS{"libere:cacheB", "libere:cacheA", "libere:requetesvisu", "libere:requetes",
                           "libere:TXiNote", "libere:TXiSalle", "libere:TXiSite", "libere:parametres"}));
}

TEST_F(BaseXi, ObjetsParClasse) {
  auto base = TBaseXi::Creer<TBaseXiEssai>();
  EXPECT_EQ(base->GetObjetParClasse<TCacheA>(), nullptr);
  TCacheA* a = base->AjouterObjetParClasse(std::make_unique<TCacheA>());
  EXPECT_EQ(base->GetObjetParClasse<TCacheA>(), a);
  Journal().clear();
  // Replacing an owned object frees the one kept before.
  base->AjouterObjetParClasse(std::make_unique<TCacheA>());
  EXPECT_EQ(Journal(), VS{"libere:cacheA"});
  EXPECT_EQ(base->NbObjetsPossedes(), 1);
  // Frees the second object; the first was freed when it was replaced, hence two lines in the
  // journal.
  base->LibererObjetParClasse<TCacheA>();
  EXPECT_EQ(Journal(), (VS{"libere:cacheA", "libere:cacheA"}));
  EXPECT_EQ(base->GetObjetParClasse<TCacheA>(), nullptr);
  EXPECT_EQ(base->NbObjetsPossedes(), 0);
  base->LibererObjetParClasse<TCacheB>();  // nothing kept: nothing happens
}

// Two tables of one class, and two classes derived from one ancestor.
class TXiSiteBis : public TXiSite {};
class TXiSiteTer : public TXiSite {};
// Never added to a base, so that searches for it have no table to find.
class TXiAutre : public TXiSite {};

TEST_F(BaseXi, RechercheDesTablesParClasse) {
  TXiSite* premier = nullptr;
  TXiSite* second = nullptr;
  TXiSiteBis* bis = nullptr;
  TXiSiteTer* ter = nullptr;
  // The function given to Creer takes the place of the usual tables: four are counted below, and
  // the search for TXiSalle at the end finds none.
  auto base = TBaseXi::Creer<TBaseXiEssai>([&](TBaseXiEssai& b) {
    premier = b.AjouterNouvelleTable<TXiSite>();
    bis = b.AjouterNouvelleTable<TXiSiteBis>();
    second = b.AjouterNouvelleTable<TXiSite>();
    ter = b.AjouterNouvelleTable<TXiSiteTer>();
  });
  // Both tables of one class stay in the list; the class finds the last.
  EXPECT_EQ(base->GetNbTables(), 4);
  EXPECT_EQ(base->GetTableFromType<TXiSite>(), second);
  EXPECT_EQ(base->GetTableFromType<TXiSiteBis>(), bis);
  EXPECT_EQ(base->GetTableFromType<TXiSiteTer>(), ter);
  EXPECT_EQ(base->GetTableFromType<TXiAutre>(), nullptr);
  // Three classes could answer here, the two derived ones included, but a table of the very class
  // asked for wins over them.
  EXPECT_EQ(base->ChercherTable<TXiSite>(), second);  // exact class first
  // An ancestor of several: the first created, then remembered.
  EXPECT_EQ(base->ChercherTable<TXiClientServeur<TypeSite>>(), premier);
  // The result of a search by ancestor is kept, so the next one need not go through the tables
  // again.
  EXPECT_TRUE(base->AncetreMemorise(typeid(TXiClientServeur<TypeSite>)));
  EXPECT_EQ(base->ChercherTable<TXiClientServeur<TypeSite>>(), premier);
  // Nobody has it nor derives from it: null, not remembered.
  EXPECT_EQ(base->ChercherTable<TXiAutre>(), nullptr);
  // Remembering a failure would hide a table of that class added later.
  EXPECT_FALSE(base->AncetreMemorise(typeid(TXiAutre)));
  EXPECT_EQ(base->ChercherTable<TXiSalle>(), nullptr);
}

TEST_F(BaseXi, IndexImpossibleEmpecheLaBase) {
  class TXiMauvaise : public TXiClientServeur<TypeSite> {
   public:
    // Names a field the record does not have, so the index cannot be built.
    TXiMauvaise() { DeclarerIndex(false, {"Inexistant"}); }
  };
  // The sound table is added first, so that there is something to free when the second one fails.
  EXPECT_THROW(TBaseXi::Creer<TBaseXiEssai>([](TBaseXiEssai& b) {
                 b.AjouterNouvelleTable<TXiSite>();
                 b.AjouterNouvelleTable<TXiMauvaise>();
               }),
               EExceptionErreurCreationIndex);
  // What was built was freed.
  EXPECT_EQ(Journal(), (VS{"CreerParametres", "CreerTables", "libere:TXiSite", "libere:parametres"}));
}

// An initial-article manager that writes its calls, creates a mandatory site
// and may raise.
class TGestionnaireEssai : public TGestionnaireArticlesInitiaux {
 public:
  // A null sites makes a manager that only writes its calls. leveDans names the step that must
  // raise; by default no step matches.
  TGestionnaireEssai(std::string nom, TXiSite* sites, std::string leveDans = {})
      : FNom(std::move(nom)), FSites(sites), FLeveDans(std::move(leveDans)) {}
  void Preparer(bool sansCreation) override {
    Ecrire("Preparer", sansCreation);
  }
  // The mandatory site is searched by name before it is created, so a second run adds no
  // duplicate.
  void CreerArticlesObligatoires(bool sansCreation) override {
    Ecrire("CreerArticlesObligatoires", sansCreation);
    if (FSites && !sansCreation && !FSites->FIndexNom->ChercherNumero(TypeSite{0, "Principal"}))
      FSites->Creer("Principal");
  }
  // Writes its line directly instead of through Ecrire, so leveDans cannot make this step raise.
  void CreerArticlesParDefaut(uint32_t nbAvant) override {
    Journal().push_back(FNom + ":CreerArticlesParDefaut(" + std::to_string(nbAvant) + ")");
    // Depends on the count received, not on the current one, which already includes the mandatory
    // site.
    if (nbAvant == 0 && FSites) FSites->Creer("Annexe");
  }

 private:
  // The line is written before the exception is raised, so the journal shows the step that failed.
  void Ecrire(const std::string& etape, bool sansCreation) {
    Journal().push_back(FNom + ":" + etape + (sansCreation ? "(sans)" : ""));
    if (etape == FLeveDans) throw Exception("en panne");
  }
  std::string FNom;
  TXiSite* FSites;
  std::string FLeveDans;
};

TEST_F(BaseXi, ArticlesInitiaux) {
  Intf<TJournauxEssai> journaux(Nouveau<TJournauxEssai>());
  TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID, Intf<IInterface>(journaux->AsIInterface()));
  // Removes the extension even if the test ends early. Declared before the base, it is destroyed
  // after it, so the event journal stays available until the base is gone.
  struct Retrait {
    ~Retrait() { TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID); }
  } retrait;
  auto base = TBaseXi::Creer<TBaseXiEssai>();
  base->DeclarerGestionnaireArticlesInitiaux<TXiSite>(NouvelleInterface<IGestionnaireArticlesInitiaux,
                                                                         TGestionnaireEssai>("sites", base->FSites));
  base->DeclarerGestionnaireArticlesInitiaux<TXiSalle>(
      NouvelleInterface<IGestionnaireArticlesInitiaux, TGestionnaireEssai>("salles", nullptr,
                                                                          "CreerArticlesObligatoires"));
  base->DeclarerGestionnaireArticlesInitiaux<TXiNote>(
      NouvelleInterface<IGestionnaireArticlesInitiaux, TGestionnaireEssai>("notes", nullptr));
  // A manager for a class without table does nothing.
  base->DeclarerGestionnaireArticlesInitiaux<TXiSiteBis>(
      NouvelleInterface<IGestionnaireArticlesInitiaux, TGestionnaireEssai>("bis", nullptr));
  Journal().clear();
  // A null class means every table with a manager. Each table goes through all its steps before
  // the next one starts.
  base->CreerArticlesInitiaux(nullptr, false);
  // The defaults see the count taken before the mandatory articles; the
  // manager that raises loses only the rest of its own table.
  EXPECT_EQ(Journal(), (VS{"sites:Preparer", "sites:CreerArticlesObligatoires", "sites:CreerArticlesParDefaut(0)",
                           "salles:Preparer", "salles:CreerArticlesObligatoires", "notes:Preparer",
                           "notes:CreerArticlesObligatoires", "notes:CreerArticlesParDefaut(0)"}));
  // "Principal" from the mandatory step and "Annexe" from the defaults, which were created because
  // the count before was 0.
  EXPECT_EQ(base->FSites->GetNbArticles(), 2u);
  // The failure is not silent.
  EXPECT_EQ(journaux->FEntrees, VS{"Base|Anomalie|TXiSalle|en panne|1"});
  // Once more: the mandatory site is found, the table was not empty.
  Journal().clear();
  // The count is now 2, so "Annexe" is not created again.
  base->CreerArticlesInitiaux(&typeid(TXiSite), false);
  EXPECT_EQ(Journal(), (VS{"sites:Preparer", "sites:CreerArticlesObligatoires", "sites:CreerArticlesParDefaut(2)"}));
  EXPECT_EQ(base->FSites->GetNbArticles(), 2u);
  // Without creation: no defaults.
  Journal().clear();
  // The other two steps still run, told by the flag not to create anything.
  base->CreerArticlesInitiaux(&typeid(TXiNote), true);
  EXPECT_EQ(Journal(), (VS{"notes:Preparer(sans)", "notes:CreerArticlesObligatoires(sans)"}));
  // A class without manager, a class without table: nothing.
  Journal().clear();
  base->CreerArticlesInitiaux(&typeid(TXiAutre), false);
  base->CreerArticlesInitiaux(&typeid(TXiSiteBis), false);
  EXPECT_TRUE(Journal().empty());
}

// North is held by a room through its number and East by a note through a kind and a number, so
// both sorts of reference must protect a site. Only South is free to go.
TEST_F(BaseXi, PurgeDesArticlesNonReferences) {
  auto base = TBaseXi::Creer<TBaseXiEssai>();
  uint32_t nord = base->FSites->Creer("Nord");
  uint32_t sud = base->FSites->Creer("Sud");
  uint32_t est = base->FSites->Creer("Est");
  TypeSalle s;
  s.Nom = "A1";
  s.NumeroSiteObligatoire = nord;
  base->FSalles->Creer(s);
  TypeNote n;
  n.Cible = {TypeGenreCible::gcSite, est};
  base->FNotes->Creer(n);
  base->PurgerArticlesNonReferences();  // nothing listed: nothing purged
  EXPECT_EQ(base->FSites->GetNbArticles(), 3u);
  // TXiAutre has no table in this base; its presence in the list must be passed over without an
  // error.
  base->FAPurger = {&typeid(TXiSite), &typeid(TXiAutre)};
  base->PurgerArticlesNonReferences();
  EXPECT_EQ(base->FSites->GetNumerosArticles(), (std::vector<uint32_t>{nord, est}));
  EXPECT_FALSE(base->FSites->ArticleExiste(sud));
}

TEST_F(BaseXi, ViderEtApresChargement) {
  auto base = TBaseXi::Creer<TBaseXiEssai>();
  base->FSites->Creer("Nord");
  Journal().clear();
  base->ApresChargementTables();
  // The tables are told in the order of their creation, the reverse of their destruction.
  EXPECT_EQ(Journal(), (VS{"apreschargement:TXiSite", "apreschargement:TXiSalle", "apreschargement:TXiNote"}));
  base->ViderTables();
  EXPECT_EQ(base->FSites->GetNbArticles(), 0u);
}

TEST_F(BaseXi, ListeDeProxies) {
  struct TListe : TListeProxiesServicesAbstraite {
    bool ChercherProxy(const TGUID&, Intf<IInterface>&) override { return false; }
    void Vider() override {}
  };
  // Counts the real changes of list, then calls the inherited method so that the list is still
  // recorded.
  struct TBaseCompteuse : TBaseXiEssai {
    void SetListeProxies(TListeProxiesServicesAbstraite* l) override {
      ++FAppels;
      TBaseXiEssai::SetListeProxies(l);
    }
    int FAppels = 0;
  };
  auto base = TBaseXi::Creer<TBaseCompteuse>();
  TListe locale, clients;
  TSetupBaseXi::ChangerListeProxies(*base, &locale);
  // The list is already in place, so SetListeProxies is not called again and the count stays at 1.
  TSetupBaseXi::ChangerListeProxies(*base, &locale);
  EXPECT_EQ(base->FAppels, 1);
  TSetupBaseXi::ChangerListeProxies(*base, &clients);
  EXPECT_EQ(base->ListeProxies(), &clients);
  EXPECT_EQ(base->FAppels, 2);
  std::vector<uint8_t> res;
  // With no factory set, the manager the base gets by default refuses calls through a proxy.
  EXPECT_THROW(base->GestionnaireInvocateurs()->InvoquerViaProxy(TGUID{}, 3, nullptr, {}, nullptr, res), Exception);
}

TEST_F(BaseXi, FabriqueDuGestionnaireDInvocateurs) {
  // Returns the parameters followed by the method number, so that the result proves both arrived:
  // {1, 2} and method 4 give {1, 2, 4}.
  struct TGestionnaireClient : TGestionnaireInvocateursBase {
    void InvoquerViaProxy(const TGUID&, int32_t methode, const std::vector<uint8_t>*, const std::vector<uint8_t>& p, IInterface*,
                          std::vector<uint8_t>& r) override {
      r = p;
      r.push_back(static_cast<uint8_t>(methode));
    }
  };
  // The factory belongs to the class, not to one base, so it must be set before Creer is called.
  TBaseXi::SetFabriqueGestionnaireInvocateurs(
      []() -> std::unique_ptr<TGestionnaireInvocateursBase> { return std::make_unique<TGestionnaireClient>(); });
  auto base = TBaseXi::Creer<TBaseXiEssai>();
  // Put back at once so that later tests get the default manager; the base just created keeps the
  // one it was given, as the call below shows.
  TBaseXi::SetFabriqueGestionnaireInvocateurs(nullptr);
  std::vector<uint8_t> r;
  base->GestionnaireInvocateurs()->InvoquerViaProxy(TGUID{}, 4, nullptr, {1, 2}, nullptr, r);
  EXPECT_EQ(r, (std::vector<uint8_t>{1, 2, 4}));
}

}  // namespace

}  // namespace essai_model_base_xi
