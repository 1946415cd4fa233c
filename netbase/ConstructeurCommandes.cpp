/*
 * Turns each change of a base into serialised commands and adds them to the transaction in
 * progress. Both notification methods first ask for a real transaction and return at once without
 * one, so no command is built needlessly. Commands are serialised during the call, not at commit,
 * and all carry the same pair of actions.
 */
#include "netbase/ConstructeurCommandes.h"

#include <vector>

#include "core/base/Exception.h"
#include "netbase/Commandes.h"
#include "netbase/ParametresBaseNet.h"

namespace kc {

TConstructeurCommandesNetBase::TConstructeurCommandesNetBase(TNetBaseTrans* base, TNetFormatterClass classe)
    : TImplemente(true), FBase(base), FClasse(classe) {
  if (!FBase || !FClasse) throw Exception("Constructeur de commandes sans base ou sans format");
}

// Null covers three cases: no current transaction, one that does not offer ITransactionNetBase,
// and a simulation.
Intf<ITransactionNetBase> TConstructeurCommandesNetBase::TransactionReelle() const {
  Intf<ITransactionBase> courante;
  FBase->GetTransactionCourante(courante);
  Intf<ITransactionNetBase> transaction = courante ? courante.Query<ITransactionNetBase>() : nullptr;
  // A simulation's changes never reach the file nor the clients.
  return transaction && !transaction->EstSimulation() ? transaction : nullptr;
}

TypeActionsCommandeSerialisee TConstructeurCommandesNetBase::Actions() {
  TypeActionsCommandeSerialisee actions;
  actions.Inclure(ACS_EcritureDansFichier);
  actions.Inclure(ACS_DiffusionClient);
  return actions;
}

void TConstructeurCommandesNetBase::ArticlesModifies(TNetXi& table, int32_t genre, std::span<const uint32_t> numeros) {
  Intf<ITransactionNetBase> transaction = TransactionReelle();
  if (!transaction || numeros.empty()) return;
  const TypeActionsCommandeSerialisee actions = Actions();
  std::vector<TypeCommandeSerialisee> commandes;
  // Only a deletion of two or more articles is grouped: genre 2 with {4, 7, 9} gives one "SB",
  // genre 2 with {4} one "MA", and genre 1 with {4, 7} two "MA" in that order.
  if (genre == 2 && numeros.size() > 1) {
    auto* commande = Nouveau<TCommandeSuppressionArticlesBatch>(&table, std::vector<uint32_t>(numeros.begin(), numeros.end()));
    // Holds a reference on the new command while the raw pointer is being serialised.
    Intf<IFSFichierCommandes> garde(static_cast<IFSFichierCommandes*>(commande));
    commandes.push_back(SerialiserCommandeFichier(*commande, FClasse, actions));
  } else {
    for (uint32_t numero : numeros) {
      auto* commande = Nouveau<TCommandeModificationArticleElementaire>(&table, genre, numero);
      Intf<IFSFichierCommandes> garde(static_cast<IFSFichierCommandes*>(commande));
      commandes.push_back(SerialiserCommandeFichier(*commande, FClasse, actions));
    }
  }
  // Added in one call after the loop, so an exception while serialising one article leaves none of
  // the batch in the transaction.
  transaction->AjouterCommandes(commandes);
}

void TConstructeurCommandesNetBase::ParametresModifies(const std::string& tag, int32_t operation,
                                                       const std::vector<Intf<ICustomParametre>>& arguments) {
  Intf<ITransactionNetBase> transaction = TransactionReelle();
  if (!transaction) return;
  // No target: the command names "PARAMBASE", which every base resolves.
  auto* commande = Nouveau<TCommandeModificationParametreBase>(nullptr, tag, operation, arguments);
  Intf<IFSFichierCommandes> garde(static_cast<IFSFichierCommandes*>(commande));
  transaction->AjouterCommandes({SerialiserCommandeFichier(*commande, FClasse, Actions())});
}

}  // namespace kc
