/*
 * Stands between two forms of the same data: callers pass annex data as text, the base's manager
 * takes byte vectors, and the annex calls here convert and forward. An object becomes usable
 * through Envelopper, which sets the counted reference and the typed pointer together, whether it
 * starts from a base, an existing manager or a read. Until then it is empty: annex calls raise,
 * while writing it does nothing.
 */
#include "clientserver/orders/GestionDonneesAnnexesBase.h"

#include "core/base/Exception.h"
#include "core/rpc/SerialisateurParametre.h"

namespace kc {

TGestionDonneesAnnexesBase::TGestionDonneesAnnexesBase(bool libererSurDerniereRef)
    : TImplemente(libererSurDerniereRef) {}

TGestionDonneesAnnexesBase::TGestionDonneesAnnexesBase(TBaseXi* base) : TImplemente(true) {
  Envelopper(Nouveau<TGestionDonneesAnnexesBaseXi>(base));
}

TGestionDonneesAnnexesBase::TGestionDonneesAnnexesBase(TGestionDonneesAnnexesBaseXi* gestion) : TImplemente(true) {
  Envelopper(gestion);
}

// The interface reference keeps the manager alive and the raw pointer gives its class. Assigning
// FGarde gives up the manager held before, so the old FGestion must not be used in between.
void TGestionDonneesAnnexesBase::Envelopper(TGestionDonneesAnnexesBaseXi* gestion) {
  FGarde = Intf<netbase::IGestionDonneesAnnexes>(static_cast<netbase::IGestionDonneesAnnexes*>(gestion));
  FGestion = gestion;
}

TGestionDonneesAnnexesBaseXi& TGestionDonneesAnnexesBase::GestionRequise() {
  if (!FGestion) throw Exception("Gestion des données annexes sans base");
  return *FGestion;
}

std::string TGestionDonneesAnnexesBase::GetDonneesAnnexes() {
  // Bytes are copied one for one, zeros included, so the text need not be printable.
  const std::vector<uint8_t> o = GestionRequise().GetDonneesAnnexes();
  return std::string(o.begin(), o.end());
}

Intf<IInterface> TGestionDonneesAnnexesBase::AppliquerDonneesAnnexes(const std::string& annexes) {
  Intf<IInterface> jeton;
  GestionRequise().AppliquerDonneesAnnexes(std::vector<uint8_t>(annexes.begin(), annexes.end()), jeton);
  return jeton;
}

void TGestionDonneesAnnexesBase::TerminerTransaction(const Intf<IInterface>& jeton, bool succes) {
  GestionRequise().TerminerTransaction(jeton.get(), succes);
}

Intf<IMetaInfoClasse> TGestionDonneesAnnexesBase::GetMetaInfoClasse() {
  return TObjetSerialisable::GarantirMetaInfoClasse<TGestionDonneesAnnexesBaseXi>();
}

void TGestionDonneesAnnexesBase::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  if (FGestion) FGestion->Serialiser(formateur, format);
}

void TGestionDonneesAnnexesBase::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  auto* gestion = Nouveau<TGestionDonneesAnnexesBaseXi>();
  Envelopper(gestion);
  // The manager is already wrapped, so it has an owner if reading raises.
  gestion->Deserialiser(formateur, format);
}

Intf<IInterface> EnvelopperGestionDonneesAnnexesLue(const Intf<IInterface>& lu) {
  Intf<netbase::IGestionDonneesAnnexes> base = lu ? lu.Query<netbase::IGestionDonneesAnnexes>() : nullptr;
  // Another implementation of the interface yields null here, because the wrapper needs the
  // concrete class.
  auto* gestion = base ? dynamic_cast<TGestionDonneesAnnexesBaseXi*>(base.get()) : nullptr;
  if (!gestion) return nullptr;
  return Intf<IInterface>(static_cast<IGestionDonneesAnnexes*>(Nouveau<TGestionDonneesAnnexesBase>(gestion)));
}

void InitialiserUnitesGestionDonneesAnnexesBase() {
  DeclarerSerialisateursArticles();
  DeclarerAdaptateurInterface(IGestionDonneesAnnexes::IID, &EnvelopperGestionDonneesAnnexesLue);
}

}  // namespace kc
