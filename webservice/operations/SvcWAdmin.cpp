/*
 * Answers the administration calls and, at the end, registers the factory of each service class
 * with the SOAP run time. Most operations are computed from their arguments alone: week arrays,
 * durations held as a fraction of a day, colours and flag sets. The others ask the root object,
 * the application information or the currency helpers on each call. The week operations check the
 * week number before anything else and return a new array, leaving the one received untouched. No
 * state is kept in the class between two calls, so the operations can come in any order.
 */
#include "webservice/operations/SvcWAdmin.h"

#include <algorithm>
#include <cmath>

#include "app/InformationApplication.h"
#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/base/UtilitairesCouleur.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/text/Format.h"
#include "webservice/ConversionsSvcW.h"
#include "webservice/RacineSvcW.h"
#include "webservice/RuntimeSoap.h"
#include "webservice/VerificationsSvcW.h"
#include "webservice/operations/SvcWModulesCursus.h"
#include "webservice/operations/SvcWNotation.h"
#include "webservice/operations/SvcWMatieres.h"
#include "webservice/operations/SvcWPromotions.h"
#include "webservice/operations/SvcWRegroupements.h"
#include "webservice/operations/SvcWParents.h"
#include "webservice/operations/SvcWTDOptions.h"
#include "webservice/operations/SvcWSalles.h"
#include "webservice/operations/SvcWStages.h"
#include "webservice/operations/SvcWAbsences.h"
#include "webservice/operations/SvcWAppariteurs.h"
#include "webservice/operations/SvcWEnseignants.h"
#include "webservice/operations/SvcWEtudiants.h"
#include "webservice/operations/SvcWFamilles.h"
#include "webservice/operations/SvcWCours.h"
#include "webservice/operations/SvcWCoursAnnulation.h"

namespace kc {

namespace {

// The version text with its four numbers, the application name first.
constexpr int kNombreNumerosVersion = 4;
constexpr uint32_t kDrapeauxVersion = 6;

// A linear search, because the arrays come from the client in whatever order it built them.
bool Contient(const TKcSvcWTableauSemaines& t, TKcSvcWSemaine s) { return std::find(t.begin(), t.end(), s) != t.end(); }

}  // namespace

std::string TSvcWAdmin::Version() {
  return TSingletonDictionnaireExtensions::Get<IInformationApplication>()->TexteVersion(kNombreNumerosVersion,
                                                                                      kDrapeauxVersion);
}

// The start of an array that the two operations below extend or reduce; the number is checked here
// so that a wrong week is refused before it enters an array.
TKcSvcWTableauSemaines TSvcWAdmin::SemaineEnTableauSemaines(TKcSvcWSemaine ASemaine) {
  VerifierSemaineSvcW(ASemaine);
  return {ASemaine};
}

// A week already present is refused, not ignored, so adding cannot bring in a duplicate. The new
// week goes at the end without sorting: adding 5 to {7, 3} gives {7, 3, 5}. Only the added week is
// checked, not those already in the array.
TKcSvcWTableauSemaines TSvcWAdmin::AjouterSemaineAuTableauSemaines(TKcSvcWSemaine ASemaine,
                                                                   const TKcSvcWTableauSemaines& ATableau) {
  VerifierSemaineSvcW(ASemaine);
  if (Contient(ATableau, ASemaine))
    throw Exception(Format(rs::SvcWAdmin_RS_SemaineDansTableau_D(), {static_cast<int32_t>(ASemaine)}));
  TKcSvcWTableauSemaines r = ATableau;
  r.push_back(ASemaine);
  return r;
}

// Removing an absent week raises instead of returning the array unchanged. The copy drops every
// occurrence and keeps the order of the rest: {3, 5, 3} without 3 gives {5}.
TKcSvcWTableauSemaines TSvcWAdmin::EnleverSemaineAuTableauSemaines(TKcSvcWSemaine ASemaine,
                                                                   const TKcSvcWTableauSemaines& ATableau) {
  VerifierSemaineSvcW(ASemaine);
  if (!Contient(ATableau, ASemaine))
    throw Exception(Format(rs::SvcWAdmin_RS_SemainePasDansTableau_D(), {static_cast<int32_t>(ASemaine)}));
  TKcSvcWTableauSemaines r;
  r.reserve(ATableau.size());
  for (TKcSvcWSemaine s : ATableau)
    if (s != ASemaine) r.push_back(s);
  return r;
}

TKcSvcWTableauSemaines TSvcWAdmin::AnneeComplete() { return TableauSemainesDeDomaine(DomainePlein); }

// A duration is a fraction of a day of 1440 minutes: 8 h 30 gives 510 / 1440, about 0.3542. The
// minutes are not limited to 59, so 1 h 90 gives 150 / 1440, which the reverse operation returns
// as 2 h 30.
TKcSvcWDuree TSvcWAdmin::HeureMinuteEnKcSvcWDuree(uint8_t AHeure, uint8_t AMinute) {
  return (AHeure * 60.0 + AMinute) / 1440.0;
}

void TSvcWAdmin::KcSvcWDureeEnHeureMinute(TKcSvcWDuree ADuree, uint8_t& AHeure, uint8_t& AMinute) {
  // Rounding to the nearest minute comes before the split, because a fraction such as 510 / 1440
  // may come back as slightly less than 510, and truncation would then give 8 h 29. The test that
  // follows is a negated range so that a value that is not a number, for which both comparisons
  // are false, is refused too.
  const double minutes = std::nearbyint(static_cast<double>(ADuree) * 1440.0);
  // The hours travel as a byte.
  if (!(minutes >= 0 && minutes < 256.0 * 60.0))
    throw Exception("La durée " + soap::EcrireDouble(ADuree) + " ne tient pas en heures et minutes (0 à 255 h 59).");
  // The value is now whole and between 0 and 15359, so neither byte below can overflow: 510 gives
  // 8 and 30, and 15359 gives 255 and 59.
  const auto m = static_cast<int32_t>(minutes);
  AHeure = static_cast<uint8_t>(m / 60);
  AMinute = static_cast<uint8_t>(m % 60);
}

TKcSvcWCouleur TSvcWAdmin::RGBEnKcSvcWCouleur(uint8_t R, uint8_t G, uint8_t B) {
  return TUtilitairesCouleur::SetRGB(R, G, B);
}

// The reverse of RGBEnKcSvcWCouleur. Both go through TUtilitairesCouleur, so the place of each
// component in the colour number is settled there and not here.
void TSvcWAdmin::KcSvcWCouleurEnRGB(TKcSvcWCouleur ACouleur, uint8_t& R, uint8_t& G, uint8_t& B) {
  const TypeCouleurRGB p = TUtilitairesCouleur::GetRGB(ACouleur);
  R = p.Rouge;
  G = p.Vert;
  B = p.Bleu;
}

TKcSvcWFormatTexteICAL TSvcWAdmin::FormatTexteICAL(bool AAvecLibelle, bool AAvecCode, bool AAvecLibelleLong) {
  // Each option has its own bit, independent of the others: label 1, code 2, long label 4. Label
  // and long label without the code give 5.
  uint32_t r = (AAvecLibelle ? 1u : 0u) | (AAvecCode ? 2u : 0u);
  if (AAvecLibelleLong) r |= 4;
  return r;
}

TKcSvcWFormatTexteICAL TSvcWAdmin::FormatTexteICALEnseignant(bool AAvecNom, bool AAvecNomMajuscule,
                                                             bool AAvecPrenomComplet, bool AAvecPrenomInitiale,
                                                             bool AAvecCode, bool AAvecCivilite) {
  // The upper-case name sets the name bit and its own bit together, so it gives 3 even when
  // AAvecNom is false.
  uint32_t r = AAvecNomMajuscule ? 3u : (AAvecNom ? 1u : 0u);
  if (AAvecPrenomComplet || AAvecPrenomInitiale) r |= 4;
  // Initials are bit 8 on top of the first-name bit 4 and win when both first-name options are
  // set. Bit 8 is still clear here, so the addition acts as an or. An upper-case name with
  // initials and civility gives 3 + 12 + 32 = 47.
  if (AAvecPrenomInitiale) r += 8;
  if (AAvecCode) r |= 16;
  if (AAvecCivilite) r |= 32;
  return r;
}

// The places in one week times the number of weeks in the domain, multiplied in 64 bits and only
// then turned into a duration.
TKcSvcWDuree TSvcWAdmin::DureeTotale(const TKcSvcWTableauSemaines& ADomaine) {
  const TypeDomaine domaine = DomaineDeTableauSemaines(ADomaine);
  // Public holidays count as ordinary days here: no place is excluded.
  const int64_t disponibles = int64_t{RacineSvcW().PlacesParSemaine()} * domaine.NombreSemaines();
  return DureeDePlaces(disponibles);
}

TKcSvcWDevise TSvcWAdmin::DeviseCoutsHoraires() { return DeviseCoutsHorairesDeLaBase(); }

// The helper reports failure by its result, which becomes a rejected operation here; otherwise the
// client would take a failed change for a success.
void TSvcWAdmin::ModifierDeviseCoutsHoraires(TKcSvcWDevise ADevise) {
  if (!ModifierDeviseCoutsHorairesDeLaBase(ADevise))
    RejeterOperation(rs::SvcWAdmin_RS_EchecModificationDeviseCoutHoraire());
}

TDateSoap TSvcWAdmin::DatePremierJourBase() { return TDateSoap{RacineSvcW().PremiereDate()}; }

// Ties each class name to a function that builds a new instance and hands its ownership to the
// caller; no service object is built during registration. The explicit conversion makes the
// lambdas return the interface pointer and not one to the concrete class. A new service class
// needs its own entry here, under the exact name the run time asks for.
void DefinirFabriquesSvcW() {
  TRegistreInvocablesSoap::Instance().DefinirFabrique(
      "TSvcWAdmin", [] { return std::unique_ptr<IInvocableSoap>(std::make_unique<TSvcWAdmin>()); });
  TRegistreInvocablesSoap::Instance().DefinirFabrique(
      "TSvcWSalles", [] { return std::unique_ptr<IInvocableSoap>(std::make_unique<TSvcWSalles>()); });
  TRegistreInvocablesSoap::Instance().DefinirFabrique(
      "TSvcWModulesCursus", [] { return std::unique_ptr<IInvocableSoap>(std::make_unique<TSvcWModulesCursus>()); });
  TRegistreInvocablesSoap::Instance().DefinirFabrique(
      "TSvcWPromotions", [] { return std::unique_ptr<IInvocableSoap>(std::make_unique<TSvcWPromotions>()); });
  TRegistreInvocablesSoap::Instance().DefinirFabrique(
      "TSvcWTDOptions", [] { return std::unique_ptr<IInvocableSoap>(std::make_unique<TSvcWTDOptions>()); });
  TRegistreInvocablesSoap::Instance().DefinirFabrique(
      "TSvcWNotation", [] { return std::unique_ptr<IInvocableSoap>(std::make_unique<TSvcWNotation>()); });
  TRegistreInvocablesSoap::Instance().DefinirFabrique(
      "TSvcWAppariteurs", [] { return std::unique_ptr<IInvocableSoap>(std::make_unique<TSvcWAppariteurs>()); });
  TRegistreInvocablesSoap::Instance().DefinirFabrique(
      "TSvcWEtudiants", [] { return std::unique_ptr<IInvocableSoap>(std::make_unique<TSvcWEtudiants>()); });
  TRegistreInvocablesSoap::Instance().DefinirFabrique(
      "TSvcWEnseignants", [] { return std::unique_ptr<IInvocableSoap>(std::make_unique<TSvcWEnseignants>()); });
  TRegistreInvocablesSoap::Instance().DefinirFabrique(
      "TSvcWCours", [] { return std::unique_ptr<IInvocableSoap>(std::make_unique<TSvcWCours>()); });
  TRegistreInvocablesSoap::Instance().DefinirFabrique("TSvcWCoursAnnulation", [] {
    return std::unique_ptr<IInvocableSoap>(std::make_unique<TSvcWCoursAnnulation>());
  });
  TRegistreInvocablesSoap::Instance().DefinirFabrique(
      "TSvcWAbsences", [] { return std::unique_ptr<IInvocableSoap>(std::make_unique<TSvcWAbsences>()); });
  TRegistreInvocablesSoap::Instance().DefinirFabrique(
      "TSvcWFamilles", [] { return std::unique_ptr<IInvocableSoap>(std::make_unique<TSvcWFamilles>()); });
  TRegistreInvocablesSoap::Instance().DefinirFabrique(
      "TSvcWMatieres", [] { return std::unique_ptr<IInvocableSoap>(std::make_unique<TSvcWMatieres>()); });
  TRegistreInvocablesSoap::Instance().DefinirFabrique("TSvcWRegroupements", [] {
    return std::unique_ptr<IInvocableSoap>(std::make_unique<TSvcWRegroupements>());
  });
  TRegistreInvocablesSoap::Instance().DefinirFabrique(
      "TSvcWParents", [] { return std::unique_ptr<IInvocableSoap>(std::make_unique<TSvcWParents>()); });
  TRegistreInvocablesSoap::Instance().DefinirFabrique(
      "TSvcWStages", [] { return std::unique_ptr<IInvocableSoap>(std::make_unique<TSvcWStages>()); });
}

}  // namespace kc
