#pragma once
// What the client session needs of the modules that own the two links (the
// data client and the controller's client) and of the application's windows.
// The modules and the windows come with the server mode; tests use fakes.
//   - IGestionClientDonnees: the data-client module (the link to the data
//     server, its refusal flag, the download of the published base);
//   - IGestionClientLicences: the controller's client module;
//   - IFenetresSessionClient: what the session asks of the application and
//     its windows (modification mode, closing the displayed base, the
//     controller login window, the refresh of the state display).
// Main thread only.

#include <functional>
#include <string>

#include "clientserver/orders/ConnexionClientServeur.h"
#include "core/base/DateTime.h"
#include "core/object/Interface.h"
#include "core/object/Progression.h"
#include "core/settings/ProduitNorvel.h"
#include "core/stream/Stream.h"

namespace kc {

class TNetBase;

// What the downloader of the published base is asked for: the product, a
// text, and the connected user's connection kind and two references.
struct TDemandeTelechargementBase {
  TypeProduitNorvel Produit = PNV_KC;
  std::string Texte;
  uint8_t GenreConnexion = 0;
  uint32_t Reference1 = 0;
  uint32_t Reference2 = 0;
};
// Fetches the base and the user parameters into the two streams (raises on
// failure).
using TTelechargementBase = std::function<void(IProgression* progression, const TDemandeTelechargementBase& demande,
                                               TStream& base, TStream& parametres)>;

struct IGestionClientDonnees : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{FADA6CE6-9B49-4606-B3B4-D9D130BA20F2}");
  // The link to the data server (owned by the module).
  virtual TNvClientDonnees* GetClient() = 0;
  virtual TDateTime GetDateFinSuspension() = 0;
  // The link's own event manager.
  virtual TGestionnaireInvocateursMultiples* GetGestionnaireEvenementsClient() = 0;
  virtual bool GetIndicateurComplementaire() = 0;
  // Set when the server refused the access or the link failed since the
  // last AutoriserReconnexion: no automatic retry.
  virtual bool GetAccesRefuse() = 0;
  virtual void AutoriserReconnexion() = 0;
  // Downloads the published base and reads it into `base`.
  virtual void ChargerBase(TNetBase* base, const TTelechargementBase& telecharger) = 0;
};

struct IGestionClientLicences : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{7BDD6A38-8B31-4D48-95A4-D918BC0A8204}");
  // The link to the controller (owned by the module).
  virtual TNvClient* GetClient() = 0;
  virtual TDateTime GetDateFinSuspension() = 0;
  virtual TGestionnaireInvocateursMultiples* GetGestionnaireEvenementsClient() = 0;
  virtual bool GetAccesRefuse() = 0;
  virtual void AutoriserReconnexion() = 0;
};

// The application and its windows as the client session sees them. Nothing
// is registered headless: every caller does without.
struct IFenetresSessionClient : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{3D9B62A4-1E7C-4F05-8B3A-C61F0D7E2958}");
  // Modification (true) or consultation; consultation ends the edit in progress.
  virtual void ChangerModeModification(bool modification) = 0;
  // Closes the displayed base, asking for confirmation when it holds changes.
  virtual bool FermerBaseAfficheeAvecConfirmation() = 0;
  virtual void MasquerFenetreLoginControleur() = 0;
  // Closes the controller login window with an OK result.
  virtual void FermerFenetreLoginControleur() = 0;
  // Enables the controller login window and its OK button again.
  virtual void ReactiverFenetreLoginControleur() = 0;
  // Refreshes the main window's display of the client state.
  virtual void RafraichirEtatClient() = 0;
};

}  // namespace kc
