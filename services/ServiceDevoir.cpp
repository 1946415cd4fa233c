// The assignment service.
#include "services/ServiceDevoir.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "clientserver/DroitsUtilisateurCourant.h"
#include "model/AccesseursServices.h"
#include "model/ArithmetiqueNotes.h"
#include "model/BaseXiKC.h"
#include "model/Devoirs.h"
#include "model/LiensNotation.h"
#include "model/RequetesNotation.h"
#include "model/RequetesRessources.h"
#include "model/Ressources.h"
#include "model/ServicesNotation.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/ResultatsBase.h"
#include "services/OperationTableau.h"

namespace kc {

namespace {

using G = TypeGenreRessource;

// Gives the three checks below one common refusal, so a bad date, coefficient or scale reaches the
// caller as the same result, whichever of them failed.
void RefuserValeur() { LeverResultat<TResultatBaseModificationImpossible>(); }

// A date the calendar can decode.
void VerifierDate(TDateTime date) {
  // The decoded value is thrown away; what counts is whether decoding raises. The calendar
  // exception is turned into a base result here, so callers of the service see the same kind of
  // refusal as for a bad coefficient.
  try {
    DecodeDateTime(date);
  } catch (const Exception&) {
    RefuserValeur();
  }
}
// A coefficient: hundredths 0 to 99.
void VerifierCoefficient(uint16_t coefficient) {
  if (!EstCoefficientValide(coefficient)) RefuserValeur();
}
// A scale: hundredths 0 to 99, above 0 (no mark could be given under a
// scale of 0, and the marks brought to 20 would divide by it).
void VerifierBareme(uint16_t bareme) {
  // Zero has to be tested separately because the shared coefficient test accepts it: a coefficient
  // of 0 is legal, a scale of 0 is not.
  if (bareme == 0 || !EstCoefficientValide(bareme)) RefuserValeur();
}

// The publics of the service that are classes, TD or options, ascending.
std::vector<uint32_t> PublicsDuService(TBaseXiKC* b, uint32_t service) {
  // ModifierService compares two of these lists with a plain !=, which is order-sensitive and
  // counts repeats. Sorting and removing duplicates makes that a comparison of sets: resources
  // read as 12, 7, 12 come out as 7, 12 and equal another service's 7, 12. Teachers and other
  // genres are left out, so two services with different teachers can still match.
  std::vector<uint32_t> publics;
  for (uint32_t r : b->XiRelationRessourceServiceNotation()->GetRessourcesDuService(service)) {
    const G genre = b->XiRessource()->GetGenre(r);
    if (genre == G::Classe || genre == G::TD || genre == G::Option) publics.push_back(r);
  }
  std::sort(publics.begin(), publics.end());
  publics.erase(std::unique(publics.begin(), publics.end()), publics.end());
  return publics;
}

}  // namespace

// --- registration and rights

void TServiceDevoir::DeclarerService() {
  DeclarerServiceMetier<IServiceDevoir>([this](IInfoServiceInvocable& info) {
    TBaseXiKC* b = BaseXiKC();
    TXiDevoir* devoirs = b->XiDevoir();
    // Ties one parameter of one operation to the table whose article numbers it carries. Operation
    // and parameter names are plain strings that the compiler does not compare with the interface,
    // so renaming a parameter there means changing it here too.
    const auto declarer = [&](const char* operation, const char* parametre, TXiClientServeur_* table) {
      DefinirSerialisateurNumeroArticle(info, operation, parametre, table);
    };
    // Array parameters are declared through their elements, since it is each element that holds an
    // article number, not the array.
    const char* kDevoirs = "ATableauDevoirs.Elements";

    declarer("CreerSimple", "ANumeroService", b->XiServiceNotation());
    declarer("CreerSimple", "ANumeroGenre", b->XiGenreNotation());
    declarer("CreerSimple", "ANumeroCree", devoirs);
    declarer("ModifierService", kDevoirs, devoirs);
    declarer("ModifierService", "ANumeroService", b->XiServiceNotation());
    for (const char* operation : {"ModifierDate", "ModifierDatePublication", "ModifierCoefficient",
                                  "ModifierFacultatif", "ModifierVerrouillage"})
      declarer(operation, kDevoirs, devoirs);
    for (const char* operation : {"ModifierDateDevoirEtDatePublication", "ModifierCommentaire", "ModifierBareme",
                                  "ModifierRamenerSur20"})
      declarer(operation, "ANumeroDevoir", devoirs);
    declarer("ModifierPeriode", "ANumeroDevoir", devoirs);
    declarer("ModifierPeriode", "ANumeroRessource", b->XiRessource());
    declarer("ModifierPeriode", "ATableauPeriodeNotation.Elements", b->XiPeriodeNotation());
    for (const char* operation : {"AjouterPeriode", "EnleverPeriode"}) {
      declarer(operation, "ANumeroDevoir", devoirs);
      declarer(operation, "ANumeroRessource", b->XiRessource());
      declarer(operation, "ANumeroPeriodeNotation", b->XiPeriodeNotation());
    }
    declarer("ModifierParametrage", "ANumeroDevoir", devoirs);
    declarer("ModifierParametrage", "ANumeroGenre", b->XiGenreNotation());
    declarer("ModifierGenreNotation", kDevoirs, devoirs);
    declarer("ModifierGenreNotation", "ANumeroGenre", b->XiGenreNotation());
    declarer("Supprimer", "ANumeroDevoir", devoirs);
    declarer("SupprimerTableau", kDevoirs, devoirs);
  });
}

// VerifierDroit asks through this virtual method, so an override changes the answer for every
// operation of the service at once.
bool TServiceDevoir::PossedeDroit() { return PeutGererDevoirNotation(); }

void TServiceDevoir::VerifierDroit() {
  if (!PossedeDroit()) LeverResultat<TResultatBaseDroitsInsuffisants>();
}

void TServiceDevoir::RefuserSiCloture(uint32_t ADevoir) {
  if (BaseXiKC()->RequetesNotation()->EstDevoirCloture(ADevoir))
    LeverResultat<TResultatBaseModificationElementImpossible>();
}

// ModifierBareme, ModifierParametrage and Supprimer read the lock flag themselves instead of
// calling this, because they answer a locked assignment with the deletion refusal rather than the
// modification one.
void TServiceDevoir::RefuserSiVerrouille(uint32_t ADevoir) {
  if (BaseXiKC()->XiDevoir()->EstVerrouille(ADevoir)) LeverResultat<TResultatBaseModificationElementImpossible>();
}

// Common path of the simple field changes: the caller supplies only the assignment to the record
// and says which states block it. Value checks are not done here, so they belong in the caller,
// before this call. The template can be defined in this source file because its uses are all here.
template <class F>
void TServiceDevoir::ModifierChamps(uint32_t ADevoir, bool ASiCloture, bool ASiVerrouille, F&& changer) {
  // The right comes before the state checks, so a user without it gets the rights refusal whatever
  // the state of the assignment.
  VerifierDroit();
  if (ASiCloture) RefuserSiCloture(ADevoir);
  if (ASiVerrouille) RefuserSiVerrouille(ADevoir);
  // The true argument goes with the absence of an earlier check: methods that have already called
  // VerifierModificationArticle on the assignment pass false instead.
  ExecuterEnTransaction([&] { ModifierArticle(*BaseXiKC()->XiDevoir(), ADevoir, true, std::forward<F>(changer)); });
}

// --- creation

void TServiceDevoir::CreerSimple(uint32_t ANumeroService, TDateTime ADateDevoir, uint16_t ACoefficient,
                                 bool AVerrouille, bool AFacultatif, bool ABonus, const std::string& ACommentaire,
                                 uint16_t ABareme, bool ARamenerSur20, TDateTime ADatePublication,
                                 uint32_t ANumeroGenre, uint32_t& ANumeroCree) {
  // The output is zeroed first and filled only after the transaction has ended, through the local
  // cree. A refusal or an exception on the way therefore leaves 0, not the number of an assignment
  // that was rolled back.
  ANumeroCree = 0;
  VerifierDroit();
  VerifierDate(ADateDevoir);
  VerifierDate(ADatePublication);
  VerifierCoefficient(ACoefficient);
  VerifierBareme(ABareme);
  TBaseXiKC* b = BaseXiKC();
  uint32_t cree = 0;
  ExecuterEnTransaction([&] {
    TXiDevoir* devoirs = b->XiDevoir();
    TypeDevoir d;
    // The record gets its initial state before the fields are set, so a field that is not assigned
    // below keeps the table's initial value.
    devoirs->InitialiserArticle(d);
    d.NumeroServiceNotation = ANumeroService;
    d.DateDevoir = ADateDevoir;
    d.Coefficient = ACoefficient;
    d.Verrouille = AVerrouille;
    d.Facultatif = AFacultatif;
    d.Bonus = ABonus;
    d.Commentaire = ACommentaire;
    d.Bareme = ABareme;
    d.RamenerSur20 = ARamenerSur20;
    d.DatePublication = ADatePublication;
    d.NumeroGenreNotation = ANumeroGenre;
    cree = devoirs->Creer(d);

    // Each public counts the assignment in the first period of its class
    // that is active for the service and still open for the class.
    TXiRelationRessourcePeriodeNotation* periodesClasses = b->XiRelationRessourcePeriodeNotation();
    TXiRelationPeriodeNotationServiceNotation* periodesService = b->XiRelationPeriodeNotationServiceNotation();
    for (uint32_t r : b->XiRelationRessourceServiceNotation()->GetRessourcesDuService(ANumeroService)) {
      // A service's resources include its teachers, who have no periods to count the assignment
      // in; the remaining ones are the publics.
      if (b->XiRessource()->GetGenre(r) == G::Professeur) continue;
      // Periods and their closing are looked up on the parent resource, while the relation is
      // created for the public itself. A TD or an option thus follows its class's periods but
      // keeps its own row.
      const uint32_t classe = b->RequetesRessources()->GetRessourceParente(r);
      // The order returned by GetPeriodesDeRessource decides which period is first. With periods 1
      // (active, closed), 2 (inactive), 3 and 4 (both active and open), 1 and 2 are skipped, 3
      // gets the relation and the break leaves 4 out. When none qualifies, the assignment is still
      // created, without a period for that public.
      for (uint32_t p : periodesClasses->GetPeriodesDeRessource(classe)) {
        if (!periodesService->GetPeriodeActive(p, ANumeroService) || periodesClasses->EstPeriodeCloturee(p, classe))
          continue;
        CreerRelationPeriode(cree, r, p);
        break;
      }
    }
  });
  ANumeroCree = cree;
}

void TServiceDevoir::CreerRelationPeriode(uint32_t ADevoir, uint32_t ARessource, uint32_t APeriode) {
  TBaseXiKC* b = BaseXiKC();
  TXiRelationDevoirRessourcePeriodeNotation* relations = b->XiRelationDevoirRessourcePeriodeNotation();
  TypeRelationDevoirRessourcePeriodeNotation r;
  relations->InitialiserArticle(r);
  r.NumeroDevoir = ADevoir;
  r.NumeroRessource = ARessource;
  r.NumeroPeriodeNotation = APeriode;
  // The calendar is derived from the period and stored beside it, so the two agree only as long as
  // rows are made here. Moving a row to another period would mean recomputing it, which is why
  // ModifierPeriode deletes and recreates rows.
  r.NumeroCalendrierNotation = b->XiPeriodeNotation()->GetNumeroCalendrierNotation(APeriode);
  relations->Creer(r);
}

// --- the service

Intf<IResultat> TServiceDevoir::ModifierService(std::span<const uint32_t> ATableauDevoirs, uint32_t ANumeroService,
                                                TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = BaseXiKC();
  // The checks sit inside the element callback, even those that depend only on the target service,
  // so a refusal is raised while a given assignment is being handled and can be reported for it.
  return ExecuterOperationTableau(
      TypeGenreOperationTableau::Modification, b->XiDevoir(), ATableauDevoirs, AOption, [&](uint32_t d) {
        VerifierDroit();
        RefuserSiCloture(d);
        RefuserSiVerrouille(d);
        // A service divided into sub-services cannot receive assignments; the target must be one
        // without any.
        if (!b->XiRelationServicesNotation()->GetSousServices(ANumeroService).empty())
          LeverResultat<TResultatBaseModificationElementImpossible>();
        VerifierModificationArticle(*b->XiDevoir(), d);
        VerifierModificationArticle(*b->XiServiceNotation(), ANumeroService);
        // The marks stay with their students: the new service has the
        // same classes, TD and options.
        if (PublicsDuService(b, b->XiDevoir()->GetNumeroServiceNotation(d)) != PublicsDuService(b, ANumeroService))
          LeverResultat<TResultatBaseModificationElementImpossible>();
        // The write is all that needs the transaction, as the checks above only read. It is opened
        // per element, unlike ModifierGenreNotation, which wraps the whole table.
        ExecuterEnTransaction(
            [&] { ModifierArticle(*b->XiDevoir(), d, false, [&](TypeDevoir& r) { r.NumeroServiceNotation = ANumeroService; }); });
      });
}

// --- fields

Intf<IResultat> TServiceDevoir::ModifierDate(std::span<const uint32_t> ATableauDevoirs, TDateTime ADateDevoir,
                                             TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiDevoir(), ATableauDevoirs,
                                  AOption, [&](uint32_t d) {
                                    // ModifierChamps checks the right again, but only after the
                                    // date. Asking here first makes a missing right win over an
                                    // invalid date. The same order is kept in the other operations
                                    // that check a value.
                                    VerifierDroit();
                                    VerifierDate(ADateDevoir);
                                    ModifierChamps(d, true, true, [&](TypeDevoir& r) { r.DateDevoir = ADateDevoir; });
                                  });
}

Intf<IResultat> TServiceDevoir::ModifierDatePublication(std::span<const uint32_t> ATableauDevoirs,
                                                        TDateTime ADatePublication,
                                                        TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(
      TypeGenreOperationTableau::Modification, BaseXiKC()->XiDevoir(), ATableauDevoirs, AOption, [&](uint32_t d) {
        VerifierDroit();
        VerifierDate(ADatePublication);
        // Both refusals are switched off: publishing later or earlier changes no mark or average,
        // so it stays possible on a closed or locked assignment.
        ModifierChamps(d, false, false, [&](TypeDevoir& r) { r.DatePublication = ADatePublication; });
      });
}

void TServiceDevoir::ModifierDateDevoirEtDatePublication(uint32_t ANumeroDevoir, TDateTime ADateDevoir,
                                                         TDateTime ADatePublication) {
  VerifierDroit();
  VerifierDate(ADateDevoir);
  VerifierDate(ADatePublication);
  // Unlike the publication date alone, this pair is refused on a closed or locked assignment,
  // because the assignment's own date changes too. Both dates go into one write, so one cannot be
  // stored without the other.
  ModifierChamps(ANumeroDevoir, true, true, [&](TypeDevoir& r) {
    r.DateDevoir = ADateDevoir;
    r.DatePublication = ADatePublication;
  });
}

Intf<IResultat> TServiceDevoir::ModifierCoefficient(std::span<const uint32_t> ATableauDevoirs, uint16_t ACoefficient,
                                                    TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(
      TypeGenreOperationTableau::Modification, BaseXiKC()->XiDevoir(), ATableauDevoirs, AOption, [&](uint32_t d) {
        VerifierDroit();
        VerifierCoefficient(ACoefficient);
        ModifierChamps(d, true, true, [&](TypeDevoir& r) { r.Coefficient = ACoefficient; });
      });
}

void TServiceDevoir::ModifierCommentaire(uint32_t ANumeroDevoir, const std::string& ACommentaire) {
  // There is no value to check, so the right and both refusals are left entirely to
  // ModifierChamps.
  ModifierChamps(ANumeroDevoir, true, true, [&](TypeDevoir& r) { r.Commentaire = ACommentaire; });
}

void TServiceDevoir::ModifierRamenerSur20(uint32_t ANumeroDevoir, bool ARamenerSur20) {
  ModifierChamps(ANumeroDevoir, true, true, [&](TypeDevoir& r) { r.RamenerSur20 = ARamenerSur20; });
}

Intf<IResultat> TServiceDevoir::ModifierFacultatif(std::span<const uint32_t> ATableauDevoirs, bool AFacultatif,
                                                   bool AEstBonus, TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiDevoir(), ATableauDevoirs,
                                  AOption, [&](uint32_t d) {
                                    // Both flags are overwritten together. A caller that wants to
                                    // change one must pass the current value of the other.
                                    ModifierChamps(d, true, true, [&](TypeDevoir& r) {
                                      r.Facultatif = AFacultatif;
                                      r.Bonus = AEstBonus;
                                    });
                                  });
}

Intf<IResultat> TServiceDevoir::ModifierVerrouillage(std::span<const uint32_t> ATableauDevoirs, bool AVerrouille,
                                                     TypeOptionOperationTableau AOption) {
  // The lock refusal is off because a locked assignment could otherwise not be unlocked by this
  // operation. Closing still blocks it.
  return ExecuterOperationTableau(
      TypeGenreOperationTableau::Modification, BaseXiKC()->XiDevoir(), ATableauDevoirs, AOption,
      [&](uint32_t d) { ModifierChamps(d, true, false, [&](TypeDevoir& r) { r.Verrouille = AVerrouille; }); });
}

Intf<IResultat> TServiceDevoir::ModifierGenreNotation(std::span<const uint32_t> ATableauDevoirs,
                                                      uint32_t ANumeroGenre, TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = BaseXiKC();
  // Declared outside the lambda because the transaction body has no return value to carry the
  // report; the lambda fills it and it is returned once the transaction has ended.
  Intf<IResultat> resultat;
  // The transaction surrounds the whole table, so an exception that leaves
  // ExecuterOperationTableau undoes the elements already changed, not just the current one.
  ExecuterEnTransaction([&] {
    resultat = ExecuterOperationTableau(
        TypeGenreOperationTableau::Modification, b->XiDevoir(), ATableauDevoirs, AOption, [&](uint32_t d) {
          VerifierDroit();
          RefuserSiCloture(d);
          RefuserSiVerrouille(d);
          VerifierModificationArticle(*b->XiGenreNotation(), ANumeroGenre);
          // An assignment that does not exist is passed over without an error, provided the checks
          // above let it through.
          if (!b->XiDevoir()->ArticleExiste(d)) return;
          ModifierArticle(*b->XiDevoir(), d, true, [&](TypeDevoir& r) { r.NumeroGenreNotation = ANumeroGenre; });
        });
  });
  return resultat;
}

// --- the scale and the settings

void TServiceDevoir::ModifierBareme(uint32_t ANumeroDevoir, uint16_t ABareme) {
  VerifierDroit();
  VerifierBareme(ABareme);
  TBaseXiKC* b = BaseXiKC();
  TXiDevoir* devoirs = b->XiDevoir();
  RefuserSiCloture(ANumeroDevoir);
  // The flag is read directly so that the answer is the deletion refusal instead of the
  // modification one.
  if (devoirs->EstVerrouille(ANumeroDevoir)) LeverResultat<TResultatBaseSuppressionElementImpossible>();
  VerifierModificationArticle(*devoirs, ANumeroDevoir);
  ExecuterEnTransaction([&] {
    // The marks above the new scale come down to it (before the scale
    // changes, so that each stays within its assignment's scale); codes are
    // not marks and stay.
    TXiNoteDEleve* notes = b->XiNoteDEleve();
    // The marks service is fetched at the first mark that must come down and reused for the rest.
    // Raising the scale, or lowering it above every mark, does not need that service at all.
    Intf<IServiceNoteDEleve> serviceNotes;
    for (uint32_t n : notes->GetNotesDuDevoir(ANumeroDevoir)) {
      const uint16_t note = notes->Donnees(n)->Note;
      // The comparison leaves a mark equal to the new scale alone. For a new scale of 10, marks of
      // 14, 10 and 7 become 10, 10 and 7: the first is capped, not rescaled in proportion. The
      // code test must come first, since codes share the same field as marks and could compare as
      // larger than the scale.
      if (!EstNoteNumerique(note) || note <= ABareme) continue;
      if (!serviceNotes) serviceNotes = ServiceDeBaseRequis<IServiceNoteDEleve>(b, "IServiceNoteDEleve");
      serviceNotes->ModifierValeur(n, ABareme);
    }
    ModifierArticle(*devoirs, ANumeroDevoir, false, [&](TypeDevoir& r) { r.Bareme = ABareme; });
  });
}

void TServiceDevoir::ModifierParametrage(uint32_t ANumeroDevoir, TDateTime ADateDevoir, uint16_t ACoefficient,
                                         bool AVerrouille, bool AFacultatif, bool ABonus,
                                         const std::string& ACommentaire, uint16_t ABareme, bool ARamenerSur20,
                                         TDateTime ADatePublication, uint32_t ANumeroGenre) {
  // Every value is checked before the transaction opens, so a bad coefficient cannot leave the
  // scale or the marks half changed.
  VerifierDroit();
  VerifierDate(ADateDevoir);
  VerifierDate(ADatePublication);
  VerifierCoefficient(ACoefficient);
  VerifierBareme(ABareme);
  TXiDevoir* devoirs = BaseXiKC()->XiDevoir();
  if (AVerrouille && devoirs->EstVerrouille(ANumeroDevoir)) LeverResultat<TResultatBaseSuppressionElementImpossible>();
  VerifierModificationArticle(*devoirs, ANumeroDevoir);
  ExecuterEnTransaction([&] {
    // Must run before the write below. It caps the marks while the old scale still stands, and it
    // brings the closing and lock refusals. Were the settings written first with AVerrouille true,
    // it would find the lock just set and refuse the change. Its own transaction is nested in this
    // one, so scale, marks and settings succeed or fail together.
    ModifierBareme(ANumeroDevoir, ABareme);
    ModifierArticle(*devoirs, ANumeroDevoir, false, [&](TypeDevoir& r) {
      r.DateDevoir = ADateDevoir;
      r.Coefficient = ACoefficient;
      r.Verrouille = AVerrouille;
      r.Facultatif = AFacultatif;
      r.Bonus = ABonus;
      r.Commentaire = ACommentaire;
      r.Bareme = ABareme;
      r.RamenerSur20 = ARamenerSur20;
      r.DatePublication = ADatePublication;
      r.NumeroGenreNotation = ANumeroGenre;
    });
  });
}

// --- periods

void TServiceDevoir::AjouterPeriode(uint32_t ANumeroDevoir, uint32_t ANumeroRessource,
                                    uint32_t ANumeroPeriodeNotation) {
  VerifierDroit();
  RefuserSiVerrouille(ANumeroDevoir);
  TBaseXiKC* b = BaseXiKC();
  const uint32_t classe = b->RequetesRessources()->GetRessourceParente(ANumeroRessource);
  const std::vector<uint32_t> periodes = b->XiRelationRessourcePeriodeNotation()->GetPeriodesDeRessource(classe);
  // CreerRelationPeriode does not test the period, so this is what keeps an assignment from
  // counting in a period foreign to the class.
  if (std::find(periodes.begin(), periodes.end(), ANumeroPeriodeNotation) == periodes.end())
    LeverResultat<TResultatBaseModificationElementImpossible>();
  VerifierModificationArticle(*b->XiDevoir(), ANumeroDevoir);
  ExecuterEnTransaction([&] { CreerRelationPeriode(ANumeroDevoir, ANumeroRessource, ANumeroPeriodeNotation); });
}

void TServiceDevoir::EnleverPeriode(uint32_t ANumeroDevoir, uint32_t ANumeroRessource,
                                    uint32_t ANumeroPeriodeNotation) {
  VerifierDroit();
  RefuserSiVerrouille(ANumeroDevoir);
  TBaseXiKC* b = BaseXiKC();
  VerifierModificationArticle(*b->XiDevoir(), ANumeroDevoir);
  TXiRelationDevoirRessourcePeriodeNotation* relations = b->XiRelationDevoirRessourcePeriodeNotation();
  const uint32_t relation = relations->GetRelation(ANumeroDevoir, ANumeroRessource, ANumeroPeriodeNotation);
  // Removing a period that is not there is a quiet success, so the call can be repeated.
  if (relation == 0) return;
  ExecuterEnTransaction([&] { relations->SupprimerArticle(relation); });
}

void TServiceDevoir::ModifierPeriode(uint32_t ANumeroDevoir, uint32_t ANumeroRessource,
                                     std::span<const uint32_t> ATableauPeriodeNotation) {
  VerifierDroit();
  RefuserSiVerrouille(ANumeroDevoir);
  TBaseXiKC* b = BaseXiKC();
  VerifierModificationArticle(*b->XiDevoir(), ANumeroDevoir);
  // A teacher has no assignment periods, so the request is dropped without an error, and before
  // the listed periods are tested.
  if (b->XiRessource()->GetGenre(ANumeroRessource) == G::Professeur) return;
  // Every listed period is one of the class's before anything changes.
  const uint32_t classe = b->RequetesRessources()->GetRessourceParente(ANumeroRessource);
  const std::vector<uint32_t> periodesClasse =
      b->XiRelationRessourcePeriodeNotation()->GetPeriodesDeRessource(classe);
  for (uint32_t p : ATableauPeriodeNotation)
    if (std::find(periodesClasse.begin(), periodesClasse.end(), p) == periodesClasse.end())
      LeverResultat<TResultatBaseModificationElementImpossible>();
  TXiRelationDevoirRessourcePeriodeNotation* relations = b->XiRelationDevoirRessourcePeriodeNotation();
  ExecuterEnTransaction([&] {
    // The list replaces the resource's periods completely: the old rows go, then the wanted ones
    // are created anew, even for periods kept. An empty list therefore leaves the resource with
    // none. Rows of other resources for the same assignment are untouched.
    for (uint32_t p : relations->GetPeriodesDuDevoirPourRessource(ANumeroRessource, ANumeroDevoir))
      relations->SupprimerArticle(relations->GetRelation(ANumeroDevoir, ANumeroRessource, p));
    // The lookup before each creation absorbs repeats in the list. Going from 3, 5 to 5, 5, 7
    // removes 3 and 5, creates 5, skips the second 5 because its row now exists, and creates 7.
    for (uint32_t p : ATableauPeriodeNotation)
      if (relations->GetRelation(ANumeroDevoir, ANumeroRessource, p) == 0)
        CreerRelationPeriode(ANumeroDevoir, ANumeroRessource, p);
  });
}

// --- deletion

void TServiceDevoir::Supprimer(uint32_t ANumeroDevoir, bool AAvecVerifCloture) {
  VerifierDroit();
  TBaseXiKC* b = BaseXiKC();
  TXiDevoir* devoirs = b->XiDevoir();
  // False skips the lock test as well as the closing one, despite the parameter's name. The right
  // and VerifierSuppressionArticle still apply.
  if (AAvecVerifCloture) {
    RefuserSiCloture(ANumeroDevoir);
    if (devoirs->EstVerrouille(ANumeroDevoir)) LeverResultat<TResultatBaseSuppressionElementImpossible>();
  }
  VerifierSuppressionArticle(*devoirs, ANumeroDevoir);
  ExecuterEnTransaction([&] {
    // A copy of the numbers is taken because the loop deletes the very marks that the list
    // describes. Marks, then period relations, then the assignment: what refers to the assignment
    // goes before it, and the single transaction keeps a failure from leaving some of them behind.
    const std::vector<uint32_t> notes = b->XiNoteDEleve()->GetNotesDuDevoir(ANumeroDevoir);
    if (!notes.empty()) {
      Intf<IServiceNoteDEleve> serviceNotes = ServiceDeBaseRequis<IServiceNoteDEleve>(b, "IServiceNoteDEleve");
      for (uint32_t n : notes) serviceNotes->Supprimer(n);
    }
    TXiRelationDevoirRessourcePeriodeNotation* relations = b->XiRelationDevoirRessourcePeriodeNotation();
    for (uint32_t r : relations->GetRelationsDuDevoir(ANumeroDevoir)) relations->SupprimerArticle(r);
    devoirs->SupprimerArticle(ANumeroDevoir);
  });
}

Intf<IResultat> TServiceDevoir::SupprimerTableau(std::span<const uint32_t> ATableauDevoirs,
                                                 TypeOptionOperationTableau AOption) {
  // Deletion by table leaves no choice about the checks: closed and locked assignments are
  // refused. Each element goes through Supprimer and so has its own transaction.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiDevoir(), ATableauDevoirs,
                                  AOption, [&](uint32_t d) { Supprimer(d, true); });
}

}  // namespace kc
