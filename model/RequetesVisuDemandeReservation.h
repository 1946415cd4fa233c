/*
 * Gathers in one object the tables, time settings and other queries meant for showing booking
 * requests; its constructor copies the pointers into public fields and does nothing else.
 */
#pragma once
// The display query of room booking requests: it holds what the data-model
// root gives it (no operation reads it yet).

#include "model/BaseXi.h"
#include "model/RequetesVisu.h"

namespace kc {

// Declaring these classes is enough because the header only stores pointers to them. Code that
// calls through a field must include the header of that class; the base class, by contrast, has to
// be complete here.
class TParametresLibelleHeure;
class TParametresTemps;
class TRequetesAdministreUtilisateur;
class TRequetesCours;
class TRequetesDemandeReservation;
class TRequetesFamille;
class TRequetesParametresTemps;
class TRequetesVisuClasse;
class TRequetesVisuFamille;
class TRequetesVisuGroupe;
class TRequetesVisuProfesseur;
class TRequetesVisuSalle;
class TXiCopieGroupeUtilisateur;
class TXiCopieUtilisateur;
class TXiDemandeReservation;
class TXiDemandeReservationHistoriqueCours;
class TXiPeriode;
class TXiRelationCours;
class TXiRelationDemandeReservationDestinataire;
class TXiRelationDemandeReservationHistoriqueCoursRessource;
class TXiRessource;

// The pointers are plain and no destructor here deletes them, so the objects stay the property of
// whoever made them and must outlive any use through this class.
class TRequetesVisuDemandeReservation : public TRequetesVisu {
 public:
  // Pointers are stored as given, with no test for null. Each parameter has its own pointer type,
  // so two swapped arguments do not compile. The initialisers follow the order of the fields,
  // which is the order C++ uses whatever the list says; a new field goes at the same place in
  // both.
  TRequetesVisuDemandeReservation(
      TXiDemandeReservation* demandes, TXiRelationDemandeReservationDestinataire* destinataires,
      TXiCopieGroupeUtilisateur* copiesGroupes, TXiCopieUtilisateur* copies, TXiRelationCours* relationsCours,
      TXiDemandeReservationHistoriqueCours* historiques,
      TXiRelationDemandeReservationHistoriqueCoursRessource* ressourcesHistoriques, TXiPeriode* periodes,
      TXiRessource* ressources, TParametresTemps* temps, TParametresLibelleHeure* libellesHeure,
      TRequetesParametresTemps* requetesTemps, TRequetesAdministreUtilisateur* requetesAdministre,
      TRequetesCours* requetesCours, TRequetesDemandeReservation* requetesDemandes,
      TRequetesFamille* requetesFamille, TRequetesVisuGroupe* visuGroupe, TRequetesVisuClasse* visuClasse,
      TRequetesVisuSalle* visuSalle, TRequetesVisuProfesseur* visuProfesseur, TRequetesVisuFamille* visuFamille)
      : FDemandes(demandes), FDestinataires(destinataires), FCopiesGroupes(copiesGroupes), FCopies(copies),
        FRelationsCours(relationsCours), FHistoriques(historiques), FRessourcesHistoriques(ressourcesHistoriques),
        FPeriodes(periodes), FRessources(ressources), FTemps(temps), FLibellesHeure(libellesHeure),
        FRequetesTemps(requetesTemps), FRequetesAdministre(requetesAdministre), FRequetesCours(requetesCours),
        FRequetesDemandes(requetesDemandes), FRequetesFamille(requetesFamille), FVisuGroupe(visuGroupe),
        FVisuClasse(visuClasse), FVisuSalle(visuSalle), FVisuProfesseur(visuProfesseur), FVisuFamille(visuFamille) {}

  // None of the fields has a default value: a further constructor would have to set each of them,
  // or it would hold an indeterminate pointer.
  TXiDemandeReservation* FDemandes;
  TXiRelationDemandeReservationDestinataire* FDestinataires;
  TXiCopieGroupeUtilisateur* FCopiesGroupes;
  TXiCopieUtilisateur* FCopies;
  TXiRelationCours* FRelationsCours;
  TXiDemandeReservationHistoriqueCours* FHistoriques;
  TXiRelationDemandeReservationHistoriqueCoursRessource* FRessourcesHistoriques;
  TXiPeriode* FPeriodes;
  TXiRessource* FRessources;
  TParametresTemps* FTemps;
  TParametresLibelleHeure* FLibellesHeure;
  TRequetesParametresTemps* FRequetesTemps;
  TRequetesAdministreUtilisateur* FRequetesAdministre;
  TRequetesCours* FRequetesCours;
  TRequetesDemandeReservation* FRequetesDemandes;
  TRequetesFamille* FRequetesFamille;
  TRequetesVisuGroupe* FVisuGroupe;
  TRequetesVisuClasse* FVisuClasse;
  TRequetesVisuSalle* FVisuSalle;
  TRequetesVisuProfesseur* FVisuProfesseur;
  TRequetesVisuFamille* FVisuFamille;
};

}  // namespace kc
