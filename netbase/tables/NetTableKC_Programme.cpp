// "PRO", "CTN", "RELATIONPROGRAMMERESSOURCE", "URL" and
// "RELATIONURLPROGRAMMECONTENU".
#include "netbase/tables/NetTableKC_Programme.h"

namespace kc {

namespace {

// ESTDEPLOYE is a column of the record alone: the article has no counterpart that the conversions
// below read or set. The foreign key names its target by the model class, TXiRessource, not by an
// SQL table name.
const TDescriptionSQL kSQLProgramme{"KAL_PROGRAMME",
                                             {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                              {"NOM", TypeColonneSQL::Chaine, 40, true},
                                              {"IDENTRESSOURCE", TypeColonneSQL::Reference, 0, true},
                                              {"ESTDEPLOYE", TypeColonneSQL::Boolean}},
                                             "PK_KAL_PROGRAMME",
                                             {{"FK_PROGRAMMERESSOURCE", "IDENTRESSOURCE", "TXiRessource"}},
                                             {{"IX_KAL_PROGRAMME", {"NOM", "IDENTRESSOURCE"}, true}}};

// NBSEANCE, NOORDRE and DELAI are plain integers copied from the record; IDENTPROGRAMME is the
// only reference, and it ties each content to its programme.
const TDescriptionSQL kSQLContenu{"KAL_PROGRAMMECONTENU",
                                         {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                          {"IDENTPROGRAMME", TypeColonneSQL::Reference, 0, true},
                                          {"NOM", TypeColonneSQL::Chaine, 40, true},
                                          {"DESCRIPTION", TypeColonneSQL::Chaine, 80},
                                          {"NBSEANCE", TypeColonneSQL::Integer},
                                          {"NOORDRE", TypeColonneSQL::Integer},
                                          {"DELAI", TypeColonneSQL::Integer}},
                                         "PK_KAL_PROGRAMMECONTENU",
                                         {{"FK_PROGRAMMECONTENUPROGRAMME", "IDENTPROGRAMME", "TXiProgramme"}},
                                         {{"IX_KAL_PROGRAMMECONTENU", {"NOM", "IDENTPROGRAMME"}, false}}};

// IDENTMATIERE is the one reference declared without the final true, in line with the conversions,
// which pass the subject as optional. IDENTRPR is a Cardinal with no foreign key, as its value is
// carried over without being resolved in a table.
const TDescriptionSQL kSQLRelationProgramme{
    "KAL_REL_PROGRAMMERESSOURCE",
    {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
     {"IDENTPROGRAMME", TypeColonneSQL::Reference, 0, true},
     {"IDENTMATIERE", TypeColonneSQL::Reference},
     {"IDENTRESSOURCE", TypeColonneSQL::Reference, 0, true},
     {"IDENTRPR", TypeColonneSQL::Cardinal}},
    "PK_KAL_RELPROGRAMMERESSOURCE",
    {{"FK_RELPROGRAMMERESSPROGRAMME", "IDENTPROGRAMME", "TXiProgramme"},
     {"FK_RELPROGRAMMERESSMATIERE", "IDENTMATIERE", "TXiMatiere"},
     {"FK_RELPROGRAMMERESSRESSOURCE", "IDENTRESSOURCE", "TXiRessource"}},
    {{"IX_KAL_RELPRGRRESSETMATIERE", {"IDENTPROGRAMME", "IDENTMATIERE", "IDENTRPR", "IDENTRESSOURCE"}, true}}};

// Builds the declaration shared by the five tables below; T is the class that handles the current
// format. Only the address of xi is kept, which is sound for a typeid result, as that object lives
// until the program ends. A table with older formats adds its Anciens to the returned value, as
// the contents do.
template <class T>
TDeclarationTable Declaration(const char* tag, const std::type_info& xi, TypeVersion premiere) {
  TDeclarationTable d;
  d.Tag = tag;
  d.ClasseXi = &xi;
  d.Courant = FabriqueNetXi<T>();
  d.PremiereVersion = std::move(premiere);
  return d;
}

}  // namespace

// Turns the file's resource ident into the article number used in memory. The resource is passed
// as required, and the result handed back is whatever that resolution put in e. EstDeploye is not
// carried into the article.
Intf<IResultat> TNetProgramme::EnregistrementVersArticle(const TypeNetProgramme& f, TypeProgramme& a,
                                                         TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  a.Nom = f.Nom;
  a.NoRessource = ResoudreReference(TableKC<TXiRessource>(FBaseXiKC), f.IdentRessource, true, FXi, e);
  return e;
}

// The reverse of the reading: the resource's article number becomes its ident again, with the same
// required flag.
Intf<IResultat> TNetProgramme::ArticleVersEnregistrement(const TypeProgramme& a, TypeNetProgramme& f,
                                                         TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.Nom = a.Nom;
  f.IdentRessource = ResoudreReferenceNumero(TableKC<TXiRessource>(FBaseXiKC), a.NoRessource, true, FXi, e);
  // The article holds no such state, so the record gets a fixed value; a true read from a file
  // therefore comes back as false once the programme is written again.
  f.EstDeploye = false;
  return e;
}

bool TNetProgramme::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLProgramme, structures, s);
}

void TNetProgramme::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetProgramme*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "NOM", f.Nom);
  RemplirColonne(s, "IDENTRESSOURCE", f.IdentRessource);
  RemplirColonne(s, "ESTDEPLOYE", f.EstDeploye);
}

// All fields but the programme are copied as they are. The programme is held in memory as an
// article number, which has no meaning in a file, so its ident is written instead; it is passed as
// required.
Intf<IResultat> TNetProgrammeContenu::ArticleVersEnregistrement(const TypeProgrammeContenu& a,
                                                                TypeNetProgrammeContenu& f, TypeNetCommande,
                                                                uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.Nom = a.Nom;
  f.Description = a.Description;
  f.NbSeance = a.NbSeance;
  f.NoOrdre = a.NoOrdre;
  f.Delai = a.Delai;
  f.IdentProgramme = ResoudreReferenceNumero(TableKC<TXiProgramme>(FBaseXiKC), a.NoProgramme, true, FXi, e);
  return e;
}

bool TNetProgrammeContenu::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLContenu, structures, s);
}

void TNetProgrammeContenu::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  // The cast relies on the caller passing the record type of this same table; another type would
  // be read as if it were this one.
  const auto& f = *static_cast<const TypeNetProgrammeContenu*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTPROGRAMME", f.IdentProgramme);
  RemplirColonne(s, "NOM", f.Nom);
  RemplirColonne(s, "DESCRIPTION", f.Description);
  RemplirColonne(s, "NBSEANCE", f.NbSeance);
  RemplirColonne(s, "NOORDRE", f.NoOrdre);
  RemplirColonne(s, "DELAI", f.Delai);
}

// Resolves three references into one shared result, so a problem with the programme does not keep
// the subject and the resource from being resolved. Programme and resource are required, while the
// subject is optional: a relation can link a resource to a programme without naming one.
Intf<IResultat> TNetRelationProgrammeRessource::EnregistrementVersArticle(const TypeNetRelationProgrammeRessource& f,
                                                                          TypeRelationProgrammeRessource& a,
                                                                          TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  // Copied unchanged in both directions: unlike its neighbours, this ident is not translated into
  // an article number.
  a.IdentRPR = f.IdentRPR;
  a.NumeroProgramme = ResoudreReference(TableKC<TXiProgramme>(FBaseXiKC), f.IdentProgramme, true, FXi, e);
  a.NumeroMatiere = ResoudreReference(TableKC<TXiMatiere>(FBaseXiKC), f.IdentMatiere, false, FXi, e);
  a.NumeroRessource = ResoudreReference(TableKC<TXiRessource>(FBaseXiKC), f.IdentRessource, true, FXi, e);
  return e;
}

// The required and optional flags must stay the same as in the reading above, or a relation
// accepted from a file could be reported when it is written back.
Intf<IResultat> TNetRelationProgrammeRessource::ArticleVersEnregistrement(const TypeRelationProgrammeRessource& a,
                                                                          TypeNetRelationProgrammeRessource& f,
                                                                          TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.IdentRPR = a.IdentRPR;
  f.IdentProgramme = ResoudreReferenceNumero(TableKC<TXiProgramme>(FBaseXiKC), a.NumeroProgramme, true, FXi, e);
  f.IdentMatiere = ResoudreReferenceNumero(TableKC<TXiMatiere>(FBaseXiKC), a.NumeroMatiere, false, FXi, e);
  f.IdentRessource = ResoudreReferenceNumero(TableKC<TXiRessource>(FBaseXiKC), a.NumeroRessource, true, FXi, e);
  return e;
}

bool TNetRelationProgrammeRessource::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                          TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLRelationProgramme, structures, s);
}

void TNetRelationProgrammeRessource::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetRelationProgrammeRessource*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTPROGRAMME", f.IdentProgramme);
  RemplirColonne(s, "IDENTMATIERE", f.IdentMatiere);
  RemplirColonne(s, "IDENTRESSOURCE", f.IdentRessource);
  RemplirColonne(s, "IDENTRPR", f.IdentRPR);
}

// Both ends of the link are required, since a relation between a content and a URL means nothing
// with one of them absent. Each ident is looked up in its table during this call, so the contents
// and URLs it names have to be there by then.
Intf<IResultat> TNetRelationURLProgrammeContenu::EnregistrementVersArticle(const TypeNetRelationURLProgrammeContenu& f,
                                                                           TypeRelationURLProgrammeContenu& a,
                                                                           TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  a.NumeroProgrammeContenu =
      ResoudreReference(TableKC<TXiProgrammeContenu>(FBaseXiKC), f.IdentProgrammeContenu, true, FXi, e);
  a.NumeroURL = ResoudreReference(TableKC<TXiURL>(FBaseXiKC), f.IdentURL, true, FXi, e);
  return e;
}

// Writes the idents of both ends, resolved from their article numbers, with any error gathered in
// the result.
Intf<IResultat> TNetRelationURLProgrammeContenu::ArticleVersEnregistrement(const TypeRelationURLProgrammeContenu& a,
                                                                           TypeNetRelationURLProgrammeContenu& f,
                                                                           TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.IdentProgrammeContenu =
      ResoudreReferenceNumero(TableKC<TXiProgrammeContenu>(FBaseXiKC), a.NumeroProgrammeContenu, true, FXi, e);
  f.IdentURL = ResoudreReferenceNumero(TableKC<TXiURL>(FBaseXiKC), a.NumeroURL, true, FXi, e);
  return e;
}

TNetXi* TInstanciateurProgramme::Instancier(TNetBaseTrans& base) {
  return kc::Instancier(base, Declaration<TNetProgramme>("PRO", typeid(TXiProgramme), TypeVersion{7, 0, 0, 0}));
}

// The only table here with an older format: a content from a 7.0 to 11.x file goes through
// TNetProgrammeContenuAvant12_0_0, and one from 12.0.0 on through the current class. The null
// entry means that no action follows the reading of an old record.
TNetXi* TInstanciateurProgrammeContenu::Instancier(TNetBaseTrans& base) {
  TDeclarationTable d =
      Declaration<TNetProgrammeContenu>("CTN", typeid(TXiProgrammeContenu), TypeVersion{7, 0, 0, 0});
  d.Anciens = {{TypeVersion{12, 0, 0}, FabriqueNetXi<TNetProgrammeContenuAvant12_0_0>(), nullptr}};
  return kc::Instancier(base, d);
}

// Declared from the same version as the programmes, whose idents its records refer to.
TNetXi* TInstanciateurRelationProgrammeRessource::Instancier(TNetBaseTrans& base) {
  return kc::Instancier(base, Declaration<TNetRelationProgrammeRessource>(
                                  "RELATIONPROGRAMMERESSOURCE", typeid(TXiRelationProgrammeRessource),
                                  TypeVersion{7, 0, 0, 0}));
}

TNetXi* TInstanciateurURL::Instancier(TNetBaseTrans& base) {
  return kc::Instancier(base, Declaration<TNetURL>("URL", typeid(TXiURL), TypeVersion{12, 0, 0, 0}));
}

// Must not start earlier than the URL table, as each record refers to a URL; both are declared
// from 12.0.0.0.
TNetXi* TInstanciateurRelationURLProgrammeContenu::Instancier(TNetBaseTrans& base) {
  return kc::Instancier(base, Declaration<TNetRelationURLProgrammeContenu>(
                                  "RELATIONURLPROGRAMMECONTENU", typeid(TXiRelationURLProgrammeContenu),
                                  TypeVersion{12, 0, 0, 0}));
}

}  // namespace kc
