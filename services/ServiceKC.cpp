#include "services/ServiceKC.h"

#include "app/parametres/ParametresConnexion.h"
#include "core/base/Exception.h"
#include "model/BaseXiKC.h"

namespace kc {

const std::vector<TXiClientServeur_*>& TablesParGenre(const TBaseXi& base, const TTypeInfo* genre) {
  const std::vector<TXiClientServeur_*>* tables =
      base.AssociationsGenres() ? base.AssociationsGenres()->Tables(genre) : nullptr;
  if (!tables) throw Exception("Tables par genre non associées : " + genre->Nom);
  return *tables;
}

bool AdministreServeurDonneesCourant(TBaseXiKC* racine) {
  IGestionUtilisateurConnecte* utilisateur = racine ? racine->GestionUtilisateurConnecte() : nullptr;
  if (!utilisateur) return false;
  uint32_t serveur = 0;
  try {
    serveur = ServeurDonneesCourant();
  } catch (const Exception&) {
    return false;  // no users base: nobody administers the data server
  }
  return utilisateur->EstAdministrateurServeur(serveur);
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
