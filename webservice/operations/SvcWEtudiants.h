/*
 * Declares the object that answers the web service operations on students. A caller never holds a
 * student record: it gets keys from the creations, lists and lookups, then passes them one at a
 * time or as an array to the other operations. Most fields come as three operations: read one,
 * change one, read for an array. The class adds no data member of its own, so nothing declared
 * here carries over from one call to the next, and the private accessor reaches the published
 * base. Every operation overrides a virtual method of a base class, so a signature is changed here
 * and in the interface together.
 */
#pragma once
// TSvcWEtudiants: the students interface (IKcSvcWEtudiants): keys, counts
// and lists, creation, deletion, lookups, parents, sorts and the identity
// and administrative fields. Made only on a base that manages students
// (GestionParEleves): elsewhere the object is not made and every call faults.
// Changes go through the typed treatments of students (IServiceEleve); a
// label of a reference list is looked up through its index and created
// through its list's service when absent.

#include "webservice/KcSvcW_Etudiants_soap.h"
#include "webservice/operations/InvocableBaseXi.h"

namespace kc {

// A declaration is enough here because the class is only named as the reference Base() returns.
// Code that uses that reference needs the full type from its own header.
class TBaseXiKC;

// There are two public bases, so a pointer to this object may change address when converted from
// one base to the other. Let the compiler convert it, and never reinterpret the pointer.
class TSvcWEtudiants : public IKcSvcWEtudiants, public TSvcWInvokableBaseXi {
 public:
  // Raises "La gestion des étudiants est désactivée sur cette base." on a
  // published base that does not manage students.
  TSvcWEtudiants();

  // Answers a bool for a single key, where the two filters below take and give back arrays.
  bool CleEtudiantEstValide(TKcSvcWCleEtudiant AEtudiant) override;
  // The result has the same type as the argument, so the kept keys can go straight into another
  // array operation such as NomsTableauDEtudiants.
  TKcSvcWTableauClesEtudiants ClesEtudiantsValidesTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) override;
  // Counterpart of the filter above with an identical signature: calling one for the other
  // compiles and gives the opposite keys.
  TKcSvcWTableauClesEtudiants ClesEtudiantsInvalidesTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) override;
  // The count is an unsigned 32-bit number. A caller that subtracts from it must beware of
  // wrapping below zero.
  uint32_t NombreEtudiants() override;
  // Takes no filter or page, so the answer grows with the number of students in the base.
  TKcSvcWTableauClesEtudiants TousLesEtudiants() override;
  // The returned key is what the caller needs for later calls on the new student, such as
  // ModifierCiviliteEtudiant for a field the creation does not take.
  TKcSvcWCleEtudiant CreerEtudiant(const std::string& ANom, const std::string& APrenom, TDateSoap ADateDeNaissance) override;
  // Takes one more string than CreerEtudiant, placed last. With three neighbouring text values
  // around a date, the order of the arguments is the caller's to respect.
  TKcSvcWCleEtudiant CreerEtudiantAvecIdentifiant(const std::string& ANom, const std::string& APrenom, TDateSoap ADateDeNaissance, const std::string& AIdentifiant) override;
  // Returns nothing and takes its key by value, so a refusal can reach the caller only as an
  // exception.
  void SupprimerEtudiant(TKcSvcWCleEtudiant AEtudiant) override;
  // Returns nothing either: no list of deleted or refused keys comes back as a result, so the text
  // of an exception is the one place for such detail.
  void SupprimerTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) override;
  // Answers an array because a name, first name and birth date need not single out one student.
  // The two lookups that follow take one value and answer one key.
  TKcSvcWTableauClesEtudiants AccederEtudiantsParNomPrenomEtDateDeNaissance(const std::string& ANom, const std::string& APrenom, TDateSoap ADateDeNaissance) override;
  // Has room for one key only, so it cannot report that several students match.
  TKcSvcWCleEtudiant AccederEtudiantParIdentifiant(const std::string& AIdentifiant) override;
  // The number is text, not an integer: "0042" and "42" are different arguments, and letters can
  // be carried.
  TKcSvcWCleEtudiant AccederEtudiantParNumeroDOrdre(const std::string& ANumero) override;
  // First of the groups of three that make up most of the class: read by key, change by key, read
  // for an array of keys.
  std::string NomEtudiant(TKcSvcWCleEtudiant AEtudiant) override;
  void ModifierNomEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& ANom) override;
  // The answer holds bare strings without their keys, so a caller can pair a name with its student
  // only by position in the array it sent.
  TKcSvcWTableauChaines NomsTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) override;
  std::string PrenomEtudiant(TKcSvcWCleEtudiant AEtudiant) override;
  void ModifierPrenomEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& APrenom) override;
  TKcSvcWTableauChaines PrenomsTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) override;
  // Dates use the web service's own type, here and in the creations and lookups, so a date read
  // from one operation can be passed to another without conversion.
  TDateSoap DateDeNaissanceEtudiant(TKcSvcWCleEtudiant AEtudiant) override;
  void ModifierDateDeNaissanceEtudiant(TKcSvcWCleEtudiant AEtudiant, TDateSoap ADateDeNaissance) override;
  // Gives an array of dates where the text fields give an array of strings; a new date field would
  // follow this form.
  TKcSvcWTableauDates DatesDeNaissancesTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) override;
  std::string CiviliteEtudiant(TKcSvcWCleEtudiant AEtudiant) override;
  void ModifierCiviliteEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& ACivilite) override;
  TKcSvcWTableauChaines CivilitesTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) override;
  // This identifier, the CAS identifier and the connection identifier are three separate fields,
  // each with its own three operations. All are plain strings, so the compiler does not notice
  // when one is passed for another.
  std::string IdentifiantEtudiant(TKcSvcWCleEtudiant AEtudiant) override;
  void ModifierIdentifiantEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& AIdentifiant) override;
  TKcSvcWTableauChaines IdentifiantsTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) override;
  std::string IdentifiantCASEtudiant(TKcSvcWCleEtudiant AEtudiant) override;
  void ModifierIdentifiantCASEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& AIdentifiant) override;
  TKcSvcWTableauChaines IdentifiantsCASTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) override;
  std::string IdentifiantConnexionEtudiant(TKcSvcWCleEtudiant AEtudiant) override;
  void ModifierIdentifiantConnexionEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& AIdentifiant) override;
  TKcSvcWTableauChaines IdentifiantsConnexionTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) override;
  // Write only: the class declares no operation that reads a password back, for one student or for
  // an array.
  void ModifierMotDePasseEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& AMotDePasse) override;
  // Carried as text rather than as an enumeration, so the set of accepted values does not show in
  // the signature.
  std::string SexeEtudiant(TKcSvcWCleEtudiant AEtudiant) override;
  void ModifierSexeEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& ASexe) override;
  TKcSvcWTableauChaines SexesTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) override;
  // Reads the kind of text value that AccederEtudiantParNumeroDOrdre takes.
  std::string NumeroDOrdreEtudiant(TKcSvcWCleEtudiant AEtudiant) override;
  void ModifierNumeroDOrdreEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& ANumero) override;
  TKcSvcWTableauChaines NumerosDOrdreTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) override;
  std::string NomJeuneFilleEtudiant(TKcSvcWCleEtudiant AEtudiant) override;
  void ModifierNomJeuneFilleEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& ANom) override;
  TKcSvcWTableauChaines NomsJeuneFilleTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) override;
  std::string LieuDeNaissanceEtudiant(TKcSvcWCleEtudiant AEtudiant) override;
  void ModifierLieuDeNaissanceEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& AVille) override;
  TKcSvcWTableauChaines LieuxDeNaissanceTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) override;
  std::string NationaliteEtudiant(TKcSvcWCleEtudiant AEtudiant) override;
  void ModifierNationaliteEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& ANationalite) override;
  TKcSvcWTableauChaines NationalitesTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) override;
  // The number and its key are separate fields with separate operations, so replacing both takes
  // two calls and the pair is not changed in one step.
  std::string NumeroSecuriteSocialeEtudiant(TKcSvcWCleEtudiant AEtudiant) override;
  void ModifierNumeroSecuriteSocialeEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& ANumero) override;
  TKcSvcWTableauChaines NumerosSecuriteSocialeTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) override;
  std::string CleSecuriteSocialeEtudiant(TKcSvcWCleEtudiant AEtudiant) override;
  void ModifierCleSecuriteSocialeEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& ACle) override;
  TKcSvcWTableauChaines ClesSecuriteSocialeTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) override;
  std::string MutuelleEtudiant(TKcSvcWCleEtudiant AEtudiant) override;
  void ModifierMutuelleEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& AMutuelle) override;
  TKcSvcWTableauChaines MutuellesTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) override;
  // Read as text although it is written as a bool, because the field has a third state, not filled
  // in, that a bool cannot express.
  std::string CotisationEtudiant(TKcSvcWCleEtudiant AEtudiant) override;
  // Sets one of the two filled-in states; going back to not filled in takes the next operation.
  void ModifierCotisationEtudiant(TKcSvcWCleEtudiant AEtudiant, bool ACotisation) override;
  // Needed because the bool of ModifierCotisationEtudiant has no value left for "not filled in".
  void NePasRenseignerCotisationEtudiant(TKcSvcWCleEtudiant AEtudiant) override;
  // An array of strings, not of booleans, for the same reason as the single read: the third state
  // must stay visible for each student.
  TKcSvcWTableauChaines CotisationsTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) override;
  std::string MotifNonCotisationEtudiant(TKcSvcWCleEtudiant AEtudiant) override;
  void ModifierMotifNonCotisationEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& AMotif) override;
  TKcSvcWTableauChaines MotifsNonCotisationTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) override;
  std::string AssuranceResponsabiliteCivileEtudiant(TKcSvcWCleEtudiant AEtudiant) override;
  void ModifierAssuranceResponsabiliteCivileEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& AAssurance) override;
  TKcSvcWTableauChaines AssurancesResponsabiliteCivileTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) override;
  std::string NumeroContratEtudiant(TKcSvcWCleEtudiant AEtudiant) override;
  void ModifierNumeroContratEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& ANumero) override;
  TKcSvcWTableauChaines NumerosContratTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) override;
  std::string CommentaireEtudiant(TKcSvcWCleEtudiant AEtudiant) override;
  void ModifierCommentaireEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& ACommentaire) override;
  TKcSvcWTableauChaines CommentairesTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) override;
  // A plain two-state field: read, written and listed as booleans, unlike the contribution above.
  bool LEtudiantEstRedoublant(TKcSvcWCleEtudiant AEtudiant) override;
  void ModifierRedoublantEtudiant(TKcSvcWCleEtudiant AEtudiant, bool ARedoublant) override;
  TKcSvcWTableauBooleens LeTableauDEtudiantsSontRedoublants(const TKcSvcWTableauClesEtudiants& ATableau) override;
  std::string ModaliteDAdmissionEtudiant(TKcSvcWCleEtudiant AEtudiant) override;
  void ModifierModaliteDAdmissionEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& AModalite) override;
  TKcSvcWTableauChaines ModalitesDAdmissionTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) override;
  std::string CursusAnterieurEtudiant(TKcSvcWCleEtudiant AEtudiant) override;
  void ModifierCursusAnterieurEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& ACursus) override;
  TKcSvcWTableauChaines CursusAnterieurTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) override;
  // The owner is read as one string but written as a name and a first name, so the text read here
  // cannot be handed back unchanged to the operation that modifies it.
  std::string ProprietaireEtudiant(TKcSvcWCleEtudiant AEtudiant) override;
  void ModifierProprietaireEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& ANomProprietaire, const std::string& APrenomProprietaire) override;
  TKcSvcWTableauChaines ProprietairesTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) override;
  // Answers the key of a parent, not of a student. This class only reads the two parents; it
  // declares no operation to replace either one.
  TKcSvcWCleParent Parent1Etudiant(TKcSvcWCleEtudiant AEtudiant) override;
  TKcSvcWCleParent Parent2Etudiant(TKcSvcWCleEtudiant AEtudiant) override;
  std::string EMailEtudiant(TKcSvcWCleEtudiant AEtudiant) override;
  void ModifierEMailEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& AEMail) override;
  TKcSvcWTableauChaines EMailsTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) override;
  // A two-state field like LEtudiantEstRedoublant, with an array of booleans for the list form.
  bool EstDestinataireCourriersAbsencesEtudiant(TKcSvcWCleEtudiant AEtudiant) override;
  void ModifierEstDestinataireCourriersAbsencesEtudiant(TKcSvcWCleEtudiant AEtudiant, bool AEstDestinataire) override;
  TKcSvcWTableauBooleens SontDestinatairesCourriersAbsencesTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) override;
  // The four address lines are independent fields. Changing a whole address takes one call per
  // line, plus those for postcode, town, country and province, so an exception midway leaves the
  // earlier calls made.
  std::string Adresse1Etudiant(TKcSvcWCleEtudiant AEtudiant) override;
  void ModifierAdresse1Etudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& AAdresse1) override;
  TKcSvcWTableauChaines Adresses1TableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) override;
  std::string Adresse2Etudiant(TKcSvcWCleEtudiant AEtudiant) override;
  void ModifierAdresse2Etudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& AAdresse2) override;
  TKcSvcWTableauChaines Adresses2TableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) override;
  std::string Adresse3Etudiant(TKcSvcWCleEtudiant AEtudiant) override;
  void ModifierAdresse3Etudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& AAdresse3) override;
  TKcSvcWTableauChaines Adresses3TableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) override;
  std::string Adresse4Etudiant(TKcSvcWCleEtudiant AEtudiant) override;
  void ModifierAdresse4Etudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& AAdresse4) override;
  TKcSvcWTableauChaines Adresses4TableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) override;
  std::string CodePostalEtudiant(TKcSvcWCleEtudiant AEtudiant) override;
  void ModifierCodePostalEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& ACodePostal) override;
  TKcSvcWTableauChaines CodesPostauxTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) override;
  std::string VilleEtudiant(TKcSvcWCleEtudiant AEtudiant) override;
  void ModifierVilleEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& AVille) override;
  TKcSvcWTableauChaines VillesTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) override;
  std::string PaysEtudiant(TKcSvcWCleEtudiant AEtudiant) override;
  void ModifierPaysEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& APays) override;
  TKcSvcWTableauChaines PaysTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) override;
  std::string ProvinceEtudiant(TKcSvcWCleEtudiant AEtudiant) override;
  void ModifierProvinceEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& AProvince) override;
  TKcSvcWTableauChaines ProvincesTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) override;
  std::string TelephoneFixeEtudiant(TKcSvcWCleEtudiant AEtudiant) override;
  void ModifierTelephoneFixeEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& ATelephoneFixe) override;
  TKcSvcWTableauChaines TelephonesFixesTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) override;
  std::string TelephonePortableEtudiant(TKcSvcWCleEtudiant AEtudiant) override;
  void ModifierTelephonePortableEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& ATelephonePortable) override;
  TKcSvcWTableauChaines TelephonesPortablesTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) override;
  // Kept apart from the mobile number itself, so a caller that needs both makes two reads.
  std::string IndicatifTelephonePortableEtudiant(TKcSvcWCleEtudiant AEtudiant) override;
  void ModifierIndicatifTelephonePortableEtudiant(TKcSvcWCleEtudiant AEtudiant, const std::string& AIndicatif) override;
  TKcSvcWTableauChaines IndicatifsTelephonesPortablesTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) override;
  // A separate yes or no beside the mobile number: reading the number alone does not tell a caller
  // this setting.
  bool AutorisationReceptionSMSEtudiant(TKcSvcWCleEtudiant AEtudiant) override;
  void ModifierAutorisationReceptionSMSEtudiant(TKcSvcWCleEtudiant AEtudiant, bool AAutorisationReceptionSMS) override;
  TKcSvcWTableauBooleens AutorisationsReceptionSMSTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau) override;
  // The caller names the format on each read, and the answer is bytes alone with no format beside
  // them, so the caller must remember what it asked for.
  TOctetsSoap PhotoEtudiant(TKcSvcWCleEtudiant AEtudiant, TKcSvcWFormatPhoto AFormat) override;
  // The format travels beside the bytes as its own argument; the caller has to name the one the
  // bytes are really in.
  void ModifierPhotoEtudiant(TKcSvcWCleEtudiant AEtudiant, TKcSvcWFormatPhoto AFormat, const TOctetsSoap& APhoto) override;
  // Clearing has its own operation, which spares the caller from choosing a format for a photo
  // that is not there.
  void EffacerPhotoEtudiant(TKcSvcWCleEtudiant AEtudiant) override;
  TKcSvcWTableauClesRegroupements RegroupementsEtudiant(TKcSvcWCleEtudiant AEtudiant) override;
  // The dated form takes one day. It has its own name rather than being an overload, as do the
  // other dated forms of this class.
  TKcSvcWTableauClesRegroupements RegroupementsEtudiantALaDate(TKcSvcWCleEtudiant AEtudiant, TDateSoap ADate) override;
  // Answers a single key while PromotionsEtudiant answers an array, so code that must see several
  // promotions has to use the array form.
  TKcSvcWClePromotion PromotionEtudiant(TKcSvcWCleEtudiant AEtudiant) override;
  TKcSvcWTableauClesPromotions PromotionsEtudiant(TKcSvcWCleEtudiant AEtudiant) override;
  TKcSvcWTableauClesPromotions PromotionsEtudiantALaDate(TKcSvcWCleEtudiant AEtudiant, TDateSoap ADate) override;
  // Has the same parameters as AjouterEtudiantALaPromotion and EnleverEtudiantDeLaPromotion, so
  // only the name separates three different changes.
  void ModifierPromotionEtudiant(TKcSvcWCleEtudiant AEtudiant, TKcSvcWClePromotion APromotion) override;
  void AjouterEtudiantALaPromotion(TKcSvcWCleEtudiant AEtudiant, TKcSvcWClePromotion APromotion) override;
  void AjouterEtudiantALaPromotionALaDate(TKcSvcWCleEtudiant AEtudiant, TKcSvcWClePromotion APromotion, TDateSoap ADate) override;
  void EnleverEtudiantDeLaPromotion(TKcSvcWCleEtudiant AEtudiant, TKcSvcWClePromotion APromotion) override;
  void EnleverEtudiantDeLaPromotionALaDate(TKcSvcWCleEtudiant AEtudiant, TKcSvcWClePromotion APromotion, TDateSoap ADate) override;
  // Goes from a promotion to its students, the opposite direction to PromotionsEtudiant.
  TKcSvcWTableauClesEtudiants EtudiantsPromotion(TKcSvcWClePromotion APromotion) override;
  TKcSvcWTableauClesEtudiants EtudiantsPromotionALaDate(TKcSvcWClePromotion APromotion, TDateSoap ADate) override;
  TKcSvcWTableauClesTDOptions TDOptionsEtudiant(TKcSvcWCleEtudiant AEtudiant) override;
  TKcSvcWTableauClesTDOptions TDOptionsEtudiantALaDate(TKcSvcWCleEtudiant AEtudiant, TDateSoap ADate) override;
  // Takes one key type for both kinds of group, as the other operations on them do, so the caller
  // does not say which kind it passes.
  TKcSvcWTableauClesEtudiants EtudiantsTDOption(TKcSvcWCleTDOption ATDOption) override;
  TKcSvcWTableauClesEtudiants EtudiantsTDOptionALaDate(TKcSvcWCleTDOption ATDOption, TDateSoap ADate) override;
  void AjouterEtudiantATDOption(TKcSvcWCleEtudiant AEtudiant, TKcSvcWCleTDOption ATDOption) override;
  // The date comes last, after the student and the group, in the same order as in the matching
  // removal.
  void AjouterEtudiantATDOptionALaDate(TKcSvcWCleEtudiant AEtudiant, TKcSvcWCleTDOption ATDOption, TDateSoap ADate) override;
  void EnleverEtudiantDeTDOption(TKcSvcWCleEtudiant AEtudiant, TKcSvcWCleTDOption ATDOption) override;
  void EnleverEtudiantDeTDOptionALaDate(TKcSvcWCleEtudiant AEtudiant, TKcSvcWCleTDOption ATDOption, TDateSoap ADate) override;
  TKcSvcWTableauClesCours CoursEtudiant(TKcSvcWCleEtudiant AEtudiant) override;
  // The two dates sit side by side with the same type, so exchanging them compiles without a
  // warning.
  TKcSvcWTableauClesCours CoursEtudiantEntre2Dates(TKcSvcWCleEtudiant AEtudiant, TDateSoap ADate1, TDateSoap ADate2) override;
  TKcSvcWTableauClesEtudiants EtudiantsCours(TKcSvcWCleCours ACours) override;
  // The timetables: the students by record number, no linked courses; the
  // single form answers "" without text.
  std::string IcalEmploiDuTempsEtudiant(TKcSvcWCleEtudiant AEtudiant, const TKcSvcWTableauSemaines& ADomaine, bool AAvecFuseauHoraire, bool AAvecDateSeances, bool AAvecType, bool AAvecPonderation, bool AAvecMemo, bool AAvecEffectif, bool AAvecSites, TKcSvcWFormatTexteICAL AFormatTexteMatiere, TKcSvcWFormatTexteICAL AFormatTexteEnseignants, TKcSvcWFormatTexteICAL AFormatTexteRegroupements, TKcSvcWFormatTexteICAL AFormatTextePromotions, TKcSvcWFormatTexteICAL AFormatTexteTD, TKcSvcWFormatTexteICAL AFormatTexteOptions, TKcSvcWFormatTexteICAL AFormatTexteSalles) override;
  // Seven booleans, then seven text formats, follow the weeks, in the order of the single form.
  // Two exchanged flags or formats still compile, so any new option must be placed identically in
  // both declarations and in the calls.
  TKcSvcWTableauChaines IcalEmploiDuTempsTableauDEtudiants(const TKcSvcWTableauClesEtudiants& ATableau, const TKcSvcWTableauSemaines& ADomaine, bool AAvecFuseauHoraire, bool AAvecDateSeances, bool AAvecType, bool AAvecPonderation, bool AAvecMemo, bool AAvecEffectif, bool AAvecSites, TKcSvcWFormatTexteICAL AFormatTexteMatiere, TKcSvcWFormatTexteICAL AFormatTexteEnseignants, TKcSvcWFormatTexteICAL AFormatTexteRegroupements, TKcSvcWFormatTexteICAL AFormatTextePromotions, TKcSvcWFormatTexteICAL AFormatTexteTD, TKcSvcWFormatTexteICAL AFormatTexteOptions, TKcSvcWFormatTexteICAL AFormatTexteSalles) override;
  // The sorts take a const array and answer another one: the caller's own order is left as it was.
  TKcSvcWTableauClesEtudiants TrierTableauDEtudiantsParCle(const TKcSvcWTableauClesEtudiants& ATableau) override;
  TKcSvcWTableauClesEtudiants TrierTableauDEtudiantsParNomPrenomEtDateDeNaissance(const TKcSvcWTableauClesEtudiants& ATableau) override;
  // Differs from the two sorts above in its name alone, so the criterion cannot be checked by the
  // compiler.
  TKcSvcWTableauClesEtudiants TrierTableauDEtudiantsParIdentifiant(const TKcSvcWTableauClesEtudiants& ATableau) override;

 private:
  // The published base behind the root; raises when there is none.
  TBaseXiKC& Base() const;
};

}  // namespace kc
