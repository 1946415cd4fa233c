/*
 * Carries out the web service's operations on student absences, reasons for absence and course
 * roll calls. Keys, dates and labels received are converted to record numbers, weeks and places of
 * the time grid; the operation then reads the base's tables or calls a treatment, whose failure
 * becomes a rejected operation. Readers of a single item, except CoursManquesAbsenceEtudiant, wrap
 * it in an array and take element 0 of the array version's answer, so both forms obey the same
 * rules. Period operations share ConvertirPeriode and reason operations share ChercherMotif.
 */
#include "webservice/operations/SvcWAbsences.h"

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/text/Format.h"
#include "model/Absences.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/Domaine.h"
#include "model/RequetesSeance.h"
#include "model/services/MotifAbsence_idl.h"
#include "placement/Traitements.h"
#include "placement/TraitementsKC_Cours.h"
#include "placement/TraitementsKC_Personnes.h"
#include "webservice/ClesSvcW.h"
#include "webservice/ConversionsSvcW.h"
#include "webservice/RacineSvcW.h"
#include "webservice/RacineSvcWBaseXiKC.h"
#include "webservice/VerificationsSvcW.h"
#include "webservice/operations/OutilsOperationsSvcW.h"

namespace kc {

using namespace svcw_operations;

namespace {

namespace motifs_absence {
// The deletion of reasons as a plain function answering success or failure, called by
// SupprimerTableauDeMotifsAbsence. The namespace keeps its general name apart from other
// treatments.
KC_TRAITEMENT(T, IServiceMotifAbsence, SupprimerTableau)
}  // namespace motifs_absence

// A date-time received, read as a UTC time; one the calendar cannot place
// (absent, not a number, outside years 1 to 9999) is refused with the week
// message before anything is looked up.
TDateTime DateHeureRecue(const TDateHeureSoap& dateHeure) {
  const double v = dateHeure.Valeur.value_or(TDateTime()).Valeur();
  // The finiteness test cannot be dropped: both comparisons are false for NaN, which would
  // otherwise go through. Week 0 is passed on purpose, to obtain the week check's own refusal.
  if (!std::isfinite(v) || v < kPremierJourLisible || v > kDernierJourLisible) VerifierSemaineSvcW(0);
  return TDateTime(v);
}

// The start of product week `semaine`.
double DebutSemaine(TDateTime premiere, int semaine) { return premiere.Valeur() + 7.0 * (semaine - 1); }

using TypePeriodeAbsence = TSvcWAbsences::TypePeriodeAbsence;

// Turns two date-times into weeks counted from the base's first date and places counted within
// their week. Both dates are read before anything else, so an unreadable end is refused even when
// the start is good.
TypePeriodeAbsence ConvertirPeriode(const TDateHeureSoap& debut, const TDateHeureSoap& fin) {
  const TDateTime d1 = DateHeureRecue(debut), d2 = DateHeureRecue(fin);
  const TDateTime premiere = RacineSvcW().PremiereDate();
  TypePeriodeAbsence p;
  // The calendar call also gives the day of the week, which is not used: the places below are
  // found from the whole offset since the start of the week.
  int jour = 0;
  TMethodesCalendrier::DateEnSemaineEtJour(d1, premiere, p.SemaineDebut, jour);
  TMethodesCalendrier::DateEnSemaineEtJour(d2, premiere, p.SemaineFin, jour);
  // When the end falls in an earlier week than the start, no week is checked or added and the set
  // of weeks stays empty. The two search operations test for this and answer an empty array. The
  // comparison is by week only, not by place.
  if (p.SemaineFin >= p.SemaineDebut) {
    VerifierSemaineSvcW(p.SemaineDebut);
    VerifierSemaineSvcW(p.SemaineFin);
    p.Semaines.AjouterIntervalle(p.SemaineDebut, p.SemaineFin);
  }
  // Each date is measured from the start of its own week. A start 9.5 days after the first date is
  // in week 2, which begins at day 7, so the place is sought 2.5 days into the week. The flag is
  // true for the start of the period and false for its end.
  p.PlaceDebut = PlaceDeTempsDansSemaine(true, d1.Valeur() - DebutSemaine(premiere, p.SemaineDebut));
  p.PlaceFin = PlaceDeTempsDansSemaine(false, d2.Valeur() - DebutSemaine(premiere, p.SemaineFin));
  return p;
}

// The existence check must come before Donnees is dereferenced. Every reader of an absence record
// in this unit goes through here.
const TypeAbsenceEleve& LireAbsence(TBaseXiKC& base, uint32_t numero) {
  base.XiAbsenceEleve()->VerifierArticleExiste(numero);
  return *base.XiAbsenceEleve()->Donnees(numero);
}

// The absence of a key looked up alone: a key that names no absence fails
// with the missing-record error of the table.
const TypeAbsenceEleve& LireAbsenceDeCle(TBaseXiKC& base, TKcSvcWCleAbsenceEtudiant cle, uint32_t& numero) {
  TXiAbsenceEleve& table = *base.XiAbsenceEleve();
  // Key 0 is not searched for: it gives number 0, which the existence check in LireAbsence then
  // has to refuse. The number is handed back through `numero` because callers need it for the
  // lesson queries.
  numero = static_cast<uint32_t>(cle) == 0 ? 0 : table.NumeroDeIdent(static_cast<uint32_t>(cle));
  return LireAbsence(base, numero);
}

// One value per key, in order; every key is checked first.
template <class T, class F>
std::vector<T> ParAbsence(TBaseXiKC& base, const TKcSvcWTableauClesAbsencesEtudiants& cles, F&& lire) {
  // All keys are converted before the first call of `lire`, so that function works on record
  // numbers only. The values stay aligned with the keys, which is what lets the single-item
  // readers take element 0.
  const TCardinalDynArray numeros = NumerosDeTableauClesAbsencesEtudiants(cles);
  std::vector<T> valeurs;
  valeurs.reserve(numeros.size());
  for (uint32_t n : numeros) valeurs.push_back(lire(n, LireAbsence(base, n)));
  return valeurs;
}

// The start and the end of an absence, sent as the base's clock with "Z".
TDateHeureSoap DebutAbsence(const TypeAbsenceEleve& a) {
  // The place is relative to the week, so both parts are needed: an absence starting in week 3
  // begins 14 days after the first date, plus the time of its place within the week.
  const TDateTime premiere = RacineSvcW().PremiereDate();
  return TDateHeureSoap{
      TDateTime(DebutSemaine(premiere, static_cast<int>(a.SemaineDebut)) + DateHeureDePlace(a.PlaceDebut).Valeur())};
}

// The end of the last place (the start of the place after it would be the
// next day's first place, or the start of the week after the week's last).
TDateHeureSoap FinAbsence(const TypeAbsenceEleve& a) {
  const TDateTime premiere = RacineSvcW().PremiereDate();
  return TDateHeureSoap{
      TDateTime(DebutSemaine(premiere, static_cast<int>(a.SemaineFin)) + DateHeureFinDePlace(a.PlaceFin).Valeur())};
}

// m minutes as a duration: (m div 60) mod 24 hours and m mod 60 minutes,
// plus (m div 60) div 24 whole days.
TKcSvcWDuree DureeDeMinutes(int32_t m) {
  // The hours are split by integer division, and 1440.0 makes only the part below one day a
  // fraction. With 1530 minutes, h is 25: one hour and 30 minutes give 90 / 1440 = 0.0625, and 25
  // / 24 adds 1 day, hence 1.0625.
  const int32_t h = m / 60;
  return TKcSvcWDuree(((h % 24) * 60 + m % 60) / 1440.0 + h / 24);
}

// The keys of the courses of the lessons the absence misses, one per lesson.
TKcSvcWTableauClesCours CoursDeSeances(const TypeEnsembleSeance& seances) {
  // A course with two missed lessons is entered twice; duplicates are not merged here.
  TCardinalDynArray cours;
  cours.reserve(seances.Count());
  for (const TypeSeance& s : seances) cours.push_back(s.NumeroCours);
  return TableauClesCoursDeNumeros(cours);
}

// Looks the lessons up itself. ConvertirClesAbsencesEtudiantsEnTypesAbsencesEtudiants already
// holds them and calls CoursDeSeances directly instead.
TKcSvcWTableauClesCours CoursManques(TBaseXiKC& base, uint32_t absence) {
  return CoursDeSeances(base.RequetesSeance()->GetSeancesAbsence(absence));
}

}  // namespace

// The operations reach the tables through this method. The root itself is otherwise passed only to
// ModifiantCourant, which accepts a null one.
TBaseXiKC& TSvcWAbsences::Base() const { return BaseXiKCDeRacineSvcW(FBaseXiKC); }

// --- mandatory presence and roll calls

bool TSvcWAbsences::PresenceObligatoireCours(TKcSvcWCleCours ACours) {
  return PresencesObligatoiresTableauDeCours(TableauClesCoursDe(ACours))[0];
}

// The record is checked before it is read, and a value already equal to the one asked for ends the
// operation without calling the treatment. The rejection quotes the key the client sent, not the
// internal record number.
void TSvcWAbsences::ModifierPresenceObligatoireCours(TKcSvcWCleCours ACours, bool APresenceObligatoire) {
  const uint32_t cours = NumeroDeCleCours(ACours);
  TXiCours& table = *Base().XiCours();
  table.VerifierArticleExiste(cours);
  if (table.Donnees(cours)->AppelOblig == APresenceObligatoire) return;
  if (!TraitementsKC_Cours::ModifierAppelObligCours(cours, APresenceObligatoire))
    RejeterOperation(AvecCle(rs::SupSvcWAbsences_RS_EchecPresenceObligatoire_D(), static_cast<uint32_t>(ACours)));
}

// Each course is checked just before it is read. One missing record therefore makes the whole call
// fail, and no partial array is sent back.
TKcSvcWTableauBooleens TSvcWAbsences::PresencesObligatoiresTableauDeCours(const TKcSvcWTableauClesCours& ATableau) {
  TXiCours& table = *Base().XiCours();
  TKcSvcWTableauBooleens r;
  for (uint32_t n : NumerosDeTableauClesCours(ATableau)) {
    table.VerifierArticleExiste(n);
    r.push_back(table.Donnees(n)->AppelOblig);
  }
  return r;
}

bool TSvcWAbsences::AppelTermineCours(TKcSvcWCleCours ACours, TKcSvcWSemaine ASemaine) {
  return AppelsTerminesTableauDeCours(TableauClesCoursDe(ACours), ASemaine)[0];
}

namespace {

// The roll call of the course in the week; 0 when it is not done.
uint32_t AppelDe(TBaseXiKC& base, uint32_t cours, int semaine) {
  // The index is searched on the course and week pair, so these two fields are all that is filled
  // in. The second argument of the search is the answer when nothing matches. The existence of the
  // record is itself the "done" state; there is no flag to read.
  TypeAppel cle;
  cle.NumeroCours = cours;
  cle.Semaine = static_cast<uint32_t>(semaine);
  return base.XiAppel()->FIndexCoursSemaine->ChercherNumero(cle, 0);
}

}  // namespace

// Marks a roll call as done by creating its record, and as not done by deleting that record.
// Asking for the state already in place changes nothing and succeeds.
void TSvcWAbsences::ModifierAppelTermineCours(TKcSvcWCleCours ACours, TKcSvcWSemaine ASemaine, bool AAppelTermine) {
  const int semaine = static_cast<int>(ASemaine);
  // Kept outside the try block so that a bad week is refused with its own message and not with the
  // general one raised at the end.
  VerifierSemaineSvcW(semaine);
  bool ok = true;
  try {
    TBaseXiKC& base = Base();
    const uint32_t cours = NumeroDeCleCours(ACours);
    const uint32_t appel = AppelDe(base, cours, semaine);
    // Only two of the four combinations act: done with no record creates one, not done with a
    // record deletes it. In the other two `ok` keeps its initial true.
    if (AAppelTermine && appel == 0) {
      TypeAppel modele;
      modele.NumeroCours = cours;
      modele.Semaine = static_cast<uint32_t>(semaine);
      uint32_t cree = 0;
      ok = CreerAppelSurModele(modele, cree);
    } else if (!AAppelTermine && appel != 0) {
      ok = SupprimerAppel(appel);
    }
  } catch (...) {
    // Any error raised inside the block, including one from converting the course key, ends up as
    // the same rejection naming the course and the week.
    ok = false;
  }
  if (!ok)
    RejeterOperation(Format(rs::SupSvcWAbsences_RS_EchecAppelTermine_DD(),
                            {static_cast<unsigned>(ACours), static_cast<unsigned>(semaine)}));
}

TKcSvcWTableauBooleens TSvcWAbsences::AppelsTerminesTableauDeCours(const TKcSvcWTableauClesCours& ATableau,
                                                                   TKcSvcWSemaine ASemaine) {
  const int semaine = static_cast<int>(ASemaine);
  VerifierSemaineSvcW(semaine);
  TBaseXiKC& base = Base();
  TKcSvcWTableauBooleens r;
  // A nonzero record number means that the roll call is done. A course without one for this week
  // gives false, not an error.
  for (uint32_t n : NumerosDeTableauClesCours(ATableau)) r.push_back(AppelDe(base, n, semaine) != 0);
  return r;
}

// --- absences of students

void TSvcWAbsences::AjouterAbsenceEtudiant(TKcSvcWCleEtudiant AEtudiant, TDateHeureSoap ADateDebut,
                                           TDateHeureSoap ADateFin, bool AJustifie) {
  // The dates are converted first, so a period that cannot be placed is refused before the default
  // reason or the student key is looked at.
  const TypePeriodeAbsence p = ConvertirPeriode(ADateDebut, ADateFin);
  AjouterPeriode(AEtudiant, p, Base().XiMotifAbsence()->GetMotifParDefaut(), AJustifie);
}

void TSvcWAbsences::AjouterAbsenceEtudiantDeMotif(TKcSvcWCleEtudiant AEtudiant, TDateHeureSoap ADateDebut,
                                                  TDateHeureSoap ADateFin, const std::string& AMotif,
                                                  bool AJustifie) {
  // This must stay ahead of ChercherOuCreerMotif: dates that are refused then leave no newly
  // created reason behind in the base.
  const TypePeriodeAbsence p = ConvertirPeriode(ADateDebut, ADateFin);
  AjouterPeriode(AEtudiant, p, ChercherOuCreerMotif(AMotif), AJustifie);
}

// The common end of both additions, once the period and the reason are known. The weeks are passed
// as the first and last of the set, which ConvertirPeriode filled as one unbroken interval.
void TSvcWAbsences::AjouterPeriode(TKcSvcWCleEtudiant AEtudiant, const TypePeriodeAbsence& APeriode,
                                   uint32_t AMotif, bool AJustifie) {
  // The author is worked out for each call and goes with the change; its number is 0 when the
  // connected user has no copy.
  const TypeModifiant modifiant = ModifiantCourant(FBaseXiKC);
  const uint32_t eleve = NumeroDeCleEtudiant(AEtudiant);
  if (!AjouterPeriodeAbsence(eleve, static_cast<uint32_t>(APeriode.Semaines.PremiereSemaine()), APeriode.PlaceDebut,
                             static_cast<uint32_t>(APeriode.Semaines.DerniereSemaine()), APeriode.PlaceFin, AJustifie,
                             AMotif, modifiant))
    RejeterOperation(AvecCle(rs::SupSvcWAbsences_RS_EchecAjoutAbsence_D(), static_cast<uint32_t>(AEtudiant)));
}

// Uses the same conversion as the additions, so the same two date-times designate the same weeks
// and places. Neither a reason nor a justification is passed: the removal is defined by student
// and period alone.
void TSvcWAbsences::EnleverAbsenceEtudiant(TKcSvcWCleEtudiant AEtudiant, TDateHeureSoap ADateDebut,
                                           TDateHeureSoap ADateFin) {
  const TypePeriodeAbsence p = ConvertirPeriode(ADateDebut, ADateFin);
  const TypeModifiant modifiant = ModifiantCourant(FBaseXiKC);
  const uint32_t eleve = NumeroDeCleEtudiant(AEtudiant);
  if (!SupprimerPeriodeAbsence(eleve, static_cast<uint32_t>(p.Semaines.PremiereSemaine()), p.PlaceDebut,
                               static_cast<uint32_t>(p.Semaines.DerniereSemaine()), p.PlaceFin, modifiant))
    RejeterOperation(AvecCle(rs::SupSvcWAbsences_RS_EchecSuppressionAbsence_D(), static_cast<uint32_t>(AEtudiant)));
}

TKcSvcWTableauClesAbsencesEtudiants TSvcWAbsences::AbsencesEtudiantEntre2Dates(TKcSvcWCleEtudiant AEtudiant,
                                                                               TDateHeureSoap ADateDebut,
                                                                               TDateHeureSoap ADateFin) {
  const TypePeriodeAbsence p = ConvertirPeriode(ADateDebut, ADateFin);
  // The student key is converted before the test for an empty period, so it is examined even when
  // the answer will be empty.
  const uint32_t eleve = NumeroDeCleEtudiant(AEtudiant);
  // An end in an earlier week than the start is no error for a search: the answer is an empty
  // array.
  if (p.Semaines.EstVide()) return {};
  return TableauClesAbsencesEtudiantsDeNumeros(
      Base().RequetesAbsenceEleve()->GetAbsencesEleveSurDomaine(eleve, p.Semaines, p.PlaceDebut, p.PlaceFin, true, true));
}

TKcSvcWTableauClesAbsencesEtudiants TSvcWAbsences::AbsencesEntre2Dates(TDateHeureSoap ADateDebut,
                                                                       TDateHeureSoap ADateFin) {
  const TypePeriodeAbsence p = ConvertirPeriode(ADateDebut, ADateFin);
  // As in the search for one student, a period running backwards in weeks finds nothing and does
  // not reach the query.
  if (p.Semaines.EstVide()) return {};
  return TableauClesAbsencesEtudiantsDeNumeros(
      Base().RequetesAbsenceEleve()->GetAbsencesSurDomaine(p.Semaines, p.PlaceDebut, p.PlaceFin));
}

// --- readers of absences

TKcSvcWCleEtudiant TSvcWAbsences::EtudiantAbsenceEtudiant(TKcSvcWCleAbsenceEtudiant AAbsence) {
  return EtudiantTableauDAbsencesEtudiants(TableauClesAbsencesEtudiantsDe(AAbsence))[0];
}

// The record holds the student's internal number; it is turned back into a key, the only form the
// interface exchanges.
TKcSvcWTableauClesEtudiants TSvcWAbsences::EtudiantTableauDAbsencesEtudiants(
    const TKcSvcWTableauClesAbsencesEtudiants& ATableau) {
  return ParAbsence<TKcSvcWCleEtudiant>(
      Base(), ATableau, [](uint32_t, const TypeAbsenceEleve& a) { return CleEtudiantDeNumero(a.NumeroEleve); });
}

TDateHeureSoap TSvcWAbsences::DateHeureDebutAbsenceEtudiant(TKcSvcWCleAbsenceEtudiant AAbsence) {
  return DateHeureDebutTableauDAbsencesEtudiants(TableauClesAbsencesEtudiantsDe(AAbsence))[0];
}

TKcSvcWTableauDatesHeures TSvcWAbsences::DateHeureDebutTableauDAbsencesEtudiants(
    const TKcSvcWTableauClesAbsencesEtudiants& ATableau) {
  return ParAbsence<TDateHeureSoap>(Base(), ATableau,
                                    [](uint32_t, const TypeAbsenceEleve& a) { return DebutAbsence(a); });
}

TDateHeureSoap TSvcWAbsences::DateHeureFinAbsenceEtudiant(TKcSvcWCleAbsenceEtudiant AAbsence) {
  return DateHeureFinTableauDAbsencesEtudiants(TableauClesAbsencesEtudiantsDe(AAbsence))[0];
}

TKcSvcWTableauDatesHeures TSvcWAbsences::DateHeureFinTableauDAbsencesEtudiants(
    const TKcSvcWTableauClesAbsencesEtudiants& ATableau) {
  return ParAbsence<TDateHeureSoap>(Base(), ATableau, [](uint32_t, const TypeAbsenceEleve& a) { return FinAbsence(a); });
}

bool TSvcWAbsences::AbsenceEtudiantEstJustifiee(TKcSvcWCleAbsenceEtudiant AAbsence) {
  return TableauDAbsencesEtudiantsEstJustifiee(TableauClesAbsencesEtudiantsDe(AAbsence))[0];
}

TKcSvcWTableauBooleens TSvcWAbsences::TableauDAbsencesEtudiantsEstJustifiee(
    const TKcSvcWTableauClesAbsencesEtudiants& ATableau) {
  return ParAbsence<bool>(Base(), ATableau, [](uint32_t, const TypeAbsenceEleve& a) { return a.Reglee; });
}

std::string TSvcWAbsences::MotifAbsenceEtudiant(TKcSvcWCleAbsenceEtudiant AAbsence) {
  return MotifTableauDAbsenceEtudiant(TableauClesAbsencesEtudiantsDe(AAbsence))[0];
}

// The absence keeps only the number of its reason, so the label is read from the reason table at
// the time of the call.
TKcSvcWTableauChaines TSvcWAbsences::MotifTableauDAbsenceEtudiant(const TKcSvcWTableauClesAbsencesEtudiants& ATableau) {
  TBaseXiKC& base = Base();
  TXiMotifAbsence& motifs = *base.XiMotifAbsence();
  return ParAbsence<std::string>(
      base, ATableau, [&](uint32_t, const TypeAbsenceEleve& a) { return motifs.GetLibelle(a.NumeroMotifAbsence); });
}

TKcSvcWTableauClesCours TSvcWAbsences::CoursManquesAbsenceEtudiant(TKcSvcWCleAbsenceEtudiant AAbsence) {
  TBaseXiKC& base = Base();
  uint32_t n = 0;
  // Called for the check and for the number it writes into `n`; the record it answers is not
  // needed.
  LireAbsenceDeCle(base, AAbsence, n);
  return CoursManques(base, n);
}

TKcSvcWDuree TSvcWAbsences::HeuresManqueesTousCoursAbsenceEtudiant(TKcSvcWCleAbsenceEtudiant AAbsence,
                                                                    const TKcSvcWTableauSemaines& ADomaine) {
  return HeuresManqueesTousCoursTableauDAbsencesEtudiants(TableauClesAbsencesEtudiantsDe(AAbsence), ADomaine)[0];
}

TKcSvcWTableauDurees TSvcWAbsences::HeuresManqueesTousCoursTableauDAbsencesEtudiants(
    const TKcSvcWTableauClesAbsencesEtudiants& ATableau, const TKcSvcWTableauSemaines& ADomaine) {
  TBaseXiKC& base = Base();
  return ParAbsence<TKcSvcWDuree>(base, ATableau, [&](uint32_t n, const TypeAbsenceEleve&) {
    // The weeks are converted inside the function, once per absence, so an empty array of absences
    // never looks at them. Element 0 holds the minutes over all courses, element 1 those of
    // mandatory courses.
    return DureeDeMinutes(base.RequetesSeance()->GetMinutesManqueesAbsence(n, DomaineDeTableauSemaines(ADomaine))[0]);
  });
}

TKcSvcWDuree TSvcWAbsences::HeuresManqueesCoursObligatoiresAbsenceEtudiant(TKcSvcWCleAbsenceEtudiant AAbsence,
                                                                            const TKcSvcWTableauSemaines& ADomaine) {
  return HeuresManqueesCoursObligatoiresTableauDAbsencesEtudiants(TableauClesAbsencesEtudiantsDe(AAbsence),
                                                                  ADomaine)[0];
}

TKcSvcWTableauDurees TSvcWAbsences::HeuresManqueesCoursObligatoiresTableauDAbsencesEtudiants(
    const TKcSvcWTableauClesAbsencesEtudiants& ATableau, const TKcSvcWTableauSemaines& ADomaine) {
  TBaseXiKC& base = Base();
  return ParAbsence<TKcSvcWDuree>(base, ATableau, [&](uint32_t n, const TypeAbsenceEleve&) {
    // The same query as for all courses, but element 1 keeps only the minutes of courses with
    // mandatory presence.
    return DureeDeMinutes(base.RequetesSeance()->GetMinutesManqueesAbsence(n, DomaineDeTableauSemaines(ADomaine))[1]);
  });
}

// Builds the full description of each absence in one pass. Keys are converted one at a time,
// unlike in ParAbsence, so a bad key is met only after the absences before it have been worked
// out; the error still replaces the whole answer.
TKcSvcWTableauTypesAbsences TSvcWAbsences::ConvertirClesAbsencesEtudiantsEnTypesAbsencesEtudiants(
    const TKcSvcWTableauClesAbsencesEtudiants& ATableau) {
  TBaseXiKC& base = Base();
  TXiMotifAbsence& motifs = *base.XiMotifAbsence();
  TKcSvcWTableauTypesAbsences r;
  for (TKcSvcWCleAbsenceEtudiant cle : ATableau) {
    uint32_t n = 0;
    const TypeAbsenceEleve& a = LireAbsenceDeCle(base, cle, n);
    // The absence's lessons found once, for the minutes and the courses.
    const TypeEnsembleSeance seances = base.RequetesSeance()->GetSeancesAbsence(n);
    // The durations here cover every week, since this operation receives no week filter as the two
    // HeuresManquees operations do.
    const TypeDureesManquees minutes = base.RequetesSeance()->MinutesDeSeances(seances, DomainePlein);
    TKcSvcWTypeAbsence t;
    t.Etudiant = CleEtudiantDeNumero(a.NumeroEleve);
    t.DateHeureDebut = DebutAbsence(a);
    t.DateHeureFin = FinAbsence(a);
    t.MotifAbsence = motifs.GetLibelle(a.NumeroMotifAbsence);
    t.HeuresManqueesTousCours = DureeDeMinutes(minutes[0]);
    t.HeuresManqueesCoursOblig = DureeDeMinutes(minutes[1]);
    t.AbsenceJustifiee = a.Reglee;
    t.CoursManques = CoursDeSeances(seances);
    r.push_back(std::move(t));
  }
  return r;
}

// --- reasons for absence

uint32_t TSvcWAbsences::ChercherMotif(const std::string& AMotif, bool AExistant) {
  // The label is checked before any search, so an empty one or one with a blank at an end raises
  // an error in every operation that names a reason, even in those that tolerate unknown reasons.
  VerifierMotifAbsence(AMotif);
  TypeMotifAbsence cle;
  cle.Libelle = std::string(SansBlancsAuxBouts(AMotif));
  const uint32_t n = Base().XiMotifAbsence()->FIndexLibelle->ChercherNumero(cle, 0);
  // The flag separates two uses: changes to a reason need an existing one and reject here, while
  // readers, creation and deletion receive 0 and decide for themselves.
  if (n == 0 && AExistant) RejeterOperation(Format(rs::SupSvcWAbsences_RS_MotifInaccessible_S(), {AMotif}));
  return n;
}

// Answers the existing reason of this label, or creates it. Searching first keeps a second
// addition with the same label from creating a duplicate.
uint32_t TSvcWAbsences::ChercherOuCreerMotif(const std::string& AMotif) {
  uint32_t n = ChercherMotif(AMotif, false);
  if (n != 0) return n;
  const std::string libelle(SansBlancsAuxBouts(AMotif));
  const bool cree = traitements::Executer<IServiceMotifAbsence>([&](IServiceMotifAbsence& s) {
    // `n` is 0 at this point and is captured by reference. Creation counts as successful only if
    // the service has put a record number in it.
    s.Creer(libelle, n);
    return n != 0;
  });
  if (!cree) RejeterOperation(Format(rs::SupSvcWAbsences_RS_EchecCreationMotif_S(), {AMotif}));
  return n;
}

namespace {

// The labels of the live reasons whose justification passes, in record order.
template <class F>
TKcSvcWTableauChaines LibellesMotifs(TXiMotifAbsence& table, F&& garder) {
  TKcSvcWTableauChaines r;
  for (uint32_t n : table.GetNumerosArticles())
    if (garder(*table.Donnees(n))) r.push_back(table.Donnees(n)->Libelle);
  return r;
}

}  // namespace

TKcSvcWTableauChaines TSvcWAbsences::TousLesMotifsAbsence() {
  return LibellesMotifs(*Base().XiMotifAbsence(), [](const TypeMotifAbsence&) { return true; });
}

TKcSvcWTableauChaines TSvcWAbsences::TousLesMotifsAbsenceJustifies() {
  // This list and the next one divide the result of TousLesMotifsAbsence between them: a reason is
  // in one or the other according to EstJustifie.
  return LibellesMotifs(*Base().XiMotifAbsence(), [](const TypeMotifAbsence& m) { return m.EstJustifie; });
}

TKcSvcWTableauChaines TSvcWAbsences::TousLesMotifsAbsenceInjustifies() {
  return LibellesMotifs(*Base().XiMotifAbsence(), [](const TypeMotifAbsence& m) { return !m.EstJustifie; });
}

TKcSvcWCouleur TSvcWAbsences::CouleurMotifAbsence(const std::string& AMotifAbsence) {
  return CouleursTableauDeMotifsAbsence(TableauChainesDe(AMotifAbsence))[0];
}

void TSvcWAbsences::ModifierCouleurMotifAbsence(const std::string& AMotifAbsence, TKcSvcWCouleur ACouleur) {
  // The colour is checked before the reason is looked up, so with both wrong the client receives
  // the message about the colour.
  VerifierCouleur(ACouleur);
  const uint32_t n = ChercherMotif(AMotifAbsence, true);
  // Setting the colour already stored ends here, without running the service.
  if (Base().XiMotifAbsence()->Donnees(n)->Couleur == static_cast<TColor>(ACouleur)) return;
  const bool ok = traitements::Executer<IServiceMotifAbsence>([&](IServiceMotifAbsence& s) {
    s.ModifierCouleur(n, static_cast<TColor>(ACouleur));
    // Reaching this line is the success: the function reports no refusal of its own, and `ok` is
    // false only if the execution itself fails.
    return true;
  });
  if (!ok) RejeterOperation(Format(rs::SupSvcWAbsences_RS_EchecCouleurMotif_S(), {AMotifAbsence}));
}

TKcSvcWTableauCouleurs TSvcWAbsences::CouleursTableauDeMotifsAbsence(const TKcSvcWTableauChaines& ATableau) {
  TXiMotifAbsence& table = *Base().XiMotifAbsence();
  // The array is filled with 0 in advance so that an unknown label keeps its position and colour
  // 0, and the answers stay aligned with the labels.
  TKcSvcWTableauCouleurs r(ATableau.size(), TKcSvcWCouleur(0));
  for (size_t i = 0; i < ATableau.size(); ++i)
    if (const uint32_t n = ChercherMotif(ATableau[i], false)) r[i] = TKcSvcWCouleur(table.Donnees(n)->Couleur);
  return r;
}

bool TSvcWAbsences::MotifAbsenceEstJustifie(const std::string& AMotif) {
  return TableauDeMotifsAbsenceEtudiantsEstJustifie(TableauChainesDe(AMotif))[0];
}

void TSvcWAbsences::ModifierEstJustifieMotifAbsence(const std::string& AMotif, bool AEstJustifie) {
  // An unknown label is rejected here, whereas the matching reader,
  // TableauDeMotifsAbsenceEtudiantsEstJustifie, answers false for it.
  const uint32_t n = ChercherMotif(AMotif, true);
  if (Base().XiMotifAbsence()->Donnees(n)->EstJustifie == AEstJustifie) return;
  const bool ok = traitements::Executer<IServiceMotifAbsence>([&](IServiceMotifAbsence& s) {
    s.ModifierStatut(n, AEstJustifie);
    return true;
  });
  if (!ok) RejeterOperation(Format(rs::SupSvcWAbsences_RS_EchecJustificationMotif_S(), {AMotif}));
}

TKcSvcWTableauBooleens TSvcWAbsences::TableauDeMotifsAbsenceEtudiantsEstJustifie(const TKcSvcWTableauChaines& ATableau) {
  TXiMotifAbsence& table = *Base().XiMotifAbsence();
  // False is also the answer for an unknown label, so a client cannot tell it from a known reason
  // that is not justified.
  TKcSvcWTableauBooleens r(ATableau.size(), false);
  for (size_t i = 0; i < ATableau.size(); ++i)
    if (const uint32_t n = ChercherMotif(ATableau[i], false)) r[i] = table.Donnees(n)->EstJustifie;
  return r;
}

void TSvcWAbsences::ModifierMotifAbsenceParDefaut(const std::string& AMotif) {
  const uint32_t n = ChercherMotif(AMotif, true);
  // A reason that is already the default needs no call. The operation only designates a default;
  // it offers no way to have none.
  if (Base().XiMotifAbsence()->Donnees(n)->EstParDefaut) return;
  // The service's answer is not looked at: only a raised error rejects.
  const bool ok = traitements::Executer<IServiceMotifAbsence>([&](IServiceMotifAbsence& s) {
    (void)s.ModifierParDefaut(n);
    return true;
  });
  if (!ok) RejeterOperation(Format(rs::SupSvcWAbsences_RS_EchecMotifParDefaut_S(), {AMotif}));
}

std::string TSvcWAbsences::MotifAbsenceParDefaut() {
  TXiMotifAbsence& table = *Base().XiMotifAbsence();
  return table.GetLibelle(table.GetMotifParDefaut());
}

void TSvcWAbsences::SupprimerMotifAbsence(const std::string& AMotifAbsence) {
  // Going through the array version means that an unknown label, or that of the default reason, is
  // passed over without an error.
  SupprimerTableauDeMotifsAbsence(TableauChainesDe(AMotifAbsence));
}

// Gathers the record numbers first, then asks for a single deletion of them all. The set drops
// labels given twice and puts the numbers in ascending order.
void TSvcWAbsences::SupprimerTableauDeMotifsAbsence(const TKcSvcWTableauChaines& ATableau) {
  const uint32_t parDefaut = Base().XiMotifAbsence()->GetMotifParDefaut();
  std::set<uint32_t> numeros;
  for (const std::string& libelle : ATableau) {
    const uint32_t n = ChercherMotif(libelle, false);
    // Unknown reasons and the default one are left out silently. With default 3 and labels found
    // as 5, 0, 3 and 5, only 5 is deleted.
    if (n != 0 && n != parDefaut) numeros.insert(n);
  }
  const std::vector<uint32_t> tableau(numeros.begin(), numeros.end());
  // Called once even when nothing was kept. A failure is reported for the array as a whole, with
  // the message about reasons in use, and does not say which label caused it.
  if (!motifs_absence::SupprimerTableau(tableau))
    RejeterOperation(rs::SupSvcWAbsences_RS_SuppressionMotifsUtilises());
}

}  // namespace kc
