#pragma once
// Diagnostic traces, written as UTF-8 text.
//  - TCustomTraceur / TTraceurTexte: an indented tracer writing into one file
//    (held with its exclusive lock) or into memory, reporting every line it
//    writes through an event (connection tests show the lines as they come).
//  - TTraceSimple: a named trace with an activation level; a line of level N
//    is appended to the trace's file when the trace's level is at least N.
//    Traces register themselves in a process-wide list and are reached by
//    name. The creator of a trace reads its level (by convention the Integer
//    value named after the trace under the per-user key
//    "Software\Norvel\Traces", 0 = off) and passes it to Activer.
// Nothing secret goes into a trace: callers trace names, never passwords,
// keys or scrambled values in clear.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "core/stream/Stream.h"
#include "core/text/Format.h"

namespace kc {

class TCustomTraceur;
using TOnTraceChangeEvent = std::function<void(TCustomTraceur* sender, const std::string& ligne)>;

class TCustomTraceur {
 public:
  // A non-empty file name (a stored path): the file is opened at its end, or
  // created, and its exclusive lock taken; when that fails (the file is held
  // by another tracer, the folder is missing...), the tracer writes into
  // memory. An empty name: memory.
  explicit TCustomTraceur(const std::string& nomFichier);
  virtual ~TCustomTraceur();
  TCustomTraceur(const TCustomTraceur&) = delete;
  TCustomTraceur& operator=(const TCustomTraceur&) = delete;

  // Each answers the text written (empty when nothing was).
  virtual std::string TracerDebutParagraphe(int32_t typeParagraphe, std::string_view nomParagraphe);
  virtual std::string TracerChaine(std::string_view chaine);
  virtual std::string TracerChaine(std::string_view format, std::initializer_list<TVarRec> args);
  virtual std::string TracerFinParagraphe(int32_t typeParagraphe);
  virtual std::string TracerAttribut(std::string_view nomAttribut, std::string_view valeur);

  // Empties the output; the next line starts again with the byte-order mark.
  void Effacer();

  bool Actif() const { return FActif; }
  void SetActif(bool v) { FActif = v; }
  int32_t Indentation() const { return FIndentation; }
  void SetIndentation(int32_t v) { FIndentation = v < 0 ? 0 : v; }
  int32_t TailleIndent() const { return FTailleIndent; }
  void SetTailleIndent(int32_t v) { FTailleIndent = v < 1 ? 1 : (v > 8 ? 8 : v); }
  TStream& Stream() { return *FStream; }
  // True when the output is the file (not the memory fallback).
  bool SurFichier() const { return FSurFichier; }
  int32_t LigneCourante() const { return FLigneCourante; }
  bool AvecNumerosDeLigne() const { return FAvecNumerosDeLigne; }
  void SetAvecNumerosDeLigne(bool v) { FAvecNumerosDeLigne = v; }
  bool AvecDateEtHeure() const { return FAvecDateEtHeure; }
  void SetAvecDateEtHeure(bool v) { FAvecDateEtHeure = v; }
  const TOnTraceChangeEvent& OnTraceChangeEvent() const { return FOnTraceChangeEvent; }
  void SetOnTraceChangeEvent(TOnTraceChangeEvent e) { FOnTraceChangeEvent = std::move(e); }

 private:
  bool FActif = true;
  int32_t FIndentation = 0;
  int32_t FTailleIndent = 2;
  std::unique_ptr<TStream> FStream;
  bool FSurFichier = false;
  int32_t FLigneCourante = 0;
  bool FAvecNumerosDeLigne = false;
  bool FAvecDateEtHeure = false;
  TOnTraceChangeEvent FOnTraceChangeEvent;
};

// Paragraphs as a heading line followed by their lines one level deeper.
class TTraceurTexte : public TCustomTraceur {
 public:
  using TCustomTraceur::TCustomTraceur;
  std::string TracerDebutParagraphe(int32_t typeParagraphe, std::string_view nomParagraphe) override;
  std::string TracerFinParagraphe(int32_t typeParagraphe) override;
};

class TTraceSimple {
 public:
  // Registers the trace in the process-wide list (level 0, indentation 0).
  // The list frees the traces still registered at the end of the program; a
  // creator that is done with its trace earlier deletes it.
  TTraceSimple(std::string nomTrace, std::string nomFichier, bool traceDatee, uint32_t nbNiveaux,
               bool tracesDeControle);
  virtual ~TTraceSimple();
  // A new trace owned by the process-wide list (freed at the end of the
  // program, or by deleting it): the creator keeps no owner of its own.
  static TTraceSimple* Creer(std::string nomTrace, std::string nomFichier, bool traceDatee, uint32_t nbNiveaux,
                             bool tracesDeControle);
  TTraceSimple(const TTraceSimple&) = delete;
  TTraceSimple& operator=(const TTraceSimple&) = delete;

  void Activer(int32_t niveau);
  void Desactiver();
  void Indenter();
  void Desindenter();
  // Writes the line when the trace's level is at least niveau (a level of 0
  // or below is always written). Never raises: a line that cannot be written
  // is lost.
  void Tracer(std::string_view trace, int32_t niveau);
  void FormatterEtTracer(std::string_view format, std::initializer_list<TVarRec> args, int32_t niveau);
  void TracerSi(std::string_view trace, bool condition, int32_t niveau);

  // The same on the trace registered under that name (case-sensitive);
  // nothing when there is none.
  static void Activer(std::string_view nomTrace, int32_t niveau);
  static void Indenter(std::string_view nomTrace);
  static void Desindenter(std::string_view nomTrace);
  static void Tracer(std::string_view nomTrace, std::string_view trace, int32_t niveau);
  static void FormatterEtTracer(std::string_view nomTrace, std::string_view format,
                                std::initializer_list<TVarRec> args, int32_t niveau);
  // The first registered trace of that name, or null.
  static TTraceSimple* Chercher(std::string_view nomTrace);
  // Whether the trace is still registered (not freed by LibererToutes).
  static bool Inscrite(const TTraceSimple* trace);
  // Frees every trace still registered (end of the program).
  static void LibererToutes();

  virtual std::string GetNomFichier() const { return FNomFichierTrace; }
  std::string NomFichier() const { return GetNomFichier(); }
  const std::string& NomTrace() const { return FNomTrace; }
  int32_t Niveau() const { return FNiveauActivation; }
  uint32_t NbNiveaux() const { return FNbNiveaux; }
  int32_t NiveauIndentation() const { return FNiveauIndentation; }
  bool TraceDatee() const { return FTraceDatee; }
  void SetTraceDatee(bool v) { FTraceDatee = v; }

  // How long a line waits for the file's lock before it is dropped.
  static constexpr int kAttenteVerrouMs = 200;

 private:
  void Ecrire(std::string_view ligne);

  std::string FNomTrace;
  std::string FNomFichierTrace;
  uint32_t FNbNiveaux;
  int32_t FNiveauActivation = 0;
  int32_t FNiveauIndentation = 0;
  bool FTraceDatee;
  bool FTracesControle;
};

}  // namespace kc
