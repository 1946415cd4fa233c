#pragma once
// What the operations read of a data-model root (TBaseXiKC), as IRacineSvcW:
// the tables of keys, the user copies, the time grid and its hour labels,
// the first date, the currency of hourly costs and the hourly costs. Changes
// go through the base's business services (its proxy list): the
// configuration's currency, the creation of an hourly cost.

#include "webservice/RacineSvcW.h"

#include <cstdint>

namespace kc {

class TBaseXiKC;
enum TypeDevise : int32_t;

// Through the base's business services (false, 0 when the base has none).
bool ModifierDeviseCoutHoraireParService(TBaseXiKC& base, TypeDevise devise);
// The number of the hourly cost created.
uint32_t CreerCoutHoraireParService(TBaseXiKC& base, double montant);

// The data-model root behind a root of the operations; raises "Aucune base
// n'est publiée." when it is none or not a base's adapter, or is bound to
// no base.
TBaseXiKC& BaseXiKCDeRacineSvcW(IRacineSvcW* racine);

class TRacineSvcWBaseXiKC final : public IRacineSvcW {
 public:
  explicit TRacineSvcWBaseXiKC(TBaseXiKC* base = nullptr) : FBase(base) {}
  void Lier(TBaseXiKC* base) { FBase = base; }
  TBaseXiKC* Base() const { return FBase; }

  TXiClientServeur_* TableCles(TypeTableClesSvcW table) override;
  TXiCopieUtilisateur* CopiesUtilisateurs() override;
  int32_t PlacesParHeure() override;
  int32_t PlacesParJour() override;
  int32_t PlacesParSemaine() override;
  // A course that is not placed carries the number of places of the week.
  int32_t PlaceVide() override;
  int32_t RangJourDansLaGrille(int32_t jourKC) override;
  int32_t JourDeLaPlace(int32_t place) override;
  std::string LibelleHeure(int32_t placeDansJour, int32_t debutOuFin) override;
  TDateTime PremiereDate() override;
  int32_t DeviseCoutsHoraires() override;
  bool ModifierDeviseCoutsHoraires(int32_t devise) override;
  // The key text is the record's ident in decimal.
  bool ChercherCoutHoraire(double montant, std::string& cle) override;
  bool CreerCoutHoraire(double montant, std::string& cle) override;

 private:
  TBaseXiKC& Base_() const;
  TBaseXiKC* FBase;
};

}  // namespace kc
