#pragma once
// The skin manager: a numbered list of skin data (SkinData.h), the 22
// predefined colour sets sorted by name, and a colour set chosen per key. The
// application registers one manager in the extension registry under
// IGestionSkin; windows, dialogs and lists fetch it there, ask it for the
// skin data of an index and hand that to their skinnable object
// (Skinnable.h). Windows are created through it (CreerFicheSkinnee).
// Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/base/PointeurMethode.h"
#include "core/object/ObjetInterfacable.h"
#include "ui/controls/skin/CouleursMenu.h"
#include "ui/controls/skin/JeuxCouleurs.h"
#include "ui/controls/skin/SkinData.h"

class QObject;
class QWidget;

namespace kc {
class TGestionnaireInvocateursMultiples;
}

namespace kc::ui {

// The name of the embedded skin asset.
inline constexpr const char* NomSkinCommun = "SKIN_COMMUN";

// The ten title-band images every managed skin receives, in this order.
extern const char* const NomsImagesBandeauTitre[10];

// The event "the window colour set has changed" (multicast, through
// TGestionnaireInvocateursMultiples::GetInvocateurDe / Declencher).
struct TJeuCouleursFenetreChangeEvent {
  using Signature = void(const TJeuxCouleurs& AJeuxCouleurs);
  using Methode = TPointeurMethode<Signature>;
};

// Builds a window: given its owner (Qt parent, may be null), answers the new
// widget.
using TFabriqueFiche = std::function<QWidget*(QWidget* AOwner)>;

struct IGestionSkin : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{963E875E-9014-4F46-8E76-BC030FBE1F9A}");

  // 1. A new skin data loaded from the embedded asset "SKIN_COMMUN", skin
  //    effects off; the caller owns it. Raises when the asset is not sound.
  virtual std::unique_ptr<TNvbsSkinData> ChargerSkinCommun() = 0;
  // 2. Reloads the named images of every skin data from the resources,
  //    repainted in each skin's current set.
  virtual void RechargerImages() = 0;
  // 3. Entry AIndex (not a copy; null for an empty entry); EListError outside
  //    the list.
  virtual TNvbsSkinData* GetSkinData(int AIndex) = 0;
  // 4. Builds the window through the factory with that owner, then
  //    AppliquerSkin(window, AIndexSkin). When the skin cannot be applied the
  //    window is destroyed and the error goes on.
  virtual QWidget* CreerFicheSkinnee(const TFabriqueFiche& AClasse, QWidget* AOwner, int AIndexSkin) = 0;
  // 5. AReference := the window built without owner, then
  //    AppliquerSkin(AReference, 1).
  virtual void CreerFormulaireSkinne(const TFabriqueFiche& AClasse, QWidget*& AReference) = 0;
  // 6. Gives the object's ISkinnable (found with dynamic_cast; EIntfCastError
  //    when it has none) the skin data of AIndexSkin.
  virtual void AppliquerSkin(QObject* AComposant, int AIndexSkin) = 0;
  // 7. The menu's colours from the current set S of that skin: no gradient,
  //    Color and BarColor S.CouleurClaire, SelectedColor S.CouleurFoncee,
  //    SelectedBorderColor S.CouleurMoyen1, SeparatorColor S.CouleurFoncee.
  //    Answers the skin data; null, the menu unchanged, for an empty entry.
  virtual TNvbsSkinData* AppliquerCouleursMenu(ICouleursMenu& AMenu, int AIndexSkin) = 0;
  // 8. The same.
  virtual TNvbsSkinData* AppliquerCouleursMenuSkinne(ICouleursMenu& AMenu, int AIndexSkin) = 0;
  // 9. The named image of that skin; null for an empty entry or a missing name.
  virtual TGraphic* GetImage(const std::string& ANom, int AIndexSkin) = 0;
  // 10. The current set of that skin.
  virtual void GetJeuCouleursSkin(int AIndexSkin, TJeuxCouleurs& AJeu) = 0;
  // 11. GetSkinData(1).
  virtual TNvbsSkinData* GetSkinDataDefaut() = 0;
  // 12. The set chosen under that key; EListError for a key never set.
  virtual void GetJeuCouleurs(int ACle, TJeuxCouleurs& AJeu) = 0;
  // 13. Stores the set under the key, then repaints the skin of that number
  //     in it when there is one (a key without a skin only stores).
  virtual void SetJeuCouleurs(int ACle, const TJeuxCouleurs& AJeu) = 0;
  // 14. The bitmap resource of that name (colour-blind variant included)
  //     recoloured from "Olive" to the current set of that skin; the caller
  //     owns it.
  virtual std::unique_ptr<TBitmap> ChargerBitmapColore(const std::string& ANom, int AIndexSkin,
                                                       bool AChangeSeulementCouleursDuJeu) = 0;
  // 15. Adds the ten title-band images (NomsImagesBandeauTitre), loaded from
  //     the bitmap resources of those names, without recolouring.
  virtual void AjouterImagesBandeauTitre(TNvbsSkinData& ASkinData) = 0;
  // 16. The number of predefined sets (22).
  virtual int NombreJeuxCouleurs() = 0;
  // 17. The name of the set at that position of the sorted list; empty past
  //     the end.
  virtual void GetNomJeuCouleurs(int AIndice, std::string& ANom) = 0;
  // 18. The first set of the sorted list bearing that name, case ignored
  //     (accents not); false and an all-zero set with an empty name when none.
  virtual bool ChercherJeuCouleurs(const std::string& ANom, TJeuxCouleurs& AJeu) = 0;
  // 19. The set at that position; "Souris" past the end.
  virtual void GetJeuCouleursParIndice(int AIndice, TJeuxCouleurs& AJeu) = 0;
};

// The manager, abstract: create a subclass with NouvelleInterface (its skins
// are made by the subclass's InitialiserSkins, after construction). With a multicast
// manager, every TJeuCouleursFenetreChangeEvent repaints skin 1.
class TGestionSkin : public TImplemente<TObjetInterfacable, IGestionSkin> {
 public:
  explicit TGestionSkin(TGestionnaireInvocateursMultiples* AMultiples = nullptr);

  std::unique_ptr<TNvbsSkinData> ChargerSkinCommun() override;
  void RechargerImages() override;
  TNvbsSkinData* GetSkinData(int AIndex) override;
  QWidget* CreerFicheSkinnee(const TFabriqueFiche& AClasse, QWidget* AOwner, int AIndexSkin) override;
  void CreerFormulaireSkinne(const TFabriqueFiche& AClasse, QWidget*& AReference) override;
  void AppliquerSkin(QObject* AComposant, int AIndexSkin) override;
  TNvbsSkinData* AppliquerCouleursMenu(ICouleursMenu& AMenu, int AIndexSkin) override;
  TNvbsSkinData* AppliquerCouleursMenuSkinne(ICouleursMenu& AMenu, int AIndexSkin) override;
  TGraphic* GetImage(const std::string& ANom, int AIndexSkin) override;
  void GetJeuCouleursSkin(int AIndexSkin, TJeuxCouleurs& AJeu) override;
  TNvbsSkinData* GetSkinDataDefaut() override;
  void GetJeuCouleurs(int ACle, TJeuxCouleurs& AJeu) override;
  void SetJeuCouleurs(int ACle, const TJeuxCouleurs& AJeu) override;
  std::unique_ptr<TBitmap> ChargerBitmapColore(const std::string& ANom, int AIndexSkin,
                                               bool AChangeSeulementCouleursDuJeu) override;
  void AjouterImagesBandeauTitre(TNvbsSkinData& ASkinData) override;
  int NombreJeuxCouleurs() override;
  void GetNomJeuCouleurs(int AIndice, std::string& ANom) override;
  bool ChercherJeuCouleurs(const std::string& ANom, TJeuxCouleurs& AJeu) override;
  void GetJeuCouleursParIndice(int AIndice, TJeuxCouleurs& AJeu) override;

  // Runs InitialiserSkins, then subscribes to the colour-set event.
  void AfterConstruction() override;

 protected:
  ~TGestionSkin() override;

  // Frees the skin held at AIndex, adds the title-band images to ASkinData,
  // declares it painted in "Olive" (its first set: pristine copies, nothing
  // recoloured), grows the list with empty entries up to AIndex and stores it
  // there.
  void SetSkinData(int AIndex, std::unique_ptr<TNvbsSkinData> ASkinData);
  // Makes the manager's skins (SetSkinData, SetJeuCouleurs); each kind of
  // manager has its own.
  virtual void InitialiserSkins() = 0;

 private:
  void SurJeuCouleursFenetreChange(const TJeuxCouleurs& AJeuxCouleurs);

  std::vector<std::unique_ptr<TNvbsSkinData>> FListeSkinData;
  std::vector<TJeuxCouleurs> FListeJeuxCouleurs;
  std::map<int, TJeuxCouleurs> FJeuxCouleursChoisis;
  TGestionnaireInvocateursMultiples* FMultiples;
  bool FAbonne = false;
};

// The manager of the tool modes: skins 0 and 1 loaded from the asset,
// painted in "Caramel" and "Souris".
class TGestionSkinOutils : public TGestionSkin {
 public:
  using TGestionSkin::TGestionSkin;

 protected:
  void InitialiserSkins() override;
};

}  // namespace kc::ui
