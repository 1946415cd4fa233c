#pragma once
// The internship service and the internship document service.
//
// Internships:
// - No operation asks a right. A new internship is paid in the currency of
//   hourly costs of the configuration; its student, company and master are
//   checked first (0 allowed by the check, a student 0 then refused by the
//   table); a master need not belong to the internship's company.
// - The teacher responsible and the tutor must be teachers: another
//   resource is refused ("Contexte d'appel incorrect"); 0 clears.
// - ModifierDates replaces the date ranges whole, in the order given, in
//   one transaction; ModifierAvantagesEnNature removes, then adds (a benefit
//   in both arrays ends linked), in one transaction that a refused benefit
//   rolls back whole.
// - Deleting an internship, in one transaction: its date ranges, benefit
//   links and documents (each through the document service's deletion, so
//   their stored files go too and come back if a later step refuses), then
//   the internship.
//
// Documents: files of genre 9 in the base's external-file store
// (IServiceFichierExterne, in the base's list), under "<internship's
// Ident>\<name>". The name must be one plain file name, checked before
// anything is stored; a name already used in the same internship is
// refused by the store. Creation, replacement and deletion run in a
// transaction (a store failure leaves no record); renaming writes no
// record. Reading a document back checks its stored size and digest.

#include <cstdint>
#include <span>
#include <string>

#include "model/services/Stage_idl.h"
#include "services/ServiceKC.h"

namespace kc {

class TServiceStage : public TImplemente<TServiceKC, IServiceStage> {
 public:
  using TImplemente::TImplemente;

  void CreerStage(uint32_t ANumeroEtudiant, uint32_t ANumeroEntreprise, uint32_t ANumeroMaitreDeStage,
                  uint32_t& ANumeroCree) override;
  void CreerStageEtudiant(uint32_t ANumeroEtudiant, uint32_t& ANumeroCree) override;
  void CreerStageEtudiantEntreprise(uint32_t ANumeroEtudiant, uint32_t ANumeroEntreprise,
                                    uint32_t& ANumeroCree) override;
  void Supprimer(uint32_t ANumeroStage) override;
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ANumerosStage, TypeOptionOperationTableau AOption) override;
  void ModifierEtudiant(uint32_t ANumeroStage, uint32_t ANumeroEtudiant) override;
  void ModifierDates(uint32_t ANumeroStage, const TIntervalDatetimeDynArray& ADates) override;
  Intf<IResultat> ModifierDatesTableau(std::span<const uint32_t> ANumerosStage, const TIntervalDatetimeDynArray& ADates,
                                       TypeOptionOperationTableau AOption) override;
  void ModifierEntreprise(uint32_t ANumeroStage, uint32_t ANumeroEntreprise) override;
  Intf<IResultat> ModifierEntrepriseTableau(std::span<const uint32_t> ANumerosStage, uint32_t ANumerosEntreprise,
                                            TypeOptionOperationTableau AOption) override;
  void ModifierMaitreDeStage(uint32_t ANumeroStage, uint32_t ANumeroMaitreDeStage) override;
  Intf<IResultat> ModifierMaitreDeStageTableau(std::span<const uint32_t> ANumerosStage, uint32_t ANumeroMaitreDeStage,
                                               TypeOptionOperationTableau AOption) override;
  void ModifierSujet(uint32_t ANumeroStage, const std::string& ASujet) override;
  Intf<IResultat> ModifierEnseignantResponsable(uint32_t ANumeroStage, uint32_t ANumeroEnseignant) override;
  Intf<IResultat> ModifierEnseignantResponsableTableau(std::span<const uint32_t> ANumerosStage,
                                                       uint32_t ANumeroEnseignant,
                                                       TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierEnseignantTuteur(uint32_t ANumeroStage, uint32_t ANumeroEnseignant) override;
  Intf<IResultat> ModifierEnseignantTuteurTableau(std::span<const uint32_t> ANumerosStage, uint32_t ANumeroEnseignant,
                                                  TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierRemuneration(uint32_t ANumeroStage, double ARemuneration) override;
  Intf<IResultat> ModifierRemunerationTableau(std::span<const uint32_t> ANumerosStage, double ARemuneration,
                                              TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierDevise(uint32_t ANumeroStage, TypeDevise ADevise) override;
  Intf<IResultat> ModifierDeviseTableau(std::span<const uint32_t> ANumerosStage, TypeDevise ADevise,
                                        TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierAvantagesEnNature(uint32_t ANumeroStage, std::span<const uint32_t> AAvantagesAjoutes,
                                            std::span<const uint32_t> AAvantagesSupprimes) override;
  Intf<IResultat> ModifierAvantagesEnNatureTableau(std::span<const uint32_t> ANumerosStage,
                                                   std::span<const uint32_t> AAvantagesAjoutes,
                                                   std::span<const uint32_t> AAvantagesSupprimes,
                                                   TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerService() override;

 private:
  uint32_t CreerAvec(uint32_t ANumeroEtudiant, uint32_t ANumeroEntreprise, uint32_t ANumeroMaitreDeStage);
  // The internship (checked first when `verifier`) read, changed, written.
  template <class F>
  void ModifierChamp(uint32_t ANumeroStage, bool verifier, F&& champ);
  // `operation(n)` on each internship: a modification array.
  template <class F>
  Intf<IResultat> PourChaqueStage(std::span<const uint32_t> ANumerosStage, TypeOptionOperationTableau AOption,
                                  F&& operation);
  // A teacher (0 clears) as the field `champ` of the internship.
  template <class F>
  void ModifierEnseignant(uint32_t ANumeroStage, uint32_t ANumeroEnseignant, F&& champ);
};

class TServiceDocumentDeStage
    : public TImplemente<TServiceKC, IServiceDocumentDeStage, IServiceDocumentDeStageServeur> {
 public:
  using TImplemente::TImplemente;

  void Creer(uint32_t ANumeroStage, const std::string& ANom, const std::string& APathOriginalSurClient,
             TFluxSerialisable* AStream, uint32_t& ANumeroCree) override;
  void Modifier(uint32_t ANumeroDocumentDeStage, const std::string& APathOriginalSurClient,
                TFluxSerialisable* AStream) override;
  void ModifierNom(uint32_t ANumeroDocumentDeStage, const std::string& ANom) override;
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauDocumentsDeStage,
                                   TypeOptionOperationTableau AOption) override;
  bool RecupererDocumentDeStageClient(uint32_t ANumeroDocumentDeStage, TFluxSerialisable*& AStream) override;

  // One document's deletion, in its own transaction (nested in the
  // caller's): the record, then its stored file (already missing accepted).
  void SupprimerDocument(uint32_t ANumeroDocumentDeStage);

 protected:
  void DeclarerService() override;
};

}  // namespace kc
