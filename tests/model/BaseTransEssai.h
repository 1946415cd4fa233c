/*
 * Lets code that expects a transaction manager run on a bare base, with the manager holding one
 * current transaction. CreerTransaction makes the new transaction a child of the current one and
 * then puts it in its place; Commit and Rollback act on the base through TSetupBaseXi and hand the
 * place back to the parent. Transactions therefore have to end innermost first, and the manager
 * must outlive them because they keep a raw pointer to it.
 */
#pragma once
// A transaction manager for the tests of model/: nested transactions over a
// Xi base through TSetupBaseXi, and a switch for "busy / in simulation".

#include "model/BaseXi.h"

namespace essai {

using namespace kc;

class TBaseTransEssai;

class TTransactionEssai : public TImplemente<TObjetInterfacable, ITransactionBase> {
 public:
  TTransactionEssai(TBaseTransEssai* gestionnaire, TBaseXi& base, Intf<ITransactionBase> parente);
  // Runs after Commit or Rollback as well as for a transaction dropped without either, and leaves
  // the manager's FCourante as it is.
  ~TTransactionEssai() override { TSetupBaseXi::OublierTransaction(FTransactionXi); }

  int32_t GetNiveau() override { return FNiveau; }
  void Rollback() override;
  void Commit() override;
  void CreerSousTransaction(Intf<ITransactionBase>& t) override;
  void AjouterInfos(std::vector<std::unique_ptr<TInfosTransactionSupplementaire>> infos) override {
    for (auto& i : infos) FInfos.push_back(std::move(i));
  }
  TInfosTransactionSupplementaire* GetInfos(const std::string& nom) override {
    for (auto& i : FInfos)
      if (i->FNom == nom) return i.get();
    return nullptr;
  }
  void GetTransactionParente(Intf<ITransactionBase>& p) override { p = FParente; }
  bool EstSimulation() override { return false; }

 private:
  TBaseTransEssai* FGestionnaire;
  // Declared before FNiveau because the constructor computes the level from it, the parameter
  // having been moved away by then: no parent gives 0, its child 1, the next 2.
  Intf<ITransactionBase> FParente;
  int32_t FNiveau;
  TypeTransactionBaseXi FTransactionXi;
  std::vector<std::unique_ptr<TInfosTransactionSupplementaire>> FInfos;
};

class TBaseTransEssai : public TImplemente<TObjetInterfacable, IBaseTrans> {
 public:
  explicit TBaseTransEssai(TBaseXi* base) : FBase(base) {}
  void CreerTransaction(bool, Intf<ITransactionBase>& t) override {
    // FCourante is still the enclosing transaction here, so it has to be read as the parent before
    // the next line replaces it.
    t = Intf<ITransactionBase>(Nouveau<TTransactionEssai>(this, *FBase, FCourante));
    FCourante = t;
  }
  void GetTransactionCourante(Intf<ITransactionBase>& t) override { t = FCourante; }
  bool SetTransactionCourante(ITransactionBase* t) override {
    FCourante = t;
    return true;
  }
  bool EstOccupee() override { return FOccupee; }
  TGestionnaireInvocateursMultiples* GetGestionnaireInvocateurs() override { return FBase->GestionnaireInvocateurs(); }
  void EntrerServicesLocaux() override {}
  void SortirServicesLocaux() override {}
  void CommitCommandes(const std::vector<TypeCommandeSerialisee>&, bool, bool) override {}
  void Sauvegarder() override {}

  TBaseXi* FBase;
  Intf<ITransactionBase> FCourante;
  bool FOccupee = false;
};

inline TTransactionEssai::TTransactionEssai(TBaseTransEssai* gestionnaire, TBaseXi& base,
                                            Intf<ITransactionBase> parente)
    : FGestionnaire(gestionnaire), FParente(std::move(parente)), FNiveau(FParente ? FParente->GetNiveau() + 1 : 0) {
  TSetupBaseXi::DebuterTransaction(base, FTransactionXi);
}
inline void TTransactionEssai::Rollback() {
  // Attached information (snapshots of parameter blocks) last first.
  for (auto it = FInfos.rbegin(); it != FInfos.rend(); ++it) (*it)->Rollback(false);
  TSetupBaseXi::AnnulerTransaction(FTransactionXi);
  FGestionnaire->SetTransactionCourante(FParente.get());
}
inline void TTransactionEssai::Commit() {
  TSetupBaseXi::ValiderTransaction(FTransactionXi);
  FGestionnaire->SetTransactionCourante(FParente.get());
}
inline void TTransactionEssai::CreerSousTransaction(Intf<ITransactionBase>& t) {
  // The parent is the manager's current transaction, which is this one as long as no deeper
  // transaction is open.
  FGestionnaire->CreerTransaction(false, t);
}

}  // namespace essai
