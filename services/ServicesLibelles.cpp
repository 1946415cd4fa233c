/*
 * Writes the hour and sequence labels, and their visibility flags, into the two label blocks held
 * by the base. Each call validates its arguments first, then fetches the block through
 * Parametres(), then writes, so a refused argument leaves both blocks untouched. The text
 * operations end with a notice to the subscribers, while the visibility operations stop after the
 * write. The public visibility methods differ only in the setter they pass, as a member pointer,
 * to a private helper that does the checking and writing. The services keep no state of their own
 * here.
 */
#include "services/ServicesLibelles.h"

#include <algorithm>

#include "model/BaseXiKC.h"
#include "model/ParametresLibelleHeure.h"
#include "model/ParametresLibelleSequence.h"
#include "model/ParametresTemps.h"
#include "placement/ResultatsBase.h"

namespace kc {

namespace {

// Inclusive upper bound: sequences run from 0 to 23, so 24 is refused.
constexpr int32_t cDerniereSequence = 23;
// What an empty sequence label is stored as.
constexpr const char* cLibelleSequenceVide = "-";

// Being noreturn lets callers such as Parametres() dereference their pointer after the check
// without a further branch.
[[noreturn]] void RefuserContexte() { LeverResultat<TResultatBaseContexteIncorrect>(); }

// The position reaches the service as an enum value that may hold something other than the two
// handled here, so it is compared with both explicitly.
void VerifierPosition(TypePositionPlage position) {
  if (position != H_Debut && position != H_Fin) RefuserContexte();
}

// cDernierePlaceLibelleHeure is itself accepted. Negative values need their own test because the
// index is signed.
void VerifierPlace(int32_t place) {
  if (place < 0 || place > cDernierePlaceLibelleHeure) RefuserContexte();
}

void VerifierSequence(int32_t sequence) {
  if (sequence < 0 || sequence > cDerniereSequence) RefuserContexte();
}

// Runs the whole array through the check before the caller writes anything. A bad index in the
// last entry therefore refuses the call with no earlier entry already modified.
template <class V>
void VerifierIndices(std::span<const int32_t> indices, V verifier) {
  for (int32_t i : indices) verifier(i);
}

// Every array of a call holds one entry per place (hour).
template <class... T>
void VerifierLongueurs(size_t longueur, std::span<const T>... tableaux) {
  // The fold compares each array with the expected length and stops at the first mismatch. With
  // lengths 3, 3 and 2 the call is refused; three empty arrays pass.
  if (((tableaux.size() != longueur) || ...)) RefuserContexte();
}

// Only a zero-length label is replaced; a label made of a single space is kept as given. Hour
// labels do not go through this substitution.
std::string LibelleSequenceStocke(const std::string& libelle) {
  return libelle.empty() ? std::string(cLibelleSequenceVide) : libelle;
}

// One notice to the base's subscribers.
void NotifierModificationLibelles(const TServiceBase& service) {
  // The callers invoke this after their last write, so that subscribers who read the labels back
  // on the notice find the new texts.
  NotifierAbonnes<INotifieurModificationParametreBaseLibelle>(
      service, [](INotifieurModificationParametreBaseLibelle& n) { n.NotifierModificationLibelles(); });
}

}  // namespace

// --- hour labels -------------------------------------------------------------

void TServiceLibelleHeure::DeclarerService() {
  DeclarerServiceMetier<IServiceLibelleHeure>([](IInfoServiceInvocable&) {});
}

// Fetched anew from the base on each call instead of being cached in the service. The returned
// reference is never null, since a missing block raises first.
TParametresLibelleHeure& TServiceLibelleHeure::Parametres() {
  TParametresLibelleHeure* parametres = BaseXiKC()->ParametresLibelleHeure();
  if (!parametres) RefuserContexte();
  return *parametres;
}

// An exception from a check or from the setter skips the notice. The text is handed over
// unchanged, even when empty.
void TServiceLibelleHeure::ModifierHoraire(TypePositionPlage APosition, int32_t APlace, const std::string& AHoraire) {
  VerifierPosition(APosition);
  VerifierPlace(APlace);
  Parametres().SetHoraire(APosition, APlace, AHoraire);
  NotifierModificationLibelles(*this);
}

// Common path of the four single-place visibility methods; `setter` selects which of the four
// flags is written.
void TServiceLibelleHeure::ModifierVisible(TSetter setter, TypePositionPlage position, int32_t place, bool visible) {
  VerifierPosition(position);
  VerifierPlace(place);
  (Parametres().*setter)(position, place, visible);
}

void TServiceLibelleHeure::ModifierVisibleEcranVespra(TypePositionPlage APosition, int32_t APlace, bool AVisible) {
  ModifierVisible(&TParametresLibelleHeure::SetVisibleEcranVespra, APosition, APlace, AVisible);
}

void TServiceLibelleHeure::ModifierVisibleImpressionVespra(TypePositionPlage APosition, int32_t APlace, bool AVisible) {
  ModifierVisible(&TParametresLibelleHeure::SetVisibleImpressionVespra, APosition, APlace, AVisible);
}

void TServiceLibelleHeure::ModifierVisibleEcranPlanning(TypePositionPlage APosition, int32_t APlace, bool AVisible) {
  ModifierVisible(&TParametresLibelleHeure::SetVisibleEcranPlanning, APosition, APlace, AVisible);
}

void TServiceLibelleHeure::ModifierVisibleImpressionPlanning(TypePositionPlage APosition, int32_t APlace,
                                                            bool AVisible) {
  ModifierVisible(&TParametresLibelleHeure::SetVisibleImpressionPlanning, APosition, APlace, AVisible);
}

// Lengths and places are checked before the block is fetched, so one wrong place refuses the whole
// array. If a place appears twice, its later texts are written last. Empty arrays write nothing
// but still send the notice.
void TServiceLibelleHeure::ModifierTableauHoraire(std::span<const int32_t> ATableauPlaces,
                                                  std::span<const std::string> ATableauHorairesDebut,
                                                  std::span<const std::string> ATableauHorairesFin) {
  VerifierLongueurs(ATableauPlaces.size(), ATableauHorairesDebut, ATableauHorairesFin);
  VerifierIndices(ATableauPlaces, VerifierPlace);
  TParametresLibelleHeure& parametres = Parametres();
  for (size_t i = 0; i < ATableauPlaces.size(); ++i) {
    parametres.SetHoraire(H_Debut, ATableauPlaces[i], ATableauHorairesDebut[i]);
    parametres.SetHoraire(H_Fin, ATableauPlaces[i], ATableauHorairesFin[i]);
  }
  NotifierModificationLibelles(*this);
}

// Start flags belong to the listed place, but end flags are written on the place before it. For
// places 3, 4, 5 the starts go to 3, 4, 5, then the end of 3 takes fins[1] and the end of 4 takes
// fins[2]; fins[0] is not read.
void TServiceLibelleHeure::ModifierTableauVisible(TSetter setter, std::span<const int32_t> places,
                                                  std::span<const bool> debuts, std::span<const bool> fins) {
  VerifierLongueurs(places.size(), debuts, fins);
  VerifierIndices(places, VerifierPlace);
  TParametresLibelleHeure& parametres = Parametres();
  TParametresTemps* temps = BaseXiKC()->ParametresTemps();
  // Places count from 0, so 48 places per day give 47 as the last one. Without time parameters the
  // value is -1, which no checked place can equal, and the last-place exception then never
  // applies.
  const int32_t dernierePlaceDuJour = temps ? temps->GetPlacesParJour() - 1 : -1;
  // Place 0 anywhere in the array, not just at its head, shifts the end flags by one entry. For
  // places 0, 1, 2 the end of 0 takes fins[0] and the end of 1 takes fins[1]; fins[2] is not read.
  const bool avecPlace0 = std::find(places.begin(), places.end(), 0) != places.end();
  for (size_t i = 0; i < places.size(); ++i) {
    // The target of the end flag is p - 1, whatever place the previous entry names. With places 3
    // and 8, the second entry writes the end of place 7, not of place 3.
    const int32_t p = places[i];
    (parametres.*setter)(H_Debut, p, debuts[i]);
    // The end of the place before: never for the first entry, nor before
    // the last place of the day, nor before place 0.
    if (i == 0 || p == dernierePlaceDuJour || p == 0) continue;
    (parametres.*setter)(H_Fin, p - 1, avecPlace0 ? fins[i - 1] : fins[i]);
  }
}

void TServiceLibelleHeure::ModifierTableauVisibleEcranVespra(std::span<const int32_t> ATableauPlaces,
                                                             std::span<const bool> ATableauVisiblesDebut,
                                                             std::span<const bool> ATableauVisiblesFin) {
  ModifierTableauVisible(&TParametresLibelleHeure::SetVisibleEcranVespra, ATableauPlaces, ATableauVisiblesDebut,
                         ATableauVisiblesFin);
}

void TServiceLibelleHeure::ModifierTableauVisibleImpressionVespra(std::span<const int32_t> ATableauPlaces,
                                                                  std::span<const bool> ATableauVisiblesDebut,
                                                                  std::span<const bool> ATableauVisiblesFin) {
  ModifierTableauVisible(&TParametresLibelleHeure::SetVisibleImpressionVespra, ATableauPlaces, ATableauVisiblesDebut,
                         ATableauVisiblesFin);
}

void TServiceLibelleHeure::ModifierTableauVisibleEcranPlanning(std::span<const int32_t> ATableauPlaces,
                                                               std::span<const bool> ATableauVisiblesDebut,
                                                               std::span<const bool> ATableauVisiblesFin) {
  ModifierTableauVisible(&TParametresLibelleHeure::SetVisibleEcranPlanning, ATableauPlaces, ATableauVisiblesDebut,
                         ATableauVisiblesFin);
}

void TServiceLibelleHeure::ModifierTableauVisibleImpressionPlanning(std::span<const int32_t> ATableauPlaces,
                                                                    std::span<const bool> ATableauVisiblesDebut,
                                                                    std::span<const bool> ATableauVisiblesFin) {
  ModifierTableauVisible(&TParametresLibelleHeure::SetVisibleImpressionPlanning, ATableauPlaces,
                         ATableauVisiblesDebut, ATableauVisiblesFin);
}

// --- sequence labels ---------------------------------------------------------

void TServiceLibelleSequence::DeclarerService() {
  DeclarerServiceMetier<IServiceLibelleSequence>([](IInfoServiceInvocable&) {});
}

// Counterpart of the hour service's accessor, with the same refusal when the base has no sequence
// block.
TParametresLibelleSequence& TServiceLibelleSequence::Parametres() {
  TParametresLibelleSequence* parametres = BaseXiKC()->ParametresLibelleSequence();
  if (!parametres) RefuserContexte();
  return *parametres;
}

// The setter is called SetHoraire in this block too, though it receives a sequence label.
void TServiceLibelleSequence::ModifierLibelle(int32_t ASequence, const std::string& ALibelle) {
  VerifierSequence(ASequence);
  Parametres().SetHoraire(ASequence, LibelleSequenceStocke(ALibelle));
  NotifierModificationLibelles(*this);
}

// Same path as for the hours, without a position: a sequence has a single flag per setter, not a
// start and an end.
void TServiceLibelleSequence::ModifierVisible(TSetter setter, int32_t sequence, bool visible) {
  VerifierSequence(sequence);
  (Parametres().*setter)(sequence, visible);
}

void TServiceLibelleSequence::ModifierVisibleEcranVespra(int32_t ASequence, bool AVisible) {
  ModifierVisible(&TParametresLibelleSequence::SetVisibleEcranVespra, ASequence, AVisible);
}

void TServiceLibelleSequence::ModifierVisibleImpressionVespra(int32_t ASequence, bool AVisible) {
  ModifierVisible(&TParametresLibelleSequence::SetVisibleImpressionVespra, ASequence, AVisible);
}

void TServiceLibelleSequence::ModifierVisibleEcranPlanning(int32_t ASequence, bool AVisible) {
  ModifierVisible(&TParametresLibelleSequence::SetVisibleEcranPlanning, ASequence, AVisible);
}

void TServiceLibelleSequence::ModifierVisibleImpressionPlanning(int32_t ASequence, bool AVisible) {
  ModifierVisible(&TParametresLibelleSequence::SetVisibleImpressionPlanning, ASequence, AVisible);
}

// Each text goes through the same substitution as in the single operation, so an array may mix
// empty and filled labels. The notice follows the loop, giving one per call whatever the array's
// length.
void TServiceLibelleSequence::ModifierTableauLibelle(std::span<const int32_t> ATableauSequence,
                                                     std::span<const std::string> ATableauLibelle) {
  VerifierLongueurs(ATableauSequence.size(), ATableauLibelle);
  VerifierIndices(ATableauSequence, VerifierSequence);
  TParametresLibelleSequence& parametres = Parametres();
  for (size_t i = 0; i < ATableauSequence.size(); ++i)
    parametres.SetHoraire(ATableauSequence[i], LibelleSequenceStocke(ATableauLibelle[i]));
  NotifierModificationLibelles(*this);
}

// Entry i applies to sequences[i] itself, with none of the shifting done for hour labels.
// Sequences 5 and 9 with flags true and false set 5 to true and 9 to false.
void TServiceLibelleSequence::ModifierTableauVisible(TSetter setter, std::span<const int32_t> sequences,
                                                     std::span<const bool> visibles) {
  VerifierLongueurs(sequences.size(), visibles);
  VerifierIndices(sequences, VerifierSequence);
  TParametresLibelleSequence& parametres = Parametres();
  for (size_t i = 0; i < sequences.size(); ++i) (parametres.*setter)(sequences[i], visibles[i]);
}

void TServiceLibelleSequence::ModifierTableauVisibleEcranVespra(std::span<const int32_t> ATableauSequence,
                                                                std::span<const bool> ATableauVisibles) {
  ModifierTableauVisible(&TParametresLibelleSequence::SetVisibleEcranVespra, ATableauSequence, ATableauVisibles);
}

void TServiceLibelleSequence::ModifierTableauVisibleImpressionVespra(std::span<const int32_t> ATableauSequence,
                                                                     std::span<const bool> ATableauVisibles) {
  ModifierTableauVisible(&TParametresLibelleSequence::SetVisibleImpressionVespra, ATableauSequence, ATableauVisibles);
}

void TServiceLibelleSequence::ModifierTableauVisibleEcranPlanning(std::span<const int32_t> ATableauSequence,
                                                                  std::span<const bool> ATableauVisibles) {
  ModifierTableauVisible(&TParametresLibelleSequence::SetVisibleEcranPlanning, ATableauSequence, ATableauVisibles);
}

void TServiceLibelleSequence::ModifierTableauVisibleImpressionPlanning(std::span<const int32_t> ATableauSequence,
                                                                       std::span<const bool> ATableauVisibles) {
  ModifierTableauVisible(&TParametresLibelleSequence::SetVisibleImpressionPlanning, ATableauSequence,
                         ATableauVisibles);
}

}  // namespace kc
