#pragma once
// A new base's root with real transactions and a local proxy list, for the
// tests of the services of services/.

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/ProxiesServices.h"
#include "model/BaseXiKC.h"
#include "placement/InitialisationPlacement.h"
#include "placement/ResultatOperationTableau.h"
#include "tests/model/BaseTransEssai.h"
#include "tests/placement/RacineEssai.h"

namespace kc::essai_services {

class RacineDesServices : public ::testing::Test {
 protected:
  void SetUp() override {
    static const bool fait = (InitialiserUnitesClientServeur(), InitialiserUnitesPlacement(), true);
    (void)fait;
    Racine = essai_placement::NouvelleRacine();
    Transactions = Intf<::essai::TBaseTransEssai>(Nouveau<::essai::TBaseTransEssai>(Racine.get()));
    TSetupBaseXi::SetBaseTrans(*Racine, Transactions.get());
  }
  void TearDown() override {
    Liste.Vider();
    Gardes.clear();
    TSetupBaseXi::SetBaseTrans(*Racine, nullptr);
  }
  // A service of class S on the root; registered in the list when it has an
  // interface, kept by the fixture in any case.
  template <class S>
  S* Service() {
    S* s = Nouveau<S>(&Liste, nullptr, Racine.get());
    Gardes.emplace_back(s->AsIInterface());
    return s;
  }
  bool TransactionOuverte() {
    Intf<ITransactionBase> t;
    Transactions->GetTransactionCourante(t);
    return t != nullptr;
  }

  TPossede<TBaseXiKC> Racine;
  Intf<::essai::TBaseTransEssai> Transactions;
  TListeProxiesServicesInvocables Liste;
  std::vector<Intf<IInterface>> Gardes;
};

// One parameter of an operation, and whether the service's registration
// gave it its own serialiser (an article number travelling as an ident).
struct TypeDeclarationAttendue {
  const char* Methode;
  const char* Parametre;
  bool Declare;
};

// Checks each parameter against the bare description of I: a declared one
// has a serialiser of its own, another keeps the bare one.
template <class I>
void VerifierNumerosDeclares(TListeProxiesServicesInvocables& liste, std::initializer_list<TypeDeclarationAttendue> cas) {
  Intf<IProxyServiceInvocable> proxy = liste.GetProxy(I::IID);
  auto* generique = dynamic_cast<TProxyGeneriqueServiceInvocable*>(proxy.get());
  ASSERT_NE(generique, nullptr);
  Intf<IInfoServiceInvocable> declaree = generique->GetInfoService();
  Intf<IInfoServiceInvocable> nue = InfoServiceDe<I>();
  const auto serialisateur = [](IInfoServiceInvocable& info, const std::string& methode,
                                const char* parametre) -> ISerialisateurParametre* {
    for (int32_t m = 3; m < info.GetNombreMethodes(); ++m) {
      TInfoMethodeServiceInvocable* i = info.GetInfoMethodeDIndice(m);
      if (i->FNom != methode) continue;
      TInfoParametreServiceInvocable* p = i->GetInfoParametre(parametre);
      return p ? p->FSerialisateur.get() : nullptr;
    }
    ADD_FAILURE() << "pas d'opération " << methode;
    return nullptr;
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(c.Methode) + "." + c.Parametre);
    ISerialisateurParametre* s = serialisateur(*declaree, c.Methode, c.Parametre);
    ISerialisateurParametre* n = serialisateur(*nue, c.Methode, c.Parametre);
    if (c.Declare) {
      ASSERT_NE(s, nullptr);
      EXPECT_NE(s, n);
    } else {
      EXPECT_EQ(s == nullptr, n == nullptr);
    }
  }
}

// One article-number parameter of an operation ("X.Elements" for the
// elements of array X), the table whose idents it travels as, and, when
// given, the place of X among the operation's parameters (from 0, a
// function's result aside).
struct TypeNumeroSurTable {
  const char* Operation;
  const char* Parametre;
  TXiClientServeur_* Table;
  int32_t Position = -1;
};

// One article-number parameter whose table is chosen by a kind parameter
// (`Genre`, the name as the registration gave it), with its place as above.
struct TypeNumeroParGenre {
  const char* Operation;
  const char* Parametre;
  const char* Genre;
  int32_t Position = -1;
};

// Checks the registration of the service of interface `iid` in the list:
// each row's parameter sits at its place and travels as an ident of its
// table (the rows of `parGenre`: by their kind, over `tablesParGenre`), and
// no other parameter (nor array element) of the operations from the slot
// `premiereOperation` on (those of IInterface come first) is declared,
// neither way.
void VerifierNumerosSurTables(TListeProxiesServicesInvocables& liste, const TGUID& iid,
                              std::span<const TypeNumeroSurTable> attendus,
                              std::span<const TypeNumeroParGenre> parGenre,
                              const std::vector<TXiClientServeur_*>& tablesParGenre, int32_t premiereOperation = 3);
// The same without rows by kind: the numbers declared by their kind are
// left to the caller's own check.
void VerifierNumerosSurTables(TListeProxiesServicesInvocables& liste, const TGUID& iid,
                              std::span<const TypeNumeroSurTable> attendus, int32_t premiereOperation = 3);

// A parameter service whose connected user administers the data server
// when `*Administrateur` holds true (nobody does without it).
template <class S>
class TAvecAdministrateur : public S {
 public:
  using S::S;
  const bool* Administrateur = nullptr;

 protected:
  bool AdministreServeurCourant() override { return Administrateur && *Administrateur; }
};

// The message of what `appel` raises ("" when it raises nothing).
template <class F>
std::string Refus(F&& appel) {
  try {
    appel();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "";
}

// "inexistant" for a missing article, else the message of what `appel`
// raises ("" when it raises nothing).
template <class F>
std::string Issue(F&& appel) {
  try {
    appel();
  } catch (const EExceptionArticleInexistant&) {
    return "inexistant";
  } catch (const Exception& e) {
    return e.Message();
  }
  return "";
}

// The array result an operation answered (null for none).
inline Intf<IResultatOperationTableau> ResultatTableau(const Intf<IResultat>& r) {
  Intf<IResultatOperationTableau> t;
  if (r) Supports(r, t);
  return t;
}

// The first message of the elements of an array result.
inline std::string MessageElement(const Intf<IResultat>& r) {
  if (!r) return "(nul)";
  const IResultats elements = r->GetResultats();
  return elements.empty() ? "(aucun)" : elements.front()->GetMessage();
}

// The weeks given.
inline TypeDomaine Semaines(std::initializer_list<int> semaines) {
  TypeDomaine d;
  for (int w : semaines) d.AjouterSemaine(w);
  return d;
}

}  // namespace kc::essai_services
