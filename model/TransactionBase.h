#pragma once
// The transactions of a base, as the in-memory base and its publisher see
// them: the transaction manager of a base (IBaseTrans, implemented by the
// network base) and one transaction (ITransactionBase). Transactions nest:
// the base keeps one current transaction, a new one becomes current with the
// previous one as parent, and its end makes the parent current again.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/base/EnumSet.h"
#include "core/object/Interface.h"
#include "core/rpc/InvocateurMultiple.h"

namespace kc {

// Extra rollback information attached to a transaction (the transaction owns
// it), found again by its name.
class TInfosTransactionSupplementaire {
 public:
  explicit TInfosTransactionSupplementaire(std::string nom) : FNom(std::move(nom)) {}
  TInfosTransactionSupplementaire(const TInfosTransactionSupplementaire&) = delete;
  TInfosTransactionSupplementaire& operator=(const TInfosTransactionSupplementaire&) = delete;
  virtual ~TInfosTransactionSupplementaire() = default;

  virtual void Rollback(bool etaitSimulation) = 0;
  virtual void Commit() {}

  std::string FNom;
};

enum TypeActionCommandeSerialisee : uint8_t {
  ACS_EcritureDansFichier = 0,  // appended to the base file
  ACS_DiffusionClient = 1,      // sent to the clients
};
using TypeActionsCommandeSerialisee = EnumSet<TypeActionCommandeSerialisee, 0, 1>;

// One serialised modification command and what is to be done with it.
struct TypeCommandeSerialisee {
  std::vector<uint8_t> Flux;
  TypeActionsCommandeSerialisee Actions;
};

struct ITransactionBase : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{74971933-46B2-426F-8A67-2ADF27A9B759}");
  virtual int32_t GetNiveau() = 0;
  virtual void Rollback() = 0;
  virtual void Commit() = 0;
  // A nested transaction; it inherits the simulation flag.
  virtual void CreerSousTransaction(Intf<ITransactionBase>& transaction) = 0;
  // The transaction takes ownership of the information.
  virtual void AjouterInfos(std::vector<std::unique_ptr<TInfosTransactionSupplementaire>> infos) = 0;
  // The first information named exactly `nom`; null when none.
  virtual TInfosTransactionSupplementaire* GetInfos(const std::string& nom) = 0;
  virtual void GetTransactionParente(Intf<ITransactionBase>& parente) = 0;
  virtual bool EstSimulation() = 0;
};

enum TypeEvenementTransaction : int32_t {
  evtTransactionDebut = 0,
  evtTransactionCommit = 1,
  evtTransactionRollback = 2,
};
// The multicast event of transactions, raised through the base's invoker
// manager.
using TEvenementTransaction = TPointeurMethode<void(ITransactionBase* transaction, TypeEvenementTransaction evenement)>;

struct IBaseTrans : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{12C7EE41-6AF1-4B83-9EF8-69E560D0F7FF}");
  virtual void CreerTransaction(bool simulation, Intf<ITransactionBase>& transaction) = 0;
  virtual void GetTransactionCourante(Intf<ITransactionBase>& transaction) = 0;
  virtual bool SetTransactionCourante(ITransactionBase* transaction) = 0;
  // True while the base is busy, or while the current transaction is a
  // simulation.
  virtual bool EstOccupee() = 0;
  virtual TGestionnaireInvocateursMultiples* GetGestionnaireInvocateurs() = 0;
  // Count the simulations in progress (never below 0).
  virtual void EntrerServicesLocaux() = 0;
  virtual void SortirServicesLocaux() = 0;
  virtual void CommitCommandes(const std::vector<TypeCommandeSerialisee>& commandes, bool avecReconnexion,
                               bool forcer) = 0;
  virtual void Sauvegarder() = 0;
};

}  // namespace kc
