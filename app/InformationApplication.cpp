/*
 * Builds the identity of the running program: its product, kind and version texts, and the
 * execution context that names the planning it serves. The generic class formats plain numbers,
 * while the product's class turns a major number into a year-like name and hands other products
 * back to the generic code. The factories at the end create the information object with the web
 * service kind and a context whose name comes from the argument, the command line or the
 * executable's path, in that order.
 */
#include "app/InformationApplication.h"

#include "app/LigneDeCommande.h"
#include "app/langue/ChainesRessources.h"
#include "core/settings/OptionsLibrairies.h"
#include "core/stream/Empreintes.h"
#include "platform/Casse.h"
#include "platform/Chemins.h"

namespace kc {

const char* CodeGenreApplication(TypeGenreApplicationNorvel genre) {
  // Indexed by the enum's value, so the codes must stay in the order of
  // TypeGenreApplicationNorvel; a value past GAN_Indefini gets the last code.
  static constexpr const char* kCodes[] = {"MONOPOSTE",  "CLIENT",           "SERVEUR",         "RELAIS",
                                           "POINTNET",   "CONTROLEUR",       "SERVICEWEB",      "ADMINSERVEUR",
                                           "ADMINRELAIS", "ADMINSERVEURHTTP", "ADMINCONTROLEUR", "ADMINSERVICEWEB",
                                           "PROFNOTE",   "INDEFINI"};
  return genre <= GAN_Indefini ? kCodes[genre] : kCodes[GAN_Indefini];
}

std::string NomAvecGenre(const std::string& nom, TypeGenreApplicationNorvel genre) {
  switch (genre) {
    case GAN_Monoposte: return nom + " " + rs::InformationApplication_RS_Monoposte();
    case GAN_Client: return rs::InformationApplication_RS_Client() + " " + nom;
    case GAN_ServeurDonnees: return rs::InformationApplication_RS_Serveur() + " " + nom;
    case GAN_Relais: return nom + " " + rs::InformationApplication_RS_Relais();
    case GAN_ServeurHttp: return nom + ".net";
    case GAN_Controleur: return rs::InformationApplication_RS_Controleur() + " " + nom;
    case GAN_ServiceWeb: return rs::InformationApplication_RS_ServiceWeb() + " " + nom;
    case GAN_Indefini: return rs::InformationApplication_RS_Application() + " " + nom;
    // The administration kinds and GAN_ProfNote have no wording of their own and give the bare
    // product name.
    default: return nom;
  }
}

TInformationApplication::TInformationApplication(std::string designation, TypeVersion version)
    : FVersion(std::move(version)),
      FNomProduit(designation),
      FDesignation(std::move(designation)),
      FCodeGenre(CodeGenreApplication(GAN_Indefini)),
      FCodePays(CodePaysDistribution(PaysDistribution())) {
  // FGenre still has its default here, so a derived class that sets another kind must build this
  // name again, as TInformationApplicationKC does.
  FNomApplication = NomAvecGenre(FNomProduit, FGenre);
}

TInformationApplicationKC::TInformationApplicationKC(TypeGenreApplicationNorvel genre, TypeVersion version)
    : TInformationApplication("KALEIDOCHRONE", std::move(version)) {
  FGenre = genre;
  FProduit = PNV_KC;
  FCodeGenre = CodeGenreApplication(genre);
  FNomApplication = NomAvecGenre(FNomProduit, FGenre);
  // An empty version has no major number to name; the version name then stays empty.
  FNomVersion = FVersion.Numeros.empty() ? std::string() : NomDeVersion(FVersion.Numeros[0]);
  FNomProduitEtVersion = FNomProduit + " " + FNomVersion;
}

std::string TInformationApplicationKC::NomDeVersion(int majeure) {
  // 12 gives "2014", while 3 gives "3".
  return std::to_string(majeure > 3 ? majeure + 2002 : majeure);
}

namespace {

// Joins the numbers from debut up to, but not including, fin, stopping at the end of the version:
// for 12.0.2, the range 1 to 3 gives "0.2" and the range 0 to 9 gives "12.0.2".
std::string Numeros(const TypeVersion& version, size_t debut, size_t fin) {
  const std::vector<uint8_t>& v = version.Numeros;
  std::string r;
  for (size_t i = debut; i < fin && i < v.size(); ++i) {
    if (i > debut) r += ".";
    r += std::to_string(v[i]);
  }
  return r;
}

}  // namespace

std::string TInformationApplicationKC::TexteVersionDe(const TypeVersion& version, int, uint32_t drapeaux) {
  // Bit 1 wins over bit 2 when both are set. The number count is not used by this class: the
  // numbers present are all written.
  std::string t = (drapeaux & 1) ? std::string() : (drapeaux & 2) ? FNomApplication : FNomProduit;
  const std::vector<uint8_t>& v = version.Numeros;
  if (v.empty()) return t;
  // The blank separates the version from a start text only.
  if (!t.empty()) t += " ";
  // With the product name as start, 12.0.2 gives "KALEIDOCHRONE 2014 - 0.2"; a major number up to
  // 3 keeps the dotted form, as in "KALEIDOCHRONE 3.1".
  if (v[0] > 3) {
    t += NomDeVersion(v[0]);
    if (v.size() >= 2) t += " - " + Numeros(version, 1, v.size());
  } else {
    t += Numeros(version, 0, std::max<size_t>(2, v.size()));
  }
  return t;
}

std::string TInformationApplicationKC::TexteProduitVersion(const TypeVersion& version, int nombre,
                                                           TypeGenreApplicationNorvel genre, uint8_t produit,
                                                           uint32_t drapeaux) {
  if (produit == PNV_KC) {
    // The kind comes from the argument and not from FGenre, since the text may describe another
    // application of the same product.
    std::string t = (drapeaux & 1) ? std::string() : (drapeaux & 2) ? NomAvecGenre(FNomProduit, genre) : FNomProduit;
    // Flag 1 asks for the version without a start text, which is already in t; the blank is then
    // added only when both halves have content.
    const std::string numeros = TexteVersionDe(version, nombre, 1);
    return t.empty() || numeros.empty() ? t + numeros : t + " " + numeros;
  }
  return TInformationApplication::TexteProduitVersion(version, nombre, genre, produit, drapeaux);
}

std::string TInformationApplication::TexteVersionDe(const TypeVersion& version, int nombre, uint32_t) {
  // A negative count is brought to 0 before the cast, which would otherwise turn it into a huge
  // bound and write every number. For 12.0.2, a count of 2 gives "12.0" and a count of -1 gives an
  // empty text.
  return Numeros(version, 0, static_cast<size_t>(std::max(nombre, 0)));
}

std::string TInformationApplication::TexteProduitVersion(const TypeVersion& version, int nombre,
                                                         TypeGenreApplicationNorvel genre, uint8_t produit, uint32_t) {
  return NomAvecGenre(LibelleProduit(produit), genre) + " " + Numeros(version, 0, static_cast<size_t>(std::max(nombre, 0)));
}

Intf<IInformationApplication> CreerInformationApplication() {
  return NouvelleInterface<IInformationApplication, TInformationApplicationKC>(GAN_ServiceWeb);
}

std::string CheminExecutable() {
  std::string chemin = platform::CheminExecutable();
  // Falls back on the first raw command-line parameter when the platform gives no path; the result
  // is empty when there is none either.
  if (chemin.empty() && !TLigneDeCommande::ParametresBruts().empty()) chemin = TLigneDeCommande::ParametresBruts()[0];
  return chemin;
}

std::string NomContexteParDefaut(const std::string& cheminExecutable) {
  // Two paths that differ only in the case of a to z give the same name. The name depends on the
  // path, so moving the executable changes the default context.
  const std::string majuscules = platform::MajusculesAscii(cheminExecutable);
  // The digest read as a GUID (first three fields little-endian), in registry form.
  return EmpreinteMD5(std::string_view(majuscules)).Valeur.ToString();
}

Intf<IContexteExecution> CreerContexteExecution(const std::string& nom) {
  std::string n = nom;
  // The switch is read only when the caller gave no name, and the path's digest is used only when
  // the switch leaves the name empty.
  if (n.empty()) TLigneDeCommande::ValeurParam("Plannings", n);
  if (n.empty()) n = NomContexteParDefaut(CheminExecutable());
  return NouvelleInterface<IContexteExecution, TContexteExecution>(uint8_t{1}, n);
}

}  // namespace kc
