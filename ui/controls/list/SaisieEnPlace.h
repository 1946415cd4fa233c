#pragma once
// In-place editing: a frameless edit placed over a rectangle of another
// control (a cell, the zone of a facade edit, any area) runs a modal loop
// until the person validates or abandons, then gives back the value and the
// key that ended the edit. Three kinds: free text (and a masked password
// variant for list cells), a time of day, a bounded integer. Every edit
// registers with the tracker (GestionSaisies.h), which ends it on a click
// elsewhere; one edit at most runs at a time.
//  - The modal loop steps the shared loop one event batch at a time, waiting
//    for more events, until the tracker's state is not esInit.
//  - While it runs, the application's exception hook is the edit's: what an
//    event handler raises ends the edit as esError and is shown through the
//    hook the edit replaced; that hook is put back in every case.
//  - Losing the focus to another control of the program validates like a
//    click elsewhere (a window deactivation or a popup menu does not).
//  - Escape abandons. A key validates when the edit's filter says so
//    (TFiltreToucheDeValidation) and, with VideInterdit, the edit is not
//    empty; otherwise it is an ordinary key.

#include <QLineEdit>

#include <functional>
#include <initializer_list>
#include <string>

#include "core/base/DateTime.h"
#include "ui/controls/Canevas.h"
#include "ui/controls/EditEntier.h"
#include "ui/controls/EditHeure.h"
#include "ui/controls/list/GestionSaisies.h"

namespace kc::ui {

class TNvbsSkinPanelEdit;
class TVespraCustomAbstractList;

// Whether a key validates the edit, and which validating key it is. AKey is
// a Qt key (Key_Backtab is Tab with Shift); AEnDebut / AEnFin: the caret at
// the start / end of the text with no selection.
using TFiltreToucheDeValidation = bool (*)(int AKey, Qt::KeyboardModifiers AShift, bool AEnDebut, bool AEnFin,
                                           TypeToucheDeValidation& ATouche);

// False unless AKey is one of ATouches; then the mapping of the key
// (Tab, Enter without Shift, Page Up/Down, Ctrl+End/Home, Left with Ctrl or
// at the start, Right with Ctrl or at the end, Up and Down without Shift).
bool TraduireToucheDeValidation(std::initializer_list<int> ATouches, int AKey, Qt::KeyboardModifiers AShift,
                                bool AEnDebut, bool AEnFin, TypeToucheDeValidation& ATouche);
// Enter only: the filter used when a caller gives none.
bool ToucheDeValidationParDefaut(int AKey, Qt::KeyboardModifiers AShift, bool AEnDebut, bool AEnFin,
                                 TypeToucheDeValidation& ATouche);
bool ToucheDeValidationEntreeOuTabulation(int AKey, Qt::KeyboardModifiers AShift, bool AEnDebut, bool AEnFin,
                                          TypeToucheDeValidation& ATouche);
// Enter, Tab and Right, all reported as tvRetour: the chained edits of a
// grid list's creation loop.
bool ToucheDeValidationEditionChainee(int AKey, Qt::KeyboardModifiers AShift, bool AEnDebut, bool AEnFin,
                                      TypeToucheDeValidation& ATouche);

// The key handling of an in-place edit: Escape abandons; a key the filter
// accepts validates unless the edit is empty and that is forbidden. True
// when the key was taken (AKey then 0).
bool TraiterToucheSaisie(int& AKey, Qt::KeyboardModifiers AShift, TFiltreToucheDeValidation AFiltre,
                         bool AVideInterdit, QLineEdit* AControle, TypeToucheDeValidation& ATouche);

namespace saisie_en_place {

// How the key handling asks an edit whether it holds no value.
class IChampsSaisie {
 public:
  virtual bool EstVide() const = 0;

 protected:
  ~IChampsSaisie() = default;
};

// What the three edit classes share, over their Qt base: the fields, the
// placing, the keys taken from focus navigation, the filtered key handling
// and the loss of focus that validates. Created hidden, frameless, without
// auto-selection, the tracker's state set to esInit.
template <class Base>
class TChampsSaisie : public Base, public IChampsSaisie {
 public:
  explicit TChampsSaisie(QWidget* parent);
  ~TChampsSaisie() override;

  // An empty rectangle hides the edit; otherwise it is placed there and
  // takes the focus when it can.
  void Placer(const TRect& ARect, bool AInvalider = true);
  bool EstVide() const override;

  bool VideInterdit = false;
  TFiltreToucheDeValidation FiltreTouche = nullptr;
  TypeToucheDeValidation ToucheFinale = tvAucune;
  // Whether to select the whole text when the edit takes the focus.
  bool AutoSelect = false;

 protected:
  bool event(QEvent* evenement) override;
  void keyPressEvent(QKeyEvent* evenement) override;
  void focusInEvent(QFocusEvent* evenement) override;
  void focusOutEvent(QFocusEvent* evenement) override;

 private:
  bool Evenement(QEvent* evenement);
};

}  // namespace saisie_en_place

// The free-text edit. EcouteurTouches receives each typed character first
// (and may change it; a null character drops it).
class TChampsSaisieSimple : public saisie_en_place::TChampsSaisie<QLineEdit> {
 public:
  explicit TChampsSaisieSimple(QWidget* parent);
  std::function<void(QChar&)> EcouteurTouches;

 protected:
  void keyPressEvent(QKeyEvent* evenement) override;
};

// The time edit: empty when it shows its empty mask.
class TChampsSaisieHeure : public saisie_en_place::TChampsSaisie<TNvEditHeure> {
 public:
  explicit TChampsSaisieHeure(QWidget* parent);
  bool EstVide() const override;
};

class TChampsSaisieEntier : public saisie_en_place::TChampsSaisie<TNvEditEntier> {
 public:
  explicit TChampsSaisieEntier(QWidget* parent);
};

// The modal edits: true when validated, false when abandoned or ended by an
// exception. Without a filter, ToucheDeValidationParDefaut.

// Text: with AAnnulerSiInchange, an edit ended by a click elsewhere (or
// SortirSiEnSaisie validating) with the text unchanged is abandoned; with
// VideInterdit, an empty text ended that way too.
bool SaisirTexteEnPlace(QWidget* AParent, const TRect& ARect, int AMaxLength, bool AAutoSelect, bool AVideInterdit,
                        TFiltreToucheDeValidation AFiltre, TypeToucheDeValidation& AToucheFinale, std::string& ATexte,
                        std::function<void(QChar&)> AEcouteurTouches = {}, bool AAnnulerSiInchange = false);
// The same in password mode ("*" shown, no copy or cut), for a list cell.
bool SaisirMotDePasseEnPlace(QWidget* AParent, const TRect& ARect, int AMaxLength, bool AVideInterdit,
                             TFiltreToucheDeValidation AFiltre, TypeToucheDeValidation& AToucheFinale,
                             std::string& ATexte);

// Time: ATexte the edit's text (empty when abandoned); AHeure the hours and
// minutes as a fraction of a day. An unchanged time is no reason to cancel.
bool SaisirHeureEnPlace(QWidget* AParent, const TRect& ARect, QChar ASeparateur, bool AAutoSelect, bool AVideInterdit,
                        TFiltreToucheDeValidation AFiltre, TypeToucheDeValidation& AToucheFinale, TDateTime& AHeure,
                        std::string& ATexte);
// Integer: bounds apply when AMin differs from AMax. A value outside them,
// validated, shows "Saisie incorrecte" with AMessageHorsBornes (or the
// bounds' message) and the edit goes on from its initial text, wholly
// selected; it is abandoned instead, without a message, when the edit lost
// the focus or SortirSiEnSaisie ended it. AIndetermine shows the edit's
// placeholder, which validated abandons; with AAutoriserVide and AEstVide
// the edit starts empty, and AEstVide tells whether it ended so.
bool SaisirEntierEnPlace(QWidget* AParent, const TRect& ARect, bool AAvecNegatif, int AMin, int AMax, bool AAutoSelect,
                         bool AVideInterdit, TFiltreToucheDeValidation AFiltre, TypeToucheDeValidation& AToucheFinale,
                         int& AValeur, bool& AEstVide, bool AAutoriserVide, bool AIndetermine,
                         const std::string& AMessageHorsBornes, bool AAnnulerSiInchange);
bool SaisirEntierEnPlaceSansVide(QWidget* AParent, const TRect& ARect, bool AAvecNegatif, int AMin, int AMax,
                                 bool AAutoSelect, bool AVideInterdit, TFiltreToucheDeValidation AFiltre,
                                 TypeToucheDeValidation& AToucheFinale, int& AValeur, bool AIndetermine,
                                 const std::string& AMessageHorsBornes, bool AAnnulerSiInchange);

// Over a facade edit: an edit already running is only ended (validated) and
// the answer is false; otherwise the edit runs in the facade's zone, the
// facade as parent. The integer one cancels an unchanged value.
bool SaisirHeureSurFacade(TNvbsSkinPanelEdit* AFacade, QChar ASeparateur, bool AAutoSelect, bool AVideInterdit,
                          TFiltreToucheDeValidation AFiltre, TypeToucheDeValidation& AToucheFinale, TDateTime& AHeure,
                          std::string& ATexte);
bool SaisirEntierSurFacade(TNvbsSkinPanelEdit* AFacade, bool AAvecNegatif, int AMin, int AMax, bool AAutoSelect,
                           bool AVideInterdit, TFiltreToucheDeValidation AFiltre,
                           TypeToucheDeValidation& AToucheFinale, int& AValeur, bool AIndetermine,
                           const std::string& AMessageHorsBornes);

// A grid list's cell (over its client area). While the list runs its
// creation loop the filter is the chained one and an unchanged text is
// kept; otherwise the caller's filter and an unchanged text cancels.
bool SaisirTexteCelluleListe(TVespraCustomAbstractList* AListe, int ACol, int ARow, int AMaxLength, bool AAutoSelect,
                             bool AVideInterdit, TFiltreToucheDeValidation AFiltre,
                             TypeToucheDeValidation& AToucheFinale, std::string& ATexte,
                             std::function<void(QChar&)> AEcouteurTouches = {});
// A password cell: the list's font in black, the row's height, the whole
// text selected; the chained filter during the creation loop.
bool SaisirMotDePasseCelluleListe(TVespraCustomAbstractList* AListe, int ACol, int ARow, int AMaxLength,
                                  bool AVideInterdit, TFiltreToucheDeValidation AFiltre,
                                  TypeToucheDeValidation& AToucheFinale, std::string& ATexte);

}  // namespace kc::ui
