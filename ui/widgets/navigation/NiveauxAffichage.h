#pragma once
// The three levels of the main windows' tree: work groups (TGroupeDeTravail,
// with the colour set the strips draw them in) hold tabs (TOnglet), tabs hold
// displays (TAffichage, each with a strip of square button frames), with the
// typed collection of each level. TNvOnglet is the tab class of the
// program's windows: its activation is decided by the work groups'
// collection, and it keeps the pictures it shows by name.

#include <map>
#include <memory>
#include <string>

#include "ui/controls/skin/JeuxCouleurs.h"
#include "ui/widgets/navigation/CollectionAffichage.h"

namespace kc::ui {

class TNvPngImage;
class TGroupeDeTravail;
class TOnglet;
class TAffichage;

// The top collection of a main window: its work groups.
class TGroupesDeTravail : public TCollectionAffichage {
 public:
  using TCollectionAffichage::TCollectionAffichage;
  bool AffichageEnGris = false;
  TGroupeDeTravail* GroupeDeTravailCourant() const;
  void SetGroupeDeTravailCourant(TGroupeDeTravail* AGroupe);
  // The window's decision on activating one of its tabs (or displays).
  virtual void DemanderActivation(TObjetAffichage* Sender, bool AParUtilisateur, bool& AAccepte) = 0;
};

class TOnglets : public TCollectionAffichage {
 public:
  using TCollectionAffichage::TCollectionAffichage;
  TOnglet* GetItemFromIndex(int APosition) const;
  TOnglet* GetItemFromID(const std::string& AID) const;
  TOnglet* OngletCourant() const;
  void SetOngletCourant(TOnglet* AOnglet);
};

class TAffichages : public TCollectionAffichage {
 public:
  using TCollectionAffichage::TCollectionAffichage;
  TAffichage* GetItemFromIndex(int APosition) const;
  TAffichage* GetItemFromID(const std::string& AID) const;
  TAffichage* AffichageCourant() const;
};

class TGroupeDeTravail : public TObjetAffichage {
  KC_CLASSE(TGroupeDeTravail, TObjetAffichage)

 public:
  explicit TGroupeDeTravail(const std::string& AID);
  TGroupeDeTravail(TGroupesDeTravail* AGroupes, const std::string& AID);

  TOnglets* GetOnglets() const;
  void SetJeuxCouleurs(const TJeuxCouleurs& AJeux) { FJeuxCouleurs = AJeux; }
  virtual void GetJeuxCouleurs(TJeuxCouleurs& AJeux) const { AJeux = FJeuxCouleurs; }

  TColor CouleurCourant() const override { return FJeuxCouleurs.CouleurMoyen1; }
  TColor CouleurFond() const override { return FJeuxCouleurs.CouleurClaire; }
  TColor CouleurSelection() const override { return FJeuxCouleurs.CouleurFoncee; }
  TColor CouleurBordure() const override { return FJeuxCouleurs.CouleurLight; }

 private:
  TJeuxCouleurs FJeuxCouleurs;
};

class TOnglet : public TObjetAffichage {
  KC_CLASSE(TOnglet, TObjetAffichage)

 public:
  TOnglet(TOnglets* AOnglets, const std::string& AID);

  // The work group whose tabs hold it; null outside one.
  TGroupeDeTravail* GroupeDeTravail() const;
  TAffichages* GetAffichages() const;

  // From the work group's colour set; the fallbacks without a work group.
  TColor CouleurCourant() const override;
  TColor CouleurFond() const override;
  TColor CouleurSelection() const override;
  TColor CouleurBordure() const override;
};

class TAffichage : public TObjetAffichage {
  KC_CLASSE(TAffichage, TObjetAffichage)

 public:
  TAffichage(TAffichages* AAffichages, const std::string& AID);
  void AfterConstruction() override;

  // The strip of square frames its button shows (null until given when the
  // display does not own its picture).
  TNvPngImage* GetImage() const { return FImage; }
  // Uses APng from now on without owning it (an owned picture is freed).
  void SetImage(TNvPngImage* APng);
  bool PossedeImage() const { return FPossedeImage; }

  bool Transparent = true;
  TColor CouleurTransparente = 0xFF00FF;
  int32_t Donnee1 = 0;
  int32_t Donnee2 = 0;

  // The CouleurCourant of the work group at the top; 0 without one.
  TColor CouleurCourant() const override;
  // The menu bitmap: the strip's fifth frame, made once (see the .cpp); null
  // without a picture.
  TBitmap* Image() override;

 protected:
  ~TAffichage() override;
  // Runs first, once constructed: decides whether the display owns its
  // picture (it does here).
  virtual void InitialiserImage() { FPossedeImage = true; }
  bool FPossedeImage = false;

 private:
  std::unique_ptr<TNvPngImage> FImagePossedee;
  TNvPngImage* FImage = nullptr;  // FImagePossedee's, or the one given
  std::unique_ptr<TBitmap> FImageMenu;
};

class TNvOnglet : public TOnglet {
  KC_CLASSE(TNvOnglet, TOnglet)

 public:
  TNvOnglet(TOnglets* AOnglets, const std::string& AID);

  // The PNG resource of that name, loaded on first demand and kept.
  TNvPngImage* ImageParNom(const std::string& ANom);
  // For the windows' tabs; nothing here.
  virtual void Initialiser() {}

 protected:
  ~TNvOnglet() override;

 private:
  std::map<std::string, std::unique_ptr<TNvPngImage>> FImages;
};

}  // namespace kc::ui
