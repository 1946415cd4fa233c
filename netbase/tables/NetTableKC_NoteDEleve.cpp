// "NOTEDELEVE".
#include "netbase/tables/NetTableKC_NoteDEleve.h"

#include "model/ArithmetiqueNotes.h"

namespace kc {

namespace {
// NOTE is a real number here although the record keeps the mark in 16 bits; RemplirStructureSQL
// converts it. The foreign keys name the in-memory classes TXiEleve and TXiDevoir, not SQL tables.
const TDescriptionSQL kSQLNoteDEleve{"KAL_NOTEDELEVE",
                                     {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                      {"NOTE", TypeColonneSQL::Double},
                                      {"IDENTELEVE", TypeColonneSQL::Reference, 0, true},
                                      {"IDENTDEVOIR", TypeColonneSQL::Reference, 0, true}},
                                     "PK_KAL_NOTEDELEVE",
                                     {{"FK_NOTEDELEVEELEVE", "IDENTELEVE", "TXiEleve"},
                                      {"FK_NOTEDELEVEDEVOIR", "IDENTDEVOIR", "TXiDevoir"}},
                                     {}};
}  // namespace

// Turns the two stored idents into row numbers of the current base. Both lookups are made whatever
// the first one gives, and they share the result that is returned, null if neither sets it.
Intf<IResultat> TNetNoteDEleve::EnregistrementVersArticle(const TypeNetNoteDEleve& f, TypeNoteDEleve& a,
                                                          TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  a.Note = f.Note;
  a.NumeroEleve = ResoudreReference(TableKC<TXiEleve>(FBaseXiKC), f.IdentEleve, true, FXi, e);
  a.NumeroDevoir = ResoudreReference(TableKC<TXiDevoir>(FBaseXiKC), f.IdentDevoir, true, FXi, e);
  return e;
}

// Mirrors the reading, from row numbers back to idents, with both links still required. The mark
// keeps its 16-bit form, so a code survives the round trip.
Intf<IResultat> TNetNoteDEleve::ArticleVersEnregistrement(const TypeNoteDEleve& a, TypeNetNoteDEleve& f,
                                                          TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.Note = a.Note;
  f.IdentEleve = ResoudreReferenceNumero(TableKC<TXiEleve>(FBaseXiKC), a.NumeroEleve, true, FXi, e);
  f.IdentDevoir = ResoudreReferenceNumero(TableKC<TXiDevoir>(FBaseXiKC), a.NumeroDevoir, true, FXi, e);
  return e;
}

bool TNetNoteDEleve::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLNoteDEleve, structures, s);
}

void TNetNoteDEleve::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetNoteDEleve*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  // Since a code is exported as 0, the SQL column cannot tell it from a real mark of zero; the
  // record itself can.
  RemplirColonne(s, "NOTE", NoteEnReel(f.Note));
  RemplirColonne(s, "IDENTELEVE", f.IdentEleve);
  RemplirColonne(s, "IDENTDEVOIR", f.IdentDevoir);
}

TDeclarationTable TInstanciateurNoteDEleve::Declaration() {
  TDeclarationTable d;
  d.Tag = "NOTEDELEVE";
  d.ClasseXi = &typeid(TXiNoteDEleve);
  d.Courant = FabriqueNetXi<TNetNoteDEleve>();
  // No older layouts are declared, so TypeNetNoteDEleve is the one record used from this version
  // on.
  d.PremiereVersion = TypeVersion{11, 0, 0, 0};
  return d;
}

}  // namespace kc
