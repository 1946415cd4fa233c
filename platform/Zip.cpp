/*
 * Builds a zip archive through one libzip handle: the constructor opens it, the two add methods
 * queue entries, and Fermer writes them. libzip reads the sources only at zip_close, so files
 * given to AjouterFichier must stay in place until then.
 */
#include "platform/Zip.h"

#include <sys/stat.h>
#include <zip.h>

#include <cstdlib>
#include <cstring>

namespace kc::platform {

TArchiveZip::TArchiveZip(const std::string& chemin) : FChemin(chemin) {
  int erreur = 0;
  FZip = zip_open(chemin.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &erreur);
  if (!FZip) {
    zip_error_t e;
    zip_error_init_with_code(&e, erreur);
    const std::string m = chemin + " : " + zip_error_strerror(&e);
    zip_error_fini(&e);
    throw EErreurZip(m);
  }
}

TArchiveZip::~TArchiveZip() {
  if (FZip) zip_close(FZip);
}

bool TArchiveZip::AjouterFichier(const std::string& nom, const std::string& cheminDisque) {
  struct stat st {};
  if (!FZip || ::stat(cheminDisque.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  zip_source_t* source = zip_source_file(FZip, cheminDisque.c_str(), 0, -1);
  if (!source) return false;
  if (zip_file_add(FZip, nom.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
    // zip_file_add takes over the source only when it succeeds, so a refused one is freed here.
    zip_source_free(source);
    return false;
  }
  ++FNombre;
  return true;
}

bool TArchiveZip::AjouterOctets(const std::string& nom, std::string octets) {
  if (!FZip) return false;
  // libzip frees this block with free(), hence malloc; asking for at least one byte keeps an empty
  // entry from looking like a failed allocation.
  void* copie = std::malloc(octets.size() ? octets.size() : 1);
  if (!copie) throw std::bad_alloc();
  if (!octets.empty()) std::memcpy(copie, octets.data(), octets.size());
  zip_source_t* source = zip_source_buffer(FZip, copie, octets.size(), 1);
  if (!source) {
    std::free(copie);
    return false;
  }
  if (zip_file_add(FZip, nom.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
    zip_source_free(source);
    return false;
  }
  ++FNombre;
  return true;
}

void TArchiveZip::Fermer() {
  if (!FZip) return;
  if (zip_close(FZip) != 0) {
    // A failed zip_close leaves the handle open: the message is read first, then the handle is
    // discarded.
    const std::string m = FChemin + " : " + zip_strerror(FZip);
    zip_discard(FZip);
    FZip = nullptr;
    throw EErreurZip(m);
  }
  FZip = nullptr;
}

}  // namespace kc::platform
