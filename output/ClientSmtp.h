#pragma once
// TClientSmtp: one SMTP session for many messages, over libcurl.
//
// libcurl carries the connection: TCP, implicit TLS ("smtps://" when
// TLSImplicite), the greeting, EHLO, the STARTTLS upgrade (unless
// IgnorerStartTls) and AUTH LOGIN; it hands the connection over
// (CURLOPT_CONNECT_ONLY) and the transaction commands (RSET, MAIL FROM,
// RCPT TO, DATA, QUIT) are written and their replies read here, on that
// connection. Every command and reply is traced (">> ", "<< "), the AUTH
// LOGIN identifier and password as ">> ****".
//
// TLS: TLS 1.2 at least, the server's chain checked against the system's
// authorities plus an optional authority file, the host name checked; a
// client certificate only from configured files. With authentication and
// without IgnorerStartTls, a server that offers no STARTTLS is refused
// before the credentials are sent.
//
// Time-out: each reply arrives whole within TimeOut milliseconds of the
// start of its wait, however slowly its bytes come (0: no limit). With a
// waiter, its Attendre runs at least every 100 ms while the session waits
// (libcurl's part included); its EAbort ends the session.
//
// Recipient filter: when the sender's address lies in one of the maker's own
// mail domains (DefinirDomainesInternesSmtp; none by default), each
// recipient outside them is kept only when the user confirms it (OK) through
// the message handlers; without a handler the answer is Annuler.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "clientserver/transport/RequetesHttp.h"
#include "output/ParametresSmtp.h"

namespace kc {

class TCustomTraceur;

// The files of the TLS policy (empty: none).
struct TOptionsTlsSmtp {
  std::string FichierAutorites;        // PEM authorities added to the system's
  std::string FichierCertificatClient; // PEM client certificate
  std::string FichierCleClient;        // its PEM private key
};

// Reads one SMTP reply from the bytes as they arrive: complete at the line
// "ddd " (or "ddd") ended by CR LF; a line "ddd-" announces more. Lines and
// replies are bounded: beyond, "La réponse du serveur SMTP dépasse la taille
// admise." is raised.
class TLecteurReponseSmtp {
 public:
  static constexpr size_t kLongueurLigneMax = 4096;
  static constexpr size_t kNombreLignesMax = 200;

  // Adds bytes; true once the reply is complete. Bytes after the reply's end
  // are kept for the next one.
  bool Ajouter(std::string_view octets);
  // The complete reply (its lines with their CR LF) and forgets it.
  std::string Prendre();
  bool Complete() const { return FComplete; }

 private:
  std::string FReponse;   // complete lines of the reply under way
  std::string FLigne;     // the line under way
  std::string FReste;     // bytes after a complete reply
  size_t FLignes = 0;
  bool FComplete = false;
};

// The negotiated session of an OpenSSL connection (an SSL*) in words:
// "Protocole : " and SP_PROT_TLS1_2_CLIENT (or the other protocol names),
// then " / " and the cipher, the hash and the key exchange, each as its
// CALG_ name when it is one of CALG_RC2, CALG_AES_128, CALG_RC4; CALG_MD5,
// CALG_SHA; CALG_RSA_KEYX, CALG_DH_EPHEM, else its label and OpenSSL's name,
// each followed by its strength in bits between square brackets.
std::string InfoTlsOpenSsl(const void* ssl);

// The maker's own mail domains, as "@domain" or "domain": an address is
// inside when the part after its "@" is one of them, without regard to ASCII
// case (a sub-domain is not inside); empty by default.
void DefinirDomainesInternesSmtp(std::vector<std::string> domaines);
std::vector<std::string> DomainesInternesSmtp();

// Dot-stuffing of the data: a dot at the start of any line (the first one
// included) doubled; then the ending dot.
std::string DonneesSmtpEchappees(std::string_view donnees);

class TClientSmtp {
 public:
  // Raises "Les paramètres d'envoi des e-mails sont incomplets." when the
  // settings are incomplete.
  TClientSmtp(const TypeParametresSmtp& parametres, TCustomTraceur* traceur,
              Intf<IAttenteRetourAsynchrone> attente = nullptr, TOptionsTlsSmtp optionsTls = {});
  ~TClientSmtp();
  TClientSmtp(const TClientSmtp&) = delete;
  TClientSmtp& operator=(const TClientSmtp&) = delete;

  // Connects, greets, upgrades and authenticates.
  void DebutSessionSmtp();
  // One mail transaction: the complete message, and its envelope recipients.
  void Envoyer(const std::string& donnees, const std::vector<std::string>& destinataires);
  // QUIT and disconnects; never raises.
  void FinSessionSmtp() noexcept;
  // Session, MAIL FROM, end of session.
  void Tester();

  // The negotiated TLS session in words; empty without TLS.
  std::string GetInfoTLS() const;

  struct TEtat;

 private:
  std::string Commande(const std::string& ligne, const char* code, bool masquer = false);
  std::string CommandeSurSession(const std::string& ligne, const char* code, bool masquer);
  std::string LireReponse();
  void Attendre(uint64_t debut);
  void Tracer(const std::string& ligne);

  std::unique_ptr<TEtat> FEtat;
};

}  // namespace kc
