#pragma once
// The message boxes: dialog boxes with a fixed look per kind (a bold black
// caption on a coloured band, a white rounded content panel, a 3-pixel
// outline) and the queue that shows queued information boxes one after the
// other when no message box is on screen.
//  - TNvInformation (green band, one Fermer button, queueable),
//    TNvConfirmation (pink band, Oui and Non by default, never queued),
//    TNvMrFiche (yellow band with the help-tip character, one Fermer button).
//  - Colours from the skin's colour set, else the grey set.
//  - Afficher(wait): a queueable box joins the pending queue. Without wait it
//    returns at once; the queue's idle service shows it later and frees it
//    once it closes. With wait the call waits (blocked on the event loop, no
//    polling) until no message box is visible, then flushes the queue, this
//    box included. A box that is not queueable is shown at once.
// Main thread only.

#include <deque>
#include <string>
#include <vector>

#include <QPointer>

#include "app/ServicesApplication.h"
#include "ui/controls/dialogs/BoiteDeDialogue.h"

namespace kc::ui {

class TGraphic;

// Forces a message box's queueing on or off.
class IGestionEmpilable {
 public:
  virtual void SetEmpilable(bool AEmpilable) = 0;

 protected:
  ~IGestionEmpilable() = default;
};

// The application's name for the captions: the product and its version from
// the application-information service, else the program file's name without
// its extension.
std::string NomApplicationMessages();
// The program file's name without its extension ("/opt/Outil.exe" gives "Outil").
std::string NomFichierSansExtension(const std::string& chemin);

class TNvCustomMessage : public TNvCustomBoiteDeDialogue, public IGestionEmpilable {
 public:
  explicit TNvCustomMessage(QWidget* AOwner);

  void SetEmpilable(bool AEmpilable) override { FEmpilable = AEmpilable; }
  bool Empilable() const { return FEmpilable; }

  // Shows the box (above); the modal result of its closing button, 0 when
  // the box was only queued.
  virtual int Afficher(bool AAttendre);
  int Afficher() override { return Afficher(true); }

  // Whether the queue frees the box once it closes (queued without wait).
  bool LibereeALaFermeture() const { return FLibereeALaFermeture; }

  // True when a message box is being shown modally; never creates the queue.
  static bool MessageAffiche();
  // True when queued boxes wait to be shown; never creates the queue.
  static bool MessagesEnAttente();

 protected:
  TNvCustomMessage(QWidget* AOwner, TNvBDBoutons ABoutons, const std::string& ACaption, TNvbsSkinData* ASkinData,
                   TNvCustomFrameClass AClasseCadre);
  // The kind's look, picture and size; run by the constructors of the kinds
  // (a constructor does not reach the overrides of its subclasses).
  void InitialiserMessage();
  virtual void AppliquerApparence();
  virtual void ChargerIcone() {}
  // The picture of the title band, drawn over the band's colour.
  void MettreIcone(const TGraphic* AImage);
  virtual void DonnerFocusInitial();
  void InitialiserSkinData(TNvbsSkinData* ASkinData) override;
  void showEvent(QShowEvent* evenement) override;

 private:
  bool FEmpilable = false;
  bool FLibereeALaFermeture = false;
};

// The information family: one Fermer button, the band's close button shown.
class TNvMessagesInformations : public TNvCustomMessage {
 protected:
  TNvMessagesInformations(QWidget* AOwner, const std::string& ACaption, TNvbsSkinData* ASkinData,
                          TNvCustomFrameClass AClasseCadre, TNvBDBoutons ABoutons = 0);
  void AppliquerApparence() override;
  void DonnerFocusInitial() override;
};

class TNvCustomInformation : public TNvMessagesInformations {
 protected:
  // Caption "Information - " and the application's name (ACaption when given).
  TNvCustomInformation(QWidget* AOwner, TNvbsSkinData* ASkinData, TNvCustomFrameClass AClasseCadre,
                       TNvBDBoutons ABoutons = 0, const std::string* ACaption = nullptr);
  void AppliquerApparence() override;
  void ChargerIcone() override;
};

class TNvInformation : public TNvCustomInformation {
 public:
  explicit TNvInformation(QWidget* AOwner, TNvbsSkinData* ASkinData = nullptr, TNvCustomFrameClass AClasseCadre = {});
};

class TNvcustomConfirmation : public TNvCustomMessage {
 protected:
  TNvcustomConfirmation(QWidget* AOwner, TNvBDBoutons ABoutons, const std::string& ACaption,
                        TNvbsSkinData* ASkinData, TNvCustomFrameClass AClasseCadre);
  void AppliquerApparence() override;
  void ChargerIcone() override;
};

class TNvConfirmation : public TNvcustomConfirmation {
 public:
  // Oui and Non, caption "Confirmation - " and the application's name.
  explicit TNvConfirmation(QWidget* AOwner);
  TNvConfirmation(QWidget* AOwner, TNvBDBoutons ABoutons, TNvbsSkinData* ASkinData,
                  TNvCustomFrameClass AClasseCadre = {});
};

class TNvCustomMrFiche : public TNvMessagesInformations {
 protected:
  using TNvMessagesInformations::TNvMessagesInformations;
  void AppliquerApparence() override;
  void ChargerIcone() override;
};

class TNvMrFiche : public TNvCustomMrFiche {
 public:
  explicit TNvMrFiche(QWidget* AOwner, const std::string& ACaption = "", TNvbsSkinData* ASkinData = nullptr,
                      TNvCustomFrameClass AClasseCadre = {});

 protected:
  // For the boxes built on this one with other buttons.
  TNvMrFiche(QWidget* AOwner, const std::string& ACaption, TNvbsSkinData* ASkinData,
             TNvCustomFrameClass AClasseCadre, TNvBDBoutons ABoutons);
};

// The queue of message boxes: the pending boxes (first in, first out) and
// the boxes being shown modally (the most recent last). An idle service of
// the main loop, never re-entered: a flush that shows a modal box does not
// start a second flush from the box's own loop.
class TPileMessagesEnAttente : public TServiceNorvelNonReentrant {
 public:
  TPileMessagesEnAttente();

  void Enfiler(TNvCustomMessage* ABoite);
  // The show step: the box shown modally while it is on the shown list;
  // freed afterwards when it was queued without wait. Its modal result.
  int Montrer(TNvCustomMessage* ABoite);
  // Shows the pending boxes, oldest first, each after the previous closed.
  void Vider();
  // Blocks on the event loop until no box of the shown list is visible.
  void AttendreAucuneVisible();
  bool UneVisible() const;

  bool AfficheVide() const { return FAffichees.empty(); }
  bool AttenteVide() const { return FEnAttente.empty(); }
  // Stops the service and drops the boxes still pending.
  void Retirer();

 protected:
  bool ExecuterService() override;

 private:
  std::deque<QPointer<TNvCustomMessage>> FEnAttente;
  std::vector<QPointer<TNvCustomMessage>> FAffichees;
};

// The queue's singleton: created on first use, freed at the end of the program.
class TSingletonPileMessagesEnAttente : public TClasseFinalisable {
 public:
  static TPileMessagesEnAttente& Pile();
  // The queue, or null; never creates it.
  static TPileMessagesEnAttente* Existante();
  static void Finaliser();
};

}  // namespace kc::ui
