// SQL descriptors: column declarations and literals in the three dialects,
// and statements assembled from blocks that a real SQL engine accepts.

#include "model/StructureTable.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>

#include "core/InitialisationCore.h"
#include "model/Horloge.h"
#include "model/ParametresArchivage.h"
#include "model/ParametresConfiguration.h"
#include "model/ParametresDemiPension.h"
#include "model/ParametresExportICAL.h"
#include "model/ParametresExports.h"
#include "model/ParametresImports.h"
#include "model/ParametresIndispoParDefaut.h"
#include "model/ParametresLibelleHeure.h"
#include "model/ParametresLibelleSequence.h"
#include "model/ParametresModificationTraduction.h"
#include "model/ParametresNotation.h"
#include "model/ParametresProprietes.h"
#include "model/ParametresSauvegarde.h"
#include "model/ParametresSite.h"
#include "model/ParametresStatutProfesseur.h"
#include "model/ParametresTemps.h"
#include "tests/Commande.h"
#include "tests/commun/Essais.h"
#include "tests/commun/LocaleFrancaise.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_structure_table {

using namespace kc;

namespace {

// One column, one assignment and the expected texts in three dialects. Creer is a factory, not a
// ready column, because the table takes ownership and the case is built afresh for each dialect.
// Both arrays are indexed by the numeric value of TypeFormatSpecifiqueSQL, so their order must
// follow that enumeration.
struct TCasColonne {
  const char* Nom;
  std::function<std::unique_ptr<TStructureChamp>()> Creer;
  std::function<void(TStructureChamp&)> Affecter;
  std::array<const char*, 3> Declarations;  // generic, MySQL, Oracle
  std::array<const char*, 3> Valeurs;
};

// Binds the constructor arguments by value and builds a new column named C on each call, so one
// entry of the list can serve several tables. Colonne<TStructureChampChaine>(5) thus yields text
// columns of width 5.
template <class T, class... A>
std::function<std::unique_ptr<TStructureChamp>()> Colonne(A... args) {
  return [=] { return std::make_unique<T>("C", args...); };
}

// Among the literals, MySQL doubles a backslash, Oracle writes a line break as a backslash
// followed by n, and Oracle wraps a date in To_Date. Text is cut by characters: été! at width 3
// keeps été, which is five bytes in UTF-8. System colours are resolved to a plain number:
// clBtnFace gives 15790320, or 0xF0F0F0.
const std::vector<TCasColonne> kColonnes = {
    {"string cut", Colonne<TStructureChampChaine>(5), [](auto& c) { c.SetValeur("abcdefgh"); },
     {"VARCHAR (5)", "VARCHAR (5)", "VARCHAR (5)"}, {"'abcde'", "'abcde'", "'abcde'"}},
    {"quote", Colonne<TStructureChampChaine>(20), [](auto& c) { c.SetValeur("O'Hara"); },
     {"VARCHAR (20)", "VARCHAR (20)", "VARCHAR (20)"}, {"'O''Hara'", "'O''Hara'", "'O''Hara'"}},
    {"backslash", Colonne<TStructureChampChaine>(20), [](auto& c) { c.SetValeur("a\\b"); },
     {"VARCHAR (20)", "VARCHAR (20)", "VARCHAR (20)"}, {"'a\\b'", "'a\\\\b'", "'a\\b'"}},
    {"line break", Colonne<TStructureChampChaine>(20), [](auto& c) { c.SetValeur("a\r\nb"); },
     {"VARCHAR (20)", "VARCHAR (20)", "VARCHAR (20)"}, {"'a\r\nb'", "'a\r\nb'", "'a\\nb'"}},
    {"characters, not bytes", Colonne<TStructureChampChaine>(3), [](auto& c) { c.SetValeur("été!"); },
     {"VARCHAR (3)", "VARCHAR (3)", "VARCHAR (3)"}, {"'été'", "'été'", "'été'"}},
    {"cardinal", Colonne<TStructureChampCardinal>(), [](auto& c) { c.SetValeur(4000000000u); },
     {"INTEGER", "INTEGER UNSIGNED", "INTEGER"}, {"4000000000", "4000000000", "4000000000"}},
    {"reference", Colonne<TStructureChampReference>(), [](auto& c) { c.SetValeur(12u); },
     {"INTEGER", "INTEGER UNSIGNED", "INTEGER"}, {"12", "12", "12"}},
    {"no reference", Colonne<TStructureChampReference>(), [](auto&) {},
     {"INTEGER", "INTEGER UNSIGNED", "INTEGER"}, {"NULL", "NULL", "NULL"}},
    {"integer", Colonne<TStructureChampInteger>(), [](auto& c) { c.SetValeur(-42); },
     {"INTEGER", "INTEGER", "INTEGER"}, {"-42", "-42", "-42"}},
    {"double", Colonne<TStructureChampDouble>(), [](auto& c) { c.SetValeur(1.5); },
     {"DOUBLE PRECISION", "DOUBLE PRECISION", "DOUBLE PRECISION"}, {"'1.5'", "'1.5'", "'1.5'"}},
    {"date", Colonne<TStructureChampDate>(), [](auto& c) { c.SetValeur(EncodeDateTime(2025, 9, 1, 8, 30, 5, 0)); },
     {"DATETIME", "DATETIME", "DATE"},
     {"'2025-09-01 08:30:05'", "'2025-09-01 08:30:05'", "To_Date('2025-09-01 08:30:05', 'YYYY-MM-DD HH24:MI:SS')"}},
    {"boolean", Colonne<TStructureChampBoolean>(), [](auto& c) { c.SetValeur(true); },
     {"VARCHAR (3)", "VARCHAR (3)", "VARCHAR (3)"}, {"'oui'", "'oui'", "'oui'"}},
    {"boolean texts", Colonne<TStructureChampBoolean>(1, std::string("F"), std::string("V")),
     [](auto& c) { c.SetValeur(false); }, {"VARCHAR (1)", "VARCHAR (1)", "VARCHAR (1)"}, {"'F'", "'F'", "'F'"}},
    {"weeks",
     Colonne<TStructureChampDomaine>(),
     [](auto& c) {
       TypeDomaine d;
       // The weeks are added out of order; the literal lists them ascending with two digits each,
       // which gives 01,10,52.
       for (int w : {52, 1, 10}) d.AjouterSemaine(w);
       c.SetValeur(d);
     },
     {"VARCHAR (160)", "VARCHAR (160)", "VARCHAR (160)"}, {"'01,10,52'", "'01,10,52'", "'01,10,52'"}},
    {"no week", Colonne<TStructureChampDomaine>(), [](auto&) {},
     {"VARCHAR (160)", "VARCHAR (160)", "VARCHAR (160)"}, {"''", "''", "''"}},
    {"integers", Colonne<TStructureChampIntegerDynArray>(),
     [](auto& c) { c.SetValeur(std::vector<int32_t>{3, -1, 7}); },
     {"VARCHAR (4000)", "VARCHAR (4000)", "VARCHAR (4000)"}, {"'3,-1,7'", "'3,-1,7'", "'3,-1,7'"}},
    {"colour", Colonne<TStructureChampCouleur>(), [](auto& c) { c.SetValeur(0x808080); },
     {"INTEGER", "INTEGER", "INTEGER"}, {"8421504", "8421504", "8421504"}},
    {"system colour", Colonne<TStructureChampCouleur>(), [](auto& c) { c.SetValeur(clBtnFace); },
     {"INTEGER", "INTEGER", "INTEGER"}, {"15790320", "15790320", "15790320"}},
    {"value of another type ignored", Colonne<TStructureChampInteger>(),
     [](auto& c) {
       c.SetValeur(7);
       // Neither text nor a Boolean fits an integer column, so this call and the next leave the 7
       // in place without an exception.
       c.SetValeur("8");
       c.SetValeur(true);
     },
     {"INTEGER", "INTEGER", "INTEGER"}, {"7", "7", "7"}},
};

TEST(StructureTable, ColumnsInEachDialect) {
  // A French locale writes 1.5 as 1,5, which would spoil the SQL. The object has to stay alive
  // through the loops, and the assertion stops the test when the locale is not active, since the
  // check would then prove nothing.
  kc::essai::TLocaleFrancaise locale;  // the decimal separator stays "."
  ASSERT_TRUE(locale.Active()) << kc::essai::TLocaleFrancaise::kAbsente;
  for (const auto& c : kColonnes)
    for (int f = 0; f < 3; ++f) {
      // A new table for each dialect is required because a column takes its dialect when it is
      // added.
      TStructureTable table(static_cast<TypeFormatSpecifiqueSQL>(f));
      TStructureChamp* champ = table.AjouterChamp(c.Creer());
      c.Affecter(*champ);
      EXPECT_EQ(champ->GetDeclaration(), c.Declarations[f]) << c.Nom << " " << f;
      EXPECT_EQ(champ->GetValeur(), c.Valeurs[f]) << c.Nom << " " << f;
      // Unlike the dialect, this flag is read when the declaration is asked for, so setting it
      // after the first call still adds NOT NULL.
      champ->FNullInterdit = true;
      EXPECT_EQ(champ->GetDeclaration(), std::string(c.Declarations[f]) + " NOT NULL");
    }
}

TEST(StructureTable, DialectTakenWhenTheColumnIsAdded) {
  TStructureTable table;
  TStructureChamp* avant = table.AjouterNouveauChamp<TStructureChampCardinal>("AVANT");
  // The change affects later columns only: AVANT keeps INTEGER while APRES, added under MySQL,
  // gets INTEGER UNSIGNED.
  table.FFormatSQL = FSSQL_MySQL;
  TStructureChamp* apres = table.AjouterNouveauChamp<TStructureChampCardinal>("APRES");
  EXPECT_EQ(avant->GetDeclaration(), "INTEGER");
  EXPECT_EQ(apres->GetDeclaration(), "INTEGER UNSIGNED");
}

TEST(StructureTable, ColumnsByName) {
  TStructureTable table;
  TStructureChamp* ident = table.AjouterNouveauChamp<TStructureChampCardinal>("IDENT");
  table.AjouterNouveauChamp<TStructureChampChaine>("Élève", 10);
  // Lookup ignores case, accented letters included, and answers a null pointer for an unknown
  // name, so callers must test the result.
  EXPECT_EQ(table.GetChampDepuisNom("ident"), ident);
  EXPECT_EQ(table.GetChampDepuisNom("ÉLÈVE"), table.FChamps[1].get());
  EXPECT_EQ(table.GetChampDepuisNom("eleve"), nullptr);  // accents count
  EXPECT_EQ(table.GetChampDepuisNom("NOM"), nullptr);
  table.SetContraintePK(std::make_unique<TStructureContraintePK>("PK_T", std::vector<TStructureChamp*>{ident}));
  // A table has a single primary key: setting a second one replaces the first.
  table.SetContraintePK(std::make_unique<TStructureContraintePK>("PK_T2", std::vector<TStructureChamp*>{ident}));
  EXPECT_EQ(table.FContraintePK->FNom, "PK_T2");

  TLigneStructure ligne(table);
  EXPECT_EQ(GetChamp(ligne, "IDENT"), ident);
  EXPECT_EQ(GetChamp(ligne, "ABSENT"), nullptr);
  TStructureTable autre;
  // A row can hold values that are not columns. GetChamp answers null for an absent name but
  // throws when the name holds something else, here a table.
  ligne.Colonnes().SetValeur("TABLE", &autre);
  EXPECT_THROW(GetChamp(ligne, "TABLE"), EInvalidCast);
  // autre is destroyed before ligne, as it was declared later, so its address is taken out of the
  // row first.
  ligne.Colonnes().SetValeur("TABLE", nullptr);
}

// --- statements assembled from the descriptions, run by SQLite

std::string CreateTable(const TStructureTable& t) {
  // Builds the statement in the order columns, primary key, foreign keys. NOT NULL comes with the
  // text of GetDeclaration, and the names go in unquoted, so they must be plain identifiers.
  std::string s = "CREATE TABLE " + t.FNomTable + " (";
  for (size_t i = 0; i < t.FChamps.size(); ++i) s += (i ? ", " : "") + t.FChamps[i]->FNom + " " + t.FChamps[i]->GetDeclaration();
  if (t.FContraintePK) {
    s += ", CONSTRAINT " + t.FContraintePK->FNom + " PRIMARY KEY (";
    for (size_t i = 0; i < t.FContraintePK->FChamps.size(); ++i) s += (i ? ", " : "") + t.FContraintePK->FChamps[i]->FNom;
    s += ")";
  }
  for (const auto& fk : t.FContraintesFK)
    s += ", CONSTRAINT " + fk->FNom + " FOREIGN KEY (" + fk->FChamp->FNom + ") REFERENCES " + fk->FTableFK->FNomTable + " (" +
         fk->FChampFK->FNom + ")";
  return s + ")";
}

// Names and values are gathered in one pass so that they stay aligned. GetValeur already returns a
// finished literal with its quotes, so nothing is escaped here; quoting again would store the
// wrong text.
std::string Insert(const TStructureTable& t) {
  std::string noms, valeurs;
  for (size_t i = 0; i < t.FChamps.size(); ++i) {
    noms += (i ? ", " : "") + t.FChamps[i]->FNom;
    valeurs += (i ? ", " : "") + t.FChamps[i]->GetValeur();
  }
  return "INSERT INTO " + t.FNomTable + " (" + noms + ") VALUES (" + valeurs + ")";
}

// Runs the statements (one per line) in an SQLite base in memory and answers
// "TABLE: v1|v2|..." for each row of each table, in order.
std::string ExecuterSqlite(const std::vector<std::string>& instructions, const std::vector<std::string>& tables) {
  const std::string dossier = kc::essai::DossierEssais();
  {
    // The inner block closes the file, which flushes it before Python opens it.
    std::ofstream sql(dossier + "blocs.sql", std::ios::binary);
    for (const auto& i : instructions) sql << i << ";\n";
  }
  {
    std::ofstream py(dossier + "blocs.py");
    // executescript runs the whole batch and raises on the first statement SQLite refuses, which
    // makes the exit code non-zero. Each table named after the script path is then dumped, with
    // None printed as NULL to match the literal. There is no ORDER BY, so callers that compare the
    // text rely on rows coming back in insertion order.
    py << "import sqlite3, sys\n"
          "b = sqlite3.connect(':memory:')\n"
          "b.executescript(open(sys.argv[1], encoding='utf-8').read())\n"
          "for t in sys.argv[2:]:\n"
          "    for r in b.execute('SELECT * FROM ' + t):\n"
          "        print(t + ': ' + '|'.join('NULL' if v is None else str(v) for v in r))\n";
  }
  std::string commande = "/usr/bin/python3 " + dossier + "blocs.py " + dossier + "blocs.sql";
  for (const auto& t : tables) commande += " " + t;
  int code = 0;
  std::string sortie = essais::ExecuterCommande(commande, code);
  // An EXPECT, since an ASSERT returns without a value and cannot be used in a function that
  // returns a string. The output is added to the message because it may hold the reason.
  EXPECT_EQ(code, 0) << sortie;
  return sortie;
}

// The value of a literal once stored: quotes removed, doubled quotes single.
std::string Stocke(std::string v) {
  // Numbers and NULL carry no quotes and pass unchanged. For 'O''Hara' the outer quotes go first,
  // leaving O''Hara, and the loop then keeps one quote of the pair: O'Hara. Backslashes are left
  // alone, so this suits literals of the generic dialect, not the MySQL ones.
  if (v.size() >= 2 && v.front() == '\'') {
    v = v.substr(1, v.size() - 2);
    std::string r;
    for (size_t i = 0; i < v.size(); ++i) {
      r += v[i];
      if (v[i] == '\'') ++i;
    }
    return r;
  }
  return v;
}

// Rebuilds the line the Python script prints for the row now held by the columns; prefix,
// separator and line end must match that script exactly.
std::string LigneAttendue(const TStructureTable& t) {
  std::string r = t.FNomTable + ": ";
  for (size_t i = 0; i < t.FChamps.size(); ++i) r += (i ? "|" : "") + Stocke(t.FChamps[i]->GetValeur());
  return r + "\n";
}

// Declares the block's table and fills its row.
std::unique_ptr<TStructureTable> Declarer(TParametresBloc& bloc, int32_t numero = 1) {
  auto table = std::make_unique<TStructureTable>();
  EXPECT_TRUE(bloc.DeclarerStructure(nullptr, table.get()));
  // The row writes into the columns owned by the table, so the values are still there after ligne
  // has gone and the table is returned.
  TLigneStructure ligne(*table);
  bloc.RemplirEnregistrement(&ligne, numero);
  return table;
}

TEST(StructureTable, BlocksAndATestStructureRunInSqlite) {
  InitialiserUnitesCore();
  THorlogeFixe horloge(EncodeDateTime(2025, 9, 3, 9, 0, 0, 0));
  TParametresArchivage archivage;
  archivage.InitialiserValeurs();
  archivage.SetRepertoireArchivage("/srv/l'archive");
  TParametresConfiguration configuration;
  configuration.InitialiserValeurs();
  configuration.SetNomEtablissementSPR("Université d'Été");
  configuration.SetDeviseCoutHoraire(DCH_LivreSterling);

  // A structure of our own: reference, date, week set, Boolean and colour,
  // with a primary key and a foreign key to a second table.
  TStructureTable cible;
  cible.FNomTable = "KAL_SITES";
  TStructureChamp* identSite = cible.AjouterNouveauChamp<TStructureChampCardinal>("IDENT");
  identSite->FNullInterdit = true;
  cible.SetContraintePK(std::make_unique<TStructureContraintePK>("PK_KAL_SITES", std::vector<TStructureChamp*>{identSite}));
  identSite->SetValeur(3u);
  TStructureTable essai;
  essai.FNomTable = "KAL_ESSAI";
  TStructureChamp* ident = essai.AjouterNouveauChamp<TStructureChampCardinal>("IDENT");
  ident->FNullInterdit = true;
  essai.SetContraintePK(std::make_unique<TStructureContraintePK>("PK_KAL_ESSAI", std::vector<TStructureChamp*>{ident}));
  TStructureChamp* site = essai.AjouterNouveauChamp<TStructureChampReference>("NUMEROSITE");
  TStructureChamp* autre = essai.AjouterNouveauChamp<TStructureChampReference>("NUMEROAUTRE");
  essai.AjouterContrainteFK(std::make_unique<TStructureContrainteFK>("FK_ESSAI_SITE", site, &cible, identSite));
  TStructureChamp* date = essai.AjouterNouveauChamp<TStructureChampDate>("DATEDEBUT");
  TStructureChamp* semaines = essai.AjouterNouveauChamp<TStructureChampDomaine>("SEMAINES");
  TStructureChamp* actif = essai.AjouterNouveauChamp<TStructureChampBoolean>("ACTIF");
  TStructureChamp* couleur = essai.AjouterNouveauChamp<TStructureChampCouleur>("COULEUR");
  TStructureChamp* note = essai.AjouterNouveauChamp<TStructureChampDouble>("NOTE");
  ident->SetValeur(1u);
  site->SetValeur(3u);
  // A reference of 0 means no target and becomes NULL, so the expected row starts with 1|3|NULL.
  autre->SetValeur(0u);
  date->SetValeur(EncodeDateTime(2026, 2, 28, 17, 45, 0, 0));
  TypeDomaine d;
  d.AjouterIntervalle(1, 3);
  d.AjouterSemaine(52);
  semaines->SetValeur(d);
  actif->SetValeur(false);
  couleur->SetValeur(clBtnFace);
  // SQLite gives DOUBLE PRECISION a REAL affinity, so the quoted '12.25' is stored as a number and
  // printed as 12.25. A whole value would come back with .0 at its end, which matters when
  // changing this figure.
  note->SetValeur(12.25);

  std::vector<std::unique_ptr<TStructureTable>> blocs;
  blocs.push_back(Declarer(archivage));
  blocs.push_back(Declarer(configuration));
  // The referenced table comes before the one that names it. SQLite accepts foreign keys but does
  // not enforce them unless told to, so this run checks the syntax of the clause, not the link
  // itself.
  std::vector<std::string> instructions = {CreateTable(cible), Insert(cible), CreateTable(essai), Insert(essai)};
  std::vector<std::string> tables = {"KAL_SITES", "KAL_ESSAI"};
  std::string attendu = LigneAttendue(cible) + LigneAttendue(essai);
  // Statements, table names and expected lines grow together; a block left out of one of the three
  // would break the comparison.
  for (const auto& t : blocs) {
    instructions.push_back(CreateTable(*t));
    instructions.push_back(Insert(*t));
    tables.push_back(t->FNomTable);
    attendu += LigneAttendue(*t);
  }
  EXPECT_EQ(ExecuterSqlite(instructions, tables), attendu);
  // A few values as they must read back.
  EXPECT_EQ(LigneAttendue(essai), "KAL_ESSAI: 1|3|NULL|2026-02-28 17:45:00|01,02,03,52|non|15790320|12.25\n");
  EXPECT_NE(attendu.find("|/srv/l'archive|"), std::string::npos);
  // The currency column holds the pound sign, not the name of the enumeration value. As attendu is
  // compared with the output above, the sign also has to come through the file and the script
  // intact.
  EXPECT_NE(attendu.find("|£|"), std::string::npos);
  EXPECT_EQ(blocs[0]->FChamps.size(), 9u);
  EXPECT_EQ(blocs[1]->FChamps.size(), 18u);
}

// The tables of the eight blocks: names and columns in order.
TEST(StructureTable, BlockTables) {
  // Declared before the site block, which receives its address, so that it is destroyed after it.
  TParametresTemps temps;
  struct TCas {
    TParametresBloc* Bloc;
    const char* Table;
    std::vector<std::string> Colonnes;
  };
  TParametresArchivage archivage;
  TParametresConfiguration configuration;
  TParametresModificationTraduction traduction;
  TParametresNotation notation;
  TParametresSite site(&temps);
  TParametresStatutProfesseur statut;
  const std::vector<TCas> cas = {
      {&archivage, "KAL_PARAM_BASE_ARCHIVAGE",
       {"ARCHIVAGEACTIF", "OPTIONS", "HEUREARCHIVAGE", "NOMBREARCHIVESMAX", "REPERTOIREARCH", "DATEPROCHAINARCH",
        "AVECPHOTO", "AVECDOCJOINT", "AVECLETTRETYPE"}},
      {&configuration, "KAL_PARAM_BASES_CONFIG",
       {"LIENSELONAUTRESCLASSES", "MODULESETCURSUSACTIVES", "SUIVIMODIFICATIONPAGEHTML", "ACTIVATIONCFA",
        "NOMETABLISSEMENTSPR", "NOMFICHIERCOMPLETHTML", "CONSERVERTRACE", "JOURSCONSERVATIONJOURNAUX",
        "OLDEFFECTIFDESCOURSCALCULE", "DATESFORMATEURSDEBUT", "DATESFORMATEURSDERNIERENR", "GESTIONPARELEVES",
        "GESTIONEFFECTIFSAISI", "INDICATIFSMSDEFAUT", "BASECONSULTABLE", "GESTIONDESSTAGES", "DEVISECOUTHORAIRE",
        "GENRELIBELLEGRILLE"}},
      {&temps, "KAL_PARAM_BASES_TEMPS",
       {"PREMIEREDATE", "DOMAINEVERROUILLAGE", "CLOTUREAUTOMATIQUE", "JOURSOUVRES", "DATEMAJSMS", "PLACESPARJOUR",
        "HEURESPARJOUR"}},
      {&traduction, "KAL_PARAM_BASES_MODIFTRADUC", {"AVECREMPLACEMENT"}},
      {&notation, "KAL_PARAM_BASES_NOTATION",
       {"BAREMENOTATION", "PROFSERVICE", "MOYENNEMATIERE", "AVECSOUSSERVICE", "MOYENNESOUSSERVICE",
        "APPRECIATIONSOUSSERVICE", "PROFSOUSSERVICE", "MATIERESOUSSERVICE", "HINTRATTRAPAGE"}},
      {&site, "KAL_PARAM_BASES_SITE",
       {"ACTIVATION", "PAUSE1ACTIVATION", "PAUSE1POSITION", "PAUSE2ACTIVATION", "PAUSE2POSITION", "PAUSE3ACTIVATION",
        "PAUSE3POSITION", "MAXCHANGEMENTPROF", "MAXCHANGEMENTELEVES"}},
      {&statut, "KAL_PARAM_BASES_STATUTENS", {"NBMOISPARDEFAUT", "T3MIN", "CYCLET1", "SEUILHSS", "MAXHSS", "SEUILHSA", "MAXHSA"}},
  };
  for (const auto& c : cas) {
    // Declarer also fills row 1, so this covers blocks fresh from their constructor, without
    // InitialiserValeurs.
    auto table = Declarer(*c.Bloc);
    EXPECT_EQ(table->FNomTable, c.Table);
    std::vector<std::string> noms;
    for (const auto& champ : table->FChamps) noms.push_back(champ->FNom);
    EXPECT_EQ(noms, c.Colonnes) << c.Table;
    EXPECT_FALSE(table->FContraintePK) << c.Table;
    EXPECT_EQ(c.Bloc->NombreEnregistrements(), 1);
  }
  // The properties block adds no table.
  TParametresProprietes proprietes;
  TStructureTable table;
  // A false answer means there is no table to create, although the row count is still 1. Callers
  // have to go by the answer, not by the count.
  EXPECT_FALSE(proprietes.DeclarerStructure(nullptr, &table));
  EXPECT_TRUE(table.FChamps.empty());
  EXPECT_EQ(proprietes.NombreEnregistrements(), 1);
}

TEST(StructureTable, BlockRows) {
  TParametresTemps temps;
  TypeDescriptionGrille g;
  g.PremiereDate = EncodeDate(2025, 9, 1);
  g.Jours = TypeEnsembleJoursKC{KC_Lundi, KC_Mardi, KC_Mercredi};
  // Two places an hour over ten hours give the 20 expected in PLACESPARJOUR.
  g.PlacesParHeure = 2;
  g.HeuresParJour = 10;
  temps.InitialiserDepuisGrille(g);
  auto t = Declarer(temps);
  EXPECT_EQ(t->GetChampDepuisNom("JOURSOUVRES")->GetValeur(), "'lundi, mardi, mercredi'");
  EXPECT_EQ(t->GetChampDepuisNom("PREMIEREDATE")->GetValeur(), "'2025-09-01 00:00:00'");
  EXPECT_EQ(t->GetChampDepuisNom("PLACESPARJOUR")->GetValeur(), "20");

  TParametresNotation notation;
  notation.InitialiserValeurs();
  auto n = Declarer(notation);
  for (const auto& c : n->FChamps) {
    // The cast picks out the Boolean columns by type, so one added later is expected to default to
    // oui unless it is named here.
    if (dynamic_cast<TStructureChampBoolean*>(c.get())) {
      EXPECT_EQ(c->GetValeur(), c->FNom == "APPRECIATIONSOUSSERVICE" ? "'non'" : "'oui'") << c->FNom;
    }
  }

  TParametresSite site(&temps);
  site.InitialiserValeurs();
  site.SetGenreActivation(TypeGenreActivation::ToutMoment);
  site.SetMaxChangements(grsEleve, 4);
  auto s = Declarer(site);
  EXPECT_EQ(s->GetChampDepuisNom("ACTIVATION")->GetValeur(), "'ToutMoment'");
  EXPECT_EQ(s->GetChampDepuisNom("PAUSE2POSITION")->GetValeur(), "10");
  EXPECT_EQ(s->GetChampDepuisNom("MAXCHANGEMENTELEVES")->GetValeur(), "4");
  // A value outside the enumeration has no name to write, so the column gets an empty text and no
  // exception is raised.
  site.SetGenreActivation(static_cast<TypeGenreActivation>(9));
  EXPECT_EQ(Declarer(site)->GetChampDepuisNom("ACTIVATION")->GetValeur(), "''");
}

// The tables of the other blocks: names, columns in order, primary key and
// row count (per place, per hour, per kind, per place of a union), then
// every row run by SQLite.
TEST(StructureTable, RemainingBlocksRunInSqlite) {
  InitialiserUnitesCore();
  THorlogeFixe horloge(EncodeDateTime(2025, 9, 3, 9, 0, 0, 0));
  TParametresTemps temps;
  // 30 places over 6 hours make 5 places an hour, or 12 minutes each. The hour labels therefore
  // have 30 rows and the sequence labels 6.
  temps.SetPlacesParJour(30);
  temps.SetHeuresParJour(6);
  TParametresLibelleHeure libelles(&temps);
  // Starting from 7h30 at place 0, the other labels follow in steps of 12 minutes. Place 5 is 60
  // minutes on, 08h30 to 08h42, and place 29 is 348 minutes on, 13h18 to 13h30.
  libelles.CalculerHoraires(0, H_Debut, "7h30", false);
  TParametresDemiPension demiPension(&libelles, &temps);
  demiPension.InitialiserValeurs();
  TParametresLibelleSequence sequences(&temps);
  sequences.InitialiserValeurs();
  // Replaces one label alone: row 2 reads M'3 while rows 0 and 5 still show their number plus one,
  // 0|1 and 5|6.
  sequences.SetHoraire(2, "M'3");
  TParametresExportICAL ical;
  // HEURE holds a time without a day. Day zero of TDateTime is 1899-12-30, which is why 18:00
  // reads back as 1899-12-30 18:00:00.
  ical.InitialiserValeurs();
  ical.SetFrequence(SalleImp, FE_HeureFixe);
  TParametresExportCarnelis carnelis;
  carnelis.InitialiserValeurs();
  TParametresExportSQL exportSql;
  exportSql.InitialiserValeurs();
  // This sets the value written in the FORMAT column; the dialect of the SQL produced here is that
  // of the TStructureTable, which stays at its default.
  exportSql.SetFormat(FSSQL_Oracle);
  TParametresExportTexte exportTexte;
  exportTexte.InitialiserValeurs();
  TParametresImportSQL importSql;
  importSql.InitialiserValeurs();
  TParametresImportTexte importTexte;
  importTexte.InitialiserValeurs();
  TParametresIndispoParDefaut indispo;
  // Rows come from the union of the places in the lists, without repeats: {3, 1, 3} and {1, 7}
  // give 1, 3 and 7, so three rows. Place 1 is in both lists and gets oui twice, while place 7
  // gets it for the class wish alone.
  indispo.SetIndispoParDefautProfesseur(TTableauIntegerPartage({3, 1, 3}));
  indispo.SetVoeuParDefautClasse(TTableauIntegerPartage({1, 7}));
  TParametresSauvegarde sauvegarde;
  sauvegarde.InitialiserValeurs();
  TParametresSauvegardeMonoposte monoposte;
  monoposte.InitialiserValeurs();

  struct TCas {
    TParametresBloc* Bloc;
    const char* Table;
    std::vector<std::string> Colonnes;
    const char* ClePrimaire;  // empty: none
    int32_t Lignes;
  };
  // Both backup blocks share these columns and differ in the table name.
  const std::vector<std::string> colonnesSauvegarde = {"SAUVEGARDEACTIVE", "FREQUENCESAUV", "REPERTOIRESAUV",
                                                       "COMPTEURSAUV", "DATEDERNIERESAUV"};
  const std::vector<TCas> cas = {
      {&libelles, "KAL_PARAM_BASES_LIBELHEURE",
       {"H_PLACE", "H_DEBUT", "H_DEBUT_VISIBLEECRAN", "H_DEBUT_VISIBLEIMPRESSION", "H_DEBUT_VISIBLEECRANPLAN",
        "H_DEBUT_VISIBLEIMPRESSIONPLAN", "H_FIN", "H_FIN_VISIBLEECRAN", "H_FIN_VISIBLEIMPRESSION",
        "H_FIN_VISIBLEECRANPLAN", "H_FIN_VISIBLEIMPRESSIONPLAN"},
       "", 30},
      {&demiPension, "KAL_PARAM_BASES_DEMIPENS",
       {"ACTIVATION", "DEBUT", "FIN", "DUREE", "GENRESRESSOURCES", "REGROUPEMENTAUTOURDP", "ESPACEMENTMINIMUMCLASSE",
        "ESPACEMENTMINIMUMPROFESSEUR", "PLACEDEMIJOURNEE", "PAUSEACTIVE1", "PAUSEPLACE1", "PAUSEACTIVE2", "PAUSEPLACE2",
        "PAUSEACTIVE3", "PAUSEPLACE3", "PAUSEACTIVE4", "PAUSEPLACE4"},
       "", 1},
      {&sequences, "KAL_PARAM_BASES_LIBELSEQ",
       {"H_NUMEROSEQUENCE", "H_SEQUENCE", "H_SEQUENCE_VISIBLEECRAN", "H_SEQUENCE_VISIBLEIMPR",
        "H_SEQUENCE_VISIBLEECRANPLAN", "H_SEQUENCE_VISIBLEIMPRPLAN"},
       "", 6},
      {&ical, "KAL_PARAM_BASE_EXPORT_ICAL",
       {"TYPE", "REPERTOIRE", "NOMFICHIER", "EXTENSION", "ACTIF", "FREQUENCE", "HEURE", "INTERVALLE",
        "NOMFICHIERAVECUID", "NOMFICHIERAVECCLEUNIQUE"},
       "", 19},
      {&carnelis, "KAL_PARAM_BASE_EXPORT_CARNELIS",
       {"REPERTOIRE", "ACTIF", "FREQUENCE", "HEURE", "INTERVALLE", "GESTIONGP"}, "", 1},
      {&exportSql, "KAL_PARAM_BASE_EXPORT_SQL",
       {"REPERTOIRE", "ACTIF", "FREQUENCE", "HEURE", "INTERVALLE", "FORMAT", "NOMFICHIER", "EXTENTION"}, "", 1},
      {&exportTexte, "KAL_PARAM_BASE_EXPORT_TEXTE",
       {"TYPE", "FORMAT", "REPERTOIRE", "NOMFICHIER", "EXTENSION", "ACTIF", "FREQUENCE", "HEURE", "INTERVALLE"}, "", 16},
      {&importSql, "KAL_PARAM_BASE_IMPORT_SQL", {"TYPE", "FORMAT", "ACTIF", "FREQUENCE", "HEURE", "INTERVALLE"}, "", 17},
      {&importTexte, "KAL_PARAM_BASE_IMPORT_TEXTE",
       {"TYPE", "FORMAT", "REPERTOIRE", "ACTIF", "FREQUENCE", "HEURE", "INTERVALLE"}, "", 17},
      {&indispo, "KAL_PARAM_BASES_INDISPODEFAUT",
       {"PLACE", "ENSEIGNANT_INDISPO", "ENSEIGNANT_VOEU", "PROMOTION_INDISPO", "PROMOTION_VOEU"},
       "PK_KAL_PB_INDISPODEFAUT", 3},
      {&sauvegarde, "KAL_PARAM_BASE_SAUVEGARDE", colonnesSauvegarde, "", 1},
      {&monoposte, "KAL_PARAM_BASE_SAUVEGARDE_MONOPOSTE", colonnesSauvegarde, "", 1},
  };
  std::vector<std::string> instructions, tables;
  std::string attendu;
  std::vector<std::unique_ptr<TStructureTable>> structures;
  for (const auto& c : cas) {
    auto table = std::make_unique<TStructureTable>();
    EXPECT_TRUE(c.Bloc->DeclarerStructure(nullptr, table.get())) << c.Table;
    EXPECT_EQ(table->FNomTable, c.Table);
    std::vector<std::string> noms;
    for (const auto& champ : table->FChamps) noms.push_back(champ->FNom);
    EXPECT_EQ(noms, c.Colonnes) << c.Table;
    EXPECT_EQ(table->FContraintePK ? table->FContraintePK->FNom : "", c.ClePrimaire) << c.Table;
    EXPECT_EQ(c.Bloc->NombreEnregistrements(), c.Lignes) << c.Table;
    instructions.push_back(CreateTable(*table));
    tables.push_back(table->FNomTable);
    TLigneStructure ligne(*table);
    for (int32_t n = 1; n <= c.Bloc->NombreEnregistrements(); ++n) {
      // Each call overwrites the same columns, so the INSERT and the expected line must both be
      // taken before the next turn.
      c.Bloc->RemplirEnregistrement(&ligne, n);
      instructions.push_back(Insert(*table));
      attendu += LigneAttendue(*table);
    }
    structures.push_back(std::move(table));
  }
  // Both sides of this comparison draw on GetValeur, so the fixed lines below guard against an
  // error common to the two.
  EXPECT_EQ(ExecuterSqlite(instructions, tables), attendu);

  // A few rows as they must read back.
  for (const char* ligne : {
           "KAL_PARAM_BASES_LIBELHEURE: 5|08h30|oui|oui|oui|oui|08h42|non|non|non|non\n",
           "KAL_PARAM_BASES_LIBELHEURE: 29|13h18|non|non|non|non|13h30|oui|oui|oui|oui\n",
           "KAL_PARAM_BASES_DEMIPENS: non|10|20|5|ProfesseurEx, GroupeEx, ClasseEx, PartieEx, EleveEx|oui|0|0|23|"
           "non|0|non|0|non|0|non|0\n",
           "KAL_PARAM_BASES_LIBELSEQ: 0|1|oui|oui|oui|oui\n",
           "KAL_PARAM_BASES_LIBELSEQ: 2|M'3|oui|oui|oui|oui\n",
           "KAL_PARAM_BASES_LIBELSEQ: 5|6|oui|oui|oui|oui\n",
           "KAL_PARAM_BASE_EXPORT_ICAL: ProfesseurImp|C:\\ICAL||.ics|non|FE_Fermeture|1899-12-30 18:00:00|12|non|oui\n",
           "KAL_PARAM_BASE_EXPORT_ICAL: SalleImp|C:\\ICAL||.ics|non|FE_HeureFixe|",
           "KAL_PARAM_BASE_EXPORT_ICAL: AucunImp|",
           "KAL_PARAM_BASE_EXPORT_CARNELIS: |non|FE_Fermeture|1899-12-30 18:00:00|12|GGEP_ConservationDansListeGroupe\n",
           "KAL_PARAM_BASE_EXPORT_SQL: |non|FE_Fermeture|1899-12-30 18:00:00|12|FSSQL_Oracle|_KC_SQL.sql|\n",
           "KAL_PARAM_BASE_EXPORT_TEXTE: MatieresPerso.|ExportAuto.xml||EXPAUTO_MatieresPerso.|.txt|non|FE_Fermeture|",
           "KAL_PARAM_BASE_IMPORT_SQL: LiensTDOptions|ImportAutoSQL.xml|non|FE_Fermeture|",
           "KAL_PARAM_BASE_IMPORT_TEXTE: Stages|ImportAuto.xml||non|",
           "KAL_PARAM_BASES_INDISPODEFAUT: 1|oui|non|non|oui\n",
           "KAL_PARAM_BASES_INDISPODEFAUT: 3|oui|non|non|non\n",
           "KAL_PARAM_BASES_INDISPODEFAUT: 7|non|non|non|oui\n",
       })
    EXPECT_NE(attendu.find(ligne), std::string::npos) << ligne;
  // The loop above has already looked for the later line of each pair, so a missing one, for which
  // find answers npos, cannot make these comparisons pass unnoticed.
  EXPECT_LT(attendu.find("LIBELHEURE: 0|"), attendu.find("LIBELHEURE: 29|"));
  EXPECT_LT(attendu.find("ICAL: ProfesseurImp"), attendu.find("ICAL: AucunImp"));

  // Rows of the default unavailabilities: below 1 is 1, beyond the union
  // fills nothing.
  TStructureTable t;
  indispo.DeclarerStructure(nullptr, &t);
  TLigneStructure ligne(t);
  indispo.RemplirEnregistrement(&ligne, 0);
  EXPECT_EQ(t.GetChampDepuisNom("PLACE")->GetValeur(), "1");
  // Row 4 does not exist among three, so the columns keep what the previous call wrote.
  indispo.RemplirEnregistrement(&ligne, 4);
  EXPECT_EQ(t.GetChampDepuisNom("PLACE")->GetValeur(), "1");
  // With no list set the union is empty, and a loop from 1 to the count of 0 inserts nothing.
  TParametresIndispoParDefaut vide;
  EXPECT_EQ(vide.NombreEnregistrements(), 0);
}

}  // namespace

}  // namespace essai_model_structure_table
