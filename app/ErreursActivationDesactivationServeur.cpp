/*
 * Carries out the behaviour of the errors raised around putting a planning into service or out of
 * it: their transfer through a formatter, their display and the decision to retry. Each override
 * of the serialisation calls its parent first, so a stream holds the base exception's data, then
 * the title and flag, then the fields of the concrete class. The caller passes its check flags to
 * GererErreur, and a true answer means the request can be sent again with the flags as they now
 * stand. The declaration function registers the classes so that a reader can rebuild the right
 * one.
 */
#include "app/ErreursActivationDesactivationServeur.h"

#include "app/MessagesSimples.h"
#include "app/ServiceNTNorvel.h"

namespace kc {

// The order of writing is the format: Deserialiser has to read the same fields in the same order,
// so a field added here must be added there at the same place.
void EErreurActivationDesactivationServeur::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  EExceptionSerialisable::Serialiser(formateur, format);
  formateur->EcrireString(FTitre);
  formateur->EcrireBoolean(FRecuperable);
}

void EErreurActivationDesactivationServeur::Deserialiser(IFormatter* formateur,
                                                         TypeClasseFormatSerialisation format) {
  EExceptionSerialisable::Deserialiser(formateur, format);
  formateur->LireString(FTitre);
  formateur->LireBoolean(FRecuperable);
}

// Under a service the message goes through the variant with a delay, 10000 ms here, so that the
// call does not wait on a user who may not be there.
void EErreurActivationDesactivationServeur::AfficherMessage() const {
  if (TSingletonServiceNTNorvel::EstLance())
    AfficherMessageAvecDelai(Message(), FTitre, 10000, kmErreur, kbOk, 0, 0);
  else
    MessageErreurAvecTitre(Message(), FTitre);
}

// A recoverable error that reaches this default is not shown: the answer is false and neither flag
// changes, so telling the user is then left to the caller.
bool EErreurActivationDesactivationServeur::GererErreur(bool&, bool&) {
  if (!FRecuperable) AfficherMessage();
  return false;
}

// Goes through the direct parent, which inherits the title and flag writing; the two fields of
// this class therefore come last in the stream.
void EErreurMiseEnServiceEmplacementBaseInaproprie::Serialiser(IFormatter* formateur,
                                                               TypeClasseFormatSerialisation format) {
  EErreurRecuperableActivationServeur::Serialiser(formateur, format);
  formateur->EcrireString(FNomBase);
  formateur->EcrireBoolean(FDisqueReseau);
}

void EErreurMiseEnServiceEmplacementBaseInaproprie::Deserialiser(IFormatter* formateur,
                                                                 TypeClasseFormatSerialisation format) {
  EErreurRecuperableActivationServeur::Deserialiser(formateur, format);
  formateur->LireString(FNomBase);
  formateur->LireBoolean(FDisqueReseau);
}

// Clearing the flag goes with the true answer: a retry with the location check still on would meet
// the same error again. The clients flag is left alone, as it plays no part in an activation.
bool EErreurMiseEnServiceEmplacementBaseInaproprie::GererErreur(bool& verifierEmplacementBase, bool&) {
  AfficherMessage();
  verifierEmplacementBase = false;
  return true;
}

void EErreurArretMiseEnServiceClientsConnectes::Serialiser(IFormatter* formateur,
                                                           TypeClasseFormatSerialisation format) {
  EErreurRecuperableDesactivationServeur::Serialiser(formateur, format);
  formateur->EcrireString(FNomServeurDonnees);
}

void EErreurArretMiseEnServiceClientsConnectes::Deserialiser(IFormatter* formateur,
                                                             TypeClasseFormatSerialisation format) {
  EErreurRecuperableDesactivationServeur::Deserialiser(formateur, format);
  formateur->LireString(FNomServeurDonnees);
}

// Any answer other than mrYes, including a closed dialog, counts as a refusal and leaves the check
// in force.
bool EErreurArretMiseEnServiceClientsConnectes::GererErreur(bool&, bool& verifierClients) {
  if (MessageConfirmation(Message(), FTitre) != mrYes) return false;
  verifierClients = false;
  return true;
}

void DeclarerErreursActivationDesactivationServeur() {
  using E = EExceptionSerialisable;
  // Parents come before the classes derived from them; a new error class of the family needs its
  // own line here, after its parent's.
  E::DeclarerMetaInfoClasse<EErreurActivationDesactivationServeur>();
  E::DeclarerMetaInfoClasse<EErreurActivationServeur>();
  E::DeclarerMetaInfoClasse<EErreurDesactivationServeur>();
  E::DeclarerMetaInfoClasse<EErreurRecuperableActivationServeur>();
  E::DeclarerMetaInfoClasse<EErreurNonRecuperableActivationServeur>();
  E::DeclarerMetaInfoClasse<EErreurRecuperableDesactivationServeur>();
  E::DeclarerMetaInfoClasse<EErreurNonRecuperableDesactivationServeur>();
  E::DeclarerMetaInfoClasse<EErreurMiseEnServiceServeurDeconnecteDuControleur>();
  E::DeclarerMetaInfoClasse<EErreurMiseEnServiceMauvaisParamertesSauvegardeArchivage>();
  E::DeclarerMetaInfoClasse<EErreurMiseEnServiceEmplacementSauvegardeEnLectureSeule>();
  E::DeclarerMetaInfoClasse<EErreurMiseEnServiceEmplacementArchivageEnLectureSeule>();
  E::DeclarerMetaInfoClasse<EErreurMiseEnServiceBaseNonChargee>();
  E::DeclarerMetaInfoClasse<EErreurMiseEnServiceFichierInaccessible>();
  E::DeclarerMetaInfoClasse<EErreurMiseEnServiceBaseNonSauvee>();
  E::DeclarerMetaInfoClasse<EErreurMiseEnServiceFichiersBaseInvalides>();
  E::DeclarerMetaInfoClasse<EErreurMiseEnServiceFormatFichierInconnu>();
  E::DeclarerMetaInfoClasse<EErreurMiseEnServiceArchiveOuverte>();
  E::DeclarerMetaInfoClasse<EErreurMiseEnServiceMdPAdminNonValide>();
  E::DeclarerMetaInfoClasse<EErreurMiseEnServiceServiceNTPresent>();
  E::DeclarerMetaInfoClasse<EErreurMiseEnServiceServeurDonneesSansNomPublie>();
  E::DeclarerMetaInfoClasse<EErreurMiseEnServiceParametresSecuriteIncorrects>();
  E::DeclarerMetaInfoClasse<EErreurMiseEnServiceEmplacementBaseInaproprie>();
  E::DeclarerMetaInfoClasse<EErreurArretMiseEnServiceClientEnModeExclusif>();
  E::DeclarerMetaInfoClasse<EErreurArretMiseEnServiceClientsConnectes>();
}

}  // namespace kc
