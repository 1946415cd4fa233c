#include "webservice/ServeurHttpEchanges.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "app/InformationApplication.h"
#include "app/langue/ChainesRessources.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/settings/LiaisonsCertificats.h"
#include "core/settings/Registre.h"
#include "core/text/Chaines.h"
#include "core/text/Format.h"
#include "core/text/UtilitairesTexte.h"
#include "core/xi/Xi.h"
#include "clientserver/orders/ConnexionClientServeur.h"
#include "platform/BouclePrincipale.h"
#include "platform/Casse.h"
#include "platform/PartageLectures.h"
#include "platform/Utf16.h"

namespace kc {

namespace {

constexpr const char* kNomsEntetes[] = {
    "Cache-Control",
    "Connection",
    "Date",
    "Keep-Alive",
    "Pragma",
    "Trailer",
    "Transfer-Encoding",
    "Upgrade",
    "Via",
    "Warning",
    "Allow",
    "Content-Length",
    "Content-Type",
    "Content-Encoding",
    "Content-Language",
    "Content-Location",
    "Content-MD5",
    "Content-Range",
    "Expires",
    "Last-Modified",
};
constexpr const char* kNomsEntetesRequete[] = {
    "Accept",
    "Accept-Charset",
    "Accept-Encoding",
    "Accept-Language",
    "Authorization",
    "Cookie",
    "Expect",
    "From",
    "Host",
    "If-Match",
    "If-Modified-Since",
    "If-None-Match",
    "If-Range",
    "If-Unmodified-Since",
    "Max-Forwards",
    "Proxy-Authorization",
    "Referer",
    "Range",
    "TE",
    "Translate",
    "User-Agent",
};
constexpr const char* kNomsEntetesReponse[] = {
    "Accept-Ranges", "Age",    "ETag",       "Location", "Proxy-Authenticate",
    "Retry-After",   "Server", "Set-Cookie", "Vary",     "WWW-Authenticate",
};
constexpr int kCommuns = 20;
static_assert(std::size(kNomsEntetes) == kCommuns);
static_assert(kCommuns + std::size(kNomsEntetesRequete) == kNombreEntetesRequeteHttp);
static_assert(kCommuns + std::size(kNomsEntetesReponse) == kNombreEntetesReponseHttp);

constexpr const char* kCleServiceWeb = "Software\\Norvel\\Kaleidochrone\\Service web";
constexpr const char* kValeurCertificat = "CertificatHttps";
constexpr const char* kValeurCle = "CleHttps";

bool EgalSansCasseAscii(std::string_view a, std::string_view b) {
  return a.size() == b.size() && platform::MajusculesAscii(a) == platform::MajusculesAscii(b);
}

bool EstEnteteConnuRequete(std::string_view nom) {
  for (int i = 0; i < kNombreEntetesRequeteHttp; ++i)
    if (EgalSansCasseAscii(nom, NomEnteteRequeteHttp(static_cast<TypeEnteteRequeteHttp>(i)))) return true;
  return false;
}

// Header values as US-ASCII bytes (best fit of code page 20127).
std::string EnAscii(std::string_view texte) { return TEncodage::ASCII()->VersOctets(texte); }

// Length in bytes of the UTF-8 sequence that starts with `c` (1 for a byte
// that starts none).
size_t LongueurSequence(unsigned char c) {
  if (c >= 0xF0 && c <= 0xF7) return 4;
  if (c >= 0xE0) return 3;
  if (c >= 0xC0) return 2;
  return 1;
}

// A listen prefix: "http[s]://host[:port]/path/". The host is "+" or "*" (every
// address), a name, an IPv4 address or an IPv6 address in brackets; port 0
// lets the system choose one.
struct TPrefixe {
  bool Https = false;
  std::string Hote;
  uint16_t Port = 0;
  std::string Chemin = "/";
};

bool AnalyserPrefixe(std::string_view texte, TPrefixe& p) {
  const size_t sep = texte.find("://");
  if (sep == std::string_view::npos) return false;
  const std::string schema = platform::MinusculesAscii(texte.substr(0, sep));
  if (schema != "http" && schema != "https") return false;
  p.Https = schema == "https";
  std::string_view reste = texte.substr(sep + 3);
  const size_t slash = reste.find('/');
  std::string_view autorite = reste.substr(0, slash);
  p.Chemin = slash == std::string_view::npos ? "/" : std::string(reste.substr(slash));
  std::string_view port;
  if (!autorite.empty() && autorite.front() == '[') {
    const size_t f = autorite.find(']');
    if (f == std::string_view::npos) return false;
    p.Hote = std::string(autorite.substr(0, f + 1));
    const std::string_view apres = autorite.substr(f + 1);
    if (!apres.empty() && apres.front() != ':') return false;
    if (!apres.empty()) port = apres.substr(1);
  } else {
    const size_t dp = autorite.find(':');
    p.Hote = std::string(autorite.substr(0, dp));
    if (dp != std::string_view::npos) port = autorite.substr(dp + 1);
  }
  if (p.Hote.empty() || p.Hote.find_first_of(" \t\r\n/?#@") != std::string::npos) return false;
  if (p.Chemin.find_first_of(" \t\r\n?#") != std::string::npos) return false;
  unsigned valeur = p.Https ? 443 : 80;
  if (!port.empty()) {
    valeur = 0;
    for (char c : port) {
      if (c < '0' || c > '9' || valeur > 65535) return false;
      valeur = valeur * 10 + static_cast<unsigned>(c - '0');
    }
    if (valeur > 65535) return false;
  }
  p.Port = static_cast<uint16_t>(valeur);
  return true;
}

}  // namespace

const char* NomEnteteRequeteHttp(TypeEnteteRequeteHttp entete) {
  const int i = static_cast<int>(entete);
  return i < kCommuns ? kNomsEntetes[i] : kNomsEntetesRequete[i - kCommuns];
}

const char* NomEnteteReponseHttp(TypeEnteteReponseHttp entete) {
  const int i = static_cast<int>(entete);
  return i < kCommuns ? kNomsEntetes[i] : kNomsEntetesReponse[i - kCommuns];
}

const char* NomAutreEnteteReponseHttp(TypeAutreEnteteReponseHttp entete) {
  return entete == erhProxyConnection ? "Proxy-Connection" : "Content-Disposition";
}

// ---------------------------------------------------------------------------

EExceptionServeurHttp::EExceptionServeurHttp(int64_t code, std::string_view complement)
    : EExceptionServeurHttp(code, std::strerror(static_cast<int>(code)), complement) {}

EExceptionServeurHttp::EExceptionServeurHttp(int64_t code, std::string_view texteSysteme, std::string_view complement)
    : FCode(code) {
  FMessage = Format(rs::ServeurHttp_RS_EchecHttpApi_DS(), {code, std::string(texteSysteme)});
  if (!complement.empty()) FMessage += "\r\n" + std::string(complement);
}

// ---------------------------------------------------------------------------

TEchangeServeurHttp::TEchangeServeurHttp() : TObjetInterfacable(false) {}

std::string TEchangeServeurHttp::EnteteConnu(TypeEnteteRequeteHttp entete) const {
  const std::string_view nom = NomEnteteRequeteHttp(entete);
  std::string octets;
  bool trouve = false;
  for (const auto& [n, v] : RequeteRecue.Entetes) {
    if (!EgalSansCasseAscii(n, nom)) continue;
    if (trouve) octets += ", ";
    octets += v;
    trouve = true;
  }
  return TEncodage::Default()->DepuisOctets(octets);
}

std::string TEchangeServeurHttp::EnteteInconnu(std::string_view nom) const {
  for (const auto& [n, v] : RequeteRecue.Entetes)
    if (EgalSansCasseAscii(n, nom) && !EstEnteteConnuRequete(n)) return TEncodage::Default()->DepuisOctets(v);
  return {};
}

bool TEchangeServeurHttp::AccepteXhtml() const {
  return EnteteConnu(TypeEnteteRequeteHttp::Accept).find("application/xhtml+xml") != std::string::npos;
}

void TEchangeServeurHttp::SetStatut(uint16_t code, std::string_view raison) {
  ReponseAEnvoyer.Statut = code;
  ReponseAEnvoyer.Raison = EnAscii(raison);
}

void TEchangeServeurHttp::SetEnteteReponse(TypeEnteteReponseHttp entete, std::string_view valeur) {
  FEntetesReponse[static_cast<size_t>(entete)] = EnAscii(valeur);
}

const std::string& TEchangeServeurHttp::EnteteReponse(TypeEnteteReponseHttp entete) const {
  return FEntetesReponse[static_cast<size_t>(entete)];
}

void TEchangeServeurHttp::SetAutreEnteteReponse(TypeAutreEnteteReponseHttp entete, std::string_view valeur) {
  FAutresEntetes[entete] = EnAscii(valeur);
}

void TEchangeServeurHttp::SetCorpsReponse(std::string octets, std::string_view typeContenu) {
  SetEnteteReponse(TypeEnteteReponseHttp::ContentLength, std::to_string(octets.size()));
  SetEnteteReponse(TypeEnteteReponseHttp::ContentType, typeContenu);
  ReponseAEnvoyer.Corps = std::move(octets);
  ReponseAEnvoyer.CorpsPartage.reset();
}

void TEchangeServeurHttp::SetCorpsReponsePartage(std::shared_ptr<const std::string> octets,
                                                 std::string_view typeContenu) {
  if (!octets) octets = std::make_shared<const std::string>();
  SetEnteteReponse(TypeEnteteReponseHttp::ContentLength, std::to_string(octets->size()));
  SetEnteteReponse(TypeEnteteReponseHttp::ContentType, typeContenu);
  ReponseAEnvoyer.Corps.clear();
  ReponseAEnvoyer.CorpsPartage = std::move(octets);
}

void TEchangeServeurHttp::RepondreErreurInterne(std::string_view message) {
  // Control characters other than tab and line ends have no place in XML.
  std::string texte = platform::Utf8Valide(message);
  for (char& c : texte)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r' && c != '\n') c = ' ';
  SetStatut(500, "Internal Server Error");
  std::string page =
      "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
      "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\r\n"
      "<html xmlns=\"http://www.w3.org/1999/xhtml\">\r\n"
      "<head>\r\n"
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" />\r\n"
      "<title>Internal Server Error</title>\r\n"
      "</head>\r\n"
      "<body>\r\n"
      "<p>" +
      EchapperCaracteresXml(texte) +
      "</p>\r\n"
      "</body>\r\n"
      "</html>\r\n";
  SetCorpsReponse(std::move(page), "text/html; charset=utf-8");
}

void TEchangeServeurHttp::OublierReponse() {
  std::string serveur = std::move(FEntetesReponse[static_cast<size_t>(TypeEnteteReponseHttp::Server)]);
  for (std::string& e : FEntetesReponse) e.clear();
  for (std::string& e : FAutresEntetes) e.clear();
  FEntetesReponse[static_cast<size_t>(TypeEnteteReponseHttp::Server)] = std::move(serveur);
  ReponseAEnvoyer.Statut = 0;
  ReponseAEnvoyer.Raison.clear();
  ReponseAEnvoyer.Entetes.clear();
  ReponseAEnvoyer.Corps.clear();
  ReponseAEnvoyer.CorpsPartage.reset();
}

void TEchangeServeurHttp::PreparerReponse() {
  auto& entetes = ReponseAEnvoyer.Entetes;
  entetes.clear();
  for (int i = 0; i < kNombreEntetesReponseHttp; ++i)
    if (!FEntetesReponse[i].empty())
      entetes.emplace_back(NomEnteteReponseHttp(static_cast<TypeEnteteReponseHttp>(i)), FEntetesReponse[i]);
  for (int i = 0; i < 2; ++i)
    if (!FAutresEntetes[i].empty())
      entetes.emplace_back(NomAutreEnteteReponseHttp(static_cast<TypeAutreEnteteReponseHttp>(i)), FAutresEntetes[i]);
}

// ---------------------------------------------------------------------------

TServeurHttp::TServeurHttp(std::string prefixe, bool activer)
    : TImplemente(false),
      FActiverALaCreation(activer),
      FSurException(Intf<IInvocateurMultiple<TypeProcSurExceptionServeurHttp>>(
          dynamic_cast<IInvocateurMultiple<TypeProcSurExceptionServeurHttp>*>(
              TInvocateurMultiple::CreerPourType<TypeProcSurExceptionServeurHttp>().get()))),
      FSurActivation(Intf<IInvocateurMultiple<TypeProcSurActivationServeurHttp>>(
          dynamic_cast<IInvocateurMultiple<TypeProcSurActivationServeurHttp>*>(
              TInvocateurMultiple::CreerPourType<TypeProcSurActivationServeurHttp>().get()))) {
  TypeVersion version = TInformationApplicationKC::VersionProgramme();
  if (Intf<IInformationApplication> info = TSingletonDictionnaireExtensions::TryGet<IInformationApplication>())
    version = info->GetVersion();
  FValeurServeur = TypeVersion(version, 4).EnChaine(".");
  SetUrl(std::move(prefixe));
}

void TServeurHttp::AfterConstruction() {
  TImplemente::AfterConstruction();
  // Registered once the whole object exists: the listener may call the
  // factory at once.
  TServicesApplication::Ajouter(Intf<IServiceNorvel>(this), dsiIdle, psiIndifferent, FActiverALaCreation);
}

TServeurHttp::~TServeurHttp() {
  FermerEcouteur();
  if (TServicesApplication::ListesCreees()) {
    // The lists hold a reference; this object is freed explicitly, so the
    // release does not free it again.
    TServicesApplication::Enlever(Intf<IServiceNorvel>(this));
  }
}

void TServeurHttp::SetUrl(std::string prefixe) {
  TPrefixe p;
  if (!prefixe.empty() && !AnalyserPrefixe(prefixe, p))
    throw Exception(Format(rs::ServeurHttp_RS_PrefixeIncorrect_S(), {prefixe}));
  FPrefixe = std::move(prefixe);
  FCheminPrefixe = std::move(p.Chemin);
}

bool TServeurHttp::RetirerPrefixe(std::string& chemin) const {
  // Character by character, each in its simple upper case.
  size_t i = 0, j = 0;
  const std::string& p = FCheminPrefixe;
  while (j < p.size()) {
    if (i >= chemin.size()) return false;
    const size_t li = std::min(LongueurSequence(chemin[i]), chemin.size() - i);
    const size_t lj = std::min(LongueurSequence(p[j]), p.size() - j);
    if (platform::MajusculesSimples(std::string_view(chemin).substr(i, li)) !=
        platform::MajusculesSimples(std::string_view(p).substr(j, lj)))
      return false;
    i += li;
    j += lj;
  }
  chemin.erase(0, i);
  return true;
}

void TServeurHttp::SetTailleMaxCorps(uint64_t octets, std::string texte413) {
  FTailleMaxCorps = octets;
  FTexte413 = std::move(texte413);
}

platform::TConfigurationEcouteHttp TServeurHttp::Configuration() const {
  TPrefixe p;
  if (FPrefixe.empty() || !AnalyserPrefixe(FPrefixe, p))
    throw EExceptionServeurHttp(EINVAL, Format(rs::ServeurHttp_RS_PrefixeIncorrect_S(), {FPrefixe}));
  platform::TConfigurationEcouteHttp c;
  c.Https = p.Https;
  c.Hote = p.Hote;
  c.Port = p.Port;
  if (c.Https) {
    // The binding of the listen port set by the configuration tool wins;
    // without one, the web service's own certificate settings.
    if (std::optional<TLiaisonCertificat> l = LiaisonCertificatPourEcoute(c.Hote, c.Port)) {
      c.FichierCertificat = l->FichierCertificat;
      c.FichierCle = l->FichierCle;
    } else {
      core::TRegistre r;
      r.Racine = kCleServiceWeb;
      c.FichierCertificat = r.LireChaineHKLM(kValeurCertificat, "");
      c.FichierCle = r.LireChaineHKLM(kValeurCle, "");
    }
  }
  c.TailleMaxEntetes = FTailleMaxEntetes;
  c.TailleMaxCorps = FTailleMaxCorps;
  c.Serveur = EnAscii(FValeurServeur);
  c.Corps413 =
      (FTexte413.empty() ? Format(rs::ServeurHttp_RS_CorpsTropVolumineux_D(), {FTailleMaxCorps}) : FTexte413) + "\r\n";
  c.Delai = FDelaiClient;
  c.ConnexionsMax = FConnexionsMax;
  c.ConnexionsMaxParAdresse = FConnexionsMaxParAdresse;
  c.OctetsCorpsMax = FOctetsCorpsMax;
  c.OctetsSortieMax = FOctetsSortieMax;
  c.OctetsSortieMaxParConnexion = FOctetsSortieMaxParConnexion;
  return c;
}

void TServeurHttp::SetActif(bool actif) {
  if (actif == EstActif()) return;
  if (actif) {
    platform::TConfigurationEcouteHttp configuration = Configuration();
    if (FNombreFils > 0) {
      // The listener's I/O threads handle the requests themselves.
      configuration.FilsEcoute = FNombreFils;
      configuration.TraiterSurFilEcoute = true;
    }
    DemarrerFils();
    try {
      FEcouteur = std::make_unique<platform::TEcouteurHttp>(static_cast<platform::IProprietaireEcouteHttp&>(*this),
                                                            std::move(configuration));
    } catch (...) {
      ArreterFils();
      throw;
    }
  } else {
    ArreterEcouteur();
  }
}

// ---------------------------------------------------------------------------
// Request threads

struct TServeurHttp::TFils {
  std::mutex verrou;
  // The requests the I/O threads put off for the main thread, by their
  // order of arrival (numbered once their thread holds its share).
  std::map<uint64_t, platform::TRemiseHttp> pourPrincipal;
  std::atomic<uint64_t> prochainNumero{1};
  uint64_t preparation = 0;
  bool partage = false;  // sharing turned on by DemarrerFils
};

void TServeurHttp::DemarrerFils() {
  if (FNombreFils == 0) return;
  if (!FFils) FFils = std::make_unique<TFils>();
  TFils& f = *FFils;
  platform::TPartageLectures::Activer();
  f.partage = true;
  // The handlers read the tables of the base: what lookups would fill lazily
  // is filled before the threads may read.
  f.preparation = platform::TPartageLectures::AjouterPreparation([] { PreparerLecturesPartageesTablesXi(); });
}

void TServeurHttp::ArreterFils() {
  if (!FFils || !FFils->partage) return;
  TFils& f = *FFils;
  platform::TPartageLectures::RetirerPreparation(f.preparation);
  platform::TPartageLectures::Desactiver();
  f.partage = false;
  // What the threads put off goes back to the main thread's queue, in order
  // (the stop refuses it, a failure drops it).
  std::lock_guard<std::mutex> garde(f.verrou);
  for (auto& [numero, remise] : f.pourPrincipal) FDifferees.push_back(std::move(remise));
  f.pourPrincipal.clear();
}

bool TServeurHttp::TraiterSurFilEcoute(platform::TRemiseHttp remise) noexcept {
  TFils& f = *FFils;
  bool pourPrincipal = false;
  try {
    if (remise.CorpsDejaLu() || remise.Etape() == platform::TEtapeHttp::Requete) {
      // What needs not the base is done before the share: a main thread
      // that wakes up waits less for the reads under way.
      try {
        PreparerHorsPartage(static_cast<TEchangeServeurHttp&>(remise.Echange()));
      } catch (...) {
      }
    }
    {
      // The main thread's data is shared while this is held: it runs no
      // message meanwhile.
      const platform::TPartageLectures::TLecture lecture;
      const uint64_t numero = f.prochainNumero++;
      if (TraiterRemise(remise, false, false)) {
        std::lock_guard<std::mutex> garde(f.verrou);
        f.pourPrincipal.emplace(numero, std::move(remise));
        pourPrincipal = true;
      }
    }
    // The answer is given back once the share is given up: a main thread
    // waiting for the data does not wait for the send too.
    if (!pourPrincipal) remise.Terminer();
  } catch (...) {
    // No memory: this request alone is dropped, its connection closed.
    platform::TRemiseHttp abandonnee = std::move(remise);
  }
  if (pourPrincipal) {
    try {
      platform::TBouclePrincipale::Instance().Poster([] {});
    } catch (...) {
      // Without memory the next message wakes the loop.
    }
  }
  return pourPrincipal;
}

void TServeurHttp::ReprendreDiffereesDesFils() {
  if (!FFils) return;
  TFils& f = *FFils;
  std::lock_guard<std::mutex> garde(f.verrou);
  // No I/O thread handles a request while the main thread runs, and each
  // takes its number once it holds its share: every request numbered before
  // one put off has been handled or put off too, so by number they are in
  // order of arrival.
  for (auto& [numero, remise] : f.pourPrincipal) FDifferees.push_back(std::move(remise));
  f.pourPrincipal.clear();
}

void TServeurHttp::FermerEcouteur() {
  if (FFils && FFils->partage) {
    // An I/O thread waiting for its share must get it to end: the data is
    // given up while the listener stops.
    const platform::TPartageLectures::TCession cession;
    FEcouteur.reset();
  } else {
    FEcouteur.reset();
  }
  ArreterFils();
}

void TServeurHttp::ArreterEcouteur() {
  ReprendreDiffereesDesFils();
  // A request waiting for the main thread when the server stops (the program
  // ending, a change of settings) is refused, not left without an answer:
  // the put-off ones, those taken and not yet handled, the queued ones.
  std::deque<platform::TRemiseHttp> restantes = std::move(FDifferees);
  FDifferees.clear();
  for (platform::TRemiseHttp& remise : FRemises) restantes.push_back(std::move(remise));
  FRemises.clear();
  for (platform::TRemiseHttp& remise : FEcouteur->RecupererRemises()) restantes.push_back(std::move(remise));
  for (platform::TRemiseHttp& remise : restantes) RefuserRemise(remise);
  {
    std::unique_lock<std::mutex> verrou(FVerrouEnvois);
    FEnvoisFinis.wait_for(verrou, kAttenteEnvoisArret, [this] { return FEnvoisEnCours.load(std::memory_order_acquire) == 0; });
  }
  FermerEcouteur();  // waits for the listener; what was not sent by now is dropped
  // What an I/O thread put off meanwhile can no longer be answered.
  FDifferees.clear();
}

void TServeurHttp::RefuserRemise(platform::TRemiseHttp& remise) {
  try {
    auto& echange = static_cast<TEchangeServeurHttp&>(remise.Echange());
    echange.OublierReponse();
    echange.SetStatut(503, "Service Unavailable");
    echange.SetCorpsReponse(rs::ServeurHttp_RS_ArretEnCours() + "\r\n", "text/plain; charset=utf-8");
    echange.PreparerReponse();
    NoterEnvoi(echange);
    remise.Terminer();
  } catch (...) {
    // No memory for the answer: this request alone is dropped.
    platform::TRemiseHttp abandonnee = std::move(remise);
  }
}

void TServeurHttp::NoterEnvoi(TEchangeServeurHttp& echange) {
  if (echange.FEnvoiCompte) return;
  echange.FEnvoiCompte = true;
  FEnvoisEnCours.fetch_add(1, std::memory_order_relaxed);
}

uint16_t TServeurHttp::PortEcoute() const { return FEcouteur ? FEcouteur->PortEcoute() : 0; }

uint64_t TServeurHttp::OctetsSortieTenus() const { return FEcouteur ? FEcouteur->OctetsSortieTenus() : 0; }

size_t TServeurHttp::RemisesEnAttente() const { return FEcouteur ? FEcouteur->RemisesEnAttente() : 0; }

TEchangeServeurHttp* TServeurHttp::CreerEchange() {
  TEchangeServeurHttp* e = Nouveau<TEchangeServeurHttp>();
  e->SetEnteteReponse(TypeEnteteReponseHttp::Server, FValeurServeur);
  return e;
}

void TServeurHttp::LibererEchange(TEchangeServeurHttp* echange) {
  if (echange) echange->Free();
}

platform::TEchangeHttp* TServeurHttp::CreerEchangeHttp() { return CreerEchange(); }

void TServeurHttp::LibererEchangeHttp(platform::TEchangeHttp* echange) noexcept {
  auto* e = static_cast<TEchangeServeurHttp*>(echange);
  if (e && e->FEnvoiCompte && FEnvoisEnCours.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    // Taken after the count falls: a stop that saw it above zero under the
    // lock is waiting by now, and is woken.
    std::lock_guard<std::mutex> garde(FVerrouEnvois);
    FEnvoisFinis.notify_all();
  }
  try {
    LibererEchange(e);
  } catch (...) {
    // A destructor that raises leaves nothing to do here.
  }
}

void TServeurHttp::ReveillerHttp() noexcept {
  try {
    platform::TBouclePrincipale::Instance().Poster([] {});
  } catch (...) {
    // Without memory the next message wakes the loop.
  }
}

void TServeurHttp::VerifierEntetes(TEchangeServeurHttp&) {}
void TServeurHttp::TraiterRequete(TEchangeServeurHttp&) {}
void TServeurHttp::PreparerHorsPartage(TEchangeServeurHttp&) {}
void TServeurHttp::SurExceptionEcoute(const EExceptionServeurHttp& exception) { exception.Lever(); }
void TServeurHttp::SurEcouteActivee() {}

namespace {

EExceptionServeurHttp ExceptionDeEchec(const platform::TEchecEcouteHttp& echec, const std::string& prefixe) {
  std::string complement;
  switch (echec.Genre) {
    case platform::TGenreEchecHttp::Ecoute:
      if (echec.Code == EACCES || echec.Code == EADDRINUSE)
        complement = Format(rs::ServeurHttp_RS_EchecEcoute_S(), {prefixe});
      break;
    case platform::TGenreEchecHttp::Certificat:
    case platform::TGenreEchecHttp::Cle: {
      const bool certificat = echec.Genre == platform::TGenreEchecHttp::Certificat;
      if (echec.Fichier.empty())
        complement = Format(rs::ServeurHttp_RS_ReglageHttpsAbsent_SS(),
                            {std::string(certificat ? kValeurCertificat : kValeurCle), std::string(kCleServiceWeb)});
      else
        complement = Format(
            certificat ? rs::ServeurHttp_RS_CertificatHttpsIllisible_S() : rs::ServeurHttp_RS_CleHttpsIllisible_S(),
            {echec.Fichier});
      break;
    }
    case platform::TGenreEchecHttp::Interne:
      break;
  }
  return EExceptionServeurHttp(echec.Code, echec.TexteSysteme, complement);
}

}  // namespace

void TServeurHttp::Traiter(platform::TEtapeHttp etape, TEchangeServeurHttp& echange) {
  try {
    if (etape == platform::TEtapeHttp::Entetes)
      VerifierEntetes(echange);
    else
      TraiterRequete(echange);
  } catch (const Exception& e) {
    echange.RepondreErreurInterne(e.Message());
  } catch (const std::exception& e) {
    echange.RepondreErreurInterne(e.what());
  } catch (...) {
    echange.RepondreErreurInterne("Exception inconnue");
  }
}

bool TServeurHttp::TraiterRemise(platform::TRemiseHttp& remise, bool differee, bool rendre) {
  try {
    auto& echange = static_cast<TEchangeServeurHttp&>(remise.Echange());
    // The client of a put-off request gave up (and may send it again): it
    // must not run now. The connection is closed without an answer.
    if (differee && echange.ClientParti()) {
      platform::TRemiseHttp abandonnee = std::move(remise);
      return false;
    }
    // On a request thread, a send or a change of the shared data is refused
    // before it happens (platform/PartageLectures.h): the request is put off.
    platform::TPartageLectures::PrendreEcritureRefusee();
    TSuiviEnvois suivi(true);
    Traiter(remise.Etape(), echange);
    bool aReprendre = suivi.Differe() || platform::TPartageLectures::PrendreEcritureRefusee();
    // A request whose body is read already (or that has none) goes on to its
    // request stage at once.
    if (remise.CorpsDejaLu() && echange.Statut() == 0 && !aReprendre) {
      remise.PasserALaRequete();
      Traiter(remise.Etape(), echange);
      aReprendre = suivi.Differe() || platform::TPartageLectures::PrendreEcritureRefusee();
    }
    if (aReprendre) {
      // Nothing of it left: it runs again from the start.
      echange.OublierReponse();
      return true;
    }
    if (echange.Statut() != 0) {
      echange.PreparerReponse();
      NoterEnvoi(echange);
    }
    if (rendre) remise.Terminer();
  } catch (...) {
    // Not even the error page could be made (no memory): this request
    // alone is dropped, its connection closed.
    platform::TRemiseHttp abandonnee = std::move(remise);
  }
  return false;
}

bool TServeurHttp::ExecuterService() {
  if (!FEcouteur) return true;
  if (std::optional<platform::TEchecEcouteHttp> echec = FEcouteur->Echec()) {
    FermerEcouteur();  // the server is inactive from here
    // Nothing can answer the requests held any more: dropped.
    FRemises.clear();
    FDifferees.clear();
    const EExceptionServeurHttp exception = ExceptionDeEchec(*echec, FPrefixe);
    TypeProcSurExceptionServeurHttp surException;
    FSurException->GetMultiple(surException);
    surException(exception.Message());
    SurExceptionEcoute(exception);
    return true;
  }
  if (FEcouteur->PrendreNotificationEcoute()) {
    TypeProcSurActivationServeurHttp surActivation;
    FSurActivation->GetMultiple(surActivation);
    surActivation();
    SurEcouteActivee();
    if (!FEcouteur) return true;  // stopped by a handler
  }
  // With request threads the I/O threads handle the hand-overs; what they
  // put off comes here.
  ReprendreDiffereesDesFils();
  for (platform::TRemiseHttp& remise : FEcouteur->RecupererRemises()) FRemises.push_back(std::move(remise));
  // Each hand-over on its own: whatever one raises, the others are still
  // handled. A handler may stop the listener (then what is left was refused).
  while (FEcouteur) {
    const bool differee = !FDifferees.empty() && TSuiviEnvois::EnvoisEnAttente() == 0;
    std::deque<platform::TRemiseHttp>& file = differee ? FDifferees : FRemises;
    if (file.empty()) break;
    platform::TRemiseHttp remise = std::move(file.front());
    file.pop_front();
    if (TraiterRemise(remise, differee)) FDifferees.push_back(std::move(remise));
  }
  return true;
}

}  // namespace kc
