#pragma once
// The network base: the stored side of one base. TNetBase keeps its named
// items (tables and other data items), its state set, its two control flags,
// its modification tracker, the converters of a conversion, its Xi base and
// the service lists the Xi base works with, and the base file object.
// TNetBaseTrans adds the transaction manager of the base (IBaseTrans):
// nested transactions over every Xi table, simulations on the local
// services, and the commit of serialised commands to the base file.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/stream/ExceptionsNet.h"
#include "model/BaseXi.h"
#include "model/TransactionBase.h"
#include "netbase/FichierNetBase.h"
#include "netbase/NetDonnee.h"

namespace kc {

class TNetXi;

// States of a network base (bit numbers of its state set).
enum TypeEtatNetBase : int32_t {
  ENB_Lecture = 0,
  ENB_Ecriture = 1,
  ENB_Creation = 2,
  // The PARAM section is being read.
  ENB_LectureParametres = 3,
  ENB_Copie = 9,
  ENB_LectureFlux = 11,
  ENB_Enregistrement = 14,
  ENB_Chargee = 15,
  ENB_RejeuCommandes = 16,
  ENB_EcritureCache = 18,
  ENB_EcritureMemoire = 19,
};

// The codes of the base's event.
enum TypeEvenementNetBase : int32_t {
  evt_NomBaseChange = 0,
  evt_ChargementBaseChange = 1,
  evt_AvantLectureDonnees = 2,
  evt_FinLectureDonnees = 3,
  evt_FinLectureBase = 4,
  evt_FinLectureParametresUtilisateurs = 5,
  evt_DebutEnregistrerSous = 6,
  evt_FinEnregistrerSous = 7,
  evt_DebutEnregistrer = 8,
  evt_FinEnregistrer = 9,
  evt_AvantEcritureBase = 10,
  evt_AvantFermetureBase = 11,
  evt_DestructionBase = 12,
  evt_ReussiteEcritureBase = 13,
  evt_EchecEcritureBase = 14,
};

class TNetBase;
// The base's own event (in its invokers) and the open-close notification (in
// the invokers given at creation).
using TEvenementNetBase = TPointeurMethode<void(TNetBase* ANetBase, TypeEvenementNetBase AEvenement)>;
using TNotifOpenCloseBaseXi = TPointeurMethode<void(TBaseXi* ABase, TypeOperationOuverture AEvenement)>;

// What the items ask of their base.
struct IInfosNetBase : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{B3E1C9A4-7D25-4F68-9A0E-2C5B8D1F4E73}");
  // The product that wrote the file read.
  virtual uint32_t GetProduitEcrivain() = 0;
  virtual TypeVersion GetVersionLue() = 0;
  virtual TypeVersion GetVersionFichier() = 0;
  virtual TypeVersion GetVersionCourante() = 0;
  virtual uint32_t GetEtats() = 0;
  virtual bool EstEnEtat(TypeEtatNetBase etat) = 0;
  virtual uint32_t GetCle() = 0;
  // Whether the base is being read from a stream.
  virtual bool EstLectureFlux() = 0;
  // Bits 0 and 1 of the base's flags (bit 1: a new base made as an example).
  virtual bool GetFlag0() = 0;
  virtual void SetFlag0(bool valeur) = 0;
  virtual bool GetBaseExemple() = 0;
  virtual void SetBaseExemple(bool valeur) = 0;
};

// Two flags: A is consulted by the transactional tables before recording a
// change; while B is set the parameter blocks refuse local changes and
// committed commands go to the base file.
struct IControleBase : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{4F8A2D61-C3B7-4E19-85D0-9A6E1B3C7F28}");
  virtual bool GetIndicateurA() = 0;
  virtual void SetIndicateurA(bool valeur) = 0;
  virtual bool GetIndicateurB() = 0;
  virtual void SetIndicateurB(bool valeur) = 0;
};

// The interface of a network base for the network requests: the same
// operations; the first (flag A) answers whether the base answers requests
// itself.
struct IBaseDeDonnees : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{0B7D3E95-6A21-4C48-9F13-D2E85A4C7B06}");
  virtual bool GetIndicateurA() = 0;
  virtual void SetIndicateurA(bool valeur) = 0;
  virtual bool GetIndicateurB() = 0;
  virtual void SetIndicateurB(bool valeur) = 0;
};

// Signalled after each change of the base.
struct ISuiviModifications : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{D0C7E5B2-1A94-4C3F-B68E-5F2A9D7C1E46}");
  virtual void Signaler() = 0;
  virtual bool EstModifiee() = 0;
  virtual void Reinitialiser() = 0;
};

class TSuiviModifications : public TImplemente<TObjetInterfacable, ISuiviModifications> {
 public:
  TSuiviModifications() : TImplemente(true) {}
  void Signaler() override { ++FNombre; }
  bool EstModifiee() override { return FNombre != 0; }
  void Reinitialiser() override { FNombre = 0; }
  int64_t Nombre() const { return FNombre; }

 private:
  int64_t FNombre = 0;
};

// Told the commands once they were written.
struct IEcouteurCommandesCommitees : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{E5B9D3A1-6C27-4F80-A4D2-1B8E7C5F3A96}");
  virtual void CommandesCommitees(const std::vector<TypeCommandeSerialisee>& commandes) = 0;
};

// The builder of the modification commands of a base's changes, for a base
// that is its own data server: told of each change of a table's articles
// (genre 0 creation, 1 modification, 2 deletion, given before the articles
// go) and of each change of a parameter block (its tag, the setter's
// operation and its typed arguments), it adds the commands to the current
// transaction.
struct IConstructeurCommandes : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{3B7E2C94-8D51-4A6F-B0E3-7C29D4F1A865}");
  virtual void ArticlesModifies(TNetXi& table, int32_t genre, std::span<const uint32_t> numeros) = 0;
  virtual void ParametresModifies(const std::string& tag, int32_t operation,
                                  const std::vector<Intf<ICustomParametre>>& arguments) = 0;
};

// Told of each open mode tried on a base file.
struct IEcouteurOuvertureFichier : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{1F6C8A37-E4D2-4B90-85A7-3C9E0B6D2F14}");
  // `mode` failed; `suivant` is the mode tried next, -1 when none.
  virtual void EchecOuverture(TypeModeOuvertureFichier mode, int32_t suivant, const std::string& message) = 0;
  virtual void FichierOuvert(TypeModeOuvertureFichier mode) = 0;
};

// Asked, once a base file is open for writing, whether a backup must be
// restored instead; answers true with the backup's name.
struct IGestionRecuperationBackup : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{6E2A9D14-73B8-4F05-A1C6-8D4F2E7B9A53}");
  virtual bool RecupererBackup(const std::string& nomFichier, std::string& nomBackup) = 0;
};

// The version patchers of a loaded base.
struct IListePatchsNetBase : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{A9C4E7B2-1D63-4F80-9E25-7B0D3C8A6F41}");
  virtual void Executer(bool baseConvertie, Intf<IResultat>& erreurs) = 0;
};

// The instantiator of a base: it gives the base its file object, formatter
// list, serialisation context, modification tracker and default open modes,
// and is told of each step.
struct IPersonnalisationNetBase : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{C52F0A8E-9B14-4D73-86E1-4A7D2C9F0B38}");
  virtual Intf<IFichierNetBase> CreerFichierNetBase(TNetBase* base) = 0;
  // Null when the base reads and writes no file.
  virtual const TListeNetFormatterClass* GetListeFormatters() = 0;
  virtual Intf<IContexteSerialisation> CreerContexteSerialisation(TNetBase* base) = 0;
  virtual Intf<ISuiviModifications> CreerSuiviModifications(TGestionnaireInvocateursMultiples* invocateurs,
                                                            IControleBase* controle) = 0;
  // The base's work session, over the base's invokers; `objet` is what the
  // base hands over (itself). Null for none.
  virtual Intf<ISessionDeTravail> CreerSessionDeTravail(TGestionnaireInvocateursMultiples* invocateurs,
                                                        IInterface* objet) = 0;
  virtual std::vector<TypeModeOuvertureFichier> GetModesOuvertureParDefaut() = 0;
  // Prepares the Xi base before a reading (not from a stream).
  virtual void PreparerBaseXi(TNetBase* base) = 0;
  virtual void BaseLueDepuisFlux(TNetBase* base) = 0;
  // The verification object of the base after a reading; null for none.
  virtual Intf<IInterface> GetVerifiable(TNetBase* base) = 0;
  virtual void ApresLecture(TNetBase* base, Intf<IResultat>& erreurs) = 0;
  // Null for none.
  virtual Intf<IListePatchsNetBase> GetListePatchs(TNetBase* base) = 0;
  // The base closes; it is released (its Xi content goes).
  virtual void BaseFermee(TNetBase* base) = 0;
  virtual void BaseLiberee(TNetBase* base) = 0;
  virtual void BaseDetruite(TNetBase* base) = 0;
};

// The defaults: a TFichierNetBase (".kal"), a context of the base, a
// counting tracker, a TNetSessionDeTravail, read-write opening; the hooks do
// nothing.
class TPersonnalisationNetBase : public TImplemente<TObjetInterfacable, IPersonnalisationNetBase> {
 public:
  explicit TPersonnalisationNetBase(const TListeNetFormatterClass* liste) : TImplemente(true), FListe(liste) {}
  Intf<IFichierNetBase> CreerFichierNetBase(TNetBase* base) override;
  const TListeNetFormatterClass* GetListeFormatters() override { return FListe; }
  Intf<IContexteSerialisation> CreerContexteSerialisation(TNetBase* base) override;
  Intf<ISuiviModifications> CreerSuiviModifications(TGestionnaireInvocateursMultiples*, IControleBase*) override;
  Intf<ISessionDeTravail> CreerSessionDeTravail(TGestionnaireInvocateursMultiples* invocateurs,
                                                IInterface* objet) override {
    return NouvelleSessionDeTravail(invocateurs, objet);
  }
  std::vector<TypeModeOuvertureFichier> GetModesOuvertureParDefaut() override { return {GOF_LectureEcriture}; }
  void PreparerBaseXi(TNetBase*) override {}
  void BaseLueDepuisFlux(TNetBase*) override {}
  Intf<IInterface> GetVerifiable(TNetBase*) override { return nullptr; }
  void ApresLecture(TNetBase*, Intf<IResultat>&) override {}
  Intf<IListePatchsNetBase> GetListePatchs(TNetBase*) override { return nullptr; }
  void BaseFermee(TNetBase*) override {}
  void BaseLiberee(TNetBase*) override {}
  void BaseDetruite(TNetBase*) override {}

 private:
  const TListeNetFormatterClass* FListe;
};

// Fills the base file object's open file for a reading and takes it back.
struct IFournisseurFluxLecture {
  virtual ~IFournisseurFluxLecture() = default;
  virtual void Preparer(IFichierNetBase& fichier) = 0;
  virtual void Restituer(IFichierNetBase& fichier) = 0;
};

// A memory stream filled by the descendant, over which the file object reads
// (its own open file set aside meanwhile).
class TFournisseurFluxLecture : public IFournisseurFluxLecture {
 public:
  void Preparer(IFichierNetBase& fichier) override;
  void Restituer(IFichierNetBase& fichier) override;

 protected:
  virtual void RemplirFlux(IFichierNetBase& fichier, TMemoryStream& flux) = 0;
  // Whether the bytes read are those of the open file (offsets hold there).
  virtual bool MemesOctetsQueLeFichier() const { return false; }

 private:
  std::unique_ptr<TMemoryStream> FFlux;
  std::unique_ptr<TFichierReseau> FFichierMisDeCote;
  bool FPrepare = false;
};

// The whole content of the base's open (locked) file.
class TFournisseurFluxLectureFichiersVerrouilles : public TFournisseurFluxLecture {
 protected:
  // EExceptionLectureFichier "Fichier %s non verrouillé" when the file is not
  // open; EExceptionLectureFichier when fewer bytes are copied than it holds.
  void RemplirFlux(IFichierNetBase& fichier, TMemoryStream& flux) override;
  bool MemesOctetsQueLeFichier() const override { return true; }
};

// The size-prefixed data read from a formatter (a stream received from the
// server).
class TFournisseurFluxLectureFluxAgglomere : public TFournisseurFluxLecture {
 public:
  explicit TFournisseurFluxLectureFluxAgglomere(IFormatter* formateur) : FFormateur(formateur) {}

 protected:
  void RemplirFlux(IFichierNetBase& fichier, TMemoryStream& flux) override;

 private:
  IFormatter* FFormateur;
};

// Runs after every reading / before every write.
struct IControleurPostLecture : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{5D9B2F60-8A17-4E3C-B4D9-0F6E1A3C7B82}");
  virtual void Controler(TNetBase* base, Intf<IResultat>& erreurs) = 0;
};
struct IControleurPreEcriture : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{E84A1C36-2F95-4B07-9D6E-3A8C5F0B2D71}");
  virtual void Controler(TNetBase* base, Intf<IResultat>& erreurs) = 0;
};

class TLectureEcritureCommandesModifications;

// The local copy of one base on disk. The given names of the operations that
// other files name otherwise are given at each.
class TNetBase : public TImplemente<TObjetInterfacable, IInfosNetBase, IBaseDeDonnees, IControleBase> {
 public:
  // Create: `cle` kept for descendants; `options` the initial state set
  // (1 << ENB_Copie for a working copy, which keeps no instantiator);
  // `gestionnaireOuverture` the invokers of the open-close listeners (null
  // for none). The instantiator gives the formatter list, the context, the
  // file object and the tracker; without one the base makes its own.
  TNetBase(uint32_t cle, TBaseXi* baseXi, uint32_t options, Intf<IPersonnalisationNetBase> instanciateur,
           TGestionnaireInvocateursMultiples* gestionnaireOuverture);
  explicit TNetBase(TBaseXi* baseXi, uint32_t options = 0) : TNetBase(0, baseXi, options, nullptr, nullptr) {}
  // Tells the instantiator, frees the items, fires evt_DestructionBase.
  ~TNetBase() override;

  // --- virtual operations, in slot order
  virtual bool EstChargee() { return EstEnEtat(ENB_Chargee); }
  // Keeps the Xi base and rebinds the service proxies.
  virtual void SetBaseXi(TBaseXi* baseXi);
  virtual void AvantLecture(Intf<IResultat>& erreurs) { erreurs = nullptr; }
  virtual void ApresLecture(IProgression*, Intf<IResultat>& erreurs) { erreurs = nullptr; }
  // A base was loaded or created.
  virtual void SurChargement() {}
  virtual void SupprimerDonneesAnnexes(const std::string&, IProgression*) {}
  // The items of the current file version: DeclarerParametresBase here.
  virtual void DeclarerNetDonnees() { DeclarerParametresBase(); }
  virtual void DeclarerParametresBase() {}
  // The source's product, and its file object's extension when it differs.
  virtual void CopierParametresFichier(TNetBase& source);
  // Moment 4 after reading, 10 before writing.
  virtual void Controler(int32_t moment, Intf<IResultat>& erreurs) {
    (void)moment;
    erreurs = nullptr;
  }
  // 1 accepts, -1 refuses with `erreur`, 0 gives no verdict. Refuses a
  // readable file whose version to three numbers is above the program's
  // ("Lecture de base ultérieure impossible").
  virtual int32_t VerifierFichier(const TListeNetFormatterClass& liste, int32_t code, TNetFormatterClass classe,
                                  const TypeVersion& version, uint32_t produit, Intf<IResultat>& erreur);
  // Opens the file in the first mode that succeeds (EExceptionNet when none
  // does; EExceptionAbandonPourRecuperationBackup when a backup is to be
  // restored).
  virtual void OuvrirFichiers(const std::vector<TypeModeOuvertureFichier>& modes, IEcouteurOuvertureFichier* ecouteur,
                              IGestionRecuperationBackup* backup);
  virtual std::vector<std::string> GetFichiersAnnexes() { return {}; }
  virtual bool AvecParametresUtilisateurs(bool lecture) {
    (void)lecture;
    return false;
  }
  virtual bool InitialiserParametresUtilisateursSiAbsents() { return true; }
  virtual void AvantEcriture() {}
  // Run once the base was written to the file `chemin` (stored path): its
  // own file (Enregistrer) or a copy under another name (EnregistrerSous).
  // Nothing here.
  virtual void ApresEcritureFichier(const std::string& chemin, IProgression* progression) {
    (void)chemin;
    (void)progression;
  }
  // A new empty base in memory; `initialiser` runs on it before its initial
  // articles; `charger` makes it loaded. Any failure closes the base.
  virtual void Creer(const std::function<void(TNetBase&)>& initialiser, bool charger, Intf<IResultat>& erreurs);
  // Creates the base file, writes the base, reads it back and writes it
  // again (CreerNouvelleBase is SetNomFichier, Creer, then this).
  virtual void CreerBase(const std::string& nom, const std::vector<TypeModeOuvertureFichier>& modes,
                         IProgression* progression, IEcouteurOuvertureFichier* ecouteur, uint8_t genre,
                         uint32_t utilisateur, uint8_t option, Intf<IResultat>& erreurs);
  virtual bool PreparerLecture(bool) { return true; }
  virtual int32_t ApresChargement(const TypeVersion&, bool, IProgression*) { return 1; }
  // Closes the base (rolls nothing back here; the transactional base does).
  virtual void FermerBase(bool sauverParametresUtilisateurs, uint8_t genre, uint32_t utilisateur, uint8_t option,
                          IProgression* progression);
  // Deletes the base file, then its user-parameter files; whether the base
  // file is gone.
  virtual bool SupprimerFichiers();
  virtual void AnnulerOuverture() {}
  // The program's current base version: the application's version (from
  // IInformationApplication), else the program's own.
  virtual TypeVersion GetVersionCourante() override;
  virtual void ReinitialiserBaseXi();
  // Reads the base through the provider (LireDepuisFormateur reads a stream).
  virtual void LireBase(IFournisseurFluxLecture& fournisseur, IProgression* progression, Intf<IResultat>& erreurs);
  // Writes the base into the formatter, or into its file when null (Ecrire).
  virtual void EcrireBase(IFormatter* formateur, IProgression* progression, Intf<IResultat>& erreurs);
  virtual void SurFermeture();
  virtual void LireParametresUtilisateurs(IFormatter*, IProgression*) {}
  // Save and restore the current article of each table's cursor.
  virtual void SauverCourants();
  virtual void RestaurerCourants(bool);
  // "<base folder>\UTILISATEURS\<kind>_<user>_<option>.util" (".imp").
  virtual std::string GetNomFichierParametresUtilisateurs(uint8_t genre, uint32_t utilisateur, uint8_t option);
  virtual std::string GetNomFichierParametresImpression(uint8_t genre, uint32_t utilisateur, uint8_t option);
  virtual void InitialiserParametresUtilisateurs(Intf<IResultat>& erreurs) { erreurs = nullptr; }
  virtual void EcrireParametresUtilisateurs(IFormatter*, Intf<IResultat>& erreurs) { erreurs = nullptr; }
  virtual void ApresLectureParametresUtilisateurs(Intf<IResultat>& erreurs) { erreurs = nullptr; }
  // The path expanded; with `nomSeul` only the base's name changes (the file
  // object is not told). False when the file object refuses the name.
  virtual bool SetNomFichier(const std::string& chemin, bool nomSeul = false);
  // True while the base has a key (the transactional base adds its answer).
  virtual bool EstOccupee() { return FCle != 0; }
  virtual bool AvecGestionnaireTransactions() { return false; }
  // Test and set; false when already locked.
  virtual bool Verrouiller();
  // Unlocks and flushes the file (a failed flush closes the base and raises
  // EExceptionArretServeurNecessaire).
  virtual void Deverrouiller();
  // Whether whoever works on this base holds every right: the value the
  // creator of the base gave (SetAccesSansRestriction); a transactional base
  // also answers true while its current transaction grants it.
  virtual bool AccesSansRestriction() { return FAccesSansRestriction; }

  // --- the steps callers use
  // CreerNouvelleBase: SetNomFichier, Creer, CreerBase.
  void CreerNouvelleBase(const std::string& nom, const std::vector<TypeModeOuvertureFichier>& modes,
                         const std::function<void(TNetBase&)>& initialiser, IProgression* progression,
                         uint8_t genre, uint32_t utilisateur, uint8_t option, IEcouteurOuvertureFichier* ecouteur,
                         Intf<IResultat>& erreurs);
  // Opens an existing base (OuvrirEtLire): checks the file, opens it in the
  // first mode that succeeds, reads it and takes the program's version.
  void LireBaseDepuisFichiers(const std::string& nom, const std::vector<TypeModeOuvertureFichier>& modes,
                              IProgression* progression, uint8_t genre, uint32_t utilisateur, uint8_t option,
                              IEcouteurOuvertureFichier* ecouteur, IGestionRecuperationBackup* backup,
                              Intf<IResultat>& erreurs);
  // Reads an image from a formatter (LireDepuisFormateur): size-prefixed
  // data, as the data server sends it.
  void LireBaseDepuisStream(IFormatter* formateur, IFormatter* formateurParametresUtilisateurs,
                            IProgression* progression, Intf<IResultat>& erreurs);
  // Writes the base into its own file (fires the writing events).
  void Enregistrer(uint8_t genre, uint32_t utilisateur, uint8_t option, IProgression* progression,
                   int32_t modeParametresUtilisateurs, Intf<IResultat>& erreurs);
  // Writes the base image into a stream (EcrireImage).
  void EcrireDansStream(TStream& flux, IProgression* progression, Intf<IResultat>& erreurs);
  // CreerFichier: a new empty base file under that name, kept open in the
  // first mode that creates it (EExceptionVerrouillageFichier when none).
  void CreerFichier(const std::string& chemin, const std::vector<TypeModeOuvertureFichier>& modes);
  // The base's name: its file's name without folder nor extension; empty in
  // the neutral mode (option 13).
  std::string GetNom() const;
  // Closes the base (Fermer) without saving user parameters.
  void Fermer() { FermerBase(false, 0, 0, 0, nullptr); }
  // The user-parameter file of a user: read (missing or unreadable:
  // initialised), from a formatter, written (failures ignored).
  void LireParametresUtilisateursFichier(uint8_t genre, uint32_t utilisateur, uint8_t option,
                                         IProgression* progression);
  void LireParametresUtilisateursFlux(IFormatter* formateur, IProgression* progression, Intf<IResultat>& erreur);
  void EcrireParametresUtilisateursUtilisateur(uint8_t genre, uint32_t utilisateur, uint8_t option,
                                               IProgression* progression);
  // The base file's content as stored, as one size-prefixed block; with
  // `preparer`, an open file no longer valid is reopened first.
  void EcrireFichierDansFlux(IFormatter* formateur, bool preparer);

  // --- version bookkeeping
  // A version from a file, differing from the current one, starts a
  // conversion; a change of the first three numbers declares the items
  // again (a change of the first two renews the identifier).
  void SetVersionFichier(const TypeVersion& version, bool depuisFichier);
  const TypeVersion& VersionFichier() const { return FVersionFichier; }
  const TypeVersion& VersionLue() const { return FVersionLue; }
  const TypeVersion& VersionEcrite() const { return FVersionEcrite; }
  // The version of the running program (GetVersionApplication).
  TypeVersion GetVersionApplication() { return GetVersionCourante(); }

  // --- states and options: each network table is told of each change
  // (ActiverOption / DesactiverOption).
  void EntrerEtat(TypeEtatNetBase etat);
  void SortirEtat(TypeEtatNetBase etat);
  bool EstCopie() const { return (FEtats & (1u << ENB_Copie)) != 0; }

  // IInfosNetBase
  uint32_t GetProduitEcrivain() override { return FProduitEcrivain; }
  TypeVersion GetVersionLue() override { return FVersionLue; }
  TypeVersion GetVersionFichier() override { return FVersionFichier; }
  uint32_t GetEtats() override { return FEtats; }
  bool EstEnEtat(TypeEtatNetBase etat) override { return (FEtats & (1u << etat)) != 0; }
  uint32_t GetCle() override { return FCle; }
  bool EstLectureFlux() override { return EstEnEtat(ENB_LectureFlux); }
  bool GetFlag0() override { return (FFlags & 1u) != 0; }
  void SetFlag0(bool v) override { FFlags = v ? FFlags | 1u : FFlags & ~1u; }
  bool GetBaseExemple() override { return (FFlags & 2u) != 0; }
  void SetBaseExemple(bool v) override { FFlags = v ? FFlags | 2u : FFlags & ~2u; }
  // IControleBase, IBaseDeDonnees
  bool GetIndicateurA() override { return FIndicateurA; }
  void SetIndicateurA(bool v) override { FIndicateurA = v; }
  bool GetIndicateurB() override { return FIndicateurB; }
  void SetIndicateurB(bool v) override { FIndicateurB = v; }

  void SetCle(uint32_t cle) { FCle = cle; }
  // Set once by the creator of the base, before it is used.
  void SetAccesSansRestriction(bool acces) { FAccesSansRestriction = acces; }
  const std::string& NomFichier() const { return FNomFichier; }
  const std::string& IdentifiantBase() const { return FIdentifiantBase; }
  void SetIdentifiantBase(std::string identifiant) { FIdentifiantBase = std::move(identifiant); }
  uint32_t Flags() const { return FFlags; }
  void SetFlags(uint32_t flags) { FFlags = flags; }
  uint32_t ProduitFichier() const { return FProduitFichier; }
  void SetProduitFichier(uint32_t produit) { FProduitFichier = produit; }
  void SetProduitEcrivain(uint32_t produit) { FProduitEcrivain = produit; }
  // The product expected while the base reads its image from a stream.
  uint32_t ProduitAttendu() const { return FProduitAttendu; }
  void SetProduitAttendu(uint32_t produit) { FProduitAttendu = produit; }
  TypeModeOuvertureFichier ModeOuverture() const { return FModeOuverture; }
  bool EstVerrouillee() const { return FVerrouillee; }

  // --- items
  // Registers the item under its name (the base owns it); a table also joins
  // the list of tables, and the base file the item. A second item of one
  // name is refused (Exception).
  TCustomNetDonnee* AjouterNetDonnee(TPossede<TCustomNetDonnee> donnee);
  template <class T, class... A>
  T* AjouterNouvelleNetDonnee(A&&... args) {
    return static_cast<T*>(AjouterNetDonnee(TPossede<TCustomNetDonnee>(Nouveau<T>(std::forward<A>(args)...))));
  }
  // The item of that name, translated for the version read while a file is
  // read; null when none.
  TCustomNetDonnee* GetNetDonneeParNom(const std::string& nom) const;
  // The same without translation.
  TCustomNetDonnee* ChercherNetDonnee(const std::string& nom) const;
  int32_t GetNombreNetDonnees() const { return static_cast<int32_t>(FOrdre.size()); }
  const std::vector<TNetXi*>& Tables() const { return FTables; }
  TDictionnaireNetParametresBase& ParametresBase() { return FParametresBase; }
  // Frees every item, last registered first (the parameter blocks first).
  void OublierNetDonnees();
  // DeclarerNetXi / DeclarerTable: the table made by `creer` when the file
  // version reaches `premiereVersion` (registered and answered); otherwise
  // the Xi table, when there is one, gets an in-memory persistence and null
  // is answered.
  TNetXi* DeclarerNetXi(TXiClientServeur_* xi, const TypeVersion& premiereVersion,
                        const std::function<TPossede<TNetXi>()>& creer);
  // The name translator of the file being read (null when none).
  void SetTraducteurNoms(TNetFormatter* traducteur) { FTraducteurNoms = traducteur; }

  // --- modification tracker, converters, controllers
  ISuiviModifications* SuiviModifications() const { return FSuiviModifications.get(); }
  void SetSuiviModifications(Intf<ISuiviModifications> suivi) { FSuiviModifications = std::move(suivi); }
  // False without tracker.
  bool EstModifiee() { return FSuiviModifications && FSuiviModifications->EstModifiee(); }
  // Present while the base is read (a fresh one for each read, and for each
  // registration of the items during a read), else null.
  TDictionnaireConvertisseurs* Convertisseurs() const { return FConvertisseurs.get(); }
  // Keeps, with the items registered for the file's version, what they
  // register in the converters' dictionary: run at once when a dictionary
  // exists, and again, in registration order, into the fresh dictionary of
  // every later read of these items. Forgotten with the items.
  void EnregistrerConvertisseurs(std::function<void(TDictionnaireConvertisseurs&)> enregistrer);
  void AjouterControleurPostLecture(Intf<IControleurPostLecture> controleur);
  void AjouterControleurPreEcriture(Intf<IControleurPreEcriture> controleur);
  // Replaces the verification object, in the registry of verifiable objects
  // too.
  void SetVerifiable(Intf<IInterface> verifiable);
  IInterface* Verifiable() const { return FVerifiable.get(); }

  // --- Xi base and service lists
  TBaseXi* BaseXi() const { return FBaseXi; }
  // The base's lists (owned; a list given replaces and frees the former one).
  void SetProxiesLocaux(std::unique_ptr<TListeProxiesServicesAbstraite> liste);
  void SetProxiesClient(std::unique_ptr<TListeProxiesServicesAbstraite> liste);
  TListeProxiesServicesAbstraite* ProxiesLocaux() const { return FProxiesLocaux.get(); }
  TListeProxiesServicesAbstraite* ProxiesClient() const { return FProxiesClient.get(); }
  // Count the simulations in progress (never below 0) and rebind.
  void EntrerServicesLocaux();
  void SortirServicesLocaux();
  int32_t NiveauServicesLocaux() const { return FNiveauServicesLocaux; }

  // --- events, instantiator, file, context
  TGestionnaireInvocateursMultiples& Invocateurs() { return FInvocateurs; }
  Intf<IInvocateurMultiple<TEvenementNetBase>> GetInvocateurEvenementNetBase();
  IPersonnalisationNetBase* Instanciateur() const { return FInstanciateur.get(); }
  // The work session the instantiator created with the base (null without
  // instantiator, as for a working copy); the base also answers it as
  // ISessionDeTravail.
  ISessionDeTravail* SessionDeTravail() const { return FSessionDeTravail.get(); }
  const TListeNetFormatterClass* ListeFormatters() const { return FListeFormatters; }
  void SetListeFormatters(const TListeNetFormatterClass* liste);
  // GetFichier / GetFichierNetBase.
  IFichierNetBase* Fichier() const { return FFichier.get(); }
  void SetFichier(Intf<IFichierNetBase> fichier);
  IContexteSerialisation* Contexte() const { return FContexte.get(); }
  Intf<IInterface> GetContexte() const;
  TLectureEcritureCommandesModifications* LectureEcritureCommandes() const { return FLectureEcritureCommandes.get(); }
  // The parent base: the one this base was made from or for (a working or
  // temporary copy); null for a base of its own. A base with a parent is
  // never published.
  TNetBase* BaseSource() const { return FBaseSource; }
  void SetBaseSource(TNetBase* source) { FBaseSource = source; }

 protected:
  // Also answers ISessionDeTravail with its work session, when it has one.
  bool ChercherInterface(const TGUID& iid, void** obj) override;
  // The Xi base uses the local services while a simulation runs, else the
  // client proxies when there are some, else the local services.
  void LierServices();
  void Evenement(TypeEvenementNetBase evenement);
  void NotifierOuverture(TypeOperationOuverture operation);
  // Post-read controllers: EExceptionAbandonLecture gets the errors.
  void ControlerPostLecture(Intf<IResultat>& erreurs);
  void ControlerPreEcriture();
  // The verification of the end of a reading: the verification object, when
  // it is active, runs with the options 0x4C and no reports; its errors under
  // "ERREURS VERIFICATIONS FIN LECTURE".
  virtual void VerifierApresLecture(Intf<IResultat>& erreurs);
  void ObtenirVerifiable();
  void AppliquerPatchs(Intf<IResultat>& erreurs);
  std::string TexteLecture() const;
  // LireBase, its errors gathered under `entete` also when it raises.
  void LireBaseSousEntete(IFournisseurFluxLecture& fournisseur, IProgression* progression, Intf<IResultat>& erreurs,
                          const char* entete);
  std::string NomFichierParametres(uint8_t genre, uint32_t utilisateur, uint8_t option, const std::string& extension);
  void FermerFichierEtBase();
  std::vector<TypeModeOuvertureFichier> ModesOuParDefaut(const std::vector<TypeModeOuvertureFichier>& modes);

  TBaseXi* FBaseXi = nullptr;
  uint32_t FEtats;
  uint32_t FCle = 0;
  bool FAccesSansRestriction = false;
  bool FIndicateurA = false;
  bool FIndicateurB = false;
  bool FVerrouillee = false;
  std::string FNomFichier;
  std::string FIdentifiantBase;
  uint32_t FFlags = 0;
  TypeVersion FVersionFichier, FVersionLue, FVersionEcrite;
  uint32_t FProduitFichier = 0;
  uint32_t FProduitEcrivain = 0;
  uint32_t FProduitAttendu = 0;
  TypeModeOuvertureFichier FModeOuverture = GOF_Aucun;
  TNetFormatter* FTraducteurNoms = nullptr;
  TNetBase* FBaseSource = nullptr;
  TGestionnaireInvocateursMultiples FInvocateurs;
  TGestionnaireInvocateursMultiples* FGestionnaireOuverture;
  Intf<IPersonnalisationNetBase> FInstanciateur;
  Intf<ISessionDeTravail> FSessionDeTravail;
  const TListeNetFormatterClass* FListeFormatters = nullptr;
  Intf<ISuiviModifications> FSuiviModifications;
  std::unique_ptr<TDictionnaireConvertisseurs> FConvertisseurs;
  std::vector<std::function<void(TDictionnaireConvertisseurs&)>> FEnregistrementsConvertisseurs;
  std::vector<Intf<IControleurPostLecture>> FControleursPostLecture;
  std::vector<Intf<IControleurPreEcriture>> FControleursPreEcriture;
  Intf<IInterface> FVerifiable;
  std::unique_ptr<TListeProxiesServicesAbstraite> FProxiesLocaux;
  std::unique_ptr<TListeProxiesServicesAbstraite> FProxiesClient;
  int32_t FNiveauServicesLocaux = 0;
  Intf<IContexteSerialisation> FContexte;
  Intf<IFichierNetBase> FFichier;
  std::unique_ptr<TLectureEcritureCommandesModifications> FLectureEcritureCommandes;
  std::map<std::string, TPossede<TCustomNetDonnee>> FDonnees;
  std::vector<TCustomNetDonnee*> FOrdre;  // registration order, freed last first
  std::vector<TNetXi*> FTables;
  TDictionnaireNetParametresBase FParametresBase;
};

struct ITransactionNetBase : ITransactionBase {
  static constexpr TGUID IID = TGUID::Parse("{4EFC033F-B288-4A2A-9452-AB8150493605}");
  virtual void AjouterCommandes(const std::vector<TypeCommandeSerialisee>& commandes) = 0;
};

struct INetBaseTrans : IBaseTrans {
  static constexpr TGUID IID = TGUID::Parse("{4BED4A90-2294-434F-B03A-3D1026A57E8B}");
};

// Changes of parameter blocks (nothing is recorded here).
struct IGestionNetModifParametreBase : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{A6C3E8F1-4B92-4D07-9F5A-2E1D7B8C3A59}");
  virtual void SignalerModificationParametre(const std::string& nomBloc, int32_t numeroSetter,
                                             const std::string& nomParametre) = 0;
};

class TNetBaseTrans : public TImplemente<TNetBase, INetBaseTrans, IGestionNetModifParametreBase> {
 public:
  TNetBaseTrans(uint32_t cle, TBaseXi* baseXi, uint32_t options, Intf<IPersonnalisationNetBase> instanciateur,
                TGestionnaireInvocateursMultiples* gestionnaireOuverture);
  explicit TNetBaseTrans(TBaseXi* baseXi, uint32_t options = 0) : TNetBaseTrans(0, baseXi, options, nullptr, nullptr) {}
  // Rolls back every open transaction, innermost first.
  ~TNetBaseTrans() override;
  // Run on each transaction this base creates, once it is current: a
  // derived base attaches its companions to it (nothing here).
  virtual void PreparerTransaction(ITransactionBase& /*transaction*/) {}

  // IBaseTrans
  // A base working as a client of a data server (its Xi base does not use
  // the local services) always creates simulations.
  // The new transaction, once current, is prepared (PreparerTransaction).
  void CreerTransaction(bool simulation, Intf<ITransactionBase>& transaction) override;
  void GetTransactionCourante(Intf<ITransactionBase>& transaction) override;
  bool SetTransactionCourante(ITransactionBase* transaction) override;
  bool EstOccupee() override;
  TGestionnaireInvocateursMultiples* GetGestionnaireInvocateurs() override;
  void EntrerServicesLocaux() override { TNetBase::EntrerServicesLocaux(); }
  void SortirServicesLocaux() override { TNetBase::SortirServicesLocaux(); }
  // Appends the commands to the base file (EcrireCommandesCommitees), then
  // tells the listener (DiffuserCommandesCommitees).
  void CommitCommandes(const std::vector<TypeCommandeSerialisee>& commandes, bool avecReconnexion,
                       bool forcer) override;
  // The append alone: false when nothing was to be written (no command, or
  // neither forced nor flag B: journalled); raises as CommitCommandes does.
  bool EcrireCommandesCommitees(const std::vector<TypeCommandeSerialisee>& commandes, bool avecReconnexion,
                                bool forcer);
  // The listener told of appended commands (flag B only).
  void DiffuserCommandesCommitees(const std::vector<TypeCommandeSerialisee>& commandes);
  // Writing the whole base comes with the base file; nothing here.
  void Sauvegarder() override {}
  // IGestionNetModifParametreBase: nothing.
  void SignalerModificationParametre(const std::string&, int32_t, const std::string&) override {}

  // Detaches the manager from the previous Xi base, attaches the new one
  // (neither for a working copy).
  void SetBaseXi(TBaseXi* baseXi) override;
  // Rolls back every open transaction, innermost first.
  void AnnulerTransactionsOuvertes();
  bool AvecGestionnaireTransactions() override { return FTransactionCourante.get() != nullptr; }
  bool AccesSansRestriction() override;
  // Every open transaction rolled back first.
  void FermerBase(bool sauverParametresUtilisateurs, uint8_t genre, uint32_t utilisateur, uint8_t option,
                  IProgression* progression) override;
  void SetEcouteurCommandes(Intf<IEcouteurCommandesCommitees> ecouteur) { FEcouteur = std::move(ecouteur); }
  // Null (the default): the base's changes add no command.
  void SetConstructeurCommandes(Intf<IConstructeurCommandes> constructeur) {
    FConstructeurCommandes = std::move(constructeur);
  }
  IConstructeurCommandes* ConstructeurCommandes() const { return FConstructeurCommandes.get(); }

 protected:
  // Also answers IBaseTrans (the base of INetBaseTrans).
  bool ChercherInterface(const TGUID& iid, void** obj) override;

 private:
  Intf<IEcouteurCommandesCommitees> FEcouteur;
  Intf<IConstructeurCommandes> FConstructeurCommandes;
  Intf<ITransactionNetBase> FTransactionCourante;
};

// The version of the records being read: the file's while a file is read,
// otherwise the current one.
inline TypeVersion VersionEnregistrementsLus(TNetBaseTrans& base) {
  TypeVersion version = base.GetVersionFichier();
  return version.Numeros.empty() ? base.GetVersionCourante() : version;
}

// One transaction of a network base: a table transaction per Xi table, the
// attached rollback information, and the serialised commands gathered so far.
class TNetTransaction : public TImplemente<TObjetInterfacable, ITransactionNetBase> {
 public:
  TNetTransaction(TNetBaseTrans* base, bool simulation);
  ~TNetTransaction() override;

  int32_t GetNiveau() override { return FNiveau; }
  void Rollback() override;
  void Commit() override;
  void CreerSousTransaction(Intf<ITransactionBase>& transaction) override;
  void AjouterInfos(std::vector<std::unique_ptr<TInfosTransactionSupplementaire>> infos) override;
  TInfosTransactionSupplementaire* GetInfos(const std::string& nom) override;
  void GetTransactionParente(Intf<ITransactionBase>& parente) override { parente = FParente; }
  bool EstSimulation() override { return FSimulation; }
  void AjouterCommandes(const std::vector<TypeCommandeSerialisee>& commandes) override;
  const std::vector<TypeCommandeSerialisee>& Commandes() const { return FCommandes; }
  // A transaction run on behalf of the base itself (not of a user) grants
  // every right while it is the current one.
  bool AccesSansRestriction() const { return FAccesSansRestriction; }
  void SetAccesSansRestriction(bool acces) { FAccesSansRestriction = acces; }

 protected:
  // Also answers ITransactionBase (the base of ITransactionNetBase).
  bool ChercherInterface(const TGUID& iid, void** obj) override;

 private:
  // When inner transactions were left open: roll them back, roll this one
  // back and raise "GestionOubliFinTransaction".
  void VerifierTransactionCourante();
  void AnnulerModifications();
  void ValiderModifications();
  void Terminer();
  void Evenement(TypeEvenementTransaction evenement);

  TNetBaseTrans* FBase;
  Intf<IBaseTrans> FGardeBase;
  Intf<ITransactionBase> FParente;
  int32_t FNiveau = 0;
  TypeTransactionBaseXi FTransactionXi;
  std::vector<std::unique_ptr<TInfosTransactionSupplementaire>> FInfos;
  bool FSimulation = false;
  bool FTerminee = false;
  bool FAccesSansRestriction = false;
  std::vector<TypeCommandeSerialisee> FCommandes;
};

// Writes an anomaly of the base to the event journal ("Base", "Anomalie");
// standard error when the program has none.
void JournaliserAnomalieBase(const std::string& texte, const std::string& detail);

}  // namespace kc
