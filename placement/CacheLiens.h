#pragma once
// The base's cache of links between classes, TD and option groups: two of
// them are linked when their timetables must not overlap, by hand (the
// partition links of the base, TXiLiensPartie) or because they share
// students (automatic links, with the dates during which they do).
// TXiLiensCalcules holds every link of both kinds; TCacheLiens keeps it up
// to date from the base's notifications and answers the placement checks
// and the web-service routines. One cache per base, owned by the base's
// data model under its class.
//
// A resource is computed on demand: a query first computes the resources it
// asks about that are not in the computed set; a notification only takes
// resources out of it (Invalider). Before the main thread lets reader
// threads in (platform/PartageLectures.h), the links table's hook computes
// every resource taken out: a reader thread then only reads, and computes
// nothing itself. Main thread otherwise.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/base/DateTime.h"
#include "core/object/Interface.h"
#include "core/rpc/Publisher.h"
#include "clientserver/session/ModeExclusif.h"
#include "core/xi/IndexXi.h"
#include "core/xi/Listes.h"
#include "core/xi/XiClientServeur.h"
#include "model/Domaine.h"
#include "model/IntervallesDates.h"
#include "model/TransactionBase.h"

namespace kc {

class TBaseXiKC;
class TNetBase;
enum TypeEvenementNetBase : int32_t;
class TGestionnaireInvocateursMultiples;
struct IProgression;

// A resource number with date intervals.
struct TypeCardinalArrayOfTInterval {
  uint32_t Numero = 0;
  TIntervalDatetimeDynArray Intervals;
  void Init(uint32_t ANumero, const TIntervalDatetimeDynArray& AIntervals) {
    Numero = ANumero;
    Intervals = AIntervals;
  }
  friend bool operator==(const TypeCardinalArrayOfTInterval&, const TypeCardinalArrayOfTInterval&) = default;
};

// A growable list of them: grows to 8 entries when it has fewer than 8, else
// by half of its size; the storage is copied before a write when shared.
class TypeListeCardinalArrayOfInterval {
 public:
  int32_t Count() const { return FCount; }
  const TypeCardinalArrayOfTInterval& operator[](int32_t i) const { return (*FItems)[static_cast<size_t>(i)]; }
  // A copy trimmed to the count.
  std::vector<TypeCardinalArrayOfTInterval> Items() const;
  void Append(const TypeCardinalArrayOfTInterval& AItem);
  void Append(const std::vector<TypeCardinalArrayOfTInterval>& AItems);
  void Assign(const std::vector<TypeCardinalArrayOfTInterval>& AItems) {
    Clear();
    Append(AItems);
  }
  void Clear() { FCount = 0; }

 private:
  void Reserver(int32_t ACount);
  int32_t FCount = 0;
  std::shared_ptr<std::vector<TypeCardinalArrayOfTInterval>> FItems;
};

// One computed link: the smaller number first.
struct TypeLienCalcule {
  uint32_t NumeroRessource1 = 0;
  uint32_t NumeroRessource2 = 0;
  TIntervalDatetimeDynArray IntervallesDates;
  bool EstLienAuto = false;
};
BOOST_DESCRIBE_STRUCT(TypeLienCalcule, (), (NumeroRessource1, NumeroRessource2, IntervallesDates, EstLienAuto))

// The intervals of a link: compared by count, then interval by interval;
// never stored in a file.
template <>
struct TTraitsChamp<TIntervalDatetimeDynArray> {
  static constexpr TTypeKind Genre = TTypeKind::tkDynArray;
  static int32_t Comparer(const TIntervalDatetimeDynArray& a, const TIntervalDatetimeDynArray& b);
};

// The links, in memory only, with the set of resources already computed and
// its copy saved for a transaction.
class TXiLiensCalcules : public TXi<TypeLienCalcule> {
 public:
  TXiLiensCalcules(TBaseXiKC* ABase, IProgression* AProgression);

  // The link of that pair and kind (smaller number first); 0 when none.
  uint32_t ChercherLien(uint32_t ANumero1, uint32_t ANumero2, bool AEstLienAuto);
  // The links of the resource on either side, of one kind or both.
  std::vector<uint32_t> LiensDeRessource(uint32_t ANumero, bool AManuels, bool AAutos);

  TBaseXiKC* FBase;
  IProgression* FProgression;  // may be null
  TypeEnsembleCardinal FRessourcesCalculees;
  TypeEnsembleCardinal FRessourcesCalculeesSauvees;
  TIndexComparaison<TypeLienCalcule>* FIndexPaire;      // (1, 2, auto), unique
  TIndexComparaison<TypeLienCalcule>* FIndexRessource1;  // (1, auto)
  TIndexComparaison<TypeLienCalcule>* FIndexRessource2;  // (2, auto)
  TIndexComparaison<TypeLienCalcule>* FIndexAuto;        // (auto)
};

class TCacheLiens {
 public:
  // Creates the links table, registers the cache in the base (owned; a
  // second cache for one base raises), subscribes to the application's
  // change of exclusive mode (when given), to the tables and parameters
  // below, and to the network base's events (when given). Nothing is
  // computed until asked, or until the base is read (CalculerTout).
  static TCacheLiens* Creer(TNetBase* ANetBase, IProgression* AProgression,
                            TGestionnaireInvocateursMultiples* AGestEvenementsAppli, TBaseXiKC* ABaseXi);
  TCacheLiens(TNetBase* ANetBase, IProgression* AProgression, TGestionnaireInvocateursMultiples* AGestEvenementsAppli,
              TBaseXiKC* ABaseXi);
  // Undoes every subscription, frees the links table.
  ~TCacheLiens();
  TCacheLiens(const TCacheLiens&) = delete;
  TCacheLiens& operator=(const TCacheLiens&) = delete;

  // --- queries (the pair in either order)
  bool IlExisteUnLienAutoEntreLesRessourcesDansDomaine(uint32_t ANumeroRessource1, uint32_t ANumeroRessource2,
                                                       const TypeDomaine& ADomaine);
  // One of the automatic link's intervals holds the day of the date.
  bool IlExisteUnLienAutoEntreLesRessourcesALaDate(uint32_t ANumeroRessource1, uint32_t ANumeroRessource2,
                                                   TDateTime ADate);
  bool IlExisteUnLienManuelEntreLesRessources(uint32_t ANumeroRessource1, uint32_t ANumeroRessource2);
  bool LesRessourcesSuivantesSontLiees(uint32_t ANumeroRessource1, uint32_t ANumeroRessource2);
  // The intervals of the link of the pair met first in the pair index
  // (manual before automatic); empty when none.
  TIntervalDatetimeDynArray GetIntervallesPartiesLiees(uint32_t ANumeroRessource1, uint32_t ANumeroRessource2);
  TIntervalDatetimeDynArray DatesValiditeDuLienAuto(uint32_t ANumeroRessource1, uint32_t ANumeroRessource2);
  // The resources linked to the resource (either kind) over the year, sorted
  // without repetition; only those of the same parent resource, or only the
  // others.
  void ListeRessourcesLieesDeRessourceNumero(uint32_t ANumeroRessource, bool AUniquementDansDiplome,
                                             TypeEnsembleCardinal& ANumeros, bool AUniquementHorsDiplome);
  // Each linked resource whose link meets the intervals, with its link's
  // intervals cut to them (one entry per link, in the order of the links).
  void ListeRessourcesIntervallesDatesLiensDeRessource(uint32_t ANumeroRessource,
                                                       const TIntervalDatetimeDynArray& AIntervallesDates,
                                                       bool AUniquementDansDiplome, bool AUniquementHorsDiplome,
                                                       TypeListeCardinalArrayOfInterval& AListe);

  // --- computation
  // The table emptied inside a transaction, every class, TD and option
  // marked computed, the manual links of every partition link, then the
  // automatic links of every pair sharing a student ("Calcul en cours..."
  // on the progress display).
  void CalculerTout();
  // Takes the resource (and both ends of its links) out of the computed set;
  // for a resource being deleted, its links are deleted too.
  void Invalider(uint32_t ANumeroRessource, bool AEnSuppression = false);
  // Computes every resource taken out of the set since (the hook before
  // reader threads).
  void CalculerInvalidees();

  TXiLiensCalcules* XiLiensCalcules() const { return FXiLiensCalcules.get(); }
  TBaseXiKC* BaseXi() const { return FBaseXi; }

 private:
  void CalculerRessource(uint32_t R);
  void CalculerLiensManuels(uint32_t R);
  void CalculerLiensAutomatiques(uint32_t R);
  // The automatic link of R and O under the rules (kept or not); true when
  // it exists afterwards.
  bool CalculerLienAuto(uint32_t R, uint32_t O, const TypeEnsembleCardinal& C, bool liensClasse, bool autresClasses);
  bool EstClasseTDOuOption(uint32_t R) const;
  // The manual link of a partition link's pair, when the rules allow it.
  void AjouterLienManuel(uint32_t A, uint32_t B);
  void SupprimerLiensDeRessource(uint32_t R);
  void Paire(uint32_t& a, uint32_t& b) const;

  void SurEvenementBase(TNetBase* ANetBase, TypeEvenementNetBase AEvenement);
  void SurChangementModeExclusif(bool AModeExclusif, TypeGenreProcess AGenre, int32_t AIdentConnexion,
                                 bool AModificationsValidees, TypeActionExclusive AAction,
                                 int32_t AIdentClientDemandeur, uint32_t AIdentUtilisateurDemandeur);
  void SurParametre(TPublisher* sender, const std::vector<std::string>& evenement, void* arg);
  void SurLiensPartie(TPublisher* sender, const std::vector<std::string>& evenement, void* arg);
  void SurRelationsEleves(TPublisher* sender, const std::vector<std::string>& evenement, void* arg);
  void SurRessources(TPublisher* sender, const std::vector<std::string>& evenement, void* arg);
  void Abonner();
  void AbonnerPublisher(bool AAbonner);
  void Desabonner();
  void DesabonnerNetBase();

  TBaseXiKC* FBaseXi;
  TNetBase* FNetBase;                                        // its events; null once destroyed
  TGestionnaireInvocateursMultiples* FGestEvenementsAppli;  // may be null
  std::unique_ptr<TXiLiensCalcules> FXiLiensCalcules;
  TypeEnsembleCardinal FInvalidees;
  uint32_t FAncienNoRessource = 0;
  uint32_t FNumeroRessource1 = 0;
  uint32_t FNumeroRessource2 = 0;
  bool FCalculEnCours = false;
  struct TAbonnements;
  std::unique_ptr<TAbonnements> FAbonnements;
};

// The cache registered in the base; null when none.
TCacheLiens* GetCacheLiens(TBaseXiKC* ABase);

// The two resources need each other's timetable: the same number, one the
// class of the other (a TD or option belongs to its class), or a manual link
// in the cache (without cache, only the first two).
bool IlExisteLien(TBaseXiKC* ABase, TCacheLiens* ACacheLiens, uint32_t ARess1, uint32_t ARess2);

// The students' links queries of a base: its data model and its link
// cache, kept in the data model under the class (owned).
class TRequetesGestionLiensEleves {
 public:
  static TRequetesGestionLiensEleves* Creer(TBaseXiKC* AXiB, TCacheLiens* ACacheLiens);
  TRequetesGestionLiensEleves(TBaseXiKC* AXiB, TCacheLiens* ACacheLiens) : FXiB(AXiB), FCacheLiens(ACacheLiens) {}

  TBaseXiKC* FXiB;
  TCacheLiens* FCacheLiens;
};

// A transaction's companion: a transaction level on the links table and a
// copy of the computed set, restored together on rollback. Nothing with a
// null cache.
class TInfosTransactionCacheLiens : public TInfosTransactionSupplementaire {
 public:
  static constexpr const char* kNom = "InfosTransactionCacheLiens";
  explicit TInfosTransactionCacheLiens(TCacheLiens* ACacheLiens);
  ~TInfosTransactionCacheLiens() override;
  void Commit() override;
  void Rollback(bool AEtaitSimulation) override;

 private:
  TCacheLiens* FCacheLiens;
  TypeTransactionXi FTransaction;
  TypeEnsembleCardinal FRessourcesCalculees;
};

}  // namespace kc
