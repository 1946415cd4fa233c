#pragma once
// The course service of a base: every change of a course goes through one of
// its operations (IServiceCours). It keeps no state of its own.
//
// - The operations call one another, and the post-step CompacterCours,
//   virtually: a subclass (tests) may record or replace them.
// - An operation not built yet raises "Opération non disponible : X" (X its
//   name).
// - Compaction, splitting and the placement properties are in
//   ServiceCoursFractions.cpp.
// - The availability operations are in ServiceCoursDisponibilites.cpp; the
//   relations between a course and its resources in
//   ServiceCoursRelations.cpp.
// - Relations: called from outside (AppelExterieur), CreerRelationCours,
//   SupprimerRelationCours and SupprimerRelationCoursPourRessource ask the
//   rule ModifierRelationCours always asks (without PeutModifierCours, only
//   a room's relation or a parent's relation, else "Droits insuffisants"),
//   and CreerRelationCours tests the room's protection whatever its caller
//   asked. Inside calls are not checked.
// - Protections: CreerProtection refuses a child course, the reserved user,
//   a user or group that administers or only consults the current data
//   server and a group copy of no group with "Erreur sur traitement
//   comptabilisée dans les Succes" (an array counts them as done);
//   ModifierProtection asks PeutModifierCours and carries the protection
//   and owner to a parent's children. Called from outside (AppelExterieur),
//   the four protection operations also need PeutModifierCours and a course
//   (for SupprimerProtection, the record's) not protected against the
//   current user, else "Droits insuffisants"; inside callers (deletion,
//   duplication, models, booking requests) are not checked.
//
// The rules the operations share are protected members, one each:
// the user operation of a kind and its journal (OuvrirOperation,
// JournaliserCours), the array pattern (ExecuterTableauCours), the step on
// one course (ExecuterEtapeCours), the change on a domain of weeks
// (CoursSurDomaine), parents and children (PourCoursOuFils), the post-step
// (PostEtape) and the post-step after a batch (PostEtapeApresLot).

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/services/Cours_idl.h"
#include "placement/GestionDerniereOperationCours.h"
#include "services/ServiceKC.h"

namespace kc {

struct TypeCours;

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
  // course that absorbed it, then, when the parent was dissolved, every
  // course of the map mapped to the parent. Nothing is done for a course
  // that does not exist or while a course batch is open; a compaction that
  // raises is rolled back and answers the course itself.
  virtual void CompacterCours(uint32_t ANumeroCours, uint32_t& ANumeroResultat,
                              std::map<uint32_t, uint32_t>* ACorrespondances = nullptr);

  // The array operations whose result converts its numbers tolerantly (a
  // course that no longer exists travels as ident 0): those whose courses a
  // split or a compaction may replace. The others convert strictly.
  static std::span<const std::string_view> OperationsTableauConvertissantes();
  static bool ConvertitNumeros(std::string_view AOperation);

  // How an array operation of courses runs (ExecuterTableauCours).
  struct TypeTableauCours {
    const char* Operation = "";
    // The user operation opened around the loop and journalled for each
    // course that succeeds; none for the operations without a kind.
    std::optional<TypeOperationUtilisateur> Genre;
    // A failure whose record answers that processing may not go on raises
    // the element's exception again.
    bool ArretSurRefus = false;
    // The output follows the input: a failed element is appended unchanged.
    bool SortieSuitEntree = false;
  };
  // One element: the course it answers (appended to the output) and, where
  // the step has one, its sub-result.
  using TypeEtapeTableauCours = std::function<uint32_t(uint32_t ANumeroCours, Intf<IResultat>& ASousResultat)>;

 protected:
  void DeclarerService() override;

  // The right every change of a course asks (PeutModifierCours; tests
  // override it).
  virtual bool PeutModifierLesCours();
  // "Droits insuffisants" without it.
  void ExigerDroitModifierCours();
  // The rights the creations and the duplication ask (PeutCreerCours,
  // PeutReserverSalles; tests override them).
  virtual bool PeutCreerLesCours();
  virtual bool PeutReserverLesSalles();
  // The checks of a protection change called from outside: the right to
  // change courses and a course not protected against the current user,
  // else "Droits insuffisants".
  void ExigerDroitsProtection(uint32_t ANumeroCours);

  // The user operation of that kind on courses, opened for the current
  // modifier; kept by the caller for the length of its operation.
  Intf<INotifieurDebutFinOperationCours> OuvrirOperation(TypeOperationUtilisateur AGenre);
  // One entry of the course journal: the kind, true and the course the
  // caller passed.
  void JournaliserCours(TypeOperationUtilisateur AGenre, uint32_t ANumeroCours);

  // The array pattern: the output cleared, the kind opened, a partial
  // modification result on the course table (tolerant for the converting
  // operations), each element through `AEtape` (a success recorded with
  // its sub-result, the course it answers appended to the output and
  // journalled; an Exception recorded as the element's failure, any other
  // exception ends the operation), the output set (when given), the result
  // handed out by AOption.
  Intf<IResultat> ExecuterTableauCours(const TypeTableauCours& ATableau, std::span<const uint32_t> ATableauCours,
                                       TCardinalDynArray* ATableauCoursDest, TypeOptionOperationTableau AOption,
                                       const TypeEtapeTableauCours& AEtape);

  // The step on one course: a transaction; the right to change courses;
  // the course must exist (0 refused); `AChanger` changes it and answers
  // the course changed; the post-step on that course; commit. Answers the
  // course the post-step answers. Any exception rolls back and goes on.
  uint32_t ExecuterEtapeCours(uint32_t ANumeroCours, const std::function<uint32_t(uint32_t ANumeroCours)>& AChanger);

  // The course a change on the weeks ADomaineTraitement is made on: a parent
  // is refused ("Contexte d'appel incorrect"); weeks of the course outside
  // the domain, or a domain missing the weeks that count (DomainePotentiel
  // for a course to place, else DomaineCours when mobile, DomainePotentiel
  // when not), are "Modification impossible"; a mobile course without place
  // is changed whole; else the course is split with Fractionner on the
  // domain: the part inside, or the whole course when the split reports an
  // error. What Fractionner raises goes on (the element fails).
  uint32_t CoursSurDomaine(uint32_t ANumeroCours, const TypeDomaine& ADomaineTraitement);

  // A change asked on a parent is made on each of its children; on any
  // other course, on the course.
  void PourCoursOuFils(uint32_t ANumeroCours, const std::function<void(uint32_t ANumeroCours)>& AChanger);

  // The post-step after the change of one course: CompacterCours, whose
  // course is answered; inside an open course batch it does nothing (the
  // compaction waits for the end of the batch) and answers the course.
  uint32_t PostEtape(uint32_t ANumeroCours);
  // After the loop of an operation that opened a batch: when no batch is
  // open any more, the post-step on each course, its exceptions ignored.
  void PostEtapeApresLot(std::span<const uint32_t> ATableauCours);

 private:
  // --- creation (ServiceCoursCreation.cpp)
  struct TypeNouveauCours;
  // One new course, shared by the two creations: a duration of 0 is
  // "Contexte d'appel incorrect"; in one transaction, the subject must
  // exist, the course is made of the table's defaults and `ANouveau`, each
  // resource is added on the domain at its position accepting every
  // symptom, and a course the consistency check finds fault with is
  // "Contexte d'appel incorrect" (nothing left). Answers the new course.
  uint32_t CreerUnCours(const TypeNouveauCours& ANouveau, std::span<const uint32_t> ARessources,
                        const TDomaineDynArray& ADomaines);

  // --- duplication (ServiceCoursDuplication.cpp)
  // The copy of the course on the weeks AReference (ANouveauPere: the copy
  // of its parent a child joins, 0 for none): unplaced, owned by the current
  // user, with its availabilities, relations cut to its weeks (rooms
  // forbidden to the user left out), children and protections, then handed
  // to the placement engine (a child through its parent). 0 when nothing is
  // made: no resource but forbidden rooms on the weeks, or no session.
  uint32_t DupliquerCours(uint32_t ANumeroCours, const TypeDomaine& AReference, uint32_t ANouveauPere);
  // The protections of ASource given to its copy, unless ASource is
  // protected against the current user: each but a user protection naming
  // the copy's owner, then one for the source's owner when he has no access
  // to the copy. Refused protections are left out.
  void CopierProtections(uint32_t ASource, uint32_t ACopie);

  // --- deletion (ServiceCoursSuppression.cpp)
 protected:
  // Deletes the course outright, no transaction of its own, in this order:
  // its family relations of kind GF_Cours (through the family service, only
  // when it has some), its curriculum links, its relations to resources
  // (with those of its children when AAussiLesFils), its parent-child
  // records, its availabilities, its protections, the NumeroCoursCopie of
  // its copies (set to 0), the link of its cancellations (through the
  // cancellation service), its roll calls (through the roll-call service),
  // its oral, its booking requests (refused through the booking service: a
  // result reporting a failure is "Suppression impossible"), then the
  // course. Each service is called only when the course has something for
  // it.
  virtual void SupprimerCoursDefinitivement(uint32_t ANumeroCours, bool AAussiLesFils = true);
  // The parent rebuilt from its children after one of them changed or went:
  // DomainePotentiel and DomaineCours the unions of theirs, NombreSemaines
  // their sum; written; then MAJRelationsCoursPourPere.
  virtual void MettreAJourDomainesPere(uint32_t ANumeroPere);
  // The oral, its student relations first.
  void SupprimerOralDuCours(uint32_t ANumeroOral);
  // The cancellation of the course's DomaineCours within ADomaine with the
  // reason (which must exist), and one cancellation relation per relation
  // of the course meeting those weeks, cut to them. Needs one of the rights
  // to change, create or delete courses ("Droits insuffisants"). Nothing is
  // written when the course has no week there.
  void CreerAnnulationCours(uint32_t ANumeroCours, const TypeDomaine& ADomaine, uint32_t ANumeroMotifAnnulation);
  // The deletion of one course on the weeks ADomaineTraitement, in a
  // transaction of its own ended by the answered result (a refusal is
  // raised): the course goes whole (with its children, leaving a
  // cancellation when AAvecHistorique) when no week of it would remain,
  // else the weeks are taken off it (ModifierDomainesCours). ADepuisPere:
  // called from the whole deletion of its parent.
  Intf<IResultat> SupprimerCoursSurDomaine(uint32_t ANumeroCours, const TypeDomaine& ADomaineTraitement,
                                           uint32_t ANumeroMotifAnnulation, bool AAvecHistorique, bool ADepuisPere,
                                           bool ALeVerrouillageEstActif, bool AForcerLesDroits);
  // Each relation of the course cut to its DomaineCours (deleted when none
  // of its weeks is left); a mobile child is "Contexte d'appel incorrect".
  void RestreindreRelationsAuDomaineCours(uint32_t ANumeroCours);
  // The right to delete courses (PeutSupprimerCours; tests override it).
  virtual bool PeutSupprimerLesCours();
  // The rights a cancellation record asks: one of PeutModifierCours,
  // PeutCreerCours, PeutSupprimerCours (tests override it).
  virtual bool PeutAnnulerLesCours();

 private:
  // The course unplaced on ADomaineTraitement before its deletion; answers
  // the course that carries what was taken off.
  uint32_t DeplacerAvantSuppression(uint32_t ANumeroCours, const TypeDomaine& ADomaineTraitement,
                                    bool ALeVerrouillageEstActif);
  // The weeks taken off a course (partial deletion); raises when nothing
  // would change.
  void SupprimerPartieDuCours(uint32_t ANumeroCours, const TypeDomaine& ADomaineTraitement,
                              uint32_t ANumeroMotifAnnulation, bool AAvecHistorique, bool ADepuisPere,
                              bool ALeVerrouillageEstActif, bool AForcerLesDroits);

  // --- resources (ServiceCoursRessources.cpp)
 protected:
  // The right to change the rooms of courses protected against the current
  // user (tests override it).
  virtual bool PeutGererSallesProtegees();
  // Whether the current user may add the resource to the course, or remove
  // it: any resource of a course not protected against him; a room he may
  // use, of a protected course only with the rooms right; a room he may not
  // use is never added, and removed only from a course he may change.
  bool AjoutRessourceAutorise(uint32_t ANumeroRessource, uint32_t ANumeroCours);
  bool RetraitRessourceAutorise(uint32_t ANumeroRessource, uint32_t ANumeroCours);

  // The change of the weeks of resource ANumeroRessource in course
  // ANumeroCours (not a parent): additions and removals prepared
  // (PreparerParamDomaineRessource), then carried to the relations of the
  // resource and of the resources it brings along (a group's members, the
  // groups of the course that contain it). True when made; false when
  // nothing was left to change or a missing relation could not be created.
  // AForcer keeps a removal that would leave the course without resource.
  virtual bool ChangerDomaineRessource(uint32_t ANumeroCours, uint32_t ANumeroRessource,
                                       const TypeParamModifDomaineRessource& AParametres, bool AForcer);
  // The additions and removals of AParametres cut to what the user may do,
  // to the course's potential weeks less the locked weeks, and, with
  // TotalementLibres, to the weeks where the resource is free (false when it
  // is not free on all of them). True when something is left to change.
  bool PreparerParamDomaineRessource(uint32_t ANumeroCours, uint32_t ANumeroRessource,
                                     TypeParamModifDomaineRessource& AParametres, bool AForcer);
  // The course relation ANumeroRelation adjusted to the weeks the
  // parameters add and remove: the course's potential weeks for a mobile
  // course, its course weeks for a fixed one. Answers the weeks the
  // relation gained.
  TypeDomaine AjusterRelation(uint32_t ANumeroRelation, const TypeParamModifExistenceCours& AParametres,
                              bool ARePlace);
  // The relation gains the weeks of AAjouter where its resource is free for
  // the course (none for a room the user may not use) and loses those of
  // AEnlever; left without week in a mobile or simple course, it is
  // deleted. A class, TD or option losing weeks takes them from the first
  // group of the course containing it as well. The weeks changed are
  // marked for the resources (for a placed course, or when ARePlace).
  // Answers the weeks the relation gained.
  TypeDomaine AjusterDomaineRelation(uint32_t ANumeroRelation, TypeDomaine AAjouter, const TypeDomaine& AEnlever,
                                     const TypeParametresDiagnostic& AParametresDiagnostic, bool ARePlace);
  // AjusterDomaineRelation of a relation re-placed.
  void AjusterDomaineRelationDeRelation(uint32_t ANumeroRelation, const TypeDomaine& AAjouter,
                                        const TypeParametresDiagnostic& AParametresDiagnostic,
                                        const TypeDomaine& AEnlever);
  // The relations of a simple or child course to a room group, in order:
  // each keeps only weeks the one before it has, giving it the others.
  void NormaliserRelationsGroupeDeSalles(uint32_t ANumeroCours, uint32_t ANumeroGroupe);

  // The replacement of a resource in courses: the old resource (0: none)
  // and its relation to replace (0: the course's first), the new resource
  // (0: none), the replacement flag, the diagnostic parameters and the
  // weeks treated.
  struct TypeRemplacementRessource {
    uint32_t Ancienne = 0;
    uint32_t RelationAncienne = 0;
    uint32_t Nouvelle = 0;
    bool Remplacement = false;
    TypeParametresDiagnostic ParametresDiagnostic;
    TypeDomaine DomaineTraitement;
  };
  // Each course in a transaction of its own: ACoursModifies receives the
  // courses where something was removed or added; a course the new
  // resource is not wholly free on under TotalementLibres is left as it
  // was. A course whose change raises is rolled back and the loop goes
  // on: the first such refusal is answered (null when none).
  std::exception_ptr RemplacerRessourceDansLesCours(const TypeRemplacementRessource& ARemplacement,
                                                    std::span<const uint32_t> ATableauCours,
                                                    std::vector<uint32_t>& ACoursModifies);

 private:
  // The shared change of one resource's weeks in one course (a parent's
  // children each in turn), then, for a course of a family, the parent's
  // relations rebuilt and the post-step.
  bool ChangerRessourceDansCours(uint32_t ANumeroCours, uint32_t ANumeroRessource,
                                 const TypeParamModifDomaineRessource& AParametres);
  // The parent's relations to one resource rebuilt from its children's.
  void RefaireRelationsPere(uint32_t ANumeroPere, uint32_t ANumeroRessource);
  // Called from outside without the right to change courses, only rooms
  // may be added, removed or replaced: "Droits insuffisants".
  void ExigerDroitRessource(uint32_t ANumeroRessource);
  // The relation's weeks written as they stand: cut to a fixed course's
  // weeks, deleted when none is left, the parent's relations rebuilt for a
  // child. For room groups, whose relations share weeks by nature.
  void EcrireDomaineRelation(uint32_t ANumeroRelation, const TypeDomaine& ADomaine);
  // One run of the replacement (a batch, the user operation of its kind,
  // the courses, the post-step of each changed course): the courses it
  // answers.
  std::vector<uint32_t> ExecuterRemplacement(const TypeRemplacementRessource& ARemplacement,
                                             std::span<const uint32_t> ATableauCours, std::exception_ptr& ARefus);


  // --- compaction and splitting (ServiceCoursFractions.cpp)
  // (CompacterCours is public, above.)
 protected:
  // Merges child AAbsorbe into child AGarde when the full comparison finds
  // nothing between them (ARaisons, else false): its relations, booking
  // links, curricula, roll calls, family relations and booking requests go
  // to AGarde, its weeks are added to AGarde's, and it is deleted. The merge
  // runs in a nested transaction: one that raises is undone and answers
  // false.
  virtual bool FusionnerCours(uint32_t AGarde, uint32_t AAbsorbe, uint32_t& ANumeroGarde,
                              TypeEnsembleCompactabilite& ARaisons);
  // A parent rebuilt from its children (state, weeks, properties).
  void RecalculerCoursPere(uint32_t ANumeroPere);
  // One child carried onto its parent; the first also gives its memo,
  // duration, typology, weightings and protection.
  void ReporterFilsSurPere(uint32_t ANumeroFils, bool APremier);
  // A child taken off the grid and deleted outright.
  void SupprimerCoursFils(uint32_t ANumeroFils);
  // Whether the course may be split on the weeks ASemaines taking
  // ANombre weeks: null, or the refusal "Le cours n'est pas fractionnable
  // avec les paramètres passés" (not raised).
  Intf<IResultat> TesterFractionnable(const TypeCours& ACours, const TypeDomaine& ASemaines, int32_t ANombre);
  // A new child of APere made from AModele minus the weeks ASemaines and
  // ANombre weeks, with the model's memo, relations (over the parent's
  // potential weeks), availabilities, curricula, roll calls and families.
  uint32_t CreerFilsDepuisModele(uint32_t AModele, uint32_t APere, const TypeDomaine& ASemaines, int32_t ANombre);
  // The change of fractionability and mobility of one course, in its own
  // transaction.
  void ModifierProprietesPlacement(uint32_t ANumeroCours, bool AFractionnable, TypeMobiliteCours AMobilite);

 private:
  struct TypeScission;
  void Scinder(TypeScission& AScission);
  void RetirerDomaineDuCours(uint32_t ANumeroCours, int32_t ANombre, const TypeDomaine& ASemaines);
  void ModifierMobiliteSeances(uint32_t ANumeroCours, TypeMobiliteCours AMobilite, uint32_t& ANumeroResultat);
  void ModifierMobiliteCours(uint32_t ANumeroCours, bool AMobile);
  void ModifierFractionnable(uint32_t ANumeroCours, bool AFractionnable, uint32_t& ANumeroResultat);
  // The dissolution of a parent left with its one child.
  void DissoudrePere(uint32_t APere, uint32_t AFils, bool ARecalcule, uint32_t& ANumeroResultat);
  // The records hanging on ASource moved to ADestination.
  void UnirRelationsRessources(uint32_t ADestination, uint32_t ASource);
  void DeplacerLiensReservation(uint32_t ADestination, uint32_t ASource);
  void DeplacerCursus(uint32_t ADestination, uint32_t ASource);
  void DeplacerAppels(uint32_t ADestination, uint32_t ASource);
  void DeplacerFamilles(uint32_t ADestination, uint32_t ASource);
  void DeplacerDemandes(uint32_t ADestination, uint32_t ASource);
  // The course's relations cut to the weeks (an emptied one deleted).
  void RestreindreRelations(uint32_t ANumeroCours, const TypeDomaine& ASemaines);
  // The course's memo, with the right to change courses.
  void ModifierMemoDuCours(uint32_t ANumeroCours, const std::string& AMemo);

  // --- relations (ServiceCoursRelations.cpp)
  // The course's relations to the resource, by order number.
  std::vector<uint32_t> RelationsCoursRessource(uint32_t ANumeroCours, uint32_t ANumeroRessource);
  // The weeks the resource takes part in the course, over its relations to
  // it but ARelationExclue (0: none left out).
  TypeDomaine DomaineRessourceDansCours(uint32_t ANumeroCours, uint32_t ANumeroRessource, uint32_t ARelationExclue);
  // Without the right to change courses, only a room's relation or a
  // parent's relation may change: "Droits insuffisants".
  void ExigerDroitRelation(const TypeCours& ACours, uint32_t ANumeroRessource);

  // --- availabilities (ServiceCoursDisponibilites.cpp)
  struct TypeChangementDisponibilite;
  // The step on one course: AResultat tells how it went, also when it
  // raises.
  void ChangerUneDisponibilite(const TypeChangementDisponibilite& AChangement, uint32_t ANumeroCours,
                               TypeResultatModificationDisponibilite& AResultat);
  // The array pattern over the courses, each counted by its outcome.
  Intf<IResultat> ChangerDisponibiliteTableau(const TypeChangementDisponibilite& AChangement,
                                              std::span<const uint32_t> ATableauCours, int32_t& ANbTotalementTraites,
                                              int32_t& ANbTraitesPartiellement, int32_t& ANbProteges,
                                              TypeOptionOperationTableau AOption);

  // --- field changes (ServiceCoursChamps.cpp)
  struct TypeChampCours;
  // The array operations that set one number field of courses on the weeks
  // ADomaineTraitement (weightings, typology, site).
  Intf<IResultat> ChangerChampTableau(const TypeChampCours& AChamp, std::span<const uint32_t> ATableauCours,
                                      const TypeDomaine& ADomaineTraitement, TCardinalDynArray& ATableauCoursDest,
                                      TypeOptionOperationTableau AOption);
  // One course in its own transaction; answers the course the post-step
  // answers (the course itself when it already held the value).
  uint32_t ChangerChampCours(const TypeChampCours& AChamp, uint32_t ANumeroCours,
                             const TypeDomaine& ADomaineTraitement);
  // The field set on the course, then on its parent when it is a child,
  // and so on upwards.
  void PorterChampVersPeres(const TypeChampCours& AChamp, uint32_t ANumeroCours);
  // The memo of one course on the weeks, in its own transaction.
  uint32_t ChangerMemoCours(uint32_t ANumeroCours, const std::string& AMemo, const TypeDomaine& ADomaineTraitement);
  // "La modification demandée est inefficace sur le domaine" when all the
  // potential weeks of the course are locked.
  void ExigerSemainesNonVerrouillees(const TypeCours& ACours);
  // The array pattern over whole courses (stopping where the failure record
  // says): each course in its own transaction, with the right to change
  // courses; `AChanger` is given the course as read.
  Intf<IResultat> ChangerCoursEntiersTableau(const char* AOperation, TypeOperationUtilisateur AGenre,
                                             std::span<const uint32_t> ATableauCours,
                                             TypeOptionOperationTableau AOption,
                                             const std::function<void(uint32_t, const TypeCours&)>& AChanger);
  // A field of the whole course set on it and on its children when it is a
  // parent.
  template <class F>
  void PourCoursEtFils(uint32_t ANumeroCours, F&& AChanger);

  // --- placing and course states (ServiceCoursPlacement.cpp)
  struct TypeDemandePlacement;
  // ModifierPlace and ModifierPlaceReservation: the user operation, one
  // transaction, the course's protection and the right, the placing, the
  // journal of the course that carries it.
  void PlacerCours(const TypeDemandePlacement& ADemande, uint32_t& ANumeroCoursDest,
                   uint32_t& ANumeroCoursHorsPlacement);
  // The placing itself: the place tested unless forced, the course placed
  // by the engine, the part left outside deleted when asked, the resources
  // of the course that carries the placing marked as modified.
  void PlacerDansLaTransaction(const TypeDemandePlacement& ADemande, uint32_t& ANumeroCoursDest,
                               uint32_t& ANumeroCoursHorsPlacement);
  // The potential weeks of the course on which the place shows a holiday or
  // a hard symptom, and, unless the soft ones are forced, a soft symptom.
  TypeDomaine SemainesRefuseesALaPlace(const TypeDemandePlacement& ADemande);
  // The state changes of the array operations: each course in its own
  // transaction (a parent through its children), the output when given.
  struct TypeTransitionEtat;
  Intf<IResultat> ChangerEtatTableau(const TypeTransitionEtat& ATransition, std::span<const uint32_t> ATableauCours,
                                     TCardinalDynArray* ATableauCoursDest, TypeOptionOperationTableau AOption);
  void ChangerEtatCours(const TypeTransitionEtat& ATransition, uint32_t ANumeroCours);
  // One course of DepositionnerTableau in its own transaction; answers the
  // course that carries what was taken off.
  uint32_t DepositionnerCours(uint32_t ANumeroCours, bool ALeVerrouillageEstActif,
                              const TypeDomaine& ADomaineTraitement);
  uint32_t DepositionnerSimpleOuFils(uint32_t ANumeroCours, bool ALeVerrouillageEstActif,
                                     const TypeDomaine& ADomaineTraitement);
  // A swapped course taken off its weeks ASemaines: the part taken off (its
  // parent rebuilt when it is a child).
  uint32_t RetirerPourPermutation(uint32_t ANumeroCours, const TypeDomaine& ASemaines);
  // A part taken off for a swap moved from its weeks AAnciennes to
  // ANouvelles; answers the course that stands for it afterwards.
  uint32_t ChangerSemainesPartie(uint32_t APartie, const TypeDomaine& AAnciennes, const TypeDomaine& ANouvelles);

  // --- subject, duration, curricula and course models (ServiceCoursMatiereDuree.cpp)
  // A course without place (Place is the grid's number of places).
  bool SansPlace(const TypeCours& ACours);
  // The part of the course on the weeks (Fractionner taking all of them):
  // the course itself when the split reports a failure.
  uint32_t PartieDansSemaines(uint32_t ANumeroCours, const TypeDomaine& ASemaines);
  // The subject given to a course that is not a parent on the weeks where
  // it is free for it ("La modification demandée est inefficace sur le
  // domaine" when that leaves none of the weeks that count); a mobile
  // course without place takes it whole. Answers the course that took it.
  uint32_t DonnerMatiere(uint32_t ANumeroCours, uint32_t ANumeroMatiere, const TypeDomaine& ASemaines,
                         const TypeParametresDiagnostic& AParametresDiagnostic);
  // A duration given to a course that is not a parent ("Contexte d'appel
  // incorrect" for a parent): a placed course moves by ADecalage, and the
  // resources of the course are marked as changed.
  void DonnerDuree(uint32_t ANumeroCours, int32_t ADuree, int32_t ADecalage);
  // One course of ModifierDureeTableau in its own transaction; answers the
  // course that took the duration, as the compaction left it.
  uint32_t ChangerDureeCours(uint32_t ANumeroCours, int32_t ADuree, bool AParLeHaut, bool AAutoriseSurIndisp,
                             const TypeDomaine& ADomaineTraitement);
  // AppliquerModeleCours in its one transaction, raising what a step raised.
  void AppliquerModeleEnTransaction(uint32_t ANumeroCours, uint32_t ANumeroModeleCours, const TypeDomaine& ADomaine,
                                    bool AAppliquerType, bool AAppliquerProprietesPlacement, bool AAppliquerDuree);

  // --- weeks of courses and of resources in courses (ServiceCoursDomaines.cpp)
 protected:
  // The change of the weeks of one course, in a transaction of its own under
  // the user operation TO_CoursPeriode: refused ("Modification impossible")
  // for parameters that change nothing or without the right to change
  // courses; with AAvecHistorique the course weeks removed are cancelled
  // under the reason first; a change the check refuses, or a re-placement
  // that names no course, is "Erreur sur traitement comptabilisée dans les
  // Echecs". ANumeroResultat: the course that stands for ANumeroCours
  // afterwards, 0 when the change deleted it (every week gone). The partial
  // deletion and the exchange of weeks come here too.
  virtual void ModifierDomainesCours(uint32_t ANumeroCours, const TypeParamModifExistenceCours& AParametres,
                                     uint32_t& ANumeroResultat, uint32_t ANumeroMotifAnnulation,
                                     bool AAvecHistorique);
  // The parameters a caller from outside may give: more than 999 weeks, or
  // a place outside the grid other than its number of places (the former
  // place), is "Contexte d'appel incorrect".
  void VerifierParametresDomaines(const TypeParamModifExistenceCours& AParametres);
  // The change on the course (no transaction of its own): checked, the
  // course made cumulable or mobile when that is what it takes, taken off
  // the grid when its course weeks grow, changed (a parent through its
  // first child, a mobile child's brothers given or relieved of the weeks it
  // takes or leaves), placed again, compacted. False when refused.
  bool AppliquerModifExistence(uint32_t ANumeroCours, const TypeParamModifExistenceCours& AParametres,
                               uint32_t& ANumeroResultat);
  // The parameters applied to the record of one course (weeks, potential
  // weeks, number of weeks), then, with AAvecRelations, to each of its
  // relations (AjusterRelation, ARePlace passed on).
  void AppliquerParametresAuCours(uint32_t ANumeroCours, const TypeParamModifExistenceCours& AParametres,
                                  bool AAvecRelations, bool ARePlace);
  // The weeks of one record: a potential domain, a number of weeks, course
  // weeks (each empty or 0 for "unchanged"). A mobile course's course weeks
  // count as weeks to take (kept as course weeks only when it is placed); a
  // fixed course's become its potential weeks too.
  static void AffecterDomainesCours(TypeCours& ACours, bool APlace, const TypeDomaine& ADomainePotentiel,
                                    int32_t ANombreSemaines, const TypeDomaine& ADomaineCours);
  // The change of resource ANumeroRessource's weeks in one simple or child
  // course, in a transaction of its own: "Modification impossible" when
  // nothing could be changed.
  void ModifierDomaineRessource(uint32_t ANumeroRessource, uint32_t ANumeroCours,
                                const TypeParamModifDomaineRessource& AParametres, bool AExterieur);

 private:
  struct TypeReplacement;
  // The course (taken off the grid before the change) placed again as the
  // parameters say; answers the course that carries the placement.
  uint32_t ReplacerCours(uint32_t ANumeroCours, const TypeParamModifExistenceCours& AParametres,
                         const TypeReplacement& AAvant);

  // --- regrouping and lessons from cancellations (ServiceCoursRegroupement.cpp)
  // (RegrouperCoursSimpleDansCoursPere and RegrouperSimpleOuFilsDansPere,
  // called from outside, need PeutModifierCours, PeutCreerCours where a
  // parent is made, and no course protected against the current user, else
  // "Droits insuffisants"; inside calls ask nothing.)
 protected:
  // The courses gathered under one parent, in a transaction: their common
  // parent, or else the first of them (ascending) made a parent with a copy
  // of itself as first child; each simple course becomes a child; the
  // parent rebuilt from its children, then compacted. A set the analysis
  // refuses, an empty one or a family left inconsistent is "Modification
  // impossible" (nothing changed, ANumeroPere 0). ACorrespondances, when
  // given, is cleared and receives each course of the set that ends up a
  // child (the first course: its copy) with the course it became after the
  // compaction. ANumeroPere: the parent, or the simple course the family
  // was compacted into.
  virtual void RegrouperDansPere(std::span<const uint32_t> ATableauCours,
                                 std::map<uint32_t, uint32_t>* ACorrespondances, uint32_t& ANumeroPere);
  // Each protection record of ASource (of its parent for a child) created
  // on ADestination, but a user protection naming ADestination's owner; a
  // refused one is left out.
  void CopierProtectionsCours(uint32_t ASource, uint32_t ADestination);
  // The connected user administers the current data server (tests
  // override it).
  virtual bool AdministreServeurCourant();

 private:
  // The course made from the cancellation on the weeks ASemaines (within its
  // cancelled weeks, less the locked weeks), with the cancellation's
  // resources and fields, then, when the cancelled course still exists,
  // its memo, roll-call flag and (for an administrator) protections, and
  // gathered with it under one parent when that can be. Answers the course.
  uint32_t CreerCoursDepuisAnnulation(uint32_t ANumeroAnnulation, const TypeDomaine& ASemaines);
  // The checks of a regrouping called from outside.
  void ExigerDroitsRegroupement(std::span<const uint32_t> ATableauCours, bool ACreation);
  // Each child of a mobile parent given the parent's potential weeks, less
  // the weeks of its placed brothers unless the parent is Superposable.
  void DonnerDomainePotentielAuxFils(uint32_t ANumeroPere);
};

// The parent's DomainePotentiel and DomaineCours made the unions of its
// children's, its NombreSemaines their sum; written (its relations are
// left to MAJRelationsCoursPourPere).
void ReconstruireDomainesPere(TBaseXiKC* ABase, uint32_t ANumeroPere);

}  // namespace kc
