#pragma once
// The class service: the shared resource operations, then what only classes
// (promotions) have: the flag of links by students, the report-card and
// transcript templates, the coordinating teacher, and the distribution of a
// class's students into TD.
//
// The single changes of a class ask PeutModifierDiplome ("Droits
// insuffisants"), check the article, then answer (without raising) "Contexte
// d'appel incorrect" for a resource that is not a class; the field is written
// in a transaction only when it changes. A coordinator must be a teacher.
//
// A distribution runs each class (or partition) in a transaction of its own:
// a class that fails rolls back alone, its errors added to the set given
// back, its refusal ("Erreur sur traitement comptabilisée dans les Echecs")
// recorded against it; the others go on. The students of the class are
// shared out among the TD and options of the partition in their display
// order, the first parts taking one student more when the count does not
// divide; a student joins its part over each of its membership periods in
// the class, with the same dates (through the student service).

#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "services/ServiceRessource.h"

namespace kc {

class TServiceClasse : public TServiceRessourceDe<IServiceClasse> {
 public:
  using TServiceRessourceDe::TServiceRessourceDe;

  // A class with its default partition.
  void Creer(const std::string& ACode, const std::string& ANom, uint32_t AEffectif, int32_t ACouleur,
             uint32_t& ANumeroCree) override;
  Intf<IResultat> ModifierLiensSelonEleves(uint32_t ANumeroRessource, bool ALiensSelonEleves) override;
  Intf<IResultat> ModifierLiensSelonElevesDuTableau(std::span<const uint32_t> ATableauClasses, bool ALiensSelonEleves,
                                                    TypeOptionOperationTableau AOption) override;
  // 0 clears the template; a number naming none is refused.
  Intf<IResultat> ModifierMaquetteBulletinDuTableau(std::span<const uint32_t> ATableauClasses, uint32_t ANumeroMaquette,
                                                    TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierMaquetteReleveDuTableau(std::span<const uint32_t> ATableauClasses, uint32_t ANumeroMaquette,
                                                  TypeOptionOperationTableau AOption) override;
  // A teacher replaces the class's coordinator; 0 removes it.
  Intf<IResultat> ModifierCoordinateurDuTableau(std::span<const uint32_t> ATableauClasses, uint32_t ANumeroProfesseur,
                                                TypeOptionOperationTableau AOption) override;
  Intf<IResultat> RepartirLesEtudiants(std::span<const uint32_t> ATableauClasses,
                                       const TypeRepartitionEtudiantDansTD& AParametresRepartition, int32_t ACouleur,
                                       TypeEnsembleErreursRepartitionEtudiantsDansTD& AErreursRepartition) override;
  Intf<IResultat> RepartirLesEtudiantsDansLesPartitions(
      std::span<const uint32_t> ATableauPartitions, bool AAlphabetiquement,
      TypeEnsembleErreursRepartitionEtudiantsDansTD& AErreursRepartition) override;

  // The generator of the distributions that are not alphabetical (tests
  // seed it).
  std::mt19937& Aleatoire() { return FAleatoire; }

 protected:
  void DeclarerService() override;

 private:
  // The common single change: right, article, kind (a result, not raised,
  // for another kind), then `changer` in a transaction (false: nothing to
  // write).
  template <class F>
  Intf<IResultat> ModifierClasse(uint32_t ANumeroClasse, F&& changer);
  Intf<IResultat> ModifierCoordinateur(uint32_t ANumeroClasse, uint32_t ANumeroProfesseur);
  // Each class's result (or exception) recorded against it.
  template <class F>
  Intf<IResultat> PourChaqueClasse(std::span<const uint32_t> ATableauClasses, TypeOptionOperationTableau AOption,
                                   F&& operation);

  using TErreurs = TypeEnsembleErreursRepartitionEtudiantsDansTD;
  // Adds the error and raises the distribution's refusal.
  [[noreturn]] static void Echouer(TErreurs& AErreurs, TypeErreurRepartitionEtudiantsDansTD AErreur);
  // The distribution of the students of the partition's class among its
  // parts, in a transaction of its own.
  void RepartirPartition(uint32_t ANumeroPartition, bool AAlphabetiquement, TErreurs& AErreurs);
  void RepartirClasse(uint32_t ANumeroClasse, const TypeRepartitionEtudiantDansTD& AParametres, int32_t ACouleur,
                      TErreurs& AErreurs);
  // The student joins the part over each of its membership periods in the
  // class.
  void InscrireCommeDansLaClasse(uint32_t ANumeroEleve, uint32_t ANumeroClasse, uint32_t ANumeroPartie);
  // The students in a random order: each next one drawn among those left.
  std::vector<uint32_t> Melanger(std::vector<uint32_t> AEleves);

  std::mt19937 FAleatoire{std::random_device{}()};
};

}  // namespace kc
