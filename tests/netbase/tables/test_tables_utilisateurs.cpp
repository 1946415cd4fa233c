// Users' copies (the link to their originals, the synchronisations), the
// identities of each connection kind, the online-service links' export.
#include <gtest/gtest.h>

#include "netbase/tables/NetTableKC_Authentifiant.h"
#include "netbase/tables/NetTableKC_CopieGroupeUtilisateur.h"
#include "netbase/tables/NetTableKC_CopieUtilisateur.h"
#include "netbase/tables/NetTableKC_Parvanel.h"
#include "tests/model/BaseUtilisateursEssai.h"
#include "tests/netbase/tables/ServicesTablesKCEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_netbase_tables_tables_utilisateurs {

using namespace kc;
using namespace essai_tables;

namespace {

// A user of the users base with a surname and a first name; its ident.
uint32_t IdentUtilisateur(essai::TBaseUtilisateursInstallee& u, const std::string& nom, const std::string& prenom) {
  // The users base hands out numbers for its articles, while files name a user by ident; the
  // helper creates the article, then turns its number into the ident that a copy read from a file
  // would hold.
  TXiUtilisateur& t = *u.Recherche().FUtilisateurs;
  TypeUtilisateur utilisateur;
  t.InitialiserArticle(utilisateur);
  utilisateur.Nom = nom;
  utilisateur.Prenom = prenom;
  // The login joins both names, so the two users created below get different ones: "DurandMarie"
  // and "Martin".
  utilisateur.LoginUtilisateur.SetValeurEnClair(nom + prenom);
  return t.IdentDeNumero(t.Creer(utilisateur));
}

// F is one of the two file structures of a user copy. Its address goes to the descriptor as it is,
// so the table must be the one instantiated for the version that F belongs to.
template <class F>
TypeCopieUtilisateur LireCopie(TNetXi& table, const F& f, int32_t genre = kModifCreation) {
  TypeCopieUtilisateur a;
  Intf<IResultat> e;
  table.ConvertirFichierVersXi(&f, &a, genre, e);
  // Every caller thereby also checks that its copy is read without a message, including when the
  // link is dropped. EXPECT is needed here because ASSERT cannot be used in a function that
  // returns a value.
  EXPECT_EQ(Messages(e), "");
  return a;
}

}  // namespace

// On creation the original is found by its ident, then kept if surname and first name are both
// identical to the copy's; otherwise the copy is read unlinked and without a message.
TEST(TablesCopiesUtilisateurs, LinkKeptOnlyWhileTheNamesAgree) {
  // It must live through the whole test: the conversions of b find the originals in this installed
  // base, not in b itself.
  essai::TBaseUtilisateursInstallee u;
  const uint32_t durand = IdentUtilisateur(u, "Durand", "Marie");
  const uint32_t sansPrenom = IdentUtilisateur(u, "Martin", "");
  TXiUtilisateur& originaux = *u.Recherche().FUtilisateurs;
  struct Cas {
    uint32_t original;
    const char* nom;
    const char* prenom;
    int32_t genre;
    bool lie;
  };
  // Each row changes one thing from the first. The fifth shares neither name with its original, so
  // its link can survive solely because of kModifModification.
  const Cas cas[] = {
      {durand, "Durand", "Marie", kModifCreation, true},
      {durand, "Durand", "Mario", kModifCreation, false},        // one letter
      {durand, "Durand", "marie", kModifCreation, false},        // case
      {durand, "Durand ", "Marie", kModifCreation, false},       // a blank
      {durand, "Dupont", "Jean", kModifModification, true},      // an update keeps the link
      {durand + 100, "Durand", "Marie", kModifCreation, false},  // no such user
  };
  TBaseTablesKC b;
  TNetXi* t = b.Instancier("COPIEUTILISATEUR");
  ASSERT_TRUE(t);
  for (const Cas& c : cas) {
    TypeNetCopieUtilisateur f{7, c.original, c.nom, c.prenom, 0};
    const TypeCopieUtilisateur a = LireCopie(*t, f, c.genre);
    // A file holds the original's ident and the article its number, hence the translation before
    // comparing; 0 stands for no link.
    EXPECT_EQ(a.NoOriginal, c.lie ? originaux.NumeroDeIdent(c.original) : 0u) << c.nom << " " << c.prenom;
    // The copy keeps the name read from the file even when its link is dropped: "Mario" stays
    // "Mario".
    EXPECT_EQ(a.Prenom, c.prenom);
  }
  // A file older than 10.0.0 holds no first name: linked only to an
  // original without one.
  TBaseTablesKC ancienne(TypeVersion{9, 5, 0, 0});
  // The version given to the base decides which descriptor the same tag yields, and so which
  // structure may be passed to it.
  TNetXi* ta = ancienne.Instancier("COPIEUTILISATEUR");
  ASSERT_EQ(ta->ClassName(), std::string("TNetCopieUtilisateurAvant10_0_0"));
  // With no first name in the file, the comparison takes it as empty: "Martin" agrees with the
  // user created without one, while "Durand" below fails against "Marie".
  EXPECT_EQ(LireCopie(*ta, TypeNetCopieUtilisateurAvant10_0_0{1, sansPrenom, "Martin", 0}).NoOriginal,
            originaux.NumeroDeIdent(sansPrenom));
  EXPECT_EQ(LireCopie(*ta, TypeNetCopieUtilisateurAvant10_0_0{2, durand, "Durand", 0}).NoOriginal, 0u);

  // Written: the original's ident; 0 for a copy not linked.
  TypeCopieUtilisateur lie{3, originaux.NumeroDeIdent(durand), "Durand", "Marie", 0};
  TypeNetCopieUtilisateur f;
  Intf<IResultat> e;
  t->ConvertirXiVersFichier(&lie, &f, false, 0, e);
  EXPECT_EQ(f.IdentOriginal, durand);
  // The names still read Durand Marie, so the 0 expected next shows that writing goes by the
  // number and does not search for the original by name. f still holds durand's ident from the
  // first call, so the conversion itself must reset it.
  lie.NoOriginal = 0;
  t->ConvertirXiVersFichier(&lie, &f, false, 0, e);
  EXPECT_EQ(f.IdentOriginal, 0u);
  EXPECT_EQ(Messages(e), "");
}

TEST(TablesCopiesUtilisateurs, GroupCopies) {
  essai::TBaseUtilisateursInstallee u;
  TXiGroupeUtilisateurs& groupes = *u.Recherche().FGroupes;
  const uint32_t profs = groupes.IdentDeNumero(u.Groupe("Professeurs", TypeGenreAutorisation::GA_Admin));
  // The ident is taken before the deletion, because afterwards the group can no longer be reached
  // from it; the ASSERT below makes sure of that.
  const uint32_t supprime = groupes.IdentDeNumero(u.Groupe("Anciens", TypeGenreAutorisation::GA_Admin));
  groupes.SupprimerArticle(groupes.NumeroDeIdent(supprime));
  ASSERT_EQ(groupes.NumeroDeIdent(supprime), 0u);
  TBaseTablesKC b;
  TNetXi* t = b.Instancier("CopieGroupeUtilisateur");
  struct Cas {
    uint32_t original;
    const char* nom;
    uint32_t attendu;
  };
  // Same rule as for users, on a single name: a difference of case is enough to lose the link. The
  // third row's name is right, but its ident no longer leads to a group.
  const Cas cas[] = {
      {profs, "Professeurs", groupes.NumeroDeIdent(profs)}, {profs, "professeurs", 0}, {supprime, "Anciens", 0}};
  for (const Cas& c : cas) {
    TypeNetCopieGroupeUtilisateur f{4, c.original, c.nom};
    TypeCopieGroupeUtilisateur a;
    Intf<IResultat> e;
    t->ConvertirFichierVersXi(&f, &a, kModifCreation, e);
    EXPECT_EQ(a.NoOriginal, c.attendu) << c.nom;
    EXPECT_EQ(Messages(e), "");
  }
  // A user copy names its group copy leniently: an unknown one is none,
  // silently.
  TNetXi* copies = b.Instancier("COPIEUTILISATEUR");
  // The last field, 99, is the ident of a group copy, and b holds none. LireCopie checks that no
  // message comes out of it.
  EXPECT_EQ(LireCopie(*copies, TypeNetCopieUtilisateur{1, 0, "X", "Y", 99}).NoCopieGroupe, 0u);
}

TEST(TablesCopiesUtilisateurs, WithoutUsersBaseEveryOriginalIsAbsent) {
  // Precondition of the test: no users base may remain installed from a previous one, otherwise
  // the zeros below could come from names that disagree.
  ASSERT_EQ(XiUtilisateursOriginaux(), nullptr);
  ASSERT_EQ(XiGroupesOriginaux(), nullptr);
  TBaseTablesKC b;
  TNetXi* t = b.Instancier("COPIEUTILISATEUR");
  EXPECT_EQ(LireCopie(*t, TypeNetCopieUtilisateur{1, 5, "Durand", "Marie", 0}).NoOriginal, 0u);
  // This article claims a link to number 5. With no table to turn the number into an ident, 0 is
  // written, silently or not: the messages are not checked here.
  TypeCopieUtilisateur a{1, 5, "Durand", "Marie", 0};
  TypeNetCopieUtilisateur f;
  Intf<IResultat> e;
  t->ConvertirXiVersFichier(&a, &f, false, 0, e);
  EXPECT_EQ(f.IdentOriginal, 0u);
  TNetXi* g = b.Instancier("CopieGroupeUtilisateur");
  TypeNetCopieGroupeUtilisateur fg{1, 5, "Profs"};
  TypeCopieGroupeUtilisateur ag;
  g->ConvertirFichierVersXi(&fg, &ag, kModifCreation, e);
  EXPECT_EQ(ag.NoOriginal, 0u);
}

TEST(TablesCopiesUtilisateurs, SynchronisationsAfterTheSectionAndForAnEmptyTable) {
  struct Cas {
    const char* tag;
    const std::type_info* classe;
    TypeVersion version;
    const char* synchro;
  };
  // Each row gives the single journal entry expected. The one for users carries the version of the
  // file, here 9.5.0.0.
  const Cas cas[] = {
      {"COPIEUTILISATEUR", &typeid(TXiCopieUtilisateur), {9, 5, 0, 0}, "synchro utilisateurs 9.5.0.0"},
      {"CopieGroupeUtilisateur", &typeid(TXiCopieGroupeUtilisateur), {9, 5, 0, 0}, "synchro groupes"},
      {"PERSONNEL", &typeid(TXiPersonnel), {11, 5, 0, 0}, "synchro personnels 0"},
  };
  for (const Cas& c : cas) {
    // After a section holding articles: the converter alone.
    TBaseTablesKC b(c.version);
    TNetXi* t = b.Instancier(c.tag);
    ASSERT_TRUE(t) << c.tag;
    // The source is built in the default version and one article is put in each of the three
    // tables, so whichever section is written from it is not empty.
    TBaseTablesKC source;
    TypeCopieUtilisateur copie{0, 0, "Durand", "", 0};
    source.Xi->Copies->Creer(copie);
    TypeCopieGroupeUtilisateur groupe{0, 0, "G"};
    source.Xi->CopiesGroupes->Creer(groupe);
    TypePersonnel personnel;
    personnel.Nom = "Petit";
    source.Xi->Personnels->Creer(personnel);
    std::vector<uint8_t> section;
    if (std::string(c.tag) == "COPIEUTILISATEUR") {
      TypeNetCopieUtilisateurAvant10_0_0 ancien{1, 0, "Durand", 0};
      section = SectionDe(std::vector{ancien});
    } else {
      section = EcrireSection(*source.Instancier(c.tag));
    }
    EXPECT_EQ(Messages(LireSection(*t, section)), "") << c.tag;
    // Comparing the whole journal also proves that the synchronisation ran once and that no other
    // one was triggered.
    EXPECT_EQ(b.Journal, std::vector<std::string>{c.synchro}) << c.tag;
    // An empty table: the manager asks for it.
    TBaseTablesKC vide(c.version);
    vide.Instancier(c.tag);
    // No section has been read in this base; with false as second argument the request alone must
    // trigger the same synchronisation as a section does.
    vide.Xi->CreerArticlesInitiaux(c.classe, false);
    EXPECT_EQ(vide.Journal, std::vector<std::string>{c.synchro}) << c.tag;
    // Emptied so that the next check sees the second request alone, which must trigger nothing
    // when its argument is true.
    vide.Journal.clear();
    vide.Xi->CreerArticlesInitiaux(c.classe, true);
    EXPECT_TRUE(vide.Journal.empty()) << c.tag;
  }
}

// --- identities

TEST(TablesAuthentifiants, IndividualFoundInTheTableOfItsConnectionKind) {
  // An individual's ident means something only together with the connection kind, which tells the
  // table to search. One individual is created per kind so that each lookup has a target.
  TBaseTablesKC b;
  const TReferences r = CreerReferences(*b.Xi);
  TypeEleve eleve;
  b.Xi->Eleves->InitialiserArticle(eleve);
  eleve.Nom = "Bernard";
  const uint32_t etudiant = b.Xi->Eleves->Creer(eleve);
  TypePersonnel personnel;
  personnel.Nom = "Petit";
  const uint32_t appariteur = b.Xi->Personnels->Creer(personnel);
  TypePanneauLumineux panneau;
  b.Xi->Panneaux->InitialiserArticle(panneau);
  panneau.Nom = "Hall";
  const uint32_t hall = b.Xi->Panneaux->Creer(panneau);
  TypeResponsable responsable;
  b.Xi->Responsables->InitialiserArticle(responsable);
  // Same name as the student on purpose of the lookup: the file structure carries an ident and a
  // kind, so names play no part in it.
  responsable.Nom = "Bernard";
  const uint32_t parent = b.Xi->Responsables->Creer(responsable);
  struct Cas {
    TypeGenreConnexion genre;
    TXiClientServeur_* table;
    uint32_t numero;
  };
  // Teacher and room share the resources table: two kinds may lead to the same one.
  const Cas cas[] = {
      {TypeGenreConnexion::GConnex_Eleve, b.Xi->Eleves, etudiant},
      {TypeGenreConnexion::GConnex_Personnel, b.Xi->Personnels, appariteur},
      {TypeGenreConnexion::GConnex_Professeur, b.Xi->Ressources, r.Prof},
      {TypeGenreConnexion::GConnex_Salle, b.Xi->Ressources, r.Salle},  // a room among the resources
      {TypeGenreConnexion::GConnex_PanneauLumineux, b.Xi->Panneaux, hall},
      {TypeGenreConnexion::GConnex_Responsable, b.Xi->Responsables, parent},
  };
  TNetXi* t = b.Instancier("AUTHENTIFIANT");
  ASSERT_TRUE(t);
  for (const Cas& c : cas) {
    TypeNetAuthentifiant f;
    f.Ident = 1;
    f.IdentIndividu = c.table->IdentDeNumero(c.numero);
    f.GenreConnexion = static_cast<uint8_t>(c.genre);
    TypeAuthentifiant a;
    Intf<IResultat> e;
    t->ConvertirFichierVersXi(&f, &a, kModifCreation, e);
    EXPECT_EQ(Messages(e), "") << static_cast<int>(c.genre);
    EXPECT_EQ(a.NumeroIndividu, c.numero) << static_cast<int>(c.genre);
    EXPECT_EQ(a.GenreConnexion, c.genre);
    // A fresh structure is written from the article just read, so the ident must come back from
    // the number and the kind.
    TypeNetAuthentifiant ecrit;
    t->ConvertirXiVersFichier(&a, &ecrit, false, 0, e);
    EXPECT_EQ(ecrit.IdentIndividu, f.IdentIndividu);
    EXPECT_EQ(Messages(e), "");
  }
  // An individual that cannot be found is reported, the identity kept
  // without one.
  TypeNetAuthentifiant perdu;
  perdu.IdentIndividu = 999;
  perdu.GenreConnexion = static_cast<uint8_t>(TypeGenreConnexion::GConnex_Eleve);
  TypeAuthentifiant a;
  Intf<IResultat> e;
  t->ConvertirFichierVersXi(&perdu, &a, kModifCreation, e);
  // The conversion does not fail as a whole: the number falls to 0 and the message quotes the
  // ident that was sought.
  EXPECT_EQ(a.NumeroIndividu, 0u);
  EXPECT_NE(Messages(e).find("IDENT = 999"), std::string::npos) << Messages(e);
}

TEST(TablesAuthentifiants, UnknownConnectionKindReadAndWrittenWithItsMessage) {
  TBaseTablesKC b;
  // The references are created so that ident 1 does exist; the 0 expected below then comes from
  // the kind, not from a missing individual.
  CreerReferences(*b.Xi);
  TNetXi* t = b.Instancier("AUTHENTIFIANT");
  TypeNetAuthentifiant f;
  f.Ident = 3;
  f.IdentIndividu = 1;  // the teacher's ident: never looked up for this kind
  f.GenreConnexion = 9;
  f.Login.SetValeurEnClair("inconnu");
  const std::string rapport = Messages(LireSection(*t, SectionDe(std::vector{f})));
  EXPECT_NE(rapport.find(kGenreConnexionNonPrisEnCharge), std::string::npos) << rapport;
  ASSERT_EQ(b.Xi->Authentifiants->GetNbArticles(), 1u);
  // Found by ident 3, so the article kept its own ident from the file although its kind is
  // unknown.
  const TypeAuthentifiant& lu = *b.Xi->Authentifiants->Donnees(b.Xi->Authentifiants->NumeroDeIdent(3));
  EXPECT_EQ(lu.NumeroIndividu, 0u);
  // The raw value 9 stays in the enumeration field, which is what allows it to be written again
  // unchanged.
  EXPECT_EQ(static_cast<int>(lu.GenreConnexion), 9);
  // Written: the kind kept, no individual, the same message.
  Intf<IResultat> erreurs;
  const std::vector<uint8_t> section = EcrireSection(*t, &erreurs);
  EXPECT_NE(Messages(erreurs).find(kGenreConnexionNonPrisEnCharge), std::string::npos);
  TBaseTablesKC relue;
  TNetXi* tr = relue.Instancier("AUTHENTIFIANT");
  // The messages are ignored this time, having been checked on the first reading; what matters is
  // that 9 survived the writing.
  LireSection(*tr, section);
  ASSERT_EQ(relue.Xi->Authentifiants->GetNbArticles(), 1u);
  EXPECT_EQ(
      static_cast<int>(relue.Xi->Authentifiants->Donnees(relue.Xi->Authentifiants->NumeroDeIdent(3))->GenreConnexion),
      9);
}

TEST(TablesAuthentifiants, ScrambledValuesUnchangedByARoundTrip) {
  TBaseTablesKC b;
  const TReferences r = CreerReferences(*b.Xi);
  TypeAuthentifiant a;
  a.NumeroIndividu = r.Prof;
  a.GenreConnexion = TypeGenreConnexion::GConnex_Professeur;
  a.Login.SetValeurEnClair("mdurand");
  a.MotDePasse.SetValeurEnClair("s3cret!");
  uint8_t md5[16];
  // Sixteen different bytes, from 0 to 15 * 17 = 255, the largest a byte can hold: one lost or
  // moved would show in the comparison.
  for (uint8_t i = 0; i < 16; ++i) md5[i] = static_cast<uint8_t>(i * 17);
  a.MD5MotDePasse = TypeEmpreinteMD5::DepuisOctets(md5);
  a.GenreModifMDP = TypeModificationMotDePasse::TMMDP_Utilisateur;
  a.DateModifMDP = EncodeDate(2025, 10, 1);
  b.Xi->Authentifiants->Creer(a);
  const std::vector<uint8_t> section = EcrireSection(*b.Instancier("AUTHENTIFIANT"));
  TBaseTablesKC relue;
  // The same references are needed in the second base, or the teacher's ident would not be found
  // and the reading would report it.
  CreerReferences(*relue.Xi);
  TNetXi* t = relue.Instancier("AUTHENTIFIANT");
  EXPECT_EQ(Messages(LireSection(*t, section)), "");
  ASSERT_EQ(relue.Xi->Authentifiants->GetNbArticles(), 1u);
  const TypeAuthentifiant& lu = *relue.Xi->Authentifiants->Donnees(NumerosDe(*relue.Xi->Authentifiants)[0]);
  // The scrambled forms are compared, not the clear texts, so that a value scrambled anew on the
  // way would not go unnoticed.
  EXPECT_EQ(lu.Login.FValeurChiffree, a.Login.FValeurChiffree);
  EXPECT_EQ(lu.Login.FModeComparaison, a.Login.FModeComparaison);
  EXPECT_EQ(lu.MotDePasse.FValeurChiffree, a.MotDePasse.FValeurChiffree);
  EXPECT_EQ(lu.MD5MotDePasse.Octets(), a.MD5MotDePasse.Octets());
  EXPECT_EQ(lu.GenreModifMDP, a.GenreModifMDP);
  // Writing the reread base must give the same bytes, which also covers what is not compared field
  // by field, such as DateModifMDP.
  EXPECT_EQ(EcrireSection(*t), section);
}

// --- online service

TEST(TablesParvanel, ExportLeavesNoClearPassword) {
  TBaseTablesKC b({}, false);
  auto* t = static_cast<TNetParvanel*>(b.Instancier("PARVANEL"));
  ASSERT_TRUE(t);
  std::map<std::string, TStructureTable*> structures;
  TStructureTable s;
  // The structure must be declared first: it creates the columns that RemplirStructureSQL then
  // fills.
  ASSERT_TRUE(t->DeclarerStructureSQL(structures, s));
  TypeNetParvanel f;
  f.Ident = 4;
  f.Email = "compte@exemple.fr";
  f.MotDePasse.SetValeurEnClair("secret du compte");
  f.Guid = "{0B1C}";
  f.Etat = TypeEtatParvanel::EPV_DemandeModification;
  t->RemplirStructureSQL(s, &f);
  ASSERT_NE(s.GetChampDepuisNom("MOTDEPASSE"), nullptr);
  // The column stays in the export, holding an empty SQL text. Texts are quoted, as the e-mail
  // address below, whereas the state is written as a bare number.
  EXPECT_EQ(s.GetChampDepuisNom("MOTDEPASSE")->GetValeur(), "''");
  EXPECT_EQ(s.GetChampDepuisNom("ETAT")->GetValeur(), "3");
  EXPECT_EQ(s.GetChampDepuisNom("EMAIL")->GetValeur(), "'compte@exemple.fr'");
  // Every column is searched, in case the password ended up in another one. The word "secret"
  // occurs in no other field of f, so a match could come only from it.
  for (auto& champ : s.FChamps) EXPECT_EQ(champ->GetValeur().find("secret"), std::string::npos) << champ->FNom;
}

}  // namespace essai_netbase_tables_tables_utilisateurs
