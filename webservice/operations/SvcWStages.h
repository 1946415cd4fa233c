/*
 * Declares the service object that answers the internships calls, with one method for each
 * operation it overrides. Companies, supervisors and internships are handled through keys: a
 * creation or a lookup hands a key out, and later calls take it back to read, change, sort or
 * delete. The class declares no data member of its own, so nothing it adds carries over from one
 * call to the next. The private Base() gives its methods a way to the published data. The entities
 * depend on one another in order: a supervisor is created under a company key and an internship
 * under a student key.
 */
#pragma once
// TSvcWStages: the internships interface (IKcSvcWStages): companies,
// internship supervisors and internships. Served so far: key validity,
// counts and lists, creation and deletion, lookups by natural key and sorts;
// the fields of the three entities come next, between the lookups and the
// sorts. Changes go through the internship treatments or the base's company,
// supervisor and internship services; reads come from the published base.

#include "webservice/KcSvcW_Stages_soap.h"
#include "webservice/operations/InvocableBaseXi.h"

namespace kc {

// A forward declaration is enough here because the class only returns a reference to this type
// from Base(). A source file that calls a member of the base needs the full definition. The
// declaration sits inside namespace kc, so it must match a class defined in that same namespace.
class TBaseXiKC;

// Two public bases are joined: the operations interface and the invocable base. The override marks
// tie the public methods to virtuals of those bases, so if a signature changes in the interface
// header, the matching line here stops compiling until it and its definition are changed too.
// Parameter types must match exactly: keys by value, tables and strings by const reference.
class TSvcWStages : public IKcSvcWStages, public TSvcWInvokableBaseXi {
 public:
  bool CleEntrepriseEstValide(TKcSvcWCleEntreprise AEntreprise) override;
  // The array form answers with keys, not with one flag per input, so a caller finds out about a
  // given key by looking for it in the result. The method for invalid keys is a separate call that
  // takes the same table again. The same trio of single test, valid keys and invalid keys is
  // repeated for supervisors and internships.
  TKcSvcWTableauClesEntreprises ClesEntreprisesValidesTableauDEntreprises(const TKcSvcWTableauClesEntreprises& ATableau) override;
  TKcSvcWTableauClesEntreprises ClesEntreprisesInvalidesTableauDEntreprises(const TKcSvcWTableauClesEntreprises& ATableau) override;
  bool CleMaitreStageEstValide(TKcSvcWCleMaitreStage AMaitreStage) override;
  TKcSvcWTableauClesMaitresStage ClesMaitresStageValidesTableauDeMaitresStage(const TKcSvcWTableauClesMaitresStage& ATableau) override;
  TKcSvcWTableauClesMaitresStage ClesMaitresStageInvalidesTableauDeMaitresStage(const TKcSvcWTableauClesMaitresStage& ATableau) override;
  bool CleStageEstValide(TKcSvcWCleStage AStage) override;
  TKcSvcWTableauClesStages ClesStagesValidesTableauDeStages(const TKcSvcWTableauClesStages& ATableau) override;
  TKcSvcWTableauClesStages ClesStagesInvalidesTableauDeStages(const TKcSvcWTableauClesStages& ATableau) override;
  // The counts are unsigned 32-bit values. They are separate calls from the full lists below, so a
  // count and a list fetched one after the other are two distinct reads, and a caller should size
  // its work on the list it received.
  uint32_t NombreEntreprises() override;
  uint32_t NombreMaitresStage() override;
  uint32_t NombreStages() override;
  TKcSvcWTableauClesEntreprises ToutesLesEntreprises() override;
  TKcSvcWTableauClesMaitresStage TousLesMaitresStage() override;
  TKcSvcWTableauClesStages TousLesStages() override;
  // Only the name is given at creation. The address, telephones, contact person and the rest are
  // set afterwards through the Modifier methods, using the key returned here.
  TKcSvcWCleEntreprise CreerEntreprise(const std::string& ARaisonSociale) override;
  void SupprimerEntreprise(TKcSvcWCleEntreprise AEntreprise) override;
  // Deleting a table returns nothing, so the return value can't tell a caller which keys were
  // removed. The validity methods above can be asked about the keys before or after the call.
  void SupprimerTableauDEntreprises(const TKcSvcWTableauClesEntreprises& ATableau) override;
  // The company key is an argument, so the company has to exist first. For a new company, the
  // order is CreerEntreprise, then this method with the key it returned. The supervisor can be
  // moved later with ModifierEntrepriseMaitreStage.
  TKcSvcWCleMaitreStage CreerMaitreStage(const std::string& ANom, const std::string& APrenom, TKcSvcWCleEntreprise AEntreprise) override;
  void SupprimerMaitreStage(TKcSvcWCleMaitreStage AMaitreStage) override;
  void SupprimerTableauDeMaitresStage(const TKcSvcWTableauClesMaitresStage& ATableau) override;
  // Needs only a student. The company, supervisor, teachers, subject, pay and periods are filled
  // in by separate calls on the returned key.
  TKcSvcWCleStage CreerStage(TKcSvcWCleEtudiant AEtudiant) override;
  // Has its own name instead of overloading CreerStage, so the two operations stay distinct by
  // name. It takes no supervisor either: that link is made afterwards with
  // ModifierMaitreStageDuStage.
  TKcSvcWCleStage CreerStageAvecEntreprise(TKcSvcWCleEtudiant AEtudiant, TKcSvcWCleEntreprise AEntreprise) override;
  void SupprimerStage(TKcSvcWCleStage AStage) override;
  void SupprimerTableauDeStages(const TKcSvcWTableauClesStages& ATableau) override;
  // Returns a table where the other two lookups return one key, so callers must be ready for a
  // name that gives several companies, and must not treat a name as identifying one company.
  TKcSvcWTableauClesEntreprises AccederEntreprisesParRaisonSociale(const std::string& ARaisonSociale) override;
  // The company is part of the lookup, so two supervisors with the same surname and first name in
  // different companies are told apart by the third argument.
  TKcSvcWCleMaitreStage AccederMaitreStageParNomPrenomEtEntreprise(const std::string& ANom, const std::string& APrenom, TKcSvcWCleEntreprise AEntreprise) override;
  // Student, company and supervisor together designate the internship. The three key types follow
  // one another in this order, the same as in the method's name.
  TKcSvcWCleStage AccederStageParEtudiantEntrepriseEtMaitreStage(TKcSvcWCleEtudiant AEtudiant, TKcSvcWCleEntreprise AEntreprise, TKcSvcWCleMaitreStage AMaitreStage) override;
  // From here the company's text fields follow one pattern: a reader, a Modifier for one company,
  // and a reader for a table of companies. There is no batch writer, so changing a field on ten
  // companies takes ten calls. A new field should bring its three methods together, declared in
  // the interface as well.
  std::string RaisonSocialeEntreprise(TKcSvcWCleEntreprise AEntreprise) override;
  void ModifierRaisonSocialeEntreprise(TKcSvcWCleEntreprise AEntreprise, const std::string& ARaisonSociale) override;
  // The result holds strings without their keys, so position is the only link the signature leaves
  // between a value and its company. An implementation that skipped an entry would shift the
  // values after it: for keys A, B, C, dropping B's value would put C's in second place. This
  // holds for the other batch readers of fields too.
  TKcSvcWTableauChaines RaisonsSocialesTableauDEntreprises(const TKcSvcWTableauClesEntreprises& ATableau) override;
  // The address is spread over four numbered lines, with postal code, town, province and country
  // apart. Each part has its own Modifier, so a full change of address takes several calls, and
  // another reader can see the new and old parts mixed between two of them.
  std::string Adresse1Entreprise(TKcSvcWCleEntreprise AEntreprise) override;
  void ModifierAdresse1Entreprise(TKcSvcWCleEntreprise AEntreprise, const std::string& AAdresse1) override;
  TKcSvcWTableauChaines Adresses1TableauDEntreprises(const TKcSvcWTableauClesEntreprises& ATableau) override;
  std::string Adresse2Entreprise(TKcSvcWCleEntreprise AEntreprise) override;
  void ModifierAdresse2Entreprise(TKcSvcWCleEntreprise AEntreprise, const std::string& AAdresse2) override;
  TKcSvcWTableauChaines Adresses2TableauDEntreprises(const TKcSvcWTableauClesEntreprises& ATableau) override;
  std::string Adresse3Entreprise(TKcSvcWCleEntreprise AEntreprise) override;
  void ModifierAdresse3Entreprise(TKcSvcWCleEntreprise AEntreprise, const std::string& AAdresse3) override;
  TKcSvcWTableauChaines Adresses3TableauDEntreprises(const TKcSvcWTableauClesEntreprises& ATableau) override;
  std::string Adresse4Entreprise(TKcSvcWCleEntreprise AEntreprise) override;
  void ModifierAdresse4Entreprise(TKcSvcWCleEntreprise AEntreprise, const std::string& AAdresse4) override;
  TKcSvcWTableauChaines Adresses4TableauDEntreprises(const TKcSvcWTableauClesEntreprises& ATableau) override;
  std::string CodePostalEntreprise(TKcSvcWCleEntreprise AEntreprise) override;
  void ModifierCodePostalEntreprise(TKcSvcWCleEntreprise AEntreprise, const std::string& ACodePostal) override;
  TKcSvcWTableauChaines CodesPostauxTableauDEntreprises(const TKcSvcWTableauClesEntreprises& ATableau) override;
  std::string TelephoneFixeEntreprise(TKcSvcWCleEntreprise AEntreprise) override;
  void ModifierTelephoneFixeEntreprise(TKcSvcWCleEntreprise AEntreprise, const std::string& ATelephoneFixe) override;
  TKcSvcWTableauChaines TelephonesFixesTableauDEntreprises(const TKcSvcWTableauClesEntreprises& ATableau) override;
  std::string TelephonePortableEntreprise(TKcSvcWCleEntreprise AEntreprise) override;
  void ModifierTelephonePortableEntreprise(TKcSvcWCleEntreprise AEntreprise, const std::string& ATelephonePortable) override;
  TKcSvcWTableauChaines TelephonesPortablesTableauDEntreprises(const TKcSvcWTableauClesEntreprises& ATableau) override;
  // The dialling prefix of the mobile number is a field of its own. Replacing the number through
  // ModifierTelephonePortableEntreprise doesn't pass a prefix, so a caller moving to a number from
  // another country has two values to send.
  std::string IndicatifTelephonePortableEntreprise(TKcSvcWCleEntreprise AEntreprise) override;
  void ModifierIndicatifTelephonePortableEntreprise(TKcSvcWCleEntreprise AEntreprise, const std::string& AIndicatif) override;
  TKcSvcWTableauChaines IndicatifsTelephonesPortablesTableauDEntreprises(const TKcSvcWTableauClesEntreprises& ATableau) override;
  std::string FaxEntreprise(TKcSvcWCleEntreprise AEntreprise) override;
  void ModifierFaxEntreprise(TKcSvcWCleEntreprise AEntreprise, const std::string& AFax) override;
  TKcSvcWTableauChaines FaxTableauDEntreprises(const TKcSvcWTableauClesEntreprises& ATableau) override;
  std::string APEEntreprise(TKcSvcWCleEntreprise AEntreprise) override;
  void ModifierAPEEntreprise(TKcSvcWCleEntreprise AEntreprise, const std::string& AAPE) override;
  TKcSvcWTableauChaines APETableauDEntreprises(const TKcSvcWTableauClesEntreprises& ATableau) override;
  // These fields describe the company's contact person, kept as plain text on the company and
  // reached by the company key. They are distinct from the supervisors, who have keys of their
  // own, so changing one of them names no supervisor.
  std::string NomResponsableEntreprise(TKcSvcWCleEntreprise AEntreprise) override;
  void ModifierNomResponsableEntreprise(TKcSvcWCleEntreprise AEntreprise, const std::string& ANom) override;
  TKcSvcWTableauChaines NomsResponsablesTableauDEntreprises(const TKcSvcWTableauClesEntreprises& ATableau) override;
  std::string PrenomResponsableEntreprise(TKcSvcWCleEntreprise AEntreprise) override;
  void ModifierPrenomResponsableEntreprise(TKcSvcWCleEntreprise AEntreprise, const std::string& APrenom) override;
  TKcSvcWTableauChaines PrenomsResponsablesTableauDEntreprises(const TKcSvcWTableauClesEntreprises& ATableau) override;
  std::string EMailResponsableEntreprise(TKcSvcWCleEntreprise AEntreprise) override;
  void ModifierEMailResponsableEntreprise(TKcSvcWCleEntreprise AEntreprise, const std::string& AEMail) override;
  TKcSvcWTableauChaines EMailsResponsablesTableauDEntreprises(const TKcSvcWTableauClesEntreprises& ATableau) override;
  std::string TelephoneFixeResponsableEntreprise(TKcSvcWCleEntreprise AEntreprise) override;
  void ModifierTelephoneFixeResponsableEntreprise(TKcSvcWCleEntreprise AEntreprise, const std::string& ATelephoneFixe) override;
  TKcSvcWTableauChaines TelephonesFixesResponsablesTableauDEntreprises(const TKcSvcWTableauClesEntreprises& ATableau) override;
  std::string TelephonePortableResponsableEntreprise(TKcSvcWCleEntreprise AEntreprise) override;
  void ModifierTelephonePortableResponsableEntreprise(TKcSvcWCleEntreprise AEntreprise, const std::string& ATelephonePortable) override;
  TKcSvcWTableauChaines TelephonesPortablesResponsablesTableauDEntreprises(const TKcSvcWTableauClesEntreprises& ATableau) override;
  std::string IndicatifTelephonePortableResponsableEntreprise(TKcSvcWCleEntreprise AEntreprise) override;
  void ModifierIndicatifTelephonePortableResponsableEntreprise(TKcSvcWCleEntreprise AEntreprise, const std::string& AIndicatif) override;
  TKcSvcWTableauChaines IndicatifsTelephonesPortablesResponsablesTableauDEntreprises(const TKcSvcWTableauClesEntreprises& ATableau) override;
  std::string FaxResponsableEntreprise(TKcSvcWCleEntreprise AEntreprise) override;
  void ModifierFaxResponsableEntreprise(TKcSvcWCleEntreprise AEntreprise, const std::string& AFax) override;
  TKcSvcWTableauChaines FaxResponsablesTableauDEntreprises(const TKcSvcWTableauClesEntreprises& ATableau) override;
  std::string VilleEntreprise(TKcSvcWCleEntreprise AEntreprise) override;
  void ModifierVilleEntreprise(TKcSvcWCleEntreprise AEntreprise, const std::string& AVille) override;
  TKcSvcWTableauChaines VillesTableauDEntreprises(const TKcSvcWTableauClesEntreprises& ATableau) override;
  std::string PaysEntreprise(TKcSvcWCleEntreprise AEntreprise) override;
  void ModifierPaysEntreprise(TKcSvcWCleEntreprise AEntreprise, const std::string& APays) override;
  TKcSvcWTableauChaines PaysTableauDEntreprises(const TKcSvcWTableauClesEntreprises& ATableau) override;
  std::string ProvinceEntreprise(TKcSvcWCleEntreprise AEntreprise) override;
  void ModifierProvinceEntreprise(TKcSvcWCleEntreprise AEntreprise, const std::string& AProvince) override;
  TKcSvcWTableauChaines ProvincesTableauDEntreprises(const TKcSvcWTableauClesEntreprises& ATableau) override;
  std::string ActiviteEntreprise(TKcSvcWCleEntreprise AEntreprise) override;
  void ModifierActiviteEntreprise(TKcSvcWCleEntreprise AEntreprise, const std::string& AActivite) override;
  TKcSvcWTableauChaines ActivitesTableauDEntreprises(const TKcSvcWTableauClesEntreprises& ATableau) override;
  std::string CiviliteResponsableEntreprise(TKcSvcWCleEntreprise AEntreprise) override;
  void ModifierCiviliteResponsableEntreprise(TKcSvcWCleEntreprise AEntreprise, const std::string& ACivilite) override;
  TKcSvcWTableauChaines CivilitesResponsablesTableauDEntreprises(const TKcSvcWTableauClesEntreprises& ATableau) override;
  std::string FonctionResponsableEntreprise(TKcSvcWCleEntreprise AEntreprise) override;
  void ModifierFonctionResponsableEntreprise(TKcSvcWCleEntreprise AEntreprise, const std::string& AFonctionResponsable) override;
  TKcSvcWTableauChaines FonctionsResponsablesTableauDEntreprises(const TKcSvcWTableauClesEntreprises& ATableau) override;
  // The owner is read as a single string, although the Modifier takes the surname and first name
  // as two arguments. What is read here can't be passed back unchanged to the writer.
  std::string ProprietaireEntreprise(TKcSvcWCleEntreprise AEntreprise) override;
  // Both strings have the same type, so swapping them compiles without a warning. The order is
  // surname, then first name, as in CreerMaitreStage.
  void ModifierProprietaireEntreprise(TKcSvcWCleEntreprise AEntreprise, const std::string& ANomProprietaire, const std::string& APrenomProprietaire) override;
  TKcSvcWTableauChaines ProprietairesTableauDEntreprises(const TKcSvcWTableauClesEntreprises& ATableau) override;
  // The supervisor's fields repeat the trio used for companies, this time on supervisor keys. The
  // key types are named separately in the signatures, and the tables as well, so take care to keep
  // the type that goes with the entity.
  std::string NomMaitreStage(TKcSvcWCleMaitreStage AMaitreStage) override;
  void ModifierNomMaitreStage(TKcSvcWCleMaitreStage AMaitreStage, const std::string& ANom) override;
  TKcSvcWTableauChaines NomsTableauDeMaitresStage(const TKcSvcWTableauClesMaitresStage& ATableau) override;
  std::string PrenomMaitreStage(TKcSvcWCleMaitreStage AMaitreStage) override;
  void ModifierPrenomMaitreStage(TKcSvcWCleMaitreStage AMaitreStage, const std::string& APrenom) override;
  TKcSvcWTableauChaines PrenomsTableauDeMaitresStage(const TKcSvcWTableauClesMaitresStage& ATableau) override;
  std::string EMailMaitreStage(TKcSvcWCleMaitreStage AMaitreStage) override;
  void ModifierEMailMaitreStage(TKcSvcWCleMaitreStage AMaitreStage, const std::string& AEMail) override;
  TKcSvcWTableauChaines EMailsTableauDeMaitresStage(const TKcSvcWTableauClesMaitresStage& ATableau) override;
  std::string TelephoneFixeMaitreStage(TKcSvcWCleMaitreStage AMaitreStage) override;
  void ModifierTelephoneFixeMaitreStage(TKcSvcWCleMaitreStage AMaitreStage, const std::string& ATelephoneFixe) override;
  TKcSvcWTableauChaines TelephonesFixesTableauDeMaitresStage(const TKcSvcWTableauClesMaitresStage& ATableau) override;
  std::string TelephonePortableMaitreStage(TKcSvcWCleMaitreStage AMaitreStage) override;
  void ModifierTelephonePortableMaitreStage(TKcSvcWCleMaitreStage AMaitreStage, const std::string& ATelephonePortable) override;
  TKcSvcWTableauChaines TelephonesPortablesTableauDeMaitresStage(const TKcSvcWTableauClesMaitresStage& ATableau) override;
  std::string IndicatifTelephonePortableMaitreStage(TKcSvcWCleMaitreStage AMaitreStage) override;
  void ModifierIndicatifTelephonePortableMaitreStage(TKcSvcWCleMaitreStage AMaitreStage, const std::string& AIndicatif) override;
  TKcSvcWTableauChaines IndicatifsTelephonesPortablesTableauDeMaitresStage(const TKcSvcWTableauClesMaitresStage& ATableau) override;
  std::string FaxMaitreStage(TKcSvcWCleMaitreStage AMaitreStage) override;
  void ModifierFaxMaitreStage(TKcSvcWCleMaitreStage AMaitreStage, const std::string& AFax) override;
  TKcSvcWTableauChaines FaxTableauDeMaitresStage(const TKcSvcWTableauClesMaitresStage& ATableau) override;
  std::string CiviliteMaitreStage(TKcSvcWCleMaitreStage AMaitreStage) override;
  void ModifierCiviliteMaitreStage(TKcSvcWCleMaitreStage AMaitreStage, const std::string& ACivilite) override;
  TKcSvcWTableauChaines CivilitesTableauDeMaitresStage(const TKcSvcWTableauClesMaitresStage& ATableau) override;
  std::string FonctionMaitreStage(TKcSvcWCleMaitreStage AMaitreStage) override;
  void ModifierFonctionMaitreStage(TKcSvcWCleMaitreStage AMaitreStage, const std::string& AFonction) override;
  TKcSvcWTableauChaines FonctionsTableauDeMaitresStage(const TKcSvcWTableauClesMaitresStage& ATableau) override;
  // The one field of a supervisor that is a key instead of text. The result can be passed directly
  // to the company methods, for example to RaisonSocialeEntreprise to get the name.
  TKcSvcWCleEntreprise EntrepriseMaitreStage(TKcSvcWCleMaitreStage AMaitreStage) override;
  void ModifierEntrepriseMaitreStage(TKcSvcWCleMaitreStage AMaitreStage, TKcSvcWCleEntreprise AEntreprise) override;
  // Gives company keys for a table of supervisors. Several supervisors may belong to one company,
  // so a caller should expect the same key more than once if the result follows the input entry by
  // entry.
  TKcSvcWTableauClesEntreprises EntreprisesTableauDeMaitresStage(const TKcSvcWTableauClesMaitresStage& ATableau) override;
  std::string ProprietaireMaitreStage(TKcSvcWCleMaitreStage AMaitreStage) override;
  // Takes the owner as surname then first name, while the reader above gives one string, as for
  // companies.
  void ModifierProprietaireMaitreStage(TKcSvcWCleMaitreStage AMaitreStage, const std::string& ANomProprietaire, const std::string& APrenomProprietaire) override;
  TKcSvcWTableauChaines ProprietairesTableauDeMaitresStage(const TKcSvcWTableauClesMaitresStage& ATableau) override;
  // Here come the fields of companies, supervisors and internships.
  // Fields of an internship (SvcWStagesStage.cpp).
  TKcSvcWCleEtudiant EtudiantDuStage(TKcSvcWCleStage AStage) override;
  // Replaces the student of an existing internship. There is no Enlever method for the student,
  // which agrees with both creation methods requiring one.
  void ModifierEtudiantDuStage(TKcSvcWCleStage AStage, TKcSvcWCleEtudiant AEtudiant) override;
  TKcSvcWTableauClesEtudiants EtudiantsTableauDeStages(const TKcSvcWTableauClesStages& ATableau) override;
  // An internship can be created without a company through CreerStage, so this reader has to cope
  // with an internship where none has been given.
  TKcSvcWCleEntreprise EntrepriseDuStage(TKcSvcWCleStage AStage) override;
  // The company of the internship and that of its supervisor are two separate links: this call
  // carries no supervisor, and ModifierMaitreStageDuStage carries no company. When both change,
  // two calls are needed, and their order matters if the definitions compare the two.
  void ModifierEntrepriseDuStage(TKcSvcWCleStage AStage, TKcSvcWCleEntreprise AEntreprise) override;
  TKcSvcWTableauClesEntreprises EntreprisesTableauDeStages(const TKcSvcWTableauClesStages& ATableau) override;
  TKcSvcWCleMaitreStage MaitreStageDuStage(TKcSvcWCleStage AStage) override;
  void ModifierMaitreStageDuStage(TKcSvcWCleStage AStage, TKcSvcWCleMaitreStage AMaitreStage) override;
  TKcSvcWTableauClesMaitresStage MaitresStageTableauDeStages(const TKcSvcWTableauClesStages& ATableau) override;
  // The tutor and the teacher in charge use the same key type, so the compiler can't catch one
  // passed for the other. Only the method name tells the two roles apart.
  TKcSvcWCleEnseignant EnseignantTuteurDuStage(TKcSvcWCleStage AStage) override;
  void ModifierEnseignantTuteurDuStage(TKcSvcWCleStage AStage, TKcSvcWCleEnseignant AEnseignantTuteur) override;
  TKcSvcWTableauClesEnseignants EnseignantsTuteursTableauDeStages(const TKcSvcWTableauClesStages& ATableau) override;
  TKcSvcWCleEnseignant EnseignantResponsableDuStage(TKcSvcWCleStage AStage) override;
  void ModifierEnseignantResponsableDuStage(TKcSvcWCleStage AStage, TKcSvcWCleEnseignant AEnseignantResponsable) override;
  TKcSvcWTableauClesEnseignants EnseignantsResponsablesTableauDeStages(const TKcSvcWTableauClesStages& ATableau) override;
  // Supervisor, tutor and teacher in charge are the links that can be removed without a
  // replacement. Student and company have no such method and can only be replaced.
  void EnleverMaitreStageDuStage(TKcSvcWCleStage AStage) override;
  void EnleverEnseignantTuteurDuStage(TKcSvcWCleStage AStage) override;
  void EnleverEnseignantResponsableDuStage(TKcSvcWCleStage AStage) override;
  std::string SujetDuStage(TKcSvcWCleStage AStage) override;
  void ModifierSujetDuStage(TKcSvcWCleStage AStage, const std::string& ASujet) override;
  TKcSvcWTableauChaines SujetsTableauDeStages(const TKcSvcWTableauClesStages& ATableau) override;
  // The amount is a double and comes without its currency, which DeviseDuStage gives. Amounts from
  // a table of internships can't be added up before their currencies have been compared.
  double RemunerationDuStage(TKcSvcWCleStage AStage) override;
  void ModifierRemunerationDuStage(TKcSvcWCleStage AStage, double ARemuneration) override;
  TKcSvcWTableauDecimaux RemunerationsTableauDeStages(const TKcSvcWTableauClesStages& ATableau) override;
  TKcSvcWDevise DeviseDuStage(TKcSvcWCleStage AStage) override;
  // Passes a currency and no amount, so any conversion is up to the caller: to turn a pay into
  // another currency, it sends the new amount through ModifierRemunerationDuStage as well.
  void ModifierDeviseDuStage(TKcSvcWCleStage AStage, TKcSvcWDevise ADevise) override;
  TKcSvcWTableauDevises DevisesTableauDeStages(const TKcSvcWTableauClesStages& ATableau) override;
  // An internship may hold several periods, hence a table of intervals for a single key. Unlike
  // the simple fields, periods have no Modifier and no batch reader: they are added and removed
  // one at a time.
  TKcSvcWTableauTypesIntervalles DatesDuStage(TKcSvcWCleStage AStage) override;
  void AjouterPeriodeAuStage(TKcSvcWCleStage AStage, TDateSoap ADateDebut, TDateSoap ADateFin) override;
  // A period has no key, so its start and end dates together designate it. Changing a period means
  // removing it by its old dates and adding it with the new ones.
  void EnleverPeriodeAuStage(TKcSvcWCleStage AStage, TDateSoap ADateDebut, TDateSoap ADateFin) override;
  TKcSvcWTableauChaines AvantagesDuStage(TKcSvcWCleStage AStage) override;
  void AjouterAvantageDuStage(TKcSvcWCleStage AStage, const std::string& AAvantage) override;
  // A benefit is designated by its own text, as it has no key. A caller should pass the string as
  // AvantagesDuStage returned it; correcting a spelling takes a removal and an addition.
  void EnleverAvantageDuStage(TKcSvcWCleStage AStage, const std::string& AAvantage) override;
  // The sorts take their table by const reference and return another one, so the caller's order is
  // left as it was and the result must be used. They work on the keys handed in, which lets a
  // caller sort the outcome of a lookup or a validity filter and not just a full list.
  TKcSvcWTableauClesEntreprises TrierTableauDEntreprisesParCle(const TKcSvcWTableauClesEntreprises& ATableau) override;
  TKcSvcWTableauClesEntreprises TrierTableauDEntreprisesParRaisonSociale(const TKcSvcWTableauClesEntreprises& ATableau) override;
  TKcSvcWTableauClesMaitresStage TrierTableauDeMaitresStageParCle(const TKcSvcWTableauClesMaitresStage& ATableau) override;
  // Sorts on surname, first name and company, the same three values that
  // AccederMaitreStageParNomPrenomEtEntreprise searches by. The next method sorts on the company
  // alone.
  TKcSvcWTableauClesMaitresStage TrierTableauDeMaitresStageParNomPrenomEtEntreprise(const TKcSvcWTableauClesMaitresStage& ATableau) override;
  TKcSvcWTableauClesMaitresStage TrierTableauDeMaitresStageParEntreprise(const TKcSvcWTableauClesMaitresStage& ATableau) override;
  TKcSvcWTableauClesStages TrierTableauDeStagesParCle(const TKcSvcWTableauClesStages& ATableau) override;
  // The sort criterion is not in the table, which holds internship keys only, so the company has
  // to be fetched for each internship. One created by CreerStage may have none yet, and the
  // comparison must still give it a consistent place.
  TKcSvcWTableauClesStages TrierTableauDeStagesParEntreprise(const TKcSvcWTableauClesStages& ATableau) override;
  TKcSvcWTableauClesStages TrierTableauDeStagesParEtudiant(const TKcSvcWTableauClesStages& ATableau) override;

 private:
  // The published base behind the root; raises when there is none.
  TBaseXiKC& Base() const;
};

// The check of a company's name: not empty, no blank at an end, at most 30.
void VerifierRaisonSociale(const std::string& raisonSociale);

}  // namespace kc
