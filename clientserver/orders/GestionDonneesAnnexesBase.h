#pragma once
// TGestionDonneesAnnexesBase: the annex data of the calls to a base's
// services, as a list of proxies hands it to its peer. It speaks the
// client-server interface (texts) over the base's own manager
// (TGestionDonneesAnnexesBaseXi, netbase::IGestionDonneesAnnexes: the
// simulation marker, the transaction a received call runs in).
//
// What travels is that manager: its class name and nothing else. This class
// is never created by name: read back for the client-server interface, the
// manager binds itself to the reading context's "BaseXi" and the reader wraps
// it in a new TGestionDonneesAnnexesBase (the adapter that
// InitialiserUnitesGestionDonneesAnnexesBase declares). So on a client it
// follows the client's copy (a simulation there sends "SIMULATION") and on
// the serving side it opens the served call's transaction on the served base.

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
  // Over `gestion` (counted: kept while this object lives).
  explicit TGestionDonneesAnnexesBase(TGestionDonneesAnnexesBaseXi* gestion);

  std::string GetDonneesAnnexes() override;
  Intf<IInterface> AppliquerDonneesAnnexes(const std::string& annexes) override;
  void TerminerTransaction(const Intf<IInterface>& jeton, bool succes) override;
  // Written as the base's manager: its class entry and its fields.
  Intf<IMetaInfoClasse> GetMetaInfoClasse() override;
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

  TBaseXi* BaseXi() const { return FGestion ? FGestion->BaseXi() : nullptr; }
  TGestionDonneesAnnexesBaseXi* Gestion() const { return FGestion; }

 private:
  TGestionDonneesAnnexesBaseXi& GestionRequise();
  void Envelopper(TGestionDonneesAnnexesBaseXi* gestion);
  // Owned through its reference.
  TGestionDonneesAnnexesBaseXi* FGestion = nullptr;
  Intf<netbase::IGestionDonneesAnnexes> FGarde;
};

// The client-server annex data of an object read for that interface: a new
// TGestionDonneesAnnexesBase over a base's manager, null for anything else.
Intf<IInterface> EnvelopperGestionDonneesAnnexesLue(const Intf<IInterface>& lu);

// Declares the reading of the client-server annex data from the base's
// manager (the article serialisers' registration declares the manager's
// class).
void InitialiserUnitesGestionDonneesAnnexesBase();

}  // namespace kc
