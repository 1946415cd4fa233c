#pragma once
// The administration lock: while locked, the user must log in again before
// using the administration windows; it locks by itself after a delay without
// keyboard or mouse activity.
//   - TControleurActiviteUtilisateur: the inactivity countdown on the main
//     loop's clock; the graphical layer feeds it through SignalerActivite and
//     SignalerMouvementSouris. Its delay (180 s by default) is kept in the
//     application's XML settings, element "ControleurActiviteUtilisateur",
//     child "Delai" (seconds). TControleurActiviteUtilisateurVerrouillageIU
//     locks its lock on expiry, through a deferred treatment that waits until
//     the edit in progress is over and the other forms are closed.
//   - TVerrouillageAdmin: the lock state and the notification of its changes;
//   - TVerrouillageApplicationKC: the product's lock, also IUtilisateurConnecte:
//     giving it a connected user unlocks, clearing the user locks.
// The lock button, its countdown panel and its delay menu belong to the
// graphical layer; TexteDelaiRestant gives the panel's text. Main thread only.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/Dossiers.h"
#include "clientserver/transport/Minuterie.h"
#include "core/base/DateTime.h"
#include "core/crypto/LoginChiffre.h"
#include "core/object/ObjetInterfacable.h"
#include "core/rpc/InvocateurMultiple.h"

namespace kc {

inline constexpr const char* kSectionControleurActivite = "ControleurActiviteUtilisateur";
inline constexpr int32_t kDelaiVerrouillageParDefaut = 180;

// The delay menu's choices (seconds, caption), in increasing order.
const std::vector<std::pair<int32_t, std::string>>& ChoixDelaisVerrouillage();

struct IControleurActiviteUtilisateur : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{86D044D6-FE7E-4514-A3D7-0A88B8DB5A63}");
  virtual void Arreter() = 0;
  // Delay 0 stops; otherwise the countdown (re)starts unless it runs.
  virtual void Demarrer() = 0;
  // Stores and saves the delay.
  virtual void SetDelai(int32_t secondes) = 0;
  virtual bool EstActif() = 0;
  virtual int32_t GetDelai() = 0;
  virtual void InitialiserDelaiParDefaut() = 0;
  virtual TDateTime GetEcheance() = 0;
  // Activity seen by the graphical layer (key, mouse button, wheel):
  // restarts a running countdown.
  virtual void SignalerActivite() = 0;
  // A mouse move counts while the application is active and when the
  // position changed.
  virtual void SignalerMouvementSouris(int16_t x, int16_t y, bool applicationActive) = 0;
};

class TControleurActiviteUtilisateur : public TImplemente<TObjetInterfacable, IControleurActiviteUtilisateur> {
 public:
  // delai 0: the default 180; then the saved delay, when it is an integer.
  // `parametres` may be null (nothing read or saved).
  TControleurActiviteUtilisateur(Intf<IPersistanceParametresApplicatif> parametres, int32_t delai);

  void Arreter() override;
  void Demarrer() override;
  void SetDelai(int32_t secondes) override;
  bool EstActif() override { return FTimer.Actif(); }
  int32_t GetDelai() override { return FDelai; }
  void InitialiserDelaiParDefaut() override { FDelai = kDelaiVerrouillageParDefaut; }
  TDateTime GetEcheance() override { return FEcheance; }
  void SignalerActivite() override;
  void SignalerMouvementSouris(int16_t x, int16_t y, bool applicationActive) override;

 protected:
  // The action on expiry: nothing here.
  virtual void SurInactivite() {}

 private:
  void Relancer();
  void SurExpiration();

  Intf<IPersistanceParametresApplicatif> FParametres;
  int32_t FDelai = kDelaiVerrouillageParDefaut;
  TMinuterie FTimer;
  TDateTime FEcheance;
  int16_t FSourisX = -1, FSourisY = -1;
};

// The current date and time on the main loop's clock (what a test advanced included).
TDateTime MaintenantBoucle();

class TVerrouillageAdmin;

// The variant that locks its lock on expiry (the lock owns it).
class TControleurActiviteUtilisateurVerrouillageIU : public TControleurActiviteUtilisateur {
 public:
  TControleurActiviteUtilisateurVerrouillageIU(Intf<IPersistanceParametresApplicatif> parametres, int32_t delai,
                                               TVerrouillageAdmin* verrou, Intf<IInterface> fichePrincipale)
      : TControleurActiviteUtilisateur(std::move(parametres), delai),
        FVerrou(verrou),
        FFichePrincipale(std::move(fichePrincipale)) {}

 protected:
  // Queues the lock in the deferred-work manager (locks at once without one).
  void SurInactivite() override;

 private:
  TVerrouillageAdmin* FVerrou;
  Intf<IInterface> FFichePrincipale;
};

// Notification of a change of the lock: the new state.
struct TEvenementNotificationChangementVerrouillageIU : TTypeEvenement<void(bool verrou)> {};

struct IVerrouillageAdministrationAuthentification : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{93865882-AA0F-4021-8D62-758556098E53}");
  virtual bool EstVerrouille() = 0;
  // Nothing when unchanged; otherwise the flag, the activity controller
  // stopped (locked) or started (unlocked), then the subscribers told, even
  // when stopping or starting raised.
  virtual void SetVerrouille(bool verrou) = 0;
  // Locks silently, stops the controller, tells the subscribers true.
  virtual void Verrouiller() = 0;
  virtual int32_t GetDelai() = 0;
  // Stores, saves and restarts the countdown.
  virtual void SetDelai(int32_t secondes) = 0;
  virtual void ActiverControle(bool actif) = 0;
  virtual TDateTime GetEcheance() = 0;
  virtual Intf<IInvocateurMultiple<TEvenementNotificationChangementVerrouillageIU::Methode>>
  GetInvocateurNotification() = 0;
};

struct IUtilisateurConnecte : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{B0827ACD-6473-46D7-BD00-B65AE3759E1F}");
  // The users-table article number of the remembered user; 0 when none.
  virtual uint32_t GetNumeroUtilisateur() = 0;
  // Remembers that article's user; locks when there is none, else unlocks.
  virtual void SetNumeroUtilisateur(uint32_t numero) = 0;
  // The remembered user's login from the users table (empty when none).
  virtual void GetLogin(TypeLoginChiffre& login) = 0;
};

class TVerrouillageAdmin : public TImplemente<TObjetInterfacable, IVerrouillageAdministrationAuthentification> {
 public:
  // Without a controller, its own: a TControleurActiviteUtilisateurVerrouillageIU
  // over the same settings, with delay 0, locking this lock once the edit in
  // progress is over and the forms other than `fichePrincipale` are closed.
  // Starts unlocked.
  TVerrouillageAdmin(Intf<IPersistanceParametresApplicatif> parametres,
                     Intf<IControleurActiviteUtilisateur> controleur = nullptr,
                     Intf<IInterface> fichePrincipale = nullptr);
  ~TVerrouillageAdmin() override;

  bool EstVerrouille() override { return FVerrou; }
  void SetVerrouille(bool verrou) override;
  void Verrouiller() override;
  int32_t GetDelai() override { return FControleur->GetDelai(); }
  void SetDelai(int32_t secondes) override;
  void ActiverControle(bool actif) override;
  TDateTime GetEcheance() override { return FControleur->GetEcheance(); }
  Intf<IInvocateurMultiple<TEvenementNotificationChangementVerrouillageIU::Methode>> GetInvocateurNotification()
      override {
    return FEvenements.GetInvocateurDe<TEvenementNotificationChangementVerrouillageIU>();
  }
  virtual bool EstVerrouillePourControle() { return FVerrou; }
  const Intf<IControleurActiviteUtilisateur>& Controleur() const { return FControleur; }

 protected:
  // The state; silent: no notification.
  virtual void SetEtatVerrou(bool verrou, bool silencieux);
  void Notifier(bool verrou);

 private:
  Intf<IControleurActiviteUtilisateur> FControleur;
  TGestionnaireInvocateursMultiples FEvenements;
  bool FVerrou = false;
};

class TVerrouillageApplicationKC : public TImplemente<TVerrouillageAdmin, IUtilisateurConnecte> {
 public:
  using TImplemente::TImplemente;
  uint32_t GetNumeroUtilisateur() override;
  void SetNumeroUtilisateur(uint32_t numero) override;
  void GetLogin(TypeLoginChiffre& login) override;
  uint32_t IdentUtilisateur() const { return FIdentUtilisateur; }

 private:
  uint32_t FIdentUtilisateur = 0;
};

// The panel's text: "off" when locked or when the countdown does not run;
// else the time left, under one hour as 04'59'', from one hour on as hh:nn.
std::string TexteDelaiRestant(bool verrouille, bool actif, TDateTime echeance, TDateTime maintenant);

}  // namespace kc
