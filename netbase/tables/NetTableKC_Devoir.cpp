// "DEVOIR".
#include "netbase/tables/NetTableKC_Devoir.h"

#include "model/ArithmetiqueNotes.h"
#include "model/ServicesNotation.h"

namespace kc {

namespace {
// RemplirStructureSQL fills these columns by the same name strings, so a column added, removed or
// renamed here needs the same change there. Foreign keys give their target as a class name, not as
// an SQL table name.
const TDescriptionSQL kSQLDevoir{"KAL_DEVOIR",
                                 {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                  {"IDENTSERVICENOTATION", TypeColonneSQL::Reference, 0, true},
                                  {"IDENTGENRENOTATION", TypeColonneSQL::Reference, 0, true},
                                  {"DATEDEVOIR", TypeColonneSQL::Date},
                                  {"COEFFICIENT", TypeColonneSQL::Double},
                                  {"VERROUILLE", TypeColonneSQL::Boolean},
                                  {"FACULTATIF", TypeColonneSQL::Boolean},
                                  {"BONUS", TypeColonneSQL::Boolean},
                                  {"COMMENTAIRE", TypeColonneSQL::Chaine, 255},
                                  {"BAREME", TypeColonneSQL::Double},
                                  {"RAMENERSUR20", TypeColonneSQL::Boolean},
                                  {"DATEPUBLICATION", TypeColonneSQL::Date}},
                                 "PK_KAL_DEVOIR",
                                 {{"FK_DEVOIRSERVICENOTATION", "IDENTSERVICENOTATION", "TXiServiceNotation"},
                                  {"FK_DEVOIRGENRENOTATION", "IDENTGENRENOTATION", "TXiGenreNotation"}},
                                 {}};

}  // namespace

// Fields of the same name are copied in one step. The references differ in name (Ident... in the
// record, Numero... in the article), so each needs its own lookup from identifier to number. Both
// lookups share `e`, which the caller gets back.
Intf<IResultat> TNetDevoir::EnregistrementVersArticle(const TypeNetDevoir& f, TypeDevoir& a, TypeNetCommande) {
  Intf<IResultat> e;
  CopierChampsHomonymes(f, a);
  a.NumeroServiceNotation = ResoudreReference(TableKC<TXiServiceNotation>(FBaseXiKC), f.IdentServiceNotation, true,
                                              FXi, e);
  a.NumeroGenreNotation = ResoudreReference(TableKC<TXiGenreNotation>(FBaseXiKC), f.IdentGenreNotation, true, FXi, e);
  return e;
}

// The reverse path: article numbers become the identifiers stored in the file. A new plain field
// with one name in both types needs no line here, but a new reference needs one in each direction.
Intf<IResultat> TNetDevoir::ArticleVersEnregistrement(const TypeDevoir& a, TypeNetDevoir& f, TypeNetCommande,
                                                      uint32_t) {
  Intf<IResultat> e;
  CopierChampsHomonymes(a, f);
  f.IdentServiceNotation = ResoudreReferenceNumero(TableKC<TXiServiceNotation>(FBaseXiKC), a.NumeroServiceNotation,
                                                   true, FXi, e);
  f.IdentGenreNotation = ResoudreReferenceNumero(TableKC<TXiGenreNotation>(FBaseXiKC), a.NumeroGenreNotation, true,
                                                 FXi, e);
  return e;
}

bool TNetDevoir::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  // The kc:: prefix is needed because the member of the same name hides the free function.
  return kc::DeclarerStructureSQL(kSQLDevoir, structures, s);
}

// The caller must pass a TypeNetDevoir: the cast from void checks nothing.
void TNetDevoir::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetDevoir*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTSERVICENOTATION", f.IdentServiceNotation);
  RemplirColonne(s, "IDENTGENRENOTATION", f.IdentGenreNotation);
  RemplirColonne(s, "DATEDEVOIR", f.DateDevoir);
  // The column is a Double while the record holds a fixed-point integer, so without the conversion
  // the scaled integer would be exported. BAREME follows the same rule.
  RemplirColonne(s, "COEFFICIENT", DecimalEnReel(f.Coefficient));
  RemplirColonne(s, "VERROUILLE", f.Verrouille);
  RemplirColonne(s, "FACULTATIF", f.Facultatif);
  RemplirColonne(s, "BONUS", f.Bonus);
  RemplirColonne(s, "COMMENTAIRE", f.Commentaire);
  RemplirColonne(s, "BAREME", DecimalEnReel(f.Bareme));
  RemplirColonne(s, "RAMENERSUR20", f.RamenerSur20);
  RemplirColonne(s, "DATEPUBLICATION", f.DatePublication);
}

Intf<IResultat> TNetDevoirAvant12_0_0::EnregistrementVersArticle(const TypeNetDevoirAvant12_0_0& f, TypeDevoir& a,
                                                                 TypeNetCommande) {
  Intf<IResultat> e;
  CopierChampsHomonymes(f, a);
  a.NumeroServiceNotation = ResoudreReference(TableKC<TXiServiceNotation>(FBaseXiKC), f.IdentServiceNotation, true,
                                              FXi, e);
  // The old record has no kind to look up; 0 stands until the converter runs after the table is
  // read.
  a.NumeroGenreNotation = 0;
  return e;
}

void TRenseignerGenreNotationDevoir::ConvertirPostTable() {
  if (!FBaseXiKC) return;
  // Kinds come before relations because a relation links a service to a kind. Both must exist
  // before GetGenreParDefaut is asked below.
  FBaseXiKC->CreerArticlesInitiaux(&typeid(TXiGenreNotation), false);
  FBaseXiKC->CreerArticlesInitiaux(&typeid(TXiRelationServiceNotationGenreNotation), false);
  auto* services = TableKC<TXiServiceNotation>(FBaseXiKC);
  auto* relations = TableKC<TXiRelationServiceNotationGenreNotation>(FBaseXiKC);
  auto* devoirs = TableKC<TXiDevoir>(FBaseXiKC);
  if (!services || !relations || !devoirs) return;
  for (uint32_t service : services->GetNumerosArticles()) {
    const uint32_t genre = relations->GetGenreParDefaut(service);
    for (uint32_t devoir : devoirs->GetDevoirsDuService(service)) {
      TypeDevoir d;
      // An assignment that can't be read is skipped and the rest still get their kind.
      if (!devoirs->LireArticle(devoir, d)) continue;
      // Only the kind changes: the whole article was read first, so Modifier writes the other
      // fields back as they were.
      d.NumeroGenreNotation = genre;
      devoirs->Modifier(devoir, d);
    }
  }
}

TDeclarationTable TInstanciateurDevoir::Declaration(TBaseXi* base, const TypeVersion& version) {
  TDeclarationTable d;
  d.Tag = "DEVOIR";
  d.ClasseXi = &typeid(TXiDevoir);
  d.Courant = FabriqueNetXi<TNetDevoir>();
  // Four numbers: a file of version 12.0.0 is still read by the older reader
  // (it gets no converter, being no older than 12.0.0).
  d.Anciens = {{TypeVersion{12, 0, 0, 0}, FabriqueNetXi<TNetDevoirAvant12_0_0>(), nullptr}};
  d.PremiereVersion = TypeVersion{11, 0, 0, 0};
  // Only a file that holds the table (from 11.0.0.0) and is older than
  // 12.0.0.
  if (version < TypeVersion{12, 0, 0} && !(version < d.PremiereVersion))
    d.Convertisseurs = [base](TDictionnaireConvertisseurs& c, bool) {
      // The lambda runs after Declaration has returned and holds `base` as a plain pointer, so the
      // base must still exist then.
      c.AjouterConvertisseurPostTable(
          TRenseignerGenreNotationDevoir::kNom,
          Intf<IInterface>(static_cast<IConvertisseurPostTable*>(Nouveau<TRenseignerGenreNotationDevoir>(base))),
          {&typeid(TXiDevoir)});
    };
  return d;
}

TNetXi* TInstanciateurDevoir::Instancier(TNetBaseTrans& base) {
  // The version of the records being read decides whether the converter is registered.
  return kc::Instancier(base, Declaration(base.BaseXi(), VersionEnregistrementsLus(base)));
}

}  // namespace kc
