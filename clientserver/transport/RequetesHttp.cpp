/*
 * Sends HTTP requests through the platform's transfer layer and turns failures into exceptions. A
 * request's constructor prepares a transfer from the client's server, port and session; Executer
 * copies it, adds the body, headers and proxy, and hands it to Envoyer, which runs it in place or,
 * when the client has a waiter, on a separate thread. Proxy settings come from the request itself
 * or else from the shared state, and kind 0 defers to the machine's settings. One mutex guards
 * that shared state, which also holds the subscribers told of a change.
 */
#include "clientserver/transport/RequetesHttp.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "app/langue/ChainesRessources.h"
#include "core/crypto/Certificats.h"
#include "core/text/Format.h"
#include "platform/BouclePrincipale.h"
#include "platform/Certificats.h"
#include "platform/MagasinReglages.h"

namespace kc {

// ---- EExceptionWinhttp

EExceptionWinhttp::EExceptionWinhttp() { FMessage = rs::ClientHttp_RS_EchecRequete(); }

EExceptionWinhttp::EExceptionWinhttp(int32_t code, const std::string& texte) : FACode(true), FCode(code) {
  FMessage = Format(rs::ClientHttp_RS_EchecRequeteCode_DS(),
                    {code, texte.empty() ? std::string(rs::ClientHttp_RS_ErreurNonPrecisee()) : texte});
}

// ---- the sessions

namespace {

struct TEtatSessions {
  std::mutex Verrou;
  TypeInfoProxyHttp Proxy;
  std::vector<Intf<IAbonneReinitWinhttp>> Abonnes;
};

TEtatSessions& Sessions() {
  static TEtatSessions etat;
  return etat;
}

}  // namespace

// Both objects are made by the first call, whichever one is asked for; the language makes this
// initialisation thread-safe.
platform::TPartageHttp& TSingletonSessionWinHttp::GetSession(bool asynchrone) {
  // Never freed: transfers of other threads may still hold them at exit.
  static platform::TPartageHttp* synchrone = new platform::TPartageHttp();
  static platform::TPartageHttp* async = new platform::TPartageHttp();
  return asynchrone ? *async : *synchrone;
}

TypeInfoProxyHttp TSingletonSessionWinHttp::InfoProxy() {
  std::lock_guard<std::mutex> verrou(Sessions().Verrou);
  return Sessions().Proxy;
}

// GenreConfig becomes 3 only once a non-empty text is read for the server, so a failed read or a
// value of another kind gives the default 0. The bypass list is optional.
TypeInfoProxyHttp TSingletonSessionWinHttp::ProxyMachine() {
  using platform::TMagasinReglages;
  using platform::TRacineReglages;
  TypeInfoProxyHttp r;
  platform::TValeurReglage v;
  if (TMagasinReglages::LireValeur(TRacineReglages::Machine, kCleProxyMachine, "ServeurProxy", v) != 0 ||
      v.Genre != platform::TValeurReglage::TGenre::Chaine || v.Chaine.empty())
    return r;
  r.GenreConfig = 3;
  r.ServeurProxy = v.Chaine;
  if (TMagasinReglages::LireValeur(TRacineReglages::Machine, kCleProxyMachine, "PasDeProxyPour", v) == 0 &&
      v.Genre == platform::TValeurReglage::TGenre::Chaine)
    r.PasDeProxyPour = v.Chaine;
  return r;
}

bool TSingletonSessionWinHttp::EcrireProxyMachine(const TypeInfoProxyHttp& infoProxy) {
  using platform::TMagasinReglages;
  using platform::TRacineReglages;
  // Any kind but 3, or an empty server, writes two empty texts, which ProxyMachine then reads back
  // as no proxy.
  const bool nomme = infoProxy.GenreConfig == 3 && !infoProxy.ServeurProxy.empty();
  platform::TValeurReglage v;
  v.Chaine = nomme ? infoProxy.ServeurProxy : "";
  if (TMagasinReglages::EcrireValeur(TRacineReglages::Machine, kCleProxyMachine, "ServeurProxy", v) != 0) return false;
  v.Chaine = nomme ? infoProxy.PasDeProxyPour : "";
  return TMagasinReglages::EcrireValeur(TRacineReglages::Machine, kCleProxyMachine, "PasDeProxyPour", v) == 0;
}

std::string TSingletonSessionWinHttp::AutoritesSupplementaires() {
  platform::TValeurReglage v;
  if (platform::TMagasinReglages::LireValeur(platform::TRacineReglages::Machine, kCleProxyMachine,
                                             kValeurFichierAutorites, v) != 0 ||
      v.Genre != platform::TValeurReglage::TGenre::Chaine || v.Chaine.empty())
    return {};
  std::error_code ec;
  // The error_code overload reports a missing file without throwing. If the file shrinks after
  // this measure, the read below fails and the answer is empty rather than cut short.
  const auto taille = std::filesystem::file_size(v.Chaine, ec);
  if (ec || taille == 0 || taille > kTailleMaxFichierAutorites) return {};
  std::ifstream f(v.Chaine, std::ios::binary);
  std::string texte(static_cast<size_t>(taille), '\0');
  if (!f.read(texte.data(), static_cast<std::streamsize>(taille))) return {};
  return texte;
}

void TSingletonSessionWinHttp::Reinitialiser(const TypeInfoProxyHttp& infoProxy) {
  std::vector<Intf<IAbonneReinitWinhttp>> abonnes;
  {
    std::lock_guard<std::mutex> verrou(Sessions().Verrou);
    Sessions().Proxy = infoProxy;
    // The callbacks run on a copy, outside the lock: the mutex is not recursive, so a subscriber
    // calling InfoProxy or DesabonnerPourReinit under it would deadlock. A subscriber removed
    // meanwhile may still be told this once.
    abonnes = Sessions().Abonnes;
  }
  for (const auto& abonne : abonnes) {
    try {
      abonne->SurReinitParamWinhttp();
    } catch (...) {
    }
  }
}

// Duplicates are kept: an object subscribed twice is told twice and needs two removals, since
// DesabonnerPourReinit erases only the first match.
void TSingletonSessionWinHttp::AbonnerPourReinit(const Intf<IAbonneReinitWinhttp>& abonne) {
  if (!abonne) return;
  std::lock_guard<std::mutex> verrou(Sessions().Verrou);
  Sessions().Abonnes.push_back(abonne);
}

void TSingletonSessionWinHttp::DesabonnerPourReinit(const Intf<IAbonneReinitWinhttp>& abonne) {
  std::lock_guard<std::mutex> verrou(Sessions().Verrou);
  auto& liste = Sessions().Abonnes;
  for (auto it = liste.begin(); it != liste.end(); ++it)
    if (it->get() == abonne.get()) {
      liste.erase(it);
      return;
    }
}

// ---- client and request

TClientHttp::TClientHttp(Intf<IAttenteRetourAsynchrone> attente, std::string serveur, uint16_t portTcp,
                         platform::TPartageHttp* session)
    : FAttente(std::move(attente)), FServeur(std::move(serveur)), FPortTcp(portTcp),
      FSession(session ? session : &TSingletonSessionWinHttp::GetSession(bool(FAttente))) {}

// The request keeps a reference to the client and a pointer to its session, so both must outlive
// it. A malformed URL throws here, before anything is sent.
TRequeteHttp::TRequeteHttp(TClientHttp& client, std::string methode, std::string paramUrl, bool https,
                           bool pragmaNoCache, std::string versionHttp)
    : FClient(client), FVersionHttpAttendue(std::move(versionHttp)) {
  platform::TypeUrlDecomposee u;
  u.Https = https;
  u.NomServeur = client.Serveur();
  u.PortTcp = client.PortTcp() ? client.PortTcp() : uint16_t(https ? 443 : 80);
  // Splits at the first ? or #: "a?b=1#c" gives the path "/a" and the extra part "?b=1#c", while
  // "?b=1" gives the path "/".
  const size_t debutExtra = paramUrl.find_first_of("?#");
  u.ParamUrl = paramUrl.substr(0, debutExtra);
  if (u.ParamUrl.empty() || u.ParamUrl.front() != '/') u.ParamUrl = "/" + u.ParamUrl;
  if (debutExtra != std::string::npos) u.ExtraInfo = paramUrl.substr(debutExtra);
  if (!u.TryGetUrlComplete(FTransfert.Url))
    throw EExceptionWinhttp(3 /* URL malformed */, Format(rs::ClientHttp_RS_UrlIncorrecte_S(), {client.Serveur() + paramUrl}));
  FTransfert.Methode = methode.empty() ? "GET" : std::move(methode);
  FTransfert.Http10 = FVersionHttpAttendue == "HTTP/1.0";
  if (pragmaNoCache) {
    FTransfert.Entetes.push_back("Pragma: no-cache");
    FTransfert.Entetes.push_back("Cache-Control: no-cache");
  }
  if (https) FTransfert.AutoritesSupplementairesPem = TSingletonSessionWinHttp::AutoritesSupplementaires();
  FTransfert.Partage = &client.Session();
  if (client.Attente()) FTransfert.TailleTampon = 8192;
}

void TRequeteHttp::AjouterCertificatClient(const Intf<ICertificat>& certificat) {
  const TContexteCertificat* contexte = certificat ? certificat->GetContexte() : nullptr;
  // Without a usable certificate the transfer stays as it was. A certificate without a key clears
  // any key left by an earlier call, so the two never come from different certificates.
  if (!contexte || !contexte->Certificat) return;
  FTransfert.CertificatClientPem = contexte->Certificat->EnPem();
  FTransfert.CleClientPem = contexte->Cle ? contexte->Cle->EnPem() : std::string();
}

void TRequeteHttp::AffecterTimeOuts(int32_t resolution, int32_t connexion, int32_t envoi, int32_t reception) {
  // With resolution 5000 and connexion 60000 the limit is 65000. A resolution delay alone sets no
  // limit, because connexion must be positive for either to count.
  FTransfert.DelaiConnexionMs = (resolution > 0 && connexion > 0) ? long(resolution) + connexion
                                : connexion > 0                  ? long(connexion)
                                                                 : 0L;
  // Negative delays count as 0, so -1 and 30000 give 30000.
  FTransfert.DelaiInactiviteMs = std::max<long>(std::max<int32_t>(envoi, 0), std::max<int32_t>(reception, 0));
}

platform::TResultatTransfertHttp TRequeteHttp::Transferer(const platform::TTransfertHttp& transfert) {
  return platform::Transferer(transfert);
}

bool TRequeteHttp::DemandeRenvoi(const platform::TResultatTransfertHttp& r) { return r.Code == 52 /* nothing */; }

platform::TResultatTransfertHttp TRequeteHttp::Envoyer(const platform::TTransfertHttp& transfert) {
  const Intf<IAttenteRetourAsynchrone>& attente = FClient.Attente();
  if (!attente) return Transferer(transfert);
  // Asynchronous: the transfer runs on its own thread; the main loop turns
  // until it signals its end.
  struct TPartage {
    std::mutex Verrou;
    bool Traitee = false;
    platform::TResultatTransfertHttp Resultat;
    std::exception_ptr Erreur;
    std::atomic<bool> Abandon{false};
  } partage;
  platform::TTransfertHttp copie = transfert;
  // The thread watches this local flag, which stands for both reasons to stop: the caller's
  // external flag, relayed below, and an exception from the wait.
  copie.Interrompre = &partage.Abandon;
  std::thread fil([&] {
    platform::TResultatTransfertHttp r;
    std::exception_ptr erreur;
    try {
      if (FInterrompreExterne && FInterrompreExterne->load()) partage.Abandon = true;
      r = Transferer(copie);
    } catch (...) {
      // An exception leaving a thread's function would end the program, so it is stored and
      // rethrown on the calling thread after the join.
      erreur = std::current_exception();
    }
    {
      std::lock_guard<std::mutex> verrou(partage.Verrou);
      partage.Resultat = std::move(r);
      partage.Erreur = erreur;
      partage.Traitee = true;
    }
    attente->Reveiller();
  });
  for (;;) {
    {
      std::lock_guard<std::mutex> verrou(partage.Verrou);
      if (partage.Traitee) break;
    }
    try {
      // The external flag is relayed only when the loop turns, so how soon it takes effect depends
      // on when Patienter returns.
      if (FInterrompreExterne && FInterrompreExterne->load()) partage.Abandon = true;
      bool traitee = false;
      attente->Patienter(traitee);
    } catch (...) {
      partage.Abandon = true;  // stops the transfer
      // The thread uses partage and copie on this stack frame, so it must finish before the
      // exception unwinds them; destroying an unjoined std::thread would also end the program.
      fil.join();
      throw;
    }
  }
  fil.join();
  if (partage.Erreur) std::rethrow_exception(partage.Erreur);
  return std::move(partage.Resultat);
}

void TRequeteHttp::Executer(const std::string& donnees, const std::string& entetesSupplementaires,
                            bool verifierVersionHttp) {
  // Works on a copy, so that the body and extra headers of one call do not pile up in the next.
  platform::TTransfertHttp transfert = FTransfert;
  transfert.Corps = donnees;
  if (FTransfert.Methode != "GET" || !donnees.empty()) transfert.Corps = donnees;
  size_t debut = 0;
  while (debut < entetesSupplementaires.size()) {
    // CR and LF each end a line and empty pieces are skipped: in "A: 1\r\nB: 2" the first line
    // ends at 4, the LF at 5 yields nothing, and the second starts at 6.
    size_t fin = entetesSupplementaires.find_first_of("\r\n", debut);
    if (fin == std::string::npos) fin = entetesSupplementaires.size();
    if (fin > debut) transfert.Entetes.push_back(entetesSupplementaires.substr(debut, fin - debut));
    debut = fin + 1;
  }
  TypeInfoProxyHttp proxy = FInfoProxy ? *FInfoProxy : TSingletonSessionWinHttp::InfoProxy();
  // The system's settings: the machine's proxy when one is set, else the environment.
  if (proxy.GenreConfig == 0) {
    TypeInfoProxyHttp machine = TSingletonSessionWinHttp::ProxyMachine();
    if (machine.GenreConfig == 3) proxy = std::move(machine);
  }
  transfert.Proxy = {proxy.GenreConfig, proxy.ServeurProxy, proxy.PasDeProxyPour};
  // In asynchronous mode Envoyer installs its own flag and relays this one to it.
  if (!FClient.Attente()) transfert.Interrompre = FInterrompreExterne;

  int envois = 0;
  for (;;) {
    FResultat = Envoyer(transfert);
    ++envois;
    if (!DemandeRenvoi(FResultat)) break;
    // Only a request for resending loops. After a third such answer envois is 3 and the exception
    // carries the last code; any other result leaves the loop at once.
    if (envois >= kEnvoisMax)
      throw EExceptionWinhttp(FResultat.Code, Format(rs::ClientHttp_RS_RenvoisEpuises_D(), {envois}));
  }
  if (FResultat.Code != 0) {
    // An interrupted transfer ends silently with EAbort only when the client has a waiter; a
    // synchronous one raises EExceptionWinhttp with its code.
    if (FResultat.Interrompu && FClient.Attente()) throw EAbort(rs::ClientHttp_RS_TraitementInterrompu());
    std::string texte = FResultat.Detail;
    // A size limit that was exceeded takes precedence over the transfer's own detail; the general
    // text for the code is the last resort.
    if (FResultat.CorpsTropGrand)
      texte = Format(rs::ClientHttp_RS_ReponseTropVolumineuse_D(), {int64_t(FTransfert.TailleMaxCorps)});
    else if (FResultat.EntetesTropGrands)
      texte = rs::ClientHttp_RS_EntetesTropVolumineux();
    else if (texte.empty())
      texte = platform::TexteCodeCurl(FResultat.Code);
    throw EExceptionWinhttp(FResultat.Code, texte);
  }
  // An HTTP status such as 407 is not a transfer failure, so it gets this far with code 0.
  if (verifierVersionHttp) {
    const std::string explication =
        ExplicationVersionHttp(FVersionHttpAttendue, FResultat.Version, StatutReponse(), FResultat.Entetes);
    if (!explication.empty()) throw Exception(explication);
  }
}

std::string TRequeteHttp::ExplicationVersionHttp(const std::string& versionAttendue, const std::string& version,
                                                 const std::string& statut, const std::string& entetes) {
  // Passes only a 407 answered in HTTP/1.0 when HTTP/1.1 was expected, with NTLM offered; anything
  // else gives an empty text, which Executer takes as nothing to report.
  if (statut == "200" || !(version < versionAttendue) || versionAttendue != "HTTP/1.1" || version != "HTTP/1.0" ||
      statut != "407" || entetes.find("Proxy-Authenticate: NTLM") == std::string::npos)
    return {};
  static const char* const kVersions[] = {"2.4", "2.5", "2.6", "2.7", "3.0", "3.1"};
  // The match is on a prefix, so "(squid/2.7.STABLE9)" is found through "2.7". Other proxies get
  // the general explanation.
  for (const char* v : kVersions)
    if (entetes.find(std::string("(squid/") + v) != std::string::npos)
      return Format(rs::ClientHttp_RS_SquidSansHttp11_SS(), {std::string(v), entetes});
  return Format(rs::ClientHttp_RS_ProxySansHttp11_S(), {entetes});
}

}  // namespace kc
