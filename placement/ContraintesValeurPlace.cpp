/*
 * Scores a start place by how it would shape the day of a teacher or class-like resource, week by
 * week. TEvalRess holds counters for the places of the week: the constructor of the constraint
 * initialises them and blocks the unavailabilities, then fixed cousins are added as further
 * blocks. Each block updates the cells around it within its own day, so reading a value needs no
 * search. CalculerValeur reads the counters of the first and last cells of the course, and one
 * formula turns them into a number. The last result is cached, since neighbouring weeks often
 * share the same counters.
 */
#include "placement/ContraintesValeurPlace.h"

#include <algorithm>
#include <utility>

#include "model/BaseXiKC.h"
#include "model/DemandesReservation.h"
#include "model/DisponibilitesRessources.h"
#include "model/ParametresDemiPension.h"
#include "model/ParametresTemps.h"
#include "placement/EvaluateurCours.h"
#include "placement/EvaluationCours.h"

namespace kc {

namespace {

// Weeks count from 1 and the arrays from 0: week 1 is at index 0, week 52 at 51. A week 0 would
// wrap to a huge index, so callers restrict the weeks first.
size_t IndexSemaineValeur(int w) { return static_cast<size_t>(w - 1); }

// Stops at both ends: 300 becomes 255 and -5 becomes 0, where a plain cast would wrap.
uint8_t Octet(int64_t AValeur) { return static_cast<uint8_t>(std::clamp<int64_t>(AValeur, 0, 255)); }

// Calls AFaire(w) for each week of ADomaine.
template <class F>
void PourChaqueSemaineValeur(TypeDomaine ADomaine, F&& AFaire) {
  // Works on a copy of the mask, so AFaire may remove weeks from the domain being walked, as
  // Propager does. Bit w stands for week w: a mask with bits 1 and 3 set calls AFaire(1), then
  // AFaire(3).
  uint64_t m = ADomaine.Masque();
  while (m != 0) {
    AFaire(__builtin_ctzll(m));
    // Clears the lowest bit set, which gives increasing weeks; the loop test keeps zero away from
    // __builtin_ctzll, whose result is undefined there.
    m &= m - 1;
  }
}

}  // namespace

// --- TEvalRess

TEvalRess::TEvalRess(int32_t ANombre, int32_t ANbPlacesParJour, const std::vector<int32_t>& ABreaks)
    : FNombre(std::max(ANombre, 0)),
      FNbPlacesParJour(std::max(ANbPlacesParJour, 0)),
      FTable(static_cast<size_t>(std::max(ANombre, 0))) {
  // The leading 0 means back() always has something to read. With 10 places a day, breakpoints {4,
  // 4, 12} become 0, 4, 10, and FMaxTrou becomes 6.
  FBreaks.push_back(0);
  // A breakpoint beyond the day would stretch a free run into the next day.
  for (int32_t b : ABreaks)
    if (b > FBreaks.back() && b < FNbPlacesParJour) FBreaks.push_back(b);
  if (FNbPlacesParJour > FBreaks.back()) FBreaks.push_back(FNbPlacesParJour);
  for (size_t i = 1; i < FBreaks.size(); ++i) FMaxTrou = std::max(FMaxTrou, FBreaks[i] - FBreaks[i - 1]);
  FHoraires.resize(FTable.size());
  for (int32_t p = 0; p < FNombre; ++p)
    FHoraires[static_cast<size_t>(p)] = FNbPlacesParJour > 0 ? p % FNbPlacesParJour : 0;
}

// Initialiser must be called on the result before blocks are added: a new table has B and C at 0,
// which Propager takes for the end of a free run.
std::unique_ptr<TEvalRess> TEvalRess::Create(TBaseXiKC* ABaseXi) {
  TParametresTemps* temps = ABaseXi->ParametresTemps();
  TParametresDemiPension* dp = ABaseXi->ParametresDemiPension();
  std::vector<int32_t> breaks;
  if (dp->GetActivation()) breaks = {dp->GetDebut(), dp->GetFin()};
  else breaks = {dp->GetPlaceDemiJournee()};
  return std::make_unique<TEvalRess>(temps->GetPlacesParSemaine(), temps->GetPlacesParJour(), breaks);
}

// Drops earlier blocks and cousins, so it comes before them. Only the first day is computed, then
// copied. With breakpoints 0, 4 and 10, slot 5 gets B = 5 - 4 = 1 and C = 10 - 5 - 1 = 4.
void TEvalRess::Initialiser(TypeGenreRessource AGenreRessource) {
  FGenreRessource = AGenreRessource;
  FCacheValide = false;
  std::fill(FTable.begin(), FTable.end(), TypeCellule{});
  if (FNbPlacesParJour == 0) return;
  size_t b = 0;  // the last breakpoint at or before the slot
  for (int32_t i = 0; i < FNbPlacesParJour && i < FNombre; ++i) {
    while (b + 1 < FBreaks.size() && FBreaks[b + 1] <= i) ++b;
    const int32_t suivant = b + 1 < FBreaks.size() ? FBreaks[b + 1] : FNbPlacesParJour;
    TypeCellule& c = FTable[static_cast<size_t>(i)];
    c.B.fill(Octet(i - FBreaks[b]));
    c.C.fill(Octet(suivant - i - 1));
  }
  for (int32_t p = FNbPlacesParJour; p < FNombre; ++p)
    FTable[static_cast<size_t>(p)] = FTable[static_cast<size_t>(p % FNbPlacesParJour)];
}

void TEvalRess::AjouterIndisponibilite(int32_t APlaceDebut, int32_t APlaceFin, TypeDomaine ADomaine) {
  AjouterBloc(APlaceDebut, APlaceFin, ADomaine, false);
}

// Turns a duration into an inclusive last place: 3 places from 12 end at 14. A duration of 0 ends
// before its start and is dropped by AjouterBloc.
void TEvalRess::AjouterCousin(int32_t APlaceDebut, TypeHoraire ADuree, TypeDomaine ADomaine) {
  AjouterBloc(APlaceDebut, APlaceDebut + ADuree - 1, ADomaine, true);
}

// Blocks the cells on the given weeks, then repairs the counters on both sides up to the limits of
// the day.
void TEvalRess::AjouterBloc(int32_t APlaceDebut, int32_t APlaceFin, TypeDomaine ADomaine, bool ACousin) {
  const TypeDomaine w = ADomaine * TypeDomaine(MasqueSemaines);
  if (FNbPlacesParJour == 0 || APlaceDebut < 0 || APlaceDebut >= FNombre || w.EstVide()) return;
  FCacheValide = false;
  // With 10 places a day, a block starting at 23 belongs to the day 20 to 29; if it were to end at
  // 32 it would be cut at 29.
  const int32_t premiere = APlaceDebut - APlaceDebut % FNbPlacesParJour;
  const int32_t derniere = std::min(premiere + FNbPlacesParJour, FNombre) - 1;
  const int32_t fin = std::min(APlaceFin, derniere);
  if (fin < APlaceDebut) return;
  const int32_t longueur = fin - APlaceDebut + 1;

  // Backward: the free runs forward now end at the block.
  Propager(APlaceDebut - 1, -1, premiere, w, ACousin, longueur);
  for (int32_t p = APlaceDebut; p <= fin; ++p) {
    TypeCellule& c = FTable[static_cast<size_t>(p)];
    PourChaqueSemaineValeur(w, [&](int s) {
      c.B[IndexSemaineValeur(s)] = 0;
      c.C[IndexSemaineValeur(s)] = 0;
    });
    // Inside a cousin both marks are set, because they include the place itself. An unavailability
    // sets neither, so it shortens free runs without counting as a course.
    if (ACousin) {
      c.CousinAvant = c.CousinAvant + w;
      c.CousinApres = c.CousinApres + w;
    }
  }
  // Forward: the free runs backward now start at the block.
  Propager(fin + 1, 1, derniere, w, ACousin, longueur);
}

// Follows three sets of weeks outward from the block, dropping a week from a set once its counter
// no longer depends on this block. With breakpoints 0, 4 and 10 and a block on 5 to 6, going
// backward sets C to 0 at place 4 and stops at place 3, whose C is already 0; going forward sets B
// to 0, 1 and 2 at places 7 to 9.
void TEvalRess::Propager(int32_t ADepart, int32_t APas, int32_t ALimite, TypeDomaine ADomaine, bool ACousin,
                         int32_t ALongueur) {
  // Backward the run forward (C) shortens, the distance to a cousin stops at
  // a cousin before, and the places learn of a cousin after; forward the
  // mirror image.
  const bool arriere = APas < 0;
  std::array<uint8_t, 52> TypeCellule::*const run = arriere ? &TypeCellule::C : &TypeCellule::B;
  TypeDomaine TypeCellule::*const cousinDeja = arriere ? &TypeCellule::CousinAvant : &TypeCellule::CousinApres;
  TypeDomaine TypeCellule::*const marque = arriere ? &TypeCellule::CousinApres : &TypeCellule::CousinAvant;
  TypeDomaine suiviRun = ADomaine, suiviA = ADomaine, suiviMarque = ACousin ? ADomaine : DomaineVide;
  for (int32_t p = ADepart, distance = 0; arriere ? p >= ALimite : p <= ALimite; p += APas, ++distance) {
    if (suiviRun.EstVide() && suiviA.EstVide() && suiviMarque.EstVide()) break;
    TypeCellule& c = FTable[static_cast<size_t>(p)];
    const uint8_t d = Octet(distance);
    PourChaqueSemaineValeur(suiviRun, [&](int s) {
      // A zero marks a blocked place or the edge of a run at a breakpoint; what lies beyond is
      // measured from there and must keep its value.
      if ((c.*run)[IndexSemaineValeur(s)] == 0) suiviRun.EnleverSemaine(s);
      else (c.*run)[IndexSemaineValeur(s)] = d;
    });
    suiviA = suiviA - c.*cousinDeja;
    PourChaqueSemaineValeur(suiviA, [&](int s) {
      // A new cousin sets the distance afresh, starting at 0 next to it. An unavailability takes
      // its length off the distance already stored: an A of 5 behind a block of 2 becomes 3, and
      // it does not go below 0.
      c.A[IndexSemaineValeur(s)] = ACousin ? d : Octet(int64_t{c.A[IndexSemaineValeur(s)]} - ALongueur);
    });
    if (ACousin) {
      // A place already marked has passed the mark on to the edge of the day, so the week can be
      // dropped.
      suiviMarque = suiviMarque - c.*marque;
      c.*marque = c.*marque + suiviMarque;
    }
  }
}

// The value from the counters of the week; in 64 bits, so that large
// weightings cannot wrap around before the clamp.
int32_t TEvalRess::Formule(const TypeCleCache& ACle, int32_t AHoraire) {
  // Unpacks the counters in the layout built by PourLesSemainesDeLaPlace; the shifts in both must
  // change together.
  const int64_t a = ACle.Compteurs & 0xFF, b = (ACle.Compteurs >> 8) & 0xFF, c = (ACle.Compteurs >> 16) & 0xFF;
  const int64_t bDerniere = (ACle.Compteurs >> 24) & 0xFF, cDerniere = (ACle.Compteurs >> 32) & 0xFF;
  const bool avant = (ACle.Compteurs >> 40) & 1u, apres = (ACle.Compteurs >> 41) & 1u;
  const int64_t d = ACle.Duree, w = ACle.Ponderation;
  // Applies to an odd slot with an even duration: slot 3 with duration 2 gets the term, slot 3
  // with duration 3 or slot 4 does not.
  int64_t r = AHoraire % 2 == 1 && ACle.Duree % 2 == 0 ? int64_t{ACle.DemiHeure} * 100 : 0;
  if (avant && apres) {
    // Between two cousins of the day: the course fills a hole.
    r -= d * w * 100;
  } else {
    int64_t l, m;
    if (c - d < -1) {
      // The course runs beyond the cell's free run.
      l = cDerniere;
      // Length of the free run holding the last place of the course: free places before it, after
      // it, and itself.
      m = bDerniere + l + 1;
    } else {
      // Free places left after the course in the same run: with c = 5 and d = 2, 4 remain.
      l = c - d + 1;
      m = 0;
    }
    // Squares make one long remainder count more than two short ones of the same total. With no
    // cousin that day, b = 1, c = 5 and d = 2 give 16 - 49 + 1 - 100 = -132, times Regroupement.
    const int64_t t = b + c + 1;
    int64_t u = l * l - t * t - m * m;
    if (avant) {
      r += a * w * 100;
    } else if (apres) {
      // The gap is counted from the end of the course: a cousin 4 free places after the start
      // leaves 4 - 2 + 1 = 3 for a course of 2.
      r += (a - d + 1) * w * 100;
      u = b * b - t * t - m * m;
    } else {
      u += b * b - 100;
    }
    r += u * ACle.Regroupement;
  }
  return r > 32767 ? 32766 : (r < -32767 ? -32766 : static_cast<int32_t>(r));
}

template <class F>
void TEvalRess::PourLesSemainesDeLaPlace(int32_t APlace, TypeDomaine ADomaine, TypeHoraire ADuree,
                                         const TypePonderationsCalculateur& APonderations, F&& ARecevoir) {
  using P = TypeGenrePonderationCalculateur;
  // ARecevoir is not called here, so each caller's own initial values stand.
  if (APlace < 0 || APlace >= FNombre || ADuree <= 0) return;
  const int32_t horaire = FHoraires[static_cast<size_t>(APlace)];
  // Keeps the last cell inside the day: with 10 places a day, a course of 4 at place 28 would end
  // at 31 and is read at 29.
  const int32_t finDuJour = std::min(APlace - horaire + FNbPlacesParJour, FNombre) - 1;
  const TypeCellule& cellule = FTable[static_cast<size_t>(APlace)];
  const TypeCellule& derniere = FTable[static_cast<size_t>(std::min(APlace + ADuree - 1, finDuJour))];
  TypeCleCache cle;
  cle.Place = APlace;
  cle.Duree = ADuree;
  cle.Ponderation = APonderations[static_cast<size_t>(
      FGenreRessource == TypeGenreRessource::Professeur ? P::TrouProf : P::TrouClasse)];
  cle.Regroupement = APonderations[static_cast<size_t>(P::Regroupement)];
  cle.DemiHeure = APonderations[static_cast<size_t>(P::DemiHeureStupide)];
  // What does not change with the week is compared once.
  cle.Compteurs = FCache.Compteurs;
  bool memePlace = FCacheValide && cle == FCache;
  const uint64_t avant = cellule.CousinAvant.Masque(), apres = cellule.CousinApres.Masque();
  PourChaqueSemaineValeur(ADomaine * TypeDomaine(MasqueSemaines), [&](int w) {
    const size_t s = IndexSemaineValeur(w);
    // Five bytes and two marks fill 42 bits. The widening to 64 bits has to come before the
    // shifts, as a byte is promoted to int, too narrow for a shift by 32.
    const uint64_t compteurs = uint64_t{cellule.A[s]} | uint64_t{cellule.B[s]} << 8 | uint64_t{cellule.C[s]} << 16 |
                               uint64_t{derniere.B[s]} << 24 | uint64_t{derniere.C[s]} << 32 |
                               ((avant >> w) & 1u) << 40 | ((apres >> w) & 1u) << 41;
    if (!memePlace || compteurs != FCache.Compteurs) {
      cle.Compteurs = compteurs;
      FCache = cle;
      // From here on the cache belongs to this place, so the following weeks are recomputed only
      // when their counters differ.
      FCacheValide = memePlace = true;
      FResultatCache = Formule(cle, horaire);
    }
    ARecevoir(w, FResultatCache);
  });
}

int32_t TEvalRess::ValeurDeLaPlace(int32_t APlace, int32_t ASemaine, TypeHoraire ADuree,
                                   const TypePonderationsCalculateur& APonderations) {
  int32_t r = 0;
  // Guards the array index; a week outside the range answers 0, as does a place outside the table.
  if (ASemaine < 1 || ASemaine > 52) return r;
  TypeDomaine semaine;
  semaine.AjouterSemaine(ASemaine);
  PourLesSemainesDeLaPlace(APlace, semaine, ADuree, APonderations, [&](int, int32_t v) { r = v; });
  return r;
}

void TEvalRess::ValeursDeLaPlace(int32_t APlace, TypeDomaine ADomaine, TypeHoraire ADuree,
                                 const TypePonderationsCalculateur& APonderations, TypeIntegerParSemaine& AValeurs) {
  PourLesSemainesDeLaPlace(APlace, ADomaine, ADuree, APonderations,
                           [&](int w, int32_t v) { AValeurs[IndexSemaineValeur(w)] = v; });
}

// --- The constraint

TContrainteValeurPlace::TContrainteValeurPlace(TContexteEval* AContexte, TRessourceEvaluee* ARessource,
                                               std::unique_ptr<TEvalRess> AEvalRess)
    : TContrainteCousins(AContexte, ARessource, false), FEvalRess(std::move(AEvalRess)) {}

TContrainteValeurPlace::TContrainteValeurPlace(TContexteEval* AContexte, TRessourceEvaluee* ARessource)
    : TContrainteCousins(AContexte, ARessource, false) {
  auto* contexte = dynamic_cast<TContexteEvalCours*>(AContexte);
  auto* r = dynamic_cast<TRessourceEvalueeKC*>(ARessource);
  // Leaves FEvalRess null, which the other methods test before they use it.
  if (!contexte || !contexte->FBaseXi || !r) return;
  TBaseXiKC* base = contexte->FBaseXi;
  FEvalRess = TEvalRess::Create(base);
  // Resets the table, so it must precede the unavailabilities added below.
  FEvalRess->Initialiser(r->FContenu.Genre);
  TXiDisponibiliteRessource* dispos = base->XiDisponibiliteRessource();
  for (uint32_t n : dispos->GetDisponibilitesDeRessourceSurDomaine(r->FNumero, AContexte->FDomaineEvalue)) {
    TypeDisponibiliteRessource d;
    // Unreadable records and other kinds of availability do not block the profile.
    if (!dispos->LireArticle(n, d) || d.Genre != TypeGenreDisponibilite::GRDisponibilite) continue;
    const TypeDomaine semaines = d.DomaineDisponibilite * AContexte->FDomaineEvalue;
    if (!semaines.EstVide()) FEvalRess->AjouterIndisponibilite(d.PlaceDebut, d.PlaceFin, semaines);
  }
}

TContrainteValeurPlace::~TContrainteValeurPlace() = default;

void TContrainteValeurPlace::ContribuerCousinageFixe(TCousinage* ACousinage) {
  if (!FEvalRess) return;
  // The profile is indexed by place number in the week, so the cousin's coordinate is converted
  // first; AjouterBloc cuts a course that would run past its day.
  FEvalRess->AjouterCousin(FContexte->ContexteMaster()->CoordEnPlace(ACousinage->CoordCousin), ACousinage->DureeCousin,
                           ACousinage->DomaineCousinageTousJours);
}

void TContrainteValeurPlace::CalculerDiagnostic(const TypeCoordGrille&, TDiagnosticPlace&) {}

void TContrainteValeurPlace::CalculerValeur(const TypeCoordGrille& ACoord, TValeurPlace& ACibleValeur) {
  auto* cible = dynamic_cast<TValeurPlaceCours*>(&ACibleValeur);
  if (!cible || !FEvalRess) return;
  const auto* master = dynamic_cast<const TContexteMasterKC*>(FContexte->ContexteMaster());
  // Falls back on the default weightings when the master context is of another type.
  const TypePonderationsCalculateur& ponderations = master ? master->PonderationsCalculateur : PonderationsParDefaut;
  const int32_t place = FContexte->ContexteMaster()->CoordEnPlace(ACoord);
  // Starts at zero because ValeursDeLaPlace writes just the weeks it evaluates.
  TypeIntegerParSemaine v{};
  FEvalRess->ValeursDeLaPlace(place, FContexte->FDomaineEvalue, FContexte->FDureeEvaluee, ponderations, v);
  cible->AjouterValeurs(v, TypeGenreValPlace::GVP_AncienneValeurEvalRess, FContexte->FDomaineEvalue);
}

// --- The kind

namespace {

TypeListeContraintes GenererValeurPlace(TContexteEval* AContexte) {
  using G = TypeGenreRessource;
  TypeListeContraintes l;
  int32_t n = 0;
  // Ensures a master context exists, which CalculerValeur and ContribuerCousinageFixe dereference
  // without a test.
  if (!AContexte->ContexteMaster() || !AContexte->ContexteMaster()->FEvaluerValeursPlaces) return l;
  for (TRessourceEvaluee* r : AContexte->RessourcesEvaluees()) {
    const auto* rk = dynamic_cast<const TRessourceEvalueeKC*>(r);
    if (!rk) continue;
    const G g = rk->FContenu.Genre;
    if (g == G::Professeur || g == G::Classe || g == G::TD || g == G::Option)
      TMetaContrainte::AjouterALaListe(TContrainteCousins::Creer<TContrainteValeurPlace>(AContexte, r), l, n);
  }
  return l;
}

}  // namespace

const TMetaContrainte kMetaContrainteValeurPlace{"ValeurPlace", &GenererValeurPlace};

}  // namespace kc
