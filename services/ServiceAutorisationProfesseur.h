#pragma once
// The teacher-authorisation service: named sets of rights given to teachers.
// The predefined authorisation (OCAPr_Pre_Profil1) is the one the teachers
// of a deleted authorisation fall back to: its name cannot be changed and it
// cannot be deleted ("Le traitement n'est pas autorisé sur un article par
// défaut"). A created authorisation is always a user one, and a change on a
// model keeps the stored origin, so that a base keeps exactly the
// predefined authorisation it had.
//
// Called from another process, every operation needs PeutModifierProf
// ("Droits insuffisants"): an authorisation sets what its teachers may do.
// The calls between services inside the server ask no right.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/services/AutorisationProfesseur_idl.h"
#include "services/ServiceKC.h"

namespace kc {

class TServiceAutorisationProfesseur : public TImplemente<TServiceKC, IServiceAutorisationProfesseur> {
 public:
  using TImplemente::TImplemente;

  // The given record, created as a user authorisation (its Ident and origin
  // are the table's).
  void CreerSurModele(TypeAutorisationProfesseur& AAppel, uint32_t& ANumeroCree) override;
  // The stored record's Ident and origin kept, the rest replaced: the
  // predefined authorisation's rights and name may change this way.
  void ModifierSurModele(uint32_t ANumeroAutorisationProfesseur,
                         TypeAutorisationProfesseur& AAutorisationProfesseur) override;
  void ModifierLibelle(uint32_t ANumeroAutorisationProfesseur, const std::string& ALibelle) override;
  // In one transaction: the teachers of the authorisation moved to the
  // predefined one through the teacher service (all or none), then the
  // authorisation deleted. Without a predefined authorisation, one that
  // teachers hold is refused ("Contexte d'appel incorrect").
  void Supprimer(uint32_t ANumeroAutorisationProfesseur) override;
  // Under OOT_AnnulerSiErreur the whole array in one transaction: a failure
  // deletes nothing; otherwise each element on its own.
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauAutorisationsProfesseur,
                                   TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerService() override;
  // The current user may change teachers (tests override it).
  virtual bool PossedeDroit();

 private:
  void ExigerDroitSiExterieur(std::string_view operation);
};

}  // namespace kc
