#pragma once
// What the students' plain lists of names share ("ASSURANCE", "MUTUELLE",
// "MOTIFCOTISATION"): a file record of an Ident and a name copied both ways,
// an SQL structure of the two columns (the name 80 characters, not null),
// present from file version 12.0.0.0.

#include "model/Eleves.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

bool DeclarerStructureSQLListeNom(const char* table, const char* clePrimaire,
                                  std::map<std::string, TStructureTable*>& structures, TStructureTable& s);
void RemplirStructureSQLListeNom(TStructureTable& s, uint32_t ident, const std::string& nom);

template <class R, class F>
class TNetListeNom : public TNetXiKCCopie<R, F> {
 public:
  using TNetXiKCCopie<R, F>::TNetXiKCCopie;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override {
    const auto& f = *static_cast<const F*>(enregistrement);
    RemplirStructureSQLListeNom(s, f.Ident, f.Nom);
  }
};

// The declaration of such a list: the tag, its Xi table, from 12.0.0.0.
template <class N, class X>
TDeclarationTable DeclarationListeNom(const char* tag) {
  TDeclarationTable d;
  d.Tag = tag;
  d.ClasseXi = &typeid(X);
  d.Courant = FabriqueNetXi<N>();
  d.PremiereVersion = TypeVersion{12, 0, 0, 0};
  return d;
}

}  // namespace kc
