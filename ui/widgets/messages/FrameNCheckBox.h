#pragma once
// The content frame of the message boxes with check boxes. From top to
// bottom: a bold message title, the message (plain text, or HTML through the
// HTML viewer), a bold question title, the question, a panel of choices
// (check boxes, radio buttons and buttons, each under a name) and one check
// box at the bottom. Its width is fixed (Largeur, 418); its height follows
// the content between HauteurMin (118) and HauteurMax (418); taller content
// brings a vertical scroll bar (19 wide) and the labels narrow by its width
// + 2. Labels sit at left 15, the bottom check box at 7, the choices at 30
// (+ 8 per level); 15 pixels after each text, 4 between choices; the bottom
// check box is never above HauteurMin - its height - 4.

#include <string>
#include <utility>
#include <vector>

#include "ui/controls/Evenements.h"
#include "ui/controls/Frame.h"

class QLabel;

namespace kc::ui {

class TNvCustomCBRB;
class TNvHTMLViewer;
class TNvSkinCheckBox;
class TNvbsSkinScrollBar;
class TPanneauBase;

class TFrameNCheckBox : public TNvFrame {
 public:
  explicit TFrameNCheckBox(QWidget* parent = nullptr);
  ~TFrameNCheckBox() override;

  const std::string& TitreMessage() const { return FTitreMessage; }
  void SetTitreMessage(const std::string& valeur);
  const std::string& TexteMessage() const { return FTexteMessage; }
  void SetTexteMessage(const std::string& valeur);
  const std::string& TitreQuestion() const { return FTitreQuestion; }
  void SetTitreQuestion(const std::string& valeur);
  const std::string& TexteQuestion() const { return FTexteQuestion; }
  void SetTexteQuestion(const std::string& valeur);
  const std::string& TexteCheckBoxBas() const { return FTexteCheckBoxBas; }
  void SetTexteCheckBoxBas(const std::string& valeur);

  int Largeur() const { return FLargeur; }
  void SetLargeur(int valeur);
  int HauteurMin() const { return FHauteurMin; }
  void SetHauteurMin(int valeur);
  int HauteurMax() const { return FHauteurMax; }
  void SetHauteurMax(int valeur);

  // The message shown as HTML (the viewer visible) rather than as text.
  bool DisplayHTML() const;
  void SetDisplayHTML(bool valeur);
  bool CheckBoxBasChecked() const;
  void SetCheckBoxBasChecked(bool valeur);

  // The choices: a check box or radio button (word wrap, not the skin's
  // font) or a button, under ANom (the caption when empty), inserted at
  // APosition (appended when negative or past the end), at left 8 x ANiveau.
  TNvCustomCBRB* AjouterCheckBox(const std::string& ATexte, int ANiveau, const std::string& ANom, int APosition,
                                 bool AChecked, const TNotifyEvent& AOnClick);
  TNvCustomCBRB* AjouterRadioButton(const std::string& ATexte, int ANiveau, const std::string& ANom, int APosition,
                                    bool AChecked, const TNotifyEvent& AOnClick);
  QWidget* AjouterBouton(const std::string& ATitre, const std::string& ANom, int APosition,
                         const TNotifyEvent& AOnClick);
  // Removes the first choice of that name (nothing when unknown).
  void SupprimerChoix(const std::string& ANom);
  // The check box or radio button of that name; null otherwise.
  TNvCustomCBRB* GetChoixCBRB(const std::string& ANom) const;
  int NombreChoix() const { return static_cast<int>(FChoix.size()); }
  int NombreChoixVisibles() const;
  // The name of the AIeme visible choice (from 1); empty when there is none.
  std::string GetNomIemeChoixVisible(int AIeme) const;

  // Parts, for the boxes and the tests.
  QLabel* LabelTitreMessage() const { return FLabelTitreMessage; }
  QLabel* LabelMessage() const { return FLabelMessage; }
  QLabel* LabelTitreQuestion() const { return FLabelTitreQuestion; }
  QLabel* LabelMessageQuestion() const { return FLabelMessageQuestion; }
  TPanneauBase* PanelMessages() const { return FPanelMessages; }
  TPanneauBase* PanelCheckBox() const { return FPanelCheckBox; }
  TNvSkinCheckBox* CheckBoxBas() const { return FCheckBoxBas; }
  TNvbsSkinScrollBar* ScrollBar() const { return FScrollBar; }
  TNvHTMLViewer* HTMLViewer() const { return FHTMLViewer; }
  // How many layouts were made (a tall message makes two in a row).
  int NombreMisesEnPage() const { return FNombreMisesEnPage; }

 private:
  void ChangerTexte(std::string& texte, const std::string& valeur);
  void ChangerTaille(int& taille, int valeur);
  void AjouterChoix(QWidget* AControle, const std::string& ANom, const std::string& ACaption, int APosition);
  void CalculerLargeurs();
  void AppliquerTextes();
  void EmpilerChoix();
  void MettreEnPage();

  std::string FTitreMessage, FTexteMessage, FTitreQuestion, FTexteQuestion, FTexteCheckBoxBas;
  int FLargeur = 418;
  int FHauteurMin = 118;
  int FHauteurMax = 418;
  std::vector<std::pair<std::string, QWidget*>> FChoix;
  TNvbsSkinScrollBar* FScrollBar = nullptr;
  TPanneauBase* FPanelMessages = nullptr;
  QLabel* FLabelTitreMessage = nullptr;
  QLabel* FLabelMessage = nullptr;
  QLabel* FLabelTitreQuestion = nullptr;
  QLabel* FLabelMessageQuestion = nullptr;
  TPanneauBase* FPanelCheckBox = nullptr;
  TNvSkinCheckBox* FCheckBoxBas = nullptr;
  TNvHTMLViewer* FHTMLViewer = nullptr;
  int FNombreMisesEnPage = 0;
  bool FConstruit = false;
};

}  // namespace kc::ui
