/*
 * Keeps a copy of the settings document for each program version and finds the one a newer version
 * can start from. Construction first moves models left in the former folder. Sauvegarder writes
 * the current version's file; Recuperer asks ChercherModele for the greatest older one, loads it
 * and checks its root. NomFichierModele and LireNomModele are two sides of one name format and
 * must change together. The folder is asked for again at each operation, and an empty path stands
 * for "not available" throughout.
 */
#include "clientserver/session/RecuperateurConfiguration.h"

#include <charconv>
#include <filesystem>
#include <utility>

#include "app/JournalEvenements.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/text/Format.h"
#include "platform/Chemins.h"
#include "platform/Fichiers.h"

namespace kc {

namespace fs = std::filesystem;

namespace {

// Without a registered journal the message is dropped; callers need not check for one.
void Journaliser(const std::string& description, const std::string& detail) {
  Intf<IJournauxEvenements> journaux;
  if (TSingletonDictionnaireExtensions::TryGet(journaux) && journaux)
    journaux->Ecrire("Application", cPrioriteAnomalie, description, detail, 1);
}

// The whole text must be an integer: "12" passes, while "12a", " 1" and "+1" fail. valeur may
// already be changed when the result is false ("12a" leaves 12), so callers must not use it then.
bool LireEntier(std::string_view texte, int& valeur) {
  if (texte.empty()) return false;
  const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
  return erreur == std::errc() && fin == texte.data() + texte.size();
}

// The folder of the level for all users, sub-folder included; empty when
// the service raises or has nothing.
std::string Dossier(IDossierSpecial* dossiers, TypeNiveauDossierSpecial niveau, uint8_t options,
                    const std::string& sousDossier) {
  if (!dossiers) return {};
  std::string chemin;
  try {
    dossiers->CheminDossier(0, niveau, options, sousDossier, chemin);
  } catch (const std::exception& e) {
    Journaliser("Dossier des modèles de configuration introuvable", e.what());
    return {};
  }
  if (chemin.empty()) return {};
  chemin = platform::CheminLinux(chemin);
  // The closing "/" lets callers append a file name directly.
  if (chemin.back() != '/') chemin += '/';
  return chemin;
}

}  // namespace

// A missing number counts as 0. The second is padded to two places: 3 and 5 give "3- 5.mxcfg", 3
// and 12 give "3-12.mxcfg".
std::string NomFichierModele(const TypeVersion& version) {
  const int premier = version.Numeros.size() > 0 ? version.Numeros[0] : 0;
  const int second = version.Numeros.size() > 1 ? version.Numeros[1] : 0;
  return Format("%d-%2d%s", {premier, second, std::string(kExtensionModele)});
}

// Splits at the first hyphen: "2015- 1" gives 2015 and 1. "2015-1-2" is refused because "1-2" is
// not wholly an integer, and a leading hyphen is refused because the left part is empty. Hence the
// first number is never negative.
bool LireNomModele(const std::string& nomSansExtension, int& premier, int& second) {
  const size_t tiret = nomSansExtension.find('-');
  if (tiret == std::string::npos) return false;
  std::string_view droite = std::string_view(nomSansExtension).substr(tiret + 1);
  while (!droite.empty() && droite.front() == ' ') droite.remove_prefix(1);
  return LireEntier(std::string_view(nomSansExtension).substr(0, tiret), premier) && LireEntier(droite, second);
}

TRecuperateurConfiguration::TRecuperateurConfiguration(Intf<IInformationApplication> information,
                                                       Intf<IDossierSpecial> dossiers)
    : TImplemente(true), FInformation(std::move(information)), FDossiers(std::move(dossiers)) {
  // Runs last, once both members are set. During construction the virtual GetDossierModeles called
  // from it is this class's own, even when a derived class overrides it.
  MigrerModeles();
}

std::string TRecuperateurConfiguration::GetDossierModeles() {
  const std::string dossier = Dossier(FDossiers.get(), NDS_ApplicationCommun, 0, kSousDossierModeles);
  // Also covers the cases Dossier leaves silent: no folder service, or an empty path returned
  // without an exception.
  if (dossier.empty()) Journaliser("Dossier des modèles de configuration introuvable", kSousDossierModeles);
  return dossier;
}

std::string TRecuperateurConfiguration::GetFichierModele() {
  const std::string dossier = GetDossierModeles();
  if (dossier.empty() || !FInformation) return {};
  return dossier + NomFichierModele(FInformation->GetVersion());
}

void TRecuperateurConfiguration::MigrerModeles() {
  // Errors are ignored: the models stay where they were.
  try {
    const std::string ancien = Dossier(FDossiers.get(), NDS_Application, 0, "");
    const std::string nouveau = GetDossierModeles();
    // When both paths are the same there is nothing to move, and the fallback below would end up
    // copying a file onto itself.
    if (ancien.empty() || nouveau.empty() || ancien == nouveau) return;
    std::error_code ec;
    if (!fs::is_directory(ancien, ec)) return;
    for (const fs::directory_entry& e : fs::directory_iterator(ancien, ec)) {
      if (!e.is_regular_file(ec) || e.path().extension() != kExtensionModele) continue;
      // Done only once a model to move is found, so an installation without old models gets no
      // empty folder from here.
      fs::create_directories(nouveau, ec);
      const fs::path cible = fs::path(nouveau) / e.path().filename();
      // A model of the same name already in the new folder is replaced, by the rename as by the
      // copy.
      fs::rename(e.path(), cible, ec);
      if (ec) {  // another volume: copy, then remove
        ec.clear();
        // The old file is removed only after a successful copy, so a failure leaves it in place.
        if (fs::copy_file(e.path(), cible, fs::copy_options::overwrite_existing, ec)) fs::remove(e.path(), ec);
      }
    }
  } catch (const std::exception&) {
  }
}

bool TRecuperateurConfiguration::ChercherModele(std::string& fichier) {
  fichier.clear();
  const std::string dossier = GetDossierModeles();
  if (dossier.empty() || !FInformation) return false;
  const TypeVersion courante = FInformation->GetVersion();
  const std::pair<int, int> limite{courante.Numeros.size() > 0 ? courante.Numeros[0] : 0,
                                   courante.Numeros.size() > 1 ? courante.Numeros[1] : 0};
  // Lower than any version LireNomModele accepts, so the first suitable file is always taken.
  std::pair<int, int> meilleure{-1, -1};
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives an empty loop, and the result is
  // false.
  for (const fs::directory_entry& e : fs::directory_iterator(dossier, ec)) {
    if (e.is_directory(ec) || e.path().extension() != kExtensionModele) continue;
    std::pair<int, int> version;
    if (!LireNomModele(e.path().stem().string(), version.first, version.second)) continue;
    // Pairs compare the first number, then the second, as integers: for a current 2015.1, a 2015.0
    // model beats 2014.12, and 2015.1 itself is excluded. Compared as text, 9 would beat 10.
    if (version < limite && version > meilleure) {
      meilleure = version;
      fichier = e.path().string();
    }
  }
  return !fichier.empty();
}

void TRecuperateurConfiguration::Sauvegarder(const platform::TDocumentXml& document) {
  const std::string fichier = GetFichierModele();
  if (fichier.empty()) return;
  std::error_code ec;
  // The error is not examined here; the write that follows is what depends on the folder.
  fs::create_directories(fs::path(fichier).parent_path(), ec);
  // A model holds the whole settings document, credentials included: as
  // the settings file, no access for other users.
  platform::EcrireFichierAtomique(fichier, document.Enregistrer(true), 0640);
}

bool TRecuperateurConfiguration::Recuperer(platform::TDocumentXml& document) {
  std::string fichier;
  if (!ChercherModele(fichier)) return false;
  try {
    // Loaded into a local document and handed over only after the root check, so a refused model
    // leaves the caller's document as it was.
    platform::TDocumentXml lu;
    try {
      lu = platform::TDocumentXml::ChargerFichier(fichier, {kTailleMaxFichierXcfg});
    } catch (const std::exception&) {
      // Replaces the loader's own message by the fixed one, which the outer handler journals with
      // the file's path.
      throw Exception(kMsgErreurLectureModele);
    }
    if (!lu.ElementDocument() || lu.ElementDocument().Nom() != "ROOT") throw Exception(kMsgRootInvalide);
    document = lu;
    return true;
  } catch (const std::exception& e) {
    Journaliser(e.what(), fichier);
    return false;
  }
}

}  // namespace kc
