/*
 * Declares the web service's operations on groupings as one class that implements the generated
 * interface IKcSvcWRegroupements. Callers name a grouping by its key. Single-key operations take
 * that key by value, and their table counterparts take an array by constant reference and answer a
 * new array, so the caller's array is left as it was. The class declares no data of its own; the
 * private Base() gives access to the published base through the root inherited from
 * TSvcWInvokableBaseXi. Three free functions beside the class check the texts that a caller may
 * give a grouping.
 */
#pragma once
// TSvcWRegroupements: the groupings interface (IKcSvcWRegroupements). A
// grouping is a resource of genre Groupe gathering classes, TD and options
// taught together. Keys pass through the resource table's key index
// whatever the resource's genre (only the validity operations look at the
// genre). Changes go through the typed treatments of resources
// (IServiceRessource), creation through the groups service; reads come from
// the published base.

#include <string>

#include "webservice/KcSvcW_Regroupements_soap.h"
#include "webservice/operations/InvocableBaseXi.h"

namespace kc {

// A forward declaration is enough because this header names the type just as a reference in
// Base(). Code that calls members of the base must include its full header.
class TBaseXiKC;

class TSvcWRegroupements : public IKcSvcWRegroupements, public TSvcWInvokableBaseXi {
 public:
  // The two array forms below split an array into valid and invalid keys. This one gives a plain
  // yes or no for a single key, so a caller can test a key before using it elsewhere.
  bool CleRegroupementEstValide(TKcSvcWCleRegroupement ARegroupement) override;
  TKcSvcWTableauClesRegroupements ClesRegroupementsValidesTableauDeRegroupements(const TKcSvcWTableauClesRegroupements& ATableau) override;
  TKcSvcWTableauClesRegroupements ClesRegroupementsInvalidesTableauDeRegroupements(const TKcSvcWTableauClesRegroupements& ATableau) override;
  uint32_t NombreRegroupements() override;
  TKcSvcWTableauClesRegroupements TousLesRegroupements() override;
  TKcSvcWCleRegroupement CreerRegroupement(const std::string& ANom, const std::string& ACode) override;
  TKcSvcWCleRegroupement CreerRegroupementAvecIdentifiant(const std::string& ANom, const std::string& ACode, const std::string& AIdentifiant) override;
  void SupprimerRegroupement(TKcSvcWCleRegroupement ARegroupement) override;
  void SupprimerTableauDeRegroupements(const TKcSvcWTableauClesRegroupements& ATableau) override;
  TKcSvcWCleRegroupement AccederRegroupementParNomEtCode(const std::string& ANom, const std::string& ACode) override;
  TKcSvcWCleRegroupement AccederRegroupementParIdentifiant(const std::string& AIdentifiant) override;
  std::string NomRegroupement(TKcSvcWCleRegroupement ARegroupement) override;
  void ModifierNomRegroupement(TKcSvcWCleRegroupement ARegroupement, const std::string& ANom) override;
  TKcSvcWTableauChaines NomsTableauDeRegroupements(const TKcSvcWTableauClesRegroupements& ATableau) override;
  std::string CodeRegroupement(TKcSvcWCleRegroupement ARegroupement) override;
  void ModifierCodeRegroupement(TKcSvcWCleRegroupement ARegroupement, const std::string& ACode) override;
  TKcSvcWTableauChaines CodesTableauDeRegroupements(const TKcSvcWTableauClesRegroupements& ATableau) override;
  TKcSvcWCouleur CouleurRegroupement(TKcSvcWCleRegroupement ARegroupement) override;
  void ModifierCouleurRegroupement(TKcSvcWCleRegroupement ARegroupement, TKcSvcWCouleur ACouleur) override;
  TKcSvcWTableauCouleurs CouleursTableauDeRegroupements(const TKcSvcWTableauClesRegroupements& ATableau) override;
  std::string IdentifiantRegroupement(TKcSvcWCleRegroupement ARegroupement) override;
  void ModifierIdentifiantRegroupement(TKcSvcWCleRegroupement ARegroupement, const std::string& AIdentifiant) override;
  TKcSvcWTableauChaines IdentifiantsTableauDeRegroupements(const TKcSvcWTableauClesRegroupements& ATableau) override;
  // The headcount is unsigned, so a negative number cannot be expressed in a call. An
  // implementation that hands it to a signed field has to bound it before the conversion.
  uint32_t EffectifSaisiRegroupement(TKcSvcWCleRegroupement ARegroupement) override;
  void ModifierEffectifSaisiRegroupement(TKcSvcWCleRegroupement ARegroupement, uint32_t AEffectif) override;
  TKcSvcWTableauEntiersNS EffectifsSaisisTableauDeRegroupements(const TKcSvcWTableauClesRegroupements& ATableau) override;
  std::string ProprietaireRegroupement(TKcSvcWCleRegroupement ARegroupement) override;
  void ModifierProprietaireRegroupement(TKcSvcWCleRegroupement ARegroupement, const std::string& ANomProprietaire, const std::string& APrenomProprietaire) override;
  TKcSvcWTableauChaines ProprietairesTableauDeRegroupements(const TKcSvcWTableauClesRegroupements& ATableau) override;
  // Three flags of the same type follow one another here and in the duration methods: unplaced
  // courses, unplaceable courses, holidays. Swapped arguments still compile, so keep this order in
  // each override and each call.
  double CoutRegroupement(TKcSvcWCleRegroupement ARegroupement, const TKcSvcWTableauSemaines& ADomaine, bool AAvecCoursNonPlace, bool AAvecCoursNonPlacable, bool AAvecJoursFerie) override;
  TKcSvcWTableauDecimaux CoutsTableauDeRegroupements(const TKcSvcWTableauClesRegroupements& ATableau, const TKcSvcWTableauSemaines& ADomaine, bool AAvecCoursNonPlace, bool AAvecCoursNonPlacable, bool AAvecJoursFerie) override;
  TKcSvcWDuree DureeCoursRegroupement(TKcSvcWCleRegroupement ARegroupement, const TKcSvcWTableauSemaines& ADomaine, bool AAvecCoursNonPlace, bool AAvecCoursNonPlacable, bool AAvecJoursFerie) override;
  TKcSvcWTableauDurees DureesCoursTableauDeRegroupements(const TKcSvcWTableauClesRegroupements& ATableau, const TKcSvcWTableauSemaines& ADomaine, bool AAvecCoursNonPlace, bool AAvecCoursNonPlacable, bool AAvecJoursFerie) override;
  // Available time takes the holiday flag but neither of the two course flags, unlike the course
  // durations above.
  TKcSvcWDuree DureeDisponibleRegroupement(TKcSvcWCleRegroupement ARegroupement, const TKcSvcWTableauSemaines& ADomaine, bool AAvecJoursFerie) override;
  TKcSvcWTableauDurees DureesDisponiblesTableauDeRegroupements(const TKcSvcWTableauClesRegroupements& ATableau, const TKcSvcWTableauSemaines& ADomaine, bool AAvecJoursFerie) override;
  TKcSvcWTableauClesCours CoursRegroupement(TKcSvcWCleRegroupement ARegroupement) override;
  TKcSvcWTableauClesCours CoursRegroupementEntre2Dates(TKcSvcWCleRegroupement ARegroupement, TDateSoap ADate1, TDateSoap ADate2) override;
  TKcSvcWTableauClesRegroupements RegroupementsCours(TKcSvcWCleCours ACours) override;
  // A grouping is found in a course by the two keys alone. Rooms differ: DomaineSalleDansLeCours
  // also takes a rank, because a room group can occur several times in one course.
  TKcSvcWTableauSemaines DomaineRegroupementDansLeCours(TKcSvcWCleRegroupement ARegroupement, TKcSvcWCleCours ACours) override;
  void ModifierDomaineRegroupementDansLeCours(TKcSvcWCleRegroupement ARegroupement, TKcSvcWCleCours ACours, const TKcSvcWTableauSemaines& ADomaine) override;
  TKcSvcWTableauClesRegroupements TrierTableauDeRegroupementsParCle(const TKcSvcWTableauClesRegroupements& ATableau) override;
  TKcSvcWTableauClesRegroupements TrierTableauDeRegroupementsParNomEtCode(const TKcSvcWTableauClesRegroupements& ATableau) override;
  TKcSvcWTableauClesRegroupements TrierTableauDeRegroupementsParIdentifiant(const TKcSvcWTableauClesRegroupements& ATableau) override;

 private:
  // The published base behind the root; raises when there is none.
  TBaseXiKC& Base() const;
};

// The checks of a grouping's texts: name (not empty, at most 50), code (at
// most 16) and UID (at most 80); none may start or end with a blank.
void VerifierNomRegroupement(const std::string& nom);
// These checks stand outside the class, so they can be called without an instance of the service.
void VerifierCodeRegroupement(const std::string& code);
void VerifierIdentifiantRegroupement(const std::string& identifiant);

}  // namespace kc
