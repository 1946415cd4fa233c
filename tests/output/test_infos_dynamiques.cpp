// The news feed: the fetch and its cache (first request, style kept, read
// marks of withdrawn messages dropped, a foreign cache rebuilt), the
// selection of messages, priorities shown once per run, the display and its
// read marks, the menus and their URLs, the setting, the fetch's deadline
// against a service that trickles its answer, and the manager destroyed
// during a slow fetch.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/InformationApplication.h"
#include "app/parametres/ObjRegistre.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/settings/OptionsCommunProduits.h"
#include "output/ClientSoap.h"
#include "output/InfosDynamiques.h"
#include "tests/clientserver/session/SessionEssai.h"
#include "tests/commun/ServeurHttpEssai.h"

namespace kc::essai_output_infos_dynamiques {
namespace {

namespace fs = std::filesystem;
using platform::TDocumentXml;

// One feed item. The description is inserted without escaping, so "<b>Un</b>" becomes child
// elements of the item; a caller that wants markup as text must pass it already escaped.
std::string Item(const std::string& guid, const std::string& description, const std::string& cible, int priorite) {
  return "<item><guid>" + guid + "</guid><description>" + description + "</description><category>c</category>" +
         "<priority>" + std::to_string(priorite) + "</priority><target>" + cible + "</target></item>";
}

// A complete feed. Passing "" as the style gives a channel with no style element, which is how the
// tests check that the cached style survives.
std::string Reponse(const std::string& items, const std::string& style = "<style version=\"3\">p{color:red}</style>",
                    const std::string& menus = "") {
  // The build date never changes, so a later request that carries 2026-12-01 must have taken it
  // from the cache.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><InfosDynamiques><LastBuiltDate>2026-12-01</LastBuiltDate>"
         "<channel>" +
         style + items + "</channel><menus>" + menus + "</menus></InfosDynamiques>";
}

// Builds a new enciphered login at each call. Two logins for the same person are therefore
// separate objects, and finding the read marks must depend on the clear text.
TypeLoginChiffre Login(const std::string& clair) {
  TypeLoginChiffre l;
  l.SetValeurEnClair(clair);
  return l;
}

// Display that records what it is given instead of showing it. MarquerLus plays the user's answer:
// when true, the messages just displayed are to be marked as read.
class TAffichageEssai : public TImplemente<TObjetInterfacable, IHTMLAffichable> {
 public:
  TAffichageEssai() : TImplemente(true) {}
  void Afficher() override { ++Affichages; }
  void DefinirHTML(const std::string& html) override { Html = html; }
  // Added after the feed's own style inside the same STYLE element.
  std::string StyleSupplementaire() override { return "body{}"; }
  void DefinirMarquageVisible(bool visible) override { Marquage = visible; }
  bool MessagesMarquesLus() override { return MarquerLus; }
  int Affichages = 0;
  std::string Html;
  bool Marquage = false;
  bool MarquerLus = false;
};

class InfosDynamiquesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Dossier = essai::DossierEssais() + "infos_dynamiques_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Each test has a folder named after itself, emptied first, so a cache left by an earlier run
    // cannot change which values the first request carries.
    fs::remove_all(Dossier);
    fs::create_directories(Dossier);
    // The manager uses this same file name inside the folder it receives, so the cache can be
    // prepared or read here on its behalf.
    Cache = Dossier + "/CacheInfosDyn.xml";
    FOptions = OptionsCommunProduits().infosdynserviceweb;
  }
  void TearDown() override {
    OptionsCommunProduits().infosdynserviceweb = FOptions;
    TSingletonDictionnaireExtensions::SupprimerExtension(IHTMLAffichable::IID);
    // The opener installed by the menu test captures a local vector by reference, so it must not
    // outlive that test.
    DefinirOuvreurUrlInfosDynamiques({});
  }
  // One fetch answering `reponse`; the request sent.
  std::string Recuperer(const std::string& reponse) {
    std::string demande;
    std::atomic<bool> arret{false};
    // Runs the fetch in the calling thread with a transfer function that notes the request and
    // returns the prepared reply. No network is used, and an exception raised while the reply is
    // handled passes straight to the test.
    ExecuterDemandeInfosDynamiques(
        TypeDemandeInfosDynamiques{"KC", "SW", "fr", "FR", TypeVersion{12, 0, 3}}, "CLE", "http://x", Cache,
        [&](const std::string&, const std::string& d, const std::atomic<bool>&) {
          demande = d;
          return reponse;
        },
        Verrou, arret);
    return demande;
  }
  TDocumentXml LireCache() { return TDocumentXml::ChargerFichier(Cache); }

  std::string Dossier, Cache;
  std::mutex Verrou;

 private:
  TypeOptionsInfosDynServiceWeb FOptions;
};

TEST_F(InfosDynamiquesTest, PremiereRecuperationPuisStyleConserve) {
  const std::string demande = Recuperer(Reponse(Item("g1", "<b>Un</b>", "tous", 0)));
  const auto d = TDocumentXml::Charger(demande).ElementDocument();
  EXPECT_EQ(d.Nom(), "Demande");
  std::vector<std::string> noms;
  for (auto n : d.Fils()) noms.push_back(n.Nom());
  // Pins the order of the request's children as well as their names.
  EXPECT_EQ(noms, (std::vector<std::string>{"Produit", "Version", "Composant", "ID_Langue", "PaysDistribution",
                                            "StyleSheetVersion", "MagicKey", "LastBuiltDate"}));
  EXPECT_EQ(d.SelectionnerNoeud("Version").Texte(), "12.0.3");
  // With no cache yet, the style version and build date are sent as empty elements rather than
  // left out.
  EXPECT_EQ(d.SelectionnerNoeud("StyleSheetVersion").Texte(), "");
  EXPECT_EQ(d.SelectionnerNoeud("LastBuiltDate").Texte(), "");
  EXPECT_EQ(d.SelectionnerNoeud("MagicKey").Texte(), "CLE");
  EXPECT_EQ(LireCache().ElementDocument().Nom(), "cache_infosdyn");

  // The next request carries the cached values; a reply without style keeps it.
  const std::string seconde = Recuperer(Reponse(Item("g2", "Deux", "tous", 0), ""));
  const auto d2 = TDocumentXml::Charger(seconde).ElementDocument();
  EXPECT_EQ(d2.SelectionnerNoeud("StyleSheetVersion").Texte(), "3");
  EXPECT_EQ(d2.SelectionnerNoeud("LastBuiltDate").Texte(), "2026-12-01");
  TFeuilleDeStyle style;
  const auto cache = LireCache();
  TInfosDynamiques::LireStyle(cache, style);
  EXPECT_EQ(style.Version, "3");
  EXPECT_EQ(style.Texte, "p{color:red}");
  ASSERT_EQ(TInfosDynamiques::LireMessages(cache).size(), 1u);
  // The messages are replaced by those of the latest reply, while the style, absent from that
  // reply, is kept.
  EXPECT_EQ(TInfosDynamiques::LireMessages(cache)[0].Guid, "g2");
}

TEST_F(InfosDynamiquesTest, MarquesDeLectureDesMessagesRetiresAbandonnees) {
  Recuperer(Reponse(Item("g1", "Un", "tous", 0) + Item("g2", "Deux", "tous", 0)));
  const TypeLoginChiffre alice = Login("Alice");
  TAffichageEssai affichage;
  affichage.MarquerLus = true;
  // The false lets the read marks filter the selection. Since the display answers that the
  // messages were read, g1 and g2 are recorded under Alice's login in the cache file.
  ASSERT_TRUE(TInfosDynamiques::AfficheNewsStd(Cache, Cible(CID_Professeur), false, alice, {}, &affichage));
  EXPECT_EQ(affichage.Html, "<HTML><STYLE>p{color:red} body{}</STYLE><BODY>Un<BR><BR><HR>Deux</BODY></HTML>");
  EXPECT_FALSE(affichage.Marquage);
  // Read: nothing more to show to Alice (under another scrambling of her login; logins compare exactly).
  EXPECT_FALSE(TInfosDynamiques::AfficheNewsStd(Cache, Cible(CID_Professeur), false, Login("Alice"), {}, &affichage));
  // Blanks around the login make no difference here: the marks stored for "Alice" are found.
  EXPECT_EQ(TInfosDynamiques::LireMessagesLus(LireCache(), Login(" Alice ")), (std::vector<std::string>{"g1", "g2"}));

  Recuperer(Reponse(Item("g2", "Deux", "tous", 0) + Item("g3", "Trois", "tous", 0)));
  // The new feed no longer has g1, so its mark goes; g2 keeps its mark and g3 starts unread. The
  // stored marks are thus limited to messages still in the feed.
  EXPECT_EQ(TInfosDynamiques::LireMessagesLus(LireCache(), alice), (std::vector<std::string>{"g2"}));
  EXPECT_TRUE(TInfosDynamiques::LireMessagesLus(LireCache(), Login("bob")).empty());
}

TEST_F(InfosDynamiquesTest, CacheEtrangerSupprimeEtReconstruit) {
  // The temporary stream is closed at the end of the statement, so the file is complete before
  // ChargerCache opens it.
  std::ofstream(Cache) << "<autre><x/></autre>";
  EXPECT_FALSE(TInfosDynamiques::ChargerCache(Cache));
  // A readable document with another root name is deleted, not merely ignored.
  EXPECT_FALSE(fs::exists(Cache));
  // This time the root name is right but the XML is cut short. The fetch must carry on as if there
  // were no cache, hence the empty style version in its request.
  std::ofstream(Cache) << "<cache_infosdyn><pas fini";
  const std::string demande = Recuperer(Reponse(Item("g1", "Un", "tous", 0)));
  EXPECT_EQ(TDocumentXml::Charger(demande).ElementDocument().SelectionnerNoeud("StyleSheetVersion").Texte(), "");
  EXPECT_EQ(LireCache().ElementDocument().Nom(), "cache_infosdyn");
  // A reply that is not the feed leaves the cache alone.
  EXPECT_THROW(Recuperer("<html/>"), Exception);
  EXPECT_THROW(Recuperer("pas du xml"), Exception);
  // The item from the last valid reply is still there after both failures, so a bad reply does not
  // replace the cache.
  EXPECT_EQ(TInfosDynamiques::LireMessages(LireCache()).size(), 1u);
}

// Words are separated by commas and compared without regard to case. Unknown words are ignored as
// long as one is recognised, and the call fails when none is. In the last row "spr", "consultant"
// and "autre" set one bit each: 8 + 16 + 32 = 0x38.
TEST(InfosDynamiques, Cibles) {
  const struct {
    std::string texte;
    bool ok;
    TypeEnsCibleInfosDyn cibles;
  } cas[] = {{"tous", true, Cible(CID_Tous)},
             {"PROF,Admin", true, static_cast<TypeEnsCibleInfosDyn>(Cible(CID_Professeur) | Cible(CID_Administrateur))},
             {"prof, admin", true, Cible(CID_Professeur)},  // strict: " admin" is no word
             {"inconnu", false, 0},
             {"", false, 0},
             {"spr,consultant,autre", true, 0x38}};
  for (const auto& c : cas) {
    // All bits set at the start, so an expected 0 proves that the function clears the set even
    // when it fails.
    TypeEnsCibleInfosDyn e = 0xFF;
    EXPECT_EQ(ConvertStrToEnsCibleInfosDyn(c.texte, e), c.ok) << c.texte;
    EXPECT_EQ(e, c.cibles) << c.texte;
  }
}

// Selection filters by audience, then by priority and read marks if given. Message b, aimed at
// everyone, appears for every audience, while the audience CID_Tous itself selects only b. An
// empty priority set means no filter on priority, and a null list means read marks are ignored.
TEST(InfosDynamiques, GetHTML) {
  const std::vector<TMessageRSS> messages = {
      {"a", "A", "", 1, Cible(CID_Professeur)},
      {"b", "B", "", 2, Cible(CID_Tous)},
      {"c", "C", "", 1, Cible(CID_Administrateur)},
      {"d", "D", "", 3, static_cast<TypeEnsCibleInfosDyn>(Cible(CID_Professeur) | Cible(CID_SPR))},
  };
  const std::vector<std::string> lus = {"b"};
  const struct {
    TypeEnsCibleInfosDyn cibles;
    TypeEnsPriorites priorites;
    const std::vector<std::string>* lus;
    std::string html;
  } cas[] = {
      {Cible(CID_Administrateur), {}, nullptr, "B<BR><BR><HR>C"},
      {Cible(CID_Professeur), {}, nullptr, "A<BR><BR><HR>B<BR><BR><HR>D"},
      {Cible(CID_Professeur), {1, 3}, nullptr, "A<BR><BR><HR>D"},
      {Cible(CID_Professeur), {}, &lus, "A<BR><BR><HR>D"},
      {Cible(CID_Tous), {}, nullptr, "B"},
      {Cible(CID_Consultant), {2}, &lus, ""},
  };
  for (const auto& c : cas) {
    std::vector<std::string> affiches;
    EXPECT_EQ(TInfosDynamiques::GetHTML(messages, c.cibles, c.priorites, c.lus, &affiches), c.html);
    // Each separator <BR><BR><HR> contains three "<" and these descriptions contain none, so the
    // number of messages is count / 3 + 1. "A", "B" and "D" joined give 6 / 3 + 1 = 3.
    EXPECT_EQ(affiches.size(), c.html.empty() ? 0u : std::count(c.html.begin(), c.html.end(), '<') / 3 + 1);
  }
}

TEST_F(InfosDynamiquesTest, PrioritesMontreesUneFoisParExecution) {
  Recuperer(Reponse(Item("p1", "Un", "tous", 1) + Item("p2", "Deux", "tous", 2)));
  auto affichage = Intf<IHTMLAffichable>(static_cast<IHTMLAffichable*>(Nouveau<TAffichageEssai>()));
  // The manager takes no display as argument; it finds it in the dictionary under this id.
  TSingletonDictionnaireExtensions::AjouterExtension(IHTMLAffichable::IID, Intf<IInterface>(affichage.get()));
  auto& a = *static_cast<TAffichageEssai*>(affichage.get());
  // The cache was filled above by Recuperer and this manager never launches a fetch, so an empty
  // transfer function is enough.
  TGestionInfosDynamiques g(Dossier, {});
  g.AfficherNews({1}, false);
  EXPECT_EQ(a.Affichages, 1);
  EXPECT_EQ(a.Html.find("Deux"), std::string::npos);
  EXPECT_TRUE(a.Marquage);
  g.NotificationUtilisateurChange(Cible(CID_Professeur), Login("prof"));
  g.AfficherNews({1, 2}, false);
  // p1 was shown by the first call, and the change of user does not make it new again, so only
  // "Deux" remains to be displayed.
  EXPECT_EQ(a.Affichages, 2);
  EXPECT_NE(a.Html.find("<BODY>Deux</BODY>"), std::string::npos);
  g.AfficherNews({1, 2}, false);
  // Both priorities have now been shown, so the display is not called. MarquerLus is false
  // throughout, which means the memory of the running manager holds this back, not the read marks.
  EXPECT_EQ(a.Affichages, 2);
  // Without priorities: the whole feed, forced.
  g.AfficherNews({}, true);
  EXPECT_EQ(a.Affichages, 3);
  EXPECT_NE(a.Html.find("Un<BR><BR><HR>Deux"), std::string::npos);
}

TEST_F(InfosDynamiquesTest, SansAffichageRienNEstMarque) {
  Recuperer(Reponse(Item("g1", "Un", "tous", 0)));
  // Even when forced, a call without a display reports that nothing was shown and must not mark
  // g1, or the user would miss a message never seen.
  EXPECT_FALSE(TInfosDynamiques::AfficheNewsStd(Cache, Cible(CID_Tous), true, Login("x"), {}, nullptr));
  EXPECT_TRUE(TInfosDynamiques::LireMessagesLus(LireCache(), Login("x")).empty());
}

TEST_F(InfosDynamiquesTest, MenusPourLAudience) {
  // Covers the filtering of menus: entries for all, for one audience and without a target, a
  // submenu that can lose its only child, and an entry with neither link nor children, which is
  // dropped for both audiences tested.
  const std::string menus =
      "<menu><title>Site</title><link>https://exemple.fr/</link><target>tous</target></menu>"
      "<menu><title>Admins</title><link>http://exemple.fr/a</link><target>admin</target></menu>"
      "<menu><title>Sous vide</title><menus><menu><title>X</title><link>http://x/</link><target>admin</target>"
      "</menu></menus></menu>"
      "<menu><title>Aide</title><menus><menu><title>Écrire</title><link>mailto:aide@exemple.fr</link>"
      "<target>prof</target></menu><menu><title>Local</title><link>file:///etc/passwd</link></menu>"
      "</menus></menu>"
      "<menu><title>Sans lien</title></menu>";
  Recuperer(Reponse(Item("g1", "Un", "admin", 0), "", menus));
  TEntreeMenu aide;
  aide.Fils = {{"Guide"}, {"A propos"}};
  // An entry left by an earlier build, placed between two permanent ones. Building again must
  // remove it before adding the new entries.
  aide.Fils.insert(aide.Fils.begin() + 1, TEntreeMenu{"ancien", "", true, true});
  bool clic = false;
  TInfosDynamiques::ConstruireMenusStd(Cache, Cible(CID_Professeur), 2, [&] { clic = true; }, aide);
  std::vector<std::string> noms;
  for (const auto& e : aide.Fils) noms.push_back(e.Caption);
  // The position 2 was passed while "ancien" was still in the list; the new entries must
  // nevertheless land between "Guide" and "A propos". "Sous vide" is gone because its only child
  // is for administrators.
  EXPECT_EQ(noms, (std::vector<std::string>{"Guide", "Voir les informations...", "Site", "Aide", "A propos"}));
  EXPECT_FALSE(aide.Fils[1].Enabled);  // no message for a teacher
  aide.Fils[1].OnClick();
  EXPECT_TRUE(clic);
  // "Local" has no target and is kept for everyone. Its file: link is not filtered while the menu
  // is built; it is refused on the click.
  ASSERT_EQ(aide.Fils[3].Fils.size(), 2u);
  EXPECT_EQ(aide.Fils[3].Fils[0].Url, "mailto:aide@exemple.fr");

  std::vector<std::string> ouvertes;
  // Replaces the real opening of a link, so the test sees which addresses get through without
  // starting a browser.
  DefinirOuvreurUrlInfosDynamiques([&](const std::string& u) {
    ouvertes.push_back(u);
    return true;
  });
  aide.Fils[2].OnClick();
  aide.Fils[3].Fils[0].OnClick();
  aide.Fils[3].Fils[1].OnClick();  // file: not opened
  EXPECT_EQ(ouvertes, (std::vector<std::string>{"https://exemple.fr/", "mailto:aide@exemple.fr"}));

  // Three top-level entries are removed, "Voir les informations...", "Site" and "Aide", with their
  // children. The permanent "Guide" and "A propos" stay.
  EXPECT_EQ(TInfosDynamiques::DetruireMenusDyn(aide), 3);
  EXPECT_EQ(aide.Fils.size(), 2u);

  TEntreeMenu admin;
  TInfosDynamiques::ConstruireMenusStd(Cache, Cible(CID_Administrateur), 0, {}, admin);
  noms.clear();
  for (const auto& e : admin.Fils) noms.push_back(e.Caption);
  // For administrators "Sous vide" keeps its child and is shown. "Aide" also remains, although
  // "Écrire" is for teachers, because "Local" still fills it.
  EXPECT_EQ(noms, (std::vector<std::string>{"Voir les informations...", "Site", "Admins", "Sous vide", "Aide"}));
  EXPECT_TRUE(admin.Fils[0].Enabled);
}

TEST(InfosDynamiques, UrlsAdmises) {
  // Only http, https and mailto are admitted, in upper or lower case. A blank or line break
  // anywhere refuses the address, as does a scheme with nothing after it or a leading dash.
  const struct {
    std::string url;
    bool admise;
  } cas[] = {{"http://exemple.fr/a?b=c", true},
             {"HTTPS://exemple.fr", true},
             {"mailto:a@b.fr", true},
             {"file:///etc/passwd", false},
             {"javascript:alert(1)", false},
             {"/usr/bin/xterm", false},
             {"C:\\Windows\\calc.exe", false},
             {"http://exemple.fr/a b", false},
             {"http://exemple.fr/\n-x", false},
             {"http:", false},
             {"-http://x", false},
             {"", false}};
  for (const auto& c : cas) EXPECT_EQ(UrlInfosDynamiquesAdmise(c.url), c.admise) << c.url;
  int appels = 0;
  DefinirOuvreurUrlInfosDynamiques([&](const std::string&) { return ++appels, true; });
  EXPECT_FALSE(OuvrirUrlInfosDynamiques("file:///etc/passwd"));
  EXPECT_TRUE(OuvrirUrlInfosDynamiques("https://exemple.fr"));
  // One call for two attempts: the refused address never reached the opener.
  EXPECT_EQ(appels, 1);
  // This test has no fixture to clean up after it, and the opener captures the local counter by
  // reference, so it must be removed before returning.
  DefinirOuvreurUrlInfosDynamiques({});
}

TEST(InfosDynamiques, StatutBorne) {
  essai_session::TEnvironnementSession env("infos_dynamiques_statut");
  auto info =
      NouvelleInterface<IInformationApplication, TInformationApplicationKC>(GAN_ServiceWeb, TypeVersion{12, 0, 3});
  // The settings can be read only once the registry has been opened for an application, here on
  // the test session's own environment.
  InitialiserRegistre(*info);
  EXPECT_EQ(TInfosDynamiques::LireStatut(), 2);  // missing
  const struct {
    std::string stocke;
    int lu;
  } lectures[] = {{"0", 0}, {"1", 1}, {"2", 2}, {"3", 2}, {"-1", 2}, {"oui", 2}};
  for (const auto& c : lectures) {
    // Writes the raw text directly, bypassing EcrireStatut, so that values the program itself
    // would not store can be read back. Anything other than 0, 1 or 2 reads as 2.
    EcrireSession("Infos Dynamiques", c.stocke);
    EXPECT_EQ(TInfosDynamiques::LireStatut(), c.lu) << c.stocke;
  }
  // Pairs of value given and value stored. The bound applies on writing too: 5 and -3 are both
  // saved as 2.
  const int ecritures[][2] = {{0, 0}, {1, 1}, {2, 2}, {5, 2}, {-3, 2}};
  for (const auto& e : ecritures) {
    TInfosDynamiques::EcrireStatut(e[0]);
    EXPECT_EQ(LireSession("Infos Dynamiques"), std::to_string(e[1]));
  }
  FinaliserRegistre();
}

TEST_F(InfosDynamiquesTest, DestructionPendantUneRecuperationLente) {
  // Lancer does nothing without an address, so one is needed, but the function given to the
  // manager replaces the transfer and this host is not contacted.
  OptionsCommunProduits().infosdynserviceweb.url = "http://service.invalid/soapInfos.php";
  // Shared with the thread that runs the fetch, hence atomic, and declared outside the block so
  // that they outlive the manager whose function refers to them.
  std::atomic<bool> commence{false}, arretVu{false};
  {
    TGestionInfosDynamiques g(Dossier, [&](const std::string&, const std::string&, const std::atomic<bool>& arret) {
      commence = true;
      // A slow answer: until the manager stops the transfer.
      while (!arret) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      arretVu = true;
      // A valid reply is returned even after the stop, so the missing cache file below shows that
      // the stop itself prevents the writing.
      return Reponse(Item("g1", "Un", "tous", 0));
    });
    g.SetActif(true);
    g.Lancer({"KC", "SW", "fr", "FR", TypeVersion{12}});
    while (!commence) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(g.InformationsDisponibles());
  }
  // Read straight after the block without waiting: the destructor must have raised the stop flag
  // and waited for the fetch to return.
  EXPECT_TRUE(arretVu);
  EXPECT_FALSE(fs::exists(Cache));  // stopped: nothing written
}

TEST_F(InfosDynamiquesTest, LancementSansAdresseOuInactif) {
  int appels = 0;
  auto fonction = [&](const std::string& url, const std::string&, const std::atomic<bool>&) {
    ++appels;
    // The ordinary address must be used, not the test one that is also set in the options.
    EXPECT_EQ(url, "http://127.0.0.1:1/soap");
    return Reponse(Item("g1", "Un", "tous", 0));
  };
  TGestionInfosDynamiques g(Dossier, fonction);
  OptionsCommunProduits().infosdynserviceweb.url = "";
  g.SetActif(true);
  g.Lancer({});
  // Waits for any fetch to end, so the plain counter can be read without a race. The same wait
  // comes before each check of the counter.
  g.AttendreFin();
  EXPECT_EQ(appels, 0);
  // The test address is asked about first: nobody to answer means No.
  OptionsCommunProduits().infosdynserviceweb = {"http://127.0.0.1:1/soap", "K", true, "http://test.invalid/"};
  g.SetActif(false);
  g.Lancer({});
  // An address is now set but the manager is inactive, so Lancer still starts nothing. Both
  // conditions must hold before a fetch takes place.
  g.AttendreFin();
  EXPECT_EQ(appels, 0);
  g.SetActif(true);
  g.Lancer({});
  g.AttendreFin();
  EXPECT_EQ(appels, 1);
  EXPECT_TRUE(g.InformationsDisponibles());
  TEntreeMenu menu;
  g.ConstruireMenus(menu, 0, false, false);
  // The reply has no menu of its own, so this single entry is one the manager adds itself.
  EXPECT_EQ(menu.Fils.size(), 1u);
  g.ConstruireMenus(menu, 0, false, false);  // built once
  EXPECT_EQ(menu.Fils.size(), 1u);
  // With the last argument true the entry is taken out again and the menu ends up empty.
  g.ConstruireMenus(menu, 0, false, true);
  EXPECT_TRUE(menu.Fils.empty());
}

// Works one character at a time on the source, so the ampersands it produces are not escaped
// again. Quotes are left alone because the result is used only as element text, never inside an
// attribute.
std::string EchapperXml(const std::string& t) {
  std::string r;
  for (char c : t) {
    if (c == '<')
      r += "&lt;";
    else if (c == '&')
      r += "&amp;";
    else if (c == '>')
      r += "&gt;";
    else
      r += c;
  }
  return r;
}

// The service's HTTP answer carrying the feed.
std::string ReponseHttpDuService(const std::string& flux) {
  // The feed travels as the text of the Reponse element, not as nested XML, hence the escaping.
  // The client has to undo that layer before it can parse the feed.
  return essai::TServeurHttpEssai::Reponse(
      200, "OK",
      "<?xml version=\"1.0\"?><e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\">"
      "<e:Body><n:DemanderInfosDynamiquesResponse xmlns:n=\"urn:InfosDynamiques\"><return>"
      "<Reponse>" +
          EchapperXml(flux) + "</Reponse></return></n:DemanderInfosDynamiquesResponse></e:Body></e:Envelope>",
      "Content-Type: text/xml; charset=utf-8\r\n");
}

TEST_F(InfosDynamiquesTest, RecuperationParSoapContreUnBouchon) {
  essai::TServeurHttpEssai serveur;
  // The description is escaped twice on the wire: "&lt;i&gt;" here becomes "&amp;lt;i&amp;gt;" in
  // the envelope. Reading the SOAP answer removes one layer and reading the feed the other, which
  // gives "<i>Un</i>".
  serveur.Definir("/soapInfos.php", ReponseHttpDuService(Reponse(Item("g1", "&lt;i&gt;Un&lt;/i&gt;", "tous", 0))));
  OptionsCommunProduits().infosdynserviceweb.url = serveur.Url("/soapInfos.php");
  // Without a transfer function the manager uses its own SOAP client, so the whole path runs, from
  // the HTTP request to the cache file.
  TGestionInfosDynamiques g(Dossier);
  g.SetActif(true);
  g.Lancer({"KC", "SW", "fr", "FR", TypeVersion{12, 0}});
  g.AttendreFin();
  ASSERT_TRUE(g.InformationsDisponibles());
  const auto messages = TInfosDynamiques::LireMessages(LireCache());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].Description, "<i>Un</i>");
  const auto requetes = serveur.Requetes();
  ASSERT_EQ(requetes.size(), 1u);
  EXPECT_NE(requetes[0].find("SOAPAction: \"urn:InfosDynamiques-InfosDynamiquesPort#DemanderInfosDynamiques\""),
            std::string::npos)
      << requetes[0];
  EXPECT_NE(requetes[0].find("Content-Type: text/xml"), std::string::npos);
  // The request document travels as the text of the part's field.
  EXPECT_NE(requetes[0].find("&lt;StyleSheetVersion/&gt;"), std::string::npos) << requetes[0];
  // There was no cache before this fetch, so the date travels as an empty element, like the style
  // version.
  EXPECT_NE(requetes[0].find("&lt;LastBuiltDate/&gt;"), std::string::npos);
}

TEST_F(InfosDynamiquesTest, UnServiceQuiRepondGoutteAGoutteNeRetientPasLaRecuperation) {
  essai::TServeurHttpEssai serveur;
  // A right answer, a byte every 100 ms: each byte well within the transfer's
  // inactivity limit, tens of seconds in all.
  serveur.DefinirGoutteAGoutte("/soapInfos.php", ReponseHttpDuService(Reponse(Item("g1", "Un", "tous", 0))),
                               std::chrono::milliseconds(100));
  std::atomic<bool> arret{false};
  const auto debut = std::chrono::steady_clock::now();
  try {
    // One second for the whole transfer. At a byte every 100 ms only about ten bytes arrive in
    // that time, and since each byte counts as activity, only a limit on the total duration can
    // end the call.
    DemanderInfosDynamiquesSoapDansDelai(serveur.Url("/soapInfos.php"), "<Demande/>", arret, 1000);
    ADD_FAILURE() << "nothing raised";
  } catch (const EExceptionWinhttp& e) {
    EXPECT_EQ(e.Code(), 28) << e.Message();  // timed out
  }
  // A wide margin above the one-second limit, for slow machines, yet far below the time the full
  // answer would need. The steady clock is not affected by changes to the system time.
  EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(10));
}

TEST_F(InfosDynamiquesTest, DestructionPendantUneReponseLenteDuService) {
  essai::TServeurHttpEssai serveur;
  serveur.Definir("/lent", "");  // never answers
  OptionsCommunProduits().infosdynserviceweb.url = serveur.Url("/lent");
  const auto debut = std::chrono::steady_clock::now();
  {
    TGestionInfosDynamiques g(Dossier);
    g.SetActif(true);
    // The block then waits until the server has accepted the connection, so the manager is
    // destroyed during a real transfer and not before it has begun.
    g.Lancer({"KC", "SW", "fr", "FR", TypeVersion{12}});
    while (serveur.Connexions() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // The transfer was stopped, not waited for (its limits are minutes long).
  EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(20));
  // The interrupted fetch leaves no file behind, not even a partial one.
  EXPECT_FALSE(fs::exists(Cache));
}

}  // namespace
}  // namespace kc::essai_output_infos_dynamiques
