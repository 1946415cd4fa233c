#include "modes/ApplicationKC.h"

#include <map>
#include <typeinfo>

#include "app/Assertions.h"
#include "app/AttenteRetourAsynchrone.h"
#include "app/Dossiers.h"
#include "app/JournalEvenements.h"
#include "app/MessagesSimples.h"
#include "app/langue/ChainesRessources.h"
#include "app/parametres/ObjRegistre.h"
#include "clientserver/orders/GestionnaireInterlocuteurs.h"
#include "clientserver/orders/ProxiesBaseCliente.h"
#include "clientserver/orders/ServiceTransfertFlux.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/xi/TablesUtilisateurs.h"
#include "core/settings/FichiersDisques.h"
#include "core/text/Hexa.h"
#include "core/text/Format.h"
#include "output/impression/CiblesRapport.h"
#include "platform/Hachage.h"
#include "platform/VerrouFichier.h"
#include "platform/Xml.h"
#include "output/ParametresSmtp.h"
#include "ui/base/ApplicationGraphique.h"
#include "ui/controls/FichesAide.h"
#include "ui/controls/Hint.h"
#include "ui/controls/dialogs/DesactivationFenetres.h"
#include "ui/controls/dialogs/FichePatience.h"
#include "ui/controls/list/ListeChaines.h"
#include "ui/controls/skin/ChargementGraphiques.h"
#include "ui/controls/skin/GestionSkin.h"
#include "ui/widgets/messages/GestionMessageSimpleSkin.h"
#include "ui/windows/DialoguesFichiers.h"
#include "ui/windows/ParametresMessagerie.h"

namespace kc {

namespace {

// The file-name part of the executable's name (the application title).
std::string NomParDefaut() {
  return TInstanceApplicationNorvel::Existe() ? TInstanceApplicationNorvel::GetInstance().Nom() : std::string();
}

// The all-users data folder (root 0, maker level), created when missing.
std::string DossierTousUtilisateurs() {
  Intf<IDossierSpecial> dossiers = TSingletonDictionnaireExtensions::TryGet<IDossierSpecial>();
  std::string chemin;
  if (dossiers) {
    dossiers->CheminDossier(0, NDS_Societe, kOptionCreerDossier, "", chemin);
  } else {
    chemin = TDossierSpecial::RacineTousUtilisateurs() + "/Norvel";
    TDirectory::CreateDirectory(chemin);
  }
  return chemin;
}

// Characters kept as they are in a lock file's name; every other byte is
// written %XX, so that two names never share a file.
bool CaractereSur(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.' || c == '{' || c == '}';
}

}  // namespace

std::string FichierInstanceUnique(const std::string& nom) {
  // The object name the instance is known by, machine-wide.
  const std::string objet = "Global\\" + (nom.empty() ? NomParDefaut() : nom);
  std::string code;
  for (unsigned char c : objet) {
    if (CaractereSur(c)) {
      code += static_cast<char>(c);
    } else {
      static const char kHex[] = "0123456789ABCDEF";
      code += '%';
      code += kHex[c >> 4];
      code += kHex[c & 15];
    }
  }
  // A long name keeps a file name within the file system's limit.
  if (code.size() > 200) {
    platform::THachage hachage(platform::TAlgorithmeHachage::SHA256);
    hachage.Ajouter(objet.data(), objet.size());
    uint8_t empreinte[32];
    code = "%" + OctetsEnHexa(empreinte, hachage.Terminer(empreinte, sizeof empreinte));
  }
  return DossierTousUtilisateurs() + "/." + code + ".instance";
}

bool AutreInstanceEnCours(const std::string& nom, const std::string& /*classeFenetre*/) {
  const std::string fichier = FichierInstanceUnique(nom);
  std::string erreur;
  switch (platform::PrendreVerrouPermanent(fichier, erreur)) {
    case platform::TResultatVerrouPermanent::Acquis: return false;
    case platform::TResultatVerrouPermanent::TenuAilleurs: return true;
    case platform::TResultatVerrouPermanent::Erreur: break;
  }
  throw Exception(Format(rs::ApplicationKC_RS_DossierInstanceInaccessible_SS(), {fichier, erreur}));
}

int32_t CreerRaccourci(const std::string&, const std::string&, const std::string&, const std::string&, uint8_t,
                       const std::string&, const std::string&, const std::string&) {
  // No desktop, quick-launch, send-to or start-menu folder is known here.
  return kRaccourciCree;
}

// --- modification-mode notification -----------------------------------------

namespace {
std::map<int, std::function<void()>>& AbonnesModeModification() {
  static std::map<int, std::function<void()>> abonnes;
  return abonnes;
}
int gProchainTicket = 1;
}  // namespace

int AbonnerChangementModeModification(std::function<void()> abonne) {
  const int ticket = gProchainTicket++;
  AbonnesModeModification().emplace(ticket, std::move(abonne));
  return ticket;
}

void DesabonnerChangementModeModification(int ticket) { AbonnesModeModification().erase(ticket); }

void SignalerChangementModeModification(bool /*enModification*/) {
  // A copy: a subscriber may unsubscribe while it is called.
  const auto abonnes = AbonnesModeModification();
  for (const auto& [ticket, abonne] : abonnes)
    if (abonne) abonne();
}

// --- TApplicationCommuneNorvel ----------------------------------------------

void TApplicationCommuneNorvel::VerifierMSXML() {
  static constexpr const char* kEspaceNoms = "urn:kaleidochrone:verification-xml";
  try {
    platform::TDocumentXml document;
    platform::TNoeudXml racine = document.CreerElement("racine");
    platform::TNoeudXml element = document.CreerElement("element");
    element.SetAttribut("xmlns", kEspaceNoms);
    element.AjouterFils(document.CreerTexte("valeur"));
    racine.AjouterFils(element);
    document.SetElementDocument(racine);
    const std::string texte = document.Enregistrer();
    if (texte.size() <= 5 || texte.compare(0, 5, "<?xml") != 0) throw Exception("Entête XML manquant");
    // Read back: the element must be found by its namespace, then by its name alone.
    platform::TDocumentXml relu = platform::TDocumentXml::Charger(texte);
    const std::string parEspace =
        Format("//*[local-name()='element' and namespace-uri()='%s']/text()", {std::string(kEspaceNoms)});
    for (const std::string& xpath : {parEspace, std::string("//*[name()='element']/text()")}) {
      platform::TNoeudXml n = relu.Noeud().SelectionnerNoeud(xpath);
      if (!n || n.Valeur().value_or("") != "valeur") throw Exception("Erreur IDOMNodeSelect");
    }
  } catch (const std::exception&) {
    throw Exception(rs::ApplicationKC_RS_CapacitesXmlInsuffisantes());
  }
}

void TApplicationCommuneNorvel::Initialize() {
  TApplicationDBNorvel::Initialize();
  VerifierVersionWindows();
  VerifierMSXML();
  VerifierFormatDate();
  TSingletonDictionnaireExtensions::AjouterExtension(
      IGestionnaireInterlocuteurs::IID, NouvelleInterface<IGestionnaireInterlocuteurs, TGestionnaireInterlocuteurs>());
  // What the network bases ask of the connections (publication, client lists).
  TSingletonDictionnaireExtensions::AjouterExtension(
      IFabriqueInterlocuteursBases::IID, NouvelleInterface<IFabriqueInterlocuteursBases, TFabriqueInterlocuteursBases>());
  // Stream transfers with the data server (the cache of downloaded bases is
  // the server mode's: the launcher opens no base).
  InscrireTransfertFlux();
}

void TApplicationCommuneNorvel::LancerApplication() {
  TApplicationDBNorvel::LancerApplication();
  if (!TSingletonDictionnaireExtensions::TryGet<IModeCommit>())
    TSingletonDictionnaireExtensions::AjouterExtension(IModeCommit::IID,
                                                       NouvelleInterface<IModeCommit, TModeCommitApplication>());
}

void TApplicationCommuneNorvel::Finalize() {
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionnaireInterlocuteurs::IID);
  TSingletonDictionnaireExtensions::SupprimerExtension(IFabriqueInterlocuteursBases::IID);
  TSingletonDictionnaireExtensions::SupprimerExtension(IModeCommit::IID);
  DesinscrireTransfertFlux();
  TApplicationDBNorvel::Finalize();
}

bool TApplicationCommuneNorvel::AcquerirInstanceUnique(const std::string& nom, const std::string& classeFenetre,
                                                       int32_t nbEssais) {
  for (int32_t i = 1; i <= nbEssais; ++i) {
    const std::string essai = i == 1 ? nom : (nom.empty() ? Nom() : nom) + std::to_string(i);
    if (!AutreInstanceEnCours(essai, classeFenetre)) return true;
  }
  return false;
}

TApplicationCommuneNorvel& TApplicationCommuneNorvel::GetApplicationCommuneNorvel() {
  return dynamic_cast<TApplicationCommuneNorvel&>(TInstanceApplicationNorvel::GetInstance());
}

// --- TApplicationCommuneGraphique --------------------------------------------

void TApplicationCommuneGraphique::Initialize() {
  // Headless, the stack starts empty: messages go to standard error until a
  // graphical layer pushes its handler.
  TSingletonDictionnaireExtensions::AjouterExtension(
      IPileGestionMessageSimple::IID, NouvelleInterface<IPileGestionMessageSimple, TPileGestionMessageSimple>());
  // With windows (the application object exists), every message from here
  // on is a message box; headless and as a service, never.
  if (ui::ApplicationGraphiqueCreee()) ui::EmpilerGestionMessageSimpleSkin();
  TApplicationCommuneNorvel::Initialize();
  InstallerInterceptionAssertions();
  // The all-users data folder holds settings, caches and credentials: its
  // rights stay as installed (the service account only). The process must be
  // able to write there.
  const std::string dossier = DossierTousUtilisateurs();
  if (!TFile::DroitReelDEcrireDansRepertoire(dossier)) {
    MessageConfirmation(Format(rs::ApplicationKC_RS_ElevationNecessaire_S(), {dossier}), "");
    // The rights are corrected by an administrator, outside this program.
    if (!TFile::DroitReelDEcrireDansRepertoire(dossier)) throw Exception(rs::ApplicationKC_RS_DroitsInsuffisants());
  }
}

void TApplicationCommuneGraphique::Finalize() {
  TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
  RetirerInterceptionAssertions();
  TApplicationCommuneNorvel::Finalize();
}

void TApplicationCommuneGraphique::AfficherMessage(const std::string& titre, const std::string& message) {
  if (FAffichageMessage)
    FAffichageMessage(titre, message);
  else
    MessageInformation(message, titre);
}

void TApplicationCommuneGraphique::SurErreurService(const Intf<IResultat>& resultat) {
  AfficherMessage(rs::ApplicationKC_RS_ErreurBaseDeDonnees(), FormaterResultat(resultat));
}

// --- TApplicationKC -------------------------------------------------------------

void TApplicationKC::TLibererHintManager::operator()(ui::THintManager* manager) const {
  std::unique_ptr<ui::THintManager> libere(manager);
}

namespace application_kc_impression {

// The PDF targets' folder choice: the save dialog, the name handed back
// without its folder (the target joins the folder and the name).
bool EnregistrerFichiersSous(std::string& dossier, std::string& nom, const std::string& extension,
                             const std::string& typeFichier, bool confirmerEcrasement) {
  if (!ui::TNvDialogueFichiers::EnregistrerLeFichierSous(dossier, nom, extension, typeFichier, confirmerEcrasement))
    return false;
  const size_t separateur = nom.find_last_of('/');
  if (separateur != std::string::npos) nom.erase(0, separateur + 1);
  return true;
}

}  // namespace application_kc_impression

void TApplicationKC::Initialize() {
  TApplicationCommuneGraphique::Initialize();
  TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID,
                                                     NouvelleInterface<IJournauxEvenements, TJournaux>());
  // The pictures and the hints are the windows': a process without them has
  // neither cache nor hint manager.
  if (ui::ApplicationGraphiqueCreee()) {
    // Waits for other threads and programs disable the windows meanwhile.
    ui::InstallerDesactivationFenetresQt();
    // Messages show in a wait window until the user closes it.
    SetAffichageMessage([this](const std::string& titre, const std::string& message) {
      const Intf<ui::IGestionSkin> skins = TSingletonDictionnaireExtensions::TryGet<ui::IGestionSkin>();
      ui::AfficherMessageFichePatience(skins ? skins->GetSkinDataDefaut() : nullptr,
                                       FInformation ? FInformation->GetNomApplication() : std::string(), titre,
                                       message);
    });
    FHintManager.reset(new ui::THintManager());
    auto cache = NouvelleInterface<ui::IGestionCacheImages, ui::TGestionCacheImages>();
    TSingletonDictionnaireExtensions::AjouterExtension(ui::IGestionCacheImages::IID, Intf<IInterface>(cache.get()));
    FFournisseurTexteRemplacement = cache.Query<ui::IFournisseurTexteRemplacementImage>();
    // The help-tip service: the help buttons' hints and sheets.
    TSingletonDictionnaireExtensions::AjouterExtension(ui::IMonsieurFiche::IID,
                                                       NouvelleInterface<ui::IMonsieurFiche, ui::TMonsieurFiche>());
    // The report targets' save dialog and folder opening.
    InstallerEnregistrerLeFichierSous(&application_kc_impression::EnregistrerFichiersSous);
    InstallerOuvertureDossier(&ui::TNvDialogueFichiers::OuvertureExplorateur);
    // The mail settings are asked for in their form.
    ui::InstallerEditeurParametresSmtp();
  }
  if (FInformation) InitialiserRegistre(*FInformation);
}

void TApplicationKC::LancerApplication() {
  TApplicationCommuneGraphique::LancerApplication();
  if (Intf<IJournauxEvenements> journaux = TSingletonDictionnaireExtensions::TryGet<IJournauxEvenements>()) {
    journaux->CreerJournaux();
    DeclarerCategoriesJournaux(*journaux);
  }
  // The cache's class for a name given without one is already the PNG
  // class: the product's PNG pictures need no declaring.
  if (Intf<ui::IGestionCacheImages> cache = TSingletonDictionnaireExtensions::TryGet<ui::IGestionCacheImages>())
    InitTraitementsImage(*cache);
  InitialiserHints();
}

void TApplicationKC::InitialiserHints() {
  if (!FHintManager) return;
  FHintManager->FDefautTypeHint = &ui::TNvHintBulle::staticMetaObject;
  // The grid list's own hints are white and rounded.
  FHintManager->FAssociationClasseHint.SetValeur(&ui::TVespraStringList::staticMetaObject,
                                                 &ui::TNvHintArrondiBlanc::staticMetaObject);
  FHintManager->Installer();
}

void TApplicationKC::InitTraitementsImage(ui::IGestionCacheImages& cache) {
  constexpr TColor kNoir = ui::clBlack;
  constexpr TColor kBlanc = ui::clWhite;
  constexpr TColor kRouge = 0x0000FF;
  static const struct {
    const char* nom;
    std::string (*lettre)();
    TColor couleur;
    unsigned taille;
    const char* base;
  } kTraitements[] = {
      {"CoursCumulable", rs::ApplicationKC_RS_ImageLettreCoursCumulable, kNoir, 9, "CarreBlanc16"},
      {"CoursFixe", rs::ApplicationKC_RS_ImageLettreCoursFixe, kBlanc, 9, "CarreOrange16"},
      {"CoursMobile", rs::ApplicationKC_RS_ImageLettreCoursMobile, kNoir, 9, "CarreBlanc16"},
      {"CoursVariable", rs::ApplicationKC_RS_ImageLettreCoursVariable, kBlanc, 9, "CarreMarron16"},
      {"JoursFeries", rs::ApplicationKC_RS_ImageLettreJoursFeries, kRouge, 7, "DiagFicheCoursBlanc"},
      {"PauseDejeuner", rs::ApplicationKC_RS_ImageLettrePauseDejeuner, kBlanc, 7, "DiagFicheCoursMarron"},
      {"Pauses", rs::ApplicationKC_RS_ImageLettrePauses, kBlanc, 7, "DiagFicheCoursMarron"},
      {"IncompatibiliteMatiere", rs::ApplicationKC_RS_ImageLettreIncompatibiliteMatiere, kNoir, 7,
       "DiagFicheCoursBleuClair"},
      {"Intercours", rs::ApplicationKC_RS_ImageLettreIntercours, kBlanc, 7, "DiagFicheCoursMarron"},
      {"IncompatibiliteSite", rs::ApplicationKC_RS_ImageLettreIncompatibiliteSite, kBlanc, 7, "DiagFicheCoursRose"},
      {"MaximumHoraireRessourceJour", rs::ApplicationKC_RS_ImageLettreMaximumHoraireRessourceJour, kNoir, 7,
       "DiagFicheCoursJaune"},
      {"MaximumHoraireMatiereJour", rs::ApplicationKC_RS_ImageLettreMaximumHoraireMatiereJour, kNoir, 7,
       "DiagFicheCoursBleuClair"},
      {"MaximumHoraireRessourceHebdo", rs::ApplicationKC_RS_ImageLettreMaximumHoraireRessourceHebdo, kNoir, 7,
       "DiagFicheCoursJaune"},
      {"MaximumHoraireMatiereHebdo", rs::ApplicationKC_RS_ImageLettreMaximumHoraireMatiereHebdo, kNoir, 7,
       "DiagFicheCoursBleuClair"},
      {"MaximumJoursParAn", rs::ApplicationKC_RS_ImageLettreMaximumJoursParAn, kNoir, 7, "DiagFicheCoursMauve"},
      {"MaximumJoursParSemaine", rs::ApplicationKC_RS_ImageLettreMaximumJoursParSemaine, kNoir, 7,
       "DiagFicheCoursMauve"},
      {"MaximumDemiJourParSemaine", rs::ApplicationKC_RS_ImageLettreMaximumDemiJourParSemaine, kNoir, 7,
       "DiagFicheCoursMauveDemi"},
      {"GroupeSalle", rs::ApplicationKC_RS_ImageLettreGroupeSalle, kNoir, 9, "DiagFicheCoursBlanc"},
      {"CoursCumulable12Encadrer", rs::ApplicationKC_RS_ImageLettreCoursCumulable12Encadrer, kNoir, 8,
       "CarreBlanc12"},
      {"CoursFixe12Encadrer", rs::ApplicationKC_RS_ImageLettreCoursFixe12Encadrer, kBlanc, 8, "CarreOrange12"},
      {"CoursMobile12Encadrer", rs::ApplicationKC_RS_ImageLettreCoursMobile12Encadrer, kNoir, 8, "CarreBlanc12"},
      {"CoursVariable12Encadrer", rs::ApplicationKC_RS_ImageLettreCoursVariable12Encadrer, kBlanc, 8,
       "CarreMarron12"},
      {"MotifAbsenceJustifie", rs::ApplicationKC_RS_ImageLettreMotifAbsenceJustifie, kBlanc, 7, "AbsProfMotifVert"},
      {"MotifAbsenceInjustifie", rs::ApplicationKC_RS_ImageLettreMotifAbsenceInjustifie, kBlanc, 7,
       "AbsProfMotifPersonnel"},
  };
  for (const auto& t : kTraitements) {
    std::string cle;
    cache.CleImage(t.nom, &ui::ClassePngImage, cle);
    cache.AjouterTraitement(cle, std::make_unique<ui::TTraitementImageEcriture>(
                                     ui::ClassePngImage, t.base, t.lettre(), "Arial", t.taille, t.couleur, ui::fsBold));
  }
}

void TApplicationKC::Finalize() {
  InstallerDesactivationFenetres({});
  SetAffichageMessage({});
  InstallerEnregistrerLeFichierSous(nullptr);
  InstallerOuvertureDossier(nullptr);
  FHintManager.reset();
  FFournisseurTexteRemplacement = nullptr;
  TSingletonDictionnaireExtensions::SupprimerExtension(ui::IGestionCacheImages::IID);
  TSingletonDictionnaireExtensions::SupprimerExtension(ui::IMonsieurFiche::IID);
  // No form to ask in once the windows are gone.
  TDemandeParametresInternet::DefinirEditeur(nullptr);
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionUtilisateurConnecte::IID);
  TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
  TApplicationCommuneGraphique::Finalize();
}

std::string TApplicationKC::StrTitreApplicationKC() {
  if (!FInformation) return {};
  return TypeVersion(FInformation->GetVersion(), 4).EnChaine(".");
}

int32_t TApplicationKC::CreerRaccourciBureau(const std::string& nom, const std::string& description,
                                             const std::string& arguments) {
  return CreerRaccourci(nom, Nom(), arguments, "", 0, "", description, "");
}

void TApplicationKC::AfficherErreurCritiqueEtTerminerApplication(const std::string& titre,
                                                                 const std::string& message) {
  struct TFin {
    ~TFin() { TApplicationNorvelVcl::Terminer(); }
  } fin;
  SetCodeDeSortie(kCodeSortieArretCritique);
  if (!message.empty()) MessageInformation(message, titre);
  if (Intf<IJournauxEvenements> journaux = TSingletonDictionnaireExtensions::TryGet<IJournauxEvenements>())
    journaux->Ecrire("Application", "Informations", rs::ApplicationKC_RS_ArretApplication(),
                     Format(rs::ApplicationKC_RS_ArretApplicationPourErreurCritique_SS(), {titre, message}), 1);
}

TApplicationKC& TApplicationKC::GetApplicationKC() {
  return dynamic_cast<TApplicationKC&>(TInstanceApplicationNorvel::GetInstance());
}

// --- TApplicationKCBase ----------------------------------------------------------

void TApplicationKCBase::Initialize() {
  TApplicationKC::Initialize();
  FAbonnementModeModification = AbonnerChangementModeModification([this] { NotifierChangmentUtilisateurInfosDynamiques(); });
}

void TApplicationKCBase::Finalize() {
  DesabonnerChangementModeModification(FAbonnementModeModification);
  FAbonnementModeModification = 0;
  TApplicationKC::Finalize();
}

void TApplicationKCBase::NotifierChangmentUtilisateurInfosDynamiques() {
  // The dynamic-information manager (the news feed) is not part of this
  // program yet: nobody to tell.
}

TApplicationKCBase& TApplicationKCBase::GetApplicationKCBase() {
  return dynamic_cast<TApplicationKCBase&>(TInstanceApplicationNorvel::GetInstance());
}

}  // namespace kc
