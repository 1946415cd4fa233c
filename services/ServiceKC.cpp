#include "services/ServiceKC.h"

#include "core/base/Exception.h"

namespace kc {

const std::vector<TXiClientServeur_*>& TablesParGenre(const TBaseXi& base, const TTypeInfo* genre) {
  const std::vector<TXiClientServeur_*>* tables =
      base.AssociationsGenres() ? base.AssociationsGenres()->Tables(genre) : nullptr;
  if (!tables) throw Exception("Tables par genre non associées : " + genre->Nom);
  return *tables;
}

TJournalisationOperationCours* GetJournalisationOperationCours(TBaseXi* base) {
  return base ? base->GetObjetParClasse<TJournalisationOperationCours>() : nullptr;
}

void JournaliserOperationCours(TBaseXi* base, int32_t genreOperation, bool flag, uint32_t numeroCours) {
  if (TJournalisationOperationCours* journal = GetJournalisationOperationCours(base))
    journal->JournaliserOperation(genreOperation, flag, numeroCours);
}

void JournaliserResultatOperationCours(TBaseXi* base, const std::string& texte, int32_t genre,
                                       uint32_t numeroCours) {
  if (TJournalisationOperationCours* journal = GetJournalisationOperationCours(base))
    journal->JournaliserResultat(texte, genre, numeroCours);
}

}  // namespace kc
