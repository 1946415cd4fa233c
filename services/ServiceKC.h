#pragma once
// The base of the product's business services: TServiceKC keeps the
// data-model root of its base (the same object as the service's base, with
// its own type) and the network base; TServiceDonnee, the base of the data
// services, registers nothing of its own. One service of each concrete class
// is created per open base, registers itself at the end of its construction
// (create it with Nouveau) and lives in the base's proxy list.
//
// The journal of operations on courses: a base may carry one
// (TJournalisationOperationCours, kept by its class among the base's
// objects); the hooks do nothing when it has none, which is always the case
// in this program.

#include <cstdint>
#include <string>
#include <vector>

#include "clientserver/orders/ServicesInvocables.h"
#include "core/rpc/InvocateurMultiple.h"
#include "model/DemandesReservation.h"
#include "model/Domaine.h"

namespace kc {

class TBaseXiKC;
class TNetBase;
enum class TypeGenreAdministre : uint8_t;
enum class TypeGenreIndividu : uint8_t;

// A new result of class R, for an operation that answers a refusal
// without raising it.
template <class R>
Intf<IResultat> NouveauResultat() {
  return Intf<IResultat>(static_cast<IResultat*>(static_cast<TResultat*>(Nouveau<R>())));
}

// Raises a new result of class R (a refusal) as its exception.
template <class R>
[[noreturn]] void LeverResultat() {
  Intf<IResultat> r = NouveauResultat<R>();
  r->CreerException()->Lever();
  throw Exception(r->GetMessage());  // not reached: Lever raises
}

// Reads the record (after the modification check when asked), changes it,
// writes it back.
template <class R, class F>
void ModifierArticle(TXiClientServeur<R>& table, uint32_t numero, bool verifier, F&& changer) {
  if (verifier) VerifierModificationArticle(table, numero);
  R r;
  table.LireArticleExistant(numero, r);
  changer(r);
  table.Modifier(numero, r);
}

// Calls `notifier` with the broadcasting implementation of the notice
// interface I among the subscribers of the service's base; nothing when the
// base has no client-server invoker manager or no invoker of I.
template <class I, class F>
void NotifierAbonnes(const TServiceBase& service, F&& notifier) {
  TGestionnaireInvocateursMultiplesCS* gestionnaire = service.GestionnaireInvocateursCS();
  if (!gestionnaire) return;
  Intf<IInvocateurMultipleInterface> invocateur = gestionnaire->GetInvocateurInterface<I>();
  if (!invocateur) return;
  if (Intf<I> multiple = MultipleDe<I>(*invocateur)) notifier(*multiple);
}

// The connected user of the root administers the current data server; false
// without a connected user or without a users base.
bool AdministreServeurDonneesCourant(TBaseXiKC* racine);

// Whether an access record (of a course or a resource) for the user copy or
// the group copy would be useless (TResultatBaseAnnulationTraitementSansErreur
// for the caller): the users base's reserved user, a party that administers
// or only consults the current data server, a group copy of no group.
// Without users base, only the group copy of no group. A copy that does not
// exist raises EExceptionArticleInexistant.
bool ProtectionInutile(TBaseXiKC* racine, TypeGenreAdministre AGenre, uint32_t ANumero);

// The tables a kind parameter of enumeration `genre` chooses by its ordinal,
// as the root associates them (for DefinirSerialisateurNumeroEtGenreArticle);
// raises when the root associates none to that enumeration.
const std::vector<TXiClientServeur_*>& TablesParGenre(const TBaseXi& base, const TTypeInfo* genre);
template <class E>
const std::vector<TXiClientServeur_*>& TablesParGenre(const TBaseXi& base) {
  return TablesParGenre(base, InfoType<E>());
}

// Declares the record parameter `parametre` of `operation` as a whole
// article of `table` when the table has a network table: a data model
// without network base (nothing calls it from another process), or a table
// that has no network descriptor yet, has none.
void DeclarerArticleSiReseau(IInfoServiceInvocable& info, const std::string& operation, const std::string& parametre,
                             TXiClientServeur_* table);

// The sent letters and SMS that name the individual of kind `genre` as
// target or recipient are released through their services
// (IServiceLettreEnvoyee, IServiceSMSEnvoye), each called only when one
// names him.
void LibererMessagesEnvoyes(TBaseXiKC* racine, TypeGenreIndividu genre, uint32_t numero);

class TServiceKC : public TServiceBaseTransactionnel {
 public:
  // `racine` is the data-model root (a TBaseXiKC, given with its own type so
  // that this header needs only its declaration); both must outlive the
  // service.
  template <class TRacine>
  TServiceKC(TListeProxiesServicesInvocables* liste, TNetBase* netBase, TRacine* racine)
      : TServiceBaseTransactionnel(liste, racine), FBaseXiKC(racine), FNetBase(netBase) {}

  TBaseXiKC* BaseXiKC() const { return FBaseXiKC; }
  TNetBase* NetBase() const { return FNetBase; }

 private:
  TBaseXiKC* FBaseXiKC;  // not owned
  TNetBase* FNetBase;    // not owned
};

// The base of the data services (resources, courses, partitions): the
// routines they share (services/ServiceDonnee.cpp). The zones of places and
// weeks of an owner (a resource or a course), wishes (GRVoeu) and
// unavailabilities (GRDisponibilite), are kept so that, for one owner and
// one genre, intervals are disjoint and two touching intervals never have
// equal weeks, and no (place, week) is both a wish and an unavailability.
// An interval whose first place is above its last changes nothing.
class TServiceDonnee : public TServiceKC {
 public:
  using TServiceKC::TServiceKC;

  // Adds a zone (merged with the owner's others) in a transaction of its
  // own: an unavailability first removes the wishes under it; a wish never
  // covers an unavailability. Nothing for an owner that does not exist; a
  // refused creation of the zone is ignored. The result is always null.
  void AjouterDisponibiliteRessource(uint32_t ARessource, int32_t APlaceDebut, int32_t APlaceFin,
                                     TypeGenreDisponibilite AGenre, const TypeDomaine& ADomaine,
                                     Intf<IResultat>& AResultat);
  void AjouterDisponibiliteCours(uint32_t ACours, int32_t APlaceDebut, int32_t APlaceFin,
                                 TypeGenreDisponibilite AGenre, const TypeDomaine& ADomaine,
                                 Intf<IResultat>& AResultat);
  // Removes the places and weeks from the owner's zones of the genre,
  // splitting them (no merge); no transaction of its own.
  void EnleverDisponibiliteRessource(uint32_t ARessource, int32_t APlaceDebut, int32_t APlaceFin,
                                     TypeGenreDisponibilite AGenre, const TypeDomaine& ADomaine);
  void EnleverDisponibiliteCours(uint32_t ACours, int32_t APlaceDebut, int32_t APlaceFin,
                                 TypeGenreDisponibilite AGenre, const TypeDomaine& ADomaine);
  // The destination's zones deleted, then the source's copied as they are.
  void DupliquerDisponibilitesRessource(uint32_t ASource, uint32_t ADestination);
  // The source's zones copied as they are (Persistance kept), nothing
  // deleted first.
  void DupliquerDisponibilitesCours(uint32_t ASource, uint32_t ADestination);
  // Every zone of the owner (nothing when it does not exist).
  void SupprimerDisponibilitesRessource(uint32_t ARessource);
  void SupprimerDisponibilitesCours(uint32_t ACours);
  void SupprimerDisponibilitesCoursDeGenre(uint32_t ACours, TypeGenreDisponibilite AGenre);
  // The colours of the class's partitions: the default partition yellow, the
  // named ones with TD or options stepping teal, purple, teal...; refused
  // writes ignored.
  void RecolorerPartitionsClasse(uint32_t AClasse);
  // In a transaction of its own: the links of booking requests to the
  // course relation, then the relation.
  void SupprimerRelationCoursEtLiens(uint32_t ARelation);

 protected:
  // Nothing is registered for the intermediate class.
  void DeclarerService() override {}
};

// The journal of the operations on courses a base may carry. Only the three
// operations this program calls are declared.
class TJournalisationOperationCours {
 public:
  TJournalisationOperationCours() = default;
  TJournalisationOperationCours(const TJournalisationOperationCours&) = delete;
  TJournalisationOperationCours& operator=(const TJournalisationOperationCours&) = delete;
  virtual ~TJournalisationOperationCours() = default;

  virtual void JournaliserOperation(int32_t genreOperation, bool flag, uint32_t numeroCours) = 0;
  virtual void JournaliserResultat(const std::string& texte, int32_t genre, uint32_t numeroCours) = 0;
  virtual void SupprimerJournauxInutiles() = 0;
};

// The journal attached to the base (the root), null when it has none.
TJournalisationOperationCours* GetJournalisationOperationCours(TBaseXi* base);
// Pass their arguments to the journal; nothing without one.
void JournaliserOperationCours(TBaseXi* base, int32_t genreOperation, bool flag, uint32_t numeroCours);
void JournaliserResultatOperationCours(TBaseXi* base, const std::string& texte, int32_t genre,
                                       uint32_t numeroCours);

}  // namespace kc
