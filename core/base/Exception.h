#pragma once
// Exception: the root of the program's exceptions, carrying a UTF-8 message.

#include <exception>
#include <string>

namespace kc {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message = {}) : FMessage(std::move(message)) {}
  ~Exception() override = default;

  const std::string& Message() const { return FMessage; }
  void SetMessage(std::string message) { FMessage = std::move(message); }
  const char* what() const noexcept override { return FMessage.c_str(); }

  // Throws a copy of this exception with its own class. Every class of the
  // hierarchy that can be raised from a base reference overrides it
  // (KC_EXCEPTION, core/object/Objet.h, does it).
  [[noreturn]] virtual void Lever() const { throw *this; }

 protected:
  std::string FMessage;
};

// A text that cannot be converted (a bad format string, a bad number text).
class EConvertError : public Exception {
 public:
  using Exception::Exception;
  [[noreturn]] void Lever() const override { throw *this; }
};

// Errors of streams: a read or write that could not move all its bytes, a file
// that cannot be opened or created.
inline constexpr const char* SReadError = "Erreur de lecture du flux";
inline constexpr const char* SWriteError = "Erreur d'écriture dans le flux";

class EStreamError : public Exception {
 public:
  using Exception::Exception;
  [[noreturn]] void Lever() const override { throw *this; }
};
class EReadError : public EStreamError {
 public:
  explicit EReadError(std::string message = SReadError) : EStreamError(std::move(message)) {}
  [[noreturn]] void Lever() const override { throw *this; }
};
class EWriteError : public EStreamError {
 public:
  explicit EWriteError(std::string message = SWriteError) : EStreamError(std::move(message)) {}
  [[noreturn]] void Lever() const override { throw *this; }
};
class EFOpenError : public EStreamError {
 public:
  using EStreamError::EStreamError;
  [[noreturn]] void Lever() const override { throw *this; }
};
class EFCreateError : public EStreamError {
 public:
  using EStreamError::EStreamError;
  [[noreturn]] void Lever() const override { throw *this; }
};

// A value outside its range: a position outside the elements of a list or an
// array ("Range check error"), an enumeration or set value outside its type
// (with the stream's read or write error message).
class ERangeError : public Exception {
 public:
  ERangeError() : Exception("Range check error") {}
  explicit ERangeError(std::string message) : Exception(std::move(message)) {}
  [[noreturn]] void Lever() const override { throw *this; }
};

// A key or an item that a list or a dictionary does not hold.
class EListError : public Exception {
 public:
  using Exception::Exception;
  [[noreturn]] void Lever() const override { throw *this; }
};

// An object that is not of the class it is taken for.
class EInvalidCast : public Exception {
 public:
  EInvalidCast() : Exception("Transtypage de classe incorrect") {}
  using Exception::Exception;
  [[noreturn]] void Lever() const override { throw *this; }
};

// A silent exception: stops an operation without any message being shown.
class EAbort : public Exception {
 public:
  explicit EAbort(std::string message = "Operation aborted") : Exception(std::move(message)) {}
  [[noreturn]] void Lever() const override { throw *this; }
};

}  // namespace kc
