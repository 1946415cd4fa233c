// The curricula of the student resources.
#include "services/ServiceRessourceCursus.h"

#include <vector>

#include "clientserver/DroitsUtilisateurCourant.h"
#include "model/BaseXiKC.h"
#include "model/Cursus.h"
#include "model/Periodes.h"
#include "model/RequetesCursus.h"
#include "model/Ressources.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/ResultatOperationTableau.h"
#include "placement/ResultatsBase.h"
#include "services/OperationTableau.h"

namespace kc {

namespace {

using G = TypeGenreRessource;

// The period's record; an empty one for 0 (the whole year).
TypePeriode LirePeriode(TXiPeriode& periodes, uint32_t periode) {
  // For 0 the record stays as constructed and nothing is read. A caller must therefore test the
  // period number before it relies on a field such as NumeroCalendrier, as VerifierRessource does.
  TypePeriode p;
  if (periode != 0) periodes.LireArticleExistant(periode, p);
  return p;
}

}  // namespace

// --- registration and rights

void TServiceRessourceCursus::DeclarerService() {
  // Each article-number parameter is tied to the table whose records it numbers. Operation and
  // parameter names are plain strings that the compiler does not compare with the interface, so
  // renaming a parameter there means renaming it here too.
  DeclarerServiceMetier<IServiceRessourceCursus>([this](IInfoServiceInvocable& info) {
    TBaseXiKC* b = BaseXiKC();
    TXiRessource* ressources = b->XiRessource();
    TXiCursus* cursus = b->XiCursus();
    TXiPeriode* periodes = b->XiPeriode();
    TXiRessourceCursus* ressourcesCursus = b->XiRessourceCursus();
    TXiMatiereCursus* matieresCursus = b->XiMatiereCursus();
    TXiTypologieCours* types = b->XiTypologieCours();
    DefinirSerialisateurNumeroArticle(info, "AffecterUnCursusALaRessource", "ANumeroRessource", ressources);
    DefinirSerialisateurNumeroArticle(info, "AffecterUnCursusALaRessource", "ANumeroCursus", cursus);
    DefinirSerialisateurNumeroArticle(info, "AffecterUnCursusALaRessource", "ANumeroPeriode", periodes);
    // The number given back belongs to the resource-curriculum table, the link between a resource
    // and a curriculum, and not to the curriculum table used for ANumeroCursus.
    DefinirSerialisateurNumeroArticle(info, "AffecterUnCursusALaRessource", "ANumeroCree", ressourcesCursus);
    // For an array parameter the name carries the suffix ".Elements", so that the table applies to
    // the numbers inside the array.
    DefinirSerialisateurNumeroArticle(info, "AffecterUnCursusAuxRessources", "ATableauRessources.Elements",
                                      ressources);
    DefinirSerialisateurNumeroArticle(info, "AffecterUnCursusAuxRessources", "ANumeroCursus", cursus);
    DefinirSerialisateurNumeroArticle(info, "AffecterUnCursusAuxRessources", "ANumeroPeriode", periodes);
    DefinirSerialisateurNumeroArticle(info, "AffecterLesCursusDeLaRessource", "ANumeroRessourceInit", ressources);
    DefinirSerialisateurNumeroArticle(info, "AffecterLesCursusDeLaRessource", "ANumeroRessourceDest", ressources);
    DefinirSerialisateurNumeroArticle(info, "AffecterLesNumerosCursusParPeriode", "ANumeroRessource", ressources);
    DefinirSerialisateurNumeroArticle(info, "AffecterLesNumerosCursusParPeriode", "ANumerosPeriodes.Elements",
                                      periodes);
    DefinirSerialisateurNumeroArticle(info, "AffecterLesNumerosCursusParPeriode", "ANumerosCursus.Elements", cursus);
    // The customisation operations start from a resource-curriculum link, a subject line of the
    // curriculum and a course type. These are three different tables, so the three numbers cannot
    // be exchanged.
    DefinirSerialisateurNumeroArticle(info, "PersonnaliserLeCursus", "ANumeroRessourceCursus", ressourcesCursus);
    DefinirSerialisateurNumeroArticle(info, "PersonnaliserLeCursus", "ANumeroMatiereCursus", matieresCursus);
    DefinirSerialisateurNumeroArticle(info, "PersonnaliserLeCursus", "ANumeroType", types);
    DefinirSerialisateurNumeroArticle(info, "PersonnaliserTableauCursus", "ATableauRessourceCursus.Elements",
                                      ressourcesCursus);
    DefinirSerialisateurNumeroArticle(info, "PersonnaliserTableauCursus", "ANumeroMatiereCursus", matieresCursus);
    DefinirSerialisateurNumeroArticle(info, "PersonnaliserTableauCursus", "ANumeroType", types);
    DefinirSerialisateurNumeroArticle(info, "PersonnaliserCursusDeRessourcesEtTypeTableau",
                                      "ATableauRessources.Elements", ressources);
    DefinirSerialisateurNumeroArticle(info, "PersonnaliserCursusDeRessourcesEtTypeTableau", "ANumeroType", types);
    DefinirSerialisateurNumeroArticle(info, "EnleverCursusAuxRessourcesTableau", "ATableauRessources.Elements",
                                      ressources);
    DefinirSerialisateurNumeroArticle(info, "EnleverCursusAuxRessourcesTableau", "ANumeroCursus", cursus);
    DefinirSerialisateurNumeroArticle(info, "EnleverTousLesCursusDeLaRessource", "ANumeroRessource", ressources);
    DefinirSerialisateurNumeroArticle(info, "EnleverTousLesCursusAuTableau", "ATableauRessources.Elements",
                                      ressources);
    DefinirSerialisateurNumeroArticle(info, "EnleverToutesLesPersonnalisationsDApportCursus", "ANumeroApportCursus",
                                      b->XiApportCursus());
    DefinirSerialisateurNumeroArticle(info, "ModifierCursusDeRessourcePourPeriode", "ANumeroRessource", ressources);
    DefinirSerialisateurNumeroArticle(info, "ModifierCursusDeRessourcePourPeriode", "ANumeroCursus", cursus);
    DefinirSerialisateurNumeroArticle(info, "ModifierCursusDeRessourcePourPeriode", "ANumeroPeriode", periodes);
  });
}

// The switch has no default, so that a compiler which warns about unhandled enumerators can point
// out a new right. A value that matches no case falls through to the final false and is denied.
bool TServiceRessourceCursus::PossedeDroit(TypeDroitRessourceCursus ADroit) {
  switch (ADroit) {
    case TypeDroitRessourceCursus::ModifierDiplome: return PeutModifierDiplome();
    case TypeDroitRessourceCursus::ModifierTD: return PeutModifierTD();
  }
  return false;
}

// Classes ask for the diploma right, TD and options share the TD right. Another kind leaves
// accorde at true and asks for nothing, so this is a check of rights and not of kinds.
// VerifierRessource refuses the other kinds itself before it calls this.
void TServiceRessourceCursus::ExigerDroitDuGenre(TypeGenreRessource AGenre) {
  bool accorde = true;
  switch (AGenre) {
    case G::Classe: accorde = PossedeDroit(TypeDroitRessourceCursus::ModifierDiplome); break;
    case G::TD:
    case G::Option: accorde = PossedeDroit(TypeDroitRessourceCursus::ModifierTD); break;
    default: break;
  }
  if (!accorde) LeverResultat<TResultatBaseDroitsInsuffisants>();
}

// Common precondition of the assignments: the curriculum, the period and the resource must exist,
// the resource must be a class, a TD or an option, and the period must fit its calendar. The right
// comes last because it depends on the kind that was read. A wrong kind is therefore answered with
// TResultatBaseContexteIncorrect, whatever the user's rights.
void TServiceRessourceCursus::VerifierRessource(uint32_t ANumeroRessource, uint32_t ANumeroCursus,
                                                uint32_t ANumeroPeriode) {
  TBaseXiKC* b = BaseXiKC();
  // A curriculum number of 0 has no record to read, so its existence check is skipped. The other
  // checks still apply.
  if (ANumeroCursus != 0) {
    TypeCursus c;
    b->XiCursus()->LireArticleExistant(ANumeroCursus, c);
  }
  const TypePeriode periode = LirePeriode(*b->XiPeriode(), ANumeroPeriode);
  TypeRessource r;
  b->XiRessource()->LireArticleExistant(ANumeroRessource, r);
  if (r.Genre != G::Classe && r.Genre != G::TD && r.Genre != G::Option)
    LeverResultat<TResultatBaseContexteIncorrect>();
  // A period is only meaningful within its own calendar. A resource on calendar 2 is refused a
  // period of calendar 5. Period 0, the whole year, is exempt because LirePeriode returns an empty
  // record for it, whose calendar says nothing.
  if (ANumeroPeriode != 0 && r.NumeroCalendrier != periode.NumeroCalendrier)
    LeverResultat<TResultatBaseContexteIncorrect>();
  ExigerDroitDuGenre(r.Genre);
}

// --- deletion of one resource curriculum

void TServiceRessourceCursus::SupprimerRessourceCursus(uint32_t ANumeroRessourceCursus) {
  // Deletes a link with the customisations that hang on it. The other methods go through here
  // rather than calling SupprimerArticle on the link, which would leave customisation records
  // holding the number of a deleted link.
  ExecuterEnTransaction([&] {
    TBaseXiKC* b = BaseXiKC();
    TXiRessourceCursus* ressourcesCursus = b->XiRessourceCursus();
    // Checked before the customisations are touched, so that a link that may not be deleted is
    // refused while its customisations are still there.
    VerifierSuppressionArticle(*ressourcesCursus, ANumeroRessourceCursus);
    TXiPersonnalisationCursus* personnalisations = b->XiPersonnalisationCursus();
    // The customisations go first, since they carry the link's number in NoRessourceCursus. The
    // array result is not kept, hence OOT_AnnulerSiErreur, the all-or-nothing option.
    ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, personnalisations,
                             personnalisations->GetPersonnalisationsDeRessourceCursus(ANumeroRessourceCursus),
                             OOT_AnnulerSiErreur, [&](uint32_t p) { personnalisations->SupprimerArticle(p); });
    ressourcesCursus->SupprimerArticle(ANumeroRessourceCursus);
  });
}

// --- assignments

void TServiceRessourceCursus::AffecterUnCursusALaRessource(uint32_t ANumeroRessource, uint32_t ANumeroCursus,
                                                           uint32_t ANumeroPeriode, uint32_t& ANumeroCree) {
  // Set to 0 at once and given its value only after the transaction has ended, so a call that
  // raises leaves the caller with 0 and not with the number of a record that was undone.
  ANumeroCree = 0;
  uint32_t numero = 0;
  ExecuterEnTransaction([&] {
    VerifierRessource(ANumeroRessource, ANumeroCursus, ANumeroPeriode);
    TXiRessourceCursus* ressourcesCursus = BaseXiKC()->XiRessourceCursus();
    // For one resource and one curriculum, the whole year (period 0) and single periods exclude
    // each other. If curriculum 7 is held for the year and is now assigned to period 3, the year
    // link is deleted and a link (7, 3) is made. Assigning 7 to period 0 afterwards deletes (7, 3)
    // and makes a year link again. The customisations of a replaced link are deleted with it.
    // Other curricula of the resource are not touched.
    if (ANumeroPeriode != 0) {
      // A period replaces the whole year.
      if (const uint32_t annee = ressourcesCursus->GetRessourceCursus(ANumeroRessource, ANumeroCursus, 0))
        SupprimerRessourceCursus(annee);
    } else {
      // The whole year replaces the periods.
      for (uint32_t n : ressourcesCursus->GetRessourcesCursusDeRessourceEtCursus(ANumeroRessource, ANumeroCursus))
        if (const TypeRessourceCursus* rc = ressourcesCursus->Donnees(n); rc && rc->NumeroPeriode != 0)
          SupprimerRessourceCursus(n);
    }
    // Searched after the replacement above. An identical link is reused, so repeating an
    // assignment creates no duplicate, and ANumeroCree may then name a link that existed before
    // the call.
    numero = ressourcesCursus->GetRessourceCursus(ANumeroRessource, ANumeroCursus, ANumeroPeriode);
    if (numero == 0) {
      TypeRessourceCursus rc;
      ressourcesCursus->InitialiserArticle(rc);
      rc.NumeroRessource = ANumeroRessource;
      rc.NumeroCursus = ANumeroCursus;
      rc.NumeroPeriode = ANumeroPeriode;
      numero = ressourcesCursus->Creer(rc);
    }
  });
  ANumeroCree = numero;
}

Intf<IResultat> TServiceRessourceCursus::AffecterUnCursusAuxRessources(std::span<const uint32_t> ATableauRessources,
                                                                       uint32_t ANumeroCursus, uint32_t ANumeroPeriode,
                                                                       TypeOptionOperationTableau AOption) {
  // Each resource goes through the single assignment with its own checks and its own transaction.
  // The link numbers are dropped, as the result is about the resources.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiRessource(),
                                  ATableauRessources, AOption, [&](uint32_t r) {
                                    uint32_t cree = 0;
                                    AffecterUnCursusALaRessource(r, ANumeroCursus, ANumeroPeriode, cree);
                                  });
}

Intf<IResultat> TServiceRessourceCursus::AffecterLesCursusDeLaRessource(uint32_t ANumeroRessourceInit,
                                                                        uint32_t ANumeroRessourceDest,
                                                                        TypeOptionOperationTableau AOption) {
  // The elements of the array operation are the links of the source resource, not the resources.
  // Each one is assigned again to the destination with the same curriculum and period, then its
  // customisations are copied. A source without links gives an empty operation.
  TBaseXiKC* b = BaseXiKC();
  TXiRessourceCursus* ressourcesCursus = b->XiRessourceCursus();
  TXiPersonnalisationCursus* personnalisations = b->XiPersonnalisationCursus();
  return ExecuterOperationTableau(
      TypeGenreOperationTableau::Creation, ressourcesCursus,
      ressourcesCursus->GetRessourcesCursusDeRessource(ANumeroRessourceInit), AOption, [&](uint32_t source) {
        // One transaction for each link, so that a copied link and its customisations are kept or
        // undone together.
        ExecuterEnTransaction([&] {
          TypeRessourceCursus rc;
          ressourcesCursus->LireArticleExistant(source, rc);
          uint32_t copie = 0;
          // The destination passes through VerifierRessource here, so a period of another calendar
          // is refused. The year and period replacement applies to it as well. The number returned
          // may be that of a link the destination already had.
          AffecterUnCursusALaRessource(ANumeroRessourceDest, rc.NumeroCursus, rc.NumeroPeriode, copie);
          // The ticked contributions follow (those the copy has already
          // stay).
          for (uint32_t p : personnalisations->GetPersonnalisationsDeRessourceCursus(source)) {
            const TypePersonnalisationCursus* perso = personnalisations->Donnees(p);
            // As the copy may be an older link with ticks of its own, a contribution it already
            // holds is passed over. If the source has contributions 4 and 9 and the copy has 4,
            // only 9 is created. Copying a resource onto itself finds the source link as the copy
            // and so adds nothing.
            if (!perso || personnalisations->GetPersonnalisation(copie, perso->NoApportCursus) != 0) continue;
            TypePersonnalisationCursus nouvelle;
            personnalisations->InitialiserArticle(nouvelle);
            nouvelle.NoRessourceCursus = copie;
            nouvelle.NoApportCursus = perso->NoApportCursus;
            personnalisations->Creer(nouvelle);
          }
        });
      });
}

// Takes two parallel arrays, where entry i asks for curriculum ANumerosCursus[i] in period
// ANumerosPeriodes[i]. A first pass compares with the present state, removes what is replaced and
// notes what to assign; a second pass makes the assignments. The whole runs in one transaction.
void TServiceRessourceCursus::AffecterLesNumerosCursusParPeriode(uint32_t ANumeroRessource,
                                                                 std::span<const uint32_t> ANumerosPeriodes,
                                                                 std::span<const uint32_t> ANumerosCursus) {
  ExecuterEnTransaction([&] {
    TBaseXiKC* b = BaseXiKC();
    // Tested first, because the loops below use one index for both arrays.
    if (ANumerosPeriodes.size() != ANumerosCursus.size()) LeverResultat<TResultatBaseModificationElementImpossible>();
    TypeRessource r;
    b->XiRessource()->LireArticleExistant(ANumeroRessource, r);
    // At least the year's entry and one period are needed, since ANumerosPeriodes[1] is read just
    // below. Only that second period is compared with the resource's calendar here; the others
    // meet the same test in AffecterUnCursusALaRessource when they are assigned.
    if (ANumerosPeriodes.size() < 2) LeverResultat<TResultatBaseContexteIncorrect>();
    // The first entry is the year's; the second tells the calendar.
    if (LirePeriode(*b->XiPeriode(), ANumerosPeriodes[1]).NumeroCalendrier != r.NumeroCalendrier)
      LeverResultat<TResultatBaseContexteIncorrect>();
    // A removal alone changes the resource's curricula too: its right first.
    ExigerDroitDuGenre(r.Genre);

    TXiRessourceCursus* ressourcesCursus = b->XiRessourceCursus();
    // A 0 means that nothing is to be assigned for the entry. It stays so when the curriculum
    // asked for is 0, which makes the entry a plain removal.
    std::vector<uint32_t> aAffecter(ANumerosCursus.size(), 0);
    for (size_t i = 0; i < ANumerosPeriodes.size(); ++i) {
      const uint32_t actuel = ressourcesCursus->GetCursusDeRessourcePourPeriode(ANumeroRessource, ANumerosPeriodes[i]);
      if (actuel == ANumerosCursus[i]) continue;
      if (actuel != 0) {
        // The removal works by curriculum and takes the resource's links to it in whatever period.
        // Assignments therefore wait for the second loop. With 7 in period 3 and 8 in period 4, a
        // request to swap them would, in a single loop, put 8 in period 3 and then delete it again
        // when 8 is removed for period 4.
        const uint32_t ressource[] = {ANumeroRessource};
        EnleverCursusAuxRessourcesTableau(ressource, actuel, OOT_ContinuerSiErreur);
      }
      aAffecter[i] = ANumerosCursus[i];
    }
    // Assignments follow the array order, and the rule that year and periods replace each other
    // applies between entries. For a resource without curricula, periods {0, 3} with curricula {7,
    // 7} first create the year link of 7, which the second entry then replaces with a link for
    // period 3.
    for (size_t i = 0; i < aAffecter.size(); ++i)
      if (aAffecter[i] != 0) {
        uint32_t cree = 0;
        AffecterUnCursusALaRessource(ANumeroRessource, aAffecter[i], ANumerosPeriodes[i], cree);
      }
  });
}

void TServiceRessourceCursus::ModifierCursusDeRessourcePourPeriode(uint32_t ANumeroRessource, uint32_t ANumeroCursus,
                                                                   uint32_t ANumeroPeriode) {
  // Covers the new curriculum as well as the resource, the period and the right, before the
  // existing link is looked up.
  VerifierRessource(ANumeroRessource, ANumeroCursus, ANumeroPeriode);
  TXiRessourceCursus* ressourcesCursus = BaseXiKC()->XiRessourceCursus();
  const std::vector<uint32_t> liens =
      ressourcesCursus->GetRessourcesCursusDeRessourcePourPeriode(ANumeroRessource, ANumeroPeriode);
  // The call names a resource and a period but no link, so exactly one must match. With none there
  // is nothing to change, and with several the choice would be ambiguous; both are refused.
  if (liens.size() != 1) LeverResultat<TResultatBaseContexteIncorrect>();
  // The link is changed in place: it keeps its number, its resource and its period, and only the
  // curriculum differs.
  ModifierArticle(*ressourcesCursus, liens.front(), false,
                  [&](TypeRessourceCursus& rc) { rc.NumeroCursus = ANumeroCursus; });
}

// --- customisations

void TServiceRessourceCursus::PersonnaliserLeCursus(uint32_t ANumeroRessourceCursus, uint32_t ANumeroMatiereCursus,
                                                    uint32_t ANumeroType, bool AEstCoche) {
  // The single operation tells its caller, by a cancellation result, that the subject line has no
  // contribution of this type. The array operations call PersonnaliserSiApport directly and ignore
  // that case.
  if (!PersonnaliserSiApport(ANumeroRessourceCursus, ANumeroMatiereCursus, ANumeroType, AEstCoche))
    LeverResultat<TResultatBaseAnnulationTraitementSansErreur>();
}

// Ticks or unticks one contribution for one link. A tick is stored as the existence of a
// customisation record and an untick as its absence. False means that no contribution exists for
// the subject line and the type, while a missing right or record raises.
bool TServiceRessourceCursus::PersonnaliserSiApport(uint32_t ANumeroRessourceCursus, uint32_t ANumeroMatiereCursus,
                                                    uint32_t ANumeroType, bool AEstCoche) {
  TBaseXiKC* b = BaseXiKC();
  TypeRessourceCursus rc;
  b->XiRessourceCursus()->LireArticleExistant(ANumeroRessourceCursus, rc);
  TypeRessource r;
  b->XiRessource()->LireArticleExistant(rc.NumeroRessource, r);
  // The right depends on the resource behind the link, hence the two reads above. It is asked
  // before the contribution is looked up, so a user without it is refused even where there would
  // be nothing to tick.
  ExigerDroitDuGenre(r.Genre);
  const uint32_t apport = b->XiApportCursus()->GetApport(ANumeroMatiereCursus, ANumeroType);
  if (apport == 0) return false;
  TXiPersonnalisationCursus* personnalisations = b->XiPersonnalisationCursus();
  const uint32_t existante = personnalisations->GetPersonnalisation(ANumeroRessourceCursus, apport);
  if (AEstCoche) {
    // Already ticked: a second record for the same link and contribution would be a duplicate.
    if (existante != 0) return true;
    TypePersonnalisationCursus p;
    personnalisations->InitialiserArticle(p);
    p.NoRessourceCursus = ANumeroRessourceCursus;
    p.NoApportCursus = apport;
    personnalisations->Creer(p);
  } else if (existante != 0) {
    personnalisations->SupprimerArticle(existante);
  }
  // Also reached when an untick found no record. True says that the contribution exists, not that
  // something was written.
  return true;
}

Intf<IResultat> TServiceRessourceCursus::PersonnaliserTableauCursus(std::span<const uint32_t> ATableauRessourceCursus,
                                                                    uint32_t ANumeroMatiereCursus, uint32_t ANumeroType,
                                                                    bool AEstCoche,
                                                                    TypeOptionOperationTableau AOption) {
  // The boolean is dropped on purpose of the array form: a link whose curriculum has no
  // contribution of this type raises nothing and does not stop the others.
  return ExecuterOperationTableau(
      TypeGenreOperationTableau::Modification, BaseXiKC()->XiRessourceCursus(), ATableauRessourceCursus, AOption,
      [&](uint32_t rc) { PersonnaliserSiApport(rc, ANumeroMatiereCursus, ANumeroType, AEstCoche); });
}

Intf<IResultat> TServiceRessourceCursus::PersonnaliserCursusDeRessourcesEtTypeTableau(
    std::span<const uint32_t> ATableauRessources, uint32_t ANumeroType, bool AEstCoche,
    TypeOptionOperationTableau AOption) {
  // Goes from each resource to its links, and from each link to the subject lines of its
  // curriculum. The result is kept on the subject lines, so a line shared by two resources is
  // handled, and reported, once for each of them.
  TBaseXiKC* b = BaseXiKC();
  Intf<IEditionResultatOperationTableau> resultat =
      CreerResultatOperationTableau(TypeGenreOperationTableau::Modification, b->XiMatiereCursus());
  for (uint32_t ressource : ATableauRessources)
    for (uint32_t rc : b->XiRessourceCursus()->GetRessourcesCursusDeRessource(ressource)) {
      // Declared inside the loop so that each link starts with an empty set and no line of the
      // previous curriculum is applied to it.
      TypeEnsembleCardinal liens;
      b->RequetesCursus()->GetMatieresCursusDeRessourceCursus(rc, liens);
      for (uint32_t lien : liens)
        ExecuterElementTableau(*resultat, lien, AOption,
                               [&] { PersonnaliserSiApport(rc, lien, ANumeroType, AEstCoche); });
    }
  // The elements were added one by one across the nested loops, so the final result is drawn here,
  // once, for all the resources together.
  return ResultatOperationTableau(*resultat, AOption);
}

// --- removals

void TServiceRessourceCursus::EnleverCursusDeLaRessource(uint32_t ANumeroRessource, uint32_t ANumeroCursus) {
  // Removes the curriculum from the resource for the year and for the periods alike. The existence
  // of the resource and the right are settled before the transaction opens. A curriculum the
  // resource does not hold leaves the loop empty and raises nothing.
  TBaseXiKC* b = BaseXiKC();
  TypeRessource r;
  b->XiRessource()->LireArticleExistant(ANumeroRessource, r);
  ExigerDroitDuGenre(r.Genre);
  ExecuterEnTransaction([&] {
    for (uint32_t n : b->XiRessourceCursus()->GetRessourcesCursusDeRessourceEtCursus(ANumeroRessource, ANumeroCursus))
      SupprimerRessourceCursus(n);
  });
}

Intf<IResultat> TServiceRessourceCursus::EnleverCursusAuxRessourcesTableau(std::span<const uint32_t> ATableauRessources,
                                                                           uint32_t ANumeroCursus,
                                                                           TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiRessource(),
                                  ATableauRessources, AOption,
                                  [&](uint32_t r) { EnleverCursusDeLaRessource(r, ANumeroCursus); });
}

Intf<IResultat> TServiceRessourceCursus::EnleverTousLesCursusDeLaRessource(uint32_t ANumeroRessource,
                                                                           TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = BaseXiKC();
  TypeRessource r;
  b->XiRessource()->LireArticleExistant(ANumeroRessource, r);
  // Declared outside the transaction because the lambda returns nothing; it is filled inside and
  // handed back once the transaction has ended.
  Intf<IResultat> resultat;
  ExecuterEnTransaction([&] {
    TXiRessourceCursus* ressourcesCursus = b->XiRessourceCursus();
    resultat = ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, ressourcesCursus,
                                        ressourcesCursus->GetRessourcesCursusDeRessource(ANumeroRessource), AOption,
                                        [&](uint32_t n) { SupprimerRessourceCursus(n); });
  });
  return resultat;
}

Intf<IResultat> TServiceRessourceCursus::EnleverTousLesCursusAuTableau(std::span<const uint32_t> ATableauRessources,
                                                                       TypeOptionOperationTableau AOption) {
  // Built by hand rather than with ExecuterOperationTableau, because the call for each resource
  // returns an array result of its own that has to be merged into this one.
  Intf<IEditionResultatOperationTableau> resultat =
      CreerResultatOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiRessource());
  for (uint32_t ressource : ATableauRessources) {
    Intf<IResultat> element;
    // A resource can fail in two ways: the call raises, or it returns a result that reports
    // failures among its links. Both are recorded against the resource's number, and AOption is
    // passed on in each case.
    try {
      element = EnleverTousLesCursusDeLaRessource(ressource, AOption);
    } catch (const Exception& e) {
      resultat->AjouterExceptionElement(e, ressource, AOption);
      // After an exception element was never assigned, so the step that adds the returned result
      // must be skipped.
      continue;
    }
    resultat->AjouterResultatElement(element, ressource, AOption);
  }
  return ResultatOperationTableau(*resultat, AOption);
}

Intf<IResultat> TServiceRessourceCursus::EnleverToutesLesPersonnalisationsDApportCursus(
    uint32_t ANumeroApportCursus, TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = BaseXiKC();
  TypeApportCursus apport;
  // Requires the contribution to exist, so that an unknown number is not mistaken for a
  // contribution without customisations.
  b->XiApportCursus()->LireArticleExistant(ANumeroApportCursus, apport);
  Intf<IResultat> resultat;
  ExecuterEnTransaction([&] {
    TXiPersonnalisationCursus* personnalisations = b->XiPersonnalisationCursus();
    // Unticks the contribution in the links that had it ticked. Only the customisation records go;
    // the contribution and the links stay.
    resultat = ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, personnalisations,
                                        personnalisations->GetPersonnalisationsDeApport(ANumeroApportCursus), AOption,
                                        [&](uint32_t p) { personnalisations->SupprimerArticle(p); });
  });
  return resultat;
}

}  // namespace kc
