/*
 * Decides whether a certificate and its private key can serve HTTPS, either for one pair of files
 * or for the bindings of a port. Success is a plain return and failure is an exception with a
 * message for the user, so the order of the checks decides which message appears. The port check
 * runs VerifierCertificat on each matching binding and stops at the first invalid one.
 */
#include "tools/VerificationCertificats.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/crypto/Certificats.h"
#include "core/text/Chaines.h"
#include "core/text/Format.h"
#include "core/text/FormatDateTime.h"

namespace kc {

namespace {

// The file's text; false when it is missing or empty; raises above the cap.
bool LireFichier(const std::string& chemin, std::string& texte) {
  if (chemin.empty()) return false;
  std::error_code ec;
  // The size is checked before opening, so an oversized file is not loaded.
  const auto taille = std::filesystem::file_size(chemin, ec);
  if (ec || taille == 0) return false;
  if (taille > kTailleMaxFichierCertificat)
    throw Exception(Format(rs::AdminConfigHttp_RS_FichierTropGros_SD(), {chemin, kTailleMaxFichierCertificat}));
  std::ifstream f(chemin, std::ios::binary);
  if (!f) return false;
  std::ostringstream o;
  o << f.rdbuf();
  texte = o.str();
  // Measured again on what was read, since the file may have grown after the first check.
  if (texte.size() > kTailleMaxFichierCertificat)
    throw Exception(Format(rs::AdminConfigHttp_RS_FichierTropGros_SD(), {chemin, kTailleMaxFichierCertificat}));
  return !texte.empty();
}

}  // namespace

void VerifierCertificat(const std::string& fichierCertificat, const std::string& fichierCle) {
  std::string pem;
  if (!LireFichier(fichierCertificat, pem)) throw Exception(rs::AdminConfigHttp_RS_CertificatIntrouvable());
  Intf<ICertificat> certificat;
  try {
    certificat = CreerCertificatPem(pem, "");
  } catch (const std::exception&) {
    throw Exception(Format(rs::AdminConfigHttp_RS_FichierIllisible_S(), {fichierCertificat}));
  }
  if (!certificat->GetUsages().Contient(UsageAuthentificationServeur))
    throw Exception(rs::AdminConfigHttp_RS_PasAuthentificationServeur());
  std::string cle;
  // A missing, unreadable or foreign key leaves this false and ends in the same message. A key
  // file above the cap differs: LireFichier raises outside the try, and that message goes out.
  bool cleAssociee = false;
  if (LireFichier(fichierCle, cle)) {
    try {
      const auto c = platform::TClePrivee::DepuisPem(cle);
      cleAssociee = c && c->Correspond(*certificat->GetContexte()->Certificat);
    } catch (const std::exception&) {
      cleAssociee = false;
    }
  }
  if (!cleAssociee) throw Exception(rs::AdminConfigHttp_RS_PasDeClePrivee());
  const TDateTime debut = certificat->GetDateDebutValidite();
  const TDateTime fin = certificat->GetDateFinValidite();
  // The whole part of the value is the day, so 45000.75 becomes 45000 and the hour of the check
  // has no influence.
  const TDateTime aujourdhui(std::floor(Now().Valeur()));
  if (aujourdhui < debut || aujourdhui > fin)
    throw Exception(Format(rs::AdminConfigHttp_RS_DatesValidite_SS(),
                           {FormatDateTime("ddddd", debut), FormatDateTime("ddddd", fin)}));
}

void VerifierLiaisonsCertificatsAveclePort(uint16_t portTcp) {
  // Tells "no binding for this port" apart from "all valid"; without it, a port with no
  // certificate would pass.
  bool trouvee = false;
  for (const TLiaisonCertificat& l : ListerLiaisonsCertificats()) {
    if (!MasqueFinitParPort(l.MasqueReseau, portTcp)) continue;
    trouvee = true;
    try {
      VerifierCertificat(l.FichierCertificat, l.FichierCle);
    } catch (const Exception& e) {
      // Adds the mask to the message, so that the user knows which binding failed.
      throw Exception(Format(rs::AdminConfigHttp_RS_LiaisonInvalide_SS(), {l.MasqueReseau, e.Message()}));
    }
  }
  if (!trouvee) throw Exception(Format(rs::AdminConfigHttp_RS_AucuneLiaison_D(), {static_cast<int>(portTcp)}));
}

}  // namespace kc
