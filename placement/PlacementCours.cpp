/*
 * Places, moves and unplaces courses, and writes the result into the course table.
 * PoserCoursEtEnregistrer opens a TPlacementCours, which handles a parent child by child and sends
 * each child or simple course through PoserCoursSimpleOuFils. That method may first unplace the
 * courses in the way, then split the course so that only the chosen weeks change. The courses
 * taken off are gathered in FCoursDeposes and compacted when the object is destroyed, unless an
 * outer batch is still open; the course placed is compacted after that.
 */
#include "placement/PlacementCours.h"

#include <span>
#include <string>
#include <vector>

#include "clientserver/transport/CommunicationIp.h"
#include "core/settings/OptionsLibrairies.h"
#include "core/stream/Traces.h"
#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/ParametresTemps.h"
#include "model/RequetesCours.h"
#include "model/services/Cours_idl.h"
#include "placement/BatchCours.h"
#include "placement/EvaluateurCours.h"
#include "placement/GardesCurseurs.h"
#include "placement/SupRelationParenteCours.h"
#include "placement/SupTestsCours.h"

namespace kc {

namespace {


// The states from which PoserCoursPere places a child.
const TypeEnsembleEtatsCours kEtatsNonPlaces = {TypeEtatCours::EnEchec, TypeEtatCours::APoser,
                                                TypeEtatCours::NonPlacable};
// Used to ask whether a parent has any child on the chosen weeks, whatever its state.
const TypeEnsembleEtatsCours kTousEtats = {TypeEtatCours::EnEchec, TypeEtatCours::Impose, TypeEtatCours::TjsPose,
                                           TypeEtatCours::Pose,    TypeEtatCours::APoser, TypeEtatCours::NonPlacable};

Intf<IServiceCours> ServiceCours(TBaseXiKC* base) { return ServiceDeBaseRequis<IServiceCours>(base, "IServiceCours"); }

// The course service's compaction of the courses; the first number it
// answers, 0 when it answers none. Raises what the call raises.
uint32_t Compacter(TBaseXiKC* base, std::span<const uint32_t> numeros) {
  TCardinalDynArray garde;
  ServiceCours(base)->CompacterTableau(numeros, garde, OOT_ContinuerSiErreurRetourSucces);
  // The first number kept stands for the course after compaction, which may differ from the number
  // passed in.
  return garde.empty() ? 0 : garde.front();
}

// The course service's split of the course: true, with the two fractions,
// when the call raised nothing, answered no error and named an existing
// fraction in the weeks. Anything else leaves the course unsplit.
bool Fractionner(TBaseXiKC* base, uint32_t numero, TypeDomaine semaines, int32_t nombre, uint32_t& dans,
                 uint32_t& hors) {
  dans = hors = 0;
  try {
    Intf<IResultat> r = ServiceCours(base)->Fractionner(numero, semaines, nombre, dans, hors);
    // An answer without a result object is not an error; the test on the fraction below then
    // decides.
    if (r && r->EstErreur()) return false;
  } catch (...) {
    return false;
  }
  // The service may succeed without splitting, so the fraction must also exist.
  return dans != 0 && base->XiCours()->ArticleExiste(dans);
}

}  // namespace

// ---- TPlacementCours

TPlacementCours::TPlacementCours(bool AAutoriserModifCoursVerrouilles, TBaseXiKC* ABaseXiKC,
                                 TypeDomaine ADomaineTraitement)
    : FAutoriserModificationCoursVerrouilles(AAutoriserModifCoursVerrouilles),
      FBaseXiKC(ABaseXiKC),
      FDomaineTraitement(ADomaineTraitement) {
  DeclarerModeBatchCours();
}

// Leaves its own batch level before testing, so that only a batch opened elsewhere holds back the
// compaction. No exception may leave a destructor, hence the catch.
TPlacementCours::~TPlacementCours() {
  SortirModeBatchCours();
  if (EstEnModeBatchCours() || FCoursDeposes.empty()) return;
  try {
    const std::vector<uint32_t> deposes(FCoursDeposes.begin(), FCoursDeposes.end());
    Compacter(FBaseXiKC, deposes);
  } catch (...) {
    // The courses taken off stay uncompacted.
  }
}

// A refusal carries the number asked for in NumCoursPose and leaves the other fields at their
// initial values.
TypeResultatPose TPlacementCours::Refus(uint32_t ANumeroCours) const {
  TypeResultatPose r;
  r.NumCoursPose = ANumeroCours;
  return r;
}

TypeResultatPose TPlacementCours::PoserCoursSimpleOuFils(uint32_t ANumeroCours, TypeEtatCours AEtatChoisi,
                                                         int32_t ANP, TypeDomaine ADomaineChoisi, TypeOptionsPose,
                                                         bool ADeposerGenants, bool APourPlacementManuel,
                                                         TypeDomaine ADomaineSelfGenantFixe) {
  TypeResultatPose resultat;
  TXiCours* cours = FBaseXiKC->XiCours();
  TypeCours r;
  // A missing course gives the initial result, without even its number, unlike a refusal.
  if (!cours->LireArticle(ANumeroCours, r)) return resultat;
  if (AccesCoursInterdit(FBaseXiKC, ANumeroCours)) return Refus(ANumeroCours);
  // Without permission to change locked courses, an imposed one never changes, while one in state
  // TjsPose may still move from one placed state to another.
  if (!FAutoriserModificationCoursVerrouilles &&
      (r.Etat == TypeEtatCours::Impose || (r.Etat == TypeEtatCours::TjsPose && !EstEtatPlace(AEtatChoisi))))
    return Refus(ANumeroCours);

  uint32_t numero = ANumeroCours;
  resultat.NumCours = numero;
  cours->Courant()->Acceder(numero);

  const bool versPlace = EstEtatPlace(AEtatChoisi);
  // 0 stays unplaced, 1 gets placed, 2 gets unplaced, 3 moves.
  const int mode = (versPlace ? 1 : 0) + (EstEtatPlace(r.Etat) ? 2 : 0);
  TypeDomaine choisi = ADomaineChoisi;
  // A course never takes more weeks than its course weeks: 5 weeks chosen for a course of 3 keep
  // the first 3.
  if (versPlace && choisi.NombreSemaines() > r.NombreSemaines)
    choisi = TMethodesDomaine::PremieresSemaines(choisi, r.NombreSemaines);

  TypeDomaine anciennes;  // the weeks before, to tell whether they changed
  TypeDomaine semaines;   // the weeks written
  if (mode != 0) {
    // Unplacing concerns weeks the course holds; placing or moving concerns its potential weeks.
    // When nothing is left of the choice, nothing has been written yet and the refusal costs
    // nothing.
    const TypeDomaine d = choisi * (mode == 2 ? r.DomaineCours : r.DomainePotentiel);
    if (d.EstVide()) return Refus(ANumeroCours);
    anciennes = r.DomaineCours;

    if (versPlace) {
      const TypeNumerosEtDomaines genants = TEvaluateurCours::GetGenantsDirects(
          FBaseXiKC, numero, d, ANP, ADomaineSelfGenantFixe, OptionsContrainte(false, APourPlacementManuel, false));
      if (!genants.empty()) {
        // DeposerGenants takes numero by reference and may replace it by another fraction when the
        // course was in its own way.
        if (!ADeposerGenants || !DeposerGenants(numero, genants, APourPlacementManuel, ADomaineSelfGenantFixe))
          return Refus(ANumeroCours);
        // Unplacing the others may have rewritten or split this course, so the copy is read again
        // before it is changed.
        cours->LireArticleExistant(numero, r);
        cours->Courant()->Acceder(numero);
      }
    }

    // The weeks of the fraction that takes the new placement, and how many
    // of the course's present weeks it holds.
    TypeDomaine fraction = d;
    int32_t nombre = d.NombreSemaines();
    if (versPlace && r.CoursMobile && EstEtatPlace(r.Etat)) {
      // A placed mobile course gives up as many present weeks as it takes new ones. Placed on 1 to
      // 4 with potential weeks 1 to 10, all treated, and d = {5, 6}: dejaTenues is 0, x is {1, 2}
      // and w is {1, 2, 5 to 10}. The fraction then holds 2 present weeks, and the other part
      // keeps 3 and 4.
      const TypeDomaine h = r.DomainePotentiel * FDomaineTraitement;
      const int32_t dejaTenues = (r.DomaineCours * d).NombreSemaines();
      const TypeDomaine x =
          TMethodesDomaine::PremieresSemaines((r.DomaineCours - d) * h, d.NombreSemaines() - dejaTenues);
      const TypeDomaine w = d + (h - r.DomaineCours) + x;
      // A superposable course with fixed weeks of its own in the way takes all its treated
      // potential weeks as the fraction.
      fraction = (r.Fractionnement == TypeGenreFractionnement::Superposable && !ADomaineSelfGenantFixe.EstVide())
                     ? h
                     : w;
      nombre = (fraction * r.DomaineCours).NombreSemaines();
    }
    // Without a present or chosen week in the fraction there is nothing to split off.
    if (nombre > 0) {
      uint32_t dans = 0, hors = 0;
      // When no split takes place, the whole course receives the new placement.
      if (Fractionner(FBaseXiKC, numero, fraction, nombre, dans, hors)) {
        FModifie = true;
        numero = dans;
        resultat.NumCoursDansFraction = dans;
        resultat.NumCoursHorsFraction = hors;
        // After a split the course is a family: NumCours names the parent, while NumCoursPose
        // below names the fraction that was placed.
        resultat.NumCours = FBaseXiKC->RequetesCours()->GetCoursPere(dans);
        cours->Courant()->Acceder(numero);
        cours->LireArticleExistant(numero, r);
        // The comparison of weeks further down must use the weeks of the fraction, not those of
        // the course before the split.
        anciennes = r.DomaineCours;
      }
    }
    // An unplaced mobile course gives its weeks back to choose again later; a fixed one keeps the
    // weeks it is unplaced on.
    semaines = (!versPlace && r.CoursMobile) ? DomaineVide : d;
  } else {
    // From one unplaced state to another, only the state, the place and the failure reason change;
    // the weeks stay.
    if (r.Etat == AEtatChoisi) return Refus(ANumeroCours);
    anciennes = r.DomaineCours;
    semaines = r.DomaineCours;
  }

  r.Etat = AEtatChoisi;
  r.Place = ANP;
  r.RaisonEchec = TypeRaisonEchec::Indetermine;
  r.DomaineCours = semaines;
  cours->Modifier(numero, r);
  FModifie = true;
  // In mode 3 the child stays placed, so the parent's state is not worked out again.
  if (mode != 3 && r.ParenteCours == TypeParenteCours::CoursFils)
    RecalculerEtatPere(FBaseXiKC->RequetesCours()->GetCoursPere(numero));

  cours->LireArticleExistant(numero, r);
  // The family marks a course that has left its earlier place or, when placed, has changed weeks.
  // It is excluded again when the course is back where it was.
  if (r.AnciennePlace != r.Place || (EstEtatPlace(r.Etat) && r.DomaineCours != anciennes))
    r.Familles.Inclure(kFamilleCoursModifie);
  else
    r.Familles.Exclure(kFamilleCoursModifie);
  cours->Modifier(numero, r);

  // Runs after the new weeks are written, for mobile children only; superposable ones do not have
  // to share out their potential weeks.
  if (mode != 0 && r.ParenteCours == TypeParenteCours::CoursFils && r.CoursMobile &&
      r.Fractionnement != TypeGenreFractionnement::Superposable)
    MettreAJourDomainePotentielDesCoursFils(FBaseXiKC, numero);

  cours->Courant()->Acceder(numero);
  // Without a split, the number may still have changed while the courses in the way were unplaced.
  if (resultat.NumCoursDansFraction == 0) resultat.NumCours = numero;
  resultat.NumCoursPose = numero;
  return resultat;
}

TypeResultatPose TPlacementCours::PoserCoursPere(uint32_t ANumeroCours, TypeEtatCours AEtatChoisi, int32_t ANP,
                                                 TypeDomaine ADomaineChoisi, TypeOptionsPose AOptions,
                                                 bool ADeposerGenants, bool APourPlacementManuel) {
  TypeResultatPose resultat;
  TXiCours* cours = FBaseXiKC->XiCours();
  TRequetesCours* requetes = FBaseXiKC->RequetesCours();
  const TypeCours* pere = cours->Donnees(ANumeroCours);
  if (!pere || pere->ParenteCours != TypeParenteCours::CoursPere) return resultat;
  const TypeDomaine traitees = pere->DomainePotentiel * FDomaineTraitement;
  // The answer names the parent, whatever the placement of each child gives.
  resultat.NumCours = resultat.NumCoursPose = ANumeroCours;

  // No child could take the weeks: taking the placed ones off would only
  // lose their placements.
  if (requetes->GetCoursDeRessourceSelonEtats(ANumeroCours, kTousEtats, ADomaineChoisi).empty()) return resultat;

  const int32_t horsGrille = FBaseXiKC->ParametresTemps()->GetNombrePlacesGrille();
  // First pass: the children's placements on the treated weeks are taken off, so that they do not
  // stand in the way of the new one.
  for (uint32_t fils : requetes->GetCoursFils(ANumeroCours)) {
    TypeCours c;
    if (!cours->LireArticle(fils, c)) continue;
    if (EstEtatPlace(c.Etat) && !c.DomaineCours.EstDisjoint(traitees))
      PoserCoursSimpleOuFils(fils, TypeEtatCours::APoser, horsGrille, c.DomainePotentiel * traitees,
                             {TypeOptionPose::cExtraireCours}, true, APourPlacementManuel, DomaineVide);
  }

  // Read after the first pass, since unplacing may have split children and created new ones that
  // must be placed too.
  const std::vector<uint32_t> aPoser =
      requetes->GetCoursDeRessourceSelonEtats(ANumeroCours, kEtatsNonPlaces, ADomaineChoisi);
  // Mobile children share the chosen weeks in turn: for weeks 1 to 6 and children of 4 and 3
  // course weeks, the first gets 1 to 4 and the second 5 and 6. A fixed child does not draw on
  // this stock and gets its own weeks among those chosen.
  TypeDomaine reste = ADomaineChoisi;
  for (uint32_t fils : aPoser) {
    TypeCours c;
    if (!cours->LireArticle(fils, c)) continue;
    if (c.CoursMobile) {
      if (reste.EstVide()) break;
      const TypeDomaine w = TMethodesDomaine::PremieresSemaines(reste, c.NombreSemaines);
      PoserCoursSimpleOuFils(fils, AEtatChoisi, ANP, w, AOptions, ADeposerGenants, APourPlacementManuel, DomaineVide);
      reste = reste - w;
    } else {
      PoserCoursSimpleOuFils(fils, AEtatChoisi, ANP, c.DomaineCours * ADomaineChoisi, AOptions, ADeposerGenants,
                             APourPlacementManuel, DomaineVide);
    }
  }
  return resultat;
}

bool TPlacementCours::DeposerGenants(uint32_t& ANumeroCours, const TypeNumerosEtDomaines& AGenants,
                                     bool APourPlacementManuel, TypeDomaine ADomaineSelfGenantFixe) {
  TXiCours* cours = FBaseXiKC->XiCours();
  // All the courses in the way are tested before any is touched, so a locked one refuses the
  // placement while the others are still in place. The course may stand in its own way only when
  // ADomaineSelfGenantFixe gives weeks.
  for (const TypeNumeroEtDomaine& g : AGenants) {
    if (g.Numero == ANumeroCours && ADomaineSelfGenantFixe.EstVide()) return false;
    if (cours->EstImposeOuToujoursPose(g.Numero)) return false;
  }
  const int32_t horsGrille = FBaseXiKC->ParametresTemps()->GetNombrePlacesGrille();
  for (const TypeNumeroEtDomaine& g : AGenants) {
    TypeCours k;
    if (!cours->LireArticle(g.Numero, k)) continue;
    const uint32_t pere = FBaseXiKC->RequetesCours()->GetCoursPere(g.Numero);
    // The parent is noted rather than the child, so that the compaction covers the whole family.
    FCoursDeposes.insert(pere != 0 ? pere : g.Numero);
    // Towards an unplaced state no courses in the way are looked for, so this call does not come
    // back here.
    const TypeResultatPose r =
        PoserCoursSimpleOuFils(g.Numero, TypeEtatCours::APoser, horsGrille, k.DomaineCours * g.Domaine,
                               {TypeOptionPose::cExtraireCours}, false, APourPlacementManuel, ADomaineSelfGenantFixe);
    // The course itself split: the fraction that stayed placed goes on.
    if (g.Numero == ANumeroCours && r.NumCoursHorsFraction != 0) ANumeroCours = r.NumCoursHorsFraction;
  }
  return true;
}

void TPlacementCours::RecalculerEtatPere(uint32_t ANumeroPere) {
  TXiCours* cours = FBaseXiKC->XiCours();
  const TypeCours* pere = cours->Donnees(ANumeroPere);
  if (!pere || pere->ParenteCours != TypeParenteCours::CoursPere) return;
  // Starting value for the dominance over the children's states; a parent without children ends up
  // NonPlacable.
  TypeEtatCours etat = TypeEtatCours::NonPlacable;
  for (uint32_t fils : FBaseXiKC->RequetesCours()->GetCoursFils(ANumeroPere))
    if (const TypeCours* f = cours->Donnees(fils)) etat = EtatCoursDominant(etat, f->Etat);
  // The parent is written only when its state really changes.
  if (etat == pere->Etat) return;
  TypeCours modifie = *pere;
  modifie.Etat = etat;
  cours->Modifier(ANumeroPere, modifie);
}

// ---- entry points

void PoserCoursEtEnregistrer(TBaseXiKC* ABaseXiKC, uint32_t ANumeroCours, TypeEtatCours AEtatChoisi, int32_t ANP,
                             TypeDomaine ADomaineChoisi, TypeOptionsPose AOptions, bool ARespecterVerrouillages,
                             TypeDomaine ADomaineTraitement, bool ADeposerGenants, bool APourPlacementManuel,
                             TypeDomaine ADomaineSelfGenantFixe, TypeResultatPose& AResultat) {
  AResultat.Init();
  TXiCours* cours = ABaseXiKC->XiCours();
  TypeCours r;
  if (!cours->LireArticle(ANumeroCours, r)) {
    AResultat.NumCoursPose = ANumeroCours;
    return;
  }
  TracerPlacement("Pose cours %u place %d dom %s", {ANumeroCours, ANP, ADomaineChoisi.ToString()});

  bool modifie = false;
  {
    // The inner block ends the life of this object before the test on the batch mode, so its own
    // batch level is already closed and the courses taken off are compacted first. Locked courses
    // may be changed only by a manual placement that is told not to respect locks.
    TPlacementCours placement(APourPlacementManuel && !ARespecterVerrouillages, ABaseXiKC, ADomaineTraitement);
    if (r.ParenteCours == TypeParenteCours::CoursPere) {
      placement.PoserCoursPere(ANumeroCours, AEtatChoisi, ANP, ADomaineChoisi, AOptions, ADeposerGenants,
                               APourPlacementManuel);
      AResultat.NumCoursPose = ANumeroCours;
    } else {
      TGardeCurseur<TXiCours> garde(cours);
      cours->Courant()->Acceder(ANumeroCours);
      AResultat = placement.PoserCoursSimpleOuFils(ANumeroCours, AEtatChoisi, ANP, ADomaineChoisi, AOptions,
                                                   ADeposerGenants, APourPlacementManuel, ADomaineSelfGenantFixe);
    }
    modifie = placement.AModifie();
  }

  // A refusal changed nothing: there is nothing to compact.
  if (modifie && !EstEnModeBatchCours()) {
    try {
      // Compaction may keep the course under another number; the result and the cursor then follow
      // that number.
      const uint32_t pose[] = {AResultat.NumCoursPose};
      const uint32_t garde = Compacter(ABaseXiKC, pose);
      if (garde != 0) {
        AResultat.NumCoursPose = garde;
        cours->Courant()->Acceder(garde);
      }
    } catch (...) {
      // The course stays uncompacted.
    }
  }
  if (AResultat.NumCoursPose != ANumeroCours) TracerPlacement("    -> après placement %u", {AResultat.NumCoursPose});
  // The compaction may have merged the two fractions again. The pair is given only when both still
  // exist, otherwise both numbers go to 0.
  if (!cours->ArticleExiste(AResultat.NumCoursDansFraction) || !cours->ArticleExiste(AResultat.NumCoursHorsFraction))
    AResultat.NumCoursDansFraction = AResultat.NumCoursHorsFraction = 0;
}

void PoserCoursEtEnregistrerSansSelf(TBaseXiKC* ABaseXiKC, uint32_t ANumeroCours, TypeEtatCours AEtatChoisi,
                                     int32_t ANP, TypeDomaine ADomaineChoisi, TypeOptionsPose AOptions,
                                     bool ARespecterVerrouillages, TypeDomaine ADomaineTraitement,
                                     bool ADeposerGenants, bool APourPlacementManuel, TypeResultatPose& AResultat) {
  // With the empty set as last domain, a course that stands in its own way is refused instead of
  // being partly unplaced.
  PoserCoursEtEnregistrer(ABaseXiKC, ANumeroCours, AEtatChoisi, ANP, ADomaineChoisi, AOptions,
                          ARespecterVerrouillages, ADomaineTraitement, ADeposerGenants, APourPlacementManuel,
                          DomaineVide, AResultat);
}

// ---- trace

void TracerPlacement(std::string_view AFormat, std::initializer_list<TVarRec> AArgs) {
  if (!OptionsLibrairies().placement.TracerPlacement) return;
  try {
    // The trace is created at the first line written and found by its name afterwards.
    TTraceSimple* trace = TTraceSimple::Chercher(kNomTracePlacement);
    if (!trace) {
      const std::string fichier = CheminFichierTraceDebug(".Placement.traces");
      if (fichier.empty()) return;  // no folder to write in yet
      trace = TTraceSimple::Creer(std::string(kNomTracePlacement), fichier, true, 1, false);
      trace->Activer(1);
    }
    trace->FormatterEtTracer(AFormat, AArgs, 1);
  } catch (...) {
    // A trace line never stops a placement.
  }
}

}  // namespace kc
