#pragma once
// The SOAP run time of the web service: the type registry, the registry of
// interfaces and of their implementing classes, the codec of values, and the
// dispatch of one request (decode on the calling thread, one object per
// call, the response or the run time's fault).
//
// The wire (fixed here, declared by the WSDL documents): a SOAP 1.2 envelope,
// or a SOAP 1.1 one answered in SOAP 1.1; the action "urn:<interface>#<op>"
// chooses the operation, which must be the body's first element; parts are
// matched by local name whatever their namespace, a missing part reads as
// its type's empty value; array items are written after their element type
// and read whatever their name; structure fields and array items are written
// in the service namespace, parts unqualified; no xsi:type, no multiRef. The
// response is <op>Response in the service namespace: "return" when there is
// a result, then every out parameter in order.

#include <charconv>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "core/base/EnumSet.h"
#include "core/base/Guid.h"
#include "platform/ArbreXml.h"
#include "webservice/TypesSoap.h"

namespace kc {

// A request the run time refuses (bad action, bad value, bad envelope).
class ESoapErreur : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Invoke options of an interface (bit numbers of the registered set).
enum class TOptionInvocationSoap : uint8_t {
  ioDocument = 0, ioHasReturnParamNames = 1, ioLiteral = 2, ioHasDefaultSOAPAction = 3, ioIsAppServerSOAP = 4,
  ioHasNamespace = 5, ioHasUDDIInfo = 6, ioHasAllSOAPActions = 7, ioIsMTOM = 8, ioSOAP12 = 9,
};
using TOptionsInvocationSoap = uint16_t;
inline constexpr TOptionsInvocationSoap kOptionsInvocationSvcW = 0x022C;  // ioLiteral, ioHasDefaultSOAPAction,
                                                                           // ioHasNamespace, ioSOAP12

// Converter options of a message filter.
enum class TOptionConversionSoap : uint8_t {
  soSendMultiRefObj, soTryAllSchema, soRootRefNodesToBody, soCacheMimeResponse, soUTF8EncodeXML, soUTF8InHeader,
  soSOAP12, soLiteralArray, soChampsStructAvecNS, soForcerSerialisationByteDynArray,
};
using TOptionsConversionSoap = EnumSet<TOptionConversionSoap, 0, 9>;
// The neutral filter's options: the current version of the service.
inline constexpr TOptionsConversionSoap kOptionsConversionNeutres{
    TOptionConversionSoap::soTryAllSchema, TOptionConversionSoap::soUTF8InHeader, TOptionConversionSoap::soSOAP12,
    TOptionConversionSoap::soLiteralArray, TOptionConversionSoap::soChampsStructAvecNS};

// ---------------------------------------------------------------------------
// Registries

struct TTypeEnregistreSoap {
  std::string NomCpp;
  std::string Espace;
  std::string NomXml;
};

class TRegistreTypesSoap {
 public:
  static TRegistreTypesSoap& Instance();

  // Registers T under (espace, nom); a type registered again keeps its place
  // in the order and takes the new names.
  template <class T>
  void Enregistrer(std::string_view espace, std::string_view nom) {
    EnregistrerType(typeid(T), TInfoSoap<T>::NomCpp, espace, nom);
  }
  template <class T>
  void Desenregistrer() {
    DesenregistrerType(typeid(T));
  }
  template <class T>
  const TTypeEnregistreSoap* Chercher() const {
    return ChercherType(typeid(T));
  }
  // The C++ type registered under (espace, nom), or null.
  const TTypeEnregistreSoap* ChercherXml(std::string_view espace, std::string_view nom) const;
  // One line per registered type, in order: "C++ name {namespace}XML name".
  std::string Decrire() const;
  // The registered types, in order.
  std::vector<TTypeEnregistreSoap> Types() const;

  void EnregistrerType(std::type_index type, std::string_view nomCpp, std::string_view espace, std::string_view nom);
  void DesenregistrerType(std::type_index type);
  const TTypeEnregistreSoap* ChercherType(std::type_index type) const;

 private:
  TRegistreTypesSoap();
  struct TEntree {
    std::type_index Type;
    TTypeEnregistreSoap Info;
    bool Actif;
  };
  std::vector<TEntree> FEntrees;
};

class TLecteurAppelSoap;
class TEcrivainReponseSoap;

struct TPartieSoap {
  const char* Nom;
  bool Sortie;  // written back (out, var)
  bool Entree;  // read (in, var)
};
struct TOperationSoap {
  const char* Nom;
  const TPartieSoap* Parties;
  size_t NbParties;
  bool AResultat;
};
using TAppelSoap = void (*)(IInvocableSoap& objet, size_t operation, TLecteurAppelSoap& lecteur,
                            TEcrivainReponseSoap& ecrivain);
struct TInterfaceSoap {
  std::string_view Nom;
  TGUID IID;
  std::string_view Port;
  const TOperationSoap* Operations;
  size_t NbOperations;
  TAppelSoap Appeler;
};

using TFabriqueInvocableSoap = std::function<std::unique_ptr<IInvocableSoap>()>;

struct TInterfaceEnregistreeSoap {
  const TInterfaceSoap* Interface = nullptr;
  std::string Espace;
  std::string Encodage;
  std::string ActionParDefaut;
  TOptionsInvocationSoap Options = 0;
  std::string Classe;
};

class TRegistreInvocablesSoap {
 public:
  static TRegistreInvocablesSoap& Instance();

  void EnregistrerInterface(const TInterfaceSoap& interface, std::string_view espace, std::string_view encodage);
  void EnregistrerActionParDefaut(std::string_view interface, std::string_view action);
  void EnregistrerOptionsInvocation(std::string_view interface, TOptionsInvocationSoap options);
  // The class that implements the interface; its objects come from the
  // factory given for that class name (DefinirFabrique).
  void EnregistrerClasse(std::string_view interface, std::string_view classe);
  void DefinirFabrique(std::string_view classe, TFabriqueInvocableSoap fabrique);

  const TInterfaceEnregistreeSoap* Chercher(std::string_view interface) const;
  // A new object of the class registered for the interface; raises when none.
  std::unique_ptr<IInvocableSoap> Creer(std::string_view interface) const;
  // One line per interface, in order: name, namespace, encoding, default
  // action, options in hexadecimal, class, operation count.
  std::string Decrire() const;
  // The registered interfaces, in order.
  const std::vector<TInterfaceEnregistreeSoap>& Interfaces() const { return FInterfaces; }

 private:
  TRegistreInvocablesSoap() = default;
  TInterfaceEnregistreeSoap& Entree(std::string_view interface);
  std::vector<TInterfaceEnregistreeSoap> FInterfaces;
  std::map<std::string, TFabriqueInvocableSoap, std::less<>> FFabriques;
};

// ---------------------------------------------------------------------------
// Values

namespace soap {

// An element of a request read into the flat tree (platform/ArbreXml.h).
class TNoeud {
 public:
  TNoeud(const platform::TArbreXmlCompact& arbre, uint32_t index) : FArbre(&arbre), FIndex(index) {}
  std::string_view NomLocal() const { return FArbre->Vue(Element().NomLocal); }
  std::string_view Espace() const { return FArbre->Vue(Element().Espace); }
  // The element's own text and CDATA, concatenated.
  std::string_view Texte() const { return FArbre->Vue(Element().Texte); }
  size_t NbFils() const { return Element().NbFils; }
  bool AFils() const { return Element().NbFils != 0; }
  // The value of the first attribute of (namespace URI, local name); false
  // when there is none.
  bool Attribut(std::string_view espace, std::string_view nom, std::string_view& valeur) const;
  // The first child with this local name (any namespace); false when none.
  bool FilsNomme(std::string_view nomLocal, TNoeud& fils) const;
  template <class F>
  void PourChaqueFils(F&& f) const {
    for (uint32_t i = Element().PremierFils; i != platform::TArbreXmlCompact::kAucun;
         i = FArbre->Elements[i].FrereSuivant)
      f(TNoeud(*FArbre, i));
  }

 private:
  const platform::TArbreXmlCompact::TElement& Element() const { return FArbre->Elements[FIndex]; }
  const platform::TArbreXmlCompact* FArbre;
  uint32_t FIndex;
};

// Text of the scalar types (C locale, strict reading).
std::string EcrireDouble(double v);
double LireDouble(std::string_view texte);
int64_t LireEntier(std::string_view texte, int64_t min, int64_t max);
uint64_t LireNaturel(std::string_view texte, uint64_t max);
bool LireBooleen(std::string_view texte);
std::string EcrireDate(const TDateTime& d);
std::string EcrireDateHeure(const TDateTime& d);
TDateTime LireDate(std::string_view texte);
TDateTime LireDateHeure(std::string_view texte);
std::string EcrireBase64(const std::vector<uint8_t>& octets);
std::vector<uint8_t> LireBase64(std::string_view texte);
void EchapperXml(std::string& sortie, std::string_view texte);

struct TContexteEcriture {
  std::string* Sortie;
  std::string_view PrefixeChamps;  // "NS1:" or "" (fields and array items)
  // SOAP-encoded arrays (options without soLiteralArray): the array element
  // carries xsi:type SOAP-ENC:Array and its SOAP-ENC:arrayType, its items
  // are named "item", unqualified.
  bool TableauxEncodes = false;
};

// The SOAP-ENC:arrayType of an array of n items of element type E: the
// prefixed XML name of E (xsd: for the XML Schema types, NS1: for the
// service's) followed by "[n]".
std::string TypeTableauEncode(bool predefini, std::string_view nomXml, size_t n);

// <prefix:name>escaped text</prefix:name>, the prefix when qualifie.
void EcrireScalaire(TContexteEcriture& c, std::string_view nom, bool qualifie, std::string_view texte);
void OuvrirElement(TContexteEcriture& c, std::string_view nom, bool qualifie);
void FermerElement(TContexteEcriture& c, std::string_view nom, bool qualifie);

template <class T>
void Ecrire(TContexteEcriture& c, std::string_view nom, bool qualifie, const T& v);

template <class T>
std::string TexteScalaire(const T& v) {
  if constexpr (std::is_same_v<T, bool>) {
    return v ? "true" : "false";
  } else if constexpr (std::is_same_v<T, double>) {
    return EcrireDouble(v);
  } else if constexpr (std::is_integral_v<T>) {
    char b[24];
    auto r = std::to_chars(b, b + sizeof b, v);
    return std::string(b, r.ptr);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return v;
  } else if constexpr (std::is_same_v<T, TOctetsSoap>) {
    return EcrireBase64(v.Octets);
  } else {
    static_assert(sizeof(T) == 0, "type scalaire inconnu");
  }
}

template <class T>
void Ecrire(TContexteEcriture& c, std::string_view nom, bool qualifie, const T& v) {
  using I = TInfoSoap<T>;
  if constexpr (I::Genre == TGenreSoap::Simple) {
    Ecrire(c, nom, qualifie, static_cast<typename I::Base>(v));
  } else if constexpr (I::Genre == TGenreSoap::Enumeration) {
    auto i = static_cast<size_t>(v);
    if (i >= std::size(I::Valeurs)) throw ESoapErreur("valeur hors de l'énumération " + std::string(I::NomXml));
    EcrireScalaire(c, nom, qualifie, I::Valeurs[i]);
  } else if constexpr (I::Genre == TGenreSoap::Tableau) {
    if (c.TableauxEncodes) {
      using E = TInfoSoap<typename I::Element>;
      auto& s = *c.Sortie;
      s += '<';
      if (qualifie) s += c.PrefixeChamps;
      s += nom;
      s += " xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"";
      s += TypeTableauEncode(E::Genre == TGenreSoap::Predefini, E::NomXml, v.size());
      s += "\">";
      for (const auto& e : v) Ecrire(c, "item", false, e);
      FermerElement(c, nom, qualifie);
    } else {
      OuvrirElement(c, nom, qualifie);
      for (const auto& e : v) Ecrire(c, I::NomElement, true, e);
      FermerElement(c, nom, qualifie);
    }
  } else if constexpr (I::Genre == TGenreSoap::Structure) {
    OuvrirElement(c, nom, qualifie);
    I::Champs(v, [&](std::string_view champ, const auto& valeur) { Ecrire(c, champ, true, valeur); });
    FermerElement(c, nom, qualifie);
  } else if constexpr (std::is_same_v<T, TDateSoap>) {
    if (v.Valeur) EcrireScalaire(c, nom, qualifie, EcrireDate(*v.Valeur));
  } else if constexpr (std::is_same_v<T, TDateHeureSoap>) {
    if (v.Valeur) EcrireScalaire(c, nom, qualifie, EcrireDateHeure(*v.Valeur));
  } else if constexpr (std::is_same_v<T, std::string>) {
    EcrireScalaire(c, nom, qualifie, v);
  } else {
    EcrireScalaire(c, nom, qualifie, TexteScalaire(v));
  }
}

// xsi:nil="true" (or "1"): the element stands for its type's empty value.
bool EstNil(const TNoeud& n);

template <class T>
T Lire(const TNoeud& n);

// An element of the tree (its flat copy is read).
template <class T>
T Lire(const platform::TElementXmlLu& e) {
  const platform::TArbreXmlCompact arbre = platform::CompacterArbreXml(e);
  return Lire<T>(TNoeud(arbre, 0));
}

template <class T>
T Lire(const TNoeud& n) {
  using I = TInfoSoap<T>;
  if (EstNil(n)) return T{};
  if constexpr (I::Genre == TGenreSoap::Simple) {
    return static_cast<T>(Lire<typename I::Base>(n));
  } else if constexpr (I::Genre == TGenreSoap::Enumeration) {
    std::string_view t = n.Texte();
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\r' || t.front() == '\n')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r' || t.back() == '\n')) t.remove_suffix(1);
    for (size_t i = 0; i < std::size(I::Valeurs); ++i)
      if (I::Valeurs[i] == t) return static_cast<T>(i);
    throw ESoapErreur("valeur inconnue de " + std::string(I::NomXml) + " : " + std::string(t));
  } else if constexpr (I::Genre == TGenreSoap::Tableau) {
    T r;
    r.reserve(n.NbFils());
    n.PourChaqueFils([&](const TNoeud& f) { r.push_back(Lire<typename I::Element>(f)); });
    return r;
  } else if constexpr (I::Genre == TGenreSoap::Structure) {
    T r{};
    I::Champs(r, [&](std::string_view champ, auto& valeur) {
      TNoeud f = n;
      if (n.FilsNomme(champ, f)) valeur = Lire<std::decay_t<decltype(valeur)>>(f);
    });
    return r;
  } else if constexpr (std::is_same_v<T, TDateSoap>) {
    return TDateSoap{LireDate(n.Texte())};
  } else if constexpr (std::is_same_v<T, TDateHeureSoap>) {
    return TDateHeureSoap{LireDateHeure(n.Texte())};
  } else if constexpr (std::is_same_v<T, bool>) {
    return LireBooleen(n.Texte());
  } else if constexpr (std::is_same_v<T, double>) {
    return LireDouble(n.Texte());
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    return static_cast<T>(LireEntier(n.Texte(), std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
  } else if constexpr (std::is_integral_v<T>) {
    return static_cast<T>(LireNaturel(n.Texte(), std::numeric_limits<T>::max()));
  } else if constexpr (std::is_same_v<T, std::string>) {
    return std::string(n.Texte());
  } else if constexpr (std::is_same_v<T, TOctetsSoap>) {
    return TOctetsSoap{LireBase64(n.Texte())};
  } else {
    static_assert(sizeof(T) == 0, "type inconnu");
  }
}

}  // namespace soap

namespace soap {
// Keys are the simple types over an enumeration (TypesSvcW.h); a key part is
// a key or an array of keys.
template <class T>
constexpr bool EstCle() {
  if constexpr (std::is_enum_v<T>)
    return TInfoSoap<T>::Genre == TGenreSoap::Simple;
  else
    return false;
}
template <class T>
struct TPartieCle : std::bool_constant<EstCle<T>()> {};
template <class E>
struct TPartieCle<std::vector<E>> : std::bool_constant<EstCle<E>()> {};
}  // namespace soap

// The parts of the operation element of a request. The key parts read are
// noted, so that a change whose outcome is unknown can be reported with them
// (their text is made only then).
class TLecteurAppelSoap {
 public:
  explicit TLecteurAppelSoap(const soap::TNoeud& operation) : FOperation(operation) {}
  template <class T>
  T Lire(std::string_view partie) {
    soap::TNoeud n = FOperation;
    if (!FOperation.FilsNomme(partie, n)) return T{};
    try {
      T v = soap::Lire<T>(n);
      if constexpr (soap::TPartieCle<T>::value) FCles.push_back({std::string(partie), n, !std::is_enum_v<T>});
      return v;
    } catch (const std::exception& e) {
      throw ESoapErreur("Paramètre " + std::string(partie) + " : " + e.what());
    }
  }
  // The key parts read, in order, as sent: "ASalle = 12; ATableau = 3, 4";
  // empty when none.
  std::string Cles() const;

 private:
  struct TCleLue {
    std::string Partie;
    soap::TNoeud Noeud;
    bool Tableau;
  };
  soap::TNoeud FOperation;
  std::vector<TCleLue> FCles;
};

// The parts of a response, in the order they are written.
class TEcrivainReponseSoap {
 public:
  TEcrivainReponseSoap(std::string& sortie, bool champsQualifies, bool tableauxEncodes = false)
      : FContexte{&sortie, champsQualifies ? "NS1:" : "", tableauxEncodes} {}
  template <class T>
  void Ecrire(std::string_view partie, const T& v) {
    soap::Ecrire(FContexte, partie, false, v);
  }

 private:
  soap::TContexteEcriture FContexte;
};

// ---------------------------------------------------------------------------
// Dispatch

struct TReponseSoap {
  std::string Octets;
  bool Soap12 = true;  // false: a SOAP 1.1 answer (text/xml)
};

// The bounds of a request, checked while it is read (platform/ArbreXml.h):
// beyond one, the request is a fault and nothing of it is built further. The
// answer's size follows from the request's, so they bound it too.
struct TLimitesSoap {
  size_t TailleMax = size_t{32} << 20;
  size_t ProfondeurMax = 32;
  // Elements copied in all when references are followed: as many as a
  // request may hold, so that a few references cannot multiply it. The
  // bytes of texts and attributes copied are bounded by TailleMax likewise.
  size_t ElementsReferencesMax = 200'000;
  // Elements of the request in all. The largest array a caller sends is a key
  // array of one table (the students of a large base: some tens of thousands,
  // one element each); 200,000 leaves it twice 100,000 items and the
  // envelope, while 4 million items took 24 s and 1.2 GB.
  size_t ElementsMax = 200'000;
  // Attributes of one element, namespace declarations included: a SOAP
  // element carries a few (xsi:type, href, id, arrayType, namespaces).
  size_t AttributsMax = 256;
  bool operator==(const TLimitesSoap&) const = default;
};

// Replaces, under `racine`, each element holding href="#id" by the content
// (attributes but id, text, children) of the element of `racine`'s tree
// whose id attribute is id, keeping its own name; references inside are
// followed too. Raises ESoapErreur for an unknown id, a cycle, more than
// `elementsMax` elements or more than `octetsMax` bytes of texts and
// attributes copied.
void ResoudreReferencesSoap(platform::TElementXmlLu& racine, size_t elementsMax,
                            size_t octetsMax = std::numeric_limits<size_t>::max());

// Dispatches one request: the response, or the run time's fault for a bad
// request, an unknown action or an exception raised by the operation.
// References of SOAP encoding (href="#id" to an element of the body with
// that id, multiRef style) are followed when reading, within the limits.
// The answer is in the version of the request's envelope (a SOAP 1.2 one in
// the options' version); a request refused before its envelope is known is
// answered in `soap12Annonce`, the version its transport announced (true:
// SOAP 1.2), or in the options' version when it announced none.
TReponseSoap DispatcherSoap(std::string_view action, std::string_view requete, TOptionsConversionSoap options,
                            const TLimitesSoap& limites = {}, std::optional<bool> soap12Annonce = std::nullopt);

// The run time's fault for a message, in SOAP 1.2 or 1.1.
std::string FauteSoap(std::string_view message, bool soap12);

}  // namespace kc
