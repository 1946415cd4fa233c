#include "output/ClientSmtp.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>

#include <cctype>
#include <chrono>
#include <climits>

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/stream/Traces.h"
#include "core/text/Format.h"

namespace kc {

// ---- replies

bool TLecteurReponseSmtp::Ajouter(std::string_view octets) {
  if (FComplete) {
    FReste.append(octets);
    return true;
  }
  for (size_t i = 0; i < octets.size(); ++i) {
    char c = octets[i];
    FLigne.push_back(c);
    if (FLigne.size() > kLongueurLigneMax) throw Exception(rs::ClientSmtp_RS_ReponseTropLongue());
    if (c != '\n' || FLigne.size() < 2 || FLigne[FLigne.size() - 2] != '\r') continue;
    if (++FLignes > kNombreLignesMax) throw Exception(rs::ClientSmtp_RS_ReponseTropLongue());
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

std::string TLecteurReponseSmtp::Prendre() {
  std::string r = std::move(FReponse);
  FReponse.clear();
  FLignes = 0;
  FComplete = false;
  std::string reste = std::move(FReste);
  FReste.clear();
  if (!reste.empty()) Ajouter(reste);
  return r;
}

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

uint64_t Maintenant() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

std::string SansFinDeLigne(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

void VerifierAdresse(const std::string& adresse) {
  for (unsigned char c : adresse)
    if (c < 0x20 || c == 0x7F) {
      std::string visible;
      for (unsigned char d : adresse) visible.push_back(d < 0x20 || d == 0x7F ? '?' : static_cast<char>(d));
      throw Exception(Format(rs::ClientSmtp_RS_AdresseIncorrecte(), {visible}));
    }
}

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

struct TClientSmtp::TEtat {
  TypeParametresSmtp Parametres;
  TCustomTraceur* Traceur = nullptr;
  Intf<IAttenteRetourAsynchrone> Attente;
  TOptionsTlsSmtp OptionsTls;
  CURL* Curl = nullptr;
  curl_socket_t Socket = CURL_SOCKET_BAD;
  char ErreurCurl[CURL_ERROR_SIZE] = {};
  bool ReinitialisationNecessaire = false;
  bool Tls = false;
  // Tracing of libcurl's part of the dialogue.
  int LignesMasquees = 0;
  bool StartTlsEnvoye = false;
  std::string DerniereReponse;
  std::string InfoTls;  // read once the handshake is over (the session is libcurl's)
  // The waiter's exception, carried across libcurl.
  std::exception_ptr ExceptionAttente;
  TLecteurReponseSmtp Lecteur;

  void Tracer(const std::string& ligne) {
    if (Traceur) Traceur->TracerChaine(ligne);
  }
  void Fermer() {
    if (Curl) curl_easy_cleanup(Curl);
    Curl = nullptr;
    Socket = CURL_SOCKET_BAD;
    Tls = false;
  }
};

// The negotiated session in words, while libcurl holds it; empty before the handshake's end.
std::string InfoTlsDe(CURL* curl);

namespace {

int DebugCurl(CURL* curl, curl_infotype type, char* donnees, size_t taille, void* utilisateur) {
  auto* e = static_cast<TClientSmtp::TEtat*>(utilisateur);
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
      if (ligne.rfind("AUTH LOGIN", 0) == 0) {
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
      if (e->StartTlsEnvoye && ligne.rfind("220", 0) == 0) {
        e->StartTlsEnvoye = false;
        e->Tls = true;
        e->Tracer("(Négociation TLS)");
      }
    }
  }
  return 0;
}

CURLcode ContexteSsl(CURL*, void* contexte, void* utilisateur) {
  auto* e = static_cast<TClientSmtp::TEtat*>(utilisateur);
  if (!e->OptionsTls.FichierAutorites.empty()) {
    X509_STORE* magasin = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(contexte));
    if (X509_STORE_load_locations(magasin, e->OptionsTls.FichierAutorites.c_str(), nullptr) != 1)
      return CURLE_SSL_CACERT_BADFILE;
  }
  return CURLE_OK;
}

int ProgressionCurl(void* utilisateur, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* e = static_cast<TClientSmtp::TEtat*>(utilisateur);
  if (!e->Attente) return 0;
  try {
    e->Attente->Attendre();
  } catch (...) {
    e->ExceptionAttente = std::current_exception();
    return 1;
  }
  return 0;
}

}  // namespace

TClientSmtp::TClientSmtp(const TypeParametresSmtp& parametres, TCustomTraceur* traceur,
                         Intf<IAttenteRetourAsynchrone> attente, TOptionsTlsSmtp optionsTls)
    : FEtat(std::make_unique<TEtat>()) {
  FEtat->Parametres = parametres;
  FEtat->Traceur = traceur;
  FEtat->Attente = std::move(attente);
  FEtat->OptionsTls = std::move(optionsTls);
  if (SontIncomplets(parametres)) throw Exception(rs::ParametresSmtp_RS_ParametresIncomplets());
}

TClientSmtp::~TClientSmtp() { FEtat->Fermer(); }

void TClientSmtp::Tracer(const std::string& ligne) { FEtat->Tracer(ligne); }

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
    e.ErreurCurl[0] = 0;
    e.DerniereReponse.clear();
    e.LignesMasquees = 0;
    e.StartTlsEnvoye = false;
    e.InfoTls.clear();
    e.ReinitialisationNecessaire = false;
    e.Lecteur = TLecteurReponseSmtp();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_CONNECT_ONLY, 1L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, e.ErreurCurl);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, DebugCurl);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &e);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, ProgressionCurl);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &e);
    long delai = p.TimeOut == 0 ? static_cast<long>(INT_MAX) : static_cast<long>(p.TimeOut);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, delai);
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
      curl_easy_setopt(c, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
    }
    if (p.TLSImplicite) {
      e.Tls = true;
      Tracer("(Négociation TLS)");
    }
    CURLcode r = curl_easy_perform(c);
    if (r != CURLE_OK) {
      if (e.ExceptionAttente) {
        std::exception_ptr x = e.ExceptionAttente;
        e.ExceptionAttente = nullptr;
        std::rethrow_exception(x);
      }
      std::string texte = e.ErreurCurl[0] ? e.ErreurCurl : curl_easy_strerror(r);
      if (r == CURLE_OPERATION_TIMEDOUT) throw Exception(rs::ClientSmtp_RS_DelaiDepasse());
      if (r == CURLE_USE_SSL_FAILED) throw Exception(rs::ClientSmtp_RS_SansStartTls());
      if (EchecTls(r) || (e.Tls && r == CURLE_RECV_ERROR))
        throw Exception(Format(rs::SessionTLS_RS_EchecTLS(), {static_cast<int32_t>(r), texte}));
      if (!e.DerniereReponse.empty() && r != CURLE_COULDNT_CONNECT && r != CURLE_COULDNT_RESOLVE_HOST)
        throw Exception(Format(rs::ClientSmtp_RS_EchecEchange(), {e.DerniereReponse}));
      throw Exception(texte);
    }
    curl_easy_getinfo(c, CURLINFO_ACTIVESOCKET, &e.Socket);
  } catch (const Exception& x) {
    Tracer("Exception : " + x.Message());
    e.Fermer();
    throw;
  }
}

std::string TClientSmtp::GetInfoTLS() const { return FEtat->InfoTls; }

std::string InfoTlsDe(CURL* curl) {
  curl_tlssessioninfo* info = nullptr;
  if (curl_easy_getinfo(curl, CURLINFO_TLS_SSL_PTR, &info) != CURLE_OK || !info ||
      info->backend != CURLSSLBACKEND_OPENSSL || !info->internals)
    return {};
  SSL* ssl = static_cast<SSL*>(info->internals);
  if (!SSL_is_init_finished(ssl)) return {};
  std::string protocole;
  switch (SSL_version(ssl)) {
    case TLS1_2_VERSION: protocole = "SP_PROT_TLS1_2_CLIENT"; break;
    case TLS1_3_VERSION: protocole = "SP_PROT_TLS1_3_CLIENT"; break;
    default: protocole = std::string("Protocole inconnu ") + SSL_get_version(ssl);
  }
  const SSL_CIPHER* chiffre = SSL_get_current_cipher(ssl);
  int bits = 0;
  if (chiffre) SSL_CIPHER_get_bits(chiffre, &bits);
  return "Protocole : " + protocole + ", Algorithme : " + (chiffre ? SSL_CIPHER_get_name(chiffre) : "?") + " (" +
         std::to_string(bits) + ")";
}

void TClientSmtp::Attendre(uint64_t debut) {
  TEtat& e = *FEtat;
  uint32_t limite = e.Parametres.TimeOut;
  uint64_t ecoule = Maintenant() - debut;
  if (limite != 0 && ecoule > limite) throw Exception(rs::ClientSmtp_RS_DelaiDepasse());
  int attente = 100;
  if (limite != 0 && limite - ecoule < 100) attente = static_cast<int>(limite - ecoule) + 1;
  pollfd pf{static_cast<int>(e.Socket), POLLIN, 0};
  ::poll(&pf, 1, attente);
  if (e.Attente) e.Attente->Attendre();
}

std::string TClientSmtp::LireReponse() {
  TEtat& e = *FEtat;
  uint64_t debut = Maintenant();
  char tampon[65536];
  while (!e.Lecteur.Complete()) {
    size_t n = 0;
    CURLcode r = curl_easy_recv(e.Curl, tampon, sizeof tampon, &n);
    if (r == CURLE_AGAIN) {
      Attendre(debut);
      continue;
    }
    if (r != CURLE_OK || n == 0) throw Exception(rs::ClientSmtp_RS_Deconnecte());
    e.Lecteur.Ajouter(std::string_view(tampon, n));
    debut = Maintenant();
  }
  std::string reponse = SansFinDeLigne(e.Lecteur.Prendre());
  Tracer("<< " + reponse);
  return reponse;
}

std::string TClientSmtp::Commande(const std::string& ligne, const char* code, bool masquer) {
  TEtat& e = *FEtat;
  if (!e.Curl) throw Exception(rs::ClientSmtp_RS_Deconnecte());
  Tracer(masquer ? ">> ****" : ">> " + ligne);
  std::string envoi = ligne + "\r\n";
  size_t fait = 0;
  uint64_t debut = Maintenant();
  while (fait < envoi.size()) {
    size_t n = 0;
    CURLcode r = curl_easy_send(e.Curl, envoi.data() + fait, envoi.size() - fait, &n);
    if (r == CURLE_AGAIN) {
      uint32_t limite = e.Parametres.TimeOut;
      if (limite != 0 && Maintenant() - debut > limite) throw Exception(rs::ClientSmtp_RS_DelaiDepasse());
      pollfd pf{static_cast<int>(e.Socket), POLLOUT, 0};
      ::poll(&pf, 1, 100);
      if (e.Attente) e.Attente->Attendre();
      continue;
    }
    if (r != CURLE_OK) throw Exception(rs::ClientSmtp_RS_Deconnecte());
    fait += n;
    debut = Maintenant();
  }
  std::string reponse = LireReponse();
  if (code && reponse.compare(0, 3, code) != 0) throw Exception(Format(rs::ClientSmtp_RS_EchecEchange(), {reponse}));
  return reponse;
}

void TClientSmtp::Envoyer(const std::string& donnees, const std::vector<std::string>& destinataires) {
  TEtat& e = *FEtat;
  // Addresses go into commands: a control character could add one.
  for (const std::string& d : destinataires) VerifierAdresse(d);
  if (destinataires.empty()) throw Exception(rs::ClientSmtp_RS_SansDestinataire());
  try {
    if (e.ReinitialisationNecessaire) Commande("RSET", nullptr);
    e.ReinitialisationNecessaire = true;
    Commande("MAIL FROM: <" + e.Parametres.AdresseExpediteur + ">", "250");
    for (const std::string& d : destinataires) Commande("RCPT TO: <" + d + ">", "250");
    Commande("DATA", "354");
    Commande(DonneesSmtpEchappees(donnees), "250");
  } catch (Exception& x) {
    e.ReinitialisationNecessaire = true;
    std::string prefixe;
    if (destinataires.size() == 1) {
      prefixe = Format(rs::ClientSmtp_RS_NonDelivreUn(), {destinataires[0]});
    } else {
      prefixe = rs::ClientSmtp_RS_NonDelivrePlusieurs();
      for (const std::string& d : destinataires) prefixe += "\r\n\t" + d;
    }
    x.SetMessage(prefixe + "\r\n" + x.Message());
    Tracer("Exception : " + x.Message());
    throw;
  }
}

void TClientSmtp::FinSessionSmtp() noexcept {
  TEtat& e = *FEtat;
  try {
    if (e.Curl) Commande("QUIT", "221");
  } catch (const Exception& x) {
    Tracer("Exception ignorée : " + x.Message());
  } catch (...) {
  }
  if (e.Tls && e.Curl) Tracer("(Fin TLS)");
  e.Fermer();
}

void TClientSmtp::Tester() {
  DebutSessionSmtp();
  try {
    Commande("MAIL FROM: <" + FEtat->Parametres.AdresseExpediteur + ">", "250");
  } catch (const Exception& x) {
    Tracer("Exception : " + x.Message());
    FinSessionSmtp();
    throw;
  }
  FinSessionSmtp();
}

}  // namespace kc
