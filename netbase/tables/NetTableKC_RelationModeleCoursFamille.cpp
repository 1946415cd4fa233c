// "RELATIONMODELECOURSFAMILLE".
#include "netbase/tables/NetTableKC_RelationModeleCoursFamille.h"

#include "model/Familles.h"
#include "model/ModelesCours.h"

namespace kc {

namespace {
// The family column holds a sub-family: IDENTSOUSFAMILLE refers to TXiSousFamille, despite the
// table's name. The key names are written without the underscores of the table name, so they must
// be copied and not built from it. No index is described, so nothing here covers the model and
// sub-family pair.
const TDescriptionSQL kSQLRelationModeleCoursFamille{"KAL_REL_MODELECOURSFAMILLE",
                           {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                            {"IDENTMODELECOURS", TypeColonneSQL::Reference, 0, true},
                            {"IDENTSOUSFAMILLE", TypeColonneSQL::Reference, 0, true}},
                           "PK_KAL_RELMODELECOURSFAMILLE",
                           {{"FK_RELMODCOURSFAMMODELECOURS", "IDENTMODELECOURS", "TXiModeleCours"},
                            {"FK_RELMODCOURSFAMSOUSFAMILLE", "IDENTSOUSFAMILLE", "TXiSousFamille"}},
                           {}};
}  // namespace

// Resolves the course model and the sub-family, both required, and returns the shared result after
// trying both.
Intf<IResultat> TNetRelationModeleCoursFamille::EnregistrementVersArticle(const TypeNetRelationModeleCoursFamille& f,
                                                                          TypeRelationModeleCoursFamille& a,
                                                                          TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  a.NumeroModeleCours = ResoudreReference(TableKC<TXiModeleCours>(FBaseXiKC), f.IdentModeleCours, true, FXi, e);
  // This is the reference that can fail when another process reads the file. The call still passes
  // true, so the missing sub-family is reported and not taken for "none".
  a.NumeroSousFamille = ResoudreReference(TableKC<TXiSousFamille>(FBaseXiKC), f.IdentSousFamille, true, FXi, e);
  return e;
}

// Writes the Ident of both rows. The sub-family must be found in its table in memory, since its
// Ident is taken from there.
Intf<IResultat> TNetRelationModeleCoursFamille::ArticleVersEnregistrement(const TypeRelationModeleCoursFamille& a,
                                                                          TypeNetRelationModeleCoursFamille& f,
                                                                          TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.IdentModeleCours = ResoudreReferenceNumero(TableKC<TXiModeleCours>(FBaseXiKC), a.NumeroModeleCours, true, FXi, e);
  f.IdentSousFamille = ResoudreReferenceNumero(TableKC<TXiSousFamille>(FBaseXiKC), a.NumeroSousFamille, true, FXi, e);
  return e;
}

// Hands over the static description; the qualified call reaches the namespace function and not
// this member.
bool TNetRelationModeleCoursFamille::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                          TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLRelationModeleCoursFamille, structures, s);
}

// Works on a record already converted, so ArticleVersEnregistrement must have filled the Idents
// first. The cast relies on the caller passing this table's own record type.
void TNetRelationModeleCoursFamille::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetRelationModeleCoursFamille*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTMODELECOURS", f.IdentModeleCours);
  RemplirColonne(s, "IDENTSOUSFAMILLE", f.IdentSousFamille);
}

// Builds the declaration by value, with the tag, the model class and the factory for the table
// class.
TDeclarationTable TInstanciateurRelationModeleCoursFamille::Declaration() {
  TDeclarationTable d;
  d.Tag = "RELATIONMODELECOURSFAMILLE";
  d.ClasseXi = &typeid(TXiRelationModeleCoursFamille);
  d.Courant = FabriqueNetXi<TNetRelationModeleCoursFamille>();
  // The link is part of the file from this version on.
  d.PremiereVersion = TypeVersion{8, 0, 0, 0};
  return d;
}

}  // namespace kc
