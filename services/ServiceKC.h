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

#include "clientserver/orders/ServicesInvocables.h"

namespace kc {

class TBaseXiKC;
class TNetBase;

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

class TServiceDonnee : public TServiceKC {
 public:
  using TServiceKC::TServiceKC;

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
