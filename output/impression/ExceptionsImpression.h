#pragma once
// The print errors, a family of their own: the engine and the targets raise
// them, TExceptionImpression::Traiter tells a caller which ones it has dealt
// with (and shows the message of those the user must see).

#include <exception>
#include <string>

#include "core/base/Exception.h"

namespace kc {

class EExceptionImpression : public Exception {
 public:
  using Exception::Exception;
  [[noreturn]] void Lever() const override { throw *this; }
};
// The user stopped the generation from the progress window.
class EExceptionImpressionInterruption : public EExceptionImpression {
 public:
  using EExceptionImpression::EExceptionImpression;
  [[noreturn]] void Lever() const override { throw *this; }
};
// An error meant to be shown to the user as it stands.
class EExceptionImpressionAnnoncee : public EExceptionImpression {
 public:
  using EExceptionImpression::EExceptionImpression;
  [[noreturn]] void Lever() const override { throw *this; }
};
// Nothing at all was drawn.
class EExceptionImpressionAucuneDonnee : public EExceptionImpressionAnnoncee {
 public:
  using EExceptionImpressionAnnoncee::EExceptionImpressionAnnoncee;
  [[noreturn]] void Lever() const override { throw *this; }
};
// An element that cannot be drawn; the pass goes on without it.
class EExceptionImpressionErreur : public EExceptionImpressionAnnoncee {
 public:
  using EExceptionImpressionAnnoncee::EExceptionImpressionAnnoncee;
  [[noreturn]] void Lever() const override { throw *this; }
};

// Silent stops: the whole generation, or the pass of one printable source.
class EAbortImpression : public EAbort {
 public:
  using EAbort::EAbort;
  [[noreturn]] void Lever() const override { throw *this; }
};
class EAbortImpressionSource : public EAbort {
 public:
  using EAbort::EAbort;
  [[noreturn]] void Lever() const override { throw *this; }
};

class TExceptionImpression {
 public:
  // True when the exception is one the print code deals with, in this order:
  // an interruption (nothing shown); no data (its message in an error box
  // without title); an element error (nothing shown); any other announced
  // error (its message in an error box without title). False otherwise: the
  // caller handles it. Messages go through the simple messages
  // (app/MessagesSimples.h).
  static bool Traiter(const std::exception& e);
};

}  // namespace kc
