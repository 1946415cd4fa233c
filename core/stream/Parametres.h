#pragma once
// Typed parameters: a named, serialisable value of one simple type. A change
// of a parameter block is reported as typed parameters, modification commands
// carry them, and a dictionary holds them by name.
//
// Each value type has its value methods (TMethodes<Type>: reset, write,
// read, the type's meta-information) and its parameter class
// (TParametre<Type> behind IParametre<Type>). Declaring a parameter class
// links, in the registry, the class to its value type and the value type to
// the class that carries it (IAvecMetaInfoTypeDonnee, IAvecClasseParametre).

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/DateTime.h"
#include "core/base/Exception.h"
#include "core/stream/ObjetSerialisable.h"

namespace kc {

// A value taken through an interface that its object does not answer.
class EIntfCastError : public Exception {
 public:
  EIntfCastError() : Exception("Interface non prise en charge") {}
  [[noreturn]] void Lever() const override { throw *this; }
};

// The "elements" purpose: an object's IFSElements when it has one, else
// everything (TFSTout). The purposes of parameter blocks derive from it.
struct IFSElements : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{AAFF827C-3801-422D-9B48-C8EE525F3E50}");
  virtual void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) = 0;
  virtual void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) = 0;
};

class TFSElements : public TFSTout {
 public:
  static TypeClasseFormatSerialisation Classe();
  const char* Nom() const override { return "TFSElements"; }
  void Serialiser(IInterface* objet, IFormatter* formateur) const override;
  void Deserialiser(IInterface* objet, IFormatter* formateur) const override;
  // Whether a purpose is this one or one derived from it.
  static bool Est(TypeClasseFormatSerialisation format);
};

// Registry links between a class and a value type (parameters) or an
// element type (arrays).
struct IAvecMetaInfoTypeDonnee : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{562E19EB-E9DE-4043-8C4C-C79148289B61}");
  virtual Intf<IMetaInfo> GetMetaInfoTypeDonnee() = 0;
};
struct IAvecClasseParametre : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{C4474EA3-44F0-4A50-B99A-5DFF3744F4F9}");
  // Not counted: the registry holds the class's entry.
  virtual IMetaInfoClasse* GetClasse() = 0;
  virtual void SetClasse(IMetaInfoClasse* classe) = 0;
};
struct IAvecMetaInfoTypeElements : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{34FF173C-9476-45CB-9B80-4FC4BFC1BC8F}");
  virtual Intf<IMetaInfo> GetMetaInfoTypeDonnee() = 0;
};
struct IAvecClasseArray : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{E00FA0F8-A1A0-4D1A-BE95-3F803C92F015}");
  virtual IMetaInfoClasse* GetClasse() = 0;
  virtual void SetClasse(IMetaInfoClasse* classe) = 0;
};

// Gives the class entry its link to the type and the type its link back to
// the class, once per class (parameters; arrays with `pourTableau`).
void LierClasseEtType(IMetaInfoClasse* classe, IMetaInfo* type, bool pourTableau);
// The parameter class that carries a value type; null when none.
Intf<IMetaInfoClasse> ClasseParametreDuType(IMetaInfo* type);
Intf<IMetaInfo> TypeDonneeDeLaClasse(IMetaInfoClasse* classe);

struct ICustomParametre : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{1E1B3732-7B06-4F59-AEFD-42FB1C176AE6}");
  virtual std::string GetNom() = 0;
  virtual void SetNom(std::string_view nom) = 0;
  virtual bool GetLibererValeur() = 0;
  virtual ICustomParametre* SetLibererValeur(bool valeur) = 0;
  virtual void CopierDepuis(ICustomParametre* parametre) = 0;
};

// The base of the parameters: a name and whether it owns its value. Written
// whole (TFSTout) as the name, the flag byte and the value; as elements
// (TFSElements and the purposes derived from it) as the value only.
class TCustomParametre : public TImplemente<TObjetSerialisable, ICustomParametre, IFSElements, IFSPourTrace> {
  KC_CLASSE(TCustomParametre, TObjetSerialisable)

 public:
  explicit TCustomParametre(bool libererSurDerniereRef = true) : TImplemente(libererSurDerniereRef) {}

  std::string GetNom() override { return FNom; }
  void SetNom(std::string_view nom) override { FNom = nom; }
  bool GetLibererValeur() override { return FLibererValeur; }
  ICustomParametre* SetLibererValeur(bool valeur) override {
    FLibererValeur = valeur;
    return this;
  }
  // The name and the flag; the value is the subclass's.
  void CopierDepuis(ICustomParametre* parametre) override;

  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

  virtual void SerialiserValeur(IFormatter* formateur, TypeClasseFormatSerialisation format) = 0;
  virtual void DeserialiserValeur(IFormatter* formateur, TypeClasseFormatSerialisation format) = 0;

 protected:
  std::string FNom;
  bool FLibererValeur = false;
};

// Reads a count of items written before them, refusing one the stream cannot
// hold (raises EReadError when the formatter raises, else answers false).
// `tailleMinimale`: the fewest bytes one item takes on the wire.
bool LireNombreElements(IFormatter* formateur, int32_t& nombre, int64_t tailleMinimale);

// Value methods, one set per type.
#define KC_METHODES_VALEUR(NOM, TYPE)                                                               \
  struct NOM {                                                                                      \
    using TypeValeur = TYPE;                                                                        \
    static void Vider(TYPE& valeur, bool liberer = false);                                          \
    static void Serialiser(const TYPE& valeur, IFormatter* formateur,                               \
                           TypeClasseFormatSerialisation format = nullptr);                        \
    static TYPE Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format = nullptr); \
    static Intf<IMetaInfo> DeclarerMetaInfo();                                                      \
  };

KC_METHODES_VALEUR(TMethodesBooleen, bool)
KC_METHODES_VALEUR(TMethodesByteArray, std::vector<uint8_t>)
KC_METHODES_VALEUR(TMethodesDateTime, TDateTime)
KC_METHODES_VALEUR(TMethodesInt64, int64_t)
KC_METHODES_VALEUR(TMethodesInteger, int32_t)
KC_METHODES_VALEUR(TMethodesIntegerArray, std::vector<int32_t>)
KC_METHODES_VALEUR(TMethodesReal, double)
#undef KC_METHODES_VALEUR

struct TMethodesCardinal {
  using TypeValeur = uint32_t;
  static void Vider(uint32_t& valeur, bool liberer = false);
  static bool EstValeurNulle(uint32_t) { return false; }
  // Unsigned order; reversed for mode 1.
  static int32_t Comparer(uint32_t a, uint32_t b, int32_t mode = 0, IInterface* param = nullptr);
  static void Serialiser(const uint32_t& valeur, IFormatter* formateur, TypeClasseFormatSerialisation format = nullptr);
  static uint32_t Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format = nullptr);
  static Intf<IMetaInfo> DeclarerMetaInfo();
};

struct TMethodesString {
  using TypeValeur = std::string;
  static void Vider(std::string& valeur, bool liberer = false);
  static bool EstValeurNulle(const std::string& v) { return v.empty(); }
  // French collation without case; reversed for mode 1.
  static int32_t Comparer(std::string_view a, std::string_view b, int32_t mode = 0, IInterface* param = nullptr);
  static void Serialiser(const std::string& valeur, IFormatter* formateur, TypeClasseFormatSerialisation format = nullptr);
  static std::string Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format = nullptr);
  static Intf<IMetaInfo> DeclarerMetaInfo();
};

#define KC_IPARAMETRE(NOM, TYPE, GUID)                        \
  struct NOM : ICustomParametre {                             \
    static constexpr TGUID IID = TGUID::Parse(GUID);          \
    using TypeValeur = TYPE;                                  \
    virtual TYPE GetValeur() = 0;                             \
    virtual void SetValeur(const TYPE& valeur) = 0;           \
  };

KC_IPARAMETRE(IParametreBooleen, bool, "{BB724B66-4DB2-412F-97E0-C83D40888493}")
KC_IPARAMETRE(IParametreByteArray, std::vector<uint8_t>, "{60F1DA2A-91F1-40FF-AB3C-C28EB53E8267}")
KC_IPARAMETRE(IParametreCardinal, uint32_t, "{3876637E-0BD0-4A5F-89D1-E4C5525CB419}")
KC_IPARAMETRE(IParametreDateTime, TDateTime, "{4BE75FF8-C12C-42F6-83D8-71A45509477F}")
KC_IPARAMETRE(IParametreInt64, int64_t, "{5B2A8738-BB69-4192-A5CF-2179D99F5F71}")
KC_IPARAMETRE(IParametreInteger, int32_t, "{F90C7656-A512-40A2-928E-3ECD57D22DBF}")
KC_IPARAMETRE(IParametreIntegerArray, std::vector<int32_t>, "{B932B854-AE5E-47B2-90A3-0EE48ED04DD3}")
KC_IPARAMETRE(IParametreReal, double, "{5D8B95CA-9F89-477D-84F2-416E4BBA9F0E}")
KC_IPARAMETRE(IParametreString, std::string, "{6D8697E6-0023-4FFE-B7F1-DEFE28B0A871}")
#undef KC_IPARAMETRE

// A parameter holding one value of type M::TypeValeur behind I.
template <class M, class I>
class TParametreType : public TImplemente<TCustomParametre, I> {
 public:
  using TypeValeur = typename M::TypeValeur;
  using Methodes = M;
  using Interface = I;
  explicit TParametreType(bool libererSurDerniereRef = true) : TImplemente<TCustomParametre, I>(libererSurDerniereRef) {}
  ~TParametreType() override { M::Vider(FValeur, this->FLibererValeur); }

  std::string GetNom() override { return TCustomParametre::GetNom(); }
  void SetNom(std::string_view nom) override { TCustomParametre::SetNom(nom); }
  bool GetLibererValeur() override { return TCustomParametre::GetLibererValeur(); }
  ICustomParametre* SetLibererValeur(bool v) override { return TCustomParametre::SetLibererValeur(v); }
  TypeValeur GetValeur() override { return FValeur; }
  void SetValeur(const TypeValeur& valeur) override {
    M::Vider(FValeur, this->FLibererValeur);
    FValeur = valeur;
  }
  // The name, the flag, then the value of a parameter of the same type
  // (another type raises EIntfCastError).
  void CopierDepuis(ICustomParametre* parametre) override {
    TCustomParametre::CopierDepuis(parametre);
    Intf<I> source;
    if (!Supports(parametre, source)) throw EIntfCastError();
    SetValeur(source->GetValeur());
  }
  void SerialiserValeur(IFormatter* f, TypeClasseFormatSerialisation format) override { M::Serialiser(FValeur, f, format); }
  void DeserialiserValeur(IFormatter* f, TypeClasseFormatSerialisation format) override { FValeur = M::Deserialiser(f, format); }

  static Intf<IMetaInfo> GetMetaInfoTypeDonnee() { return M::DeclarerMetaInfo(); }
  // Declared as a serialisable object, then linked with its value type.
  static void DeclarerMetaInfoClasse(IMetaInfoClasse* entree) {
    TObjetSerialisable::DeclarerMetaInfoClasse(entree);
    LierClasseEtType(entree, M::DeclarerMetaInfo().get(), false);
  }

 protected:
  TypeValeur FValeur{};
};

#define KC_PARAMETRE(NOM, M, I)                           \
  class NOM : public TParametreType<M, I> {               \
    KC_CLASSE(NOM, TCustomParametre)                      \
                                                          \
   public:                                                \
    using TParametreType::TParametreType;                 \
  };

KC_PARAMETRE(TParametreBooleen, TMethodesBooleen, IParametreBooleen)
KC_PARAMETRE(TParametreByteArray, TMethodesByteArray, IParametreByteArray)
KC_PARAMETRE(TParametreCardinal, TMethodesCardinal, IParametreCardinal)
KC_PARAMETRE(TParametreDateTime, TMethodesDateTime, IParametreDateTime)
KC_PARAMETRE(TParametreInt64, TMethodesInt64, IParametreInt64)
KC_PARAMETRE(TParametreInteger, TMethodesInteger, IParametreInteger)
KC_PARAMETRE(TParametreIntegerArray, TMethodesIntegerArray, IParametreIntegerArray)
KC_PARAMETRE(TParametreReal, TMethodesReal, IParametreReal)
KC_PARAMETRE(TParametreString, TMethodesString, IParametreString)
#undef KC_PARAMETRE

// New parameters (flag off), as interfaces.
Intf<IParametreBooleen> CreerParametreBooleen(bool valeur, std::string_view nom);
Intf<IParametreCardinal> CreerParametreCardinal(uint32_t valeur, std::string_view nom);
Intf<IParametreDateTime> CreerParametreDateTime(TDateTime valeur, std::string_view nom);
Intf<IParametreInt64> CreerParametreInt64(int64_t valeur, std::string_view nom);
Intf<IParametreInteger> CreerParametreInteger(int32_t valeur, std::string_view nom);
Intf<IParametreIntegerArray> CreerParametreIntegerArray(const std::vector<int32_t>& valeur, std::string_view nom);
Intf<IParametreString> CreerParametreString(std::string_view valeur, std::string_view nom);

// Parameters by exact (case-sensitive) name.
class TDictionnaireParametres {
 public:
  TDictionnaireParametres() = default;
  explicit TDictionnaireParametres(const std::vector<Intf<ICustomParametre>>& parametres) {
    for (const auto& p : parametres) Ajouter(p.get());
  }
  // Keeps the parameter under its name (replacing one of the same name).
  void Ajouter(ICustomParametre* parametre);
  Intf<ICustomParametre> GetParametre(std::string_view nom) const;
  size_t Nombre() const { return FParametres.size(); }
  // The parameters by name, in name order.
  const std::map<std::string, Intf<ICustomParametre>, std::less<>>& Parametres() const { return FParametres; }

  bool TryGetBooleen(std::string_view nom, bool& v) const { return TryGet<IParametreBooleen>(nom, v); }
  bool TryGetInteger(std::string_view nom, int32_t& v) const { return TryGet<IParametreInteger>(nom, v); }
  bool TryGetCardinal(std::string_view nom, uint32_t& v) const { return TryGet<IParametreCardinal>(nom, v); }
  bool TryGetString(std::string_view nom, std::string& v) const { return TryGet<IParametreString>(nom, v); }
  bool TryGetDateTime(std::string_view nom, TDateTime& v) const { return TryGet<IParametreDateTime>(nom, v); }
  bool TryGetInt64(std::string_view nom, int64_t& v) const { return TryGet<IParametreInt64>(nom, v); }
  bool TryGetIntegerArray(std::string_view nom, std::vector<int32_t>& v) const { return TryGet<IParametreIntegerArray>(nom, v); }

  // The value; an absent name raises EExceptionLectureFichier "Nom de paramètres inconnu".
  bool GetBooleen(std::string_view nom) const { return Get<IParametreBooleen>(nom); }
  int32_t GetInteger(std::string_view nom) const { return Get<IParametreInteger>(nom); }
  uint32_t GetCardinal(std::string_view nom) const { return Get<IParametreCardinal>(nom); }
  std::string GetString(std::string_view nom) const { return Get<IParametreString>(nom); }
  TDateTime GetDateTime(std::string_view nom) const { return Get<IParametreDateTime>(nom); }
  int64_t GetInt64(std::string_view nom) const { return Get<IParametreInt64>(nom); }
  std::vector<int32_t> GetIntegerArray(std::string_view nom) const { return Get<IParametreIntegerArray>(nom); }

 private:
  template <class I>
  bool TryGet(std::string_view nom, typename I::TypeValeur& v) const {
    Intf<ICustomParametre> p = GetParametre(nom);
    if (!p) return false;
    Intf<I> t;
    if (!Supports(p, t)) throw EIntfCastError();
    v = t->GetValeur();
    return true;
  }
  template <class I>
  typename I::TypeValeur Get(std::string_view nom) const {
    typename I::TypeValeur v{};
    if (!TryGet<I>(nom, v)) LeverNomInconnu();
    return v;
  }
  [[noreturn]] static void LeverNomInconnu();

  std::map<std::string, Intf<ICustomParametre>, std::less<>> FParametres;
};

// Registers the value types and the parameter classes (core initialisation).
void DeclarerParametresTypes();

}  // namespace kc
