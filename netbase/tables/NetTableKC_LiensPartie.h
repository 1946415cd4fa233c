/*
 * Translates pairs of linked parts between files and the model. Files identify a part by its
 * identifier and the model by its number in the resource table, so each direction goes through a
 * lookup. The reading code is written once, in a template placed over either the current base
 * class or the one for old types. Only the current class also writes records and exports to SQL.
 */
#pragma once
// "LIENSPARTIE": pairs of linked parts, from file version 5.0.0.0 on. Files
// older than 10.0.0 stored an `Obligatoire` flag, read and dropped.

#include <cstdint>

#include "model/ModelesCours.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetLiensPartie {
  uint32_t Ident = 0;
  // Persistent identifier of a resource, not its number in the table; the same holds for the
  // second one.
  uint32_t IdentRessource1 = 0;
  uint32_t IdentRessource2 = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetLiensPartie, (), (Ident, IdentRessource1, IdentRessource2))

struct TypeNetLiensPartieAvant10_0_0 : TypeNetLiensPartie {
  // Comes after the inherited fields. It is kept so that the older record is read at its full
  // length, and no conversion looks at it.
  bool Obligatoire = false;
};
// The base is named in the first list so that its three fields are described along with the flag.
BOOST_DESCRIBE_STRUCT(TypeNetLiensPartieAvant10_0_0, (TypeNetLiensPartie), (Obligatoire))

// Both readers: the two parts, required.
template <class F, class Base>
class TNetLiensPartie_Base : public Base {
 public:
  using Base::Base;
  // Takes any record type F with these three fields, which is why one body serves both layouts. A
  // part that cannot be resolved is reported through e, since both are required.
  Intf<IResultat> EnregistrementVersArticle(const F& f, TypeLiensPartie& a, TypeNetCommande) override {
    Intf<IResultat> e;
    auto* ressources = TableKC<TXiRessource>(this->FBaseXiKC);
    a.Ident = f.Ident;
    a.NumeroRessource1 = ResoudreReference(ressources, f.IdentRessource1, true, this->FXi, e);
    a.NumeroRessource2 = ResoudreReference(ressources, f.IdentRessource2, true, this->FXi, e);
    return e;
  }
};

class TNetLiensPartie
    : public TNetLiensPartie_Base<TypeNetLiensPartie, TNetXiKCType<TypeLiensPartie, TypeNetLiensPartie>> {
  KC_CLASSE(TNetLiensPartie, TNetXiKC)

 public:
  using TNetLiensPartie_Base::TNetLiensPartie_Base;
  Intf<IResultat> ArticleVersEnregistrement(const TypeLiensPartie& a, TypeNetLiensPartie& f, TypeNetCommande,
                                            uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

// Adds nothing of its own: the shared template supplies the reading, and the base for old types
// leaves out the writing.
class TNetLiensPartieAvant10_0_0
    : public TNetLiensPartie_Base<TypeNetLiensPartieAvant10_0_0,
                                  TNetXiKCTypeAncien<TypeLiensPartie, TypeNetLiensPartieAvant10_0_0>> {
  KC_CLASSE(TNetLiensPartieAvant10_0_0, TNetXiKC)

 public:
  using TNetLiensPartie_Base::TNetLiensPartie_Base;
};

struct TInstanciateurLiensPartie {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
