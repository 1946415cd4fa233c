/*
 * Turns a help sheet's text into a set of values and keeps a live preview window built from them.
 * LireFicheEditeur checks the properties one by one. The editor holds the result in FFiche, and
 * ConstruireApercu destroys and rebuilds the preview from it when a sheet is loaded or the kind
 * changes. Setters write to FFiche first, then to the preview; SauverContenu carries edits the
 * other way and must run before a preview holding wanted edits is destroyed. Two flags stop loops:
 * FSauvegarde blocks writes to the preview during a save, FAligne blocks resizeEvent while the
 * preview dictates the size.
 */
#include "ui/controls/dialogs/TraductionEditeur.h"

#include <QResizeEvent>

#include <algorithm>
#include <utility>
#include <variant>

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/text/Format.h"
#include "ui/controls/FichesAide.h"
#include "ui/controls/FormeTexte.h"
#include "ui/controls/dialogs/Messages.h"
#include "ui/controls/skin/CompagnonsSkinnables.h"

namespace kc::ui {

namespace traduction_editeur {

// Prefixes of the <Kind>.<field> property names. A position is used as an index into Editeurs, so
// the order must stay that of TNvTypeEditeur: "Confirmation" gives 3.
constexpr const char* kNomsTypes[NombreTypesEditeur] = {"Aucun", "Boite", "Information", "Confirmation", "Aide"};
// The same kinds in the same order, as spelled in the value of TypeCourant; the position is cast
// straight to TNvTypeEditeur.
constexpr const char* kNomsTypesEnum[NombreTypesEditeur] = {"NvAucun", "NvBoite", "NvInformation",
                                                            "NvConfirmation", "NvAide"};
// The position is cast to TNvBDBouton, so a name inserted out of the enum's order would silently
// select another button.
constexpr const char* kNomsBoutons[NombreBoutonsBD] = {
    "NvBAucun",      "NvBYes",   "NvBYesToAll", "NvBNo",          "NvBNoToAll",         "NvBCancel",
    "NvBOK",         "NvBRetry", "NvBVoirDonnees", "NvBExtraireDonnees", "NvBFermer", "NvBCreer",
    "NvBInterrompre", "NvBExporter", "NvBRappErr", "NvBSuppression"};
constexpr int kTailleMax = 10000;

// The inner text names the property, the outer one adds its line. It never returns, so callers may
// use the checked value right after the call.
[[noreturn]] void ValeurIncorrecte(const TProprieteFormeTexte& p) {
  throw EReadError(Format(rs::FormeTexte_RS_FicheIncorrecte(),
                          {p.Ligne, Format(rs::FormeTexte_RS_ValeurIncorrecte(), {p.Nom})}));
}

// Accepts only the exact type held by the variant, with no conversion: a number where text is
// expected raises. The reference points into p and lives no longer than it.
template <class T>
const T& Valeur(const TProprieteFormeTexte& p) {
  const T* valeur = std::get_if<T>(&p.Valeur);
  if (valeur == nullptr) ValeurIncorrecte(p);
  return *valeur;
}

// Both ends are accepted: 0 and 10000 pass, -1 and 10001 raise.
int Taille(const TProprieteFormeTexte& p) {
  const int32_t valeur = Valeur<int32_t>(p);
  if (valeur < 0 || valeur > kTailleMax) ValeurIncorrecte(p);
  return valeur;
}

// Index of a name in a table; -1 when absent.
template <size_t N>
int Indice(const char* const (&noms)[N], std::string_view nom) {
  // The comparison is exact, case included.
  for (size_t i = 0; i < N; ++i)
    if (nom == noms[i]) return static_cast<int>(i);
  return -1;
}

// False means "not a page property" and leaves the page untouched, so the caller can try another
// reader; a page property with a bad size raises instead.
bool LirePage(TFormatPage& page, const TProprieteFormeTexte& p) {
  static constexpr std::pair<const char*, int TFormatPage::*> kChamps[] = {
      {"Header.Largeur", &TFormatPage::Largeur},         {"Header.Hauteur", &TFormatPage::Hauteur},
      {"Header.MargeGauche", &TFormatPage::MargeGauche}, {"Header.MargeHaut", &TFormatPage::MargeHaut},
      {"Header.MargeDroite", &TFormatPage::MargeDroite}, {"Header.MargeBas", &TFormatPage::MargeBas},
  };
  for (const auto& [nom, champ] : kChamps) {
    if (p.Nom != nom) continue;
    page.*champ = Taille(p);
    return true;
  }
  return false;
}

// Splits the name at its first dot: "Confirmation.Boutons" gives kind 3 and field "Boutons". An
// unknown kind or field returns false, which the caller turns into the unknown property error.
bool LireType(TFicheEditeur& fiche, const TProprieteFormeTexte& p) {
  const size_t point = p.Nom.find('.');
  if (point == std::string::npos) return false;
  const int type = Indice(kNomsTypes, std::string_view(p.Nom).substr(0, point));
  if (type < 0) return false;
  const std::string_view champ = std::string_view(p.Nom).substr(point + 1);
  TEditeurPossible& editeur = fiche.Editeurs[static_cast<size_t>(type)];
  if (champ == "Possible") {
    // Booleans arrive as identifiers; anything but these two exact spellings raises.
    const std::string& valeur = Valeur<TIdentifiantFormeTexte>(p).Nom;
    if (valeur != "True" && valeur != "False") ValeurIncorrecte(p);
    editeur.Possible = valeur == "True";
    return true;
  }
  if (champ == "Boutons") {
    // Starts from no button, so the set read replaces the kind's default buttons instead of adding
    // to them; an empty set leaves none.
    TNvBDBoutons boutons = 0;
    for (const std::string& nom : Valeur<TEnsembleFormeTexte>(p)) {
      const int bouton = Indice(kNomsBoutons, nom);
      if (bouton < 0) ValeurIncorrecte(p);
      // NvBAucun is never a button.
      if (bouton > 0) boutons |= BoutonsBD({static_cast<TNvBDBouton>(bouton)});
    }
    editeur.Boutons = boutons;
    return true;
  }
  return false;
}

}  // namespace traduction_editeur

// AValeurs is a copy, so an exception halfway through leaves the caller's values as they were.
TFicheEditeur LireFicheEditeur(std::string_view ATexte, TFicheEditeur AValeurs) {
  using namespace traduction_editeur;
  const TObjetFormeTexte objet = LireFormeTexte(ATexte);
  if (objet.Classe != "TNvTraductionEditeur")
    throw EReadError(
        Format(rs::FormeTexte_RS_FicheIncorrecte(), {1, Format(rs::FormeTexte_RS_ValeurIncorrecte(), {"object"})}));
  TFicheEditeur& fiche = AValeurs;
  // Properties apply in the order of the text: when one is repeated, the last wins.
  for (const TProprieteFormeTexte& p : objet.Proprietes) {
    if (p.Nom == "Titre") {
      fiche.Titre = Valeur<std::string>(p);
    } else if (p.Nom == "TexteRiche") {
      fiche.TexteRiche = Valeur<std::string>(p);
    } else if (p.Nom == "TypeCourant") {
      const int type = Indice(kNomsTypesEnum, Valeur<TIdentifiantFormeTexte>(p).Nom);
      if (type < 0) ValeurIncorrecte(p);
      fiche.TypeCourant = static_cast<TNvTypeEditeur>(type);
    } else if (p.Nom == "LargeurEditeur") {
      fiche.LargeurEditeur = Taille(p);
    } else if (p.Nom == "HauteurEditeur") {
      // Each reader runs only if the name is still unclaimed; the error is raised once both have
      // declined it.
      fiche.HauteurEditeur = Taille(p);
    } else if (!LirePage(fiche.Header, p) && !LireType(fiche, p)) {
      throw EReadError(Format(rs::FormeTexte_RS_FicheIncorrecte(),
                              {p.Ligne, Format(rs::FormeTexte_RS_ProprieteInconnue(), {p.Nom})}));
    }
  }
  return fiche;
}

// ---- TNvTraductionEditeur

TNvTraductionEditeur::TNvTraductionEditeur(QWidget* AOwner, bool ASepare, TNvbsSkinData* ASkinData)
    : TNvSkinFrame(AOwner, ASkinData), FSepare(ASepare) {
  // Until a sheet or SetHeader says otherwise, the page has the frame's initial size.
  FFiche.Header.Largeur = width();
  FFiche.Header.Hauteur = height();
  ConstruireApercu(false);
}

// The preview is usually a Qt child of the editor too. Deleting it here removes it from the child
// list before QWidget's destructor deletes the remaining children, which avoids a double delete.
TNvTraductionEditeur::~TNvTraductionEditeur() {
  FBoite = nullptr;
  FCadre = nullptr;
  FApercu.reset();
}

void TNvTraductionEditeur::ChargerDepuisRessourceDFM(const std::string& ANom) {
  const std::optional<std::string> texte = LireFicheAide(ANom);
  if (!texte) throw EReadError(Format(rs::FormeTexte_RS_FicheAbsente(), {ANom}));
  ChargerDepuisTexte(*texte);
}

void TNvTraductionEditeur::ChargerDepuisTexte(std::string_view ATexte) {
  // Read whole first: a sheet refused changes nothing.
  TFicheEditeur fiche = LireFicheEditeur(ATexte, FFiche);
  // The sizes are taken out of the sheet before it is stored. Left in FFiche, they would serve as
  // defaults for the next load and be applied again by a sheet that gives none.
  const std::optional<int> largeur = std::exchange(fiche.LargeurEditeur, std::nullopt);
  const std::optional<int> hauteur = std::exchange(fiche.HauteurEditeur, std::nullopt);
  FFiche = std::move(fiche);
  // Must follow the assignment, since TypeAdmis looks at the Editeurs just loaded.
  FFiche.TypeCourant = TypeAdmis(FFiche.TypeCourant);
  // No save here: it would overwrite the loaded values with the old preview's content.
  ConstruireApercu(false);
  // Comes last because the size applies to the new preview.
  SetTailleContenu(largeur, hauteur);
}

// NvAucun is accepted even when its own Possible is false, so allowing another kind later does not
// move the editor off it. With the default values, asking for NvBoite gives NvAide, the only kind
// allowed.
TNvTypeEditeur TNvTraductionEditeur::TypeAdmis(TNvTypeEditeur AType) const {
  if (AType == TNvTypeEditeur::NvAucun || FFiche.Editeurs[static_cast<size_t>(AType)].Possible) return AType;
  for (int k = 0; k < NombreTypesEditeur; ++k)
    if (FFiche.Editeurs[static_cast<size_t>(k)].Possible) return static_cast<TNvTypeEditeur>(k);
  return TNvTypeEditeur::NvAucun;
}

void TNvTraductionEditeur::SetTypeCourant(TNvTypeEditeur AType) {
  if (static_cast<int>(AType) >= NombreTypesEditeur) return;
  FFiche.TypeCourant = TypeAdmis(AType);
  // Compares with the kind really shown, so a request that falls back to the current kind does not
  // rebuild the preview.
  if (FTypeApercu == FFiche.TypeCourant) return;
  ConstruireApercu(true);
}

void TNvTraductionEditeur::SauverContenu() {
  if (FCadre == nullptr) return;
  FSauvegarde = true;
  FFiche.Header = FCadre->FormatPage();
  FFiche.TexteRiche = FCadre->TexteRiche();
  // Tests FTypeApercu, not FFiche.TypeCourant: SetTypeCourant has already stored the new kind when
  // this runs, and the cast below must match the box that still exists. Other kinds leave the
  // stored title alone.
  if (FTypeApercu == TNvTypeEditeur::NvBoite)
    FFiche.Titre = FBoite->Caption();
  else if (FTypeApercu == TNvTypeEditeur::NvAide)
    FFiche.Titre = static_cast<TNvMrFicheEditeur*>(FBoite)->Caption();
  FSauvegarde = false;
}

// The save must precede the reset. FBoite and FCadre only point into what FApercu owns, so they
// are cleared with it, and an empty FTypeApercu keeps the title and mode setters away from a box
// that is gone.
void TNvTraductionEditeur::ConstruireApercu(bool ASauver) {
  if (ASauver) SauverContenu();
  FBoite = nullptr;
  FCadre = nullptr;
  FApercu.reset();
  FTypeApercu.reset();
  TNvbsSkinData* skin = NvSkinInformations().GetNvSkinData();
  const TNvTypeEditeur type = FFiche.TypeCourant;
  const auto& editeurs = FFiche.Editeurs;
  // The frame class handed to the boxes; the cast of Cadre() further down relies on their frame
  // being a TNvSkinCadreEditeur.
  const auto cadre = ClasseCadre<TNvSkinCadreEditeur>();
  switch (type) {
    case TNvTypeEditeur::NvAucun: {
      // The box kinds' windows belong to the editor even when separate; a
      // separate bare frame is a window of its own, freed by the editor.
      auto* nu = TNvSkinFrame::Creer<TNvSkinCadreEditeur>(FSepare ? nullptr : this, skin);
      FApercu.reset(nu);
      FCadre = nu;
      break;
    }
    case TNvTypeEditeur::NvBoite:
      FApercu = std::make_unique<TNvSkinBoiteDeDialogue>(this, editeurs[1].Boutons, FFiche.Titre, skin, cadre);
      break;
    case TNvTypeEditeur::NvInformation:
      FApercu = std::make_unique<TNvInformation>(this, skin, cadre);
      break;
    case TNvTypeEditeur::NvConfirmation:
      FApercu = std::make_unique<TNvConfirmation>(this, editeurs[3].Boutons, skin, cadre);
      break;
    case TNvTypeEditeur::NvAide: {
      auto aide = std::make_unique<TNvMrFicheEditeur>(this, "", skin, FMode);
      aide->SetCaption(FFiche.Titre);
      FApercu = std::move(aide);
      break;
    }
  }
  // The four remaining kinds all derive from TNvCustomBoiteDeDialogue, which makes this cast
  // valid.
  if (type != TNvTypeEditeur::NvAucun) {
    FBoite = static_cast<TNvCustomBoiteDeDialogue*>(FApercu.get());
    FBoite->setObjectName("BoiteDialogue");
    FCadre = static_cast<TNvSkinCadreEditeur*>(FBoite->Cadre());
    // Inside the editor, the box is a plain child filling it.
    if (!FSepare) FBoite->setWindowFlags(Qt::Widget);
  }
  FTypeApercu = type;
  FCadre->SetApercu(true);
  FCadre->SetMode(FMode);
  FCadre->SetTypeEditeur(type);
  AppliquerHeader();
  FCadre->SetTexteRiche(FFiche.TexteRiche);
  // Qt does not show a child added to an already visible parent by itself. A separate preview
  // stays hidden until it is shown through Boite() or Cadre().
  if (!FSepare) FApercu->show();
}

// FAligne drops first so that a resize caused by the new format does not force the preview back to
// the editor's old size.
void TNvTraductionEditeur::AppliquerHeader() {
  if (FSauvegarde || FCadre == nullptr) return;
  FAligne = false;
  FCadre->SetFormatPage(FFiche.Header);
  AlignerApercu();
}

// The editor follows the preview, then the preview fills the editor: a 500 x 300 preview makes the
// editor 500 x 300 and is placed at its origin. When separate, FAligne may stay false, which is
// harmless as resizeEvent tests FSepare too.
void TNvTraductionEditeur::AlignerApercu() {
  if (FSepare) return;
  FAligne = false;
  resize(FApercu->size());
  FAligne = true;
  FApercu->setGeometry(rect());
}

// For resizes coming from outside, the roles reverse and the preview follows the editor.
void TNvTraductionEditeur::resizeEvent(QResizeEvent* evenement) {
  TNvSkinFrame::resizeEvent(evenement);
  if (FAligne && !FSepare && FApercu) FApercu->setGeometry(rect());
}

void TNvTraductionEditeur::SetHeader(const TFormatPage& AHeader) {
  FFiche.Header = AHeader;
  AppliquerHeader();
}

void TNvTraductionEditeur::SetTexteRiche(const std::string& ATexte) {
  FFiche.TexteRiche = ATexte;
  if (!FSauvegarde && FCadre) FCadre->SetTexteRiche(ATexte);
}

// Only these two kinds display the title; under the others it is kept for the next rebuild that
// uses it.
void TNvTraductionEditeur::SetTitre(const std::string& ATitre) {
  FFiche.Titre = ATitre;
  if (FTypeApercu == TNvTypeEditeur::NvBoite)
    FBoite->SetCaption(ATitre);
  else if (FTypeApercu == TNvTypeEditeur::NvAide)
    static_cast<TNvMrFicheEditeur*>(FBoite)->SetCaption(ATitre);
}

// The help box receives the mode itself; for the other kinds it goes straight to the frame.
void TNvTraductionEditeur::SetMode(TNvModeEditeur AMode) {
  FMode = AMode;
  if (FTypeApercu == TNvTypeEditeur::NvAide)
    static_cast<TNvMrFicheEditeur*>(FBoite)->SetMode(AMode);
  else if (FCadre)
    FCadre->SetMode(AMode);
}

int TNvTraductionEditeur::LargeurEditeur() const {
  if (FBoite) return FBoite->ClientWidth();
  return FCadre ? FCadre->width() : width();
}

int TNvTraductionEditeur::HauteurEditeur() const {
  if (FBoite) return FBoite->ClientHeight();
  return FCadre ? FCadre->height() : height();
}

void TNvTraductionEditeur::SetLargeurEditeur(int ALargeur) { SetTailleContenu(ALargeur, std::nullopt); }
void TNvTraductionEditeur::SetHauteurEditeur(int AHauteur) { SetTailleContenu(std::nullopt, AHauteur); }

// A missing dimension keeps its current value: a width of 600 on a 400 x 300 bare frame gives 600
// x 300. For a box these are client sizes, while the editor then takes the box's whole size.
void TNvTraductionEditeur::SetTailleContenu(std::optional<int> ALargeur, std::optional<int> AHauteur) {
  if (FSauvegarde || !FApercu || (!ALargeur && !AHauteur)) return;
  FAligne = false;
  if (FBoite) {
    if (ALargeur) FBoite->SetClientWidth(*ALargeur);
    if (AHauteur) FBoite->SetClientHeight(*AHauteur);
  } else {
    FCadre->resize(ALargeur.value_or(FCadre->width()), AHauteur.value_or(FCadre->height()));
  }
  AlignerApercu();
}

// The pointer leads into FFiche, so what it shows changes with later loads and SetEditeur calls.
const TEditeurPossible* TNvTraductionEditeur::Editeur(int AType) const {
  if (AType < 0 || AType >= NombreTypesEditeur) return nullptr;
  return &FFiche.Editeurs[static_cast<size_t>(AType)];
}

void TNvTraductionEditeur::SetEditeur(int AType, const TEditeurPossible& AEditeur) {
  if (AType < 0 || AType >= NombreTypesEditeur) return;
  TEditeurPossible& editeur = FFiche.Editeurs[static_cast<size_t>(AType)];
  // Compared before the assignment below erases the old buttons.
  const bool boutonsChanges = editeur.Boutons != AEditeur.Boutons;
  editeur = AEditeur;
  // The current kind checked again; a box of this kind takes its new buttons.
  SetTypeCourant(FFiche.TypeCourant);
  const auto type = static_cast<TNvTypeEditeur>(AType);
  // Checked after SetTypeCourant, which may have replaced the box: if this kind has just been
  // forbidden, FTypeApercu differs and the new box keeps its own buttons.
  if (boutonsChanges && FTypeApercu == type &&
      (type == TNvTypeEditeur::NvBoite || type == TNvTypeEditeur::NvConfirmation))
    FBoite->SetBoutons(AEditeur.Boutons);
}

}  // namespace kc::ui
