/*
 * Serves the SOAP web service over HTTP: GET and HEAD return WSDL documents, manuals and home
 * pages, while POST carries SOAP calls. The constructor prepares the texts and the version filters
 * once, so that answers can share them. A POST is checked on its headers for credentials, size and
 * SOAP action; the decoded action and version wait in the exchange until the body is there, when
 * the filter of that version surrounds the dispatch. A request thread may parse the body ahead,
 * outside the shared data. Settings are read when the server is activated, before the base class
 * starts listening.
 */
#include "webservice/ServeurHttpSvcW.h"

#include <array>
#include <atomic>
#include <charconv>

#include "app/MessagesSimples.h"
#include "app/langue/ChainesRessources.h"
#include "core/settings/OptionsWrapper.h"
#include "core/settings/Registre.h"
#include "core/stream/FluxTexte.h"
#include "core/text/Chaines.h"
#include "core/text/Format.h"
#include "core/text/UtilitairesTexte.h"
#include "platform/ConversionTexte.h"
#include "platform/Casse.h"
#include "platform/Chiffrement.h"
#include "platform/Utf16.h"
#include "webservice/DocumentsSvcW.h"
#include "webservice/PageDebogageSvcW.h"
#include "webservice/RuntimeSoap.h"

namespace kc {

namespace {

constexpr std::string_view kTexteUtf8 = "text/plain; charset=UTF-8";
// Shared by the WSDL documents and the SOAP 1.1 answers.
constexpr std::string_view kXml = "text/xml; charset=utf-8";
constexpr std::string_view kSoap12 = "application/soap+xml; charset=utf-8";
// The envelope namespace of a fault has to agree with the content type it is sent under: this one
// goes with kSoap12, the next with kXml.
constexpr std::string_view kEnveloppe12 = "http://www.w3.org/2003/05/soap-envelope";
constexpr std::string_view kEnveloppe11 = "http://schemas.xmlsoap.org/soap/envelope/";
// The machine settings of the web service (those of the https files too).
constexpr const char* kCleServiceWeb = "Software\\Norvel\\Kaleidochrone\\Service web";
constexpr const char* kValeurElementsMax = "ElementsMaxRequete";
constexpr const char* kValeurAttributsMax = "AttributsMaxElement";
// The request threads (0: every request on the main thread); at most 256.
constexpr const char* kValeurFilsRequetes = "FilsRequetes";
constexpr int32_t kFilsRequetesMax = 256;

std::string LireDocument(std::string_view nom) {
  TRessourceTexte ressource(RessourceSvcW(nom));
  std::string contenu;
  ressource.LireContenu(contenu, TEncodage::UTF8());
  return contenu;
}

// Drops the first mark only; a text without it comes back unchanged.
std::string SansDateCopyright(std::string texte) {
  RemplacerPremier(texte, "{DateCopyright}", "");
  return texte;
}

// The headers tell the client or its proxy, the flag tells the listener. Both are set together so
// that what is announced is what happens.
void Fermer(TEchangeServeurHttp& e) {
  e.SetEnteteReponse(TypeEnteteReponseHttp::Connection, "Close");
  e.SetAutreEnteteReponse(erhProxyConnection, "Close");
  e.SetFermerApresReponse(true);
}

// The line end is added before the body is stored, so Content-Length counts it: a text of 10 bytes
// is announced as 12.
void RepondreTexte(TEchangeServeurHttp& e, uint16_t statut, std::string_view raison, std::string_view texte,
                   bool fermer) {
  e.SetStatut(statut, raison);
  e.SetCorpsReponse(std::string(texte) + "\r\n", kTexteUtf8);
  if (fermer) Fermer(e);
}

// Leaves the connection open, so the client can send the request again with credentials over the
// same one.
void Repondre401(TEchangeServeurHttp& e) {
  RepondreTexte(e, 401, "Unauthorized", rs::ServeurHttpSvcW_RS_Erreur401(), false);
  e.SetEnteteReponse(TypeEnteteReponseHttp::WwwAuthenticate, "Basic realm=\"KcSvcW\"");
}

void Repondre501(TEchangeServeurHttp& e) {
  RepondreTexte(e, 501, "Not Implemented", rs::ServeurHttpSvcW_RS_Erreur501(), true);
}

// An HTML page is announced as XHTML only to a client whose Accept header names that type;
// anything else that is not HTML goes out as XML.
std::string_view TypeDocument(const TEchangeServeurHttp& e, bool html) {
  if (!html) return kXml;
  return e.AccepteXhtml() ? std::string_view("application/xhtml+xml; charset=utf-8")
                          : std::string_view("text/html; charset=utf-8");
}

void RepondreDocument(TEchangeServeurHttp& e, std::string texte, bool html) {
  e.SetStatut(200, "OK");
  e.SetCorpsReponse(std::move(texte), TypeDocument(e, html));
}

// A document or a page that every answer shares (never copied per answer).
void RepondreDocument(TEchangeServeurHttp& e, std::shared_ptr<const std::string> texte, bool html) {
  e.SetStatut(200, "OK");
  e.SetCorpsReponsePartage(std::move(texte), TypeDocument(e, html));
}

// The text is moved into an immutable string. An answer still being sent holds its own reference,
// so replacing the server's pointer does not take the bytes away from it.
std::shared_ptr<const std::string> Partager(std::string texte) {
  return std::make_shared<const std::string>(std::move(texte));
}

// Strict Base64 (padding required, no blank, no stray bits); false when the
// text is not one.
bool DecoderBase64Strict(std::string_view texte, std::string& octets) {
  // Characters outside the alphabet are refused here, before decoding. The place of "=" is not
  // looked at: that is left to LireBase64, whose exceptions count as a refusal.
  for (char c : texte)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' ||
          c == '='))
      return false;
  try {
    const std::vector<uint8_t> o = soap::LireBase64(texte);
    octets.assign(o.begin(), o.end());
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Equal, in a time that depends on the lengths only.
bool EgalTempsConstant(std::string_view a, std::string_view b) {
  const size_t n = std::max(a.size(), b.size());
  // Starts at 1 when the lengths differ. Without it "a" and "a" followed by a zero byte would
  // compare equal, since the shorter text is padded with zeros below.
  unsigned difference = a.size() != b.size();
  for (size_t i = 0; i < n; ++i) {
    const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
    const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
    difference |= static_cast<unsigned>(x ^ y);
  }
  return difference == 0;
}

// The SOAP version the request's content type announces: SOAP 1.1 for
// "text/xml", SOAP 1.2 (true) for "application/soap+xml"; none for another.
std::optional<bool> Soap12Annonce(const TEchangeServeurHttp& e) {
  // Lowered first because media types ignore case. Only the beginning is compared, so parameters
  // such as a charset after the type do not matter.
  const std::string type = platform::MinusculesAscii(e.EnteteConnu(TypeEnteteRequeteHttp::ContentType));
  const size_t debut = type.find_first_not_of(" \t");
  if (debut == std::string::npos) return std::nullopt;
  if (type.compare(debut, 8, "text/xml") == 0) return false;
  if (type.compare(debut, 20, "application/soap+xml") == 0) return true;
  return std::nullopt;
}

// An empty optional is not equal to false, so this holds for "text/xml" alone. A missing or
// unknown type counts as not SOAP 1.1, and AppelerSoap then writes its faults in SOAP 1.2.
bool EstSoap11(const TEchangeServeurHttp& e) { return Soap12Annonce(e) == false; }

}  // namespace

// Looks at the first two letters of the resource locale, case ignored: "it-IT" gives Italian,
// while "fr-FR", an empty locale or any other gives French.
TypeLanguePage LangueApplicationSvcW() {
  const std::string locale = rs::ChangementDeLangue_RS_LocaleModuleDeRessources();
  return platform::MinusculesAscii(locale.substr(0, 2)) == "it" ? TypeLanguePage::Italien : TypeLanguePage::Francais;
}

TServeurHttpSvcW::TServeurHttpSvcW(Intf<ICallbackServeurHttpSvcW> callback)
    : TServeurHttp("", false),
      FCallback(std::move(callback)),
      FLangue(LangueApplicationSvcW()),
      FCompatibilite(std::make_unique<TCompatibiliteSvcWKc>()) {
  // Set before the rest: the home pages, the two variants and the reduced documents are all
  // derived from this one.
  FDocumentNatif.SetWsdlComplet(SansDateCopyright(LireDocument("SvcWDocumentWSDL")));
  FManuel = Partager(SansDateCopyright(LireDocument("SvcWManuel")));
  FManuelIT = Partager(SansDateCopyright(LireDocument("SvcWManuelIT")));
  FFormeSimplifiee = Partager(SansDateCopyright(LireDocument("SvcWFormeSimplifiee")));
  FFormeSimplifieeIT = Partager(SansDateCopyright(LireDocument("SvcWFormeSimplifieeIT")));
  FPageDAccueil =
      Partager(RemplirPageDAccueil(LireDocument("SvcWPageDAccueil"), FDocumentNatif, TypeLanguePage::Francais));
  FPageDAccueilIT =
      Partager(RemplirPageDAccueil(LireDocument("SvcWPageDAccueilIT"), FDocumentNatif, TypeLanguePage::Italien));
  // Kept as plain text rather than shared, because ServirDebogage makes a new page from it for
  // each answer.
  FPageDebug = LireDocument("SvcWDebug");

  // The variants and the reduced document of each port type in each form.
  using O = TypeOptionGenerationWsdl;
  // These two documents live only as long as the constructor; their texts are copied into
  // FDocumentsWsdl. typesSimples is filled while the second variant is made and then feeds its
  // filter, so the filters have to come after.
  TDocumentWsdl rpcEncode, sansTypeSimple;
  std::vector<std::pair<std::string, std::string>> typesSimples;
  rpcEncode.SetWsdlComplet(
      CreerWsdlPersonnalise(FDocumentNatif, "KcSvcW2014_RpcEncoded", TypeOptionsGenerationWsdl{O::gwSoap11, O::gwEncoded}));
  sansTypeSimple.SetWsdlComplet(CreerWsdlPersonnalise(FDocumentNatif, "KcSvcW2014_SansTypeSimple",
                                                      TypeOptionsGenerationWsdl{O::gwSansTypeSimple}, &typesSimples));
  // The filters of the two variants, then of the older versions.
  const std::string espace = EspaceCibleWsdl(FDocumentNatif.WsdlComplet());
  FCompatibilite->AjouterFiltre("KcSvcW2014_RpcEncoded", FiltreDeVariante(true, false, espace, {}));
  FCompatibilite->AjouterFiltre("KcSvcW2014_SansTypeSimple", FiltreDeVariante(false, true, espace, typesSimples));
  AjouterFiltresVersionsAnterieures(*FCompatibilite);
  FDocumentsWsdl["wsdl"] = FDocumentNatif.WsdlComplet();
  FDocumentsWsdl["wsdl/rpcencoded"] = rpcEncode.WsdlComplet();
  FDocumentsWsdl["wsdl/sanstypesimple"] = sansTypeSimple.WsdlComplet();
  for (const std::string& interface : FDocumentNatif.Interfaces()) {
    // The keys are in lower case because ServirDocument lowers the path before looking it up. A
    // port type "IExemple" is thus found under "wsdl/iexemple", "wsdl/rpcencoded/iexemple" and
    // "wsdl/sanstypesimple/iexemple".
    const std::string nom = platform::MinusculesAscii(interface);
    FDocumentsWsdl["wsdl/" + nom] = FDocumentNatif.WsdlRestreint(interface);
    FDocumentsWsdl["wsdl/rpcencoded/" + nom] = rpcEncode.WsdlRestreint(interface);
    FDocumentsWsdl["wsdl/sanstypesimple/" + nom] = sansTypeSimple.WsdlRestreint(interface);
  }
}

TServeurHttpSvcW::~TServeurHttpSvcW() = default;

void TServeurHttpSvcW::SetUrlPublique(std::string url) {
  // Addresses and redirections append to it: without its final "/" they
  // would run into the last segment.
  if (!url.empty() && url.back() != '/') url += '/';
  FUrlPublique = std::move(url);
}

namespace {

// Generations of credentials, unique in the process.
std::atomic<uint64_t> gGenerationsIdentifiants{0};

// The Authorization value a request thread last accepted (at most
// kAutorisationRetenueMax bytes), with the server and the generation of the
// credentials it was checked against. A caller sends the same value on every
// request: the same bytes under the same credentials pass again without
// unscrambling the stored pair for each request. The value holds the
// password: it is kept masked by a pad drawn once per process, as the stored
// pair is kept scrambled.
constexpr size_t kAutorisationRetenueMax = 512;

// The value's bytes masked by a pad drawn once per process; at most
// kAutorisationRetenueMax bytes.
std::string_view Masquer(std::string_view valeur, std::array<char, kAutorisationRetenueMax>& sortie) {
  // A local static is initialised once even when several threads arrive together, so they all mask
  // with the same pad.
  static const std::array<char, kAutorisationRetenueMax> masque = [] {
    std::array<char, kAutorisationRetenueMax> a;
    platform::OctetsAleatoires(a.data(), a.size());
    return a;
  }();
  // The caller guarantees the length: a longer value would run past both arrays. Egale has
  // compared sizes by then and Retenir has refused the longer ones.
  for (size_t i = 0; i < valeur.size(); ++i) sortie[i] = static_cast<char>(valeur[i] ^ masque[i]);
  return {sortie.data(), valeur.size()};
}

struct TAutorisationAcceptee {
  const void* Serveur = nullptr;
  uint64_t Generation = 0;
  size_t Taille = 0;
  std::array<char, kAutorisationRetenueMax> Masquee{};

  // The size test comes before the masking and bounds it, as Taille does not exceed
  // kAutorisationRetenueMax. Equal values give equal masked bytes, so the stored value is compared
  // without being unmasked.
  bool Egale(const void* serveur, uint64_t generation, std::string_view entete) const {
    if (serveur != Serveur || generation != Generation || entete.size() != Taille) return false;
    std::array<char, kAutorisationRetenueMax> donnee;
    return EgalTempsConstant(Masquer(entete, donnee), std::string_view(Masquee.data(), Taille));
  }
  // The entry is made void first and given its server last. A value too long to keep therefore
  // leaves nothing accepted, rather than the previous value, since a null server matches no
  // caller.
  void Retenir(const void* serveur, uint64_t generation, std::string_view entete) {
    Serveur = nullptr;
    if (entete.size() > kAutorisationRetenueMax) return;
    Taille = Masquer(entete, Masquee).size();
    Serveur = serveur;
    Generation = generation;
  }
};
// One entry per thread needs no lock. It holds the last accepted value only, so callers with
// different credentials on one thread replace each other's entry and go through the full check
// again.
thread_local TAutorisationAcceptee tAutorisationAcceptee;

}  // namespace

// The new generation makes the values remembered by every thread stale without touching them. As
// the counter is common to the process, a server created at the address of a destroyed one cannot
// match its entries either.
void TServeurHttpSvcW::DefinirIdentifiants(const TypeLoginChiffre& login, const TypeMotDePasseChiffre& motDePasse) {
  FLogin = login;
  FMotDePasse = motDePasse;
  FIdentifiantsDefinis = true;
  FGenerationIdentifiants = ++gGenerationsIdentifiants;
}

// The outputs are written only on success. The scheme has to be spelt "Basic " exactly, with one
// space before the Base64 text.
bool DecoderAutorisationBasic(std::string_view entete, std::string& login, std::string& motDePasse) {
  if (entete.substr(0, 6) != "Basic ") return false;
  std::string octets;
  if (!DecoderBase64Strict(entete.substr(6), octets)) return false;
  if (octets.find('\0') != std::string::npos) return false;
  const std::string texte = TEncodage::Default()->DepuisOctets(octets);
  // The first colon separates the two, so a password may contain colons: "a:b:c" gives login "a"
  // and password "b:c". An empty login or password passes here.
  const size_t deuxPoints = texte.find(':');
  if (deuxPoints == std::string::npos) return false;
  login = texte.substr(0, deuxPoints);
  motDePasse = texte.substr(deuxPoints + 1);
  return true;
}

bool AutorisationBasicValide(std::string_view entete, const TypeLoginChiffre& login,
                             const TypeMotDePasseChiffre& motDePasse) {
  std::string loginDonne, motDePasseDonne;
  if (!DecoderAutorisationBasic(entete, loginDonne, motDePasseDonne)) return false;
  try {
    // Each side normalised as its record compares (trimmed; a login without
    // regard to case), then both compared in constant time.
    const std::string loginAttendu = login.EnClairNormalise();
    const std::string motDePasseAttendu = motDePasse.EnClairNormalise();
    const bool loginEgal = EgalTempsConstant(
        NormaliserPourComparaison(TrimClassique(loginDonne), static_cast<int>(login.FModeComparaison)), loginAttendu);
    const bool motDePasseEgal = EgalTempsConstant(
        NormaliserPourComparaison(TrimClassique(motDePasseDonne), static_cast<int>(motDePasse.FModeComparaison)),
        motDePasseAttendu);
    // The single & evaluates both results whichever fails, so the time does not tell which one was
    // wrong. An empty stored password refuses everyone, even a caller who sends an empty one.
    return loginEgal & motDePasseEgal & !motDePasseAttendu.empty();
  } catch (const std::exception&) {
    return false;  // a stored value that does not unscramble (also one never set)
  }
}

// SOAP 1.2 carries the action as a parameter of the content type. The 8 is the length of action="
// with its quote: when that starts at 22, the value starts at 30 and runs to the next quote.
// Without both quotes the result is empty.
std::string ActionDeTypeContenu(std::string_view typeContenu) {
  const size_t debut = typeContenu.find("action=\"");
  if (debut == std::string_view::npos) return {};
  const size_t fin = typeContenu.find('"', debut + 8);
  if (fin == std::string_view::npos) return {};
  return std::string(typeContenu.substr(debut + 8, fin - (debut + 8)));
}

// Refuses everything until DefinirIdentifiants has been called. Only a success is remembered, so a
// wrong value costs the full check each time.
bool TServeurHttpSvcW::VerifierAutorisation(std::string_view entete) const {
  if (!FIdentifiantsDefinis) return false;
  TAutorisationAcceptee& acceptee = tAutorisationAcceptee;
  if (acceptee.Egale(this, FGenerationIdentifiants, entete)) return true;
  if (!AutorisationBasicValide(entete, FLogin, FMotDePasse)) return false;
  acceptee.Retenir(this, FGenerationIdentifiants, entete);
  return true;
}

// The bounds and the number of threads are taken by the base class when it starts, so they are set
// before its SetActif is called. Stopping reads no setting.
void TServeurHttpSvcW::SetActif(bool actif) {
  if (actif) {
    SetTailleMaxCorps(FTailleMaxCorpsServeur,
                      Format(rs::ServeurHttpSvcW_RS_Erreur413_D(), {static_cast<int64_t>(FTailleMaxCorpsServeur / 1024)}));
    core::TRegistre r;
    r.Racine = kCleServiceWeb;
    const int32_t elements = r.LireEntierHKLM(kValeurElementsMax, 0);
    const int32_t attributs = r.LireEntierHKLM(kValeurAttributsMax, 0);
    // Zero, the default when the value is absent, or a negative number keeps the limit already in
    // place.
    if (elements > 0) FLimitesSoap.ElementsMax = static_cast<size_t>(elements);
    if (attributs > 0) FLimitesSoap.AttributsMax = static_cast<size_t>(attributs);
    // The default is -1 because 0 is a real choice here, every request on the main thread. A
    // number out of range is ignored, not brought back to the bound: 300 leaves the current
    // setting as it was.
    const int32_t fils = r.LireEntierHKLM(kValeurFilsRequetes, -1);
    if (fils >= 0 && fils <= kFilsRequetesMax) SetFilsRequetes(static_cast<unsigned>(fils));
    // No request thread runs yet.
    if (!EstActif()) FLimitesLectureAvance = FLimitesSoap;
  }
  TServeurHttp::SetActif(actif);
}

// Null when the path names no WSDL document. The pointer leads into the map, so it holds as long
// as that entry does.
const std::string* TServeurHttpSvcW::DocumentDeChemin(std::string_view chemin) const {
  auto i = FDocumentsWsdl.find(chemin);
  return i == FDocumentsWsdl.end() ? nullptr : &i->second;
}

// Every exchange of this server is made here, which is what lets the handlers cast to TEchangeSvcW
// without a check. The Server header is set at once, as OublierReponse keeps it when a request is
// run again.
TEchangeServeurHttp* TServeurHttpSvcW::CreerEchange() {
  TEchangeSvcW* e = Nouveau<TEchangeSvcW>();
  e->SetEnteteReponse(TypeEnteteReponseHttp::Server, ValeurServeur());
  return e;
}

// Returning without a status lets the request go on to its body and to TraiterRequete; setting one
// answers at once. The refusals made here close the connection, apart from the 401, because the
// body has not been read.
void TServeurHttpSvcW::VerifierEntetes(TEchangeServeurHttp& echange) {
  auto& e = static_cast<TEchangeSvcW&>(echange);
  const std::string& methode = e.Requete().Methode;
  if (methode == "GET" || methode == "HEAD") return;  // HEAD: GET's answer, which the listener sends without its body
  if (methode != "POST") return Repondre501(e);
  try {
    VerifierEntetesPost(e);
  } catch (const std::exception& ex) {
    RepondreTexte(e, 500, "Internal Server Error", Format(rs::ServeurHttpSvcW_RS_ErreurInterne_S(), {ex.what()}),
                  true);
  }
}

// True means that the caller must stop: the answer is set, or the 401 is put off. Missing
// credentials give 401 so that the client may supply them; wrong ones give 403 and close the
// connection.
bool TServeurHttpSvcW::RefuserSansIdentifiants(TEchangeSvcW& e, bool differer401) {
  const std::string autorisation = e.EnteteConnu(TypeEnteteRequeteHttp::Authorization);
  if (autorisation.empty()) {
    if (!differer401) {
      Repondre401(e);
      return true;
    }
    // Answered once the body is read; nothing of it is kept meanwhile.
    e.Repondre401 = true;
    e.SetIgnorerCorps(true);
    return true;
  }
  if (!VerifierAutorisation(autorisation)) {
    RepondreTexte(e, 403, "Forbidden", rs::ServeurHttpSvcW_RS_Erreur403(), true);
    return true;
  }
  return false;
}

// Credentials come first, so a caller without them learns nothing about the size limit or the
// actions. What is raised here becomes the 500 of VerifierEntetes.
void TServeurHttpSvcW::VerifierEntetesPost(TEchangeSvcW& e) {
  if (RefuserSansIdentifiants(e, FDiffererErreur401)) return;
  if (FAppliquerTailleLimite) {
    const std::string longueur = e.EnteteConnu(TypeEnteteRequeteHttp::ContentLength);
    int64_t n = 0;
    const auto r = std::from_chars(longueur.data(), longueur.data() + longueur.size(), n);
    // The whole header has to be a number: an absent length, one that overflows, or "12a", where
    // reading stops before the end, is refused.
    if (longueur.empty() || r.ec != std::errc() || r.ptr != longueur.data() + longueur.size())
      throw Exception("'" + longueur + "' n'est pas un entier valide");
    // The limit is in units of 1024 bytes and is itself allowed: with a limit of 100, 102400 bytes
    // pass and 102401 are refused.
    if (n > int64_t{FTailleLimite} * 1024)
      return RepondreTexte(e, 413, "Request Entity Too Large",
                           Format(rs::ServeurHttpSvcW_RS_Erreur413_D(), {FTailleLimite}), true);
  }
  std::string action = e.EnteteInconnu("SOAPAction");
  if (action.empty()) action = ActionDeTypeContenu(e.EnteteConnu(TypeEnteteRequeteHttp::ContentType));
  // Emptied before the early return, so a request without an action cannot keep values from an
  // earlier pass.
  e.ActionSoap.clear();
  e.CleVersion.clear();
  if (action.empty()) return;
  if (action.find('\0') != std::string::npos) throw Exception("Action SOAP invalide");
  TypeActionSoapDecodee d = FCompatibilite->DecoderEnteteActionSoap(action);
  e.ActionSoap = std::move(d.Action);
  e.CleVersion = std::move(d.Version);
}

void TServeurHttpSvcW::TraiterRequete(TEchangeServeurHttp& echange) {
  auto& e = static_cast<TEchangeSvcW&>(echange);
  const std::string& methode = e.Requete().Methode;
  if (methode == "GET" || methode == "HEAD") return ServirDocument(e);
  if (methode == "POST") return AppelerSoap(e);
  Repondre501(e);
}

// Uses the request and FLimitesLectureAvance alone. Those limits change only while the server is
// inactive, which is why this thread may read them without the share.
void TServeurHttpSvcW::PreparerHorsPartage(TEchangeServeurHttp& echange) {
  auto& e = static_cast<TEchangeSvcW&>(echange);
  // Only what will likely be dispatched: the credentials themselves are
  // checked under the share, as the headers are.
  if (e.Requete().Methode != "POST" || e.EnteteConnu(TypeEnteteRequeteHttp::Authorization).empty()) return;
  e.RequeteLue = LireRequeteSoap(e.CorpsRequete(), FLimitesLectureAvance);
}

// The path is compared in lower case and without the prefix: under a prefix "/svc/", "/SVC/WSDL"
// becomes "wsdl". An unknown path is redirected to the home page in the application's language
// rather than answered 404.
void TServeurHttpSvcW::ServirDocument(TEchangeSvcW& e) {
  std::string chemin = platform::EnMinuscules(e.Requete().Chemin);
  RetirerPrefixe(chemin);
  if (!chemin.empty() && chemin.front() == '/') chemin.erase(0, 1);
  if (const std::string* document = DocumentDeChemin(chemin))
    return RepondreDocument(e, DocumentServi(chemin, *document), false);
  if (chemin == "manuel") return RepondreDocument(e, FManuel, true);
  if (chemin == "manuelit") return RepondreDocument(e, FManuelIT, true);
  if (chemin == "formesimplifiee") return RepondreDocument(e, FFormeSimplifiee, true);
  if (chemin == "formesimplifieeit") return RepondreDocument(e, FFormeSimplifieeIT, true);
  // The debug page shows the registries and the port types: it asks for the
  // credentials of a POST. With its option off it is any unknown path.
  std::string portType;
  const TypeRouteDebogage route = RouteDebogage(chemin, OptionsDebug().PageDebogageServiceWeb, portType);
  if (route != TypeRouteDebogage::Aucune) {
    // With no body to wait for, the 401 is answered at once instead of being put off.
    if (RefuserSansIdentifiants(e, false)) return;
    return ServirDebogage(e, route, portType);
  }
  if (chemin == "fr") return RepondreDocument(e, FPageDAccueil, true);
  if (chemin == "it") return RepondreDocument(e, FPageDAccueilIT, true);
  // The public URL is empty or ends with "/", so the language can be appended directly: "/svc/"
  // gives "/svc/it" in Italian. When it is empty the target is relative.
  const std::string cible = FUrlPublique + (FLangue == TypeLanguePage::Italien ? "it" : "fr");
  RepondreTexte(e, 301, "Moved Permanently", Format(rs::ServeurHttpSvcW_RS_Erreur301_S(), {cible}), false);
  e.SetEnteteReponse(TypeEnteteReponseHttp::Location, cible);
}

std::shared_ptr<const std::string> TServeurHttpSvcW::DocumentServi(const std::string& chemin,
                                                                   const std::string& document) {
  // The public URL changes on the main thread only, while no request thread
  // runs; the lock keeps two request threads from making the same text.
  std::lock_guard<std::mutex> garde(FVerrouDocumentsServis);
  // Made at the first request and again when the public URL has changed. The cache stays small
  // because the caller passes only paths found in FDocumentsWsdl.
  TDocumentServi& servi = FDocumentsServis[chemin];
  if (!servi.Texte || servi.UrlPublique != FUrlPublique) {
    std::string texte = document;
    RemplacerTout(texte, "{UrlPublique}", FUrlPublique);
    servi.UrlPublique = FUrlPublique;
    servi.Texte = Partager(std::move(texte));
  }
  return servi.Texte;
}

void TServeurHttpSvcW::ServirDebogage(TEchangeSvcW& e, TypeRouteDebogage route, const std::string& portType) {
  if (route == TypeRouteDebogage::WsdlPortType) {
    // This document is made for each request. When that fails, for example on a port type that
    // cannot be described, the debug page is returned with the message instead of an error status.
    try {
      std::string texte = WsdlDePortType(FDocumentNatif, portType, FUrlPublique);
      RemplacerPremier(texte, "<?xml version=\"1.0\"?>", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
      return RepondreDocument(e, std::move(texte), false);
    } catch (const std::exception& ex) {
      return RepondreDocument(e, PageDebogageAvecMessage(FPageDebug, ex.what()), true);
    }
  }
  RepondreDocument(e, PageDebogageAvecListe(FPageDebug), true);
}

// The 401 put off at the headers comes first, as the body was not kept and there is nothing to
// dispatch. Failures after that are answered as SOAP faults under status 200, so the client finds
// the error in the envelope.
void TServeurHttpSvcW::AppelerSoap(TEchangeSvcW& e) {
  if (e.Repondre401) return Repondre401(e);
  try {
    const TypeFiltreMessagesSvcW filtre = FCompatibilite->FiltrePourVersion(e.CleVersion);
    // The body as received when the filter does not convert requests.
    std::string convertie;
    if (filtre.ConversionRequete) convertie = ConvertirRequete(filtre, e.CorpsRequete());
    // A view on one text or the other, without a copy; convertie is declared outside the test so
    // that it outlives the dispatch.
    const std::string_view requete = filtre.ConversionRequete ? std::string_view(convertie) : e.CorpsRequete();
    // A request refused before its envelope is read (unreadable, beyond a
    // bound) is answered in the version its content type announced.
    const std::optional<bool> soap12 = Soap12Annonce(e);
    // The body read ahead serves when it is the text dispatched, read within
    // the same limits.
    TReponseSoap reponse =
        e.RequeteLue && !filtre.ConversionRequete && FLimitesLectureAvance == FLimitesSoap
            ? DispatcherSoap(e.ActionSoap, requete, filtre.OptionsConversion, FLimitesSoap, *e.RequeteLue, soap12)
            : DispatcherSoap(e.ActionSoap, requete, filtre.OptionsConversion, FLimitesSoap, soap12);
    std::string octets = ConvertirReponse(filtre, std::move(reponse.Octets));
    e.SetStatut(200, "OK");
    e.SetCorpsReponse(std::move(octets), reponse.Soap12 ? kSoap12 : kXml);
  } catch (const std::exception& ex) {
    const bool soap12 = !EstSoap11(e);
    e.SetStatut(200, "OK");
    e.SetCorpsReponse(FauteSoapServeur(ex.what(), soap12), soap12 ? kSoap12 : kXml);
  } catch (...) {
    const bool soap12 = !EstSoap11(e);
    e.SetStatut(200, "OK");
    e.SetCorpsReponse(FauteSoapServeur("Exception inconnue", soap12), soap12 ? kSoap12 : kXml);
  }
}

// Builds the envelope by hand, without the dispatcher, so that it can still answer when
// dispatching has failed. The two versions differ in namespace and in the elements of the fault.
std::string TServeurHttpSvcW::FauteSoapServeur(std::string_view message, bool soap12) {
  std::string r = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<soapenv:Envelope xmlns:soapenv=\"";
  r += soap12 ? kEnveloppe12 : kEnveloppe11;
  r += "\">\r\n  <soapenv:Body>\r\n    <soapenv:Fault>\r\n";
  // Control characters other than tab and line ends have no place in XML.
  std::string propre = platform::Utf8Valide(message);
  for (char& c : propre)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r' && c != '\n') c = ' ';
  const std::string texte = EchapperCaracteresXml(propre);
  if (soap12) {
    r += "      <soapenv:Code>\r\n        <soapenv:Value>soapenv:Receiver</soapenv:Value>\r\n      </soapenv:Code>\r\n"
         "      <soapenv:Reason>\r\n        <soapenv:Text xml:lang=\"fr\">";
    r += texte;
    r += "</soapenv:Text>\r\n      </soapenv:Reason>\r\n";
  } else {
    r += "      <faultcode>soapenv:Server</faultcode>\r\n      <faultstring xml:lang=\"fr\">";
    r += texte;
    r += "</faultstring>\r\n";
  }
  r += "    </soapenv:Fault>\r\n  </soapenv:Body>\r\n</soapenv:Envelope>";
  return r;
}

// Replaces the base handler, which raises the exception again: the failure ends here as a message.
// The callback, which may be null, is told first, before the message is shown.
void TServeurHttpSvcW::SurExceptionEcoute(const EExceptionServeurHttp& exception) {
  const std::string message = exception.Message();
  if (FCallback) FCallback->ServiceWebArrete();
  AfficherMessageAvecDelai(message, rs::ServeurHttpSvcW_RS_ArretServeurHttp(), 10000, kmErreur, kbOk, 0, 0);
}

void TServeurHttpSvcW::SurEcouteActivee() {
  if (FCallback) FCallback->ServiceWebDemarre();
}

}  // namespace kc
