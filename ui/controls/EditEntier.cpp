/*
 * Guards an integer edit at two points. keyPressEvent tests the text a key would make and drops
 * the key if it is refused; TexteChange then handles the changes that did get through, pasting and
 * deleting included, and updates FValeur or writes it back over a bad text. EcrireTexte raises
 * FMiseAJour around the control's own writes, so these neither change the value nor fire OnChange.
 */
#include "ui/controls/EditEntier.h"

#include <QKeyEvent>

#include "ui/controls/Bip.h"

namespace kc::ui {

namespace {

// Digits and "-" only (not empty).
bool ChiffresEtMoins(const QString& texte) {
  if (texte.isEmpty()) return false;
  for (QChar c : texte)
    if (!c.isDigit() && c != u'-') return false;
  return true;
}

// At most one "-", and only in first position.
bool SigneValide(const QString& texte) { return texte.count(u'-') == 0 || texte.lastIndexOf(u'-') == 0; }

// The keys a dialog would otherwise take from the control.
bool ToucheGardee(int touche) {
  switch (touche) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
      return true;
    default:
      return false;
  }
}

}  // namespace

TNvEditEntier::TNvEditEntier(QWidget* parent) : QLineEdit(parent) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  connect(this, &QLineEdit::textChanged, this, [this] { TexteChange(); });
}

void TNvEditEntier::EcrireTexte(const QString& texte) {
  // setText emits textChanged before it returns, so the flag must be up during the call; otherwise
  // the placeholder would be taken for bad input and replaced.
  FMiseAJour = true;
  setText(texte);
  FMiseAJour = false;
}

void TNvEditEntier::SetValeur(int AValeur) {
  FValeur = AValeur;
  EcrireTexte(QString::number(AValeur));
}

void TNvEditEntier::SetBornes(bool AAvecNegatif, int AMin, int AMax) {
  FAvecNegatif = AAvecNegatif;
  FMin = AMin;
  FMax = AMax;
  // Equal bounds mean none, so 0 and 0 leave AAvecNegatif as given, while 0 and 59 clear it.
  if (AMin >= 0 && AMin != AMax) FAvecNegatif = false;
}

void TNvEditEntier::AfficherIndetermine(const QString& ATexte) {
  if (!ATexte.isEmpty()) FTexteIndetermine = ATexte;
  FValeur = 0;
  EcrireTexte(FTexteIndetermine);
}

bool TNvEditEntier::EstIndetermine() const {
  return text().compare(FTexteIndetermine, Qt::CaseInsensitive) == 0;
}

bool TNvEditEntier::LongueurAcceptable(const QString& ATexte) const {
  if (!AvecBornes() || !ChiffresEtMoins(ATexte)) return true;
  bool lu = false;
  const int nombre = ATexte.toInt(&lu);
  // A lone "-" or a number too big for int ends here; TexteChange then keeps the old value.
  if (!lu) return true;
  int borne = FMax;
  // With bounds -10 and 5, "12" is held to "5" and refused, while "-12" is held to "-10" and
  // passes with three characters.
  if (FMin < 0 && !(FMax > 0 && nombre >= 0)) borne = FMin;
  return ATexte.size() <= QString::number(borne).size();
}

QString TNvEditEntier::TexteApresFrappe(QChar ACaractere) const {
  QString texte = text();
  if (hasSelectedText()) {
    const int debut = selectionStart();
    texte.replace(debut, selectionLength(), ACaractere);
  } else {
    texte.insert(cursorPosition(), ACaractere);
  }
  return texte;
}

bool TNvEditEntier::CaractereAccepte(QChar ACaractere) const {
  if (ACaractere == u'-') {
    if (!FAvecNegatif) return false;
    QString reste = text();
    if (hasSelectedText()) reste.remove(selectionStart(), selectionLength());
    if (reste.contains(u'-')) return false;
  } else if (!ACaractere.isDigit()) {
    return false;
  }
  const QString resultat = TexteApresFrappe(ACaractere);
  return SigneValide(resultat) && LongueurAcceptable(resultat);
}

bool TNvEditEntier::event(QEvent* evenement) {
  // Tab would move the focus before the key reaches the control.
  if (evenement->type() == QEvent::KeyPress) {
    auto* touche = static_cast<QKeyEvent*>(evenement);
    if (touche->key() == Qt::Key_Tab || touche->key() == Qt::Key_Backtab) {
      keyPressEvent(touche);
      return true;
    }
  }
  if (evenement->type() == QEvent::ShortcutOverride) {
    if (ToucheGardee(static_cast<QKeyEvent*>(evenement)->key())) {
      // Accepting the override makes Qt deliver the key as an ordinary key press instead of
      // running a shortcut.
      evenement->accept();
      return true;
    }
  }
  return QLineEdit::event(evenement);
}

void TNvEditEntier::keyPressEvent(QKeyEvent* evenement) {
  const QString texte = evenement->text();
  if (texte.size() == 1 && texte[0].isPrint() && !(evenement->modifiers() & Qt::ControlModifier)) {
    if (!CaractereAccepte(texte[0])) {
      Bip();
      evenement->accept();
      return;
    }
  }
  QLineEdit::keyPressEvent(evenement);
  // QLineEdit ignores some of these keys, and an ignored key would go on to the parent.
  if (ToucheGardee(evenement->key())) evenement->accept();
}

void TNvEditEntier::TexteChange() {
  if (FMiseAJour) return;
  const QString texte = text();
  if (texte.isEmpty()) {
    if (FVideAutorise) FValeur = 0;
  } else if (ChiffresEtMoins(texte) && SigneValide(texte) && LongueurAcceptable(texte)) {
    bool lu = false;
    const int nombre = texte.toInt(&lu);
    if (lu && nombre != FValeur) FValeur = nombre;
  } else {
    EcrireTexte(QString::number(FValeur));
  }
  if (OnChange) OnChange(this);
}

void TNvEditEntier::focusOutEvent(QFocusEvent* evenement) {
  // Done before the base handler, which emits editingFinished, so listeners find the final text:
  // "007" has become "7".
  if (!EstIndetermine()) EcrireTexte(QString::number(FValeur));
  QLineEdit::focusOutEvent(evenement);
}

}  // namespace kc::ui
