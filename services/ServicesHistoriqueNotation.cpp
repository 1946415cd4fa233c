// The services of the marking history: calendars, periods, marking services
// and averages of past years.
#include "services/ServicesHistoriqueNotation.h"

#include <utility>
#include <vector>

#include "model/AccesseursServices.h"
#include "model/ArithmetiqueNotes.h"
#include "model/BaseXiKC.h"
#include "model/HistoriqueNotes.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/ResultatsBase.h"
#include "services/OperationTableau.h"

namespace kc {

namespace {

// Raises the "Modification impossible" result when `valide` is false. The Creer methods call it
// before they touch a table, so a refused value leaves no record behind.
void VerifierValeur(bool valide) {
  if (!valide) LeverResultat<TResultatBaseModificationImpossible>();
}

// Deletes each record of `numeros` from `table`.
void SupprimerArticles(TXiClientServeur_& table, const std::vector<uint32_t>& numeros) {
  for (uint32_t n : numeros) table.SupprimerArticle(n);
}

// The deletion of an array: one transaction around the whole call (a failure
// that leaves it, OOT_AnnulerSiErreur's, undoes every element), a deletion
// array result on `table`.
template <class F>
Intf<IResultat> SupprimerTableau(TServiceBaseTransactionnel& service, TXiClientServeur_* table,
                                 std::span<const uint32_t> numeros, TypeOptionOperationTableau option,
                                 F&& supprimer) {
  // Declared outside the lambda because the lambda returns nothing: the result is carried out by
  // reference. When an exception leaves the transaction, the return is not reached and the caller
  // gets no result.
  Intf<IResultat> resultat;
  service.ExecuterEnTransaction([&] {
    resultat = ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, table, numeros, option,
                                        std::forward<F>(supprimer));
  });
  return resultat;
}

// Deletes the averages through the average service, all or nothing.
void SupprimerMoyennes(TBaseXiKC* b, const std::vector<uint32_t>& moyennes) {
  ServiceDeBaseRequis<IServiceMoyenneHistorique>(b, "IServiceMoyenneHistorique")
      ->Supprimer(moyennes, OOT_AnnulerSiErreur);
}

}  // namespace

// --- calendars

void TServiceCalendrierNotationHistorique::DeclarerService() {
  // Ties each number parameter to the table it refers to. The parameter names are plain strings
  // that the compiler does not check, so renaming a parameter of Creer or Supprimer means changing
  // them too; the suffix ".Elements" designates the numbers inside the array.
  DeclarerServiceMetier<IServiceCalendrierNotationHistorique>([this](IInfoServiceInvocable& info) {
    TXiCalendrierNotationHistorique* calendriers = BaseXiKC()->XiCalendrierNotationHistorique();
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", calendriers);
    DefinirSerialisateurNumeroArticle(info, "Supprimer", "ANumerosCalendriersNotationHistoriques.Elements",
                                      calendriers);
  });
}

void TServiceCalendrierNotationHistorique::Creer(int32_t AAnnee, const std::string& ALibelle,
                                                 uint32_t& ANumeroCree) {
  // Set first, so that the caller reads 0 and not a stale number if the creation raises.
  ANumeroCree = 0;
  TXiCalendrierNotationHistorique* calendriers = BaseXiKC()->XiCalendrierNotationHistorique();
  TypeCalendrierNotationHistorique c;
  // The table fills the record with its initial values before the fields are assigned; the other
  // order would overwrite them.
  calendriers->InitialiserArticle(c);
  c.Annee = AAnnee;
  c.Libelle = ALibelle;
  ANumeroCree = calendriers->Creer(c);
}

Intf<IResultat> TServiceCalendrierNotationHistorique::Supprimer(
    std::span<const uint32_t> ANumerosCalendriersNotationHistoriques, TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = BaseXiKC();
  return SupprimerTableau(
      *this, b->XiCalendrierNotationHistorique(), ANumerosCalendriersNotationHistoriques, AOption,
      [&](uint32_t calendrier) {
        // Number 0 would name the periods without calendar.
        if (!b->XiCalendrierNotationHistorique()->ArticleExiste(calendrier)) return;
        // Groups the periods of this one calendar. The period service called inside opens its own
        // transactions, so they nest; a period that fails raises through here and the calendar
        // keeps all its periods.
        ExecuterEnTransaction([&] {
          // The last period deleted takes the calendar with it.
          ServiceDeBaseRequis<IServicePeriodeNotationHistorique>(b, "IServicePeriodeNotationHistorique")
              ->Supprimer(b->XiPeriodeNotationHistorique()->GetPeriodesDuCalendrier(calendrier), OOT_AnnulerSiErreur);
        });
      });
}

// --- periods

void TServicePeriodeNotationHistorique::DeclarerService() {
  DeclarerServiceMetier<IServicePeriodeNotationHistorique>([this](IInfoServiceInvocable& info) {
    TXiPeriodeNotationHistorique* periodes = BaseXiKC()->XiPeriodeNotationHistorique();
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", periodes);
    DefinirSerialisateurNumeroArticle(info, "Supprimer", "ANumerosPeriodesNotationHistorique.Elements", periodes);
    // This number refers to another table than the one created in: the calendar that the new
    // period joins.
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCalendrierNotationHistorique",
                                      BaseXiKC()->XiCalendrierNotationHistorique());
  });
}

void TServicePeriodeNotationHistorique::Creer(int32_t AAnnee, const std::string& ALibelle, TDateTime ADateDebut,
                                              uint32_t ANumeroCalendrierNotationHistorique, uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  TXiPeriodeNotationHistorique* periodes = BaseXiKC()->XiPeriodeNotationHistorique();
  TypePeriodeNotationHistorique p;
  periodes->InitialiserArticle(p);
  p.Annee = AAnnee;
  p.Libelle = ALibelle;
  p.DateDebut = ADateDebut;
  // Stored as given. A period may carry 0, meaning no calendar, and Supprimer below allows for
  // that.
  p.NumeroCalendrierNotationHistorique = ANumeroCalendrierNotationHistorique;
  ANumeroCree = periodes->Creer(p);
}

Intf<IResultat> TServicePeriodeNotationHistorique::Supprimer(
    std::span<const uint32_t> ANumerosPeriodesNotationHistorique, TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = BaseXiKC();
  TXiPeriodeNotationHistorique* periodes = b->XiPeriodeNotationHistorique();
  return SupprimerTableau(*this, periodes, ANumerosPeriodesNotationHistorique, AOption, [&](uint32_t periode) {
    // An absent period is passed over without error, so a number given twice is deleted the first
    // time and ignored the second.
    if (!periodes->ArticleExiste(periode)) return;
    ExecuterEnTransaction([&] {
      // Read before the deletions, since the period's record, which holds the calendar number, is
      // gone by the time it is needed.
      const uint32_t calendrier = periodes->GetCalendrier(periode);
      // The three kinds of relations are deleted directly in their tables. Only the links go: the
      // resources, modules and marking services at their other end stay, even when this was their
      // last period.
      SupprimerArticles(*b->XiRelationHistoriqueRessourcePeriodeNotation(),
                        b->XiRelationHistoriqueRessourcePeriodeNotation()->GetRelationsDeLaPeriode(periode));
      SupprimerArticles(*b->XiRelationHistoriquePeriodeNotationModuleNotation(),
                        b->XiRelationHistoriquePeriodeNotationModuleNotation()->GetRelationsDeLaPeriode(periode));
      SupprimerArticles(*b->XiRelationHistoriquePeriodeNotationServiceNotation(),
                        b->XiRelationHistoriquePeriodeNotationServiceNotation()->GetRelationsDeLaPeriode(periode));
      SupprimerMoyennes(b, b->XiMoyenneHistorique()->GetMoyennesDePeriode(periode));
      // Must come before the calendar test below: while the period exists it still counts among
      // its calendar's periods, and the list would not be empty.
      periodes->SupprimerArticle(periode);
      TXiCalendrierNotationHistorique* calendriers = b->XiCalendrierNotationHistorique();
      // Example: calendar 7 has periods 3 and 4. Deleting 3 leaves 4 in the list and the calendar
      // stays; deleting 4 empties the list and calendar 7 goes too. The existence test covers a
      // period without calendar, for which there is no record to delete.
      if (calendriers->ArticleExiste(calendrier) && periodes->GetPeriodesDuCalendrier(calendrier).empty())
        calendriers->SupprimerArticle(calendrier);
    });
  });
}

// --- marking services

void TServiceServiceNotationHistorique::DeclarerService() {
  DeclarerServiceMetier<IServiceServiceNotationHistorique>([this](IInfoServiceInvocable& info) {
    TXiServiceNotationHistorique* services = BaseXiKC()->XiServiceNotationHistorique();
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", services);
    DefinirSerialisateurNumeroArticle(info, "Supprimer", "ANumerosServicesNotationHistoriques.Elements", services);
  });
}

void TServiceServiceNotationHistorique::Creer(const std::string& ALibelleMatiere, bool AFacultatif,
                                              uint16_t ACoefficient, uint16_t AMoyenneEliminatoireECTS,
                                              int32_t ANombrePointsECTS, uint16_t AMoyenneSeuilECTS,
                                              uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  // All four numbers are checked before the record is built. The ECTS count is signed, hence the
  // explicit test: 0 is accepted, -1 is refused.
  VerifierValeur(EstCoefficientValide(ACoefficient) && EstNoteValide(AMoyenneEliminatoireECTS) &&
                 ANombrePointsECTS >= 0 && EstNoteValide(AMoyenneSeuilECTS));
  TXiServiceNotationHistorique* services = BaseXiKC()->XiServiceNotationHistorique();
  TypeServiceNotationHistorique s;
  services->InitialiserArticle(s);
  s.LibelleMatiere = ALibelleMatiere;
  s.Facultatif = AFacultatif;
  s.Coefficient = ACoefficient;
  s.MoyenneEliminatoireECTS = AMoyenneEliminatoireECTS;
  s.NombrePointsECTS = ANombrePointsECTS;
  s.MoyenneSeuilECTS = AMoyenneSeuilECTS;
  ANumeroCree = services->Creer(s);
}

Intf<IResultat> TServiceServiceNotationHistorique::Supprimer(
    std::span<const uint32_t> ANumerosServicesNotationHistoriques, TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = BaseXiKC();
  TXiServiceNotationHistorique* services = b->XiServiceNotationHistorique();
  return SupprimerTableau(*this, services, ANumerosServicesNotationHistoriques, AOption, [&](uint32_t service) {
    // What refers to the service goes first, its module links, period links and averages, then the
    // service itself, all in one transaction. Modules and periods left without service are kept.
    // Unlike for periods, no existence test comes first.
    ExecuterEnTransaction([&] {
      SupprimerArticles(*b->XiRelationHistoriqueServiceNotationModuleNotation(),
                        b->XiRelationHistoriqueServiceNotationModuleNotation()->GetRelationsDuService(service));
      SupprimerArticles(*b->XiRelationHistoriquePeriodeNotationServiceNotation(),
                        b->XiRelationHistoriquePeriodeNotationServiceNotation()->GetRelationsDuService(service));
      SupprimerMoyennes(b, b->XiMoyenneHistorique()->GetMoyennesDeService(service));
      services->SupprimerArticle(service);
    });
  });
}

// --- averages

void TServiceMoyenneHistorique::DeclarerService() {
  DeclarerServiceMetier<IServiceMoyenneHistorique>([this](IInfoServiceInvocable& info) {
    TBaseXiKC* b = BaseXiKC();
    TXiMoyenneHistorique* moyennes = b->XiMoyenneHistorique();
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", moyennes);
    DefinirSerialisateurNumeroArticle(info, "Supprimer", "ANumerosMoyennesHistoriques.Elements", moyennes);
    // Creer takes three numbers of other records, each tied to its own table: the marking service,
    // the period and the resource-student relation.
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroServiceNotationHistorique",
                                      b->XiServiceNotationHistorique());
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroPeriodeNotationHistorique",
                                      b->XiPeriodeNotationHistorique());
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroRelationHistoriqueRessourceEleve",
                                      b->XiRelationHistoriqueRessourceEleve());
  });
}

void TServiceMoyenneHistorique::Creer(int32_t AAnnee, uint32_t ANumeroServiceNotationHistorique,
                                      uint32_t ANumeroPeriodeNotationHistorique,
                                      uint32_t ANumeroRelationHistoriqueRessourceEleve, uint16_t AMoyenne,
                                      uint32_t& ANumeroCree) {
  // Stays 0 on the two early returns below, so 0 tells the caller that no average was created,
  // without saying which of the two cases applied.
  ANumeroCree = 0;
  VerifierValeur(EstNoteValide(AMoyenne));
  // An average equal to PasEncoreNote is not stored: the call ends normally and no record is made.
  if (AMoyenne == PasEncoreNote) return;
  TXiMoyenneHistorique* moyennes = BaseXiKC()->XiMoyenneHistorique();
  // Keeps at most one average per year, service, period and resource-student relation through this
  // method. The first one wins: if record 12 already has these four values, a second call with
  // another mark returns 0 and leaves record 12 as it is.
  if (moyennes->GetMoyenne(AAnnee, ANumeroServiceNotationHistorique, ANumeroPeriodeNotationHistorique,
                           ANumeroRelationHistoriqueRessourceEleve) != 0)
    return;
  TypeMoyenneHistorique m;
  moyennes->InitialiserArticle(m);
  m.Annee = AAnnee;
  m.NumeroServiceNotationHistorique = ANumeroServiceNotationHistorique;
  m.NumeroPeriodeNotationHistorique = ANumeroPeriodeNotationHistorique;
  m.NumeroRelationHistoriqueRessourceEleve = ANumeroRelationHistoriqueRessourceEleve;
  m.Moyenne = AMoyenne;
  ANumeroCree = moyennes->Creer(m);
}

Intf<IResultat> TServiceMoyenneHistorique::Supprimer(std::span<const uint32_t> ANumerosMoyennesHistoriques,
                                                     TypeOptionOperationTableau AOption) {
  TXiMoyenneHistorique* moyennes = BaseXiKC()->XiMoyenneHistorique();
  // Each element is a single record, so no transaction per element is needed inside the one around
  // the call. The period and marking service cascades end up here through SupprimerMoyennes.
  return SupprimerTableau(*this, moyennes, ANumerosMoyennesHistoriques, AOption,
                          [&](uint32_t moyenne) { moyennes->SupprimerArticle(moyenne); });
}

}  // namespace kc
