// The curricula tables: owners and typologies that read as none without
// error, the credits older files kept on labels and subject links, the
// element of a subject link found by its genre both ways, the genre and the
// nature beyond their values refused, the minutes of older contributions,
// the period of an older enrolment and the module of an older course link,
// the required references reported with the article kept, and the SQL
// structures and texts.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/Cursus.h"
#include "netbase/tables/NetTableKC_ApportCursus.h"
#include "netbase/tables/NetTableKC_Cursus.h"
#include "netbase/tables/NetTableKC_LibelleMatiereCursus.h"
#include "netbase/tables/NetTableKC_MatiereCursus.h"
#include "netbase/tables/NetTableKC_PersonnalisationCursus.h"
#include "netbase/tables/NetTableKC_RelationCoursCursus.h"
#include "netbase/tables/NetTableKC_RelationCursusModule.h"
#include "netbase/tables/NetTableKC_RessourceCursus.h"
#include "tests/netbase/tables/ServicesTablesKCEssai.h"

using namespace kc;
using namespace essai_tables;

namespace essai_tables_cursus {

using GA = TypeGenreApport;
using NA = TypeNatureApport;

// A base of that version holding the references, with ways to make the
// curricula's articles directly in their tables.
struct TBaseCursus : TBaseTablesKC {
  // The base class is built first, so Xi already exists when CreerReferences fills it and R keeps
  // the numbers of the articles made.
  explicit TBaseCursus(const TypeVersion& version) : TBaseTablesKC(version, false), R(CreerReferences(*Xi)) {}

  // Returns the article's number in the data model, not its ident. A section of a file names
  // articles by ident, so a test passes this result through Ident before putting it in a record,
  // and compares it directly with the fields of the articles read.
  uint32_t NouveauCursus(const std::string& libelle) {
    TypeCursus c;
    Xi->Cursus->InitialiserArticle(c);
    c.Libelle = libelle;
    return Xi->Cursus->Creer(c);
  }
  // Label and code get the same text, so one argument is enough to tell the modules of a test
  // apart.
  uint32_t NouveauModule(const std::string& libelle) {
    TypeModule m;
    Xi->XiModule()->InitialiserArticle(m);
    m.Libelle = libelle;
    m.Code = libelle;
    return Xi->XiModule()->Creer(m);
  }
  uint32_t NouvelleMatiere(const std::string& libelle) {
    TypeMatiere m;
    Xi->Matieres->InitialiserArticle(m);
    m.Libelle = libelle;
    m.CodeMatiere = libelle;
    return Xi->Matieres->Creer(m);
  }
  // A course of the references' subject.
  uint32_t NouveauCours() {
    // The typology is looked up by name before it is made, so a second call on the same base
    // reuses "TD" instead of adding another of that name.
    TypeTypologieCours td{0, 0x0000FF, "TD"};
    uint32_t typologie = Xi->Typologies->GetTypologieParNom("TD");
    if (typologie == 0) typologie = Xi->Typologies->Creer(td);
    TypeCours c = CoursEssai(*Xi, R, 0);
    c.NumeroTypologie = typologie;
    return Xi->Cours->Creer(c);
  }
  // The module in the curriculum.
  void Contenir(uint32_t cursus, uint32_t module) {
    // Both arguments are numbers of the data model, as returned by NouveauCursus and
    // NouveauModule. Idents belong in the records of a section, not here.
    TypeRelationCursusModule r{0, cursus, module};
    Xi->CursusModules->Creer(r);
  }
  // The genre decides what element means: the number of a module for ApportModule, of a curriculum
  // for ApportCursus. The caller must keep the two in step. The link is made obligatory and
  // without label (0).
  uint32_t Lier(uint32_t matiere, GA genre, uint32_t element) {
    TypeMatiereCursus l{0, matiere, genre, element, NA::NA_Obligatoire, 0};
    return Xi->MatieresCursus->Creer(l);
  }
  template <class T>
  static uint32_t Ident(T* table, uint32_t numero) {
    // From the number used in memory to the ident used in files; Lu goes the other way. Mixing the
    // two can go unnoticed in a small base, where both may have the same small values.
    return table->IdentDeNumero(numero);
  }
  template <class T>
  static auto Lu(T* table, uint32_t ident) {
    // Two steps: the ident gives the number, the number gives the article. An ident that was not
    // read has the number 0, so tests of articles that might be missing assert the result before
    // looking into it.
    return table->Donnees(table->NumeroDeIdent(ident));
  }

  // Numbers of the reference articles (subject, class, user copy and so on); they too need Ident
  // before they go into a record.
  TReferences R;
};

// The columns, keys and indexes of a structure, as in the table-driven test.
std::string Decrire(const TStructureTable& s, std::string& cles, std::string& index) {
  // Builds one text for each part, so that a whole structure is compared in three checks. A column
  // gives "NAME:declaration;". The keys start with the primary key, or "-" without one, then "
  // KEY>TARGET TABLE" for each foreign key. An index gives "NAME(COL,COL,)" followed by "! " if
  // unique, by a space if not. Both output texts are overwritten, so a caller may reuse them.
  std::string colonnes;
  for (auto& c : s.FChamps) colonnes += c->FNom + ":" + c->GetDeclaration() + ";";
  cles = s.FContraintePK ? s.FContraintePK->FNom : std::string("-");
  for (auto& fk : s.FContraintesFK) cles += " " + fk->FNom + ">" + fk->FTableFK->FNomTable;
  index.clear();
  for (auto& i : s.FIndex) {
    index += i->FNom + "(";
    for (auto* c : i->FChamps) index += c->FNom + ",";
    index += i->FUnique ? ")! " : ") ";
  }
  return colonnes;
}


// Three owners are tried: the ident of a known user copy, 0 and 999, which matches no copy. The
// last two both give 0 and leave the report empty, and the rest of the record is still read, as
// the code "D" shows.
TEST(TablesCursus, OwnerZeroOrUnknownReadsAsNoneWithoutError) {
  TBaseCursus b(TypeVersion{12, 0, 0, 0});
  TNetXi* t = b.Instancier("CURSUS");
  const uint32_t copie = TBaseCursus::Ident(b.Xi->Copies, b.R.Copie);
  std::vector<TypeNetCursus> c = {{1, "Licence", "L", copie}, {2, "Master", "M", 0}, {3, "Doctorat", "D", 999}};
  EXPECT_EQ(Messages(LireSection(*t, SectionDe(c))), "");
  ASSERT_EQ(b.Xi->Cursus->GetNbArticles(), 3u);
  EXPECT_EQ(TBaseCursus::Lu(b.Xi->Cursus, 1)->Proprietaire, b.R.Copie);
  EXPECT_EQ(TBaseCursus::Lu(b.Xi->Cursus, 2)->Proprietaire, 0u);
  EXPECT_EQ(TBaseCursus::Lu(b.Xi->Cursus, 3)->Proprietaire, 0u);
  EXPECT_EQ(TBaseCursus::Lu(b.Xi->Cursus, 3)->Code, "D");
}

// The third value of each record, the credit, has no field to go to in the label read: only ident
// and text are carried over. The read must stay silent about what it drops.
TEST(TablesCursus, LabelsOfOlderFilesDropTheirCredits) {
  // 12.0.0 has three numbers: below the threshold 12.0.0.0.
  TBaseCursus b(TypeVersion{12, 0, 0});
  // The reader is checked before the section is built. The records below have the older layout, so
  // another reader would take their bytes for something else and the later failures would be
  // misleading.
  TNetXi* t = b.Instancier("LIBELLEMATIERECURSUS");
  ASSERT_EQ(t->ClassName(), "TNetLibelleMatiereCursusAvant12_0_0");
  std::vector<TypeNetLibelleMatiereCursusAvant12_0_0> l = {{4, "Option A", 6.0}, {5, "Option B", 3.5}};
  EXPECT_EQ(Messages(LireSection(*t, SectionDe(l))), "");
  ASSERT_EQ(b.Xi->LibellesCursus->GetNbArticles(), 2u);
  EXPECT_EQ(TBaseCursus::Lu(b.Xi->LibellesCursus, 4)->Libelle, "Option A");
  EXPECT_EQ(TBaseCursus::Lu(b.Xi->LibellesCursus, 5)->Libelle, "Option B");
}

// The older record ends with a credit that the link in memory does not keep. The checks are on
// what must survive: the subject, the element and the nature.
TEST(TablesCursus, SubjectLinksOfOlderFilesDropTheirCredits) {
  TBaseCursus b(TypeVersion{11, 9, 9, 9});
  TNetXi* t = b.Instancier("MATIERECURSUS");
  ASSERT_EQ(t->ClassName(), "TNetMatiereCursusAvant12_0_0");
  const uint32_t cursus = b.NouveauCursus("Licence");
  const uint32_t ic = TBaseCursus::Ident(b.Xi->Cursus, cursus);
  const uint32_t im = TBaseCursus::Ident(b.Xi->Matieres, b.R.Matiere);
  // A second subject keeps the two links distinct: the SQL index of this table is unique on genre,
  // element and subject, and both links have the same genre and element.
  const uint32_t autre = b.NouvelleMatiere("Physique");
  const uint32_t ia = TBaseCursus::Ident(b.Xi->Matieres, autre);
  // The values are ident, subject, genre, element, label, nature, credit. Genre 0 makes the
  // element a curriculum; nature 1 is read as NA_AuChoix and 0 as NA_Obligatoire; label 0 is none
  // and is not reported.
  std::vector<TypeNetMatiereCursusAvant12_0_0> l = {{7, im, 0, ic, 0, 1, 4.0}, {8, ia, 0, ic, 0, 0, 2.0}};
  EXPECT_EQ(Messages(LireSection(*t, SectionDe(l))), "");
  ASSERT_EQ(b.Xi->MatieresCursus->GetNbArticles(), 2u);
  const TypeMatiereCursus* premier = TBaseCursus::Lu(b.Xi->MatieresCursus, 7);
  EXPECT_EQ(premier->NumeroMatiere, b.R.Matiere);
  // The record held the curriculum's ident; the article read must hold its number.
  EXPECT_EQ(premier->NumeroElement, cursus);
  EXPECT_EQ(premier->Nature, NA::NA_AuChoix);
  const TypeMatiereCursus* second = TBaseCursus::Lu(b.Xi->MatieresCursus, 8);
  EXPECT_EQ(second->NumeroMatiere, autre);
  EXPECT_EQ(second->Nature, NA::NA_Obligatoire);
}

TEST(TablesCursus, ThresholdsOfThreeAndFourNumbers) {
  struct Cas {
    TypeVersion version;
    const char* libelles;
    const char* matieres;
  };
  const Cas cas[] = {
      {{12, 0, 0}, "TNetLibelleMatiereCursusAvant12_0_0", "TNetMatiereCursus"},
      {{12, 0, 0, 0}, "TNetLibelleMatiereCursus", "TNetMatiereCursus"},
      {{11, 9, 9, 9}, "TNetLibelleMatiereCursusAvant12_0_0", "TNetMatiereCursusAvant12_0_0"},
  };
  for (const Cas& c : cas) {
    // No section is read here, so the base is made without references: the class chosen for the
    // version is the whole result.
    TBaseTablesKC b(c.version, false);
    EXPECT_EQ(b.Instancier("LIBELLEMATIERECURSUS")->ClassName(), c.libelles) << c.version.EnChaine();
    EXPECT_EQ(b.Instancier("MATIERECURSUS")->ClassName(), c.matieres) << c.version.EnChaine();
  }
}

// The same ident can exist among modules and among curricula, so the genre must choose the table
// to search. Ident 3 exists here as a module but not as a curriculum, which makes a search in the
// wrong table visible.
TEST(TablesCursus, ElementOfASubjectLinkFoundInTheTableOfItsGenre) {
  TBaseCursus b(TypeVersion{12, 0, 0, 0});
  // Curricula of idents 1 and 2; modules of idents 1, 2 and 3.
  const uint32_t c1 = b.NouveauCursus("Licence");
  const uint32_t c2 = b.NouveauCursus("Master");
  b.NouveauModule("M1");
  b.NouveauModule("M2");
  const uint32_t m3 = b.NouveauModule("M3");
  // The section below uses the literal idents 2 and 3. These assertions stop the test if the
  // idents no longer follow the order of creation, since its cases would then mean something else.
  ASSERT_EQ(TBaseCursus::Ident(b.Xi->Cursus, c2), 2u);
  ASSERT_EQ(TBaseCursus::Ident(b.Xi->XiModule(), m3), 3u);
  (void)c1;
  const uint32_t im = TBaseCursus::Ident(b.Xi->Matieres, b.R.Matiere);
  TNetXi* t = b.Instancier("MATIERECURSUS");
  std::vector<TypeNetMatiereCursus> l = {
      {10, im, static_cast<uint8_t>(GA::ApportModule), 3, 0, 0},  // only a module has ident 3
      {11, im, static_cast<uint8_t>(GA::ApportCursus), 2, 0, 0},
      {12, im, static_cast<uint8_t>(GA::ApportCursus), 3, 0, 0},  // no curriculum of ident 3
  };
  const std::string rapport = Messages(LireSection(*t, SectionDe(l)));
  // Link 12 must be looked for among the curricula, where ident 3 is missing. Link 10 has the same
  // ident with the module genre and must cause no complaint, hence the check that TXiModule is
  // absent from the report.
  EXPECT_NE(rapport.find("Article inexistant TXiCursus - IDENT = 3"), std::string::npos) << rapport;
  EXPECT_EQ(rapport.find("TXiModule"), std::string::npos) << rapport;
  EXPECT_EQ(TBaseCursus::Lu(b.Xi->MatieresCursus, 10)->NumeroElement, m3);
  EXPECT_EQ(TBaseCursus::Lu(b.Xi->MatieresCursus, 11)->NumeroElement, c2);
  // The link without its curriculum is kept, its element empty.
  ASSERT_NE(b.Xi->MatieresCursus->NumeroDeIdent(12), 0u);
  EXPECT_EQ(TBaseCursus::Lu(b.Xi->MatieresCursus, 12)->NumeroElement, 0u);
  // Written and read into another base: a module's link writes the module's
  // ident, a curriculum's the curriculum's.
  b.Xi->MatieresCursus->SupprimerArticle(b.Xi->MatieresCursus->NumeroDeIdent(12));
  // The second base gets its curricula and modules in the same order, so the idents written by the
  // first one name the same articles. Link 12 has been removed, which leaves 10 and 11 in the
  // section.
  TBaseCursus c(TypeVersion{12, 0, 0, 0});
  c.NouveauCursus("Licence");
  const uint32_t c2bis = c.NouveauCursus("Master");
  c.NouveauModule("M1");
  c.NouveauModule("M2");
  const uint32_t m3bis = c.NouveauModule("M3");
  TNetXi* tc = c.Instancier("MATIERECURSUS");
  EXPECT_EQ(Messages(LireSection(*tc, EcrireSection(*t))), "");
  // Compared with the numbers of the second base, not of the first: only the ident travels through
  // the section, and the reader must resolve it again.
  EXPECT_EQ(TBaseCursus::Lu(c.Xi->MatieresCursus, 10)->NumeroElement, m3bis);
  EXPECT_EQ(TBaseCursus::Lu(c.Xi->MatieresCursus, 10)->GenreApport, GA::ApportModule);
  EXPECT_EQ(TBaseCursus::Lu(c.Xi->MatieresCursus, 11)->NumeroElement, c2bis);
}

// Genre and nature each accept 0 and 1. The cases take the first value past the end, 2, and larger
// ones, 255 and 9, with the other field within its range, so that each message has a single cause.
TEST(TablesCursus, GenreOrNatureBeyondTheirValuesRefusesTheArticle) {
  struct Cas {
    uint8_t genre, nature;
    const char* message;
  };
  const Cas cas[] = {{2, 0, "Genre d'apport inconnu : 2"}, {255, 1, "Genre d'apport inconnu : 255"},
                     {1, 2, "Nature d'apport inconnue : 2"}, {0, 9, "Nature d'apport inconnue : 9"}};
  for (const Cas& c : cas) {
    TBaseCursus b(TypeVersion{12, 0, 0, 0});
    const uint32_t cursus = b.NouveauCursus("Licence");
    const uint32_t ic = TBaseCursus::Ident(b.Xi->Cursus, cursus);
    const uint32_t im = TBaseCursus::Ident(b.Xi->Matieres, b.R.Matiere);
    TNetXi* t = b.Instancier("MATIERECURSUS");
    // The bad record comes first and a good one follows, to show that the refusal affects one
    // article and does not stop the read of the section.
    std::vector<TypeNetMatiereCursus> l = {{1, im, c.genre, ic, 0, c.nature}, {2, im, 0, ic, 0, 1}};
    // The expected text is searched for in the report rather than compared with it, so other
    // messages about the same record do not matter.
    const std::string rapport = Messages(LireSection(*t, SectionDe(l)));
    EXPECT_NE(rapport.find(c.message), std::string::npos) << rapport;
    // The refused article is left out; the next one is read.
    EXPECT_EQ(b.Xi->MatieresCursus->NumeroDeIdent(1), 0u) << c.message;
    // Exactly one article: the refused one leaves no empty entry behind.
    ASSERT_EQ(b.Xi->MatieresCursus->GetNbArticles(), 1u) << c.message;
    EXPECT_EQ(TBaseCursus::Lu(b.Xi->MatieresCursus, 2)->NumeroElement, cursus);
  }
}

// The same stored values are read at two versions. The older reader converts hundredths of an hour
// to minutes, value x 60 / 100: 75 gives 45, 150 gives 90, and 1 gives 0.6, rounded to 1. A
// negative value mirrors the positive one, so -1 gives -1 and not 0. The current reader keeps the
// value as it is.
TEST(TablesCursus, MinutesOfOlderContributions) {
  struct Cas {
    int32_t stocke, minutes;
  };
  // Hundredths of an hour, rounded half up, sign kept.
  const Cas cas[] = {{75, 45}, {1, 1}, {150, 90}, {0, 0}, {-75, -45}, {-1, -1}, {100, 60}};
  for (TypeVersion version : {TypeVersion{10, 5, 0, 0}, TypeVersion{11, 0, 0}}) {
    TBaseCursus b(version);
    const bool ancien = version < TypeVersion{11, 0, 0};
    const uint32_t cursus = b.NouveauCursus("Licence");
    TNetXi* t = b.Instancier("APPORTCURSUS");
    EXPECT_EQ(t->ClassName(), ancien ? "TNetApportCursusAvant11_0_0" : "TNetApportCursus");
    // One subject link per contribution, all without typology.
    std::vector<TypeNetApportCursus> a;
    std::vector<uint32_t> liens;
    uint32_t ident = 0;
    for (const Cas& c : cas) {
      // Each contribution gets a new subject, M0 to M6, and thus a link of its own. With typology
      // 0 throughout, contributions on a shared link would have the same pair of link and
      // typology, which the SQL index of the table holds unique.
      liens.push_back(b.Lier(b.NouvelleMatiere("M" + std::to_string(ident)), GA::ApportCursus, cursus));
      // The ident is raised before use, so the records are numbered 1 to 7 while the subject names
      // above start at 0. The link is given by ident, the typology is 0 and the stored quantity
      // comes last.
      a.push_back({++ident, TBaseCursus::Ident(b.Xi->MatieresCursus, liens.back()), 0, c.stocke});
    }
    EXPECT_EQ(Messages(LireSection(*t, SectionDe(a))), "");
    // Back to 0 so that the second walk through the cases meets the idents in the order in which
    // the first one gave them.
    ident = 0;
    for (const Cas& c : cas) {
      const TypeApportCursus* lu = TBaseCursus::Lu(b.Xi->ApportsCursus, ++ident);
      // Asserted because the next lines read through the pointer; a contribution not read would
      // otherwise crash the test instead of failing it.
      ASSERT_TRUE(lu) << c.stocke;
      EXPECT_EQ(lu->QuotiteMatiere, ancien ? c.minutes : c.stocke) << c.stocke << " " << version.EnChaine();
      // Idents start at 1 and the vector at 0, hence the shift by one.
      EXPECT_EQ(lu->NumeroMatiereCursus, liens[ident - 1]);
      EXPECT_EQ(lu->NumeroType, 0u);
    }
  }
}

// An unknown typology (999) is replaced by 0 in silence, and the contribution is kept. The link to
// the subject is treated differently: when that one is missing, the read reports it. The first
// record shows that a known typology is still resolved to its number.
TEST(TablesCursus, UnknownTypologyOfAContributionReadsAsNone) {
  TBaseCursus b(TypeVersion{12, 0, 0, 0});
  const uint32_t cursus = b.NouveauCursus("Licence");
  const uint32_t lien = b.Lier(b.R.Matiere, GA::ApportCursus, cursus);
  const uint32_t il = TBaseCursus::Ident(b.Xi->MatieresCursus, lien);
  TypeTypologieCours td{0, 0x0000FF, "TD"};
  const uint32_t typologie = b.Xi->Typologies->Creer(td);
  TNetXi* t = b.Instancier("APPORTCURSUS");
  std::vector<TypeNetApportCursus> a = {{1, il, TBaseCursus::Ident(b.Xi->Typologies, typologie), 30},
                                        {2, il, 999, 60}};
  EXPECT_EQ(Messages(LireSection(*t, SectionDe(a))), "");
  EXPECT_EQ(TBaseCursus::Lu(b.Xi->ApportsCursus, 1)->NumeroType, typologie);
  EXPECT_EQ(TBaseCursus::Lu(b.Xi->ApportsCursus, 2)->NumeroType, 0u);
}

// The older record has no ident of a period. It names a calendar and a rank in it, and the reader
// must turn that pair into the number of a period.
TEST(TablesCursus, PeriodOfAnOlderEnrolmentFoundByCalendarAndRank) {
  TBaseCursus b(TypeVersion{10, 9, 9, 9});
  TypeCalendrier cal;
  cal.Libelle = "Année";
  const uint32_t calendrier = b.Xi->Calendriers->Creer(cal);
  cal.Libelle = "Autre";
  const uint32_t autre = b.Xi->Calendriers->Creer(cal);
  // Indexed by rank, so places 1 and 2 are filled and place 0 stays 0.
  uint32_t periodes[3] = {};
  for (uint32_t ordre = 1; ordre <= 2; ++ordre) {
    TypePeriode p;
    p.Libelle = "S" + std::to_string(ordre);
    p.NumeroCalendrier = calendrier;
    p.Ordre = ordre;
    periodes[ordre] = b.Xi->Periodes->Creer(p);
  }
  // A period of rank 3 in another calendar only.
  TypePeriode p;
  // A search by rank alone would find this period for link 4. With the calendar taken into
  // account, that link must end up without period.
  p.Libelle = "T3";
  p.NumeroCalendrier = autre;
  p.Ordre = 3;
  b.Xi->Periodes->Creer(p);
  const uint32_t cursus = b.NouveauCursus("Licence");
  const uint32_t ic = TBaseCursus::Ident(b.Xi->Cursus, cursus);
  // Another curriculum, so that the two links of no period differ.
  const uint32_t ic2 = TBaseCursus::Ident(b.Xi->Cursus, b.NouveauCursus("Master"));
  const uint32_t ir = TBaseCursus::Ident(b.Xi->Ressources, b.R.Classe);
  const uint32_t ical = TBaseCursus::Ident(b.Xi->Calendriers, calendrier);
  TNetXi* t = b.Instancier("RESSOURCECURSUS");
  ASSERT_EQ(t->ClassName(), "TNetRessourceCursusAvant11_0_0");
  // The values are ident, resource, curriculum, calendar, rank. The first record asks for rank 2
  // and the second for rank 1, so a reader that gave out periods in reading order would fail.
  std::vector<TypeNetRessourceCursusAvant11_0_0> r = {
      {1, ir, ic, ical, 2}, {2, ir, ic, ical, 1}, {3, ir, ic, ical, 0}, {4, ir, ic2, ical, 3}};
  // The report is empty even for link 4: a rank without period in its calendar is not an error,
  // and the enrolment is kept.
  EXPECT_EQ(Messages(LireSection(*t, SectionDe(r))), "");
  EXPECT_EQ(TBaseCursus::Lu(b.Xi->RessourcesCursus, 1)->NumeroPeriode, periodes[2]);
  EXPECT_EQ(TBaseCursus::Lu(b.Xi->RessourcesCursus, 2)->NumeroPeriode, periodes[1]);
  // Rank 0: the whole year; no period of rank 3 in that calendar: 0.
  EXPECT_EQ(TBaseCursus::Lu(b.Xi->RessourcesCursus, 3)->NumeroPeriode, 0u);
  ASSERT_TRUE(TBaseCursus::Lu(b.Xi->RessourcesCursus, 4));
  EXPECT_EQ(TBaseCursus::Lu(b.Xi->RessourcesCursus, 4)->NumeroPeriode, 0u);
  EXPECT_EQ(TBaseCursus::Lu(b.Xi->RessourcesCursus, 4)->NumeroRessource, b.R.Classe);
}

// The older record names a course and a curriculum but no module, so the reader has to find one.
// It must be in the curriculum and bring the course's subject, and the highest such module wins.
// The licence holds M4, M3 and M2, the subject is brought by M3, M2 and M5; M3 and M2 satisfy both
// conditions, so M3 is expected.
TEST(TablesCursus, ModuleOfAnOlderCourseLinkIsTheHighestBringingItsSubject) {
  TBaseCursus b(TypeVersion{10, 0, 0, 0});
  const uint32_t licence = b.NouveauCursus("Licence");
  const uint32_t master = b.NouveauCursus("Master");
  const uint32_t m2 = b.NouveauModule("M2");
  const uint32_t m3 = b.NouveauModule("M3");
  const uint32_t m4 = b.NouveauModule("M4");
  const uint32_t m5 = b.NouveauModule("M5");
  const uint32_t physique = b.NouvelleMatiere("Physique");
  // The licence holds M4, M3 and M2 (in that order); M2 and M3 bring the
  // subject, M4 another one; M5 brings it too, but is not in the licence.
  b.Contenir(licence, m4);
  // M2 is added after M3, here and in the links to the subject. A reader that kept the last match
  // instead of the highest would therefore give M2 and fail.
  b.Contenir(licence, m3);
  b.Contenir(licence, m2);
  b.Lier(b.R.Matiere, GA::ApportModule, m3);
  b.Lier(b.R.Matiere, GA::ApportModule, m2);
  b.Lier(physique, GA::ApportModule, m4);
  b.Lier(b.R.Matiere, GA::ApportModule, m5);
  // The master's own link to the subject is not a module's.
  b.Lier(b.R.Matiere, GA::ApportCursus, master);
  // The search starts from the subject of this course, which is the one linked to M2, M3 and M5
  // above. The articles it relies on must all exist before the section is read.
  const uint32_t cours = b.NouveauCours();
  const uint32_t icours = TBaseCursus::Ident(b.Xi->Cours, cours);
  TNetXi* t = b.Instancier("RELATIONCOURSCURSUS");
  ASSERT_EQ(t->ClassName(), "TNetRelationCoursCursusAvant11_0_0");
  std::vector<TypeNetRelationCoursCursusAvant11_0_0> r = {
      {1, icours, TBaseCursus::Ident(b.Xi->Cursus, licence)},
      {2, icours, TBaseCursus::Ident(b.Xi->Cursus, master)},
      {3, 999, TBaseCursus::Ident(b.Xi->Cursus, licence)},
  };
  const std::string rapport = Messages(LireSection(*t, SectionDe(r)));
  EXPECT_NE(rapport.find("Article inexistant TXiCours - IDENT = 999"), std::string::npos) << rapport;
  EXPECT_EQ(TBaseCursus::Lu(b.Xi->CoursCursus, 1)->NumeroModule, m3);
  // The master holds no module. Its direct link to the subject must not be mistaken for one, so
  // the result is 0.
  EXPECT_EQ(TBaseCursus::Lu(b.Xi->CoursCursus, 2)->NumeroModule, 0u);
  // An unknown course: kept, without module.
  ASSERT_TRUE(TBaseCursus::Lu(b.Xi->CoursCursus, 3));
  EXPECT_EQ(TBaseCursus::Lu(b.Xi->CoursCursus, 3)->NumeroModule, 0u);
  EXPECT_EQ(TBaseCursus::Lu(b.Xi->CoursCursus, 3)->NumeroCursus, licence);
}

// From 11.0.0 the module is in the record and is not searched for. M2 is neither put in the
// licence nor linked to the subject here, so finding it on link 1 proves that it comes from the
// file.
TEST(TablesCursus, CurrentCourseLinkKeepsItsModule) {
  TBaseCursus b(TypeVersion{11, 0, 0});
  const uint32_t licence = b.NouveauCursus("Licence");
  const uint32_t m2 = b.NouveauModule("M2");
  const uint32_t cours = b.NouveauCours();
  TNetXi* t = b.Instancier("RELATIONCOURSCURSUS");
  ASSERT_EQ(t->ClassName(), "TNetRelationCoursCursus");
  const uint32_t icours = TBaseCursus::Ident(b.Xi->Cours, cours);
  const uint32_t il = TBaseCursus::Ident(b.Xi->Cursus, licence);
  std::vector<TypeNetRelationCoursCursus> r = {{1, icours, il, TBaseCursus::Ident(b.Xi->XiModule(), m2)},
                                               {2, icours, il, 0},
                                               {3, icours, il, 777}};
  const std::string rapport = Messages(LireSection(*t, SectionDe(r)));
  // An optional module: 0 is silent, an unknown one reported.
  EXPECT_NE(rapport.find("Article inexistant TXiModule - IDENT = 777"), std::string::npos) << rapport;
  // Link 2 has module 0, which means none. This check makes sure that the reader does not look up
  // 0 and report it as a missing article.
  EXPECT_EQ(rapport.find("IDENT = 0"), std::string::npos) << rapport;
  EXPECT_EQ(TBaseCursus::Lu(b.Xi->CoursCursus, 1)->NumeroModule, m2);
  EXPECT_EQ(TBaseCursus::Lu(b.Xi->CoursCursus, 2)->NumeroModule, 0u);
}

// Each case reads a single record with ident 1 into a new base. The missing reference must be
// named in the report, and the article must still be there afterwards. Cases with 0 show that an
// empty reference counts as missing where one is required; the label 55 and the period 88 are
// references that may be empty but are wrong when unknown.
TEST(TablesCursus, RequiredReferencesZeroOrUnknownReportedWithTheArticleKept) {
  struct Cas {
    const char* tag;
    // Takes the base because the idents of valid references are known only once their articles
    // exist in it.
    std::function<std::vector<uint8_t>(TBaseCursus&)> section;
    const char* message;  // the article of ident 1 is kept
    std::function<size_t(TBaseCursus&)> nombre;
  };
  // Makes a curriculum in the base at each call and returns its ident. A case uses it where the
  // curriculum must be valid, so that its absence adds no message of its own.
  const auto cursus = [](TBaseCursus& b) { return TBaseCursus::Ident(b.Xi->Cursus, b.NouveauCursus("Licence")); };
  const Cas cas[] = {
      {"RELATIONCURSUSMODULE",
       [&](TBaseCursus& b) { return SectionDe(std::vector<TypeNetRelationCursusModule>{{1, cursus(b), 999}}); },
       "Article inexistant TXiModule - IDENT = 999", [](TBaseCursus& b) { return b.Xi->CursusModules->GetNbArticles(); }},
      {"RELATIONCURSUSMODULE",
       [](TBaseCursus&) { return SectionDe(std::vector<TypeNetRelationCursusModule>{{1, 0, 1}}); },
       "Article inexistant TXiCursus - IDENT = 0", [](TBaseCursus& b) { return b.Xi->CursusModules->GetNbArticles(); }},
      {"MATIERECURSUS",
       [&](TBaseCursus& b) { return SectionDe(std::vector<TypeNetMatiereCursus>{{1, 0, 0, cursus(b), 0, 0}}); },
       "Article inexistant TXiMatiere - IDENT = 0", [](TBaseCursus& b) { return b.Xi->MatieresCursus->GetNbArticles(); }},
      {"MATIERECURSUS",
       [&](TBaseCursus& b) {
         // Subject and curriculum are valid here, which leaves the label 55 as the one reference
         // that cannot be found.
         return SectionDe(std::vector<TypeNetMatiereCursus>{
             {1, TBaseCursus::Ident(b.Xi->Matieres, b.R.Matiere), 0, cursus(b), 55, 1}});
       },
       "Article inexistant TXiLibelleMatiereCursus - IDENT = 55",
       [](TBaseCursus& b) { return b.Xi->MatieresCursus->GetNbArticles(); }},
      {"APPORTCURSUS", [](TBaseCursus&) { return SectionDe(std::vector<TypeNetApportCursus>{{1, 0, 0, 30}}); },
       "Article inexistant TXiMatiereCursus - IDENT = 0",
       [](TBaseCursus& b) { return b.Xi->ApportsCursus->GetNbArticles(); }},
      {"RESSOURCECURSUS",
       [&](TBaseCursus& b) { return SectionDe(std::vector<TypeNetRessourceCursus>{{1, 0, cursus(b), 0}}); },
       "Article inexistant TXiRessource - IDENT = 0",
       [](TBaseCursus& b) { return b.Xi->RessourcesCursus->GetNbArticles(); }},
      {"RESSOURCECURSUS",
       [&](TBaseCursus& b) {
         // Resource and curriculum are valid; the period 88 alone is unknown.
         return SectionDe(std::vector<TypeNetRessourceCursus>{
             {1, TBaseCursus::Ident(b.Xi->Ressources, b.R.Classe), cursus(b), 88}});
       },
       "Article inexistant TXiPeriode - IDENT = 88",
       [](TBaseCursus& b) { return b.Xi->RessourcesCursus->GetNbArticles(); }},
      {"PERSONNALISATIONCURSUS",
       [](TBaseCursus&) { return SectionDe(std::vector<TypeNetPersonnalisationCursus>{{1, 4, 0}}); },
       "Article inexistant TXiRessourceCursus - IDENT = 4",
       [](TBaseCursus& b) { return b.Xi->PersonnalisationsCursus->GetNbArticles(); }},
      {"RELATIONCOURSCURSUS",
       [&](TBaseCursus& b) { return SectionDe(std::vector<TypeNetRelationCoursCursus>{{1, 0, cursus(b), 0}}); },
       "Article inexistant TXiCours - IDENT = 0", [](TBaseCursus& b) { return b.Xi->CoursCursus->GetNbArticles(); }},
  };
  for (const Cas& c : cas) {
    TBaseCursus b(TypeVersion{12, 0, 0, 0});
    TNetXi* t = b.Instancier(c.tag);
    // The section is built as an argument, so the articles it creates are in the base before the
    // read begins.
    const std::string rapport = Messages(LireSection(*t, c.section(b)));
    EXPECT_NE(rapport.find(c.message), std::string::npos) << c.tag << "\n" << rapport;
    // Under the name of the table read.
    EXPECT_NE(rapport.find(std::string("Erreur conversion déserialisation ") + t->GetNomClasseXi()), std::string::npos)
        << c.tag << "\n" << rapport;
    // The base is new for each case, so a count of one means that the faulty article itself was
    // kept.
    EXPECT_EQ(c.nombre(b), 1u) << c.message;
  }
}

// Tables are declared one after the other, because a foreign key is attached to a structure
// already recorded under the Xi class of its target. The expected texts have the format made by
// Decrire.
TEST(TablesCursus, SqlStructures) {
  TBaseTablesKC b({}, false);
  b.InstancierTout();
  // The targets outside the curricula, by Xi class.
  std::map<std::string, TStructureTable*> structures;
  // Owns the structures, while the map above holds plain pointers to them. The structures must
  // stay alive as long as tables are declared, since foreign keys point to them.
  std::vector<std::unique_ptr<TStructureTable>> cibles;
  for (const auto& [classe, table] : std::map<std::string, std::string>{{"TXiCopieUtilisateur", "KAL_COPIEUTILISATEUR"},
                                                                        {"TXiModule", "KAL_MODULE"},
                                                                        {"TXiMatiere", "KAL_MATIERE"},
                                                                        {"TXiTypologieCours", "KAL_TYPOLOGIECOURS"},
                                                                        {"TXiRessource", "KAL_RESSOURCE"},
                                                                        {"TXiPeriode", "KAL_PERIODE"},
                                                                        {"TXiCours", "KAL_COURS"}}) {
    // A minimal target: a name, which Decrire prints after ">", and the column IDENT.
    auto s = std::make_unique<TStructureTable>();
    s->FNomTable = table;
    s->AjouterNouveauChamp<TStructureChampCardinal>("IDENT");
    // The pointer is taken before the move below. Moving the unique_ptr does not move the
    // structure, so the address in the map remains valid.
    structures[classe] = s.get();
    cibles.push_back(std::move(s));
  }
  struct Attendue {
    const char* tag;
    const char* table;
    const char* colonnes;
    const char* cles;
    const char* index;
  };
  // In the order of the base's sections, so that each key finds its target.
  const Attendue attendues[] = {
      {"CURSUS", "KAL_CURSUS",
       "IDENT:INTEGER NOT NULL;LIBELLE:VARCHAR (50) NOT NULL;CODE:VARCHAR (20);IDENTPROPRIETAIRE:INTEGER;",
       "PK_KAL_CURSUS FK_CURSUSPROPRIO>KAL_COPIEUTILISATEUR", "IX_KAL_CURSUS(LIBELLE,CODE,)! "},
      {"LIBELLEMATIERECURSUS", "KAL_LIBELLEMATIERECURSUS", "IDENT:INTEGER NOT NULL;LIBELLE:VARCHAR (50);",
       "PK_KAL_LIBELLEMATIERECURSUS", ""},
      {"MATIERECURSUS", "KAL_MatiereCursus",
       "IDENT:INTEGER NOT NULL;IDENTMATIERE:INTEGER NOT NULL;GENREAPPORT:VARCHAR (50);IDENTELEMENT:INTEGER NOT "
       "NULL;IDENTLIBELLEMATIERECURSUS:INTEGER;NATUREAPPORT:VARCHAR (50);",
       "PK_KAL_MatiereCursus FK_MatiereCursusMATIERE>KAL_MATIERE FK_MatiereCursusLIBELLE>KAL_LIBELLEMATIERECURSUS",
       "IX_KAL_MatiereCursus(GENREAPPORT,IDENTELEMENT,IDENTMATIERE,)! "},
      {"RELATIONCURSUSMODULE", "KAL_REL_CURSUSMODULE",
       "IDENT:INTEGER NOT NULL;IDENTCURSUS:INTEGER NOT NULL;IDENTMODULE:INTEGER NOT NULL;",
       "PK_KAL_REL_CURSUSMODULE FK_REL_CURSUSMODULECURSUS>KAL_CURSUS FK_REL_CURSUSMODULEMODULE>KAL_MODULE",
       "IX_KAL_REL_CURSUSMODULE(IDENTCURSUS,IDENTMODULE,)! "},
      {"RESSOURCECURSUS", "KAL_RESSOURCECURSUS",
       "IDENT:INTEGER NOT NULL;IDENTRESSOURCE:INTEGER NOT NULL;IDENTCURSUS:INTEGER NOT NULL;IDENTPERIODE:INTEGER;",
       "PK_KAL_RESSOURCECURSUS FK_RESSOURCECURSUSRESS>KAL_RESSOURCE FK_RESSOURCECURSUSCURS>KAL_CURSUS "
       "FK_RESSOURCECURSUSCALEN>KAL_PERIODE",
       "IX_KAL_RESSOURCECURSUS(IDENTRESSOURCE,IDENTCURSUS,IDENTPERIODE,)! "},
      {"APPORTCURSUS", "KAL_APPORTCURSUS",
       "IDENT:INTEGER NOT NULL;APPORT:INTEGER;IDENTMATIERECURSUS:INTEGER NOT NULL;IDENTTYPE:INTEGER NOT NULL;",
       "PK_KAL_APPORTCURSUS FK_APPORTCURSUSMATIERECURSUS>KAL_MatiereCursus FK_APPORTCURSUSTYPE>KAL_TYPOLOGIECOURS",
       "IX_KAL_APPORTCURSUS(IDENTMATIERECURSUS,IDENTTYPE,)! "},
      {"PERSONNALISATIONCURSUS", "KAL_PersonnalisationCursus",
       "IDENT:INTEGER NOT NULL;IDENTRESSOURCECURSUS:INTEGER NOT NULL;IDENTAPPORTCURSUS:INTEGER NOT NULL;",
       "PK_KAL_PERSONNALISATIONCURSUS FK_PERSONNALISATIONCURSUSRESS>KAL_RESSOURCECURSUS "
       "FK_PERSONNALISATIONCURSUSAPP>KAL_APPORTCURSUS",
       "IX_KAL_PERSONNALISATIONCURSUS(IDENTRESSOURCECURSUS,IDENTAPPORTCURSUS,)! "},
      {"RELATIONCOURSCURSUS", "KAL_REL_COURSCURSUS",
       "IDENT:INTEGER NOT NULL;IDENTCOURS:INTEGER NOT NULL;IDENTCURSUS:INTEGER NOT NULL;IDENTMODULE:INTEGER;",
       "PK_KAL_REL_COURSCURSUS FK_REL_COURSCURSUSCOURS>KAL_COURS FK_REL_COURSCURSUSCURSUS>KAL_CURSUS",
       "IX_KAL_REL_COURSCURSUS(IDENTCOURS,IDENTCURSUS,)! "},
  };
  for (const Attendue& a : attendues) {
    // The assertion covers both a tag without table and a table of another class, before the
    // pointer is used.
    auto* t = dynamic_cast<TNetXiKC*>(b.Tables[a.tag]);
    ASSERT_TRUE(t) << a.tag;
    auto s = std::make_unique<TStructureTable>();
    ASSERT_TRUE(t->DeclarerStructureSQL(structures, *s)) << a.tag;
    std::string cles, index;
    // This call also fills cles and index, so it has to come before the two checks that read them.
    EXPECT_EQ(Decrire(*s, cles, index), a.colonnes) << a.tag;
    EXPECT_EQ(cles, a.cles) << a.tag;
    EXPECT_EQ(index, a.index) << a.tag;
    EXPECT_EQ(s->FNomTable, a.table) << a.tag;
    // Recorded under its own class, the structure becomes a target for the tables after it.
    // PERSONNALISATIONCURSUS, for example, needs RESSOURCECURSUS and APPORTCURSUS to have gone
    // through here first.
    structures[t->GetNomClasseXi()] = s.get();
    cibles.push_back(std::move(s));
  }
}

// Checks the values written to the SQL columns. Genre and nature are numbers in the record but
// quoted names in SQL, while idents and minutes are written as plain numbers.
TEST(TablesCursus, SqlTextsOfGenreNatureAndMinutes) {
  TBaseTablesKC b({}, false);
  auto* t = static_cast<TNetMatiereCursus*>(b.Instancier("MATIERECURSUS"));
  std::map<std::string, TStructureTable*> structures;
  TStructureTable s;
  // The map of targets is empty: this test reads column values and does not look at the foreign
  // keys. The columns must be declared before RemplirStructureSQL can fill them.
  t->DeclarerStructureSQL(structures, s);
  struct Cas {
    GA genre;
    NA nature;
    const char* texteGenre;
    const char* texteNature;
  };
  for (const Cas& c : {Cas{GA::ApportModule, NA::NA_AuChoix, "'ApportModule'", "'AuChoix'"},
                       Cas{GA::ApportCursus, NA::NA_Obligatoire, "'ApportCursus'", "'Obligatoire'"}}) {
    // The numbers 3 to 6 are all different, so a value put in the wrong column shows: 5 is the
    // element and 6 the label.
    TypeNetMatiereCursus f{3, 4, static_cast<uint8_t>(c.genre), 5, 6, static_cast<uint8_t>(c.nature)};
    // The same structure is filled for both cases, so the second one also shows that earlier
    // values are replaced.
    t->RemplirStructureSQL(s, &f);
    EXPECT_EQ(s.GetChampDepuisNom("GENREAPPORT")->GetValeur(), c.texteGenre);
    EXPECT_EQ(s.GetChampDepuisNom("NATUREAPPORT")->GetValeur(), c.texteNature);
    EXPECT_EQ(s.GetChampDepuisNom("IDENTELEMENT")->GetValeur(), "5");
    EXPECT_EQ(s.GetChampDepuisNom("IDENTLIBELLEMATIERECURSUS")->GetValeur(), "6");
  }
  auto* apports = static_cast<TNetApportCursus*>(b.Instancier("APPORTCURSUS"));
  TStructureTable sa;
  apports->DeclarerStructureSQL(structures, sa);
  // The values are ident, link, typology, minutes. APPORT takes the last of them and IDENTTYPE the
  // third; 135 is written as minutes, without conversion to hours.
  TypeNetApportCursus a{1, 2, 3, 135};
  apports->RemplirStructureSQL(sa, &a);
  EXPECT_EQ(sa.GetChampDepuisNom("APPORT")->GetValeur(), "135");
  EXPECT_EQ(sa.GetChampDepuisNom("IDENTTYPE")->GetValeur(), "3");
}

}  // namespace essai_tables_cursus
