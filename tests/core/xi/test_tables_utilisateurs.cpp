/*
 * Tests the tables of a users base: accounts, users, groups, data servers, secondary servers, and
 * the assignments that join a server, a group and a user. TBaseUti creates the tables together,
 * and its helpers return the number of each new article for use in later calls. The tests go from
 * rules within one table to rights worked out across several, then to transactions and the copy of
 * one base into another. A number identifies an article within its own base, while the ident is
 * what synchronised articles have in common.
 */
#include "core/xi/TablesUtilisateurs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/ClientHttp.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_xi_tables_utilisateurs {

using namespace kc;

namespace {

// The six tables of one users base, with their references declared.
struct TBaseUti {
  // These pointers are owned here and released by the destructor. Members are initialised in the
  // order of declaration, so a table must stay below those passed to its constructor: parvanel
  // above utilisateurs, serveurs above secondaires.
  TXiParvanel* parvanel = new TXiParvanel();
  TXiUtilisateur* utilisateurs = new TXiUtilisateur(parvanel);
  TXiGroupeUtilisateurs* groupes = new TXiGroupeUtilisateurs(parvanel);
  TXiServeurDonnees* serveurs = new TXiServeurDonnees();
  TXiServeurSecondaire* secondaires = new TXiServeurSecondaire(serveurs);
  TXiAffectationUtilisateur* affectations = new TXiAffectationUtilisateur(groupes, serveurs, utilisateurs);

  TBaseUti() {
    // Runs in the constructor's body, when the six tables have all been created and can be
    // referred to.
    for (TXiClientServeur_* t : Tables()) t->DeclarerReferencements();
  }
  ~TBaseUti() {
    // Kept in a variable because Tables() returns a new vector at each call, and both reverse
    // iterators must come from the same one. Going backwards frees affectations before the groups,
    // servers and users it was built on.
    auto t = Tables();
    for (auto it = t.rbegin(); it != t.rend(); ++it) (*it)->Free();
  }
  // The order has a meaning: a table comes after those it was constructed from, which the
  // destructor relies on.
  std::vector<TXiClientServeur_*> Tables() const {
    return {parvanel, utilisateurs, groupes, serveurs, secondaires, affectations};
  }
  // The synchronisation of the users base: three passes over the six tables.
  void SynchroniserDepuis(TBaseUti& s) {
    // Marking covers the six tables before any copy starts. Whatever still carries the mark after
    // the copies has no counterpart in s, and the last pass removes it.
    parvanel->MarquerNonSynchronises();
    utilisateurs->MarquerNonSynchronises();
    groupes->MarquerNonSynchronises();
    serveurs->MarquerNonSynchronises();
    secondaires->MarquerNonSynchronises();
    affectations->MarquerNonSynchronises();
    // The tables referred to are copied before those that refer to them, with affectations last.
    // The target of a reference is then already here when the reference is turned into a number of
    // this base.
    parvanel->SynchroniserDepuis(*s.parvanel);
    utilisateurs->SynchroniserDepuis(*s.utilisateurs);
    groupes->SynchroniserDepuis(*s.groupes);
    serveurs->SynchroniserDepuis(*s.serveurs);
    secondaires->SynchroniserDepuis(*s.secondaires);
    affectations->SynchroniserDepuis(*s.affectations);
    // Deletion waits until the last table is copied; earlier, an article could go while references
    // not yet brought up to date still named it.
    parvanel->SupprimerNonSynchronises();
    utilisateurs->SupprimerNonSynchronises();
    groupes->SupprimerNonSynchronises();
    serveurs->SupprimerNonSynchronises();
    secondaires->SupprimerNonSynchronises();
    affectations->SupprimerNonSynchronises();
  }

  uint32_t Compte(const std::string& email) {
    TypeParvanel p;
    // The defaults must be set before the helper's own values: InitialiserArticle overwrites what
    // the record held, as DefautsDesNouveauxArticles shows with AdminPotentiel.
    parvanel->InitialiserArticle(p);
    p.Email = email;
    return parvanel->Creer(p);
  }
  // A compte of 0 ties the user to no account.
  uint32_t Utilisateur(const std::string& login, const std::string& nom, TypeGenreUtilisateur genre,
                       uint32_t compte = 0) {
    TypeUtilisateur u;
    utilisateurs->InitialiserArticle(u);
    u.LoginUtilisateur.SetValeurEnClair(login);
    u.Nom = nom;
    u.GenreUtilisateur = genre;
    u.NumeroParvanel = compte;
    return utilisateurs->Creer(u);
  }
  uint32_t Groupe(const std::string& nom, TypeGenreAutorisation a, uint32_t compte = 0) {
    TypeGroupeUtilisateurs g;
    groupes->InitialiserArticle(g);
    g.Nom = nom;
    g.Autorisations = a;
    g.NumeroParvanel = compte;
    return groupes->Creer(g);
  }
  // The GUID is made from the system name, so two calls with the same nomSysteme repeat both
  // values. An empty nomPublie may be repeated, a filled one may not.
  uint32_t Serveur(const std::string& nomSysteme, const std::string& nomPublie = {}) {
    TypeServeurDonnees s;
    serveurs->InitialiserArticle(s);
    s.GUID = "{" + nomSysteme + "}";
    s.NomSysteme = nomSysteme;
    s.NomPublie = nomPublie;
    return serveurs->Creer(s);
  }
  // The order is server, group, user. All three are plain uint32_t, so swapped arguments would
  // compile without a word.
  uint32_t Affecter(uint32_t serveur, uint32_t groupe, uint32_t utilisateur) {
    TypeAffectationUtilisateur a;
    affectations->InitialiserArticle(a);
    a.NumeroServeurDonnees = serveur;
    a.NumeroGroupeUtilisateurs = groupe;
    a.NumeroUtilisateur = utilisateur;
    return affectations->Creer(a);
  }
};

// Builds the login to search for with a mode of its own. The searches below show 1 accepting
// another case, 2 accepting accents, and 3 accepting both.
TypeLoginChiffre Login(const std::string& texte, uint32_t mode) {
  TypeLoginChiffre l;
  l.SetValeurEnClair(texte);
  l.FModeComparaison = mode;
  return l;
}

TEST(TablesUtilisateurs, DefautsDesNouveauxArticles) {
  TBaseUti b;
  TypeUtilisateur u;
  // Set to the opposite of the default, so that the true checked below must come from
  // InitialiserArticle.
  u.AdminPotentiel = false;
  b.utilisateurs->InitialiserArticle(u);
  EXPECT_EQ(u.LoginUtilisateur.GetValeurEnClair(), "");
  EXPECT_EQ(u.LoginUtilisateur.FModeComparaison, 1u);
  EXPECT_EQ(u.MotDePasse.GetValeurEnClair(), "");
  EXPECT_EQ(u.MotDePasse.FModeComparaison, 0u);
  EXPECT_TRUE(u.AdminPotentiel);
  EXPECT_EQ(u.GenreUtilisateur, TypeGenreUtilisateur::GU_Standard);
  EXPECT_TRUE(u.Synchronise);

  TypeGroupeUtilisateurs g;
  b.groupes->InitialiserArticle(g);
  EXPECT_EQ(g.Autorisations, TypeGenreAutorisation::GA_Modif);
  EXPECT_FALSE(g.DeconnexionAuto);
  EXPECT_EQ(g.DelaiDeconnexion, 7200u);
  EXPECT_TRUE(g.Synchronise);
}

// The login index ignores case and accents, whatever the records' modes.
TEST(TablesUtilisateurs, LoginsQuiNeDifferentQueParCasseOuAccents) {
  const struct {
    const char* premier;
    const char* second;
  } cas[] = {{"Dupont", "dupont"}, {"Élodie", "elodie"}, {"élodie", "ELODIE"}};
  for (const auto& c : cas) {
    // Each pair gets a new base, otherwise the "Élodie" of the second pair would make the first
    // creation of the third one fail.
    TBaseUti b;
    uint32_t n = b.Utilisateur(c.premier, "A", TypeGenreUtilisateur::GU_Standard);
    ASSERT_NE(n, 0u);
    EXPECT_THROW(b.Utilisateur(c.second, "B", TypeGenreUtilisateur::GU_Standard), EExceptionCreationImpossible)
        << c.premier << " / " << c.second;
    // The refused creation must leave nothing behind, so the table still holds one article.
    EXPECT_EQ(b.utilisateurs->GetNbArticles(), 1u);
    // A distinct login is accepted.
    EXPECT_NE(b.Utilisateur(std::string(c.second) + "2", "B", TypeGenreUtilisateur::GU_Standard), 0u);
  }
}

TEST(TablesUtilisateurs, ChercherNumeroParLoginSelonLeMode) {
  TBaseUti b;
  uint32_t elodie = b.Utilisateur("elodie", "Martin", TypeGenreUtilisateur::GU_Standard);
  const struct {
    const char* login;
    uint32_t mode;
    bool trouve;
  } cas[] = {
      {"elodie", 0, true},  {"Elodie", 1, true},  {"Élodie", 1, false}, {"Élodie", 3, true},
      {"ÉLODIE", 3, true}, {"Elodie", 0, true},   {"élodie", 2, true},  {"autre", 3, false},
  };
  // An unsuccessful search gives 0, which is not the number of any article. "Elodie" is found even
  // in mode 0; the stored login itself has mode 1, the default for new users.
  for (const auto& c : cas)
    EXPECT_EQ(b.utilisateurs->ChercherNumeroParLogin(Login(c.login, c.mode)), c.trouve ? elodie : 0u)
        << c.login << " mode " << c.mode;
}

TEST(TablesUtilisateurs, NomsPubliesVidesOuUniques) {
  TBaseUti b;
  EXPECT_NE(b.Serveur("S1"), 0u);
  EXPECT_NE(b.Serveur("S2"), 0u);  // two empty published names coexist
  uint32_t s3 = b.Serveur("S3", "Lycée");
  EXPECT_NE(s3, 0u);
  // S4 is new as a system name, so the refusal comes from the published name alone.
  EXPECT_THROW(b.Serveur("S4", "Lycée"), EExceptionCreationImpossible);
  EXPECT_THROW(b.Serveur("S1"), EExceptionCreationImpossible);  // same system name
  EXPECT_EQ(b.serveurs->ChercherNumeroParNomSysteme("S3"), s3);
  EXPECT_EQ(b.serveurs->ChercherNumeroParNomSysteme("S9"), 0u);
}

TEST(TablesUtilisateurs, UrlEcoute) {
  TypeParametresPublication p;
  p.PortTcpEcoute = "80";
  EXPECT_EQ(TXiServeurDonnees::GetUrlEcoute(p), "http://+:80/");
  p.AdresseIPEcoute = "0.0.0.0";
  EXPECT_EQ(TXiServeurDonnees::GetUrlEcoute(p), "http://+:80/");
  p.Chiffre = true;
  p.AdresseIPEcoute = "192.168.1.5";
  p.PortTcpEcoute = "8443";
  p.Racine = "kc";
  // Chiffre changes the scheme to https, a precise address replaces the "+", and the root "kc" is
  // placed between slashes.
  EXPECT_EQ(TXiServeurDonnees::GetUrlEcoute(p), "https://192.168.1.5:8443/kc/");
  // With no port the colon stays with nothing after it: the function formats the settings without
  // rejecting them.
  EXPECT_EQ(TXiServeurDonnees::GetUrlEcoute(TypeParametresPublication{}), "http://+:/");
}

TEST(TablesUtilisateurs, AdresseMachine) {
  TypeParametresPublication p;
  // Without a machine name the result is an empty text, not a URL with an empty host.
  EXPECT_EQ(TXiServeurDonnees::GetAdresseMachine(p), "");
  p.NomMachineLocal = "Serveur-KC";
  p.PortTcpEcoute = "8080";
  p.Racine = "kc";
  // The machine name is put in lower case, and the root gets its slashes as in GetUrlEcoute.
  EXPECT_EQ(TXiServeurDonnees::GetAdresseMachine(p), "http://serveur-kc:8080/kc/");
  p.Chiffre = true;
  p.Racine.clear();
  p.PortTcpEcoute = "pas-un-service-connu";  // unreadable port: 80
  EXPECT_EQ(TXiServeurDonnees::GetAdresseMachine(p), "https://serveur-kc:80/");
  // While AdressePublique is empty, the machine's address serves as the public one. Once filled,
  // it is returned as it stands.
  EXPECT_EQ(TXiServeurDonnees::GetAdressePublique(p), "https://serveur-kc:80/");
  p.AdressePublique = "https://edt.exemple.fr/";
  EXPECT_EQ(TXiServeurDonnees::GetAdressePublique(p), "https://edt.exemple.fr/");
  // A host name cannot contain a space, so building the address throws instead of returning a text
  // that cannot be used.
  p.NomMachineLocal = "hote invalide";
  EXPECT_THROW(TXiServeurDonnees::GetAdresseMachine(p), platform::EErreurHttp);
}

// The supervisor, the guest, an "Administration" group, another group and
// two data servers.
struct Droits : ::testing::Test {
  // GoogleTest creates a new fixture for each TEST_F, so a test may change this base without
  // affecting the others.
  TBaseUti b;
  uint32_t superviseur, invite, alice, bob, sansServeur;
  uint32_t admin, profs, s1, s2;
  void SetUp() override {
    superviseur = b.Utilisateur("NDT", "Superviseur", TypeGenreUtilisateur::GU_SuperUtilisateur);
    invite = b.Utilisateur("INV", "Invité", TypeGenreUtilisateur::GU_Invite);
    alice = b.Utilisateur("alice", "Alice", TypeGenreUtilisateur::GU_Standard);
    bob = b.Utilisateur("bob", "Bob", TypeGenreUtilisateur::GU_Standard);
    sansServeur = b.Utilisateur("carole", "Carole", TypeGenreUtilisateur::GU_Standard);
    // The two special roles are recognised by these reserved numbers. Protection is a separate
    // step: ProtegerNumero is what makes PeutModifierArticle and PeutSupprimerArticle answer
    // false.
    b.utilisateurs->NumeroSuperviseur = superviseur;
    b.utilisateurs->NumeroInvite = invite;
    b.utilisateurs->ProtegerNumero(superviseur);
    b.utilisateurs->ProtegerNumero(invite);
    admin = b.Groupe("Administration", TypeGenreAutorisation::GA_Admin);
    b.groupes->NumeroGroupeAdministration = admin;
    b.groupes->ProtegerNumero(admin);
    profs = b.Groupe("Professeurs", TypeGenreAutorisation::GA_ModifRestreinte);
    s1 = b.Serveur("S1", "Collège");
    s2 = b.Serveur("S2", "Lycée");
    // Alice has restricted rights on S1 and administers S2, Bob has S1 alone and Carole nothing.
    // The supervisor and the guest get no assignment, so what they obtain comes from their role.
    b.Affecter(s1, profs, alice);
    b.Affecter(s2, admin, alice);
    b.Affecter(s1, profs, bob);
  }
};

TEST_F(Droits, AccesseursParUtilisateurEtServeur) {
  const uint32_t inconnu = 99;
  const struct {
    // Pointers to members of the fixture: a case names a user and a server, and this->*c.u reads
    // the number SetUp stored there.
    uint32_t Droits::*u;
    uint32_t Droits::*s;
    uint32_t groupe;  // 0: none; 1: admin; 2: profs
    TypeGenreAutorisation autorisations;
    bool adminServeur, acces;
  } cas[] = {
      {&Droits::superviseur, &Droits::s1, 1, TypeGenreAutorisation::GA_Admin, true, true},
      {&Droits::superviseur, &Droits::s2, 1, TypeGenreAutorisation::GA_Admin, true, true},
      {&Droits::invite, &Droits::s1, 0, TypeGenreAutorisation::GA_Consult, false, true},
      {&Droits::alice, &Droits::s1, 2, TypeGenreAutorisation::GA_ModifRestreinte, false, true},
      {&Droits::alice, &Droits::s2, 1, TypeGenreAutorisation::GA_Admin, true, true},
      {&Droits::bob, &Droits::s2, 0, TypeGenreAutorisation::GA_Consult, false, false},
      {&Droits::sansServeur, &Droits::s1, 0, TypeGenreAutorisation::GA_Consult, false, false},
  };
  for (const auto& c : cas) {
    uint32_t u = this->*c.u, s = this->*c.s;
    uint32_t groupe = c.groupe == 1 ? admin : c.groupe == 2 ? profs : 0;
    EXPECT_EQ(b.affectations->GetNumeroGroupe(u, s), groupe) << u << "/" << s;
    // Rights and access are separate answers. Bob has no assignment on S2 and still gets
    // GA_Consult, the same value as the guest, but the guest has access and Bob does not. A caller
    // that looked at the rights alone would let Bob in.
    EXPECT_EQ(b.affectations->GetAutorisationsUtilisateur(u, s), c.autorisations) << u << "/" << s;
    EXPECT_EQ(b.affectations->EstAdministrateurServeur(u, s), c.adminServeur) << u << "/" << s;
    EXPECT_EQ(b.affectations->AAccesAuServeur(u, s), c.acces) << u << "/" << s;
  }
  EXPECT_EQ(b.affectations->GetAutorisationsUtilisateur(inconnu, s1), TypeGenreAutorisation::GA_Consult);
  // The supervisor's access covers existing servers only: 99 is no server, so the answer is false
  // even for that user.
  EXPECT_FALSE(b.affectations->AAccesAuServeur(superviseur, 99));
  EXPECT_FALSE(b.affectations->AAccesAuServeur(inconnu, s1));

  EXPECT_TRUE(b.affectations->EstAdministrateurSurUnServeur(superviseur));
  // One server is enough: Alice administers S2 but not S1.
  EXPECT_TRUE(b.affectations->EstAdministrateurSurUnServeur(alice));
  EXPECT_FALSE(b.affectations->EstAdministrateurSurUnServeur(bob));
  EXPECT_TRUE(b.affectations->UtilisateurAffecte(superviseur));
  EXPECT_TRUE(b.affectations->UtilisateurAffecte(bob));
  EXPECT_FALSE(b.affectations->UtilisateurAffecte(sansServeur));
  EXPECT_FALSE(b.affectations->UtilisateurAffecte(inconnu));

  EXPECT_EQ(b.affectations->ListeUtilisateursGroupeSurServeur(profs, s1), (std::vector<uint32_t>{alice, bob}));
  // Alice is assigned on S2 through the administration group, so the teachers' group has nobody
  // there.
  EXPECT_TRUE(b.affectations->ListeUtilisateursGroupeSurServeur(profs, s2).empty());
  EXPECT_EQ(b.affectations->ListeAffectationsGroupe(profs).size(), 2u);
  EXPECT_FALSE(b.affectations->GroupeSansAffectation(admin));
  EXPECT_TRUE(b.affectations->GroupeSansAffectation(b.Groupe("Vide", TypeGenreAutorisation::GA_Consult)));
  EXPECT_NE(b.affectations->ChercherAffectation(s1, bob), 0u);
  EXPECT_EQ(b.affectations->ChercherAffectation(s2, bob), 0u);
  TypeGroupeUtilisateurs g;
  // Gives two results: the group's number is returned and its record is copied into g.
  EXPECT_EQ(b.affectations->GetGroupe(alice, s2, g), admin);
  EXPECT_EQ(g.Nom, "Administration");

  EXPECT_EQ(b.groupes->ChercherNumeroParNom("professeurs"), profs);
  // The administration group answers true and the teachers' group, with restricted modification,
  // false. A number without a group throws, unlike the user queries above, which fall back to a
  // default answer.
  EXPECT_TRUE(b.groupes->EstSansAutorisation(admin));
  EXPECT_FALSE(b.groupes->EstSansAutorisation(profs));
  EXPECT_THROW(b.groupes->EstSansAutorisation(inconnu), EExceptionArticleInexistant);
}

TEST_F(Droits, SansGroupeAdministrationLeSuperviseurConsulte) {
  // The group still exists with GA_Admin, yet clearing this number drops the supervisor to
  // GA_Consult. The supervisor's rights thus pass through the reserved number and not through the
  // kind of user.
  b.groupes->NumeroGroupeAdministration = 0;
  EXPECT_EQ(b.affectations->GetAutorisationsUtilisateur(superviseur, s1), TypeGenreAutorisation::GA_Consult);
}

TEST_F(Droits, ArticlesProtegesEtReserves) {
  for (uint32_t n : {superviseur, invite}) {
    EXPECT_FALSE(b.utilisateurs->PeutModifierArticle(n));
    EXPECT_FALSE(b.utilisateurs->PeutSupprimerArticle(n));
  }
  EXPECT_TRUE(b.utilisateurs->PeutModifierArticle(alice));
  EXPECT_TRUE(b.utilisateurs->PeutSupprimerArticle(alice));
  EXPECT_FALSE(b.groupes->PeutModifierArticle(admin));
  EXPECT_FALSE(b.groupes->PeutSupprimerArticle(admin));
  // The answer does not count references: the group may be deleted although two assignments name
  // it.
  EXPECT_TRUE(b.groupes->PeutSupprimerArticle(profs));

  // This reservation prevents deletion but still allows changes, whereas a protected number
  // refuses both.
  b.serveurs->NumeroServeurMono = s1;
  EXPECT_FALSE(b.serveurs->PeutSupprimerArticle(s1));
  EXPECT_TRUE(b.serveurs->PeutModifierArticle(s1));
  EXPECT_TRUE(b.serveurs->PeutSupprimerArticle(s2));

  EXPECT_TRUE(b.utilisateurs->EstAdminPotentiel(alice));
  EXPECT_FALSE(b.utilisateurs->EstAdminPotentiel(99));
  EXPECT_EQ(b.utilisateurs->GetNomComplet(99), "");
  EXPECT_EQ(b.utilisateurs->GetNomComplet(alice), "Alice");
  // Works on a copy of the record; the table changes when Modifier is given that copy.
  TypeUtilisateur u = *b.utilisateurs->Donnees(bob);
  u.Civilite = "M.";
  u.Prenom = "Jean";
  b.utilisateurs->Modifier(bob, u);
  // The parts are civility, name and first name, joined by spaces. Empty ones leave no gap, as
  // Alice's name alone shows above.
  EXPECT_EQ(b.utilisateurs->GetNomComplet(bob), "M. Bob Jean");
  u.Nom.clear();
  u.Prenom.clear();
  b.utilisateurs->Modifier(bob, u);
  // With both names empty the login takes their place, and the civility "M.", still in the record,
  // is not shown.
  EXPECT_EQ(b.utilisateurs->GetNomComplet(bob), "bob");
  TypeLoginChiffre l;
  b.utilisateurs->GetLogin(alice, l);
  EXPECT_EQ(l.GetValeurEnClair(), "alice");
  b.utilisateurs->GetLoginParIdent(b.utilisateurs->IdentDeNumero(bob), l);
  EXPECT_EQ(l.GetValeurEnClair(), "bob");
  // The variable still holds "bob" from the previous call, so an unknown number must clear it and
  // not leave it untouched.
  b.utilisateurs->GetLogin(99, l);
  EXPECT_EQ(l.GetValeurEnClair(), "");

  // Emptying a table must also forget its reserved and protected numbers: numbers are given again,
  // and a later article could otherwise inherit a role or a protection.
  b.utilisateurs->Vider();
  b.groupes->Vider();
  b.serveurs->Vider();
  EXPECT_EQ(b.utilisateurs->NumeroSuperviseur, 0u);
  EXPECT_EQ(b.utilisateurs->NumeroInvite, 0u);
  EXPECT_EQ(b.utilisateurs->Proteges().Count(), 0);
  EXPECT_EQ(b.groupes->NumeroGroupeAdministration, 0u);
  EXPECT_EQ(b.serveurs->NumeroServeurMono, 0u);
}

// A rolled-back level gives back the reserved numbers and the protected set
// as they were when it opened.
TEST(TablesUtilisateurs, LesNumerosReservesSuiventLesTransactions) {
  TBaseUti b;
  // Transactions belong to a table, not to the base, so each of the three tables changed here
  // opens and cancels its own.
  b.utilisateurs->DebuterTransaction();
  b.groupes->DebuterTransaction();
  b.serveurs->DebuterTransaction();
  uint32_t s = b.Utilisateur("NDT", "Superviseur", TypeGenreUtilisateur::GU_SuperUtilisateur);
  b.utilisateurs->NumeroSuperviseur = s;
  b.utilisateurs->ProtegerNumero(s);
  uint32_t g = b.Groupe("Administration", TypeGenreAutorisation::GA_Admin);
  b.groupes->NumeroGroupeAdministration = g;
  b.serveurs->ModeMonoServeur = true;
  b.serveurs->NumeroServeurMono = b.Serveur("MonoServeur");
  b.utilisateurs->AnnulerTransaction();
  b.groupes->AnnulerTransaction();
  b.serveurs->AnnulerTransaction();
  EXPECT_EQ(b.utilisateurs->GetNbArticles(), 0u);
  EXPECT_EQ(b.utilisateurs->NumeroSuperviseur, 0u);
  // The user is gone but s keeps the old number. Left in the protected set, it would protect the
  // next user to receive that number.
  EXPECT_FALSE(b.utilisateurs->Proteges().Contains(s));
  EXPECT_EQ(b.groupes->NumeroGroupeAdministration, 0u);
  EXPECT_EQ(b.serveurs->NumeroServeurMono, 0u);

  // A committed level keeps them.
  b.utilisateurs->DebuterTransaction();
  // The first user disappeared with the rollback, so the supervisor is created again and s takes
  // the new number.
  s = b.Utilisateur("NDT", "Superviseur", TypeGenreUtilisateur::GU_SuperUtilisateur);
  b.utilisateurs->NumeroSuperviseur = s;
  b.utilisateurs->ProtegerNumero(s);
  b.utilisateurs->ValiderTransaction();
  EXPECT_EQ(b.utilisateurs->NumeroSuperviseur, s);
  EXPECT_TRUE(b.utilisateurs->Proteges().Contains(s));
}

// Collects idents rather than numbers, because the same article can have a different number in
// each base. The set also makes the order of the articles irrelevant.
template <class T>
std::set<uint32_t> Idents(TXiTableUtilisateurs<T>& t) {
  std::set<uint32_t> r;
  for (uint32_t n : t.GetNumerosArticles()) r.insert(t.IdentDeNumero(n));
  return r;
}

// After the three passes a base holds exactly the other's articles (same
// idents), its references renumbered, the groups' link to the online
// service included, and its ident counters above every ident it holds.
TEST(TablesUtilisateurs, SynchronisationDepuisUneAutreBase) {
  TBaseUti source;
  // Two accounts are created only to be deleted, so that the ones kept have idents 3 and 4. The
  // target can then hold them under other numbers.
  uint32_t perdu = source.Compte("perdu@exemple.fr");
  uint32_t perdu2 = source.Compte("perdu2@exemple.fr");
  uint32_t c1 = source.Compte("un@exemple.fr");   // ident 3
  uint32_t c2 = source.Compte("deux@exemple.fr");  // ident 4, number 4
  source.parvanel->SupprimerArticle(perdu);
  source.parvanel->SupprimerArticle(perdu2);
  // Takes ident 1 and then goes, so the target's "ALICE", the first user there, matches no user of
  // the source.
  uint32_t uPerdu = source.Utilisateur("perdu", "Perdu", TypeGenreUtilisateur::GU_Standard);
  // Alice refers to the second account and Bob to the first. The crossing would reveal references
  // matched by rank instead of by ident.
  uint32_t u1 = source.Utilisateur("alice", "Alice", TypeGenreUtilisateur::GU_Standard, c2);
  uint32_t u2 = source.Utilisateur("bob", "Bob", TypeGenreUtilisateur::GU_Standard, c1);
  source.utilisateurs->SupprimerArticle(uPerdu);
  uint32_t g1 = source.Groupe("Profs", TypeGenreAutorisation::GA_Modif, c2);
  uint32_t s1 = source.Serveur("S1", "Collège");
  TypeServeurSecondaire sec;
  source.secondaires->InitialiserArticle(sec);
  sec.GUID = "{SEC}";
  sec.NumeroServeurDonnees = s1;
  source.secondaires->Creer(sec);
  source.Affecter(s1, g1, u2);
  source.Affecter(s1, g1, u1);

  TBaseUti cible;
  // An article with an ident of the source, with other values, and one that
  // the source does not have.
  cible.Compte("ancien@exemple.fr");
  cible.Compte("autre@exemple.fr");
  // The third account has ident 3, as c1 has in the source, so the copy must replace its values.
  // The first one, ident 1, has no counterpart and must go.
  cible.Compte("encore@exemple.fr");
  cible.parvanel->SupprimerArticle(2);  // ident 4 will take number 2
  // A user the source deleted, whose login the source gave since to a new
  // user (same key in mode 3).
  cible.Utilisateur("ALICE", "Zoé", TypeGenreUtilisateur::GU_Standard);
  // Has ident 1 like the source's S1, so this article must become S1 and not be deleted.
  cible.Serveur("S0");

  // The old "ALICE" would keep its login until the third pass, while the new user arrives in the
  // second. The copy must therefore cope with a holder the source does not have; a holder it does
  // have leads to the refusal tested at the end.
  cible.SynchroniserDepuis(source);

  EXPECT_EQ(Idents(*cible.parvanel), Idents(*source.parvanel));
  EXPECT_EQ(Idents(*cible.utilisateurs), Idents(*source.utilisateurs));
  EXPECT_EQ(Idents(*cible.groupes), Idents(*source.groupes));
  EXPECT_EQ(Idents(*cible.serveurs), Idents(*source.serveurs));
  EXPECT_EQ(Idents(*cible.secondaires), Idents(*source.secondaires));
  EXPECT_EQ(Idents(*cible.affectations), Idents(*source.affectations));
  EXPECT_EQ(cible.utilisateurs->GetNbArticles(), 2u);
  EXPECT_EQ(cible.utilisateurs->GetNomComplet(cible.utilisateurs->ChercherNumeroParLogin(Login("alice", 3))),
            "Alice");

  // References name the same articles, by ident.
  auto memeCible = [](TXiClientServeur_* ts, uint32_t ns, TXiClientServeur_* tc, uint32_t nc) {
    return ts->IdentDeNumero(ns) == tc->IdentDeNumero(nc) && ns != 0 && nc != 0;
  };
  for (uint32_t n : cible.utilisateurs->GetNumerosArticles()) {
    const TypeUtilisateur* u = cible.utilisateurs->Donnees(n);
    // Finds the source's version of the same user by ident, since n means nothing in the other
    // base.
    uint32_t ns = source.utilisateurs->NumeroDeIdent(u->Ident);
    EXPECT_TRUE(memeCible(source.parvanel, source.utilisateurs->Donnees(ns)->NumeroParvanel, cible.parvanel,
                          u->NumeroParvanel))
        << u->Nom;
    // The first pass cleared this mark, so finding it set shows that the copy handled the user.
    EXPECT_TRUE(u->Synchronise);
  }
  for (uint32_t n : cible.groupes->GetNumerosArticles()) {
    const TypeGroupeUtilisateurs* g = cible.groupes->Donnees(n);
    // This account has number 4 in the source and 2 here. A reference copied without renumbering
    // would not lead to it.
    const TypeParvanel* p = cible.parvanel->Donnees(g->NumeroParvanel);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Email, "deux@exemple.fr");
  }
  for (uint32_t n : cible.affectations->GetNumerosArticles()) {
    const TypeAffectationUtilisateur* a = cible.affectations->Donnees(n);
    const TypeAffectationUtilisateur* as =
        source.affectations->Donnees(source.affectations->NumeroDeIdent(a->Ident));
    EXPECT_TRUE(memeCible(source.utilisateurs, as->NumeroUtilisateur, cible.utilisateurs, a->NumeroUtilisateur));
    EXPECT_TRUE(memeCible(source.groupes, as->NumeroGroupeUtilisateurs, cible.groupes, a->NumeroGroupeUtilisateurs));
    EXPECT_TRUE(memeCible(source.serveurs, as->NumeroServeurDonnees, cible.serveurs, a->NumeroServeurDonnees));
  }
  uint32_t secCible = cible.secondaires->ChercherNumeroParGUID("{SEC}");
  ASSERT_NE(secCible, 0u);
  EXPECT_EQ(cible.secondaires->Donnees(secCible)->NumeroServeurDonnees, cible.serveurs->ChercherNumeroParNomSysteme("S1"));

  // A creation after the synchronisation gets an ident none of them holds.
  for (TXiClientServeur_* t : cible.Tables()) {
    uint32_t max = 0;
    for (uint32_t n : t->GetNumerosArticles()) max = std::max(max, t->IdentDeNumero(n));
    EXPECT_GE(t->CompteurIdent(), max) << t->NomClasse();
  }
  // The target had created a single user before the synchronisation. A counter left there would
  // give ident 2, which now belongs to Alice.
  uint32_t nouveau = cible.Utilisateur("nouveau", "Nouveau", TypeGenreUtilisateur::GU_Standard);
  EXPECT_EQ(Idents(*cible.utilisateurs).size(), 3u);
  // NumeroDeIdent gives 0 for an ident the table does not hold, so the new user cannot be confused
  // with one of the source's.
  EXPECT_EQ(source.utilisateurs->NumeroDeIdent(cible.utilisateurs->IdentDeNumero(nouveau)), 0u);
}

// Two articles that swapped their logins: the copy of the first meets the
// second's login, still held: a clear refusal.
TEST(TablesUtilisateurs, SynchronisationRefuseeParUnIndex) {
  TBaseUti source, cible;
  source.Utilisateur("a", "A", TypeGenreUtilisateur::GU_Standard);
  source.Utilisateur("b", "B", TypeGenreUtilisateur::GU_Standard);
  cible.Utilisateur("b", "A", TypeGenreUtilisateur::GU_Standard);
  cible.Utilisateur("a", "B", TypeGenreUtilisateur::GU_Standard);
  cible.utilisateurs->MarquerNonSynchronises();
  // Ident 1 needs login "a" while ident 2 still holds it. Both exist in the source, so neither can
  // be dropped to make room. The exception is EOperationImpossibleCS, not the one a direct
  // creation throws for the same conflict.
  EXPECT_THROW(cible.utilisateurs->SynchroniserDepuis(*source.utilisateurs), EOperationImpossibleCS);
}

}  // namespace

}  // namespace essai_core_xi_tables_utilisateurs
