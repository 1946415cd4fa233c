#pragma once
// The image cache: the program's pictures loaded once and shared, pictures
// produced by registered image treatments, the replacement texts of pictures
// (where a picture cannot be shown, in text exports), emptied when the
// interface language changes. Registered under IGestionCacheImages (and
// IFournisseurTexteRemplacementImage) by the modes that show windows.
//
// A picture handed out is shared: std::shared_ptr<TGraphic>. The cache holds
// one reference, every holder another, so a picture the cache forgets
// (language change, colour-blind variants dropped) stays whole for those who
// still hold it; "the same picture" is the same pointer. A copy is a new
// graphic of its own, whose pixels detach on the first write. A shared
// picture is not to be altered: ask for a copy to draw on it.
// Main thread only.

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "app/langue/ChangementDeLangue.h"
#include "core/object/ObjetInterfacable.h"
#include "ui/controls/Graphique.h"
#include "ui/controls/skin/ChargementGraphiques.h"

namespace kc::ui {

struct IGestionCacheImages : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{61D38BE1-8361-4210-A72C-F5B20F6DD396}");
  // The picture of that kind (a PNG when null) and name: the cached one, or,
  // with copie, a new graphic of the kind holding the same pixels.
  virtual std::shared_ptr<TGraphic> GetImage(const TClasseGraphique* classe, const std::string& nom, bool copie) = 0;
  // The cache takes the treatment; a later GetImage of that key uses it. The
  // first treatment registered under a key (without regard to ASCII case)
  // serves.
  virtual void AjouterTraitement(const std::string& cle, std::unique_ptr<TTraitementImage> traitement) = 0;
  virtual void CleImage(const std::string& nom, const TClasseGraphique* classe, std::string& cle) = 0;
  // Forgets every cached picture whose key is a declared colour-blind variant.
  virtual void ViderVariantesDaltonien() = 0;
};

struct IFournisseurTexteRemplacementImage : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{B268A32E-2232-4E78-A41A-84C91F311B9D}");
  // The replacement text of a picture the cache handed out (not of a copy);
  // empty otherwise.
  virtual void GetTexteRemplacement(const TGraphic* graphic, std::string& texte) = 0;
  // Sets the replacement text of that picture's key (taken by the pictures
  // cached from then on).
  virtual void AjouterTexteRemplacement(const std::string& texte, const std::string& nom,
                                        const TClasseGraphique* classe) = 0;
};

class TGestionCacheImages;

// Empties the cache before and after a change of language (the pictures
// with translated letters are then made again).
class TNotifiableGestionCacheImages : public TImplemente<TObjetInterfacable, INotifiableChangementDeLangue> {
 public:
  explicit TNotifiableGestionCacheImages(TGestionCacheImages* cache) : TImplemente(true), FCache(cache) {}
  bool PreparerChangementDeLangue(HMODULE module) override;
  void AppliquerChangementDeLangue(HMODULE module) override;

 private:
  TGestionCacheImages* FCache;  // not owned: the cache owns this listener
};

class TGestionCacheImages
    : public TImplemente<TObjetInterfacable, IGestionCacheImages, IFournisseurTexteRemplacementImage> {
 public:
  // Subscribes to the language change; the replacement texts of the ticks:
  // "X" for "CocheVerte" and "CocheCroixRouge", "(X)" for "CocheGrise" and
  // "CocheCroixGrise".
  TGestionCacheImages();

  std::shared_ptr<TGraphic> GetImage(const TClasseGraphique* classe, const std::string& nom, bool copie) override;
  void AjouterTraitement(const std::string& cle, std::unique_ptr<TTraitementImage> traitement) override;
  void CleImage(const std::string& nom, const TClasseGraphique* classe, std::string& cle) override;
  void ViderVariantesDaltonien() override;
  void GetTexteRemplacement(const TGraphic* graphic, std::string& texte) override;
  void AjouterTexteRemplacement(const std::string& texte, const std::string& nom,
                                const TClasseGraphique* classe) override;

  // Forgets every cached picture and the reverse map (their holders keep
  // theirs); treatments and replacement texts stay.
  void Vider();

 protected:
  ~TGestionCacheImages() override;

 private:
  std::unordered_map<std::string, std::shared_ptr<TGraphic>> FGraphics;
  // Keys in upper case (ASCII), as resource names are compared.
  std::map<std::string, std::unique_ptr<TTraitementImage>> FTraitements;
  std::unordered_map<std::string, std::string> FTextesRemplacement;
  // Only the cached pictures whose key has a replacement text; the cache
  // holds each of them, so an address here is never another picture's.
  std::unordered_map<const TGraphic*, std::string> FCleParGraphic;
  Intf<INotifiableChangementDeLangue> FNotifiable;
};

// The registered cache's picture (raises "Extension non recensée" when no
// cache is registered).
std::shared_ptr<TGraphic> GetImageEnCache(const std::string& nom, const TClasseGraphique* classe, bool copie);

}  // namespace kc::ui
