/*
 * Gives the tables of establishment kinds, establishments and print formats their indexes,
 * references, defaults and deletion rules. An establishment refers to its kind and a print format
 * to an external file. Deletion goes through chained tests, in which one refusal is enough.
 */
#include "model/Etablissements.h"

#include "app/langue/ChainesRessources.h"
#include "model/FichiersExternes.h"

namespace kc {

std::string OrigineConstructionEnTexte(TypeOrigineConstruction origine) {
  switch (origine) {
    case TypeOrigineConstruction::OC_NouvelleBase: return "NouvelleBase";
    case TypeOrigineConstruction::OC_AUTRE: return "Autre";
  }
  // Serves values outside the enumeration. As the switch has no default label, a compiler can warn
  // about an enumerator it leaves out.
  return {};
}

// Rank 0, which InitialiserArticle gives a new establishment, reads "Principal"; from rank 2 on
// the text is empty.
std::string RangEtablissementEnTexte(uint32_t rang) {
  switch (rang) {
    case 0: return "Principal";
    case 1: return "Secondaire";
    default: return {};
  }
}

// --- kinds

bool TXiGenreEtablissement::PeutSupprimerArticle(uint32_t numero) {
  return SuppressionSiNonReference(*this, numero) && TXiGenreEtablissement_Base::PeutSupprimerArticle(numero);
}

// --- establishments

TXiEtablissement_Base::TXiEtablissement_Base(TXiGenreEtablissement* genres) : FGenres(genres) {
  FIndexRang = DeclarerIndex(false, {"RangEtablissement"});
  // Two establishments may not share a NumeroRNE, while ranks and kinds may repeat.
  FIndexRNE = DeclarerIndex(true, {"NumeroRNE"});
  FIndexGenre = DeclarerIndex(false, {"NumeroGenreEtablissement"});
}

void TXiEtablissement_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroGenreEtablissement", FGenres, true);
}

void TXiEtablissement::InitialiserArticle(TypeEtablissement& record) {
  TXiEtablissement_Base::InitialiserArticle(record);
  record.RangEtablissement = 0;
  record.Nom = GetNomParDefaut();
  record.NumeroGenreEtablissement = 0;
  record.Sensible = false;
  record.OrigineConstruction = TypeOrigineConstruction::OC_NouvelleBase;
}

bool TXiEtablissement::PeutSupprimerArticle(uint32_t numero) {
  // A refusal by FPrincipal ends the test before the base class is asked.
  return FPrincipal.Autorise(numero) && TXiEtablissement_Base::PeutSupprimerArticle(numero);
}

void TXiEtablissement::Vider() {
  TXiEtablissement_Base::Vider();
  // Without this, the protection would outlive the rows it was set for.
  FPrincipal.Vider();
}

std::vector<uint32_t> TXiEtablissement::GetEtablissementsDuRang(uint32_t rang) {
  return FIndexRang->ListeNumerosDe(&TypeEtablissement::RangEtablissement, rang);
}

std::vector<uint32_t> TXiEtablissement::GetEtablissementsDuGenre(uint32_t genre) {
  return FIndexGenre->ListeNumerosDe(&TypeEtablissement::NumeroGenreEtablissement, genre);
}

std::string TXiEtablissement::GetNomParDefaut() { return rs::Etablissement_RS_NomParDefaut(); }

// --- print formats

TXiFormatImpression_Base::TXiFormatImpression_Base(TXiFichierExterne* fichiers) : FFichiers(fichiers) {
  FIndexGenreNom = DeclarerIndex(true, {"GenreFormat", "NomDuFormat"});
  // The name closes the key so that two formats of one genre modified at the same moment do not
  // collide in this unique index.
  FIndexGenreDate = DeclarerIndex(true, {"GenreFormat", "!DateModification", "NomDuFormat"});
  FIndexFichier = DeclarerIndex(false, {"NumeroFichierExterne"});
}

void TXiFormatImpression_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroFichierExterne", FFichiers, false);
}

std::vector<uint32_t> TXiFormatImpression::GetFormatsDuGenre(TypeGenreFormatImpression genre) {
  // Both unique indexes start with GenreFormat; this one makes the list follow modification dates
  // rather than names.
  return FIndexGenreDate->ListeNumerosDe(&TypeFormatImpression::GenreFormat, genre);
}

std::string TXiFormatImpression::GetNomFichier(const std::string& nom, bool garderNom) {
  // Checked before either return, so a name kept unchanged is verified too. Otherwise "bulletin"
  // gives "bulletin.mimp".
  VerifierNomFichierSimple(nom);
  return garderNom ? nom : nom + ".mimp";
}

}  // namespace kc
