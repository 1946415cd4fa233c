/*
 * Queues work to be done later and runs it one step at a time, in order of arrival. The manager
 * registers an idle service for its lifetime, and ExecuterEtape handles at most the head of the
 * queue. Menu elements are recorded by name beforehand so that ExecuterMenu can click them at once
 * or through the queue. The treatments turn a standard exception into a false result, so a failing
 * one does not stop those behind it.
 */
#include "clientserver/session/TraitementDiffere.h"

namespace kc {

// Returns a reference so that other code can install the pass by assigning to it. Being local, it
// is built on first use, whatever the start-up order of the program's files.
std::function<bool(IInterface*)>& PasseFermetureFiches() {
  static std::function<bool(IInterface*)> passe;
  return passe;
}

namespace {

// With no pass installed the answer is false, which the waiting treatment below reads as nothing
// left to wait for.
bool FermerFiches(IInterface* aGarder) {
  const auto& passe = PasseFermetureFiches();
  return passe && passe(aGarder);
}

}  // namespace

// ---- the manager

TGestionTraitementDiffere::TGestionTraitementDiffere() : TImplemente(true) {
  FService = Intf<IServiceNorvel>(static_cast<IServiceNorvel*>(Nouveau<TServiceTraitementDiffere>(this)));
  TServicesApplication::Ajouter(FService, dsiIdle, psiIndifferent, true);
}

TGestionTraitementDiffere::~TGestionTraitementDiffere() {
  // The service was built with a pointer to this manager, so it is withdrawn before the queue and
  // the menu table are emptied.
  TServicesApplication::Enlever(FService);
  FFile.clear();
  FElementsMenu.clear();
}

// Goes depth first, each element before its own children. The menu passed in is not recorded
// itself.
void TGestionTraitementDiffere::Recenser(IElementMenu* menu) {
  for (const Intf<IElementMenu>& e : menu->GetSousElements()) {
    if (!e) continue;
    RecenserElementMenu(e);
    Recenser(e.get());
  }
}

// A name already recorded ends the walk: the elements met before it stay recorded, and the caller
// is not told.
void TGestionTraitementDiffere::RecenserMenu(IElementMenu* menu) {
  if (!menu) return;
  try {
    Recenser(menu);
  } catch (const std::exception&) {
  }
}

void TGestionTraitementDiffere::RecenserElementMenu(const Intf<IElementMenu>& element) {
  const std::string nom = element->GetNom();
  // The first element recorded keeps the name; emplace does not replace it.
  if (!FElementsMenu.emplace(nom, element).second)
    throw Exception("Élément de menu déjà recensé : " + nom);
}

bool TGestionTraitementDiffere::DiffererEvenement(const Intf<IInterface>& emetteur, bool libererEmetteur,
                                                  const TPointeurMethode<void(IInterface*)>& evenement) {
  return Ajouter(Intf<ITraitementDiffere>(
      static_cast<ITraitementDiffere*>(Nouveau<TTraitementDiffereNotifyEvent>(emetteur, libererEmetteur, evenement))));
}

bool TGestionTraitementDiffere::ExecuterMenu(const std::string& nom, const Intf<IInterface>& emetteur,
                                             bool immediat) {
  auto it = FElementsMenu.find(nom);
  if (it == FElementsMenu.end()) return false;
  // Own reference, so the element outlives the click even if the table changes meanwhile.
  const Intf<IElementMenu> element = it->second;
  // Checked when the click is requested; the queued treatment clicks later without testing again.
  if (!element->AGestionnaireClic() || !element->EstActive()) return false;
  const Intf<IInterface> qui = emetteur ? emetteur : Intf<IInterface>(static_cast<IInterface*>(element.get()));
  if (immediat) {
    try {
      element->Cliquer(qui.get());
    } catch (const std::exception&) {
      return false;
    }
    return true;
  }
  // Here true means queued, not that the click succeeded.
  return Ajouter(Intf<ITraitementDiffere>(static_cast<ITraitementDiffere*>(Nouveau<TTraitementDiffereMenu>(element, qui))));
}

bool TGestionTraitementDiffere::Ajouter(const Intf<ITraitementDiffere>& traitement) {
  FFile.push_back(traitement);
  return true;
}

// The pointer is kept as given, so what it designates must still exist when the procedure runs.
bool TGestionTraitementDiffere::DiffererProcedure(void (*procedure)(void*), void* pointeur) {
  return Ajouter(
      Intf<ITraitementDiffere>(static_cast<ITraitementDiffere*>(Nouveau<TTraitementDiffereCallback>(procedure, pointeur))));
}

bool TGestionTraitementDiffere::ExecuterEtape() {
  if (FFile.empty()) return true;
  const Intf<ITraitementDiffere> premier = FFile.front();
  // A head that is not ready holds back everything behind it, which preserves the order.
  if (!premier->PeutEtreExecute()) return false;
  // Taken out before it runs: a treatment that queues more work or causes another step is not run
  // twice, and a failed one is not retried.
  FFile.pop_front();
  premier->Executer();
  // True means nothing is left: with two ready treatments and no additions, the first step returns
  // false and the second true.
  return FFile.empty();
}

// ---- treatments

bool TTraitementDiffereMenu::Executer() {
  try {
    FElement->Cliquer(FEmetteur.get());
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

bool TTraitementDiffereNotifyEvent::Executer() {
  bool reussi = true;
  try {
    FEvenement(FEmetteur.get());
  } catch (const std::exception&) {
    reussi = false;
  }
  // Released after the event, which still needs it, and on failure too.
  if (FLibererEmetteur) FEmetteur = nullptr;
  return reussi;
}

bool TTraitementDiffereCallback::Executer() {
  try {
    FProcedure(FPointeur);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

TTraitementDiffereApresSortieSaisieEtFermetureFiches::TTraitementDiffereApresSortieSaisieEtFermetureFiches(
    Intf<IInterface> fiche)
    : FFiche(std::move(fiche)) {
  // Starts the closing at creation; the result is ignored because PeutEtreExecuteTraitement runs
  // the pass again.
  if (FFiche) FermerFiches(FFiche.get());
}

bool TTraitementDiffereApresSortieSaisieEtFermetureFiches::PeutEtreExecuteTraitement() {
  // Each query runs the pass, and as long as it returns true the treatment waits. Without a form
  // it is ready at once.
  return !FFiche || !FermerFiches(FFiche.get());
}

}  // namespace kc
