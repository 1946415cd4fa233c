/*
 * Gives parameter blocks their change notifications, their serialisation purposes and their
 * rollback. Before a change, a block writes itself into a snapshot attached to the open
 * transactions; a rollback reads that snapshot back into the same block. The purposes choose
 * between an object's dedicated interface and plain element serialisation, while notifications and
 * persistence calls do nothing when the block is not bound.
 */
#include "model/ParametresBase.h"

#include "model/PublisherBase.h"
#include "core/xi/Xi.h"

namespace kc {

void TParametresBase::NotifierParametre(TypeOperation operation, const std::string& nomParametre, void* arg) {
  if (FPublisher) FPublisher->NotifierParametreBase(this, operation, nomParametre, arg);
}

TypeClasseFormatSerialisation TFSRollbackTransaction::Classe() {
  // One shared instance, built on first use, so the returned pointer stays valid after the call.
  static const TFSRollbackTransaction format;
  return &format;
}

void TFSRollbackTransaction::Serialiser(IInterface* objet, IFormatter* formateur) const {
  Intf<IFSRollbackTransaction> fs;
  if (Supports(objet, fs)) {
    fs->SerialiserRollback(formateur, this);
    // Returning here keeps the object from being written a second time as elements.
    return;
  }
  TFSElements::Serialiser(objet, formateur);
}

void TFSRollbackTransaction::Deserialiser(IInterface* objet, IFormatter* formateur) const {
  Intf<IFSRollbackTransaction> fs;
  if (Supports(objet, fs)) {
    fs->DeserialiserRollback(formateur, this);
    return;
  }
  TFSElements::Deserialiser(objet, formateur);
}

TypeClasseFormatSerialisation TFSPersistanceParametresBase::Classe() {
  static const TFSPersistanceParametresBase format;
  return &format;
}

void TFSPersistanceParametresBase::Deserialiser(IInterface* objet, IFormatter* formateur) const {
  Intf<IFSPersistanceParametresBase> fs;
  if (Supports(objet, fs)) {
    fs->DeserialiserPersistance(formateur, this);
    return;
  }
  TFSElements::Deserialiser(objet, formateur);
}

// typeid(*this) gives the actual derived class, so blocks of different classes keep separate
// snapshots in one transaction.
std::string TParametresBase::NomInfoRollback() const { return "InfoRollback_" + NomDeClasse(typeid(*this)); }

void TParametresBase::MemoriserPourAnnulation() {
  IBaseTrans* gestionnaire = BaseTrans();
  if (!gestionnaire) return;  // a working copy takes no snapshot
  const std::string nom = NomInfoRollback();
  Intf<ITransactionBase> t;
  gestionnaire->GetTransactionCourante(t);
  // Walks from the current transaction outwards. With C inside B inside A, and a snapshot only in
  // A, C and B each receive one and the walk stops at A, whose older state is kept. It must run
  // before the value changes, or the new value would be saved.
  while (t && !t->GetInfos(nom)) {
    auto infos = std::make_unique<TInfosRollbackParametresBase>(nom, this);
    // The transaction takes ownership below, so this plain pointer is kept to fill the snapshot
    // afterwards.
    TInfosRollbackParametresBase* snapshot = infos.get();
    std::vector<std::unique_ptr<TInfosTransactionSupplementaire>> liste;
    liste.push_back(std::move(infos));
    t->AjouterInfos(std::move(liste));
    snapshot->SerialiserParametres();
    Intf<ITransactionBase> parente;
    t->GetTransactionParente(parente);
    t = parente;
  }
}

bool TParametresBase::PeutModifier() {
  IPersistanceParametresBase* persistance = Persistance();
  return !persistance || persistance->ModificationAutorisee();
}

void TParametresBase::NotifierModification(int32_t numero, const std::vector<Intf<ICustomParametre>>& parametres,
                                           bool indexe) {
  if (IPersistanceParametresBase* persistance = Persistance()) persistance->NotifierModification(numero, parametres, indexe);
}

TInfosRollbackParametresBase::TInfosRollbackParametresBase(std::string nom, TParametresBase* parametres)
    : TInfosTransactionSupplementaire(std::move(nom)),
      FParametres(parametres),
      FFormateur(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &FFlux)) {
  FFormateur->SetAvecExceptions(true);
}

void TInfosRollbackParametresBase::SerialiserParametres() {
  TFSRollbackTransaction::Classe()->Serialiser(FParametres->AsIInterface(), FFormateur.get());
}

void TInfosRollbackParametresBase::Rollback(bool) {
  // Writing left the stream at its end, so it is rewound before reading. The same purpose is used
  // both ways, which keeps the reading order equal to the writing order.
  FFlux.SetPosition(0);
  TFSRollbackTransaction::Classe()->Deserialiser(FParametres->AsIInterface(), FFormateur.get());
}

}  // namespace kc
