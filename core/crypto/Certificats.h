#pragma once
// Certificates and certificate stores over X.509 (platform/Certificats.h).
// A store is a folder "certificats/<store>/" beside the machine or the user
// settings file (platform/MagasinReglages.h), holding each certificate as
// "<SHA-1 thumbprint in hexadecimal>.pem" and its private key, when there is
// one, as "<thumbprint>.key" (mode 0600 unless rights are given). A
// certificate serialises as its DER encoding. Signatures are RSA PKCS#1 v1.5
// over SHA-1, most significant byte first.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/DateTime.h"
#include "core/base/EnumSet.h"
#include "core/object/Interface.h"
#include "core/object/ObjetInterfacable.h"
#include "core/stream/Empreintes.h"
#include "platform/Certificats.h"

namespace kc {

enum TypeUsageCertificat : uint8_t { UsageAuthentificationClient, UsageAuthentificationServeur };
using TypeUsagesCertificat = EnumSet<TypeUsageCertificat, UsageAuthentificationClient, UsageAuthentificationServeur>;

// The forms of a subject name (the values, "OID=value", "CN=value").
inline constexpr uint32_t CERT_SIMPLE_NAME_STR = 1;
inline constexpr uint32_t CERT_OID_NAME_STR = 2;
inline constexpr uint32_t CERT_X500_NAME_STR = 3;

// The context of a certificate: the certificate, the private key when it is
// known in memory, and where the key file is when it comes from a store.
struct TContexteCertificat {
  std::unique_ptr<platform::TCertificatX509> Certificat;
  std::unique_ptr<platform::TClePrivee> Cle;
  std::string FichierCle;
};

struct ICertificat : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{4B874E05-3674-4486-A202-ED29CC1A5BA1}");
  // Null when empty.
  virtual const TContexteCertificat* GetContexte() = 0;
  virtual void SetContexte(std::unique_ptr<TContexteCertificat> contexte) = 0;
  virtual std::vector<uint8_t> Serialiser() = 0;
  // Raises "Erreur de désérialisation d'un certificat [0x%0:.8x] : %1:s".
  virtual void Deserialiser(const std::vector<uint8_t>& octets) = 0;
  virtual std::string GetNomSujet(uint32_t typeChaine) = 0;
  // From the extended key usage extension only.
  virtual TypeUsagesCertificat GetUsages() = 0;
  // The validity bounds in local time, the date only.
  virtual TDateTime GetDateDebutValidite() = 0;
  virtual TDateTime GetDateFinValidite() = 0;
  virtual void GetEmpreinteSha1(TValeurEmpreinteSha1& empreinte) = 0;
  // True when the answer is known: present set to true when the private key
  // is there; a missing key leaves present as it was (callers start from
  // false); false when the key cannot be read.
  virtual bool ClePriveePresente(bool& presente) = 0;
  // Gives the key file the mode of the SDDL text.
  virtual void DefinirDroitsClePrivee(std::string_view sddl) = 0;
  virtual std::vector<uint8_t> Signer(const std::vector<uint8_t>& octets) = 0;
};

struct IMagasinCertificats : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{EFB255D9-8E5D-4655-94E5-687C46936CA1}");
  // The store's folder (a Linux path; empty for none).
  virtual std::string GetHandle() = 0;
  virtual void SetHandle(const std::string& dossier) = 0;
  // In the order of the thumbprints.
  virtual std::vector<Intf<ICertificat>> ListeCertificats() = 0;
  // Adds or replaces the certificate (and its private key when known); the
  // store's copy goes out; a non-empty SDDL text sets the key file's mode.
  virtual void Ajouter(const Intf<ICertificat>& certificat, std::string_view sddl,
                       Intf<ICertificat>& nouveauCertificat) = 0;
  // Null when absent.
  virtual Intf<ICertificat> ChercherParEmpreinte(const TValeurEmpreinteSha1& empreinte) = 0;
  // The first certificate whose subject contains the text, ignoring case.
  virtual Intf<ICertificat> ChercherParSujet(std::string_view texte) = 0;
};

class TCertificat : public TImplemente<TObjetInterfacable, ICertificat> {
 public:
  const TContexteCertificat* GetContexte() override { return FContexte.get(); }
  void SetContexte(std::unique_ptr<TContexteCertificat> contexte) override { FContexte = std::move(contexte); }
  std::vector<uint8_t> Serialiser() override;
  void Deserialiser(const std::vector<uint8_t>& octets) override;
  std::string GetNomSujet(uint32_t typeChaine) override;
  TypeUsagesCertificat GetUsages() override;
  TDateTime GetDateDebutValidite() override;
  TDateTime GetDateFinValidite() override;
  void GetEmpreinteSha1(TValeurEmpreinteSha1& empreinte) override;
  bool ClePriveePresente(bool& presente) override;
  void DefinirDroitsClePrivee(std::string_view sddl) override;
  std::vector<uint8_t> Signer(const std::vector<uint8_t>& octets) override;
  // The private key, read from its file when it is not in memory; raises
  // "Impossible d'accéder à la clé privée du certificat (0x%0:.8x) : %1:s".
  const platform::TClePrivee& ClePrivee();

 private:
  const platform::TCertificatX509& Certificat();
  // The key of the store's file; null when the file is not there; raises
  // when it cannot be read or is not the certificate's key.
  std::unique_ptr<platform::TClePrivee> LireClePrivee();
  std::unique_ptr<TContexteCertificat> FContexte;
};

class TMagasinCertificats : public TImplemente<TObjetInterfacable, IMagasinCertificats> {
 public:
  std::string GetHandle() override { return FDossier; }
  void SetHandle(const std::string& dossier) override { FDossier = dossier; }
  std::vector<Intf<ICertificat>> ListeCertificats() override;
  void Ajouter(const Intf<ICertificat>& certificat, std::string_view sddl,
               Intf<ICertificat>& nouveauCertificat) override;
  Intf<ICertificat> ChercherParEmpreinte(const TValeurEmpreinteSha1& empreinte) override;
  Intf<ICertificat> ChercherParSujet(std::string_view texte) override;

 private:
  Intf<ICertificat> Charger(const std::string& nomBase);
  std::string FDossier;
};

Intf<ICertificat> CreerCertificat();
// A certificate from PEM texts (the key may be empty).
Intf<ICertificat> CreerCertificatPem(std::string_view certificatPem, std::string_view clePem);
Intf<IMagasinCertificats> CreerMagasinCertificats();
// The folder of a store: "certificats/<store>" beside the machine or the user
// settings file.
std::string DossierMagasinSysteme(std::string_view nomMagasin, bool machine);
// Opens an existing store; raises "Impossible d'ouvrir le magasin de
// certificats "%0:s" [0x%1:.8x] : %2:s" when it is missing or its name is not
// a plain name.
Intf<IMagasinCertificats> OuvrirMagasinSysteme(std::string_view nomMagasin, bool machine);
// The certificate's private key; raises "Impossible d'accéder à la clé privée
// du certificat (0x%0:.8x) : %1:s" when it is not there.
const platform::TClePrivee& AcquerirClePrivee(ICertificat& certificat);

}  // namespace kc
