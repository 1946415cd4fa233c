/*
 * Wraps one search edit in a skinned form and runs it as a blocking call. OuvrirFicheSmartSearch
 * has the skin manager create the form, copies the settings and entries into the edit, then calls
 * ShowModal, which waits in a local event loop. Enter and Escape arrive through an event filter on
 * the edit and go to Terminer, which records the result and quits that loop; closing the window
 * quits it too, but leaves the result alone. FBoucle points to the loop only during the wait, so
 * both places that quit it test it first.
 */
#include "ui/controls/dialogs/FicheSmartSearch.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QImage>
#include <QKeyEvent>
#include <QShowEvent>
#include <QVBoxLayout>

#include "app/MessagesSimples.h"
#include "app/langue/ChainesRessources.h"
#include "core/object/DictionnaireExtensions.h"
#include "ui/controls/Graphique.h"
#include "ui/controls/skin/GestionSkin.h"

namespace kc::ui {

// The reset also drops both handlers and puts the row height and count at 0, so it has to come
// before the two texts are filled in.
void TSmartSearchSettings::SetDefault() {
  *this = {};
  FCaption = rs::SmartSearch_RS_ADefaultCaption();
  FInitText = rs::SmartSearch_RS_ADefaultTextInit();
}

TFicheSmartSearch::TFicheSmartSearch(QWidget* parent) : TNvSkinFormArrondie(parent) {
  SetCaption(rs::SmartSearch_RS_ADefaultCaption());
  SetAide(false);
  SetConfiguration(false);
  SetFermer(true);
  setMinimumSize(100, 60);
  auto* disposition = new QVBoxLayout(Client());
  disposition->setContentsMargins(3, 3, 3, 3);
  FSmartSearch = new TNvbsSkinSmartSearch(Client());
  QFont police = FSmartSearch->font();
  police.setFamily(QStringLiteral("Arial"));
  FSmartSearch->setFont(police);
  FSmartSearch->SetDropDownItemHeight(20);
  FSmartSearch->SetDropDownCount(4);
  FSmartSearch->ResolvePosition = true;
  disposition->addWidget(FSmartSearch);
  FSmartSearch->installEventFilter(this);
  Client()->resize(533, 26);
  // The title band shows the first of the picture's six frames.
  TNvPngImage strip;
  // The frames lie side by side: a strip 96 wide gives a frame 16 wide. FImage keeps the cropped
  // copy as long as the form, because SetImage receives a bare pointer. Without the resource
  // FImage stays null.
  if (strip.ChargerRessource("SystemeRechercher") && !strip.Image().isNull()) {
    FImage = std::make_unique<TNvPngImage>();
    const QImage& image = strip.Image();
    FImage->Image() = image.copy(0, 0, image.width() / 6, image.height());
    SetImage(FImage.get());
  }
}

TFicheSmartSearch::~TFicheSmartSearch() = default;

bool TFicheSmartSearch::eventFilter(QObject* objet, QEvent* evenement) {
  if (objet == FSmartSearch) {
    // The flag falls with the first press, so later clicks keep what was typed. The press itself
    // is not swallowed here.
    if (evenement->type() == QEvent::MouseButtonPress && FEffacerAuPremierClic) {
      FEffacerAuPremierClic = false;
      FSmartSearch->EcrireTexte(QString());
    }
    if (evenement->type() == QEvent::KeyPress) {
      // Seen before the edit, which handles the key too.
      const int touche = static_cast<QKeyEvent*>(evenement)->key();
      // Quitting does not leave the loop on the spot: exec returns once this event has been dealt
      // with.
      if (touche == Qt::Key_Return || touche == Qt::Key_Enter) Terminer(mrOk);
      if (touche == Qt::Key_Escape) Terminer(mrCancel);
    }
  }
  return TNvSkinFormArrondie::eventFilter(objet, evenement);
}

void TFicheSmartSearch::Terminer(int resultat) {
  FModalResult = resultat;
  if (FBoucle) FBoucle->quit();
}

void TFicheSmartSearch::closeEvent(QCloseEvent* evenement) {
  if (FBoucle) FBoucle->quit();
  TNvSkinFormArrondie::closeEvent(evenement);
}

void TFicheSmartSearch::showEvent(QShowEvent* evenement) {
  TNvSkinFormArrondie::showEvent(evenement);
  // Must follow the base handler, whose own placement would otherwise win.
  if (FRectangleDemande) setGeometry(*FRectangleDemande);
}

int TFicheSmartSearch::ShowModal() {
  // Cleared at each opening, so that closing the window cannot return the answer of an earlier
  // one.
  FModalResult = mrNone;
  setWindowModality(Qt::ApplicationModal);
  show();
  activateWindow();
  FSmartSearch->setFocus();
  QEventLoop boucle;
  FBoucle = &boucle;
  boucle.exec();
  FBoucle = nullptr;
  FSmartSearch->Fenetre()->Cacher();
  hide();
  return FModalResult;
}

int TFicheSmartSearch::OuvrirFicheSmartSearch(const std::vector<TStringItem>& AElements, const TRect& ARect,
                                              TStringItem& AResultat, const TSmartSearchSettings& ASettings) {
  const Intf<IGestionSkin> gestion = TSingletonDictionnaireExtensions::Get<IGestionSkin>();
  // The cast relies on CreerFicheSkinnee returning the very object the lambda built.
  std::unique_ptr<TFicheSmartSearch> fiche(static_cast<TFicheSmartSearch*>(
      gestion->CreerFicheSkinnee([](QWidget* owner) { return new TFicheSmartSearch(owner); }, nullptr, 1)));
  TNvbsSkinSmartSearch* edit = fiche->SmartSearch();
  edit->EcrireTexte(QString::fromStdString(ASettings.FInitText));
  fiche->SetResizeable(true);
  fiche->SetCaption(ASettings.FCaption);
  edit->OnItemSelected = ASettings.FOnItemSelected;
  edit->OnDropDownDrawItem = ASettings.FOnDropDownDrawItem;
  edit->SetDropDownItemHeight(ASettings.FDropDownItemHeight);
  edit->SetDropDownCount(ASettings.FDropDownCount);
  edit->Elements() = AElements;
  fiche->SetRectangleDemande(QRect(ARect.Left, ARect.Top, ARect.Width(), ARect.Height()));
  fiche->setGeometry(ARect.Left, ARect.Top, ARect.Width(), ARect.Height());
  const int resultat = fiche->ShowModal();
  // Read while the form, which holds the edit, still exists. Any result but mrOk overwrites the
  // caller's entry with an empty one.
  AResultat = resultat == mrOk ? edit->ElementChoisi() : TStringItem{};
  return resultat;
}

}  // namespace kc::ui
