/*
 * Converts host announcements between their objects and the bytes exchanged with a peer, either as
 * an XML document or as fixed-size binary records. Writing goes from Serialiser to DocumentXml,
 * which calls the virtual EcrireXml, or to a record laid out from an offset table. Reading goes
 * from Deserialiser to ChargerXml and the virtual LireXml, or for a server to LireBinaire, which
 * picks the layout by length. Completer runs last, and only after a successful read, because it
 * derives the product and the version text from the fields just read. The XML side relies on
 * enumerator names and the binary side on numeric values, so changing either changes what peers
 * see.
 */
#include "clientserver/transport/EnvoiHost.h"

#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "app/InformationApplication.h"
#include "clientserver/transport/OctetsPetitBoutiste.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/xi/ChaineCourte.h"
#include "platform/Casse.h"

namespace kc {

namespace {

using platform::TNoeudXml;
using platform::TTypeNoeudXml;

// Walks the enumerators that Boost.Describe knows for E, so E must be a described enumeration.
// When two enumerators share a value, the first one described gives the name.
template <class E>
std::string NomValeur(E valeur) {
  std::string nom;
  boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto d) {
    if (nom.empty() && d.value == valeur) nom = d.name;
  });
  return nom;
}

// The value of a name, compared without regard to ASCII case; -1 (all bits
// set) when no value has that name.
template <class E>
E ValeurDeNom(std::string_view nom) {
  // This stays the result for an unknown name. LireXml stores it without turning its own result
  // false, so a peer naming an unknown value does not make the reading fail.
  E valeur = static_cast<E>(-1);
  bool trouve = false;
  boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto d) {
    std::string_view n(d.name);
    // The return leaves only the lambda for this enumerator: mp_for_each has no early exit, so
    // trouve turns the remaining calls into no-ops and keeps the first match. Equal sizes also
    // keep nom[i] in range below.
    if (trouve || n.size() != nom.size()) return;
    for (size_t i = 0; i < n.size(); ++i)
      if (platform::MajusculeAscii(n[i]) != platform::MajusculeAscii(nom[i])) return;
    valeur = d.value;
    trouve = true;
  });
  return valeur;
}

// The 64-bit parameter takes signed and unsigned 32-bit values alike without changing them.
std::string Decimal(int64_t v) { return std::to_string(v); }

// The element children of the root, each with its name, in document order.
struct TEnfantsXml {
  // Only direct children are collected; text and comments between them are skipped, so indentation
  // in a received document does not matter.
  explicit TEnfantsXml(const TNoeudXml& racine) {
    for (TNoeudXml n = racine.PremierFils(); n; n = n.Suivant())
      if (n.Type() == TTypeNoeudXml::Element) Elements.push_back({n.Nom(), n});
  }
  // The first element of that name; null when none.
  TNoeudXml Premier(std::string_view nom) const {
    for (const auto& [n, noeud] : Elements)
      if (n == nom) return noeud;
    return {};
  }
  // Document order is kept, which matters for NumeroVersion: the position of each element is what
  // tells major from minor numbers.
  std::vector<TNoeudXml> Tous(std::string_view nom) const {
    std::vector<TNoeudXml> r;
    for (const auto& [n, noeud] : Elements)
      if (n == nom) r.push_back(noeud);
    return r;
  }
  std::vector<std::pair<std::string, TNoeudXml>> Elements;
};

// The element is written even when its text is empty, because LireXml tests the presence of
// required elements, not their content. An empty Host therefore still reads back as present.
TNoeudXml AjouterTexte(TNoeudXml parent, std::string_view nom, std::string_view texte) {
  TNoeudXml e = parent.Document().CreerElement(nom);
  if (!texte.empty()) e.AjouterFils(parent.Document().CreerTexte(texte));
  return parent.AjouterFils(e);
}

// Short strings of the binary forms: one length byte, then the capacity in
// bytes of the one-byte code page. A length beyond the capacity is cut to it.
void EcrireChaineAnsi(uint8_t* p, size_t capacite, const std::string& texte) {
  // The conversion receives longueur by reference and sets it; the prefix byte is stored
  // afterwards. The field occupies capacite + 1 bytes, and capacite may not exceed 255 for the
  // length to fit.
  uint8_t longueur = 0;
  ChaineVersChaineCourteAnsi(longueur, reinterpret_cast<char*>(p + 1), texte, capacite);
  p[0] = longueur;
}

std::string LireChaineAnsi(const uint8_t* p, size_t capacite) {
  // The length byte comes from the peer: a value of 200 in a field of capacity 31 is read as 31,
  // which keeps the read inside the field.
  const auto longueur = static_cast<uint8_t>(std::min<size_t>(p[0], capacite));
  return ChaineCourteAnsiVersChaine(longueur, reinterpret_cast<const char*>(p + 1), capacite);
}

// The four version numbers, one Int32 each (0 for a missing one).
void EcrireNumeros(uint8_t* p, const TypeVersion& version) {
  // Numbers after the fourth are not written. A version 12.3 gives 12, 3, 0, 0 in 16 bytes,
  // little-endian.
  for (size_t i = 0; i < 4; ++i) EcrireUInt32LE(p + 4 * i, i < version.Numeros.size() ? version.Numeros[i] : 0);
}

TypeVersion LireNumeros(const uint8_t* p) {
  return VersionDepuisNumeros(LireUInt32LE(p), LireUInt32LE(p + 4), LireUInt32LE(p + 8), LireUInt32LE(p + 12));
}

// Used by Completer to ask for the version text. Kinds outside the list, including the all-bits
// value of an unknown name, become GAN_Indefini.
TypeGenreApplicationNorvel GenreApplication(TypeGenreProcess genre) {
  switch (genre) {
    case GP_Controleur: return GAN_Controleur;
    case GP_Serveur: return GAN_ServeurDonnees;
    case GP_Client: return GAN_Client;
    case GP_ServeurHttp: return GAN_ServeurHttp;
    case GP_Relais: return GAN_Relais;
    case GP_ServiceWeb: return GAN_ServiceWeb;
    default: return GAN_Indefini;
  }
}

constexpr size_t kCapaciteNomFichier = 50;
constexpr size_t kCapaciteHost = 31;
constexpr size_t kCapaciteApplication = 255;
constexpr size_t kCapaciteIdentifiantBase = 40;

// The binary server forms: their size, and the offsets of their fields (0 for
// a field the form does not have, besides NomFichier which is always at 0).
struct TFormeServeur {
  // LireBinaire recognises a form by this size alone, so two server forms may not have the same
  // one.
  size_t Taille;
  size_t Host, PortTcp, Application, Numeros, IdentServeur, IdentifiantBase;
};
// Rows follow the order of TypeVersionHostServeur: Serialiser indexes by the version and
// LireBinaire casts the index back to it. A string takes its capacity plus one byte, so in the
// last row Application runs from 85 to 340, Numeros from 341 to 356, IdentServeur from 357 to 360
// and IdentifiantBase from 361 to 401, which makes 402 bytes.
constexpr TFormeServeur kFormesServeur[] = {
    {108, 51, 84, 0, 92, 0, 0},      // VHS_HostServeurOldCR1
    {360, 51, 84, 88, 344, 0, 0},    // VHS_HostServeur1
    {109, 51, 83, 0, 89, 105, 0},    // VHS_HostServeurOldCR
    {361, 51, 83, 85, 341, 357, 0},  // VHS_HostServeur2
    {402, 51, 83, 85, 341, 357, 361},  // VHS_HostServeur3
};

// The binary client forms.
struct TFormeClient {
  size_t Taille;
  // Zero can mean "none" because byte 0 holds the process kind in each client form.
  size_t GenreProduit, Host, Numeros;  // GenreProduit 0: none
};
// Indexed by TypeVersionHostClient, so the order must match. These forms are only written here;
// Deserialiser of the client takes XML alone. In the 305-byte form Host ends at byte 32 and
// Numeros starts at 289: the bytes between are left at zero.
constexpr TFormeClient kFormesClient[] = {
    {53, 0, 1, 37},    // VHC_HostClientOldCR
    {305, 0, 1, 289},  // VHC_HostClientAvant2012
    {306, 1, 2, 290},  // VHC_HostClientAvant2013
};

}  // namespace

std::string NomGenreProcess(TypeGenreProcess valeur) { return NomValeur(valeur); }
std::string NomGenreProduit(TypeProduitNorvel valeur) { return NomValeur(valeur); }
std::string NomPaysDistribution(TypePaysDistribution valeur) { return NomValeur(valeur); }

// ---- common fields ----

void TEnvoiHost::EcrireXml(TNoeudXml racine) const {
  // FNomApplication has no element in the XML form, which is why the XML readers call Completer
  // with false.
  AjouterTexte(racine, "GenreProcess", NomGenreProcess(FGenreProcess));
  AjouterTexte(racine, "GenreProduit", NomGenreProduit(FGenreProduit));
  // One element per number, repeated under the same name, so a version of any length survives the
  // trip, unlike the four slots of the binary forms.
  for (uint8_t n : FVersion.Numeros) AjouterTexte(racine, "NumeroVersion", Decimal(n));
  AjouterTexte(racine, "StrVersion", FStrVersion);
  AjouterTexte(racine, "PaysDistribution", NomPaysDistribution(FPaysDeDistribution));
}

bool TEnvoiHost::LireXml(const TNoeudXml& racine) {
  const TEnfantsXml enfants(racine);
  bool ok = true;
  if (TNoeudXml n = enfants.Premier("GenreProcess"))
    FGenreProcess = ValeurDeNom<TypeGenreProcess>(n.Texte());
  else
    ok = false;
  if (TNoeudXml n = enfants.Premier("GenreProduit"))
    FGenreProduit = ValeurDeNom<TypeProduitNorvel>(n.Texte());
  else
    ok = false;
  // An invalid number is skipped and makes the result false: "1", "x", "3" leaves 1 and 3. No
  // NumeroVersion at all is accepted and gives an empty version.
  std::vector<uint8_t> numeros;
  for (const TNoeudXml& n : enfants.Tous("NumeroVersion")) {
    int64_t v = 0;
    if (EntierDecimal(n.Texte(), v))
      numeros.push_back(static_cast<uint8_t>(v));
    else
      ok = false;
  }
  FVersion = TypeVersion(std::move(numeros));
  // StrVersion and PaysDistribution are optional: when absent, the field keeps its earlier value
  // and the result is unaffected. An empty StrVersion is filled in by Completer.
  if (TNoeudXml n = enfants.Premier("StrVersion")) FStrVersion = n.Texte();
  if (TNoeudXml n = enfants.Premier("PaysDistribution"))
    FPaysDeDistribution = ValeurDeNom<TypePaysDistribution>(n.Texte());
  return ok;
}

std::vector<uint8_t> TEnvoiHost::DocumentXml() const {
  platform::TDocumentXml document;
  TNoeudXml racine = document.CreerElement("Root");
  document.SetElementDocument(racine);
  // Virtual call: the derived class writes the common elements through its base, then its own.
  EcrireXml(racine);
  const std::string texte = document.Enregistrer(false);
  return {texte.begin(), texte.end()};
}

bool TEnvoiHost::ChargerXml(const std::vector<uint8_t>& octets) {
  // Refused before any parsing; the same bound is then given to the XML layer.
  if (octets.size() > kTailleMaxAnnonceHost) return false;
  platform::TLimitesXml limites;
  limites.TailleMax = kTailleMaxAnnonceHost;
  try {
    platform::TDocumentXml document = platform::TDocumentXml::Charger(
        std::string_view(reinterpret_cast<const char*>(octets.data()), octets.size()), limites);
    TNoeudXml racine = document.ElementDocument();
    if (!racine) return false;
    // Virtual call, so the fields of the derived class are read too. Only EXmlErreur is turned
    // into false; other exceptions reach the caller.
    return LireXml(racine);
  } catch (const platform::EXmlErreur&) {
    return false;
  }
}

// The product is settled first because the version text below is computed from FGenreProduit. The
// search needs a name that was really read, so that one left in the object from earlier is not
// used.
void TEnvoiHost::Completer(bool nomApplicationLu) {
  if (FGenreProduit == PNV_NONASSIGNE && nomApplicationLu) {
    bool trouve = false;
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<TypeProduitNorvel>>([&](auto d) {
      // Compares with the product's label, not its enumerator name. The first match wins; without
      // one the product stays PNV_NONASSIGNE.
      if (!trouve && LibelleProduit(d.value) == FNomApplication) {
        FGenreProduit = d.value;
        trouve = true;
      }
    });
  }
  if (FStrVersion.empty()) {
    Intf<IInformationApplication> information;
    // When no information extension is registered, StrVersion simply stays empty.
    if (TSingletonDictionnaireExtensions::TryGet(information) && information)
      FStrVersion = information->TexteProduitVersion(FVersion, static_cast<int>(FVersion.Numeros.size()),
                                                     GenreApplication(FGenreProcess), FGenreProduit, 0);
  }
}

// ---- server ----

void TEnvoiHostServeur::EcrireXml(TNoeudXml racine) const {
  TEnvoiHost::EcrireXml(racine);
  AjouterTexte(racine, "NomFichier", FNomFichier);
  AjouterTexte(racine, "Host", FHost);
  AjouterTexte(racine, "PortTcp", Decimal(FPortTCP));
  // Written signed: 0xFFFFFFFF becomes "-1". LireXml casts -1 or 4294967295 back to the same
  // 0xFFFFFFFF.
  AjouterTexte(racine, "IdentServeurDonnees", Decimal(static_cast<int32_t>(FIdentServeurDonnees)));
  AjouterTexte(racine, "IdentifiantBase", FIdentifiantBase);
}

bool TEnvoiHostServeur::LireXml(const TNoeudXml& racine) {
  bool ok = TEnvoiHost::LireXml(racine);
  const TEnfantsXml enfants(racine);
  if (TNoeudXml n = enfants.Premier("NomFichier"))
    FNomFichier = n.Texte();
  else
    ok = false;
  if (TNoeudXml n = enfants.Premier("Host"))
    FHost = n.Texte();
  else
    ok = false;
  int64_t v = 0;
  // The range is tested before the cast: 65536 would otherwise become port 0. A refused value
  // leaves FPortTCP as it was.
  if (TNoeudXml n = enfants.Premier("PortTcp"); n && EntierDecimal(n.Texte(), v) && v >= 0 && v <= 0xFFFF)
    FPortTCP = static_cast<uint16_t>(v);
  else
    ok = false;
  // Written as a signed Integer; its unsigned form is taken too.
  if (TNoeudXml n = enfants.Premier("IdentServeurDonnees");
      n && EntierDecimal(n.Texte(), v) && v >= INT32_MIN && v <= int64_t{UINT32_MAX})
    FIdentServeurDonnees = static_cast<uint32_t>(v);
  else
    ok = false;
  if (TNoeudXml n = enfants.Premier("IdentifiantBase"))
    FIdentifiantBase = n.Texte();
  else
    ok = false;
  return ok;
}

std::vector<uint8_t> TEnvoiHostServeur::Serialiser(TypeVersionHostServeur version) const {
  // The comparison relies on the XML form being the last enumerator; the values below it index the
  // table.
  if (version >= VHS_HostServeur) return DocumentXml();
  const TFormeServeur& f = kFormesServeur[version];
  // Zero-filled, so padding bytes and unused string tails have a fixed content.
  std::vector<uint8_t> b(f.Taille, 0);
  EcrireChaineAnsi(b.data(), kCapaciteNomFichier, FNomFichier);
  EcrireChaineAnsi(b.data() + f.Host, kCapaciteHost, FHost);
  // Low byte first: port 4660 (0x1234) is stored as 0x34, 0x12.
  b[f.PortTcp] = static_cast<uint8_t>(FPortTCP);
  b[f.PortTcp + 1] = static_cast<uint8_t>(FPortTCP >> 8);
  if (f.Application) EcrireChaineAnsi(b.data() + f.Application, kCapaciteApplication, FNomApplication);
  EcrireNumeros(b.data() + f.Numeros, FVersion);
  if (f.IdentServeur) EcrireUInt32LE(b.data() + f.IdentServeur, FIdentServeurDonnees);
  if (f.IdentifiantBase) EcrireChaineAnsi(b.data() + f.IdentifiantBase, kCapaciteIdentifiantBase, FIdentifiantBase);
  return b;
}

// The length must match a form exactly: 361 bytes select index 3, VHS_HostServeur2. Fields the
// form lacks keep their earlier values, and on an unknown length neither the object nor version is
// touched.
bool TEnvoiHostServeur::LireBinaire(const uint8_t* p, size_t taille, TypeVersionHostServeur& version,
                                    bool& nomApplicationLu) {
  for (size_t i = 0; i < std::size(kFormesServeur); ++i) {
    const TFormeServeur& f = kFormesServeur[i];
    if (f.Taille != taille) continue;
    version = static_cast<TypeVersionHostServeur>(i);
    FNomFichier = LireChaineAnsi(p, kCapaciteNomFichier);
    FHost = LireChaineAnsi(p + f.Host, kCapaciteHost);
    FPortTCP = static_cast<uint16_t>(p[f.PortTcp] | (p[f.PortTcp + 1] << 8));
    if (f.Application) {
      FNomApplication = LireChaineAnsi(p + f.Application, kCapaciteApplication);
      // Set even if the name read is empty: it says that the form carries the field.
      nomApplicationLu = true;
    }
    FVersion = LireNumeros(p + f.Numeros);
    if (f.IdentServeur) FIdentServeurDonnees = LireUInt32LE(p + f.IdentServeur);
    if (f.IdentifiantBase) FIdentifiantBase = LireChaineAnsi(p + f.IdentifiantBase, kCapaciteIdentifiantBase);
    return true;
  }
  return false;
}

bool TEnvoiHostServeur::Deserialiser(const std::vector<uint8_t>& octets, TypeVersionHostServeur& version) {
  return Deserialiser(octets.data(), octets.size(), version);
}

bool TEnvoiHostServeur::Deserialiser(const uint8_t* octets, size_t taille, TypeVersionHostServeur& version) {
  // A binary record cannot be mistaken for XML: its first byte is the length of NomFichier, at
  // most 50, while '<' is 60. The size is tested first, so an empty input is never dereferenced.
  if (taille > 2 && octets[0] == '<' && octets[1] == '?') {
    version = VHS_HostServeur;
    // Copies at most one byte more than the limit: enough for ChargerXml to see that the input is
    // too long and refuse it, without duplicating a huge buffer.
    if (!ChargerXml(std::vector<uint8_t>(octets, octets + std::min(taille, kTailleMaxAnnonceHost + 1)))) return false;
    Completer(false);
    return true;
  }
  bool nomApplicationLu = false;
  if (!LireBinaire(octets, taille, version, nomApplicationLu)) return false;
  Completer(nomApplicationLu);
  return true;
}

// ---- client ----

void TEnvoiHostClient::EcrireXml(TNoeudXml racine) const {
  TEnvoiHost::EcrireXml(racine);
  AjouterTexte(racine, "Host", FHost);
  // One element per address, in signed decimal; an empty list writes none, and the reader accepts
  // that.
  for (uint32_t adresse : FAdressesIpLocales) AjouterTexte(racine, "AdresseIpLocale", Decimal(static_cast<int32_t>(adresse)));
  // Semicolons surround each option so that the reader can search for ";MAJ;" and match a whole
  // word only. No option gives ";", and the update option gives ";MAJ;".
  std::string options = ";";
  if (FOptions.Contient(OL_MiseAJour)) options += "MAJ;";
  AjouterTexte(racine, "Options", options);
}

bool TEnvoiHostClient::LireXml(const TNoeudXml& racine) {
  bool ok = TEnvoiHost::LireXml(racine);
  const TEnfantsXml enfants(racine);
  if (TNoeudXml n = enfants.Premier("Host"))
    FHost = n.Texte();
  else
    ok = false;
  // Emptied first so that reading twice into one object does not accumulate addresses.
  FAdressesIpLocales.clear();
  for (const TNoeudXml& n : enfants.Tous("AdresseIpLocale")) {
    int64_t v = 0;
    if (EntierDecimal(n.Texte(), v) && v >= INT32_MIN && v <= int64_t{UINT32_MAX})
      FAdressesIpLocales.push_back(static_cast<uint32_t>(v));
    else
      ok = false;
  }
  // Options are reset as well: a missing element means no option and is not an error.
  FOptions = {};
  if (TNoeudXml n = enfants.Premier("Options"); n && n.Texte().find(";MAJ;") != std::string::npos)
    FOptions.Inclure(OL_MiseAJour);
  return ok;
}

std::vector<uint8_t> TEnvoiHostClient::Serialiser(TypeVersionHostClient version) const {
  if (version >= VHC_HostClient) return DocumentXml();
  const TFormeClient& f = kFormesClient[version];
  std::vector<uint8_t> b(f.Taille, 0);
  // The process kind is a single byte at offset 0 in each client form.
  b[0] = static_cast<uint8_t>(FGenreProcess);
  if (f.GenreProduit) b[f.GenreProduit] = static_cast<uint8_t>(FGenreProduit);
  EcrireChaineAnsi(b.data() + f.Host, kCapaciteHost, FHost);
  EcrireNumeros(b.data() + f.Numeros, FVersion);
  return b;
}

bool TEnvoiHostClient::Deserialiser(const std::vector<uint8_t>& octets) {
  // The size test must come first, since it protects the two indexed reads.
  if (octets.size() <= 2 || octets[0] != '<' || octets[1] != '?') return false;
  if (!ChargerXml(octets)) return false;
  Completer(false);
  return true;
}

}  // namespace kc
