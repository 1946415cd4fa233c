#pragma once
// The course service of a base: every change of a course goes through one of
// its operations (IServiceCours). It keeps no state of its own.
//
// - The operations call one another, and the post-step CompacterCours,
//   virtually: a subclass (tests) may record or replace them.
// - An operation not built yet raises "Opération non disponible : X" (X its
//   name); CompacterCours, until the compaction is built, answers the course
//   unchanged.
// - The availability operations are in ServiceCoursDisponibilites.cpp.

#include <cstdint>
#include <map>
#include <span>
#include <string>

#include "model/services/Cours_idl.h"
#include "services/ServiceKC.h"

namespace kc {

class TServiceCours : public TImplemente<TServiceDonnee, IServiceCours> {
 public:
  using TImplemente::TImplemente;

  void Creer(uint32_t ANumeroMatiere, int32_t ADuree, std::span<const uint32_t> AListeRessource, const TDomaineDynArray& AListeDomaine, bool AEstVariable, const TypeDomaine& ADomaineCours, const TypeDomaine& ADomainePotentiel, int32_t ANombreSemaine, bool AEstMobile, bool AEstCumulable, TypeOptionsOrdreCours AOptionOrdre, uint32_t& ANumeroCree) override;
  void CreerPourReservationSalle(TypeDemandeurDemandeReservation AGenreDemandeur, uint32_t ANumeroDemandeur, uint32_t ANumeroMatiere, int32_t ADuree, std::span<const uint32_t> AListeRessource, const TDomaineDynArray& AListeDomaine, const TypeDomaine& ADomaineCours, uint32_t ANumeroSite, int32_t AEffectif, std::span<const uint32_t> ATableauSousFamille, TCardinalDynArray& ATableauDemandeCrees, uint32_t& ANumeroCree) override;
  Intf<IResultat> CreerAPartirAnnulationSeanceRattrapage(uint32_t ANumeroAnnulationCours, const TypeDomaine& ADomaineCreation, uint32_t& ANumeroCours) override;
  Intf<IResultat> CreerAPartirAnnulationRetablirSeance(uint32_t ANumeroAnnulationCours, const TypeDomaine& ADomaineCreation, TypeEtatCours AEtat, bool APlacementSurJourFerie, bool ALeVerrouillageEstActif, uint32_t& ANumeroCours) override;
  Intf<IResultat> DupliquerTableau(std::span<const uint32_t> ATableauCours, const TypeDomaine& ADomaineDeReference, TCardinalDynArray& ATableauCoursDupliques, TypeOptionOperationTableau AOption) override;
  void AffecterCursus(uint32_t ANumeroCours, uint32_t ANumeroCursus, uint32_t ANumeroModule) override;
  void AppliquerModeleCours(uint32_t ANumeroCours, uint32_t ANumeroModeleCours, const TypeDomaine& ADomaine, bool AAppliquerType, bool AAppliquerProprietesPlacement, bool AAppliquerDuree) override;
  void ModifierCursus(uint32_t ANumeroCours, std::span<const uint32_t> ATableauCursusAjoutes, std::span<const uint32_t> AModulesAjoutes, std::span<const uint32_t> ATableauCursusEnleves, std::span<const uint32_t> AModulesEnleves) override;
  Intf<IResultat> ModifierCursusTableau(std::span<const uint32_t> ATableauCours, std::span<const uint32_t> ATableauCursusAjoutes, std::span<const uint32_t> AModulesAjoutes, std::span<const uint32_t> ATableauCursusEnleves, std::span<const uint32_t> AModulesEnleves, TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierPonderationAvantApportTableau(std::span<const uint32_t> ATableauCours, uint32_t ANumeroPonderation, const TypeDomaine& ADomaineTraitement, TCardinalDynArray& ATableauCoursDest, TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierPonderationApresApportTableau(std::span<const uint32_t> ATableauCours, uint32_t ANumeroPonderation, const TypeDomaine& ADomaineTraitement, TCardinalDynArray& ATableauCoursDest, TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierPonderationT2Tableau(std::span<const uint32_t> ATableauCours, uint32_t ANumeroPonderation, const TypeDomaine& ADomaineTraitement, TCardinalDynArray& ATableauCoursDest, TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierTypologieTableau(std::span<const uint32_t> ATableauCours, uint32_t ANumeroTypologie, const TypeDomaine& ADomaineTraitement, TCardinalDynArray& ATableauCoursDest, TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierSiteTableau(std::span<const uint32_t> ATableauCours, uint32_t ANumeroSite, const TypeDomaine& ADomaineTraitement, TCardinalDynArray& ATableauCoursDest, TypeOptionOperationTableau AOption) override;
  void CreerProtection(uint32_t ANumeroCours, TypeGenreAdministre AGenreAdministre, uint32_t ANumeroAdministre) override;
  void SupprimerProtection(uint32_t ANumeroProtectionCours) override;
  void SupprimerLesProtections(uint32_t ANumeroCours) override;
  void ModifierProtection(uint32_t ANumeroCours, TypeProtectionAcces AProtection, uint32_t ANumeroCopieUtilisateur) override;
  void MAJRelationsCoursPourPere(uint32_t ANumeroCoursPere) override;
  Intf<IResultat> ModifierMemoTableau(std::span<const uint32_t> ATableauCours, const std::string& AMemo, const TypeDomaine& ADomaineTraitement, TCardinalDynArray& ATableauCoursDest, TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierMatiereTableauPere(std::span<const uint32_t> ATableauCours, uint32_t ANumeroMatiere, TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierMatiereTableau(std::span<const uint32_t> ATableauCours, uint32_t ANumeroMatiere, const TypeDomaine& ADomaineTraitement, const TypeParametresDiagnostic& AParametresDiagnostic, TCardinalDynArray& ATableauCoursDest, TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierDureeTableau(std::span<const uint32_t> ATableauCours, int32_t ADuree, bool AParLeHaut, bool AAutoriseSurIndisp, const TypeDomaine& ADomaineTraitement, TCardinalDynArray& ATableauCoursDest, TypeOptionOperationTableau AOption) override;
  void ModifierPlace(uint32_t ANumeroCours, uint32_t& ANumeroCoursDest, uint32_t& ANumeroCoursHorsPlacement, int32_t APlace, TypeEtatCours AEtat, const TypeDomaine& ADomaine, bool AForcerSurBleu, bool AForcerSurRouge, bool APlacementSurJourFerie, bool ALeVerrouillageEstActif, const TypeDomaine& ADomaineTraitement, const TypeDomaine& ADomaineSelfGenantFixe, bool ASupprimerCoursHorsFraction) override;
  void ModifierPlaceReservation(uint32_t ANumeroCours, uint32_t& ANumeroCoursDest, uint32_t& ANumeroCoursHorsPlacement, int32_t APlace, TypeEtatCours AEtat, const TypeDomaine& ADomaine, bool APlacementSurJourFerie, bool ALeVerrouillageEstActif, const TypeDomaine& ADomaineTraitement, const TypeDomaine& ADomaineSelfGenantFixe, bool ASupprimerCoursHorsFraction) override;
  Intf<IResultat> DepositionnerTableau(std::span<const uint32_t> ATableauCours, bool ALeVerrouillageEstActif, const TypeDomaine& ADomaineTraitement, uint32_t ANumeroMotifAnnulation, TCardinalDynArray& ATableauCoursDest, TypeOptionOperationTableau AOption) override;
  Intf<IResultat> RendreNonPlacableTableau(std::span<const uint32_t> ATableauCours, TCardinalDynArray& ATableauCoursDest, TypeOptionOperationTableau AOption) override;
  Intf<IResultat> RendrePlacableTableau(std::span<const uint32_t> ATableauCours, TCardinalDynArray& ATableauCoursDest, TypeOptionOperationTableau AOption) override;
  Intf<IResultat> VerrouillerTableau(std::span<const uint32_t> ATableauCours, TypeOptionOperationTableau AOption) override;
  Intf<IResultat> VerrouillerJauneTableau(std::span<const uint32_t> ATableauCours, TypeOptionOperationTableau AOption) override;
  Intf<IResultat> DeverrouillerTableau(std::span<const uint32_t> ATableauCours, TypeOptionOperationTableau AOption) override;
  Intf<IResultat> RemplacerRessourcesPourTableau(std::span<const uint32_t> ATableauCoursSource, TCardinalDynArray& ATableauCoursDest, uint32_t ANumeroAncienneRessource, uint32_t ANumeroAncienRelationCours, std::span<const uint32_t> ATableauNouvellesRessources, const TypeDomaine& ADomaineTraitement, const TypeParametresDiagnostic& AParametresDiagnostic, TypeOptionOperationTableau AOption) override;
  Intf<IResultat> RemplacerRessourcesEtModifierPlace(uint32_t ANumeroCours, uint32_t& ANumeroCoursDest, uint32_t ANumeroAncienneRessource, uint32_t ANumeroNouvellesRessources, const TypeDomaine& ADomaineTraitement, int32_t APlace, bool APlacementSurJourFerie, bool ALeVerrouillageEstActif, const TypeParametresDiagnostic& AParametresDiagnostic) override;
  void AjouterRessource(uint32_t ANumeroCours, uint32_t ANumeroRessource, const TypeDomaine& ADomaineAAjouter, const TypeParametresDiagnostic& AParametresDiagnostic) override;
  void SoustraireRessource(uint32_t ANumeroCours, uint32_t ANumeroRessource, const TypeDomaine& ADomaineASoustraire, const TypeDomaine& ADomaineTraitement, bool ARemplacementRess) override;
  Intf<IResultat> ModifierEffectifTableau(std::span<const uint32_t> ATableauCours, int32_t AEffectif, TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierStatusExportCarnelisTableau(std::span<const uint32_t> ATableauCours, TypeStatusExportationCarnelis AStatusExportCarnelis, TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierRegroupementTableau(std::span<const uint32_t> ATableauCours, uint32_t ANumeroRegroupementCours, TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierRespecterPausesTableau(std::span<const uint32_t> ATableauCours, bool ARespecterPauses, TypeOptionOperationTableau AOption) override;
  void AjouterUneDisponibilite(uint32_t ANumeroCours, TypeGenreDisponibilite AGenreDispo, const TypeDomaine& ADomaine, int32_t APremierJour, int32_t ADernierJour, int32_t APlaceJourDebut, int32_t APlaceJourFin, TypeResultatModificationDisponibilite& AResultat) override;
  Intf<IResultat> AjouterUneDisponibiliteTableau(std::span<const uint32_t> ATableauCours, TypeGenreDisponibilite AGenreDispo, const TypeDomaine& ADomaine, int32_t APremierJour, int32_t ADernierJour, int32_t APlaceJourDebut, int32_t APlaceJourFin, int32_t& ANbTotalementTraites, int32_t& ANbTraitesPartiellement, int32_t& ANbProteges, TypeOptionOperationTableau AOption) override;
  void EnleverUneDisponibilite(uint32_t ANumeroCours, TypeGenreDisponibilite AGenreDispo, const TypeDomaine& ADomaine, int32_t APremierJour, int32_t ADernierJour, int32_t APlaceJourDebut, int32_t APlaceJourFin, TypeResultatModificationDisponibilite& AResultat) override;
  Intf<IResultat> EnleverUneDisponibiliteTableau(std::span<const uint32_t> ATableauCours, TypeGenreDisponibilite AGenreDispo, const TypeDomaine& ADomaine, int32_t APremierJour, int32_t ADernierJour, int32_t APlaceJourDebut, int32_t APlaceJourFin, int32_t& ANbTotalementTraites, int32_t& ANbTraitesPartiellement, int32_t& ANbProteges, TypeOptionOperationTableau AOption) override;
  void SupprimerDisponibilitesDuGenre(uint32_t ANumeroCours, TypeGenreDisponibilite AGenre) override;
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauCours, const TypeDomaine& ADomaineTraitement, bool AForcerLesDroits, bool ALeVerrouillageEstActif, bool AAvecHistorique, uint32_t ANumeroMotifAnnulation, TypeOptionOperationTableau AOption) override;
  Intf<IResultat> Supprimer(uint32_t ANumeroCours) override;
  Intf<IResultat> CompacterTableau(std::span<const uint32_t> ATableauCours, TCardinalDynArray& ATableauCoursDest, TypeOptionOperationTableau AOption) override;
  Intf<IResultat> MettreAJourCompactabilite(uint32_t ANumeroCours) override;
  Intf<IResultat> Fractionner(uint32_t ANumeroCours, const TypeDomaine& ADomaineScission, int32_t ANbSemainesScission, uint32_t& ANumeroCoursDansFraction, uint32_t& ANumeroCoursHorsFraction) override;
  Intf<IResultat> ModifierProprietesPlacementTableau(std::span<const uint32_t> ATableauCours, bool AFractionnable, TypeMobiliteCours AMobilite, TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierMobiliteTableau(std::span<const uint32_t> ATableauCours, bool AMobile, TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierDomainesTableau(std::span<const uint32_t> ATableauCours, const TypeParamModifExistenceCours& AParamModif, bool AAvecHistorique, uint32_t ANumeroMotifAnnulation, TCardinalDynArray& ATableauCoursDest, int32_t& ANbCoursSupprimes, TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierDomaineRessourceTableau(std::span<const uint32_t> ATableauCours, uint32_t ANumeroRessource, const TypeParamModifDomaineRessource& AParamModif, int32_t& ANbCoursModifies, TypeOptionOperationTableau AOption) override;
  void CreerRelationCours(uint32_t ANumeroCours, uint32_t ANumeroRessource, const TypeDomaine& ADomaine, bool ATesterSiRessourceProtegee, uint32_t& ANumeroCree) override;
  void ModifierRelationCours(uint32_t ANumeroRelationCours, const TypeDomaine& ADomaine) override;
  void SupprimerRelationCours(uint32_t ANumeroRelationCours, bool AAussiLesFils) override;
  void SupprimerRelationCoursPourRessource(uint32_t ANumeroCours, uint32_t ANumeroRessource) override;
  void RegrouperCoursSimpleDansCoursPere(std::span<const uint32_t> ATableauCours, bool AEstVariable, bool AEstMobile, bool AEstCumulable, uint32_t& ANumeroCree) override;
  void RegrouperSimpleOuFilsDansPere(std::span<const uint32_t> ATableauCours, uint32_t& ANumeroPere) override;
  void ModifierAppelOblig(uint32_t ANumeroCours, bool AAppelOblig) override;
  Intf<IResultat> ModifierAppelObligTableau(std::span<const uint32_t> ATableauCours, bool AAppelOblig, TypeOptionOperationTableau AOption) override;
  void Permuter(uint32_t ANumeroCours, uint32_t ANumeroCours2, const TypeDomaine& ADomaine1, const TypeDomaine& ADomaine2, uint32_t& ANumeroCoursPermuter1, uint32_t& ANumeroCoursPermuter2) override;
  void NommerRegroupement(uint32_t ANumeroCours, const TypeDomaine& ADomaine, const std::string& ALibelle, int32_t ACouleur, uint32_t& ANumeroGroupe) override;
  Intf<IResultat> RemplacerSallesParGroupeDeSalle(std::span<const uint32_t> ATableauCours, std::span<const uint32_t> ATableauSalles, const TypeDomaine& ADomaine, const TypeParametresDiagnostic& AParametresDiagnostic, TypeOptionOperationTableau AOption) override;

  // The compaction of the fractions of a course after a change: ANumeroResultat
  // is the course that stands for ANumeroCours afterwards; ACorrespondances,
  // when given, is cleared and receives each course merged away with the
  // course that absorbed it. Until the compaction is built: the course
  // itself, nothing merged.
  virtual void CompacterCours(uint32_t ANumeroCours, uint32_t& ANumeroResultat,
                              std::map<uint32_t, uint32_t>* ACorrespondances = nullptr);

 protected:
  void DeclarerService() override;
  // Raises "Opération non disponible : X" for an operation not built yet.
  [[noreturn]] static void NonDisponible(const char* operation);
  // Whether the current user may change courses (PeutModifierCours); tests
  // override it.
  virtual bool PeutModifierLesCours();

 private:
  // --- availabilities (ServiceCoursDisponibilites.cpp)
  struct TypeChangementDisponibilite;
  // One course's change in a transaction of its own, inside its user
  // operation, journaled once done; AResultat tells how it went, also when
  // it raises.
  void ChangerUneDisponibilite(const TypeChangementDisponibilite& AChangement, uint32_t ANumeroCours,
                               TypeResultatModificationDisponibilite& AResultat);
  // The change of each course of the array, counted by outcome.
  Intf<IResultat> ChangerDisponibiliteTableau(const TypeChangementDisponibilite& AChangement,
                                              std::span<const uint32_t> ATableauCours, int32_t& ANbTotalementTraites,
                                              int32_t& ANbTraitesPartiellement, int32_t& ANbProteges,
                                              TypeOptionOperationTableau AOption);
};

}  // namespace kc
