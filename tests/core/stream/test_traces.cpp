/*
 * Checks what named traces and line tracers write: which lines pass the active level, how they are
 * prefixed, and what happens when another object holds the file. The tests that write files build
 * a DossierTraces first, so it is destroyed after the tracers declared below it and removes the
 * folder once they are gone. Files are read back while the tracers are still alive, and the
 * comparison covers the CR LF endings and the byte-order mark. The last test works on returned
 * strings and on the change event instead.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <regex>

#include "core/stream/Traces.h"
#include "platform/Fichiers.h"
#include "tests/commun/CheminsEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_stream_traces {

using namespace kc;
namespace fs = std::filesystem;

namespace {

// Scratch folder of one test. Process id and test name make the path distinct, so test processes
// running side by side do not share it. Only the path is prepared: a test that needs the folder to
// exist must create it.
struct DossierTraces {
  fs::path chemin;
  DossierTraces() {
    // current_test_info() is null outside a running test, so this object has to be built inside a
    // test body.
    chemin = fs::path(KC_BINARY_DIR) / ("traces_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier process with the same id may have left, since the tracers append to
    // existing files.
    fs::remove_all(chemin);
  }
  ~DossierTraces() { fs::remove_all(chemin); }
  std::string Lire(const std::string& nom) const {
    std::string s;
    platform::LireFichierSiExiste((chemin / nom).string(), s);
    return s;
  }
};

}  // namespace

TEST(TraceSimple, LevelsDecideWhatIsWritten) {
  DossierTraces d;
  // The folder and its missing parents are created on the first line.
  std::string fichier = (d.chemin / "Debug" / "sous" / ".Reseau.traces").string();
  TTraceSimple trace("Reseau", fichier, false, 3, false);
  // Before any activation the level is 0: a line of level 1 is dropped while one of level 0 is
  // written.
  trace.Tracer("niveau 1 éteint", 1);
  trace.Tracer("niveau 0", 0);
  // A line passes when its level is not above the active one: with 2 active, "un" and "deux" are
  // written and "trois" is not.
  trace.Activer(2);
  trace.Tracer("un", 1);
  trace.Tracer("deux", 2);
  trace.Tracer("trois", 3);
  // The condition comes on top of the level test: level 1 passes here, so only the false condition
  // stops the line.
  trace.TracerSi("si faux", false, 1);
  trace.TracerSi("si vrai", true, 1);
  trace.FormatterEtTracer("port %d", {8080}, 2);
  trace.FormatterEtTracer("jamais %d", {1}, 3);
  EXPECT_EQ(d.Lire("Debug/sous/.Reseau.traces"), "niveau 0\r\nun\r\ndeux\r\nsi vrai\r\nport 8080\r\n");
  EXPECT_EQ(TTraceSimple::Chercher("Reseau"), &trace);
  EXPECT_EQ(TTraceSimple::Chercher("reseau"), nullptr);  // names are case-sensitive
  // By name; an unknown name does nothing and raises nothing.
  TTraceSimple::Tracer("Reseau", "par nom", 1);
  EXPECT_NO_THROW(TTraceSimple::Tracer("Inconnue", "x", 1));
  EXPECT_NO_THROW(TTraceSimple::Activer("Inconnue", 3));
  EXPECT_NE(d.Lire("Debug/sous/.Reseau.traces").find("par nom\r\n"), std::string::npos);
}

TEST(TraceSimple, DatedLineAndIndentation) {
  DossierTraces d;
  TTraceSimple trace("Datee", (d.chemin / "Etats.traces").string(), true, 1, false);
  trace.Activer(1);
  trace.Indenter();
  trace.Tracer("texte", 1);
  std::string s = d.Lire("Etats.traces");
  // Three spaces follow the last colon: one ends the date prefix, the other two come from the
  // single Indenter call.
  EXPECT_TRUE(std::regex_match(s, std::regex(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d:\d{3} :   texte\r\n)"))) << s;
  EXPECT_NE(s.substr(0, 3), "\xEF\xBB\xBF");  // no byte-order mark in named traces
  // Indentation moves in steps of 2 and never goes below 0.
  trace.Desindenter();
  EXPECT_EQ(trace.NiveauIndentation(), 0);
  trace.Desindenter();
  EXPECT_EQ(trace.NiveauIndentation(), 0);
}

TEST(TraceSimple, ControlLines) {
  DossierTraces d;
  {
    // The last constructor argument turns the control lines on; the tests that pass false find
    // none in their files.
    TTraceSimple trace("Controle", (d.chemin / "c.traces").string(), false, 2, true);
    trace.Activer(2);
    trace.Activer(0);
    trace.Activer(1);
  }  // destruction deactivates: its control line is written
  EXPECT_EQ(d.Lire("c.traces"),
            "Trace activée (2).\r\nTrace désactivée.\r\nTrace activée (1).\r\nTrace désactivée.\r\n");
  // Destruction also takes the name out of the lookup, so no pointer to a dead trace can be found.
  EXPECT_EQ(TTraceSimple::Chercher("Controle"), nullptr);
}

TEST(TraceSimple, LineDroppedWhileATracerHoldsTheFile) {
  DossierTraces d;
  fs::create_directories(d.chemin);
  std::string fichier = (d.chemin / "partage.traces").string();
  TTraceSimple trace("Partage", fichier, false, 1, false);
  trace.Activer(1);
  trace.Tracer("avant", 1);
  {
    // The trace has already written "avant", yet the tracer gets the file: a trace does not keep
    // it locked between two lines.
    TCustomTraceur tenant(fichier);  // holds the file's lock
    ASSERT_TRUE(tenant.SurFichier());
    // This line is lost, not queued: it does not turn up after the lock is released, and "après"
    // is written without a new activation.
    trace.Tracer("perdue", 1);
    tenant.TracerChaine("du traceur");
  }
  trace.Tracer("après", 1);
  EXPECT_EQ(d.Lire("partage.traces"), "avant\r\ndu traceur\r\naprès\r\n");
}

TEST(CustomTraceur, FileHeldFallsBackToMemory) {
  DossierTraces d;
  fs::create_directories(d.chemin);
  std::string fichier = (d.chemin / "t.log").string();
  TCustomTraceur premier(fichier);
  // The lock counts within one process too: the second tracer on the same path goes to memory
  // instead of failing.
  TCustomTraceur second(fichier);
  EXPECT_TRUE(premier.SurFichier());
  EXPECT_FALSE(second.SurFichier());
  second.TracerChaine("en mémoire");
  // The cast holds only because SurFichier() is false. The literal is split after the mark because
  // the "e" that follows is a hexadecimal digit and would be read as part of the last escape.
  EXPECT_EQ(static_cast<TMemoryStream&>(second.Stream()).Octets(), "\xEF\xBB\xBF" "en mémoire\r\n");
  // Unlike TTraceSimple, this class does not create a missing parent folder; it falls back to
  // memory.
  TCustomTraceur dossierAbsent((d.chemin / "absent" / "t.log").string());
  EXPECT_FALSE(dossierAbsent.SurFichier());
}

TEST(CustomTraceur, ByteOrderMarkOnceAndAfterClearing) {
  DossierTraces d;
  fs::create_directories(d.chemin);
  std::string fichier = (d.chemin / "bom.log").string();
  {
    TCustomTraceur t(fichier);
    t.TracerChaine("a");
    t.TracerChaine("b");
    EXPECT_EQ(d.Lire("bom.log"), "\xEF\xBB\xBF" "a\r\nb\r\n");
    // Clearing leaves an empty file, so the next line brings the byte-order mark back.
    t.Effacer();
    t.TracerChaine("c");
    EXPECT_EQ(d.Lire("bom.log"), "\xEF\xBB\xBF" "c\r\n");
  }
  // Reopened: appended at the end, no second mark.
  TCustomTraceur t(fichier);
  t.TracerChaine("d");
  EXPECT_EQ(d.Lire("bom.log"), "\xEF\xBB\xBF" "c\r\nd\r\n");
}

TEST(CustomTraceur, LinesIndentationNumbersEvent) {
  TTraceurTexte t("");
  std::vector<std::string> vues;
  t.SetOnTraceChangeEvent([&](TCustomTraceur* s, const std::string& l) {
    EXPECT_EQ(s, &t);
    vues.push_back(l);
  });
  EXPECT_EQ(t.TracerChaine(""), "");
  EXPECT_EQ(t.TracerAttribut("Port", "8080"), "Port = 8080\r\n");
  t.SetIndentation(2);
  // The indentation goes before each line of a text with several: 2 levels of 2 spaces give 4.
  EXPECT_EQ(t.TracerChaine("a\r\nb"), "    a\r\n    b\r\n");
  t.SetIndentation(0);
  EXPECT_EQ(t.TracerDebutParagraphe(0, "Titre"), "Titre\r\n");
  EXPECT_EQ(t.TracerChaine("dedans %s", {"x"}), "  dedans x\r\n");
  t.TracerFinParagraphe(0);
  EXPECT_EQ(t.Indentation(), 0);
  t.SetAvecNumerosDeLigne(true);
  // Five, because lines are counted even while numbers are hidden: the attribute, the two-line
  // text, the title and "dedans" came before. The two-line text counts once and the empty one not
  // at all.
  EXPECT_EQ(t.TracerChaine("n"), "[     5 ] n\r\n");
  t.SetAvecNumerosDeLigne(false);
  t.SetAvecDateEtHeure(true);
  EXPECT_TRUE(std::regex_match(t.TracerChaine("d"), std::regex(R"(\d\d/\d\d/\d\d \d\d:\d\d:\d\d \| d\r\n)")));
  t.SetActif(false);
  EXPECT_EQ(t.TracerChaine("rien"), "");
  // Six calls returned text and raised one event each; the empty text and the call made while
  // inactive raised none.
  EXPECT_EQ(vues.size(), 6u);
  // Bounds of the settings.
  t.SetIndentation(-3);
  EXPECT_EQ(t.Indentation(), 0);
  t.SetTailleIndent(0);
  // Settings out of range are brought to the nearest bound instead of being refused: 0 becomes 1,
  // and 20 becomes 8 below.
  EXPECT_EQ(t.TailleIndent(), 1);
  t.SetTailleIndent(20);
  EXPECT_EQ(t.TailleIndent(), 8);
}

}  // namespace essai_core_stream_traces
