// The users-base orders: their bytes against fixtures written by hand from
// the layout, their reading of bad input, and their application to the
// registered users base with the notifier lists.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/Assertions.h"
#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/OrdresBaseUtilisateurs.h"
#include "clientserver/orders/OrdresPourTrace.h"
#include "core/stream/BinaryFormatter.h"
#include "platform/Xml.h"
#include "tests/clientserver/orders/RequetesEssai.h"
#include "tests/commun/Essais.h"
#include "tests/netbase/BaseUtilisateursEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_orders_ordres_base_utilisateurs {

using namespace kc;

namespace {

using TOctets = std::vector<uint8_t>;

// The fixture's writers: little-endian integers, strings as Int32 length
// and UTF-8 bytes.
struct TFixture {
  // The bytes written so far. Each writer appends here and returns the fixture, so a chain of
  // calls reads in the order of the layout.
  TOctets o;
  TFixture& U32(uint32_t v) {
    // Lowest byte first, whatever the machine: 300 (0x12C) gives 2C 01 00 00.
    for (int i = 0; i < 4; ++i) o.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
  TFixture& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
  TFixture& U16(uint16_t v) {
    o.push_back(static_cast<uint8_t>(v));
    o.push_back(static_cast<uint8_t>(v >> 8));
    return *this;
  }
  TFixture& U8(uint8_t v) {
    o.push_back(v);
    return *this;
  }
  TFixture& Str(const std::string& s) {
    // The length counts bytes, not characters. "M." gives 2, 0, 0, 0, 'M', '.', and an empty text
    // gives just four zero bytes.
    I32(static_cast<int32_t>(s.size()));
    o.insert(o.end(), s.begin(), s.end());
    return *this;
  }
  TFixture& Date(double d) {
    uint8_t b[8];
    // The double is copied in the machine's own byte order, unlike the integers above, so the
    // expected bytes are little-endian only on a little-endian machine.
    std::memcpy(b, &d, 8);
    o.insert(o.end(), b, b + 8);
    return *this;
  }
};

TOctets Ecrire(TOrdreReseau& ordre) { return kc::essai::OctetsRequete(ordre); }

template <class T>
TPossede<T> Lire(const TOctets& octets) {
  TMemoryStream flux(octets.data(), octets.size());
  TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
  TPossede<T> ordre(Nouveau<T>());
  ordre->LireRequete(f.get());
  // An order that reads fewer bytes than its layout holds is an error too. Without this check a
  // field forgotten at the end of a reading would go unnoticed.
  if (flux.Restant() != 0) throw Exception("octets non lus");
  return ordre;
}

// One set of values for both server orders. Chiffre and Racine are set as well, though only the
// secondary server's layout writes them.
TypeParametresPublication Publication() {
  TypeParametresPublication p;
  p.AdresseIPEcoute = "0.0.0.0";
  p.PortTcpEcoute = "8080";
  p.PortTcpAdmin = "9090";
  p.Chiffre = true;
  p.Racine = "kc";
  p.AdressesIPLocale = {"10.0.0.1", "10.0.0.2"};
  p.NomMachineLocal = "hote";
  p.AdressePublique = "pub.example";
  p.PortTcpPublic = "443";
  p.DateDerniereUtilisation = TDateTime(46000.5);
  return p;
}

// The bytes expected for Publication(), to be kept in step with it. The empty text between the two
// ports is a field that Publication() leaves unset. A secondary server has one more byte and the
// text "kc" after the administration port. The addresses are preceded by their number on 16 bits,
// not 32.
TFixture& PublicationFixture(TFixture& f, bool secondaire) {
  f.Str("0.0.0.0").Str("8080").Str("").Str("9090");
  if (secondaire) f.U8(1).Str("kc");
  return f.U16(2).Str("10.0.0.1").Str("10.0.0.2").Str("hote").Str("pub.example").Str("443").Date(46000.5);
}

// A users base registered as the process's, with one data server, one group
// and one user of known Idents.
class OrdresBaseUtilisateurs : public testing::Test {
 protected:
  void SetUp() override {
    InitialiserUnitesClientServeur();
    // Loaded: the orders change only a base whose network tables exist.
    ASSERT_EQ(base.Gestion->ChargerFichier(false), kChargementCree);
    InscrireGestionBaseUtilisateurs(base.Gestion);
    TBaseXiUTI& b = base.Xi();
    TypeServeurDonnees s;
    b.XiServeurDonnees()->InitialiserArticle(s);
    s.NomSysteme = "Planning";
    s.GUID = "G-PLANNING";
    // The counter holds the last Ident given, so the server created next gets 100. The byte
    // fixtures of the tests rely on this number.
    b.XiServeurDonnees()->SetCompteurIdent(99);
    serveur = b.XiServeurDonnees()->Creer(s);
    TypeGroupeUtilisateurs g;
    b.XiGroupeUtilisateurs()->InitialiserArticle(g);
    g.Nom = "Profs";
    // The group gets Ident 200 in the same way.
    b.XiGroupeUtilisateurs()->SetCompteurIdent(199);
    groupe = b.XiGroupeUtilisateurs()->Creer(g);
    TypeUtilisateur u;
    b.XiUtilisateur()->InitialiserArticle(u);
    u.LoginUtilisateur.SetValeurEnClair("ana");
    // And the user gets Ident 300.
    b.XiUtilisateur()->SetCompteurIdent(299);
    utilisateur = b.XiUtilisateur()->Creer(u);
    // Subscribed after the three creations, so whatever these may signal is not counted: a test
    // starts with an empty list and a zero counter.
    AbonnerChangementUtilisateurs({this, &OrdresBaseUtilisateurs::SurUtilisateurs});
    AbonnerChangementAffectationsUtilisateurs({this, &OrdresBaseUtilisateurs::SurAffectations});
    SurChangementBaseUtilisateurs() = [this] { ++changements; };
  }
  // The callbacks point to this fixture and must be withdrawn before it is destroyed, as the lists
  // they are in belong to the process. The same object and method pairs as in SetUp identify the
  // subscriptions to remove. The base is unregistered last, while the member that holds it still
  // exists.
  void TearDown() override {
    SurChangementBaseUtilisateurs() = nullptr;
    DesabonnerChangementUtilisateurs({this, &OrdresBaseUtilisateurs::SurUtilisateurs});
    DesabonnerChangementAffectationsUtilisateurs({this, &OrdresBaseUtilisateurs::SurAffectations});
    DesinscrireGestionBaseUtilisateurs();
  }
  void SurUtilisateurs(TypeGenreModifBU g, uint32_t ident, TXiUtilisateur&) {
    // The kind is written as its number, 0 for a creation, 1 for a modification and 2 for a
    // deletion: "U1:350" is the modification of user 350.
    notifications.push_back("U" + std::to_string(g) + ":" + std::to_string(ident));
  }
  void SurAffectations(TypeGenreModifBU g, uint32_t ident, TXiAffectationUtilisateur&) {
    notifications.push_back("A" + std::to_string(g) + ":" + std::to_string(ident));
  }

  TPossede<TOrdreModificationUtilisateur> OrdreUtilisateur(TypeGenreModifBU genre, uint32_t ident) {
    TPossede<TOrdreModificationUtilisateur> o(Nouveau<TOrdreModificationUtilisateur>());
    o->FGenre = genre;
    // The identifier is held twice, by the order and by its record, and both are written; they are
    // given the same value here.
    o->FIdent = ident;
    TypeUtilisateur& u = o->FEnregistrement;
    u.Ident = ident;
    u.Civilite = "M.";
    u.Nom = "Durand";
    u.Prenom = "Ana";
    // Fixed bytes rather than a scrambled text, so that the expected hexadecimal can be written by
    // hand.
    u.LoginUtilisateur.FValeurChiffree = {0xAB, 0xCD};
    u.LoginUtilisateur.FModeComparaison = 1;
    u.MotDePasse.FValeurChiffree = {0x01, 0x02, 0x03, 0x04};
    u.MDPModifiable = true;
    u.GenreUtilisateur = TypeGenreUtilisateur::GU_Standard;
    u.Email = "ana@x.fr";
    return o;
  }
  // The same with scrambled values that unscramble (the login index reads
  // them in clear).
  TPossede<TOrdreModificationUtilisateur> OrdreUtilisateurApplicable(TypeGenreModifBU genre, uint32_t ident) {
    TPossede<TOrdreModificationUtilisateur> o = OrdreUtilisateur(genre, ident);
    o->FEnregistrement.LoginUtilisateur.SetValeurEnClair("durand");
    o->FEnregistrement.MotDePasse.SetValeurEnClair("Secret-1");
    return o;
  }

  // The file is named after the running test, so two tests of this class do not work on the same
  // one.
  essai_uti::TGestionEssai base{kc::essai::DossierEssais(),
                                std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
                                    ".profils"};
  uint32_t serveur = 0, groupe = 0, utilisateur = 0;
  std::vector<std::string> notifications;
  int changements = 0;
};

TEST_F(OrdresBaseUtilisateurs, OctetsDesCinqOrdres) {
  auto u = OrdreUtilisateur(GM_Creation, 12);
  TFixture fu;
  // The order's kind and identifier come first, then the record, which starts with its own
  // identifier. A scrambled value travels as hexadecimal text: its bytes, then its comparison mode
  // on four little-endian bytes. The login AB CD with mode 1 gives "ABCD01000000"; the password's
  // mode was left at 0.
  fu.I32(0).U32(12).U32(12).Str("M.").Str("Durand").Str("Ana").Str("ABCD01000000").Str("0102030400000000");
  // The 1 is MDPModifiable and the 4 is GU_Standard, on 32 bits. The fields the order leaves unset
  // are still written, as zeros or empty texts.
  fu.U8(1).U8(0).I32(4).Str("ana@x.fr").Str("").Str("").Str("").Str("").U32(0);

  TPossede<TOrdreModificationGroupeUtilisateurs> g(Nouveau<TOrdreModificationGroupeUtilisateurs>());
  g->FGenre = GM_Modification;
  g->FIdent = 30;
  g->FEnregistrement.Ident = 30;
  g->FEnregistrement.Nom = "Profs";
  g->FEnregistrement.Autorisations = TypeGenreAutorisation::GA_Modif;
  g->FEnregistrement.ConnexionAutorisee[TypeGenreClientMetier::GCM_VESPRA] = true;
  g->FEnregistrement.Droits[TypeGenreClientMetier::GCM_ZIZAZOVAREZ] = {1, 2, 3};
  g->FEnregistrement.DeconnexionAuto = true;
  g->FEnregistrement.DelaiDeconnexion = 600;
  TFixture fg;
  // After the name and the authorisation, each client kind takes a connection byte, then a 32-bit
  // count and that many rights bytes. GCM_VESPRA gives 1 and no rights; GCM_ZIZAZOVAREZ gives 0
  // and the three bytes 1, 2, 3. The automatic disconnection and its delay of 600 close the
  // record.
  fg.I32(1).U32(30).U32(30).Str("Profs").I32(1).U8(1).I32(0).U8(0).I32(3).U8(1).U8(2).U8(3).U8(1).U32(600);

  TPossede<TOrdreModificationAffectationUtilisateur> a(Nouveau<TOrdreModificationAffectationUtilisateur>());
  a->FGenre = GM_Creation;
  a->FIdent = 40;
  a->FEnregistrement = {40, serveur, groupe, utilisateur, false};
  TFixture fa;
  // The links are written as 100, 200 and 300, the Idents that follow from the counters of SetUp.
  fa.I32(0).U32(40).U32(40).U32(100).U32(200).U32(300);

  TPossede<TOrdreModificationServeurDonnees> d(Nouveau<TOrdreModificationServeurDonnees>());
  d->FGenre = GM_Modification;
  d->FIdent = 3;
  d->FEnregistrement.Ident = 3;
  d->FEnregistrement.GUID = "G1";
  d->FEnregistrement.NomSysteme = "Sys";
  d->FEnregistrement.NomPublie = "Pub";
  d->FEnregistrement.FichierBase = "base.kal";
  d->FEnregistrement.Etat = TypeEtatServeur::ES_EnService;
  d->FEnregistrement.ParametresPublication = Publication();
  TFixture fd;
  // The state takes a single byte, 2 for ES_EnService, just before the publication parameters.
  fd.I32(1).U32(3).U32(3).Str("G1").Str("Sys").Str("Pub").Str("base.kal").U8(2);
  PublicationFixture(fd, false);

  TPossede<TOrdreModificationServeurSecondaire> s(Nouveau<TOrdreModificationServeurSecondaire>());
  s->FGenre = GM_Creation;
  s->FIdent = 5;
  s->FEnregistrement.Ident = 5;
  s->FEnregistrement.GUID = "G2";
  s->FEnregistrement.NomPublie = "Web";
  s->FEnregistrement.Genre = TypeGenreServeurSecondaire::GSS_ServeurServiceWeb;
  s->FEnregistrement.NumeroServeurDonnees = serveur;
  s->FEnregistrement.Etat = TypeEtatServeur::ES_Lance;
  s->FEnregistrement.ParametresPublication = Publication();
  TFixture fs;
  // The kind of secondary server takes one byte, then come the Ident of its data server and the
  // state, 1 for ES_Lance.
  fs.I32(0).U32(5).U32(5).Str("G2").Str("Web").U8(1).U32(100).U8(1);
  PublicationFixture(fs, true);

  TPossede<TOrdreModificationAffectationUtilisateur> suppression(Nouveau<TOrdreModificationAffectationUtilisateur>());
  suppression->FGenre = GM_Suppression;
  suppression->FIdent = 9;
  TFixture fx;
  // A deletion carries no record: the kind and the identifier are the whole order, 8 bytes.
  fx.I32(2).U32(9);

  EXPECT_EQ(Ecrire(*u), fu.o);
  EXPECT_EQ(Ecrire(*g), fg.o);
  EXPECT_EQ(Ecrire(*a), fa.o);
  EXPECT_EQ(Ecrire(*d), fd.o);
  EXPECT_EQ(Ecrire(*s), fs.o);
  EXPECT_EQ(Ecrire(*suppression), fx.o);
  EXPECT_EQ(fx.o.size(), 8u);

  // Each reads back into what writes the same bytes.
  EXPECT_EQ(Ecrire(*Lire<TOrdreModificationUtilisateur>(fu.o)), fu.o);
  EXPECT_EQ(Ecrire(*Lire<TOrdreModificationGroupeUtilisateurs>(fg.o)), fg.o);
  EXPECT_EQ(Ecrire(*Lire<TOrdreModificationServeurDonnees>(fd.o)), fd.o);
  EXPECT_EQ(Ecrire(*Lire<TOrdreModificationServeurSecondaire>(fs.o)), fs.o);
  EXPECT_EQ(Ecrire(*Lire<TOrdreModificationAffectationUtilisateur>(fx.o)), fx.o);
  auto relue = Lire<TOrdreModificationAffectationUtilisateur>(fa.o);
  // Reading must give back the very values that Creer returned in SetUp, not merely bytes that
  // look alike.
  EXPECT_EQ(relue->FEnregistrement.NumeroServeurDonnees, serveur);
  EXPECT_EQ(relue->FEnregistrement.NumeroGroupeUtilisateurs, groupe);
  EXPECT_EQ(relue->FEnregistrement.NumeroUtilisateur, utilisateur);
  auto groupeRelu = Lire<TOrdreModificationGroupeUtilisateurs>(fg.o);
  // The rights come back under the client kind they were set for, and the other kind stays empty.
  EXPECT_EQ(groupeRelu->FEnregistrement.Droits[TypeGenreClientMetier::GCM_ZIZAZOVAREZ], (TOctets{1, 2, 3}));
  EXPECT_TRUE(groupeRelu->FEnregistrement.Droits[TypeGenreClientMetier::GCM_VESPRA].empty());
}

TEST_F(OrdresBaseUtilisateurs, EntreeIncorrecteRefusee) {
  // A complete user order in which only the user kind varies, so a refusal can come from nothing
  // but that value. The name hides the fixture's member for the length of this test.
  auto utilisateur = [](int32_t genre) {
    TFixture f;
    f.I32(0).U32(1).U32(1).Str("").Str("").Str("").Str("AB01000000").Str("AB00000000").U8(0).U8(0).I32(genre);
    return f.Str("").Str("").Str("").Str("").Str("").U32(0).o;
  };
  TFixture genreOrdre, droits, adresses, etat, texte, hexa;
  // Kinds run from 0 to 2, GM_Suppression being the last.
  genreOrdre.I32(3).U32(1);
  // A million rights are announced where one byte is left.
  droits.I32(0).U32(1).U32(1).Str("G").I32(0).U8(0).I32(1000000).U8(0);
  // 60000 addresses are announced and the bytes stop there.
  adresses.I32(0).U32(1).U32(1).Str("").Str("").Str("").Str("").U8(0).Str("").Str("").Str("").Str("").U16(60000);
  etat.I32(0).U32(1).U32(1).Str("").Str("").Str("").Str("").U8(3);
  // The first text announces 1 << 30 bytes, about a billion, and none follow.
  texte.I32(0).U32(1).U32(1).I32(1 << 30);
  // In the place of the login, a text that has neither hexadecimal digits nor an even length.
  hexa.I32(0).U32(1).U32(1).Str("").Str("").Str("").Str("XYZ");
  using L = void (*)(const TOctets&);
  // These lambdas capture nothing and so convert to the plain function pointer L, which lets one
  // table hold readers of different order types.
  const L utilisateurs = [](const TOctets& o) { Lire<TOrdreModificationUtilisateur>(o); };
  const L groupes = [](const TOctets& o) { Lire<TOrdreModificationGroupeUtilisateurs>(o); };
  const L serveurs = [](const TOctets& o) { Lire<TOrdreModificationServeurDonnees>(o); };
  struct Cas {
    const char* Nom;
    TOctets Octets;
    L Lecteur;
  };
  const Cas cas[] = {
      {"genre d'ordre 3", genreOrdre.o, utilisateurs},
      {"genre d'utilisateur 5", utilisateur(5), utilisateurs},
      {"genre d'utilisateur négatif", utilisateur(-1), utilisateurs},
      {"login en hexadécimal incorrect", hexa.o, utilisateurs},
      {"droits au-delà des octets", droits.o, groupes},
      {"adresses au-delà des octets", adresses.o, serveurs},
      {"état 3", etat.o, serveurs},
      {"texte au-delà des octets", texte.o, utilisateurs},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.Nom);
    EXPECT_THROW(k.Lecteur(k.Octets), Exception);
  }
  // The counterpart of the refusals: 4 is the last user kind accepted, and the same layout is then
  // read to its last byte.
  EXPECT_NO_THROW(utilisateurs(utilisateur(4)));
}

TEST_F(OrdresBaseUtilisateurs, LaTraceNeMontrePasLeMotDePasse) {
  auto u = OrdreUtilisateur(GM_Modification, 12);
  u->FEnregistrement.MotDePasse.SetValeurEnClair("Tres-Secret");
  const std::string hexa = u->FEnregistrement.MotDePasse.GetValeurHexa();
  const std::string trace = TexteObjetPourTrace(static_cast<IFSPourTrace*>(u.get()));
  // The name must be there, otherwise an empty trace would pass the checks that follow.
  EXPECT_NE(trace.find("Durand"), std::string::npos) << trace;
  EXPECT_EQ(trace.find(hexa), std::string::npos) << trace;
  // The last 8 digits are the comparison mode. Without them the scrambled bytes are looked for
  // alone, as "01020304" in "0102030400000000", so a trace that drops the mode is caught too.
  EXPECT_EQ(trace.find(hexa.substr(0, hexa.size() - 8)), std::string::npos) << trace;
  EXPECT_EQ(trace.find("Tres-Secret"), std::string::npos) << trace;
}

TEST_F(OrdresBaseUtilisateurs, RenduDUnOrdrePourLeDebogueur) {
  auto u = OrdreUtilisateur(GM_Modification, 12);
  u->FEnregistrement.MotDePasse.SetValeurEnClair("Tres-Secret");
  const std::string texte = TexteOrdrePourTrace(u.get());
  // The rendering starting from the order gives the same text as the one asked of its trace
  // interface, so the two cannot diverge on what they hide.
  EXPECT_EQ(texte, TexteObjetPourTrace(static_cast<IFSPourTrace*>(u.get())));
  EXPECT_NE(texte.find("Durand"), std::string::npos) << texte;
  EXPECT_EQ(texte.find("Tres-Secret"), std::string::npos) << texte;
  const std::string xml = XmlOrdrePourTrace(u.get());
  // Loading the text with the platform's parser checks that it is well formed; the searches below
  // look only at fragments.
  EXPECT_NO_THROW(platform::TDocumentXml::Charger(xml)) << xml;
  EXPECT_NE(xml.find("<NomMetaInfo>TORDREMODIFICATIONUTILISATEUR</NomMetaInfo>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("Durand"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("Tres-Secret"), std::string::npos) << xml;
  // A null order is rendered as an empty text in both forms.
  EXPECT_EQ(TexteOrdrePourTrace(nullptr), "");
  EXPECT_EQ(XmlOrdrePourTrace(nullptr), "");
}

TEST_F(OrdresBaseUtilisateurs, ExecutionSurLaBaseEtNotifications) {
  TXiUtilisateur* xi = base.Xi().XiUtilisateur();
  Intf<IResultat> r;
  // The order brings its own Ident, 350, instead of taking the next one of the local counter,
  // which stands at 300 after SetUp.
  OrdreUtilisateurApplicable(GM_Creation, 350)->Executer(r);
  EXPECT_FALSE(r);
  // Records are read by number, not by Ident; 0 means that no record has this Ident.
  const uint32_t n = xi->NumeroDeIdent(350);
  ASSERT_NE(n, 0u);
  TypeUtilisateur lu;
  ASSERT_TRUE(xi->LireArticle(n, lu));
  EXPECT_EQ(lu.Nom, "Durand");
  // The counter must catch up with the Ident received, or a later local creation could give 350 a
  // second time.
  EXPECT_GE(xi->CompteurIdent(), 350u);

  auto modif = OrdreUtilisateurApplicable(GM_Modification, 350);
  modif->FEnregistrement.Nom = "Martin";
  modif->Executer(r);
  // Read at the same number n: the modification changed the record in place.
  ASSERT_TRUE(xi->LireArticle(n, lu));
  EXPECT_EQ(lu.Nom, "Martin");

  // An identifier the copy does not hold changes nothing and notifies nothing.
  OrdreUtilisateurApplicable(GM_Modification, 999)->Executer(r);
  OrdreUtilisateurApplicable(GM_Suppression, 998)->Executer(r);

  TPossede<TOrdreModificationAffectationUtilisateur> a(Nouveau<TOrdreModificationAffectationUtilisateur>());
  a->FGenre = GM_Creation;
  a->FIdent = 41;
  // The assignment is for the user of SetUp, not for 350, so the deletion of 350 below adds no
  // notification for assignments.
  a->FEnregistrement = {41, serveur, groupe, utilisateur, false};
  a->Executer(r);
  EXPECT_NE(base.Xi().XiAffectationUtilisateur()->NumeroDeIdent(41), 0u);

  OrdreUtilisateurApplicable(GM_Suppression, 350)->Executer(r);
  EXPECT_EQ(xi->NumeroDeIdent(350), 0u);
  // Four entries, in the order of execution; 999 and 998 do not appear.
  EXPECT_EQ(notifications, (std::vector<std::string>{"U0:350", "U1:350", "A0:41", "U2:350"}));
  // Six orders were executed, and the general callback counts six, including the two with unknown
  // identifiers that left the list above untouched.
  EXPECT_EQ(changements, 6);
}

}  // namespace

}  // namespace essai_orders_ordres_base_utilisateurs
