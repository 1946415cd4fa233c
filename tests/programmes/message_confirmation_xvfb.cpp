// A confirmation through the message layer on a real X server, for the test
// tests/scripts/message_confirmation_xvfb.py: the application object made
// by the windows' foundation, the handler stack registered and the skinned
// handler pushed on it as the graphical start-up does, then
// MessageConfirmation. Once the box is answered the program writes
// "MessageConfirmation <result>" and ends with 0.
#include <cstdio>

#include "app/MessagesSimples.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/object/ObjetInterfacable.h"
#include "ui/base/ApplicationGraphique.h"
#include "ui/widgets/messages/GestionMessageSimpleSkin.h"

int main(int argc, char** argv) {
  using namespace kc;
  ui::CreerApplicationGraphique(argc, argv);
  TSingletonDictionnaireExtensions::AjouterExtension(
      IPileGestionMessageSimple::IID, NouvelleInterface<IPileGestionMessageSimple, TPileGestionMessageSimple>());
  ui::EmpilerGestionMessageSimpleSkin();
  const int resultat = MessageConfirmation("Enregistrer les modifications avant de quitter ?", "Fermeture");
  std::printf("MessageConfirmation %d\n", resultat);
  std::fflush(stdout);
  TSingletonDictionnaireExtensions::Finaliser();
  ui::DetruireApplicationGraphique();
  return 0;
}
