/*
 * Turns a remote call into XML, posts it over HTTP and reads the answer back into a tree of named
 * texts. TInvocateurSoap::Appeler drives the path: it gives the action to the transport, writes
 * the envelope, has Executer send it and passes the bytes to the reader. The action is kept in the
 * transport, so AvantExecution must come before Executer. The SOAP version is one bit of the
 * transport's options and shapes the envelope, the headers and the reading alike, so it must stay
 * the same during a call. Failures leave as exceptions: a service fault, an HTTP failure and a
 * malformed answer each have their own.
 */
#include "output/ClientSoap.h"

#include <utility>

#include "app/langue/ChainesRessources.h"
#include "core/text/Format.h"
#include "platform/ArbreXml.h"
#include "platform/Xml.h"

namespace kc {

// ---- parts

const TPartieSoap* TPartieSoap::Champ(std::string_view nom) const {
  // The match is exact, case included, and the first of several fields with the same name wins.
  // The pointer aims into Champs, so it dies when that vector changes.
  for (const TPartieSoap& c : Champs)
    if (c.Nom == nom) return &c;
  return nullptr;
}

// Searches the top level only; fields inside a structure are reached by calling Champ on the part
// returned.
const TPartieSoap* TReponseSoap::Partie(std::string_view nom) const {
  for (const TPartieSoap& p : Parties)
    if (p.Nom == nom) return &p;
  return nullptr;
}

// The reference points inside this answer, which must outlive it. A part that is a structure is
// found too, but its text is empty since LirePartie fills only its fields.
const std::string& TReponseSoap::Texte(std::string_view nom) const {
  const TPartieSoap* p = Partie(nom);
  if (!p) throw Exception(Format(rs::ClientSoap_RS_PartieAbsente_S(), {std::string(nom)}));
  return p->Texte;
}

// The base class is initialised before the members, so code is still whole when it serves as the
// message; it is moved away only afterwards.
EFauteSoap::EFauteSoap(std::string code, std::string acteur, std::string detail, const std::string& message)
    : Exception(message.empty() ? code : message),
      FFaultCode(std::move(code)),
      FFaultActor(std::move(acteur)),
      FFaultDetail(std::move(detail)) {}

EExceptionSoapWinhttp::EExceptionSoapWinhttp(const std::string& message, int32_t codeHttp)
    : Exception(message), FCodeHttp(codeHttp) {}

// ---- the envelope

namespace {

constexpr const char* kEspaceEncodage11 = "http://schemas.xmlsoap.org/soap/encoding/";
constexpr const char* kEspaceEncodage12 = "http://www.w3.org/2003/05/soap-encoding";
constexpr const char* kEspaceXsd = "http://www.w3.org/2001/XMLSchema";
constexpr const char* kEspaceXsi = "http://www.w3.org/2001/XMLSchema-instance";

// Writes a part and, by recursion, its fields. A part without fields is a typed string; one with
// fields is a structure, and its own Texte is then not written. The xsi, xsd and NS1 prefixes used
// here are declared by EcrireEnveloppeSoap on enclosing elements.
void EcrirePartie(const platform::TDocumentXml& doc, platform::TNoeudXml parent, const TPartieSoap& partie) {
  platform::TNoeudXml e = parent.AjouterFils(doc.CreerElement(partie.Nom));
  if (partie.Champs.empty()) {
    e.SetAttribut("xsi:type", "xsd:string");
    // An empty text still gives an element with its type, so the service sees the part as present
    // and empty.
    if (!partie.Texte.empty()) e.AjouterFils(doc.CreerTexte(partie.Texte));
    return;
  }
  if (!partie.Type.empty()) e.SetAttribut("xsi:type", "NS1:" + partie.Type);
  for (const TPartieSoap& c : partie.Champs) EcrirePartie(doc, e, c);
}

std::string EspaceEnveloppe(bool soap12) { return soap12 ? kEspaceEnveloppeSoap12 : kEspaceEnveloppeSoap11; }

// Bounds of an answer: the transport's cap, and a shallow tree.
platform::TLimitesArbreXml LimitesReponse() {
  // Every parse in this code uses these bounds. The depth limit also bounds the recursion of
  // LirePartie, ChercherFaute and TexteDetail, which go down one call per level.
  platform::TLimitesArbreXml l;
  l.TailleMax = kTailleMaxReponseSoap;
  l.ProfondeurMax = 32;
  l.ElementsMax = 100000;
  return l;
}

// A missing attribute and an empty one give the same empty string, which Reference treats as no
// reference.
std::string Attribut(const platform::TElementXmlLu& e, std::string_view nom) {
  for (const auto& [n, v] : e.Attributs)
    if (n == nom) return v;
  return {};
}

// Looks at direct children only and compares the namespace itself, so the prefix chosen by the
// service does not matter.
const platform::TElementXmlLu* FilsDansEspace(const platform::TElementXmlLu& e, std::string_view nom,
                                             std::string_view espace) {
  for (const platform::TElementXmlLu& f : e.Fils)
    if (f.NomLocal == nom && f.Espace == espace) return &f;
  return nullptr;
}

// The element a part names: itself, or the Body's child it refers to
// (href="#id"); references are followed once, so that no loop is possible.
const platform::TElementXmlLu& Reference(const platform::TElementXmlLu& e, const platform::TElementXmlLu& corps) {
  std::string href = Attribut(e, "href");
  // Without an href, or with one that is not "#" plus at least one character, the element is its
  // own value. With "#id1" the Body's children are searched for the id "id1".
  if (href.size() < 2 || href[0] != '#') return e;
  std::string_view id = std::string_view(href).substr(1);
  for (const platform::TElementXmlLu& f : corps.Fils)
    if (Attribut(f, "id") == id) return f;
  // A reference to an id that no child of the Body carries makes the whole answer incorrect,
  // rather than giving an empty part.
  throw Exception(rs::ClientSoap_RS_EnveloppeIncorrecte());
}

// The name comes from the element met and the value from the element it refers to: a part "nom"
// with href="#1" pointing at an element with id "1" and text "x" is read as nom = "x".
TPartieSoap LirePartie(const platform::TElementXmlLu& e, const platform::TElementXmlLu& corps, bool suivre) {
  TPartieSoap p;
  p.Nom = e.NomLocal;
  const platform::TElementXmlLu& valeur = suivre ? Reference(e, corps) : e;
  if (!valeur.AFils()) {
    p.Texte = valeur.Texte;
    return p;
  }
  // Fields are read with suivre false, so an href inside a structure is not followed. The text of
  // an element that has children is not kept.
  for (const platform::TElementXmlLu& f : valeur.Fils) p.Champs.push_back(LirePartie(f, corps, false));
  return p;
}

// Tests the element itself, then its descendants in document order, at any depth; the reader, in
// contrast, takes only the first child of the Body as a fault.
const platform::TElementXmlLu* ChercherFaute(const platform::TElementXmlLu& e, std::string_view espace) {
  if (e.NomLocal == "Fault" && e.Espace == espace) return &e;
  for (const platform::TElementXmlLu& f : e.Fils)
    if (const platform::TElementXmlLu* r = ChercherFaute(f, espace)) return r;
  return nullptr;
}

std::string TexteFils(const platform::TElementXmlLu& e, std::string_view nom) {
  const platform::TElementXmlLu* f = e.FilsNomme(nom);
  return f ? f->Texte : std::string();
}

// The detail as the texts of its elements, in order.
std::string TexteDetail(const platform::TElementXmlLu& e) {
  // The element's own text comes before that of its children, with no separator: children "a" and
  // "b" give "ab".
  std::string r = e.Texte;
  for (const platform::TElementXmlLu& f : e.Fils) r += TexteDetail(f);
  return r;
}

// Version 1.1 has its texts directly under the fault, while 1.2 nests the code in Code/Value and
// the message in Reason/Text. A missing element gives an empty text, and an empty message is
// replaced by the code in EFauteSoap.
[[noreturn]] void LeverFaute(const platform::TElementXmlLu& faute, bool soap12) {
  if (!soap12) {
    const platform::TElementXmlLu* detail = faute.FilsNomme("detail");
    throw EFauteSoap(TexteFils(faute, "faultcode"), TexteFils(faute, "faultactor"),
                     detail ? TexteDetail(*detail) : std::string(), TexteFils(faute, "faultstring"));
  }
  std::string code, raison;
  if (const platform::TElementXmlLu* c = faute.FilsNomme("Code")) code = TexteFils(*c, "Value");
  if (const platform::TElementXmlLu* r = faute.FilsNomme("Reason")) raison = TexteFils(*r, "Text");
  const platform::TElementXmlLu* detail = faute.FilsNomme("Detail");
  throw EFauteSoap(code, TexteFils(faute, "Role"), detail ? TexteDetail(*detail) : std::string(), raison);
}

}  // namespace

std::string EcrireEnveloppeSoap(const TAppelSoap& appel) {
  platform::TDocumentXml doc;
  const std::string env = appel.Soap12 ? "env:" : "SOAP-ENV:";
  platform::TNoeudXml racine = doc.CreerElement(env + "Envelope");
  doc.SetElementDocument(racine);
  racine.SetAttribut(appel.Soap12 ? "xmlns:env" : "xmlns:SOAP-ENV", EspaceEnveloppe(appel.Soap12));
  racine.SetAttribut("xmlns:xsd", kEspaceXsd);
  racine.SetAttribut("xmlns:xsi", kEspaceXsi);
  // Only 1.1 declares the encoding prefix; both versions name their encoding rules on the
  // operation element below.
  if (!appel.Soap12) racine.SetAttribut("xmlns:SOAP-ENC", kEspaceEncodage11);
  platform::TNoeudXml corps = racine.AjouterFils(doc.CreerElement(env + "Body"));
  platform::TNoeudXml operation = corps.AjouterFils(doc.CreerElement("NS1:" + appel.Operation));
  // This declaration gives a meaning to the NS1 prefix of the operation's own name and of the
  // structure types that EcrirePartie writes beneath it.
  operation.SetAttribut("xmlns:NS1", appel.EspaceNoms);
  operation.SetAttribut(env + "encodingStyle", appel.Soap12 ? kEspaceEncodage12 : kEspaceEncodage11);
  for (const TPartieSoap& p : appel.Parties) EcrirePartie(doc, operation, p);
  return doc.Enregistrer();
}

// The checks go from cheap to costly: empty text, size, parsing, then the root's name and
// namespace. A 1.1 envelope read as 1.2 fails on the namespace.
TReponseSoap LireEnveloppeSoap(std::string_view texte, bool soap12) {
  if (texte.empty()) throw Exception(rs::ClientSoap_RS_ReponseVide());
  if (texte.size() > kTailleMaxReponseSoap)
    throw Exception(Format(rs::ClientSoap_RS_ReponseTropVolumineuse(), {int64_t(kTailleMaxReponseSoap)}));
  // The tree is declared outside the try because corps and premier point into it until the parts
  // have been copied out.
  platform::TElementXmlLu racine;
  try {
    racine = platform::LireArbreXml(texte, LimitesReponse());
  } catch (const platform::EXmlErreur&) {
    throw Exception(rs::ClientSoap_RS_EnveloppeIncorrecte());
  }
  const std::string espace = EspaceEnveloppe(soap12);
  if (racine.NomLocal != "Envelope" || racine.Espace != espace)
    throw Exception(rs::ClientSoap_RS_EnveloppeIncorrecte());
  const platform::TElementXmlLu* corps = FilsDansEspace(racine, "Body", espace);
  // An empty Body is refused, but an answer element without children is accepted and gives no
  // parts.
  if (!corps || corps->Fils.empty()) throw Exception(rs::ClientSoap_RS_EnveloppeIncorrecte());
  const platform::TElementXmlLu& premier = corps->Fils.front();
  if (premier.NomLocal == "Fault" && premier.Espace == espace) LeverFaute(premier, soap12);
  TReponseSoap r;
  // The element's name is reported and not compared with the operation called; a caller that cares
  // must test it.
  r.Element = premier.NomLocal;
  // The Body goes along because the targets of references are its children, beside the answer
  // element and not within it.
  for (const platform::TElementXmlLu& f : premier.Fils) r.Parties.push_back(LirePartie(f, *corps, true));
  return r;
}

// The content type is tested first, so an HTML error page is not parsed. A body that cannot be
// parsed counts as no fault, and Executer then reports the HTTP status.
bool EstFauteSoap(std::string_view typeContenu, std::string_view corps, bool soap12) {
  if (typeContenu.find("xml") == std::string_view::npos) return false;
  try {
    platform::TElementXmlLu racine = platform::LireArbreXml(corps, LimitesReponse());
    return ChercherFaute(racine, EspaceEnveloppe(soap12)) != nullptr;
  } catch (...) {
    return false;
  }
}

// ---- the transport

TTransportSoapWinHTTP::TTransportSoapWinHTTP(const std::string& url, Intf<ICertificat> certificat,
                                             std::string entetes, Intf<IAttenteRetourAsynchrone> attente)
    : FCertificat(std::move(certificat)), FEntetes(std::move(entetes)), FAttente(std::move(attente)) {
  if (!FUrl.TrySetUrlComplete(url) || FUrl.NomServeur.empty())
    throw EExceptionWinhttp(3 /* URL malformed */, Format(rs::ClientHttp_RS_UrlIncorrecte_S(), {url}));
}

// Version 1.2 carries the action inside the content type; 1.1 has no place for it there, so
// TexteEntetes adds a SOAPAction line.
std::string TTransportSoapWinHTTP::TypeContenu(bool soap12, const std::string& action) {
  if (soap12) return "application/soap+xml; charset=\"utf-8\";action=\"" + action + "\"";
  return "text/xml; charset=\"utf-8\"";
}

std::string TTransportSoapWinHTTP::TexteEntetes(bool soap12, const std::string& action,
                                                const std::string& entetesSupplementaires) {
  std::string r = "Content-Type: " + TypeContenu(soap12, action);
  if (!soap12) {
    r += "\r\n";
    // Three forms: an empty action leaves the header without a value, an action that is already
    // two quotes is sent as it is instead of being quoted again, and another is put between
    // quotes, so that urn:x becomes "urn:x".
    if (action.empty())
      r += "SOAPAction:";
    else if (action == "\"\"")
      r += "SOAPAction: \"\"";
    else
      r += "SOAPAction: \"" + action + "\"";
  }
  // The line break before the extra headers is written even when there are none, so a
  // supplementary header starts on its own line.
  return r + "\r\n" + entetesSupplementaires;
}

void TTransportSoapWinHTTP::Transferer(const std::string& corps, const std::string& entetes, int32_t& statut,
                                       std::string& typeContenu, std::string& reponse) {
  TClientHttp client(FAttente, FUrl.NomServeur, FUrl.PortTcp,
                     &TSingletonSessionWinHttp::GetSession(static_cast<bool>(FAttente)));
  TRequeteHttp requete(client, "POST", FUrl.ParamUrl + FUrl.ExtraInfo, FUrl.Https, false, "HTTP/1.1");
  // Resolution without limit, connection 60 s, sending and receiving 600 s;
  // the whole exchange within its deadline.
  requete.AffecterTimeOuts(0, 60000, 600000, 600000);
  requete.SetDelaiTotal(FDelaiTotal);
  if (FCertificat) requete.AjouterCertificatClient(FCertificat);
  requete.SetTailleMaxReponse(kTailleMaxReponseSoap);
  requete.SetInterruption(FInterruption);
  requete.Executer(corps, entetes, false);
  statut = 0;
  const std::string s = requete.StatutReponse();
  // Builds the number digit by digit, "404" giving 4, 40, 404; it relies on the text being digits
  // only. An empty text leaves 0, which Executer treats as a failure.
  for (char c : s) statut = statut * 10 + (c - '0');
  typeContenu = requete.TypeMimeReponse();
  reponse = requete.Reponse();
}

std::string TTransportSoapWinHTTP::Executer(const std::string& requete) {
  const bool soap12 = Soap12();
  int32_t statut = 0;
  std::string typeContenu, reponse;
  Transferer(requete, TexteEntetes(soap12, FActionSoap, FEntetes), statut, typeContenu, reponse);
  // A fault often comes with status 500; letting it through allows LireEnveloppeSoap to raise
  // EFauteSoap with the service's code and detail instead of a bare HTTP error.
  if (statut != 200 && !EstFauteSoap(typeContenu, reponse, soap12)) {
    std::string message = reponse;
    if (message.empty()) message = Format(rs::ClientSoap_RS_ErreurHttp_DS(), {statut, typeContenu});
    throw EExceptionSoapWinhttp(message, statut);
  }
  // An answer that is not XML is never parsed.
  if (typeContenu.find("xml") == std::string::npos)
    throw Exception(Format(rs::ClientSoap_RS_ReponseNonXml(), {typeContenu}));
  return reponse;
}

// ---- the invoker

TInvocateurSoap::TInvocateurSoap(TInterfaceSoap interface, std::unique_ptr<TTransportSoapWinHTTP> transport)
    : FInterface(std::move(interface)), FTransport(std::move(transport)) {}

// Only the first placeholder is replaced: the pattern "urn:S#%operationName%" with "Lire" gives
// "urn:S#Lire". A pattern without it is used unchanged for every operation.
std::string TInvocateurSoap::Action(const std::string& operation) const {
  static constexpr std::string_view kNom = "%operationName%";
  std::string r = FInterface.ActionSoap;
  size_t i = r.find(kNom);
  if (i != std::string::npos) r.replace(i, kNom.size(), operation);
  return r;
}

TReponseSoap TInvocateurSoap::Appeler(const std::string& operation, std::vector<TPartieSoap> parties) {
  TAppelSoap appel;
  // Read once into the call, so that the answer is judged by the same version as the envelope that
  // was written.
  appel.Soap12 = FTransport->Soap12();
  appel.EspaceNoms = FInterface.EspaceNoms;
  appel.Operation = operation;
  appel.Parties = std::move(parties);
  FTransport->AvantExecution(Action(operation));
  return LireEnveloppeSoap(FTransport->Executer(EcrireEnveloppeSoap(appel)), appel.Soap12);
}

std::unique_ptr<TInvocateurSoap> TFabriqueInvocateursSoapWinHttp::CreerInvocateur(
    const TInterfaceSoap& interface, const std::string& url, Intf<ICertificat> certificat, uint32_t optionsTransport,
    const std::string& entetes, Intf<IAttenteRetourAsynchrone> attente) {
  auto transport = std::make_unique<TTransportSoapWinHTTP>(url, std::move(certificat), entetes, std::move(attente));
  transport->SetOptions(optionsTransport);
  return std::make_unique<TInvocateurSoap>(interface, std::move(transport));
}

}  // namespace kc
