#pragma once
// The launcher's main window, its beginning: a top-level window whose client
// area below the menu bar is 834 × 549 pixels, its caption the application's
// title, and the menu "Fichier" > "Quitter" (Ctrl+Q). "Quitter" closes the
// window; a closed window (by "Quitter", the window manager or Fermer) fires
// SurFermeture once, which ends the launcher. The connection settings, the
// planning list and the status band come later; it starts no search.
// Main thread only; the application object must exist (kc::ui::
// CreerApplicationGraphique) for as long as the window does.

#include <functional>
#include <memory>
#include <string>

class QMainWindow;

namespace kc::ui {

class TEcranClientModeLanceur {
 public:
  static constexpr int kLargeurClient = 834;
  static constexpr int kHauteurClient = 549;

  // Built hidden, with its caption.
  explicit TEcranClientModeLanceur(const std::string& titre);
  ~TEcranClientModeLanceur();
  TEcranClientModeLanceur(const TEcranClientModeLanceur&) = delete;
  TEcranClientModeLanceur& operator=(const TEcranClientModeLanceur&) = delete;

  void Afficher();
  // Closes the window as "Quitter" does.
  void Fermer();
  bool Visible() const;

  // The caption: the application's title, then, when a user is connected,
  // " - ", the user's text, a blank and "connecté".
  void MettreAJourCaption(const std::string& titreApplication, const std::string& utilisateur = {});
  std::string Caption() const;

  // Fired once when the window has closed.
  std::function<void()> SurFermeture;

  // The Qt window, for the tests and for the windows built over this one.
  QMainWindow& Fenetre() const;

 private:
  class TFenetre;
  std::unique_ptr<TFenetre> F;
};

}  // namespace kc::ui
