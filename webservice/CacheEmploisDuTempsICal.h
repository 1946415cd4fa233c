#pragma once
// The calendars of the "IcalEmploiDuTemps..." operations, kept by the base
// root until the base changes: any event of the base's publisher (the
// commands of a broadcast applied, a change made here, a parameter) or a new
// reading of the network base empties it. A calendar is kept under what the
// caller asked and the day it was made (its description names the day); when
// it is served again every DTSTAMP is written anew with the time of the
// call, so a kept calendar is the text the export would write then.
//
// Request threads read and fill it at once (its own lock); the publisher
// empties it on the main thread.

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/rpc/Publisher.h"
#include "netbase/NetBase.h"

namespace kc {

class TBaseXiKC;
class TPublisherBaseXi;

class TCacheEmploisDuTempsICal {
 public:
  // What the cache holds at most; beyond, it is emptied before it keeps more.
  static constexpr size_t kOctetsMax = size_t{64} << 20;

  // Registers the cache in the base, owned (a second cache for one base
  // raises). With ANetBase, a new reading of the base empties it.
  static TCacheEmploisDuTempsICal* Creer(TBaseXiKC* ABase, TNetBase* ANetBase = nullptr);
  // The base's cache; null when none was made.
  static TCacheEmploisDuTempsICal* De(TBaseXiKC* ABase);

  TCacheEmploisDuTempsICal(TBaseXiKC* ABase, TNetBase* ANetBase);
  ~TCacheEmploisDuTempsICal();
  TCacheEmploisDuTempsICal(const TCacheEmploisDuTempsICal&) = delete;
  TCacheEmploisDuTempsICal& operator=(const TCacheEmploisDuTempsICal&) = delete;

  // The calendars kept under ACle, their stamps written as AHorodatage;
  // false when none are kept.
  bool Trouver(const std::string& ACle, std::string_view AHorodatage, std::vector<std::string>& ACalendriers) const;
  // Keeps the calendars under ACle (not while the base simulates changes).
  void Garder(const std::string& ACle, const std::vector<std::string>& ACalendriers);
  void Vider();
  size_t Nombre() const;

  // Every "DTSTAMP:" line of the text given the value AHorodatage.
  static void RemplacerHorodatages(std::string& ACalendrier, std::string_view AHorodatage);

 private:
  void SurEvenement(TPublisher*, const std::vector<std::string>&, void*);
  void SurEvenementNetBase(TNetBase*, TypeEvenementNetBase AEvenement);
  void DesabonnerNetBase();

  TBaseXiKC* FBase;
  TPublisherBaseXi* FPublisher = nullptr;
  TNetBase* FNetBase = nullptr;
  TypeCallbackNotification FRappel;
  mutable std::mutex FVerrou;
  std::unordered_map<std::string, std::vector<std::string>> FCalendriers;
  size_t FOctets = 0;
};

}  // namespace kc
