#pragma once
// The bases this process has opened, by rank (the published base of a server
// process has rank 0): the list creates the two objects of a rank through a
// base instantiator, keeps them until the rank is closed, tells the table
// updater of each opening and closing, and publishes list events
// ("ELB_AjoutCreation", "ELB_AjoutManuel", "ELB_Suppression", with the pair
// as argument) to which subscribers attach, per rank, their handlers of the
// base's own events and its work session. Around it: the closing handler of a
// displayed base, the manager of the displayed base and its instantiator.
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Dossiers.h"
#include "app/InformationApplication.h"
#include "app/parametres/ParametresConnexion.h"
#include "core/object/ObjetInterfacable.h"
#include "core/rpc/Publisher.h"
#include "netbase/NetBase.h"
#include "netbase/NetBasesOuvertes.h"

namespace kc {

enum TypeEvenementListeBase : uint8_t { ELB_AjoutCreation, ELB_AjoutManuel, ELB_Suppression };

// The two objects of one rank; both null for a free rank.
struct TypeCoupleBaseXiNetBase {
  TNetBase* NetBase = nullptr;
  TBaseXi* BaseXi = nullptr;
};

// What the list asks of a base instantiator: how many bases it allows, and
// the two objects of a rank (owned by the caller from then on).
struct ICreationBaseRang : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{569D1495-D678-4EDA-9FCA-7DA095B4440D}");
  virtual int32_t NombreBasesPermises() = 0;
  virtual void CreerBase(int32_t rang, TPossede<TBaseXi>& baseXi, TPossede<TNetBase>& netBase) = 0;
};

class TPublisherListeBases : public TPublisher {
 public:
  // The event path: the value's name.
  static std::vector<std::string> EvenementListeBases(TypeEvenementListeBase evenement);
  void NotifierEvenementListeBases(TypeEvenementListeBase evenement, TypeCoupleBaseXiNetBase& couple);
  // The event of a name; false when the name is none of them.
  static bool QuelEvenementListeBases(const std::string& nom, TypeEvenementListeBase& evenement);
};

struct IListeNetBases : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{9E475AC1-AD4A-4FB8-9378-7199489ECA61}");
  virtual int32_t NombreBasesPermises() = 0;
  virtual Intf<ICreationBaseRang> GetInstanciateurParDefaut() = 0;
  virtual TPublisherListeBases& GetPublisher() = 0;
  // Creates the base of the rank (the given instantiator, else the default
  // one), binds it, tells the updater, publishes ELB_AjoutCreation. A rank
  // that holds a base is refused (Exception naming the rank).
  virtual TNetBase* OuvrirBase(int32_t rang, ICreationBaseRang* instanciateur) = 0;
  virtual TNetBase* GetNetBase(int32_t rang) = 0;
  virtual TBaseXi* GetBaseXi(int32_t rang) = 0;
  // Tells the updater (rank, none), publishes ELB_Suppression, frees the
  // network base then the data model; a free rank: nothing.
  virtual void FermerBase(int32_t rang) = 0;
  // -1 when absent or null.
  virtual int32_t RangDeNetBase(TNetBase* base) = 0;
  virtual bool ExisteBase(int32_t rang) = 0;
  virtual bool BaseChargee(int32_t rang) = 0;
  virtual bool BaseOccupee(int32_t rang) = 0;
  // Empty when the rank holds no loaded base.
  virtual std::string NomFichier(int32_t rang) = 0;
  virtual std::string Titre(int32_t rang) = 0;
  virtual std::string Dossier(int32_t rang) = 0;
  // The first free rank other than `exclu`; the list's length when none
  // (its length + 1 when `exclu` is the length).
  virtual int32_t PremierRangLibre(int32_t exclu) = 0;
  virtual void ViderListe() = 0;
};

class TListeNetBases : public TImplemente<TObjetInterfacableExtensible, IListeNetBases, INetBasesOuvertes> {
 public:
  TListeNetBases(Intf<ICreationBaseRang> instanciateurParDefaut, Intf<IMajGlobalesTablesXi> majTables = nullptr);
  ~TListeNetBases() override;

  int32_t NombreBasesPermises() override;
  Intf<ICreationBaseRang> GetInstanciateurParDefaut() override { return FInstanciateur; }
  TPublisherListeBases& GetPublisher() override { return FPublisher; }
  TNetBase* OuvrirBase(int32_t rang, ICreationBaseRang* instanciateur) override;
  TNetBase* GetNetBase(int32_t rang) override;
  TBaseXi* GetBaseXi(int32_t rang) override;
  void FermerBase(int32_t rang) override;
  int32_t RangDeNetBase(TNetBase* base) override;
  bool ExisteBase(int32_t rang) override { return GetNetBase(rang) != nullptr; }
  bool BaseChargee(int32_t rang) override;
  bool BaseOccupee(int32_t rang) override;
  std::string NomFichier(int32_t rang) override;
  std::string Titre(int32_t rang) override;
  std::string Dossier(int32_t rang) override;
  int32_t PremierRangLibre(int32_t exclu) override;
  void ViderListe() override;
  // INetBasesOuvertes
  TNetBase* GetNetBaseDeRang(int32_t rang) override { return GetNetBase(rang); }

 private:
  TNetBase* Chargee(int32_t rang);
  void Liberer(TypeCoupleBaseXiNetBase& couple);

  std::vector<TypeCoupleBaseXiNetBase> FCouples;
  Intf<ICreationBaseRang> FInstanciateur;
  Intf<IMajGlobalesTablesXi> FMajTables;
  TPublisherListeBases FPublisher;
};

// Registers the list under IListeNetBases and INetBasesOuvertes, and its removal.
void InscrireListeNetBases(const Intf<IListeNetBases>& liste);
void DesinscrireListeNetBases();
Intf<IListeNetBases> ListeNetBasesEnregistree();
// Over the registered list; false, null or empty without one.
bool ExisteNetBase(int32_t rang);
bool NetBaseChargee(int32_t rang);
std::string NomFichierNetBase(int32_t rang);
std::string DossierNetBase(int32_t rang);

// The work-session event of a base travels through the base's own invokers:
// its invoker, and the broadcast to give the base's TNetSessionDeTravail.
Intf<IInvocateurMultiple<TSessionDeTravailChangeEvent>> InvocateurSessionTravail(TNetBase& base);
TSessionDeTravailChangeEvent DiffusionSessionTravail(TNetBase& base);

// Attaches, per rank (-1: all), handlers of list events, of the base's own
// events and of its work session to the registered list's publisher, from
// construction to destruction. The base handlers follow each base from its
// addition to its removal, and leave the bases still open when the
// subscriber goes.
class TAbonneurEvenementListeNetBase {
 public:
  using TFctEvenementListe = std::function<void(TypeEvenementListeBase evenement, TNetBase* base)>;
  TAbonneurEvenementListeNetBase(int32_t rang, TFctEvenementListe fctListe, TEvenementNetBase fctBase,
                                 TSessionDeTravailChangeEvent fctSession = {});
  ~TAbonneurEvenementListeNetBase();
  TAbonneurEvenementListeNetBase(const TAbonneurEvenementListeNetBase&) = delete;
  TAbonneurEvenementListeNetBase& operator=(const TAbonneurEvenementListeNetBase&) = delete;

 private:
  void Recevoir(TPublisher* emetteur, const std::vector<std::string>& evenement, void* argument);
  void Detacher(TNetBase& base);

  int32_t FRangBase;
  TFctEvenementListe FFctEvenementListeNetBase;
  TEvenementNetBase FFctEvenementNetBase;
  TSessionDeTravailChangeEvent FFctSessionTravail;
  Intf<IListeNetBases> FListe;
  // The bases that hold the base handlers.
  std::vector<TNetBase*> FBases;
};

// Asked before a displayed base closes, and closes it.
struct IGestionFermetureBase : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{48C20EA6-17EC-4517-BB2D-033EB0A9487A}");
  virtual bool PeutFermerBase(bool quitter) = 0;
  virtual bool FermerBase(TNetBase* base) = 0;
};

// Asks the user to confirm the closing (three empty values after the flag).
struct IConfirmationFermetureBase : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{2B0E0A23-4BBA-442A-9D4C-1AEB63C73FEA}");
  virtual bool ConfirmerFermeture(bool avecQuestion, bool quitter, const std::string& a, const std::string& b,
                                  const std::string& c) = 0;
};

// The closing handler of a client's displayed base: without confirmation
// interface it always allows the closing; it closes the network base.
class TAuxGestionFermetureBaseClient : public TImplemente<TObjetInterfacable, IGestionFermetureBase> {
 public:
  explicit TAuxGestionFermetureBaseClient(Intf<IConfirmationFermetureBase> confirmation = nullptr)
      : TImplemente(true), FConfirmation(std::move(confirmation)) {}
  bool PeutFermerBase(bool quitter) override;
  bool FermerBase(TNetBase* base) override;

 private:
  Intf<IConfirmationFermetureBase> FConfirmation;
};

// File dialogs and progress windows of the displayed base; none without GUI.
struct IHMGestionFichier {
  virtual ~IHMGestionFichier() = default;
  virtual void OuvrirProgression(const std::string& texte, int32_t valeur) = 0;
  virtual void FermerProgression() = 0;
};

// The displayed base (at the displayed rank of the list): saving it, closing
// it with confirmation. The operations on the base are given by the
// instantiator that creates the manager.
class TGestionnaireNetBaseAffichee {
 public:
  using TFctEnregistrer = std::function<bool(TNetBase& base)>;
  TGestionnaireNetBaseAffichee(Intf<IListeNetBases> liste, int32_t rangAffiche, IHMGestionFichier* ihm,
                               TFctEnregistrer enregistrer = nullptr, Intf<IGestionFermetureBase> fermeture = nullptr)
      : FListeNetBases(std::move(liste)),
        FRang(rangAffiche),
        FIHMGestionFichier(ihm),
        FIEnregistrerBase(std::move(enregistrer)),
        FIGestionFermetureBase(std::move(fermeture)) {}

  // Saves the displayed base under a progress window ("Enregistrement en
  // cours...", 16), closed also on failure; false without base or saver.
  bool Enregistrer();
  // True when no base is displayed; otherwise the closing handler confirms
  // (false when refused); a loaded base has its command listener detached
  // and is closed by the handler; then the rank is closed.
  bool FermerBaseAvecConfirmation(bool quitter);

  void SetEnregistrerBase(TFctEnregistrer enregistrer) { FIEnregistrerBase = std::move(enregistrer); }
  void SetGestionFermetureBase(Intf<IGestionFermetureBase> fermeture) { FIGestionFermetureBase = std::move(fermeture); }
  IHMGestionFichier* GetIHMGestionFichier() const { return FIHMGestionFichier; }
  int32_t GetRangAffiche() const { return FRang; }

 private:
  Intf<IListeNetBases> FListeNetBases;
  int32_t FRang;
  IHMGestionFichier* FIHMGestionFichier;
  TFctEnregistrer FIEnregistrerBase;
  Intf<IGestionFermetureBase> FIGestionFermetureBase;
};

struct IInstanciateurGestionNetBaseAffichee : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{FDE2FFDB-B95E-43A0-9B17-AC192D24E8FA}");
  // A new manager of the displayed base over `ihm` (null: the default file
  // dialogs); the caller owns it.
  virtual std::unique_ptr<TGestionnaireNetBaseAffichee> CreerGestionnaire(IHMGestionFichier* ihm) = 0;
};

// Creates the managers of the displayed base on the list; a descendant gives
// each new manager its operations (InitialiserGestionnaire).
class TInstanciateurGestionNetBaseAffichee
    : public TImplemente<TObjetInterfacable, IInstanciateurGestionNetBaseAffichee> {
 public:
  TInstanciateurGestionNetBaseAffichee(IHMGestionFichier* ihmParDefaut, Intf<IListeNetBases> liste,
                                       Intf<IDossierSpecial> dossiers = nullptr,
                                       Intf<IInformationApplication> informations = nullptr, int32_t rangAffiche = 0)
      : TImplemente(true),
        FIHMParDefaut(ihmParDefaut),
        FInformations(std::move(informations)),
        FDossiers(std::move(dossiers)),
        FListeNetBases(std::move(liste)),
        FRangAffiche(rangAffiche) {}

  std::unique_ptr<TGestionnaireNetBaseAffichee> CreerGestionnaire(IHMGestionFichier* ihm) override;

 protected:
  // The new manager, before it is handed out (nothing here).
  virtual void InitialiserGestionnaire(TGestionnaireNetBaseAffichee&) {}

  IHMGestionFichier* FIHMParDefaut;
  Intf<IInformationApplication> FInformations;
  Intf<IDossierSpecial> FDossiers;
  Intf<IListeNetBases> FListeNetBases;
  int32_t FRangAffiche;
};

// The secondary server's: the displayed base closes without confirmation
// (TAuxGestionFermetureBaseClient without confirmation interface).
class TInstanciateurGestionNetBaseAfficheeServeurSecondaire : public TInstanciateurGestionNetBaseAffichee {
 public:
  using TInstanciateurGestionNetBaseAffichee::TInstanciateurGestionNetBaseAffichee;

 protected:
  void InitialiserGestionnaire(TGestionnaireNetBaseAffichee& gestionnaire) override;
};

// Registers the instantiator under IInstanciateurGestionNetBaseAffichee, and
// its removal.
void InscrireInstanciateurGestionNetBaseAffichee(const Intf<IInstanciateurGestionNetBaseAffichee>& instanciateur);
void DesinscrireInstanciateurGestionNetBaseAffichee();
// Each creates a manager through the registered instantiator, uses it and
// frees it; false when no instantiator is registered.
bool EnregistrerBaseAffichee(IHMGestionFichier* ihm);
bool FermerBaseAfficheeAvecConfirmation(bool quitter);

}  // namespace kc
