/*
 * Keeps the main loop turning while the main thread waits for another thread. Each Patienter call
 * handles one message or does idle work and then sleeps, while Reveiller and Interrompre end that
 * sleep from any thread by posting to the loop.
 */
#include "app/AttenteRetourAsynchrone.h"

#include <utility>

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "platform/BouclePrincipale.h"

namespace kc {

namespace {
TDesactivationFenetres& CrochetDesactivationFenetres() {
  static TDesactivationFenetres crochet;
  return crochet;
}
}  // namespace

void InstallerDesactivationFenetres(TDesactivationFenetres desactivation) {
  CrochetDesactivationFenetres() = std::move(desactivation);
}

std::shared_ptr<void> DesactiverFenetresTache() {
  const TDesactivationFenetres& crochet = CrochetDesactivationFenetres();
  return crochet ? crochet() : nullptr;
}

void TAttenteRetourAsynchrone::DesactiverFenetres(bool desactiver) {
  if (!desactiver) {
    // Dropping the object is what enables the windows again.
    FFenetresDesactivees.reset();
    FDesactivees = false;
    return;
  }
  // Already disabled: the windows stay in the first list.
  if (FDesactivees) return;
  FFenetresDesactivees = DesactiverFenetresTache();
  // Kept apart from the pointer, which stays null when no hook is installed.
  FDesactivees = true;
}

void TAttenteRetourAsynchrone::Patienter(bool& traitee) {
  // The flag is not cleared here, so later steps on this object raise too.
  if (FInterrompu) throw EAbort(rs::ClientHttp_RS_TraitementInterrompu());
  platform::TBouclePrincipale& boucle = platform::TBouclePrincipale::Instance();
  if (boucle.Termine()) throw EAbort(rs::AttenteRetourAsynchrone_RS_FermetureEnCours());
  traitee = boucle.TraiterUnMessage();
  if (!traitee) {
    // Idle: the idle work first, then the wait for the next message (which
    // the next step handles).
    const bool fini = boucle.SurInactivite ? boucle.SurInactivite() : true;
    if (fini) boucle.AttendreMessage();
  }
  // The message just handled may have been the quit request.
  if (boucle.Termine()) throw EAbort(rs::AttenteRetourAsynchrone_RS_FermetureEnCours());
}

void TAttenteRetourAsynchrone::Reveiller() {
  platform::TBouclePrincipale::Instance().Poster([] {});
}

void TAttenteRetourAsynchrone::Interrompre() {
  // Set before the wake-up; otherwise the main thread could wake, find the flag still false and
  // sleep again.
  FInterrompu = true;
  Reveiller();
}

Intf<IAttenteRetourAsynchrone> InstancierAttenteRetourAsynchrone() {
  return NouvelleInterface<IAttenteRetourAsynchrone, TAttenteRetourAsynchrone>();
}

}  // namespace kc
