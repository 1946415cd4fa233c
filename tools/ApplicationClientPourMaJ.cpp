/*
 * Runs an application in a mode that exists only to update it from a memorised data server.
 * Initialize builds the shared pieces (settings file, update client, trace, stored server address,
 * data link, state machine) and publishes several of them in the extension dictionary, where later
 * steps and the link's callbacks look them up. LancerApplication requires a connected update
 * client, copies the memorised address and port to the state machine's information object, then
 * starts the machine on the data link. When the link raises its update event, the handler passes
 * the server's version and the compatibility result to the launch object. Finalize takes the
 * pieces down while the objects still needed remain registered.
 */
#include "tools/ApplicationClientPourMaJ.h"

#include <filesystem>
#include <system_error>

#include "app/Dossiers.h"
#include "app/LigneDeCommande.h"
#include "app/langue/ChainesRessources.h"
#include "app/parametres/PersistanceParametres.h"
#include "clientserver/session/CompatibiliteApplications.h"
#include "clientserver/session/InformationsMachineAEtats.h"
#include "clientserver/session/MachineAEtatsClient.h"
#include "clientserver/session/MemorisationServeurPourMaj.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/settings/OptionsLibrairies.h"
#include "core/stream/Traces.h"
#include "core/text/Format.h"
#include "tools/ClientSvcMajPropositions.h"
#include "tools/StockageConnexionServeurPourMaj.h"

namespace kc {

namespace {

// Filled in Initialize with the four-number version text, then the application folder, so the
// quoted "contexte" is that folder's path.
inline constexpr const char* kTraceDebut = "Lancement de la mise à jour de %s dans le contexte \"%s\"";
inline constexpr const char* kTraceConnexionReussie = "Connexion au Serveur réussie !";
inline constexpr const char* kTraceEchecConnexion = "Échec de la connexion au Serveur (Erreur réseau #%d)";
inline constexpr const char* kTraceReceptionHost = "Réception info host serveur (Version = %s)";

// Goes through the trace name rather than the application's FTrace, so the link's callbacks need
// no pointer to the application. Initialize creates its trace under the same name.
void Tracer(const std::string& ligne) { TTraceSimple::Tracer(kNomTraceMaj, ligne, 1); }

template <class I>
Intf<I> Extension() {
  // Callers test the result where the service may be absent. The link's callbacks depend on this,
  // since the link is created before the state machine is registered.
  return TSingletonDictionnaireExtensions::TryGet<I>();
}

}  // namespace

// ---- the data link of the mode ----

TModuleClientDonneesPourMaJ::TModuleClientDonneesPourMaJ(TGestionnaireInvocateursMultiples* evenementsApplication,
                                                         TypeGenreProcess genreProcess, uint16_t produitsCompatibles,
                                                         const std::string& nomProduit,
                                                         TypeProduitNorvel genreProduit)
    : FEvenementsApplication(evenementsApplication),
      FProduitsCompatibles(produitsCompatibles),
      FClient(std::make_unique<TNvClientDonnees>()) {
  TNvClientDonnees& c = *FClient;
  c.SetPortUdpDistant("55000");
  c.SetPortTcpDistant("49200");
  c.SetGenreApplication(genreProcess);
  c.SetGenreProduit(genreProduit);
  c.SetNomApplication(nomProduit);
  c.SetKeepAlive(true);
  // The machine is looked up at each call, not captured: it does not exist yet when this
  // constructor runs, and Finalize withdraws it before the module is released.
  c.SurDesactivationTcpH = [] {
    if (auto m = Extension<IMachineAEtatsClientNorvel>()) m->PasserDeconnecte();
  };
  c.SurConnexionServeurH = [](int32_t, int32_t) { Tracer(kTraceConnexionReussie); };
  c.SurDeconnexionServeurH = [](int32_t, int32_t) {
    if (auto m = Extension<IMachineAEtatsClientNorvel>()) m->PasserDeconnecte();
  };
  // Marks the host information sent to the server as coming from an update launch.
  c.SurRemplirInfosHostClient = [](int32_t, TEnvoiHostClient& host) {
    host.SetOptions(TypeOptionsLancement{OL_MiseAJour});
  };
  // Capturing this is enough because the client holding this callback belongs to the module. The
  // version is read when a server is checked, not when the callback is installed.
  c.SurVerifierCompatibilite = [this](const TEnvoiHostServeur& host, TypeModeDeconnexionApplicatif& cause) {
    TIdentiteApplication identite;
    identite.Version = FClient->VersionApplication();
    uint8_t raison = 0;
    const TypeCompatibiliteApplications r = TesterCompatibilite(host, 4, FProduitsCompatibles, raison, identite);
    Tracer(Format(kTraceResultatCompatibilite, {TexteResultatCompatibilite(r), TexteRaisonCompatibilite(r, raison)}));
    // A zero reason leaves the caller's cause untouched. Any other value is cast directly, so the
    // reason numbers must stay aligned with TypeModeDeconnexionApplicatif.
    if (raison) cause = static_cast<TypeModeDeconnexionApplicatif>(raison);
    return r;
  };
  // Loopback is only the starting value; LancerApplication later supplies the memorised address
  // through the information object.
  c.SetAdresseDistant("127.0.0.1");
  // The memorised server only: a server found by the UDP search is not taken.
  c.SetConnexionAutomatique(false);
  Abonner(true);
}

TModuleClientDonneesPourMaJ::~TModuleClientDonneesPourMaJ() {
  // The handlers are removed first because the event manager is obtained from FClient and they
  // point to this object.
  Abonner(false);
  FClient.reset();
}

// One list serves both subscribing and unsubscribing, so an event added here is also removed by
// the destructor. The method value is rebuilt from the same object and member each time.
void TModuleClientDonneesPourMaJ::Abonner(bool abonner) {
  TGestionnaireInvocateursMultiples* g = FClient->GetGestionnaireInvocateurs();
  auto faire = [abonner](auto invocateur, auto methode) {
    if (abonner)
      invocateur->Ajouter(methode);
    else
      invocateur->Retirer(methode);
  };
  faire(g->GetInvocateurDe<TEvenementMettreAJour>(),
        TEvenementMettreAJour::Methode{this, &TModuleClientDonneesPourMaJ::SurMettreAJour});
  faire(g->GetInvocateurDe<TEvenementReceptionHostServeur>(),
        TEvenementReceptionHostServeur::Methode{this, &TModuleClientDonneesPourMaJ::SurReceptionHost});
  faire(g->GetInvocateurDe<TEvenementErreurSocketTCP>(),
        TEvenementErreurSocketTCP::Methode{this, &TModuleClientDonneesPourMaJ::SurErreurSocket});
}

void TModuleClientDonneesPourMaJ::ChargerBase(TNetBase*, const TTelechargementBase&) {
  throw Exception("Le client de mise à jour ne charge pas de base");
}

void TModuleClientDonneesPourMaJ::SurReceptionHost(TypeDefinitionProtocole protocole, const TEnvoiHostServeur& host,
                                                   int32_t) {
  // The state machine queues Connecte on the same event.
  if (protocole == TCP) Tracer(Format(kTraceReceptionHost, {host.StrVersion()}));
}

void TModuleClientDonneesPourMaJ::SurErreurSocket(platform::TEvenementErreurSocket, int code, int32_t,
                                                  const std::string&, const std::string&) {
  // The link has already closed the socket and cleared the code.
  Tracer(Format(kTraceEchecConnexion, {code}));
}

void TModuleClientDonneesPourMaJ::SurMettreAJour(const TEnvoiHost& host, TypeCompatibiliteApplications resultat,
                                                 bool& traite) {
  // Set before the call so that an exception in the launch leaves the event marked as not handled.
  traite = false;
  traite = FLancement.SurMettreAJour(TypeVersion(host.Version(), 4), resultat);
}

// ---- the application ----

TApplicationClientPourMaJ::TApplicationClientPourMaJ(const Intf<IInformationApplication>& information,
                                                     const Intf<IContexteExecution>& contexte,
                                                     TypeGenreProcess genreProcess, uint16_t produitsCompatibles,
                                                     std::string nomProduit, TypeProduitNorvel genreProduit,
                                                     const TConfigurationClientSvcMaj& configuration)
    : TApplicationNorvelVcl(information, contexte),
      FGenreProduit(genreProduit),
      FNomProduit(std::move(nomProduit)),
      FProduitsCompatibles(produitsCompatibles),
      FGenreProcess(genreProcess),
      FConfiguration(configuration) {}

TApplicationClientPourMaJ::~TApplicationClientPourMaJ() = default;

TModuleClientDonneesPourMaJ* TApplicationClientPourMaJ::Module() const {
  // The cast holds because Initialize stores nothing but this module type in the field. It gives
  // null before Initialize and after Finalize, which is why Finalize tests it.
  return static_cast<TModuleClientDonneesPourMaJ*>(FModuleClientDonnees.get());
}

void TApplicationClientPourMaJ::Initialize() {
  TApplicationNorvelVcl::Initialize();
  Intf<IDossierSpecial> dossiers = Extension<IDossierSpecial>();
  if (!dossiers) throw Exception("Service des dossiers spéciaux absent");
  // The machine-wide settings file where the server mode memorises its data
  // server.
  FPersistance = NouvelleInterface<IPersistanceParametresApplicatif, TPersistanceParametresApplicatif>(
      *dossiers, Intf<IRecuperateurConfiguration>(), "config.xcfg", NDS_AppliVersionnee);
  // Registration in the list of settings files is optional; without that list the file is still
  // used through FPersistance, shared by the update client and the server storage.
  if (auto persistances = Extension<IListePersistanceParametresApplicatif>()) persistances->AjouterPersistance(FPersistance);
  // The update client: not connected at creation (LancerApplication does).
  TypeParamClientSvcMajV1 defaut;
  // Defaults handed to the update client along with the settings file: automatic updating, hour 0,
  // and an update at startup.
  defaut.OptionsMaj = TypeOptionsSvcMaj{osmMajAutomatique};
  defaut.HeureMaj = 0;
  defaut.MajDemarrage = true;
  auto* basNiveau = Nouveau<TClientBasNiveauSvcMajNonGraphiqueAvecBase>(FInformation, false, defaut, FPersistance,
                                                                         FConfiguration);
  Intf<IClientBasNiveauSvcMaj> basNiveauIntf(static_cast<IClientBasNiveauSvcMaj*>(basNiveau));
  EnregistrerClientSvcMaj(NouvelleInterface<IClientSvcMaj, TClientSvcMajNonGraphiqueSecondaire>(basNiveauIntf));
  // The trace.
  std::string dossierApplication;
  dossiers->CheminDossier(0, NDS_Application, kOptionCreerDossier, "", dossierApplication);
  const std::filesystem::path dossierTraces = std::filesystem::path(dossierApplication) / "Journaux" / "TracesMaj";
  std::error_code erreur;
  // The error_code overload reports failure without throwing a filesystem error, and the code is
  // not examined, so a folder that cannot be created does not stop the startup here.
  std::filesystem::create_directories(dossierTraces, erreur);
  FFichierTraces = (dossierTraces / "MisesAJour.traces").string();
  FTrace = std::make_unique<TTraceSimple>(kNomTraceMaj, FFichierTraces, false, 1, false);
  // The trace object always exists, but this activation happens only when "traces" is on the
  // command line.
  if (TLigneDeCommande::ParametrePresent("traces")) FTrace->Activer(1);
  FTrace->FormatterEtTracer(kTraceDebut, {FInformation->TexteVersion(4, 0), dossierApplication}, 1);
  // The memorised server.
  auto stockage = Intf<IStockageConnexionServeurPourMaj>(
      static_cast<IStockageConnexionServeurPourMaj*>(Nouveau<TStockageConnexionServeurPourMaj>(FPersistance)));
  TSingletonDictionnaireExtensions::AjouterExtension(IStockageConnexionServeurPourMaj::IID,
                                                     Intf<IInterface>(stockage.get()));
  // The data link and its state machine.
  FModuleClientDonnees = NouvelleInterface<IGestionClientDonnees, TModuleClientDonneesPourMaJ>(
      &GetMulticastEventsManager(), FGenreProcess, FProduitsCompatibles, FNomProduit, FGenreProduit);
  // The machine and the dictionary share this one object, so the address LancerApplication writes
  // into it is the one the machine holds.
  auto informations = NouvelleInterface<IInformationsMachineAEtats, TInformationsMachineAEtats>();
  Intf<IMachineAEtatsClientNorvel> machine(
      static_cast<IMachineAEtatsClientNorvel*>(Nouveau<TMachineAEtatsClientPourMaj>(informations)));
  TSingletonDictionnaireExtensions::AjouterExtension(IMachineAEtatsClientNorvel::IID, Intf<IInterface>(machine.get()));
  TSingletonDictionnaireExtensions::AjouterExtension(IInformationsMachineAEtats::IID,
                                                     Intf<IInterface>(informations.get()));
}

void TApplicationClientPourMaJ::LancerApplication() {
  TApplicationNorvelVcl::LancerApplication();
  Intf<IClientSvcMaj> client = Extension<IClientSvcMaj>();
  if (client) client->DemarrerReconnexionAutomatique();
  // Tested immediately after the reconnection is started, with no wait: a connection made later
  // does not count, and the launch fails.
  if (!client || !client->EstConnecte()) {
    // The exit code must be set before the throw, which leaves the method.
    SetCodeDeSortie(kCodeSortieSansServiceMaj);
    throw Exception(rs::ClientPourMaJ_RS_ConnexionSvcMajImpossible());
  }
  Intf<IInformationsMachineAEtats> informations = Extension<IInformationsMachineAEtats>();
  Intf<IStockageConnexionServeurPourMaj> stockage = Extension<IStockageConnexionServeurPourMaj>();
  std::string adresse, port;
  stockage->GetAdresseServeur(adresse);
  stockage->GetPortTcpServeur(port);
  // Address and port have to be in place before Demarrer, which starts the machine working with
  // the link.
  informations->SetAdresse(adresse);
  informations->SetPort(port);
  Extension<IMachineAEtatsClientNorvel>()->Demarrer(FModuleClientDonnees);
}

void TApplicationClientPourMaJ::Finalize() {
  if (TModuleClientDonneesPourMaJ* module = Module()) {
    // An exception while closing the link is swallowed so that the remaining teardown still runs;
    // otherwise the extensions would stay registered and the base Finalize would be skipped.
    try {
      TypeContexteDesactivation d;
      d.Init({UDP, TCP}, MDA_Aucun, false);
      module->GetClient()->Desactiver(d, true);
    } catch (...) {
    }
  }
  // Stopped after the link is closed, because the closing callbacks may still look the machine up
  // to call PasserDeconnecte, and before the module it was started on is released.
  if (auto machine = Extension<IMachineAEtatsClientNorvel>()) machine->Arreter();
  TSingletonDictionnaireExtensions::SupprimerExtension(IInformationsMachineAEtats::IID);
  TSingletonDictionnaireExtensions::SupprimerExtension(IMachineAEtatsClientNorvel::IID);
  FModuleClientDonnees = nullptr;
  TSingletonDictionnaireExtensions::SupprimerExtension(IStockageConnexionServeurPourMaj::IID);
  TSingletonDictionnaireExtensions::SupprimerExtension(IClientSvcMajSecondaire::IID);
  TSingletonDictionnaireExtensions::SupprimerExtension(IClientSvcMaj::IID);
  FPersistance = nullptr;
  // Released after the link and the extensions, so that messages traced during their teardown
  // still find this trace in existence.
  FTrace.reset();
  TApplicationNorvelVcl::Finalize();
}

}  // namespace kc
