#pragma once
// The dialog box: the modal window every message box, check-box box,
// countdown box and editor preview is built on. A frameless QDialog with a
// rounded outline (radius 8, a 2-pixel border painted inside its 8-pixel
// border, the window's mask), a title band at the top (caption; help,
// configuration and close buttons), a content panel that hosts one content
// frame, and a row of standard buttons at the bottom chosen among fifteen
// kinds (TNvBDBouton). ShowModal answers the modal result of the kind that
// closed the box: a row button (its click handler first), Escape or the
// band's close button (the escape kind: cancel, else no to all, else no,
// else close, which answers OK).
//  - Sizes: the content size (ClientWidth, ClientHeight) leaves out the
//    band (its bottom + 4), the button row (30 + 4) and the content panel's
//    border when it has rounded corners; without a frame the content is 300
//    x 100, with one the frame's size. The row's buttons take the width
//    they ask for their caption, right-aligned in ascending kind order,
//    touching with a skin and 2 pixels apart without; the box is at least
//    the row's width + 16 wide.
//  - A press on the body or the band moves the window; on a Resizeable box
//    ZoneRedimensionnement gives the edge a press resizes.
//  - TNvCustomSkinBoiteDeDialogue takes its colours from its skin
//    (CouleurLight, border CouleurFoncee) and a dialog band active with the
//    window.

#include <QDialog>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <type_traits>

#include "ui/controls/Arrondi.h"
#include "ui/controls/Evenements.h"
#include "ui/controls/FormArrondie.h"
#include "ui/controls/Frame.h"
#include "ui/controls/skin/CompagnonsSkinnables.h"

namespace kc::ui {

class TNvbsSkinButton;
class TNvCustomPanelTitre;
class TNvSkinPanelTitreDlg;
class TPanneauBase;

enum class TNvBDBouton : uint8_t {
  NvBAucun,
  NvBYes,
  NvBYesToAll,
  NvBNo,
  NvBNoToAll,
  NvBCancel,
  NvBOK,
  NvBRetry,
  NvBVoirDonnees,
  NvBExtraireDonnees,
  NvBFermer,
  NvBCreer,
  NvBInterrompre,
  NvBExporter,
  NvBRappErr,
  NvBSuppression,
};
inline constexpr int NombreBoutonsBD = 16;

// A set of kinds: bit i for ordinal i (bit 0 is never a button).
using TNvBDBoutons = uint16_t;
constexpr TNvBDBoutons BoutonsBD(std::initializer_list<TNvBDBouton> boutons) {
  TNvBDBoutons ensemble = 0;
  for (TNvBDBouton b : boutons) ensemble |= static_cast<TNvBDBoutons>(1u << static_cast<int>(b));
  return ensemble;
}
constexpr bool Contient(TNvBDBoutons ensemble, TNvBDBouton bouton) {
  return (ensemble >> static_cast<int>(bouton)) & 1u;
}

// The caption of a kind's button (empty for NvBAucun), in the interface language.
std::string CaptionBoutonBD(TNvBDBouton bouton);
// The modal result a box closed by that kind answers (0 for NvBAucun, NvBCreer, NvBInterrompre).
int BoutonVersModalResult(TNvBDBouton bouton);

// A content frame's class: how to create one in a parent.
struct TNvCustomFrameClass {
  TNvCustomFrame* (*Creer)(QWidget* parent) = nullptr;
  explicit operator bool() const { return Creer != nullptr; }
  bool operator==(const TNvCustomFrameClass&) const = default;
};
// The class of frame T (a skinned frame is made through TNvSkinFrame::Creer).
template <class T>
TNvCustomFrameClass ClasseCadre() {
  return {+[](QWidget* parent) -> TNvCustomFrame* {
    if constexpr (std::is_base_of_v<TNvSkinFrame, T>)
      return TNvSkinFrame::Creer<T>(parent);
    else
      return new T(parent);
  }};
}

class TNvCustomBoiteDeDialogue : public QDialog, public TAvecArrondi, public TAvecSkinnable {
 public:
  // Builds the box (Initialiser): the buttons, the caption, the skin data
  // (may be null), the content frame's class (may be none).
  TNvCustomBoiteDeDialogue(QWidget* AOwner, TNvBDBoutons ABoutons, const std::string& ACaption,
                           TNvbsSkinData* ASkinData, TNvCustomFrameClass AClasseCadre);
  explicit TNvCustomBoiteDeDialogue(QWidget* AOwner = nullptr)
      : TNvCustomBoiteDeDialogue(AOwner, 0, "", nullptr, {}) {}
  ~TNvCustomBoiteDeDialogue() override;

  // exec(), then the modal result of the kind that closed the box.
  int ShowModal();
  // Shows the box; here modally (ShowModal's answer).
  virtual int Afficher();

  TNvBDBoutons Boutons() const { return FBoutons; }
  // Rebuilds the button row (NvBAucun dropped).
  void SetBoutons(TNvBDBoutons ABoutons);
  // The handler a kind's click runs before the box closes; ignored for NvBAucun.
  void SetOnBoutonClick(TNvBDBouton ATypeBouton, const TNotifyEvent& AOnBoutonClick);
  // The kind's button; null when it is not in the row.
  TNvbsSkinButton* Bouton(TNvBDBouton ATypeBouton) const;
  // The focus to that button, else to the button panel.
  void DonnerFocusBouton(TNvBDBouton ATypeBouton);
  // The kind recorded by the last closing (NvBAucun when none).
  TNvBDBouton BoutonFermeture() const { return FBoutonFermeture; }
  // The row's width as computed for the set (1 + the buttons, + 2 each without skin).
  int LargeurRangee() const { return FLargeurRangee; }

  // The content size (see above).
  int ClientWidth() const;
  void SetClientWidth(int valeur);
  int ClientHeight() const;
  void SetClientHeight(int valeur);
  // Sizes the box to its content frame (300 x 100 without one).
  void AjusterTailleAuCadre();

  // The content frame's class; none when there is no frame. Setting it
  // replaces the frame; a class whose instance is not a TNvFrame raises
  // EInvalidCast (the box keeps no frame).
  TNvCustomFrameClass ClassOfCadre() const { return FClasseCadre; }
  void SetClassOfCadre(TNvCustomFrameClass AClasse);
  TNvCustomFrame* Cadre() const { return FCadre; }

  std::string Caption() const;
  void SetCaption(const std::string& ACaption);
  bool Aide() const;
  void SetAide(bool present);
  bool Configuration() const;
  void SetConfiguration(bool present);
  bool BoutonFermerTitre() const;
  void SetBoutonFermerTitre(bool present);
  bool Resizeable() const { return FResizeable; }
  void SetResizeable(bool valeur) { FResizeable = valeur; }

  // An extra button of the band (appended when AIndex is negative or past the end).
  QWidget* AjouterBoutonTitre(int AIndex, const std::string& ANom);
  void SupprimerBoutonTitre(const std::string& ANom);

  TNvCustomPanelTitre* PanelTitre() const { return FTitre; }
  TNvCustomPanelArrondi* PanelContenu() const { return FContenu; }
  TPanneauBase* PanelBoutons() const { return FPanelBoutons; }
  // The content panel's border (inside it, around the frame).
  int LargeurBordureContenu() const { return FLargeurBordureContenu; }
  void SetLargeurBordureContenu(int largeur);

  TColor Color() const { return FCouleur; }
  // The box's colour (and the background of the panels that follow it).
  void SetColor(TColor couleur);

  // On a Resizeable box, the edge of a point of the client area (origin
  // inside the 8-pixel border; the band at its top) that a press resizes;
  // TZoneForme::Client when none (or when not Resizeable).
  TZoneForme ZoneRedimensionnement(QPoint APointClient) const;
  // The bottom-right square in which the box is sized from its corner (client coordinates).
  QRect RectangleGrip() const { return FGrip; }

  // The first dialog box among the control's parents; null when none.
  static TNvCustomBoiteDeDialogue* BoiteDeDialogueParente(QWidget* AControle);

  TNotifyEvent OnBoutonAideTitreClick, OnBoutonFermerTitreClick, OnBoutonConfigutationTitreClick;

  static constexpr int LargeurBord = 8;

 protected:
  // The band given by a subclass (TNvSkinPanelTitreDlg), or null for a plain one.
  TNvCustomBoiteDeDialogue(QWidget* AOwner, TNvBDBoutons ABoutons, const std::string& ACaption,
                           TNvbsSkinData* ASkinData, TNvCustomFrameClass AClasseCadre, TNvCustomPanelTitre* ATitre);
  // On a skin's arrival: the button row adjusted.
  virtual void InitialiserSkinData(TNvbsSkinData* ASkinData);
  // The resize pass: grip, band, content and button panels, mask.
  void Redimensionner();
  void PlacerBoutons();
  bool AvecSkin();

  bool event(QEvent* evenement) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  void paintEvent(QPaintEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;
  void keyPressEvent(QKeyEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;

 private:
  void Initialiser(TNvBDBoutons ABoutons, const std::string& ACaption, TNvbsSkinData* ASkinData,
                   TNvCustomFrameClass AClasseCadre);
  void AjusterPanelBoutons();
  void ClicBouton(QObject* Sender);
  void ClicFermerTitre(QObject*);
  void ClicAideTitre(QObject*);
  void ClicConfigurationTitre(QObject*);
  void HauteurTitreChange(QObject*, int ancienne, int nouvelle);
  void FermerParEchap();
  TNvBDBouton BoutonEchap() const;
  int HauteurTitre() const;
  int HauteurRangee() const;
  int BordureContenu() const;

  TNvCustomPanelTitre* FTitre;
  TNvCustomPanelArrondi* FContenu = nullptr;
  TNvCustomFrame* FCadre = nullptr;
  TNvCustomFrameClass FClasseCadre;
  TPanneauBase* FPanelBoutons = nullptr;
  TNvBDBoutons FBoutons = 0;
  int FLargeurRangee = 0;
  std::array<TNvbsSkinButton*, NombreBoutonsBD> FBoutonControle{};
  std::array<int, NombreBoutonsBD> FLargeurBouton{};
  std::array<TNotifyEvent, NombreBoutonsBD> FOnBoutonClick{};
  std::array<bool, NombreBoutonsBD> FBoutonActif{};
  std::array<std::string, NombreBoutonsBD> FCaptionBouton;
  TNvBDBouton FBoutonFermeture = TNvBDBouton::NvBAucun;
  TColor FCouleur = 0;
  TRegionArrondi FRegion;
  QRect FGrip;
  int FLargeurVScroll = 0;
  int FHauteurHScroll = 0;
  int FLargeurBordureContenu = 0;
  bool FResizeable = false;
  bool FCalculHauteur = false;
  bool FCalculLargeur = false;
  bool FConstruite = false;
  bool FCadreLibre = false;
};

class TNvBoiteDeDialogueGenerale : public TNvCustomBoiteDeDialogue {
 public:
  using TNvCustomBoiteDeDialogue::TNvCustomBoiteDeDialogue;
};

class TNvCustomSkinBoiteDeDialogue : public TNvBoiteDeDialogueGenerale {
 public:
  TNvCustomSkinBoiteDeDialogue(QWidget* AOwner, TNvBDBoutons ABoutons, const std::string& ACaption,
                               TNvbsSkinData* ASkinData, TNvCustomFrameClass AClasseCadre);
  explicit TNvCustomSkinBoiteDeDialogue(QWidget* AOwner = nullptr)
      : TNvCustomSkinBoiteDeDialogue(AOwner, 0, "", nullptr, {}) {}

  TNvSkinPanelTitreDlg* Titre() const;

 protected:
  // The skin's CouleurLight as the box's colour, CouleurFoncee as its
  // border, the buttons placed again.
  void InitialiserSkinData(TNvbsSkinData* ASkinData) override;
  bool event(QEvent* evenement) override;

 private:
  void AppliquerCouleursSkin(TNvbsSkinData* ASkinData);
};

class TNvSkinBoiteDeDialogue : public TNvCustomSkinBoiteDeDialogue {
 public:
  using TNvCustomSkinBoiteDeDialogue::TNvCustomSkinBoiteDeDialogue;
};

}  // namespace kc::ui
