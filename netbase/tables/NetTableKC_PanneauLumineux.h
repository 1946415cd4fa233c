/*
 * Defines the stored form of the panels and of two tables that hang on them, the information shown
 * and the resources covered. Each table has a plain record, a class that converts between that
 * record and the in-memory article, and an instantiator that declares it. Inside a record, links
 * are idents; the conversions turn them into row numbers of the base and back, and report a failed
 * lookup through the returned result. Both dependent tables point to a panel, so their conversions
 * look it up in the panel table.
 */
#pragma once
// The display panels, from file version 11.0.0.0 on: "PANNEAULUMINEUX" (the
// panels and their look), "INFOAFFICHEEPANNEAULUMINEUX" (the pieces of
// information each shows, in order) and "PANNEAULUMINEUXRESSOURCE" (the
// resources each covers). None of them exports an SQL table.

#include <cstdint>
#include <string>

#include "model/PanneauxLumineux.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

// The settings of one panel as stored. Apart from the owner, the fields have the same names as in
// the article and are copied by name, so a new field must be named alike on both sides.
struct TypeNetPanneauLumineux {
  uint32_t Ident = 0;
  std::string Nom;
  int32_t NombreHeureAffiche = 0;
  int32_t IntervalleDefilement = 0;
  TypeEnsembleNatureCours NaturedesCours;
  uint32_t IdentProprietaire = 0;  // a user copy, 0 for none
  std::string NomEtablissement;
  std::string NomPage;
  // The theme and the font colours start from named values, so a record that has not been filled
  // still holds valid enumerators.
  TypeTheme Theme = TypeTheme::Personnalise;
  TypeJeuxCouleurPolice JeuxPolice = TypeJeuxCouleurPolice::jcp_TexteFonceFondClair;
  int32_t CoefPolice = 0;
  bool MemoAffiche = false;
  bool EstPublie = false;
};
// Boost.Describe only knows the members listed here; a field added to the struct but not to this
// list is missed by code that walks the description.
BOOST_DESCRIBE_STRUCT(TypeNetPanneauLumineux, (),
                      (Ident, Nom, NombreHeureAffiche, IntervalleDefilement, NaturedesCours, IdentProprietaire,
                       NomEtablissement, NomPage, Theme, JeuxPolice, CoefPolice, MemoAffiche, EstPublie))

// The owner is optional: 0 stays 0, an unknown ident is a conversion error.
class TNetPanneauLumineux : public TNetXiKCType<TypePanneauLumineux, TypeNetPanneauLumineux> {
  KC_CLASSE(TNetPanneauLumineux, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  // Returns the result of the owner lookup, which stays null when nothing is reported.
  Intf<IResultat> EnregistrementVersArticle(const TypeNetPanneauLumineux& f, TypePanneauLumineux& a,
                                            TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypePanneauLumineux& a, TypeNetPanneauLumineux& f,
                                            TypeNetCommande, uint32_t) override;
};

// One line of a panel's display. Several records may carry the same IdentPanneauLumineux, one for
// each piece of information.
struct TypeNetInfoAfficheePanneauLumineux {
  uint32_t Ident = 0;
  uint32_t IdentPanneauLumineux = 0;
  TypeGenreAffichePanneau GenreAffiche = TypeGenreAffichePanneau::gap_Salle;
  // The position is held on two levels, both copied unchanged in either direction.
  int32_t OrdreNiveau1 = 0;
  int32_t OrdreNiveau2 = 0;
  bool Visible = false;
};
BOOST_DESCRIBE_STRUCT(TypeNetInfoAfficheePanneauLumineux, (),
                      (Ident, IdentPanneauLumineux, GenreAffiche, OrdreNiveau1, OrdreNiveau2, Visible))

// The panel is required.
class TNetInfoAfficheePanneauLumineux
    : public TNetXiKCType<TypeInfoAfficheePanneauLumineux, TypeNetInfoAfficheePanneauLumineux> {
  KC_CLASSE(TNetInfoAfficheePanneauLumineux, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetInfoAfficheePanneauLumineux& f,
                                            TypeInfoAfficheePanneauLumineux& a, TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeInfoAfficheePanneauLumineux& a,
                                            TypeNetInfoAfficheePanneauLumineux& f, TypeNetCommande,
                                            uint32_t) override;
};

// A pure link: one record for each pair of resource and panel, so a panel covering three resources
// takes three records, and a resource may appear under several panels.
struct TypeNetRelationPanneauLumineuxRessource {
  uint32_t Ident = 0;
  uint32_t IdentRessource = 0;
  uint32_t IdentPanneauLumineux = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetRelationPanneauLumineuxRessource, (), (Ident, IdentRessource, IdentPanneauLumineux))

// The resource and the panel are required.
class TNetPanneauLumineuxRessource
    : public TNetXiKCType<TypeRelationPanneauLumineuxRessource, TypeNetRelationPanneauLumineuxRessource> {
  KC_CLASSE(TNetPanneauLumineuxRessource, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  // Resolves both ends of the link; a relation has no other content than its own ident.
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRelationPanneauLumineuxRessource& f,
                                            TypeRelationPanneauLumineuxRessource& a, TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeRelationPanneauLumineuxRessource& a,
                                            TypeNetRelationPanneauLumineuxRessource& f, TypeNetCommande,
                                            uint32_t) override;
};

struct TInstanciateurPanneauLumineux {
  // Defined in the .cpp, where one template builds the declarations of all three tables.
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};
struct TInstanciateurInfoAfficheePanneauLumineux {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};
struct TInstanciateurRelationPanneauLumineuxRessource {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
