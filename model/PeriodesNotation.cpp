/*
 * Keeps mark calendars and their marking periods in two linked tables, and translates the standard
 * period names. New records of both tables take the current user's copy as owner when the table of
 * copies is supplied. The two TraduireLibelle overloads share one list of standard names: one
 * finds the short name, the other brings a label into the current language. The French texts are
 * loaded on first use and kept, while the current-language texts are requested again at each call.
 */
#include "model/PeriodesNotation.h"

#include <iterator>

#include "app/langue/ChainesRessources.h"
#include "app/langue/Traduction.h"

namespace kc {

// --- mark calendars

TXiCalendrierNotation_Base::TXiCalendrierNotation_Base(TXiCopieUtilisateur* copies) : FCopies(copies) {
  FIndexLibelle = DeclarerIndex(true, {"Libelle"});
  FIndexProprietaire = DeclarerIndex(false, {"Proprietaire"});
}

void TXiCalendrierNotation_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  if (FCopies) DeclarerReferencement("Proprietaire", FCopies, true);
}

void TXiCalendrierNotation::InitialiserArticle(TypeCalendrierNotation& record) {
  TXiCalendrierNotation_Base::InitialiserArticle(record);
  // Set after the base initialisation, so that the latter cannot overwrite the owner.
  if (FCopies) record.Proprietaire = FCopies->GetCopieUtilisateurCourant();
}

uint32_t TXiCalendrierNotation::GetProprietaire(uint32_t calendrier) const {
  const TypeCalendrierNotation* c = Donnees(calendrier);
  return c ? c->Proprietaire : 0;
}

// --- marking periods

TXiPeriodeNotation_Base::TXiPeriodeNotation_Base(TXiCalendrierNotation* calendriers, TXiCopieUtilisateur* copies)
    : FCalendriers(calendriers), FCopies(copies) {
  FIndexLibelle = DeclarerIndex(true, {"Libelle"});
  // The field order matters: the calendar comes first to keep its periods together, then the start
  // date and the label give the order in which GetPeriodesDuCalendrier returns them.
  FIndexCalendrierDateLibelle = DeclarerIndex(false, {"NumeroCalendrierNotation", "DateDebut", "Libelle"});
  FIndexProprietaire = DeclarerIndex(false, {"Proprietaire"});
}

void TXiPeriodeNotation_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  if (FCalendriers) DeclarerReferencement("NumeroCalendrierNotation", FCalendriers, true);
  if (FCopies) DeclarerReferencement("Proprietaire", FCopies, true);
}

std::vector<uint32_t> TXiPeriodeNotation_Base::GetPeriodesDuCalendrier(uint32_t calendrier) {
  return FIndexCalendrierDateLibelle->ListeNumerosDe(&TypePeriodeNotation::NumeroCalendrierNotation, calendrier);
}

void TXiPeriodeNotation::InitialiserArticle(TypePeriodeNotation& record) {
  TXiPeriodeNotation_Base::InitialiserArticle(record);
  if (FCopies) record.Proprietaire = FCopies->GetCopieUtilisateurCourant();
  record.Couleur = clGris;
}

int32_t TXiPeriodeNotation::NombrePeriodesDuCalendrier(uint32_t calendrier) {
  // The whole list is built just to be counted, so a caller that also needs the periods can ask
  // for the list once and take its size.
  return static_cast<int32_t>(GetPeriodesDuCalendrier(calendrier).size());
}

uint32_t TXiPeriodeNotation::GetNumeroCalendrierNotation(uint32_t periode) const {
  const TypePeriodeNotation* p = Donnees(periode);
  return p ? p->NumeroCalendrierNotation : 0;
}

uint32_t TXiPeriodeNotation::GetProprietaire(uint32_t periode) const {
  const TypePeriodeNotation* p = Donnees(periode);
  return p ? p->Proprietaire : 0;
}

TDateTime TXiPeriodeNotation::GetDateDebut(uint32_t periode) const {
  // The default date returned for a missing period is also what a new record holds before its
  // dates are set, so it does not prove that the period is missing.
  const TypePeriodeNotation* p = Donnees(periode);
  return p ? p->DateDebut : TDateTime();
}

TDateTime TXiPeriodeNotation::GetDateFin(uint32_t periode) const {
  const TypePeriodeNotation* p = Donnees(periode);
  return p ? p->DateFin : TDateTime();
}

namespace {

using TTexte = std::string (*)();

// The standard period names: key of the string table, name, short name.
struct TypeNomStandard {
  const char* Cle;
  TTexte Nom;
  TTexte Abrev;
};
// Names are held as functions, not as texts, so that each call gets the wording of the language
// then in force. The position of a row also links it to its French text in NomsStandardsFrancais.
constexpr TypeNomStandard kNomsStandards[] = {
    {"PeriodeNotation_RS_Semestre1", rs::PeriodeNotation_RS_Semestre1, rs::PeriodeNotation_RS_AbrevSemestre1},
    {"PeriodeNotation_RS_Semestre2", rs::PeriodeNotation_RS_Semestre2, rs::PeriodeNotation_RS_AbrevSemestre2},
    {"PeriodeNotation_RS_Semestre3", rs::PeriodeNotation_RS_Semestre3, rs::PeriodeNotation_RS_AbrevSemestre3},
    {"PeriodeNotation_RS_Semestre4", rs::PeriodeNotation_RS_Semestre4, rs::PeriodeNotation_RS_AbrevSemestre4},
    {"PeriodeNotation_RS_Semestre5", rs::PeriodeNotation_RS_Semestre5, rs::PeriodeNotation_RS_AbrevSemestre5},
    {"PeriodeNotation_RS_Semestre6", rs::PeriodeNotation_RS_Semestre6, rs::PeriodeNotation_RS_AbrevSemestre6},
    {"PeriodeNotation_RS_Semestre7", rs::PeriodeNotation_RS_Semestre7, rs::PeriodeNotation_RS_AbrevSemestre7},
    {"PeriodeNotation_RS_Semestre8", rs::PeriodeNotation_RS_Semestre8, rs::PeriodeNotation_RS_AbrevSemestre8},
    {"PeriodeNotation_RS_Trimestre1", rs::PeriodeNotation_RS_Trimestre1, rs::PeriodeNotation_RS_AbrevTrimestre1},
    {"PeriodeNotation_RS_Trimestre2", rs::PeriodeNotation_RS_Trimestre2, rs::PeriodeNotation_RS_AbrevTrimestre2},
    {"PeriodeNotation_RS_Trimestre3", rs::PeriodeNotation_RS_Trimestre3, rs::PeriodeNotation_RS_AbrevTrimestre3},
};

// The program's own (French) text of each standard name, read once from the
// resource-string map linked into the program, whatever the language in force.
const std::vector<std::string>& NomsStandardsFrancais() {
  // The static is filled on the first call only. One text is pushed for each row, even an empty
  // one, so index i means the same name here and in kNomsStandards.
  static const std::vector<std::string> noms = [] {
    const TCarteChainesRessources carte = AnalyserCarteChainesRessources(CarteChainesRessourcesProgramme());
    std::vector<std::string> r;
    for (const TypeNomStandard& n : kNomsStandards) {
      size_t position = 0;
      r.push_back(carte.LireValeur(n.Cle, position));
    }
    return r;
  }();
  return noms;
}

}  // namespace

void TXiPeriodeNotation::TraduireLibelle(const std::string& libelle, std::string& abrev) {
  for (const TypeNomStandard& n : kNomsStandards) {
    // Only the current language is compared, so a French label goes unrecognised while another
    // language is in force. Passing the label through the one-argument overload first gives the
    // wording expected here.
    if (libelle == n.Nom()) {
      abrev = n.Abrev();
      return;
    }
  }
  abrev.clear();
}

std::string TXiPeriodeNotation::TraduireLibelle(const std::string& libelle) {
  const std::vector<std::string>& francais = NomsStandardsFrancais();
  for (size_t i = 0; i < std::size(kNomsStandards); ++i) {
    const std::string traduit = kNomsStandards[i].Nom();
    // An empty French text is skipped, since an empty label would otherwise match it and come back
    // as a standard name. Labels already in the current language match the first test and come
    // back unchanged.
    if (libelle == traduit || (!francais[i].empty() && libelle == francais[i])) return traduit;
  }
  return libelle;
}

}  // namespace kc
