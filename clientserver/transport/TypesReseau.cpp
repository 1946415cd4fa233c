/*
 * Gives the display text of a connection status; both modification statuses share one text, and
 * any status without a case reads as still connecting.
 */
#include "clientserver/transport/TypesReseau.h"

#include "app/langue/ChainesRessources.h"

namespace kc {

std::string TexteStatutConnexion(TypeStatutConnexion statut) {
  switch (statut) {
    case AutoriseModif:
    case AutoriseModifRestreinte:
      return rs::TypesReseau_RS_ConnecteModification();
    case AutoriseConsult:
      return rs::TypesReseau_RS_ConnecteConsultation();
    default:
      return rs::TypesReseau_RS_ConnexionEnCours();
  }
}

}  // namespace kc
