/*
 * Turns a plain message request into a dialog box and returns the modal result of the button that
 * closed it. Both handler methods translate the button bits, create the box for the kind, apply
 * the queueing option, fill in the texts and hand the box to MontrerPuisLiberer, which shows it
 * and settles who frees it. A request with an embedded control takes a separate path: a box around
 * a plain frame borrows the control, and TPlaceControle remembers where to put it back. The skin
 * data is looked up again for each request, so a skin manager registered after the handler is
 * still found.
 */
#include "ui/widgets/messages/GestionMessageSimpleSkin.h"

#include <QBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>

#include "core/base/Exception.h"
#include "core/object/DictionnaireExtensions.h"
#include "ui/controls/Canevas.h"
#include "ui/controls/UtilitairesAffichage.h"
#include "ui/controls/dialogs/ControleFenetre.h"
#include "ui/controls/dialogs/Messages.h"
#include "ui/controls/skin/GestionSkin.h"
#include "ui/widgets/messages/MessagesNCheckBox.h"

namespace kc::ui {

namespace gestion_message_skin {

using B = TNvBDBouton;

// The skin data of skin 1, when the skin manager is registered.
TNvbsSkinData* SkinData() {
  // A missing manager and an Exception from GetSkinData both end in null, which the callers pass
  // on to the box constructors untested.
  Intf<IGestionSkin> gestion = TSingletonDictionnaireExtensions::TryGet<IGestionSkin>();
  if (!gestion) return nullptr;
  try {
    return gestion->GetSkinData(1);
  } catch (const Exception&) {
    return nullptr;
  }
}

// The style stays at its default, so LargeurMessageAjustee can measure the text lines with it
// first and switch to bold for the title.
TFont PoliceArial9() {
  TFont police;
  police.Name = "Arial";
  police.Size = 9;
  return police;
}

// Options other than 1 and 2 keep the box's own setting, and a box without IGestionEmpilable is
// left as it is.
void AppliquerEmpilement(QWidget* boite, uint8_t option) {
  auto* empilable = dynamic_cast<IGestionEmpilable*>(boite);
  if (!empilable) return;
  if (option == 1) empilable->SetEmpilable(false);
  if (option == 2) empilable->SetEmpilable(true);
}

// Shows the box, runs `apres`, then frees the box unless the queue holds it
// (queued without wait: it frees itself when it closes). The closing
// button's modal result.
int MontrerPuisLiberer(std::unique_ptr<TNvCustomBoiteDeDialogue> ABoite, bool AAttendre,
                       const std::function<void()>& apres = {}) {
  // Only a TNvCustomMessage knows about waiting; for other boxes AAttendre has no effect.
  if (auto* message = dynamic_cast<TNvCustomMessage*>(ABoite.get())) {
    message->Afficher(AAttendre);
    if (message->LibereeALaFermeture()) {
      // The queue has it now.
      static_cast<void>(ABoite.release());
      // A queued box has no answer yet, so the result is the one for no button. `apres` is skipped
      // on this path, which is why a borrowed control is shown with queueing forced off.
      return BoutonVersModalResult(B::NvBAucun);
    }
  } else {
    ABoite->Afficher();
  }
  // Must run while the box still exists: a borrowed control is then a child of its frame, and Qt
  // deletes children with their parent.
  if (apres) apres();
  return BoutonVersModalResult(ABoite->BoutonFermeture());
}

// The box with check boxes of the kind (its countdown variant when asked).
std::unique_ptr<TNvCustomBoiteDeDialogue> CreerBoiteNCheckBox(uint8_t genre, TNvBDBoutons boutons, const std::string& titre,
                                              TNvbsSkinData* skin, bool avecDelai) {
  // Information and error boxes receive 0 as button set and the help box receives none, so
  // `boutons` counts only for confirmations and the default kind. A new kind must also return a
  // box deriving from TAvecNCheckBox, because the callers cast to it by reference.
  switch (genre) {
    case kmInformation:
    case kmErreur:
      if (avecDelai) return std::make_unique<TNvInformationNCheckBoxAvecDelai>(nullptr, 0, skin);
      return std::make_unique<TNvInformationNCheckBox>(nullptr, 0, skin);
    case kmConfirmation:
      if (avecDelai) return std::make_unique<TNvConfirmationNCheckBoxAvecDelai>(nullptr, boutons, skin);
      return std::make_unique<TNvConfirmationNCheckBox>(nullptr, boutons, skin);
    case kmFiche:
      if (avecDelai) return std::make_unique<TNvMrFicheNCheckBoxAvecDelai>(nullptr, titre, skin);
      return std::make_unique<TNvMrFicheNCheckBox>(nullptr, titre, skin);
    default:
      if (avecDelai) return std::make_unique<TNvSkinBoiteDeDialogueNCheckBoxAvecDelai>(nullptr, boutons, skin, titre);
      return std::make_unique<TNvSkinBoiteDeDialogueNCheckBox>(nullptr, boutons, skin, titre);
  }
}

// The box of the kind around a plain frame, for an embedded control.
std::unique_ptr<TNvCustomBoiteDeDialogue> CreerBoiteCadre(uint8_t genre, TNvBDBoutons boutons, const std::string& titre,
                                          TNvbsSkinData* skin) {
  // A plain frame has no message labels: the control is the whole content, and the title reaches
  // only the help box and the default kind.
  const TNvCustomFrameClass cadre = ClasseCadre<TNvFrame>();
  switch (genre) {
    case kmInformation:
    case kmErreur:
      return std::make_unique<TNvInformation>(nullptr, skin, cadre);
    case kmConfirmation:
      return std::make_unique<TNvConfirmation>(nullptr, boutons, skin, cadre);
    case kmFiche:
      return std::make_unique<TNvMrFiche>(nullptr, titre, skin, cadre);
    default:
      return std::make_unique<TNvSkinBoiteDeDialogue>(nullptr, boutons, titre, skin, cadre);
  }
}

// The texts of a box with check boxes: the title in bold for the
// information, confirmation and error kinds, the text always.
void RemplirTextes(INCheckBoxable& ncheckbox, uint8_t genre, const std::string& message, const std::string& titre) {
  // The remaining kinds already received the title as caption when the box was created.
  if (genre == kmInformation || genre == kmConfirmation || genre == kmErreur) ncheckbox.SetTitreMessage(titre);
  ncheckbox.SetTexteMessage(message);
}

// Where a borrowed control was, to put it back.
struct TPlaceControle {
  // Becomes null if the parent is destroyed while the box is open; Restituer then leaves the
  // control without a parent.
  QPointer<QWidget> Parent;
  QRect Geometrie;
  bool Visible = false;
  int IndexDisposition = -1;

  // Must be built before the control moves to the box. isHidden gives the control's own setting,
  // whereas isVisible would also be false when only an ancestor is hidden.
  explicit TPlaceControle(QWidget& controle)
      : Parent(controle.parentWidget()), Geometrie(controle.geometry()), Visible(!controle.isHidden()) {
    if (Parent && Parent->layout()) IndexDisposition = Parent->layout()->indexOf(&controle);
  }
  // The order matters: setParent hides the widget, so visibility is restored last, once parent,
  // geometry and layout place are back.
  void Restituer(QWidget& controle) const {
    controle.setParent(Parent);
    controle.setGeometry(Geometrie);
    // The index is -1 when the control was in no layout. Only a box layout can take it back at its
    // index, for example second again for 1; other layouts just add it.
    if (Parent && IndexDisposition >= 0) {
      if (auto* boite = qobject_cast<QBoxLayout*>(Parent->layout()))
        boite->insertWidget(IndexDisposition, &controle);
      else
        Parent->layout()->addWidget(&controle);
    }
    controle.setVisible(Visible);
  }
};

}  // namespace gestion_message_skin

using namespace gestion_message_skin;

TNvBDBoutons BoutonsDeMessage(uint16_t ABoutons) {
  TNvBDBoutons resultat = 0;
  const auto ajouter = [&](B bouton) { resultat |= BoutonsBD({bouton}); };
  if (ABoutons & kbOui) ajouter(B::NvBYes);
  if (ABoutons & kbNon) ajouter(B::NvBNo);
  if (ABoutons & kbAnnuler) ajouter(B::NvBCancel);
  // The mask keeps bits 0 to 8, so higher bits do not disturb the comparison. Bits 2 and 3 alone
  // (0x0C) give OK beside Cancel; adding bit 0 (0x0D) breaks the equality and gives Fermer. Bits 5
  // and 8 break it too, though they add no button.
  if (ABoutons & kbOk) ajouter((ABoutons & 0x1FF) == (kbAnnuler | kbOk) ? B::NvBOK : B::NvBFermer);
  if (ABoutons & kbReessayer) ajouter(B::NvBRetry);
  if (ABoutons & kbOuiPourTous) ajouter(B::NvBYesToAll);
  if (ABoutons & kbNonPourTous) ajouter(B::NvBNoToAll);
  return resultat;
}

int LargeurMessageAjustee(const std::string& ATexte, const std::string& ATitre) {
  TFont police = PoliceArial9();
  // Line breaks of every kind become line feeds.
  std::string texte;
  // A CR LF pair counts as one break and a lone CR as one too: "a\r\nb\rc" becomes "a\nb\nc".
  for (size_t i = 0; i < ATexte.size(); ++i) {
    if (ATexte[i] == '\r') {
      texte += '\n';
      if (i + 1 < ATexte.size() && ATexte[i + 1] == '\n') ++i;
    } else {
      texte += ATexte[i];
    }
  }
  int largeur = 300;
  size_t debut = 0;
  // The comparison includes the size, so an empty text still makes one pass. For "ab\ncd" (size
  // 5), the lines end at 2 and 5, then debut is 6 and the loop stops. The min turns "not found"
  // into the end of the text.
  while (debut <= texte.size()) {
    const size_t fin = std::min(texte.find('\n', debut), texte.size());
    // A longest line of 350 pixels gives 380; one of 200 stays at the floor of 300.
    largeur = std::max(largeur, TNvRetaillageObjet::LargeurTexteSelonPolice(police, texte.substr(debut, fin - debut)) + 30);
    debut = fin + 1;
  }
  // The title is shown in bold, which is usually wider, so it is measured that way, and as a
  // single line.
  police.Style = fsBold;
  return std::max(largeur, TNvRetaillageObjet::LargeurTexteSelonPolice(police, ATitre) + 30);
}

int TGestionMessageSimpleSkin::AfficherMessage(bool afficher, const std::string& message, const std::string& titre,
                                               uint8_t genre, uint16_t boutons, TControleFenetre* controle,
                                               uint8_t optionA, uint8_t optionB, uint8_t optionC) {
  TNvbsSkinData* skin = SkinData();
  // Nothing unseen is confirmed.
  if (!afficher) return ReponseSansAffichage(boutons);
  const TNvBDBoutons boutonsBD = BoutonsDeMessage(boutons);
  const bool attendre = optionB != 0;
  if (controle) {
    std::unique_ptr<TNvCustomBoiteDeDialogue> boite = CreerBoiteCadre(genre, boutonsBD, titre, skin);
    // Taken before addWidget below, which gives the control a new parent and would lose the old
    // place.
    const TPlaceControle place(*controle);
    // The box opens at the control's current size, with no layout margins: a control of 200 by 80
    // gives a client area of 200 by 80.
    boite->SetClientHeight(controle->height());
    boite->SetClientWidth(controle->width());
    auto* disposition = new QVBoxLayout(boite->Cadre());
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(controle);
    controle->show();
    // Shown at once: the control must come back after the box closed.
    AppliquerEmpilement(boite.get(), 1);
    // The control may be destroyed while the box is open; the guard is then null and nothing is
    // put back.
    QPointer<QWidget> garde(controle);
    return MontrerPuisLiberer(std::move(boite), attendre, [&] {
      if (garde) place.Restituer(*garde);
    });
  }
  std::unique_ptr<TNvCustomBoiteDeDialogue> boite = CreerBoiteNCheckBox(genre, boutonsBD, titre, skin, false);
  AppliquerEmpilement(boite.get(), optionC);
  INCheckBoxable& ncheckbox = dynamic_cast<TAvecNCheckBox&>(*boite).NCheckBox();
  // Without option A the frame keeps its default width of 418, so the adjusted width can be
  // narrower as well as wider, down to 300.
  if (optionA != 0) ncheckbox.SetLargeur(LargeurMessageAjustee(message, titre));
  RemplirTextes(ncheckbox, genre, message, titre);
  return MontrerPuisLiberer(std::move(boite), attendre);
}

int TGestionMessageSimpleSkin::AfficherMessageAvecDelai(const std::string& message, const std::string& titre,
                                                        uint32_t delaiMs, uint8_t genre, uint16_t boutons,
                                                        uint8_t optionB, uint8_t optionC) {
  TNvbsSkinData* skin = SkinData();
  std::unique_ptr<TNvCustomBoiteDeDialogue> boite =
      CreerBoiteNCheckBox(genre, BoutonsDeMessage(boutons), titre, skin, true);
  AppliquerEmpilement(boite.get(), optionC);
  RemplirTextes(dynamic_cast<TAvecNCheckBox&>(*boite).NCheckBox(), genre, message, titre);
  // SetDelai(0) would remove the timer, so a zero is not passed on and the box keeps the countdown
  // it was built with.
  if (delaiMs != 0) dynamic_cast<TAvecDelai&>(*boite).Delai().SetDelai(delaiMs);
  return MontrerPuisLiberer(std::move(boite), optionB != 0);
}

void EmpilerGestionMessageSimpleSkin() {
  // The `true` goes to the handler's constructor and is what its MessageEnCours returns.
  if (Intf<IPileGestionMessageSimple> pile = TSingletonDictionnaireExtensions::TryGet<IPileGestionMessageSimple>())
    pile->Empiler(NouvelleInterface<IGestionMessageSimple, TGestionMessageSimpleSkin>(true));
}

}  // namespace kc::ui
