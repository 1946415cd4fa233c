#pragma once
// Tables with a current record: a window holding a copy of one article's
// record, moved along an index, edited in place and written back or dropped.
// StatutXiCourant holds, per thread, the status of the last table or cursor
// operation: the table's status, or for moves 1 (an article is current and its
// key equals the window's previous key), 2 (its key differs), 0 (none).

#include <cstdint>
#include <memory>
#include <vector>

#include "core/xi/IndexXi.h"
#include "core/xi/Xi.h"

namespace kc {

extern thread_local int32_t StatutXiCourant;

class TXiCourant;

class TGestionCourant_ {
 public:
  explicit TGestionCourant_(TXiCourant* xi);
  TGestionCourant_(const TGestionCourant_&) = delete;
  TGestionCourant_& operator=(const TGestionCourant_&) = delete;
  virtual ~TGestionCourant_() = default;

  // Each load sets StatutXiCourant; moves never raise.
  bool Acceder(uint32_t numero);
  bool AccederParRang(TIndexXi* index, int32_t rang);
  bool AccederAuDernier(TIndexXi* index);
  bool Avancer(TIndexXi* index);
  bool Reculer(TIndexXi* index);
  // Looks the window's key up (all key fields) and loads the article at the
  // rank found; answers the rank.
  int32_t Chercher(TIndexComparaison_* index);
  // Inserts the window as a new article, which becomes current.
  uint32_t CreerEtAcceder();
  bool AnnulerModifications();
  void Sauver();
  bool Restaurer();

  uint32_t NumeroCourant() const { return FNumeroArticleCourant; }
  TIndexXi* IndexCourant() const { return FIndexCourant; }
  void* PointeurFenetre() const { return FPointeurFenetre; }

  // Used by the table to keep the cursor in step.
  void OublierIndex() { FIndexCourant = nullptr; }
  bool Charger(uint32_t numero);
  void AucunCourant();

 protected:
  struct TypePile {
    std::vector<uint32_t> FItems;
    int32_t FCount = 0;
    void Add(uint32_t n) {
      if (FCount >= static_cast<int32_t>(FItems.size()))
        FItems.resize(FItems.empty() ? 10 : FItems.size() + FItems.size() / 2 + 1);
      FItems[static_cast<size_t>(FCount++)] = n;
    }
    void Init() { FCount = 0; }
    uint32_t Remove() { return FItems[static_cast<size_t>(--FCount)]; }
  };

  TypePile FPileSauvegarde;
  TXiCourant* FXi;
  TIndexXi* FIndexCourant = nullptr;
  uint32_t FNumeroArticleCourant = 0;
  void* FPointeurFenetre = nullptr;
};

template <class T>
class TGestionCourant : public TGestionCourant_ {
 public:
  explicit TGestionCourant(TXiCourant* xi) : TGestionCourant_(xi) { FPointeurFenetre = &FFenetre; }
  T& Fenetre() { return FFenetre; }

 private:
  T FFenetre{};
};

class TXiCourant : public TCustomXi {
 public:
  explicit TXiCourant(const TDescripteurArticle* classe) : TCustomXi(classe) {}
  ~TXiCourant() override;

  // Makes the cursor; none here (the typed tables make one).
  virtual std::unique_ptr<TGestionCourant_> CreerGestionCourant();
  TGestionCourant_* GestionCourant() const { return FGestionCourant.get(); }

  uint32_t Inserer(const void* record) override;
  bool Remplacer(uint32_t numero, const void* record) override;
  bool Supprimer(uint32_t numero) override;
  uint32_t SupprimerNumeros(std::span<const uint32_t> numeros) override;
  void AnnulerTransaction() override;
  void Vider() override;

 protected:
  // Called by the typed constructors, where CreerGestionCourant is theirs.
  void InitGestionCourant() { FGestionCourant = CreerGestionCourant(); }
  void SuiviSuppression();
  std::unique_ptr<TGestionCourant_> FGestionCourant;
};

TGestionCourant_* GetGestionCourant(TXiCourant* table);

}  // namespace kc
