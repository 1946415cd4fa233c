#pragma once
// The five process-wide lists through which the client-server connection tells
// interested objects that the users base received from the server changed:
// users, users groups, user assignments, data servers, secondary servers. Each
// entry is a bound member function (object and routine), called in
// subscription order with the kind of change, the ident of the changed record
// and its table. Main thread only; a handler should not subscribe or
// unsubscribe on the list that is calling it (doing so neither crashes nor
// calls a removed entry, but may skip one). The lists live as long as the
// process.

#include <cstdint>
#include <vector>

#include "core/base/PointeurMethode.h"
#include "core/xi/TablesUtilisateurs.h"

namespace kc {

enum TypeGenreModifBU : uint8_t { GM_Creation, GM_Modification, GM_Suppression };

using TypeNotifierChangementUtilisateurs = TPointeurMethode<void(TypeGenreModifBU, uint32_t, TXiUtilisateur&)>;
using TypeNotifierChangementGroupesUtilisateurs =
    TPointeurMethode<void(TypeGenreModifBU, uint32_t, TXiGroupeUtilisateurs&)>;
using TypeNotifierChangementAffectationsUtilisateurs =
    TPointeurMethode<void(TypeGenreModifBU, uint32_t, TXiAffectationUtilisateur&)>;
using TypeNotifierChangementServeursDonnees = TPointeurMethode<void(TypeGenreModifBU, uint32_t, TXiServeurDonnees&)>;
using TypeNotifierChangementServeursSecondaires =
    TPointeurMethode<void(TypeGenreModifBU, uint32_t, TXiServeurSecondaire&)>;

// One list of handlers of one type.
template <class T>
class TListeNotifications {
 public:
  using Gestionnaire = TPointeurMethode<void(TypeGenreModifBU, uint32_t, T&)>;

  void Abonner(const Gestionnaire& gestionnaire) { FEntrees.push_back(gestionnaire); }
  // Removes the first entry with the same object and routine; nothing when
  // there is none. (Comparing the routine alone would let one object remove
  // another's entry and leave its own to be called after it is freed.)
  void Desabonner(const Gestionnaire& gestionnaire) {
    for (auto it = FEntrees.begin(); it != FEntrees.end(); ++it)
      if (*it == gestionnaire) {
        FEntrees.erase(it);
        return;
      }
  }
  void Notifier(TypeGenreModifBU commande, uint32_t ident, T& table) const {
    for (size_t i = 0; i < FEntrees.size(); ++i) {
      const Gestionnaire g = FEntrees[i];
      g(commande, ident, table);
    }
  }
  size_t Count() const { return FEntrees.size(); }
  void Vider() { FEntrees.clear(); }

 private:
  std::vector<Gestionnaire> FEntrees;
};

void AbonnerChangementUtilisateurs(const TypeNotifierChangementUtilisateurs& gestionnaire);
void DesabonnerChangementUtilisateurs(const TypeNotifierChangementUtilisateurs& gestionnaire);
void NotifierChangementUtilisateurs(TypeGenreModifBU commande, uint32_t identUtil, TXiUtilisateur& util);

void AbonnerChangementGroupesUtilisateurs(const TypeNotifierChangementGroupesUtilisateurs& gestionnaire);
void DesabonnerChangementGroupesUtilisateurs(const TypeNotifierChangementGroupesUtilisateurs& gestionnaire);
void NotifierChangementGroupesUtilisateurs(TypeGenreModifBU commande, uint32_t identGroupe,
                                           TXiGroupeUtilisateurs& groupeUtilisateur);

void AbonnerChangementAffectationsUtilisateurs(const TypeNotifierChangementAffectationsUtilisateurs& gestionnaire);
void DesabonnerChangementAffectationsUtilisateurs(const TypeNotifierChangementAffectationsUtilisateurs& gestionnaire);
void NotifierChangementAffectationsUtilisateurs(TypeGenreModifBU commande, uint32_t identAffectation,
                                                TXiAffectationUtilisateur& affectation);

void AbonnerChangementServeursDonnees(const TypeNotifierChangementServeursDonnees& gestionnaire);
void DesabonnerChangementServeursDonnees(const TypeNotifierChangementServeursDonnees& gestionnaire);
void NotifierChangementServeursDonnees(TypeGenreModifBU commande, uint32_t identServeur, TXiServeurDonnees& serveur);

void AbonnerChangementServeursSecondaires(const TypeNotifierChangementServeursSecondaires& gestionnaire);
void DesabonnerChangementServeursSecondaires(const TypeNotifierChangementServeursSecondaires& gestionnaire);
void NotifierChangementServeursSecondaires(TypeGenreModifBU commande, uint32_t identServeur,
                                           TXiServeurSecondaire& serveur);

// The process's list of a table type (the functions above use them).
template <class T>
TListeNotifications<T>& ListeNotifications() {
  static TListeNotifications<T> liste;
  return liste;
}

}  // namespace kc
