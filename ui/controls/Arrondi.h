#pragma once
// The outline of a control: a region (the control's rectangle), an optional
// border of a chosen width painted along it in a colour that depends on
// whether the control is enabled, and a corner radius and set of rounded
// corners that controls inherit from their container.
//  - TNvCustomArrondi is the outline, a companion owned by its control.
//  - IArrondissable is how containers and children reach each other's
//    outline without knowing their classes: a control implements it by
//    forwarding to its outline (TAvecArrondi does so), and is found with
//    dynamic_cast.
//  - The radius and the corners are stored, inherited and propagated; they do
//    not shape the region, which stays the rectangle. No window mask is set:
//    the border is painted along the control's frame by its own painting, and
//    InvalidateNC is a repaint.
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>

#include "core/base/Guid.h"
#include "model/Couleur.h"
#include "ui/controls/Canevas.h"
#include "ui/controls/CouleurActive.h"

class QWidget;

namespace kc::ui {

enum TCoinsArrondisKind : uint8_t { akHautGauche, akBasGauche, akHautDroit, akBasDroit };
// A set of corners: bit n for the n-th kind.
using TCoinsArrondis = uint8_t;

constexpr TCoinsArrondis Coins(std::initializer_list<TCoinsArrondisKind> coins) {
  TCoinsArrondis ensemble = 0;
  for (TCoinsArrondisKind coin : coins) ensemble |= static_cast<TCoinsArrondis>(1u << coin);
  return ensemble;
}
// Every corner but the top left.
inline constexpr TCoinsArrondis kCoinsArrondisDefaut = Coins({akBasGauche, akHautDroit, akBasDroit});

// A region as the outline computes it: a rectangle, or none yet.
using TRegionArrondi = std::optional<TRect>;

struct IArrondissable {
  static constexpr TGUID IID = TGUID::Parse("{0DFAF31E-B697-40A4-917B-A68180A263B6}");

  virtual int GetRayonCourbure() const = 0;
  virtual void SetRayonCourbure(int rayon) = 0;
  virtual bool GetParentRayonCourbure() const = 0;
  virtual void SetParentRayonCourbure(bool suivre) = 0;
  virtual TCoinsArrondis GetCoinsArrondis() const = 0;
  virtual void SetCoinsArrondis(TCoinsArrondis coins) = 0;
  virtual bool GetParentCoinsArrondis() const = 0;
  virtual void SetParentCoinsArrondis(bool suivre) = 0;
  virtual bool GetBordure() const = 0;
  virtual void SetBordure(bool bordure) = 0;
  virtual uint32_t GetLargeurBordure() const = 0;
  virtual void SetLargeurBordure(uint32_t largeur) = 0;
  virtual TNvCouleurActive* GetCouleurBordure() const = 0;
  virtual void SetCouleurBordure(TNvCouleurActive* couleur) = 0;
  virtual bool GetMAJRegion() const = 0;
  virtual void SetMAJRegion(bool aRefaire) = 0;
  // Paints the outline from the control's painting (see TNvCustomArrondi).
  virtual void AppliquerArrondis(bool pourContour, TCanvas& canvas, TRegionArrondi& region, const TRect& rect,
                                 bool paint) = 0;
  // The control's frame repainted.
  virtual void InvalidateNC() = 0;

 protected:
  ~IArrondissable() = default;
};

// The control's outline, if it has one.
IArrondissable* Arrondissable(QWidget* controle);

class TNvCustomArrondi : public IArrondissable {
 public:
  // Radius 8, every corner but the top left, no border, border width 2,
  // border colour B3B3B3 in both states, following the parent's radius and
  // corners, region to rebuild. parent: the control served (not owned).
  explicit TNvCustomArrondi(QWidget* parent);
  TNvCustomArrondi(const TNvCustomArrondi&) = delete;
  TNvCustomArrondi& operator=(const TNvCustomArrondi&) = delete;
  virtual ~TNvCustomArrondi();

  // Nothing when equal. Otherwise the radius is stored and given to the
  // outlined descendants that follow their parent's radius; the control
  // stops following its parent's unless the nearest outlined ancestor has
  // that radius (so a descendant given its ancestor's radius goes on
  // following); the region is marked and the control repainted.
  int GetRayonCourbure() const override { return FRayonCourbure; }
  void SetRayonCourbure(int rayon) override;
  // True: takes the radius of the nearest outlined ancestor (if any), marks
  // the region and repaints.
  bool GetParentRayonCourbure() const override { return FParentRayonCourbure; }
  void SetParentRayonCourbure(bool suivre) override;
  // As for the radius, with the corners.
  TCoinsArrondis GetCoinsArrondis() const override { return FCoinsArrondis; }
  void SetCoinsArrondis(TCoinsArrondis coins) override;
  bool GetParentCoinsArrondis() const override { return FParentCoinsArrondis; }
  void SetParentCoinsArrondis(bool suivre) override;
  // Nothing when equal; otherwise store, mark the region, repaint.
  bool GetBordure() const override { return FBordure; }
  void SetBordure(bool bordure) override;
  uint32_t GetLargeurBordure() const override { return FLargeurBordure; }
  void SetLargeurBordure(uint32_t largeur) override;
  // The owned colour; setting only repaints (change the colours through the
  // object itself).
  TNvCouleurActive* GetCouleurBordure() const override { return FCouleurBordure.get(); }
  void SetCouleurBordure(TNvCouleurActive* couleur) override;
  bool GetMAJRegion() const override { return FMAJregion; }
  void SetMAJRegion(bool aRefaire) override { FMAJregion = aRefaire; }

  // Called from the control's painting, on the canvas it paints with (the
  // control's own coordinates), the brush colour restored afterwards:
  //  - pourContour: the control's own outline. When the region is marked it
  //    becomes rect (the control's region) and the mark is cleared; then,
  //    with a border of non-zero width, the control's rectangle is framed
  //    that many pixels wide in the border colour of its enabled state.
  //  - otherwise (an outline drawn inside a control, a group box's): with a
  //    border of non-zero width, the region is computed from rect when it is
  //    marked or missing, then framed as above.
  // paint is kept for callers: the outline is always painted on the canvas.
  void AppliquerArrondis(bool pourContour, TCanvas& canvas, TRegionArrondi& region, const TRect& rect,
                         bool paint) override;
  void InvalidateNC() override;

  // The region of a rectangle (whatever the corners and radius).
  static void CalculerRegion(TRegionArrondi& region, const TRect& rect, TCoinsArrondis coins, int rayon);

  QWidget* Controle() const { return FParent; }

 private:
  void Repeindre() const;

  int FRayonCourbure = 8;
  TCoinsArrondis FCoinsArrondis = kCoinsArrondisDefaut;
  bool FBordure = false;
  uint32_t FLargeurBordure = 2;
  std::unique_ptr<TNvCouleurActive> FCouleurBordure;
  bool FParentRayonCourbure = true;
  bool FParentCoinsArrondis = true;
  bool FMAJregion = true;
  bool FWindowRgn = false;
  QWidget* FParent;
};

// The nearest outlined ancestor of the control (its parent, then up); null when none.
IArrondissable* AncetreArrondi(QWidget* controle);
// The rectangle framed in the brush, largeur pixels wide inside it.
void EncadrerRectangle(TCanvas& canvas, const TRect& rect, int largeur);

// A control's IArrondissable forwarded to the outline it owns (published as
// Arrondi). Derive a QWidget subclass from it and give it this.
class TAvecArrondi : public IArrondissable {
 public:
  TNvCustomArrondi& Arrondi() const { return *FArrondi; }

  int GetRayonCourbure() const override { return FArrondi->GetRayonCourbure(); }
  void SetRayonCourbure(int rayon) override { FArrondi->SetRayonCourbure(rayon); }
  bool GetParentRayonCourbure() const override { return FArrondi->GetParentRayonCourbure(); }
  void SetParentRayonCourbure(bool suivre) override { FArrondi->SetParentRayonCourbure(suivre); }
  TCoinsArrondis GetCoinsArrondis() const override { return FArrondi->GetCoinsArrondis(); }
  void SetCoinsArrondis(TCoinsArrondis coins) override { FArrondi->SetCoinsArrondis(coins); }
  bool GetParentCoinsArrondis() const override { return FArrondi->GetParentCoinsArrondis(); }
  void SetParentCoinsArrondis(bool suivre) override { FArrondi->SetParentCoinsArrondis(suivre); }
  bool GetBordure() const override { return FArrondi->GetBordure(); }
  void SetBordure(bool bordure) override { FArrondi->SetBordure(bordure); }
  uint32_t GetLargeurBordure() const override { return FArrondi->GetLargeurBordure(); }
  void SetLargeurBordure(uint32_t largeur) override { FArrondi->SetLargeurBordure(largeur); }
  TNvCouleurActive* GetCouleurBordure() const override { return FArrondi->GetCouleurBordure(); }
  void SetCouleurBordure(TNvCouleurActive* couleur) override { FArrondi->SetCouleurBordure(couleur); }
  bool GetMAJRegion() const override { return FArrondi->GetMAJRegion(); }
  void SetMAJRegion(bool aRefaire) override { FArrondi->SetMAJRegion(aRefaire); }
  void AppliquerArrondis(bool pourContour, TCanvas& canvas, TRegionArrondi& region, const TRect& rect,
                         bool paint) override {
    FArrondi->AppliquerArrondis(pourContour, canvas, region, rect, paint);
  }
  void InvalidateNC() override { FArrondi->InvalidateNC(); }

 protected:
  explicit TAvecArrondi(QWidget* controle);
  ~TAvecArrondi();

 private:
  std::unique_ptr<TNvCustomArrondi> FArrondi;
};

}  // namespace kc::ui
