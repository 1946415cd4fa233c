#pragma once
// Time zones through ICU: the zone of the process (TZ, else /etc/localtime)
// or a zone by its IANA identifier, and the conversion of a local wall-clock
// time to UTC. Times are milliseconds since 1 January 1970; a local time is
// counted the same way, as if its wall clock were UTC.
//
// May be called from any thread: the zone of the process is read again
// whenever TZ changes, and kept per thread.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kc::platform {

class TFuseauHoraire {
 public:
  // The zone of the process, or null when it cannot be read: TZ when set
  // (an IANA identifier, with or without a leading ":", or a path into the
  // zone files; a POSIX rule or an unknown name cannot be read), else the
  // system's zone.
  static std::shared_ptr<const TFuseauHoraire> Machine();
  // The zone of an IANA identifier ("Europe/Paris"), or null when unknown.
  static std::shared_ptr<const TFuseauHoraire> DeIdentifiant(std::string_view identifiant);

  struct TImpl;
  // Made by Machine and DeIdentifiant only (TImpl is theirs).
  TFuseauHoraire(std::unique_ptr<TImpl> impl, std::string identifiant);
  ~TFuseauHoraire();
  TFuseauHoraire(const TFuseauHoraire&) = delete;
  TFuseauHoraire& operator=(const TFuseauHoraire&) = delete;

  // The IANA identifier.
  const std::string& Identifiant() const { return FIdentifiant; }

  // The UTC instant of a local time, only when exactly one instant gives it:
  // false for a time skipped (spring gap) or repeated (autumn overlap).
  bool LocalVersUtc(int64_t local, int64_t& utc) const;
  // The UTC instant of a local time with the offset in force just before it:
  // a skipped or repeated time takes the offset before the change. Never fails.
  int64_t LocalVersUtcOffsetAvant(int64_t local) const;
  // The local time of a UTC instant.
  int64_t UtcVersLocal(int64_t utc) const;

 private:
  std::unique_ptr<TImpl> FImpl;
  std::string FIdentifiant;
};

}  // namespace kc::platform
