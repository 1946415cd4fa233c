#pragma once
// The room service: the shared resource operations, then what only rooms
// have: the number of rooms a room stands for (above 1 it is a room group,
// whose member rooms are attached to it by membership relations), the site,
// whether it may be booked, the hourly cost. Each room belongs to at most one
// group.
//
// The changes check, in order: PeutModifierSalle ("Droits insuffisants"),
// the protection of the room against the current user ("Article protégé"),
// then that the record is a room ("Contexte d'appel incorrect"). Making and
// dissolving groups checks the group and every room moved the same way.

#include <cstdint>
#include <span>
#include <string>

#include "services/ServiceRessource.h"

namespace kc {

class TServiceSalle : public TServiceRessourceDe<IServiceSalle> {
 public:
  using TServiceRessourceDe::TServiceRessourceDe;

  // A grey room with the capacity AEffectif (0: unlimited).
  void Creer(const std::string& ACode, const std::string& ANom, uint32_t AEffectif, uint32_t& ANumeroCree) override;
  Intf<IResultat> ModifierNBSalleDuTableau(std::span<const uint32_t> ATableauRessources, int32_t ANbSalle,
                                           TypeOptionOperationTableau AOption) override;
  // In a transaction: staff attached to a room that becomes a group are
  // detached first; the change is refused as the diagnosis of the number of
  // rooms says (a room still holding staff included), and then nothing stays.
  void ModifierNombreSalles(uint32_t ANumeroRessource, int32_t ANombreSalles) override;
  // In a transaction: the site (which must exist), then, for a group, the
  // same site on every member room; any refusal undoes all of it.
  void ModifierSite(uint32_t ANumeroRessource, uint32_t ANumeroSite) override;
  Intf<IResultat> ModifierSiteDuTableau(std::span<const uint32_t> ATableauRessources, uint32_t ANumeroSite,
                                        TypeOptionOperationTableau AOption) override;
  // All or nothing (AOption is not used): each room leaves its group, then
  // joins ANumeroGroupe (0: none) when its capacity is enough.
  void ModifierGroupeDeSalleDuTableau(std::span<const uint32_t> ATableauSalles, uint32_t ANumeroGroupe,
                                      TypeOptionOperationTableau AOption) override;
  // The member rooms leave the group; its number of rooms and its courses
  // stay.
  void DissocierLesSallesDuGroupe(uint32_t ANumeroRessource) override;
  Intf<IResultat> ModifierAccessibleALaReservationTableau(std::span<const uint32_t> ATableauRessources,
                                                          bool AAccessible, TypeOptionOperationTableau AOption) override;
  // Needs PeutModifierSalle and PeutModifierCoutHoraireSalles; answers null.
  Intf<IResultat> ModifierCoutHoraire(uint32_t ANumeroRessource, uint32_t ANumeroCout) override;
  Intf<IResultat> ModifierCoutHoraireTableau(std::span<const uint32_t> ATableau, uint32_t ANumeroCout,
                                             TypeOptionOperationTableau AOption) override;

  void ModifierAccessibleALaReservation(uint32_t ANumeroRessource, bool AAccessible);

 protected:
  void DeclarerService() override;

 private:
  // The room checks: right, protection; the room's record.
  TypeRessource ControlerSalle(uint32_t ANumeroRessource);
  void ControlerDroitEtProtection(uint32_t ANumeroRessource);
  // The capacity compared for a group: 0 for no room, the largest value for
  // an unlimited one.
  int32_t CapaciteSalle(uint32_t ANumeroRessource);
};

}  // namespace kc
