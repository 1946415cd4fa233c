/*
 * Answers questions on booking requests by joining them to their recipients, answers, courses and
 * history. Weeks are handled as domains, where * keeps the common weeks and - removes some:
 * answered weeks are taken from the requested ones, and locked weeks are then left out of what may
 * still be assigned. The permission checks fill a set of reasons, and the state change check fills
 * a list of problems. These methods only read the tables; acting on the answers is left to the
 * caller.
 */
#include "model/RequetesDemandesReservation.h"

#include "core/xi/Listes.h"

namespace kc {

using E = TypeEtatDemandeReservation;
using R = TypeRaisonRefusDemande;

TRequetesDemandeReservation::TRequetesDemandeReservation(
    TXiRessource* ressources, TXiDemandeReservation* demandes,
    TXiRelationDemandeReservationSalleInitiale* sallesInitiales,
    TXiRelationDemandeReservationDestinataire* destinataires, TXiDemandeReservationHistoriqueCours* historiques,
    TXiRelationDemandeReservationHistoriqueCoursRessource* ressourcesHistoriques,
    TXiRelationDemandeReservationRelationCours* reponses, TXiCopieUtilisateur* copies, TXiCours* cours,
    TXiRelationCours* relationsCours, TXiRelationDemandeReservationSousFamille* sousFamilles, TParametresTemps* temps,
    TRequetesAdministreUtilisateur* requetesAdministre, TRequetesParametresTemps* requetesTemps,
    TRequetesCours* requetesCours)
    : FRessources(ressources),
      FDemandes(demandes),
      FSallesInitiales(sallesInitiales),
      FDestinataires(destinataires),
      FHistoriques(historiques),
      FRessourcesHistoriques(ressourcesHistoriques),
      FReponses(reponses),
      FCopies(copies),
      FCours(cours),
      FRelationsCours(relationsCours),
      FSousFamilles(sousFamilles),
      FTemps(temps),
      FRequetesTemps(requetesTemps),
      FRequetesAdministre(requetesAdministre),
      FRequetesCours(requetesCours) {}

uint32_t TRequetesDemandeReservation::GetHistoriqueDeDemande(uint32_t demande) {
  TypeDemandeReservationHistoriqueCours cle;
  // Only the request number is set in the key; the index is searched on it and yields 0 when
  // nothing matches.
  cle.NumeroDemande = demande;
  return FHistoriques->FIndexDemande->ChercherNumero(cle);
}

std::vector<uint32_t> TRequetesDemandeReservation::GetRelationsHistoriqueRessourcesDemande(
    uint32_t demande, TypeEnsembleGenresRessource genres) {
  const uint32_t historique = GetHistoriqueDeDemande(demande);
  if (historique == 0) return {};
  // The result holds the numbers of the links, not of the resources; the resource is read only to
  // test its genre.
  TypeEnsembleCardinal r;
  for (uint32_t n : FRessourcesHistoriques->GetRelationsDeHistorique(historique))
    if (genres.Contient(FRessources->GetGenre(FRessourcesHistoriques->Donnees(n)->NumeroRessource))) r.Add(n);
  return r.Items();
}

std::vector<uint32_t> TRequetesDemandeReservation::GetSallesInitialesDemande(uint32_t demande) {
  TypeEnsembleCardinal r;
  // Unlike the history query above, this one returns the resource numbers themselves, so a room
  // appears without its link.
  for (uint32_t n : FSallesInitiales->GetRelationsDeDemande(demande))
    r.Add(FSallesInitiales->Donnees(n)->NumeroRessource);
  return r.Items();
}

TypeDomaine TRequetesDemandeReservation::GetDomaineAffecteDemande(uint32_t demande) {
  TypeDomaine d;
  for (uint32_t n : FReponses->GetRelationsCoursDeDemande(demande)) {
    TypeRelationCours rc;
    // An answer whose course relation can no longer be read counts for no weeks, which leaves its
    // weeks unanswered.
    if (!FRelationsCours->LireArticle(FReponses->Donnees(n)->NumeroRelationCours, rc)) continue;
    // The course is the one named by the relation, not by the request. A course on weeks 1 to 10
    // with a relation on weeks 5 to 20 adds weeks 5 to 10.
    d.AjouterDomaine(FCours->GetDomaine(rc.NumeroCours) * rc.DomaineRelation);
  }
  return d;
}

TypeDomaine TRequetesDemandeReservation::GetDomaineNonAffecteDemande(uint32_t demande) {
  TypeDemandeReservation d;
  FDemandes->LireArticleExistant(demande, d);
  if (d.NumeroCours == 0) return TypeDomaine();
  // With a course on weeks 1 to 20, a request for weeks 10 to 30 and answers on weeks 10 to 14,
  // weeks 15 to 20 remain.
  return (FCours->GetDomaine(d.NumeroCours) * d.DomaineDemande) - GetDomaineAffecteDemande(demande);
}

TypeDomaine TRequetesDemandeReservation::GetDomaineDemandeAAffecter(TypeDomaine domaine, uint32_t demande) {
  // For weeks 10 to 20 with 10 to 12 locked and 11 to 15 unanswered, the result is weeks 13 to 15.
  return (domaine - FTemps->GetDomaineVerrouillage()) * GetDomaineNonAffecteDemande(demande);
}

std::vector<uint32_t> TRequetesDemandeReservation::GetDemandesDeCours(uint32_t cours, TypeDomaine domaine,
                                                                      bool avecPere, bool dansDomaineCours,
                                                                      bool premiereSeulement) {
  TypeCours c;
  if (!FCours->LireArticle(cours, c)) return {};
  TypeEnsembleCardinal r;
  // True when the search ends (the first request found, when asked).
  auto parcourir = [&](uint32_t coursDemandes) {
    for (uint32_t n : FDemandes->GetDemandesDuCours(coursDemandes)) {
      TypeDomaine d = FDemandes->Donnees(n)->DomaineDemande * domaine;
      // c stays the course first asked about, even while its parent's requests are walked. A child
      // on weeks 1 to 5 therefore drops a parent's request for weeks 6 to 10.
      if (dansDomaineCours) d = d * c.DomaineCours;
      if (d.EstVide()) continue;
      r.Add(n);
      if (premiereSeulement) return true;
    }
    return false;
  };
  // The search of the course itself must come first: it returns true only when a single request
  // was wanted and found, and the parent is then left out.
  if (!parcourir(cours) && avecPere && c.ParenteCours == TypeParenteCours::CoursFils)
    if (const uint32_t pere = FRequetesCours->GetCoursPere(cours)) parcourir(pere);
  return r.Items();
}

TypeRaisonsRefusDemande TRequetesDemandeReservation::VerifierDestinataire(
    std::span<const TypeAdministre> destinataires, TypeEtatDemandeReservation etat, uint32_t copie) {
  // Users and groups are kept apart because their numbers are compared with different fields: the
  // user copy's number for one, the copy's group for the other.
  TypeEnsembleCardinal utilisateurs, groupes;
  for (const TypeAdministre& a : destinataires) {
    if (a.Genre == TypeGenreAdministre::User) utilisateurs.Add(a.NumeroAdministre);
    if (a.Genre == TypeGenreAdministre::Grp) groupes.Add(a.NumeroAdministre);
  }
  TypeCopieUtilisateur c;
  FCopies->LireArticleExistant(copie, c);
  TypeRaisonsRefusDemande raisons;
  // The administrator test takes the original user's number, while the recipient test takes the
  // copy's. Being an administrator lifts only this reason; a request already processed is still
  // refused.
  if (!TRequetesAdministreUtilisateur::EstAdministrateurServeurCourant(c.NoOriginal) &&
      !utilisateurs.Contains(copie) && !groupes.Contains(c.NoCopieGroupe))
    raisons.Inclure(R::rrd_NonDestinataire);
  if (etat != E::tdrDemandeAttente) raisons.Inclure(R::rrd_DejaTraitee);
  return raisons;
}

bool TRequetesDemandeReservation::PeutTraiterDemandesAvecRaisons(int32_t mode, std::span<const uint32_t> demandes,
                                                                 uint32_t professeur, uint32_t copie,
                                                                 TypeRaisonsRefusDemande& raisons) {
  // Emptied before the mode is checked, so an unknown mode returns false with no reason. The same
  // happens when no request can be read; callers must rely on the returned value, not on an empty
  // set.
  raisons = TypeRaisonsRefusDemande();
  if (mode != 0 && mode != 1) return false;
  const TypeEnsembleGenresAdministre tousGenres{TypeGenreAdministre::Grp, TypeGenreAdministre::User};
  for (uint32_t n : demandes) {
    TypeDemandeReservation d;
    if (!FDemandes->LireArticle(n, d)) continue;
    if (mode == 0) {
      // The requester's genre decides which number is compared: the teacher's for ddrProfesseur,
      // the user copy's for ddrUtilisateur.
      const bool autreDemandeur =
          (d.GenreDemandeur == TypeDemandeurDemandeReservation::ddrProfesseur && d.NumeroDemandeur != professeur) ||
          (d.GenreDemandeur == TypeDemandeurDemandeReservation::ddrUtilisateur && d.NumeroDemandeur != copie);
      if (autreDemandeur) raisons.Inclure(R::rrd_NonDemandeur);
      if (d.EtatDemande != E::tdrDemandeAttente) raisons.Inclure(R::rrd_DejaTraitee);
    } else {
      // The assignment replaces the earlier reasons, so in this mode each request is judged alone,
      // and a refusal reports the reasons of the last request read.
      raisons = VerifierDestinataire(FDestinataires->GetDestinatairesDeDemande(n, tousGenres), d.EtatDemande, copie);
    }
    // One acceptable request is enough, and those after it are not examined.
    if (raisons.Vide()) return true;
  }
  return false;
}

void TRequetesDemandeReservation::VerifierChangementEtatDemandes(std::span<const uint32_t> demandes,
                                                                 TypeEtatDemandeReservation nouvelEtat, bool force,
                                                                 TypeResultatChangementEtatDemandes& resultats) {
  using RC = TypeResultatChangementEtatDemande;
  // The results carry no request number, so a caller needing to know which request failed has to
  // pass them one at a time.
  resultats.clear();
  for (uint32_t n : demandes) {
    TypeDemandeReservation d;
    if (!FDemandes->LireArticle(n, d)) continue;
    const bool avecReponse = !FReponses->GetRelationsCoursDeDemande(n).empty();
    // force lifts this cancellation check only; the validation checks below apply regardless.
    if (!force && nouvelEtat == E::tdrDemandeAnnulee && avecReponse)
      resultats.push_back(RC::ece_ErreurAnnulation_SallePresenteReponse);
    if (nouvelEtat != E::tdrDemandeValidee) continue;
    TypeCours c;
    // When the course cannot be read, the placement checks are skipped but the room check below
    // still runs.
    if (FCours->LireArticle(d.NumeroCours, c)) {
      if (c.ParenteCours != TypeParenteCours::CoursPere) {
        // A place equal to the grid's number of places is taken as not placed: with 100 places, a
        // Place of 100 is reported.
        if (c.Place == FTemps->GetNombrePlacesGrille()) resultats.push_back(RC::ece_ErreurValidation_CoursNonPlacer);
      } else {
        // A parent is judged through its children, and each failing child adds its own entry, so
        // the same result can appear several times for one request.
        for (uint32_t f : FRequetesCours->GetCoursFils(d.NumeroCours)) {
          TypeCours fils;
          if (!FCours->LireArticle(f, fils)) continue;
          const bool nonPlace = fils.Etat == TypeEtatCours::EnEchec || fils.Etat == TypeEtatCours::APoser ||
                                fils.Etat == TypeEtatCours::NonPlacable;
          // An unplaced child matters only if its potential weeks meet the requested ones: a child
          // on weeks 1 to 5 does not block a request for weeks 6 to 10.
          if (nonPlace && !fils.DomainePotentiel.EstDisjoint(d.DomaineDemande))
            resultats.push_back(RC::ece_ErreurValidation_CoursNonPlacer);
        }
      }
    }
    // Added on top of any placement problem, so one request can yield both kinds of result.
    if (!avecReponse) resultats.push_back(RC::ece_ErreurValidation_AucuneSalle);
  }
}

}  // namespace kc
