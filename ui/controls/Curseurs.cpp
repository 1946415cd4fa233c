/*
 * Loads numbered cursor pictures into one table shared by the whole program and hands them to
 * widgets. The start-up hook fills the table; until then, or after it is emptied, widgets get the
 * arrow.
 */
#include "ui/controls/Curseurs.h"

#include <QCursor>
#include <QPixmap>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

#include "ui/base/ApplicationGraphique.h"

namespace kc::ui {

namespace curseurs_numerotes {

// The position gives the number, less one, so inserting a name in the middle renumbers those after
// it. A list shorter than the count would end in null pointers.
constexpr std::array<const char*, NombreCurseursNumerotes> Noms{
    "CurseurDoubleClic",
    "CurseurClicDroit",
    "CurseurFlecheAvecPoigneeVersLeBas",
    "CurseurFlecheAvecPoigneeVersLeHaut",
    "CurseurFlecheAvecPoigneeDoubleVerticale",
    "CurseurFlecheAvecPoigneeVersLaDroite",
    "CurseurFlecheAvecPoigneeVersLaGauche",
    "CurseurFlecheAvecPoigneeDoubleHorizontale",
    "CurDeplacerFichier",
    "CurRangerFichier",
    "CurDetruireFichier",
    "CurseurAbsence",
    "CurseurRetard",
    "CurseurEclusion",
    "CurseurSensInterdit",
    "CurseurPinceau",
    "CurseurPinceauBleu",
    "CurseurPinceauMagenta",
    "CurseurPinceauViolet",
    "CurseurPinceauBleuClair",
    "CurseurPinceauOrange",
    "CurseurPinceauRouge",
    "CurseurPinceauVert",
    "CurseurCliclong",
    "CurseurMainOuverte",
    "CurseurCreationCours",
    "CurseurInfirmerie",
    "CurseurClic",
    "CurseurPinceauGris",
    "CurseurAssistantActive",
    "CurseurPeriodeCloturee",
    "CurseurPinceauBlanc",
    "CurseurCtrl+Clic",
    "CurseurInclureDans",
    "CurseurDeplacerIci",
    "CurseurCalcul2",
    "CurseurDevoirCloture",
};

struct TTable {
  std::array<std::optional<QCursor>, NombreCurseursNumerotes> Curseurs;
  bool Enregistres = false;
};

TTable& Table() {
  // Built on the first call, so it can be reached from static initialisers in any order; its empty
  // slots create no QCursor before the application exists.
  static TTable table;
  return table;
}

bool NumeroValide(int numero) { return numero >= 1 && numero <= NombreCurseursNumerotes; }

}  // namespace curseurs_numerotes

std::string NomCurseur(int numero) {
  return curseurs_numerotes::NumeroValide(numero) ? curseurs_numerotes::Noms[size_t(numero - 1)] : "";
}

void InstallerEnregistrementCurseurs() {
  // Setting an empty hook is how the previous one is obtained; the wrapper below then keeps it.
  std::function<void()> precedent = DefinirSurInitialisation({});
  DefinirSurInitialisation([precedent = std::move(precedent)] {
    if (precedent) precedent();
    EnregistrerCurseurs();
  });
}

void EnregistrerCurseurs() {
  auto& table = curseurs_numerotes::Table();
  for (int numero = 1; numero <= NombreCurseursNumerotes; ++numero) {
    auto& curseur = table.Curseurs[size_t(numero - 1)];
    // Emptied first, so that a second filling keeps no old cursor whose picture no longer loads.
    curseur.reset();
    QPixmap image;
    if (image.load(QStringLiteral(":/cursor/") + QString::fromUtf8(curseurs_numerotes::Noms[size_t(numero - 1)]),
                   "PNG"))
      curseur.emplace(image);
  }
  // Set even if no picture was loaded: it tells that the filling ran, not that cursors exist.
  table.Enregistres = true;
}

bool CurseursEnregistres() { return curseurs_numerotes::Table().Enregistres; }

void OublierCurseurs() {
  auto& table = curseurs_numerotes::Table();
  for (auto& curseur : table.Curseurs) curseur.reset();
  table.Enregistres = false;
}

bool CurseurAvecImage(int numero) {
  // The range test must come first, as 0 would index far outside the array.
  return curseurs_numerotes::NumeroValide(numero) &&
         curseurs_numerotes::Table().Curseurs[size_t(numero - 1)].has_value();
}

void AppliquerCurseur(QWidget& controle, int numero) {
  if (CurseurAvecImage(numero))
    controle.setCursor(*curseurs_numerotes::Table().Curseurs[size_t(numero - 1)]);
  else
    controle.setCursor(Qt::ArrowCursor);
}

}  // namespace kc::ui
