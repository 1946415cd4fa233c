#pragma once
// Data derived from an Xi table and kept in step with it: a set of article
// numbers that forgets deleted articles and follows the table's transactions,
// a maintained rank field (trees depth first, a child after its parent), and a
// maintained Boolean field computed per article.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/object/Interface.h"
#include "core/object/ObjetInterfacable.h"
#include "core/xi/Xi.h"

namespace kc {

class TWrapperCollection;

// A sorted set of article numbers of one table, filled by its owner. Made with
// Creer; freed with Liberer (which frees its hook) or with its table.
class TEnsembleNumerosArticles : public TEnsemble_Transactionnel {
 public:
  static TEnsembleNumerosArticles* Creer(TCustomXi* table);
  void Liberer();
  TWrapperCollection* Hook() const { return FHook; }

 private:
  friend class TWrapperCollection;
  TEnsembleNumerosArticles() = default;
  TWrapperCollection* FHook = nullptr;
};

// The hook of a TEnsembleNumerosArticles; it owns the set.
class TWrapperCollection : public THookXi {
 public:
  explicit TWrapperCollection(TCustomXi* table);
  TEnsembleNumerosArticles& Ensemble() { return *FEnsemble; }

  void ApresSuppression(uint32_t numero) override;
  void Vider() override;
  std::unique_ptr<TEtatHookXi> SauverEtat() override;
  void AnnulerEtat(TEtatHookXi* etat) override;
  void ValiderEtat(TEtatHookXi* etat) override;

 private:
  std::unique_ptr<TEnsembleNumerosArticles> FEnsemble;
};

struct IChampTri : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{B2AA5DAD-EEF1-4960-BDFF-1587D550BBC6}");
  virtual void MettreAJour() = 0;
};
struct IMajChampBool : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{E91F686F-54AF-44E2-A6E2-406450699C37}");
  virtual void MettreAJour() = 0;
};

// (context, record A, record B) → negative when A sorts first.
using TComparaisonRecords = int32_t (*)(void* contexte, const void* a, const void* b);
// (context, article number) → the value of the Boolean field.
using TCalculBool = bool (*)(void* contexte, uint32_t numero);

// Keeps an Integer field equal to each article's rank (1, 2, ...) in the
// order of a comparison, ties by article number.
class TChampTri : public TImplemente<TObjetInterfacable, IChampTri> {
 public:
  TChampTri(TCustomXi* table, const TInfoChamp* champRang, TComparaisonRecords comparaison, void* contexte);
  void MettreAJour() override;

 protected:
  // The order of two live articles (negative: a first), ties not broken.
  virtual int32_t Comparer(uint32_t a, uint32_t b);

  TCustomXi* FTable;
  const TInfoChamp* FChampRang;
  TComparaisonRecords FComparaison;
  void* FContexte;
  std::vector<uint32_t> FNumeros;  // the order last computed
};

// The same over a tree: an article always after its ancestors, siblings by
// the comparison. A parent chain that loops is treated as ending where an
// article repeats.
class TChampTriAvecParente : public TChampTri {
 public:
  TChampTriAvecParente(TCustomXi* table, const TInfoChamp* champRang, const TInfoChamp* champParent,
                       TComparaisonRecords comparaison, void* contexte);

 protected:
  int32_t Comparer(uint32_t a, uint32_t b) override;

 private:
  uint32_t Parent(uint32_t n) const;
  // n and its ancestors, n first; stops at a root or at an article already
  // collected.
  void Chaine(uint32_t n, std::vector<uint32_t>& chaine) const;

  const TInfoChamp* FChampParent;
  std::vector<uint32_t> FAncetresA, FAncetresB;
};

// Keeps a Boolean field equal to a function of each article.
class TCalculChampBool : public TImplemente<TObjetInterfacable, IMajChampBool> {
 public:
  TCalculChampBool(TCustomXi* table, const TInfoChamp* champ, TCalculBool calcul, void* contexte);
  void MettreAJour() override;

 protected:
  // Computes the article and writes it back when its field changes.
  void MettreAJourArticle(uint32_t n);

  TCustomXi* FTable;
  const TInfoChamp* FChamp;
  TCalculBool FCalcul;
  void* FContexte;
  void* FBuffer = nullptr;
};

// The same, each article after its parent (whose field the function may read).
class TCalculChampBoolAvecParente : public TCalculChampBool {
 public:
  TCalculChampBoolAvecParente(TCustomXi* table, const TInfoChamp* champ, const TInfoChamp* champParent,
                              TCalculBool calcul, void* contexte);
  void MettreAJour() override;

 private:
  const TInfoChamp* FChampParent;
};

Intf<IChampTri> CreerChampTriAvecParente(TCustomXi* table, const std::string& champRang,
                                         const std::string& champParent, TComparaisonRecords comparaison,
                                         void* contexte);
Intf<IMajChampBool> CreerCalculChampBoolAvecParente(TCustomXi* table, const std::string& champ,
                                                    const std::string& champParent, TCalculBool calcul,
                                                    void* contexte);

}  // namespace kc
