/*
 * Keeps the article numbers of a table sorted by a comparison, then by mode (1 unique, 2 not
 * unique, 0 left out), then by number. Unique entries go straight into the sorted list, others
 * into a pending set that PlacerEnAttente sorts in before a lookup. The table calls a Peut method,
 * which finds and remembers places, then the matching Apres method, which uses them, so the two
 * must stay paired. Text indexes also cache collation keys, and indexes on one integer field a
 * hash; both are dropped or rebuilt as articles change. Declaration functions and an iterator
 * complete it.
 */
#include "core/xi/IndexXi.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/xi/MergeSort.h"
#include "platform/Collation.h"
#include "platform/PartageLectures.h"

namespace kc {

// The addresses of these two functions also serve as identity: other methods compare FFonctionMode
// with them to tell a plain index from a filtered one.
uint8_t TAuxDeclIndex::DeclIndexUnique(const void*, const void*) { return 1; }
uint8_t TAuxDeclIndex::DeclIndexNonUnique(const void*, const void*) { return 2; }

TFonctionModeIndex GetMethodeDeclIndex(bool unique) {
  return unique ? &TAuxDeclIndex::DeclIndexUnique : &TAuxDeclIndex::DeclIndexNonUnique;
}

uint8_t TFiltreChampBool::Filtrer(const void* contexte, const void* record) {
  auto* f = static_cast<const TFiltreChampBool*>(contexte);
  // The top bit is masked off before the test, so a byte of 0x80 counts as false and 0x81 as true.
  uint8_t v = *(static_cast<const uint8_t*>(record) + f->FOffset) & 0x7F;
  return f->FVals[v ? 1 : 0];
}

uint8_t TFiltrePredicat::Filtrer(const void* contexte, const void* record) {
  auto* f = static_cast<const TFiltrePredicat*>(contexte);
  return f->FPredicat(record) ? f->FMode : 0;
}

namespace {

int32_t ComparerParChamps(const void* contexte, const void* a, const void* b, int32_t niveau) {
  return static_cast<const TComparateurChamps*>(contexte)->ComparerArticles(a, b, niveau);
}

}  // namespace

TIndexComparaison_::TIndexComparaison_(TCustomXi* table, TIndexXi* parent, TFonctionModeIndex mode,
                                       const void* contexteMode, std::unique_ptr<TComparateurChamps> comparateur)
    : TIndexXi(table), FFonctionMode(mode), FContexteMode(contexteMode), FParent(parent) {
  FComparateur = std::move(comparateur);
  FComparaison = &ComparerParChamps;
  // The context is a bare pointer into the comparator the index owns, so that comparator must not
  // be replaced without updating it.
  FContexteComparaison = FComparateur.get();
  FChampsCle = FComparateur->GetChamps();
  PreparerAcces();
}

// Picks at most one shortcut, recognised by the comparison function of the first field. Text in
// first place gets cached keys even if more fields follow, since a difference there settles the
// order. The hash needs the integer to be the only field, because it must answer for the whole
// key.
void TIndexComparaison_::PreparerAcces() {
  const auto& etapes = FComparateur->Comparateurs();
  if (etapes.empty() || !etapes[0].FComparateur) return;
  const TypeComparateur& premier = etapes[0];
  if (premier.FComparateur == InfoType<std::string>()->Comparateur) {
    FClefs = std::make_unique<TClefsTexte>();
    FClefs->FOffset = premier.FOffset;
    FClefs->FInverse = premier.FInverse;
  } else if (etapes.size() == 1 && premier.FComparateur == InfoType<uint32_t>()->Comparateur) {
    FHachage = std::make_unique<TNumerosParEntier>();
    FOffsetEntier = premier.FOffset;
  }
}

// ---------------------------------------------------------------------------
// Sort keys and the hashed side index

const char* TIndexComparaison_::TClefsTexte::Stocker(const std::string& cle) {
  // Keys are packed one after another in blocks that never move, so the pointers handed out stay
  // valid until OublierClefs. What remains of a block too small for the next key is given up.
  // Example: with 5 bytes left, a 10-character key needs 11, so a block of 65536 is opened and
  // 65525 remain.
  const size_t n = cle.size() + 1;
  if (FReste < n) {
    size_t taille = std::max<size_t>(n, 64 * 1024);
    FBlocs.push_back(std::make_unique_for_overwrite<char[]>(taille));
    FLibre = FBlocs.back().get();
    FReste = taille;
  }
  char* r = FLibre;
  std::memcpy(r, cle.c_str(), n);
  FLibre += n;
  FReste -= n;
  FTotal += n;
  return r;
}

const char* TIndexComparaison_::ClefDeTexte(const std::string& texte, std::string& tampon) {
  // The result points into tampon and lasts only until that string changes.
  tampon.clear();
  platform::AjouterClefPrincipale(platform::TForceCollation::Secondaire, texte, tampon);
  // The key ends with its zero byte: c_str() adds nothing to compare.
  while (!tampon.empty() && tampon.back() == '\0') tampon.pop_back();
  return tampon.c_str();
}

const char* TIndexComparaison_::ClefDe(uint32_t n, const void* record) {
  TClefsTexte& k = *FClefs;
  if (platform::TPartageLectures::EnLecture()) {
    // A reader thread stores nothing: a key not computed yet is computed for
    // this comparison only (the caller uses it before asking another).
    if (n < k.FClef.size())
      if (const char* c = k.FClef[n]) return c;
    if (!record) record = FTable->DonneesNumero(n);
    thread_local std::string tampon;
    return ClefDeTexte(*reinterpret_cast<const std::string*>(static_cast<const char*>(record) + k.FOffset), tampon);
  }
  // Sized to the table's numbers at once: a sort asks for them in any order.
  if (n >= k.FClef.size())
    k.FClef.resize(std::max<size_t>({n + 1, k.FClef.size() * 3 / 2, static_cast<size_t>(FTable->Etendue()) + 1}));
  // A cached key is returned without looking at the record, which is why Toucher must run after
  // every change of an article. A record passed in must be the article's own, as its key is stored
  // under n.
  if (const char* c = k.FClef[n]) return c;
  if (!record) record = FTable->DonneesNumero(n);
  ClefDeTexte(*reinterpret_cast<const std::string*>(static_cast<const char*>(record) + k.FOffset), k.FTampon);
  return k.FClef[n] = k.Stocker(k.FTampon);
}

int32_t TIndexComparaison_::ComparerAvecClef(uint32_t n, const void*& rec, const void* cle, const char* clefCle,
                                             int32_t niveau) {
  // Unequal keys settle the order without reading more of the record. Equal keys settle only the
  // first field, at the strength of the key, so the full comparison follows. rec is filled when it
  // is needed, and the caller can then use it again.
  int32_t r = std::strcmp(ClefDe(n, rec), clefCle);
  if (r != 0) {
    r = r < 0 ? -1 : 1;
    return FClefs->FInverse ? -r : r;
  }
  if (!rec) rec = FTable->DonneesNumero(n);
  return Comparer(rec, cle, niveau);
}

void TIndexComparaison_::Toucher(uint32_t n) {
  if (!FClefs) return;
  TClefsTexte& k = *FClefs;
  // The bytes of a dropped key stay in their block and are only counted as lost. Example: with 3
  // MiB stored and 1.6 MiB lost, both tests below hold and all keys go; with 0.9 MiB lost out of 1
  // MiB, nothing happens yet.
  if (n < k.FClef.size() && k.FClef[n]) {
    k.FPerdus += std::strlen(k.FClef[n]) + 1;
    k.FClef[n] = nullptr;
  }
  // The innermost transaction level notes the number, so that a rollback also drops keys computed
  // from records that are being undone.
  if (!FNiveaux.empty()) FNiveaux.back()->FTouches.push_back(n);
  // Mostly unused keys: start again (they are computed again on use).
  if (k.FPerdus > 1024 * 1024 && k.FPerdus * 2 > k.FTotal) OublierClefs();
}

void TIndexComparaison_::OublierClefs() {
  if (!FClefs) return;
  TClefsTexte& k = *FClefs;
  // The pointers are cleared along with the blocks they point into; one left behind would be read
  // after its memory is freed.
  std::fill(k.FClef.begin(), k.FClef.end(), nullptr);
  k.FBlocs.clear();
  k.FLibre = nullptr;
  k.FReste = k.FTotal = k.FPerdus = 0;
}

void TIndexComparaison_::ReconstruireHachage() {
  FHachage->Vider(static_cast<size_t>(FListe.Count()));
  FHachageDoublons = false;
  // The first article of a key in index order answers, as a search would.
  for (uint32_t n : FListe)
    if (!FHachage->Ajouter(EntierDe(FTable->DonneesNumero(n)), n)) FHachageDoublons = true;
  FHachageValide = true;
}

bool TIndexComparaison_::ChercherNumeroParEntier(uint32_t cle, uint32_t& numero) {
  // False means that the hash cannot answer and the caller must search, not that the key is
  // absent. A filtered index has another mode function and ends here.
  if (!FHachage || FFonctionMode != &TAuxDeclIndex::DeclIndexUnique) return false;
  // Comes before the validity test, since placing pending entries invalidates the hash.
  PlacerEnAttente();
  if (!FHachageValide) {
    // A reader thread builds nothing: it searches.
    if (platform::TPartageLectures::EnLecture()) return false;
    ReconstruireHachage();
  }
  numero = FHachage->Chercher(cle);
  return true;
}

TIndexComparaison_::TIndexComparaison_(TCustomXi* table, TIndexXi* parent, TFonctionModeIndex mode,
                                       const void* contexteMode, TFonctionComparaisonXi comparaison,
                                       const void* contexteComparaison, std::vector<const TInfoChamp*> champsCle)
    : TIndexXi(table), FChampsCle(std::move(champsCle)), FFonctionMode(mode), FContexteMode(contexteMode),
      FParent(parent) {
  FComparaison = comparaison;
  FContexteComparaison = contexteComparaison;
}

TIndexComparaison_::~TIndexComparaison_() {
  // The index holds its parent until its own end, then releases it.
  if (FParent) FParent->Liberer();
}

// ---------------------------------------------------------------------------
// Searches

int32_t TIndexComparaison_::Rechercher(int32_t debut, const void* cle, int32_t niveau, uint8_t m, uint32_t n,
                                       bool& trouve, const char* clefCle) {
  // Binary search returning a 1-based place, ordered by key, then mode, then number. Example: keys
  // 10, 20, 20, 30 belong to numbers 4, 2, 7, 1, all in mode 2. For key 20, mode 2, number 5,
  // index 2 holds 7, so hi becomes 2; index 1 holds 2, so lo becomes 2; the result is 3, between 2
  // and 7. trouve reports an equal key met on the way, whatever its mode or number.
  int32_t lo = debut, hi = FListe.Count();
  bool egalite = false;
  std::string tampon;
  if (FClefs && lo < hi && !clefCle)
    clefCle = ClefDeTexte(*reinterpret_cast<const std::string*>(static_cast<const char*>(cle) + FClefs->FOffset), tampon);
  while (lo < hi) {
    int32_t milieu = (lo + hi) / 2;
    uint32_t num = FListe[milieu];
    const void* rec = nullptr;
    int32_t c;
    if (clefCle) {
      c = ComparerAvecClef(num, rec, cle, clefCle, niveau);
    } else {
      rec = FTable->DonneesNumero(num);
      c = Comparer(rec, cle, niveau);
    }
    if (c > 0) {
      hi = milieu;
      egalite = false;
    } else if (c < 0) {
      lo = milieu + 1;
      egalite = false;
    } else {
      trouve = true;
      egalite = true;
      if (!rec) rec = FTable->DonneesNumero(num);
      uint8_t mm = ModeDe(rec) & 0x7F;
      if (m < mm || (m == mm && num >= n))
        hi = milieu;
      else
        lo = milieu + 1;
    }
  }
  // Only a hint: RangDuNumero checks the entry at that place before using it, so a stale value
  // costs no more than a search.
  if (egalite) FPositionCache.store(hi + 1, std::memory_order_relaxed);
  return hi + 1;
}

// Looks for the place the article would take and checks that it is there; the result is a 0-based
// index, or -1. The record and mode must be those it was sorted by, hence the old ones during a
// modification.
int32_t TIndexComparaison_::RechercheExacte(uint32_t n, const void* record, uint8_t m) {
  bool trouve = false;
  // The article's own record: its key is the one kept.
  const char* clef = FClefs && FTable->ArticleExiste(n) && record == FTable->DonneesNumero(n) ? ClefDe(n, record) : nullptr;
  int32_t p = Rechercher(0, record, 0, m, n, trouve, clef);
  if (p - 1 < FListe.Count() && FListe[p - 1] == n) return p - 1;
  return -1;
}

void TIndexComparaison_::LocaliserPlace(uint32_t n, const void* record, uint8_t m) {
  // FGenrePlace tells the Apres methods where the article was: 0 nothing to move, 1 in the pending
  // set, 2 not in the index, 3 in the sorted list. FPlaceAncienne is its 0-based position there,
  // or -1.
  FPlaceAncienne = -1;
  if (m == 0) {
    FGenrePlace = 2;
  } else if ((FPlaceAncienne = FEnAttente.Find(n)) >= 0) {
    FGenrePlace = 1;
  } else {
    FGenrePlace = 3;
    FPlaceAncienne = RechercheExacte(n, record, m);
  }
}

bool TIndexComparaison_::DoublonAutre(int32_t p, const void* record, uint32_t n) {
  // Rechercher may have found only the article's own old entry, so the neighbours of place p are
  // compared while leaving n out. For p = 5 these are indexes 2 to 5; equal keys stand together,
  // so another holder of the key is beside the place.
  for (int32_t i = p - 3; i <= p; ++i) {
    if (i < 0 || i >= FListe.Count()) continue;
    uint32_t num = FListe[i];
    if (num != n && Comparer(FTable->DonneesNumero(num), record, 0) == 0) return true;
  }
  return false;
}

int32_t TIndexComparaison_::ComparerOrdre(uint32_t a, uint32_t b) {
  if (FClefs) {
    int32_t r = std::strcmp(ClefDe(a), ClefDe(b));
    if (r != 0) {
      r = r < 0 ? -1 : 1;
      return FClefs->FInverse ? -r : r;
    }
  }
  const void* ra = FTable->DonneesNumero(a);
  const void* rb = FTable->DonneesNumero(b);
  // Key, mode, number: this must remain the order that Rechercher uses and Verifier checks, or
  // later searches would miss entries sorted here.
  int32_t c = Comparer(ra, rb, 0);
  if (c) return c;
  int32_t ma = ModeDe(ra) & 0x7F, mb = ModeDe(rb) & 0x7F;
  if (ma != mb) return ma < mb ? -1 : 1;
  return a < b ? -1 : (a > b ? 1 : 0);
}

void TIndexComparaison_::PreparerLecturesPartagees() {
  // Must run before reader threads start, as they may neither place entries nor build the hash.
  // Placing comes first because it invalidates the hash.
  PlacerEnAttente();
  if (FHachage && !FHachageValide && FFonctionMode == &TAuxDeclIndex::DeclIndexUnique) ReconstruireHachage();
}

void TIndexComparaison_::PlacerEnAttente() {
  // The check runs before every lookup and walk step, pending entries or not.
  VerifierSiDemande();
  if (FEnAttente.Count() == 0) return;
  // Reader threads find nothing pending: the main thread placed it before
  // it let them read (PreparerLecturesPartagees).
  if (platform::TPartageLectures::EnLecture()) throw Exception("Index " + ToString() + " : entrées en attente pendant une lecture partagée");
  if (FEnAttente.Count() >= 2) {
    // Works on a sorted copy, so each entry goes after the one before it and the next search can
    // start there.
    std::vector<uint32_t> nums = FEnAttente.Items();
    TMergeSort<uint32_t>::SortRange(
        nums.data(), static_cast<int32_t>(nums.size()),
        [this](const uint32_t& a, const uint32_t& b) { return ComparerOrdre(a, b); },
        static_cast<int32_t>(nums.size()), 0);
    // The list grows once by what comes, not step by step (and before the
    // pending set is emptied: a refusal of memory loses nothing).
    FListe.Reserver(FListe.Count() + static_cast<int32_t>(nums.size()));
    // Pending entries come by bulk (a table read, many creations): once
    // placed, their storage is given back rather than kept at its peak.
    FEnAttente.ClearEtLiberer(64);
    InvaliderHachage();
    int32_t debut = 0;
    for (uint32_t n : nums) {
      const void* r = FTable->DonneesNumero(n);
      // The mode is read again because the record may have changed while pending; an article that
      // no longer belongs is dropped.
      uint8_t m = ModeDe(r);
      if (m == 0) continue;
      bool trouve = false;
      int32_t p = Rechercher(debut, r, 0, m, n, trouve, FClefs ? ClefDe(n, r) : nullptr);
      FListe.Insert(p - 1, n);
      // p is the 1-based place just filled, hence also the 0-based index after it: an entry put at
      // index 2 has p = 3, and the next search starts at 3.
      debut = p;
    }
  } else {
    uint32_t n = FEnAttente[0];
    FEnAttente.Delete(0);
    InvaliderHachage();
    const void* r = FTable->DonneesNumero(n);
    uint8_t m = ModeDe(r);
    if (m != 0) {
      bool trouve = false;
      FListe.Insert(Rechercher(0, r, 0, m, n, trouve, FClefs ? ClefDe(n, r) : nullptr) - 1, n);
    }
  }
  VerifierSiDemande();
}

void TIndexComparaison_::Placer(uint32_t n, uint8_t mode) {
  // FPlaceNouvelle was computed by PeutInserer or PeutModifier and holds only if the list has not
  // changed since. Mode 0 does nothing.
  if (mode == 1)
    FListe.Insert(FPlaceNouvelle - 1, n);
  else if (mode == 2)
    MettreEnAttente(n);
}

// ---------------------------------------------------------------------------
// Hook

bool TIndexComparaison_::PeutInserer(uint32_t numero, const void* record) {
  // Remembered for ApresInsertion. Only mode 1 can refuse an article, and it needs the pending
  // entries placed first so that no equal key is overlooked.
  FModeCourant = ModeDe(record);
  if (FModeCourant == 1) {
    PlacerEnAttente();
    // Keys that come in order (a table read, idents given in turn): a key
    // above the last one goes at the end, without a search.
    const int32_t n = FListe.Count();
    // The test is strict: a key equal to the last one goes on to the search, which reports the
    // duplicate.
    if (n > 0 && !FClefs && Comparer(FTable->DonneesNumero(FListe[n - 1]), record, 0) < 0) {
      FPlaceNouvelle = n + 1;
      return true;
    }
    bool trouve = false;
    FPlaceNouvelle = Rechercher(0, record, 0, 1, numero, trouve);
    if (trouve) return false;
  }
  return true;
}

void TIndexComparaison_::ApresInsertion(uint32_t numero) {
  Toucher(numero);  // a number freed earlier may come back
  // A unique key is added to a valid hash at once, which spares a rebuild after each creation.
  if (FHachage && FHachageValide) {
    if (FModeCourant == 1)
      FHachage->Ajouter(EntierDe(FTable->DonneesNumero(numero)), numero);
    else if (FModeCourant != 0)
      InvaliderHachage();
  }
  Placer(numero, FModeCourant);
  if (FModeCourant == 1) VerifierSiDemande();
}

bool TIndexComparaison_::PeutModifier(uint32_t numero, const void* ancien, const void* nouveau) {
  FGenrePlace = 0;
  uint8_t nm = ModeDe(nouveau), om = ModeDe(ancien);
  FModeCourant = nm;
  // Same mode and same key: the article keeps its place, and FGenrePlace stays 0 so that
  // ApresModification moves nothing.
  if (nm == om && (nm == 0 || Comparer(ancien, nouveau, 0) == 0)) return true;
  if (nm == 1 || om == 1) PlacerEnAttente();
  LocaliserPlace(numero, ancien, om);
  if (nm == 1) {
    bool trouve = false;
    FPlaceNouvelle = Rechercher(0, nouveau, 0, 1, numero, trouve);
    if (trouve && DoublonAutre(FPlaceNouvelle, nouveau, numero)) {
      // The change is refused, so the place just located must not be acted on.
      FGenrePlace = 0;
      return false;
    }
  }
  return true;
}

void TIndexComparaison_::ApresModification(uint32_t numero) {
  Toucher(numero);
  if (FGenrePlace != 0) InvaliderHachage();
  switch (FGenrePlace) {
    case 0:
      return;
    case 1:
      // Still pending and still not unique: it stays, and will be sorted by its new record when it
      // is placed.
      if (FModeCourant == 2) return;
      FEnAttente.Delete(FPlaceAncienne);
      break;
    case 3:
      if (FPlaceAncienne >= 0) {
        if (FModeCourant == 1) {
          int32_t vers = FPlaceNouvelle - 1;
          // The new place was found with the old entry still in the list, and taking that entry
          // out shifts what follows by one. Example: in A, B, C, D, moving A to place 4 (before D)
          // gives vers = 3, lowered to 2, and the list becomes B, C, A, D.
          if (FPlaceAncienne < vers) --vers;
          FListe.MovePos(FPlaceAncienne, vers);
          VerifierSiDemande();
          return;
        }
        FListe.Delete(FPlaceAncienne);
      }
      break;
    default:
      break;
  }
  Placer(numero, FModeCourant);
  if (FModeCourant == 1) VerifierSiDemande();
}

bool TIndexComparaison_::PeutSupprimer(uint32_t numero, const void* record) {
  FGenrePlace = 0;
  // In batch mode EntrerModeBatch has already located all the articles.
  if (FEnBatch) return true;
  // The key and the place are taken now, while the record can still be read; ApresSuppression
  // receives only the number.
  if (FHachage) FEntierEnSuppression = EntierDe(record);
  LocaliserPlace(numero, record, ModeDe(record));
  return true;
}

void TIndexComparaison_::ApresSuppression(uint32_t numero) {
  if (FEnBatch) return;
  Toucher(numero);
  if (FHachage && FHachageValide && FGenrePlace != 0) {
    if (FHachageDoublons)
      InvaliderHachage();  // another article of that key may take its place
    else
      FHachage->Retirer(FEntierEnSuppression, numero);
  }
  if (FGenrePlace == 1)
    FEnAttente.Delete(FPlaceAncienne);
  else if (FGenrePlace == 3 && FPlaceAncienne >= 0)
    FListe.Delete(FPlaceAncienne);
  FGenrePlace = 0;
}

void TIndexComparaison_::Vider() {
  FListe.Clear();
  FEnAttente.Clear();
  FPositionCache.store(0, std::memory_order_relaxed);
  OublierClefs();
  InvaliderHachage();
}

std::unique_ptr<TEtatHookXi> TIndexComparaison_::SauverEtat() {
  FListe.InitTrans();
  FEnAttente.InitTrans();
  auto etat = std::make_unique<TEtatIndex>();
  // FNiveaux is a stack of pointers, innermost last, to states the caller owns. A state must
  // therefore live until AnnulerEtat or ValiderEtat removes it.
  FNiveaux.push_back(etat.get());
  return etat;
}

void TIndexComparaison_::AnnulerEtat(TEtatHookXi* etat) {
  FEnAttente.Rollback();
  FListe.Rollback();
  InvaliderHachage();
  // The records the level touched come back as they were: their keys go.
  auto it = std::find(FNiveaux.begin(), FNiveaux.end(), etat);
  if (it == FNiveaux.end()) {
    // With no record of what this level touched, any key may be out of date, so all are dropped.
    OublierClefs();
    return;
  }
  std::vector<uint32_t> touches = std::move((*it)->FTouches);
  FNiveaux.erase(it, FNiveaux.end());
  if (FClefs)
    for (uint32_t n : touches)
      if (n < FClefs->FClef.size() && FClefs->FClef[n]) {
        FClefs->FPerdus += std::strlen(FClefs->FClef[n]) + 1;
        FClefs->FClef[n] = nullptr;
      }
}

void TIndexComparaison_::ValiderEtat(TEtatHookXi* etat) {
  FListe.Commit();
  FEnAttente.Commit();
  // What the level touched, the level around it now answers for.
  auto it = std::find(FNiveaux.begin(), FNiveaux.end(), etat);
  if (it == FNiveaux.end()) return;
  std::vector<uint32_t> touches = std::move((*it)->FTouches);
  FNiveaux.erase(it, FNiveaux.end());
  // The surrounding level can still be rolled back and bring older records back, so it inherits
  // the list of touched numbers.
  if (!FNiveaux.empty())
    FNiveaux.back()->FTouches.insert(FNiveaux.back()->FTouches.end(), touches.begin(), touches.end());
}

void TIndexComparaison_::EntrerModeBatch(std::span<const uint32_t> numeros) {
  // All positions are collected while records and lists are intact, then declared together; until
  // SortirModeBatch the deletion hooks leave the lists alone.
  std::vector<int32_t> posAttente, posListe;
  for (uint32_t n : numeros) {
    if (!FTable->ArticleExiste(n)) continue;
    const void* r = FTable->DonneesNumero(n);
    LocaliserPlace(n, r, ModeDe(r));
    if (FGenrePlace == 1) posAttente.push_back(FPlaceAncienne);
    if (FGenrePlace == 3 && FPlaceAncienne >= 0) posListe.push_back(FPlaceAncienne);
  }
  FGenrePlace = 0;
  FNumerosBatch.assign(numeros.begin(), numeros.end());
  InvaliderHachage();
  FEnAttente.DeclarerModeBatch(posAttente);
  FListe.DeclarerModeBatch(posListe);
  FEnBatch = true;
}

void TIndexComparaison_::SortirModeBatch() {
  if (!FEnBatch) return;
  FEnAttente.SortirModeBatch();
  FListe.SortirModeBatch();
  FEnBatch = false;
  // Keys are forgotten before the check below, whose RangDuNumero may compare by key. That check
  // also keeps an article still in the list from being entered twice.
  for (uint32_t n : FNumerosBatch) Toucher(n);
  InvaliderHachage();
  // Articles blanked but not deleted (the deletion stopped at a failing
  // number) come back through the pending set.
  for (uint32_t n : FNumerosBatch)
    if (FTable->ArticleExiste(n) && ModeDe(FTable->DonneesNumero(n)) != 0 && RangDuNumero(n) == 0) MettreEnAttente(n);
  FNumerosBatch.clear();
}

void TIndexComparaison_::ReserverInsertions(int32_t nombre) {
  // Where the coming articles go: a unique key into the sorted list at
  // once, another into the pending set. A filtered index may hold few of
  // them: nothing is reserved for it.
  TCollection_Transactionnelle<uint32_t>* cible = nullptr;
  if (FFonctionMode == &TAuxDeclIndex::DeclIndexUnique)
    cible = &FListe;
  else if (FFonctionMode == &TAuxDeclIndex::DeclIndexNonUnique)
    cible = &FEnAttente;
  if (!cible) return;
  // Added in 64 bits: 2,000,000,000 entries plus 200,000,000 would overflow an int32_t. Reserving
  // only saves reallocations, so it is simply skipped then.
  const int64_t total = static_cast<int64_t>(cible->Count()) + nombre;
  if (total <= INT32_MAX) cible->Reserver(static_cast<int32_t>(total));
}

// ---------------------------------------------------------------------------
// Index operations

void TIndexComparaison_::RangSuivant(int32_t& position, uint32_t& courant) {
  PlacerEnAttente();
  // position is the 1-based place of courant before the step. If that entry is still courant, its
  // neighbour follows. Otherwise the list changed during the walk and courant is looked up again:
  // seen at 3 and now at 4, the walk goes on with rank 5. If it has gone or moved towards the
  // start, courant becomes 0 and the walk ends.
  int32_t ancienne = position;
  ++position;
  if (position > FListe.Count()) {
    courant = 0;
    return;
  }
  if (ancienne >= 1 && ancienne <= FListe.Count() && FListe[ancienne - 1] == courant) {
    courant = FListe[position - 1];
    return;
  }
  int32_t r = RangDuNumero(courant);
  if (r != 0 && r + 1 > position)
    courant = NumeroAuRang(r + 1);
  else
    courant = 0;
}

uint32_t TIndexComparaison_::NumeroAuRang(int32_t rang) {
  PlacerEnAttente();
  // Out of range gives 0, which walks take as the end.
  if (rang < 1 || rang > FListe.Count()) return 0;
  return FListe[rang - 1];
}

int32_t TIndexComparaison_::RangDuNumero(uint32_t numero) {
  PlacerEnAttente();
  // Tries the cached rank and the one after it before searching, which makes asking for ranks in
  // index order cheap. The result is 0 for an article that is missing or filtered out.
  const int32_t c = FPositionCache.load(std::memory_order_relaxed);
  if (c >= 1 && c <= FListe.Count() && FListe[c - 1] == numero) return c;
  if (c >= 0 && c < FListe.Count() && FListe[c] == numero) {
    FPositionCache.store(c + 1, std::memory_order_relaxed);
    return c + 1;
  }
  if (!FTable->ArticleExiste(numero)) return 0;
  const void* r = FTable->DonneesNumero(numero);
  uint8_t m = ModeDe(r);
  if (m == 0) return 0;
  int32_t p = RechercheExacte(numero, r, m);
  if (p < 0) return 0;
  FPositionCache.store(p + 1, std::memory_order_relaxed);
  return p + 1;
}

std::vector<uint32_t> TIndexComparaison_::TousLesNumeros() {
  PlacerEnAttente();
  return FListe.Items();
}

int32_t TIndexComparaison_::NbArticles() {
  PlacerEnAttente();
  return FListe.Count();
}

int32_t TIndexComparaison_::RechercherRang(const void* cle, int32_t niveau, bool& trouve) {
  PlacerEnAttente();
  trouve = false;
  // Mode 0 and number 0 sort before any stored entry of the same key, so the place is that of the
  // first equal one, or where the key would go.
  return Rechercher(0, cle, niveau, 0, 0, trouve);
}

int32_t TIndexComparaison_::CompterArticles(const void* cle, int32_t niveau) {
  bool trouve;
  int32_t p = RechercherRang(cle, niveau, trouve);
  int32_t n = 0;
  // Equal keys stand together, so counting stops at the first different one.
  for (int32_t i = p - 1; i < FListe.Count() && Comparer(FTable->DonneesNumero(FListe[i]), cle, niveau) == 0; ++i) ++n;
  return n;
}

std::vector<uint32_t> TIndexComparaison_::ChercherNumerosArticles(const void* cle, int32_t niveau) {
  bool trouve;
  int32_t p = RechercherRang(cle, niveau, trouve);
  std::vector<uint32_t> r;
  for (int32_t i = p - 1; i < FListe.Count(); ++i) {
    uint32_t n = FListe[i];
    if (Comparer(FTable->DonneesNumero(n), cle, niveau) != 0) break;
    r.push_back(n);
  }
  return r;
}

std::vector<TArticleXi_*> TIndexComparaison_::ChercherArticles(const void* cle, int32_t niveau) {
  std::vector<TArticleXi_*> r;
  for (uint32_t n : ChercherNumerosArticles(cle, niveau)) r.push_back(FTable->GetArticle(n));
  return r;
}

uint32_t TIndexComparaison_::ChercherNumeroArticle(const void* cle, int32_t niveau) {
  uint32_t numero;
  // The hash exists only for an index on a single field, so levels 0 and 1 can both be answered
  // from it.
  if (FHachage && niveau <= 1 && ChercherNumeroParEntier(EntierDe(cle), numero)) return numero;
  bool trouve;
  int32_t p = RechercherRang(cle, niveau, trouve);
  return trouve ? FListe[p - 1] : 0;
}

std::vector<uint32_t> TIndexComparaison_::TrierNumerosArticles(std::span<const uint32_t> numeros, bool sansDoublons) {
  std::vector<uint32_t> v;
  for (uint32_t n : numeros)
    if (FTable->ArticleExiste(n) && ModeDe(FTable->DonneesNumero(n)) != 0) v.push_back(n);
  TMergeSort<uint32_t>::SortRange(
      v.data(), static_cast<int32_t>(v.size()),
      [this](const uint32_t& a, const uint32_t& b) { return ComparerOrdre(a, b); },
      static_cast<int32_t>(v.size()), 0);
  // Removes repeated numbers, not articles with equal keys; the order ends with the number, so
  // repeats are neighbours.
  if (sansDoublons) v.erase(std::unique(v.begin(), v.end()), v.end());
  return v;
}

TypeTableauDoublons TIndexComparaison_::ListeDoublons() {
  PlacerEnAttente();
  TypeTableauDoublons r;
  int32_t i = 0, n = FListe.Count();
  while (i < n) {
    int32_t j = i + 1;
    const void* ri = FTable->DonneesNumero(FListe[i]);
    while (j < n && Comparer(ri, FTable->DonneesNumero(FListe[j]), 0) == 0) ++j;
    // Only runs of two or more are kept: keys 10, 20, 20, 30 give one group, indexes 1 and 2.
    if (j - i >= 2) r.emplace_back(FListe.begin() + i, FListe.begin() + j);
    i = j;
  }
  return r;
}

void TIndexComparaison_::SetFonctionMode(TFonctionModeIndex mode, const void* contexte) {
  // Entries already in the list keep their places, while pending ones are sorted in by the new
  // mode below.
  InvaliderHachage();
  FFonctionMode = mode;
  FContexteMode = contexte;
  PlacerEnAttente();
}

void TIndexComparaison_::Verifier() {
  // Neighbours suffice, the order being transitive. For equal keys, modes may not decrease, mode 1
  // may not repeat, and numbers must rise within mode 2.
  for (int32_t i = 0; i + 1 < FListe.Count(); ++i) {
    uint32_t a = FListe[i], b = FListe[i + 1];
    const void* ra = FTable->DonneesNumero(a);
    const void* rb = FTable->DonneesNumero(b);
    int32_t c = Comparer(ra, rb, 0);
    if (c > 0) throw Exception("Erreur de tri !");
    if (c == 0) {
      uint8_t ma = ModeDe(ra) & 0x7F, mb = ModeDe(rb) & 0x7F;
      if (ma > mb) throw Exception("Erreur de tri (mode indexation) !");
      if (ma == 1 && mb == 1) throw Exception("Erreur de tri (doublon) !");
      if (ma == 2 && mb == 2 && a >= b) throw Exception("Erreur de tri (numéros articles sur tri non unique)");
    }
  }
}

// ---------------------------------------------------------------------------
// Declarations

std::pair<std::unique_ptr<TFiltreChampBool>, TFonctionModeIndex> CreerFiltreChampBool(const TCustomXi& table,
                                                                                      const std::string& nom,
                                                                                      bool unique) {
  if (nom.empty()) return {nullptr, GetMethodeDeclIndex(unique)};
  bool inverse = nom[0] == '!';
  std::string n = inverse ? nom.substr(1) : nom;
  const TInfoChamp* c = table.GetInfosChamps().GetInfoChamp(n);
  if (!c || c->Size() != 1)
    throw EExceptionErreurCreationIndex(
        "Erreur lors de la création de l'index : Champ \"" + n + "\" inexistant ou infos RTTI non renseignées ! : ");
  auto f = std::make_unique<TFiltreChampBool>();
  f->FOffset = c->Offset();
  uint8_t m = unique ? 1 : 2;
  // Maps the field's value to a mode. Example: a unique index with "!" before the field name gives
  // 1 for false and 0 for true, so only articles whose field is false are indexed.
  f->FVals[0] = inverse ? m : 0;
  f->FVals[1] = inverse ? 0 : m;
  return {std::move(f), &TFiltreChampBool::Filtrer};
}

namespace {

TIndexComparaison_* CreerIndexFiltre(TCustomXi* table, const std::vector<std::string>& noms,
                                     std::unique_ptr<TFiltreIndex> filtre, const void* contexte,
                                     TFonctionModeIndex mode, TFabriqueIndex fabrique) {
  auto comparateur = TComparateurChamps::CreerDepuisChamps(noms, table->GetInfosChamps());
  TIndexComparaison_* index = fabrique(table, mode, contexte, std::move(comparateur));
  // The mode function works through a bare pointer to the filter, so the index takes ownership to
  // keep it alive.
  index->GarderFiltre(std::move(filtre));
  // Articles already in the table join the index.
  for (uint32_t n : table->Numeros()) {
    const void* r = table->DonneesNumero(n);
    if (index->ModeDe(r) != 0) index->AjouterExistant(n);
  }
  return index;
}

}  // namespace

TIndexComparaison_* DeclarerIndexComparaison(TCustomXi* table, bool unique, const std::vector<std::string>& noms,
                                             const std::string& champFiltre, TFabriqueIndex fabrique) {
  auto [filtre, mode] = CreerFiltreChampBool(*table, champFiltre, unique);
  // Taken before the move: arguments are evaluated in no fixed order, and filtre is null once
  // moved from.
  const void* contexte = filtre.get();
  return CreerIndexFiltre(table, noms, std::move(filtre), contexte, mode, fabrique);
}

TIndexComparaison_* DeclarerIndexComparaisonPredicat(TCustomXi* table, bool unique,
                                                     const std::vector<std::string>& noms,
                                                     std::function<bool(const void*)> filtre, TFabriqueIndex fabrique) {
  // Without a predicate the plain mode functions are used, so the integer hash and the conversions
  // below remain available.
  if (!filtre) return CreerIndexFiltre(table, noms, nullptr, nullptr, GetMethodeDeclIndex(unique), fabrique);
  auto f = std::make_unique<TFiltrePredicat>();
  f->FPredicat = std::move(filtre);
  f->FMode = unique ? 1 : 2;
  const void* contexte = f.get();
  return CreerIndexFiltre(table, noms, std::move(f), contexte, &TFiltrePredicat::Filtrer, fabrique);
}

void RendreIndexUnique(TIndexComparaison_* index, TGestionDoublons gestion, void* contexte) {
  TypeTableauDoublons d = index->ListeDoublons();
  if (!d.empty() && gestion) {
    // The handler may resolve the duplicates, so the list is computed again; if any remain, the
    // exception leaves the mode as it was.
    gestion(contexte, d);
    d = index->ListeDoublons();
  }
  if (!d.empty()) throw EExceptionDetectionDoublon();
  index->SetFonctionMode(&TAuxDeclIndex::DeclIndexUnique, nullptr);
}

void RendreIndexNonUnique(TIndexComparaison_* index) {
  if (index->FonctionMode() != &TAuxDeclIndex::DeclIndexUnique)
    throw Exception("Ne gère pas encore les index non uniformes");
  index->SetFonctionMode(&TAuxDeclIndex::DeclIndexNonUnique, nullptr);
}

// ---------------------------------------------------------------------------
// Walks

void TIterateurIndexXi::Init(TIndexXi* index) {
  FIndex = index;
  FTable = index->Table();
  FPosition = 1;
  // The first article is located now, but MoveNext must be called before it counts as reached.
  // FEtat is 0 before that, 1 during the walk and 2 after the end.
  FNumero = index->NumeroAuRang(1);
  FEtat = 0;
}

bool TIterateurIndexXi::InitSurCle(TIndexComparaison_* index, const void* cle, int32_t niveau) {
  FIndex = index;
  FTable = index->Table();
  bool trouve = false;
  // Starts at the first article with the key, or where it would stand. The walk does not stop when
  // the key changes; the caller must watch for that.
  FPosition = index->RechercherRang(cle, niveau, trouve);
  FNumero = index->NumeroAuRang(FPosition);
  FEtat = 0;
  return trouve;
}

bool TIterateurIndexXi::MoveNext() {
  switch (FEtat) {
    case 0:
      // The first call delivers the article found by Init without advancing.
      if (FTable && FTable->ArticleExiste(FNumero)) {
        FEtat = 1;
        return true;
      }
      break;
    case 1:
      FIndex->RangSuivant(FPosition, FNumero);
      if (FNumero != 0) return true;
      break;
    default:
      return false;
  }
  // The end is final: further calls return false until the iterator is initialised again.
  FNumero = 0;
  FEtat = 2;
  return false;
}

bool TIterateurIndexXi::Suivant(void* record) {
  // At the end the caller's record is left untouched.
  if (!MoveNext()) return false;
  FTable->LireArticle(FNumero, record);
  return true;
}

}  // namespace kc
