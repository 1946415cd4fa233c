/*
 * Carries a number and a text to the loopback server and back, so that a test can check a whole
 * exchange. The sending side writes the request and reads the reply; the server side reads the
 * request, executes it and writes the reply. The start-up functions at the end register the
 * classes this relies on.
 */
#include "peer/OrdreEchoBouclage.h"

#include "clientserver/InitialisationClientServeur.h"
#include "core/InitialisationCore.h"
#include "model/InitialisationModel.h"
#include "netbase/Commandes.h"
#include "peer/InterlocuteursBouclage.h"
#include "placement/InitialisationPlacement.h"

namespace kc {

void TOrdreEchoBouclage::EcrireRequete(IFormatter* formateur) {
  formateur->EcrireInteger(Nombre);
  formateur->EcrireString(Texte);
}

void TOrdreEchoBouclage::LireRequete(IFormatter* formateur) {
  formateur->LireInteger(Nombre);
  formateur->LireString(Texte);
}

void TOrdreEchoBouclage::EcrireReponse(IFormatter* formateur) {
  TOrdreReseau::EcrireReponse(formateur);
  formateur->EcrireInteger(EchoNombre);
  formateur->EcrireString(EchoTexte);
  formateur->EcrireInteger(EchoIdentConnexion);
}

void TOrdreEchoBouclage::LireReponse(IFormatter* formateur) {
  // The base part comes first, as in EcrireReponse; another order would misalign the fields read
  // after it.
  TOrdreReseau::LireReponse(formateur);
  formateur->LireInteger(EchoNombre);
  formateur->LireString(EchoTexte);
  formateur->LireInteger(EchoIdentConnexion);
}

void TOrdreEchoBouclage::Executer(Intf<IResultat>& resultat) {
  // No result object is produced: the answer travels in the echo fields.
  resultat = nullptr;
  EchoNombre = Nombre;
  EchoTexte = Texte;
  EchoIdentConnexion = FIdentConnexion;
}

void InitialiserUnitesBouclage() {
  TObjetSerialisable::GarantirMetaInfoClasse<TOrdreEchoBouclage>();
  InitialiserServicesBouclage();
}

void InitialiserUnitesProgrammeBouclage() {
  InitialiserUnitesCore();
  InitialiserUnitesModel();
  InitialiserUnitesClientServeur();
  InitialiserUnitesPlacement();
  InitialiserUnitesNetBase();
  InitialiserUnitesBouclage();
}

}  // namespace kc
