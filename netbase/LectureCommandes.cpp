/*
 * Runs a block of modification commands against the base given as context. The block is copied
 * into a working stream on which a formatter, made once, reads the commands one after another.
 * Failures to read or to run are journalled and added to a single result, which stays null as long
 * as none occurs.
 */
#include "netbase/LectureCommandes.h"

#include "netbase/Commandes.h"
#include "netbase/ExceptionsNet.h"
#include "netbase/NetBase.h"

namespace kc {

namespace {
constexpr const char* kEntete = "Erreurs de lecture des commandes de modification";

// The message of the first error in the result (itself or below), else empty.
std::string MessageErreur(IResultat* r) {
  // Own message first, then that of the first failing sub-result; if the latter has no text, the
  // parent's message is used.
  if (!r) return {};
  if (r->EstErreur() && !r->GetMessage().empty()) return r->GetMessage();
  for (auto& s : r->GetTousLesResultats())
    if (s->EstErreur()) return s->GetMessage().empty() ? r->GetMessage() : s->GetMessage();
  return {};
}
}  // namespace

// The formatter keeps the address of FStreamTravail, which must therefore stay declared before it:
// built earlier, destroyed later.
TLectureEcritureCommandesModifications::TLectureEcritureCommandesModifications(
    const TListeNetFormatterClass& liste, Intf<IInterface> contexteSerialisation)
    : FListeNetFormatterClass(liste),
      FContexteSerialisation(std::move(contexteSerialisation)),
      FNetFormatter(liste.GetClasseParDefaut()->Creer(&FStreamTravail, nullptr)) {
  FNetFormatter->SetContexte(FContexteSerialisation.get());
}

TLectureEcritureCommandesModifications::~TLectureEcritureCommandesModifications() = default;

Intf<IResultat> TLectureEcritureCommandesModifications::LireCommandes(std::string_view fluxCommandes) {
  Intf<IResultat> erreurs;
  auto signaler = [&erreurs](const std::string& texte) {
    JournaliserAnomalieBase(kEntete, texte);
    AjouterErreurSous(erreurs, kEntete, NouvelleErreur(texte).get());
  };
  // The stream is emptied and refilled, never replaced, since the formatter is bound to it.
  // Without the reset, the tail of a longer earlier block would follow a shorter one.
  FStreamTravail.SetSize(0);
  FStreamTravail.Write(fluxCommandes.data(), static_cast<int64_t>(fluxCommandes.size()));
  FStreamTravail.SetPosition(0);
  try {
    while (FNetFormatter->CommandeSuivante()) {
      Intf<IResultat> erreur;
      TPossede<TCommandeModification> commande = FNetFormatter->LireCommande(erreur);
      try {
        commande->ExecuterCommande(erreur);
      } catch (const std::exception& e) {
        // Caught inside the loop, so one failing command does not stop the next; an exception from
        // the reading itself ends the loop.
        erreur = NouvelleErreur(e.what());
      }
      const std::string message = MessageErreur(erreur.get());
      if (!message.empty()) signaler(message);
    }
    // Bytes left that are no command: the rest of the block is lost.
    if (FStreamTravail.Restant() > 0) signaler("Bloc de commandes illisible après la dernière commande lue");
  } catch (const std::exception& e) {
    signaler(e.what());
  }
  FStreamTravail.SetSize(0);
  return erreurs;
}

}  // namespace kc
