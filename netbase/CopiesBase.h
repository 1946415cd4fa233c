#pragma once
// The companion files of a base file: the user-parameter folder beside it,
// the copy of a base under another name, its zip with its user files.
// Names are stored paths (with "\"), converted at the file-system boundary.

#include <string>
#include <vector>

#include "core/stream/CompresseurZip.h"
#include "netbase/NetBase.h"

namespace kc {

// The base folder of a base file: its name without extension, trimmed of
// blanks and control characters.
std::string DossierBase(const std::string& nomFichier);

// The regular files of the base's user-parameter folder (stored paths, in
// name order; a closed base's from its file object's name); links and
// folders are left out.
std::vector<std::string> FichiersParametresUtilisateurs(const TNetBase& base);

// Writes the base image into a new file of that name (the base's
// EnregistrerSous), replaced atomically; the base stays as modified as it
// was. Errors, nothing written: the base's own name in any case ("Il est
// impossible de créer une copie de la base courante sous le nom de la base
// d'origine (%s)"), a target disk that is not ready, a pre-write
// controller's refusal, same-name files that cannot be deleted
// (`supprimerMemeNom`: "Impossible de supprimer les fichiers de même nom avant
// écriture"). With `avecParametresUtilisateurs` and the base file open, its
// user-parameter files are copied beside the new file ("Erreur de copie du
// fichier %s en %s" for one that fails). No error on success.
void EnregistrerSous(TNetBase& base, const std::string& nom, bool avecParametresUtilisateurs,
                     bool supprimerMemeNom, Intf<IResultat>& erreurs);

// Adds the base file and its user-parameter files to the zip writer (the
// base's ZipperFichiers); false when one of them cannot be added. Any
// exception becomes EExceptionNet with its message.
bool ZipperFichiers(TNetBase& base, TCompresseurZip& zip);

}  // namespace kc
