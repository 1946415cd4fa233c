/*
 * Lists, copies and zips the files that go with a base file. The copy and the zip both take their
 * user files from the same listing, so they agree on what belongs to a base. The copy keeps a
 * strict order: refuse the base's own name, check the disk, make the image in memory, delete
 * same-name files, write the image, call the base's hook, then copy the user files. Its failures
 * come back in the result parameter, whereas the zip reports through its return value or an
 * EExceptionNet.
 */
#include "netbase/CopiesBase.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "core/settings/FichiersDisques.h"
#include "core/settings/Path.h"
#include "core/text/Format.h"
#include "netbase/ExceptionsNet.h"
#include "platform/Casse.h"
#include "platform/Chemins.h"
#include "platform/Fichiers.h"

namespace kc {

namespace {

// The regular files of a folder (stored paths), links not followed.
std::vector<std::string> FichiersReguliers(const std::string& dossier) {
  std::vector<std::string> fichiers;
  std::error_code ec;
  // The error_code overloads turn a missing or unreadable folder into an empty list instead of an
  // exception; an error while advancing ends the walk with what was found so far.
  for (std::filesystem::directory_iterator it(platform::CheminLinux(dossier), ec), fin; !ec && it != fin;
       it.increment(ec))
    if (it->symlink_status(ec).type() == std::filesystem::file_type::regular)
      fichiers.push_back(dossier + "\\" + it->path().filename().string());
  // A directory walk has no defined order, so the sort is what makes two calls agree.
  std::sort(fichiers.begin(), fichiers.end());
  return fichiers;
}

std::string DossierUtilisateurs(const std::string& nomFichier) { return DossierBase(nomFichier) + "\\UTILISATEURS"; }

}  // namespace

std::vector<std::string> FichiersParametresUtilisateurs(const TNetBase& base) {
  // A closed base keeps its file's name in its file object only.
  const std::string nom =
      !base.NomFichier().empty() || !base.Fichier() ? base.NomFichier() : base.Fichier()->GetNomFichier();
  if (nom.empty()) return {};
  return FichiersReguliers(DossierUtilisateurs(nom));
}

void EnregistrerSous(TNetBase& base, const std::string& nom, bool avecParametresUtilisateurs,
                     bool supprimerMemeNom, Intf<IResultat>& erreurs) {
  erreurs = nullptr;
  try {
    const std::string cible = TPath::Expand(nom);
    // Both paths are compared with their case folded: a copy to "BASE.X" is refused when the base
    // is "base.x", even on a file system that tells the two apart.
    if (platform::MajusculesSimples(platform::CheminLinux(cible)) ==
        platform::MajusculesSimples(platform::CheminLinux(base.NomFichier()))) {
      erreurs = NouvelleErreur(Format(
          "Il est impossible de créer une copie de la base courante sous le nom de la base d'origine (%s)", {nom}));
      return;
    }
    std::string message;
    if (!TDisqueInfos::LeDisqueEstPret(cible, &message, false)) {
      erreurs = NouvelleErreur(message);
      return;
    }
    // The image first: the pre-write controllers run before anything changes
    // on disk. Writing it does not make the base unmodified.
    const bool modifiee = base.EstModifiee();
    TMemoryStream image;
    Intf<IResultat> e;
    try {
      base.EcrireDansStream(image, nullptr, e);
    } catch (const EResultat& x) {
      // The exception's own result tree is preferred; its plain message serves when it carries
      // none.
      erreurs = x.Resultat() ? x.Resultat() : NouvelleErreur(x.Message());
      if (modifiee && base.SuiviModifications()) base.SuiviModifications()->Signaler();
      return;
    }
    // Making the image may clear the modified state although the base's own file was not saved, so
    // a base that was modified is signalled again.
    if (modifiee && base.SuiviModifications() && !base.EstModifiee()) base.SuiviModifications()->Signaler();
    if (e) {
      erreurs = e;
      return;
    }
    const std::string dossierCible = DossierUtilisateurs(cible);
    const std::string lx = platform::CheminLinux(cible);
    std::error_code ec;
    if (supprimerMemeNom) {
      // A target that does not exist counts as deleted. The user files are tried even when the
      // target resisted, and one failure is enough to stop before the write.
      bool supprimes = !std::filesystem::exists(lx, ec) || std::filesystem::remove(lx, ec);
      for (const std::string& f : FichiersReguliers(dossierCible))
        if (::unlink(platform::CheminLinux(f).c_str()) != 0) supprimes = false;
      if (!supprimes) {
        erreurs = NouvelleErreur("Impossible de supprimer les fichiers de même nom avant écriture");
        return;
      }
    }
    platform::CreerDossiers(platform::DossierParent(lx), ec);
    platform::EcrireFichierAtomique(lx, image.Octets());
    // Before the user-parameter files: what the hook copies into the new
    // base's folder must not replace them.
    base.ApresEcritureFichier(cible, nullptr);
    if (avecParametresUtilisateurs && base.Fichier() && base.Fichier()->FichierOuvertValide()) {
      for (const std::string& f : FichiersParametresUtilisateurs(base)) {
        // The separator is kept: "B\UTILISATEURS\x.ini" gives "\x.ini", which is appended to the
        // target folder.
        const std::string vers = dossierCible + f.substr(f.find_last_of('\\'));
        try {
          platform::CreerDossiers(platform::CheminLinux(dossierCible), ec);
          platform::EcrireFichierAtomique(platform::CheminLinux(vers),
                                          platform::LireFichier(platform::CheminLinux(f), size_t{1} << 30));
        } catch (const std::exception&) {
          // A file that fails is recorded and the loop goes on; the new base file stays in place.
          AjouterErreurSous(erreurs, "EnregistrerSous",
                            NouvelleErreur(Format("Erreur de copie du fichier %s en %s", {f, vers})).get());
        }
      }
    }
  } catch (const std::exception& x) {
    erreurs = NouvelleErreur(x.what());
  }
}

bool ZipperFichiers(TNetBase& base, TCompresseurZip& zip) {
  try {
    // The files after a refused one are still tried, so false means an incomplete zip and not an
    // empty one.
    bool tout = zip.AjouterFichier(base.NomFichier(), true, "");
    for (const std::string& f : FichiersParametresUtilisateurs(base))
      if (!zip.AjouterFichier(f, true, "")) tout = false;
    return tout;
  } catch (const EExceptionNet&) {
    // Passed on untouched to keep its result tree; the clause below can only carry over a text.
    throw;
  } catch (const std::exception& x) {
    throw EExceptionNet(std::string(x.what()));
  }
}

}  // namespace kc
