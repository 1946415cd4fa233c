// "LIBELLECLASSE" and "LIBELLESALLE".
#include "netbase/tables/NetTableKC_LibelleClasse.h"

#include "model/services/Ressource_idl.h"

namespace kc {

namespace {

// Shared by classes and rooms, which differ only in the service type I. The stored identifier is
// first resolved to a resource number, since the service works on numbers, and zero means the
// resource was not found. The lookup result is discarded because the caller learns of failure
// through the returned false.
template <class I>
bool ModifierLibelleLong(TBaseXi* base, uint32_t ident, const std::string& libelle) {
  if (libelle.empty()) return false;
  Intf<IResultat> ignore;
  const uint32_t numero = ResoudreReference(TableKC<TXiRessource>(base), ident, true, nullptr, ignore);
  Intf<I> service = ServiceBase<I>(base);
  if (numero == 0 || !service) return false;
  try {
    service->ModifierLibelleLong(numero, libelle);
    return true;
  } catch (const std::exception&) {
    return false;  // the resource keeps its label
  }
}

// Returns null, declaring no table, unless the file is older than 11.0.0.
template <class T>
TNetXi* InstancierAvant11(TNetBaseTrans& base, const char* tag) {
  TypeVersion version = base.GetVersionFichier();
  // An empty version means the file gives none, so the current version decides instead. Without
  // this, an empty list could compare as older than 11.0.0.
  if (version.Numeros.empty()) version = base.GetVersionCourante();
  if (!(version < TypeVersion{11, 0, 0})) return nullptr;
  // No Xi class is given, because these records update resources and have no model table to fill.
  TDeclarationTable d;
  d.Tag = tag;
  d.Courant = FabriqueNetXi<T>();
  return kc::Instancier(base, d);
}

}  // namespace

bool ModifierLibelleLongClasse(TBaseXi* base, uint32_t identClasse, const std::string& libelle) {
  return ModifierLibelleLong<IServiceClasse>(base, identClasse, libelle);
}

bool ModifierLibelleLongSalle(TBaseXi* base, uint32_t identSalle, const std::string& libelle) {
  return ModifierLibelleLong<IServiceSalle>(base, identSalle, libelle);
}

TNetXi* TInstanciateurLibelleClasse::Instancier(TNetBaseTrans& base) {
  return InstancierAvant11<TNetLibelleClasse>(base, "LIBELLECLASSE");
}

TNetXi* TInstanciateurLibelleSalle::Instancier(TNetBaseTrans& base) {
  return InstancierAvant11<TNetLibelleSalle>(base, "LIBELLESALLE");
}

}  // namespace kc
