// The business-service interfaces declared in model/services/: identities,
// method orders, descriptions, and a call through the generated proxy and
// dispatcher.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/InitialisationCore.h"
#include "core/rpc/ExecuteurServiceInvocable.h"
#include "core/rpc/ServiceInvocable.h"
#include "core/stream/BinaryFormatter.h"
#include "core/stream/Resultat.h"
#include "core/stream/Stream.h"
#include "model/services/AbsenceEleve_idl.h"
#include "model/services/AnnulationCours_idl.h"
#include "model/services/Appel_idl.h"
#include "model/services/AutorisationProfesseur_idl.h"
#include "model/services/Calendrier_idl.h"
#include "model/services/Commun_idl.h"
#include "model/services/Cours_idl.h"
#include "model/services/Cursus_idl.h"
#include "model/services/DemandeReservation_idl.h"
#include "model/services/DemiPension_idl.h"
#include "model/services/Devoirs_idl.h"
#include "model/services/Documents_idl.h"
#include "model/services/Eleve_idl.h"
#include "model/services/Entreprise_idl.h"
#include "model/services/Etablissement_idl.h"
#include "model/services/Famille_idl.h"
#include "model/services/FichierExterne_idl.h"
#include "model/services/ImportExport_idl.h"
#include "model/services/JoursFeries_idl.h"
#include "model/services/Libelles_idl.h"
#include "model/services/ListesReference_idl.h"
#include "model/services/Maquettes_idl.h"
#include "model/services/Matiere_idl.h"
#include "model/services/Messagerie_idl.h"
#include "model/services/ModeleCours_idl.h"
#include "model/services/ModuleNotation_idl.h"
#include "model/services/MotifAbsence_idl.h"
#include "model/services/MotifAnnulation_idl.h"
#include "model/services/Oral_idl.h"
#include "model/services/Parametres_idl.h"
#include "model/services/Partition_idl.h"
#include "model/services/PeriodeNotation_idl.h"
#include "model/services/Periode_idl.h"
#include "model/services/Personnel_idl.h"
#include "model/services/Photo_idl.h"
#include "model/services/Ponderations_idl.h"
#include "model/services/Produits_idl.h"
#include "model/services/ProfilsMessagerie_idl.h"
#include "model/services/Programmes_idl.h"
#include "model/services/Publication_idl.h"
#include "model/services/Responsable_idl.h"
#include "model/services/Ressource_idl.h"
#include "model/services/ServeurDonnees_idl.h"
#include "model/services/ServiceNotation_idl.h"
#include "model/services/Site_idl.h"
#include "model/services/Stage_idl.h"
#include "model/services/StatutProfesseur_idl.h"
#include "model/services/Utilisateurs_idl.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_services_catalogue_services {

using namespace kc;

namespace {

// Turns a list of integers into raw bytes, each narrowed to one char, so 0x80 becomes the single
// byte 80. Zero bytes are pushed like the others, which a C string literal joined with + would not
// allow, since it ends at its first zero.
std::string Octets(std::initializer_list<int> o) {
  // Grows one byte per list element, so the result has exactly as many bytes as the list; an empty
  // list gives an empty string.
  std::string s;
  for (int b : o) s.push_back(static_cast<char>(b));
  return s;
}

// One row of the stricter table: what the identity test expects of an interface whose GUID is
// fixed in advance. The row refers to the descriptor and does not copy it.
struct TInterfaceAttendue {
  // Kept as a reference because other tests compare descriptors by address. That works as long as
  // InfoType() of one interface names the same object at every call.
  const TInfoTypeService& type;
  // Braced text form, turned into a TGUID in the test, so the comparison is made on the parsed
  // value and not on the spelling.
  const char* guid;
  // The count includes inherited operations: IServiceClasse has 74, the 66 of IServiceRessource
  // followed by its own 8. Adding an operation to the base therefore changes this number for every
  // leaf too.
  size_t nombre;  // operations after the three of IInterface
  // For a resource leaf this is the first inherited operation, CreerRessource, and not the leaf's
  // own Creer, which comes after the 66 shared ones.
  const char* premiere;
  // Together with the count, the last name catches an operation appended or moved to the end. With
  // a single operation it equals the first, as for IServiceDocumentDeStageServeur.
  const char* derniere;
};

// Written from the operation tables: identities, counts, first and last
// operations.
const TInterfaceAttendue kAttendus[] = {
    {IServiceRessource::InfoType(), "{32B01E50-A3AD-4153-90CA-120E403F01B4}", 66, "CreerRessource",
     "RepartirTDDePartitionDansRegroupement"},
    {IServiceClasse::InfoType(), "{00FD83B8-2466-4365-9788-9B0026804D9A}", 74, "CreerRessource",
     "RepartirLesEtudiantsDansLesPartitions"},
    {IServiceGroupe::InfoType(), "{49E4D733-8DBF-4F74-802A-9A08FB2734DD}", 70, "CreerRessource", "TransfererComposante"},
    {IServiceOption::InfoType(), "{8C02A304-9C44-4C44-95C2-4A55D3D824A9}", 68, "CreerRessource",
     "CreerPourTableauPartition"},
    {IServiceProfesseur::InfoType(), "{C6CFAD7C-32E8-4F63-8633-0A638E9BA26C}", 125, "CreerRessource",
     "SupprimerAffectationsCoutPromo"},
    {IServiceSalle::InfoType(), "{035F3226-642E-4B20-B07A-2A31A895EEFF}", 76, "CreerRessource",
     "ModifierCoutHoraireTableau"},
    {IServiceTD::InfoType(), "{E059EF90-27A0-4B33-91CB-8AAC9449CBF5}", 68, "CreerRessource",
     "CreerPourTableauPartition"},
    {IServiceCours::InfoType(), "{0B325C63-CA36-42AB-A33F-60A3514733AC}", 64, "Creer",
     "RemplacerSallesParGroupeDeSalle"},
    {IServiceEleve::InfoType(), "{C5C4A63A-79CB-4F2A-A4AC-56FDD62504F7}", 78, "Creer",
     "SupprimerTableauRelationsRessourceEleve"},
    {IServiceFichierExterne::InfoType(), "{44463C4F-FEC3-44CD-BB37-4CEAABCFACB1}", 14, "CreerFichier",
     "SupprimerArticle"},
    {IServiceAppel::InfoType(), "{D6BCE6A2-716C-4943-A2BA-90752AF622E5}", 4, "CreerSurModele",
     "SupprimerTableau"},
    {IServiceDemiPension::InfoType(), "{C2F123DC-D14F-4CBB-8F8C-38690E1C7882}", 11, "ModifierActivation",
     "ModifierPausePlace"},
    {IServiceEleveHistorique::InfoType(), "{068FEB9F-3ACE-46DA-A8BE-36F1D3169596}", 2, "Creer",
     "Supprimer"},
    {IServiceEntreprise::InfoType(), "{3211DB19-9C77-4213-9246-52F2CF091A7B}", 29, "Creer",
     "ModifierFaxResponsable"},
    {IServiceActiviteEntreprise::InfoType(), "{95603289-C993-44F7-ABFC-9D696B61BADB}", 3, "Ajouter",
     "Supprimer"},
    {IServiceFonctionDansEntreprise::InfoType(), "{2D28B893-1F44-4D9E-9A5F-F0B51AFE2C0E}", 3, "Ajouter",
     "Supprimer"},
    {IServiceEtablissement::InfoType(), "{5D981312-A820-4519-BA00-D48C38EBEC75}", 13, "Creer",
     "ModifierNumeroHebergement"},
    {IServiceGenreEtablissement::InfoType(), "{BDABB81C-79A7-4C2A-B9D7-EA5EA7173EA2}", 4, "CreerSurModele",
     "Supprimer"},
    {IServiceFamille::InfoType(), "{F03530BA-EA0E-4920-A2B7-0D5319A62EF5}", 17, "Creer",
     "EnleverGenre"},
    {IServiceSousFamille::InfoType(), "{356D8E0B-A15E-4B5B-88DF-76707D440E9B}", 4, "Creer",
     "SupprimerTableau"},
    {IServiceAssurance::InfoType(), "{0D25AF6C-ACD5-479D-ADDB-0F603140336D}", 4, "Creer",
     "SupprimerTableau"},
    {IServiceMutuelle::InfoType(), "{67CC4150-4039-4FCF-A1A7-5A2220298C0A}", 4, "Creer",
     "SupprimerTableau"},
    {IServiceMotifCotisation::InfoType(), "{B3A6858F-D715-47D1-9773-59CEDCE8B0E3}", 4, "Creer",
     "SupprimerTableau"},
    {IServiceModaliteAdmission::InfoType(), "{75F9AD60-E068-439A-9390-32176A29EC57}", 3, "Creer",
     "Supprimer"},
    {IServiceCivilite::InfoType(), "{2ED23631-3E7F-4261-ACFE-FDB56C96266A}", 4, "Creer",
     "SupprimerTableau"},
    {IServiceAvantageEnNature::InfoType(), "{6266D89B-6729-4731-94D3-FD8F417BCA8B}", 4, "Creer",
     "SupprimerTableau"},
    {IServiceProfession::InfoType(), "{ECBA8CB8-65D7-4AE7-8FA6-DB45B9BC98E7}", 5, "CreerSurModele",
     "SupprimerTableau"},
    {IServiceSituation::InfoType(), "{134B882E-F4A9-4A64-899E-5A41E9AA1A12}", 5, "CreerSurModele",
     "SupprimerTableau"},
    {IServiceLienParente::InfoType(), "{47AA8B82-B110-4DCE-BA9C-756445397080}", 6, "CreerSurModele",
     "SupprimerTableau"},
    {IServiceProvince::InfoType(), "{718E1DA2-3071-4B38-BEEA-DC3E90ADA3CF}", 3, "Creer",
     "Supprimer"},
    {IServicePays::InfoType(), "{15B164AB-976E-43F3-A412-CD2221F87899}", 5, "Creer",
     "Supprimer"},
    {IServiceLieu::InfoType(), "{0563B111-8A78-4063-97FD-7126BEBDF7D4}", 5, "Creer",
     "Supprimer"},
    {IServiceMatiere::InfoType(), "{732C38A1-BD26-4647-B21C-B8E4D4F44771}", 21, "Creer",
     "SupprimerTableau"},
    {IServiceMotifAbsence::InfoType(), "{9FAE80E3-EA11-47D6-B5D5-2A6E2D9C4FEA}", 15, "CreerSurModele",
     "SupprimerTableau"},
    {IServicePartition::InfoType(), "{8D5193C2-0D77-40F7-81B5-27C99611F202}", 7, "Creer",
     "SupprimerTableau"},
    {IServicePersonnel::InfoType(), "{0EFB5631-7A9D-4D5D-A7D0-9B756F92D623}", 22, "Creer",
     "EffacerIdentifiantCASTableau"},
    {IServicePhoto::InfoType(), "{000E7230-D1D8-4135-A2E9-CD4B254143DB}", 4, "CreerEtAffecterPhotoIndividu",
     "SupprimerPhotosTableauIndividus"},
    {IServicePhotoServeur::InfoType(), "{9F4CB6A0-A20A-423C-A8B3-844AEFA83390}", 3, "LirePhotoIndividu",
     "FiltrerIndividusAvecPhoto"},
    {IServiceResponsable::InfoType(), "{B6BE6F80-F2FB-4A30-80D3-8EEB35339204}", 28, "CreerSurModele",
     "ModifierMotDePasseDuTableau"},
    {IServiceRelationEleveResponsable::InfoType(), "{E8167A32-316E-418D-ACCE-6EFABF63E716}", 6, "CreerSurModele",
     "SupprimerTableau"},
    {IServiceStage::InfoType(), "{5C34327E-E48D-42EB-8EB4-EB07081CCD27}", 23, "CreerStage",
     "ModifierAvantagesEnNatureTableau"},
    {IServiceMaitreDeStage::InfoType(), "{68487AD3-7ECE-4BA3-A119-D017D65BB2B0}", 15, "Creer",
     "ModifierProprietaireTableau"},
    {IServiceDocumentDeStage::InfoType(), "{EAD4C607-D7FA-4D07-AF57-FDC9D6CCCEC3}", 4, "Creer",
     "SupprimerTableau"},
    {IServiceDocumentDeStageServeur::InfoType(), "{6158A47C-EF3C-488A-B370-076C7FCFC113}", 1, "RecupererDocumentDeStageClient",
     "RecupererDocumentDeStageClient"},
    {IServiceServeurDonnees::InfoType(), "{BDA51CA6-C2B0-4474-AC85-D051EC15A47E}", 11, "Creer", "Supprimer"},
    {IServiceServeurSecondaire::InfoType(), "{F8ACB6FC-5761-41FD-ABA9-C9E725C5EE16}", 11, "Creer", "Supprimer"},
    {IServiceStatutProfesseur::InfoType(), "{00467D1A-B16F-4254-AB2C-D1D2388CB62A}", 14, "Creer",
     "SupprimerTableau"},
};

// Interfaces whose GUID is ours: counts and ends only.
struct TInterfaceNotreGuid {
  // A reference for the same reason as in TInterfaceAttendue: Tous() hands out the address of this
  // very descriptor.
  const TInfoTypeService& type;
  // Counted the same way as in the first table, without the three operations of IInterface.
  size_t nombre;
  // Compared by content with the name at position 0 of the descriptor.
  const char* premiere;
  // Compared with the final name of the descriptor, so a new operation added at the end needs both
  // this field and the count updated.
  const char* derniere;
};
// A new interface belongs in this table or in kAttendus, and in only one of them. Being listed is
// what brings it into Tous(), and through it into the checks on unique GUIDs, special rights and
// serialisation.
const TInterfaceNotreGuid kNotres[] = {
    {IServiceDemandeReservation::InfoType(), 11, "CreerSansCourExistant", "AjouterSalleDansCoursAssocie"},
    {IServiceCoutHoraire::InfoType(), 4, "Creer", "SupprimerTableau"},
    {IServiceRegroupementCours::InfoType(), 2, "Creer", "Supprimer"},
    {IServicePonderation::InfoType(), 4, "CreerPonderation", "SupprimerTableauPonderations"},
    {IServiceIncompatibiliteMatieres::InfoType(), 5, "Creer", "SupprimerTableau"},
    {IServiceJourFerie::InfoType(), 4, "Ajouter", "SupprimerHorsDates"},
    {IServiceModeleCours::InfoType(), 24, "Creer", "SupprimerTableau"},
    {IServiceMotifAnnulation::InfoType(), 11, "Creer", "SupprimerTableau"},
    {IServiceSite::InfoType(), 10, "Creer", "Supprimer"},
    {IServicePeriode::InfoType(), 8, "Creer", "SupprimerTableau"},
    {IServiceTypologieCours::InfoType(), 5, "Creer", "SupprimerTableau"},
    {IServiceLibelleHeure::InfoType(), 10, "ModifierHoraire", "ModifierTableauVisibleImpressionPlanning"},
    {IServiceLibelleSequence::InfoType(), 10, "ModifierLibelle", "ModifierTableauVisibleImpressionPlanning"},
    {IServiceAbsenceEleve::InfoType(), 24, "AjouterPeriode", "SupprimerTableau"},
    {IServiceAnnulationCours::InfoType(), 5, "ModifierMotif", "SupprimerTableau"},
    {IServiceCalendrier::InfoType(), 9, "Creer", "SupprimerTableau"},
    {IServiceParametresConfiguration::InfoType(), 15, "ModifierLienSelonElevesAutresClasses", "ModifierDeviseCoutHoraire"},
    {IServiceParametresIndispoParDefaut::InfoType(), 1, "ModifierIndispoParDefaut", "ModifierIndispoParDefaut"},
    {IServiceParametresNotation::InfoType(), 8, "ModifierBaremeNotation", "ModifierMatiereSousService"},
    {IServiceParametresPropriete::InfoType(), 2, "ModifierVersionHebergee", "ModifierVerificationBaseNecessaire"},
    {IServiceParametresStatutProfesseur::InfoType(), 7, "ModifierNbMoisParDefaut", "ModifierMaxHSA"},
    {IServiceParametresTemps::InfoType(), 4, "ModifierPremiereDate", "CloturerLesSemainesEcoulees"},
    {IServiceArchivage::InfoType(), 10, "ModifierArchivageActif", "ModifierParametres"},
    {IServiceSauvegarde::InfoType(), 6, "ModifierSauvegardeActive", "ModifierParametres"},
    {IServiceFichierParametreUtilisateur::InfoType(), 2, "SupprimerFichierParametreUtilisateur", "SupprimerFichierParametreImpression"},
    {IServiceRapportDImport::InfoType(), 4, "Creer", "RecupererStreamFichier"},
    {IServiceSourceImportAuto::InfoType(), 3, "Creer", "Supprimer"},
    {IServiceGroupeUtilisateurs::InfoType(), 8, "Creer", "Supprimer"},
    {IServiceUtilisateur::InfoType(), 16, "Creer", "Supprimer"},
    {IServiceAffectationUtilisateur::InfoType(), 3, "Creer", "Supprimer"},
    {IServiceEtatServeurSecondaire::InfoType(), 1, "ServeurSecondaireLance", "ServeurSecondaireLance"},
    {IServiceBasePubliee::InfoType(), 1, "IdentifiantsReseauxBasePubliee", "IdentifiantsReseauxBasePubliee"},
    {IServiceInfosServeur::InfoType(), 2, "GetInfosClientsConnectes", "DeconnecterClientConnecte"},
    {IServiceProfilsMessagerie::InfoType(), 4, "RecupererListe", "SupprimerProfil"},
    {IServiceAutorisationProfesseur::InfoType(), 5, "CreerSurModele", "SupprimerTableau"},
    {IServiceMaquetteBulletin::InfoType(), 31, "Creer", "ModifierNumeroSignatureTableau"},
    {IServiceMaquetteReleve::InfoType(), 26, "Creer", "ModifierNumeroSignatureTableau"},
    {IServiceServiceNotation::InfoType(), 31, "Creer", "Supprimer"},
    {IServicePeriodeNotation::InfoType(), 23, "Creer", "CloturerPeriodesEcoulees"},
    {IServiceCalendrierNotation::InfoType(), 6, "Creer", "Supprimer"},
    {IServiceDevoir::InfoType(), 18, "CreerSimple", "SupprimerTableau"},
    {IServiceNoteDEleve::InfoType(), 3, "Creer", "Supprimer"},
    {IServiceAppreciation::InfoType(), 4, "Creer", "SupprimerTableau"},
    {IServiceGenreNotation::InfoType(), 3, "ModifierLibelle", "ModifierAbreviation"},
    {IServiceCalendrierNotationHistorique::InfoType(), 2, "Creer", "Supprimer"},
    {IServicePeriodeNotationHistorique::InfoType(), 2, "Creer", "Supprimer"},
    {IServiceServiceNotationHistorique::InfoType(), 2, "Creer", "Supprimer"},
    {IServiceMoyenneHistorique::InfoType(), 2, "Creer", "Supprimer"},
    {IServiceOral::InfoType(), 7, "CreerAvecCoursExistant", "SupprimerRelationOralEleve"},
    {IServiceCursus::InfoType(), 15, "Creer", "Enlever"},
    {IServiceMatiereCursus::InfoType(), 18, "CreerLibelle", "EnleverTableauApportsCursus"},
    {IServiceRessourceCursus::InfoType(), 12, "AffecterUnCursusALaRessource", "ModifierCursusDeRessourcePourPeriode"},
    {IServiceModule::InfoType(), 10, "Creer", "SupprimerTableau"},
    {IServiceModuleNotation::InfoType(), 11, "Creer", "Supprimer"},
    {IServiceDecision::InfoType(), 4, "Creer", "SupprimerTableau"},
    {IServiceModuleNotationHistorique::InfoType(), 4, "Creer", "SupprimerAnneeDeRessource"},
    {IServiceRessourceHistorique::InfoType(), 2, "Creer", "Supprimer"},
    {IServiceRelationHistoriqueRessourceEleve::InfoType(), 3, "Creer", "Supprimer"},
    {IServiceRelationHistoriqueRessourcePeriodeNotation::InfoType(), 3, "Creer", "Supprimer"},
    {IServiceRelationHistoriquePeriodeNotationModuleNotation::InfoType(), 2, "Creer", "Supprimer"},
    {IServiceRelationHistoriquePeriodeNotationServiceNotation::InfoType(), 2, "Creer", "Supprimer"},
    {IServiceRelationHistoriqueServiceNotationModuleNotation::InfoType(), 2, "Creer", "Supprimer"},
    {IServiceProgramme::InfoType(), 7, "Creer", "EnleverLeServiceAssocieI"},
    {IServiceProgrammeContenu::InfoType(), 11, "Creer", "EnleverURLs"},
    {IServiceAdministreUtilisateur::InfoType(), 4, "SynchroniserGeneral", "SynchroniserPersonnel"},
    {IServiceAuthentifiant::InfoType(), 9, "Creer", "SupprimerTableau"},
    {IServiceCopieGroupeUtilisateur::InfoType(), 4, "Creer", "SupprimerTableau"},
    {IServiceCopieUtilisateur::InfoType(), 5, "Creer", "TransfererLesDonneesProprietairesA"},
    {IServiceExportICAL::InfoType(), 10, "ModifierRepertoire", "ModifierParametres"},
    {IServiceExportCarnelis::InfoType(), 7, "ModifierRepertoire", "ModifierParametres"},
    {IServiceExportSQL::InfoType(), 9, "ModifierRepertoire", "ModifierParametres"},
    {IServiceExportTexte::InfoType(), 9, "ModifierNomFormat", "ModifierParametres"},
    {IServiceImportSQL::InfoType(), 6, "ModifierNomFormat", "ModifierParametres"},
    {IServiceImportTexte::InfoType(), 7, "ModifierNomFormat", "ModifierParametres"},
    {IServiceDocumentJoint::InfoType(), 6, "Creer", "SupprimerTableau"},
    {IServiceDocumentJointServeur::InfoType(), 1, "RecupererDocumentJointClient", "RecupererDocumentJointClient"},
    {IServiceFormatImpression::InfoType(), 7, "Creer", "VerifierStreamFichier"},
    {IServiceLettreEnvoyeeCP::InfoType(), 10, "ModifierLettreType", "SupprimerToutes"},
    {IServiceLettreEnvoyee::InfoType(), 12, "ModifierLettreType", "GererSuppressionCibleOuDestinataire"},
    {IServiceLettreEnvoyeeServeur::InfoType(), 1, "RecupererStreamFichier", "RecupererStreamFichier"},
    {IServiceLettreTypeCP::InfoType(), 15, "ModifierNomFichier", "SupprimerToutes"},
    {IServiceLettreType::InfoType(), 17, "ModifierNomFichier", "ModifierCategorie"},
    {IServiceLettreTypeServeur::InfoType(), 1, "RecupererStreamFichier", "RecupererStreamFichier"},
    {IServiceMailTypeCP::InfoType(), 4, "ModifierLibelle", "Supprimer"},
    {IServiceMailType::InfoType(), 6, "ModifierLibelle", "Modifier"},
    {IServiceSMSTypeCP::InfoType(), 6, "ModifierLibelle", "Supprimer"},
    {IServiceSMSType::InfoType(), 10, "ModifierLibelle", "ModifierCategorie"},
    {IServiceSMSEnvoyeCP::InfoType(), 6, "ModifierSMSType", "SupprimerTous"},
    {IServiceSMSEnvoye::InfoType(), 8, "ModifierSMSType", "GererSuppressionCibleOuDestinataire"},
    {IServiceEnteteCP::InfoType(), 22, "Creer", "ModifierSurModele"},
    {IServiceEntete::InfoType(), 24, "Creer", "SupprimerTableau"},
    {IServiceSignatureCP::InfoType(), 4, "Creer", "_Supprimer"},
    {IServiceSignature::InfoType(), 5, "Creer", "Supprimer"},
    {IServiceModificationTraduction::InfoType(), 2, "ModifierAvecRemplacement", "ModifierOuAjouterTraductions"},
    {IServicePublicationSurInternet::InfoType(), 5, "Creer", "Supprimer"},
    {IServiceURL::InfoType(), 3, "Creer", "SupprimerTableau"},
    {IServicePanneauLumineux::InfoType(), 19, "Creer", "ModifierPublication"},
};

// Every interface of the catalogue.
std::vector<const TInfoTypeService*> Tous() {
  // Pointers and not copies, since a vector cannot hold references and the rights checks recognise
  // an interface by the address of its descriptor.
  std::vector<const TInfoTypeService*> tous;
  // The address taken is that of the object the reference names, the descriptor itself, and not
  // that of the table row.
  for (const TInterfaceAttendue& a : kAttendus) tous.push_back(&a.type);
  // The second table follows the first with no search for duplicates. An interface listed in both
  // would come out twice and fail the GUID test, its second insertion being refused.
  for (const TInterfaceNotreGuid& a : kNotres) tous.push_back(&a.type);
  // The order is that of the tables, so failures are reported in the order in which the rows are
  // written.
  return tous;
}

// Lists the operation names of an interface in descriptor order. Inherited operations come first,
// as the leaf tests check, and the three of IInterface are left out, so position k here is wire
// index k + 3.
std::vector<std::string> Noms(const TInfoTypeService& t) {
  // Names are copied into std::string so that comparisons with the literal tables go by content
  // and not by pointer.
  std::vector<std::string> noms;
  for (const TInfoMethodeType& m : t.Interface->Methodes) noms.push_back(m.Nom);
  return noms;
}

// The 66 operations of IServiceRessource, in interface order.
const char* const kRessource[66] = {
    "CreerRessource", "Dupliquer", "CreationAutomatiqueTDOptions", "AjouterLien", "AjouterLiensAvecTableau",
    "ModifierLibelleLong", "AjouterMatiere", "AjouterMatieresAuTableau", "AjouterProtectionsAuTableau", "Modifier",
    "ModifierNom", "ModifierNomTableau", "ModifierCode", "ModifierCodeTableau", "ModifierCouleurTableau",
    "ModifierMaxHeuresJour", "ModifierMHJDuTableau", "ModifierMHHDuTableau", "ModifierMaxHeuresHebdo",
    "ModifierEffectifDuTableau", "ModifierEffectifSaisi", "ModifierPublication", "ModifierPublicationTableau",
    "ModifierAccesLimite", "ModifierAccesLimiteTableau", "ModifierCalendrier", "ModifierCalendrierDuTableau",
    "ModifierEmail", "ModifierProprio", "ModifierProprioTableau", "ModifierIdentifiant", "MettreAJourDomaineModifie",
    "ModifierMatierePerso", "ModifierMatierePersoDuTableau", "AjouterUneDisponibilite",
    "AjouterUneDisponibiliteAuTableau", "RecupererDisponibilitesDeClasseMere",
    "DupliquerDisponibilitesRessourceNumeroAvant11_0_0_0", "AjouterPartitionsAuTableau", "Supprimer",
    "SupprimerTableau", "SupprimerRelationsEntreLesRessources", "SupprimerLien", "SupprimerLiensAvecTableau",
    "SupprimerTousLesLiens", "EnleverMatiere", "EnleverToutesLesMatieres", "EnleverMatieresAuTableau",
    "EnleverProtections", "EnleverProtectionsAuTableau", "EnleverUneDisponibilite",
    "EnleverUneDisponibiliteDuTableau", "EnleverToutesLesProtections", "EffacerIdentifiantTableau",
    "SupprimerProtection", "ModifierIdentifiantConnexion", "ModifierMotDePasse", "ModifierMotDePasseDuTableau",
    "ModifierPeriodeVespraDeporte", "ModifierECTSAttributionParModule", "ModifierECTSAvecRattrapage",
    "ModifierECTSNoteSeuilRattrapage", "GenererAutomatiquementMotDePasseTableau", "ModifierMemoTableau",
    "ModifierTelephoneTableau", "RepartirTDDePartitionDansRegroupement",
};

// The teacher service's own operations, numbered from 0 after the 66.
const char* const kProfesseur[59] = {
    "Creer", "AjouterQuotites", "AffecterMatieresEnseigneesPourTableau", "ModifierAutorisation",
    "ModifierAutorisationTableau", "ModifierCivilite", "ModifierCiviliteDuTableau",
    "AffecterPromotionsEnseigneesPourTableau", "ModifierPrenom", "ModifierNomJF", "ModifierCodeFiscal", "ModifierDate",
    "ModifierVilleNaissance", "ModifierAdresse1", "ModifierAdresse2", "ModifierAdresse3", "ModifierAdresse4",
    "ModifierCodePostal", "ModifierVille", "ModifierPays", "ModifierProvince", "ModifierTelephonePortable",
    "ModifierTelephonePortableIndicatif", "ModifierTelephonePortableIndicatifTableau", "ModifierTelephoneFixe",
    "ModifierTelephoneBureau", "AffecterPhoto", "ModifierApportAnnuelDuTableau", "ModifierQuotiteService",
    "ModifierNombreMoisDeTravail", "ModifierModeCalculHS", "ModifierQuotiteMensuelle", "ModifierQuotiteT1",
    "ModifierStatut", "ModifierQuotiteT3", "ModifierQuotiteT1MaxHebdo", "ModifierQuotiteT1MaxCycle",
    "ModifierQuotiteHebdomadaire", "AffecterQuotites", "EnleverQuotites", "ModifierJoursParAnMaximum",
    "ModifierJoursParAnMaximumTableau", "ModifierJoursParSemaineMaximum", "ModifierJoursParSemaineMaximumTableau",
    "ModifierDemiJoursParSemaineMaximum", "ModifierDemiJoursParSemaineMaximumTableau",
    "AjouterDiplomePreferentielTableau", "ModifierReceptionSMS", "ModifierReceptionSMSTableau",
    "ModifierReceptionEMAIL", "ModifierReceptionEMAILTableau", "SupprimerDiplomePreferentielTableau",
    "ModifierCoutParDefaut", "ModifierCoutParDefautTableau", "ModifierIdentifiantCAS", "EffacerIdentifiantCASTableau",
    "AffecterCoutPromo", "AffecterCoutPromoTableau", "SupprimerAffectationsCoutPromo",
};

// Describes a service that extends IServiceRessource. Only what the leaf adds is stored; the 66
// shared names are put in front when the test runs.
struct TFeuilleAttendue {
  // Used both to read the names and to build the invocable description of the leaf at run time.
  const TInfoTypeService& type;
  // The leaf's own operations in declaration order, starting from its own Creer. It must not be
  // empty, because the test reads its front element.
  std::vector<std::string> propres;
};

// The sizes have to agree with the counts in kAttendus once 66 is added: 8 give 74 for
// IServiceClasse, 4 give 70 for IServiceGroupe, 59 give 125 for IServiceProfesseur and 10 give 76
// for IServiceSalle.
const TFeuilleAttendue kFeuilles[] = {
    {IServiceClasse::InfoType(),
     {"Creer", "ModifierLiensSelonEleves", "ModifierLiensSelonElevesDuTableau", "ModifierMaquetteBulletinDuTableau",
      "ModifierMaquetteReleveDuTableau", "ModifierCoordinateurDuTableau", "RepartirLesEtudiants",
      "RepartirLesEtudiantsDansLesPartitions"}},
    {IServiceGroupe::InfoType(), {"Creer", "AjouterComposante", "SoustraireComposante", "TransfererComposante"}},
    {IServiceOption::InfoType(), {"Creer", "CreerPourTableauPartition"}},
    {IServiceProfesseur::InfoType(), std::vector<std::string>(std::begin(kProfesseur), std::end(kProfesseur))},
    {IServiceSalle::InfoType(),
     {"Creer", "ModifierNBSalleDuTableau", "ModifierNombreSalles", "ModifierSite", "ModifierSiteDuTableau",
      "ModifierGroupeDeSalleDuTableau", "DissocierLesSallesDuGroupe", "ModifierAccessibleALaReservationTableau",
      "ModifierCoutHoraire", "ModifierCoutHoraireTableau"}},
    {IServiceTD::InfoType(), {"Creer", "CreerPourTableauPartition"}},
};

}  // namespace

// Checks the outline of each interface with a fixed identity: its GUID, its size and both ends.
// The middle of a list is compared only in the tests that spell the names out, so a swap inside
// another interface would not show here.
TEST(CatalogueServices, IdentitiesCountsAndEnds) {
  for (const TInterfaceAttendue& a : kAttendus) {
    // Adds the interface name to every failure message in this turn of the loop; without it the
    // report would give the values but not the row they belong to.
    SCOPED_TRACE(a.type.Nom);
    // A mismatch here does not stop the test, so a wrong identity and a wrong operation list can
    // be reported in the same run.
    EXPECT_EQ(a.type.Guid, TGUID::Parse(a.guid));
    std::vector<std::string> noms = Noms(a.type);
    // Fatal on purpose: the rows all expect at least one operation, so passing this line also
    // proves the vector is not empty, which front() and back() require. A failure leaves the whole
    // test, and the later rows are then not examined.
    ASSERT_EQ(noms.size(), a.nombre);
    EXPECT_EQ(noms.front(), a.premiere);
    EXPECT_EQ(noms.back(), a.derniere);
  }
}

// The same outline check without the GUID, for which the second table has no expected value. Those
// identities are still held to be distinct from all the others by NoTwoInterfacesShareAGuid.
TEST(CatalogueServices, CountsAndEndsOfTheInterfacesWithOurGuids) {
  for (const TInterfaceNotreGuid& a : kNotres) {
    SCOPED_TRACE(a.type.Nom);
    std::vector<std::string> noms = Noms(a.type);
    // Stops before front() and back() when the size is wrong, because calling them on an empty
    // vector is undefined.
    ASSERT_EQ(noms.size(), a.nombre);
    EXPECT_EQ(noms.front(), a.premiere);
    EXPECT_EQ(noms.back(), a.derniere);
  }
}

// Compares the complete list of IServiceCours. Since a call is identified by its index, two
// operations changing places would redirect calls without changing the count, and only a full
// comparison shows that.
TEST(CatalogueServices, CourseOperationsInDeclarationOrder) {
  // The bound has to match the list. A 65th name would not compile, while a missing one would
  // leave a null pointer at the end, from which a std::string cannot be built.
  const char* const attendus[64] = {
      "Creer", "CreerPourReservationSalle", "CreerAPartirAnnulationSeanceRattrapage",
      "CreerAPartirAnnulationRetablirSeance", "DupliquerTableau", "AffecterCursus", "AppliquerModeleCours",
      "ModifierCursus", "ModifierCursusTableau", "ModifierPonderationAvantApportTableau",
      "ModifierPonderationApresApportTableau", "ModifierPonderationT2Tableau", "ModifierTypologieTableau",
      "ModifierSiteTableau", "CreerProtection", "SupprimerProtection", "SupprimerLesProtections", "ModifierProtection",
      "MAJRelationsCoursPourPere", "ModifierMemoTableau", "ModifierMatiereTableauPere", "ModifierMatiereTableau",
      "ModifierDureeTableau", "ModifierPlace", "ModifierPlaceReservation", "DepositionnerTableau",
      "RendreNonPlacableTableau", "RendrePlacableTableau", "VerrouillerTableau", "VerrouillerJauneTableau",
      "DeverrouillerTableau", "RemplacerRessourcesPourTableau", "RemplacerRessourcesEtModifierPlace",
      "AjouterRessource", "SoustraireRessource", "ModifierEffectifTableau", "ModifierStatusExportCarnelisTableau",
      "ModifierRegroupementTableau", "ModifierRespecterPausesTableau", "AjouterUneDisponibilite",
      "AjouterUneDisponibiliteTableau", "EnleverUneDisponibilite", "EnleverUneDisponibiliteTableau",
      "SupprimerDisponibilitesDuGenre", "SupprimerTableau", "Supprimer", "CompacterTableau",
      "MettreAJourCompactabilite", "Fractionner", "ModifierProprietesPlacementTableau", "ModifierMobiliteTableau",
      "ModifierDomainesTableau", "ModifierDomaineRessourceTableau", "CreerRelationCours", "ModifierRelationCours",
      "SupprimerRelationCours", "SupprimerRelationCoursPourRessource", "RegrouperCoursSimpleDansCoursPere",
      "RegrouperSimpleOuFilsDansPere", "ModifierAppelOblig", "ModifierAppelObligTableau", "Permuter",
      "NommerRegroupement", "RemplacerSallesParGroupeDeSalle",
  };
  // Comparing whole vectors checks length, content and order at once, and the failure message
  // points at the first element that differs.
  EXPECT_EQ(Noms(IServiceCours::InfoType()), std::vector<std::string>(std::begin(attendus), std::end(attendus)));
}

// Checks the full order for booking requests, then two parameter names that differ only in the
// case of one letter.
TEST(CatalogueServices, BookingRequestOperationsInOrder) {
  const std::vector<std::string> attendus = {
      "CreerSansCourExistant", "CreerAvecCoursExistant", "CreerRelationReservationHistoriqueCoursRessource",
      "AjouterDestinatairesTableau", "SupprimerDestinatairesTableau", "ModifierEtatDemandeTableau",
      "CopierSallesDansCoursAssociePourTableau", "SupprimerTableau", "SupprimerDemandeReservationDestinataire",
      "ModifierMotifTransfertTableau", "AjouterSalleDansCoursAssocie",
  };
  // Not fatal, so the parameter checks below still run after a mismatch. They index the descriptor
  // directly and rely on positions 5 and 7 of this list being ModifierEtatDemandeTableau and
  // SupprimerTableau.
  EXPECT_EQ(Noms(IServiceDemandeReservation::InfoType()), attendus);
  // Both spellings of the forcing flag travel as written.
  const TInfoMethodeType& etat = IServiceDemandeReservation::InfoType().Interface->Methodes[5];
  // The fifth parameter of ModifierEtatDemandeTableau. EXPECT_STREQ is sensitive to case, which is
  // the whole point: making this name uniform with the one below would break the test.
  EXPECT_STREQ(etat.Parametres[4].Nom, "AOnForce");
  // Position 7 counts from zero within the interface's own operations; on the wire the same
  // operation has index 10.
  const TInfoMethodeType& supprimer = IServiceDemandeReservation::InfoType().Interface->Methodes[7];
  // Here the second parameter is spelt with a small f. Parameters can be looked up by name, so the
  // spelling is part of the description and has to be kept.
  EXPECT_STREQ(supprimer.Parametres[1].Nom, "AOnforce");
}

// Checks chosen positions of the 78 student operations instead of the whole list. One operation
// inserted between two of these marks shifts all the later ones, so the first failing index shows
// roughly where the change was made.
TEST(CatalogueServices, StudentOperationsAtTheirTabulatedIndexes) {
  std::vector<std::string> noms = Noms(IServiceEleve::InfoType());
  // Guards the indexing below: the highest position read is 77, the last valid one for 78 names,
  // and operator[] does no bounds check.
  ASSERT_EQ(noms.size(), 78u);
  // Positions count from zero without the three of IInterface, so entry 50, ModifierIdentifiant,
  // is method 53 on the wire.
  const std::pair<size_t, const char*> attendus[] = {
      {0, "Creer"},
      {1, "InsererDansLaRessource"},
      {3, "InsererTableauDansTableauRessource"},
      {4, "ModifierCivilite"},
      {49, "ModifierDestinataireEnvoiInfoEleveTabeauPourTableau"},
      {50, "ModifierIdentifiant"},
      {54, "ModifierMotDePasseDuTableau"},
      {55, "AffecterPhoto"},
      {56, "GenererAutomatiquementMotDePasseTableau"},
      {57, "ModifierDateEntreeDansLaPromoEleve"},
      {61, "SupprimerPromotionsAffecteesHorsDate"},
      {62, "ModifierIdentifiantCAS"},
      {63, "EffacerIdentifiantCASTableau"},
      {64, "ModifierPublication"},
      {65, "ModifierPublicationTableau"},
      {66, "ModifierPromotionsTableau"},
      {67, "TransfererTableauVersLaRessource"},
      {68, "Supprimer"},
      {70, "SupprimerTous"},
      {71, "RetirerDeLaRessource"},
      {77, "SupprimerTableauRelationsRessourceEleve"},
  };
  // The index is streamed into the message because the loop has no trace of its own; the name
  // alone would not tell which position was read.
  for (const auto& [indice, nom] : attendus) EXPECT_EQ(noms[indice], nom) << indice;
}

// Checks that each leaf begins with the 66 resource operations, unchanged and in the same order,
// then continues with its own. Code that calls a shared operation by index can therefore use the
// same index on any of these leaves.
TEST(CatalogueServices, ResourceOperationsAtTheirIndexesInEveryLeaf) {
  std::vector<std::string> ressource(std::begin(kRessource), std::end(kRessource));
  // The base is checked first by itself, so an error in the shared list can be told apart from an
  // error in one leaf.
  EXPECT_EQ(Noms(IServiceRessource::InfoType()), ressource);
  for (const TFeuilleAttendue& f : kFeuilles) {
    SCOPED_TRACE(f.type.Nom);
    // A fresh copy for each leaf; appending to the shared vector would carry one leaf's operations
    // over into the next.
    std::vector<std::string> attendu = ressource;
    attendu.insert(attendu.end(), f.propres.begin(), f.propres.end());
    // For IServiceGroupe the expected list has 66 + 4 = 70 names, with its own Creer at position
    // 66.
    EXPECT_EQ(Noms(f.type), attendu);
    // Wire indexes: operation k is method k + 3.
    Intf<IInfoServiceInvocable> info = NouvelleInterface<IInfoServiceInvocable, TInfoServiceInvocableAuto>(f.type);
    // Indexes 0 to 2 belong to IInterface, so 3 is the first operation of the service.
    EXPECT_EQ(info->GetInfoMethodeDIndice(3)->FNom, "CreerRessource");
    // 66 + 3 = 69 is the first index past the shared operations. An operation added to
    // IServiceRessource would move it to 70 for each leaf, changing the wire index of everything
    // the leaves add.
    EXPECT_EQ(info->GetInfoMethodeDIndice(66 + 3)->FNom, f.propres.front());
  }
}

// Covers both tables together, so a GUID of the second table that repeats one of the first is
// found as well.
TEST(CatalogueServices, NoTwoInterfacesShareAGuid) {
  // Holds the text form of the GUIDs met so far, which gives the set an ordering without needing
  // one on the GUID type.
  std::set<std::string> vus;
  // insert() reports false in second when the value was already there, so the name printed is that
  // of the later of the two interfaces; the earlier one has to be looked up by its GUID.
  for (const TInfoTypeService* t : Tous()) EXPECT_TRUE(vus.insert(t->Guid.ToString()).second) << t->Nom;
}

// The special rights the registrations set, on the methods named.
struct TDroitsAttendus {
  // Matched by address against the descriptors that Tous() returns.
  const TInfoTypeService& type;
  // The name alone is not enough to find a method: RecupererStreamFichier appears in several
  // interfaces, with 4 for IServiceRapportDImport and 12 for IServiceFormatImpression.
  const char* methode;
  // The exact value expected, compared as a whole number and not bit by bit.
  int32_t droits;
};
// Serves two tests: one reads the rights from the compiled descriptors, the other from
// descriptions rebuilt out of bytes. Any method absent from this table is expected to have 0, so
// granting a right to a method means adding a row here.
const TDroitsAttendus kDroits[] = {
    {IServiceDocumentDeStageServeur::InfoType(), "RecupererDocumentDeStageClient", 12},
    {IServicePhotoServeur::InfoType(), "LirePhotoIndividu", 12},
    {IServicePhotoServeur::InfoType(), "LirePhotosIndividus", 12},
    {IServicePhotoServeur::InfoType(), "FiltrerIndividusAvecPhoto", 12},
    {IServiceFichierParametreUtilisateur::InfoType(), "SupprimerFichierParametreUtilisateur", 12},
    {IServiceFichierParametreUtilisateur::InfoType(), "SupprimerFichierParametreImpression", 12},
    {IServiceRapportDImport::InfoType(), "RecupererStreamFichier", 4},
    {IServiceDocumentJointServeur::InfoType(), "RecupererDocumentJointClient", 12},
    {IServiceFormatImpression::InfoType(), "RecupererStreamFichier", 12},
    {IServiceFormatImpression::InfoType(), "VerifierStreamFichier", 12},
    {IServiceLettreEnvoyeeServeur::InfoType(), "RecupererStreamFichier", 12},
    {IServiceLettreTypeServeur::InfoType(), "RecupererStreamFichier", 12},
};

// An open array passed by value must be described as an input only. The mode decides what the
// parameter contributes to a call, so it is read from the invocable description and not from the
// C++ signature.
TEST(CatalogueServices, OpenArraysPassedByValueTravelIn) {
  // SupprimerTableau (ATableauAppels: array of Cardinal; AOption) of the roll calls.
  Intf<IInfoServiceInvocable> info = InfoServiceDe<IServiceAppel>();
  // Looked up by name, so the test does not depend on the position of SupprimerTableau within the
  // interface.
  TInfoMethodeServiceInvocable* m = info->GetInfoMethodeDeNom("SupprimerTableau");
  // Fatal, because the next lines go through the pointer.
  ASSERT_NE(m, nullptr);
  // Equality and not a test for the presence of the mode: an array described as both in and out
  // would fail here.
  EXPECT_EQ(m->GetInfoParametre("ATableauAppels")->FModes, mpEntrant);
  // A plain parameter of the same method, checked beside the array to show that both are described
  // in the same way.
  EXPECT_EQ(m->GetInfoParametre("AOption")->FModes, mpEntrant);
}

// Goes through every method of every listed interface, so it finds a right that is missing and
// also one set where none is expected.
TEST(CatalogueServices, SpecialRightsOnTheNamedMethodsOnly) {
  std::set<std::pair<std::string, std::string>> nommes;
  for (const TDroitsAttendus& d : kDroits) nommes.insert({d.type.Nom, d.methode});
  // Starts from the descriptors and not from the rights table; starting from the table would leave
  // the methods it does not name unexamined.
  for (const TInfoTypeService* t : Tous())
    for (const TInfoMethodeType& m : t->Interface->Methodes) {
      // The value for a method with no row; the search below replaces it only when both the
      // interface and the method name match.
      int32_t attendu = 0;
      // A row counts only if both parts agree. For IServicePhotoServeur, LirePhotoIndividu finds
      // its row and gets 12, while a method of the same name in another interface would stay at 0.
      for (const TDroitsAttendus& d : kDroits)
        if (&d.type == t && std::string(d.methode) == m.Nom) attendu = d.droits;
      // The message joins interface and method because the same method name occurs in many
      // interfaces.
      EXPECT_EQ(m.AutorisationsSpeciales, attendu) << t->Nom << "." << m.Nom;
    }
}

// Writes each description, rebuilds it from the bytes alone and writes it again. Equal bytes show
// that reading restores everything that writing puts out, in the same order.
TEST(CatalogueServices, DescriptionsWrittenReadAndWrittenAgainGiveTheSameBytes) {
  // Called by each test that serialises, so neither depends on the other having run first, for
  // instance when a single test is selected.
  InitialiserUnitesCore();
  for (const TInfoTypeService* t : Tous()) {
    SCOPED_TRACE(t->Nom);
    // The source description is built from the compiled descriptor, while the one rebuilt further
    // down is of the plain class and receives no descriptor.
    Intf<IInfoServiceInvocable> info = NouvelleInterface<IInfoServiceInvocable, TInfoServiceInvocableAuto>(*t);
    TMemoryStream flux;
    {
      // The inner block ends the formatter's life before the stream is read, so whatever it still
      // does on destruction is already in the bytes. The reading and the second writing use the
      // same encoding and flag; different settings could change the bytes for reasons unrelated to
      // the description.
      TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
      info->Serialiser(&f, TFSTout::Classe());
    }
    // A separate copy, since these bytes are needed twice: as the input to read back and as the
    // reference for the final comparison.
    std::string octets(flux.Octets());
    // Starts without any knowledge of the interface, so what it holds afterwards can only have
    // come from the stream.
    Intf<IInfoServiceInvocable> lu = NouvelleInterface<IInfoServiceInvocable, TInfoServiceInvocable>();
    TMemoryStream entree(octets);
    {
      TBinaryFormatter f(TEncodage::UTF8(), false, &entree);
      // Uses the same field selection as the writing, so that the reader expects the fields the
      // writer produced.
      lu->Deserialiser(&f, TFSTout::Classe());
    }
    // A new stream for the second writing, so that nothing left from the first can make the two
    // results look alike.
    TMemoryStream encore;
    {
      TBinaryFormatter f(TEncodage::UTF8(), false, &encore);
      lu->Serialiser(&f, TFSTout::Classe());
    }
    // Equal bytes alone would not reveal something left out of both writings, which is why the
    // method count and the rights are also checked on the rebuilt description.
    EXPECT_EQ(std::string(encore.Octets()), octets);
    // The descriptor leaves out the three operations of IInterface and the description includes
    // them: IServiceAppel has 4 operations, so 7 methods are expected.
    EXPECT_EQ(lu->GetNombreMethodes(), static_cast<int32_t>(t->Interface->Methodes.size()) + 3);
    // The special rights travel with the description.
    for (const TDroitsAttendus& d : kDroits)
      if (&d.type == t) {
        // Reads the rights from the rebuilt object and not from the descriptor, so the value has
        // been through the bytes. The name has to exist there, since the result of the lookup is
        // used directly.
        EXPECT_EQ(lu->GetInfoMethodeDeNom(d.methode)->FAutorisationsSpeciales, d.droits) << d.methode;
      }
  }
}

// ---------------------------------------------------------------------------
// A call of CreationAutomatiqueTDOptions through the generated proxy, as
// bytes, replayed by the dispatcher on a recording object.

namespace {

// Implements IServiceRessource through a hub that records every call it
// receives and answers CreationAutomatiqueTDOptions.
class TEnregistreur : public TConcentrateurDInterface {
 public:
  // -1 is no valid index, so it stands for no call received yet.
  int32_t FIndice = -1;
  TColor FCouleur = 0;
  bool FCodePromo = false, FNomPromo = false, FNomPartition = false, FCreerTD = false;
  // The two masks are kept apart, and the test sends different texts of different lengths, so an
  // exchange between them would be seen.
  std::string FModeCode, FModeNom;
  uint32_t FNombre = 0;
  // Owns its elements, because the test reads them after the call has ended.
  std::vector<uint32_t> FPartitions;
  int32_t FTailleMax = 0;
  // Starts with a different option from the one the test sends, so finding OOT_ContinuerSiErreur
  // afterwards proves that the value arrived.
  TypeOptionOperationTableau FOption = OOT_AnnulerSiErreur;

  // Receives each call as an index and a frame of slots: slot 0 is the return value, slots 1 to 11
  // are the inputs in declaration order and slot 12 is the output array. The index is recorded but
  // not used to choose a layout, so apart from the three of IInterface this object can only answer
  // CreationAutomatiqueTDOptions.
  int32_t Invoquer(int32_t indice, TCadreAppel& cadre) override {
    // The operations of IInterface have other arguments and stay with the base class; reading
    // their frame with the slots below would use the wrong types.
    if (indice < 3) return TConcentrateurDInterface::Invoquer(indice, cadre);
    FIndice = indice;
    // The type given to A must be that of the parameter in this slot, since the frame is read as
    // the type requested.
    FCouleur = cadre.A<TColor>(1);
    FCodePromo = cadre.A<bool>(2);
    FNomPromo = cadre.A<bool>(3);
    FNomPartition = cadre.A<bool>(4);
    FModeCode = cadre.A<std::string>(5);
    FModeNom = cadre.A<std::string>(6);
    FNombre = cadre.A<uint32_t>(7);
    // A span only refers to the elements and does not own them.
    auto partitions = cadre.A<std::span<const uint32_t>>(8);
    // Copied during the call, because the storage behind the span need not outlive it.
    FPartitions.assign(partitions.begin(), partitions.end());
    FCreerTD = cadre.A<bool>(9);
    FTailleMax = cadre.A<int32_t>(10);
    FOption = cadre.A<TypeOptionOperationTableau>(11);
    // Assigning through the slot replaces the whole output array, which is how the values reach
    // the executor and then the response.
    cadre.A<std::vector<uint32_t>>(12) = {41, 42};
    // The answer is an error and not a plain success, so the test can follow both a message and
    // the kind of result back to the caller. The cast selects the IErreur side of the object
    // before it is held as an IResultat.
    cadre.A<Intf<IResultat>>(0) = Intf<IResultat>(static_cast<IErreur*>(Nouveau<TErreur>("Refus du 2")));
    return 0;
  }
};

}  // namespace

// Follows one call all the way round: proxy, hub, request bytes, executor, recorder, response
// bytes, then back to the caller's variables. The request is compared with bytes written by hand,
// so an error made alike in writing and in reading would still be found.
TEST(CatalogueServices, CreationAutomatiqueTDOptionsTravelsAsItsFixtureAndIsReplayed) {
  InitialiserUnitesCore();
  Intf<IInfoServiceInvocable> info = InfoServiceDe<IServiceRessource>();
  // The raw pointer is kept to read the recorded fields afterwards, which the generated interface
  // does not expose.
  auto* enregistreur = Nouveau<TEnregistreur>();
  // Holds a reference for the length of the test, since enregistreur and cible are raw pointers.
  // Declared before the proxy, it is also released after it.
  Intf<IInterface> gardeEnregistreur(enregistreur->AsIInterface());
  // Supplies the description before the generated interface is asked for, as the interface to
  // imitate is known only from it.
  enregistreur->Initialiser(info);
  // The cast is valid only because the object was initialised with the description of
  // IServiceRessource; the compiler cannot check that the two agree.
  auto* cible = static_cast<IServiceRessource*>(enregistreur->InterfaceGeneree());

  // Uses the same description as the proxy side, so both agree on the indexes and on the order of
  // the parameters.
  TExecuteurServiceInvocable executant(info);
  std::string requeteVue;
  // The function stands where a transport would be: it gets the request bytes, runs them at once
  // on the recorder and returns the response bytes. It captures local variables by reference, so
  // these have to live longer than the proxy; being declared earlier, they do.
  auto* hub = Nouveau<TConcentrateurServiceInvocable>(info, [&](int32_t indice, int32_t, std::string& requete) {
    // Copied before the executor is given the same string, so the bytes compared later are those
    // the proxy wrote.
    requeteVue = requete;
    std::string reponse;
    // The index is passed on unchanged: the one seen by the recorder is the one the proxy sent.
    executant.Executer(cible, indice, requete, nullptr, reponse);
    return reponse;
  });
  // From here on the test uses the typed interface only, so arguments and results go through the
  // generated code like those of an ordinary caller.
  Intf<IServiceRessource> proxy(static_cast<IServiceRessource*>(hub->InterfaceGeneree()));

  // Two elements, so the high index written ahead of them is 1 and not 2, which tells this form
  // apart from a count.
  const uint32_t partitions[] = {7, 9};
  // Not empty at the start, so the final check shows that the output replaces the old content
  // instead of being added to it. The 1 must not appear in the request either, an output having
  // nothing to send.
  std::vector<uint32_t> resultat = {1};
  // The values are chosen to reveal mix-ups: the colour has four different bytes, which shows the
  // byte order, and the first three Booleans alternate, so a neighbouring pair exchanged would be
  // noticed.
  Intf<IResultat> r = proxy->CreationAutomatiqueTDOptions(0x00804020, true, false, true, "C##", "TD##", 3, partitions,
                                                          true, 12, OOT_ContinuerSiErreur, resultat);

  // The in values in declaration order: TColor (4 bytes), three Booleans,
  // two counted UTF-8 strings, a Cardinal, the open array (its high index,
  // then the elements), a Boolean, an Integer, the option (1 byte).
  std::string attendu = Octets({0x20, 0x40, 0x80, 0x00}) + Octets({1, 0, 1}) + Octets({3, 0, 0, 0}) + "C##" +
                        Octets({4, 0, 0, 0}) + "TD##" + Octets({3, 0, 0, 0}) +
                        Octets({1, 0, 0, 0, 7, 0, 0, 0, 9, 0, 0, 0}) + Octets({1}) + Octets({12, 0, 0, 0}) +
                        Octets({1});
  // The expected request is 44 bytes long: 4 for the colour, 3 Booleans, 7 and 8 for the two
  // strings with their lengths, 4 for the Cardinal, 12 for the array, 1 Boolean, 4 for the Integer
  // and 1 for the option. No index, method name or output value is among them.
  EXPECT_EQ(requeteVue, attendu);

  // CreationAutomatiqueTDOptions is at position 2 of kRessource, after CreerRessource and
  // Dupliquer, which makes it method 5 once the three of IInterface are counted.
  EXPECT_EQ(enregistreur->FIndice, 2 + 3);
  // The bytes 20 40 80 00 have to be put together again from the lowest to the highest to give
  // this value.
  EXPECT_EQ(enregistreur->FCouleur, 0x00804020);
  EXPECT_TRUE(enregistreur->FCodePromo);
  EXPECT_FALSE(enregistreur->FNomPromo);
  EXPECT_TRUE(enregistreur->FNomPartition);
  EXPECT_EQ(enregistreur->FModeCode, "C##");
  EXPECT_EQ(enregistreur->FModeNom, "TD##");
  EXPECT_EQ(enregistreur->FNombre, 3u);
  // Exactly two elements: reading the high index 1 as a count would give only the 7.
  EXPECT_EQ(enregistreur->FPartitions, (std::vector<uint32_t>{7, 9}));
  EXPECT_TRUE(enregistreur->FCreerTD);
  EXPECT_EQ(enregistreur->FTailleMax, 12);
  // Sent as a single byte with the value 1 and turned back into the enumeration on the receiving
  // side.
  EXPECT_EQ(enregistreur->FOption, OOT_ContinuerSiErreur);

  // The output array came back through the response bytes into the caller's variable, and the
  // initial 1 is gone.
  EXPECT_EQ(resultat, (std::vector<uint32_t>{41, 42}));
  // Fatal, since the following lines go through the returned interface.
  ASSERT_TRUE(r);
  // The text was set by the recorder and is read here from the object handed to the caller, so the
  // content of the result came through the response.
  EXPECT_EQ(r->GetMessage(), "Refus du 2");
  // The declared return type is only IResultat, so this shows that the error kind survives the
  // journey along with the message.
  EXPECT_TRUE(r->EstErreur());
}

}  // namespace essai_services_catalogue_services
