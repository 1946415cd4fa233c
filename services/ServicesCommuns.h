#pragma once
// The services the maker's products share: the archiving and the backup
// parameters of a base, the deletion of a user's parameter files, import
// reports and automatic-import records. Their proxies serve every kind of
// client.
//
// Archiving, backup and a user's parameter files follow the administrator
// rule of the parameter services: called from outside, the connected user
// must administer the current data server, else "Droits insuffisants".

#include <cstdint>
#include <string>
#include <string_view>

#include "model/ParametresArchivage.h"
#include "model/ParametresSauvegarde.h"
#include "model/services/Produits_idl.h"
#include "services/ServiceParametres.h"

namespace kc {

class TBaseXiKC;
class TNetBase;

// A server object the extension registry may hold: it knows which users are
// connected to it. This program registers none; a host that serves several
// connections may.
struct IServeur : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{BEE07A4F-BAF5-4581-A778-C04E1767CC7D}");
  virtual bool EstUtilisateurConnecte(uint32_t numeroUtilisateur) = 0;
};

// Each operation calls the setter of the parameter object AMonoposte
// selects (False: the base's, True: the single-user one), which ignores an
// unchanged value and keeps the old one for a rollback. A folder must be
// absolute without ".." (RepertoireAbsoluAdmissible), else "Contexte d'appel
// incorrect" and the stored one is kept. ModifierParametres runs the single
// operations in order in one transaction: a refusal keeps none of them.
class TServiceArchivage : public TImplemente<TServiceParametresKC, IServiceArchivage> {
 public:
  // On the root's archiving parameters; the server has no single-user ones,
  // so AMonoposte True is refused with "Contexte d'appel incorrect".
  TServiceArchivage(TListeProxiesServicesInvocables* liste, TNetBase* netBase, TBaseXiKC* racine);
  // On the given parameter objects (not owned, null for none).
  TServiceArchivage(TListeProxiesServicesInvocables* liste, TNetBase* netBase, TBaseXiKC* racine,
                    IParametresArchivageRW* parametres, IParametresArchivageRW* parametresMonoposte);

  void ModifierArchivageActif(bool AMonoposte, bool AArchivageActif) override;
  void ModifierOptionsArchivage(bool AMonoposte, TypeOptionsArchivage AOptionsArchivage) override;
  void ModifierHeureArchivage(bool AMonoposte, TDateTime AHeureArchivage) override;
  void ModifierNombreArchivesMax(bool AMonoposte, int32_t ANombreArchivesMax) override;
  void ModifierRepertoireArchivage(bool AMonoposte, const std::string& ARepertoireArchivage) override;
  void ModifierDateProchainArchivage(bool AMonoposte, TDateTime ADateProchainArchivage) override;
  void ModifierAvecPhoto(bool AMonoposte, bool AAvecPhoto) override;
  void ModifierAvecDocJoint(bool AMonoposte, bool AAvecDocJoint) override;
  void ModifierAvecLettreType(bool AMonoposte, bool AAvecLettreType) override;
  void ModifierParametres(bool AMonoposte, bool AArchivageActif, TypeOptionsArchivage AOptionsArchivage,
                          TDateTime AHeureArchivage, int32_t ANombreArchivesMax,
                          const std::string& ARepertoireArchivage, TDateTime ADateProchainArchivage, bool AAvecPhoto,
                          bool AAvecDocJoint, bool AAvecLettreType) override;

 protected:
  void DeclarerService() override;

 private:
  // The rule of the operation, then the parameter object chosen ("Contexte
  // d'appel incorrect" when there is none).
  IParametresArchivageRW& Parametres(std::string_view operation, bool monoposte);

  IParametresArchivageRW* FParametres;           // not owned
  IParametresArchivageRW* FParametresMonoposte;  // not owned
};

// The same for the backups: AMonoposte True selects the root's single-user
// backup parameters.
class TServiceSauvegarde : public TImplemente<TServiceParametresKC, IServiceSauvegarde> {
 public:
  TServiceSauvegarde(TListeProxiesServicesInvocables* liste, TNetBase* netBase, TBaseXiKC* racine);
  TServiceSauvegarde(TListeProxiesServicesInvocables* liste, TNetBase* netBase, TBaseXiKC* racine,
                     IParametresSauvegardeRW* parametres, IParametresSauvegardeRW* parametresMonoposte);

  void ModifierSauvegardeActive(bool AMonoposte, bool ASauvegardeActive) override;
  void ModifierFrequenceSauvegarde(bool AMonoposte, int32_t AFrequenceSauvegarde) override;
  void ModifierRepertoireSauvegarde(bool AMonoposte, const std::string& ARepertoireSauvegarde) override;
  void ModifierCompteurDerniereSauvegarde(bool AMonoposte, int32_t ACompteurDerniereSauvegarde) override;
  void ModifierDateDerniereSauvegarde(bool AMonoposte, TDateTime ADateDerniereSauvegarde) override;
  void ModifierParametres(bool AMonoposte, bool ASauvegardeActive, int32_t AFrequenceSauvegarde,
                          const std::string& ARepertoireSauvegarde, int32_t ACompteurDerniereSauvegarde,
                          TDateTime ADateDerniereSauvegarde) override;

 protected:
  void DeclarerService() override;

 private:
  IParametresSauvegardeRW& Parametres(std::string_view operation, bool monoposte);

  IParametresSauvegardeRW* FParametres;           // not owned
  IParametresSauvegardeRW* FParametresMonoposte;  // not owned
};

// Deletes the parameter file (".util") or print-parameter file (".imp") the
// base keeps for a user and a kind of client, unless that user is connected
// (to the IServeur of the registry when there is one, else as this
// process's connected user). A file of the older name is renamed first. A
// failure to delete is ignored; the result is always null. From outside,
// only an administrator of the data server may ask.
class TServiceFichierParametreUtilisateur
    : public TImplemente<TServiceParametresKC, IServiceFichierParametreUtilisateur> {
 public:
  using TImplemente::TImplemente;

  Intf<IResultat> SupprimerFichierParametreUtilisateur(uint32_t ANumeroUtilisateur, TypeProduitNorvel AGenreClient,
                                                       bool& AUtilisateurConnecte, bool& AFichierInexistant) override;
  Intf<IResultat> SupprimerFichierParametreImpression(uint32_t ANumeroUtilisateur, TypeProduitNorvel AGenreClient,
                                                      bool& AUtilisateurConnecte, bool& AFichierInexistant) override;

 protected:
  void DeclarerService() override;
  // Whether the user is connected (see above).
  virtual bool UtilisateurConnecte(uint32_t numeroUtilisateur);

 private:
  void Supprimer(std::string_view operation, bool impression, uint32_t utilisateur, TypeProduitNorvel genreClient,
                 bool& connecte, bool& inexistant);
};

// The file an import report is kept in: the label with "\", "/", ":" and
// control characters replaced by "_", and ".xml". A label made only of dots
// (or empty) is refused with "Contexte d'appel incorrect".
std::string NomFichierRapportDImport(std::string_view libelle);

// Import reports: each report's XML is an external file, stored through the
// base's external-file service (IServiceFichierExterne, in the base's list;
// "Service indisponible : IServiceFichierExterne" without it).
class TServiceRapportDImport : public TImplemente<TServiceKC, IServiceRapportDImport> {
 public:
  using TImplemente::TImplemente;

  // A label and a stream are required ("Contexte d'appel incorrect"); the
  // file and the report are created in one transaction. The label is stored
  // as given.
  Intf<IResultat> Creer(const std::string& ALibelle, TDateTime ADate, uint32_t ACreateur,
                        TFluxSerialisable* AStreamFichier, TypeProduitsMessage AProduitsUtilisateurs,
                        uint32_t& ANumeroCree) override;
  // The file's content replaced, then the date and creator.
  Intf<IResultat> Modifier(uint32_t ANumeroRapportDImport, TDateTime ADate, uint32_t ACreateur,
                           TFluxSerialisable* AStreamFichier) override;
  // The report, then its file when the table still holds it.
  Intf<IResultat> Supprimer(uint32_t ANumeroRapportDImport) override;
  void RecupererStreamFichier(uint32_t ANumeroRapportDImport, TFluxSerialisable*& AStream) override;

 protected:
  void DeclarerService() override;
  // Run inside Supprimer's transaction before the report is read and
  // deleted: a refusal stops the deletion. Nothing here.
  virtual Intf<IResultat> AvantSuppression(uint32_t ANumeroRapportDImport);
};

// Automatic-import records; no transaction of their own.
class TServiceSourceImportAuto : public TImplemente<TServiceKC, IServiceSourceImportAuto> {
 public:
  using TImplemente::TImplemente;

  Intf<IResultat> Creer(const std::string& ATypeDonnees, TDateTime ADateDImport, bool ASansErreur, int32_t ALignesOK,
                        const std::string& ACauseErreur, const std::string& ACheminFichier,
                        const std::string& ANomFichier, TDateTime ADateModifFichier,
                        TypeProduitsMessage AProduitsUtilisateurs, uint32_t& ANumeroCree) override;
  // The records of that kind of data imported strictly before the limit, in
  // the order of the table's key; a refused deletion is reported in the
  // array result (null when none failed) and the others go on.
  Intf<IResultat> SupprimerAnciennes(const std::string& ATypeDonnees, TDateTime ADateLimite) override;
  Intf<IResultat> Supprimer(uint32_t ANumeroSourceImportAuto) override;

 protected:
  void DeclarerService() override;
};

}  // namespace kc
