#pragma once
// The title bands: the coloured strip at the top of windows, dialog boxes
// and some panels. A caption ending with an ellipsis when it does not fit,
// and a row of 18 x 18 picture buttons at the right (close, full screen,
// maximise/restore, configuration, help, pin, contact, photo, assistant,
// the course toggle, then extra buttons added by name), laid out from the
// right edge 26 pixels apart. The band can paint a vertical gradient and
// follows its caption's height (VertAutoSize, at least 22 pixels), telling
// SurHauteurChange with the old and new heights.
//  - TNvCustomPanelTitre / TNvPanelTitre: pictures from the bitmap
//    resources of the buttons' names (maximise and restore from PNGs).
//  - TNvSkinCustomPanelTitre: the pictures from its skin's named images,
//    and no following of the parent's outline. TNvSkinPanelTitre: a main
//    (CouleurFoncee to CouleurMoyen1, skin font 3) or secondary (CouleurMoyen1,
//    skin font 5) title. TNvSkinPanelTitreDlg: a window's title without
//    gradient, active (CouleurFoncee, skin font 3) or inactive (CouleurMoyen1,
//    skin font 6, the caption in CouleurLight when the font's colour differs).
// The band passes its enabled state down to its descendants.

#include <memory>
#include <string>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "core/base/PointeurMethode.h"
#include "ui/controls/Canevas.h"
#include "ui/controls/Evenements.h"
#include "ui/controls/FlatBoutonImage.h"
#include "ui/controls/Hint.h"
#include "ui/controls/PanelArrondi.h"
#include "ui/controls/TransmetteurActivation.h"
#include "ui/controls/skin/CompagnonsSkinnables.h"

class QTimer;

namespace kc::ui {

class TBitmap;
class TGraphic;

// A caption painted transparent in its font, broken at words when WordWrap,
// the last visible word ending with an ellipsis when it does not fit.
// AutoSize: one line's height and the caption's width without WordWrap, the
// height of every broken line at the label's width with it.
class TEllipsisLabel : public QWidget {
 public:
  explicit TEllipsisLabel(QWidget* parent = nullptr);

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& texte);
  const TFont& Font() const { return FFont; }
  void SetFont(const TFont& police);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool couper);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool ajuster);
  // The caption's width in the label's font.
  int LargeurCaption() const;
  // The lines as painted at the label's size.
  std::vector<std::string> LignesAffichees() const;

 protected:
  void paintEvent(QPaintEvent* evenement) override;

 private:
  std::vector<std::string> LignesCoupees(int largeur) const;
  int HauteurLigne() const;
  void Ajuster();

  std::string FCaption;
  TFont FFont;
  bool FWordWrap = true;
  bool FAutoSize = true;
};

// The band's picture control: a bitmap drawn at its top-left corner,
// transparent in its transparent colour.
class TImageBandeau : public QWidget {
 public:
  explicit TImageBandeau(QWidget* parent = nullptr);
  const TBitmap& Bitmap() const { return *FBitmap; }
  void SetBitmap(std::unique_ptr<TBitmap> bitmap);

 protected:
  void paintEvent(QPaintEvent* evenement) override;

 private:
  std::unique_ptr<TBitmap> FBitmap;
};

using TChangementHauteurTitreEvent = TPointeurMethode<void(QObject* Sender, int AAncienneHauteur, int ANouvelleHauteur)>;

enum class TAlignementVertical : uint8_t { taAlignTop, taVerticalCenter, taAlignBottom };

class TNvCustomPanelTitre : public TNvCustomPanelArrondi {
 public:
  // The buttons of the band, in their order from the right edge.
  enum class TBouton : uint8_t { Fermer, PleinEcran, Maximiser, Configuration, Aide, Punaise, Contact, Photo, Assistant };

  explicit TNvCustomPanelTitre(QWidget* parent = nullptr);
  ~TNvCustomPanelTitre() override;

  // Whether the button exists; switching one on creates it (its picture
  // loaded, freed again when that fails), off frees it; then the layout.
  bool Bouton(TBouton bouton) const;
  void SetBouton(TBouton bouton, bool present);
  // The button's widget (for maximise, the maximise one); null when absent.
  TNvFlatBoutonImage* BoutonControle(TBouton bouton) const;
  TNvFlatBoutonImage* BoutonRestaurer() const { return FRestaurer; }
  // The maximise button shown when ANormal, the restore button otherwise.
  void AfficherBoutonMaximiser(bool ANormal);
  bool BoutonConfigurationEnabled() const;
  void SetBoutonConfigurationEnabled(bool actif);

  bool BasculeCours() const { return FBascule != nullptr; }
  void SetBasculeCours(bool present);
  TNvFlatBoutonImage* BoutonBasculeCours() const { return FBascule; }
  bool AfficherCoursSelection() const { return FAfficherCoursSelection; }
  void SetAfficherCoursSelection(bool afficher);

  // A new extra button stored under ANom at AIndex (appended when negative
  // or past the end); laid out; the caller sets it up.
  TNvFlatBoutonImage* AjouterBouton(int AIndex, const std::string& ANom);
  void SupprimerBouton(const std::string& ANom);
  // The extra buttons in their order (empty when none).
  std::vector<std::pair<std::string, TNvFlatBoutonImage*>> BoutonsSupplementaires() const;

  const std::string& Caption() const { return FLabel->Caption(); }
  void SetCaption(const std::string& texte);
  TEllipsisLabel* Label() const { return FLabel; }
  // The caption's width plus the label's left plus 4.
  int LargeurTitre() const;
  bool VertAutoSize() const { return FVertAutoSize; }
  void SetVertAutoSize(bool suivre);
  TAlignementVertical VerticalAlignment() const { return FAlignementVertical; }
  void SetVerticalAlignment(TAlignementVertical alignement);
  bool Degrade() const { return FDegrade; }
  void SetDegrade(bool degrade);
  TColor CouleurDebutDegrade() const { return FCouleurDebutDegrade; }
  void SetCouleurDebutDegrade(TColor couleur);
  TColor CouleurFinDegrade() const { return FCouleurFinDegrade; }
  void SetCouleurFinDegrade(TColor couleur);
  // The picture at the band's left, 18 x 18 (a copy of the one given; null
  // or empty removes it). A PNG is drawn over ImageTransparentColor, which
  // then shows nothing, as a bitmap's pixels of that colour.
  const TGraphic* Image() const { return FImage.get(); }
  void SetImage(const TGraphic* AGraphic);
  TColor ImageTransparentColor() const { return FImageTransparentColor; }
  void SetImageTransparentColor(TColor couleur);
  // The picture control; null without a picture.
  TImageBandeau* ControleImage() const { return FControleImage; }

  std::string HintBoutonAide() const { return FHintBoutonAide; }
  void SetHintBoutonAide(const std::string& hint);
  // The help topic of the help button. Setting it gives the help button the
  // sheet's title as hint when the help-tip service is registered and the
  // topic is not empty, and clears the hint otherwise. A click on the help
  // button shows the topic through the service in that case, and fires
  // OnAideClick otherwise.
  const std::string& IdentifiantAide() const { return FIdentifiantAide; }
  void SetIdentifiantAide(const std::string& V);

  TNotifyEvent OnPleinEcranClick, OnMaximiserClick, OnAssistantClick, OnFermerClick, OnConfigurationClick, OnAideClick,
      OnPhotoClick, OnPunaiseClick, OnContactClick, OnBasculeCoursClick;
  TChangementHauteurTitreEvent SurHauteurChange;
  // A double click on the band (its caption included, not its buttons).
  TNotifyEvent OnDblClick;
  // A free reference for the owner.
  void* Information = nullptr;

  // The layout (after a resize and any change of caption, buttons or alignment).
  virtual void Arranger();

  // Hover tracking for an owner that forwards the mouse's moves over the
  // band (band coordinates; a point off the band when the mouse leaves it).
  // The child there becomes the hovered one: the former is told the mouse
  // left, the new one that it entered, and the show-hint pause starts; a
  // shown bubble goes. True when a flat image button lost or gained the
  // hover (the owner then repaints the band); false when nothing changed.
  bool SuivreSouris(int X, int Y);
  QWidget* ControleSurvole() const { return FControleSurvole; }
  // The end of the show-hint pause: the hovered control, visible and with a
  // hint, gets a bubble of HintWindowClass (at most 250 pixels wide) at the
  // mouse, and the hide pause starts. The end of the hide pause releases it.
  void SurPauseMontrerHint();
  void SurPauseCacherHint();
  bool PauseMontrerHintEnCours() const;
  bool PauseCacherHintEnCours() const;
  int IntervallePauseMontrerHint() const;
  int IntervallePauseCacherHint() const;
  // The bubble shown; null when none.
  THintWindow* Bulle() const { return FBulle.get(); }
  TNvHintProprietes& HintProprietes() { return FHintProprietes; }
  TReferenceClasse HintWindowClass = &TNvHintBulle::staticMetaObject;

 protected:
  // The button's picture; null when it cannot be had. For maximise, the
  // restore button's too (second).
  virtual std::unique_ptr<TGraphic> ChargerImageBouton(TBouton bouton);
  // Gives the present button its picture again.
  void RechargerImage(TBouton bouton);

  void FontChanged() override;
  void Paint(TCanvas& canvas) override;
  void resizeEvent(QResizeEvent* evenement) override;
  void changeEvent(QEvent* evenement) override;
  void mouseDoubleClickEvent(QMouseEvent* evenement) override;

 private:
  void Clic(QObject* Sender);
  // The picture control rebuilt from the picture.
  void ConstruireImage();
  TNvFlatBoutonImage* NouveauBouton();
  static void Grouper(TNvFlatBoutonImage* bouton, int groupe);
  void ApresMaximiser(bool creer);

  TNvTransmetteurActivation FTransmetteur;
  TSuiviActivation FSuiviActivation;
  TEllipsisLabel* FLabel;
  TNvFlatBoutonImage* FBoutons[9] = {};
  TNvFlatBoutonImage* FRestaurer = nullptr;
  TNvFlatBoutonImage* FBascule = nullptr;
  std::unique_ptr<std::vector<std::pair<std::string, TNvFlatBoutonImage*>>> FSupplementaires;
  bool FAfficherCoursSelection = true;
  bool FVertAutoSize = true;
  bool FDegrade = true;
  TColor FCouleurDebutDegrade = 0x0000FF;
  TColor FCouleurFinDegrade = 0x008000;
  TAlignementVertical FAlignementVertical = TAlignementVertical::taAlignTop;
  std::string FHintBoutonAide;
  std::string FIdentifiantAide;
  std::unique_ptr<TGraphic> FImage;
  TColor FImageTransparentColor = clFuchsia;
  TImageBandeau* FControleImage = nullptr;
  bool FArrangement = false;
  bool FDestruction = false;
  // Hover tracking and the band's bubble.
  QPointer<QWidget> FControleSurvole;
  QPoint FSouris;
  QTimer* FTimerMontrerHint;
  QTimer* FTimerCacherHint;
  std::unique_ptr<THintWindow> FBulle;
  TNvHintProprietes FHintProprietes;
};

class TNvPanelTitre : public TNvCustomPanelTitre {
 public:
  using TNvCustomPanelTitre::TNvCustomPanelTitre;
};

class TNvSkinCustomPanelTitre : public TNvCustomPanelTitre, public TAvecSkinnable {
 public:
  explicit TNvSkinCustomPanelTitre(QWidget* parent = nullptr);
  ~TNvSkinCustomPanelTitre() override;

 protected:
  // The pictures reloaded from the skin (help, close, configuration, full
  // screen, contact, photo, pin, assistant).
  virtual void InitialiserSkinData(TNvbsSkinData* ASkinData);
  // The skin's named image of the button's name once skinned; the resource before.
  std::unique_ptr<TGraphic> ChargerImageBouton(TBouton bouton) override;
  // The font's name, size, colour and style from the skin's font, each only when different.
  void PoliceDepuisSkin(TNvbsSkinData* ASkinData, int indice);

  bool event(QEvent* evenement) override;
};

enum class EnumTypeTitre : uint8_t { TT_Principal, TT_Secondaire };

class TNvSkinPanelTitre : public TNvSkinCustomPanelTitre {
 public:
  explicit TNvSkinPanelTitre(QWidget* parent = nullptr) : TNvSkinCustomPanelTitre(parent) {}
  EnumTypeTitre TypeTitre() const { return FTypeTitre; }
  void SetTypeTitre(EnumTypeTitre type);

 protected:
  void InitialiserSkinData(TNvbsSkinData* ASkinData) override;

 private:
  EnumTypeTitre FTypeTitre = EnumTypeTitre::TT_Principal;
};

class TNvSkinPanelTitreDlg : public TNvSkinCustomPanelTitre {
 public:
  explicit TNvSkinPanelTitreDlg(QWidget* parent = nullptr);
  bool Active() const { return FActive; }
  void SetActive(bool actif);

 protected:
  void InitialiserSkinData(TNvbsSkinData* ASkinData) override;

 private:
  bool FActive = true;
};

}  // namespace kc::ui
