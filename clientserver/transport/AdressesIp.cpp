/*
 * Converts between dotted IPv4 texts and their stored 32-bit values, and asks the system for the
 * machine's name, addresses and port owners. The platform functions work on uint32_t and
 * TIPAddress on int32_t; the casts between them keep the bits, so equality is the comparison to
 * use. A text that is not an address is reported by the return value, while a failure to read the
 * host name or the interfaces becomes an exception carrying the system's code. Nothing is cached:
 * each local-address test reads the interfaces again.
 */
#include "clientserver/transport/AdressesIp.h"

#include <algorithm>

#include "app/langue/ChainesRessources.h"
#include "core/stream/Empreintes.h"
#include "core/text/Format.h"
#include "platform/Reseau.h"

namespace kc {

TIPAddress TIPAddress::Loopback() { return *Parse("127.0.0.1"); }

std::optional<TIPAddress> TIPAddress::Parse(std::string_view chaine) {
  std::string texte;
  texte.reserve(chaine.size());
  for (char c : chaine)
    if (c != ' ') texte += c;
  // -1 has all 32 bits set, the pattern of four octets of 255, so this answer does not depend on
  // the platform's conversion.
  if (texte == "255.255.255.255") return TIPAddress(-1);
  auto adresse = platform::AdresseIpv4DepuisTexte(texte);
  if (!adresse) return std::nullopt;
  return TIPAddress(static_cast<int32_t>(*adresse));
}

Intf<IErreur> TIPAddress::TryParse(std::string_view chaine, std::string& ipFormattee) {
  auto adresse = Parse(chaine);
  if (!adresse) {
    // The error quotes the text as received, blanks included, and ipFormattee keeps its previous
    // content.
    return NouvelleInterface<IErreur, TErreur>(Format(rs::AdressesIp_RS_AdresseInvalide(), {std::string(chaine)}));
  }
  ipFormattee = adresse->ToString();
  return nullptr;
}

Intf<IErreur> TIPAddress::TryParse(std::string_view chaine) {
  std::string ignoree;
  return TryParse(chaine, ignoree);
}

std::string TIPAddress::EnChaine(int32_t adresse) {
  return platform::TexteAdresseIpv4(static_cast<uint32_t>(adresse));
}

std::string TAdresseSocket::ToString() const {
  std::string texte = platform::TexteAdresseIpv4(Adresse);
  if (Port != 0) texte += ":" + std::to_string(Port);
  return texte;
}

std::string NomMachineComplet() {
  std::string nom;
  try {
    nom = platform::NomHote();
  } catch (const platform::EErreurSystemeReseau& e) {
    throw CreerExceptionSysteme(rs::AdressesIp_RS_ParametresReseauInaccessibles(), e.Code);
  }
  std::string domaine = platform::DomaineHote(nom);
  // A host name that is already fully qualified keeps its own domain.
  if (!domaine.empty() && nom.find('.') == std::string::npos) nom += "." + domaine;
  return nom;
}

std::vector<int32_t> AdressesIpLocalesNumeriques() {
  std::vector<uint32_t> interfaces;
  try {
    interfaces = platform::AdressesIpv4Interfaces();
  } catch (const platform::EErreurSystemeReseau& e) {
    throw CreerExceptionSysteme(rs::AdressesIp_RS_ParametresReseauInaccessibles(), e.Code);
  }
  return std::vector<int32_t>(interfaces.begin(), interfaces.end());
}

std::vector<std::string> AdressesIpLocales() {
  std::vector<std::string> textes;
  for (int32_t a : AdressesIpLocalesNumeriques()) textes.push_back(TIPAddress::EnChaine(a));
  return textes;
}

std::string AdressesIpLocalesEnTexte() {
  std::string texte;
  for (const std::string& a : AdressesIpLocales()) {
    if (!texte.empty()) texte += ", ";
    texte += a;
  }
  return texte;
}

bool EstAdresseLocale(std::string_view chaine) {
  auto adresse = TIPAddress::Parse(chaine);
  // A text that does not parse is answered before the interfaces are read, so it cannot raise.
  if (!adresse) return false;
  auto locales = AdressesIpLocalesNumeriques();
  return std::find(locales.begin(), locales.end(), adresse->GetAddressBytes()) != locales.end();
}

bool SontAdressesLocales(const std::vector<std::string>& textes) {
  if (textes.empty()) return true;
  // Read once for the whole list; an empty list has already returned without touching the system.
  auto locales = AdressesIpLocalesNumeriques();
  for (const std::string& t : textes) {
    auto adresse = TIPAddress::Parse(t);
    if (!adresse || std::find(locales.begin(), locales.end(), adresse->GetAddressBytes()) == locales.end())
      return false;
  }
  return true;
}

namespace {

bool ModuleProprietaire(uint16_t port, bool udp, std::string& module) {
  auto nom = platform::ProprietairePortLocal(port, udp);
  // No owner and an owner without a name count alike, and module is written only on success.
  if (!nom || nom->empty()) return false;
  module = *nom;
  return true;
}

}  // namespace

bool ModuleProprietairePortTcp(uint16_t port, std::string& module) { return ModuleProprietaire(port, false, module); }
bool ModuleProprietairePortUdp(uint16_t port, std::string& module) { return ModuleProprietaire(port, true, module); }

}  // namespace kc
