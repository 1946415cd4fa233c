// The assignments, marks, appraisals and orals: the exports of marks,
// bonuses, scales and coefficients, the kinds of assessment given to the
// assignments of files older than 12.0.0, the references each table
// requires, the distribution of an oral read from outside, the period's
// calendar set when read.
#include <gtest/gtest.h>

#include "netbase/tables/NetTableKC_Appreciation.h"
#include "netbase/tables/NetTableKC_Devoir.h"
#include "netbase/tables/NetTableKC_NoteDEleve.h"
#include "netbase/tables/NetTableKC_Oral.h"
#include "netbase/tables/NetTableKC_RelationDevoirRessourcePeriodeNotation.h"
#include "netbase/tables/NetTableKC_RelationEleveRessourcePeriodeNotation.h"
#include "netbase/tables/NetTableKC_RelationEleveServiceNotation.h"
#include "netbase/tables/NetTableKC_RelationOralEleve.h"
#include "tests/netbase/tables/ServicesTablesKCEssai.h"

using namespace kc;
using namespace essai_tables;

namespace essai_devoirs {

// The real value of a column filled as a real.
double Reel(TStructureTable& s, const char* colonne) {
  // dynamic_cast gives null for a missing column as well as for one of another type, and
  // EXPECT_TRUE does not stop the test. The -999.0 returned then avoids a null dereference and
  // equals no value expected here, so the caller's comparison fails too.
  auto* c = dynamic_cast<TStructureChampDouble*>(s.GetChampDepuisNom(colonne));
  EXPECT_TRUE(c) << colonne;
  return c ? c->FValeur : -999.0;
}

// The first article number of a table (0: none).
template <class T>
uint32_t Premier(const T& table) {
  // Returns on the first pass, so the result follows the order of Numeros(). The value is an
  // article number, not an ident: callers go through IdentDeNumero before placing it in a file
  // record.
  for (uint32_t n : table.Numeros()) return n;
  return 0;
}

// A base of an older file whose services exist before "DEVOIR" is read (two
// services of one subject), with the kinds' managers registered.
struct TBaseAncienne : TBaseTablesKC {
  // The order matters: the base is opened for the version, the subject is created before the
  // services that carry its number, and the derived tests instantiate "DEVOIR" only once this
  // constructor is done.
  explicit TBaseAncienne(const TypeVersion& v) : TBaseTablesKC(v) {
    TypeMatiere m;
    Xi->Matieres->InitialiserArticle(m);
    m.Libelle = "Physique";
    const uint32_t matiere = Xi->Matieres->Creer(m);
    for (int i = 0; i < 2; ++i) {
      TypeServiceNotation s;
      Xi->ServicesNotation->InitialiserArticle(s);
      s.NumeroMatiere = matiere;
      Services.push_back(Xi->ServicesNotation->Creer(s));
    }
    // The kinds' and the services' kinds' managers, as a file of that
    // version registers them.
    Instancier("GENRENOTATION");
    Instancier("RELATIONSERVICENOTATIONGENRENOTATION");
  }
  // Article numbers in the base, in creation order. Tests use index 0 and 1 for the first and
  // second service, and DevoirsAnciens turns them into idents.
  std::vector<uint32_t> Services;
};

// Older assignments: three of the first service (the latest first), one of
// the second, one whose service ident is 0.
std::vector<TypeNetDevoirAvant12_0_0> DevoirsAnciens(const TBaseAncienne& b) {
  // File records refer to other articles by ident, while the base links them by number, hence the
  // conversion before filling IdentServiceNotation.
  const uint32_t s1 = b.Xi->ServicesNotation->IdentDeNumero(b.Services[0]);
  const uint32_t s2 = b.Xi->ServicesNotation->IdentDeNumero(b.Services[1]);
  std::vector<TypeNetDevoirAvant12_0_0> v;
  // Read in parallel with jours: entry i gives the service and the day in November 2024 of
  // assignment 10 + i. The first service thus gets the 20th, 3rd and 1st (idents 10, 11, 13), the
  // second the 11th (12), and ident 14 has service 0.
  const uint32_t services[] = {s1, s1, s2, s1, 0};
  const int jours[] = {20, 3, 11, 1, 5};
  for (int i = 0; i < 5; ++i) {
    TypeNetDevoirAvant12_0_0 d;
    d.Ident = static_cast<uint32_t>(10 + i);
    d.IdentServiceNotation = services[i];
    d.DateDevoir = EncodeDate(2024, 11, jours[i]);
    // The high byte holds the whole part and the low byte the hundredths: 0x0100 is a coefficient
    // of 1.00, and 0x1400 below is a scale of 20.00.
    d.Coefficient = 0x0100;
    d.Bareme = 0x1400;
    d.Commentaire = "devoir " + std::to_string(i);
    v.push_back(d);
  }
  return v;
}


// --- exports

TEST(TablesDevoirs, MarksBonusesScalesAndCoefficientsExportedAsReals) {
  TBaseTablesKC b({}, false);
  // Passed without target tables: the three declarations below must succeed even so, since this
  // test looks at column values and leaves the foreign keys to SqlStructures.
  std::map<std::string, TStructureTable*> structures;
  {
    TStructureTable s;
    // static_cast makes no check at run time, so the tag and the class named here must be changed
    // together.
    auto* t = static_cast<TNetNoteDEleve*>(b.Instancier("NOTEDELEVE"));
    // The structure starts empty: its columns have to be declared before RemplirStructureSQL can
    // give them values. ASSERT leaves the test on failure, as nothing after it would make sense.
    ASSERT_TRUE(t->DeclarerStructureSQL(structures, s));
    struct Cas {
      uint16_t note;
      double attendu;
    };
    // A special code (-1, -2) exports 0; 12.75 is 12 * 256 + 75; a negative
    // mark keeps its sign.
    for (const Cas& c : {Cas{0xFFFF, 0.0}, Cas{0xFFFE, 0.0}, Cas{0xFFF9, 0.0}, Cas{3147, 12.75}, Cas{33074, -1.5},
                         Cas{0x1400, 20.0}}) {
      // The fields are ident, mark, student and assignment. 33074 is 0x8132: the sign bit, then
      // 0x01 for 1 and 0x32 for 50 hundredths, so -1.5. 0xFFF9, which is -7 as a signed value,
      // must be taken as a code and not as a negative mark. The same structure is refilled on each
      // pass, so a fill must replace the previous value.
      TypeNetNoteDEleve f{1, c.note, 2, 3};
      t->RemplirStructureSQL(s, &f);
      EXPECT_DOUBLE_EQ(Reel(s, "NOTE"), c.attendu) << c.note;
      EXPECT_EQ(s.GetChampDepuisNom("IDENTELEVE")->GetValeur(), "2");
      EXPECT_EQ(s.GetChampDepuisNom("IDENTDEVOIR")->GetValeur(), "3");
    }
  }
  {
    TStructureTable s;
    auto* t = static_cast<TNetRelationEleveServiceNotation*>(b.Instancier("RELATIONELEVESERVICENOTATION"));
    ASSERT_TRUE(t->DeclarerStructureSQL(structures, s));
    TypeNetRelationEleveServiceNotation malus{1, 2, 7, 33074};  // 1.50 with the sign bit
    t->RemplirStructureSQL(s, &malus);
    EXPECT_DOUBLE_EQ(Reel(s, "BONUS"), -1.5);
    EXPECT_EQ(s.GetChampDepuisNom("IDENTPERIODESERVICENOTE")->GetValeur(), "7");
    // Filled into the structure that still holds -1.5: the expected 0 shows both that the code is
    // recognised and that the former bonus is overwritten.
    TypeNetRelationEleveServiceNotation code{1, 2, 7, 0xFFFE};
    t->RemplirStructureSQL(s, &code);
    EXPECT_DOUBLE_EQ(Reel(s, "BONUS"), 0.0);
  }
  {
    TStructureTable s;
    auto* t = static_cast<TNetDevoir*>(b.Instancier("DEVOIR"));
    ASSERT_TRUE(t->DeclarerStructureSQL(structures, s));
    TypeNetDevoir d;
    d.Ident = 4;
    d.Coefficient = 0x0200;  // 2
    d.Bareme = 0x1400;       // 20
    d.Commentaire = "partiel";
    d.RamenerSur20 = true;
    t->RemplirStructureSQL(s, &d);
    EXPECT_DOUBLE_EQ(Reel(s, "BAREME"), 20.0);
    EXPECT_DOUBLE_EQ(Reel(s, "COEFFICIENT"), 2.0);
    // 306 is 256 + 50, so 1 and 50 hundredths. Dividing by 256 would give about 1.195 instead: a
    // round value such as 0x0200 cannot tell the two readings apart, this one can.
    d.Coefficient = 306;  // 1.50
    t->RemplirStructureSQL(s, &d);
    EXPECT_DOUBLE_EQ(Reel(s, "COEFFICIENT"), 1.5);
    // GetValeur returns the text as an SQL literal, so the quotes belong to the expected value. A
    // boolean is exported as a word, which fits the VARCHAR (3) columns of SqlStructures, while
    // the idents above come out unquoted.
    EXPECT_EQ(s.GetChampDepuisNom("RAMENERSUR20")->GetValeur(), "'oui'");
    EXPECT_EQ(s.GetChampDepuisNom("COMMENTAIRE")->GetValeur(), "'partiel'");
  }
}

TEST(TablesDevoirs, SqlStructures) {
  TBaseTablesKC b({}, false);
  std::map<std::string, TStructureTable*> structures;
  // Owns the target tables, while the map holds plain pointers to them. When the vector grows it
  // moves the unique_ptr objects, not the tables, so the addresses already stored in the map stay
  // valid.
  std::vector<std::unique_ptr<TStructureTable>> cibles;
  for (const char* classe : {"TXiServiceNotation", "TXiGenreNotation", "TXiDevoir", "TXiRessource",
                             "TXiPeriodeNotation", "TXiEleve", "TXiRelationPeriodeNotationServiceNotation"}) {
    cibles.push_back(std::make_unique<TStructureTable>());
    // Adding 3 skips the "TXi" prefix: "TXiDevoir" gives "KAL_Devoir". The mixed case tells these
    // targets from the declared tables, whose names are in capitals, such as "KAL_DEVOIR".
    cibles.back()->FNomTable = std::string("KAL_") + (classe + 3);
    cibles.back()->AjouterNouveauChamp<TStructureChampCardinal>("IDENT");
    // The key is the class name, through which a declaration finds the table its foreign key
    // points to.
    structures[classe] = cibles.back().get();
  }
  struct Cas {
    const char* tag;
    const char* table;
    // Name, colon, declaration and semicolon for each column, in the order declared: moving a
    // column breaks the comparison as surely as changing its type.
    const char* colonnes;
    // The primary key's name, then for each foreign key a space, its name, ">" and the table it
    // refers to.
    const char* cles;
  };
  const Cas cas[] = {
      {"DEVOIR", "KAL_DEVOIR",
       "IDENT:INTEGER NOT NULL;IDENTSERVICENOTATION:INTEGER NOT NULL;IDENTGENRENOTATION:INTEGER NOT NULL;"
       "DATEDEVOIR:DATETIME;COEFFICIENT:DOUBLE PRECISION;VERROUILLE:VARCHAR (3);FACULTATIF:VARCHAR (3);"
       "BONUS:VARCHAR (3);COMMENTAIRE:VARCHAR (255);BAREME:DOUBLE PRECISION;RAMENERSUR20:VARCHAR (3);"
       "DATEPUBLICATION:DATETIME;",
       "PK_KAL_DEVOIR FK_DEVOIRSERVICENOTATION>KAL_ServiceNotation FK_DEVOIRGENRENOTATION>KAL_GenreNotation"},
      {"RELATIONDEVOIRRESSOURCEPERIODENOTATION", "KAL_REL_DEVOIRRESSOURCEPERIODENOTATION",
       "IDENT:INTEGER NOT NULL;IDENTDEVOIR:INTEGER NOT NULL;IDENTRESSOURCE:INTEGER NOT NULL;"
       "IDENTPERIODENOTATION:INTEGER NOT NULL;",
       "PK_KAL_REL_DEVOIRRESPERIODE FK_REL_DEVOIRRESPERIODEDEVOIR>KAL_Devoir "
       "FK_REL_DEVOIRRESPERIODERES>KAL_Ressource FK_REL_DEVOIRRESPERIODEPERIODE>KAL_PeriodeNotation"},
      {"NOTEDELEVE", "KAL_NOTEDELEVE",
       "IDENT:INTEGER NOT NULL;NOTE:DOUBLE PRECISION;IDENTELEVE:INTEGER NOT NULL;IDENTDEVOIR:INTEGER NOT NULL;",
       "PK_KAL_NOTEDELEVE FK_NOTEDELEVEELEVE>KAL_Eleve FK_NOTEDELEVEDEVOIR>KAL_Devoir"},
      {"APPRECIATION", "KAL_APPRECIATION",
       "IDENT:INTEGER NOT NULL;IDENTELEVE:INTEGER NOT NULL;INTITULE:VARCHAR (255);"
       "IDENTRELPERIODESERVICE:INTEGER NOT NULL;",
       "PK_KAL_APPRECIATION FK_APPRECIATIONELEVE>KAL_Eleve "
       "FK_APPRECIATIONPERIODESERVICE>KAL_RelationPeriodeNotationServiceNotation"},
      {"RELATIONELEVESERVICENOTATION", "KAL_REL_ELEVESERVICENOTATION",
       "IDENT:INTEGER NOT NULL;IDENTELEVE:INTEGER NOT NULL;IDENTPERIODESERVICENOTE:INTEGER NOT NULL;"
       "BONUS:DOUBLE PRECISION;",
       "PK_KAL_REL_ELEVESERVICENOTE FK_REL_ELEVESERVICEELEVE>KAL_Eleve "
       "FK_REL_ELVSERVPERIODESERVNOT>KAL_RelationPeriodeNotationServiceNotation"},
  };
  for (const Cas& c : cas) {
    auto* t = dynamic_cast<TNetXiKC*>(b.Instancier(c.tag));
    ASSERT_TRUE(t) << c.tag;
    TStructureTable s;
    // "DEVOIR" is declared first, yet the later rows expect their keys to refer to KAL_Devoir:
    // declaring a table must not replace the target already in the map.
    ASSERT_TRUE(t->DeclarerStructureSQL(structures, s)) << c.tag;
    EXPECT_EQ(s.FNomTable, c.table);
    // Declares two strings: colonnes starts empty, cles starts with the primary key's name.
    // Without a primary key it becomes "-", so the comparison fails with a readable text instead
    // of dereferencing null.
    std::string colonnes, cles = s.FContraintePK ? s.FContraintePK->FNom : "-";
    for (auto& col : s.FChamps) colonnes += col->FNom + ":" + col->GetDeclaration() + ";";
    for (auto& fk : s.FContraintesFK) cles += " " + fk->FNom + ">" + fk->FTableFK->FNomTable;
    EXPECT_EQ(colonnes, c.colonnes) << c.tag;
    EXPECT_EQ(cles, c.cles) << c.tag;
    EXPECT_TRUE(s.FIndex.empty()) << c.tag;
  }
  // The results, orals and passages have none.
  for (const char* tag : {"RELATIONELEVERESSOURCEPERIODENOTATION", "ORAL", "RELATIONORALELEVE"}) {
    auto* t = dynamic_cast<TNetXiKC*>(b.Instancier(tag));
    ASSERT_TRUE(t) << tag;
    TStructureTable s;
    EXPECT_FALSE(t->DeclarerStructureSQL(structures, s)) << tag;
  }
}

// --- kinds of assessment of older files

TEST(TablesDevoirs, OlderAssignmentsTakeTheirServiceDefaultKind) {
  // 11.6.0.0: the older reader, then the converter once "DEVOIR" is read.
  TBaseAncienne b(TypeVersion{11, 6, 0, 0});
  // The class is chosen from the base's version, so the same tag gives the older reader here.
  TNetXi* t = b.Instancier("DEVOIR");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->ClassName(), "TNetDevoirAvant12_0_0");
  const std::string rapport = Messages(LireSection(*t, SectionDe(DevoirsAnciens(b))));
  // The assignment without service is reported and kept.
  EXPECT_NE(rapport.find("TXiServiceNotation - IDENT = 0"), std::string::npos) << rapport;
  ASSERT_EQ(b.Xi->Devoirs->GetNbArticles(), 5u);
  Intf<IResultat> e;
  // To be called after the section is read: the converter works on the assignments present in the
  // base and needs their services to find or create a default kind.
  t->ApresLecture(e);
  EXPECT_EQ(Messages(e), "");
  // The four kinds, then one default relation per service.
  ASSERT_EQ(b.Xi->GenresNotation->GetNbArticles(), 4u);
  // One relation for each of the two services, though the first has three assignments: the
  // relation made for one assignment must serve the next. The assignment without service adds
  // none.
  EXPECT_EQ(b.Xi->ServicesGenres->GetNbArticles(), 2u);
  for (uint32_t d : b.Xi->Devoirs->Numeros()) {
    const TypeDevoir* devoir = b.Xi->Devoirs->Donnees(d);
    if (devoir->NumeroServiceNotation == 0) {
      EXPECT_EQ(devoir->NumeroGenreNotation, 0u) << devoir->Commentaire;
      continue;
    }
    // ASSERT rather than EXPECT, because the next check dereferences the kind found under this
    // number.
    ASSERT_NE(devoir->NumeroGenreNotation, 0u) << devoir->Commentaire;
    EXPECT_EQ(b.Xi->GenresNotation->Donnees(devoir->NumeroGenreNotation)->Libelle, "Contrôle continu")
        << devoir->Commentaire;
    // The other fields as read.
    EXPECT_EQ(devoir->Bareme, 0x1400);
  }
}

TEST(TablesDevoirs, ConverterRunsOnlyForFilesOlderThan12_0_0) {
  struct Cas {
    TypeVersion version;
    const char* classe;
    bool convertit;
  };
  // 12.0.0 with three numbers is below 12.0.0.0: the older reader, yet no
  // converter (it is not below 12.0.0).
  const Cas cas[] = {{{11, 0, 0, 0}, "TNetDevoirAvant12_0_0", true},
                     {{11, 9, 9, 9}, "TNetDevoirAvant12_0_0", true},
                     {{12, 0, 0}, "TNetDevoirAvant12_0_0", false}};
  for (const Cas& c : cas) {
    TBaseAncienne b(c.version);
    TNetXi* t = b.Instancier("DEVOIR");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->ClassName(), c.classe) << c.version.EnChaine();
    ASSERT_TRUE(b.Net->Convertisseurs()) << c.version.EnChaine();
    // Checked before anything is read: instantiating the table is what registers the converter,
    // under its name kNom.
    EXPECT_EQ(b.Net->Convertisseurs()->ContainsKey(TRenseignerGenreNotationDevoir::kNom), c.convertit)
        << c.version.EnChaine();
    // The report is not compared here, as the assignment with service 0 is known to add an error
    // to it.
    Messages(LireSection(*t, SectionDe(DevoirsAnciens(b))));
    Intf<IResultat> e;
    // Called for the three versions alike, so that for 12.0.0 the absence of kinds comes from the
    // absent converter and not from a skipped step.
    t->ApresLecture(e);
    uint32_t avecGenre = 0;
    // Adds 1 for each assignment with a kind. Of the five, four have a service, hence 4 after
    // conversion; the fifth stays at 0.
    for (uint32_t d : b.Xi->Devoirs->Numeros()) avecGenre += b.Xi->Devoirs->Donnees(d)->NumeroGenreNotation != 0;
    EXPECT_EQ(avecGenre, c.convertit ? 4u : 0u) << c.version.EnChaine();
  }
  // A file older than the table: no table, no converter.
  TBaseAncienne dix(TypeVersion{10, 9, 9, 9});
  EXPECT_EQ(dix.Instancier("DEVOIR"), nullptr);
  // Convertisseurs() may be null when nothing was registered, so it is tested before ContainsKey;
  // either case counts as no converter.
  EXPECT_FALSE(dix.Net->Convertisseurs() &&
               dix.Net->Convertisseurs()->ContainsKey(TRenseignerGenreNotationDevoir::kNom));
}

TEST(TablesDevoirs, ConverterKeepsAnExistingDefaultKind) {
  // A service whose default kind is the higher of its two: its assignments
  // take that one.
  TBaseAncienne b(TypeVersion{11, 6, 0, 0});
  // Registers the converter; the kinds and relations below are added before ApresLecture runs it,
  // so it meets them as existing data.
  TNetXi* t = b.Instancier("DEVOIR");
  for (const char* libelle : {"Contrôle continu", "Partiel"}) {
    TypeGenreNotation g{0, libelle, "", 0};
    b.Xi->GenresNotation->Creer(g);
  }
  const std::vector<uint32_t> genres = NumerosDe(*b.Xi->GenresNotation);
  TypeRelationServiceNotationGenreNotation r1{0, b.Services[0], genres[0], 0x0100, true};
  // Both relations are created with true in their last field, and the assignments of the first
  // service are expected to take this second one's kind, not genres[0].
  TypeRelationServiceNotationGenreNotation r2{0, b.Services[0], genres[1], 0x0100, true};
  b.Xi->ServicesGenres->Creer(r1);
  b.Xi->ServicesGenres->Creer(r2);
  Messages(LireSection(*t, SectionDe(DevoirsAnciens(b))));
  Intf<IResultat> e;
  t->ApresLecture(e);
  for (uint32_t d : b.Xi->Devoirs->GetDevoirsDuService(b.Services[0]))
    EXPECT_EQ(b.Xi->Devoirs->Donnees(d)->NumeroGenreNotation, genres[1]);
  // The second service was given no relation, so its assignments show the converter's own choice.
  // Comparing numbers rather than labels proves that it reuses the kind already there instead of
  // creating another of the same name.
  for (uint32_t d : b.Xi->Devoirs->GetDevoirsDuService(b.Services[1]))
    EXPECT_EQ(b.Xi->Devoirs->Donnees(d)->NumeroGenreNotation, genres[0]);
}

// --- references

TEST(TablesDevoirs, MandatoryReferencesReportedArticleKept) {
  TBaseTablesKC b;
  const TReferences r = CreerReferences(*b.Xi);
  RemplirTables(*b.Xi, r);
  struct Cas {
    const char* tag;
    // Already turned into bytes, so that records of different types can share one table of cases.
    std::vector<uint8_t> section;
    const char* message;  // empty: no error
  };
  // Idents of articles that do exist: a row uses them for the references it does not test, so that
  // the error looked for comes from the reference left at 0 or set to an unknown ident.
  const uint32_t eleve = b.Xi->Eleves->IdentDeNumero(Premier(*b.Xi->Eleves));
  const uint32_t devoir = b.Xi->Devoirs->IdentDeNumero(Premier(*b.Xi->Devoirs));
  const uint32_t relation = b.Xi->PeriodesServices->IdentDeNumero(Premier(*b.Xi->PeriodesServices));
  const uint32_t service = b.Xi->ServicesNotation->IdentDeNumero(Premier(*b.Xi->ServicesNotation));
  const uint32_t periode = b.Xi->PeriodesNotation->IdentDeNumero(Premier(*b.Xi->PeriodesNotation));
  const uint32_t classe = b.Xi->Ressources->IdentDeNumero(r.Classe);
  TypeNetDevoir sansGenre;
  sansGenre.Ident = 900;
  sansGenre.IdentServiceNotation = service;
  // The service is valid and 777 is the ident of no kind, so the kind is the reference that fails.
  sansGenre.IdentGenreNotation = 777;
  const Cas cas[] = {
      {"DEVOIR", SectionDe(std::vector{sansGenre}), "Article inexistant TXiGenreNotation - IDENT = 777"},
      {"NOTEDELEVE", SectionDe(std::vector{TypeNetNoteDEleve{900, 3147, 0, devoir}}),
       "Article inexistant TXiEleve - IDENT = 0"},
      {"NOTEDELEVE", SectionDe(std::vector{TypeNetNoteDEleve{901, 3147, 4242, 0}}),
       "Article inexistant TXiEleve - IDENT = 4242"},
      {"NOTEDELEVE", SectionDe(std::vector{TypeNetNoteDEleve{902, 3147, eleve, 0}}),
       "Article inexistant TXiDevoir - IDENT = 0"},
      {"APPRECIATION", SectionDe(std::vector{TypeNetAppreciation{900, eleve, "Assidu", 0}}),
       "Article inexistant TXiRelationPeriodeNotationServiceNotation - IDENT = 0"},
      {"RELATIONELEVESERVICENOTATION", SectionDe(std::vector{TypeNetRelationEleveServiceNotation{900, 0, relation, 256}}),
       "Article inexistant TXiEleve - IDENT = 0"},
      {"RELATIONDEVOIRRESSOURCEPERIODENOTATION",
       SectionDe(std::vector{TypeNetRelationDevoirRessourcePeriodeNotation{900, devoir, classe, 0}}),
       "Article inexistant TXiPeriodeNotation - IDENT = 0"},
      {"RELATIONELEVERESSOURCEPERIODENOTATION",
       SectionDe(std::vector{TypeNetRelationEleveRessourcePeriodeNotation{900, eleve, 0, periode, 0, "", 0}}),
       "Article inexistant TXiRessource - IDENT = 0"},
      {"RELATIONORALELEVE", SectionDe(std::vector{TypeNetRelationOralEleve{900, 0, 0, 3}}),
       "Article inexistant TXiEleve - IDENT = 0"},
      // Optional: the decision, the oral's course and letter template, the
      // passage's oral.
      {"RELATIONELEVERESSOURCEPERIODENOTATION",
       SectionDe(std::vector{TypeNetRelationEleveRessourcePeriodeNotation{
           901, eleve, b.Xi->Ressources->IdentDeNumero(r.Salle), periode, 0, "", 0}}),
       ""},
      {"ORAL", SectionDe(std::vector{TypeNetOral{900, 0, 0, 20, 0, false}}), ""},
  };
  std::map<std::string, TNetXi*> tables;
  for (const Cas& c : cas) {
    // A reference to the map's entry, null when the tag is new: assigning t below stores the
    // reader, and later rows with the same tag reuse it. Those rows carry different idents (900,
    // 901, 902), so each adds an article of its own.
    TNetXi*& t = tables[c.tag];
    if (!t) t = b.Instancier(c.tag);
    ASSERT_TRUE(t) << c.tag;
    const uint32_t avant = t->Xi()->GetNbArticles();
    const std::string rapport = Messages(LireSection(*t, c.section));
    // A text to find is enough for an error, since a record may lack two references: the mark 901
    // has an unknown student and assignment 0. An empty text requires an empty report.
    if (*c.message)
      EXPECT_NE(rapport.find(c.message), std::string::npos) << c.tag << "\n" << rapport;
    else
      EXPECT_EQ(rapport, "") << c.tag;
    // Still inserted.
    EXPECT_EQ(t->Xi()->GetNbArticles(), avant + 1) << c.tag;
  }
  const TypeAppreciation* a = b.Xi->Appreciations->Donnees(b.Xi->Appreciations->NumeroDeIdent(900));
  ASSERT_TRUE(a);
  // A reference that was not found is stored as 0, while the record's own fields, such as the text
  // below, are kept.
  EXPECT_EQ(a->NumeroRelationPeriodeNotationServiceNotation, 0u);
  EXPECT_EQ(a->Intitule, "Assidu");
  const TypeOral* o = b.Xi->Oraux->Donnees(b.Xi->Oraux->NumeroDeIdent(900));
  ASSERT_TRUE(o);
  EXPECT_EQ(o->NumeroCours, 0u);

  // An appraisal of an older file, of either kind, without relation: the
  // same error, and kept.
  TBaseTablesKC ancienne(TypeVersion{11, 5, 0, 0});
  // RemplirTables is left out on purpose of the count: the appraisals start empty, so the 2
  // expected below are exactly the two records read.
  CreerReferences(*ancienne.Xi);
  const std::vector<uint32_t> eleves = NumerosDe(*ancienne.Xi->Eleves);
  const std::vector<TypeNetAppreciationAvant12_0_0> anciennes = {
      {901, ancienne.Xi->Eleves->IdentDeNumero(eleves[0]), "générale", 0, 0},
      {902, ancienne.Xi->Eleves->IdentDeNumero(eleves[1]), "service", 1, 0}};
  TNetXi* t = ancienne.Instancier("APPRECIATION");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->ClassName(), "TNetAppreciationAvant12_0_0");
  const std::string rapport = Messages(LireSection(*t, SectionDe(anciennes)));
  size_t n = 0;
  // Counts the occurrences, restarting one character after the last match. A single find would
  // pass with one article reported; the count of 2 shows that both kinds, 0 and 1, are checked.
  for (size_t p = rapport.find("TXiRelationPeriodeNotationServiceNotation - IDENT = 0"); p != std::string::npos;
       p = rapport.find("TXiRelationPeriodeNotationServiceNotation - IDENT = 0", p + 1))
    ++n;
  EXPECT_EQ(n, 2u) << rapport;
  EXPECT_EQ(ancienne.Xi->Appreciations->GetNbArticles(), 2u);
  EXPECT_EQ(ancienne.Xi->Appreciations->Donnees(ancienne.Xi->Appreciations->NumeroDeIdent(902))->Intitule, "service");
}

TEST(TablesDevoirs, OlderAppraisalOfAnyKindByteKeptAndTextRead) {
  // The older kind is dropped: a byte beyond its values refuses nothing.
  TBaseTablesKC b(TypeVersion{11, 9, 0, 0});
  // Provides the relation between period and service that the record refers to; without it the
  // report could not be empty.
  RemplirTables(*b.Xi, CreerReferences(*b.Xi));
  TNetXi* t = b.Instancier("APPRECIATION");
  // The second student: the first already has an appraisal in the relation.
  const uint32_t eleve = b.Xi->Eleves->IdentDeNumero(NumerosDe(*b.Xi->Eleves).back());
  const uint32_t relation = b.Xi->PeriodesServices->IdentDeNumero(Premier(*b.Xi->PeriodesServices));
  // The 7 is the older kind, outside the 0 and 1 used in the previous test. The other references
  // are valid, so an error could come from this byte alone.
  const std::vector<TypeNetAppreciationAvant12_0_0> v = {{903, eleve, "Travail régulier", 7, relation}};
  EXPECT_EQ(Messages(LireSection(*t, SectionDe(v))), "");
  const TypeAppreciation* a = b.Xi->Appreciations->Donnees(b.Xi->Appreciations->NumeroDeIdent(903));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->Intitule, "Travail régulier");
  EXPECT_EQ(a->NumeroRelationPeriodeNotationServiceNotation, Premier(*b.Xi->PeriodesServices));
}

// --- values from outside

TEST(TablesDevoirs, OralDistributionBeyondItsValuesRefused) {
  TBaseTablesKC b;
  CreerReferences(*b.Xi);
  TNetXi* t = b.Instancier("ORAL");
  struct Cas {
    uint8_t repartition;
    bool lu;
  };
  // 1 is the last value accepted and 2 the first refused; 255 is the largest a byte can hold.
  const Cas cas[] = {{0, true}, {1, true}, {2, false}, {255, false}};
  for (const Cas& c : cas) {
    // One oral a section: orals without course would clash on the course,
    // which is unique to an oral.
    b.Xi->Oraux->Vider();
    const std::vector<TypeNetOral> oraux = {{1, 0, 0, 10, c.repartition, true}};
    const std::string rapport = Messages(LireSection(*t, SectionDe(oraux)));
    const uint32_t n = b.Xi->Oraux->NumeroDeIdent(1);
    // NumeroDeIdent gives 0 for an ident not in the table, which is how a refused oral shows.
    // Unlike a missing reference, an unknown distribution keeps the article out. The cast to int
    // prints a number, where a uint8_t would print as a character.
    EXPECT_EQ(n != 0, c.lu) << int(c.repartition);
    if (c.lu) {
      EXPECT_EQ(rapport, "");
      EXPECT_EQ(static_cast<int>(b.Xi->Oraux->Donnees(n)->Repartition), c.repartition);
    } else {
      EXPECT_NE(rapport.find("Valeur inconnue du champ Repartition : " + std::to_string(c.repartition)),
                std::string::npos)
          << rapport;
    }
  }
}

TEST(TablesDevoirs, SpecialMarkCodesReadAndWrittenUnchanged) {
  TBaseTablesKC b;
  RemplirTables(*b.Xi, CreerReferences(*b.Xi));
  TNetXi* t = b.Instancier("NOTEDELEVE");
  const uint32_t eleve = b.Xi->Eleves->IdentDeNumero(Premier(*b.Xi->Eleves));
  // A second assignment for the marks below (one mark per student and
  // assignment).
  std::vector<TypeNetNoteDEleve> notes;
  uint32_t ident = 500;
  // As signed 16-bit values, -7, -2 and -1. One assignment is created for each, as the three marks
  // belong to the same student.
  for (uint16_t code : {uint16_t{0xFFF9}, uint16_t{0xFFFE}, uint16_t{0xFFFF}}) {
    TypeDevoir devoir;
    b.Xi->Devoirs->InitialiserArticle(devoir);
    devoir.NumeroServiceNotation = Premier(*b.Xi->ServicesNotation);
    devoir.NumeroGenreNotation = Premier(*b.Xi->GenresNotation);
    devoir.Commentaire = "code " + std::to_string(code);
    const uint32_t n = b.Xi->Devoirs->Creer(devoir);
    notes.push_back({ident++, code, eleve, b.Xi->Devoirs->IdentDeNumero(n)});
  }
  // Empties the marks made by RemplirTables, so that the section written at the end holds just the
  // three read here and can be compared whole.
  b.Xi->NotesEleves->Vider();
  const std::vector<uint8_t> section = SectionDe(notes, 600);
  EXPECT_EQ(Messages(LireSection(*t, section)), "");
  for (const TypeNetNoteDEleve& n : notes)
    EXPECT_EQ(b.Xi->NotesEleves->Donnees(b.Xi->NotesEleves->NumeroDeIdent(n.Ident))->Note, n.Note);
  // Compares bytes: the order of the marks, their idents and the codes must come back as they were
  // read, with no code turned into 0 as the SQL export does.
  EXPECT_EQ(EcrireSection(*t), section);
}

TEST(TablesDevoirs, AssignmentPeriodCalendarSetWhenRead) {
  TBaseTablesKC b;
  const TReferences r = CreerReferences(*b.Xi);
  RemplirTables(*b.Xi, r);
  TNetXi* t = b.Instancier("RELATIONDEVOIRRESSOURCEPERIODENOTATION");
  const uint32_t periode = Premier(*b.Xi->PeriodesNotation);
  const uint32_t calendrier = b.Xi->PeriodesNotation->GetNumeroCalendrierNotation(periode);
  // With a calendar of 0 the comparison for relation 800 would hold even if reading set nothing.
  ASSERT_NE(calendrier, 0u);
  const uint32_t devoir = b.Xi->Devoirs->IdentDeNumero(Premier(*b.Xi->Devoirs));
  const uint32_t salle = b.Xi->Ressources->IdentDeNumero(r.Salle);
  // The record has four fields, ident, assignment, resource and period, and no calendar: the
  // calendar must be derived from the period while reading. 800 has a known period, 801 an unknown
  // one.
  const std::vector<TypeNetRelationDevoirRessourcePeriodeNotation> v = {
      {800, devoir, salle, b.Xi->PeriodesNotation->IdentDeNumero(periode)}, {801, devoir, salle, 4242}};
  const std::string rapport = Messages(LireSection(*t, SectionDe(v)));
  EXPECT_NE(rapport.find("TXiPeriodeNotation - IDENT = 4242"), std::string::npos) << rapport;
  auto* rel = b.Xi->DevoirsPeriodes;
  EXPECT_EQ(rel->Donnees(rel->NumeroDeIdent(800))->NumeroCalendrierNotation, calendrier);
  EXPECT_EQ(rel->Donnees(rel->NumeroDeIdent(801))->NumeroPeriodeNotation, 0u);
  // Without a period there is no calendar to derive, so both stay at 0 and the relation is still
  // kept.
  EXPECT_EQ(rel->Donnees(rel->NumeroDeIdent(801))->NumeroCalendrierNotation, 0u);
}

TEST(TablesDevoirs, OlderReadersCannotWrite) {
  TBaseTablesKC b(TypeVersion{11, 5, 0, 0});
  RemplirTables(*b.Xi, CreerReferences(*b.Xi));
  for (const char* tag : {"DEVOIR", "APPRECIATION"}) {
    TNetXi* t = b.Instancier(tag);
    ASSERT_TRUE(t) << tag;
    EXPECT_ANY_THROW(EcrireSection(*t)) << tag;
  }
}

}  // namespace essai_devoirs
