/*
 * Reads and writes small strings in the settings store, and builds session values and remembered
 * window placements on top of that. The free functions share one TRegistre and one root path, both
 * held in gEtat, and do nothing until InitialiserRegistre has installed them. A store failure is
 * left in the shared object's error flag, which the next read or write resets, so WasError must be
 * consulted right after the call it concerns.
 */
#include "app/parametres/ObjRegistre.h"

#include <memory>

#include "app/InformationApplication.h"
#include "app/langue/ChainesRessources.h"
#include "core/object/ClasseFinalisable.h"
#include "core/text/Conversions.h"
#include "core/text/Format.h"
#include "platform/MagasinReglages.h"
#include "platform/Utf16.h"

namespace kc {

namespace app {

void TRegistre::Erreur(std::string message) {
  fWasError = true;
  fErrorMessage = std::move(message);
}

void TRegistre::EcrireUserClef(std::string_view chemin, std::string_view cle, std::string_view valeur) {
  fWasError = false;
  fErrorMessage.clear();
  const auto racine = platform::TRacineReglages::Utilisateur;
  // The key is created before the value is written into it. The length test comes first, so an
  // overlong path never reaches the store.
  if (chemin.size() > kLongueurMaxNom || platform::TMagasinReglages::CreerCle(racine, chemin) != platform::kReglageOk) {
    Erreur(Format(rs::ObjRegistre_RS_CreateKeyEchec(), {std::string(chemin)}));
    return;
  }
  platform::TValeurReglage v;
  v.Chaine = std::string(valeur);
  if (cle.size() > kLongueurMaxNom ||
      platform::TMagasinReglages::EcrireValeur(racine, chemin, cle, v) != platform::kReglageOk)
    Erreur(Format(rs::ObjRegistre_RS_SetValueEchec(), {std::string(chemin), std::string(cle)}));
}

// Opening the key first separates two failures: a path that cannot be opened gets one message, a
// value that cannot be read under it gets another.
std::string TRegistre::Lire(bool utilisateur, std::string_view chemin, std::string_view cle) {
  fWasError = false;
  fErrorMessage.clear();
  const auto racine = utilisateur ? platform::TRacineReglages::Utilisateur : platform::TRacineReglages::Machine;
  if (chemin.size() > kLongueurMaxNom || platform::TMagasinReglages::OuvrirCle(racine, chemin) != platform::kReglageOk) {
    Erreur(Format(rs::ObjRegistre_RS_OpenKeyEchec(), {std::string(chemin)}));
    return {};
  }
  platform::TValeurReglage v;
  std::string texte;
  bool lu = cle.size() <= kLongueurMaxNom &&
            platform::TMagasinReglages::LireValeur(racine, chemin, cle, v) == platform::kReglageOk;
  if (lu) {
    // An integer value is answered as decimal text, so 42 reads as "42". On the size limit below,
    // 8190 UTF-16 units take (8190 + 1) * 2 = 16382 bytes and pass, while 8191 units take 16384
    // and are refused.
    texte = v.Genre == platform::TValeurReglage::TGenre::Entier ? std::to_string(v.Entier) : v.Chaine;
    // The value and its final NUL must fit the reading buffer, counted in UTF-16.
    lu = (platform::LongueurUtf16(texte) + 1) * 2 <= kTailleMaxValeur;
  }
  // An overlong name, a failed read and an oversized value all end here with the same message.
  if (!lu) {
    Erreur(Format(rs::ObjRegistre_RS_CleIntrouvable(), {std::string(cle), std::string(chemin)}));
    return {};
  }
  const size_t nul = texte.find('\0');  // the text up to its first NUL
  return nul == std::string::npos ? texte : texte.substr(0, nul);
}

std::string TRegistre::LireClef(std::string_view chemin, std::string_view cle) { return Lire(false, chemin, cle); }
std::string TRegistre::LireUserClef(std::string_view chemin, std::string_view cle) { return Lire(true, chemin, cle); }

}  // namespace app

namespace {

// The object and its root path share one lifetime, so neither can be present without the other.
struct TEtatRegistre {
  app::TRegistre Registre;
  std::string Racine;
};
constinit TEtatSingleton<TEtatRegistre> gEtat(&FinaliserRegistre);

app::TRegistre* Registre() { return gEtat.Existant() ? &gEtat.Existant()->Registre : nullptr; }
// Answers a reference even with no state installed, hence the static empty string. A reference
// into the state must not be kept across FinaliserRegistre or a new InitialiserRegistre.
const std::string& Racine() {
  static const std::string vide;
  return gEtat.Existant() ? gEtat.Existant()->Racine : vide;
}

// The root already ends with a backslash, so {"A", "B"} gives the root followed by "Windows\A\B".
std::string CheminPlacement(const std::vector<std::string>& chemin) {
  std::string p = Racine() + "Windows";
  for (const std::string& e : chemin) p += "\\" + e;
  return p;
}

// Empty parts are kept: "1;;3" gives three parts and an empty text gives one. Five parts therefore
// mean exactly four semicolons.
std::vector<std::string> Decouper(const std::string& texte) {
  std::vector<std::string> parties;
  size_t debut = 0;
  for (size_t p; (p = texte.find(';', debut)) != std::string::npos; debut = p + 1) parties.push_back(texte.substr(debut, p - debut));
  parties.push_back(texte.substr(debut));
  return parties;
}

}  // namespace

// A repeated call replaces the earlier state, which is released before the new one is installed;
// pointers from RegistreProcessus must be fetched again afterwards.
void InitialiserRegistre(IInformationApplication& information) {
  const std::string version = TypeVersion(information.GetVersion(), 2).EnChaine(".");
  gEtat.Liberer();
  gEtat.Installer(std::make_unique<TEtatRegistre>(
      TEtatRegistre{{}, "Software\\Norvel\\" + information.GetNomProduit() + "\\" + version + "\\"}));
}

void FinaliserRegistre() { gEtat.Liberer(); }

app::TRegistre* RegistreProcessus() { return Registre(); }
const std::string& RacineRegistreProduit() { return Racine(); }

void EcrireSession(std::string_view cle, std::string_view valeur) {
  if (Registre()) Registre()->EcrireUserClef(Racine() + "Session", cle, valeur);
}

// An empty answer can be a stored empty string, a failed read or a missing registry object; the
// error flag of RegistreProcessus tells the first two apart.
std::string LireSession(std::string_view cle) {
  return Registre() ? Registre()->LireUserClef(Racine() + "Session", cle) : std::string();
}

void SauverPlacementFenetre(IFenetre& fenetre, const std::vector<std::string>& chemin, std::string_view suffixe) {
  if (!Registre()) return;
  bool maximisee = false;
  TRectangle r;
  if (!fenetre.LirePlacement(maximisee, r)) return;
  // The order is top, left, bottom, right, unlike the field order of TRectangle. A normal window
  // with Gauche 20, Haut 10, Droite 420 and Bas 310 is stored as "0;10;20;310;420".
  const std::string valeur = std::string(maximisee ? "1" : "0") + ";" + std::to_string(r.Haut) + ";" +
                             std::to_string(r.Gauche) + ";" + std::to_string(r.Bas) + ";" + std::to_string(r.Droite);
  Registre()->EcrireUserClef(CheminPlacement(chemin), fenetre.NomClasse() + std::string(suffixe), valeur);
}

// An answer of false does not mean the window stayed put, since the default positions move it and
// still answer false.
bool RestaurerPlacementFenetre(IFenetre& fenetre, IEcran& ecran, int positionParDefaut,
                               const std::vector<std::string>& chemin, std::string_view suffixe) {
  if (!Registre()) return false;
  app::TRegistre& registre = *Registre();
  const std::string valeur = registre.LireUserClef(CheminPlacement(chemin), fenetre.NomClasse() + std::string(suffixe));
  bool maximiseeActuelle = false;
  TRectangle actuel;
  // The error flag belongs to the read just above, so no other registry call may come between
  // them.
  if (!registre.WasError() && fenetre.LirePlacement(maximiseeActuelle, actuel)) {
    const std::vector<std::string> parties = Decouper(valeur);
    if (parties.size() == 5) {
      int32_t n[5];
      for (int i = 0; i < 5; ++i)
        if (!TryStrToInt(parties[static_cast<size_t>(i)], n[i])) return false;
      // Puts the stored top, left, bottom, right back into TRectangle's order of left, top, right,
      // bottom.
      const TRectangle r{n[2], n[1], n[4], n[3]};
      const TRectangle b = ecran.Bureau();
      // Edges are inclusive: a window that exactly fills the desktop passes, one that overhangs by
      // a single pixel does not. A maximised placement skips this test.
      const bool surBureau = r.Gauche >= b.Gauche && r.Haut >= b.Haut && r.Droite <= b.Droite && r.Bas <= b.Bas;
      if (n[0] != 0 || surBureau) return fenetre.DefinirPlacement(r, n[0] != 0);
    }
  }
  if (positionParDefaut == 0) return false;
  const TRectangle f = fenetre.Rectangle();
  const TRectangle zone = ecran.ZoneDeTravail();
  // Centring an 800 wide window on an area from 0 to 1920 gives a left edge of (1920 - 800) / 2 =
  // 560. A window larger than the area gets a negative offset, which dansZone corrects so that it
  // starts no further left or higher than the work area.
  auto centrer = [&](const TRectangle& sur, bool dansZone) {
    int gauche = sur.Gauche + (sur.Largeur() - f.Largeur()) / 2;
    int haut = sur.Haut + (sur.Hauteur() - f.Hauteur()) / 2;
    if (dansZone) {
      if (gauche < zone.Gauche) gauche = zone.Gauche;
      if (haut < zone.Haut) haut = zone.Haut;
    }
    fenetre.Deplacer(gauche, haut);
  };
  switch (positionParDefaut) {
    case 4: centrer(zone, true); break;
    case 5: centrer(ecran.Bureau(), false); break;
    case 6:
    case 7: {
      // With no main or owner form, the window is centred on the work area instead.
      IFenetre* forme = positionParDefaut == 6 ? ecran.FormePrincipale() : fenetre.FormeProprietaire();
      centrer(forme ? forme->Rectangle() : zone, true);
      break;
    }
    default: fenetre.Deplacer(0, 0); break;
  }
  return false;
}

bool FermerAutresFenetres(IFenetre*) { return false; }
bool FermerAutresFenetresEtSaisies(IFenetre*) { return false; }

}  // namespace kc
