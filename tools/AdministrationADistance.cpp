/*
 * Makes a running server known to local administration programs and lets them act on it. The
 * constructor prepares the channel, the labels and the service description; AfterConstruction
 * registers the services; Demarrer then opens the pipe, writes the server into a shared XML list
 * and announces it on declaration pipes. Several servers may change the list, so changes to it
 * load, edit and save under a file lock. Notifications go through Diffuser to the connected
 * programs until Terminer drops the channel.
 */
#include "tools/AdministrationADistance.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "app/ServiceControlManager.h"
#include "app/ServiceNTNorvel.h"
#include "app/langue/ChainesRessources.h"
#include "app/parametres/PersistanceParametres.h"
#include "core/base/Exception.h"
#include "core/text/Format.h"

namespace kc {

namespace {

// These names are the format of the stored files, and the lookups compare them with their exact
// case, so changing one makes existing data unreadable. kTagNom and kTagDescriptif serve both the
// list entries and the labels element of the settings.
constexpr const char* kTagServeurs = "SERVEURS";
constexpr const char* kTagServeur = "SERVEUR";
constexpr const char* kTagNomTube = "NOMTUBENOMME";
constexpr const char* kTagNom = "NOM";
constexpr const char* kTagDescriptif = "DESCRIPTIF";
constexpr const char* kTagIdentifiant = "IDENTIFIANTSERVICEWINDOWS";
constexpr const char* kTagChemin = "CHEMINCOMPLETEXE";
constexpr const char* kTagVersion = "TypeVersion";
constexpr const char* kTagNumero = "Numero";
constexpr const char* kTagGuid = "GUID";
constexpr const char* kTagLibelles = "PARAMETRESADMINISTRATIONADISTANCE";

// The casts to unsigned char matter: where char is signed, the bytes of accented UTF-8 letters are
// negative and would be trimmed as blanks. A text of blanks alone gives an empty one.
std::string Rogne(const std::string& s) {
  size_t d = 0, f = s.size();
  while (d < f && static_cast<unsigned char>(s[d]) <= ' ') ++d;
  while (f > d && static_cast<unsigned char>(s[f - 1]) <= ' ') --f;
  return s.substr(d, f - d);
}

// Counts UTF-8 characters by skipping continuation bytes, whose top bits are 10. For "é", stored
// as C3 A9, C3 counts and A9 does not, giving 1.
size_t NombreCaracteres(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// The sizes must be compared first: strncasecmp looks at a.size() bytes at most, so a longer b
// with the same start would pass as equal.
bool MemeTexteSansCasse(const std::string& a, const std::string& b) {
  return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

// The first child element of that name; null when none.
platform::TNoeudXml Enfant(const platform::TNoeudXml& parent, std::string_view nom) {
  for (platform::TNoeudXml n = parent.PremierFils(); n; n = n.Suivant())
    if (n.Type() == platform::TTypeNoeudXml::Element && n.Nom() == nom) return n;
  return {};
}

// The nodes are gathered before they are returned, so callers can remove or move children of the
// parent while they go through the result.
std::vector<platform::TNoeudXml> Enfants(const platform::TNoeudXml& parent, std::string_view nom) {
  std::vector<platform::TNoeudXml> r;
  for (platform::TNoeudXml n = parent.PremierFils(); n; n = n.Suivant())
    if (n.Type() == platform::TTypeNoeudXml::Element && n.Nom() == nom) r.push_back(n);
  return r;
}

// A missing child reads as an empty text. The cap is in bytes and bounds what an edited file can
// bring into memory.
std::string TexteEnfant(const platform::TNoeudXml& parent, std::string_view nom) {
  platform::TNoeudXml n = Enfant(parent, nom);
  std::string t = n ? n.Texte() : std::string();
  if (t.size() > kLongueurMaxTexteListe) t.resize(kLongueurMaxTexteListe);
  return t;
}

// The element is created even for an empty text, just without a text node; TexteEnfant reads both
// forms as empty.
void AjouterTexte(platform::TNoeudXml& parent, std::string_view nom, std::string_view texte) {
  platform::TDocumentXml doc = parent.Document();
  platform::TNoeudXml e = parent.AjouterFils(doc.CreerElement(nom));
  if (!texte.empty()) e.AjouterFils(doc.CreerTexte(texte));
}

// Four numbers of 0 to 255; anything else reads as the empty version.
TypeVersion LireVersion(const platform::TNoeudXml& entree) {
  platform::TNoeudXml v = Enfant(entree, kTagVersion);
  if (!v) return {};
  std::vector<platform::TNoeudXml> numeros = Enfants(v, kTagNumero);
  if (numeros.size() != 4) return {};
  TypeVersion r;
  for (const auto& n : numeros) {
    const std::string t = Rogne(n.Texte());
    // These checks keep std::stoi from throwing: it gets one to three digits and nothing else.
    // "256" passes here and is refused by the range test below, while "0255" is refused for its
    // length.
    if (t.empty() || t.size() > 3 || t.find_first_not_of("0123456789") != std::string::npos) return {};
    const int valeur = std::stoi(t);
    if (valeur > 255) return {};
    r.Numeros.push_back(static_cast<uint8_t>(valeur));
  }
  return r;
}

// Writes as many numbers as the version holds. LireVersion accepts exactly four, so a version of
// another length reads back as the empty one.
void EcrireVersion(platform::TNoeudXml& entree, const TypeVersion& version) {
  platform::TDocumentXml doc = entree.Document();
  platform::TNoeudXml v = entree.AjouterFils(doc.CreerElement(kTagVersion));
  for (uint8_t n : version.Numeros) AjouterTexte(v, kTagNumero, std::to_string(n));
}

TypeInfosServeurAdministre LireEntree(const platform::TNoeudXml& e) {
  TypeInfosServeurAdministre i;
  i.NomTubeNomme = TexteEnfant(e, kTagNomTube);
  i.Nom = TexteEnfant(e, kTagNom);
  i.Descriptif = TexteEnfant(e, kTagDescriptif);
  i.IdentifiantServiceWindows = TexteEnfant(e, kTagIdentifiant);
  i.CheminCompletExe = TexteEnfant(e, kTagChemin);
  i.Version = LireVersion(e);
  i.GUID = TexteEnfant(e, kTagGuid);
  return i;
}

// stat follows symbolic links, so a link to a regular file counts as existing. A directory, an
// empty path or a failed stat counts as missing.
bool FichierExiste(const std::string& chemin) {
  struct stat s{};
  return !chemin.empty() && ::stat(chemin.c_str(), &s) == 0 && S_ISREG(s.st_mode);
}

// The list's lock: an flock on its own file, created 0660 for the group; a
// wait above the limit raises, nothing taken.
class TVerrouListe {
 public:
  // Once constructed, the object holds the lock. A constructor that throws never runs the
  // destructor, so the error paths below close the descriptor themselves.
  TVerrouListe(const std::string& chemin, const std::string& fichier, std::optional<gid_t> groupe,
               uint32_t attenteMaxMs) {
    // O_NOFOLLOW makes the open fail if the path is a symbolic link. O_CLOEXEC keeps the
    // descriptor out of programs started meanwhile, which would otherwise hold the lock after this
    // object is gone.
    FDescripteur = ::open(chemin.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0660);
    if (FDescripteur < 0)
      throw Exception(Format(rs::AdministrationADistance_RS_VerrouImpossible(), {chemin, std::string(std::strerror(errno))}));
    struct stat s{};
    // Only the file's owner may set its group and mode; others use it as it is.
    if (::fstat(FDescripteur, &s) == 0 && s.st_uid == ::geteuid()) {
      // The umask may have removed rights at creation: with 022, 0660 becomes 0640 and the group
      // could no longer open the file for writing. The owner id -1 leaves the owner unchanged.
      // Failures are ignored, as the descriptor can be locked all the same.
      if (groupe && s.st_gid != *groupe) (void)::fchown(FDescripteur, static_cast<uid_t>(-1), *groupe);
      if ((s.st_mode & 07777) != 0660) (void)::fchmod(FDescripteur, 0660);
    }
    // The steady clock keeps the wait at its length when the system time is changed.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(attenteMaxMs);
    // flock has no timeout, so the lock is tried without blocking and tried again after a pause.
    // The limit is checked after a failed attempt, so a maximum wait of 0 still makes one attempt.
    while (::flock(FDescripteur, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK && errno != EINTR) {
        // close may overwrite errno, so it is saved for the message.
        const int e = errno;
        ::close(FDescripteur);
        throw Exception(Format(rs::AdministrationADistance_RS_VerrouImpossible(), {chemin, std::string(std::strerror(e))}));
      }
      if (std::chrono::steady_clock::now() >= limite) {
        ::close(FDescripteur);
        // The message gives whole seconds, rounded up: 1500 ms gives (1500 + 999) / 1000 = 2.
        throw Exception(Format(rs::AdministrationADistance_RS_ListeVerrouillee(),
                               {fichier, static_cast<int32_t>((attenteMaxMs + 999) / 1000)}));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  // Closing the descriptor releases the flock. The file itself stays, so that the next process
  // locks the same one.
  ~TVerrouListe() { ::close(FDescripteur); }
  // A copy would close the same descriptor a second time.
  TVerrouListe(const TVerrouListe&) = delete;
  TVerrouListe& operator=(const TVerrouListe&) = delete;

 private:
  int FDescripteur = -1;
};

// The list file as a settings file (its size limits, a broken file kept
// aside); the list's element, null when missing.
struct TListeOuverte {
  // Takes no lock itself. A caller that means to save must create its TVerrouListe first, or
  // another server's change made between loading and saving would be lost.
  explicit TListeOuverte(const std::string& chemin) : Fichier(chemin, nullptr) {
    Fichier.Charger();
    Fichier.GetRacine(Racine);
    Serveurs = Enfant(Racine, kTagServeurs);
  }
  bool Enregistrer() { return Fichier.Enregistrer(); }
  TPersistanceParametresApplicatif Fichier;
  platform::TNoeudXml Racine;
  platform::TNoeudXml Serveurs;
};

}  // namespace

void DeclarerInterfacesAdministration() {
  // A local static is initialised once, even with several threads, so each new
  // TGestionAdministrationADistance can call this without declaring the interfaces again.
  static const bool declare = [] {
    DeclarerInterfaceService<IServiceAdministrationApplicatifServeur>();
    DeclarerInterfaceService<IServiceASGestionUtilisateurs>();
    DeclarerInterfaceService<IServiceSignalerServeurAdministrable>();
    DeclarerInterfaceService<INotifieurCSMiseAJour>();
    DeclarerInterfaceService<INotificationsProgression>();
    DeclarerInterfaceService<INotificationMessagesServeur>();
    return true;
  }();
  (void)declare;
}

// The service identifier is the last part, so two services of one product and component have
// separate pipes. For P, C, D and S the name ends in \P\C\D\S.
std::string NomTubeAdministration(const std::string& produit, const std::string& codeComposant,
                                  const std::string& distribution, const std::string& identifiantService) {
  return Format("\\\\.\\pipe\\Norvel\\%s\\%s\\%s\\%s", {produit, codeComposant, distribution, identifiantService});
}

std::string NomTubeDeclaration(const std::string& produit, const std::string& identifiantComposant,
                               const std::string& distribution, const TypeVersion& version) {
  // Four numbers are read below, so v must hold four whatever the length of the version received.
  // They are passed as int32_t because uint8_t is a character type.
  const TypeVersion v(version, 4);
  return Format("\\\\.\\pipe\\Norvel\\%s\\%s\\%s\\%d.%d.%d.%d", {produit, identifiantComposant, distribution,
                                                                   int32_t(v.Numeros[0]), int32_t(v.Numeros[1]),
                                                                   int32_t(v.Numeros[2]), int32_t(v.Numeros[3])}) +
         "\\Declaration";
}

// With the standard text "S", the name "A" and the description "B" this gives "S (A - B)"; with
// the description alone, "S (B)". Labels made of blanks count as empty and leave the standard text
// bare.
std::string DescriptionServiceAdministre(const std::string& standard, const std::string& nom,
                                         const std::string& descriptif) {
  const std::string n = Rogne(nom), d = Rogne(descriptif);
  if (n.empty() && d.empty()) return standard;
  std::string r = standard + " (" + n;
  if (!n.empty() && !d.empty()) r += " - ";
  return r + d + ")";
}

// No configured group and a group unknown to the system give the same empty result, and the lock
// file then keeps its group. The id is copied out at once because getgrnam returns a record that
// later calls may overwrite.
std::optional<gid_t> GroupeAdministration(const TReglagesCanauxLocaux& reglages) {
  if (reglages.GroupeAdministration.empty()) return std::nullopt;
  if (const struct group* g = ::getgrnam(reglages.GroupeAdministration.c_str())) return g->gr_gid;
  return std::nullopt;
}

// --- TPersistanceInfosServeursAdministres

TPersistanceInfosServeursAdministres::TPersistanceInfosServeursAdministres(std::string dossier,
                                                                           std::optional<gid_t> groupe,
                                                                           uint32_t attenteMaxMs)
    : FDossier(std::move(dossier)), FGroupe(groupe), FAttenteMaxMs(attenteMaxMs) {
  // The path methods simply append the file name, so the folder must end with a slash. An empty
  // folder stays empty and gives paths relative to the current directory.
  if (!FDossier.empty() && FDossier.back() != '/') FDossier += '/';
}

std::string TPersistanceInfosServeursAdministres::CheminFichier() const {
  return FDossier + kNomFichierListeServeursAdministrables;
}
std::string TPersistanceInfosServeursAdministres::CheminVerrou() const {
  return FDossier + kNomVerrouListeServeursAdministrables;
}

// Reads without the lock and without cleaning, so the result may still hold entries whose
// executable is gone. A missing list gives an empty vector.
std::vector<TypeInfosServeurAdministre> TPersistanceInfosServeursAdministres::Lire() const {
  TListeOuverte liste(CheminFichier());
  std::vector<TypeInfosServeurAdministre> r;
  if (liste.Serveurs)
    for (const auto& e : Enfants(liste.Serveurs, kTagServeur)) r.push_back(LireEntree(e));
  return r;
}

// Entries are identified by the service identifier, without regard to case. False means either
// that an equal entry was already there or that saving failed. The GUID is left out of the
// comparison: DeclarerServeur draws a new one for each call, and comparing it would rewrite the
// list every time.
bool TPersistanceInfosServeursAdministres::AjouterInfosServeur(const TypeInfosServeurAdministre& infos,
                                                               TypeVersion& ancienneVersion) {
  std::error_code ec;
  // With ec, a failure does not throw here; a folder that is still missing then makes the opening
  // of the lock file fail, which raises.
  std::filesystem::create_directories(FDossier, ec);
  // The lock must come before the load, and it is held until the method returns, after the save.
  TVerrouListe verrou(CheminVerrou(), CheminFichier(), FGroupe, FAttenteMaxMs);
  TListeOuverte liste(CheminFichier());
  // Entries whose executable is gone leave the list.
  bool retire = false;
  std::vector<platform::TNoeudXml> entrees;
  if (liste.Serveurs) {
    for (auto& e : Enfants(liste.Serveurs, kTagServeur)) {
      if (FichierExiste(TexteEnfant(e, kTagChemin))) {
        entrees.push_back(e);
      } else {
        liste.Serveurs.RetirerFils(e);
        retire = true;
      }
    }
  }
  // The cleaned list is saved now because the method may return below without writing anything
  // else.
  if (retire) liste.Enregistrer();
  for (auto& e : entrees) {
    const TypeInfosServeurAdministre i = LireEntree(e);
    if (!MemeTexteSansCasse(i.IdentifiantServiceWindows, infos.IdentifiantServiceWindows)) continue;
    const bool memeVersion = TypeVersion::Comparer(i.Version, infos.Version) == 0;
    if (i.NomTubeNomme == infos.NomTubeNomme && i.Nom == infos.Nom && i.Descriptif == infos.Descriptif &&
        i.CheminCompletExe == infos.CheminCompletExe && memeVersion)
      return false;
    if (!memeVersion) ancienneVersion = i.Version;
    liste.Serveurs.RetirerFils(e);
  }
  // A new list has no servers element yet, so the first server to register creates it.
  if (!liste.Serveurs) liste.Serveurs = liste.Racine.AjouterFils(liste.Racine.Document().CreerElement(kTagServeurs));
  platform::TNoeudXml e = liste.Serveurs.AjouterFils(liste.Racine.Document().CreerElement(kTagServeur));
  AjouterTexte(e, kTagNomTube, infos.NomTubeNomme);
  AjouterTexte(e, kTagNom, infos.Nom);
  AjouterTexte(e, kTagDescriptif, infos.Descriptif);
  AjouterTexte(e, kTagIdentifiant, infos.IdentifiantServiceWindows);
  AjouterTexte(e, kTagChemin, infos.CheminCompletExe);
  EcrireVersion(e, infos.Version);
  AjouterTexte(e, kTagGuid, infos.GUID);
  return liste.Enregistrer();
}

// Finds entries by executable path, compared with its exact case, and gives the version to each
// match, since several services may run from one executable. It adds no entry: an unknown path
// changes nothing.
void TPersistanceInfosServeursAdministres::MettreAJourVersionInstallation(const std::string& cheminCompletExe,
                                                                          const TypeVersion& version) {
  std::error_code ec;
  std::filesystem::create_directories(FDossier, ec);
  TVerrouListe verrou(CheminVerrou(), CheminFichier(), FGroupe, FAttenteMaxMs);
  TListeOuverte liste(CheminFichier());
  if (!liste.Serveurs) return;
  bool change = false;
  for (auto& e : Enfants(liste.Serveurs, kTagServeur)) {
    if (TexteEnfant(e, kTagChemin) != cheminCompletExe) continue;
    if (platform::TNoeudXml v = Enfant(e, kTagVersion)) e.RetirerFils(v);
    EcrireVersion(e, version);
    // The version goes back before the GUID, where the list keeps it.
    if (platform::TNoeudXml g = Enfant(e, kTagGuid)) e.AjouterFils(g);
    change = true;
  }
  // Without a match the file is not rewritten.
  if (change) liste.Enregistrer();
}

// --- TGestionAdministrationADistance

TGestionAdministrationADistance::TGestionAdministrationADistance(TParametresAdministrationADistance parametres)
    : FParametres(std::move(parametres)),
      FListe(FParametres.DossierListe, GroupeAdministration(FParametres.Reglages), FParametres.AttenteMaxVerrouMs) {
  // FListe has already been built from FParametres here, so FParametres must stay declared before
  // it in the class. The order below matters as well: the pipe name is needed for the attachment
  // point, and the labels for the description.
  DeclarerInterfacesAdministration();
  // A caller may supply its own function; without one, the service control manager is used.
  if (!FParametres.ChangerDescription) FParametres.ChangerDescription = &TServiceControlManager::ChangerDescriptionServiceNT;
  FNomTube = NomTubeAdministration(FParametres.NomProduit, FParametres.CodeComposant, FParametres.CodeDistribution,
                                   FParametres.IdentifiantService);
  // The pipe: root, this process's user and the administration group only.
  const std::optional<gid_t> groupe = GroupeAdministration(FParametres.Reglages);
  auto point = CreerPointDAttacheServeur(FNomTube, false, TRegleAcces::ParDefaut(FParametres.Reglages.GroupeAdministration),
                                         groupe, FParametres.Reglages);
  FLocal = CreerInterlocuteurLocalServiceCommunication(1, std::move(point), kTypeClientAdministration,
                                                       FParametres.Reglages);
  LireLibelles();
  MettreAJourDescription();
}

TGestionAdministrationADistance::~TGestionAdministrationADistance() { Terminer(); }

// The administration service receives this object as its source of labels. Terminer empties the
// same list, so these services are withdrawn before the object goes.
void TGestionAdministrationADistance::AfterConstruction() {
  TImplemente::AfterConstruction();
  TListeProxiesServicesInvocables& liste = FLocal->ListeProxiesLocale();
  Nouveau<TServiceAdministrationApplicatifServeurAS>(&liste, static_cast<ILibellesAdministration*>(this),
                                                     FParametres.Differes);
  Nouveau<TServiceASGestionUtilisateurs>(&liste);
}

// Can be called more than once: the null FLocal ends a second call, such as the destructor's.
// Exceptions from stopping are swallowed because one leaving a destructor would end the program.
// The channel is stopped before its services are removed.
void TGestionAdministrationADistance::Terminer() {
  if (!FLocal) return;
  try {
    FLocal->SetActif(false);
  } catch (...) {
  }
  FLocal->ListeProxiesLocale().Vider();
  FLocal = nullptr;
}

// The order of the steps counts. The pipe opens first, so a program that reacts to the
// announcement finds it open, and DeclarerServeur runs before the announcements because it sets
// FAncienneVersion. A failing step skips the later ones and is logged, not thrown. Must not be
// asked to open the pipe after Terminer, which clears FLocal.
void TGestionAdministrationADistance::Demarrer(uint32_t options) {
  try {
    if (options & kAdminActiverTube) FLocal->SetActif(true);
    if (options & kAdminDeclarerDansListe) DeclarerServeur();
    if (options & kAdminAnnoncer) {
      // After a version change, a program may still be listening under the name made from the old
      // version, so that name is announced to as well.
      if (!FAncienneVersion.Numeros.empty())
        Annoncer(NomTubeDeclaration(FParametres.NomProduit, FParametres.IdentifiantComposant,
                                    FParametres.CodeDistribution, FAncienneVersion));
      Annoncer(NomTubeDeclaration(FParametres.NomProduit, FParametres.IdentifiantComposant,
                                  FParametres.CodeDistribution, FParametres.Version));
    }
  } catch (const std::exception& e) {
    if (FParametres.Journal) {
      const Exception* k = dynamic_cast<const Exception*>(&e);
      FParametres.Journal->Ecrire("Application", cPrioriteAnomalie, rs::AdministrationADistance_RS_EchecLancement(),
                                  k ? k->Message() : std::string(e.what()), 1);
    }
  }
}

void TGestionAdministrationADistance::MettreAJourVersionInstallation() {
  FListe.MettreAJourVersionInstallation(FParametres.CheminExecutable, FParametres.Version);
}

// Writes the current labels, path and version under a new GUID, and is called both at start and
// after a change of labels.
void TGestionAdministrationADistance::DeclarerServeur() {
  TypeInfosServeurAdministre infos;
  infos.NomTubeNomme = FNomTube;
  infos.Nom = FNom;
  infos.Descriptif = FDescriptif;
  infos.IdentifiantServiceWindows = FParametres.IdentifiantService;
  // Paths keep their case: the file system tells case apart.
  infos.CheminCompletExe = FParametres.CheminExecutable;
  infos.Version = FParametres.Version;
  infos.GUID = NouveauGUID().ToString();
  TypeVersion ancienne;
  // The result is not used, since false also stands for an entry that was already right.
  FListe.AjouterInfosServeur(infos, ancienne);
  // ancienne starts empty, so a later call that finds the same version clears the one remembered
  // before.
  FAncienneVersion = ancienne;
  // This takes the lock again, which works because AjouterInfosServeur has released it on return.
  // Two separate opens of the lock file exclude each other even within one process, so nesting the
  // calls would wait until the timeout.
  MettreAJourVersionInstallation();
}

// Clears the labels first, so they are empty when there are no settings or no labels element.
void TGestionAdministrationADistance::LireLibelles() {
  FNom.clear();
  FDescriptif.clear();
  if (!FParametres.Parametres) return;
  platform::TNoeudXml racine;
  FParametres.Parametres->GetRacine(racine);
  if (platform::TNoeudXml n = Enfant(racine, kTagLibelles)) {
    FNom = TexteEnfant(n, kTagNom);
    FDescriptif = TexteEnfant(n, kTagDescriptif);
  }
  // Labels beyond the bound (an edited file) are cut.
  if (FNom.size() > kLongueurMaxLibelle * 4) FNom.resize(kLongueurMaxLibelle * 4);
  // A UTF-8 character takes at most four bytes, so a label within the limit of kLongueurMaxLibelle
  // characters is not shortened here.
  if (FDescriptif.size() > kLongueurMaxLibelle * 4) FDescriptif.resize(kLongueurMaxLibelle * 4);
}

// Without a service identifier there is no service whose description could be changed.
void TGestionAdministrationADistance::MettreAJourDescription() {
  if (FParametres.IdentifiantService.empty()) return;
  FParametres.ChangerDescription(FParametres.IdentifiantService,
                                 DescriptionServiceAdministre(FParametres.DescriptionService, FNom, FDescriptif));
}

void TGestionAdministrationADistance::GetLibelles(std::string& nom, std::string& descriptif) {
  nom = FNom;
  descriptif = FDescriptif;
}

void TGestionAdministrationADistance::AffecterLibelles(const std::string& nom, const std::string& descriptif) {
  // Both texts are checked before either is stored, so a refused description leaves the old name
  // in place. The limit counts characters, not bytes, and line breaks are refused whatever the
  // length.
  for (const std::string* t : {&nom, &descriptif})
    if (NombreCaracteres(*t) > kLongueurMaxLibelle || t->find_first_of("\r\n") != std::string::npos)
      throw Exception(Format(rs::AdministrationADistance_RS_TexteTropLong(),
                             {t->substr(0, 32), static_cast<int32_t>(kLongueurMaxLibelle)}));
  FNom = nom;
  FDescriptif = descriptif;
  if (FParametres.Parametres) {
    platform::TNoeudXml racine;
    FParametres.Parametres->GetRacine(racine);
    // The old element goes first, so the settings hold one labels element; LireLibelles would read
    // the first of several.
    if (platform::TNoeudXml ancien = Enfant(racine, kTagLibelles)) racine.RetirerFils(ancien);
    platform::TNoeudXml n = racine.AjouterFils(racine.Document().CreerElement(kTagLibelles));
    AjouterTexte(n, kTagNom, FNom);
    AjouterTexte(n, kTagDescriptif, FDescriptif);
    FParametres.Parametres->Enregistrer();
  }
  MettreAJourDescription();
  // The changed labels differ from the stored entry, so the list is rewritten. Unlike in Demarrer,
  // nothing is caught here: a lock timeout reaches the caller, with the new labels already kept.
  DeclarerServeur();
}

// --- the announcement to a declaration pipe

namespace {

// Ends the wait once the announcement is made or the channel failed.
class TAttenteAnnonce : public TImplemente<TAbonneServiceCommunication, IParamAppelSynchroneServiceCommunication> {
 public:
  // The announcement may be over before the wait starts.
  void DeclPtrAttenteTerminee(bool* termine) override {
    // The waiting side passes the address of its own flag. If Finir has already run, the flag is
    // set at once, or the wait would last its full time.
    FTermine = termine;
    if (FFini && FTermine) *FTermine = true;
  }
  void AttenteTerminee() override {}
  // Remembers the end even when no flag has been given yet. Success, error and closing of the
  // channel all lead here, and running it several times does no harm.
  void Finir() {
    FFini = true;
    if (FTermine) *FTermine = true;
  }
  void SurErreur(TypeCanal, const std::string&) override { Finir(); }
  void SurFermetureCanal(TypeCanal) override { Finir(); }
  void SurDemarrage() override {}
  void SurOuvertureCanal(TypeCanal) override {}
  void SurEnvoiDonnees(TypeCanal, int32_t) override {}
  void SurReceptionDonnees(TypeCanal, std::string&) override {}
  void SurDiffusionParametre(TypeCanal, const Intf<IInterface>&) override {}
  void SurTrace(const std::string&) override {}
  void SurArret() override {}

 private:
  bool* FTermine = nullptr;
  bool FFini = false;
};

// Sends the announcement as soon as the connection stands, and passes the start and end of
// synchronous calls to the timeout object so that an unanswered call is bounded.
class TAbonneInterlocuteurClientAdminServeur : public TAbonneInterlocuteurServiceCommunication {
 public:
  TAbonneInterlocuteurClientAdminServeur(TAttenteAnnonce* attente,
                                         Intf<IGestionAttenteMaxInterlocuteurServiceCommunication> surveillance)
      : FAttente(attente), FSurveillance(std::move(surveillance)) {}
  void SurConnexion(const Intf<IInterlocuteur>& interlocuteur) override {
    try {
      interlocuteur->GetListeProxies()->GetService<IServiceSignalerServeurAdministrable>()->SignalerDemarrageServeur();
    } catch (...) {
      // An administration program that does not take the announcement is left.
    }
    // Outside the try block, so the wait ends whether the call succeeded or threw.
    FAttente->Finir();
  }
  void SurErreur(const Intf<IInterlocuteur>&, const std::string&) override { FAttente->Finir(); }
  void SurDebutAttenteAppelSynchrone(const Intf<IInterlocuteur>& i, int32_t n) override {
    FSurveillance->DebutAttenteAppel(i, n);
  }
  void SurFinAttenteAppelSynchrone(const Intf<IInterlocuteur>& i, int32_t n) override {
    FSurveillance->FinAttenteAppel(i, n);
  }

 private:
  // A plain pointer: refAttente in Annoncer keeps the object alive until after the subscriber is
  // removed.
  TAttenteAnnonce* FAttente;
  Intf<IGestionAttenteMaxInterlocuteurServiceCommunication> FSurveillance;
};

}  // namespace

// Makes one attempt over a short-lived client channel. A failure to connect or to deliver is not
// reported to the caller.
void TGestionAdministrationADistance::Annoncer(const std::string& nomTube) {
  const TReglagesCanauxLocaux& reglages = FParametres.Reglages;
  auto point = CreerPointDAttacheClient(nomTube, false, TRegleAcces::ParDefaut(reglages.GroupeAdministration), reglages);
  auto local = CreerInterlocuteurLocalServiceCommunication(1, std::move(point), kTypeClientAdministration, reglages);
  auto surveillance = CreerTimeoutInterlocuteurServiceCommunication(FParametres.DureeMaxAnnonceMs);
  auto* attente = Nouveau<TAttenteAnnonce>();
  Intf<IParamAppelSynchroneServiceCommunication> refAttente(attente);
  Intf<IAbonneInterlocuteurServiceCommunication> abonne(
      static_cast<IAbonneInterlocuteurServiceCommunication*>(
          Nouveau<TAbonneInterlocuteurClientAdminServeur>(attente, surveillance)));
  // Subscribed before the channel is activated, or a connection made at once could pass unnoticed.
  local->Abonner(abonne);
  try {
    // A declaration pipe nobody listens on fails here, silently.
    local->SetActif(true);
    // The wait lasts one second longer than the limit given to the timeout object, so that one
    // acts first: with 5000 ms, the wait ends at 6000 at the latest.
    local->AttendreAppelSynchrone(refAttente, FParametres.DureeMaxAnnonceMs + 1000, true);
  } catch (...) {
  }
  // Unsubscribed before the channel closes, so the closing does not call back into the subscriber.
  local->Desabonner(abonne);
  try {
    local->SetActif(false);
  } catch (...) {
  }
  TerminerGestionAttenteMax(surveillance);
}

// --- the broadcasts

template <class I, class F>
void TGestionAdministrationADistance::Diffuser(F&& appel) {
  // After Terminer there is no channel, and a notification does nothing.
  if (!FLocal) return;
  for (const Intf<IInterlocuteur>& distant : FLocal->InterlocuteursDistants()) {
    // The try block is inside the loop, so one failing program does not keep the others from being
    // notified.
    try {
      Intf<I> service = distant->GetListeProxies()->template GetService<I>();
      if (service) appel(*service);
    } catch (...) {
      // A program without the interface, or gone meanwhile, is skipped.
    }
  }
}

// The connected programs are told before the reason for the stop is passed on.
void TGestionAdministrationADistance::SurArretPourMiseAJour() {
  Diffuser<INotifieurCSMiseAJour>([](INotifieurCSMiseAJour& s) { s.SurArretPourMiseAJour(); });
  TSingletonServiceNTNorvel::SignalerRaisonArret(RA_MiseAJour);
}

// The lambda captures by reference, which holds because Diffuser runs it before returning. The
// call written as the macro's argument is made on s, once for each program that offers the
// interface.
#define KC_DIFFUSER_PROGRESSION(appel) \
  Diffuser<INotificationsProgression>([&](INotificationsProgression& s) { s.appel; })

void TGestionAdministrationADistance::Instancier(const TGUID& AIdentifiant, const std::string& ACaption,
                                                 uint32_t AOptions) {
  KC_DIFFUSER_PROGRESSION(Instancier(AIdentifiant, ACaption, AOptions));
}
void TGestionAdministrationADistance::Liberer(const TGUID& AIdentifiant) {
  KC_DIFFUSER_PROGRESSION(Liberer(AIdentifiant));
}
void TGestionAdministrationADistance::Afficher(const TGUID& AIdentifiant) {
  KC_DIFFUSER_PROGRESSION(Afficher(AIdentifiant));
}
void TGestionAdministrationADistance::Masquer(const TGUID& AIdentifiant) {
  KC_DIFFUSER_PROGRESSION(Masquer(AIdentifiant));
}
void TGestionAdministrationADistance::SetChangeTitre(const TGUID& AIdentifiant, const std::string& ATexte) {
  KC_DIFFUSER_PROGRESSION(SetChangeTitre(AIdentifiant, ATexte));
}
void TGestionAdministrationADistance::SetTexteInfo(const TGUID& AIdentifiant, const std::string& ATexte) {
  KC_DIFFUSER_PROGRESSION(SetTexteInfo(AIdentifiant, ATexte));
}
void TGestionAdministrationADistance::SetValeur(const TGUID& AIdentifiant, uint32_t AValeur) {
  KC_DIFFUSER_PROGRESSION(SetValeur(AIdentifiant, AValeur));
}
void TGestionAdministrationADistance::SetValeurMin(const TGUID& AIdentifiant, uint32_t AValeurMin) {
  KC_DIFFUSER_PROGRESSION(SetValeurMin(AIdentifiant, AValeurMin));
}
void TGestionAdministrationADistance::SetValeurMax(const TGUID& AIdentifiant, uint32_t AValeurMax) {
  KC_DIFFUSER_PROGRESSION(SetValeurMax(AIdentifiant, AValeurMax));
}
void TGestionAdministrationADistance::Progresser(const TGUID& AIdentifiant, uint32_t AVariation) {
  KC_DIFFUSER_PROGRESSION(Progresser(AIdentifiant, AVariation));
}
void TGestionAdministrationADistance::SetOptions(const TGUID& AIdentifiant, uint32_t AOptions) {
  KC_DIFFUSER_PROGRESSION(SetOptions(AIdentifiant, AOptions));
}
#undef KC_DIFFUSER_PROGRESSION

void TGestionAdministrationADistance::SurAjoutMessage(const std::string& AMessage, const std::string& ATitre) {
  Diffuser<INotificationMessagesServeur>([&](INotificationMessagesServeur& s) { s.SurAjoutMessage(AMessage, ATitre); });
}

}  // namespace kc
