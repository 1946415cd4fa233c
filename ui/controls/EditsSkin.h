#pragma once
// The skinned edits of the administration windows, one-line Qt edits made
// skinnable (BaseControleSkin.h), 17 pixels high at creation:
//  - TNvbsSkinEdit: the text edit; its caret goes back to the start when the
//    focus leaves, so that a long text shows its beginning; its context
//    menu is the program's editing menu (MenuEdition.h), built anew each
//    time;
//  - TNvbsSkinMaskEdit: an edit with an input mask (Qt's mask letters);
//  - TNvbsSkinPasswordEdit: an edit that shows its text as bullets;
//  - TNvbsSkinNumericEdit: a number (Value, integer or floating) in the
//    French format: a typed "." becomes ","; other characters than digits,
//    the separator (floating values) and "-" are refused. Leaving it: the
//    caret goes to the start; then, when OnAutoCorrectionMinMax is set or the
//    bounds differ, the text read as a number (the text that does not
//    convert standing for Value) is checked: out of bounds, the event fires
//    first; then, with bounds, the value is corrected into them.

#include <QLineEdit>

#include <memory>

#include "ui/controls/BaseControleSkin.h"
#include "ui/controls/Evenements.h"

namespace kc::ui {

class TNvSkinPopupMenu;

class TNvbsSkinEdit : public TBaseControleSkin<QLineEdit> {
  Q_OBJECT

 public:
  explicit TNvbsSkinEdit(QWidget* parent = nullptr);
  ~TNvbsSkinEdit() override;

  // Frees the previous context menu and builds it for the edit's state now.
  TNvSkinPopupMenu* ConstruireMenuContextuel();
  // The menu last built (null before the first).
  TNvSkinPopupMenu* MenuContextuel() const { return FMenu.get(); }

 protected:
  void focusOutEvent(QFocusEvent* evenement) override;
  void contextMenuEvent(QContextMenuEvent* evenement) override;

 private:
  std::unique_ptr<TNvSkinPopupMenu> FMenu;
};

class TNvbsSkinMaskEdit : public TBaseControleSkin<QLineEdit> {
  Q_OBJECT

 public:
  explicit TNvbsSkinMaskEdit(QWidget* parent = nullptr);
  // Qt's input mask ("99/99/9999;_"...).
  QString EditMask() const { return inputMask(); }
  void SetEditMask(const QString& AMasque) { setInputMask(AMasque); }
};

class TNvbsSkinPasswordEdit : public TBaseControleSkin<QLineEdit> {
  Q_OBJECT

 public:
  explicit TNvbsSkinPasswordEdit(QWidget* parent = nullptr);
};

enum class TbsValueType { vtInteger, vtFloat };

class TNvbsSkinNumericEdit : public TBaseControleSkin<QLineEdit> {
  Q_OBJECT

 public:
  explicit TNvbsSkinNumericEdit(QWidget* parent = nullptr);

  // The last number the text held (or that was set).
  double Value() const { return FValue; }
  // Sets it and shows it (an integer value is truncated).
  void SetValue(double AValue);
  double MinValue() const { return FMinValue; }
  void SetMinValue(double AMinValue) { FMinValue = AMinValue; }
  double MaxValue() const { return FMaxValue; }
  void SetMaxValue(double AMaxValue) { FMaxValue = AMaxValue; }
  TbsValueType ValueType() const { return FValueType; }
  void SetValueType(TbsValueType AValueType);

  // The text as a number of the edit's kind (French decimal separator);
  // false when it does not convert.
  bool LireNombre(const QString& ATexte, double& ANombre) const;
  // A number as the edit shows it.
  QString FormaterNombre(double ANombre) const;

  // Fired when the focus leaves with a number out of bounds, before the
  // correction.
  TNotifyEvent OnAutoCorrectionMinMax;

 protected:
  void keyPressEvent(QKeyEvent* evenement) override;
  void focusOutEvent(QFocusEvent* evenement) override;

 private:
  double FValue = 0;
  double FMinValue = 0;
  double FMaxValue = 0;
  TbsValueType FValueType = TbsValueType::vtInteger;
};

}  // namespace kc::ui
