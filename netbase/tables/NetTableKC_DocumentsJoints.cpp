// "DOJ", "RDJ", "FIM", "RAPPORTDIMPORT", "SOURCEIMPORTAUTO".
#include "netbase/tables/NetTableKC_DocumentsJoints.h"

#include "netbase/tables/DeclarationTableKC.h"

#include "model/FichiersExternes.h"
#include "model/Ressources.h"

namespace kc {

namespace {

// The column names must stay equal to the strings used in TNetDocumentJoint::RemplirStructureSQL.
// IDENTPROFESSEUR points to TXiRessource, as teachers are kept among the resources.
const TDescriptionSQL kSQLDocument{"KAL_DOCUMENTJOINT",
                                           {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                            {"IDENTPROFESSEUR", TypeColonneSQL::Reference, 0, true},
                                            {"IDENTFICHIEREXTERNE", TypeColonneSQL::Reference, 0, true},
                                            {"PATHORIGINALSURCLIENT", TypeColonneSQL::Chaine, 255}},
                                           "PK_KAL_DOCUMENTJOINT",
                                           {{"FK_DOCUMENTJOINTPROFESSEUR", "IDENTPROFESSEUR", "TXiRessource"},
                                            {"FK_DOCUMENTJOINTFICHIEREXT", "IDENTFICHIEREXTERNE", "TXiFichierExterne"}},
                                           {}};

// The index covers the content first, then the document, so it serves a search by content alone as
// well as by the pair.
const TDescriptionSQL kSQLRelationDocumentsJoints{"KAL_REL_DOCUMENTJOINT",
                                                  {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                                   {"IDENTPROGRAMMECONTENU", TypeColonneSQL::Reference, 0, true},
                                                   {"IDENTDOCUMENTJOINT", TypeColonneSQL::Reference, 0, true}},
                                                  "PK_KAL_REL_DOCUMENTJOINT",
                                                  {{"FK_RELDOCJOINTPROGRCONT", "IDENTPROGRAMMECONTENU", "TXiProgrammeContenu"},
                                                   {"FK_RELDOCJOINTDOCJOINT", "IDENTDOCUMENTJOINT", "TXiDocumentJoint"}},
                                                  {{"IX_KAL_REL_DOCUMENTJOINT", {"IDENTPROGRAMMECONTENU", "IDENTDOCUMENTJOINT"}, true}}};

// The index puts the genre before the name: formats are ordered by genre, then by name within a
// genre.
const TDescriptionSQL kSQLFormat{"KAL_FORMATIMPRESSION",
                                       {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                        {"NOMFORMAT", TypeColonneSQL::Chaine, 50, true},
                                        {"GENREFORMAT", TypeColonneSQL::Cardinal, 0, true},
                                        {"IDENTFICHIEREXTERNE", TypeColonneSQL::Reference},
                                        {"DATEMODIFICATION", TypeColonneSQL::Date}},
                                       "PK_KAL_FORMATIMPRESSION",
                                       {{"FK_FORMATIMPRFICHIEREXTERNE", "IDENTFICHIEREXTERNE", "TXiFichierExterne"}},
                                       {{"IX_KAL_FORMATIMPRESSION", {"GENREFORMAT", "NOMFORMAT"}, true}}};

// The first versions of the shared tables by the product that wrote the base.
std::map<uint32_t, TypeVersion> VersionsParProduit(const TypeVersion& autres, const TypeVersion& carnelis) {
  return {{PNV_OSTRANE, autres}, {PNV_VESPRA, autres}, {PNV_CARNELIS, carnelis}, {PNV_KC, TypeVersion{10, 0, 0, 0}}};
}

}  // namespace

// --- attached documents

Intf<IResultat> TNetDocumentJoint::EnregistrementVersArticle(const TypeNetDocumentJoint& f, TypeDocumentJoint& a,
                                                             TypeNetCommande) {
  // Fields are copied one by one here, so a field added to the record must be added by hand in
  // both directions. Both lookups write to the same `e`, and the second runs even if the first has
  // reported a problem.
  Intf<IResultat> e;
  a.Ident = f.Ident;
  // The record's teacher identifier is looked up among the resources and becomes a resource number
  // in the article.
  a.NumeroRessource = ResoudreReference(TableKC<TXiRessource>(FBaseXiKC), f.IdentProfesseur, true, FXi, e);
  a.NumeroFichierExterne = ResoudreReference(TableKC<TXiFichierExterne>(FBaseXiKC), f.IdentFichierExterne, true, FXi, e);
  a.PathOriginalSurClient = f.PathOriginalSurClient;
  return e;
}

// Turns the article's numbers back into identifiers, with the same two tables as the reading side;
// the two directions must keep using the same tables or a saved reference would come back as
// another article.
Intf<IResultat> TNetDocumentJoint::ArticleVersEnregistrement(const TypeDocumentJoint& a, TypeNetDocumentJoint& f,
                                                             TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.IdentProfesseur = ResoudreReferenceNumero(TableKC<TXiRessource>(FBaseXiKC), a.NumeroRessource, true, FXi, e);
  f.IdentFichierExterne =
      ResoudreReferenceNumero(TableKC<TXiFichierExterne>(FBaseXiKC), a.NumeroFichierExterne, true, FXi, e);
  f.PathOriginalSurClient = a.PathOriginalSurClient;
  return e;
}

bool TNetDocumentJoint::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLDocument, structures, s);
}

// `enregistrement` must be a TypeNetDocumentJoint. The references are exported as the identifiers
// held in the record, not as article numbers.
void TNetDocumentJoint::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetDocumentJoint*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTPROFESSEUR", f.IdentProfesseur);
  RemplirColonne(s, "IDENTFICHIEREXTERNE", f.IdentFichierExterne);
  RemplirColonne(s, "PATHORIGINALSURCLIENT", f.PathOriginalSurClient);
}

// The helper receives the tag, the article class and the first version; no older reader or
// converter is added here, unlike for "DEVOIR".
TDeclarationTable TInstanciateurDocumentJoint::Declaration() {
  return DeclarationTable<TNetDocumentJoint>("DOJ", typeid(TXiDocumentJoint), TypeVersion{7, 0, 0, 0});
}

// --- links to the programme contents

Intf<IResultat> TNetRelationDocumentJoint::EnregistrementVersArticle(const TypeNetRelationDocumentJoint& f,
                                                                     TypeRelationDocumentJoint& a, TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  a.NumeroProgrammeContenu =
      ResoudreReference(TableKC<TXiProgrammeContenu>(FBaseXiKC), f.IdentProgrammeContenu, true, FXi, e);
  // The lookup goes to the table that "DOJ" fills, so a link depends on its document being there.
  a.NumeroDocumentJoint = ResoudreReference(TableKC<TXiDocumentJoint>(FBaseXiKC), f.IdentDocumentJoint, true, FXi, e);
  return e;
}

// Writes the identifiers of both ends of the link. Neither lookup stops the method: the record is
// filled to the end and `e` carries what they reported.
Intf<IResultat> TNetRelationDocumentJoint::ArticleVersEnregistrement(const TypeRelationDocumentJoint& a,
                                                                     TypeNetRelationDocumentJoint& f, TypeNetCommande,
                                                                     uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.IdentProgrammeContenu =
      ResoudreReferenceNumero(TableKC<TXiProgrammeContenu>(FBaseXiKC), a.NumeroProgrammeContenu, true, FXi, e);
  f.IdentDocumentJoint =
      ResoudreReferenceNumero(TableKC<TXiDocumentJoint>(FBaseXiKC), a.NumeroDocumentJoint, true, FXi, e);
  return e;
}

bool TNetRelationDocumentJoint::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                     TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLRelationDocumentsJoints, structures, s);
}

// Expects a TypeNetRelationDocumentJoint; these three names must match the columns of
// kSQLRelationDocumentsJoints.
void TNetRelationDocumentJoint::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetRelationDocumentJoint*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTPROGRAMMECONTENU", f.IdentProgrammeContenu);
  RemplirColonne(s, "IDENTDOCUMENTJOINT", f.IdentDocumentJoint);
}

TDeclarationTable TInstanciateurRelationDocumentJoint::Declaration() {
  return DeclarationTable<TNetRelationDocumentJoint>("RDJ", typeid(TXiRelationDocumentJoint), TypeVersion{7, 0, 0, 0});
}

// --- print formats

TypeGenreFormatImpression GenreFormatImpressionLu(uint32_t stocke) {
  // The stored value is unsigned, so the upper bound is the only one to test. GFI_FormatPerso
  // itself is accepted; a genre added after it in the enumeration would be refused until this
  // bound is moved.
  if (stocke > static_cast<uint32_t>(TypeGenreFormatImpression::GFI_FormatPerso))
    throw EExceptionDeserialisationArticle(
        Format("Valeur hors bornes TypeGenreFormatImpression (%d)", {static_cast<int64_t>(stocke)}));
  return static_cast<TypeGenreFormatImpression>(stocke);
}

Intf<IResultat> TNetFormatImpression::EnregistrementVersArticle(const TypeNetFormatImpression& f,
                                                                TypeFormatImpression& a, TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  a.NomDuFormat = f.NomDuFormat;
  // A bad genre leaves by exception, not through `e`. By then the identifier and the name are
  // already in the article, so the caller must not use it as a complete one.
  a.GenreFormat = GenreFormatImpressionLu(f.GenreFormat);
  a.NumeroFichierExterne = ResoudreReference(TableKC<TXiFichierExterne>(FBaseXiKC), f.IdentFichierExterne, true, FXi, e);
  a.DateModification = f.DateModification;
  return e;
}

Intf<IResultat> TNetFormatImpression::ArticleVersEnregistrement(const TypeFormatImpression& a,
                                                                TypeNetFormatImpression& f, TypeNetCommande,
                                                                uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.NomDuFormat = a.NomDuFormat;
  // No bound is tested on writing; the check is made when the value is read back.
  f.GenreFormat = static_cast<uint32_t>(a.GenreFormat);
  f.IdentFichierExterne =
      ResoudreReferenceNumero(TableKC<TXiFichierExterne>(FBaseXiKC), a.NumeroFichierExterne, true, FXi, e);
  f.DateModification = a.DateModification;
  return e;
}

bool TNetFormatImpression::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLFormat, structures, s);
}

// Expects a TypeNetFormatImpression. GENREFORMAT is exported as the stored number, without passing
// through GenreFormatImpressionLu.
void TNetFormatImpression::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetFormatImpression*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "NOMFORMAT", f.NomDuFormat);
  RemplirColonne(s, "GENREFORMAT", f.GenreFormat);
  RemplirColonne(s, "IDENTFICHIEREXTERNE", f.IdentFichierExterne);
  RemplirColonne(s, "DATEMODIFICATION", f.DateModification);
}

TDeclarationTable TInstanciateurFormatImpression::Declaration() {
  return DeclarationTable<TNetFormatImpression>("FIM", typeid(TXiFormatImpression), TypeVersion{8, 0, 0, 0});
}

// --- import reports

Intf<IResultat> TNetRapportDImport::EnregistrementVersArticle(const TypeNetRapportDImport& f, TypeRapportDImport& a,
                                                              TypeNetCommande) {
  Intf<IResultat> e;
  // Copies the fields that have the same name on both sides; the stored file is left out because
  // it is IdentFichierExterne in the record and NumeroFichierExterne in the article.
  CopierChampsHomonymes(f, a);
  // The table is reached from FBaseXi, not FBaseXiKC as in the classes above: this class derives
  // from TNetXiTransType, the base used here for the shared tables.
  a.NumeroFichierExterne = ResoudreReference(TableKC<TXiFichierExterne>(FBaseXi), f.IdentFichierExterne, true, FXi, e);
  return e;
}

// After the copy by name, the file number is turned back into its identifier, the one field that
// needs a lookup.
Intf<IResultat> TNetRapportDImport::ArticleVersEnregistrement(const TypeRapportDImport& a, TypeNetRapportDImport& f,
                                                              TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  CopierChampsHomonymes(a, f);
  f.IdentFichierExterne =
      ResoudreReferenceNumero(TableKC<TXiFichierExterne>(FBaseXi), a.NumeroFichierExterne, true, FXi, e);
  return e;
}

TDeclarationTable TInstanciateurRapportDImport::Declaration() {
  // The empty TypeVersion gives no real first version; the map set on the next line holds one for
  // each product.
  TDeclarationTable d = DeclarationTable<TNetRapportDImport>("RAPPORTDIMPORT", typeid(TXiRapportDImport), TypeVersion{});
  d.PremiereVersionParProduit = VersionsParProduit(TypeVersion{20, 0, 0, 0}, TypeVersion{20, 0, 0, 0});
  return d;
}

// --- sources of automatic imports

Intf<IResultat> TNetSourceImportAuto::EnregistrementVersArticle(const TypeNetSourceImportAuto& f,
                                                                TypeSourceImportAuto& a, TypeNetCommande c) {
  // The base class does the copying and its result is returned unchanged, whatever it holds.
  Intf<IResultat> e = TNetXiTransCopie::EnregistrementVersArticle(f, a, c);
  // The record has no field for these two, so the copy can't set them. Without the reset, an
  // article object used before could keep the count and the error text of an earlier import.
  a.LignesOK = 0;
  a.CauseErreur.clear();
  return e;
}

TDeclarationTable TInstanciateurSourceImportAuto::Declaration() {
  TDeclarationTable d =
      DeclarationTable<TNetSourceImportAuto>("SOURCEIMPORTAUTO", typeid(TXiSourceImportAuto), TypeVersion{});
  d.PremiereVersionParProduit = VersionsParProduit(TypeVersion{21, 0, 0, 0}, TypeVersion{22, 0, 0, 0});
  return d;
}

}  // namespace kc
