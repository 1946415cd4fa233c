#pragma once
// Small per-user settings of the product in the settings store: single
// strings under a key path, named session values, remembered window
// placements. app::TRegistre is a plain string reader and writer (distinct
// from core::TRegistre): every operation resets its error flag and message,
// and a failure sets them instead of raising.
//
// The product's root key path (per user) is "Software\Norvel\<product>\<major>.<minor>\".
// Windows are reached through IFenetre and the screen through IEcran, ours;
// until the program has windows only tests implement them.

#include <string>
#include <string_view>
#include <vector>

namespace kc {

struct IInformationApplication;

namespace app {

// Key paths and value names longer than this are refused; a value whose
// UTF-16 form and final NUL take more than kTailleMaxValeur bytes reads as missing.
inline constexpr size_t kLongueurMaxNom = 16383;
inline constexpr size_t kTailleMaxValeur = 16383;

class TRegistre {
 public:
  bool WasError() const { return fWasError; }
  const std::string& ErrorMessage() const { return fErrorMessage; }

  // Writes the string value under the path of the current user's root.
  void EcrireUserClef(std::string_view chemin, std::string_view cle, std::string_view valeur);
  // Reads from the machine root / the current user's root; empty on failure.
  std::string LireClef(std::string_view chemin, std::string_view cle);
  std::string LireUserClef(std::string_view chemin, std::string_view cle);

 private:
  std::string Lire(bool utilisateur, std::string_view chemin, std::string_view cle);
  void Erreur(std::string message);
  bool fWasError = false;
  std::string fErrorMessage;
};

}  // namespace app

// Creates the process-wide registry object and sets the product's root key path.
void InitialiserRegistre(IInformationApplication& information);
// Frees it and clears the root path (end of the program).
void FinaliserRegistre();
// The process-wide object (null before InitialiserRegistre) and the root path.
app::TRegistre* RegistreProcessus();
const std::string& RacineRegistreProduit();

// The value under the product root + "Session" (current user). Before
// InitialiserRegistre nothing is written and reads answer empty.
void EcrireSession(std::string_view cle, std::string_view valeur);
std::string LireSession(std::string_view cle);

struct TRectangle {
  int Gauche = 0, Haut = 0, Droite = 0, Bas = 0;
  int Largeur() const { return Droite - Gauche; }
  int Hauteur() const { return Bas - Haut; }
  bool operator==(const TRectangle&) const = default;
};

// A window, as the placement helpers need it.
class IFenetre {
 public:
  virtual ~IFenetre() = default;
  virtual std::string NomClasse() = 0;
  // Its normal (restored) rectangle and whether it is maximised; false when unreadable.
  virtual bool LirePlacement(bool& maximisee, TRectangle& normal) = 0;
  virtual bool DefinirPlacement(const TRectangle& normal, bool maximisee) = 0;
  // Its current bounds.
  virtual TRectangle Rectangle() = 0;
  // Moves it, keeping its size.
  virtual void Deplacer(int gauche, int haut) = 0;
  // Its owner when that is a form; null otherwise.
  virtual IFenetre* FormeProprietaire() = 0;
};

class IEcran {
 public:
  virtual ~IEcran() = default;
  virtual TRectangle Bureau() = 0;
  virtual TRectangle ZoneDeTravail() = 0;
  // The application's main form; null without one.
  virtual IFenetre* FormePrincipale() = 0;
};

// Remembers "M;T;L;B;R" (M 1 when maximised) under the product root +
// "Windows" + "\" + each element of chemin, value name the class name +
// suffixe. Nothing before InitialiserRegistre or when the placement cannot be read.
void SauverPlacementFenetre(IFenetre& fenetre, const std::vector<std::string>& chemin, std::string_view suffixe);
// Restores a remembered placement that is maximised or lies wholly on the
// desktop (the answer is the placement's success); otherwise places the
// window by positionParDefaut (4 screen centre, 5 desktop centre, 6 main-form
// centre, 7 owner-form centre, any other non-zero value the top-left corner)
// and answers false. False, doing nothing, before InitialiserRegistre.
bool RestaurerPlacementFenetre(IFenetre& fenetre, IEcran& ecran, int positionParDefaut,
                               const std::vector<std::string>& chemin, std::string_view suffixe);

// Close every other window of the program: false until the program has windows.
bool FermerAutresFenetres(IFenetre* fenetreAGarder);
bool FermerAutresFenetresEtSaisies(IFenetre* fenetreAGarder);

}  // namespace kc
