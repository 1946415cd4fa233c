/*
 * Describes service interfaces at run time: their methods, and for each parameter its serialiser,
 * passing modes and place in the call frame. TInfoServiceInvocableAuto builds such a description
 * from a type description, and CreerSerialisateurParametre picks the serialiser by kind of type,
 * descending into elements and fields. The parameter methods then delegate their work to that
 * serialiser. Interfaces are registered by GUID in a table shared under a mutex; InfoServiceLocale
 * finds one there only once DeclarerInterfaceService has run, builds the local description and
 * takes over matching serialisers from the one it was given.
 */
#include "core/rpc/ServiceInvocable.h"

#include <algorithm>
#include <mutex>
#include <typeinfo>
#include <unordered_map>

#include "core/base/Exception.h"
#include "core/text/Format.h"
#include "core/rpc/SerialisateurParametre.h"
#include "platform/Collation.h"

namespace kc {

namespace {

// Equality is that of the platform's text comparison, not of bytes; parameter and method lookups
// by name all go through here.
bool MemeNom(std::string_view a, std::string_view b) { return platform::ComparerTexte(a, b) == 0; }

}  // namespace

// ---------------------------------------------------------------------------
// TInfoParametreServiceInvocable

ISerialisateurParametre& TInfoParametreServiceInvocable::Serialisateur() {
  // The factory answers null for a type it cannot handle and the description is still built, so
  // the failure surfaces here, at the first use of the parameter.
  if (!FSerialisateur)
    throw Exception(Format("Le paramètre %s n'a pas de sérialisateur", {FNom}));
  return *FSerialisateur;
}

TConteneurParametre* TInfoParametreServiceInvocable::CreerConteneurEx() { return Serialisateur().CreerConteneur(FNom); }

void TInfoParametreServiceInvocable::DetruireConteneurEx(TConteneurParametre* conteneur, bool libererValeur) {
  // FNePasLibererLaValeur can only hold back a release the caller asked for; it never causes one.
  // The two methods below apply the same rule.
  Serialisateur().DetruireConteneur(conteneur, libererValeur && !FNePasLibererLaValeur);
}

void TInfoParametreServiceInvocable::ReinitialiserMemoireEx(void* adresse, bool libererValeur) {
  Serialisateur().ReinitialiserMemoire(adresse, libererValeur && !FNePasLibererLaValeur);
}

void TInfoParametreServiceInvocable::CopierMemoireEx(const void* source, void* destination, bool libererDestination) {
  Serialisateur().CopierMemoire(source, destination, libererDestination && !FNePasLibererLaValeur);
}

void TInfoParametreServiceInvocable::LireAutresParametresSurPileEx(TCadreAppel& cadre, TConteneurParametre* conteneur) {
  Serialisateur().LireAutresParametresSurPile(cadre, conteneur);
}

void TInfoParametreServiceInvocable::EcrireAutresParametresSurPileEx(TCadreAppel& cadre, TConteneurParametre* conteneur) {
  Serialisateur().EcrireAutresParametresSurPile(cadre, conteneur);
}

int32_t TInfoParametreServiceInvocable::ConteneurVersFormateurEx(TConteneurParametre* conteneur, IFormatter* formateur,
                                                                 bool surPlace) {
  return Serialisateur().ConteneurVersFormateur(conteneur, formateur, surPlace);
}

int32_t TInfoParametreServiceInvocable::FormateurVersConteneurEx(TConteneurParametre* conteneur, IFormatter* formateur,
                                                                 bool surPlace) {
  return Serialisateur().FormateurVersConteneur(conteneur, formateur, surPlace);
}

int32_t TInfoParametreServiceInvocable::TailleMemoireEx() { return Serialisateur().TailleMemoire(); }

// Rounds up to a whole number of 4-byte words: 1 gives 4, 8 stays 8, 10 gives 12.
int32_t TInfoParametreServiceInvocable::TailleSurPile() { return (TailleMemoireEx() + 3) & ~3; }

// ---------------------------------------------------------------------------
// TypeListeInfoParametresServiceInvocable

TypeListeInfoParametresServiceInvocable::TypeListeInfoParametresServiceInvocable(bool proprietaire) {
  // The descriptions belong to the TypeInfoParametresServiceInvocable that created them, so a list
  // that also owned them would release them twice.
  if (proprietaire) throw Exception("Une liste de paramètres obtenue par nom ne possède pas ses descriptions");
}

// Answers the index of the first description added. With n at zero or below nothing is added and
// the answer is the current count.
int32_t TypeInfoParametresServiceInvocable::CreerInfoParametres(int32_t n) {
  int32_t premier = static_cast<int32_t>(FInfoParametres.size());
  for (int32_t i = 0; i < n; ++i) AjouterInfoParametre();
  return premier;
}

// Each description is allocated on its own, so the pointer handed out stays valid when the vector
// grows.
TInfoParametreServiceInvocable* TypeInfoParametresServiceInvocable::AjouterInfoParametre() {
  return FInfoParametres.emplace_back(std::make_unique<TInfoParametreServiceInvocable>()).get();
}

void TypeInfoParametresServiceInvocable::GetListeInfoParametreDeNom(
    const std::string& nom, TypeListeInfoParametresServiceInvocable& resultat) const {
  // Resolves a dotted path one segment at a time. For "a.b", "a" is looked up here and "b" is
  // asked of the serialiser of "a"; without a dot, substr takes the whole name.
  size_t point = nom.find('.');
  std::string tete = nom.substr(0, point);
  TInfoParametreServiceInvocable* trouve = nullptr;
  for (const auto& info : FInfoParametres)
    if (MemeNom(info->FNom, tete)) {
      // The first description with a matching name wins.
      trouve = info.get();
      break;
    }
  if (!trouve) throw Exception(Format("Paramètre %s introuvable", {nom}));
  if (point != std::string::npos) {
    Intf<ISerialisateurAvecSousParametres> sous;
    if (!Supports(trouve->FSerialisateur, sous))
      throw Exception(Format("Le paramètre %s n'a pas de sous-paramètres", {tete}));
    sous->GetListeInfoParametreDeNom(nom.substr(point + 1), resultat);
  } else {
    // The last segment empties the list, so whatever the caller left in it is dropped.
    resultat.Vider();
  }
  // Appending after the nested call puts the enclosing parameter behind its sub-parameter: "a.b"
  // yields b, then a. GetInfoParametre relies on this order.
  resultat.AjouterInfoParametre(trouve);
}

// ---------------------------------------------------------------------------
// TInfoMethodeServiceInvocable

TInfoParametreServiceInvocable* TInfoMethodeServiceInvocable::GetIEmeInfoParametre(int32_t i) const {
  // An index out of range answers null, whereas a lookup by name throws.
  if (i < 0 || static_cast<size_t>(i) >= FInfoParametres.Nombre()) return nullptr;
  return FInfoParametres[static_cast<size_t>(i)];
}

TInfoParametreServiceInvocable* TInfoMethodeServiceInvocable::GetInfoParametre(const std::string& nom) const {
  TypeListeInfoParametresServiceInvocable liste;
  GetListeInfoParametreDeNom(nom, liste);
  // Entry 0 is the innermost parameter of the path. The list cannot be empty here, since an
  // unknown name has already thrown.
  return liste[0];
}

void TInfoMethodeServiceInvocable::SetSerialisateurParametre(const std::string& nom,
                                                             Intf<ISerialisateurParametre> serialisateur) {
  GetInfoParametre(nom)->SetSerialisateur(std::move(serialisateur));
}

// ---------------------------------------------------------------------------
// TInfoServiceInvocable

TInfoServiceInvocable::~TInfoServiceInvocable() = default;

TInfoMethodeServiceInvocable* TInfoServiceInvocable::GetInfoMethodeDIndice(int32_t indice) {
  if (indice < 0 || static_cast<size_t>(indice) >= FMethodes.size()) return nullptr;
  return FMethodes[static_cast<size_t>(indice)].get();
}

TInfoMethodeServiceInvocable* TInfoServiceInvocable::GetInfoMethodeDeNom(const std::string& nom) {
  for (const auto& m : FMethodes)
    if (MemeNom(m->FNom, nom)) return m.get();
  return nullptr;
}

// With strict, any out parameter makes the answer false; without it, in/out parameters are
// tolerated and only purely out ones count. A method result is described as an out parameter, so a
// function answers false in both cases.
bool TInfoServiceInvocable::SansParametreSortant(bool strict) {
  for (const auto& m : FMethodes)
    for (const auto& p : m->FInfoParametres.FInfoParametres)
      if ((p->FModes & mpSortant) && (strict || !(p->FModes & mpEntrant))) return false;
  return true;
}

void TInfoServiceInvocable::SetNombreMethodes(int32_t n) {
  // A negative count is treated as zero. Shrinking destroys the surplus descriptions and with them
  // the pointers obtained earlier; growing keeps the existing ones in place.
  if (n < 0) n = 0;
  size_t cible = static_cast<size_t>(n);
  if (FMethodes.size() > cible) FMethodes.resize(cible);
  FMethodes.reserve(cible);
  while (FMethodes.size() < cible) FMethodes.push_back(std::make_unique<TInfoMethodeServiceInvocable>());
}

// ---------------------------------------------------------------------------
// TInfoServiceInvocableAuto

bool ResultatDansRegistre(const TInfoTypeService& type) {
  // Decides how a result travels. When the answer is false, PreparerParametre treats the result as
  // an out parameter by reference, which takes one word of the frame.
  switch (type.Genre) {
    case TypeGenre::Entier:
    case TypeGenre::Caractere:
    case TypeGenre::CaractereLarge:
    case TypeGenre::Enumeration:
    case TypeGenre::Classe:
      return true;
    case TypeGenre::Flottant:
    case TypeGenre::Int64:
      return false;
    case TypeGenre::Ensemble:
      return type.Taille < 5;
    case TypeGenre::Enregistrement:
      // A record with managed fields is excluded even when it fits in 4 bytes.
      return type.Taille <= 4 && !type.ChampsGeres;
    default:
      return false;
  }
}

namespace {

// Sets up one description; answers the new frame size.
int32_t PreparerParametre(TInfoParametreServiceInvocable& info, const char* nom, const TInfoTypeService* type,
                          const TTypeNatif* natifTableauOuvert, uint8_t drapeaux, bool dansRegistre, int32_t taille) {
  info.FNom = nom;
  // For an open array, type describes the element and not the array.
  if (drapeaux & dpTableau)
    info.FSerialisateur = CreerSerialisateurTableauOuvert(type, natifTableauOuvert);
  else
    info.FSerialisateur = CreerSerialisateurParametre(type);

  // The order of the tests matters: dpAdresse counts only when it is the sole flag, and dpVar
  // prevails over dpConst, which prevails over dpSortie.
  TypeModesParametre modes = 0;
  if (dansRegistre)
    modes = mpSortant;
  else if ((drapeaux & ~dpTableau) == 0)
    // By value, open arrays included: in.
    modes = mpEntrant;
  else if (drapeaux == dpAdresse)
    modes = mpEntrant | mpSortant;
  else if (drapeaux & dpVar)
    modes = mpEntrant | mpSortant | mpParReference;
  else if (drapeaux & dpConst) {
    // A const value above 4 bytes goes by reference: an Int64 (8 bytes) does, a 4-byte integer
    // does not. Floats and open arrays are exempt. The serialiser is tested before the size
    // because TailleMemoireEx throws without one.
    modes = mpEntrant;
    bool flottant = type && type->Genre == TypeGenre::Flottant;
    if (!(drapeaux & dpTableau) && !flottant && info.FSerialisateur && info.TailleMemoireEx() > 4)
      modes |= mpParReference;
  } else if (drapeaux & dpSortie)
    modes = mpSortant | mpParReference;
  info.FModes = modes;

  // A result in a register takes no room in the frame, so the size is unchanged and the offset of
  // 0 is not a position in it.
  if (dansRegistre) {
    info.FOffset = 0;
    return taille;
  }
  // With taille at 4 the parameter sits at offset 12. If it is a 10-byte float by value, it takes
  // 12 bytes, the new size is 16 and the next parameter sits at 24.
  info.FOffset = taille + 8;
  // A type without serialiser cannot be marshalled (calls that reach it
  // fail); it takes one word of the frame.
  if ((modes & mpParReference) || !info.FSerialisateur) return taille + 4;
  return taille + info.TailleSurPile();
}

}  // namespace

// Methods 0 to 2 are the base ones of any interface and the declared methods follow from index 3,
// in their declared order.
TInfoServiceInvocableAuto::TInfoServiceInvocableAuto(const TInfoTypeService& type) {
  if (type.Genre != TypeGenre::Interface || !type.Interface)
    throw Exception(Format("Le type %s n'est pas une interface décrite", {std::string(type.Nom)}));
  FGuid = type.Guid;
  FNom = type.Nom;
  FInfoInterface = type.Interface;
  auto methodes = type.Interface->Methodes;
  SetNombreMethodes(static_cast<int32_t>(methodes.size()) + 3);
  static const char* const kNomsBase[3] = {"QueryInterface", "_AddRef", "_Release"};
  for (int i = 0; i < 3; ++i) {
    FMethodes[static_cast<size_t>(i)]->FNom = kNomsBase[i];
    // QueryInterface takes three 4-byte words (the interface, the GUID address and the result
    // address); the other two take the interface alone. No parameter descriptions are created for
    // them.
    FMethodes[static_cast<size_t>(i)]->FTaillePile = i == 0 ? 12 : 4;
  }
  for (size_t i = 0; i < methodes.size(); ++i) {
    const TInfoMethodeType& decl = methodes[i];
    TInfoMethodeServiceInvocable& m = *FMethodes[i + 3];
    m.FNom = decl.Nom;
    m.FAutorisationsSpeciales = decl.AutorisationsSpeciales;
    bool avecResultat = decl.Resultat != nullptr;
    // When there is a result, it occupies description 0 and the declared parameters start at 1.
    m.CreerInfoParametres(static_cast<int32_t>(decl.Parametres.size()) + (avecResultat ? 1 : 0));
    size_t k = 0;
    if (avecResultat) {
      m.FResultatDansEax = ResultatDansRegistre(*decl.Resultat);
      m.FTaillePile = PreparerParametre(*m.FInfoParametres[0], "Result", decl.Resultat, nullptr, dpSortie,
                                        m.FResultatDansEax, m.FTaillePile);
      k = 1;
    }
    m.NoterParametreInterface();
    // Each call starts from the frame size left by the previous one, so the parameters must be
    // laid out in declaration order.
    for (const TInfoParametreType& p : decl.Parametres)
      m.FTaillePile = PreparerParametre(*m.FInfoParametres[k++], p.Nom, p.Type, p.NatifTableauOuvert, p.Drapeaux,
                                        false, m.FTaillePile);
  }
}

// ---------------------------------------------------------------------------
// CreerSerialisateurParametre

namespace {

int32_t TailleOrdinale(TypeOrdinal o) {
  switch (o) {
    case TypeOrdinal::OctetSigne:
    case TypeOrdinal::Octet:
      return 1;
    case TypeOrdinal::MotSigne:
    case TypeOrdinal::Mot:
      return 2;
    default:
      return 4;
  }
}

int32_t TailleFlottante(TypeFlottant f) {
  switch (f) {
    case TypeFlottant::Simple:
      return 4;
    case TypeFlottant::Etendu:
      return 10;
    default:
      return 8;
  }
}

Intf<ISerialisateurParametre> Raw(int32_t taille, const TTypeNatif* natif) {
  return NouvelleInterface<ISerialisateurParametre, TSerialisateurParametreRaw>(taille, natif);
}

void PreparerElements(TSerialisateurParametreTableau& tableau, Intf<ISerialisateurParametre> element) {
  tableau.Elements().SetSerialisateur(std::move(element));
}

}  // namespace

// Answers null for a missing type or a kind it does not handle. Callers accept this:
// PreparerParametre counts one word, and Serialisateur throws when the parameter is used.
Intf<ISerialisateurParametre> CreerSerialisateurParametre(const TInfoTypeService* type) {
  if (!type) return nullptr;
  switch (type->Genre) {
    case TypeGenre::Entier:
    case TypeGenre::Caractere:
    case TypeGenre::Enumeration:
    case TypeGenre::CaractereLarge:
      return Raw(TailleOrdinale(type->Ordinal), type->Natif);
    case TypeGenre::Flottant:
      return Raw(TailleFlottante(type->Flottant), type->Natif);
    case TypeGenre::Ensemble: {
      // Counts the bytes from the one holding Min to the one holding Max. Min 10 and Max 20 give
      // (20 - 8) / 8 + 1 = 2; Min 0 and Max 20 give 3, the case handled apart below.
      int32_t octets = ((type->Max - 8 * (type->Min / 8)) / 8) + 1;
      if (octets != 3) return Raw(octets, type->Natif);
      // 4 bytes on the 32-bit platform; our EnumSet holds the 3 stored ones.
      int32_t octetsValeur = type->Natif ? static_cast<int32_t>(std::min<size_t>(type->Natif->Taille, 4)) : 4;
      return NouvelleInterface<ISerialisateurParametre, TSerialisateurParametreRaw>(4, type->Natif, octetsValeur);
    }
    case TypeGenre::Classe:
      return CreerSerialisateurObjet(type->Natif);
    case TypeGenre::ChaineLarge:
      return NouvelleInterface<ISerialisateurParametre, TSerialisateurParametreWideString>();
    case TypeGenre::Chaine:
      return NouvelleInterface<ISerialisateurParametre, TSerialisateurParametreString>();
    case TypeGenre::Tableau: {
      // Without an element description the array is handled as one raw block.
      if (!type->Element) return Raw(type->Taille, type->Natif);
      auto* s = Nouveau<TSerialisateurParametreTableauTailleFixe>(type->NombreElements, type->Natif);
      // The reference is taken before the elements are prepared, so the serialiser is released if
      // that step throws. The raw pointer serves only to reach the members of the concrete class.
      Intf<ISerialisateurParametre> r(s);
      PreparerElements(*s, CreerSerialisateurParametre(type->Element));
      return r;
    }
    case TypeGenre::Enregistrement: {
      // These two records are recognised by exact name and handled as one block; other records are
      // handled field by field.
      if (std::string_view(type->Nom) == "TGUID") return Raw(16, type->Natif);
      if (std::string_view(type->Nom) == "TypeQuantiteViolation") return Raw(type->Taille, type->Natif);
      auto* s = Nouveau<TSerialisateurParametreRecord>(type->Taille, type->Natif);
      Intf<ISerialisateurParametre> r(s);
      for (const TInfoChampType& champ : type->Champs) {
        TInfoParametreServiceInvocable* info = s->FInfoChamps.AjouterInfoParametre();
        info->FNom = champ.Nom;
        // For a field, the offset is counted within the record, not in the call frame.
        info->FOffset = champ.Offset;
        info->FAccesNatif = champ.Acces;
        info->FSerialisateur = CreerSerialisateurParametre(champ.Type);
      }
      return r;
    }
    case TypeGenre::Interface:
      return NouvelleInterface<ISerialisateurParametre, TSerialisateurParametreInterface>(type->Guid, type->Natif);
    case TypeGenre::Int64:
      return Raw(8, type->Natif);
    case TypeGenre::TableauDynamique: {
      auto* s = Nouveau<TSerialisateurParametreTableauDynamique>();
      Intf<ISerialisateurParametre> r(s);
      s->SetNatif(type->Natif);
      // Without an element description, elements are raw blocks of TailleElement bytes; a
      // described element of an unsupported kind leaves the elements without a serialiser.
      PreparerElements(*s, type->Element ? CreerSerialisateurParametre(type->Element) : Raw(type->TailleElement, nullptr));
      return r;
    }
    default:
      return nullptr;
  }
}

Intf<ISerialisateurParametre> CreerSerialisateurTableauOuvert(const TInfoTypeService* element, const TTypeNatif* natifTableau) {
  auto* s = Nouveau<TSerialisateurParametreTableauOuvert>();
  // Unlike CreerSerialisateurParametre, this never answers null: an element without a type only
  // leaves the element serialiser empty.
  Intf<ISerialisateurParametre> r(s);
  s->SetNatif(natifTableau);
  s->FNatifElement = element ? element->Natif : nullptr;
  PreparerElements(*s, CreerSerialisateurParametre(element));
  return r;
}

// ---------------------------------------------------------------------------
// Service interfaces by GUID

namespace {

struct TRegistreInterfaces {
  std::mutex verrou;
  // Holds the addresses of the descriptions and not copies, so a registered type must outlive its
  // use through the table.
  std::unordered_map<TGUID, const TInfoTypeService*, TGUIDHash> types;
};

TRegistreInterfaces& RegistreInterfaces() {
  // Built at the first call, so interfaces can be registered during static initialisation whatever
  // the order of the source files.
  static TRegistreInterfaces registre;
  return registre;
}

}  // namespace

void DeclarerInterfaceService(const TInfoTypeService& type) {
  if (type.Genre != TypeGenre::Interface || !type.Interface)
    throw Exception(Format("%s n'est pas une interface de service décrite", {std::string(type.Nom)}));
  TRegistreInterfaces& r = RegistreInterfaces();
  std::lock_guard<std::mutex> garde(r.verrou);
  // Registering the same GUID again replaces the earlier type.
  r.types[type.Guid] = &type;
}

// Answers null for an unregistered GUID. The lock covers the lookup only; the description itself
// is read after it is released.
const TInfoTypeService* InterfaceServiceDeGuid(const TGUID& guid) {
  TRegistreInterfaces& r = RegistreInterfaces();
  std::lock_guard<std::mutex> garde(r.verrou);
  auto it = r.types.find(guid);
  return it == r.types.end() ? nullptr : it->second;
}

namespace {

// Pairs parameters by name, not by position. A local one without a counterpart keeps its own
// serialiser.
void ReprendreSerialisateurs(const TInfoMethodeServiceInvocable& methode, TypeInfoParametresServiceInvocable& locaux,
                             const TypeInfoParametresServiceInvocable& recus) {
  for (size_t i = 0; i < locaux.Nombre(); ++i) {
    TInfoParametreServiceInvocable* local = locaux[i];
    const TInfoParametreServiceInvocable* recu = nullptr;
    for (size_t j = 0; j < recus.Nombre() && !recu; ++j)
      if (MemeNom(recus[j]->FNom, local->FNom)) recu = recus[j];
    if (!recu) continue;
    auto* l = dynamic_cast<TSerialisateurParametre*>(local->FSerialisateur.get());
    auto* r = dynamic_cast<TSerialisateurParametre*>(recu->FSerialisateur.get());
    // Skips a parameter when either serialiser is null or does not derive from
    // TSerialisateurParametre.
    if (!l || !r) continue;
    if (typeid(*l) != typeid(*r)) {
      // A declared serialiser: taken when it holds values of the size of
      // ours (a whole article is our C++ record, a number 4 bytes).
      const size_t taille = l->Natif() ? l->Natif()->Taille : static_cast<size_t>(l->TailleMemoire());
      if (static_cast<size_t>(r->TailleMemoire()) != taille) continue;
      // This changes the received serialiser itself, which both descriptions share after the
      // assignment below.
      if (!r->Natif()) r->SetNatif(l->Natif());
      Intf<ISerialisateurRattachable> rattachable;
      if (Supports(recu->FSerialisateur, rattachable)) rattachable->RattacherAMethode(methode);
      local->FSerialisateur = recu->FSerialisateur;
    } else if (auto* tl = dynamic_cast<TSerialisateurParametreTableau*>(l)) {
      // Same class on both sides: the local container stays and only its contents are compared, at
      // any depth. The typeid test above is what makes the static_cast valid.
      ReprendreSerialisateurs(methode, tl->FInfoElements, static_cast<TSerialisateurParametreTableau*>(r)->FInfoElements);
    } else if (auto* el = dynamic_cast<TSerialisateurParametreRecord*>(l)) {
      ReprendreSerialisateurs(methode, el->FInfoChamps, static_cast<TSerialisateurParametreRecord*>(r)->FInfoChamps);
    }
  }
}

}  // namespace

Intf<IInfoServiceInvocable> InfoServiceLocale(const Intf<IInfoServiceInvocable>& info) {
  if (!info) return nullptr;
  // A description already tied to an interface type is answered as it is. Null is answered for a
  // null description or an unregistered GUID, so callers must test the result.
  if (info->GetInfoInterfaceType()) return info;
  TGUID guid;
  info->GetGuid(guid);
  const TInfoTypeService* type = InterfaceServiceDeGuid(guid);
  if (!type) return nullptr;
  // Modes, offsets and frame sizes are computed from the local type; only serialisers are taken
  // from the received description.
  Intf<IInfoServiceInvocable> locale = NouvelleInterface<IInfoServiceInvocable, TInfoServiceInvocableAuto>(*type);
  for (int32_t m = 0; m < locale->GetNombreMethodes(); ++m) {
    TInfoMethodeServiceInvocable* l = locale->GetInfoMethodeDIndice(m);
    TInfoMethodeServiceInvocable* r = info->GetInfoMethodeDIndice(m);
    // The same index is tried first, then a search by name, so the two sides may order their
    // methods differently.
    if (!r || !MemeNom(r->FNom, l->FNom)) r = info->GetInfoMethodeDeNom(l->FNom);
    if (r) ReprendreSerialisateurs(*l, l->FInfoParametres, r->FInfoParametres);
  }
  return locale;
}

}  // namespace kc
