#pragma once
// The accessors of the business services of a base: GetServiceEleve(root,
// service) and one like it per interface of the catalogue (docs/services.md).
// Each looks the interface up in the root's list of service proxies, whatever
// list the root holds (the data server's remote proxies, or the local services
// of a simulation and of the tests): the proxy's local service when it has
// one, else the proxy itself. The service is null, and the answer false, when
// the root is null, holds no list, or its list has no proxy of the interface.

#include "core/object/Interface.h"

namespace kc {

class TBaseXi;
class TBaseXiKC;

// Lists that hand out a service in their own way (the client-server layer's
// list answers a proxy's local service first) implement this beside
// TListeProxiesServicesAbstraite; other lists answer their proxy queried for
// the interface.
class IChercheurServices {
 public:
  // False, and null, when no proxy of `iid` is registered or it does not
  // answer `iid`.
  virtual bool ChercherService(const TGUID& iid, Intf<IInterface>& service) = 0;

 protected:
  ~IChercheurServices() = default;
};

// The lookup behind every accessor, over any data-model root (the users
// base's too).
bool ChercherServiceXi(TBaseXi* ABaseXi, const TGUID& AIID, Intf<IInterface>& AService);
bool ChercherServiceBase(TBaseXiKC* ABaseXi, const TGUID& AIID, Intf<IInterface>& AService);

// The service found, queried for I; false and null when none.
template <class I>
bool InterrogerService(bool trouve, const Intf<IInterface>& s, Intf<I>& AService) {
  AService = nullptr;
  if (!trouve || !s) return false;
  return s->QueryInterface(I::IID, reinterpret_cast<void**>(AService.put())) == S_OK && AService;
}

template <class I>
bool GetServiceXi(TBaseXi* ABaseXi, Intf<I>& AService) {
  Intf<IInterface> s;
  return InterrogerService(ChercherServiceXi(ABaseXi, I::IID, s), s, AService);
}

// Any service interface, for generic callers (the typed treatments).
template <class I>
bool GetServiceDeBase(TBaseXiKC* ABaseXi, Intf<I>& AService) {
  Intf<IInterface> s;
  return InterrogerService(ChercherServiceBase(ABaseXi, I::IID, s), s, AService);
}

// Raises "Service indisponible : " and the interface's name.
[[noreturn]] void LeverServiceIndisponible(const char* nomInterface);
// The service of interface I in the base's list; raises without it.
template <class I>
Intf<I> ServiceDeBaseRequis(TBaseXiKC* ABaseXi, const char* nomInterface) {
  Intf<I> s;
  if (!GetServiceDeBase(ABaseXi, s)) LeverServiceIndisponible(nomInterface);
  return s;
}

// The interfaces of the catalogue, in its order.
#define KC_SERVICES_CATALOGUE(X) \
  X(AbsenceEleve) \
  X(AnnulationCours) \
  X(Appel) \
  X(AutorisationProfesseur) \
  X(Calendrier) \
  X(Cours) \
  X(Cursus) \
  X(MatiereCursus) \
  X(RessourceCursus) \
  X(Module) \
  X(DemandeReservation) \
  X(DemiPension) \
  X(Devoir) \
  X(NoteDEleve) \
  X(Appreciation) \
  X(GenreNotation) \
  X(CalendrierNotationHistorique) \
  X(PeriodeNotationHistorique) \
  X(ServiceNotationHistorique) \
  X(MoyenneHistorique) \
  X(DocumentJoint) \
  X(DocumentJointServeur) \
  X(FormatImpression) \
  X(Eleve) \
  X(EleveHistorique) \
  X(Entreprise) \
  X(ActiviteEntreprise) \
  X(FonctionDansEntreprise) \
  X(Etablissement) \
  X(GenreEtablissement) \
  X(Famille) \
  X(SousFamille) \
  X(FichierExterne) \
  X(ExportICAL) \
  X(ExportCarnelis) \
  X(ExportSQL) \
  X(ExportTexte) \
  X(ImportSQL) \
  X(ImportTexte) \
  X(IncompatibiliteMatieres) \
  X(JourFerie) \
  X(LibelleHeure) \
  X(LibelleSequence) \
  X(Assurance) \
  X(Mutuelle) \
  X(MotifCotisation) \
  X(ModaliteAdmission) \
  X(Civilite) \
  X(AvantageEnNature) \
  X(Profession) \
  X(Situation) \
  X(LienParente) \
  X(Province) \
  X(Pays) \
  X(Lieu) \
  X(MaquetteBulletin) \
  X(MaquetteReleve) \
  X(Matiere) \
  X(LettreEnvoyeeCP) \
  X(LettreEnvoyee) \
  X(LettreEnvoyeeServeur) \
  X(LettreTypeCP) \
  X(LettreType) \
  X(LettreTypeServeur) \
  X(MailTypeCP) \
  X(MailType) \
  X(SMSTypeCP) \
  X(SMSType) \
  X(SMSEnvoyeCP) \
  X(SMSEnvoye) \
  X(EnteteCP) \
  X(Entete) \
  X(SignatureCP) \
  X(Signature) \
  X(ModeleCours) \
  X(ModuleNotation) \
  X(Decision) \
  X(ModuleNotationHistorique) \
  X(RessourceHistorique) \
  X(RelationHistoriqueRessourceEleve) \
  X(RelationHistoriqueRessourcePeriodeNotation) \
  X(RelationHistoriquePeriodeNotationModuleNotation) \
  X(RelationHistoriquePeriodeNotationServiceNotation) \
  X(RelationHistoriqueServiceNotationModuleNotation) \
  X(MotifAbsence) \
  X(MotifAnnulation) \
  X(Oral) \
  X(ParametresConfiguration) \
  X(ParametresIndispoParDefaut) \
  X(ParametresNotation) \
  X(ParametresPropriete) \
  X(ParametresStatutProfesseur) \
  X(ParametresTemps) \
  X(Partition) \
  X(Periode) \
  X(TypologieCours) \
  X(PeriodeNotation) \
  X(CalendrierNotation) \
  X(Personnel) \
  X(Photo) \
  X(PhotoServeur) \
  X(CoutHoraire) \
  X(RegroupementCours) \
  X(Ponderation) \
  X(Archivage) \
  X(Sauvegarde) \
  X(FichierParametreUtilisateur) \
  X(RapportDImport) \
  X(SourceImportAuto) \
  X(ProfilsMessagerie) \
  X(Programme) \
  X(ProgrammeContenu) \
  X(ModificationTraduction) \
  X(PublicationSurInternet) \
  X(URL) \
  X(PanneauLumineux) \
  X(Responsable) \
  X(RelationEleveResponsable) \
  X(Ressource) \
  X(Classe) \
  X(Groupe) \
  X(Option) \
  X(Professeur) \
  X(Salle) \
  X(TD) \
  X(ServeurDonnees) \
  X(ServeurSecondaire) \
  X(GroupeUtilisateurs) \
  X(Utilisateur) \
  X(AffectationUtilisateur) \
  X(InfosServeur) \
  X(EtatServeurSecondaire) \
  X(BasePubliee) \
  X(ServiceNotation) \
  X(Site) \
  X(Stage) \
  X(MaitreDeStage) \
  X(DocumentDeStage) \
  X(DocumentDeStageServeur) \
  X(StatutProfesseur) \
  X(AdministreUtilisateur) \
  X(Authentifiant) \
  X(CopieGroupeUtilisateur) \
  X(CopieUtilisateur)

#define KC_DECLARER_ACCESSEUR_SERVICE(N) \
  struct IService##N;                     \
  bool GetService##N(TBaseXiKC* ABaseXi, Intf<IService##N>& AService);
KC_SERVICES_CATALOGUE(KC_DECLARER_ACCESSEUR_SERVICE)
#undef KC_DECLARER_ACCESSEUR_SERVICE

}  // namespace kc
