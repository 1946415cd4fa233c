/*
 * Changes the settings held by the base: configuration, default unavailabilities, marking, base
 * properties and teacher statuses. A change follows one path: the administrator rule is applied to
 * the operation's name, the settings block is fetched from the base, and the value is handed to
 * the block's setter. A refusal or an absent block raises a result before anything is written.
 * Some changes carry consequences beyond their own field: activating the CFA creates initial
 * records and notifies subscribers, leaving management by students turns internships off, and a
 * new marking scale corrects thresholds stored in other tables. Two path checks work on the text
 * of the path, cut into components.
 */
#include "services/ServiceParametres.h"

#include <cctype>
#include <vector>

#include "app/EnsembleInteger.h"
#include "clientserver/orders/AppelExterieur.h"
#include "core/settings/Path.h"
#include "model/ArithmetiqueNotes.h"
#include "model/BaseXiKC.h"
#include "model/Familles.h"
#include "model/ParametresConfiguration.h"
#include "model/ParametresIndispoParDefaut.h"
#include "model/ParametresNotation.h"
#include "model/ParametresProprietes.h"
#include "model/ParametresStatutProfesseur.h"
#include "model/ServicesNotation.h"
#include "placement/ResultatsBase.h"

namespace kc {

namespace {

// The block, or "Contexte d'appel incorrect" when the root has none.
template <class P>
P& Bloc(P* parametres) {
  // LeverResultat has to leave by exception, since the next line dereferences the pointer without
  // another test.
  if (!parametres) LeverResultat<TResultatBaseContexteIncorrect>();
  return *parametres;
}

// The components of a path cut at either separator.
std::vector<std::string_view> Composantes(std::string_view chemin) {
  // The components are views into the caller's text, so that text must outlive the vector.
  std::vector<std::string_view> c;
  size_t debut = 0;
  // The loop runs one step past the last character so that the end of the path closes the final
  // component. "a/b\c" gives a, b, c; "/a" gives an empty component then a; a trailing separator
  // gives an empty last component, and an empty path gives one empty component.
  for (size_t i = 0; i <= chemin.size(); ++i) {
    if (i == chemin.size() || chemin[i] == '/' || chemin[i] == '\\') {
      c.push_back(chemin.substr(debut, i - debut));
      debut = i + 1;
    }
  }
  return c;
}

// The places sorted, without duplicates, in an array of exactly their count.
TTableauIntegerPartage EnsembleDePlaces(std::span<const int32_t> places) {
  // The order and repetitions of the input do not matter: 5, 3, 5 becomes 3, 5. An empty list
  // gives an empty set.
  TypeEnsembleInteger ensemble;
  ensemble.AddNotSorted(places);
  return TTableauIntegerPartage(ensemble.Items());
}

}  // namespace

// --- the administrator rule

void TServiceParametresKC::ExigerAdministrateurSiExterieur(std::string_view operation) {
  // The name passed must be that of the calling operation, because AppelExterieur decides from it
  // whether the call comes from outside. Internal calls pass without the administrator test, so
  // one service can use another on behalf of a user who is not an administrator.
  if (AppelExterieur(operation) && !AdministreServeurCourant()) LeverResultat<TResultatBaseDroitsInsuffisants>();
}

bool TServiceParametresKC::AdministreServeurCourant() { return AdministreServeurDonneesCourant(BaseXiKC()); }

// No separator is inserted, so the program path has to end with one for the folder name to stand
// as a component of its own.
std::string DossierHTMLProgramme() { return CheminProgramme() + "Dossier_HTML"; }

// Accepts a file located under the folder, at any depth. Whole components are compared rather than
// characters: with the folder C:\App\Dossier_HTML, the path C:/App/Dossier_HTML/index.html passes
// whatever its separators, while C:/App/Dossier_HTML2/index.html fails on the third component. The
// comparison is case-sensitive.
bool FichierHTMLAdmissible(std::string_view fichier, std::string_view dossierHTML) {
  std::vector<std::string_view> dossier = Composantes(dossierHTML);
  while (!dossier.empty() && dossier.back().empty()) dossier.pop_back();  // a trailing separator
  const std::vector<std::string_view> chemin = Composantes(fichier);
  // An empty folder would be a prefix of every path, so it admits nothing. The path needs at least
  // one component more than the folder, which rules out the folder itself and makes the indexing
  // below valid.
  if (dossier.empty() || chemin.size() <= dossier.size()) return false;
  for (size_t i = 0; i < dossier.size(); ++i)
    if (chemin[i] != dossier[i]) return false;
  // A matching prefix proves nothing if a later component climbs back up, so ".." is refused
  // wherever it stands.
  for (std::string_view c : chemin)
    if (c == "..") return false;
  // The last component must name something: a path ending in a separator or in "." designates a
  // folder.
  return !chemin.back().empty() && chemin.back() != ".";
}

// Absolute means starting with a separator, or with a letter, a colon and a separator. "/data" and
// "D:\data" pass; "D:data" is refused, being relative to the current folder of that drive. Only a
// component equal to ".." is refused, so a name such as "a..b" remains possible.
bool RepertoireAbsoluAdmissible(std::string_view dossier) {
  const auto separateur = [](char c) { return c == '/' || c == '\\'; };
  // The size tests come first so that no character is read past the end. The cast matters because
  // isalpha is undefined for negative char values, which accented letters can produce.
  const bool absolu =
      (!dossier.empty() && separateur(dossier[0])) ||
      (dossier.size() >= 3 && std::isalpha(static_cast<unsigned char>(dossier[0])) && dossier[1] == ':' &&
       separateur(dossier[2]));
  if (!absolu) return false;
  for (std::string_view c : Composantes(dossier))
    if (c == "..") return false;
  return true;
}

// --- configuration

void TServiceParametresConfiguration::DeclarerService() {
  DeclarerServiceMetier<IServiceParametresConfiguration>([](IInfoServiceInvocable&) {});
}

// Common entry of the configuration setters. The right is tested before the block is looked up, so
// a refused caller learns nothing about whether the block exists.
TParametresConfiguration& TServiceParametresConfiguration::Configuration(std::string_view operation) {
  ExigerAdministrateurSiExterieur(operation);
  return Bloc(BaseXiKC()->ParametresConfiguration());
}

void TServiceParametresConfiguration::ModifierLienSelonElevesAutresClasses(bool ALiensSelonElevesAutresClasses) {
  Configuration("ModifierLienSelonElevesAutresClasses").SetLienSelonElevesAutresClasses(ALiensSelonElevesAutresClasses);
}

void TServiceParametresConfiguration::ModifierActivationModuleEtCursus(bool AModulesEtCursusActives) {
  Configuration("ModifierActivationModuleEtCursus").SetModulesEtCursusActives(AModulesEtCursusActives);
}

void TServiceParametresConfiguration::ModifierSuiviModificationPageHTML(bool ASuiviModificationPageHTML) {
  Configuration("ModifierSuiviModificationPageHTML").SetSuiviModificationPageHTML(ASuiviModificationPageHTML);
}

void TServiceParametresConfiguration::ModifierActivationCFA(bool AActivationCFA) {
  TParametresConfiguration& configuration = Configuration("ModifierActivationCFA");
  configuration.SetCFAActive(AActivationCFA);
  // The setting is read back from the block after the write, and the initial families and
  // sub-families are requested only if it is active. Deactivating removes no record here.
  if (configuration.GetCFAActive()) {
    BaseXiKC()->CreerArticlesInitiaux(&typeid(TXiFamille), false);
    BaseXiKC()->CreerArticlesInitiaux(&typeid(TXiSousFamille), false);
  }
  // Sent on activation and deactivation alike, after the setting and the records are in place, so
  // that subscribers recompute occupation from the new state.
  NotifierAbonnes<INotifCacheOccupationRessources>(
      *this, [](INotifCacheOccupationRessources& n) { n.CacheOccupationAMettreAjour(); });
}

void TServiceParametresConfiguration::ModifierFichierRacineHTML(const std::string& AFichierRacineHTML) {
  TParametresConfiguration& configuration = Configuration("ModifierFichierRacineHTML");
  // Tested before the write: a refused path leaves the previous root file in place.
  if (!FichierHTMLAdmissible(AFichierRacineHTML, DossierHTMLProgramme()))
    LeverResultat<TResultatBaseContexteIncorrect>();
  configuration.SetNomFichierHTML(AFichierRacineHTML);
}

void TServiceParametresConfiguration::ModifierGestionParEleves(bool AGestionParEleves) {
  TParametresConfiguration& configuration = Configuration("ModifierGestionParEleves");
  configuration.SetGestionParEleves(AGestionParEleves);
  // Internships do not stay on once management by students is turned off. Turning it on again does
  // not restore them; that takes a separate call to ModifierGestionDesStages.
  if (!AGestionParEleves) configuration.SetGestionDesStages(false);
}

void TServiceParametresConfiguration::ModifierGestionDesStages(bool AGestionDesStages) {
  Configuration("ModifierGestionDesStages").SetGestionDesStages(AGestionDesStages);
}

void TServiceParametresConfiguration::ModifierGestionEffectif(bool AGestionEffectif) {
  Configuration("ModifierGestionEffectif").SetGestionEffectif(AGestionEffectif);
}

void TServiceParametresConfiguration::ModifierConserverTrace(bool AConserverTrace) {
  Configuration("ModifierConserverTrace").SetConserverTrace(AConserverTrace);
}

void TServiceParametresConfiguration::ModifierJoursConservationJournal(uint32_t ANbJoursConservations) {
  Configuration("ModifierJoursConservationJournal").SetJoursConservationJournaux(ANbJoursConservations);
}

void TServiceParametresConfiguration::SupprimerLesJournauxInutiles() {
  // The configuration block is not needed here, so the rule is applied directly. Without a journal
  // the call ends silently.
  ExigerAdministrateurSiExterieur("SupprimerLesJournauxInutiles");
  if (TJournalisationOperationCours* journal = GetJournalisationOperationCours(BaseXiKC()))
    journal->SupprimerJournauxInutiles();
}

void TServiceParametresConfiguration::ModifierIndicatifSMSDefaut(const std::string& AIndicatifSMS) {
  Configuration("ModifierIndicatifSMSDefaut").SetIndicatifSMSDefaut(IndicatifSansPlus(AIndicatifSMS));
}

void TServiceParametresConfiguration::ModifierGenreLibelleGrille(TypeGenreLibelleGrille AGenreLibelleGrille) {
  Configuration("ModifierGenreLibelleGrille").SetGenreLibelleGrille(AGenreLibelleGrille);
}

void TServiceParametresConfiguration::ModifierTailleMaximalePieceJointe(int32_t ATailleMaximalePieceJointe) {
  Configuration("ModifierTailleMaximalePieceJointe").SetTailleMaximalePieceJointe(ATailleMaximalePieceJointe);
}

void TServiceParametresConfiguration::ModifierDeviseCoutHoraire(TypeDevise ADevise) {
  Configuration("ModifierDeviseCoutHoraire").SetDeviseCoutHoraire(ADevise);
}

// --- default unavailabilities

void TServiceParametresIndispoParDefaut::DeclarerService() {
  DeclarerServiceMetier<IServiceParametresIndispoParDefaut>([](IInfoServiceInvocable&) {});
}

void TServiceParametresIndispoParDefaut::ModifierIndispoParDefaut(TypeGenreRessourceEx AGenreRessourceEx,
                                                                  std::span<const int32_t> ATableauPlacesIndispo,
                                                                  std::span<const int32_t> ATableauPlacesVoeu) {
  // The right and the block are checked before the kind is examined, so they can raise a result
  // even for a kind that changes nothing.
  ExigerAdministrateurSiExterieur("ModifierIndispoParDefaut");
  TParametresIndispoParDefaut& p = Bloc(BaseXiKC()->ParametresIndispoParDefaut());
  switch (AGenreRessourceEx) {
    // Both sets are written together: a caller changing only the unavailabilities must also pass
    // the current wishes, or they are replaced.
    case ProfesseurEx:
      p.SetIndispoParDefautProfesseur(EnsembleDePlaces(ATableauPlacesIndispo));
      p.SetVoeuParDefautProfesseur(EnsembleDePlaces(ATableauPlacesVoeu));
      break;
    case ClasseEx:
      p.SetIndispoParDefautClasse(EnsembleDePlaces(ATableauPlacesIndispo));
      p.SetVoeuParDefautClasse(EnsembleDePlaces(ATableauPlacesVoeu));
      break;
    // Other kinds of resource have no default here and are ignored without an error.
    default: break;
  }
}

// --- marking

void TServiceParametresNotation::DeclarerService() {
  DeclarerServiceMetier<IServiceParametresNotation>([](IInfoServiceInvocable&) {});
}

// Applies the administrator rule, then fetches the marking block. ModifierBaremeNotation calls it
// before opening its transaction, so a refusal opens none.
TParametresNotation& TServiceParametresNotation::Notation(std::string_view operation) {
  ExigerAdministrateurSiExterieur(operation);
  return Bloc(BaseXiKC()->ParametresNotation());
}

void TServiceParametresNotation::ModifierBaremeNotation(int32_t ABaremeNotation) {
  TParametresNotation& notation = Notation("ModifierBaremeNotation");
  TBaseXiKC* b = BaseXiKC();
  // The scale and the thresholds that depend on it change in one transaction.
  ExecuterEnTransaction([&] {
    // Both bounds are included.
    if (ABaremeNotation >= 4 && ABaremeNotation <= 100) notation.SetBaremeNotation(ABaremeNotation);
    // The scale as a mark, taken on 16 bits whatever the value given.
    const auto limite = static_cast<uint16_t>(static_cast<uint32_t>(ABaremeNotation) * 256u);
    // Marks are counted in 256ths of a point: a scale of 20 gives a limit of 5120, so 5120 is kept
    // and 5121 is beyond. The numeric test comes first so that special values, which are not
    // marks, are never compared with the limit.
    const auto auDela = [&](uint16_t note) { return EstNoteNumerique(note) && note > limite; };
    TXiServiceNotation* services = b->XiServiceNotation();
    for (uint32_t n : services->GetNumerosArticles()) {
      // A number without data is skipped, and only records beyond the limit are written.
      const TypeServiceNotation* s = services->Donnees(n);
      if (s && auDela(s->MoyenneEliminatoireECTS))
        ModifierArticle(*services, n, false, [](TypeServiceNotation& r) { r.MoyenneEliminatoireECTS = PasEncoreNote; });
    }
    // A module threshold beyond the limit falls back to half of it, whereas the eliminatory
    // average of a service is reset to no mark.
    const auto moitie = static_cast<uint16_t>(DiviserNote(limite, 2));
    TXiModuleNotation* modules = b->XiModuleNotation();
    for (uint32_t n : modules->GetNumerosArticles()) {
      const TypeModuleNotation* m = modules->Donnees(n);
      if (m && auDela(m->MoyenneSeuilECTS))
        ModifierArticle(*modules, n, false, [&](TypeModuleNotation& r) { r.MoyenneSeuilECTS = moitie; });
    }
  });
}

void TServiceParametresNotation::ModifierProfService(bool AProfService) {
  Notation("ModifierProfService").SetProfService(AProfService);
}

void TServiceParametresNotation::ModifierMoyenneMatiere(bool AMoyenneMatiere) {
  Notation("ModifierMoyenneMatiere").SetMoyenneMatiere(AMoyenneMatiere);
}

void TServiceParametresNotation::ModifierAvecSousService(bool AAvecSousService) {
  Notation("ModifierAvecSousService").SetAvecSousService(AAvecSousService);
}

void TServiceParametresNotation::ModifierMoyenneSousService(bool AMoyenneSousService) {
  Notation("ModifierMoyenneSousService").SetMoyenneSousService(AMoyenneSousService);
}

void TServiceParametresNotation::ModifierAppreciationSousService(bool AAppreciationSousService) {
  Notation("ModifierAppreciationSousService").SetAppreciationSousService(AAppreciationSousService);
}

void TServiceParametresNotation::ModifierProfSousService(bool AProfSousService) {
  Notation("ModifierProfSousService").SetProfSousService(AProfSousService);
}

void TServiceParametresNotation::ModifierMatiereSousService(bool AMatiereSousService) {
  Notation("ModifierMatiereSousService").SetMatiereSousService(AMatiereSousService);
}

// --- base properties

void TServiceParametresPropriete::DeclarerService() {
  DeclarerServiceMetier<IServiceParametresPropriete>([](IInfoServiceInvocable&) {});
}

// This service has no common accessor, so each setter applies the administrator rule itself before
// touching the block. A new setter must do the same.
void TServiceParametresPropriete::ModifierVersionHebergee(bool AVersionHebergee) {
  ExigerAdministrateurSiExterieur("ModifierVersionHebergee");
  Bloc(BaseXiKC()->ParametresProprietes()).SetVersionHebergee(AVersionHebergee);
}

void TServiceParametresPropriete::ModifierVerificationBaseNecessaire(bool AVerifBaseNecessaire) {
  ExigerAdministrateurSiExterieur("ModifierVerificationBaseNecessaire");
  Bloc(BaseXiKC()->ParametresProprietes()).SetVerificationBaseNecessaire(AVerifBaseNecessaire);
}

// --- teacher statuses

void TServiceParametresStatutProfesseur::DeclarerService() {
  DeclarerServiceMetier<IServiceParametresStatutProfesseur>([](IInfoServiceInvocable&) {});
}

// Common entry of the teacher status setters, in the same order: the right first, then the block.
TParametresStatutProfesseur& TServiceParametresStatutProfesseur::Statuts(std::string_view operation) {
  ExigerAdministrateurSiExterieur(operation);
  return Bloc(BaseXiKC()->ParametresStatutProfesseur());
}

void TServiceParametresStatutProfesseur::ModifierNbMoisParDefaut(int32_t ANbMois) {
  Statuts("ModifierNbMoisParDefaut").SetNbMoisParDefaut(ANbMois);
}

void TServiceParametresStatutProfesseur::ModifierT3MinParDefaut(int32_t AT3Min) {
  Statuts("ModifierT3MinParDefaut").SetT3MinParDefaut(AT3Min);
}

void TServiceParametresStatutProfesseur::ModifierCycleT1(int32_t ACycleT1) { Statuts("ModifierCycleT1").SetCycleT1(ACycleT1); }

void TServiceParametresStatutProfesseur::ModifierSeuilHSS(int32_t ASeuil) { Statuts("ModifierSeuilHSS").SetSeuilHSS(ASeuil); }

void TServiceParametresStatutProfesseur::ModifierMaxHSS(int32_t ASeuil) { Statuts("ModifierMaxHSS").SetMaxHSS(ASeuil); }

void TServiceParametresStatutProfesseur::ModifierSeuilHSA(int32_t ASeuil) { Statuts("ModifierSeuilHSA").SetSeuilHSA(ASeuil); }

void TServiceParametresStatutProfesseur::ModifierMaxHSA(int32_t ASeuil) { Statuts("ModifierMaxHSA").SetMaxHSA(ASeuil); }

}  // namespace kc
