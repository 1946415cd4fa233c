// TSvcWCoursAnnulation: what a cancellation kept of its course (place,
// duration, weeks, type, weightings, subject, resources and their weeks), its
// reason, date and author, the change of its reason, and its cancelled
// sessions week by week.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/langue/ChainesRessources.h"
#include "core/text/Format.h"
#include "model/AnnulationsCours.h"
#include "model/BaseXiKC.h"
#include "model/Domaine.h"
#include "model/Jours.h"
#include "model/services/AnnulationCours_idl.h"
#include "placement/Traitements.h"
#include "webservice/ClesSvcW.h"
#include "webservice/ConversionsSvcW.h"
#include "webservice/RacineSvcW.h"
#include "webservice/RacineSvcWBaseXiKC.h"
#include "webservice/VerificationsSvcW.h"
#include "webservice/operations/SvcWCours.h"
#include "webservice/operations/SvcWCoursAnnulation.h"

namespace kc {

namespace {

using G = TypeGenreRessource;

// Gives a reference to the table's record, not a copy. The existence check must stay ahead of
// Donnees, whose result is dereferenced at once: an unknown number then ends in the missing-record
// error.
const TypeAnnulationCours& LireAnnulation(TBaseXiKC& base, uint32_t numero) {
  base.XiAnnulationCours()->VerifierArticleExiste(numero);
  return *base.XiAnnulationCours()->Donnees(numero);
}

// One value per key, in order; every key is checked first.
template <class T, class F>
std::vector<T> ParAnnulation(TBaseXiKC& base, const TKcSvcWTableauClesCoursAnnules& cles, F&& lire) {
  // All keys are converted before the first record is read. Results follow the keys one for one,
  // repeats included: keys for 5, 2 and 5 give the values of 5, 2 and 5, so a caller can match
  // answers to keys by position.
  const TCardinalDynArray numeros = NumerosDeTableauClesCoursAnnules(cles);
  std::vector<T> valeurs;
  valeurs.reserve(numeros.size());
  // Existence is checked record by record inside this loop, so one missing cancellation ends the
  // whole call and no partial array is returned.
  for (uint32_t n : numeros) valeurs.push_back(lire(LireAnnulation(base, n)));
  return valeurs;
}

// The resources of these genres in the cancellation over the weeks, each
// once, in the order of the relations (a room group present several times
// comes once).
TCardinalDynArray RessourcesAnnulation(TBaseXiKC& base, uint32_t annulation, const TypeDomaine& semaines,
                                       TypeEnsembleGenresRessource genres) {
  TCardinalDynArray r;
  // The linear search keeps the order of first appearance, which a sorted set would lose: 12, 7,
  // 12 becomes 12, 7. Its cost grows with the square of the list, which suits the few resources of
  // one cancellation.
  for (uint32_t n : base.RequetesAnnulationCours()->GetRessourcesAnnulation(annulation, semaines, genres))
    if (std::find(r.begin(), r.end(), n) == r.end()) r.push_back(n);
  return r;
}

// The weeks of every relation of the resource to the cancellation; a
// resource without relation to it fails as a missing record of the
// relations.
TKcSvcWTableauSemaines DomaineRessourceDansAnnulation(TBaseXiKC& base, uint32_t ressource,
                                                      TKcSvcWCleCoursAnnule cle) {
  const uint32_t annulation = NumeroDeCleCoursAnnule(cle);
  TXiRelationAnnulationCoursRessource& relations = *base.XiRelationAnnulationCoursRessource();
  const std::vector<uint32_t> numeros = relations.GetRelationsAnnulationRessource(annulation, ressource);
  // Number 0 stands for "no record", as in ChercherMotif, so this check is called for the error it
  // raises. Without it, an unrelated resource would be answered with an empty list of weeks, as if
  // the question had been valid.
  if (numeros.empty()) relations.VerifierArticleExiste(0);
  TypeDomaine semaines;
  // Builds the union of the weeks: relations over weeks 3 to 5 and 5 to 8 give 3 to 8, with week 5
  // once.
  for (uint32_t n : numeros) semaines.AjouterDomaine(relations.Donnees(n)->DomaineRelation);
  return TableauSemainesDeDomaine(semaines);
}

}  // namespace

// Index 0 exists because ParAnnulation gives one value per key and one key goes in. The other
// single-key getters that end in [0] rest on the same rule, so an array version that skipped
// entries would break them.
TKcSvcWDuree TSvcWCoursAnnulation::PlaceCoursAnnule(TKcSvcWCleCoursAnnule ACoursAnnule) {
  return PlacesTableauDeCoursAnnules(TableauClesCoursAnnulesDe(ACoursAnnule))[0];
}

TKcSvcWTableauDurees TSvcWCoursAnnulation::PlacesTableauDeCoursAnnules(const TKcSvcWTableauClesCoursAnnules& ATableau) {
  return ParAnnulation<TKcSvcWDuree>(Base(), ATableau, [](const TypeAnnulationCours& a) {
    // The place becomes a number of days counted from the start of the week, the same value
    // DetailDesSeancesPlaceesDuCoursAnnule adds to a date. For example, 1.25 means the second day
    // at 06:00.
    return TKcSvcWDuree(DateHeureDePlace(a.Place).Valeur());
  });
}

TKcSvcWDuree TSvcWCoursAnnulation::DureeCoursAnnule(TKcSvcWCleCoursAnnule ACoursAnnule) {
  return DureesTableauDeCoursAnnules(TableauClesCoursAnnulesDe(ACoursAnnule))[0];
}

TKcSvcWTableauDurees TSvcWCoursAnnulation::DureesTableauDeCoursAnnules(const TKcSvcWTableauClesCoursAnnules& ATableau) {
  // The record holds the length as a count of places; DureeDePlaces turns it into the service's
  // duration, here and in the session detail alike.
  return ParAnnulation<TKcSvcWDuree>(Base(), ATableau,
                                     [](const TypeAnnulationCours& a) { return DureeDePlaces(a.Duree); });
}

TKcSvcWTableauSemaines TSvcWCoursAnnulation::DomaineCoursAnnule(TKcSvcWCleCoursAnnule ACoursAnnule) {
  const uint32_t n = NumeroDeCleCoursAnnule(ACoursAnnule);
  // These are the weeks of the cancellation as a whole. A resource may cover fewer of them, which
  // the Domaine...DansLeCoursAnnule methods answer from its relations.
  return TableauSemainesDeDomaine(LireAnnulation(Base(), n).DomaineAnnulation);
}

std::string TSvcWCoursAnnulation::TypeCoursAnnule(TKcSvcWCleCoursAnnule ACoursAnnule) {
  return TypesTableauDeCoursAnnules(TableauClesCoursAnnulesDe(ACoursAnnule))[0];
}

TKcSvcWTableauChaines TSvcWCoursAnnulation::TypesTableauDeCoursAnnules(const TKcSvcWTableauClesCoursAnnules& ATableau) {
  TBaseXiKC& base = Base();
  // The cancellation keeps only the typology number; the name is looked up in the base at the time
  // of the call, which is why the lambda captures base.
  return ParAnnulation<std::string>(
      base, ATableau, [&](const TypeAnnulationCours& a) { return NomTypeCoursDeTypologie(base, a.NumeroTypologie); });
}

TKcSvcWClePonderation TSvcWCoursAnnulation::PonderationAvantApportCoursAnnule(TKcSvcWCleCoursAnnule ACoursAnnule) {
  return PonderationsAvantApportTableauDeCoursAnnules(TableauClesCoursAnnulesDe(ACoursAnnule))[0];
}

TKcSvcWTableauClesPonderations TSvcWCoursAnnulation::PonderationsAvantApportTableauDeCoursAnnules(
    const TKcSvcWTableauClesCoursAnnules& ATableau) {
  // Reads the weighting from before the contribution; its twin below differs only in the field it
  // reads, so a change to one normally concerns both.
  return ParAnnulation<TKcSvcWClePonderation>(Base(), ATableau, [](const TypeAnnulationCours& a) {
    return ClePonderationDeNumero(a.NumeroPonderationAvantApport);
  });
}

TKcSvcWClePonderation TSvcWCoursAnnulation::PonderationApresApportCoursAnnule(TKcSvcWCleCoursAnnule ACoursAnnule) {
  return PonderationsApresApportTableauDeCoursAnnules(TableauClesCoursAnnulesDe(ACoursAnnule))[0];
}

TKcSvcWTableauClesPonderations TSvcWCoursAnnulation::PonderationsApresApportTableauDeCoursAnnules(
    const TKcSvcWTableauClesCoursAnnules& ATableau) {
  return ParAnnulation<TKcSvcWClePonderation>(Base(), ATableau, [](const TypeAnnulationCours& a) {
    return ClePonderationDeNumero(a.NumeroPonderationApresApport);
  });
}

TKcSvcWCleMatiere TSvcWCoursAnnulation::MatiereCoursAnnule(TKcSvcWCleCoursAnnule ACoursAnnule) {
  return MatieresTableauDeCoursAnnules(TableauClesCoursAnnulesDe(ACoursAnnule))[0];
}

TKcSvcWTableauClesMatieres TSvcWCoursAnnulation::MatieresTableauDeCoursAnnules(
    const TKcSvcWTableauClesCoursAnnules& ATableau) {
  return ParAnnulation<TKcSvcWCleMatiere>(Base(), ATableau,
                                          [](const TypeAnnulationCours& a) { return CleMatiereDeNumero(a.NumeroMatiere); });
}

// --- resources

TKcSvcWTableauClesPromotions TSvcWCoursAnnulation::PromotionsCoursAnnule(TKcSvcWCleCoursAnnule ACoursAnnule) {
  // The key is converted in a statement of its own because C++ leaves the order of evaluation of
  // call arguments open; this way a bad key is reported before Base() can raise. The other
  // resource lists do the same.
  const uint32_t n = NumeroDeCleCoursAnnule(ACoursAnnule);
  // DomainePlein puts no limit on the weeks, so a class that took part in a single week of the
  // cancellation is listed too.
  return TableauClesPromotionsDeNumeros(
      RessourcesAnnulation(Base(), n, DomainePlein, TypeEnsembleGenresRessource{G::Classe}));
}

TKcSvcWTableauClesTDOptions TSvcWCoursAnnulation::TDOptionsCoursAnnule(TKcSvcWCleCoursAnnule ACoursAnnule) {
  const uint32_t n = NumeroDeCleCoursAnnule(ACoursAnnule);
  // Both genres share one key type and are asked for in one query, so they come mixed in the order
  // of the relations, not all of one genre and then the other.
  return TableauClesTDOptions(
      RessourcesAnnulation(Base(), n, DomainePlein, TypeEnsembleGenresRessource{G::TD, G::Option}));
}

TKcSvcWTableauClesRegroupements TSvcWCoursAnnulation::RegroupementsCoursAnnule(TKcSvcWCleCoursAnnule ACoursAnnule) {
  const uint32_t n = NumeroDeCleCoursAnnule(ACoursAnnule);
  return TableauClesRegroupementsDeNumeros(
      RessourcesAnnulation(Base(), n, DomainePlein, TypeEnsembleGenresRessource{G::Groupe}));
}

TKcSvcWTableauClesEnseignants TSvcWCoursAnnulation::EnseignantsCoursAnnule(TKcSvcWCleCoursAnnule ACoursAnnule) {
  const uint32_t n = NumeroDeCleCoursAnnule(ACoursAnnule);
  // Teachers are the resources of genre Professeur; the genre must agree with the key conversion
  // around it, since resource numbers alone do not show their kind.
  return TableauClesEnseignantsDeNumeros(
      RessourcesAnnulation(Base(), n, DomainePlein, TypeEnsembleGenresRessource{G::Professeur}));
}

TKcSvcWTableauClesSalles TSvcWCoursAnnulation::SallesCoursAnnule(TKcSvcWCleCoursAnnule ACoursAnnule) {
  const uint32_t n = NumeroDeCleCoursAnnule(ACoursAnnule);
  return TableauClesSallesDeNumeros(
      RessourcesAnnulation(Base(), n, DomainePlein, TypeEnsembleGenresRessource{G::Salle}));
}

TKcSvcWTableauSemaines TSvcWCoursAnnulation::DomainePromotionDansLeCoursAnnule(TKcSvcWClePromotion APromotion,
                                                                                TKcSvcWCleCoursAnnule ACoursAnnule) {
  // Refusals come in a fixed order: the resource key here, then a missing base, then the
  // cancellation key, which DomaineRessourceDansAnnulation converts. The four methods after this
  // one follow the same order.
  const uint32_t r = NumeroDeClePromotion(APromotion);
  return DomaineRessourceDansAnnulation(Base(), r, ACoursAnnule);
}

TKcSvcWTableauSemaines TSvcWCoursAnnulation::DomaineTDOptionDansLeCoursAnnule(TKcSvcWCleTDOption ATDOption,
                                                                               TKcSvcWCleCoursAnnule ACoursAnnule) {
  const uint32_t r = NumeroDeCleTDOption(ATDOption);
  return DomaineRessourceDansAnnulation(Base(), r, ACoursAnnule);
}

TKcSvcWTableauSemaines TSvcWCoursAnnulation::DomaineRegroupementDansLeCoursAnnule(
    TKcSvcWCleRegroupement ARegroupement, TKcSvcWCleCoursAnnule ACoursAnnule) {
  const uint32_t r = NumeroDeCleRegroupement(ARegroupement);
  return DomaineRessourceDansAnnulation(Base(), r, ACoursAnnule);
}

TKcSvcWTableauSemaines TSvcWCoursAnnulation::DomaineEnseignantDansLeCoursAnnule(TKcSvcWCleEnseignant AEnseignant,
                                                                                 TKcSvcWCleCoursAnnule ACoursAnnule) {
  const uint32_t r = NumeroDeCleEnseignant(AEnseignant);
  return DomaineRessourceDansAnnulation(Base(), r, ACoursAnnule);
}

TKcSvcWTableauSemaines TSvcWCoursAnnulation::DomaineSalleDansLeCoursAnnule(TKcSvcWCleSalle ASalle,
                                                                            TKcSvcWCleCoursAnnule ACoursAnnule) {
  const uint32_t r = NumeroDeCleSalle(ASalle);
  // The helper receives a plain resource number and does not test its genre; the typed key and its
  // conversion are what tie this call to rooms.
  return DomaineRessourceDansAnnulation(Base(), r, ACoursAnnule);
}

// --- reason, date and author

std::string TSvcWCoursAnnulation::MotifAnnulationCoursAnnule(TKcSvcWCleCoursAnnule ACoursAnnule) {
  return MotifAnnulationTableauDeCoursAnnules(TableauClesCoursAnnulesDe(ACoursAnnule))[0];
}

TKcSvcWTableauChaines TSvcWCoursAnnulation::MotifAnnulationTableauDeCoursAnnules(
    const TKcSvcWTableauClesCoursAnnules& ATableau) {
  TBaseXiKC& base = Base();
  TXiMotifAnnulation& motifs = *base.XiMotifAnnulation();
  // The label is read from the reasons table through the stored number, so the answer shows the
  // label the reason has now.
  return ParAnnulation<std::string>(
      base, ATableau, [&](const TypeAnnulationCours& a) { return motifs.GetLibelleMotif(a.NumeroMotifAnnulation); });
}

void TSvcWCoursAnnulation::ModifierMotifAnnulationCoursAnnule(TKcSvcWCleCoursAnnule ACoursAnnule,
                                                              const std::string& AMotif) {
  // Converted before ChercherOuCreerMotif, which may create a record: a bad key then fails without
  // leaving a new reason behind. A reason created here stays if the change that follows fails.
  const uint32_t annulation = NumeroDeCleCoursAnnule(ACoursAnnule);
  const uint32_t motif = ChercherOuCreerMotif(AMotif);
  const bool ok = traitements::Executer<IServiceAnnulationCours>([&](IServiceAnnulationCours& s) {
    s.ModifierMotif(annulation, motif);
    // ModifierMotif hands back nothing to test, so the lambda reports success once the call
    // returns; a false ok can only come from Executer.
    return true;
  });
  if (!ok)
    RejeterOperation(Format(rs::SupSvcWCoursAnnules_RS_EchecModificationMotif_D(), {static_cast<unsigned>(ACoursAnnule)}));
}

TDateHeureSoap TSvcWCoursAnnulation::DateHeureAnnulationCoursAnnule(TKcSvcWCleCoursAnnule ACoursAnnule) {
  return DateHeureAnnulationTableauDeCoursAnnules(TableauClesCoursAnnulesDe(ACoursAnnule))[0];
}

TKcSvcWTableauDatesHeures TSvcWCoursAnnulation::DateHeureAnnulationTableauDeCoursAnnules(
    const TKcSvcWTableauClesCoursAnnules& ATableau) {
  // The base's local clock, sent as it is with the suffix "Z".
  return ParAnnulation<TDateHeureSoap>(Base(), ATableau,
                                       [](const TypeAnnulationCours& a) { return TDateHeureSoap{a.DateAnnulation}; });
}

std::string TSvcWCoursAnnulation::ModifiantCoursAnnule(TKcSvcWCleCoursAnnule ACoursAnnule) {
  return ModifiantsTableauDeCoursAnnules(TableauClesCoursAnnulesDe(ACoursAnnule))[0];
}

TKcSvcWTableauChaines TSvcWCoursAnnulation::ModifiantsTableauDeCoursAnnules(
    const TKcSvcWTableauClesCoursAnnules& ATableau) {
  TBaseXiKC& base = Base();
  return ParAnnulation<std::string>(base, ATableau, [&](const TypeAnnulationCours& a) {
    // Genre decides what Numero refers to: a user or a resource. The same number means different
    // people in the two cases, so it must not be read without the genre.
    switch (a.Modifiant.Genre) {
      case TypeGenreModifiant::dmUtilisateur:
        return NomEtPrenomCopieUtilisateur(a.Modifiant.Numero);
      case TypeGenreModifiant::dmRessource: {
        // Trimmed before the test so that a name made of blanks counts as missing too and is
        // replaced by the "unknown teacher" text.
        std::string nom(SansBlancsAuxBouts(base.XiRessource()->GetNomRessource(a.Modifiant.Numero, false, true)));
        return nom.empty() ? rs::RequetesVisu_RS_ProfesseurInconnu() : nom;
      }
    }
    // Reached when the genre is neither of the two cases; the author is then an empty string, not
    // an error.
    return std::string();
  });
}

// --- sessions

TKcSvcWTableauTypesSeances TSvcWCoursAnnulation::DetailDesSeancesPlaceesDuCoursAnnule(
    TKcSvcWCleCoursAnnule ACoursAnnule) {
  TKcSvcWTableauTypesSeances seances;
  const uint32_t n = NumeroDeCleCoursAnnule(ACoursAnnule);
  TBaseXiKC& base = Base();
  // Taken as a copy, unlike the reference the getters read from, so the fields stay the same
  // through all the queries of the loop.
  const TypeAnnulationCours a = LireAnnulation(base, n);
  // Holds what every session of the cancellation has in common; only the start and the resources
  // are set week by week.
  TKcSvcWTypeSeance modele;
  modele.Matiere = CleMatiereDeNumero(a.NumeroMatiere);
  modele.Duree = DureeDePlaces(a.Duree);
  modele.PonderationAvantApport = ClePonderationDeNumero(a.NumeroPonderationAvantApport);
  modele.PonderationApresApport = ClePonderationDeNumero(a.NumeroPonderationApresApport);
  modele.TypeCours = NomTypeCoursDeTypologie(base, a.NumeroTypologie);
  // No check of the place: without one, the sessions start at 0:00.
  const double place = DateHeureDePlace(a.Place).Valeur();
  const TDateTime premiere = RacineSvcW().PremiereDate();
  // Weeks run upwards, so the sessions come out in date order, one for each week of the
  // cancellation: weeks 4 and 6 give two sessions, and no week at all gives an empty array.
  for (int w = 1; w <= kDerniereSemaineSvcW; ++w) {
    if (!a.DomaineAnnulation.Contient(w)) continue;
    // A domain of this one week limits the resource queries below. A teacher related to the
    // cancellation in week 4 only thus appears in that session and not in the one of week 6.
    TypeDomaine semaine;
    semaine.AjouterSemaine(w);
    TKcSvcWTypeSeance s = modele;
    // Start is day 1 of week w plus the place in days: with a place of 2.5, the session falls on
    // the third day at 12:00.
    s.JourEtHeureDebut =
        TDateHeureSoap{TDateTime(TJourKC::DateDuJourKCEtDeLaSemaineNumero(1, w, premiere).Valeur() + place)};
    // Captures semaine and n by reference, so it must not outlive this turn of the loop.
    auto de = [&](TypeEnsembleGenresRessource genres) { return RessourcesAnnulation(base, n, semaine, genres); };
    s.TableauEnseignant = TableauClesEnseignantsDeNumeros(de(TypeEnsembleGenresRessource{G::Professeur}));
    s.TableauRegroupement = TableauClesRegroupementsDeNumeros(de(TypeEnsembleGenresRessource{G::Groupe}));
    s.TableauPromotion = TableauClesPromotionsDeNumeros(de(TypeEnsembleGenresRessource{G::Classe}));
    s.TableauTDOption = TableauClesTDOptions(de(TypeEnsembleGenresRessource{G::TD, G::Option}));
    s.TableauSalle = TableauClesSallesDeNumeros(de(TypeEnsembleGenresRessource{G::Salle}));
    // s is a copy of modele, so moving it away leaves the template whole for the next week.
    seances.push_back(std::move(s));
  }
  return seances;
}

}  // namespace kc
