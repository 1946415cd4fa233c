// The course service: the changes of one field of courses. The weightings,
// the typology, the site and the memo change on a domain of weeks (the
// course split where needed, then compacted); the head count, the export
// status, the grouping, the respect of breaks and the roll call change on
// whole courses.
#include <functional>
#include <set>
#include <string>

#include "core/base/Exception.h"
#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/MatieresPonderations.h"
#include "model/ParametresTemps.h"
#include "model/RelationsCours.h"
#include "model/RequetesCours.h"
#include "model/SitesStatuts.h"
#include "model/services/Ponderations_idl.h"
#include "placement/ResultatsBase.h"
#include "placement/SupTestsCours.h"
#include "services/ServiceCours.h"

namespace kc {

namespace {
using P = TypeParenteCours;
using TO = TypeOperationUtilisateur;
}  // namespace

// One number field of a course, the table its values come from, and the
// value it takes.
struct TServiceCours::TypeChampCours {
  const char* Operation;
  TO Genre;
  // The new value is checked against this table before any course is read or written.
  const TCustomXi* Table;
  // A pointer to member, so that the same code can read, compare and write whichever field the
  // caller names.
  uint32_t TypeCours::*Champ;
  uint32_t Valeur;
  // Handed to VerifierArticleExiste along with the value. In this group of changes only the site
  // sets it, since 0 there means no site.
  bool ZeroAutorise = false;
  // The before-contribution weighting takes the after-contribution one
  // along when they were the same.
  uint32_t TypeCours::*Suiveur = nullptr;

  void Ecrire(TypeCours& c) const {
    // The comparison must come before the write below, which overwrites the old value it needs.
    // With 3 and 3, writing 7 gives 7 and 7; with 3 and 5, it gives 7 and 5. It is made on each
    // record written, so a child and its parent can come out differently.
    if (Suiveur && c.*Suiveur == c.*Champ) c.*Suiveur = Valeur;
    c.*Champ = Valeur;
  }
};

// Applies one change to a course and, when it is a parent, to its children first. A child passed
// here is changed alone: its parent and the other children are left to the caller. It opens no
// transaction itself, so call it inside one, or a failure midway could leave the family half
// changed.
template <class F>
void TServiceCours::PourCoursEtFils(uint32_t ANumeroCours, F&& AChanger) {
  TXiCours* cours = BaseXiKC()->XiCours();
  if (cours->EstCoursPere(ANumeroCours))
    for (uint32_t fils : BaseXiKC()->XiRelationParenteCours()->GetCoursFils(ANumeroCours))
      ModifierArticle(*cours, fils, false, AChanger);
  ModifierArticle(*cours, ANumeroCours, false, AChanger);
}

// Refuses a course only when the locked weeks cover its whole potential domain; one free week is
// enough to pass. With potential weeks 1 to 4, a lock on 1 to 3 leaves week 4 and passes, while a
// lock on 1 to 10 leaves nothing and is refused. A course with an empty potential domain is
// refused as well.
void TServiceCours::ExigerSemainesNonVerrouillees(const TypeCours& ACours) {
  if ((ACours.DomainePotentiel - BaseXiKC()->ParametresTemps()->GetDomaineVerrouillage()).EstVide())
    LeverResultat<TResultatBaseModificationHorsDomaine>();
}

// --- weightings, typology, site

void TServiceCours::PorterChampVersPeres(const TypeChampCours& AChamp, uint32_t ANumeroCours) {
  TBaseXiKC* b = BaseXiKC();
  // A loop of parenthood records must not make this run forever.
  std::set<uint32_t> vus;
  // Writes the course, then climbs from parent to parent until 0. If 12 has parent 5 and 5 has
  // none, 12 and 5 are written. If 5 pointed back to 12, the second insertion of 12 would fail and
  // end the climb, so no record is written twice.
  for (uint32_t n = ANumeroCours; n != 0 && vus.insert(n).second;) {
    ModifierArticle(*b->XiCours(), n, false, [&](TypeCours& c) { AChamp.Ecrire(c); });
    const uint32_t pere = b->RequetesCours()->GetCoursPere(n);
    // A course recorded as its own parent counts as having none.
    n = pere == n ? 0 : pere;
  }
}

// Changes one field of one course over the given weeks and returns the number that PostEtape gives
// back, which the caller should use from then on. The right, the value and the existence of the
// course are checked before the first write, all within one transaction.
uint32_t TServiceCours::ChangerChampCours(const TypeChampCours& AChamp, uint32_t ANumeroCours,
                                          const TypeDomaine& ADomaineTraitement) {
  TBaseXiKC* b = BaseXiKC();
  // Set beforehand because the early return below leaves the lambda without assigning it; the
  // caller then gets its own number back.
  uint32_t rendu = ANumeroCours;
  ExecuterEnTransaction([&] {
    ExigerDroitModifierCours();
    AChamp.Table->VerifierArticleExiste(AChamp.Valeur, AChamp.ZeroAutorise);
    TypeCours c;
    b->XiCours()->LireArticleExistant(ANumeroCours, c);
    if (c.ParenteCours != P::CoursPere) {
      // Nothing to change means no split and no closing step. The follower is not looked at
      // either: with 7 before and 5 after, asking for 7 leaves both as they are.
      if (c.*AChamp.Champ == AChamp.Valeur) return;
      PorterChampVersPeres(AChamp, CoursSurDomaine(ANumeroCours, ADomaineTraitement));
    } else if (!c.Compactabilite.Contient(TypeGenreCompactabilite::NonEvaluable)) {
      // A parent has no write of its own here: each child's piece is written first, and the climb
      // from it carries the value up. When the compactability contains NonEvaluable, this loop is
      // skipped and only PostEtape runs.
      for (uint32_t fils : b->XiRelationParenteCours()->GetCoursFils(ANumeroCours))
        PorterChampVersPeres(AChamp, CoursSurDomaine(fils, ADomaineTraitement));
    }
    rendu = PostEtape(ANumeroCours);
  });
  return rendu;
}

Intf<IResultat> TServiceCours::ChangerChampTableau(const TypeChampCours& AChamp,
                                                   std::span<const uint32_t> ATableauCours,
                                                   const TypeDomaine& ADomaineTraitement,
                                                   TCardinalDynArray& ATableauCoursDest,
                                                   TypeOptionOperationTableau AOption) {
  TypeTableauCours t;
  t.Operation = AChamp.Operation;
  t.Genre = AChamp.Genre;
  // Set by the table methods that fill a destination array, where the number returned can differ
  // from the one received. The changes on whole courses pass no such array and leave it alone.
  t.SortieSuitEntree = true;
  // The callback keeps AChamp by reference, and most callers build it as a temporary that dies at
  // the end of their call. It must therefore not be kept for use after ExecuterTableauCours
  // returns.
  return ExecuterTableauCours(t, ATableauCours, &ATableauCoursDest, AOption, [&](uint32_t n, Intf<IResultat>&) {
    return ChangerChampCours(AChamp, n, ADomaineTraitement);
  });
}

Intf<IResultat> TServiceCours::ModifierPonderationAvantApportTableau(std::span<const uint32_t> ATableauCours,
                                                                    uint32_t ANumeroPonderation,
                                                                    const TypeDomaine& ADomaineTraitement,
                                                                    TCardinalDynArray& ATableauCoursDest,
                                                                    TypeOptionOperationTableau AOption) {
  TypeChampCours champ{"ModifierPonderationAvantApportTableau", TO::TO_CoursPonderationAvantApport,
                       BaseXiKC()->XiPonderation(), &TypeCours::NumeroPonderationAvantApport, ANumeroPonderation};
  // Set by name because ZeroAutorise stands before it in the braces and keeps its default of
  // false.
  champ.Suiveur = &TypeCours::NumeroPonderationApresApport;
  return ChangerChampTableau(champ, ATableauCours, ADomaineTraitement, ATableauCoursDest, AOption);
}

Intf<IResultat> TServiceCours::ModifierPonderationApresApportTableau(std::span<const uint32_t> ATableauCours,
                                                                    uint32_t ANumeroPonderation,
                                                                    const TypeDomaine& ADomaineTraitement,
                                                                    TCardinalDynArray& ATableauCoursDest,
                                                                    TypeOptionOperationTableau AOption) {
  // No follower in this direction. Starting from 3 before and 3 after, setting the after one to 5
  // separates them, and a later change of the before one to 7 gives 7 and 5.
  return ChangerChampTableau({"ModifierPonderationApresApportTableau", TO::TO_CoursPonderationApresApport,
                              BaseXiKC()->XiPonderation(), &TypeCours::NumeroPonderationApresApport, ANumeroPonderation},
                             ATableauCours, ADomaineTraitement, ATableauCoursDest, AOption);
}

Intf<IResultat> TServiceCours::ModifierPonderationT2Tableau(std::span<const uint32_t> ATableauCours,
                                                           uint32_t ANumeroPonderation,
                                                           const TypeDomaine& ADomaineTraitement,
                                                           TCardinalDynArray& ATableauCoursDest,
                                                           TypeOptionOperationTableau AOption) {
  return ChangerChampTableau({"ModifierPonderationT2Tableau", TO::TO_CoursPonderationT2, BaseXiKC()->XiPonderation(),
                              &TypeCours::NumeroPonderationT2, ANumeroPonderation},
                             ATableauCours, ADomaineTraitement, ATableauCoursDest, AOption);
}

Intf<IResultat> TServiceCours::ModifierTypologieTableau(std::span<const uint32_t> ATableauCours,
                                                       uint32_t ANumeroTypologie,
                                                       const TypeDomaine& ADomaineTraitement,
                                                       TCardinalDynArray& ATableauCoursDest,
                                                       TypeOptionOperationTableau AOption) {
  return ChangerChampTableau({"ModifierTypologieTableau", TO::TO_CoursTypologie, BaseXiKC()->XiTypologieCours(),
                              &TypeCours::NumeroTypologie, ANumeroTypologie},
                             ATableauCours, ADomaineTraitement, ATableauCoursDest, AOption);
}

// Site 0 takes the site off the course.
Intf<IResultat> TServiceCours::ModifierSiteTableau(std::span<const uint32_t> ATableauCours, uint32_t ANumeroSite,
                                                  const TypeDomaine& ADomaineTraitement,
                                                  TCardinalDynArray& ATableauCoursDest,
                                                  TypeOptionOperationTableau AOption) {
  // The last value in the braces is ZeroAutorise, which lets site 0 through the check of the
  // value.
  return ChangerChampTableau(
      {"ModifierSiteTableau", TO::TO_CoursSite, BaseXiKC()->XiSite(), &TypeCours::NumeroSite, ANumeroSite, true},
      ATableauCours, ADomaineTraitement, ATableauCoursDest, AOption);
}

// --- memo

uint32_t TServiceCours::ChangerMemoCours(uint32_t ANumeroCours, const std::string& AMemo,
                                         const TypeDomaine& ADomaineTraitement) {
  TBaseXiKC* b = BaseXiKC();
  uint32_t rendu = ANumeroCours;
  // Follows the same path as the number fields, but a memo refers to no table, so there is no
  // value to check.
  ExecuterEnTransaction([&] {
    ExigerDroitModifierCours();
    TypeCours c;
    b->XiCours()->LireArticleExistant(ANumeroCours, c);
    if (c.ParenteCours != P::CoursPere) {
      // Tested before CoursSurDomaine, so that a course is not split for a memo it already has.
      if (c.Memo == AMemo) return;
      // The memo stays on the course that takes it: a child's parent is
      // not touched.
      const uint32_t cible = CoursSurDomaine(ANumeroCours, ADomaineTraitement);
      // The closing step and the returned number follow the course that took the memo, which after
      // a split may not be the one received.
      ModifierMemoDuCours(cible, AMemo);
      rendu = PostEtape(cible);
      return;
    }
    for (uint32_t fils : b->XiRelationParenteCours()->GetCoursFils(ANumeroCours))
      ModifierMemoDuCours(CoursSurDomaine(fils, ADomaineTraitement), AMemo);
    // Must come after the loop, once every child has its new memo, since the parent is worked out
    // again from them.
    RecalculerCoursPere(ANumeroCours);
    rendu = PostEtape(ANumeroCours);
  });
  return rendu;
}

Intf<IResultat> TServiceCours::ModifierMemoTableau(std::span<const uint32_t> ATableauCours, const std::string& AMemo,
                                                  const TypeDomaine& ADomaineTraitement,
                                                  TCardinalDynArray& ATableauCoursDest,
                                                  TypeOptionOperationTableau AOption) {
  TypeTableauCours t;
  t.Operation = "ModifierMemoTableau";
  t.Genre = TO::TO_CoursMemo;
  t.SortieSuitEntree = true;
  return ExecuterTableauCours(t, ATableauCours, &ATableauCoursDest, AOption, [&](uint32_t n, Intf<IResultat>&) {
    return ChangerMemoCours(n, AMemo, ADomaineTraitement);
  });
}

// --- fields of the whole course

Intf<IResultat> TServiceCours::ChangerCoursEntiersTableau(
    const char* AOperation, TO AGenre, std::span<const uint32_t> ATableauCours, TypeOptionOperationTableau AOption,
    const std::function<void(uint32_t, const TypeCours&)>& AChanger) {
  // Common frame of the changes on whole courses: each course gets its own transaction, the check
  // of the right and a fresh read. AChanger receives the record as it was before the change, so it
  // can still find old values there after writing; the writes themselves go through
  // ModifierArticle.
  TypeTableauCours t;
  t.Operation = AOperation;
  t.Genre = AGenre;
  t.ArretSurRefus = true;
  return ExecuterTableauCours(t, ATableauCours, nullptr, AOption, [&](uint32_t n, Intf<IResultat>&) {
    ExecuterEnTransaction([&] {
      ExigerDroitModifierCours();
      TypeCours c;
      BaseXiKC()->XiCours()->LireArticleExistant(n, c);
      AChanger(n, c);
    });
    // No course is split here, so the number stays the same.
    return n;
  });
}

Intf<IResultat> TServiceCours::ModifierEffectifTableau(std::span<const uint32_t> ATableauCours, int32_t AEffectif,
                                                      TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = BaseXiKC();
  return ChangerCoursEntiersTableau(
      "ModifierEffectifTableau", TO::TO_CoursEffectif, ATableauCours, AOption, [&](uint32_t n, const TypeCours& c) {
        // The record holds no negative head count.
        if (AEffectif < 0) LeverResultat<TResultatBaseContexteIncorrect>();
        ExigerSemainesNonVerrouillees(c);
        // The test for a negative count has to come first: this cast would turn -1 into
        // 4294967295.
        const auto changer = [&](TypeCours& r) { r.EffectifCours = static_cast<uint32_t>(AEffectif); };
        PourCoursEtFils(n, changer);
        if (c.ParenteCours == P::CoursFils) {
          // PourCoursEtFils has changed only the child, so its parent is brought to the same head
          // count here. If 12 is a child of 5, setting 12 to 30 writes 30 on both and leaves the
          // other children of 5 alone. The climb is one level, and a course that is its own parent
          // is not written again.
          const uint32_t pere = b->RequetesCours()->GetCoursPere(n);
          if (pere != 0 && pere != n) ModifierArticle(*b->XiCours(), pere, false, changer);
        }
      });
}

Intf<IResultat> TServiceCours::ModifierStatusExportCarnelisTableau(std::span<const uint32_t> ATableauCours,
                                                                  TypeStatusExportationCarnelis AStatusExportCarnelis,
                                                                  TypeOptionOperationTableau AOption) {
  return ChangerCoursEntiersTableau("ModifierStatusExportCarnelisTableau", TO::TO_CoursStatusExportCarnelis,
                                    ATableauCours, AOption, [&](uint32_t n, const TypeCours& c) {
                                      // Comes on top of the general right to change courses, which
                                      // the common frame has already checked: this one concerns
                                      // the course itself.
                                      if (AccesCoursInterdit(BaseXiKC(), n))
                                        LeverResultat<TResultatBaseDroitsInsuffisants>();
                                      // A child's status is its parent's: left as it is.
                                      if (c.ParenteCours == P::CoursFils) return;
                                      PourCoursEtFils(n, [&](TypeCours& r) {
                                        r.StatusExportationCarnelis = AStatusExportCarnelis;
                                      });
                                    });
}

Intf<IResultat> TServiceCours::ModifierRegroupementTableau(std::span<const uint32_t> ATableauCours,
                                                          uint32_t ANumeroRegroupementCours,
                                                          TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = BaseXiKC();
  return ChangerCoursEntiersTableau(
      "ModifierRegroupementTableau", TO::TO_CoursNoGroupe, ATableauCours, AOption,
      [&](uint32_t n, const TypeCours& c) {
        // Taken from the record read before the change, as the stored ones hold the new number
        // after the next line.
        const uint32_t ancien = c.NumeroRegroupement;
        PourCoursEtFils(n, [&](TypeCours& r) { r.NumeroRegroupement = ANumeroRegroupementCours; });
        if (ancien == 0) return;
        // The grouping goes when no course uses it any more; one still used
        // stays, and the refusal is no failure of the change. Its own
        // transaction leaves nothing behind when it fails.
        try {
          // Has to run after the courses have changed, otherwise this course would itself still be
          // using the old grouping. When two courses move from grouping 4 to 9, the attempt after
          // the first is refused because the second still uses 4, and the one after the second
          // removes it.
          ExecuterEnTransaction([&] {
            ServiceDeBaseRequis<IServiceRegroupementCours>(b, "IServiceRegroupementCours")->Supprimer(ancien);
          });
        } catch (const Exception&) {
        }
      });
}

// Like every change of a course: the right to change courses, and one
// transaction per course, so that a refused course keeps its children as
// they were.
Intf<IResultat> TServiceCours::ModifierRespecterPausesTableau(std::span<const uint32_t> ATableauCours,
                                                             bool ARespecterPauses,
                                                             TypeOptionOperationTableau AOption) {
  return ChangerCoursEntiersTableau("ModifierRespecterPausesTableau", TO::TO_CoursRespecterPauses, ATableauCours,
                                    AOption, [&](uint32_t n, const TypeCours& c) {
                                      ExigerSemainesNonVerrouillees(c);
                                      // A child is refused outright here, whereas the export
                                      // status passes over it without an error. The value is set
                                      // through the parent, which hands it to its children below.
                                      if (c.ParenteCours == P::CoursFils)
                                        LeverResultat<TResultatBaseContexteIncorrect>();
                                      PourCoursEtFils(n, [&](TypeCours& r) { r.RespecterPauses = ARespecterPauses; });
                                    });
}

void TServiceCours::ModifierAppelOblig(uint32_t ANumeroCours, bool AAppelOblig) {
  // Held until the method returns, so that the transaction and the journal entry both fall within
  // the same operation.
  Intf<INotifieurDebutFinOperationCours> operation = OuvrirOperation(TO::TO_CoursAppelOblig);
  TBaseXiKC* b = BaseXiKC();
  ExecuterEnTransaction([&] {
    ExigerDroitModifierCours();
    // Comes before the access test, so that an unknown number is reported as such and not as a
    // lack of rights.
    b->XiCours()->VerifierArticleExiste(ANumeroCours);
    if (AccesCoursInterdit(b, ANumeroCours)) LeverResultat<TResultatBaseDroitsInsuffisants>();
    TypeCours c;
    b->XiCours()->LireArticleExistant(ANumeroCours, c);
    ExigerSemainesNonVerrouillees(c);
    c.AppelOblig = AAppelOblig;
    // Writes the whole record back, with the other fields as read just above; the read must stay
    // in the same transaction. Only this course is written, neither its children nor its parent.
    b->XiCours()->Modifier(ANumeroCours, c);
  });
  // Reached only when the transaction has not thrown, so a refused change leaves no entry here.
  JournaliserCours(TO::TO_CoursAppelOblig, ANumeroCours);
}

Intf<IResultat> TServiceCours::ModifierAppelObligTableau(std::span<const uint32_t> ATableauCours, bool AAppelOblig,
                                                        TypeOptionOperationTableau AOption) {
  // Genre is not set here: ModifierAppelOblig opens the operation and writes the journal entry
  // itself, once for each course.
  TypeTableauCours t;
  t.Operation = "ModifierAppelObligTableau";
  t.ArretSurRefus = true;
  return ExecuterTableauCours(t, ATableauCours, nullptr, AOption, [&](uint32_t n, Intf<IResultat>&) {
    ModifierAppelOblig(n, AAppelOblig);
    return n;
  });
}

}  // namespace kc
