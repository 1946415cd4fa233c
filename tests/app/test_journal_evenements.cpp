/*
 * Exercises the event journals from the call to the bytes produced: the HTML journal file, the
 * system journal output and the object that drives both. The fixture gives its tests a private
 * folder and a journal writing there; a test writes events, then reads Journal.log back and checks
 * entries, sizes or backup names. Scripts taken from the file are handed to node, which has to be
 * on the command path, to be parsed or run. The system journal tests replace the output shared by
 * the process with one that records its calls, and put the previous one back before they end.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <syslog.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "app/Dossiers.h"
#include "app/JournalEvenements.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/text/Hexa.h"
#include "platform/Fichiers.h"
#include "tests/Commande.h"
#include "tests/commun/Essais.h"
#include "tests/commun/CheminsEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_app_journal_evenements {

using namespace kc;
namespace fs = std::filesystem;

namespace {

class JournalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number and the test name are both part of the folder name, so two runs side by
    // side, or two tests of one run, do not write in the same place.
    dossier = fs::path(KC_BINARY_DIR) / ("journal_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was killed never reached TearDown, and its process number can come back; old
    // files would spoil the tests that count entries and backups.
    fs::remove_all(dossier);
    journal = NouvelleInterface<IJournalEvenementsFichier, TJournalEvenementsHTML>(dossier.string());
  }
  void TearDown() override {
    // The reference is dropped before the folder goes, so the fixture no longer holds a journal on
    // a file that has been deleted.
    journal = nullptr;
    fs::remove_all(dossier);
  }
  // Reads the file from disk at each call, so a test can compare the state before and after a
  // write.
  std::string Contenu() { return platform::LireFichier((dossier / "Journal.log").string()); }
  // The event lines of the file (after the header).
  std::vector<std::string> Lignes() {
    // Cuts the text at each event call up to its CR LF, which is left out of the result. The
    // search text includes the function name because the viewer in the header has a SCRIPT tag
    // too. If the last entry has no CR LF, fin is npos: substr takes the rest and the next find
    // ends the loop.
    std::string c = Contenu();
    std::vector<std::string> r;
    size_t debut = c.find("<SCRIPT>AjouterEvenement");
    while (debut != std::string::npos) {
      size_t fin = c.find("\r\n", debut);
      r.push_back(c.substr(debut, fin - debut));
      debut = c.find("<SCRIPT>AjouterEvenement", fin);
    }
    return r;
  }
  fs::path dossier;
  Intf<IJournalEvenementsFichier> journal;
};

// Runs node on a script; its standard output, or a failure when node cannot run.
std::string Node(const std::string& arguments, const std::string& script, int& code) {
  fs::path fichier = fs::path(KC_BINARY_DIR) / ("journal_node_" + std::to_string(::getpid()) + ".js");
  // The stream is a temporary, destroyed at the end of this statement, so the script is flushed
  // and closed before node opens it.
  std::ofstream(fichier, std::ios::binary) << script;
  // The quotes keep a build path with spaces in one piece. The exit status comes back through
  // code, so callers test code first and use the output as the failure message.
  std::string sortie = essais::ExecuterCommande("node " + arguments + " '" + fichier.string() + "'", code);
  fs::remove(fichier);
  return sortie;
}

// Gives the same form as toString('hex') in node, which uses lower-case digits, so both sides can
// be compared as plain text.
std::string HexaMinuscule(std::string_view s) {
  std::string h = OctetsEnHexa(reinterpret_cast<const uint8_t*>(s.data()), s.size());
  for (char& c : h) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return h;
}

}  // namespace

TEST_F(JournalTest, ActivityTestByCategoryAndLevel) {
  // Message number 2, with both levels at 1: an event of level 1 passes and one of level 2 does
  // not.
  journal->DeclarerCategorie("Base", "Base de données", "", 2, true, 1, 1);
  journal->Ecrire("Base", cPrioriteAnomalie, "niveau 2", "", 2);   // above the category's level
  journal->Ecrire("Inconnue", cPrioriteAnomalie, "inconnue", "", 0);  // undeclared
  // A refused event does not even create the file; the header is written along with the first
  // accepted one.
  EXPECT_FALSE(fs::exists(dossier / "Journal.log"));
  journal->Ecrire("Base", cPrioriteAnomalie, "écrit", "détail", 1);
  // The internal category is accepted here although the test never declared it, unlike
  // \"Inconnue\" above.
  journal->Ecrire(cCategorieInterne, cPrioriteInformations, "interne", "", 1);
  auto lignes = Lignes();
  ASSERT_EQ(lignes.size(), 2u);
  // The whole entry has to match, so a change in the order of the seven arguments shows up here.
  // The milliseconds have no leading zeros, hence one to three digits.
  const std::regex forme(
      R"re(<SCRIPT>AjouterEvenement \("(\d+)", "Base de données", "Anomalie", "écrit", "détail", "\d\d/\d\d/\d{4}", "\d\d:\d\d:\d\d:\d{1,3}"\);</SCRIPT>)re");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(lignes[0], m, forme)) << lignes[0];
  EXPECT_EQ(m[1], std::to_string(::getpid()));
  EXPECT_NE(lignes[1].find("\"Interne\", \"Informations\", \"interne\""), std::string::npos);
  EXPECT_EQ(journal->SetNiveauActivation("Inconnue", 3), nullptr);
  // Level 0 puts an event of level 1 out of reach, so the category falls silent and the count
  // below stays at 2. An unknown category gives null rather than being created.
  TCategorie* c = journal->SetNiveauActivation("Base", 0);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->FNiveauActivation, 0);
  journal->Ecrire("Base", cPrioriteAnomalie, "éteinte", "", 1);
  EXPECT_EQ(Lignes().size(), 2u);
}

TEST_F(JournalTest, NewFileStartsWithTheViewerAndItsScriptIsValid) {
  journal->Ecrire(cCategorieInterne, cPrioriteInformations, "a", "b", 1);
  std::string c = Contenu();
  // Nine bytes: three for the UTF-8 byte order mark and six for the opening tag.
  ASSERT_EQ(c.substr(0, 9), "\xEF\xBB\xBF<HTML>");
  EXPECT_EQ(c.find("\xEF\xBB\xBF", 3), std::string::npos);  // the mark only once
  // The viewer's script parses.
  size_t debut = c.find("<SCRIPT type=\"text/javascript\">");
  size_t fin = c.find("</SCRIPT>", debut);
  ASSERT_NE(debut, std::string::npos);
  int code = 0;
  // The opening tag is 31 characters long, so the text passed on is what stands strictly between
  // the two tags. With --check node only parses; the viewer would fail if run here, having no
  // document.
  std::string sortie = Node("--check", c.substr(debut + 31, fin - debut - 31), code);
  EXPECT_EQ(code, 0) << sortie;
  for (const char* texte : {"Choisissez les filtres à appliquer sur les évènements du journal :",
                            "Liste des évènements correspondants aux filtres appliqués :", "\"ProcessID\"",
                            "Date de  fin", "Valider", "#F3F3F3",
                            "Pour afficher le journal d'évènements vous devez activer le Javascript."})
    EXPECT_NE(c.find(texte), std::string::npos) << texte;
}

TEST_F(JournalTest, EventTextsStayOneLineOfValidScript) {
  // Each text holds something that could break an entry: a line break cuts the line, a quote or a
  // backslash upsets the string, a closing tag ends the script early, and U+2028 and U+2029 are
  // line terminators that older JavaScript engines refuse inside a string.
  const std::vector<std::string> textes = {
      "ligne 1\r\nligne 2",
      "guillemets \"doubles\" et 'simple'",
      "barre \\ oblique \\\\n",
      "retour seul\rsaut seul\nfin",
      "</SCRIPT><SCRIPT>alert(1)</SCRIPT>",
      "<!-- commentaire",
      "séparateurs \xE2\x80\xA8 et \xE2\x80\xA9 unicode",
  };
  for (const auto& t : textes) journal->Ecrire(cCategorieInterne, cPrioriteInformations, t, t + "|détail", 1);
  auto lignes = Lignes();
  ASSERT_EQ(lignes.size(), textes.size());
  // This replacement for the viewer's function prints its arguments as hexadecimal, one per line.
  // A text that contains line breaks therefore still takes one output line, and the lines can be
  // counted and compared by position.
  std::string script = "function AjouterEvenement() {\n"
                       "  for (var i = 0; i < arguments.length; i++)\n"
                       "    console.log(Buffer.from(arguments[i], 'utf8').toString('hex'));\n"
                       "}\n";
  for (const auto& l : lignes) {
    // One closing tag only, at the end: nothing in the texts ends the script.
    ASSERT_EQ(l.find("</SCRIPT>"), l.size() - 9) << l;
    EXPECT_EQ(l.find('\r'), std::string::npos);
    EXPECT_EQ(l.find('\n'), std::string::npos);
    // Takes off the 8 characters of the opening tag and the 9 of the closing one, 17 in all,
    // leaving the bare call.
    script += l.substr(8, l.size() - 17) + "\n";
  }
  int code = 0;
  // Parsing first separates a syntax error from a wrong value: if an entry were badly escaped, the
  // test would stop here with the message from node.
  std::string sortie = Node("--check", script, code);
  ASSERT_EQ(code, 0) << sortie;
  // Run, the script gives the texts back exactly.
  sortie = Node("", script, code);
  ASSERT_EQ(code, 0) << sortie;
  std::string attendu;
  for (const auto& t : textes) {
    // The lines are built in the order of the arguments: process, category, priority, message,
    // detail, date, time. The last two are mere fillers that keep seven lines per event.
    attendu += HexaMinuscule(std::to_string(::getpid())) + "\n" + HexaMinuscule("Interne") + "\n" +
               HexaMinuscule("Informations") + "\n";
    // CR LF is written as one line break.
    std::string lu = std::regex_replace(t, std::regex("\r\n"), "\n");
    attendu += HexaMinuscule(lu) + "\n" + HexaMinuscule(lu + "|détail") + "\n";
    attendu += "DATE\nHEURE\n";
  }
  // Dates and times vary: compare the five text fields of each event.
  std::vector<std::string> lus;
  std::stringstream flux(sortie);
  for (std::string l; std::getline(flux, l);) lus.push_back(l);
  // Seven output lines per event. The check must stop the test, because the loop below reads both
  // lists with the same index.
  ASSERT_EQ(lus.size(), textes.size() * 7);
  std::vector<std::string> attendus;
  std::stringstream fluxAttendu(attendu);
  for (std::string l; std::getline(fluxAttendu, l);) attendus.push_back(l);
  // The remainder by 7 is the place of the argument: 0 to 4 are the text fields, 5 and 6 the date
  // and the time, which are skipped.
  for (size_t i = 0; i < lus.size(); ++i)
    if (i % 7 < 5) {
      EXPECT_EQ(lus[i], attendus[i]) << "champ " << i;
    }
}

// A write cut short (here by a file-size limit, which holds for root too) leaves
// no torn entry: the file is cut back to where the entry began, and the next
// entry starts on a clean line.
TEST_F(JournalTest, AShortWriteLeavesNoTornEntry) {
  journal->Ecrire(cCategorieInterne, cPrioriteInformations, "premier", "", 1);
  const std::string avant = Contenu();
  ASSERT_FALSE(avant.empty());
  // The limit is set in a child process because it would otherwise bind the rest of the test run.
  // The child inherits the open journal and works on the same file, so the parent can judge the
  // result afterwards.
  const pid_t enfant = ::fork();
  ASSERT_GE(enfant, 0);
  if (enfant == 0) {
    // Past the limit a write is short, then fails with EFBIG instead of the
    // signal.
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limite {};
    if (::getrlimit(RLIMIT_FSIZE, &limite) != 0) ::_exit(2);
    // Forty bytes are left, while the message alone takes 200, so the write is certain to stop in
    // the middle of the entry.
    limite.rlim_cur = static_cast<rlim_t>(avant.size() + 40);
    if (::setrlimit(RLIMIT_FSIZE, &limite) != 0) ::_exit(3);
    // Ecrire has to return normally in spite of the failed write; an exception or a crash would
    // not give the exit status 0 expected below.
    journal->Ecrire(cCategorieInterne, cPrioriteAnomalie, std::string(200, 'x'), "coupé", 1);
    ::_exit(0);
  }
  int statut = 0;
  ASSERT_EQ(::waitpid(enfant, &statut, 0), enfant);
  // Status 2 or 3 means that the limit could not be read or set, in which case the comparison that
  // follows would prove nothing.
  ASSERT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0) << statut;
  // Byte for byte as before: the part of the entry that fitted has been removed again.
  EXPECT_EQ(Contenu(), avant);
  journal->Ecrire(cCategorieInterne, cPrioriteInformations, "suivant", "", 1);
  const auto lignes = Lignes();
  ASSERT_EQ(lignes.size(), 2u);
  EXPECT_TRUE(std::regex_match(
      lignes[1], std::regex(R"re(<SCRIPT>AjouterEvenement \("\d+", "Interne", "Informations", "suivant", "", "[^"]*", "[^"]*"\);</SCRIPT>)re")))
      << lignes[1];
}

TEST(EchapperPourScript, Table) {
  // CR LF becomes a single \\n, whereas LF CR keeps its two escapes in order. Escaping \"<\" is
  // enough to keep closing tags and comment openings out of the script. The ellipsis shares its
  // first two bytes with U+2028 and U+2029 and must come through unchanged, so the third byte has
  // to be looked at.
  const std::pair<std::string, std::string> cas[] = {
      {"a\\b", "a\\\\b"},     {"a\r\nb", "a\\nb"},  {"a\rb", "a\\rb"},  {"a\nb", "a\\nb"},
      {"\"x\"", "\\\"x\\\""}, {"l'a", "l\\'a"},    {"<", "\\x3C"},      {"\xE2\x80\xA8", "\\u2028"},
      {"\xE2\x80\xA9", "\\u2029"}, {"\xE2\x80\xA6", "\xE2\x80\xA6"},  {"\r\n\r\n", "\\n\\n"}, {"\n\r", "\\n\\r"},
  };
  for (const auto& [texte, attendu] : cas) EXPECT_EQ(TJournalEvenementsHTML::EchapperPourScript(texte), attendu);
}

TEST_F(JournalTest, RotationOnlyAboveTheLimit) {
  journal->Ecrire(cCategorieInterne, cPrioriteInformations, "premier", "", 1);
  TStream* flux = journal->GetFlux();
  ASSERT_NE(flux, nullptr);
  // Exactly 1,000,000 bytes: no rotation.
  std::string bourrage(static_cast<size_t>(1000000 - flux->GetSize()), ' ');
  flux->Seek(0, TSeekOrigin::soEnd);
  flux->WriteBuffer(bourrage.data(), static_cast<int64_t>(bourrage.size()));
  ASSERT_EQ(flux->GetSize(), 1000000);
  // The size is tested before the entry is added: at exactly 1,000,000 the event still goes into
  // the same file and carries it over the limit.
  journal->Ecrire(cCategorieInterne, cPrioriteInformations, "sans rotation", "", 1);
  EXPECT_EQ(Lignes().size(), 2u);
  int sauvegardes = 0;
  for (const auto& e : fs::directory_iterator(dossier)) sauvegardes += e.path().filename().string() != "Journal.log";
  EXPECT_EQ(sauvegardes, 0);
  // Now above: the next event rotates first.
  std::string avant = Contenu();
  // This event finds the file too large. The old file becomes the backup, a new one starts with
  // the header, a notice naming the backup goes in first and the event itself comes second.
  journal->Ecrire(cCategorieInterne, cPrioriteAvertissement, "après rotation", "", 1);
  std::vector<fs::path> copies;
  for (const auto& e : fs::directory_iterator(dossier))
    if (e.path().filename().string() != "Journal.log") copies.push_back(e.path());
  ASSERT_EQ(copies.size(), 1u);
  std::string nom = copies[0].filename().string();
  EXPECT_TRUE(std::regex_match(nom, std::regex(R"(Backup_\d\d_\d\d_\d\d__\d\d_\d\d_\d\d_\d{3}\.log)"))) << nom;
  // The backup holds the old content whole, without the event that set off the rotation.
  EXPECT_EQ(platform::LireFichier(copies[0].string()), avant);
  std::string apres = Contenu();
  EXPECT_EQ(apres.substr(0, 9), "\xEF\xBB\xBF<HTML>");
  auto lignes = Lignes();
  ASSERT_EQ(lignes.size(), 2u);
  EXPECT_NE(lignes[0].find("\"Interne\", \"Informations\", \"Taille maximale atteinte\", \"Sauvegarde dans le fichier : " +
                           nom + "\""),
            std::string::npos)
      << lignes[0];
  EXPECT_NE(lignes[1].find("\"après rotation\""), std::string::npos);
}

TEST_F(JournalTest, AboveTenBackupsTheOldestGoes) {
  journal->Ecrire(cCategorieInterne, cPrioriteInformations, "premier", "", 1);
  // Ten backups already there, oldest first (one of another case among them).
  auto maintenant = fs::file_time_type::clock::now();
  // Backup_10 is made 20 hours old and Backup_19 11 hours old, so the lowest number is the oldest.
  // The pause keeps the real creation times apart and in the same order as the dates set by hand.
  for (int i = 0; i < 10; ++i) {
    fs::path p = dossier / ((i == 3 ? "BACKUP_" : "Backup_") + std::to_string(10 + i) + ".log");
    std::ofstream(p) << i;
    fs::last_write_time(p, maintenant - std::chrono::hours(20 - i));
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
  }
  std::ofstream(dossier / "Autre.log") << "x";  // not a backup
  TStream* flux = journal->GetFlux();
  // The padding alone is over the limit, whatever the file already holds, so the next event must
  // rotate.
  std::string bourrage(1000001, ' ');
  flux->Seek(0, TSeekOrigin::soEnd);
  flux->WriteBuffer(bourrage.data(), static_cast<int64_t>(bourrage.size()));
  journal->Ecrire(cCategorieInterne, cPrioriteInformations, "rotation", "", 1);
  int sauvegardes = 0;
  for (const auto& e : fs::directory_iterator(dossier))
    sauvegardes += e.path().filename().string().rfind("Backup", 0) == 0 || e.path().filename().string().rfind("BACKUP", 0) == 0;
  // Ten plus the new one makes eleven, and one is removed. The capitalised name is counted as a
  // backup, while Autre.log is neither counted nor deleted.
  EXPECT_EQ(sauvegardes, 10);
  EXPECT_FALSE(fs::exists(dossier / "Backup_10.log"));
  EXPECT_TRUE(fs::exists(dossier / "Backup_11.log"));
  EXPECT_TRUE(fs::exists(dossier / "BACKUP_13.log"));
  EXPECT_TRUE(fs::exists(dossier / "Autre.log"));
}

TEST_F(JournalTest, ShowWritesAnHtmlCopyInTheTemporaryFolder) {
  // TMPDIR points inside the fixture's folder, so the copy disappears with it in TearDown. The
  // test does not create the tmp folder itself.
  essai::TGardeEnv tmpdir("TMPDIR", (dossier / "tmp").string()), display("DISPLAY", std::nullopt),
      wayland("WAYLAND_DISPLAY", std::nullopt);
  // Nothing has been written yet, and still the checks below find a journal with its header:
  // showing an empty journal creates the file first.
  journal->Afficher();
  auto* html = dynamic_cast<TJournalEvenementsHTML*>(journal.get());
  ASSERT_NE(html, nullptr);
  EXPECT_EQ(html->NomFichierAffichage(), (dossier / "tmp" / "Journal.html").string());
  EXPECT_EQ(platform::LireFichier(html->NomFichierAffichage()), Contenu());
  EXPECT_EQ(Contenu().substr(0, 9), "\xEF\xBB\xBF<HTML>");
}

namespace {

struct Evenement {
  std::string identifiant;
  int priorite;
  uint32_t id;
  std::string message;
};

// Records the calls instead of sending them on. The views are copied into strings because their
// text need not outlive the call.
class SortieEssai : public ISortieJournalSysteme {
 public:
  void Ecrire(std::string_view identifiant, int priorite, uint32_t id, std::string_view message) override {
    Evenements.push_back({std::string(identifiant), priorite, id, std::string(message)});
  }
  std::vector<Evenement> Evenements;
};

}  // namespace

TEST(JournalSysteme, MessagePriorityAndIdentifier) {
  auto sortie = std::make_shared<SortieEssai>();
  // The previous output is kept so that it can be put back on the last line; the inner block makes
  // the journals go away before that happens.
  auto ancienne = DefinirSortieJournalSysteme(sortie);
  {
    auto journaux = NouvelleInterface<IJournauxEvenements, TJournaux>();
    journaux->CreerJournaux();
    // Only the system journal is under test, so the HTML one is switched off and writes no file.
    journaux->SetActif(IJournauxEvenements::kJournalHTML, false);
    DeclarerCategoriesJournaux(*journaux);
    // The last case is a priority the journal does not know: it is reported as an error rather
    // than dropped.
    const std::pair<const char*, int> cas[] = {
        {cPrioriteInformations, LOG_INFO},       {cPrioriteAvertissement, LOG_WARNING},
        {cPrioriteAnomalie, LOG_ERR},            {cPrioriteSuccesSecurite, LOG_NOTICE},
        {cPrioriteEchecSecurite, LOG_WARNING},   {"Autre", LOG_ERR},
    };
    for (const auto& [priorite, attendue] : cas) {
      sortie->Evenements.clear();
      journaux->Ecrire("Sécurité", priorite, "Client refusé", "127.0.0.1", 1);
      ASSERT_EQ(sortie->Evenements.size(), 1u);
      const auto& e = sortie->Evenements[0];
      EXPECT_EQ(e.priorite, attendue) << priorite;
      // Number 9 comes from the category \"Sécurité\", not from the priority, so it stays the same
      // through the loop.
      EXPECT_EQ(e.id, 9u);
      EXPECT_EQ(e.message, "Sécurité\r\nClient refusé\r\n127.0.0.1\r\n");
      EXPECT_EQ(e.identifiant, "kc_app_tests");
    }
    sortie->Evenements.clear();
    // Three reasons for silence in turn: a level above the category's, an undeclared category, and
    // a journal switched off. The third event would pass if the journal were active.
    journaux->Ecrire("Base", cPrioriteAnomalie, "niveau 2", "", 2);
    journaux->Ecrire("Inconnue", cPrioriteAnomalie, "", "", 0);
    journaux->SetActif(IJournauxEvenements::kJournalSysteme, false);
    journaux->Ecrire("Base", cPrioriteAnomalie, "inactif", "", 1);
    EXPECT_TRUE(sortie->Evenements.empty());
    EXPECT_EQ(journaux->GetNomFichier(IJournauxEvenements::kJournalSysteme), "");
    EXPECT_EQ(journaux->GetFlux(IJournauxEvenements::kJournalSysteme), nullptr);
    // Numbers outside the range, above or below, give an empty result and must not fail.
    EXPECT_EQ(journaux->GetNomFichier(7), "");
    EXPECT_FALSE(journaux->GetJournal(-1));
  }
  DefinirSortieJournalSysteme(ancienne);
}

TEST(Journaux, TheApplicationCategories) {
  auto sortie = std::make_shared<SortieEssai>();
  auto ancienne = DefinirSortieJournalSysteme(sortie);
  auto journaux = NouvelleInterface<IJournauxEvenements, TJournaux>();
  journaux->CreerJournaux();
  DeclarerCategoriesJournaux(*journaux);
  Intf<IJournalEvenements> systeme = journaux->GetJournal(IJournauxEvenements::kJournalSysteme);
  // The category table is not reachable through the interface used here, so the test goes down to
  // the common base class.
  auto* custom = dynamic_cast<TCustomJournalEvenements*>(systeme.get());
  ASSERT_NE(custom, nullptr);
  const std::tuple<const char*, const char*, uint32_t> attendues[] = {
      {"Interne", "Interne", 1},   {"Application", "Application", 10}, {"Base", "Base de données", 2},
      {"Archivage", "Archivage", 3}, {"Sauvegarde", "Sauvegarde", 4},   {"Import", "Import", 7},
      {"Export", "Export", 8},     {"Sécurité", "Sécurité", 9},
  };
  // Every application category is mandatory and has its current and highest level at 1; only the
  // name and the message number differ.
  for (const auto& [cle, nom, id] : attendues) {
    const TCategorie* c = custom->Categorie(cle);
    ASSERT_NE(c, nullptr) << cle;
    EXPECT_EQ(c->FNom, nom);
    EXPECT_EQ(c->FIDMessages, id);
    EXPECT_TRUE(c->FObligatoire);
    EXPECT_EQ(c->FNiveauActivation, 1);
    EXPECT_EQ(c->FNiveauActivationMax, 1);
  }
  // The HTML journal answers as a file journal too.
  EXPECT_TRUE(journaux->GetJournal(IJournauxEvenements::kJournalHTML).Query<IJournalEvenementsFichier>());
  DefinirSortieJournalSysteme(ancienne);
}

// Runs the real viewer script in node against a small imitation of the DOM. The imitation finds
// elements by id among the nodes created so far, and its Lignes function skips the heading row and
// prints one line per event, colour first.
TEST(JournalViewer, SortsFiltersAndColoursTheEvents) {
  std::string entete(TJournalEvenementsHTML::EnTete());
  size_t debut = entete.find("<SCRIPT type=\"text/javascript\">") + 31;
  std::string script = entete.substr(debut, entete.find("</SCRIPT>", debut) - debut);
  // A minimal document: enough of the DOM for the viewer.
  std::string dom = R"JS(
var Tous = [];
function Noeud(nom) { this.nodeName = nom; this.childNodes = []; this.style = {}; this.value = ""; Tous.push(this); }
Noeud.prototype.appendChild = function (n) { this.childNodes.push(n); return n; };
Noeud.prototype.removeChild = function (n) { this.childNodes.splice(this.childNodes.indexOf(n), 1); return n; };
Object.defineProperty(Noeud.prototype, "firstChild", { get: function () { return this.childNodes[0] || null; } });
var document = {
  createElement: function (n) { return new Noeud(n.toUpperCase()); },
  createTextNode: function (t) { return { nodeName: "#text", texte: t, childNodes: [] }; },
  getElementById: function (id) { for (var i = 0; i < Tous.length; i++) if (Tous[i].id === id) return Tous[i]; return null; }
};
new Noeud("DIV").id = "filtres";
new Noeud("DIV").id = "liste";
function Texte(n) { var t = ""; n.childNodes.forEach(function (c) { t += c.nodeName === "#text" ? c.texte : Texte(c); }); return t; }
function Lignes() {
  var table = document.getElementById("liste").childNodes[1];
  return table.childNodes.slice(1).map(function (tr) {
    return tr.style.backgroundColor + " " + tr.childNodes.map(Texte).join("|");
  }).join("\n");
}
)JS";
  // The dates are chosen so that comparing them as text would go wrong: \"10/12/2026\" is greater
  // than \"01/01/2027\" as a string, yet the latter must come first. Events d2 and d3 differ only
  // by their milliseconds, 0 and 12.
  std::string evenements = R"JS(
AjouterEvenement("12", "Base de données", "Anomalie", "d1", "x", "09/12/2026", "10:00:00:5");
AjouterEvenement("12", "Application", "Informations", "d2", "", "10/12/2026", "08:00:00:0");
AjouterEvenement("40", "Base de données", "Informations", "d3", "", "10/12/2026", "08:00:00:12");
AjouterEvenement("12", "Application", "Informations", "d4", "", "01/01/2027", "00:00:00:0");
Initialiser();
console.log(Lignes());
console.log("--");
Trier(1);
console.log(Lignes());
console.log("--");
document.getElementById("filtrePid").value = "12";
document.getElementById("debutJour").value = "10";
document.getElementById("debutMois").value = "12";
document.getElementById("debutAnnee").value = "26";
document.getElementById("finJour").value = "31";
document.getElementById("finMois").value = "12";
document.getElementById("finAnnee").value = "26";
Afficher();
console.log(Lignes());
)JS";
  int code = 0;
  // The order matters: the imitation must define document before the viewer uses it, and the
  // events call functions that the viewer defines.
  std::string sortie = Node("", dom + script + evenements, code);
  ASSERT_EQ(code, 0) << sortie;
  // In the last part, d1 is one day too early, d3 belongs to process 40 and d4 falls in 2027, so
  // d2 alone remains. The year typed as 26 is taken as 2026.
  EXPECT_EQ(sortie,
            // Most recent first, the colour changing with every time.
            "#FFFFFF 12|Application|Informations|d4||01/01/2027|00:00:00:0\n"
            "#F3F3F3 40|Base de données|Informations|d3||10/12/2026|08:00:00:12\n"
            "#FFFFFF 12|Application|Informations|d2||10/12/2026|08:00:00:0\n"
            "#F3F3F3 12|Base de données|Anomalie|d1|x|09/12/2026|10:00:00:5\n"
            "--\n"
            // By category, equal keys in their order of arrival; one colour per key.
            "#FFFFFF 12|Application|Informations|d2||10/12/2026|08:00:00:0\n"
            "#FFFFFF 12|Application|Informations|d4||01/01/2027|00:00:00:0\n"
            "#F3F3F3 12|Base de données|Anomalie|d1|x|09/12/2026|10:00:00:5\n"
            "#F3F3F3 40|Base de données|Informations|d3||10/12/2026|08:00:00:12\n"
            "--\n"
            // Process 12 from 10/12/26 0:00 to 31/12/26 23:59.
            "#FFFFFF 12|Application|Informations|d2||10/12/2026|08:00:00:0\n");
}

TEST(JournalHTML, InTheDataFolderOfTheSpecialFolders) {
  fs::path racine = fs::path(KC_BINARY_DIR) / ("journal_dossiers_" + std::to_string(::getpid()));
  fs::remove_all(racine);
  essai::TGardeEnv donneesEssai("KC_DOSSIERS_DONNEES", racine.string());
  auto info = NouvelleInterface<IInformationApplication, TInformationApplicationKC>(GAN_ServiceWeb);
  auto dossiers = NouvelleInterface<IDossierSpecial, TDossierSpecial>(info);
  std::string donnees;
  dossiers->GetDossierDonnees(donnees);
  {
    // Built without a folder, the journal looks for its place when asked. The same object first
    // answers with an empty name, then with the full path once the special folders are registered.
    auto journal = NouvelleInterface<IJournalEvenementsFichier, TJournalEvenementsHTML>();
    EXPECT_EQ(journal->GetNomFichier(), "");  // no special folders registered: nowhere to write
    TSingletonDictionnaireExtensions::AjouterExtension(IDossierSpecial::IID, Intf<IInterface>(dossiers.get()));
    const std::string attendu = (fs::path(donnees) / "JournalEvenements" / "Journal.log").lexically_normal().string();
    EXPECT_EQ(fs::path(journal->GetNomFichier()).lexically_normal().string(), attendu);
    journal->Ecrire(cCategorieInterne, cPrioriteInformations, "démarrage", "", 1);
    EXPECT_TRUE(fs::exists(attendu));
    // The dictionary outlives this test, so the entry is taken out before the objects it refers to
    // go away.
    TSingletonDictionnaireExtensions::SupprimerExtension(IDossierSpecial::IID);
  }
  fs::remove_all(racine);
}

}  // namespace essai_app_journal_evenements
