#pragma once
// Xi tables: records of one type kept in memory as articles under 32-bit
// numbers (1, 2, ...; 0 is "no article"), freed numbers reused smallest first,
// hooks that follow every change (indexes, derived data), and nested lazy
// transactions that back each modified article up once per level.

#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/xi/AllocateurObjets.h"
#include "core/xi/CollectionTransactionnelle.h"
#include "core/base/Exception.h"
#include "core/xi/InfosChamps.h"
#include "core/xi/Listes.h"
#include "core/object/ObjetInterfacable.h"
#include "core/settings/OptionsLibrairies.h"

namespace kc {

class TCustomXi;

// The class name of an object without its namespaces ("TXiRessource").
std::string NomDeClasse(const std::type_info& ti);

// The article class of a table: how its records are built and copied, and
// their type information.
struct TDescripteurArticle {
  TOperationsRecord Ops;
  const TTypeInfo* TypeInfo;
  bool ChampsGeres;  // the record holds fields with destructors (strings, arrays)
  size_t TailleEntete;
};

// The header of an article; the record follows at TailleEntete.
struct TArticleXi_ {
  const TDescripteurArticle* FClasse;
  int32_t FEtat;  // 0 outside transactions; stamp + 1 created, stamp + 2 backed up; -2 committed creation; -1 released
  uint32_t FNumero;

  void* Donnees() { return reinterpret_cast<char*>(this) + FClasse->TailleEntete; }
  const void* Donnees() const { return reinterpret_cast<const char*>(this) + FClasse->TailleEntete; }
};

// The backup of an article's record inside a transaction level; same layout.
struct TBackupXi {
  TArticleXi_* FArticle;
  int32_t FEtatPrecedent;
  uint32_t FReserve;
};
static_assert(sizeof(TBackupXi) == sizeof(TArticleXi_));

template <class T>
struct TArticle {
  static_assert(std::is_default_constructible_v<T> && std::is_copy_assignable_v<T>);
  static constexpr size_t TailleEntete() {
    size_t a = alignof(T) > 8 ? alignof(T) : 8;
    return (sizeof(TArticleXi_) + a - 1) / a * a;
  }
  static const TDescripteurArticle* Descripteur() {
    static const TDescripteurArticle d{
        TOperationsRecord{sizeof(T), alignof(T),
                          std::is_trivially_default_constructible_v<T> && std::is_trivially_destructible_v<T> &&
                              std::is_trivially_copyable_v<T>,
                          [](void* p) { ::new (p) T{}; }, [](void* p) { static_cast<T*>(p)->~T(); },
                          [](const void* s, void* d) { *static_cast<T*>(d) = *static_cast<const T*>(s); },
                          [](void* p) { *static_cast<T*>(p) = T{}; }},
        InfoType<T>(), !std::is_trivially_destructible_v<T>, TailleEntete()};
    return &d;
  }
  static T& Record(TArticleXi_* a) { return *static_cast<T*>(a->Donnees()); }
  static const T& Record(const TArticleXi_* a) { return *static_cast<const T*>(a->Donnees()); }
};

// The state a hook keeps for one transaction level (indexes keep none).
struct TEtatHookXi {
  virtual ~TEtatHookXi() = default;
};

// An observer of one table, made by the table (TCustomXi::CreerHook), which
// keeps it and frees it when it goes (last made first), unless it is freed
// before (Liberer).
class THookXi : public TObjetInterfacable {
 public:
  explicit THookXi(TCustomXi* table);

  virtual bool PeutInserer(uint32_t numero, const void* record);
  virtual void ApresInsertion(uint32_t numero);
  virtual bool PeutModifier(uint32_t numero, const void* ancien, const void* nouveau);
  virtual void ApresModification(uint32_t numero);
  virtual bool PeutSupprimer(uint32_t numero, const void* record);
  virtual void ApresSuppression(uint32_t numero);
  virtual void Vider();
  virtual std::unique_ptr<TEtatHookXi> SauverEtat() = 0;
  virtual void AnnulerEtat(TEtatHookXi* etat) = 0;
  virtual void ValiderEtat(TEtatHookXi* etat) = 0;
  // Batch deletion of many articles (comparison indexes use it).
  virtual void EntrerModeBatch(std::span<const uint32_t> numeros);
  virtual void SortirModeBatch();
  // Fills now what lookups would fill lazily: reader threads sharing the
  // main thread's data (platform/PartageLectures.h) then only read.
  virtual void PreparerLecturesPartagees() {}
  // About `nombre` insertions are coming (a table read): room made for them
  // now rather than by growing step by step.
  virtual void ReserverInsertions(int32_t) {}

  TCustomXi* Table() const { return FTable; }
  // Destroys the hook, leaving its table's hook list.
  void Liberer();

 protected:
  ~THookXi() override;
  friend class TCustomXi;
  TCustomXi* FTable;
  bool FEnregistre = false;  // in its table's list
};

// Comparison of two records on the first niveau key fields (all when 0 or
// less): negative when a sorts first.
using TFonctionComparaisonXi = int32_t (*)(const void* contexte, const void* a, const void* b, int32_t niveau);

// An index of a table: its articles in some order.
class TIndexXi : public THookXi {
 public:
  using THookXi::THookXi;
  int32_t Comparer(const void* a, const void* b, int32_t niveau = 0) const {
    return FComparaison ? FComparaison(FContexteComparaison, a, b, niveau) : 0;
  }
  bool AvecComparaison() const { return FComparaison != nullptr; }
  // The field comparator, when the index has one.
  const TComparateurChamps* Comparateur() const { return FComparateur.get(); }
  // Moves a walk one step: position (1-based rank) and current number.
  virtual void RangSuivant(int32_t& position, uint32_t& courant) = 0;
  virtual uint32_t NumeroAuRang(int32_t rang) = 0;
  // 0 when the article is not in the index.
  virtual int32_t RangDuNumero(uint32_t numero) = 0;
  virtual std::vector<uint32_t> TousLesNumeros() = 0;
  virtual int32_t NbArticles() = 0;
  // The class name, then a blank and the comparator's text when there is one.
  virtual std::string ToString() const;

 protected:
  TFonctionComparaisonXi FComparaison = nullptr;
  const void* FContexteComparaison = nullptr;
  std::unique_ptr<TComparateurChamps> FComparateur;
};

// The creation index: the live articles by number, computed from the freed
// numbers (it stores nothing and is not a hook).
class TIndexCreation_ final : public TIndexXi {
 public:
  explicit TIndexCreation_(TCustomXi* table);
  void RangSuivant(int32_t& position, uint32_t& courant) override;
  uint32_t NumeroAuRang(int32_t rang) override;
  int32_t RangDuNumero(uint32_t numero) override;
  std::vector<uint32_t> TousLesNumeros() override;
  int32_t NbArticles() override;
  std::unique_ptr<TEtatHookXi> SauverEtat() override { return nullptr; }
  void AnnulerEtat(TEtatHookXi*) override {}
  void ValiderEtat(TEtatHookXi*) override {}
};

// The state of a table that a transaction level restores on rollback.
struct TEtatXi {
  virtual ~TEtatXi() = default;
  struct TInfosTransaction* FTransaction = nullptr;
  int32_t FDebutsEnAttente = 0;
  uint32_t FNbArticles = 0;
};

// One open transaction level of a table.
struct TInfosTransaction {
  std::unique_ptr<TEtatXi> FCopie;  // the table as it was when the level opened
  std::vector<std::pair<THookXi*, std::unique_ptr<TEtatHookXi>>> FEtatsHooks;
  int32_t FTampon = 4;  // 4 for the outermost level, + 4 per nesting
  std::vector<TBackupXi*> FBackups;
  std::vector<TArticleXi_*> FCrees;
  std::vector<TArticleXi_*> FSupprimes;
};

class EExceptionArticleInexistant : public Exception {
 public:
  EExceptionArticleInexistant(const TCustomXi* table, uint32_t numero);
  const TCustomXi* FTable;
  uint32_t FNumero;
};

// Status of the last operation of a table.
enum : int32_t {
  kStatutInsere = 1,
  kStatutFait = 0,
  kStatutInsertionRefusee = -2,
  kStatutSuppressionInexistant = -3,
  kStatutModificationInexistant = -4,
  kStatutModificationRefusee = -5,
};

class TListeArticlesXi : public TListe_Transactionnelle<TArticleXi_*> {};

class TCustomXi : public TObjetInterfacable {
 public:
  explicit TCustomXi(const TDescripteurArticle* classe);
  ~TCustomXi() override;

  // --- virtual operations
  virtual std::unique_ptr<TEtatXi> CreerEtat() const;  // the state a level saves
  virtual void AffecterEtat(const TEtatXi& etat);
  virtual void ValiderTransaction();
  virtual void AnnulerTransaction();
  // The new number, 0 when a hook refused (status -2).
  virtual uint32_t Inserer(const void* record);
  virtual bool Remplacer(uint32_t numero, const void* record);
  virtual void InitialiserNouvelArticle(void* record);
  virtual bool Supprimer(uint32_t numero);
  // 0 when all were deleted, else the first number that failed.
  virtual uint32_t SupprimerNumeros(std::span<const uint32_t> numeros);
  virtual bool PeutModifierArticle(uint32_t numero);
  virtual bool PeutSupprimerArticle(uint32_t numero);
  virtual void DebuterTransaction();
  virtual void Vider();

  // --- reading
  // Mode 0: none when absent; 1: raises; 2 and 3: the empty article.
  TArticleXi_* GetArticle(uint32_t numero, int32_t mode = 0) const;
  bool LireArticle(uint32_t numero, void* record) const;
  const void* GetDonneesArticle(uint32_t numero) const;
  // The record of a live number (unchecked).
  const void* DonneesNumero(uint32_t numero) const { return FArticles[static_cast<int32_t>(numero - 1)]->Donnees(); }
  bool ArticleExiste(uint32_t numero) const {
    if (numero == 0 || numero > Etendue()) return false;
    return FArticles[static_cast<int32_t>(numero - 1)] != nullptr;
  }
  void VerifierArticleExiste(uint32_t numero, bool zeroAutorise = false) const;
  uint32_t GetNbArticles() const { return FNbArticles; }
  std::vector<uint32_t> GetNumerosArticles() const;
  std::vector<uint32_t> NumerosExistants(std::span<const uint32_t> numeros) const;
  // Live numbers + freed numbers.
  uint32_t Etendue() const { return FNbArticles + static_cast<uint32_t>(FNumerosLibres.Count()); }
  const TEnsemble_Transactionnel& NumerosLibres() const { return FNumerosLibres; }
  bool EstArticleVide(const TArticleXi_* a) const { return a == FArticleVide; }
  TArticleXi_* ArticleVide() const { return FArticleVide; }

  // Walk over the live numbers in ascending order.
  class TEnumerateurNumerosXi {
   public:
    TEnumerateurNumerosXi(const TCustomXi* table, uint32_t n) : FTable(table), FCourant(n) { Avancer(); }
    uint32_t operator*() const { return FCourant; }
    TEnumerateurNumerosXi& operator++() {
      Avancer();
      return *this;
    }
    bool operator!=(const TEnumerateurNumerosXi& o) const { return FCourant != o.FCourant; }

   private:
    void Avancer() {
      uint32_t e = FTable->Etendue();
      do {
        ++FCourant;
      } while (FCourant <= e && !FTable->ArticleExiste(FCourant));
      if (FCourant > e) FCourant = UINT32_MAX;
    }
    const TCustomXi* FTable;
    uint32_t FCourant;
  };
  struct TNumeros {
    const TCustomXi* Table;
    TEnumerateurNumerosXi begin() const { return TEnumerateurNumerosXi(Table, 0); }
    TEnumerateurNumerosXi end() const { return TEnumerateurNumerosXi(Table, UINT32_MAX - 1); }
  };
  TNumeros Numeros() const { return TNumeros{this}; }

  // About `nombre` articles are about to be inserted (a table read announces
  // its record count): the list of articles and the hooks make room for them
  // at once. Changes nothing else.
  void ReserverInsertions(uint32_t nombre);
  // Batch mode of the hooks around a deletion of many numbers (nothing for 70
  // or fewer).
  void DebuterSuppressionMultiple(std::span<const uint32_t> numeros);
  void FinirSuppressionMultiple(std::span<const uint32_t> numeros);

  const TInfosChamps& GetInfosChamps() const;
  // The field descriptions and each hook's lazy state filled now.
  void PreparerLecturesPartagees();
  // Something lazy of this table or of a hook is to be filled before reader
  // threads read (PreparerLecturesPartageesTablesXi prepares only such tables).
  void MarquerAPreparer() {
    if (!FAPreparer) MarquerAPreparerLent();
  }
  // This table's field descriptions, to change a field's comparer before
  // its indexes are declared.
  TInfosChamps& ModifierInfosChamps() { return const_cast<TInfosChamps&>(GetInfosChamps()); }
  void ViderDonnees(void* record) const { FClasse->Ops.Reinitialiser(record); }
  // Scratch record buffers (always built empty); reader threads may take them.
  void* PrendreBuffer();
  void RendreBuffer(void* buffer);

  // --- state
  int32_t Statut() const { return FStatut; }
  void SetStatut(int32_t s) { FStatut = s; }
  THookXi* HookRefus() const { return FHookRefus; }
  const std::vector<TPossede<THookXi>>& Hooks() const { return FHooks; }
  TIndexCreation_* IndexCreation() const { return FIndexCreation.get(); }

  // Makes a hook of this table, H(this, args...), and keeps it.
  template <class H, class... A>
  H& CreerHook(A&&... args) {
    TPossede<H> h(new H(this, std::forward<A>(args)...));
    H& hook = *h;
    AjouterHook(TPossede<THookXi>(h.release()));
    return hook;
  }
  const TDescripteurArticle* Classe() const { return FClasse; }
  TInfosTransaction* TransactionOuverte() const { return FTransaction; }
  int32_t DebutsEnAttente() const { return FDebutsEnAttente; }
  const TAllocateurRawObjects& AllocateurArticles() const { return FAllocArticles; }
  const TAllocateurRawObjects& AllocateurBackups() const { return FAllocBackups; }
  std::string NomClasse() const;

 protected:
  friend class THookXi;
  void AjouterHook(TPossede<THookXi>&& h);
  // Takes a hook being destroyed out of the list (without freeing it).
  void RetirerHook(THookXi* h);
  bool EstHook(const THookXi* h) const;
  // Opens the level that pending begins wait for.
  void OuvrirTransactionEnAttente();
  // Disposes of a deleted article by the rules of a level (none: at once).
  void DisposerArticle(TInfosTransaction* t, TArticleXi_* a);
  void LibererArticle(TArticleXi_* a);
  void ValiderInfos(TInfosTransaction* t);
  void AnnulerInfos(TInfosTransaction* t);

  // The innermost open level, owned by the table; each level's copy points to
  // the level it encloses. A level is freed when committed or rolled back;
  // the destructor rolls back those left.
  TInfosTransaction* FTransaction = nullptr;
  const TDescripteurArticle* FClasse;
  TAllocateurRawObjects FAllocBackups;
  TAllocateurRawObjects FAllocArticles;
  TAllocateurRawObjects FAllocBuffers;
  uint32_t FNbArticles = 0;
  std::vector<TPossede<THookXi>> FHooks;
  TListeArticlesXi FArticles;
  TArticleXi_* FArticleVide = nullptr;
  TEnsemble_Transactionnel FNumerosLibres;
  mutable std::unique_ptr<TInfosChamps> FInfosChamps;
  TPossede<TIndexCreation_> FIndexCreation;
  THookXi* FHookRefus = nullptr;
  int32_t FDebutsEnAttente = 0;
  int32_t FStatut = 0;
  // Made outside a reader thread: shared, so a reader thread may not change
  // it (a table a reader makes for itself is its own).
  bool FPartagee;
  bool FAPreparer = false;  // listed among the tables to prepare
  void VerifierEcriture() const;
  void MarquerAPreparerLent();
};

// Every table marked since the last call (MarquerAPreparer; a new table and
// a new hook mark theirs) prepared for reader threads
// (PreparerLecturesPartagees): the main thread calls it before it lets them
// read.
void PreparerLecturesPartageesTablesXi();

// Holds one table inside a transaction: Commit or Rollback, once.
struct TypeTransactionXi {
  TCustomXi* FTable = nullptr;
  void Debuter(TCustomXi* table) {
    FTable = table;
    table->DebuterTransaction();
  }
  void Commit() {
    if (FTable) std::exchange(FTable, nullptr)->ValiderTransaction();
  }
  void Rollback() {
    if (FTable) std::exchange(FTable, nullptr)->AnnulerTransaction();
  }
};

// Debug dumps: one memory block, the 32-bit marker 0xDEADBEEF, the 32-bit byte
// count, then the texts (each as its 32-bit UTF-8 byte count and bytes).
struct TDbgXi {
  // The field names of the table's record type.
  static std::vector<uint8_t> NomsChamps(const TCustomXi& table);
  // For the ranks debut..fin (1-based, inclusive) of an index (the creation
  // index when none), each number in decimal then its fields' texts ("<>" per
  // field for a number without article).
  static std::vector<uint8_t> Contenu(TCustomXi& table, TIndexXi* index, int32_t rangDebut, int32_t rangFin);
};

}  // namespace kc
