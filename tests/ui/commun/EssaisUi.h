#pragma once
// What the main of the UI test programs (MainUi.cpp) sets up, for a test
// that needs to know it.

namespace kc::essai::ui {

// Sets the environment of the offscreen pictures: platform, fonts, DPI
// (done by main before the application object exists).
void PreparerEnvironnementUi();
// Qt warnings (or worse) seen while no test was running.
int MessagesQtHorsEssai();

}  // namespace kc::essai::ui
