/*
 * Declares the operations through which a SOAP caller reads and changes teachers, with a teacher
 * named by a key in nearly every call. A key comes from a list, a creation or a lookup and is then
 * handed to the readers and writers. Many fields follow one pattern: a reader for one key, a
 * writer for one key and a reader for an array of keys. Changes are made one teacher at a time,
 * except for the deletion of an array. The class adds no data member of its own, so an operation
 * reaches the data through Base() and whatever its parent classes provide.
 */
#pragma once
// TSvcWEnseignants: the teachers interface (IKcSvcWEnseignants): keys,
// counts and lists, creation, deletion, lookups and sorts; the identity and
// login fields; addresses, contact, consents and owner; the photo; hour
// maxima, annual contribution and hourly costs; cost, durations and
// apprenticeship-centre totals; subjects, preferred promotions and TD/options,
// courses and weeks in a course. A teacher
// is a resource of genre Professeur. Changes go through the typed
// treatments of resources (IServiceProfesseur, IServiceRessource); a label of
// a reference list is looked up through its index and created through its
// list's service when absent.

#include "webservice/KcSvcW_Enseignants_soap.h"
#include "webservice/operations/InvocableBaseXi.h"

namespace kc {

// A forward declaration is enough here because the header only names the type in the reference
// returned by Base(). A source file that calls a member on that reference must include the full
// definition.
class TBaseXiKC;

// The signatures repeat those of the parent interface and are marked override, so changing a
// parameter or a return type here alone stops the build. Change the interface and this class
// together.
class TSvcWEnseignants : public IKcSvcWEnseignants, public TSvcWInvokableBaseXi {
 public:
  // Keys are passed by value, so SupprimerEnseignant cannot reset the copy its caller still holds.
  // This test lets a caller ask about such a key before using it elsewhere.
  bool CleEnseignantEstValide(TKcSvcWCleEnseignant AEnseignant) override;
  // The input is a const reference and the result a new array, so the caller's array stays as it
  // was. The result has the type the array readers accept and can be passed straight to them.
  TKcSvcWTableauClesEnseignants ClesEnseignantsValidesTableauDEnseignants(const TKcSvcWTableauClesEnseignants& ATableau) override;
  TKcSvcWTableauClesEnseignants ClesEnseignantsInvalidesTableauDEnseignants(const TKcSvcWTableauClesEnseignants& ATableau) override;
  // Counting and listing are two separate calls, and a teacher may be created or deleted between
  // them. A caller that needs both figures to agree should take the size of the array from
  // TousLesEnseignants.
  uint32_t NombreEnseignants() override;
  TKcSvcWTableauClesEnseignants TousLesEnseignants() override;
  // The returned key is what the caller needs to fill in the other fields through the writers
  // below. The three strings share one type, so exchanged arguments still compile.
  TKcSvcWCleEnseignant CreerEnseignant(const std::string& ANom, const std::string& APrenom, const std::string& ACode) override;
  TKcSvcWCleEnseignant CreerEnseignantAvecIdentifiant(const std::string& ANom, const std::string& APrenom, const std::string& ACode, const std::string& AIdentifiant) override;
  // There is no result to inspect: a refusal can reach the caller only as an exception.
  void SupprimerEnseignant(TKcSvcWCleEnseignant AEnseignant) override;
  // The void result says nothing about individual keys. After a failure, passing the same array to
  // ClesEnseignantsValidesTableauDEnseignants shows which teachers are still there.
  void SupprimerTableauDEnseignants(const TKcSvcWTableauClesEnseignants& ATableau) override;
  // The result is a single key, not an array, so the signature has no room to report several
  // teachers who share the same three values.
  TKcSvcWCleEnseignant AccederEnseignantParNomPrenomEtCode(const std::string& ANom, const std::string& APrenom, const std::string& ACode) override;
  TKcSvcWCleEnseignant AccederEnseignantParIdentifiant(const std::string& AIdentifiant) override;
  std::string NomEnseignant(TKcSvcWCleEnseignant AEnseignant) override;
  void ModifierNomEnseignant(TKcSvcWCleEnseignant AEnseignant, const std::string& ANom) override;
  // The result carries values without their keys, so position is the only link back to a teacher.
  // For keys A, B, C, an implementation that skipped B would put C's name in second place, and the
  // caller could not tell.
  TKcSvcWTableauChaines NomsTableauDEnseignants(const TKcSvcWTableauClesEnseignants& ATableau) override;
  std::string PrenomEnseignant(TKcSvcWCleEnseignant AEnseignant) override;
  void ModifierPrenomEnseignant(TKcSvcWCleEnseignant AEnseignant, const std::string& APrenom) override;
  TKcSvcWTableauChaines PrenomsTableauDEnseignants(const TKcSvcWTableauClesEnseignants& ATableau) override;
  std::string CodeEnseignant(TKcSvcWCleEnseignant AEnseignant) override;
  void ModifierCodeEnseignant(TKcSvcWCleEnseignant AEnseignant, const std::string& ACode) override;
  TKcSvcWTableauChaines CodesTableauDEnseignants(const TKcSvcWTableauClesEnseignants& ATableau) override;
  std::string CiviliteEnseignant(TKcSvcWCleEnseignant AEnseignant) override;
  void ModifierCiviliteEnseignant(TKcSvcWCleEnseignant AEnseignant, const std::string& ACivilite) override;
  TKcSvcWTableauChaines CivilitesTableauDEnseignants(const TKcSvcWTableauClesEnseignants& ATableau) override;
  // Three identifiers live side by side: this one, the CAS one and the connection one, each with
  // its own reader, writer and array reader. Their writers have the same parameter list, down to
  // the name AIdentifiant, so only the method name tells them apart.
  std::string IdentifiantEnseignant(TKcSvcWCleEnseignant AEnseignant) override;
  void ModifierIdentifiantEnseignant(TKcSvcWCleEnseignant AEnseignant, const std::string& AIdentifiant) override;
  TKcSvcWTableauChaines IdentifiantsTableauDEnseignants(const TKcSvcWTableauClesEnseignants& ATableau) override;
  std::string IdentifiantCASEnseignant(TKcSvcWCleEnseignant AEnseignant) override;
  void ModifierIdentifiantCASEnseignant(TKcSvcWCleEnseignant AEnseignant, const std::string& AIdentifiant) override;
  TKcSvcWTableauChaines IdentifiantsCASTableauDEnseignants(const TKcSvcWTableauClesEnseignants& ATableau) override;
  std::string IdentifiantConnexionEnseignant(TKcSvcWCleEnseignant AEnseignant) override;
  void ModifierIdentifiantConnexionEnseignant(TKcSvcWCleEnseignant AEnseignant, const std::string& AIdentifiant) override;
  TKcSvcWTableauChaines IdentifiantsConnexionTableauDEnseignants(const TKcSvcWTableauClesEnseignants& ATableau) override;
  // This field can only be written: the class declares neither a reader nor an array form for it.
  void ModifierMotDePasseEnseignant(TKcSvcWCleEnseignant AEnseignant, const std::string& AMotDePasse) override;
  std::string EMailEnseignant(TKcSvcWCleEnseignant AEnseignant) override;
  void ModifierEMailEnseignant(TKcSvcWCleEnseignant AEnseignant, const std::string& AEMail) override;
  TKcSvcWTableauChaines EMailsTableauDEnseignants(const TKcSvcWTableauClesEnseignants& ATableau) override;
  // A bool has two states, so a consent that was never recorded cannot be told from a refusal
  // through this reader. The SMS consent below has the same limit.
  bool AutorisationReceptionEMailsEnseignant(TKcSvcWCleEnseignant AEnseignant) override;
  void ModifierAutorisationReceptionEMailsEnseignant(TKcSvcWCleEnseignant AEnseignant, bool AAutorisationReceptionEMail) override;
  TKcSvcWTableauBooleens AutorisationsReceptionEMailsTableauDEnseignants(const TKcSvcWTableauClesEnseignants& ATableau) override;
  // Hour maxima and annual contribution (SvcWEnseignantsService.cpp).
  std::string MHJEnseignant(TKcSvcWCleEnseignant AEnseignant, const std::string& ASeparateur) override;
  // The reader lets the caller choose the separator, but this writer receives only the text and is
  // not told which one was used. Check what the implementation parses before writing back a value
  // read with another separator. The same holds for MHH and the annual contribution.
  void ModifierMHJEnseignant(TKcSvcWCleEnseignant AEnseignant, const std::string& AMHJ) override;
  // One separator serves the whole array; a caller cannot vary it by teacher.
  TKcSvcWTableauChaines MHJTableauDEnseignants(const TKcSvcWTableauClesEnseignants& ATableau, const std::string& ASeparateur) override;
  std::string MHHEnseignant(TKcSvcWCleEnseignant AEnseignant, const std::string& ASeparateur) override;
  void ModifierMHHEnseignant(TKcSvcWCleEnseignant AEnseignant, const std::string& AMHH) override;
  TKcSvcWTableauChaines MHHTableauDEnseignants(const TKcSvcWTableauClesEnseignants& ATableau, const std::string& ASeparateur) override;
  std::string ApportAnnuelEnseignant(TKcSvcWCleEnseignant AEnseignant, const std::string& ASeparateur) override;
  void ModifierApportAnnuelEnseignant(TKcSvcWCleEnseignant AEnseignant, const std::string& AApportAnnuel) override;
  TKcSvcWTableauChaines ApportsAnnuelsTableauDEnseignants(const TKcSvcWTableauClesEnseignants& ATableau, const std::string& ASeparateur) override;
  std::string NomJeuneFilleEnseignant(TKcSvcWCleEnseignant AEnseignant) override;
  void ModifierNomJeuneFilleEnseignant(TKcSvcWCleEnseignant AEnseignant, const std::string& ANomJeuneFille) override;
  TKcSvcWTableauChaines NomsJeuneFilleTableauDEnseignants(const TKcSvcWTableauClesEnseignants& ATableau) override;
  // The date is returned by value with no separate flag, so an absent birth date has to be
  // expressed by some value of TDateSoap itself. Callers must know that value before displaying or
  // comparing the result.
  TDateSoap DateDeNaissanceEnseignant(TKcSvcWCleEnseignant AEnseignant) override;
  void ModifierDateDeNaissanceEnseignant(TKcSvcWCleEnseignant AEnseignant, TDateSoap ADateDeNaissance) override;
  TKcSvcWTableauDates DatesDeNaissanceTableauDEnseignants(const TKcSvcWTableauClesEnseignants& ATableau) override;
  // An address is not written as a unit. Four lines, postal code, city, country and province make
  // eight independent writers, so a full change takes eight calls, and a reader that comes in
  // between can see old and new parts mixed.
  std::string Adresse1Enseignant(TKcSvcWCleEnseignant AEnseignant) override;
  void ModifierAdresse1Enseignant(TKcSvcWCleEnseignant AEnseignant, const std::string& AAdresse1) override;
  TKcSvcWTableauChaines Adresses1TableauDEnseignants(const TKcSvcWTableauClesEnseignants& ATableau) override;
  std::string Adresse2Enseignant(TKcSvcWCleEnseignant AEnseignant) override;
  void ModifierAdresse2Enseignant(TKcSvcWCleEnseignant AEnseignant, const std::string& AAdresse2) override;
  TKcSvcWTableauChaines Adresses2TableauDEnseignants(const TKcSvcWTableauClesEnseignants& ATableau) override;
  std::string Adresse3Enseignant(TKcSvcWCleEnseignant AEnseignant) override;
  void ModifierAdresse3Enseignant(TKcSvcWCleEnseignant AEnseignant, const std::string& AAdresse3) override;
  TKcSvcWTableauChaines Adresses3TableauDEnseignants(const TKcSvcWTableauClesEnseignants& ATableau) override;
  std::string Adresse4Enseignant(TKcSvcWCleEnseignant AEnseignant) override;
  void ModifierAdresse4Enseignant(TKcSvcWCleEnseignant AEnseignant, const std::string& AAdresse4) override;
  TKcSvcWTableauChaines Adresses4TableauDEnseignants(const TKcSvcWTableauClesEnseignants& ATableau) override;
  // Kept as text so that leading zeros survive: "01000" held as a number would become 1000.
  std::string CodePostalEnseignant(TKcSvcWCleEnseignant AEnseignant) override;
  void ModifierCodePostalEnseignant(TKcSvcWCleEnseignant AEnseignant, const std::string& ACodePostal) override;
  TKcSvcWTableauChaines CodesPostauxTableauDEnseignants(const TKcSvcWTableauClesEnseignants& ATableau) override;
  std::string VilleEnseignant(TKcSvcWCleEnseignant AEnseignant) override;
  void ModifierVilleEnseignant(TKcSvcWCleEnseignant AEnseignant, const std::string& AVille) override;
  TKcSvcWTableauChaines VillesTableauDEnseignants(const TKcSvcWTableauClesEnseignants& ATableau) override;
  std::string PaysEnseignant(TKcSvcWCleEnseignant AEnseignant) override;
  void ModifierPaysEnseignant(TKcSvcWCleEnseignant AEnseignant, const std::string& APays) override;
  TKcSvcWTableauChaines PaysTableauDEnseignants(const TKcSvcWTableauClesEnseignants& ATableau) override;
  std::string ProvinceEnseignant(TKcSvcWCleEnseignant AEnseignant) override;
  void ModifierProvinceEnseignant(TKcSvcWCleEnseignant AEnseignant, const std::string& AProvince) override;
  TKcSvcWTableauChaines ProvincesTableauDEnseignants(const TKcSvcWTableauClesEnseignants& ATableau) override;
  std::string TelephoneFixeEnseignant(TKcSvcWCleEnseignant AEnseignant) override;
  void ModifierTelephoneFixeEnseignant(TKcSvcWCleEnseignant AEnseignant, const std::string& ATelephoneFixe) override;
  TKcSvcWTableauChaines TelephonesFixesTableauDEnseignants(const TKcSvcWTableauClesEnseignants& ATableau) override;
  std::string TelephonePortableEnseignant(TKcSvcWCleEnseignant AEnseignant) override;
  void ModifierTelephonePortableEnseignant(TKcSvcWCleEnseignant AEnseignant, const std::string& ATelephonePortable) override;
  TKcSvcWTableauChaines TelephonesPortablesTableauDEnseignants(const TKcSvcWTableauClesEnseignants& ATableau) override;
  // The prefix is a field apart from the mobile number, so changing a number to one from another
  // country takes two calls. The fixed line has no such field in this class.
  std::string IndicatifTelephonePortableEnseignant(TKcSvcWCleEnseignant AEnseignant) override;
  void ModifierIndicatifTelephonePortableEnseignant(TKcSvcWCleEnseignant AEnseignant, const std::string& AIndicatif) override;
  TKcSvcWTableauChaines IndicatifsTelephonesPortablesTableauDEnseignants(const TKcSvcWTableauClesEnseignants& ATableau) override;
  bool AutorisationReceptionSMSEnseignant(TKcSvcWCleEnseignant AEnseignant) override;
  void ModifierAutorisationReceptionSMSEnseignant(TKcSvcWCleEnseignant AEnseignant, bool AAutorisationReceptionSMS) override;
  TKcSvcWTableauBooleens AutorisationsReceptionSMSTableauDEnseignants(const TKcSvcWTableauClesEnseignants& ATableau) override;
  std::string ProprietaireEnseignant(TKcSvcWCleEnseignant AEnseignant) override;
  // The owner is written as two strings but read back as one, so the text from
  // ProprietaireEnseignant cannot be passed here without first being split.
  void ModifierProprietaireEnseignant(TKcSvcWCleEnseignant AEnseignant, const std::string& ANomProprietaire, const std::string& APrenomProprietaire) override;
  TKcSvcWTableauChaines ProprietairesTableauDEnseignants(const TKcSvcWTableauClesEnseignants& ATableau) override;
  // The caller names the format with each read. There is no array form, so photos for a list of
  // teachers take one call per key.
  TOctetsSoap PhotoEnseignant(TKcSvcWCleEnseignant AEnseignant, TKcSvcWFormatPhoto AFormat) override;
  // Format and bytes travel as separate arguments, and nothing in the signature ties them
  // together; the caller must keep them in agreement.
  void ModifierPhotoEnseignant(TKcSvcWCleEnseignant AEnseignant, TKcSvcWFormatPhoto AFormat, const TOctetsSoap& APhoto) override;
  void EffacerPhotoEnseignant(TKcSvcWCleEnseignant AEnseignant) override;
  // Hourly costs, cost, durations and apprenticeship-centre totals,
  // subjects, preferred promotions and TD/options, courses
  // (SvcWEnseignantsService.cpp). A cost change first finds or creates the
  // cost record of the value, then calls the teacher service only when the
  // applicable cost differs.
  double CoutHoraireStatutaireEnseignant(TKcSvcWCleEnseignant AEnseignant) override;
  // The amount is a binary double, and a value such as 12.10 has no exact representation. This
  // matters because the cost record is found by its value: amounts that print alike may still
  // differ when compared.
  void ModifierCoutHoraireStatutaireEnseignant(TKcSvcWCleEnseignant AEnseignant, double ACoutStatutaire) override;
  TKcSvcWTableauDecimaux CoutsHorairesStatutaireTableauDEnseignants(const TKcSvcWTableauClesEnseignants& ATableau) override;
  // This cost belongs to a pair, teacher and promotion. The array form below varies the teacher
  // and holds the promotion fixed, so the costs of one teacher for several promotions take one
  // call per promotion.
  double CoutHoraireDePromotionEnseignant(TKcSvcWCleEnseignant AEnseignant, TKcSvcWClePromotion APromotion) override;
  void ModifierCoutHoraireDePromotionEnseignant(TKcSvcWCleEnseignant AEnseignant, TKcSvcWClePromotion APromotion, double ACoutHoraire) override;
  TKcSvcWTableauDecimaux CoutsHorairesDePromotionTableauDEnseignants(const TKcSvcWTableauClesEnseignants& ATableau, TKcSvcWClePromotion APromotion) override;
  double CoutHoraireDeTDOptionEnseignant(TKcSvcWCleEnseignant AEnseignant, TKcSvcWCleTDOption ATDOption) override;
  void ModifierCoutHoraireDeTDOptionEnseignant(TKcSvcWCleEnseignant AEnseignant, TKcSvcWCleTDOption ATDOption, double ACoutHoraire) override;
  TKcSvcWTableauDecimaux CoutsHorairesDeTDOptionTableauDEnseignants(const TKcSvcWTableauClesEnseignants& ATableau, TKcSvcWCleTDOption ATDOption) override;
  double CoutHoraireSansPublicEnseignant(TKcSvcWCleEnseignant AEnseignant) override;
  void ModifierCoutHoraireSansPublicEnseignant(TKcSvcWCleEnseignant AEnseignant, double ACoutHoraire) override;
  TKcSvcWTableauDecimaux CoutsHorairesSansPublicTableauDEnseignants(const TKcSvcWTableauClesEnseignants& ATableau) override;
  // The three flags are adjacent bools, so exchanged arguments compile and silently change what is
  // counted. Keep the order: unplaced, unplaceable, public holidays.
  double CoutEnseignant(TKcSvcWCleEnseignant AEnseignant, const TKcSvcWTableauSemaines& ADomaine, bool AAvecCoursNonPlace, bool AAvecCoursNonPlacable, bool AAvecJoursFerie) override;
  TKcSvcWTableauDecimaux CoutsTableauDEnseignants(const TKcSvcWTableauClesEnseignants& ATableau, const TKcSvcWTableauSemaines& ADomaine, bool AAvecCoursNonPlace, bool AAvecCoursNonPlacable, bool AAvecJoursFerie) override;
  // Takes the same weeks and flags as CoutEnseignant. To relate a cost to a duration, pass
  // identical arguments to both, and allow for a zero duration before dividing.
  TKcSvcWDuree DureeCoursEnseignant(TKcSvcWCleEnseignant AEnseignant, const TKcSvcWTableauSemaines& ADomaine, bool AAvecCoursNonPlace, bool AAvecCoursNonPlacable, bool AAvecJoursFerie) override;
  TKcSvcWTableauDurees DureesCoursTableauDEnseignants(const TKcSvcWTableauClesEnseignants& ATableau, const TKcSvcWTableauSemaines& ADomaine, bool AAvecCoursNonPlace, bool AAvecCoursNonPlacable, bool AAvecJoursFerie) override;
  TKcSvcWDuree DureeDisponibleEnseignant(TKcSvcWCleEnseignant AEnseignant, const TKcSvcWTableauSemaines& ADomaine, bool AAvecJoursFerie) override;
  TKcSvcWTableauDurees DureesDisponiblesTableauDEnseignants(const TKcSvcWTableauClesEnseignants& ATableau, const TKcSvcWTableauSemaines& ADomaine, bool AAvecJoursFerie) override;
  // Annual: the weeks are checked, not applied.
  TKcSvcWDuree DureePondereeCoursEnseignant(TKcSvcWCleEnseignant AEnseignant, const TKcSvcWTableauSemaines& ADomaine, bool AAvecCoursNonPlace, bool AAvecCoursNonPlacable, bool AAvecJoursFerie) override;
  // Since the weeks do not restrict the figure, results must not be added up over periods: asking
  // for the first and then the second half of the year and summing would give twice the annual
  // value.
  TKcSvcWTableauDurees DureesPondereesCoursTableauDEnseignants(const TKcSvcWTableauClesEnseignants& ATableau, const TKcSvcWTableauSemaines& ADomaine, bool AAvecCoursNonPlace, bool AAvecCoursNonPlacable, bool AAvecJoursFerie) override;
  // 0 outside the apprenticeship-centre mode and for a key that is no teacher's.
  TKcSvcWDuree T1Enseignant(TKcSvcWCleEnseignant AEnseignant, const TKcSvcWTableauSemaines& ADomaine, bool AAvecJoursFerie) override;
  // A 0 from T1Enseignant does not by itself mean that the teacher has no time to count;
  // CleEnseignantEstValide helps to rule out a wrong key.
  TKcSvcWTableauDurees T1TableauDEnseignants(const TKcSvcWTableauClesEnseignants& ATableau, const TKcSvcWTableauSemaines& ADomaine, bool AAvecJoursFerie) override;
  TKcSvcWDuree T2ConvEnseignant(TKcSvcWCleEnseignant AEnseignant, const TKcSvcWTableauSemaines& ADomaine, bool AAvecJoursFerie) override;
  TKcSvcWTableauDurees T2ConvTableauDEnseignants(const TKcSvcWTableauClesEnseignants& ATableau, const TKcSvcWTableauSemaines& ADomaine, bool AAvecJoursFerie) override;
  TKcSvcWDuree T2RealEnseignant(TKcSvcWCleEnseignant AEnseignant, const TKcSvcWTableauSemaines& ADomaine, bool AAvecJoursFerie) override;
  TKcSvcWTableauDurees T2RealTableauDEnseignants(const TKcSvcWTableauClesEnseignants& ATableau, const TKcSvcWTableauSemaines& ADomaine, bool AAvecJoursFerie) override;
  TKcSvcWDuree T3Enseignant(TKcSvcWCleEnseignant AEnseignant, const TKcSvcWTableauSemaines& ADomaine, bool AAvecJoursFerie) override;
  TKcSvcWTableauDurees T3TableauDEnseignants(const TKcSvcWTableauClesEnseignants& ATableau, const TKcSvcWTableauSemaines& ADomaine, bool AAvecJoursFerie) override;
  // Subjects are added and removed singly, with no operation that replaces the list. To go from A,
  // B to B, C, read the list, remove A, add C and leave B alone. Promotions and TD/options work
  // the same way.
  TKcSvcWTableauClesMatieres MatieresEnseignant(TKcSvcWCleEnseignant AEnseignant) override;
  void AjouterMatiereEnseignant(TKcSvcWCleEnseignant AEnseignant, TKcSvcWCleMatiere AMatiere) override;
  void EnleverMatiereEnseignant(TKcSvcWCleEnseignant AEnseignant, TKcSvcWCleMatiere AMatiere) override;
  TKcSvcWTableauClesPromotions PromotionsEnseignant(TKcSvcWCleEnseignant AEnseignant) override;
  void AjouterPromotionEnseignant(TKcSvcWCleEnseignant AEnseignant, TKcSvcWClePromotion APromotion) override;
  void EnleverPromotionEnseignant(TKcSvcWCleEnseignant AEnseignant, TKcSvcWClePromotion APromotion) override;
  TKcSvcWTableauClesTDOptions TDOptionsEnseignant(TKcSvcWCleEnseignant AEnseignant) override;
  void AjouterTDOptionEnseignant(TKcSvcWCleEnseignant AEnseignant, TKcSvcWCleTDOption ATDOption) override;
  void EnleverTDOptionEnseignant(TKcSvcWCleEnseignant AEnseignant, TKcSvcWCleTDOption ATDOption) override;
  TKcSvcWTableauClesCours CoursEnseignant(TKcSvcWCleEnseignant AEnseignant) override;
  // Both bounds have the same type, so the compiler cannot catch them being given in the wrong
  // order.
  TKcSvcWTableauClesCours CoursEnseignantEntre2Dates(TKcSvcWCleEnseignant AEnseignant, TDateSoap ADate1, TDateSoap ADate2) override;
  // Goes the other way, from a course to its teachers. The keys it returns can be paired with the
  // same course in DomaineEnseignantDansLeCours to get the weeks of each one.
  TKcSvcWTableauClesEnseignants EnseignantsCours(TKcSvcWCleCours ACours) override;
  // Returns the type that ModifierDomaineEnseignantDansLeCours accepts, so a caller can read the
  // weeks, edit the array and pass it back.
  TKcSvcWTableauSemaines DomaineEnseignantDansLeCours(TKcSvcWCleEnseignant AEnseignant, TKcSvcWCleCours ACours) override;
  // A refused change of the course rejects the operation; without relation
  // and without weeks nothing is called.
  void ModifierDomaineEnseignantDansLeCours(TKcSvcWCleEnseignant AEnseignant, TKcSvcWCleCours ACours, const TKcSvcWTableauSemaines& ADomaine) override;
  // The timetables: each teacher by his relation with himself (left out
  // without it), no linked courses; the single form answers "" without text.
  std::string IcalEmploiDuTempsEnseignant(TKcSvcWCleEnseignant AEnseignant, const TKcSvcWTableauSemaines& ADomaine, bool AAvecFuseauHoraire, bool AAvecDateSeances, bool AAvecType, bool AAvecPonderation, bool AAvecMemo, bool AAvecEffectif, bool AAvecSites, TKcSvcWFormatTexteICAL AFormatTexteMatiere, TKcSvcWFormatTexteICAL AFormatTexteAutresEnseignants, TKcSvcWFormatTexteICAL AFormatTexteRegroupements, TKcSvcWFormatTexteICAL AFormatTextePromotions, TKcSvcWFormatTexteICAL AFormatTexteTD, TKcSvcWFormatTexteICAL AFormatTexteOptions, TKcSvcWFormatTexteICAL AFormatTexteSalles) override;
  // The result can be shorter than ATableau, because teachers without that relation are left out.
  // For keys A, B, C with B left out, the second text belongs to C. When the link to the teacher
  // matters, call the single form for each key. The seven bools and the seven formats must also
  // keep their order, as exchanged ones compile.
  TKcSvcWTableauChaines IcalEmploiDuTempsTableauDEnseignants(const TKcSvcWTableauClesEnseignants& ATableau, const TKcSvcWTableauSemaines& ADomaine, bool AAvecFuseauHoraire, bool AAvecDateSeances, bool AAvecType, bool AAvecPonderation, bool AAvecMemo, bool AAvecEffectif, bool AAvecSites, TKcSvcWFormatTexteICAL AFormatTexteMatiere, TKcSvcWFormatTexteICAL AFormatTexteAutresEnseignants, TKcSvcWFormatTexteICAL AFormatTexteRegroupements, TKcSvcWFormatTexteICAL AFormatTextePromotions, TKcSvcWFormatTexteICAL AFormatTexteTD, TKcSvcWFormatTexteICAL AFormatTexteOptions, TKcSvcWFormatTexteICAL AFormatTexteSalles) override;
  // The sorts return a new array of keys and leave the input untouched. To show values in sorted
  // order, sort the keys first and then give the result to the array readers; sorting afterwards
  // would break the match by position.
  TKcSvcWTableauClesEnseignants TrierTableauDEnseignantsParCle(const TKcSvcWTableauClesEnseignants& ATableau) override;
  TKcSvcWTableauClesEnseignants TrierTableauDEnseignantsParNomPrenomEtCode(const TKcSvcWTableauClesEnseignants& ATableau) override;
  // The criteria stop at first name and name, without the code used by the previous sort. Do not
  // rely on a particular order between two teachers equal on both.
  TKcSvcWTableauClesEnseignants TrierTableauDEnseignantsParPrenomEtNom(const TKcSvcWTableauClesEnseignants& ATableau) override;
  TKcSvcWTableauClesEnseignants TrierTableauDEnseignantsParIdentifiant(const TKcSvcWTableauClesEnseignants& ATableau) override;

 private:
  // The published base behind the root; raises when there is none.
  TBaseXiKC& Base() const;
};

}  // namespace kc
