#pragma once
// Calendars (each owned by a user copy, one of them the default) and the
// reference lists of civilities, hourly costs, countries, places (towns with
// their country) and provinces.

#include <cstdint>
#include <string>
#include <vector>

#include "core/xi/XiClientServeur.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/ProtectionArticles.h"

namespace kc {

struct TypeCalendrier {
  uint32_t Ident = 0;
  std::string Libelle;
  bool EstParDefaut = false;
  uint32_t Proprietaire = 0;  // a user copy
};
BOOST_DESCRIBE_STRUCT(TypeCalendrier, (), (Ident, Libelle, EstParDefaut, Proprietaire))

class TXiCalendrier_Base : public TXiClientServeur<TypeCalendrier> {
 public:
  explicit TXiCalendrier_Base(TXiCopieUtilisateur* copies);
  void DeclarerReferencements() override;

  TXiCopieUtilisateur* FCopies;
  TIndexComparaison<TypeCalendrier>* FIndexLibelle;
  TIndexComparaison<TypeCalendrier>* FIndexParDefaut;
  TIndexComparaison<TypeCalendrier>* FIndexProprietaire;
};

class TXiCalendrier : public TXiCalendrier_Base {
 public:
  using TXiCalendrier_Base::TXiCalendrier_Base;
  // Owned by the connected user's copy, not the default.
  void InitialiserArticle(TypeCalendrier& record) override;
  // The default calendar cannot be deleted.
  bool PeutSupprimerArticle(uint32_t numero) override;
  uint32_t GetCalendrierParDefaut();
  std::vector<uint32_t> GetCalendriersDuProprietaire(uint32_t proprietaire);
};

// A reference list: an article may be deleted only while nothing refers to it.
template <class T>
class TXiListeReference : public TXiClientServeur<T> {
 public:
  bool PeutSupprimerArticle(uint32_t numero) override {
    return TXiClientServeur<T>::PeutSupprimerArticle(numero) && SuppressionSiNonReference(*this, numero);
  }

 protected:
  // A text field of an article, "" when the article does not exist.
  template <class F>
  std::string Texte(uint32_t numero, F champ) const {
    const T* r = this->Donnees(numero);
    return r ? r->*champ : std::string();
  }
};

struct TypeCivilite {
  uint32_t Ident = 0;
  std::string Nom;
};
BOOST_DESCRIBE_STRUCT(TypeCivilite, (), (Ident, Nom))

class TXiCivilite : public TXiListeReference<TypeCivilite> {
 public:
  TXiCivilite() { FIndexNom = DeclarerIndex(true, {"Nom"}); }
  std::string GetNom(uint32_t numero) const { return Texte(numero, &TypeCivilite::Nom); }
  TIndexComparaison<TypeCivilite>* FIndexNom;
};

struct TypeCoutHoraire {
  uint32_t Ident = 0;
  double Valeur = 0;
};
BOOST_DESCRIBE_STRUCT(TypeCoutHoraire, (), (Ident, Valeur))

class TXiCoutHoraire : public TXiListeReference<TypeCoutHoraire> {
 public:
  TXiCoutHoraire() { FIndexValeur = DeclarerIndex(true, {"Valeur"}); }
  // The cost of exactly that value (the index's comparer accepts a relative
  // 1e-12, so the article found is checked); 0 when none.
  uint32_t ChercherParValeur(double valeur);
  TIndexComparaison<TypeCoutHoraire>* FIndexValeur;
};

struct TypePays {
  uint32_t Ident = 0;
  std::string Code;
  std::string Nom;
  std::string Nationalite;
};
BOOST_DESCRIBE_STRUCT(TypePays, (), (Ident, Code, Nom, Nationalite))

class TXiPays : public TXiListeReference<TypePays> {
 public:
  TXiPays() {
    FIndexCode = DeclarerIndex(false, {"Code"});
    FIndexNom = DeclarerIndex(true, {"Nom"});
    FIndexNationalite = DeclarerIndex(true, {"Nationalite"});
  }
  std::string GetNom(uint32_t numero) const { return Texte(numero, &TypePays::Nom); }
  std::string GetNationalite(uint32_t numero) const { return Texte(numero, &TypePays::Nationalite); }
  TIndexComparaison<TypePays>* FIndexCode;
  TIndexComparaison<TypePays>* FIndexNom;
  TIndexComparaison<TypePays>* FIndexNationalite;
};

struct TypeLieu {
  uint32_t Ident = 0;
  uint32_t NumeroPays = 0;  // a country, 0 accepted
  std::string Libelle;
};
BOOST_DESCRIBE_STRUCT(TypeLieu, (), (Ident, NumeroPays, Libelle))

class TXiLieu_Base : public TXiListeReference<TypeLieu> {
 public:
  explicit TXiLieu_Base(TXiPays* pays) : FPays(pays) {
    FIndexPays = DeclarerIndex(false, {"NumeroPays"});
    FIndexLibelle = DeclarerIndex(true, {"Libelle"});
  }
  void DeclarerReferencements() override {
    TXiListeReference::DeclarerReferencements();
    DeclarerReferencement("NumeroPays", FPays, true);
  }
  TXiPays* FPays;
  TIndexComparaison<TypeLieu>* FIndexPays;
  TIndexComparaison<TypeLieu>* FIndexLibelle;
};

class TXiLieu : public TXiLieu_Base {
 public:
  using TXiLieu_Base::TXiLieu_Base;
  std::string GetLibelle(uint32_t numero) const { return Texte(numero, &TypeLieu::Libelle); }
};

struct TypeProvince {
  uint32_t Ident = 0;
  std::string Nom;
};
BOOST_DESCRIBE_STRUCT(TypeProvince, (), (Ident, Nom))

class TXiProvince : public TXiListeReference<TypeProvince> {
 public:
  TXiProvince() { FIndexNom = DeclarerIndex(true, {"Nom"}); }
  std::string GetNom(uint32_t numero) const { return Texte(numero, &TypeProvince::Nom); }
  TIndexComparaison<TypeProvince>* FIndexNom;
};

}  // namespace kc
