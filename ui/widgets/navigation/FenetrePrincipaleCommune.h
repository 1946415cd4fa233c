#pragma once
// The base of the program's main windows (the launcher's, the
// administration's): a QMainWindow that keeps the window's keyboard shortcuts
// away from edits, and an application service (IServiceNorvel) that the main
// loop polls to run the window's periodic work. The service's reference
// counting is a component's: the window's lifetime is its parent's (or its
// creator's), never its interface references'.

#include <QMainWindow>

#include <cstdint>

#include "app/ServicesApplication.h"

namespace kc::ui {

class TNvFenetrePrincipaleCommune : public QMainWindow, public IServiceNorvel {
 public:
  explicit TNvFenetrePrincipaleCommune(QWidget* AOwner = nullptr);
  ~TNvFenetrePrincipaleCommune() override;

  // IInterface: IServiceNorvel and IInterface; no counting.
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

  // IServiceNorvel.
  bool EstActif() override { return FActif; }
  void SetActif(bool actif) override { FActif = actif; }
  // Runs the window's periodic work; always true.
  bool Executer() override;
  // True, and a run is in progress, when none was.
  bool Entrer() override;
  void Sortir() override { --FEnExecution; }

  // Whether a key would be taken as one of the window's shortcuts: not while
  // an in-place edit runs, while the focus is in a line, text or number edit,
  // or while the window is hidden.
  bool IsShortCut() const;

 protected:
  // The window's periodic work, run by the main loop.
  virtual void TraitementPeriodique() = 0;
  // Keeps ShortcutOverride events aimed at this window's widgets from
  // reaching the shortcuts when IsShortCut says no.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool FActif = false;
  int32_t FEnExecution = 0;
};

}  // namespace kc::ui
