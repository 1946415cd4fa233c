/*
 * Implements the subject, weighting and course typology tables, and the weighted duration of a
 * course. Weightings are fractions, indexed both as written and by their value, and
 * CalculerDureePonderee looks up two of them to weight the two parts of a duration. The weighting
 * and typology tables also remember their built-in articles, which are registered from outside and
 * forgotten when the table is emptied.
 */
#include "model/MatieresPonderations.h"

#include <cmath>

#include "app/langue/ChainesRessources.h"
#include "core/base/MethodesMathematique.h"

namespace kc {

// --- subjects

TXiMatiere_Base::TXiMatiere_Base(TXiCopieUtilisateur* copies) : FCopies(copies) {
  // Only the pair must be unique: two subjects may share a label if their codes differ.
  FIndexLibelleCode = DeclarerIndex(true, {"Libelle", "CodeMatiere"});
  FIndexCodeLibelle = DeclarerIndex(false, {"CodeMatiere", "Libelle"});
  FIndexNomComplet = DeclarerIndex(false, {"NomComplet", "Libelle", "CodeMatiere"});
  FIndexIdentifiant = DeclarerIndex(false, {"Identifiant"});
  FIndexProprietaire = DeclarerIndex(false, {"Proprietaire", "Libelle", "CodeMatiere"});
  FIndexCouleur = DeclarerIndex(false, {"CouleurMatiere", "Libelle", "CodeMatiere"});
}

void TXiMatiere_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  if (FCopies) DeclarerReferencement("Proprietaire", FCopies, true);
}

void TXiMatiere::InitialiserArticle(TypeMatiere& record) {
  TXiMatiere_Base::InitialiserArticle(record);
  record.EstPublie = true;
  if (FCopies) record.Proprietaire = FCopies->GetCopieUtilisateurCourant();
  record.CouleurMatiere = clGris;
}

std::vector<uint32_t> TXiMatiere::GetMatieresDuProprietaire(uint32_t proprietaire) {
  return FIndexProprietaire->ListeNumerosDe(&TypeMatiere::Proprietaire, proprietaire);
}

bool TXiMatiere::EstMatierePubliee(uint32_t numero) const {
  const TypeMatiere* m = Donnees(numero);
  return m && m->EstPublie;
}

std::string TXiMatiere::GetLibelleMatiere(uint32_t numero) const {
  const TypeMatiere* m = Donnees(numero);
  return m ? m->Libelle : std::string();
}

// --- weightings

double RatioPonderation(const TypePonderation& p) {
  // The cast comes before the division, so 1/2 gives 0.5 and not the 0 of an integer division.
  return p.Denominateur == 0 ? 0.0 : static_cast<double>(p.Numerateur) / p.Denominateur;
}

// A NaN would compare equal to everything, but RatioPonderation returns 0 for a zero denominator
// and so never yields one.
int32_t ComparerReels(double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); }

namespace {

// |ratio| <= 2^31, so the ratio times 1000 fits 64 bits; the default
// rounding mode sends halves to the even neighbour.
int64_t RatioArrondi(const TypePonderation& p) { return std::llrint(RatioPonderation(p) * 1000); }

int32_t ComparerParRatio(const void*, const void* a, const void* b, int32_t) {
  return ComparerRatios(*static_cast<const TypePonderation*>(a), *static_cast<const TypePonderation*>(b));
}
int32_t ComparerParRatioArrondi(const void*, const void* a, const void* b, int32_t) {
  return ComparerRatiosArrondis(*static_cast<const TypePonderation*>(a), *static_cast<const TypePonderation*>(b));
}

}  // namespace

int32_t ComparerRatios(const TypePonderation& a, const TypePonderation& b) {
  return ComparerReels(RatioPonderation(a), RatioPonderation(b));
}

// 1/16 gives 62.5, rounded to 62, and 31/500 gives 62 as well: equal here, but different for
// ComparerRatios.
int32_t ComparerRatiosArrondis(const TypePonderation& a, const TypePonderation& b) {
  const int64_t x = RatioArrondi(a), y = RatioArrondi(b);
  return x < y ? -1 : (x > y ? 1 : 0);
}

TXiPonderation_Base::TXiPonderation_Base() {
  // Uniqueness is on the fraction as written, so 1/1 and 60/60 can both exist. Their ratios are
  // equal, which is why the two ratio indexes are not unique.
  FIndexFraction = DeclarerIndex(true, {"Denominateur", "Numerateur"});
  FIndexRatio = DeclarerIndexAvecFonction(false, &ComparerParRatio, nullptr);
  FIndexRatioArrondi = DeclarerIndexAvecFonction(false, &ComparerParRatioArrondi, nullptr);
}

void TXiPonderation::InitialiserArticle(TypePonderation& record) {
  TXiPonderation_Base::InitialiserArticle(record);
  record.Numerateur = 1;
  record.Denominateur = 1;
}

bool TXiPonderation::PeutModifierArticle(uint32_t numero) {
  // The built-in weighting is refused first; the base table's own conditions still apply to the
  // others.
  return FInitiale.Autorise(numero) && TXiPonderation_Base::PeutModifierArticle(numero);
}

bool TXiPonderation::PeutSupprimerArticle(uint32_t numero) {
  return FInitiale.Autorise(numero) && TXiPonderation_Base::PeutSupprimerArticle(numero);
}

void TXiPonderation::Vider() {
  TXiPonderation_Base::Vider();
  // The remembered number belonged to an article that has just been removed; kept, it could
  // protect an unrelated one later.
  FInitiale.Vider();
}

namespace {

// Adds in 64 bits and keeps the low 32, so 2147483647 + 1 gives -2147483648 without a signed
// overflow.
int32_t Somme(int64_t a, int64_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a + b)); }

// A part of the duration weighted by a fraction; a denominator of 0 weighs
// it 0, the weighting's ratio (MulDiv would answer -1).
int32_t PartPonderee(int32_t part, const TypePonderation& p) {
  return p.Denominateur == 0 ? 0 : MulDiv(part, p.Numerateur, p.Denominateur);
}

}  // namespace

// With a duration of 120, counts 1 and 2, and weightings 1/1 and 1/2, the parts are 40 and 80,
// weighted to 40 and 40, and the result is 80.
int32_t CalculerDureePonderee(const TXiPonderation& ponderations, int32_t duree,
                              const TypeArgumentsDureePonderee& arguments) {
  if (duree == 0 || (arguments.Nombre1 == 0 && arguments.Nombre2 == 0)) return 0;
  const int32_t p1 = MulDiv(duree, arguments.Nombre1, Somme(arguments.Nombre1, arguments.Nombre2));
  // The second part is what remains, not a second rounded share, so the two parts add up to the
  // duration: 100 with counts 1 and 2 splits into 33 and 67.
  const int32_t p2 = Somme(duree, -int64_t{p1});
  const TypePonderation* a = ponderations.Donnees(arguments.NumeroPonderation1);
  const TypePonderation* b = ponderations.Donnees(arguments.NumeroPonderation2);
  // Both weightings must exist even when the count of one is 0.
  if (!a || !b) return 0;
  return Somme(PartPonderee(p1, *a), PartPonderee(p2, *b));
}

void InitialiserDureePonderee(TypeArgumentsDureePonderee& arguments) { arguments = TypeArgumentsDureePonderee{}; }

// --- course typologies

void TXiTypologieCours::InitialiserArticle(TypeTypologieCours& record) {
  TXiTypologieCours_Base::InitialiserArticle(record);
  record.Couleur = clBtnFace;
}

void TXiTypologieCours::Vider() {
  TXiTypologieCours_Base::Vider();
  FInitiales.Clear();
  FAucun = 0;
}

uint32_t TXiTypologieCours::GetTypologieParNom(const std::string& nom) {
  TypeTypologieCours cle;
  // The name is the index's only field, so the rest of the key can keep its defaults.
  cle.Nom = nom;
  return FIndexNom->ChercherNumero(cle);
}

bool TXiTypologieCours::EstTypologieAucun(uint32_t numero) const {
  const TypeTypologieCours* t = Donnees(numero);
  // Compares the stored name, not the translated label, so the answer depends neither on the
  // language nor on FAucun.
  return t && t->Nom == "Aucun";
}

std::string TXiTypologieCours::GetLibelleAucun() { return rs::TypologieCours_RS_Aucun1(); }

}  // namespace kc
