/*
 * Finds a subject through the table's label and code index and makes it the current one, creating
 * it through the subject service when a label has no match. Both ways of succeeding leave the
 * table's cursor on the subject returned.
 */
#include "services/SupMatiere.h"

#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/MatieresPonderations.h"
#include "model/services/Matiere_idl.h"

namespace kc {

bool ChercherMatiereParCodeEtLibelle(TBaseXiKC* ABaseXi, const std::string& ACode, const std::string& ALibelle) {
  TXiMatiere* matieres = ABaseXi->XiMatiere();
  TypeMatiere cle;
  cle.CodeMatiere = ACode;
  cle.Libelle = ALibelle;
  const uint32_t numero = matieres->FIndexLibelleCode->ChercherNumero(cle, 0);
  // Not found: the cursor has not moved, so the current subject stays.
  return numero != 0 && matieres->Courant()->Acceder(numero);
}

uint32_t MatiereDeLibelle(TBaseXiKC* ABaseXi, const std::string& ALibelle, TColor ACouleur) {
  if (ALibelle.empty()) return 0;
  if (ChercherMatiereParCodeEtLibelle(ABaseXi, "", ALibelle)) return ABaseXi->XiMatiere()->Courant()->NumeroCourant();
  try {
    uint32_t cree = 0;
    // The service is looked up inside the try, so its absence ends as 0 just like a refused
    // creation.
    ServiceDeBaseRequis<IServiceMatiere>(ABaseXi, "IServiceMatiere")->Creer("", ALibelle, ACouleur, cree);
    if (cree == 0 || !ABaseXi->XiMatiere()->Courant()->Acceder(cree)) return 0;
    return cree;
  } catch (...) {
    // A refused creation names no subject.
    return 0;
  }
}

}  // namespace kc
