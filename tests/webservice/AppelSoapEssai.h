#pragma once
// A SOAP call of an operation of the web service's interfaces as a zeep
// client writes it, dispatched in process, and its answer read back: the
// operations' tests of every interface call it.

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/ArbreXml.h"
#include "webservice/RuntimeSoap.h"

namespace kc::essai_svcw {

struct TRetourSoap {
  std::string Faute;                 // the fault's text; empty for an answer
  std::vector<std::string> Valeurs;  // the items of an array, or the one value
  // The texts of each item's fields, for an array of records.
  std::vector<std::vector<std::string>> Champs;
};

using TPartiesSoap = std::vector<std::pair<std::string, std::string>>;

// `operation` of `interfaceSoap` ("IKcSvcWSalles"); `parties` are (name,
// value) pairs: a value beginning with '[' is a list of keys separated by
// blanks ("[1 2]"), each written as an item of type `typeCle`; one beginning
// with '<' is written as it is (the items of an array); any other is text.
inline TRetourSoap AppelSoap(const std::string& interfaceSoap, const std::string& typeCle,
                             const std::string& operation, const TPartiesSoap& parties) {
  std::string corps;
  for (const auto& [nom, valeur] : parties) {
    corps += "<" + nom + ">";
    if (!valeur.empty() && valeur[0] == '[') {
      std::istringstream cles(valeur.substr(1, valeur.size() - 2));
      for (std::string c; cles >> c;) corps += "<" + typeCle + ">" + c + "</" + typeCle + ">";
    } else if (!valeur.empty() && valeur[0] == '<') {
      corps += valeur;
    } else {
      std::string echappe;
      soap::EchapperXml(echappe, valeur);
      corps += echappe;
    }
    corps += "</" + nom + ">";
  }
  const std::string requete =
      "<?xml version='1.0' encoding='utf-8'?>\n<soap-env:Envelope "
      "xmlns:soap-env=\"http://www.w3.org/2003/05/soap-envelope\"><soap-env:Body><ns0:" +
      operation + " xmlns:ns0=\"urn:kaleidochrone:kcsvcw\">" + corps + "</ns0:" + operation +
      "></soap-env:Body></soap-env:Envelope>";
  const TReponseSoap r = DispatcherSoap("urn:" + interfaceSoap + "#" + operation, requete, kOptionsConversionNeutres);
  const platform::TElementXmlLu env = platform::LireArbreXml(r.Octets);
  TRetourSoap resultat;
  const platform::TElementXmlLu* body = env.FilsNomme("Body");
  if (!body || body->Fils.empty()) {
    resultat.Faute = "(réponse vide) " + r.Octets;
    return resultat;
  }
  const platform::TElementXmlLu& reponse = body->Fils.front();
  if (reponse.NomLocal == "Fault") {
    const auto* raison = reponse.FilsNomme("Reason");
    const auto* texte = raison ? raison->FilsNomme("Text") : nullptr;
    resultat.Faute = texte ? texte->Texte : r.Octets;
    return resultat;
  }
  if (const auto* retour = reponse.FilsNomme("return")) {
    if (retour->AFils())
      for (const auto& e : retour->Fils) {
        resultat.Valeurs.push_back(e.Texte);
        std::vector<std::string>& champs = resultat.Champs.emplace_back();
        for (const auto& f : e.Fils) champs.push_back(f.Texte);
      }
    else
      resultat.Valeurs.push_back(retour->Texte);
  }
  return resultat;
}

// The keys as a list for AppelSoap ("[k1 k2]").
inline std::string ListeClesSoap(const std::vector<uint32_t>& cles) {
  std::string s = "[";
  for (uint32_t c : cles) s += std::to_string(c) + " ";
  return s + "]";
}

}  // namespace kc::essai_svcw
