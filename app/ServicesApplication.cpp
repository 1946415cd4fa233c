/*
 * Holds the registered services in six lists and runs them when the main loop polls a trigger. A
 * pass walks the trigger's bands in priority order, and enters, executes and leaves the active
 * services it finds there. Lists are copied before being walked, because a service may register or
 * remove services while it runs. The rest supplies service bases: a re-entry guard, a store
 * watcher that reports errors to subscribers, and a list of interfaces kept in such a store.
 */
#include "app/ServicesApplication.h"

#include <algorithm>

#include "core/object/ClasseFinalisable.h"

namespace kc {

namespace {

using Liste = std::vector<Intf<IServiceNorvel>>;
// Must equal the number of priorities, since it is the stride of the index: dsiIdle (1) with
// psiEnDernier (2) gives 1 * 3 + 2 = 5, the last list.
constexpr int kBandes = 3;

// One list per (trigger, band), at trigger * 3 + band.
constinit TEtatSingleton<std::array<Liste, 6>> gListes(&TServicesApplication::Finaliser);

std::array<Liste, 6>& LesListes() { return gListes.Obtenir(); }

// Leaves the service when the pass ends, also by an exception.
struct SortieDePasse {
  IServiceNorvel* s;
  ~SortieDePasse() { s->Sortir(); }
};

}  // namespace

bool TServicesApplication::Ajouter(const Intf<IServiceNorvel>& service, TypeDeclenchementServiceNorvel declenchement,
                                   TypePrioriteServiceNorvel priorite, bool activer) {
  auto& listes = LesListes();
  // Removing first keeps a service in one list at most, and puts a service registered again at the
  // end of its band.
  bool deplace = Enlever(service);
  listes[declenchement * kBandes + priorite].push_back(service);
  // Passing false leaves the active flag as it was; it does not deactivate the service.
  if (activer) service->SetActif(true);
  return !deplace;
}

bool TServicesApplication::Enlever(const Intf<IServiceNorvel>& service) {
  auto* l = gListes.Existant();
  if (!l) return false;
  bool enleve = false;
  for (int d = 0; d < 2; ++d)
    for (int b = 0; b < kBandes; ++b) {
      Liste& liste = (*l)[d * kBandes + b];
      auto it = std::find(liste.begin(), liste.end(), service);
      if (it != liste.end()) {
        Intf<IServiceNorvel> garde = *it;  // released after the list is consistent
        liste.erase(it);
        enleve = true;
        break;
      }
    }
  return enleve;
}

bool TServicesApplication::Invoquer(TypeDeclenchementServiceNorvel declenchement) {
  auto& listes = LesListes();
  bool resultat = true;
  for (int b = 0; b < kBandes; ++b) {
    // The copy keeps the iteration valid and its services alive if the list changes. It is taken
    // as the band starts, so a service removed during its own band still gets its turn if active.
    const Liste instantane = listes[declenchement * kBandes + b];
    for (const Intf<IServiceNorvel>& s : instantane) {
      // Entrer comes last because its success must be matched by Sortir; a skipped service leaves
      // the result unchanged.
      if (!s->EstActif() || !s->Entrer()) continue;
      SortieDePasse sortie{s.get()};
      // Executer stands on the left so that an earlier false does not short-circuit the call:
      // false then true still runs both and answers false.
      resultat = s->Executer() && resultat;
    }
  }
  return resultat;
}

void TServicesApplication::Arreter() {
  for (Liste& liste : LesListes()) {
    const Liste instantane = liste;
    for (const Intf<IServiceNorvel>& s : instantane) s->SetActif(false);
  }
}

void TServicesApplication::Finaliser() { gListes.Liberer(); }

bool TServicesApplication::ListesCreees() { return gListes.Existant() != nullptr; }

bool TServiceNorvelNonReentrant::Entrer() {
  if (FEnExecution != 0) return false;
  FEnExecution = 1;
  return true;
}

// The owned store is declared before the pointer, so it is already built when FStockage takes its
// address.
TServiceNorvelAncienneFacon::TServiceNorvelAncienneFacon(TStockageDonnees* stockage)
    : FStockagePossede(stockage ? nullptr : std::make_unique<TStockageInterfaces>(this)),
      FStockage(stockage ? stockage : FStockagePossede.get()),
      FSurErreurService(Intf<IInvocateurMultiple<TypeProcSurErreurService>>(
          dynamic_cast<IInvocateurMultiple<TypeProcSurErreurService>*>(
              TInvocateurMultiple::CreerPourType<TypeProcSurErreurService>().get()))) {}

TServiceNorvelAncienneFacon::~TServiceNorvelAncienneFacon() {
  SetActif(false);
}

bool TServiceNorvelAncienneFacon::ExecuterService() {
  // Cleaning comes first so that the descendant looks for its report in an up-to-date store.
  FStockage->Nettoyer();
  if (Intf<IResultat> r = InterfaceARapporter()) {
    TypeProcSurErreurService multiple;
    FSurErreurService->GetMultiple(multiple);
    multiple(r);
  }
  return true;
}

const std::vector<Intf<IInterface>>& TServiceInterfaces::Interfaces() {
  // The cast is unchecked: a store passed to the constructor must hold a TListeInterfaces. The
  // reference is to the live list, so later additions and removals show through it.
  return static_cast<TListeInterfaces*>(Stockage().GetDonnees())->Elements;
}

bool TServiceInterfaces::Ajouter(const Intf<IInterface>& i) {
  auto& liste = static_cast<TListeInterfaces*>(Stockage().GetDonnees())->Elements;
  if (std::find(liste.begin(), liste.end(), i) != liste.end()) return false;
  liste.push_back(i);
  return true;
}

bool TServiceInterfaces::Enlever(const Intf<IInterface>& i) {
  auto& liste = static_cast<TListeInterfaces*>(Stockage().GetDonnees())->Elements;
  auto it = std::find(liste.begin(), liste.end(), i);
  if (it == liste.end()) return false;
  // Keeps the interface alive until the erase is complete, so a final release cannot run code
  // against a half-changed list.
  Intf<IInterface> garde = *it;
  liste.erase(it);
  return true;
}

}  // namespace kc
