/*
 * Builds the error results that the storage exceptions carry, and looks up objects in a
 * formatter's context without raising for a missing key.
 */
#include "core/stream/ExceptionsNet.h"

#include "core/stream/Formatter.h"

namespace kc {

Intf<IResultat> NouvelleErreur(std::string message) {
  return Intf<IResultat>(static_cast<IResultat*>(static_cast<TResultat*>(Nouveau<TErreur>(std::move(message)))));
}

void AjouterErreurSous(Intf<IResultat>& erreurs, std::string_view entete, IResultat* erreur) {
  if (!erreur) return;
  // The heading is used only for the first error; later calls append to the existing node and
  // ignore entete.
  if (!erreurs) erreurs = NouvelleErreur(std::string(entete));
  erreurs->AjouterResultat(erreur);
}

EExceptionNet::EExceptionNet(const std::string& message) : EResultat(NouvelleErreur(message)) {}

TObjet* ChercherObjetContexte(IFormatter* formateur, const std::string& cle) {
  Intf<IInterface> contexte = formateur ? formateur->GetContexte() : nullptr;
  Intf<IContexteSerialisation> c = contexte ? contexte.Query<IContexteSerialisation>() : nullptr;
  if (!c) return nullptr;
  try {
    return c->GetObjet(cle);
  } catch (const EListError&) {
    return nullptr;
  }
}

}  // namespace kc
