#pragma once
// How busy each resource is: the minutes of its courses over the year and
// over the display weeks and, for a teacher, the weighted minutes and the
// apprenticeship-centre totals per sub-family, per week and per month.
// Computed once per resource on first demand, kept, and dropped when the
// base's publisher reports a change that can alter them. One cache at most
// is registered per base, among the root's objects by class; the web
// service makes one around a request and frees it afterwards.
//
// On a request thread (a share of the main thread's data) the cache a
// request makes is the thread's own: never registered in the base, never
// subscribed (nothing changes while a share is held), and the only one that
// GetCacheOccupationRessources answers on that thread.

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/EnsembleInteger.h"
#include "core/object/Interface.h"
#include "core/rpc/Publisher.h"
#include "model/Domaine.h"
#include "model/Professeurs.h"
#include "model/ValeursMensuelles.h"
#include "netbase/NetBase.h"
#include "webservice/CacheSeancesProfesseur.h"

namespace kc {

class TBaseXiKC;
class TCustomXi;
class TGestionnaireInvocateursMultiples;
class TPublisherBaseXi;
struct INotifCacheOccupationRessources;
struct IProgression;

// The occupation of one resource. Minutes.
struct TypeOccupationRessource {
  int32_t TauxOccupation1 = 0;  // over the whole year
  int32_t TauxOccupation2 = 0;  // over the display weeks
  bool Occupation1Arrondie = false;  // a spread that did not divide evenly
  bool Occupation2Arrondie = false;
  int32_t OccupationPondere1 = 0;  // weighted, over the year (teachers only)

  void Init() { *this = TypeOccupationRessource{}; }
};

// The totals of one teacher for one sub-family of the family "CFA"
// (rubric 0: the theoretical T2 from the T1 courses). Minutes.
struct TypeCumulFamille {
  uint32_t NumeroElement = 0;
  uint32_t NumeroRubrique = 0;
  uint32_t CumulPeriode = 0;
  uint32_t CumulPeriodePondere = 0;
  uint32_t CumulAnnuel = 0;
  uint32_t CumulAnnuelPondere = 0;
  TypeFixedArrayOfValeurHebdomadaire CumulHebdomadaire;
  TypeFixedArrayOfValeurHebdomadaire CumulHebdomadairePondere;
  TFixedArrayOfValeurMensuelle CumulMensuel;
  TFixedArrayOfValeurMensuelle CumulMensuelPondere;

  // Keys kept, counters and arrays emptied.
  void Vider();
};

class TCacheOccupationRessources {
 public:
  // Frees the cache the base (or, on a request thread, the thread) had,
  // then makes this one: registered in the base and owned by it, subscribed
  // to the base's changes and, with AEvenementsBase, to the network base's
  // events; on a request thread, the thread's own.
  static TCacheOccupationRessources* Creer(TBaseXiKC* ABase, IProgression* AAttente, bool ACompterCoursNonPlacables,
                                           bool ACompterCoursNonPlaces, bool ACompterJoursFeries,
                                           TypeDomaine ADomaine, TNetBase* AEvenementsBase = nullptr);
  // ASuivre: subscribes to the base's publisher and its invoker of
  // INotifCacheOccupationRessources (and to AEvenementsBase when given).
  TCacheOccupationRessources(TBaseXiKC* ABase, IProgression* AAttente, bool ACompterCoursNonPlacables,
                             bool ACompterCoursNonPlaces, bool ACompterJoursFeries, TypeDomaine ADomaine,
                             bool ASuivre, TNetBase* AEvenementsBase = nullptr);
  ~TCacheOccupationRessources();
  TCacheOccupationRessources(const TCacheOccupationRessources&) = delete;
  TCacheOccupationRessources& operator=(const TCacheOccupationRessources&) = delete;

  // Computes the resource when it has no entry; false, nothing kept, for a
  // number without resource.
  bool GetOccupation(uint32_t ANumero, TypeOccupationRessource& AOccupation);
  int32_t GetTauxOccupation1(uint32_t ANumero);
  int32_t GetTauxOccupation2(uint32_t ANumero);
  bool GetOccupation1Arrondie(uint32_t ANumero);
  bool GetOccupation2Arrondie(uint32_t ANumero);
  int32_t GetOccupationPondere1(uint32_t ANumero);

  // The months of the filter of the teacher's total for the rubric (zeros
  // without total); the caller owns the array.
  std::unique_ptr<TFixedArrayOfValeurMensuelle> GetCumulMensuel(uint32_t ANumero, TypeDomaineMensuel AFiltre,
                                                                uint32_t ARubrique);
  std::unique_ptr<TFixedArrayOfValeurMensuelle> GetCumulMensuelPondere(uint32_t ANumero, TypeDomaineMensuel AFiltre,
                                                                       uint32_t ARubrique);
  // AValeurs emptied, then the weeks of ADomaine of the total added.
  void GetCumulHebdomadaire(uint32_t ANumero, TypeDomaine ADomaine, TypeFixedArrayOfValeurHebdomadaire& AValeurs,
                            uint32_t ARubrique);
  void GetCumulHebdomadairePondere(uint32_t ANumero, TypeDomaine ADomaine,
                                   TypeFixedArrayOfValeurHebdomadaire& AValeurs, uint32_t ARubrique);
  // The theoretical T2 (rubric 0).
  void GetCumulHebdomadaireT2Theorique(uint32_t ANumero, TypeDomaine ADomaine,
                                       TypeFixedArrayOfValeurHebdomadaire& AValeurs);
  std::unique_ptr<TFixedArrayOfValeurMensuelle> GetCumulMensuelT2Theorique(uint32_t ANumero,
                                                                           TypeDomaineMensuel AFiltre);

  // Drops the entry of each number and, for a room (or a number without
  // resource), the entry of its room group.
  void Invalider(std::span<const uint32_t> ANumeros);
  // Drops every entry (the family totals stay until their teacher is
  // computed again).
  void CacheOccupationAMettreAjour();
  // End of reading: every entry dropped, then every resource computed,
  // ascending; destruction of the
  // network base: unsubscribes from it.
  void SurEvenementNetBase(TNetBase* ANetBase, TypeEvenementNetBase AEvenement);

  // What is kept.
  bool EstCalculee(uint32_t ANumero) const { return FOccupations.contains(ANumero); }
  size_t NombreEntrees() const { return FOccupations.size(); }
  const TypeCumulFamille* CumulFamille(uint32_t ANumero, uint32_t ARubrique) const;
  const TypeDomaine& DomaineAffichage() const { return FDomaineAffichage; }
  const TypeOptionsOccupation& Options() const { return FOptions; }

 private:
  class TNotif;
  struct TRepartition;

  void CalculerOccupation(uint32_t ANumero);
  void SommerRelations(uint32_t ARessource, std::span<const TypeEnsembleInteger> APlaces,
                       TypeOccupationRessource& AOccupation, bool AProfesseur);
  void Repartir(uint32_t ANumeroCours, TypeDomaine AFiltre, uint32_t AProfesseur, TRepartition& AResultat);
  void AjouterCumulsFamille(uint32_t AProfesseur, uint32_t ANumeroCours, const TRepartition& ARepartition);
  int32_t PondererSeances(uint32_t ANumeroCours, uint32_t AProfesseur, int32_t AMinutes, TypeDomaine ADomaine);
  int32_t PondererT2(uint32_t ANumeroCours, int32_t AMinutes);
  TypeCumulFamille& Cumul(uint32_t ANumero, uint32_t ARubrique);
  const TypeOccupationRessource* Entree(uint32_t ANumero);
  std::unique_ptr<TFixedArrayOfValeurMensuelle> Mensuel(uint32_t ANumero, TypeDomaineMensuel AFiltre,
                                                        uint32_t ARubrique, bool APondere);
  void Hebdomadaire(uint32_t ANumero, TypeDomaine ADomaine, TypeFixedArrayOfValeurHebdomadaire& AValeurs,
                    uint32_t ARubrique, bool APondere);
  void InvaliderRessourcesDuCours(uint32_t ANumeroCours);

  void Abonner(bool AAbonner);
  void DesabonnerNetBase();
  void SurRessource(TPublisher*, const std::vector<std::string>&, void*);
  void SurCours(TPublisher*, const std::vector<std::string>&, void*);
  void SurDisponibilite(TPublisher*, const std::vector<std::string>&, void*);
  void SurRelationFamille(TPublisher*, const std::vector<std::string>&, void*);
  void SurRelationCours(TPublisher*, const std::vector<std::string>&, void*);
  void SurToutVider(TPublisher*, const std::vector<std::string>&, void*);
  void SurModificationToutVider(TPublisher*, const std::vector<std::string>&, void*);
  void SurDomaineAffichage(TPublisher*, const std::vector<std::string>&, void*);
  void SurCompterJoursFeries(TPublisher*, const std::vector<std::string>&, void*);
  void SurCompterCoursNonPlaces(TPublisher*, const std::vector<std::string>&, void*);
  void SurCompterCoursNonPlacables(TPublisher*, const std::vector<std::string>&, void*);

  TBaseXiKC* FBase;
  IProgression* FAttente;
  std::map<uint32_t, TypeOccupationRessource> FOccupations;
  std::map<std::pair<uint32_t, uint32_t>, TypeCumulFamille> FCumulsFamille;  // (teacher, rubric)
  TypeDomaine FDomaineAffichage;
  TypeOptionsOccupation FOptions;

  bool FSuivre;
  TNetBase* FNetBase = nullptr;
  TPublisherBaseXi* FPublisher = nullptr;
  Intf<INotifCacheOccupationRessources> FNotif;
  TGestionnaireInvocateursMultiples* FInvocateurs = nullptr;
  struct TAbonnement {
    const TCustomXi* Table;
    TypeCallbackNotification Rappel;
  };
  std::vector<TAbonnement> FAbonnementsTables;
  std::vector<std::pair<std::vector<std::string>, TypeCallbackNotification>> FAbonnementsParametres;
};

// The cache of the base (on a request thread: the thread's own for that
// base); null when none.
TCacheOccupationRessources* GetCacheOccupationRessources(TBaseXiKC* ABase);
// Keeps the cache under its class; AProprietaire: the base frees it. A
// second cache raises (the caller keeps the one refused).
void EnregistrerCacheOccupationRessources(TBaseXiKC* ABase, TCacheOccupationRessources* ACache, bool AProprietaire);
// Forgets the cache, freeing it when the base owns it (on a request thread:
// frees the thread's own).
void LibererCacheOccupationRessources(TBaseXiKC* ABase);
// The multicast INotifCacheOccupationRessources of the invoker manager: a
// call reaches every registered cache. Null without manager.
Intf<INotifCacheOccupationRessources> GetNotifCacheOccupationRessources(TGestionnaireInvocateursMultiples* AGestionnaire);

}  // namespace kc
