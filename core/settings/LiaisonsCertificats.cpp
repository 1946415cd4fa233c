/*
 * Keeps certificate bindings as text values under one machine settings key, and picks the one a
 * listener should use. Creation joins the certificate and key paths into a single escaped text,
 * and listing splits it back, so both must agree on separator and escape character. Every lookup
 * lists the settings afresh, so no state is held between calls.
 */
#include "core/settings/LiaisonsCertificats.h"

#include <algorithm>

#include "core/base/Exception.h"
#include "core/text/Chaines.h"
#include "platform/MagasinReglages.h"

namespace kc {

using platform::TMagasinReglages;
using platform::TRacineReglages;
using platform::TValeurReglage;

std::vector<TLiaisonCertificat> ListerLiaisonsCertificats() {
  std::vector<TLiaisonCertificat> r;
  for (const std::string& nom : TMagasinReglages::NomsValeurs(TRacineReglages::Machine, kCleLiaisonsCertificats)) {
    TValeurReglage v;
    // A value that vanished since the names were listed is skipped like one of another type.
    if (TMagasinReglages::LireValeur(TRacineReglages::Machine, kCleLiaisonsCertificats, nom, v) != platform::kReglageOk ||
        v.Genre != TValeurReglage::TGenre::Chaine)
      continue;
    std::vector<std::string> fichiers;
    // A text that cannot be split costs only its own binding; the rest are still listed.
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

bool MasqueFinitParPort(const std::string& masque, uint16_t port) {
  const std::string fin = ":" + std::to_string(port);
  return masque.size() > fin.size() && masque.compare(masque.size() - fin.size(), fin.size(), fin) == 0;
}

std::optional<TLiaisonCertificat> LiaisonCertificatPourEcoute(const std::string& hote, uint16_t port) {
  const std::vector<TLiaisonCertificat> liaisons = ListerLiaisonsCertificats();
  const std::string p = ":" + std::to_string(port);
  std::vector<std::string> masques;
  if (!hote.empty() && hote != "+" && hote != "*")
    masques.push_back((hote.find(':') != std::string::npos && hote.front() != '[' ? "[" + hote + "]" : hote) + p);
  masques.push_back("0.0.0.0" + p);
  masques.push_back("[::]" + p);
  for (const std::string& m : masques)
    for (const TLiaisonCertificat& l : liaisons)
      if (l.MasqueReseau == m) return l;
  return std::nullopt;
}

}  // namespace kc
