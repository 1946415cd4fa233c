/*
 * Keeps two tables, the periods of a calendar and the public holidays, and answers questions from
 * their indexes. Period searches go through the index on calendar and rank, which serves both the
 * exact lookup and the ordered list. The holiday test walks the start-date index, and the weekly
 * count runs that test once for each selected week.
 */
#include "model/Periodes.h"

#include "model/ProtectionArticles.h"

namespace kc {

// --- periods

TXiPeriode_Base::TXiPeriode_Base(TXiCalendrier* calendriers) : FCalendriers(calendriers) {
  FIndexCalendrierLibelle = DeclarerIndex(true, {"NumeroCalendrier", "Libelle"});
  FIndexCalendrierOrdre = DeclarerIndex(true, {"NumeroCalendrier", "Ordre"});
}

void TXiPeriode_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  if (FCalendriers) DeclarerReferencement("NumeroCalendrier", FCalendriers, true);
}

void TXiPeriode::InitialiserArticle(TypePeriode& record) {
  TXiPeriode_Base::InitialiserArticle(record);
  record.Couleur = clGris;
}

bool TXiPeriode::PeutSupprimerArticle(uint32_t numero) {
  // The search for references runs only once the base class has agreed to the deletion.
  return TXiPeriode_Base::PeutSupprimerArticle(numero) && SuppressionSiNonReference(*this, numero);
}

uint32_t TXiPeriode::GetPeriodeParOrdre(uint32_t calendrier, uint32_t ordre) {
  TypePeriode cle;
  cle.NumeroCalendrier = calendrier;
  cle.Ordre = ordre;
  return FIndexCalendrierOrdre->ChercherNumero(cle);
}

std::vector<uint32_t> TXiPeriode::GetPeriodesDuCalendrier(uint32_t calendrier) {
  return FIndexCalendrierOrdre->ListeNumerosDe(&TypePeriode::NumeroCalendrier, calendrier);
}

// --- public holidays

TXiJourFerie_Base::TXiJourFerie_Base() {
  FIndexDebut = DeclarerIndex(true, {"DateDebut"});
  FIndexFin = DeclarerIndex(false, {"DateFin"});
}

bool TXiJourFerie::EstJourFerie(TDateTime date) {
  // By beginning: the holidays after the date cannot hold it.
  TIterateurIndexXi it;
  it.Init(FIndexDebut);
  while (it.MoveNext()) {
    const TypeJourFerie* f = Donnees(it.Numero());
    if (f->DateDebut > date) break;
    if (date <= f->DateFin) return true;
  }
  return false;
}

int32_t TXiJourFerie::NombreSemainesFeriees(int jourKC, TypeDomaine semaines, TypeEnsembleJoursKC jours,
                                            TDateTime dateSemaine1) {
  // The range is tested before the cast, so only values from KC_Lundi to KC_Dimanche become a
  // TypeJourKC.
  if (jourKC < KC_Lundi || jourKC > KC_Dimanche || !jours.Contient(static_cast<TypeJourKC>(jourKC))) return 0;
  const TDateTime jour1 = TJourKC::DateDuJourKCDeLaMemeSemaineQueDate(jourKC, dateSemaine1);
  int32_t n = 0;
  for (int semaine = 1; semaine <= 52; ++semaine)
    if (semaines.Contient(semaine) && EstJourFerie(TDateTime(jour1.Valeur() + 7.0 * (semaine - 1)))) ++n;
  return n;
}

}  // namespace kc
