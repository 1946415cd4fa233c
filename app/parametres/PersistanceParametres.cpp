/*
 * Keeps the application's settings as an XML document in memory, loaded from a file at
 * construction and written back whole by Enregistrer. The constructors differ only in how they
 * settle the path; Charger then always leaves a document with a ROOT element, empty if the file is
 * missing or unusable. ChercherSection looks in that document and then in a model fetched on first
 * need, whereas GetSection hands out a node of the document itself for changing. Such changes
 * reach the disk only through Enregistrer, which takes the same lock file as Charger.
 */
#include "app/parametres/PersistanceParametres.h"

#include <sys/stat.h>

#include <filesystem>

#include "app/InformationApplication.h"
#include "app/JournalEvenements.h"
#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/stream/Empreintes.h"
#include "core/text/Conversions.h"
#include "core/text/Format.h"
#include "core/text/Hexa.h"
#include "platform/Casse.h"
#include "platform/Chemins.h"
#include "platform/ConversionTexte.h"
#include "platform/Fichiers.h"
#include "platform/VerrouFichier.h"

namespace kc {

namespace fs = std::filesystem;

namespace {

// The dot must lie in the last part of the path and not open it: "/opt/kc.d/app" and
// "/opt/kc/.app" stay whole, "/opt/kc/app.bin" becomes "/opt/kc/app".
std::string NomSansExtension(const std::string& chemin) {
  const size_t sep = chemin.find_last_of("/\\");
  const size_t point = chemin.rfind('.');
  return point != std::string::npos && (sep == std::string::npos || point > sep + 1) ? chemin.substr(0, point) : chemin;
}

std::string NomExecutable() {
  const std::string e = platform::CheminExecutable();
  const size_t sep = e.find_last_of('/');
  return sep == std::string::npos ? e : e.substr(sep + 1);
}

std::string AvecXcfg(const std::string& nom) { return NomSansExtension(nom) + ".xcfg"; }

// Folding "." and ".." gives one spelling per path, which CheminVerrou relies on when it hashes
// the text. If the absolute path cannot be had, the converted path is used as it is.
std::string Absolu(const std::string& chemin) {
  std::error_code ec;
  fs::path p = fs::absolute(platform::CheminLinux(chemin), ec);
  return (ec ? fs::path(platform::CheminLinux(chemin)) : p).lexically_normal().string();
}

// Does nothing when no event journal is registered, so loading settings does not depend on one.
void JournaliserAnomalie(const std::string& description, const std::string& detail) {
  Intf<IJournauxEvenements> journaux;
  if (TSingletonDictionnaireExtensions::TryGet(journaux) && journaux)
    journaux->Ecrire("Application", cPrioriteAnomalie, description, detail, 1);
}

}  // namespace

TPersistanceParametresApplicatif::TPersistanceParametresApplicatif(
    const std::string& chemin, const Intf<IRecuperateurConfiguration>& configuration)
    : FConfiguration(configuration) {
  // An empty path means beside the executable, under its name. A path ending in a separator is a
  // folder: "/etc/kc/" with the executable "serveur.bin" gives "/etc/kc/serveur.xcfg". Other paths
  // are taken as given, with no extension added.
  if (chemin.empty()) {
    FChemin = AvecXcfg(platform::CheminExecutable());
  } else if (chemin.back() == '\\' || chemin.back() == '/' || chemin.back() == ':') {
    FChemin = chemin + AvecXcfg(NomExecutable());
  } else {
    FChemin = chemin;
  }
  // Must come before Charger, which derives both the file to read and the lock from FChemin.
  FChemin = Absolu(FChemin);
  Charger();
}

TPersistanceParametresApplicatif::TPersistanceParametresApplicatif(
    IDossierSpecial& dossiers, const Intf<IRecuperateurConfiguration>& configuration, const std::string& nomFichier,
    TypeNiveauDossierSpecial niveau)
    : FConfiguration(configuration), FNiveau(niveau) {
  std::string dossier;
  // This constructor asks for the folder to be created, while the next one passes no option and
  // leaves a missing folder to Enregistrer.
  dossiers.CheminDossier(0, niveau, kOptionCreerDossier | kOptionLangue, "", dossier);
  FChemin = Absolu(platform::JoindreSousRacine(dossier, nomFichier.empty() ? "config.xcfg" : nomFichier));
  Charger();
}

TPersistanceParametresApplicatif::TPersistanceParametresApplicatif(
    IDossierSpecial& dossiers, const Intf<IRecuperateurConfiguration>& configuration)
    : FConfiguration(configuration), FNiveau(NDS_Application) {
  std::string dossier;
  dossiers.CheminDossier(0, NDS_Application, 0, "", dossier);
  FChemin = Absolu(platform::JoindreSousRacine(dossier, AvecXcfg(NomExecutable())));
  Charger();
}

// The name is the MD5 of the lower-cased path in hexadecimal, so file names differing only in case
// share a lock in the same folder. The result looks like "/etc/kc/.", 32 digits, then ".lock".
std::string TPersistanceParametresApplicatif::CheminVerrou(const std::string& chemin) {
  const std::string absolu = Absolu(chemin);
  const std::string minuscules = platform::EnMinuscules(absolu);
  const auto o = EmpreinteMD5(minuscules.data(), minuscules.size()).Octets();
  return (fs::path(absolu).parent_path() / ("." + OctetsEnHexa(o.data(), o.size()) + ".lock")).string();
}

// The ROOT element lets GetSection add sections without first testing for a root.
platform::TDocumentXml TPersistanceParametresApplicatif::DocumentVide() {
  platform::TDocumentXml d;
  d.SetElementDocument(d.CreerElement("ROOT"));
  return d;
}

void TPersistanceParametresApplicatif::Charger() {
  // Stays in place unless the file passes every check below, so a failed load ends with an empty
  // document rather than a partial one.
  platform::TDocumentXml document = DocumentVide();
  {
    std::error_code ec;
    std::optional<platform::TVerrouFichier> verrou;
    // The lock file lives in the settings folder, so without that folder no lock is taken; loading
    // does not create it.
    if (fs::is_directory(fs::path(FChemin).parent_path(), ec)) verrou.emplace(CheminVerrou(FChemin));
    struct stat st {};
    if (::stat(FChemin.c_str(), &st) == 0) {
      std::string texte;
      bool lu = false;
      try {
        // Tested before reading, so that an oversized file is not brought into memory. The second
        // test below covers a file that grew in between.
        if (static_cast<uint64_t>(st.st_size) > kTailleMaxFichierXcfg)
          throw Exception(Format(rs::PersistanceParametres_RS_FichierTropVolumineux(),
                                 {static_cast<int64_t>(kTailleMaxFichierXcfg)}));
        texte = platform::LireFichier(FChemin);
        lu = true;
        if (texte.size() > kTailleMaxFichierXcfg)
          throw Exception(Format(rs::PersistanceParametres_RS_FichierTropVolumineux(),
                                 {static_cast<int64_t>(kTailleMaxFichierXcfg)}));
        platform::TDocumentXml charge;
        try {
          charge = platform::TDocumentXml::Charger(texte);
        } catch (const platform::EXmlErreur& e) {
          throw Exception(rs::PersistanceParametres_RS_ErreurLecture() + " : " + e.what());
        }
        const platform::TNoeudXml racine = charge.ElementDocument();
        // The root's name is compared without regard to case, unlike section names, which Enfant
        // matches exactly.
        if (!racine || platform::MajusculesSimples(racine.Nom()) != "ROOT")
          throw Exception(rs::PersistanceParametres_RS_RootInvalide());
        document = charge;
      } catch (const std::exception& e) {
        // Kept aside rather than deleted, so that nothing stored is lost; a
        // file that could not even be read stays where it is.
        const std::string mis = FChemin + ".bad";
        // An oversized file is set aside too, even though it was refused before being read.
        if (lu || st.st_size > static_cast<off_t>(kTailleMaxFichierXcfg)) fs::rename(FChemin, mis, ec);
        JournaliserAnomalie(Format(rs::PersistanceParametres_RS_FichierEcarte(),
                                   {FChemin, std::string(e.what()), ec || !lu ? FChemin : mis}),
                            e.what());
      }
    }
  }
  FDocument = document;
}

bool TPersistanceParametresApplicatif::Enregistrer() {
  Intf<IInformationApplication> information;
  platform::TNoeudXml racine = FDocument.ElementDocument();
  // The program's version is stamped on the root when the information service is registered;
  // otherwise the attribute keeps its earlier value.
  if (racine && TSingletonDictionnaireExtensions::TryGet(information) && information)
    racine.SetAttribut("VERSION", information->GetVersion().EnChaine("."));
  try {
    // Has to precede the lock, whose file is created in this folder.
    fs::create_directories(fs::path(FChemin).parent_path());
    platform::TVerrouFichier verrou(CheminVerrou(FChemin));
    platform::EcrireFichierAtomique(FChemin, FDocument.Enregistrer(true), 0640);
    if (FConfiguration) {
      // The file is already written at this point, so a failure to pass the document on to the
      // configuration is dropped and the answer stays true.
      try {
        FConfiguration->Sauvegarder(FDocument);
      } catch (...) {
      }
    }
  } catch (const std::exception& e) {
    // Failures are reported by the answer and this text, not by an exception; the next successful
    // save clears it.
    FDerniereErreur = e.what();
    return false;
  }
  FDerniereErreur.clear();
  return true;
}

void TPersistanceParametresApplicatif::GetRacine(platform::TNoeudXml& racine) { racine = FDocument.ElementDocument(); }

// Looks at direct children only and returns the first element with that exact name, or an empty
// node, also when the parent is empty.
platform::TNoeudXml TPersistanceParametresApplicatif::Enfant(const platform::TNoeudXml& parent, std::string_view tag) {
  if (!parent) return {};
  for (platform::TNoeudXml n = parent.PremierFils(); n; n = n.Suivant())
    if (n.Type() == platform::TTypeNoeudXml::Element && n.Nom() == tag) return n;
  return {};
}

// The document wins over the model. When duModele is true the node belongs to the model, so
// changing it does not alter what Enregistrer writes. On false, version and duModele are left
// untouched.
bool TPersistanceParametresApplicatif::ChercherSection(std::string_view tag, platform::TNoeudXml& noeud, int& version,
                                                       bool& duModele) {
  auto versionDe = [](const platform::TNoeudXml& n) {
    int32_t v = 1;
    const std::optional<std::string> a = n.Attribut("VERSION");
    // A missing or non-numeric VERSION counts as 1.
    return a && TryStrToInt(*a, v) ? v : 1;
  };
  noeud = Enfant(FDocument.ElementDocument(), tag);
  if (noeud) {
    version = versionDe(noeud);
    duModele = false;
    return true;
  }
  if (FConfiguration) {
    if (!FModeleLu) {
      // Set before the attempt, so a model that cannot be fetched is not asked for again at each
      // search; only Reinitialiser allows another try.
      FModeleLu = true;
      platform::TDocumentXml modele;
      try {
        if (FConfiguration->Recuperer(modele)) FModele = modele;
      } catch (const std::exception&) {
      }
    }
    if (FModele) {
      noeud = Enfant(FModele->ElementDocument(), tag);
      if (noeud) {
        version = versionDe(noeud);
        duModele = true;
        return true;
      }
    }
  }
  noeud = {};
  return false;
}

void TPersistanceParametresApplicatif::GetSection(std::string_view tag, int version, platform::TNoeudXml& noeud,
                                                  bool recreer) {
  platform::TNoeudXml racine = FDocument.ElementDocument();
  noeud = Enfant(racine, tag);
  // Recreating drops the old section with all its contents, and the new one is added empty.
  if (noeud && recreer) {
    racine.RetirerFils(noeud);
    noeud = {};
  }
  if (!noeud) noeud = racine.AjouterFils(FDocument.CreerElement(tag));
  // Version 0 writes nothing: an existing section keeps its VERSION, and a new one has none and so
  // reads back as 1.
  if (version != 0) noeud.SetAttribut("VERSION", std::to_string(version));
}

void TPersistanceParametresApplicatif::GetVersion(TypeVersion& version) {
  // Reset first, so the caller holds a default version when the attribute is absent or a part
  // raises.
  version = TypeVersion{};
  const platform::TNoeudXml racine = FDocument.ElementDocument();
  const std::optional<std::string> texte = racine ? racine.Attribut("VERSION") : std::nullopt;
  if (!texte || texte->empty()) return;
  std::vector<uint8_t> numeros;
  size_t debut = 0;
  while (true) {
    const size_t point = texte->find('.', debut);
    const std::string partie = texte->substr(debut, point == std::string::npos ? std::string::npos : point - debut);
    int32_t n = 0;
    // Each part must fit a byte: "2.10.3" gives 2, 10, 3, whereas "2.300" raises on "300".
    if (!TryStrToInt(partie, n) || n < 0 || n > 255)
      throw EConvertError(Format(rs::PersistanceParametres_RS_ValeurEntiereIncorrecte(), {partie}));
    numeros.push_back(static_cast<uint8_t>(n));
    if (point == std::string::npos) break;
    debut = point + 1;
  }
  version = TypeVersion(std::move(numeros));
}

// Overwrites the stored settings with an empty ROOT at once. Forgetting the model makes the next
// ChercherSection fetch it again. A failed save shows only in FDerniereErreur.
void TPersistanceParametresApplicatif::Reinitialiser() {
  FDocument = DocumentVide();
  FModele.reset();
  FModeleLu = false;
  Enregistrer();
}

}  // namespace kc
