/*
 * Turns versions to and from text, a formatter stream and XML, orders them part by part, and maps
 * product codes to their labels. The version methods all work on the one vector Numeros. Both
 * readers fill a local vector and move it in at the end, but they differ on failure: the stream
 * reader keeps the old parts, while the XML reader has already cleared them.
 */
#include "core/settings/TypeVersion.h"

#include <charconv>

#include "core/base/Exception.h"
#include "core/text/Format.h"
#include "core/stream/Formatter.h"
#include "core/settings/ProduitNorvel.h"

namespace kc {

std::string LibelleProduit(uint8_t produit) {
  switch (produit) {
    case PNV_OSTRANE: return "OSTRANE";
    case PNV_VESPRA: return "VESPRA";
    case PNV_CARNELIS: return "CARNELIS";
    case PNV_KC: return "KALEIDOCHRONE";
    case PNV_BASEUTILISATEUR: return "BASEUTILISATEUR";
    case PNV_ZADEVI: return "ZADEVI";
    case PNV_OUTIL: return "OUTIL";
    default: return {};
  }
}

std::string LibelleProduitEnvoyeur(uint8_t produit) {
  // Relies on the numeric order of the PNV codes: renumbering them changes which products get a
  // label here.
  return produit >= PNV_VESPRA && produit <= PNV_KC ? LibelleProduit(produit) : std::string();
}

TypeVersion::TypeVersion(const TypeVersion& version, int nombreNumeros) : Numeros(version.Numeros) {
  // The count is raised to 0 before the cast, since a negative one would become a huge size_t.
  Numeros.resize(static_cast<size_t>(std::max(nombreNumeros, 0)), 0);
}

std::string TypeVersion::EnChaine(std::string_view separateur, int commencerA) const {
  std::string r;
  for (size_t i = static_cast<size_t>(std::max(commencerA, 0)); i < Numeros.size(); ++i) {
    if (!r.empty() || i > static_cast<size_t>(std::max(commencerA, 0))) r += separateur;
    r += std::to_string(Numeros[i]);
  }
  return r;
}

int TypeVersion::ComparerNumeros(const std::vector<uint8_t>& gauche, const std::vector<uint8_t>& droite) {
  // Content decides before length: {12, 1} against {12, 0, 9} answers 1 at index 1, although the
  // left one is shorter.
  for (size_t i = 0;; ++i) {
    bool finG = i >= gauche.size(), finD = i >= droite.size();
    if (finG && finD) return 0;
    if (finG) return -1;
    if (finD) return 1;
    if (gauche[i] != droite[i]) return gauche[i] < droite[i] ? -1 : 1;
  }
}

void TypeVersion::Serialiser(IFormatter& formateur) const {
  formateur.EcrireInteger(static_cast<int32_t>(Numeros.size()));
  for (uint8_t n : Numeros) formateur.EcrireCardinal(n);
}

void TypeVersion::Deserialiser(IFormatter& formateur) {
  int32_t nombre = 0;
  if (formateur.LireInteger(nombre) < 0) return;
  // Numeros is untouched until every part has been read; a count of 0 or less gives the empty
  // version.
  std::vector<uint8_t> lus;
  if (nombre > 0) {
    if (!ControlerTailleLue(&formateur, nombre)) return;
    lus.reserve(static_cast<size_t>(nombre));
    for (int32_t i = 0; i < nombre; ++i) {
      uint32_t v = 0;
      if (formateur.LireCardinal(v) < 0) return;
      lus.push_back(static_cast<uint8_t>(v & 0xFF));
    }
  }
  Numeros = std::move(lus);
}

platform::TNoeudXml TypeVersion::SerialiserDansXml(platform::TNoeudXml noeud) const {
  // Every old one goes: a reader takes the first, which must be the new one.
  for (auto& ancien : noeud.SelectionnerNoeuds("TypeVersion")) noeud.RetirerFils(ancien);
  platform::TDocumentXml doc = noeud.Document();
  platform::TNoeudXml tv = noeud.AjouterFils(doc.CreerElement("TypeVersion"));
  for (uint8_t n : Numeros) tv.AjouterFils(doc.CreerElement("Numero")).AjouterFils(doc.CreerTexte(std::to_string(n)));
  return tv;
}

void TypeVersion::DeserialiserDepuisXml(const platform::TNoeudXml& noeud) {
  Numeros.clear();
  platform::TNoeudXml tv = noeud.SelectionnerNoeud("TypeVersion");
  if (!tv) return;
  std::vector<uint8_t> lus;
  for (const auto& t : tv.SelectionnerNoeuds("Numero/text()")) {
    std::string s = t.Valeur().value_or("");
    std::string_view v = s;
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    int64_t n = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    // from_chars takes no leading '+', hence the prefix removed above. Comparing p with the end
    // refuses "12a". The value is parsed in 64 bits and then held to the 32-bit range, so "300"
    // passes and keeps 44, and "-1" keeps 255.
    if (v.empty() || ec != std::errc() || p != v.data() + v.size() || n < INT32_MIN || n > INT32_MAX)
      throw EConvertError(Format("'%s' is not a valid integer value", {s}));
    lus.push_back(static_cast<uint8_t>(n & 0xFF));
  }
  Numeros = std::move(lus);
}

}  // namespace kc
