#pragma once
// The oral service: an oral is an examination held during a course, each
// student of the course receiving a passing order (from 0). It creates
// orals on existing courses or together with a new course, draws the
// passing order again, publishes orals and gives them a letter template.
//
// - Every change of an oral asks PeutModifierCours (the letter template's
//   included), refuses the default oral and a course protected against the
//   current user ("Droits insuffisants"); CreerSansCoursExistant asks
//   PeutCreerCours.
// - The passing order: the course's students over the oral's weeks, in the
//   students' display order on the name (alphabetical), or drawn one by one
//   uniformly among those left (random, from Aleatoire(), which tests seed).
//   A course without students leaves the oral without relations.
// - The course is created, given its model, placed and locked through the
//   base's IServiceCours, taken from the root's list at the call ("Service
//   indisponible : IServiceCours" without it).
// - A duration per student below 0 or a distribution outside its
//   enumeration is "Modification impossible", before any write.

#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include "model/services/Oral_idl.h"
#include "services/ServiceKC.h"

namespace kc {

// The rights the oral operations ask of the current user.
enum class TypeDroitOral : uint8_t { ModifierCours, CreerCours };

class TServiceOral : public TImplemente<TServiceKC, IServiceOral> {
 public:
  using TImplemente::TImplemente;

  // Each course in a transaction of its own: refused when it already has an
  // oral ("Contexte d'appel incorrect"); the oral (letter template: the
  // first student oral convocation, else none), the course locked when it
  // is neither imposed nor always placed, the passing order. A refusal
  // stops the loop: the orals made before stay. ATableauOralCree: the orals
  // made, ascending.
  void CreerAvecCoursExistant(std::span<const uint32_t> AListeCours, int32_t ADureOralParEleve,
                              TypeRepartitionOral ARepartition, TCardinalDynArray& ATableauOralCree) override;
  // ADomaineCours must hold exactly one week ("Contexte d'appel
  // incorrect"). In one transaction: a course of the subject, duration and
  // resources over that week, the course model applied when it exists
  // (neither its duration nor its placement properties), placed at APlace
  // in that week, then CreerAvecCoursExistant on it; ANumeroCree: the oral
  // (0 when none results).
  void CreerSansCoursExistant(uint32_t ANumeroMatiere, int32_t ADuree, int32_t APlace,
                              std::span<const uint32_t> AListeRessource, const TypeDomaine& ADomaineCours,
                              bool AForcerSurBleu, bool AForcerSurRouge, bool APlacementSurJourFerie,
                              int32_t ADureOralParEleve, TypeRepartitionOral ARepartition,
                              uint32_t ANumeroModeleCours, uint32_t& ANumeroCree) override;
  // In one transaction: the duration per student and the distribution, then
  // the passing order drawn again.
  void Generer(uint32_t ANumeroOral, int32_t ADureOralParEleve, TypeRepartitionOral ARepartition) override;
  // One transaction for the call; a modification array result on the
  // orals. An oral that may not be published (its subject unpublished, or
  // its students not matching the course) refuses publication
  // ("Modification impossible").
  Intf<IResultat> ModifierPublication(std::span<const uint32_t> ATableauOral, bool AEstPublie,
                                      TypeOptionOperationTableau AOption) override;
  // The letter template must exist (0 clears it).
  void ModifierLettreType(uint32_t ANumeroOral, uint32_t ANumeroLettreType) override;
  // One transaction for the call; a modification array result on the orals.
  Intf<IResultat> ModifierLettresTypesTableau(std::span<const uint32_t> ANumeroOraux, uint32_t ANumeroLettreType,
                                              TypeOptionOperationTableau AOption) override;
  // In one transaction: every oral relation of the student deleted; an oral
  // left without students is deleted too, unless the base manages orals by
  // student (GetGestionParEleves). No right asked: the caller (a student's
  // deletion) checks its own.
  void SupprimerRelationOralEleve(uint32_t ANumeroEleve) override;

  // The generator of the random passing orders (tests seed it).
  std::mt19937& Aleatoire() { return FAleatoire; }

 protected:
  void DeclarerService() override;
  // The current user holds the right (tests override it).
  virtual bool PossedeDroit(TypeDroitOral ADroit);

 private:
  void ExigerDroit(TypeDroitOral ADroit);
  // "Droits insuffisants" for a course protected against the current user.
  void VerifierAccesCours(uint32_t ACours);
  // The checks of every change of an oral: the right, the oral exists and
  // is not the default one, its course's access.
  void VerifierChangementOral(uint32_t AOral);
  // The students' relations of the oral replaced by the passing order.
  void GenererOrdrePassage(uint32_t AOral);
  // The numbers in a random order.
  std::vector<uint32_t> Melanger(std::vector<uint32_t> ANumeros);
  // ModifierLettreType without its transaction.
  void AffecterLettreType(uint32_t ANumeroOral, uint32_t ANumeroLettreType);

  std::mt19937 FAleatoire{std::random_device{}()};
};

}  // namespace kc
