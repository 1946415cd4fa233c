#pragma once
// Exclusive mode: a client of the data server may take the base alone to
// change it; meanwhile the other clients must not modify it, and when the
// exclusive client ends with validated changes they reload the base. The
// server also keeps an exclusive-mode lock.
//   - IConsultationEtatModeExclusif / IManipulationEtatModeExclusif: the
//     state as read and as changed (the commands of CommandesModeExclusif.h
//     change it when the server's notifications arrive);
//   - TGestionEtatModeExclusif: the state holder, which fires the two change
//     events on the application's event manager and owns its subscribers;
//     TGestionEtatModeExclusifClient: this program's variant, which knows its
//     own connection at the data server and resets on connection changes;
//   - TAbonneChangementModeExclusif: a subscriber to those events;
//     TAbonneChangementModeExclusifClientsKC: the reaction of this program
//     to another client's exclusive mode (consultation while it lasts, a
//     reload of the base after validated changes), deferred with
//     TTraitementSurChangementModeExclusifSubit while forms are open.
// Main thread only: the commands run in the order they are received.

#include <cstdint>
#include <memory>
#include <vector>

#include "clientserver/session/LoginClient.h"
#include "clientserver/session/MachineEtatClients.h"
#include "clientserver/session/ModulesClients.h"
#include "clientserver/session/TraitementDiffere.h"
#include "core/base/GenresConnexion.h"
#include "netbase/ListeNetBases.h"

namespace kc {

enum TypeActionExclusive : uint8_t { AE_ChangementManuelMode = 0, AE_ChangementConnexion = 1 };

enum TypeAbonnementChangementModeExclusif : uint8_t { ACME_ModeExclusif = 0, ACME_Verrou = 1 };
// A set of TypeAbonnementChangementModeExclusif (bit n for value n).
using TypeAbonnementsChangementModeExclusif = uint8_t;
constexpr TypeAbonnementsChangementModeExclusif Abonnements(TypeAbonnementChangementModeExclusif a) {
  return static_cast<TypeAbonnementsChangementModeExclusif>(1u << a);
}

// The exclusive mode of the server (genre GP_Serveur) or of a client changed.
struct TEvenementChangementModeExclusif
    : TTypeEvenement<void(bool modeExclusif, TypeGenreProcess genre, int32_t identConnexion, bool modificationsValidees,
                          TypeActionExclusive action, int32_t identClientDemandeur,
                          uint32_t identUtilisateurDemandeur)> {};
// The exclusive-mode lock changed.
struct TEvenementChangementVerrouModeExclusif
    : TTypeEvenement<void(bool verrouModeExclusif, TypeGenreProcess genre, int32_t identConnexion)> {};

// A lock held before the current one (a server keeps them; none here).
struct TypeInfosAncienVerrou {
  int32_t IdentConnexion = 0;
  uint32_t IdentUtilisateur = 0;
};
using TypeTableauInfosAnciensVerrous = std::vector<TypeInfosAncienVerrou>;

inline constexpr const char* kMsgPasDeGestionnaireModeExclusif =
    "Erreur interne : Pas de gestionnaire d'état du mode exclusif";
inline constexpr const char* kLieuNotificationVerrou = "TGestionEtatModeExclusif.NotifierVerrouModeExclusifModifie ()";

struct IConsultationEtatModeExclusif : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{19A0488E-871A-4A51-95C1-8135CB9E4BCD}");
  virtual bool EstModeExclusifServeur() = 0;
  // The second server's answers: always false in this program.
  virtual bool EstModeExclusifAutreServeur() = 0;
  virtual bool EstModeExclusifClient() = 0;
  virtual bool EstVerrouServeur() = 0;
  virtual bool EstVerrouAutreServeur() = 0;
  virtual bool EstVerrouClient() = 0;
  virtual TypeActionExclusive GetAction() = 0;
  virtual bool GetModificationsValidees() = 0;
  virtual int32_t GetIdentClientDemandeur() = 0;
  virtual uint32_t GetIdentUtilisateurDemandeur() = 0;
  // Frees the subscribers the holder owns.
  virtual void LibererAbonnes() = 0;
  virtual TypeTableauInfosAnciensVerrous GetAnciensVerrous() = 0;
  // When resuming is allowed: notifications on again and the current state
  // announced; answers whether resuming was allowed.
  virtual bool Reprendre() = 0;
};

struct IManipulationEtatModeExclusif : IConsultationEtatModeExclusif {
  static constexpr TGUID IID = TGUID::Parse("{FE9833B7-E6DB-4998-92D9-3CCF50C0B12D}");
  // Whether the change was accepted.
  virtual bool ChangerMode(bool valeur, TypeGenreProcess genre, int32_t identConnexion) = 0;
  virtual bool ChangerVerrou(bool valeur, TypeGenreProcess genre, int32_t identConnexion) = 0;
  virtual void SetAction(TypeActionExclusive action) = 0;
  virtual void SetModificationsValidees(bool valeur) = 0;
  virtual void SetIdentClientDemandeur(int32_t ident) = 0;
  virtual void SetIdentUtilisateurDemandeur(uint32_t ident) = 0;
  // Two operations that a server's holder uses; nothing here.
  virtual void Reserve7() = 0;
  virtual void Reserve8() = 0;
};

// The exclusive mode as a data server manages it (a server process only:
// never registered by this program). Told of every accepted change.
struct IGestionModeExclusifServeur : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{3C7E1A95-58D2-4B0F-9E63-A1D4F82B6C07}");
  virtual void ModeChange(bool valeur, TypeGenreProcess genre, int32_t identConnexion) = 0;
  virtual void VerrouChange(bool valeur, TypeGenreProcess genre, int32_t identConnexion) = 0;
  // After a client left exclusive mode: the locks follow the server's state.
  virtual void MettreAJourVerrous(int32_t identConnexion) = 0;
};

// The exception journal: records an exception with the place that caught it.
struct IJournalException : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{8F2D6B14-0A73-4E9C-B5D1-7C3E90A6F248}");
  virtual void JournaliserException(const std::exception& e, const std::string& lieu) = 0;
};

// A subscriber to the holder's events: its first handler to the mode's when
// ACME_ModeExclusif is in its set, its second to the lock's when ACME_Verrou
// is; unsubscribed on destruction. Both handlers do nothing here.
class TAbonneChangementModeExclusif {
 public:
  TAbonneChangementModeExclusif(TGestionnaireInvocateursMultiples* evenements,
                                TypeAbonnementsChangementModeExclusif abonnements);
  virtual ~TAbonneChangementModeExclusif();
  TAbonneChangementModeExclusif(const TAbonneChangementModeExclusif&) = delete;
  TAbonneChangementModeExclusif& operator=(const TAbonneChangementModeExclusif&) = delete;

  virtual void SurChangementModeExclusif(bool, TypeGenreProcess, int32_t, bool, TypeActionExclusive, int32_t,
                                         uint32_t) {}
  virtual void SurChangementVerrouModeExclusif(bool, TypeGenreProcess, int32_t) {}

  // Set by the holder that takes the subscriber (not counted: the holder
  // outlives what it owns).
  void SetConsultationEtatModeExclusif(IConsultationEtatModeExclusif* etat) { FConsultationEtatModeExclusif = etat; }
  IConsultationEtatModeExclusif* ConsultationEtatModeExclusif() const { return FConsultationEtatModeExclusif; }

 protected:
  TGestionnaireInvocateursMultiples* FGestionnaireEvenements;
  TypeAbonnementsChangementModeExclusif FTypeAbonnements;
  IConsultationEtatModeExclusif* FConsultationEtatModeExclusif = nullptr;
};

class TGestionEtatModeExclusif : public TImplemente<TObjetInterfacable, IManipulationEtatModeExclusif> {
 public:
  explicit TGestionEtatModeExclusif(TGestionnaireInvocateursMultiples* evenements);
  ~TGestionEtatModeExclusif() override;

  // ---- IConsultationEtatModeExclusif
  bool EstModeExclusifServeur() override { return FModeExclusifServeur; }
  bool EstModeExclusifAutreServeur() override { return false; }
  bool EstModeExclusifClient() override { return false; }
  bool EstVerrouServeur() override { return FVerrouServeur; }
  bool EstVerrouAutreServeur() override { return false; }
  bool EstVerrouClient() override { return false; }
  TypeActionExclusive GetAction() override { return FAction; }
  bool GetModificationsValidees() override { return FModificationsValidees; }
  int32_t GetIdentClientDemandeur() override { return FIdentClientDemandeur; }
  uint32_t GetIdentUtilisateurDemandeur() override { return FIdentUtilisateurDemandeur; }
  void LibererAbonnes() override { FAbonnes.clear(); }
  TypeTableauInfosAnciensVerrous GetAnciensVerrous() override { return {}; }
  bool Reprendre() override;

  // ---- IManipulationEtatModeExclusif
  // GP_Serveur: refused when unchanged or while the server's lock is set;
  // other kinds: refused here (the client variant accepts its own).
  bool ChangerMode(bool valeur, TypeGenreProcess genre, int32_t identConnexion) override;
  // GP_Serveur: accepted when the server's lock changes.
  bool ChangerVerrou(bool valeur, TypeGenreProcess genre, int32_t identConnexion) override;
  void SetAction(TypeActionExclusive action) override { FAction = action; }
  void SetModificationsValidees(bool valeur) override { FModificationsValidees = valeur; }
  void SetIdentClientDemandeur(int32_t ident) override { FIdentClientDemandeur = ident; }
  void SetIdentUtilisateurDemandeur(uint32_t ident) override { FIdentUtilisateurDemandeur = ident; }
  void Reserve7() override {}
  void Reserve8() override {}

  // Takes a subscriber and gives it this holder's consultation.
  void AjouterAbonne(std::unique_ptr<TAbonneChangementModeExclusif> abonne);
  // Notifications off until Reprendre, which is then allowed.
  void Suspendre();
  bool NotificationsSuspendues() const { return FNotificationsSuspendues; }
  TGestionnaireInvocateursMultiples* GestionnaireEvenements() const { return FGestionnaireEvenements; }

 protected:
  // Also answers IConsultationEtatModeExclusif, the base of its interface.
  bool ChercherInterface(const TGUID& iid, void** obj) override;
  // The kind's own acceptance and storage (the notification follows).
  virtual bool AccepterMode(bool valeur, TypeGenreProcess genre, int32_t identConnexion);
  virtual bool AccepterVerrou(bool valeur, TypeGenreProcess genre, int32_t identConnexion);
  // The current state announced again after a resume (nothing here).
  virtual void AnnoncerEtat() {}
  void NotifierModeExclusifModifie(bool valeur, TypeGenreProcess genre, int32_t identConnexion);
  void NotifierVerrouModeExclusifModifie(bool valeur, TypeGenreProcess genre, int32_t identConnexion);

  TGestionnaireInvocateursMultiples* FGestionnaireEvenements;
  std::vector<std::unique_ptr<TAbonneChangementModeExclusif>> FAbonnes;
  bool FNotificationsSuspendues = false;
  bool FReprisePossible = false;
  bool FModeExclusifServeur = false;
  bool FVerrouServeur = false;
  TypeActionExclusive FAction = AE_ChangementManuelMode;
  bool FModificationsValidees = false;
  int32_t FIdentClientDemandeur = 0;
  uint32_t FIdentUtilisateurDemandeur = 0;
};

// This program's holder: it knows its own connection at the data server
// (the data-client module's link) and starts suspended. Its four flags are
// cleared and notifications suspended when the data link's TCP activation
// changes, the connected clients change, the connection status becomes a
// request (above 2), this process's login ends without a granted status
// (above 2) or is cancelled; notifications are also suspended before an
// opened base closes (the list of bases' event 11).
class TGestionEtatModeExclusifClient : public TGestionEtatModeExclusif {
 public:
  // `abonne` (may be null) is owned from now on; the module and the login
  // manager may be null (their events are then not followed).
  TGestionEtatModeExclusifClient(TGestionnaireInvocateursMultiples* evenements,
                                 std::unique_ptr<TAbonneChangementModeExclusif> abonne,
                                 Intf<IGestionClientDonnees> clientDonnees, Intf<IGestionnaireLoginClient> login);
  ~TGestionEtatModeExclusifClient() override;

  bool EstModeExclusifClient() override { return FModeExclusifClient; }
  bool EstVerrouClient() override { return FVerrouClient; }

  // This client's connection identifier at the data server (0 without a link).
  int32_t IdentConnexionClient();

 protected:
  bool AccepterMode(bool valeur, TypeGenreProcess genre, int32_t identConnexion) override;
  bool AccepterVerrou(bool valeur, TypeGenreProcess genre, int32_t identConnexion) override;
  void AnnoncerEtat() override;

 private:
  void Reinitialiser();
  void SurActivationTcp(bool actif);
  void SurChangementsClientsConnectes();
  void SurChangementStatut(TypeStatutConnexion statut);
  void SurReponseLogin(bool client, int32_t, uint8_t, uint32_t, uint32_t, bool, TypeStatutConnexion,
                       TypeStatutConnexion statutObtenu, TypeResultatReponseLogin);
  void SurAnnulationLogin(bool client, int32_t identConnexion);
  void SurEvenementNetBase(TNetBase* base, TypeEvenementNetBase evenement);

  Intf<IGestionClientDonnees> FClientDonnees;
  Intf<IGestionnaireLoginClient> FLogin;
  // The managers subscribed to (kept: the module's link may change its own).
  TGestionnaireInvocateursMultiples* FEvenementsClient = nullptr;
  TGestionnaireInvocateursMultiples* FEvenementsLogin = nullptr;
  std::unique_ptr<TAbonneurEvenementListeNetBase> FAbonneListeBases;
  bool FModeExclusifClient = false;
  bool FVerrouClient = false;
};

class TTraitementSurChangementModeExclusifSubit;

// This program's reaction to the exclusive mode of another client, on the
// mode's event only. Ignored while the data link's TCP is down; this client's
// own request calls SurModeExclusifPropre. Otherwise the notification is
// copied, the closing pass ends the edit and closes the other forms: when it
// had something to do, a TTraitementSurChangementModeExclusifSubit is queued
// (next idle round), else the change applies at once. Entering: the edit
// ends, the user's modification right is remembered and the application
// goes to consultation; leaving: the modification mode comes back and,
// after validated changes, the state machine asks for the base again (27).
class TAbonneChangementModeExclusifClientsKC : public TAbonneChangementModeExclusif {
 public:
  TAbonneChangementModeExclusifClientsKC(TGestionnaireInvocateursMultiples* evenements,
                                         Intf<IGestionClientDonnees> clientDonnees,
                                         Intf<IMachineEtatClients> machine);
  ~TAbonneChangementModeExclusifClientsKC() override;

  void SurChangementModeExclusif(bool modeExclusif, TypeGenreProcess genre, int32_t identConnexion,
                                 bool modificationsValidees, TypeActionExclusive action, int32_t identClientDemandeur,
                                 uint32_t identUtilisateurDemandeur) override;
  // Applies the last notification copied.
  void AppliquerChangementModeExclusif();

  bool ChangementModeEnCours() const { return FChangementModeEnCours; }
  bool AncienModeModification() const { return FAncienModeModification; }

 protected:
  virtual void SurModeExclusifPropre() {}
  virtual void SurModeExclusifSubi(bool /*modeExclusif*/) {}

  Intf<IGestionClientDonnees> FGestionClient;
  Intf<IMachineEtatClients> FMachineAEtatsClient;
  bool FCMEModeExclusif = false;
  TypeGenreProcess FCMEGenreProcess = GP_Inconnu;
  int32_t FCMEIdentClient = 0;
  bool FCMEValider = false;
  TypeActionExclusive FCMEAction = AE_ChangementManuelMode;
  int32_t FCMEIdentClientDemandeur = 0;
  uint32_t FCMEIdentUtilisateurDemandeur = 0;
  bool FChangementModeEnCours = false;
  bool FAncienModeModification = false;

 private:
  friend class TTraitementSurChangementModeExclusifSubit;
  // The treatment queued and not yet run (told when the subscriber goes).
  Intf<ITraitementDiffere> FTraitementEnAttente;
  TTraitementSurChangementModeExclusifSubit* FTraitement = nullptr;
};

// The deferred application of a change: runs the subscriber's application
// when the subscriber still exists.
class TTraitementSurChangementModeExclusifSubit : public TTraitementDiffere {
 public:
  explicit TTraitementSurChangementModeExclusifSubit(TAbonneChangementModeExclusifClientsKC* abonne)
      : FAbonne(abonne) {}
  void Oublier() { FAbonne = nullptr; }

 protected:
  bool ExecuterTraitement() override;

 private:
  TAbonneChangementModeExclusifClientsKC* FAbonne;
};

// The registered holder, or null.
Intf<IConsultationEtatModeExclusif> ConsultationEtatModeExclusif();

// What the server mode's application makes: the product's reaction and the
// client holder on the application's event manager, registered under both
// interfaces (raises when a holder is registered already). Any of the
// collaborators may be null.
Intf<IManipulationEtatModeExclusif> EnregistrerEtatModeExclusifClient(TGestionnaireInvocateursMultiples* evenements,
                                                                      Intf<IGestionClientDonnees> clientDonnees,
                                                                      Intf<IGestionnaireLoginClient> login,
                                                                      Intf<IMachineEtatClients> machine);
// Removes both registrations (the holder goes with the last reference).
void RetirerEtatModeExclusifClient();

// The exception journal of the server mode: the place, the exception's class
// and its message written to the event journals (category "Interne",
// priority "Anomalie"); nothing when no journals are registered. Never raises.
class TJournalExceptionJournaux : public TImplemente<TObjetInterfacable, IJournalException> {
 public:
  TJournalExceptionJournaux() : TImplemente(true) {}
  void JournaliserException(const std::exception& e, const std::string& lieu) override;
};
// Registers one under IJournalException (replacing any); RetirerJournalException removes it.
void EnregistrerJournalException();
void RetirerJournalException();

}  // namespace kc
