#pragma once
// TNotificationsReseau: the command by which the data server broadcasts the
// modifications committed on its base; a client applies them to its local
// copy with the modification-command reader of the base its connection
// serves (the serialisation context's "NetBase"). It is a modification
// command: a data client keeps it while the base update is locked.
// Wire (after the command's own fields): Int32 total length, then the
// serialised commands marked ACS_DiffusionClient, in order (byte layout:
// docs/formats/ordres-reseau.md). The length comes from the network: it is
// checked against the bytes left before anything is allocated.

#include <string>
#include <vector>

#include "clientserver/orders/ConnexionClientServeur.h"
#include "model/TransactionBase.h"
#include "netbase/LectureCommandes.h"

namespace kc {

class TNotificationsReseau : public TImplemente<TCommandeReseau, ICommandeModification> {
  KC_CLASSE(TNotificationsReseau, TCommandeReseau)

 public:
  using TImplemente::TImplemente;

  // Writes the commands to broadcast, then clears every record and empties
  // the array.
  void EcrireRequete(IFormatter* formateur) override;
  // With a formatter that has a context: keeps the reader of the context's
  // base, then the bytes; without one, reads nothing.
  void LireRequete(IFormatter* formateur) override;
  // The bytes received, when there are any and a reader, applied to the base.
  void Executer(Intf<IResultat>& resultat) override;

  std::vector<TypeCommandeSerialisee> FCommandes;
  std::string FOctets;
  TLectureEcritureCommandesModifications* FLecture = nullptr;
};

// Registers the class as receivable (can run again).
void InitialiserUnitesNotificationsReseau();

}  // namespace kc
