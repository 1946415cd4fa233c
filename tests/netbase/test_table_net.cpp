/*
 * Checks how a table turns into bytes and back, then how a single article is created, changed and
 * deleted. The body tests write a table to a memory stream, often cut or alter the bytes, and read
 * them back through LireCorps, which separates errors gathered during a load from an exception
 * that stops it. The persistence tests call the table directly and compare the order of its hooks,
 * its refusals and the events seen by a subscriber. Each test builds its own base; the debug
 * option lives outside it, so the test that sets it also resets it.
 */
#include <gtest/gtest.h>

#include "core/rpc/ResultatBase.h"
#include "core/settings/OptionsLibrairies.h"
#include "tests/netbase/BaseNetEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_netbase_table_net {

using namespace kc;
using namespace essai_net;

namespace {

using Octs = std::vector<uint8_t>;

// Returns the bytes only when the write succeeds: an exception from Serialiser passes through and
// the stream is lost with it. A test that needs the bytes of a failed write has to own the stream
// itself.
Octs EcrireCorps(TNetXi& table) {
  TMemoryStream flux;
  {
    // The inner block releases the formatter before the stream is read back.
    TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
    table.Serialiser(f.get(), TFSTout::Classe());
  }
  return Octets(flux);
}

// Reads a body into the table; answers the messages of every error reported
// (empty when none), or the message of the exception that stopped it.
std::vector<std::string> LireCorps(TNetXi& table, const Octs& octets, std::string* arret = nullptr) {
  TMemoryStream flux(octets.data(), octets.size());
  TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
  std::vector<std::string> messages;
  try {
    table.Deserialiser(f.get(), TFSTout::Classe());
  } catch (const EExceptionDeserializationNetDonnee& e) {
    // The summary message goes first, then the message of each gathered result, so a test can look
    // for either.
    messages.push_back(e.Resultat()->GetMessage());
    for (auto& r : e.Resultat()->GetTousLesResultats()) messages.push_back(r->GetMessage());
  } catch (const EExceptionNet& e) {
    // The class name is put before the text so that one comparison checks both. When arret is null
    // the stop leaves no trace in the answer, so a test that expects a stop must pass it.
    if (arret) *arret = std::string(e.ClassName()) + ":" + e.what();
  }
  return messages;
}

// Compares whole messages, not parts of them.
bool Contient(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

TEST(TableNet, TableVideEcritSonCompteurEtZero) {
  TBaseNetEssai b;
  // Four different bytes make the byte order visible: the low byte 0x04 must come out first. The
  // four zeros after it are the article count.
  b.Xi->FArticles->SetCompteurIdent(0x01020304);
  EXPECT_EQ(EcrireCorps(*b.Table), (Octs{0x04, 0x03, 0x02, 0x01, 0, 0, 0, 0}));
}

TEST(TableNet, TroisArticlesAllerRetourAvecLeCompteur) {
  TBaseNetEssai source;
  source.Creer("a", 1);
  source.Creer("b", 2);
  uint32_t c = source.Creer("c", 3);
  source.Xi->FArticles->SupprimerArticle(source.Creer("temporaire", 9));  // counter 4, 3 articles
  const Octs corps = EcrireCorps(*source.Table);
  ASSERT_GE(corps.size(), 12u);
  // Bytes 0 to 3 hold the counter and 4 to 7 the count, so the first slot's canary starts at byte
  // 8. Deleting the fourth article lowered the count to 3 but not the counter.
  EXPECT_EQ(Octs(corps.begin(), corps.begin() + 12), (Octs{4, 0, 0, 0, 3, 0, 0, 0, 0x41, 0x72, 0x54, 0x69}));

  TBaseNetEssai cible;
  EXPECT_TRUE(LireCorps(*cible.Table, corps).empty());
  auto& t = *cible.Xi->FArticles;
  EXPECT_EQ(t.GetNbArticles(), 3u);
  EXPECT_EQ(t.CompteurIdent(), 4u);
  TypeArticleEssai a;
  // The third creation received ident 3; the ident has to be turned into an article number before
  // reading.
  ASSERT_TRUE(t.LireArticle(t.NumeroDeIdent(3), a));
  EXPECT_EQ(a.Nom, "c");
  EXPECT_EQ(a.Valeur, 3u);
  (void)c;
  // Written again, the body is the same bytes.
  EXPECT_EQ(EcrireCorps(*cible.Table), corps);
}

TEST(TableNet, ArticleRefuseEcritAnEcEtLeLecteurLeSignale) {
  TBaseNetEssai source;
  // This name makes the test table refuse to write the article. The second article shows that
  // writing goes on after the refusal.
  source.Creer("refus", 1);
  source.Creer("suivant", 2);
  Octs corps;
  try {
    EcrireCorps(*source.Table);
    FAIL() << "the refused article must be reported";
  } catch (const EExceptionSerializationNetDonnee& e) {
    EXPECT_EQ(e.Resultat()->GetMessage(), "Erreur de sérialisation NetDonnee ARTICLES");
  }
  // The bytes written: header, "AnEc" and nothing more for the first slot.
  TMemoryStream flux;
  {
    // Serialised again into a stream held by the test, because EcrireCorps gives nothing back when
    // the write throws.
    TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
    EXPECT_THROW(source.Table->Serialiser(f.get(), TFSTout::Classe()), EExceptionSerializationNetDonnee);
  }
  corps = Octets(flux);
  ASSERT_GE(corps.size(), 16u);
  // The refused slot takes four bytes, 8 to 11, and the next slot's canary follows directly at 12.
  EXPECT_EQ(Octs(corps.begin() + 8, corps.begin() + 16), (Octs{0x41, 0x6E, 0x45, 0x63, 0x41, 0x72, 0x54, 0x69}));

  TBaseNetEssai cible;
  auto messages = LireCorps(*cible.Table, corps);
  EXPECT_TRUE(Contient(messages, "ARTICLES - Article non écrit"));
  EXPECT_TRUE(Contient(messages, "LireDonnee ARTICLES : Erreur chargement"));
  // The next slot was read.
  EXPECT_EQ(cible.Xi->FArticles->GetNbArticles(), 1u);
}

TEST(TableNet, CanaryEndommageArreteLaTable) {
  TBaseNetEssai source;
  source.Creer("a", 1);
  source.Creer("b", 2);
  Octs corps = EcrireCorps(*source.Table);
  // Byte 8 follows the two header words, so this spoils the mark of the first slot and leaves the
  // record bytes intact.
  corps[8] = 0x42;  // first canary
  TBaseNetEssai cible;
  std::string arret;
  LireCorps(*cible.Table, corps, &arret);
  EXPECT_EQ(arret, "EExceptionLectureFichier:ARTICLES - Canary article non vérifié (décalage ?)");
  // After a bad canary the reader does not look for the next slot: article b, whose bytes are
  // unchanged, is not loaded either.
  EXPECT_EQ(cible.Xi->FArticles->GetNbArticles(), 0u);
}

TEST(TableNet, CasDesIdents) {
  // (ident of the article, header counter) -> counter after reading, error.
  struct Cas {
    uint32_t ident, compteur, compteurApres;
    bool erreurIdentZero;
  };
  // Ident 2 is below the counter 10 and leaves it alone. Ident 12 is above it and raises it to 12,
  // so that the next creation cannot give 12 again. Ident 0 is refused and the counter stays at 5.
  for (const Cas& c : {Cas{2, 10, 10, false}, Cas{12, 10, 12, false}, Cas{0, 5, 5, true}}) {
    TBaseNetEssai source;
    TypeNetArticleEssai f;
    TMemoryStream flux;
    {
      TPossede<TBinaryFormatter> fm(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
      // The body is composed by hand because Creer chooses the ident itself, as the counter plus
      // one, and could give neither 0 nor an ident above the counter. The header is the counter,
      // then a count of one slot.
      uint32_t entete[2] = {c.compteur, 1};
      fm->EcrireOctets(entete, 8);
      fm->EcrireCardinal(kCanaryArticle);
      f.Ident = c.ident;
      f.Nom = "x";
      // Writes the record alone, which is why the canary is written just before it. Nothing is
      // inserted in the table, so the same base can then read the body while still empty.
      source.Table->EcrireEnregistrement(fm.get(), &f);
    }
    auto messages = LireCorps(*source.Table, Octets(flux));
    EXPECT_EQ(source.Xi->FArticles->CompteurIdent(), c.compteurApres) << c.ident;
    EXPECT_EQ(Contient(messages, "LireArticle ARTICLES : Ident = 0"), c.erreurIdentZero) << c.ident;
    EXPECT_EQ(source.Xi->FArticles->GetNbArticles(), c.erreurIdentZero ? 0u : 1u) << c.ident;
  }
}

TEST(TableNet, AbandonSilencieuxEtConversionAMoitie) {
  TBaseNetEssai source;
  // The names steer the test table: the first article is dropped on reading, the second loses its
  // value, and the third loads normally.
  source.Creer("abandon", 1);
  source.Creer("demi", 7);
  source.Creer("entier", 3);
  const Octs corps = EcrireCorps(*source.Table);
  TBaseNetEssai cible;
  auto messages = LireCorps(*cible.Table, corps);
  auto& t = *cible.Xi->FArticles;
  // The dropped article is absent and reported nowhere; the half-converted
  // one is inserted with its error.
  EXPECT_EQ(t.GetNbArticles(), 2u);
  EXPECT_TRUE(Contient(messages, "LireArticle ARTICLES : Erreur de convertion"));
  EXPECT_TRUE(Contient(messages, "valeur non convertie"));
  for (const auto& m : messages) EXPECT_EQ(m.find("abandon"), std::string::npos) << m;
  TypeArticleEssai a;
  ASSERT_TRUE(t.LireArticle(t.NumeroDeIdent(2), a));
  EXPECT_EQ(a.Nom, "demi");
  // The name came through but the value 7 did not, so the field is 0.
  EXPECT_EQ(a.Valeur, 0u);
}

TEST(TableNet, CorpsTronquesEtComptesImpossibles) {
  TBaseNetEssai source;
  source.Creer("a", 1);
  const Octs corps = EcrireCorps(*source.Table);
  // Zero bytes give no header at all, five stop inside the article count, and the last length
  // lacks only the final byte of the record.
  for (size_t n : {size_t{0}, size_t{5}, corps.size() - 1}) {
    TBaseNetEssai cible;
    std::string arret;
    auto messages = LireCorps(*cible.Table, Octs(corps.begin(), corps.begin() + static_cast<ptrdiff_t>(n)), &arret);
    // Either way of reporting is accepted here; what must hold is that the failure is reported and
    // no partial article is inserted.
    EXPECT_TRUE(!arret.empty() || !messages.empty()) << n;
    EXPECT_EQ(cible.Xi->FArticles->GetNbArticles(), 0u) << n;
  }
  // A count of 2^32 - 1 slots over 4 bytes is refused before any reading.
  TBaseNetEssai cible;
  std::string arret;
  LireCorps(*cible.Table, Octs{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x41, 0x72, 0x54, 0x69}, &arret);
  EXPECT_EQ(arret, "EExceptionLectureFichier:ARTICLES - Canary article non vérifié (décalage ?)");
}

// --- persistence

TEST(PersistanceNet, CreerDonneLeCompteurPlusUnEtRafraichit) {
  TBaseNetEssai b;
  b.Xi->FArticles->SetCompteurIdent(41);
  TypeArticleEssai a;
  a.Nom = "x";
  const uint32_t n = b.Xi->FArticles->Creer(a);
  // Creer writes the new ident into the caller's record: 41 plus one.
  EXPECT_EQ(a.Ident, 42u);
  EXPECT_EQ(b.Xi->FArticles->CompteurIdent(), 42u);
  EXPECT_EQ(b.Xi->FArticles->IdentDeNumero(n), 42u);
  // The second field is 0 for a creation and 2 for a deletion. The first line ends in 0 because
  // the article has no number yet.
  EXPECT_EQ(b.Table->FJournal,
            (std::vector<std::string>{"avant:0:0", "notifier:0:1", "apres:0:" + std::to_string(n)}));
  auto* suivi = dynamic_cast<TSuiviModifications*>(b.Net->SuiviModifications());
  ASSERT_NE(suivi, nullptr);
  EXPECT_EQ(suivi->Nombre(), 1);
}

TEST(PersistanceNet, CleUniqueRefuseeAvecIndexSousDebug) {
  TBaseNetEssai b;
  b.Creer("x", 1);
  for (bool debug : {false, true}) {
    OptionsLibrairies().debug = debug;
    TypeArticleEssai a;
    a.Nom = "x";
    try {
      b.Xi->FArticles->Creer(a);
      ADD_FAILURE() << "the duplicate must be refused";
    } catch (const EResultat& e) {
      auto* r = dynamic_cast<TResultatBaseCreationImpossible*>(e.Resultat().get());
      ASSERT_NE(r, nullptr);
      EXPECT_TRUE(r->AvecDetails());
      if (debug) {
        // Searching backwards from position 0 can match only at the start, so this tests a prefix.
        EXPECT_EQ(std::string(e.what()).rfind("Cet article existe déjà: ", 0), 0u) << e.what();
        EXPECT_NE(std::string(e.what()).find("(ARTICLES)"), std::string::npos) << e.what();
      } else {
        EXPECT_STREQ(e.what(), "Cet article existe déjà");
      }
    }
  }
  // The option outlives the base, so it is put back for the tests that follow.
  OptionsLibrairies().debug = false;
  EXPECT_EQ(b.Xi->FArticles->GetNbArticles(), 1u);
}

TEST(PersistanceNet, SuppressionNotifieAvantEtSupprimeMalgreAvantModification) {
  TBaseNetEssai b;
  const uint32_t n = b.Creer("x", 1);
  b.Table->FJournal.clear();
  b.Table->FLeverAvant = true;
  // In a deletion the exception reaches the caller only after the work is done: the journal goes
  // on to its last hook and the article is gone. A caller must not take the exception to mean that
  // nothing was deleted.
  EXPECT_THROW(b.Xi->FArticles->SupprimerArticle(n), Exception);
  EXPECT_FALSE(b.Xi->FArticles->ArticleExiste(n));
  EXPECT_EQ(b.Table->FJournal, (std::vector<std::string>{"avant:2:" + std::to_string(n), "notifier:2:1",
                                                         "apres:2:" + std::to_string(n)}));
  // In creation an exception of AvantModification prevents the change.
  TypeArticleEssai a;
  a.Nom = "y";
  EXPECT_THROW(b.Xi->FArticles->Creer(a), Exception);
  EXPECT_EQ(b.Xi->FArticles->GetNbArticles(), 0u);
}

TEST(PersistanceNet, SuppressionRefuseeDejaNotifiee) {
  TBaseNetEssai b;
  b.Table->FJournal.clear();
  // The base is empty, so number 7 does not exist. The notification precedes the refusal, and
  // neither the before nor the after hook runs.
  EXPECT_THROW(b.Table->Supprimer(7), EResultat);
  EXPECT_EQ(b.Table->FJournal, (std::vector<std::string>{"notifier:2:1"}));
}

// The publisher paths of each change, as a subscriber to the table sees them.
struct TAbonneTable {
  std::vector<std::string> FVus;
  void Recevoir(TPublisher*, const std::vector<std::string>& evenement, void*) {
    std::string s;
    // Joins the parts with a slash: ApresCreation and 1 become ApresCreation/1.
    for (const auto& e : evenement) s += (s.empty() ? "" : "/") + e;
    FVus.push_back(s);
  }
};

TEST(PersistanceNet, NotificationsDuPublisher) {
  TBaseNetEssai b;
  TAbonneTable abonne;
  TypeCallbackNotification cb(&abonne, &TAbonneTable::Recevoir);
  ASSERT_TRUE(b.Xi->Publisher()->AbonnerTable(cb, b.Xi->FArticles, cNotifGenerique, 0));
  const uint32_t n = b.Creer("x", 1);
  TypeArticleEssai a;
  b.Xi->FArticles->LireArticle(n, a);
  a.Valeur = 5;
  b.Xi->FArticles->Modifier(n, a);
  const uint32_t m = b.Creer("y", 1);
  const uint32_t batch[2] = {n, m};
  // A batch gives one event without numbers, and none for the separate articles or after the
  // deletion.
  b.Xi->FArticles->SupprimerArticles(batch);
  // The subscriber sees what follows the table's path.
  EXPECT_EQ(abonne.FVus, (std::vector<std::string>{
                             "AvantCreation", "ApresCreation/" + std::to_string(n),
                             "AvantModification/" + std::to_string(n), "ApresModification/" + std::to_string(n),
                             "AvantCreation", "ApresCreation/" + std::to_string(m), "AvantSuppressionBatch"}));
  // The callback points to abonne, which is destroyed before b, so the subscription has to end
  // first.
  b.Xi->Publisher()->DesabonnerTable(cb, b.Xi->FArticles, cNotifGenerique, 0);
}

}  // namespace

}  // namespace essai_netbase_table_net
