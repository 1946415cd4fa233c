/*
 * Sets up two tables, booking requests and the availabilities of courses, and answers queries on
 * them with lists of record numbers. Each base constructor creates the indexes, and the queries of
 * the derived class read them by filling the leading fields of a key record. A requester or
 * handler is identified by a genre together with a number, so both fields are declared, indexed
 * and searched as a pair. The references use the tables handed to the constructors, apart from
 * those of requester and handler, whose target depends on the genre.
 */
#include "model/DemandesReservation.h"

#include "model/Horloge.h"

namespace kc {

namespace {

// The value's name; `texte` is left as it was for a value outside the
// enumeration.
template <class E>
void NomValeur(E valeur, std::string& texte) {
  // enum_to_string hands back its second argument when no enumerator matches, so a null pointer
  // marks an unknown value. An enumerator left out of BOOST_DESCRIBE_ENUM would count as unknown
  // too.
  if (const char* nom = boost::describe::enum_to_string(valeur, nullptr)) texte = nom;
}

}  // namespace

// The text is the identifier itself, for example "ddrUtilisateur", so renaming an enumerator
// changes what is written.
void DemandeurDemandeReservationEnTexte(TypeDemandeurDemandeReservation valeur, std::string& texte) {
  NomValeur(valeur, texte);
}
void EtatDemandeReservationEnTexte(TypeEtatDemandeReservation valeur, std::string& texte) {
  NomValeur(valeur, texte);
}
void EtatLorsDemandeEnTexte(TypeEtatLorsDemande valeur, std::string& texte) { NomValeur(valeur, texte); }
void GenreDisponibiliteEnTexte(TypeGenreDisponibilite valeur, std::string& texte) { NomValeur(valeur, texte); }

void DeclarerReferencementDemandeur(TXiClientServeur_& table, const std::string& champNumero,
                                    const std::string& champGenre, bool nullAutorise) {
  // The call takes the genre field before the number field, the reverse of this function's own
  // parameters. Number 5 under ddrProfesseur and number 5 under ddrUtilisateur point to different
  // records.
  table.DeclarerReferencementParGenre(InfoType<TypeDemandeurDemandeReservation>(), false, nullAutorise, champGenre,
                                      champNumero);
}

// --- booking requests

TXiDemandeReservation_Base::TXiDemandeReservation_Base(TXiCopieUtilisateur* copies, TXiCours* cours,
                                                       TXiPeriode* periodes, TXiRessource* ressources,
                                                       TXiSite* sites)
    : FCopies(copies), FCours(cours), FPeriodes(periodes), FRessources(ressources), FSites(sites) {
  // Genre comes first, then number; GetDemandesDuDemandeur depends on these being the two leading
  // fields.
  FIndexDemandeur = DeclarerIndex(false, {"GenreDemandeur", "NumeroDemandeur"});
  FIndexCours = DeclarerIndex(false, {"NumeroCours"});
  FIndexTraiteePar = DeclarerIndex(false, {"GenreTraiterPar", "TraiteePar"});
  FIndexTransfererPar = DeclarerIndex(false, {"TransfererPar"});
  FIndexPeriodeCalendrier = DeclarerIndex(false, {"NumeroPeriodeCalendrier"});
  FIndexSite = DeclarerIndex(false, {"NumeroSite"});
}

void TXiDemandeReservation_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("TransfererPar", FCopies, true);
  DeclarerReferencement("NumeroCours", FCours, true);
  DeclarerReferencement("NumeroPeriodeCalendrier", FPeriodes, true);
  DeclarerReferencement("NumeroSite", FSites, true);
  DeclarerReferencementDemandeur(*this, "NumeroDemandeur", "GenreDemandeur", false);
  // The handler may be null, unlike the requester: a new request starts out waiting, with
  // TraiteePar at 0.
  DeclarerReferencementDemandeur(*this, "TraiteePar", "GenreTraiterPar", true);
}

void TXiDemandeReservation::InitialiserArticle(TypeDemandeReservation& record) {
  // The base initialisation runs first so that the values set below are the ones that remain.
  TXiDemandeReservation_Base::InitialiserArticle(record);
  record.EtatDemande = TypeEtatDemandeReservation::tdrDemandeAttente;
  record.DateDemande = MaintenantModele();
}

std::vector<uint32_t> TXiDemandeReservation::GetDemandesDuDemandeur(uint32_t numero,
                                                                    TypeDemandeurDemandeReservation genre) {
  TypeDemandeReservation cle;
  cle.GenreDemandeur = genre;
  cle.NumeroDemandeur = numero;
  // The 2 is how many leading index fields are compared; the other fields of the key keep their
  // defaults and play no part.
  return FIndexDemandeur->ListeNumeros(cle, 2);
}

std::vector<uint32_t> TXiDemandeReservation::GetDemandesTraiteesPar(uint32_t numero,
                                                                    TypeDemandeurDemandeReservation genre) {
  TypeDemandeReservation cle;
  cle.GenreTraiterPar = genre;
  cle.TraiteePar = numero;
  return FIndexTraiteePar->ListeNumeros(cle, 2);
}

std::vector<uint32_t> TXiDemandeReservation::GetDemandesTransfereesPar(uint32_t copie) {
  return FIndexTransfererPar->ListeNumerosDe(&TypeDemandeReservation::TransfererPar, copie);
}

std::vector<uint32_t> TXiDemandeReservation::GetDemandesDuCours(uint32_t cours) {
  return FIndexCours->ListeNumerosDe(&TypeDemandeReservation::NumeroCours, cours);
}

// --- availabilities and wishes of courses

TXiDisponibiliteCours_Base::TXiDisponibiliteCours_Base(TXiCours* cours) : FCours(cours) {
  FIndexCours = DeclarerIndex(false, {"NumeroCours"});
  FIndexCoursGenre = DeclarerIndex(false, {"NumeroCours", "Genre"});
}

void TXiDisponibiliteCours_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroCours", FCours, false);
}

void TXiDisponibiliteCours::InitialiserArticle(TypeDisponibiliteCours& record) {
  TXiDisponibiliteCours_Base::InitialiserArticle(record);
  record.Persistance = TypePersistance::epBase;
}

std::vector<uint32_t> TXiDisponibiliteCours::GetDisponibilitesDuCours(uint32_t cours) {
  // Reading through the course and genre index, matched on the course alone, keeps the records of
  // one genre together in the result.
  return FIndexCoursGenre->ListeNumerosDe(&TypeDisponibiliteCours::NumeroCours, cours);
}

std::vector<uint32_t> TXiDisponibiliteCours::GetDisponibilitesDuCoursSelonGenre(uint32_t cours,
                                                                                TypeGenreDisponibilite genre) {
  TypeDisponibiliteCours cle;
  cle.NumeroCours = cours;
  cle.Genre = genre;
  // Both index fields are compared here, so wishes and availabilities of the same course are
  // listed separately.
  return FIndexCoursGenre->ListeNumeros(cle, 2);
}

}  // namespace kc
