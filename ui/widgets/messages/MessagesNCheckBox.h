#pragma once
// The message boxes with check boxes: four dialog boxes whose content frame
// is a TFrameNCheckBox (a general skinned box, a confirmation, an
// information and a help box), each with a companion (TNvCustomNCheckBox,
// the INCheckBoxable operations) that fills the frame and sizes the box to
// it after every change; and their countdown variants, which close by
// themselves once their delay (IDelai) has run out.
//  - The text and size setters and the additions and removals lay the
//    frame out and size the box; DisplayHTML, CheckBoxBasChecked and the
//    by-name setters only forward (set DisplayHTML before the text).
//  - The by-name operations act on check boxes and radio buttons; a name
//    that is unknown or belongs to a button gives the empty value and
//    changes nothing. The group is a radio button's (0 for a check box).
//  - Captions: "Confirmation" and "Information", followed by " - " and the
//    application's full name only when the application-information service
//    is registered.
// Main thread only.

#include <cstdint>
#include <string>

#include "ui/controls/dialogs/Messages.h"

class QTimer;

namespace kc::ui {

class TFrameNCheckBox;
class TNvCustomCBRB;

class INCheckBoxable {
 public:
  virtual std::string GetTexteMessage() const = 0;
  virtual std::string GetTexteQuestion() const = 0;
  virtual std::string GetTexteCheckBoxBas() const = 0;
  virtual std::string GetTitreMessage() const = 0;
  virtual std::string GetTitreQuestion() const = 0;
  virtual void SetTexteMessage(const std::string& valeur) = 0;
  virtual void SetTexteQuestion(const std::string& valeur) = 0;
  virtual void SetTexteCheckBoxBas(const std::string& valeur) = 0;
  virtual void SetTitreMessage(const std::string& valeur) = 0;
  virtual void SetTitreQuestion(const std::string& valeur) = 0;
  virtual bool GetDisplayHTML() const = 0;
  virtual void SetDisplayHTML(bool valeur) = 0;
  virtual bool GetCheckBoxBasChecked() const = 0;
  virtual void SetCheckBoxBasChecked(bool valeur) = 0;
  virtual bool GetCheckBoxChecked(const std::string& ANom) const = 0;
  virtual bool GetCheckBoxEnabled(const std::string& ANom) const = 0;
  virtual uint32_t GetCheckBoxGroupe(const std::string& ANom) const = 0;
  virtual TNotifyEvent GetCheckBoxOnClick(const std::string& ANom) const = 0;
  virtual void SetCheckBoxChecked(const std::string& ANom, bool valeur) = 0;
  virtual void SetCheckBoxEnabled(const std::string& ANom, bool valeur) = 0;
  virtual void SetCheckBoxGroupe(const std::string& ANom, uint32_t valeur) = 0;
  virtual void SetCheckBoxOnClick(const std::string& ANom, const TNotifyEvent& valeur) = 0;
  virtual uint32_t GetNbCheckBox() const = 0;
  virtual std::string GetNomIemeCheckBoxVisible(int AIeme) const = 0;
  virtual void SetHauteurMin(int valeur) = 0;
  virtual int GetHauteurMin() const = 0;
  virtual void SetHauteurMax(int valeur) = 0;
  virtual int GetHauteurMax() const = 0;
  virtual void SetLargeur(int valeur) = 0;
  virtual int GetLargeur() const = 0;
  virtual void AjouterUneCheckBox(const std::string& ATexte, int ANiveau, const std::string& ANom, int APosition,
                                  bool AChecked, const TNotifyEvent& AOnClick) = 0;
  virtual void AjouterUnRadioButton(const std::string& ATexte, int ANiveau, const std::string& ANom, int APosition,
                                    bool AChecked, const TNotifyEvent& AOnClick) = 0;
  virtual void AjouterUnBouton(const std::string& ATitre, const std::string& ANom, int APosition,
                               const TNotifyEvent& AOnClick) = 0;
  virtual void SupprimerUneCkeckBox(const std::string& ANom) = 0;
  virtual void SupprimerUnRadioButton(const std::string& ANom) = 0;

 protected:
  ~INCheckBoxable() = default;
};

// The companion of a box: reaches the frame through the box.
class TNvCustomNCheckBox final : public INCheckBoxable {
 public:
  explicit TNvCustomNCheckBox(TNvCustomBoiteDeDialogue* AParent) : FParent(AParent) {}

  std::string GetTexteMessage() const override;
  std::string GetTexteQuestion() const override;
  std::string GetTexteCheckBoxBas() const override;
  std::string GetTitreMessage() const override;
  std::string GetTitreQuestion() const override;
  void SetTexteMessage(const std::string& valeur) override;
  void SetTexteQuestion(const std::string& valeur) override;
  void SetTexteCheckBoxBas(const std::string& valeur) override;
  void SetTitreMessage(const std::string& valeur) override;
  void SetTitreQuestion(const std::string& valeur) override;
  bool GetDisplayHTML() const override;
  void SetDisplayHTML(bool valeur) override;
  bool GetCheckBoxBasChecked() const override;
  void SetCheckBoxBasChecked(bool valeur) override;
  bool GetCheckBoxChecked(const std::string& ANom) const override;
  bool GetCheckBoxEnabled(const std::string& ANom) const override;
  uint32_t GetCheckBoxGroupe(const std::string& ANom) const override;
  TNotifyEvent GetCheckBoxOnClick(const std::string& ANom) const override;
  void SetCheckBoxChecked(const std::string& ANom, bool valeur) override;
  void SetCheckBoxEnabled(const std::string& ANom, bool valeur) override;
  void SetCheckBoxGroupe(const std::string& ANom, uint32_t valeur) override;
  void SetCheckBoxOnClick(const std::string& ANom, const TNotifyEvent& valeur) override;
  uint32_t GetNbCheckBox() const override;
  std::string GetNomIemeCheckBoxVisible(int AIeme) const override;
  void SetHauteurMin(int valeur) override;
  int GetHauteurMin() const override;
  void SetHauteurMax(int valeur) override;
  int GetHauteurMax() const override;
  void SetLargeur(int valeur) override;
  int GetLargeur() const override;
  void AjouterUneCheckBox(const std::string& ATexte, int ANiveau, const std::string& ANom, int APosition,
                          bool AChecked, const TNotifyEvent& AOnClick) override;
  void AjouterUnRadioButton(const std::string& ATexte, int ANiveau, const std::string& ANom, int APosition,
                            bool AChecked, const TNotifyEvent& AOnClick) override;
  void AjouterUnBouton(const std::string& ATitre, const std::string& ANom, int APosition,
                       const TNotifyEvent& AOnClick) override;
  void SupprimerUneCkeckBox(const std::string& ANom) override;
  void SupprimerUnRadioButton(const std::string& ANom) override;

  // The box's frame when it is a TFrameNCheckBox; null otherwise.
  TFrameNCheckBox* Cadre() const;

 private:
  // Runs the change on the frame, then sizes the box to it.
  template <class F>
  void Modifier(F&& changement);
  TNvCustomCBRB* Choix(const std::string& ANom) const;

  TNvCustomBoiteDeDialogue* FParent;
};

// What the four boxes share: their companion.
class TAvecNCheckBox {
 public:
  INCheckBoxable& NCheckBox() { return FNCheckBox; }

 protected:
  explicit TAvecNCheckBox(TNvCustomBoiteDeDialogue* ABoite) : FNCheckBox(ABoite) {}
  ~TAvecNCheckBox() = default;

 private:
  TNvCustomNCheckBox FNCheckBox;
};

class TNvSkinBoiteDeDialogueNCheckBox : public TNvCustomSkinBoiteDeDialogue, public TAvecNCheckBox {
 public:
  explicit TNvSkinBoiteDeDialogueNCheckBox(QWidget* AOwner, TNvBDBoutons ABoutons = 0,
                                           TNvbsSkinData* ASkinData = nullptr, const std::string& ACaption = "");
};

class TNvConfirmationNCheckBox : public TNvcustomConfirmation, public TAvecNCheckBox {
 public:
  explicit TNvConfirmationNCheckBox(QWidget* AOwner,
                                    TNvBDBoutons ABoutons = BoutonsBD({TNvBDBouton::NvBYes, TNvBDBouton::NvBNo}),
                                    TNvbsSkinData* ASkinData = nullptr);
};

class TNvInformationNCheckBox : public TNvCustomInformation, public TAvecNCheckBox {
 public:
  // The given buttons and Fermer.
  explicit TNvInformationNCheckBox(QWidget* AOwner, TNvBDBoutons ABoutons = 0, TNvbsSkinData* ASkinData = nullptr);

 private:
  TNvInformationNCheckBox(QWidget* AOwner, TNvBDBoutons ABoutons, TNvbsSkinData* ASkinData,
                          const std::string& ACaption);
};

class TNvMrFicheNCheckBox : public TNvMrFiche, public TAvecNCheckBox {
 public:
  explicit TNvMrFicheNCheckBox(QWidget* AOwner, const std::string& ACaption = "", TNvbsSkinData* ASkinData = nullptr);
};

// ---------------------------------------------------------------- countdown

class IDelai {
 public:
  // The delay in milliseconds; 0 when the box does not close by itself.
  virtual uint32_t GetDelai() const = 0;
  // A value other than 0 (re)starts the countdown; 0 stops it.
  virtual void SetDelai(uint32_t valeur) = 0;
  // Closes the box now when it is shown; the countdown goes on.
  virtual void Expirer() = 0;

 protected:
  ~IDelai() = default;
};

class TNvCustomDelai final : public IDelai {
 public:
  explicit TNvCustomDelai(QWidget* AParent) : FForm(AParent) {}
  uint32_t GetDelai() const override;
  void SetDelai(uint32_t valeur) override;
  void Expirer() override;

 private:
  QWidget* FForm;
  // Owned by the form.
  QTimer* FTimer = nullptr;
};

class TAvecDelai {
 public:
  IDelai& Delai() { return FDelai; }

 protected:
  explicit TAvecDelai(QWidget* AForm) : FDelai(AForm) {}
  ~TAvecDelai() = default;

 private:
  TNvCustomDelai FDelai;
};

class TNvSkinBoiteDeDialogueNCheckBoxAvecDelai : public TNvSkinBoiteDeDialogueNCheckBox, public TAvecDelai {
 public:
  explicit TNvSkinBoiteDeDialogueNCheckBoxAvecDelai(QWidget* AOwner, TNvBDBoutons ABoutons = 0,
                                                    TNvbsSkinData* ASkinData = nullptr,
                                                    const std::string& ACaption = "")
      : TNvSkinBoiteDeDialogueNCheckBox(AOwner, ABoutons, ASkinData, ACaption), TAvecDelai(this) {}
};

class TNvConfirmationNCheckBoxAvecDelai : public TNvConfirmationNCheckBox, public TAvecDelai {
 public:
  explicit TNvConfirmationNCheckBoxAvecDelai(
      QWidget* AOwner, TNvBDBoutons ABoutons = BoutonsBD({TNvBDBouton::NvBYes, TNvBDBouton::NvBNo}),
      TNvbsSkinData* ASkinData = nullptr)
      : TNvConfirmationNCheckBox(AOwner, ABoutons, ASkinData), TAvecDelai(this) {}
};

class TNvInformationNCheckBoxAvecDelai : public TNvInformationNCheckBox, public TAvecDelai {
 public:
  explicit TNvInformationNCheckBoxAvecDelai(QWidget* AOwner, TNvBDBoutons ABoutons = 0,
                                            TNvbsSkinData* ASkinData = nullptr)
      : TNvInformationNCheckBox(AOwner, ABoutons, ASkinData), TAvecDelai(this) {}
};

class TNvMrFicheNCheckBoxAvecDelai : public TNvMrFicheNCheckBox, public TAvecDelai {
 public:
  explicit TNvMrFicheNCheckBoxAvecDelai(QWidget* AOwner, const std::string& ACaption = "",
                                        TNvbsSkinData* ASkinData = nullptr)
      : TNvMrFicheNCheckBox(AOwner, ACaption, ASkinData), TAvecDelai(this) {}
};

}  // namespace kc::ui
