// What an opened base gets from the web service, short of its data-model
// root and network base: its 122 local services in order, the version rule of
// its file, the copy of its external files, the relogin through the state
// machine, the process-wide root of rank 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "modes/BaseServiceWeb.h"
#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/session/MachineEtatClients.h"
#include "core/InitialisationCore.h"
#include "model/BaseXiKC.h"
#include "model/services/AbsenceEleve_idl.h"
#include "model/services/AnnulationCours_idl.h"
#include "model/services/Ponderations_idl.h"
#include "placement/InitialisationPlacement.h"
#include "services/ServiceFormatImpression.h"
#include "services/ServicePanneauLumineux.h"
#include "services/ServicesImportExport.h"
#include "services/ServicesLettres.h"
#include "services/ServicesPublication.h"
#include "services/ServiceAbsenceEleve.h"
#include "services/ServiceAnnulationCours.h"
#include "services/ServiceCalendrier.h"
#include "services/ServiceCours.h"
#include "services/ServiceIncompatibiliteMatieres.h"
#include "services/ServiceJourFerie.h"
#include "services/ServiceDemandeReservation.h"
#include "services/ServiceModeleCours.h"
#include "services/ServiceMotifAnnulation.h"
#include "services/ServiceParametres.h"
#include "services/ServiceParametresTemps.h"
#include "services/ServicePonderation.h"
#include "services/ServiceAutorisationProfesseur.h"
#include "services/ServiceDocumentJoint.h"
#include "services/ServicePhoto.h"
#include "services/ServiceProfesseur.h"
#include "services/ServiceProgramme.h"
#include "services/ServiceSite.h"
#include "services/ServiceStatutProfesseur.h"
#include "services/ServiceTD.h"
#include "services/ServicesCommuns.h"
#include "services/ServicesCoutsRegroupements.h"
#include "services/ServicesLibelles.h"
#include "services/ServicesListesReference.h"
#include "services/ServiceAdministreUtilisateur.h"
#include "services/ServiceEleve.h"
#include "services/ServiceFamille.h"
#include "services/ServicePersonnel.h"
#include "services/ServicesCopiesUtilisateurs.h"
#include "services/ServiceResponsable.h"
#include "services/ServiceEntreprise.h"
#include "services/ServiceEtablissement.h"
#include "services/ServiceStage.h"
#include "model/services/Eleve_idl.h"
#include "model/services/ListesReference_idl.h"
#include "model/services/Responsable_idl.h"
#include "model/services/Utilisateurs_idl.h"
#include "tests/clientserver/session/SessionEssai.h"
#include "tests/commun/Essais.h"
#include "tests/placement/RacineEssai.h"

using namespace kc;
namespace fs = std::filesystem;

namespace {

// Walks the proxies for every client type in list order and takes the class name that each waiting
// service carries. The result has one entry per proxy, so an index in it is also the service's
// position in the list.
std::vector<std::string> Classes(const TListeProxiesServicesInvocables& liste) {
  std::vector<std::string> r;
  for (const Intf<IProxyServiceInvocable>& p : liste.TableauProxies(kTousTypesDeClient)) {
    // The service is held here for the whole iteration, because the cast below gives only a raw
    // pointer into it.
    Intf<IInterface> s = p->GetService();
    auto* attente = dynamic_cast<TServiceEnAttente*>(s.get());
    // A service that is not a TServiceEnAttente has no class name to give. The "?" keeps its
    // place, so later positions do not shift and the comparison by index fails at the right spot.
    r.push_back(attente ? attente->Classe() : "?");
  }
  return r;
}

}  // namespace

// The list is checked twice: first against a few positions written out by hand, then entry by
// entry against the ServicesLocauxKC() table. The hand-written positions catch a reordering of the
// table itself, which the second check would follow without noticing.
TEST(ServicesLocauxKC, HundredAndTwentyTwoServicesInTheListedOrder) {
  InitialiserUnitesCore();
  int donnees = 0;
  auto* modele = reinterpret_cast<TBaseXi*>(&donnees);  // kept, never read by a stand-in
  TProxiesServicesLocauxKC liste(modele, nullptr);
  // Both size checks are ASSERTs because the checks after them index up to position 121. A shorter
  // list has to end the test here instead of being read past its end.
  ASSERT_EQ(liste.Nombre(), 122);
  const std::vector<std::string> classes = Classes(liste);
  ASSERT_EQ(classes.size(), 122u);
  // Positions the order of creation fixes.
  const std::pair<size_t, const char*> reperes[] = {
      {0, "TServiceArchivage"},           {1, "TServiceSauvegarde"},
      {2, "TServiceParametresStatutProfesseur"}, {7, "TServiceParametresNotation"},
      {8, "TServiceLettreEnvoyee"},       {16, "TServiceSourceImportAuto"},
      {17, "TServiceAbsenceEleve"},       {34, "TServiceCours"},
      {46, "TServiceEtablissement"},      {47, "TServiceExportICAL"},
      {50, "TServiceExportTexte"},        {51, "TServiceFamille"},
      {57, "TServiceImportSQL"},          {58, "TServiceImportTexte"},
      {59, "TServiceIncompatibiliteMatieres"}, {120, "TServiceURL"},
      {121, "TServiceFichierParametreUtilisateur"},
  };
  // The position is streamed into the message, since a service inserted or removed early in the
  // list shifts the later ones and shows up as a run of failures.
  for (const auto& [i, nom] : reperes) EXPECT_EQ(classes[i], nom) << i;
  // Each under its interface's GUID, which no other service shares.
  std::set<TGUID> guids;
  // This table and the proxies are walked with one shared index, so entry i of each must describe
  // the same service. Adding a service means placing it in the same position on both sides.
  const std::vector<TServiceLocalKC>& table = ServicesLocauxKC();
  const TypeTableauProxies proxies = liste.TableauProxies(kTousTypesDeClient);
  for (size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(classes[i], table[i].Classe);
    EXPECT_EQ(proxies[i]->GetGuidService(), table[i].Interface) << table[i].Classe;
    EXPECT_TRUE(liste.ProxyRecense(table[i].Interface));
    // The set drops duplicates: two services under one GUID would leave 121 entries, and the count
    // after the loop would fail.
    guids.insert(table[i].Interface);
    // The pointer given to the list's constructor must come back unchanged from each service. Only
    // its address is compared, so a local int is enough to provide it.
    EXPECT_EQ(dynamic_cast<TServiceEnAttente*>(proxies[i]->GetService().get())->Donnees(), modele);
  }
  EXPECT_EQ(guids.size(), 122u);
  // Every class name is "TService" + its interface's name after "IService".
  EXPECT_EQ(std::string(table[34].Classe), "TServiceCours");
}

// The interfaces are declared first, then each GUID of the table is looked up again, so a service
// added to the table without a declaration fails here under its class name.
TEST(ServicesLocauxKC, EveryInterfaceIsDeclaredForTheClients) {
  InitialiserUnitesCore();
  DeclarerInterfacesServicesLocauxKC();
  for (const TServiceLocalKC& s : ServicesLocauxKC()) {
    SCOPED_TRACE(s.Classe);
    // Addresses are compared, not contents: the lookup must return the very descriptor that Type()
    // gives, so an equal copy registered under the same GUID would fail.
    EXPECT_EQ(InterfaceServiceDeGuid(s.Interface), &s.Type());
    EXPECT_EQ(s.Type().Guid, s.Interface);
  }
}

TEST(ServicesLocauxKC, TwoBasesNeverShareTheirServices) {
  InitialiserUnitesCore();
  TProxiesServicesLocauxKC a(nullptr, nullptr), b(nullptr, nullptr);
  // Position 34 is TServiceCours, as the order test fixes it. Any other entry would do as well,
  // since only the identity of the objects matters here.
  const TGUID cours = ServicesLocauxKC()[34].Interface;
  EXPECT_NE(a.GetProxy(cours).get(), b.GetProxy(cours).get());
  // Both services returned here live until the end of the whole comparison, so two different
  // addresses really mean two objects and not one address used twice.
  EXPECT_NE(a.GetProxy(cours)->GetService().get(), b.GetProxy(cours)->GetService().get());
}

namespace essai_services_construits {

// On a data-model root, the built classes serve their interfaces in place
// of the stand-ins.
TEST(ServicesLocauxKC, BuiltClassesServeOnARoot) {
  InitialiserUnitesCore();
  // The root is declared before the list and so is destroyed after it. The services of the list
  // refer to this root, as the loop below verifies through BaseXiKC().
  TPossede<TBaseXiKC> racine = essai_placement::NouvelleRacine();
  TProxiesServicesLocauxKC liste(*racine, nullptr);
  // Each row pairs an interface with a test for the class that must serve it. Two rows may name
  // the same class, as IServiceDocumentJoint and IServiceDocumentJointServeur do, when one class
  // serves both interfaces. A newly built service needs its own row to be covered.
  const struct {
    TGUID Interface;
    // A plain function pointer is enough because the lambdas capture nothing. It lets each row
    // carry its own dynamic_cast target, a type that cannot be stored as data.
    bool (*EstDeSaClasse)(IInterface*);
  } cas[] = {
      {IServiceCoutHoraire::IID, [](IInterface* s) { return dynamic_cast<TServiceCoutHoraire*>(s) != nullptr; }},
      {IServiceRegroupementCours::IID,
       [](IInterface* s) { return dynamic_cast<TServiceRegroupementCours*>(s) != nullptr; }},
      {IServicePonderation::IID, [](IInterface* s) { return dynamic_cast<TServicePonderation*>(s) != nullptr; }},
      {IServiceAnnulationCours::IID,
       [](IInterface* s) { return dynamic_cast<TServiceAnnulationCours*>(s) != nullptr; }},
      {IServiceAbsenceEleve::IID, [](IInterface* s) { return dynamic_cast<TServiceAbsenceEleve*>(s) != nullptr; }},
      {IServiceCours::IID, [](IInterface* s) { return dynamic_cast<TServiceCours*>(s) != nullptr; }},
      {IServiceModeleCours::IID, [](IInterface* s) { return dynamic_cast<TServiceModeleCours*>(s) != nullptr; }},
      {IServiceDemandeReservation::IID,
       [](IInterface* s) { return dynamic_cast<TServiceDemandeReservation*>(s) != nullptr; }},
      {IServiceMotifAnnulation::IID,
       [](IInterface* s) { return dynamic_cast<TServiceMotifAnnulation*>(s) != nullptr; }},
      {IServiceSite::IID, [](IInterface* s) { return dynamic_cast<TServiceSite*>(s) != nullptr; }},
      {IServiceLibelleHeure::IID, [](IInterface* s) { return dynamic_cast<TServiceLibelleHeure*>(s) != nullptr; }},
      {IServiceLibelleSequence::IID,
       [](IInterface* s) { return dynamic_cast<TServiceLibelleSequence*>(s) != nullptr; }},
      {IServiceIncompatibiliteMatieres::IID,
       [](IInterface* s) { return dynamic_cast<TServiceIncompatibiliteMatieres*>(s) != nullptr; }},
      {IServiceJourFerie::IID, [](IInterface* s) { return dynamic_cast<TServiceJourFerie*>(s) != nullptr; }},
      {IServiceParametresConfiguration::IID,
       [](IInterface* s) { return dynamic_cast<TServiceParametresConfiguration*>(s) != nullptr; }},
      {IServiceParametresIndispoParDefaut::IID,
       [](IInterface* s) { return dynamic_cast<TServiceParametresIndispoParDefaut*>(s) != nullptr; }},
      {IServiceParametresNotation::IID,
       [](IInterface* s) { return dynamic_cast<TServiceParametresNotation*>(s) != nullptr; }},
      {IServiceParametresPropriete::IID,
       [](IInterface* s) { return dynamic_cast<TServiceParametresPropriete*>(s) != nullptr; }},
      {IServiceParametresStatutProfesseur::IID,
       [](IInterface* s) { return dynamic_cast<TServiceParametresStatutProfesseur*>(s) != nullptr; }},
      {IServiceCalendrier::IID, [](IInterface* s) { return dynamic_cast<TServiceCalendrier*>(s) != nullptr; }},
      {IServiceProfesseur::IID, [](IInterface* s) { return dynamic_cast<TServiceProfesseur*>(s) != nullptr; }},
      {IServiceTD::IID, [](IInterface* s) { return dynamic_cast<TServiceTD*>(s) != nullptr; }},
      {IServiceStatutProfesseur::IID,
       [](IInterface* s) { return dynamic_cast<TServiceStatutProfesseur*>(s) != nullptr; }},
      {IServiceArchivage::IID,
       [](IInterface* s) { return dynamic_cast<TServiceArchivage*>(s) != nullptr; }},
      {IServiceSauvegarde::IID,
       [](IInterface* s) { return dynamic_cast<TServiceSauvegarde*>(s) != nullptr; }},
      {IServiceFichierParametreUtilisateur::IID,
       [](IInterface* s) { return dynamic_cast<TServiceFichierParametreUtilisateur*>(s) != nullptr; }},
      {IServiceRapportDImport::IID,
       [](IInterface* s) { return dynamic_cast<TServiceRapportDImport*>(s) != nullptr; }},
      {IServiceSourceImportAuto::IID,
       [](IInterface* s) { return dynamic_cast<TServiceSourceImportAuto*>(s) != nullptr; }},
      {IServiceParametresTemps::IID,
       [](IInterface* s) { return dynamic_cast<TServiceParametresTemps*>(s) != nullptr; }},
      {IServiceEleve::IID, [](IInterface* s) { return dynamic_cast<TServiceEleve*>(s) != nullptr; }},
      {IServiceResponsable::IID, [](IInterface* s) { return dynamic_cast<TServiceResponsable*>(s) != nullptr; }},
      {IServiceRelationEleveResponsable::IID, [](IInterface* s) { return dynamic_cast<TServiceRelationEleveResponsable*>(s) != nullptr; }},
      {IServiceAssurance::IID, [](IInterface* s) { return dynamic_cast<TServiceAssurance*>(s) != nullptr; }},
      {IServiceMutuelle::IID, [](IInterface* s) { return dynamic_cast<TServiceMutuelle*>(s) != nullptr; }},
      {IServiceMotifCotisation::IID, [](IInterface* s) { return dynamic_cast<TServiceMotifCotisation*>(s) != nullptr; }},
      {IServiceModaliteAdmission::IID, [](IInterface* s) { return dynamic_cast<TServiceModaliteAdmission*>(s) != nullptr; }},
      {IServiceCivilite::IID, [](IInterface* s) { return dynamic_cast<TServiceCivilite*>(s) != nullptr; }},
      {IServiceAvantageEnNature::IID, [](IInterface* s) { return dynamic_cast<TServiceAvantageEnNature*>(s) != nullptr; }},
      {IServiceProfession::IID, [](IInterface* s) { return dynamic_cast<TServiceProfession*>(s) != nullptr; }},
      {IServiceSituation::IID, [](IInterface* s) { return dynamic_cast<TServiceSituation*>(s) != nullptr; }},
      {IServiceLienParente::IID, [](IInterface* s) { return dynamic_cast<TServiceLienParente*>(s) != nullptr; }},
      {IServiceProvince::IID, [](IInterface* s) { return dynamic_cast<TServiceProvince*>(s) != nullptr; }},
      {IServicePays::IID, [](IInterface* s) { return dynamic_cast<TServicePays*>(s) != nullptr; }},
      {IServiceLieu::IID, [](IInterface* s) { return dynamic_cast<TServiceLieu*>(s) != nullptr; }},
      {IServiceFamille::IID, [](IInterface* s) { return dynamic_cast<TServiceFamille*>(s) != nullptr; }},
      {IServiceSousFamille::IID, [](IInterface* s) { return dynamic_cast<TServiceSousFamille*>(s) != nullptr; }},
      {IServicePersonnel::IID, [](IInterface* s) { return dynamic_cast<TServicePersonnel*>(s) != nullptr; }},
      {IServiceAutorisationProfesseur::IID,
       [](IInterface* s) { return dynamic_cast<TServiceAutorisationProfesseur*>(s) != nullptr; }},
      {IServiceDocumentJoint::IID, [](IInterface* s) { return dynamic_cast<TServiceDocumentJoint*>(s) != nullptr; }},
      {IServiceDocumentJointServeur::IID,
       [](IInterface* s) { return dynamic_cast<TServiceDocumentJoint*>(s) != nullptr; }},
      {IServiceExportICAL::IID, [](IInterface* s) { return dynamic_cast<TServiceExportICAL*>(s) != nullptr; }},
      {IServiceExportCarnelis::IID, [](IInterface* s) { return dynamic_cast<TServiceExportCarnelis*>(s) != nullptr; }},
      {IServiceExportSQL::IID, [](IInterface* s) { return dynamic_cast<TServiceExportSQL*>(s) != nullptr; }},
      {IServiceExportTexte::IID, [](IInterface* s) { return dynamic_cast<TServiceExportTexte*>(s) != nullptr; }},
      {IServiceImportSQL::IID, [](IInterface* s) { return dynamic_cast<TServiceImportSQL*>(s) != nullptr; }},
      {IServiceImportTexte::IID, [](IInterface* s) { return dynamic_cast<TServiceImportTexte*>(s) != nullptr; }},
      {IServiceFormatImpression::IID, [](IInterface* s) { return dynamic_cast<TServiceFormatImpression*>(s) != nullptr; }},
      {IServiceModificationTraduction::IID, [](IInterface* s) { return dynamic_cast<TServiceModificationTraduction*>(s) != nullptr; }},
      {IServicePublicationSurInternet::IID, [](IInterface* s) { return dynamic_cast<TServicePublicationSurInternet*>(s) != nullptr; }},
      {IServiceURL::IID, [](IInterface* s) { return dynamic_cast<TServiceURL*>(s) != nullptr; }},
      {IServicePanneauLumineux::IID, [](IInterface* s) { return dynamic_cast<TServicePanneauLumineux*>(s) != nullptr; }},
      {IServiceProgramme::IID, [](IInterface* s) { return dynamic_cast<TServiceProgramme*>(s) != nullptr; }},
      {IServiceProgrammeContenu::IID,
       [](IInterface* s) { return dynamic_cast<TServiceProgrammeContenu*>(s) != nullptr; }},
      {IServicePhoto::IID, [](IInterface* s) { return dynamic_cast<TServicePhoto*>(s) != nullptr; }},
      {IServiceEntreprise::IID,
       [](IInterface* s) { return dynamic_cast<TServiceEntreprise*>(s) != nullptr; }},
      {IServiceMaitreDeStage::IID,
       [](IInterface* s) { return dynamic_cast<TServiceMaitreDeStage*>(s) != nullptr; }},
      {IServiceStage::IID,
       [](IInterface* s) { return dynamic_cast<TServiceStage*>(s) != nullptr; }},
      {IServiceDocumentDeStage::IID,
       [](IInterface* s) { return dynamic_cast<TServiceDocumentDeStage*>(s) != nullptr; }},
      {IServiceDocumentDeStageServeur::IID,
       [](IInterface* s) { return dynamic_cast<TServiceDocumentDeStage*>(s) != nullptr; }},
      {IServiceActiviteEntreprise::IID,
       [](IInterface* s) { return dynamic_cast<TServiceActiviteEntreprise*>(s) != nullptr; }},
      {IServiceFonctionDansEntreprise::IID,
       [](IInterface* s) { return dynamic_cast<TServiceFonctionDansEntreprise*>(s) != nullptr; }},
      {IServiceEtablissement::IID,
       [](IInterface* s) { return dynamic_cast<TServiceEtablissement*>(s) != nullptr; }},
      {IServiceGenreEtablissement::IID,
       [](IInterface* s) { return dynamic_cast<TServiceGenreEtablissement*>(s) != nullptr; }},
      {IServiceAdministreUtilisateur::IID,
       [](IInterface* s) { return dynamic_cast<TServiceAdministreUtilisateur*>(s) != nullptr; }},
      {IServiceCopieGroupeUtilisateur::IID,
       [](IInterface* s) { return dynamic_cast<TServiceCopieGroupeUtilisateur*>(s) != nullptr; }},
      {IServiceCopieUtilisateur::IID,
       [](IInterface* s) { return dynamic_cast<TServiceCopieUtilisateur*>(s) != nullptr; }},
  };
  // A second list without a root serves as the reference: the same interfaces must lead to
  // TServiceEnAttente there, which shows that the root makes the difference.
  TProxiesServicesLocauxKC sansRacine(nullptr, nullptr);
  // The document services (attached and internship documents, sent letters
  // and letter templates) also serve the fetching of a document, and the
  // photo service registers its reading interface.
  EXPECT_EQ(liste.Nombre(), sansRacine.Nombre() + 5);
  // The two letter interfaces and the photo's reading interface have no row in the table, so they
  // are checked here. Each proxy is asserted first because the next statement dereferences it.
  ASSERT_TRUE(liste.GetProxy(IServiceLettreEnvoyeeServeur::IID));
  EXPECT_NE(dynamic_cast<TServiceLettreEnvoyee*>(liste.GetProxy(IServiceLettreEnvoyeeServeur::IID)->GetService().get()),
            nullptr);
  ASSERT_TRUE(liste.GetProxy(IServiceLettreTypeServeur::IID));
  EXPECT_NE(dynamic_cast<TServiceLettreType*>(liste.GetProxy(IServiceLettreTypeServeur::IID)->GetService().get()),
            nullptr);
  ASSERT_TRUE(liste.GetProxy(IServicePhotoServeur::IID));
  // Both interfaces must lead to one and the same photo object, not to two instances of the class.
  // Two null casts would also compare equal, but the IServicePhoto row of the table checks that
  // the cast succeeds.
  EXPECT_EQ(dynamic_cast<TServicePhoto*>(liste.GetProxy(IServicePhotoServeur::IID)->GetService().get()),
            dynamic_cast<TServicePhoto*>(liste.GetProxy(IServicePhoto::IID)->GetService().get()));
  // For each row the proxy must exist, its service must have the expected class, and that service
  // must work on the root given to the list. The same interface is then looked up in the list
  // without a root.
  for (const auto& c : cas) {
    Intf<IProxyServiceInvocable> proxy = liste.GetProxy(c.Interface);
    ASSERT_TRUE(proxy);
    // This reference keeps the service alive while the raw pointers obtained from it by casts are
    // in use.
    Intf<IInterface> service = proxy->GetService();
    EXPECT_TRUE(c.EstDeSaClasse(service.get()));
    EXPECT_FALSE(dynamic_cast<TServiceEnAttente*>(service.get()));
    auto* surLaRacine = dynamic_cast<TServiceKC*>(service.get());
    ASSERT_NE(surLaRacine, nullptr);
    // A service of the right class could still be attached to another root or to none. Comparing
    // the addresses shows that it works on the one passed to this list.
    EXPECT_EQ(surLaRacine->BaseXiKC(), racine.get());
    // The fetching of a document has no stand-in: only the built service
    // serves it.
    if (c.Interface == IServiceDocumentJointServeur::IID || c.Interface == IServiceDocumentDeStageServeur::IID) {
      // The list without a root must not know these two interfaces at all. The continue is needed
      // because the check after it dereferences the proxy that such a list does not have.
      EXPECT_FALSE(sansRacine.ProxyRecense(c.Interface));
      continue;
    }
    EXPECT_TRUE(dynamic_cast<TServiceEnAttente*>(sansRacine.GetProxy(c.Interface)->GetService().get()));
  }
  // The list is emptied while the root still exists, so the services go before the data they refer
  // to.
  liste.Vider();
}

// The course service of the list is the built one: an operation reaches
// its own checks (a course that does not exist), not a stand-in.
TEST(ServicesLocauxKC, ACourseOperationReachesTheBuiltService) {
  InitialiserUnitesCore();
  InitialiserUnitesClientServeur();
  InitialiserUnitesPlacement();
  TPossede<TBaseXiKC> racine = essai_placement::NouvelleRacine();
  TProxiesServicesLocauxKC liste(*racine, nullptr);
  Intf<IInterface> service = liste.GetProxy(IServiceCours::IID)->GetService();
  // The service is asked for its IServiceCours interface, and an empty answer ends the test before
  // the call below dereferences it.
  Intf<IServiceCours> cours = service.Query<IServiceCours>();
  ASSERT_TRUE(cours);
  uint32_t a = 0, b = 0;
  try {
    // Courses 1 and 2 do not exist on this new root, so the operation has to throw. Reaching the
    // line after it means that the check on the courses did not happen.
    cours->Permuter(1, 2, TypeDomaine(), TypeDomaine(), a, b);
    ADD_FAILURE() << "Permuter ran";
  } catch (const Exception& e) {
    // The exact wording is left open. The message only has to be non-empty and free of the two
    // texts that would mean the call was turned away before reaching the course service's own
    // checks. An exception of another type is not caught here and fails the test too.
    EXPECT_FALSE(e.Message().empty());
    EXPECT_EQ(e.Message().find("Opération non disponible"), std::string::npos) << e.Message();
    EXPECT_EQ(e.Message().find("Service indisponible"), std::string::npos) << e.Message();
  }
  liste.Vider();
}

}  // namespace essai_services_construits

// Each row runs the rule with an inherited verdict, a file format and a base version. The expected
// results are 1 for accepted, -1 for refused and 0 where the rule does not apply.
TEST(VersionBaseKC, ThreeMajorVersionsBehindAreAccepted) {
  auto information = NouvelleInterface<IInformationApplication, TInformationApplicationKC>(
      GAN_ServiceWeb, TypeVersion{12, 1, 0, 0});
  struct Cas {
    // The rule decides only when this is 0. Any other value comes back unchanged: -1 stays -1 even
    // for a base of version 12, and 2 stays 2 even for a base of version 3, which the rule alone
    // would refuse.
    int32_t inherite;
    TFormatBaseKC format;
    // Versions may have fewer than four parts: {9} and {9, 0, 0, 0} give the same result.
    TypeVersion base;
    int32_t attendu;
  } cas[] = {
      {0, TFormatBaseKC::KalMonoFichier, {9}, 1},
      {0, TFormatBaseKC::SMPMultiFichier, {9, 0, 0, 0}, 1},
      {0, TFormatBaseKC::NetDataBaseKC7, {12, 1}, 1},
      {0, TFormatBaseKC::KalMonoFichier, {8, 9, 9, 9}, -1},
      {0, TFormatBaseKC::NetDataBaseKC7, {3, 0}, -1},
      {0, TFormatBaseKC::Autre, {3, 0}, 0},       // another format: no rule
      {-1, TFormatBaseKC::KalMonoFichier, {12}, -1},  // the inherited refusal stands
      {2, TFormatBaseKC::KalMonoFichier, {3}, 2},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.base.EnChaine());
    // A new, empty result for each row, so that an error set by one refusal cannot be taken for
    // the next row's.
    Intf<IResultat> erreur;
    EXPECT_EQ(VerifierVersionBaseKC(c.inherite, c.format, c.base, *information, erreur), c.attendu);
    // An error is expected only when the rule itself refuses. The row with an inherited -1 also
    // ends in -1 but must leave the error empty, since the refusal was not decided here.
    EXPECT_EQ(static_cast<bool>(erreur), c.inherite == 0 && c.attendu == -1);
  }
  Intf<IResultat> erreur;
  // A base of version 8.2 has major 8, below the limit of 9, and is refused. This is an ASSERT
  // because the error is dereferenced right after it.
  ASSERT_EQ(VerifierVersionBaseKC(0, TFormatBaseKC::KalMonoFichier, {8, 2}, *information, erreur), -1);
  // The message names three versions: the program's 12.1, the base's 8.2, and 9, the intermediate
  // version through which the user can bring the base forward. They are formatted by the same
  // information object, so the test does not depend on how it writes a version. The final space
  // belongs to the text.
  EXPECT_EQ(erreur->GetMessage(),
            information->TexteVersionDe({12, 1, 0, 0}, 2, 0) + " ne permet pas de relire les bases enregistrées avec "
            "la version " + information->TexteVersionDe({8, 2}, 2, 1) + ". Vous devez d'abord télécharger " +
                information->TexteVersionDe({9}, 2, 0) + " puis ouvrir et enregistrer votre base. ");
}

namespace {

// Prepares a source folder copie/Base with two files, one of them in a subfolder, and two places
// to copy to. No Base.kal is ever written: the tests pass the path of the base file, and the copy
// concerns the folder beside it that has the same name without the extension.
class FichiersExternes : public ::testing::Test {
 protected:
  void SetUp() override {
    racine = essai::DossierEssais() + "fichiers_externes/";
    // The folder has a fixed name shared by the tests of this fixture, so whatever an earlier test
    // or run left is removed first. A missing folder is not an error for remove_all. Tests of this
    // fixture must therefore not run at the same time on the same folder.
    fs::remove_all(racine);
    fs::create_directories(racine + "programme/bases");
    fs::create_directories(racine + "utilisateur");
    // The folders copie/Base and sous are not created above because Ecrire makes the parents of
    // the file it writes.
    Ecrire(racine + "copie/Base/a.txt", "A");
    Ecrire(racine + "copie/Base/sous/b.txt", "B");
  }
  static void Ecrire(const std::string& chemin, const std::string& texte) {
    fs::create_directories(fs::path(chemin).parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before any copy reads it. An existing file is truncated, which lets a test write its own
    // older version first.
    std::ofstream(chemin) << texte;
  }
  // A missing file reads as an empty string, so a file that was not copied shows up as a failed
  // comparison with its expected text and not as an exception.
  static std::string Lire(const std::string& chemin) {
    std::ifstream f(chemin);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  std::string racine;
};

}  // namespace

// The target lies under the folder given as the program's, so its old content must disappear:
// ancien.txt has no counterpart in the source, and a plain copy over the folder would leave it
// there.
TEST_F(FichiersExternes, InsideTheProgramsFoldersTheTargetIsReplaced) {
  Ecrire(racine + "programme/bases/Base/ancien.txt", "vieux");
  std::vector<std::string> vu;
  // Both callbacks append to one list, so the final comparison checks their order as well as their
  // values. They capture that list by reference, and it has to outlive the progress object.
  TProgressionCopie progression{[&](const std::string& t) { vu.push_back(t); },
                                [&](int64_t p, int64_t n) { vu.push_back(std::to_string(p) + "/" + std::to_string(n)); }};
  CopierFichiersExternes(racine + "copie/Base.kal", racine + "programme/bases/Base.kal", {racine + "programme"},
                         &progression);
  EXPECT_FALSE(fs::exists(racine + "programme/bases/Base/ancien.txt"));
  EXPECT_EQ(Lire(racine + "programme/bases/Base/a.txt"), "A");
  EXPECT_EQ(Lire(racine + "programme/bases/Base/sous/b.txt"), "B");
  // One text comes first, then a single position call with 0 out of 2. No further call is
  // expected, not even one at the end of the copy.
  EXPECT_EQ(vu, (std::vector<std::string>{"Copie des fichiers externes", "0/2"}));
}

// Elsewhere nothing of the user's is deleted: the copy goes over the folder.
TEST_F(FichiersExternes, ElsewhereTheCopyGoesOverTheFolder) {
  // The two files separate the cases: mien.txt exists only in the target and must survive, while
  // a.txt exists on both sides and must take the source's content.
  Ecrire(racine + "utilisateur/Base/mien.txt", "à moi");
  Ecrire(racine + "utilisateur/Base/a.txt", "ancien A");
  // The progress argument may be null, in which case the copy runs without reporting.
  CopierFichiersExternes(racine + "copie/Base.kal", racine + "utilisateur/Base.kal", {racine + "programme"}, nullptr);
  EXPECT_EQ(Lire(racine + "utilisateur/Base/mien.txt"), "à moi");
  EXPECT_EQ(Lire(racine + "utilisateur/Base/a.txt"), "A");
  EXPECT_EQ(Lire(racine + "utilisateur/Base/sous/b.txt"), "B");
  // A folder only named like a program folder is not inside it.
  Ecrire(racine + "programme2/Base/mien.txt", "à moi");
  // The path of programme2 begins with the same characters as that of programme. A simple
  // comparison of the beginnings would place it inside the program's folder and delete mien.txt,
  // so the comparison must respect whole folder names.
  CopierFichiersExternes(racine + "copie/Base.kal", racine + "programme2/Base.kal", {racine + "programme"}, nullptr);
  EXPECT_EQ(Lire(racine + "programme2/Base/mien.txt"), "à moi");
}

// The two paths differ as text, because of the "./", but name the same file. The whole test folder
// is also given as a program folder, so this target would otherwise be replaced, and emptying it
// would destroy the source. The check for identical files has to come before any deletion and
// cannot rely on comparing strings.
TEST_F(FichiersExternes, WritingABaseToItsOwnFileTouchesNothing) {
  CopierFichiersExternes(racine + "copie/Base.kal", racine + "copie/./Base.kal", {racine}, nullptr);
  EXPECT_EQ(Lire(racine + "copie/Base/a.txt"), "A");
  EXPECT_EQ(Lire(racine + "copie/Base/sous/b.txt"), "B");
}

TEST(GestionnaireLoginClientsKC, RelogingGoesBackThroughTheStateMachine) {
  InitialiserUnitesCore();
  essai_session::TEnvironnementSession env("login_clients_kc");
  // The raw pointer gives access to methods of the concrete class, such as File() and
  // ReloguerEnAttente(). The reference taken on the next line is what keeps the object alive.
  auto* m = Nouveau<TImplMachineEtatClients>(nullptr, nullptr, nullptr, nullptr, nullptr);
  Intf<IMachineEtatClients> machine(static_cast<IMachineEtatClients*>(m));
  // The login manager is not given the machine when it is created, so this registration under the
  // interface's GUID is what lets it reach the machine.
  TSingletonDictionnaireExtensions::AjouterExtension(IMachineEtatClients::IID, Intf<IInterface>(machine.get()));
  auto login = NouvelleInterface<IGestionnaireLoginClient, TGestionnaireLoginClientsKC>(
      Intf<IServiceLoginNorvel>(), nullptr, nullptr, Intf<IGestionUtilisateurConnecte>());
  // With true, the relogin reports LoginOk without having logged in: it only queues the return to
  // EHC_ConnecteAuServeur and sets the two flags checked below. The queue must hold that one state
  // and nothing else.
  EXPECT_EQ(login->Reloguer(true), LoginOk);
  EXPECT_EQ(m->File(), TypeSuiteEtatsClient{EHC_ConnecteAuServeur});
  EXPECT_TRUE(m->GetLoginAutomatique());
  EXPECT_TRUE(m->ReloguerEnAttente());
  // Without credentials or link the base class's relogin fails.
  EXPECT_NE(login->Reloguer(false), LoginOk);
  // The dictionary is shared by the whole process, so the machine must be withdrawn or later tests
  // would find it. The checks above are EXPECTs, which do not leave the test early and so let this
  // line be reached.
  TSingletonDictionnaireExtensions::SupprimerExtension(IMachineEtatClients::IID);
}

TEST(MajGlobalesTablesXiKC, RankZeroIsTheProcessWideRoot) {
  // Only the addresses of these two variables are used, to tell the roots apart. Nothing in this
  // test reads through them as a root.
  int a = 0, b = 0;
  Intf<IMajGlobalesTablesXi> maj(static_cast<IMajGlobalesTablesXi*>(Nouveau<TMajGlobalesTablesXiKC>()));
  maj->MettreAJourGlobales(0, &a);
  EXPECT_EQ(static_cast<void*>(BaseXiKCGlobale()), &a);
  // An update for rank 1 must leave the global root alone, so the address set for rank 0 is still
  // expected afterwards.
  maj->MettreAJourGlobales(1, &b);
  EXPECT_EQ(static_cast<void*>(BaseXiKCGlobale()), &a);
  // A null for rank 0 clears the global root. It also keeps the address of a local variable from
  // remaining in the process-wide pointer after the test ends.
  maj->MettreAJourGlobales(0, nullptr);
  EXPECT_EQ(BaseXiKCGlobale(), nullptr);
}
