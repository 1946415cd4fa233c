/*
 * Keeps X.509 certificates as files in a folder, a .pem for the certificate and possibly a .key
 * beside it, and signs with their private keys. TMagasinCertificats builds its certificates
 * through Charger, which gives each a context holding the parsed certificate and the path of its
 * key file. The key is read from that path on demand, and ClePrivee then keeps it in the context.
 * Library and file failures go through Garder in most places, so that callers receive an exception
 * with a code and a text.
 */
#include "core/crypto/Certificats.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "core/crypto/DroitsWindows.h"
#include "core/text/Format.h"
#include "core/text/Hexa.h"
#include "platform/Casse.h"
#include "platform/Chemins.h"
#include "platform/Fichiers.h"
#include "platform/MagasinReglages.h"

namespace kc {

namespace fs = std::filesystem;

namespace {

constexpr const char* kErreurSerialisation = "Erreur de sérialisation d'un certificat [0x%0:.8x] : %1:s";
constexpr const char* kErreurDeserialisation = "Erreur de désérialisation d'un certificat [0x%0:.8x] : %1:s";
constexpr const char* kErreurEmpreinte =
    "Erreur d'évaluation de l'empreinte numérique d'un certificat [0x%0:.8x] : %1:s";
constexpr const char* kErreurDroits =
    "Impossible de modifier les droits du conteneur de la clé privée du certificat importé [0x%0:.8x] : %1:s";
constexpr const char* kErreurAjout = "Échec de l'ajout d'un certificat dans un magasin de certificats [0x%0:.8x] : %1:s";
// The store's name comes first here, so the code and its text are arguments 1 and 2, in the order
// ErreurMagasin passes them.
constexpr const char* kErreurMagasin = "Impossible d'ouvrir le magasin de certificats \"%0:s\" [0x%1:.8x] : %2:s";
constexpr const char* kErreurClePrivee = "Impossible d'accéder à la clé privée du certificat (0x%0:.8x) : %1:s";

// Runs f; a failure of the library or of a file raises format with its code and text.
template <class F>
auto Garder(const char* format, F&& f) {
  // Exceptions of other types, including those already built by CreerExceptionSysteme, pass
  // through unchanged.
  try {
    return f();
  } catch (const platform::EErreurChiffrement& e) {
    throw CreerExceptionSysteme(format, static_cast<int64_t>(e.Code), e.what());
  } catch (const platform::EErreurFichier& e) {
    // The code is taken from errno as the failed operation left it, with EIO as a fallback so that
    // a failure is not reported with code 0.
    throw CreerExceptionSysteme(format, static_cast<int64_t>(errno ? errno : EIO), e.what());
  } catch (const std::filesystem::filesystem_error& e) {
    throw CreerExceptionSysteme(format, static_cast<int64_t>(e.code().value()), e.code().message());
  }
}

// Keeps only the calendar day, in the machine's time zone: 23:30 UTC on 31 December becomes 1
// January at UTC+1. tm_year counts from 1900 and tm_mon from 0, hence the two corrections.
TDateTime DateLocale(int64_t secondes) {
  std::time_t t = static_cast<std::time_t>(secondes);
  std::tm local{};
  localtime_r(&t, &local);
  return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

Exception ErreurMagasin(std::string_view nom, int code) {
  return Exception(Format(kErreurMagasin, {nom, code, std::string(std::strerror(code))}));
}

std::string EnHexa(const TValeurEmpreinteSha1& e) { return OctetsEnHexa(e.data(), e.size()); }

}  // namespace

// ---- TCertificat ----

const platform::TCertificatX509& TCertificat::Certificat() {
  // Common guard of the accessors below: a certificate without content raises EINVAL instead of
  // dereferencing null. The reference belongs to the context and dies when Deserialiser replaces
  // it.
  if (!FContexte || !FContexte->Certificat) throw CreerExceptionSysteme(kErreurEmpreinte, EINVAL);
  return *FContexte->Certificat;
}

std::vector<uint8_t> TCertificat::Serialiser() {
  if (!FContexte || !FContexte->Certificat) throw CreerExceptionSysteme(kErreurSerialisation, EINVAL);
  return Garder(kErreurSerialisation, [&] { return FContexte->Certificat->EnDer(); });
}

void TCertificat::Deserialiser(const std::vector<uint8_t>& octets) {
  // The new context is filled before it is installed, so bytes that do not parse leave the current
  // certificate untouched. On success the former key and key path go away with the old context.
  auto contexte = std::make_unique<TContexteCertificat>();
  contexte->Certificat =
      Garder(kErreurDeserialisation, [&] { return platform::TCertificatX509::DepuisDer(octets.data(), octets.size()); });
  FContexte = std::move(contexte);
}

// A typeChaine other than the simple and OID constants gives the X.500 form.
std::string TCertificat::GetNomSujet(uint32_t typeChaine) {
  platform::TFormeNom forme = typeChaine == CERT_SIMPLE_NAME_STR ? platform::TFormeNom::Simple
                              : typeChaine == CERT_OID_NAME_STR  ? platform::TFormeNom::Oid
                                                                 : platform::TFormeNom::X500;
  const auto& c = Certificat();
  return Garder(kErreurEmpreinte, [&] { return c.NomSujet(forme); });
}

TypeUsagesCertificat TCertificat::GetUsages() {
  TypeUsagesCertificat r;
  for (const auto& oid : Certificat().UsagesEtendus()) {
    if (oid == "1.3.6.1.5.5.7.3.2") r.Inclure(UsageAuthentificationClient);
    if (oid == "1.3.6.1.5.5.7.3.1") r.Inclure(UsageAuthentificationServeur);
  }
  return r;
}

TDateTime TCertificat::GetDateDebutValidite() {
  const auto& c = Certificat();
  return DateLocale(Garder(kErreurEmpreinte, [&] { return c.DebutValidite(); }));
}

TDateTime TCertificat::GetDateFinValidite() {
  const auto& c = Certificat();
  return DateLocale(Garder(kErreurEmpreinte, [&] { return c.FinValidite(); }));
}

void TCertificat::GetEmpreinteSha1(TValeurEmpreinteSha1& empreinte) {
  const auto& c = Certificat();
  empreinte = Garder(kErreurEmpreinte, [&] { return c.EmpreinteSha1(); });
}

// The return value says whether the answer is known; presente carries the answer. Only true is
// ever written to presente, so the caller must set it to false first, as Ajouter does.
bool TCertificat::ClePriveePresente(bool& presente) {
  if (!FContexte || !FContexte->Certificat) return false;
  if (FContexte->FichierCle.empty()) {
    // Not from a store: the key is the one given in memory, if any.
    if (FContexte->Cle) presente = true;
    return true;
  }
  // From a store: the store is asked each time, as a certificate looked up
  // again would be, whatever key was read before (the file may be gone or
  // replaced since).
  try {
    if (!LireClePrivee()) return true;  // no key file: known, absent
  } catch (const Exception&) {
    // A key file that exists but cannot be read, parsed or matched to the certificate leaves the
    // answer unknown, not absent.
    return false;
  }
  presente = true;
  return true;
}

// Null means only that the key file does not exist; other failures raise. The callers have already
// checked that the context and its certificate are present.
std::unique_ptr<platform::TClePrivee> TCertificat::LireClePrivee() {
  std::string pem;
  if (!Garder(kErreurClePrivee, [&] { return platform::LireFichierSiExiste(FContexte->FichierCle, pem); }))
    return nullptr;
  auto cle = Garder(kErreurClePrivee, [&] { return platform::TClePrivee::DepuisPem(pem); });
  // A valid key that belongs to another certificate is refused here, before it can be cached and
  // used by Signer.
  if (!cle->Correspond(*FContexte->Certificat)) throw CreerExceptionSysteme(kErreurClePrivee, EINVAL);
  return cle;
}

const platform::TClePrivee& TCertificat::ClePrivee() {
  // A key already in memory wins over the file. Once cached, a later change of the .key file is
  // not seen here, whereas ClePriveePresente reads the file again. The returned reference is owned
  // by the context.
  if (FContexte && FContexte->Cle) return *FContexte->Cle;
  if (!FContexte || !FContexte->Certificat || FContexte->FichierCle.empty())
    throw CreerExceptionSysteme(kErreurClePrivee, ENOENT);
  auto cle = LireClePrivee();
  if (!cle) throw CreerExceptionSysteme(kErreurClePrivee, ENOENT);
  FContexte->Cle = std::move(cle);
  return *FContexte->Cle;
}

void TCertificat::DefinirDroitsClePrivee(std::string_view sddl) {
  // Rights apply to the key file, so a key held only in memory has nothing to change and raises
  // ENOENT.
  if (!FContexte || FContexte->FichierCle.empty()) throw CreerExceptionSysteme(kErreurDroits, ENOENT);
  Intf<IDroitsWindows> droits = CreerDroitsWindows(sddl, false);
  // The SDDL text has been reduced to a file mode by the rights object; chmod applies that mode to
  // the .key file.
  if (::chmod(FContexte->FichierCle.c_str(), droits->GetDescripteurSecurite()->Mode) != 0)
    throw CreerExceptionSysteme(kErreurDroits, errno);
}

std::vector<uint8_t> TCertificat::Signer(const std::vector<uint8_t>& octets) {
  // Obtained outside the try block, so a missing or wrong key keeps its own private key message;
  // only a failure of the signature itself becomes a hashing exception.
  const platform::TClePrivee& cle = ClePrivee();
  try {
    return cle.SignerSha1(octets.data(), octets.size());
  } catch (const platform::EErreurChiffrement& e) {
    throw CreerExceptionHachage(static_cast<int64_t>(e.Code), e.what());
  }
}

// ---- TMagasinCertificats ----

Intf<ICertificat> TMagasinCertificats::Charger(const std::string& nomBase) {
  fs::path base = fs::path(FDossier) / nomBase;
  std::string pem;
  // The extension is appended rather than substituted, so a base name containing a dot survives:
  // "a.b" reads "a.b.pem", whose stem in ListeCertificats is "a.b" again.
  if (!platform::LireFichierSiExiste(base.string() + ".pem", pem)) return {};
  auto contexte = std::make_unique<TContexteCertificat>();
  contexte->Certificat = Garder(kErreurDeserialisation, [&] { return platform::TCertificatX509::DepuisPem(pem); });
  // The path is recorded without checking that the file exists; absence is found out when the key
  // is asked for.
  contexte->FichierCle = base.string() + ".key";
  Intf<ICertificat> r = CreerCertificat();
  r->SetContexte(std::move(contexte));
  return r;
}

std::vector<Intf<ICertificat>> TMagasinCertificats::ListeCertificats() {
  std::vector<std::string> noms;
  std::error_code ec;
  // With the error code overload, a folder that does not exist gives an empty list instead of an
  // exception.
  for (const auto& e : fs::directory_iterator(FDossier, ec)) {
    if (e.path().extension() == ".pem") noms.push_back(e.path().stem().string());
  }
  // Directory order is unspecified; sorting makes the list, and so the first match of
  // ChercherParSujet, repeatable.
  std::sort(noms.begin(), noms.end());
  std::vector<Intf<ICertificat>> r;
  // Charger answers null when a file has disappeared since the folder was read, and that name is
  // skipped.
  for (const auto& n : noms)
    if (Intf<ICertificat> c = Charger(n)) r.push_back(c);
  return r;
}

void TMagasinCertificats::Ajouter(const Intf<ICertificat>& certificat, std::string_view sddl,
                                  Intf<ICertificat>& nouveauCertificat) {
  // Cleared first so that a failure before the reload leaves no stale result. The two certificate
  // arguments must therefore be different variables, or this line would empty the source.
  nouveauCertificat = nullptr;
  const TContexteCertificat* c = certificat ? certificat->GetContexte() : nullptr;
  if (!c || !c->Certificat) throw CreerExceptionSysteme(kErreurAjout, EINVAL);
  TValeurEmpreinteSha1 empreinte = Garder(kErreurAjout, [&] { return c->Certificat->EmpreinteSha1(); });
  // The SHA-1 thumbprint names the files, so adding the same certificate again rewrites its .pem
  // instead of creating a duplicate, and ChercherParEmpreinte can go straight to it.
  const std::string base = (fs::path(FDossier) / EnHexa(empreinte)).string();
  Garder(kErreurAjout, [&] {
    fs::create_directories(FDossier);
    // The certificate is public and readable by all; the key is limited to its owner. Only a key
    // already in memory is written.
    platform::EcrireFichierAtomique(base + ".pem", c->Certificat->EnPem(), 0644);
    if (c->Cle) platform::EcrireFichierAtomique(base + ".key", c->Cle->EnPem(), 0600);
    return 0;
  });
  // Reloading from disk gives the new object its key file path, which DefinirDroitsClePrivee
  // needs. An empty sddl leaves the file mode as written.
  nouveauCertificat = Charger(EnHexa(empreinte));
  if (!nouveauCertificat) throw CreerExceptionSysteme(kErreurAjout, ENOENT);
  bool presente = false;
  if (!sddl.empty() && nouveauCertificat->ClePriveePresente(presente) && presente)
    nouveauCertificat->DefinirDroitsClePrivee(sddl);
}

Intf<ICertificat> TMagasinCertificats::ChercherParEmpreinte(const TValeurEmpreinteSha1& empreinte) {
  Intf<ICertificat> c;
  // A file that cannot be read or parsed counts as not found here, unlike in ListeCertificats,
  // where the exception reaches the caller.
  try {
    c = Charger(EnHexa(empreinte));
  } catch (const Exception&) {
    return {};
  }
  if (!c) return {};
  // The file's name could lie: the certificate must have that thumbprint.
  TValeurEmpreinteSha1 lue{};
  c->GetEmpreinteSha1(lue);
  return lue == empreinte ? c : Intf<ICertificat>();
}

// Searches for the text anywhere in the X.500 subject and returns the first match in file name
// order. An empty text is contained in any name, so it returns the first certificate of the store.
Intf<ICertificat> TMagasinCertificats::ChercherParSujet(std::string_view texte) {
  // Case ignored, accented letters included.
  const std::string cherche = platform::MajusculesSimples(texte);
  for (const auto& c : ListeCertificats())
    if (platform::MajusculesSimples(c->GetNomSujet(CERT_X500_NAME_STR)).find(cherche) != std::string::npos) return c;
  return {};
}

Intf<ICertificat> CreerCertificat() { return NouvelleInterface<ICertificat, TCertificat>(); }

Intf<ICertificat> CreerCertificatPem(std::string_view certificatPem, std::string_view clePem) {
  auto contexte = std::make_unique<TContexteCertificat>();
  contexte->Certificat =
      Garder(kErreurDeserialisation, [&] { return platform::TCertificatX509::DepuisPem(certificatPem); });
  if (!clePem.empty()) {
    contexte->Cle = Garder(kErreurClePrivee, [&] { return platform::TClePrivee::DepuisPem(clePem); });
    // Checked at creation because ClePrivee returns a key in memory without comparing it again.
    // FichierCle stays empty, which is how ClePriveePresente recognises a certificate that does
    // not come from a store.
    if (!contexte->Cle->Correspond(*contexte->Certificat)) throw CreerExceptionSysteme(kErreurClePrivee, EINVAL);
  }
  Intf<ICertificat> r = CreerCertificat();
  r->SetContexte(std::move(contexte));
  return r;
}

Intf<IMagasinCertificats> CreerMagasinCertificats() {
  return NouvelleInterface<IMagasinCertificats, TMagasinCertificats>();
}

std::string DossierMagasinSysteme(std::string_view nomMagasin, bool machine) {
  std::string racine = platform::TMagasinReglages::DossierRacine(machine ? platform::TRacineReglages::Machine
                                                                          : platform::TRacineReglages::Utilisateur);
  return (fs::path(racine) / "certificats" / std::string(nomMagasin)).string();
}

Intf<IMagasinCertificats> OuvrirMagasinSysteme(std::string_view nomMagasin, bool machine) {
  // The name becomes a component of the folder path, so it is checked before that path is built.
  if (!platform::EstNomSimple(nomMagasin))
    throw ErreurMagasin(nomMagasin, EINVAL);
  std::string dossier = DossierMagasinSysteme(nomMagasin, machine);
  std::error_code ec;
  // Opening does not create the folder: a store that does not exist yet raises ENOENT.
  if (!fs::is_directory(dossier, ec)) throw ErreurMagasin(nomMagasin, ENOENT);
  Intf<IMagasinCertificats> r = CreerMagasinCertificats();
  r->SetHandle(dossier);
  return r;
}

const platform::TClePrivee& AcquerirClePrivee(ICertificat& certificat) {
  // The key is reached through the concrete class, so another implementation of ICertificat is
  // refused with EINVAL. The reference returned stays owned by the certificate, which must outlive
  // its use.
  auto* c = dynamic_cast<TCertificat*>(&certificat);
  if (!c) throw CreerExceptionSysteme(kErreurClePrivee, EINVAL);
  return c->ClePrivee();
}

}  // namespace kc
