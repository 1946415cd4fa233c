#pragma once
// The publishers of a base: the events of its parameter blocks
// ("PARAMBASE" / block class / operation / parameter name) and of its Xi
// tables ("XICS" / table class / operation / article number).

#include <cstdint>
#include <string>
#include <unordered_map>

#include "core/rpc/Publisher.h"
#include "core/xi/Listes.h"

namespace kc {

class TBaseXi;
class TCustomXi;
class TParametresBase;

class TPublisherParametresBase : public TPublisherStd {
 public:
  // ["PARAMBASE", block class], then the operation when it is not 0, then
  // the parameter name when one is given after an operation.
  static TypeListeString EvenementParametreBase(const TParametresBase* parametres, TypeOperation operation,
                                                const std::string& nomParametre);
  void NotifierParametreBase(const TParametresBase* parametres, TypeOperation operation,
                             const std::string& nomParametre, void* arg);
  // Subscribes (abonner true) or unsubscribes the callback on that path.
  bool GestionAbonnementParametreBase(bool abonner, const TypeCallbackNotification& callback,
                                      const TParametresBase* parametres, const std::string& nomParametre,
                                      TypeOperation operation);
  // "API" then "PARAMBASE"; lifted in the reverse order.
  void InhiberEvenementsBase() override;
  void DesinhiberEvenementsBase() override;
};

class TPublisherBaseXi : public TPublisherParametresBase {
 public:
  explicit TPublisherBaseXi(TBaseXi* base) : FBase(base) {}

  // Whether the base is in simulation: then table events are not sent.
  bool EstEnSimulation() override;
  // ["XICS"], then the table's class name when a table is given, then the
  // operation when it or the article is not 0, then the article in decimal
  // when it is not 0.
  static TypeListeString EvenementTable(const TCustomXi* table, TypeOperation operation, uint32_t article);
  // Subscription on a table's path; counted per table (null for all tables).
  bool AbonnerTable(const TypeCallbackNotification& callback, const TCustomXi* table, TypeOperation operation,
                    uint32_t article);
  bool DesabonnerTable(const TypeCallbackNotification& callback, const TCustomXi* table, TypeOperation operation,
                       uint32_t article);
  // Nothing in simulation, nor when nobody subscribed through AbonnerTable to
  // this table or to all tables.
  void NotifierTable(const TCustomXi* table, TypeOperation operation, uint32_t article, void* arg);
  // "API", "PARAMBASE", then "XICS"; lifted in the reverse order.
  void InhiberEvenementsBase() override;
  void DesinhiberEvenementsBase() override;

  int32_t NbAbonnementsTable(const TCustomXi* table) const;
  TBaseXi* Base() const { return FBase; }

 private:
  TBaseXi* FBase;
  std::unordered_map<const TCustomXi*, int32_t> FAbonnementsTables;
};

}  // namespace kc
