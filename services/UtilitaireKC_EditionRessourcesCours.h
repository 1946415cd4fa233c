#pragma once
// The weeks on which a resource could take part in a course, or a subject be
// given to it, without a conflict the caller does not accept. The course is
// evaluated at its own place as it stands and as it would be after the
// change; the change is made in a transaction of the base that is always
// rolled back, so nothing is written or broadcast.

#include <cstdint>
#include <memory>
#include <vector>

#include "model/Domaine.h"
#include "model/services/Commun_idl.h"

namespace kc {

class TBaseXiKC;
class TDiagnosticPlace;
class TEvaluation;

class TUtilitaireKCEditionRessourcesCours {
 public:
  TUtilitaireKCEditionRessourcesCours() = delete;

  // --- the three evaluations of the course at its own place, on the weeks
  // ADomaine. Each recreates ADiagnostic on those weeks, fills it with the
  // diagnosis of the course's place, and answers the evaluation, which the
  // diagnosis's elements point into (keep it while they are read).

  // The course as it stands; null, and the diagnosis left alone, for a
  // missing course.
  static std::unique_ptr<TEvaluation> EvaluerCours(TBaseXiKC* ABaseXi, uint32_t ANumeroCours,
                                                   const TypeDomaine& ADomaine, TDiagnosticPlace& ADiagnostic);
  // The course as it stands at place APlace, placed there or not (a course
  // to place again); null for a missing course.
  static std::unique_ptr<TEvaluation> EvaluerCoursALaPlace(TBaseXiKC* ABaseXi, uint32_t ANumeroCours, int32_t APlace,
                                                           const TypeDomaine& ADomaine,
                                                           TDiagnosticPlace& ADiagnostic);
  // The course with resource ARessource on all weeks (and, for a grouping,
  // its members), the relation ANumeroRelationRemplacee (0: none) deleted.
  static std::unique_ptr<TEvaluation> EvaluerCoursAvecRessource(TBaseXiKC* ABaseXi, uint32_t ANumeroCours,
                                                                uint32_t ARessource,
                                                                uint32_t ANumeroRelationRemplacee,
                                                                const TypeDomaine& ADomaine,
                                                                TDiagnosticPlace& ADiagnostic);
  // The course with subject AMatiere.
  static std::unique_ptr<TEvaluation> EvaluerCoursAvecMatiere(TBaseXiKC* ABaseXi, uint32_t ANumeroCours,
                                                              uint32_t AMatiere, const TypeDomaine& ADomaine,
                                                              TDiagnosticPlace& ADiagnostic);

  // The resource and, for a grouping (genre Groupe), the resources it groups.
  static std::vector<uint32_t> RessourcesAjoutees(TBaseXiKC* ABaseXi, uint32_t ARessource);

  // The weeks of ADomaineDeRecherche on which resource ANumeroRessource is
  // free to take part in the course (in place of the relation
  // ANumeroRelationCoursRemplacee, 0 for none): for a parent, the union of
  // the answers for its children. The weeks on which the resource already
  // takes part in the course outside that relation are never free. For a
  // placed course, a week is lost when the addition leaves an occupation
  // symptom on any resource (accepted or not), or a symptom the parameters
  // do not accept on the resource (or, for a grouping, its members: only the
  // symptoms they did not have before); a room on a site, while the site
  // constraint is active and no site symptom is accepted, also loses the
  // weeks where it brings new site symptoms.
  static TypeDomaine DomaineLibertePourRessourceDansCours(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource,
                                                          uint32_t ANumeroRelationCoursRemplacee,
                                                          const TypeParametresDiagnostic& AParametresDiagnostic,
                                                          const TypeDomaine& ADomaineDeRecherche,
                                                          uint32_t ANumeroCours);
  // The weeks of ADomaineDeRecherche on which subject ANumeroMatiere could be
  // the course's: empty for a parent; for a placed course, less the weeks of
  // any occupation symptom and of the subject symptoms (course
  // unavailabilities and wishes, incompatible subjects, hour limits of a
  // subject) the parameters do not accept, once the subject is given.
  static TypeDomaine DomaineLibertePourMatiereDansCours(TBaseXiKC* ABaseXi, uint32_t ANumeroMatiere,
                                                        const TypeParametresDiagnostic& AParametresDiagnostic,
                                                        const TypeDomaine& ADomaineDeRecherche,
                                                        uint32_t ANumeroCours);
};

}  // namespace kc
