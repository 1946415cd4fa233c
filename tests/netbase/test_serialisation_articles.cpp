// Serialisation contexts, the article serialisers of remote calls and the
// annex data of a call.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "core/rpc/ExecuteurServiceInvocable.h"
#include "netbase/ContexteSerialisation.h"
#include "netbase/SerialisateursArticles.h"
#include "tests/netbase/BaseNetEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_netbase_serialisation_articles {

using namespace kc;
using namespace essai_net;

namespace {

// An article inserted with its own Ident (the numbers follow the order).
uint32_t Inserer(TBaseNetEssai& b, uint32_t ident, const std::string& nom) {
  // The returned number is the table's own and is independent of the Ident. Valeur is derived from
  // the Ident, so Ident 2 carries 20, the value checked again at the end of the article test.
  TypeArticleEssai a;
  a.Ident = ident;
  a.Nom = nom;
  a.Valeur = ident * 10;
  const uint32_t n = b.Xi->FArticles->Inserer(&a);
  // The counter only moves up. The reader base inserts Ident 2 and then Ident 1, and the second
  // insertion must leave the counter at 2.
  if (ident > b.Xi->FArticles->CompteurIdent()) b.Xi->FArticles->SetCompteurIdent(ident);
  return n;
}

// A writer base (a: 1, b: 2) and a reader base holding the same Idents under
// other numbers (b first).
struct TDeuxBases {
  // The writer ends with a as number 1 and b as number 2, the reader with b as 1 and a as 2. In
  // the writer each number equals its Ident, so a missed conversion shows only in the reader:
  // writer number 2 is Ident 2, which must come back as number 1.
  TDeuxBases() {
    Inserer(Ecrivain, 1, "a");
    Inserer(Ecrivain, 2, "b");
    Inserer(Lecteur, 2, "b");
    Inserer(Lecteur, 1, "a");
  }
  TBaseNetEssai Ecrivain, Lecteur;
};

template <class S, class... A>
Intf<ISerialisateurParametre> Serialisateur(A&&... args) {
  return Intf<ISerialisateurParametre>(static_cast<ISerialisateurParametre*>(Nouveau<S>(std::forward<A>(args)...)));
}

// Flux must stay declared before Formateur: the formatter is built on its address, and members are
// destroyed in reverse order, so the stream outlives the formatter.
struct TFlux {
  TMemoryStream Flux;
  TBinaryFormatter Formateur{TEncodage::UTF8(), false, &Flux};
  // The same formatter serves for writing and then reading, so the position goes back to 0 in
  // between. The default null argument leaves the formatter without a context, which is enough
  // when the serialisers already hold their tables.
  void Relire(IInterface* contexte = nullptr) {
    Flux.SetPosition(0);
    Formateur.SetContexte(contexte);
  }
};

// A reference by genre, as a record parameter.
struct TRef {
  uint8_t Genre = 0;
  uint32_t Numero = 0;
};

// A method Faire(Genre: byte; Numero: Cardinal; Ref: TRef; Autre: Cardinal)
// described by hand, its number serialisers set as the services set them.
struct TServiceEssai {
  // The position of a table in the list is the genre that selects it, and a null entry marks a
  // genre whose numbers travel unconverted. The list needs at least one entry because tables[0]
  // serves Autre.
  explicit TServiceEssai(std::vector<TXiClientServeur_*> tables) {
    Info = Intf<IInfoServiceInvocable>(static_cast<IInfoServiceInvocable*>(Nouveau<TInfoServiceInvocable>()));
    auto* info = static_cast<TInfoServiceInvocable*>(Info.get());
    info->SetNombreMethodes(1);
    TInfoMethodeServiceInvocable& m = *info->GetInfoMethodeDIndice(0);
    m.FNom = "Faire";
    // Returning the parameter lets the record fields below set their accessor on it. Every
    // parameter made here is an input one.
    auto ajouter = [](TypeInfoParametresServiceInvocable& liste, const char* nom, Intf<ISerialisateurParametre> s) {
      TInfoParametreServiceInvocable* p = liste.AjouterInfoParametre();
      p->FNom = nom;
      p->FModes = mpEntrant;
      p->SetSerialisateur(std::move(s));
      return p;
    };
    ajouter(m.FInfoParametres, "Genre", Serialisateur<TSerialisateurParametreRaw>(1, nullptr));
    ajouter(m.FInfoParametres, "Numero", Serialisateur<TSerialisateurParametreCardinal>());
    auto record = Serialisateur<TSerialisateurParametreRecord>(8, nullptr);
    // The raw pointer is valid only because record still holds the serialiser. It gives access to
    // FInfoChamps, which the interface pointer does not offer here.
    auto* r = dynamic_cast<TSerialisateurParametreRecord*>(record.get());
    // A record field has no entry of its own in the call's value array, so the accessor derives
    // its address from that of the enclosing TRef.
    ajouter(r->FInfoChamps, "Genre", Serialisateur<TSerialisateurParametreRaw>(1, nullptr))->FAccesNatif =
        [](void* v) -> void* { return &static_cast<TRef*>(v)->Genre; };
    ajouter(r->FInfoChamps, "Numero", Serialisateur<TSerialisateurParametreCardinal>())->FAccesNatif =
        [](void* v) -> void* { return &static_cast<TRef*>(v)->Numero; };
    ajouter(m.FInfoParametres, "Ref", record);
    ajouter(m.FInfoParametres, "Autre", Serialisateur<TSerialisateurParametreCardinal>());
    // These calls find the parameters by name, so they must come after all of them are added. They
    // replace the plain cardinal serialisers set above. A dotted path such as Ref.Numero goes down
    // into the fields of a record.
    DefinirSerialisateurNumeroEtGenreArticle(*Info, "Faire", "Numero", tables, "Genre");
    DefinirSerialisateurNumeroEtGenreArticle(*Info, "Faire", "Ref.Numero", tables, "Ref.Genre");
    // Autre has a fixed table, so no genre byte precedes it in the stream, unlike the two numbers
    // above.
    DefinirSerialisateurNumeroArticle(*Info, "Faire", "Autre", tables[0]);
  }
  TInfoMethodeServiceInvocable& Methode() { return *Info->GetInfoMethodeDIndice(0); }
  Intf<IInfoServiceInvocable> Info;
};

}  // namespace

TEST(ContexteSerialisation, BaseXiNetBaseEtTablesParLeurTag) {
  TBaseNetEssai b;
  IContexteSerialisation* c = b.Net->Contexte();
  // The casts bring both sides to the same TObjet base, so the test compares the identity of the
  // objects and not two differently typed pointers.
  EXPECT_EQ(c->GetObjet("BaseXi"), static_cast<TObjet*>(b.Xi.get()));
  EXPECT_EQ(c->GetObjet("NetBase"), static_cast<TObjet*>(b.Net.get()));
  // A table is found by its tag though nothing was stored under it.
  EXPECT_EQ(c->GetObjet("ARTICLES"), static_cast<TObjet*>(b.Table));
  // Tags are case sensitive: the upper case form was found just above, the lower case one raises.
  EXPECT_THROW(c->GetObjet("articles"), EListError);
  // Objects and interfaces are looked up separately: NetBase exists as an object, yet asking for
  // it as an interface raises.
  EXPECT_THROW(c->GetInterface("NetBase"), EListError);
  c->SetObjet("X", b.Table);
  EXPECT_EQ(c->GetObjet("X"), static_cast<TObjet*>(b.Table));
  // Storing null removes the entry, so the next lookup raises instead of returning null.
  // Interfaces follow the same rule below.
  c->SetObjet("X", nullptr);
  EXPECT_THROW(c->GetObjet("X"), EListError);
  c->SetInterface("I", Intf<IInterface>(b.Fichier.get()));
  EXPECT_EQ(c->GetInterface("I").get(), static_cast<IInterface*>(b.Fichier.get()));
  c->SetInterface("I", nullptr);
  EXPECT_THROW(c->GetInterface("I"), EListError);
  // The context outlives its base without answering it.
  Intf<IInterface> garde(b.Contexte());
  // garde holds a reference to the context, so destroying the base leaves a live object to
  // question. The names that answered earlier must now raise.
  b.Net.reset();
  auto* restant = static_cast<IContexteSerialisation*>(garde.Query<IContexteSerialisation>().get());
  EXPECT_THROW(restant->GetObjet("NetBase"), EListError);
  EXPECT_THROW(restant->GetObjet("ARTICLES"), EListError);
}

TEST(DonneesAnnexes, MarqueurDeSimulation) {
  TBaseNetEssai b;
  // This instance receives its base explicitly. The next test covers one that is built without a
  // base and finds it through the reading context.
  Intf<netbase::IGestionDonneesAnnexes> g(Nouveau<TGestionDonneesAnnexesBaseXi>(static_cast<TBaseXi*>(b.Xi.get())));
  EXPECT_TRUE(g->GetDonneesAnnexes().empty());
  // The annex data reflect the transaction in progress: empty before this line, the ten marker
  // bytes as long as the simulation is open.
  Intf<ITransactionBase> simulation = b.Xi->CreerTransaction(true);
  const std::vector<uint8_t> marqueur{'S', 'I', 'M', 'U', 'L', 'A', 'T', 'I', 'O', 'N'};
  EXPECT_EQ(g->GetDonneesAnnexes(), marqueur);
  // The simulation must be closed here, since the cases below open transactions of their own on
  // the same base.
  simulation->Rollback();
  // A simulation is rolled back even on success.
  const struct {
    // Empty data ask for an ordinary transaction, the marker for a simulation.
    std::vector<uint8_t> donnees;
    bool succes;
    // Whether the article created during the call must still exist afterwards. Of the four cases
    // only empty data with success keeps it.
    bool garde;
  } cas[] = {{{}, true, true}, {{}, false, false}, {marqueur, true, false}, {marqueur, false, false}};
  for (const auto& c : cas) {
    Intf<IInterface> jeton;
    // The token receives the transaction opened for the call, and the same token must be given to
    // TerminerTransaction to close it.
    g->AppliquerDonneesAnnexes(c.donnees, jeton);
    ASSERT_TRUE(jeton);
    EXPECT_EQ(jeton.Query<ITransactionBase>()->EstSimulation(), !c.donnees.empty());
    // Created between the opening and the end of the transaction, so its survival shows whether
    // there was a commit or a rollback.
    const uint32_t n = b.Creer("x", 1);
    g->TerminerTransaction(jeton.get(), c.succes);
    EXPECT_EQ(b.Xi->FArticles->ArticleExiste(n), c.garde) << c.donnees.size() << c.succes;
    // Only the committed article needs removing. The other cases have already undone theirs, so
    // each pass starts from the same table.
    if (c.garde) b.Xi->FArticles->Supprimer(n);
  }
  // The marker must match as a whole. The three refused inputs have the right length with a wrong
  // last byte, a mere prefix, and the full marker followed by one extra byte.
  for (const std::vector<uint8_t>& refuse : {std::vector<uint8_t>{'S', 'I', 'M', 'U', 'L', 'A', 'T', 'I', 'O', 'X'},
                                            std::vector<uint8_t>{'S', 'I', 'M'},
                                            std::vector<uint8_t>{'S', 'I', 'M', 'U', 'L', 'A', 'T', 'I', 'O', 'N', 0}}) {
    Intf<IInterface> jeton;
    // A try block is used rather than EXPECT_THROW because the message text is checked too. FAIL
    // leaves the test function without throwing, so the handler does not catch it.
    try {
      g->AppliquerDonneesAnnexes(refuse, jeton);
      FAIL() << refuse.size();
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "Le serveur a reçu des données dans un format inconnu");
    }
    // A refusal leaves the token empty: no transaction was handed over, so there is none to
    // terminate.
    EXPECT_FALSE(jeton);
  }
  Intf<ITransactionBase> courante;
  // After all the accepted and refused data, the base must have no current transaction left over.
  b.Net->GetTransactionCourante(courante);
  EXPECT_FALSE(courante);
}

TEST(DonneesAnnexes, LuDepuisUnFluxSeLieALaBaseDuContexte) {
  TBaseNetEssai b;
  TFlux f;
  // Built without a base on purpose: the base found after reading can then come only from the
  // context given to Relire.
  Intf<IInterface> g(static_cast<netbase::IGestionDonneesAnnexes*>(Nouveau<TGestionDonneesAnnexesBaseXi>()));
  f.Formateur.EcrireObjet(g.get(), TFSTout::Classe());
  f.Relire(b.Contexte());
  Intf<IInterface> lu;
  f.Formateur.LireObjet(TFSTout::Classe(), lu);
  // The raw pointer stays valid because lu keeps its reference to the object until the end of the
  // test.
  auto* gestion = dynamic_cast<TGestionDonneesAnnexesBaseXi*>(lu.Query<netbase::IGestionDonneesAnnexes>().get());
  ASSERT_NE(gestion, nullptr);
  EXPECT_EQ(gestion->BaseXi(), static_cast<TBaseXi*>(b.Xi.get()));
}

TEST(SerialisateursArticles, NumeroVersIdentEtRetour) {
  TDeuxBases d;
  Intf<ISerialisateurParametre> ecrit = Serialisateur<TSerialisateurNumeroArticle>(d.Ecrivain.Xi->FArticles);
  Intf<ISerialisateurParametre> lu = Serialisateur<TSerialisateurNumeroArticle>(d.Lecteur.Xi->FArticles);
  Intf<ISerialisateurParametre> sansTable = Serialisateur<TSerialisateurNumeroArticle>(nullptr);
  TFlux f;
  // The order 2, 0, 1 puts the null number between two real ones. Zero means no article and is
  // written as 0 without any lookup failing.
  for (uint32_t numero : {2u, 0u, 1u}) ecrit->ValeurVersFormateur(&numero, &f.Formateur, false);
  uint32_t sept = 7;
  // With a null table the number passes as it is, so 7 needs no matching article.
  sansTable->ValeurVersFormateur(&sept, &f.Formateur, false);
  f.Relire();
  const std::vector<uint8_t> octets(f.Flux.Octets().begin(), f.Flux.Octets().end());
  // Each number takes four bytes, lowest byte first: Idents 2, 0 and 1, then the raw 7, sixteen
  // bytes in all.
  EXPECT_EQ(octets, (std::vector<uint8_t>{2, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 7, 0, 0, 0}));
  std::vector<uint32_t> numeros(3);
  for (uint32_t& n : numeros) lu->FormateurVersValeur(&n, &f.Formateur, false);
  EXPECT_EQ(numeros, (std::vector<uint32_t>{1, 0, 2}));  // "b" and "a" in the reader
  uint32_t garde = 0;
  sansTable->FormateurVersValeur(&garde, &f.Formateur, false);
  EXPECT_EQ(garde, 7u);
  // An unknown number or Ident raises.
  uint32_t inconnu = 99;
  EXPECT_THROW(ecrit->ValeurVersFormateur(&inconnu, &f.Formateur, false), EExceptionArticleInexistant);
  TFlux g;
  // The formatter writes 99 directly, bypassing the writer's own check, so that it is the reader's
  // lookup of the Ident that fails.
  g.Formateur.EcrireCardinal(99);
  g.Relire();
  EXPECT_THROW(lu->FormateurVersValeur(&inconnu, &g.Formateur, false), EExceptionArticleInexistant);
}

TEST(SerialisateursArticles, NumeroEtGenreSelonLAppel) {
  TDeuxBases d;
  TServiceEssai ecrivain({d.Ecrivain.Xi->FArticles, nullptr});
  TServiceEssai lecteur({d.Lecteur.Xi->FArticles, nullptr});
  // Genre 0: a table (the Ident travels); genre 1: none (the number does).
  uint8_t genre = 0;
  uint32_t numero = 2, autre = 1;
  TRef ref{1, 77};
  // The addresses follow the order in which the parameters were added. The frame refers to the
  // variables themselves, so changing genre further down changes the call without building a new
  // frame.
  void* valeurs[] = {&genre, &numero, &ref, &autre};
  TCadreAppel cadre(nullptr, valeurs);
  TFlux f;
  EcrireRequete(ecrivain.Methode(), cadre, &f.Formateur);
  f.Relire();
  const std::vector<uint8_t> octets(f.Flux.Octets().begin(), f.Flux.Octets().end());
  // In order: Genre 0; for Numero its genre 0 and Ident 2; for Ref its Genre 1, then genre 1 and
  // the raw number 77; last the Ident 1 of Autre. The genre is thus repeated in front of each
  // number that depends on one.
  EXPECT_EQ(octets, (std::vector<uint8_t>{0, 0, 2, 0, 0, 0, 1, 1, 77, 0, 0, 0, 1, 0, 0, 0}));
  // Read into the reader's numbers.
  uint8_t genreLu = 9;
  uint32_t numeroLu = 0, autreLu = 0;
  TRef refLu;
  void* lus[] = {&genreLu, &numeroLu, &refLu, &autreLu};
  TInfoMethodeServiceInvocable& m = lecteur.Methode();
  // Parameters must be read in the order they were written. No call frame is needed here, because
  // the genre travels in front of its number.
  for (size_t i = 0; i < 4; ++i) m.GetIEmeInfoParametre(static_cast<int32_t>(i))->FSerialisateur->FormateurVersValeur(lus[i], &f.Formateur, false);
  EXPECT_EQ(genreLu, 0);
  EXPECT_EQ(numeroLu, 1u);
  EXPECT_EQ(refLu.Genre, 1);
  EXPECT_EQ(refLu.Numero, 77u);
  EXPECT_EQ(autreLu, 2u);
  // A genre beyond the tables: refused on writing and on reading.
  genre = 2;
  TFlux g;
  EXPECT_THROW(EcrireRequete(ecrivain.Methode(), cadre, &g.Formateur), ERangeError);
  TFlux h;
  // These bytes imitate what the number serialiser expects, a genre byte and then a cardinal. The
  // same bad genre raises ERangeError on writing but EReadError on reading.
  h.Formateur.EcrireByte(2);
  h.Formateur.EcrireCardinal(1);
  h.Relire();
  EXPECT_THROW(m.GetIEmeInfoParametre(1)->FSerialisateur->FormateurVersValeur(&numeroLu, &h.Formateur, false), EReadError);
  // Outside a call the genre cannot be known.
  EXPECT_THROW(m.GetIEmeInfoParametre(1)->FSerialisateur->ValeurVersFormateur(&numero, &g.Formateur, false), Exception);
}

TEST(SerialisateursArticles, GenreParLeConteneur) {
  TDeuxBases d;
  TServiceEssai ecrivain({d.Ecrivain.Xi->FArticles, nullptr});
  TInfoParametreServiceInvocable* p = ecrivain.Methode().GetIEmeInfoParametre(1);
  // The unique_ptr covers an early exit at the assertion. On the normal path the container is
  // released at the end and given back to the parameter that created it.
  std::unique_ptr<TConteneurParametre> c(p->CreerConteneurEx());
  auto* conteneur = dynamic_cast<TConteneurNumeroEtGenreArticle*>(c.get());
  ASSERT_NE(conteneur, nullptr);
  conteneur->FValeur = 1;
  // The container of the number refers to that of its genre, which supplies the genre when there
  // is no call frame.
  conteneur->FConteneurGenreArticle->FValeur = 0;
  TFlux f;
  p->ConteneurVersFormateurEx(conteneur, &f.Formateur, false);
  f.Relire();
  // Both values are overwritten so that the 1 and 0 expected afterwards can come only from the
  // stream. Reading must restore the genre as well as the number.
  conteneur->FValeur = 0;
  conteneur->FConteneurGenreArticle->FValeur = 9;
  p->FormateurVersConteneurEx(conteneur, &f.Formateur, false);
  EXPECT_EQ(conteneur->FValeur, 1u);
  EXPECT_EQ(conteneur->FConteneurGenreArticle->FValeur, 0);
  p->DetruireConteneurEx(c.release(), true);
}

TEST(SerialisateursArticles, DescriptionsRelues) {
  TDeuxBases d;
  TServiceEssai ecrivain({d.Ecrivain.Xi->FArticles, nullptr});
  Intf<ISerialisateurParametre> article = Serialisateur<TSerialisateurArticle>(d.Ecrivain.Table);
  TFlux f;
  TInfoMethodeServiceInvocable& m = ecrivain.Methode();
  // Four descriptions go into one stream and must be read back in the same order: Numero,
  // Ref.Numero, Autre, then the whole article.
  f.Formateur.EcrireObjet(m.GetIEmeInfoParametre(1)->FSerialisateur.get(), TFSTout::Classe());
  f.Formateur.EcrireObjet(m.GetInfoParametre("Ref.Numero")->FSerialisateur.get(), TFSTout::Classe());
  f.Formateur.EcrireObjet(m.GetIEmeInfoParametre(3)->FSerialisateur.get(), TFSTout::Classe());
  f.Formateur.EcrireObjet(article.get(), TFSTout::Classe());
  // The descriptions are written from the writer's tables but read with the reader's context, so
  // each table found below must be the reader's own.
  f.Relire(d.Lecteur.Contexte());
  Intf<IInterface> lu;
  f.Formateur.LireObjet(TFSTout::Classe(), lu);
  auto* genre = dynamic_cast<TSerialisateurNumeroEtGenreArticle*>(lu.Query<ISerialisateurParametre>().get());
  ASSERT_NE(genre, nullptr);
  EXPECT_EQ(genre->Tables(), (std::vector<TXiClientServeur_*>{d.Lecteur.Xi->FArticles, nullptr}));
  ASSERT_EQ(genre->CheminGenre().Nombre(), 1u);
  EXPECT_EQ(genre->PremierGenre()->FNom, "Genre");
  // Each read replaces the content of lu, which alone holds the object read. A raw pointer taken
  // from it, such as genre, must not be used past the next read.
  f.Formateur.LireObjet(TFSTout::Classe(), lu);
  auto* champ = dynamic_cast<TSerialisateurNumeroEtGenreArticle*>(lu.Query<ISerialisateurParametre>().get());
  ASSERT_NE(champ, nullptr);
  ASSERT_EQ(champ->CheminGenre().Nombre(), 2u);
  // The genre's path is stored from the innermost field outwards, so for Ref.Genre the enclosing
  // record is at index 1.
  EXPECT_EQ(champ->CheminGenre()[1]->FNom, "Ref");
  // Read back, the path knows no field of our records until it is attached
  // to the local method of the same interface.
  {
    uint8_t g = 0;
    uint32_t n = 0, a = 0;
    TRef ref{1, 77};
    void* valeurs[] = {&g, &n, &ref, &a};
    TCadreAppel cadre(nullptr, valeurs);
    TServiceEssai local({d.Lecteur.Xi->FArticles, nullptr});
    EXPECT_THROW(champ->GenreDuCadre(local.Methode(), cadre), Exception);
    champ->RattacherAMethode(local.Methode());
    // Once attached, the path goes through the local accessors and finds ref.Genre, which is 1
    // here.
    EXPECT_EQ(champ->GenreDuCadre(local.Methode(), cadre), 1);
  }
  f.Formateur.LireObjet(TFSTout::Classe(), lu);
  auto* numero = dynamic_cast<TSerialisateurNumeroArticle*>(lu.Query<ISerialisateurParametre>().get());
  ASSERT_NE(numero, nullptr);
  EXPECT_EQ(numero->Table(), d.Lecteur.Xi->FArticles);
  f.Formateur.LireObjet(TFSTout::Classe(), lu);
  auto* articleLu = dynamic_cast<TSerialisateurArticle*>(lu.Query<ISerialisateurParametre>().get());
  ASSERT_NE(articleLu, nullptr);
  EXPECT_EQ(articleLu->NetXi(), d.Lecteur.Table);
  // A tag no item bears: the description is read (its base may declare the
  // table later), but a conversion raises while it is still unknown. An item
  // that is no table is refused at once.
  TFlux g;
  // A description written by hand: the class name, then the tag of its table.
  g.Formateur.EcrireString("TSERIALISATEURNUMEROARTICLE");
  g.Formateur.EcrireString("INCONNUE");
  g.Formateur.EcrireString("TSERIALISATEURNUMEROARTICLE");
  g.Formateur.EcrireString("NOTIFICATIONS");
  g.Relire(d.Lecteur.Contexte());
  g.Formateur.LireObjet(TFSTout::Classe(), lu);
  Intf<ISerialisateurParametre> inconnue = lu.Query<ISerialisateurParametre>();
  ASSERT_TRUE(inconnue);
  {
    uint32_t n = 1;
    TFlux e;
    // The context is supplied for the writing too, so the failure is due to the tag itself and not
    // to a missing context.
    e.Formateur.SetContexte(d.Lecteur.Contexte());
    EXPECT_THROW(inconnue->ValeurVersFormateur(&n, &e.Formateur, false), EListError);
    // The exception comes before any byte is written, so the stream is not left with half a value.
    EXPECT_EQ(e.Flux.Octets().size(), 0u);
  }
  EXPECT_THROW(g.Formateur.LireObjet(TFSTout::Classe(), lu), EInvalidCast);
  // No tag: the serving side's table is no network table. The description
  // is read, but the number is never passed unconverted.
  TFlux s;
  s.Formateur.EcrireString("TSERIALISATEURNUMEROARTICLE");
  s.Formateur.EcrireString("");
  s.Relire(d.Lecteur.Contexte());
  s.Formateur.LireObjet(TFSTout::Classe(), lu);
  Intf<ISerialisateurParametre> sansTable = lu.Query<ISerialisateurParametre>();
  ASSERT_TRUE(sansTable);
  uint32_t n = 1;
  TFlux e;
  EXPECT_THROW(sansTable->ValeurVersFormateur(&n, &e.Formateur, false), Exception);
  EXPECT_EQ(e.Flux.Octets().size(), 0u);
  // A cardinal is put in the stream so that the read has something to consume and the exception
  // cannot be put down to an empty stream.
  e.Formateur.EcrireCardinal(1);
  e.Relire();
  EXPECT_THROW(sansTable->FormateurVersValeur(&n, &e.Formateur, false), Exception);
}

// Descriptions read before their base declared its tables (a base declares
// them when it is read): the tags resolve at the first use.
TEST(SerialisateursArticles, TablesResoluesALaPremiereUtilisation) {
  TDeuxBases d;
  const std::string tag = d.Lecteur.Table->Nom();
  // A bare context, tied to no base, in which the tag is unknown until SetObjet is called further
  // down.
  Intf<IContexteSerialisation> contexte(static_cast<IContexteSerialisation*>(Nouveau<TContexteSerialisation>()));
  TFlux f;
  Intf<ISerialisateurParametre> article = Serialisateur<TSerialisateurArticle>(d.Ecrivain.Table);
  f.Formateur.EcrireString("TSERIALISATEURNUMEROARTICLE");
  f.Formateur.EcrireString(tag);
  f.Formateur.EcrireObjet(article.get(), TFSTout::Classe());
  f.Relire(contexte.get());
  Intf<IInterface> lu;
  f.Formateur.LireObjet(TFSTout::Classe(), lu);
  Intf<ISerialisateurParametre> numero = lu.Query<ISerialisateurParametre>();
  ASSERT_TRUE(numero);
  f.Formateur.LireObjet(TFSTout::Classe(), lu);
  Intf<ISerialisateurParametre> articleLu = lu.Query<ISerialisateurParametre>();
  auto* a = dynamic_cast<TSerialisateurArticle*>(articleLu.get());
  ASSERT_NE(a, nullptr);
  // The description is accepted while its table is unresolved, and NetXi stays null until the
  // first use.
  EXPECT_EQ(a->NetXi(), nullptr);
  // The descriptions already read must find this entry: they are not read again.
  contexte->SetObjet(tag, d.Lecteur.Table);
  TFlux e;
  e.Formateur.EcrireCardinal(1);
  e.Relire(contexte.get());
  uint32_t n = 0;
  // This conversion is the first use. It resolves the tag, then turns Ident 1 into the reader's
  // number 2.
  numero->FormateurVersValeur(&n, &e.Formateur, false);
  EXPECT_EQ(n, 2u);  // "a" in the reader
  EXPECT_EQ(dynamic_cast<TSerialisateurNumeroArticle*>(numero.get())->Table(), d.Lecteur.Xi->FArticles);
  // For a whole article, creating a container is already a use and is enough to resolve the table.
  std::unique_ptr<TConteneurParametre> conteneur(a->CreerConteneur("x"));
  EXPECT_EQ(a->NetXi(), d.Lecteur.Table);
}

TEST(SerialisateursArticles, ArticleEntierParSonEnregistrement) {
  TDeuxBases d;
  Intf<ISerialisateurParametre> ecrit = Serialisateur<TSerialisateurArticle>(d.Ecrivain.Table);
  Intf<ISerialisateurParametre> lu = Serialisateur<TSerialisateurArticle>(d.Lecteur.Table);
  TypeArticleEssai a;
  // Reads by number, not by Ident. In the writer number 2 is b, with Ident 2 and Valeur 20.
  d.Ecrivain.Xi->FArticles->LireArticle(2, &a);
  TFlux f;
  ecrit->ValeurVersFormateur(&a, &f.Formateur, false);
  f.Relire();
  // The container supplies the record that the read fills in, at FAdresseValeur. relu refers to
  // that same memory, so it must not be used once the container is destroyed.
  std::unique_ptr<TConteneurParametre> c(lu->CreerConteneur("Article"));
  lu->FormateurVersValeur(c->FAdresseValeur, &f.Formateur, false);
  const auto& relu = *static_cast<TypeArticleEssai*>(c->FAdresseValeur);
  EXPECT_EQ(relu.Ident, 2u);
  EXPECT_EQ(relu.Nom, "b");
  EXPECT_EQ(relu.Valeur, 20u);
  TypeArticleEssai copie;
  lu->CopierMemoire(c->FAdresseValeur, &copie, false);
  EXPECT_EQ(copie.Nom, "b");
  // The container goes back to the serialiser that created it; release stops the unique_ptr from
  // deleting it a second time.
  lu->DetruireConteneur(c.release(), true);
  // A conversion refused on writing raises.
  TypeArticleEssai refus;
  // The same serialiser wrote b without trouble above. This record differs by its name, and the
  // refusal must surface as an exception.
  refus.Nom = "refus";
  EXPECT_THROW(ecrit->ValeurVersFormateur(&refus, &f.Formateur, false), EExceptionNet);
}

}  // namespace essai_netbase_serialisation_articles
