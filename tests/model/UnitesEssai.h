#pragma once
// Small table units and a data-model root for the tests of model/: sites,
// rooms (by number to a site), notes (by genre to a site or a room), and a
// parameter block. The rooms follow the shape of a table unit in full.

#include <functional>
#include <string>
#include <vector>

#include "core/xi/XiClientServeur.h"
#include "model/BaseXi.h"
#include "model/ProtectionArticles.h"

namespace essai {

using namespace kc;

// What happened, in order, across a test.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

class TParametresEssai : public TParametresBase {
 public:
  ~TParametresEssai() override { Journal().push_back("libere:parametres"); }
  void InitialiserParametres() override { FPlacesParJour = 20; }
  void SetPlacesParJour(int32_t v) {
    FPlacesParJour = v;
    NotifierParametre(cNotifApresModification, "PlacesParJour", nullptr);
  }
  int32_t FPlacesParJour = 20;
};

// A table that writes its steps in the journal.
template <class T>
class TTableEssai : public TXiClientServeur<T> {
 public:
  bool ConnaitLesGenres() const { return this->FAssocGenres != nullptr; }
  void ApresChargement() override { Journal().push_back("apreschargement:" + this->NomClasse()); }
};

// --- sites
struct TypeSite {
  uint32_t Ident = 0;
  std::string Nom;
};
BOOST_DESCRIBE_STRUCT(TypeSite, (), (Ident, Nom))

class TXiSite : public TTableEssai<TypeSite> {
 public:
  TXiSite() { FIndexNom = DeclarerIndex(true, {"Nom"}); }
  ~TXiSite() override { Journal().push_back("libere:TXiSite"); }
  void DeclarerReferencements() override;
  uint32_t Creer(const std::string& nom) {
    TypeSite s;
    s.Nom = nom;
    return TXiClientServeur::Creer(s);
  }
  TIndexComparaison<TypeSite>* FIndexNom;
};

// --- rooms: the full shape of a unit
struct TypeDimensions {
  uint32_t Largeur = 0;
  uint32_t Longueur = 0;
};
BOOST_DESCRIBE_STRUCT(TypeDimensions, (), (Largeur, Longueur))

struct TypeSalle {
  uint32_t Ident = 0;
  std::string Nom;
  uint32_t Capacite = 0;
  uint32_t NumeroSite = 0;        // a site, 0 allowed
  uint32_t NumeroSalleVoisine = 0;  // a room of this table, 0 allowed
  uint32_t NumeroSiteObligatoire = 0;  // a site, 0 refused
  TypeDimensions Dimensions;
  bool EstPublie = false;
};
BOOST_DESCRIBE_STRUCT(TypeSalle, (),
                      (Ident, Nom, Capacite, NumeroSite, NumeroSalleVoisine, NumeroSiteObligatoire, Dimensions,
                       EstPublie))

class TXiSalle_Base : public TTableEssai<TypeSalle> {
 public:
  // The parameter objects, then the tables, each kept in order.
  TXiSalle_Base(TParametresEssai* parametres, TXiSite* sites) : FParametres(parametres), FSites(sites) {
    FIndexNom = DeclarerIndex(true, {"Nom"});
    FIndexSiteCapacite = DeclarerIndex(false, {"NumeroSite", "!Capacite"});
    FIndexLargeur = DeclarerIndex(false, {"Dimensions.Largeur"});
  }
  void DeclarerReferencements() override {
    TTableEssai::DeclarerReferencements();
    Journal().push_back("references:" + NomClasse() + (ConnaitLesGenres() ? "" : " sans genres"));
    DeclarerReferencement("NumeroSite", FSites, true);
    DeclarerReferencement("NumeroSalleVoisine", this, true);
    DeclarerReferencement("NumeroSiteObligatoire", FSites, false);
  }

  TParametresEssai* FParametres;
  TXiSite* FSites;
  TIndexComparaison<TypeSalle>* FIndexNom;
  TIndexComparaison<TypeSalle>* FIndexSiteCapacite;
  TIndexComparaison<TypeSalle>* FIndexLargeur;
};

class TXiSalle : public TXiSalle_Base {
 public:
  using TXiSalle_Base::TXiSalle_Base;
  ~TXiSalle() override { Journal().push_back("libere:TXiSalle"); }

  // Defaults of a new record.
  void InitialiserArticle(TypeSalle& record) override {
    TXiSalle_Base::InitialiserArticle(record);
    record.Capacite = static_cast<uint32_t>(FParametres->FPlacesParJour);
    record.EstPublie = true;
  }
  // Protection: the default room, the mandatory rooms, and deletion only
  // while nothing refers to a room.
  bool PeutModifierArticle(uint32_t numero) override {
    return TXiSalle_Base::PeutModifierArticle(numero) && FParDefaut.Autorise(numero) && FProteges.Autorise(numero);
  }
  bool PeutSupprimerArticle(uint32_t numero) override {
    return TXiSalle_Base::PeutSupprimerArticle(numero) && FParDefaut.Autorise(numero) &&
           FProteges.Autorise(numero) && SuppressionSiNonReference(*this, numero);
  }
  void Vider() override {
    TXiSalle_Base::Vider();
    FParDefaut.Vider();
    FProteges.Vider();
  }
  // Accessors: find by key, list by key.
  uint32_t GetSalleParNom(const std::string& nom) {
    TypeSalle cle;
    cle.Nom = nom;
    return FIndexNom->ChercherNumero(cle);
  }
  std::vector<uint32_t> GetSallesDuSite(uint32_t site) {
    TypeSalle cle;
    cle.NumeroSite = site;
    return FIndexSiteCapacite->ListeNumeros(cle, 1);
  }

  TArticleParDefaut FParDefaut;
  TArticlesProteges FProteges;
};

// --- notes: a reference by genre
enum class TypeGenreCible : uint8_t { gcSite, gcSalle, gcAucun };
BOOST_DESCRIBE_ENUM(TypeGenreCible, gcSite, gcSalle, gcAucun)

struct TypeCible {
  TypeGenreCible Genre = TypeGenreCible::gcSite;
  uint32_t Numero = 0;
};
BOOST_DESCRIBE_STRUCT(TypeCible, (), (Genre, Numero))

struct TypeNote {
  uint32_t Ident = 0;
  std::string Texte;
  TypeCible Cible;
};
BOOST_DESCRIBE_STRUCT(TypeNote, (), (Ident, Texte, Cible))

class TXiNote : public TTableEssai<TypeNote> {
 public:
  ~TXiNote() override { Journal().push_back("libere:TXiNote"); }
  void DeclarerReferencements() override {
    TTableEssai::DeclarerReferencements();
    Journal().push_back("references:" + NomClasse() + (ConnaitLesGenres() ? "" : " sans genres"));
    DeclarerReferencementParGenre(InfoType<TypeGenreCible>(), false, true, "Cible.Genre", "Cible.Numero");
  }
};

inline void TXiSite::DeclarerReferencements() {
  TTableEssai::DeclarerReferencements();
  Journal().push_back("references:" + NomClasse() + (ConnaitLesGenres() ? "" : " sans genres"));
}

class TRequetesEssai : public TRequetesXi {
 public:
  explicit TRequetesEssai(std::string nom) : FNom(std::move(nom)) {}
  ~TRequetesEssai() override { Journal().push_back("libere:" + FNom); }
  std::string FNom;
};

// A data-model root over the three tables; what CreerTables does can be
// replaced.
class TBaseXiEssai : public TBaseXi {
 public:
  explicit TBaseXiEssai(std::function<void(TBaseXiEssai&)> tables = nullptr)
      : TBaseXi(7), FCreerTables(std::move(tables)) {}

  TParametresEssai* FParametres = nullptr;
  TXiSite* FSites = nullptr;
  TXiSalle* FSalles = nullptr;
  TXiNote* FNotes = nullptr;
  std::vector<const std::type_info*> FAPurger;

  void CreerParametres() override {
    Journal().push_back("CreerParametres");
    FParametres = AjouterNouveauxParametres<TParametresEssai>();
  }
  void CreerTables() override {
    Journal().push_back("CreerTables");
    if (FCreerTables) {
      FCreerTables(*this);
      return;
    }
    FSites = AjouterNouvelleTable<TXiSite>();
    FSalles = AjouterNouvelleTable<TXiSalle>(FParametres, FSites);
    FNotes = AjouterNouvelleTable<TXiNote>();
  }
  void DeclarerAssociationsGenres() override {
    Journal().push_back("DeclarerAssociationsGenres");
    AssociationsGenres()->Associer(TypeGenreCible::gcSite, FSites);
    AssociationsGenres()->Associer(TypeGenreCible::gcSalle, FSalles);
  }
  void CreerRequetes() override {
    Journal().push_back("CreerRequetes");
    AjouterNouvellesRequetes<TRequetesEssai>("requetes");
  }
  void CreerRequetesVisu() override {
    Journal().push_back("CreerRequetesVisu");
    AjouterNouvellesRequetes<TRequetesEssai>("requetesvisu");
  }
  std::vector<const std::type_info*> GetTablesAPurger() override { return FAPurger; }

 private:
  std::function<void(TBaseXiEssai&)> FCreerTables;
};

}  // namespace essai
