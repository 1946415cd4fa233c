/*
 * Keeps generated calendar texts in memory, by request key, and drops them all at once when the
 * base signals a change. A caller tries Trouver first and, on a miss, builds the calendars and
 * hands them to Garder. The publisher and the network base call back into Vider. One mutex guards
 * the map and its byte count, which must change together.
 */
#include "webservice/CacheEmploisDuTempsICal.h"

#include <memory>

#include "core/base/Exception.h"
#include "model/BaseXiKC.h"
#include "model/PublisherBase.h"

namespace kc {

TCacheEmploisDuTempsICal* TCacheEmploisDuTempsICal::De(TBaseXiKC* ABase) {
  return ABase ? ABase->GetObjetParClasse<TCacheEmploisDuTempsICal>() : nullptr;
}

TCacheEmploisDuTempsICal* TCacheEmploisDuTempsICal::Creer(TBaseXiKC* ABase, TNetBase* ANetBase) {
  // Checked before construction, because the constructor already subscribes the new object to the
  // publisher.
  if (De(ABase)) throw Exception("TCacheEmploisDuTempsICal : un cache est déjà enregistré pour cette base");
  return ABase->AjouterObjetParClasse(std::make_unique<TCacheEmploisDuTempsICal>(ABase, ANetBase));
}

TCacheEmploisDuTempsICal::TCacheEmploisDuTempsICal(TBaseXiKC* ABase, TNetBase* ANetBase)
    : FBase(ABase), FRappel(this, &TCacheEmploisDuTempsICal::SurEvenement) {
  // The publisher is kept: the cache is freed while the root is destroyed.
  // Every event: the tables' ones are sent only once some subscription
  // names their table, or all tables as here.
  FPublisher = FBase->Publisher();
  if (FPublisher) {
    FPublisher->AbonnerATout(FRappel);
    FPublisher->AbonnerTable(FRappel, nullptr, cNotifGenerique, 0);
  }
  FNetBase = ANetBase;
  if (FNetBase)
    FNetBase->GetInvocateurEvenementNetBase()->Ajouter(
        TEvenementNetBase(this, &TCacheEmploisDuTempsICal::SurEvenementNetBase));
}

TCacheEmploisDuTempsICal::~TCacheEmploisDuTempsICal() {
  DesabonnerNetBase();
  if (FPublisher) {
    FPublisher->DesabonnerTable(FRappel, nullptr, cNotifGenerique, 0);
    FPublisher->Desabonner(FRappel, {});
  }
}

void TCacheEmploisDuTempsICal::DesabonnerNetBase() {
  if (!FNetBase) return;
  FNetBase->GetInvocateurEvenementNetBase()->Retirer(
      TEvenementNetBase(this, &TCacheEmploisDuTempsICal::SurEvenementNetBase));
  // Cleared so that a second call does nothing: the network base's destruction event detaches
  // first, and the destructor comes through here again later.
  FNetBase = nullptr;
}

void TCacheEmploisDuTempsICal::SurEvenement(TPublisher*, const std::vector<std::string>&, void*) { Vider(); }

void TCacheEmploisDuTempsICal::SurEvenementNetBase(TNetBase*, TypeEvenementNetBase AEvenement) {
  // The network base is going away, so the pointer is dropped now; the destructor could no longer
  // use it.
  if (AEvenement == evt_DestructionBase)
    DesabonnerNetBase();
  else
    Vider();
}

void TCacheEmploisDuTempsICal::RemplacerHorodatages(std::string& ACalendrier, std::string_view AHorodatage) {
  static constexpr std::string_view kDebut = "\r\nDTSTAMP:";
  for (size_t p = ACalendrier.find(kDebut); p != std::string::npos; p = ACalendrier.find(kDebut, p)) {
    p += kDebut.size();
    const size_t fin = ACalendrier.find("\r\n", p);
    // A last line without its line end is left as it is.
    if (fin == std::string::npos) return;
    ACalendrier.replace(p, fin - p, AHorodatage);
    // The search resumes on the line end that closes this value, since the same "\r\n" may open
    // the next DTSTAMP line.
    p += AHorodatage.size();
  }
}

bool TCacheEmploisDuTempsICal::Trouver(const std::string& ACle, std::string_view AHorodatage,
                                       std::vector<std::string>& ACalendriers) const {
  {
    std::lock_guard garde(FVerrou);
    const auto it = FCalendriers.find(ACle);
    if (it == FCalendriers.end()) return false;
    ACalendriers = it->second;
  }
  // The stamps are written into the caller's copy, after the lock is released, so the kept text
  // never changes and other threads wait only for the copy.
  for (std::string& c : ACalendriers) RemplacerHorodatages(c, AHorodatage);
  return true;
}

void TCacheEmploisDuTempsICal::Garder(const std::string& ACle, const std::vector<std::string>& ACalendriers) {
  // Changes simulated are rolled back without an event.
  if (FBase->EstEnSimulation()) return;
  size_t octets = ACle.size();
  for (const std::string& c : ACalendriers) octets += c.size();
  // A set larger than the whole limit is refused here; otherwise it would empty the cache and
  // still not fit.
  if (octets > kOctetsMax) return;
  std::lock_guard garde(FVerrou);
  if (FOctets + octets > kOctetsMax) {
    FCalendriers.clear();
    FOctets = 0;
  }
  // When two threads built the same key, the first entry stays and the bytes are counted once.
  if (FCalendriers.try_emplace(ACle, ACalendriers).second) FOctets += octets;
}

void TCacheEmploisDuTempsICal::Vider() {
  std::lock_guard garde(FVerrou);
  FCalendriers.clear();
  FOctets = 0;
}

size_t TCacheEmploisDuTempsICal::Nombre() const {
  std::lock_guard garde(FVerrou);
  return FCalendriers.size();
}

}  // namespace kc
