#pragma once
// The base of the zip writers: a writer opens its archive (optionally forcing
// the ".zip" extension) and adds files from disk or from streams. Concrete
// writers implement Ouvrir and AjouterFichier.

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/stream/Stream.h"

namespace kc {

class TCompresseurZip {
 public:
  TCompresseurZip() = default;
  TCompresseurZip(const TCompresseurZip&) = delete;
  TCompresseurZip& operator=(const TCompresseurZip&) = delete;
  virtual ~TCompresseurZip() = default;

  // A writer of class T, its archive opened when a name is given.
  template <class T, class... A>
  static std::unique_ptr<T> Creer(std::string_view nomFichierZip, bool forcerExtensionZip, A&&... args) {
    auto z = std::make_unique<T>(std::forward<A>(args)...);
    if (!nomFichierZip.empty()) z->Ouvrir(nomFichierZip, forcerExtensionZip);
    return z;
  }

  virtual void Ouvrir(std::string_view nomFichierZip, bool forcerExtensionZip) = 0;
  virtual bool AjouterFichier(std::string_view nomFichier, bool avecBaseDirectory, std::string_view nomFichierDisque) = 0;
  // Not supported by this base: false.
  virtual bool AjouterFichierDepuisStream(std::string_view, TStream&, bool) { return false; }
};

}  // namespace kc
