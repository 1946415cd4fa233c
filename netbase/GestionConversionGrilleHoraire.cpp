// The old grid, the chosen grid, the conversion of places, and the positions
// of the courses to place again.
#include "netbase/GestionConversionGrilleHoraire.h"

#include <algorithm>

#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/services/Cours_idl.h"
#include "model/ParametresTemps.h"

namespace kc {

TGestionConversionGrilleHoraire::TGestionConversionGrilleHoraire(TypeEnsembleJoursKC joursOuvres,
                                                                 int32_t placesParJour, int32_t placesParHeure)
    : FPlacesParJourAConvertir(placesParJour), FPlacesParHeureAConvertir(placesParHeure) {
  FJoursOuvresAConvertir.SetValeur(joursOuvres);
  // The product is made in 64 bits before it is narrowed. With 20 places a day and 5 working days
  // it is 100: the places run from 0 to 99, and 100 means no place.
  FNONPLACEAConvertir = static_cast<int32_t>(int64_t{placesParJour} * FJoursOuvresAConvertir.Count());
  FHeuresParJourAConvertir = placesParHeure > 0 ? placesParJour / placesParHeure : 0;
  ChoisirGrille(placesParJour, FHeuresParJourAConvertir, joursOuvres);
}

// The old grid stays at zero until AffecterDonneesLues runs, and until then both conversions
// answer false. Subscribing comes last, once the chosen grid and the base are set.
TGestionConversionGrilleHoraire::TGestionConversionGrilleHoraire(TNetBase* netBase, TBaseXi* baseXiKC,
                                                                 int32_t placesParJour, int32_t heuresParJour,
                                                                 TypeEnsembleJoursKC joursOuvres)
    : FBaseXiKC(baseXiKC) {
  ChoisirGrille(placesParJour, heuresParJour, joursOuvres);
  FNetBase = netBase;
  Abonner();
}

TGestionConversionGrilleHoraire::~TGestionConversionGrilleHoraire() { Desabonner(); }

void TGestionConversionGrilleHoraire::Abonner() {
  if (FNetBase)
    FNetBase->GetInvocateurEvenementNetBase()->Ajouter(
        TEvenementNetBase(this, &TGestionConversionGrilleHoraire::SurEvenementBase));
}

void TGestionConversionGrilleHoraire::Desabonner() {
  if (!FNetBase) return;
  FNetBase->GetInvocateurEvenementNetBase()->Retirer(
      TEvenementNetBase(this, &TGestionConversionGrilleHoraire::SurEvenementBase));
  // Clearing the pointer makes a second call do nothing, as when the destructor runs after the
  // closing event has already unsubscribed.
  FNetBase = nullptr;
}

void TGestionConversionGrilleHoraire::SurEvenementBase(TNetBase* base, TypeEvenementNetBase evenement) {
  if (evenement == evt_FinLectureBase) {
    // The courses are placed again before the session starts. A base that offers no session
    // interface simply starts none.
    FinaliserTraitements();
    Intf<IInterface> b(base ? base->AsIInterface() : nullptr);
    if (Intf<ISessionDeTravail> session = b ? b.Query<ISessionDeTravail>() : Intf<ISessionDeTravail>())
      session->Demarrer();
  } else if (evenement == evt_AvantFermetureBase) {
    Desabonner();
  }
}

void TGestionConversionGrilleHoraire::ChoisirGrille(int32_t placesParJour, int32_t heuresParJour,
                                                    TypeEnsembleJoursKC joursOuvres) {
  FPlacesParJourChoisiPourConversion = placesParJour;
  FHeuresParJourChoisiPourConversion = heuresParJour;
  FJourOuvresChoisiPourConversion = joursOuvres;
}

// Must run before AffecterDonneesChoisies, which overwrites the same time settings: in the other
// order the old grid would be lost and the chosen one taken for it.
void TGestionConversionGrilleHoraire::AffecterDonneesLues() {
  TParametresTemps* t = ParametresTemps();
  if (!t) return;
  FJoursOuvresAConvertir.SetValeur(t->GetJoursOuvres()->Valeur());
  FNONPLACEAConvertir = t->GetNombrePlacesGrille();
  FPlacesParJourAConvertir = t->GetPlacesParJour();
  FPlacesParHeureAConvertir = t->GetPlacesParHeure();
  FHeuresParJourAConvertir = t->GetHeuresParJour();
}

void TGestionConversionGrilleHoraire::AffecterDonneesChoisies() {
  TParametresTemps* t = ParametresTemps();
  if (!t) return;
  t->SetPlacesParJour(FPlacesParJourChoisiPourConversion);
  t->SetHeuresParJour(FHeuresParJourChoisiPourConversion);
  t->GetJoursOuvres()->SetValeur(FJourOuvresChoisiPourConversion);
}

TParametresTemps* TGestionConversionGrilleHoraire::ParametresTemps() const {
  // The cast also gives null when there is no base, so the callers have a single case to test.
  const auto* racine = dynamic_cast<const TBaseXiKC*>(FBaseXiKC);
  return racine ? racine->ParametresTemps() : nullptr;
}

int64_t TGestionConversionGrilleHoraire::PlacesParHeureChoisi() const {
  return FHeuresParJourChoisiPourConversion > 0
             ? int64_t{FPlacesParJourChoisiPourConversion} / FHeuresParJourChoisiPourConversion
             : 0;
}

bool TGestionConversionGrilleHoraire::JourOuvertChoisi(int64_t jourKC) const {
  return jourKC >= 1 && jourKC <= 7 && FJourOuvresChoisiPourConversion.Contient(static_cast<TypeJourKC_Base>(jourKC));
}

// Counts the open days before jourKC, which gives its rank in the chosen grid: with days 1, 2 and
// 4 open, day 4 has rank 2. A closed day gets a rank too, so callers check JourOuvertChoisi first.
int64_t TGestionConversionGrilleHoraire::PositionJourChoisi(int64_t jourKC) const {
  int64_t position = 0;
  for (int64_t j = 1; j < jourKC && j <= 7; ++j)
    if (JourOuvertChoisi(j)) ++position;
  return position;
}

// Real days start at 1, which leaves 0 free to mean failure. With 20 places a day, place 45 falls
// in grid day 2, the third working day. The no-place value lies just past the last day and so
// gives 0.
int64_t TGestionConversionGrilleHoraire::JourKCAncien(int64_t place) const {
  const int64_t p0 = FPlacesParJourAConvertir;
  if (p0 <= 0 || place < 0) return 0;
  const int64_t jourGrille = place / p0;
  if (jourGrille >= FJoursOuvresAConvertir.Count()) return 0;
  return FJoursOuvresAConvertir.IJourDansLaGrilleEnIJourKC(static_cast<int>(jourGrille));
}

bool TGestionConversionGrilleHoraire::ConvertirPlace(int32_t place, int32_t duree, int32_t& nouvellePlace) const {
  nouvellePlace = 0;
  const int64_t p0 = FPlacesParJourAConvertir, h0 = FPlacesParHeureAConvertir;
  // An old grid whose places last over an hour (no place per hour) or
  // without places converts nothing; neither does a place outside it.
  if (place == FNONPLACEAConvertir || p0 <= 0 || h0 <= 0) return false;
  const int64_t j = JourKCAncien(place);
  if (!JourOuvertChoisi(j)) return false;
  const int64_t P = FPlacesParJourChoisiPourConversion;
  // Multiplying before dividing keeps the precision. Going from 2 places an hour and 20 a day to 4
  // and 40, old place 25 is offset 5 of its day, so s is 4 * 5 / 2 = 10; if that day has rank 1,
  // the new place is 10 + 40 = 50.
  const int64_t s = PlacesParHeureChoisi() * (place % p0) / h0;
  // A single place landing one past the new day is refused like those
  // beyond it.
  if (duree >= 1 ? duree + s - 1 >= P : s >= P) return false;
  nouvellePlace = static_cast<int32_t>(s + PositionJourChoisi(j) * P);
  return true;
}

// Works on day and offset pairs, (jA, sA) for the start and (jB, sB) for the end, which close in
// on each other until both stand on open days. The no-place value as either bound is refused.
bool TGestionConversionGrilleHoraire::ConvertirPlaceDebutEtPlaceFin(int32_t& debut, int32_t& fin) const {
  const int64_t p0 = FPlacesParJourAConvertir, h0 = FPlacesParHeureAConvertir;
  if (p0 <= 0 || h0 <= 0) return false;
  int64_t jA = JourKCAncien(debut), jB = JourKCAncien(fin);
  if (jA == 0 || jB == 0) return false;
  const int64_t P = FPlacesParJourChoisiPourConversion;
  const int64_t L = P - 1;
  const int64_t h = PlacesParHeureChoisi();
  int64_t sA = h * (debut % p0) / h0;
  // A start on a closed day, or past the last place of the new day, moves to the first place of
  // the following day. The loop stops at the end's day; if sA is still beyond L there, the final
  // comparison rejects the range, because sB never exceeds L.
  while ((!JourOuvertChoisi(jA) || sA > L) && jA < jB) {
    ++jA;
    sA = 0;
  }
  if (!JourOuvertChoisi(jA)) return false;
  const int64_t a = sA + PositionJourChoisi(jA) * P;
  int64_t sB = std::min(h * (fin % p0) / h0, L);
  // When the places per hour differ, an end that converts exactly to the first place of a day goes
  // back to the last place of the day before. The remainder test spares an end merely rounded down
  // to 0: from 2 places an hour to 1, offset 1 gives 1 / 2 = 0 with remainder 1 and stays.
  if (h != h0 && (h * (fin % p0)) % h0 == 0 && sB == 0) {
    if (jA == jB) return false;
    sB = L;
    --jB;
  }
  while (!JourOuvertChoisi(jB) && jA < jB) {
    sB = L;
    --jB;
  }
  if (!JourOuvertChoisi(jB)) return false;
  const int64_t b = sB + PositionJourChoisi(jB) * P;
  // The bounds are written before the last check, so a caller must not count on their old values
  // after a false answer.
  debut = static_cast<int32_t>(a);
  fin = static_cast<int32_t>(b);
  return b >= a;
}

namespace {

// Not owned. It may be null, which each use below allows for.
IPlacementConversionGrille* gPlacement = nullptr;

// The course service of the base's proxy list, found as every accessor
// finds one (a list of invocable proxies resolves the service itself); null
// without.
Intf<IServiceCours> ServiceCours(TBaseXi* base) {
  Intf<IServiceCours> service;
  GetServiceXi(base, service);
  return service;
}

// The states in which a course holds a place; ReplacerCours uses it both on the recorded state and
// on the one just restored.
bool EstPlace(TypeEtatCours etat) {
  return etat == TypeEtatCours::Impose || etat == TypeEtatCours::TjsPose || etat == TypeEtatCours::Pose;
}

// Switches the base's tracking of the last course operation off, and on
// again whatever happens.
struct TSuiviSuspendu {
  // P stays null without a base, so the destructor has just P to test before it uses Base.
  TSuiviSuspendu(IPlacementConversionGrille* p, TBaseXi* base) : P(base ? p : nullptr), Base(base) {
    if (P) P->ActiverSuiviDerniereOperation(*Base, false);
  }
  ~TSuiviSuspendu() {
    if (P) P->ActiverSuiviDerniereOperation(*Base, true);
  }
  // A copy would switch the tracking on again at its own destruction, too early for the original.
  TSuiviSuspendu(const TSuiviSuspendu&) = delete;
  TSuiviSuspendu& operator=(const TSuiviSuspendu&) = delete;
  IPlacementConversionGrille* P;
  TBaseXi* Base;
};

}  // namespace

void EnregistrerPlacementConversionGrille(IPlacementConversionGrille* placement) { gPlacement = placement; }
IPlacementConversionGrille* PlacementConversionGrille() { return gPlacement; }

void TGestionConversionGrilleHoraire::ReplacerCours() {
  auto* racine = dynamic_cast<TBaseXiKC*>(FBaseXiKC);
  TXiCours* cours = racine ? racine->XiCours() : nullptr;
  if (!cours) return;
  TParametresTemps* t = racine->ParametresTemps();
  // These are the model's settings after the reading. N is the no-place value of the grid now in
  // force, while the recorded positions are expected in that same grid.
  const int32_t P = t ? t->GetPlacesParJour() : FPlacesParJourChoisiPourConversion;
  const int32_t N = t ? t->GetNombrePlacesGrille() : 0;
  Intf<IServiceCours> service;
  for (uint32_t numero : cours->GetNumerosArticles()) {
    TypeCours c;
    if (!cours->LireArticle(numero, c)) continue;
    TypeInfosPositionCours infos;
    if (!GetInfosDeReplacement(c.Ident, infos) || !EstPlace(infos.Etat)) continue;
    c.Etat = TypeEtatCours::APoser;
    // The course is first stored as waiting to be placed and only then with its restored position,
    // so the table goes through an unplaced state in between.
    cours->Modifier(numero, c);
    // A course without duration gets a whole day's length and fails; its recorded place and weeks
    // are not restored.
    if (c.Duree == 0) {
      c.Duree = P;
      c.Etat = TypeEtatCours::EnEchec;
    } else {
      // A parent course keeps its recorded state but takes no place of its own, and the
      // superposition check below skips it.
      if (c.ParenteCours == TypeParenteCours::CoursPere) {
        c.Place = N;
        c.Etat = infos.Etat;
      } else if (infos.Place == N) {
        c.Etat = TypeEtatCours::EnEchec;
      } else {
        c.Etat = infos.Etat;
        c.Place = infos.Place;
      }
      c.DomaineCours = infos.Domaine;
    }
    cours->Modifier(numero, c);
    if (c.ParenteCours == TypeParenteCours::CoursPere || !EstPlace(c.Etat)) continue;
    // Asked after the second write, so that the engine sees the course at its restored place.
    // Without an engine the domain is the default one and the course stays where it is.
    const TypeDomaine superposition =
        gPlacement ? gPlacement->DomaineDeSuperposition(*FBaseXiKC, numero, c.Place) : TypeDomaine();
    if (superposition.EstVide()) continue;
    // The service is looked up at the first superposition, so a base without conflicts never needs
    // it here.
    if (!service) service = ServiceCours(FBaseXiKC);
    if (!service) continue;
    try {
      uint32_t destination = 0, horsPlacement = 0;
      // Moves just the superposing weeks to the no-place value, in the failed state. An error is
      // swallowed so that the remaining courses are still handled.
      service->ModifierPlace(numero, destination, horsPlacement, N, TypeEtatCours::EnEchec, superposition, false,
                             false, false, false, superposition, TypeDomaine(), false);
    } catch (const std::exception&) {
    }
  }
}

void TGestionConversionGrilleHoraire::FinaliserTraitements() {
  // Declared first so that the tracking comes back on at each of the returns below, and after an
  // exception.
  TSuiviSuspendu suivi(gPlacement, FBaseXiKC);
  ReplacerCours();
  if (!FBaseXiKC) return;
  if (gPlacement) gPlacement->DeclencherBatchCours(*FBaseXiKC);
  // Tested after the batch event has fired: if a batch is still open at this point, the compaction
  // is left out.
  if (gPlacement && gPlacement->EstEnModeBatchCours(*FBaseXiKC)) return;
  auto* racine = dynamic_cast<TBaseXiKC*>(FBaseXiKC);
  TXiCours* cours = racine ? racine->XiCours() : nullptr;
  Intf<IServiceCours> service = ServiceCours(FBaseXiKC);
  if (!cours || !service) return;
  // The simple courses (whatever the table's parent-course lookup answers).
  std::vector<uint32_t> simples;
  // The numbers are gathered before the service is called, so the compaction gets the whole list
  // at once and does not change the table during the loop.
  for (uint32_t numero : cours->GetNumerosArticles()) {
    TypeCours c;
    if (cours->LireArticle(numero, c) && c.ParenteCours == TypeParenteCours::CoursSimple) simples.push_back(numero);
  }
  try {
    TCardinalDynArray destination;
    service->CompacterTableau(simples, destination, static_cast<TypeOptionOperationTableau>(2));
  } catch (const std::exception&) {
  }
}

// Keyed by the course's identifier, not by its table number: ReplacerCours looks the position up
// with c.Ident.
void TGestionConversionGrilleHoraire::SetInfosDeReplacement(uint32_t identCours, const TypeInfosPositionCours& infos) {
  FInfosReplacementCours[identCours] = infos;
}

bool TGestionConversionGrilleHoraire::GetInfosDeReplacement(uint32_t identCours, TypeInfosPositionCours& infos) const {
  auto it = FInfosReplacementCours.find(identCours);
  if (it == FInfosReplacementCours.end()) return false;
  infos = it->second;
  return true;
}

TGestionConversionGrilleHoraire* GetGestionConversionGrilleHoraire(const TBaseXi* base) {
  return base ? base->GetObjetParClasse<TGestionConversionGrilleHoraire>() : nullptr;
}

}  // namespace kc
