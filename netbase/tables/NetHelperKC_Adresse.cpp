// Postal addresses between file records and data-model records.
#include "netbase/tables/NetHelperKC_Adresse.h"

#include "model/ListesReference.h"

namespace kc {

namespace {
// Converts postal addresses in both directions and exports the stored form to SQL. Each conversion
// first copies the fields that bear the same name on both sides, then resolves town, country and
// province one by one in their own tables. Table gives a null table when there is no base, and
// that null goes on to the resolver.
template <class T>
T* Table(TBaseXi* base) {
  return base ? base->GetTableFromType<T>() : nullptr;
}
}  // namespace

void TAdresseNetHelper::NetAdresseToAdresse(TBaseXi* base, TXiClientServeur_* xi, Intf<IResultat>& erreurs,
                                            TypeAdresse& adresse, const TypeNetAdresse& netAdresse) {
  CopierChampsHomonymes(netAdresse, adresse);
  // The last two arguments keep this required reference silent: a missing town gives 0 instead of
  // the report such a call makes without them.
  adresse.Ville = ResoudreReference(Table<TXiLieu>(base), netAdresse.IdentLieu, true, xi, erreurs, true, 0);
  adresse.NumeroPays = ResoudreReference(Table<TXiPays>(base), netAdresse.IdentPays, true, xi, erreurs, true, 0);
  adresse.NumeroProvince =
      ResoudreReference(Table<TXiProvince>(base), netAdresse.IdentProvince, true, xi, erreurs, true, 0);
}

void TAdresseNetHelper::AdresseToNetAdresse(TBaseXi* base, TXiClientServeur_* xi, Intf<IResultat>& erreurs,
                                            TypeNetAdresse& netAdresse, const TypeAdresse& adresse) {
  CopierChampsHomonymes(adresse, netAdresse);
  // The references are optional when writing, so an address without a town, country or province
  // can be stored.
  netAdresse.IdentLieu = ResoudreReferenceNumero(Table<TXiLieu>(base), adresse.Ville, false, xi, erreurs);
  netAdresse.IdentPays = ResoudreReferenceNumero(Table<TXiPays>(base), adresse.NumeroPays, false, xi, erreurs);
  netAdresse.IdentProvince =
      ResoudreReferenceNumero(Table<TXiProvince>(base), adresse.NumeroProvince, false, xi, erreurs);
}

void TAdresseNetHelper::RemplirColonnesSQL(TStructureTable& s, const TypeNetAdresse& a) {
  RemplirColonne(s, "ADRESSE1", a.Adresse1);
  RemplirColonne(s, "ADRESSE2", a.Adresse2);
  RemplirColonne(s, "ADRESSE3", a.Adresse3);
  RemplirColonne(s, "ADRESSE4", a.Adresse4);
  RemplirColonne(s, "CODEPOSTAL", a.CodePostal);
  // The three idents are exported as stored, without any lookup in their tables.
  RemplirColonne(s, "IDENTLIEU", a.IdentLieu);
  RemplirColonne(s, "IDENTPAYS", a.IdentPays);
  RemplirColonne(s, "IDENTPROVINCE", a.IdentProvince);
}

}  // namespace kc
