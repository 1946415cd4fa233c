#pragma once
// The HTTP server of the SOAP web service. GET serves the WSDL documents (the
// full one, its two variants and the reduced document of each port type in
// the three forms) and the pages; POST is authenticated with HTTP Basic
// against the credentials of the server's data-server session, size-checked,
// and dispatched by its SOAP action to the operation class registered for the
// interface. Failures before dispatch are plain-text answers; a failure
// outside the operations (an unknown version, a failed conversion) is a SOAP
// fault with status 200, in SOAP 1.1 for a SOAP 1.1 caller.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "core/crypto/LoginChiffre.h"
#include "webservice/CompatibiliteSvcW.h"
#include "webservice/DocumentWsdl.h"
#include "webservice/PageDebogageSvcW.h"
#include "webservice/RequeteSoapLue.h"
#include "webservice/ServeurHttpEchanges.h"

namespace kc {

// The main window's callback.
struct ICallbackServeurHttpSvcW : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{A5129916-4A3D-406D-8D1E-DD1B149D4DD1}");
  virtual void ServiceWebDemarre() = 0;
  virtual void ServiceWebArrete() = 0;
};

class TEchangeSvcW : public TEchangeServeurHttp {
 public:
  std::string ActionSoap;      // the action with its version segment removed
  std::string CleVersion;      // the version segment, empty when none
  bool Repondre401 = false;    // answer 401 once the body is read
  // The body read by the request thread before its share (PreparerHorsPartage).
  std::optional<TRequeteSoapLue> RequeteLue;
};

class TServeurHttpSvcW : public TServeurHttp {
 public:
  // Loads the documents, builds the variants and the paths, the filters.
  // Explicitly owned (Free()); made with Nouveau. Not active.
  explicit TServeurHttpSvcW(Intf<ICallbackServeurHttpSvcW> callback);
  ~TServeurHttpSvcW() override;

  // The text put in place of "{UrlPublique}"; a final "/" is added when missing.
  void SetUrlPublique(std::string url);
  const std::string& UrlPublique() const { return FUrlPublique; }
  // Settings of the web service, read when it is started. The machine
  // setting "FilsRequetes" of its key (0 to 256), when present, replaces the
  // count of request threads (SetFilsRequetes).
  void SetDiffererErreur401(bool v) { FDiffererErreur401 = v; }
  void SetAppliquerTailleLimite(bool v) { FAppliquerTailleLimite = v; }
  void SetTailleLimite(int32_t kilooctets) { FTailleLimite = kilooctets; }
  // The cap of every body when the limit does not apply (32 MiB by default).
  void SetTailleMaxCorpsServeur(uint64_t octets) { FTailleMaxCorpsServeur = octets; }
  // The bounds of a SOAP request (TLimitesSoap's defaults unless set). When
  // the web service starts, the machine settings of its key may replace the
  // count of elements ("ElementsMaxRequete") and the attributes of one
  // element ("AttributsMaxElement"), each by a value of at least 1.
  void SetLimitesSoap(const TLimitesSoap& limites) { FLimitesSoap = limites; }
  const TLimitesSoap& LimitesSoap() const { return FLimitesSoap; }
  // The language of the pages and redirections (the application's by default).
  void SetLangue(TypeLanguePage langue) { FLangue = langue; }

  // The credentials of the data-server session. Until they are given (and
  // while the password is empty) every POST is refused with 403.
  void DefinirIdentifiants(const TypeLoginChiffre& login, const TypeMotDePasseChiffre& motDePasse);
  // The value of an Authorization header: "Basic " and the Base64 (strict)
  // of "login:password" (read as Windows-1252), compared in constant time.
  bool VerifierAutorisation(std::string_view entete) const;

  // Sets the body cap, then starts or stops listening.
  void SetActif(bool actif) override;

  const TDocumentWsdl& DocumentNatif() const { return FDocumentNatif; }
  // The document of a lower-case path ("wsdl/ikcsvcwadmin"), "{UrlPublique}"
  // still in it; null when the path serves none.
  const std::string* DocumentDeChemin(std::string_view chemin) const;
  TCompatibiliteSvcW& Compatibilite() { return *FCompatibilite; }

  // The hand-built fault: SOAP 1.2 (application/soap+xml), or SOAP 1.1 (text/xml).
  static std::string FauteSoapServeur(std::string_view message, bool soap12);

  TEchangeServeurHttp* CreerEchange() override;

 protected:
  void VerifierEntetes(TEchangeServeurHttp& echange) override;
  void TraiterRequete(TEchangeServeurHttp& echange) override;
  // Reads the SOAP body of an authenticated-looking POST ahead.
  void PreparerHorsPartage(TEchangeServeurHttp& echange) override;
  void SurExceptionEcoute(const EExceptionServeurHttp& exception) override;
  void SurEcouteActivee() override;

 private:
  void VerifierEntetesPost(TEchangeSvcW& echange);
  // The Basic credentials of POST and of the debug page: none gives 401 with
  // the realm (or, when `differer401`, marks it for after the body), wrong
  // ones 403 and close. True when the request is answered (or marked).
  bool RefuserSansIdentifiants(TEchangeSvcW& echange, bool differer401);
  void ServirDocument(TEchangeSvcW& echange);
  void ServirDebogage(TEchangeSvcW& echange, TypeRouteDebogage route, const std::string& portType);
  void AppelerSoap(TEchangeSvcW& echange);

  Intf<ICallbackServeurHttpSvcW> FCallback;
  bool FDiffererErreur401 = true;
  bool FAppliquerTailleLimite = false;
  int32_t FTailleLimite = 100;
  uint64_t FTailleMaxCorpsServeur = uint64_t{32} << 20;
  TLimitesSoap FLimitesSoap;
  // FLimitesSoap as the request threads read bodies ahead with it: set when
  // the service starts, read without the share while it runs.
  TLimitesSoap FLimitesLectureAvance;
  TypeLanguePage FLangue;
  std::string FUrlPublique;
  std::map<std::string, std::string, std::less<>> FDocumentsWsdl;
  // The documents as they are served, "{UrlPublique}" replaced, each made
  // once for the public URL it holds: every answer sends the same text.
  struct TDocumentServi {
    std::string UrlPublique;
    std::shared_ptr<const std::string> Texte;
  };
  std::shared_ptr<const std::string> DocumentServi(const std::string& chemin, const std::string& document);
  std::mutex FVerrouDocumentsServis;  // request threads serve documents at once
  std::map<std::string, TDocumentServi, std::less<>> FDocumentsServis;
  // The pages, shared by their answers as the documents.
  std::shared_ptr<const std::string> FManuel, FManuelIT, FFormeSimplifiee, FFormeSimplifieeIT, FPageDAccueil,
      FPageDAccueilIT;
  std::string FPageDebug;
  TDocumentWsdl FDocumentNatif;
  std::unique_ptr<TCompatibiliteSvcW> FCompatibilite;
  TypeLoginChiffre FLogin;
  TypeMotDePasseChiffre FMotDePasse;
  bool FIdentifiantsDefinis = false;
  // Unique to these credentials of this server in the process: what a
  // request thread accepted under another generation is checked again.
  uint64_t FGenerationIdentifiants = 0;
};

// The header checks, on values from callers.
// "Basic " then the strict Base64 (padding, no blank, no stray bits) of
// "login:password" read as Windows-1252, without NUL: false when it is not one.
bool DecoderAutorisationBasic(std::string_view entete, std::string& login, std::string& motDePasse);
// The value names these credentials: each trimmed and compared as its record
// compares, in constant time; an empty stored password never passes.
bool AutorisationBasicValide(std::string_view entete, const TypeLoginChiffre& login,
                             const TypeMotDePasseChiffre& motDePasse);
// The text after the first `action="` of a content type up to the next
// double quote (case counts); empty when either is missing.
std::string ActionDeTypeContenu(std::string_view typeContenu);

// The language of the loaded resource module: Italian for "it-...", else French.
TypeLanguePage LangueApplicationSvcW();

}  // namespace kc
