/*
 * Builds a zip archive entry by entry on top of platform::TArchiveZip. Ouvrir settles the
 * archive's name and must come first, since both add methods answer false while no archive is
 * held. Each add turns the caller's name into an entry name through NomStocke and counts the entry
 * once the archive has accepted it. Fermer closes the archive and drops it, after which adds
 * answer false until the next Ouvrir.
 */
#include "core/stream/CompresseurZip.h"

#include "platform/Chemins.h"
#include "platform/Zip.h"

namespace kc {

namespace {

// Lowers the characters of s only, so fin must be given in lower case: "A.ZIP" ends with ".zip".
bool FinitPar(std::string_view s, std::string_view fin) {
  if (s.size() < fin.size()) return false;
  for (size_t i = 0; i < fin.size(); ++i) {
    char c = s[s.size() - fin.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != fin[i]) return false;
  }
  return true;
}

bool AUneExtension(std::string_view s) {
  const size_t point = s.find_last_of('.');
  const size_t separateur = s.find_last_of("\\/");
  // A dot counts only after the last separator: "a.b/c" has no extension, "a/b.c" has one.
  return point != std::string_view::npos && (separateur == std::string_view::npos || point > separateur);
}

}  // namespace

struct TCompresseurZipFichier::TArchive {
  explicit TArchive(const std::string& chemin) : Zip(chemin) {}
  platform::TArchiveZip Zip;
};

TCompresseurZipFichier::TCompresseurZipFichier() = default;
TCompresseurZipFichier::~TCompresseurZipFichier() = default;

void TCompresseurZipFichier::Ouvrir(std::string_view nomFichierZip, bool forcerExtensionZip) {
  std::string nom(nomFichierZip);
  if (forcerExtensionZip ? !FinitPar(nom, ".zip") : !AUneExtension(nom)) nom += ".zip";
  // The new archive is built before the old one is replaced; if that raises, the previous archive,
  // name and count stay.
  FArchive = std::make_unique<TArchive>(platform::CheminLinux(nom));
  FNomFichierZip = nom;
  FNombre = 0;
}

std::string TCompresseurZipFichier::NomStocke(std::string_view nomFichier, bool avecBaseDirectory) const {
  std::string nom(nomFichier);
  if (avecBaseDirectory && !FRepertoireBase.empty()) {
    std::string base = FRepertoireBase;
    // The closing separator keeps base "d" from matching "data\x".
    if (!platform::EstSeparateur(base.back())) base += '\\';
    if (nom.size() > base.size() && platform::CheminLinux(nom.substr(0, base.size())) == platform::CheminLinux(base))
      nom = nom.substr(base.size());
  }
  for (char& c : nom)
    if (c == '\\') c = '/';
  while (!nom.empty() && nom.front() == '/') nom.erase(0, 1);
  return nom;
}

bool TCompresseurZipFichier::AjouterFichier(std::string_view nomFichier, bool avecBaseDirectory,
                                            std::string_view nomFichierDisque) {
  if (!FArchive) return false;
  const std::string disque(nomFichierDisque.empty() ? nomFichier : nomFichierDisque);
  if (!FArchive->Zip.AjouterFichier(NomStocke(nomFichier, avecBaseDirectory), platform::CheminLinux(disque)))
    return false;
  ++FNombre;
  return true;
}

bool TCompresseurZipFichier::AjouterFichierDepuisStream(std::string_view nomFichier, TStream& flux,
                                                        bool avecBaseDirectory) {
  if (!FArchive) return false;
  // Rewinds so that the whole stream is stored, whatever its position on entry.
  flux.SetPosition(0);
  std::string octets(static_cast<size_t>(flux.GetSize()), '\0');
  if (!octets.empty()) flux.ReadBuffer(octets.data(), static_cast<int64_t>(octets.size()));
  if (!FArchive->Zip.AjouterOctets(NomStocke(nomFichier, avecBaseDirectory), std::move(octets))) return false;
  ++FNombre;
  return true;
}

void TCompresseurZipFichier::Fermer() {
  if (FArchive) FArchive->Zip.Fermer();
  FArchive.reset();
}

}  // namespace kc
