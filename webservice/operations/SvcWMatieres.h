/*
 * Declares the subject operations that the web service exposes, together with the text checks used
 * by their implementation. Callers name subjects by key and get keys back; record numbers stay
 * inside the implementation. Most readings come in pairs, one for a single key and one for an
 * array, where the single form is the array form applied to one key. Results of array readings
 * line up with the keys given, so position i of the answer belongs to key i. Errors are raised as
 * exceptions, not returned.
 */
#pragma once
// TSvcWMatieres: the subjects interface (IKcSvcWMatieres). A subject is a
// record of the subject table; two subjects are incompatible when a subject
// relation links them (first subject, second subject). Changes go through
// the typed treatments of subjects (IServiceMatiere,
// IServiceIncompatibiliteMatieres); reads come from the published base.

#include <string>

#include "webservice/KcSvcW_Matieres_soap.h"
#include "webservice/operations/InvocableBaseXi.h"

namespace kc {

// A forward declaration is enough here, since the header only uses the type in a reference
// returned by Base.
class TBaseXiKC;

// Adds no data member: the root that Base starts from is inherited. Each public method overrides
// one of the interface, so a signature changed on one side only stops the compilation.
class TSvcWMatieres : public IKcSvcWMatieres, public TSvcWInvokableBaseXi {
 public:
  bool CleMatiereEstValide(TKcSvcWCleMatiere AMatiere) override;
  // This filter and the next one split an array in two: a key lands in exactly one of the results,
  // in its original order.
  TKcSvcWTableauClesMatieres ClesMatieresValidesTableauDeMatieres(const TKcSvcWTableauClesMatieres& ATableau) override;
  TKcSvcWTableauClesMatieres ClesMatieresInvalidesTableauDeMatieres(const TKcSvcWTableauClesMatieres& ATableau) override;
  uint32_t NombreMatieres() override;
  TKcSvcWTableauClesMatieres ToutesLesMatieres() override;
  // Raises instead of returning a zero key, so a returned key can be used at once with the other
  // operations.
  TKcSvcWCleMatiere CreerMatiere(const std::string& ALibelle, const std::string& ACode) override;
  // Done in two steps, creation and then the UID. When the second is refused an exception is
  // raised although the subject now exists, so trying again with the same label and code meets
  // that subject.
  TKcSvcWCleMatiere CreerMatiereAvecIdentifiant(const std::string& ALibelle, const std::string& ACode, const std::string& AIdentifiant) override;
  void SupprimerMatiere(TKcSvcWCleMatiere AMatiere) override;
  // Tries the deletion, then raises one message listing the keys of the subjects that were
  // refused. An exception therefore does not mean that nothing was deleted.
  void SupprimerTableauDeMatieres(const TKcSvcWTableauClesMatieres& ATableau) override;
  // Finds a subject by the exact pair of label and code; a missing one raises, so no zero key
  // comes back.
  TKcSvcWCleMatiere AccederMatiereParLibelleEtCode(const std::string& ALibelle, const std::string& ACode) override;
  TKcSvcWCleMatiere AccederMatiereParIdentifiant(const std::string& AIdentifiant) override;
  std::string LibelleMatiere(TKcSvcWCleMatiere AMatiere) override;
  // Like the other setters, does nothing more when the new value equals the stored one, and raises
  // when the treatment refuses.
  void ModifierLibelleMatiere(TKcSvcWCleMatiere AMatiere, const std::string& ALibelle) override;
  TKcSvcWTableauChaines LibellesTableauDeMatieres(const TKcSvcWTableauClesMatieres& ATableau) override;
  std::string CodeMatiere(TKcSvcWCleMatiere AMatiere) override;
  void ModifierCodeMatiere(TKcSvcWCleMatiere AMatiere, const std::string& ACode) override;
  TKcSvcWTableauChaines CodesTableauDeMatieres(const TKcSvcWTableauClesMatieres& ATableau) override;
  TKcSvcWCouleur CouleurMatiere(TKcSvcWCleMatiere AMatiere) override;
  void ModifierCouleurMatiere(TKcSvcWCleMatiere AMatiere, TKcSvcWCouleur ACouleur) override;
  TKcSvcWTableauCouleurs CouleursTableauDeMatieres(const TKcSvcWTableauClesMatieres& ATableau) override;
  std::string LibelleLongMatiere(TKcSvcWCleMatiere AMatiere) override;
  void ModifierLibelleLongMatiere(TKcSvcWCleMatiere AMatiere, const std::string& ALibelleLong) override;
  TKcSvcWTableauChaines LibellesLongsTableauDeMatieres(const TKcSvcWTableauClesMatieres& ATableau) override;
  std::string IdentifiantMatiere(TKcSvcWCleMatiere AMatiere) override;
  void ModifierIdentifiantMatiere(TKcSvcWCleMatiere AMatiere, const std::string& AIdentifiant) override;
  TKcSvcWTableauChaines IdentifiantsTableauDeMatieres(const TKcSvcWTableauClesMatieres& ATableau) override;
  std::string MHJMatiere(TKcSvcWCleMatiere AMatiere, const std::string& ASeparateur) override;
  // Takes the limit as text and stores it as an integer; the reading beside it turns it back into
  // text with a separator chosen by the caller.
  void ModifierMHJMatiere(TKcSvcWCleMatiere AMatiere, const std::string& AMHJ) override;
  TKcSvcWTableauChaines MHJTableauDeMatieres(const TKcSvcWTableauClesMatieres& ATableau, const std::string& ASeparateur) override;
  std::string MHHMatiere(TKcSvcWCleMatiere AMatiere, const std::string& ASeparateur) override;
  void ModifierMHHMatiere(TKcSvcWCleMatiere AMatiere, const std::string& AMHH) override;
  TKcSvcWTableauChaines MHHTableauDeMatieres(const TKcSvcWTableauClesMatieres& ATableau, const std::string& ASeparateur) override;
  std::string CoefficientMatiere(TKcSvcWCleMatiere AMatiere) override;
  void ModifierCoefficientMatiere(TKcSvcWCleMatiere AMatiere, const std::string& ACoefficient) override;
  TKcSvcWTableauChaines CoefficientsTableauDeMatieres(const TKcSvcWTableauClesMatieres& ATableau) override;
  std::string ProprietaireMatiere(TKcSvcWCleMatiere AMatiere) override;
  // Reserved for an administrator of the current server; the owner is given by name and first name
  // and must resolve to a user copy.
  void ModifierProprietaireMatiere(TKcSvcWCleMatiere AMatiere, const std::string& ANomProprietaire, const std::string& APrenomProprietaire) override;
  TKcSvcWTableauChaines ProprietairesTableauDeMatieres(const TKcSvcWTableauClesMatieres& ATableau) override;
  TKcSvcWTableauClesMatieres IncompatibiliteMatiere(TKcSvcWCleMatiere AMatiere) override;
  void AjouterIncompatibiliteMatiere(TKcSvcWCleMatiere AMatiere1, TKcSvcWCleMatiere AMatiere2) override;
  // The order of the two keys matters: a pair recorded as (A, B) is looked up as (A, B), and a
  // pair that is not recorded raises.
  void EnleverIncompatibiliteMatiere(TKcSvcWCleMatiere AMatiere1, TKcSvcWCleMatiere AMatiere2) override;
  std::string IcalEmploiDuTempsMatiere(TKcSvcWCleMatiere AMatiere, const TKcSvcWTableauSemaines& ADomaine, bool AAvecFuseauHoraire, bool AAvecDateSeances, bool AAvecType, bool AAvecPonderation, bool AAvecMemo, bool AAvecEffectif, bool AAvecSites, TKcSvcWFormatTexteICAL AFormatTexteMatiere, TKcSvcWFormatTexteICAL AFormatTexteEnseignants, TKcSvcWFormatTexteICAL AFormatTexteRegroupements, TKcSvcWFormatTexteICAL AFormatTextePromotions, TKcSvcWFormatTexteICAL AFormatTexteTD, TKcSvcWFormatTexteICAL AFormatTexteOptions, TKcSvcWFormatTexteICAL AFormatTexteSalles) override;
  TKcSvcWTableauChaines IcalEmploiDuTempsTableauDeMatieres(const TKcSvcWTableauClesMatieres& ATableau, const TKcSvcWTableauSemaines& ADomaine, bool AAvecFuseauHoraire, bool AAvecDateSeances, bool AAvecType, bool AAvecPonderation, bool AAvecMemo, bool AAvecEffectif, bool AAvecSites, TKcSvcWFormatTexteICAL AFormatTexteMatiere, TKcSvcWFormatTexteICAL AFormatTexteEnseignants, TKcSvcWFormatTexteICAL AFormatTexteRegroupements, TKcSvcWFormatTexteICAL AFormatTextePromotions, TKcSvcWFormatTexteICAL AFormatTexteTD, TKcSvcWFormatTexteICAL AFormatTexteOptions, TKcSvcWFormatTexteICAL AFormatTexteSalles) override;
  // The sorts return the same keys in another order, repeated keys included; the array received is
  // not changed.
  TKcSvcWTableauClesMatieres TrierTableauDeMatieresParCle(const TKcSvcWTableauClesMatieres& ATableau) override;
  TKcSvcWTableauClesMatieres TrierTableauDeMatieresParLibelleEtCode(const TKcSvcWTableauClesMatieres& ATableau) override;
  TKcSvcWTableauClesMatieres TrierTableauDeMatieresParCodeEtLibelle(const TKcSvcWTableauClesMatieres& ATableau) override;
  TKcSvcWTableauClesMatieres TrierTableauDeMatieresParLibelleLong(const TKcSvcWTableauClesMatieres& ATableau) override;
  TKcSvcWTableauClesMatieres TrierTableauDeMatieresParIdentifiant(const TKcSvcWTableauClesMatieres& ATableau) override;

 private:
  // The published base behind the root; raises when there is none.
  TBaseXiKC& Base() const;
};

// The checks of a subject's texts: label (not empty, at most 30), code (at
// most 16) and UID (at most 80); none may start or end with a blank.
void VerifierLibelleMatiere(const std::string& libelle);
// Free functions and not methods, so they can be called without a service object; they raise on a
// bad text and return nothing otherwise.
void VerifierCodeMatiere(const std::string& code);
void VerifierIdentifiantMatiere(const std::string& identifiant);

}  // namespace kc
