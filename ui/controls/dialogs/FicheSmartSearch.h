#pragma once
// The search window of the skinned list: a rounded skinned form holding
// only a smart search edit (SmartSearch.h), opened modally by
// TFicheSmartSearch::OuvrirFicheSmartSearch, which answers the modal result
// (1 after Enter, 2 after Escape, 0 when closed otherwise) and, on 1, the
// entry chosen. The first press in the edit clears its initial text (no
// search); the form sees Enter and Escape before the edit does.

#include <QPointer>
#include <QRect>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/controls/Evenements.h"
#include "ui/controls/FormArrondie.h"
#include "ui/controls/SmartSearch.h"

class QEventLoop;

namespace kc::ui {

class TNvPngImage;

struct TSmartSearchSettings {
  std::string FCaption;
  std::string FInitText;
  TNotifyEvent FOnItemSelected;
  TDropDownDrawItemEvent FOnDropDownDrawItem;
  int FDropDownItemHeight = 0;
  int FDropDownCount = 0;
  // Everything empty, the default caption and initial text.
  void SetDefault();
};

class TFicheSmartSearch : public TNvSkinFormArrondie {
 public:
  explicit TFicheSmartSearch(QWidget* parent = nullptr);
  ~TFicheSmartSearch() override;

  static int OuvrirFicheSmartSearch(const std::vector<TStringItem>& AElements, const TRect& ARect,
                                    TStringItem& AResultat, const TSmartSearchSettings& ASettings);

  TNvbsSkinSmartSearch* SmartSearch() const { return FSmartSearch; }
  bool EffacerAuPremierClic() const { return FEffacerAuPremierClic; }
  // Shows the form modally until Enter, Escape or its closing.
  int ShowModal();
  int ModalResult() const { return FModalResult; }
  // Where the form shows: once set, every show puts it there rather than
  // where a rounded form first shows (the centre of the screen).
  void SetRectangleDemande(const QRect& ARect) { FRectangleDemande = ARect; }

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  void closeEvent(QCloseEvent* evenement) override;
  void showEvent(QShowEvent* evenement) override;

 private:
  void Terminer(int resultat);
  TNvbsSkinSmartSearch* FSmartSearch;
  std::unique_ptr<TNvPngImage> FImage;
  bool FEffacerAuPremierClic = true;
  int FModalResult = 0;
  QPointer<QEventLoop> FBoucle;
  std::optional<QRect> FRectangleDemande;
};

}  // namespace kc::ui
