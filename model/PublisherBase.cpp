/*
 * Turns an event of a parameter block or of an Xi table into a path of strings, and passes that
 * path to the subscribe, unsubscribe and notify calls. Subscribers and senders go through the same
 * path builder, so both sides spell an event alike. The table publisher also counts subscriptions
 * by table pointer, and NotifierTable reads those counts to drop an event before its path is
 * built. Inhibition works on the root strings, switching a whole family of events at once.
 */
#include "model/PublisherBase.h"

#include <typeinfo>

#include "core/xi/Xi.h"
#include "model/BaseXi.h"
#include "model/ParametresBase.h"

namespace kc {

// --- parameter blocks

TypeListeString TPublisherParametresBase::EvenementParametreBase(const TParametresBase* parametres,
                                                                 TypeOperation operation,
                                                                 const std::string& nomParametre) {
  // The block is dereferenced for its class name, so parametres must point to one; null has no
  // "all blocks" meaning here, unlike for tables.
  TypeListeString e{cRacineEvenementsParametresBase, NomDeClasse(typeid(*parametres))};
  // A parameter name passed with cNotifGenerique is dropped: the path then stays at root and block
  // class.
  if (operation != cNotifGenerique) {
    e.Append(NomOperation(operation));
    if (!nomParametre.empty()) e.Append(nomParametre);
  }
  return e;
}

void TPublisherParametresBase::NotifierParametreBase(const TParametresBase* parametres, TypeOperation operation,
                                                     const std::string& nomParametre, void* arg) {
  Notifier(EvenementParametreBase(parametres, operation, nomParametre).Items(), arg);
}

bool TPublisherParametresBase::GestionAbonnementParametreBase(bool abonner, const TypeCallbackNotification& callback,
                                                              const TParametresBase* parametres,
                                                              const std::string& nomParametre,
                                                              TypeOperation operation) {
  std::vector<std::string> e = EvenementParametreBase(parametres, operation, nomParametre).Items();
  return abonner ? Abonner(callback, e) : Desabonner(callback, e);
}

void TPublisherParametresBase::InhiberEvenementsBase() {
  TPublisherStd::InhiberEvenementsBase();
  ActivationEvenement({cRacineEvenementsParametresBase}, false);
}

void TPublisherParametresBase::DesinhiberEvenementsBase() {
  ActivationEvenement({cRacineEvenementsParametresBase}, true);
  TPublisherStd::DesinhiberEvenementsBase();
}

// --- tables

bool TPublisherBaseXi::EstEnSimulation() { return FBase && FBase->EstEnSimulation(); }

TypeListeString TPublisherBaseXi::EvenementTable(const TCustomXi* table, TypeOperation operation, uint32_t article) {
  TypeListeString e{cRacineEvenementsXi};
  if (table) e.Append(table->NomClasse());
  // An article forces the operation in, even the generic one, so that the number is not read at
  // the operation's level: article 12 with cNotifGenerique gives root, class, operation name,
  // "12".
  if (operation != cNotifGenerique || article != 0) e.Append(NomOperation(operation));
  if (article != 0) e.Append(std::to_string(article));
  return e;
}

bool TPublisherBaseXi::AbonnerTable(const TypeCallbackNotification& callback, const TCustomXi* table,
                                    TypeOperation operation, uint32_t article) {
  if (!Abonner(callback, EvenementTable(table, operation, article).Items())) return false;
  // Counted only once Abonner has accepted, so a refused subscription leaves no trace that would
  // let events through.
  ++FAbonnementsTables[table];
  return true;
}

bool TPublisherBaseXi::DesabonnerTable(const TypeCallbackNotification& callback, const TCustomXi* table,
                                       TypeOperation operation, uint32_t article) {
  if (!Desabonner(callback, EvenementTable(table, operation, article).Items())) return false;
  auto it = FAbonnementsTables.find(table);
  // The entry must go when its count reaches 0, because NotifierTable tests for presence, not for
  // the number. With two subscriptions, the first removal leaves 1 and the second erases the
  // entry.
  if (it != FAbonnementsTables.end() && --it->second <= 0) FAbonnementsTables.erase(it);
  return true;
}

void TPublisherBaseXi::NotifierTable(const TCustomXi* table, TypeOperation operation, uint32_t article, void* arg) {
  if (EstEnSimulation()) return;
  // The null key stands for subscribers to all tables. Counts ignore operation and article, so one
  // subscriber to a single article lets the table's other events go on to Notifier too.
  if (!FAbonnementsTables.contains(table) && !FAbonnementsTables.contains(nullptr)) return;
  Notifier(EvenementTable(table, operation, article).Items(), arg);
}

int32_t TPublisherBaseXi::NbAbonnementsTable(const TCustomXi* table) const {
  // For null this gives the subscriptions made to all tables together, not the sum over the
  // tables.
  auto it = FAbonnementsTables.find(table);
  return it == FAbonnementsTables.end() ? 0 : it->second;
}

void TPublisherBaseXi::InhiberEvenementsBase() {
  TPublisherParametresBase::InhiberEvenementsBase();
  ActivationEvenement({cRacineEvenementsXi}, false);
}

void TPublisherBaseXi::DesinhiberEvenementsBase() {
  ActivationEvenement({cRacineEvenementsXi}, true);
  TPublisherParametresBase::DesinhiberEvenementsBase();
}

}  // namespace kc
