/*
 * Creates named week-set parameters, implements the growing list of week sets and registers the
 * serialisable classes. In the list, the storage is usually longer than the count, so readers must
 * stop at FCount: the places beyond it hold leftovers or default values.
 */
#include "model/ParametresDomaine.h"

namespace kc {

Intf<IParametreDomaine> CreerParametreDomaine(TypeDomaine valeur, std::string_view nom) {
  Intf<IParametreDomaine> p(static_cast<IParametreDomaine*>(Nouveau<TParametreDomaine>(true)));
  p->SetValeur(valeur);
  p->SetNom(nom);
  return p;
}

TDomaineDynArray TypeListeDomaine::Items() const {
  return TDomaineDynArray(FItems.begin(), FItems.begin() + FCount);
}

int32_t TypeListeDomaine::Append(const TypeDomaine& domaine) {
  // Resized rather than reserved, because the vector's length serves as the capacity: 0, 8, 12, 18
  // and so on.
  if (FCount == Capacite()) FItems.resize(static_cast<size_t>(FCount <= 7 ? 8 : FCount + FCount / 2));
  FItems[static_cast<size_t>(FCount)] = domaine;
  return FCount++;
}

void TypeListeDomaine::Append(const TDomaineDynArray& domaines) {
  for (const TypeDomaine& d : domaines) Append(d);
}

void TypeListeDomaine::Assign(const TDomaineDynArray& domaines) {
  Clear();
  Append(domaines);
}

int32_t TypeListeDomaine::Indice(int32_t position) const {
  // With 3 elements, -1 becomes 2, while -4 becomes -1 and raises. Spare storage is refused too.
  int32_t i = position < 0 ? FCount + position : position;
  if (i < 0 || i >= FCount) throw ERangeError();
  return i;
}

TypeDomaine TypeListeDomaine::Get(int32_t position) const { return FItems[static_cast<size_t>(Indice(position))]; }

void TypeListeDomaine::Set(int32_t position, const TypeDomaine& domaine) {
  FItems[static_cast<size_t>(Indice(position))] = domaine;
}

void TypeListeDomaine::EnCouches(TypeListeDomaine& resultat) const {
  if (FCount <= 1) {
    resultat = *this;
    return;
  }
  // Built aside, so `resultat` may be this very list. Weeks {1,2}, {2,3} and {2} give the layers
  // {1,2,3}, {2} and {2}.
  TypeListeDomaine couches;
  for (int32_t i = 0; i < FCount; ++i) {
    // Each layer takes the weeks it lacks; what it already had goes down.
    TypeDomaine d = FItems[static_cast<size_t>(i)];
    for (int32_t k = 0; k < couches.FCount && d.Masque() != 0; ++k) {
      TypeDomaine& couche = couches.FItems[static_cast<size_t>(k)];
      // The overlap must be taken before the layer is widened; afterwards it would be the whole of
      // d.
      const TypeDomaine dejaLa = d * couche;
      couche = couche + d;
      d = dejaLa;
    }
    // What no layer could take opens a new one; an empty week set opens none.
    if (d.Masque() != 0) couches.Append(TypeDomaine(d.Masque()));
  }
  resultat = std::move(couches);
}

void DeclarerParametresDomaine() {
  TSingletonMetaInfo::GetMetaInfo(IParametreDomaine::IID, "IParametreDomaine");
  TObjetSerialisable::GarantirMetaInfoClasse<TParametreDomaine>();
  TObjetSerialisable::GarantirMetaInfoClasse<TArrayOfDomaine>();
}

}  // namespace kc
