#include "webservice/ConversionsSvcW.h"

#include <cmath>

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/text/Format.h"
#include "webservice/RacineSvcW.h"
#include "webservice/RuntimeSoap.h"
#include "webservice/VerificationsSvcW.h"

namespace kc {

void VerifierSemaineSvcW(int semaine) {
  if (semaine < 1 || semaine > kDerniereSemaineSvcW)
    throw Exception(Format(rs::SupSvcW_RS_CoursSemaineHorsLimites_D(), {kDerniereSemaineSvcW}));
}

TypeDomaine DomaineDeTableauSemaines(const TKcSvcWTableauSemaines& semaines) {
  TypeDomaine d;
  for (TKcSvcWSemaine s : semaines) {
    VerifierSemaineSvcW(s);
    d.AjouterSemaine(s);
  }
  return d;
}

TKcSvcWTableauSemaines TableauSemainesDeDomaine(const TypeDomaine& domaine) {
  TKcSvcWTableauSemaines r;
  r.reserve(static_cast<size_t>(domaine.NombreSemaines()));
  for (int s = 1; s <= kDerniereSemaineSvcW; ++s)
    if (domaine.Contient(s)) r.push_back(static_cast<uint16_t>(s));
  return r;
}

TKcSvcWDuree DureeDePlaces(int64_t places) {
  const int32_t parHeure = RacineSvcW().PlacesParHeure();
  if (parHeure <= 0) throw Exception("La grille horaire de la base n'a pas de places.");
  return static_cast<double>(places) / (static_cast<double>(parHeure) * 24.0);
}

TKcSvcWDevise DeviseCoutsHorairesDeLaBase() {
  const int32_t devise = RacineSvcW().DeviseCoutsHoraires();
  return devise >= 1 && devise <= 4 ? static_cast<TKcSvcWDevise>(devise) : TKcSvcWDevise::mcSymboleEuro;
}

bool ModifierDeviseCoutsHorairesDeLaBase(TKcSvcWDevise devise) {
  const auto valeur = static_cast<int32_t>(devise);
  if (valeur < 0 || valeur > 4) return false;
  try {
    return RacineSvcW().ModifierDeviseCoutsHoraires(valeur);
  } catch (const Exception&) {
    return false;
  }
}

std::string CoutHoraireDeValeur(double montant) {
  const std::string texte = soap::EcrireDouble(montant);
  // A NaN equals no stored amount: each call would create a record.
  if (std::isnan(montant) || std::isinf(montant))
    RejeterOperation(Format(rs::SupSvcW_RS_EchecCreationCoutHoraire_D(), {texte}));
  IRacineSvcW& racine = RacineSvcW();
  std::string cle;
  if (racine.ChercherCoutHoraire(montant, cle)) return cle;
  bool cree = false;
  try {
    cree = racine.CreerCoutHoraire(montant, cle);
  } catch (const Exception&) {
    cree = false;
  }
  if (!cree) RejeterOperation(Format(rs::SupSvcW_RS_EchecCreationCoutHoraire_D(), {texte}));
  return cle;
}

}  // namespace kc
