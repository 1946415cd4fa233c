#pragma once
// The default unavailable and wished places of teachers and classes.

#include "app/EnsembleInteger.h"
#include "model/GenreRessource.h"
#include "model/ParametresIndispoParDefaut_blocs.h"

namespace kc {

class TParametresIndispoParDefaut : public _TParametresIndispoParDefaut {
 public:
  using _TParametresIndispoParDefaut::_TParametresIndispoParDefaut;

  // The teachers' list for Professeur, the classes' for Classe, the empty
  // array for any other genre.
  TTableauIntegerPartage GetIndispoParDefaut(TypeGenreRessource genre);
  TTableauIntegerPartage GetVoeuParDefaut(TypeGenreRessource genre);

  // The table with its primary key on the place.
  bool DeclarerStructure(TAssociationStringObject* AStructures, TStructureTable* ATable) override;
  // Row n (below 1: 1) describes the n-th place of the union of the four
  // lists, ascending: the place and whether each list holds it. A row
  // beyond the union fills nothing.
  void RemplirEnregistrement(TLigneStructure* ALigne, int32_t ANumero) override;
  // The places of the union.
  int32_t NombreEnregistrements() override;

 private:
  TypeEnsembleInteger Places() const;
};

}  // namespace kc
