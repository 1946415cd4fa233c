#pragma once
// Deferred work: reactions that must not run inside the event that triggers
// them (a menu command chosen while an edit is open, a lock that waits for
// the user to leave an input, a change of exclusive mode while windows are
// open) are queued and run later, one per idle round of the main loop, first
// in first out.
//   - ITraitementDiffere / TTraitementDiffere: one deferred treatment and its
//     base (a treatment that is not ready blocks those queued after it);
//   - TGestionTraitementDiffere: the queue, the menu items by name, and its
//     idle service TServiceTraitementDiffere;
//   - the treatments of a menu item, a notify event, a callback, and the
//     base of those that wait until the edit is over and the other forms are
//     closed.
// Menu items are reached through IElementMenu, which a graphical layer
// implements; the closing pass (end the edit in progress, close the other
// forms) is a hook that finds nothing to close without one. Main thread only.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/ServicesApplication.h"
#include "core/base/PointeurMethode.h"
#include "core/object/ObjetInterfacable.h"

namespace kc {

struct ITraitementDiffere : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{043B3F62-9AA6-446E-8362-72AB4B7D15EB}");
  // Runs the treatment; false when it failed.
  virtual bool Executer() = 0;
  // Whether it may run now.
  virtual bool PeutEtreExecute() = 0;
};

// The base of deferred treatments: ready at once; each interface operation
// calls the virtual operation of the same name.
class TTraitementDiffere : public TImplemente<TObjetInterfacable, ITraitementDiffere> {
 public:
  TTraitementDiffere() : TImplemente(true) {}
  bool Executer() override { return ExecuterTraitement(); }
  bool PeutEtreExecute() override { return PeutEtreExecuteTraitement(); }

 protected:
  virtual bool ExecuterTraitement() = 0;
  virtual bool PeutEtreExecuteTraitement() { return true; }
};

// A menu item as the graphical layer gives it.
struct IElementMenu : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{B6E1A4D2-7C39-4F58-9A0E-52D8C3F71B64}");
  virtual std::string GetNom() = 0;
  virtual bool EstActive() = 0;
  virtual bool AGestionnaireClic() = 0;
  virtual void Cliquer(IInterface* emetteur) = 0;
  virtual std::vector<Intf<IElementMenu>> GetSousElements() = 0;
};

// The closing pass of the graphical layer: ends the edit in progress and
// closes every other visible form than `aGarder`; true when it ended an edit
// or closed a form. None headless (nothing to close).
std::function<bool(IInterface* aGarder)>& PasseFermetureFiches();

struct IGestionTraitementDiffere : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{E8540033-B8D2-47A6-96C8-0DF357408A50}");
  // Every item of the menu, through its sub-items (an exception of the walk
  // is swallowed).
  virtual void RecenserMenu(IElementMenu* menu) = 0;
  // The item under its name; a name already present raises.
  virtual void RecenserElementMenu(const Intf<IElementMenu>& element) = 0;
  virtual bool DiffererEvenement(const Intf<IInterface>& emetteur, bool libererEmetteur,
                                 const TPointeurMethode<void(IInterface*)>& evenement) = 0;
  // False for a name not registered, an item without click handler or
  // disabled; a null sender is the item itself. Immediate: the click now
  // (false when it raised); otherwise queued.
  virtual bool ExecuterMenu(const std::string& nom, const Intf<IInterface>& emetteur, bool immediat) = 0;
  virtual bool Ajouter(const Intf<ITraitementDiffere>& traitement) = 0;
  virtual bool DiffererProcedure(void (*procedure)(void*), void* pointeur) = 0;
  virtual bool ATraitementsEnAttente() = 0;
};

class TGestionTraitementDiffere : public TImplemente<TObjetInterfacable, IGestionTraitementDiffere> {
 public:
  // Registers its service for the idle rounds (indifferent priority).
  TGestionTraitementDiffere();
  ~TGestionTraitementDiffere() override;

  void RecenserMenu(IElementMenu* menu) override;
  void RecenserElementMenu(const Intf<IElementMenu>& element) override;
  bool DiffererEvenement(const Intf<IInterface>& emetteur, bool libererEmetteur,
                         const TPointeurMethode<void(IInterface*)>& evenement) override;
  bool ExecuterMenu(const std::string& nom, const Intf<IInterface>& emetteur, bool immediat) override;
  bool Ajouter(const Intf<ITraitementDiffere>& traitement) override;
  bool DiffererProcedure(void (*procedure)(void*), void* pointeur) override;
  bool ATraitementsEnAttente() override { return !FFile.empty(); }

  // One step of the queue: true when it is empty; a first treatment that is
  // not ready leaves the queue as it is (false); otherwise it is taken off,
  // then run (an exception of its run goes on, the treatment already out);
  // answers whether the queue is empty afterwards.
  bool ExecuterEtape();
  size_t NombreEnAttente() const { return FFile.size(); }
  const Intf<IServiceNorvel>& Service() const { return FService; }

 private:
  void Recenser(IElementMenu* menu);

  std::map<std::string, Intf<IElementMenu>> FElementsMenu;
  std::deque<Intf<ITraitementDiffere>> FFile;
  Intf<IServiceNorvel> FService;
};

// The idle service of the manager (holds it without a count).
class TServiceTraitementDiffere : public TImplemente<TObjetInterfacable, IServiceNorvel> {
 public:
  explicit TServiceTraitementDiffere(TGestionTraitementDiffere* gestion) : TImplemente(true), FGestion(gestion) {}
  bool EstActif() override { return true; }
  void SetActif(bool) override {}
  bool Executer() override { return FGestion->ExecuterEtape(); }
  // The first Entrer answers true, nested ones false.
  bool Entrer() override { return FEntrees++ == 0; }
  void Sortir() override { --FEntrees; }

 private:
  TGestionTraitementDiffere* FGestion;
  int32_t FEntrees = 0;
};

// A click of a menu item with the sender kept.
class TTraitementDiffereMenu : public TImplemente<TObjetInterfacable, ITraitementDiffere> {
 public:
  TTraitementDiffereMenu(Intf<IElementMenu> element, Intf<IInterface> emetteur)
      : TImplemente(true), FElement(std::move(element)), FEmetteur(std::move(emetteur)) {}
  bool Executer() override;
  bool PeutEtreExecute() override { return true; }

 private:
  Intf<IElementMenu> FElement;
  Intf<IInterface> FEmetteur;
};

// A notify event with its sender; the sender's reference is dropped after
// the call when told to.
class TTraitementDiffereNotifyEvent : public TImplemente<TObjetInterfacable, ITraitementDiffere> {
 public:
  TTraitementDiffereNotifyEvent(Intf<IInterface> emetteur, bool libererEmetteur,
                                TPointeurMethode<void(IInterface*)> evenement)
      : TImplemente(true),
        FEmetteur(std::move(emetteur)),
        FLibererEmetteur(libererEmetteur),
        FEvenement(evenement) {}
  bool Executer() override;
  bool PeutEtreExecute() override { return true; }

 private:
  Intf<IInterface> FEmetteur;
  bool FLibererEmetteur;
  TPointeurMethode<void(IInterface*)> FEvenement;
};

class TTraitementDiffereCallback : public TImplemente<TObjetInterfacable, ITraitementDiffere> {
 public:
  TTraitementDiffereCallback(void (*procedure)(void*), void* pointeur)
      : TImplemente(true), FProcedure(procedure), FPointeur(pointeur) {}
  bool Executer() override;
  bool PeutEtreExecute() override { return true; }

 private:
  void (*FProcedure)(void*);
  void* FPointeur;
};

// A treatment that waits until no edit is in progress and the forms other
// than `fiche` are closed: with a form, the closing pass runs at creation and
// again at each readiness check, which answers false while the pass still
// ended or closed something. Always ready without a form.
class TTraitementDiffereApresSortieSaisieEtFermetureFiches : public TTraitementDiffere {
 public:
  explicit TTraitementDiffereApresSortieSaisieEtFermetureFiches(Intf<IInterface> fiche);

 protected:
  bool PeutEtreExecuteTraitement() override;

 private:
  Intf<IInterface> FFiche;
};

}  // namespace kc
