/*
 * Sets up the calendar indexes and starting values, and answers look-ups by filling a blank key
 * record for the matching index; the default found this way also blocks its own deletion.
 */
#include "model/ListesReference.h"

namespace kc {

TXiCalendrier_Base::TXiCalendrier_Base(TXiCopieUtilisateur* copies) : FCopies(copies) {
  FIndexLibelle = DeclarerIndex(true, {"Libelle"});
  // Not unique, because calendars other than the default share the value False.
  FIndexParDefaut = DeclarerIndex(false, {"EstParDefaut"});
  FIndexProprietaire = DeclarerIndex(false, {"Proprietaire"});
}

void TXiCalendrier_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("Proprietaire", FCopies, true);
}

void TXiCalendrier::InitialiserArticle(TypeCalendrier& record) {
  TXiCalendrier_Base::InitialiserArticle(record);
  record.Libelle.clear();
  record.EstParDefaut = false;
  record.Proprietaire = FCopies ? FCopies->GetCopieUtilisateurCourant() : 0;
}

bool TXiCalendrier::PeutSupprimerArticle(uint32_t numero) {
  uint32_t parDefaut = GetCalendrierParDefaut();
  // With no default (0) the first test passes for any number, so the base class alone decides.
  return (parDefaut == 0 || numero != parDefaut) && TXiCalendrier_Base::PeutSupprimerArticle(numero);
}

uint32_t TXiCalendrier::GetCalendrierParDefaut() {
  TypeCalendrier cle;
  cle.EstParDefaut = true;
  return FIndexParDefaut->ChercherNumero(cle);
}

std::vector<uint32_t> TXiCalendrier::GetCalendriersDuProprietaire(uint32_t proprietaire) {
  TypeCalendrier cle;
  cle.Proprietaire = proprietaire;
  return FIndexProprietaire->ListeNumeros(cle, 1);
}

uint32_t TXiCoutHoraire::ChercherParValeur(double valeur) {
  TypeCoutHoraire cle;
  cle.Valeur = valeur;
  uint32_t n = FIndexValeur->ChercherNumero(cle);
  // Testing n first avoids reading an article when none was found. Searching 20.0 may find
  // 20.00000000001, which the exact comparison turns into 0.
  return n && Donnees(n)->Valeur == valeur ? n : 0;
}

}  // namespace kc
