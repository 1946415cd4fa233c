#pragma once
// The group service: the shared resource operations, then the composition of
// a group. A group is made of classes, TD and options (its components), each
// tied to it by a membership relation from the group to the component. A
// component joins the group's courses (over the weeks the group has in each,
// father courses left alone) and its marking services; it leaves them when
// it is taken out. Groups need no right.
//
// A component that may not join (see VerifierAjoutComposante) is refused with
// "Cet article existe déjà", whatever the reason; a refusal of the course
// service for one course undoes the whole change.

#include <cstdint>
#include <string>
#include <vector>

#include "services/ServiceRessource.h"

namespace kc {

class TServiceGroupe : public TServiceRessourceDe<IServiceGroupe> {
 public:
  using TServiceRessourceDe::TServiceRessourceDe;

  void Creer(const std::string& ACode, const std::string& ANom, uint32_t AEffectif, int32_t ACouleur,
             uint32_t& ANumeroCree) override;
  // In a transaction: the kinds ("Contexte d'appel incorrect"), the
  // composition test, the relation, the group's courses, then its marking
  // services: one without assignments takes the component; one with
  // assignments loses the group unless the component already follows it.
  void AjouterComposante(uint32_t ANumeroRessource, uint32_t ANumeroGroupe) override;
  // In a transaction: the kinds, the relation removed (none: "Article
  // Inexistant"), the component taken out of the group's courses and of its
  // marking services without assignments.
  void SoustraireComposante(uint32_t ANumeroRessource, uint32_t ANumeroGroupe) override;
  // Out of the origin, then into the destination, all or nothing.
  void TransfererComposante(uint32_t ANumeroGroupeOrigine, uint32_t ANumeroComposante,
                            uint32_t ANumeroGroupeDestinataire) override;

  // Whether the resource may join the group: 0 yes; 6 it is the group; 1
  // wrong kinds; 2 the group already holds it, its class, or one of its TD
  // or options; 3 their placed courses collide; 4 an unavailability of the
  // resource (of its class) covers a placed course of the group; 5 the group
  // follows a marking service and the resource's class has no marking
  // period.
  int32_t VerifierAjoutComposante(uint32_t ANumeroRessource, uint32_t ANumeroGroupe);
  // The component in the course over the group's weeks there; nothing for a
  // father course; "Cet article existe déjà" for a course the current user
  // may not use.
  void AjouterComposanteAuCours(uint32_t ANumeroRessource, uint32_t ANumeroGroupe, uint32_t ANumeroCours);

 protected:
  void DeclarerService() override;

 private:
  // The courses of the group, each once, in ascending number.
  std::vector<uint32_t> CoursDuGroupe(uint32_t ANumeroGroupe);
};

}  // namespace kc
