#pragma once
// The site service: the sites of an establishment, the travel time between
// every two of them in each direction, and the site settings of the base.
//
// - Every ordered pair of two distinct sites has one travel record: a new
//   site gets one from and one to each existing site, of duration 0; a
//   deleted site takes its own with it.
// - One site is the default: it cannot be deleted, and it loses its mark
//   only when an administrator of the data server designates another.
// - Deleting a site moves its courses to no site (course service) and its
//   rooms to the default site (room service), in the deletion's
//   transaction: a course or room that cannot move undoes the deletion.
// - The site settings pass to the base's block, which records nothing for a
//   value it already holds.

#include <cstdint>
#include <string>

#include "model/services/Site_idl.h"
#include "services/ServiceKC.h"

namespace kc {

class TServiceSite : public TImplemente<TServiceKC, IServiceSite> {
 public:
  using TImplemente::TImplemente;

  void Creer(const std::string& ANom, int32_t ACouleur, uint32_t& ANumeroCree) override;
  void ModifierNom(uint32_t ANumeroSite, const std::string& ANom) override;
  // Administrators of the current data server only; the default site again
  // is refused.
  void ModifierParDefaut(uint32_t ANumeroSite) override;
  void ModifierCouleur(uint32_t ANumeroSite, int32_t ACouleur) override;
  // Any value is stored; the reverse direction is left as it is.
  void ModifierDureeTrajet(uint32_t ANumeroTrajetSite, int32_t ADureeTrajet) override;
  void ModifierGenreActivation(TypeGenreActivation AGenreActivation) override;
  void ModifierActivationPause(TypeGenrePauseSite AGenre, bool AActivation) override;
  void ModifierPositionPause(TypeGenrePauseSite AGenre, int32_t APosition) override;
  void ModifierMaxChangements(TypeGenreRessourceSite AGenre, int32_t AMaxChangement) override;
  // The travel records' failures are reported on the travel table.
  void Supprimer(uint32_t ANumeroSite) override;

 protected:
  void DeclarerService() override;
  // The connected user administers the current data server.
  virtual bool AdministreServeurCourant();
  // One travel record of a deleted site: it must exist, then it goes.
  virtual void SupprimerTrajet(uint32_t ANumeroTrajetSite);
};

}  // namespace kc
