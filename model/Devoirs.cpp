/*
 * Declares the indexes and references for assignments, students' marks, the periods assignments
 * count in and the coordinators of promotions, and answers lookups on these and on decisions. A
 * full key on an index finds one record number, its leading fields give a list, and a read by
 * number returns a neutral value when the record does not exist. Queries that cross several
 * records gather numbers in a set before returning them. The period relations also ask the
 * assignment table whether an assignment is published, so that result depends on the model's
 * current day.
 */
#include "model/Devoirs.h"

#include "core/xi/Listes.h"
#include "model/ArithmetiqueNotes.h"
#include "model/Horloge.h"

namespace kc {

// --- assignments

TXiDevoir_Base::TXiDevoir_Base(TXiGenreNotation* genres, TXiServiceNotation* services)
    : FGenres(genres), FServices(services) {
  // The service leads so that GetDevoirsDuService can search on it alone; the date behind it
  // orders the assignments within one service.
  FIndexServiceDate = DeclarerIndex(false, {"NumeroServiceNotation", "DateDevoir"});
  FIndexDate = DeclarerIndex(false, {"DateDevoir"});
  FIndexGenre = DeclarerIndex(false, {"NumeroGenreNotation"});
}

void TXiDevoir_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroGenreNotation", FGenres, false);
  DeclarerReferencement("NumeroServiceNotation", FServices, false);
}

std::vector<uint32_t> TXiDevoir_Base::GetDevoirsDuService(uint32_t service) {
  return FIndexServiceDate->ListeNumerosDe(&TypeDevoir::NumeroServiceNotation, service);
}

std::vector<uint32_t> TXiDevoir_Base::GetDevoirsDuGenre(uint32_t genre) {
  return FIndexGenre->ListeNumerosDe(&TypeDevoir::NumeroGenreNotation, genre);
}

std::vector<uint32_t> TXiDevoir::GetDevoirsDuServiceEtDuGenre(uint32_t service, uint32_t genre) {
  TypeEnsembleCardinal devoirs;
  // The service's list follows the dates, not the record numbers, hence AddNotSorted. If the
  // service gives 9, 4, 7 and the genre gives 4, 7, 12, the intersection keeps 4 and 7.
  devoirs.AddNotSorted(GetDevoirsDuService(service));
  devoirs.Intersect(GetDevoirsDuGenre(genre));
  return devoirs.Items();
}

uint32_t TXiDevoir::GetNumeroServiceNotation(uint32_t devoir) const {
  const TypeDevoir* d = Donnees(devoir);
  // 0 stands for an assignment that does not exist, so callers can pass an unchecked number.
  return d ? d->NumeroServiceNotation : 0;
}

TDateTime TXiDevoir::GetDateDevoir(uint32_t devoir) const {
  const TypeDevoir* d = Donnees(devoir);
  return d ? d->DateDevoir : TDateTime();
}

uint16_t TXiDevoir::GetBareme(uint32_t devoir) const {
  const TypeDevoir* d = Donnees(devoir);
  // PasEncoreNote has the same type as a real scale, so a caller must test for it before
  // calculating with the result.
  return d ? d->Bareme : PasEncoreNote;
}

bool TXiDevoir::EstVerrouille(uint32_t devoir) const {
  const TypeDevoir* d = Donnees(devoir);
  // An assignment that does not exist counts as not locked.
  return d && d->Verrouille;
}

bool TXiDevoir::EstPublie(uint32_t devoir) const {
  const TypeDevoir* d = Donnees(devoir);
  // The publication day itself counts: a DatePublication equal to today gives true, tomorrow's
  // gives false. Nothing is stored when an assignment becomes published, so the answer changes as
  // the model's day advances.
  return d && AujourdhuiModele() >= d->DatePublication;
}

// --- decisions

uint32_t TXiDecision::GetDecisionParLibelle(const std::string& libelle) {
  TypeDecision cle;
  cle.Libelle = libelle;
  // Which labels count as equal is decided by the index, not by this method.
  return FIndexLibelle->ChercherNumero(cle);
}

// --- students' marks

TXiNoteDEleve_Base::TXiNoteDEleve_Base(TXiDevoir* devoirs, TXiEleve* eleves) : FDevoirs(devoirs), FEleves(eleves) {
  // Being unique, this index allows one mark per student and assignment, which is why
  // GetNumeroNoteDEleve can return a single number.
  FIndexDevoirEleve = DeclarerIndex(true, {"NumeroDevoir", "NumeroEleve"});
  // The same two fields in reverse order, so that a student's marks can be found without knowing
  // the assignments.
  FIndexEleveDevoir = DeclarerIndex(false, {"NumeroEleve", "NumeroDevoir"});
}

void TXiNoteDEleve_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroDevoir", FDevoirs, false);
  DeclarerReferencement("NumeroEleve", FEleves, false);
}

uint32_t TXiNoteDEleve_Base::GetNumeroNoteDEleve(uint32_t devoir, uint32_t eleve) {
  TypeNoteDEleve cle;
  cle.NumeroDevoir = devoir;
  cle.NumeroEleve = eleve;
  return FIndexDevoirEleve->ChercherNumero(cle);
}

uint16_t TXiNoteDEleve_Base::GetNote(uint32_t devoir, uint32_t eleve) {
  // The number found goes straight to Donnees, and a null result covers the case without a mark.
  // The caller cannot tell a missing record from one that holds PasEncoreNote.
  const TypeNoteDEleve* n = Donnees(GetNumeroNoteDEleve(devoir, eleve));
  return n ? n->Note : PasEncoreNote;
}

std::vector<uint32_t> TXiNoteDEleve_Base::GetNotesDuDevoir(uint32_t devoir) {
  return FIndexDevoirEleve->ListeNumerosDe(&TypeNoteDEleve::NumeroDevoir, devoir);
}

std::vector<uint32_t> TXiNoteDEleve_Base::GetNotesDeLEleve(uint32_t eleve) {
  return FIndexEleveDevoir->ListeNumerosDe(&TypeNoteDEleve::NumeroEleve, eleve);
}

// --- assignments in periods

TXiRelationDevoirRessourcePeriodeNotation_Base::TXiRelationDevoirRessourcePeriodeNotation_Base(
    TXiCalendrierNotation* calendriers, TXiDevoir* devoirs, TXiPeriodeNotation* periodes, TXiRessource* ressources)
    : FCalendriers(calendriers), FDevoirs(devoirs), FPeriodes(periodes), FRessources(ressources) {
  // One assignment may have several relations, provided the resource or the period differs: 12, 3,
  // 1 and 12, 3, 2 can coexist, but a second 12, 3, 1 cannot. The field order also serves searches
  // on the assignment alone or with the resource.
  FIndexDevoirRessourcePeriode = DeclarerIndex(true, {"NumeroDevoir", "NumeroRessource", "NumeroPeriodeNotation"});
  FIndexRessourcePeriode = DeclarerIndex(false, {"NumeroRessource", "NumeroPeriodeNotation"});
  FIndexCalendrier = DeclarerIndex(false, {"NumeroCalendrierNotation"});
  FIndexPeriode = DeclarerIndex(false, {"NumeroPeriodeNotation"});
}

void TXiRelationDevoirRessourcePeriodeNotation_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroCalendrierNotation", FCalendriers, true);
  DeclarerReferencement("NumeroDevoir", FDevoirs, false);
  DeclarerReferencement("NumeroPeriodeNotation", FPeriodes, false);
  DeclarerReferencement("NumeroRessource", FRessources, false);
}

uint32_t TXiRelationDevoirRessourcePeriodeNotation_Base::GetRelation(uint32_t devoir, uint32_t ressource,
                                                                     uint32_t periode) {
  TypeRelationDevoirRessourcePeriodeNotation cle;
  cle.NumeroDevoir = devoir;
  cle.NumeroRessource = ressource;
  cle.NumeroPeriodeNotation = periode;
  return FIndexDevoirRessourcePeriode->ChercherNumero(cle);
}

std::vector<uint32_t> TXiRelationDevoirRessourcePeriodeNotation_Base::GetRelationsDuDevoir(uint32_t devoir) {
  return FIndexDevoirRessourcePeriode->ListeNumerosDe(&TypeRelationDevoirRessourcePeriodeNotation::NumeroDevoir,
                                                      devoir);
}

std::vector<uint32_t> TXiRelationDevoirRessourcePeriodeNotation_Base::GetRelationsDePeriode(uint32_t periode) {
  return FIndexPeriode->ListeNumerosDe(&TypeRelationDevoirRessourcePeriodeNotation::NumeroPeriodeNotation, periode);
}

std::vector<uint32_t> TXiRelationDevoirRessourcePeriodeNotation_Base::GetDevoirsDePeriode(uint32_t periode,
                                                                                          bool publiesSeulement) {
  TypeEnsembleCardinal devoirs;
  for (uint32_t n : GetRelationsDePeriode(periode)) {
    // The numbers come from this table's own index, so the record is read without a null test.
    const uint32_t devoir = Donnees(n)->NumeroDevoir;
    // An assignment linked to the period for three resources is added three times, yet the set
    // lists it once. The publication test is skipped when all assignments are wanted.
    if (!publiesSeulement || FDevoirs->EstPublie(devoir)) devoirs.Add(devoir);
  }
  return devoirs.Items();
}

std::vector<uint32_t> TXiRelationDevoirRessourcePeriodeNotation_Base::GetPeriodesDuDevoir(uint32_t devoir) {
  TypeEnsembleCardinal periodes;
  for (uint32_t n : GetRelationsDuDevoir(devoir)) periodes.Add(Donnees(n)->NumeroPeriodeNotation);
  return periodes.Items();
}

std::vector<uint32_t> TXiRelationDevoirRessourcePeriodeNotation_Base::GetPeriodesDuDevoirPourRessource(
    uint32_t ressource, uint32_t devoir) {
  TypeRelationDevoirRessourcePeriodeNotation cle;
  cle.NumeroDevoir = devoir;
  cle.NumeroRessource = ressource;
  TypeEnsembleCardinal periodes;
  // Comparing two of the three index fields leaves the period open. The parameters come as
  // resource then assignment, the opposite of the index order; both are plain integers, so
  // swapping them would still compile.
  for (uint32_t n : FIndexDevoirRessourcePeriode->ListeNumeros(cle, 2)) periodes.Add(Donnees(n)->NumeroPeriodeNotation);
  return periodes.Items();
}

std::vector<uint32_t> TXiRelationDevoirRessourcePeriodeNotation_Base::GetRessourcesDuDevoirPourPeriode(
    uint32_t periode, uint32_t devoir) {
  TypeEnsembleCardinal ressources;
  for (uint32_t n : GetRelationsDuDevoir(devoir)) {
    const TypeRelationDevoirRessourcePeriodeNotation* r = Donnees(n);
    // The period is the third index field, behind the resource, so it cannot be searched from the
    // assignment directly. All relations of the assignment are read and filtered here.
    if (r->NumeroPeriodeNotation == periode) ressources.Add(r->NumeroRessource);
  }
  return ressources.Items();
}

// --- coordinators

TXiRelationCoordinateurPromotion_Base::TXiRelationCoordinateurPromotion_Base(TXiRessource* ressources)
    : FRessources(ressources) {
  // Unique on the promotion alone: a promotion has at most one coordinator, while a coordinator
  // may have several promotions.
  FIndexPromotion = DeclarerIndex(true, {"NumeroPromotion"});
  FIndexCoordinateurPromotion = DeclarerIndex(false, {"NumeroCoordinateur", "NumeroPromotion"});
  FIndexPromotionCoordinateur = DeclarerIndex(false, {"NumeroPromotion", "NumeroCoordinateur"});
}

void TXiRelationCoordinateurPromotion_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  // Coordinators and promotions are both resources, so the two references share one target table.
  DeclarerReferencement("NumeroCoordinateur", FRessources, false);
  DeclarerReferencement("NumeroPromotion", FRessources, false);
}

uint32_t TXiRelationCoordinateurPromotion::GetRelationDePromotion(uint32_t promotion) {
  TypeRelationCoordinateurPromotion cle;
  cle.NumeroPromotion = promotion;
  return FIndexPromotion->ChercherNumero(cle);
}

std::vector<uint32_t> TXiRelationCoordinateurPromotion::GetRelationsDeCoordinateur(uint32_t coordinateur) {
  // The search uses the index led by the coordinator, which lists that coordinator's relations by
  // promotion.
  return FIndexCoordinateurPromotion->ListeNumerosDe(&TypeRelationCoordinateurPromotion::NumeroCoordinateur,
                                                     coordinateur);
}

uint32_t TXiRelationCoordinateurPromotion::GetNumeroPromotion(uint32_t relation) const {
  const TypeRelationCoordinateurPromotion* r = Donnees(relation);
  return r ? r->NumeroPromotion : 0;
}

}  // namespace kc
