#include "core/settings/SauvegardeurXml.h"

#include <cstring>

#include "core/text/Conversions.h"
#include "core/text/Format.h"
#include "core/text/Hexa.h"
#include "core/text/UtilitairesTexte.h"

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
  for (TNoeudXml e = FNode.PremierFils(); e; e = e.Suivant()) {
    // Layout between elements (the document keeps whitespace) is not an entry.
    if (e.Type() == TTypeNoeudXml::Texte && e.Valeur().value_or("").find_first_not_of(" \t\r\n") == std::string::npos)
      continue;
    const std::string tag = e.NomLocal();
    int type = -1;
    for (int t = 0; t < 10; ++t)
      if (tag == kTags[t]) type = t;
    if (type < 0) throw EExceptionSauvegardeurXML(Format("Tag de type inconnu : %s", {tag}));
    std::unique_ptr<TValeurProp> valeur;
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
        if (FProfondeur >= kProfondeurMax)
          throw EExceptionSauvegardeurXML(Format("Sous-propriétés imbriquées au-delà de %d niveaux", {kProfondeurMax}));
        auto sous = std::make_unique<TProprietes>();
        TSauvegardeurXML(e, FProfondeur + 1).Lire(*sous);
        valeur = std::make_unique<TValeurProp>(TypeValeurProp::DeProprietes(sous.release()));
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
    props.SetValeur(e.Attribut("nom").value_or(std::string()), std::move(valeur), false);
  }
  return 0;
}

void TSauvegardeurXML::EcrireXML(const TProprietes& props, TNoeudXml noeud) {
  TSauvegardeurXML(std::move(noeud)).Ecrire(props);
}

int TSauvegardeurXML::LireXML(TProprietes& props, TNoeudXml noeud) { return TSauvegardeurXML(std::move(noeud)).Lire(props); }

}  // namespace kc
