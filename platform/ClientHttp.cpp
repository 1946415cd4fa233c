#include "platform/ClientHttp.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace kc::platform {

namespace {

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
  if (r->Corps->size() + n > r->Max) {
    r->Depasse = true;
    return 0;  // stops the transfer
  }
  r->Corps->append(donnees, n);
  return n;
}

}  // namespace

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
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, requete.DelaiSecondes < 10 ? requete.DelaiSecondes : 10L);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Recevoir);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &reception);
  if (!requete.Utilisateur.empty()) {
    curl_easy_setopt(c, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
    curl_easy_setopt(c, CURLOPT_USERNAME, requete.Utilisateur.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, requete.MotDePasse.c_str());
  }
  const CURLcode code = curl_easy_perform(c);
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
