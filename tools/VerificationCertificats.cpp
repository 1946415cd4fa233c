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
#include "platform/MagasinReglages.h"

namespace kc {

namespace {

using platform::TMagasinReglages;
using platform::TRacineReglages;
using platform::TValeurReglage;

// The file's text; false when it is missing or empty; raises above the cap.
bool LireFichier(const std::string& chemin, std::string& texte) {
  if (chemin.empty()) return false;
  std::error_code ec;
  const auto taille = std::filesystem::file_size(chemin, ec);
  if (ec || taille == 0) return false;
  if (taille > kTailleMaxFichierCertificat)
    throw Exception(Format(rs::AdminConfigHttp_RS_FichierTropGros_SD(), {chemin, kTailleMaxFichierCertificat}));
  std::ifstream f(chemin, std::ios::binary);
  if (!f) return false;
  std::ostringstream o;
  o << f.rdbuf();
  texte = o.str();
  if (texte.size() > kTailleMaxFichierCertificat)
    throw Exception(Format(rs::AdminConfigHttp_RS_FichierTropGros_SD(), {chemin, kTailleMaxFichierCertificat}));
  return !texte.empty();
}

bool FinitParPort(const std::string& masque, uint16_t port) {
  const std::string fin = ":" + std::to_string(port);
  return masque.size() > fin.size() && masque.compare(masque.size() - fin.size(), fin.size(), fin) == 0;
}

}  // namespace

std::vector<TLiaisonCertificat> ListerLiaisonsCertificats() {
  std::vector<TLiaisonCertificat> r;
  for (const std::string& nom : TMagasinReglages::NomsValeurs(TRacineReglages::Machine, kCleLiaisonsCertificats)) {
    TValeurReglage v;
    if (TMagasinReglages::LireValeur(TRacineReglages::Machine, kCleLiaisonsCertificats, nom, v) != platform::kReglageOk ||
        v.Genre != TValeurReglage::TGenre::Chaine)
      continue;
    std::vector<std::string> fichiers;
    try {
      fichiers = SeparerChaines(v.Chaine, ';', '\\');
    } catch (const Exception&) {
      continue;
    }
    if (fichiers.size() != 2) continue;
    r.push_back({nom, fichiers[0], fichiers[1]});
  }
  std::sort(r.begin(), r.end(),
            [](const TLiaisonCertificat& a, const TLiaisonCertificat& b) { return a.MasqueReseau < b.MasqueReseau; });
  return r;
}

bool CreerLiaisonCertificat(const TLiaisonCertificat& l) {
  TValeurReglage v;
  v.Chaine = JoindreChaines({l.FichierCertificat, l.FichierCle}, ';', '\\');
  return TMagasinReglages::EcrireValeur(TRacineReglages::Machine, kCleLiaisonsCertificats, l.MasqueReseau, v) ==
         platform::kReglageOk;
}

bool SupprimerLiaisonCertificat(const std::string& masqueReseau) {
  return TMagasinReglages::SupprimerValeur(TRacineReglages::Machine, kCleLiaisonsCertificats, masqueReseau) ==
         platform::kReglageOk;
}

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
  const TDateTime aujourdhui(std::floor(Now().Valeur()));
  if (aujourdhui < debut || aujourdhui > fin)
    throw Exception(Format(rs::AdminConfigHttp_RS_DatesValidite_SS(),
                           {FormatDateTime("ddddd", debut), FormatDateTime("ddddd", fin)}));
}

void VerifierLiaisonsCertificatsAveclePort(uint16_t portTcp) {
  bool trouvee = false;
  for (const TLiaisonCertificat& l : ListerLiaisonsCertificats()) {
    if (!FinitParPort(l.MasqueReseau, portTcp)) continue;
    trouvee = true;
    try {
      VerifierCertificat(l.FichierCertificat, l.FichierCle);
    } catch (const Exception& e) {
      throw Exception(Format(rs::AdminConfigHttp_RS_LiaisonInvalide_SS(), {l.MasqueReseau, e.Message()}));
    }
  }
  if (!trouvee) throw Exception(Format(rs::AdminConfigHttp_RS_AucuneLiaison_D(), {static_cast<int>(portTcp)}));
}

}  // namespace kc
