#pragma once
// What a selection list (TListeSelec) shows and who hears of it: the
// options, the check states and edit modes, the content (TContenuSelec) that
// answers every text, state and decision of the lines, and the container
// (IContainerListeSelec) told of selections, validations, edits and sizes.
// Lines: data lines 0 .. NbLignes-1; with oslCreation the creation line is
// -1 and header line k is -2-k, else header line k is -1-k.

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "core/base/Guid.h"
#include "core/object/ObjetInterfacable.h"
#include "ui/controls/Canevas.h"

class QMenu;

namespace kc::ui {

class TListeSelec;

enum TOptionListeSelec : uint32_t {
  oslMultiSelection = 1u << 0,
  oslCoches = 1u << 1,
  oslCreation = 1u << 2,
  oslTexteCentre = 1u << 3,
  oslSansLignesVerticales = 1u << 4,
  oslSansRecherche = 1u << 5,
  oslModification = 1u << 6,
  oslBoutonCrayon = 1u << 7,
  oslSansNotification = 1u << 8,
  oslBoutonPoubelle = 1u << 9,
  oslSuppression = 1u << 10,
  oslSuppressionClavier = 1u << 11,
  oslDeplacement = 1u << 12,
  oslSansSelection = 1u << 13,
  oslValidationLibre = 1u << 14,
  oslBulles = 1u << 15,
  oslBoutonDeploiement = 1u << 16,
  oslEnteteGras = 1u << 17,
  oslSansTexteEntete = 1u << 18,
  oslCreationEnChaine = 1u << 19,
  oslLargeursFixes = 1u << 20,
  oslLectureSeule = 1u << 21,
};
using TypeOptionsListeSelec = uint32_t;

// The options as the list keeps them: check boxes force no grid selection
// and no multi-selection; the grid's own deletion excludes dragging.
TypeOptionsListeSelec NormaliserOptionsListeSelec(TypeOptionsListeSelec options);

enum TypeEtatCoche : uint8_t { cEtatDecoche, cEtatCoche, cEtatMixte, cEtatPseudoCoche, cEtatPseudoMixte };
enum TypeEtatValidation : uint8_t { cValidationOk, cValidationAbort, cValidationDebut };
enum TypeModeEditionSelec : uint8_t { cEditSelecCellule, cEditSelecLigne, cEditSelecNouveau };
enum TypeFondCellule : uint8_t {
  cFondInchangeCellule,
  cFondNonEditableCellule,
  cFondNonEditableLigne,
  cFondRecouvertCellule
};

struct IContainerListeSelec : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{2A5C2E56-5A7A-4A8D-9EF5-3946E80FCB84}");
  virtual void SurChangementSelection(TListeSelec* liste) = 0;
  virtual void SurValidation(TListeSelec* liste, TypeEtatValidation etat) = 0;
  // genre 0: a line created (ligne -1); 1: line modified; 2: lines deleted
  // (ligne INT32_MIN).
  virtual void SurModification(TListeSelec* liste, int genre, int ligne) = 0;
  virtual void SurEdition(TListeSelec* liste, bool enCours) = 0;
  virtual void SurTaille(TListeSelec* liste, int largeur, int hauteur) = 0;
};

// The data behind a selection list. Not owned by the list.
class TContenuSelec : public TObjetInterfacable {
  KC_CLASSE(TContenuSelec, TObjetInterfacable)

 public:
  TContenuSelec() : TObjetInterfacable(false) {}

  virtual bool Valider(TListeSelec* liste, const std::vector<int32_t>& coches,
                       const std::vector<int32_t>& decoches) = 0;
  // True: cancelled (the list keeps what it had).
  virtual bool Remplir(TListeSelec* liste, std::vector<int32_t>& coches, std::vector<int32_t>& decoches,
                       int32_t& nbLignes, bool restaurer) = 0;
  virtual void Attacher(TListeSelec*) {}
  virtual TypeEtatCoche EtatCoche(TListeSelec*, int) { return cEtatDecoche; }
  // True: the list takes the sets returned.
  virtual bool AjusterSelection(TListeSelec*, bool, std::vector<int32_t>&, std::vector<int32_t>&) { return false; }
  virtual TypeEtatCoche EtatCocheGlobal(TListeSelec*) { return cEtatPseudoCoche; }
  virtual bool AutoriserSelection(TListeSelec*, int, int, bool) { return true; }
  virtual void SurDecocheExclusive(TListeSelec*, int) {}
  virtual void SurClicEntete(TListeSelec*, int, int) {}
  // The lines to select after a click on the global box; True refreshes.
  virtual bool CocherTout(TListeSelec*, TypeEtatCoche, std::vector<int32_t>& lignes) {
    lignes.clear();
    return false;
  }
  virtual bool EditerCellule(TListeSelec*, TypeModeEditionSelec, int&, int, const TRect&) { return false; }
  virtual bool EditerLigne(TListeSelec*, TypeEtatValidation, int&) { return false; }
  virtual void EditerNouveau(TListeSelec*, TypeEtatValidation) {}
  // genre 0 cell, 1 line, 2 new line, 3 deletion; True: handled.
  virtual bool TraiterException(int genre, const std::exception& exception) = 0;
  virtual bool Supprimer(TListeSelec*, const std::vector<int32_t>&) { return false; }
  virtual void Deplacer(TListeSelec*, const std::vector<int32_t>&, int, TPoint, bool) {}
  virtual void MessageSuppression(TListeSelec*, const std::vector<int32_t>&, std::string&) {}
  virtual void MessageDeplacement(TListeSelec*, const std::vector<int32_t>&, std::string&) {}
  virtual void CouleursFantome(TListeSelec*, int, TPoint, bool, TColor&, TColor&) {}
  // -2: the list's generic search.
  virtual int Rechercher(TListeSelec*, const std::string&) { return -2; }
  virtual void SetTri(TListeSelec* liste, int colonneTri1, int colonneTri2) = 0;
  virtual bool Compatibles(TListeSelec*, int, int) { return true; }
  virtual void Deployer(TListeSelec*, bool) {}
  virtual void TexteCellule(TListeSelec*, int, int, TypeFondCellule&, std::string&) {}
  virtual void StyleCellule(TListeSelec*, int, int, bool, TFont&, TBrush&, std::string&, const TRect&, bool&) {}
  virtual void TexteEntete(TListeSelec*, int, std::string&) {}
  virtual void StyleEntete(TListeSelec*, int, int, TFont&, TBrush&, std::string&, const TRect&, bool&) {}
  virtual void ApresCellule(TListeSelec*, int, int, bool, TCanvas&, const TRect&) {}
  virtual void ApresEntete(TListeSelec*, int, int, TCanvas&, const TRect&) {}
  // True: draw the box picture. A line without box is drawn as an ordinary
  // cell of column -1.
  virtual bool DessinerCoche(TListeSelec* liste, int ligne, const TRect& rect, TypeEtatCoche etat, TCanvas& canvas);
  virtual bool SansCoche(int) { return false; }
  virtual bool LigneNonEditable(TListeSelec*, int) { return false; }
  // The cell's (or header's) text by default.
  virtual void TexteBulle(TListeSelec* liste, int colonne, int ligne, bool& option, std::string& texte);
  virtual void TitreColonne(TListeSelec*, int, std::string&) {}
  virtual bool PeutValider(TListeSelec*, const std::vector<int32_t>& coches, const std::vector<int32_t>& decoches) {
    return !coches.empty() || !decoches.empty();
  }
  virtual bool LigneRecherchable(TListeSelec*, int) { return true; }
  virtual void SurLigneTrouvee(TListeSelec*, int) {}
  virtual void SurColonnesConstruites(TListeSelec*) {}
  virtual void NomColonne(int, std::string&) {}
};

}  // namespace kc::ui
