#include "webservice/PersonnesSvcW.h"

#include "app/langue/ChainesRessources.h"
#include "clientserver/DroitsUtilisateurCourant.h"

namespace kc {

std::string MessageAvecCle(std::string_view message, uint32_t cle) { return Format(message, {cle}); }

TCardinalDynArray TrierNumerosSelonIndex(TIndexComparaison_& index, const TCardinalDynArray& numeros) {
  return index.TrierNumerosArticles(numeros, false);
}

TypeLoginChiffre LoginDeTexte(std::string_view texte) {
  TypeLoginChiffre login;
  login.SetValeurEnClair(texte);
  return login;
}

TypeMotDePasseChiffre MotDePasseDeTexte(std::string_view texte) {
  TypeMotDePasseChiffre motDePasse;
  motDePasse.SetValeurEnClair(texte);
  return motDePasse;
}

void ModifierIdentifiantCASEnEtapes(const std::string& ancien, const std::string& nouveau,
                                    const std::function<bool(const TypeLoginChiffre&)>& ecrire,
                                    const std::string& messageEchec) {
  if (ancien == nouveau) return;
  // Each step's outcome is looked at: a person never loses the identifier
  // silently.
  if (!ecrire(LoginDeTexte(""))) RejeterOperation(messageEchec);
  if (ecrire(LoginDeTexte(nouveau))) return;
  if (!ecrire(LoginDeTexte(ancien)))
    RejeterOperation(messageEchec + "\r\n" + rs::SvcWPersonnes_RS_IdentifiantCASNonRetabli());
  RejeterOperation(messageEchec);
}

void ExigerAdministrateur(const std::string& messageEchec) {
  if (!UtilisateurAdministreServeurCourant())
    RejeterOperation(messageEchec + " : " + rs::SvcWPersonnes_RS_OperationReserveeAdministrateur());
}

}  // namespace kc
