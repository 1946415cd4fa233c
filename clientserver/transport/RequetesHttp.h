#pragma once
// The program's HTTP client: one shared session per kind (synchronous,
// asynchronous) with its proxy settings, a client per server and port, and
// requests on it, synchronous or run off the main thread while the main loop
// keeps turning. Errors are EExceptionWinhttp with French messages.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/AttenteRetourAsynchrone.h"
#include "core/base/Exception.h"
#include "core/object/Interface.h"
#include "core/object/ObjetInterfacable.h"
#include "platform/ClientHttp.h"

namespace kc {

struct ICertificat;

// A failed HTTP exchange: with a code, "Échec de la requête http (0x%.8x) :
// text" (libcurl's code and detailed text, "Erreur non précisée." when none);
// without, "Échec de la requête http".
class EExceptionWinhttp : public Exception {
 public:
  EExceptionWinhttp();
  EExceptionWinhttp(int32_t code, const std::string& texte);
  bool ACode() const { return FACode; }
  int32_t Code() const { return FCode; }
  [[noreturn]] void Lever() const override { throw *this; }

 private:
  bool FACode = false;
  int32_t FCode = 0;
};

// The proxy settings of the sessions: GenreConfig 0 the system's (the
// environment), 1 none, 3 the named proxy ServeurProxy and the bypass list
// PasDeProxyPour.
struct TypeInfoProxyHttp {
  uint32_t GenreConfig = 0;
  std::string ServeurProxy;
  std::string PasDeProxyPour;
};

inline constexpr const char* kCleProxyMachine = "Software\\Norvel\\Kaleidochrone\\Proxy http";
// The machine's extra certificate authorities for https (key
// kCleProxyMachine, text value "FichierAutorites": a PEM file of at most
// kTailleMaxFichierAutorites bytes), trusted besides the system's.
inline constexpr const char* kValeurFichierAutorites = "FichierAutorites";
inline constexpr size_t kTailleMaxFichierAutorites = 1024 * 1024;

// Told when the proxy settings change.
struct IAbonneReinitWinhttp : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{A7D3F190-2C5B-4E68-B4A1-5E9C07D8F326}");
  virtual void SurReinitParamWinhttp() = 0;
};

// The process-wide sessions (class operations only), made on first use.
class TSingletonSessionWinHttp {
 public:
  TSingletonSessionWinHttp() = delete;
  static platform::TPartageHttp& GetSession(bool asynchrone);
  static TypeInfoProxyHttp InfoProxy();
  // The machine's proxy (machine settings, key kCleProxyMachine, text values
  // "ServeurProxy" and "PasDeProxyPour"): what GenreConfig 0 uses before the
  // environment. GenreConfig 3 when a proxy is set, else 0.
  static TypeInfoProxyHttp ProxyMachine();
  // Writes it (an empty proxy removes it); false when the settings could not
  // be written.
  static bool EcrireProxyMachine(const TypeInfoProxyHttp& infoProxy);
  // The PEM text of the machine's extra authorities; empty when none is set
  // or the file is missing, unreadable or above the bound.
  static std::string AutoritesSupplementaires();
  // Stores the settings (later requests use them) and tells every subscriber;
  // their exceptions are ignored.
  static void Reinitialiser(const TypeInfoProxyHttp& infoProxy);
  static void AbonnerPourReinit(const Intf<IAbonneReinitWinhttp>& abonne);
  static void DesabonnerPourReinit(const Intf<IAbonneReinitWinhttp>& abonne);
};

// A client of one server and port; asynchronous when a waiter is given.
class TClientHttp {
 public:
  TClientHttp(Intf<IAttenteRetourAsynchrone> attente, std::string serveur, uint16_t portTcp,
              platform::TPartageHttp* session = nullptr);
  const std::string& Serveur() const { return FServeur; }
  uint16_t PortTcp() const { return FPortTcp; }
  const Intf<IAttenteRetourAsynchrone>& Attente() const { return FAttente; }
  platform::TPartageHttp& Session() const { return *FSession; }

 private:
  Intf<IAttenteRetourAsynchrone> FAttente;
  std::string FServeur;
  uint16_t FPortTcp;
  platform::TPartageHttp* FSession;
};

// One request on a client. Limits by default: connection 60 s, 30 s without
// progress while sending or receiving, an answer of 32 MiB at most.
class TRequeteHttp {
 public:
  // How many times a request is sent when its answer asks to send it again.
  static constexpr int kEnvoisMax = 3;

  TRequeteHttp(TClientHttp& client, std::string methode, std::string paramUrl, bool https, bool pragmaNoCache,
               std::string versionHttp = "HTTP/1.1");
  virtual ~TRequeteHttp() = default;
  TRequeteHttp(const TRequeteHttp&) = delete;
  TRequeteHttp& operator=(const TRequeteHttp&) = delete;

  // Sends the body with the extra headers (lines separated by CR LF) and
  // collects the whole answer; raises EExceptionWinhttp, EAbort when the
  // asynchronous wait is interrupted, and (verifierVersionHttp) the
  // explanation of a proxy that refused Windows authentication over HTTP/1.0.
  void Executer(const std::string& donnees, const std::string& entetesSupplementaires, bool verifierVersionHttp);

  void AjouterCertificatClient(const Intf<ICertificat>& certificat);
  // Cookies are never kept by this client: nothing to do.
  void DesactiverCookies() {}
  // In milliseconds; resolution and connection make the connection limit,
  // the longer of send and receive the inactivity limit (0: none).
  void AffecterTimeOuts(int32_t resolution, int32_t connexion, int32_t envoi, int32_t reception);
  // In milliseconds, the whole exchange, connection included (0: none, the
  // default): an answer that trickles in cannot hold the request longer.
  void SetDelaiTotal(int32_t delai) { FTransfert.DelaiTotalMs = delai > 0 ? long(delai) : 0L; }
  void SetTailleMaxReponse(size_t taille) { FTransfert.TailleMaxCorps = taille; }
  // A flag that stops the transfer when set (any thread).
  void SetInterruption(const std::atomic<bool>* interrompre) { FInterrompreExterne = interrompre; }
  // Proxy settings of this request alone, in place of the shared sessions'
  // (a test of candidate settings).
  void SetInfoProxy(const TypeInfoProxyHttp& infoProxy) { FInfoProxy = infoProxy; }

  const std::string& VersionReponse() const { return FResultat.Version; }
  std::string StatutReponse() const { return FResultat.Statut ? std::to_string(FResultat.Statut) : std::string(); }
  const std::string& StrStatutReponse() const { return FResultat.TexteStatut; }
  const std::string& TypeMimeReponse() const { return FResultat.TypeContenu; }
  const std::string& TousLesEntetesReponse() const { return FResultat.Entetes; }
  const std::string& Reponse() const { return FResultat.Corps; }
  const std::string& Url() const { return FTransfert.Url; }

  // The explanation of a 407 from an HTTP/1.0 proxy asking NTLM ("" when the
  // answer is not that one).
  static std::string ExplicationVersionHttp(const std::string& versionAttendue, const std::string& version,
                                            const std::string& statut, const std::string& entetes);

 protected:
  // One exchange (a seam for tests); runs on the secondary thread in
  // asynchronous mode.
  virtual platform::TResultatTransfertHttp Transferer(const platform::TTransfertHttp& transfert);
  // The answer asks to send the request again (the server dropped a reused
  // connection without answering).
  static bool DemandeRenvoi(const platform::TResultatTransfertHttp& resultat);

 private:
  platform::TResultatTransfertHttp Envoyer(const platform::TTransfertHttp& transfert);

  TClientHttp& FClient;
  std::string FVersionHttpAttendue;
  platform::TTransfertHttp FTransfert;
  platform::TResultatTransfertHttp FResultat;
  const std::atomic<bool>* FInterrompreExterne = nullptr;
  std::optional<TypeInfoProxyHttp> FInfoProxy;
};

}  // namespace kc
