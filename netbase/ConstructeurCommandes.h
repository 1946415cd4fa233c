#pragma once
// TConstructeurCommandesNetBase: the command builder of a base that is its
// own data server (the loopback data server installs it; a client base never
// has one). Each change of a table's articles becomes "MA" (operation 0, 1 or
// 2; the Ident, size and file record the table's conversion gives) or, for a
// deletion of several articles, "SB", serialised with the base file's
// formatter class and the actions {ACS_EcritureDansFichier,
// ACS_DiffusionClient}, and added to the base's current transaction; a
// change of a parameter block becomes "MP" (the block's tag, the setter's
// operation, its typed arguments; addressed to the base's "PARAMBASE"). The
// outermost commit writes them to the base file and tells its listener; a
// rollback drops them. A change made outside any transaction, or in a
// simulation, adds nothing.

#include <span>

#include "netbase/NetBase.h"
#include "netbase/NetFormatter.h"

namespace kc {

class TConstructeurCommandesNetBase : public TImplemente<TObjetInterfacable, IConstructeurCommandes> {
 public:
  // `base` must outlive the builder; `classe` writes the commands.
  TConstructeurCommandesNetBase(TNetBaseTrans* base, TNetFormatterClass classe);
  void ArticlesModifies(TNetXi& table, int32_t genre, std::span<const uint32_t> numeros) override;
  void ParametresModifies(const std::string& tag, int32_t operation,
                          const std::vector<Intf<ICustomParametre>>& arguments) override;

 private:
  // The current transaction when it is a real one; null otherwise.
  Intf<ITransactionNetBase> TransactionReelle() const;
  static TypeActionsCommandeSerialisee Actions();

  TNetBaseTrans* FBase;  // not owned
  TNetFormatterClass FClasse;
};

}  // namespace kc
