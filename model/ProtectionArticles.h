#pragma once
// The protections of articles that table units give through
// PeutModifierArticle and PeutSupprimerArticle: small pieces a unit keeps as
// fields and asks from its overrides (see model/README.md, "How to write
// a table unit").

#include <cstdint>
#include <memory>

#include "core/xi/Listes.h"
#include "core/xi/XiClientServeur.h"

namespace kc {

// Referenced: an article may be deleted only while nothing refers to it.
inline bool SuppressionSiNonReference(TXiClientServeur_& table, uint32_t numero) {
  return !table.EstReference(numero);
}

// Default article: the number of the table's default article (0 when none),
// which may be neither changed nor deleted. Vider forgets it.
class TArticleParDefaut {
 public:
  uint32_t Numero() const { return FNumero; }
  void Definir(uint32_t numero) { FNumero = numero; }
  // False for the default article.
  bool Autorise(uint32_t numero) const { return numero == 0 || numero != FNumero; }
  void Vider() { FNumero = 0; }

 private:
  uint32_t FNumero = 0;
};

// Protected set: the articles the table created as mandatory, which may be
// neither changed nor deleted. Vider empties the set.
class TArticlesProteges {
 public:
  void Proteger(uint32_t numero) {
    if (numero != 0) FProteges.Add(numero);
  }
  bool EstProtege(uint32_t numero) const { return FProteges.Contains(numero); }
  bool Autorise(uint32_t numero) const { return !EstProtege(numero); }
  const TypeEnsembleCardinal& Proteges() const { return FProteges; }
  void Vider() { FProteges.Clear(); }

 private:
  TypeEnsembleCardinal FProteges;
};

// A table's saved state carrying one more value of the table (a protected
// set, a default article...), so that a rolled-back transaction level or a
// copy of the state gives it back with the articles.
template <class V>
struct TEtatXiAvecValeur : TEtatXiClientServeur {
  V FValeur{};
};

template <class V>
std::unique_ptr<TEtatXi> EtatAvecValeur(const TXiClientServeur_& table, const V& valeur) {
  auto base = table.TXiClientServeur_::CreerEtat();
  auto e = std::make_unique<TEtatXiAvecValeur<V>>();
  static_cast<TEtatXiClientServeur&>(*e) = static_cast<const TEtatXiClientServeur&>(*base);
  e->FValeur = valeur;
  return e;
}

template <class V>
void AffecterEtatAvecValeur(TXiClientServeur_& table, const TEtatXi& etat, V& valeur) {
  table.TXiClientServeur_::AffecterEtat(etat);
  if (auto* e = dynamic_cast<const TEtatXiAvecValeur<V>*>(&etat)) valeur = e->FValeur;
}

// A table level keeping a protected set that Vider empties and transaction
// levels save; the table's own PeutModifierArticle/PeutSupprimerArticle
// consult FProteges.
template <class Base>
class TTableAvecProteges : public Base {
 public:
  using Base::Base;
  void Vider() override {
    Base::Vider();
    FProteges.Vider();
  }
  std::unique_ptr<TEtatXi> CreerEtat() const override { return EtatAvecValeur(*this, FProteges); }
  void AffecterEtat(const TEtatXi& etat) override { AffecterEtatAvecValeur(*this, etat, FProteges); }
  // Adds the number to the set; True when it was not there.
  bool ProtegerArticle(uint32_t numero) {
    if (numero == 0 || FProteges.EstProtege(numero)) return false;
    this->OuvrirTransactionEnAttente();
    FProteges.Proteger(numero);
    return true;
  }
  const TypeEnsembleCardinal& ArticlesProteges() const { return FProteges.Proteges(); }

 protected:
  TArticlesProteges FProteges;
};

}  // namespace kc
