#pragma once
// The user administration service: brings a base's copies of the users base
// (user-group copies, user copies, the staff records of user copies) in line
// with the users base. None of its operations opens a transaction, and no
// copy is ever deleted by them. Without a registered users base they do
// nothing.
//
// They run where a product base is read (the data server's base, the tests,
// the server's downloaded copy, whose post-read conversions call them) and in
// simulations. A copy working for a data server (its network base holds the
// data server's proxies) changes only through the data server's broadcasts:
// there the operations compare and write nothing, and one journal line
// (category "Base") counts what differs.

#include <cstdint>

#include "model/services/Utilisateurs_idl.h"
#include "services/ServiceKC.h"

namespace kc {

class TServiceAdministreUtilisateur : public TImplemente<TServiceKC, IServiceAdministreUtilisateur> {
 public:
  using TImplemente::TImplemente;

  // The group copies, the user copies (AVersionLue), then the staff records
  // with deletion.
  void SynchroniserGeneral(const TypeVersion& AVersionLue) override;
  // One copy per group: found by its original, else adopted by name, else
  // created; a copy whose group is gone keeps its name and loses its original.
  void SynchroniserCopieGroupeUtilisateur() override;
  // One copy per user, with the copy of the user's group on the current data
  // server. A base file older than 8 matches a copy by (login, empty first
  // name), a newer one by (name, first name). A user without a name gets no
  // copy unless one already points to him.
  void SynchroniserCopieUtilisateur(const TypeVersion& AVersionLue) override;
  // A staff record for each user copy whose user exists, is not the guest
  // and has a group on the current data server; with AAvecSuppression the
  // records that no longer apply are deleted through the staff service.
  void SynchroniserPersonnel(bool AAvecSuppression) override;

  // The message of the journal line of a comparison that found `differences`.
  static std::string MessageDifferences(int32_t differences);

 protected:
  void DeclarerService() override;
  // The base is a copy working for a data server: compare, never write.
  virtual bool CopieDUnServeur();

 private:
  struct TEcritures;
  void CopiesGroupes(TEcritures& e);
  void CopiesUtilisateurs(TEcritures& e, const TypeVersion& AVersionLue);
  void Personnels(TEcritures& e, bool AAvecSuppression);
  // Runs `synchroniser` on writes of this base, then journals what a
  // comparison found.
  template <class F>
  void Executer(F&& synchroniser);
};

}  // namespace kc
