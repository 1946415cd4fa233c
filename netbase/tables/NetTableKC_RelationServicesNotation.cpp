// "RELATIONSERVICENOTATION".
#include "netbase/tables/NetTableKC_RelationServicesNotation.h"

namespace kc {

namespace {
// Parent and child both refer to the service table, so each row joins two services. The table name
// is in mixed case, unlike the column names; those must match the strings in RemplirStructureSQL
// exactly.
const TDescriptionSQL kSQLRelationServicesNotation{"KAL_REL_ServiceNotation",
                           {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                            {"IDENTPERE", TypeColonneSQL::Reference, 0, true},
                            {"IDENTFILS", TypeColonneSQL::Reference, 0, true}},
                           "PK_KAL_REL_ServiceNotation",
                           {{"FK_REL_ServiceNotPere", "IDENTPERE", "TXiServiceNotation"},
                            {"FK_REL_ServiceNotFils", "IDENTFILS", "TXiServiceNotation"}},
                           {}};
}  // namespace

Intf<IResultat> TNetRelationServiceNotation::EnregistrementVersArticle(const TypeNetRelationServiceNotation& f,
                                                                       TypeRelationServicesNotation& a,
                                                                       TypeNetCommande) {
  Intf<IResultat> e;
  // Both ends are services, so one table pointer serves the two resolutions.
  auto* services = TableKC<TXiServiceNotation>(FBaseXiKC);
  a.Ident = f.Ident;
  // Both ends pass true, unlike the parent in the module relation: a pair exists only to join two
  // services, so neither end has a meaning for 0. Swapping the two fields would compile, as both
  // are plain numbers, but would reverse the hierarchy.
  a.NumeroPere = ResoudreReference(services, f.IdentPere, true, FXi, e);
  a.NumeroFils = ResoudreReference(services, f.IdentFils, true, FXi, e);
  return e;
}

Intf<IResultat> TNetRelationServiceNotation::ArticleVersEnregistrement(const TypeRelationServicesNotation& a,
                                                                       TypeNetRelationServiceNotation& f,
                                                                       TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  auto* services = TableKC<TXiServiceNotation>(FBaseXiKC);
  f.Ident = a.Ident;
  // Writes idents in place of numbers, in the same roles as the reader: if the parent has number 2
  // and ident 30, the record gets 30.
  f.IdentPere = ResoudreReferenceNumero(services, a.NumeroPere, true, FXi, e);
  f.IdentFils = ResoudreReferenceNumero(services, a.NumeroFils, true, FXi, e);
  return e;
}

bool TNetRelationServiceNotation::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                       TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLRelationServicesNotation, structures, s);
}

void TNetRelationServiceNotation::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  // Only a record of this exact type may arrive here, because a cast from void cannot detect
  // another one.
  const auto& f = *static_cast<const TypeNetRelationServiceNotation*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTPERE", f.IdentPere);
  RemplirColonne(s, "IDENTFILS", f.IdentFils);
}

TDeclarationTable TInstanciateurRelationServicesNotation::Declaration() {
  TDeclarationTable d;
  // The tag and the record type use the singular, while the model table and article type use the
  // plural. The names are close but not interchangeable.
  d.Tag = "RELATIONSERVICENOTATION";
  d.ClasseXi = &typeid(TXiRelationServicesNotation);
  d.Courant = FabriqueNetXi<TNetRelationServiceNotation>();
  d.PremiereVersion = TypeVersion{11, 0, 0, 0};
  return d;
}

}  // namespace kc
