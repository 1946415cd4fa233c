// "PONDERATION".
#include "netbase/tables/NetTableKC_Ponderation.h"

#include <limits>

#include "core/xi/Listes.h"
#include "model/services/Ponderations_idl.h"

namespace kc {

namespace {
const TDescriptionSQL kSQLPonderation{"KAL_PONDERATION",
                                      {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                       {"NUMERATEUR", TypeColonneSQL::Integer, 0, true},
                                       {"DENOMINATEUR", TypeColonneSQL::Integer, 0, true}},
                                      "PK_KAL_PONDERATION",
                                      {},
                                      {{"IX_KAL_PONDERATION", {"DENOMINATEUR", "NUMERATEUR"}, true}}};

// The fixed denominator of the old format: a stored Valeur of 36000 is the unit weighting.
constexpr uint32_t kDenominateurAvant10_0_0 = 36000;
}  // namespace

bool TNetPonderation::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLPonderation, structures, s);
}

void TNetPonderation::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetPonderation*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "NUMERATEUR", f.Numerateur);
  RemplirColonne(s, "DENOMINATEUR", f.Denominateur);
}

// The reduction comes before the range check, so a large value can still be accepted. 27000 gives
// 3/4; 3000000000, beyond the int32_t range, reduces to 250000/3 and passes; 4294967291 shares no
// factor with 36000 and is refused. The denominator can only shrink from 36000, so its cast needs
// no check.
Intf<IResultat> TNetPonderationAvant10_0_0::EnregistrementVersArticle(const TypeNetPonderationAvant10_0_0& f,
                                                                      TypePonderation& a, TypeNetCommande) {
  uint32_t numerateur = f.Valeur;
  uint32_t denominateur = kDenominateurAvant10_0_0;
  SimplifierFraction(numerateur, denominateur);
  if (numerateur > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
    throw EExceptionDeserialisationArticle(
        Format("Pondération hors limites : %d/%d", {static_cast<int64_t>(f.Valeur),
                                                     static_cast<int64_t>(kDenominateurAvant10_0_0)}));
  a.Ident = f.Ident;
  a.Numerateur = static_cast<int32_t>(numerateur);
  a.Denominateur = static_cast<int32_t>(denominateur);
  return nullptr;
}

// Looks the fraction up through the table's fraction index before turning to the service, so a
// weighting found there is not created again. The ident 0 in the search key is a placeholder.
uint32_t TGestionnaireArticlesInitiauxPonderation::GetOuCreerPonderation(bool consultationSeule, int32_t numerateur,
                                                                         int32_t denominateur) {
  auto* ponderations = TableKC<TXiPonderation>(FBaseXiKC);
  uint32_t numero = ponderations ? ponderations->FIndexFraction->ChercherNumero(
                                       TypePonderation{0, numerateur, denominateur})
                                 : 0;
  if (numero != 0 || consultationSeule) return numero;
  try {
    if (Intf<IServicePonderation> service = ServiceBase<IServicePonderation>(FBaseXiKC))
      service->CreerPonderation(numerateur, denominateur, numero);
  } catch (const std::exception&) {
    // The service may have written to numero before throwing; resetting it keeps the promise that
    // 0 means no weighting.
    numero = 0;
  }
  return numero;
}

void TGestionnaireArticlesInitiauxPonderation::CreerArticlesObligatoires(bool sansCreation) {
  auto* ponderations = TableKC<TXiPonderation>(FBaseXiKC);
  if (!ponderations) return;
  // sansCreation is passed on as consultationSeule: the unit weighting is then only looked up, and
  // 0 is recorded if it is not found.
  ponderations->SetPonderationInitiale(GetOuCreerPonderation(sansCreation, 60, 60));
}

// The list leaves out 60 because CreerArticlesObligatoires deals with 60/60. The returned numbers
// are ignored, so one refused fraction does not stop the following ones: after a refusal of 15/60,
// 20/60 is still tried.
void TGestionnaireArticlesInitiauxPonderation::CreerArticlesParDefaut(uint32_t nombreAvant) {
  if (nombreAvant != 0) return;
  for (int32_t numerateur : {0, 15, 20, 30, 40, 45, 75, 80, 90, 100, 105, 120})
    GetOuCreerPonderation(false, numerateur, 60);
}

TDeclarationTable TInstanciateurPonderation::Declaration() {
  TDeclarationTable d;
  d.Tag = "PONDERATION";
  d.ClasseXi = &typeid(TXiPonderation);
  d.Courant = FabriqueNetXi<TNetPonderation>();
  // Files below 10.0.0 hold a single value instead of a fraction and so need their own reader. The
  // null third entry means that no post-read action goes with it.
  d.Anciens = {{TypeVersion{10, 0, 0}, FabriqueNetXi<TNetPonderationAvant10_0_0>(), nullptr}};
  d.Gestionnaire = [](TBaseXi* b) {
    return Intf<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnaireArticlesInitiauxPonderation>(b));
  };
  return d;
}

}  // namespace kc
