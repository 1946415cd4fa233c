/*
 * Narrows the generic tree to typed groups, tabs and displays, and derives their colours and
 * pictures. The constructors of groups and tabs install the sub-collection of the level below,
 * which the typed getters then rely on. Colours are looked up on demand from the work group, while
 * menu bitmaps and named pictures are built at the first request and kept.
 */
#include "ui/widgets/navigation/NiveauxAffichage.h"

#include <QImage>

#include "ui/base/CouleursQt.h"
#include "ui/controls/Graphique.h"

namespace kc::ui {

// ---- collections ----

TGroupeDeTravail* TGroupesDeTravail::GroupeDeTravailCourant() const {
  return dynamic_cast<TGroupeDeTravail*>(ObjetAffichageCourant());
}
void TGroupesDeTravail::SetGroupeDeTravailCourant(TGroupeDeTravail* AGroupe) { SetObjetAffichageCourant(AGroupe); }

TOnglet* TOnglets::GetItemFromIndex(int APosition) const {
  // The qualified name matters: this method hides the base one, so an unqualified call would call
  // itself without end.
  return dynamic_cast<TOnglet*>(TCollectionAffichage::GetItemFromIndex(APosition));
}
TOnglet* TOnglets::GetItemFromID(const std::string& AID) const {
  return dynamic_cast<TOnglet*>(TCollectionAffichage::GetItemFromID(AID));
}
TOnglet* TOnglets::OngletCourant() const { return dynamic_cast<TOnglet*>(ObjetAffichageCourant()); }
void TOnglets::SetOngletCourant(TOnglet* AOnglet) { SetObjetAffichageCourant(AOnglet); }

TAffichage* TAffichages::GetItemFromIndex(int APosition) const {
  return dynamic_cast<TAffichage*>(TCollectionAffichage::GetItemFromIndex(APosition));
}
TAffichage* TAffichages::GetItemFromID(const std::string& AID) const {
  return dynamic_cast<TAffichage*>(TCollectionAffichage::GetItemFromID(AID));
}
TAffichage* TAffichages::AffichageCourant() const { return dynamic_cast<TAffichage*>(ObjetAffichageCourant()); }

// ---- work groups ----

TGroupeDeTravail::TGroupeDeTravail(const std::string& AID) : TGroupeDeTravail(nullptr, AID) {}

TGroupeDeTravail::TGroupeDeTravail(TGroupesDeTravail* AGroupes, const std::string& AID)
    : TObjetAffichage(AGroupes, AID) {
  SetSousCollection(std::make_unique<TOnglets>(this));
}

// The static_cast holds because the constructor installed a TOnglets; no other type of
// sub-collection may replace it.
TOnglets* TGroupeDeTravail::GetOnglets() const { return static_cast<TOnglets*>(SousCollection()); }

// ---- tabs ----

TOnglet::TOnglet(TOnglets* AOnglets, const std::string& AID) : TObjetAffichage(AOnglets, AID) {
  SetSousCollection(std::make_unique<TAffichages>(this));
}

TGroupeDeTravail* TOnglet::GroupeDeTravail() const { return dynamic_cast<TGroupeDeTravail*>(Parent()); }
TAffichages* TOnglet::GetAffichages() const { return static_cast<TAffichages*>(SousCollection()); }

namespace {
// The work group's colour set, or none.
bool JeuxDuGroupe(const TOnglet& onglet, TJeuxCouleurs& jeux) {
  TGroupeDeTravail* groupe = onglet.GroupeDeTravail();
  if (!groupe) return false;
  // Goes through the virtual getter, so a group class that overrides it recolours its tabs.
  // Without a group, jeux is left alone and the caller returns its fallback.
  groupe->GetJeuxCouleurs(jeux);
  return true;
}
}  // namespace

TColor TOnglet::CouleurCourant() const {
  TJeuxCouleurs j;
  return JeuxDuGroupe(*this, j) ? j.CouleurSombre : 0;
}
TColor TOnglet::CouleurFond() const {
  TJeuxCouleurs j;
  return JeuxDuGroupe(*this, j) ? j.CouleurClaire : clBtnFace;
}
TColor TOnglet::CouleurSelection() const {
  TJeuxCouleurs j;
  return JeuxDuGroupe(*this, j) ? j.CouleurFoncee : clHighlight;
}
TColor TOnglet::CouleurBordure() const {
  TJeuxCouleurs j;
  return JeuxDuGroupe(*this, j) ? j.CouleurLight : clHighlight;
}

// ---- displays ----

TAffichage::TAffichage(TAffichages* AAffichages, const std::string& AID) : TObjetAffichage(AAffichages, AID) {}

void TAffichage::AfterConstruction() {
  // Called here and not in the constructor, where a virtual call would not reach a derived class.
  // An override that leaves FPossedeImage false leaves FImage null until SetImage.
  InitialiserImage();
  if (FPossedeImage) {
    FImagePossedee = std::make_unique<TNvPngImage>();
    FImage = FImagePossedee.get();
  }
  TObjetAffichage::AfterConstruction();
}

TAffichage::~TAffichage() = default;

void TAffichage::SetImage(TNvPngImage* APng) {
  // Frees the owned picture before taking APng, so APng must not be that same picture. The menu
  // bitmap is dropped below too: a pointer obtained earlier from Image() is no longer valid.
  FImagePossedee.reset();
  FImage = APng;
  FPossedeImage = false;
  FImageMenu.reset();
}

TColor TAffichage::CouleurCourant() const {
  auto* racine = dynamic_cast<TGroupeDeTravail*>(const_cast<TAffichage*>(this)->Racine());
  return racine ? racine->CouleurCourant() : 0;
}

// A bitmap of h x h pixels (h the strip's height) copied from the strip's
// fifth frame (x from 4h), transparent in fuchsia: the pixels the PNG leaves
// fully transparent take that colour.
TBitmap* TAffichage::Image() {
  if (FImageMenu) return FImageMenu.get();
  if (!FImage || FImage->Empty()) return nullptr;
  const int h = FImage->Height();
  auto bitmap = std::make_unique<TBitmap>(h, h);
  bitmap->Transparent = true;
  bitmap->TransparentColor = clFuchsia;
  const QImage& source = FImage->Image();
  const TypeCouleurRGB fuchsia{0xFF, 0x00, 0xFF, 0};
  for (int y = 0; y < h; ++y) {
    TypeCouleurRGB* ligne = bitmap->ScanLine(y);
    for (int x = 0; x < h; ++x) {
      // For a strip 24 high the frame is columns 96 to 119; a strip of only four frames is 96
      // wide, so the whole bitmap comes out fuchsia.
      const int xs = 4 * h + x;
      if (xs >= source.width()) {
        ligne[x] = fuchsia;
        continue;
      }
      const QRgb p = source.pixel(xs, y);
      // Alpha itself is not carried over: a pixel at alpha 128 keeps its colour at full strength.
      ligne[x] = qAlpha(p) == 0 ? fuchsia
                                : TypeCouleurRGB{static_cast<uint8_t>(qBlue(p)), static_cast<uint8_t>(qGreen(p)),
                                                 static_cast<uint8_t>(qRed(p)), 0};
    }
  }
  FImageMenu = std::move(bitmap);
  return FImageMenu.get();
}

// ---- the program's tabs ----

TNvOnglet::TNvOnglet(TOnglets* AOnglets, const std::string& AID) : TOnglet(AOnglets, AID) {
  TGroupeDeTravail* groupe = GroupeDeTravail();
  if (!groupe) return;
  if (auto* groupes = dynamic_cast<TGroupesDeTravail*>(groupe->Collection())) {
    OnDemandeActivation = TypeSurDemandeActivation(groupes, &TGroupesDeTravail::DemanderActivation);
  } else {
    // A group outside a TGroupesDeTravail passes on its own handler, as it stands when the tab is
    // built.
    OnDemandeActivation = groupe->OnDemandeActivation;
  }
}

TNvOnglet::~TNvOnglet() = default;

TNvPngImage* TNvOnglet::ImageParNom(const std::string& ANom) {
  auto it = FImages.find(ANom);
  if (it != FImages.end()) return it->second.get();
  auto image = std::make_unique<TNvPngImage>();
  image->ChargerRessource(ANom);
  // Stored only after loading, so an exception leaves no entry. The map holds pointers, so a
  // picture returned earlier stays valid when others are added.
  return FImages.emplace(ANom, std::move(image)).first->second.get();
}

}  // namespace kc::ui
