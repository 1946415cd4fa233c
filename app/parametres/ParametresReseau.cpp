/*
 * Reads the network parameters of the client from the registry, the settings file or the command
 * line, and passes them on to the connection object and the state machine. In each support's Lire,
 * values go into the fields of the common client set first, and Synchroniser then sends them out
 * together; the command line does so only when it held a connection parameter. Values missing from
 * a support keep what the fields held, so defaults must be in place before Lire. The named sets
 * sit beside this: one mapping finds them, a vector owns them, and the current name, or else the
 * default one, selects the set in use.
 */
#include "app/parametres/ParametresReseau.h"

#include <ctime>

#include "app/Dossiers.h"
#include "app/LigneDeCommande.h"
#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/text/Conversions.h"
#include "core/text/Format.h"

namespace kc {

// --- named sets --------------------------------------------------------------

TMultiParametresReseau::TMultiParametresReseau() { FJeuxParametresReseau.Init(false); }

TMultiParametresReseau::~TMultiParametresReseau() = default;

// Refusing a duplicate name keeps pointers already handed out by GetJeuParametres valid, since no
// set is ever replaced.
bool TMultiParametresReseau::DefinirJeuParametres(const std::string& nom, std::unique_ptr<TParametresReseau> parametres) {
  if (nom.empty() || !parametres || FJeuxParametresReseau.HasKey(nom)) return false;
  // The raw pointer must be taken before the move below, which leaves parametres null.
  FJeuxParametresReseau.SetValue(nom, parametres.get());
  FJeuxPossedes.push_back(std::move(parametres));
  return true;
}

TParametresReseau* TMultiParametresReseau::GetJeuParametres(const std::string& nom) const {
  return FJeuxParametresReseau.GetValue(nom);
}

// The default set is used only while no current name is stored. The setters accept only defined
// names and no set is ever removed, so a stored name still leads to its set.
TParametresReseau* TMultiParametresReseau::GetCourants() const {
  return FNomJeuCourant.empty() ? GetParDefaut() : GetJeuParametres(FNomJeuCourant);
}

TParametresReseau* TMultiParametresReseau::GetParDefaut() const {
  return FNomJeuParDefaut.empty() ? nullptr : GetJeuParametres(FNomJeuParDefaut);
}

// An unknown or empty name is ignored without a report and the earlier choice stays, so a caller
// who must know compares GetNomJeuCourant afterwards.
void TMultiParametresReseau::SetNomJeuCourant(const std::string& nom) {
  if (!nom.empty() && FJeuxParametresReseau.HasKey(nom)) FNomJeuCourant = nom;
}

// DefinirJeuParametres refuses empty names, so HasKey alone is enough to turn an empty one away
// here.
void TMultiParametresReseau::SetNomJeuParDefaut(const std::string& nom) {
  if (FJeuxParametresReseau.HasKey(nom)) FNomJeuParDefaut = nom;
}

// Answers false, not true, when neither a current nor a default set has been named.
bool TMultiParametresReseau::Verifier() {
  TParametresReseau* p = GetCourants();
  return p && p->Verifier();
}

// --- the product's client set ------------------------------------------------------

namespace {

// Runs in the constructor's initialiser list, where the data client may be null; the parameters
// then get an empty interface.
Intf<IConnexionClientServeur> ConnexionDe(const TClientsParametresReseau& clients) {
  return clients.ClientDonnees ? clients.ClientDonnees->GetConnexion() : Intf<IConnexionClientServeur>();
}

// Local time, day first. The 19 characters and the terminator fit in the 32-byte buffer.
std::string Maintenant() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char texte[32];
  std::strftime(texte, sizeof texte, "%d/%m/%Y %H:%M:%S", &tm);
  return texte;
}

// Only the two known modes pass. A stored 1 gives MC_ParControleur, while a stored 7 gives back
// defaut, so no other number is cast to the enumeration.
TypeModeConnexion ModeLu(int32_t v, TypeModeConnexion defaut) {
  return v == MC_Direct || v == MC_ParControleur ? static_cast<TypeModeConnexion>(v) : defaut;
}

// Lire and Ecrire of the registry set share these names. Changing one leaves the values already
// stored under the old name unread.
constexpr const char* kNomDerniereSauvegarde = "Derniere Sauvegarde";
constexpr const char* kRegAdresse = "Adresse IP du Serveur";
constexpr const char* kRegPortTcp = "Port TCP du Serveur";
constexpr const char* kRegVerrouillage = "Verrouillage automatique actif";
constexpr const char* kRegMode = "Mode de connexion";
constexpr const char* kRegAdresseControleur = "Adresse IP du Controleur";
constexpr const char* kRegPortControleur = "Port TCP du Controleur";

// Section and attribute names of the settings file, under the same constraint: files already
// written hold these exact texts.
constexpr const char* kSection = "PARAMETRESCONNEXION";
constexpr const char* kXmlVerrouillage = "VERROUILLAGEAUTOMATIQUE";
constexpr const char* kXmlAdresse = "ADRESSEIPSERVEUR";
constexpr const char* kXmlPortTcp = "PORTTCPSERVEUR";
constexpr const char* kXmlMode = "MODECONNEXION";
constexpr const char* kXmlAdresseControleur = "ADRESSEIPCONTROLEUR";
constexpr const char* kXmlPortControleur = "PORTTCPCONTROLEUR";

// The value of a switch, bounded; false when the switch is absent.
bool ValeurBornee(const char* commutateur, std::string& valeur) {
  if (!TLigneDeCommande::ValeurParam(commutateur, valeur)) return false;
  // A value of exactly 1024 bytes passes and one of 1025 raises.
  if (valeur.size() > kLongueurMaxParametreConnexion)
    throw Exception(Format(rs::ParametresReseau_RS_ParametreTropLong(),
                           {commutateur, static_cast<int64_t>(kLongueurMaxParametreConnexion)}));
  return true;
}

}  // namespace

// The connection object is fetched once, here; the set keeps that one even if the data client
// later answers another.
TParametresReseauClientKc::TParametresReseauClientKc(TypeGenreSupport support, const TClientsParametresReseau& clients)
    : TParametresReseau(support), FClients(clients), FParametresConnexionAuServeur(ConnexionDe(clients)) {}

// Resets the connection parameters alone: the identifier, the mode and the controller's address
// and port keep their values.
void TParametresReseauClientKc::Initialiser() { FParametresConnexionAuServeur.Initialiser(); }

// The identifier, the mode and the controller's values play no part in the answer.
bool TParametresReseauClientKc::Verifier() {
  return TParametresReseau::Verifier() && FParametresConnexionAuServeur.Verifier();
}

// The identifier is sent even when empty. It goes last, so the connection object already has the
// new address and port when the state machine receives it.
void TParametresReseauClientKc::Synchroniser() {
  FParametresConnexionAuServeur.Synchroniser();
  if (FClients.MachineEtat) FClients.MachineEtat->SetIdentifiantServeurDonnees(FGuidServeurDonnees);
}

// The support and the clients stay those of the target. Synchroniser is not called, so the state
// machine learns of the copied identifier only when the caller does so.
void TParametresReseauClientKc::CopierDepuis(const TParametresReseauClientKc& source) {
  FParametresConnexionAuServeur.CopierValeurs(source.FParametresConnexionAuServeur);
  FGuidServeurDonnees = source.FGuidServeurDonnees;
  FModeConnexion = source.FModeConnexion;
  FAdresseIpControleur = source.FAdresseIpControleur;
  FPortTcpControleur = source.FPortTcpControleur;
}

// --- registry ------------------------------------------------------------------

TParametresReseauClientKcRegistre::TParametresReseauClientKcRegistre(const std::string& racine,
                                                                     const TClientsParametresReseau& clients)
    : TParametresReseauClientKc(GS_Registre, clients) {
  FRegistre.Racine = "Software\\Norvel\\Kaleidochrone\\" + racine + "\\Connexion";
}

void TParametresReseauClientKcRegistre::Lire() {
  TParametresConnexionClient& c = FParametresConnexionAuServeur;
  // Worked out once and used for every read below, so that the values follow the same choice
  // between the machine and user parts.
  const int priorite = FRegistre.PrioriteMachine(kNomDerniereSauvegarde) ? 1 : 0;
  // The registry names a server by address and port, so UDP search goes off and Verifier then
  // judges the TCP port.
  c.SetRechercheUdpActivee(false);
  // Each read passes the value now held as its fallback.
  c.SetAdresseIpServeur(FRegistre.LireChainePrioritaire(kRegAdresse, c.GetAdresseIpServeur(), priorite));
  c.SetPortTcpServeur(FRegistre.LireChainePrioritaire(kRegPortTcp, c.GetPortTcpServeur(), priorite));
  FVerrouillageAutomatique = FRegistre.LireEntierPrioritaire(kRegVerrouillage, FVerrouillageAutomatique, priorite) != 0;
  FModeConnexion = ModeLu(FRegistre.LireEntierPrioritaire(kRegMode, FModeConnexion, priorite), FModeConnexion);
  FAdresseIpControleur = FRegistre.LireChainePrioritaire(kRegAdresseControleur, FAdresseIpControleur, priorite);
  FPortTcpControleur = FRegistre.LireChainePrioritaire(kRegPortControleur, FPortTcpControleur, priorite);
  Synchroniser();
}

void TParametresReseauClientKcRegistre::Ecrire() {
  const TParametresConnexionClient& c = FParametresConnexionAuServeur;
  // The same name is given to PrioriteMachine in Lire, so this stamp takes part in choosing which
  // root is read next time.
  FRegistre.EcrireChaineDeuxRacines(kNomDerniereSauvegarde, Maintenant());
  FRegistre.EcrireChaineDeuxRacines(kRegAdresse, c.GetAdresseIpServeur());
  FRegistre.EcrireChaineDeuxRacines(kRegPortTcp, c.GetPortTcpServeur());
  FRegistre.EcrireEntierDeuxRacines(kRegVerrouillage, FVerrouillageAutomatique ? 1 : 0);
  FRegistre.EcrireEntierDeuxRacines(kRegMode, FModeConnexion);
  FRegistre.EcrireChaineDeuxRacines(kRegAdresseControleur, FAdresseIpControleur);
  FRegistre.EcrireChaineDeuxRacines(kRegPortControleur, FPortTcpControleur);
}

// --- settings file -----------------------------------------------------------------

TParametresReseauClientKcFichierXcfg::TParametresReseauClientKcFichierXcfg(
    Intf<IPersistanceParametresApplicatif> persistance, const TClientsParametresReseau& clients)
    : TParametresReseauClientKc(GS_Fichier, clients), FPersistance(std::move(persistance)) {}

void TParametresReseauClientKcFichierXcfg::Lire() {
  TParametresConnexionClient& c = FParametresConnexionAuServeur;
  platform::TNoeudXml section;
  int version = 0;
  bool duModele = false;
  // Values that come from the model are passed over: only a section held by the file itself
  // changes the fields.
  if (FPersistance && FPersistance->ChercherSection(kSection, section, version, duModele) && !duModele) {
    bool b = false;
    int32_t n = 0;
    if (auto v = section.Attribut(kXmlVerrouillage)) {
      try {
        // A text that is not a boolean raises before the flag is touched, so the flag keeps its
        // value and the other attributes are still read.
        b = StrToBool(*v);
        FVerrouillageAutomatique = b;
      } catch (const EConvertError&) {
      }
    }
    c.SetRechercheUdpActivee(false);
    if (auto v = section.Attribut(kXmlAdresse)) c.SetAdresseIpServeur(*v);
    if (auto v = section.Attribut(kXmlPortTcp)) c.SetPortTcpServeur(*v);
    // Two filters apply: "abc" fails the conversion and "5" is turned away by ModeLu. Both leave
    // the mode as it was.
    if (auto v = section.Attribut(kXmlMode); v && TryStrToInt(*v, n)) FModeConnexion = ModeLu(n, FModeConnexion);
    if (auto v = section.Attribut(kXmlAdresseControleur)) FAdresseIpControleur = *v;
    if (auto v = section.Attribut(kXmlPortControleur)) FPortTcpControleur = *v;
  }
  std::string serveur;
  // Read after the section and even without one. A value that is too long raises here, when the
  // fields have changed but before Synchroniser has sent them.
  if (ValeurBornee("Serveur", serveur)) FGuidServeurDonnees = serveur;
  Synchroniser();
}

void TParametresReseauClientKcFichierXcfg::Ecrire() {
  if (!FPersistance) return;
  const TParametresConnexionClient& c = FParametresConnexionAuServeur;
  platform::TNoeudXml section;
  // Version 0 leaves the section's VERSION alone, and false keeps the existing section with any
  // other attributes it has.
  FPersistance->GetSection(kSection, 0, section, false);
  section.SetAttribut(kXmlVerrouillage, FVerrouillageAutomatique ? "true" : "false");
  section.SetAttribut(kXmlAdresse, c.GetAdresseIpServeur());
  section.SetAttribut(kXmlPortTcp, c.GetPortTcpServeur());
  section.SetAttribut(kXmlMode, std::to_string(FModeConnexion));
  section.SetAttribut(kXmlAdresseControleur, FAdresseIpControleur);
  section.SetAttribut(kXmlPortControleur, FPortTcpControleur);
  FPersistance->Enregistrer();
}

std::unique_ptr<TParametresReseauClientKcFichierXcfg> TParametresReseauClientKcFichierXcfg::CreateCopie(
    const TParametresReseauClientKc& source, const std::string& guidServeurDonnees,
    Intf<IPersistanceParametresApplicatif> persistance, const TClientsParametresReseau& clients) {
  auto copie = std::make_unique<TParametresReseauClientKcFichierXcfg>(std::move(persistance), clients);
  copie->CopierDepuis(source);
  // Must follow CopierDepuis, which would otherwise overwrite the given identifier with the
  // source's.
  copie->SetGuidServeurDonnees(guidServeurDonnees);
  return copie;
}

// --- command line --------------------------------------------------------------------

void TParametresReseauClientKcLigneDeCommande::Lire() {
  TParametresConnexionClient& c = FParametresConnexionAuServeur;
  // Cleared first, so that a second Lire does not keep the answer of the one before.
  FPrmCnxPresent = false;
  const std::string seul = TLigneDeCommande::ParamCount() == 1 ? TLigneDeCommande::ParamStr(1) : std::string();
  // A lone parameter is the identifier, unless it is a switch ("-svc").
  if (!seul.empty() && seul[0] != '-' && seul[0] != '/') {
    // The lone parameter does not go through ValeurBornee, so the limit is applied here; the
    // message names it by its position, "1".
    if (seul.size() > kLongueurMaxParametreConnexion)
      throw Exception(Format(rs::ParametresReseau_RS_ParametreTropLong(),
                             {std::string("1"), static_cast<int64_t>(kLongueurMaxParametreConnexion)}));
    FGuidServeurDonnees = seul;
    FPrmCnxPresent = true;
  } else {
    std::string v;
    if (ValeurBornee("Serveur", v)) {
      FGuidServeurDonnees = v;
      FPrmCnxPresent = true;
    }
    // With "-ST 4000 -SA hote1" the set gets TCP port 4000, address hote1, no UDP search and
    // direct mode; without -SA the address is localhost.
    if (ValeurBornee("ST", v)) {
      c.SetPortTcpServeur(v);
      c.SetRechercheUdpActivee(false);
      std::string adresse = "localhost";
      ValeurBornee("SA", adresse);
      c.SetAdresseIpServeur(adresse);
      FModeConnexion = MC_Direct;
      FPrmCnxPresent = true;
    }
    if (TLigneDeCommande::ParametrePresent("SA")) {
      ValeurBornee("SA", v);
      FPrmCnxPresent = true;
    }
  }
  // Without a connection parameter nothing is sent, so what another set has put in the connection
  // object stays in force.
  if (FPrmCnxPresent) Synchroniser();
}

}  // namespace kc
