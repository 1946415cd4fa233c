/*
 * Keeps the web service's settings and those of its administration in sections of the
 * application's settings file. The service settings start from the registry, then values found in
 * the file replace them, and a missing section is created from the result. Each setter changes one
 * field and saves at once, rewriting the whole object's settings. The administration settings use
 * the file alone and are not written on loading. Without a persistence object, both classes work
 * in memory only.
 */
#include "modes/ParametresServiceWeb.h"

#include <charconv>

#include "app/LigneDeCommande.h"
#include "core/settings/Registre.h"

namespace kc {

namespace {

constexpr const char* kNomDerniereSauvegarde = "Derniere Sauvegarde";
constexpr const char* kNoeudPort = "PORT";
constexpr const char* kNoeudTailleLimite = "TAILLELIMITE";
constexpr const char* kNoeudAppliquer = "APPLIQUERTAILLELIMITE";
constexpr const char* kNoeudDiffererSoap = "DIFFERERTRAITEMENTSOAP";
constexpr const char* kNoeudDifferer401 = "DIFFERERERREUR401";
constexpr const char* kNoeudConnexionClose = "CONNEXIONCLOSE";
constexpr const char* kNoeudPublication = "PUBLICATIONAUTOMATIQUE";
constexpr const char* kNoeudAdministrable = "ADMINISTRABLE";
constexpr const char* kNoeudPortTcp = "PORTTCP";

// The first child element of that exact name.
platform::TNoeudXml Fils(const platform::TNoeudXml& section, std::string_view nom) {
  for (platform::TNoeudXml n = section.PremierFils(); n; n = n.Suivant())
    if (n.Type() == platform::TTypeNoeudXml::Element && n.Nom() == nom) return n;
  // An empty node tests as false, which is how the callers recognise an absent setting.
  return {};
}

// The node's text as a 32-bit integer (blanks around allowed); false when
// the node is absent or the text is not one.
bool LireEntier(const platform::TNoeudXml& section, std::string_view nom, int32_t& valeur) {
  // valeur is written only on success, so a caller can pass a preset default and keep it when the
  // text is refused.
  platform::TNoeudXml n = Fils(section, nom);
  if (!n) return false;
  std::string texte = n.Texte();
  const size_t debut = texte.find_first_not_of(" \t\r\n");
  if (debut == std::string::npos) return false;
  // Trims both ends: for " 8080 " debut is 1 and the last non-blank is at 4, so 4 characters are
  // kept.
  texte = texte.substr(debut, texte.find_last_not_of(" \t\r\n") + 1 - debut);
  int32_t v = 0;
  const char* fin = texte.data() + texte.size();
  // std::from_chars does not accept a leading plus sign, so it is skipped: "+8" gives 8.
  auto [p, ec] = std::from_chars(texte.data() + (texte[0] == '+' ? 1 : 0), fin, v);
  // The whole text must be consumed: "12a" stops at the letter and is refused, as is a number too
  // large for 32 bits.
  if (ec != std::errc() || p != fin) return false;
  valeur = v;
  return true;
}

// Accepts a number first, any non-zero one meaning true, then the words true and false in two
// spellings. An absent node or any other text, such as "TRUE", leaves valeur as it was.
void LireBooleen(const platform::TNoeudXml& section, std::string_view nom, bool& valeur) {
  int32_t v = 0;
  if (LireEntier(section, nom, v)) {
    valeur = v != 0;
    return;
  }
  platform::TNoeudXml n = Fils(section, nom);
  if (!n) return;
  const std::string texte = n.Texte();
  if (texte == "true" || texte == "True") valeur = true;
  if (texte == "false" || texte == "False") valeur = false;
}

// Appends without looking for a node of the same name. As Fils returns the first match, a section
// filled twice would be read with its older value.
void AjouterNoeud(platform::TNoeudXml& section, const char* nom, const std::string& texte) {
  platform::TNoeudXml n = section.Document().CreerElement(nom);
  n.AjouterFils(section.Document().CreerTexte(texte));
  section.AjouterFils(n);
}

}  // namespace

TParametresServiceWeb::TParametresServiceWeb(Intf<IPersistanceParametresApplicatif> persistance,
                                             std::string cleRegistre)
    : TImplemente(true), FPersistance(std::move(persistance)) {
  // The registry must be read before Charger, which overrides only the values it finds and accepts
  // in the file.
  LireRegistre(cleRegistre);
  // 0 means that no choice is stored, 1 is yes and 2 is no; GetPublicationAutomatique resolves the
  // 0.
  FPublicationAutomatique = 0;
  Charger();
}

void TParametresServiceWeb::LireRegistre(const std::string& cle) {
  core::TRegistre registre;
  registre.Racine = cle;
  // Decided once and passed to each read below, so that all the values are looked up with the same
  // priority.
  const int priorite = registre.PrioriteMachine(kNomDerniereSauvegarde) ? 1 : 0;
  FPort = std::to_string(registre.LireEntierPrioritaire("PortIp", 8080, priorite));
  // The field's current value serves as the default, so a value missing from the registry leaves
  // it unchanged.
  FTailleLimite = registre.LireEntierPrioritaire("TailleLimite", FTailleLimite, priorite);
  FAppliquerTailleLimite = registre.LireEntierPrioritaire("AppliquerTailleLimite", FAppliquerTailleLimite, priorite) != 0;
  FDiffererTraitementSoap =
      registre.LireEntierPrioritaire("DiffererTraitementSoap", FDiffererTraitementSoap, priorite) != 0;
  FDiffererErreur401 = registre.LireEntierPrioritaire("DiffererErreur401", FDiffererErreur401, priorite) != 0;
  FConnexionClose = registre.LireEntierPrioritaire("ConnexionClose", FConnexionClose, priorite) != 0;
}

void TParametresServiceWeb::Charger() {
  if (!FPersistance) return;
  platform::TNoeudXml section;
  int version = 0;
  bool aReecrire = false;
  const bool existe = FPersistance->ChercherSection(kSectionParametresServiceWeb, section, version, aReecrire);
  // A section of another version is not interpreted; the registry's values stay in place.
  if (existe && version == 1) {
    if (platform::TNoeudXml port = Fils(section, kNoeudPort)) {
      const std::string texte = port.Texte();
      // The port is kept as text and only its length is checked here; one that is too long leaves
      // the registry's port.
      if (texte.size() <= kLongueurMaxPort) FPort = texte;
    }
    int32_t taille = 0;
    // A size outside 1 to kTailleLimiteMax is ignored rather than clamped, so 0 keeps the earlier
    // limit.
    if (LireEntier(section, kNoeudTailleLimite, taille) && taille >= 1 && taille <= kTailleLimiteMax)
      FTailleLimite = taille;
    LireBooleen(section, kNoeudAppliquer, FAppliquerTailleLimite);
    LireBooleen(section, kNoeudDiffererSoap, FDiffererTraitementSoap);
    LireBooleen(section, kNoeudDifferer401, FDiffererErreur401);
    LireBooleen(section, kNoeudConnexionClose, FConnexionClose);
  }
  // On a first run this copies the registry's values into the settings file, which has the last
  // word on later starts.
  if (aReecrire || !existe) Sauvegarder();

  platform::TNoeudXml publication;
  if (FPersistance->ChercherSection(kSectionPublicationKC, publication, version, aReecrire) && version == 1 &&
      !aReecrire) {
    int32_t v = 0;
    // Any value outside 0 to 2, or an unreadable one, counts as no choice: a stored 5 becomes 0.
    FPublicationAutomatique = LireEntier(publication, kNoeudPublication, v) && v >= 0 && v <= 2 ? v : 0;
  }
}

void TParametresServiceWeb::Sauvegarder() {
  if (!FPersistance) return;
  platform::TNoeudXml section;
  // The version given here, 1, is the one Charger requires before it reads the values back; change
  // both together.
  FPersistance->GetSection(kSectionParametresServiceWeb, 1, section, true);
  AjouterNoeud(section, kNoeudPort, FPort);
  AjouterNoeud(section, kNoeudTailleLimite, std::to_string(FTailleLimite));
  AjouterNoeud(section, kNoeudAppliquer, FAppliquerTailleLimite ? "1" : "0");
  AjouterNoeud(section, kNoeudDiffererSoap, FDiffererTraitementSoap ? "1" : "0");
  AjouterNoeud(section, kNoeudDifferer401, FDiffererErreur401 ? "1" : "0");
  AjouterNoeud(section, kNoeudConnexionClose, FConnexionClose ? "1" : "0");
  platform::TNoeudXml publication;
  FPersistance->GetSection(kSectionPublicationKC, 1, publication, true);
  AjouterNoeud(publication, kNoeudPublication, std::to_string(FPublicationAutomatique));
  // Called once, after both sections are filled, so a single write covers the two.
  FPersistance->Enregistrer();
}

void TParametresServiceWeb::SetPortIp(const std::string& port) {
  FPort = port;
  Sauvegarder();
}

// ko has to lie within 1 to kTailleLimiteMax to survive a restart, since Charger ignores a stored
// size outside that range.
void TParametresServiceWeb::SetTailleLimite(int32_t ko) {
  FTailleLimite = ko;
  Sauvegarder();
}

void TParametresServiceWeb::SetAppliquerTailleLimite(bool v) {
  FAppliquerTailleLimite = v;
  Sauvegarder();
}

void TParametresServiceWeb::SetDiffererTraitementSoap(bool v) {
  FDiffererTraitementSoap = v;
  Sauvegarder();
}

void TParametresServiceWeb::SetDiffererErreur401(bool v) {
  FDiffererErreur401 = v;
  Sauvegarder();
}

void TParametresServiceWeb::SetConnexionClose(bool v) {
  FConnexionClose = v;
  Sauvegarder();
}

void TParametresServiceWeb::SetPublicationAutomatique(bool v) {
  // A refusal is stored as 2, not 0, so that it still holds when the program is started with the
  // svc parameter.
  FPublicationAutomatique = v ? 1 : 2;
  Sauvegarder();
}

bool TParametresServiceWeb::GetPublicationAutomatique() {
  switch (FPublicationAutomatique) {
    case 1: return true;
    case 2: return false;
    // With no stored choice, publication is automatic exactly when "svc" is on the command line,
    // in either case.
    default: return TLigneDeCommande::ParametrePresentSansCasse("svc");
  }
}

// ---- TParametresServiceWebAdmin

TParametresServiceWebAdmin::TParametresServiceWebAdmin(Intf<IPersistanceParametresApplicatif> persistance)
    : TImplemente(true), FPersistance(std::move(persistance)) {
  Charger();
}

void TParametresServiceWebAdmin::Charger() {
  if (!FPersistance) return;
  platform::TNoeudXml section;
  int version = 0;
  bool duModele = false;
  if (!FPersistance->ChercherSection(kSectionParametresServiceWebAdmin, section, version, duModele)) return;
  if (platform::TNoeudXml port = Fils(section, kNoeudPortTcp)) {
    const std::string texte = port.Texte();
    if (texte.size() <= kLongueurMaxPort) FPortTcp = texte;
  }
  int32_t v = 0;
  // An absent or unreadable node gives 0, which matches Sauvegarder leaving the node out for 0.
  FAdministrable = LireEntier(section, kNoeudAdministrable, v) ? v : 0;
}

void TParametresServiceWebAdmin::Sauvegarder() {
  if (!FPersistance) return;
  platform::TNoeudXml section;
  FPersistance->GetSection(kSectionParametresServiceWebAdmin, 0, section, true);
  // The node is written only when the value is not 0; its absence is read back as 0, so nothing is
  // lost.
  if (FAdministrable != 0) AjouterNoeud(section, kNoeudAdministrable, std::to_string(FAdministrable));
  AjouterNoeud(section, kNoeudPortTcp, FPortTcp);
  FPersistance->Enregistrer();
}

void TParametresServiceWebAdmin::SetPortTcp(const std::string& port) {
  FPortTcp = port;
  Sauvegarder();
}

// Normalises to 1 or 0, whereas Charger keeps whatever integer the file holds.
void TParametresServiceWebAdmin::SetAdministrable(bool valeur) {
  FAdministrable = valeur ? 1 : 0;
  Sauvegarder();
}

}  // namespace kc
