/*
 * Hands out the default places by kind of resource and presents the four lists as table rows, one
 * for each distinct place. The row count and the row contents both rebuild the union through
 * Places, so the lists must not change between counting the rows and filling them.
 */
#include "model/ParametresIndispoParDefaut.h"

#include <algorithm>
#include <span>

namespace kc {

namespace {

bool Contient(const TTableauIntegerPartage& liste, int32_t place) {
  return std::find(liste.Valeurs().begin(), liste.Valeurs().end(), place) != liste.Valeurs().end();
}

}  // namespace

TTableauIntegerPartage TParametresIndispoParDefaut::GetIndispoParDefaut(TypeGenreRessource genre) {
  if (genre == TypeGenreRessource::Professeur) return FIndispoParDefautProfesseur;
  if (genre == TypeGenreRessource::Classe) return FIndispoParDefautClasse;
  return {};
}

TTableauIntegerPartage TParametresIndispoParDefaut::GetVoeuParDefaut(TypeGenreRessource genre) {
  if (genre == TypeGenreRessource::Professeur) return FVoeuParDefautProfesseur;
  if (genre == TypeGenreRessource::Classe) return FVoeuParDefautClasse;
  return {};
}

TypeEnsembleInteger TParametresIndispoParDefaut::Places() const {
  // A set, so a place held by several lists yields a single row, which lets PLACE serve as primary
  // key.
  TypeEnsembleInteger places;
  for (const auto* liste : {&FIndispoParDefautProfesseur, &FVoeuParDefautProfesseur, &FIndispoParDefautClasse,
                            &FVoeuParDefautClasse})
    places.Add(std::span<const int32_t>(liste->Valeurs()));
  return places;
}

bool TParametresIndispoParDefaut::DeclarerStructure(TAssociationStringObject* AStructures, TStructureTable* ATable) {
  // The parent declares the columns first; the key then looks up PLACE among them.
  const bool declaree = _TParametresIndispoParDefaut::DeclarerStructure(AStructures, ATable);
  ATable->SetContraintePK(std::make_unique<TStructureContraintePK>(
      "PK_KAL_PB_INDISPODEFAUT", std::vector<TStructureChamp*>{ATable->GetChampDepuisNom("PLACE")}));
  return declaree;
}

void TParametresIndispoParDefaut::RemplirEnregistrement(TLigneStructure* ALigne, int32_t ANumero) {
  const TypeEnsembleInteger places = Places();
  // Rows count from 1, the set from 0. With teachers unavailable at 3 and 5, teachers' wishes at 8
  // and classes unavailable at 5, row 2 is place 5 with both unavailable flags true and both wish
  // flags false.
  const int32_t n = std::max(ANumero, 1);
  if (n > places.Count()) return;
  const int32_t place = places[n - 1];
  Colonne(ALigne, "PLACE", place);
  Colonne(ALigne, "ENSEIGNANT_INDISPO", Contient(FIndispoParDefautProfesseur, place));
  Colonne(ALigne, "ENSEIGNANT_VOEU", Contient(FVoeuParDefautProfesseur, place));
  Colonne(ALigne, "PROMOTION_INDISPO", Contient(FIndispoParDefautClasse, place));
  Colonne(ALigne, "PROMOTION_VOEU", Contient(FVoeuParDefautClasse, place));
}

int32_t TParametresIndispoParDefaut::NombreEnregistrements() { return Places().Count(); }

}  // namespace kc
