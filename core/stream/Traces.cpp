/*
 * Writes text traces in two independent ways. TCustomTraceur keeps one stream for its whole life,
 * a locked file or else memory, and its paragraphs, attributes and formatted texts all end in
 * TracerChaine. TTraceSimple opens its file anew for each line in Ecrire, after comparing the
 * message level with the activation level. Its instances enter a process-wide list under a mutex,
 * through which the static methods find a trace by name and LibererToutes deletes those left at
 * the end.
 */
#include "core/stream/Traces.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "core/base/DateTime.h"
#include "core/object/ClasseFinalisable.h"
#include "core/text/FormatDateTime.h"
#include "platform/Chemins.h"

namespace kc {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Opens or creates the file and takes its exclusive lock; null when either fails.
std::unique_ptr<TFileStream> OuvrirVerrouille(const std::string& chemin) {
  auto flux = std::make_unique<TFileStream>(chemin, TFileStream::fmOpenOrCreate);
  if (!flux->VerrouillerExclusif()) return nullptr;
  return flux;
}

// The process-wide list of named traces (it does not own them; LibererToutes
// frees those left at the end).
struct TListeTraces {
  // Recursive because LibererToutes holds it while deleting traces, and each destructor locks it
  // again on the same thread.
  std::recursive_mutex Verrou;
  std::vector<TTraceSimple*> Traces;
  bool FinalisationInscrite = false;
};

TListeTraces& Liste() {
  static auto* liste = new TListeTraces;  // never destroyed: traces may outlive the statics
  return *liste;
}

}  // namespace

// ---- TCustomTraceur ----

TCustomTraceur::TCustomTraceur(const std::string& nomFichier) {
  if (!nomFichier.empty()) {
    try {
      auto fichier = OuvrirVerrouille(platform::CheminLinux(nomFichier));
      if (fichier) {
        // New lines follow the existing content; the position is then no longer 0, so TracerChaine
        // does not repeat the byte order mark.
        fichier->Seek(0, TSeekOrigin::soEnd);
        FStream = std::move(fichier);
        FSurFichier = true;
      }
    } catch (const std::exception&) {
      // falls back to memory
    }
  }
  // Reached with an empty name, a refused lock or an exception, so the tracer has a stream in each
  // case.
  if (!FStream) FStream = std::make_unique<TMemoryStream>();
}

TCustomTraceur::~TCustomTraceur() = default;

std::string TCustomTraceur::TracerDebutParagraphe(int32_t, std::string_view nomParagraphe) {
  return TracerChaine(nomParagraphe);
}

// Returns the line as written, line end included, or an empty string when the tracer is inactive
// or the text is empty; neither of those uses up a line number.
std::string TCustomTraceur::TracerChaine(std::string_view chaine) {
  if (!FActif || chaine.empty()) return {};
  ++FLigneCourante;
  std::string ligne;
  if (FAvecNumerosDeLigne) ligne += Format("[ %5d ] ", {FLigneCourante});
  if (FAvecDateEtHeure) ligne += FormatDateTime("dd/mm/yy hh:nn:ss", Now()) + " | ";
  // With one level of two spaces, "a\r\nb" becomes "  a\r\n  b". Continuation lines get the
  // indentation but not the number or the date. A level of zero or below adds nothing.
  if (FIndentation > 0) {
    std::string indentation(static_cast<size_t>(FIndentation) * static_cast<size_t>(FTailleIndent), ' ');
    ligne += indentation;
    // Continuation lines keep the indentation.
    size_t debut = 0;
    for (size_t p; (p = chaine.find("\r\n", debut)) != std::string_view::npos; debut = p + 2) {
      ligne.append(chaine.substr(debut, p + 2 - debut));
      ligne += indentation;
    }
    ligne.append(chaine.substr(debut));
  } else {
    ligne.append(chaine);
  }
  ligne += "\r\n";
  if (FStream) {
    // Position 0 means a new or cleared stream, which starts with the UTF-8 byte order mark. The
    // mark is left out of the line handed to the event and to the caller.
    if (FStream->GetPosition() == 0) FStream->WriteBuffer(kBom.data(), static_cast<int64_t>(kBom.size()));
    FStream->WriteBuffer(ligne.data(), static_cast<int64_t>(ligne.size()));
    if (FOnTraceChangeEvent) FOnTraceChangeEvent(this, ligne);
  }
  return ligne;
}

std::string TCustomTraceur::TracerChaine(std::string_view format, std::initializer_list<TVarRec> args) {
  return TracerChaine(Format(format, args));
}

std::string TCustomTraceur::TracerFinParagraphe(int32_t) { return {}; }

std::string TCustomTraceur::TracerAttribut(std::string_view nomAttribut, std::string_view valeur) {
  std::string ligne(nomAttribut);
  ligne += " = ";
  ligne += valeur;
  return TracerChaine(ligne);
}

// Going back to position 0 makes the next line write the byte order mark again. The line counter
// and the indentation carry on unchanged.
void TCustomTraceur::Effacer() {
  FStream->SetPosition(0);
  FStream->SetSize(0);
}

// The title is written before the level rises, so it stands one level to the left of its content.
std::string TTraceurTexte::TracerDebutParagraphe(int32_t typeParagraphe, std::string_view nomParagraphe) {
  std::string r = TCustomTraceur::TracerDebutParagraphe(typeParagraphe, nomParagraphe);
  SetIndentation(Indentation() + 1);
  return r;
}

std::string TTraceurTexte::TracerFinParagraphe(int32_t typeParagraphe) {
  SetIndentation(Indentation() - 1);
  return TCustomTraceur::TracerFinParagraphe(typeParagraphe);
}

// ---- TTraceSimple ----

TTraceSimple::TTraceSimple(std::string nomTrace, std::string nomFichier, bool traceDatee, uint32_t nbNiveaux,
                           bool tracesDeControle)
    : FNomTrace(std::move(nomTrace)),
      FNomFichierTrace(std::move(nomFichier)),
      FNbNiveaux(nbNiveaux),
      FTraceDatee(traceDatee),
      FTracesControle(tracesDeControle) {
  auto& l = Liste();
  std::lock_guard verrou(l.Verrou);
  // The finalisation is registered once for the whole list, by the first trace created.
  // LibererToutes resets the flag, so a trace created later registers it again.
  if (!l.FinalisationInscrite) {
    l.FinalisationInscrite = true;
    TClasseFinalisable::InscrireFinalisation([] { TTraceSimple::LibererToutes(); });
  }
  l.Traces.push_back(this);
}

// The trace must come from new, since LibererToutes deletes whatever is still listed. A caller may
// delete it earlier; the destructor then takes it off the list.
TTraceSimple* TTraceSimple::Creer(std::string nomTrace, std::string nomFichier, bool traceDatee, uint32_t nbNiveaux,
                                  bool tracesDeControle) {
  return new TTraceSimple(std::move(nomTrace), std::move(nomFichier), traceDatee, nbNiveaux, tracesDeControle);
}

TTraceSimple::~TTraceSimple() {
  // Desactiver may write a last line, and no exception may leave a destructor.
  try {
    Desactiver();
  } catch (...) {
  }
  auto& l = Liste();
  std::lock_guard verrou(l.Verrou);
  auto it = std::find(l.Traces.begin(), l.Traces.end(), this);
  if (it != l.Traces.end()) l.Traces.erase(it);
}

void TTraceSimple::LibererToutes() {
  auto& l = Liste();
  std::lock_guard verrou(l.Verrou);
  while (!l.Traces.empty()) delete l.Traces.back();  // each removes itself
  l.FinalisationInscrite = false;
}

// Names need not be unique: the list keeps creation order, so the oldest trace of that name is
// found.
TTraceSimple* TTraceSimple::Chercher(std::string_view nomTrace) {
  auto& l = Liste();
  std::lock_guard verrou(l.Verrou);
  for (TTraceSimple* t : l.Traces)
    if (t->FNomTrace == nomTrace) return t;
  return nullptr;
}

// Compares addresses only and does not read through the pointer.
bool TTraceSimple::Inscrite(const TTraceSimple* trace) {
  auto& l = Liste();
  std::lock_guard verrou(l.Verrou);
  return std::find(l.Traces.begin(), l.Traces.end(), trace) != l.Traces.end();
}

void TTraceSimple::Activer(int32_t niveau) {
  if (niveau != FNiveauActivation) FNiveauActivation = niveau;
  // Calls Ecrire directly, as the level test in Tracer would hold back the message for level 0.
  if (FTracesControle) Ecrire(niveau <= 0 ? std::string("Trace désactivée.") : Format("Trace activée (%d).", {niveau}));
}

void TTraceSimple::Desactiver() {
  if (FNiveauActivation == 0) return;
  // Written while the level is still up: once it is 0, a message of level 1 no longer passes. A
  // second call returns at once, so the closing line is not repeated.
  TracerSi("Trace désactivée.", FTracesControle, 1);
  FNiveauActivation = 0;
}

void TTraceSimple::Indenter() { FNiveauIndentation += 2; }

void TTraceSimple::Desindenter() {
  // The test keeps the indentation from going negative: 2 falls to 0, and 0 stays 0.
  if (FNiveauIndentation > 1) FNiveauIndentation -= 2;
}

void TTraceSimple::Tracer(std::string_view trace, int32_t niveau) {
  // An activation level of 2 lets messages of level 1 and 2 through and stops level 3. A message
  // of level 0 passes even when the trace is at level 0.
  if (FNiveauActivation >= niveau) Ecrire(trace);
}

void TTraceSimple::FormatterEtTracer(std::string_view format, std::initializer_list<TVarRec> args, int32_t niveau) {
  // Tested before formatting, so a message that will not be written costs no formatting.
  if (FNiveauActivation < niveau) return;
  try {
    Ecrire(Format(format, args));
  } catch (...) {
  }
}

void TTraceSimple::TracerSi(std::string_view trace, bool condition, int32_t niveau) {
  if (condition) Tracer(trace, niveau);
}

void TTraceSimple::Activer(std::string_view nomTrace, int32_t niveau) {
  // An unknown name is ignored without error, as in the other methods that take a trace name.
  if (TTraceSimple* t = Chercher(nomTrace)) t->Activer(niveau);
}

void TTraceSimple::Indenter(std::string_view nomTrace) {
  if (TTraceSimple* t = Chercher(nomTrace)) t->Indenter();
}

void TTraceSimple::Desindenter(std::string_view nomTrace) {
  if (TTraceSimple* t = Chercher(nomTrace)) t->Desindenter();
}

void TTraceSimple::Tracer(std::string_view nomTrace, std::string_view trace, int32_t niveau) {
  if (TTraceSimple* t = Chercher(nomTrace)) t->Tracer(trace, niveau);
}

void TTraceSimple::FormatterEtTracer(std::string_view nomTrace, std::string_view format,
                                     std::initializer_list<TVarRec> args, int32_t niveau) {
  if (TTraceSimple* t = Chercher(nomTrace)) t->FormatterEtTracer(format, args, niveau);
}

void TTraceSimple::Ecrire(std::string_view ligne) {
  try {
    // A negative count cast to size_t would ask for a huge string, hence the floor of 0.
    std::string blancs(static_cast<size_t>(std::max(FNiveauIndentation, 0)), ' ');
    std::string texte;
    if (FTraceDatee) texte = FormatDateTime("dd/mm/yyyy hh:nn:ss:zzz", Now()) + " : ";
    texte += blancs;
    texte += ligne;
    texte += "\r\n";
    std::filesystem::path chemin(platform::CheminLinux(GetNomFichier()));
    std::error_code ec;
    if (chemin.has_parent_path()) {
      std::filesystem::create_directories(chemin.parent_path(), ec);
      if (ec) return;  // the folder cannot be created: the line is dropped
    }
    // One write under the file's lock, waited for a bounded time.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAttenteVerrouMs);
    for (;;) {
      auto fichier = std::make_unique<TFileStream>(chemin.string(), TFileStream::fmOpenOrCreate);
      if (fichier->VerrouillerExclusif()) {
        // The end is sought only once the lock is held, since another writer may have lengthened
        // the file before that.
        fichier->Seek(0, TSeekOrigin::soEnd);
        fichier->Write(texte.data(), static_cast<int64_t>(texte.size()));
        return;
      }
      // Checked after an attempt, so the lock is tried at least once however short the wait.
      if (std::chrono::steady_clock::now() >= limite) return;  // still held: the line is dropped
      // The file is closed before the pause and opened afresh for the next attempt.
      fichier.reset();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  } catch (...) {
    // the line is lost
  }
}

}  // namespace kc
