#pragma once
// The process-wide batch of course changes. Operations on arrays of courses
// open a batch before their loop and close it after (on exceptions too), and
// run their once-per-batch follow-up (the compaction of the parents touched)
// only when no batch is open after closing theirs: nested batches leave it
// to the outermost one. Main thread only.

#include "core/rpc/InvocateurMultiple.h"

namespace kc {

// A batch of course changes was made (parameterless; the conversion of the
// hour grid fires it once when it finishes).
struct TEvenementBatchCours : TTypeEvenement<void()> {};

// Counter + 1.
void DeclarerModeBatchCours();
// Counter - 1 while above 0; at 0 nothing happens.
void SortirModeBatchCours();
// The counter is above 0.
bool EstEnModeBatchCours();

// The invoker of TEvenementBatchCours in a base's multicast-invoker manager:
// the same one on every call for one manager.
Intf<IInvocateurMultiple<TEvenementBatchCours::Methode>> GetInvocateurEvenementBatchCours(
    TGestionnaireInvocateursMultiples& AGestionnaire);

// Opens a batch and closes it on every exit of the scope.
class TGardeBatchCours {
 public:
  TGardeBatchCours() { DeclarerModeBatchCours(); }
  ~TGardeBatchCours() { SortirModeBatchCours(); }
  TGardeBatchCours(const TGardeBatchCours&) = delete;
  TGardeBatchCours& operator=(const TGardeBatchCours&) = delete;
};

}  // namespace kc
