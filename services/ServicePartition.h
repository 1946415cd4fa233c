#pragma once
// The partition service: the partitions of a class (each gathers TD and
// options of the class), their names, their deletion with their parts, and
// the copy of a class's partitions with their parts onto another class.
//
// A class keeps one partition without a name, its default partition: the
// deletion of a partition keeps it (its parts go) unless the class itself
// is being deleted. Two partitions of a class never share a name (the
// table's unique key, case ignored).
//
// A partition's parts are deleted through IServiceRessource.SupprimerTableau,
// all or nothing; a partition without parts makes no such call.
//
// Renaming asks PeutModifierDiplome ("Droits insuffisants"), then the
// modification check of the partition's article.

#include <cstdint>
#include <span>
#include <string>

#include "model/services/Partition_idl.h"
#include "services/ServiceKC.h"

namespace kc {

class TServicePartition : public TImplemente<TServiceDonnee, IServicePartition> {
 public:
  using TImplemente::TImplemente;

  // An empty name makes the class's default partition; the class must be
  // one ("Contexte d'appel incorrect"). No transaction of its own.
  void Creer(const std::string& ANom, uint32_t ANumeroClasse, uint32_t& ANumeroCree) override;
  // All or nothing under OOT_AnnulerSiErreur; a creation array result on the
  // resources (its elements are the classes).
  Intf<IResultat> CreerPourTableauClasse(const std::string& ANom, std::span<const uint32_t> ATableauClasse,
                                         TypeOptionOperationTableau AOption) override;
  // In one transaction: each partition of the first class (by name) gets a
  // partition of the second, with copies of its TD and options; the links
  // between two copied parts of the same class are copied. A named
  // partition takes its name, else the name cut and numbered 2, 3...
  // (30 characters at most); after 100 names taken or refused the copy
  // fails with the last creation's refusal ("Création impossible" when
  // every name was taken) and nothing stays. Answers null.
  Intf<IResultat> DupliquerDeLaPromotion(uint32_t ANumeroClasseADupliquer, uint32_t ANumeroClasseDupliquee) override;
  void ModifierNom(uint32_t ANumeroPartition, const std::string& ANom) override;
  // A modification array result on the partitions; no transaction.
  Intf<IResultat> ModifierNomTableau(std::span<const uint32_t> ATableauPartitions, const std::string& ANom,
                                     TypeOptionOperationTableau AOption) override;
  // In a transaction: the parts deleted, then the partition unless it is
  // the default one and ASurSuppressionPromotion is false. A refused
  // deletion of a part raises and changes nothing.
  void Supprimer(uint32_t ANumeroPartition, bool ASurSuppressionPromotion) override;
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauPartitions, bool ASurSuppressionPromotion,
                                   TypeOptionOperationTableau AOption) override;

  // The longest partition name a copy makes, and the names a copy tries for
  // one partition at most.
  static constexpr int64_t kTailleMaxNom = 30;
  static constexpr uint32_t kEssaisNomsCopie = 100;
  // The k-th name tried for a copy of a partition named ANom (k from 1).
  static std::string NomCopie(const std::string& ANom, uint32_t k);

 protected:
  void DeclarerService() override;
  // The current user may modify classes (tests override it).
  virtual bool PossedeDroitModifierDiplome();

 private:
  // The partition of class B that receives the copy of a partition named
  // ANom.
  uint32_t PartitionCible(const std::string& ANom, uint32_t AClasse);
};

}  // namespace kc
