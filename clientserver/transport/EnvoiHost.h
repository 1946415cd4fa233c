#pragma once
// Host announcements: what a process tells a peer about itself when a
// connection starts (the parameters of order 6, CM_ENVOYER_HOST): its kind,
// product, version and country; for a server its base file, host, TCP port,
// data-server ident and base identifier; for a client its DNS name, local
// addresses and launch options.
//
// Current versions are an XML document (root "Root", one child element per
// field); older versions are fixed binary records, which readers still take
// (docs/formats/annonces-hote.md). Announcements come from peers: an XML one
// goes through the XML layer (no DTD, no entity) within the size of order 6,
// a binary one is told by its exact length and each short string's length
// byte is cut to its field.

#include <cstdint>
#include <string>
#include <vector>

#include "clientserver/transport/TypesReseau.h"
#include "core/base/EnumSet.h"
#include "core/settings/OptionsLibrairies.h"
#include "core/settings/ProduitNorvel.h"
#include "core/settings/TypeVersion.h"
#include "platform/Xml.h"

namespace kc {

enum TypeVersionHostServeur : uint8_t {
  VHS_HostServeurOldCR1,  // binary, 108 bytes
  VHS_HostServeur1,       // binary, 360 bytes
  VHS_HostServeurOldCR,   // binary, 109 bytes
  VHS_HostServeur2,       // binary, 361 bytes
  VHS_HostServeur3,       // binary, 402 bytes
  VHS_HostServeur,        // XML
};

enum TypeVersionHostClient : uint8_t {
  VHC_HostClientOldCR,      // binary, 53 bytes
  VHC_HostClientAvant2012,  // binary, 305 bytes
  VHC_HostClientAvant2013,  // binary, 306 bytes
  VHC_HostClient,           // XML
};

enum TypeOptionLancement : uint8_t { OL_MiseAJour };
using TypeOptionsLancement = EnumSet<TypeOptionLancement, OL_MiseAJour, OL_MiseAJour>;

// The largest XML announcement read: the parameter limit of order 6.
inline constexpr size_t kTailleMaxAnnonceHost = 102400;

// The name of a value of the announcements' enumerations (TypeGenreProcess,
// TypeProduitNorvel, TypePaysDistribution); empty for a value without name.
std::string NomGenreProcess(TypeGenreProcess valeur);
std::string NomGenreProduit(TypeProduitNorvel valeur);
std::string NomPaysDistribution(TypePaysDistribution valeur);

class TEnvoiHost {
 public:
  virtual ~TEnvoiHost() = default;

  TypeProduitNorvel GenreProduit() const { return FGenreProduit; }
  void SetGenreProduit(TypeProduitNorvel v) { FGenreProduit = v; }
  const std::string& NomApplication() const { return FNomApplication; }
  void SetNomApplication(std::string v) { FNomApplication = std::move(v); }
  TypeGenreProcess GenreProcess() const { return FGenreProcess; }
  void SetGenreProcess(TypeGenreProcess v) { FGenreProcess = v; }
  const TypeVersion& Version() const { return FVersion; }
  void SetVersion(TypeVersion v) { FVersion = std::move(v); }
  const std::string& StrVersion() const { return FStrVersion; }
  void SetStrVersion(std::string v) { FStrVersion = std::move(v); }
  TypePaysDistribution PaysDeDistribution() const { return FPaysDeDistribution; }
  void SetPaysDeDistribution(TypePaysDistribution v) { FPaysDeDistribution = v; }

  // The fields as child elements of the root, common ones first.
  virtual void EcrireXml(platform::TNoeudXml racine) const;
  // Reads them back; true when every required element is present and every
  // number valid. The fields found are kept either way.
  virtual bool LireXml(const platform::TNoeudXml& racine);

 protected:
  // The XML document of the announcement.
  std::vector<uint8_t> DocumentXml() const;
  // Loads an XML announcement and reads it (LireXml); false when it does not load.
  bool ChargerXml(const std::vector<uint8_t>& octets);
  // After a successful reading: the product from an application name read,
  // and StrVersion computed when it is empty.
  void Completer(bool nomApplicationLu);

  TypeProduitNorvel FGenreProduit = PNV_NONASSIGNE;
  std::string FNomApplication;
  TypeGenreProcess FGenreProcess = GP_Inconnu;
  TypeVersion FVersion;
  std::string FStrVersion;
  TypePaysDistribution FPaysDeDistribution = TypePaysDistribution::FRANCE;
};

class TEnvoiHostServeur : public TEnvoiHost {
 public:
  const std::string& NomFichier() const { return FNomFichier; }
  void SetNomFichier(std::string v) { FNomFichier = std::move(v); }
  const std::string& Host() const { return FHost; }
  void SetHost(std::string v) { FHost = std::move(v); }
  uint16_t PortTcp() const { return FPortTCP; }
  void SetPortTcp(uint16_t v) { FPortTCP = v; }
  uint32_t IdentServeurDonnees() const { return FIdentServeurDonnees; }
  void SetIdentServeurDonnees(uint32_t v) { FIdentServeurDonnees = v; }
  const std::string& IdentifiantBase() const { return FIdentifiantBase; }
  void SetIdentifiantBase(std::string v) { FIdentifiantBase = std::move(v); }

  // The announcement in the given form.
  std::vector<uint8_t> Serialiser(TypeVersionHostServeur version) const;
  // Reads an announcement of any form: XML (more than 2 bytes beginning with
  // "<?", form VHS_HostServeur) or binary, told by its length. False for an
  // XML document that does not load or lacks a required element or number,
  // and for a length that is no form's; the fields read are kept.
  bool Deserialiser(const std::vector<uint8_t>& octets, TypeVersionHostServeur& version);
  bool Deserialiser(const uint8_t* octets, size_t taille, TypeVersionHostServeur& version);

  void EcrireXml(platform::TNoeudXml racine) const override;
  bool LireXml(const platform::TNoeudXml& racine) override;

 private:
  bool LireBinaire(const uint8_t* octets, size_t taille, TypeVersionHostServeur& version, bool& nomApplicationLu);

  std::string FNomFichier;
  std::string FHost;
  uint16_t FPortTCP = 0;
  uint32_t FIdentServeurDonnees = 0;
  std::string FIdentifiantBase;
};

class TEnvoiHostClient : public TEnvoiHost {
 public:
  const std::string& Host() const { return FHost; }
  void SetHost(std::string v) { FHost = std::move(v); }
  // IPv4 addresses as the sockets layer stores them.
  const std::vector<uint32_t>& AdressesIpLocales() const { return FAdressesIpLocales; }
  void SetAdressesIpLocales(std::vector<uint32_t> v) { FAdressesIpLocales = std::move(v); }
  TypeOptionsLancement Options() const { return FOptions; }
  void SetOptions(TypeOptionsLancement v) { FOptions = v; }

  std::vector<uint8_t> Serialiser(TypeVersionHostClient version) const;
  // Reads the XML form (what a server reads of its clients): false for
  // another form, a document that does not load, or a missing required
  // element or invalid number.
  bool Deserialiser(const std::vector<uint8_t>& octets);

  void EcrireXml(platform::TNoeudXml racine) const override;
  bool LireXml(const platform::TNoeudXml& racine) override;

 private:
  std::string FHost;
  std::vector<uint32_t> FAdressesIpLocales;
  TypeOptionsLancement FOptions;
};

}  // namespace kc
