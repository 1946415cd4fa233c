/*
 * Checks how the net-base layer reports failures and how its data items, parameter blocks,
 * converters, placeholder persistence and work sessions behave. The tests drive the objects
 * directly, often through small subclasses that simulate an error or a refusal, then compare
 * messages, bytes or counters. Where bytes are read back, the same TMemoryStream serves both ways,
 * so its position has to be moved back before the read. Expected texts are compared exactly,
 * accents included, so rewording a message in the library means changing it here as well.
 */
#include <gtest/gtest.h>

#include "app/InformationApplication.h"
#include "core/settings/OptionsLibrairies.h"
#include "tests/netbase/BaseNetEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_netbase_exceptions_donnees {

using namespace kc;
using namespace essai_net;

namespace {

using Octs = std::vector<uint8_t>;

// The cause alone decides the texts when no result is supplied: the silent cause leaves message
// and title empty, while CausePreRenseignee falls back on a general sentence.
TEST(ExceptionsNet, AbandonSelonLaCause) {
  EExceptionAbandonLecture silencieux(ResterSilencieux, nullptr);
  silencieux.DeterminerMessageEtTitreSelonCause();
  EXPECT_STREQ(silencieux.what(), "");
  EXPECT_EQ(silencieux.FTitre, "");
  EExceptionAbandonLecture preRenseignee(CausePreRenseignee, nullptr);
  preRenseignee.DeterminerMessageEtTitreSelonCause();
  EXPECT_STREQ(preRenseignee.what(), "Lecture de ce fichier de données impossible !");
  EXPECT_EQ(preRenseignee.FTitre, "Lecture de la base impossible");
  // A result passed with the cause takes precedence: its own message must survive the call instead
  // of being replaced by the general sentence seen just above.
  EExceptionAbandonLecture gardee(CausePreRenseignee, NouvelleErreur("déjà dit"));
  gardee.DeterminerMessageEtTitreSelonCause();
  EXPECT_STREQ(gardee.what(), "déjà dit");
}

TEST(ExceptionsNet, VersionUlterieureNommeLeProduit) {
  Intf<IInformationApplication> info = CreerInformationApplication();
  const std::string produit = info->GetNomProduit();
  // With an empty product name the comparisons below would still pass without showing that the
  // name is inserted, hence the fatal assertion.
  ASSERT_FALSE(produit.empty());
  // The third argument selects the end of the message: true points to the update command of the
  // help menu, false gives the address in brackets.
  EExceptionAbandonLectureVersionUlterieure maj(TypeVersion{13, 1}, "https://exemple.invalid", true, nullptr);
  maj.DeterminerMessageEtTitreSelonCause();
  EXPECT_EQ(maj.FTitre, "Mettez à jour " + produit + " !");
  const std::string debut = "Pour pouvoir ouvrir cette base, vous devez installer la dernière version de " + produit;
  // rfind with a start position of 0 can match at index 0 and nowhere else, so this is a "starts
  // with" test.
  EXPECT_EQ(std::string(maj.what()).rfind(debut, 0), 0u) << maj.what();
  const std::string fin = " (Aide(?) > Mise à jour...)";
  const std::string mm = maj.what();
  // Guards the subtraction below: the sizes are unsigned, so a message shorter than the ending
  // would wrap round and make substr throw std::out_of_range.
  ASSERT_GT(mm.size(), fin.size());
  EXPECT_EQ(mm.substr(mm.size() - fin.size()), fin);
  EExceptionAbandonLectureVersionUlterieure site(TypeVersion{13, 1}, "https://exemple.invalid", false, nullptr);
  site.DeterminerMessageEtTitreSelonCause();
  const std::string m = site.what();
  const std::string finSite = " (https://exemple.invalid)";
  EXPECT_EQ(m.substr(m.size() - finSite.size()), finSite);
  EXPECT_EQ(site.FCause, VersionUlterieure);
}

TEST(ExceptionsNet, RelueAvecSaClasseEtSesChamps) {
  TBaseNetEssai b;  // registers the classes
  EExceptionAbandonPourRecuperationBackup e("base.bak", NouvelleErreur("restaurer"));
  TMemoryStream flux;
  {
    // The writing formatter lives in its own block, so it is destroyed before the stream is
    // rewound and a second formatter starts reading.
    TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
    f->EcrireInstance(&e, TFSTout::Classe());
  }
  flux.SetPosition(0);
  TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
  // The expected class given here is the base EExceptionNet, although a derived exception was
  // written. The dynamic_cast that follows therefore proves that the concrete class was recovered
  // from the stream.
  TPossede<TObjet> lu = f->LireInstance(TFSTout::Classe(), &EExceptionNet::ClasseInfo());
  auto* relu = dynamic_cast<EExceptionAbandonPourRecuperationBackup*>(lu.get());
  ASSERT_NE(relu, nullptr);
  EXPECT_EQ(relu->FNomFichierBackup, "base.bak");
  EXPECT_STREQ(relu->what(), "restaurer");
  // The stop marker is answered.
  EExceptionArretServeurNecessaire arret("stop");
  Intf<IArretServeurNecessaire> marque;
  EXPECT_EQ(arret.QueryInterface(IArretServeurNecessaire::IID, reinterpret_cast<void**>(marque.put())), S_OK);
}

// An item whose steps report what they are told to.
class TDonneeEssai : public TCustomNetDonnee {
 public:
  // Index 0 of erreurs belongs to the header step and index 1 to the data step, for reading and
  // writing alike. A shorter list or an empty string makes the step succeed.
  TDonneeEssai(TNetBaseTrans* base, std::vector<std::string> erreurs) : TCustomNetDonnee(base, "ESSAI"), FErreurs(std::move(erreurs)) {}
  void LireEntete(IFormatter*, Intf<IResultat>& e) override { Rendre(0, e); }
  void LireDonnees(IFormatter*, Intf<IResultat>& e) override { Rendre(1, e); }
  void EcrireEntete(IFormatter*, Intf<IResultat>& e) override { Rendre(0, e); }
  void EcrireDonnees(IFormatter*, Intf<IResultat>& e) override { Rendre(1, e); }
  // Leaves e untouched when the step has nothing to report, so success is the absence of a result.
  void Rendre(size_t i, Intf<IResultat>& e) {
    if (i < FErreurs.size() && !FErreurs[i].empty()) e = NouvelleErreur(FErreurs[i]);
  }
  std::vector<std::string> FErreurs;
};

// Both steps run even if the header one fails: with {"un", "deux"} the exception carries two
// results, and "deux" at index 1 comes from the data step. The item's name, ESSAI, ends the
// message.
TEST(DonneesNet, ErreursRassembleesSousLeNomDeLaDonnee) {
  TBaseNetEssai b;
  TMemoryStream flux;
  TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
  TPossede<TDonneeEssai> ok(Nouveau<TDonneeEssai>(b.Net.get(), std::vector<std::string>{}));
  EXPECT_NO_THROW(ok->Serialiser(f.get(), TFSTout::Classe()));
  EXPECT_NO_THROW(ok->Deserialiser(f.get(), TFSTout::Classe()));
  TPossede<TDonneeEssai> ko(Nouveau<TDonneeEssai>(b.Net.get(), std::vector<std::string>{"un", "deux"}));
  try {
    ko->Serialiser(f.get(), TFSTout::Classe());
    FAIL();
  } catch (const EExceptionSerializationNetDonnee& e) {
    EXPECT_STREQ(e.what(), "Erreur de sérialisation NetDonnee ESSAI");
    ASSERT_EQ(e.Resultat()->GetNbResultats(), 2);
    EXPECT_EQ(e.Resultat()->GetResultats()[1]->GetMessage(), "deux");
  }
  EXPECT_THROW(ko->Deserialiser(f.get(), TFSTout::Classe()), EExceptionDeserializationNetDonnee);
}

// A block attaches itself to its parameters on construction and detaches on destruction. The
// parameters are declared outside the inner scope so that they outlive the block and the cleared
// links can be observed.
TEST(DonneesNet, BlocsDeParametres) {
  TBaseNetEssai b;
  struct TParams : TParametresBase {
    void InitialiserParametres() override {}
  };
  TPossede<TParams> params(Nouveau<TParams>());
  {
    TPossede<TNetParametresBase> bloc(Nouveau<TNetParametresBase>(b.Net.get(), "PARAMBASE", params.get()));
    EXPECT_EQ(params->Persistance(), static_cast<IPersistanceParametresBase*>(bloc.get()));
    EXPECT_NE(params->BaseTrans(), nullptr);
    TMemoryStream flux;
    TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
    TNetParametresBase::EcrireCanary(f.get());
    f->EcrireString("parambase");
    f->EcrireString("AUTRE");
    // Pins the layout: four canary bytes, then each string as a 32-bit little-endian length
    // followed by its characters. The canary fills offsets 0 to 3, the first name 4 to 16 and the
    // second 17 to 25.
    EXPECT_EQ(Octets(flux), (Octs{0xAB, 0xCD, 0xEF, 0xFF, 9, 0, 0, 0, 'p', 'a', 'r', 'a', 'm', 'b', 'a', 's', 'e', 5, 0,
                                  0, 0, 'A', 'U', 'T', 'R', 'E'}));
    flux.SetPosition(0);
    EXPECT_NO_THROW(TNetParametresBase::VerifierCanary(f.get()));
    // The stream holds "parambase" while the block is called "PARAMBASE", so the name check
    // ignores case. The next LireNom meets "AUTRE" and must refuse it.
    EXPECT_NO_THROW(bloc->LireNom(f.get()));
    try {
      bloc->LireNom(f.get());
      FAIL();
    } catch (const EExceptionLectureFichier& e) {
      EXPECT_STREQ(e.what(), "Nom de paramètres de base incorrect (décalage ?)");
    }
    // Offset 4 is the length of the first name, so the canary check reads 9, 0, 0, 0 and has to
    // fail.
    flux.SetPosition(4);
    EXPECT_THROW(TNetParametresBase::VerifierCanary(f.get()), EExceptionLectureFichier);
    // Flag B refuses local changes.
    EXPECT_TRUE(bloc->ModificationAutorisee());
    b.Net->SetIndicateurB(true);
    EXPECT_FALSE(bloc->ModificationAutorisee());
  }
  // The block takes its links back.
  EXPECT_EQ(params->Persistance(), nullptr);
  EXPECT_EQ(params->BaseTrans(), nullptr);
}

// One object answers both converter interfaces. FLever switches the post-table step from returning
// an error to throwing, which exercises the two failure paths of the dictionary.
struct TConvertisseurEssai : TImplemente<TObjetInterfacable, IConvertisseurPostTable, IConvertisseurPostLecture> {
  TConvertisseurEssai() : TImplemente(true) {}
  void Executer(const std::type_info&, Intf<IResultat>& e) override {
    if (FLever) throw Exception("panne de convertisseur");
    e = NouvelleErreur("post-table");
  }
  void Executer(Intf<IResultat>& e) override { e = NouvelleErreur("post-lecture"); }
  bool FLever = false;
};

TEST(DonneesNet, ConvertisseursEtTranslations) {
  TDictionnaireConvertisseurs d;
  d.AjouterTranslateurCardinal("salles");
  d.AjouterTranslation("salles", 5, 50);
  // (name, old value) -> new value
  struct Cas {
    const char* nom;
    uint32_t ancienne, nouvelle;
  };
  // An old value without a translation and a name without a translator both give 0, so 0 stands
  // for "no match" and is not an error.
  for (const Cas& c : {Cas{"salles", 5, 50}, Cas{"salles", 6, 0}, Cas{"salles", 0, 0}, Cas{"inconnu", 5, 0}})
    EXPECT_EQ(d.Translater(c.nom, c.ancienne), c.nouvelle) << c.nom << " " << c.ancienne;
  // The first registration of a name wins.
  d.AjouterTranslateurCardinal("salles");
  // Still 50: registering the name again did not replace its translations with an empty set.
  EXPECT_EQ(d.Translater("salles", 5), 50u);

  // Has to be in place before the converter throws, since the journal entry is read back from it
  // further down.
  TJournauxInstalles journaux;
  // This reference stays in the test after the registration, which lets FLever be changed on the
  // very object the dictionary calls.
  Intf<TConvertisseurEssai> conv(Nouveau<TConvertisseurEssai>());
  d.AjouterConvertisseurPostTable("conv", Intf<IInterface>(static_cast<IConvertisseurPostTable*>(conv.get())),
                                  {&typeid(TXiArticleEssai)});
  Intf<IResultat> e;
  d.TraiterPostTable(typeid(TXiArticleEssai), e);
  ASSERT_TRUE(e);
  // The returned result is a collector titled "Erreurs"; the converters' own messages sit in its
  // GetResultats().
  EXPECT_EQ(e->GetMessage(), "Erreurs");
  Intf<IResultat> lecture;
  // The converter was registered for the post-table step alone, yet its post-reading interface is
  // called too.
  d.TraiterPostLecture(lecture);
  ASSERT_TRUE(lecture);
  EXPECT_EQ(lecture->GetResultats()[0]->GetMessage(), "post-lecture");
  // Outside debug an exception is dropped, but journalled; with debug it is
  // raised again.
  conv->FLever = true;
  Intf<IResultat> e2;
  EXPECT_NO_THROW(d.TraiterPostTable(typeid(TXiArticleEssai), e2));
  ASSERT_EQ(journaux.Entrees().size(), 1u);
  EXPECT_NE(journaux.Entrees()[0].find("panne de convertisseur"), std::string::npos);
  // The option is global to the process, so it is put back to false below; otherwise later tests
  // would run with debug on.
  OptionsLibrairies().debug = true;
  EXPECT_THROW(d.TraiterPostTable(typeid(TXiArticleEssai), e2), Exception);
  OptionsLibrairies().debug = false;
}

TEST(DonneesNet, PersistanceBidonIdentsAutomatiques) {
  TPossede<TBaseXiEssaiNet> xi = TBaseXi::Creer<TBaseXiEssaiNet>();
  auto& t = *xi->FArticles;
  Intf<IPersistanceXi> p(static_cast<IPersistanceXi*>(Nouveau<TPersistanceBidonPourIdentsAuto>(&t)));
  t.SetPersistance(p.get());
  std::string nom;
  p->GetNom(nom);
  EXPECT_EQ(nom, "TXiArticleEssai_tmp");
  TypeArticleEssai a;
  a.Nom = "x";
  // Creer writes the identifier back into the article, which is why a.Ident can be tested on the
  // next line.
  const uint32_t n = t.Creer(a);
  EXPECT_EQ(a.Ident, 1u);
  // A refused creation takes the counter back.
  TypeArticleEssai doublon;
  doublon.Nom = "x";
  // The duplicate name is refused after the counter was at 1. It must still be 1 afterwards, so a
  // failed creation leaves no gap in the identifiers.
  EXPECT_THROW(t.Creer(doublon), EExceptionCreationImpossible);
  EXPECT_EQ(t.CompteurIdent(), 1u);
  EXPECT_THROW(p->Supprimer(99), EExceptionArticleInexistant);
  t.SupprimerArticle(n);
  EXPECT_EQ(t.GetNbArticles(), 0u);
  // Unlinks the table while both objects exist: p is declared after xi and so is released first.
  t.SetPersistance(nullptr);
}

TEST(DonneesNet, SessionDeTravail) {
  struct TSession : TNetSessionDeTravail {
    using TNetSessionDeTravail::TNetSessionDeTravail;
    bool PeutDemarrer() override { return FPermise; }
    bool FPermise = false;
  };
  struct TEcouteur {
    int FChangements = 0;
    void Recevoir(ISessionDeTravail*) { ++FChangements; }
  } ecouteur;
  // The listener is declared before the session, so it outlives the object that calls it back.
  Intf<ISessionDeTravail> garde(static_cast<ISessionDeTravail*>(
      Nouveau<TSession>(TSessionDeTravailChangeEvent(&ecouteur, &TEcouteur::Recevoir))));
  auto* s = static_cast<TSession*>(garde.get());
  s->Demarrer();
  EXPECT_FALSE(s->EstDemarree());
  s->FPermise = true;
  s->Demarrer();
  s->Demarrer();
  EXPECT_TRUE(s->EstDemarree());
  s->Terminer();
  s->Terminer();
  // One notification for the accepted start and one for the end. The refused start and the
  // repeated Demarrer and Terminer calls must not notify.
  EXPECT_EQ(ecouteur.FChangements, 2);
}

TEST(DonneesNet, ItemsParNomEtEtats) {
  TBaseNetEssai b;
  EXPECT_EQ(b.Net->GetNetDonneeParNom("ARTICLES"), b.Table);
  // Item names are case-sensitive, unlike the parameter block names tested above.
  EXPECT_EQ(b.Net->GetNetDonneeParNom("articles"), nullptr);
  EXPECT_THROW(b.Net->AjouterNouvelleNetDonnee<TNetDonneeNotification>(b.Net.get()), Exception);
  EXPECT_EQ(b.Net->Tables().size(), 1u);
  b.Net->EntrerEtat(ENB_Chargee);
  EXPECT_TRUE(b.Net->EstChargee());
  b.Net->SortirEtat(ENB_Chargee);
  EXPECT_FALSE(b.Net->EstChargee());
  EXPECT_FALSE(b.Net->EstOccupee());
  // A non-zero key is enough to make the base count as occupied, with no state entered.
  b.Net->SetCle(3);
  EXPECT_TRUE(b.Net->EstOccupee());
}

}  // namespace

}  // namespace essai_netbase_exceptions_donnees
