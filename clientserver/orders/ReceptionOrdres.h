#pragma once
// What a process does with a network order that arrives, on either side of a
// connection:
//   - the allow-list: only the order classes that the units declaring what a
//     peer may send registered as receivable are read; the class read is the
//     one the block names (an object of another class is refused before it
//     is built);
//   - reading the order in request mode with its interlocutor's context,
//     running it (with the caller's before and after hooks), and writing the
//     reply, or a TOrdreDeclencherException when the run or the writing
//     failed. An exception that asks the server to stop propagates.
// The bytes come from the network: nothing runs before the class is checked.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "clientserver/orders/OrdresReseau.h"

namespace kc {

// Registers an order class as receivable from a peer (can run again).
void DeclarerOrdreRecevable(TClasse classe);
template <class C>
void DeclarerOrdreRecevable() {
  TObjetSerialisable::GarantirMetaInfoClasse<C>();
  DeclarerOrdreRecevable(&C::ClasseInfo());
}
void RetirerOrdreRecevable(TClasse classe);
// The receivable class registered under the name (any case); null otherwise.
TClasse ClasseOrdreRecevable(std::string_view nom);
// The text of the reply that a refused order gets.
inline constexpr const char* kMsgReponseForcee = " Réponse forcée sur requete non autorisée";

struct TOrdreRecu {
  TClasse Classe = nullptr;
  const uint8_t* Octets = nullptr;
  size_t Taille = 0;
  Intf<IInterlocuteur> Interlocuteur;
  int32_t IdentConnexion = 0;
};

// The reply to send for an order that was run.
struct TReponseOrdre {
  std::string Nom;
  std::vector<uint8_t> Octets;
};

// Reads an order that arrived as the class given (an object of another class
// is refused, EReadError); reponseAttendue is its first byte (true when
// unreadable).
TPossede<TOrdreReseau> LireOrdreRecu(TClasse classe, const uint8_t* octets, size_t taille, IInterface* contexte,
                                     bool& reponseAttendue);
// Reads the order as its class (reply-expected byte, then the order in
// request mode, with the interlocutor's context), sets its interlocutor and
// connection ident, runs avant, ExecuterOrdre, apres (also after a failed
// run). When a reply is expected, repondre gets it: the order in reply mode,
// or a TOrdreDeclencherException made from the failure (the order is freed
// before). An exception that asks the server to stop is raised again after
// its reply; other exceptions stop here.
void ExecuterOrdreRecu(const TOrdreRecu& recu, const std::function<void(TOrdreReseau&)>& avant,
                       const std::function<void(TOrdreReseau&)>& apres,
                       const std::function<void(const TReponseOrdre&)>& repondre);
// The reply of an order: written in reply mode; when that raises, the
// exception order instead.
TReponseOrdre EcrireReponseOuException(TOrdreReseau& ordre, IInterface* contexte);
TReponseOrdre ReponseException(Exception& exception, IInterface* contexte);

}  // namespace kc
