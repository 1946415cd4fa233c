#pragma once
// The services of a base's copies of the users base: user-group copies and
// user copies (kept in line by the user administration service), and the
// hand-over of what one user copy owns to another.
//
// Called from outside (AppelExterieur), every operation needs a connected
// user who administers the current data server, else "Droits insuffisants"
// and nothing changes; inside callers are not checked.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/services/Utilisateurs_idl.h"
#include "services/ServiceKC.h"

namespace kc {

// What both copy services share: the check of outside calls.
class TServiceCopiesKC : public TServiceKC {
 public:
  using TServiceKC::TServiceKC;

 protected:
  void DeclarerService() override {}
  // The connected user administers the current data server.
  virtual bool AdministreServeurCourant();
  // Raises TResultatBaseDroitsInsuffisants when `operation` is called from
  // outside by a user who does not administer the data server.
  void ControlerAppelExterieur(std::string_view operation);
};

class TServiceCopieGroupeUtilisateur : public TImplemente<TServiceCopiesKC, IServiceCopieGroupeUtilisateur> {
 public:
  using TImplemente::TImplemente;

  void Creer(uint32_t AOriginal, const std::string& ANom, uint32_t& ANumeroCree) override;
  void ModifierNom(uint32_t ANumeroCopieGroupeUtilisateur, const std::string& ANom) override;
  // Refused with "L'élement est déjà affecté" while a user copy belongs to
  // the group copy or a booking request is addressed to it. Answers null.
  Intf<IResultat> Supprimer(uint32_t ANumeroCopieGroupeUtilisateur) override;
  // Each element in its own transaction; no enclosing one.
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauCopieGroupeUtilisateur,
                                   TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerService() override;
};

class TServiceCopieUtilisateur : public TImplemente<TServiceCopiesKC, IServiceCopieUtilisateur> {
 public:
  using TImplemente::TImplemente;

  void Creer(uint32_t AOriginal, const std::string& ANom, uint32_t& ANumeroCree) override;
  void ModifierIdentite(uint32_t ANumeroCopieUtilisateur, const std::string& ANom, const std::string& APrenom) override;
  // In one transaction: refused with "L'élement est déjà affecté" while the
  // copy owns data or takes part in courses and booking requests; else its
  // course and resource protections, booking-request recipient relations and
  // staff records go through their services, then the copy. Answers null.
  Intf<IResultat> Supprimer(uint32_t ANumeroCopieUtilisateur) override;
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauCopieUtilisateur,
                                   TypeOptionOperationTableau AOption) override;
  // Subjects, resources, courses (their protection kept), students,
  // calendars, curricula, families, course models and modules owned by the
  // copy go to the replacement, kind by kind through their services; a kind
  // that fails does not stop the next. Raises "Modification impossible" when
  // the copy still owns something at the end (what was handed over stays).
  void TransfererLesDonneesProprietairesA(uint32_t ANumeroCopieUtilisateur, uint32_t ANumeroRemplacant) override;

 protected:
  void DeclarerService() override;
};

}  // namespace kc
