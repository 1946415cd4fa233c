// "RELATIONLOGISTICIENSALLE".
#include "netbase/tables/NetTableKC_RelationLogisticienSalle.h"

namespace kc {

namespace {
// SQL shape of the link: table name, columns, primary key, foreign keys and indexes. The staff
// column is called IDENTAPPARITEUR although the field is IdentLogisticien. The foreign keys name
// their targets by model class, not by SQL table. The index list is empty, so no index on the
// staff and room pair is described.
const TDescriptionSQL kSQLRelationLogisticienSalle{"KAL_REL_APPARITEURSALLE",
                           {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                            {"IDENTAPPARITEUR", TypeColonneSQL::Reference},
                            {"IDENTSALLE", TypeColonneSQL::Reference}},
                           "PK_KAL_APPARITEURSALLE",
                           {{"FK_REL_APPARITEURSALLEAPP", "IDENTAPPARITEUR", "TXiPersonnel"},
                            {"FK_REL_APPARITEURSALLESALLE", "IDENTSALLE", "TXiRessource"}},
                           {}};
}  // namespace

// Resolves the staff member and the room, both required. The first is looked up among the staff,
// the second in the general resource table, so IdentSalle must be the Ident of a resource.
Intf<IResultat> TNetRelationLogisticienSalle::EnregistrementVersArticle(const TypeNetRelationLogisticienSalle& f,
                                                                        TypeRelationLogisticienSalle& a,
                                                                        TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  a.NumeroLogisticien = ResoudreReference(TableKC<TXiPersonnel>(FBaseXiKC), f.IdentLogisticien, true, FXi, e);
  a.NumeroSalle = ResoudreReference(TableKC<TXiRessource>(FBaseXiKC), f.IdentSalle, true, FXi, e);
  return e;
}

// Looks in the same two tables as the read, from number to Ident, so that a link written and read
// back points to the same rows.
Intf<IResultat> TNetRelationLogisticienSalle::ArticleVersEnregistrement(const TypeRelationLogisticienSalle& a,
                                                                        TypeNetRelationLogisticienSalle& f,
                                                                        TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.IdentLogisticien = ResoudreReferenceNumero(TableKC<TXiPersonnel>(FBaseXiKC), a.NumeroLogisticien, true, FXi, e);
  f.IdentSalle = ResoudreReferenceNumero(TableKC<TXiRessource>(FBaseXiKC), a.NumeroSalle, true, FXi, e);
  return e;
}

// Passes the constant description on with the caller's structures. The kc:: avoids the member's
// own name, which would hide the namespace function.
bool TNetRelationLogisticienSalle::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                        TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLRelationLogisticienSalle, structures, s);
}

// The record arrives untyped: the caller must pass a TypeNetRelationLogisticienSalle, as the cast
// cannot check it. The column names must match those in kSQLRelationLogisticienSalle.
void TNetRelationLogisticienSalle::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetRelationLogisticienSalle*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTAPPARITEUR", f.IdentLogisticien);
  RemplirColonne(s, "IDENTSALLE", f.IdentSalle);
}

TDeclarationTable TInstanciateurRelationLogisticienSalle::Declaration() {
  TDeclarationTable d;
  d.Tag = "RELATIONLOGISTICIENSALLE";
  // The address stays valid for the whole run, as type_info objects have static storage duration.
  d.ClasseXi = &typeid(TXiRelationLogisticienSalle);
  d.Courant = FabriqueNetXi<TNetRelationLogisticienSalle>();
  d.PremiereVersion = TypeVersion{10, 0, 0, 0};
  return d;
}

}  // namespace kc
