#pragma once
// The news feed ("informations dynamiques"): a background fetch asks the
// maker's service for the current feed and merges it into the cache file
// "CacheInfosDyn.xml" (format in docs/formats/cache-infosdyn.md) with the
// users' read marks; the unread messages of given priorities are shown at
// start and after login, and the help menu gets the published entries.
//
// The fetch goes through a function given to the manager (by default the
// SOAP call DemanderInfosDynamiques over SOAP 1.1);
// the page goes to a display (IHTMLAffichable, implemented by the news
// window); the menu entries fill a neutral model that the main window turns
// into menu items. Menu URLs are opened only for http, https and mailto,
// through OuvrirUrlInfosDynamiques.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/crypto/LoginChiffre.h"
#include "core/object/Interface.h"
#include "core/object/ObjetInterfacable.h"
#include "core/settings/TypeVersion.h"
#include "platform/Xml.h"

namespace kc {

enum TypeCibleInfosDyn : uint8_t { CID_Tous, CID_Professeur, CID_Administrateur, CID_SPR, CID_Consultant, CID_Autre };
// Bits 0 to 5.
using TypeEnsCibleInfosDyn = uint8_t;
inline constexpr TypeEnsCibleInfosDyn kToutesCiblesInfosDyn = 0x3F;
constexpr TypeEnsCibleInfosDyn Cible(TypeCibleInfosDyn c) { return static_cast<TypeEnsCibleInfosDyn>(1u << c); }
// Words separated by commas ("tous", "prof", "admin", "spr", "consultant",
// "autre", any case); other words ignored; false when none is known.
bool ConvertStrToEnsCibleInfosDyn(std::string_view texte, TypeEnsCibleInfosDyn& cibles);

using TypeEnsPriorites = std::set<int32_t>;

struct TypeDemandeInfosDynamiques {
  std::string Produit, Composant, IDLangue, PaysDistribution;
  TypeVersion Version;
};

// The feed.
struct TFeuilleDeStyle {
  std::string Version, Texte;
};
struct TMessageRSS {
  std::string Guid, Description, Categorie;
  int32_t Priorite = 0;
  TypeEnsCibleInfosDyn Cibles = 0;
};
struct TMenuRSS {
  std::string Caption;
  bool SousMenu = false;
  std::vector<TMenuRSS> Menus;
  std::string Url;
  TypeEnsCibleInfosDyn Cibles = kToutesCiblesInfosDyn;
};

// A menu entry, neutral: the main window makes its items from it.
struct TEntreeMenu {
  std::string Caption;
  std::string Url;  // a feed link: opened by OuvrirUrlInfosDynamiques
  bool Enabled = true;
  bool Dynamique = false;  // added by the feed (removed when rebuilt)
  std::function<void()> OnClick;
  std::vector<TEntreeMenu> Fils;
};

// The news window.
struct IHTMLAffichable : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{C3A1E6F2-7B84-4D29-9E05-6F1B2D8A4C73}");
  virtual void Afficher() = 0;
  virtual void DefinirHTML(const std::string& html) = 0;
  virtual std::string StyleSupplementaire() = 0;
  virtual void DefinirMarquageVisible(bool visible) = 0;
  virtual bool MessagesMarquesLus() = 0;
};

// Opens a feed URL: only http, https and mailto (and no control character),
// given to the opener as one argument (by default xdg-open, run without a
// shell). False when refused or not started.
bool OuvrirUrlInfosDynamiques(const std::string& url);
bool UrlInfosDynamiquesAdmise(const std::string& url);
// Replaces the opener (tests); an empty function puts xdg-open back.
void DefinirOuvreurUrlInfosDynamiques(std::function<bool(const std::string&)> ouvreur);

// The feed operations on the cache file.
class TInfosDynamiques {
 public:
  static constexpr const char* kNomFichierCache = "CacheInfosDyn.xml";
  static constexpr size_t kTailleMaxCache = size_t{8} << 20;

  // The cache, or none: a file that does not load or whose root is not
  // "cache_infosdyn" is deleted.
  static std::optional<platform::TDocumentXml> ChargerCache(const std::string& chemin);
  static void LireStyle(const platform::TDocumentXml& cache, TFeuilleDeStyle& style);
  // Items and menus without the data they need are skipped.
  static std::vector<TMessageRSS> LireMessages(const platform::TDocumentXml& cache);
  static std::vector<TMenuRSS> LireMenus(const platform::TDocumentXml& cache);
  // The identifiers read by the login (anonymous: an empty login).
  static std::vector<std::string> LireMessagesLus(const platform::TDocumentXml& cache, const TypeLoginChiffre& login);

  // The descriptions shown, joined by "<BR><BR><HR>"; their identifiers in
  // `affiches`. No read filter when `lus` is null.
  static std::string GetHTML(const std::vector<TMessageRSS>& messages, TypeEnsCibleInfosDyn cibles,
                             const TypeEnsPriorites& priorites, const std::vector<std::string>* lus,
                             std::vector<std::string>* affiches);

  // Shows the news page in the display (none, or the switch "UnitTests":
  // nothing shown nor marked); marks the shown messages read when the user
  // asked. Answers whether a page was shown.
  static bool AfficheNewsStd(const std::string& cheminCache, TypeEnsCibleInfosDyn cibles, bool forceAffichage,
                             const TypeLoginChiffre& login, const TypeEnsPriorites& priorites,
                             IHTMLAffichable* affichage);
  // Rebuilds the feed's entries of the menu at the position.
  static void ConstruireMenusStd(const std::string& cheminCache, TypeEnsCibleInfosDyn cibles, int position,
                                 std::function<void()> onClickNews, TEntreeMenu& menuPere);
  static int DetruireMenusDyn(TEntreeMenu& menuPere);

  // The user's news setting: 0 off, 1 on and shown at launch, 2 on without.
  static int LireStatut();
  static void EcrireStatut(int statut);
};

// The fetch: the request's XML text to the service at the URL, the reply's
// XML text back; it stops early when `arret` becomes true.
using TFonctionDemandeInfosDynamiques =
    std::function<std::string(const std::string& url, const std::string& demande, const std::atomic<bool>& arret)>;

// The service's interface: operation DemanderInfosDynamiques over SOAP 1.1,
// part "Demande" (type TDemandeInfos, one text "Demande"), the answer's text
// "Reponse" (type TReponseInfos).
inline constexpr const char* kEspaceNomsInfosDynamiques = "urn:InfosDynamiques";
inline constexpr const char* kActionSoapInfosDynamiques = "urn:InfosDynamiques-InfosDynamiquesPort#%operationName%";
// The fetch over the SOAP client; the transfer stops when `arret` is set, or
// once the whole exchange has lasted the SOAP transport's deadline (however
// slowly the answer comes).
std::string DemanderInfosDynamiquesSoap(const std::string& url, const std::string& demande,
                                        const std::atomic<bool>& arret);
// The same within a deadline of its own for the whole exchange (milliseconds).
std::string DemanderInfosDynamiquesSoapDansDelai(const std::string& url, const std::string& demande,
                                                 const std::atomic<bool>& arret, int32_t delaiTotalMs);

// One fetch, the thread's work: asks, then merges the reply into the cache
// under the lock. Errors end it without touching the cache.
void ExecuterDemandeInfosDynamiques(const TypeDemandeInfosDynamiques& demande, const std::string& cle,
                                    const std::string& url,
                                    const std::string& cheminCache, const TFonctionDemandeInfosDynamiques& fonction,
                                    std::mutex& verrou, const std::atomic<bool>& arret);
// The new cache: the reply (checked, its style taken from the cache when it
// has none) and the read marks of the messages still in it. Raises "Xml reçu
// invalide" for a reply that is not the feed.
platform::TDocumentXml FusionnerReponseInfosDynamiques(const std::string& reponse,
                                                       const std::optional<platform::TDocumentXml>& cache);
// The request document's text; `cle` is the service's public key
// ("MagicKey", a setting).
std::string DocumentDemandeInfosDynamiques(const TypeDemandeInfosDynamiques& demande, const std::string& cle,
                                           const std::string& versionStyle, const std::string& lastBuiltDate);

// The state of the current run: priorities shown, menus built, the user.
class TEtatInfosDynamiques {
 public:
  bool IlYaDesMessagesAAfficher(TypeEnsPriorites& priorites) const;
  void MarquerLesMessagesPrioritairesVus(const TypeEnsPriorites& priorites);
  void NotificationUtilisateurChange(TypeEnsCibleInfosDyn cibles, const TypeLoginChiffre& login);

  bool FMenusBaseNonChargee = false, FMenusBaseChargee = false;
  TypeLoginChiffre FLoginUserConnecte;
  bool FMessagesPrioritairesVusParUtilisateurIdentifie = false;
  bool FMessagesPrioritairesVusParUtilisateurAnonyme = false;
  TypeEnsCibleInfosDyn FCibles = Cible(CID_Tous);
};

struct IGestionInfosDynamiques : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{E84B0D3A-2F61-4C97-B5A8-19D6C3E7F042}");
  virtual bool GetActif() = 0;
  virtual void SetActif(bool actif) = 0;
  virtual void Lancer(const TypeDemandeInfosDynamiques& demande) = 0;
  virtual void AfficherNews(const TypeEnsPriorites& priorites, bool forceAffichage) = 0;
  virtual void InvaliderMenusBaseChargee() = 0;
  virtual void ConstruireMenus(TEntreeMenu& menuPere, int position, bool baseChargee, bool detruire) = 0;
  virtual void NotificationUtilisateurChange(TypeEnsCibleInfosDyn cibles, const TypeLoginChiffre& login) = 0;
};

class TGestionInfosDynamiques : public TImplemente<TObjetInterfacable, IGestionInfosDynamiques> {
 public:
  // The cache in the folder given; the fetch function (by default the SOAP
  // call; an empty function: nothing fetched).
  explicit TGestionInfosDynamiques(std::string dossierCache,
                                   TFonctionDemandeInfosDynamiques fonction = DemanderInfosDynamiquesSoap);
  // Stops the fetch's transfer and joins the thread before anything is freed.
  ~TGestionInfosDynamiques() override;

  bool GetActif() override { return FActif; }
  void SetActif(bool actif) override { FActif = actif; }
  void Lancer(const TypeDemandeInfosDynamiques& demande) override;
  void AfficherNews(const TypeEnsPriorites& priorites, bool forceAffichage) override;
  void InvaliderMenusBaseChargee() override { FEtat.FMenusBaseChargee = false; }
  void ConstruireMenus(TEntreeMenu& menuPere, int position, bool baseChargee, bool detruire) override;
  void NotificationUtilisateurChange(TypeEnsCibleInfosDyn cibles, const TypeLoginChiffre& login) override {
    FEtat.NotificationUtilisateurChange(cibles, login);
  }

  // No fetch running and the cache file exists.
  bool InformationsDisponibles() const;
  // Waits for the running fetch (tests, end of program).
  void AttendreFin();
  const std::string& CheminCache() const { return FCheminCache; }
  // The service's address: the option's test address when active and the
  // user agrees (message handlers; unseen: No), else the setting's.
  static std::string UrlService();

 private:
  bool FActif = false;
  std::string FCheminCache;
  TFonctionDemandeInfosDynamiques FFonction;
  TEtatInfosDynamiques FEtat;
  std::mutex FVerrou;
  std::atomic<bool> FArret{false};
  std::atomic<bool> FEnCours{false};
  std::thread FThread;
};

}  // namespace kc
