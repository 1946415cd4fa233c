#pragma once
// Client-server tables: every table of a base. Each record may carry a 32-bit
// Ident (unique across machines, kept in a unique index), fields that refer to
// other tables' articles (checked on every creation and modification, listed
// before a deletion), and a persistence to which creations, modifications and
// deletions are handed after their checks instead of being applied locally.
// TXi<T> is the local table of the same family, without idents, references or
// persistence.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/xi/IndexXi.h"
#include "core/object/Interface.h"
#include "core/object/ObjetInterfacable.h"
#include "core/xi/XiCourant.h"

namespace kc {

class TXiClientServeur_;

// Where creations, modifications and deletions of a table go once a base is
// attached to its network storage.
struct IPersistanceXi : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{138BD8AB-C48E-4CFB-A310-A11BED962A40}");
  virtual uint32_t Creer(const void* record) = 0;
  virtual void Modifier(uint32_t numero, const void* record) = 0;
  virtual void Supprimer(uint32_t numero) = 0;
  virtual void SupprimerNumeros(std::span<const uint32_t> numeros) = 0;
  virtual void GetNom(std::string& nom) = 0;
};

struct IXiClientServeur : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{A2413BD6-3364-4962-806E-9F975AB2BE78}");
  virtual void GetPersistance(Intf<IPersistanceXi>& persistance) = 0;
  virtual void SetPersistance(IPersistanceXi* persistance) = 0;
};

// For each genre enumeration type, the table of each of its values (by
// ordinal; none for a value without table). Filled by the base's data-model root.
class TAssocParGenreValeurEtTable {
 public:
  void Definir(const TTypeInfo* typeGenre, std::vector<TXiClientServeur_*> tables) {
    FAssoc[typeGenre] = std::move(tables);
  }
  template <class E>
  void Definir(std::vector<TXiClientServeur_*> tables) {
    Definir(InfoType<E>(), std::move(tables));
  }
  // Adds or replaces the table of one value of a genre enumeration.
  void Associer(const TTypeInfo* typeGenre, uint32_t valeur, TXiClientServeur_* table) {
    auto& v = FAssoc[typeGenre];
    if (v.size() <= valeur) v.resize(static_cast<size_t>(valeur) + 1, nullptr);
    v[valeur] = table;
  }
  template <class E>
  void Associer(E valeur, TXiClientServeur_* table) {
    Associer(InfoType<E>(), static_cast<uint32_t>(valeur), table);
  }
  // The table of one value; null for a pair never associated.
  TXiClientServeur_* Table(const TTypeInfo* typeGenre, uint32_t valeur) const {
    const auto* v = Tables(typeGenre);
    return v && valeur < v->size() ? (*v)[valeur] : nullptr;
  }
  const std::vector<TXiClientServeur_*>* Tables(const TTypeInfo* typeGenre) const {
    auto it = FAssoc.find(typeGenre);
    return it == FAssoc.end() ? nullptr : &it->second;
  }

 private:
  std::unordered_map<const TTypeInfo*, std::vector<TXiClientServeur_*>> FAssoc;
};

// A reference declared by a table: a Cardinal field holding the number (or
// the Ident) of an article of a target table.
class TReferencement {
 public:
  TReferencement(const TInfoChamp* champ, TXiClientServeur_* owner) : FChamp(champ), FOwner(owner) {}
  virtual ~TReferencement() = default;
  virtual std::string ToString() const = 0;
  // The text form followed by "[n1, n2]".
  std::string ToStringAvecNumeros(const std::vector<uint32_t>& numeros) const;

  const TInfoChamp* FChamp;
  TXiClientServeur_* FOwner;
};

// Rewrites a reference: (context, target table, referenced number, null
// accepted, by ident) → the new field value.
using TFonctionReaffectation = uint32_t (*)(void* contexte, TXiClientServeur_* cible, uint32_t numero,
                                            bool nullAutorise, bool parIdent);

class TImplReferencement : public TReferencement {
 public:
  TImplReferencement(const TInfoChamp* champ, TXiClientServeur_* owner, bool nullAutorise, bool parIdent)
      : TReferencement(champ, owner), FNullAutorise(nullAutorise), FParIdent(parIdent) {}

  virtual bool EstValide(const void* record) const;
  virtual TXiClientServeur_* TableCible(const void* record) const = 0;
  virtual uint32_t NumeroCible(const void* record) const;
  virtual void Reaffecter(void* record, TFonctionReaffectation fonction, void* contexte) const;
  virtual bool EstAutoReference() const = 0;
  virtual void Enregistrer() = 0;
  virtual bool MemeCible(const void* a, const void* b) const;
  virtual std::vector<TXiClientServeur_*> TablesCibles() const = 0;
  virtual std::vector<uint32_t> ListeNumerosReferencant(TXiClientServeur_* cible, uint32_t numero,
                                                        bool ignorerSoi) = 0;
  virtual const std::vector<uint32_t>* ValeursInterdites(const void* record) const = 0;
  virtual std::string DescriptionCible() const = 0;
  std::string ToString() const override;

  // A target table is being destroyed.
  virtual void OublierCible(TXiClientServeur_* table) = 0;
  // Leaves the incoming references of its targets.
  void Desenregistrer();
  uint32_t Valeur(const void* record) const;

  bool FNullAutorise;
  bool FParIdent;
  TIndexComparaison_* FIndexRecherche_ = nullptr;
  int32_t FNbChamps = 1;

 protected:
  // Chooses (or creates) the owner's index whose leading key fields are the
  // given ones.
  void ChoisirIndexRecherche(const std::vector<const TInfoChamp*>& champs);
  std::vector<uint32_t> Chercher(void* scratch, uint32_t exclu);
};

class TReferencementSimple : public TImplReferencement {
 public:
  TReferencementSimple(const TInfoChamp* champ, TXiClientServeur_* owner, TXiClientServeur_* cible,
                       bool nullAutorise, bool parIdent);
  TXiClientServeur_* TableCible(const void* record) const override;
  bool EstAutoReference() const override;
  void Enregistrer() override;
  std::vector<TXiClientServeur_*> TablesCibles() const override;
  std::vector<uint32_t> ListeNumerosReferencant(TXiClientServeur_* cible, uint32_t numero, bool ignorerSoi) override;
  const std::vector<uint32_t>* ValeursInterdites(const void* record) const override;
  std::string DescriptionCible() const override;
  void OublierCible(TXiClientServeur_* table) override;

  TXiClientServeur_* FTableDest;
  std::vector<uint32_t> FValsInterdites;
};

class TReferencementParGenre : public TImplReferencement {
 public:
  TReferencementParGenre(const TInfoChamp* champ, TXiClientServeur_* owner, const TInfoChamp* champGenre,
                         const TTypeInfo* typeGenre, std::vector<TXiClientServeur_*> tables, bool nullAutorise,
                         bool parIdent);
  // A genre outside its enumeration names no table: only "none" (0, where
  // allowed) passes. A value of the enumeration that has no table in the map
  // is not checked.
  bool EstValide(const void* record) const override;
  TXiClientServeur_* TableCible(const void* record) const override;
  bool EstAutoReference() const override;
  void Enregistrer() override;
  std::vector<TXiClientServeur_*> TablesCibles() const override;
  std::vector<uint32_t> ListeNumerosReferencant(TXiClientServeur_* cible, uint32_t numero, bool ignorerSoi) override;
  const std::vector<uint32_t>* ValeursInterdites(const void* record) const override;
  std::string DescriptionCible() const override;
  void OublierCible(TXiClientServeur_* table) override;

  const TInfoChamp* FChampGenre;
  const TTypeInfo* FTypeInfoChampGenre;
  std::vector<TXiClientServeur_*> FTables;
  uint32_t FMaxValGenre;
  std::vector<std::vector<uint32_t>> FValsInterdites;
};

// --- errors
class EOperationImpossibleCS : public Exception {
 public:
  using Exception::Exception;
};
class EExceptionReferencementInvalide : public EOperationImpossibleCS {
 public:
  explicit EExceptionReferencementInvalide(std::vector<TImplReferencement*> references);
  std::vector<TImplReferencement*> FReferencements;
};
class EExceptionReferencementArticleSurSuppression : public EOperationImpossibleCS {
 public:
  EExceptionReferencementArticleSurSuppression(TXiClientServeur_* table,
                                               const std::vector<TImplReferencement*>& entrantes, uint32_t numero);
  std::vector<TImplReferencement*> FReferencements;  // filled with the debug option only
  TXiClientServeur_* FTable;
  uint32_t FNumeroArticle;
};
class EExceptionModificationImpossible : public EOperationImpossibleCS {
 public:
  EExceptionModificationImpossible() : EOperationImpossibleCS("Erreur : modification de l'article impossible") {}
};
class EExceptionCreationImpossible : public EOperationImpossibleCS {
 public:
  explicit EExceptionCreationImpossible(const TCustomXi* table);
};
class EExceptionModificationIdent : public Exception {
 public:
  EExceptionModificationIdent() : Exception("Tentative de modification d'un champ protégé (ident)") {}
};

// The saved state of a client-server table adds the ident counter.
struct TEtatXiClientServeur : TEtatXi {
  uint32_t FCompteurIdent = 0;
};

class TXiClientServeur_ : public TImplemente<TXiCourant, IXiClientServeur> {
 public:
  // modeIndexIdent: 0 no ident index, 1 unique, 2 non-unique.
  TXiClientServeur_(const TDescripteurArticle* classe, int32_t modeIndexIdent = 1);
  ~TXiClientServeur_() override;

  // IXiClientServeur
  void GetPersistance(Intf<IPersistanceXi>& persistance) override { persistance = FPersistance; }
  void SetPersistance(IPersistanceXi* persistance) override { FPersistance = persistance; }

  std::unique_ptr<TEtatXi> CreerEtat() const override;
  void AffecterEtat(const TEtatXi& etat) override;

  // Each table declares its references here (called by the base once every
  // table exists and the genre map is set).
  virtual void DeclarerReferencements();
  // Called by the network base after a base is read.
  virtual void ApresChargement();
  // Declares the index on "ident" when the record has an Ident.
  virtual TIndexComparaison_* CreerIndexIdent(bool unique) = 0;
  int32_t ModeIndexIdent() const { return FModeIndexIdent; }

  // --- changes, checked, then handed to the persistence when there is one.
  // CreerArticle writes the new Ident into the record.
  uint32_t CreerArticle(void* record);
  void ModifierArticle(uint32_t numero, const void* record);
  void SupprimerArticle(uint32_t numero);
  void SupprimerArticles(std::span<const uint32_t> numeros);

  // --- references
  void DeclarerReferencement(const std::string& nomChamp, TXiClientServeur_* cible, bool nullAutorise);
  void DeclarerReferencementParIdent(const std::string& nomChamp, TXiClientServeur_* cible, bool nullAutorise);
  void DeclarerReferencementParGenre(const TTypeInfo* typeGenre, bool parIdent, bool nullAutorise,
                                     const std::string& nomChampGenre, const std::string& nomChamp);
  bool EstReference(uint32_t numero);
  bool EstReferencePar(uint32_t numero, TXiClientServeur_* table);
  int32_t NbReferencements(uint32_t numero);
  std::vector<TXiClientServeur_*> TablesReferencantes() const;
  std::vector<TImplReferencement*> ReferencementsInvalides(const void* record) const;
  void VerifierReferencements(const void* record) const;
  void SetAssocGenres(const TAssocParGenreValeurEtTable* assoc) { FAssocGenres = assoc; }
  const std::vector<std::unique_ptr<TImplReferencement>>& Referencements() const { return FReferencements; }
  const std::vector<TImplReferencement*>& ReferencesEntrantes() const { return FReferencesEntrantes; }
  void AjouterReferenceEntrante(TImplReferencement* r) { FReferencesEntrantes.push_back(r); }
  void RetirerReferenceEntrante(TImplReferencement* r);

  // --- idents
  uint32_t NumeroDeIdent(uint32_t ident);
  uint32_t NumeroDeIdentOuErreur(uint32_t ident);
  uint32_t IdentDeNumero(uint32_t numero) const;
  uint32_t IdentDeNumeroOuErreur(uint32_t numero) const;
  std::vector<uint32_t> IdentsDeNumeros(std::span<const uint32_t> numeros) const;
  uint32_t GetIdent(const void* record) const;
  void SetIdent(void* record, uint32_t ident) const;
  uint32_t IdentSuivant() { return ++FCompteurIdent; }
  uint32_t CompteurIdent() const { return FCompteurIdent; }
  // The stored body of a table gives the counter back.
  void SetCompteurIdent(uint32_t compteur) { FCompteurIdent = compteur; }
  TIndexComparaison_* IndexIdent() const { return FIndexIdent; }

 protected:
  // Called by the typed constructor, once the ident index can be declared.
  void InitIdent();
  void Declarer(std::unique_ptr<TImplReferencement> r);

  int64_t FPlaceIdent = -1;
  uint32_t FCompteurIdent = 0;
  TIndexComparaison_* FIndexIdent = nullptr;
  const TAssocParGenreValeurEtTable* FAssocGenres = nullptr;
  std::vector<std::unique_ptr<TImplReferencement>> FReferencements;
  std::vector<TImplReferencement*> FReferencesEntrantes;
  Intf<IPersistanceXi> FPersistance;
  const TInfoChamp* FChampIdent = nullptr;
  int32_t FModeIndexIdent;
};

// The typed operations shared by TXi<T> and TXiClientServeur<T>.
template <class T, class Base>
class TXiType_ : public Base {
 public:
  using Base::Base;

  std::unique_ptr<TGestionCourant_> CreerGestionCourant() override {
    return std::make_unique<TGestionCourant<T>>(this);
  }
  TGestionCourant<T>* Courant() const { return static_cast<TGestionCourant<T>*>(this->FGestionCourant.get()); }

  // Unique or not, on the named fields (dotted names, "!" for reverse order),
  // filtered by a Boolean field when one is named.
  TIndexComparaison<T>* DeclarerIndex(bool unique, const std::vector<std::string>& noms,
                                      const std::string& champFiltre = {}) {
    return DeclarerIndexSurTable<T>(this, unique, noms, champFiltre);
  }
  // The same holding only the articles for which the predicate holds.
  TIndexComparaison<T>* DeclarerIndex(bool unique, const std::vector<std::string>& noms,
                                      std::function<bool(const T&)> filtre) {
    return DeclarerIndexSurTable<T>(this, unique, noms, std::move(filtre));
  }
  // An index with an explicit comparison of two records and no key fields.
  TIndexComparaison<T>* DeclarerIndexAvecFonction(bool unique, TFonctionComparaisonXi comparaison,
                                                  const void* contexte) {
    return &this->template CreerHook<TIndexComparaison<T>>(nullptr, GetMethodeDeclIndex(unique), nullptr, comparaison,
                                                           contexte, std::vector<const TInfoChamp*>{});
  }
  bool ChercherArticle(uint32_t numero, TArticleXi_*& article) const {
    article = this->GetArticle(numero, 0);
    return article != nullptr;
  }
  void LireArticleExistant(uint32_t numero, T& record) const {
    record = TArticle<T>::Record(this->GetArticle(numero, 1));
  }
  bool LireArticle(uint32_t numero, T& record) const { return TCustomXi::LireArticle(numero, &record); }
  using Base::LireArticle;
  const T* Donnees(uint32_t numero) const { return static_cast<const T*>(this->GetDonneesArticle(numero)); }
  // Resets the record to empty; tables override it to set their defaults
  // after calling it.
  virtual void InitialiserArticle(T& record) { record = T{}; }
  void InitialiserNouvelArticle(void* record) override { InitialiserArticle(*static_cast<T*>(record)); }

  void InitIterateur(TIterateurXi<T>& it) {
    it.Init(this->IndexCreation());
    it.FArticle = nullptr;
  }
  bool IterateurSuivant(TIterateurXi<T>& it, T& record) {
    record = T{};
    bool ok = IterateurAvancer(it);
    if (ok) record = TArticle<T>::Record(it.FArticle);
    return ok;
  }
  bool IterateurAvancer(TIterateurXi<T>& it) {
    bool ok = it.MoveNext();
    it.FArticle = ok ? this->GetArticle(it.FNumero, 2) : this->ArticleVide();
    return ok;
  }
  bool EstArticleNul(const TArticleXi_* a) const { return a == nullptr || this->EstArticleVide(a); }
};

template <class T>
class TXiClientServeur : public TXiType_<T, TXiClientServeur_> {
 public:
  explicit TXiClientServeur(int32_t modeIndexIdent = 1)
      : TXiType_<T, TXiClientServeur_>(TArticle<T>::Descripteur(), modeIndexIdent) {
    this->InitGestionCourant();
    this->InitIdent();
  }
  TIndexComparaison_* CreerIndexIdent(bool unique) override {
    if (!this->FChampIdent) return nullptr;
    return this->DeclarerIndex(unique, {"ident"});
  }
  TIndexComparaison<T>* IndexIdentType() const { return static_cast<TIndexComparaison<T>*>(this->FIndexIdent); }
  uint32_t Creer(T& record) { return this->CreerArticle(&record); }
  void Modifier(uint32_t numero, const T& record) { this->ModifierArticle(numero, &record); }
};

// A local table: no ident, references or persistence; Creer inserts directly.
template <class T>
class TXi : public TXiType_<T, TXiCourant> {
 public:
  TXi() : TXiType_<T, TXiCourant>(TArticle<T>::Descripteur()) { this->InitGestionCourant(); }
  uint32_t Creer(const T& record) { return this->Inserer(&record); }
};

}  // namespace kc
