/*
 * Keeps references between tables consistent: a field of one record holds the number, or the
 * ident, of an article of another table or of its own. The owner table owns its outgoing
 * references and a target table keeps raw pointers to the incoming ones, so creation and
 * modification validate the record against its targets, while deletion asks the incoming
 * references who still points at the article. That question is answered by filling a scratch
 * record with the wanted key and searching a comparison index chosen when the reference is built,
 * so indexes meant to be reused must be declared before it. By-ident references also need the
 * target's ident index, made by InitIdent. Writes go through FPersistance when there is one,
 * otherwise straight to the base table.
 */
#include "core/xi/XiClientServeur.h"

#include <algorithm>
#include <cstring>

namespace kc {

namespace {

// Copies four bytes without looking at the field's size, so the caller must pass a field at least
// that wide.
void EcrireCardinal(void* record, const TInfoChamp* c, uint32_t v) { std::memcpy(c->Adresse(record), &v, sizeof v); }
uint8_t LireOctet(const void* record, const TInfoChamp* c) { return *static_cast<const uint8_t*>(c->Adresse(record)); }

// {3, 7} gives "3, 7"; an empty list gives an empty string.
std::string Joindre(const std::vector<uint32_t>& v) {
  std::string r;
  for (size_t i = 0; i < v.size(); ++i) r += (i ? ", " : "") + std::to_string(v[i]);
  return r;
}

// A scratch record of a table, given back on every path.
struct TBuffer {
  TCustomXi* t;
  void* p;
  explicit TBuffer(TCustomXi* table) : t(table), p(table->PrendreBuffer()) {}
  ~TBuffer() { t->RendreBuffer(p); }
  TBuffer(const TBuffer&) = delete;
  TBuffer& operator=(const TBuffer&) = delete;
};

}  // namespace

// ---------------------------------------------------------------------------
// References

std::string TReferencement::ToStringAvecNumeros(const std::vector<uint32_t>& numeros) const {
  return ToString() + "[" + Joindre(numeros) + "]";
}

// The raw stored value: an ident when FParIdent is set, an article number otherwise, and 0 for a
// null reference.
uint32_t TImplReferencement::Valeur(const void* record) const { return LireValeurChamp<uint32_t>(record, FChamp); }

// With both options set the text reads "owner : (par_ident, null_ok) field -> target"; without
// options the parentheses disappear.
std::string TImplReferencement::ToString() const {
  std::string r = FOwner ? FOwner->NomClasse() : "NIL";
  r += " : ";
  std::string options;
  if (FParIdent) options = "par_ident";
  if (FNullAutorise) options += (options.empty() ? "" : ", ") + std::string("null_ok");
  if (!options.empty()) r += "(" + options + ") ";
  return r + FChamp->NomChamp() + " -> " + DescriptionCible();
}

// Resolves the stored value to an article number. By ident, 0 can mean a null reference, an
// unknown ident or no target table; by number, the value comes back as stored, even if no such
// article exists.
uint32_t TImplReferencement::NumeroCible(const void* record) const {
  uint32_t v = Valeur(record);
  if (!FParIdent || v == 0) return v;
  TXiClientServeur_* t = TableCible(record);
  return t ? t->NumeroDeIdent(v) : 0;
}

// The order of the tests matters: without a target table any value is accepted, then 0 depends on
// FNullAutorise alone, and only after that is the article looked up.
bool TImplReferencement::EstValide(const void* record) const {
  TXiClientServeur_* t = TableCible(record);
  if (!t) return true;
  uint32_t v = Valeur(record);
  if (v == 0) return FNullAutorise;
  uint32_t numero;
  if (FParIdent) {
    numero = t->NumeroDeIdent(v);
    if (numero == 0) return false;
  } else {
    if (!t->ArticleExiste(v)) return false;
    numero = v;
  }
  // Forbidden values are article numbers, so a by-ident reference is compared after its ident has
  // been resolved, not by the raw field.
  if (const std::vector<uint32_t>* interdites = ValeursInterdites(record))
    if (std::find(interdites->begin(), interdites->end(), numero) != interdites->end()) return false;
  return true;
}

// The callback receives the resolved number but must return what the field stores, thus an ident
// when the reference is by ident. The result is written without being validated here.
void TImplReferencement::Reaffecter(void* record, TFonctionReaffectation fonction, void* contexte) const {
  uint32_t v = fonction(contexte, TableCible(record), NumeroCible(record), FNullAutorise, FParIdent);
  EcrireCardinal(record, FChamp, v);
}

// Compares raw values without looking up any article, so two records holding the same dangling
// value still count as having the same target.
bool TImplReferencement::MemeCible(const void* a, const void* b) const {
  return TableCible(a) == TableCible(b) && Valeur(a) == Valeur(b);
}

void TImplReferencement::Desenregistrer() {
  // TablesCibles may contain a null entry, for a simple reference whose target is absent or was
  // forgotten.
  for (TXiClientServeur_* t : TablesCibles())
    if (t) t->RetirerReferenceEntrante(this);
}

// Finds an index whose leading key fields are the wanted ones in any order, so that a search on
// the first FNbChamps fields is enough. For (genre, champ), a key (champ, genre, x) fits but
// (genre, x, champ) does not. The first fitting unique index wins, then the first non-unique one,
// and failing both a new one is created.
void TImplReferencement::ChoisirIndexRecherche(const std::vector<const TInfoChamp*>& champs) {
  FNbChamps = static_cast<int32_t>(champs.size());
  TIndexComparaison_* nonUnique = nullptr;
  for (const TPossede<THookXi>& h : FOwner->Hooks()) {
    auto* index = dynamic_cast<TIndexComparaison_*>(h.get());
    if (!index) continue;
    TFonctionModeIndex m = index->FonctionMode();
    if (m != &TAuxDeclIndex::DeclIndexUnique && m != &TAuxDeclIndex::DeclIndexNonUnique) continue;
    const auto& cle = index->ChampsCle();
    // A shorter key cannot cover the fields, and this test also keeps the iterator arithmetic
    // below within the key.
    if (cle.size() < champs.size()) continue;
    bool ok = std::is_permutation(cle.begin(), cle.begin() + static_cast<ptrdiff_t>(champs.size()), champs.begin());
    if (!ok) continue;
    if (m == &TAuxDeclIndex::DeclIndexUnique) {
      FIndexRecherche_ = index;
      return;
    }
    if (!nonUnique) nonUnique = index;
  }
  if (nonUnique) {
    FIndexRecherche_ = nonUnique;
    return;
  }
  std::vector<std::string> noms;
  for (const TInfoChamp* c : champs) noms.push_back(c->NomChamp());
  // The factory creates the index as a hook of FOwner, which owns it. FIndexRecherche_ is a plain
  // pointer in every case, so the index must live as long as the reference is searched.
  FIndexRecherche_ = DeclarerIndexComparaison(
      FOwner, false, noms, {},
      [](TCustomXi* t, TFonctionModeIndex mode, const void* ctx,
         std::unique_ptr<TComparateurChamps> c) -> TIndexComparaison_* {
        return &t->CreerHook<TIndexComparaisonInterne_>(nullptr, mode, ctx, std::move(c));
      });
}

// The scratch record must already hold the searched fields. 0 is never an article number, so it
// serves as "exclude nothing" for exclu.
std::vector<uint32_t> TImplReferencement::Chercher(void* scratch, uint32_t exclu) {
  std::vector<uint32_t> r = FIndexRecherche_->ChercherNumerosArticles(scratch, FNbChamps);
  if (exclu) r.erase(std::remove(r.begin(), r.end(), exclu), r.end());
  return r;
}

TReferencementSimple::TReferencementSimple(const TInfoChamp* champ, TXiClientServeur_* owner,
                                           TXiClientServeur_* cible, bool nullAutorise, bool parIdent)
    : TImplReferencement(champ, owner, nullAutorise, parIdent), FTableDest(cible) {
  FNbChamps = 1;
  ChoisirIndexRecherche({champ});
}

TXiClientServeur_* TReferencementSimple::TableCible(const void*) const { return FTableDest; }
bool TReferencementSimple::EstAutoReference() const { return FTableDest == FOwner; }
void TReferencementSimple::Enregistrer() {
  if (FTableDest) FTableDest->AjouterReferenceEntrante(this);
}
std::vector<TXiClientServeur_*> TReferencementSimple::TablesCibles() const { return {FTableDest}; }
const std::vector<uint32_t>* TReferencementSimple::ValeursInterdites(const void*) const {
  return FValsInterdites.empty() ? nullptr : &FValsInterdites;
}
std::string TReferencementSimple::DescriptionCible() const { return FTableDest ? FTableDest->NomClasse() : "NIL"; }
// Called when the target table is destroyed; afterwards the reference has no target and EstValide
// accepts any value.
void TReferencementSimple::OublierCible(TXiClientServeur_* table) {
  if (FTableDest == table) FTableDest = nullptr;
}

std::vector<uint32_t> TReferencementSimple::ListeNumerosReferencant(TXiClientServeur_* cible, uint32_t numero,
                                                                    bool ignorerSoi) {
  if (cible != FTableDest || numero == 0) return {};
  // The article itself is excluded only when target and owner are the same table: number 5 of
  // another table has nothing to do with article 5 here.
  uint32_t exclu = ignorerSoi && cible == FOwner ? numero : 0;
  uint32_t v = FParIdent ? cible->IdentDeNumero(numero) : numero;
  // Without this exit, an article lacking an ident would be searched as 0 and every null reference
  // would seem to point at it.
  if (v == 0) return {};
  TBuffer b(FOwner);
  EcrireCardinal(b.p, FChamp, v);
  return Chercher(b.p, exclu);
}

namespace {

// A genre field is one byte (an enumeration) or an Integer holding its
// ordinal; a negative Integer names no genre.
uint32_t LireGenre(const void* record, const TInfoChamp* champ) {
  if (champ->Size() == 1) return LireOctet(record, champ);
  int32_t v;
  std::memcpy(&v, champ->Adresse(record), sizeof v);
  return v < 0 ? UINT32_MAX : static_cast<uint32_t>(v);
}

// The width test mirrors LireGenre, so a genre written for a search is encoded the way stored
// records are read.
void EcrireGenre(void* record, const TInfoChamp* champ, uint32_t genre) {
  if (champ->Size() == 1) {
    *static_cast<uint8_t*>(champ->Adresse(record)) = static_cast<uint8_t>(genre);
  } else {
    const int32_t v = static_cast<int32_t>(genre);
    std::memcpy(champ->Adresse(record), &v, sizeof v);
  }
}

}  // namespace

// The parameter is moved into FTables, so the sizes are taken from the member; FTables has to be
// declared before FMaxValGenre and FValsInterdites, since members are initialised in declaration
// order.
TReferencementParGenre::TReferencementParGenre(const TInfoChamp* champ, TXiClientServeur_* owner,
                                               const TInfoChamp* champGenre, const TTypeInfo* typeGenre,
                                               std::vector<TXiClientServeur_*> tables, bool nullAutorise,
                                               bool parIdent)
    : TImplReferencement(champ, owner, nullAutorise, parIdent),
      FChampGenre(champGenre),
      FTypeInfoChampGenre(typeGenre),
      FTables(std::move(tables)),
      FMaxValGenre(static_cast<uint32_t>(FTables.size())),
      FValsInterdites(FTables.size()) {
  FNbChamps = 2;
  ChoisirIndexRecherche({champGenre, champ});
}

// A genre outside the bounds of its type is valid only with an allowed null value. A genre within
// bounds but without a table goes to the general rule, which accepts any value.
bool TReferencementParGenre::EstValide(const void* record) const {
  const uint32_t g = LireGenre(record, FChampGenre);
  const TTypeInfo* t = FTypeInfoChampGenre;
  // The 64-bit casts compare the unsigned genre with the bounds without sign surprises: a negative
  // Integer arrives as 4294967295 and stays large.
  if (t && t->AvecBornes && (static_cast<int64_t>(g) < t->ValeurMin || static_cast<int64_t>(g) > t->ValeurMax))
    return Valeur(record) == 0 && FNullAutorise;
  return TImplReferencement::EstValide(record);
}
TXiClientServeur_* TReferencementParGenre::TableCible(const void* record) const {
  uint32_t g = LireGenre(record, FChampGenre);
  return g < FMaxValGenre ? FTables[g] : nullptr;
}
bool TReferencementParGenre::EstAutoReference() const {
  return std::find(FTables.begin(), FTables.end(), FOwner) != FTables.end();
}
// Registers once per distinct table even if several genres share it. ListeNumerosReferencant
// already covers all the genres of a table, so a second registration would make NbReferencements
// count the same articles twice.
void TReferencementParGenre::Enregistrer() {
  std::vector<TXiClientServeur_*> faites;
  for (TXiClientServeur_* t : FTables)
    if (t && std::find(faites.begin(), faites.end(), t) == faites.end()) {
      t->AjouterReferenceEntrante(this);
      faites.push_back(t);
    }
}
std::vector<TXiClientServeur_*> TReferencementParGenre::TablesCibles() const {
  std::vector<TXiClientServeur_*> r;
  for (TXiClientServeur_* t : FTables)
    if (t && std::find(r.begin(), r.end(), t) == r.end()) r.push_back(t);
  return r;
}
const std::vector<uint32_t>* TReferencementParGenre::ValeursInterdites(const void* record) const {
  uint32_t g = LireGenre(record, FChampGenre);
  // FValsInterdites has one list per genre, like FTables, so the bound check must come before the
  // indexing.
  if (g >= FMaxValGenre || FValsInterdites[g].empty()) return nullptr;
  return &FValsInterdites[g];
}
std::string TReferencementParGenre::DescriptionCible() const { return "Table du genre " + FChampGenre->NomChamp(); }
// Empties the slots without removing them, because a genre's value is its position in FTables.
void TReferencementParGenre::OublierCible(TXiClientServeur_* table) {
  for (auto& t : FTables)
    if (t == table) t = nullptr;
}

// Searches once for each genre that leads to the target. With tables {A, B, A} and target A,
// genres 0 and 2 are searched and their results appended; an article has one genre, so it cannot
// appear twice.
std::vector<uint32_t> TReferencementParGenre::ListeNumerosReferencant(TXiClientServeur_* cible, uint32_t numero,
                                                                      bool ignorerSoi) {
  if (numero == 0 || !cible) return {};
  uint32_t exclu = ignorerSoi && cible == FOwner ? numero : 0;
  uint32_t v = FParIdent ? cible->IdentDeNumero(numero) : numero;
  if (v == 0) return {};
  std::vector<uint32_t> r;
  // One buffer serves all the searches, since both key fields are rewritten before each of them.
  TBuffer b(FOwner);
  for (uint32_t g = 0; g < FMaxValGenre; ++g) {
    if (FTables[g] != cible) continue;
    EcrireGenre(b.p, FChampGenre, g);
    EcrireCardinal(b.p, FChamp, v);
    std::vector<uint32_t> n = Chercher(b.p, exclu);
    r.insert(r.end(), n.begin(), n.end());
  }
  return r;
}

// ---------------------------------------------------------------------------
// Errors

namespace {

// The references are named in debug mode only; otherwise the message is the bare title.
std::string MessageReferencementInvalide(const std::vector<TImplReferencement*>& refs) {
  std::string m = "Erreur de référencement";
  if (OptionsLibrairies().debug) {
    m += " :";
    for (size_t i = 0; i < refs.size(); ++i) m += (i ? ", " : " ") + refs[i]->ToString();
  }
  return m;
}

}  // namespace

// The base class is initialised before the member, so the message is built from the list before it
// is moved. The exception keeps raw pointers to references owned by their table and must not
// outlive them.
EExceptionReferencementInvalide::EExceptionReferencementInvalide(std::vector<TImplReferencement*> references)
    : EOperationImpossibleCS(MessageReferencementInvalide(references)), FReferencements(std::move(references)) {}

// FReferencements stays empty outside debug mode, as the constructor returns before searching. In
// debug mode the searches are run again to list the referencing numbers, and references without
// any are left out.
EExceptionReferencementArticleSurSuppression::EExceptionReferencementArticleSurSuppression(
    TXiClientServeur_* table, const std::vector<TImplReferencement*>& entrantes, uint32_t numero)
    : EOperationImpossibleCS("Tentative de suppression d'un article référencé"), FTable(table), FNumeroArticle(numero) {
  if (!OptionsLibrairies().debug) return;
  std::string m = FMessage + " :";
  bool premier = true;
  for (TImplReferencement* r : entrantes) {
    std::vector<uint32_t> n = r->ListeNumerosReferencant(table, numero, true);
    if (n.empty()) continue;
    FReferencements.push_back(r);
    m += (premier ? " " : ", ") + r->ToStringAvecNumeros(n);
    premier = false;
  }
  FMessage = m;
}

EExceptionCreationImpossible::EExceptionCreationImpossible(const TCustomXi* table)
    : EOperationImpossibleCS("Erreur : création de l'article impossible") {
  if (OptionsLibrairies().debug && table) FMessage += "\n\r" + table->NomClasse();
}

// ---------------------------------------------------------------------------
// Client-server table

TXiClientServeur_::TXiClientServeur_(const TDescripteurArticle* classe, int32_t modeIndexIdent)
    : TImplemente<TXiCourant, IXiClientServeur>(classe), FModeIndexIdent(modeIndexIdent) {}

// Outgoing references leave their targets first, which also removes self-references from this
// table's incoming list. The other tables' references then forget this table, so that their own
// destruction does not reach back to it. The references go before the base destructor frees the
// indexes they point to.
TXiClientServeur_::~TXiClientServeur_() {
  for (auto& r : FReferencements) r->Desenregistrer();
  for (TImplReferencement* r : FReferencesEntrantes)
    if (r->FOwner != this) r->OublierCible(this);
  FReferencesEntrantes.clear();
  FReferencements.clear();
}

// A missing Ident field, or one that is not a 32-bit unsigned, turns idents off by forcing the
// mode to 0. FIndexIdent is therefore set only when FChampIdent is, which NumeroDeIdent and
// IdentDeNumero rely on.
void TXiClientServeur_::InitIdent() {
  const TInfoChamp* c = GetInfosChamps().GetInfoChamp("Ident");
  if (c && c->TypeInfo() == InfoType<uint32_t>()) {
    FChampIdent = c;
    FPlaceIdent = static_cast<int64_t>(c->Offset());
  } else {
    FModeIndexIdent = 0;
  }
  if (FModeIndexIdent == 1)
    FIndexIdent = CreerIndexIdent(true);
  else if (FModeIndexIdent == 2)
    FIndexIdent = CreerIndexIdent(false);
}

// Fills the inherited fields itself instead of calling the base method, so a field added to
// TEtatXi must be copied here too.
std::unique_ptr<TEtatXi> TXiClientServeur_::CreerEtat() const {
  auto e = std::make_unique<TEtatXiClientServeur>();
  e->FTransaction = FTransaction;
  e->FDebutsEnAttente = FDebutsEnAttente;
  e->FNbArticles = FNbArticles;
  e->FCompteurIdent = FCompteurIdent;
  return e;
}

// Restoring the state also brings the ident counter back to its value when the level opened. A
// state of another class leaves the counter alone.
void TXiClientServeur_::AffecterEtat(const TEtatXi& etat) {
  TXiCourant::AffecterEtat(etat);
  if (auto* e = dynamic_cast<const TEtatXiClientServeur*>(&etat)) FCompteurIdent = e->FCompteurIdent;
}

void TXiClientServeur_::DeclarerReferencements() {}
void TXiClientServeur_::ApresChargement() {}

// Returns 0 when the table has no ident index, even if the record has an Ident field;
// ModifierArticle's ident comparison then always passes.
uint32_t TXiClientServeur_::GetIdent(const void* record) const {
  return FIndexIdent && FChampIdent ? LireValeurChamp<uint32_t>(record, FChampIdent) : 0;
}

void TXiClientServeur_::SetIdent(void* record, uint32_t ident) const {
  if (FIndexIdent && FChampIdent) EcrireCardinal(record, FChampIdent, ident);
}

uint32_t TXiClientServeur_::NumeroDeIdent(uint32_t ident) {
  if (!FIndexIdent) return 0;
  uint32_t numero;
  // The direct search by integer comes first; when it returns false, a scratch record holding the
  // ident is searched on the first key field instead.
  if (FIndexIdent->ChercherNumeroParEntier(ident, numero)) return numero;
  TBuffer b(this);
  EcrireCardinal(b.p, FChampIdent, ident);
  return FIndexIdent->ChercherNumeroArticle(b.p, 1);
}

// Ident 0 is a null reference and gives 0 without an error. For an unknown ident the exception
// carries number 0, as no article number is known.
uint32_t TXiClientServeur_::NumeroDeIdentOuErreur(uint32_t ident) {
  if (ident == 0) return 0;
  uint32_t n = NumeroDeIdent(ident);
  if (n == 0) throw EExceptionArticleInexistant(this, 0);
  return n;
}

uint32_t TXiClientServeur_::IdentDeNumero(uint32_t numero) const {
  if (!FIndexIdent || !ArticleExiste(numero)) return 0;
  return LireValeurChamp<uint32_t>(DonneesNumero(numero), FChampIdent);
}

// Throws for a missing article, but also for a live one whose ident is 0 or whose table has no
// ident index.
uint32_t TXiClientServeur_::IdentDeNumeroOuErreur(uint32_t numero) const {
  if (numero == 0) return 0;
  uint32_t i = IdentDeNumero(numero);
  if (i == 0) throw EExceptionArticleInexistant(this, numero);
  return i;
}

// The result keeps the length and order of the input, with 0 where an article or its ident is
// missing.
std::vector<uint32_t> TXiClientServeur_::IdentsDeNumeros(std::span<const uint32_t> numeros) const {
  std::vector<uint32_t> r;
  r.reserve(numeros.size());
  for (uint32_t n : numeros) r.push_back(IdentDeNumero(n));
  return r;
}

// References are checked before anything changes. With persistence the record is handed over
// without an ident being set here; otherwise the new ident is written into the caller's record,
// where it stays even if the insertion fails.
uint32_t TXiClientServeur_::CreerArticle(void* record) {
  VerifierReferencements(record);
  if (FPersistance) return FPersistance->Creer(record);
  if (FIndexIdent) SetIdent(record, IdentSuivant());
  uint32_t n = 0;
  try {
    n = Inserer(record);
  } catch (...) {
    // Steps the counter back when Inserer throws; the same is done below when a hook refuses and
    // the number is 0.
    if (FIndexIdent) --FCompteurIdent;
    throw;
  }
  if (n != 0) return n;
  if (FIndexIdent) --FCompteurIdent;
  throw EExceptionCreationImpossible(this);
}

void TXiClientServeur_::ModifierArticle(uint32_t numero, const void* record) {
  if (!ArticleExiste(numero)) throw EExceptionArticleInexistant(this, numero);
  const void* stocke = DonneesNumero(numero);
  std::vector<TImplReferencement*> invalides;
  // Only references whose target changes are validated, so an article that already holds an
  // invalid reference can still be modified in its other fields.
  for (auto& r : FReferencements)
    if (!r->MemeCible(stocke, record) && !r->EstValide(record)) invalides.push_back(r.get());
  if (!invalides.empty()) throw EExceptionReferencementInvalide(std::move(invalides));
  // An ident is fixed for the life of the article, because by-ident references in other tables
  // store it and would otherwise lose their target.
  if (GetIdent(stocke) != GetIdent(record)) throw EExceptionModificationIdent();
  if (FPersistance) {
    FPersistance->Modifier(numero, record);
    return;
  }
  if (!Remplacer(numero, record)) throw EExceptionModificationImpossible();
}

void TXiClientServeur_::SupprimerArticle(uint32_t numero) {
  // An article that references itself does not block its own deletion, since EstReference ignores
  // it.
  if (numero != 0 && EstReference(numero))
    throw EExceptionReferencementArticleSurSuppression(this, FReferencesEntrantes, numero);
  if (FPersistance) {
    FPersistance->Supprimer(numero);
    return;
  }
  if (!Supprimer(numero)) throw EExceptionArticleInexistant(this, numero);
}

// Every number is checked before any deletion, so a referenced article stops the whole call with
// nothing deleted. A reference from another article of the same list still blocks: with {3, 4}, if
// 4 points at 3, the call throws.
void TXiClientServeur_::SupprimerArticles(std::span<const uint32_t> numeros) {
  for (uint32_t n : numeros)
    if (n != 0 && EstReference(n)) throw EExceptionReferencementArticleSurSuppression(this, FReferencesEntrantes, n);
  if (FPersistance)
    FPersistance->SupprimerNumeros(numeros);
  else
    SupprimerNumeros(numeros);
}

// The raw pointer is taken before the move because r is empty afterwards. This table becomes the
// owner, then the reference announces itself to its targets.
void TXiClientServeur_::Declarer(std::unique_ptr<TImplReferencement> r) {
  TImplReferencement* p = r.get();
  FReferencements.push_back(std::move(r));
  p->Enregistrer();
}

namespace {

// One name may yield several fields, and the callers declare a separate reference for each. An
// unknown name throws instead of silently declaring nothing.
std::vector<const TInfoChamp*> ChampsReference(const TCustomXi& t, const std::string& nom) {
  std::vector<const TInfoChamp*> champs = t.GetInfosChamps().GetChamps(nom);
  if (champs.empty())
    throw EExceptionErreurCreationIndex(
        "Erreur lors de la création de l'index : Champ \"" + nom + "\" inexistant ou infos RTTI non renseignées ! : ");
  return champs;
}

}  // namespace

void TXiClientServeur_::DeclarerReferencement(const std::string& nomChamp, TXiClientServeur_* cible,
                                              bool nullAutorise) {
  for (const TInfoChamp* c : ChampsReference(*this, nomChamp))
    Declarer(std::make_unique<TReferencementSimple>(c, this, cible, nullAutorise, false));
}

void TXiClientServeur_::DeclarerReferencementParIdent(const std::string& nomChamp, TXiClientServeur_* cible,
                                                      bool nullAutorise) {
  for (const TInfoChamp* c : ChampsReference(*this, nomChamp))
    Declarer(std::make_unique<TReferencementSimple>(c, this, cible, nullAutorise, true));
}

void TXiClientServeur_::DeclarerReferencementParGenre(const TTypeInfo* typeGenre, bool parIdent, bool nullAutorise,
                                                      const std::string& nomChampGenre, const std::string& nomChamp) {
  const TInfoChamp* genre = GetInfosChamps().GetInfoChamp(nomChampGenre);
  // Only one-byte and four-byte genre fields are accepted, the two widths LireGenre and
  // EcrireGenre handle.
  if (!genre || (genre->Size() != 1 && genre->Size() != 4))
    throw EExceptionErreurCreationIndex("Erreur lors de la création de l'index : Champ \"" + nomChampGenre +
                                        "\" inexistant ou infos RTTI non renseignées ! : ");
  // The list is copied into each reference, so associations made later are not seen. With no
  // association it stays empty and no genre has a target table.
  std::vector<TXiClientServeur_*> tables;
  if (FAssocGenres)
    if (const auto* t = FAssocGenres->Tables(typeGenre)) tables = *t;
  for (const TInfoChamp* c : ChampsReference(*this, nomChamp))
    Declarer(std::make_unique<TReferencementParGenre>(c, this, genre, typeGenre, tables, nullAutorise, parIdent));
}

void TXiClientServeur_::RetirerReferenceEntrante(TImplReferencement* r) {
  FReferencesEntrantes.erase(std::remove(FReferencesEntrantes.begin(), FReferencesEntrantes.end(), r),
                             FReferencesEntrantes.end());
}

// Stops at the first incoming reference that finds an article other than the one asked about.
bool TXiClientServeur_::EstReference(uint32_t numero) {
  for (TImplReferencement* r : FReferencesEntrantes)
    if (!r->ListeNumerosReferencant(this, numero, true).empty()) return true;
  return false;
}

bool TXiClientServeur_::EstReferencePar(uint32_t numero, TXiClientServeur_* table) {
  for (TImplReferencement* r : FReferencesEntrantes)
    if (r->FOwner == table && !r->ListeNumerosReferencant(this, numero, true).empty()) return true;
  return false;
}

// Counts references, not articles: an article pointing here through two declared fields counts
// twice.
int32_t TXiClientServeur_::NbReferencements(uint32_t numero) {
  int32_t n = 0;
  for (TImplReferencement* r : FReferencesEntrantes)
    n += static_cast<int32_t>(r->ListeNumerosReferencant(this, numero, true).size());
  return n;
}

// Gives one entry per incoming reference, so a table with two references appears twice, and this
// table appears if it references itself.
std::vector<TXiClientServeur_*> TXiClientServeur_::TablesReferencantes() const {
  std::vector<TXiClientServeur_*> r;
  for (TImplReferencement* ref : FReferencesEntrantes) r.push_back(ref->FOwner);
  return r;
}

// Collects every invalid reference rather than stopping at the first, so the exception can report
// them together.
std::vector<TImplReferencement*> TXiClientServeur_::ReferencementsInvalides(const void* record) const {
  std::vector<TImplReferencement*> r;
  for (const auto& ref : FReferencements)
    if (!ref->EstValide(record)) r.push_back(ref.get());
  return r;
}

void TXiClientServeur_::VerifierReferencements(const void* record) const {
  std::vector<TImplReferencement*> r = ReferencementsInvalides(record);
  if (!r.empty()) throw EExceptionReferencementInvalide(std::move(r));
}

}  // namespace kc
