#pragma once
// Comparison indexes of Xi tables: article numbers sorted by the values of
// named fields, unique or not, optionally filtered by a Boolean field. An index
// is a hook of its table: it refuses a duplicate unique key, follows every
// change and the table's transactions. Non-unique entries wait in a pending set
// and are placed, in one sorted batch, on the next lookup.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "core/xi/NumerosParEntier.h"
#include "core/xi/Xi.h"

namespace kc {

// The mode of an article in an index: 0 absent, 1 unique key, 2 key may repeat.
using TFonctionModeIndex = uint8_t (*)(const void* contexte, const void* record);

struct TAuxDeclIndex {
  static uint8_t DeclIndexUnique(const void* contexte, const void* record);
  static uint8_t DeclIndexNonUnique(const void* contexte, const void* record);
};
TFonctionModeIndex GetMethodeDeclIndex(bool unique);

// What an index keeps alive to decide which articles it holds.
struct TFiltreIndex {
  virtual ~TFiltreIndex() = default;
};

// Indexes the articles whose Boolean field is True (FVals = {0, m}) or, for a
// name written "!Nom", False (FVals = {m, 0}).
struct TFiltreChampBool : TFiltreIndex {
  TFiltreChampBool() = default;
  TFiltreChampBool(size_t offset, std::initializer_list<uint8_t> vals) : FOffset(offset) {
    auto it = vals.begin();
    for (size_t i = 0; i < 2 && it != vals.end(); ++i, ++it) FVals[i] = *it;
  }
  size_t FOffset = 0;
  uint8_t FVals[2] = {0, 0};
  static uint8_t Filtrer(const void* contexte, const void* record);
};

// Indexes the articles for which a predicate on the record holds (mode m).
// The predicate is asked on every insertion and on both records of a
// modification, so it must depend on the record only.
struct TFiltrePredicat : TFiltreIndex {
  std::function<bool(const void* record)> FPredicat;
  uint8_t FMode = 2;
  static uint8_t Filtrer(const void* contexte, const void* record);
};

class EExceptionDetectionDoublon : public Exception {
 public:
  EExceptionDetectionDoublon() : Exception("") {}
};

// Groups of numbers whose keys are equal.
using TypeTableauDoublons = std::vector<std::vector<uint32_t>>;

class TIndexComparaison_ : public TIndexXi {
 public:
  // An index compared by a field comparator (owned); registers itself as the
  // table's last hook.
  TIndexComparaison_(TCustomXi* table, TIndexXi* parent, TFonctionModeIndex mode, const void* contexteMode,
                     std::unique_ptr<TComparateurChamps> comparateur);
  // The same with an explicit comparison (nothing owned).
  TIndexComparaison_(TCustomXi* table, TIndexXi* parent, TFonctionModeIndex mode, const void* contexteMode,
                     TFonctionComparaisonXi comparaison, const void* contexteComparaison,
                     std::vector<const TInfoChamp*> champsCle);

  // --- hook
  bool PeutInserer(uint32_t numero, const void* record) override;
  void ApresInsertion(uint32_t numero) override;
  bool PeutModifier(uint32_t numero, const void* ancien, const void* nouveau) override;
  void ApresModification(uint32_t numero) override;
  bool PeutSupprimer(uint32_t numero, const void* record) override;
  void ApresSuppression(uint32_t numero) override;
  void Vider() override;
  std::unique_ptr<TEtatHookXi> SauverEtat() override;
  void AnnulerEtat(TEtatHookXi* etat) override;
  void ValiderEtat(TEtatHookXi* etat) override;
  void EntrerModeBatch(std::span<const uint32_t> numeros) override;
  void SortirModeBatch() override;
  void ReserverInsertions(int32_t nombre) override;

  // --- index
  void RangSuivant(int32_t& position, uint32_t& courant) override;
  uint32_t NumeroAuRang(int32_t rang) override;
  int32_t RangDuNumero(uint32_t numero) override;
  std::vector<uint32_t> TousLesNumeros() override;
  int32_t NbArticles() override;

  // --- lookups (each places the pending entries first); niveau: leading key
  // fields compared, 0 for all.
  // 1-based position of the first article whose key is not below the key
  // (count + 1 past the end); trouve when an equal key exists.
  int32_t RechercherRang(const void* cle, int32_t niveau, bool& trouve);
  int32_t CompterArticles(const void* cle, int32_t niveau = 0);
  std::vector<uint32_t> ChercherNumerosArticles(const void* cle, int32_t niveau = 0);
  std::vector<TArticleXi_*> ChercherArticles(const void* cle, int32_t niveau = 0);
  uint32_t ChercherNumeroArticle(const void* cle, int32_t niveau = 0);
  TCustomXi* GetTable() const { return FTable; }
  // The given numbers that are articles in this index, in index order.
  std::vector<uint32_t> TrierNumerosArticles(std::span<const uint32_t> numeros, bool sansDoublons);
  TypeTableauDoublons ListeDoublons();

  // Changes the mode function, then places the pending entries with it.
  void SetFonctionMode(TFonctionModeIndex mode, const void* contexte);
  TFonctionModeIndex FonctionMode() const { return FFonctionMode; }
  const void* ContexteMode() const { return FContexteMode; }
  uint8_t ModeDe(const void* record) const { return FFonctionMode(FContexteMode, record); }
  const std::vector<const TInfoChamp*>& ChampsCle() const { return FChampsCle; }
  // Keeps a Boolean filter alive as long as the index.
  void GarderFiltre(std::unique_ptr<TFiltreIndex> filtre) { FFiltre = std::move(filtre); }
  // Raises "Erreur de tri..." when two neighbouring entries are out of order.
  void Verifier();
  int32_t NbEnAttente() const { return FEnAttente.Count(); }
  // An article already in the table when the index is declared.
  void AjouterExistant(uint32_t numero) { MettreEnAttente(numero); }
  // A unique index on one 32-bit unsigned field (the Ident) answers a lookup
  // of a key from a hashed side index; false when this index has none (the
  // caller then searches).
  bool ChercherNumeroParEntier(uint32_t cle, uint32_t& numero);
  // Places the pending entries and rebuilds the hashed side index, so that
  // reader threads only read it.
  void PreparerLecturesPartagees() override;

 protected:
  ~TIndexComparaison_() override;
  void PlacerEnAttente();
  // What a lookup would then fill lazily: the table is to be prepared again
  // before reader threads may read (PreparerLecturesPartagees).
  void MettreEnAttente(uint32_t numero) {
    FEnAttente.Add(numero);
    FTable->MarquerAPreparer();
  }
  void InvaliderHachage() {
    FHachageValide = false;
    FTable->MarquerAPreparer();
  }
  // The order of the sorted list: key, then mode, then number.
  int32_t ComparerOrdre(uint32_t a, uint32_t b);
  // 1-based insertion position of (key, mode m, number n), searching from
  // the 0-based position debut.
  // `clefCle`: the sort key of the key when known (an article's own).
  int32_t Rechercher(int32_t debut, const void* cle, int32_t niveau, uint8_t m, uint32_t n, bool& trouve,
                     const char* clefCle = nullptr);
  // 0-based position of n in the sorted list, -1 when absent.
  int32_t RechercheExacte(uint32_t n, const void* record, uint8_t m);
  // Locates the former place of n (mode m): sets FGenrePlace and FPlaceAncienne.
  void LocaliserPlace(uint32_t n, const void* record, uint8_t m);
  // True when an article other than n has a key equal to record's near the
  // insertion position p (1-based).
  bool DoublonAutre(int32_t p, const void* record, uint32_t n);
  void Placer(uint32_t n, uint8_t mode);
  void VerifierSiDemande() {
    if (OptionsLibrairies().xi.verifindexes) Verifier();
  }
  // Sets up the keys or the hashed side index the comparison allows.
  void PreparerAcces();

  // Sort keys of the first key field when it is a text compared by the
  // collator: each article's key (punctuation ignored), kept by article
  // number, so that a step of a search or of a sort compares bytes instead of
  // running the collator. Keys that differ decide; equal keys leave the
  // order to the full comparison. A key is computed on first use and
  // forgotten when its article is inserted, modified or deleted, and, on a
  // rollback, for every article the rolled-back level touched.
  struct TClefsTexte {
    size_t FOffset = 0;                 // the text in the record
    bool FInverse = false;              // "!Nom"
    std::vector<const char*> FClef;     // per number: its key, null when not computed
    // The keys, each ended by its zero byte, in blocks that never move.
    std::vector<std::unique_ptr<char[]>> FBlocs;
    char* FLibre = nullptr;
    size_t FReste = 0;
    size_t FTotal = 0;                  // bytes of keys stored
    size_t FPerdus = 0;                 // of which no longer used
    std::string FTampon;
    const char* Stocker(const std::string& cle);
  };
  // The numbers that a transaction level touched (their records come back on
  // its rollback).
  struct TEtatIndex : TEtatHookXi {
    std::vector<uint32_t> FTouches;
  };
  // The key of the article n (its record is `record` when known).
  const char* ClefDe(uint32_t n, const void* record = nullptr);
  // The key of a text, into `tampon`.
  static const char* ClefDeTexte(const std::string& texte, std::string& tampon);
  // Compares article n (record `rec`) with `cle`, whose key is `clefCle`.
  // `rec` is loaded when needed.
  int32_t ComparerAvecClef(uint32_t n, const void*& rec, const void* cle, const char* clefCle, int32_t niveau);
  // Forgets what the article's record gave (its key, its hashed entry).
  void Toucher(uint32_t n);
  void OublierClefs();
  void ReconstruireHachage();
  uint32_t EntierDe(const void* record) const { return *reinterpret_cast<const uint32_t*>(static_cast<const char*>(record) + FOffsetEntier); }

  TListe_Transactionnelle<uint32_t> FListe;
  std::unique_ptr<TClefsTexte> FClefs;
  // The hashed side index of a unique index on one 32-bit unsigned field:
  // number by key, rebuilt after what it cannot follow step by step.
  std::unique_ptr<TNumerosParEntier> FHachage;
  bool FHachageValide = false;
  bool FHachageDoublons = false;  // two articles had one key when it was built
  size_t FOffsetEntier = 0;
  uint32_t FEntierEnSuppression = 0;
  std::vector<TEtatIndex*> FNiveaux;  // the open transaction levels, innermost last
  std::vector<const TInfoChamp*> FChampsCle;
  uint8_t FModeCourant = 0;
  uint8_t FGenrePlace = 0;  // 0 nothing to move, 1 pending, 2 not in the index, 3 in the list
  TFonctionModeIndex FFonctionMode;
  const void* FContexteMode;
  TIndexXi* FParent;  // owned
  // 1-based; a hint that reader threads may write at once (checked before use).
  std::atomic<int32_t> FPositionCache{0};
  int32_t FPlaceAncienne = 0;  // 0-based
  int32_t FPlaceNouvelle = 0;  // 1-based
  TEnsemble_Transactionnel FEnAttente;
  std::unique_ptr<TFiltreIndex> FFiltre;
  std::vector<uint32_t> FNumerosBatch;
  bool FEnBatch = false;
};

// A walk along an index.
struct TIterateurIndexXi {
  uint8_t FEtat = 2;  // 0 not started, 1 walking, 2 ended
  int32_t FPosition = 0;
  uint32_t FNumero = 0;
  TIndexXi* FIndex = nullptr;
  TCustomXi* FTable = nullptr;

  void Init(TIndexXi* index);
  // Starts at the first article whose key is not below the key; answers
  // whether an equal key exists. The walk goes on past the equal keys.
  bool InitSurCle(TIndexComparaison_* index, const void* cle, int32_t niveau = 0);
  bool MoveNext();
  // MoveNext, then copies the current record; False at the end.
  bool Suivant(void* record);
  uint32_t Numero() const { return FNumero; }
};

// A walk over a table of records T, keeping its current article.
template <class T>
struct TIterateurXi : TIterateurIndexXi {
  TArticleXi_* FArticle = nullptr;
};

// The typed index of a record type T.
template <class T>
class TIndexComparaison : public TIndexComparaison_ {
 public:
  using TIndexComparaison_::TIndexComparaison_;
  using TIndexComparaison_::CompterArticles;
  uint32_t ChercherNumero(const T& cle, int32_t niveau = 0) { return ChercherNumeroArticle(&cle, niveau); }
  std::vector<uint32_t> ListeNumeros(const T& cle, int32_t niveau = 0) { return ChercherNumerosArticles(&cle, niveau); }
  int32_t CompterArticles(const T& cle, int32_t niveau = 0) { return TIndexComparaison_::CompterArticles(&cle, niveau); }
  // The articles whose first key field, the member `champ` (of T or of a
  // base of T), holds the value.
  template <class V, class B>
    requires std::is_base_of_v<B, T>
  std::vector<uint32_t> ListeNumerosDe(V B::*champ, const std::type_identity_t<V>& valeur) {
    T cle{};
    cle.*champ = valeur;
    return ListeNumeros(cle, 1);
  }
  // A walk from the first article whose key is not below the key (it does
  // not stop after the equal keys); no current article yet.
  void InitIterateurSurCle(const T& cle, int32_t niveau, TIterateurXi<T>& it) {
    it.InitSurCle(this, &cle, niveau);
    it.FArticle = nullptr;
  }
};

// The internal index a reference creates when no declared index fits.
class TIndexComparaisonInterne_ : public TIndexComparaison_ {
 public:
  using TIndexComparaison_::TIndexComparaison_;
  std::string ToString() const override { return "IndexReferencement : " + TIndexComparaison_::ToString(); }
};

// Declares a unique or non-unique index on the named fields (dotted names for
// sub-fields, "!" for reverse order), filtered by a Boolean field when
// champFiltre is given ("!Nom" indexes the articles whose field is False).
template <class T>
TIndexComparaison<T>* DeclarerIndexSurTable(TCustomXi* table, bool unique, const std::vector<std::string>& noms,
                                            const std::string& champFiltre = {});
using TFabriqueIndex = TIndexComparaison_* (*)(TCustomXi* table, TFonctionModeIndex mode, const void* contexteMode,
                                                std::unique_ptr<TComparateurChamps> comparateur);
TIndexComparaison_* DeclarerIndexComparaison(TCustomXi* table, bool unique, const std::vector<std::string>& noms,
                                             const std::string& champFiltre, TFabriqueIndex fabrique);
// The same filtered by a predicate on the record (none when empty).
TIndexComparaison_* DeclarerIndexComparaisonPredicat(TCustomXi* table, bool unique,
                                                     const std::vector<std::string>& noms,
                                                     std::function<bool(const void*)> filtre, TFabriqueIndex fabrique);

// The mode function of a filter on a Boolean field (none without a name).
std::pair<std::unique_ptr<TFiltreChampBool>, TFonctionModeIndex> CreerFiltreChampBool(const TCustomXi& table,
                                                                                      const std::string& nom,
                                                                                      bool unique);

// Makes an index unique: its duplicates go to the handler (when given), and
// EExceptionDetectionDoublon is raised when some remain.
using TGestionDoublons = void (*)(void* contexte, const TypeTableauDoublons& doublons);
void RendreIndexUnique(TIndexComparaison_* index, TGestionDoublons gestion = nullptr, void* contexte = nullptr);
void RendreIndexNonUnique(TIndexComparaison_* index);

template <class T>
TIndexComparaison_* FabriqueIndexType(TCustomXi* t, TFonctionModeIndex mode, const void* ctx,
                                      std::unique_ptr<TComparateurChamps> c) {
  return &t->CreerHook<TIndexComparaison<T>>(nullptr, mode, ctx, std::move(c));
}

template <class T>
TIndexComparaison<T>* DeclarerIndexSurTable(TCustomXi* table, bool unique, const std::vector<std::string>& noms,
                                            const std::string& champFiltre) {
  return static_cast<TIndexComparaison<T>*>(
      DeclarerIndexComparaison(table, unique, noms, champFiltre, &FabriqueIndexType<T>));
}

// An index holding only the articles whose record satisfies the predicate.
template <class T>
TIndexComparaison<T>* DeclarerIndexSurTable(TCustomXi* table, bool unique, const std::vector<std::string>& noms,
                                            std::function<bool(const T&)> filtre) {
  std::function<bool(const void*)> f;
  if (filtre) f = [p = std::move(filtre)](const void* r) { return p(*static_cast<const T*>(r)); };
  return static_cast<TIndexComparaison<T>*>(
      DeclarerIndexComparaisonPredicat(table, unique, noms, std::move(f), &FabriqueIndexType<T>));
}

}  // namespace kc
