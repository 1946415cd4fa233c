#pragma once
// TSvcWModulesCursus: the modules and curricula interface
// (IKcSvcWModulesCursus). A module groups subjects; a curriculum groups
// modules and subjects and is followed by promotions. Each subject of a module
// or curriculum is a subject link, compulsory or optional, an optional one
// under a choice label; a link carries minutes per course type
// (contributions). Reads come from the published base; changes go through
// the typed treatments of modules and curricula or, for creation and the
// subject links, through the base's services of modules, curricula and
// subjects of curricula. The identity and properties of modules and
// curricula are in SvcWModulesCursus.cpp, their content (modules of
// curricula, subjects, choice labels, contributions) in
// SvcWModulesCursusMatieres.cpp.

#include "webservice/KcSvcW_ModulesCursus_soap.h"
#include "webservice/operations/InvocableBaseXi.h"

namespace kc {

class TBaseXiKC;

class TSvcWModulesCursus : public IKcSvcWModulesCursus, public TSvcWInvokableBaseXi {
 public:
  // --- validity, counts and lists
  bool CleModuleEstValide(TKcSvcWCleModule AModule) override;
  TKcSvcWTableauClesModules ClesModulesValidesTableauDeModules(const TKcSvcWTableauClesModules& ATableau) override;
  TKcSvcWTableauClesModules ClesModulesInvalidesTableauDeModules(const TKcSvcWTableauClesModules& ATableau) override;
  bool CleCursusEstValide(TKcSvcWCleCursus ACursus) override;
  TKcSvcWTableauClesCursus ClesCursusValidesTableauDeCursus(const TKcSvcWTableauClesCursus& ATableau) override;
  TKcSvcWTableauClesCursus ClesCursusInvalidesTableauDeCursus(const TKcSvcWTableauClesCursus& ATableau) override;
  uint32_t NombreModules() override;
  uint32_t NombreCursus() override;
  TKcSvcWTableauClesModules TousLesModules() override;
  TKcSvcWTableauClesCursus TousLesCursus() override;

  // --- creation, deletion and access
  TKcSvcWCleModule CreerModule(const std::string& ANom, const std::string& ACode) override;
  TKcSvcWCleCursus CreerCursus(const std::string& ANom, const std::string& ACode) override;
  void SupprimerModule(TKcSvcWCleModule AModule) override;
  // The keys of the modules still there afterwards, once each, ascending by
  // record number, in one composed message.
  void SupprimerTableauDeModules(const TKcSvcWTableauClesModules& ATableau) override;
  void SupprimerCursus(TKcSvcWCleCursus ACursus) override;
  void SupprimerTableauDeCursus(const TKcSvcWTableauClesCursus& ATableau) override;
  // Name and code compared as the (name, code) index compares them.
  TKcSvcWCleModule AccederModuleParNomEtCode(const std::string& ANom, const std::string& ACode) override;
  TKcSvcWCleCursus AccederCursusParNomEtCode(const std::string& ANom, const std::string& ACode) override;

  // --- properties
  std::string NomModule(TKcSvcWCleModule AModule) override;
  void ModifierNomModule(TKcSvcWCleModule AModule, const std::string& ANom) override;
  TKcSvcWTableauChaines NomsTableauDeModules(const TKcSvcWTableauClesModules& ATableau) override;
  std::string NomCursus(TKcSvcWCleCursus ACursus) override;
  void ModifierNomCursus(TKcSvcWCleCursus ACursus, const std::string& ANom) override;
  TKcSvcWTableauChaines NomsTableauDeCursus(const TKcSvcWTableauClesCursus& ATableau) override;
  std::string CodeModule(TKcSvcWCleModule AModule) override;
  void ModifierCodeModule(TKcSvcWCleModule AModule, const std::string& ACode) override;
  TKcSvcWTableauChaines CodesTableauDeModules(const TKcSvcWTableauClesModules& ATableau) override;
  std::string CodeCursus(TKcSvcWCleCursus ACursus) override;
  void ModifierCodeCursus(TKcSvcWCleCursus ACursus, const std::string& ACode) override;
  TKcSvcWTableauChaines CodesTableauDeCursus(const TKcSvcWTableauClesCursus& ATableau) override;
  // Total minutes written hours, separator, two digits of minutes ("1h30").
  std::string DureeModule(TKcSvcWCleModule AModule, const std::string& ASeparateur) override;
  TKcSvcWTableauChaines DureesTableauDeModules(const TKcSvcWTableauClesModules& ATableau,
                                               const std::string& ASeparateur) override;
  // Its modules' minutes and those of its own subject links.
  std::string DureeCursus(TKcSvcWCleCursus ACursus, const std::string& ASeparateur) override;
  TKcSvcWTableauChaines DureesTableauDeCursus(const TKcSvcWTableauClesCursus& ATableau,
                                              const std::string& ASeparateur) override;
  std::string ProprietaireModule(TKcSvcWCleModule AModule) override;
  // Only a connected user who administers the current data server.
  void ModifierProprietaireModule(TKcSvcWCleModule AModule, const std::string& ANomProprietaire,
                                  const std::string& APrenomProprietaire) override;
  TKcSvcWTableauChaines ProprietairesTableauDeModules(const TKcSvcWTableauClesModules& ATableau) override;
  std::string ProprietaireCursus(TKcSvcWCleCursus ACursus) override;
  void ModifierProprietaireCursus(TKcSvcWCleCursus ACursus, const std::string& ANomProprietaire,
                                  const std::string& APrenomProprietaire) override;
  TKcSvcWTableauChaines ProprietairesTableauDeCursus(const TKcSvcWTableauClesCursus& ATableau) override;

  // --- modules of curricula (SvcWModulesCursusMatieres.cpp from here on)
  TKcSvcWTableauClesModules ModulesDuCursus(TKcSvcWCleCursus ACursus) override;
  // A module already in the curriculum: nothing called.
  void AjouterModuleAuCursus(TKcSvcWCleModule AModule, TKcSvcWCleCursus ACursus) override;
  // A module not in the curriculum: nothing called.
  void EnleverModuleAuCursus(TKcSvcWCleModule AModule, TKcSvcWCleCursus ACursus) override;
  TKcSvcWTableauClesCursus CursusDuModule(TKcSvcWCleModule AModule) override;
  // The resources the curriculum is assigned to, for any period, once each.
  TKcSvcWTableauClesPromotions PromotionsDuCursus(TKcSvcWCleCursus ACursus) override;

  // --- subjects of modules
  TKcSvcWTableauClesMatieres MatieresDuModule(TKcSvcWCleModule AModule) override;
  TKcSvcWTableauClesMatieres MatieresObligatoiresDuModule(TKcSvcWCleModule AModule) override;
  bool MatiereDuModuleEstObligatoire(TKcSvcWCleModule AModule, TKcSvcWCleMatiere AMatiere) override;
  void AjouterUneMatiereObligatoireAuModule(TKcSvcWCleModule AModule, TKcSvcWCleMatiere AMatiere) override;
  void AjouterTableauMatieresObligatoiresAuModule(TKcSvcWCleModule AModule,
                                                  const TKcSvcWTableauClesMatieres& AMatieres) override;
  // The label goes to the service unchecked.
  void AjouterMatiereAuChoixDeLibelleAuModule(TKcSvcWCleModule AModule, TKcSvcWCleMatiere AMatiere,
                                              const std::string& ALibelle) override;
  void AjouterTableauMatieresAuChoixDeLibelleAuModule(TKcSvcWCleModule AModule,
                                                      const TKcSvcWTableauClesMatieres& AMatieres,
                                                      const std::string& ALibelle) override;
  void EnleverMatiereDuModule(TKcSvcWCleModule AModule, TKcSvcWCleMatiere AMatiere) override;
  void EnleverTableauMatieresDuModule(TKcSvcWCleModule AModule, const TKcSvcWTableauClesMatieres& AMatieres) override;

  // --- subjects of curricula (their own links; those of their modules are not counted)
  TKcSvcWTableauClesMatieres MatieresDuCursus(TKcSvcWCleCursus ACursus) override;
  TKcSvcWTableauClesMatieres MatieresObligatoiresDuCursus(TKcSvcWCleCursus ACursus) override;
  bool MatiereDuCursusEstObligatoire(TKcSvcWCleCursus ACursus, TKcSvcWCleMatiere AMatiere) override;
  void AjouterUneMatiereObligatoireAuCursus(TKcSvcWCleCursus ACursus, TKcSvcWCleMatiere AMatiere) override;
  void AjouterTableauMatieresObligatoiresAuCursus(TKcSvcWCleCursus ACursus,
                                                  const TKcSvcWTableauClesMatieres& AMatieres) override;
  void AjouterMatiereAuChoixDeLibelleAuCursus(TKcSvcWCleCursus ACursus, TKcSvcWCleMatiere AMatiere,
                                              const std::string& ALibelle) override;
  void AjouterTableauMatieresAuChoixDeLibelleAuCursus(TKcSvcWCleCursus ACursus,
                                                      const TKcSvcWTableauClesMatieres& AMatieres,
                                                      const std::string& ALibelle) override;
  // The array removal of one subject.
  void EnleverMatiereDuCursus(TKcSvcWCleCursus ACursus, TKcSvcWCleMatiere AMatiere) override;
  void EnleverTableauMatieresDuCursus(TKcSvcWCleCursus ACursus, const TKcSvcWTableauClesMatieres& AMatieres) override;

  // --- contributions: minutes of a subject link for one course type
  // "0" + separator + "00" when there is none.
  std::string ApportMatiereDeTypeModule(TKcSvcWCleModule AModule, TKcSvcWCleMatiere AMatiere, const std::string& AType,
                                        const std::string& Aseparateur) override;
  void ModifierApportMatiereDeTypeDuModule(TKcSvcWCleModule AModule, TKcSvcWCleMatiere AMatiere,
                                           const std::string& AType, const std::string& ADuree) override;
  std::string ApportMatiereDeTypeCursus(TKcSvcWCleCursus ACursus, TKcSvcWCleMatiere AMatiere, const std::string& AType,
                                        const std::string& Aseparateur) override;
  void ModifierApportMatiereDeTypeDuCursus(TKcSvcWCleCursus ACursus, TKcSvcWCleMatiere AMatiere,
                                           const std::string& AType, const std::string& ADuree) override;

  // --- choice labels (texts compared exactly, case included, but for the
  // label change, which finds the old label ignoring case)
  TKcSvcWTableauChaines LibellesModule(TKcSvcWCleModule AModule) override;
  std::string LibelleDeMatiereModule(TKcSvcWCleModule AModule, TKcSvcWCleMatiere AMatiere) override;
  TKcSvcWTableauClesMatieres MatieresAuxChoixDeLibelleModule(TKcSvcWCleModule AModule,
                                                             const std::string& ALibelle) override;
  void ModifierLibelleDuModule(TKcSvcWCleModule AModule, const std::string& AAncienLibelle,
                               const std::string& ANouveauLibelle) override;
  TKcSvcWTableauChaines LibellesCursus(TKcSvcWCleCursus ACursus) override;
  std::string LibelleDeMatiereCursus(TKcSvcWCleCursus ACursus, TKcSvcWCleMatiere AMatiere) override;
  TKcSvcWTableauClesMatieres MatieresAuxChoixDeLibelleCursus(TKcSvcWCleCursus ACursus,
                                                             const std::string& ALibelle) override;
  void ModifierLibelleDuCursus(TKcSvcWCleCursus ACursus, const std::string& AAncienLibelle,
                               const std::string& ANouveauLibelle) override;

  // --- sorts (stable; ties by ascending record number; duplicates kept)
  TKcSvcWTableauClesModules TrierTableauDeModulesParCle(const TKcSvcWTableauClesModules& ATableau) override;
  TKcSvcWTableauClesModules TrierTableauDeModulesParNomEtCode(const TKcSvcWTableauClesModules& ATableau) override;
  TKcSvcWTableauClesModules TrierTableauDeModulesParCodeEtNom(const TKcSvcWTableauClesModules& ATableau) override;
  TKcSvcWTableauClesCursus TrierTableauDeCursusParCle(const TKcSvcWTableauClesCursus& ATableau) override;
  TKcSvcWTableauClesCursus TrierTableauDeCursusParNomEtCode(const TKcSvcWTableauClesCursus& ATableau) override;
  TKcSvcWTableauClesCursus TrierTableauDeCursusParCodeEtNom(const TKcSvcWTableauClesCursus& ATableau) override;

 private:
  // The published base behind the root; raises when there is none.
  TBaseXiKC& Base() const;
};

// The checks of the texts of modules and curricula: name (not empty, at
// most 50), code (may be empty, at most 20), choice label (not empty, at
// most 30); none may start or end with a blank.
void VerifierLibelleModule(const std::string& libelle);
void VerifierCodeModule(const std::string& code);
void VerifierLibelleCursus(const std::string& libelle);
void VerifierCodeCursus(const std::string& code);
void VerifierLibelleMatieresAChoix(const std::string& libelle);

}  // namespace kc
