/*
 * Ties the business services of the KC model to a client or server session, and handles what
 * surrounds a base file. One table names each local service with its interface; the interface
 * declaration and both proxy lists walk that same table, so a service added there reaches the
 * three of them. A list then builds either the real service class or a waiting one that publishes
 * a generic proxy made from the interface description. The rest stands apart from the services:
 * the version test of a base file, the copy of the folder of files beside it, the relogin request,
 * and the process-wide root pointer.
 */
#include "modes/BaseServiceWeb.h"

#include <filesystem>
#include <map>
#include <string_view>
#include <system_error>

#include "app/Dossiers.h"
#include "app/langue/ChainesRessources.h"
#include "clientserver/session/MachineEtatClients.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/text/Format.h"
#include "model/BaseXiKC.h"
#include "model/services/AbsenceEleve_idl.h"
#include "model/services/AnnulationCours_idl.h"
#include "model/services/Appel_idl.h"
#include "model/services/AutorisationProfesseur_idl.h"
#include "model/services/Calendrier_idl.h"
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
#include "model/services/Periode_idl.h"
#include "model/services/PeriodeNotation_idl.h"
#include "model/services/Personnel_idl.h"
#include "model/services/Photo_idl.h"
#include "model/services/Ponderations_idl.h"
#include "model/services/Produits_idl.h"
#include "model/services/Programmes_idl.h"
#include "model/services/Publication_idl.h"
#include "model/services/Responsable_idl.h"
#include "model/services/Ressource_idl.h"
#include "model/services/ServiceNotation_idl.h"
#include "model/services/Site_idl.h"
#include "model/services/Stage_idl.h"
#include "model/services/StatutProfesseur_idl.h"
#include "model/services/Utilisateurs_idl.h"
#include "services/ServiceAdministreUtilisateur.h"
#include "services/ServiceAnnulationCours.h"
#include "services/ServiceAbsenceEleve.h"
#include "services/ServiceAppreciation.h"
#include "services/ServiceAuthentifiant.h"
#include "services/ServiceAutorisationProfesseur.h"
#include "services/ServiceDocumentJoint.h"
#include "services/ServiceSMSEnvoye.h"
#include "services/ServicesEntetes.h"
#include "services/ServicesLettres.h"
#include "services/ServicesModelesMessages.h"
#include "services/ServiceFormatImpression.h"
#include "services/ServicePanneauLumineux.h"
#include "services/ServicesImportExport.h"
#include "services/ServicesPublication.h"
#include "services/ServiceCalendrier.h"
#include "services/ServiceCalendrierNotation.h"
#include "services/ServiceClasse.h"
#include "services/ServiceCours.h"
#include "services/ServiceCursus.h"
#include "services/ServiceDecision.h"
#include "services/ServiceEleve.h"
#include "services/ServiceFamille.h"
#include "services/ServiceIncompatibiliteMatieres.h"
#include "services/ServiceJourFerie.h"
#include "services/ServiceDevoir.h"
#include "services/ServiceGenreNotation.h"
#include "services/ServiceEntreprise.h"
#include "services/ServiceEtablissement.h"
#include "services/ServiceGroupe.h"
#include "services/ServiceMaquettes.h"
#include "services/ServiceMatiere.h"
#include "services/ServiceMatiereCursus.h"
#include "services/ServiceDemandeReservation.h"
#include "services/ServiceModeleCours.h"
#include "services/ServiceModule.h"
#include "services/ServiceModuleNotation.h"
#include "services/ServiceMotifAnnulation.h"
#include "services/ServiceNoteDEleve.h"
#include "services/ServiceParametres.h"
#include "services/ServiceParametresTemps.h"
#include "services/ServicePeriode.h"
#include "services/ServicePeriodeNotation.h"
#include "services/ServicePersonnel.h"
#include "services/ServicePhoto.h"
#include "services/ServicePonderation.h"
#include "services/ServiceProfesseur.h"
#include "services/ServiceProgramme.h"
#include "services/ServiceOption.h"
#include "services/ServiceOral.h"
#include "services/ServicePartition.h"
#include "services/ServiceResponsable.h"
#include "services/ServiceRessourceCursus.h"
#include "services/ServiceSalle.h"
#include "services/ServiceSite.h"
#include "services/ServiceStage.h"
#include "services/ServiceStatutProfesseur.h"
#include "services/ServiceTD.h"
#include "services/ServicesVieScolaire.h"
#include "services/ServiceServiceNotation.h"
#include "services/ServicesCoutsRegroupements.h"
#include "services/ServicesCommuns.h"
#include "services/ServicesCopiesUtilisateurs.h"
#include "services/ServicesLibelles.h"
#include "services/ServicesListesReference.h"
#include "services/ServicesHistoriqueModules.h"
#include "services/ServicesHistoriqueNotation.h"

namespace kc {

namespace fs = std::filesystem;

// --- the local services ---------------------------------------------------------

#define KC_SERVICE_LOCAL(NOM) \
  TServiceLocalKC { "TService" #NOM, IService##NOM::IID, &InfoServiceDe<IService##NOM>, &IService##NOM::InfoType }

// The single table that the declaration of interfaces and the two proxy lists iterate. From one
// word the macro derives the class name, the interface identifier and two function addresses:
// Eleve gives "TServiceEleve", IServiceEleve::IID, InfoServiceDe<IServiceEleve> and
// IServiceEleve::InfoType. The functions are stored, not called, so building the table builds no
// description.
const std::vector<TServiceLocalKC>& ServicesLocauxKC() {
  // The prefix is added even when the word itself begins with Service: ServiceNotation becomes
  // "TServiceServiceNotation", and ServicesConstruitsKC must use that doubled form as its key. The
  // order of the entries is the order in which interfaces are declared and services created. An
  // added entry needs an interface named IService plus the word, with an IID and an InfoType, or
  // it does not compile.
  static const std::vector<TServiceLocalKC> services = {
    KC_SERVICE_LOCAL(Archivage),
    KC_SERVICE_LOCAL(Sauvegarde),
    KC_SERVICE_LOCAL(ParametresStatutProfesseur),
    KC_SERVICE_LOCAL(ParametresConfiguration),
    KC_SERVICE_LOCAL(ParametresTemps),
    KC_SERVICE_LOCAL(ParametresIndispoParDefaut),
    KC_SERVICE_LOCAL(ParametresPropriete),
    KC_SERVICE_LOCAL(ParametresNotation),
    KC_SERVICE_LOCAL(LettreEnvoyee),
    KC_SERVICE_LOCAL(LettreType),
    KC_SERVICE_LOCAL(MailType),
    KC_SERVICE_LOCAL(RapportDImport),
    KC_SERVICE_LOCAL(SMSEnvoye),
    KC_SERVICE_LOCAL(SMSType),
    KC_SERVICE_LOCAL(Entete),
    KC_SERVICE_LOCAL(Signature),
    KC_SERVICE_LOCAL(SourceImportAuto),
    KC_SERVICE_LOCAL(AbsenceEleve),
    KC_SERVICE_LOCAL(ActiviteEntreprise),
    KC_SERVICE_LOCAL(AdministreUtilisateur),
    KC_SERVICE_LOCAL(AnnulationCours),
    KC_SERVICE_LOCAL(Appel),
    KC_SERVICE_LOCAL(Appreciation),
    KC_SERVICE_LOCAL(Assurance),
    KC_SERVICE_LOCAL(Authentifiant),
    KC_SERVICE_LOCAL(AutorisationProfesseur),
    KC_SERVICE_LOCAL(AvantageEnNature),
    KC_SERVICE_LOCAL(Calendrier),
    KC_SERVICE_LOCAL(CalendrierNotation),
    KC_SERVICE_LOCAL(CalendrierNotationHistorique),
    KC_SERVICE_LOCAL(Civilite),
    KC_SERVICE_LOCAL(Classe),
    KC_SERVICE_LOCAL(CopieGroupeUtilisateur),
    KC_SERVICE_LOCAL(CopieUtilisateur),
    KC_SERVICE_LOCAL(Cours),
    KC_SERVICE_LOCAL(CoutHoraire),
    KC_SERVICE_LOCAL(Cursus),
    KC_SERVICE_LOCAL(Decision),
    KC_SERVICE_LOCAL(DemandeReservation),
    KC_SERVICE_LOCAL(DemiPension),
    KC_SERVICE_LOCAL(Devoir),
    KC_SERVICE_LOCAL(DocumentDeStage),
    KC_SERVICE_LOCAL(DocumentJoint),
    KC_SERVICE_LOCAL(Eleve),
    KC_SERVICE_LOCAL(EleveHistorique),
    KC_SERVICE_LOCAL(Entreprise),
    KC_SERVICE_LOCAL(Etablissement),
    KC_SERVICE_LOCAL(ExportICAL),
    KC_SERVICE_LOCAL(ExportCarnelis),
    KC_SERVICE_LOCAL(ExportSQL),
    KC_SERVICE_LOCAL(ExportTexte),
    KC_SERVICE_LOCAL(Famille),
    KC_SERVICE_LOCAL(FonctionDansEntreprise),
    KC_SERVICE_LOCAL(FormatImpression),
    KC_SERVICE_LOCAL(GenreEtablissement),
    KC_SERVICE_LOCAL(GenreNotation),
    KC_SERVICE_LOCAL(Groupe),
    KC_SERVICE_LOCAL(ImportSQL),
    KC_SERVICE_LOCAL(ImportTexte),
    KC_SERVICE_LOCAL(IncompatibiliteMatieres),
    KC_SERVICE_LOCAL(JourFerie),
    KC_SERVICE_LOCAL(LibelleHeure),
    KC_SERVICE_LOCAL(LibelleSequence),
    KC_SERVICE_LOCAL(LienParente),
    KC_SERVICE_LOCAL(Lieu),
    KC_SERVICE_LOCAL(MaitreDeStage),
    KC_SERVICE_LOCAL(MaquetteBulletin),
    KC_SERVICE_LOCAL(MaquetteReleve),
    KC_SERVICE_LOCAL(Matiere),
    KC_SERVICE_LOCAL(MatiereCursus),
    KC_SERVICE_LOCAL(ModaliteAdmission),
    KC_SERVICE_LOCAL(ModeleCours),
    KC_SERVICE_LOCAL(ModificationTraduction),
    KC_SERVICE_LOCAL(Module),
    KC_SERVICE_LOCAL(ModuleNotation),
    KC_SERVICE_LOCAL(ModuleNotationHistorique),
    KC_SERVICE_LOCAL(MotifAbsence),
    KC_SERVICE_LOCAL(MotifAnnulation),
    KC_SERVICE_LOCAL(MotifCotisation),
    KC_SERVICE_LOCAL(MoyenneHistorique),
    KC_SERVICE_LOCAL(Mutuelle),
    KC_SERVICE_LOCAL(NoteDEleve),
    KC_SERVICE_LOCAL(Option),
    KC_SERVICE_LOCAL(Oral),
    KC_SERVICE_LOCAL(PanneauLumineux),
    KC_SERVICE_LOCAL(Partition),
    KC_SERVICE_LOCAL(Pays),
    KC_SERVICE_LOCAL(Periode),
    KC_SERVICE_LOCAL(PeriodeNotation),
    KC_SERVICE_LOCAL(PeriodeNotationHistorique),
    KC_SERVICE_LOCAL(Personnel),
    KC_SERVICE_LOCAL(Photo),
    KC_SERVICE_LOCAL(Ponderation),
    KC_SERVICE_LOCAL(Professeur),
    KC_SERVICE_LOCAL(Profession),
    KC_SERVICE_LOCAL(Programme),
    KC_SERVICE_LOCAL(ProgrammeContenu),
    KC_SERVICE_LOCAL(Province),
    KC_SERVICE_LOCAL(PublicationSurInternet),
    KC_SERVICE_LOCAL(RegroupementCours),
    KC_SERVICE_LOCAL(RelationEleveResponsable),
    KC_SERVICE_LOCAL(RelationHistoriquePeriodeNotationModuleNotation),
    KC_SERVICE_LOCAL(RelationHistoriquePeriodeNotationServiceNotation),
    KC_SERVICE_LOCAL(RelationHistoriqueRessourceEleve),
    KC_SERVICE_LOCAL(RelationHistoriqueRessourcePeriodeNotation),
    KC_SERVICE_LOCAL(RelationHistoriqueServiceNotationModuleNotation),
    KC_SERVICE_LOCAL(Responsable),
    KC_SERVICE_LOCAL(Ressource),
    KC_SERVICE_LOCAL(RessourceCursus),
    KC_SERVICE_LOCAL(RessourceHistorique),
    KC_SERVICE_LOCAL(Salle),
    KC_SERVICE_LOCAL(ServiceNotation),
    KC_SERVICE_LOCAL(ServiceNotationHistorique),
    KC_SERVICE_LOCAL(Site),
    KC_SERVICE_LOCAL(Situation),
    KC_SERVICE_LOCAL(SousFamille),
    KC_SERVICE_LOCAL(Stage),
    KC_SERVICE_LOCAL(StatutProfesseur),
    KC_SERVICE_LOCAL(TD),
    KC_SERVICE_LOCAL(TypologieCours),
    KC_SERVICE_LOCAL(URL),
    KC_SERVICE_LOCAL(FichierParametreUtilisateur),  };
  // The table is a function-local static, built at the first call and shared afterwards, so
  // callers may keep the reference and pointers to its entries while the program runs.
  return services;
}

#undef KC_SERVICE_LOCAL

// Declares the interface types without creating a service or a proxy: it needs neither a base nor
// a network object, only the InfoType function each entry of the table carries.
void DeclarerInterfacesServicesLocauxKC() {
  // Type is the stored address of the interface's InfoType, called here for the first time.
  // IServicePhotoServeur has no entry of its own, since the table holds one interface per class
  // name, which is why it is declared by hand after the loop.
  for (const TServiceLocalKC& service : ServicesLocauxKC()) DeclarerInterfaceService(service.Type());
  // The second interface of a service (the photos read from the server).
  DeclarerInterfaceService(IServicePhotoServeur::InfoType());
}

// A service known only by its interface. The constructor hands the list to the base class and
// keeps the entry's class name and description function; the description itself is asked for
// later, in DeclarerService.
TServiceEnAttente::TServiceEnAttente(TListeProxiesServicesInvocables* liste, const TServiceLocalKC& service,
                                     TBaseXi* donnees, TNetBase* netBase)
    : TImplemente(liste),
      FClasse(service.Classe),
      FDescription(service.Description),
      FDonnees(donnees),
      FNetBase(netBase) {}

// Calls the stored description function and wraps its result in a generic proxy, which it
// registers. No business class takes part: the proxy is made from the interface description alone,
// open to the client types that kTousTypesDeClient covers. This is what lets a service whose class
// is not built still appear in the list.
void TServiceEnAttente::DeclarerService() {
  RecenserProxy(NouvelleInterface<IProxyServiceInvocable, TProxyGeneriqueServiceInvocable>(FDescription(), false,
                                                                                           kTousTypesDeClient));
}

// The list in which services are waiting ones, with a single exception when a root is given. The
// root may be null here, unlike in TProxiesServicesLocauxKC, which takes it by reference and
// builds the classes it knows. The data passed to the waiting services is `donnees`, while the
// user administration service receives `racine`.
TProxiesServicesLocauxKC::TProxiesServicesLocauxKC(TBaseXi* donnees, TNetBase* netBase, TBaseXiKC* racine) {
  // Each service registers its proxy, which holds it: the list owns them all.
  for (const TServiceLocalKC& service : ServicesLocauxKC()) {
    // The user administration service is the one built for real, and its constructor needs the
    // root. With a null root it falls into the other branch like the rest, so its interface is
    // still published, through a generic proxy. The string_view makes the test compare characters,
    // not addresses.
    if (racine && std::string_view(service.Classe) == "TServiceAdministreUtilisateur")
      Nouveau<TServiceAdministreUtilisateur>(this, netBase, racine);
    else
      Nouveau<TServiceEnAttente>(this, service, donnees, netBase);
  }
}

namespace {

// The business services whose classes are built, by class name.
using TCreationServiceKC = void (*)(TListeProxiesServicesInvocables*, TNetBase*, TBaseXiKC*);
// Maps a class name to a function that creates that class. The classes share no factory, so each
// lambda fixes one type; as the lambdas capture nothing they convert to plain function pointers of
// one signature. The keys are matched by exact text with the names of ServicesLocauxKC: a misspelt
// key raises nothing, the service simply becomes a waiting one. A key absent from that table
// creates nothing at all, because the table drives the loop.
const std::map<std::string, TCreationServiceKC>& ServicesConstruitsKC() {
  static const std::map<std::string, TCreationServiceKC> services = {
      {"TServiceAdministreUtilisateur",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) {
         // The value returned by Nouveau is dropped on purpose in these functions: the service
         // registers its proxy with the list `l` during creation, and the proxy keeps it alive.
         Nouveau<TServiceAdministreUtilisateur>(l, n, r);
       }},
      {"TServiceAnnulationCours",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceAnnulationCours>(l, n, r); }},
      {"TServiceAbsenceEleve",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceAbsenceEleve>(l, n, r); }},
      {"TServiceAppel",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceAppel>(l, n, r); }},
      {"TServiceAppreciation",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceAppreciation>(l, n, r); }},
      {"TServiceArchivage",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceArchivage>(l, n, r); }},
      {"TServiceAuthentifiant",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceAuthentifiant>(l, n, r); }},
      {"TServiceAutorisationProfesseur",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) {
         // A new entry follows this pattern: the list first, then the network object, then the
         // root. The key and the class in the lambda are two separate spellings, and the compiler
         // checks only the second, so a copied entry must have both changed.
         Nouveau<TServiceAutorisationProfesseur>(l, n, r);
       }},
      {"TServiceDemiPension",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceDemiPension>(l, n, r); }},
      {"TServiceDocumentJoint",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceDocumentJoint>(l, n, r); }},
      {"TServiceExportICAL",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceExportICAL>(l, n, r); }},
      {"TServiceExportCarnelis",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceExportCarnelis>(l, n, r); }},
      {"TServiceExportSQL",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceExportSQL>(l, n, r); }},
      {"TServiceExportTexte",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceExportTexte>(l, n, r); }},
      {"TServiceImportSQL",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceImportSQL>(l, n, r); }},
      {"TServiceImportTexte",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceImportTexte>(l, n, r); }},
      {"TServiceFormatImpression",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceFormatImpression>(l, n, r); }},
      {"TServiceModificationTraduction",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceModificationTraduction>(l, n, r); }},
      {"TServicePublicationSurInternet",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServicePublicationSurInternet>(l, n, r); }},
      {"TServiceURL",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceURL>(l, n, r); }},
      {"TServicePanneauLumineux",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServicePanneauLumineux>(l, n, r); }},
      {"TServiceProgramme",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceProgramme>(l, n, r); }},
      {"TServiceProgrammeContenu",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceProgrammeContenu>(l, n, r); }},
      {"TServiceCalendrierNotation",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) {
         Nouveau<TServiceCalendrierNotation>(l, n, r);
       }},
      {"TServiceClasse", [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceClasse>(l, n, r); }},
      {"TServiceCopieGroupeUtilisateur",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) {
         Nouveau<TServiceCopieGroupeUtilisateur>(l, n, r);
       }},
      {"TServiceCopieUtilisateur",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceCopieUtilisateur>(l, n, r); }},
      {"TServiceCours", [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceCours>(l, n, r); }},
      {"TServiceCalendrierNotationHistorique",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) {
         // The position of an entry in this initializer has no effect. The map sorts its keys, and
         // creation follows the order of ServicesLocauxKC, so entries may be grouped by subject.
         Nouveau<TServiceCalendrierNotationHistorique>(l, n, r);
       }},
      {"TServiceCoutHoraire",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceCoutHoraire>(l, n, r); }},
      {"TServiceCursus", [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceCursus>(l, n, r); }},
      {"TServiceDecision",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceDecision>(l, n, r); }},
      {"TServiceDemandeReservation",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceDemandeReservation>(l, n, r); }},
      {"TServiceDevoir", [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceDevoir>(l, n, r); }},
      {"TServiceEntreprise",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceEntreprise>(l, n, r); }},
      {"TServiceMaitreDeStage",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceMaitreDeStage>(l, n, r); }},
      {"TServiceStage",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceStage>(l, n, r); }},
      {"TServiceDocumentDeStage",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceDocumentDeStage>(l, n, r); }},
      {"TServiceActiviteEntreprise",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceActiviteEntreprise>(l, n, r); }},
      {"TServiceFonctionDansEntreprise",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceFonctionDansEntreprise>(l, n, r); }},
      {"TServiceEtablissement",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceEtablissement>(l, n, r); }},
      {"TServiceGenreEtablissement",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceGenreEtablissement>(l, n, r); }},
      {"TServiceFamille", [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceFamille>(l, n, r); }},
      {"TServiceFichierParametreUtilisateur",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceFichierParametreUtilisateur>(l, n, r); }},
      {"TServiceGenreNotation",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceGenreNotation>(l, n, r); }},
      {"TServiceGroupe", [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceGroupe>(l, n, r); }},
      {"TServiceIncompatibiliteMatieres",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) {
         Nouveau<TServiceIncompatibiliteMatieres>(l, n, r);
       }},
      {"TServiceJourFerie",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceJourFerie>(l, n, r); }},
      {"TServiceMoyenneHistorique",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceMoyenneHistorique>(l, n, r); }},
      {"TServiceModuleNotationHistorique",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) {
         // If a key were written twice, the map would keep one of the two entries and report
         // nothing, so a new name should be searched for here before it is added.
         Nouveau<TServiceModuleNotationHistorique>(l, n, r);
       }},
      {"TServiceRessourceHistorique",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceRessourceHistorique>(l, n, r); }},
      {"TServiceRelationHistoriqueRessourceEleve",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) {
         Nouveau<TServiceRelationHistoriqueRessourceEleve>(l, n, r);
       }},
      {"TServiceRelationHistoriqueRessourcePeriodeNotation",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) {
         Nouveau<TServiceRelationHistoriqueRessourcePeriodeNotation>(l, n, r);
       }},
      {"TServiceRelationHistoriquePeriodeNotationModuleNotation",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) {
         Nouveau<TServiceRelationHistoriquePeriodeNotationModuleNotation>(l, n, r);
       }},
      {"TServiceRelationHistoriquePeriodeNotationServiceNotation",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) {
         Nouveau<TServiceRelationHistoriquePeriodeNotationServiceNotation>(l, n, r);
       }},
      {"TServiceRelationHistoriqueServiceNotationModuleNotation",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) {
         // The relation keys are long and differ by the order of their parts:
         // ServiceNotationModuleNotation here, PeriodeNotationServiceNotation and
         // PeriodeNotationModuleNotation above. Swapping two parts makes a key that matches no
         // entry of the table.
         Nouveau<TServiceRelationHistoriqueServiceNotationModuleNotation>(l, n, r);
       }},
      {"TServicePeriodeNotationHistorique",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) {
         Nouveau<TServicePeriodeNotationHistorique>(l, n, r);
       }},
      {"TServiceServiceNotationHistorique",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) {
         // The doubled word is right: the table's word is ServiceNotationHistorique, and the macro
         // puts TService before it.
         Nouveau<TServiceServiceNotationHistorique>(l, n, r);
       }},
      {"TServiceParametresConfiguration",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) {
         Nouveau<TServiceParametresConfiguration>(l, n, r);
       }},
      {"TServiceParametresIndispoParDefaut",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) {
         Nouveau<TServiceParametresIndispoParDefaut>(l, n, r);
       }},
      {"TServiceParametresNotation",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) {
         Nouveau<TServiceParametresNotation>(l, n, r);
       }},
      {"TServiceParametresPropriete",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) {
         Nouveau<TServiceParametresPropriete>(l, n, r);
       }},
      {"TServiceParametresStatutProfesseur",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) {
         Nouveau<TServiceParametresStatutProfesseur>(l, n, r);
       }},
      {"TServiceParametresTemps",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceParametresTemps>(l, n, r); }},
      {"TServiceCalendrier",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceCalendrier>(l, n, r); }},
      {"TServiceLibelleHeure",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceLibelleHeure>(l, n, r); }},
      {"TServiceLibelleSequence",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceLibelleSequence>(l, n, r); }},
      {"TServiceMaquetteBulletin",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceMaquetteBulletin>(l, n, r); }},
      {"TServiceMaquetteReleve",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceMaquetteReleve>(l, n, r); }},
      {"TServiceMatiere", [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceMatiere>(l, n, r); }},
      {"TServiceMatiereCursus",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceMatiereCursus>(l, n, r); }},
      {"TServicePersonnel",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServicePersonnel>(l, n, r); }},
      {"TServiceSousFamille",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceSousFamille>(l, n, r); }},
      {"TServiceModeleCours",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceModeleCours>(l, n, r); }},
      {"TServiceModule", [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceModule>(l, n, r); }},
      {"TServiceModuleNotation",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceModuleNotation>(l, n, r); }},
      {"TServiceMotifAbsence",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceMotifAbsence>(l, n, r); }},
      {"TServiceMotifAnnulation",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceMotifAnnulation>(l, n, r); }},
      {"TServiceNoteDEleve",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceNoteDEleve>(l, n, r); }},
      {"TServiceOption", [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceOption>(l, n, r); }},
      {"TServiceOral", [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceOral>(l, n, r); }},
      {"TServicePartition",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServicePartition>(l, n, r); }},
      {"TServicePeriode", [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServicePeriode>(l, n, r); }},
      {"TServicePonderation",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServicePonderation>(l, n, r); }},
      {"TServicePeriodeNotation",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServicePeriodeNotation>(l, n, r); }},
      {"TServicePhoto", [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServicePhoto>(l, n, r); }},
      {"TServiceProfesseur",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceProfesseur>(l, n, r); }},
      {"TServiceRegroupementCours",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceRegroupementCours>(l, n, r); }},
      {"TServiceRapportDImport",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceRapportDImport>(l, n, r); }},
      {"TServiceRessource",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceRessource>(l, n, r); }},
      {"TServiceRessourceCursus",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceRessourceCursus>(l, n, r); }},
      {"TServiceSalle", [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceSalle>(l, n, r); }},
      {"TServiceSauvegarde",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceSauvegarde>(l, n, r); }},
      {"TServiceSite", [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceSite>(l, n, r); }},
      {"TServiceSourceImportAuto",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceSourceImportAuto>(l, n, r); }},
      {"TServiceServiceNotation",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceServiceNotation>(l, n, r); }},
      {"TServiceStatutProfesseur",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceStatutProfesseur>(l, n, r); }},
      {"TServiceTD", [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceTD>(l, n, r); }},
      {"TServiceEleveHistorique",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceEleveHistorique>(l, n, r); }},
      {"TServiceEleve",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceEleve>(l, n, r); }},
      {"TServiceResponsable",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceResponsable>(l, n, r); }},
      {"TServiceRelationEleveResponsable",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceRelationEleveResponsable>(l, n, r); }},
      {"TServiceAssurance",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceAssurance>(l, n, r); }},
      {"TServiceMutuelle",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceMutuelle>(l, n, r); }},
      {"TServiceMotifCotisation",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceMotifCotisation>(l, n, r); }},
      {"TServiceModaliteAdmission",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceModaliteAdmission>(l, n, r); }},
      {"TServiceCivilite",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceCivilite>(l, n, r); }},
      {"TServiceAvantageEnNature",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceAvantageEnNature>(l, n, r); }},
      {"TServiceProfession",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceProfession>(l, n, r); }},
      {"TServiceSituation",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceSituation>(l, n, r); }},
      {"TServiceLienParente",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceLienParente>(l, n, r); }},
      {"TServiceProvince",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceProvince>(l, n, r); }},
      {"TServicePays",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServicePays>(l, n, r); }},
      {"TServiceLieu",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceLieu>(l, n, r); }},
      {"TServiceEntete",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceEntete>(l, n, r); }},
      {"TServiceSignature",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceSignature>(l, n, r); }},
      {"TServiceLettreEnvoyee",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceLettreEnvoyee>(l, n, r); }},
      {"TServiceLettreType",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceLettreType>(l, n, r); }},
      {"TServiceMailType",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceMailType>(l, n, r); }},
      {"TServiceSMSType",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceSMSType>(l, n, r); }},
      {"TServiceSMSEnvoye",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceSMSEnvoye>(l, n, r); }},
      {"TServiceTypologieCours",
       [](TListeProxiesServicesInvocables* l, TNetBase* n, TBaseXiKC* r) { Nouveau<TServiceTypologieCours>(l, n, r); }},
  };
  // Like the table of services, the map is built once, at the first call, and returned by
  // reference; later lists only look names up in it.
  return services;
}

}  // namespace

// The list that builds the real service classes. It takes the names in table order and looks each
// one up, so the table decides which services exist and the map only decides how each is made. The
// root is a reference because the creators are given its address without a test for null.
TProxiesServicesLocauxKC::TProxiesServicesLocauxKC(TBaseXiKC& racine, TNetBase* netBase) {
  // Fetched once before the loop; the reference stays valid because the map is static.
  const auto& construits = ServicesConstruitsKC();
  for (const TServiceLocalKC& service : ServicesLocauxKC()) {
    // The lookup is by the name the macro derived. Eleve, for example, is searched as
    // "TServiceEleve" and found, so its lambda runs with this list, the network object and the
    // root.
    auto it = construits.find(service.Classe);
    // A name without a creator is not an error: the service is added as a waiting one, with the
    // root as its data. An interface can thus enter the table before its class is written, and
    // clients already find its proxy.
    if (it != construits.end())
      it->second(this, netBase, &racine);
    else
      Nouveau<TServiceEnAttente>(this, service, &racine, netBase);
  }
}

// --- the version check of a base file -------------------------------------------

int32_t VerifierVersionBaseKC(int32_t inherite, TFormatBaseKC format, const TypeVersion& versionBase,
                              IInformationApplication& information, Intf<IResultat>& erreur) {
  // Cleared before the first return, so that a result left in the caller's variable by an earlier
  // check is not taken for the outcome of this one. On return it is set only when the answer is
  // -1.
  erreur = nullptr;
  // A decision already taken by the inherited check is passed through unchanged, whether it
  // accepts or refuses. For the format Autre the inherited answer is 0 at this point or was
  // already decided, so this check adds nothing to it.
  if (inherite != 0 || format == TFormatBaseKC::Autre) return inherite;
  // The limit moves with the application: it is computed from the running version's major number
  // and is not a constant to be maintained at each release.
  const int majeure = information.GetVersion().VersionMajeure();
  // Bases up to three major versions back are accepted: application 7 gives a minimum of 4,
  // application 3 gives 0. Below 3 the subtraction is not made, because application 2 would give
  // -1, which the cast to uint8_t turns into 255, and nearly every base would then be refused as
  // too old.
  const TypeVersion minimum({static_cast<uint8_t>(majeure >= 3 ? majeure - 3 : 0)});
  // The minimum itself is accepted, hence >=. With application 7, a base of major version 4 gives
  // 1 and one of major version 3 goes on to the error. Only the lower bound is tested: a base
  // newer than the application also gives 1 here.
  if (TypeVersion::ComparerNumeros(versionBase.Numeros, minimum.Numeros) >= 0) return 1;
  // The message is given three versions in this order: the application's, the base's, the oldest
  // accepted; a translated text must keep to it. The new TErreur is cast to IErreur first, which
  // names the interface through which it becomes an IResultat.
  erreur = Intf<IResultat>(static_cast<IErreur*>(Nouveau<TErreur>(
      Format(rs::BaseServiceWeb_RS_VersionBaseTropAncienne(),
             {information.TexteVersionDe(information.GetVersion(), 2, 0), information.TexteVersionDe(versionBase, 2, 1),
              information.TexteVersionDe(minimum, 2, 0)}))));
  // Refused. This is the one return of the function that comes with an error object, so a caller
  // that reads -1 from the inherited check finds `erreur` null.
  return -1;
}

// --- external files ----------------------------------------------------------------

namespace {

// Turns the path of a base file into that of the folder holding its external files:
// "/data/base.xyz" gives "/data/base". Only the last extension goes, so "/data/base.2.xyz" gives
// "/data/base.2". A bare file name stays relative, since its parent path is empty.
std::string SansExtension(const std::string& chemin) {
  fs::path p(chemin);
  return (p.parent_path() / p.stem()).string();
}

// True when `chemin` lies inside `dossier` (both made absolute and normal;
// the folder itself does not count).
bool EstDans(const fs::path& chemin, const std::string& dossier) {
  // An empty folder name contains nothing. The test comes before the path calls so that an unset
  // folder is never resolved into some real place, which could make CopierFichiersExternes empty a
  // target it must leave alone.
  if (dossier.empty()) return false;
  // weakly_canonical resolves the links of the part that exists and normalizes the rest, so the
  // target may be tested before it has been created. Both paths go through the same treatment,
  // which makes relative spellings, ".." and links comparable.
  const fs::path d = fs::weakly_canonical(fs::absolute(dossier));
  const fs::path c = fs::weakly_canonical(fs::absolute(chemin));
  // The paths are compared component by component and not as text: "/data/kc2/base" starts with
  // the characters "/data/kc" but is not inside that folder, because "kc2" differs from "kc".
  auto id = d.begin();
  auto ic = c.begin();
  for (; id != d.end(); ++id, ++ic) {
    if (id->empty()) continue;  // a trailing separator
    // Either the path ends before the folder does, as "/data" against "/data/kc", or the two part
    // at this component; in both cases the path lies outside.
    if (ic == c.end() || *ic != *id) return false;
  }
  // The whole folder has been matched; something must remain in the path for it to be inside. For
  // "/data/kc/base" against "/data/kc" the component "base" remains, so the answer is true.
  return ic != c.end();
}

}  // namespace

// Copies the folder of external files that goes with a base file when the base itself is copied.
// Both folders are deduced from the file paths by SansExtension. The order matters: the identity
// test, the emptying of the target, the announcement of the total, and only then the copy. File
// system failures outside the counting walk come out as exceptions, possibly after part of the
// files has been copied.
void CopierFichiersExternes(const std::string& cheminSource, const std::string& cheminCible,
                            const std::vector<std::string>& dossiersProgramme, const TProgressionCopie* progression) {
  const fs::path source = SansExtension(cheminSource);
  const fs::path cible = SansExtension(cheminCible);
  // Must stay ahead of remove_all: with one folder on both sides, emptying the target would
  // destroy the source. This happens for two different files as well, since "/data/base.xyz" and
  // "/data/base.bak" both lead to "/data/base". The canonical forms also catch one folder written
  // in two ways or reached through a link.
  if (fs::weakly_canonical(fs::absolute(source)) == fs::weakly_canonical(fs::absolute(cible))) return;
  // Emptied only where the program keeps its own data: elsewhere the folder
  // may hold what the user put there.
  for (const std::string& dossier : dossiersProgramme) {
    // The test bears on the target alone; where the source lies does not matter. With an empty
    // `dossiersProgramme` nothing is ever removed, and the copy merges into what is there.
    if (EstDans(cible, dossier)) {
      // Files of a previous base of the same name would otherwise mix with the copied ones. This
      // is done before looking whether the source folder exists, so a source without external
      // files leaves the target without any too. A target that does not exist is not an error for
      // remove_all.
      fs::remove_all(cible);
      // One match is enough: the folder is gone, and the list may name the same place more than
      // once.
      break;
    }
  }
  // A null `progression` skips the counting walk as well, which would otherwise read the whole
  // source tree a first time for nothing.
  if (progression) {
    int64_t total = 0;
    // Receives the errors of the walk in place of exceptions: opening a missing source yields the
    // end iterator, so the total stays 0 and the copy is not prevented by the count.
    std::error_code ec;
    // An error while advancing stops the walk, and the total then holds the files seen so far.
    // Only regular files are counted, not the folders, so a tree of 2 folders holding 5 files
    // gives 5.
    for (auto it = fs::recursive_directory_iterator(source, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (it->is_regular_file()) ++total;
    // The two callbacks are optional independently of each other, and calling an empty
    // std::function would throw.
    if (progression->Titre) progression->Titre(rs::BaseServiceWeb_RS_CopieFichiersExternes());
    // Gives the start and the maximum before the copy begins. It is reached even when there is no
    // source folder, in which case it announces 0 of 0.
    if (progression->Position) progression->Position(0, total);
  }
  // Having no external files is an ordinary case: the function ends without creating an empty
  // target folder.
  if (!fs::is_directory(source)) return;
  // Creates the missing parents too, which fs::copy does not do: it makes at most the last folder.
  // An existing folder is accepted as it is.
  fs::create_directories(cible);
  // Copies the contents of the source into the target, subfolders included. Where the target was
  // not emptied, files of the same name are replaced and the others stay; without
  // overwrite_existing the first name already present would raise an exception.
  fs::copy(source, cible, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// Lists the folders that count as the program's own data, in the form CopierFichiersExternes takes
// as `dossiersProgramme`. What is returned here decides where a target may be erased, so a folder
// where users keep their own files must not be added. The same path may appear twice, which the
// search there tolerates.
std::vector<std::string> DossiersDonneesProgramme() {
  std::vector<std::string> dossiers;
  Intf<IDossierSpecial> speciaux = TSingletonDictionnaireExtensions::TryGet<IDossierSpecial>();
  // Without the folder service the list is empty, which is the cautious answer: no target is then
  // recognized as the program's, and none is emptied.
  if (!speciaux) return dossiers;
  std::string chemin;
  // This call stands outside the try block, so an exception from it reaches the caller, unlike one
  // raised for the roots below.
  speciaux->GetDossierDonnees(chemin);
  if (!chemin.empty()) dossiers.push_back(chemin);
  // The values are written as uint8_t because a braced list of plain integers would deduce int and
  // need a narrowing conversion to the loop variable.
  for (uint8_t racine : {uint8_t{0}, uint8_t{1}}) {
    // The try block is inside the loop so that a failure on root 0 still lets root 1 be asked.
    try {
      // The variable is reused, and without this a call that left it untouched would add the
      // previous folder a second time.
      chemin.clear();
      speciaux->CheminDossier(racine, NDS_Societe, 0, "", chemin);
      // An empty path is left out: it names no folder.
      if (!chemin.empty()) dossiers.push_back(chemin);
    } catch (const std::exception&) {
      // A root the environment does not give holds none of the program's data.
    }
  }
  return dossiers;
}

// --- the login manager ---------------------------------------------------------------

TypeResultatReponseLogin TGestionnaireLoginClientsKC::Reloguer(bool reconnecter) {
  // Without a reconnection the inherited relogin does the work and its answer is returned. With
  // one, the work is handed to the client state machine, which is asked for the reconnection and
  // the login together, and the inherited relogin is not called.
  if (!reconnecter) return TGestionnaireLoginClient::Reloguer(false);
  if (Intf<IMachineEtatClients> machine = TSingletonDictionnaireExtensions::TryGet<IMachineEtatClients>())
    machine->DemanderReconnexionEtRelogin();
  // Answered both when the machine has been asked and when none is registered. A caller that
  // passed true therefore cannot read the outcome of a login in it.
  return LoginOk;
}

// --- the process-wide root -----------------------------------------------------------

namespace {
// Typed void* because its address is what EnregistrerGlobales hands over. It starts null, and
// nothing in this group of functions assigns it directly.
void* gBaseXiKC = nullptr;
}

// Null as long as the root is not set. Converting back from void* adjusts nothing, so the stored
// value must have been a TBaseXi* when it became void*; a pointer to a derived class stored as
// such could give a wrong address if its base does not sit at the start.
TBaseXi* BaseXiKCGlobale() { return static_cast<TBaseXi*>(gBaseXiKC); }

// Registers the address of the variable under index 0, not its present value, so it can be called
// while the root is still null.
void TMajGlobalesTablesXiKC::EnregistrerGlobales() { AjouterGlobale(0, &gBaseXiKC); }

}  // namespace kc
