#include "platform/FuseauHoraire.h"

#include <unicode/basictz.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cstdlib>
#include <optional>

namespace kc::platform {

struct TFuseauHoraire::TImpl {
  std::unique_ptr<icu::TimeZone> Zone;
  const icu::BasicTimeZone* Basique = nullptr;  // Zone when it knows its transitions

  // The offset (ms) of a local time; for a skipped or repeated time, the one
  // before the change (former) or after it (latter).
  int64_t DecalageLocal(int64_t local, bool avant) const {
    int32_t brut = 0, ete = 0;
    UErrorCode err = U_ZERO_ERROR;
    if (Basique) {
      const UTimeZoneLocalOption option = avant ? UCAL_TZ_LOCAL_FORMER : UCAL_TZ_LOCAL_LATTER;
      Basique->getOffsetFromLocal(static_cast<UDate>(local), option, option, brut, ete, err);
    } else {
      Zone->getOffset(static_cast<UDate>(local), true, brut, ete, err);
    }
    if (U_FAILURE(err)) return 0;
    return static_cast<int64_t>(brut) + ete;
  }

  int64_t DecalageUtc(int64_t utc) const {
    int32_t brut = 0, ete = 0;
    UErrorCode err = U_ZERO_ERROR;
    Zone->getOffset(static_cast<UDate>(utc), false, brut, ete, err);
    if (U_FAILURE(err)) return 0;
    return static_cast<int64_t>(brut) + ete;
  }
};

namespace {

std::string IdentifiantIcu(const icu::TimeZone& zone) {
  icu::UnicodeString id;
  zone.getID(id);
  std::string s;
  id.toUTF8String(s);
  return s;
}

// A zone ICU knows by its identifier (not the unknown zone, not a name it
// made up from a POSIX TZ string).
bool Inconnue(const icu::TimeZone& zone) {
  icu::UnicodeString id, canonique;
  zone.getID(id);
  UBool systeme = false;
  UErrorCode err = U_ZERO_ERROR;
  icu::TimeZone::getCanonicalID(id, canonique, systeme, err);
  return U_FAILURE(err) || !systeme || canonique == UNICODE_STRING_SIMPLE("Etc/Unknown");
}

// The zone of the process as last read by this thread, with the TZ it was read under.
struct TZoneMachine {
  std::optional<std::string> Tz;  // no value: TZ unset
  bool Lue = false;
  std::shared_ptr<const TFuseauHoraire> Zone;
};

}  // namespace

TFuseauHoraire::TFuseauHoraire(std::unique_ptr<TImpl> impl, std::string identifiant)
    : FImpl(std::move(impl)), FIdentifiant(std::move(identifiant)) {}

TFuseauHoraire::~TFuseauHoraire() = default;

std::shared_ptr<const TFuseauHoraire> TFuseauHoraire::Machine() {
  thread_local TZoneMachine cache;
  const char* tz = std::getenv("TZ");
  std::optional<std::string> courant = tz ? std::optional<std::string>(tz) : std::nullopt;
  if (cache.Lue && cache.Tz == courant) return cache.Zone;
  cache.Lue = true;
  cache.Tz = courant;
  cache.Zone = nullptr;
  // TZ names the zone when set ("Europe/Paris", ":Europe/Paris", a path
  // into /usr/share/zoneinfo): a POSIX rule ("CET-1CEST") or an unknown name
  // cannot be read, rather than being replaced by another zone. Without TZ,
  // ICU's detection (/etc/localtime).
  if (tz) {
    std::string_view nom(tz[0] == ':' ? tz + 1 : tz);
    // A path into the zone files names the zone after "zoneinfo/".
    if (const size_t p = nom.find("zoneinfo/"); !nom.empty() && nom[0] == '/' && p != std::string_view::npos)
      nom.remove_prefix(p + 9);
    cache.Zone = DeIdentifiant(nom);
    return cache.Zone;
  }
  std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::detectHostTimeZone());
  if (!zone || Inconnue(*zone)) return nullptr;
  auto impl = std::make_unique<TImpl>();
  impl->Basique = dynamic_cast<const icu::BasicTimeZone*>(zone.get());
  std::string id = IdentifiantIcu(*zone);
  impl->Zone = std::move(zone);
  cache.Zone = std::make_shared<const TFuseauHoraire>(std::move(impl), std::move(id));
  return cache.Zone;
}

std::shared_ptr<const TFuseauHoraire> TFuseauHoraire::DeIdentifiant(std::string_view identifiant) {
  std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(
      icu::UnicodeString::fromUTF8(icu::StringPiece(identifiant.data(), static_cast<int32_t>(identifiant.size())))));
  if (!zone || Inconnue(*zone)) return nullptr;
  auto impl = std::make_unique<TImpl>();
  impl->Basique = dynamic_cast<const icu::BasicTimeZone*>(zone.get());
  std::string id = IdentifiantIcu(*zone);
  impl->Zone = std::move(zone);
  return std::make_shared<const TFuseauHoraire>(std::move(impl), std::move(id));
}

bool TFuseauHoraire::LocalVersUtc(int64_t local, int64_t& utc) const {
  // The candidates are the instants given by the offsets before and after a
  // change; one that does not give back the local time is no answer (a gap),
  // two different answers mean the time is repeated (an overlap).
  int nb = 0;
  int64_t trouve = 0;
  for (bool avant : {true, false}) {
    const int64_t candidat = local - FImpl->DecalageLocal(local, avant);
    if (candidat + FImpl->DecalageUtc(candidat) != local) continue;
    if (nb == 1 && candidat == trouve) continue;
    trouve = candidat;
    ++nb;
  }
  if (nb != 1) return false;
  utc = trouve;
  return true;
}

int64_t TFuseauHoraire::LocalVersUtcOffsetAvant(int64_t local) const {
  return local - FImpl->DecalageLocal(local, true);
}

int64_t TFuseauHoraire::UtcVersLocal(int64_t utc) const {
  return utc + FImpl->DecalageUtc(utc);
}

}  // namespace kc::platform
