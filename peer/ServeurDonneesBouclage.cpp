/*
 * Runs the server end of the protocol for tests: it greets each accepted connection, answers the
 * client's announcement, and plays the network orders it receives. AvantTraitementOrdre first
 * finds the connection; RecevoirOrdre then decodes the order, JouerServi and JouerOrdre run its
 * hook or its execution, and Repondre sends the outcome and applies a pending change of stream
 * format. FEtats holds what lives as long as a connection, while FArrivees keeps the recorded
 * traffic after it closes. Handlers and hooks may close a connection midway, so code that runs
 * after them works from the ident and not from an earlier pointer.
 */
#include "peer/ServeurDonneesBouclage.h"

#include <algorithm>
#include <cstring>

#include "clientserver/orders/NotificationsReseau.h"
#include "clientserver/orders/ReceptionOrdres.h"
#include "clientserver/transport/OctetsPetitBoutiste.h"
#include "core/text/Format.h"
#include "netbase/FichierNetBase.h"
#include "netbase/ParametresBaseNet.h"

namespace kc {

namespace {

// The platform's socket that also reads the outer headers of the frames
// going by, to tell the format byte of each (the frame loop keeps it to
// itself). The frames are followed from the first byte of the stream.
class TSocketAvecFormats final : public TSocketConnexionTcpPlateforme {
 public:
  TSocketAvecFormats(std::unique_ptr<platform::TSocketTcp> socket, std::function<void(uint8_t)> surFormat)
      : TSocketConnexionTcpPlateforme(std::move(socket)), FSurFormat(std::move(surFormat)) {}

  // The bytes pass through unchanged. They are followed before the caller gets them, so a frame's
  // format is noted before its order is handled. Zero and negative results carry no bytes and are
  // not followed.
  int64_t Recevoir(void* tampon, size_t taille) override {
    const int64_t n = TSocketConnexionTcpPlateforme::Recevoir(tampon, taille);
    if (n > 0) Suivre(static_cast<const uint8_t*>(tampon), static_cast<size_t>(n));
    return n;
  }

 private:
  // Alternates between filling a header and skipping the body behind it. Both counters survive
  // between calls because a read can end anywhere: with a body of 10 bytes and 4 left in the
  // buffer, FASauter drops to 6 and the next read skips those 6 before it starts a new header.
  void Suivre(const uint8_t* p, size_t n) {
    while (n > 0 && !FPerdu) {
      if (FASauter > 0) {
        const size_t k = static_cast<size_t>(std::min<uint64_t>(FASauter, n));
        FASauter -= k;
        p += k;
        n -= k;
        continue;
      }
      FEntete[FLus++] = *p++;
      --n;
      if (FLus < kTailleEnteteTrame) continue;
      FLus = 0;
      // The size sits in header bytes 2 to 5, low byte first, and counts only what follows the
      // header. A size of 0 makes the next byte the start of another header.
      const auto taille = static_cast<int32_t>(LireUInt32LE(FEntete + 2));
      // Reported before the size is checked, so a frame with a refused size still has its format
      // noted.
      if (FSurFormat) FSurFormat(FEntete[1]);
      // A size the frame loop refuses: the connection closes, nothing more
      // to follow.
      if (taille < 0 || static_cast<uint32_t>(taille) > kTailleMaxOrdre) FPerdu = true;
      // A negative size becomes a huge count here, but FPerdu is then set and ends the loop before
      // the count is used.
      FASauter = static_cast<uint64_t>(taille);
    }
  }

  std::function<void(uint8_t)> FSurFormat;
  uint8_t FEntete[kTailleEnteteTrame] = {};
  size_t FLus = 0;
  uint64_t FASauter = 0;
  // Never reset: once the frame boundaries are lost, later bytes cannot be told apart as header or
  // body.
  bool FPerdu = false;
};

std::string Classe(const TOrdreReseau& ordre) { return std::string(ordre.ClassName()); }

}  // namespace

TServeurDonneesBouclage::TServeurDonneesBouclage(uint32_t identServeurDonnees)
    : FIdentServeurDonnees(1),
      FInterlocuteurs([this](int32_t ident, TOrdreReseau& ordre) {
        // The injected order is addressed to the kind of its own interlocutor, or to 0 when it has
        // none or when that object does not support IInterlocuteur.
        Intf<IInterlocuteur> i;
        const int32_t genre = ordre.Interlocuteur() && Supports(ordre.Interlocuteur().get(), i)
                                  ? static_cast<int32_t>(i->GetGenre())
                                  : 0;
        InjecterOrdre({ident, GE_Unique}, ordre, ordre.ReponseAttendue(), 0, genre);
      }) {
  // Goes through the setter so that an ident of 0 is refused here too; the 1 in the initialiser
  // list is only a starting value.
  SetIdentServeurDonnees(identServeurDonnees);
  SetGenreProduit(PNV_KC);
  ExecuterOrdreReseau = [this](TCommunicationIp*, const TAdresseSocket& adresse, const TypeInfosEchange&,
                               const std::string& nomOrdre, int32_t, int32_t genre, std::vector<uint8_t>& ordre) {
    RecevoirOrdre(adresse, nomOrdre, genre, ordre);
  };
  OnReceptionReponseOrdre = [this](const TypeInfosEchange&, const std::string& nomOrdre, const uint8_t* reponse,
                                   uint32_t taille) { RecevoirReponse(nomOrdre, reponse, taille); };
}

TServeurDonneesBouclage::~TServeurDonneesBouclage() {
  // The connections close while this object's handlers still exist.
  if (Actif()) Desactiver(MDA_Aucun, true);
  // Emptied after the connections have closed, because ConnexionFermee still calls Oublier on it.
  FInterlocuteurs.Vider();
}

void TServeurDonneesBouclage::SetIdentServeurDonnees(uint32_t ident) {
  if (ident == 0) throw Exception("L'identifiant du serveur de données ne peut pas être 0");
  // Applies to handshakes and announcements sent from now on; nothing is sent to clients that were
  // already given the former ident.
  FIdentServeurDonnees = ident;
}

void TServeurDonneesBouclage::Ecrire(const std::string& ligne) const {
  if (Journal) Journal(ligne);
}

// ---- connections ----

std::unique_ptr<TSocketConnexionTcp> TServeurDonneesBouclage::SocketAccepte(
    int32_t ident, std::unique_ptr<platform::TSocketTcp> socket) {
  return std::make_unique<TSocketAvecFormats>(std::move(socket),
                                              [this, ident](uint8_t format) { NoterFormat(ident, format); });
}

void TServeurDonneesBouclage::ConnexionAcceptee(TConnexionBouclage& connexion) {
  const int32_t c = connexion.Ident;
  FEtats[c];
  // Creates an empty entry, so that Arrivees returns a record and not null for a connection that
  // has sent nothing yet.
  if (FEnregistrer) FArrivees[c];
  Ecrire(Format("#%d connexion de %s", {c, connexion.Adresse.ToString()}));
  // The handshake: the record (local ident 0, C, S, reserved 0), addressed
  // to C: the client takes its direct ident from the addressing.
  uint8_t record[16] = {};
  // The first and last four bytes stay 0. For connection 3 on server 1, bytes 4 to 7 are 03 00 00
  // 00 and bytes 8 to 11 are 01 00 00 00.
  EcrireUInt32LE(record + 4, static_cast<uint32_t>(c));
  EcrireUInt32LE(record + 8, FIdentServeurDonnees);
  EnvoyerOrdreRecord({c, GE_Unique}, CM_ENVOYER_IDENT_CONNEXION, record, sizeof record);
  Ecrire(Format("#%d CM_ENVOYER_IDENT_CONNEXION (%d, %d)", {c, c, FIdentServeurDonnees}));
}

void TServeurDonneesBouclage::ConnexionRefusee(const TAdresseSocket& adresse) {
  Ecrire(Format("connexion de %s refusée : adresse en liste noire", {adresse.ToString()}));
}

void TServeurDonneesBouclage::EnregistrerResultatEvenement(const std::string& evenement, int32_t ident, bool echec,
                                                           const std::string& raison) {
  TClassBlackListageClientServeur* blackListage = BlackListage();
  TConnexionBouclage* c = Connexion(ident);
  if (!blackListage || !c) return;
  // The port is replaced by 0 so that connections from the same address give the same key,
  // whatever port each one came from.
  blackListage->EnregistrerResultatEvenement(evenement, TAdresseSocket{c->Adresse.Adresse, 0}.ToString(), "", echec,
                                             raison);
}

void TServeurDonneesBouclage::ConnexionFermee(int32_t ident, const std::string& raison) {
  // The state goes first, so SurConnexionFermee, called last, already finds HostClient null for
  // this ident. FArrivees is left alone so that a test can still read it.
  FEtats.erase(ident);
  FInterlocuteurs.Oublier(ident);
  Ecrire(Format("#%d fermée : %s", {ident, raison}));
  if (SurConnexionFermee) SurConnexionFermee(ident);
}

TypeGenreProcess TServeurDonneesBouclage::GetGenreProcess(int32_t identConnexion) {
  const TEnvoiHostClient* host = HostClient(identConnexion);
  // The kind is known only once the client's announcement has arrived; until then it is
  // GP_Inconnu.
  return host ? host->GenreProcess() : GP_Inconnu;
}

// ---- orders of the frame ----

void TServeurDonneesBouclage::AvantTraitementOrdre(const TAdresseSocket& adresse, const TypeInfosEchange&,
                                                   uint32_t ordreId) {
  const TConnexionBouclage* c = ConnexionDe(adresse);
  // Kept for RecevoirReponse, which is given no address and could not otherwise tell which
  // connection the reply came from.
  FIdentEnCours = c ? c->Ident : 0;
  if (!c) return;
  // These two are noted later, by RecevoirOrdre and RecevoirReponse, with their class and bytes;
  // noting them here as well would record them twice.
  if (ordreId != CM_ENVOYER_OrdreReseau && ordreId != CM_REPONDRE_OrdreReseau) {
    Noter(c->Ident, {ordreId, {}, {}});
    Ecrire(Format("#%d ordre %s (0x%x)", {c->Ident, StrOrdreReseau(ordreId), ordreId}));
  }
}

bool TServeurDonneesBouclage::TraiterOrdreEnvoyerHost(const TAdresseSocket& adresse, const TypeInfosEchange&,
                                                      uint32_t, const uint8_t* p, uint32_t taille) {
  TConnexionBouclage* c = ConnexionDe(adresse);
  if (!c) return true;
  const int32_t ident = c->Ident;
  TEnvoiHostClient client;
  // A failed read does not stop the exchange: the result is kept for HostClient, the journal line
  // says so, and the server's announcement is still sent.
  const bool lu = client.Deserialiser(std::vector<uint8_t>(p, p + taille));
  TEtatConnexion& etat = FEtats[ident];
  etat.HostClient = client;
  etat.HostClientLu = lu;
  Ecrire(Format("#%d annonce du client %s (%s, %s)%s",
                {ident, client.Host(), NomGenreProcess(client.GenreProcess()), client.Version().EnChaine(),
                 std::string(lu ? "" : " incomplète")}));
  if (OnReceptionHostClient) OnReceptionHostClient(this, ident, client);

  TEnvoiHostServeur annonce;
  annonce.SetGenreProcess(GP_Serveur);
  annonce.SetGenreProduit(PNV_KC);
  annonce.SetVersion(client.Version());
  annonce.SetStrVersion(client.StrVersion());
  annonce.SetPaysDeDistribution(client.PaysDeDistribution());
  annonce.SetNomFichier(NomFichierBase);
  annonce.SetHost(AdresseLocal());
  annonce.SetPortTcp(PortEcoute());
  annonce.SetIdentServeurDonnees(FIdentServeurDonnees);
  annonce.SetIdentifiantBase(IdentifiantBase);
  // Called once the fields are filled in, so whatever it changes is what leaves and what the
  // journal line shows.
  if (OnRemplirInfosHostServeur) OnRemplirInfosHostServeur(this, ident, annonce);
  // The hook may have closed the connection: nothing then leaves.
  EnvoyerHostServeur({ident, GE_Unique}, annonce, VHS_HostServeur);
  Ecrire(Format("#%d annonce du serveur (%s, %s, %d)",
                {ident, NomGenreProduit(annonce.GenreProduit()), annonce.Version().EnChaine(),
                 annonce.IdentServeurDonnees()}));
  return true;
}

bool TServeurDonneesBouclage::TraiterOrdreDeconnexion(const TAdresseSocket& adresse, const TypeInfosEchange&, uint32_t,
                                                      const uint8_t* p, uint32_t) {
  if (const TConnexionBouclage* c = ConnexionDe(adresse))
    Ecrire(Format("#%d CM_DECONNEXION cause %d", {c->Ident, static_cast<int>(p[0])}));
  return false;
}

// ---- network orders ----

void TServeurDonneesBouclage::RecevoirOrdre(const TAdresseSocket& adresse, const std::string& nomOrdre,
                                            int32_t genreInterlocuteur, std::vector<uint8_t>& octets) {
  const TConnexionBouclage* c = ConnexionDe(adresse);
  if (!c) return;
  // Copied out because a hook may close the connection while the order is played, after which c
  // must not be used.
  const int32_t ident = c->Ident;
  // Starts as true so that a block that fails before its flag is read still gets an exception
  // reply, and its sender is not left waiting.
  bool reponseAttendue = true;
  TPossede<TOrdreReseau> ordre;
  std::string classe = nomOrdre;
  TSuiteOrdre suite = TSuiteOrdre::Repondre;
  try {
    try {
      // A block that cannot be read is noted under its announced name, without bytes, then raised
      // again so that the outer handler answers it like other failures.
      ordre = LireRequeteOrdre(octets.data(), octets.size(), reponseAttendue, nullptr);
    } catch (const Exception&) {
      Noter(ident, {CM_ENVOYER_OrdreReseau, nomOrdre, {}});
      Ecrire(Format("#%d ordre réseau illisible \"%s\"", {ident, nomOrdre}));
      throw;
    }
    if (!ordre) throw Exception("Aucun ordre dans le bloc");
    classe = Classe(*ordre);
    // Noted before it is played, so an order that fails is still in the record. The bytes are
    // copied only while recording.
    Noter(ident, {CM_ENVOYER_OrdreReseau, classe, FEnregistrer ? octets : std::vector<uint8_t>{}});
    Ecrire(Format("#%d ordre réseau %s%s", {ident, classe, std::string(reponseAttendue ? "" : " (sans réponse)")}));
    // Must be set before the order is played: TOrdreEchoBouclage, for one, copies this ident into
    // its reply.
    ordre->SetIdentConnexion(ident);
    // Remote calls run with the connection's interlocutor of their kind.
    if (Intf<IInterlocuteur> i = FInterlocuteurs.Interlocuteur(ident, static_cast<uint32_t>(genreInterlocuteur)))
      ordre->SetInterlocuteur(Intf<IInterface>(i.get()));
    suite = JouerServi(*ordre, ident, genreInterlocuteur);
  } catch (Exception& e) {
    Ecrire(Format("#%d échec de %s : %s", {ident, classe, e.Message()}));
    if (reponseAttendue) RepondreException(ident, e);
    return;
  } catch (const std::exception& e) {
    // Wrapped because RepondreException takes the library's own Exception; only the message text
    // is carried over.
    Exception echec(e.what());
    Ecrire(Format("#%d échec de %s : %s", {ident, classe, echec.Message()}));
    if (reponseAttendue) RepondreException(ident, echec);
    return;
  }
  if (suite == TSuiteOrdre::Fermer) {
    // The hook only asks for the closing. It is done here, once the order has been played and
    // ApresOrdre has run.
    FermerConnexion(ident, MDA_Aucun, "fermée par un crochet de " + classe);
    return;
  }
  if (suite == TSuiteOrdre::Retenir || !reponseAttendue) return;
  // Sent under the name the written reply carries, which is also the name Repondre compares with a
  // pending format switch.
  const TReponseOrdre reponse = EcrireReponseOuException(*ordre, nullptr);
  Repondre(ident, reponse.Nom, reponse.Octets);
}

TSuiteOrdre TServeurDonneesBouclage::JouerServi(TOrdreReseau& ordre, int32_t ident, int32_t genreInterlocuteur) {
  if (!AvantOrdre && !ApresOrdre) return JouerOrdre(ordre, ident);
  // Calls ApresOrdre on leaving the function, by return or by exception. It is built before
  // AvantOrdre runs, so ApresOrdre is called even when AvantOrdre raises. ApresOrdre itself must
  // not let an exception out: a destructor is noexcept by default, and the program would end.
  struct TApres {
    const std::function<void()>& Faire;
    ~TApres() {
      if (Faire) Faire();
    }
  } apres{ApresOrdre};
  if (AvantOrdre) AvantOrdre(ordre, ident, genreInterlocuteur);
  return JouerOrdre(ordre, ident);
}

TSuiteOrdre TServeurDonneesBouclage::JouerOrdre(TOrdreReseau& ordre, int32_t ident) {
  auto crochet = FCrochets.find(std::string(ordre.ClassName()));
  if (crochet != FCrochets.end()) {
    const TCrochetOrdre jouer = crochet->second;  // the hook may change the hooks
    return jouer(ordre, ident);
  }
  // This result is not used afterwards; RecevoirOrdre writes the reply from the order object
  // itself.
  Intf<IResultat> resultat;
  ordre.ExecuterOrdre(resultat);
  return TSuiteOrdre::Repondre;
}

void TServeurDonneesBouclage::RepondreException(int32_t ident, Exception& exception) {
  const TReponseOrdre reponse = ReponseException(exception, nullptr);
  Repondre(ident, reponse.Nom, reponse.Octets);
}

void TServeurDonneesBouclage::Repondre(int32_t ident, const std::string& classe, const std::vector<uint8_t>& octets) {
  if (!Connexion(ident)) return;  // closed meanwhile
  RepondreOrdreReseau({ident, GE_Unique}, TypeChaineCourte128(classe), octets.data(),
                      static_cast<uint32_t>(octets.size()));
  Ecrire(Format("#%d réponse %s", {ident, classe}));
  auto it = FEtats.find(ident);
  // The switch waits for a reply of exactly this class. An order that fails is answered under the
  // exception's class, so it leaves the switch pending.
  if (it == FEtats.end() || it->second.ClasseBascule.empty() || it->second.ClasseBascule != classe) return;
  // Looked up again, since the connection may have gone while the reply was being sent.
  TConnexionBouclage* c = Connexion(ident);
  if (!c) return;
  // Left at its defaults for the return to plain; only the switch to format 2 sets a format and a
  // key.
  TypeInfoFluxDonnees flux;
  if (it->second.FormatBascule == kFormatChiffre) {
    flux.Format = kFormatChiffre;
    flux.CleFlux = TypeChaineCourte60(it->second.CleBascule);
  }
  // Changed only after the reply was handed over in the former format, which is the one the client
  // still expects for it. Both directions change together.
  c->Flux = {flux, flux};
  // The switch serves once: without this, the next reply of the same class would apply it again.
  it->second.ClasseBascule.clear();
  it->second.CleBascule.clear();
  Ecrire(Format("#%d format %d", {ident, static_cast<int>(flux.Format)}));
}

void TServeurDonneesBouclage::RecevoirReponse(const std::string& nomOrdre, const uint8_t* reponse, uint32_t taille) {
  // Zero means AvantTraitementOrdre found no connection for the sender, so there is no record to
  // add the reply to.
  if (!FIdentEnCours) return;
  Noter(FIdentEnCours, {CM_REPONDRE_OrdreReseau, nomOrdre, std::vector<uint8_t>(reponse, reponse + taille)});
  Ecrire(Format("#%d réponse reçue %s", {FIdentEnCours, nomOrdre}));
}

// ---- hooks ----

void TServeurDonneesBouclage::DefinirCrochet(const std::string& classe, TCrochetOrdre crochet) {
  if (crochet)
    FCrochets[classe] = std::move(crochet);
  else
    FCrochets.erase(classe);
}

TCrochetOrdre TServeurDonneesBouclage::LeverException(std::string message) {
  // The exception passes through JouerOrdre to RecevoirOrdre, which turns it into the reply.
  return [message](TOrdreReseau&, int32_t) -> TSuiteOrdre { throw EExceptionSerialisable(message); };
}

TCrochetOrdre TServeurDonneesBouclage::RetenirReponse() {
  // As with any hook, the order is not executed either; only its arrival is recorded.
  return [](TOrdreReseau&, int32_t) { return TSuiteOrdre::Retenir; };
}

TCrochetOrdre TServeurDonneesBouclage::FermerLaConnexion() {
  return [](TOrdreReseau&, int32_t) { return TSuiteOrdre::Fermer; };
}

void TServeurDonneesBouclage::InjecterOrdre(const TypeInfosEchange& infos, TOrdreReseau& ordre, bool reponseAttendue,
                                            int32_t autorisations, int32_t identifiantInterlocuteur) {
  // The reply flag is written into the block itself. A reply arrives later through
  // RecevoirReponse, which records it; nothing here waits for it.
  std::vector<uint8_t> octets = EcrireRequeteOrdre(ordre, reponseAttendue, nullptr);
  EnvoyerOrdreReseau(infos, TypeChaineCourte128(Classe(ordre)), autorisations, identifiantInterlocuteur, octets);
  Ecrire(Format("#%d ordre réseau envoyé %s", {infos.IdentConnexion, Classe(ordre)}));
}

void TServeurDonneesBouclage::EnvoyerModificationParametres(const TypeInfosEchange& infos, const std::string& tag,
                                                            int32_t operation,
                                                            const std::vector<Intf<ICustomParametre>>& arguments,
                                                            int32_t identifiantInterlocuteur) {
  // Without target item, the command names "PARAMBASE", which the client's
  // base resolves.
  auto* mp = Nouveau<TCommandeModificationParametreBase>(nullptr, tag, operation, arguments);
  // Holds the command for the rest of the function; mp is still used below to serialise it.
  Intf<IFSFichierCommandes> garde(static_cast<IFSFichierCommandes*>(mp));
  TypeActionsCommandeSerialisee diffusion;
  diffusion.Inclure(ACS_DiffusionClient);
  TPossede<TNotificationsReseau> notification(Nouveau<TNotificationsReseau>());
  notification->FCommandes.push_back(SerialiserCommandeFichier(*mp, ClasseSupFormatterKalMonoFichier(), diffusion));
  // No reply is asked for, so nothing confirms here that the client applied the change.
  InjecterOrdre(infos, *notification, false, 0, identifiantInterlocuteur);
  Ecrire(Format("#%d MP \"%s\" opération %d envoyé", {infos.IdentConnexion, tag, static_cast<int64_t>(operation)}));
}

void TServeurDonneesBouclage::EnvoyerDeconnexion(const TypeInfosEchange& infos, TypeModeDeconnexionApplicatif cause,
                                                 TDateTime date) {
  SignalerArretImminent(infos, cause, date);
  Ecrire(Format("#%d CM_DECONNEXION envoyé, cause %d", {infos.IdentConnexion, static_cast<int>(cause)}));
}

void TServeurDonneesBouclage::EnvoyerEntier(const TypeInfosEchange& infos, uint32_t ordreId, int32_t valeur) {
  uint8_t octets[4];
  // Four bytes, low byte first. Negative values keep their bit pattern: -1 leaves as FF FF FF FF.
  EcrireUInt32LE(octets, static_cast<uint32_t>(valeur));
  EnvoyerOrdreRecord(infos, ordreId, octets, sizeof octets);
}

void TServeurDonneesBouclage::EnvoyerDebutRequete(const TypeInfosEchange& infos, int32_t identEmetteur) {
  EnvoyerEntier(infos, CM_DEBUT_REQUETE, identEmetteur);
}

void TServeurDonneesBouclage::EnvoyerFinRequete(const TypeInfosEchange& infos, int32_t identEmetteur) {
  EnvoyerEntier(infos, CM_FIN_REQUETE, identEmetteur);
}

void TServeurDonneesBouclage::BasculerFormat2ApresReponse(int32_t ident, std::string classe, std::string cleFlux) {
  // Only arms the switch, so call it before the reply leaves, for example from the order's hook. A
  // connection holds one pending switch, and arming another replaces it.
  TEtatConnexion& etat = FEtats[ident];
  etat.ClasseBascule = std::move(classe);
  etat.CleBascule = std::move(cleFlux);
  etat.FormatBascule = kFormatChiffre;
}

void TServeurDonneesBouclage::BasculerFormat1ApresReponse(int32_t ident, std::string classe) {
  TEtatConnexion& etat = FEtats[ident];
  etat.ClasseBascule = std::move(classe);
  etat.CleBascule.clear();
  etat.FormatBascule = kFormatClair;
}

// ---- record ----

void TServeurDonneesBouclage::Noter(int32_t ident, TArriveeBouclage arrivee) {
  // Creates the entry when needed, which covers connections accepted before recording was turned
  // on.
  if (FEnregistrer) FArrivees[ident].Ordres.push_back(std::move(arrivee));
}

void TServeurDonneesBouclage::NoterFormat(int32_t ident, uint8_t format) {
  if (FEnregistrer) FArrivees[ident].Formats.push_back(format);
}

const TArriveesConnexion* TServeurDonneesBouclage::Arrivees(int32_t ident) const {
  auto it = FArrivees.find(ident);
  // Entries are not erased when a connection closes, so the pointer remains usable while the
  // server object exists; its lists grow as more arrives.
  return it == FArrivees.end() ? nullptr : &it->second;
}

const TEnvoiHostClient* TServeurDonneesBouclage::HostClient(int32_t ident, bool* lu) const {
  auto it = FEtats.find(ident);
  // When null is returned, lu is left untouched. A returned pointer refers into FEtats and must
  // not be kept past the closing of the connection.
  if (it == FEtats.end() || !it->second.HostClient) return nullptr;
  if (lu) *lu = it->second.HostClientLu;
  return &*it->second.HostClient;
}

}  // namespace kc
