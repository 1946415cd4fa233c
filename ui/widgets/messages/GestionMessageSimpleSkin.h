#pragma once
// The skinned message handler: every plain message of the program becomes a
// message box (information and error: an information box; confirmation: a
// confirmation box; help: the help box; other kinds: a skinned dialog box
// with the requested buttons and the title as caption), shown with the
// skin data of skin 1 when the skin manager is registered.
//  - Buttons: bit 0 Oui, 1 Non, 2 Annuler, 3 Valider when the set is
//    exactly bits 2 and 3 (else Fermer), 4 Réessayer, 6 Oui pour tous,
//    7 Non pour tous; bits 5 and 8 show nothing.
//  - A request not to show answers at once, as when nobody can see it: No
//    when the buttons offer it, else Annuler, else OK; never Yes.
//  - Without an embedded control: the title in bold over the text (the
//    help box and the other kinds take the title as caption); option A
//    adjusts the frame's width to the longest line (at least 300, each line
//    + 30, the bold title + 30); option C 1 or 2 forces queueing off or on.
//  - With one: the control is borrowed, fills the box's content, and goes
//    back to its parent, place and geometry once the box closes.
//  - Option B (wait) goes to the box's Afficher. A box is freed once it is
//    closed; one queued without wait frees itself when it closes.
//  - With a delay: the countdown boxes, closing by themselves (0 then).
// Main thread only: the message layer answers other threads itself.

#include <cstdint>
#include <string>

#include "app/MessagesSimples.h"
#include "ui/controls/dialogs/BoiteDeDialogue.h"

namespace kc::ui {

// The dialog-box buttons of a message's button bits.
TNvBDBoutons BoutonsDeMessage(uint16_t ABoutons);
// The width of a message's frame when adjusted to its text and title.
int LargeurMessageAjustee(const std::string& ATexte, const std::string& ATitre);

class TGestionMessageSimpleSkin : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  explicit TGestionMessageSimpleSkin(bool AValeur) : FValeur(AValeur) {}

  int AfficherMessage(bool afficher, const std::string& message, const std::string& titre, uint8_t genre,
                      uint16_t boutons, TControleFenetre* controle, uint8_t optionA, uint8_t optionB,
                      uint8_t optionC) override;
  int AfficherMessageAvecDelai(const std::string& message, const std::string& titre, uint32_t delaiMs, uint8_t genre,
                               uint16_t boutons, uint8_t optionB, uint8_t optionC) override;
  bool MessageEnCours() override { return FValeur; }

 private:
  bool FValeur;
};

// Pushes a TGestionMessageSimpleSkin on the registered handler stack (none
// registered: nothing). Called once the Qt application object exists.
void EmpilerGestionMessageSimpleSkin();

}  // namespace kc::ui
