// The numbered cursors: the table filled when the application object was
// created; every number from 1 to 37, with no picture in the program, gives
// the default arrow without error, as does a number outside the table; an
// initialisation hook set before the registration runs before it.
#include <gtest/gtest.h>

#include <QCursor>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "ui/base/ApplicationGraphique.h"
#include "ui/controls/Curseurs.h"

namespace essai_ui_controls_curseurs {

using namespace kc::ui;

TEST(Curseurs, TableRempliePuisFlecheParDefautPourChaqueNumero) {
  OublierCurseurs();
  EnregistrerCurseurs();
  ASSERT_TRUE(CurseursEnregistres());
  QWidget controle;
  controle.setCursor(Qt::CrossCursor);
  for (int numero = 1; numero <= NombreCurseursNumerotes; ++numero) {
    SCOPED_TRACE(numero);
    EXPECT_FALSE(NomCurseur(numero).empty());
    EXPECT_FALSE(CurseurAvecImage(numero));
    controle.setCursor(Qt::CrossCursor);
    AppliquerCurseur(controle, numero);
    EXPECT_EQ(controle.cursor().shape(), Qt::ArrowCursor);
  }
  for (int numero : {0, -1, NombreCurseursNumerotes + 1}) {
    SCOPED_TRACE(numero);
    EXPECT_EQ(NomCurseur(numero), "");
    controle.setCursor(Qt::CrossCursor);
    AppliquerCurseur(controle, numero);
    EXPECT_EQ(controle.cursor().shape(), Qt::ArrowCursor);
  }
}

TEST(Curseurs, NomsDesNumeros) {
  const struct {
    int Numero;
    const char* Nom;
  } cas[] = {
      {1, "CurseurDoubleClic"},  {2, "CurseurClicDroit"},      {9, "CurDeplacerFichier"},
      {14, "CurseurEclusion"},   {24, "CurseurCliclong"},      {33, "CurseurCtrl+Clic"},
      {36, "CurseurCalcul2"},    {37, "CurseurDevoirCloture"},
  };
  for (const auto& c : cas) EXPECT_EQ(NomCurseur(c.Numero), c.Nom) << c.Numero;
}

TEST(Curseurs, UnCrochetAnterieurPasseAvantLEnregistrement) {
  std::vector<std::string> ordre;
  std::function<void()> sauve = DefinirSurInitialisation({});
  DefinirSurInitialisation([&ordre] { ordre.push_back(CurseursEnregistres() ? "avant, table remplie" : "avant"); });
  OublierCurseurs();
  InstallerEnregistrementCurseurs();
  const std::function<void()> chaine = DefinirSurInitialisation(std::move(sauve));
  ASSERT_TRUE(chaine);
  chaine();
  EXPECT_EQ(ordre, std::vector<std::string>{"avant"});
  EXPECT_TRUE(CurseursEnregistres());
}

}  // namespace essai_ui_controls_curseurs
