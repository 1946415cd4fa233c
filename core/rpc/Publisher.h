#pragma once
// Publish and subscribe over a tree of event paths. An event is a path of
// strings ("XICS", table class, operation, article number); a callback
// attached to a path prefix is called for every event below it. Notifying a
// path calls the callbacks of its deepest existing node first, then those of
// each ancestor up to the root. A node can be inhibited (nested counts): an
// inhibited node on the path silences the whole notification.
//
// Callbacks may subscribe and unsubscribe (themselves or others) while a
// notification runs: each node's callbacks run from the array as it was when
// the notification reached the node, and nodes emptied meanwhile are freed
// only when the outermost notification ends.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/rpc/InvocateurMultiple.h"

namespace kc {

class TPublisher;

// (sender, the part of the event path below the node where the callback was
// attached, the argument given to Notifier).
using TypeCallbackNotification =
    TPointeurMethode<void(TPublisher* sender, const std::vector<std::string>& evenement, void* arg)>;

class TNoeudEvenement {
 public:
  TNoeudEvenement(std::string contenu, TNoeudEvenement* parent);
  TNoeudEvenement(const TNoeudEvenement&) = delete;
  TNoeudEvenement& operator=(const TNoeudEvenement&) = delete;

  // The length shifted left by 24 bits plus the codes of the last three
  // characters (bytes), weighted 1, 256 and 65536; only speeds up comparison.
  static int32_t HashContenu(const std::string& s);

  const std::string& Contenu() const { return FContenu; }
  int32_t Niveau() const { return FNiveau; }
  int32_t NbDesactivations() const { return FNbDesactivations; }
  TNoeudEvenement* Parent() const { return FParent; }
  size_t NbSuffixes() const { return FSuffixes.size(); }
  const TNoeudEvenement* Suffixe(size_t i) const { return FSuffixes[i].get(); }
  size_t NbCallbacks() const { return FCallbacks ? FCallbacks->size() : 0; }

 private:
  friend class TPublisher;
  using TCallbacks = std::vector<TypeCallbackNotification>;

  // The child standing for segment `segment`, or null.
  TNoeudEvenement* Fils(const std::string& segment, int32_t hash) const;

  std::string FContenu;
  int32_t FNbDesactivations = 0;
  TNoeudEvenement* FParent;
  int32_t FNiveau;
  int32_t FHashContenu;
  std::vector<std::unique_ptr<TNoeudEvenement>> FSuffixes;
  // Shared with the notifications running over this node; written in place
  // only when nobody else holds it.
  std::shared_ptr<TCallbacks> FCallbacks;
};

class TPublisher {
 public:
  TPublisher();
  TPublisher(const TPublisher&) = delete;
  TPublisher& operator=(const TPublisher&) = delete;
  virtual ~TPublisher();

  // Attaches the callback at the node of the whole path (created as needed);
  // false when that callback (same object and code) is already there.
  bool Abonner(const TypeCallbackNotification& callback, const std::vector<std::string>& evenement);
  // Attaches at the root: the callback sees every event.
  bool AbonnerATout(const TypeCallbackNotification& callback) { return Abonner(callback, {}); }
  // Removes the callback from the deepest existing node on the path
  // (inhibitions ignored); false when it was not attached there.
  bool Desabonner(const TypeCallbackNotification& callback, const std::vector<std::string>& evenement);
  // Calls the callbacks of the deepest existing node on the path, then of
  // each ancestor; nothing when a node on the way is inhibited. A callback's
  // exception leaves Notifier and the remaining callbacks do not run.
  void Notifier(const std::vector<std::string>& evenement, void* arg);
  // False inhibits the path's node once more (created if needed), true lifts
  // one inhibition.
  void ActivationEvenement(const std::vector<std::string>& evenement, bool valeur);

  const TNoeudEvenement* Racine() const { return FRacine.get(); }

 protected:
  // The node of the path, else its deepest existing node; null when an
  // inhibited node is met (unless ignored).
  TNoeudEvenement* ChercherNoeud(const std::vector<std::string>& evenement, bool ignorerInhibitions) const;
  // The child of `noeud` for the path's segment at its level, created when
  // missing.
  static TNoeudEvenement* NoeudFils(TNoeudEvenement* noeud, const std::vector<std::string>& evenement);
  // Removes a node that holds nothing any more, then its parent likewise.
  void Cleanup(TNoeudEvenement* noeud);

 private:
  std::unique_ptr<TNoeudEvenement> FRacine;
  // Notifications in progress, and the nodes removed meanwhile.
  int32_t FNotificationsEnCours = 0;
  std::vector<std::unique_ptr<TNoeudEvenement>> FNoeudsRetires;
};

// The operation segment of a table or parameter event.
enum TypeOperation : int32_t {
  cNotifGenerique = 0,
  cNotifAvantCreation = 1,
  cNotifApresCreation = 2,
  cNotifAvantModification = 3,
  cNotifApresModification = 4,
  cNotifAvantSuppression = 5,
  cNotifApresSuppression = 6,
  cNotifAvantSuppressionBatch = 7,
};
enum TypeOperationOuverture : int32_t {
  cNotifAvantOuverture = 0,
  cNotifApresOuverture = 1,
  cNotifAvantFermeture = 2,
  cNotifApresFermeture = 3,
};

// The roots of the base's branches.
inline constexpr const char* cRacineEvenementsXi = "XICS";
inline constexpr const char* cRacineEvenementsParametresBase = "PARAMBASE";
inline constexpr const char* cRacineEvenementsAPI = "API";
inline constexpr const char* cRacineEvenementsParametreUtilisateur = "ParametreUtilisateur";

// A publisher with the vocabulary of operations and the "API" branch.
class TPublisherStd : public TPublisher {
 public:
  // The segment of an operation: its name without the "cNotif" prefix.
  static const std::string& NomOperation(TypeOperation operation);
  // The operation whose name equals the segment; 0 when none does.
  static TypeOperation QuelleOperation(const std::string& morceau);
  // The segment read as an integer; 0 when it is not one.
  static int32_t QuelArticle(const std::string& morceau);
  // QuelArticle of the first segment; 0 for an empty path.
  static int32_t Article(const std::vector<std::string>& evenement);
  // The operation of the first segment and the article of the second (0 when
  // missing): how a callback attached at a table's node reads its path.
  static TypeOperation OpEtArticle(const std::vector<std::string>& evenement, int32_t& article);

  virtual bool EstEnSimulation() = 0;
  // Silence and restore the base's events (here the "API" branch).
  virtual void InhiberEvenementsBase();
  virtual void DesinhiberEvenementsBase();
};

}  // namespace kc
