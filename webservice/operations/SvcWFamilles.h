/*
 * Serves a web-service interface that classifies school elements, from subjects and teachers to
 * companies and grading periods, by families and their rubrics. Calls exchange keys, arrays of
 * keys and labels, so a caller gets a key by listing, lookup or creation and passes it to the
 * later calls. A family is reached through a genre, a rubric through its family, and an element
 * through a read, add and remove trio. The class declares no data of its own: its one private
 * method hands out the base that the operations work on. Two free functions hold the label rules
 * outside the class.
 */
#pragma once
// TSvcWFamilles: the families and rubrics interface (IKcSvcWFamilles). A
// family classifies elements of one or more genres; a rubric is a value of
// one family; an element carries a rubric through a family relation. Reads
// come from the published base; changes go to the family and rubric services
// of the base, directly or through their typed treatments. Labels are
// checked before any call; labels compare ignoring case in lookups and sorts.

#include "webservice/KcSvcW_Familles_soap.h"
#include "webservice/operations/InvocableBaseXi.h"

namespace kc {

// A forward declaration is enough here because the class only returns a reference to this type.
// Code that calls a member on that reference needs the full definition.
class TBaseXiKC;

// Each public method overrides one of the interface, so a name or parameter type changed here
// alone stops the build. With two base classes, a pointer to one base may differ in address from a
// pointer to the other; convert between them with the language's casts, never by reinterpreting
// the pointer.
class TSvcWFamilles : public IKcSvcWFamilles, public TSvcWInvokableBaseXi {
 public:
  bool CleFamilleEstValide(TKcSvcWCleFamille AFamille) override;
  // Both filters return keys and not one flag per entry, so an index in the result need not match
  // the same index in the input. Callers should match by key.
  TKcSvcWTableauClesFamilles ClesFamillesValidesTableauDeFamilles(const TKcSvcWTableauClesFamilles& ATableau) override;
  TKcSvcWTableauClesFamilles ClesFamillesInvalidesTableauDeFamilles(const TKcSvcWTableauClesFamilles& ATableau) override;
  bool CleRubriqueEstValide(TKcSvcWCleRubrique ARubrique) override;
  TKcSvcWTableauClesRubriques ClesRubriquesValidesTableauDeRubriques(const TKcSvcWTableauClesRubriques& ATableau) override;
  TKcSvcWTableauClesRubriques ClesRubriquesInvalidesTableauDeRubriques(const TKcSvcWTableauClesRubriques& ATableau) override;
  // The count and the list of a genre are two separate calls, and nothing in their signatures ties
  // them to the same moment. A caller that needs both to agree should take the size of the
  // returned list. As a family may have several genres, counts cannot be summed: one family of two
  // genres counts once in each, giving 2.
  uint32_t NombreFamillesDuGenreMatiere() override;
  TKcSvcWTableauClesFamilles ToutesLesFamillesDuGenreMatiere() override;
  uint32_t NombreFamillesDuGenreEnseignant() override;
  TKcSvcWTableauClesFamilles ToutesLesFamillesDuGenreEnseignant() override;
  uint32_t NombreFamillesDuGenrePromotion() override;
  TKcSvcWTableauClesFamilles ToutesLesFamillesDuGenrePromotion() override;
  uint32_t NombreFamillesDuGenreEtudiant() override;
  TKcSvcWTableauClesFamilles ToutesLesFamillesDuGenreEtudiant() override;
  uint32_t NombreFamillesDuGenreSalle() override;
  TKcSvcWTableauClesFamilles ToutesLesFamillesDuGenreSalle() override;
  uint32_t NombreFamillesDuGenreCursus() override;
  TKcSvcWTableauClesFamilles ToutesLesFamillesDuGenreCursus() override;
  uint32_t NombreFamillesDuGenreModule() override;
  TKcSvcWTableauClesFamilles ToutesLesFamillesDuGenreModule() override;
  uint32_t NombreFamillesDuGenreCours() override;
  TKcSvcWTableauClesFamilles ToutesLesFamillesDuGenreCours() override;
  uint32_t NombreFamillesDuGenreEntreprise() override;
  TKcSvcWTableauClesFamilles ToutesLesFamillesDuGenreEntreprise() override;
  uint32_t NombreFamillesDuGenreMaitreStage() override;
  TKcSvcWTableauClesFamilles ToutesLesFamillesDuGenreMaitreStage() override;
  // This genre stands for two kinds of element further down, the grading calendar and the period
  // outside a calendar, each with its own trio of rubric methods.
  uint32_t NombreFamillesDuGenrePeriodeNotation() override;
  TKcSvcWTableauClesFamilles ToutesLesFamillesDuGenrePeriodeNotation() override;
  uint32_t NombreRubriquesDeLaFamille(TKcSvcWCleFamille AFamille) override;
  TKcSvcWTableauClesRubriques ToutesLesRubriquesDeLaFamille(TKcSvcWCleFamille AFamille) override;
  // Each creation method fixes the genre by its name and takes only the label; the returned key is
  // what the later calls on the family need.
  TKcSvcWCleFamille CreerFamilleDuGenreMatiere(const std::string& ALibelle) override;
  TKcSvcWCleFamille CreerFamilleDuGenreEnseignant(const std::string& ALibelle) override;
  TKcSvcWCleFamille CreerFamilleDuGenrePromotion(const std::string& ALibelle) override;
  TKcSvcWCleFamille CreerFamilleDuGenreEtudiant(const std::string& ALibelle) override;
  TKcSvcWCleFamille CreerFamilleDuGenreSalle(const std::string& ALibelle) override;
  TKcSvcWCleFamille CreerFamilleDuGenreCursus(const std::string& ALibelle) override;
  TKcSvcWCleFamille CreerFamilleDuGenreModule(const std::string& ALibelle) override;
  TKcSvcWCleFamille CreerFamilleDuGenreCours(const std::string& ALibelle) override;
  TKcSvcWCleFamille CreerFamilleDuGenreEntreprise(const std::string& ALibelle) override;
  TKcSvcWCleFamille CreerFamilleDuGenreMaitreStage(const std::string& ALibelle) override;
  TKcSvcWCleFamille CreerFamilleDuGenrePeriodeNotation(const std::string& ALibelle) override;
  // The family is given once, here. Renaming, deleting or attaching the rubric later takes the
  // rubric's key alone, so the family has to be found from it.
  TKcSvcWCleRubrique CreerRubriqueDeFamille(TKcSvcWCleFamille AFamille, const std::string& ALibelle) override;
  void SupprimerFamille(TKcSvcWCleFamille AFamille) override;
  // Nothing is returned, so the result cannot tell a caller which keys of the array were deleted.
  void SupprimerTableauDeFamilles(const TKcSvcWTableauClesFamilles& ATableau) override;
  void SupprimerRubrique(TKcSvcWCleRubrique ARubrique) override;
  void SupprimerTableauDeRubriques(const TKcSvcWTableauClesRubriques& ATableau) override;
  // The search is bound to one genre, so the same label may have to be looked up once per genre.
  // Case is ignored: "Niveau" and "NIVEAU" reach the same family.
  TKcSvcWCleFamille AccederFamilleDeMatiereParLibelle(const std::string& ALibelle) override;
  TKcSvcWCleFamille AccederFamilleDEnseignantParLibelle(const std::string& ALibelle) override;
  TKcSvcWCleFamille AccederFamilleDePromotionParLibelle(const std::string& ALibelle) override;
  TKcSvcWCleFamille AccederFamilleDEtudiantParLibelle(const std::string& ALibelle) override;
  TKcSvcWCleFamille AccederFamilleDeSalleParLibelle(const std::string& ALibelle) override;
  TKcSvcWCleFamille AccederFamilleDeCursusParLibelle(const std::string& ALibelle) override;
  TKcSvcWCleFamille AccederFamilleDeModuleParLibelle(const std::string& ALibelle) override;
  TKcSvcWCleFamille AccederFamilleDeCoursParLibelle(const std::string& ALibelle) override;
  TKcSvcWCleFamille AccederFamilleDEntrepriseParLibelle(const std::string& ALibelle) override;
  TKcSvcWCleFamille AccederFamilleDeMaitreStageParLibelle(const std::string& ALibelle) override;
  TKcSvcWCleFamille AccederFamilleDePeriodeNotationParLibelle(const std::string& ALibelle) override;
  // A rubric's label is searched inside one family, so the label without the family key does not
  // identify a rubric.
  TKcSvcWCleRubrique AccederRubriqueDeLaFamilleParLibelle(TKcSvcWCleFamille AFamille, const std::string& ALibelle) override;
  std::string LibelleFamille(TKcSvcWCleFamille AFamille) override;
  // The result carries labels without their keys, so position is the only link between the two. An
  // implementation must keep one entry per input key, in input order.
  TKcSvcWTableauChaines LibellesTableauDeFamilles(const TKcSvcWTableauClesFamilles& ATableau) override;
  void ModifierLibelleFamille(TKcSvcWCleFamille AFamille, const std::string& ALibelle) override;
  std::string LibelleRubrique(TKcSvcWCleRubrique ARubrique) override;
  TKcSvcWTableauChaines LibellesTableauDeRubriques(const TKcSvcWTableauClesRubriques& ATableau) override;
  void ModifierLibelleRubrique(TKcSvcWCleRubrique ARubrique, const std::string& ALibelle) override;
  TKcSvcWTableauClesFamilles TrierTableauDeFamillesParCle(const TKcSvcWTableauClesFamilles& ATableau) override;
  // The input is const and the sorted keys come back as a new array. Ignoring case puts "alpha"
  // before "Beta", where a plain byte comparison would put "Beta" first, since B is 66 and a is
  // 97.
  TKcSvcWTableauClesFamilles TrierTableauDeFamillesParLibelle(const TKcSvcWTableauClesFamilles& ATableau) override;
  TKcSvcWTableauClesRubriques TrierTableauDeRubriquesParCle(const TKcSvcWTableauClesRubriques& ATableau) override;
  // No family is passed, so the array may mix rubrics of several families.
  TKcSvcWTableauClesRubriques TrierTableauDeRubriquesParLibelle(const TKcSvcWTableauClesRubriques& ATableau) override;
  // Despite the singular name the result is an array, so callers must handle no rubric as well as
  // several. The trios below for the other elements have the same shape.
  TKcSvcWTableauClesRubriques RubriqueDeLaMatiereDeFamille(TKcSvcWCleFamille AFamille, TKcSvcWCleMatiere AMatiere) override;
  // Only the rubric and the element are passed; the family whose relation changes follows from the
  // rubric.
  void AjouterUneRubriqueALaMatiere(TKcSvcWCleRubrique ARubrique, TKcSvcWCleMatiere AMatiere) override;
  void EnleverUneRubriqueALaMatiere(TKcSvcWCleRubrique ARubrique, TKcSvcWCleMatiere AMatiere) override;
  TKcSvcWTableauClesRubriques RubriqueDeLEnseignantDeFamille(TKcSvcWCleFamille AFamille, TKcSvcWCleEnseignant AEnseignant) override;
  void AjouterUneRubriqueALEnseignant(TKcSvcWCleRubrique ARubrique, TKcSvcWCleEnseignant AEnseignant) override;
  void EnleverUneRubriqueALEnseignant(TKcSvcWCleRubrique ARubrique, TKcSvcWCleEnseignant AEnseignant) override;
  TKcSvcWTableauClesRubriques RubriqueDeLaPromotionDeFamille(TKcSvcWCleFamille AFamille, TKcSvcWClePromotion APromotion) override;
  void AjouterUneRubriqueALaPromotion(TKcSvcWCleRubrique ARubrique, TKcSvcWClePromotion APromotion) override;
  void EnleverUneRubriqueALaPromotion(TKcSvcWCleRubrique ARubrique, TKcSvcWClePromotion APromotion) override;
  TKcSvcWTableauClesRubriques RubriqueDeLEtudiantDeFamille(TKcSvcWCleFamille AFamille, TKcSvcWCleEtudiant AEtudiant) override;
  void AjouterUneRubriqueALEtudiant(TKcSvcWCleRubrique ARubrique, TKcSvcWCleEtudiant AEtudiant) override;
  void EnleverUneRubriqueALEtudiant(TKcSvcWCleRubrique ARubrique, TKcSvcWCleEtudiant AEtudiant) override;
  TKcSvcWTableauClesRubriques RubriqueDeLaSalleDeFamille(TKcSvcWCleFamille AFamille, TKcSvcWCleSalle ASalle) override;
  void AjouterUneRubriqueALaSalle(TKcSvcWCleRubrique ARubrique, TKcSvcWCleSalle ASalle) override;
  void EnleverUneRubriqueALaSalle(TKcSvcWCleRubrique ARubrique, TKcSvcWCleSalle ASalle) override;
  TKcSvcWTableauClesRubriques RubriqueDuCursusDeFamille(TKcSvcWCleFamille AFamille, TKcSvcWCleCursus ACursus) override;
  void AjouterUneRubriqueAuCursus(TKcSvcWCleRubrique ARubrique, TKcSvcWCleCursus ACursus) override;
  void EnleverUneRubriqueAuCursus(TKcSvcWCleRubrique ARubrique, TKcSvcWCleCursus ACursus) override;
  TKcSvcWTableauClesRubriques RubriqueDuModuleDeFamille(TKcSvcWCleFamille AFamille, TKcSvcWCleModule AModule) override;
  void AjouterUneRubriqueAuModule(TKcSvcWCleRubrique ARubrique, TKcSvcWCleModule AModule) override;
  void EnleverUneRubriqueAuModule(TKcSvcWCleRubrique ARubrique, TKcSvcWCleModule AModule) override;
  TKcSvcWTableauClesRubriques RubriqueDuCoursDeFamille(TKcSvcWCleFamille AFamille, TKcSvcWCleCours ACours) override;
  void AjouterUneRubriqueAuCours(TKcSvcWCleRubrique ARubrique, TKcSvcWCleCours ACours) override;
  void EnleverUneRubriqueAuCours(TKcSvcWCleRubrique ARubrique, TKcSvcWCleCours ACours) override;
  // The names follow the interface and not one strict pattern: this one has "DEntreprise" where
  // its two companions have "ALEntreprise". Search by the element's name to find a whole trio.
  TKcSvcWTableauClesRubriques RubriqueDEntrepriseDeFamille(TKcSvcWCleFamille AFamille, TKcSvcWCleEntreprise AEntreprise) override;
  void AjouterUneRubriqueALEntreprise(TKcSvcWCleRubrique ARubrique, TKcSvcWCleEntreprise AEntreprise) override;
  void EnleverUneRubriqueALEntreprise(TKcSvcWCleRubrique ARubrique, TKcSvcWCleEntreprise AEntreprise) override;
  TKcSvcWTableauClesRubriques RubriqueDuMaitreStageDeFamille(TKcSvcWCleFamille AFamille, TKcSvcWCleMaitreStage AMaitreStage) override;
  void AjouterUneRubriqueAuMaitreStage(TKcSvcWCleRubrique ARubrique, TKcSvcWCleMaitreStage AMaitreStage) override;
  void EnleverUneRubriqueAuMaitreStage(TKcSvcWCleRubrique ARubrique, TKcSvcWCleMaitreStage AMaitreStage) override;
  // Families for this trio and the next come from the PeriodeNotation genre, as no genre method
  // bears the name of either element.
  TKcSvcWTableauClesRubriques RubriqueDuCalendrierNotationDeFamille(TKcSvcWCleFamille AFamille, TKcSvcWCleCalendrierNotation ACalendrierNotation) override;
  void AjouterUneRubriqueAuCalendrierNotation(TKcSvcWCleRubrique ARubrique, TKcSvcWCleCalendrierNotation ACalendrierNotation) override;
  void EnleverUneRubriqueAuCalendrierNotation(TKcSvcWCleRubrique ARubrique, TKcSvcWCleCalendrierNotation ACalendrierNotation) override;
  TKcSvcWTableauClesRubriques RubriqueDePeriodeHorsCalendrierDeFamille(TKcSvcWCleFamille AFamille, TKcSvcWClePeriodeHorsCalendrier APeriodeHorsCalendrier) override;
  void AjouterUneRubriqueALaPeriodeHorsCalendrier(TKcSvcWCleRubrique ARubrique, TKcSvcWClePeriodeHorsCalendrier APeriodeHorsCalendrier) override;
  void EnleverUneRubriqueALaPeriodeHorsCalendrier(TKcSvcWCleRubrique ARubrique, TKcSvcWClePeriodeHorsCalendrier APeriodeHorsCalendrier) override;

 private:
  // The published base behind the root; raises when there is none.
  TBaseXiKC& Base() const;
};

// The checks of a family's and of a rubric's label: not empty, no blank at
// an end, at most 30 UTF-16 units.
void VerifierLibelleFamille(const std::string& libelle);
// The limit counts UTF-16 units, while size() on the string counts bytes, so the two must not be
// swapped. A character outside the basic plane takes two units: 15 of them fill the limit of 30,
// and a sixteenth goes over it.
void VerifierLibelleRubrique(const std::string& libelle);

}  // namespace kc
