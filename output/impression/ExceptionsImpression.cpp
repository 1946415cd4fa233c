/*
 * Sorts a caught exception by its dynamic type, shows the message of some, and tells the caller
 * whether it was handled.
 */
#include "output/impression/ExceptionsImpression.h"

#include "app/MessagesSimples.h"

namespace kc {

bool TExceptionImpression::Traiter(const std::exception& e) {
  if (dynamic_cast<const EExceptionImpressionInterruption*>(&e)) return true;
  if (auto aucune = dynamic_cast<const EExceptionImpressionAucuneDonnee*>(&e)) {
    MessageErreur(aucune->Message());
    return true;
  }
  // Must stay before the announced test: this class derives from that one and would otherwise show
  // its message.
  if (dynamic_cast<const EExceptionImpressionErreur*>(&e)) return true;
  if (auto annoncee = dynamic_cast<const EExceptionImpressionAnnoncee*>(&e)) {
    MessageErreur(annoncee->Message());
    return true;
  }
  return false;
}

}  // namespace kc
