#pragma once
// The parameter services of a base: configuration, default
// unavailabilities, marking, base properties and teacher statuses. Each
// operation calls the setter of its block, which ignores an unchanged value,
// keeps the old one for a rollback and, on a base that records its changes,
// hands the change on as a command. Only ModifierBaremeNotation opens a
// transaction of its own.
//
// Every operation changes a setting of the whole base: called from outside
// (another process), it needs the connected user to administer the current
// data server, else "Droits insuffisants"; inside calls are not checked.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/services/Parametres_idl.h"
#include "services/ServiceKC.h"

namespace kc {

class TParametresConfiguration;
class TParametresNotation;
class TParametresStatutProfesseur;

// The frame of the parameter services: the administrator rule.
class TServiceParametresKC : public TServiceKC {
 public:
  using TServiceKC::TServiceKC;

 protected:
  // Raises "Droits insuffisants" when `operation` is called from outside by
  // a user who does not administer the current data server.
  void ExigerAdministrateurSiExterieur(std::string_view operation);
  // The connected user administers the current data server (tests
  // override it).
  virtual bool AdministreServeurCourant();
};

class TServiceParametresConfiguration : public TImplemente<TServiceParametresKC, IServiceParametresConfiguration> {
 public:
  using TImplemente::TImplemente;

  void ModifierLienSelonElevesAutresClasses(bool ALiensSelonElevesAutresClasses) override;
  void ModifierActivationModuleEtCursus(bool AModulesEtCursusActives) override;
  void ModifierSuiviModificationPageHTML(bool ASuiviModificationPageHTML) override;
  // Once the apprenticeship-centre mode is active, the initial families and
  // sub-families are created; in any case the subscribers of the resources'
  // occupation cache are told to recompute it.
  void ModifierActivationCFA(bool AActivationCFA) override;
  // Pages are written there: the file must lie in the program's HTML
  // folder (FichierHTMLAdmissible), else "Contexte d'appel incorrect" and
  // the stored name is kept.
  void ModifierFichierRacineHTML(const std::string& AFichierRacineHTML) override;
  // Without management by students, no internships either.
  void ModifierGestionParEleves(bool AGestionParEleves) override;
  void ModifierGestionDesStages(bool AGestionDesStages) override;
  void ModifierGestionEffectif(bool AGestionEffectif) override;
  void ModifierConserverTrace(bool AConserverTrace) override;
  void ModifierJoursConservationJournal(uint32_t ANbJoursConservations) override;
  // The journal of course operations attached to the base drops its old
  // entries; nothing without one.
  void SupprimerLesJournauxInutiles() override;
  // The prefix is trimmed and loses one leading "+".
  void ModifierIndicatifSMSDefaut(const std::string& AIndicatifSMS) override;
  void ModifierGenreLibelleGrille(TypeGenreLibelleGrille AGenreLibelleGrille) override;
  void ModifierTailleMaximalePieceJointe(int32_t ATailleMaximalePieceJointe) override;
  void ModifierDeviseCoutHoraire(TypeDevise ADevise) override;

 protected:
  void DeclarerService() override;

 private:
  // The rule of the operation, then the block of the root ("Contexte
  // d'appel incorrect" when the root has none).
  TParametresConfiguration& Configuration(std::string_view operation);
};

class TServiceParametresIndispoParDefaut
    : public TImplemente<TServiceParametresKC, IServiceParametresIndispoParDefaut> {
 public:
  using TImplemente::TImplemente;

  // Teachers and classes only: each list stored sorted, without
  // duplicates; any other genre changes nothing.
  void ModifierIndispoParDefaut(TypeGenreRessourceEx AGenreRessourceEx,
                                std::span<const int32_t> ATableauPlacesIndispo,
                                std::span<const int32_t> ATableauPlacesVoeu) override;

 protected:
  void DeclarerService() override;
};

class TServiceParametresNotation : public TImplemente<TServiceParametresKC, IServiceParametresNotation> {
 public:
  using TImplemente::TImplemente;

  // In one transaction: the scale (kept when outside 4 to 100), then the
  // thresholds above ABaremeNotation.00 (16 bits): a marking service's
  // eliminatory average becomes "not yet marked", a module's threshold half
  // of the scale.
  void ModifierBaremeNotation(int32_t ABaremeNotation) override;
  void ModifierProfService(bool AProfService) override;
  void ModifierMoyenneMatiere(bool AMoyenneMatiere) override;
  void ModifierAvecSousService(bool AAvecSousService) override;
  void ModifierMoyenneSousService(bool AMoyenneSousService) override;
  void ModifierAppreciationSousService(bool AAppreciationSousService) override;
  void ModifierProfSousService(bool AProfSousService) override;
  void ModifierMatiereSousService(bool AMatiereSousService) override;

 protected:
  void DeclarerService() override;

 private:
  TParametresNotation& Notation(std::string_view operation);
};

class TServiceParametresPropriete : public TImplemente<TServiceParametresKC, IServiceParametresPropriete> {
 public:
  using TImplemente::TImplemente;

  void ModifierVersionHebergee(bool AVersionHebergee) override;
  void ModifierVerificationBaseNecessaire(bool AVerifBaseNecessaire) override;

 protected:
  void DeclarerService() override;
};

class TServiceParametresStatutProfesseur
    : public TImplemente<TServiceParametresKC, IServiceParametresStatutProfesseur> {
 public:
  using TImplemente::TImplemente;

  void ModifierNbMoisParDefaut(int32_t ANbMois) override;
  void ModifierT3MinParDefaut(int32_t AT3Min) override;
  void ModifierCycleT1(int32_t ACycleT1) override;
  void ModifierSeuilHSS(int32_t ASeuil) override;
  void ModifierMaxHSS(int32_t ASeuil) override;
  void ModifierSeuilHSA(int32_t ASeuil) override;
  void ModifierMaxHSA(int32_t ASeuil) override;

 protected:
  void DeclarerService() override;

 private:
  TParametresStatutProfesseur& Statuts(std::string_view operation);
};

// A name of the published HTML file is admissible when it lies inside
// `dossierHTML` (either separator, "/" or "\"), has no ".." component and
// ends with a file name (neither empty nor ".").
bool FichierHTMLAdmissible(std::string_view fichier, std::string_view dossierHTML);
// The program's HTML folder: the program's folder and "Dossier_HTML".
std::string DossierHTMLProgramme();
// A folder where a base's archives or backups are written is admissible
// when it is absolute ("/", "\\" or a drive letter with its separator) and
// has no ".." component (either separator).
bool RepertoireAbsoluAdmissible(std::string_view dossier);

}  // namespace kc
