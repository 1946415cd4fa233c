#pragma once
// Whether anything in a base still names a user copy or a group copy
// (owner, creator or last modifier of a course, requester, processor,
// transferor or recipient of a booking request), asked before deleting it.

#include <cstdint>

#include "model/BaseXi.h"
#include "model/Cursus.h"
#include "model/Eleves.h"
#include "model/Familles.h"
#include "model/ListesReference.h"
#include "model/ModelesCours.h"
#include "model/RelationsDemandesReservation.h"

namespace kc {

class TRequetesAdministre : public TRequetesXi {
 public:
  TRequetesAdministre(TXiMatiere* matieres, TXiRessource* ressources, TXiEleve* eleves, TXiCours* cours,
                      TXiDemandeReservation* demandes, TXiRelationDemandeReservationDestinataire* destinataires,
                      TXiCopieUtilisateur* copies, TXiCalendrier* calendriers, TXiCursus* cursus,
                      TXiFamille* familles, TXiModeleCours* modeles, TXiModule* modules)
      : FMatieres(matieres),
        FRessources(ressources),
        FEleves(eleves),
        FCours(cours),
        FDemandes(demandes),
        FDestinataires(destinataires),
        FCopies(copies),
        FCalendriers(calendriers),
        FCursus(cursus),
        FFamilles(familles),
        FModeles(modeles),
        FModules(modules) {}

  // The user copy owns a subject, resource, student, course, calendar,
  // curriculum, family, course model or module (tried in that order).
  bool EstProprietaire(uint32_t copie);
  // A course names it as creator or last modifier, a booking request as
  // processor, requester or transferor, or it is a request's recipient.
  bool EstIntervenant(uint32_t copie);
  bool EstUtilise(uint32_t copie) { return EstProprietaire(copie) || EstIntervenant(copie); }
  bool UtilisateurSupprimable(uint32_t copie) { return !EstUtilise(copie); }
  bool EstGroupeDestinataire(uint32_t groupe);
  // No user copy belongs to the group and no request names it.
  bool GroupeSupprimable(uint32_t groupe);

  TXiMatiere* FMatieres;
  TXiRessource* FRessources;
  TXiEleve* FEleves;
  TXiCours* FCours;
  TXiDemandeReservation* FDemandes;
  TXiRelationDemandeReservationDestinataire* FDestinataires;
  TXiCopieUtilisateur* FCopies;
  TXiCalendrier* FCalendriers;
  TXiCursus* FCursus;
  TXiFamille* FFamilles;
  TXiModeleCours* FModeles;
  TXiModule* FModules;
};

}  // namespace kc
