#pragma once
// Associations whose values are class references, a class being its Qt
// meta-object compared as an address: from a control class to a hint window
// class (TAssociationClasseClasse), and from a control object to one
// (TAssociationObjetClasse). The default
// value, meaning absence, is QObject's class, the base of every object.

#include <cstdint>

#include "core/object/AssociationTriee.h"
#include "core/object/ObjetInterfacable.h"

struct QMetaObject;
class QObject;

namespace kc::ui {

using TReferenceClasse = const QMetaObject*;

// QObject's meta-object.
TReferenceClasse ClasseObjet();

// Two references ordered as their addresses read as signed numbers.
inline int ComparerReferences(const void* a, const void* b) {
  const auto x = reinterpret_cast<std::intptr_t>(a);
  const auto y = reinterpret_cast<std::intptr_t>(b);
  return x < y ? -1 : (x > y ? 1 : 0);
}

template <typename TCle>
struct TTraitsVersClasse {
  using Cle = TCle;
  using Valeur = TReferenceClasse;
  static int ComparerCles(TCle a, TCle b) { return ComparerReferences(a, b); }
  static int ComparerValeurs(TReferenceClasse a, TReferenceClasse b) { return ComparerReferences(a, b); }
  // A class reference owns nothing.
  static void LibererValeur(TReferenceClasse) {}
};

class TAssociationClasseClasse_BASE : public TObjetInterfacable,
                                      public TAssociationTriee<TTraitsVersClasse<TReferenceClasse>> {
  KC_CLASSE(TAssociationClasseClasse_BASE, TObjetInterfacable)

 public:
  TAssociationClasseClasse_BASE(TReferenceClasse defaut, bool indexValeurs, bool possedeValeurs, bool cleUnique)
      : TObjetInterfacable(false), TAssociationTriee(defaut, indexValeurs, possedeValeurs, cleUnique) {}
  // QObject's class as default, no value index, values not owned, unique keys.
  TAssociationClasseClasse_BASE() : TAssociationClasseClasse_BASE(ClasseObjet(), false, false, true) {}
};

class TAssociationClasseClasse : public TAssociationClasseClasse_BASE {
  KC_CLASSE(TAssociationClasseClasse, TAssociationClasseClasse_BASE)

 public:
  using TAssociationClasseClasse_BASE::TAssociationClasseClasse_BASE;
};

// Keyed by object: a value set and looked up (no value index, no lookup by value).
class TAssociationObjetClasse_BASE : public TObjetInterfacable,
                                     private TAssociationTriee<TTraitsVersClasse<const QObject*>> {
  KC_CLASSE(TAssociationObjetClasse_BASE, TObjetInterfacable)
  using TAssociation = TAssociationTriee<TTraitsVersClasse<const QObject*>>;

 public:
  TAssociationObjetClasse_BASE(TReferenceClasse defaut, bool indexValeurs, bool possedeValeurs, bool cleUnique)
      : TObjetInterfacable(false), TAssociation(defaut, indexValeurs, possedeValeurs, cleUnique) {}
  TAssociationObjetClasse_BASE() : TAssociationObjetClasse_BASE(ClasseObjet(), false, false, true) {}
  using TAssociation::CleSuivante;
  using TAssociation::Existe;
  using TAssociation::GetDefaut;
  using TAssociation::GetNombre;
  using TAssociation::GetValeur;
  using TAssociation::PremiereCle;
  using TAssociation::PremiereValeur;
  using TAssociation::SetValeur;
  using TAssociation::ValeurSuivante;
  using TAssociation::Vider;
};

class TAssociationObjetClasse : public TAssociationObjetClasse_BASE {
  KC_CLASSE(TAssociationObjetClasse, TAssociationObjetClasse_BASE)

 public:
  using TAssociationObjetClasse_BASE::TAssociationObjetClasse_BASE;
};

}  // namespace kc::ui
