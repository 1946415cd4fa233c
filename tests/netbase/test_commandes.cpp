/*
 * Checks three commands that carry changes between bases: one for a single article, one for the
 * removal of several, and one that replays a notification. Typically a command is built on a
 * source base, written to memory, compared with bytes assembled by hand, then read into a command
 * tied to a base and executed there. Articles travel by Ident and are looked up again on arrival.
 * The last tests cover the aliases by which command classes are known and the lifetime of the
 * object that holds linked interfaces.
 */
#include <gtest/gtest.h>

#include "tests/netbase/BaseNetEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_netbase_commandes {

using namespace kc;
using namespace essai_net;

namespace {

using Octs = std::vector<uint8_t>;

// Writes the command's content under the commands-file purpose.
Octs Ecrire(TCommandeModification& c) {
  TMemoryStream flux;
  {
    TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
    c.Serialiser(f.get(), TFSFichierCommandes::Classe());
  }
  return Octets(flux);
}

// Reads a command of class C from the bytes, the base as the reader's context.
template <class C>
Intf<IFSFichierCommandes> Lire(TBaseNetEssai& b, const Octs& octets, C*& commande) {
  TMemoryStream flux(octets.data(), octets.size());
  TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
  f->SetContexte(b.Contexte());
  // commande is a plain pointer to what the returned interface owns. It stays valid only while
  // that interface is kept, which is why callers store the result even when they do not use it.
  commande = Nouveau<C>();
  Intf<IFSFichierCommandes> garde(static_cast<IFSFichierCommandes*>(commande));
  commande->Deserialiser(f.get(), TFSFichierCommandes::Classe());
  return garde;
}

// Holds for strings of at most 255 bytes, as the three upper bytes of the length are always 0.
Octs Chaine(const std::string& s) {
  Octs o{static_cast<uint8_t>(s.size()), 0, 0, 0};
  for (char c : s) o.push_back(static_cast<uint8_t>(c));
  return o;
}
void Ajouter(Octs& o, const Octs& v) { o.insert(o.end(), v.begin(), v.end()); }
Octs Entier(uint32_t v) {
  return Octs{static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
              static_cast<uint8_t>(v >> 24)};
}

TEST(Commandes, MAEcritCibleOperationPuisBlocEtFaitLAllerRetour) {
  TBaseNetEssai source;
  const uint32_t n = source.Creer("abc", 7);
  Intf<IFSFichierCommandes> garde(static_cast<IFSFichierCommandes*>(
      Nouveau<TCommandeModificationArticleElementaire>(source.Table, 1, n)));
  auto& ma = *static_cast<TCommandeModificationArticleElementaire*>(garde.get());
  const Octs octets = Ecrire(ma);
  // S(target), operation, block {Ident, record size, record}.
  Octs attendu = Chaine("ARTICLES");
  Ajouter(attendu, Entier(1));
  // The block has 23 bytes: 4 for Ident, 4 for the record size and 15 for the record (4, then 7
  // for "abc" with its length, then 4). The size written is that of the structure in memory, not
  // these 15 bytes, and the block is preceded by its own length.
  Octs bloc = Entier(1);
  Ajouter(bloc, Entier(sizeof(TypeNetArticleEssai)));
  Ajouter(bloc, Entier(1));  // record: Ident, Nom, Valeur
  Ajouter(bloc, Chaine("abc"));
  Ajouter(bloc, Entier(7));
  Ajouter(attendu, Entier(static_cast<uint32_t>(bloc.size())));
  Ajouter(attendu, bloc);
  EXPECT_EQ(octets, attendu);

  TBaseNetEssai cible;
  TCommandeModificationArticleElementaire* lu = nullptr;
  auto g = Lire(cible, octets, lu);
  EXPECT_EQ(lu->Cible(), cible.Table);
  EXPECT_EQ(lu->GetOperation(), 1);
  EXPECT_FALSE(lu->ArticleDecode());
  // Written again before decoding, and after: the same bytes.
  EXPECT_EQ(Ecrire(*lu), octets);
  // GetIdent is what triggers the decoding; until then the command can write its block back as it
  // came.
  EXPECT_EQ(lu->GetIdent(), 1u);
  EXPECT_TRUE(lu->ArticleDecode());
  EXPECT_EQ(Ecrire(*lu), octets);
}

TEST(Commandes, MANonExecuteNeDecodeJamaisSonBloc) {
  TBaseNetEssai b;
  // A block that does not even hold a record: never decoded, never an error.
  Octs octets = Chaine("ARTICLES");
  Ajouter(octets, Entier(0));
  // The block has 3 bytes, less than the 4 of an Ident alone. Reading takes it as it is, and the
  // error appears only when GetIdent asks for the content.
  Ajouter(octets, Entier(3));
  Ajouter(octets, Octs{1, 2, 3});
  TCommandeModificationArticleElementaire* lu = nullptr;
  auto g = Lire(b, octets, lu);
  EXPECT_FALSE(lu->ArticleDecode());
  EXPECT_THROW(lu->GetIdent(), Exception);
}

TEST(Commandes, MAAppliqueCreationModificationSuppression) {
  TBaseNetEssai source, cible;
  const uint32_t n = source.Creer("abc", 7);
  // Carries one change from source to cible through bytes and returns the error's message, or an
  // empty string when there is none. Operation 0 creates, 1 modifies and 2 deletes.
  auto transferer = [&](int32_t op) {
    Intf<IFSFichierCommandes> garde(static_cast<IFSFichierCommandes*>(
        Nouveau<TCommandeModificationArticleElementaire>(source.Table, op, n)));
    const Octs octets = Ecrire(*static_cast<TCommandeModification*>(
        static_cast<TCommandeModificationArticleElementaire*>(garde.get())));
    TCommandeModificationArticleElementaire* lu = nullptr;
    auto g = Lire(cible, octets, lu);
    Intf<IResultat> erreur;
    lu->ExecuterCommande(erreur);
    return erreur ? erreur->GetMessage() : std::string();
  };
  EXPECT_EQ(transferer(0), "");
  auto& t = *cible.Xi->FArticles;
  ASSERT_EQ(t.GetNbArticles(), 1u);
  EXPECT_EQ(t.CompteurIdent(), 1u);
  TypeArticleEssai a;
  source.Xi->FArticles->LireArticle(n, a);
  a.Valeur = 99;
  source.Xi->FArticles->Modifier(n, a);
  EXPECT_EQ(transferer(1), "");
  // The article is found through its Ident, since n is a number in source's table and says nothing
  // about cible's.
  ASSERT_TRUE(t.LireArticle(t.NumeroDeIdent(1), a));
  EXPECT_EQ(a.Valeur, 99u);
  EXPECT_EQ(transferer(2), "");
  EXPECT_EQ(t.GetNbArticles(), 0u);
  // A received change of an Ident no article bears is reported, not silent.
  const std::string message = transferer(1);
  EXPECT_EQ(message, "Article d'ident 1 introuvable dans la table ARTICLES (TXiArticleEssai)");
  // An operation outside 0..2 is refused.
  EXPECT_EQ(transferer(5), "Opération de commande inconnue 5 (ARTICLES)");
  // The replay of the file (base being read) keeps the silent rule.
  cible.Net->EntrerEtat(ENB_Lecture);
  // Ident 1 is already gone, so this deletion has nothing to remove; while the base is in the
  // reading state that gives no error.
  EXPECT_EQ(transferer(2), "");
  cible.Net->SortirEtat(ENB_Lecture);
}

TEST(Commandes, SBIdentsDisparusEtComptes) {
  TBaseNetEssai source, cible;
  const uint32_t a = source.Creer("a", 1), b = source.Creer("b", 2), c = source.Creer("c", 3);
  cible.Creer("a", 1);
  cible.Creer("b", 2);
  Intf<IFSFichierCommandes> garde(
      static_cast<IFSFichierCommandes*>(Nouveau<TCommandeSuppressionArticlesBatch>(source.Table, std::vector<uint32_t>{a, c})));
  auto& sb = *static_cast<TCommandeSuppressionArticlesBatch*>(garde.get());
  const Octs octets = Ecrire(sb);
  // The command is built from table numbers, but Idents are what it writes: the target's name, a
  // count of 2, then 1 and 3.
  Octs attendu = Chaine("ARTICLES");
  Ajouter(attendu, Entier(2));
  Ajouter(attendu, Entier(1));
  Ajouter(attendu, Entier(3));
  EXPECT_EQ(octets, attendu);
  TCommandeSuppressionArticlesBatch* lu = nullptr;
  auto g = Lire(cible, octets, lu);
  // Ident 3 is borne by no article here: dropped.
  EXPECT_EQ(lu->Numeros(), std::vector<uint32_t>{cible.Xi->FArticles->NumeroDeIdent(1)});
  Intf<IResultat> erreur;
  lu->ExecuterCommande(erreur);
  EXPECT_FALSE(erreur);
  EXPECT_EQ(cible.Xi->FArticles->GetNbArticles(), 1u);
  // Every Ident gone: executes on an empty array.
  TBaseNetEssai vide;
  auto g2 = Lire(vide, octets, lu);
  EXPECT_TRUE(lu->Numeros().empty());
  lu->ExecuterCommande(erreur);
  EXPECT_FALSE(erreur);
  // An article without Ident cannot be written.
  Intf<IFSFichierCommandes> g3(static_cast<IFSFichierCommandes*>(
      Nouveau<TCommandeSuppressionArticlesBatch>(source.Table, std::vector<uint32_t>{b, 77})));
  // 77 is a number no article of source bears, so there is no Ident to write and the command is
  // refused, although b exists.
  EXPECT_THROW(Ecrire(*static_cast<TCommandeSuppressionArticlesBatch*>(g3.get())), EExceptionArticleInexistant);
  // A count larger than the bytes left is refused before allocating.
  Octs faux = Chaine("ARTICLES");
  Ajouter(faux, Entier(0x7FFFFFFF));
  EXPECT_THROW(Lire(cible, faux, lu), EReadError);
}

// An invoker manager that records the replayed notifications.
class TInvocateursEssai : public TGestionnaireInvocateursBase {
 public:
  void InvoquerViaProxy(const TGUID& service, int32_t methode, const std::vector<uint8_t>*, const std::vector<uint8_t>& p,
                        IInterface*, std::vector<uint8_t>&) override {
    // Only a null service fails here. A negative method would simply be recorded, so the error
    // expected for it further down has to come from before this call.
    if (service.IsNull()) throw Exception("service inconnu");
    FAppels.push_back(std::to_string(methode) + ":" + std::to_string(p.size()));
  }
  std::vector<std::string> FAppels;
};

TEST(Commandes, NOSansParametresEtErreursRendues) {
  // The factory has to be in place before the base is built, as the base takes its manager from
  // it. It is removed right after, so that later bases do not get the test's manager.
  TBaseXi::SetFabriqueGestionnaireInvocateurs([] {
    return std::unique_ptr<TGestionnaireInvocateursBase>(new TInvocateursEssai());
  });
  TBaseNetEssai b;
  TBaseXi::SetFabriqueGestionnaireInvocateurs(nullptr);
  auto* invocateurs = dynamic_cast<TInvocateursEssai*>(b.Xi->GestionnaireInvocateurs());
  ASSERT_NE(invocateurs, nullptr);
  const TGUID service = TGUID::Parse("{00112233-4455-6677-8899-AABBCCDDEEFF}");
  Intf<IFSFichierCommandes> garde(
      static_cast<IFSFichierCommandes*>(Nouveau<TCommandeNotification>(b.Notifications, service, 5, Octs{})));
  const Octs octets = Ecrire(*static_cast<TCommandeNotification*>(garde.get()));
  Octs attendu = Chaine("NOTIFICATIONS");
  // The same GUID as parsed above: its first three groups are stored low byte first, the remaining
  // eight bytes in order.
  const Octs guid{0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
  Ajouter(attendu, guid);
  Ajouter(attendu, Entier(5));
  Ajouter(attendu, Entier(0));
  EXPECT_EQ(octets, attendu);
  TCommandeNotification* lu = nullptr;
  auto g = Lire(b, octets, lu);
  Intf<IResultat> erreur;
  lu->ExecuterCommande(erreur);
  EXPECT_FALSE(erreur);
  EXPECT_EQ(invocateurs->FAppels, std::vector<std::string>{"5:0"});
  // Failures come back as the command's error: unknown service, negative
  // method.
  for (auto [s, m] : {std::pair{TGUID{}, 1}, std::pair{service, -1}}) {
    // Each pair breaks one thing only: a null service with method 1, then the good service with
    // method -1.
    Intf<IFSFichierCommandes> gc(static_cast<IFSFichierCommandes*>(Nouveau<TCommandeNotification>(b.Notifications, s, m, Octs{9})));
    Intf<IResultat> e;
    static_cast<TCommandeNotification*>(gc.get())->ExecuterCommande(e);
    EXPECT_TRUE(e && e->EstErreur());
  }
  // A parameter length beyond the bytes left is refused.
  Octs faux = Chaine("NOTIFICATIONS");
  Ajouter(faux, guid);
  Ajouter(faux, Entier(1));
  Ajouter(faux, Entier(1000));
  EXPECT_THROW(Lire(b, faux, lu), EReadError);
}

TEST(Commandes, CibleInconnueLueMaisNonExecutee) {
  TBaseNetEssai b;
  Octs octets = Chaine("INCONNUE");
  Ajouter(octets, Entier(0));
  TCommandeSuppressionArticlesBatch* lu = nullptr;
  auto g = Lire(b, octets, lu);
  // An unknown target does not stop the reading. The command keeps the name it was given, which is
  // how the error can quote it at execution.
  EXPECT_EQ(lu->Cible(), nullptr);
  Intf<IResultat> erreur;
  lu->ExecuterCommande(erreur);
  ASSERT_TRUE(erreur);
  EXPECT_NE(erreur->GetMessage().find("INCONNUE"), std::string::npos);
}

TEST(Commandes, AliasEnregistresUneFois) {
  TBaseNetEssai b;
  EXPECT_EQ(AliasDeClasseCommande(&TCommandeModificationArticleElementaire::ClasseInfo()), "MA");
  EXPECT_EQ(AliasDeClasseCommande(&TCommandeSuppressionArticlesBatch::ClasseInfo()), "SB");
  EXPECT_EQ(AliasDeClasseCommande(&TCommandeNotification::ClasseInfo()), "NO");
  EXPECT_EQ(ClasseDeAliasCommande("MA"), &TCommandeModificationArticleElementaire::ClasseInfo());
  // Lower case finds the class as well, so the lookup ignores case; an unknown alias gives null,
  // not an error.
  EXPECT_EQ(ClasseDeAliasCommande("no"), &TCommandeNotification::ClasseInfo());
  EXPECT_EQ(ClasseDeAliasCommande("ZZ"), nullptr);
  // Declaring the same pair again must not leave another holder behind, which the unchanged count
  // shows.
  const int32_t avant = TReferencementMutuelDInterfaces::NombreInstances();
  Intf<IMetaInfoClasse> c = GarantirMetaInfoClasse(&TCommandeModificationArticleElementaire::ClasseInfo());
  DeclarerAliasCommande(c.get(), TCommandeModificationArticleElementaire::GetMetaInfoAlias().get());
  EXPECT_EQ(TReferencementMutuelDInterfaces::NombreInstances(), avant);
  EXPECT_EQ(ClasseDeAliasCommande("MA"), &TCommandeModificationArticleElementaire::ClasseInfo());
}

TEST(Commandes, LeDetenteurDesLiensPartAvecSonDernierLien) {
  const int32_t avant = TReferencementMutuelDInterfaces::NombreInstances();
  // No delete matches this new: the holder lives on its links, and m may be used only while at
  // least one of them exists.
  auto* m = new TReferencementMutuelDInterfaces();
  const TGUID g1 = IAvecAliasCommande::IID, g2 = IAliasCommande::IID;
  Intf<ILienInterfaces> l1 = m->GetLienInterfaces(g1);
  Intf<ILienInterfaces> l2 = m->GetLienInterfaces(g2);
  EXPECT_EQ(m->GetLienInterfaces(g1).get(), l1.get());
  int x = 0, y = 0;
  // The addresses of two ints serve as distinct interface values. The test only compares them;
  // they must not be called through.
  l1->SetInterface(reinterpret_cast<IInterface*>(&x));
  l2->SetInterface(reinterpret_cast<IInterface*>(&y));
  // Through the shared holder, l1 reaches the interface set on l2 under the other GUID.
  EXPECT_EQ(l1->GetAutreInterface(g2), reinterpret_cast<IInterface*>(&y));
  EXPECT_EQ(m->GetNombreLiens(), 2);
  l1 = nullptr;
  EXPECT_EQ(m->GetNombreLiens(), 1);
  EXPECT_EQ(TReferencementMutuelDInterfaces::NombreInstances(), avant + 1);
  l2 = nullptr;
  EXPECT_EQ(TReferencementMutuelDInterfaces::NombreInstances(), avant);
}

}  // namespace

}  // namespace essai_netbase_commandes
