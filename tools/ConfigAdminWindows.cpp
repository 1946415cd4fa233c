/*
 * Carries a machine configuration record from a caller to the tool that applies it, as one escaped
 * text, and decides in which process the tool runs. LancerConfigAdminWindows encodes the record
 * and starts an elevated instance, or hands it to a window in this process. In the elevated
 * instance, the application mode decodes the text, verifies it and only then gives it to the
 * window. The encoder and decoder share a fixed field order, so they have to change together.
 */
#include "tools/ConfigAdminWindows.h"

#include <grp.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "app/Dossiers.h"
#include "app/langue/ChainesRessources.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/text/Chaines.h"
#include "core/text/Conversions.h"
#include "platform/Chemins.h"
#include "platform/Systemd.h"
#include "tools/CanalLocal.h"

namespace kc {

namespace {

constexpr const char* kEntete = "CAW1";
// Counts the header too: "CAW1" plus 19 fields. Adding a field means changing this number, the
// encoder's list and the decoder's indexes.
constexpr size_t kNombreChamps = 20;
// Indexed by the enumeration's value, so the order must follow TypeGenreActionServiceWindows.
// These names also travel in the encoded text.
constexpr const char* kNomsActions[] = {"GASW_Aucune",     "GASW_Creation",
                                        "GASW_CreationDemarrage", "GASW_Suppression",
                                        "GASW_SuppressionServicesWindowsNorvel", "GASW_Demarrage",
                                        "GASW_Arret"};

[[noreturn]] void ParametreIncorrect() { throw Exception(rs::ConfigAdminWindows_RS_ParametreIncorrect()); }

std::string Hexa2(uint8_t v) {
  static constexpr char kChiffres[] = "0123456789ABCDEF";
  return {kChiffres[v >> 4], kChiffres[v & 15]};
}

// The pages as written: hexadecimal digits (at most two), within 0..7.
uint8_t LireAffichages(const std::string& texte) {
  // Limiting the length first keeps v at 255 or less, so the sum below cannot overflow.
  if (texte.empty() || texte.size() > 2) ParametreIncorrect();
  unsigned v = 0;
  for (char c : texte) {
    unsigned chiffre;
    if (c >= '0' && c <= '9') chiffre = c - '0';
    else if (c >= 'A' && c <= 'F') chiffre = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') chiffre = c - 'a' + 10;
    else ParametreIncorrect();
    // "07" gives 0, then 0 * 16 + 7 = 7, every page; "1F" gives 1, then 31, which the test below
    // refuses.
    v = v * 16 + chiffre;
  }
  if (v > kAffichagesConfigAdminWindowsTous) ParametreIncorrect();
  return static_cast<uint8_t>(v);
}

// Absolute and normal, symbolic links of the existing part resolved.
std::filesystem::path Normal(const std::string& chemin) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::absolute(chemin, ec), ec);
  // When the links cannot be resolved, ".." is folded by text alone. This overload of absolute
  // throws instead of filling ec.
  if (ec) return std::filesystem::absolute(chemin).lexically_normal();
  return p.lexically_normal();
}

// Compares component by component, not as text: "/srv/conf2" is not under "/srv/conf", though it
// begins with the same characters. A path equal to the root counts as under it.
bool Sous(const std::filesystem::path& chemin, const std::filesystem::path& racine) {
  auto r = racine.begin();
  auto c = chemin.begin();
  for (; r != racine.end(); ++r, ++c) {
    if (r->empty()) continue;  // the trailing separator of a folder
    if (c == chemin.end() || *c != *r) return false;
  }
  return true;
}

bool InstalleUnService(TypeGenreActionServiceWindows action) {
  return action == GASW_Creation || action == GASW_CreationDemarrage;
}

}  // namespace

// Written by hand, unlike the defaulted comparison of the service record: a field added to the
// record must be added here as well.
bool TypeParamConfigAdminWindows::operator==(const TypeParamConfigAdminWindows& a) const {
  return ModeSilencieux == a.ModeSilencieux && Affichages == a.Affichages && Titre == a.Titre &&
         DossierConfig == a.DossierConfig && UrlAReserver == a.UrlAReserver &&
         FiltreReservations == a.FiltreReservations && InfoProxyHttp.GenreConfig == a.InfoProxyHttp.GenreConfig &&
         InfoProxyHttp.ServeurProxy == a.InfoProxyHttp.ServeurProxy &&
         InfoProxyHttp.PasDeProxyPour == a.InfoProxyHttp.PasDeProxyPour && ServiceWindows == a.ServiceWindows;
}

// Titles, pages, the silent mode and the reservation filter do not count as changes.
// LancerApplication relies on this to let a user without rights open the tool just to look.
bool TypeParamConfigAdminWindows::DemandeModification() const {
  return !DossierConfig.empty() || !UrlAReserver.empty() || InfoProxyHttp.GenreConfig != 0 ||
         ServiceWindows.Action != GASW_Aucune;
}

std::string NomActionServiceWindows(TypeGenreActionServiceWindows action) {
  return action <= GASW_Arret ? kNomsActions[action] : kNomsActions[0];
}

// The match is exact, case included. The loop covers the whole table only as long as GASW_Arret
// stays the last enumerator.
TypeGenreActionServiceWindows ActionServiceWindowsDepuisNom(std::string_view nom) {
  for (int i = 0; i <= GASW_Arret; ++i)
    if (nom == kNomsActions[i]) return static_cast<TypeGenreActionServiceWindows>(i);
  return GASW_Aucune;
}

std::string EncoderParamConfigAdminWindows(const TypeParamConfigAdminWindows& p) {
  const TypeParamGestionServiceWindows& s = p.ServiceWindows;
  // The dependencies are joined twice, so their separators are escaped by the outer join: "a" and
  // "b" become "a;b;" inside, then "a\;b\;;" in the final text.
  return JoindreChaines({kEntete, p.ModeSilencieux ? "-1" : "0", Hexa2(p.Affichages), p.Titre, p.DossierConfig,
                         p.UrlAReserver, p.FiltreReservations, std::to_string(p.InfoProxyHttp.GenreConfig),
                         p.InfoProxyHttp.ServeurProxy, p.InfoProxyHttp.PasDeProxyPour,
                         NomActionServiceWindows(s.Action), s.NomApplication, s.Identifiant, s.Titre, s.Description,
                         s.Executable, s.LigneDeCommande, s.Groupe, s.CritereTitre,
                         JoindreChaines(s.Dependances, ';', '\\')},
                        ';', '\\');
}

TypeParamConfigAdminWindows DecoderParamConfigAdminWindows(std::string_view texte) {
  const std::vector<std::string> c = SeparerChaines(texte, ';', '\\');
  // The count is tested first, so c[0] here and the indexes up to c[19] below exist.
  if (c.size() != kNombreChamps || c[0] != kEntete) ParametreIncorrect();
  TypeParamConfigAdminWindows p;
  try {
    p.ModeSilencieux = StrToBool(c[1]);
  } catch (const Exception&) {
    ParametreIncorrect();
  }
  p.Affichages = LireAffichages(c[2]);
  p.Titre = c[3];
  p.DossierConfig = c[4];
  p.UrlAReserver = c[5];
  p.FiltreReservations = c[6];
  int32_t genre = 0;
  // Read as signed so that a negative number is refused; cast directly, "-1" would become
  // 4294967295.
  if (!TryStrToInt(c[7], genre) || genre < 0) ParametreIncorrect();
  p.InfoProxyHttp.GenreConfig = static_cast<uint32_t>(genre);
  p.InfoProxyHttp.ServeurProxy = c[8];
  p.InfoProxyHttp.PasDeProxyPour = c[9];
  TypeParamGestionServiceWindows& s = p.ServiceWindows;
  s.Action = ActionServiceWindowsDepuisNom(c[10]);
  s.NomApplication = c[11];
  s.Identifiant = c[12];
  s.Titre = c[13];
  s.Description = c[14];
  s.Executable = c[15];
  s.LigneDeCommande = c[16];
  s.Groupe = c[17];
  s.CritereTitre = c[18];
  // The first split removed one level of escaping, so c[19] is again a plain joined list that this
  // second split takes apart.
  s.Dependances = SeparerChaines(c[19], ';', '\\');
  return p;
}

void VerifierParamConfigAdminWindows(const TypeParamConfigAdminWindows& p, const std::string& racineConfig,
                                     const std::string& executable) {
  if (!p.DossierConfig.empty()) {
    // An unknown root refuses any folder. A NUL is refused because system calls stop at it and
    // would see a shorter path than the one compared here.
    if (racineConfig.empty() || p.DossierConfig.find('\0') != std::string::npos) ParametreIncorrect();
    if (!Sous(Normal(p.DossierConfig), Normal(racineConfig))) ParametreIncorrect();
  }
  if (InstalleUnService(p.ServiceWindows.Action)) {
    std::error_code ec;
    // equivalent compares the files themselves, so another spelling or a link to this program is
    // accepted. A missing file sets ec and is refused.
    if (p.ServiceWindows.Executable.empty() ||
        !std::filesystem::equivalent(p.ServiceWindows.Executable, executable, ec) || ec)
      ParametreIncorrect();
  }
}

// Returns an empty text when no folder service is registered; VerifierParamConfigAdminWindows then
// refuses any record that names a folder.
std::string RacineConfigurationProduit() {
  Intf<IDossierSpecial> dossiers = TSingletonDictionnaireExtensions::TryGet<IDossierSpecial>();
  if (!dossiers) return {};
  std::string chemin;
  dossiers->CheminDossier(0, NDS_Produit, 0, "", chemin);
  return chemin;
}

bool LancerConfigAdminWindowsEleve(const TypeParamConfigAdminWindows& param, platform::ICommandesSysteme& systeme,
                                   const std::string& executable) {
  std::string sortie;
  // The record is one element of the argument vector, so its spaces and ";" need no quoting. The
  // command's output is dropped; just the status counts.
  return systeme.Executer({"pkexec", executable, "CONFIG_ADMIN_WINDOWS", EncoderParamConfigAdminWindows(param)},
                          sortie) == 0;
}

void LancerConfigAdminWindows(const TypeParamConfigAdminWindows& param, platform::ICommandesSysteme& systeme) {
  bool fait = false;
  // An administrator skips pkexec, leaving fait false, so the window opens in this process.
  if (!EstAdministrateur()) fait = LancerConfigAdminWindowsEleve(param, systeme, platform::CheminExecutable());
  if (!fait) {
    Intf<IFenetreConfigAdminWindows> fenetre = TSingletonDictionnaireExtensions::TryGet<IFenetreConfigAdminWindows>();
    if (fenetre) fenetre->Configurer(param);
  }
  // cawProxyWinhttp is bit number 1, so the mask is 2. This runs whichever way the tool was
  // opened, even when no window was found.
  if ((param.Affichages & (1u << cawProxyWinhttp)) || param.InfoProxyHttp.GenreConfig != 0)
    TSingletonSessionWinHttp::Reinitialiser(param.InfoProxyHttp);
}

TApplicationConfigAdminWindows::TApplicationConfigAdminWindows(const Intf<IInformationApplication>& information,
                                                               std::string texte)
    : TApplicationNorvelVcl(information, nullptr), FTexte(std::move(texte)) {}

void TApplicationConfigAdminWindows::LancerApplication() {
  // Set before anything can raise, so a text that does not decode or a refused record leaves the
  // refusal code in place.
  SetCodeDeSortie(kCodeSortieRefus);
  if (FTexte.empty()) {
    // A fresh record asks for no change, so it passes the administrator test below for any user.
    FParam = {};
    FParam.Affichages = kAffichagesConfigAdminWindowsTous;
    FParam.Titre = std::filesystem::path(platform::CheminExecutable()).filename().string();
  } else {
    FParam = DecoderParamConfigAdminWindows(FTexte);
  }
  VerifierParamConfigAdminWindows(FParam, RacineConfigurationProduit(), platform::CheminExecutable());
  if (FParam.DemandeModification() && !EstAdministrateur())
    throw Exception(rs::ConfigAdminWindows_RS_AdministrateurRequis());
  Intf<IFenetreConfigAdminWindows> fenetre = TSingletonDictionnaireExtensions::TryGet<IFenetreConfigAdminWindows>();
  if (!fenetre) {
    AfficherMessage("", rs::ConfigAdminWindows_RS_FenetreNonDisponible());
    SetCodeDeSortie(kCodeSortieSansFenetre);
    throw EAbort();
  }
  SetCodeDeSortie(0);
  fenetre->Configurer(FParam);
  throw EAbort();  // the window has done its work: nothing waits in the loop
}

}  // namespace kc
