#pragma once
// The lessons of services of a base: one record per week of each placed
// course that is not a parent course, with three keys grouping the lessons
// of the same service, of the same teachers and publics, and of the same
// subject and publics. Rebuilt from the courses each time the base has been
// read; the courses changed since are recorded from the course table's
// notifications. One manager per base, owned by the base's data model under
// its class. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/rpc/Publisher.h"
#include "core/xi/IndexXi.h"
#include "core/xi/Listes.h"
#include "core/xi/XiClientServeur.h"
#include "model/TransactionBase.h"

namespace kc {

class TBaseXiKC;
class TNetBase;
enum TypeEvenementNetBase : int32_t;
struct IProgression;

struct TypeSeanceDeService {
  std::string ClefService;
  std::string ClefMemesProfsMemesPublics;
  std::string ClefMemeMatiereMemesPublics;
  uint32_t NumeroCours = 0;
  int32_t NumeroSemaine = 0;  // 1 to 52
};
BOOST_DESCRIBE_STRUCT(TypeSeanceDeService, (),
                      (ClefService, ClefMemesProfsMemesPublics, ClefMemeMatiereMemesPublics, NumeroCours,
                       NumeroSemaine))

// The lessons, in memory only, with the courses changed since the last
// rebuild and its copy saved for a transaction.
class TXiSeanceDeService : public TXi<TypeSeanceDeService> {
 public:
  // Subscribes to the course table's notifications and to the network
  // base's events (when given).
  TXiSeanceDeService(TBaseXiKC* ABase, TNetBase* ANetBase, IProgression* AProgression);
  ~TXiSeanceDeService() override;
  TXiSeanceDeService(const TXiSeanceDeService&) = delete;
  TXiSeanceDeService& operator=(const TXiSeanceDeService&) = delete;

  // The table emptied, then the lessons of every course.
  void Reconstruire();
  // The lessons whose key is that text.
  std::vector<uint32_t> SeancesDuService(const std::string& AClef);
  std::vector<uint32_t> SeancesMemesProfsMemesPublics(const std::string& AClef);
  std::vector<uint32_t> SeancesMemeMatiereMemesPublics(const std::string& AClef);
  std::vector<uint32_t> SeancesDuCours(uint32_t ANumeroCours);

  TBaseXiKC* FBase;
  TypeEnsembleCardinal FCoursModifies;
  TypeEnsembleCardinal FCoursModifiesSauves;
  IProgression* FProgression;  // may be null
  TIndexComparaison<TypeSeanceDeService>* FIndexClefService;
  TIndexComparaison<TypeSeanceDeService>* FIndexClefMemesProfsMemesPublics;
  TIndexComparaison<TypeSeanceDeService>* FIndexClefMemeMatiereMemesPublics;
  TIndexComparaison<TypeSeanceDeService>* FIndexNumeroCours;

 private:
  void SurCours(TPublisher* sender, const std::vector<std::string>& evenement, void* arg);
  void SurEvenementBase(TNetBase* ANetBase, TypeEvenementNetBase AEvenement);
  void DesabonnerNetBase();
  void AjouterSeancesDuCours(uint32_t ANumeroCours);

  TNetBase* FNetBase;  // its events; null once destroyed
  struct TAbonnement;
  std::unique_ptr<TAbonnement> FAbonnement;
};

// The three keys of a course in one week: "M", the subject's ident (0 for
// the second key), then for each resource of the genres, by ident, the
// name of its genre without its last letter and its ident.
void ClefsSeanceDeService(TBaseXiKC* ABase, uint32_t ANumeroCours, int32_t ASemaine, TypeSeanceDeService& ASeance);

class TGestionSeanceDeService {
 public:
  // Creates the lesson table and registers the manager in the base (owned;
  // a second manager for one base raises).
  static TGestionSeanceDeService* Creer(TBaseXiKC* ABaseXiKC, TNetBase* ANetBase, IProgression* AProgression);
  TGestionSeanceDeService(TBaseXiKC* ABaseXiKC, TNetBase* ANetBase, IProgression* AProgression);

  TXiSeanceDeService* XiSeanceDeService() const { return FXiSeanceDeService.get(); }
  TBaseXiKC* BaseXi() const { return FBaseXiKC; }

 private:
  TBaseXiKC* FBaseXiKC;
  std::unique_ptr<TXiSeanceDeService> FXiSeanceDeService;
};

// The manager registered in the base; null when none.
TGestionSeanceDeService* GetGestionSeanceDeService(TBaseXiKC* ABase);

// A transaction's companion: a transaction level on the lesson table and a
// copy of the changed courses, restored together on rollback. Nothing with
// a null manager.
class TInfosTransactionGestionSeanceDeService : public TInfosTransactionSupplementaire {
 public:
  static constexpr const char* kNom = "InfosTransactionGestionSeanceDeService";
  explicit TInfosTransactionGestionSeanceDeService(TGestionSeanceDeService* AGestionSeanceDeService);
  ~TInfosTransactionGestionSeanceDeService() override;
  void Commit() override;
  void Rollback(bool AEtaitSimulation) override;

 private:
  TGestionSeanceDeService* FGestionSeanceDeService;
  TypeTransactionXi FTransaction;
  TypeEnsembleCardinal FCoursModifies;
};

}  // namespace kc
