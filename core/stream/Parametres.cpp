/*
 * Implements named, typed parameters, from their registration to their reading back. A parameter
 * writes its name and flag and then hands its value to the static methods of its type; under the
 * elements purpose only the value goes out. Declaring a parameter class ties its registry entry to
 * that of its value type in both directions, and the lookups follow these links. Arrays travel as
 * a count followed by the items, and the count is checked before the vector is sized. The
 * dictionary keeps references to parameters under the names they had when added.
 */
#include "core/stream/Parametres.h"

#include "core/stream/ExceptionsNet.h"
#include "platform/Collation.h"

namespace kc {

// Purposes

TypeClasseFormatSerialisation TFSElements::Classe() {
  // Built on the first call and kept until the program ends, so the address handed out can be
  // stored as the purpose.
  static const TFSElements format;
  return &format;
}

bool TFSElements::Est(TypeClasseFormatSerialisation format) {
  // Tests the dynamic type rather than the address, so a purpose derived from TFSElements passes
  // too. A null purpose, the default of the value methods, gives false.
  return format && dynamic_cast<const TFSElements*>(format) != nullptr;
}

void TFSElements::Serialiser(IInterface* objet, IFormatter* formateur) const {
  Intf<IFSElements> fs;
  // The object's own IFSElements comes first and receives this purpose, which may be a derived
  // one; TCustomParametre needs it to know that the name and flag are left out. Other objects are
  // written whole by TFSTout.
  if (Supports(objet, fs)) {
    fs->Serialiser(formateur, this);
    return;
  }
  TFSTout::Serialiser(objet, formateur);
}

void TFSElements::Deserialiser(IInterface* objet, IFormatter* formateur) const {
  Intf<IFSElements> fs;
  // Has to take the same branch as Serialiser did for the object, since the two forms differ in
  // the fields they hold.
  if (Supports(objet, fs)) {
    fs->Deserialiser(formateur, this);
    return;
  }
  TFSTout::Deserialiser(objet, formateur);
}

// Registry links

namespace {

// The link from a class to its type, attached to the class's entry. When it
// dies while the type still designates this class, it clears that.
class TAvecMetaInfoTypeDonnee : public TImplemente<TObjetInterfacable, IAvecMetaInfoTypeDonnee, IAvecMetaInfoTypeElements> {
 public:
  TAvecMetaInfoTypeDonnee(Intf<IMetaInfo> type, IMetaInfoClasse* classe, bool pourTableau)
      : TImplemente(true), FType(std::move(type)), FClasse(classe), FPourTableau(pourTableau) {}
  ~TAvecMetaInfoTypeDonnee() override;
  Intf<IMetaInfo> GetMetaInfoTypeDonnee() override { return FType; }

 private:
  // Counted, so the type's entry still exists when the destructor asks it for its back link.
  Intf<IMetaInfo> FType;
  // Left uncounted because the entry already holds this object; a counted reference back would
  // make a cycle and neither would be freed.
  IMetaInfoClasse* FClasse;  // the entry that holds this link
  // Tells the destructor which back link to look for: IAvecClasseArray when true,
  // IAvecClasseParametre when false.
  bool FPourTableau;
};

// The link from a type back to the class that carries it (not counted).
class TAvecClasseParametre : public TImplemente<TObjetInterfacable, IAvecClasseParametre, IAvecClasseArray> {
 public:
  explicit TAvecClasseParametre(IMetaInfoClasse* classe) : TImplemente(true), FClasse(classe) {}
  IMetaInfoClasse* GetClasse() override { return FClasse; }
  // Takes null when the designated class's link dies; GetClasse then answers null until another
  // class is linked to the type.
  void SetClasse(IMetaInfoClasse* classe) override { FClasse = classe; }

 private:
  IMetaInfoClasse* FClasse;
};

template <class IRetour>
bool LienRetour(IMetaInfo* type, Intf<IRetour>& lien) {
  return type && Supports(static_cast<IInterface*>(type), lien);
}

// Compares before clearing because several classes can be linked to one type, whose back link
// shows the latest. If A and then B are linked to the same type, the back link designates B; when
// A's link dies the comparison fails and B stays in place.
TAvecMetaInfoTypeDonnee::~TAvecMetaInfoTypeDonnee() {
  if (FPourTableau) {
    Intf<IAvecClasseArray> retour;
    if (LienRetour(FType.get(), retour) && retour->GetClasse() == FClasse) retour->SetClasse(nullptr);
  } else {
    Intf<IAvecClasseParametre> retour;
    if (LienRetour(FType.get(), retour) && retour->GetClasse() == FClasse) retour->SetClasse(nullptr);
  }
}

}  // namespace

// Attaches the forward link to the class, then points the type back at it. The flag picks one pair
// of interfaces for both directions, so a type can have a parameter class and an array class at
// once.
void LierClasseEtType(IMetaInfoClasse* classe, IMetaInfo* type, bool pourTableau) {
  if (!classe || !type) return;
  Intf<IMetaInfoClasse> garde(classe);
  const TGUID& versType = pourTableau ? IAvecMetaInfoTypeElements::IID : IAvecMetaInfoTypeDonnee::IID;
  const TGUID& versClasse = pourTableau ? IAvecClasseArray::IID : IAvecClasseParametre::IID;
  Intf<IInterface> existant;
  // The first type linked to a class stays: a second call stops here and changes neither
  // direction.
  if (classe->QueryInterface(versType, existant.put()) == S_OK) return;
  // The link object implements both forward interfaces, so the identifier it is attached under and
  // the flag it keeps must agree for its destructor to clear the right back link.
  Intf<IAvecConteneur> lien(Nouveau<TAvecMetaInfoTypeDonnee>(Intf<IMetaInfo>(type), classe, pourTableau));
  classe->AjouterExtension(versType, lien.get());
  if (pourTableau) {
    Intf<IAvecClasseArray> retour;
    // A type that already has a back link keeps that object and only its target changes, so the
    // last class linked wins. Returning here avoids attaching a second object under the same
    // identifier.
    if (LienRetour(type, retour)) {
      retour->SetClasse(classe);
      return;
    }
  } else {
    Intf<IAvecClasseParametre> retour;
    if (LienRetour(type, retour)) {
      retour->SetClasse(classe);
      return;
    }
  }
  Intf<IAvecConteneur> retour(Nouveau<TAvecClasseParametre>(classe));
  type->AjouterExtension(versClasse, retour.get());
}

// Answers null for a null type, for a type without a back link, and for one whose back link was
// cleared. Classes linked as arrays are not found here, as they sit behind IAvecClasseArray.
Intf<IMetaInfoClasse> ClasseParametreDuType(IMetaInfo* type) {
  Intf<IAvecClasseParametre> retour;
  if (!LienRetour(type, retour)) return nullptr;
  return Intf<IMetaInfoClasse>(retour->GetClasse());
}

Intf<IMetaInfo> TypeDonneeDeLaClasse(IMetaInfoClasse* classe) {
  Intf<IAvecMetaInfoTypeDonnee> lien;
  if (!classe || !Supports(static_cast<IInterface*>(classe), lien)) return nullptr;
  return lien->GetMetaInfoTypeDonnee();
}

// TCustomParametre

void TCustomParametre::CopierDepuis(ICustomParametre* parametre) {
  // The source must not be null. Typed parameters call this first and then copy the value, which
  // needs the source's typed interface.
  FNom = parametre->GetNom();
  FLibererValeur = parametre->GetLibererValeur();
}

// This one override answers both IFSTout and IFSElements, so the purpose alone decides what is
// written. For a parameter named "x", the whole form is "x", the flag, then the value; the
// elements form is the value alone.
void TCustomParametre::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  if (!TFSElements::Est(format)) {
    TObjetSerialisable::Serialiser(formateur, format);
    formateur->EcrireString(FNom);
    formateur->EcrireBoolean(FLibererValeur);
  }
  SerialiserValeur(formateur, format);
}

void TCustomParametre::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  // Mirrors the order of Serialiser. Under an elements purpose the name and flag are not in the
  // stream, and the object keeps those it had.
  if (!TFSElements::Est(format)) {
    TObjetSerialisable::Deserialiser(formateur, format);
    formateur->LireString(FNom);
    formateur->LireBoolean(FLibererValeur);
  }
  DeserialiserValeur(formateur, format);
}

// Each field gets its own named section, and every section is closed before the next one opens.
// The value goes through the same SerialiserValeur as in normal writing, with the caller's
// purpose.
void TCustomParametre::SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  formateur->DebutEcritureSection("Nom");
  formateur->EcrireString(FNom);
  formateur->FinEcritureSection();
  formateur->DebutEcritureSection("LibererValeur");
  formateur->EcrireBoolean(FLibererValeur);
  formateur->FinEcritureSection();
  formateur->DebutEcritureSection("Valeur");
  SerialiserValeur(formateur, format);
  formateur->FinEcritureSection();
}

// Sets `nombre` only on success, so a caller that starts from 0 still has 0 after a refusal. A
// failed read answers false directly, while a refused count raises if the formatter is set to
// raise.
bool LireNombreElements(IFormatter* formateur, int32_t& nombre, int64_t tailleMinimale) {
  int32_t n = 0;
  if (formateur->LireInteger(n) < 0) return false;
  // Checked before callers size their vectors, so that a corrupt count does not lead to a huge
  // allocation. A count of 1000 with a minimum of 4, for example, implies at least 4000 bytes.
  if (!NombreLuAcceptable(formateur, n, tailleMinimale)) {
    if (formateur->GetAvecExceptions()) throw EReadError();
    return false;
  }
  nombre = n;
  return true;
}

// Value methods

#define KC_VIDER_SIMPLE(M, T, VIDE) \
  void M::Vider(T& valeur, bool) { valeur = VIDE; }

// The second argument of Vider, the ownership flag, is ignored for these types: they hold nothing
// that would have to be freed.
KC_VIDER_SIMPLE(TMethodesBooleen, bool, false)
KC_VIDER_SIMPLE(TMethodesCardinal, uint32_t, 0)
KC_VIDER_SIMPLE(TMethodesDateTime, TDateTime, TDateTime())
KC_VIDER_SIMPLE(TMethodesInt64, int64_t, 0)
KC_VIDER_SIMPLE(TMethodesInteger, int32_t, 0)
KC_VIDER_SIMPLE(TMethodesReal, double, 0)
#undef KC_VIDER_SIMPLE
void TMethodesByteArray::Vider(std::vector<uint8_t>& v, bool) { std::vector<uint8_t>().swap(v); }
// Swapping with an empty temporary hands it the old buffer, which is freed at the end of the
// statement; clear() could keep the capacity.
void TMethodesIntegerArray::Vider(std::vector<int32_t>& v, bool) { std::vector<int32_t>().swap(v); }
void TMethodesString::Vider(std::string& v, bool) { std::string().swap(v); }

void TMethodesBooleen::Serialiser(const bool& v, IFormatter* f, TypeClasseFormatSerialisation) { f->EcrireBoolean(v); }
bool TMethodesBooleen::Deserialiser(IFormatter* f, TypeClasseFormatSerialisation) {
  // The starting value is what the caller gets if the read leaves the variable untouched, since
  // the status of the read is not returned. The other simple types follow the same pattern.
  bool v = false;
  f->LireBoolean(v);
  return v;
}
void TMethodesCardinal::Serialiser(const uint32_t& v, IFormatter* f, TypeClasseFormatSerialisation) { f->EcrireCardinal(v); }
uint32_t TMethodesCardinal::Deserialiser(IFormatter* f, TypeClasseFormatSerialisation) {
  uint32_t v = 0;
  f->LireCardinal(v);
  return v;
}
void TMethodesDateTime::Serialiser(const TDateTime& v, IFormatter* f, TypeClasseFormatSerialisation) { f->EcrireDateTime(v); }
TDateTime TMethodesDateTime::Deserialiser(IFormatter* f, TypeClasseFormatSerialisation) {
  TDateTime v;
  f->LireDateTime(v);
  return v;
}
void TMethodesInt64::Serialiser(const int64_t& v, IFormatter* f, TypeClasseFormatSerialisation) { f->EcrireInt64(v); }
int64_t TMethodesInt64::Deserialiser(IFormatter* f, TypeClasseFormatSerialisation) {
  int64_t v = 0;
  f->LireInt64(v);
  return v;
}
void TMethodesInteger::Serialiser(const int32_t& v, IFormatter* f, TypeClasseFormatSerialisation) { f->EcrireInteger(v); }
int32_t TMethodesInteger::Deserialiser(IFormatter* f, TypeClasseFormatSerialisation) {
  int32_t v = 0;
  f->LireInteger(v);
  return v;
}
void TMethodesReal::Serialiser(const double& v, IFormatter* f, TypeClasseFormatSerialisation) { f->EcrireReal(v); }
double TMethodesReal::Deserialiser(IFormatter* f, TypeClasseFormatSerialisation) {
  double v = 0;
  f->LireReal(v);
  return v;
}
void TMethodesString::Serialiser(const std::string& v, IFormatter* f, TypeClasseFormatSerialisation) { f->EcrireString(v); }
std::string TMethodesString::Deserialiser(IFormatter* f, TypeClasseFormatSerialisation) {
  std::string v;
  f->LireString(v);
  return v;
}

void TMethodesByteArray::Serialiser(const std::vector<uint8_t>& v, IFormatter* f, TypeClasseFormatSerialisation) {
  // The count goes first because the reader sizes its vector from it. The bytes 7, 8, 9 are
  // written as the integer 3 and then three single bytes; an empty vector is just the integer 0.
  f->EcrireInteger(static_cast<int32_t>(v.size()));
  for (uint8_t o : v) f->EcrireByte(o);
}
std::vector<uint8_t> TMethodesByteArray::Deserialiser(IFormatter* f, TypeClasseFormatSerialisation) {
  std::vector<uint8_t> v;
  int32_t n = 0;
  // A byte item takes at least one byte. When the count is refused without an exception, the
  // result is an empty vector.
  if (!LireNombreElements(f, n, 1)) return v;
  v.resize(static_cast<size_t>(n));
  // Stops at the first failed read. The vector keeps the announced size, and the items after the
  // failed one stay at the zero that resize gave them.
  for (auto& o : v)
    if (f->LireByte(o) < 0) break;
  return v;
}
void TMethodesIntegerArray::Serialiser(const std::vector<int32_t>& v, IFormatter* f, TypeClasseFormatSerialisation) {
  f->EcrireInteger(static_cast<int32_t>(v.size()));
  for (int32_t e : v) f->EcrireInteger(e);
}
std::vector<int32_t> TMethodesIntegerArray::Deserialiser(IFormatter* f, TypeClasseFormatSerialisation) {
  std::vector<int32_t> v;
  int32_t n = 0;
  // Same scheme as the byte array, but with four bytes as the least an item takes: 250 items are
  // checked as 1000 bytes.
  if (!LireNombreElements(f, n, 4)) return v;
  v.resize(static_cast<size_t>(n));
  for (auto& e : v)
    if (f->LireInteger(e) < 0) break;
  return v;
}

int32_t TMethodesCardinal::Comparer(uint32_t a, uint32_t b, int32_t mode, IInterface*) {
  // Compares rather than subtracts, because an unsigned difference wraps: 0 - 3000000000 gives
  // 1294967296, which looks positive. Here 0 against 3000000000 gives -1, or 1 in mode 1.
  int32_t c = a < b ? -1 : (a > b ? 1 : 0);
  return mode == 1 ? -c : c;
}

int32_t TMethodesString::Comparer(std::string_view a, std::string_view b, int32_t mode, IInterface*) {
  int32_t c = platform::ComparerTexte(a, b);
  // Brings the collation result down to -1, 0 or 1 before the sign change, so negating it cannot
  // overflow whatever size ComparerTexte returns.
  c = c < 0 ? -1 : (c > 0 ? 1 : 0);
  return mode == 1 ? -c : c;
}

// Runs both when the parameter class is declared and on each GetMetaInfoTypeDonnee call; the fixed
// GUID designates the same type each time. The other types do likewise, some passing further names
// after the main one.
Intf<IMetaInfo> TMethodesBooleen::DeclarerMetaInfo() {
  return TSingletonMetaInfo::GetMetaInfo(TGUID::Parse("{D5381AE6-CC50-4DE4-A078-91796D74706F}"), "BOOLEAN");
}
Intf<IMetaInfo> TMethodesByteArray::DeclarerMetaInfo() {
  return TSingletonMetaInfo::GetMetaInfo(TGUID::Parse("{CF6E2D22-3BF4-4CC6-8AF9-BBE5E0682370}"), "TBYTEDYNARRAY",
                                         {"TBYTES"});
}
Intf<IMetaInfo> TMethodesCardinal::DeclarerMetaInfo() {
  return TSingletonMetaInfo::GetMetaInfo(TGUID::Parse("{D4B4E294-DF27-413D-9616-D75D69765B60}"), "CARDINAL",
                                         {"LONGWORD", "LONGCARD", "UINT32"});
}
Intf<IMetaInfo> TMethodesDateTime::DeclarerMetaInfo() {
  return TSingletonMetaInfo::GetMetaInfo(TGUID::Parse("{C975B4F3-007D-4FC7-BC86-0EF14028FD5D}"), "TDateTime");
}
Intf<IMetaInfo> TMethodesInt64::DeclarerMetaInfo() {
  return TSingletonMetaInfo::GetMetaInfo(TGUID::Parse("{D15B85B0-D6DE-4430-BC7C-300B6B69116C}"), "INT64");
}
Intf<IMetaInfo> TMethodesInteger::DeclarerMetaInfo() {
  return TSingletonMetaInfo::GetMetaInfo(TGUID::Parse("{E1964C5D-A1DE-4C43-B074-B4E5071FCDA2}"), "INTEGER",
                                         {"LONGINT"});
}
Intf<IMetaInfo> TMethodesIntegerArray::DeclarerMetaInfo() {
  return TSingletonMetaInfo::GetMetaInfo(TGUID::Parse("{E60715E5-D9CB-49C8-804A-4D3EEBEE38BE}"), "TINTEGERDYNARRAY");
}
Intf<IMetaInfo> TMethodesReal::DeclarerMetaInfo() {
  return TSingletonMetaInfo::GetMetaInfo(TGUID::Parse("{D7216D02-09B3-4B38-9C83-F7435A77B025}"), "REAL", {"DOUBLE"});
}
Intf<IMetaInfo> TMethodesString::DeclarerMetaInfo() {
  return TSingletonMetaInfo::GetMetaInfo(TGUID::Parse("{D1A6AC12-502B-45F7-ACB9-66CBE41680B7}"), "STRING");
}

// Creation

namespace {
template <class P, class V>
Intf<typename P::Interface> Creer(const V& valeur, std::string_view nom) {
  // Created with release on last reference, so the returned interface governs the object's life.
  // The cast picks the typed interface explicitly, as the class reaches ICustomParametre by more
  // than one base.
  Intf<typename P::Interface> p(static_cast<typename P::Interface*>(Nouveau<P>(true)));
  // The explicit conversion lets the argument differ from the stored type: CreerParametreString
  // passes a string_view, which becomes a std::string here.
  p->SetValeur(typename P::TypeValeur(valeur));
  p->SetNom(nom);
  return p;
}
}  // namespace

Intf<IParametreBooleen> CreerParametreBooleen(bool v, std::string_view nom) { return Creer<TParametreBooleen>(v, nom); }
Intf<IParametreCardinal> CreerParametreCardinal(uint32_t v, std::string_view nom) { return Creer<TParametreCardinal>(v, nom); }
Intf<IParametreDateTime> CreerParametreDateTime(TDateTime v, std::string_view nom) { return Creer<TParametreDateTime>(v, nom); }
Intf<IParametreInt64> CreerParametreInt64(int64_t v, std::string_view nom) { return Creer<TParametreInt64>(v, nom); }
Intf<IParametreInteger> CreerParametreInteger(int32_t v, std::string_view nom) { return Creer<TParametreInteger>(v, nom); }
Intf<IParametreIntegerArray> CreerParametreIntegerArray(const std::vector<int32_t>& v, std::string_view nom) {
  return Creer<TParametreIntegerArray>(v, nom);
}
Intf<IParametreString> CreerParametreString(std::string_view v, std::string_view nom) { return Creer<TParametreString>(v, nom); }

// Dictionary

void TDictionnaireParametres::Ajouter(ICustomParametre* parametre) {
  if (!parametre) return;
  // The key is a copy of the name at this moment. Renaming the parameter later does not move it:
  // it is still found under the old name.
  FParametres[parametre->GetNom()] = Intf<ICustomParametre>(parametre);
}

Intf<ICustomParametre> TDictionnaireParametres::GetParametre(std::string_view nom) const {
  // The map's std::less<> allows a search by string_view without building a std::string.
  auto it = FParametres.find(nom);
  return it == FParametres.end() ? nullptr : it->second;
}

// Reached from Get only when the name is absent; a parameter of another type has already raised
// EIntfCastError in TryGet.
void TDictionnaireParametres::LeverNomInconnu() {
  throw EExceptionLectureFichier(NouvelleErreur("Nom de paramètres inconnu"));
}

void DeclarerParametresTypes() {
  TSingletonMetaInfo::GetMetaInfo(ICustomParametre::IID, "ICustomParametre");
  TSingletonMetaInfo::GetMetaInfo(IFSElements::IID, "IFSElements");
  // Declaring a parameter class also declares its value type and links the two, so the value types
  // need no calls of their own here. From then on ClasseParametreDuType finds TParametreBooleen
  // from the BOOLEAN type, for example.
  TObjetSerialisable::GarantirMetaInfoClasse<TParametreBooleen>();
  TObjetSerialisable::GarantirMetaInfoClasse<TParametreByteArray>();
  TObjetSerialisable::GarantirMetaInfoClasse<TParametreCardinal>();
  TObjetSerialisable::GarantirMetaInfoClasse<TParametreDateTime>();
  TObjetSerialisable::GarantirMetaInfoClasse<TParametreInt64>();
  TObjetSerialisable::GarantirMetaInfoClasse<TParametreInteger>();
  TObjetSerialisable::GarantirMetaInfoClasse<TParametreIntegerArray>();
  TObjetSerialisable::GarantirMetaInfoClasse<TParametreReal>();
  TObjetSerialisable::GarantirMetaInfoClasse<TParametreString>();
}

}  // namespace kc
