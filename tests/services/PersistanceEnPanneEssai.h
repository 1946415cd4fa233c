#pragma once
// A table's storage whose writes of one record fail: the operations that
// write several records in one transaction must leave the table as it was.

#include <span>
#include <string>

#include "core/object/ObjetInterfacable.h"
#include "core/xi/XiClientServeur.h"

namespace kc::essai_services {

// Writes go to the table itself, except a change of record `panne`, refused
// with "Écriture refusée".
class TPersistanceEnPanne : public TImplemente<TObjetInterfacable, IPersistanceXi> {
 public:
  TPersistanceEnPanne(TXiClientServeur_* table, uint32_t panne) : FTable(table), FPanne(panne) {}
  uint32_t Creer(const void* r) override { return FTable->Inserer(r); }
  void Modifier(uint32_t n, const void* r) override {
    if (n == FPanne) throw Exception("Écriture refusée");
    FTable->Remplacer(n, r);
  }
  void Supprimer(uint32_t n) override { FTable->Supprimer(n); }
  void SupprimerNumeros(std::span<const uint32_t> n) override { FTable->SupprimerNumeros(n); }
  void GetNom(std::string& nom) override { nom = "panne"; }

 private:
  TXiClientServeur_* FTable;
  uint32_t FPanne;
};

// The storage set on the table for a scope, the table's own given back.
class TGardePersistance {
 public:
  TGardePersistance(TXiClientServeur_* table, IPersistanceXi* persistance) : FTable(table) {
    FTable->GetPersistance(FAncienne);
    FTable->SetPersistance(persistance);
  }
  ~TGardePersistance() { FTable->SetPersistance(FAncienne.get()); }
  TGardePersistance(const TGardePersistance&) = delete;
  TGardePersistance& operator=(const TGardePersistance&) = delete;

 private:
  TXiClientServeur_* FTable;
  Intf<IPersistanceXi> FAncienne;
};

}  // namespace kc::essai_services
