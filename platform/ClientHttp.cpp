/*
 * Sends HTTP requests through libcurl, and splits, composes and encodes the URLs and headers they
 * use. EnvoyerGet is the small GET that throws on failure; Transferer runs a configurable request
 * and reports a failed transfer in its result instead. While Transferer runs, libcurl calls
 * functions that share one context: they fill the body and headers, watch the limits and note the
 * last movement, which the loop of Transferer reads. TPartageHttp lends caches to several
 * transfers and has to outlive them. TypeUrlDecomposee takes a URL apart and puts it together
 * again.
 */
#include "platform/ClientHttp.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>

namespace kc::platform {

namespace {

// Global set-up of libcurl, needed before handles are made. call_once makes concurrent first
// callers wait until it has finished, so the functions here that create a handle simply begin with
// this call.
void InitialiserCurl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct TReception {
  std::string* Corps;
  size_t Max;
  bool Depasse = false;
};

size_t Recevoir(char* donnees, size_t taille, size_t nombre, void* contexte) {
  auto* r = static_cast<TReception*>(contexte);
  const size_t n = taille * nombre;
  // The limit is tested before appending, so Corps never grows past Max: with Max 10 and 8 bytes
  // held, a piece of 2 is taken and a piece of 3 stops the transfer.
  if (r->Corps->size() + n > r->Max) {
    r->Depasse = true;
    return 0;  // stops the transfer
  }
  r->Corps->append(donnees, n);
  return n;
}

}  // namespace

// A blocking GET whose failures throw EErreurHttp. An HTTP error status is not a failure here: a
// 404 comes back in Statut with its body, and so does a 302, since redirections are not followed.
TReponseHttp EnvoyerGet(const TRequeteGet& requete) {
  InitialiserCurl();
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) throw EErreurHttp("libcurl: cannot create a request");
  TReponseHttp reponse;
  TReception reception{&reponse.Corps, requete.TailleMaxCorps};
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, requete.Url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(c, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT, requete.DelaiSecondes);
  // Connecting gets at most 10 of the seconds allowed: 30 gives 10, 5 gives 5.
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, requete.DelaiSecondes < 10 ? requete.DelaiSecondes : 10L);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Recevoir);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &reception);
  if (!requete.Utilisateur.empty()) {
    curl_easy_setopt(c, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
    curl_easy_setopt(c, CURLOPT_USERNAME, requete.Utilisateur.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, requete.MotDePasse.c_str());
  }
  const CURLcode code = curl_easy_perform(c);
  // Tested before code: when Recevoir refuses a piece, libcurl answers a plain write error, which
  // would hide that the size was the reason.
  if (reception.Depasse)
    throw EErreurHttp("HTTP answer of " + requete.Url + " above " + std::to_string(requete.TailleMaxCorps) + " bytes");
  if (code != CURLE_OK) throw EErreurHttp("HTTP GET " + requete.Url + ": " + curl_easy_strerror(code));
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reponse.Statut);
  return reponse;
}

}  // namespace kc::platform

namespace kc::platform {

std::string ComposerUrl(const TPartiesUrl& parties) {
  InitialiserCurl();
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), &curl_url_cleanup);
  if (!url) throw EErreurHttp("URL : mémoire insuffisante");
  auto poser = [&](CURLUPart part, const std::string& valeur, const char* nom) {
    CURLUcode c = curl_url_set(url.get(), part, valeur.c_str(), 0);
    if (c != CURLUE_OK) throw EErreurHttp(std::string("URL : ") + nom + " refusé (" + curl_url_strerror(c) + ")");
  };
  poser(CURLUPART_SCHEME, parties.Schema, "schéma");
  poser(CURLUPART_HOST, parties.Hote, "hôte");
  if (parties.Port != 0) poser(CURLUPART_PORT, std::to_string(parties.Port), "port");
  if (!parties.Chemin.empty()) poser(CURLUPART_PATH, parties.Chemin, "chemin");
  char* texte = nullptr;
  CURLUcode c = curl_url_get(url.get(), CURLUPART_URL, &texte, 0);
  if (c != CURLUE_OK) throw EErreurHttp(std::string("URL : composition refusée (") + curl_url_strerror(c) + ")");
  std::string r(texte);
  curl_free(texte);
  return r;
}

}  // namespace kc::platform

namespace kc::platform {

namespace {

std::string_view Rogner(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
  return s;
}

bool EgalSansCasse(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

// Parses "HTTP/1.1 200 OK" into version "HTTP/1.1", status 200 and text "OK". The outputs are
// written after the last check, so a refused line leaves them untouched. AjouterLigne relies on
// the false answer to tell ordinary header lines from status lines.
bool AnalyserLigneStatut(std::string_view ligne, std::string& version, long& statut, std::string& texte) {
  ligne = Rogner(ligne);
  if (ligne.size() < 12 || ligne.substr(0, 5) != "HTTP/") return false;
  const size_t espace = ligne.find(' ');
  if (espace == std::string_view::npos || espace + 4 > ligne.size()) return false;
  long code = 0;
  for (size_t i = espace + 1; i < espace + 4; ++i) {
    if (ligne[i] < '0' || ligne[i] > '9') return false;
    code = code * 10 + (ligne[i] - '0');
  }
  if (espace + 4 < ligne.size() && ligne[espace + 4] != ' ') return false;
  version.assign(ligne.substr(0, espace));
  statut = code;
  texte.assign(espace + 5 <= ligne.size() ? Rogner(ligne.substr(espace + 5)) : std::string_view());
  return true;
}

// Takes one line, line end included or not, and keeps it in FBrutes with "\r\n" after it. False
// means that a limit was passed; FDepasse makes that final, so later lines are refused too.
bool TEntetesReponseHttp::AjouterLigne(std::string_view ligne) {
  if (FDepasse) return false;
  std::string_view sans = ligne;
  while (!sans.empty() && (sans.back() == '\r' || sans.back() == '\n')) sans.remove_suffix(1);
  std::string version, texte;
  long statut = 0;
  if (AnalyserLigneStatut(sans, version, statut, texte)) {
    // A new answer (after an interim or a redirection): only the last counts.
    FVersion = std::move(version);
    FStatut = statut;
    FTexteStatut = std::move(texte);
    FBrutes.clear();
    FNombre = 0;
  } else if (sans.empty()) {
    if (!FBrutes.empty()) FBrutes += "\r\n";
    return true;
  } else if (++FNombre > FNombreMax) {
    FDepasse = true;
    return false;
  }
  // The 2 counts the "\r\n" added below. The status line weighs in this size although FNombre does
  // not count it.
  if (FBrutes.size() + sans.size() + 2 > FTailleMax) {
    FDepasse = true;
    return false;
  }
  FBrutes.append(sans);
  FBrutes += "\r\n";
  return true;
}

// Scans the stored block for a header, ignoring case. Of several lines with the same name the last
// one wins; an absent header and one with an empty value both give an empty string. The closing
// blank line has no colon and is passed over.
std::string TEntetesReponseHttp::Valeur(std::string_view nom) const {
  std::string resultat;
  std::string_view reste = FBrutes;
  bool premiere = true;
  while (!reste.empty()) {
    const size_t fin = reste.find("\r\n");
    std::string_view ligne = reste.substr(0, fin);
    reste = fin == std::string_view::npos ? std::string_view() : reste.substr(fin + 2);
    if (premiere) {  // the status line
      premiere = false;
      continue;
    }
    const size_t deuxPoints = ligne.find(':');
    if (deuxPoints == std::string_view::npos) continue;
    if (EgalSansCasse(Rogner(ligne.substr(0, deuxPoints)), nom)) resultat.assign(Rogner(ligne.substr(deuxPoints + 1)));
  }
  return resultat;
}

// Chooses the proxy for one scheme. Transferer acts on three outcomes: nullopt leaves libcurl to
// its own defaults, environment variables included; an empty Serveur switches proxies off;
// otherwise Serveur is used except for the hosts in Exclusions.
std::optional<TProxyApplique> ProxyPourSchema(const TProxyHttp& proxy, std::string_view schema) {
  if (proxy.Genre == 0) return std::nullopt;
  TProxyApplique r;
  if (proxy.Genre != 3) return r;  // no proxy
  std::string exclusions;
  // Brings the separators to the comma libcurl expects: "a.b; <local> c" becomes "a.b,,<local>,c",
  // and the loop below drops the empty and "<local>" elements to leave "a.b,c".
  for (char c : proxy.Exclusions) exclusions += (c == ';' || c == ' ' || c == '\t') ? ',' : c;
  // "<local>" (names without a dot) has no libcurl form: left out.
  std::string nettoye;
  size_t debut = 0;
  while (debut <= exclusions.size()) {
    size_t fin = exclusions.find(',', debut);
    if (fin == std::string::npos) fin = exclusions.size();
    std::string_view element = Rogner(std::string_view(exclusions).substr(debut, fin - debut));
    if (!element.empty() && element != "<local>") {
      if (!nettoye.empty()) nettoye += ',';
      nettoye.append(element);
    }
    debut = fin + 1;
  }
  r.Exclusions = std::move(nettoye);
  std::string_view serveurs = Rogner(proxy.Serveurs);
  if (serveurs.find('=') == std::string_view::npos) {
    r.Serveur.assign(serveurs);
    return r;
  }
  std::string_view reste = serveurs;
  // A list by scheme: from "http=p1:80;https=p2:81" the scheme "https" takes "p2:81". A scheme
  // that is not listed leaves Serveur empty, which means a direct connection.
  while (!reste.empty()) {
    size_t fin = reste.find_first_of("; ");
    std::string_view element = reste.substr(0, fin);
    reste = fin == std::string_view::npos ? std::string_view() : reste.substr(fin + 1);
    const size_t egal = element.find('=');
    if (egal == std::string_view::npos) continue;
    if (EgalSansCasse(Rogner(element.substr(0, egal)), schema)) r.Serveur.assign(Rogner(element.substr(egal + 1)));
  }
  return r;
}

struct TPartageHttp::TEtat {
  CURLSH* Partage = nullptr;
  std::mutex Verrous[CURL_LOCK_DATA_LAST];
};

namespace {
void VerrouillerPartage(CURL*, curl_lock_data donnee, curl_lock_access, void* contexte) {
  static_cast<TPartageHttp::TEtat*>(contexte)->Verrous[donnee].lock();
}
void DeverrouillerPartage(CURL*, curl_lock_data donnee, void* contexte) {
  static_cast<TPartageHttp::TEtat*>(contexte)->Verrous[donnee].unlock();
}
}  // namespace

TPartageHttp::TPartageHttp() : F(std::make_unique<TEtat>()) {
  InitialiserCurl();
  F->Partage = curl_share_init();
  if (!F->Partage) throw EErreurHttp("libcurl: cannot create a share");
  curl_share_setopt(F->Partage, CURLSHOPT_LOCKFUNC, &VerrouillerPartage);
  curl_share_setopt(F->Partage, CURLSHOPT_UNLOCKFUNC, &DeverrouillerPartage);
  curl_share_setopt(F->Partage, CURLSHOPT_USERDATA, F.get());
  curl_share_setopt(F->Partage, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
  curl_share_setopt(F->Partage, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
  curl_share_setopt(F->Partage, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
}

TPartageHttp::~TPartageHttp() {
  // Runs while F is still alive, because libcurl may call the lock functions during the clean-up.
  // Transfers that use the share must have ended by then, as libcurl refuses to free a share still
  // in use.
  if (F->Partage) curl_share_cleanup(F->Partage);
}

void* TPartageHttp::Poignee() const { return F->Partage; }

std::string TexteCodeCurl(int code) { return curl_easy_strerror(static_cast<CURLcode>(code)); }

namespace {

// What the callbacks of one Transferer call share. It points to the caller's request and to the
// result being built, and owns neither; DernierMouvement, DejaRecu and DejaEnvoye serve the
// inactivity limit.
struct TContexteTransfert {
  const TTransfertHttp* Transfert;
  TResultatTransfertHttp* Resultat;
  CURL* Easy;
  TEntetesReponseHttp Entetes;
  std::chrono::steady_clock::time_point DernierMouvement;
  curl_off_t DejaRecu = 0, DejaEnvoye = 0;
  bool Connecte = false;
};

size_t RecevoirCorps(char* donnees, size_t taille, size_t nombre, void* contexte) {
  auto* c = static_cast<TContexteTransfert*>(contexte);
  const size_t n = taille * nombre;
  std::string& corps = c->Resultat->Corps;
  if (corps.size() + n > c->Transfert->TailleMaxCorps) {
    c->Resultat->CorpsTropGrand = true;
    return 0;
  }
  if (corps.empty()) {
    // The announced length reserved at once (within the limit, and never
    // more than 64 MiB on a peer's word): no copy as the body grows, no
    // large block mapped and unmapped per answer.
    constexpr uint64_t kReserveMax = uint64_t(64) << 20;
    // An unknown length is reported as -1, so such a body reserves nothing and simply grows; an
    // announced 100 MiB reserves nothing either, even if the body limit allows it.
    curl_off_t annonce = -1;
    if (curl_easy_getinfo(c->Easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &annonce) == CURLE_OK && annonce > 0 &&
        static_cast<uint64_t>(annonce) <= c->Transfert->TailleMaxCorps && static_cast<uint64_t>(annonce) <= kReserveMax)
      corps.reserve(static_cast<size_t>(annonce));
  }
  corps.append(donnees, n);
  return n;
}

size_t RecevoirEntete(char* donnees, size_t taille, size_t nombre, void* contexte) {
  auto* c = static_cast<TContexteTransfert*>(contexte);
  const size_t n = taille * nombre;
  if (!c->Entetes.AjouterLigne(std::string_view(donnees, n))) {
    c->Resultat->EntetesTropGrands = true;
    return 0;
  }
  return n;
}

// Called by libcurl during the transfer, also when nothing moves. A changed count of bytes, in
// either direction, renews DernierMouvement; the inactivity test itself is in the loop of
// Transferer. A result other than 0 aborts the transfer.
int Progression(void* contexte, curl_off_t, curl_off_t recu, curl_off_t, curl_off_t envoye) {
  auto* c = static_cast<TContexteTransfert*>(contexte);
  const auto maintenant = std::chrono::steady_clock::now();
  if (recu != c->DejaRecu || envoye != c->DejaEnvoye) {
    c->DejaRecu = recu;
    c->DejaEnvoye = envoye;
    c->DernierMouvement = maintenant;
  }
  if (c->Transfert->Interrompre && c->Transfert->Interrompre->load()) {
    c->Resultat->Interrompu = true;
    return 1;
  }
  return 0;
}

// Adds the extra authorities to the store libcurl filled with the system's.
CURLcode AjouterAutorites(CURL*, void* sslctx, void* pem) {
  const std::string& texte = *static_cast<const std::string*>(pem);
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslctx));
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(texte.data(), static_cast<int>(texte.size())),
                                                &BIO_free);
  if (!store || !bio) return CURLE_SSL_CACERT_BADFILE;
  int ajoutes = 0;
  // Reads one block at a time until no certificate can be read. The store takes its own reference
  // on adding, hence the X509_free in each round.
  while (X509* x = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) {
    if (X509_STORE_add_cert(store, x) == 1) ++ajoutes;
    X509_free(x);
  }
  // Reading past the last block leaves an error in OpenSSL's queue for this thread, which a later
  // TLS call could take for its own.
  ERR_clear_error();
  return ajoutes > 0 ? CURLE_OK : CURLE_SSL_CACERT_BADFILE;
}

// A caller's header line in libcurl's form: libcurl takes "Name:" with no
// value as "remove this header", and sends an empty one written "Name;".
std::string LigneEnteteCurl(std::string_view ligne) {
  // "X-A:" becomes "X-A;", while "X-A: 1" and a line without a colon go through unchanged.
  const size_t deuxPoints = ligne.find(':');
  if (deuxPoints == std::string_view::npos || deuxPoints == 0 || !Rogner(ligne.substr(deuxPoints + 1)).empty())
    return std::string(ligne);
  return std::string(Rogner(ligne.substr(0, deuxPoints))) + ";";
}

using TEasy = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using TMulti = std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)>;

}  // namespace

// Runs one request to its end on the calling thread and reports a libcurl failure in Code and
// Detail rather than by throwing. The options keep pointers into t and to c, so both must stay in
// place until the transfer is detached from the multi handle.
TResultatTransfertHttp Transferer(const TTransfertHttp& t) {
  InitialiserCurl();
  TResultatTransfertHttp r;
  TEasy easy(curl_easy_init(), &curl_easy_cleanup);
  TMulti multi(curl_multi_init(), &curl_multi_cleanup);
  if (!easy || !multi) {
    r.Code = CURLE_OUT_OF_MEMORY;
    return r;
  }
  CURL* e = easy.get();
  TContexteTransfert c{&t, &r, e, TEntetesReponseHttp(t.NombreMaxEntetes, t.TailleMaxEntetes),
                       std::chrono::steady_clock::now()};
  char erreur[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, erreur);
  curl_easy_setopt(e, CURLOPT_URL, t.Url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  const bool https = t.Url.size() >= 6 && EgalSansCasse(std::string_view(t.Url).substr(0, 6), "https:");
  // A request that starts as https may be redirected only to https, so a redirection cannot take
  // it to clear text; one that starts as http may go to either.
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(e, CURLOPT_HTTP_VERSION, t.Http10 ? CURL_HTTP_VERSION_1_0 : CURL_HTTP_VERSION_1_1);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, t.DelaiConnexionMs > 0 ? t.DelaiConnexionMs : 0L);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, t.DelaiTotalMs > 0 ? t.DelaiTotalMs : 0L);
  if (t.TailleTampon) curl_easy_setopt(e, CURLOPT_BUFFERSIZE, static_cast<long>(t.TailleTampon));
  // Lets libcurl refuse on the announced length, before the body is read; RecevoirCorps counts the
  // bytes that do arrive, announced or not.
  if (t.TailleMaxCorps) curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.TailleMaxCorps));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &RecevoirCorps);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &c);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &RecevoirEntete);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &c);
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Progression);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, &c);
  if (t.Partage) curl_easy_setopt(e, CURLOPT_SHARE, static_cast<CURLSH*>(t.Partage->Poignee()));
  if (t.Methode == "GET") {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  } else if (t.Methode == "HEAD") {
    curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
  } else {
    curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, t.Methode.c_str());
  }
  if (!t.Corps.empty() || (t.Methode != "GET" && t.Methode != "HEAD")) {
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.Corps.data());
    // libcurl keeps the pointer to the body without copying it, so t.Corps must not change during
    // the transfer. The explicit size lets the body hold NUL bytes.
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.Corps.size()));
  }
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> entetes(nullptr, &curl_slist_free_all);
  {
    curl_slist* liste = nullptr;
    liste = curl_slist_append(liste, "Expect:");  // the body goes at once
    for (const std::string& ligne : t.Entetes)
      if (!Rogner(ligne).empty()) liste = curl_slist_append(liste, LigneEnteteCurl(Rogner(ligne)).c_str());
    entetes.reset(liste);
  }
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, entetes.get());
  const std::string schema = https ? "https" : "http";
  const std::optional<TProxyApplique> proxy = ProxyPourSchema(t.Proxy, schema);
  if (proxy) {
    curl_easy_setopt(e, CURLOPT_PROXY, proxy->Serveur.c_str());
    curl_easy_setopt(e, CURLOPT_NOPROXY, proxy->Exclusions.c_str());
  }
  if (!t.AutoritesSupplementairesPem.empty()) {
    curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, &AjouterAutorites);
    curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, const_cast<std::string*>(&t.AutoritesSupplementairesPem));
  }
  curl_blob certificat{}, cle{};
  if (!t.CertificatClientPem.empty()) {
    certificat = {const_cast<char*>(t.CertificatClientPem.data()), t.CertificatClientPem.size(), CURL_BLOB_COPY};
    curl_easy_setopt(e, CURLOPT_SSLCERT_BLOB, &certificat);
    curl_easy_setopt(e, CURLOPT_SSLCERTTYPE, "PEM");
  }
  if (!t.CleClientPem.empty()) {
    cle = {const_cast<char*>(t.CleClientPem.data()), t.CleClientPem.size(), CURL_BLOB_COPY};
    curl_easy_setopt(e, CURLOPT_SSLKEY_BLOB, &cle);
    curl_easy_setopt(e, CURLOPT_SSLKEYTYPE, "PEM");
  }

  // The multi interface lets the transfer be watched every tenth of a second
  // at most: the interruption and the inactivity limit with a fine grain.
  curl_multi_add_handle(multi.get(), e);
  CURLcode code = CURLE_OK;
  for (;;) {
    int enCours = 0;
    CURLMcode m = curl_multi_perform(multi.get(), &enCours);
    if (m != CURLM_OK) {
      code = CURLE_OUT_OF_MEMORY;
      break;
    }
    if (enCours == 0) {
      int restants = 0;
      code = CURLE_OK;
      // The outcome of the transfer comes as a message; the code of curl_multi_perform concerns
      // the multi handle alone.
      while (CURLMsg* message = curl_multi_info_read(multi.get(), &restants))
        if (message->msg == CURLMSG_DONE) code = message->data.result;
      break;
    }
    // Progression makes the same test inside curl_multi_perform; this one covers the time between
    // calls. Both set the same flag, and the code given here is the one libcurl answers when
    // Progression aborts.
    if (t.Interrompre && t.Interrompre->load()) {
      r.Interrompu = true;
      code = CURLE_ABORTED_BY_CALLBACK;
      break;
    }
    const auto maintenant = std::chrono::steady_clock::now();
    if (t.DelaiInactiviteMs > 0) {
      // Connection time is the connect limit's; inactivity counts once connected.
      curl_off_t connexion = 0;
      curl_easy_getinfo(e, CURLINFO_CONNECT_TIME_T, &connexion);
      if (connexion > 0 && !c.Connecte) {
        c.Connecte = true;
        c.DernierMouvement = maintenant;
      }
      // With a limit of 5000, a transfer whose last byte moved at 12 s ends on the first pass
      // after 17 s; idle passes are about 100 ms apart.
      if (c.Connecte &&
          maintenant - c.DernierMouvement > std::chrono::milliseconds(t.DelaiInactiviteMs)) {
        r.Inactif = true;
        code = CURLE_OPERATION_TIMEDOUT;
        std::snprintf(erreur, sizeof erreur, "No data sent or received for %ld ms", t.DelaiInactiviteMs);
        break;
      }
    }
    curl_multi_poll(multi.get(), nullptr, 0, 100, nullptr);
  }
  // Detaching first ends the transfer on the early exits as well, so no callback runs while the
  // result is completed below.
  curl_multi_remove_handle(multi.get(), e);
  if (c.Entetes.Depasse()) r.EntetesTropGrands = true;
  if (code == CURLE_FILESIZE_EXCEEDED) r.CorpsTropGrand = true;
  r.Code = code;
  r.Detail = erreur;
  // Filled after a failure too: a status and headers received before an abort stay available,
  // beside the part of the body already in Corps.
  r.Version = c.Entetes.Version();
  r.Statut = c.Entetes.Statut();
  r.TexteStatut = c.Entetes.TexteStatut();
  r.Entetes = c.Entetes.Brutes();
  char* type = nullptr;
  if (curl_easy_getinfo(e, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) r.TypeContenu = type;
  return r;
}

}  // namespace kc::platform

namespace kc::platform {

namespace {

using TUrl = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;

// Copies one part and frees libcurl's text. A missing part gives an empty string and false, so
// callers can ignore the answer for optional parts.
bool LirePartie(CURLU* url, CURLUPart partie, std::string& valeur, unsigned flags = 0) {
  char* texte = nullptr;
  const CURLUcode c = curl_url_get(url, partie, &texte, flags);
  if (c == CURLUE_OK) {
    valeur = texte;
    curl_free(texte);
    return true;
  }
  valeur.clear();
  return false;
}

}  // namespace

// Four characters for each started group of three bytes: 3 bytes give 4, 4 bytes give 8. The
// output is sized first, then every place in it is written.
std::string EncoderBase64(std::string_view octets) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // Written in place: attachments of mails run to tens of megabytes.
  std::string r((octets.size() + 2) / 3 * 4, '\0');
  char* p = r.data();
  const auto* o = reinterpret_cast<const uint8_t*>(octets.data());
  size_t i = 0;
  for (; i + 2 < octets.size(); i += 3, p += 4) {
    const uint32_t v = (uint32_t(o[i]) << 16) | (uint32_t(o[i + 1]) << 8) | o[i + 2];
    p[0] = kAlphabet[v >> 18];
    p[1] = kAlphabet[(v >> 12) & 63];
    p[2] = kAlphabet[(v >> 6) & 63];
    p[3] = kAlphabet[v & 63];
  }
  if (i < octets.size()) {
    // One or two bytes remain. Missing bytes count as 0 and "=" marks them: "Ma" gives "TWE=", "M"
    // gives "TQ==".
    const bool deux = i + 1 < octets.size();
    const uint32_t v = (uint32_t(o[i]) << 16) | (deux ? uint32_t(o[i + 1]) << 8 : 0);
    p[0] = kAlphabet[v >> 18];
    p[1] = kAlphabet[(v >> 12) & 63];
    p[2] = deux ? kAlphabet[(v >> 6) & 63] : '=';
    p[3] = '=';
  }
  return r;
}

bool TypeUrlDecomposee::TrySetUrlComplete(std::string_view url) {
  InitialiserCurl();
  Protocole.clear();
  std::string aDecouper(url);
  size_t n = 0;
  while (n < url.size() && ((url[n] >= 'a' && url[n] <= 'z') || (url[n] >= 'A' && url[n] <= 'Z'))) ++n;
  if (n > 0 && n < url.size() && url[n] == ':') {
    Protocole.assign(url.substr(0, n));
    // libcurl's parser accepts only schemes it knows, so another one is parsed as http while its
    // own name is kept in Protocole. TryGetUrlComplete puts it back.
    if (!EgalSansCasse(Protocole, "https")) aDecouper = "http" + aDecouper.substr(n);
  }
  if (aDecouper.find('\0') != std::string::npos) return false;
  TUrl u(curl_url(), &curl_url_cleanup);
  if (!u || curl_url_set(u.get(), CURLUPART_URL, aDecouper.c_str(), 0) != CURLUE_OK) return false;
  std::string schema, hote, port, chemin, requete, fragment, identifiant, motDePasse;
  if (!LirePartie(u.get(), CURLUPART_SCHEME, schema) || !LirePartie(u.get(), CURLUPART_HOST, hote) ||
      !LirePartie(u.get(), CURLUPART_PORT, port, CURLU_DEFAULT_PORT))
    return false;
  LirePartie(u.get(), CURLUPART_PATH, chemin);
  LirePartie(u.get(), CURLUPART_QUERY, requete);
  LirePartie(u.get(), CURLUPART_FRAGMENT, fragment);
  LirePartie(u.get(), CURLUPART_USER, identifiant);
  LirePartie(u.get(), CURLUPART_PASSWORD, motDePasse);
  unsigned long numero = 0;
  for (char c : port) {
    if (c < '0' || c > '9') return false;
    numero = numero * 10 + unsigned(c - '0');
    // Tested at each digit, so numero cannot overflow however long the text is.
    if (numero > 65535) return false;
  }
  if (numero == 0) return false;  // no server listens there
  Https = EgalSansCasse(schema, "https");
  NomServeur = std::move(hote);
  PortTcp = static_cast<uint16_t>(numero);
  Identifiant = std::move(identifiant);
  MotDePasse = std::move(motDePasse);
  ParamUrl = std::move(chemin);
  ExtraInfo.clear();
  // libcurl gives the query and the fragment without their marks; putting them back lets
  // TryGetUrlComplete tell them apart in one field.
  if (!requete.empty()) ExtraInfo = "?" + requete;
  if (!fragment.empty()) ExtraInfo += "#" + fragment;
  return true;
}

// The reverse of TrySetUrlComplete, built in libcurl as http or https according to Https. url is
// emptied first and filled only at the end, so a false answer leaves it empty.
bool TypeUrlDecomposee::TryGetUrlComplete(std::string& url) const {
  InitialiserCurl();
  url.clear();
  TUrl u(curl_url(), &curl_url_cleanup);
  if (!u) return false;
  const char* schema = Https ? "https" : "http";
  auto poser = [&](CURLUPart partie, const std::string& valeur) {
    return valeur.find('\0') == std::string::npos && curl_url_set(u.get(), partie, valeur.c_str(), 0) == CURLUE_OK;
  };
  if (curl_url_set(u.get(), CURLUPART_SCHEME, schema, 0) != CURLUE_OK || !poser(CURLUPART_HOST, NomServeur))
    return false;
  const uint16_t portParDefaut = Https ? 443 : 80;
  if (PortTcp != 0 && PortTcp != portParDefaut && !poser(CURLUPART_PORT, std::to_string(PortTcp))) return false;
  if (!Identifiant.empty() && !poser(CURLUPART_USER, Identifiant)) return false;
  if (!MotDePasse.empty() && !poser(CURLUPART_PASSWORD, MotDePasse)) return false;
  if (!ParamUrl.empty() && !poser(CURLUPART_PATH, ParamUrl)) return false;
  std::string_view extra = ExtraInfo;
  std::string fragment;
  // The fragment is cut off first, because a "?" after "#" belongs to it: "?x=1#f?y" gives query
  // "x=1" and fragment "f?y".
  const size_t diese = extra.find('#');
  if (diese != std::string_view::npos) {
    fragment.assign(extra.substr(diese + 1));
    extra = extra.substr(0, diese);
  }
  if (!extra.empty() && extra.front() == '?') extra.remove_prefix(1);
  if (!extra.empty() && !poser(CURLUPART_QUERY, std::string(extra))) return false;
  if (!fragment.empty() && !poser(CURLUPART_FRAGMENT, fragment)) return false;
  std::string resultat;
  if (!LirePartie(u.get(), CURLUPART_URL, resultat)) return false;
  if (!Protocole.empty()) {
    const size_t deuxPoints = resultat.find(':');
    if (deuxPoints != std::string::npos) resultat = Protocole + resultat.substr(deuxPoints);
  }
  url = std::move(resultat);
  return true;
}

// Answers the whole header line: "a" and "b" give "Authorization: Basic YTpi", the encoding of
// "a:b". Without an Identifiant the result is empty, even if MotDePasse is set.
std::string TypeUrlDecomposee::AutentificationBasique() const {
  if (Identifiant.empty()) return {};
  return "Authorization: Basic " + EncoderBase64(Identifiant + ":" + MotDePasse);
}

}  // namespace kc::platform
