/*
 * Keeps one current article per table, as a number plus a window record, in step with changes to
 * the table. Moves by number, rank or search all end in Charger, which copies the stored article
 * into the window or empties it. The table operations run the base version first, then bring the
 * cursor into line.
 */
#include "core/xi/XiCourant.h"

namespace kc {

thread_local int32_t StatutXiCourant = 0;

TGestionCourant_::TGestionCourant_(TXiCourant* xi) : FXi(xi) {}

bool TGestionCourant_::Charger(uint32_t numero) {
  FNumeroArticleCourant = numero;
  bool ok;
  if (FXi->ArticleExiste(numero)) {
    const void* r = FXi->DonneesNumero(numero);
    // Must run before Copier overwrites the window, which still holds the key sought. Status 2
    // means the article reached differs from that key under the index, 1 that it matches or no
    // comparison applied, 0 that there is no article.
    bool differe = FIndexCourant && FIndexCourant->AvecComparaison() && FIndexCourant->Comparer(FPointeurFenetre, r, 0) != 0;
    FXi->SetStatut(differe ? 2 : 1);
    FXi->Classe()->Ops.Copier(r, FPointeurFenetre);
    ok = true;
  } else {
    FNumeroArticleCourant = 0;
    FXi->SetStatut(0);
    FXi->ViderDonnees(FPointeurFenetre);
    ok = false;
  }
  StatutXiCourant = FXi->Statut();
  return ok;
}

void TGestionCourant_::AucunCourant() {
  FNumeroArticleCourant = 0;
  FXi->ViderDonnees(FPointeurFenetre);
}

bool TGestionCourant_::Acceder(uint32_t numero) {
  FIndexCourant = nullptr;
  return Charger(numero);
}

bool TGestionCourant_::AccederParRang(TIndexXi* index, int32_t rang) {
  FIndexCourant = index;
  return Charger(index ? index->NumeroAuRang(rang) : 0);
}

bool TGestionCourant_::AccederAuDernier(TIndexXi* index) {
  return AccederParRang(index, static_cast<int32_t>(FXi->GetNbArticles()));
}

bool TGestionCourant_::Avancer(TIndexXi* index) {
  // An article outside the index has rank 0, so advancing from it asks for rank 1; from rank 3 it
  // asks for 4.
  return AccederParRang(index, index->RangDuNumero(FNumeroArticleCourant) + 1);
}

bool TGestionCourant_::Reculer(TIndexXi* index) {
  int32_t r = index->RangDuNumero(FNumeroArticleCourant);
  // Not in the index: its last rank (the index may hold fewer articles than
  // the table when it is filtered).
  r = r == 0 ? index->NbArticles() : r - 1;
  return AccederParRang(index, r);
}

// The window supplies the key and is then overwritten by the article reached. The returned rank
// does not prove an exact match.
int32_t TGestionCourant_::Chercher(TIndexComparaison_* index) {
  bool trouve = false;
  int32_t rang = index->RechercherRang(FPointeurFenetre, 0, trouve);
  AccederParRang(index, rang);
  return rang;
}

uint32_t TGestionCourant_::CreerEtAcceder() {
  uint32_t n = FXi->Inserer(FPointeurFenetre);
  // A result of 0 keeps the previous current number. The window needs no reload, being the source
  // of the insertion.
  if (n != 0) FNumeroArticleCourant = n;
  return n;
}

bool TGestionCourant_::AnnulerModifications() {
  FIndexCourant = nullptr;
  return Charger(FNumeroArticleCourant);
}

// Stacks the number only, so edits pending in the window are not kept.
void TGestionCourant_::Sauver() { FPileSauvegarde.Add(FNumeroArticleCourant); }

bool TGestionCourant_::Restaurer() {
  if (FPileSauvegarde.FCount == 0) return false;
  FIndexCourant = nullptr;
  return Charger(FPileSauvegarde.Remove());
}

// ---------------------------------------------------------------------------

TXiCourant::~TXiCourant() = default;

std::unique_ptr<TGestionCourant_> TXiCourant::CreerGestionCourant() { return nullptr; }

uint32_t TXiCourant::Inserer(const void* record) {
  uint32_t n = TCustomXi::Inserer(record);
  if (FGestionCourant) FGestionCourant->OublierIndex();
  StatutXiCourant = FStatut;
  return n;
}

bool TXiCourant::Remplacer(uint32_t numero, const void* record) {
  bool ok = TCustomXi::Remplacer(numero, record);
  if (FGestionCourant) {
    // Refreshes the window when the current article was replaced from another record; pending
    // edits there are lost.
    if (ok && numero == FGestionCourant->NumeroCourant() && record != FGestionCourant->PointeurFenetre())
      FClasse->Ops.Copier(record, FGestionCourant->PointeurFenetre());
    FGestionCourant->OublierIndex();
  }
  StatutXiCourant = FStatut;
  return ok;
}

void TXiCourant::SuiviSuppression() {
  // Testing existence after the deletion serves single, bulk and refused deletions alike.
  if (FGestionCourant && FGestionCourant->NumeroCourant() != 0 && !ArticleExiste(FGestionCourant->NumeroCourant()))
    FGestionCourant->AucunCourant();
  StatutXiCourant = FStatut;
}

bool TXiCourant::Supprimer(uint32_t numero) {
  bool ok = TCustomXi::Supprimer(numero);
  SuiviSuppression();
  return ok;
}

uint32_t TXiCourant::SupprimerNumeros(std::span<const uint32_t> numeros) {
  uint32_t r = TCustomXi::SupprimerNumeros(numeros);
  SuiviSuppression();
  return r;
}

void TXiCourant::AnnulerTransaction() {
  TCustomXi::AnnulerTransaction();
  if (FGestionCourant) {
    // Charger sets the status itself, so the one left by the rollback is put back afterwards.
    int32_t statut = FStatut;
    FGestionCourant->OublierIndex();
    FGestionCourant->Charger(FGestionCourant->NumeroCourant());
    FStatut = statut;
  }
}

void TXiCourant::Vider() {
  TCustomXi::Vider();
  if (FGestionCourant) FGestionCourant->AucunCourant();
  FStatut = 0;
  StatutXiCourant = 0;
}

TGestionCourant_* GetGestionCourant(TXiCourant* table) { return table ? table->GestionCourant() : nullptr; }

}  // namespace kc
