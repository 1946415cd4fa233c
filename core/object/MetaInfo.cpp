/*
 * Files meta-information entries by upper-cased name and by GUID in one process-wide store,
 * created on demand and guarded by the registry's recursive lock. Requesting a class entry first
 * creates those of its ancestors, and class entries are filed by name only. GarantirMetaInfoClasse
 * sits in front: it caches the entry in the class itself and reuses it without the lock while the
 * generation counter is unchanged; otherwise it looks the entry up and has the class declare its
 * instantiators if they are lacking.
 */
#include "core/object/MetaInfo.h"

#include <atomic>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/object/EntreesMetaInfo.h"
#include "platform/Casse.h"

namespace kc {

namespace {

// One name may have several entries, hence the vector; GetMetaInfoParNom then refuses to choose
// and answers null.
struct TListeMetaInfo {
  std::unordered_map<std::string, std::vector<Intf<IMetaInfo>>> FAssocStringInterface;
  std::unordered_map<TGUID, Intf<IMetaInfo>, TGUIDHash> FAssocGuidInterface;
};

// The storage, created by the first lookup (under the registry's lock).
constinit TEtatSingleton<TListeMetaInfo> gListe(&TSingletonMetaInfo::Finaliser);

TListeMetaInfo& Stockage() { return gListe.Obtenir(); }

// Changes whenever a name gains an entry, an entry gains its instantiators or
// the registry is freed: what was cached under another generation is stale.
std::atomic<uint32_t> gGeneration{1};

// A failed exchange reloads g, so the next value is computed again from the current one;
// 0xFFFFFFFF is followed by 1.
void NouvelleGeneration() {
  uint32_t g = gGeneration.load();
  // 0 never stands for a valid generation.
  while (!gGeneration.compare_exchange_weak(g, g + 1 == 0 ? 1 : g + 1)) {
  }
}

}  // namespace

// TMetaInfo

TMetaInfo::TMetaInfo(const TGUID& guid, std::string nom, bool parGuid)
    : TImplemente(true), FGuid(guid), FParGuid(parGuid), FNom(std::move(nom)) {}

Intf<IMetaInfoClasse> TMetaInfo::GetMetaInfoClasse() { return TSingletonMetaInfo::GetMetaInfoClasse(ClassType()); }

TMetaInfoClasse::TMetaInfoClasse(TClasse classe, Intf<IMetaInfoClasse> parente)
    : TImplemente(GUID_NULL, TSingletonMetaInfo::Cle(classe->Nom), false), FClasse(classe), FParente(std::move(parente)) {}

// Instantiators

Intf<IInterface> TCustomInstanciateur::InstancierInterface() {
  TObjet* objet = Instancier();
  if (!objet) return nullptr;
  IInterface* i = objet->AsIInterface();
  if (!i) {
    objet->Free();
    return nullptr;
  }
  Intf<IInterface> r(i);
  // Instancier may hand over an object that does not free itself on its last release; the switch
  // is made once r holds a reference.
  if (auto* oi = dynamic_cast<TObjetInterfacable*>(objet)) oi->SetLibererSurDerniereRef(true);
  return r;
}

TObjet* TInstanciateurObjetSerialisable::Instancier() { return InstancierObjet(false); }

TObjet* TInstanciateurObjetSerialisable::InstancierObjet(bool libererSurDerniereRef) {
  return FClasse && FClasse->Fabrique ? FClasse->Fabrique(libererSurDerniereRef) : nullptr;
}

// TSingletonMetaInfo

std::string TSingletonMetaInfo::Cle(std::string_view nom) { return platform::MajusculesSimples(nom); }

Intf<IMetaInfo> TSingletonMetaInfo::GetMetaInfo(const TGUID& guid, std::string_view nom,
                                                std::initializer_list<std::string_view> autresNoms) {
  TSectionCritiqueMetaInfo section;
  TListeMetaInfo& liste = Stockage();
  auto it = liste.FAssocGuidInterface.find(guid);
  if (it != liste.FAssocGuidInterface.end()) return it->second;
  Intf<IMetaInfo> entree(static_cast<IMetaInfo*>(Nouveau<TMetaInfo>(guid, std::string(nom), true)));
  NouvelleGeneration();
  liste.FAssocGuidInterface.emplace(guid, entree);
  liste.FAssocStringInterface[Cle(nom)].push_back(entree);
  for (std::string_view autre : autresNoms) liste.FAssocStringInterface[Cle(autre)].push_back(entree);
  return entree;
}

Intf<IMetaInfoClasse> TSingletonMetaInfo::GetMetaInfoClasse(TClasse classe) {
  if (!classe) return nullptr;
  TSectionCritiqueMetaInfo section;
  std::string cle = Cle(classe->Nom);
  {
    auto& l = Stockage().FAssocStringInterface;
    auto it = l.find(cle);
    if (it != l.end())
      for (const Intf<IMetaInfo>& e : it->second) {
        Intf<IMetaInfoClasse> c = e.Query<IMetaInfoClasse>();
        // Different classes can share a key, so the name alone does not decide.
        if (c && c->GetClasse() == classe) return c;
      }
  }
  // The recursion ends at the class without a parent, whose entry gets a null parente. Each level
  // enters the lock again, which its recursive mutex allows.
  Intf<IMetaInfoClasse> parente = GetMetaInfoClasse(classe->Parente);
  auto* nouvelle = Nouveau<TMetaInfoClasse>(classe, std::move(parente));
  Intf<IMetaInfoClasse> entree(static_cast<IMetaInfoClasse*>(nouvelle));
  // The recursion may have rehashed the map: look the list up again.
  NouvelleGeneration();
  Stockage().FAssocStringInterface[cle].push_back(entree.Query<IMetaInfo>());
  return entree;
}

Intf<IMetaInfo> TSingletonMetaInfo::GetMetaInfoParNom(std::string_view nom) {
  TSectionCritiqueMetaInfo section;
  auto& l = Stockage().FAssocStringInterface;
  auto it = l.find(Cle(nom));
  if (it == l.end() || it->second.size() != 1) return nullptr;
  return it->second.front();
}

std::vector<Intf<IMetaInfo>> EntreesMetaInfo() {
  TSectionCritiqueMetaInfo section;
  std::vector<Intf<IMetaInfo>> entrees;
  std::unordered_set<IMetaInfo*> vues;
  // The GUID map needs no walk, since GetMetaInfo files each of its entries under a name too.
  for (const auto& [cle, liste] : Stockage().FAssocStringInterface)
    for (const Intf<IMetaInfo>& e : liste)
      if (vues.insert(e.get()).second) entrees.push_back(e);
  return entrees;
}

void TSingletonMetaInfo::Finaliser() {
  std::unique_ptr<TListeMetaInfo> liste;
  {
    TSectionCritiqueMetaInfo section;
    liste = gListe.Extraire();
    NouvelleGeneration();
  }
  // Entries may look the registry up while they go: free them outside.
  liste.reset();
  FinaliserSectionCritique();
}

uint32_t TSingletonMetaInfo::Generation() { return gGeneration.load(); }

Intf<IMetaInfoClasse> GarantirMetaInfoClasse(TClasse classe) {
  if (!classe) return nullptr;
  // The entry found last time, without the lock, while nothing changed.
  const uint32_t g = gGeneration.load();
  if (classe->FGenerationEntree.load() == g) {
    IMetaInfoClasse* e = classe->FEntree.load();
    // The second read detects a writer that set the class's generation to 0 in between, when e may
    // no longer go with g.
    if (e && classe->FGenerationEntree.load() == g) return Intf<IMetaInfoClasse>(e);
  }
  TSectionCritiqueMetaInfo section;
  Intf<IMetaInfoClasse> entree = TSingletonMetaInfo::GetMetaInfoClasse(classe);
  if (classe->Declarer && !entree.Query<IInstanciateur>()) {
    classe->Declarer(entree.get());
    NouvelleGeneration();
  }
  // 0 matches no valid generation, so the path without the lock rejects the cache while the
  // pointer is being replaced.
  classe->FGenerationEntree.store(0);
  classe->FEntree.store(entree.get());
  // Read afresh, because the steps above may have advanced the counter: starting at 5, adding one
  // entry and then declaring gives 7 if nothing else registers, and storing 5 would leave the
  // cache stale at once.
  classe->FGenerationEntree.store(gGeneration.load());
  return entree;
}

}  // namespace kc
