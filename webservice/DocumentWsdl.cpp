/*
 * Cuts a WSDL document into named fragments by plain text search, then builds other texts from
 * them: a document reduced to one interface, variants with another version name, SOAP version,
 * encoding or set of types, and the home page listing services and interfaces. SetWsdlComplet
 * comes first: it fills the fragments and their references, which GetFragment serves to the other
 * functions. No XML is parsed, so the indentation, attribute order and CRLF line ends of the
 * native document are part of the contract. A replacement whose pattern is not found leaves the
 * text unchanged, without error.
 */
#include "webservice/DocumentWsdl.h"

#include <string.h>

#include <algorithm>
#include <set>
#include <unordered_map>

#include "core/base/Exception.h"

namespace kc {

namespace {

// The first `motif` of `texte` from `depuis`, npos when none. The patterns
// here begin with indentation, and the standard search stops at every
// space of a document of megabytes to compare: glibc's search does not.
size_t Chercher(std::string_view texte, std::string_view motif, size_t depuis = 0) {
  // Without this test a start beyond the end would make the unsigned length below wrap round to a
  // huge value.
  if (depuis > texte.size()) return std::string_view::npos;
  const void* p = memmem(texte.data() + depuis, texte.size() - depuis, motif.data(), motif.size());
  return p ? static_cast<size_t>(static_cast<const char*>(p) - texte.data()) : std::string_view::npos;
}

// Must match the native document to the byte. The text before it becomes the head of restricted
// documents, the cutting of types starts at it, and the encoded variant inserts its schema import
// just before it.
constexpr std::string_view kCommentaireCles = "      <!-- Clés pour désigner des objets KALEIDOCHRONE -->";

constexpr std::string_view kLiaisonSoap12 = "http://schemas.xmlsoap.org/wsdl/soap12/";
constexpr std::string_view kLiaisonSoap11 = "http://schemas.xmlsoap.org/wsdl/soap/";
constexpr std::string_view kEncodageSoap11 = "http://schemas.xmlsoap.org/soap/encoding/";
constexpr std::string_view kEncodageSoap12 = "http://www.w3.org/2003/05/soap-encoding";

// Serves both as the text searched in the native document and as its replacement, so the leading
// spaces count as much as the namespace.
std::string DeclarationWsoap(std::string_view espace) {
  return "                  xmlns:wsoap=\"" + std::string(espace) + "\"";
}
// The soapenc prefix is bound to the SOAP 1.1 encoding namespace even in a SOAP 1.2 variant; there
// only the encodingStyle attribute takes the 1.2 one.
const std::string kDeclarationSoapenc = "                  xmlns:soapenc=\"" + std::string(kEncodageSoap11) + "\"";
constexpr std::string_view kLigneUseLitteral = "                    use=\"literal\" />";

// The replacements a variant makes type after type, made in one pass over
// the document: made one after the other, each copied the whole document
// (megabytes) once per type, and a server's start spent most of its time
// there. The result is the one of the types taken in turn, each replacing
// the first occurrence of its fragment, then every reference to it
// ("kc:<type>" between quotes): a fragment that an earlier type's reference
// changed is no longer found and stays; a reference is renamed again by a
// later type whose reference it has become; a replacement's own references
// are renamed by its type and the later ones only.
class TRemplacementsParType {
 public:
  // The fragment (the native document's text) of the next type, replaced by
  // `par`; each type's fragment comes after the previous one's.
  void Fragment(std::string_view texte, std::string par) {
    // Only a view of the text is kept: its owner, here a fragment of the native document, must
    // outlive Appliquer.
    FFragments.push_back({texte, std::move(par), FRang});
  }
  // Every reference `cle` (without its quotes) of the current type becomes `par`.
  void Reference(std::string cle, std::string par) { FReferences[std::move(cle)] = {FRang, std::move(par)}; }
  // The next type.
  void Suivant() { ++FRang; }

  // Searches stay on the untouched `t` while the result grows in `r`. The cursor only moves
  // forward, so a fragment recorded out of document order would be missed.
  void Appliquer(std::string& t) const {
    if (FFragments.empty() && FReferences.empty()) return;
    std::string r;
    r.reserve(t.size() + t.size() / 8);
    size_t curseur = 0;
    for (const Remplacement& f : FFragments) {
      // Taken in turn, an earlier type would already have rewritten a reference inside this
      // fragment, and the search for its native text would fail. The cursor stays put, so the
      // fragment is copied later as ordinary text with its references renamed.
      if (ChangePar(f.texte, f.rang)) continue;
      const size_t p = Chercher(t, f.texte, curseur);
      if (p == std::string::npos) continue;
      // Ranks start at 0, so a floor of -1 lets the renaming of any type apply to the native text
      // between two fragments.
      Renommer(std::string_view(t).substr(curseur, p - curseur), -1, r);
      // The floor is one below the fragment's own rank: the replacement of type 3 is renamed by
      // types 3, 4 and so on, not by types 0 to 2, which had passed before it existed.
      Renommer(f.par, f.rang - 1, r);
      curseur = p + f.texte.size();
    }
    Renommer(std::string_view(t).substr(curseur), -1, r);
    t = std::move(r);
  }

 private:
  struct Remplacement {
    // Not owned, unlike `par`, which is built for the occasion.
    std::string_view texte;
    std::string par;
    int rang;
  };
  struct Renommage {
    int rang;
    std::string par;
  };

  // Whether a reference of `texte` is renamed by a type before `rang`.
  bool ChangePar(std::string_view texte, int rang) const {
    // The key looked up is the whole text between the quotes, prefix included: "kc:Ab" never
    // matches inside "kc:Abc".
    for (size_t p = Chercher(texte, "\"kc:"); p != std::string_view::npos;) {
      const size_t q = texte.find('"', p + 1);
      if (q == std::string_view::npos) break;
      auto i = FReferences.find(std::string(texte.substr(p + 1, q - p - 1)));
      if (i != FReferences.end() && i->second.rang < rang) return true;
      p = Chercher(texte, "\"kc:", q);
    }
    return false;
  }

  // `texte` appended to `r`, each reference renamed by the types after `plancher`.
  void Renommer(std::string_view texte, int plancher, std::string& r) const {
    size_t debut = 0;
    for (size_t p = Chercher(texte, "\"kc:"); p != std::string_view::npos;) {
      const size_t q = texte.find('"', p + 1);
      if (q == std::string_view::npos) break;
      std::string_view nom = texte.substr(p + 1, q - p - 1);
      int rang = plancher;
      const std::string* par = nullptr;
      // Follows a chain of renamings while the ranks strictly increase, which also guarantees an
      // end. If type 0 turns kc:A into kc:B and type 2 turns kc:B into xsd:int, "kc:A" becomes
      // xsd:int. With the ranks swapped it stops at kc:B, since the renaming of kc:B was over
      // before kc:A became it.
      for (auto i = FReferences.find(std::string(nom)); i != FReferences.end() && i->second.rang > rang;
           i = FReferences.find(*par)) {
        par = &i->second.par;
        rang = i->second.rang;
      }
      // Nothing is copied here: `debut` stays behind, and the next append takes this reference
      // along with the text around it.
      if (!par) {
        p = Chercher(texte, "\"kc:", q);
        continue;
      }
      // Copies up to and including the opening quote; the closing quote, where `debut` is then
      // set, goes out with the next piece.
      r.append(texte, debut, p + 1 - debut);
      r += *par;
      debut = q;
      p = Chercher(texte, "\"kc:", q + 1);
    }
    r.append(texte, debut);
  }

  std::vector<Remplacement> FFragments;
  std::unordered_map<std::string, Renommage> FReferences;
  // Rank of the current type, shared by its fragments and its references; Suivant must be called
  // between two types, or both would count as one.
  int FRang = 0;
};

// The first `name="<nom>"` of each pair renamed, in one pass; the same as
// one after the other unless a new name is one still to be replaced.
void RenommerPremiers(std::string& t, const std::vector<std::pair<std::string, std::string>>& noms) {
  std::unordered_map<std::string, size_t> indices;
  // For a name listed twice, emplace keeps the first pair.
  for (size_t i = 0; i < noms.size(); ++i) indices.emplace(noms[i].first, i);
  for (size_t i = 0; i < noms.size(); ++i) {
    auto j = indices.find(noms[i].second);
    // A new name that a later pair still has to replace makes the order matter: with A to B then B
    // to C, the B just written may be the first one the second pair finds. Those lists go through
    // the slow way, pair by pair. A new name belonging to an earlier pair does no harm, that pair
    // being done.
    if (j != indices.end() && j->second > i) {
      for (const auto& [nom, par] : noms) RemplacerPremier(t, "name=\"" + nom + "\"", "name=\"" + par + "\"");
      return;
    }
  }
  std::vector<std::pair<size_t, size_t>> trouves;  // (position of the name, its pair)
  constexpr std::string_view kName = "name=\"";
  // Walks the name attributes in document order, so `trouves` comes out sorted by position as the
  // copy below needs, and stops once each pair has been met.
  for (size_t p = Chercher(t, kName); p != std::string::npos && trouves.size() < noms.size();) {
    const size_t debut = p + kName.size();
    const size_t q = t.find('"', debut);
    if (q == std::string::npos) break;
    auto j = indices.find(t.substr(debut, q - debut));
    if (j != indices.end()) {
      trouves.emplace_back(debut, j->second);
      // Removing the name is what limits the renaming to its first occurrence.
      indices.erase(j);
    }
    p = Chercher(t, kName, q);
  }
  std::string r;
  r.reserve(t.size());
  size_t curseur = 0;
  for (const auto& [position, i] : trouves) {
    r.append(t, curseur, position - curseur);
    r += noms[i].second;
    // Skips the old name by its own length; the closing quote is copied with the following piece.
    curseur = position + noms[i].first.size();
  }
  r.append(t, curseur);
  t = std::move(r);
}

}  // namespace

void RemplacerPremier(std::string& texte, std::string_view motif, std::string_view par) {
  // An empty pattern would be found at position 0 and insert `par` at the head of the text.
  if (motif.empty()) return;
  const size_t p = Chercher(texte, motif);
  if (p != std::string::npos) texte.replace(p, motif.size(), par);
}

void RemplacerTout(std::string& texte, std::string_view motif, std::string_view par) {
  // An empty pattern would match without advancing, and the loop below would not end.
  if (motif.empty()) return;
  std::string r;
  size_t debut = 0;
  // The search resumes after the pattern in the source text, so a `par` that contains the pattern
  // is not replaced again.
  for (size_t p = Chercher(texte, motif); p != std::string::npos; p = Chercher(texte, motif, debut)) {
    r.append(texte, debut, p - debut);
    r += par;
    debut = p + motif.size();
  }
  // A match moves `debut` past a non-empty pattern, hence 0 means no match and the text is left as
  // it is, without a copy.
  if (debut == 0) return;
  r.append(texte, debut);
  texte = std::move(r);
}

// ---------------------------------------------------------------------------

void TDocumentWsdl::SetWsdlComplet(std::string texte) {
  // Replaces the document and rebuilds all that was derived from it. References obtained from
  // GetFragment before this call must not be used after it, since the fragments are emptied.
  FWsdlComplet = std::move(texte);
  FAvantDeclarationTypes.clear();
  for (auto* l : {&FTypesSimples, &FTypesComplexes, &FMessages, &FInterfaces, &FBindings, &FServices, &FPorts})
    l->clear();
  FFragments.clear();
  const size_t commentaire = Chercher(FWsdlComplet, kCommentaireCles);
  // Without the comment the head is empty and the cutting starts at the beginning of the document.
  FAvantDeclarationTypes = FWsdlComplet.substr(0, commentaire == std::string::npos ? 0 : commentaire);
  size_t pos = commentaire == std::string::npos ? 0 : commentaire;
  // `pos` passes from one call to the next and only advances, so the document must hold its
  // sections in this order: a complex type placed before the last simple type would not be seen. A
  // kind that is absent leaves `pos` where it was.
  Couper("      <xsd:simpleType name=", "      </xsd:simpleType>", FTypesSimples, pos);
  Couper("      <xsd:complexType name=", "      </xsd:complexType>", FTypesComplexes, pos);
  Couper("  <wsdl:message name=", "  </wsdl:message>", FMessages, pos);
  Couper("  <wsdl:portType name=", "  </wsdl:portType>", FInterfaces, pos);
  Couper("  <wsdl:binding name=", "  </wsdl:binding>", FBindings, pos);
  // Ports lie inside the services, which the services pass jumps over whole; their own pass
  // therefore starts again from here.
  size_t debutServices = pos;
  Couper("  <wsdl:service name=", "  </wsdl:service>", FServices, pos);
  Couper("    <wsdl:port name=", "    </wsdl:port>", FPorts, debutServices);
}

// Cuts the successive elements of one kind from `pos` on, records each with the names it refers
// to, and leaves `pos` after the last one cut. An element whose name or closing line is not found
// ends the pass.
void TDocumentWsdl::Couper(std::string_view ouverture, std::string_view fermeture, std::vector<std::string>& noms,
                           size_t& pos) {
  const std::string debut = std::string(ouverture) + "\"";
  // The line feed in front ties the closing tag to its exact indentation: the same tag nested
  // deeper does not end the fragment.
  const std::string fin = "\n" + std::string(fermeture) + "\r\n";
  const std::string& t = FWsdlComplet;
  for (size_t i = Chercher(t, debut, pos); i != std::string::npos; i = Chercher(t, debut, pos)) {
    const size_t debutNom = i + debut.size();
    const size_t finNom = t.find('"', debutNom);
    if (finNom == std::string::npos) break;
    TypeFragmentWsdl f;
    f.Nom = t.substr(debutNom, finNom - debutNom);
    size_t finFragment;
    // An element closed right after its name has no body, hence no references. The 6 skips the
    // name's closing quote and the five characters compared.
    if (t.compare(finNom + 1, 5, " />\r\n") == 0) {
      finFragment = finNom + 6;
    } else {
      const size_t k = Chercher(t, fin, finNom);
      if (k == std::string::npos) break;
      finFragment = k + fin.size();
      // The set gives sorted references without duplicates, an order WsdlRestreint relies on for
      // its binary search.
      std::set<std::string> dependances;
      const std::string_view corps(t.data() + finNom + 1, k + 1 - (finNom + 1));
      for (size_t r = Chercher(corps, "kc:"); r != std::string_view::npos; r = Chercher(corps, "kc:", r)) {
        const size_t guillemet = corps.find('"', r + 3);
        if (guillemet == std::string_view::npos) break;
        size_t finRef = guillemet;
        // An array reference counts as one to its element type: "kc:Abc[]" gives Abc. The bound
        // makes sure the two characters removed lie after the prefix.
        if (finRef >= r + 5 && corps.substr(finRef - 2, 2) == "[]") finRef -= 2;
        dependances.emplace(corps.substr(r + 3, finRef - (r + 3)));
        r = guillemet;
      }
      f.Dependances.assign(dependances.begin(), dependances.end());
    }
    f.Valeur = t.substr(i, finFragment - i);
    pos = finFragment;
    // Types, messages, interfaces, bindings, services and ports share one table, so a name must be
    // unique across all these kinds, not just within its own.
    if (FFragments.count(f.Nom)) throw Exception("Fragment WSDL en double : " + f.Nom);
    noms.push_back(f.Nom);
    // A separate copy for the key, because `f`, and its Nom with it, is moved in the same call.
    std::string nom = f.Nom;
    FFragments.emplace(std::move(nom), std::move(f));
  }
}

const TypeFragmentWsdl& TDocumentWsdl::GetFragment(std::string_view nom) const {
  auto i = FFragments.find(nom);
  if (i == FFragments.end()) throw Exception("Fragment WSDL inconnu : " + std::string(nom));
  return i->second;
}

// Follows the references down from the interface to its messages and their types, then looks for
// the binding that names the interface, and for the service and port that name the binding. An
// unknown name, or an interface without binding, service or port, raises.
std::string TDocumentWsdl::WsdlRestreint(std::string_view nomInterface) const {
  const TypeFragmentWsdl& interface = GetFragment(nomInterface);
  std::string messages;
  std::set<std::string> types;
  // Sorted and unique references: a message used by several operations is written once, and the
  // messages come out in name order.
  for (const std::string& m : interface.Dependances) {
    const TypeFragmentWsdl& message = GetFragment(m);
    messages += message.Valeur;
    types.insert(message.Dependances.begin(), message.Dependances.end());
  }
  // Closed over the types' own references.
  for (bool ajoute = true; ajoute;) {
    ajoute = false;
    // Each round walks a copy of the names known at its start; types added meanwhile are expanded
    // in the next round. The loop ends with a round that adds nothing, so types referring to each
    // other do not keep it running.
    for (const std::string& t : std::vector<std::string>(types.begin(), types.end()))
      for (const std::string& d : GetFragment(t).Dependances) ajoute |= types.insert(d).second;
  }
  const TypeFragmentWsdl* binding = nullptr;
  for (const std::string& b : FBindings) {
    const TypeFragmentWsdl& f = GetFragment(b);
    // Compares only the first reference in sorted order, so the interface must be the smallest kc:
    // name in its binding. The first binding that fits is kept.
    if (!f.Dependances.empty() && f.Dependances.front() == nomInterface) {
      binding = &f;
      break;
    }
  }
  if (!binding) throw Exception("Aucun binding pour " + std::string(nomInterface));
  auto contient = [&](const TypeFragmentWsdl& f) {
    // Valid because Couper stores the references sorted.
    return std::binary_search(f.Dependances.begin(), f.Dependances.end(), binding->Nom);
  };
  const TypeFragmentWsdl* service = nullptr;
  // No break here: if several services hold the binding the last one is kept, and likewise for the
  // ports.
  for (const std::string& s : FServices)
    if (contient(GetFragment(s))) service = &GetFragment(s);
  const TypeFragmentWsdl* port = nullptr;
  for (const std::string& p : FPorts)
    if (contient(GetFragment(p))) port = &GetFragment(p);
  if (!service || !port) throw Exception("Aucun port pour " + std::string(nomInterface));

  std::string r = FAvantDeclarationTypes;
  for (const std::string& t : types) r += GetFragment(t).Valeur;
  // These closing tags stand between the last type and the first message, outside any fragment, so
  // they are written by hand.
  r += "    </xsd:schema>\r\n  </wsdl:types>\r\n";
  r += messages;
  r += interface.Valeur;
  r += binding->Valeur;
  // The service is rebuilt around the single port: its own text would bring its other ports, whose
  // bindings are not in this document. Its documentation is not carried over.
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
  // Done on the whole text, namespaces included. The fragments searched further down come from the
  // native document: one containing this name would no longer match under another version.
  RemplacerTout(t, "KcSvcW2014", version);

  std::string declaration = DeclarationWsoap(soap11 ? kLiaisonSoap11 : kLiaisonSoap12);
  std::string use(kLigneUseLitteral);
  if (encode) {
    declaration += "\r\n" + kDeclarationSoapenc;
    use = "                    use=\"encoded\"\r\n                    encodingStyle=\"" +
          std::string(soap11 ? kEncodageSoap11 : kEncodageSoap12) + "\" />";
  }
  // The native document declares SOAP 1.2 with literal use; with neither option set, both
  // replacements below are skipped.
  const std::string declarationNative = DeclarationWsoap(kLiaisonSoap12);
  if (declaration != declarationNative) RemplacerPremier(t, declarationNative, declaration);
  if (use != kLigneUseLitteral) RemplacerTout(t, kLigneUseLitteral, use);

  if (encode) {
    TRemplacementsParType remplacements;
    for (const std::string& nom : natif.TypesComplexes()) {
      const TypeFragmentWsdl& f = natif.GetFragment(nom);
      // A complex type with a maxOccurs is taken for an array; the others keep their definition,
      // though references inside them are renamed.
      if (f.Valeur.find("maxOccurs") == std::string::npos) continue;
      // The first type attribute gives the element. For type="kc:Abc" the element is kc:Abc, the
      // array is named ArrayOfAbc and its arrayType reads kc:Abc[]; the 6 is the length of the
      // text searched.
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
      // Recorded in the order of TypesComplexes, which is the document's, as Appliquer requires;
      // the view stays valid because `natif` outlives this block.
      remplacements.Fragment(f.Valeur, remplacement);
      remplacements.Reference("kc:" + nom, "kc:" + nomTableau);
      remplacements.Suivant();
    }
    remplacements.Appliquer(t);
    // Placed ahead of the types because XML Schema wants imports before definitions; the array
    // definitions above derive from soapenc:Array.
    RemplacerPremier(t, kCommentaireCles,
                     "      <xsd:import namespace=\"" + std::string(kEncodageSoap11) + "\" />\r\n" +
                         std::string(kCommentaireCles));
  }

  if (options.Contient(O::gwSansTypeSimple)) {
    TRemplacementsParType remplacements;
    std::vector<std::pair<std::string, std::string>> noms;
    for (const std::string& nom : natif.TypesSimples()) {
      const TypeFragmentWsdl& f = natif.GetFragment(nom);
      const size_t a = f.Valeur.find("base=\"");
      // Enumerations stay as types, since replacing them by their base would lose the list of
      // values.
      if (a == std::string::npos || f.Valeur.find("enumeration") != std::string::npos) continue;
      const size_t b = f.Valeur.find('"', a + 6);
      const std::string base = f.Valeur.substr(a + 6, b - (a + 6));
      // Drops a four-character prefix: "xsd:string" gives "string". The reference below keeps the
      // prefix, the renamed name attribute must not have it.
      const std::string baseSansPrefixe = base.size() > 4 ? base.substr(4) : base;
      // The empty replacement deletes the definition, and references to the type then point
      // directly to its base.
      remplacements.Fragment(f.Valeur, "");
      remplacements.Reference("kc:" + nom, base);
      remplacements.Suivant();
      noms.emplace_back(nom, baseSansPrefixe);
    }
    remplacements.Appliquer(t);
    // Must follow Appliquer: with the definitions gone, the first name attribute found is one
    // elsewhere in the document, not that of the deleted type.
    RenommerPremiers(t, noms);
    // Appended to what the caller's list already holds; null when the caller does not want the
    // pairs.
    if (typesSimples) typesSimples->insert(typesSimples->end(), noms.begin(), noms.end());
  }
  return t;
}

// Reads the first targetNamespace of the text, whichever element carries it; empty when there is
// none or its closing quote is missing.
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
  // Counts two messages per operation; the integer division drops an odd one.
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
  // Works on the block cut just before: the interface marks must lie between the service marks.
  couper(blocServices, "<!-- DebutParcoursInterfaces -->\r\n", "<!-- FinParcoursInterfaces -->\r\n", teteService,
         blocInterfaces, queueService);

  std::string r = tete;
  for (const std::string& nomService : natif.Services()) {
    const TypeFragmentWsdl& service = natif.GetFragment(nomService);
    std::string description;
    // The description is the text between the tags, 20 being the length of the opening one; it
    // stays empty for a service without documentation.
    const size_t a = service.Valeur.find("<wsdl:documentation>");
    const size_t b = service.Valeur.find("</wsdl:documentation>");
    if (a != std::string::npos && b != std::string::npos && b > a)
      description = service.Valeur.substr(a + 20, b - (a + 20));
    // Only these two services have an Italian text; another keeps the description of the document.
    if (langue == TypeLanguePage::Italien) {
      if (nomService == "KcSvcWDonnees") description = "Servizio di accesso ai dati";
      if (nomService == "KcSvcWAdmin") description = "Servizio d\u2019amministrazione";
    }
    std::string s = teteService;
    RemplacerPremier(s, "{NomService}", nomService);
    RemplacerPremier(s, "{DescriptionService}", description);
    r += s;
    // The service's text includes its ports, so its references are the bindings they name, and the
    // interfaces are listed in the order of binding names.
    for (const std::string& binding : service.Dependances) {
      const TypeFragmentWsdl& f = natif.GetFragment(binding);
      std::string i = blocInterfaces;
      // The interface is the first reference of the binding, as in WsdlRestreint; the whole block
      // is searched because the name may appear several times in it.
      RemplacerTout(i, "{NomInterface}", f.Dependances.empty() ? std::string() : f.Dependances.front());
      r += i;
    }
    r += queueService;
  }
  r += queue;
  return r;
}

}  // namespace kc
