#include "ui/base/ApplicationGraphique.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QPalette>
#include <QtGlobal>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/MessagesSimples.h"
#include "core/base/Exception.h"
#include "model/Couleur.h"
#include "platform/PartageLectures.h"
#include "platform/ThreadPrincipal.h"
#include "ui/base/Affichage.h"
#include "ui/base/AttenteGraphique.h"
#include "ui/base/CouleursQt.h"

namespace kc::ui {

namespace application_graphique {

// Every event of the toolkit passes here: the main thread's data is taken
// back first (the wait may have given it to the readers), and what an event
// handler raises never crosses the toolkit.
class TApplicationKC final : public QApplication {
 public:
  using QApplication::QApplication;

  bool notify(QObject* destinataire, QEvent* evenement) override {
    platform::TPartageLectures::Retenir();
    bool resultat = false;
    try {
      resultat = QApplication::notify(destinataire, evenement);
    } catch (...) {
      TransmettreException(std::current_exception());
    }
    NoterEvenementGraphique();
    return resultat;
  }
};

struct TEtat {
  // The arguments the application object reads (it keeps the count by
  // reference): a copy, with the platform the display decision found.
  std::vector<std::string> Arguments;
  std::vector<char*> Pointeurs;
  int Nombre = 0;
  std::unique_ptr<TApplicationKC> Application;
  std::function<void(std::exception_ptr)> SurException;
  std::function<void()> SurInitialisation;
  // An application object still there at static destruction is left alone:
  // the toolkit's own statics may be gone already.
  ~TEtat() { (void)Application.release(); }
};

TEtat& Etat() {
  static TEtat etat;
  return etat;
}

void ExceptionParDefaut(std::exception_ptr exception) {
  std::string message;
  try {
    std::rethrow_exception(exception);
  } catch (const EAbort&) {
    return;  // the silent exception
  } catch (const Exception& e) {
    message = e.Message();
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
    message = "Exception inconnue";
  }
  if (message.empty()) return;
  // Without a message handler nobody would see it.
  if (!GestionnaireMessages()) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
  }
  MessageErreur(message);
}

// The toolkit's messages, in its own format, on standard error (never the
// system journal, whatever the toolkit would choose).
void VersErreurStandard(QtMsgType genre, const QMessageLogContext& contexte, const QString& message) {
  const QByteArray texte = qFormatLogMessage(genre, contexte, message).toLocal8Bit();
  std::fprintf(stderr, "%s\n", texte.constData());
  std::fflush(stderr);
}

// The roles the controls draw with, from the fixed table of system colours,
// whatever the desktop says.
void DefinirPalette() {
  QPalette palette = QApplication::palette();
  const struct {
    QPalette::ColorRole Role;
    TColor Couleur;
  } roles[] = {
      {QPalette::Button, clBtnFace},
      {QPalette::Dark, clBtnShadow},
      {QPalette::Highlight, clHighlight},
      {QPalette::HighlightedText, clHighlightText},
      {QPalette::Base, clWindow},
  };
  for (const auto& r : roles) palette.setColor(r.Role, VersQColor(r.Couleur));
  QApplication::setPalette(palette);
}

}  // namespace application_graphique

void CreerApplicationGraphique(int& argc, char** argv) {
  using namespace application_graphique;
  if (!platform::EstThreadPrincipal()) throw std::logic_error("CreerApplicationGraphique: hors du thread principal");
  TEtat& e = Etat();
  if (e.Application) throw std::logic_error("CreerApplicationGraphique: l'application existe déjà");
  e.Arguments.assign(argv, argv + argc);
  // The platform the display was found on, unless the environment names one.
  const std::string plateforme = PlateformeDecidee();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !plateforme.empty()) {
    e.Arguments.push_back("-platform");
    e.Arguments.push_back(plateforme);
  }
  e.Pointeurs.clear();
  for (std::string& a : e.Arguments) e.Pointeurs.push_back(a.data());
  e.Pointeurs.push_back(nullptr);
  e.Nombre = static_cast<int>(e.Arguments.size());
  // Fonts at 96 logical DPI, whatever the screen says; the toolkit
  // dispatches through GLib's main context, which the loop's wait is built on.
  QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
  qunsetenv("QT_NO_GLIB");
  // An installed handler (a test's) stays.
  if (QtMessageHandler avant = qInstallMessageHandler(VersErreurStandard)) qInstallMessageHandler(avant);
  e.Application = std::make_unique<TApplicationKC>(e.Nombre, e.Pointeurs.data());
  const QAbstractEventDispatcher* distributeur = QAbstractEventDispatcher::instance();
  if (!distributeur || !distributeur->inherits("QEventDispatcherGlib")) {
    e.Application.reset();
    throw std::runtime_error("CreerApplicationGraphique: la boucle d'évènements n'est pas celle de GLib");
  }
  DefinirPalette();
  InstallerAttenteGraphique();
  // A copy: a hook may set another.
  if (const std::function<void()> hook = e.SurInitialisation) hook();
}

void DetruireApplicationGraphique() {
  using namespace application_graphique;
  TEtat& e = Etat();
  if (!e.Application) return;
  RetirerAttenteGraphique();
  e.Application.reset();
  e.Pointeurs.clear();
  e.Arguments.clear();
}

bool ApplicationGraphiqueCreee() { return application_graphique::Etat().Application != nullptr; }

std::function<void()> DefinirSurInitialisation(std::function<void()> hook) {
  std::function<void()>& actuel = application_graphique::Etat().SurInitialisation;
  std::function<void()> avant = std::move(actuel);
  actuel = std::move(hook);
  return avant;
}

std::function<void(std::exception_ptr)> DefinirSurException(std::function<void(std::exception_ptr)> hook) {
  std::function<void(std::exception_ptr)>& actuel = application_graphique::Etat().SurException;
  std::function<void(std::exception_ptr)> avant = std::move(actuel);
  actuel = std::move(hook);
  return avant;
}

void TransmettreException(std::exception_ptr exception) {
  const std::function<void(std::exception_ptr)> hook = application_graphique::Etat().SurException;
  try {
    if (hook)
      hook(exception);
    else
      application_graphique::ExceptionParDefaut(exception);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    std::fflush(stderr);
  } catch (...) {
  }
}

}  // namespace kc::ui
