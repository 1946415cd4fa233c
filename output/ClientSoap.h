#pragma once
// The SOAP client: a small envelope writer and reader (SOAP 1.1 and 1.2, rpc
// style, string parts and structures of them) over libxml2, the transport
// over the program's HTTP client (TTransportSoapWinHTTP) and the invoker
// that joins them (TFabriqueInvocateursSoapWinHttp). Enough for a service
// whose operations take and give texts; the envelope's form is in
// docs/formats/enveloppe-soap.md.
//
// Answers are outside input: the body is capped (kTailleMaxReponseSoap), and
// read without DTD, entities or network, within the element tree's bounds.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "clientserver/transport/RequetesHttp.h"
#include "core/base/Exception.h"
#include "core/crypto/Certificats.h"
#include "platform/ClientHttp.h"

namespace kc {

// Bit 0 of the transport options: SOAP 1.2 (else 1.1).
inline constexpr uint32_t kOptionTransportSoap12 = 1;
// The largest answer read (bytes).
inline constexpr size_t kTailleMaxReponseSoap = size_t{8} << 20;
// The whole exchange of a call, connection included (milliseconds): the
// receiving time-out, so that an answer that trickles in cannot hold the
// call longer than a silent one.
inline constexpr int32_t kDelaiTotalSoapMs = 600000;

inline constexpr const char* kEspaceEnveloppeSoap11 = "http://schemas.xmlsoap.org/soap/envelope/";
inline constexpr const char* kEspaceEnveloppeSoap12 = "http://www.w3.org/2003/05/soap-envelope";

// One part of a call or of an answer: a text, or (Champs not empty) a
// structure of parts. Type names the structure's type in the operation's
// namespace (xsi:type), empty for none.
struct TPartieSoap {
  std::string Nom;
  std::string Texte;
  std::vector<TPartieSoap> Champs;
  std::string Type;

  // The field of that name, or null.
  const TPartieSoap* Champ(std::string_view nom) const;
};

// A call in rpc style: the operation's element in its namespace, one child
// per part.
struct TAppelSoap {
  bool Soap12 = false;
  std::string EspaceNoms;
  std::string Operation;
  std::vector<TPartieSoap> Parties;
};

// The answer's parts (children of the operation's answer element).
struct TReponseSoap {
  std::string Element;  // local name of the answer element
  std::vector<TPartieSoap> Parties;

  // The part of that name, or null.
  const TPartieSoap* Partie(std::string_view nom) const;
  // Its text; raises "La réponse du service SOAP ne contient pas la partie…"
  // when missing.
  const std::string& Texte(std::string_view nom) const;
};

// A SOAP fault from the service: message = faultstring (1.1) or the first
// Reason/Text (1.2), the code when that is empty.
class EFauteSoap : public Exception {
 public:
  EFauteSoap(std::string code, std::string acteur, std::string detail, const std::string& message);
  const std::string& FaultCode() const { return FFaultCode; }
  const std::string& FaultActor() const { return FFaultActor; }
  const std::string& FaultDetail() const { return FFaultDetail; }
  [[noreturn]] void Lever() const override { throw *this; }

 private:
  std::string FFaultCode, FFaultActor, FFaultDetail;
};

// An HTTP failure that is not a SOAP fault: message = the answer's body
// (UTF-8 text), FCodeHttp = the status.
class EExceptionSoapWinhttp : public Exception {
 public:
  EExceptionSoapWinhttp(const std::string& message, int32_t codeHttp);
  int32_t CodeHttp() const { return FCodeHttp; }
  [[noreturn]] void Lever() const override { throw *this; }

  int32_t FCodeHttp = 0;
};

// The request's text (UTF-8, with its XML declaration).
std::string EcrireEnveloppeSoap(const TAppelSoap& appel);
// Reads an answer: its parts, or raises EFauteSoap for a fault; an envelope
// of the other version or no envelope at all raises "La réponse du service
// SOAP n'est pas une enveloppe SOAP correcte.". Parts given by reference
// (href="#id", SOAP 1.1 encoding) are followed to their element.
TReponseSoap LireEnveloppeSoap(std::string_view texte, bool soap12);

// The fault test on an answer: only when the content type contains "xml",
// whether the body parses and holds a Fault element of the version's
// envelope namespace. Never raises.
bool EstFauteSoap(std::string_view typeContenu, std::string_view corps, bool soap12);

// The HTTP transport of SOAP calls to one URL.
class TTransportSoapWinHTTP {
 public:
  // Decomposes the URL; an invalid one raises EExceptionWinhttp.
  TTransportSoapWinHTTP(const std::string& url, Intf<ICertificat> certificat = nullptr, std::string entetes = "",
                        Intf<IAttenteRetourAsynchrone> attente = nullptr);
  virtual ~TTransportSoapWinHTTP() = default;

  // Before-execute: the SOAP action of the call about to run.
  void AvantExecution(const std::string& actionSoap) { FActionSoap = actionSoap; }
  // Sends the request text, answers the response bytes. A status other than
  // 200 raises EExceptionSoapWinhttp unless the answer is a SOAP fault, which
  // is answered like a normal response (the envelope's reader raises it).
  std::string Executer(const std::string& requete);

  const std::string& GetMimeBoundary() const { return FMimeBoundary; }
  void SetMimeBoundary(const std::string& b) { FMimeBoundary = b; }
  uint32_t GetOptions() const { return FOptions; }
  void SetOptions(uint32_t options) { FOptions = options; }
  bool Soap12() const { return (FOptions & kOptionTransportSoap12) != 0; }
  const platform::TypeUrlDecomposee& Url() const { return FUrl; }
  // A flag that stops the transfer when set (any thread); null: none.
  void SetInterruption(const std::atomic<bool>* interrompre) { FInterruption = interrompre; }
  // The whole exchange's deadline in milliseconds (kDelaiTotalSoapMs by
  // default; 0: none).
  int32_t GetDelaiTotal() const { return FDelaiTotal; }
  void SetDelaiTotal(int32_t delai) { FDelaiTotal = delai; }

  // The content type of a call, and the header text (lines CR LF separated).
  static std::string TypeContenu(bool soap12, const std::string& action);
  static std::string TexteEntetes(bool soap12, const std::string& action, const std::string& entetesSupplementaires);

 protected:
  // One exchange through the program's HTTP client (a seam for tests):
  // fills status, content type and body.
  virtual void Transferer(const std::string& corps, const std::string& entetes, int32_t& statut,
                          std::string& typeContenu, std::string& reponse);

 private:
  platform::TypeUrlDecomposee FUrl;
  Intf<ICertificat> FCertificat;
  std::string FEntetes;
  Intf<IAttenteRetourAsynchrone> FAttente;
  std::string FActionSoap;
  std::string FMimeBoundary;
  uint32_t FOptions = 0;
  const std::atomic<bool>* FInterruption = nullptr;
  int32_t FDelaiTotal = kDelaiTotalSoapMs;
};

// What the invoker knows of a service's interface: the namespace of its
// operations and its action pattern, where "%operationName%" stands for the
// operation's name.
struct TInterfaceSoap {
  std::string EspaceNoms;
  std::string ActionSoap;
};

// Calls operations of one interface through one transport.
class TInvocateurSoap {
 public:
  TInvocateurSoap(TInterfaceSoap interface, std::unique_ptr<TTransportSoapWinHTTP> transport);
  // The action of an operation, by the interface's pattern.
  std::string Action(const std::string& operation) const;
  // Writes the call, sends it, reads the answer (raises EFauteSoap,
  // EExceptionSoapWinhttp, EExceptionWinhttp, EAbort, Exception).
  TReponseSoap Appeler(const std::string& operation, std::vector<TPartieSoap> parties);
  TTransportSoapWinHTTP& Transport() { return *FTransport; }

 private:
  TInterfaceSoap FInterface;
  std::unique_ptr<TTransportSoapWinHTTP> FTransport;
};

class TFabriqueInvocateursSoapWinHttp {
 public:
  // An invoker of the interface at the URL; optionsTransport as the
  // transport's options (kOptionTransportSoap12).
  static std::unique_ptr<TInvocateurSoap> CreerInvocateur(const TInterfaceSoap& interface, const std::string& url,
                                                          Intf<ICertificat> certificat = nullptr,
                                                          uint32_t optionsTransport = 0,
                                                          const std::string& entetes = "",
                                                          Intf<IAttenteRetourAsynchrone> attente = nullptr);
};

}  // namespace kc
