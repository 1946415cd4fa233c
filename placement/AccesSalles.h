#pragma once
// The access of the current user to a protected room (protected courses:
// SupTestsCours.h), the one container of a resource, and the marking of the
// weeks of changed courses.
//
// A room is protected when its Protection is AccesProtege; a protected room
// is open to its owner, to the administrators of the current data server, to
// the users and groups that hold an access record for it, and to the users
// whose group on the current data server holds one. During a simulation no
// room is forbidden.

#include <cstdint>
#include <span>
#include <vector>

#include "model/Administres.h"
#include "model/Domaine.h"
#include "model/Ressources.h"

namespace kc {

class TBaseXiKC;

// True when the resource exists, the base runs no simulation and the current
// user may not use it (SalleInterditeUtilisateurCourant).
bool AccesSalleInterdit(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource);
// Not AccesSalleAutorise for the current user's copy.
bool SalleInterditeUtilisateurCourant(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource);
// Whether the reference (a user copy or a group copy) may use the resource:
// true for anything but a protected room; for a user, false when the copy
// does not exist, true when the user administers the current data server;
// true for the owner, for an access record of the reference, and for a user
// whose group on the current data server has a copy with an access record.
// The resource must exist (EExceptionArticleInexistant).
bool AccesSalleAutorise(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource, const TypeAdministre& AReference);
// An access record of exactly (the resource's genre, the resource, the
// reference) exists.
bool ExisteAccesRessource(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource, const TypeAdministre& AReference);

// True when the resource is the member (second resource of a relation) of
// exactly one resource of genre AGenre other than itself, given back in
// AConteneur (0 otherwise).
bool ConteneurUniqueDeRessource(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource, TypeGenreRessource AGenre,
                                uint32_t& AConteneur);

// The users (AGenre User) or groups (AGenre Grp) holding an access record for
// the resource, in the order of the access index; empty for a number without
// resource.
std::vector<uint32_t> UtilisateursAutorisesRessource(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource,
                                                     TypeGenreAdministre AGenre);
// The access record of (the resource, the reference); 0 when there is none.
uint32_t NumeroAccesRessource(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource, const TypeAdministre& AReference);

// --- tracking of the resources whose timetable changed, for the published
// pages. A change adds weeks to the DomaineModifie of the resources linked to
// the changed relation's resource, through the base's resource service.

// Which weeks a tracking marks: those of the current course relation
// (RelationEntiere), or those weeks within Domaine.
struct TypeRequeteSuivi {
  bool RelationEntiere = true;
  TypeDomaine Domaine;
};

// The base's configuration asks for the tracking (GetSuiviModificationPageHTML).
bool SuiviModificationsActif(TBaseXiKC* ABaseXi);
// With the current course relation and its resource current: the request's
// weeks W are added to DomaineModifie of each resource linked to the current
// resource over W's dates (links of the same parent resource), when the
// tracking is on. A failed service call skips that resource only.
void MarquerRessourcesModifiees(TBaseXiKC* ABaseXi, const TypeRequeteSuivi& ARequete);
// For the current course, when AForcer or it is placed: the same for each
// of its relations whose weeks meet its DomaineCours.
void MarquerRessourcesDuCoursCourant(TBaseXiKC* ABaseXi, const TypeRequeteSuivi& ARequete, bool AForcer);
// The course made current, then MarquerRessourcesDuCoursCourant; the
// course's cursor comes back.
void MarquerRessourcesDuCours(TBaseXiKC* ABaseXi, uint32_t ANumeroCours, const TypeRequeteSuivi& ARequete,
                              bool AForcer);
// The relation, its course and its resource made current; when all exist
// and (AForcer or the course is placed), MarquerRessourcesModifiees. The
// cursors come back.
void MarquerRessourcesDeLaRelation(TBaseXiKC* ABaseXi, uint32_t ANumeroRelation, const TypeRequeteSuivi& ARequete,
                                   bool AForcer);
// Records the weeks of the courses' relations as modified weeks of the
// resources they bear on: MarquerRessourcesDuCours for each, whole relations,
// placed courses only.
void MarquerDomainesModifiesDesCours(TBaseXiKC* ABaseXi, std::span<const uint32_t> ACours);
// The current course is not a parent and its state is Impose.
bool EstCoursVerrouilleNonPere(TBaseXiKC* ABaseXi);

}  // namespace kc
