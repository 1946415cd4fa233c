#pragma once
// The numbered mouse cursors: a control asks for a cursor by number (1 to
// 37, each with a name) and the screen's cursor table gives it.
//  - The table is filled once the application object exists (its
//    initialisation hook, ui/base/ApplicationGraphique.h): for each number,
//    the picture ":/cursor/<name>" of the program's resources (a PNG, its
//    hot spot at its centre). This unit chains itself onto the hook when the
//    program starts, after the hooks set before it, which still run first.
//  - The program holds no cursor picture yet: a number without a picture,
//    or outside 1 to 37, gives the default arrow, never an error.
// Main thread only.

#include <string>

class QWidget;

namespace kc::ui {

inline constexpr int NombreCurseursNumerotes = 37;

// The number's resource name ("CurseurDoubleClic" for 1); empty outside 1
// to 37.
std::string NomCurseur(int numero);

// Chains the registration onto the application's initialisation hook: the
// previous hook first, then EnregistrerCurseurs. Done once at start-up.
void InstallerEnregistrementCurseurs();
// Fills the table from the resources (what the hook runs).
void EnregistrerCurseurs();
// Whether the table has been filled since the start (or OublierCurseurs).
bool CurseursEnregistres();
// Empties the table.
void OublierCurseurs();

// Whether the table holds a picture for the number.
bool CurseurAvecImage(int numero);
// Gives the widget the number's cursor (the default arrow without a picture).
void AppliquerCurseur(QWidget& controle, int numero);

}  // namespace kc::ui
