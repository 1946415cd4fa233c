#pragma once
// TNvControleOngletsEtAffichages: the navigation strip of the main windows:
// the tabs of one work group, coloured from its colour set, and inside the
// current tab one small image button per visible display; a 15-pixel band
// along the bottom marks the current display and the hovered one with a
// triangle. Choosing a button activates its display (OnAffichageActivate).
// After a tab is activated by a click, the buttons appear one after the
// other, 10 ms apart; while they are being placed every activation is
// refused (TNvControleCollectionAffichage::PlacementEnCours).

#include <vector>

#include "ui/controls/FlatBoutonImage.h"
#include "ui/widgets/navigation/ControleCollectionAffichage.h"
#include "ui/widgets/navigation/NiveauxAffichage.h"

namespace kc::ui {

class TNvControleOngletsEtAffichages;

// The flat image button of the displays (no realignment of the strip when
// many are placed: Qt's layouts are not involved).
class TNvFlatBoutonImageOptim : public TNvFlatBoutonImage {
 public:
  using TNvFlatBoutonImage::TNvFlatBoutonImage;
  // The position of its display in the tab's collection.
  int Tag = 0;
};

// A tab of the strip: wider when current, to hold its display buttons.
class TGraphicOnglet : public TGraphicTab {
 public:
  TGraphicOnglet(TNvControleOngletsEtAffichages* AControle, TObjetAffichage* AObjet);

  TOnglet* Onglet() const;
  // The caption's own need (the tab strip's rule).
  int TailleLibelle(int AMode) { return TGraphicTab::TailleNecessaire(AMode); }
  // Current and enabled: the caption's need + 18 per visible display, plus 10
  // per display and 10 when there is any; otherwise at least 2 x MargeTexte +
  // RayonCourbure.
  int TailleNecessaire(int AMode) override;
  // The current tab answers only on its caption part.
  bool Contient(const QPoint& APoint) const override;
  TColor CouleurSurvol() const override;
  QPoint PositionLibelle() const override;
  QPoint PositionMenu() const override;

 protected:
  void Dessiner(TCanvas& canvas) override;

 private:
  TNvControleOngletsEtAffichages* Bande() const;
};

class TNvControleOngletsEtAffichages : public TNvControleCollectionAffichage {
 public:
  explicit TNvControleOngletsEtAffichages(QWidget* AOwner = nullptr);
  ~TNvControleOngletsEtAffichages() override;

  // Shows the tabs of a work group, in its colours.
  void SetOnglets(TOnglets* AOnglets);
  TOnglets* GetOnglets() const { return static_cast<TOnglets*>(Collection()); }
  TGroupeDeTravail* GroupeDeTravail() const { return FGroupe; }
  void SetHauteurOnglet(int AValeur) override;

  TNotifyActionObjetAffichage OnAffichageActivate;

  void PageActivate(TGraphicTab* AOnglet, bool AImmediat) override;
  void Actualiser(bool AStructureInchangee) override;
  void CreerBoutons(TGraphicTab* AOnglet, bool AImmediat);
  void PlacerBoutons(TGraphicTab* AOnglet, bool AImmediat);
  // The first button that is down, or null.
  TNvFlatBoutonImageOptim* BoutonCourant() const;
  TNvFlatBoutonImageOptim* BoutonDeLAffichage(const TAffichage* AAffichage) const;
  const std::vector<TNvFlatBoutonImageOptim*>& Boutons() const { return FBoutons; }
  TNvFlatBoutonImageOptim* BoutonSurvol() const { return FBoutonSurvol; }
  // From a tab's activation until the current display's button is placed.
  bool Bascule() const { return FBascule; }

 protected:
  TGraphicTab* CreerOnglet(TObjetAffichage* AObjet) override;
  void SetCouleursPolices() override;
  void LibererOnglets() override;
  void ApresOrdreZ() override;
  void ModeLibelleChange() override;
  void EnabledChange() override;
  void Paint(TCanvas& canvas) override;

 private:
  void LibererBoutons();
  void BoutonClique(QObject* ASender);
  void BoutonEntree(QObject* ASender);
  void BoutonSortie(QObject* ASender);
  void InvaliderColonne(const TNvFlatBoutonImageOptim* ABouton);
  // The triangle under a button, in the group's CouleurFoncee.
  void DessinerTriangle(TCanvas& canvas, const TNvFlatBoutonImageOptim& ABouton, TColor ACouleur);

  TGroupeDeTravail* FGroupe = nullptr;
  std::vector<TNvFlatBoutonImageOptim*> FBoutons;
  bool FBascule = false;
  TNvFlatBoutonImageOptim* FBoutonSurvol = nullptr;
};

}  // namespace kc::ui
