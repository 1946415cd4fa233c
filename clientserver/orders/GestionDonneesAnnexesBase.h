#pragma once
// TGestionDonneesAnnexesBase: the annex data of the calls to a base's
// services, as a list of proxies hands it to its peer. It speaks the
// client-server interface (texts) over the base's own manager
// (netbase::IGestionDonneesAnnexes: the simulation marker, the transaction a
// received call runs in). Nothing of it travels; read back, it binds itself
// to the reading context's "BaseXi", so on a client it follows the client's
// copy (a simulation there sends "SIMULATION") and on the serving side it
// opens the served call's transaction on the served base.

#include <string>

#include "clientserver/orders/ProxiesServices.h"
#include "netbase/SerialisateursArticles.h"

namespace kc {

class TGestionDonneesAnnexesBase : public TImplemente<TObjetSerialisable, IGestionDonneesAnnexes> {
  KC_CLASSE(TGestionDonneesAnnexesBase, TObjetSerialisable)

 public:
  explicit TGestionDonneesAnnexesBase(bool libererSurDerniereRef = true);
  // Over `base` (not owned; must outlive it).
  explicit TGestionDonneesAnnexesBase(TBaseXi* base);

  std::string GetDonneesAnnexes() override;
  Intf<IInterface> AppliquerDonneesAnnexes(const std::string& annexes) override;
  void TerminerTransaction(const Intf<IInterface>& jeton, bool succes) override;
  void Serialiser(IFormatter*, TypeClasseFormatSerialisation) override {}
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

  TBaseXi* BaseXi() const { return FGestion ? FGestion->BaseXi() : nullptr; }

 private:
  TGestionDonneesAnnexesBaseXi& Gestion();
  // Owned through its reference.
  TGestionDonneesAnnexesBaseXi* FGestion = nullptr;
  Intf<netbase::IGestionDonneesAnnexes> FGarde;
};

void InitialiserUnitesGestionDonneesAnnexesBase();

}  // namespace kc
