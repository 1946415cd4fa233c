// "RELATIONSERVICENOTATIONMODULENOTATION".
#include "netbase/tables/NetTableKC_RelationServiceNotationModuleNotation.h"

namespace kc {

namespace {
// Two of the three references lead to the service table, one for the service itself and one for
// its parent. IDENTSERVICEPERE and ORDRE lack the final true of the other columns; for the parent
// this fits a relation at the top level, which has none.
const TDescriptionSQL kSQLRelationServiceNotationModuleNotation{"KAL_REL_SERVICENOTATIONMODULENOTATION",
                           {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                            {"IDENTSERVICENOTATION", TypeColonneSQL::Reference, 0, true},
                            {"IDENTMODULENOTATION", TypeColonneSQL::Reference, 0, true},
                            {"IDENTSERVICEPERE", TypeColonneSQL::Reference},
                            {"ORDRE", TypeColonneSQL::Cardinal}},
                           "PK_KAL_REL_SERVICEMODULE",
                           {{"FK_REL_SERVICEMODULESERVICE", "IDENTSERVICENOTATION", "TXiServiceNotation"},
                            {"FK_REL_SERVICEMODULEMODULE", "IDENTMODULENOTATION", "TXiModuleNotation"},
                            {"FK_REL_SERVICEMODULESERVPERE", "IDENTSERVICEPERE", "TXiServiceNotation"}},
                           {}};
}  // namespace

Intf<IResultat> TNetRelationServiceNotationModuleNotation::EnregistrementVersArticle(
    const TypeNetRelationServiceNotationModuleNotation& f, TypeRelationServiceNotationModuleNotation& a,
    TypeNetCommande) {
  Intf<IResultat> e;
  // Fetched once and used for both the service and its parent, which are resolved in the same
  // table.
  auto* services = TableKC<TXiServiceNotation>(FBaseXiKC);
  a.Ident = f.Ident;
  a.NumeroServiceNotation = ResoudreReference(services, f.IdentServiceNotation, true, FXi, e);
  a.NumeroModuleNotation =
      ResoudreReference(TableKC<TXiModuleNotation>(FBaseXiKC), f.IdentModuleNotation, true, FXi, e);
  // The parent passes false where the service and the module pass true, because 0 is a normal
  // value here. A record with service 12, module 3 and parent 0 places service 12 at the top level
  // of module 3; parent 7 would place it under service 7.
  a.NumeroServicePere = ResoudreReference(services, f.IdentServicePere, false, FXi, e);
  a.Ordre = f.Ordre;
  return e;
}

Intf<IResultat> TNetRelationServiceNotationModuleNotation::ArticleVersEnregistrement(
    const TypeRelationServiceNotationModuleNotation& a, TypeNetRelationServiceNotationModuleNotation& f,
    TypeNetCommande, uint32_t) {
  // The three resolutions share this result, and all of them run before it is returned, so the
  // record is filled as far as possible even when one has something to report.
  Intf<IResultat> e;
  auto* services = TableKC<TXiServiceNotation>(FBaseXiKC);
  f.Ident = a.Ident;
  f.IdentServiceNotation = ResoudreReferenceNumero(services, a.NumeroServiceNotation, true, FXi, e);
  f.IdentModuleNotation =
      ResoudreReferenceNumero(TableKC<TXiModuleNotation>(FBaseXiKC), a.NumeroModuleNotation, true, FXi, e);
  // The false must match the reader's: a top-level relation has no parent number, and this is an
  // ordinary case for writing as well.
  f.IdentServicePere = ResoudreReferenceNumero(services, a.NumeroServicePere, false, FXi, e);
  f.Ordre = a.Ordre;
  return e;
}

bool TNetRelationServiceNotationModuleNotation::DeclarerStructureSQL(
    std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  // The kc:: prefix selects the free function; without it the call would find this member, whose
  // parameters do not fit.
  return kc::DeclarerStructureSQL(kSQLRelationServiceNotationModuleNotation, structures, s);
}

void TNetRelationServiceNotationModuleNotation::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  // The pointer must be to a file record of this table, since the cast checks nothing.
  const auto& f = *static_cast<const TypeNetRelationServiceNotationModuleNotation*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTSERVICENOTATION", f.IdentServiceNotation);
  RemplirColonne(s, "IDENTMODULENOTATION", f.IdentModuleNotation);
  // The ident is passed on as stored, so a top-level relation hands 0 to the column.
  RemplirColonne(s, "IDENTSERVICEPERE", f.IdentServicePere);
  RemplirColonne(s, "ORDRE", f.Ordre);
}

TDeclarationTable TInstanciateurRelationServiceNotationModuleNotation::Declaration() {
  TDeclarationTable d;
  d.Tag = "RELATIONSERVICENOTATIONMODULENOTATION";
  d.ClasseXi = &typeid(TXiRelationServiceNotationModuleNotation);
  d.Courant = FabriqueNetXi<TNetRelationServiceNotationModuleNotation>();
  // The table has a single layout, so no older readers are listed. A change to the record would
  // need an entry for the earlier form, as files already written keep it.
  d.PremiereVersion = TypeVersion{11, 0, 0, 0};
  return d;
}

}  // namespace kc
