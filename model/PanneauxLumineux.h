#pragma once
// Display panels: screens in halls that show the courses of the day for a
// set of resources, with a chosen look. Three tables hold them: the panels,
// the pieces of information each panel shows and their order, and the links
// from panels to the resources whose courses they show. A panel signs in as
// a device: its login is in the authentication table under the connection
// kind GConnex_PanneauLumineux.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/EnumSet.h"
#include "core/xi/XiClientServeur.h"
#include "model/Authentifiants.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/BaseXi.h"
#include "model/Cours.h"
#include "model/RelationsCours.h"
#include "model/Ressources.h"

namespace kc {

class TParametresTemps;
// Cancellations and their queries come with their own units; the panel
// queries keep them already.
class TXiAnnulationCours;
class TRequetesAnnulationCours;
class TRequetesClasses;

// Which courses a panel shows: held courses, cancelled courses.
enum class TypeNatureCours : uint8_t { nc_Cours, nc_CoursAnnule };
BOOST_DESCRIBE_ENUM(TypeNatureCours, nc_Cours, nc_CoursAnnule)
using TypeEnsembleNatureCours = EnumSet<TypeNatureCours, 0, 1>;  // one byte

enum class TypeTheme : uint8_t {
  Personnalise, Souris, Ardoise, Tomette, Olive, Caramel, Iris, Menthe, Givre, Violette, Chocolat,
  Noisette, Amande, Bonbon, Mauve, Bleuet, Mandarine, Prairie, Fraise, Chamois, Banquise, Azur
};
BOOST_DESCRIBE_ENUM(TypeTheme, Personnalise, Souris, Ardoise, Tomette, Olive, Caramel, Iris, Menthe, Givre, Violette,
                    Chocolat, Noisette, Amande, Bonbon, Mauve, Bleuet, Mandarine, Prairie, Fraise, Chamois, Banquise,
                    Azur)

enum class TypeJeuxCouleurPolice : uint8_t { jcp_TexteFonceFondClair, jcp_TexteClairFondFonce };
BOOST_DESCRIBE_ENUM(TypeJeuxCouleurPolice, jcp_TexteFonceFondClair, jcp_TexteClairFondFonce)

// The pieces of information a panel shows: room, subject, teacher,
// audience, site and course type, each a heading followed by its detailed
// forms.
enum class TypeGenreAffichePanneau : uint8_t {
  gap_Salle, gap_SalleCode, gap_SalleNom, gap_Matiere, gap_MatiereCouleur, gap_MatiereCode, gap_MatiereLibelle,
  gap_EnseignantNom, gap_EnseignantPrenom, gap_EnseignantCivilite, gap_Public, gap_PublicCouleur, gap_PublicCode,
  gap_PublicNom, gap_PublicPromotion, gap_Site, gap_Type
};
BOOST_DESCRIBE_ENUM(TypeGenreAffichePanneau, gap_Salle, gap_SalleCode, gap_SalleNom, gap_Matiere, gap_MatiereCouleur,
                    gap_MatiereCode, gap_MatiereLibelle, gap_EnseignantNom, gap_EnseignantPrenom,
                    gap_EnseignantCivilite, gap_Public, gap_PublicCouleur, gap_PublicCode, gap_PublicNom,
                    gap_PublicPromotion, gap_Site, gap_Type)

// --- panels
struct TypePanneauLumineux {
  uint32_t Ident = 0;
  std::string Nom;  // unique
  int32_t NombreHeureAffiche = 0;  // span shown, in places of the grid
  int32_t IntervalleDefilement = 0;
  TypeEnsembleNatureCours NaturedesCours;
  uint32_t Proprietaire = 0;  // a user copy
  std::string NomEtablissement;
  std::string NomPage;  // title, with date and time markers
  TypeTheme Theme = TypeTheme::Personnalise;
  TypeJeuxCouleurPolice JeuxPolice = TypeJeuxCouleurPolice::jcp_TexteFonceFondClair;
  int32_t CoefPolice = 0;  // font scale, in percent
  bool MemoAffiche = false;
  bool EstPublie = false;
};
BOOST_DESCRIBE_STRUCT(TypePanneauLumineux, (),
                      (Ident, Nom, NombreHeureAffiche, IntervalleDefilement, NaturedesCours, Proprietaire,
                       NomEtablissement, NomPage, Theme, JeuxPolice, CoefPolice, MemoAffiche, EstPublie))

class TXiPanneauLumineux_Base : public TXiClientServeur<TypePanneauLumineux> {
 public:
  // The time parameters and the user copies may be none: a new panel then
  // shows no place and has no owner.
  TXiPanneauLumineux_Base(TParametresTemps* temps, TXiCopieUtilisateur* copies);
  void DeclarerReferencements() override;

  TParametresTemps* FTemps;
  TXiCopieUtilisateur* FCopies;
  TIndexComparaison<TypePanneauLumineux>* FIndexNom;  // unique
  TIndexComparaison<TypePanneauLumineux>* FIndexProprietaire;
};

class TXiPanneauLumineux : public TXiPanneauLumineux_Base {
 public:
  using TXiPanneauLumineux_Base::TXiPanneauLumineux_Base;
  // Three hours of places (3 x places per hour), scrolling every 120, held
  // courses only, the connected user's copy, the page title
  // "<<Date>> <<Heure>>" (marker names from the string table), theme Souris,
  // light text on dark background at 100 %, no memo, published.
  void InitialiserArticle(TypePanneauLumineux& record) override;
};

// --- the information a panel shows
struct TypeInfoAfficheePanneauLumineux {
  uint32_t Ident = 0;
  uint32_t NumeroPanneauLumineux = 0;
  TypeGenreAffichePanneau GenreAffiche = TypeGenreAffichePanneau::gap_Salle;
  int32_t OrdreNiveau1 = 0;  // position among the panel's pieces
  int32_t OrdreNiveau2 = 0;  // position within the first level
  bool Visible = false;
};
BOOST_DESCRIBE_STRUCT(TypeInfoAfficheePanneauLumineux, (),
                      (Ident, NumeroPanneauLumineux, GenreAffiche, OrdreNiveau1, OrdreNiveau2, Visible))

class TXiInfoAfficheePanneauLumineux_Base : public TXiClientServeur<TypeInfoAfficheePanneauLumineux> {
 public:
  explicit TXiInfoAfficheePanneauLumineux_Base(TXiPanneauLumineux* panneaux);
  void DeclarerReferencements() override;

  // The panel's record for that kind of information; 0 when none.
  uint32_t GetInfoAffichee(uint32_t panneau, TypeGenreAffichePanneau genre);
  // Every record of the panel, by first-level then second-level order.
  std::vector<uint32_t> GetInfosAffichees(uint32_t panneau);
  // The panel's records at that first-level position, by second-level order.
  std::vector<uint32_t> GetInfosAfficheesNiveau1(uint32_t panneau, int32_t ordreNiveau1);

  TXiPanneauLumineux* FPanneaux;
  TIndexComparaison<TypeInfoAfficheePanneauLumineux>* FIndexPanneauGenre;   // unique
  TIndexComparaison<TypeInfoAfficheePanneauLumineux>* FIndexPanneauOrdres;  // unique
};

class TXiInfoAfficheePanneauLumineux : public TXiInfoAfficheePanneauLumineux_Base {
 public:
  using TXiInfoAfficheePanneauLumineux_Base::TXiInfoAfficheePanneauLumineux_Base;
};

// --- the resources a panel shows
struct TypeRelationPanneauLumineuxRessource {
  uint32_t Ident = 0;
  uint32_t NumeroRessource = 0;  // a room, a teacher, a group...
  uint32_t NumeroPanneauLumineux = 0;
};
BOOST_DESCRIBE_STRUCT(TypeRelationPanneauLumineuxRessource, (), (Ident, NumeroRessource, NumeroPanneauLumineux))

class TXiRelationPanneauLumineuxRessource_Base : public TXiClientServeur<TypeRelationPanneauLumineuxRessource> {
 public:
  TXiRelationPanneauLumineuxRessource_Base(TXiPanneauLumineux* panneaux, TXiRessource* ressources);
  void DeclarerReferencements() override;

  // The link between them; 0 when none.
  uint32_t GetRelation(uint32_t panneau, uint32_t ressource);
  // The panel's links, by resource.
  std::vector<uint32_t> GetRelationsPanneau(uint32_t panneau);
  // The panel of each of the resource's links, in the order of the resource
  // index (a list: nothing is sorted or merged).
  std::vector<uint32_t> GetPanneauxRessource(uint32_t ressource);

  TXiPanneauLumineux* FPanneaux;
  TXiRessource* FRessources;
  TIndexComparaison<TypeRelationPanneauLumineuxRessource>* FIndexPanneauRessource;  // unique
  TIndexComparaison<TypeRelationPanneauLumineuxRessource>* FIndexRessource;
};

class TXiRelationPanneauLumineuxRessource : public TXiRelationPanneauLumineuxRessource_Base {
 public:
  using TXiRelationPanneauLumineuxRessource_Base::TXiRelationPanneauLumineuxRessource_Base;
};

// The panels' queries. The courses, cancellations, information and class
// queries are kept for the panel page; the two login operations read only
// the authentication table.
class TRequetesPanneauLumineux : public TRequetesXi {
 public:
  TRequetesPanneauLumineux(TXiAuthentifiant* authentifiants, TXiRelationPanneauLumineuxRessource* relations,
                           TXiCours* cours, TXiRelationCours* relationsCours, TXiAnnulationCours* annulations,
                           TXiInfoAfficheePanneauLumineux* infos, TXiRessource* ressources,
                           TRequetesClasses* requetesClasses, TRequetesAnnulationCours* requetesAnnulations);

  // The panel's Net authentication record; 0 when none.
  uint32_t GetAuthentifiantPanneau(uint32_t panneau);
  // The panel whose Net login is that text (compared ignoring case and
  // accents, as the login index does); 0 when none, and for the login of
  // another connection kind.
  uint32_t GetPanneauDeLogin(std::string_view login);

  TXiAuthentifiant* FAuthentifiants;
  TXiRelationPanneauLumineuxRessource* FRelations;
  TXiCours* FCours;
  TXiRelationCours* FRelationsCours;
  TXiAnnulationCours* FAnnulations;
  TXiInfoAfficheePanneauLumineux* FInfos;
  TXiRessource* FRessources;
  TRequetesClasses* FRequetesClasses;
  TRequetesAnnulationCours* FRequetesAnnulations;
};

}  // namespace kc
