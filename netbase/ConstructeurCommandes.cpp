#include "netbase/ConstructeurCommandes.h"

#include <vector>

#include "core/base/Exception.h"
#include "netbase/Commandes.h"

namespace kc {

TConstructeurCommandesNetBase::TConstructeurCommandesNetBase(TNetBaseTrans* base, TNetFormatterClass classe)
    : TImplemente(true), FBase(base), FClasse(classe) {
  if (!FBase || !FClasse) throw Exception("Constructeur de commandes sans base ou sans format");
}

void TConstructeurCommandesNetBase::ArticlesModifies(TNetXi& table, int32_t genre, std::span<const uint32_t> numeros) {
  Intf<ITransactionBase> courante;
  FBase->GetTransactionCourante(courante);
  Intf<ITransactionNetBase> transaction = courante ? courante.Query<ITransactionNetBase>() : nullptr;
  // A simulation's changes never reach the file nor the clients.
  if (!transaction || transaction->EstSimulation() || numeros.empty()) return;
  TypeActionsCommandeSerialisee actions;
  actions.Inclure(ACS_EcritureDansFichier);
  actions.Inclure(ACS_DiffusionClient);
  std::vector<TypeCommandeSerialisee> commandes;
  if (genre == 2 && numeros.size() > 1) {
    auto* commande = Nouveau<TCommandeSuppressionArticlesBatch>(&table, std::vector<uint32_t>(numeros.begin(), numeros.end()));
    Intf<IFSFichierCommandes> garde(static_cast<IFSFichierCommandes*>(commande));
    commandes.push_back(SerialiserCommandeFichier(*commande, FClasse, actions));
  } else {
    for (uint32_t numero : numeros) {
      auto* commande = Nouveau<TCommandeModificationArticleElementaire>(&table, genre, numero);
      Intf<IFSFichierCommandes> garde(static_cast<IFSFichierCommandes*>(commande));
      commandes.push_back(SerialiserCommandeFichier(*commande, FClasse, actions));
    }
  }
  transaction->AjouterCommandes(commandes);
}

}  // namespace kc
