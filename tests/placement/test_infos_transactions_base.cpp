// The companions a product base's transactions carry: those of the objects
// the base holds, always in the order links, lessons, head counts, handed
// to the transaction in one call.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/TransactionBase.h"
#include "netbase/NetBase.h"
#include "placement/CacheEffectifCalcule.h"
#include "placement/CacheLiens.h"
#include "placement/GestionSeanceDeService.h"
#include "placement/InfosTransactionsBase.h"
#include "tests/model/BaseEssai.h"

namespace essai_infos_transactions_base {

using namespace kc;

// A transaction that only records the names of what it is given, call by
// call.
class TTransactionEnregistreuse : public TImplemente<TObjetInterfacable, ITransactionBase> {
 public:
  int32_t GetNiveau() override { return 1; }
  void Rollback() override {}
  void Commit() override {}
  void CreerSousTransaction(Intf<ITransactionBase>&) override {}
  void AjouterInfos(std::vector<std::unique_ptr<TInfosTransactionSupplementaire>> infos) override {
    std::vector<std::string> noms;
    for (const auto& i : infos) noms.push_back(i->FNom);
    Appels.push_back(noms);
    for (auto& i : infos) Infos.push_back(std::move(i));
  }
  TInfosTransactionSupplementaire* GetInfos(const std::string&) override { return nullptr; }
  void GetTransactionParente(Intf<ITransactionBase>& parente) override { parente = nullptr; }
  bool EstSimulation() override { return false; }

  std::vector<std::vector<std::string>> Appels;
  std::vector<std::unique_ptr<TInfosTransactionSupplementaire>> Infos;
};

TEST(InfosTransactionsBase, CompagnonsDansLOrdreLiensSeancesEffectifs) {
  const std::string L = TInfosTransactionCacheLiens::kNom, S = TInfosTransactionGestionSeanceDeService::kNom,
                    E = TInfosTransactionCacheEffectifCalcule::kNom;
  struct Cas {
    const char* nom;
    bool liens, seances, effectifs;
    std::vector<std::vector<std::string>> attendu;
  } cas[] = {
      {"les trois", true, true, true, {{L, S, E}}},
      {"sans cache de liens", false, true, true, {{S, E}}},
      {"sans seances", true, false, true, {{L, E}}},
      {"liens seuls", true, false, false, {{L}}},
      {"aucun", false, false, false, {}},
  };
  for (const Cas& k : cas) {
    essai::TBaseEssai b;
    TPossede<TNetBaseTrans> net(Nouveau<TNetBaseTrans>(b.racine.get()));
    // Created in the opposite order: the order is the companions' own.
    if (k.effectifs) TCacheEffectifCalcule::Creer(net.get(), b.racine.get(), nullptr);
    if (k.seances) TGestionSeanceDeService::Creer(b.racine.get(), net.get(), nullptr);
    if (k.liens) TCacheLiens::Creer(net.get(), nullptr, nullptr, b.racine.get());
    Intf<TTransactionEnregistreuse> t(Nouveau<TTransactionEnregistreuse>());
    AttacherInfosTransactionsBase(b.racine.get(), t.get());
    EXPECT_EQ(t->Appels, k.attendu) << k.nom;
  }
  // Nothing to attach to, or no transaction: nothing happens.
  Intf<TTransactionEnregistreuse> t(Nouveau<TTransactionEnregistreuse>());
  AttacherInfosTransactionsBase(nullptr, t.get());
  EXPECT_TRUE(t->Appels.empty());
  essai::TBaseEssai b;
  EXPECT_NO_THROW(AttacherInfosTransactionsBase(b.racine.get(), nullptr));
}

}  // namespace essai_infos_transactions_base
