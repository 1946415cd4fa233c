/*
 * Words the compatibility results for the traces and launches a mandatory update through the
 * service found in the extension registry. SurMettreAJour allows one launch at a time: a flag
 * stays raised for the length of the call, and a call arriving meanwhile returns false. The start
 * of a launch is traced, then its success, its failure or the exception that ended it.
 */
#include "tools/LancementMajClientPourMaj.h"

#include <exception>

#include "clientserver/session/ModulesClientsKC.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/stream/Traces.h"
#include "core/text/Format.h"

namespace kc {

std::string TexteResultatCompatibilite(TypeCompatibiliteApplications resultat) {
  switch (resultat) {
    case CA_MiseAJourInutile: return "Mise à jour inutile";
    case CA_MiseAJourPossible: return "Mise à jour possible";
    case CA_MiseAJourObligatoire: return "Mise à jour obligatoire";
    case CA_VersionsCompatibles: return "Versions compatibles";
    case CA_VersionsIncompatibles: return "Versions incompatibles";
    case CA_ApplicationsIncompatibles: return "Applications incompatibles";
  }
  return "???";
}

std::string TexteRaisonCompatibilite(TypeCompatibiliteApplications resultat, uint8_t raison) {
  if (resultat != CA_MiseAJourObligatoire && resultat != CA_VersionsIncompatibles &&
      resultat != CA_ApplicationsIncompatibles)
    return {};
  switch (raison) {
    case 0:
    case MDA_ProduitsIncompatibles: return "(Produits incompatibles)";
    case MDA_VersionsIncompatibles: return "(Versions incompatibles)";
    case MDA_DistributionsIncompatibles: return "(Distributions incompatibles)";
    // to_string promotes the byte to int, so a reason of 9 reads "(9)" and is not taken as a
    // character.
    default: return "(" + std::to_string(raison) + ")";
  }
}

bool TLancementMajClientPourMaj::SurMettreAJour(const TypeVersion& version, TypeCompatibiliteApplications resultat) {
  if (resultat != CA_MiseAJourObligatoire || FLancementMajEnCours) return false;
  FLancementMajEnCours = true;
  // The destructor lowers the flag on return and on exception alike; otherwise one failed launch
  // would block the later ones.
  struct TFin {
    bool& drapeau;
    ~TFin() { drapeau = false; }
  } fin{FLancementMajEnCours};
  TTraceSimple::Tracer(kNomTraceMaj, kTraceLancementMaj, 1);
  try {
    Intf<IClientSvcMajSecondaire> client = TSingletonDictionnaireExtensions::TryGet<IClientSvcMajSecondaire>();
    // Past the test at the top resultat is CA_MiseAJourObligatoire, so this is false here.
    const bool optionnelle = resultat < CA_MiseAJourObligatoire || resultat == CA_VersionsCompatibles;
    // A null client counts as a failed launch: termine is false and nothing is raised.
    const bool termine = client && client->ProposerVersion(version, optionnelle, true);
    TTraceSimple::Tracer(kNomTraceMaj, termine ? kTraceLancementMajReussi : kTraceEchecLancementMaj, 1);
    return termine;
  } catch (const std::exception& e) {
    TTraceSimple::FormatterEtTracer(kNomTraceMaj, kTraceExceptionLancementMaj, {std::string(e.what())}, 1);
    throw;
  }
}

}  // namespace kc
