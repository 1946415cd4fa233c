#pragma once
// The rights of a user on a protected course. One rule decides
// (EstAutoriseAuCours, on the current course of the course table); the other
// forms call it.
//
// A protected course (Protection = AccesProtege) is open to a user copy whose
// user administers the current data server, to the user copy that owns it,
// to a party (user copy or group copy) holding a protection record of the
// course (kept on the parent of a child course), and to a user whose group on
// the current data server has a copy holding one. A free course is open to
// every party but number 0. Unlike rooms, a simulation changes nothing.

#include <cstdint>

#include "model/Administres.h"

namespace kc {

class TBaseXiKC;

// Whether the party may change the current course of the course table:
// never for number 0 (whatever the course); always for a free course; for a user copy, when its
// user administers the current data server or the copy owns the course; for
// any party, when a protection record of (the parent of a child course, or
// the course itself, the party) exists; for a user copy, when the group copy
// of its user's group on the current data server holds one. Only a user copy
// is compared with the owner: the owner is a user copy, and a group copy
// that bears the same number is another party. No cursor moves. A missing
// current course raises EExceptionArticleInexistant.
bool EstAutoriseAuCours(TBaseXiKC* ABaseXi, const TypeAdministre& AAdministre);

// True when the course exists, is protected and the connected user's copy is
// not authorised. A missing or free course answers false. No cursor moves.
bool AccesCoursInterdit(TBaseXiKC* ABaseXi, uint32_t ANumeroCours);
// The same for the current course of the course table; false for a free
// course, EExceptionArticleInexistant when there is no current course.
bool AccesCoursCourantInterdit(TBaseXiKC* ABaseXi);
// Not EstAutoriseAuCours for the course and the user copy, except that a
// free course is never forbidden (copy 0 included). The course cursor is left where it was; an unknown course raises
// EExceptionArticleInexistant.
bool AccesCoursInterditPour(TBaseXiKC* ABaseXi, uint32_t ANumeroCours, uint32_t ANumeroCopieUtilisateur);

}  // namespace kc
