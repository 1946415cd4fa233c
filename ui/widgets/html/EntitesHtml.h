#pragma once
// The table of the named character entities of HTML 4.01, and the shared
// default table.

#include "core/object/ClasseFinalisable.h"
#include "core/text/EntitesSgml.h"

namespace kc::ui {

// The SGML table plus the 248 other entities of HTML 4.01: 252 in all, each
// with its standard code point.
class TEntitesHtml : public TEntitesSgml {
 public:
  TEntitesHtml();
};

// Frees the shared default table at the end of the program.
class TEntitesHtmlParDefaut : public TClasseFinalisable {
 public:
  static void Finaliser();
};

// The shared default table, created on first use; main thread only.
TEntitesHtml& GetEntitesHtmlParDefaut();

}  // namespace kc::ui
