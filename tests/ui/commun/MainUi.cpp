// The main of every UI test program: the environment of the pictures, the
// application object, GoogleTest, then the application object destroyed
// before the units are finalised.
//  - QT_QPA_PLATFORM=offscreen: no display is needed (the tests that open a
//    real window run apart, under xvfb-run);
//  - FONTCONFIG_FILE: the project's file (tests/data/ui/fonts.conf) that
//    sees only the Liberation and DejaVu fonts; 96 logical DPI (the
//    application object's), no scaling and no style taken from the
//    environment;
//  - XDG_RUNTIME_DIR, when unset, a private folder of the test process
//    (Qt warns without one);
//  - a Qt warning, critical message or fatal message fails the test that
//    runs (or the program, when no test runs), but for the offscreen
//    platform saying it cannot pass size hints on (it has no window manager
//    to pass them to), raise a window, set a window mask or grab the
//    keyboard (as a popup menu does).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QtGlobal>
#include <QString>


#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/commun/CheminsEssai.h"
#include "tests/commun/Essais.h"
#include "tests/ui/commun/EssaisUi.h"
#include "ui/base/ApplicationGraphique.h"

namespace kc::essai::ui {

namespace {

std::atomic<int> gMessagesHorsEssai{0};

void SurMessageQt(QtMsgType type, const QMessageLogContext& contexte, const QString& message) {
  // What the offscreen platform cannot do is no fault of the code under test:
  // size hints, raising a window (Qt raises a tooltip window as it shows it),
  // window masks (the widget keeps its mask, which the tests read), grabbing
  // the keyboard (a popup menu grabs it as it opens) or the mouse (a grid
  // list's title hint captures it).
  const bool grave = (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) &&
                     message != QStringLiteral("This plugin does not support propagateSizeHints()") &&
                     message != QStringLiteral("This plugin does not support raise()") &&
                     message != QStringLiteral("This plugin does not support grabbing the keyboard") &&
                     message != QStringLiteral("This plugin does not support grabbing the mouse") &&
                     message != QStringLiteral("This plugin does not support setting window masks");
  (void)contexte;
  std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
  std::fflush(stderr);
  if (!grave) return;
  if (::testing::UnitTest::GetInstance()->current_test_info())
    ADD_FAILURE() << "Qt message: " << message.toStdString();
  else
    ++gMessagesHorsEssai;
}

}  // namespace

void PreparerEnvironnementUi() {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const std::string polices = std::string(KC_TEST_DATA_DIR) + "/ui/fonts.conf";
  ::setenv("FONTCONFIG_FILE", polices.c_str(), 1);
  if (const char* v = std::getenv("XDG_RUNTIME_DIR"); !v || !*v) {
    const std::string dossier = kc::essai::DossierEssais() + "runtime";
    ::mkdir(dossier.c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", dossier.c_str(), 1);
  }
  for (const char* nom : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
                          "QT_ENABLE_HIGHDPI_SCALING", "QT_STYLE_OVERRIDE", "QT_QPA_PLATFORMTHEME",
                          "QT_QPA_FONTDIR", "FONTCONFIG_PATH", "QT_FONT_DPI"})
    ::unsetenv(nom);
}

int MessagesQtHorsEssai() { return gMessagesHorsEssai.load(); }

}  // namespace kc::essai::ui

int main(int argc, char** argv) {
  using namespace kc::essai::ui;
  ::testing::InitGoogleTest(&argc, argv);
  PreparerEnvironnementUi();
  // Before the application object, so that its own messages count; again
  // after it, in place of the handler it may have installed (this one
  // writes to standard error too).
  qInstallMessageHandler(SurMessageQt);
  kc::ui::CreerApplicationGraphique(argc, argv);
  qInstallMessageHandler(SurMessageQt);
  int code = RUN_ALL_TESTS();
  kc::ui::DetruireApplicationGraphique();
  if (MessagesQtHorsEssai() > 0) {
    std::fprintf(stderr, "%d Qt warning(s) outside any test\n", MessagesQtHorsEssai());
    if (code == 0) code = 1;
  }
  return code;
}
