// A skinned rounded form alone on the display, for the test on a real X
// server (tests/scripts/forme_xvfb.py): caption "Forme arrondie", help,
// maximise and close buttons, the program's skin. The program ends with 0
// once the form is closed (Escape, its close button).
#include <QApplication>

#include "core/object/ObjetInterfacable.h"
#include "ui/controls/FormArrondie.h"
#include "ui/controls/skin/GestionSkin.h"

int main(int argc, char** argv) {
  using namespace kc;
  using namespace kc::ui;
  QApplication application(argc, argv);
  const Intf<IGestionSkin> gestion = NouvelleInterface<IGestionSkin, TGestionSkinOutils>();
  TNvSkinFormArrondie forme;
  forme.SetCaption("Forme arrondie");
  forme.SetAide(true);
  forme.SetMaximiser(true);
  forme.SetNvSkinData(gestion->GetSkinData(0));
  forme.show();
  return QApplication::exec();
}
