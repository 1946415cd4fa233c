// "LIBELLEMATIERECURSUS".
#include "netbase/tables/NetTableKC_LibelleMatiereCursus.h"

namespace kc {

namespace {
// Holds just the identifier and a label of 50 characters. Both lists at the end are empty: no
// foreign key and no index, so the export does not index labels here as it does for the other
// label tables.
const TDescriptionSQL kSQLLibelleMatiereCursus{"KAL_LIBELLEMATIERECURSUS",
                                               {{"IDENT", TypeColonneSQL::Cardinal, 0, true}, {"LIBELLE", TypeColonneSQL::Chaine, 50}},
                                               "PK_KAL_LIBELLEMATIERECURSUS",
                                               {},
                                               {}};
}  // namespace

bool TNetLibelleMatiereCursus::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                    TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLLibelleMatiereCursus, structures, s);
}

void TNetLibelleMatiereCursus::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  // The cast expects the current record. The older one has the same first two fields but is a
  // separate type, and must not be passed here.
  const auto& f = *static_cast<const TypeNetLibelleMatiereCursus*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "LIBELLE", f.Libelle);
}

// Copies the two fields that still exist in the model. The credits in f.ECTS are left unread on
// purpose, since the article has no use for them, and null reports nothing about the loss.
Intf<IResultat> TNetLibelleMatiereCursusAvant12_0_0::EnregistrementVersArticle(
    const TypeNetLibelleMatiereCursusAvant12_0_0& f, TypeLibelleMatiereCursus& a, TypeNetCommande) {
  a.Ident = f.Ident;
  a.Libelle = f.Libelle;
  return nullptr;
}

TDeclarationTable TInstanciateurLibelleMatiereCursus::Declaration() {
  TDeclarationTable d;
  d.Tag = "LIBELLEMATIERECURSUS";
  d.ClasseXi = &typeid(TXiLibelleMatiereCursus);
  d.Courant = FabriqueNetXi<TNetLibelleMatiereCursus>();
  // Four numbers: a file of 12.0.0 is still read with the older record.
  d.Anciens = {{TypeVersion{12, 0, 0, 0}, FabriqueNetXi<TNetLibelleMatiereCursusAvant12_0_0>(), nullptr}};
  d.PremiereVersion = TypeVersion{8, 0, 0, 0};
  return d;
}

}  // namespace kc
