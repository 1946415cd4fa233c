/*
 * Tests the language layer from its configuration lines to the texts the program shows. A
 * configuration names a module file, which may be refreshed over HTTP, is loaded, parsed into a
 * table bound to the program's text numbers, and then served by a dictionary that subscribers must
 * agree to switch. LangueTest gives a test its own folder and undoes the process-wide settings
 * afterwards, TServeurEssai plays the update server on a thread of its own, and TAbonneEssai is a
 * subscriber with a fixed answer. The last test releases the process's dictionary, so a test added
 * after it would only get temporary ones.
 */
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include "app/langue/ChainesRessources.h"
#include "app/langue/ChangementDeLangue.h"
#include "app/langue/Traduction.h"
#include "core/base/Exception.h"
#include "core/stream/Empreintes.h"
#include "core/text/Hexa.h"
#include "platform/ClientHttp.h"
#include "tests/commun/CheminsEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_app_langue_langue {

using namespace kc;
namespace fs = std::filesystem;

namespace {

// A language folder of its own per test: the program's folder of the
// language routines, with an executable named "Prog".
class LangueTest : public ::testing::Test {
 protected:
  // The process number in the folder name keeps test programs running at the same time apart, and
  // removing the folder first clears what an interrupted run with the same number left behind.
  void SetUp() override {
    dossier = fs::path(KC_BINARY_DIR) / ("langue_" + std::to_string(::getpid()));
    fs::remove_all(dossier);
    fs::create_directories(dossier);
    TChangementDeLangue::DefinirProgramme(dossier.string(), "Prog");
  }
  // The attached module, the dictionary and the program's folder belong to the process, so
  // whatever a test leaves there would reach the next one. The folder is removed last, once
  // nothing is set to point into it.
  void TearDown() override {
    TModulesRessources::AttacherModuleRessources(0);
    // The process's dictionary may have followed a module a test loaded:
    // bring it back to the program's own texts for the tests that follow.
    if (Intf<IDictionnaireDeTraductions> d = TSingletonDictionnaireTraductions::GetDictionnaire())
      if (d->PreparerChangementDeLangue(kModuleProgramme)) d->AppliquerChangementDeLangue(kModuleProgramme);
    TChangementDeLangue::DefinirProgramme("", "");
    fs::remove_all(dossier);
  }
  // Binary mode keeps line ends and UTF-8 bytes as given, which the digests depend on. The
  // temporary stream closes at the end of the statement, so the text is in the file when the
  // method returns.
  void Ecrire(const std::string& nom, const std::string& texte) { std::ofstream(dossier / nom, std::ios::binary) << texte; }
  // A file that does not exist reads as an empty string; a test that must tell the two apart asks
  // for the file's existence first.
  std::string Lire(const std::string& nom) {
    std::ifstream f(dossier / nom, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  // Configuration written, cache forgotten.
  void Configurer(const std::string& lng) {
    Ecrire("Prog.lng", lng);
    // Naming the program again is what drops the cached configuration; after Ecrire alone, the
    // previous one would still be used.
    TChangementDeLangue::DefinirProgramme(dossier.string(), "Prog");
  }
  std::string Chemin(const std::string& nom) { return (dossier / nom).string(); }
  fs::path dossier;
};

// The refresh cases take this result as the upper-case form of the digest and lower it themselves
// for the other form.
std::string Md5Hexa(const std::string& octets) {
  auto o = EmpreinteMD5(octets.data(), octets.size()).Octets();
  return OctetsEnHexa(o.data(), o.size());
}

// A small HTTP/1.1 server on 127.0.0.1: one answer per path, a count of
// requests per path, the last Authorization header seen.
class TServeurEssai {
 public:
  struct TReponse {
    int Statut;
    std::string Corps;
  };
  // Listening starts before the thread does, so a client can connect as soon as the constructor
  // returns. A failure throws while there is still no thread to join.
  TServeurEssai() {
    FSocket = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, which lets the system pick a free one; getsockname reads it back below.
    // Test programs running side by side therefore do not compete for a port.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int un = 1;
    ::setsockopt(FSocket, SOL_SOCKET, SO_REUSEADDR, &un, sizeof un);
    if (::bind(FSocket, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(FSocket, 8) != 0)
      throw std::runtime_error("test server: cannot listen on 127.0.0.1");
    socklen_t l = sizeof a;
    ::getsockname(FSocket, reinterpret_cast<sockaddr*>(&a), &l);
    FPort = ntohs(a.sin_port);
    FThread = std::thread([this] { Servir(); });
  }
  // The flag is set before the socket is shut down, which wakes a thread waiting in accept. The
  // join must follow: destroying a std::thread that is still joinable ends the program.
  ~TServeurEssai() {
    FFin = true;
    ::shutdown(FSocket, SHUT_RDWR);
    ::close(FSocket);
    FThread.join();
  }
  // The path is the full one of the request line, such as "/langues/it.chaines". Defining it again
  // replaces the answer.
  void Definir(const std::string& chemin, TReponse r) {
    std::lock_guard v(FVerrou);
    FReponses[chemin] = std::move(r);
  }
  // A path never requested gets an entry of 0, so a test can check that no request was made.
  int Requetes(const std::string& chemin) {
    std::lock_guard v(FVerrou);
    return FCompte[chemin];
  }
  // Stays at the last header received: later requests without one do not clear it.
  std::string Autorisation() {
    std::lock_guard v(FVerrou);
    return FAutorisation;
  }
  // Ends with a slash because the module's file name is appended to it directly.
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(FPort) + "/langues/"; }
  int Port() const { return FPort; }

 private:
  // Serves one connection at a time and one request on each. The loop ends when accept fails, when
  // the destructor sets the flag, or after 1000 connections.
  void Servir() {
    for (int tours = 0; tours < 1000 && !FFin; ++tours) {
      const int c = ::accept(FSocket, nullptr, nullptr);
      if (c < 0) return;
      std::string requete;
      char buf[2048];
      // Reads up to the blank line that closes the headers, which may arrive in several pieces. No
      // body is awaited, since the tests only send GET requests, and the size limit ends a request
      // that never closes its headers.
      while (requete.find("\r\n\r\n") == std::string::npos && requete.size() < 65536) {
        const ssize_t n = ::read(c, buf, sizeof buf);
        if (n <= 0) break;
        requete.append(buf, static_cast<size_t>(n));
      }
      const size_t e1 = requete.find(' '), e2 = requete.find(' ', e1 + 1);
      // The path lies between the first two spaces: in "GET /langues/x HTTP/1.1" they are at 3 and
      // 14, which leaves 10 characters from position 4. A connection closed without a request
      // counts under the empty path.
      const std::string chemin = e1 == std::string::npos ? "" : requete.substr(e1 + 1, e2 - e1 - 1);
      // The answer for a path nobody defined; the client checks further down expect exactly this
      // status and body.
      TReponse r{404, "absent"};
      {
        // The lock covers the count and the copy of the answer only, and is released before the
        // reply is sent, so a slow client does not hold up the test's own calls.
        std::lock_guard v(FVerrou);
        ++FCompte[chemin];
        const size_t pa = requete.find("Authorization: ");
        // 15 is the length of "Authorization: "; the value runs from there to the end of its line.
        if (pa != std::string::npos) FAutorisation = requete.substr(pa + 15, requete.find("\r\n", pa) - pa - 15);
        auto it = FReponses.find(chemin);
        if (it != FReponses.end()) r = it->second;
      }
      const std::string texte = "HTTP/1.1 " + std::to_string(r.Statut) + " X\r\nContent-Length: " +
                                std::to_string(r.Corps.size()) + "\r\nConnection: close\r\n\r\n" + r.Corps;
      // write may take only part of the text, so the loop goes on from what was accepted and gives
      // up when the client has gone.
      for (size_t ecrit = 0; ecrit < texte.size();) {
        const ssize_t n = ::write(c, texte.data() + ecrit, texte.size() - ecrit);
        if (n <= 0) break;
        ecrit += static_cast<size_t>(n);
      }
      ::close(c);
    }
  }
  int FSocket = -1;
  int FPort = 0;
  std::atomic<bool> FFin{false};
  std::thread FThread;
  // Guards the answers, the counts and the last header, which the test and the server's thread
  // share. FFin is atomic instead, as the loop reads it without the lock.
  std::mutex FVerrou;
  std::map<std::string, TReponse> FReponses;
  std::map<std::string, int> FCompte;
  std::string FAutorisation;
};

// A subscriber whose consent is fixed at construction. It counts how often it was asked and keeps
// the module it was told to apply, 0 meaning that none was.
class TAbonneEssai : public TImplemente<TObjetInterfacable, INotifiableChangementDeLangue> {
 public:
  explicit TAbonneEssai(bool accepter) : FAccepter(accepter) {}
  bool PreparerChangementDeLangue(HMODULE) override {
    ++Preparations;
    return FAccepter;
  }
  void AppliquerChangementDeLangue(HMODULE m) override { Applique = m; }
  int Preparations = 0;
  HMODULE Applique = 0;

 private:
  bool FAccepter;
};

}  // namespace

TEST_F(LangueTest, ConfigurationLines) {
  TConfigurationLng c = AnalyserConfigurationLng("CheminMiseAJour=http://a/\r\nDefaut=x.chaines");
  EXPECT_FALSE(c.ACheminMiseAJour);  // never taken from the first line
  EXPECT_EQ(c.Defauts, (std::vector<std::string>{"x.chaines"}));
  // A line splits at its first equals sign, so the first value is "a=b". An empty key counts as
  // Defaut, another key is ignored, and "Defaut" without an equals sign gives nothing.
  c = AnalyserConfigurationLng("Defaut=a=b\r\n=c\r\nAutre=d\r\nDefaut\r\nCheminMiseAJour=http://s/m/\r\nDefaut=e");
  EXPECT_EQ(c.Defauts, (std::vector<std::string>{"a=b", "c", "e"}));
  EXPECT_TRUE(c.ACheminMiseAJour);
  EXPECT_EQ(c.CheminMiseAJour, "http://s/m/");
  c = AnalyserConfigurationLng("Defaut=x\r\nCheminMiseAJour=");
  // An address present but empty still counts as present; only the flag tells it from a missing
  // one.
  EXPECT_TRUE(c.ACheminMiseAJour);
  EXPECT_EQ(c.CheminMiseAJour, "");
}

TEST_F(LangueTest, ChoiceOfTheModule) {
  EXPECT_EQ(TChangementDeLangue::NomModulePourLaLocale(true), "");  // no file: empty configuration
  // The only module on disk: with the presence check asked for, a line naming another file is
  // passed over, unless an update address is given from which that file could be fetched.
  Ecrire("deux.chaines", "x");
  struct Cas {
    std::string lng;
    std::string attendu;  // empty: "Fichier .lng incorrect"
  } cas[] = {
      {"Defaut=un.chaines\r\nDefaut=deux.chaines\r\n", "deux.chaines"},
      {"Defaut=un.chaines\r\nDefaut=trois.chaines\r\n", ""},
      {"Langue=fr\r\nDefaut=un.chaines\r\nCheminMiseAJour=http://127.0.0.1:9/\r\n", "un.chaines"},
      {"=deux.chaines", "deux.chaines"},
      {"Defaut=../deux.chaines\r\nDefaut=/etc/passwd\r\n", ""},  // outside the program's folder
      {"Autre=deux.chaines", ""},
  };
  // The third case starts with a Langue line because an update address on the first line would be
  // ignored. Its server is never contacted here: the call only chooses a name.
  for (const Cas& c : cas) {
    Configurer(c.lng);
    if (c.attendu.empty()) {
      try {
        TChangementDeLangue::NomModulePourLaLocale(true);
        ADD_FAILURE() << c.lng;
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Fichier .lng incorrect") << c.lng;
      }
    } else {
      EXPECT_EQ(TChangementDeLangue::NomModulePourLaLocale(true), Chemin(c.attendu)) << c.lng;
    }
  }
  Configurer("Defaut=un.chaines\r\n");
  EXPECT_EQ(TChangementDeLangue::NomModulePourLaLocale(false), Chemin("un.chaines"));  // no presence check
  // Read once per process: a later change of the file is not seen.
  Ecrire("Prog.lng", "Defaut=deux.chaines\r\n");
  // The file now names deux.chaines, but the configuration already read still answers; Configurer
  // would have made it forget.
  EXPECT_EQ(TChangementDeLangue::NomModulePourLaLocale(false), Chemin("un.chaines"));
  // A configuration above its limit is not read: it counts as empty.
  Configurer("Defaut=deux.chaines\r\n" + std::string(kTailleMaxConfigurationLng, '#'));
  EXPECT_EQ(TChangementDeLangue::NomModulePourLaLocale(true), "");
}

TEST(Chaines, ElementsOfTheStringsText) {
  std::vector<std::pair<std::string, std::string>> lus;
  AnalyserChaines(
      "<chaines>\r\n<chaine cle=\"A_RS_Un\">premier\nligne</chaine>\r\n<chaine cle=\"A_RS_Vide\"/>\r\n"
      "<chaine cle=\"A_RS_Ent&amp;ite\">&lt;b&gt; &#233;t&amp;#233; &bogus; &#99999999;</chaine>"
      "<chaine cle=\"A_RS_Tronquee\">sans fin",
      [&](std::string c, std::string v) { lus.emplace_back(std::move(c), std::move(v)); });
  // The fourth element has no closing tag and is not reported; the one closed at once is, with an
  // empty value.
  ASSERT_EQ(lus.size(), 3u);
  // A lone line feed in the file comes out as a carriage return and line feed.
  EXPECT_EQ(lus[0], (std::pair<std::string, std::string>{"A_RS_Un", "premier\r\nligne"}));
  EXPECT_EQ(lus[1], (std::pair<std::string, std::string>{"A_RS_Vide", ""}));
  // Entities are decoded in the key as well. In the value, the order of the two passes shows in
  // "&amp;#233;": the first pass makes it "&#233;", and the second turns that into the accented
  // letter.
  EXPECT_EQ(lus[2].first, "A_RS_Ent&ite");
  // Named entities, then decimal references; what does not decode stays as written.
  EXPECT_EQ(lus[2].second, "<b> \xC3\xA9t\xC3\xA9 &bogus; &#99999999;");
  lus.clear();
  AnalyserChaines("<chaine cle=\"X\">&#233;t&#233;</chaine><chaine cle=\"sans guillemet", [&](std::string c, std::string v) {
    lus.emplace_back(std::move(c), std::move(v));
  });
  // The second element never closes the quote of its key, so it yields nothing and does not
  // disturb the one before it.
  ASSERT_EQ(lus.size(), 1u);
  EXPECT_EQ(lus[0].second, "\xC3\xA9t\xC3\xA9");
}

TEST(Chaines, ProgramMapDefinesEveryTextOnce) {
  const TCarteChainesRessources carte = AnalyserCarteChainesRessources(CarteChainesRessourcesProgramme());
  // Stops the test here, since front() on an empty list is undefined.
  ASSERT_FALSE(carte.Definitions.empty());
  EXPECT_EQ(carte.Definitions.front().Cle, "ChangementDeLangue_RS_LocaleModuleDeRessources");
  EXPECT_EQ(carte.Definitions.front().Id, 65535u);
  size_t p = 0;
  // The call moves p past the value it finds. Searching from there for an entry that lies earlier
  // in the map finds nothing, so a reader of several values has to ask for them in the map's
  // order.
  EXPECT_EQ(carte.LireValeur("InformationApplication_RS_Controleur", p), "Contr\xC3\xB4leur");
  size_t q = p;
  EXPECT_EQ(carte.LireValeur("ChangementDeLangue_RS_LocaleModuleDeRessources", q), "");  // searched forward only
  TCarteChainesRessources c = AnalyserCarteChainesRessources(
      "#define U_RS_A 10001\r\n#define U_RS_B 1234\r\nSTRINGTABLE\r\nBEGIN\r\n\tU_RS_A,\tL\"a\\tb\\x00E9\\\"\\\\\\r\\n\\q\"\r\nEND\r\n");
  ASSERT_EQ(c.Definitions.size(), 1u);  // four digits: not a definition
  size_t r = 0;
  // The escapes for tab, hexadecimal character, quote, backslash and line end are decoded; an
  // unknown one, here \q, keeps its letter and loses the backslash.
  EXPECT_EQ(c.LireValeur("U_RS_A", r), "a\tb\xC3\xA9\"\\\r\nq");
}

TEST(Chaines, FormatPlaceholdersCompared) {
  // The arguments taken must match in kind and position. "%1:d - %0:s" equals "%s : %d" because
  // argument 0 is a string and 1 a number in both. A doubled percent sign takes none, and width,
  // precision and alignment do not count, but a star takes an argument of its own. A lone percent
  // sign does not match a placeholder.
  struct Cas {
    const char* a;
    const char* b;
    bool memes;
  } cas[] = {
      {"Key \"%s\" not found in path \"%s\"", "Chiave %s mancante in %s", true},
      {"%s : %d", "%1:d - %0:s", true},
      {"%s : %d", "%d : %s", false},
      {"%s", "%s %s", false},
      {"100%% %s", "%s 100 %%", true},
      {"%.8x", "%x", true},
      {"%-10s", "%s", true},
      {"%*d", "%d", false},
      {"%s", "%", false},
      {"aucun", "none", true},
  };
  for (const Cas& c : cas) EXPECT_EQ(MemesParametresFormat(c.a, c.b), c.memes) << c.a << " / " << c.b;
}

TEST_F(LangueTest, TableFromAModule) {
  // One entry for each outcome: a valid translation, its duplicate in another case, placeholders
  // that differ, placeholders reordered by index, an element closed at once, and a key the program
  // does not know.
  Ecrire("it.chaines",
         "<chaine cle=\"ObjRegistre_RS_CleIntrouvable\">Chiave \"%s\" mancante in \"%s\"</chaine>"
         "<chaine cle=\"objregistre_rs_clEintrouvable\">doppia</chaine>"
         "<chaine cle=\"ObjRegistre_RS_OpenKeyEchec\">Apertura %d fallita</chaine>"
         "<chaine cle=\"ObjRegistre_RS_SetValueEchec\">Scrittura \"%1:s\" in \"%0:s\" fallita</chaine>"
         "<chaine cle=\"InformationApplication_RS_Relais\"/>"
         "<chaine cle=\"Libre_RS_Texte\">libero</chaine>");
  const HMODULE m = TModulesRessources::ChargerCommeDonnees(Chemin("it.chaines"));
  ASSERT_NE(m, 0u);
  std::unique_ptr<TTableTraductions> t = CreerTableTraductions(m);
  // Looks up by the program's module although the table was made from m: translations are bound to
  // the program's numbers. The marker tells a missing entry from an empty text, which is a valid
  // result below.
  auto parId = [&](uint32_t id) {
    TTraduction* tr = t->ChercherTraduction(id, kModuleProgramme);
    return tr ? tr->FValeur : std::string("<absent>");
  };
  EXPECT_EQ(parId(10304), "Chiave \"%s\" mancante in \"%s\"");  // first of two keys differing by case
  EXPECT_EQ(parId(10303), "OpenKey failed for path \"%s\"");     // placeholders differ: the program's text
  EXPECT_EQ(parId(10302), "Scrittura \"%1:s\" in \"%0:s\" fallita");
  EXPECT_EQ(parId(10504), "");                                  // closed at once
  EXPECT_EQ(parId(10505), "Contr\xC3\xB4leur");                 // lacking: the program's text
  EXPECT_EQ(parId(65535), "fr-FR");
  ASSERT_TRUE(t->ChercherTraduction("LIBRE_rs_texte"));
  EXPECT_EQ(t->ChercherTraduction("Libre_RS_Texte")->FIdRessource, 0u);  // not in the map: unbound
  // Unbound entries carry number 0, yet asking for number 0 must not find one of them.
  EXPECT_EQ(t->ChercherTraduction(0, 0), nullptr);
  TModulesRessources::Liberer(m);
}

TEST_F(LangueTest, DictionarySwitchesOnlyToAModuleWithTranslations) {
  auto d = NouvelleInterface<IDictionnaireDeTraductions, TDictionnaireTraductions>(kModuleProgramme);
  EXPECT_FALSE(d->ModuleDeRessourcesCorrect());  // the program's own image
  EXPECT_EQ(d->ChercherTraductionParIdRessource(10506, kModuleProgramme), "Service web");
  EXPECT_EQ(d->ChercherTraductionParCle("informationapplication_rs_serviceweb"), "Service web");
  // A module number the dictionary does not know gives an empty text, not the program's own.
  EXPECT_EQ(d->ChercherTraductionParIdRessource(10506, 77), "");
  Ecrire("vide.chaines", "rien");
  Ecrire("it.chaines", "<chaine cle=\"InformationApplication_RS_ServiceWeb\">Servizio web</chaine>");
  const HMODULE vide = TModulesRessources::ChargerCommeDonnees(Chemin("vide.chaines"));
  const HMODULE it = TModulesRessources::ChargerCommeDonnees(Chemin("it.chaines"));
  // A module without translations still gets the program's texts from the map: accepted.
  EXPECT_TRUE(d->PreparerChangementDeLangue(vide));
  // Two preparations in a row without an application between them: the module applied next is the
  // one prepared last, and until then lookups keep answering with the old texts.
  EXPECT_TRUE(d->PreparerChangementDeLangue(it));
  EXPECT_EQ(d->ChercherTraductionParIdRessource(10506, kModuleProgramme), "Service web");  // not applied yet
  d->AppliquerChangementDeLangue(it);
  EXPECT_EQ(d->ChercherTraductionParIdRessource(10506, kModuleProgramme), "Servizio web");
  EXPECT_TRUE(d->ModuleDeRessourcesCorrect());
  struct TMajuscules : IPersonnalisationTraductions {
    void Personnaliser(std::string& v) override { v = "[" + v + "]"; }
  } p;
  // The customisation works on the texts of the language now in use, which is why the result below
  // is the Italian text in brackets.
  d->PersonnaliserTraductions(p);
  EXPECT_EQ(d->ChercherTraductionParCle("InformationApplication_RS_ServiceWeb"), "[Servizio web]");
  TModulesRessources::Liberer(vide);
  TModulesRessources::Liberer(it);
}

TEST_F(LangueTest, LoadAsksEverySubscriberAndAttaches) {
  Ecrire("it.chaines", "<chaine cle=\"A_RS_B\">x</chaine>");
  Configurer("Defaut=it.chaines\r\n");
  auto accepte = NouvelleInterface<INotifiableChangementDeLangue, TAbonneEssai>(true);
  auto refuse = NouvelleInterface<INotifiableChangementDeLangue, TAbonneEssai>(false);
  // The interface does not show the counters, so the test reads them through plain pointers; these
  // hold only as long as accepte and refuse do.
  auto* a = static_cast<TAbonneEssai*>(accepte.get());
  auto* r = static_cast<TAbonneEssai*>(refuse.get());
  TChangementDeLangue::AbonnerAuChangementDeLangue(accepte.get());
  TChangementDeLangue::AbonnerAuChangementDeLangue(refuse.get());
  // One refusal fails the whole load. Both subscribers are still asked, once each, but the one
  // that accepted is not told to apply anything and no module is attached.
  EXPECT_FALSE(TChangementDeLangue::ChargerModuleParDefaut());
  EXPECT_EQ(a->Preparations, 1);
  EXPECT_EQ(r->Preparations, 1);
  EXPECT_EQ(a->Applique, 0u);
  EXPECT_EQ(TModulesRessources::ModuleRessources(), 0u);
  // With the refusing subscriber gone, the same load succeeds, and the remaining one receives the
  // very module that was attached.
  TChangementDeLangue::DesabonnerDuChangementDeLangue(refuse.get());
  EXPECT_TRUE(TChangementDeLangue::ChargerModuleParDefaut());
  EXPECT_NE(TModulesRessources::ModuleRessources(), 0u);
  EXPECT_EQ(a->Applique, TModulesRessources::ModuleRessources());
  EXPECT_FALSE(TChangementDeLangue::ChargerModuleDeRessources(Chemin("absent.chaines")));
  // The list of subscribers belongs to the process; leaving it keeps the language switches of
  // later tests from reaching this object.
  TChangementDeLangue::DesabonnerDuChangementDeLangue(accepte.get());
}

TEST_F(LangueTest, ModuleAboveTheLimitIsRefused) {
  {
    // Seeking to the limit and writing one byte makes a file one byte too long without writing its
    // whole content.
    std::ofstream f(dossier / "gros.chaines", std::ios::binary);
    f.seekp(static_cast<std::streamoff>(kTailleMaxModule));
    f.put('x');
  }
  EXPECT_FALSE(TChangementDeLangue::ChargerModuleDeRessources(Chemin("gros.chaines")));
  EXPECT_NE(TChangementDeLangue::DerniereErreur().find("dépasse la taille admise"), std::string::npos)
      << TChangementDeLangue::DerniereErreur();
  Ecrire("petit.chaines", "<chaine cle=\"A_RS_B\">x</chaine>");
  EXPECT_TRUE(TChangementDeLangue::ChargerModuleDeRessources(Chemin("petit.chaines")));
  // A load that succeeds clears the error left by the refused one.
  EXPECT_EQ(TChangementDeLangue::DerniereErreur(), "");
}

TEST_F(LangueTest, RefreshAgainstTheDigestOnTheServer) {
  TServeurEssai serveur;
  const std::string ancien = "<chaine cle=\"A_RS_B\">ancien</chaine>";
  const std::string nouveau = "<chaine cle=\"A_RS_B\">nouveau</chaine>";
  struct Cas {
    const char* nom;
    bool fichierPresent;
    TServeurEssai::TReponse md5;
    TServeurEssai::TReponse module;
    // The number of requests expected for the module itself, then the content the local file
    // should have afterwards.
    int getsModule;
    std::string contenu;
  } cas[] = {
      {"upper-case digest: up to date", true, {200, Md5Hexa(ancien)}, {200, nouveau}, 0, ancien},
      {"lower-case digest: up to date", true, {200, [&] {
                                                  std::string s = Md5Hexa(ancien);
                                                  for (char& c : s) c = static_cast<char>(std::tolower(c));
                                                  return s;
                                                }()},
       {200, nouveau}, 0, ancien},
      {"digest with a line break: replaced", true, {200, Md5Hexa(ancien) + "\n"}, {200, nouveau}, 1, nouveau},
      {"another digest: replaced", true, {200, Md5Hexa("x")}, {200, nouveau}, 1, nouveau},
      {"no digest: replaced", true, {404, ""}, {200, nouveau}, 1, nouveau},
      {"module 404: left", true, {200, Md5Hexa("x")}, {404, "absent"}, 1, ancien},
      {"missing file: fetched", false, {200, Md5Hexa("x")}, {200, nouveau}, 1, nouveau},
  };
  int n = 0;
  for (const Cas& c : cas) {
    // A new name for each case makes its request counts start from 0.
    const std::string nom = "m" + std::to_string(n++) + ".chaines";
    if (c.fichierPresent) Ecrire(nom, ancien);
    serveur.Definir("/langues/" + nom + ".md5", c.md5);
    serveur.Definir("/langues/" + nom, c.module);
    TChangementDeLangue::MettreAJour(serveur.Base(), Chemin(nom));
    EXPECT_EQ(serveur.Requetes("/langues/" + nom), c.getsModule) << c.nom;
    // Without a local file there is nothing to compare, so the digest is not even requested and
    // the module is fetched directly.
    EXPECT_EQ(serveur.Requetes("/langues/" + nom + ".md5"), c.fichierPresent ? 1 : 0) << c.nom;
    // In the case of the module answered with 404, the file must keep its old text: the body of an
    // error answer is not saved as a module.
    EXPECT_EQ(fs::exists(dossier / nom) ? Lire(nom) : std::string(), c.fichierPresent || c.getsModule ? c.contenu : "")
        << c.nom;
  }
  // Credentials of the address go as Basic authorisation, not in the request line.
  serveur.Definir("/langues/auth.chaines", {200, nouveau});
  TChangementDeLangue::MettreAJour("http://u:p@127.0.0.1:" + std::to_string(serveur.Port()) + "/langues/",
                                   Chemin("auth.chaines"));
  // The expected value is the Base64 form of "u:p", the user and password written in the address.
  EXPECT_EQ(serveur.Autorisation(), "Basic dTpw");
  EXPECT_EQ(Lire("auth.chaines"), nouveau);
  // A server that does not answer, or an address that cannot be split: the file stays.
  Ecrire("reste.chaines", ancien);
  TChangementDeLangue::MettreAJour("http://127.0.0.1:1/", Chemin("reste.chaines"));
  TChangementDeLangue::MettreAJour("ftp://127.0.0.1/", Chemin("reste.chaines"));
  EXPECT_EQ(Lire("reste.chaines"), ancien);

  // The client itself: any status answered, bodies bounded, other schemes refused.
  serveur.Definir("/grand", {200, std::string(5000, 'x')});
  platform::TRequeteGet g;
  g.Url = "http://127.0.0.1:" + std::to_string(serveur.Port()) + "/grand";
  g.TailleMaxCorps = 5000;
  // The limit is inclusive: a body of 5000 bytes passes at 5000 and throws at 4999.
  EXPECT_EQ(platform::EnvoyerGet(g).Corps.size(), 5000u);
  g.TailleMaxCorps = 4999;
  EXPECT_THROW(platform::EnvoyerGet(g), platform::EErreurHttp);
  g.Url = "http://127.0.0.1:" + std::to_string(serveur.Port()) + "/absent";
  // A 404 comes back as an ordinary answer with its body; exceptions are for requests that cannot
  // be completed or are refused.
  const platform::TReponseHttp r = platform::EnvoyerGet(g);
  EXPECT_EQ(r.Statut, 404);
  EXPECT_EQ(r.Corps, "absent");
  g.Url = "file:///etc/passwd";
  EXPECT_THROW(platform::EnvoyerGet(g), platform::EErreurHttp);
  // https is verified: a server that does not speak it is refused.
  g.Url = "https://127.0.0.1:" + std::to_string(serveur.Port()) + "/grand";
  g.DelaiSecondes = 1;  // the plain server waits for a request line that never comes
  EXPECT_THROW(platform::EnvoyerGet(g), platform::EErreurHttp);
}

TEST_F(LangueTest, LoadRefreshesFromTheConfiguredAddress) {
  TServeurEssai serveur;
  const std::string module = "<chaine cle=\"InformationApplication_RS_Client\">Cliente</chaine>";
  serveur.Definir("/langues/it.chaines", {200, module});
  // The Defaut line comes first because an update address on the first line is ignored. No digest
  // is defined on the server: none is needed while the file is missing.
  Configurer("Defaut=it.chaines\r\nCheminMiseAJour=" + serveur.Base() + "\r\n");
  // The file is missing: the line is taken, the module fetched and loaded.
  EXPECT_TRUE(TChangementDeLangue::ChargerModuleParDefaut());
  EXPECT_EQ(Lire("it.chaines"), module);
  std::string chaines;
  // The resource holds the text of the downloaded file unchanged, which shows that the module
  // attached is the one just fetched.
  ASSERT_TRUE(TModulesRessources::Ressource(TModulesRessources::ModuleRessources(), "CHAINES", chaines));
  EXPECT_EQ(chaines, module);
}

TEST(Chaines, ProgramTextsWithoutModuleAreFrench) {
  EXPECT_EQ(rs::InformationApplication_RS_Controleur(), "Contr\xC3\xB4leur");
  EXPECT_EQ(rs::Traduction_RS_InstallationIncorrecte(),
            "Installation incorrecte : impossible de charger le module de ressources.");
  // No module is attached at this point, so the texts above are the program's own and the check
  // throws. This relies on the fixture having brought the dictionary back after the tests that
  // load modules.
  EXPECT_THROW(VerifierModuleDeRessources(), Exception);
}

TEST_F(LangueTest, LookupsFromOtherThreadsDuringLanguageSwitches) {
  auto d = NouvelleInterface<IDictionnaireDeTraductions, TDictionnaireTraductions>(kModuleProgramme);
  Ecrire("a.chaines", "<chaine cle=\"InformationApplication_RS_Client\">Cliente</chaine>");
  Ecrire("b.chaines", "<chaine cle=\"InformationApplication_RS_Client\">Klient</chaine>");
  const HMODULE a = TModulesRessources::ChargerCommeDonnees(Chemin("a.chaines"));
  const HMODULE b = TModulesRessources::ChargerCommeDonnees(Chemin("b.chaines"));
  std::atomic<bool> fin{false};
  std::atomic<int> inattendus{0};
  std::vector<std::thread> lecteurs;
  for (int t = 0; t < 4; ++t)
    lecteurs.emplace_back([&] {
      // The readers stop at the flag, or by themselves after a fixed number of rounds.
      for (int i = 0; i < 200000 && !fin; ++i) {
        const std::string v = d->ChercherTraductionParIdRessource(10502, kModuleProgramme);
        // Only three answers are possible: the program's text before the first switch, then one of
        // the two translations. An empty or mixed text would mean that a lookup saw a switch half
        // done. The readers just count such cases, and the count is checked after they have ended.
        if (v != "Client" && v != "Cliente" && v != "Klient") ++inattendus;
      }
    });
  // Enough switches for the readers to meet each of them (each switch reloads
  // a dictionary: the sanitizers make it slow).
  for (int i = 0; i < 20; ++i) {
    // Even rounds apply b and odd ones a, so the last of the twenty, number 19, leaves "Cliente"
    // as the text checked at the end.
    ASSERT_TRUE(d->PreparerChangementDeLangue(i % 2 ? a : b));
    d->AppliquerChangementDeLangue(i % 2 ? a : b);
  }
  fin = true;
  // The readers use the locals of this test by reference, so they must have ended before the count
  // is read, the modules are released and the test returns.
  for (auto& t : lecteurs) t.join();
  EXPECT_EQ(inattendus, 0);
  EXPECT_EQ(d->ChercherTraductionParIdRessource(10502, kModuleProgramme), "Cliente");
  TModulesRessources::Liberer(a);
  TModulesRessources::Liberer(b);
}

TEST(Chaines, DictionaryOfTheProcessIsBuiltOnceOnTheMainThread) {
  Intf<IDictionnaireDeTraductions> un = TSingletonDictionnaireTraductions::GetDictionnaire();
  ASSERT_TRUE(un);
  EXPECT_EQ(TSingletonDictionnaireTraductions::GetDictionnaire().get(), un.get());
  Intf<IDictionnaireDeTraductions> ailleurs;
  // Joined in the same statement, so the result is there to be compared on the next line.
  std::thread([&] { ailleurs = TSingletonDictionnaireTraductions::GetDictionnaire(); }).join();
  EXPECT_EQ(ailleurs.get(), un.get());  // it exists: any thread gets it
  TSingletonDictionnaireTraductions::Finaliser();
  // Released: a request gets a temporary one, not kept.
  Intf<IDictionnaireDeTraductions> temporaire = TSingletonDictionnaireTraductions::GetDictionnaire();
  ASSERT_TRUE(temporaire);
  // The first temporary is still held while the second is requested. Two living objects cannot
  // share an address, so the comparison really proves that the first was not kept.
  EXPECT_NE(temporaire.get(), TSingletonDictionnaireTraductions::GetDictionnaire().get());
  // The texts of the program remain available after the release.
  EXPECT_EQ(rs::InformationApplication_RS_Relais(), "Relais");
}

}  // namespace essai_app_langue_langue
