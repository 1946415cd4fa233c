#pragma once
// The value types of the SOAP run time and what it knows of each type
// (TInfoSoap), specialised by the generated code for the web service's own
// types (webservice/KcSvcW.soap).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/DateTime.h"

namespace kc {

enum class TGenreSoap { Predefini, Simple, Enumeration, Tableau, Structure };

// A simple type of the service namespace: a distinct C++ type over its base,
// so that the type registry tells a duration from a plain double.
template <class B, class Marque>
struct TSimpleSoap {
  B Valeur{};
  constexpr TSimpleSoap() = default;
  constexpr TSimpleSoap(B v) : Valeur(v) {}  // NOLINT: reads as its base
  constexpr operator B() const { return Valeur; }
  constexpr auto operator<=>(const TSimpleSoap&) const = default;
};

// xsd:date and xsd:dateTime: a TDateTime, or nothing (an object never set,
// written as no element).
struct TDateSoap {
  std::optional<TDateTime> Valeur;
  bool operator==(const TDateSoap&) const = default;
};
struct TDateHeureSoap {
  std::optional<TDateTime> Valeur;
  bool operator==(const TDateHeureSoap&) const = default;
};
// xsd:base64Binary.
struct TOctetsSoap {
  std::vector<uint8_t> Octets;
  bool operator==(const TOctetsSoap&) const = default;
};

inline constexpr std::string_view kEspaceXmlSchema = "http://www.w3.org/2001/XMLSchema";

// Kind, XML name and C++ name of a type; the generated code adds the rest.
template <class T>
struct TInfoSoap;

#define KC_TYPE_SOAP_PREDEFINI(T, NOM)                         \
  template <>                                                  \
  struct TInfoSoap<T> {                                        \
    static constexpr TGenreSoap Genre = TGenreSoap::Predefini; \
    static constexpr std::string_view NomXml = NOM;            \
    static constexpr std::string_view NomCpp = #T;             \
  };
KC_TYPE_SOAP_PREDEFINI(bool, "boolean")
KC_TYPE_SOAP_PREDEFINI(uint8_t, "unsignedByte")
KC_TYPE_SOAP_PREDEFINI(uint16_t, "unsignedShort")
KC_TYPE_SOAP_PREDEFINI(int32_t, "int")
KC_TYPE_SOAP_PREDEFINI(uint32_t, "unsignedInt")
KC_TYPE_SOAP_PREDEFINI(int64_t, "long")
KC_TYPE_SOAP_PREDEFINI(double, "double")
KC_TYPE_SOAP_PREDEFINI(std::string, "string")
KC_TYPE_SOAP_PREDEFINI(TDateSoap, "date")
KC_TYPE_SOAP_PREDEFINI(TDateHeureSoap, "dateTime")
KC_TYPE_SOAP_PREDEFINI(TOctetsSoap, "base64Binary")
#undef KC_TYPE_SOAP_PREDEFINI

// The object the run time makes for one call: the implementing class of an
// interface derives from the interface, which derives from this.
class IInvocableSoap {
 public:
  virtual ~IInvocableSoap() = default;
};

}  // namespace kc
