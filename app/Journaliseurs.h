#pragma once
// A small logging kit: text storages receive pieces of text, blanks and line
// ends and write them somewhere (nowhere, a stream in UTF-8, two storages at
// once); loggers own a storage. The program makes, at start-up
// (InitialiserJournaliseurs), one shared nil logger that discards everything,
// an empty registry of named loggers and one debug logger with YAML
// indentation whose storage keeps the text in memory. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kc {

class TStream;
class TMemoryStream;

// Where the text goes.
class TTextStorage {
 public:
  TTextStorage() = default;
  virtual ~TTextStorage() = default;
  TTextStorage(const TTextStorage&) = delete;
  TTextStorage& operator=(const TTextStorage&) = delete;

  virtual void clear() = 0;
  // Appends a piece of text (UTF-8).
  virtual void ad(std::string_view texte) = 0;
  // Appends a blank.
  virtual void ad_() = 0;
  // Ends the line.
  virtual void adln() = 0;
};

// Discards everything.
class TNilStorage : public TTextStorage {
 public:
  void clear() override {}
  void ad(std::string_view) override {}
  void ad_() override {}
  void adln() override {}
};

// Writes the UTF-8 bytes at the stream's position (no byte-order mark); a
// line ends with CR LF; clear empties the stream. The stream is not owned.
class TUTF8StreamStorage : public TTextStorage {
 public:
  explicit TUTF8StreamStorage(TStream& flux) : FStream(&flux) {}
  void clear() override;
  void ad(std::string_view texte) override;
  void ad_() override { ad(" "); }
  void adln() override { ad("\r\n"); }

 protected:
  TStream* FStream;
};

// Hands everything to both storages, which it owns.
class TDualStorage : public TTextStorage {
 public:
  TDualStorage(std::unique_ptr<TTextStorage> storage1, std::unique_ptr<TTextStorage> storage2);
  void clear() override;
  void ad(std::string_view texte) override;
  void ad_() override;
  void adln() override;

  TTextStorage& Storage1() const { return *FStorage1; }
  TTextStorage& Storage2() const { return *FStorage2; }

 protected:
  std::unique_ptr<TTextStorage> FStorage1;
  std::unique_ptr<TTextStorage> FStorage2;
};

// A UTF-8 storage over a memory stream (not owned).
class TMemStreamStorage : public TUTF8StreamStorage {
 public:
  explicit TMemStreamStorage(TMemoryStream& flux);
};

// The debug storage: its own memory stream, first a memory storage on it,
// second a nil storage. A pending line end (FLineEnd) is written before the
// line ends. The storages are freed before the stream.
class TDbgStorage : public TDualStorage {
 public:
  TDbgStorage();
  ~TDbgStorage() override;
  void adln() override;

  TMemoryStream& Flux() const { return *FMemStream; }
  const std::string& LineEnd() const { return FLineEnd; }
  void SetLineEnd(std::string texte) { FLineEnd = std::move(texte); }

 private:
  TDbgStorage(std::unique_ptr<TMemoryStream> flux);
  std::unique_ptr<TMemoryStream> FMemStream;
  std::string FLineEnd;
};

// A logger owns its storage.
class TLogger {
 public:
  explicit TLogger(std::unique_ptr<TTextStorage> storage);
  virtual ~TLogger();
  TLogger(const TLogger&) = delete;
  TLogger& operator=(const TLogger&) = delete;

  // Clears the storage and forgets that the prefix was written.
  virtual void Clear();
  TTextStorage& Storage() const { return *FStorage; }
  bool PrefixWritten() const { return FPrefixWritten; }
  void SetPrefixWritten(bool valeur) { FPrefixWritten = valeur; }

 protected:
  std::unique_ptr<TTextStorage> FStorage;
  bool FPrefixWritten = false;
};

// The one logger that discards everything: Creer gives the instance made at
// start-up, Liberer leaves it as it is.
class TNilLogger : public TLogger {
 public:
  static TNilLogger& Creer();
  static void Liberer(TNilLogger&) {}

 private:
  friend struct TEtatJournaliseurs;
  TNilLogger();
};

// A logger writing into its own debug storage.
class TBaseDbgLogger : public TLogger {
 public:
  TBaseDbgLogger();
  TDbgStorage& DbgStorage() const { return *FDbgStorage; }

 protected:
  TDbgStorage* FDbgStorage;  // the storage, owned as such by TLogger
};

enum class TypeIndentStyle { indArrow, indXML, indYAML };

class TDbgIndenter : public TBaseDbgLogger {
 public:
  void IndentYAML() { FIndentStyle = TypeIndentStyle::indYAML; }
  TypeIndentStyle IndentStyle() const { return FIndentStyle; }
  const std::vector<std::string>& BlockNames() const { return FBlockNames; }

 protected:
  std::vector<std::string> FBlockNames;
  TypeIndentStyle FIndentStyle = TypeIndentStyle::indArrow;
};

class TDbgTagLogger : public TDbgIndenter {
 protected:
  std::map<const void*, bool> FTaggedObjects;
};

// The program's debug logger.
class TDebugLogger : public TDbgTagLogger {};

// A named logger and whether the registry owns it.
using TypeLoggerNomme = std::pair<TLogger*, bool>;

// Makes the shared nil logger, the empty registry of named loggers and the
// debug logger (YAML indentation); again: nothing. FinaliserJournaliseurs
// frees them all (the debug logger first).
void InitialiserJournaliseurs();
void FinaliserJournaliseurs();
// Null before the initialisation and after the finalisation.
TDebugLogger* DebugLogger();
std::map<std::string, TypeLoggerNomme>* RegistreLoggers();

}  // namespace kc
