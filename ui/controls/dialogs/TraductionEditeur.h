#pragma once
// The translatable-text editor: one rich text with its page format, a title
// and the kind of box that will show it, previewed as that box. It is how
// the help sheets are kept (FichesAide.h) and shown.
//  - The kinds (TNvTypeEditeur): a bare rich-text frame (NvAucun), a general
//    dialog box (NvBoite), an information box and a confirmation box (the
//    message boxes of Messages.h, their captions and band colours), a help
//    box (NvAide, TNvMrFicheEditeur). Each has a TEditeurPossible: whether it
//    may be chosen and the buttons of its box (by default only NvAide may,
//    with Fermer; NvBoite and NvInformation have Fermer, NvConfirmation
//    Annuler and Valider).
//  - Switching the kind keeps the text, the page format and the title (read
//    back from the preview first). A kind that may not be chosen gives the
//    first that may, in the order of the kinds, or NvAucun when none may;
//    the same happens when the current kind stops being allowed.
//  - Not separate, the preview is a child filling the editor and the editor
//    takes its size; separate, the box is a window of its own.
//  - LireFicheEditeur reads a sheet's text form (FormeTexte.h) into the
//    editor's values: Titre, TexteRiche, TypeCourant, LargeurEditeur,
//    HauteurEditeur, Header.<field> and <Kind>.Possible / <Kind>.Boutons
//    (Aucun, Boite, Information, Confirmation, Aide). Values it does not
//    hold stay as given. The class must be TNvTraductionEditeur; an unknown
//    property or a value of the wrong kind raises EReadError naming its
//    line, and ChargerDepuisRessourceDFM then leaves the editor unchanged.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ui/controls/Frame.h"
#include "ui/controls/dialogs/BoiteDeDialogue.h"
#include "ui/controls/dialogs/CadreEditeur.h"

namespace kc::ui {

struct TEditeurPossible {
  bool Possible = false;
  TNvBDBoutons Boutons = 0;
  bool operator==(const TEditeurPossible&) const = default;
};

inline constexpr int NombreTypesEditeur = 5;

// What a sheet holds.
struct TFicheEditeur {
  std::string Titre;
  std::string TexteRiche;
  TFormatPage Header;
  TNvTypeEditeur TypeCourant = TNvTypeEditeur::NvAide;
  std::optional<int> LargeurEditeur;
  std::optional<int> HauteurEditeur;
  std::array<TEditeurPossible, NombreTypesEditeur> Editeurs = {{
      {false, 0},
      {false, BoutonsBD({TNvBDBouton::NvBFermer})},
      {false, BoutonsBD({TNvBDBouton::NvBFermer})},
      {false, BoutonsBD({TNvBDBouton::NvBCancel, TNvBDBouton::NvBOK})},
      {true, BoutonsBD({TNvBDBouton::NvBFermer})},
  }};
};

TFicheEditeur LireFicheEditeur(std::string_view ATexte, TFicheEditeur AValeurs = {});

class TNvTraductionEditeur : public TNvSkinFrame {
 public:
  explicit TNvTraductionEditeur(QWidget* AOwner = nullptr) : TNvTraductionEditeur(AOwner, false, nullptr) {}
  TNvTraductionEditeur(QWidget* AOwner, bool ASepare, TNvbsSkinData* ASkinData);
  ~TNvTraductionEditeur() override;

  // Reads the sheet of that name (FichesAide.h), then previews it. Raises
  // EReadError for a missing or unreadable sheet, the editor unchanged.
  void ChargerDepuisRessourceDFM(const std::string& ANom);
  // The same from a sheet's text.
  void ChargerDepuisTexte(std::string_view ATexte);

  TNvTypeEditeur TypeCourant() const { return FFiche.TypeCourant; }
  void SetTypeCourant(TNvTypeEditeur AType);
  const std::string& Titre() const { return FFiche.Titre; }
  void SetTitre(const std::string& ATitre);
  // The page format and the rich text, as last saved from the preview.
  const TFormatPage& Header() const { return FFiche.Header; }
  void SetHeader(const TFormatPage& AHeader);
  const std::string& TexteRiche() const { return FFiche.TexteRiche; }
  void SetTexteRiche(const std::string& ATexte);
  // Saves the text, page and title from the preview.
  void SauverContenu();
  // The preview's content size (the box's client size, the bare frame's size).
  int LargeurEditeur() const;
  void SetLargeurEditeur(int ALargeur);
  int HauteurEditeur() const;
  void SetHauteurEditeur(int AHauteur);
  // A kind's choice and buttons; null outside the kinds.
  const TEditeurPossible* Editeur(int AType) const;
  void SetEditeur(int AType, const TEditeurPossible& AEditeur);
  TNvModeEditeur Mode() const { return FMode; }
  void SetMode(TNvModeEditeur AMode);
  bool Separe() const { return FSepare; }

  // The preview: the box (null for NvAucun) and the rich-text frame.
  TNvCustomBoiteDeDialogue* Boite() const { return FBoite; }
  TNvSkinCadreEditeur* Cadre() const { return FCadre; }

 protected:
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  TNvTypeEditeur TypeAdmis(TNvTypeEditeur AType) const;
  void ConstruireApercu(bool ASauver);
  void AppliquerHeader();
  void SetTailleContenu(std::optional<int> ALargeur, std::optional<int> AHauteur);
  void AlignerApercu();

  TFicheEditeur FFiche;
  TNvModeEditeur FMode = TNvModeEditeur::NvMVisualisation;
  bool FSepare;
  bool FSauvegarde = false;
  bool FAligne = true;
  // The preview (a box or a bare frame), freed first by the editor.
  std::unique_ptr<QWidget> FApercu;
  TNvCustomBoiteDeDialogue* FBoite = nullptr;
  TNvSkinCadreEditeur* FCadre = nullptr;
  std::optional<TNvTypeEditeur> FTypeApercu;
};

}  // namespace kc::ui
