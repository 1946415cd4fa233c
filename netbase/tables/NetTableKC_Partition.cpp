// "PARTITION" and "RELATIONRESSOURCEPARTITION".
#include "netbase/tables/NetTableKC_Partition.h"

namespace kc {

namespace {
// The class is a reference to TXiRessource, the same table the conversions below use for it. The
// index is on the name together with the class, not on the name alone.
const TDescriptionSQL kSQLPartition{"KAL_PARTITION",
                                             {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                              {"NOM", TypeColonneSQL::Chaine, 30},
                                              {"IDENTCLASSE", TypeColonneSQL::Reference, 0, true},
                                              {"COULEURPARTIES", TypeColonneSQL::Couleur}},
                                             "PK_KAL_PARTITION",
                                             {{"FK_PARTITIONRESSOURCE", "IDENTCLASSE", "TXiRessource"}},
                                             {{"IX_KAL_PARTITION", {"NOM", "IDENTCLASSE"}, true}}};
// Links a resource to a partition, with one foreign key for each end and an index on the pair. The
// key and index names shorten RESSOURCE to RESS, unlike the table name.
const TDescriptionSQL kSQLRelationPartition{"KAL_REL_RESSOURCEPARTITION",
                                            {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                             {"IDENTRESSOURCE", TypeColonneSQL::Reference, 0, true},
                                             {"IDENTPARTITION", TypeColonneSQL::Reference, 0, true}},
                                            "PK_KAL_REL_RESSPARTITION",
                                            {{"FK_REL_RESSPARTITIONRESS", "IDENTRESSOURCE", "TXiRessource"},
                                             {"FK_REL_RESSPARTITIONPART", "IDENTPARTITION", "TXiPartition"}},
                                            {{"IX_KAL_REL_RESSPARTITION", {"IDENTRESSOURCE", "IDENTPARTITION"}, true}}};
}  // namespace

// The name and the colour are copied; the class is looked up among the resources and becomes a row
// number. It is required, and the returned result carries what the lookup reports, or null.
Intf<IResultat> TNetPartition::EnregistrementVersArticle(const TypeNetPartition& f, TypePartition& a,
                                                         TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  a.Nom = f.Nom;
  a.CouleurParties = f.CouleurParties;
  a.NumeroClasse = ResoudreReference(TableKC<TXiRessource>(FBaseXiKC), f.IdentClasse, true, FXi, e);
  return e;
}

// The inverse of the reading: the class leaves as an ident, because row numbers belong to the base
// in memory and are not what the record stores.
Intf<IResultat> TNetPartition::ArticleVersEnregistrement(const TypePartition& a, TypeNetPartition& f,
                                                         TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.Nom = a.Nom;
  f.CouleurParties = a.CouleurParties;
  f.IdentClasse = ResoudreReferenceNumero(TableKC<TXiRessource>(FBaseXiKC), a.NumeroClasse, true, FXi, e);
  return e;
}

bool TNetPartition::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  // Qualified with kc:: to reach the free function, which the member being defined hides.
  return kc::DeclarerStructureSQL(kSQLPartition, structures, s);
}

// Works from the stored record, not from the article, so IDENTCLASSE receives an ident directly
// and no lookup is needed. The caller must pass a TypeNetPartition, as the cast cannot check it.
void TNetPartition::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetPartition*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "NOM", f.Nom);
  RemplirColonne(s, "IDENTCLASSE", f.IdentClasse);
  RemplirColonne(s, "COULEURPARTIES", f.CouleurParties);
}

// Sets no first version, unlike the relation table below, so that field keeps the default of
// TDeclarationTable.
TDeclarationTable TInstanciateurPartition::Declaration() {
  TDeclarationTable d;
  d.Tag = "PARTITION";
  d.ClasseXi = &typeid(TXiPartition);
  d.Courant = FabriqueNetXi<TNetPartition>();
  return d;
}

// Both ends of the link are required and come from different tables: the resource from
// TXiRessource, the partition from TXiPartition. Swapping the tables would still give numbers, but
// of unrelated rows.
Intf<IResultat> TNetRelationRessourcePartition::EnregistrementVersArticle(const TypeNetRelationRessourcePartition& f,
                                                                          TypeRelationRessourcePartition& a,
                                                                          TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  a.NumeroRessource = ResoudreReference(TableKC<TXiRessource>(FBaseXiKC), f.IdentRessource, true, FXi, e);
  // Runs even if the resource was not found, and reports into the same result.
  a.NumeroPartition = ResoudreReference(TableKC<TXiPartition>(FBaseXiKC), f.IdentPartition, true, FXi, e);
  return e;
}

// Translates both row numbers back to idents, with the same tables and the same required links as
// on reading.
Intf<IResultat> TNetRelationRessourcePartition::ArticleVersEnregistrement(const TypeRelationRessourcePartition& a,
                                                                          TypeNetRelationRessourcePartition& f,
                                                                          TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.IdentRessource = ResoudreReferenceNumero(TableKC<TXiRessource>(FBaseXiKC), a.NumeroRessource, true, FXi, e);
  f.IdentPartition = ResoudreReferenceNumero(TableKC<TXiPartition>(FBaseXiKC), a.NumeroPartition, true, FXi, e);
  return e;
}

bool TNetRelationRessourcePartition::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                          TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLRelationPartition, structures, s);
}

// The three keys must match the column names of kSQLRelationPartition. The pointer has to be a
// TypeNetRelationRessourcePartition; both references are already idents in it and are written as
// they are.
void TNetRelationRessourcePartition::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetRelationRessourcePartition*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTRESSOURCE", f.IdentRessource);
  RemplirColonne(s, "IDENTPARTITION", f.IdentPartition);
}

TDeclarationTable TInstanciateurRelationRessourcePartition::Declaration() {
  TDeclarationTable d;
  d.Tag = "RELATIONRESSOURCEPARTITION";
  d.ClasseXi = &typeid(TXiRelationRessourcePartition);
  d.Courant = FabriqueNetXi<TNetRelationRessourcePartition>();
  d.PremiereVersion = TypeVersion{8, 0, 0, 0};
  return d;
}

}  // namespace kc
