/*
 * Fetches an XML feed of messages, menus and a style sheet over SOAP on a worker thread, keeps it
 * in one cache file, and builds the news page and menu entries from that file for the user's
 * audience. Lancer starts the fetch; the request carries what the cache already holds, and the
 * reply is merged with the old style and read marks before it is saved. The display side reloads
 * the file instead of sharing a document with the thread, and stays idle while FEnCours is set.
 * FEtat remembers which menus are built and which priorities were shown.
 */
#include "output/InfosDynamiques.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "app/ComparateurLoginsChiffres.h"
#include "app/LigneDeCommande.h"
#include "app/MessagesSimples.h"
#include "app/langue/ChainesRessources.h"
#include "app/parametres/ObjRegistre.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/settings/OptionsCommunProduits.h"
#include "core/text/Conversions.h"
#include "output/ClientSoap.h"
#include "platform/Casse.h"

// Passed to posix_spawnp so that xdg-open inherits the program's environment, the desktop
// session's variables included.
extern char** environ;

namespace kc {

using platform::TDocumentXml;
using platform::TNoeudXml;

namespace {

// Layout of the cache: under this root, InfosDynamiques (the reply as received, with
// LastBuiltDate, channel and menus) and users, which is local and holds one user element per login
// with its item_guid read marks.
constexpr const char* kRacineCache = "cache_infosdyn";
constexpr const char* kCleStatut = "Infos Dynamiques";

bool EstElement(const TNoeudXml& n, std::string_view nom) {
  return n.Type() == platform::TTypeNoeudXml::Element && n.Nom() == nom;
}

// The first match wins. A null parent gives a null node, so lookups can be chained and tested once
// at the end.
TNoeudXml FilsInfos(const TNoeudXml& parent, std::string_view nom) {
  if (!parent) return {};
  for (TNoeudXml n = parent.PremierFils(); n; n = n.Suivant())
    if (EstElement(n, nom)) return n;
  return {};
}

// An absent element and an empty one both give an empty string; callers treat the two as missing
// data.
std::string TexteFils(const TNoeudXml& parent, std::string_view nom) {
  const TNoeudXml n = FilsInfos(parent, nom);
  return n ? n.Texte() : std::string();
}

// The first name is compared with the root itself, the others with successive children. The list
// must hold at least one name, since the first is read without a check; a missing step ends the
// walk with a null node.
TNoeudXml Chemin(const TDocumentXml& doc, std::initializer_list<std::string_view> noms) {
  TNoeudXml n = doc.ElementDocument();
  auto it = noms.begin();
  if (!n || n.Nom() != *it) return {};
  for (++it; it != noms.end() && n; ++it) n = FilsInfos(n, *it);
  return n;
}

// ASCII only and independent of the locale: bytes of accented UTF-8 letters pass unchanged.
std::string Minuscules(std::string_view t) {
  std::string r(t);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

bool Anonyme(const TypeLoginChiffre& l) { return l.FValeurChiffree.empty(); }

// The same user: both anonymous, or the same clear login (the scrambled
// forms differ by their seed).
bool MemeLogin(const TypeLoginChiffre& a, const TypeLoginChiffre& b) {
  // An anonymous login equals only another anonymous one; Equals is reached only when both have a
  // value.
  if (Anonyme(a) || Anonyme(b)) return Anonyme(a) && Anonyme(b);
  try {
    return TComparateurLoginsChiffres::Equals(a, b);
  } catch (const std::exception&) {
    // Logins that cannot be compared count as different, so one user never gets another's read
    // marks through a damaged value.
    return false;
  }
}

// No attribute or an empty one means the anonymous user and succeeds. False is kept for text that
// SetValeurHexa refuses, so a damaged login is not taken for the anonymous one.
bool LoginDeElement(const TNoeudXml& user, TypeLoginChiffre& login) {
  const std::string texte = user.Attribut("login").value_or("");
  login = TypeLoginChiffre();
  if (texte.empty()) return true;
  try {
    login.SetValeurHexa(texte);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// The inverse of LoginDeElement: the anonymous user is written as an empty attribute.
std::string TexteLogin(const TypeLoginChiffre& login) { return Anonyme(login) ? std::string() : login.GetValeurHexa(); }

// Recursive. A "menus" child makes the entry a submenu, whose own link and target are then not
// read; its audience follows from its children in EntreesMenus.
void LireMenusDe(const TNoeudXml& parent, std::vector<TMenuRSS>& menus) {
  for (TNoeudXml n = parent.PremierFils(); n; n = n.Suivant()) {
    if (!EstElement(n, "menu")) continue;
    TMenuRSS m;
    m.Caption = TexteFils(n, "title");
    const TNoeudXml sous = FilsInfos(n, "menus");
    if (sous) {
      m.SousMenu = true;
      LireMenusDe(sous, m.Menus);
    } else {
      m.Url = TexteFils(n, "link");
      // A menu with no recognised target is for everyone, whereas LireMessages drops a message in
      // the same case.
      if (!ConvertStrToEnsCibleInfosDyn(TexteFils(n, "target"), m.Cibles)) m.Cibles = kToutesCiblesInfosDyn;
    }
    if (m.Caption.empty() || (!m.SousMenu && m.Url.empty())) continue;  // data missing: skipped
    menus.push_back(std::move(m));
  }
}

// CID_Tous is added to the audience, so an entry marked "tous" passes for any user. For the
// audience CID_SPR, "prof,admin" shares no bit and is refused, while "prof,spr" passes.
bool PourLAudience(TypeEnsCibleInfosDyn cibles, TypeEnsCibleInfosDyn audience) {
  return (cibles & (audience | Cible(CID_Tous))) != 0;
}

// The entries of the menus for the audience; false when none.
bool EntreesMenus(const std::vector<TMenuRSS>& menus, TypeEnsCibleInfosDyn audience, std::vector<TEntreeMenu>& entrees) {
  // Entries are appended to those already in the vector; ConstruireMenusStd relies on this to keep
  // its own first entry.
  bool une = false;
  for (const TMenuRSS& m : menus) {
    TEntreeMenu e;
    e.Caption = m.Caption;
    e.Dynamique = true;
    if (m.SousMenu) {
      // A submenu with nothing visible for the audience is left out, at every depth, so no empty
      // submenu appears.
      if (!EntreesMenus(m.Menus, audience, e.Fils)) continue;
    } else {
      if (!PourLAudience(m.Cibles, audience)) continue;
      e.Url = m.Url;
      // The address is captured by value because the TMenuRSS it comes from is gone long before
      // the click.
      e.OnClick = [url = m.Url] { OuvrirUrlInfosDynamiques(url); };
    }
    entrees.push_back(std::move(e));
    une = true;
  }
  return une;
}

bool OuvrirAvecXdgOpen(const std::string& url) {
  // The address is one argument of the process and no shell reads it, so characters such as & or ;
  // reach xdg-open unchanged.
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  pid_t pid = 0;
  if (::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return false;
  // Reaps the child so that it does not stay a zombie, without making the caller wait. The true
  // returned below therefore means that xdg-open started, not that the page opened.
  std::thread([pid] {
    int statut = 0;
    ::waitpid(pid, &statut, 0);
  }).detach();
  return true;
}

std::mutex& VerrouOuvreur() {
  static std::mutex verrou;
  return verrou;
}
std::function<bool(const std::string&)>& Ouvreur() {
  static std::function<bool(const std::string&)> ouvreur;
  return ouvreur;
}

}  // namespace

// Unknown words are ignored and the result is false only when no word is known: "Prof,xyz" gives
// CID_Professeur and true, "xyz" gives an empty set and false. Words are compared whole, without
// regard to ASCII case.
bool ConvertStrToEnsCibleInfosDyn(std::string_view texte, TypeEnsCibleInfosDyn& cibles) {
  static const std::pair<const char*, TypeCibleInfosDyn> kMots[] = {
      {"tous", CID_Tous},   {"prof", CID_Professeur},      {"admin", CID_Administrateur},
      {"spr", CID_SPR},     {"consultant", CID_Consultant}, {"autre", CID_Autre}};
  cibles = 0;
  size_t debut = 0;
  // With "prof,admin" (10 characters) debut goes 0, 5, then 11, which ends the loop. The bound is
  // inclusive so that empty text is handled as one empty word; substr accepts a start equal to the
  // size.
  while (debut <= texte.size()) {
    size_t fin = texte.find(',', debut);
    if (fin == std::string_view::npos) fin = texte.size();
    const std::string mot = Minuscules(texte.substr(debut, fin - debut));
    for (const auto& [m, c] : kMots)
      if (mot == m) cibles |= Cible(c);
    debut = fin + 1;
  }
  return cibles != 0;
}

bool UrlInfosDynamiquesAdmise(const std::string& url) {
  // The unsigned parameter matters: as a signed char, a UTF-8 byte above 0x7F would be negative
  // and be refused as a control character.
  if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7F; })) return false;
  const size_t deuxPoints = url.find(':');
  if (deuxPoints == std::string::npos) return false;
  const std::string schema = Minuscules(url.substr(0, deuxPoints));
  if (schema == "mailto") return url.size() > deuxPoints + 1;
  if (schema != "http" && schema != "https") return false;
  return url.compare(deuxPoints, 3, "://") == 0 && url.size() > deuxPoints + 3;
}

bool OuvrirUrlInfosDynamiques(const std::string& url) {
  if (!UrlInfosDynamiquesAdmise(url)) return false;
  // The opener is copied under the lock and called outside it, so an opener that itself calls
  // DefinirOuvreurUrlInfosDynamiques does not deadlock.
  std::function<bool(const std::string&)> ouvreur;
  {
    std::lock_guard<std::mutex> v(VerrouOuvreur());
    ouvreur = Ouvreur();
  }
  return ouvreur ? ouvreur(url) : OuvrirAvecXdgOpen(url);
}

// An empty function brings back the default, xdg-open.
void DefinirOuvreurUrlInfosDynamiques(std::function<bool(const std::string&)> ouvreur) {
  std::lock_guard<std::mutex> v(VerrouOuvreur());
  Ouvreur() = std::move(ouvreur);
}

// Nothing is returned for a missing, unreadable or foreign file. In the last two cases the file is
// deleted, and the read marks it held go with it.
std::optional<TDocumentXml> TInfosDynamiques::ChargerCache(const std::string& chemin) {
  std::error_code ec;
  if (!std::filesystem::exists(chemin, ec)) return std::nullopt;
  try {
    platform::TLimitesXml limites;
    limites.TailleMax = kTailleMaxCache;
    TDocumentXml doc = TDocumentXml::ChargerFichier(chemin, limites);
    const TNoeudXml racine = doc.ElementDocument();
    if (racine && racine.Nom() == kRacineCache) return doc;
  } catch (const std::exception&) {
  }
  std::filesystem::remove(chemin, ec);  // unreadable or another root: rebuilt by the next fetch
  return std::nullopt;
}

void TInfosDynamiques::LireStyle(const TDocumentXml& cache, TFeuilleDeStyle& style) {
  const TNoeudXml n = Chemin(cache, {kRacineCache, "InfosDynamiques", "channel", "style"});
  // Reset first, so a cache without a style leaves an empty version, which the next request then
  // sends.
  style = {};
  if (!n) return;
  style.Version = n.Attribut("version").value_or("");
  style.Texte = n.Texte();
}

std::vector<TMessageRSS> TInfosDynamiques::LireMessages(const TDocumentXml& cache) {
  std::vector<TMessageRSS> messages;
  const TNoeudXml canal = Chemin(cache, {kRacineCache, "InfosDynamiques", "channel"});
  if (!canal) return messages;
  for (TNoeudXml n = canal.PremierFils(); n; n = n.Suivant()) {
    if (!EstElement(n, "item")) continue;
    TMessageRSS m;
    m.Guid = TexteFils(n, "guid");
    m.Description = TexteFils(n, "description");
    m.Categorie = TexteFils(n, "category");
    // An unreadable priority becomes 0 and the message is kept; a priority filter shows it only if
    // it contains 0.
    if (!TryStrToInt(TexteFils(n, "priority"), m.Priorite)) m.Priorite = 0;
    if (m.Guid.empty() || m.Description.empty() || !ConvertStrToEnsCibleInfosDyn(TexteFils(n, "target"), m.Cibles))
      continue;  // data missing: skipped
    messages.push_back(std::move(m));
  }
  return messages;
}

std::vector<TMenuRSS> TInfosDynamiques::LireMenus(const TDocumentXml& cache) {
  std::vector<TMenuRSS> menus;
  const TNoeudXml n = Chemin(cache, {kRacineCache, "InfosDynamiques", "menus"});
  if (n) LireMenusDe(n, menus);
  return menus;
}

// Marks are gathered from every user element that matches the login, not just the first; an
// element whose login cannot be read is skipped.
std::vector<std::string> TInfosDynamiques::LireMessagesLus(const TDocumentXml& cache, const TypeLoginChiffre& login) {
  std::vector<std::string> lus;
  const TNoeudXml users = Chemin(cache, {kRacineCache, "users"});
  if (!users) return lus;
  for (TNoeudXml u = users.PremierFils(); u; u = u.Suivant()) {
    TypeLoginChiffre l;
    if (!EstElement(u, "user") || !LoginDeElement(u, l) || !MemeLogin(l, login)) continue;
    for (TNoeudXml g = u.PremierFils(); g; g = g.Suivant())
      if (EstElement(g, "item_guid")) lus.push_back(g.Texte());
  }
  return lus;
}

// A null lus turns off the read filter and an empty priorites accepts every priority. The guids of
// the messages kept are appended to affiches, which the caller uses to write the read marks.
std::string TInfosDynamiques::GetHTML(const std::vector<TMessageRSS>& messages, TypeEnsCibleInfosDyn cibles,
                                      const TypeEnsPriorites& priorites, const std::vector<std::string>* lus,
                                      std::vector<std::string>* affiches) {
  std::string html;
  for (const TMessageRSS& m : messages) {
    if (!PourLAudience(m.Cibles, cibles)) continue;
    if (!priorites.empty() && !priorites.count(m.Priorite)) continue;
    if (lus && std::find(lus->begin(), lus->end(), m.Guid) != lus->end()) continue;
    if (!html.empty()) html += "<BR><BR><HR>";
    html += m.Description;
    if (affiches) affiches->push_back(m.Guid);
  }
  return html;
}

// True means that the page was displayed. forceAffichage ignores the read marks and shows the page
// even with no message in it; without it, an empty selection displays nothing.
bool TInfosDynamiques::AfficheNewsStd(const std::string& cheminCache, TypeEnsCibleInfosDyn cibles,
                                      bool forceAffichage, const TypeLoginChiffre& login,
                                      const TypeEnsPriorites& priorites, IHTMLAffichable* affichage) {
  std::optional<TDocumentXml> cache = ChargerCache(cheminCache);
  if (!cache) return false;
  TFeuilleDeStyle style;
  LireStyle(*cache, style);
  const std::vector<TMessageRSS> messages = LireMessages(*cache);
  std::vector<std::string> lus;
  if (!forceAffichage) lus = LireMessagesLus(*cache, login);
  std::vector<std::string> affiches;
  const std::string corps = GetHTML(messages, cibles, priorites, forceAffichage ? nullptr : &lus, &affiches);
  if (affiches.empty() && !forceAffichage) return false;
  // Tested before any display or write, so a run with UnitTests neither opens a window nor changes
  // the cache.
  if (!affichage || TLigneDeCommande::ParametrePresent("UnitTests")) return false;
  affichage->DefinirHTML("<HTML><STYLE>" + style.Texte + " " + affichage->StyleSupplementaire() + "</STYLE><BODY>" +
                         corps + "</BODY></HTML>");
  affichage->DefinirMarquageVisible(!priorites.empty());
  affichage->Afficher();
  // Asked after Afficher returns, so that the choice made in the page counts. Without it, or with
  // no message shown, the file is not rewritten.
  if (!affichage->MessagesMarquesLus() || affiches.empty()) return true;

  TNoeudXml racine = cache->ElementDocument();
  TNoeudXml users = FilsInfos(racine, "users");
  if (!users) users = racine.AjouterFils(cache->CreerElement("users"));
  TNoeudXml user;
  for (TNoeudXml u = users.PremierFils(); u && !user; u = u.Suivant()) {
    TypeLoginChiffre l;
    if (EstElement(u, "user") && LoginDeElement(u, l) && MemeLogin(l, login)) user = u;
  }
  if (!user) {
    user = users.AjouterFils(cache->CreerElement("user"));
    user.SetAttribut("login", TexteLogin(login));
  }
  // Under forceAffichage a message already read may be marked a second time; this changes nothing,
  // since GetHTML only looks for the guid's presence.
  for (const std::string& g : affiches) {
    TNoeudXml e = user.AjouterFils(cache->CreerElement("item_guid"));
    e.AjouterFils(cache->CreerTexte(g));
  }
  cache->EnregistrerFichier(cheminCache);
  return true;
}

// Looks at direct children only; a dynamic submenu leaves with all its descendants. Returns the
// number of direct children removed.
int TInfosDynamiques::DetruireMenusDyn(TEntreeMenu& menuPere) {
  const auto avant = menuPere.Fils.size();
  std::erase_if(menuPere.Fils, [](const TEntreeMenu& e) { return e.Dynamique; });
  return static_cast<int>(avant - menuPere.Fils.size());
}

void TInfosDynamiques::ConstruireMenusStd(const std::string& cheminCache, TypeEnsCibleInfosDyn cibles, int position,
                                          std::function<void()> onClickNews, TEntreeMenu& menuPere) {
  try {
    // The position counts the old dynamic entries, which are about to go. With A, dyn, dyn, B and
    // position 3, two of them lie before it; once they are removed, position 1 still falls just
    // before B.
    int avantPosition = 0;
    for (int i = 0; i < position && i < static_cast<int>(menuPere.Fils.size()); ++i)
      avantPosition += menuPere.Fils[static_cast<size_t>(i)].Dynamique;
    DetruireMenusDyn(menuPere);
    position = std::clamp(position - avantPosition, 0, static_cast<int>(menuPere.Fils.size()));
    std::vector<TMessageRSS> messages;
    std::vector<TMenuRSS> menus;
    if (std::optional<TDocumentXml> cache = ChargerCache(cheminCache)) {
      messages = LireMessages(*cache);
      menus = LireMenus(*cache);
    }
    // Messages already read count too, because this entry opens the full list.
    const bool desMessages = std::any_of(messages.begin(), messages.end(),
                                         [&](const TMessageRSS& m) { return PourLAudience(m.Cibles, cibles); });
    std::vector<TEntreeMenu> entrees(1);
    entrees[0].Caption = rs::InfosDynamiques_RS_VoirLesInformations();
    entrees[0].Dynamique = true;
    entrees[0].Enabled = desMessages;
    entrees[0].OnClick = std::move(onClickNews);
    EntreesMenus(menus, cibles, entrees);
    menuPere.Fils.insert(menuPere.Fils.begin() + position, std::make_move_iterator(entrees.begin()),
                         std::make_move_iterator(entrees.end()));
  } catch (const std::exception&) {
  }
}

// Text that is not a number, or a number outside 0 to 2, reads as 2, so callers need handle only
// three values.
int TInfosDynamiques::LireStatut() {
  int32_t statut = 2;
  if (!TryStrToInt(LireSession(kCleStatut), statut) || statut < 0 || statut > 2) statut = 2;
  return statut;
}

void TInfosDynamiques::EcrireStatut(int statut) {
  if (statut < 0 || statut > 2) statut = 2;
  EcrireSession(kCleStatut, std::to_string(statut));
}

// Every element is written, in this order, even when its value is empty; it then has no text
// child.
std::string DocumentDemandeInfosDynamiques(const TypeDemandeInfosDynamiques& demande, const std::string& cle,
                                           const std::string& versionStyle, const std::string& lastBuiltDate) {
  TDocumentXml doc;
  TNoeudXml racine = doc.CreerElement("Demande");
  doc.SetElementDocument(racine);
  const std::pair<const char*, std::string> champs[] = {
      {"Produit", demande.Produit},
      {"Version", demande.Version.EnChaine(".")},
      {"Composant", demande.Composant},
      {"ID_Langue", demande.IDLangue},
      {"PaysDistribution", demande.PaysDistribution},
      {"StyleSheetVersion", versionStyle},
      {"MagicKey", cle},
      {"LastBuiltDate", lastBuiltDate},
  };
  for (const auto& [nom, valeur] : champs) {
    TNoeudXml e = racine.AjouterFils(doc.CreerElement(nom));
    if (!valeur.empty()) e.AjouterFils(doc.CreerTexte(valeur));
  }
  return doc.Enregistrer();
}

// The result is built from the reply; the old cache gives only its style and read marks. Bad XML
// or another root raises before anything is saved, so the caller's existing file stays as it was.
TDocumentXml FusionnerReponseInfosDynamiques(const std::string& reponse, const std::optional<TDocumentXml>& cache) {
  TFeuilleDeStyle style;
  bool avecStyle = false;
  if (cache) {
    TInfosDynamiques::LireStyle(*cache, style);
    // Kept apart from the style's content, so that a style element with an empty version or text
    // is still carried over.
    avecStyle = static_cast<bool>(Chemin(*cache, {kRacineCache, "InfosDynamiques", "channel", "style"}));
  }
  platform::TLimitesXml limites;
  limites.TailleMax = TInfosDynamiques::kTailleMaxCache;
  TDocumentXml recu;
  try {
    recu = TDocumentXml::Charger(reponse, limites);
  } catch (const std::exception&) {
    throw Exception(rs::InfosDynamiques_RS_XmlRecuInvalide());
  }
  TNoeudXml racine = recu.ElementDocument();
  if (!racine || racine.Nom() != "InfosDynamiques") throw Exception(rs::InfosDynamiques_RS_XmlRecuInvalide());
  // The service leaves the style sheet out when the client has its version.
  TNoeudXml canal = FilsInfos(racine, "channel");
  if (avecStyle && canal && !FilsInfos(canal, "style")) {
    TNoeudXml s = canal.AjouterFils(recu.CreerElement("style"));
    s.SetAttribut("version", style.Version);
    s.AjouterFils(recu.CreerTexte(style.Texte));
  }
  std::set<std::string> guids;
  if (canal)
    for (TNoeudXml n = canal.PremierFils(); n; n = n.Suivant())
      if (EstElement(n, "item")) guids.insert(TexteFils(n, "guid"));

  // The reply is wrapped as text and parsed again, which gives a document with the new root
  // without moving nodes from one document to another. The size limit applies to the wrapped text
  // as well.
  TDocumentXml nouveau = TDocumentXml::Charger("<" + std::string(kRacineCache) + ">" + racine.Xml() + "</" +
                                                   std::string(kRacineCache) + ">",
                                               limites);
  TNoeudXml users = nouveau.ElementDocument().AjouterFils(nouveau.CreerElement("users"));
  // The read marks of messages still in the feed.
  if (const TNoeudXml anciens = cache ? Chemin(*cache, {kRacineCache, "users"}) : TNoeudXml()) {
    // Marks of messages that left the feed are dropped, which keeps this section from growing for
    // ever. The login is copied as text, without decoding, and a user left with no mark keeps an
    // empty element.
    for (TNoeudXml u = anciens.PremierFils(); u; u = u.Suivant()) {
      if (!EstElement(u, "user")) continue;
      TNoeudXml user = users.AjouterFils(nouveau.CreerElement("user"));
      user.SetAttribut("login", u.Attribut("login").value_or(""));
      for (TNoeudXml g = u.PremierFils(); g; g = g.Suivant()) {
        if (!EstElement(g, "item_guid") || !guids.count(g.Texte())) continue;
        user.AjouterFils(nouveau.CreerElement("item_guid")).AjouterFils(nouveau.CreerTexte(g.Texte()));
      }
    }
  }
  return nouveau;
}

std::string DemanderInfosDynamiquesSoap(const std::string& url, const std::string& demande,
                                        const std::atomic<bool>& arret) {
  return DemanderInfosDynamiquesSoapDansDelai(url, demande, arret, kDelaiTotalSoapMs);
}

std::string DemanderInfosDynamiquesSoapDansDelai(const std::string& url, const std::string& demande,
                                                 const std::atomic<bool>& arret, int32_t delaiTotalMs) {
  auto invocateur = TFabriqueInvocateursSoapWinHttp::CreerInvocateur(
      TInterfaceSoap{kEspaceNomsInfosDynamiques, kActionSoapInfosDynamiques}, url);
  // The transport receives the address of the flag, so the flag must outlive the call;
  // TGestionInfosDynamiques ensures this by joining its thread before its members go.
  invocateur->Transport().SetInterruption(&arret);
  invocateur->Transport().SetDelaiTotal(delaiTotalMs);
  TPartieSoap partie{"Demande", "", {TPartieSoap{"Demande", demande, {}, ""}}, "TDemandeInfos"};
  const TReponseSoap reponse = invocateur->Appeler("DemanderInfosDynamiques", {partie});
  // The answer's TReponseInfos, whatever the name of its part, or its text.
  for (const TPartieSoap& p : reponse.Parties) {
    if (const TPartieSoap* champ = p.Champ("Reponse")) return champ->Texte;
    if (p.Nom == "Reponse" && p.Champs.empty()) return p.Texte;
  }
  // No recognised part gives an empty reply, which ExecuterDemandeInfosDynamiques takes as nothing
  // to save.
  return {};
}

void ExecuterDemandeInfosDynamiques(const TypeDemandeInfosDynamiques& demande, const std::string& cle,
                                    const std::string& url, const std::string& cheminCache,
                                    const TFonctionDemandeInfosDynamiques& fonction, std::mutex& verrou,
                                    const std::atomic<bool>& arret) {
  std::optional<TDocumentXml> cache = TInfosDynamiques::ChargerCache(cheminCache);
  TFeuilleDeStyle style;
  std::string lastBuiltDate;
  if (cache) {
    TInfosDynamiques::LireStyle(*cache, style);
    lastBuiltDate = TexteFils(Chemin(*cache, {kRacineCache, "InfosDynamiques"}), "LastBuiltDate");
  }
  const std::string reponse =
      fonction(url, DocumentDemandeInfosDynamiques(demande, cle, style.Version, lastBuiltDate), arret);
  if (arret || reponse.empty()) return;

  // Held for the merge and the write only, never during the network call, which can last until the
  // time limit.
  std::lock_guard<std::mutex> v(verrou);
  FusionnerReponseInfosDynamiques(reponse, cache).EnregistrerFichier(cheminCache);
}

// Also trims the set given: priorities already shown are removed. 1 and 3 share one flag, 2 has
// its own. With the first flag set and the second clear, {1, 2} becomes {2} and the result is
// true. Other priorities stay in the set but do not make the result true.
bool TEtatInfosDynamiques::IlYaDesMessagesAAfficher(TypeEnsPriorites& priorites) const {
  bool reponse = false;
  if (priorites.count(1) || priorites.count(3)) {
    if (FMessagesPrioritairesVusParUtilisateurAnonyme) {
      priorites.erase(1);
      priorites.erase(3);
    } else {
      reponse = true;
    }
  }
  if (priorites.count(2)) {
    if (!FMessagesPrioritairesVusParUtilisateurIdentifie)
      reponse = true;
    else
      priorites.erase(2);
  }
  return reponse;
}

// Because 1 and 3 share a flag, showing either one silences both.
void TEtatInfosDynamiques::MarquerLesMessagesPrioritairesVus(const TypeEnsPriorites& priorites) {
  if (priorites.count(1) || priorites.count(3)) FMessagesPrioritairesVusParUtilisateurAnonyme = true;
  if (priorites.count(2)) FMessagesPrioritairesVusParUtilisateurIdentifie = true;
}

// A real change of user or audience lets the menus be built again and priority 2 messages be shown
// again. The flag of priorities 1 and 3 is left alone, so those do not come back for the new user.
void TEtatInfosDynamiques::NotificationUtilisateurChange(TypeEnsCibleInfosDyn cibles, const TypeLoginChiffre& login) {
  if (cibles == FCibles && MemeLogin(login, FLoginUserConnecte)) return;
  FMenusBaseNonChargee = false;
  FMenusBaseChargee = false;
  FLoginUserConnecte = TypeLoginChiffre();
  if (!Anonyme(login)) FLoginUserConnecte.SetValeurEnClair(login.LoginEnClairNormalise());
  FCibles = cibles;
  FMessagesPrioritairesVusParUtilisateurIdentifie = false;
}

TGestionInfosDynamiques::TGestionInfosDynamiques(std::string dossierCache, TFonctionDemandeInfosDynamiques fonction)
    : TImplemente(true),
      FCheminCache(std::move(dossierCache) + "/" + TInfosDynamiques::kNomFichierCache),
      FFonction(std::move(fonction)) {}

TGestionInfosDynamiques::~TGestionInfosDynamiques() {
  // Set before the join so that a fetch under way can stop early and its reply be dropped. The
  // join is required: the thread uses this object, and destroying a joinable std::thread ends the
  // program.
  FArret = true;
  AttendreFin();
}

void TGestionInfosDynamiques::AttendreFin() {
  if (FThread.joinable()) FThread.join();
}

std::string TGestionInfosDynamiques::UrlService() {
  const TypeOptionsInfosDynServiceWeb& o = OptionsCommunProduits().infosdynserviceweb;
  // The question comes last in the condition, so the user is asked only when a test address is
  // both active and filled in.
  if (o.urltestactive && !o.urltest.empty() &&
      MessageConfirmation(rs::InfosDynamiques_RS_RecupererSur() + o.urltest, rs::InfosDynamiques_RS_TitreQuestion()) ==
          mrYes)
    return o.urltest;
  return o.url;
}

void TGestionInfosDynamiques::Lancer(const TypeDemandeInfosDynamiques& demande) {
  if (!FActif || !FFonction || FEnCours) return;
  const std::string url = UrlService();
  if (url.empty()) return;  // no service set: nothing fetched
  // The previous thread has finished its work but is still joinable, and assigning over a joinable
  // std::thread would end the program.
  AttendreFin();
  FArret = false;
  // Set before the thread exists, so InformationsDisponibles is false as soon as Lancer returns.
  FEnCours = true;
  const std::string cle = OptionsCommunProduits().infosdynserviceweb.magickey;
  // The request, key and address are captured by value, so the thread does not touch the options
  // or the caller's variables. An exception leaving the thread would end the program and leave
  // FEnCours set.
  FThread = std::thread([this, demande, cle, url] {
    try {
      ExecuterDemandeInfosDynamiques(demande, cle, url, FCheminCache, FFonction, FVerrou, FArret);
    } catch (...) {
      // The feed never disturbs the program.
    }
    // Cleared last, after the file is written, so a reader that sees false finds a finished cache.
    FEnCours = false;
  });
}

bool TGestionInfosDynamiques::InformationsDisponibles() const {
  std::error_code ec;
  return !FEnCours && std::filesystem::exists(FCheminCache, ec);
}

void TGestionInfosDynamiques::AfficherNews(const TypeEnsPriorites& priorites, bool forceAffichage) {
  if (!InformationsDisponibles()) return;
  try {
    Intf<IHTMLAffichable> affichage;
    TSingletonDictionnaireExtensions::TryGet(affichage);
    if (priorites.empty()) {
      TInfosDynamiques::AfficheNewsStd(FCheminCache, FEtat.FCibles, true, TypeLoginChiffre(), {}, affichage.get());
      return;
    }
    // A copy, because IlYaDesMessagesAAfficher removes the priorities already shown; the display
    // and the marking below then use what is left.
    TypeEnsPriorites p = priorites;
    if (FEtat.IlYaDesMessagesAAfficher(p) && !p.empty()) {
      TInfosDynamiques::AfficheNewsStd(FCheminCache, FEtat.FCibles, forceAffichage, FEtat.FLoginUserConnecte, p,
                                       affichage.get());
      // Done whether or not AfficheNewsStd displayed anything, so these priorities are not tried
      // again until the flags are reset.
      FEtat.MarquerLesMessagesPrioritairesVus(p);
    }
  } catch (const std::exception&) {
  }
}

// Each state of the base has its own flag, so its menu is built once and then left until it is
// destroyed or the user changes.
void TGestionInfosDynamiques::ConstruireMenus(TEntreeMenu& menuPere, int position, bool baseChargee, bool detruire) {
  bool& construits = baseChargee ? FEtat.FMenusBaseChargee : FEtat.FMenusBaseNonChargee;
  if (detruire) {
    TInfosDynamiques::DetruireMenusDyn(menuPere);
    construits = false;
    return;
  }
  // When the feed is not available yet the flag stays false, so a later call can still build the
  // menu.
  if (!FActif || !InformationsDisponibles() || construits) return;
  // The entry's click handler captures this object, so the menu must not keep the entry after the
  // object is destroyed.
  TInfosDynamiques::ConstruireMenusStd(
      FCheminCache, FEtat.FCibles, position, [this] { AfficherNews({}, true); }, menuPere);
  construits = true;
}

}  // namespace kc
