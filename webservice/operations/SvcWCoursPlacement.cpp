// TSvcWCours: where a course sits in the week grid, how its sessions may be
// placed and in which weeks; product weeks and dates; the placed sessions of
// a course and its last change.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/langue/ChainesRessources.h"
#include "core/base/DateTime.h"
#include "core/base/Exception.h"
#include "core/text/Format.h"
#include "core/text/FormatDateTime.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/Domaine.h"
#include "model/Jours.h"
#include "model/OptionsOperationsCours.h"
#include "model/ParametresTemps.h"
#include "model/RequetesCours.h"
#include "placement/GestionDerniereOperationCours.h"
#include "placement/SupRelationParenteCours.h"
#include "placement/TraitementsKC_Cours.h"
#include "webservice/ClesSvcW.h"
#include "webservice/ConversionsSvcW.h"
#include "webservice/RacineSvcW.h"
#include "webservice/RacineSvcWBaseXiKC.h"
#include "webservice/VerificationsSvcW.h"
#include "webservice/operations/OutilsOperationsSvcW.h"
#include "webservice/operations/SvcWCours.h"

namespace kc {

using namespace svcw_operations;

namespace {

namespace TC = TraitementsKC_Cours;
using G = TypeGenreRessource;
using E = TypeEtatCours;

// The days of a product year.
constexpr int kJoursAnnee = 7 * kDerniereSemaineSvcW;
// The highest ISO week.
constexpr unsigned kDerniereSemaineCalendaire = 53;

// One value per course key, in order; every key is checked first.
template <class T, class F>
std::vector<T> ParCours(TBaseXiKC& base, const TKcSvcWTableauClesCours& cles, F&& lire) {
  // Converting the whole array before reading means that a bad key stops the call before lire runs
  // once. One value is pushed per number, so an empty array gives an empty result and the
  // single-course readers can take element 0 of a one-key call.
  const TCardinalDynArray numeros = NumerosDeTableauClesCours(cles);
  std::vector<T> valeurs;
  valeurs.reserve(numeros.size());
  for (uint32_t n : numeros) valeurs.push_back(lire(n, Cours(base, n)));
  return valeurs;
}

// Both domain-changing operations reject these two states. PlacerCours keeps the state as it is
// when such a course gets another place.
bool EstVerrouille(E etat) { return etat == E::Impose || etat == E::TjsPose; }
// Locked courses count as placed too, so taking the place away turns Impose or TjsPose into APoser
// and the lock goes with it.
bool EstPlaceEtatCours(E etat) { return EstVerrouille(etat) || etat == E::Pose; }
// A state found neither here nor among the placed ones goes through PlacerCours unchanged.
bool EstAPlacer(E etat) { return etat == E::EnEchec || etat == E::APoser || etat == E::NonPlacable; }

// The bound goes into the message. As it never returns, a call can stand as a plain statement and
// the code after it may count on a week within range.
[[noreturn]] void SemaineHorsBornes(unsigned derniere) {
  throw Exception(Format(rs::SupSvcW_RS_CoursSemaineHorsLimites_D(), {derniere}));
}

// The first day of product week w (1..52).
TDateTime DebutSemaineProduit(TDateTime premiere, int semaine) {
  // Week 1 gives premiere itself, week 3 gives premiere plus 14 days. Nothing is checked here, so
  // callers run VerifierSemaineSvcW first; the result falls on the same weekday as premiere,
  // whichever that is.
  return TDateTime(premiere.Valeur() + static_cast<double>((semaine - 1) * 7));
}

// The Monday of ISO week `semaine` of `annee`; raises when the year has no
// such week.
TDateTime LundiSemaineIso(int annee, int semaine) {
  const TDateTime quatreJanvier = EncodeDate(annee, 1, 4);  // always in week 1
  // JourIso counts from 1 on Monday, so this steps back to the Monday of week 1. If 4 January is a
  // Thursday, day 4, the step is 3 days and lands on 1 January.
  const double lundi1 = quatreJanvier.Valeur() - (TMethodesCalendrier::JourIso(quatreJanvier) - 1);
  const TDateTime lundi(lundi1 + 7.0 * (semaine - 1));
  // Reads the week back from the computed Monday. Week 53 of a year with 52 weeks lands on the
  // Monday of week 1 of the next year; 1 differs from 53, so it raises.
  if (TMethodesCalendrier::SemaineIso(lundi) != semaine) throw Exception("semaine ISO absente");
  return lundi;
}

}  // namespace

// --- place, session placement and weeks

int32_t TSvcWCours::PlaceDeDuree(TKcSvcWDuree APlace) {
  const double x = APlace;
  // Exactly 0 asks for no place, so it can't name the very first instant of the week. It has to be
  // tested before the range check, which would let it through as an ordinary time.
  if (x == 0) return RacineSvcW().PlaceVide();
  // NaN answers false to both comparisons, so isfinite is what stops it. The value counts in days:
  // 6.5 is accepted, 7 already falls in the next week.
  if (!std::isfinite(x) || x < 0 || x >= 7) throw Exception(rs::SupSvcW_RS_MauvaisePlace());
  return PlaceDeTempsDansSemaine(true, x);
}

TKcSvcWDuree TSvcWCours::PlaceCours(TKcSvcWCleCours ACours) { return PlacesTableauDeCours(TableauClesCoursDe(ACours))[0]; }

TKcSvcWTableauDurees TSvcWCours::PlacesTableauDeCours(const TKcSvcWTableauClesCours& ATableau) {
  // Goes the opposite way to PlaceDeDuree: the grid place becomes days since the start of the
  // week, the fraction being the time of day.
  return ParCours<TKcSvcWDuree>(Base(), ATableau, [](uint32_t, const ::kc::TypeCours& c) {
    return TKcSvcWDuree(DateHeureDePlace(c.Place).Valeur());
  });
}

// Shared by ModifierPlaceCours and DepositionnerCours. It derives the state that fits the new
// place and leaves the change itself to the treatment; on false, both callers reject the operation
// with their own message.
bool TSvcWCours::PlacerCours(uint32_t ACours, int32_t APlace, const TypeDomaine& ADomaine, bool AMemeSurJourFerie) {
  TBaseXiKC& base = Base();
  const ::kc::TypeCours& c = Cours(base, ACours);
  const bool versAucunePlace = APlace == RacineSvcW().PlaceVide();
  E etat = c.Etat;
  // Only a crossing between placed and unplaced changes the state. Pose sent to no place becomes
  // APoser, EnEchec given a place becomes Pose, and Impose moved to another place stays Impose.
  if (versAucunePlace && EstPlaceEtatCours(etat))
    etat = E::APoser;
  else if (!versAucunePlace && EstAPlacer(etat))
    etat = E::Pose;
  const TypeDomaine domaineCours = c.DomaineCours;
  // Locked weeks are dropped from the request without an error: asking for weeks 1 to 4 while week
  // 2 is locked passes on 1, 3 and 4.
  const TypeDomaine traitement = ADomaine - base.ParametresTemps()->GetDomaineVerrouillage();
  uint32_t horsPlacement = 0;
  return TC::ModifierPlaceCours(ACours, horsPlacement, APlace, etat, domaineCours, false, false, AMemeSurJourFerie,
                                true, traitement, false) != 0;
}

void TSvcWCours::ModifierPlaceCours(TKcSvcWCleCours ACours, TKcSvcWDuree APlace,
                                    const TKcSvcWTableauSemaines& ADomaine, bool AMemeSurJourFerie) {
  // The place is checked before the key is looked up.
  const int32_t place = PlaceDeDuree(APlace);
  const uint32_t cours = NumeroDeCleCours(ACours);
  // An unchanged place ends the call before the week array is converted, so ADomaine is neither
  // checked nor used in that case.
  if (Cours(Base(), cours).Place == place) return;
  const TypeDomaine semaines = DomaineDeTableauSemaines(ADomaine);
  // The message carries the key the caller sent, not the internal number, so that the caller can
  // recognise it.
  if (!PlacerCours(cours, place, semaines, AMemeSurJourFerie))
    RejeterOperation(AvecCle(rs::SupSvcWCours_RS_EchecModificationPlace_D(), static_cast<uint32_t>(ACours)));
}

void TSvcWCours::DepositionnerCours(TKcSvcWCleCours ACours, const TKcSvcWTableauSemaines& ADomaine) {
  const uint32_t cours = NumeroDeCleCours(ACours);
  const TypeDomaine semaines = DomaineDeTableauSemaines(ADomaine);
  // There is no shortcut for a course that has no place already: the treatment is called all the
  // same, with the state unchanged. The holiday flag, a caller's choice in ModifierPlaceCours, is
  // fixed to true here.
  if (!PlacerCours(cours, RacineSvcW().PlaceVide(), semaines, true))
    RejeterOperation(AvecCle(rs::SupSvcWCours_RS_EchecDepositionnement_D(), static_cast<uint32_t>(ACours)));
}

TKcSvcWPlacementSeances TSvcWCours::PlacementSeancesCours(TKcSvcWCleCours ACours) {
  return PlacementsSeancesTableauDeCours(TableauClesCoursDe(ACours))[0];
}

TKcSvcWTableauPlacementsSeances TSvcWCours::PlacementsSeancesTableauDeCours(const TKcSvcWTableauClesCours& ATableau) {
  TBaseXiKC& base = Base();
  using P = TKcSvcWPlacementSeances;
  return ParCours<P>(base, ATableau, [&](uint32_t n, const ::kc::TypeCours&) {
    // Two separate properties of the course, the mobility of its sessions and whether its place
    // may vary, are folded into one value of the service's enumeration.
    const TypeMobiliteCours m = MobiliteSeancesCours(&base, n);
    const bool variable = CoursAPlaceVariable(&base, n);
    switch (m) {
      case TypeMobiliteCours::Determine:
        return variable ? P::mcPlaceVariable : P::mcPlaceFixe;
      case TypeMobiliteCours::Mobile:
        return variable ? P::mcPlaceVariableSeancesMobiles : P::mcPlaceFixeSeancesMobiles;
      // Cumulable sessions are reported as variable whatever the second property says. This
      // matches ModifierPlacementSeancesCours, which sets both together for that value.
      default:
        return P::mcPlaceVariableSeancesCumulables;
    }
  });
}

void TSvcWCours::ModifierPlacementSeancesCours(TKcSvcWCleCours ACours, TKcSvcWPlacementSeances APlacementSeances) {
  const uint32_t cours = NumeroDeCleCours(ACours);
  using P = TKcSvcWPlacementSeances;
  // The starting values already describe mcPlaceFixe, which is why that case sets nothing; the
  // others change only what differs from it.
  bool fractionnable = false, connu = true;
  TypeMobiliteCours mobilite = TypeMobiliteCours::Determine;
  switch (APlacementSeances) {
    case P::mcPlaceFixe:
      break;
    case P::mcPlaceFixeSeancesMobiles:
      mobilite = TypeMobiliteCours::Mobile;
      break;
    case P::mcPlaceVariable:
      fractionnable = true;
      break;
    case P::mcPlaceVariableSeancesMobiles:
      fractionnable = true;
      mobilite = TypeMobiliteCours::Mobile;
      break;
    case P::mcPlaceVariableSeancesCumulables:
      fractionnable = true;
      mobilite = TypeMobiliteCours::Cumulable;
      break;
    default:
      connu = false;
  }
  // The order of the test matters: an unknown value stops at connu, so the treatment never runs
  // with the starting values, and the caller gets the same rejection as for a refused change.
  if (!connu || !TC::ModifierProprietesPlacementCours(cours, fractionnable, mobilite))
    RejeterOperation(AvecCle(rs::SupSvcWCours_RS_EchecModificationPlacementSeances_D(), static_cast<uint32_t>(ACours)));
}

TKcSvcWTableauSemaines TSvcWCours::DomaineCours(TKcSvcWCleCours ACours) {
  return TableauSemainesDeDomaine(Cours(Base(), NumeroDeCleCours(ACours)).DomaineCours);
}

TKcSvcWTableauSemaines TSvcWCours::DomainePotentielCours(TKcSvcWCleCours ACours) {
  // Readable for any course, although ModifierDomainePotentielCours accepts a change only when the
  // course is mobile.
  return TableauSemainesDeDomaine(Cours(Base(), NumeroDeCleCours(ACours)).DomainePotentiel);
}

// Fits a single course to a treatment that works on arrays. The returned list is the success
// signal: both callers take an empty one as a refusal.
TCardinalDynArray TSvcWCours::ModifierDomaines(uint32_t ACours, const TypeParamModifExistenceCours& AParam) {
  const uint32_t tableau[] = {ACours};
  TCardinalDynArray destinations;
  int32_t supprimes = 0;
  TC::ModifierDomainesTableauCours(tableau, AParam, false, 0, destinations, supprimes);
  return destinations;
}

void TSvcWCours::ModifierDomaineCours(TKcSvcWCleCours ACours, const TKcSvcWTableauSemaines& ADomaine) {
  TBaseXiKC& base = Base();
  const uint32_t cours = NumeroDeCleCours(ACours);
  // Taken by value, so every field compared or copied below comes from one snapshot of the course.
  const ::kc::TypeCours c = Cours(base, cours);
  // Comes before the comparison of weeks, so a locked course is refused even when the weeks asked
  // for are those it already has.
  if (EstVerrouille(c.Etat)) RejeterOperation(rs::SupSvcWCours_RS_PeriodeCoursVerrouille());
  const TypeDomaine semaines = DomaineDeTableauSemaines(ADomaine);
  TypeParamModifExistenceCours p;
  // Only some fields are filled in below; the others must hold their cleared value when the
  // treatment reads them.
  Clear(p);
  // For a mobile course still waiting to be placed, only the number of weeks is passed on, as a
  // count of sessions: weeks 3, 5 and 8 give 3.
  if (c.CoursMobile && EstAPlacer(c.Etat)) {
    p.NouvNbSeances = semaines.NombreSemaines();
  } else {
    // Locked weeks are kept out of the removals. A course on weeks 1 to 4 with week 1 locked,
    // asked to go to 3 to 6, loses 2, gains 5 and 6, and keeps 1.
    p.DCAEnlever = (c.DomaineCours - base.ParametresTemps()->GetDomaineVerrouillage()) - semaines;
    p.DCAAjouter = semaines - c.DomaineCours;
    p.NouvNbSeances = 0;
  }
  // Asking for the weeks the course already has succeeds without calling the treatment; so far
  // only the local p has been filled.
  if (c.DomaineCours == semaines) return;
  p.LeVerrouillageEstActif = true;
  // Passing the present place again asks for a change of weeks alone.
  p.PlaceFutur = c.Place;
  if (ModifierDomaines(cours, p).empty())
    RejeterOperation(AvecCle(rs::SupSvcWCours_RS_EchecModificationPeriode_D(), static_cast<uint32_t>(ACours)));
}

void TSvcWCours::ModifierDomainePotentielCours(TKcSvcWCleCours ACours, const TKcSvcWTableauSemaines& ADomaine) {
  TBaseXiKC& base = Base();
  const uint32_t cours = NumeroDeCleCours(ACours);
  const ::kc::TypeCours c = Cours(base, cours);
  // Built early because two rejections use it: the non-mobile one adds its reason on a second
  // line, the final one sends it as it is.
  const std::string refus = AvecCle(rs::SupSvcWCours_RS_EchecModificationPotentiel_D(), static_cast<uint32_t>(ACours));
  if (!c.CoursMobile) RejeterOperation(refus + "\r\n" + rs::SupSvcWCours_RS_CoursNonMobile());
  if (EstVerrouille(c.Etat)) RejeterOperation(rs::SupSvcWCours_RS_PotentielCoursVerrouille());
  const TypeDomaine semaines = DomaineDeTableauSemaines(ADomaine);
  if (c.DomainePotentiel == semaines) return;
  TypeParamModifExistenceCours p;
  Clear(p);
  // Same differences as in ModifierDomaineCours, but on the potential weeks. With 10 to 12 stored,
  // 11 to 13 asked and nothing locked, 13 is added and 10 removed.
  p.DPAAjouter = semaines - c.DomainePotentiel;
  p.DPAEnlever = (c.DomainePotentiel - base.ParametresTemps()->GetDomaineVerrouillage()) - semaines;
  p.LeVerrouillageEstActif = true;
  if (ModifierDomaines(cours, p).empty()) RejeterOperation(refus);
}

// --- weeks and dates

TDateSoap TSvcWCours::SemaineEnDate(TKcSvcWSemaine ASemaine) {
  const int semaine = static_cast<int>(static_cast<uint16_t>(ASemaine));
  // Needed before the date is computed: week 0 would otherwise give the day seven days before the
  // year starts.
  VerifierSemaineSvcW(semaine);
  return TDateSoap{DebutSemaineProduit(RacineSvcW().PremiereDate(), semaine)};
}

TKcSvcWSemaine TSvcWCours::DateEnSemaine(TDateSoap ADate) {
  const TDateTime premiere = RacineSvcW().PremiereDate();
  const double f = premiere.Valeur();
  // A request without a date becomes a default TDateTime and then has to pass the same year test
  // as any other date.
  const double d = ADate.Valeur.value_or(TDateTime()).Valeur();
  // NaN and dates far outside the year fail both tests.
  if (!(d >= f && d < f + kJoursAnnee))
    throw Exception(Format(rs::SupSvcWCours_RS_DateHorsAnnee_SS(),
                           {FormatDateTime("dddddd", premiere),
                            FormatDateTime("dddddd", TDateTime(f + (kJoursAnnee - 1)))}));
  // Weeks are counted from the first date, not from a Monday. A date 6.9 days after it gives 0 + 1
  // = 1, 7 days after gives 2, and 363 days after gives 51 + 1 = 52.
  return TKcSvcWSemaine(static_cast<uint16_t>(std::trunc((d - f) / 7) + 1));
}

TKcSvcWSemaine TSvcWCours::SemaineEnSemaineCalendaire(TKcSvcWSemaine ASemaine) {
  return SemainesEnSemainesCalendaires({ASemaine})[0];
}

TKcSvcWTableauSemaines TSvcWCours::SemainesEnSemainesCalendaires(const TKcSvcWTableauSemaines& ASemaines) {
  const TDateTime premiere = RacineSvcW().PremiereDate();
  TKcSvcWTableauSemaines r;
  r.reserve(ASemaines.size());
  for (TKcSvcWSemaine s : ASemaines) {
    const int semaine = static_cast<int>(static_cast<uint16_t>(s));
    VerifierSemaineSvcW(semaine);
    // The first day of the product week decides. When the year doesn't start on a Monday, a
    // product week touches two ISO weeks and the earlier one is returned. Input order and
    // duplicates are kept.
    r.push_back(TKcSvcWSemaine(
        static_cast<uint16_t>(TMethodesCalendrier::SemaineIso(DebutSemaineProduit(premiere, semaine)))));
  }
  return r;
}

TKcSvcWSemaine TSvcWCours::SemaineCalendaireEnSemaine(TKcSvcWSemaine ASemaineCalendaire) {
  return SemainesCalendairesEnSemaines({ASemaineCalendaire})[0];
}

TKcSvcWTableauSemaines TSvcWCours::SemainesCalendairesEnSemaines(const TKcSvcWTableauSemaines& ASemainesCalendaires) {
  const TDateTime premiere = RacineSvcW().PremiereDate();
  const int semaineDeLaPremiere = TMethodesCalendrier::SemaineIso(premiere);
  const int annee = DecodeDateTime(premiere).Annee;
  TKcSvcWTableauSemaines r;
  r.reserve(ASemainesCalendaires.size());
  for (TKcSvcWSemaine s : ASemainesCalendaires) {
    const unsigned c = static_cast<uint16_t>(s);
    // Stands outside the try, so this error leaves the method directly and isn't turned into a 0
    // by the catch.
    if (c == 0 || c > kDerniereSemaineCalendaire) SemaineHorsBornes(kDerniereSemaineCalendaire);
    int semaine = 0;
    try {
      // A product year runs over two calendar years. If it starts in ISO week 36, week 40 belongs
      // to the same year, while week 5, being below 36, is looked for in the next one.
      const int anneeDeC = static_cast<int>(c) < semaineDeLaPremiere ? annee + 1 : annee;
      const TDateTime lundi = LundiSemaineIso(anneeDeC, static_cast<int>(c));
      // The same Monday serves as both start and end, so the domain covers one week at most and
      // its first week is the answer.
      semaine = TMethodesDomaine::CreerDepuisDates(lundi, lundi, premiere).PremiereSemaine();
    } catch (const std::exception&) {
      semaine = 0;
    }
    // The 0 set in the catch, for instance for a week 53 that the year lacks, ends in the same
    // error as a number above the bound.
    if (semaine == 0 || semaine > static_cast<int>(kDerniereSemaineCalendaire))
      SemaineHorsBornes(kDerniereSemaineCalendaire);
    r.push_back(TKcSvcWSemaine(static_cast<uint16_t>(semaine)));
  }
  return r;
}

// --- placed sessions and last changes

uint32_t TSvcWCours::NombreSeancesCours(TKcSvcWCleCours ACours) {
  return NombreSeancesTableauDeCours(TableauClesCoursDe(ACours))[0];
}

TKcSvcWTableauEntiersNS TSvcWCours::NombreSeancesTableauDeCours(const TKcSvcWTableauClesCours& ATableau) {
  // A course has one session a week, so its number of weeks is the answer. Whether it is placed
  // isn't tested, unlike in DetailDesSeancesPlaceesDuCours.
  return ParCours<uint32_t>(Base(), ATableau,
                            [](uint32_t, const ::kc::TypeCours& c) { return static_cast<uint32_t>(c.NombreSemaines); });
}

TKcSvcWTableauTypesSeances TSvcWCours::DetailDesSeancesPlaceesDuCours(TKcSvcWCleCours ACours) {
  TKcSvcWTableauTypesSeances seances;
  const uint32_t cours = NumeroDeCleCours(ACours);
  TBaseXiKC& base = Base();
  TXiCours& table = *base.XiCours();
  std::vector<uint32_t> decrits;
  // A parent course is described through its placed children. When none is placed the result is an
  // empty array, whereas an ordinary course without a place is rejected.
  if (table.EstCoursPere(cours)) {
    for (uint32_t fils : base.RequetesCours()->GetCoursFils(cours))
      if (table.EstPlace(fils)) decrits.push_back(fils);
  } else {
    if (!table.EstPlace(cours))
      RejeterOperation(AvecCle(rs::SupSvcWCours_RS_CoursNonPlace_D(), static_cast<uint32_t>(ACours)));
    decrits.push_back(cours);
  }
  const TDateTime premiere = RacineSvcW().PremiereDate();
  for (uint32_t n : decrits) {
    const ::kc::TypeCours c = Cours(base, n);
    // Holds what is the same in every week, so it is read once per course; each week's copy then
    // gets its own date and resources.
    TKcSvcWTypeSeance modele;
    modele.Matiere = CleMatiereDeNumero(c.NumeroMatiere);
    modele.Duree = DureeDePlaces(c.Duree);
    modele.PonderationAvantApport = ClePonderationDeNumero(c.NumeroPonderationAvantApport);
    modele.PonderationApresApport = ClePonderationDeNumero(c.NumeroPonderationApresApport);
    modele.TypeCours = TypesTableauDeCours({CleCoursDeNumero(n)})[0];
    // Days of the week from its Monday, whatever the grid's first day.
    const double place = DateHeureDePlace(c.Place).Valeur();
    for (int w = 1; w <= kDerniereSemaineSvcW; ++w) {
      if (!c.DomaineCours.Contient(w)) continue;
      TypeDomaine semaine;
      // A domain of this single week limits the resource queries below to it, since a course's
      // resources can differ from week to week.
      semaine.AjouterSemaine(w);
      TKcSvcWTypeSeance s = modele;
      // Monday of week w plus the days into the week: a place of 1.375 gives Tuesday at 9:00.
      s.JourEtHeureDebut = TDateHeureSoap{
          TDateTime(TJourKC::DateDuJourKCEtDeLaSemaineNumero(1, w, premiere).Valeur() + place)};
      s.TableauEnseignant = TableauClesEnseignantsDeNumeros(RessourcesDuCours(n, semaine, TypeEnsembleGenresRessource{G::Professeur}));
      s.TableauRegroupement = TableauClesRegroupementsDeNumeros(RessourcesDuCours(n, semaine, TypeEnsembleGenresRessource{G::Groupe}));
      s.TableauPromotion = TableauClesPromotionsDeNumeros(RessourcesDuCours(n, semaine, TypeEnsembleGenresRessource{G::Classe}));
      // Two kinds of resource share this array, while the other arrays hold one kind each.
      s.TableauTDOption = TableauClesTDOptions(RessourcesDuCours(n, semaine, TypeEnsembleGenresRessource{G::TD, G::Option}));
      s.TableauSalle = TableauClesSallesDeNumeros(RessourcesDuCours(n, semaine, TypeEnsembleGenresRessource{G::Salle}));
      seances.push_back(std::move(s));
    }
  }
  return seances;
}

std::string TSvcWCours::DerniereModificationCours(TKcSvcWCleCours ACours) {
  return DernieresModificationsTableauDeCours(TableauClesCoursDe(ACours))[0];
}

TKcSvcWTableauChaines TSvcWCours::DernieresModificationsTableauDeCours(const TKcSvcWTableauClesCours& ATableau) {
  return ParCours<std::string>(Base(), ATableau, [](uint32_t, const ::kc::TypeCours& c) {
    return TOperationUtilisateur::IntituleOperation(c.DerniereModif);
  });
}

TDateHeureSoap TSvcWCours::DateDerniereModificationCours(TKcSvcWCleCours ACours) {
  return DatesDernieresModificationsTableauDeCours(TableauClesCoursDe(ACours))[0];
}

TKcSvcWTableauDatesHeures TSvcWCours::DatesDernieresModificationsTableauDeCours(
    const TKcSvcWTableauClesCours& ATableau) {
  return ParCours<TDateHeureSoap>(Base(), ATableau,
                                  [](uint32_t, const ::kc::TypeCours& c) { return TDateHeureSoap{c.DateModif}; });
}

}  // namespace kc
