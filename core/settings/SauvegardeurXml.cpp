#include "core/settings/SauvegardeurXml.h"

#include <algorithm>
#include <cstring>

#include "core/text/Conversions.h"
#include "core/text/Format.h"
#include "core/text/Hexa.h"
#include "core/text/UtilitairesTexte.h"
#include "platform/Collation.h"

namespace kc {

using platform::TNoeudXml;
using platform::TTypeNoeudXml;

namespace {

constexpr const char* kTags[] = {"Integer", "Cardinal", "Int64", "Extended", "String",
                                 "Boolean", "Proprietes", "Set",  "Blob",     "TDateTime"};

// Hexadecimal text (either case) into bytes; stops at the first bad pair.
size_t LireHexa(std::string_view texte, uint8_t* octets, size_t maximum) {
  auto chiffre = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  size_t n = 0;
  for (; n < maximum && 2 * n + 1 < texte.size(); ++n) {
    int h = chiffre(texte[2 * n]), l = chiffre(texte[2 * n + 1]);
    if (h < 0 || l < 0) break;
    octets[n] = static_cast<uint8_t>(h * 16 + l);
  }
  return n;
}

std::string Val(const TNoeudXml& e) { return e.Attribut("val").value_or(std::string()); }

// The parts of a dotted name (offset, length), each one level of sub-tree
// but the last, cut where the tree cuts them: at each "." that does not end
// the name.
using TParties = std::vector<std::pair<size_t, size_t>>;
TParties Parties(std::string_view nom) {
  TParties r;
  size_t debut = 0;
  for (;;) {
    size_t p = nom.find('.', debut);
    if (p == std::string_view::npos || p + 1 == nom.size()) break;
    r.emplace_back(debut, p - debut);
    debut = p + 1;
  }
  r.emplace_back(debut, nom.size() - debut);
  return r;
}

// Name order of the tree, part by part: a name before the names below it.
bool AvantParParties(std::string_view a, const TParties& pa, std::string_view b, const TParties& pb) {
  for (size_t i = 0; i < pa.size() && i < pb.size(); ++i) {
    int c = platform::ComparerTexte(a.substr(pa[i].first, pa[i].second), b.substr(pb[i].first, pb[i].second));
    if (c != 0) return c < 0;
  }
  return pa.size() < pb.size();
}

[[noreturn]] void TropProfond() {
  throw EExceptionSauvegardeurXML(
      Format("Sous-propriétés imbriquées au-delà de %d niveaux", {TSauvegardeurXML::kProfondeurMax}));
}

}  // namespace

void TSauvegardeurXML::Ecrire(const TProprietes& props) {
  platform::TDocumentXml doc = FNode.Document();
  for (int i = 0; i < props.NbProprietes(); ++i) {
    std::string nom;
    TypeValeurProp v;
    props.GetPropNumero(i, nom, v);
    TNoeudXml e = FNode.AjouterFils(doc.CreerElement(kTags[v.TypeProp]));
    std::string texte;
    switch (v.TypeProp) {
      case tvInteger: texte = std::to_string(v.VInteger); break;
      case tvCardinal: texte = std::to_string(v.VCardinal); break;
      case tvInt64: texte = std::to_string(v.VInt64); break;
      case tvExtended: texte = FloatToStr(v.VExtended); break;
      case tvTDateTime: texte = FloatToStr(v.VTDateTime.Valeur()); break;
      case tvBoolean: texte = v.VBoolean ? "-1" : "0"; break;
      case tvString:
        if (!v.VString.empty()) e.AjouterFils(doc.CreerTexte(v.VString));
        break;
      case tvProprietes:
        if (v.VProprietes) EcrireXML(*v.VProprietes, e);
        break;
      case tvSet: e.AjouterFils(doc.CreerTexte(OctetsEnHexa(v.VSet.data(), v.VSet.size()))); break;
      case tvBlob:
        if (!v.VBuffer.empty()) e.AjouterFils(doc.CreerTexte(OctetsEnHexa(v.VBuffer.data(), v.VBuffer.size())));
        break;
    }
    e.SetAttribut("nom", nom);
    if (!texte.empty()) e.SetAttribut("val", texte);
  }
}

int TSauvegardeurXML::Lire(TProprietes& props) {
  props.Vider();
  struct TEntreeLue {
    std::string Nom;
    TParties Parties;
    std::unique_ptr<TValeurProp> Valeur;
  };
  std::vector<TEntreeLue> entrees;
  for (TNoeudXml e = FNode.PremierFils(); e; e = e.Suivant()) {
    // Layout between elements (the document keeps whitespace) is not an entry.
    if (e.Type() == TTypeNoeudXml::Texte && e.Valeur().value_or("").find_first_not_of(" \t\r\n") == std::string::npos)
      continue;
    const std::string tag = e.NomLocal();
    int type = -1;
    for (int t = 0; t < 10; ++t)
      if (tag == kTags[t]) type = t;
    if (type < 0) throw EExceptionSauvegardeurXML(Format("Tag de type inconnu : %s", {tag}));
    TEntreeLue entree;
    entree.Nom = e.Attribut("nom").value_or(std::string());
    entree.Parties = Parties(entree.Nom);
    // Each part of a dotted name but the last opens one level of sub-tree:
    // they count against the depth limit as nested elements do.
    const size_t profondeur = static_cast<size_t>(FProfondeur) + entree.Parties.size() - 1;
    if (profondeur > static_cast<size_t>(kProfondeurMax)) TropProfond();
    std::unique_ptr<TValeurProp>& valeur = entree.Valeur;
    switch (static_cast<TypeTypeProp>(type)) {
      case tvInteger: valeur = std::make_unique<TValeurProp>(TypeValeurProp::DeInteger(StrToInt(Val(e)))); break;
      case tvCardinal:
        valeur = std::make_unique<TValeurProp>(TypeValeurProp::DeCardinal(static_cast<uint32_t>(StrToInt64(Val(e)))));
        break;
      case tvInt64: valeur = std::make_unique<TValeurProp>(TypeValeurProp::DeInt64(StrToInt64(Val(e)))); break;
      case tvExtended: valeur = std::make_unique<TValeurProp>(TypeValeurProp::DeExtended(StrToFloat(Val(e)))); break;
      case tvTDateTime:
        valeur = std::make_unique<TValeurProp>(
            TypeValeurProp::DeDateTime(TDateTime(static_cast<double>(StrToFloat(Val(e))))));
        break;
      case tvBoolean: valeur = std::make_unique<TValeurProp>(TypeValeurProp::DeBoolean(StrToBool(Val(e)))); break;
      case tvString:
        valeur = std::make_unique<TValeurProp>(TypeValeurProp::DeString(AjusterFinsDeLigne(e.Texte())));
        break;
      case tvProprietes: {
        if (profondeur >= static_cast<size_t>(kProfondeurMax)) TropProfond();
        auto sous = std::make_unique<TProprietes>();
        TSauvegardeurXML(e, static_cast<int>(profondeur) + 1).Lire(*sous);
        valeur = std::make_unique<TValeurProp>(std::move(sous));
        break;
      }
      case tvSet: {
        TypeByteSet s{};
        LireHexa(e.Texte(), s.data(), s.size());
        valeur = std::make_unique<TValeurProp>(TypeValeurProp::DeSet(s));
        break;
      }
      case tvBlob: {
        std::string texte = e.Texte();
        std::vector<uint8_t> octets(texte.size() / 2);
        octets.resize(LireHexa(texte, octets.data(), octets.size()));
        valeur = TValeurProp::CreateBlob(octets.data(), octets.size());
        break;
      }
    }
    entrees.push_back(std::move(entree));
  }
  // Stored in the tree's order, each entry lands at the end of its level: a
  // document in any order reads in n log n. The sort is stable, so among
  // equal names the later one is refused as a duplicate, as in document order.
  std::stable_sort(entrees.begin(), entrees.end(),
                   [](const TEntreeLue& a, const TEntreeLue& b) { return AvantParParties(a.Nom, a.Parties, b.Nom, b.Parties); });
  for (TEntreeLue& entree : entrees) props.SetValeur(entree.Nom, std::move(entree.Valeur), false);
  return 0;
}

void TSauvegardeurXML::EcrireXML(const TProprietes& props, TNoeudXml noeud) {
  TSauvegardeurXML(std::move(noeud)).Ecrire(props);
}

int TSauvegardeurXML::LireXML(TProprietes& props, TNoeudXml noeud) { return TSauvegardeurXML(std::move(noeud)).Lire(props); }

}  // namespace kc
