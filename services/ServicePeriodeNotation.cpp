// The assessment-period service.
#include "services/ServicePeriodeNotation.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "clientserver/DroitsUtilisateurCourant.h"
#include "model/AccesseursServices.h"
#include "model/ArithmetiqueNotes.h"
#include "model/BaseXiKC.h"
#include "model/Devoirs.h"
#include "model/Familles.h"
#include "model/Horloge.h"
#include "model/LiensNotation.h"
#include "model/PeriodesNotation.h"
#include "model/RequetesNotation.h"
#include "model/RequetesRessources.h"
#include "model/Ressources.h"
#include "model/ServicesNotation.h"
#include "model/services/Famille_idl.h"
#include "model/services/ModuleNotation_idl.h"
#include "model/services/ServiceNotation_idl.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/ResultatsBase.h"
#include "platform/Utf16.h"
#include "services/OperationTableau.h"

namespace kc {

namespace {

// The longest abbreviation, in UTF-16 units.
constexpr int64_t kLongueurAbreviation = 5;

// The day of a date (its date part).
double Jour(TDateTime d) { return std::trunc(d.Valeur()); }

// A date the calendar can hold; "Modification impossible" otherwise.
void VerifierDate(TDateTime d) {
  // The decoded value is thrown away; the call serves only to see whether decoding fails. The
  // date-setting methods run this check before they open a transaction or touch a record, so an
  // undecodable date stops the whole request early.
  try {
    (void)DecodeDateTime(d);
  } catch (const Exception&) {
    LeverResultat<TResultatBaseModificationImpossible>();
  }
}

// A one-element array for the calls to the other services.
std::span<const uint32_t> UnElement(const uint32_t& numero) { return {&numero, 1}; }

}  // namespace

// --- registration and rights

void TServicePeriodeNotation::DeclarerService() {
  // Operation and parameter names are plain strings that the compiler does not check against the
  // interface. When a method or parameter is renamed there, or gains an article number, the
  // matching entry below has to follow by hand.
  DeclarerServiceMetier<IServicePeriodeNotation>([this](IInfoServiceInvocable& info) {
    TBaseXiKC* b = BaseXiKC();
    TXiPeriodeNotation* periodes = b->XiPeriodeNotation();
    TXiCalendrierNotation* calendriers = b->XiCalendrierNotation();
    TXiRessource* ressources = b->XiRessource();
    // Ties one parameter of one operation to the table its article number belongs to. A parameter
    // that carries an array is named with the ".Elements" suffix, so the table applies to the
    // numbers inside it.
    const auto declarer = [&](const char* operation, const char* parametre, TXiClientServeur_* table) {
      DefinirSerialisateurNumeroArticle(info, operation, parametre, table);
    };
    const char* kRessources = "ANumerosRessources.Elements";

    declarer("Creer", "ANumeroCalendrierNotation", calendriers);
    // ANumeroCree is an output of Creer, yet it is an article number like the inputs and needs its
    // table too.
    declarer("Creer", "ANumeroCree", periodes);
    for (const char* operation : {"ModifierLibelle", "ModifierDateDebut", "ModifierDateFin", "ModifierAbreviation"})
      declarer(operation, "ANumeroPeriodeNotation", periodes);
    declarer("ModifierProprioPeriodesHorsCalendrier", "ATableauPeriodesNotation.Elements", periodes);
    declarer("ModifierProprioPeriodesHorsCalendrier", "ANumeroCopieUtilisateur", b->XiCopieUtilisateur());
    declarer("AffecterCalendrierAuxRessources", kRessources, ressources);
    declarer("AffecterCalendrierAuxRessources", "ANumeroCalendrierNotation", calendriers);
    declarer("EnleverCalendrierDesRessources", kRessources, ressources);
    for (const char* operation :
         {"AffecterPeriodesHorsCalendrierAuxRessources", "EnleverPeriodesHorsCalendrierDesRessources"}) {
      declarer(operation, kRessources, ressources);
      declarer(operation, "ANumerosPeriodesNotation.Elements", periodes);
    }
    for (const char* operation :
         {"ModifierDateDebutDeRessources", "ModifierDateFinDeRessources", "ModifierDatePublicationReleveDeRessources",
          "ModifierDatePublicationBulletinDeRessources", "ModifierCoefficientDeRessources",
          "ModifierClotureDeRessources"}) {
      declarer(operation, "ANumeroPeriodeNotation", periodes);
      declarer(operation, kRessources, ressources);
    }
    // Rounding is changed for one promotion per call, so the parameter is ANumeroRessource and not
    // the array name shared by the operations above.
    declarer("ModifierArrondiDeRessource", "ANumeroPeriodeNotation", periodes);
    declarer("ModifierArrondiDeRessource", "ANumeroRessource", ressources);
    declarer("ModifierCouleur", "ATableauPeriodesNotation.Elements", periodes);
    for (const char* operation :
         {"ModifierObservationGeneraleDEleveRessourcePeriodeNotation", "ModifierDecisionDEleveRessourcePeriodeNotation",
          "ModifierCorrectionDEleveRessourcePeriodeNotation"}) {
      declarer(operation, "ANumeroPeriodeNotation", periodes);
      declarer(operation, "ANumeroEleve", b->XiEleve());
      declarer(operation, "ANumeroRessource", ressources);
    }
    // Of the three student operations, this one carries a fourth article number, so it gets an
    // entry outside the loop.
    declarer("ModifierDecisionDEleveRessourcePeriodeNotation", "ANumeroDecision", b->XiDecision());
    declarer("Supprimer", "ANumerosPeriodesNotation.Elements", periodes);
  });
}

// Maps a right of this service to the matching user permission. A value without a case falls out
// of the switch and gives false, so a right added to the enumeration is refused until it gets its
// own case here.
bool TServicePeriodeNotation::PossedeDroit(TypeDroitPeriodeNotation ADroit) {
  switch (ADroit) {
    case TypeDroitPeriodeNotation::GererCalendrierNotation: return PeutGererCalendrierNotation();
    case TypeDroitPeriodeNotation::CreerAppreciation: return PeutCreerAppreciation();
  }
  return false;
}

// Turns a refused right into an exception, so callers can go straight on to their work on the next
// line. Array operations call it inside the element callback, the others at the start or within
// their transaction.
void TServicePeriodeNotation::ExigerDroit(TypeDroitPeriodeNotation ADroit) {
  if (!PossedeDroit(ADroit)) LeverResultat<TResultatBaseDroitsInsuffisants>();
}

// --- automatic closing

void TServicePeriodeNotation::AppliquerClotureAutomatique(uint32_t ARelation, bool AToutesLesRegles) {
  // Works from the stored relation, not from a record handed in by the caller. A caller that has
  // just changed dates or flags must therefore write them before calling this, or the decision
  // rests on the old values.
  TBaseXiKC* b = BaseXiKC();
  TXiRelationRessourcePeriodeNotation* relations = b->XiRelationRessourcePeriodeNotation();
  TypeRelationRessourcePeriodeNotation r;
  relations->LireArticleExistant(ARelation, r);
  // A promotion's own end date wins over the period's. An unset date in the relation means "follow
  // the period", which is how a relation starts out in AjouterPeriodeARessource.
  const TDateTime fin = r.DateFin != TDateTime() ? r.DateFin : b->XiPeriodeNotation()->GetDateFin(r.NumeroPeriodeNotation);
  // Comparisons use whole days, so the time of day plays no part. A period ending today at 08:00
  // is still open at 18:00 and is closed from the next day on.
  const double aujourdhui = Jour(AujourdhuiModele());
  const TypeRelationRessourcePeriodeNotation avant = r;
  // With an end on day 100, a run on day 101 closes the relation (100 < 101), while a run on day
  // 100 leaves it alone. A relation whose EstClotureAuto is off stays as it is, and so does one
  // with no end date at either level.
  if (fin != TDateTime() && r.EstClotureAuto && Jour(fin) < aujourdhui) r.EstCloture = true;
  // The second rule arms automatic closing again when the end lies in the future. It does not
  // reopen anything: this method only ever turns the two flags on. An end equal to today meets
  // neither rule.
  if (AToutesLesRegles && Jour(fin) > aujourdhui) r.EstClotureAuto = true;
  // Writes only when one of the two flags really changed, so a pass over many relations does not
  // modify records that are already right.
  if (r.EstCloture != avant.EstCloture || r.EstClotureAuto != avant.EstClotureAuto) relations->Modifier(ARelation, r);
}

// Goes through every promotion-period relation and applies the closing rule alone. Passing false
// keeps the pass from switching EstClotureAuto back on for relations where somebody turned it off.
void TServicePeriodeNotation::CloturerPeriodesEcoulees() {
  ExigerDroit();
  for (uint32_t relation : BaseXiKC()->XiRelationRessourcePeriodeNotation()->GetNumerosArticles())
    AppliquerClotureAutomatique(relation, false);
}

// --- a period given to a promotion, taken from it

void TServicePeriodeNotation::AjouterPeriodeARessource(uint32_t ARessource, uint32_t APeriode) {
  TBaseXiKC* b = BaseXiKC();
  TXiRessource* ressources = b->XiRessource();
  // Both ends of the link must be modifiable, and the resource must be of the Classe genre. These
  // tests come before the transaction, so a refused call has written nothing. TD groups and
  // options do not receive a period directly; their services are reached through the promotion
  // below.
  VerifierModificationArticle(*ressources, ARessource);
  VerifierModificationArticle(*b->XiPeriodeNotation(), APeriode);
  if (ressources->GetGenre(ARessource) != TypeGenreRessource::Classe)
    LeverResultat<TResultatBaseModificationImpossible>();
  ExecuterEnTransaction([&] {
    TXiRelationRessourcePeriodeNotation* relations = b->XiRelationRessourcePeriodeNotation();
    TypeRelationRessourcePeriodeNotation r;
    relations->InitialiserArticle(r);
    r.NumeroRessource = ARessource;
    r.NumeroPeriodeNotation = APeriode;
    // The calendar number is copied from the period into the relation. Creer later finds a
    // calendar's promotions through these relations, so the copy has to agree with the period's
    // own calendar.
    r.NumeroCalendrierNotation = b->XiPeriodeNotation()->GetNumeroCalendrierNotation(APeriode);
    // Both dates are left unset on purpose: the promotion then follows the period's end, and
    // moving that end later affects it without touching this relation.
    r.DateDebut = TDateTime();
    r.DateFin = TDateTime();
    // The relation must exist before the closing rule runs, because that method reads the record
    // back by its number. A period already over may thus be closed as soon as it is given, if the
    // relation has EstClotureAuto set.
    AppliquerClotureAutomatique(relations->Creer(r));

    // The marking services of the promotion's modules that the promotion,
    // or one of its TD and options, follows: each once, in module order.
    std::vector<uint32_t> modules = b->XiModuleNotation()->GetModulesDeRessource(ARessource);
    // Sorting fixes the order in which modules, and through them services, are handled, whatever
    // order the table returned them in.
    std::sort(modules.begin(), modules.end());
    // The promotion comes first, followed by the resources it contains. A service followed only by
    // a TD group or an option is found this way even when the promotion itself has no relation to
    // it.
    std::vector<uint32_t> concernees = {ARessource};
    for (uint32_t r2 : b->RequetesRessources()->GetRessourcesContenues(ARessource)) concernees.push_back(r2);
    TXiRelationRessourceServiceNotation* publics = b->XiRelationRessourceServiceNotation();
    std::vector<uint32_t> services;
    // Remembers services already collected. The set is consulted after the relation test, so a
    // service the promotion does not follow is not marked as seen and can still be picked up
    // through a group. If service 12 is followed by the promotion and by two groups, it is added
    // once.
    std::set<uint32_t> vus;
    for (uint32_t ressource : concernees)
      for (uint32_t module : modules)
        for (uint32_t service : b->XiRelationServiceNotationModuleNotation()->GetServicesDuModule(module))
          if (publics->GetRelation(ressource, service) != 0 && vus.insert(service).second) services.push_back(service);
    if (!services.empty()) {
      Intf<IServiceServiceNotation> s = ServiceDeBaseRequis<IServiceServiceNotation>(b, "IServiceServiceNotation");
      for (uint32_t service : services) {
        // The period is added to the service before it is made active there, since activation
        // works on a link that has to exist. UnElement returns a view of the loop variable itself,
        // not a copy, so it must be given a variable that outlives the call.
        s->AjouterPeriodesNotation(UnElement(service), UnElement(APeriode), OOT_ContinuerSiErreur);
        s->ModifierPeriodesActives(UnElement(service), UnElement(APeriode), true, OOT_ContinuerSiErreur);
      }
    }
    // Modules get the period whether or not a followed service was found in them, so this step
    // does not depend on the list above.
    if (!modules.empty()) {
      Intf<IServiceModuleNotation> m = ServiceDeBaseRequis<IServiceModuleNotation>(b, "IServiceModuleNotation");
      for (uint32_t module : modules) m->AjouterPeriodesNotation(UnElement(module), UnElement(APeriode), OOT_ContinuerSiErreur);
    }
  });
}

void TServicePeriodeNotation::EnleverPeriodeDeRessource(uint32_t ARessource, uint32_t APeriode) {
  TBaseXiKC* b = BaseXiKC();
  TXiRelationRessourcePeriodeNotation* relations = b->XiRelationRessourcePeriodeNotation();
  const uint32_t relation = relations->GetRelation(ARessource, APeriode);
  // Taking away a period the promotion does not have is a quiet no-op, so callers may try every
  // pair of promotion and period without testing first.
  if (relation == 0) return;
  VerifierSuppressionArticle(*relations, relation);
  ExecuterEnTransaction([&] {
    // The relation goes before the services are examined. The refusals further down therefore
    // count on the surrounding transaction to bring it back, and moving this line outside would
    // leave a half-removed period.
    relations->SupprimerArticle(relation);
    // The marking services of the promotion and of its TD and options lose
    // the period, unless an assignment or an appreciation holds it.
    std::vector<uint32_t> concernees = {ARessource};
    for (uint32_t r : b->RequetesRessources()->GetRessourcesContenues(ARessource)) concernees.push_back(r);
    TXiRelationPeriodeNotationServiceNotation* periodesServices = b->XiRelationPeriodeNotationServiceNotation();
    std::vector<uint32_t> services;
    std::set<uint32_t> vus;
    for (uint32_t ressource : concernees) {
      for (uint32_t service : b->XiRelationRessourceServiceNotation()->GetServicesDeRessource(ressource)) {
        // Here a service is marked as seen before it is tested, unlike in
        // AjouterPeriodeARessource. The tests depend on the service and the period, not on the
        // resource it was reached through, so running them a second time would give the same
        // answer.
        if (!vus.insert(service).second) continue;
        // Assignments are looked for before the link, so an assignment of the service in this
        // period blocks the removal even if the service has no relation to the period.
        if (!b->RequetesNotation()->GetDevoirsDuServicePour(service, 0, APeriode, 0).empty())
          LeverResultat<TResultatBaseSuppressionImpossible>();
        const uint32_t lien = periodesServices->GetRelation(APeriode, service);
        // Without a link there is nothing to take from this service, and no relation whose
        // appreciations could be looked up.
        if (lien == 0) continue;
        if (!b->XiAppreciation()->GetAppreciationsDeRelation(lien).empty())
          LeverResultat<TResultatBaseSuppressionImpossible>();
        // Services are only collected in this loop. None of them loses the period until each one
        // has passed both tests, so a refusal on the last service comes before any call to the
        // marking service.
        services.push_back(service);
      }
    }
    if (!services.empty()) {
      Intf<IServiceServiceNotation> s = ServiceDeBaseRequis<IServiceServiceNotation>(b, "IServiceServiceNotation");
      for (uint32_t service : services) s->EnleverPeriodesNotation(UnElement(service), UnElement(APeriode), OOT_ContinuerSiErreur);
    }
    std::vector<uint32_t> modules;
    // Unlike the addition, which offers the period to every module of the promotion, the removal
    // keeps only the modules that really hold it.
    for (uint32_t module : b->XiModuleNotation()->GetModulesDeRessource(ARessource))
      if (b->XiRelationPeriodeNotationModuleNotation()->GetRelation(APeriode, module) != 0) modules.push_back(module);
    std::sort(modules.begin(), modules.end());
    if (!modules.empty()) {
      Intf<IServiceModuleNotation> m = ServiceDeBaseRequis<IServiceModuleNotation>(b, "IServiceModuleNotation");
      for (uint32_t module : modules) m->EnleverPeriodesNotation(UnElement(module), UnElement(APeriode), OOT_ContinuerSiErreur);
    }
    // The students' decisions, observations and corrections for this promotion and period go with
    // the relation. The table is searched by promotion, so the period is compared here to spare
    // the students' records of its other periods.
    TXiRelationEleveRessourcePeriodeNotation* eleves = b->XiRelationEleveRessourcePeriodeNotation();
    for (uint32_t r : eleves->GetRelationsDeRessource(ARessource))
      if (eleves->GetNumeroPeriodeNotation(r) == APeriode) eleves->SupprimerArticle(r);
  });
}

// --- creation

void TServicePeriodeNotation::Creer(const std::string& ALibelle, uint32_t ANumeroCalendrierNotation,
                                    TDateTime ADateDebut, TDateTime ADateFin, uint32_t& ANumeroCree) {
  // The output is cleared first and set again on the last line, after the transaction. A creation
  // that fails on a right, a date or a later step therefore leaves 0 and not the number of a
  // period that was not kept.
  ANumeroCree = 0;
  ExigerDroit();
  VerifierDate(ADateDebut);
  VerifierDate(ADateFin);
  TBaseXiKC* b = BaseXiKC();
  uint32_t cree = 0;
  ExecuterEnTransaction([&] {
    TXiPeriodeNotation* periodes = b->XiPeriodeNotation();
    // The calendar's first period, and who uses the calendar, before the
    // new one.
    uint32_t premiere = 0;
    // These lists must be read before the period is created. Once it exists it belongs to the
    // calendar itself, and in a calendar that was empty it would be taken for the first period and
    // used as its own model.
    std::vector<uint32_t> ressources, modules, services;
    if (ANumeroCalendrierNotation != 0) {
      const std::vector<uint32_t> existantes = periodes->GetPeriodesDuCalendrier(ANumeroCalendrierNotation);
      // "First" means the lowest article number, not the earliest date: with periods 31, 18 and
      // 24, the model is 18. The emptiness test is needed because min_element on an empty list
      // returns the end, which may not be dereferenced.
      if (!existantes.empty()) premiere = *std::min_element(existantes.begin(), existantes.end());
      ressources = b->XiRelationRessourcePeriodeNotation()->GetRessourcesDuCalendrier(ANumeroCalendrierNotation);
      modules = b->XiRelationPeriodeNotationModuleNotation()->GetModulesDuCalendrier(ANumeroCalendrierNotation);
      services = b->XiRelationPeriodeNotationServiceNotation()->GetServicesDuCalendrier(ANumeroCalendrierNotation);
    }
    TypePeriodeNotation p;
    periodes->InitialiserArticle(p);
    // The label passes through TraduireLibelle at creation, whereas ModifierLibelle stores the
    // text as it receives it.
    p.Libelle = TXiPeriodeNotation::TraduireLibelle(ALibelle);
    p.NumeroCalendrierNotation = ANumeroCalendrierNotation;
    p.DateDebut = ADateDebut;
    p.DateFin = ADateFin;
    cree = periodes->Creer(p);
    // The date test takes the period's number, so it can only run once the period has been
    // created. On a refusal the exception leaves the transaction, and the number is not handed to
    // the caller.
    if (!b->RequetesNotation()->SontDatesPeriodeValides(cree, ADateDebut, ADateFin))
      LeverResultat<TResultatBaseModificationImpossible>();
    // This leaves the lambda, not the method: the period outside calendars is complete here and
    // its number is still returned. Such a period has no promotions or sub-families to inherit.
    if (ANumeroCalendrierNotation == 0) return;

    // Promotions come before the modules and services that use the calendar, because this call
    // already passes the period on to the modules and followed services of each promotion.
    for (uint32_t ressource : ressources) AjouterPeriodeARessource(ressource, cree);
    // The modules and services that use the calendar and did not get the
    // period through a promotion.
    std::vector<uint32_t> modulesRestants, servicesRestants;
    // Asks again, now that the promotions are served. If the calendar is used by modules 4 and 7
    // and a promotion has just brought the period to 4, only 7 remains to be added.
    for (uint32_t m : modules)
      if (b->XiRelationPeriodeNotationModuleNotation()->GetRelation(cree, m) == 0) modulesRestants.push_back(m);
    for (uint32_t s : services)
      if (b->XiRelationPeriodeNotationServiceNotation()->GetRelation(cree, s) == 0) servicesRestants.push_back(s);
    if (!modulesRestants.empty())
      ServiceDeBaseRequis<IServiceModuleNotation>(b, "IServiceModuleNotation")
          ->AjouterPeriodesNotation(modulesRestants, UnElement(cree), OOT_ContinuerSiErreur);
    if (!servicesRestants.empty())
      ServiceDeBaseRequis<IServiceServiceNotation>(b, "IServiceServiceNotation")
          ->AjouterPeriodesNotation(servicesRestants, UnElement(cree), OOT_ContinuerSiErreur);

    // A calendar's period belongs to the calendar's owner. ModifierProprioPeriodesHorsCalendrier
    // relies on this rule when it passes over periods that have a calendar.
    const uint32_t proprietaire = b->XiCalendrierNotation()->GetProprietaire(ANumeroCalendrierNotation);
    ModifierArticle(*periodes, cree, false, [&](TypePeriodeNotation& r) { r.Proprietaire = proprietaire; });
    // The new period takes the sub-families of the calendar's lowest-numbered period, so it is
    // classified like it. For the first period of a calendar there is no model and this step is
    // skipped.
    if (premiere != 0) {
      const std::vector<uint32_t> sousFamilles =
          b->XiRelationFamille()->GetSousFamillesElement(premiere, GF_PeriodesNotation);
      if (!sousFamilles.empty()) {
        Intf<IServiceFamille> familles = ServiceDeBaseRequis<IServiceFamille>(b, "IServiceFamille");
        for (uint32_t sousFamille : sousFamilles) {
          uint32_t relation = 0;
          familles->AjouterSousFamilleAElement(sousFamille, GF_PeriodesNotation, cree, relation);
        }
      }
    }
  });
  ANumeroCree = cree;
}

// --- the period's own fields

void TServicePeriodeNotation::ModifierLibelle(uint32_t ANumeroPeriodeNotation, const std::string& ALibelle) {
  ExigerDroit();
  ModifierArticle(*BaseXiKC()->XiPeriodeNotation(), ANumeroPeriodeNotation, true,
                  [&](TypePeriodeNotation& p) { p.Libelle = ALibelle; });
}

// Longer text is shortened rather than refused. The limit counts UTF-16 units, not bytes:
// "Trimestre" becomes "Trime", and an accented letter such as "é", two bytes in UTF-8, uses one
// unit when it is a single character.
void TServicePeriodeNotation::ModifierAbreviation(uint32_t ANumeroPeriodeNotation, const std::string& AAbreviation) {
  ExigerDroit();
  const std::string abreviation = platform::PremiersUtf16(AAbreviation, kLongueurAbreviation);
  ModifierArticle(*BaseXiKC()->XiPeriodeNotation(), ANumeroPeriodeNotation, true,
                  [&](TypePeriodeNotation& p) { p.Abrev = abreviation; });
}

void TServicePeriodeNotation::ModifierDateDebut(uint32_t ANumeroPeriodeNotation, TDateTime ADateDebut) {
  ExigerDroit();
  VerifierDate(ADateDebut);
  TBaseXiKC* b = BaseXiKC();
  ExecuterEnTransaction([&] {
    // The validity test sits inside the change function because it needs the stored end date next
    // to the new start. If it fails, the exception comes before the field is assigned.
    ModifierArticle(*b->XiPeriodeNotation(), ANumeroPeriodeNotation, true, [&](TypePeriodeNotation& p) {
      if (!b->RequetesNotation()->SontDatesPeriodeValides(ANumeroPeriodeNotation, ADateDebut, p.DateFin))
        LeverResultat<TResultatBaseModificationImpossible>();
      p.DateDebut = ADateDebut;
    });
  });
}

// Besides storing the date, this looks again at the closing of every promotion that has the
// period, in the same transaction. ModifierDateDebut has no such step, as the start date plays no
// part in the closing rule.
void TServicePeriodeNotation::ModifierDateFin(uint32_t ANumeroPeriodeNotation, TDateTime ADateFin) {
  ExigerDroit();
  VerifierDate(ADateFin);
  TBaseXiKC* b = BaseXiKC();
  ExecuterEnTransaction([&] {
    ModifierArticle(*b->XiPeriodeNotation(), ANumeroPeriodeNotation, true, [&](TypePeriodeNotation& p) {
      if (!b->RequetesNotation()->SontDatesPeriodeValides(ANumeroPeriodeNotation, p.DateDebut, ADateFin))
        LeverResultat<TResultatBaseModificationImpossible>();
      p.DateFin = ADateFin;
    });
    // Runs after the period is written, since the closing rule reads the end date from the table.
    // A promotion with its own end date is also visited but is judged by that date, so the new one
    // does not affect it.
    for (uint32_t relation : b->XiRelationRessourcePeriodeNotation()->GetRelationsDePeriode(ANumeroPeriodeNotation))
      AppliquerClotureAutomatique(relation);
  });
}

Intf<IResultat> TServicePeriodeNotation::ModifierCouleur(std::span<const uint32_t> ATableauPeriodesNotation,
                                                         int32_t ACouleur, TypeOptionOperationTableau AOption) {
  TXiPeriodeNotation* periodes = BaseXiKC()->XiPeriodeNotation();
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, periodes, ATableauPeriodesNotation, AOption,
                                  [&](uint32_t n) {
                                    // The right is tested inside the element callback, so a
                                    // refusal arises while an element is being handled and not
                                    // before the operation has begun. The other array operations
                                    // do the same.
                                    ExigerDroit();
                                    ModifierArticle(*periodes, n, true,
                                                    [&](TypePeriodeNotation& p) { p.Couleur = ACouleur; });
                                  });
}

Intf<IResultat> TServicePeriodeNotation::ModifierProprioPeriodesHorsCalendrier(
    std::span<const uint32_t> ATableauPeriodesNotation, uint32_t ANumeroCopieUtilisateur,
    TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = BaseXiKC();
  TXiPeriodeNotation* periodes = b->XiPeriodeNotation();
  Intf<IEditionResultatOperationTableau> resultat =
      CreerResultatOperationTableau(TypeGenreOperationTableau::Modification, periodes);
  for (uint32_t n : ATableauPeriodesNotation) {
    // The owner of a calendar's period is the calendar's.
    if (periodes->GetNumeroCalendrierNotation(n) != 0) continue;
    ExecuterElementTableau(*resultat, n, AOption, [&] {
      ExigerDroit();
      VerifierModificationArticle(*periodes, n);
      b->XiCopieUtilisateur()->VerifierArticleExiste(ANumeroCopieUtilisateur, true);
      ModifierArticle(*periodes, n, false, [&](TypePeriodeNotation& p) { p.Proprietaire = ANumeroCopieUtilisateur; });
    });
  }
  return ResultatOperationTableau(*resultat, AOption);
}

// --- periods given to promotions

Intf<IResultat> TServicePeriodeNotation::AffecterCalendrierAuxRessources(std::span<const uint32_t> ANumerosRessources,
                                                                         uint32_t ANumeroCalendrierNotation,
                                                                         TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = BaseXiKC();
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, b->XiRessource(), ANumerosRessources,
                                  AOption, [&](uint32_t r) {
                                    ExigerDroit();
                                    // The calendar is checked for each promotion inside the
                                    // callback. Without this, an unknown calendar might simply
                                    // look like one with no periods and the request would appear
                                    // to succeed.
                                    b->XiCalendrierNotation()->VerifierArticleExiste(ANumeroCalendrierNotation);
                                    for (uint32_t p : b->XiPeriodeNotation()->GetPeriodesDuCalendrier(
                                             ANumeroCalendrierNotation))
                                      AjouterPeriodeARessource(r, p);
                                  });
}

// Removes the periods of whatever calendars the promotion has; no calendar is named by the caller.
// Periods outside calendars stay, and are handled by EnleverPeriodesHorsCalendrierDesRessources.
Intf<IResultat> TServicePeriodeNotation::EnleverCalendrierDesRessources(std::span<const uint32_t> ANumerosRessources,
                                                                        TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = BaseXiKC();
  return ExecuterOperationTableau(
      TypeGenreOperationTableau::Modification, b->XiRessource(), ANumerosRessources, AOption, [&](uint32_t r) {
        ExigerDroit();
        // One transaction covers all the calendar periods of a promotion. If the third of three
        // periods is held by an assignment, the refusal leaves this block too, and the first two
        // removals are part of the same unit.
        ExecuterEnTransaction([&] {
          for (uint32_t p : b->XiRelationRessourcePeriodeNotation()->GetPeriodesDeRessource(r))
            if (b->XiPeriodeNotation()->GetNumeroCalendrierNotation(p) != 0) EnleverPeriodeDeRessource(r, p);
        });
      });
}

Intf<IResultat> TServicePeriodeNotation::AffecterPeriodesHorsCalendrierAuxRessources(
    std::span<const uint32_t> ANumerosRessources, std::span<const uint32_t> ANumerosPeriodesNotation,
    TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = BaseXiKC();
  Intf<IEditionResultatOperationTableau> resultat =
      CreerResultatOperationTableau(TypeGenreOperationTableau::Modification, b->XiRessource());
  // Each pair of promotion and period is run as an element of its own, recorded under the
  // promotion's number. Two promotions and three periods, one of them in a calendar, make at most
  // four elements, so the same promotion can come up more than once.
  for (uint32_t r : ANumerosRessources)
    for (uint32_t p : ANumerosPeriodesNotation) {
      if (b->XiPeriodeNotation()->GetNumeroCalendrierNotation(p) != 0) continue;
      ExecuterElementTableau(*resultat, r, AOption, [&] {
        ExigerDroit();
        AjouterPeriodeARessource(r, p);
      });
    }
  return ResultatOperationTableau(*resultat, AOption);
}

Intf<IResultat> TServicePeriodeNotation::EnleverPeriodesHorsCalendrierDesRessources(
    std::span<const uint32_t> ANumerosRessources, std::span<const uint32_t> ANumerosPeriodesNotation,
    TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = BaseXiKC();
  Intf<IEditionResultatOperationTableau> resultat =
      CreerResultatOperationTableau(TypeGenreOperationTableau::Modification, b->XiRessource());
  for (uint32_t r : ANumerosRessources)
    for (uint32_t p : ANumerosPeriodesNotation) {
      // The same filter as for the assignment: periods of a calendar are left untouched, so a
      // promotion cannot lose a single period of a calendar by this route.
      if (b->XiPeriodeNotation()->GetNumeroCalendrierNotation(p) != 0) continue;
      ExecuterElementTableau(*resultat, r, AOption, [&] {
        ExigerDroit();
        EnleverPeriodeDeRessource(r, p);
      });
    }
  return ResultatOperationTableau(*resultat, AOption);
}

// --- the period's values for each promotion

template <class F>
Intf<IResultat> TServicePeriodeNotation::ModifierRelationsDeRessources(uint32_t APeriode,
                                                                       std::span<const uint32_t> ARessources,
                                                                       TypeOptionOperationTableau AOption,
                                                                       bool ACloture, F&& changer) {
  // Shared path for values kept per promotion: test the right, find the relation, let changer edit
  // the record, then look at closing if ACloture asks for it. A changer may throw to refuse its
  // promotion; its edit and the closing step share one transaction.
  TBaseXiKC* b = BaseXiKC();
  TXiRelationRessourcePeriodeNotation* relations = b->XiRelationRessourcePeriodeNotation();
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, b->XiRessource(), ARessources, AOption,
                                  [&](uint32_t ressource) {
                                    ExigerDroit();
                                    const uint32_t relation = relations->GetRelation(ressource, APeriode);
                                    ExecuterEnTransaction([&] {
                                      ModifierArticle(*relations, relation, true,
                                                      [&](TypeRelationRessourcePeriodeNotation& r) { changer(r); });
                                      // Must stay after the write, because the closing rule reads
                                      // the relation back from the table. Placed earlier, it would
                                      // judge the previous end date.
                                      if (ACloture) AppliquerClotureAutomatique(relation);
                                    });
                                  });
}

Intf<IResultat> TServicePeriodeNotation::ModifierDateDebutDeRessources(uint32_t ANumeroPeriodeNotation,
                                                                       std::span<const uint32_t> ANumerosRessources,
                                                                       TDateTime ADateDebut,
                                                                       TypeOptionOperationTableau AOption) {
  // A date that cannot be decoded is the same for all the promotions, so it is refused once,
  // before the array operation starts. Whether the date suits a given promotion is tested inside
  // the callback.
  VerifierDate(ADateDebut);
  TRequetesNotation* requetes = BaseXiKC()->RequetesNotation();
  return ModifierRelationsDeRessources(
      ANumeroPeriodeNotation, ANumerosRessources, AOption, true, [&](TypeRelationRessourcePeriodeNotation& r) {
        // The new start is checked against the promotion's own stored end date, which may be
        // unset. The test receives the promotion's number along with the period's, so it judges
        // this one relation and not the period in general.
        if (!requetes->SontDatesPeriodeValidesPourRessource(ANumeroPeriodeNotation, r.NumeroRessource, ADateDebut,
                                                            r.DateFin))
          LeverResultat<TResultatBaseModificationImpossible>();
        r.DateDebut = ADateDebut;
      });
}

Intf<IResultat> TServicePeriodeNotation::ModifierDateFinDeRessources(uint32_t ANumeroPeriodeNotation,
                                                                     std::span<const uint32_t> ANumerosRessources,
                                                                     TDateTime ADateFin,
                                                                     TypeOptionOperationTableau AOption) {
  VerifierDate(ADateFin);
  TRequetesNotation* requetes = BaseXiKC()->RequetesNotation();
  // Closing is asked for here because the end date decides it. Moving a promotion's end to
  // yesterday, with EstClotureAuto on, closes the relation at once and not at the next general
  // pass.
  return ModifierRelationsDeRessources(
      ANumeroPeriodeNotation, ANumerosRessources, AOption, true, [&](TypeRelationRessourcePeriodeNotation& r) {
        if (!requetes->SontDatesPeriodeValidesPourRessource(ANumeroPeriodeNotation, r.NumeroRessource, r.DateDebut,
                                                            ADateFin))
          LeverResultat<TResultatBaseModificationImpossible>();
        r.DateFin = ADateFin;
      });
}

Intf<IResultat> TServicePeriodeNotation::ModifierDatePublicationReleveDeRessources(
    uint32_t ANumeroPeriodeNotation, std::span<const uint32_t> ANumerosRessources, TDateTime ADatePublicationReleve,
    TypeOptionOperationTableau AOption) {
  VerifierDate(ADatePublicationReleve);
  // Publication dates have no part in the closing rule, so the closing step is turned off. Neither
  // is compared with the period's dates; they only have to be decodable.
  return ModifierRelationsDeRessources(
      ANumeroPeriodeNotation, ANumerosRessources, AOption, false,
      [&](TypeRelationRessourcePeriodeNotation& r) { r.DatePublicationReleve = ADatePublicationReleve; });
}

Intf<IResultat> TServicePeriodeNotation::ModifierDatePublicationBulletinDeRessources(
    uint32_t ANumeroPeriodeNotation, std::span<const uint32_t> ANumerosRessources,
    TDateTime ADatePublicationBulletin, TypeOptionOperationTableau AOption) {
  VerifierDate(ADatePublicationBulletin);
  return ModifierRelationsDeRessources(
      ANumeroPeriodeNotation, ANumerosRessources, AOption, false,
      [&](TypeRelationRessourcePeriodeNotation& r) { r.DatePublicationBulletin = ADatePublicationBulletin; });
}

Intf<IResultat> TServicePeriodeNotation::ModifierCoefficientDeRessources(uint32_t ANumeroPeriodeNotation,
                                                                         std::span<const uint32_t> ANumerosRessources,
                                                                         uint16_t ACoefficient,
                                                                         TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = BaseXiKC();
  TXiRelationRessourcePeriodeNotation* relations = b->XiRelationRessourcePeriodeNotation();
  // Read once before the loop, since it depends on the period and is the same for every promotion.
  const bool duCalendrier = b->XiPeriodeNotation()->GetNumeroCalendrierNotation(ANumeroPeriodeNotation) != 0;
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, b->XiRessource(), ANumerosRessources,
                                  AOption, [&](uint32_t ressource) {
                                    ExigerDroit();
                                    const uint32_t relation = relations->GetRelation(ressource, ANumeroPeriodeNotation);
                                    // A promotion without this period is passed over without an
                                    // error.
                                    if (relation == 0) return;
                                    // The relation is checked before the calendar test, so one
                                    // that may not be modified is refused even when the period is
                                    // outside calendars. For such a period the operation then ends
                                    // with the coefficient unchanged.
                                    VerifierModificationArticle(*relations, relation);
                                    if (!duCalendrier) return;
                                    ModifierArticle(*relations, relation, false,
                                                    [&](TypeRelationRessourcePeriodeNotation& r) {
                                                      r.Coefficient = ACoefficient;
                                                    });
                                  });
}

void TServicePeriodeNotation::ModifierArrondiDeRessource(uint32_t ANumeroPeriodeNotation, uint32_t ANumeroRessource,
                                                         TypeArrondi AArrondi) {
  // Works on a single promotion and returns no result object, so a missing right or an invalid
  // rounding reaches the caller directly as an exception. Both are tested before the relation is
  // looked up.
  ExigerDroit();
  if (!EstArrondiValide(AArrondi)) LeverResultat<TResultatBaseModificationImpossible>();
  TXiRelationRessourcePeriodeNotation* relations = BaseXiKC()->XiRelationRessourcePeriodeNotation();
  ModifierArticle(*relations, relations->GetRelation(ANumeroRessource, ANumeroPeriodeNotation), true,
                  [&](TypeRelationRessourcePeriodeNotation& r) { r.Arrondi = AArrondi; });
}

Intf<IResultat> TServicePeriodeNotation::ModifierClotureDeRessources(uint32_t ANumeroPeriodeNotation,
                                                                     std::span<const uint32_t> ANumerosRessources,
                                                                     bool AEstCloture,
                                                                     TypeOptionOperationTableau AOption) {
  TXiPeriodeNotation* periodes = BaseXiKC()->XiPeriodeNotation();
  // The closing step is turned off for this change: run straight after a manual reopening, it
  // could act on the very flag that has just been set.
  return ModifierRelationsDeRessources(
      ANumeroPeriodeNotation, ANumerosRessources, AOption, false, [&](TypeRelationRessourcePeriodeNotation& r) {
        r.EstCloture = AEstCloture;
        // Reopened after its end: automatic closing would close it again.
        const TDateTime fin = r.DateFin != TDateTime() ? r.DateFin : periodes->GetDateFin(ANumeroPeriodeNotation);
        // Example: the end is day 100, today is day 103, and the relation is reopened. Since 100 <
        // 103, EstClotureAuto goes off and CloturerPeriodesEcoulees leaves the relation open. If
        // the end is today or later, the flag is kept and the period still closes on its own
        // afterwards.
        if (!AEstCloture && fin != TDateTime() && Jour(fin) < Jour(AujourdhuiModele())) r.EstClotureAuto = false;
      });
}

// --- the students' values of a period

template <class F>
void TServicePeriodeNotation::ModifierRelationEleve(uint32_t APeriode, uint32_t AEleve, uint32_t ARessource,
                                                    bool ACreer, F&& changer) {
  // Shared path for the three values a student has in a period. The record exists only while it
  // holds something: it is created with the first value, updated after that, and deleted when the
  // last value is cleared. These changes need the right to create appreciations, not the right to
  // manage calendars.
  ExigerDroit(TypeDroitPeriodeNotation::CreerAppreciation);
  TXiRelationEleveRessourcePeriodeNotation* relations = BaseXiKC()->XiRelationEleveRessourcePeriodeNotation();
  ExecuterEnTransaction([&] {
    const uint32_t relation = relations->GetRelation(AEleve, ARessource, APeriode);
    TypeRelationEleveRessourcePeriodeNotation r;
    if (relation == 0) {
      // ACreer is false when the caller is clearing a value. With no record there is nothing to
      // clear, and creating one would store an empty record.
      if (!ACreer) return;
      relations->InitialiserArticle(r);
      r.NumeroEleve = AEleve;
      r.NumeroRessource = ARessource;
      r.NumeroPeriodeNotation = APeriode;
      changer(r);
      relations->Creer(r);
      return;
    }
    VerifierModificationArticle(*relations, relation);
    // The whole record is read before changer touches its one field, so the student's other two
    // values survive the write.
    relations->LireArticleExistant(relation, r);
    changer(r);
    // Tested after the change. A record holding only a decision is deleted when that decision
    // becomes 0, but kept if it also has an observation. A new field for students must be added to
    // this condition, or clearing the other three would delete it with the record.
    if (r.NumeroDecision == 0 && r.ObservationGenerale.empty() && r.Correction == 0) {
      // Emptying the record is a deletion, so it has to pass the deletion check as well as the
      // modification check made above.
      VerifierSuppressionArticle(*relations, relation);
      relations->SupprimerArticle(relation);
    } else {
      relations->Modifier(relation, r);
    }
  });
}

Intf<IResultat> TServicePeriodeNotation::ModifierObservationGeneraleDEleveRessourcePeriodeNotation(
    uint32_t ANumeroPeriodeNotation, uint32_t ANumeroEleve, uint32_t ANumeroRessource,
    const std::string& AObsGenerale) {
  // An empty text clears the observation: it may empty an existing record but does not create one.
  ModifierRelationEleve(ANumeroPeriodeNotation, ANumeroEleve, ANumeroRessource, !AObsGenerale.empty(),
                        [&](TypeRelationEleveRessourcePeriodeNotation& r) { r.ObservationGenerale = AObsGenerale; });
  // The three student operations have no list of elements to report on. They return null when they
  // finish and signal a refusal by exception.
  return nullptr;
}

Intf<IResultat> TServicePeriodeNotation::ModifierDecisionDEleveRessourcePeriodeNotation(uint32_t ANumeroPeriodeNotation,
                                                                                        uint32_t ANumeroEleve,
                                                                                        uint32_t ANumeroRessource,
                                                                                        uint32_t ANumeroDecision) {
  // A decision that does not exist changes nothing.
  if (ANumeroDecision != 0 && !BaseXiKC()->XiDecision()->ArticleExiste(ANumeroDecision)) {
    // The right is still required although nothing will change, so a user without it gets the same
    // refusal whether or not the decision exists.
    ExigerDroit(TypeDroitPeriodeNotation::CreerAppreciation);
    return nullptr;
  }
  // Decision 0 means "none". It skips the existence test above and removes the student's decision,
  // possibly along with the record.
  ModifierRelationEleve(ANumeroPeriodeNotation, ANumeroEleve, ANumeroRessource, ANumeroDecision != 0,
                        [&](TypeRelationEleveRessourcePeriodeNotation& r) { r.NumeroDecision = ANumeroDecision; });
  return nullptr;
}

Intf<IResultat> TServicePeriodeNotation::ModifierCorrectionDEleveRessourcePeriodeNotation(
    uint32_t ANumeroPeriodeNotation, uint32_t ANumeroEleve, uint32_t ANumeroRessource, uint16_t ACorrection) {
  // Only a mark or "not yet marked" is a correction; anything else changes
  // nothing.
  if (!EstNoteNumerique(ACorrection) && ACorrection != PasEncoreNote) {
    // As for an unknown decision, the value is ignored but the right is tested first, so the
    // answer to a user without it does not depend on the value sent.
    ExigerDroit(TypeDroitPeriodeNotation::CreerAppreciation);
    return nullptr;
  }
  // 0 stands for no correction, in line with the emptiness test in ModifierRelationEleve, so it
  // does not create a record by itself.
  ModifierRelationEleve(ANumeroPeriodeNotation, ANumeroEleve, ANumeroRessource, ACorrection != 0,
                        [&](TypeRelationEleveRessourcePeriodeNotation& r) { r.Correction = ACorrection; });
  return nullptr;
}

// --- deletion

void TServicePeriodeNotation::SupprimerPeriode(uint32_t APeriode) {
  TBaseXiKC* b = BaseXiKC();
  TXiPeriodeNotation* periodes = b->XiPeriodeNotation();
  VerifierSuppressionArticle(*periodes, APeriode);
  ExecuterEnTransaction([&] {
    ExigerDroit();
    // Kept aside now because the calendar number can no longer be read from the period once it is
    // deleted, and the last step needs it.
    const uint32_t calendrier = periodes->GetNumeroCalendrierNotation(APeriode);
    // A list taken before the loop below, which deletes the very relations it comes from.
    const std::vector<uint32_t> ressources = b->XiRelationRessourcePeriodeNotation()->GetRessourcesDePeriode(APeriode);
    // A period outside calendars is taken from its promotions one by one,
    // never by its deletion.
    if (calendrier == 0 && !ressources.empty()) LeverResultat<TResultatBaseSuppressionElementImpossible>();
    // Each promotion goes through the normal removal, with its tests on assignments and
    // appreciations. A single promotion that still uses the period therefore stops the whole
    // deletion, and this happens before the other links are touched.
    for (uint32_t r : ressources) EnleverPeriodeDeRessource(r, APeriode);

    if (!b->XiRelationFamille()->GetSousFamillesElement(APeriode, GF_PeriodesNotation).empty())
      ServiceDeBaseRequis<IServiceFamille>(b, "IServiceFamille")
          ->EnleverSousFamillesAElementDuGenre(GF_PeriodesNotation, APeriode, OOT_ContinuerSiErreur);
    // Read after the promotions have been served, so it holds only the modules that did not lose
    // the period through one of them. The services below follow the same pattern.
    const std::vector<uint32_t> modules = b->XiRelationPeriodeNotationModuleNotation()->GetModulesDePeriode(APeriode);
    if (!modules.empty())
      ServiceDeBaseRequis<IServiceModuleNotation>(b, "IServiceModuleNotation")
          ->EnleverPeriodesNotation(modules, UnElement(APeriode), OOT_ContinuerSiErreur);
    const std::vector<uint32_t> services = b->XiRelationPeriodeNotationServiceNotation()->GetServicesDePeriode(APeriode);
    if (!services.empty())
      ServiceDeBaseRequis<IServiceServiceNotation>(b, "IServiceServiceNotation")
          ->EnleverPeriodesNotation(services, UnElement(APeriode), OOT_ContinuerSiErreur);
    TXiRelationEleveRessourcePeriodeNotation* eleves = b->XiRelationEleveRessourcePeriodeNotation();
    // Clears the student records that remain for the period. Those of its promotions have already
    // gone with EnleverPeriodeDeRessource.
    for (uint32_t r : eleves->GetRelationsDePeriode(APeriode)) eleves->SupprimerArticle(r);
    // The period goes after everything that refers to it, and before the calendar is counted. With
    // one period left, the count falls from 1 to 0 here and the calendar is deleted; counted
    // earlier, it would still be 1 and the calendar would stay, empty.
    periodes->SupprimerArticle(APeriode);
    // A calendar goes with its last period.
    if (calendrier != 0 && periodes->NombrePeriodesDuCalendrier(calendrier) == 0)
      ServiceDeBaseRequis<IServiceCalendrierNotation>(b, "IServiceCalendrierNotation")
          ->Supprimer(UnElement(calendrier), OOT_ContinuerSiErreur);
  });
}

// Periods are deleted one at a time, each in its own SupprimerPeriode transaction. Given all three
// periods of a calendar, the first two deletions leave the calendar in place and the third takes
// it along.
Intf<IResultat> TServicePeriodeNotation::Supprimer(std::span<const uint32_t> ANumerosPeriodesNotation,
                                                   TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiPeriodeNotation(),
                                  ANumerosPeriodesNotation, AOption, [&](uint32_t n) { SupprimerPeriode(n); });
}

}  // namespace kc
