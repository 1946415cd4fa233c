/*
 * Finds where courses and rooms lie and turns journey durations into grid places. The journey
 * table keeps two indexes, so a journey can be reached from either end. For a course, its own site
 * comes first; GetSitesEtDomainesDuCours turns to the rooms only when there is none,
 * CoursSurPlusieursSites then looks for shared weeks, and GetSitesDuCours keeps just the site
 * numbers. GetDomainesParSite stands apart: it combines the course's site with those of its rooms,
 * through a member map that one call empties and refills.
 */
#include "model/TrajetsSites.h"

#include <algorithm>
#include <limits>
#include <map>

#include "model/ParcoursIndex.h"
#include "model/RequetesCours.h"

namespace kc {

namespace {

using G = TypeGenreRessource;

// Held on 64 bits so that Sature compares before narrowing.
constexpr int64_t kMaxInteger = std::numeric_limits<int32_t>::max();
constexpr int32_t kMinInteger = std::numeric_limits<int32_t>::min();

// Only the upper bound is cut: callers pass values of 0 or more.
int32_t Sature(int64_t v) { return static_cast<int32_t>(std::min(v, kMaxInteger)); }

// a / b rounded up, for a >= 0 and b > 0.
int64_t DivisionParExces(int64_t a, int64_t b) { return a / b + (a % b != 0 ? 1 : 0); }

}  // namespace

// --- journeys

TXiTrajetSite_Base::TXiTrajetSite_Base(TXiSite* sites) : FSites(sites) {
  FIndexAB = DeclarerIndex(true, {"NumeroSiteA", "NumeroSiteB"});
  // The reversed key order lets GetTrajetsDuSite search by arrival alone.
  FIndexBA = DeclarerIndex(false, {"NumeroSiteB", "NumeroSiteA"});
}

void TXiTrajetSite_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroSiteA", FSites, false);
  DeclarerReferencement("NumeroSiteB", FSites, false);
}

uint32_t TXiTrajetSite_Base::GetTrajet(uint32_t siteA, uint32_t siteB) {
  TypeTrajetSite cle;
  cle.NumeroSiteA = siteA;
  cle.NumeroSiteB = siteB;
  return FIndexAB->ChercherNumero(cle);
}

// Each index is searched on its first field only, once as departure and once as arrival. The set
// keeps a journey from a site to itself from being listed twice.
std::vector<uint32_t> TXiTrajetSite_Base::GetTrajetsDuSite(uint32_t site) {
  TypeEnsembleCardinal r;
  TypeTrajetSite cle;
  cle.NumeroSiteA = site;
  for (uint32_t n : FIndexAB->ListeNumeros(cle, 1)) r.Add(n);
  cle.NumeroSiteA = 0;
  cle.NumeroSiteB = site;
  for (uint32_t n : FIndexBA->ListeNumeros(cle, 1)) r.Add(n);
  return r.Items();
}

// --- site queries

TRequetesSites::TRequetesSites(TXiCours* cours, TXiRelationCours* relations, TXiRessource* ressources,
                               TXiSite* sites, TXiTrajetSite* trajets, TRequetesCours* requetesCours,
                               TRequetesRessources* requetesRessources, TRequetesSalles* requetesSalles,
                               TParametresTemps* temps)
    : FCours(cours),
      FRelations(relations),
      FRessources(ressources),
      FSites(sites),
      FTrajets(trajets),
      FRequetesCours(requetesCours),
      FRequetesRessources(requetesRessources),
      FRequetesSalles(requetesSalles),
      FTemps(temps),
      FDomainesParSite(Nouveau<TAssociationCardinalDomaine>()) {}

void TRequetesSites::GetDureeTrajet(uint32_t siteA, uint32_t siteB, uint8_t& genre, int32_t& valeur) {
  genre = 0;
  valeur = 0;
  const TypeTrajetSite* t = FTrajets->Donnees(FTrajets->GetTrajet(siteA, siteB));
  if (!t || t->DureeTrajet == 0) return;
  const int64_t duree = t->DureeTrajet;
  if (duree > 0) {
    genre = 1;
    const int64_t parHeure = FTemps->GetPlacesParHeure();
    if (parHeure != 0) {
      // The product is taken on 64 bits before dividing. With 4 places per hour, 45 minutes give
      // 180 / 60 = 3 places, and 50 minutes give 200 / 60, rounded up to 4.
      valeur = Sature(DivisionParExces(duree * parHeure, 60));
      return;
    }
    // A place lasts more than an hour: the minutes are weighed against the
    // day's places and hours, so that a journey never takes 0 places. A
    // grid without places or hours per day gives one place.
    const int64_t parJour = FTemps->GetPlacesParJour();
    const int64_t heures = FTemps->GetHeuresParJour();
    // With 6 places over a 12-hour day, 150 minutes give 900 / 720, rounded up to 2 places.
    valeur = parJour < 1 || heures < 1 ? 1 : Sature(DivisionParExces(duree * parJour, 60 * heures));
    return;
  }
  // These three values must be tested before the general negative case, which would otherwise
  // return them as huge opposites.
  if (duree >= int64_t{kMinInteger} + 1 && duree <= int64_t{kMinInteger} + 3) {
    static constexpr int32_t kCodes[] = {1, 2, 4};
    genre = 3;
    // The offset from the lowest code is the table index: -2147483646 gives index 1, hence 2.
    valeur = kCodes[duree - (int64_t{kMinInteger} + 1)];
    return;
  }
  genre = 2;
  // Negating on 64 bits keeps -2147483648 from overflowing; its opposite is then cut to
  // 2147483647.
  valeur = Sature(-duree);
}

bool TRequetesSites::ExisteTrajetNegatif() {
  bool existe = false;
  ParcourirTout(*FTrajets, [&](const TypeTrajetSite& t, uint32_t) {
    // The flag is overwritten at each journey, so the traversal has to stop at the first negative
    // one or a later journey would clear it.
    existe = t.DureeTrajet < 0;
    return !existe;
  });
  return existe;
}

uint32_t TRequetesSites::GetSiteDeSalle(uint32_t salle) {
  const TypeRessource* r = FRessources->Donnees(salle);
  if (!r || r->Genre != G::Salle) return 0;
  if (TRequetesSalles::EstGroupeDeSallesRessource(*r)) return r->NumeroSite;
  // Membership of a group takes precedence: the room's own site is not used as a fallback, even
  // when the group has none.
  if (const uint32_t groupe = FRequetesSalles->GetGroupeDeSalles(salle)) {
    const TypeRessource* g = FRessources->Donnees(groupe);
    return g ? g->NumeroSite : 0;
  }
  return r->NumeroSite;
}

TypeCardinalDomaineDynArray TRequetesSites::GetSitesEtDomainesDuCours(uint32_t cours, TypeDomaine domaine,
                                                                      uint32_t& siteDuCours, bool& avecSalles,
                                                                      uint32_t salleExclue) {
  avecSalles = false;
  siteDuCours = 0;
  TypeCardinalDomaineDynArray couples;
  const TypeCours* c = FCours->Donnees(cours);
  if (!c) return couples;
  siteDuCours = c->NumeroSite;
  if (siteDuCours != 0) {
    // The pair is added even when the two week sets have nothing in common, so a course with a
    // site gives exactly one pair.
    couples.push_back(TypeCardinalDomaine::Creer(siteDuCours, domaine * c->DomaineCours));
    return couples;
  }
  const TypeCardinalDomaineDynArray salles =
      FRequetesCours->GetRessourcesEtDomainesDuCours(cours, domaine, TypeEnsembleGenresRessource{G::Salle});
  // Set before the excluded room is skipped, so it can be true while no pair is returned.
  avecSalles = !salles.empty();
  std::map<uint32_t, TypeDomaine> parSite;
  for (const TypeCardinalDomaine& s : salles) {
    const TypeRessource* r = FRessources->Donnees(s.Numero);
    if (!r || s.Numero == salleExclue) continue;
    // Rooms on the same site merge their weeks, giving one pair per site in ascending order. The
    // conflict test relies on this: two pairs are two different sites.
    parSite[r->NumeroSite].AjouterDomaine(s.Domaine);
  }
  for (const auto& [site, semaines] : parSite) couples.push_back(TypeCardinalDomaine::Creer(site, semaines));
  return couples;
}

TypeCardinalDomaineDynArray TRequetesSites::CoursSurPlusieursSites(uint32_t cours, TypeDomaine domaine,
                                                                   uint32_t& siteDuCours, bool& conflit,
                                                                   bool& avecSalles) {
  TypeCardinalDomaineDynArray couples = GetSitesEtDomainesDuCours(cours, domaine, siteDuCours, avecSalles, 0);
  conflit = false;
  // Compares each pair of sites until one overlap is found: weeks 1 to 10 on one site and 10 to 20
  // on another conflict through week 10.
  for (size_t i = 0; i < couples.size() && !conflit; ++i)
    for (size_t j = i + 1; j < couples.size() && !conflit; ++j)
      conflit = !couples[i].Domaine.EstDisjoint(couples[j].Domaine);
  return couples;
}

std::vector<uint32_t> TRequetesSites::GetSitesDuCours(uint32_t cours, TypeDomaine domaine, uint32_t& siteDuCours,
                                                      bool& conflit, bool& avecSalles) {
  TypeEnsembleCardinal sites;
  for (const TypeCardinalDomaine& c : CoursSurPlusieursSites(cours, domaine, siteDuCours, conflit, avecSalles))
    sites.Add(c.Numero);
  return sites.Items();
}

std::vector<uint32_t> TRequetesSites::GetSitesDuCoursSelonSalle(uint32_t cours, uint32_t salle, TypeDomaine domaine,
                                                                bool comparerSalle) {
  const TypeCours* c = FCours->Donnees(cours);
  const uint32_t siteDuCours = c ? c->NumeroSite : 0;
  if (comparerSalle) {
    // An unknown room has site 0, so it differs from any site the course has.
    if (siteDuCours != 0 && siteDuCours != GetSiteDeSalle(salle)) return {siteDuCours};
    return {};
  }
  if (siteDuCours != 0) return {siteDuCours};
  // Left unset here: GetSitesEtDomainesDuCours and CoursSurPlusieursSites assign them before
  // anything reads them.
  uint32_t site;
  bool conflit, avecSalles;
  return GetSitesDuCours(cours, domaine, site, conflit, avecSalles);
}

bool TRequetesSites::GetDomainesParSite(uint32_t cours, TypeDomaine domaine, TypeCardinalDomaineDynArray& couples,
                                        bool ajouterHorsPotentiel) {
  FDomainesParSite->Vider();
  couples.clear();
  const TypeCours* c = FCours->Donnees(cours);
  if (!c) return false;
  const TypeDomaine horsPotentiel = ajouterHorsPotentiel ? domaine - c->DomainePotentiel : DomaineVide;
  // The map drops a key whose weeks are empty (its default); a site named
  // here keeps its entry even without weeks, so the sites are kept apart.
  TypeEnsembleCardinal sites;
  if (c->NumeroSite != 0) {
    // The weeks are not cut to the course's own weeks here, unlike in GetSitesEtDomainesDuCours.
    FDomainesParSite->SetValeur(c->NumeroSite, domaine);
    sites.Add(c->NumeroSite);
  }
  for (uint32_t n : FRelations->GetRelationsDeCoursSelonGenre(cours, G::Salle)) {
    TypeRelationCours rel;
    FRelations->LireArticleExistant(n, rel);
    const TypeRessource* salle = FRessources->Donnees(rel.NumeroRessource);
    if (!salle || salle->NumeroSite == 0) continue;
    TypeDomaine semaines = rel.DomaineRelation * domaine;
    // The extra weeks go only to a room already used in the weeks given. For weeks 1 to 10,
    // potential weeks 1 to 8 and a relation on 3 and 4, the room gets 3, 4, 9 and 10.
    if (!semaines.EstVide()) semaines.AjouterDomaine(horsPotentiel);
    // A union, so a room on the course's own site adds to the entry made above.
    FDomainesParSite->AjouterDomaine(salle->NumeroSite, semaines);
    sites.Add(salle->NumeroSite);
  }
  if (sites.Count() == 0) return false;
  for (uint32_t site : sites.Items())
    couples.push_back(TypeCardinalDomaine::Creer(site, FDomainesParSite->GetValeur(site)));
  return true;
}

}  // namespace kc
