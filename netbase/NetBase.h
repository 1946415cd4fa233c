#pragma once
// The network base: the stored side of one base. TNetBase keeps its named
// items (tables and other data items), its state set, its two control flags,
// its modification tracker, the converters of a conversion, its Xi base and
// the service lists the Xi base works with, and the base file object.
// TNetBaseTrans adds the transaction manager of the base (IBaseTrans):
// nested transactions over every Xi table, simulations on the local
// services, and the commit of serialised commands to the base file.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/stream/ExceptionsNet.h"
#include "model/BaseXi.h"
#include "model/TransactionBase.h"
#include "netbase/NetDonnee.h"

namespace kc {

class TNetXi;

// States of a network base (bit numbers of its state set).
enum TypeEtatNetBase : int32_t {
  ENB_Lecture = 0,
  ENB_Ecriture = 1,
  ENB_Creation = 2,
  ENB_Copie = 9,
  ENB_LectureFlux = 11,
  ENB_Enregistrement = 14,
  ENB_Chargee = 15,
  ENB_RejeuCommandes = 16,
  ENB_EcritureCache = 18,
  ENB_EcritureMemoire = 19,
};

// What the items ask of their base.
struct IInfosNetBase : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{B3E1C9A4-7D25-4F68-9A0E-2C5B8D1F4E73}");
  virtual uint32_t GetEtats() = 0;
  virtual bool EstEnEtat(TypeEtatNetBase etat) = 0;
  virtual uint32_t GetCle() = 0;
  // Whether the base is being read from a stream.
  virtual bool EstLectureFlux() = 0;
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

// A network base as a network request sees it: whether the base answers
// requests itself (it is served by this process), so that a request about
// it runs in place instead of going over the network.
struct IBaseDeDonnees : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{8A163E6A-F3A7-494F-A720-AC335AAEC241}");
  virtual bool RepondRequetes() = 0;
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

// The base file object, as far as committed commands need it.
struct IFichierNetBase : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{7A2E4C98-B1D3-4F57-9E06-C8B5A3D1F274}");
  // Appends the commands marked ACS_EcritureDansFichier to the open file and
  // flushes it; passes the others on. Raises EExceptionEcritureCommande or
  // EExceptionEcritureFichier on failure.
  virtual void EcrireCommandes(const std::vector<TypeCommandeSerialisee>& commandes) = 0;
  // Reopens the file after a write failure.
  virtual void Reconnecter() = 0;
};

// Told the commands once they were written.
struct IEcouteurCommandesCommitees : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{E5B9D3A1-6C27-4F80-A4D2-1B8E7C5F3A96}");
  virtual void CommandesCommitees(const std::vector<TypeCommandeSerialisee>& commandes) = 0;
};

class TNetBase
    : public TImplemente<TObjetInterfacable, IInfosNetBase, IControleBase, IContexteSerialisation, IBaseDeDonnees> {
 public:
  // options: the initial state set (1 << ENB_Copie for a working copy).
  explicit TNetBase(TBaseXi* baseXi, uint32_t options = 0);
  ~TNetBase() override;

  // --- states: each network table is told of each change.
  void EntrerEtat(TypeEtatNetBase etat);
  void SortirEtat(TypeEtatNetBase etat);
  bool EstCopie() const { return (FEtats & (1u << ENB_Copie)) != 0; }
  bool EstChargee() const { return (FEtats & (1u << ENB_Chargee)) != 0; }

  // IInfosNetBase
  uint32_t GetEtats() override { return FEtats; }
  bool EstEnEtat(TypeEtatNetBase etat) override { return (FEtats & (1u << etat)) != 0; }
  uint32_t GetCle() override { return FCle; }
  bool EstLectureFlux() override { return EstEnEtat(ENB_LectureFlux); }
  // IControleBase
  bool GetIndicateurA() override { return FIndicateurA; }
  void SetIndicateurA(bool v) override { FIndicateurA = v; }
  bool GetIndicateurB() override { return FIndicateurB; }
  void SetIndicateurB(bool v) override { FIndicateurB = v; }
  // IContexteSerialisation: the item of that name.
  Intf<IInterface> ObjetParNom(const std::string& nom) override;
  // IBaseDeDonnees: false unless set (a client's copy goes to its server).
  bool RepondRequetes() override { return FRepondRequetes; }
  void SetRepondRequetes(bool valeur) { FRepondRequetes = valeur; }

  // True while the base has a key (the transactional base adds its answer).
  virtual bool EstOccupee() { return FCle != 0; }
  void SetCle(uint32_t cle) { FCle = cle; }
  const std::string& NomFichier() const { return FNomFichier; }
  void SetNomFichier(std::string nom) { FNomFichier = std::move(nom); }

  // --- items
  // Registers the item under its name (the base owns it); a table also joins
  // the list of tables. A second item of one name is refused (Exception).
  TCustomNetDonnee* AjouterNetDonnee(TPossede<TCustomNetDonnee> donnee);
  template <class T, class... A>
  T* AjouterNouvelleNetDonnee(A&&... args) {
    return static_cast<T*>(AjouterNetDonnee(TPossede<TCustomNetDonnee>(Nouveau<T>(std::forward<A>(args)...))));
  }
  // Null when none.
  TCustomNetDonnee* GetNetDonneeParNom(const std::string& nom) const;
  const std::vector<TNetXi*>& Tables() const { return FTables; }
  TDictionnaireNetParametresBase& ParametresBase() { return FParametresBase; }

  // --- modification tracker, converters
  ISuiviModifications* SuiviModifications() const { return FSuiviModifications.get(); }
  void SetSuiviModifications(Intf<ISuiviModifications> suivi) { FSuiviModifications = std::move(suivi); }
  // Set while an older base is converted (not owned), else null.
  TDictionnaireConvertisseurs* Convertisseurs() const { return FConvertisseurs; }
  void SetConvertisseurs(TDictionnaireConvertisseurs* c) { FConvertisseurs = c; }

  // --- Xi base and service lists
  TBaseXi* BaseXi() const { return FBaseXi; }
  virtual void SetBaseXi(TBaseXi* baseXi);
  // The local services, and the client proxies of a base that works as a
  // client of a data server (null when none); neither owned.
  void SetProxiesLocaux(TListeProxiesServicesAbstraite* liste);
  void SetProxiesClient(TListeProxiesServicesAbstraite* liste);
  TListeProxiesServicesAbstraite* ProxiesLocaux() const { return FProxiesLocaux; }
  TListeProxiesServicesAbstraite* ProxiesClient() const { return FProxiesClient; }
  // Count the simulations in progress (never below 0) and rebind.
  void EntrerServicesLocaux();
  void SortirServicesLocaux();
  int32_t NiveauServicesLocaux() const { return FNiveauServicesLocaux; }

  // --- base file
  IFichierNetBase* Fichier() const { return FFichier.get(); }
  void SetFichier(Intf<IFichierNetBase> fichier) { FFichier = std::move(fichier); }

 protected:
  // The Xi base uses the local services while a simulation runs, else the
  // client proxies when there are some, else the local services.
  void LierServices();

  TBaseXi* FBaseXi = nullptr;
  uint32_t FEtats;
  uint32_t FCle = 0;
  bool FIndicateurA = false;
  bool FIndicateurB = false;
  bool FRepondRequetes = false;
  std::string FNomFichier;
  Intf<ISuiviModifications> FSuiviModifications;
  TDictionnaireConvertisseurs* FConvertisseurs = nullptr;
  TListeProxiesServicesAbstraite* FProxiesLocaux = nullptr;
  TListeProxiesServicesAbstraite* FProxiesClient = nullptr;
  int32_t FNiveauServicesLocaux = 0;
  Intf<IFichierNetBase> FFichier;
  std::map<std::string, TPossede<TCustomNetDonnee>> FDonnees;
  std::vector<TCustomNetDonnee*> FOrdre;  // creation order, freed last first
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
  explicit TNetBaseTrans(TBaseXi* baseXi, uint32_t options = 0);
  // Rolls back every open transaction, innermost first.
  ~TNetBaseTrans() override;

  // IBaseTrans
  // A base working as a client of a data server (its Xi base does not use
  // the local services) always creates simulations.
  void CreerTransaction(bool simulation, Intf<ITransactionBase>& transaction) override;
  void GetTransactionCourante(Intf<ITransactionBase>& transaction) override;
  bool SetTransactionCourante(ITransactionBase* transaction) override;
  bool EstOccupee() override;
  TGestionnaireInvocateursMultiples* GetGestionnaireInvocateurs() override;
  void EntrerServicesLocaux() override { TNetBase::EntrerServicesLocaux(); }
  void SortirServicesLocaux() override { TNetBase::SortirServicesLocaux(); }
  void CommitCommandes(const std::vector<TypeCommandeSerialisee>& commandes, bool avecReconnexion,
                       bool forcer) override;
  // Writing the whole base comes with the base file; nothing here.
  void Sauvegarder() override {}
  // IGestionNetModifParametreBase: nothing.
  void SignalerModificationParametre(const std::string&, int32_t, const std::string&) override {}

  // Detaches the manager from the previous Xi base, attaches the new one
  // (neither for a working copy).
  void SetBaseXi(TBaseXi* baseXi) override;
  // Rolls back every open transaction, innermost first.
  void AnnulerTransactionsOuvertes();
  bool AvecGestionnaireTransactions() const { return FTransactionCourante.get() != nullptr; }
  void SetEcouteurCommandes(Intf<IEcouteurCommandesCommitees> ecouteur) { FEcouteur = std::move(ecouteur); }

 protected:
  // Also answers IBaseTrans (the base of INetBaseTrans).
  bool ChercherInterface(const TGUID& iid, void** obj) override;

 private:
  Intf<IEcouteurCommandesCommitees> FEcouteur;
  Intf<ITransactionNetBase> FTransactionCourante;
};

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
  std::vector<TypeCommandeSerialisee> FCommandes;
};

// Writes an anomaly of the base to the event journal ("Base", "Anomalie");
// standard error when the program has none.
void JournaliserAnomalieBase(const std::string& texte, const std::string& detail);

}  // namespace kc
