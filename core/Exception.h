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

 protected:
  std::string FMessage;
};

// A text that cannot be converted (a bad format string, a bad number text).
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// A silent exception: stops an operation without any message being shown.
class EAbort : public Exception {
 public:
  explicit EAbort(std::string message = "Operation aborted") : Exception(std::move(message)) {}
};

}  // namespace kc

namespace kc {

// A position outside the elements of a list or an array.
class ERangeError : public Exception {
 public:
  ERangeError() : Exception("Range check error") {}
};

}  // namespace kc
