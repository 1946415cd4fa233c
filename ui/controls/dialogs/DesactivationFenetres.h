#pragma once
// The program's windows disabled while a wait or a wait window holds the
// user's attention, and enabled again afterwards.

#include <memory>

class QWidget;

namespace kc::ui {

// Every enabled top-level widget but `sauf` (a wait window showing itself)
// disabled; the answer enables exactly those again (the ones still alive)
// when it is destroyed.
std::shared_ptr<void> DesactiverFenetresQt(QWidget* sauf = nullptr);

// Makes DesactiverFenetresQt the hook of IAttenteRetourAsynchrone's
// DesactiverFenetres (app/AttenteRetourAsynchrone.h); a windowed mode calls
// it once its application object exists.
void InstallerDesactivationFenetresQt();

}  // namespace kc::ui
