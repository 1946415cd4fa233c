/*
 * Keeps the address and port of one server per executable in a section of the application
 * settings. The constructor fixes the lower-case path that serves as key and calls Lire, so the
 * getters answer from fields loaded once and don't go back to the settings. Memoriser changes the
 * fields first, then Ecrire swaps this executable's entry for a new one and saves. Without a
 * persistence object the fields still work, but nothing is loaded or stored.
 */
#include "tools/StockageConnexionServeurPourMaj.h"

#include <filesystem>

#include "platform/Casse.h"



namespace kc {

namespace {

constexpr const char* kSection = "PARAMETRESCONNEXIONCLIENTPOURMAJ";
constexpr int kVersionSection = 2;
constexpr const char* kExecutable = "EXECUTABLE";
constexpr const char* kLocalisation = "Localisation";
constexpr const char* kInfosMemorisees = "INFOSMEMORISEES";
constexpr const char* kAdresseServeur = "ADRESSESERVEUR";
constexpr const char* kPortTcpServeur = "PORTTCPSERVEUR";

// The child element of that name, or none.
platform::TNoeudXml Fils(const platform::TNoeudXml& parent, std::string_view nom) {
  // Looks at direct children only; the first element of that name wins.
  for (const platform::TNoeudXml& f : parent.Fils())
    if (f.Type() == platform::TTypeNoeudXml::Element && f.Nom() == nom) return f;
  return {};
}

// The section's entry for that executable, or none.
platform::TNoeudXml Entree(const platform::TNoeudXml& section, const std::string& localisation) {
  for (const platform::TNoeudXml& f : section.Fils())
    if (f.Type() == platform::TTypeNoeudXml::Element && f.Nom() == kExecutable &&
        f.Attribut(kLocalisation) == localisation)
      return f;
  return {};
}

void AjouterValeur(platform::TNoeudXml& parent, std::string_view nom, std::string_view valeur) {
  // AjouterFils hands back the attached element, and the text goes into that one.
  platform::TNoeudXml e = parent.AjouterFils(parent.Document().CreerElement(nom));
  e.AjouterFils(parent.Document().CreerTexte(valeur));
}

}  // namespace

TStockageConnexionServeurPourMaj::TStockageConnexionServeurPourMaj(Intf<IPersistanceParametresApplicatif> persistance,
                                                                   const std::string& executable)
    : FPersistance(std::move(persistance)) {
  std::string chemin = executable;
  if (chemin.empty()) {
    std::error_code ec;
    // With ec passed, an unreadable link gives an empty path instead of an exception.
    chemin = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  }
  // Entree compares exactly, so the key must have the same case when written and when looked up.
  FLocalisation = platform::MinusculesAscii(chemin);
  Lire();
}

void TStockageConnexionServeurPourMaj::Lire() {
  // Reset first, so that each early return below leaves the state "nothing memorised".
  FInfosMemorisees = false;
  FAdresseServeur.clear();
  FPortTcpServeur.clear();
  if (!FPersistance) return;
  platform::TNoeudXml section;
  int version = 0;
  bool duModele = false;
  // A section flagged duModele counts as absent.
  if (!FPersistance->ChercherSection(kSection, section, version, duModele) || duModele) return;
  platform::TNoeudXml entree = Entree(section, FLocalisation);
  if (!entree) return;
  if (auto n = Fils(entree, kInfosMemorisees)) FInfosMemorisees = platform::MinusculesAscii(n.Texte()) == "true";
  if (auto n = Fils(entree, kAdresseServeur)) FAdresseServeur = n.Texte();
  if (auto n = Fils(entree, kPortTcpServeur)) FPortTcpServeur = n.Texte();
}

void TStockageConnexionServeurPourMaj::Memoriser(const std::string& adresse, const std::string& port) {
  FAdresseServeur = adresse;
  FPortTcpServeur = port;
  // Must be set before Ecrire, which writes the entry only under this flag.
  FInfosMemorisees = true;
  Ecrire();
}

void TStockageConnexionServeurPourMaj::Ecrire() {
  if (!FPersistance) return;
  if (FInfosMemorisees) {
    platform::TNoeudXml section;
    FPersistance->GetSection(kSection, kVersionSection, section, false);
    // Entree returns the first match, so an old entry left in place could hide the new one at the
    // next read.
    if (platform::TNoeudXml ancienne = Entree(section, FLocalisation)) section.RetirerFils(ancienne);
    platform::TNoeudXml entree = section.AjouterFils(section.Document().CreerElement(kExecutable));
    entree.SetAttribut(kLocalisation, FLocalisation);
    AjouterValeur(entree, kInfosMemorisees, FInfosMemorisees ? "true" : "false");
    AjouterValeur(entree, kAdresseServeur, FAdresseServeur);
    AjouterValeur(entree, kPortTcpServeur, FPortTcpServeur);
  }
  // A failed save is reported by the file's own handling.
  FPersistance->Enregistrer();
}

}  // namespace kc
