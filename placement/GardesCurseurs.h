#pragma once
// Guards over the current-record cursor of a table, for the walks that move
// it: each puts the cursor back on every exit, an exception of a callback
// included.

#include <cstdint>

namespace kc {

// Saves the table's current record on the cursor's save stack and restores
// it on leaving.
template <class X>
class TGardeCurseur {
 public:
  explicit TGardeCurseur(X* table) : FTable(table) { FTable->Courant()->Sauver(); }
  ~TGardeCurseur() { FTable->Courant()->Restaurer(); }
  TGardeCurseur(const TGardeCurseur&) = delete;
  TGardeCurseur& operator=(const TGardeCurseur&) = delete;

 private:
  X* FTable;
};

// Makes a given record current again on leaving.
template <class X>
class TRetourSurArticle {
 public:
  TRetourSurArticle(X* table, uint32_t numero) : FTable(table), FNumero(numero) {}
  ~TRetourSurArticle() { FTable->Courant()->Acceder(FNumero); }
  TRetourSurArticle(const TRetourSurArticle&) = delete;
  TRetourSurArticle& operator=(const TRetourSurArticle&) = delete;

 private:
  X* FTable;
  uint32_t FNumero;
};

}  // namespace kc
