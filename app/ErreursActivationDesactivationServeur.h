#pragma once
// The errors a data server returns when asked to put a planning into service
// or out of it. All serialisable and declared by name, so that they are read
// back with their class (readers name EErreurActivationDesactivationServeur
// as the class they expect). Each carries a title and whether the request
// may be retried once a check is dropped (GererErreur).

#include <string>

#include "core/stream/ExceptionSerialisable.h"

namespace kc {

class EErreurActivationDesactivationServeur : public EExceptionSerialisable {
  KC_EXCEPTION(EErreurActivationDesactivationServeur, EExceptionSerialisable)

 public:
  EErreurActivationDesactivationServeur() = default;
  EErreurActivationDesactivationServeur(std::string message, std::string titre, bool recuperable)
      : EExceptionSerialisable(std::move(message)), FTitre(std::move(titre)), FRecuperable(recuperable) {}

  // The message, then the title and the flag.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

  // The handling of the error by whoever asked for the change. The two flags
  // are the checks of the activation context (the base's location) and of
  // the deactivation context (the connected clients); a handler may clear
  // one. True asks the caller to retry with the flags as changed. By
  // default a non-recoverable error shows its message; the answer is false.
  virtual bool GererErreur(bool& verifierEmplacementBase, bool& verifierClients);

  std::string FTitre;
  bool FRecuperable = false;

 protected:
  // An error message with the title; under a service, one that closes
  // itself after 10 s.
  void AfficherMessage() const;
};

#define KC_ERREUR_ACTIVATION(T, PARENT) \
  class T : public PARENT {             \
    KC_EXCEPTION(T, PARENT)             \
                                        \
   public:                              \
    using PARENT::PARENT;               \
  };

KC_ERREUR_ACTIVATION(EErreurActivationServeur, EErreurActivationDesactivationServeur)
KC_ERREUR_ACTIVATION(EErreurDesactivationServeur, EErreurActivationDesactivationServeur)

#define KC_ERREUR_ACTIVATION_GENRE(T, PARENT, RECUPERABLE)                                             \
  class T : public PARENT {                                                                            \
    KC_EXCEPTION(T, PARENT)                                                                            \
                                                                                                       \
   public:                                                                                             \
    T() { FRecuperable = RECUPERABLE; }                                                                \
    T(std::string titre, std::string message) : PARENT(std::move(message), std::move(titre), RECUPERABLE) {} \
  };

KC_ERREUR_ACTIVATION_GENRE(EErreurRecuperableActivationServeur, EErreurActivationServeur, true)
KC_ERREUR_ACTIVATION_GENRE(EErreurNonRecuperableActivationServeur, EErreurActivationServeur, false)
KC_ERREUR_ACTIVATION_GENRE(EErreurRecuperableDesactivationServeur, EErreurDesactivationServeur, true)
KC_ERREUR_ACTIVATION_GENRE(EErreurNonRecuperableDesactivationServeur, EErreurDesactivationServeur, false)

#undef KC_ERREUR_ACTIVATION_GENRE

KC_ERREUR_ACTIVATION(EErreurMiseEnServiceServeurDeconnecteDuControleur, EErreurNonRecuperableActivationServeur)
KC_ERREUR_ACTIVATION(EErreurMiseEnServiceMauvaisParamertesSauvegardeArchivage, EErreurNonRecuperableActivationServeur)
KC_ERREUR_ACTIVATION(EErreurMiseEnServiceEmplacementSauvegardeEnLectureSeule,
                     EErreurMiseEnServiceMauvaisParamertesSauvegardeArchivage)
KC_ERREUR_ACTIVATION(EErreurMiseEnServiceEmplacementArchivageEnLectureSeule,
                     EErreurMiseEnServiceMauvaisParamertesSauvegardeArchivage)
KC_ERREUR_ACTIVATION(EErreurMiseEnServiceBaseNonChargee, EErreurNonRecuperableActivationServeur)
KC_ERREUR_ACTIVATION(EErreurMiseEnServiceFichierInaccessible, EErreurNonRecuperableActivationServeur)
KC_ERREUR_ACTIVATION(EErreurMiseEnServiceBaseNonSauvee, EErreurNonRecuperableActivationServeur)
KC_ERREUR_ACTIVATION(EErreurMiseEnServiceFichiersBaseInvalides, EErreurNonRecuperableActivationServeur)
KC_ERREUR_ACTIVATION(EErreurMiseEnServiceFormatFichierInconnu, EErreurNonRecuperableActivationServeur)
KC_ERREUR_ACTIVATION(EErreurMiseEnServiceArchiveOuverte, EErreurNonRecuperableActivationServeur)
KC_ERREUR_ACTIVATION(EErreurMiseEnServiceMdPAdminNonValide, EErreurNonRecuperableActivationServeur)
KC_ERREUR_ACTIVATION(EErreurMiseEnServiceServiceNTPresent, EErreurNonRecuperableActivationServeur)
KC_ERREUR_ACTIVATION(EErreurMiseEnServiceServeurDonneesSansNomPublie, EErreurNonRecuperableActivationServeur)
KC_ERREUR_ACTIVATION(EErreurMiseEnServiceParametresSecuriteIncorrects, EErreurNonRecuperableActivationServeur)
KC_ERREUR_ACTIVATION(EErreurArretMiseEnServiceClientEnModeExclusif, EErreurNonRecuperableDesactivationServeur)

#undef KC_ERREUR_ACTIVATION

// The base's location does not suit a served base: retried without that check.
class EErreurMiseEnServiceEmplacementBaseInaproprie : public EErreurRecuperableActivationServeur {
  KC_EXCEPTION(EErreurMiseEnServiceEmplacementBaseInaproprie, EErreurRecuperableActivationServeur)

 public:
  using EErreurRecuperableActivationServeur::EErreurRecuperableActivationServeur;
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // Shows the message, clears the location check, answers true.
  bool GererErreur(bool& verifierEmplacementBase, bool& verifierClients) override;

  std::string FNomBase;
  bool FDisqueReseau = false;
};

// Clients are connected: the user is asked whether to stop all the same.
class EErreurArretMiseEnServiceClientsConnectes : public EErreurRecuperableDesactivationServeur {
  KC_EXCEPTION(EErreurArretMiseEnServiceClientsConnectes, EErreurRecuperableDesactivationServeur)

 public:
  using EErreurRecuperableDesactivationServeur::EErreurRecuperableDesactivationServeur;
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // Yes clears the clients check and answers true; No answers false.
  bool GererErreur(bool& verifierEmplacementBase, bool& verifierClients) override;

  std::string FNomServeurDonnees;
};

// Declares every class of the family by name, parents first.
void DeclarerErreursActivationDesactivationServeur();

}  // namespace kc
