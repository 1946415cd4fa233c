#include "clientserver/orders/GestionDonneesAnnexesBase.h"

#include "core/base/Exception.h"

namespace kc {

TGestionDonneesAnnexesBase::TGestionDonneesAnnexesBase(bool libererSurDerniereRef)
    : TImplemente(libererSurDerniereRef) {}

TGestionDonneesAnnexesBase::TGestionDonneesAnnexesBase(TBaseXi* base) : TImplemente(true) {
  FGestion = Nouveau<TGestionDonneesAnnexesBaseXi>(base);
  FGarde = Intf<netbase::IGestionDonneesAnnexes>(static_cast<netbase::IGestionDonneesAnnexes*>(FGestion));
}

TGestionDonneesAnnexesBaseXi& TGestionDonneesAnnexesBase::Gestion() {
  if (!FGestion) throw Exception("Gestion des données annexes sans base");
  return *FGestion;
}

std::string TGestionDonneesAnnexesBase::GetDonneesAnnexes() {
  const std::vector<uint8_t> o = Gestion().GetDonneesAnnexes();
  return std::string(o.begin(), o.end());
}

Intf<IInterface> TGestionDonneesAnnexesBase::AppliquerDonneesAnnexes(const std::string& annexes) {
  Intf<IInterface> jeton;
  Gestion().AppliquerDonneesAnnexes(std::vector<uint8_t>(annexes.begin(), annexes.end()), jeton);
  return jeton;
}

void TGestionDonneesAnnexesBase::TerminerTransaction(const Intf<IInterface>& jeton, bool succes) {
  Gestion().TerminerTransaction(jeton.get(), succes);
}

void TGestionDonneesAnnexesBase::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  auto* gestion = Nouveau<TGestionDonneesAnnexesBaseXi>();
  FGarde = Intf<netbase::IGestionDonneesAnnexes>(static_cast<netbase::IGestionDonneesAnnexes*>(gestion));
  FGestion = gestion;
  FGestion->Deserialiser(formateur, format);
}

void InitialiserUnitesGestionDonneesAnnexesBase() {
  TObjetSerialisable::GarantirMetaInfoClasse<TGestionDonneesAnnexesBase>();
}

}  // namespace kc
