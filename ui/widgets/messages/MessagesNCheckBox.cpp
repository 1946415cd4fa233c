/*
 * Lets a dialog box be driven through a companion object that forwards texts, sizes and choices to
 * the TFrameNCheckBox inside it. The companion stores none of these values: it finds the frame
 * through its parent box at each call. Changes of text, size or choices go through Modifier, which
 * then fits the box to the frame, while checked and enabled states go straight to their control.
 * Without such a frame, reads give an empty, zero or false value and writes do nothing. The box
 * classes choose the frame class and attach the companion; TNvCustomDelai adds the timer that
 * closes a box by itself.
 */
#include "ui/widgets/messages/MessagesNCheckBox.h"

#include <QTimer>

#include "app/InformationApplication.h"
#include "app/langue/ChainesRessources.h"
#include "core/object/DictionnaireExtensions.h"
#include "ui/controls/CasesACocher.h"
#include "ui/widgets/messages/FrameNCheckBox.h"

namespace kc::ui {

namespace messages_ncheckbox {

// The word, then " - " and the application's full name when the service is there.
std::string CaptionAvecService(const std::string& mot) {
  // The service is looked up at each call, so only boxes created after its registration carry the
  // application's name.
  if (Intf<IInformationApplication> info = TSingletonDictionnaireExtensions::TryGet<IInformationApplication>())
    return mot + " - " + info->GetNomProduitEtVersion();
  return mot;
}

}  // namespace messages_ncheckbox

// ---------------------------------------------------------------- the companion

TFrameNCheckBox* TNvCustomNCheckBox::Cadre() const {
  // Null when there is no parent box or when its frame is of another class; the other methods rely
  // on this one test.
  return FParent ? dynamic_cast<TFrameNCheckBox*>(FParent->Cadre()) : nullptr;
}

// Runs the change on the frame, then resizes the box around it. A setter that can alter the
// frame's size must come through here, or the box keeps its former size. Without a frame the
// change is not run at all.
template <class F>
void TNvCustomNCheckBox::Modifier(F&& changement) {
  TFrameNCheckBox* cadre = Cadre();
  if (!cadre) return;
  changement(*cadre);
  FParent->AjusterTailleAuCadre();
}

// Finds check boxes and radio buttons only. A plain button gives null like an unknown name, so the
// state and click accessors below do not reach buttons.
TNvCustomCBRB* TNvCustomNCheckBox::Choix(const std::string& ANom) const {
  TFrameNCheckBox* cadre = Cadre();
  return cadre ? cadre->GetChoixCBRB(ANom) : nullptr;
}

// In this and the following text getters, an empty result can mean an empty text or no frame.
std::string TNvCustomNCheckBox::GetTexteMessage() const { return Cadre() ? Cadre()->TexteMessage() : std::string(); }
std::string TNvCustomNCheckBox::GetTexteQuestion() const {
  return Cadre() ? Cadre()->TexteQuestion() : std::string();
}
std::string TNvCustomNCheckBox::GetTexteCheckBoxBas() const {
  return Cadre() ? Cadre()->TexteCheckBoxBas() : std::string();
}
std::string TNvCustomNCheckBox::GetTitreMessage() const { return Cadre() ? Cadre()->TitreMessage() : std::string(); }
std::string TNvCustomNCheckBox::GetTitreQuestion() const {
  return Cadre() ? Cadre()->TitreQuestion() : std::string();
}

// Each text setter resizes the box on its own, so filling several texts makes one adjustment per
// text.
void TNvCustomNCheckBox::SetTexteMessage(const std::string& valeur) {
  Modifier([&](TFrameNCheckBox& c) { c.SetTexteMessage(valeur); });
}
void TNvCustomNCheckBox::SetTexteQuestion(const std::string& valeur) {
  Modifier([&](TFrameNCheckBox& c) { c.SetTexteQuestion(valeur); });
}
void TNvCustomNCheckBox::SetTexteCheckBoxBas(const std::string& valeur) {
  Modifier([&](TFrameNCheckBox& c) { c.SetTexteCheckBoxBas(valeur); });
}
void TNvCustomNCheckBox::SetTitreMessage(const std::string& valeur) {
  Modifier([&](TFrameNCheckBox& c) { c.SetTitreMessage(valeur); });
}
void TNvCustomNCheckBox::SetTitreQuestion(const std::string& valeur) {
  Modifier([&](TFrameNCheckBox& c) { c.SetTitreQuestion(valeur); });
}

bool TNvCustomNCheckBox::GetDisplayHTML() const { return Cadre() && Cadre()->DisplayHTML(); }
void TNvCustomNCheckBox::SetDisplayHTML(bool valeur) {
  if (TFrameNCheckBox* cadre = Cadre()) cadre->SetDisplayHTML(valeur);
}
bool TNvCustomNCheckBox::GetCheckBoxBasChecked() const { return Cadre() && Cadre()->CheckBoxBasChecked(); }
void TNvCustomNCheckBox::SetCheckBoxBasChecked(bool valeur) {
  if (TFrameNCheckBox* cadre = Cadre()) cadre->SetCheckBoxBasChecked(valeur);
}

// False also stands for an unknown name, so it does not prove that the choice exists.
bool TNvCustomNCheckBox::GetCheckBoxChecked(const std::string& ANom) const {
  TNvCustomCBRB* choix = Choix(ANom);
  return choix && choix->Checked();
}
bool TNvCustomNCheckBox::GetCheckBoxEnabled(const std::string& ANom) const {
  TNvCustomCBRB* choix = Choix(ANom);
  return choix && choix->isEnabled();
}
// Groups exist only for radio buttons: a check box, a button or an unknown name gives 0, which
// cannot be told from a radio button whose group is 0.
uint32_t TNvCustomNCheckBox::GetCheckBoxGroupe(const std::string& ANom) const {
  auto* radio = dynamic_cast<TNvCustomRadioButton*>(Choix(ANom));
  return radio ? static_cast<uint32_t>(radio->GroupeIndex()) : 0;
}
TNotifyEvent TNvCustomNCheckBox::GetCheckBoxOnClick(const std::string& ANom) const {
  TNvCustomCBRB* choix = Choix(ANom);
  return choix ? choix->OnClick : TNotifyEvent();
}
// Unknown names are ignored silently by this and the other choice setters.
void TNvCustomNCheckBox::SetCheckBoxChecked(const std::string& ANom, bool valeur) {
  if (TNvCustomCBRB* choix = Choix(ANom)) choix->SetChecked(valeur);
}
void TNvCustomNCheckBox::SetCheckBoxEnabled(const std::string& ANom, bool valeur) {
  if (TNvCustomCBRB* choix = Choix(ANom)) choix->setEnabled(valeur);
}
void TNvCustomNCheckBox::SetCheckBoxGroupe(const std::string& ANom, uint32_t valeur) {
  if (auto* radio = dynamic_cast<TNvCustomRadioButton*>(Choix(ANom))) radio->SetGroupeIndex(static_cast<int>(valeur));
}
// Replaces the whole handler; the former one is not called any more. A caller who wants both must
// read it first with GetCheckBoxOnClick.
void TNvCustomNCheckBox::SetCheckBoxOnClick(const std::string& ANom, const TNotifyEvent& valeur) {
  if (TNvCustomCBRB* choix = Choix(ANom)) choix->OnClick = valeur;
}

// Counts visible choices only, which makes it the upper bound for GetNomIemeCheckBoxVisible: with
// 3 visible choices, ask for 1 to 3, not 0 to 2.
uint32_t TNvCustomNCheckBox::GetNbCheckBox() const {
  return Cadre() ? static_cast<uint32_t>(Cadre()->NombreChoixVisibles()) : 0;
}
std::string TNvCustomNCheckBox::GetNomIemeCheckBoxVisible(int AIeme) const {
  return Cadre() ? Cadre()->GetNomIemeChoixVisible(AIeme) : std::string();
}

// The limits and the width resize the box at once, even when it is already filled.
void TNvCustomNCheckBox::SetHauteurMin(int valeur) {
  Modifier([&](TFrameNCheckBox& c) { c.SetHauteurMin(valeur); });
}
// 0 means that there is no frame; a frame left at its default answers 118.
int TNvCustomNCheckBox::GetHauteurMin() const { return Cadre() ? Cadre()->HauteurMin() : 0; }
void TNvCustomNCheckBox::SetHauteurMax(int valeur) {
  Modifier([&](TFrameNCheckBox& c) { c.SetHauteurMax(valeur); });
}
int TNvCustomNCheckBox::GetHauteurMax() const { return Cadre() ? Cadre()->HauteurMax() : 0; }
void TNvCustomNCheckBox::SetLargeur(int valeur) {
  Modifier([&](TFrameNCheckBox& c) { c.SetLargeur(valeur); });
}
int TNvCustomNCheckBox::GetLargeur() const { return Cadre() ? Cadre()->Largeur() : 0; }

// The control created by the frame is not returned, so the name is the only way back to it. With
// an empty ANom, the caption serves as the name.
void TNvCustomNCheckBox::AjouterUneCheckBox(const std::string& ATexte, int ANiveau, const std::string& ANom,
                                            int APosition, bool AChecked, const TNotifyEvent& AOnClick) {
  Modifier([&](TFrameNCheckBox& c) { c.AjouterCheckBox(ATexte, ANiveau, ANom, APosition, AChecked, AOnClick); });
}
void TNvCustomNCheckBox::AjouterUnRadioButton(const std::string& ATexte, int ANiveau, const std::string& ANom,
                                              int APosition, bool AChecked, const TNotifyEvent& AOnClick) {
  Modifier([&](TFrameNCheckBox& c) { c.AjouterRadioButton(ATexte, ANiveau, ANom, APosition, AChecked, AOnClick); });
}
// The name given here serves for removal only, since the accessors by name skip buttons.
void TNvCustomNCheckBox::AjouterUnBouton(const std::string& ATitre, const std::string& ANom, int APosition,
                                         const TNotifyEvent& AOnClick) {
  Modifier([&](TFrameNCheckBox& c) { c.AjouterBouton(ATitre, ANom, APosition, AOnClick); });
}
// Both removal methods do the same thing and do not check the type: either one removes the first
// choice of that name, be it a check box, a radio button or a button.
void TNvCustomNCheckBox::SupprimerUneCkeckBox(const std::string& ANom) {
  Modifier([&](TFrameNCheckBox& c) { c.SupprimerChoix(ANom); });
}
void TNvCustomNCheckBox::SupprimerUnRadioButton(const std::string& ANom) {
  Modifier([&](TFrameNCheckBox& c) { c.SupprimerChoix(ANom); });
}

// ---------------------------------------------------------------- the boxes

TNvSkinBoiteDeDialogueNCheckBox::TNvSkinBoiteDeDialogueNCheckBox(QWidget* AOwner, TNvBDBoutons ABoutons,
                                                                 TNvbsSkinData* ASkinData,
                                                                 const std::string& ACaption)
    : TNvCustomSkinBoiteDeDialogue(AOwner, ABoutons, ACaption, ASkinData, ClasseCadre<TFrameNCheckBox>()),
      TAvecNCheckBox(this) {}

TNvConfirmationNCheckBox::TNvConfirmationNCheckBox(QWidget* AOwner, TNvBDBoutons ABoutons, TNvbsSkinData* ASkinData)
    : TNvcustomConfirmation(AOwner, ABoutons,
                            messages_ncheckbox::CaptionAvecService(rs::Messages_RS_NvMessageConfiramtion()),
                            ASkinData, ClasseCadre<TFrameNCheckBox>()),
      TAvecNCheckBox(this) {
  // Called from the constructor's body, when the base box and the companion are both built.
  InitialiserMessage();
}

// Only works out the default caption; the constructor it delegates to does the rest, so
// InitialiserMessage runs once.
TNvInformationNCheckBox::TNvInformationNCheckBox(QWidget* AOwner, TNvBDBoutons ABoutons, TNvbsSkinData* ASkinData)
    : TNvInformationNCheckBox(AOwner, ABoutons, ASkinData,
                              messages_ncheckbox::CaptionAvecService(rs::Messages_RS_NvMessageInformation())) {}

// The caption is passed on by address. Coming from the constructor above, it is a temporary that
// lives only until this construction ends, so the address must not be kept beyond it.
TNvInformationNCheckBox::TNvInformationNCheckBox(QWidget* AOwner, TNvBDBoutons ABoutons, TNvbsSkinData* ASkinData,
                                                 const std::string& ACaption)
    : TNvCustomInformation(AOwner, ASkinData, ClasseCadre<TFrameNCheckBox>(), ABoutons, &ACaption),
      TAvecNCheckBox(this) {
  InitialiserMessage();
}

// The caption is used as given, without the application's name.
TNvMrFicheNCheckBox::TNvMrFicheNCheckBox(QWidget* AOwner, const std::string& ACaption, TNvbsSkinData* ASkinData)
    : TNvMrFiche(AOwner, ACaption, ASkinData, ClasseCadre<TFrameNCheckBox>()), TAvecNCheckBox(this) {}

// ---------------------------------------------------------------- countdown

uint32_t TNvCustomDelai::GetDelai() const { return FTimer ? static_cast<uint32_t>(FTimer->interval()) : 0; }

void TNvCustomDelai::SetDelai(uint32_t valeur) {
  // The form is both the timer's parent and the context of its connection, so without one there is
  // nothing to time.
  if (!FForm) return;
  // Zero cancels the countdown; GetDelai then answers 0 because the timer is gone.
  if (valeur == 0) {
    delete FTimer;
    FTimer = nullptr;
    return;
  }
  // One timer is created on first use and reused afterwards. As a child of the form it is deleted
  // with it, and the connection ends with the form too.
  if (!FTimer) {
    FTimer = new QTimer(FForm);
    QObject::connect(FTimer, &QTimer::timeout, FForm, [this] { Expirer(); });
  }
  // Setting a delay starts the count again in full: 5000 set when 3000 ms have already run gives
  // another 5000 ms. The count starts here, not when the box is shown.
  FTimer->stop();
  FTimer->setInterval(static_cast<int>(valeur));
  FTimer->start();
}

// The timer is not single-shot, so a tick that comes too early is not lost. With a delay of 5000,
// a box still hidden at 5000 ms is left alone and tried again at 10000 ms. Ticks after the box has
// closed find it invisible and do nothing.
void TNvCustomDelai::Expirer() {
  if (FForm && FForm->isVisible() && FForm->isModal()) FForm->close();
}

}  // namespace kc::ui
