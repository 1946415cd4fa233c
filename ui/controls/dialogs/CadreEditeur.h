#pragma once
// The rich-text frame and the help box that shows one.
//  - TNvSkinCadreEditeur: a skinned frame over a QTextEdit holding Qt rich
//    text (HTML, TexteRiche): read-only, without caret or selection, in
//    visualisation mode; editable in conception mode. The editor's own
//    scroll bars are off; the skin's (elements "vscrollbar" and
//    "hscrollbar", 18 pixels along the right and bottom edges) show when the
//    document is taller than the frame (both together), drive the editor's
//    offsets and follow them. The page format keeps the page's size and
//    margins in pixels; the frame, or the dialog box around it for the box
//    kinds (TypeEditeur), takes the page's size. FichierRTF names a help
//    sheet among the program's resources (FichesAide.h): its text and page
//    are loaded; a name holding a path separator or "..", or one without a
//    readable sheet, is refused and reads back empty, the content kept.
//  - Links: a click on a link opens it only when it starts with "http://"
//    or "https://" (any case), through the link opener (the desktop's
//    browser by default); any other link is ignored.
//  - TNvMrFicheEditeur: a dialog box with one Fermer button whose content is
//    such a frame (kind NvAide); in conception mode a borderless edit in the
//    title band lets the title be edited, written back on the return to
//    visualisation.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ui/controls/Frame.h"
#include "ui/controls/dialogs/BoiteDeDialogue.h"

class QLineEdit;
class QTextEdit;

namespace kc::ui {

class TNvbsSkinScrollBar;

enum class TNvModeEditeur : uint8_t { NvMVisualisation, NvMConception };
enum class TNvTypeEditeur : uint8_t { NvAucun, NvBoite, NvInformation, NvConfirmation, NvAide };

// A page: its size and margins, in pixels.
struct TFormatPage {
  int Largeur = 0;
  int Hauteur = 0;
  int MargeGauche = 0;
  int MargeHaut = 0;
  int MargeDroite = 0;
  int MargeBas = 0;
  bool operator==(const TFormatPage&) const = default;
};
// Whether a link is one the frames open: it starts with "http://" or "https://".
bool LienOuvrable(std::string_view ALien);
// What opens the links; answers the previous one. Empty: the desktop's browser.
using TOuvreurLiens = std::function<void(const std::string&)>;
TOuvreurLiens SetOuvreurLiens(TOuvreurLiens AOuvreur);

class TNvSkinCadreEditeur : public TNvSkinFrame {
 public:
  static constexpr int LargeurScrollBar = 18;

  explicit TNvSkinCadreEditeur(QWidget* parent = nullptr, TNvbsSkinData* ASkinData = nullptr);
  ~TNvSkinCadreEditeur() override;

  QTextEdit* Editeur() const { return FEditeur; }
  TNvbsSkinScrollBar* ScrollBarHor() const { return FScrollBarHor; }
  TNvbsSkinScrollBar* ScrollBarVert() const { return FScrollBarVert; }

  TNvModeEditeur Mode() const { return FMode; }
  void SetMode(TNvModeEditeur AMode);
  TNvTypeEditeur TypeEditeur() const { return FTypeEditeur; }
  void SetTypeEditeur(TNvTypeEditeur AType) { FTypeEditeur = AType; }
  const std::string& FichierRTF() const { return FFichierRTF; }
  void SetFichierRTF(const std::string& ANom);

  // The page format, the page being the frame's size; writing it sizes the
  // frame (or its box) to the page.
  TFormatPage FormatPage() const;
  void SetFormatPage(const TFormatPage& APage);
  std::string TexteRiche() const;
  void SetTexteRiche(const std::string& AHtml);

  // Set on the frames a translatable-text editor previews with.
  bool Apercu() const { return FApercu; }
  void SetApercu(bool AApercu) { FApercu = AApercu; }

 protected:
  void InitialiserSkinData(TNvbsSkinData* ASkinData) override;
  void resizeEvent(QResizeEvent* evenement) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  void FrameResize();
  void TaillerEditeur(QSize taille);
  void AjusterAPage();
  void AppliquerMarges();
  void AjusterScrollBars();
  void SuivreEditeur();
  void EditeurChangeCursorPos();
  void EditeurHyperLinkEvent(const std::string& ALien);
  void FScrollBarHorChange(int position);
  void FScrollBarVertChange(int position);
  int HauteurDocument() const;

  QTextEdit* FEditeur;
  TNvbsSkinScrollBar* FScrollBarHor;
  TNvbsSkinScrollBar* FScrollBarVert;
  TNvModeEditeur FMode = TNvModeEditeur::NvMVisualisation;
  TNvTypeEditeur FTypeEditeur = TNvTypeEditeur::NvAucun;
  std::string FFichierRTF;
  TFormatPage FFormatPage;
  int FDerniereHauteur = 1;
  bool FGardeHor = false;
  bool FGardeVert = false;
  bool FApercu = false;
  bool FEnRedimensionnement = false;
  bool FEnAjustement = false;
};

class TNvMrFicheEditeur : public TNvSkinBoiteDeDialogue {
 public:
  // The box with [NvBFermer], no caption, a rich-text frame of kind NvAide;
  // then the mode, then the sheet when a name is given.
  TNvMrFicheEditeur(QWidget* AOwner, const std::string& ANomFichier, TNvbsSkinData* ASkinData,
                    TNvModeEditeur AMode);
  ~TNvMrFicheEditeur() override;

  TNvSkinCadreEditeur* CadreEditeur() const;
  TNvModeEditeur Mode() const { return FMode; }
  void SetMode(TNvModeEditeur AMode);
  // The title: the band's edit in conception mode, the band's caption
  // otherwise; written to both, then the box sized to its frame.
  std::string Caption() const;
  void SetCaption(const std::string& ACaption);
  // The title's edit; null in visualisation mode.
  QLineEdit* EditTitre() const { return FEditTitre.get(); }

 protected:
  void resizeEvent(QResizeEvent* evenement) override;
  // The focus to Fermer, then the content repainted.
  void showEvent(QShowEvent* evenement) override;

 private:
  void PlacerEditTitre();

  TNvModeEditeur FMode = TNvModeEditeur::NvMVisualisation;
  // A child of the title band, freed here first.
  std::unique_ptr<QLineEdit> FEditTitre;
};

}  // namespace kc::ui
