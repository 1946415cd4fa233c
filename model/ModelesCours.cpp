/*
 * Sets up the course model and part link tables and answers questions over them. The constructors
 * declare the indexes through which the later lookups search, instead of scanning rows. A new
 * course model takes its defaults from whichever neighbouring tables are present. A link is stored
 * in one direction, so a question about both ends is asked once each way; TRequetesLiensPartie
 * adds the comparison of parent resources and the search for common weeks.
 */
#include "model/ModelesCours.h"

#include <algorithm>

#include "core/xi/Listes.h"
#include "model/ParcoursIndex.h"

namespace kc {

// --- course models

TXiModeleCours_Base::TXiModeleCours_Base(TParametresTemps* temps, TXiCopieUtilisateur* copies,
                                         TXiPonderation* ponderations, TXiSite* sites, TXiTypologieCours* typologies)
    : FTemps(temps), FCopies(copies), FPonderations(ponderations), FSites(sites), FTypologies(typologies) {
  // The flag true makes the index unique, so two models cannot share a name; the other indexes
  // here accept repeated keys.
  FIndexNom = DeclarerIndex(true, {"Nom"});
  FIndexProprietaire = DeclarerIndex(false, {"ProprietaireModele"});
  FIndexPonderationApresApport = DeclarerIndex(false, {"NumeroPonderationApresApport"});
  FIndexPonderationAvantApport = DeclarerIndex(false, {"NumeroPonderationAvantApport"});
  FIndexSite = DeclarerIndex(false, {"NumeroSite"});
  FIndexTypologie = DeclarerIndex(false, {"NumeroTypologie"});
}

void TXiModeleCours_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  if (FCopies) DeclarerReferencement("ProprietaireModele", FCopies, true);
  if (FPonderations) {
    DeclarerReferencement("NumeroPonderationApresApport", FPonderations, false);
    DeclarerReferencement("NumeroPonderationAvantApport", FPonderations, false);
  }
  if (FSites) DeclarerReferencement("NumeroSite", FSites, true);
  if (FTypologies) DeclarerReferencement("NumeroTypologie", FTypologies, false);
}

std::vector<uint32_t> TXiModeleCours_Base::GetModelesDeProprietaire(uint32_t proprietaire) {
  return FIndexProprietaire->ListeNumerosDe(&TypeModeleCours::ProprietaireModele, proprietaire);
}

std::vector<uint32_t> TXiModeleCours_Base::GetModelesDeTypologie(uint32_t typologie) {
  return FIndexTypologie->ListeNumerosDe(&TypeModeleCours::NumeroTypologie, typologie);
}

// The base fills the record first and the lines below replace some of its values; in the other
// order the base could overwrite these defaults.
void TXiModeleCours::InitialiserArticle(TypeModeleCours& record) {
  TXiModeleCours_Base::InitialiserArticle(record);
  if (FCopies) record.ProprietaireModele = FCopies->GetCopieUtilisateurCourant();
  // GetDureeParDefaut reads FTemps without testing it, so the test has to be made here; a direct
  // caller needs the same condition.
  if (FTemps) record.Duree = GetDureeParDefaut();
  if (FTypologies) record.NumeroTypologie = FTypologies->GetTypologieAucun();
  if (FPonderations) {
    record.NumeroPonderationAvantApport = FPonderations->GetPonderationInitiale();
    record.NumeroPonderationApresApport = FPonderations->GetPonderationInitiale();
  }
  if (FSites) record.NumeroSite = FSites->GetSiteParDefaut(static_cast<TypeGenreRessource>(0));
  record.Effectif = 0;
  record.Memo.clear();
  record.CoursMobile = false;
  record.Fractionnement = TypeGenreFractionnement::NonFractionnable;
  record.StatutExportationCarnelis = TypeStatusExportationCarnelis::SCR_ExporterNotation;
}

uint32_t TXiModeleCours::GetPremierModeleDeTypologie(uint32_t typologie) {
  const std::vector<uint32_t> modeles = GetModelesDeTypologie(typologie);
  return modeles.empty() ? 0 : modeles.front();
}

int32_t TXiModeleCours::GetDureeParDefaut() {
  // With 4 places per hour the result is 8. The doubling is done in 64 bits, so it cannot overflow
  // before the cast.
  if (const int32_t parHeure = FTemps->GetPlacesParHeure(); parHeure != 0)
    return static_cast<int32_t>(2 * int64_t{parHeure});
  // Places of more than an hour: the places of two hours, rounded down,
  // never less than one place.
  const int64_t heures = FTemps->GetHeuresParJour();
  if (heures <= 0) return 1;
  // Multiplying first keeps precision: 5 places over 10 hours give 10 / 10 = 1, where 5 / 10 would
  // already be 0. With 3 places, 6 / 10 gives 0, which the maximum raises to 1.
  return static_cast<int32_t>(std::max<int64_t>(1, 2 * int64_t{FTemps->GetPlacesParJour()} / heures));
}

// --- links between partition parts

TXiLiensPartie_Base::TXiLiensPartie_Base(TXiRessource* ressources) : FRessources(ressources) {
  // Unique for the ordered pair: (3, 7) can be stored once, but (7, 3) is another key and may
  // exist beside it.
  FIndex12 = DeclarerIndex(true, {"NumeroRessource1", "NumeroRessource2"});
  FIndex21 = DeclarerIndex(false, {"NumeroRessource2", "NumeroRessource1"});
}

void TXiLiensPartie_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroRessource1", FRessources, false);
  DeclarerReferencement("NumeroRessource2", FRessources, false);
}

uint32_t TXiLiensPartie_Base::GetLienOrdonne(uint32_t partie1, uint32_t partie2) {
  // The probe is filled by position, Ident then the two parts, so it depends on the field order of
  // TypeLiensPartie.
  return FIndex12->ChercherNumero(TypeLiensPartie{0, partie1, partie2});
}

uint32_t TXiLiensPartie_Base::GetLien(uint32_t partieA, uint32_t partieB) {
  // The given order is tried first. If both (3, 7) and (7, 3) are stored, GetLien(3, 7) and
  // GetLien(7, 3) therefore return different links.
  const uint32_t lien = GetLienOrdonne(partieA, partieB);
  return lien != 0 ? lien : GetLienOrdonne(partieB, partieA);
}

std::vector<uint32_t> TXiLiensPartie_Base::GetLiensDePremier(uint32_t partie) {
  return FIndex12->ListeNumerosDe(&TypeLiensPartie::NumeroRessource1, partie);
}

// The first loop takes partners from links where the part comes first, the second from those where
// it comes second. With links (3, 7) and (9, 3), part 3 gives 7 and 9; a partner linked both ways
// is kept once.
std::vector<uint32_t> TXiLiensPartie_Base::GetPartiesLiees(uint32_t partie) {
  TypeEnsembleCardinal r;
  for (uint32_t n : GetLiensDePremier(partie)) r.Add(Donnees(n)->NumeroRessource2);
  for (uint32_t n : FIndex21->ListeNumerosDe(&TypeLiensPartie::NumeroRessource2, partie))
    r.Add(Donnees(n)->NumeroRessource1);
  return r.Items();
}

// Collects the numbers of the links themselves, where GetPartiesLiees collects the parts at the
// other end.
std::vector<uint32_t> TXiLiensPartie_Base::GetRessourcesLiees(uint32_t partie) {
  TypeEnsembleCardinal r;
  for (uint32_t n : GetLiensDePremier(partie)) r.Add(n);
  for (uint32_t n : FIndex21->ListeNumerosDe(&TypeLiensPartie::NumeroRessource2, partie)) r.Add(n);
  return r.Items();
}

bool TRequetesLiensPartie::LienEntreClassesDifferentes(uint32_t lien) {
  TypeLiensPartie l;
  FLiens->LireArticle(lien, l);  // a missing link reads as the empty record
  // For a missing link both numbers are 0, so the same parent is asked for twice and the
  // comparison gives False.
  return FRequetesRessources->GetRessourceParente(l.NumeroRessource1) !=
         FRequetesRessources->GetRessourceParente(l.NumeroRessource2);
}

TypeDomaine TRequetesLiensPartie::GetDomaineDansIntervalles(const TIntervalDatetimeDynArray& intervalles, int jourA,
                                                            int jourB) {
  TypeDomaine d;
  if (intervalles.empty()) return d;
  const TDateTime premiere = FTemps->GetPremiereDate();
  for (int semaine = 1; semaine <= 52; ++semaine) {
    const TDateTime a = TJourKC::DateDuJourKCEtDeLaSemaineNumero(jourA, semaine, premiere);
    const TDateTime b = TJourKC::DateDuJourKCEtDeLaSemaineNumero(jourB, semaine, premiere);
    // Both dates must be covered: if the intervals reach day A of week 3 but not day B, week 3 is
    // left out.
    if (IntervallesContiennent(intervalles, a) && IntervallesContiennent(intervalles, b)) d.AjouterSemaine(semaine);
  }
  return d;
}

}  // namespace kc
