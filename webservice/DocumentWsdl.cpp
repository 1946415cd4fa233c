#include "webservice/DocumentWsdl.h"

#include <algorithm>
#include <set>

#include "core/base/Exception.h"

namespace kc {

namespace {

constexpr std::string_view kCommentaireCles = "      <!-- Clés pour désigner des objets KALEIDOCHRONE -->";

constexpr std::string_view kLiaisonSoap12 = "http://schemas.xmlsoap.org/wsdl/soap12/";
constexpr std::string_view kLiaisonSoap11 = "http://schemas.xmlsoap.org/wsdl/soap/";
constexpr std::string_view kEncodageSoap11 = "http://schemas.xmlsoap.org/soap/encoding/";
constexpr std::string_view kEncodageSoap12 = "http://www.w3.org/2003/05/soap-encoding";

std::string DeclarationWsoap(std::string_view espace) {
  return "                  xmlns:wsoap=\"" + std::string(espace) + "\"";
}
const std::string kDeclarationSoapenc = "                  xmlns:soapenc=\"" + std::string(kEncodageSoap11) + "\"";
constexpr std::string_view kLigneUseLitteral = "                    use=\"literal\" />";

}  // namespace

void RemplacerPremier(std::string& texte, std::string_view motif, std::string_view par) {
  if (motif.empty()) return;
  const size_t p = texte.find(motif);
  if (p != std::string::npos) texte.replace(p, motif.size(), par);
}

void RemplacerTout(std::string& texte, std::string_view motif, std::string_view par) {
  if (motif.empty()) return;
  std::string r;
  size_t debut = 0;
  for (size_t p = texte.find(motif); p != std::string::npos; p = texte.find(motif, debut)) {
    r.append(texte, debut, p - debut);
    r += par;
    debut = p + motif.size();
  }
  if (debut == 0) return;
  r.append(texte, debut);
  texte = std::move(r);
}

// ---------------------------------------------------------------------------

void TDocumentWsdl::SetWsdlComplet(std::string texte) {
  FWsdlComplet = std::move(texte);
  FAvantDeclarationTypes.clear();
  for (auto* l : {&FTypesSimples, &FTypesComplexes, &FMessages, &FInterfaces, &FBindings, &FServices, &FPorts})
    l->clear();
  FFragments.clear();
  const size_t commentaire = FWsdlComplet.find(kCommentaireCles);
  FAvantDeclarationTypes = FWsdlComplet.substr(0, commentaire == std::string::npos ? 0 : commentaire);
  size_t pos = commentaire == std::string::npos ? 0 : commentaire;
  Couper("      <xsd:simpleType name=", "      </xsd:simpleType>", FTypesSimples, pos);
  Couper("      <xsd:complexType name=", "      </xsd:complexType>", FTypesComplexes, pos);
  Couper("  <wsdl:message name=", "  </wsdl:message>", FMessages, pos);
  Couper("  <wsdl:portType name=", "  </wsdl:portType>", FInterfaces, pos);
  Couper("  <wsdl:binding name=", "  </wsdl:binding>", FBindings, pos);
  size_t debutServices = pos;
  Couper("  <wsdl:service name=", "  </wsdl:service>", FServices, pos);
  Couper("    <wsdl:port name=", "    </wsdl:port>", FPorts, debutServices);
}

void TDocumentWsdl::Couper(std::string_view ouverture, std::string_view fermeture, std::vector<std::string>& noms,
                           size_t& pos) {
  const std::string debut = std::string(ouverture) + "\"";
  const std::string fin = "\n" + std::string(fermeture) + "\r\n";
  const std::string& t = FWsdlComplet;
  for (size_t i = t.find(debut, pos); i != std::string::npos; i = t.find(debut, pos)) {
    const size_t debutNom = i + debut.size();
    const size_t finNom = t.find('"', debutNom);
    if (finNom == std::string::npos) break;
    TypeFragmentWsdl f;
    f.Nom = t.substr(debutNom, finNom - debutNom);
    size_t finFragment;
    if (t.compare(finNom + 1, 5, " />\r\n") == 0) {
      finFragment = finNom + 6;
    } else {
      const size_t k = t.find(fin, finNom);
      if (k == std::string::npos) break;
      finFragment = k + fin.size();
      std::set<std::string> dependances;
      const std::string_view corps(t.data() + finNom + 1, k + 1 - (finNom + 1));
      for (size_t r = corps.find("kc:"); r != std::string_view::npos; r = corps.find("kc:", r)) {
        const size_t guillemet = corps.find('"', r + 3);
        if (guillemet == std::string_view::npos) break;
        size_t finRef = guillemet;
        if (finRef >= r + 5 && corps.substr(finRef - 2, 2) == "[]") finRef -= 2;
        dependances.emplace(corps.substr(r + 3, finRef - (r + 3)));
        r = guillemet;
      }
      f.Dependances.assign(dependances.begin(), dependances.end());
    }
    f.Valeur = t.substr(i, finFragment - i);
    pos = finFragment;
    if (FFragments.count(f.Nom)) throw Exception("Fragment WSDL en double : " + f.Nom);
    noms.push_back(f.Nom);
    std::string nom = f.Nom;
    FFragments.emplace(std::move(nom), std::move(f));
  }
}

const TypeFragmentWsdl& TDocumentWsdl::GetFragment(std::string_view nom) const {
  auto i = FFragments.find(nom);
  if (i == FFragments.end()) throw Exception("Fragment WSDL inconnu : " + std::string(nom));
  return i->second;
}

std::string TDocumentWsdl::WsdlRestreint(std::string_view nomInterface) const {
  const TypeFragmentWsdl& interface = GetFragment(nomInterface);
  std::string messages;
  std::set<std::string> types;
  for (const std::string& m : interface.Dependances) {
    const TypeFragmentWsdl& message = GetFragment(m);
    messages += message.Valeur;
    types.insert(message.Dependances.begin(), message.Dependances.end());
  }
  // Closed over the types' own references.
  for (bool ajoute = true; ajoute;) {
    ajoute = false;
    for (const std::string& t : std::vector<std::string>(types.begin(), types.end()))
      for (const std::string& d : GetFragment(t).Dependances) ajoute |= types.insert(d).second;
  }
  const TypeFragmentWsdl* binding = nullptr;
  for (const std::string& b : FBindings) {
    const TypeFragmentWsdl& f = GetFragment(b);
    if (!f.Dependances.empty() && f.Dependances.front() == nomInterface) {
      binding = &f;
      break;
    }
  }
  if (!binding) throw Exception("Aucun binding pour " + std::string(nomInterface));
  auto contient = [&](const TypeFragmentWsdl& f) {
    return std::binary_search(f.Dependances.begin(), f.Dependances.end(), binding->Nom);
  };
  const TypeFragmentWsdl* service = nullptr;
  for (const std::string& s : FServices)
    if (contient(GetFragment(s))) service = &GetFragment(s);
  const TypeFragmentWsdl* port = nullptr;
  for (const std::string& p : FPorts)
    if (contient(GetFragment(p))) port = &GetFragment(p);
  if (!service || !port) throw Exception("Aucun port pour " + std::string(nomInterface));

  std::string r = FAvantDeclarationTypes;
  for (const std::string& t : types) r += GetFragment(t).Valeur;
  r += "    </xsd:schema>\r\n  </wsdl:types>\r\n";
  r += messages;
  r += interface.Valeur;
  r += binding->Valeur;
  r += "  <wsdl:service name=\"" + service->Nom + "\">\r\n";
  r += port->Valeur;
  r += "  </wsdl:service>\r\n</wsdl:definitions>\r\n";
  return r;
}

// ---------------------------------------------------------------------------

std::string CreerWsdlPersonnalise(const TDocumentWsdl& natif, std::string_view version,
                                  TypeOptionsGenerationWsdl options,
                                  std::vector<std::pair<std::string, std::string>>* typesSimples) {
  using O = TypeOptionGenerationWsdl;
  const bool soap11 = options.Contient(O::gwSoap11), encode = options.Contient(O::gwEncoded);
  std::string t = natif.WsdlComplet();
  RemplacerTout(t, "KcSvcW2014", version);

  std::string declaration = DeclarationWsoap(soap11 ? kLiaisonSoap11 : kLiaisonSoap12);
  std::string use(kLigneUseLitteral);
  if (encode) {
    declaration += "\r\n" + kDeclarationSoapenc;
    use = "                    use=\"encoded\"\r\n                    encodingStyle=\"" +
          std::string(soap11 ? kEncodageSoap11 : kEncodageSoap12) + "\" />";
  }
  const std::string declarationNative = DeclarationWsoap(kLiaisonSoap12);
  if (declaration != declarationNative) RemplacerPremier(t, declarationNative, declaration);
  if (use != kLigneUseLitteral) RemplacerTout(t, kLigneUseLitteral, use);

  if (encode) {
    for (const std::string& nom : natif.TypesComplexes()) {
      const TypeFragmentWsdl& f = natif.GetFragment(nom);
      if (f.Valeur.find("maxOccurs") == std::string::npos) continue;
      const size_t a = f.Valeur.find("type=\"");
      if (a == std::string::npos) continue;
      const size_t b = f.Valeur.find('"', a + 6);
      const std::string element = f.Valeur.substr(a + 6, b - (a + 6));
      const size_t deuxPoints = element.find(':');
      const std::string sansPrefixe = deuxPoints == std::string::npos ? element : element.substr(deuxPoints + 1);
      const std::string nomTableau = "ArrayOf" + sansPrefixe;
      const std::string remplacement = "      <xsd:complexType name=\"" + nomTableau +
                                       "\">\r\n"
                                       "        <xsd:complexContent>\r\n"
                                       "          <xsd:restriction base=\"soapenc:Array\">\r\n"
                                       "            <xsd:attribute ref=\"soapenc:arrayType\" wsdl:arrayType=\"" +
                                       element +
                                       "[]\" />\r\n"
                                       "          </xsd:restriction>\r\n"
                                       "        </xsd:complexContent>\r\n"
                                       "      </xsd:complexType>\r\n";
      RemplacerPremier(t, f.Valeur, remplacement);
      RemplacerTout(t, "\"kc:" + nom + "\"", "\"kc:" + nomTableau + "\"");
    }
    RemplacerPremier(t, kCommentaireCles,
                     "      <xsd:import namespace=\"" + std::string(kEncodageSoap11) + "\" />\r\n" +
                         std::string(kCommentaireCles));
  }

  if (options.Contient(O::gwSansTypeSimple)) {
    for (const std::string& nom : natif.TypesSimples()) {
      const TypeFragmentWsdl& f = natif.GetFragment(nom);
      const size_t a = f.Valeur.find("base=\"");
      if (a == std::string::npos || f.Valeur.find("enumeration") != std::string::npos) continue;
      const size_t b = f.Valeur.find('"', a + 6);
      const std::string base = f.Valeur.substr(a + 6, b - (a + 6));
      const std::string baseSansPrefixe = base.size() > 4 ? base.substr(4) : base;
      RemplacerPremier(t, f.Valeur, "");
      RemplacerTout(t, "\"kc:" + nom + "\"", "\"" + base + "\"");
      RemplacerPremier(t, "name=\"" + nom + "\"", "name=\"" + baseSansPrefixe + "\"");
      if (typesSimples) typesSimples->emplace_back(nom, baseSansPrefixe);
    }
  }
  return t;
}

std::string EspaceCibleWsdl(std::string_view wsdl) {
  static constexpr std::string_view kMotif = "targetNamespace=\"";
  const size_t a = wsdl.find(kMotif);
  if (a == std::string_view::npos) return {};
  const size_t b = wsdl.find('"', a + kMotif.size());
  return b == std::string_view::npos ? std::string() : std::string(wsdl.substr(a + kMotif.size(), b - (a + kMotif.size())));
}

// ---------------------------------------------------------------------------

std::string RemplirPageDAccueil(std::string page, const TDocumentWsdl& natif, TypeLanguePage langue) {
  RemplacerPremier(page, "{DateCopyright}", "");
  RemplacerPremier(page, "{NbOperations}", std::to_string(natif.Messages().size() / 2));
  RemplacerPremier(page, "{NbInterfaces}", std::to_string(natif.Interfaces().size()));
  RemplacerPremier(page, "{NbServices}", std::to_string(natif.Services().size()));

  // head [services] tail; services: service head [interfaces] service tail.
  auto couper = [](const std::string& texte, std::string_view a, std::string_view b, std::string& avant,
                   std::string& milieu, std::string& apres) {
    const size_t i = texte.find(a);
    const size_t j = i == std::string::npos ? std::string::npos : texte.find(b, i + a.size());
    if (j == std::string::npos) throw Exception("Page d'accueil sans ses marques de parcours");
    avant = texte.substr(0, i);
    milieu = texte.substr(i + a.size(), j - (i + a.size()));
    apres = texte.substr(j + b.size());
  };
  std::string tete, blocServices, queue, teteService, blocInterfaces, queueService;
  couper(page, "<!-- DebutParcoursServices -->\r\n", "<!-- FinParcoursServices -->\r\n", tete, blocServices, queue);
  couper(blocServices, "<!-- DebutParcoursInterfaces -->\r\n", "<!-- FinParcoursInterfaces -->\r\n", teteService,
         blocInterfaces, queueService);

  std::string r = tete;
  for (const std::string& nomService : natif.Services()) {
    const TypeFragmentWsdl& service = natif.GetFragment(nomService);
    std::string description;
    const size_t a = service.Valeur.find("<wsdl:documentation>");
    const size_t b = service.Valeur.find("</wsdl:documentation>");
    if (a != std::string::npos && b != std::string::npos && b > a)
      description = service.Valeur.substr(a + 20, b - (a + 20));
    if (langue == TypeLanguePage::Italien) {
      if (nomService == "KcSvcWDonnees") description = "Servizio di accesso ai dati";
      if (nomService == "KcSvcWAdmin") description = "Servizio d\u2019amministrazione";
    }
    std::string s = teteService;
    RemplacerPremier(s, "{NomService}", nomService);
    RemplacerPremier(s, "{DescriptionService}", description);
    r += s;
    for (const std::string& binding : service.Dependances) {
      const TypeFragmentWsdl& f = natif.GetFragment(binding);
      std::string i = blocInterfaces;
      RemplacerTout(i, "{NomInterface}", f.Dependances.empty() ? std::string() : f.Dependances.front());
      r += i;
    }
    r += queueService;
  }
  r += queue;
  return r;
}

}  // namespace kc
