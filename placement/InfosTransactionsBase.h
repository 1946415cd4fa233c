#pragma once
// The companions every transaction of a product base carries, in this
// order: the link cache, the lessons of services, the computed head counts
// (each only when the base has it). What the bases of the web service and
// of the loopback data server attach after the inherited preparation.

namespace kc {

class TBaseXiKC;
struct ITransactionBase;

void AttacherInfosTransactionsBase(TBaseXiKC* ABase, ITransactionBase* ATransaction);

}  // namespace kc
