#pragma once
// The plain declaration of a product table: its tag, Xi table, current
// reader and first file version.

#include <typeinfo>

#include "netbase/NetXiKC.h"

namespace kc {

// The declaration of a table of class T over the Xi table `xi`, present
// from the file version `premiere` on.
template <class T>
TDeclarationTable DeclarationTable(const char* tag, const std::type_info& xi, const TypeVersion& premiere) {
  TDeclarationTable d;
  d.Tag = tag;
  d.ClasseXi = &xi;
  d.Courant = FabriqueNetXi<T>();
  d.PremiereVersion = premiere;
  return d;
}

}  // namespace kc
