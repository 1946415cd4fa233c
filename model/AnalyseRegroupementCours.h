#pragma once
// Whether courses may be gathered under one parent course: simple courses
// and children of one parent that differ by nothing a family must share.
// The family a set joins is the set with the other children of its common
// parent.

#include <cstdint>
#include <span>

namespace kc {

class TBaseXiKC;

// The word AnalyserRegroupementCours answers: exactly Possible when the
// courses may be gathered, else the reasons found.
enum TypeAnalyseRegroupement : uint32_t {
  ARC_Possible = 1,
  ARC_AucunCoursSimple = 2,            // no simple course among them
  ARC_PeresDifferents = 4,             // children of different parents, or a parent among them
  ARC_PlacementDifferent = 8,          // mobility or splitting mode
  ARC_SemainesCommunes = 16,           // course weeks overlap (unless the first is Superposable)
  ARC_SemainesInsuffisantes = 32,      // a mobile family with fewer potential weeks than sessions
  ARC_RegroupementDifferent = 64,      // NumeroRegroupement
  ARC_ProprietaireDifferent = 128,
  ARC_ProtectionDifferente = 256,      // protection or access lists
  ARC_ExportDifferent = 512,
  ARC_DisponibilitesDifferentes = 1024,  // wishes and unavailabilities
  ARC_LiensInterdits = 2048,           // a course with an oral
  ARC_CoursInvalides = 4096,           // fewer than two, a missing course, a course kept only locally
  ARC_MatiereOuDureeDifferente = 8192,
};

// The analysis of the set (order does not matter, repeats count once):
// ANumeroPere receives the common parent of its children (0 when none, or
// when they have different parents). Checks bearing on the protection and
// the availabilities look at a child's parent, which holds them. Reads
// only; no cursor moves.
uint32_t AnalyserRegroupementCours(TBaseXiKC* ABase, std::span<const uint32_t> ACours, uint32_t& ANumeroPere);

}  // namespace kc
