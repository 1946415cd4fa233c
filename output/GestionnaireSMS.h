#pragma once
// The client of the SMS gateway: XML requests (a header describing the
// establishment and the user, then SMS, status updates or a global update)
// sent enciphered over HTTP, and the gateway's XML reply (return code,
// message, contract end date, per-SMS status and cost). Two protocol
// versions, V30 and V40; the options of the group SMS of the common product
// options choose one and the gateway. A client lives for one exchange.
//
// The gateway's stream cipher is a plug-in (IChiffreurSMS in the extension
// registry): without one nothing is sent.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/DateTime.h"
#include "core/base/Exception.h"
#include "core/object/Interface.h"
#include "platform/Xml.h"

namespace kc {

// A stream the cipher cannot read: "Format de flux incorrect.".
class EMauvaisFormat : public Exception {
 public:
  EMauvaisFormat();
  [[noreturn]] void Lever() const override { throw *this; }
};

// The gateway's stream cipher.
struct IChiffreurSMS : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{5B9E2C47-3AD1-4F86-9C0B-E27D41A86F53}");
  virtual std::string Chiffrer(const std::string& octets) = 0;
  // Raises EMauvaisFormat for a malformed stream.
  virtual std::string Dechiffrer(const std::string& octets) = 0;
};

struct TypeEnteteSMS {
  std::string NoClient, NoEtablissement, Produit;
  uint32_t Version = 0, SousVersion = 0, Release = 0, SousRelease = 0, IdentUtilConnecte = 0;
  std::string NomUtilConnecte, NomCategorieSMSType, LibelleSMSType, IpLocale;
};

struct TypeInfosSMS {
  std::string ID, Telephone, MessageSMS;
  int32_t GenreRessourceInt = 0;
  std::string GenreRessourceStr, NomRessource, ClasseCible, NomCible;
  int32_t CodeStatut = 0;
  std::string Erreur;
  double Cout = 0;
  std::string NomCategorieSMSType, LibelleSMSType;
};

enum CodeRetourServeurSMS : uint8_t {
  CRSS_OK,
  CRSS_ClientNonAutorise,
  CRSS_ClientNonReference,
  CRSS_ContratExpire,
  CRSS_ContratResilie,
  CRSS_Erreur,
};

// Whether the SMS client is in the program (the settings form shows its SMS
// group then).
bool GestionnaireSMSPresent();

class TGestionnaireSMS {
 public:
  // The longest message sent, in UTF-16 code units.
  static constexpr size_t kLongueurMaxSMS = 160;
  // The largest reply read.
  static constexpr size_t kTailleMaxReponse = size_t{4} << 20;

  explicit TGestionnaireSMS(bool modeTest);
  virtual ~TGestionnaireSMS() = default;
  TGestionnaireSMS(const TGestionnaireSMS&) = delete;
  TGestionnaireSMS& operator=(const TGestionnaireSMS&) = delete;

  virtual void Initialiser() = 0;
  // A date in the text of a reply; false when there is none.
  virtual bool ExtraireDate(const std::string& texte, int& annee, int& jour, int& mois) = 0;
  // Starts a new request document with its root "NSMS".
  virtual void EcrireEntete(const TypeEnteteSMS& entete);
  // One element "SMS" per complete entry of [indice, indice + nombre); the
  // others get their error. True when one element was added.
  virtual bool AjouterSMS(const TypeEnteteSMS& entete, int indice, std::vector<TypeInfosSMS>& tabSMS, int nombre);
  virtual void AjouterMaj(int indice, int nombre, const std::vector<TypeInfosSMS>& tabSMS);
  virtual void AjouterMajGlobale(TDateTime dateDebut, TDateTime dateFin);
  // The reply's "SMS" children replace the array.
  virtual void LireSMS(std::vector<TypeInfosSMS>& tabSMS);
  virtual bool LaReponseEstOK(CodeRetourServeurSMS& codeErreur, std::string& texteErreur, TDateTime& dateFinContrat);

  // Sends the current document to the path and replaces it by the reply
  // (with Envoyer off nothing is sent and the document keeps the request);
  // the traces go to the files named, in the folder Debug/SMS of the
  // program's data.
  void EnvoyerRequete(const std::string& chemin, const std::string& nomFichierRequete,
                      const std::string& nomFichierReponse);
  bool GetDateEcheance(const TypeEnteteSMS& entete, TDateTime& dateFinContrat, std::string& titreErreur,
                       std::string& texteErreur, CodeRetourServeurSMS& codeErreur);

  // The document of the request, then of the reply; null when none.
  const std::optional<platform::TDocumentXml>& Document() const { return FXMLDoc; }
  // The request document's bytes as sent (ISO-8859-1).
  std::string OctetsRequete() const;
  // Replaces the document by a reply's text (checks of outside input).
  void ChargerReponse(const std::string& octets);
  const std::string& VersionNSMS() const { return FVersionNSMS; }
  const std::string& RequeteDateEcheanceSMS() const { return FRequeteDateEcheanceSMS; }

  // The gateway's host and port.
  std::string NomServeur() const;
  uint16_t PortServeur() const;
  // The folder of the traces (created 0700 with its parent when asked).
  static std::string DossierTraces(bool creer);

 protected:
  virtual int32_t StatutEnvoye() const = 0;
  virtual int32_t StatutErreur() const = 0;
  // The V40 check of the reply's version; true for V30.
  virtual bool VersionReponseAcceptee(const platform::TNoeudXml& racine) const = 0;
  // The element whose text holds the contract's date.
  virtual std::string TexteDateReponse(const platform::TNoeudXml& racine, const std::string& message) const = 0;

  platform::TNoeudXml Racine() const;
  // The version text and the gateway's paths (the same for both versions).
  void InitialiserChemins(const char* version);

  bool FModeTest;
  std::optional<platform::TDocumentXml> FXMLDoc;
  std::string FVersionNSMS;
  std::string FRequeteEnvoiSMS, FRequeteMajSMS, FRequeteMajGlobaleSMS, FRequeteDateEcheanceSMS,
      FRequeteFacturesSMS, FRequeteEtatsSMS;

 private:
  void EchangerHttp(const std::string& chemin);
  void Tracer(const std::string& nomFichier) const;
};

class TGestionnaireSMSV30 : public TGestionnaireSMS {
 public:
  explicit TGestionnaireSMSV30(bool modeTest) : TGestionnaireSMS(modeTest) { Initialiser(); }
  void Initialiser() override;
  // The first YYYY-MM-DD anywhere in the text.
  bool ExtraireDate(const std::string& texte, int& annee, int& jour, int& mois) override;

 protected:
  int32_t StatutEnvoye() const override { return -2; }
  int32_t StatutErreur() const override { return -4; }
  bool VersionReponseAcceptee(const platform::TNoeudXml&) const override { return true; }
  std::string TexteDateReponse(const platform::TNoeudXml&, const std::string& message) const override {
    return message;
  }
};

class TGestionnaireSMSV40 : public TGestionnaireSMS {
 public:
  explicit TGestionnaireSMSV40(bool modeTest) : TGestionnaireSMS(modeTest) { Initialiser(); }
  void Initialiser() override;
  // Exactly eight digits, YYYYMMDD.
  bool ExtraireDate(const std::string& texte, int& annee, int& jour, int& mois) override;

 protected:
  int32_t StatutEnvoye() const override { return 1; }
  int32_t StatutErreur() const override { return 5; }
  bool VersionReponseAcceptee(const platform::TNoeudXml& racine) const override;
  std::string TexteDateReponse(const platform::TNoeudXml& racine, const std::string& message) const override;
};

// The client of the version the options name (0 or 40: V40, 30: V30), in
// test mode when the option ModeTest is on; another version raises
// "Version %d du serveur de SMS inexistante".
std::unique_ptr<TGestionnaireSMS> CreerGestionnaireSMS();

// The first units of a UTF-8 text that fit in `unites` UTF-16 code units
// (a character is never cut).
std::string TronquerEnUnitesUtf16(const std::string& texte, size_t unites);

}  // namespace kc
