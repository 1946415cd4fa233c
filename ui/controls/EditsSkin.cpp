/*
 * Sets up four one-line edits on the common skinned base: plain, masked, password and numeric. In
 * the numeric one the text and FValue follow each other: typing updates FValue through
 * textChanged, SetValue writes the text, and leaving the edit clamps the number when limits are
 * set. LireNombre and FormaterNombre are the two directions of that conversion and must agree on
 * separator and notation.
 */
#include "ui/controls/EditsSkin.h"

#include <QContextMenuEvent>
#include <QKeyEvent>

#include <algorithm>
#include <cmath>

#include "ui/controls/FormatsFrancais.h"
#include "ui/controls/MenuEdition.h"
#include "ui/controls/PopupMenu.h"

namespace kc::ui {

TNvbsSkinEdit::TNvbsSkinEdit(QWidget* parent) : TBaseControleSkin(parent, HauteurControleSkin) {}

TNvbsSkinEdit::~TNvbsSkinEdit() = default;

TNvSkinPopupMenu* TNvbsSkinEdit::ConstruireMenuContextuel() {
  // FMenu owns the menu, so the pointer returned lives until the next call, which builds a new one
  // from the edit's state at that moment.
  FMenu.reset();
  FMenu = CreerMenuEdition(this, EtatEdition(*this), CommandesEdition(*this));
  return FMenu.get();
}

void TNvbsSkinEdit::contextMenuEvent(QContextMenuEvent* evenement) {
  ConstruireMenuContextuel()->Popup(evenement->globalPos().x(), evenement->globalPos().y());
  evenement->accept();
}

void TNvbsSkinEdit::focusOutEvent(QFocusEvent* evenement) {
  home(false);
  TBaseControleSkin::focusOutEvent(evenement);
}

TNvbsSkinMaskEdit::TNvbsSkinMaskEdit(QWidget* parent) : TBaseControleSkin(parent, HauteurControleSkin) {}

TNvbsSkinPasswordEdit::TNvbsSkinPasswordEdit(QWidget* parent) : TBaseControleSkin(parent, HauteurControleSkin) {
  setEchoMode(QLineEdit::Password);
}

TNvbsSkinNumericEdit::TNvbsSkinNumericEdit(QWidget* parent) : TBaseControleSkin(parent, HauteurControleSkin) {
  setText(FormaterNombre(0));
  connect(this, &QLineEdit::textChanged, this, [this](const QString& texte) {
    double nombre = 0;
    // Text that does not read as a number, such as a lone "-", leaves the last good value in
    // place.
    if (LireNombre(texte, nombre)) FValue = nombre;
  });
}

bool TNvbsSkinNumericEdit::LireNombre(const QString& ATexte, double& ANombre) const {
  const QString texte = ATexte.trimmed();
  bool lu = false;
  if (FValueType == TbsValueType::vtInteger) {
    ANombre = static_cast<double>(texte.toLongLong(&lu));
  } else {
    // Read in the C locale once the French separator is a full stop.
    QString point = texte;
    point.replace(QChar(SeparateurDecimal()), u'.');
    ANombre = point.toDouble(&lu);
    lu = lu && !point.contains(u'e', Qt::CaseInsensitive) && std::isfinite(ANombre);
  }
  return lu;
}

QString TNvbsSkinNumericEdit::FormaterNombre(double ANombre) const {
  if (FValueType == TbsValueType::vtInteger) return QString::number(std::trunc(ANombre) + 0.0, 'f', 0);  // no "-0"
  // Fixed notation, since LireNombre refuses exponents: 2.5 gives 2.500000000000000, cut to 2.5,
  // and 3 loses its zeros, then its point.
  QString texte = QString::number(ANombre, 'f', 15);
  // No trailing zeros nor a separator left alone.
  while (texte.contains(u'.') && (texte.endsWith(u'0') || texte.endsWith(u'.'))) texte.chop(1);
  texte.replace(u'.', QChar(SeparateurDecimal()));
  return texte;
}

void TNvbsSkinNumericEdit::SetValue(double AValue) {
  FValue = FValueType == TbsValueType::vtInteger ? std::trunc(AValue) : AValue;
  // When the text changes, the textChanged handler reads it back, so a fractional value ends up as
  // its 15 decimals show it.
  setText(FormaterNombre(FValue));
}

void TNvbsSkinNumericEdit::SetValueType(TbsValueType AValueType) {
  FValueType = AValueType;
  SetValue(FValue);
}

void TNvbsSkinNumericEdit::keyPressEvent(QKeyEvent* evenement) {
  const QString frappe = evenement->text();
  if (frappe.size() == 1 && frappe[0].isPrint() && !(evenement->modifiers() & Qt::ControlModifier)) {
    QChar c = frappe[0];
    if (c == u'.') c = QChar(SeparateurDecimal());
    const bool separateur = c == QChar(SeparateurDecimal()) && FValueType == TbsValueType::vtFloat;
    if (!c.isDigit() && c != u'-' && !separateur) {
      evenement->accept();
      return;
    }
    if (c != frappe[0]) {
      // The event still carries the full stop, so the separator is inserted here and the base does
      // not see the key.
      insert(QString(c));
      evenement->accept();
      return;
    }
  }
  TBaseControleSkin::keyPressEvent(evenement);
}

void TNvbsSkinNumericEdit::focusOutEvent(QFocusEvent* evenement) {
  home(false);
  const bool avecBornes = FMinValue != FMaxValue;
  if (OnAutoCorrectionMinMax || avecBornes) {
    double nombre = 0;
    if (!LireNombre(text(), nombre)) nombre = FValue;
    if ((nombre < FMinValue || nombre > FMaxValue) && OnAutoCorrectionMinMax) OnAutoCorrectionMinMax(this);
    if (avecBornes) {
      // With limits 0 and 100, 150 becomes 100; a number inside is rewritten too, which normalises
      // its text.
      SetValue(std::max(FMinValue, std::min(nombre, FMaxValue)));
      home(false);
    }
  }
  TBaseControleSkin::focusOutEvent(evenement);
}

}  // namespace kc::ui
