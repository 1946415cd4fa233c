/*
 * Stores callbacks in a tree of path segments and delivers each event from its deepest matching
 * node up to the root. Abonner and ActivationEvenement create the nodes they lack; Desabonner and
 * Notifier only look nodes up. Cleanup prunes branches that no longer hold anything. Because
 * callbacks may change the tree during delivery, callback arrays are replaced rather than edited
 * while shared, and pruned nodes are parked in FNoeudsRetires until FNotificationsEnCours returns
 * to 0.
 */
#include "core/rpc/Publisher.h"

#include <algorithm>
#include <array>

#include "core/text/Conversions.h"

namespace kc {

// --- nodes

TNoeudEvenement::TNoeudEvenement(std::string contenu, TNoeudEvenement* parent)
    : FContenu(std::move(contenu)),
      FParent(parent),
      FNiveau(parent ? parent->FNiveau + 1 : 0),
      FHashContenu(HashContenu(FContenu)) {}

// For "ab" this gives 2 * 16777216 + 98 + 256 * 97 = 33579362; the missing third character counts
// as 0. The three codes fill at most the low 24 bits, so they never disturb the length, of which
// only the low 8 bits survive the shift.
int32_t TNoeudEvenement::HashContenu(const std::string& s) {
  auto code = [&](size_t depuisFin) -> uint32_t {
    return s.size() >= depuisFin ? static_cast<unsigned char>(s[s.size() - depuisFin]) : 0u;
  };
  uint32_t h = static_cast<uint32_t>(s.size()) << 24;
  h += code(1) + 256u * code(2) + 65536u * code(3);
  return static_cast<int32_t>(h);
}

TNoeudEvenement* TNoeudEvenement::Fils(const std::string& segment, int32_t hash) const {
  // The hash is compared first as a cheap filter. Strings of equal length with the same last three
  // characters share a hash, so the text decides.
  for (const auto& f : FSuffixes)
    if (f->FHashContenu == hash && f->FContenu == segment) return f.get();
  return nullptr;
}

// --- publisher

TPublisher::TPublisher() : FRacine(std::make_unique<TNoeudEvenement>(std::string(), nullptr)) {}

TPublisher::~TPublisher() = default;

TNoeudEvenement* TPublisher::ChercherNoeud(const std::vector<std::string>& evenement, bool ignorerInhibitions) const {
  TNoeudEvenement* n = FRacine.get();
  for (;;) {
    // Tested before the level, so the target node's own inhibition counts as well as those of the
    // root and the nodes between. Inhibitions below the target are not looked at.
    if (!ignorerInhibitions && n->FNbDesactivations > 0) return nullptr;
    if (static_cast<size_t>(n->FNiveau) >= evenement.size()) return n;
    // A node's level is also the position of the next segment: the root, at level 0, looks for
    // evenement[0] among its children.
    const std::string& segment = evenement[static_cast<size_t>(n->FNiveau)];
    TNoeudEvenement* f = n->Fils(segment, TNoeudEvenement::HashContenu(segment));
    if (!f) return n;  // the deepest existing node on the path
    n = f;
  }
}

// The path must be longer than the node's level; both callers test this in their loop condition.
// The returned pointer stays valid when FSuffixes grows, since the vector moves only the owning
// pointers.
TNoeudEvenement* TPublisher::NoeudFils(TNoeudEvenement* noeud, const std::vector<std::string>& evenement) {
  const std::string& segment = evenement[static_cast<size_t>(noeud->FNiveau)];
  int32_t hash = TNoeudEvenement::HashContenu(segment);
  if (TNoeudEvenement* f = noeud->Fils(segment, hash)) return f;
  noeud->FSuffixes.push_back(std::make_unique<TNoeudEvenement>(segment, noeud));
  return noeud->FSuffixes.back().get();
}

bool TPublisher::Abonner(const TypeCallbackNotification& callback, const std::vector<std::string>& evenement) {
  TNoeudEvenement* n = FRacine.get();
  while (static_cast<size_t>(n->FNiveau) < evenement.size()) n = NoeudFils(n, evenement);
  auto& cb = n->FCallbacks;
  // Refusing here leaves no empty node behind: a duplicate can only be found at a node that
  // already had callbacks.
  if (cb && std::find(cb->begin(), cb->end(), callback) != cb->end()) return false;
  if (!cb)
    cb = std::make_shared<TNoeudEvenement::TCallbacks>();
  else if (cb.use_count() > 1)
    cb = std::make_shared<TNoeudEvenement::TCallbacks>(*cb);  // a notification runs over the old array
  cb->push_back(callback);
  return true;
}

bool TPublisher::Desabonner(const TypeCallbackNotification& callback, const std::vector<std::string>& evenement) {
  // Cannot be null, because inhibitions are ignored.
  TNoeudEvenement* n = ChercherNoeud(evenement, true);
  auto& cb = n->FCallbacks;
  if (!cb || std::find(cb->begin(), cb->end(), callback) == cb->end()) return false;
  // The remaining callbacks go into a new array, so a notification running over the old one keeps
  // its iterators valid.
  auto reste = std::make_shared<TNoeudEvenement::TCallbacks>();
  for (const auto& c : *cb)
    if (!(c == callback)) reste->push_back(c);
  if (reste->empty())
    cb.reset();
  else
    cb = std::move(reste);
  Cleanup(n);
  return true;
}

void TPublisher::Notifier(const std::vector<std::string>& evenement, void* arg) {
  TNoeudEvenement* n = ChercherNoeud(evenement, false);
  if (!n) return;
  // The destructor lowers the count even when a callback throws. A Notifier called from a callback
  // only brings it back to 1 or more, so parked nodes outlive every walk still in progress.
  struct TEnCours {
    TPublisher* p;
    explicit TEnCours(TPublisher* pub) : p(pub) { ++p->FNotificationsEnCours; }
    ~TEnCours() {
      if (--p->FNotificationsEnCours == 0) p->FNoeudsRetires.clear();
    }
  } enCours(this);
  // FParent is read after the callbacks have run, possibly from a node they caused to be pruned.
  // That node is then parked, and so is its parent if pruned too, so the climb still works.
  for (; n; n = n->FParent) {
    // This second reference raises the use count, which makes Abonner copy the array instead of
    // growing it during the loop.
    std::shared_ptr<TNoeudEvenement::TCallbacks> copie = n->FCallbacks;
    if (!copie || copie->empty()) continue;
    // For {"XICS", "T", "ApresCreation", "12"}, a callback at the node of "T" (level 2) receives
    // {"ApresCreation", "12"}, and one at the root receives the whole path.
    size_t debut = std::min(static_cast<size_t>(n->FNiveau), evenement.size());
    const std::vector<std::string> sous(evenement.begin() + static_cast<std::ptrdiff_t>(debut), evenement.end());
    for (const auto& c : *copie) c(this, sous, arg);
  }
}

void TPublisher::ActivationEvenement(const std::vector<std::string>& evenement, bool valeur) {
  TNoeudEvenement* n = ChercherNoeud(evenement, true);
  while (static_cast<size_t>(n->FNiveau) < evenement.size()) n = NoeudFils(n, evenement);
  // A node is inhibited while its count is above 0: after two calls with false from 0, two with
  // true are needed.
  n->FNbDesactivations += valeur ? -1 : 1;
  Cleanup(n);
}

void TPublisher::Cleanup(TNoeudEvenement* noeud) {
  // The root has no parent and is never removed. An inhibited node stays even without callbacks or
  // children, since its count would be lost with it.
  while (noeud->FParent && noeud->FNbDesactivations <= 0 && noeud->NbCallbacks() == 0 && noeud->FSuffixes.empty()) {
    TNoeudEvenement* parent = noeud->FParent;
    auto& s = parent->FSuffixes;
    auto it = std::find_if(s.begin(), s.end(), [&](const auto& f) { return f.get() == noeud; });
    if (it == s.end()) return;
    // Ownership is taken out before the erase, which would otherwise destroy the node at once.
    std::unique_ptr<TNoeudEvenement> retire = std::move(*it);
    s.erase(it);
    // A notification may be walking up through this node: keep it until the
    // notifications end.
    if (FNotificationsEnCours > 0) FNoeudsRetires.push_back(std::move(retire));
    noeud = parent;
  }
}

// --- operations and the API branch

namespace {
// The position of each name is the value of its TypeOperation, so both lists must keep the same
// order.
const std::array<std::string, 8> kNomsOperations = {
    "NotifGenerique",    "AvantCreation",    "ApresCreation",          "AvantModification",
    "ApresModification", "AvantSuppression", "ApresSuppression",       "AvantSuppressionBatch"};
}

const std::string& TPublisherStd::NomOperation(TypeOperation operation) {
  auto i = static_cast<size_t>(operation);
  // A negative value becomes a huge size_t and so also falls back to entry 0.
  return kNomsOperations[i < kNomsOperations.size() ? i : 0];
}

TypeOperation TPublisherStd::QuelleOperation(const std::string& morceau) {
  for (size_t i = 0; i < kNomsOperations.size(); ++i)
    if (kNomsOperations[i] == morceau) return static_cast<TypeOperation>(i);
  return cNotifGenerique;
}

int32_t TPublisherStd::QuelArticle(const std::string& morceau) {
  int32_t v = 0;
  return TryStrToInt(morceau, v) ? v : 0;
}

int32_t TPublisherStd::Article(const std::vector<std::string>& evenement) {
  return evenement.empty() ? 0 : QuelArticle(evenement[0]);
}

// {"ApresCreation", "12"} gives cNotifApresCreation and article 12.
TypeOperation TPublisherStd::OpEtArticle(const std::vector<std::string>& evenement, int32_t& article) {
  article = evenement.size() >= 2 ? QuelArticle(evenement[1]) : 0;
  return evenement.empty() ? cNotifGenerique : QuelleOperation(evenement[0]);
}

// Inhibitions add up, so each call needs its own DesinhiberEvenementsBase.
void TPublisherStd::InhiberEvenementsBase() { ActivationEvenement({cRacineEvenementsAPI}, false); }

void TPublisherStd::DesinhiberEvenementsBase() { ActivationEvenement({cRacineEvenementsAPI}, true); }

}  // namespace kc
