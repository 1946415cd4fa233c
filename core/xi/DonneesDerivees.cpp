/*
 * Keeps three kinds of derived data in step with a table. The number set lives inside a hook,
 * which passes the table's deletions, emptying and transaction calls on to it. The rank and
 * Boolean updaters are no hooks: they work when MettreAJour is called, compare what is stored with
 * what is due, and write articles back through a record buffer lent by the table. Their variants
 * with a parent field climb parent numbers until 0 or a missing article, so that ancestors come
 * first.
 */
#include "core/xi/DonneesDerivees.h"

#include <algorithm>
#include <cstring>

#include "core/xi/MergeSort.h"

namespace kc {

// ---------------------------------------------------------------------------
// Set of article numbers

TEnsembleNumerosArticles* TEnsembleNumerosArticles::Creer(TCustomXi* table) {
  return &table->CreerHook<TWrapperCollection>().Ensemble();
}

// The hook owns the set, so the set goes with it; its pointer must not be used after this call.
void TEnsembleNumerosArticles::Liberer() { FHook->Liberer(); }

TWrapperCollection::TWrapperCollection(TCustomXi* table)
    : THookXi(table), FEnsemble(std::unique_ptr<TEnsembleNumerosArticles>(new TEnsembleNumerosArticles())) {
  FEnsemble->FHook = this;
}

void TWrapperCollection::ApresSuppression(uint32_t numero) { FEnsemble->Remove(numero); }
void TWrapperCollection::Vider() { FEnsemble->Clear(); }
// The set keeps its own undo levels, so there is no state to hand out, and the two methods below
// ignore their argument.
std::unique_ptr<TEtatHookXi> TWrapperCollection::SauverEtat() {
  FEnsemble->InitTrans();
  return nullptr;
}
void TWrapperCollection::AnnulerEtat(TEtatHookXi*) { FEnsemble->Rollback(); }
void TWrapperCollection::ValiderEtat(TEtatHookXi*) { FEnsemble->Commit(); }

// ---------------------------------------------------------------------------
// Rank field

namespace {

// A record-sized scratch buffer of a table, given back reset.
struct TBufferTable {
  TCustomXi* t;
  void* p = nullptr;
  explicit TBufferTable(TCustomXi* table) : t(table) {}
  void* Get() {
    if (!p) p = t->PrendreBuffer();
    return p;
  }
  ~TBufferTable() {
    if (p) t->RendreBuffer(p);
  }
};

}  // namespace

TChampTri::TChampTri(TCustomXi* table, const TInfoChamp* champRang, TComparaisonRecords comparaison, void* contexte)
    : FTable(table), FChampRang(champRang), FComparaison(comparaison), FContexte(contexte) {}

int32_t TChampTri::Comparer(uint32_t a, uint32_t b) {
  return FComparaison(FContexte, FTable->DonneesNumero(a), FTable->DonneesNumero(b));
}

void TChampTri::MettreAJour() {
  if (FTable->GetNbArticles() < 2) return;
  // The kept order is reused if it has as many numbers as the table and each still exists. The
  // count alone is not enough: with 3, 5, 9 kept, deleting 5 and creating 7 still leaves three
  // articles.
  bool perime = FNumeros.size() != FTable->GetNbArticles();
  for (size_t i = 0; !perime && i < FNumeros.size(); ++i) perime = !FTable->ArticleExiste(FNumeros[i]);
  if (perime) FNumeros = FTable->GetNumerosArticles();
  // Checking neighbours is enough: stored ranks must rise strictly and the comparison must agree,
  // equal articles going by number. If every pair passes, nothing is written.
  bool enOrdre = true;
  for (size_t i = 1; enOrdre && i < FNumeros.size(); ++i) {
    uint32_t p = FNumeros[i - 1], c = FNumeros[i];
    if (LireValeurChamp<int32_t>(FTable->DonneesNumero(p), FChampRang) >= LireValeurChamp<int32_t>(FTable->DonneesNumero(c), FChampRang)) {
      enOrdre = false;
      break;
    }
    int32_t r = Comparer(p, c);
    enOrdre = r < 0 || (r == 0 && p < c);
  }
  if (enOrdre) return;
  FNumeros.erase(std::remove_if(FNumeros.begin(), FNumeros.end(), [&](uint32_t n) { return !FTable->ArticleExiste(n); }),
                 FNumeros.end());
  TMergeSort<uint32_t>::SortRange(
      FNumeros.data(), static_cast<int32_t>(FNumeros.size()),
      [this](const uint32_t& a, const uint32_t& b) -> int32_t {
        int32_t r = Comparer(a, b);
        if (r) return r;
        return a < b ? -1 : (a > b ? 1 : 0);
      },
      static_cast<int32_t>(FNumeros.size()), 0);
  TBufferTable b(FTable);
  int32_t rang = 0;
  for (uint32_t n : FNumeros) {
    void* p = b.Get();
    // The whole record is read first because Remplacer takes a full record, of which only the rank
    // changes.
    FTable->LireArticle(n, p);
    int32_t v = ++rang;
    std::memcpy(FChampRang->Adresse(p), &v, sizeof v);
    FTable->Remplacer(n, p);
  }
}

TChampTriAvecParente::TChampTriAvecParente(TCustomXi* table, const TInfoChamp* champRang,
                                           const TInfoChamp* champParent, TComparaisonRecords comparaison,
                                           void* contexte)
    : TChampTri(table, champRang, comparaison, contexte), FChampParent(champParent) {}

uint32_t TChampTriAvecParente::Parent(uint32_t n) const {
  return FTable->ArticleExiste(n) ? LireValeurChamp<uint32_t>(FTable->DonneesNumero(n), FChampParent) : 0;
}

void TChampTriAvecParente::Chaine(uint32_t n, std::vector<uint32_t>& chaine) const {
  chaine.clear();
  while (n != 0 && FTable->ArticleExiste(n)) {
    if (std::find(chaine.begin(), chaine.end(), n) != chaine.end()) break;  // a loop
    chaine.push_back(n);
    n = Parent(n);
  }
}

// Both articles must be live, since the searches from begin() + 1 need a chain that is not empty.
// Example: with 5 under 2, 8 under 3, and both 2 and 3 under 1, the chains are 5, 2, 1 and 8, 3,
// 1. Read from the root, 1 is skipped and 2 is compared with 3, so whole branches stay together.
int32_t TChampTriAvecParente::Comparer(uint32_t a, uint32_t b) {
  if (a == b) return 0;
  if (Parent(a) == Parent(b)) return TChampTri::Comparer(a, b);
  Chaine(a, FAncetresA);
  if (std::find(FAncetresA.begin() + 1, FAncetresA.end(), b) != FAncetresA.end()) return 1;
  Chaine(b, FAncetresB);
  if (std::find(FAncetresB.begin() + 1, FAncetresB.end(), a) != FAncetresB.end()) return -1;
  // From the roots down: skip the common ancestors.
  auto ia = FAncetresA.rbegin(), ib = FAncetresB.rbegin();
  while (ia != FAncetresA.rend() && ib != FAncetresB.rend() && *ia == *ib) {
    ++ia;
    ++ib;
  }
  if (ia == FAncetresA.rend() || ib == FAncetresB.rend()) return 0;
  int32_t r = TChampTri::Comparer(*ia, *ib);
  if (r) return r;
  // The tie is broken here, on the branches and not on a and b. If 2 and 3 compare equal, 9 under
  // 2 must precede 4 under 3; a tie left to the caller would put 4 first and mix the branches.
  return *ia < *ib ? -1 : (*ia > *ib ? 1 : 0);
}

// ---------------------------------------------------------------------------
// Boolean field

TCalculChampBool::TCalculChampBool(TCustomXi* table, const TInfoChamp* champ, TCalculBool calcul, void* contexte)
    : FTable(table), FChamp(champ), FCalcul(calcul), FContexte(contexte) {}

void TCalculChampBool::MettreAJourArticle(uint32_t n) {
  bool v = FCalcul(FContexte, n);
  bool actuel = *static_cast<const uint8_t*>(FChamp->Adresse(FTable->DonneesNumero(n))) != 0;
  // An unchanged article is not written. The buffer is taken at the first real change and kept for
  // the next articles; MettreAJour gives it back.
  if (v == actuel) return;
  if (!FBuffer) FBuffer = FTable->PrendreBuffer();
  FTable->LireArticle(n, FBuffer);
  *static_cast<bool*>(FChamp->Adresse(FBuffer)) = v;
  FTable->Remplacer(n, FBuffer);
}

void TCalculChampBool::MettreAJour() {
  struct Rendre {
    TCalculChampBool* c;
    // Runs on an exception too, and clears the pointer so that the next update takes a fresh
    // buffer.
    ~Rendre() {
      if (c->FBuffer) c->FTable->RendreBuffer(std::exchange(c->FBuffer, nullptr));
    }
  } rendre{this};
  for (uint32_t n : FTable->GetNumerosArticles()) MettreAJourArticle(n);
}

TCalculChampBoolAvecParente::TCalculChampBoolAvecParente(TCustomXi* table, const TInfoChamp* champ,
                                                         const TInfoChamp* champParent, TCalculBool calcul,
                                                         void* contexte)
    : TCalculChampBool(table, champ, calcul, contexte), FChampParent(champParent) {}

void TCalculChampBoolAvecParente::MettreAJour() {
  struct Rendre {
    void*& b;
    TCustomXi* t;
    ~Rendre() {
      if (b) t->RendreBuffer(std::exchange(b, nullptr));
    }
  } rendre{FBuffer, FTable};
  uint32_t etendue = FTable->Etendue();
  // 1: done; 2: waiting in the chain being climbed.
  std::vector<uint8_t> etat(etendue + 1, 0);
  std::vector<uint32_t> chaine;
  for (uint32_t n : FTable->GetNumerosArticles()) {
    // Climb to the first ancestor already done, a root, or an article met
    // again (a loop), then update from the top down.
    chaine.clear();
    // Example: for 9 under 4 under 1 the chain is 9, 4, 1 and the updates run 1, 4, 9; when 4
    // comes up later its state is 1 and it is skipped. The bound on x protects the state vector,
    // and a parent that is out of range or missing ends the climb like a root.
    uint32_t x = n;
    while (x != 0 && x <= etendue && FTable->ArticleExiste(x) && etat[x] == 0) {
      etat[x] = 2;
      chaine.push_back(x);
      x = LireValeurChamp<uint32_t>(FTable->DonneesNumero(x), FChampParent);
    }
    for (auto it = chaine.rbegin(); it != chaine.rend(); ++it) {
      MettreAJourArticle(*it);
      etat[*it] = 1;
    }
  }
}

namespace {

// The field of that name and size, else EExceptionErreurCreationIndex.
const TInfoChamp* Champ(const TCustomXi* table, const std::string& nom, int32_t taille) {
  const TInfoChamp* c = table->GetInfosChamps().GetInfoChamp(nom);
  // The size is checked because the field is then read and written as raw bytes of exactly that
  // width.
  if (!c || c->Size() != taille)
    throw EExceptionErreurCreationIndex("Erreur lors de la création de l'index : Champ \"" + nom +
                                        "\" inexistant ou infos RTTI non renseignées ! : ");
  return c;
}

}  // namespace

Intf<IChampTri> CreerChampTriAvecParente(TCustomXi* table, const std::string& champRang,
                                         const std::string& champParent, TComparaisonRecords comparaison,
                                         void* contexte) {
  return NouvelleInterface<IChampTri, TChampTriAvecParente>(table, Champ(table, champRang, 4),
                                                            Champ(table, champParent, 4), comparaison, contexte);
}

Intf<IMajChampBool> CreerCalculChampBoolAvecParente(TCustomXi* table, const std::string& champ,
                                                    const std::string& champParent, TCalculBool calcul,
                                                    void* contexte) {
  return NouvelleInterface<IMajChampBool, TCalculChampBoolAvecParente>(table, Champ(table, champ, 1),
                                                                       Champ(table, champParent, 4), calcul, contexte);
}

}  // namespace kc
