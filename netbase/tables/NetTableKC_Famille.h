#pragma once
// The families, the base's own classification of its items: "FAMILLE" (a
// family and the kinds of item it classifies), "SOUSFAMILLE" (its entries)
// and "RELATIONFAMILLE" (an item placed in a sub-family), in every file
// version. Files older than 11.0.0 stored the kinds in one byte (the first
// eight kinds). With the apprenticeship-centre option on, the initial
// articles make sure that the subject family "CFA" and its sub-families
// "T1", "T2", "T3", "A1", "A2" exist, through the family services.

#include <cstdint>
#include <string>

#include "model/Familles.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

using TypeGenresFamillesAvant11_0_0 = EnumSet<TypeGenreFamilles, 0, 7>;

struct TypeNetFamille {
  uint32_t Ident = 0;
  TypeGenresFamilles Genres;
  std::string Nom;
  bool EstPublie = false;
  uint32_t IdentProprio = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetFamille, (), (Ident, Genres, Nom, EstPublie, IdentProprio))

struct TypeNetFamilleAvant11_0_0 {
  uint32_t Ident = 0;
  TypeGenresFamillesAvant11_0_0 Genres;
  std::string Nom;
  bool EstPublie = false;
  uint32_t IdentProprio = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetFamilleAvant11_0_0, (), (Ident, Genres, Nom, EstPublie, IdentProprio))

// The kinds a stored set names: its defined members only.
TypeGenresFamilles GenresFamillesLus(const TypeGenresFamilles& stocke);
TypeGenresFamilles GenresFamillesLus(const TypeGenresFamillesAvant11_0_0& stocke);

// Both readers; the owner optional both ways; the kinds as their names
// joined by ", " in the SQL export.
template <class F>
class TNetFamille_Base : public TNetXiKCType<TypeFamille, F> {
 public:
  using TNetXiKCType<TypeFamille, F>::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const F& f, TypeFamille& a, TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeFamille& a, F& f, TypeNetCommande, uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

class TNetFamille : public TNetFamille_Base<TypeNetFamille> {
  KC_CLASSE(TNetFamille, TNetXiKC)

 public:
  using TNetFamille_Base::TNetFamille_Base;
};

class TNetFamilleAvant11_0_0 : public TNetFamille_Base<TypeNetFamilleAvant11_0_0> {
  KC_CLASSE(TNetFamilleAvant11_0_0, TNetXiKC)

 public:
  using TNetFamille_Base::TNetFamille_Base;
};

// A subject family "CCCA" is renamed "CFA" (whatever the no-new-articles
// flag); with the option on, "CFA" is made a subject family, or created as
// one, when new articles are allowed. Failures are silent.
class TGestionnaireArticlesInitiauxFamille : public TGestionnaireArticlesInitiauxKC {
 public:
  using TGestionnaireArticlesInitiauxKC::TGestionnaireArticlesInitiauxKC;
  void CreerArticlesObligatoires(bool sansCreation) override;
};

struct TInstanciateurFamille {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

struct TypeNetSousFamille {
  uint32_t Ident = 0;
  uint32_t IdentFamille = 0;
  std::string Nom;
};
BOOST_DESCRIBE_STRUCT(TypeNetSousFamille, (), (Ident, IdentFamille, Nom))

// The family required both ways.
class TNetSousFamille : public TNetXiKCType<TypeSousFamille, TypeNetSousFamille> {
  KC_CLASSE(TNetSousFamille, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetSousFamille& f, TypeSousFamille& a, TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeSousFamille& a, TypeNetSousFamille& f, TypeNetCommande,
                                            uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

// With the option on and the family "CFA" present: its missing sub-families
// among "T1", "T2", "T3", "A1", "A2" are created when new articles are
// allowed; a refusal skips that name.
class TGestionnaireArticlesInitiauxSousFamille : public TGestionnaireArticlesInitiauxKC {
 public:
  using TGestionnaireArticlesInitiauxKC::TGestionnaireArticlesInitiauxKC;
  void CreerArticlesObligatoires(bool sansCreation) override;
};

struct TInstanciateurSousFamille {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

struct TypeNetRelationFamille {
  uint32_t Ident = 0;
  uint32_t IdentElement = 0;
  TypeGenreFamilles GenreFamille = GF_Matieres;
  uint32_t IdentFamille = 0;
  uint32_t IdentSousFamille = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetRelationFamille, (), (Ident, IdentElement, GenreFamille, IdentFamille, IdentSousFamille))

// The table of the items of a kind (the resources for a kind without one).
TXiClientServeur_* TableElementsFamille(const TBaseXi* base, TypeGenreFamilles genre);

// The item in the table of its kind, the family and the sub-family, all
// required both ways.
class TNetRelationFamille : public TNetXiKCType<TypeRelationFamille, TypeNetRelationFamille> {
  KC_CLASSE(TNetRelationFamille, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRelationFamille& f, TypeRelationFamille& a,
                                            TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeRelationFamille& a, TypeNetRelationFamille& f, TypeNetCommande,
                                            uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

struct TInstanciateurRelationFamille {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
