#pragma once
// The generic HTTP server of the web service. The listener (platform/
// ServeurHttp.h) does the I/O on its own thread; this server takes every
// decision on the main thread, one request at a time: each request is handed
// over twice, when its headers have arrived (VerifierEntetes) and when its
// body has been read (TraiterRequete). The main loop polls the server when it
// is idle (an application service of trigger dsiIdle).
// A handler that waits for the data server's reply runs the main loop, which
// polls the server again: that inner pass goes on with the hand-overs already
// taken and the new ones, so reads and documents are answered while a change
// waits. A request of the inner pass that would send to the data server while
// another send waits is not run to its end there (TSuiviEnvois puts its send
// off before anything leaves): its answer is forgotten and it runs again from
// the start once no send waits, the put-off requests in their order of
// arrival and before the newer ones; one whose client has gone meanwhile is
// dropped, never run. So changes still run one at a time, in order.
// With request threads (SetFilsRequetes), the listener runs that many I/O
// threads, each handling its connections' hand-overs itself while the main
// thread shares its data with them for reading (platform/PartageLectures.h):
// they run between the main thread's messages. A request that would send to the data server (a change) is put
// off there before anything leaves and handed to the main thread, which runs
// it from the start, in order of arrival after every request that came
// before it; so changes still run on the main thread one at a time, and in
// order. The handlers must then be safe to run on several threads at once.
// The server knows nothing of SOAP: a subclass makes its own exchanges and
// overrides the handlers.

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "app/ServicesApplication.h"
#include "core/base/Exception.h"
#include "core/object/Interface.h"
#include "core/rpc/InvocateurMultiple.h"
#include "platform/ServeurHttp.h"

namespace kc {

// Known request headers, by name ("Cache-Control" ... "User-Agent").
enum class TypeEnteteRequeteHttp : uint8_t {
  CacheControl, Connection, Date, KeepAlive, Pragma, Trailer, TransferEncoding, Upgrade, Via, Warning,
  Allow, ContentLength, ContentType, ContentEncoding, ContentLanguage, ContentLocation, ContentMd5,
  ContentRange, Expires, LastModified, Accept, AcceptCharset, AcceptEncoding, AcceptLanguage,
  Authorization, Cookie, Expect, From, Host, IfMatch, IfModifiedSince, IfNoneMatch, IfRange,
  IfUnmodifiedSince, MaxForwards, ProxyAuthorization, Referer, Range, Te, Translate, UserAgent,
};
inline constexpr int kNombreEntetesRequeteHttp = 41;

// Known response headers, by name; the first twenty are those of requests.
enum class TypeEnteteReponseHttp : uint8_t {
  CacheControl, Connection, Date, KeepAlive, Pragma, Trailer, TransferEncoding, Upgrade, Via, Warning,
  Allow, ContentLength, ContentType, ContentEncoding, ContentLanguage, ContentLocation, ContentMd5,
  ContentRange, Expires, LastModified, AcceptRanges, Age, ETag, Location, ProxyAuthenticate, RetryAfter,
  Server, SetCookie, Vary, WwwAuthenticate,
};
inline constexpr int kNombreEntetesReponseHttp = 30;

// The response headers outside the known ones.
enum TypeAutreEnteteReponseHttp : uint8_t { erhProxyConnection, erhContentDisposition };

const char* NomEnteteRequeteHttp(TypeEnteteRequeteHttp entete);
const char* NomEnteteReponseHttp(TypeEnteteReponseHttp entete);
const char* NomAutreEnteteReponseHttp(TypeAutreEnteteReponseHttp entete);

// The listener stopped: "Arrêt du serveur HTTP (0x%0:.8x) : %1:s." with the
// code and the system's text, then "\r\n" and the complement when there is one.
class EExceptionServeurHttp : public Exception {
 public:
  // The system's text of an errno code.
  EExceptionServeurHttp(int64_t code, std::string_view complement);
  EExceptionServeurHttp(int64_t code, std::string_view texteSysteme, std::string_view complement);
  int64_t Code() const { return FCode; }
  [[noreturn]] void Lever() const override { throw *this; }

 private:
  int64_t FCode;
};

// One request and its response. Header values are read as Windows-1252; the
// reason phrase and the response headers are written as US-ASCII (code page
// 20127). Explicitly owned: the server's factory makes and frees it.
class TEchangeServeurHttp : public TObjetInterfacable, public platform::TEchangeHttp {
 public:
  TEchangeServeurHttp();

  const platform::TRequeteRecueHttp& Requete() const { return RequeteRecue; }
  uint64_t IdRequete() const { return RequeteRecue.IdRequete; }
  // The value of a known request header (several of one name joined by
  // ", "), empty when absent.
  std::string EnteteConnu(TypeEnteteRequeteHttp entete) const;
  // The value of the first header outside the known ones whose name equals
  // `nom` (case ignored), empty when absent.
  std::string EnteteInconnu(std::string_view nom) const;
  // The Accept header holds "application/xhtml+xml" (case counts).
  bool AccepteXhtml() const;
  // The request body (bytes).
  const std::string& CorpsRequete() const { return RequeteRecue.Corps; }

  void SetStatut(uint16_t code, std::string_view raison);
  uint16_t Statut() const { return ReponseAEnvoyer.Statut; }
  void SetEnteteReponse(TypeEnteteReponseHttp entete, std::string_view valeur);
  // The value set (US-ASCII bytes), empty when none.
  const std::string& EnteteReponse(TypeEnteteReponseHttp entete) const;
  void SetAutreEnteteReponse(TypeAutreEnteteReponseHttp entete, std::string_view valeur);
  // Stores the body and sets Content-Length (its length in decimal) and
  // Content-Type.
  void SetCorpsReponse(std::string octets, std::string_view typeContenu);
  // The same with a body shared by many answers (a document): sent from
  // where it is, never copied.
  void SetCorpsReponsePartage(std::shared_ptr<const std::string> octets, std::string_view typeContenu);
  const std::string& CorpsReponse() const {
    return ReponseAEnvoyer.CorpsPartage ? *ReponseAEnvoyer.CorpsPartage : ReponseAEnvoyer.Corps;
  }
  // 500 "Internal Server Error" with an XHTML page holding the message.
  void RepondreErreurInterne(std::string_view message);
  // Forgets the response set (status, reason, headers but Server, body) for
  // the request to be handled again; keeps FermerApresReponse.
  void OublierReponse();

  bool FermerApresReponse() const { return ReponseAEnvoyer.Fermer; }
  void SetFermerApresReponse(bool fermer) { ReponseAEnvoyer.Fermer = fermer; }
  // Headers stage: read the body but keep none of it.
  void SetIgnorerCorps(bool ignorer) { IgnorerCorps = ignorer; }

  // Puts the response headers in the listener's form, known ones in their
  // order, then the other ones that are set. Done before the response leaves.
  void PreparerReponse();

 private:
  friend class TServeurHttp;
  std::array<std::string, kNombreEntetesReponseHttp> FEntetesReponse;
  std::array<std::string, 2> FAutresEntetes;
  // Counted among the server's sends in progress (TServeurHttp::NoterEnvoi).
  bool FEnvoiCompte = false;
};

// The exchange factory of a server.
struct IFabriqueEchangesServeurHttp : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{3DD3444B-0E4C-4F8F-A1E0-D97DCC28E159}");
  virtual TEchangeServeurHttp* CreerEchange() = 0;
  virtual void LibererEchange(TEchangeServeurHttp* echange) = 0;
};

using TypeProcSurExceptionServeurHttp = TPointeurMethode<void(const std::string&)>;
using TypeProcSurActivationServeurHttp = TPointeurMethode<void()>;

class TServeurHttp : public TImplemente<TServiceNorvelNonReentrant, IFabriqueEchangesServeurHttp>,
                     private platform::IProprietaireEcouteHttp {
 public:
  // The prefix "http[s]://host:port/path/" ("+" as host: every address).
  // Explicitly owned (Free()); made by Nouveau, which registers it as an
  // application service (dsiIdle, psiIndifferent), activated at once when
  // asked.
  TServeurHttp(std::string prefixe, bool activer);
  // Stops, then leaves the application services.
  ~TServeurHttp() override;

  void SetUrl(std::string prefixe);
  const std::string& Url() const { return FPrefixe; }
  // The path of the prefix ("/" when it names no folder).
  const std::string& CheminPrefixe() const { return FCheminPrefixe; }
  // When the path begins with the prefix's path (case ignored), removes it
  // and answers true; otherwise leaves it.
  bool RetirerPrefixe(std::string& chemin) const;

  // Active while a listener exists (from SetActif(true) until it is stopped
  // or found dead by the poll).
  bool EstActif() override { return FEcouteur != nullptr; }
  // Starting reads the https files from the machine settings; a prefix that
  // cannot be read raises EExceptionServeurHttp at once, every failure to
  // listen is reported by the poll (failure event, SurExceptionEcoute).
  // Stopping answers 503 to the requests still queued (ArreterEcouteur).
  void SetActif(bool actif) override;

  Intf<IInvocateurMultiple<TypeProcSurExceptionServeurHttp>> GetSurException() { return FSurException; }
  Intf<IInvocateurMultiple<TypeProcSurActivationServeurHttp>> GetSurActivation() { return FSurActivation; }
  const std::string& ValeurServeur() const { return FValeurServeur; }

  // Bounds of the requests, taken at the next start: headers (64 KiB by
  // default; beyond: 431), body (32 MiB by default; beyond: 413 with the
  // given text as plain UTF-8 body; empty text: a default sentence).
  void SetTailleMaxEntetes(size_t octets) { FTailleMaxEntetes = octets; }
  void SetTailleMaxCorps(uint64_t octets, std::string texte413 = {});
  // Each wait on a client (120 s by default); a request's headers, and its
  // body, are each read within it.
  void SetDelaiClient(std::chrono::milliseconds delai) { FDelaiClient = delai; }
  // Connections open at once, overall and per client address (0: from the
  // descriptor limit, platform::BornesConnexionsParDefaut); bytes of request
  // bodies held at once (0: four times the body bound). Taken at the next start.
  void SetConnexionsMax(size_t total, size_t parAdresse) {
    FConnexionsMax = total;
    FConnexionsMaxParAdresse = parAdresse;
  }
  void SetOctetsCorpsMax(uint64_t octets) { FOctetsCorpsMax = octets; }
  // Bytes of the answers being sent that the connections hold of their own
  // (a shared body counts nothing), overall and the own body of one answer
  // that may still go beyond (0: 256 MiB and 4 MiB); see platform/
  // ServeurHttp.h, "Answers held". Taken at the next start.
  void SetOctetsSortieMax(uint64_t total, uint64_t parConnexion) {
    FOctetsSortieMax = total;
    FOctetsSortieMaxParConnexion = parConnexion;
  }
  // Those bytes now (0 while not listening).
  uint64_t OctetsSortieTenus() const;

  // Threads that handle the requests beside the main thread (0, the
  // default: every request on the main thread). Taken at the next start.
  void SetFilsRequetes(unsigned nombre) { FNombreFils = nombre; }
  unsigned FilsRequetes() const { return FNombreFils; }

  // The port listened on (0 while not listening).
  uint16_t PortEcoute() const;
  // Hand-overs waiting for the poll.
  size_t RemisesEnAttente() const;

  // IFabriqueEchangesServeurHttp: called on the listener's thread.
  TEchangeServeurHttp* CreerEchange() override;
  void LibererEchange(TEchangeServeurHttp* echange) override;

  void AfterConstruction() override;

  // The poll may run inside a handler's wait (an inner pass, see above).
  bool Entrer() override {
    ++FPasses;
    return true;
  }
  void Sortir() override { --FPasses; }
  // Requests put off, waiting for no send to wait.
  size_t RequetesDifferees() const { return FDifferees.size(); }

 protected:
  // The poll: a dead listener first, then the start of listening, then the
  // hand-overs: the put-off ones first when no send waits, then the others
  // in order.
  bool ExecuterService() override;
  // Headers stage: a status set here is sent at once, without reading the body.
  virtual void VerifierEntetes(TEchangeServeurHttp& echange);
  // Request stage: fills the response.
  virtual void TraiterRequete(TEchangeServeurHttp& echange);
  // On a request thread, before it takes its share of the base, for a
  // request whose body is read already: work on the request alone (reading
  // the body) that the stages then find done. It touches nothing the main
  // thread writes; what it raises is ignored (the stages then do the work).
  virtual void PreparerHorsPartage(TEchangeServeurHttp& echange);
  // The listener died (after the failure event). Raises the exception again.
  virtual void SurExceptionEcoute(const EExceptionServeurHttp& exception);
  // The listener listens (after the activation event).
  virtual void SurEcouteActivee();

 private:
  platform::TEchangeHttp* CreerEchangeHttp() override;
  void LibererEchangeHttp(platform::TEchangeHttp* echange) noexcept override;
  void ReveillerHttp() noexcept override;
  platform::TConfigurationEcouteHttp Configuration() const;
  // Runs the handler of the stage; an Exception becomes the 500 page.
  void Traiter(platform::TEtapeHttp etape, TEchangeServeurHttp& echange);
  // One hand-over: handled and given back, or dropped (false); or put off
  // (true: still held by remise, its answer forgotten). With `rendre`
  // false a handled one is left in remise, answer ready, for the caller to
  // give back (Terminer) once it no longer shares the main thread's data.
  bool TraiterRemise(platform::TRemiseHttp& remise, bool differee, bool rendre = true);
  // The request threads: the listener's I/O threads, which handle the
  // hand-overs themselves (TraiterSurFilEcoute).
  struct TFils;
  void DemarrerFils();
  void ArreterFils();
  bool TraiterSurFilEcoute(platform::TRemiseHttp remise) noexcept override;
  // Stops the listener (giving the data up meanwhile when threads share it),
  // then the sharing.
  void FermerEcouteur();
  // Main thread: the requests the threads put off, in order, into FDifferees.
  void ReprendreDiffereesDesFils();
  // Answers 503 to a hand-over that will not be handled (the stop).
  void RefuserRemise(platform::TRemiseHttp& remise);
  // The stop of the listener: the hand-overs still queued are answered 503
  // rather than dropped, and the responses given back are left a short
  // while (kAttenteEnvoisArret) to leave before the listener stops.
  void ArreterEcouteur();
  void NoterEnvoi(TEchangeServeurHttp& echange);
  static constexpr std::chrono::milliseconds kAttenteEnvoisArret{2000};
  // How many exchanges were given back with a response and not yet freed by
  // the listener (it frees them once sent, on its thread). Counted without a
  // lock, as every answer is; the last one freed wakes the stop's wait.
  std::mutex FVerrouEnvois;
  std::condition_variable FEnvoisFinis;
  std::atomic<size_t> FEnvoisEnCours{0};

  std::string FPrefixe;
  std::string FCheminPrefixe = "/";
  std::string FValeurServeur;
  bool FActiverALaCreation;
  size_t FTailleMaxEntetes = 64 * 1024;
  uint64_t FTailleMaxCorps = 32 * 1024 * 1024;
  std::string FTexte413;
  std::chrono::milliseconds FDelaiClient{120000};
  size_t FConnexionsMax = 0;
  size_t FConnexionsMaxParAdresse = 0;
  uint64_t FOctetsCorpsMax = 0;
  uint64_t FOctetsSortieMax = 0;
  uint64_t FOctetsSortieMaxParConnexion = 0;
  std::unique_ptr<platform::TEcouteurHttp> FEcouteur;
  // Hand-overs taken from the listener and not yet handled (an inner pass
  // goes on with them), and the requests put off.
  std::deque<platform::TRemiseHttp> FRemises;
  std::deque<platform::TRemiseHttp> FDifferees;
  int32_t FPasses = 0;
  unsigned FNombreFils = 0;
  std::unique_ptr<TFils> FFils;
  Intf<IInvocateurMultiple<TypeProcSurExceptionServeurHttp>> FSurException;
  Intf<IInvocateurMultiple<TypeProcSurActivationServeurHttp>> FSurActivation;
};

}  // namespace kc
