// The fixtures' tables are built and destroyed here, once, rather than in
// every test unit that uses them.

#include "tests/model/TablesAdministresEssai.h"

namespace essai {

TTablesAdministres::TTablesAdministres() {
  genres.Definir<TypeGenreAdministre>({groupes.get(), copies.get()});
  Declarer({groupes.get(), relationsMatieres.get(), liens.get(), protectionsRessources.get(),
            ressourcesMatieres.get(), historiques.get(), modeles.get(), protectionsCours.get(),
            protectionsModeles.get(), destinataires.get(), ressourcesHistoriques.get(), reponses.get(),
            sallesInitiales.get(), sousFamillesDemandes.get(), modelesFamilles.get(), urls.get(),
            urlsContenus.get(), oraux.get()});
}
TTablesAdministres::~TTablesAdministres() = default;

}  // namespace essai
