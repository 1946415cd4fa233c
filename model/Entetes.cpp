/*
 * Sets the defaults of a new header and protects the principal one, whose recorded number blocks
 * its deletion until Vider resets it.
 */
#include "model/Entetes.h"

namespace kc {

void TXiEnteteCP::InitialiserArticle(TypeEnteteCP& record) {
  TXiEnteteCP_Base::InitialiserArticle(record);
  record.OrigineCreation = TypeOrigineCreationEntete::OCE_Utilisateur;
  record.AfficherLeLogo = true;
  record.TailleR = 84;
  record.TailleB = 84;
  record.AfficherLeTexte = true;
  record.Proportions = true;
  record.AffichageADroite = true;
  record.AffichageCadre = true;
  record.AutorisationTexte.fill(true);
  record.Height = {9, 9, 8, 8, 8};
  record.Style = {2, 2, 0, 1, 0};
  record.AlignementTexte = TypeAlignementTexte::at_Gauche;
}

bool TXiEnteteCP::PeutSupprimerArticle(uint32_t numero) {
  // With 0, no principal header is recorded yet and the base class alone decides.
  return (FNumeroEntetePrincipal == 0 || numero != FNumeroEntetePrincipal) &&
         TXiEnteteCP_Base::PeutSupprimerArticle(numero);
}

void TXiEnteteCP::Vider() {
  TXiEnteteCP_Base::Vider();
  FNumeroEntetePrincipal = 0;
}

}  // namespace kc
