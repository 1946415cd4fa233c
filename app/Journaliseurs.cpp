/*
 * Passes text on to a stream or to two child storages, and keeps the process-wide loggers in one
 * state object. In the debug storage each call reaches the memory stream first and then a nil
 * child that drops it. InitialiserJournaliseurs obtains the shared state and
 * FinaliserJournaliseurs frees it; DebugLogger and RegistreLoggers merely look it up, giving null
 * when there is none.
 */
#include "app/Journaliseurs.h"

#include "core/object/ClasseFinalisable.h"
#include "core/stream/Stream.h"

namespace kc {

void TUTF8StreamStorage::clear() { FStream->SetSize(0); }

void TUTF8StreamStorage::ad(std::string_view texte) {
  // An empty view may carry a null pointer, so it never reaches WriteBuffer.
  if (!texte.empty()) FStream->WriteBuffer(texte.data(), static_cast<int64_t>(texte.size()));
}

TDualStorage::TDualStorage(std::unique_ptr<TTextStorage> storage1, std::unique_ptr<TTextStorage> storage2)
    : FStorage1(std::move(storage1)), FStorage2(std::move(storage2)) {}

void TDualStorage::clear() {
  FStorage1->clear();
  FStorage2->clear();
}

void TDualStorage::ad(std::string_view texte) {
  FStorage1->ad(texte);
  FStorage2->ad(texte);
}

void TDualStorage::ad_() {
  FStorage1->ad_();
  FStorage2->ad_();
}

void TDualStorage::adln() {
  FStorage1->adln();
  FStorage2->adln();
}

TMemStreamStorage::TMemStreamStorage(TMemoryStream& flux) : TUTF8StreamStorage(flux) {}

TDbgStorage::TDbgStorage() : TDbgStorage(std::make_unique<TMemoryStream>()) {}

// The base is initialised before FMemStream, so flux still owns the stream there; moving the
// pointer afterwards leaves the stream at the same address.
TDbgStorage::TDbgStorage(std::unique_ptr<TMemoryStream> flux)
    : TDualStorage(std::make_unique<TMemStreamStorage>(*flux), std::make_unique<TNilStorage>()),
      FMemStream(std::move(flux)) {}

// FMemStream, a member of the derived class, would otherwise be destroyed before the base's
// storages.
TDbgStorage::~TDbgStorage() {
  // The storages write into the stream: they go first.
  FStorage1.reset();
  FStorage2.reset();
}

void TDbgStorage::adln() {
  // The exchange empties FLineEnd, so a pending end is written once: with "]" set, the first adln
  // gives "]" CR LF, the next CR LF alone.
  const std::string fin = std::exchange(FLineEnd, std::string());
  TDualStorage::ad(fin);
  TDualStorage::adln();
}

TLogger::TLogger(std::unique_ptr<TTextStorage> storage) : FStorage(std::move(storage)) {}

TLogger::~TLogger() = default;

void TLogger::Clear() {
  FStorage->clear();
  FPrefixWritten = false;
}

TNilLogger::TNilLogger() : TLogger(std::make_unique<TNilStorage>()) {}

TBaseDbgLogger::TBaseDbgLogger() : TLogger(std::make_unique<TDbgStorage>()) {
  FDbgStorage = static_cast<TDbgStorage*>(FStorage.get());
}

// The loggers of the process, freed debug logger first, then the nil logger,
// then the registry.
struct TEtatJournaliseurs {
  std::map<std::string, TypeLoggerNomme> Registre;
  std::unique_ptr<TNilLogger> Nil;
  // Members are destroyed in reverse order of declaration, which is what frees Debug first.
  std::unique_ptr<TDebugLogger> Debug;
  TEtatJournaliseurs() : Nil(std::unique_ptr<TNilLogger>(new TNilLogger())), Debug(std::make_unique<TDebugLogger>()) {
    Debug->IndentYAML();
  }
};

namespace {

// Declared early because the singleton takes its address while its body uses the singleton.
void LibererEtatJournaliseurs();
constinit TEtatSingleton<TEtatJournaliseurs> gEtatJournaliseurs(&LibererEtatJournaliseurs);
void LibererEtatJournaliseurs() { gEtatJournaliseurs.Liberer(); }

}  // namespace

TNilLogger& TNilLogger::Creer() { return *gEtatJournaliseurs.Obtenir().Nil; }

void InitialiserJournaliseurs() { gEtatJournaliseurs.Obtenir(); }

void FinaliserJournaliseurs() { gEtatJournaliseurs.Liberer(); }

TDebugLogger* DebugLogger() {
  TEtatJournaliseurs* etat = gEtatJournaliseurs.Existant();
  return etat ? etat->Debug.get() : nullptr;
}

std::map<std::string, TypeLoggerNomme>* RegistreLoggers() {
  TEtatJournaliseurs* etat = gEtatJournaliseurs.Existant();
  return etat ? &etat->Registre : nullptr;
}

}  // namespace kc
