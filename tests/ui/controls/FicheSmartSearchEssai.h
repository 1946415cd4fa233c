#pragma once
// What the tests of the search window share: the skin manager registered for
// the life of a test (the window is made by it), and the window shown.
#include <QApplication>

#include "core/object/DictionnaireExtensions.h"
#include "core/object/ObjetInterfacable.h"
#include "ui/controls/dialogs/FicheSmartSearch.h"
#include "ui/controls/skin/GestionSkin.h"

namespace essai_ui_controls_fiche_smart_search {

struct Skins {
  kc::Intf<kc::ui::IGestionSkin> gestion = kc::NouvelleInterface<kc::ui::IGestionSkin, kc::ui::TGestionSkinOutils>();
  Skins() {
    kc::TSingletonDictionnaireExtensions::AjouterExtension(kc::ui::IGestionSkin::IID,
                                                           kc::Intf<kc::IInterface>(gestion.get()));
  }
  ~Skins() { kc::TSingletonDictionnaireExtensions::SupprimerExtension(kc::ui::IGestionSkin::IID); }
};

inline kc::ui::TFicheSmartSearch* FicheOuverte() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* f = dynamic_cast<kc::ui::TFicheSmartSearch*>(w); f != nullptr && f->isVisible()) return f;
  return nullptr;
}

}  // namespace essai_ui_controls_fiche_smart_search
