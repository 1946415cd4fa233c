/*
 * Keeps files on disk and their database records in step, so that a rollback or a stopped process
 * can bring the old files back. Each public change checks the caller's rights and its arguments,
 * then runs its work in a transaction. Before a file is touched, the work saves the content about
 * to be lost, writes a step to a journal on disk and hands that step to the current transaction
 * and its parents. A rollback asks the journal to undo the steps, and the outermost commit asks it
 * to forget them. The store and the transactions share one journal object, so its numbering and
 * its list of open steps stay common to both.
 */
#include "services/ServiceFichierExterne.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>
#include <vector>

#include "clientserver/orders/AppelExterieur.h"
#include "core/stream/Empreintes.h"
#include "core/text/Format.h"
#include "core/text/Hexa.h"
#include "model/BaseXiKC.h"
#include "model/FichiersExternes.h"
#include "netbase/NetBase.h"
#include "placement/ResultatsBase.h"
#include "platform/Chemins.h"
#include "platform/Fichiers.h"
#include "netbase/SerialisateursArticles.h"
#include "app/langue/ChainesRessources.h"

namespace kc {

// --- paths

bool CheminFichierExterneSousRacine(std::string_view racine, std::string_view cheminRelatif, std::string& chemin) {
  // Cleared first, so that each refusal below leaves the result empty.
  chemin.clear();
  if (racine.empty() || cheminRelatif.empty()) return false;
  size_t debut = 0;
  while (true) {
    // Each part between backslashes is tested alone before anything is joined: "2024\a.pdf" gives
    // "2024", then "a.pdf". A trailing backslash gives an empty last part, which is submitted to
    // the same test.
    const size_t fin = cheminRelatif.find('\\', debut);
    const std::string_view partie =
        cheminRelatif.substr(debut, fin == std::string_view::npos ? std::string_view::npos : fin - debut);
    if (!platform::EstNomSimple(partie)) return false;
    if (fin == std::string_view::npos) break;
    debut = fin + 1;
  }
  try {
    // The join can still refuse a path whose parts all passed; that refusal becomes a plain false,
    // so callers have one failure to handle.
    chemin = platform::JoindreSousRacine(racine, cheminRelatif);
  } catch (const platform::EErreurChemin&) {
    chemin.clear();
    return false;
  }
  return true;
}

namespace {

constexpr const char* kNomJournal = "Journal.txt";
// The key under which a transaction keeps its list of steps. The constructor of
// TInfosFichiersExternes and the lookup in Attacher must use the same one, or each step would get
// a new list.
constexpr const char* kNomInfos = "FichiersExternes";
// Vider counts on its four characters when it tests the length of a name, and Admissible requires
// this ending for the copy named by an 'R' line.
constexpr const char* kExtensionSauvegarde = ".sav";

// The text stored in Checksum. ModifierEnregistrement compares it as a string, so a change of
// letter case or length here would make each stored record look modified.
std::string Digest(std::string_view octets) {
  const auto e = EmpreinteMD5(octets.data(), octets.size()).Octets();
  return OctetsEnHexa(e.data(), e.size());
}

std::string_view Octets(TFluxSerialisable& flux) { return flux.Octets(); }

bool Existe(const std::string& chemin) {
  // lstat does not follow a symbolic link, so a link whose target is missing still counts as
  // present.
  struct stat st {};
  return ::lstat(chemin.c_str(), &st) == 0;
}

std::string Joindre(const std::string& dossier, const std::string& nom) { return dossier + "/" + nom; }

// Journal fields: "%", tab and line ends escaped as %XX.
std::string Echapper(std::string_view s) {
  std::string r;
  for (char c : s) {
    // These are the characters that would break the line and field splitting, plus the escape sign
    // itself. A tab (0x09) becomes "%09" and "%" (0x25) becomes "%25", so Desechapper restores the
    // exact text.
    if (c == '%' || c == '\t' || c == '\n' || c == '\r') {
      static const char* hexa = "0123456789ABCDEF";
      r += '%';
      r += hexa[(static_cast<unsigned char>(c) >> 4) & 0xF];
      r += hexa[static_cast<unsigned char>(c) & 0xF];
    } else {
      r += c;
    }
  }
  return r;
}

bool Desechapper(std::string_view s, std::string& r) {
  r.clear();
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      r += s[i];
      continue;
    }
    uint8_t octet = 0;
    // Two digits must follow the sign: in "a%4", i is 1 and 1 + 2 reaches the size 3, so the text
    // is refused. In "%41", 0 + 2 stays below 3 and the digits are read.
    if (i + 2 >= s.size()) return false;
    if (!HexaEnOctets(s.substr(i + 1, 2), &octet, 1)) return false;
    r += static_cast<char>(octet);
    i += 2;
  }
  return true;
}

// Gives at least one field, even for an empty line, which lets Lire read c[0] without a test.
// Empty fields are kept: "5\tC\t/a\t" gives four, the last one empty.
std::vector<std::string_view> Champs(std::string_view ligne) {
  std::vector<std::string_view> r;
  size_t debut = 0;
  while (true) {
    size_t fin = ligne.find('\t', debut);
    r.push_back(ligne.substr(debut, fin == std::string_view::npos ? std::string_view::npos : fin - debut));
    if (fin == std::string_view::npos) break;
    debut = fin + 1;
  }
  return r;
}

void Anomalie(const std::string& texte, const std::string& detail) { JournaliserAnomalieBase(texte, detail); }

// One step's line of the journal.
std::string LigneEtape(uint64_t numero, char genre, const std::string& chemin, const std::string& autre) {
  // An example is "12\tR\t/data/a.pdf\t12.sav\n". The last field is written even when empty, as
  // for a 'C' step, because Lire accepts a step only with exactly four fields.
  return std::to_string(numero) + "\t" + genre + "\t" + Echapper(chemin) + "\t" + Echapper(autre) + "\n";
}

}  // namespace

// One file step not final yet: 'C' a file created at Chemin (undo: remove
// it), 'R' a content replaced or deleted at Chemin and kept as Autre in the
// transactions folder (undo: put it back), 'N' a file renamed from Chemin to
// Autre (undo: rename it back).
struct TEtapeFichier {
  // Names the step in the journal, links it to its later "X" line and, for 'R', gives the kept
  // copy its file name.
  uint64_t Numero = 0;
  char Genre = 0;
  std::string Chemin;
  std::string Autre;
  // Set once the step has been undone or made final. The same object sits in the lists of several
  // nested transactions, so this flag lets the first one settle it and makes the others pass over
  // it.
  bool Terminee = false;
};

// The transactions folder, its journal and the steps of this process that
// are not final yet. Shared by the store and the information it attaches to
// transactions, so that either may end first.
class TJournalFichiersExternes {
 public:
  explicit TJournalFichiersExternes(TBaseXiKC* racine) : FRacine(racine) {}

  // The transactions folder (Linux path), made when missing; refused with
  // code 7 without one.
  std::string DossierRequis() {
    std::string d = Dossier();
    if (d.empty()) LeverResultatFichierExterne(kFichierExterneErreurRepertoires, "_SysTransaction");
    std::error_code ec;
    if (!platform::CreerDossiers(d, ec)) LeverResultatFichierExterne(kFichierExterneErreurRepertoires, d);
    return d;
  }

  uint64_t NouveauNumero() {
    // The first call reads the journal to start above the numbers found there: with steps 3 and 7
    // listed, the next one is 8. Reusing 7 would overwrite "7.sav", the content an earlier process
    // may still need for its undo.
    if (FProchain == 0) {
      FProchain = 1;
      for (const TLigne& l : Lire()) FProchain = std::max(FProchain, l.Numero + 1);
    }
    return FProchain++;
  }

  // The content at `chemin` kept in the folder (a hard link, a copy across
  // file systems); the name of the copy.
  std::string Sauvegarder(const std::string& chemin, uint64_t numero) {
    const std::string dossier = DossierRequis();
    const std::string nom = std::to_string(numero) + kExtensionSauvegarde;
    // link fails when the target name exists, so a stray copy with the same number is removed
    // first.
    const std::string copie = Joindre(dossier, nom);
    ::unlink(copie.c_str());
    // A hard link is enough because contents are replaced by renaming a new file over the old one:
    // the old data stays reachable through the copy. Code that rewrote the file in place would
    // change the copy too.
    if (::link(chemin.c_str(), copie.c_str()) != 0) {
      try {
        platform::EcrireFichierAtomique(copie, platform::LireFichier(chemin, SIZE_MAX), 0600);
      } catch (const platform::EErreurFichier& e) {
        LeverResultatFichierExterne(kFichierExterneErreurCopieFlux, e.what());
      }
    }
    // The copy's folder entry is synced before the caller journals the step that names it, so that
    // a journal line read after a stop can find its copy.
    SyncDossier(dossier);
    return nom;
  }

  // The step written to the journal (synced) before it is done.
  std::shared_ptr<TEtapeFichier> Noter(uint64_t numero, char genre, const std::string& chemin,
                                       const std::string& autre) {
    auto e = std::make_shared<TEtapeFichier>();
    e->Numero = numero;
    e->Genre = genre;
    e->Chemin = chemin;
    e->Autre = autre;
    // Written before the step is listed in memory: if the journal refuses the line, the exception
    // leaves nothing in FEnCours and the caller has not yet touched the file.
    Ajouter(LigneEtape(numero, genre, chemin, autre));
    FEnCours[numero] = e;
    return e;
  }

  // Undoes the step; a failure is journalled and leaves it listed, so that
  // a later RollBack tries again.
  void Annuler(TEtapeFichier& e) noexcept {
    if (e.Terminee) return;
    // Set before the attempt, so that a parent transaction rolled back later does not undo the
    // same step a second time, even when this attempt fails.
    e.Terminee = true;
    try {
      Defaire(e.Genre, e.Chemin, e.Autre);
      Finir(e.Numero);
    } catch (const std::exception& x) {
      // No "X" line is written when the undo itself fails, so the journal still shows the step as
      // open. Taking it out of FEnCours is what lets RollBack handle it, since that method passes
      // over the steps listed there.
      FEnCours.erase(e.Numero);
      Anomalie("Fichier externe : annulation impossible", e.Chemin + " : " + x.what());
    }
  }

  // The step is final: its kept content goes.
  void Oublier(TEtapeFichier& e) noexcept {
    if (e.Terminee) return;
    e.Terminee = true;
    try {
      // Only an 'R' step has a kept copy. For 'N', Autre is a full path to the renamed file, which
      // must stay.
      if (e.Genre == 'R') ::unlink(Joindre(Dossier(), e.Autre).c_str());
      Finir(e.Numero);
    } catch (const std::exception& x) {
      FEnCours.erase(e.Numero);
      Anomalie("Fichier externe : journal des transactions", x.what());
    }
  }

  // Undoes, last first, the steps a journal left behind lists (not those of
  // this process's open transactions), then empties the folder.
  void RollBack() {
    const std::string dossier = Dossier();
    if (dossier.empty() || !Existe(Joindre(dossier, kNomJournal))) return;
    std::vector<TLigne> lignes = Lire();
    // Last first, because a later step may rest on an earlier one: a file created by step 4 and
    // replaced by step 5 must get its first content back before step 4 removes it.
    for (auto it = lignes.rbegin(); it != lignes.rend(); ++it) {
      if (it->Finie || FEnCours.count(it->Numero)) continue;
      // The line comes from disk, so its paths are checked before anything is removed or renamed
      // through them. A refused line is reported and its file is left alone.
      if (!Admissible(*it)) {
        Anomalie("Fichier externe : étape du journal refusée", it->Chemin);
        continue;
      }
      try {
        Defaire(it->Genre, it->Chemin, it->Autre);
      } catch (const std::exception& x) {
        Anomalie("Fichier externe : annulation impossible", it->Chemin + " : " + x.what());
      }
    }
    Vider();
  }

  // Keeps only the steps of this process's open transactions.
  void Vider() {
    const std::string dossier = Dossier();
    if (dossier.empty() || !Existe(dossier)) return;
    std::set<std::string> gardees;
    std::string journal;
    // The journal text is rebuilt from memory, with the original numbers, so that the open
    // transactions can still write their "X" lines against them.
    for (const auto& [numero, faible] : FEnCours) {
      std::shared_ptr<TEtapeFichier> e = faible.lock();
      if (!e || e->Terminee) continue;
      journal += LigneEtape(numero, e->Genre, e->Chemin, e->Autre);
      // A copy still needed by an open step is noted here, since its removal would make a later
      // rollback of that step impossible.
      if (e->Genre == 'R') gardees.insert(e->Autre);
    }
    // With an error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    std::error_code ec;
    for (const auto& entree : std::filesystem::directory_iterator(dossier, ec)) {
      const std::string nom = entree.path().filename().string();
      // Only names with something before ".sav" are removed: "12.sav" goes unless an open step
      // needs it, while the journal and other files stay.
      if (nom.size() > 4 && nom.ends_with(kExtensionSauvegarde) && !gardees.count(nom))
        ::unlink(entree.path().c_str());
    }
    const std::string chemin = Joindre(dossier, kNomJournal);
    if (journal.empty())
      ::unlink(chemin.c_str());
    else
      platform::EcrireFichierAtomique(chemin, journal, 0600);
  }

 private:
  struct TLigne {
    uint64_t Numero = 0;
    char Genre = 0;
    std::string Chemin;
    std::string Autre;
    bool Finie = false;
  };

  // Read from the configuration at each call, not cached. The result is empty when there is no
  // configuration or no folder is set, and callers that cannot work without one go through
  // DossierRequis.
  std::string Dossier() const {
    Intf<IConfigurationFichierExterne> c = FRacine->XiFichierExterne()->GetConfiguration();
    const std::string d = c ? c->GetRepertoireTransactions() : std::string();
    return d.empty() ? d : platform::CheminLinux(d);
  }

  // On Linux, syncing a file does not guarantee that its name in the folder reaches the disk; the
  // folder needs its own fsync. This is a best effort: a folder that cannot be opened is passed
  // over silently.
  static void SyncDossier(const std::string& dossier) {
    int fd = ::open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
      ::fsync(fd);
      ::close(fd);
    }
  }

  void Ajouter(const std::string& ligne) {
    const std::string chemin = Joindre(DossierRequis(), kNomJournal);
    // Must be asked before open, which creates the file when it is missing.
    const bool nouveau = !Existe(chemin);
    int fd = ::open(chemin.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) LeverResultatFichierExterne(kFichierExterneErreurIndeterminee, chemin);
    size_t fait = 0;
    bool ok = true;
    // write may take only part of the line or be interrupted by a signal, so the loop resumes from
    // the bytes already written. If 10 bytes of 30 went out, the next call sends the remaining 20.
    while (fait < ligne.size()) {
      ssize_t n = ::write(fd, ligne.data() + fait, ligne.size() - fait);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ok = false;
        break;
      }
      fait += static_cast<size_t>(n);
    }
    // Callers change the file as soon as this method returns, so the line must have reached the
    // disk by then. A failed fsync counts as a failed write.
    if (ok && ::fsync(fd) != 0) ok = false;
    ::close(fd);
    if (!ok) LeverResultatFichierExterne(kFichierExterneErreurIndeterminee, chemin);
    if (nouveau) SyncDossier(DossierParentJournal(chemin));
  }

  static std::string DossierParentJournal(const std::string& chemin) { return platform::DossierParent(chemin); }

  void Finir(uint64_t numero) {
    FEnCours.erase(numero);
    // The end is an added line, such as "12\tX", rather than an edit of the step's own line:
    // appending leaves the earlier lines untouched if the process stops midway.
    Ajouter(std::to_string(numero) + "\tX\n");
    // Waits until no step is open, because the rewrite replaces the whole journal and would
    // otherwise run at the end of each step.
    if (FEnCours.empty()) Compacter();
  }

  // Once this process has nothing open, the journal keeps only what an
  // earlier process left behind (nothing, usually: the file goes).
  void Compacter() {
    const std::string chemin = Joindre(Dossier(), kNomJournal);
    std::string reste;
    // Unfinished lines are kept with their numbers, so they still match their copies and
    // NouveauNumero still starts above them in a later process.
    for (const TLigne& l : Lire())
      if (!l.Finie)
        reste += LigneEtape(l.Numero, l.Genre, l.Chemin, l.Autre);
    if (reste.empty())
      ::unlink(chemin.c_str());
    else
      platform::EcrireFichierAtomique(chemin, reste, 0600);
  }

  // The journal's steps in order, each told whether it ended; a line that
  // cannot be read is journalled and skipped.
  std::vector<TLigne> Lire() {
    std::vector<TLigne> r;
    const std::string dossier = Dossier();
    if (dossier.empty()) return r;
    std::string texte;
    try {
      // A missing journal is the normal state when nothing is pending and gives an empty list
      // without a report.
      if (!platform::LireFichierSiExiste(Joindre(dossier, kNomJournal), texte)) return r;
    } catch (const platform::EErreurFichier& e) {
      Anomalie("Fichier externe : journal des transactions illisible", e.what());
      return r;
    }
    // Maps a step's number to its place in r, so that an "X" line can mark the step it ends. When
    // a number appears twice, the later step takes the place and receives the mark.
    std::map<uint64_t, size_t> rang;
    size_t debut = 0;
    while (debut < texte.size()) {
      size_t fin = texte.find('\n', debut);
      if (fin == std::string::npos) fin = texte.size();  // a line cut short by a stop
      const std::string_view ligne(texte.data() + debut, fin - debut);
      debut = fin + 1;
      if (ligne.empty()) continue;
      const std::vector<std::string_view> c = Champs(ligne);
      uint64_t numero = 0;
      // Nineteen digits always fit in 64 bits (at most 9999999999999999999, below
      // 18446744073709551615), while twenty may overflow and make stoull throw. The limit also
      // leaves room for the "+ 1" in NouveauNumero.
      bool lisible = !c[0].empty() && c[0].size() <= 19;
      for (char ch : c[0]) lisible = lisible && ch >= '0' && ch <= '9';
      if (lisible) numero = std::stoull(std::string(c[0]));
      // An end whose step is not listed is ignored: there is nothing to mark.
      if (lisible && c.size() == 2 && c[1] == "X") {
        if (auto it = rang.find(numero); it != rang.end()) r[it->second].Finie = true;
        continue;
      }
      TLigne l;
      l.Numero = numero;
      // The tests run from left to right, so fields 2 and 3 are read only once the count of four
      // is known.
      lisible = lisible && c.size() == 4 && c[1].size() == 1 && (c[1] == "C" || c[1] == "R" || c[1] == "N") &&
                Desechapper(c[2], l.Chemin) && Desechapper(c[3], l.Autre);
      if (!lisible) {
        Anomalie("Fichier externe : ligne du journal des transactions illisible", std::string(ligne));
        continue;
      }
      l.Genre = c[1][0];
      rang[numero] = r.size();
      r.push_back(std::move(l));
    }
    return r;
  }

  // A path of the journal must lie inside a declared genre's root (the
  // journal is read back from disk).
  bool SousUneRacine(const std::string& chemin) {
    // The root is compared as text below, so a path such as "/data/../etc/x" would start with
    // "/data/" and yet lead elsewhere. Paths with "." or ".." parts are therefore refused first.
    if (chemin.find("/../") != std::string::npos || chemin.ends_with("/..") || chemin.find("/./") != std::string::npos)
      return false;
    for (uint32_t genre = 0; genre < 64; ++genre) {
      std::string racine = FRacine->XiFichierExterne()->GetRepertoireRacine(genre);
      if (racine.empty()) continue;
      racine = platform::CheminLinux(racine);
      // The final slash keeps a sibling folder from matching: "/data2/a" starts with "/data" but
      // not with "/data/". The length test then refuses the root itself, which is no file.
      if (!racine.ends_with('/')) racine += '/';
      if (chemin.size() > racine.size() && chemin.starts_with(racine)) return true;
    }
    return false;
  }

  // What Autre must be depends on the step: a bare name for 'R', since Defaire joins it to the
  // transactions folder, and a full path under a root for 'N'. Defaire does not use it for 'C'.
  bool Admissible(const TLigne& l) {
    if (!SousUneRacine(l.Chemin)) return false;
    if (l.Genre == 'R') return platform::EstNomSimple(l.Autre) && l.Autre.ends_with(kExtensionSauvegarde);
    if (l.Genre == 'N') return SousUneRacine(l.Autre);
    return true;
  }

  void Defaire(char genre, const std::string& chemin, const std::string& autre) {
    switch (genre) {
      case 'C':
        // A missing file is accepted: the step is journalled before the file is written, so a
        // process stopped in between leaves a 'C' line without its file.
        if (::unlink(chemin.c_str()) != 0 && errno != ENOENT)
          throw std::runtime_error(std::error_code(errno, std::generic_category()).message());
        break;
      case 'R': {
        const std::string copie = Joindre(Dossier(), autre);
        // Tested first, so that a lost copy is reported by name and the file now at Chemin is left
        // as it is.
        if (!Existe(copie)) throw std::runtime_error("copie absente : " + copie);
        std::error_code ec;
        // The folder may have gone since the step was noted. Its error is not tested here, because
        // the restore that follows fails if the folder is still missing.
        platform::CreerDossiers(platform::DossierParent(chemin), ec);
        if (::rename(copie.c_str(), chemin.c_str()) != 0) {
          // Another file system: copied back, then forgotten.
          platform::EcrireFichierAtomique(chemin, platform::LireFichier(copie, SIZE_MAX), 0644);
          ::unlink(copie.c_str());
        }
        break;
      }
      case 'N':
        if (Existe(autre) && ::rename(autre.c_str(), chemin.c_str()) != 0)
          throw std::runtime_error(std::error_code(errno, std::generic_category()).message());
        break;
      default: break;
    }
  }

  // Not owned. It must stay valid as long as a transaction can still settle its steps, since
  // finding the folder goes through it.
  TBaseXiKC* FRacine;
  // 0 means that the journal has not been read for its highest number yet.
  uint64_t FProchain = 0;
  // The steps open in this process, by number. The pointers are weak because the lists held by the
  // transactions own the steps; Vider passes over an entry whose owners are gone.
  std::map<uint64_t, std::weak_ptr<TEtapeFichier>> FEnCours;
};

namespace {

// The steps made while a transaction (or one nested in it) was open. A
// rollback undoes them, last first; the outermost transaction's commit (or
// its end without either) makes them final; a nested commit leaves them to
// the parents, which hold them too.
class TInfosFichiersExternes : public TInfosTransactionSupplementaire {
 public:
  TInfosFichiersExternes(std::shared_ptr<TJournalFichiersExternes> journal, bool exterieure)
      : TInfosTransactionSupplementaire(kNomInfos), FJournal(std::move(journal)), FExterieure(exterieure) {}
  // A transaction destroyed without commit or rollback is treated as committed. After either one,
  // FTerminee makes this call do nothing.
  ~TInfosFichiersExternes() override { Commit(); }

  void Rollback(bool) override {
    if (FTerminee) return;
    FTerminee = true;
    // For a rename onto an existing file, step 7 'R' keeps the old content and step 8 'N' moves
    // the file. Undoing 8 first frees the name before 7 puts the old content back.
    for (auto it = FEtapes.rbegin(); it != FEtapes.rend(); ++it) FJournal->Annuler(**it);
  }
  void Commit() override {
    if (FTerminee) return;
    FTerminee = true;
    // In a nested transaction nothing is forgotten: the outer one may still roll back and needs
    // the kept copies.
    if (FExterieure)
      for (auto& e : FEtapes) FJournal->Oublier(*e);
  }

  // These are the owning references to the steps, in the order they were made, which Rollback
  // relies on.
  std::vector<std::shared_ptr<TEtapeFichier>> FEtapes;

 private:
  std::shared_ptr<TJournalFichiersExternes> FJournal;
  bool FExterieure;
  bool FTerminee = false;
};

// Attaches the step to the current transaction and every parent; a step
// made outside any transaction is final at once.
void Attacher(TBaseXi* base, const std::shared_ptr<TJournalFichiersExternes>& journal,
              const std::shared_ptr<TEtapeFichier>& etape) {
  Intf<ITransactionBase> t;
  if (IBaseTrans* bt = base->BaseTrans()) bt->GetTransactionCourante(t);
  if (!t) {
    // With no transaction there is no later rollback to wait for, so the kept copy is removed at
    // once.
    journal->Oublier(*etape);
    return;
  }
  // Goes from the innermost transaction outwards. With two levels, the same step enters both
  // lists: a rollback of the inner one settles it, and an inner commit leaves it to the outer
  // list.
  while (t) {
    Intf<ITransactionBase> parente;
    t->GetTransactionParente(parente);
    auto* infos = dynamic_cast<TInfosFichiersExternes*>(t->GetInfos(kNomInfos));
    if (!infos) {
      // A transaction without a parent is the outermost one, the only level whose commit makes
      // steps final.
      auto nouvelles = std::make_unique<TInfosFichiersExternes>(journal, parente == nullptr);
      // Taken before the ownership moves into the list given to the transaction, because the step
      // is still to be added through it.
      infos = nouvelles.get();
      std::vector<std::unique_ptr<TInfosTransactionSupplementaire>> liste;
      liste.push_back(std::move(nouvelles));
      t->AjouterInfos(std::move(liste));
    }
    infos->FEtapes.push_back(etape);
    t = parente;
  }
}

[[noreturn]] void NonDisponible(const char* operation) {
  throw Exception(std::string("Opération non disponible : ") + operation);
}

}  // namespace

// --- the store

TServiceFichierExterne::TServiceFichierExterne(TListeProxiesServicesInvocables* liste, TNetBase* netBase,
                                               TBaseXiKC* racine)
    : TImplemente(liste, netBase, racine), FJournal(std::make_shared<TJournalFichiersExternes>(racine)) {}

TServiceFichierExterne::~TServiceFichierExterne() = default;

void TServiceFichierExterne::DeclarerService() {
  DeclarerServiceMetier<IServiceFichierExterne>(
      [this](IInfoServiceInvocable& info) {
        TXiFichierExterne* fichiers = BaseXiKC()->XiFichierExterne();
        // CreerFichier gives the record number back in ANumeroCree while the other operations
        // receive it as ANumeroFichierExterne, hence two registrations. A renamed parameter must
        // be changed here too.
        DefinirSerialisateurNumeroArticle(info, "CreerFichier", "ANumeroCree", fichiers);
        for (const char* operation : {"ModifierNomFichier", "ModifierFichier", "ModifierEnregistrement",
                                      "SupprimerFichier", "GetStreamFichier", "SupprimerArticle"})
          DefinirSerialisateurNumeroArticle(info, operation, "ANumeroFichierExterne", fichiers);
      },
      kTypesDeClientServicesCommuns);
}

// Two refusals are kept apart, a genre without a root folder and a path that is not acceptable, so
// that the message names the real cause.
std::string TServiceFichierExterne::CheminVerifie(uint32_t genre, const std::string& cheminRelatif) {
  const std::string racine = BaseXiKC()->XiFichierExterne()->GetRepertoireRacine(genre);
  if (racine.empty())
    LeverResultatFichierExterne(kFichierExterneErreurIndeterminee,
                                Format("Genre de fichier externe non déclaré : %d", {static_cast<int64_t>(genre)}));
  std::string chemin;
  if (!CheminFichierExterneSousRacine(racine, cheminRelatif, chemin))
    LeverResultatFichierExterne(kFichierExterneErreurIndeterminee,
                                Format(rs::FichierExterne_RS_NomFichierIncorrect(), {cheminRelatif}));
  return chemin;
}

void TServiceFichierExterne::VerifierCheminLibre(uint32_t genre, const std::string& cheminRelatif, uint32_t sauf) {
  TXiFichierExterne* fichiers = BaseXiKC()->XiFichierExterne();
  TypeFichierExterne cle;
  cle.Genre = genre;
  cle.CheminRelatif = cheminRelatif;
  // Only the two fields of the index key are filled. `sauf` is the record allowed to hold the
  // path: a renamed record passes its own number, a creation passes 0.
  for (uint32_t n : fichiers->FIndexGenreChemin->ChercherNumerosArticles(&cle))
    if (n != sauf)
      LeverResultatFichierExterne(kFichierExterneErreurIndeterminee,
                                  Format("Fichier externe déjà utilisé : \"%s\"", {cheminRelatif}));
}

// Must be called inside a transaction: without one, Attacher would make the step final, and drop
// the kept content, before the new content is written.
void TServiceFichierExterne::EcrireContenu(const std::string& chemin, TFluxSerialisable& flux) {
  std::error_code ec;
  if (!platform::CreerDossiers(platform::DossierParent(chemin), ec))
    LeverResultatFichierExterne(kFichierExterneErreurRepertoires, platform::DossierParent(chemin));
  const uint64_t numero = FJournal->NouveauNumero();
  std::shared_ptr<TEtapeFichier> etape;
  if (Existe(chemin)) {
    struct stat st {};
    // stat follows links, unlike Existe, so a folder or a link without a target is refused here,
    // before a step is noted.
    if (::stat(chemin.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
      LeverResultatFichierExterne(kFichierExterneUtilise, chemin);
    // The copy is made while the arguments are evaluated, so it exists before the line that names
    // it is journalled.
    etape = FJournal->Noter(numero, 'R', chemin, FJournal->Sauvegarder(chemin, numero));
  } else {
    etape = FJournal->Noter(numero, 'C', chemin, "");
  }
  // Attached before the write, so that a write that fails midway is already covered by the
  // transaction's rollback.
  Attacher(Base(), FJournal, etape);
  try {
    platform::EcrireFichierAtomique(chemin, Octets(flux), 0644);
  } catch (const platform::EErreurFichier& e) {
    LeverResultatFichierExterne(kFichierExterneErreurCopieFlux, e.what());
  }
}

// The store writes, renames and deletes files under the base's folders: a
// change asked from another process is left to those who administer the
// current data server. The services that store files (photos, documents,
// import reports) call it from inside.
void TServiceFichierExterne::ExigerAdministrationSiExterieur(std::string_view operation) {
  // The rights are looked up only for a call from outside; an internal call stops at the first
  // test.
  if (AppelExterieur(operation) && !AdministreServeurDonneesCourant(BaseXiKC()))
    LeverResultat<TResultatBaseDroitsInsuffisants>();
}

void TServiceFichierExterne::CreerFichier(const std::string& ANomFichierRelatif, uint32_t AGenre,
                                          TFluxSerialisable* AStream, uint32_t& ANumeroCree) {
  ExigerAdministrationSiExterieur("CreerFichier");
  // Stays 0 if something below throws. The new number goes through `cree` and is handed out only
  // after the transaction has ended normally.
  ANumeroCree = 0;
  if (!AStream) LeverResultat<TResultatBaseContexteIncorrect>();
  const std::string chemin = CheminVerifie(AGenre, ANomFichierRelatif);
  VerifierCheminLibre(AGenre, ANomFichierRelatif, 0);
  TXiFichierExterne* fichiers = BaseXiKC()->XiFichierExterne();
  uint32_t cree = 0;
  ExecuterEnTransaction([&] {
    // Size and digest are taken from the same stream as the written bytes, so the record describes
    // the file just stored.
    EcrireContenu(chemin, *AStream);
    TypeFichierExterne f;
    fichiers->InitialiserArticle(f);
    f.Genre = AGenre;
    f.CheminRelatif = ANomFichierRelatif;
    f.Taille = static_cast<int64_t>(Octets(*AStream).size());
    f.Checksum = Digest(Octets(*AStream));
    cree = fichiers->Creer(f);
  });
  ANumeroCree = cree;
}

void TServiceFichierExterne::ModifierNomFichier(uint32_t ANumeroFichierExterne, const std::string& ANomFichierRelatif,
                                                bool ARenommageFichierPhysique) {
  ExigerAdministrationSiExterieur("ModifierNomFichier");
  TXiFichierExterne* fichiers = BaseXiKC()->XiFichierExterne();
  TypeFichierExterne f;
  fichiers->LireArticleExistant(ANumeroFichierExterne, f);
  // The same name means nothing to do, and the method ends before any check of the path or of the
  // file.
  if (f.CheminRelatif == ANomFichierRelatif) return;
  const std::string nouveau = CheminVerifie(f.Genre, ANomFichierRelatif);
  VerifierCheminLibre(f.Genre, ANomFichierRelatif, ANumeroFichierExterne);
  // The old path is resolved only when the file must move, so a record whose stored path would be
  // refused can still be given a new name on its own.
  const std::string ancien = ARenommageFichierPhysique ? CheminVerifie(f.Genre, f.CheminRelatif) : std::string();
  if (ARenommageFichierPhysique && !Existe(ancien)) LeverResultatFichierExterne(kFichierExterneAbsentBase, f.CheminRelatif);
  ExecuterEnTransaction([&] {
    // Two different stored names may lead to the same disk path; only the record then changes.
    if (ARenommageFichierPhysique && ancien != nouveau) {
      std::error_code ec;
      if (!platform::CreerDossiers(platform::DossierParent(nouveau), ec))
        LeverResultatFichierExterne(kFichierExterneErreurRepertoires, platform::DossierParent(nouveau));
      if (Existe(nouveau)) {
        const uint64_t n = FJournal->NouveauNumero();
        // A file already at the new path belongs to no other record, as VerifierCheminLibre has
        // just checked. Its content is kept because the rename below replaces it.
        Attacher(Base(), FJournal, FJournal->Noter(n, 'R', nouveau, FJournal->Sauvegarder(nouveau, n)));
      }
      Attacher(Base(), FJournal, FJournal->Noter(FJournal->NouveauNumero(), 'N', ancien, nouveau));
      if (::rename(ancien.c_str(), nouveau.c_str()) != 0)
        LeverResultatFichierExterne(kFichierExterneErreurRenommage, f.CheminRelatif);
    }
    f.CheminRelatif = ANomFichierRelatif;
    fichiers->Modifier(ANumeroFichierExterne, f);
  });
}

void TServiceFichierExterne::ModifierFichier(uint32_t ANumeroFichierExterne, TFluxSerialisable* AStream,
                                             bool AFichierPhysiqueSeulement) {
  ExigerAdministrationSiExterieur("ModifierFichier");
  if (!AStream) LeverResultat<TResultatBaseContexteIncorrect>();
  TXiFichierExterne* fichiers = BaseXiKC()->XiFichierExterne();
  TypeFichierExterne f;
  if (!fichiers->LireArticle(ANumeroFichierExterne, f)) LeverResultatFichierExterne(kFichierExterneArticleInexistant);
  const std::string chemin = CheminVerifie(f.Genre, f.CheminRelatif);
  ExecuterEnTransaction([&] {
    EcrireContenu(chemin, *AStream);
    // Leaves only the lambda: the transaction still ends normally, with the file replaced and the
    // record unchanged.
    if (AFichierPhysiqueSeulement) return;
    f.Taille = static_cast<int64_t>(Octets(*AStream).size());
    f.Checksum = Digest(Octets(*AStream));
    fichiers->Modifier(ANumeroFichierExterne, f);
  });
}

bool TServiceFichierExterne::ModifierEnregistrement(uint32_t ANumeroFichierExterne, TFluxSerialisable* AStream) {
  ExigerAdministrationSiExterieur("ModifierEnregistrement");
  if (!AStream) LeverResultat<TResultatBaseContexteIncorrect>();
  TXiFichierExterne* fichiers = BaseXiKC()->XiFichierExterne();
  TypeFichierExterne f;
  if (!fichiers->LireArticle(ANumeroFichierExterne, f)) LeverResultatFichierExterne(kFichierExterneArticleInexistant);
  const int64_t taille = static_cast<int64_t>(Octets(*AStream).size());
  const std::string digest = Digest(Octets(*AStream));
  // An identical size and digest open no transaction and write no record. False tells the caller
  // that nothing changed.
  if (f.Taille == taille && f.Checksum == digest) return false;
  ExecuterEnTransaction([&] {
    f.Taille = taille;
    f.Checksum = digest;
    fichiers->Modifier(ANumeroFichierExterne, f);
  });
  return true;
}

void TServiceFichierExterne::SupprimerFichier(uint32_t ANumeroFichierExterne, bool AAccepteFichierPhysiqueAbsent) {
  ExigerAdministrationSiExterieur("SupprimerFichier");
  TXiFichierExterne* fichiers = BaseXiKC()->XiFichierExterne();
  TypeFichierExterne f;
  if (!fichiers->LireArticle(ANumeroFichierExterne, f)) LeverResultatFichierExterne(kFichierExterneArticleInexistant);
  // A record whose path is refused names no file of ours: only the record goes.
  const std::string racine = fichiers->GetRepertoireRacine(f.Genre);
  std::string chemin;
  // Uses the test that returns false rather than CheminVerifie, which throws: a record with an
  // unusable path or an undeclared genre could otherwise not be deleted.
  const bool cheminSur = CheminFichierExterneSousRacine(racine, f.CheminRelatif, chemin);
  const bool present = cheminSur && Existe(chemin);
  if (!present && !AAccepteFichierPhysiqueAbsent) LeverResultatFichierExterne(kFichierExterneAbsentBase, f.CheminRelatif);
  ExecuterEnTransaction([&] {
    fichiers->Supprimer(ANumeroFichierExterne);
    if (!present) return;
    const uint64_t n = FJournal->NouveauNumero();
    // A deletion is noted as 'R', like a replacement: in both cases the undo puts the kept content
    // back at the path.
    Attacher(Base(), FJournal, FJournal->Noter(n, 'R', chemin, FJournal->Sauvegarder(chemin, n)));
    // A file that vanished in the meantime is accepted, since the wanted result is reached.
    if (::unlink(chemin.c_str()) != 0 && errno != ENOENT)
      LeverResultatFichierExterne(kFichierExterneErreurSuppression, f.CheminRelatif);
  });
}

void TServiceFichierExterne::SupprimerArticle(uint32_t ANumeroFichierExterne) {
  ExigerAdministrationSiExterieur("SupprimerArticle");
  TXiFichierExterne* fichiers = BaseXiKC()->XiFichierExterne();
  if (!fichiers->ArticleExiste(ANumeroFichierExterne)) LeverResultatFichierExterne(kFichierExterneArticleInexistant);
  ExecuterEnTransaction([&] { fichiers->Supprimer(ANumeroFichierExterne); });
}

void TServiceFichierExterne::GetStreamFichier(uint32_t ANumeroFichierExterne, TFluxSerialisable*& AStream) {
  // Null first, so that a failed load leaves no stale pointer; release then passes the ownership
  // to the caller.
  AStream = nullptr;
  AStream = BaseXiKC()->XiFichierExterne()->ChargerFichier(ANumeroFichierExterne).release();
}

void TServiceFichierExterne::RollBack() {
  ExigerAdministrationSiExterieur("RollBack");
  FJournal->RollBack();
}

void TServiceFichierExterne::SupprimerRollBackInformations() {
  ExigerAdministrationSiExterieur("SupprimerRollBackInformations");
  FJournal->Vider();
}

void TServiceFichierExterne::CreerEnregistrement(const std::string&, uint32_t, uint32_t& ANumeroCree) {
  // The output gets a defined value before the exception leaves.
  ANumeroCree = 0;
  NonDisponible("CreerEnregistrement");
}
void TServiceFichierExterne::CreerEnregistrementFichier(uint32_t, TFluxSerialisable*) {
  NonDisponible("CreerEnregistrementFichier");
}
void TServiceFichierExterne::RenommerFichierPhysique(uint32_t, const std::string&) {
  NonDisponible("RenommerFichierPhysique");
}
void TServiceFichierExterne::GestionFichierPhysiqueAbsent(uint32_t) { NonDisponible("GestionFichierPhysiqueAbsent"); }
void TServiceFichierExterne::SupprimerFichierPhysique(uint32_t) { NonDisponible("SupprimerFichierPhysique"); }

}  // namespace kc
