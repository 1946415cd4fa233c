#pragma once
// The shared default table of the named character entities of HTML 4.01
// (TEntitesHtml, core/text/EntitesSgml.h).

#include "core/object/ClasseFinalisable.h"
#include "core/text/EntitesSgml.h"

namespace kc::ui {

// Frees the shared default table at the end of the program.
class TEntitesHtmlParDefaut : public TClasseFinalisable {
 public:
  static void Finaliser();
};

// The shared default table, created on first use; main thread only.
TEntitesHtml& GetEntitesHtmlParDefaut();

}  // namespace kc::ui
