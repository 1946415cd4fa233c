#pragma once
// TServeurDonneesBouclage: a data server of our own, on loopback, so that the
// client side of the protocol can be tested end to end. It runs in the
// program ServeurDonneesBouclage or in a test's process, on the main loop
// (a synchronous wait of the client under test lets it run).
//   - Handshake: on accept, CM_ENVOYER_IDENT_CONNEXION with the record
//     (0, C, S, 0) addressed (C, GE_Unique), C the connection's ident and S
//     the data-server ident; the client's announcement (order 6) is read
//     and answered with the server's, in XML (GP_Serveur, PNV_KC, the
//     client's version and country, S...), which OnRemplirInfosHostServeur
//     may change.
//   - Network orders (0x70003): read with the order classes, played by the
//     hook of their class or executed (ExecuterOrdre), answered (0x70004)
//     under the class name when a reply is expected; a failure (unreadable
//     or unregistered class, exception) is answered with a
//     TOrdreDeclencherException. Orders are handled in arrival order, so the
//     replies leave first in, first out.
//   - Base changes pushed as the data server pushes them: "MP" commands in a
//     network notification.
//   - Hooks for tests, the arrivals' record and a journal (one line per
//     connection, order and reply).
// It shares the process's extension registry with a client under test: it
// registers nothing there, and the orders whose execution would look there
// are played by hooks. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "clientserver/orders/OrdresReseau.h"
#include "core/stream/Parametres.h"
#include "peer/CommunicationTcpServeurBouclage.h"
#include "peer/InterlocuteursBouclage.h"

namespace kc {

// What follows an order played by a hook.
enum class TSuiteOrdre : uint8_t {
  Repondre,  // the reply leaves when one is expected
  Retenir,   // no reply
  Fermer,    // no reply; the connection is closed
};

// Plays an order in place of its execution: may fill its reply fields, or
// raise an Exception (answered with a TOrdreDeclencherException when a reply
// is expected).
using TCrochetOrdre = std::function<TSuiteOrdre(TOrdreReseau& ordre, int32_t identConnexion)>;

// What arrived on a connection: the format byte of each frame, and each
// order (its id; for 0x70003 the class read and the block's bytes, or the
// block's name alone when the order did not read; for 0x70004 the reply's
// class name and bytes).
struct TArriveeBouclage {
  uint32_t Ordre = 0;
  std::string Classe;
  std::vector<uint8_t> Octets;
};
struct TArriveesConnexion {
  std::vector<uint8_t> Formats;
  std::vector<TArriveeBouclage> Ordres;
};

class TServeurDonneesBouclage : public TCommunicationTcpServeurBouclage {
 public:
  // The client's default port.
  static constexpr uint16_t kPortParDefaut = 49300;

  // S is the data-server ident, never 0 (raises).
  explicit TServeurDonneesBouclage(uint32_t identServeurDonnees = 1);
  ~TServeurDonneesBouclage() override;

  uint32_t IdentServeurDonnees() const { return FIdentServeurDonnees; }
  void SetIdentServeurDonnees(uint32_t ident);

  // Where each journal line goes (none by default).
  std::function<void(const std::string& ligne)> Journal;
  // Called once a connection has left the table.
  std::function<void(int32_t ident)> SurConnexionFermee;
  // Called before a received network order is played (it may raise: the
  // order is then answered with that failure and not played), and after it
  // was played, whatever the outcome.
  std::function<void(TOrdreReseau& ordre, int32_t identConnexion, int32_t genreInterlocuteur)> AvantOrdre;
  std::function<void()> ApresOrdre;

  // The fields of the server announcement that do not come from the client.
  std::string NomFichierBase = "Bouclage.kal";
  std::string IdentifiantBase = "BOUCLAGE";

  // ---- hooks (in-process) ----
  // The hook of a class name (as written); an empty hook removes it.
  void DefinirCrochet(const std::string& classe, TCrochetOrdre crochet);
  // Hooks ready made: raise an EExceptionSerialisable with the message,
  // withhold the reply, close the connection.
  static TCrochetOrdre LeverException(std::string message);
  static TCrochetOrdre RetenirReponse();
  static TCrochetOrdre FermerLaConnexion();

  // Plays a received order as the connection's would be: the hook of its
  // class, else its execution (exceptions go to the caller).
  TSuiteOrdre JouerOrdre(TOrdreReseau& ordre, int32_t identConnexion);

  // Sends an order (request mode) or a command to one connection (GE_Unique)
  // or to all (GE_TousConnectes); the replies are recorded.
  void InjecterOrdre(const TypeInfosEchange& infos, TOrdreReseau& ordre, bool reponseAttendue,
                     int32_t autorisations = 0, int32_t identifiantInterlocuteur = 0);
  // Has the connection(s) change a parameter block of their base: an "MP"
  // (the block's tag, the change operation, its typed arguments) built here,
  // as the data server builds it, and broadcast in a network notification
  // to the interlocutor `identifiantInterlocuteur` (the base's).
  void EnvoyerModificationParametres(const TypeInfosEchange& infos, const std::string& tag, int32_t operation,
                                     const std::vector<Intf<ICustomParametre>>& arguments,
                                     int32_t identifiantInterlocuteur = 1);
  // CM_DECONNEXION (cause, date), CM_DEBUT_REQUETE, CM_FIN_REQUETE (the
  // request's emitter).
  void EnvoyerDeconnexion(const TypeInfosEchange& infos, TypeModeDeconnexionApplicatif cause, TDateTime date);
  void EnvoyerDebutRequete(const TypeInfosEchange& infos, int32_t identEmetteur);
  void EnvoyerFinRequete(const TypeInfosEchange& infos, int32_t identEmetteur);
  // Once the reply of the class has left on the connection, both of its
  // directions switch to format 2 with the key text.
  void BasculerFormat2ApresReponse(int32_t ident, std::string classe, std::string cleFlux);
  // Once the reply of the class has left on the connection, both of its
  // directions are plain (format 1) again.
  void BasculerFormat1ApresReponse(int32_t ident, std::string classe);

  // Records an outcome of the connection's exchange ("Identification",
  // "Authentification"...) against its address in the blacklisting, when one
  // is set.
  void EnregistrerResultatEvenement(const std::string& evenement, int32_t ident, bool echec,
                                    const std::string& raison);

  // The interlocutors that run the remote calls of each connection.
  TInterlocuteursBouclage& Interlocuteurs() { return FInterlocuteurs; }

  // ---- record ----
  // Records what arrives on every connection from now on.
  void SetEnregistrer(bool actif) { FEnregistrer = actif; }
  // What arrived on a connection (kept after it closed); null when nothing.
  const TArriveesConnexion* Arrivees(int32_t ident) const;
  // The client announcement read on a connection, and whether it read true;
  // null before it arrived or once the connection closed.
  const TEnvoiHostClient* HostClient(int32_t ident, bool* lu = nullptr) const;

 protected:
  void ConnexionAcceptee(TConnexionBouclage& connexion) override;
  void ConnexionFermee(int32_t ident, const std::string& raison) override;
  void ConnexionRefusee(const TAdresseSocket& adresse) override;
  std::unique_ptr<TSocketConnexionTcp> SocketAccepte(int32_t ident,
                                                     std::unique_ptr<platform::TSocketTcp> socket) override;
  void AvantTraitementOrdre(const TAdresseSocket& adresse, const TypeInfosEchange& infos, uint32_t ordreId) override;
  // The client's announcement: read, kept, answered with the server's.
  bool TraiterOrdreEnvoyerHost(const TAdresseSocket& adresse, const TypeInfosEchange& infos, uint32_t ordreId,
                               const uint8_t* parametres, uint32_t taille) override;
  // Logged; false (the frame loop stops after it).
  bool TraiterOrdreDeconnexion(const TAdresseSocket& adresse, const TypeInfosEchange& infos, uint32_t ordreId,
                               const uint8_t* parametres, uint32_t taille) override;
  TypeGenreProcess GetGenreProcess(int32_t identConnexion) override;

 private:
  struct TEtatConnexion {
    std::optional<TEnvoiHostClient> HostClient;
    bool HostClientLu = false;
    // The class whose reply switches the connection to format 2, and the key.
    std::string ClasseBascule;
    std::string CleBascule;
    uint8_t FormatBascule = kFormatChiffre;
  };

  void RecevoirOrdre(const TAdresseSocket& adresse, const std::string& nomOrdre, int32_t genreInterlocuteur,
                     std::vector<uint8_t>& octets);
  void RecevoirReponse(const std::string& nomOrdre, const uint8_t* reponse, uint32_t taille);
  // JouerOrdre between AvantOrdre and ApresOrdre.
  TSuiteOrdre JouerServi(TOrdreReseau& ordre, int32_t ident, int32_t genreInterlocuteur);
  void RepondreException(int32_t ident, Exception& exception);
  void Repondre(int32_t ident, const std::string& classe, const std::vector<uint8_t>& octets);
  void EnvoyerEntier(const TypeInfosEchange& infos, uint32_t ordreId, int32_t valeur);
  void Noter(int32_t ident, TArriveeBouclage arrivee);
  void NoterFormat(int32_t ident, uint8_t format);
  void Ecrire(const std::string& ligne) const;

  uint32_t FIdentServeurDonnees;
  std::map<std::string, TCrochetOrdre> FCrochets;
  std::map<int32_t, TEtatConnexion> FEtats;
  bool FEnregistrer = false;
  std::map<int32_t, TArriveesConnexion> FArrivees;
  // The connection whose order is being dispatched (0: none).
  int32_t FIdentEnCours = 0;
  TInterlocuteursBouclage FInterlocuteurs;
};

}  // namespace kc
