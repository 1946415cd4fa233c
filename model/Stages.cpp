/*
 * Keeps the internships and the tables hanging on them: date ranges, links to benefits in kind,
 * and attached documents. The constructors declare the indexes, and each DeclarerReferencements
 * ties number fields to the tables they point into. Lookups in these tables go through those
 * indexes, with a key record or by the value of one field, and give back numbers rather than
 * records. TRequetesStage sits on top and reads internships and their date ranges together.
 */
#include "model/Stages.h"

#include "model/Eleves.h"
#include "model/Entreprises.h"
#include "model/FichiersExternes.h"
#include "model/Ressources.h"

namespace kc {

// --- internships

TXiStage_Base::TXiStage_Base(TParametresConfiguration* configuration, TXiEleve* eleves, TXiEntreprise* entreprises,
                             TXiMaitreDeStage* maitres, TXiRessource* ressources)
    : FConfiguration(configuration),
      FEleves(eleves),
      FEntreprises(entreprises),
      FMaitres(maitres),
      FRessources(ressources) {
  // Unique on the three together: a student can have several internships as long as the company or
  // the tutor differs.
  FIndexEtudiantEntrepriseMaitre = DeclarerIndex(true, {"NumeroEtudiant", "NumeroEntreprise", "NumeroMaitreDeStage"});
  FIndexEntreprise = DeclarerIndex(false, {"NumeroEntreprise"});
  FIndexMaitre = DeclarerIndex(false, {"NumeroMaitreDeStage"});
  FIndexEnseignantResponsable = DeclarerIndex(false, {"NumeroEnseignantResponsable"});
  FIndexEnseignantTuteur = DeclarerIndex(false, {"NumeroEnseignantTuteur"});
}

// The last argument goes with whether the number may stay 0: false for the student, which an
// internship must have, true for the company, the tutor and both teachers, which can be missing.
void TXiStage_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroEtudiant", FEleves, false);
  DeclarerReferencement("NumeroEntreprise", FEntreprises, true);
  DeclarerReferencement("NumeroMaitreDeStage", FMaitres, true);
  DeclarerReferencement("NumeroEnseignantResponsable", FRessources, true);
  DeclarerReferencement("NumeroEnseignantTuteur", FRessources, true);
}

void TXiStage::InitialiserArticle(TypeStage& record) {
  TXiStage_Base::InitialiserArticle(record);
  // Set after the base initialisation so that it has the last word on the currency; without a
  // configuration the currency is left as it was.
  if (FConfiguration) record.Devise = FConfiguration->GetDeviseCoutHoraire();
}

// --- date ranges

TXiDatesDeStage_Base::TXiDatesDeStage_Base(TXiStage* stages) : FStages(stages) {
  FIndexDateDebut = DeclarerIndex(false, {"DateDebut"});
  FIndexStage = DeclarerIndex(false, {"NumeroStage"});
}

void TXiDatesDeStage_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroStage", FStages, false);
}

std::vector<uint32_t> TXiDatesDeStage::GetDatesDuStage(uint32_t stage) {
  return FIndexStage->ListeNumerosDe(&TypeDatesDeStage::NumeroStage, stage);
}

// --- benefits in kind

uint32_t TXiAvantageEnNature::GetNumeroParLibelle(const std::string& libelle) {
  // A search key: only the field the index compares is filled, the others keep their defaults.
  TypeAvantageEnNature cle;
  cle.Libelle = libelle;
  return FIndexLibelle->ChercherNumero(cle);
}

TXiRelationStageAvantageEnNature_Base::TXiRelationStageAvantageEnNature_Base(TXiAvantageEnNature* avantages,
                                                                             TXiStage* stages)
    : FAvantages(avantages), FStages(stages) {
  // The internship comes first so that this index also serves the lookup by internship alone in
  // GetRelationsDuStage; no separate index exists for that. Swapping the two fields would break
  // it.
  FIndexStageAvantage = DeclarerIndex(true, {"NumeroStage", "NumeroAvantageEnNature"});
  FIndexAvantage = DeclarerIndex(false, {"NumeroAvantageEnNature"});
}

void TXiRelationStageAvantageEnNature_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroAvantageEnNature", FAvantages, false);
  DeclarerReferencement("NumeroStage", FStages, false);
}

uint32_t TXiRelationStageAvantageEnNature::ChercherRelation(uint32_t stage, uint32_t avantage) {
  TypeRelationStageAvantageEnNature cle;
  cle.NumeroStage = stage;
  cle.NumeroAvantageEnNature = avantage;
  return FIndexStageAvantage->ChercherNumero(cle);
}

std::vector<uint32_t> TXiRelationStageAvantageEnNature::GetRelationsDeLAvantage(uint32_t avantage) {
  return FIndexAvantage->ListeNumerosDe(&TypeRelationStageAvantageEnNature::NumeroAvantageEnNature, avantage);
}

std::vector<uint32_t> TXiRelationStageAvantageEnNature::GetRelationsDuStage(uint32_t stage) {
  return FIndexStageAvantage->ListeNumerosDe(&TypeRelationStageAvantageEnNature::NumeroStage, stage);
}

std::vector<uint32_t> TXiRelationStageAvantageEnNature::GetAvantagesDuStage(uint32_t stage) {
  std::vector<uint32_t> avantages;
  // Links of one internship follow each other in the index by benefit number, so the result is
  // ascending: links (7, 2) and (7, 5) give 2 then 5 for internship 7.
  for (uint32_t n : GetRelationsDuStage(stage)) avantages.push_back(Donnees(n)->NumeroAvantageEnNature);
  return avantages;
}

std::vector<uint32_t> TXiRelationStageAvantageEnNature::NumerosAvantagesDuStage(uint32_t stage) {
  return FAvantages->FIndexLibelle->TrierNumerosArticles(GetAvantagesDuStage(stage), false);
}

// --- documents

TXiDocumentDeStage_Base::TXiDocumentDeStage_Base(TXiFichierExterne* fichiers, TXiStage* stages)
    : FFichiers(fichiers), FStages(stages) {
  FIndexStage = DeclarerIndex(false, {"NumeroStage"});
  FIndexFichier = DeclarerIndex(false, {"NumeroFichierExterne"});
}

void TXiDocumentDeStage_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroFichierExterne", FFichiers, false);
  DeclarerReferencement("NumeroStage", FStages, false);
}

std::vector<uint32_t> TXiDocumentDeStage::GetDocumentsDuStage(uint32_t stage) {
  return FIndexStage->ListeNumerosDe(&TypeDocumentDeStage::NumeroStage, stage);
}

std::string TXiDocumentDeStage::GetCheminRelatif(uint32_t stage, const std::string& nomFichier) const {
  // The name comes from the client and ends up in a stored path.
  VerifierNomFichierSimple(nomFichier);
  TypeStage s;
  FStages->LireArticleExistant(stage, s);
  // Internship 12 and rapport.pdf give 12\rapport.pdf; the separator is a backslash whatever the
  // platform.
  return std::to_string(s.Ident) + "\\" + nomFichier;
}

// --- queries

TIntervalDatetimeDynArray TRequetesStage::GetIntervallesDuStage(uint32_t stage) {
  TypeListeIntervalDatetime liste;
  for (uint32_t n : FDates->GetDatesDuStage(stage)) {
    TypeDatesDeStage d;
    FDates->LireArticleExistant(n, d);
    liste.Append(CreerIntervalDateTime(d.DateDebut, d.DateFin));
  }
  return liste.Items();
}

std::vector<uint32_t> TRequetesStage::GetStagesDuMaitreDeStage(uint32_t maitre) {
  std::vector<uint32_t> stages;
  // Goes through every internship instead of using FIndexMaitre, so the result keeps the order of
  // GetNumerosArticles and the cost grows with the whole table.
  for (uint32_t n : FStages->GetNumerosArticles())
    if (FStages->Donnees(n)->NumeroMaitreDeStage == maitre) stages.push_back(n);
  return stages;
}

}  // namespace kc
