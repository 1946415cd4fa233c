// A skinned dialog box alone on the display, for the test on a real X
// server (tests/scripts/boite_dialogue_xvfb.py): caption "Boite de
// dialogue", the buttons Annuler and Valider, a content frame of 360 x 120
// holding a label, the program's skin. Once the box is closed the program
// writes "ShowModal <result>" and ends with 0.
#include <QApplication>
#include <QLabel>

#include <cstdio>

#include "core/object/ObjetInterfacable.h"
#include "ui/controls/dialogs/BoiteDeDialogue.h"
#include "ui/controls/skin/GestionSkin.h"

namespace {

class CadreEssai : public kc::ui::TNvSkinFrame {
 public:
  explicit CadreEssai(QWidget* parent) : TNvSkinFrame(parent) {
    resize(360, 120);
    auto* texte = new QLabel(QStringLiteral("Contenu du cadre"), this);
    texte->move(20, 40);
  }
};

}  // namespace

int main(int argc, char** argv) {
  using namespace kc;
  using namespace kc::ui;
  QApplication application(argc, argv);
  const Intf<IGestionSkin> gestion = NouvelleInterface<IGestionSkin, TGestionSkinOutils>();
  TNvSkinBoiteDeDialogue boite(nullptr, BoutonsBD({TNvBDBouton::NvBCancel, TNvBDBouton::NvBOK}),
                               "Boite de dialogue", gestion->GetSkinData(0), ClasseCadre<CadreEssai>());
  const int resultat = boite.ShowModal();
  std::printf("ShowModal %d\n", resultat);
  std::fflush(stdout);
  return 0;
}
