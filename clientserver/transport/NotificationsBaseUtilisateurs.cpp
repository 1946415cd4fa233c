/*
 * Gives each of the five users-base tables a subscribe, unsubscribe and notify function over one
 * shared list per table type. The record type passed to ListeNotifications selects the list, so
 * each trio must use the same type, or handlers would wait on a list that is never notified. A
 * list is created the first time one of its functions is called.
 */
#include "clientserver/transport/NotificationsBaseUtilisateurs.h"

namespace kc {

// Subscribing the same handler twice makes it run twice per change, and each entry needs its own
// unsubscription.
void AbonnerChangementUtilisateurs(const TypeNotifierChangementUtilisateurs& g) {
  ListeNotifications<TXiUtilisateur>().Abonner(g);
}
void DesabonnerChangementUtilisateurs(const TypeNotifierChangementUtilisateurs& g) {
  ListeNotifications<TXiUtilisateur>().Desabonner(g);
}
// Handlers run before this returns and receive the same table by reference, so what one changes in
// it the next one sees.
void NotifierChangementUtilisateurs(TypeGenreModifBU commande, uint32_t ident, TXiUtilisateur& table) {
  ListeNotifications<TXiUtilisateur>().Notifier(commande, ident, table);
}

void AbonnerChangementGroupesUtilisateurs(const TypeNotifierChangementGroupesUtilisateurs& g) {
  ListeNotifications<TXiGroupeUtilisateurs>().Abonner(g);
}
void DesabonnerChangementGroupesUtilisateurs(const TypeNotifierChangementGroupesUtilisateurs& g) {
  ListeNotifications<TXiGroupeUtilisateurs>().Desabonner(g);
}
// The loop works by index on the live list: if the first of A, B, C unsubscribes itself while
// called, B moves to index 0, the loop goes on to index 1, and B misses this change.
void NotifierChangementGroupesUtilisateurs(TypeGenreModifBU commande, uint32_t ident, TXiGroupeUtilisateurs& table) {
  ListeNotifications<TXiGroupeUtilisateurs>().Notifier(commande, ident, table);
}

void AbonnerChangementAffectationsUtilisateurs(const TypeNotifierChangementAffectationsUtilisateurs& g) {
  ListeNotifications<TXiAffectationUtilisateur>().Abonner(g);
}
void DesabonnerChangementAffectationsUtilisateurs(const TypeNotifierChangementAffectationsUtilisateurs& g) {
  ListeNotifications<TXiAffectationUtilisateur>().Desabonner(g);
}
void NotifierChangementAffectationsUtilisateurs(TypeGenreModifBU commande, uint32_t ident,
                                                TXiAffectationUtilisateur& table) {
  ListeNotifications<TXiAffectationUtilisateur>().Notifier(commande, ident, table);
}

void AbonnerChangementServeursDonnees(const TypeNotifierChangementServeursDonnees& g) {
  ListeNotifications<TXiServeurDonnees>().Abonner(g);
}
void DesabonnerChangementServeursDonnees(const TypeNotifierChangementServeursDonnees& g) {
  ListeNotifications<TXiServeurDonnees>().Desabonner(g);
}
// With no subscriber the call does nothing.
void NotifierChangementServeursDonnees(TypeGenreModifBU commande, uint32_t ident, TXiServeurDonnees& table) {
  ListeNotifications<TXiServeurDonnees>().Notifier(commande, ident, table);
}

void AbonnerChangementServeursSecondaires(const TypeNotifierChangementServeursSecondaires& g) {
  ListeNotifications<TXiServeurSecondaire>().Abonner(g);
}
void DesabonnerChangementServeursSecondaires(const TypeNotifierChangementServeursSecondaires& g) {
  ListeNotifications<TXiServeurSecondaire>().Desabonner(g);
}
void NotifierChangementServeursSecondaires(TypeGenreModifBU commande, uint32_t ident, TXiServeurSecondaire& table) {
  ListeNotifications<TXiServeurSecondaire>().Notifier(commande, ident, table);
}

}  // namespace kc
