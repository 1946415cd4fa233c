// The frame of the business services, on test services over the small base
// of netbase/'s tests: transactions of an operation and of nested operations,
// the ending by a result, the article checks, the look-up of a service, the
// array operations under their three options, the course-journal hooks, and
// a remote call whose article numbers travel as idents.
#include <gtest/gtest.h>

#include <stdexcept>

#include "clientserver/InitialisationClientServeur.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/InitialisationPlacement.h"
#include "services/OperationTableau.h"
#include "tests/clientserver/orders/ProxiesEssai.h"
#include "tests/netbase/BaseNetEssai.h"
#include "tests/services/ServicesEssai_idl.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_services_cadre_services {

using namespace kc;
using essai_net::TBaseNetEssai;
using essai_net::TBaseXiEssaiNet;
using essai_net::TypeArticleEssai;

namespace {

// Builds a static from a lambda, so the set-up runs once per process however many tests call it.
// The units are initialised before the two test interfaces are declared, and SetUp calls this
// before it builds the services, whose DeclarerService relies on those interfaces.
void Initialiser() {
  static const bool fait = [] {
    TBaseNetEssai::Initialiser();
    InitialiserUnitesClientServeur();
    InitialiserUnitesPlacement();
    DeclarerInterfaceService<IServiceArticlesEssai>();
    DeclarerInterfaceService<IServiceCompositeEssai>();
    return true;
  }();
  (void)fait;
}

// Articles named "utilise..." are in use: their deletion is refused as a
// cancellation and a failure; "annule" is cancelled without failure;
// "plante" raises a plain exception; "systeme" one that is not a kc::Exception.
class TServiceArticlesEssai : public TImplemente<TServiceBaseTransactionnel, IServiceArticlesEssai> {
 public:
  // FTable is borrowed from the base, so the base must outlive the service.
  TServiceArticlesEssai(TListeProxiesServicesInvocables* liste, TBaseXiEssaiNet* base)
      : TImplemente(liste, base), FTable(base->FArticles) {}

  // The name is checked inside the transaction, so a refusal leaves through ExecuterEnTransaction
  // like any other failure. ANumeroCree is assigned only once the table has created the article:
  // after a refusal the caller's variable keeps its value.
  void Creer(const std::string& ANom, uint32_t& ANumeroCree) override {
    ExecuterEnTransaction([&] {
      if (ANom.empty()) Refuser<TResultatBaseContexteIncorrect>();
      TypeArticleEssai a;
      FTable->InitialiserArticle(a);
      a.Nom = ANom;
      ANumeroCree = FTable->Creer(a);
    });
    // Reached only when no exception left the operation, so Appels lists completed calls and a
    // refused one leaves no trace there.
    Appels.push_back("Creer " + ANom);
  }
  // Opens no transaction of its own, unlike Creer. When ModifierValeurTableau runs under option 0,
  // the writes made here are undone by the transaction around the loop.
  void ModifierValeur(uint32_t ANumeroArticle, uint32_t AValeur) override {
    VerifierModificationArticle(*FTable, ANumeroArticle);
    TypeArticleEssai a;
    FTable->LireArticleExistant(ANumeroArticle, a);
    // Comes before the write, so a refused article keeps its old value.
    Comportement(a.Nom);
    a.Valeur = AValeur;
    FTable->Modifier(ANumeroArticle, a);
    Appels.push_back("ModifierValeur " + std::to_string(ANumeroArticle));
  }
  // The article is read before it is deleted because its name decides whether the deletion goes
  // through.
  void Supprimer(uint32_t ANumeroArticle) override {
    VerifierSuppressionArticle(*FTable, ANumeroArticle);
    TypeArticleEssai a;
    FTable->LireArticleExistant(ANumeroArticle, a);
    Comportement(a.Nom);
    FTable->SupprimerArticle(ANumeroArticle);
    Appels.push_back("Supprimer " + std::to_string(ANumeroArticle));
  }
  void CreerDeux(const std::string& ANom1, const std::string& ANom2, bool AEchouer) override {
    ExecuterEnTransaction([&] {
      for (const std::string& nom : {ANom1, ANom2}) {
        TypeArticleEssai a;
        a.Nom = nom;
        FTable->Creer(a);
      }
      // Thrown after both writes, so the rollback has two real creations to undo. The exception
      // reaches the caller with its type and message unchanged.
      if (AEchouer) throw EListError("échec après deux écritures");
    });
  }
  // Each element goes through Supprimer with no transaction around the loop. Under option 0 a
  // failure therefore stops the loop but leaves the earlier deletions in place.
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauArticles,
                                   TypeOptionOperationTableau AOption) override {
    return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, FTable, ATableauArticles, AOption,
                                    [&](uint32_t n) { Supprimer(n); });
  }
  // Passes the service itself so that option 0 can put one transaction around the whole loop.
  // Under option 1 each element stands alone and the ones that succeed are kept.
  Intf<IResultat> ModifierValeurTableau(std::span<const uint32_t> ATableauArticles, uint32_t AValeur,
                                        TypeOptionOperationTableau AOption) override {
    return ExecuterOperationTableauToutOuRien(*this, TypeGenreOperationTableau::Modification, FTable,
                                              ATableauArticles, AOption,
                                              [&](uint32_t n) { ModifierValeur(n, AValeur); });
  }

  std::vector<std::string> Appels;

 protected:
  // Names the parameters that hold article numbers, by method and parameter, with the table used
  // to translate them into idents. The strings must match the names in the interface. The
  // ".Elements" suffix targets the values inside the array. AValeur is not declared, so it is not
  // treated as an article number.
  void DeclarerService() override {
    DeclarerServiceMetier<IServiceArticlesEssai>([this](IInfoServiceInvocable& info) {
      DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", FTable);
      DefinirSerialisateurNumeroArticle(info, "ModifierValeur", "ANumeroArticle", FTable);
      DefinirSerialisateurNumeroArticle(info, "Supprimer", "ANumeroArticle", FTable);
      DefinirSerialisateurNumeroArticle(info, "SupprimerTableau", "ATableauArticles.Elements", FTable);
      DefinirSerialisateurNumeroArticle(info, "ModifierValeurTableau", "ATableauArticles.Elements", FTable);
    });
  }

 private:
  template <class R>
  [[noreturn]] static void Refuser() {
    // The cast goes through TResultat first, then to IResultat, and the Intf holds the result
    // while its exception is made. Lever must not return, since the function is declared noreturn.
    Intf<IResultat> r(static_cast<IResultat*>(static_cast<TResultat*>(Nouveau<R>())));
    r->CreerException()->Lever();
  }
  // The first test matches a prefix, so "utilise" and "utilise 2" are both refused; the three
  // others need the exact name. In an array operation "utilise" counts as failed and cancelled,
  // "annule" as cancelled only, "plante" as failed only, and "systeme" leaves the loop altogether.
  // Any other name passes.
  static void Comportement(const std::string& nom) {
    if (nom.rfind("utilise", 0) == 0) Refuser<TResultatBaseAnnulationElementAffecteAAutreElement>();
    if (nom == "annule") Refuser<TResultatBaseAnnulationTraitementSansErreur>();
    if (nom == "plante") throw Exception("plantage de l'élément");
    if (nom == "systeme") throw std::runtime_error("hors du cadre");
  }

  essai_net::TXiArticleEssai* FTable;
};

// Calls another service from inside its own transaction, to exercise nested operations that span
// two services.
class TServiceCompositeEssai : public TImplemente<TServiceBaseTransactionnel, IServiceCompositeEssai> {
 public:
  TServiceCompositeEssai(TListeProxiesServicesInvocables* liste, TBaseXiEssaiNet* base)
      : TImplemente(liste, base), FBase(base) {}

  // Writes one article directly, then has the articles service create "<name> bis" in its own
  // nested transaction. The failure comes after that inner operation has ended, so undoing "x bis"
  // along with "x" shows that the outer transaction governs both.
  void CreerParAutreService(const std::string& ANom, bool AEchouer) override {
    ExecuterEnTransaction([&] {
      TypeArticleEssai a;
      a.Nom = ANom;
      FBase->FArticles->Creer(a);
      uint32_t n = 0;
      ListeProxies()->GetService<IServiceArticlesEssai>()->Creer(ANom + " bis", n);
      if (AEchouer) throw Exception("échec de l'opération englobante");
    });
  }

 protected:
  void DeclarerService() override { DeclarerServiceMetier<IServiceCompositeEssai>({}); }

 private:
  TBaseXiEssaiNet* FBase;
};

// Makes a result without raising it, for the tests that pass one in directly; Refuser makes the
// same object and throws it.
template <class R>
Intf<IResultat> Resultat() {
  return Intf<IResultat>(static_cast<IResultat*>(static_cast<TResultat*>(Nouveau<R>())));
}

// A table whose article 1 is its default article.
class TXiAvecDefaut : public TXiClientServeur<TypeArticleEssai> {
 public:
  // Relies on the first article created in the table receiving number 1.
  bool PeutModifierArticle(uint32_t numero) override { return numero != 1; }
  bool PeutSupprimerArticle(uint32_t numero) override { return numero != 1; }
};

}  // namespace

// Liste is declared after B and so destroyed before it, because the services in Liste point into
// the base's tables.
class CadreServices : public testing::Test {
 protected:
  void SetUp() override {
    Initialiser();
    // The constructor receives the list and registers the service there, so nothing else has to
    // add it. Articles is a plain pointer, valid until TearDown empties Liste.
    Articles = Nouveau<TServiceArticlesEssai>(&Liste, B.Xi.get());
    Nouveau<TServiceCompositeEssai>(&Liste, B.Xi.get());
  }
  void TearDown() override { Liste.Vider(); }
  uint32_t Article(const std::string& nom) { return B.Creer(nom, 0); }
  // The key carries only the name, with ident and value left at 0, as the search goes through the
  // name index. A number of 0 means not found and converts to false.
  bool Existe(const std::string& nom) { return B.Xi->FArticles->FIndexNom->ChercherNumero(TypeArticleEssai{0, nom, 0}); }
  // Used after an operation to check that it closed its transaction, whether it succeeded or
  // failed.
  bool TransactionOuverte() {
    Intf<ITransactionBase> t;
    B.Net->GetTransactionCourante(t);
    return t != nullptr;
  }
  Intf<IServiceArticlesEssai> ServiceArticles() { return Liste.GetService<IServiceArticlesEssai>(); }

  TBaseNetEssai B;
  TListeProxiesServicesInvocables Liste;
  TServiceArticlesEssai* Articles = nullptr;  // held by its proxy in Liste
};

TEST_F(CadreServices, EnregistrementEtRecherche) {
  // The local service is handed out; its proxy has the product's client kind.
  EXPECT_EQ(ServiceArticles().get(), static_cast<IServiceArticlesEssai*>(Articles));
  // The two proxies are those of the services built in SetUp. Asking for client kind 1 gives none,
  // so the list is filtered by kind.
  EXPECT_EQ(Liste.TableauProxies(kTypesDeClientServicesProduit).size(), 2u);
  EXPECT_TRUE(Liste.TableauProxies(1).empty());
  EXPECT_EQ(Articles->Base(), static_cast<TBaseXi*>(B.Xi.get()));
  EXPECT_EQ(Articles->GestionnaireInvocateursCS(),
            dynamic_cast<TGestionnaireInvocateursMultiplesCS*>(B.Xi->GestionnaireInvocateurs()));
  try {
    // No service of this interface is registered in SetUp, so the look-up throws rather than
    // returning null, and the message carries the IID that was asked for.
    Liste.GetService<IServiceAbsentEssai>();
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Service non recensé " + IServiceAbsentEssai::IID.ToString());
  }
}

TEST_F(CadreServices, UneOperationQuiEchoueNeLaisseRien) {
  try {
    ServiceArticles()->CreerDeux("un", "deux", true);
    ADD_FAILURE();
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), "échec après deux écritures");
  }
  EXPECT_FALSE(Existe("un"));
  EXPECT_FALSE(Existe("deux"));
  EXPECT_FALSE(TransactionOuverte());
  // Reuses the names of the failed call, so it also shows that the rollback left nothing in the
  // way of creating them again.
  ServiceArticles()->CreerDeux("un", "deux", false);
  EXPECT_TRUE(Existe("un") && Existe("deux"));
  // An empty name: the call context is refused, nothing created.
  uint32_t n = 99;
  try {
    ServiceArticles()->Creer("", n);
    ADD_FAILURE();
  } catch (const EResultat& e) {
    EXPECT_EQ(std::string(e.what()), "Contexte d'appel incorrect");
    EXPECT_TRUE(dynamic_cast<TResultatBaseContexteIncorrect*>(e.Resultat().get()));
  }
  // Two is "un" and "deux" from the successful call; the refused creation added nothing.
  EXPECT_EQ(B.Xi->FArticles->GetNbArticles(), 2u);
  EXPECT_FALSE(TransactionOuverte());
}

TEST_F(CadreServices, OperationsImbriqueesDeDeuxServices) {
  Intf<IServiceCompositeEssai> composite = Liste.GetService<IServiceCompositeEssai>();
  EXPECT_THROW(composite->CreerParAutreService("x", true), Exception);
  EXPECT_FALSE(Existe("x"));
  EXPECT_FALSE(Existe("x bis"));  // committed inside, rolled back with the outer one
  EXPECT_FALSE(TransactionOuverte());
  composite->CreerParAutreService("y", false);
  EXPECT_TRUE(Existe("y") && Existe("y bis"));
  EXPECT_FALSE(TransactionOuverte());
}

TEST_F(CadreServices, TerminerTransactionSelonLeResultat) {
  // A null transaction is accepted, with no result as well as with an error.
  TServiceBaseTransactionnel::TerminerTransaction(nullptr, nullptr);
  TServiceBaseTransactionnel::TerminerTransaction(nullptr, Resultat<TErreur>());
  struct Cas {
    const char* Nom;
    Intf<IResultat> Resultat;
    // True when the article created inside the transaction must still exist after it ends. Only
    // the failure row expects a rollback: a cancellation without failure and an informative result
    // both commit.
    bool Garde;
  } const cas[] = {
      {"sans résultat", nullptr, true},
      {"échec", Resultat<TResultatBaseContexteIncorrect>(), false},
      {"annulation sans échec",
       Resultat<TResultatBaseAnnulationTraitementSansErreur>(), true},
      {"informatif", Resultat<TResultat>(), true},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.Nom);
    Intf<ITransactionBase> t;
    Articles->DebuterTransaction(false, t);
    const uint32_t n = Article(k.Nom);
    TServiceBaseTransactionnel::TerminerTransaction(t, k.Resultat);
    EXPECT_EQ(B.Xi->FArticles->ArticleExiste(n), k.Garde);
    EXPECT_FALSE(TransactionOuverte());
  }
}

TEST_F(CadreServices, VerificationsDArticle) {
  const uint32_t libre = Article("libre"), supprime = Article("supprime");
  B.Xi->FArticles->SupprimerArticle(supprime);
  // Three ways of not existing: the null number, an article created and then deleted, and a number
  // never given out.
  for (uint32_t n : {0u, supprime, 4242u}) {
    EXPECT_THROW(TServiceBase::VerifierSuppressionArticle(*B.Xi->FArticles, n), EExceptionArticleInexistant) << n;
    EXPECT_THROW(TServiceBase::VerifierModificationArticle(*B.Xi->FArticles, n), EExceptionArticleInexistant) << n;
  }
  TServiceBase::VerifierSuppressionArticle(*B.Xi->FArticles, libre);
  TServiceBase::VerifierModificationArticle(*B.Xi->FArticles, libre);
  TPossede<TXiAvecDefaut> defaut(Nouveau<TXiAvecDefaut>());
  // Creation order matters: "défaut" becomes article 1, which TXiAvecDefaut protects, and "autre"
  // becomes article 2.
  TypeArticleEssai premier{0, "défaut", 0}, second{0, "autre", 0};
  defaut->Creer(premier);
  defaut->Creer(second);
  // Both checks share one signature, so the same assertions run on each. A default article exists,
  // hence an EResultat here rather than EExceptionArticleInexistant.
  for (auto verifier : {&TServiceBase::VerifierSuppressionArticle, &TServiceBase::VerifierModificationArticle}) {
    try {
      verifier(*defaut, 1);
      ADD_FAILURE();
    } catch (const EResultat& e) {
      EXPECT_TRUE(dynamic_cast<TResultatBaseArticleParDefaut*>(e.Resultat().get()));
      EXPECT_EQ(std::string(e.what()), "Le traitement n'est pas autorisé sur un article par défaut");
    }
    verifier(*defaut, 2);
  }
}

TEST_F(CadreServices, TableauxSelonLOption) {
  struct Cas {
    const char* Nom;
    std::vector<std::string> Articles;
    TypeOptionOperationTableau Option;
    bool Leve;                       // the array result is raised
    // Also true for the row that raises, because the test then takes the result from the exception
    // and checks it in the same way.
    bool AvecResultat;               // a result is returned (when not raised)
    // For "échec au troisième de cinq", a and b are deleted, "utilise" is refused and the loop
    // stops, so "utilise", d and e remain.
    std::vector<std::string> Restants;
    int32_t Succes;
    // A cancellation without failure does not stop option 0: in the row {"annule", "b"}, "annule"
    // is listed as cancelled, b is still deleted, and the result is returned instead of raised.
    std::vector<int> Echecs, Annules;  // indexes into Articles
    // One for each element that failed or was cancelled. An element that is both, such as
    // "utilise", counts once.
    size_t SousResultats;
    // True only in the row where no element succeeded and each was cancelled. One success beside a
    // refused element is enough to make it false.
    bool EstAnnulation;
  } const cas[] = {
      {"vide, option 2", {}, OOT_ContinuerSiErreurRetourSucces, false, true, {}, 0, {}, {}, 0, false},
      {"vide, option 1", {}, OOT_ContinuerSiErreur, false, false, {}, 0, {}, {}, 0, false},
      {"vide, option 0", {}, OOT_AnnulerSiErreur, false, false, {}, 0, {}, {}, 0, false},
      {"tout réussit, option 0", {"a", "b"}, OOT_AnnulerSiErreur, false, false, {}, 2, {}, {}, 0, false},
      {"tout réussit, option 1", {"a", "b"}, OOT_ContinuerSiErreur, false, false, {}, 2, {}, {}, 0, false},
      {"tout réussit, option 2", {"a", "b"}, OOT_ContinuerSiErreurRetourSucces, false, true, {}, 2, {}, {}, 0, false},
      {"échec au troisième de cinq, option 0", {"a", "b", "utilise", "d", "e"}, OOT_AnnulerSiErreur, true, true,
       {"utilise", "d", "e"}, 2, {2}, {2}, 1, false},
      {"un utilisé, option 1", {"a", "utilise"}, OOT_ContinuerSiErreur, false, true, {"utilise"}, 1, {1}, {1}, 1,
       false},
      {"tous utilisés, option 1", {"utilise", "utilise 2"}, OOT_ContinuerSiErreur, false, true,
       {"utilise", "utilise 2"},
       0, {0, 1}, {0, 1}, 2, true},
      {"annulé sans échec, option 0", {"annule", "b"}, OOT_AnnulerSiErreur, false, true, {"annule"}, 1, {}, {0}, 1,
       false},
      {"exception simple, option 1", {"a", "plante", "c"}, OOT_ContinuerSiErreur, false, true, {"plante"}, 2, {1},
       {}, 1, false},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.Nom);
    // Empties the table so that articles left by the previous row cannot affect this one.
    B.Xi->FArticles->Vider();
    std::vector<uint32_t> numeros;
    for (const std::string& nom : k.Articles) numeros.push_back(B.Creer(nom, 0));
    Intf<IResultat> r;
    if (k.Leve) {
      try {
        ServiceArticles()->SupprimerTableau(numeros, k.Option);
        ADD_FAILURE();
      } catch (const EResultat& e) {
        r = e.Resultat();
      }
    } else {
      r = ServiceArticles()->SupprimerTableau(numeros, k.Option);
    }
    std::vector<std::string> restants;
    for (uint32_t n : numeros)
      if (B.Xi->FArticles->ArticleExiste(n)) restants.push_back(B.Xi->FArticles->Donnees(n)->Nom);
    EXPECT_EQ(restants, k.Restants);
    ASSERT_EQ(r != nullptr, k.AvecResultat);
    // Rows without a result end here: only their remaining articles are checked, not their Succes
    // count.
    if (!r) continue;
    Intf<IResultatOperationTableau> t = r.Query<IResultatOperationTableau>();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->GetNbSucces(), k.Succes);
    std::vector<uint32_t> echecs, annules;
    // The rows give positions because article numbers are known only after creation; they are
    // turned into numbers here, in array order.
    for (int i : k.Echecs) echecs.push_back(numeros[static_cast<size_t>(i)]);
    for (int i : k.Annules) annules.push_back(numeros[static_cast<size_t>(i)]);
    EXPECT_EQ(t->GetNumerosEnEchec(), echecs);
    EXPECT_EQ(t->GetNumerosAnnules(), annules);
    EXPECT_EQ(static_cast<size_t>(r->GetNbResultats()), k.SousResultats);
    // Follows failures alone, so the "annulé sans échec" row has a cancelled article and yet is
    // not an error.
    EXPECT_EQ(r->EstErreur(), !echecs.empty());
    EXPECT_EQ(r->EstAnnulation(), k.EstAnnulation);
    EXPECT_TRUE(dynamic_cast<TResultatBaseSuppressionTableauPartielle*>(r.get()));
  }
  // The plain exception's message is kept in a TErreur.
  B.Xi->FArticles->Vider();
  const std::vector<uint32_t> un{B.Creer("plante", 0)};
  Intf<IResultat> r = ServiceArticles()->SupprimerTableau(un, OOT_ContinuerSiErreur);
  ASSERT_EQ(r->GetNbResultats(), 1);
  EXPECT_EQ(r->GetResultats()[0]->GetMessage(), "plantage de l'élément");
  // An exception outside the frame's family is not recorded: it goes on and
  // stops the loop.
  B.Xi->FArticles->Vider();
  const std::vector<uint32_t> trois{B.Creer("a", 0), B.Creer("systeme", 0), B.Creer("c", 0)};
  // Even option 1 does not hold this exception back: "a" is already deleted, "systeme" throws, and
  // "c" is never reached.
  EXPECT_THROW(ServiceArticles()->SupprimerTableau(trois, OOT_ContinuerSiErreur), std::runtime_error);
  EXPECT_FALSE(B.Xi->FArticles->ArticleExiste(trois[0]));
  EXPECT_TRUE(B.Xi->FArticles->ArticleExiste(trois[2]));
}

TEST_F(CadreServices, TableauToutOuRien) {
  const std::vector<uint32_t> numeros{B.Creer("a", 0), B.Creer("b", 0), B.Creer("utilise", 0), B.Creer("d", 0)};
  // Option 0: the first failure undoes the elements already changed.
  EXPECT_THROW(ServiceArticles()->ModifierValeurTableau(numeros, 7, OOT_AnnulerSiErreur), EResultat);
  // "a" and "b" had been set to 7 before "utilise" was refused; reading 0 everywhere shows they
  // were rolled back. "d" was not reached.
  for (uint32_t n : numeros) EXPECT_EQ(B.Xi->FArticles->Donnees(n)->Valeur, 0u) << n;
  EXPECT_FALSE(TransactionOuverte());
  // Option 1: no transaction around the loop, each element on its own.
  Intf<IResultat> r = ServiceArticles()->ModifierValeurTableau(numeros, 7, OOT_ContinuerSiErreur);
  ASSERT_TRUE(r);
  EXPECT_EQ(r.Query<IResultatOperationTableau>()->GetNumerosEnEchec(), std::vector<uint32_t>{numeros[2]});
  // The refused article keeps 0 while "d", placed after it, gets 7: the loop went on past the
  // failure.
  for (uint32_t n : numeros) EXPECT_EQ(B.Xi->FArticles->Donnees(n)->Valeur, n == numeros[2] ? 0u : 7u) << n;
  // Option 0 without failure commits.
  const std::vector<uint32_t> deux{numeros[0], numeros[3]};
  // A null result means full success under this option.
  EXPECT_FALSE(ServiceArticles()->ModifierValeurTableau(deux, 9, OOT_AnnulerSiErreur));
  EXPECT_EQ(B.Xi->FArticles->Donnees(numeros[3])->Valeur, 9u);
  EXPECT_FALSE(TransactionOuverte());
}

namespace {

class TJournalEssai : public TJournalisationOperationCours {
 public:
  explicit TJournalEssai(std::vector<std::string>* appels) : FAppels(appels) {}
  void JournaliserOperation(int32_t genre, bool flag, uint32_t cours) override {
    // The flag is written as 0 or 1, so (3, true, 12) gives "operation 3 1 12".
    FAppels->push_back("operation " + std::to_string(genre) + " " + std::to_string(flag) + " " +
                       std::to_string(cours));
  }
  void JournaliserResultat(const std::string& texte, int32_t genre, uint32_t cours) override {
    FAppels->push_back(texte + " " + std::to_string(genre) + " " + std::to_string(cours));
  }
  void SupprimerJournauxInutiles() override { FAppels->push_back("purge"); }

 private:
  std::vector<std::string>* FAppels;
};

}  // namespace

TEST_F(CadreServices, CrochetsDuJournalDesCours) {
  // No journal: nothing, no failure.
  EXPECT_EQ(GetJournalisationOperationCours(B.Xi.get()), nullptr);
  EXPECT_EQ(GetJournalisationOperationCours(nullptr), nullptr);
  JournaliserOperationCours(B.Xi.get(), 3, true, 12);
  JournaliserResultatOperationCours(B.Xi.get(), "Succès de la suppression", 3, 12);
  // A journal attached to the base receives the arguments.
  std::vector<std::string> appels;
  // The journal is attached under its abstract class, the type by which the hooks look it up, not
  // under TJournalEssai. The base takes ownership through the unique_ptr.
  B.Xi->AjouterObjetParClasse<TJournalisationOperationCours>(
      std::unique_ptr<TJournalisationOperationCours>(new TJournalEssai(&appels)));
  JournaliserOperationCours(B.Xi.get(), 3, true, 12);
  JournaliserResultatOperationCours(B.Xi.get(), "Echec de la suppression", 4, 13);
  EXPECT_EQ(appels, (std::vector<std::string>{"operation 3 1 12", "Echec de la suppression 4 13"}));
}

// A service of the serving side reached from a client through a generic
// proxy: the numbers declared as articles travel as idents and arrive as the
// numbers of the serving base.
TEST_F(CadreServices, NumerosDArticlesEnIdentsAuTraversDUnProxy) {
  // The client's copy holds the same articles (same idents) under other
  // numbers.
  TBaseNetEssai client;
  // Takes a number in the client's table before the copies go in, which shifts theirs. If the
  // serving base numbers a and b 1 and 2, the client has them as 2 and 3.
  TypeArticleEssai trou{900, "trou", 0};
  client.Xi->FArticles->Inserer(&trou);
  const uint32_t serveurA = Article("a"), serveurB = Article("b");
  for (uint32_t n : {serveurA, serveurB}) {
    TypeArticleEssai copie = *B.Xi->FArticles->Donnees(n);
    client.Xi->FArticles->Inserer(&copie);
  }
  const uint32_t clientA = client.Xi->FArticles->NumeroDeIdent(B.Xi->FArticles->IdentDeNumero(serveurA));
  const uint32_t clientB = client.Xi->FArticles->NumeroDeIdent(B.Xi->FArticles->IdentDeNumero(serveurB));
  ASSERT_NE(clientA, 0u);
  // With equal numbers on both sides, the calls below would succeed even if numbers travelled
  // untranslated, so the test needs them to differ.
  ASSERT_NE(clientA, serveurA);
  ASSERT_NE(clientB, serveurB);

  TListeProxiesServicesInvocables listeClient;
  TGestionnaireInvocateursMultiplesCS notifClient, notifServeur;
  Intf<essai_proxies::TInterlocuteurEssai> versServeur(
      Nouveau<essai_proxies::TInterlocuteurEssai>(1, &listeClient, &notifClient));
  Intf<essai_proxies::TInterlocuteurEssai> versClient(
      Nouveau<essai_proxies::TInterlocuteurEssai>(1, &Liste, &notifServeur));
  // Joins the two ends directly: versServeur serves the client's list and versClient the fixture's
  // Liste, where the real service is.
  essai_proxies::TInterlocuteurEssai::Apparier(*versServeur, *versClient);
  // Each end serialises in the context of its own base, so that an ident is resolved against the
  // tables of the side that reads it.
  versServeur->SetContexteSerialisation(client.Net->GetContexte());
  versClient->SetContexteSerialisation(B.Net->GetContexte());
  Intf<IInfoServiceInvocable> info = InfoServiceDe<IServiceArticlesEssai>();
  // The client's description points to the client's table, while the service declared the same
  // parameters against its own in DeclarerService. Only the two methods called below need it.
  DefinirSerialisateurNumeroArticle(*info, "ModifierValeur", "ANumeroArticle", client.Xi->FArticles);
  DefinirSerialisateurNumeroArticle(*info, "SupprimerTableau", "ATableauArticles.Elements", client.Xi->FArticles);
  auto proxy = NouvelleInterface<IProxyServiceInvocable, TProxyGeneriqueServiceInvocable>(
      info, false, kTypesDeClientServicesProduit);
  // Gives the generic proxy its way out: calls go through versServeur to the main list of the
  // other end.
  proxy->SetInvocateur(NouvelleInterface<IInvocateurService, TNetInvocateurService>(
      Intf<IInterlocuteur>(static_cast<IInterlocuteur*>(versServeur.get())), 1, kIdentifiantListePrincipale));
  Intf<IServiceArticlesEssai> distant = Intf<IInterface>(static_cast<IInterface*>(proxy.get())).Query<IServiceArticlesEssai>();
  ASSERT_TRUE(distant);

  distant->ModifierValeur(clientB, 5);
  // The service logged serveurB although the caller passed clientB: the number became an ident on
  // leaving and the serving base's number on arrival.
  EXPECT_EQ(Articles->Appels.back(), "ModifierValeur " + std::to_string(serveurB));
  EXPECT_EQ(B.Xi->FArticles->Donnees(serveurB)->Valeur, 5u);
  const std::vector<uint32_t> tableau{clientA};
  EXPECT_FALSE(distant->SupprimerTableau(tableau, OOT_ContinuerSiErreur));
  EXPECT_FALSE(B.Xi->FArticles->ArticleExiste(serveurA));
  // An ident the serving base does not hold is refused before the operation.
  const size_t appels = Articles->Appels.size();
  TypeArticleEssai inconnu{901, "seulement chez le client", 0};
  const uint32_t clientSeul = client.Xi->FArticles->Inserer(&inconnu);
  // Article 901 exists only in the client's table, so its ident matches nothing on the serving
  // side. The unchanged count of Appels shows that no modification was completed.
  EXPECT_THROW(distant->ModifierValeur(clientSeul, 1), EExceptionArticleInexistant);
  EXPECT_EQ(Articles->Appels.size(), appels);
  listeClient.Vider();
  // proxy and distant refer to the same object, so both must be released before it lets go of its
  // invoker and of versServeur.
  proxy = nullptr;
  distant = nullptr;
}

}  // namespace essai_services_cadre_services
