#pragma once
// TSvcWSalles: the rooms interface (IKcSvcWSalles). A room is a resource of
// genre Salle; a room whose NombreSalles is above 1 is a room group, a room
// of 1 may belong to one group. Keys pass through the resource table's key
// index whatever the resource's genre, so every operation but the validity
// ones also works on a teacher's or a class's key. Changes go through the
// typed treatments of resources (IServiceRessource) or, for creation and the
// hourly cost, through the base's room service; reads come from the published
// base.

#include "webservice/KcSvcW_Salles_soap.h"
#include "webservice/operations/InvocableBaseXi.h"

namespace kc {

class TBaseXiKC;

class TSvcWSalles : public IKcSvcWSalles, public TSvcWInvokableBaseXi {
 public:
  bool CleSalleEstValide(TKcSvcWCleSalle ASalle) override;
  TKcSvcWTableauClesSalles ClesSallesValidesTableauDeSalles(const TKcSvcWTableauClesSalles& ATableau) override;
  TKcSvcWTableauClesSalles ClesSallesInvalidesTableauDeSalles(const TKcSvcWTableauClesSalles& ATableau) override;
  bool SalleEstUnGroupeDeSalles(TKcSvcWCleSalle ASalle) override;
  bool SalleEstDansUnGroupeDeSalles(TKcSvcWCleSalle ASalle) override;
  bool SalleEstUneSalleSimple(TKcSvcWCleSalle ASalle) override;
  TKcSvcWTableauClesSalles RestreindreTableauDeSallesAuxGroupesDeSalles(
      const TKcSvcWTableauClesSalles& ATableau) override;
  TKcSvcWTableauClesSalles RestreindreTableauDeSallesAuxSallesDansUnGroupeDeSalles(
      const TKcSvcWTableauClesSalles& ATableau) override;
  TKcSvcWTableauClesSalles RestreindreTableauDeSallesAuxSallesSimples(const TKcSvcWTableauClesSalles& ATableau) override;
  uint32_t NombreSalles() override;
  TKcSvcWTableauClesSalles ToutesLesSalles() override;
  TKcSvcWCleSalle CreerSalle(const std::string& ANom, const std::string& ACode) override;
  // The room stays when its UID is then refused.
  TKcSvcWCleSalle CreerSalleAvecIdentifiant(const std::string& ANom, const std::string& ACode,
                                            const std::string& AIdentifiant) override;
  void SupprimerSalle(TKcSvcWCleSalle ASalle) override;
  void SupprimerTableauDeSalles(const TKcSvcWTableauClesSalles& ATableau) override;
  TKcSvcWCleSalle AccederSalleParNomEtCode(const std::string& ANom, const std::string& ACode) override;
  TKcSvcWCleSalle AccederSalleParIdentifiant(const std::string& AIdentifiant) override;
  std::string NomSalle(TKcSvcWCleSalle ASalle) override;
  void ModifierNomSalle(TKcSvcWCleSalle ASalle, const std::string& ANom) override;
  TKcSvcWTableauChaines NomsTableauDeSalles(const TKcSvcWTableauClesSalles& ATableau) override;
  std::string LibelleLongSalle(TKcSvcWCleSalle ASalle) override;
  void ModifierLibelleLongSalle(TKcSvcWCleSalle ASalle, const std::string& ALibelleLong) override;
  TKcSvcWTableauChaines LibellesLongsTableauDeSalles(const TKcSvcWTableauClesSalles& ATableau) override;
  std::string CodeSalle(TKcSvcWCleSalle ASalle) override;
  void ModifierCodeSalle(TKcSvcWCleSalle ASalle, const std::string& ACode) override;
  TKcSvcWTableauChaines CodesTableauDeSalles(const TKcSvcWTableauClesSalles& ATableau) override;
  std::string IdentifiantSalle(TKcSvcWCleSalle ASalle) override;
  void ModifierIdentifiantSalle(TKcSvcWCleSalle ASalle, const std::string& AIdentifiant) override;
  TKcSvcWTableauChaines IdentifiantsTableauDeSalles(const TKcSvcWTableauClesSalles& ATableau) override;
  uint32_t CapaciteSalle(TKcSvcWCleSalle ASalle) override;
  void ModifierCapaciteSalle(TKcSvcWCleSalle ASalle, uint32_t ACapacite) override;
  TKcSvcWTableauEntiersNS CapacitesTableauDeSalles(const TKcSvcWTableauClesSalles& ATableau) override;
  uint32_t NombreSallesMaxSalle(TKcSvcWCleSalle ASalle) override;
  // The number travels to the room service as a signed 32-bit number: above
  // 2147483647 it arrives negative, and the service refuses it.
  void ModifierNombreSallesMaxSalle(TKcSvcWCleSalle ASalle, uint32_t ANombreMaxSalles) override;
  TKcSvcWTableauEntiersNS NombreSallesMaxTableauDeSalles(const TKcSvcWTableauClesSalles& ATableau) override;
  std::string ProprietaireSalle(TKcSvcWCleSalle ASalle) override;
  // Only a connected user who administers the current data server.
  void ModifierProprietaireSalle(TKcSvcWCleSalle ASalle, const std::string& ANomProprietaire,
                                 const std::string& APrenomProprietaire) override;
  TKcSvcWTableauChaines ProprietairesTableauDeSalles(const TKcSvcWTableauClesSalles& ATableau) override;
  double CoutHoraireSalle(TKcSvcWCleSalle ASalle) override;
  void ModifierCoutHoraireSalle(TKcSvcWCleSalle ASalle, double ACoutHoraire) override;
  TKcSvcWTableauDecimaux CoutsHorairesTableauDeSalles(const TKcSvcWTableauClesSalles& ATableau) override;
  double CoutSalle(TKcSvcWCleSalle ASalle, const TKcSvcWTableauSemaines& ADomaine, bool AAvecCoursNonPlace, bool AAvecCoursNonPlacable, bool AAvecJoursFerie) override;
  TKcSvcWTableauDecimaux CoutsTableauDeSalles(const TKcSvcWTableauClesSalles& ATableau, const TKcSvcWTableauSemaines& ADomaine, bool AAvecCoursNonPlace, bool AAvecCoursNonPlacable, bool AAvecJoursFerie) override;
  TKcSvcWDuree DureeCoursSalle(TKcSvcWCleSalle ASalle, const TKcSvcWTableauSemaines& ADomaine, bool AAvecCoursNonPlace, bool AAvecCoursNonPlacable, bool AAvecJoursFerie) override;
  TKcSvcWTableauDurees DureesCoursTableauDeSalles(const TKcSvcWTableauClesSalles& ATableau, const TKcSvcWTableauSemaines& ADomaine, bool AAvecCoursNonPlace, bool AAvecCoursNonPlacable, bool AAvecJoursFerie) override;
  TKcSvcWDuree DureeDisponibleSalle(TKcSvcWCleSalle ASalle, const TKcSvcWTableauSemaines& ADomaine, bool AAvecJoursFerie) override;
  TKcSvcWTableauDurees DureesDisponiblesTableauDeSalles(const TKcSvcWTableauClesSalles& ATableau, const TKcSvcWTableauSemaines& ADomaine, bool AAvecJoursFerie) override;
  TKcSvcWCleSalle GroupeDeSallesSalle(TKcSvcWCleSalle ASalle) override;
  TKcSvcWTableauClesSalles GroupesDeSallesTableauDeSalles(const TKcSvcWTableauClesSalles& ATableau) override;
  TKcSvcWTableauClesSalles SallesGroupeDeSalles(TKcSvcWCleSalle AGroupeDeSalles) override;
  void AjouterSalleAuGroupeDeSalles(TKcSvcWCleSalle ASalle, TKcSvcWCleSalle AGroupeDeSalles) override;
  void EnleverSalleDuGroupeDeSalles(TKcSvcWCleSalle ASalle, TKcSvcWCleSalle AGroupeDeSalles) override;
  TKcSvcWTableauClesCours CoursSalle(TKcSvcWCleSalle ASalle) override;
  TKcSvcWTableauClesCours CoursSalleEntre2Dates(TKcSvcWCleSalle ASalle, TDateSoap ADate1, TDateSoap ADate2) override;
  TKcSvcWTableauClesSalles SallesCours(TKcSvcWCleCours ACours) override;
  uint32_t NombreOccurencesSalleDansLeCours(TKcSvcWCleSalle ASalle, TKcSvcWCleCours ACours) override;
  TKcSvcWTableauEntiersNS NombresOccurencesTableauDeSallesDansLeCours(const TKcSvcWTableauClesSalles& ATableau, TKcSvcWCleCours ACours) override;
  TKcSvcWTableauSemaines DomaineSalleDansLeCours(TKcSvcWCleSalle ASalle, uint32_t ARang, TKcSvcWCleCours ACours) override;
  void ModifierDomaineSalleDansLeCours(TKcSvcWCleSalle ASalle, uint32_t ARang, TKcSvcWCleCours ACours, const TKcSvcWTableauSemaines& ADomaine) override;
  // The timetables: each room by its relation with itself (left out
  // without it), no linked courses; the single form answers "" without text.
  std::string IcalEmploiDuTempsSalle(TKcSvcWCleSalle ASalle, const TKcSvcWTableauSemaines& ADomaine, bool AAvecFuseauHoraire, bool AAvecDateSeances, bool AAvecType, bool AAvecPonderation, bool AAvecMemo, bool AAvecEffectif, bool AAvecSites, TKcSvcWFormatTexteICAL AFormatTexteMatiere, TKcSvcWFormatTexteICAL AFormatTexteEnseignants, TKcSvcWFormatTexteICAL AFormatTexteRegroupements, TKcSvcWFormatTexteICAL AFormatTextePromotions, TKcSvcWFormatTexteICAL AFormatTexteTD, TKcSvcWFormatTexteICAL AFormatTexteOptions, TKcSvcWFormatTexteICAL AFormatTexteAutresSalles) override;
  TKcSvcWTableauChaines IcalEmploiDuTempsTableauDeSalles(const TKcSvcWTableauClesSalles& ATableau, const TKcSvcWTableauSemaines& ADomaine, bool AAvecFuseauHoraire, bool AAvecDateSeances, bool AAvecType, bool AAvecPonderation, bool AAvecMemo, bool AAvecEffectif, bool AAvecSites, TKcSvcWFormatTexteICAL AFormatTexteMatiere, TKcSvcWFormatTexteICAL AFormatTexteEnseignants, TKcSvcWFormatTexteICAL AFormatTexteRegroupements, TKcSvcWFormatTexteICAL AFormatTextePromotions, TKcSvcWFormatTexteICAL AFormatTexteTD, TKcSvcWFormatTexteICAL AFormatTexteOptions, TKcSvcWFormatTexteICAL AFormatTexteAutresSalles) override;
  TKcSvcWTableauClesSalles TrierTableauDeSallesParCle(const TKcSvcWTableauClesSalles& ATableau) override;
  TKcSvcWTableauClesSalles TrierTableauDeSallesParNomEtCode(const TKcSvcWTableauClesSalles& ATableau) override;
  // Groups by name and code, each followed by the given rooms it holds, then
  // the simple rooms; a room whose group is not given stands where its group
  // would.
  TKcSvcWTableauClesSalles TrierTableauDeSallesParGroupeDeSalles(const TKcSvcWTableauClesSalles& ATableau) override;
  TKcSvcWTableauClesSalles TrierTableauDeSallesParIdentifiant(const TKcSvcWTableauClesSalles& ATableau) override;

 private:
  // The published base behind the root; raises when there is none.
  TBaseXiKC& Base() const;
};

// The checks of a room's texts: name (not empty, at most 50), code (at
// most 16) and UID (at most 80); none may start or end with a blank.
void VerifierNomSalle(const std::string& nom);
void VerifierCodeSalle(const std::string& code);
void VerifierIdentifiantSalle(const std::string& identifiant);

}  // namespace kc
