// "RELATIONRESSOURCESERVICENOTATION".
#include "netbase/tables/NetTableKC_RelationRessourceServiceNotation.h"

namespace kc {

namespace {
// ESTCOORDINATEUR stays in the table although the current record has no such field, so
// RemplirStructureSQL gives it no value. Both references point to their target table through a
// foreign key, and the column names must match the strings used when the row is filled.
const TDescriptionSQL kSQLRelationRessourceServiceNotation{"KAL_REL_RESSOURCESERVICENOTATION",
                           {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                            {"IDENTSERVICENOTATION", TypeColonneSQL::Reference, 0, true},
                            {"IDENTRESSOURCE", TypeColonneSQL::Reference, 0, true},
                            {"ESTCOORDINATEUR", TypeColonneSQL::Boolean}},
                           "PK_KAL_REL_RESSOURCESERVICENOT",
                           {{"FK_REL_RESSERVNOTSERVICE", "IDENTSERVICENOTATION", "TXiServiceNotation"},
                            {"FK_REL_RESSERVNOTRESSOURCE", "IDENTRESSOURCE", "TXiRessource"}},
                           {}};

// The two references, the same in both readers.
Intf<IResultat> LireReferences(TBaseXi* base, TXiClientServeur_* source, uint32_t identService,
                               uint32_t identRessource, TypeRelationRessourceServiceNotation& a) {
  // One result is handed to both resolutions, so the caller gets a single outcome for the two
  // references and the second is attempted whatever the first gave.
  Intf<IResultat> e;
  // The file stores idents, the article stores numbers within the target table. Ident 41 in the
  // file may well be article number 3 in memory, so the two must not be mixed.
  a.NumeroServiceNotation = ResoudreReference(TableKC<TXiServiceNotation>(base), identService, true, source, e);
  a.NumeroRessource = ResoudreReference(TableKC<TXiRessource>(base), identRessource, true, source, e);
  return e;
}
}  // namespace

// The command is ignored: a created and a modified article are filled the same way, since the file
// record supplies the ident and both references.
Intf<IResultat> TNetRelationRessourceServiceNotation::EnregistrementVersArticle(
    const TypeNetRelationRessourceServiceNotation& f, TypeRelationRessourceServiceNotation& a, TypeNetCommande) {
  a.Ident = f.Ident;
  return LireReferences(FBaseXiKC, FXi, f.IdentServiceNotation, f.IdentRessource, a);
}

// The reverse path: numbers become idents again, because a number has meaning only inside the
// loaded table. The references to resolve must match those of LireReferences, or a written file
// would not read back to the same links.
Intf<IResultat> TNetRelationRessourceServiceNotation::ArticleVersEnregistrement(
    const TypeRelationRessourceServiceNotation& a, TypeNetRelationRessourceServiceNotation& f, TypeNetCommande,
    uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.IdentServiceNotation =
      ResoudreReferenceNumero(TableKC<TXiServiceNotation>(FBaseXiKC), a.NumeroServiceNotation, true, FXi, e);
  f.IdentRessource = ResoudreReferenceNumero(TableKC<TXiRessource>(FBaseXiKC), a.NumeroRessource, true, FXi, e);
  return e;
}

bool TNetRelationRessourceServiceNotation::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                                TStructureTable& s) {
  // Qualified with kc::, since the member of the same name hides the free function that does the
  // work.
  return kc::DeclarerStructureSQL(kSQLRelationRessourceServiceNotation, structures, s);
}

void TNetRelationRessourceServiceNotation::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  // The pointer is untyped, so the caller must pass a current record. A record of the older layout
  // is a different, unrelated struct and must not come through here.
  const auto& f = *static_cast<const TypeNetRelationRessourceServiceNotation*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTSERVICENOTATION", f.IdentServiceNotation);
  RemplirColonne(s, "IDENTRESSOURCE", f.IdentRessource);
}

Intf<IResultat> TNetRelationRessourceServiceNotationAvant12_0_0::EnregistrementVersArticle(
    const TypeNetRelationRessourceServiceNotationAvant12_0_0& f, TypeRelationRessourceServiceNotation& a,
    TypeNetCommande) {
  // The older record differs by its coordinator flag, which has no place in the article and is not
  // copied. The references follow the same path as in the current reader.
  a.Ident = f.Ident;
  return LireReferences(FBaseXiKC, FXi, f.IdentServiceNotation, f.IdentRessource, a);
}

TDeclarationTable TInstanciateurRelationRessourceServiceNotation::Declaration() {
  TDeclarationTable d;
  d.Tag = "RELATIONRESSOURCESERVICENOTATION";
  d.ClasseXi = &typeid(TXiRelationRessourceServiceNotation);
  d.Courant = FabriqueNetXi<TNetRelationRessourceServiceNotation>();
  d.Anciens = {{TypeVersion{12, 0, 0}, FabriqueNetXi<TNetRelationRessourceServiceNotationAvant12_0_0>(), nullptr}};
  d.PremiereVersion = TypeVersion{11, 0, 0, 0};
  return d;
}

}  // namespace kc
