/*
 * Runs a small line edit over part of another widget as a blocking call that answers true with the
 * new value, or false. Each entry function creates the edit, hands it to TCadreSaisie, loads the
 * starting value and lets Executer pump events until the shared state held by G leaves esInit. Key
 * handling, loss of focus and the exception hook do not stop the loop themselves: they write that
 * state, and the loop sees it after the current batch. The entry function may then turn an ending
 * without a key into esAnnulation, and copies the value out if Validee still holds.
 */
#include "ui/controls/list/SaisieEnPlace.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPalette>
#include <QPointer>
#include <QProxyStyle>

#include <memory>
#include <utility>

#include "app/MessagesSimples.h"
#include "app/langue/ChainesRessources.h"
#include "core/object/ObjetInterfacable.h"
#include "core/text/Format.h"
#include "ui/base/ApplicationGraphique.h"
#include "ui/controls/ControlesSkinPack.h"
#include "ui/controls/TexteDessin.h"
#include "ui/controls/list/ListeAbstraite.h"

namespace kc::ui {

using G = TSingletonGestionSaisies;

namespace saisie_en_place {

// The keys an in-place edit keeps from focus navigation and shortcuts.
bool ToucheSpeciale(int touche) {
  switch (touche) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Left:
    case Qt::Key_Right:
      return true;
    default:
      return false;
  }
}

template <class Base>
TChampsSaisie<Base>::TChampsSaisie(QWidget* parent) : Base(parent) {
  this->hide();
  this->setFrame(false);
  // The state is shared by all edits and keeps the value the last run ended with. Without this
  // reset the loop in Executer would stop before its first event. For the same reason,
  // constructing an edit while another runs would wipe out that one's ending.
  G::SetEtatSaisie(esInit);
}

template <class Base>
TChampsSaisie<Base>::~TChampsSaisie() = default;

template <class Base>
void TChampsSaisie<Base>::Placer(const TRect& ARect, bool AInvalider) {
  if (ARect.Vide()) {
    this->hide();
    return;
  }
  this->setGeometry(ARect.Left, ARect.Top, ARect.Width(), ARect.Height());
  if (AInvalider) this->update();
  // Focus is taken here only once the edit is visible, which is why Montrer calls show() before
  // Placer.
  if (this->isVisible() && this->isEnabled()) this->setFocus(Qt::OtherFocusReason);
}

template <class Base>
bool TChampsSaisie<Base>::EstVide() const {
  return this->text().isEmpty();
}

template <class Base>
bool TChampsSaisie<Base>::event(QEvent* evenement) {
  // What a handler of the edit raises goes to the exception hook here,
  // without unwinding through the toolkit's frames.
  try {
    return Evenement(evenement);
  } catch (...) {
    // During a run the hook reached here is the one TCadreSaisie installed, so the state becomes
    // esError and the loop ends after this batch. Returning true marks the event as handled, so it
    // goes no further.
    TransmettreException(std::current_exception());
    return true;
  }
}

template <class Base>
bool TChampsSaisie<Base>::Evenement(QEvent* evenement) {
  if (evenement->type() == QEvent::KeyPress) {
    auto* touche = static_cast<QKeyEvent*>(evenement);
    // Tab would move the focus before the key reaches the edit.
    if (touche->key() == Qt::Key_Tab || touche->key() == Qt::Key_Backtab) {
      // A virtual call, so the override in TChampsSaisieSimple runs too, as it would for a key
      // delivered the normal way.
      keyPressEvent(touche);
      return true;
    }
  }
  // Accepting a ShortcutOverride makes Qt deliver the key as an ordinary KeyPress instead of
  // firing a matching shortcut. Escape bound to a window action, for instance, still reaches the
  // edit and abandons it.
  if (evenement->type() == QEvent::ShortcutOverride && ToucheSpeciale(static_cast<QKeyEvent*>(evenement)->key())) {
    evenement->accept();
    return true;
  }
  return Base::event(evenement);
}

template <class Base>
void TChampsSaisie<Base>::keyPressEvent(QKeyEvent* evenement) {
  // A copy, because TraiterToucheSaisie sets the key it takes to 0; the event itself keeps its own
  // key.
  int touche = evenement->key();
  if (TraiterToucheSaisie(touche, evenement->modifiers(), FiltreTouche, VideInterdit, this, ToucheFinale)) {
    evenement->accept();
    return;
  }
  Base::keyPressEvent(evenement);
  // An ordinary Tab or Enter stays with the edit: its parent never sees it.
  if (ToucheSpeciale(evenement->key())) evenement->accept();
}

template <class Base>
void TChampsSaisie<Base>::focusInEvent(QFocusEvent* evenement) {
  Base::focusInEvent(evenement);
  // QLineEdit selects its text by itself for keyboard focus reasons, not for the OtherFocusReason
  // used by Placer and Montrer. This also runs when the focus comes back from another window, so
  // the whole text is then selected again.
  if (AutoSelect) this->selectAll();
}

template <class Base>
void TChampsSaisie<Base>::focusOutEvent(QFocusEvent* evenement) {
  // A window losing its activation or a context menu opening keeps the edit.
  const Qt::FocusReason raison = evenement->reason();
  // Only a running edit is validated here. If Escape has already set esAnnulation, the focus lost
  // afterwards, for instance when Executer hides the edit, must not turn the abandon into a
  // validation.
  if (raison != Qt::ActiveWindowFocusReason && raison != Qt::PopupFocusReason && this->isVisible() &&
      G::EtatSaisie() == esInit)
    G::SetEtatSaisie(esValidationParClickAilleurs);
  Base::focusOutEvent(evenement);
}

// The template's bodies are in this source file, so each Qt base needs its explicit instantiation
// here; a new kind of edit needs another line or it will not link.
template class TChampsSaisie<QLineEdit>;
template class TChampsSaisie<TNvEditHeure>;
template class TChampsSaisie<TNvEditEntier>;

// The edit as the tracker sees it; it outlives neither the edit's widget
// (checked) nor the edit's run.
class TControleSaisie : public TImplemente<TObjetInterfacable, IControleDynamiqueSaisie> {
 public:
  TControleSaisie(QWidget* widget, const IChampsSaisie* champ) : FWidget(widget), FChamp(champ) {}
  bool EstVisible() override { return FWidget && FWidget->isVisible(); }
  QWidget* HandleSaisie() override { return FWidget.data(); }
  // An edit whose widget is gone counts as empty. The order of the test matters: FChamp is
  // followed only after FWidget has answered.
  bool EstVide() override { return !FWidget || FChamp->EstVide(); }

 private:
  QPointer<QWidget> FWidget;
  // IChampsSaisie is not a QObject, so this pointer cannot clear itself when the edit dies;
  // FWidget does, and stands guard for both.
  const IChampsSaisie* FChamp;
};

// One run of an edit, from registration to release: the edit registered
// with the tracker, the exception hook replaced; on the way out (also on an
// exception) the hook put back, the edit unregistered and freed.
class TCadreSaisie {
 public:
  template <class Champ>
  explicit TCadreSaisie(std::unique_ptr<Champ> champ) : FChamp(champ.release()) {
    // FChamp is held as a QWidget so that one class serves every kind of edit. The cast back to
    // Champ is needed to reach its IChampsSaisie base, which a QWidget pointer does not give.
    auto* ce = static_cast<Champ*>(FChamp.get());
    G::AffecterControleDynamiqueSaisie(NouvelleInterface<IControleDynamiqueSaisie, TControleSaisie>(
        static_cast<QWidget*>(ce), static_cast<const IChampsSaisie*>(ce)));
    // The new hook has to call the old one, but the old one is known only once DefinirSurException
    // returns. The hook therefore captures a shared slot that is filled by that same assignment.
    auto precedent = FPrecedent;
    *FPrecedent = DefinirSurException([precedent](std::exception_ptr exception) {
      // Set before the message is shown, so that the run is already over if showing it processes
      // events: the loop condition fails and Validee answers false.
      G::SetEtatSaisie(esError);
      // Shown as the application would: through the hook replaced.
      auto propre = DefinirSurException(*precedent);
      TransmettreException(exception);
      // The edit's hook goes back in place because the run is not finished yet; RestaurerException
      // removes it later. The slot was copied, not moved, above, so it still holds the old hook
      // for that moment.
      DefinirSurException(std::move(propre));
    });
    FHookRemplace = true;
  }
  ~TCadreSaisie() {
    // Does nothing after a normal run, where Executer has already restored the hook; it matters
    // when an exception leaves the function earlier.
    RestaurerException();
    G::AffecterControleDynamiqueSaisie(nullptr);
  }
  TCadreSaisie(const TCadreSaisie&) = delete;
  TCadreSaisie& operator=(const TCadreSaisie&) = delete;

  void RestaurerException() {
    if (!FHookRemplace) return;
    // The slot is emptied by the move below, so a second call would install a hook that is no
    // longer there. The flag makes further calls harmless.
    FHookRemplace = false;
    DefinirSurException(std::move(*FPrecedent));
  }

 private:
  // Freed after the tracker let it go.
  std::unique_ptr<QWidget> FChamp;
  std::shared_ptr<std::function<void(std::exception_ptr)>> FPrecedent =
      std::make_shared<std::function<void(std::exception_ptr)>>();
  bool FHookRemplace = false;
};


// Ended by a click elsewhere or by SortirSiEnSaisie validating.
bool FinSansClavier() {
  // These endings did not pass through TraiterToucheSaisie, so its test for a forbidden empty
  // value was not made; callers use this function to make it after the loop.
  const TEtatSaisie etat = G::EtatSaisie();
  return etat == esValidationParClickAilleurs || etat == esValidationParSortirSiEnSaisie;
}

// Relies on the order of TEtatSaisie: a state that validates must rank at or above
// esValidationParClavier, and one that abandons or fails below it.
bool Validee() { return G::EtatSaisie() >= esValidationParClavier; }

// The password edit's character.
class TStyleMotDePasse : public QProxyStyle {
 public:
  int styleHint(StyleHint indication, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* retour) const override {
    if (indication == SH_LineEdit_PasswordCharacter) return u'*';
    return QProxyStyle::styleHint(indication, option, widget, retour);
  }
};

// Shows the edit over its rectangle and gives it the focus.
template <class Champ>
void Montrer(Champ* champ, const TRect& ARect) {
  champ->show();
  champ->Placer(ARect);
  if (champ->isEnabled()) champ->setFocus(Qt::OtherFocusReason);
}

// The run shared by the edits: the options set, the edit shown, then the
// modal loop, one batch of events at a time, waiting for more (apresLot
// after each), until the edit has ended; then the edit hidden, the
// exception hook put back and the final key given.
template <class Champ>
void Executer(Champ* champ, TCadreSaisie& cadre, const TRect& ARect, bool AAutoSelect, bool AVideInterdit,
              TFiltreToucheDeValidation AFiltre, TypeToucheDeValidation& AToucheFinale,
              const std::function<void()>& apresLot = {}) {
  // The options come before Montrer, since taking the focus runs focusInEvent, which reads
  // AutoSelect at once.
  champ->AutoSelect = AAutoSelect;
  champ->VideInterdit = AVideInterdit;
  champ->FiltreTouche = AFiltre != nullptr ? AFiltre : &ToucheDeValidationParDefaut;
  Montrer(champ, ARect);
  while (G::EtatSaisie() == esInit) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Runs before the loop condition is tested again, so it can refuse an ending by setting the
    // state back to esInit.
    if (apresLot) apresLot();
  }
  champ->hide();
  cadre.RestaurerException();
  // Copied however the run ended, so the caller's variable is overwritten even when the answer is
  // false.
  AToucheFinale = champ->ToucheFinale;
}

// Password mode, "*" from the edit's own style; in that mode the edit
// refuses copy and cut.
void PreparerMotDePasse(QLineEdit* champ) {
  auto style = std::make_unique<TStyleMotDePasse>();
  champ->setStyle(style.get());
  // setStyle does not take ownership. Making the edit the parent ties the style's life to it, and
  // the unique_ptr lets go only once the style is in use.
  style.release()->setParent(champ);  // freed with the edit
  champ->setEchoMode(QLineEdit::Password);
}

// The text edits' common run; AAnnulerSiInchange only for a plain text.
bool ExecuterSaisieTexte(std::unique_ptr<TChampsSaisieSimple> possede, const TRect& ARect, int AMaxLength, bool AAutoSelect,
                         bool AVideInterdit, TFiltreToucheDeValidation AFiltre, TypeToucheDeValidation& AToucheFinale,
                         std::string& ATexte, bool AAnnulerSiInchange) {
  // Taken before the move below. It stays valid up to the end of the function, because cadre owns
  // the edit and is destroyed on return, after the text has been read.
  TChampsSaisieSimple* champ = possede.get();
  TCadreSaisie cadre(std::move(possede));
  const QString initial = QString::fromStdString(ATexte);
  // Zero or a negative length means no limit of the caller's: 32767 is QLineEdit's own default. It
  // is set before the text, which setText cuts to the limit.
  champ->setMaxLength(AMaxLength > 0 ? AMaxLength : 32767);
  champ->setText(initial);
  // setText leaves the caret at the end. Starting at 0 with nothing selected makes AEnDebut true
  // for the first key.
  champ->setCursorPosition(0);
  Executer(champ, cadre, ARect, AAutoSelect, AVideInterdit, AFiltre, AToucheFinale);
  // Example with AAnnulerSiInchange and the text "abc" left as it was: a click elsewhere becomes
  // esAnnulation and the answer is false, while Enter keeps esValidationParClavier and the answer
  // is true.
  if (FinSansClavier() &&
      ((champ->VideInterdit && champ->text().isEmpty()) || (AAnnulerSiInchange && champ->text() == initial)))
    G::SetEtatSaisie(esAnnulation);
  if (!Validee()) return false;
  ATexte = champ->text().toStdString();
  return true;
}

// The facade's zone, unless an edit was running (then only ended).
bool ZoneFacade(TNvbsSkinPanelEdit* AFacade, TRect& AZone) {
  // When an edit was running, AZone is left untouched and the caller must open nothing.
  if (G::SortirSiEnSaisie(false)) return false;
  AZone = static_cast<IControleFacadeEdition*>(AFacade)->RectangleZone(2);
  return true;
}

// The integer edit's checks after each batch of events: the placeholder
// validated abandons; a value out of bounds is refused.
void ControlerEntier(TChampsSaisieEntier* champ, const QString& initial, bool AIndetermine, int AMin, int AMax,
                     const std::string& AMessageHorsBornes) {
  const TEtatSaisie etat = G::EtatSaisie();
  if (etat < esError) return;
  // Tested before the bounds, so that validating the placeholder never brings up the out-of-bounds
  // message.
  if (champ->EstIndetermine()) {
    G::SetEtatSaisie(esAnnulation);
    return;
  }
  if (champ->DansBornes()) return;
  // The end was asked for by code through SortirSiEnSaisie, so the value is dropped without a
  // message and the edit is not resumed.
  if (etat == esValidationParSortirSiEnSaisie) {
    G::SetEtatSaisie(esAnnulation);
    return;
  }
  const std::string message = !AMessageHorsBornes.empty()
                                  ? AMessageHorsBornes
                                  : Format(rs::SaisieEnPlace_RS_ErreurMinMaxEntier(), {AMin, AMax});
  AfficherMessageSimple(true, message, rs::SaisieEnPlace_RS_TitreEntreeInvalide(), kmErreur, kbOk, nullptr, 0, 0, 0);
  // Looked at after the message has closed: an edit that does not hold the focus at this point is
  // abandoned, and one that does goes on.
  if (!champ->hasFocus()) {
    G::SetEtatSaisie(esAnnulation);
    return;
  }
  if (AIndetermine)
    champ->AfficherIndetermine();
  else
    champ->setText(initial);
  // This is what keeps the loop in Executer going. With bounds 1 and 10, typing 50 and Enter gives
  // a validated state, then the message, then the initial text and esInit, so the person can type
  // again. The state changes only after the message closes, so focusOutEvent cannot validate while
  // it is open.
  G::SetEtatSaisie(esInit);
  champ->selectAll();
}

}  // namespace saisie_en_place

using namespace saisie_en_place;

bool TraduireToucheDeValidation(std::initializer_list<int> ATouches, int AKey, Qt::KeyboardModifiers AShift,
                                bool AEnDebut, bool AEnFin, TypeToucheDeValidation& ATouche) {
  // Shift+Tab arrives as its own key, keypad Enter as another.
  if (AKey == Qt::Key_Backtab) {
    // Rewritten so that callers list Key_Tab alone: Shift+Tab arrives as Key_Backtab, becomes
    // Key_Tab with Shift, and gives tvTabulationArriere.
    AKey = Qt::Key_Tab;
    AShift |= Qt::ShiftModifier;
  }
  if (AKey == Qt::Key_Enter) AKey = Qt::Key_Return;
  bool presente = false;
  // Compared after the rewriting above, so a list must name Key_Tab and Key_Return; Key_Backtab or
  // Key_Enter in it would match nothing.
  for (const int t : ATouches) presente = presente || t == AKey;
  if (!presente) return false;
  const bool shift = AShift.testFlag(Qt::ShiftModifier);
  const bool ctrl = AShift.testFlag(Qt::ControlModifier);
  // Writes ATouche only when the condition holds, so a refused key leaves the caller's value as it
  // was.
  const auto si = [&ATouche](bool condition, TypeToucheDeValidation touche) {
    if (condition) ATouche = touche;
    return condition;
  };
  switch (AKey) {
    case Qt::Key_Tab:
      return si(true, shift ? tvTabulationArriere : tvTabulationAvant);
    case Qt::Key_Return:
      return si(!shift, tvRetour);
    case Qt::Key_PageUp:
      return si(true, tvPageHaut);
    case Qt::Key_PageDown:
      return si(true, tvPageBas);
    case Qt::Key_End:
      // Without Ctrl, End and Home stay ordinary keys that move the caret.
      return si(ctrl, tvFin);
    case Qt::Key_Home:
      return si(ctrl, tvDebut);
    case Qt::Key_Left:
      // In "abc" with the caret at 0, Left validates; with the caret at 1 it is refused here and
      // simply moves the caret.
      return si(ctrl || AEnDebut, tvFlecheGauche);
    case Qt::Key_Up:
      return si(!shift, tvFlecheHaut);
    case Qt::Key_Right:
      return si(ctrl || AEnFin, tvFlecheDroite);
    case Qt::Key_Down:
      return si(!shift, tvFlecheBas);
    // A key that is listed but has no case above does not validate.
    default:
      return false;
  }
}

bool ToucheDeValidationParDefaut(int AKey, Qt::KeyboardModifiers AShift, bool AEnDebut, bool AEnFin,
                                 TypeToucheDeValidation& ATouche) {
  return TraduireToucheDeValidation({Qt::Key_Return}, AKey, AShift, AEnDebut, AEnFin, ATouche);
}

// Enter gives tvRetour, Tab tvTabulationAvant and Shift+Tab tvTabulationArriere; Enter with Shift
// is refused.
bool ToucheDeValidationEntreeOuTabulation(int AKey, Qt::KeyboardModifiers AShift, bool AEnDebut, bool AEnFin,
                                          TypeToucheDeValidation& ATouche) {
  return TraduireToucheDeValidation({Qt::Key_Return, Qt::Key_Tab}, AKey, AShift, AEnDebut, AEnFin, ATouche);
}

bool ToucheDeValidationEditionChainee(int AKey, Qt::KeyboardModifiers AShift, bool AEnDebut, bool AEnFin,
                                      TypeToucheDeValidation& ATouche) {
  if (!TraduireToucheDeValidation({Qt::Key_Return, Qt::Key_Tab, Qt::Key_Right}, AKey, AShift, AEnDebut, AEnFin,
                                  ATouche))
    return false;
  // The direction is deliberately lost: even Shift+Tab comes out as tvRetour. Right still has to
  // pass the mapping's own test, so it counts only with Ctrl or at the end of the text.
  ATouche = tvRetour;
  return true;
}

bool TraiterToucheSaisie(int& AKey, Qt::KeyboardModifiers AShift, TFiltreToucheDeValidation AFiltre,
                         bool AVideInterdit, QLineEdit* AControle, TypeToucheDeValidation& ATouche) {
  // Comes before the filter, so no filter can claim or block Escape. ATouche is left alone.
  if (AKey == Qt::Key_Escape) {
    G::SetEtatSaisie(esAnnulation);
    AKey = 0;
    return true;
  }
  // After selectAll on "abc" the caret is at 3, yet enFin is false because of the selection. Right
  // then only drops the selection, and the next Right can validate. In an empty text both ends are
  // true.
  const bool sansSelection = !AControle->hasSelectedText();
  const bool enFin = sansSelection && AControle->cursorPosition() == AControle->text().size();
  const bool enDebut = sansSelection && AControle->cursorPosition() == 0;
  // Executer always puts a filter in the edit; this covers a direct caller that passes null.
  if (AFiltre == nullptr) AFiltre = &ToucheDeValidationParDefaut;
  // The filter writes to a copy, so a key accepted by it but refused below for an empty value
  // leaves no trace in ATouche.
  TypeToucheDeValidation touche = ATouche;
  if (!AFiltre(AKey, AShift, enDebut, enFin, touche)) return false;
  // A cross-cast: the two types are unrelated, but the in-place edits derive from both. A plain
  // QLineEdit gives null and is judged on its text.
  const auto* champ = dynamic_cast<const IChampsSaisie*>(AControle);
  const bool vide = champ != nullptr ? champ->EstVide() : AControle->text().isEmpty();
  // The state stays as it was and the key goes on to the edit as an ordinary one, so the run
  // continues.
  if (AVideInterdit && vide) return false;
  ATouche = touche;
  G::SetEtatSaisie(esValidationParClavier);
  AKey = 0;
  return true;
}

TChampsSaisieSimple::TChampsSaisieSimple(QWidget* parent) : TChampsSaisie<QLineEdit>(parent) {}

void TChampsSaisieSimple::keyPressEvent(QKeyEvent* evenement) {
  const QString texte = evenement->text();
  // Only a single printable character is offered to the listener; keys without such text, like the
  // arrows or Backspace, go straight to the common handling.
  if (EcouteurTouches && texte.size() == 1 && texte[0].isPrint()) {
    QChar caractere = texte[0];
    EcouteurTouches(caractere);
    if (caractere.isNull()) {
      // Accepted although nothing was typed, so the dropped character does not travel on to the
      // parent.
      evenement->accept();
      return;
    }
    if (caractere != texte[0]) {
      // An event's text cannot be changed, so a new one is built. If the listener turns "a" into
      // "A", only the text differs: key and modifiers stay, and the validation filter sees the
      // same key.
      QKeyEvent autre(evenement->type(), evenement->key(), evenement->modifiers(), QString(caractere));
      TChampsSaisie<QLineEdit>::keyPressEvent(&autre);
      return;
    }
  }
  TChampsSaisie<QLineEdit>::keyPressEvent(evenement);
}

TChampsSaisieHeure::TChampsSaisieHeure(QWidget* parent) : TChampsSaisie<TNvEditHeure>(parent) {}

// The generic test on the text would find the displayed mask and call the edit filled, which would
// let VideInterdit pass an empty time.
bool TChampsSaisieHeure::EstVide() const { return TNvEditHeure::EstVide(); }

TChampsSaisieEntier::TChampsSaisieEntier(QWidget* parent) : TChampsSaisie<TNvEditEntier>(parent) {}

bool SaisirTexteEnPlace(QWidget* AParent, const TRect& ARect, int AMaxLength, bool AAutoSelect, bool AVideInterdit,
                        TFiltreToucheDeValidation AFiltre, TypeToucheDeValidation& AToucheFinale, std::string& ATexte,
                        std::function<void(QChar&)> AEcouteurTouches, bool AAnnulerSiInchange) {
  auto champ = std::unique_ptr<TChampsSaisieSimple>(new TChampsSaisieSimple(AParent));
  champ->EcouteurTouches = std::move(AEcouteurTouches);
  return ExecuterSaisieTexte(std::move(champ), ARect, AMaxLength, AAutoSelect, AVideInterdit, AFiltre, AToucheFinale, ATexte,
                             AAnnulerSiInchange);
}

bool SaisirMotDePasseEnPlace(QWidget* AParent, const TRect& ARect, int AMaxLength, bool AVideInterdit,
                             TFiltreToucheDeValidation AFiltre, TypeToucheDeValidation& AToucheFinale,
                             std::string& ATexte) {
  auto champ = std::unique_ptr<TChampsSaisieSimple>(new TChampsSaisieSimple(AParent));
  PreparerMotDePasse(champ.get());
  // The last argument is false: a password left unchanged is still validated by a click elsewhere.
  return ExecuterSaisieTexte(std::move(champ), ARect, AMaxLength, true, AVideInterdit, AFiltre, AToucheFinale, ATexte, false);
}

bool SaisirHeureEnPlace(QWidget* AParent, const TRect& ARect, QChar ASeparateur, bool AAutoSelect, bool AVideInterdit,
                        TFiltreToucheDeValidation AFiltre, TypeToucheDeValidation& AToucheFinale, TDateTime& AHeure,
                        std::string& ATexte) {
  ATexte.clear();
  auto possede = std::unique_ptr<TChampsSaisieHeure>(new TChampsSaisieHeure(AParent));
  TChampsSaisieHeure* champ = possede.get();
  TCadreSaisie cadre(std::move(possede));
  champ->SetSeparateur(ASeparateur);
  champ->SetHeure(AHeure);
  // Unlike the text edit, the caret starts at the end, so AEnFin is true for the first key when
  // nothing is selected.
  champ->setCursorPosition(static_cast<int>(champ->text().size()));
  Executer(champ, cadre, ARect, AAutoSelect, AVideInterdit, AFiltre, AToucheFinale);
  if (FinSansClavier() && champ->VideInterdit && champ->EstVide()) G::SetEtatSaisie(esAnnulation);
  if (!Validee()) return false;
  AHeure = champ->GetHeure();
  ATexte = champ->text().toStdString();
  return true;
}

bool SaisirEntierEnPlace(QWidget* AParent, const TRect& ARect, bool AAvecNegatif, int AMin, int AMax, bool AAutoSelect,
                         bool AVideInterdit, TFiltreToucheDeValidation AFiltre, TypeToucheDeValidation& AToucheFinale,
                         int& AValeur, bool& AEstVide, bool AAutoriserVide, bool AIndetermine,
                         const std::string& AMessageHorsBornes, bool AAnnulerSiInchange) {
  auto possede = std::unique_ptr<TChampsSaisieEntier>(new TChampsSaisieEntier(AParent));
  TChampsSaisieEntier* champ = possede.get();
  TCadreSaisie cadre(std::move(possede));
  champ->SetVideAutorise(AAutoriserVide);
  champ->SetBornes(AAvecNegatif, AMin, AMax);
  // The placeholder wins over an empty start, and an empty start over AValeur. AEstVide is read as
  // input only when AAutoriserVide is set.
  if (AIndetermine)
    champ->AfficherIndetermine();
  else if (AAutoriserVide && AEstVide)
    champ->setText(QString());
  else
    champ->SetValeur(AValeur);
  // Read back from the edit once it is filled, so it is the text as displayed; ControlerEntier
  // puts it back after a refused value, unless the placeholder is to be shown.
  const QString initial = champ->text();
  Executer(champ, cadre, ARect, AAutoSelect, AVideInterdit, AFiltre, AToucheFinale,
           [&] { ControlerEntier(champ, initial, AIndetermine, AMin, AMax, AMessageHorsBornes); });
  // Unchanged is judged on the number, not on the text as in the text edit. AValeur still holds
  // the starting value here, as it is written only after validation.
  if (FinSansClavier() &&
      ((champ->VideInterdit && champ->text().isEmpty()) || (AAnnulerSiInchange && champ->Valeur() == AValeur)))
    G::SetEtatSaisie(esAnnulation);
  if (!Validee()) return false;
  AValeur = champ->Valeur();
  AEstVide = champ->text().isEmpty();
  return true;
}

bool SaisirEntierEnPlaceSansVide(QWidget* AParent, const TRect& ARect, bool AAvecNegatif, int AMin, int AMax,
                                 bool AAutoSelect, bool AVideInterdit, TFiltreToucheDeValidation AFiltre,
                                 TypeToucheDeValidation& AToucheFinale, int& AValeur, bool AIndetermine,
                                 const std::string& AMessageHorsBornes, bool AAnnulerSiInchange) {
  // Fixes the start as not empty and takes the answer nobody needs, since an empty value is not
  // authorised in this variant.
  bool vide = false;
  return SaisirEntierEnPlace(AParent, ARect, AAvecNegatif, AMin, AMax, AAutoSelect, AVideInterdit, AFiltre,
                             AToucheFinale, AValeur, vide, false, AIndetermine, AMessageHorsBornes,
                             AAnnulerSiInchange);
}

bool SaisirHeureSurFacade(TNvbsSkinPanelEdit* AFacade, QChar ASeparateur, bool AAutoSelect, bool AVideInterdit,
                          TFiltreToucheDeValidation AFiltre, TypeToucheDeValidation& AToucheFinale, TDateTime& AHeure,
                          std::string& ATexte) {
  TRect zone;
  // A click on the facade during a run thus closes that edit without opening a new one, and
  // AHeure, ATexte and AToucheFinale keep their values.
  if (!ZoneFacade(AFacade, zone)) return false;
  return SaisirHeureEnPlace(AFacade, zone, ASeparateur, AAutoSelect, AVideInterdit, AFiltre, AToucheFinale, AHeure,
                            ATexte);
}

bool SaisirEntierSurFacade(TNvbsSkinPanelEdit* AFacade, bool AAvecNegatif, int AMin, int AMax, bool AAutoSelect,
                           bool AVideInterdit, TFiltreToucheDeValidation AFiltre,
                           TypeToucheDeValidation& AToucheFinale, int& AValeur, bool AIndetermine,
                           const std::string& AMessageHorsBornes) {
  TRect zone;
  if (!ZoneFacade(AFacade, zone)) return false;
  return SaisirEntierEnPlaceSansVide(AFacade, zone, AAvecNegatif, AMin, AMax, AAutoSelect, AVideInterdit, AFiltre,
                                     AToucheFinale, AValeur, AIndetermine, AMessageHorsBornes, true);
}

bool SaisirTexteCelluleListe(TVespraCustomAbstractList* AListe, int ACol, int ARow, int AMaxLength, bool AAutoSelect,
                             bool AVideInterdit, TFiltreToucheDeValidation AFiltre,
                             TypeToucheDeValidation& AToucheFinale, std::string& ATexte,
                             std::function<void(QChar&)> AEcouteurTouches) {
  const TRect cellule = AListe->RectangleCellule(ACol, ARow);
  // Read once before the run, so the filter and the rule for unchanged text hold for the whole
  // edit even if the list's state changes meanwhile.
  const bool creation = (AListe->EtatListe & EtatListeCreation) != 0;
  return SaisirTexteEnPlace(AListe->viewport(), cellule, AMaxLength, AAutoSelect, AVideInterdit,
                            creation ? &ToucheDeValidationEditionChainee : AFiltre, AToucheFinale, ATexte,
                            std::move(AEcouteurTouches), !creation);
}

bool SaisirMotDePasseCelluleListe(TVespraCustomAbstractList* AListe, int ACol, int ARow, int AMaxLength,
                                  bool AVideInterdit, TFiltreToucheDeValidation AFiltre,
                                  TypeToucheDeValidation& AToucheFinale, std::string& ATexte) {
  TRect cellule = AListe->RectangleCellule(ACol, ARow);
  // Only the bottom is replaced: with Top at 40 and a row height of 18, it becomes 58 whatever the
  // cell's rectangle said.
  cellule.Bottom = cellule.Top + AListe->RowHeights(ARow);
  const bool creation = (AListe->EtatListe & EtatListeCreation) != 0;
  // Built here rather than through SaisirMotDePasseEnPlace because the font and palette have to be
  // set before the run starts.
  auto champ = std::unique_ptr<TChampsSaisieSimple>(new TChampsSaisieSimple(AListe->viewport()));
  TFont police = AListe->Font;
  police.Color = clBlack;
  champ->setFont(VersQFont(police));
  QPalette palette = champ->palette();
  // A QFont carries no colour, so the black set on the font has to be given again through the
  // palette.
  palette.setColor(QPalette::Text, Qt::black);
  champ->setPalette(palette);
  PreparerMotDePasse(champ.get());
  return ExecuterSaisieTexte(std::move(champ), cellule, AMaxLength, true, AVideInterdit,
                             creation ? &ToucheDeValidationEditionChainee : AFiltre, AToucheFinale, ATexte, false);
}

}  // namespace kc::ui
