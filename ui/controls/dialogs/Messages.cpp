/*
 * Builds the message boxes and decides when each one reaches the screen. The constructor of a
 * concrete kind runs InitialiserMessage, which applies the look, then the picture, then the size.
 * Afficher shows a box that cannot be queued at once; the others go through a pending list shared
 * by the whole program. That list is flushed by a caller that waits, after a box shown at once, or
 * by the main loop's idle pass. The lists hold weak pointers, so a box destroyed meanwhile is
 * skipped.
 */
#include "ui/controls/dialogs/Messages.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <memory>

#include "app/InformationApplication.h"
#include "app/MessagesSimples.h"
#include "app/langue/ChainesRessources.h"
#include "core/object/ClasseFinalisable.h"
#include "core/object/DictionnaireExtensions.h"
#include "ui/controls/CouleurActive.h"
#include "ui/controls/Graphique.h"
#include "ui/controls/PanelArrondi.h"
#include "ui/controls/PanelTitre.h"
#include "ui/controls/skin/ChargementGraphiques.h"
#include "ui/controls/skin/JeuxCouleurs.h"
#include "ui/controls/skin/SkinData.h"

namespace kc::ui {

namespace boites_messages {

// Red sits in the lowest byte and blue in the third: Rgb(252, 228, 119) gives 0x77E4FC.
constexpr TColor Rgb(int r, int g, int b) { return TColor(r | g << 8 | b << 16); }
constexpr TColor BandeauInformation = Rgb(153, 204, 153);
constexpr TColor BandeauConfirmation = Rgb(204, 153, 153);
constexpr TColor BandeauMrFiche = Rgb(252, 228, 119);
// The help-tip character's picture: cells of 18 x 18, the fourth one.
constexpr int CoteCelluleMrFiche = 18;
constexpr int CelluleMrFiche = 3;

std::string AvecNomApplication(const std::string& mot) { return mot + " - " + NomApplicationMessages(); }

}  // namespace boites_messages

// The folder is dropped and the name is cut at its last dot: "/opt/Outil.v2.exe" gives "Outil.v2".
std::string NomFichierSansExtension(const std::string& chemin) {
  return QFileInfo(QString::fromStdString(chemin)).completeBaseName().toStdString();
}

std::string NomApplicationMessages() {
  // An empty interface means no information service answers, and the caption falls back on the
  // program file's name.
  if (Intf<IInformationApplication> info = TSingletonDictionnaireExtensions::TryGet<IInformationApplication>())
    return info->GetNomProduitEtVersion();
  return NomFichierSansExtension(QCoreApplication::applicationFilePath().toStdString());
}

// ---------------------------------------------------------------- TNvCustomMessage

TNvCustomMessage::TNvCustomMessage(QWidget* AOwner) : TNvCustomBoiteDeDialogue(AOwner) {}

TNvCustomMessage::TNvCustomMessage(QWidget* AOwner, TNvBDBoutons ABoutons, const std::string& ACaption,
                                   TNvbsSkinData* ASkinData, TNvCustomFrameClass AClasseCadre)
    : TNvCustomBoiteDeDialogue(AOwner, ABoutons, ACaption, ASkinData, AClasseCadre) {}

// The order counts: ChargerIcone ends in MettreIcone, which reads the band's colour, so
// AppliquerApparence must have set it first.
void TNvCustomMessage::InitialiserMessage() {
  AppliquerApparence();
  ChargerIcone();
  AjusterTailleAuCadre();
}

// Sets the defaults shared by the kinds. The overrides call it first and then replace the band's
// colour, the close button or the queueing flag, so what they set must come after it.
void TNvCustomMessage::AppliquerApparence() {
  TNvCustomPanelTitre* titre = PanelTitre();
  titre->SetBouton(TNvCustomPanelTitre::TBouton::Fermer, false);
  TFont police = titre->Font();
  police.Size = 9;
  police.Style = fsBold;
  police.Color = clBlack;
  titre->SetFont(police);

  TNvCustomPanelArrondi* contenu = PanelContenu();
  contenu->SetColor(clWhite);
  contenu->Arrondi().SetParentRayonCourbure(true);
  contenu->Arrondi().SetParentCoinsArrondis(true);
  SetLargeurBordureContenu(6);

  Arrondi().SetBordure(true);
  Arrondi().SetLargeurBordure(3);

  // With a skin its colour set, else the grey one.
  TNvbsSkinData* skin = NvSkinInformations().GetNvSkinData();
  const TJeuxCouleurs jeu = skin ? skin->SkinJeuxCouleurs() : JeuCouleursSouris();
  titre->SetColor(jeu.CouleurClaire);
  SetColor(jeu.CouleurLight);
  Arrondi().GetCouleurBordure()->SetCouleurActive(jeu.CouleurFoncee);
  Arrondi().GetCouleurBordure()->SetCouleurInactive(jeu.CouleurFoncee);
  // The default is a box shown at once; the information kind turns queueing on again after this.
  FEmpilable = false;
}

// The band's colour is read once, here. A kind that changed it afterwards would leave the
// picture's edges blended into the former colour.
void TNvCustomMessage::MettreIcone(const TGraphic* AImage) {
  // The picture's smoothed edges blend into the band's colour.
  PanelTitre()->SetImageTransparentColor(PanelTitre()->Color());
  PanelTitre()->SetImage(AImage);
}

// A null skin leaves the background as it was, while the outline is set and the buttons are placed
// again in either case.
void TNvCustomMessage::InitialiserSkinData(TNvbsSkinData* ASkinData) {
  if (ASkinData) SetColor(ASkinData->SkinJeuxCouleurs().CouleurLight);
  const TColor bord = JeuCouleursSouris().CouleurFoncee;
  Arrondi().GetCouleurBordure()->SetCouleurActive(bord);
  Arrondi().GetCouleurBordure()->SetCouleurInactive(bord);
  PlacerBoutons();
}

// The first test wants Fermer as the sole button; the second takes Yes among others, so Yes and No
// together give the focus to Yes. Other sets leave the focus where the dialog put it.
void TNvCustomMessage::DonnerFocusInitial() {
  const TNvBDBoutons boutons = Boutons();
  if (boutons == BoutonsBD({TNvBDBouton::NvBFermer}))
    DonnerFocusBouton(TNvBDBouton::NvBFermer);
  else if (Contient(boutons, TNvBDBouton::NvBYes))
    DonnerFocusBouton(TNvBDBouton::NvBYes);
}

// The focus is given at each show, once the base class has handled the event. Construction is over
// by then, so the call reaches the kind's own override.
void TNvCustomMessage::showEvent(QShowEvent* evenement) {
  TNvCustomBoiteDeDialogue::showEvent(evenement);
  DonnerFocusInitial();
}

int TNvCustomMessage::Afficher(bool AAttendre) {
  TPileMessagesEnAttente& pile = TSingletonPileMessagesEnAttente::Pile();
  if (!FEmpilable) {
    // A box that cannot be queued is shown even over another one. Boxes queued while it was up are
    // flushed before the caller gets its answer, which is kept in a local meanwhile.
    const int resultat = pile.Montrer(this);
    if (!pile.AttenteVide()) pile.Vider();
    return resultat;
  }
  if (!AAttendre) {
    // Set before queueing, since Montrer reads it after the box closes to decide whether to free
    // it. The caller gives the box up here and must not delete it.
    FLibereeALaFermeture = true;
    pile.Enfiler(this);
    return mrNone;
  }
  pile.Enfiler(this);
  pile.AttendreAucuneVisible();
  // Vider drops the modal results, and an earlier flush may already have shown this box, so the
  // answer is read from the box itself. The guarded pointer turns null if the box is destroyed
  // during the flush, and mrNone is returned then.
  QPointer<TNvCustomMessage> moi(this);
  pile.Vider();
  return moi ? BoutonVersModalResult(BoutonFermeture()) : mrNone;
}

// Reads the shown list, not the visibility: a box counts from its entry in Montrer until its modal
// call returns, even if hidden before that.
bool TNvCustomMessage::MessageAffiche() {
  TPileMessagesEnAttente* pile = TSingletonPileMessagesEnAttente::Existante();
  return pile && !pile->AfficheVide();
}

bool TNvCustomMessage::MessagesEnAttente() {
  TPileMessagesEnAttente* pile = TSingletonPileMessagesEnAttente::Existante();
  return pile && !pile->AttenteVide();
}

// ---------------------------------------------------------------- the kinds

TNvMessagesInformations::TNvMessagesInformations(QWidget* AOwner, const std::string& ACaption,
                                                 TNvbsSkinData* ASkinData, TNvCustomFrameClass AClasseCadre,
                                                 TNvBDBoutons ABoutons)
    : TNvCustomMessage(AOwner, ABoutons | BoutonsBD({TNvBDBouton::NvBFermer}), ACaption, ASkinData, AClasseCadre) {}

// The base look hides the band's close button, so it is shown again after that call.
void TNvMessagesInformations::AppliquerApparence() {
  TNvCustomMessage::AppliquerApparence();
  SetBoutonFermerTitre(true);
}

// The family's constructor adds Fermer to whatever buttons it is given, so the button exists. With
// Yes beside it the base rule would choose Yes; here Fermer keeps the focus.
void TNvMessagesInformations::DonnerFocusInitial() { DonnerFocusBouton(TNvBDBouton::NvBFermer); }

// A null ACaption asks for the default caption, while an empty string is a caption and is used as
// it stands.
TNvCustomInformation::TNvCustomInformation(QWidget* AOwner, TNvbsSkinData* ASkinData,
                                           TNvCustomFrameClass AClasseCadre, TNvBDBoutons ABoutons,
                                           const std::string* ACaption)
    : TNvMessagesInformations(AOwner,
                              ACaption ? *ACaption
                                       : boites_messages::AvecNomApplication(rs::Messages_RS_NvMessageInformation()),
                              ASkinData, AClasseCadre, ABoutons) {}

void TNvCustomInformation::AppliquerApparence() {
  TNvMessagesInformations::AppliquerApparence();
  PanelTitre()->SetColor(boites_messages::BandeauInformation);
  SetEmpilable(true);
}

void TNvCustomInformation::ChargerIcone() {
  // The pointer belongs to a temporary of this statement and must not be kept beyond the call.
  MettreIcone(ChargerGraphic(ClassePngImage, "MessageInformationIcone").get());
}

TNvInformation::TNvInformation(QWidget* AOwner, TNvbsSkinData* ASkinData, TNvCustomFrameClass AClasseCadre)
    : TNvCustomInformation(AOwner, ASkinData, AClasseCadre) {
  // Run from this body, the virtual calls reach the information overrides. A subclass with a look
  // of its own would have to run it again from its own constructor.
  InitialiserMessage();
}

TNvcustomConfirmation::TNvcustomConfirmation(QWidget* AOwner, TNvBDBoutons ABoutons, const std::string& ACaption,
                                             TNvbsSkinData* ASkinData, TNvCustomFrameClass AClasseCadre)
    : TNvCustomMessage(AOwner, ABoutons, ACaption, ASkinData, AClasseCadre) {}

void TNvcustomConfirmation::AppliquerApparence() {
  TNvCustomMessage::AppliquerApparence();
  PanelTitre()->SetColor(boites_messages::BandeauConfirmation);
  SetEmpilable(false);
}

void TNvcustomConfirmation::ChargerIcone() {
  auto image = ClassePngImage.Creer();
  // A resource that does not load leaves the band without a picture; the box still works.
  if (image->ChargerRessource("MessageConfirmationIcone")) MettreIcone(image.get());
}

TNvConfirmation::TNvConfirmation(QWidget* AOwner)
    : TNvConfirmation(AOwner, BoutonsBD({TNvBDBouton::NvBYes, TNvBDBouton::NvBNo}), nullptr) {}

TNvConfirmation::TNvConfirmation(QWidget* AOwner, TNvBDBoutons ABoutons, TNvbsSkinData* ASkinData,
                                 TNvCustomFrameClass AClasseCadre)
    : TNvcustomConfirmation(AOwner, ABoutons,
                            boites_messages::AvecNomApplication(rs::Messages_RS_NvMessageConfiramtion()), ASkinData,
                            AClasseCadre) {
  InitialiserMessage();
}

void TNvCustomMrFiche::AppliquerApparence() {
  TNvMessagesInformations::AppliquerApparence();
  PanelTitre()->SetColor(boites_messages::BandeauMrFiche);
  SetEmpilable(false);
}

// Cuts one cell out of a horizontal strip. A strip that is absent, empty or not a bitmap leaves
// the band without a picture.
void TNvCustomMrFiche::ChargerIcone() {
  // The picture's cells are 18 x 18; a picture with fewer than four cells
  // gives its last one.
  auto bande = ChargerGraphic(ClasseBitmap, "MonsieurFiche");
  auto* bitmap = dynamic_cast<TBitmap*>(bande.get());
  if (!bitmap || bitmap->Empty()) return;
  bitmap->Transparent = true;
  const int cote = boites_messages::CoteCelluleMrFiche;
  // A strip 72 wide has 4 cells, so cell 3 is copied from x = 54; one 40 wide has 2, so cell 1 is
  // copied from x = 18. The floor of 1 keeps the index at 0 for a strip narrower than a cell.
  const int cellules = std::max(1, bitmap->Width() / cote);
  const int cellule = std::min(boites_messages::CelluleMrFiche, cellules - 1);
  auto image = ClassePngImage.Creer();
  image->Image() = bitmap->PourDessin().copy(cellule * cote, 0, cote, std::min(cote, bitmap->Height()))
                       .convertToFormat(QImage::Format_ARGB32);
  MettreIcone(image.get());
}

TNvMrFiche::TNvMrFiche(QWidget* AOwner, const std::string& ACaption, TNvbsSkinData* ASkinData,
                       TNvCustomFrameClass AClasseCadre)
    : TNvMrFiche(AOwner, ACaption, ASkinData, AClasseCadre, 0) {}

TNvMrFiche::TNvMrFiche(QWidget* AOwner, const std::string& ACaption, TNvbsSkinData* ASkinData,
                       TNvCustomFrameClass AClasseCadre, TNvBDBoutons ABoutons)
    : TNvCustomMrFiche(AOwner, ACaption, ASkinData, AClasseCadre, ABoutons) {
  InitialiserMessage();
}

// ---------------------------------------------------------------- the queue

TPileMessagesEnAttente::TPileMessagesEnAttente() {}

// Only records the box: nothing is shown here and no ownership is taken.
void TPileMessagesEnAttente::Enfiler(TNvCustomMessage* ABoite) { FEnAttente.emplace_back(ABoite); }

// Modal calls nest, and an inner box returns before the outer one, so the last entry is the one to
// remove. The local guarded pointer tells whether the box outlived its own modal loop before its
// flag is read.
int TPileMessagesEnAttente::Montrer(TNvCustomMessage* ABoite) {
  QPointer<TNvCustomMessage> boite(ABoite);
  FAffichees.emplace_back(ABoite);
  const int resultat = ABoite->ShowModal();
  if (!FAffichees.empty()) FAffichees.pop_back();
  // A box queued without wait has no caller left to free it.
  if (boite && boite->LibereeALaFermeture()) std::unique_ptr<TNvCustomMessage> liberee(boite.data());
  return resultat;
}

void TPileMessagesEnAttente::Vider() {
  while (!FEnAttente.empty()) {
    QPointer<TNvCustomMessage> boite = FEnAttente.front();
    // Taken off the list before it is shown, because the modal loop can run Vider again and would
    // otherwise show it twice. Boxes queued meanwhile are met by the loop's next test.
    FEnAttente.pop_front();
    if (boite) Montrer(boite);
  }
}

// Entries whose box was destroyed read as null, and hidden boxes do not count.
bool TPileMessagesEnAttente::UneVisible() const {
  for (auto it = FAffichees.rbegin(); it != FAffichees.rend(); ++it)
    if (*it && (*it)->isVisible()) return true;
  return false;
}

// Tests visibility rather than an empty list: when called from inside a box's modal loop, that
// box's Montrer cannot remove its entry until this call returns, so waiting for an empty list
// would never end.
void TPileMessagesEnAttente::AttendreAucuneVisible() {
  // Each pass blocks until an event arrives (the answer to the box, a timer,
  // the main loop's work): nothing is polled meanwhile.
  QEventLoop boucle;
  while (UneVisible()) boucle.processEvents(QEventLoop::WaitForMoreEvents);
}

bool TPileMessagesEnAttente::ExecuterService() {
  // While a box is visible the pending ones stay queued for a later pass, so they do not pile up
  // over it.
  if (!UneVisible()) Vider();
  return true;
}

void TPileMessagesEnAttente::Retirer() {
  SetActif(false);
  // When called from Finaliser, the singleton's state still holds a reference, so leaving the
  // service list does not destroy the queue in the middle of this method.
  TServicesApplication::Enlever(Intf<IServiceNorvel>(this));
  FEnAttente.clear();
}

// ---------------------------------------------------------------- the singleton

namespace {

// Service holds the counted reference that keeps the queue alive; Pile is a plain pointer to the
// same object, valid as long as Service is.
struct TEtatPileMessages {
  Intf<IServiceNorvel> Service;
  TPileMessagesEnAttente* Pile = nullptr;
};

// Initialised at compile time, so it is usable from other units' start-up code.
constinit TEtatSingleton<TEtatPileMessages> gPileMessages(&TSingletonPileMessagesEnAttente::Finaliser);

}  // namespace

TPileMessagesEnAttente& TSingletonPileMessagesEnAttente::Pile() {
  TEtatPileMessages& etat = gPileMessages.Obtenir();
  if (!etat.Pile) {
    etat.Pile = Nouveau<TPileMessagesEnAttente>();
    // The reference is taken before the registration, so the queue has an owner from then on.
    etat.Service = Intf<IServiceNorvel>(etat.Pile);
    // Registered active: its idle pass is what shows the boxes queued without wait.
    TServicesApplication::Ajouter(etat.Service, dsiIdle, psiIndifferent, true);
  }
  return *etat.Pile;
}

TPileMessagesEnAttente* TSingletonPileMessagesEnAttente::Existante() {
  TEtatPileMessages* etat = gPileMessages.Existant();
  return etat ? etat->Pile : nullptr;
}

void TSingletonPileMessagesEnAttente::Finaliser() {
  // The local takes over the state, so the queue is retired first and its reference released when
  // this function ends.
  std::unique_ptr<TEtatPileMessages> etat = gPileMessages.Extraire();
  if (etat && etat->Pile) etat->Pile->Retirer();
}

}  // namespace kc::ui
