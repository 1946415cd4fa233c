/*
 * Gathers one companion object for each cache or manager that the base has registered, and hands
 * them to a transaction in a single call.
 */
#include "placement/InfosTransactionsBase.h"

#include <memory>
#include <vector>

#include "model/BaseXiKC.h"
#include "placement/CacheEffectifCalcule.h"
#include "placement/CacheLiens.h"
#include "placement/GestionSeanceDeService.h"

namespace kc {

void AttacherInfosTransactionsBase(TBaseXiKC* ABase, ITransactionBase* ATransaction) {
  // Without a base or a transaction, nothing is created.
  if (!ABase || !ATransaction) return;
  std::vector<std::unique_ptr<TInfosTransactionSupplementaire>> infos;
  if (TCacheLiens* liens = GetCacheLiens(ABase)) infos.push_back(std::make_unique<TInfosTransactionCacheLiens>(liens));
  if (TGestionSeanceDeService* seances = GetGestionSeanceDeService(ABase))
    infos.push_back(std::make_unique<TInfosTransactionGestionSeanceDeService>(seances));
  if (TCacheEffectifCalcule* effectifs = GetCacheEffectifCalcule(ABase))
    infos.push_back(std::make_unique<TInfosTransactionCacheEffectifCalcule>(effectifs));
  // Ownership moves to the transaction; with nothing registered in the base, it is not called.
  if (!infos.empty()) ATransaction->AjouterInfos(std::move(infos));
}

}  // namespace kc
