#pragma once
// The questions the booking service asks of room booking requests: who may
// process a request, which requests a course has, which weeks are still
// unanswered, and whether a change of state is allowed.

#include <cstdint>
#include <span>
#include <vector>

#include "core/base/EnumSet.h"
#include "model/Administres.h"
#include "model/BaseXi.h"
#include "model/ParametresTemps.h"
#include "model/RelationsDemandesReservation.h"
#include "model/RequetesCours.h"
#include "model/SemaineEtPlace.h"

namespace kc {

// Why a user may not act on a request: bit n for value n (raw values 1, 2,
// 4). The empty set: the user may act.
enum class TypeRaisonRefusDemande : uint8_t { rrd_NonDestinataire, rrd_DejaTraitee, rrd_NonDemandeur };
BOOST_DESCRIBE_ENUM(TypeRaisonRefusDemande, rrd_NonDestinataire, rrd_DejaTraitee, rrd_NonDemandeur)
using TypeRaisonsRefusDemande = EnumSet<TypeRaisonRefusDemande, 0, 2>;

enum class TypeResultatChangementEtatDemande : uint8_t {
  ece_ErreurAnnulation_SallePresenteReponse, ece_ErreurValidation_CoursNonPlacer, ece_ErreurValidation_AucuneSalle
};
BOOST_DESCRIBE_ENUM(TypeResultatChangementEtatDemande, ece_ErreurAnnulation_SallePresenteReponse,
                    ece_ErreurValidation_CoursNonPlacer, ece_ErreurValidation_AucuneSalle)
using TypeResultatChangementEtatDemandes = std::vector<TypeResultatChangementEtatDemande>;

class TRequetesDemandeReservation : public TRequetesXi {
 public:
  TRequetesDemandeReservation(TXiRessource* ressources, TXiDemandeReservation* demandes,
                              TXiRelationDemandeReservationSalleInitiale* sallesInitiales,
                              TXiRelationDemandeReservationDestinataire* destinataires,
                              TXiDemandeReservationHistoriqueCours* historiques,
                              TXiRelationDemandeReservationHistoriqueCoursRessource* ressourcesHistoriques,
                              TXiRelationDemandeReservationRelationCours* reponses, TXiCopieUtilisateur* copies,
                              TXiCours* cours, TXiRelationCours* relationsCours,
                              TXiRelationDemandeReservationSousFamille* sousFamilles, TParametresTemps* temps,
                              TRequetesAdministreUtilisateur* requetesAdministre,
                              TRequetesParametresTemps* requetesTemps, TRequetesCours* requetesCours);

  // The request's first course-history record; 0 when none.
  uint32_t GetHistoriqueDeDemande(uint32_t demande);
  // The links of that record whose resource genre is in the set, ascending;
  // empty without record.
  std::vector<uint32_t> GetRelationsHistoriqueRessourcesDemande(uint32_t demande, TypeEnsembleGenresRessource genres);
  std::vector<uint32_t> GetSallesInitialesDemande(uint32_t demande);
  // The union, over the course relations answering the request, of the
  // relation's course's weeks x the relation's weeks.
  TypeDomaine GetDomaineAffecteDemande(uint32_t demande);
  // (The course's weeks x the weeks asked) minus the answered weeks; empty
  // for a request naming no course. EExceptionArticleInexistant for no
  // request.
  TypeDomaine GetDomaineNonAffecteDemande(uint32_t demande);
  // (domaine minus the locked weeks) x the unanswered weeks.
  TypeDomaine GetDomaineDemandeAAffecter(TypeDomaine domaine, uint32_t demande);
  // The course's requests asking for some of the weeks (cut to the
  // course's weeks when asked), then, with the parent, those of a child's
  // parent; ascending. The first found only when asked.
  std::vector<uint32_t> GetDemandesDeCours(uint32_t cours, TypeDomaine domaine, bool avecPere,
                                           bool dansDomaineCours, bool premiereSeulement);

  // Not among the recipients (unless the user administers the current data
  // server), already processed. EExceptionArticleInexistant for no user
  // copy.
  TypeRaisonsRefusDemande VerifierDestinataire(std::span<const TypeAdministre> destinataires,
                                               TypeEtatDemandeReservation etat, uint32_t copie);
  // Mode 0 (as requester) or 1 (as recipient), the requests read in order
  // (missing ones skipped) until one passes. Mode 0 keeps the reasons from
  // request to request, so a reason found once stays. Any other mode:
  // False.
  bool PeutTraiterDemandesAvecRaisons(int32_t mode, std::span<const uint32_t> demandes, uint32_t professeur,
                                      uint32_t copie, TypeRaisonsRefusDemande& raisons);
  bool PeutTraiterDemandes(int32_t mode, std::span<const uint32_t> demandes, uint32_t professeur, uint32_t copie) {
    TypeRaisonsRefusDemande raisons;
    return PeutTraiterDemandesAvecRaisons(mode, demandes, professeur, copie, raisons);
  }
  // One result per problem found over the existing requests, in order.
  void VerifierChangementEtatDemandes(std::span<const uint32_t> demandes, TypeEtatDemandeReservation nouvelEtat,
                                      bool force, TypeResultatChangementEtatDemandes& resultats);

  TXiRessource* FRessources;
  TXiDemandeReservation* FDemandes;
  TXiRelationDemandeReservationSalleInitiale* FSallesInitiales;
  TXiRelationDemandeReservationDestinataire* FDestinataires;
  TXiDemandeReservationHistoriqueCours* FHistoriques;
  TXiRelationDemandeReservationHistoriqueCoursRessource* FRessourcesHistoriques;
  TXiRelationDemandeReservationRelationCours* FReponses;
  TXiCopieUtilisateur* FCopies;
  TXiCours* FCours;
  TXiRelationCours* FRelationsCours;
  TXiRelationDemandeReservationSousFamille* FSousFamilles;
  TParametresTemps* FTemps;
  TRequetesParametresTemps* FRequetesTemps;
  TRequetesAdministreUtilisateur* FRequetesAdministre;
  TRequetesCours* FRequetesCours;
};

}  // namespace kc
