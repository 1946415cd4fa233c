#pragma once
// The WSDL document of the service cut into named fragments (types,
// messages, port types, bindings, services, ports), the reduced document of
// one port type, the variants for older SOAP platforms, and the filling of
// the home pages. The cutting relies on the line layout of the generated
// document (codegen/kcwsdl.py): one opening line per fragment at a fixed
// indentation, its closing line at the same one, " />" for an element that
// closes itself, "kc:" before every reference, CR LF line ends.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/EnumSet.h"

namespace kc {

struct TypeFragmentWsdl {
  std::string Nom;
  std::string Valeur;                     // from its opening line to its closing line, CR LF included
  std::vector<std::string> Dependances;  // the names it refers to, sorted, without repeats
};

class TDocumentWsdl {
 public:
  TDocumentWsdl() = default;
  TDocumentWsdl(const TDocumentWsdl&) = delete;
  TDocumentWsdl& operator=(const TDocumentWsdl&) = delete;

  const std::string& WsdlComplet() const { return FWsdlComplet; }
  // Parses the text; a fragment name used twice raises.
  void SetWsdlComplet(std::string texte);

  // Raises for a name that is not a fragment.
  const TypeFragmentWsdl& GetFragment(std::string_view nom) const;
  size_t NombreFragments() const { return FFragments.size(); }

  const std::string& AvantDeclarationTypes() const { return FAvantDeclarationTypes; }
  const std::vector<std::string>& TypesSimples() const { return FTypesSimples; }
  const std::vector<std::string>& TypesComplexes() const { return FTypesComplexes; }
  const std::vector<std::string>& Messages() const { return FMessages; }
  const std::vector<std::string>& Interfaces() const { return FInterfaces; }
  const std::vector<std::string>& Bindings() const { return FBindings; }
  const std::vector<std::string>& Services() const { return FServices; }
  const std::vector<std::string>& Ports() const { return FPorts; }

  // The document of one port type: the types its messages need (closed over
  // their own references), its messages, itself, its binding and the port of
  // that binding inside its service.
  std::string WsdlRestreint(std::string_view nomInterface) const;

 private:
  void Couper(std::string_view ouverture, std::string_view fermeture, std::vector<std::string>& noms, size_t& pos);

  std::string FWsdlComplet;
  std::string FAvantDeclarationTypes;
  std::vector<std::string> FTypesSimples, FTypesComplexes, FMessages, FInterfaces, FBindings, FServices, FPorts;
  std::map<std::string, TypeFragmentWsdl, std::less<>> FFragments;
};

enum class TypeOptionGenerationWsdl : uint8_t { gwSoap11, gwEncoded, gwSansTypeSimple };
using TypeOptionsGenerationWsdl = EnumSet<TypeOptionGenerationWsdl, 0, 2>;

// A variant of the full document under the name `version` (in place of
// "KcSvcW2014"): SOAP 1.1 binding, SOAP-encoded bodies and arrays, or the
// simple types replaced by their XML Schema base. `typesSimples`, when given,
// receives the pairs (simple type, base without prefix) replaced.
std::string CreerWsdlPersonnalise(const TDocumentWsdl& natif, std::string_view version,
                                  TypeOptionsGenerationWsdl options,
                                  std::vector<std::pair<std::string, std::string>>* typesSimples = nullptr);

// The target namespace of a WSDL document's definitions (empty when none).
std::string EspaceCibleWsdl(std::string_view wsdl);

enum class TypeLanguePage : uint8_t { Francais, Italien };

// The home page: counts in place, one block per service with its interfaces.
std::string RemplirPageDAccueil(std::string page, const TDocumentWsdl& natif, TypeLanguePage langue);

// The first `motif` of `texte` replaced (nothing when absent).
void RemplacerPremier(std::string& texte, std::string_view motif, std::string_view par);
// Every `motif` of `texte` replaced.
void RemplacerTout(std::string& texte, std::string_view motif, std::string_view par);

}  // namespace kc
