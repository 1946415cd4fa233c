/*
 * Keeps a grid list's named columns and translates between three ways of addressing one: its
 * number, its rank and its place on screen. Columns stay in FColonnes at index number - 1, while
 * FOrdreRang and FOrdreAffichage hold only numbers, so moving or hiding a column rearranges those
 * lists and not the column objects. Methods that change a column's rank, width or visibility end
 * in AppliquerColonnes, which pushes count and widths to the grid; moves and resizes made in the
 * grid come back through ColonneDeplacee and LargeursColonnesChangees. Drawing and hints go from a
 * grid position through FOrdreAffichage to a column, whose virtual methods supply the content.
 */
#include "ui/controls/list/ListeChaines.h"

#include <algorithm>
#include <utility>

#include "app/MessagesSimples.h"
#include "app/langue/ChainesRessources.h"
#include "core/text/Format.h"
#include "core/xi/Xi.h"

namespace kc::ui {

namespace liste_chaines {

// Without spaces and control characters at both ends.
std::string Rogner(const std::string& texte) {
  // The casts to unsigned char matter where char is signed: bytes from 0x80 up, as in UTF-8
  // accented letters, would otherwise be negative and be cut as blanks. " \tAb " gives debut 2 and
  // fin 4, hence "Ab"; a text of blanks only ends with debut == fin and gives an empty string.
  size_t debut = 0;
  size_t fin = texte.size();
  while (debut < fin && static_cast<unsigned char>(texte[debut]) <= ' ') ++debut;
  while (fin > debut && static_cast<unsigned char>(texte[fin - 1]) <= ' ') --fin;
  return texte.substr(debut, fin - debut);
}

// Position (from 0) of the number in the order, -1 when absent.
int Position(const std::vector<int>& ordre, int numero) {
  const auto it = std::find(ordre.begin(), ordre.end(), numero);
  return it == ordre.end() ? -1 : int(it - ordre.begin());
}

}  // namespace liste_chaines

// --- TInfoColonne -------------------------------------------------------------

TInfoColonne::TInfoColonne(std::string nom, int largeur, std::string defaultHintCelluleTitre)
    : FDefaultHintCelluleTitre(std::move(defaultHintCelluleTitre)), Nom(std::move(nom)), Largeur(largeur) {}

TInfoColonne::~TInfoColonne() = default;

void TInfoColonne::DessinerCellule(int, int, TRect&, TListVespraDrawState) {}
void TInfoColonne::DessinerCelluleTitre(int, int, TRect&, TListVespraDrawState) {}
void TInfoColonne::DessinerCelluleCreation(int, int, TRect&, TListVespraDrawState) {}
// Leaves both reference arguments untouched, so the caller's final key and continue flag stand as
// they were.
void TInfoColonne::AppliquerProcedureEdition(int, int, TypeToucheDeValidation&, bool&) {}

TCanvas* TInfoColonne::GetCanvasDeDessin() const {
  return VespraStringList != nullptr ? VespraStringList->GetCanvasDeDessin() : nullptr;
}

// The plain routine wins when both kinds are set; the same choice is made in the three methods
// below.
void TInfoColonneCallbacks::DessinerCellule(int ACol, int ARow, TRect& ARect, TListVespraDrawState AState) {
  if (ProcedureDrawCell != nullptr)
    ProcedureDrawCell(VespraStringList, ACol, ARow, ARect, AState);
  else
    ProcedureDrawCellObj(VespraStringList, ACol, ARow, ARect, AState);
}

void TInfoColonneCallbacks::DessinerCelluleTitre(int ACol, int ARow, TRect& ARect, TListVespraDrawState AState) {
  if (ProcedureDrawCellTitre != nullptr)
    ProcedureDrawCellTitre(VespraStringList, ACol, ARow, ARect, AState);
  else
    ProcedureDrawCellTitreObj(VespraStringList, ACol, ARow, ARect, AState);
}

void TInfoColonneCallbacks::DessinerCelluleCreation(int ACol, int ARow, TRect& ARect,
                                                    TListVespraDrawState AState) {
  if (ProcedureDrawCellCreation != nullptr)
    ProcedureDrawCellCreation(VespraStringList, ACol, ARow, ARect, AState);
  else
    ProcedureDrawCellCreationObj(VespraStringList, ACol, ARow, ARect, AState);
}

void TInfoColonneCallbacks::AppliquerProcedureEdition(int ACol, int ARow, TypeToucheDeValidation& AToucheFinale,
                                                      bool& AContinuerEdition) {
  if (ProcedureEdition != nullptr)
    ProcedureEdition(VespraStringList, ACol, ARow, AToucheFinale, AContinuerEdition);
  else
    ProcedureEditionObj(VespraStringList, ACol, ARow, AToucheFinale, AContinuerEdition);
}

// --- TVespraStringList -----------------------------------------------------------

TVespraStringList::TVespraStringList(QWidget* parent) : TVespraDrawAbstractList(parent) {}

TVespraStringList::~TVespraStringList() { SupprimerToutesLesColonnes(); }

// Numbers start at 1, so 0 and the -1 returned by the lookups both give null. Callers rely on this
// to chain a lookup straight into Colonne without testing it.
TInfoColonne* TVespraStringList::Colonne(int numero) const {
  return numero >= 1 && numero <= NombreColonnes() ? FColonnes[size_t(numero - 1)].get() : nullptr;
}

int TVespraStringList::AjouterColonne(std::unique_ptr<TInfoColonne> colonne) {
  const int n = NombreColonnes() + 1;
  // The number is the future index in FColonnes plus one. It must be set before the move below,
  // which leaves the local pointer null.
  colonne->Numero = n;
  colonne->VespraStringList = this;
  FColonnes.push_back(std::move(colonne));
  FOrdreAffichage.push_back(n);
  FOrdreRang.push_back(n);
  if (int(FOrdreCreation.size()) < n) FOrdreCreation.resize(size_t(n), 0);
  FOrdreCreation[size_t(n - 1)] = n;
  // The column already has rank n, so nothing moves here; the call serves to reach
  // AppliquerColonnes and give the grid its new column.
  SetRangColParNum(n, n);
  AnnulerColonnesFixesDroites();
  return n;
}

std::unique_ptr<TInfoColonneCallbacks> TVespraStringList::CreerInfoColonneCallbacks(
    const std::string& nom, int largeur, const std::string& hint, TVespraDrawCellProc drawTitre,
    TVespraDrawCellProc drawCreation, TVespraDrawCellProc draw, TVespraEditCellProc edition,
    TVespraDrawCellProcObj drawTitreObj, TVespraDrawCellProcObj drawCreationObj, TVespraDrawCellProcObj drawObj,
    TVespraEditCellProcObj editionObj) {
  // The messages do not stop the creation. With a duplicate name, lookups by name keep finding the
  // earlier column, and the new one is reachable only by number or rank.
  if (nom.empty())
    MessageInformation(rs::ListeVespra_RS_ColonneSansNom(), "");
  else if (NumColParNom(nom) != -1)
    MessageInformation(Format(rs::ListeVespra_RS_ColonneExistante(), {nom}), "");
  auto colonne = std::make_unique<TInfoColonneCallbacks>(nom, largeur, hint);
  colonne->ProcedureDrawCellTitre = drawTitre;
  colonne->ProcedureDrawCellCreation = drawCreation;
  colonne->ProcedureDrawCell = draw;
  colonne->ProcedureEdition = edition;
  colonne->ProcedureDrawCellTitreObj = drawTitreObj;
  colonne->ProcedureDrawCellCreationObj = drawCreationObj;
  colonne->ProcedureDrawCellObj = drawObj;
  colonne->ProcedureEditionObj = editionObj;
  return colonne;
}

int TVespraStringList::AjouterColonneAvecProcedures(const std::string& nom, int largeur, const std::string& hint,
                                                    TVespraEditCellProc edition, TVespraDrawCellProc draw,
                                                    TVespraDrawCellProc drawCreation, TVespraDrawCellProc drawTitre) {
  // The argument order is reversed between the two methods: edition, data, creation, title here,
  // but title, creation, data, edition there. The three drawing routines share one type, so
  // swapping them would still compile.
  return AjouterColonne(
      CreerInfoColonneCallbacks(nom, largeur, hint, drawTitre, drawCreation, draw, edition, {}, {}, {}, {}));
}

int TVespraStringList::AjouterColonneAvecMethodes(const std::string& nom, int largeur, const std::string& hint,
                                                  TVespraEditCellProcObj edition, TVespraDrawCellProcObj draw,
                                                  TVespraDrawCellProcObj drawCreation,
                                                  TVespraDrawCellProcObj drawTitre) {
  return AjouterColonne(CreerInfoColonneCallbacks(nom, largeur, hint, nullptr, nullptr, nullptr, nullptr, drawTitre,
                                                  drawCreation, draw, edition));
}

// The columns are owned here, so pointers obtained earlier from Colonne dangle after this.
// Numbering restarts at 1 with the next column added, since it derives from the count.
void TVespraStringList::SupprimerToutesLesColonnes() {
  FColonnes.clear();
  FOrdreRang.clear();
  FOrdreAffichage.clear();
}

// The comparison is exact, case included, and the first column added under the name wins.
int TVespraStringList::NumColParNom(const std::string& nom) const {
  for (const auto& c : FColonnes)
    if (c->Nom == nom) return c->Numero;
  return -1;
}

int TVespraStringList::NumColParRang(int rang) const {
  return rang >= 1 && rang <= int(FOrdreRang.size()) ? FOrdreRang[size_t(rang - 1)] : -1;
}

int TVespraStringList::NumColParRangAffiche(int rangAffiche) const {
  return rangAffiche >= 1 && rangAffiche <= int(FOrdreAffichage.size()) ? FOrdreAffichage[size_t(rangAffiche - 1)]
                                                                         : -1;
}

int TVespraStringList::RangColParNom(const std::string& nom) const {
  const int numero = NumColParNom(nom);
  return numero == -1 ? -1 : RangColParNum(numero);
}

// Position counts from 0 and ranks from 1, hence the + 1; -1 still means absent.
int TVespraStringList::RangColParNum(int numero) const {
  const int p = liste_chaines::Position(FOrdreRang, numero);
  return p < 0 ? -1 : p + 1;
}

int TVespraStringList::RangAfficheColParNum(int numero) const {
  const int p = liste_chaines::Position(FOrdreAffichage, numero);
  return p < 0 ? -1 : p + 1;
}

// Example with ranks {1,2,3,4,5} and visible columns {1,3,5}: moving column 1 to rank 4 gives
// ranks {2,3,4,1,5}. The search then looks at rank 3 (column 4, hidden) and rank 2 (column 3,
// visible), and the display order becomes {3,1,5}. An unknown number moves nothing but still
// rebuilds the grid.
void TVespraStringList::SetRangColParNum(int numero, int rang) {
  if (rang == 0) return;
  const int ancien = RangColParNum(numero);
  if (ancien > 0 && rang != ancien) {
    // Ranks outside the range go to the nearest end. The size is taken before the erase, so the
    // highest rank inserts at the very end of the shortened list.
    rang = std::clamp(rang, 1, int(FOrdreRang.size()));
    FOrdreRang.erase(FOrdreRang.begin() + (ancien - 1));
    FOrdreRang.insert(FOrdreRang.begin() + (rang - 1), numero);
    const int affiche = liste_chaines::Position(FOrdreAffichage, numero);
    if (affiche >= 0) {
      // The visible column nearest to the new place among those passed over,
      // walking back towards the old place.
      const int pas = rang > ancien ? -1 : 1;
      // Stays -1 when only hidden columns were passed over; the display order then needs no
      // change.
      int voisin = -1;
      for (int r = rang + pas; r != ancien + pas && voisin == -1; r += pas)
        if (ColVisibleParNum(NumColParRang(r))) voisin = NumColParRang(r);
      if (voisin != -1) {
        FOrdreAffichage.erase(FOrdreAffichage.begin() + affiche);
        // Looked up after the erase, because removing the moved column may have shifted its
        // neighbour by one.
        const int p = liste_chaines::Position(FOrdreAffichage, voisin);
        // After it when moved to a later rank, before it when earlier.
        FOrdreAffichage.insert(FOrdreAffichage.begin() + (rang > ancien ? p + 1 : p), numero);
      }
    }
  }
  AppliquerColonnes();
}

// A number without a column falls back on the raw grid width at index numero - 1.
int TVespraStringList::LargeurColParNum(int numero) const {
  if (const TInfoColonne* c = Colonne(numero)) return c->Largeur;
  return ColWidths(numero - 1);
}

// A hidden column keeps its new width too, and the grid receives it when the column is shown.
// Beyond the named columns, only an existing grid column is resized directly.
void TVespraStringList::SetLargeurColParNum(int numero, int largeur) {
  if (TInfoColonne* c = Colonne(numero)) {
    if (c->Largeur == largeur) return;
    c->Largeur = largeur;
    AppliquerColonnes();
  } else if (numero > NombreColonnes() && numero - 1 < ColCount()) {
    SetColWidths(numero - 1, largeur);
  }
}

int TVespraStringList::LargeurColParNom(const std::string& nom) const {
  const int numero = NumColParNom(nom);
  return numero == -1 ? ColWidths(0) : LargeurColParNum(numero);
}

void TVespraStringList::SetLargeurColParNom(const std::string& nom, int largeur) {
  const int numero = NumColParNom(nom);
  if (numero != -1) SetLargeurColParNum(numero, largeur);
}

std::string TVespraStringList::NomColParNum(int numero) const {
  const TInfoColonne* c = Colonne(numero);
  return c != nullptr ? c->Nom : std::string();
}

std::string TVespraStringList::NomColParRangAffiche(int rangAffiche) const {
  return NomColParNum(NumColParRangAffiche(rangAffiche));
}

bool TVespraStringList::ColVisibleParNum(int numero) const {
  return Colonne(numero) != nullptr && liste_chaines::Position(FOrdreAffichage, numero) >= 0;
}

void TVespraStringList::SetColVisibleParNum(int numero, bool visible) {
  if (Colonne(numero) == nullptr) return;
  const int affiche = liste_chaines::Position(FOrdreAffichage, numero);
  if (visible) {
    // Returning when already visible keeps a number from appearing twice in the display order.
    if (affiche >= 0 || !ColDispoParNum(numero)) return;
    // Right after the nearest visible column of lower rank, first when none.
    int position = 0;
    // With ranks {2,3,1} and only column 2 visible, showing column 1 skips hidden column 3, finds
    // column 2 at position 0 and inserts at 1, giving {2,1}.
    for (int r = RangColParNum(numero) - 1; r >= 1; --r) {
      const int p = liste_chaines::Position(FOrdreAffichage, NumColParRang(r));
      if (p >= 0) {
        position = p + 1;
        break;
      }
    }
    FOrdreAffichage.insert(FOrdreAffichage.begin() + position, numero);
  } else {
    if (affiche < 0) return;
    FOrdreAffichage.erase(FOrdreAffichage.begin() + affiche);
  }
  AppliquerColonnes();
}

bool TVespraStringList::ColVisibleParNom(const std::string& nom) const {
  const int numero = NumColParNom(nom);
  return numero != -1 && ColVisibleParNum(numero);
}

void TVespraStringList::SetColVisibleParNom(const std::string& nom, bool visible) {
  const int numero = NumColParNom(nom);
  if (numero != -1) SetColVisibleParNum(numero, visible);
}

bool TVespraStringList::ColDispoParNum(int numero) const {
  const TInfoColonne* c = Colonne(numero);
  return c != nullptr && c->Autorisee;
}

// With 3 columns, step 5 is written as step 3; steps below 1, or a list without columns, change
// nothing. Steps created by the resize hold 0, which is no column's number.
void TVespraStringList::DefinirOrdreCreation(int numero, int pas) {
  pas = std::min(pas, NombreColonnes());
  if (pas < 1) return;
  if (int(FOrdreCreation.size()) < pas) FOrdreCreation.resize(size_t(pas), 0);
  FOrdreCreation[size_t(pas - 1)] = numero;
}

int TVespraStringList::OrdreCreation(int pas) const {
  return pas >= 1 && pas <= int(FOrdreCreation.size()) ? FOrdreCreation[size_t(pas - 1)] : 0;
}

void TVespraStringList::AppliquerColonnes() {
  // No repaint while the grid is rebuilt.
  const bool affiche = isVisible();
  if (affiche) setUpdatesEnabled(false);
  // The count comes first so that each index written below exists in the grid.
  SetColCount(int(FOrdreAffichage.size()));
  // While this is set, LargeursColonnesChangees copies nothing back. Otherwise a notification
  // midway would overwrite the columns not yet reached with the grid's old widths.
  FGardeLargeurs = true;
  try {
    for (size_t i = 0; i < FOrdreAffichage.size(); ++i)
      SetColWidths(int(i), FColonnes[size_t(FOrdreAffichage[i] - 1)]->Largeur);
  } catch (...) {
    // Without this reset, later resizes by the user would no longer reach the columns.
    FGardeLargeurs = false;
    if (affiche) setUpdatesEnabled(true);
    throw;
  }
  FGardeLargeurs = false;
  if (affiche) setUpdatesEnabled(true);
}

void TVespraStringList::LargeursColonnesChangees() {
  if (!FGardeLargeurs) {
    // The two counts can differ, for instance after SupprimerToutesLesColonnes, which empties the
    // order but leaves ColCount.
    const int n = std::min(ColCount(), int(FOrdreAffichage.size()));
    for (int i = 0; i < n; ++i) {
      TInfoColonne& c = *FColonnes[size_t(FOrdreAffichage[size_t(i)] - 1)];
      if (ColWidths(i) == c.Largeur) continue;
      c.Largeur = ColWidths(i);
      c.LargeurMM = 0;
      // Called once the width is stored, so a handler reading the column sees the new value.
      SurTailleColonneChangee(this, c.Numero);
    }
  }
  TVespraDrawAbstractList::LargeursColonnesChangees();
}

void TVespraStringList::DeplacerColonne(int de, int vers) {
  // Both positions are grid indices from 0, not display ranks; equal or outside positions are
  // ignored.
  if (de == vers || de < 0 || vers < 0 || de >= ColCount() || vers >= ColCount()) return;
  DeplacerEtenduesColonne(de, vers);
  ColonneDeplacee(de, vers);
}

void TVespraStringList::ColonneDeplacee(int de, int vers) {
  const int n = int(FOrdreAffichage.size());
  if (n > 0 && de >= 0 && vers >= 0 && de < n && vers < n) {
    const int numero = FOrdreAffichage[size_t(de)];
    FOrdreAffichage.erase(FOrdreAffichage.begin() + de);
    FOrdreAffichage.insert(FOrdreAffichage.begin() + vers, numero);
    // Its rank: just after the column now shown before it, 1 when first.
    FOrdreRang.erase(FOrdreRang.begin() + (RangColParNum(numero) - 1));
    // The moved number is already out of FOrdreRang here, so the neighbour's rank is its final
    // one. With ranks {1,2,3,4}, column 3 hidden, moving grid column 0 to 1 displays {2,1,4};
    // column 2 now has rank 1, so column 1 takes rank 2 and the ranks become {2,1,3,4}.
    const int rang = vers == 0 ? 1 : RangColParNum(FOrdreAffichage[size_t(vers - 1)]) + 1;
    FOrdreRang.insert(FOrdreRang.begin() + (rang - 1), numero);
  }
  viewport()->update();
  TVespraDrawAbstractList::ColonneDeplacee(de, vers);
}

void TVespraStringList::LigneDeplacee(int de, int vers) {
  viewport()->update();
  TVespraDrawAbstractList::LigneDeplacee(de, vers);
}

std::string TVespraStringList::NomColonneSousAbscisse(int x) const {
  if (x < 0 || FOrdreAffichage.empty()) return {};
  const bool bordure = BorderStyle() == TBorderStyle::bsSingle;
  // The two pixels of the frame count as part of the first column.
  if (bordure && x < 2) return NomColParRangAffiche(1);
  int droite = bordure ? 2 : 0;
  const int n = std::min(ColCount(), int(FOrdreAffichage.size()));
  for (int i = 0; i < n; ++i) {
    // Each column owns the line on its right. Without a frame, with widths 50 and 80 and lines of
    // 1, the limits are 51 and 132: x = 51 is the first column, 52 the second.
    droite += ColWidths(i) + ListLineWidth();
    if (droite >= x) return NomColParRangAffiche(i + 1);
  }
  return NomColParRangAffiche(int(FOrdreAffichage.size()));
}

// Matches NomColonneSousAbscisse: with the same widths and no frame, the second column starts at 1
// + 50 + 1 = 52. A name not displayed gives the abscissa just past the last column.
int TVespraStringList::AbscisseColonne(const std::string& nom) const {
  int x = BorderStyle() == TBorderStyle::bsSingle ? 3 : 1;
  const int n = std::min(ColCount(), int(FOrdreAffichage.size()));
  for (int i = 0; i < n && NomColParRangAffiche(i + 1) != nom; ++i) x += ColWidths(i) + ListLineWidth();
  return x;
}

// A hint made only of blanks counts as none.
bool TVespraStringList::ColonneAvecHintTitre(int rangAffiche) const {
  const TInfoColonne* c = Colonne(NumColParRangAffiche(rangAffiche));
  return c != nullptr && !liste_chaines::Rogner(c->HintCelluleTitre()).empty();
}

// Replaces the stored default only; a descendant overriding HintCelluleTitre decides what is
// shown.
void TVespraStringList::DefinirHintTitre(int rangAffiche, const std::string& texte) {
  if (TInfoColonne* c = Colonne(NumColParRangAffiche(rangAffiche)))
    c->FDefaultHintCelluleTitre = liste_chaines::Rogner(texte);
}

std::string TVespraStringList::HintCellule(int ACol, int ARow) const {
  if (OnVespraHint) {
    std::string texte = OnVespraHint(const_cast<TVespraStringList*>(this), ACol, ARow);
    if (!texte.empty()) return texte;
  }
  if (ColonneAvecHintTitre(ACol)) return liste_chaines::Rogner(Colonne(NumColParRangAffiche(ACol))->HintCelluleTitre());
  return {};
}

void TVespraStringList::DessinerCellule(int colonne, int ligne, TListVespraDrawState etat, TRect& rect) {
  // The grid index counts from 0 and the display rank from 1. A position without a column leaves c
  // null, and only OnDrawCell runs.
  TInfoColonne* c = colonne < NombreColonnes() ? Colonne(NumColParRangAffiche(colonne + 1)) : nullptr;
  if (c != nullptr) {
    try {
      // With two fixed rows and AvecCreation, row 0 is a title, row 1 the creation row, and data
      // starts at row 2.
      if (ligne >= FixedRows()) {
        c->DessinerCellule(colonne, ligne, rect, etat);
      } else if ((VespraOptions() & AvecCreation) != 0 && ligne == FixedRows() - 1) {
        // The copy keeps the column's changes to the rectangle from reaching OnDrawCell, whereas
        // data and title cells pass theirs on.
        TRect copie = rect;
        c->DessinerCelluleCreation(colonne, ligne, copie, etat);
      } else {
        c->DessinerCelluleTitre(colonne, ligne, rect, etat);
      }
    } catch (const EExceptionArticleInexistant&) {
      // The element behind the row is gone: the cell stays blank.
      if (TCanvas* canevas = GetCanvasDeDessin()) canevas->FillRect(rect);
    }
  }
  // Runs after the column's drawing, even when the cell was blanked, so the handler can paint over
  // it.
  OnDrawCell(this, colonne, ligne, rect, etat);
}

QWidget* TVespraStringList::GetFicheParente(QObject* sender) {
  // The cast gives null for a null sender as well as for an object of another class.
  const auto* liste = dynamic_cast<const TVespraStringList*>(sender);
  return liste != nullptr ? liste->FicheProprietaire() : nullptr;
}

}  // namespace kc::ui
