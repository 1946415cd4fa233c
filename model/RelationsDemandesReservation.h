#pragma once
// The tables around a room booking request: its recipients (users and user
// groups), the course-resource relations that answer it, the rooms it first
// asked for, the sub-families it asks for, and a copy of the course as it
// was when asked, with that copy's resources. Beside the recipients, the
// reference by genre of an administered party, which the protection tables
// use too.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/xi/XiClientServeur.h"
#include "model/Administres.h"
#include "model/DemandesReservation.h"
#include "model/Familles.h"
#include "model/MatieresPonderations.h"
#include "model/RelationsCours.h"

namespace kc {

// --- references to an administered party

// The reference of a TypeAdministre field `champ` ("Destinataire"): its
// number names an article of the table that the base's genre map gives its
// genre. A stored genre that is neither Grp nor User names no table: the
// record is refused as naming a missing article (the genre map is never
// indexed with it).
std::unique_ptr<TImplReferencement> CreerReferencementAdministre(TXiClientServeur_& table,
                                                                 const TAssocParGenreValeurEtTable* genres,
                                                                 const std::string& champ, bool nullAutorise);

// The client-server table of a record holding an administered party.
template <class T>
class TXiAvecAdministre : public TXiClientServeur<T> {
 protected:
  void DeclarerReferencementAdministre(const std::string& champ, bool nullAutorise) {
    this->Declarer(CreerReferencementAdministre(*this, this->FAssocGenres, champ, nullAutorise));
  }
};

// --- recipients
struct TypeRelationDemandeReservationDestinataire {
  uint32_t Ident = 0;
  uint32_t NumeroDemandeReservation = 0;
  TypeAdministre Destinataire;
};
BOOST_DESCRIBE_STRUCT(TypeRelationDemandeReservationDestinataire, (),
                      (Ident, NumeroDemandeReservation, Destinataire))

class TXiRelationDemandeReservationDestinataire_Base
    : public TXiAvecAdministre<TypeRelationDemandeReservationDestinataire> {
 public:
  TXiRelationDemandeReservationDestinataire_Base(TXiCopieGroupeUtilisateur* groupes, TXiCopieUtilisateur* copies,
                                                 TXiDemandeReservation* demandes);
  void DeclarerReferencements() override;

  TXiCopieGroupeUtilisateur* FGroupes;
  TXiCopieUtilisateur* FCopies;
  TXiDemandeReservation* FDemandes;
  using T = TypeRelationDemandeReservationDestinataire;
  TIndexComparaison<T>* FIndexDemande;
  TIndexComparaison<T>* FIndexDestinataireDemande;  // unique
  TIndexComparaison<T>* FIndexDestinataire;
  TIndexComparaison<T>* FIndexGenreNumero;
};

class TXiRelationDemandeReservationDestinataire : public TXiRelationDemandeReservationDestinataire_Base {
 public:
  using TXiRelationDemandeReservationDestinataire_Base::TXiRelationDemandeReservationDestinataire_Base;

  // The relation through the unique index; 0 when none.
  uint32_t GetRelation(uint32_t demande, const TypeAdministre& destinataire);
  uint32_t ChercherRelation(const TypeAdministre& destinataire, uint32_t demande) {
    return GetRelation(demande, destinataire);
  }
  std::vector<uint32_t> GetRelationsDeAdministre(uint32_t numero, TypeGenreAdministre genre);
  std::vector<uint32_t> GetRelationsDeDestinataire(const TypeAdministre& destinataire);
  // The request's relations whose recipient genre is in the set, ascending.
  std::vector<uint32_t> GetRelationsDeDemandeSelonGenres(uint32_t demande, TypeEnsembleGenresAdministre genres);
  // Their recipients, by ascending relation number.
  TypeTableauAdministre GetDestinatairesDeDemande(uint32_t demande, TypeEnsembleGenresAdministre genres);
};

// --- course relations that answer a request
struct TypeRelationDemandeReservationRelationCours {
  uint32_t Ident = 0;
  uint32_t NumeroDemandeReservation = 0;
  uint32_t NumeroRelationCours = 0;  // puts a room on the course
};
BOOST_DESCRIBE_STRUCT(TypeRelationDemandeReservationRelationCours, (),
                      (Ident, NumeroDemandeReservation, NumeroRelationCours))

class TXiRelationDemandeReservationRelationCours_Base
    : public TXiClientServeur<TypeRelationDemandeReservationRelationCours> {
 public:
  TXiRelationDemandeReservationRelationCours_Base(TXiDemandeReservation* demandes, TXiRelationCours* relations);
  void DeclarerReferencements() override;

  // The links of a request.
  std::vector<uint32_t> GetRelationsCoursDeDemande(uint32_t demande);
  // The links that name a course-resource relation.
  std::vector<uint32_t> GetRelationsDeDemande(uint32_t relationCours);
  // The course relations of the request's links, ascending.
  std::vector<uint32_t> GetNumerosRelationsCoursDeDemande(uint32_t demande);

  TXiDemandeReservation* FDemandes;
  TXiRelationCours* FRelations;
  TIndexComparaison<TypeRelationDemandeReservationRelationCours>* FIndexDemandeRelation;  // unique
  TIndexComparaison<TypeRelationDemandeReservationRelationCours>* FIndexRelation;
};
class TXiRelationDemandeReservationRelationCours : public TXiRelationDemandeReservationRelationCours_Base {
 public:
  using TXiRelationDemandeReservationRelationCours_Base::TXiRelationDemandeReservationRelationCours_Base;
};

// --- rooms first asked for
enum class TypeEtatRessourceDemande : uint8_t { erd_InitialLibre, erd_InitialProblemes, erd_Affectes };
BOOST_DESCRIBE_ENUM(TypeEtatRessourceDemande, erd_InitialLibre, erd_InitialProblemes, erd_Affectes)
// The value's name; another value leaves `texte` as it was.
void EtatRessourceDemandeEnChaine(TypeEtatRessourceDemande etat, std::string& texte);

struct TypeRelationDemandeReservationSalleInitiale {
  uint32_t Ident = 0;
  uint32_t NumeroDemandeReservation = 0;
  uint32_t NumeroRessource = 0;  // a room
  TypeEtatRessourceDemande EtatRessourceDemande = TypeEtatRessourceDemande::erd_InitialLibre;
};
BOOST_DESCRIBE_STRUCT(TypeRelationDemandeReservationSalleInitiale, (),
                      (Ident, NumeroDemandeReservation, NumeroRessource, EtatRessourceDemande))

class TXiRelationDemandeReservationSalleInitiale_Base
    : public TXiClientServeur<TypeRelationDemandeReservationSalleInitiale> {
 public:
  TXiRelationDemandeReservationSalleInitiale_Base(TXiDemandeReservation* demandes, TXiRessource* ressources);
  void DeclarerReferencements() override;

  std::vector<uint32_t> GetRelationsDeDemande(uint32_t demande);
  std::vector<uint32_t> GetRelationsDeSalle(uint32_t salle);

  TXiDemandeReservation* FDemandes;
  TXiRessource* FRessources;
  TIndexComparaison<TypeRelationDemandeReservationSalleInitiale>* FIndexDemande;
  TIndexComparaison<TypeRelationDemandeReservationSalleInitiale>* FIndexRessource;
};
class TXiRelationDemandeReservationSalleInitiale : public TXiRelationDemandeReservationSalleInitiale_Base {
 public:
  using TXiRelationDemandeReservationSalleInitiale_Base::TXiRelationDemandeReservationSalleInitiale_Base;
};

// --- sub-families asked for
struct TypeRelationDemandeReservationSousFamille {
  uint32_t Ident = 0;
  uint32_t NumeroDemandeReservation = 0;
  uint32_t NumeroSousFamille = 0;
};
BOOST_DESCRIBE_STRUCT(TypeRelationDemandeReservationSousFamille, (),
                      (Ident, NumeroDemandeReservation, NumeroSousFamille))

class TXiRelationDemandeReservationSousFamille_Base
    : public TXiClientServeur<TypeRelationDemandeReservationSousFamille> {
 public:
  TXiRelationDemandeReservationSousFamille_Base(TXiDemandeReservation* demandes, TXiSousFamille* sousFamilles);
  void DeclarerReferencements() override;

  std::vector<uint32_t> GetRelationsDeDemande(uint32_t demande);

  TXiDemandeReservation* FDemandes;
  TXiSousFamille* FSousFamilles;
  TIndexComparaison<TypeRelationDemandeReservationSousFamille>* FIndexDemandeSousFamille;  // unique
  TIndexComparaison<TypeRelationDemandeReservationSousFamille>* FIndexSousFamille;
};
class TXiRelationDemandeReservationSousFamille : public TXiRelationDemandeReservationSousFamille_Base {
 public:
  using TXiRelationDemandeReservationSousFamille_Base::TXiRelationDemandeReservationSousFamille_Base;
};

// --- the course as it was when asked
struct TypeDemandeReservationHistoriqueCours {
  uint32_t Ident = 0;
  uint32_t NumeroDemande = 0;
  int32_t DureeDemande = 0;  // in places
  uint32_t NumeroTypologie = 0;
  uint32_t NumeroMatiere = 0;
  int32_t Place = 0;  // GetPlaceNulle: no place
};
BOOST_DESCRIBE_STRUCT(TypeDemandeReservationHistoriqueCours, (),
                      (Ident, NumeroDemande, DureeDemande, NumeroTypologie, NumeroMatiere, Place))

class TXiDemandeReservationHistoriqueCours_Base : public TXiClientServeur<TypeDemandeReservationHistoriqueCours> {
 public:
  TXiDemandeReservationHistoriqueCours_Base(TXiDemandeReservation* demandes, TXiMatiere* matieres,
                                            TXiTypologieCours* typologies);
  void DeclarerReferencements() override;
  // The history's own "no place": never the courses' not-placed value
  // (the number of places of the grid).
  static constexpr int32_t GetPlaceNulle() { return -1; }

  TXiDemandeReservation* FDemandes;
  TXiMatiere* FMatieres;
  TXiTypologieCours* FTypologies;
  TIndexComparaison<TypeDemandeReservationHistoriqueCours>* FIndexDemande;
  TIndexComparaison<TypeDemandeReservationHistoriqueCours>* FIndexMatiere;
  TIndexComparaison<TypeDemandeReservationHistoriqueCours>* FIndexTypologie;
};
class TXiDemandeReservationHistoriqueCours : public TXiDemandeReservationHistoriqueCours_Base {
 public:
  using TXiDemandeReservationHistoriqueCours_Base::TXiDemandeReservationHistoriqueCours_Base;
};

// --- resources of that copy
struct TypeRelationDemandeReservationHistoriqueCoursRessource {
  uint32_t Ident = 0;
  uint32_t NumeroDemandeReservationHistoriqueCours = 0;
  uint32_t NumeroRessource = 0;
  TypeDomaine DomaineRessource;
};
BOOST_DESCRIBE_STRUCT(TypeRelationDemandeReservationHistoriqueCoursRessource, (),
                      (Ident, NumeroDemandeReservationHistoriqueCours, NumeroRessource, DomaineRessource))

class TXiRelationDemandeReservationHistoriqueCoursRessource_Base
    : public TXiClientServeur<TypeRelationDemandeReservationHistoriqueCoursRessource> {
 public:
  TXiRelationDemandeReservationHistoriqueCoursRessource_Base(TXiDemandeReservationHistoriqueCours* historiques,
                                                             TXiRessource* ressources);
  void DeclarerReferencements() override;

  std::vector<uint32_t> GetRelationsDeHistorique(uint32_t historique);

  TXiDemandeReservationHistoriqueCours* FHistoriques;
  TXiRessource* FRessources;
  TIndexComparaison<TypeRelationDemandeReservationHistoriqueCoursRessource>* FIndexHistorique;
  TIndexComparaison<TypeRelationDemandeReservationHistoriqueCoursRessource>* FIndexRessource;
};
class TXiRelationDemandeReservationHistoriqueCoursRessource
    : public TXiRelationDemandeReservationHistoriqueCoursRessource_Base {
 public:
  using TXiRelationDemandeReservationHistoriqueCoursRessource_Base::
      TXiRelationDemandeReservationHistoriqueCoursRessource_Base;
};

}  // namespace kc
