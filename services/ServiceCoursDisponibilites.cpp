// The availability operations of the course service: wishes and
// unavailabilities of a course, given as days and places of the day, added
// to or removed from the course (its parent for a child course) on a domain
// of weeks.
#include <utility>
#include <vector>

#include "clientserver/orders/AppelExterieur.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/ParametresTemps.h"
#include "model/RequetesCours.h"
#include "placement/ResultatsBase.h"
#include "placement/SupTestsCours.h"
#include "services/ServiceCours.h"

namespace kc {

// Adds or removes a course's availabilities over a range of days and places, or clears those of
// one kind. The four public add and remove methods pack their arguments into one change record,
// whose flag tells the two directions apart. The single forms run it through
// ChangerUneDisponibilite, and the array forms run that same method once per course through
// ChangerDisponibiliteTableau, which counts the outcomes. The change is first turned into
// intervals of places of the week, then the course's protection and weeks are checked, and only
// then is anything written. Clearing a kind takes its own shorter path.
struct TServiceCours::TypeChangementDisponibilite {
  // The callers fill this record by position, so the field order matters: two of the four int32_t
  // swapped would still compile.
  bool Ajout;
  TypeGenreDisponibilite Genre;
  // A reference, not a copy: the caller's domain must outlive the record, which holds here because
  // each record is a temporary used within one call.
  const TypeDomaine& Domaine;
  int32_t PremierJour, DernierJour, PlaceJourDebut, PlaceJourFin;
};

namespace {

using TypeIntervalles = std::vector<std::pair<int32_t, int32_t>>;

// Adding and removing share this kind, so the journal entry's kind alone does not tell which one
// took place.
constexpr TypeOperationUtilisateur kGenre = TypeOperationUtilisateur::TO_CoursIndispoSaisie;

// The intervals of places of the week a change covers: one when it is a
// single day or runs over whole days, else one per day. The days and places
// come from the caller: a day outside the week or a place outside the day is
// refused before anything changes.
TypeIntervalles IntervallesDuChangement(TParametresTemps& temps, int32_t premierJour, int32_t dernierJour,
                                        int32_t placeDebut, int32_t placeFin) {
  const int32_t placesParJour = temps.GetPlacesParJour();
  // With 60 places a week and 12 a day this gives 5 days, numbered 0 to 4. A day length of 0 gives
  // 0 days, which avoids the division and makes the test below refuse whatever day is given.
  const int32_t jours = placesParJour > 0 ? temps.GetPlacesParSemaine() / placesParJour : 0;
  const auto jourValide = [&](int32_t j) { return j >= 0 && j < jours; };
  const auto placeValide = [&](int32_t p) { return p >= 0 && p < placesParJour; };
  if (!jourValide(premierJour) || !jourValide(dernierJour) || !placeValide(placeDebut) || !placeValide(placeFin))
    LeverResultat<TResultatBaseContexteIncorrect>();
  TypeIntervalles intervalles;
  // Whole days that follow each other touch, so one interval covers them: with 12 places a day,
  // the last being 11, days 1 to 3 give 12 to 47. Both ends are included.
  if (premierJour == dernierJour || (placeDebut == 0 && placeFin == temps.GetDernierePlaceJour())) {
    intervalles.emplace_back(premierJour * placesParJour + placeDebut, dernierJour * placesParJour + placeFin);
  } else {
    // A part of the day must not spill into the hours between: with 12 places a day, places 2 to 4
    // on days 1 to 3 give 14 to 16, 26 to 28 and 38 to 40.
    for (int32_t d = premierJour; d <= dernierJour; ++d)
      intervalles.emplace_back(d * placesParJour + placeDebut, d * placesParJour + placeFin);
  }
  return intervalles;
}

// Adds one outcome to the running totals, which the caller must have set to 0. An error goes into
// none of them, so their sum can be below the number of courses.
void CompterResultat(TypeResultatModificationDisponibilite r, int32_t& totalement, int32_t& partiellement,
                     int32_t& proteges) {
  switch (r) {
    case TypeResultatModificationDisponibilite::RMI_OK: ++totalement; break;
    case TypeResultatModificationDisponibilite::RMI_Partielle: ++partiellement; break;
    case TypeResultatModificationDisponibilite::RMI_Protege: ++proteges; break;
    case TypeResultatModificationDisponibilite::RMI_Erreur: break;
  }
}

}  // namespace

void TServiceCours::ChangerUneDisponibilite(const TypeChangementDisponibilite& c, uint32_t ANumeroCours,
                                            TypeResultatModificationDisponibilite& AResultat) {
  // Set before anything can throw, so a failure that gives no outcome of its own is reported as an
  // error.
  AResultat = TypeResultatModificationDisponibilite::RMI_Erreur;
  TBaseXiKC* b = BaseXiKC();
  TParametresTemps* temps = b->ParametresTemps();
  ExecuterEtapeCours(ANumeroCours, [&](uint32_t n) {
    const TypeIntervalles intervalles =
        IntervallesDuChangement(*temps, c.PremierJour, c.DernierJour, c.PlaceJourDebut, c.PlaceJourFin);
    // The outcome is written before the throw because the array form reads it while the exception
    // passes, and so counts the course as protected. The intervals were checked earlier, so a
    // wrong day on a protected course counts as an error instead.
    if (AccesCoursInterdit(b, n)) {
      AResultat = TypeResultatModificationDisponibilite::RMI_Protege;
      LeverResultat<TResultatBaseAnnulationTraitementAvecErreur>();
    }
    TypeCours cours;
    b->XiCours()->LireArticleExistant(n, cours);
    // A course whose potential weeks are all locked is refused. One unlocked week is enough to go
    // on, whichever weeks the change itself names.
    if ((cours.DomainePotentiel - temps->GetDomaineVerrouillage()).EstVide())
      LeverResultat<TResultatBaseModificationHorsDomaine>();
    // The protection and the weeks were checked on the course asked for; from here on only the
    // writing moves to the parent.
    uint32_t cible = n;
    if (cours.ParenteCours == TypeParenteCours::CoursFils) {
      cible = b->RequetesCours()->GetCoursPere(n);
      // A child without its parent has nowhere to keep availabilities.
      if (cible == 0) LeverResultat<TResultatBaseContexteIncorrect>();
    }
    for (const auto& [debut, fin] : intervalles) {
      if (c.Ajout) {
        Intf<IResultat> r;
        AjouterDisponibiliteCours(cible, debut, fin, c.Genre, c.Domaine, r);
      } else {
        EnleverDisponibiliteCours(cible, debut, fin, c.Genre, c.Domaine);
      }
    }
    // The step returns the course asked for, even when its parent was the one written to.
    return n;
  });
  // Reached only when the step ends without an exception.
  AResultat = TypeResultatModificationDisponibilite::RMI_OK;
}

Intf<IResultat> TServiceCours::ChangerDisponibiliteTableau(const TypeChangementDisponibilite& c,
                                                           std::span<const uint32_t> ATableauCours,
                                                           int32_t& ANbTotalementTraites,
                                                           int32_t& ANbTraitesPartiellement, int32_t& ANbProteges,
                                                           TypeOptionOperationTableau AOption) {
  ANbTotalementTraites = ANbTraitesPartiellement = ANbProteges = 0;
  TypeTableauCours tableau;
  tableau.Operation = c.Ajout ? "AjouterUneDisponibiliteTableau" : "EnleverUneDisponibiliteTableau";
  tableau.Genre = kGenre;
  return ExecuterTableauCours(tableau, ATableauCours, nullptr, AOption, [&](uint32_t n, Intf<IResultat>&) {
    // Each course is counted by its outcome, whether it failed or not.
    TypeResultatModificationDisponibilite r = TypeResultatModificationDisponibilite::RMI_Erreur;
    // The outcome is counted on both paths, and the exception is thrown on so that the array run
    // still sees the failure. One course changed, one protected and one with an error give totals
    // of 1, 0 and 1.
    try {
      ChangerUneDisponibilite(c, n, r);
    } catch (...) {
      CompterResultat(r, ANbTotalementTraites, ANbTraitesPartiellement, ANbProteges);
      throw;
    }
    CompterResultat(r, ANbTotalementTraites, ANbTraitesPartiellement, ANbProteges);
    return n;
  });
}

void TServiceCours::AjouterUneDisponibilite(uint32_t ANumeroCours, TypeGenreDisponibilite AGenreDispo,
                                            const TypeDomaine& ADomaine, int32_t APremierJour, int32_t ADernierJour,
                                            int32_t APlaceJourDebut, int32_t APlaceJourFin,
                                            TypeResultatModificationDisponibilite& AResultat) {
  // Held until the method returns, so the journal entry is written while the operation is still
  // open. A change that throws skips the journal.
  const Intf<INotifieurDebutFinOperationCours> operation = OuvrirOperation(kGenre);
  ChangerUneDisponibilite({true, AGenreDispo, ADomaine, APremierJour, ADernierJour, APlaceJourDebut, APlaceJourFin},
                          ANumeroCours, AResultat);
  JournaliserCours(kGenre, ANumeroCours);
}

Intf<IResultat> TServiceCours::AjouterUneDisponibiliteTableau(
    std::span<const uint32_t> ATableauCours, TypeGenreDisponibilite AGenreDispo, const TypeDomaine& ADomaine,
    int32_t APremierJour, int32_t ADernierJour, int32_t APlaceJourDebut, int32_t APlaceJourFin,
    int32_t& ANbTotalementTraites, int32_t& ANbTraitesPartiellement, int32_t& ANbProteges,
    TypeOptionOperationTableau AOption) {
  return ChangerDisponibiliteTableau(
      {true, AGenreDispo, ADomaine, APremierJour, ADernierJour, APlaceJourDebut, APlaceJourFin}, ATableauCours,
      ANbTotalementTraites, ANbTraitesPartiellement, ANbProteges, AOption);
}

void TServiceCours::EnleverUneDisponibilite(uint32_t ANumeroCours, TypeGenreDisponibilite AGenreDispo,
                                            const TypeDomaine& ADomaine, int32_t APremierJour, int32_t ADernierJour,
                                            int32_t APlaceJourDebut, int32_t APlaceJourFin,
                                            TypeResultatModificationDisponibilite& AResultat) {
  const Intf<INotifieurDebutFinOperationCours> operation = OuvrirOperation(kGenre);
  ChangerUneDisponibilite({false, AGenreDispo, ADomaine, APremierJour, ADernierJour, APlaceJourDebut, APlaceJourFin},
                          ANumeroCours, AResultat);
  JournaliserCours(kGenre, ANumeroCours);
}

Intf<IResultat> TServiceCours::EnleverUneDisponibiliteTableau(
    std::span<const uint32_t> ATableauCours, TypeGenreDisponibilite AGenreDispo, const TypeDomaine& ADomaine,
    int32_t APremierJour, int32_t ADernierJour, int32_t APlaceJourDebut, int32_t APlaceJourFin,
    int32_t& ANbTotalementTraites, int32_t& ANbTraitesPartiellement, int32_t& ANbProteges,
    TypeOptionOperationTableau AOption) {
  return ChangerDisponibiliteTableau(
      {false, AGenreDispo, ADomaine, APremierJour, ADernierJour, APlaceJourDebut, APlaceJourFin}, ATableauCours,
      ANbTotalementTraites, ANbTraitesPartiellement, ANbProteges, AOption);
}

void TServiceCours::SupprimerDisponibilitesDuGenre(uint32_t ANumeroCours, TypeGenreDisponibilite AGenre) {
  // Inside callers (the copy of a course's availabilities) have checked the
  // course; a caller from another process may not clear a course protected
  // against him.
  const bool exterieur = AppelExterieur("SupprimerDisponibilitesDuGenre");
  ExecuterEtapeCours(ANumeroCours, [&](uint32_t n) {
    // The refusal here is one of insufficient rights, whereas a protected course in
    // ChangerUneDisponibilite cancels the treatment with an error.
    if (exterieur && AccesCoursInterdit(BaseXiKC(), n)) LeverResultat<TResultatBaseDroitsInsuffisants>();
    // Works on the course given, with no move to the parent for a child, unlike
    // ChangerUneDisponibilite.
    SupprimerDisponibilitesCoursDeGenre(n, AGenre);
    return n;
  });
}

}  // namespace kc
