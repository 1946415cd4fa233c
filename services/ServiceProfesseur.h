#pragma once
// The teacher service: the shared resource operations, then the teacher's
// own: creation and service quotas (ServiceProfesseur.cpp), personal data,
// limits of presence, consents and CAS identifier
// (ServiceProfesseurDonnees.cpp), taught subjects, preferred diplomas and
// costs per promotion (ServiceProfesseurCouts.cpp).
//
// The common checks of a teacher setter, in this order: PeutModifierProf
// ("Droits insuffisants"), the article's modification check, the read, a
// resource that is not a teacher refused with "Contexte d'appel incorrect".
// Quotas above 50,000,000 are refused with "Contexte d'appel incorrect"
// (negative ones pass).
//
// The weekly-quota operations (AjouterQuotites, AffecterQuotites,
// ModifierQuotiteHebdomadaire, EnleverQuotites) and
// SupprimerAffectationsCoutPromo check nothing when another operation of the
// server calls them; called from another process they need PeutModifierProf
// (and PeutModifierCoutHoraire for the costs) and a teacher.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "services/ServiceRessource.h"

namespace kc {

class TServiceProfesseur : public TServiceRessourceDe<IServiceProfesseur> {
 public:
  using TServiceRessourceDe::TServiceRessourceDe;

  // The quota limit of the setters that have one.
  static constexpr int64_t kQuotiteMaximale = 50'000'000;

  // --- creation and service quotas
  // CreerRessource of a grey teacher; the resource layer makes his login
  // and weekly quotas.
  void Creer(const std::string& ACode, const std::string& ANom, const std::string& APrenom, int32_t AApportAnnuel,
             uint32_t& ANumeroCree) override;
  // A new weekly-quota record from the table's initialiser; a second one
  // for the teacher meets the table's unique key.
  void AjouterQuotites(uint32_t ANumeroProfesseur, uint32_t& ANumeroCree) override;
  Intf<IResultat> ModifierApportAnnuelDuTableau(std::span<const uint32_t> ATableauRessources, int32_t AQuotite,
                                                TypeOptionOperationTableau AOption) override;
  // In one transaction: the service, its split into T3 (the default minimum
  // share), T1 and T2 (the status's proportion), then the weekly quotas
  // (kept when the apprenticeship option is on and the former service was
  // not 0). A status whose divisors are 0, or a share that does not fit 32
  // bits, is refused before anything changes.
  void ModifierQuotiteService(uint32_t ANumeroRessource, int32_t AQuotite) override;
  void ModifierNombreMoisDeTravail(uint32_t ANumeroRessource, int32_t ANombreMois) override;
  void ModifierModeCalculHS(uint32_t ANumeroRessource, TypeModeCalculHS AModeCalculHS) override;
  void ModifierQuotiteMensuelle(uint32_t ANumeroRessource, int32_t AQuotiteMensuelle) override;
  // T2 from the status's ratio, T3 the rest of the service.
  void ModifierQuotiteT1(uint32_t ANumeroRessource, int32_t AQuotiteT1) override;
  // In one transaction: the status's split (and service with the
  // apprenticeship option); with AAvecApportHebdo, the status's weekly quota
  // on its weeks and 0 on the others.
  void ModifierStatut(uint32_t ANumeroRessource, uint32_t ANumeroStatutProfesseur, bool AAvecApportHebdo) override;
  // T1 from the rest of the service in the status's proportion, then T2.
  void ModifierQuotiteT3(uint32_t ANumeroRessource, int32_t AQuotiteT3) override;
  void ModifierQuotiteT1MaxHebdo(uint32_t ANumeroRessource, int32_t AQuotiteT1MaxHebdo) override;
  void ModifierQuotiteT1MaxCycle(uint32_t ANumeroRessource, int32_t AQuotiteT1MaxCycle) override;
  // In one transaction: the record made when missing, then the value on the
  // weeks of the filter.
  void ModifierQuotiteHebdomadaire(uint32_t ANumeroRessource, uint32_t AQuotite,
                                   const TypeDomaine& ADomaineFiltre) override;
  // In one transaction: the stored service (not AQuotiteService) shared out
  // (div 41 with the apprenticeship option, else 52, truncated toward zero)
  // over the weeks that carry a quota, or every week when none does.
  void AffecterQuotites(uint32_t ANumeroRessource, uint32_t AQuotiteService) override;
  void EnleverQuotites(uint32_t ANumeroRessource) override;

  // --- personal data (no transaction)
  void ModifierAutorisation(uint32_t ANumeroRessource, uint32_t ANumeroAutorisation) override;
  Intf<IResultat> ModifierAutorisationTableau(std::span<const uint32_t> ATableauRessource, uint32_t ANumeroAutorisation,
                                              TypeOptionOperationTableau AOption) override;
  void ModifierCivilite(uint32_t ANumeroRessource, uint32_t ANumeroCivilite) override;
  Intf<IResultat> ModifierCiviliteDuTableau(std::span<const uint32_t> ATableauRessources, uint32_t ANumeroCivilite,
                                            TypeOptionOperationTableau AOption) override;
  // The same first name changes nothing (on any resource); another one must
  // keep (kind, name, first name, code) unique in the partition.
  void ModifierPrenom(uint32_t ANumeroRessource, const std::string& APrenom) override;
  void ModifierNomJF(uint32_t ANumeroRessource, const std::string& ANom) override;
  void ModifierCodeFiscal(uint32_t ANumeroRessource, const std::string& ACodeFiscal) override;
  void ModifierDate(uint32_t ANumeroRessource, TDateTime ADate) override;
  void ModifierVilleNaissance(uint32_t ANumeroRessource, uint32_t ANumeroVille) override;
  void ModifierAdresse1(uint32_t ANumeroRessource, const std::string& AAdresse) override;
  void ModifierAdresse2(uint32_t ANumeroRessource, const std::string& AAdresse) override;
  void ModifierAdresse3(uint32_t ANumeroRessource, const std::string& AAdresse) override;
  void ModifierAdresse4(uint32_t ANumeroRessource, const std::string& AAdresse) override;
  void ModifierCodePostal(uint32_t ANumeroRessource, const std::string& ACodePostal) override;
  void ModifierVille(uint32_t ANumeroRessource, uint32_t ANumeroVille) override;
  void ModifierPays(uint32_t ANumeroRessource, uint32_t ANumeroPays) override;
  void ModifierProvince(uint32_t ANumeroRessource, uint32_t ANumeroProvince) override;
  void ModifierTelephonePortable(uint32_t ANumeroRessource, const std::string& ATelephonePortable) override;
  void ModifierTelephonePortableIndicatif(uint32_t ANumeroRessource, const std::string& AIndicatifPortable) override;
  Intf<IResultat> ModifierTelephonePortableIndicatifTableau(std::span<const uint32_t> ATableauRessources,
                                                            const std::string& AIndicatif,
                                                            TypeOptionOperationTableau AOption) override;
  void ModifierTelephoneFixe(uint32_t ANumeroRessource, const std::string& ATelephoneFixe) override;
  void ModifierTelephoneBureau(uint32_t ANumeroRessource, const std::string& ATelephoneBureau) override;
  void AffecterPhoto(uint32_t ANumeroRessource, uint32_t ANumeroPhoto) override;
  // Limits of presence: 364 days a year; the base's working days a week,
  // twice as many half-days.
  void ModifierJoursParAnMaximum(uint32_t ANumeroRessource, int32_t AValeur) override;
  Intf<IResultat> ModifierJoursParAnMaximumTableau(std::span<const uint32_t> ATableau, int32_t AValeur,
                                                   TypeOptionOperationTableau AOption) override;
  void ModifierJoursParSemaineMaximum(uint32_t ANumeroRessource, int32_t AValeur) override;
  Intf<IResultat> ModifierJoursParSemaineMaximumTableau(std::span<const uint32_t> ATableau, int32_t AValeur,
                                                        TypeOptionOperationTableau AOption) override;
  void ModifierDemiJoursParSemaineMaximum(uint32_t ANumeroRessource, int32_t AValeur) override;
  Intf<IResultat> ModifierDemiJoursParSemaineMaximumTableau(std::span<const uint32_t> ATableau, int32_t AValeur,
                                                            TypeOptionOperationTableau AOption) override;
  // The consent needs a mobile number (an e-mail address): the refusal is
  // returned, not raised, and nothing is written. The array twins record a
  // returned refusal as the element's failure.
  Intf<IResultat> ModifierReceptionSMS(uint32_t ANumeroRessource, bool AAvecReceptionSMS) override;
  Intf<IResultat> ModifierReceptionSMSTableau(std::span<const uint32_t> ATableauRessources, bool AAvecReceptionSMS,
                                              TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierReceptionEMAIL(uint32_t ANumeroRessource, bool AAvecReceptionEMAIL) override;
  Intf<IResultat> ModifierReceptionEMAILTableau(std::span<const uint32_t> ATableauRessources, bool AAvecReceptionEMAIL,
                                                TypeOptionOperationTableau AOption) override;
  // The identifier loses its blanks; once set it can only be cleared; one
  // another teacher holds is refused ("Cet identifiant est déjà utilisé !").
  // The record is made or deleted through the authentication service.
  void ModifierIdentifiantCAS(uint32_t ANumeroRessource, const TypeLoginChiffre& AIdentifiantCAS) override;
  Intf<IResultat> EffacerIdentifiantCASTableau(std::span<const uint32_t> ATableauRessources,
                                               TypeOptionOperationTableau AOption) override;

  // --- taught subjects, preferred diplomas, costs
  // One sub-result per teacher whose subjects (of his child and simple
  // courses) could not all be added.
  Intf<IResultat> AffecterMatieresEnseigneesPourTableau(std::span<const uint32_t> ATableauProfesseurs,
                                                        TypeOptionOperationTableau AOption) override;
  // The classes, TD and options of each teacher's courses become his
  // preferred diplomas; a teacher that goes through counts as a success.
  Intf<IResultat> AffecterPromotionsEnseigneesPourTableau(std::span<const uint32_t> ATableauProfesseurs,
                                                          TypeOptionOperationTableau AOption) override;
  Intf<IResultat> AjouterDiplomePreferentielTableau(std::span<const uint32_t> ATableau, uint32_t ANumeroDiplome,
                                                    TypeOptionOperationTableau AOption) override;
  Intf<IResultat> SupprimerDiplomePreferentielTableau(std::span<const uint32_t> ATableau, uint32_t ANumeroDiplome,
                                                      TypeOptionOperationTableau AOption) override;
  // Cost operations: PeutModifierProf and PeutModifierCoutHoraire, one
  // transaction each; the single ones answer null.
  Intf<IResultat> ModifierCoutParDefaut(uint32_t ANumeroRessource, uint32_t ANumeroCout) override;
  Intf<IResultat> ModifierCoutParDefautTableau(std::span<const uint32_t> ATableau, uint32_t ANumeroCout,
                                               TypeOptionOperationTableau AOption) override;
  // Pairs (promotion, cost); a promotion the teacher neither teaches nor
  // prefers nor has a cost for is skipped; the default cost (or a number
  // that names no cost) removes the pair's relation.
  Intf<IResultat> AffecterCoutPromo(uint32_t ANumeroRessource, std::span<const uint32_t> ATableauPromo,
                                    std::span<const uint32_t> ATableauCout) override;
  Intf<IResultat> AffecterCoutPromoTableau(std::span<const uint32_t> ATableauProfs,
                                           std::span<const uint32_t> ATableauPromo,
                                           std::span<const uint32_t> ATableauCout,
                                           TypeOptionOperationTableau AOption) override;
  Intf<IResultat> SupprimerAffectationsCoutPromo(uint32_t ANumeroRessource) override;

  // --- routines of the service
  // The relation made (N left as it was when the pair has one).
  void AjouterDiplomePreferentiel(uint32_t AProfesseur, uint32_t ADiplome, uint32_t& ANumeroRelation);
  void SupprimerDiplomePreferentiel(uint32_t AProfesseur, uint32_t ADiplome);
  // AjouterMatiere for each subject; the array result of the failures.
  Intf<IResultat> AffecterMatieresEnseignees(uint32_t AProfesseur, std::span<const uint32_t> AMatieres,
                                             TypeOptionOperationTableau AOption);

 protected:
  void DeclarerService() override;
  // The current user may change hourly costs (tests override it).
  virtual bool PossedeDroitCoutHoraire();

 private:
  // Right, article check, read, kind (see above).
  TypeRessource LireProfesseurControle(uint32_t ANumeroRessource);
  // Reads the teacher after the right and the kind, then `changer` (false:
  // nothing to write), then writes.
  void ModifierProfesseur(uint32_t ANumeroRessource, const std::function<bool(TypeRessource&)>& changer);
  // An outside call of `operation` on R needs PeutModifierProf (and
  // PeutModifierCoutHoraire when asked) and a teacher.
  void ControlerAppelExterieur(std::string_view operation, uint32_t ANumeroRessource, bool ACouts = false);
  void ModifierLimitePresence(uint32_t ANumeroRessource, int32_t AValeur, int64_t ALimite,
                              int32_t TypeRessource::*AChamp);
  Intf<IResultat> ModifierReception(uint32_t ANumeroRessource, bool AAvec, bool TypeRessource::*AChamp);
};

}  // namespace kc
