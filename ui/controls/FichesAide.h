#pragma once
// The help sheets: the program's own resources ":/fiches/<name>", one text
// per sheet in the form's text format, its title on a line
// "  Titre = '...'" (quoted text, and character codes "#232" between
// quoted parts).
//  - LireFicheAide: the sheet's text; nothing for an unknown sheet, a name
//    holding a path separator or "..", or a text beyond 1 MiB.
//  - DecoderTitreFiche: the title of a sheet's text; empty without a title
//    line, for a title continued on the next line ("+"), a doubled quote or
//    any malformed literal.
//  - TMonsieurFiche: the help-tip service (MonsieurFiche.h) over them.
//    AfficherFiche reads the sheet into a translatable-text editor
//    (dialogs/TraductionEditeur.h) and shows its box modally, in the skin
//    manager's default skin when one is registered; it answers the modal
//    result of the button that closed it, and 0, nothing shown, for an empty
//    name, a missing or unreadable sheet, or one previewed without a box.

#include <optional>
#include <string>
#include <string_view>

#include "core/object/ObjetInterfacable.h"
#include "ui/controls/MonsieurFiche.h"

namespace kc::ui {

std::optional<std::string> LireFicheAide(const std::string& ANom);
std::string DecoderTitreFiche(std::string_view ATexte);

class TMonsieurFiche : public TImplemente<TObjetInterfacable, IMonsieurFiche> {
 public:
  int AfficherFiche(const std::string& ANom) override;
  void TitreFiche(const std::string& ANom, std::string& ATitre) override;
};

}  // namespace kc::ui
