#pragma once
// The base's cache of computed head counts: for each class, TD and option
// group, the periods of the year during which its students do not change,
// with the students of each period. Kept up to date from the base's
// notifications (student memberships, resources, the student-management and
// first-date parameters) and rebuilt in full when the base has been read.
// Answers the head count of a resource on a date or over weeks; a grouping's
// count comes from the resources linked to it. One cache per base, owned by
// the base's data model under its class. Computed on the main thread only:
// a reader thread answers from the periods as they stand.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/base/DateTime.h"
#include "core/rpc/Publisher.h"
#include "core/xi/IndexXi.h"
#include "core/xi/Listes.h"
#include "core/xi/XiClientServeur.h"
#include "model/Domaine.h"
#include "model/TransactionBase.h"

namespace kc {

class TBaseXiKC;
class TNetBase;
enum TypeEvenementNetBase : int32_t;
struct IProgression;

// One period of a resource: its first and last days and the students
// present throughout.
struct TypeEffectifCalculeDuJour {
  uint32_t NumeroRessource = 0;
  TDateTime DateEntree;
  TDateTime DateSortie;
  TypeEnsembleCardinal ListeEtudiants;
};
BOOST_DESCRIBE_STRUCT(TypeEffectifCalculeDuJour, (), (NumeroRessource, DateEntree, DateSortie, ListeEtudiants))

// The periods, in memory only, by resource.
class TXiEffectifCalcule : public TXi<TypeEffectifCalculeDuJour> {
 public:
  explicit TXiEffectifCalcule(TBaseXiKC* ABase);
  // The periods of the resource, in table order.
  std::vector<uint32_t> PeriodesDeRessource(uint32_t ANumeroRessource);

  TBaseXiKC* FBase;
  uint32_t FRessourceEnAttente = 0;  // remembered before a deletion
  TIndexComparaison<TypeEffectifCalculeDuJour>* FIndexRessource;
};

class TCacheEffectifCalcule {
 public:
  // Creates the period table, registers the cache in the base (owned; a
  // second cache for one base raises) and subscribes to the base's tables
  // and parameters and to the network base's events (when given).
  static TCacheEffectifCalcule* Creer(TNetBase* ANetBase, TBaseXiKC* ABaseXi, IProgression* APatience);
  TCacheEffectifCalcule(TNetBase* ANetBase, TBaseXiKC* ABaseXi, IProgression* APatience);
  ~TCacheEffectifCalcule();
  TCacheEffectifCalcule(const TCacheEffectifCalcule&) = delete;
  TCacheEffectifCalcule& operator=(const TCacheEffectifCalcule&) = delete;

  // --- head counts (0 when the base does not manage its students)
  uint32_t Get(uint32_t ANumeroRessource, TDateTime ADate);
  uint32_t Get(uint32_t ANumeroRessource, TypeDomaine ADomaine);
  // What a course sums for one of its resources: the students over the
  // weeks, or the entered head count (0 when the students count).
  void EffectifRessourceASommerPourCours(uint32_t ANumeroRessource, TypeDomaine ADomaine,
                                         TypeEnsembleCardinal& AListeEtudiants, int32_t& AEffectifSaisi);
  // The students of the period holding the day of the date (the resource
  // computed again once when none does); empty for a grouping.
  TypeEnsembleCardinal ListeEtudiantsAuJour(uint32_t ANumeroRessource, TDateTime ADate);
  // The students of the largest period meeting the weeks (the first on a
  // tie); empty for a grouping.
  TypeEnsembleCardinal ListeEtudiantsSurDomaine(uint32_t ANumeroRessource, TypeDomaine ADomaine);
  // A grouping's count and the union of its students; AEffectifSaisiUtilise
  // tells whether an entered head count was added.
  uint32_t EffectifGroupement(uint32_t ANumeroGroupement, const TDateTime* ADate, TypeDomaine ADomaine,
                              TypeEnsembleCardinal& AEtudiants, bool& AEffectifSaisiUtilise);

  // --- computation
  // The table emptied, then (when the base manages its students) the
  // periods of every resource that has student memberships.
  void ReconstruireTout();
  // The resource's periods built again (nothing when students are not
  // managed).
  void RecalculerRessource(uint32_t ANumeroRessource);
  // Computes the resources a batch deletion left pending (the hook run
  // before reader threads read).
  void RecalculerEnAttenteDeLot();

  TXiEffectifCalcule* XiEffectifCalcule() const { return FXiEffectifCalcule.get(); }
  TBaseXiKC* BaseXi() const { return FBaseXi; }

 private:
  bool GereEleves() const;
  // The resource remembered before a deletion, computed again and forgotten.
  void RecalculerEnAttente();
  bool EstClasseTDOuOption(uint32_t R) const;
  // Periods of the relations' resources (relations that exist only).
  void ConstruirePeriodes(std::vector<uint32_t> ARelations);
  void SurEvenementBase(TNetBase* ANetBase, TypeEvenementNetBase AEvenement);
  void SurParametre(TPublisher* sender, const std::vector<std::string>& evenement, void* arg);
  void SurRelationsEleves(TPublisher* sender, const std::vector<std::string>& evenement, void* arg);
  void SurRessources(TPublisher* sender, const std::vector<std::string>& evenement, void* arg);
  void AbonnerPublisher(bool AAbonner);
  void DesabonnerNetBase();

  std::unique_ptr<TXiEffectifCalcule> FXiEffectifCalcule;
  TBaseXiKC* FBaseXi;
  TNetBase* FNetBase;       // its events; null once destroyed
  IProgression* FPatience;  // may be null
  struct TAbonnements;
  std::unique_ptr<TAbonnements> FAbonnements;
};

// The cache registered in the base; null when none.
TCacheEffectifCalcule* GetCacheEffectifCalcule(TBaseXiKC* ABase);

// A transaction's companion: a transaction level on the period table.
// Nothing with a null cache.
class TInfosTransactionCacheEffectifCalcule : public TInfosTransactionSupplementaire {
 public:
  static constexpr const char* kNom = "InfosTransactionCacheEffectifCalcule";
  explicit TInfosTransactionCacheEffectifCalcule(TCacheEffectifCalcule* ACacheEffectifCalcule);
  ~TInfosTransactionCacheEffectifCalcule() override;
  void Commit() override;
  void Rollback(bool AEtaitSimulation) override;

 private:
  TCacheEffectifCalcule* FCacheEffectifCalcule;
  TypeTransactionXi FTransaction;
};

}  // namespace kc
