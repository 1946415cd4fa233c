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

#include "model/Administres.h"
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

// Records the weeks of the courses as modified weeks of their resources, for
// the published pages. The tracking of modifications is not built yet: this
// does nothing, and is the one place where it will be done.
void MarquerDomainesModifiesDesCours(TBaseXiKC* ABaseXi, std::span<const uint32_t> ACours);

}  // namespace kc
