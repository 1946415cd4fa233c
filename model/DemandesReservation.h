#pragma once
// Requests to book a room for a course, with their handling, and the
// availabilities and wishes of a course (places of the week grid in a set
// of weeks).

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/DateTime.h"
#include "core/xi/XiClientServeur.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/Cours.h"
#include "model/Domaine.h"
#include "model/Periodes.h"
#include "model/Ressources.h"
#include "model/SitesStatuts.h"

namespace kc {

// Who asks or handles: a teacher (a resource) or a user (a user copy).
enum class TypeDemandeurDemandeReservation : uint8_t { ddrProfesseur, ddrUtilisateur };
BOOST_DESCRIBE_ENUM(TypeDemandeurDemandeReservation, ddrProfesseur, ddrUtilisateur)
// The state of the wished slot when asked.
enum class TypeEtatLorsDemande : uint8_t { eld_Libre, eld_Problemes };
BOOST_DESCRIBE_ENUM(TypeEtatLorsDemande, eld_Libre, eld_Problemes)
enum class TypeEtatDemandeReservation : uint8_t {
  tdrDemandeAttente, tdrDemandeAnnulee, tdrDemandeValidee, tdrDemandeRefusee
};
BOOST_DESCRIBE_ENUM(TypeEtatDemandeReservation, tdrDemandeAttente, tdrDemandeAnnulee, tdrDemandeValidee,
                    tdrDemandeRefusee)
// A wish or an availability (of courses, and of resources).
enum class TypeGenreDisponibilite : uint8_t { GRVoeu, GRDisponibilite };
BOOST_DESCRIBE_ENUM(TypeGenreDisponibilite, GRVoeu, GRDisponibilite)

// The texts of the SQL export: the values' names. A value outside its
// enumeration leaves `texte` as it was.
void DemandeurDemandeReservationEnTexte(TypeDemandeurDemandeReservation valeur, std::string& texte);
void EtatDemandeReservationEnTexte(TypeEtatDemandeReservation valeur, std::string& texte);
void EtatLorsDemandeEnTexte(TypeEtatLorsDemande valeur, std::string& texte);
void GenreDisponibiliteEnTexte(TypeGenreDisponibilite valeur, std::string& texte);

// Declares the reference of `champNumero`, whose target is the table that
// the base's genre map gives the value of the TypeDemandeurDemandeReservation
// field `champGenre` (a teacher resource or a user copy).
void DeclarerReferencementDemandeur(TXiClientServeur_& table, const std::string& champNumero,
                                    const std::string& champGenre, bool nullAutorise);

// --- booking requests
struct TypeDemandeReservation {
  uint32_t Ident = 0;
  TypeDemandeurDemandeReservation GenreDemandeur = TypeDemandeurDemandeReservation::ddrProfesseur;
  uint32_t NumeroDemandeur = 0;  // in the table of GenreDemandeur
  TypeDomaine DomaineDemande;    // the weeks asked for
  uint32_t Effectif = 0;         // head-count
  uint32_t NumeroSite = 0;
  uint32_t NumeroPeriodeCalendrier = 0;
  TypeEtatLorsDemande EtatLorsDemande = TypeEtatLorsDemande::eld_Libre;
  TDateTime DateDemande;
  TypeEtatDemandeReservation EtatDemande = TypeEtatDemandeReservation::tdrDemandeAttente;
  TDateTime DateReponse;
  TypeDemandeurDemandeReservation GenreTraiterPar = TypeDemandeurDemandeReservation::ddrProfesseur;
  uint32_t TraiteePar = 0;  // in the table of GenreTraiterPar
  uint32_t NumeroCours = 0;
  std::string CommentaireDemandeur;
  std::string MotifTransfert;
  uint32_t TransfererPar = 0;  // the user copy that transferred it
};
BOOST_DESCRIBE_STRUCT(TypeDemandeReservation, (),
                      (Ident, GenreDemandeur, NumeroDemandeur, DomaineDemande, Effectif, NumeroSite,
                       NumeroPeriodeCalendrier, EtatLorsDemande, DateDemande, EtatDemande, DateReponse,
                       GenreTraiterPar, TraiteePar, NumeroCours, CommentaireDemandeur, MotifTransfert,
                       TransfererPar))

class TXiDemandeReservation_Base : public TXiClientServeur<TypeDemandeReservation> {
 public:
  TXiDemandeReservation_Base(TXiCopieUtilisateur* copies, TXiCours* cours, TXiPeriode* periodes,
                             TXiRessource* ressources, TXiSite* sites);
  void DeclarerReferencements() override;

  TXiCopieUtilisateur* FCopies;
  TXiCours* FCours;
  TXiPeriode* FPeriodes;
  TXiRessource* FRessources;
  TXiSite* FSites;
  TIndexComparaison<TypeDemandeReservation>* FIndexDemandeur;         // 1
  TIndexComparaison<TypeDemandeReservation>* FIndexCours;             // 2
  TIndexComparaison<TypeDemandeReservation>* FIndexTraiteePar;        // 3
  TIndexComparaison<TypeDemandeReservation>* FIndexTransfererPar;     // 4
  TIndexComparaison<TypeDemandeReservation>* FIndexPeriodeCalendrier;  // 5
  TIndexComparaison<TypeDemandeReservation>* FIndexSite;              // 6
};

class TXiDemandeReservation : public TXiDemandeReservation_Base {
 public:
  using TXiDemandeReservation_Base::TXiDemandeReservation_Base;
  // Waiting, dated now.
  void InitialiserArticle(TypeDemandeReservation& record) override;

  std::vector<uint32_t> GetDemandesDuDemandeur(uint32_t numero, TypeDemandeurDemandeReservation genre);
  std::vector<uint32_t> GetDemandesTraiteesPar(uint32_t numero, TypeDemandeurDemandeReservation genre);
  std::vector<uint32_t> GetDemandesTransfereesPar(uint32_t copie);
  std::vector<uint32_t> GetDemandesDuCours(uint32_t cours);
};

// --- availabilities and wishes of courses
struct TypeDisponibiliteCours {
  uint32_t Ident = 0;
  TypeGenreDisponibilite Genre = TypeGenreDisponibilite::GRVoeu;
  uint32_t NumeroCours = 0;
  int32_t PlaceDebut = 0;  // places of the week grid
  int32_t PlaceFin = 0;
  TypeDomaine DomaineDisponibilite;
  TypePersistance Persistance = TypePersistance::epBase;
};
BOOST_DESCRIBE_STRUCT(TypeDisponibiliteCours, (),
                      (Ident, Genre, NumeroCours, PlaceDebut, PlaceFin, DomaineDisponibilite, Persistance))

class TXiDisponibiliteCours_Base : public TXiClientServeur<TypeDisponibiliteCours> {
 public:
  explicit TXiDisponibiliteCours_Base(TXiCours* cours);
  void DeclarerReferencements() override;

  TXiCours* FCours;
  TIndexComparaison<TypeDisponibiliteCours>* FIndexCours;       // 1
  TIndexComparaison<TypeDisponibiliteCours>* FIndexCoursGenre;  // 2
};

class TXiDisponibiliteCours : public TXiDisponibiliteCours_Base {
 public:
  using TXiDisponibiliteCours_Base::TXiDisponibiliteCours_Base;
  // Stored in the base.
  void InitialiserArticle(TypeDisponibiliteCours& record) override;

  std::vector<uint32_t> GetDisponibilitesDuCours(uint32_t cours);
  std::vector<uint32_t> GetDisponibilitesDuCoursSelonGenre(uint32_t cours, TypeGenreDisponibilite genre);
};

}  // namespace kc
