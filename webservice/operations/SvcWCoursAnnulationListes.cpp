// TSvcWCoursAnnulation: the lists of cancellations, of the base, of a
// subject, of a resource or of a student, each also between two dates.
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "core/xi/Listes.h"
#include "model/AnnulationsCours.h"
#include "model/BaseXiKC.h"
#include "model/Domaine.h"
#include "model/RequetesEleves.h"
#include "model/RequetesRessources.h"
#include "webservice/ClesSvcW.h"
#include "webservice/RacineSvcW.h"
#include "webservice/RacineSvcWBaseXiKC.h"
#include "webservice/operations/OutilsOperationsSvcW.h"
#include "webservice/operations/SvcWCoursAnnulation.h"

namespace kc {

using namespace svcw_operations;

namespace {

using G = TypeGenreRessource;

// Two dates placed in the product year: the weeks from the earlier to the
// later (empty when one lies outside the year, or cannot be read), and the
// (week, day offset) of each.
struct TypePeriodeAnnulations {
  TypeDomaine Semaines;
  // Meaningful only when Semaines is not empty: after an unreadable date they keep their zeros.
  // Each user of the structure therefore tests Semaines.EstVide() before calling Qualifie.
  int SemaineDebut = 0, JourDebut = 0, SemaineFin = 0, JourFin = 0;
};

// A date is usable when it is present, finite and within the readable days, both bounds included.
// The presence test comes first because Valeur is dereferenced right after it.
bool DateLisible(const TDateSoap& date) {
  if (!date.Valeur) return false;
  const double v = date.Valeur->Valeur();
  return std::isfinite(v) && v >= kPremierJourLisible && v <= kDernierJourLisible;
}

TypePeriodeAnnulations PeriodeDeDates(const TDateSoap& debut, const TDateSoap& fin) {
  TypePeriodeAnnulations p;
  // One unreadable date is enough to return the default period, whose empty weeks make the list
  // empty instead of raising an error. It also keeps such values out of the calendar conversions
  // below.
  if (!DateLisible(debut) || !DateLisible(fin)) return p;
  const TDateTime premiere = RacineSvcW().PremiereDate();
  p.Semaines = TMethodesDomaine::CreerDepuisDates(*debut.Valeur, *fin.Valeur, premiere);
  // Both dates are measured from the same first date as the week set, so the week numbers here and
  // in Semaines can be compared.
  TMethodesCalendrier::DateEnSemaineEtJour(*debut.Valeur, premiere, p.SemaineDebut, p.JourDebut);
  TMethodesCalendrier::DateEnSemaineEtJour(*fin.Valeur, premiere, p.SemaineFin, p.JourFin);
  return p;
}

bool Qualifie(TRequetesAnnulationCours& requetes, uint32_t annulation, const TypePeriodeAnnulations& p) {
  // The argument order differs from the fields of the structure: the two weeks first, then the two
  // days. All four are int, so a swap would compile unnoticed. The days are passed because a set
  // of whole weeks cannot tell where in its first and last week the period begins and ends.
  return requetes.AnnulationDansPeriode(annulation, p.Semaines, p.SemaineDebut, p.SemaineFin, p.JourDebut,
                                        p.JourFin);
}

// Keeps the order and any repeats of the numbers it gets; ClesDeEnsemble below gives each number
// once, ascending, because it reads a std::set. Choosing between them decides the order the client
// sees.
TKcSvcWTableauClesCoursAnnules ClesDeNumeros(const std::vector<uint32_t>& numeros) {
  return TableauClesCoursAnnulesDeNumeros(TCardinalDynArray(numeros.begin(), numeros.end()));
}

TKcSvcWTableauClesCoursAnnules ClesDeEnsemble(const std::set<uint32_t>& numeros) {
  return TableauClesCoursAnnulesDeNumeros(TCardinalDynArray(numeros.begin(), numeros.end()));
}

// One key per relation of the resource, in the order of the relations.
TKcSvcWTableauClesCoursAnnules CoursAnnulesDeRessource(TBaseXiKC& base, uint32_t ressource) {
  TXiRelationAnnulationCoursRessource& relations = *base.XiRelationAnnulationCoursRessource();
  std::vector<uint32_t> numeros;
  // Nothing is merged here: relations pointing to cancellations 8, 8 and 3 give the keys 8, 8, 3,
  // whereas the dated version would answer 3, 8 if all of them qualify.
  for (uint32_t n : relations.GetRelationsDeRessource(ressource))
    numeros.push_back(relations.Donnees(n)->NumeroAnnulationCours);
  return ClesDeNumeros(numeros);
}

// The cancellations of the relations of the resource whose weeks meet the
// period and which qualify; each once, in record-number order.
TKcSvcWTableauClesCoursAnnules CoursAnnulesDeRessourceEntre2Dates(TBaseXiKC& base, uint32_t ressource,
                                                                  const TDateSoap& debut, const TDateSoap& fin) {
  const TypePeriodeAnnulations p = PeriodeDeDates(debut, fin);
  // The caller has already converted the resource key and obtained the base, so errors in those
  // are still reported when the dates select nothing.
  if (p.Semaines.EstVide()) return {};
  TXiRelationAnnulationCoursRessource& relations = *base.XiRelationAnnulationCoursRessource();
  TRequetesAnnulationCours& requetes = *base.RequetesAnnulationCours();
  std::set<uint32_t> numeros;
  for (uint32_t n : relations.GetRelationsDeRessource(ressource)) {
    const TypeRelationAnnulationCoursRessource& r = *relations.Donnees(n);
    // Tests the weeks of this relation, not those of the whole cancellation: a teacher present in
    // weeks 10 to 12 of a cancellation covering 5 to 12 is not listed for a period within week 6.
    // It also spares the call to Qualifie.
    if (r.DomaineRelation.EstDisjoint(p.Semaines)) continue;
    // Qualifie judges the cancellation as a whole, so it complements the relation test above and
    // does not replace it. Several relations to the same cancellation collapse in the set.
    if (Qualifie(requetes, r.NumeroAnnulationCours, p)) numeros.insert(r.NumeroAnnulationCours);
  }
  return ClesDeEnsemble(numeros);
}

}  // namespace

TKcSvcWTableauClesCoursAnnules TSvcWCoursAnnulation::TousLesCoursAnnules() {
  return ClesDeNumeros(Base().XiAnnulationCours()->GetNumerosArticles());
}

TKcSvcWTableauClesCoursAnnules TSvcWCoursAnnulation::CoursAnnulesEntre2Dates(TDateSoap ADateDebut,
                                                                             TDateSoap ADateFin) {
  // Obtained before the dates are looked at, so a missing base is an error even when the period
  // would give an empty list.
  TBaseXiKC& base = Base();
  const TypePeriodeAnnulations p = PeriodeDeDates(ADateDebut, ADateFin);
  if (p.Semaines.EstVide()) return {};
  TRequetesAnnulationCours& requetes = *base.RequetesAnnulationCours();
  std::set<uint32_t> numeros;
  // Goes through every cancellation of the base; with no resource involved, Qualifie is the only
  // test.
  for (uint32_t n : base.XiAnnulationCours()->GetNumerosArticles())
    if (Qualifie(requetes, n, p)) numeros.insert(n);
  return ClesDeEnsemble(numeros);
}

TKcSvcWTableauClesCoursAnnules TSvcWCoursAnnulation::CoursAnnulesParMatiere(TKcSvcWCleMatiere AMatiere) {
  const uint32_t matiere = NumeroDeCleMatiere(AMatiere);
  // The subject is a field of the cancellation itself, so its table answers directly and no
  // relation is read.
  return ClesDeNumeros(Base().XiAnnulationCours()->GetAnnulationsDeMatiere(matiere));
}

TKcSvcWTableauClesCoursAnnules TSvcWCoursAnnulation::CoursAnnulesParMatiereEntre2Dates(TKcSvcWCleMatiere AMatiere,
                                                                                       TDateSoap ADateDebut,
                                                                                       TDateSoap ADateFin) {
  // The key comes before the base and the dates: a bad subject key is refused even if the period
  // lies outside the year.
  const uint32_t matiere = NumeroDeCleMatiere(AMatiere);
  TBaseXiKC& base = Base();
  const TypePeriodeAnnulations p = PeriodeDeDates(ADateDebut, ADateFin);
  if (p.Semaines.EstVide()) return {};
  TRequetesAnnulationCours& requetes = *base.RequetesAnnulationCours();
  std::set<uint32_t> numeros;
  // Same test as CoursAnnulesEntre2Dates, on the cancellations of one subject only.
  for (uint32_t n : base.XiAnnulationCours()->GetAnnulationsDeMatiere(matiere))
    if (Qualifie(requetes, n, p)) numeros.insert(n);
  return ClesDeEnsemble(numeros);
}

TKcSvcWTableauClesCoursAnnules TSvcWCoursAnnulation::CoursAnnulesParEnseignant(TKcSvcWCleEnseignant AEnseignant) {
  const uint32_t n = NumeroDeCleEnseignant(AEnseignant);
  // Teachers, classes, tutorial groups and options, groups and rooms all use this helper, since
  // relations are sought by resource number whatever the genre. Only the key conversion differs
  // between these methods.
  return CoursAnnulesDeRessource(Base(), n);
}

TKcSvcWTableauClesCoursAnnules TSvcWCoursAnnulation::CoursAnnulesParEnseignantEntre2Dates(
    TKcSvcWCleEnseignant AEnseignant, TDateSoap ADateDebut, TDateSoap ADateFin) {
  const uint32_t n = NumeroDeCleEnseignant(AEnseignant);
  return CoursAnnulesDeRessourceEntre2Dates(Base(), n, ADateDebut, ADateFin);
}

TKcSvcWTableauClesCoursAnnules TSvcWCoursAnnulation::CoursAnnulesParPromotion(TKcSvcWClePromotion APromotion) {
  const uint32_t n = NumeroDeClePromotion(APromotion);
  return CoursAnnulesDeRessource(Base(), n);
}

TKcSvcWTableauClesCoursAnnules TSvcWCoursAnnulation::CoursAnnulesParPromotionEntre2Dates(
    TKcSvcWClePromotion APromotion, TDateSoap ADateDebut, TDateSoap ADateFin) {
  const uint32_t n = NumeroDeClePromotion(APromotion);
  return CoursAnnulesDeRessourceEntre2Dates(Base(), n, ADateDebut, ADateFin);
}

TKcSvcWTableauClesCoursAnnules TSvcWCoursAnnulation::CoursAnnulesParTDOption(TKcSvcWCleTDOption ATDOption) {
  const uint32_t n = NumeroDeCleTDOption(ATDOption);
  return CoursAnnulesDeRessource(Base(), n);
}

TKcSvcWTableauClesCoursAnnules TSvcWCoursAnnulation::CoursAnnulesParTDOptionEntre2Dates(TKcSvcWCleTDOption ATDOption,
                                                                                        TDateSoap ADateDebut,
                                                                                        TDateSoap ADateFin) {
  const uint32_t n = NumeroDeCleTDOption(ATDOption);
  return CoursAnnulesDeRessourceEntre2Dates(Base(), n, ADateDebut, ADateFin);
}

TKcSvcWTableauClesCoursAnnules TSvcWCoursAnnulation::CoursAnnulesParEtudiant(TKcSvcWCleEtudiant AEtudiant) {
  const uint32_t eleve = NumeroDeCleEtudiant(AEtudiant);
  // A student is not looked up in the relations as a resource; the query finds the cancellations,
  // and its order and any repeats are passed on unchanged.
  return ClesDeNumeros(Base().RequetesAnnulationCours()->GetAnnulationsDeEleve(eleve));
}

TKcSvcWTableauClesCoursAnnules TSvcWCoursAnnulation::CoursAnnulesParEtudiantEntre2Dates(TKcSvcWCleEtudiant AEtudiant,
                                                                                        TDateSoap ADateDebut,
                                                                                        TDateSoap ADateFin) {
  const uint32_t eleve = NumeroDeCleEtudiant(AEtudiant);
  TBaseXiKC& base = Base();
  const TypePeriodeAnnulations p = PeriodeDeDates(ADateDebut, ADateFin);
  if (p.Semaines.EstVide()) return {};
  TRequetesAnnulationCours& requetes = *base.RequetesAnnulationCours();
  TXiRelationAnnulationCoursRessource& relations = *base.XiRelationAnnulationCoursRessource();
  // The resources the undated list seeks in: the student's classes, tutorial
  // groups and options, and the groups holding them.
  TypeEnsembleCardinal ressources;
  for (uint32_t r : base.RequetesEleves()->GetRessourcesDeEleveSelonGenres(
           eleve, TypeEnsembleGenresRessource{G::Classe, G::TD, G::Option}, TDateTime())) {
    ressources.Add(r);
    // Groups are added beside the resource they contain, so that relations recorded on the group
    // are met too and not only those recorded on the class or option itself.
    ressources.AddNotSorted(base.RequetesRessources()->GetGroupesContenant(r));
  }
  std::set<uint32_t> numeros;
  for (uint32_t ressource : ressources) {
    for (uint32_t n : relations.GetRelationsDeRessource(ressource)) {
      const TypeRelationAnnulationCoursRessource& r = *relations.Donnees(n);
      // The same cancellation can be reached through a class and again through a group. Only
      // accepted ones are in the set, so one rejected through the first resource can still be
      // accepted through another.
      if (numeros.count(r.NumeroAnnulationCours)) continue;
      // Weeks common to the student's presence through this resource, the relation and the period.
      // Presence in weeks 3 to 10, a relation over 8 to 12 and a period of 9 to 20 leave 9 and 10;
      // a student who left after week 7 has none, and the cancellation is not listed through this
      // resource.
      const TypeDomaine semaines = requetes.GetDomaineEleveDansAnnulation(eleve, ressource, r.NumeroAnnulationCours) *
                                   r.DomaineRelation * p.Semaines;
      // The week test is needed beside Qualifie, which receives neither the student nor the
      // resource and would accept a cancellation the student had no part in.
      if (!semaines.EstVide() && Qualifie(requetes, r.NumeroAnnulationCours, p))
        numeros.insert(r.NumeroAnnulationCours);
    }
  }
  return ClesDeEnsemble(numeros);
}

TKcSvcWTableauClesCoursAnnules TSvcWCoursAnnulation::CoursAnnulesParRegroupement(
    TKcSvcWCleRegroupement ARegroupement) {
  const uint32_t n = NumeroDeCleRegroupement(ARegroupement);
  return CoursAnnulesDeRessource(Base(), n);
}

TKcSvcWTableauClesCoursAnnules TSvcWCoursAnnulation::CoursAnnulesParRegroupementEntre2Dates(
    TKcSvcWCleRegroupement ARegroupement, TDateSoap ADateDebut, TDateSoap ADateFin) {
  const uint32_t n = NumeroDeCleRegroupement(ARegroupement);
  // Seeks relations of the group itself; unlike the student list, it does not widen the search to
  // other resources.
  return CoursAnnulesDeRessourceEntre2Dates(Base(), n, ADateDebut, ADateFin);
}

TKcSvcWTableauClesCoursAnnules TSvcWCoursAnnulation::CoursAnnulesParSalle(TKcSvcWCleSalle ASalle) {
  const uint32_t n = NumeroDeCleSalle(ASalle);
  return CoursAnnulesDeRessource(Base(), n);
}

TKcSvcWTableauClesCoursAnnules TSvcWCoursAnnulation::CoursAnnulesParSalleEntre2Dates(TKcSvcWCleSalle ASalle,
                                                                                     TDateSoap ADateDebut,
                                                                                     TDateSoap ADateFin) {
  const uint32_t n = NumeroDeCleSalle(ASalle);
  // A room group present several times in one cancellation has several relations to it; the set in
  // the helper still yields a single key.
  return CoursAnnulesDeRessourceEntre2Dates(Base(), n, ADateDebut, ADateFin);
}

}  // namespace kc
