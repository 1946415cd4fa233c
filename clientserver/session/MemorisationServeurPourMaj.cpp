/*
 * Links the login event to the update client's storage: the constructor subscribes
 * SurReponseLogin, the destructor removes the same pair, and a LoginOk answer passes the data
 * client's remote address and port on. The event manager is held as a plain pointer, so it must
 * outlive this object.
 */
#include "clientserver/session/MemorisationServeurPourMaj.h"

namespace kc {

TGestionMemorisationServeurPourMaj::TGestionMemorisationServeurPourMaj(
    Intf<IGestionClientDonnees> clientDonnees, Intf<IStockageConnexionServeurPourMaj> stockage,
    TGestionnaireInvocateursMultiples* evenements)
    : TImplemente(true), FClientDonnees(std::move(clientDonnees)), FStockage(std::move(stockage)),
      FEvenements(evenements) {
  if (FEvenements)
    FEvenements->GetInvocateurDe<TEvenementReponseLogin>()->Ajouter(
        {this, &TGestionMemorisationServeurPourMaj::SurReponseLogin});
}

TGestionMemorisationServeurPourMaj::~TGestionMemorisationServeurPourMaj() {
  if (FEvenements)
    FEvenements->GetInvocateurDe<TEvenementReponseLogin>()->Retirer(
        {this, &TGestionMemorisationServeurPourMaj::SurReponseLogin});
}

void TGestionMemorisationServeurPourMaj::SurReponseLogin(bool, int32_t, uint8_t, uint32_t, uint32_t, bool,
                                                         TypeStatutConnexion, TypeStatutConnexion,
                                                         TypeResultatReponseLogin resultat) {
  // A failed login, a missing module or an inactive link returns before Memoriser, so nothing is
  // written then.
  if (resultat != LoginOk || !FClientDonnees || !FStockage) return;
  TNvClientDonnees* client = FClientDonnees->GetClient();
  if (!client || !client->TcpActif()) return;
  FStockage->Memoriser(client->GetAdresseDistant(), client->GetPortTcpDistant());
}

}  // namespace kc
