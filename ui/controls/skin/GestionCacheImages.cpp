/*
 * Keeps one shared graphic per key made of kind and name, and makes it on first request through a
 * registered treatment or else by loading it. A second map leads from the graphic's address back
 * to its key, which is how a replacement text is found from a picture alone. The two maps must be
 * emptied together, since the reverse map holds bare addresses that only the cache's own
 * references keep from being reused. A listener owned by the cache empties both around a language
 * change.
 */
#include "ui/controls/skin/GestionCacheImages.h"

#include <utility>

#include "core/object/DictionnaireExtensions.h"
#include "platform/Casse.h"

namespace kc::ui {

bool TNotifiableGestionCacheImages::PreparerChangementDeLangue(HMODULE) {
  FCache->Vider();
  return true;
}

void TNotifiableGestionCacheImages::AppliquerChangementDeLangue(HMODULE) { FCache->Vider(); }

TGestionCacheImages::TGestionCacheImages() : TImplemente(true) {
  FNotifiable = NouvelleInterface<INotifiableChangementDeLangue, TNotifiableGestionCacheImages>(this);
  TChangementDeLangue::AbonnerAuChangementDeLangue(FNotifiable.get());
  AjouterTexteRemplacement("X", "CocheVerte", &ClassePngImage);
  AjouterTexteRemplacement("(X)", "CocheGrise", &ClassePngImage);
  AjouterTexteRemplacement("X", "CocheCroixRouge", &ClassePngImage);
  AjouterTexteRemplacement("(X)", "CocheCroixGrise", &ClassePngImage);
}

// The listener holds a bare pointer to this cache, so it is unsubscribed here, while FNotifiable
// is still alive.
TGestionCacheImages::~TGestionCacheImages() { TChangementDeLangue::DesabonnerDuChangementDeLangue(FNotifiable.get()); }

void TGestionCacheImages::CleImage(const std::string& nom, const TClasseGraphique* classe, std::string& cle) {
  cle = CleGraphique(classe ? *classe : ClassePngImage, nom);
}

std::shared_ptr<TGraphic> TGestionCacheImages::GetImage(const TClasseGraphique* classe, const std::string& nom,
                                                        bool copie) {
  const TClasseGraphique& genre = classe ? *classe : ClassePngImage;
  std::string cle;
  CleImage(nom, &genre, cle);
  auto trouve = FGraphics.find(cle);
  if (trouve == FGraphics.end()) {
    const auto traitement = FTraitements.find(platform::MajusculesAscii(cle));
    // If making the picture raises, nothing has been stored yet and the next request tries again.
    std::shared_ptr<TGraphic> graphic =
        traitement != FTraitements.end() ? traitement->second->Traitement() : ChargerGraphic(genre, nom);
    trouve = FGraphics.emplace(cle, std::move(graphic)).first;
    // Only the shared graphic is entered, so a copy made below has no replacement text.
    if (FTextesRemplacement.contains(cle)) FCleParGraphic[trouve->second.get()] = cle;
  }
  if (!copie) return trouve->second;
  std::shared_ptr<TGraphic> copiee = genre.Creer();
  copiee->Assign(*trouve->second);
  return copiee;
}

void TGestionCacheImages::AjouterTraitement(const std::string& cle, std::unique_ptr<TTraitementImage> traitement) {
  // emplace keeps an existing entry, and a second treatment under the same key is destroyed. A
  // picture already cached is not remade until it is forgotten.
  if (traitement) FTraitements.emplace(platform::MajusculesAscii(cle), std::move(traitement));
}

void TGestionCacheImages::ViderVariantesDaltonien() {
  for (auto it = FGraphics.begin(); it != FGraphics.end();) {
    if (EstVarianteDaltonien(it->first)) {
      // The reverse entry goes first, because erasing from FGraphics may free the graphic whose
      // address is its key.
      FCleParGraphic.erase(it->second.get());
      it = FGraphics.erase(it);
    } else {
      ++it;
    }
  }
}

void TGestionCacheImages::GetTexteRemplacement(const TGraphic* graphic, std::string& texte) {
  texte.clear();
  const auto cle = FCleParGraphic.find(graphic);
  if (cle == FCleParGraphic.end()) return;
  const auto t = FTextesRemplacement.find(cle->second);
  if (t != FTextesRemplacement.end()) texte = t->second;
}

void TGestionCacheImages::AjouterTexteRemplacement(const std::string& texte, const std::string& nom,
                                                   const TClasseGraphique* classe) {
  std::string cle;
  CleImage(nom, classe, cle);
  // Replaces an earlier text for the key. Pictures already linked to that key answer the new text
  // at once, as the lookup goes through the key.
  FTextesRemplacement[cle] = texte;
}

void TGestionCacheImages::Vider() {
  FCleParGraphic.clear();
  FGraphics.clear();
}

std::shared_ptr<TGraphic> GetImageEnCache(const std::string& nom, const TClasseGraphique* classe, bool copie) {
  return TSingletonDictionnaireExtensions::Get<IGestionCacheImages>()->GetImage(classe, nom, copie);
}

}  // namespace kc::ui
