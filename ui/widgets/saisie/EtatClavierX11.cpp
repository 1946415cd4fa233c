// Compiled alone: the X11 headers define macros (None, Bool, Status...) that
// must not reach other files.
#include <QGuiApplication>

#include "ui/widgets/saisie/EtatClavier.h"

// After Qt's headers.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace kc::ui {

namespace {

class TEtatClavierX11 : public IEtatClavier {
 public:
  std::optional<bool> VerrMajActive() override {
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (application == nullptr) return std::nullopt;
    auto* x11 = application->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->display() == nullptr) return std::nullopt;
    Display* affichage = x11->display();
    if (FIndicateur == 0) FIndicateur = XInternAtom(affichage, "Caps Lock", False);
    int allume = 0;
    if (!XkbGetNamedIndicator(affichage, FIndicateur, nullptr, &allume, nullptr, nullptr)) return std::nullopt;
    return allume != 0;
  }

 private:
  Atom FIndicateur = 0;
};

}  // namespace

std::shared_ptr<IEtatClavier> NouvelEtatClavierX11() { return std::make_shared<TEtatClavierX11>(); }

}  // namespace kc::ui
