/*
 * Declares the SOAP-facing class through which a client reads and changes guardian records.
 * Callers work with keys: they get them from a creation, a search or the full list, then pass one
 * key or an array of keys to the other operations. From the name to the province, each property
 * comes as three operations: read one, write one, read for an array; writes have no array form.
 * Student links are addressed by a parent key and a student key together. The class declares no
 * data member of its own and reaches the data through the private Base().
 */
#pragma once
// TSvcWParents: the parents interface (IKcSvcWParents). A parent is a
// guardian record of the base; its civility, profession, situation, city,
// country and province are labels of reference lists, created on demand
// through the lists' services; its links to students carry a rank (1 or 2)
// and a kinship. Changes go through the guardian and relation treatments or
// services; reads come from the published base.

#include "webservice/KcSvcW_Parents_soap.h"
#include "webservice/operations/InvocableBaseXi.h"

namespace kc {

// A forward declaration is enough here because Base() only returns a reference. Source files that
// use the members of the base must include its full definition, model/BaseXiKC.h.
class TBaseXiKC;

// Each operation is marked override, so a signature that drifts from IKcSvcWParents stops the
// build. A parameter or return type therefore has to change in the interface and here together.
class TSvcWParents : public IKcSvcWParents, public TSvcWInvokableBaseXi {
 public:
  bool CleParentEstValide(TKcSvcWCleParent AParent) override;
  // This filter and the next have the same signature and opposite meanings, so swapping them still
  // compiles. Both take the array by const reference and return a new one, leaving the caller's
  // array as it was.
  TKcSvcWTableauClesParents ClesParentsValidesTableauDeParents(const TKcSvcWTableauClesParents& ATableau) override;
  TKcSvcWTableauClesParents ClesParentsInvalidesTableauDeParents(const TKcSvcWTableauClesParents& ATableau) override;
  uint32_t NombreParents() override;
  TKcSvcWTableauClesParents TousLesParents() override;
  // Both arguments are strings, last name before first name, so the compiler does not catch a
  // swap. Only these two texts are taken at creation; every other property is set afterwards
  // through its own Modifier operation, with the key returned here.
  TKcSvcWCleParent CreerParent(const std::string& ANom, const std::string& APrenom) override;
  // The deletions return nothing, so a refusal cannot come back as a value and has to be raised.
  void SupprimerParent(TKcSvcWCleParent AParent) override;
  void SupprimerTableauDeParents(const TKcSvcWTableauClesParents& ATableau) override;
  // Returns an array and not a single key: last name and first name do not identify one parent, so
  // a caller must be ready for none or several.
  TKcSvcWTableauClesParents AccederParentsParNomEtPrenom(const std::string& ANom, const std::string& APrenom) override;
  // The two sorts return a new array instead of reordering the argument, which is const.
  TKcSvcWTableauClesParents TrierTableauDeParentsParCle(const TKcSvcWTableauClesParents& ATableau) override;
  TKcSvcWTableauClesParents TrierTableauDeParentsParNomEtPrenom(const TKcSvcWTableauClesParents& ATableau) override;
  std::string NomParent(TKcSvcWCleParent AParent) override;
  void ModifierNomParent(TKcSvcWCleParent AParent, const std::string& ANom) override;
  // The array reads return the values alone, with no key beside them, so a caller has only the
  // position to match a value with its parent.
  TKcSvcWTableauChaines NomsTableauDeParents(const TKcSvcWTableauClesParents& ATableau) override;
  std::string PrenomParent(TKcSvcWCleParent AParent) override;
  void ModifierPrenomParent(TKcSvcWCleParent AParent, const std::string& APrenom) override;
  TKcSvcWTableauChaines PrenomsTableauDeParents(const TKcSvcWTableauClesParents& ATableau) override;
  std::string EMailParent(TKcSvcWCleParent AParent) override;
  void ModifierEMailParent(TKcSvcWCleParent AParent, const std::string& AEMail) override;
  TKcSvcWTableauChaines EMailsTableauDeParents(const TKcSvcWTableauClesParents& ATableau) override;
  // The four address lines are separate properties, as are postal code, city, province and
  // country. No operation here takes a whole address, so a move means one call for each part that
  // changes.
  std::string Adresse1Parent(TKcSvcWCleParent AParent) override;
  void ModifierAdresse1Parent(TKcSvcWCleParent AParent, const std::string& AAdresse1) override;
  TKcSvcWTableauChaines Adresses1TableauDeParents(const TKcSvcWTableauClesParents& ATableau) override;
  std::string Adresse2Parent(TKcSvcWCleParent AParent) override;
  void ModifierAdresse2Parent(TKcSvcWCleParent AParent, const std::string& AAdresse2) override;
  TKcSvcWTableauChaines Adresses2TableauDeParents(const TKcSvcWTableauClesParents& ATableau) override;
  std::string Adresse3Parent(TKcSvcWCleParent AParent) override;
  void ModifierAdresse3Parent(TKcSvcWCleParent AParent, const std::string& AAdresse3) override;
  TKcSvcWTableauChaines Adresses3TableauDeParents(const TKcSvcWTableauClesParents& ATableau) override;
  std::string Adresse4Parent(TKcSvcWCleParent AParent) override;
  void ModifierAdresse4Parent(TKcSvcWCleParent AParent, const std::string& AAdresse4) override;
  TKcSvcWTableauChaines Adresses4TableauDeParents(const TKcSvcWTableauClesParents& ATableau) override;
  std::string CodePostalParent(TKcSvcWCleParent AParent) override;
  void ModifierCodePostalParent(TKcSvcWCleParent AParent, const std::string& ACodePostal) override;
  TKcSvcWTableauChaines CodesPostauxTableauDeParents(const TKcSvcWTableauClesParents& ATableau) override;
  std::string TelephoneFixeParent(TKcSvcWCleParent AParent) override;
  void ModifierTelephoneFixeParent(TKcSvcWCleParent AParent, const std::string& ATelephoneFixe) override;
  TKcSvcWTableauChaines TelephonesFixesTableauDeParents(const TKcSvcWTableauClesParents& ATableau) override;
  std::string TelephonePortableParent(TKcSvcWCleParent AParent) override;
  void ModifierTelephonePortableParent(TKcSvcWCleParent AParent, const std::string& ATelephonePortable) override;
  TKcSvcWTableauChaines TelephonesPortablesTableauDeParents(const TKcSvcWTableauClesParents& ATableau) override;
  // The dialling code is held apart from the mobile number, so changing both takes two calls. The
  // landline and office numbers have no such companion in this interface.
  std::string IndicatifTelephonePortableParent(TKcSvcWCleParent AParent) override;
  void ModifierIndicatifTelephonePortableParent(TKcSvcWCleParent AParent, const std::string& AIndicatif) override;
  TKcSvcWTableauChaines IndicatifsTelephonesPortablesTableauDeParents(const TKcSvcWTableauClesParents& ATableau) override;
  std::string TelephoneBureauParent(TKcSvcWCleParent AParent) override;
  void ModifierTelephoneBureauParent(TKcSvcWCleParent AParent, const std::string& ATelephoneBureau) override;
  TKcSvcWTableauChaines TelephonesBureauTableauDeParents(const TKcSvcWTableauClesParents& ATableau) override;
  // The absence-letter flag and the SMS permission further down are read and written
  // independently; setting one takes no account of the other in its parameters.
  bool EstDestinataireCourriersAbsencesParent(TKcSvcWCleParent AParent) override;
  void ModifierEstDestinataireCourriersAbsencesParent(TKcSvcWCleParent AParent, bool AEstDestinataire) override;
  TKcSvcWTableauBooleens SontDestinatairesCourriersAbsencesTableauDeParents(const TKcSvcWTableauClesParents& ATableau) override;
  bool AutorisationReceptionSMSParent(TKcSvcWCleParent AParent) override;
  void ModifierAutorisationReceptionSMSParent(TKcSvcWCleParent AParent, bool AAutorisationReceptionSMS) override;
  TKcSvcWTableauBooleens AutorisationsReceptionSMSTableauDeParents(const TKcSvcWTableauClesParents& ATableau) override;
  std::string CiviliteParent(TKcSvcWCleParent AParent) override;
  // Takes the label as text, not the key of a list entry, and so do the profession, situation,
  // city, country and province writes.
  void ModifierCiviliteParent(TKcSvcWCleParent AParent, const std::string& ACivilite) override;
  TKcSvcWTableauChaines CivilitesTableauDeParents(const TKcSvcWTableauClesParents& ATableau) override;
  std::string ProfessionParent(TKcSvcWCleParent AParent) override;
  void ModifierProfessionParent(TKcSvcWCleParent AParent, const std::string& AProfession) override;
  TKcSvcWTableauChaines ProfessionsTableauDeParents(const TKcSvcWTableauClesParents& ATableau) override;
  std::string SituationProfessionnelleParent(TKcSvcWCleParent AParent) override;
  void ModifierSituationProfessionnelleParent(TKcSvcWCleParent AParent, const std::string& ASituation) override;
  TKcSvcWTableauChaines SituationsProfessionnellesTableauDeParents(const TKcSvcWTableauClesParents& ATableau) override;
  std::string VilleParent(TKcSvcWCleParent AParent) override;
  void ModifierVilleParent(TKcSvcWCleParent AParent, const std::string& AVille) override;
  TKcSvcWTableauChaines VillesTableauDeParents(const TKcSvcWTableauClesParents& ATableau) override;
  std::string PaysParent(TKcSvcWCleParent AParent) override;
  void ModifierPaysParent(TKcSvcWCleParent AParent, const std::string& APays) override;
  TKcSvcWTableauChaines PaysTableauDeParents(const TKcSvcWTableauClesParents& ATableau) override;
  std::string ProvinceParent(TKcSvcWCleParent AParent) override;
  void ModifierProvinceParent(TKcSvcWCleParent AParent, const std::string& AProvince) override;
  TKcSvcWTableauChaines ProvincesTableauDeParents(const TKcSvcWTableauClesParents& ATableau) override;
  // Kinship belongs to the pair, not to the parent: the same person can be the mother of one
  // student and the guardian of another, hence the two keys.
  std::string LienParenteEtudiantParent(TKcSvcWCleParent AParent, TKcSvcWCleEtudiant AEtudiant) override;
  void ModifierLienParenteEtudiantParent(TKcSvcWCleParent AParent, TKcSvcWCleEtudiant AEtudiant, const std::string& ALien) override;
  // Returns student keys only. The kinship of each link is then read with
  // LienParenteEtudiantParent; the rank has no read operation in this interface.
  TKcSvcWTableauClesEtudiants EtudiantsParent(TKcSvcWCleParent AParent) override;
  // The rank is a plain uint32_t, so the type does not hold it to 1 or 2. Kinship is not a
  // parameter: it is set separately with ModifierLienParenteEtudiantParent.
  void AssocierEtudiantParent(TKcSvcWCleParent AParent, TKcSvcWCleEtudiant AEtudiant, uint32_t ANiveau) override;
  // The two keys are enough to designate the link; neither its rank nor its kinship is asked for.
  void EnleverEtudiantParent(TKcSvcWCleParent AParent, TKcSvcWCleEtudiant AEtudiant) override;

 private:
  // The published base behind the root; raises when there is none.
  TBaseXiKC& Base() const;
};

}  // namespace kc
