/*
 * Keeps the sites and the teacher statuses, finds the default record of each table, and works out
 * T2 and its ratio to T1 for a status. Default sites and protected statuses are refused before the
 * general checks of the base table run. The T2 figures build on one another: T2 feeds the ratio,
 * and the ratio feeds both the estimate from another T1 and the search for the closest status.
 */
#include "model/SitesStatuts.h"

#include <cmath>

namespace kc {

TXiSite::TXiSite() {
  FIndexNom = DeclarerIndex(true, {"Nom"});
  // Not unique, because all the sites that are not the default share the value false.
  FIndexParDefaut = DeclarerIndex(false, {"EstParDefaut"});
}

void TXiSite::InitialiserArticle(TypeSite& record) {
  record.Nom.clear();
  record.Couleur = clBtnFace;
  record.EstParDefaut = false;
}

bool TXiSite::PeutSupprimerArticle(uint32_t numero) {
  return !EstSiteParDefaut(numero) && TXiClientServeur::PeutSupprimerArticle(numero);
}

bool TXiSite::EstSiteParDefaut(uint32_t numero) const {
  const TypeSite* s = Donnees(numero);
  return s && s->EstParDefaut;
}

uint32_t TXiSite::GetSiteParDefaut(TypeGenreRessource genre) {
  if (genre == TypeGenreRessource::Groupe) return 0;
  TypeSite cle;
  cle.EstParDefaut = true;
  return FIndexParDefaut->ChercherNumero(cle);
}

std::string TXiSite::GetNom(uint32_t numero) const {
  const TypeSite* s = Donnees(numero);
  return s ? s->Nom : std::string();
}

TXiStatutProfesseur::TXiStatutProfesseur() {
  FIndexNom = DeclarerIndex(true, {"Nom"});
  FIndexDefaut = DeclarerIndex(false, {"Defaut"});
}

void TXiStatutProfesseur::InitialiserArticle(TypeStatutProfesseur& record) {
  TXiClientServeur::InitialiserArticle(record);
  record.QuotiteHebdomadaire = 2100;
  record.MaxT1ParSemaine = 0;
  record.MaxT1ParCycle = 0;
  record.DomaineApplication = TypeDomaine();
  // Added to a freshly emptied domain, so 1 to 41 is all it covers.
  record.DomaineApplication.AjouterIntervalle(1, 41);
}

bool TXiStatutProfesseur::PeutModifierArticle(uint32_t numero) {
  return FProteges.Autorise(numero) && TXiClientServeur::PeutModifierArticle(numero);
}

bool TXiStatutProfesseur::PeutSupprimerArticle(uint32_t numero) {
  return FProteges.Autorise(numero) && TXiClientServeur::PeutSupprimerArticle(numero);
}

void TXiStatutProfesseur::Vider() {
  TXiClientServeur::Vider();
  // The protected numbers go with the records they designate, so none is left to apply to a later
  // record.
  FProteges.Vider();
}

uint32_t TXiStatutProfesseur::GetStatutParDefaut() {
  TypeStatutProfesseur cle;
  cle.Defaut = true;
  return FIndexDefaut->ChercherNumero(cle);
}

namespace {
// Quotite - T1 - T3 - T2Forfait in 32-bit arithmetic that wraps, as stored
// values from any peer may be extreme (no undefined overflow).
int32_t T2(const TypeStatutProfesseur& s) {
  // The subtraction is done in 64 bits and the cast keeps the low 32: 100 - 60 - 10 - 5 gives 25,
  // while -2147483648 - 1 wraps to 2147483647.
  return static_cast<int32_t>(static_cast<int64_t>(s.Quotite) - s.T1 - s.T3 - s.T2Forfait);
}
}  // namespace

int32_t TXiStatutProfesseur::GetT2(uint32_t numero) const {
  TypeStatutProfesseur s;
  LireArticleExistant(numero, s);
  return T2(s);
}

double TXiStatutProfesseur::GetRatioT2T1(uint32_t numero) const {
  if (numero == 0) return 0;
  TypeStatutProfesseur s;
  LireArticleExistant(numero, s);
  // Besides avoiding a division by zero, this gives a negative T1 the ratio 0.
  if (s.T1 <= 0) return 0;
  return static_cast<double>(T2(s)) / s.T1;
}

int32_t TXiStatutProfesseur::GetT2DepuisT1(uint32_t numero, int32_t t1) const {
  // |ratio| <= 2^31 and |t1| <= 2^31: the product fits a 64-bit integer. The
  // default rounding mode rounds halves to the even neighbour; the result
  // keeps its low 32 bits.
  return static_cast<int32_t>(std::llrint(GetRatioT2T1(numero) * t1));
}

uint32_t TXiStatutProfesseur::GetStatutLePlusProche(double ratio) const {
  uint32_t meilleur = 0;
  // Starting from the ratio itself makes 0, no status, the candidate to beat. For 5000, a status
  // at 0.6 scales to 6000 and wins with a gap of 1000, but one at 1.2 has a gap of 7000 and is
  // passed over. A ratio of 0 or less therefore gives 0.
  double ecartMin = ratio;
  for (uint32_t n : Numeros()) {
    double ecart = std::fabs(GetRatioT2T1(n) * 10000 - ratio);
    // The strict comparison keeps the first status met when two are equally close.
    if (ecart < ecartMin) {
      meilleur = n;
      ecartMin = ecart;
      if (ecart == 0) break;
    }
  }
  return meilleur;
}

}  // namespace kc
