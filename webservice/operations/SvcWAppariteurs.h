#pragma once
// TSvcWAppariteurs: the ushers interface (IKcSvcWAppariteurs). An usher is a
// staff record of kind GP_Appariteur; user copies share the staff table, and
// the key conversions accept their keys (only the validity operations tell
// ushers apart). Changes go through the typed treatments of staff
// (IServicePersonnel), civilities through IServiceCivilite, rooms through
// IServicePersonnel directly; reads come from the published base.

#include "webservice/KcSvcW_Appariteurs_soap.h"
#include "webservice/operations/InvocableBaseXi.h"

namespace kc {

class TBaseXiKC;

class TSvcWAppariteurs : public IKcSvcWAppariteurs, public TSvcWInvokableBaseXi {
 public:
  bool CleAppariteurEstValide(TKcSvcWCleAppariteur AAppariteur) override;
  TKcSvcWTableauClesAppariteurs ClesAppariteursValidesTableauDAppariteurs(
      const TKcSvcWTableauClesAppariteurs& ATableau) override;
  TKcSvcWTableauClesAppariteurs ClesAppariteursInvalidesTableauDAppariteurs(
      const TKcSvcWTableauClesAppariteurs& ATableau) override;
  uint32_t NombreAppariteurs() override;
  TKcSvcWTableauClesAppariteurs TousLesAppariteurs() override;
  TKcSvcWCleAppariteur CreerAppariteur(const std::string& ANom, const std::string& APrenom) override;
  void SupprimerAppariteur(TKcSvcWCleAppariteur AAppariteur) override;
  void SupprimerTableauDAppariteurs(const TKcSvcWTableauClesAppariteurs& ATableau) override;
  // The first staff record of that name, a user copy included.
  TKcSvcWCleAppariteur AccederAppariteurParNomEtPrenom(const std::string& ANom, const std::string& APrenom) override;

  std::string NomAppariteur(TKcSvcWCleAppariteur AAppariteur) override;
  void ModifierNomAppariteur(TKcSvcWCleAppariteur AAppariteur, const std::string& ANom) override;
  TKcSvcWTableauChaines NomsTableauDAppariteurs(const TKcSvcWTableauClesAppariteurs& ATableau) override;
  std::string PrenomAppariteur(TKcSvcWCleAppariteur AAppariteur) override;
  void ModifierPrenomAppariteur(TKcSvcWCleAppariteur AAppariteur, const std::string& APrenom) override;
  TKcSvcWTableauChaines PrenomsTableauDAppariteurs(const TKcSvcWTableauClesAppariteurs& ATableau) override;
  std::string CiviliteAppariteur(TKcSvcWCleAppariteur AAppariteur) override;
  // The civility of that label is created when the list has none.
  void ModifierCiviliteAppariteur(TKcSvcWCleAppariteur AAppariteur, const std::string& ACivilite) override;
  TKcSvcWTableauChaines CivilitesTableauDAppariteurs(const TKcSvcWTableauClesAppariteurs& ATableau) override;
  std::string IdentifiantCASAppariteur(TKcSvcWCleAppariteur AAppariteur) override;
  void ModifierIdentifiantCASAppariteur(TKcSvcWCleAppariteur AAppariteur, const std::string& AIdentifiant) override;
  TKcSvcWTableauChaines IdentifiantsCASTableauDAppariteurs(const TKcSvcWTableauClesAppariteurs& ATableau) override;
  std::string IdentifiantConnexionAppariteur(TKcSvcWCleAppariteur AAppariteur) override;
  void ModifierIdentifiantConnexionAppariteur(TKcSvcWCleAppariteur AAppariteur,
                                              const std::string& AIdentifiant) override;
  TKcSvcWTableauChaines IdentifiantsConnexionTableauDAppariteurs(
      const TKcSvcWTableauClesAppariteurs& ATableau) override;
  // Only a connected user who administers the current data server.
  void ModifierMotDePasseAppariteur(TKcSvcWCleAppariteur AAppariteur, const std::string& AMotDePasse) override;
  std::string EMailAppariteur(TKcSvcWCleAppariteur AAppariteur) override;
  void ModifierEMailAppariteur(TKcSvcWCleAppariteur AAppariteur, const std::string& AEMail) override;
  TKcSvcWTableauChaines EMailsTableauDAppariteurs(const TKcSvcWTableauClesAppariteurs& ATableau) override;
  std::string TelephoneFixeAppariteur(TKcSvcWCleAppariteur AAppariteur) override;
  void ModifierTelephoneFixeAppariteur(TKcSvcWCleAppariteur AAppariteur, const std::string& ATelephoneFixe) override;
  TKcSvcWTableauChaines TelephonesFixesTableauDAppariteurs(const TKcSvcWTableauClesAppariteurs& ATableau) override;
  std::string TelephonePortableAppariteur(TKcSvcWCleAppariteur AAppariteur) override;
  void ModifierTelephonePortableAppariteur(TKcSvcWCleAppariteur AAppariteur,
                                           const std::string& ATelephonePortable) override;
  TKcSvcWTableauChaines TelephonesPortablesTableauDAppariteurs(const TKcSvcWTableauClesAppariteurs& ATableau) override;
  std::string IndicatifTelephonePortableAppariteur(TKcSvcWCleAppariteur AAppariteur) override;
  void ModifierIndicatifTelephonePortableAppariteur(TKcSvcWCleAppariteur AAppariteur,
                                                    const std::string& AIndicatif) override;
  TKcSvcWTableauChaines IndicatifsTelephonesPortablesTableauDAppariteurs(
      const TKcSvcWTableauClesAppariteurs& ATableau) override;

  TKcSvcWTableauClesSalles SallesAppariteur(TKcSvcWCleAppariteur AAppariteur) override;
  // Any failure, an unknown key included, gives the operation's message.
  void AjouterSalleALAppariteur(TKcSvcWCleAppariteur AAppariteur, TKcSvcWCleSalle ASalle) override;
  void EnleverSalleALAppariteur(TKcSvcWCleAppariteur AAppariteur, TKcSvcWCleSalle ASalle) override;
  TKcSvcWTableauClesAppariteurs AppariteursSalle(TKcSvcWCleSalle ASalle) override;

  TKcSvcWTableauClesAppariteurs TrierTableauDAppariteursParCle(const TKcSvcWTableauClesAppariteurs& ATableau) override;
  // Records with an empty surname are left out.
  TKcSvcWTableauClesAppariteurs TrierTableauDAppariteursParNomEtPrenom(
      const TKcSvcWTableauClesAppariteurs& ATableau) override;

 private:
  // The published base behind the root; raises when there is none.
  TBaseXiKC& Base() const;
};

}  // namespace kc
