/*
 * Holds the numbered skins, the sorted list of predefined colour sets and the sets chosen by key,
 * and gives windows and menus the skin data of an index. Most requests pass through GetSkinData,
 * which raises outside the list but may answer null for an empty entry, so callers here that read
 * the skin test it first. Skins are made after construction by InitialiserSkins, which stores each
 * one with SetSkinData and then paints it with SetJeuCouleurs. The manager owns the skin data, and
 * the pointers it hands out last only until that entry is replaced or the manager is destroyed.
 */
#include "ui/controls/skin/GestionSkin.h"

#include <QFile>
#include <QObject>
#include <QWidget>

#include <algorithm>

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/rpc/InvocateurMultiple.h"
#include "core/stream/Parametres.h"
#include "core/text/Format.h"
#include "platform/Collation.h"
#include "ui/controls/skin/Skinnable.h"

namespace kc::ui {

const char* const NomsImagesBandeauTitre[10] = {
    "CroixPourFermetureFenetre", "CroixPourFicheCours",      "MonsieurFiche",
    "OutilsPourBandeauTitre",    "PhotoPourBandeauTitre",    "ContactPourBandeauTitre",
    "PunaisePourBandeauTitre",   "AssistantSaisieAppreciation", "PleinEcranPourBandeauTitre",
    "OrdreChronologiquePourBandeauTitre"};

namespace gestion_skin {

[[noreturn]] void IndiceHorsListe(int indice) {
  throw EListError(Format("List index out of bounds (%d)", {indice}));
}

// The bytes of the embedded skin asset; raises when the resource is missing.
std::string LireAssetSkin(const char* nom) {
  QFile fichier(QStringLiteral(":/rcdata/") + QString::fromUtf8(nom));
  if (!fichier.open(QIODevice::ReadOnly))
    throw EReadError(Format(rs::SkinCompresse_RS_SkinIncorrect(), {nom, rs::SkinCompresse_RS_RessourceAbsente()}));
  const QByteArray octets = fichier.readAll();
  // The size is passed explicitly because the asset is binary, and a zero byte would otherwise end
  // the string early.
  return std::string(octets.constData(), static_cast<size_t>(octets.size()));
}

}  // namespace gestion_skin

using namespace gestion_skin;

TGestionSkin::TGestionSkin(TGestionnaireInvocateursMultiples* AMultiples)
    : TImplemente(true), FListeJeuxCouleurs(JeuxCouleursPredefinis()), FMultiples(AMultiples) {
  // The stable sort keeps sets that compare equal in their predefined order. Positions given to
  // GetNomJeuCouleurs and GetJeuCouleursParIndice refer to this sorted order.
  std::stable_sort(FListeJeuxCouleurs.begin(), FListeJeuxCouleurs.end(), TComparerJeuxCouleurs());
}

void TGestionSkin::AfterConstruction() {
  // This cannot be done in the constructor, where a virtual call would not reach the subclass's
  // InitialiserSkins.
  InitialiserSkins();
  if (FMultiples != nullptr) {
    FMultiples->GetInvocateurDe<TJeuCouleursFenetreChangeEvent>()->Ajouter(
        TJeuCouleursFenetreChangeEvent::Methode(this, &TGestionSkin::SurJeuCouleursFenetreChange));
    // Set only once the subscription is made, so that the destructor does not withdraw a handler
    // that was never added, for example when InitialiserSkins raised.
    FAbonne = true;
  }
  TImplemente::AfterConstruction();
}

TGestionSkin::~TGestionSkin() {
  // The multicast manager is not owned and must outlive this object once subscribed, since it is
  // called here.
  if (FAbonne)
    FMultiples->GetInvocateurDe<TJeuCouleursFenetreChangeEvent>()->Retirer(
        TJeuCouleursFenetreChangeEvent::Methode(this, &TGestionSkin::SurJeuCouleursFenetreChange));
}

void TGestionSkin::SurJeuCouleursFenetreChange(const TJeuxCouleurs& AJeuxCouleurs) {
  // Repaints skin 1 without touching FJeuxCouleursChoisis: afterwards GetJeuCouleursSkin(1) gives
  // the event's set, while GetJeuCouleurs(1) still gives the one last chosen.
  if (FListeSkinData.size() > 1 && FListeSkinData[1] != nullptr) FListeSkinData[1]->SetSkinJeuxCouleurs(AJeuxCouleurs);
}

std::unique_ptr<TNvbsSkinData> TGestionSkin::ChargerSkinCommun() {
  auto skinData = std::make_unique<TNvbsSkinData>();
  skinData->ChargerSkinCompresse(LireAssetSkin(NomSkinCommun), NomSkinCommun);
  skinData->EnableSkinEffects = false;
  return skinData;
}

void TGestionSkin::RechargerImages() {
  for (const auto& skinData : FListeSkinData)
    if (skinData != nullptr) skinData->RechargerImages();
}

TNvbsSkinData* TGestionSkin::GetSkinData(int AIndex) {
  // With two skins, indexes 0 and 1 pass, and -1 or 2 raises.
  if (AIndex < 0 || AIndex >= static_cast<int>(FListeSkinData.size())) IndiceHorsListe(AIndex);
  return FListeSkinData[AIndex].get();
}

QWidget* TGestionSkin::CreerFicheSkinnee(const TFabriqueFiche& AClasse, QWidget* AOwner, int AIndexSkin) {
  QWidget* fiche = AClasse(AOwner);
  try {
    AppliquerSkin(fiche, AIndexSkin);
  } catch (...) {
    // Nobody was given the window: it goes with the error.
    delete fiche;
    throw;
  }
  return fiche;
}

void TGestionSkin::CreerFormulaireSkinne(const TFabriqueFiche& AClasse, QWidget*& AReference) {
  // The reference is filled before the skin is applied, so if that step raises, the window is not
  // deleted, unlike in CreerFicheSkinnee, and AReference still points to it.
  AReference = AClasse(nullptr);
  AppliquerSkin(AReference, 1);
}

void TGestionSkin::AppliquerSkin(QObject* AComposant, int AIndexSkin) {
  // A cross-cast from QObject to an interface it does not derive from, resolved on the object's
  // real type. A null component also ends in EIntfCastError.
  auto* skinnable = dynamic_cast<ISkinnable*>(AComposant);
  if (skinnable == nullptr) throw EIntfCastError();
  // For an empty entry the object is given null.
  skinnable->SetNvSkinData(GetSkinData(AIndexSkin));
}

TNvbsSkinData* TGestionSkin::AppliquerCouleursMenu(ICouleursMenu& AMenu, int AIndexSkin) {
  TNvbsSkinData* skinData = GetSkinData(AIndexSkin);
  if (skinData == nullptr) return nullptr;
  const TJeuxCouleurs& jeu = skinData->SkinJeuxCouleurs();
  AMenu.SetDegrade(false);
  AMenu.SetColor(jeu.CouleurClaire);
  AMenu.SetBarColor(jeu.CouleurClaire);
  AMenu.SetSelectedColor(jeu.CouleurFoncee);
  AMenu.SetSelectedBorderColor(jeu.CouleurMoyen1);
  AMenu.SetSeparatorColor(jeu.CouleurFoncee);
  return skinData;
}

TNvbsSkinData* TGestionSkin::AppliquerCouleursMenuSkinne(ICouleursMenu& AMenu, int AIndexSkin) {
  return AppliquerCouleursMenu(AMenu, AIndexSkin);
}

TGraphic* TGestionSkin::GetImage(const std::string& ANom, int AIndexSkin) {
  TNvbsSkinData* skinData = GetSkinData(AIndexSkin);
  return skinData == nullptr ? nullptr : skinData->GetImageParNom(ANom);
}

void TGestionSkin::GetJeuCouleursSkin(int AIndexSkin, TJeuxCouleurs& AJeu) {
  TNvbsSkinData* skinData = GetSkinData(AIndexSkin);
  // An empty entry answers a default set, but an index outside the list still raises.
  AJeu = skinData == nullptr ? TJeuxCouleurs{} : skinData->SkinJeuxCouleurs();
}

TNvbsSkinData* TGestionSkin::GetSkinDataDefaut() { return GetSkinData(1); }

void TGestionSkin::GetJeuCouleurs(int ACle, TJeuxCouleurs& AJeu) {
  const auto it = FJeuxCouleursChoisis.find(ACle);
  if (it == FJeuxCouleursChoisis.end()) throw EListError("Item not found");
  AJeu = it->second;
}

void TGestionSkin::SetJeuCouleurs(int ACle, const TJeuxCouleurs& AJeu) {
  // Stored first, for any key, even a negative one or one past the list.
  FJeuxCouleursChoisis[ACle] = AJeu;
  // A key may be chosen before (or without) a skin of that number: the set
  // is kept for it, and only an existing skin is repainted.
  if (ACle >= 0 && ACle < static_cast<int>(FListeSkinData.size()) && FListeSkinData[ACle] != nullptr)
    FListeSkinData[ACle]->SetSkinJeuxCouleurs(AJeu);
}

std::unique_ptr<TBitmap> TGestionSkin::ChargerBitmapColore(const std::string& ANom, int AIndexSkin,
                                                           bool AChangeSeulementCouleursDuJeu) {
  // The bitmap is held by a unique_ptr, so it is freed if GetSkinData raises on a bad index.
  std::unique_ptr<TBitmap> bitmap = ChargerBitmapRessource(ANom);
  TNvbsSkinData* skinData = GetSkinData(AIndexSkin);
  // An empty entry has no set to paint in: the picture stays as drawn.
  if (skinData != nullptr)
    skinData->ChangerCouleursImages(bitmap.get(), JeuCouleursOlive(), AChangeSeulementCouleursDuJeu);
  return bitmap;
}

void TGestionSkin::AjouterImagesBandeauTitre(TNvbsSkinData& ASkinData) {
  for (const char* nom : NomsImagesBandeauTitre) ASkinData.AjouterImage(ChargerBitmapRessource(nom), nom, nullptr, false);
}

int TGestionSkin::NombreJeuxCouleurs() { return static_cast<int>(FListeJeuxCouleurs.size()); }

void TGestionSkin::GetNomJeuCouleurs(int AIndice, std::string& ANom) {
  // Only a negative position raises. With 22 sets, position 22 answers an empty name.
  if (AIndice < 0) IndiceHorsListe(AIndice);
  ANom = AIndice < NombreJeuxCouleurs() ? FListeJeuxCouleurs[AIndice].Nom : std::string();
}

bool TGestionSkin::ChercherJeuCouleurs(const std::string& ANom, TJeuxCouleurs& AJeu) {
  for (const TJeuxCouleurs& jeu : FListeJeuxCouleurs)
    if (platform::ComparerTextes(platform::TForceCollation::Secondaire, jeu.Nom, ANom) == 0) {
      AJeu = jeu;
      return true;
    }
  AJeu = TJeuxCouleurs{};
  return false;
}

void TGestionSkin::GetJeuCouleursParIndice(int AIndice, TJeuxCouleurs& AJeu) {
  if (AIndice < 0) IndiceHorsListe(AIndice);
  // Past the end, the "Souris" set stands in, so a position that is too large still yields usable
  // colours.
  AJeu = AIndice < NombreJeuxCouleurs() ? FListeJeuxCouleurs[AIndice] : JeuCouleursSouris();
}

void TGestionSkin::SetSkinData(int AIndex, std::unique_ptr<TNvbsSkinData> ASkinData) {
  if (AIndex < 0) IndiceHorsListe(AIndex);
  // The old skin is freed before the new one is prepared. If a later step raises, the entry stays
  // empty, and GetSkinData answers null for it.
  if (AIndex < static_cast<int>(FListeSkinData.size())) FListeSkinData[AIndex].reset();
  // ASkinData must not be null, as it is dereferenced here. The images go in before the set is
  // declared, so that they count as drawn in "Olive" too.
  AjouterImagesBandeauTitre(*ASkinData);
  ASkinData->SetSkinJeuxCouleurs(JeuCouleursOlive());
  // Storing at 3 in a list of one entry grows it to four, with 1 and 2 left null.
  if (AIndex >= static_cast<int>(FListeSkinData.size())) FListeSkinData.resize(AIndex + 1);
  FListeSkinData[AIndex] = std::move(ASkinData);
}

void TGestionSkinOutils::InitialiserSkins() {
  // The skins are stored before their sets are chosen. SetSkinData ends in "Olive" and does not
  // look at the chosen sets, so in the reverse order the skins would stay in "Olive".
  SetSkinData(0, ChargerSkinCommun());
  SetSkinData(1, ChargerSkinCommun());
  SetJeuCouleurs(0, JeuCouleursCaramel());
  SetJeuCouleurs(1, JeuCouleursSouris());
}

}  // namespace kc::ui
