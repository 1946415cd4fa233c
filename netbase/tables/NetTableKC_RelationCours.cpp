// "RELATIONCOURS".
#include "netbase/tables/NetTableKC_RelationCours.h"

#include "netbase/ExceptionsNet.h"

namespace kc {

namespace {
const TDescriptionSQL kSQLRelationCours{"KAL_REL_COURS",
                           {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                            {"IDENTRESSOURCE", TypeColonneSQL::Reference, 0, true},
                            {"IDENTCOURS", TypeColonneSQL::Reference, 0, true},
                            {"DOMAINERELATION", TypeColonneSQL::Domaine},
                            {"NUMEROORDRE", TypeColonneSQL::Integer}},
                           "PK_KAL_REL_COURS",
                           {{"FK_REL_COURSRESSOURCE", "IDENTRESSOURCE", "TXiRessource"},
                            {"FK_REL_COURSCOURS", "IDENTCOURS", "TXiCours"}},
                           {}};

// A null base gives a null table, which is then passed on to the reference resolution.
TXiClientServeur_* Ressources(TBaseXi* base) { return base ? base->GetTableFromType<TXiRessource>() : nullptr; }

// A template because the current and the older records share these fields but are unrelated types.
// It does not set NumeroOrdre: each caller must do so afterwards.
template <class F>
Intf<IResultat> LireRelation(TBaseXi* base, TXiClientServeur_* source, const F& f, TypeRelationCours& a) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  a.NumeroRessource = ResoudreReference(Ressources(base), f.IdentRessource, true, source, e);
  a.NumeroCours = ResoudreReference(TableCoursDe(base), f.IdentCours, true, source, e);
  a.DomaineRelation = f.DomaineRelation;
  // Everything read from a file is marked as belonging to the base, which sets it apart from the
  // local relations that ArticleVersEnregistrement refuses to write.
  a.Persistance = TypePersistance::epBase;
  return e;
}
}  // namespace

// Defined outside the unnamed namespace because the header offers it to other units; LireRelation
// can call it earlier thanks to that declaration.
TXiClientServeur_* TableCoursDe(TBaseXi* base) { return base ? base->GetTableFromType<TXiCours>() : nullptr; }

Intf<IResultat> TNetRelationCours::EnregistrementVersArticle(const TypeNetRelationCours& f, TypeRelationCours& a,
                                                             TypeNetCommande) {
  Intf<IResultat> e = LireRelation(FBaseXiKC, FXi, f, a);
  a.NumeroOrdre = f.NumeroOrdre;
  return e;
}

Intf<IResultat> TNetRelationCours::ArticleVersEnregistrement(const TypeRelationCours& a, TypeNetRelationCours& f,
                                                             TypeNetCommande, uint32_t) {
  // Checked before anything is written to `f`, so a refused relation leaves the record untouched.
  // Callers must be ready for this exception, as it does not come back through the returned
  // result.
  if (a.Persistance == TypePersistance::epLocale) throw EExceptionSerialisationArticle("Relation cours locale");
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.IdentRessource = ResoudreReferenceNumero(Ressources(FBaseXiKC), a.NumeroRessource, true, FXi, e);
  f.IdentCours = ResoudreReferenceNumero(TableCoursDe(FBaseXiKC), a.NumeroCours, true, FXi, e);
  f.NumeroOrdre = a.NumeroOrdre;
  f.DomaineRelation = a.DomaineRelation;
  return e;
}

bool TNetRelationCours::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                             TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLRelationCours, structures, s);
}

// The pointer has to be a current TypeNetRelationCours, and the names must match those in
// kSQLRelationCours.
void TNetRelationCours::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetRelationCours*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTRESSOURCE", f.IdentRessource);
  RemplirColonne(s, "IDENTCOURS", f.IdentCours);
  RemplirColonne(s, "DOMAINERELATION", f.DomaineRelation);
  RemplirColonne(s, "NUMEROORDRE", f.NumeroOrdre);
}

Intf<IResultat> TNetRelationCoursAvant12_0_0::EnregistrementVersArticle(const TypeNetRelationCoursAvant12_0_0& f,
                                                                        TypeRelationCours& a, TypeNetCommande) {
  // Has to come first: the count below is looked up by the course and resource numbers that it
  // resolves.
  Intf<IResultat> e = LireRelation(FBaseXiKC, FXi, f, a);
  auto* relations = static_cast<TXiRelationCours*>(FXi);
  // The current relation is not counted yet, hence the + 1: the first of a pair gets 1, and after
  // two earlier ones the next gets 3. The rank therefore depends on reading order. Note that the
  // course is passed before the resource.
  a.NumeroOrdre = relations ? relations->NombreRelationsRessourceCours(a.NumeroCours, a.NumeroRessource) + 1 : 1;
  return e;
}

TDeclarationTable TInstanciateurRelationCours::Declaration() {
  TDeclarationTable d;
  d.Tag = "RELATIONCOURS";
  d.ClasseXi = &typeid(TXiRelationCours);
  d.Courant = FabriqueNetXi<TNetRelationCours>();
  // An 11.x file has its ranks computed by the older reader; from 12.0.0 on they are taken from
  // the record.
  d.Anciens = {{TypeVersion{12, 0, 0}, FabriqueNetXi<TNetRelationCoursAvant12_0_0>(), nullptr}};
  return d;
}

}  // namespace kc
