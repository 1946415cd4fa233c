#pragma once
// The room-booking request service: a teacher or a user asks for a room on
// some weeks; the request hangs on a course (made for it or already there)
// and goes to recipients (user groups and users) who put rooms into the
// course and validate or refuse it, or the requester cancels it.
//
// - A request is made for a room only when the room is eligible
//   (SalleEligible: the requester's rights, then a local course holding the
//   room at the place); the arrays of rooms and of their weeks must have
//   the same length, and a place outside the grid or a duration outside
//   one day are refused ("Contexte d'appel incorrect"), before anything is
//   written.
// - The out arrays of created requests are emptied whenever the
//   transaction is rolled back: they never name requests that are gone.
// - While a request is pending the protections of its course are exactly
//   its recipients (rebuilt after every change of recipients and when the
//   course is attached).
// - Forcing flags (AOnForce, AOnforce) count only for inside calls: called
//   from outside (AppelExterieur) they are read as false, so the checks run.
// - Called from outside, SupprimerDemandeReservationDestinataire and
//   ModifierMotifTransfertTableau need a current user allowed to answer the
//   request (pending, and a recipient or an administrator of the current
//   data server), else "Droits insuffisants".
// - An answer writes the history of the course once (a parent whose
//   children disagree on a field takes its first child's value), detaches
//   the request from its course and records the date (the model's clock)
//   and who answered.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/services/DemandeReservation_idl.h"
#include "services/ServiceKC.h"
#include "services/SupCoursLocal.h"

namespace kc {

struct TypeAdministre;
struct TypeDemandeReservation;

class TServiceDemandeReservation : public TImplemente<TServiceKC, IServiceDemandeReservation> {
 public:
  using TImplemente::TImplemente;

  void CreerSansCourExistant(TypeDemandeurDemandeReservation AGenreDemandeur, uint32_t ANumeroDemandeur,
                             const TypeDomaine& ADomaineCours, int32_t ADureeDemande, uint32_t ANumeroMatiere,
                             uint32_t ANumeroSite, uint32_t ANumeroPeriodeCalendrier, TColor ACouleurMatiere,
                             uint32_t ANumeroTypologie, int32_t AEffectif, int32_t APlace,
                             TypeEtatLorsDemande AEtatLorsDemande, std::span<const uint32_t> ATableauRessource,
                             const TDomaineDynArray& ATableauDomaine, std::span<const uint32_t> ATableauSousFamille,
                             const std::string& ACommentaireDemandeur, uint32_t& ANumeroCoursCree,
                             TCardinalDynArray& ATableauDemandeCrees) override;
  void CreerAvecCoursExistant(TypeDemandeurDemandeReservation AGenreDemandeur, uint32_t ANumeroDemandeur,
                              uint32_t ANumeroCours, uint32_t ANumeroSite, uint32_t ANumeroPeriodeCalendrier,
                              uint32_t AEffectif, TypeEtatLorsDemande AEtatLorsDemande,
                              std::span<const uint32_t> ATableauSalle, const TDomaineDynArray& ATableauDomaine,
                              std::span<const uint32_t> ATableauSousFamille, const std::string& ACommentaireDemandeur,
                              TCardinalDynArray& ATableauDemandeCrees) override;
  Intf<IResultat> CreerRelationReservationHistoriqueCoursRessource(uint32_t ANumeroDemandeReservationHistoriqueCours,
                                                                   uint32_t ANumeroRessource,
                                                                   const TypeDomaine& ADomaineRessource,
                                                                   uint32_t& ANumeroCree) override;
  Intf<IResultat> AjouterDestinatairesTableau(std::span<const uint32_t> ATableauDemandeReservation,
                                              std::span<const uint32_t> ATableauCopieUtilisateur,
                                              std::span<const uint32_t> ATableauCopieGroupeUtilisateur,
                                              TypeOptionOperationTableau AOption) override;
  Intf<IResultat> SupprimerDestinatairesTableau(std::span<const uint32_t> ATableauDemandeReservation,
                                                std::span<const uint32_t> ATableauCopieUtilisateur,
                                                std::span<const uint32_t> ATableauCopieGroupeUtilisateur,
                                                TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierEtatDemandeTableau(std::span<const uint32_t> ATableauDemandeReservation,
                                             TypeEtatDemandeReservation AEtatDemande,
                                             uint32_t ANumeroDemandeurProfesseur, bool AAvecSupprDuCours,
                                             bool AOnForce, TypeOptionOperationTableau AOption) override;
  Intf<IResultat> CopierSallesDansCoursAssociePourTableau(std::span<const uint32_t> ATableauDemandeReservation,
                                                          TypeOptionOperationTableau AOption) override;
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauDemandeReservation, bool AOnforce,
                                   TypeOptionOperationTableau AOption) override;
  void SupprimerDemandeReservationDestinataire(uint32_t ANumeroRelationDemandeReservationDestinataire) override;
  Intf<IResultat> ModifierMotifTransfertTableau(std::span<const uint32_t> ATableauDemandeReservation,
                                                const std::string& AMotifTransfert,
                                                TypeOptionOperationTableau AOption) override;
  Intf<IResultat> AjouterSalleDansCoursAssocie(uint32_t ANumeroDemandeReservation, uint32_t ANumeroSalle,
                                               const TypeDomaine& ADomaine,
                                               const TypeParametresDiagnostic& AParametresDiagnostic) override;

 protected:
  void DeclarerService() override;

  // The current user's rights to request rooms (tests put theirs).
  virtual TypeDroitsDemandeReservation DroitsDemande();
  // Whether a request may be made for the room (SalleEligible with
  // DroitsDemande).
  virtual bool Eligible(uint32_t ACours, const TypeDomaine& ADomaineSalle, uint32_t ASalle, int32_t APlace,
                        int32_t ADuree);
  // The connected user administers the current data server.
  virtual bool AdministreServeurCourant();

 private:
  // What one request is made of.
  struct TypeNouvelleDemande {
    TypeDemandeurDemandeReservation Genre{};
    uint32_t Demandeur = 0;
    uint32_t Site = 0;
    uint32_t Periode = 0;
    uint32_t Effectif = 0;
    TypeEtatLorsDemande EtatLorsDemande{};
    std::span<const uint32_t> SousFamilles;
    std::string Commentaire;
  };
  // A request for the room (0: none) on its weeks, with its initial room,
  // sub-families and default recipients; answers its number.
  uint32_t CreerUneDemande(const TypeNouvelleDemande& ADemande, uint32_t ASalle, const TypeDomaine& ADomaine);
  // The default recipients of a request for the room.
  void DestinatairesParDefaut(uint32_t ASalle, std::vector<uint32_t>& AGroupes, std::vector<uint32_t>& AUtilisateurs);
  // Adds one recipient (a user replaces his group, a group its users).
  void AjouterDestinataire(uint32_t ADemande, const TypeAdministre& ADestinataire);
  // The protections of the request's course: exactly its recipients.
  void ReconstruireProtections(uint32_t ADemande);
  // The current user's copy (0 when none).
  uint32_t CopieCourante();
  // The current user may answer (mode 1) or cancel as the teacher
  // (mode 0) the request.
  bool PeutTraiter(int32_t AMode, uint32_t ADemande, uint32_t AProfesseur = 0);
  // The request read, pending and answerable by the current user; else
  // "Erreur sur traitement comptabilisée dans les Echecs".
  TypeDemandeReservation DemandeATraiter(uint32_t ADemande);
  void ModifierEtatDemande(uint32_t ADemande, TypeEtatDemandeReservation AEtat, uint32_t AProfesseur,
                           bool AAvecSupprDuCours, bool AOnForce);
  // The course history of the request, once.
  void EnregistrerHistorique(uint32_t ADemande, TypeEtatDemandeReservation AEtat);
  // Puts the rooms into the request's course on the weeks; the first room
  // is linked to the request.
  void AjouterSallesDansCours(uint32_t ADemande, std::span<const uint32_t> ASalles, const TypeDomaine& ADomaine,
                              const TypeParametresDiagnostic& AParametresDiagnostic);
  void Supprimer(uint32_t ADemande, bool AOnForce);
};

}  // namespace kc
