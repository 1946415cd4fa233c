// What the user does with a selection list: clicks and keys, validation,
// in-place editing, creation, deletion, dragging, typed-text search and
// scrolling with the lazy embedded controls.
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cstdio>

#include "core/base/MethodesMathematique.h"
#include "core/settings/OptionsLibrairies.h"
#include "platform/Casse.h"
#include "platform/Collation.h"
#include "ui/controls/Fantome.h"
#include "ui/controls/Hint.h"
#include "ui/controls/list/ListeChaines.h"
#include "ui/controls/list/SkinListe.h"
#include "ui/widgets/selection/ListeSelec.h"

namespace kc::ui {

// When true, RelacherControles and CreerControleParesseux log to stderr: "+++" for a control
// created, "---" for one destroyed, "..." for one that its Gardien keeps.
bool TraceControlesParesseux = false;

namespace interaction_liste_selec {

// Cuts bytes from 0 to 32 off both ends, so tabs and line ends go as well as spaces, while blanks
// inside stay: "\t ab c " gives "ab c". The cast to unsigned char keeps bytes of 128 and above, as
// in UTF-8 accents, from comparing as negative and being cut. A text of blanks alone ends with
// debut equal to fin and gives an empty string.
std::string TexteRecherche(const std::string& s) {
  size_t debut = 0, fin = s.size();
  while (debut < fin && static_cast<unsigned char>(s[debut]) <= ' ') ++debut;
  while (fin > debut && static_cast<unsigned char>(s[fin - 1]) <= ' ') --fin;
  return s.substr(debut, fin - debut);
}

// Tells the container an edit begins, and that it ends on every way out.
class TEditionEnCours {
 public:
  TEditionEnCours(TListeSelec* liste, IContainerListeSelec* container) : FListe(liste), FContainer(container) {
    if (FContainer) FContainer->SurEdition(FListe, true);
  }
  // Runs on return, break and exception alike, so the container gets one closing call for the
  // opening one. A destructor is noexcept by default: an exception leaving SurEdition here would
  // end the program.
  ~TEditionEnCours() {
    if (FContainer) FContainer->SurEdition(FListe, false);
  }
  // A copy would send the container a second closing call.
  TEditionEnCours(const TEditionEnCours&) = delete;
  TEditionEnCours& operator=(const TEditionEnCours&) = delete;

 private:
  TListeSelec* FListe;
  IContainerListeSelec* FContainer;
};

}  // namespace interaction_liste_selec

using namespace interaction_liste_selec;

// --- Validation -------------------------------------------------------------------

bool TListeSelec::PeutValider() {
  // A read-only list or one without content refuses; oslValidationLibre then accepts without
  // asking; otherwise the content judges from the two sets.
  if ((Options & oslLectureSeule) != 0 || !FContenu) return false;
  if ((Options & oslValidationLibre) != 0) return true;
  return FContenu->PeutValider(this, Coches.Items(), Decoches.Items());
}

// True comes back only if the content accepts. On a refusal the lines are filled again from the
// content and the result is false; the container then receives cValidationDebut if the refill
// succeeded and cValidationAbort if it did not.
bool TListeSelec::Valider() {
  if (!FContenu) return false;
  // Starting from cValidationAbort lets an exception or a failed refill report it without further
  // code.
  TypeEtatValidation etat = cValidationAbort;
  auto prevenir = [&] {
    if (FContainer && (Options & oslSansNotification) == 0) FContainer->SurValidation(this, etat);
  };
  try {
    if (FContenu->Valider(this, Coches.Items(), Decoches.Items())) {
      etat = cValidationOk;
    } else {
      std::vector<int32_t> coches, decoches;
      int32_t nb = NbLignes;
      // Remplir answers false on success, as SetContenu and Actualiser also read it. It works on
      // local variables, so a failed refill leaves the sets and NbLignes as they were.
      if (!FContenu->Remplir(this, coches, decoches, nb, false)) {
        NbLignes = nb;
        StockerEnsembles(coches, decoches);
        // Must follow the two stores: the layout takes its row count from NbLignes and the grid
        // selection from Coches.
        MettreEnPage();
        etat = cValidationDebut;
      }
    }
  } catch (...) {
    prevenir();
    throw;
  }
  prevenir();
  return etat == cValidationOk;
}

// --- Editing ---------------------------------------------------------------------------

template <class F>
bool TListeSelec::EssayerEdition(int genre, F&& f) {
  // True when f finished, false when the content's TraiterException took the exception over. The
  // genre tells the content what was under way: 0 a cell, 1 a line, 2 a new line, 3 a deletion.
  // What does not derive from std::exception passes straight through, and the bare throw sends on
  // the original object with its full type.
  try {
    f();
    return true;
  } catch (const std::exception& e) {
    if (!FContenu || !FContenu->TraiterException(genre, e)) throw;
    return false;
  }
}

// Returns whether at least one edit was accepted, even if a later pass of the loop is refused or
// ends in an exception that the content handles.
bool TListeSelec::ModifierCellule(int colonne, int ligne) {
  if (!FContenu || ligne < 0 || (Options & oslLectureSeule) != 0 || ColonnesEditables.IndexOf(colonne) < 0)
    return false;
  bool accepte = false;
  {
    TEditionEnCours edition(this, FContainer.get());
    EssayerEdition(0, [&] {
      // The same column again while the content moves to another line.
      for (;;) {
        int l = ligne;
        // Asked again on each pass: RectCellule scrolls the line into view, and the refresh may
        // have moved the cells.
        const TRect r = RectCellule(colonne, l);
        if (!FContenu->EditerCellule(this, cEditSelecCellule, l, colonne, r)) break;
        accepte = true;
        // Code 1 is a modification; CreerLigne sends 0 and SupprimerSelection sends 2.
        if (FContainer) FContainer->SurModification(this, 1, ligne);
        // The refresh may change NbLignes, so the bound test on l comes after it.
        if (isVisible()) Actualiser(true);
        if (l == ligne || l < 0 || l >= NbLignes) break;
        ligne = l;
      }
    });
  }
  return accepte;
}

// Edits the selected lines column by column, between an opening EditerLigne with cValidationDebut
// and a closing one with cValidationOk or cValidationAbort.
void TListeSelec::ModifierLigne() {
  if (!FContenu || Grille()->EnEdition || (Options & oslLectureSeule) != 0) return;
  // A copy is needed, because Actualiser rebuilds the sets inside the loop.
  const std::vector<int32_t> lignes = GetSelection();
  // Moving on to a line named by the content is allowed from a single selected line or in check
  // mode. With several lines selected in the grid, each is edited once.
  const bool relancer = lignes.size() == 1 || (Options & oslCoches) != 0;
  for (int32_t depart : lignes) {
    int ligne = depart;
    for (;;) {
      bool accepte = false, abandon = false;
      // EditerLigne may change ligne, so the line to report and to compare with afterwards is kept
      // apart.
      const int ligneEditee = ligne;
      {
        TEditionEnCours edition(this, FContainer.get());
        if (!EssayerEdition(1, [&] {
              // A refusal here skips both the cells and the closing call.
              accepte = FContenu->EditerLigne(this, cValidationDebut, ligne);
              if (!accepte) return;
              for (int32_t colonne : ColonnesEditables) {
                // A column that is not displayed, or a cell that CelluleEditable refuses, abandons
                // the whole line instead of being skipped.
                if (IdsColonnes.IndexOf(colonne) < 0 || !CelluleEditable(colonne, ligne)) {
                  abandon = true;
                  break;
                }
                // Unlike in ModifierCellule, a line written into this copy is dropped; moving on
                // is left to EditerLigne.
                int l = ligne;
                if (!FContenu->EditerCellule(this, cEditSelecLigne, l, colonne, RectCellule(colonne, l))) {
                  abandon = true;
                  break;
                }
              }
              FContenu->EditerLigne(this, abandon ? cValidationAbort : cValidationOk, ligne);
              if (!abandon && FContainer) FContainer->SurModification(this, 1, ligneEditee);
            }))
          return;
      }
      // Placed outside the block, so the container has had its end-of-edit call before the
      // refresh.
      Actualiser(true);
      if (!accepte || !relancer || ligne == ligneEditee || ligne < 0 || ligne >= NbLignes) break;
    }
  }
}

// Line -1 stands for the line being created. With oslCreationEnChaine a new one follows each
// completed line, until a cell edit is refused or an exception is handled by the content.
void TListeSelec::CreerLigne() {
  if (!FContenu || (Options & oslLectureSeule) != 0 || (Options & oslCreation) == 0) return;
  for (;;) {
    bool cree = false;
    {
      TEditionEnCours edition(this, FContainer.get());
      if (!EssayerEdition(2, [&] {
            FContenu->EditerNouveau(this, cValidationDebut);
            bool abandon = false;
            for (int32_t colonne : ColonnesNouveau) {
              int l = -1;
              if (!FContenu->EditerCellule(this, cEditSelecNouveau, l, colonne, RectCellule(colonne, -1))) {
                abandon = true;
                break;
              }
            }
            FContenu->EditerNouveau(this, abandon ? cValidationAbort : cValidationOk);
            if (!abandon) {
              cree = true;
              if (FContainer) FContainer->SurModification(this, 0, -1);
            }
          }))
        return;
    }
    Actualiser(true);
    // Without a column to edit nothing can end a chain: one line only.
    if (!cree || (Options & oslCreationEnChaine) == 0 || ColonnesNouveau.Count() == 0) break;
  }
}

void TListeSelec::SupprimerSelection() {
  if (!FContenu || (Options & oslLectureSeule) != 0) return;
  // Lines that the content itself holds as checked are included, unless they are in Decoches.
  const std::vector<int32_t> lignes = GetSelection();
  if (lignes.empty()) return;
  bool supprime = false;
  // An exception handled by the content leaves supprime false, so nothing is reported or
  // refreshed.
  EssayerEdition(3, [&] { supprime = FContenu->Supprimer(this, lignes); });
  if (!supprime) return;
  if (FContainer) FContainer->SurModification(this, 2, INT32_MIN);
  Actualiser(true);
}

// --- Search -------------------------------------------------------------------------------

int TListeSelec::Rechercher(const std::string& texte) {
  // The content gets the first chance to find the text. Its answer -2 hands the search to the loop
  // below; other negative answers are returned as they are.
  if (!FContenu || (Options & oslSansRecherche) != 0 || NbLignes == 0 || texte.empty()) return -1;
  int trouvee = FContenu->Rechercher(this, texte);
  if (trouvee == -2) {
    trouvee = -1;
    const int colonne = RechercheColonne == -1 && IdsColonnes.Count() > 0 ? IdsColonnes[0] : RechercheColonne;
    const std::string cherche = platform::MajusculesSimples(texte);
    int premiere = -1;
    for (int l = std::max(0, RechercheDebut); l < NbLignes; ++l) {
      if (!FContenu->LigneRecherchable(this, l)) continue;
      if (premiere < 0) premiere = l;
      TypeFondCellule fond = cFondInchangeCellule;
      std::string t;
      FContenu->TexteCellule(this, colonne, l, fond, t);
      t = TexteRecherche(t);
      // In ordered mode the first line whose text collates at or after the typed one wins, which
      // supposes lines sorted on that column: among Dupont, Martin and Petit, "F" stops on Martin.
      // Otherwise the line must start with the text, compared in capitals.
      const bool ok = RechercheOrdonnee ? platform::ComparerTextes(platform::TForceCollation::Secondaire, t, texte) >= 0
                                        : platform::MajusculesSimples(t).starts_with(cherche);
      if (ok) {
        trouvee = l;
        break;
      }
    }
    // When no text collates that far, ordered mode settles on the first searchable line from the
    // starting point.
    if (trouvee < 0 && RechercheOrdonnee) trouvee = premiere;
  }
  if (trouvee < 0) return trouvee;
  // The grid takes a data row counted from 1.
  if ((Options & oslCoches) == 0) return trouvee + 1;
  FContenu->SurLigneTrouvee(this, trouvee);
  return trouvee;
}

int TListeSelec::SurParseurGrille(QObject*, const std::string& texte) { return Rechercher(texte); }

// --- Mouse and keys -----------------------------------------------------------------------

void TListeSelec::ClicCellule(int ligne, int colonne, bool doubleClic) {
  // Serves the check mode, where eventFilter keeps the click from the grid. The first press of a
  // double click has already been handled as a plain click, so the line is toggled by the time the
  // double click arrives.
  if (!FContenu) return;
  if (ligne >= 0 && doubleClic) {
    if ((Options & oslModification) != 0 && ColonnesEditables.IndexOf(colonne) >= 0) {
      ModifierCellule(colonne, ligne);
      return;
    }
    // Unsigned 32-bit arithmetic keeps the difference right when the tick counter wraps: from
    // 0xFFFFFFF0 to 0x10 it gives 32.
    const uint32_t ecoule = TMethodesMathematique::NombreTicks() - TickDernierClic;
    // DoubleClicValide says that both sets were empty before the first click, and the counts say
    // that one line is checked now: the validation concerns just the line that was double-clicked.
    if (DoubleClicValide && Coches.Count() == 1 && Decoches.Count() == 0 &&
        ecoule <= uint32_t(QApplication::doubleClickInterval()) && PeutValider())
      Valider();
    return;
  }
  if (doubleClic) return;
  // AutoriserSelection may itself change the state, so the earlier one is read first.
  const TypeEtatCoche avant = ligne >= 0 ? EtatLigne(ligne) : cEtatDecoche;
  if (!FContenu->AutoriserSelection(this, ligne, colonne, false)) {
    if (ligne >= 0 && avant == cEtatDecoche) {
      // The content refused the toggle but gave the line a pseudo state; lines incompatible with
      // it must still be unchecked.
      const TypeEtatCoche apres = EtatLigne(ligne);
      if (apres == cEtatPseudoCoche || apres == cEtatPseudoMixte) Exclusivite(ligne);
    }
    return;
  }
  if (ligne >= 0) {
    TickDernierClic = TMethodesMathematique::NombreTicks();
    if (ColonnesEditablesClic.IndexOf(colonne) >= 0) {
      ModifierCellule(colonne, ligne);
    } else {
      // Read before Basculer, which changes both sets.
      const bool aucune = Coches.Count() == 0 && Decoches.Count() == 0;
      Basculer(ligne, 0);
      DoubleClicValide = aucune && (Options & oslSansNotification) == 0;
    }
  } else if (colonne == -1 && EnteteDeLigne(ligne) == 0) {
    // The box of the header nearest to the data: the content turns the global state into a list of
    // wanted lines, and SetSelection toggles the differences.
    std::vector<int32_t> lignes;
    FContenu->CocherTout(this, EtatCocheGlobal, lignes);
    SetSelection(lignes);
    Actualiser(true);
  } else if (EnteteDeLigne(ligne) >= 0) {
    FContenu->SurClicEntete(this, EnteteDeLigne(ligne), colonne);
  }
}

void TListeSelec::SurDoubleClicGrille(QObject*) {
  if ((Options & oslCoches) != 0 || !FContenu) return;
  if ((FEtatTouches & (Qt::ShiftModifier | Qt::ControlModifier)) != 0) return;
  if (Grille()->MinuterieGlisser() != nullptr || !DoubleClicAutorise) return;
  const int colonne = IdDeColonneGrille(Grille()->Courante().X);
  if ((Options & oslModification) != 0 && ColonnesEditables.IndexOf(colonne) >= 0) return;
  if (!PeutValider()) return;
  Valider();
}

// Sees the events of the grid and its viewport before they do: true consumes an event, false lets
// the grid handle it too.
bool TListeSelec::eventFilter(QObject* objet, QEvent* evenement) {
  TVespraStringList* g = FListeChoix ? Grille() : nullptr;
  if (!g || !FContenu) return TNvSkinFrame::eventFilter(objet, evenement);
  const QEvent::Type type = evenement->type();
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::KeyPress)
    FEtatTouches = static_cast<QInputEvent*>(evenement)->modifiers();
  if (objet == g->viewport() && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)) {
    auto* e = static_cast<QMouseEvent*>(evenement);
    const QPoint p = e->position().toPoint();
    const TListCoord cellule = g->MouseCoord(p.x(), p.y());
    if (cellule.X < 0 || cellule.Y < 0) return false;
    const int ligne = LigneDeRangee(cellule.Y);
    const int colonne = IdDeColonneGrille(cellule.X);
    const bool doubleClic = type == QEvent::MouseButtonDblClick;
    if (e->button() == Qt::RightButton && SurClicDroit) {
      if (!doubleClic) SurClicDroit(this, ligne, colonne);
      return true;
    }
    if (e->button() != Qt::LeftButton || g->EnEdition) return false;
    if (ligne == -1 && (Options & oslCreation) != 0) {
      if (!doubleClic) CreerLigne();
      return true;
    }
    // In check mode the click ends here, so the grid does not move a selection of its own.
    if ((Options & oslCoches) != 0) {
      ClicCellule(ligne, colonne, doubleClic);
      return true;
    }
    if (ligne < 0 && !doubleClic) {
      FContenu->SurClicEntete(this, EnteteDeLigne(ligne), colonne);
    } else if ((Options & oslSansSelection) != 0 && !doubleClic) {
      // The answer is ignored: with oslSansSelection there is nothing to select, and the call just
      // tells the content of the click.
      FContenu->AutoriserSelection(this, ligne, colonne, false);
    }
    return false;
  }
  if (objet == g->viewport() && type == QEvent::MouseMove && FournirCurseur) {
    auto* e = static_cast<QMouseEvent*>(evenement);
    const QPoint p = e->position().toPoint();
    const TListCoord cellule = g->MouseCoord(p.x(), p.y());
    const Qt::CursorShape forme = FournirCurseur(this, LigneDeRangee(cellule.Y), IdDeColonneGrille(cellule.X),
                                                 g->viewport()->cursor().shape());
    g->viewport()->setCursor(forme);
    return false;
  }
  if (type == QEvent::ContextMenu && (objet == g || objet == g->viewport()) && FournirPopupMenu) {
    QMenu* menu = FournirPopupMenu(this, Coches.Items(), Decoches.Items());
    if (menu) menu->popup(static_cast<QContextMenuEvent*>(evenement)->globalPos());
    return true;
  }
  if (objet == g->viewport() && type == QEvent::MouseButtonRelease) {
    delete FBulle;
    FBulle = nullptr;
    return false;
  }
  if (type == QEvent::KeyPress && (objet == g || objet == g->viewport())) {
    auto* e = static_cast<QKeyEvent*>(evenement);
    // With oslSuppression, AppliquerOptions gives the grid AvecSuppression and the grid raises its
    // own delete request; the key is handled here for lists without that option.
    if (e->key() == Qt::Key_Delete && (Options & oslSuppressionClavier) != 0 && (Options & oslSuppression) == 0 &&
        (Options & oslLectureSeule) == 0) {
      SupprimerSelection();
      return true;
    }
    if (e->key() == Qt::Key_F2) {
      ModifierLigne();
      return true;
    }
  }
  return TNvSkinFrame::eventFilter(objet, evenement);
}

// --- Grid events ------------------------------------------------------------------------------

void TListeSelec::SurSelectionGrille(QObject*) {
  // FSynchroSelection is set while this class writes the grid's selection itself; without the test
  // those writes would come back here and rebuild the sets.
  if (!FContenu || (Options & oslCoches) != 0 || FSynchroSelection) return;
  TVespraStringList* g = Grille();
  // The line last requested for selection.
  const int courante = LigneCourante;
  const std::vector<int32_t> avant = GetSelection();
  std::vector<int32_t> selection;
  std::vector<uint32_t> retirees;
  for (int i = 1; i <= g->NombreLignesSelectionnees(); ++i) {
    const uint32_t n = g->LigneSelectionnee(i);
    const int ligne = int(n) - 1;
    if (ligne >= NbLignes || (ligne != courante && courante >= 0 && !FContenu->Compatibles(this, ligne, courante)))
      retirees.push_back(n);
    else
      selection.push_back(ligne);
  }
  FSynchroSelection = true;
  // Withdrawn after the loop, since removing a row during it could shift the entries still to be
  // read.
  for (uint32_t n : retirees) g->RetirerLigneSelection(n);
  FSynchroSelection = false;
  Coches.Clear();
  Decoches.Clear();
  for (int32_t l : selection) Coches.Add(l);
  // A line that the content holds as checked but the grid leaves unselected must go into Decoches,
  // or GetSelection would count it again.
  for (int l = 0; l < NbLignes; ++l)
    if (!Coches.Contains(l) && FContenu->EtatCoche(this, l) == cEtatCoche) Decoches.Add(l);
  // For a single line, true means that it was not selected before. For other counts it means that
  // the selection has not shrunk: from 2 lines to 3 is true, from 3 to 2 false.
  bool change;
  if (selection.size() == 1)
    change = std::find(avant.begin(), avant.end(), selection[0]) == avant.end();
  else
    change = selection.size() >= avant.size();
  if (ChangementSelection(change)) {
    // The content has altered the sets. The refresh is delayed so that it does not rebuild the
    // list inside the grid's own selection event.
    const uint32_t delai = OptionsLibrairies().GuiNorvel.DelaiEditabiliteDoubleClicMultilignes;
    QPointer<TListeSelec> moi(this);
    QTimer::singleShot(int(delai), this, [moi] {
      if (moi) moi->Actualiser(true);
    });
  }
}

bool TListeSelec::SurRequeteSelectionGrille(QObject*, TListCoord cellule) {
  // Stored at the request stage, because SurSelectionGrille then judges which lines are compatible
  // with this one.
  LigneCourante = LigneDeRangee(cellule.Y);
  ColonneCourante = IdDeColonneGrille(cellule.X);
  if (!FContenu) return true;
  const bool etendre = (Options & oslMultiSelection) != 0 && (Options & oslCoches) == 0 &&
                       (FEtatTouches & Qt::ShiftModifier) != 0;
  return FContenu->AutoriserSelection(this, LigneCourante, ColonneCourante, etendre);
}

bool TListeSelec::SurRequeteCreationGrille(QObject*, TListCoord) {
  // CreerLigne does the whole job, so the false below keeps the grid from creating a line itself.
  CreerLigne();
  return false;
}

bool TListeSelec::SurRequeteSuppressionGrille(QObject*, TListCoord) {
  if (!FContenu || (Options & oslLectureSeule) != 0) return false;
  std::string texte;
  // An empty message refuses the deletion; any other text is kept for SurInfoFantomeGrille.
  FContenu->MessageSuppression(this, GetSelection(), texte);
  TexteFantome = texte;
  return !texte.empty();
}

void TListeSelec::SurSuppressionGrille(QObject*) { SupprimerSelection(); }

bool TListeSelec::SurRequeteDeplacementGrille(QObject*, TListCoord) {
  if (!FContenu) return false;
  std::string texte;
  FContenu->MessageDeplacement(this, GetSelection(), texte);
  TexteFantome = texte;
  return !texte.empty();
}

std::string TListeSelec::SurInfoFantomeGrille(QObject*, int, int) { return TexteFantome; }

// False when the point is over no widget of the application, or over the drag ghost. Outside the
// list ligne is -1, a number that also names a row inside it, so dansLaListe must be read with it.
bool TListeSelec::CibleDepot(QPoint ecran, int& ligne, bool& dansLaListe) const {
  const TVespraStringList* g = Grille();
  QWidget* cible = QApplication::widgetAt(ecran);
  if (!cible) return false;
  const QWidget* fantome = g->Fantome();
  if (fantome && (cible == fantome || fantome->isAncestorOf(cible))) return false;
  dansLaListe = cible == g || g->isAncestorOf(cible);
  ligne = -1;
  if (dansLaListe) {
    const QPoint p = g->viewport()->mapFromGlobal(ecran);
    const TListCoord cellule = g->MouseCoord(p.x(), p.y());
    // A drop inside the list but off the cells counts as after the last line: with 10 lines, ligne
    // is 10.
    ligne = cellule.X < 0 || cellule.Y < 0 ? NbLignes : LigneDeRangee(cellule.Y);
  }
  return true;
}

void TListeSelec::SurDeplacementGrille(QObject*, int, uint32_t, int x, int y) {
  if (!FContenu) return;
  const QPoint ecran = Grille()->viewport()->mapToGlobal(QPoint(x, y));
  int ligne = -1;
  bool dansLaListe = false;
  if (!CibleDepot(ecran, ligne, dansLaListe)) return;
  FContenu->Deplacer(this, GetSelection(), ligne, TPoint{ecran.x(), ecran.y()}, dansLaListe);
}

void TListeSelec::SurCouleursFantomeGrille(QObject*, TColor& fond, TColor& texte) {
  if (!FContenu) return;
  const QPoint ecran = QCursor::pos();
  int ligne = -1;
  bool dansLaListe = false;
  if (!CibleDepot(ecran, ligne, dansLaListe)) return;
  FContenu->CouleursFantome(this, ligne, TPoint{ecran.x(), ecran.y()}, dansLaListe, fond, texte);
}

// The hint of a cell: the content's with oslBulles (the check column asks with -1).
std::string TListeSelec::SurAccederHintListe(QObject*, int colonne, int ligne, std::string& nomCol, int&) {
  if (!FContenu || (Options & oslBulles) == 0) return {};
  const int id = IdDeColonneGrille(colonne);
  if (id == -2) return {};
  nomCol = Grille()->NomColParRangAffiche(colonne + 1);
  bool option = false;
  std::string texte;
  FContenu->TexteBulle(this, id, LigneDeRangee(ligne), option, texte);
  return texte;
}

bool TListeSelec::SurAutoriserHintListe(QObject*, int ligne, const std::string& nomCol) {
  if (!FContenu || (Options & oslBulles) == 0) return false;
  const TVespraStringList* g = Grille();
  for (int i = 0; i < g->ColCount(); ++i)
    if (g->NomColParRangAffiche(i + 1) == nomCol) {
      bool option = false;
      std::string texte;
      // The text is thrown away here; the answer is the flag that TexteBulle sets.
      FContenu->TexteBulle(this, IdDeColonneGrille(i), LigneDeRangee(ligne), option, texte);
      return option;
    }
  return false;
}

void TListeSelec::SurBoutonCrayon(QObject*) { ModifierLigne(); }

void TListeSelec::SurBoutonPoubelle(QObject*) {
  if ((Options & oslLectureSeule) == 0) SupprimerSelection();
}

void TListeSelec::SurBoutonDeploiement(QObject*) {
  if (!FContenu) return;
  FContenu->Deployer(this, FListeChoix->EstDeployee());
  Actualiser(true);
}

// --- Scrolling and lazy controls ---------------------------------------------------------------

void TListeSelec::RelacherControles() {
  if (!isVisible()) return;
  TVespraStringList* g = Grille();
  for (QObject* o : g->viewport()->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (w && w->isVisible() && !w->isWindow()) w->hide();
  }
  // Walked backwards, so that an erase does not shift the entries still to be visited.
  for (size_t i = ControlesParesseux.size(); i-- > 0;) {
    TControleParesseux* c = ControlesParesseux[i];
    if (!c->Controle || c->Controle->isVisible()) continue;
    // A Gardien can keep its control alive although hidden, so that PlacerControleParesseux can
    // show it again.
    if (c->Gardien && c->Gardien->Garder(c)) {
      if (TraceControlesParesseux)
        std::fprintf(stderr, "... contrôle paresseux %p : %s protégé !\n", static_cast<void*>(c->Controle.data()),
                     c->Controle->metaObject()->className());
      continue;
    }
    if (TraceControlesParesseux)
      std::fprintf(stderr, "--- contrôle paresseux %p : %s\n", static_cast<void*>(c->Controle.data()),
                   c->Controle->metaObject()->className());
    // Just the widget is destroyed; the TControleParesseux leaves the vector but is not freed, and
    // CreerControleParesseux can fill it again.
    delete c->Controle.data();
    ControlesParesseux.erase(ControlesParesseux.begin() + long(i));
  }
}

// The first call of a scroll releases the controls; later ones merely push the end back, to 500 ms
// after the last movement.
void TListeSelec::AvantDefilement() {
  if (!FEnDefilement) {
    RelacherControles();
    FEnDefilement = true;
  }
  FTimerDefilement->start(500);
}

void TListeSelec::FinDefilement() {
  FTimerDefilement->stop();
  // Lowered before the repaint is requested, because controls are created or placed visible only
  // while this flag is down.
  FEnDefilement = false;
  Grille()->viewport()->update();
}

void TListeSelec::SurAvantDefilementGrille(QObject*) { AvantDefilement(); }
void TListeSelec::SurAscenseurRelache(QObject*) { FinDefilement(); }

void TListeSelec::CreerControleParesseux(TControleParesseux* objet, int numero) {
  if (!objet) return;
  const TRect r = objet->Rect;
  if (r.Right > r.Left && r.Bottom > r.Top && objet->Fabrique) {
    QWidget* c = objet->Fabrique->Creer(Grille()->viewport());
    if (!c) return;
    objet->Controle = c;
    c->setGeometry(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    if (numero >= 0) c->setObjectName(QString::fromStdString("_" + std::to_string(numero) + "_") +
                                       QString::fromLatin1(c->metaObject()->className()));
    // The rectangle is used up. PlacerControleParesseux then moves the control only when a new one
    // has been set.
    objet->Rect = TRect{};
    c->setParent(Grille()->viewport());
    // Follows setParent, which hides a widget when the parent really changes. During a scroll the
    // control is created hidden.
    c->setVisible(!FEnDefilement);
    if (std::find(ControlesParesseux.begin(), ControlesParesseux.end(), objet) == ControlesParesseux.end())
      ControlesParesseux.push_back(objet);
    if (TraceControlesParesseux)
      std::fprintf(stderr, "+++ contrôle paresseux %p : %s\n", static_cast<void*>(c), c->metaObject()->className());
  }
}

void TListeSelec::PlacerControleParesseux(TControleParesseux* objet) {
  if (!objet || !objet->Controle) return;
  const TRect r = objet->Rect;
  if (r.Right > r.Left && r.Bottom > r.Top) {
    const QRect q(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    if (objet->Controle->geometry() != q) objet->Controle->setGeometry(q);
    objet->Rect = TRect{};
  }
  if (!FEnDefilement && objet->Controle->isHidden()) {
    objet->Controle->show();
    objet->Controle->raise();
  }
}

void TListeSelec::MoletteTransmise(QWheelEvent* evenement) {
  // Releases the controls before the wheel moves the rows. The shorter 50 ms delay set afterwards
  // replaces the 500 ms one, even if the grid restarted it while handling the event.
  AvantDefilement();
  QApplication::sendEvent(Grille()->viewport(), evenement);
  FTimerDefilement->start(50);
}

}  // namespace kc::ui
