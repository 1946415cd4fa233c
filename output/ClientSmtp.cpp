/*
 * Runs an SMTP session in two stages: libcurl connects, negotiates TLS and logs in, then the code
 * here sends its own commands over that same connection with curl_easy_send and curl_easy_recv.
 * DebutSessionSmtp must succeed before Envoyer, and FinSessionSmtp says goodbye and closes; Tester
 * runs the pair around a single MAIL FROM. The libcurl and OpenSSL callbacks and the session's
 * methods share one TEtat, which holds the handles, the trace state and the bytes read ahead. An
 * interruption by the caller's waiter during a command closes the session before it reaches the
 * caller.
 */
#include "output/ClientSmtp.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>

#include <cctype>
#include <chrono>
#include <climits>
#include <mutex>

#include "app/MessagesSimples.h"
#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/stream/Traces.h"
#include "core/text/Format.h"

namespace kc {

// ---- replies

bool TLecteurReponseSmtp::Ajouter(std::string_view octets) {
  // Bytes that arrive after a complete reply belong to the next one; they wait unparsed until
  // Prendre.
  if (FComplete) {
    FReste.append(octets);
    return true;
  }
  for (size_t i = 0; i < octets.size(); ++i) {
    char c = octets[i];
    FLigne.push_back(c);
    // Checked at each byte, so a server that never ends its line cannot make the buffer grow
    // without bound.
    if (FLigne.size() > kLongueurLigneMax) throw Exception(rs::ClientSmtp_RS_ReponseTropLongue());
    // Only CR LF ends a line; a lone LF stays in the line as an ordinary character.
    if (c != '\n' || FLigne.size() < 2 || FLigne[FLigne.size() - 2] != '\r') continue;
    if (++FLignes > kNombreLignesMax) throw Exception(rs::ClientSmtp_RS_ReponseTropLongue());
    // The last line has three digits followed by a space or directly by the CR: "250-SIZE\r\n"
    // announces more lines, while "250 OK\r\n" and the bare "250\r\n" (5 characters, the minimum)
    // end the reply.
    bool derniere = FLigne.size() >= 5 && std::isdigit(static_cast<unsigned char>(FLigne[0])) &&
                    std::isdigit(static_cast<unsigned char>(FLigne[1])) &&
                    std::isdigit(static_cast<unsigned char>(FLigne[2])) && (FLigne[3] == ' ' || FLigne[3] == '\r');
    FReponse += FLigne;
    FLigne.clear();
    if (derniere) {
      FComplete = true;
      FReste.assign(octets.substr(i + 1));
      return true;
    }
  }
  return false;
}

// Hands over the reply with its line ends and makes the reader ready for the next. With "250
// A\r\n250 B\r\n" received at once, the first call returns "250 A\r\n" and leaves the second reply
// already complete, so it needs no further read.
std::string TLecteurReponseSmtp::Prendre() {
  std::string r = std::move(FReponse);
  FReponse.clear();
  FLignes = 0;
  FComplete = false;
  // Moved to a local first, because Ajouter may assign FReste while it still reads from the view
  // it was given.
  std::string reste = std::move(FReste);
  FReste.clear();
  if (!reste.empty()) Ajouter(reste);
  return r;
}

// Doubles the dot at the start of a line, so that no line of the message can pass for the end
// mark, then adds that mark: ".a\r\n.b\r\n" gives "..a\r\n..b\r\n.". The data must end with CR LF
// for the last dot to stand alone on its line; the CR LF after it comes from CommandeSurSession.
std::string DonneesSmtpEchappees(std::string_view donnees) {
  std::string r;
  r.reserve(donnees.size() + 8);
  if (!donnees.empty() && donnees[0] == '.') r.push_back('.');
  for (size_t i = 0; i < donnees.size(); ++i) {
    r.push_back(donnees[i]);
    if (donnees[i] == '\n' && i > 0 && donnees[i - 1] == '\r' && i + 1 < donnees.size() && donnees[i + 1] == '.')
      r.push_back('.');
  }
  r.push_back('.');
  return r;
}

// ---- the session

namespace {

// Milliseconds of the steady clock, so a change of the system's time neither shortens nor
// lengthens a time-out; only differences between two values mean something.
uint64_t Maintenant() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

// Removes the line ends at the tail only; those between the lines of a multi-line reply remain.
std::string SansFinDeLigne(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

// Raises on a control character. The message shows each one as "?", so the error text itself holds
// no stray line break.
void VerifierAdresse(const std::string& adresse) {
  // The bytes are taken as unsigned: as signed values, those of UTF-8 letters would be negative
  // and fall under the 0x20 test.
  for (unsigned char c : adresse)
    if (c < 0x20 || c == 0x7F) {
      std::string visible;
      for (unsigned char d : adresse) visible.push_back(d < 0x20 || d == 0x7F ? '?' : static_cast<char>(d));
      throw Exception(Format(rs::ClientSmtp_RS_AdresseIncorrecte(), {visible}));
    }
}

// Tells the codes that LeverEchec reports as a TLS failure from those it reports otherwise.
bool EchecTls(CURLcode code) {
  switch (code) {
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
      return true;
    default:
      return false;
  }
}

}  // namespace

// The state behind TClientSmtp. libcurl and the SSL context keep its raw address, so it lives on
// the heap and must not move or die while Curl is open.
struct TClientSmtp::TEtat {
  TypeParametresSmtp Parametres;
  TCustomTraceur* Traceur = nullptr;
  Intf<IAttenteRetourAsynchrone> Attente;
  TOptionsTlsSmtp OptionsTls;
  CURLM* Multi = nullptr;
  CURL* Curl = nullptr;
  curl_socket_t Socket = CURL_SOCKET_BAD;
  // libcurl writes here for as long as the handle exists, hence a member and not a local of
  // DebutSessionSmtp.
  char ErreurCurl[CURL_ERROR_SIZE] = {};
  // True once a MAIL FROM has been tried in this session: the next Envoyer then starts with RSET.
  bool ReinitialisationNecessaire = false;
  // True from the start of the negotiation, not from its end.
  bool Tls = false;
  // Tracing of libcurl's part of the dialogue.
  int LignesMasquees = 0;
  // Set while STARTTLS is the last command sent; lets DebugCurl recognise the reply that opens the
  // negotiation.
  bool StartTlsEnvoye = false;
  bool AuthentificationEnvoyee = false;
  // The last line received during libcurl's stage, quoted when that stage fails.
  std::string DerniereReponse;
  std::string InfoTls;  // read once the handshake is over (the session is libcurl's)
  // The server asked for a client certificate and none was configured; the
  // first authority of its list ("" when it gave none).
  bool CertificatDemande = false;
  std::string AutoriteDemandee;
  TLecteurReponseSmtp Lecteur;

  void Tracer(const std::string& ligne) {
    if (Traceur) Traceur->TracerChaine(ligne);
  }
  // May be called at any point and more than once: each handle is tested, then nulled. The easy
  // handle leaves the multi handle before either is freed. InfoTls is kept, so it can still be
  // read after closing.
  void Fermer() {
    if (Multi && Curl) curl_multi_remove_handle(Multi, Curl);
    if (Curl) curl_easy_cleanup(Curl);
    if (Multi) curl_multi_cleanup(Multi);
    Multi = nullptr;
    Curl = nullptr;
    Socket = CURL_SOCKET_BAD;
    Tls = false;
  }
};

// The negotiated session in words, while libcurl holds it; empty before the handshake's end.
std::string InfoTlsDe(CURL* curl);

namespace {

// Receives libcurl's verbose output. Besides tracing, it keeps Tls, StartTlsEnvoye,
// AuthentificationEnvoyee and DerniereReponse up to date, and DebutSessionSmtp relies on them;
// kinds other than headers change nothing here.
int DebugCurl(CURL* curl, curl_infotype type, char* donnees, size_t taille, void* utilisateur) {
  auto* e = static_cast<TClientSmtp::TEtat*>(utilisateur);
  // Tried at each protocol line until it succeeds, since InfoTlsDe returns nothing while the
  // handshake is under way.
  if ((type == CURLINFO_HEADER_OUT || type == CURLINFO_HEADER_IN) && e->Tls && e->InfoTls.empty()) {
    e->InfoTls = InfoTlsDe(curl);
    if (!e->InfoTls.empty()) e->Tracer("Info TLS : " + e->InfoTls);
  }
  std::string texte(donnees, taille);
  // One call may carry several lines.
  size_t debut = 0;
  while (debut < texte.size()) {
    size_t fin = texte.find('\n', debut);
    std::string ligne = SansFinDeLigne(texte.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut + 1));
    debut = fin == std::string::npos ? texte.size() : fin + 1;
    if (type == CURLINFO_HEADER_OUT) {
      if (e->LignesMasquees > 0) {
        --e->LignesMasquees;
        e->Tracer(">> ****");
        continue;
      }
      // The credentials follow on lines of their own: two when the command is bare (10
      // characters), one when it already carries the name. That number of lines is then traced as
      // "****".
      if (ligne.rfind("AUTH LOGIN", 0) == 0) {
        e->AuthentificationEnvoyee = true;
        bool initiale = ligne.size() > 10;
        e->Tracer(initiale ? ">> AUTH LOGIN ****" : ">> AUTH LOGIN");
        e->LignesMasquees = initiale ? 1 : 2;
        continue;
      }
      e->StartTlsEnvoye = ligne == "STARTTLS";
      e->Tracer(">> " + ligne);
    } else if (type == CURLINFO_HEADER_IN) {
      e->Tracer("<< " + ligne);
      e->DerniereReponse = ligne;
      // The server's greeting starts with 220 too, so the code counts only after STARTTLS.
      if (e->StartTlsEnvoye && ligne.rfind("220", 0) == 0) {
        e->StartTlsEnvoye = false;
        e->Tls = true;
        e->Tracer("(Négociation TLS)");
      }
    }
  }
  return 0;
}

// One slot number for the whole process, reserved at the first call; ContexteSsl stores under it
// and CertificatClientDemande reads from it.
int IndexEtatSsl() {
  static const int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
  return index;
}

// Called by OpenSSL when the server asks for a client certificate and none is
// set: none is sent; the request and its first authority are noted, for the
// message of a server that then refuses the session.
int CertificatClientDemande(SSL* ssl, X509**, EVP_PKEY**) {
  auto* e = static_cast<TClientSmtp::TEtat*>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), IndexEtatSsl()));
  if (!e) return 0;
  e->CertificatDemande = true;
  STACK_OF(X509_NAME)* autorites = SSL_get_client_CA_list(ssl);
  if (autorites && sk_X509_NAME_num(autorites) > 0) {
    BIO* b = BIO_new(BIO_s_mem());
    if (b) {
      X509_NAME_print_ex(b, sk_X509_NAME_value(autorites, 0), 0, XN_FLAG_RFC2253);
      char* texte = nullptr;
      long n = BIO_get_mem_data(b, &texte);
      // The text points into the BIO's own memory, so it is copied before BIO_free.
      e->AutoriteDemandee.assign(texte, static_cast<size_t>(n > 0 ? n : 0));
      BIO_free(b);
    }
  }
  return 0;
}

// Called by libcurl before the handshake, once its own settings are in the context. The extra
// authorities are added to that store and do not replace it; a file that cannot be loaded stops
// the connection.
CURLcode ContexteSsl(CURL*, void* contexte, void* utilisateur) {
  auto* e = static_cast<TClientSmtp::TEtat*>(utilisateur);
  auto* ctx = static_cast<SSL_CTX*>(contexte);
  if (!e->OptionsTls.FichierAutorites.empty()) {
    X509_STORE* magasin = SSL_CTX_get_cert_store(ctx);
    if (X509_STORE_load_locations(magasin, e->OptionsTls.FichierAutorites.c_str(), nullptr) != 1)
      return CURLE_SSL_CACERT_BADFILE;
  }
  SSL_CTX_set_ex_data(ctx, IndexEtatSsl(), e);
  SSL_CTX_set_client_cert_cb(ctx, CertificatClientDemande);
  return CURLE_OK;
}

// The failure of a libcurl step as the session's exception.
// One step of the caller's waiter, when there is one (it keeps the windows
// alive and raises on an interruption).
void PasAttente(TClientSmtp::TEtat& e) {
  if (!e.Attente) return;
  // The value is not read afterwards: the loops that call this decide by their own tests whether
  // to go on.
  bool traitee = false;
  e.Attente->Patienter(traitee);
}

// The order of the tests matters. A server that wanted a certificate may simply cut the
// connection, so that case comes before the general ones; the last server line is quoted only if a
// connection existed, and libcurl's own text is the last resort.
[[noreturn]] void LeverEchec(TClientSmtp::TEtat& e, CURLcode r) {
  std::string texte = e.ErreurCurl[0] ? e.ErreurCurl : curl_easy_strerror(r);
  if (e.CertificatDemande && e.OptionsTls.FichierCertificatClient.empty() &&
      (EchecTls(r) || r == CURLE_RECV_ERROR || r == CURLE_SEND_ERROR || r == CURLE_GOT_NOTHING))
    throw Exception(rs::SessionTLS_RS_CertificatClientIntrouvable() +
                    (e.AutoriteDemandee.empty() ? rs::SessionTLS_RS_AutoriteInconnue() : e.AutoriteDemandee));
  if (r == CURLE_OPERATION_TIMEDOUT) throw Exception(rs::ClientSmtp_RS_DelaiDepasse());
  // libcurl gives this code when TLS was required (CURLUSESSL_ALL) and the server did not provide
  // it.
  if (r == CURLE_USE_SSL_FAILED) throw Exception(rs::ClientSmtp_RS_SansStartTls());
  if (EchecTls(r) || (e.Tls && r == CURLE_RECV_ERROR))
    throw Exception(Format(rs::SessionTLS_RS_EchecTLS(), {static_cast<int32_t>(r), texte}));
  if (!e.DerniereReponse.empty() && r != CURLE_COULDNT_CONNECT && r != CURLE_COULDNT_RESOLVE_HOST)
    throw Exception(Format(rs::ClientSmtp_RS_EchecEchange(), {e.DerniereReponse}));
  throw Exception(texte);
}

// Is the address's domain one of the domains ("@domain" or "domain"), without
// regard to ASCII case? The whole domain must match: the text before it ends
// at the "@", so "x@autreinterne.exemple" is not in "interne.exemple", nor a
// sub-domain in its parent.
bool DansDomaines(std::string_view adresse, const std::vector<std::string>& domaines) {
  // ASCII letters only, whatever the locale.
  auto minuscule = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (const std::string& d : domaines) {
    std::string_view domaine = d;
    if (!domaine.empty() && domaine.front() == '@') domaine.remove_prefix(1);
    // The address needs at least one character more than the domain, for the "@"; without this
    // test the index below would wrap. "@b.fr" against "b.fr" gives 5 - 4 - 1 = 0, still valid.
    if (domaine.empty() || domaine.size() >= adresse.size()) continue;
    if (adresse[adresse.size() - domaine.size() - 1] != '@') continue;
    std::string_view fin = adresse.substr(adresse.size() - domaine.size());
    bool egal = true;
    for (size_t i = 0; i < domaine.size() && egal; ++i) egal = minuscule(fin[i]) == minuscule(domaine[i]);
    if (egal) return true;
  }
  return false;
}

// Guards Domaines(), which returns a bare reference: take this lock before touching the list.
std::mutex& VerrouDomaines() {
  static std::mutex v;
  return v;
}
std::vector<std::string>& Domaines() {
  static std::vector<std::string> d;
  return d;
}

}  // namespace

// Opens no connection. The tracer is borrowed, not owned, and must stay valid as long as the
// session is used.
TClientSmtp::TClientSmtp(const TypeParametresSmtp& parametres, TCustomTraceur* traceur,
                         Intf<IAttenteRetourAsynchrone> attente, TOptionsTlsSmtp optionsTls)
    : FEtat(std::make_unique<TEtat>()) {
  FEtat->Parametres = parametres;
  FEtat->Traceur = traceur;
  FEtat->Attente = std::move(attente);
  FEtat->OptionsTls = std::move(optionsTls);
  if (SontIncomplets(parametres)) throw Exception(rs::ParametresSmtp_RS_ParametresIncomplets());
}

// Closes without QUIT; a polite end needs FinSessionSmtp first.
TClientSmtp::~TClientSmtp() { FEtat->Fermer(); }

void TClientSmtp::Tracer(const std::string& ligne) { FEtat->Tracer(ligne); }

// Opens a fresh session, closing a previous one first. On failure the exception is traced,
// everything is closed and it goes on to the caller, so no half-open session remains.
void TClientSmtp::DebutSessionSmtp() {
  TEtat& e = *FEtat;
  try {
    e.Fermer();
    const TypeParametresSmtp& p = e.Parametres;
    VerifierAdresse(p.AdresseExpediteur);
    VerifierAdresse(p.NomServeur);
    std::string hote = p.NomServeur.find(':') != std::string::npos ? "[" + p.NomServeur + "]" : p.NomServeur;
    std::string url = std::string(p.TLSImplicite ? "smtps://" : "smtp://") + hote + ":" +
                      std::to_string(p.PortTcpServeur);
    e.Curl = curl_easy_init();
    if (!e.Curl) throw Exception("curl_easy_init");
    CURL* c = e.Curl;
    // What an earlier session left must go, or its last reply or certificate request would colour
    // this one's errors.
    e.ErreurCurl[0] = 0;
    e.DerniereReponse.clear();
    e.LignesMasquees = 0;
    e.StartTlsEnvoye = false;
    e.AuthentificationEnvoyee = false;
    e.InfoTls.clear();
    e.CertificatDemande = false;
    e.AutoriteDemandee.clear();
    e.ReinitialisationNecessaire = false;
    e.Lecteur = TLecteurReponseSmtp();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    // libcurl stops once the connection is set up and leaves it open for curl_easy_send and
    // curl_easy_recv.
    curl_easy_setopt(c, CURLOPT_CONNECT_ONLY, 1L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, e.ErreurCurl);
    // Needed even without a tracer: libcurl calls DebugCurl only in verbose mode, and the login
    // check below depends on what it notes.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, DebugCurl);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &e);
    // Zero means no limit here, but libcurl would take it as its own default connection time-out,
    // hence the huge value.
    long delai = p.TimeOut == 0 ? static_cast<long>(INT_MAX) : static_cast<long>(p.TimeOut);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, delai);
    // This option counts in seconds, so the delay is rounded up: 1500 ms gives 2, and 1 ms gives 1
    // instead of 0.
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, (delai + 999) / 1000);
    curl_easy_setopt(c, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, ContexteSsl);
    curl_easy_setopt(c, CURLOPT_SSL_CTX_DATA, &e);
    if (!e.OptionsTls.FichierCertificatClient.empty()) {
      curl_easy_setopt(c, CURLOPT_SSLCERT, e.OptionsTls.FichierCertificatClient.c_str());
      if (!e.OptionsTls.FichierCleClient.empty())
        curl_easy_setopt(c, CURLOPT_SSLKEY, e.OptionsTls.FichierCleClient.c_str());
    }
    // Locals suffice, as libcurl copies the strings it is given.
    std::string identifiant, motDePasse;
    if (p.TLSImplicite || p.IgnorerStartTls)
      curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_NONE));
    else
      // Credentials never go in clear unless the user chose to ignore STARTTLS.
      curl_easy_setopt(c, CURLOPT_USE_SSL,
                       static_cast<long>(p.AvecAuthentification ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    if (p.AvecAuthentification) {
      identifiant = p.Identifiant.GetValeurEnClair();
      motDePasse = p.MotDePasse.GetValeurEnClair();
      curl_easy_setopt(c, CURLOPT_USERNAME, identifiant.c_str());
      curl_easy_setopt(c, CURLOPT_PASSWORD, motDePasse.c_str());
      // Limited to LOGIN because DebugCurl recognises and masks that exchange alone; another
      // mechanism would be traced in full and would look like no login at all.
      curl_easy_setopt(c, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
    }
    if (p.TLSImplicite) {
      // With implicit TLS there is no STARTTLS reply on which DebugCurl could set this.
      e.Tls = true;
      Tracer("(Négociation TLS)");
    }
    // libcurl's part through its multi interface, so that the waiter's step
    // runs at least every 100 ms; the handle stays in the multi handle, whose
    // connection cache holds the connection handed over.
    e.Multi = curl_multi_init();
    if (!e.Multi || curl_multi_add_handle(e.Multi, c) != CURLM_OK) throw Exception("curl_multi_init");
    CURLcode r = CURLE_OK;
    for (bool fini = false; !fini;) {
      int actifs = 0;
      if (curl_multi_perform(e.Multi, &actifs) != CURLM_OK) throw Exception("curl_multi_perform");
      int restants = 0;
      // The transfer's result comes only through this message; curl_multi_perform reports just the
      // errors of the multi handle.
      while (CURLMsg* m = curl_multi_info_read(e.Multi, &restants))
        if (m->msg == CURLMSG_DONE && m->easy_handle == c) {
          r = m->data.result;
          fini = true;
        }
      if (fini) break;
      PasAttente(e);
      curl_multi_poll(e.Multi, nullptr, 0, 100, nullptr);
    }
    if (r != CURLE_OK) LeverEchec(e, r);
    // libcurl goes on without authenticating when the server offers no AUTH:
    // the session must not pass for authenticated.
    if (p.AvecAuthentification && !e.AuthentificationEnvoyee)
      throw Exception(Format(rs::ClientSmtp_RS_EchecEchange(), {e.DerniereReponse}));
    // Used only to wait with poll; the bytes themselves go through libcurl, which handles the
    // encryption.
    curl_easy_getinfo(c, CURLINFO_ACTIVESOCKET, &e.Socket);
  } catch (const Exception& x) {
    Tracer("Exception : " + x.Message());
    e.Fermer();
    throw;
  }
}

// Stays readable after the session is closed, until the next DebutSessionSmtp; empty for a session
// in clear.
std::string TClientSmtp::GetInfoTLS() const { return FEtat->InfoTls; }

// The pointer is an SSL only when libcurl runs on OpenSSL, so the backend is checked before the
// cast.
std::string InfoTlsDe(CURL* curl) {
  curl_tlssessioninfo* info = nullptr;
  if (curl_easy_getinfo(curl, CURLINFO_TLS_SSL_PTR, &info) != CURLE_OK || !info ||
      info->backend != CURLSSLBACKEND_OPENSSL || !info->internals)
    return {};
  SSL* ssl = static_cast<SSL*>(info->internals);
  if (!SSL_is_init_finished(ssl)) return {};
  return InfoTlsOpenSsl(ssl);
}

// Builds protocol / cipher [bits] / hash [bits] / key exchange [bits]. For TLS 1.2 with
// ECDHE-RSA-AES128-GCM-SHA256, the cipher is "aes-128-gcm", giving CALG_AES_128 [128], and the
// hash is SHA256 [256], followed by the negotiated group.
std::string InfoTlsOpenSsl(const void* p) {
  const SSL* ssl = static_cast<const SSL*>(p);
  auto force = [](int bits) { return " [" + std::to_string(bits) + "]"; };
  std::string r;
  switch (SSL_version(ssl)) {
    case SSL3_VERSION: r = rs::SessionTLS_RS_Protocole() + "SP_PROT_SSL3_CLIENT"; break;
    case TLS1_VERSION: r = rs::SessionTLS_RS_Protocole() + "SP_PROT_TLS1_CLIENT"; break;
    case TLS1_1_VERSION: r = rs::SessionTLS_RS_Protocole() + "SP_PROT_TLS1_1_CLIENT"; break;
    case TLS1_2_VERSION: r = rs::SessionTLS_RS_Protocole() + "SP_PROT_TLS1_2_CLIENT"; break;
    case TLS1_3_VERSION: r = rs::SessionTLS_RS_Protocole() + "SP_PROT_TLS1_3_CLIENT"; break;
    default: r = rs::SessionTLS_RS_ProtocoleInconnu() + SSL_get_version(ssl);
  }
  const SSL_CIPHER* chiffre = SSL_get_current_cipher(ssl);
  if (!chiffre) return r;
  // The cipher.
  const int nidChiffre = SSL_CIPHER_get_cipher_nid(chiffre);
  const char* nomChiffre = nidChiffre != NID_undef ? OBJ_nid2ln(nidChiffre) : SSL_CIPHER_get_name(chiffre);
  const std::string_view chiffrement = nomChiffre ? nomChiffre : "?";
  r += " / ";
  // The prefix covers the various modes of AES-128; AES-256 has no branch of its own and appears
  // under its OpenSSL name.
  if (chiffrement.rfind("aes-128-", 0) == 0)
    r += "CALG_AES_128";
  else if (chiffrement.rfind("rc4", 0) == 0)
    r += "CALG_RC4";
  else if (chiffrement.rfind("rc2", 0) == 0)
    r += "CALG_RC2";
  else
    r += rs::SessionTLS_RS_Chiffrement() + std::string(chiffrement);
  r += force(SSL_CIPHER_get_bits(chiffre, nullptr));
  // The hash: the record MAC's, or (AEAD ciphers) the handshake's.
  const int nidHachage = SSL_CIPHER_get_digest_nid(chiffre);
  const EVP_MD* md = nidHachage != NID_undef ? EVP_get_digestbynid(nidHachage) : SSL_CIPHER_get_handshake_digest(chiffre);
  // The size comes in bytes: 32 for SHA-256 gives 256 bits.
  const int tailleHachage = md ? EVP_MD_get_size(md) * 8 : 0;
  r += " / ";
  if (nidHachage == NID_sha1)
    r += "CALG_SHA";
  else if (nidHachage == NID_md5)
    r += "CALG_MD5";
  else
    r += rs::SessionTLS_RS_Hachage() + std::string(md ? OBJ_nid2sn(EVP_MD_get_type(md)) : "?");
  r += force(tailleHachage);
  // The key exchange: RSA by the server's key, the others by the ephemeral key.
  const int nidEchange = SSL_CIPHER_get_kx_nid(chiffre);
  int forceEchange = 0;
  if (nidEchange == NID_kx_rsa) {
    // This call adds a reference to the certificate, hence the X509_free; the public key taken
    // from it is only borrowed.
    if (X509* certificat = SSL_get1_peer_certificate(ssl)) {
      forceEchange = EVP_PKEY_get_bits(X509_get0_pubkey(certificat));
      X509_free(certificat);
    }
  } else {
    EVP_PKEY* cle = nullptr;
    // The key returned is ours to free. TLS 1.3 suites name no key exchange, so they come through
    // here too.
    if (SSL_get_peer_tmp_key(const_cast<SSL*>(ssl), &cle) == 1 && cle) {
      forceEchange = EVP_PKEY_get_bits(cle);
      EVP_PKEY_free(cle);
    }
  }
  r += " / ";
  if (nidEchange == NID_kx_rsa) {
    r += "CALG_RSA_KEYX";
  } else if (nidEchange == NID_kx_dhe) {
    r += "CALG_DH_EPHEM";
  } else {
    const int groupe = SSL_get_negotiated_group(const_cast<SSL*>(ssl));
    // Without a negotiated group, the name of the exchange method is shown instead.
    const char* nomGroupe = groupe ? SSL_group_to_name(const_cast<SSL*>(ssl), groupe) : nullptr;
    r += rs::SessionTLS_RS_EchangeCles() + std::string(nomGroupe ? nomGroupe : OBJ_nid2sn(nidEchange));
  }
  return r + force(forceEchange);
}

void DefinirDomainesInternesSmtp(std::vector<std::string> domaines) {
  std::lock_guard<std::mutex> v(VerrouDomaines());
  Domaines() = std::move(domaines);
}

// Returns a copy, so the caller can go through the list without holding the lock.
std::vector<std::string> DomainesInternesSmtp() {
  std::lock_guard<std::mutex> v(VerrouDomaines());
  return Domaines();
}

// One waiting step, of about 100 ms at most, for a reply whose wait began at debut. The result of
// poll is ignored, since the caller tries to read again in any case.
void TClientSmtp::Attendre(uint64_t debut) {
  TEtat& e = *FEtat;
  uint32_t limite = e.Parametres.TimeOut;
  uint64_t ecoule = Maintenant() - debut;
  if (limite != 0 && ecoule > limite) throw Exception(rs::ClientSmtp_RS_DelaiDepasse());
  int attente = 100;
  // The extra millisecond makes the next check find the limit passed: with a limit of 250 and 200
  // elapsed, it waits 51, and 251 > 250 raises. The check above keeps this unsigned subtraction
  // from wrapping.
  if (limite != 0 && limite - ecoule < 100) attente = static_cast<int>(limite - ecoule) + 1;
  pollfd pf{static_cast<int>(e.Socket), POLLIN, 0};
  ::poll(&pf, 1, attente);
  PasAttente(e);
}

std::string TClientSmtp::LireReponse() {
  TEtat& e = *FEtat;
  // The whole reply within the time-out: bytes that trickle in do not
  // restart the wait.
  const uint64_t debut = Maintenant();
  char tampon[65536];
  while (!e.Lecteur.Complete()) {
    size_t n = 0;
    // Reading comes before waiting because decrypted bytes may already sit in the TLS layer, where
    // poll on the socket would not see them.
    CURLcode r = curl_easy_recv(e.Curl, tampon, sizeof tampon, &n);
    if (r == CURLE_AGAIN) {
      Attendre(debut);
      continue;
    }
    // In TLS 1.3 the client finishes its handshake before the server judges the certificate, so a
    // refusal may show up only at this read.
    if (r != CURLE_OK && e.CertificatDemande) LeverEchec(e, r);
    // A successful read of zero bytes means that the server closed the connection.
    if (r != CURLE_OK || n == 0) throw Exception(rs::ClientSmtp_RS_Deconnecte());
    e.Lecteur.Ajouter(std::string_view(tampon, n));
  }
  std::string reponse = SansFinDeLigne(e.Lecteur.Prendre());
  Tracer("<< " + reponse);
  return reponse;
}

// Sends one line and returns the reply; a null code accepts any reply. After an interruption the
// reply may still be on its way and would be taken for that of the next command, so the session is
// closed.
std::string TClientSmtp::Commande(const std::string& ligne, const char* code, bool masquer) {
  try {
    return CommandeSurSession(ligne, code, masquer);
  } catch (const EAbort&) {
    // The user's interruption ends the session.
    FEtat->Fermer();
    throw;
  }
}

std::string TClientSmtp::CommandeSurSession(const std::string& ligne, const char* code, bool masquer) {
  TEtat& e = *FEtat;
  if (!e.Curl) throw Exception(rs::ClientSmtp_RS_Deconnecte());
  Tracer(masquer ? ">> ****" : ">> " + ligne);
  std::string envoi = ligne + "\r\n";
  size_t fait = 0;
  uint64_t debut = Maintenant();
  while (fait < envoi.size()) {
    size_t n = 0;
    // May accept only part of the text; the loop resumes from fait.
    CURLcode r = curl_easy_send(e.Curl, envoi.data() + fait, envoi.size() - fait, &n);
    if (r == CURLE_AGAIN) {
      uint32_t limite = e.Parametres.TimeOut;
      if (limite != 0 && Maintenant() - debut > limite) throw Exception(rs::ClientSmtp_RS_DelaiDepasse());
      pollfd pf{static_cast<int>(e.Socket), POLLOUT, 0};
      ::poll(&pf, 1, 100);
      PasAttente(e);
      continue;
    }
    if (r != CURLE_OK) throw Exception(rs::ClientSmtp_RS_Deconnecte());
    fait += n;
    // The time-out restarts at each progress, unlike in LireReponse: a large message may take
    // longer than the limit as long as bytes keep leaving.
    debut = Maintenant();
  }
  std::string reponse = LireReponse();
  // The code is compared with the first line, so a multi-line reply such as "250-..." is accepted
  // as well.
  if (code && reponse.compare(0, 3, code) != 0) throw Exception(Format(rs::ClientSmtp_RS_EchecEchange(), {reponse}));
  return reponse;
}

// Sends one message in an open session. A refused recipient or any other unexpected reply gives up
// the whole message, and the exception then names the recipients concerned.
void TClientSmtp::Envoyer(const std::string& donnees, const std::vector<std::string>& destinataires) {
  TEtat& e = *FEtat;
  // Addresses go into commands: a control character could add one.
  for (const std::string& d : destinataires) VerifierAdresse(d);
  std::vector<std::string> retenus;
  const std::vector<std::string> domaines = DomainesInternesSmtp();
  // From an internal sender, each outside recipient must be confirmed, and declining drops that
  // one only. With no internal domains defined, the test fails and nothing is asked.
  if (DansDomaines(e.Parametres.AdresseExpediteur, domaines)) {
    for (const std::string& d : destinataires)
      if (DansDomaines(d, domaines) ||
          AfficherMessageSimple(true, Format(rs::ClientSmtp_RS_ConfirmerEnvoi(), {d}),
                                rs::ClientSmtp_RS_TitreConfirmerEnvoi(), kmConfirmation, kbOk | kbAnnuler, nullptr,
                                0, 0, 0) == mrOk)
        retenus.push_back(d);
  } else {
    retenus = destinataires;
  }
  // Raised before any command is sent, so the session remains as it was.
  if (retenus.empty()) throw Exception(rs::ClientSmtp_RS_SansDestinataire());
  try {
    if (e.ReinitialisationNecessaire) Commande("RSET", nullptr);
    // Set before MAIL FROM and never cleared by a success, so each later message of the session
    // begins with RSET.
    e.ReinitialisationNecessaire = true;
    Commande("MAIL FROM: <" + e.Parametres.AdresseExpediteur + ">", "250");
    for (const std::string& d : retenus) Commande("RCPT TO: <" + d + ">", "250");
    Commande("DATA", "354");
    Commande(DonneesSmtpEchappees(donnees), "250");
  } catch (const EAbort& x) {
    // An interruption keeps its own message; Commande has already closed the session.
    Tracer("Exception : " + x.Message());
    throw;
  } catch (Exception& x) {
    e.ReinitialisationNecessaire = true;
    std::string prefixe;
    if (retenus.size() == 1) {
      prefixe = Format(rs::ClientSmtp_RS_NonDelivreUn(), {retenus[0]});
    } else {
      prefixe = rs::ClientSmtp_RS_NonDelivrePlusieurs();
      for (const std::string& d : retenus) prefixe += "\r\n\t" + d;
    }
    // The exception is caught by reference, so the rethrow carries the completed message.
    x.SetMessage(prefixe + "\r\n" + x.Message());
    Tracer("Exception : " + x.Message());
    throw;
  }
}

// Lets nothing escape, not even an interruption during QUIT, and closes whatever the server
// answers.
void TClientSmtp::FinSessionSmtp() noexcept {
  TEtat& e = *FEtat;
  try {
    if (e.Curl) Commande("QUIT", "221");
  } catch (const Exception& x) {
    Tracer("Exception ignorée : " + x.Message());
  } catch (...) {
  }
  // An interrupted QUIT has already closed the session, so the handle is tested again.
  if (e.Tls && e.Curl) Tracer("(Fin TLS)");
  e.Fermer();
}

// Checks connection, login and sender address without naming a recipient, so no message goes out.
// DebutSessionSmtp stays outside the try because it cleans up after its own failures.
void TClientSmtp::Tester() {
  DebutSessionSmtp();
  try {
    Commande("MAIL FROM: <" + FEtat->Parametres.AdresseExpediteur + ">", "250");
  } catch (const Exception& x) {
    Tracer("Exception : " + x.Message());
    // It handles its own exceptions inside, so the rethrow below still concerns the first failure.
    FinSessionSmtp();
    throw;
  }
  FinSessionSmtp();
}

}  // namespace kc
