// The connection identities of students and guardians, one table of the two
// kinds: the first logins and their numbering, the login changes, the
// password lengths, the generated passwords and the CAS identifiers, with
// what reaches the recording authentication service; and the students'
// identifier field.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "model/PublicationSurInternet.h"
#include "tests/model/PublicationEssai.h"
#include "tests/services/PersonnesEssai.h"

using namespace kc;
using essai_services::Personnes;
using essai_services::Refus;

namespace essai_identites_personnes {

// Refusals are compared by their exact text, so a reworded message in the services fails these
// tests.
const char* const kDroitsInsuffisants = "Droits insuffisants";
const char* const kLoginDejaUtilise = "Cet identifiant est déjà utilisé !";

using essai_services::LoginClair;
using essai_services::Mdp;

class IdentitesPersonnes : public Personnes {};

// The operations of one kind of person.
struct Genre {
  // Used three ways: trace label, login expected for an empty surname, and the kind's word in the
  // journal entries. It must therefore match the services' own spelling.
  const char* Nom;
  TypeGenreConnexion Connexion;
  TypeDroitPersonne Droit;
  std::function<uint32_t(const std::string&)> Creer;
  std::function<void(uint32_t, const std::string&)> ModifierLogin;
  std::function<void(uint32_t, const std::string&, bool)> ModifierMotDePasse;
  // A null result means that no element failed; otherwise the result lists the failing numbers.
  // The count is signed so that -1 can be tried.
  std::function<Intf<IResultat>(std::span<const uint32_t>, int32_t)> Generer;
  std::function<void(uint32_t, const std::string&)> ModifierCAS;
  std::function<Intf<IResultat>(std::span<const uint32_t>)> EffacerCAS;
};

TEST_F(IdentitesPersonnes, LoginsPasswordsAndCASIdentifiersOfBothKinds) {
  // Both creation lambdas share this counter by reference, so people with the same surname still
  // get different first names: P1, P2 and so on.
  int rang = 0;
  const Genre genres[] = {
      {"Eleve", TypeGenreConnexion::GConnex_Eleve, TypeDroitPersonne::ModifierEleve,
       [&](const std::string& nom) { return Eleve(nom, "P" + std::to_string(++rang)); },
       [&](uint32_t n, const std::string& l) { Eleves->ModifierIdentifiantConnexion(n, LoginClair(l)); },
       [&](uint32_t n, const std::string& m, bool masquer) { Eleves->ModifierMotDePasse(n, Mdp(m), masquer); },
       [&](std::span<const uint32_t> t, int32_t c) {
         // With this option a failing element is recorded and the next one is still tried, which
         // lets the test below find both numbers among the failures.
         return Eleves->GenererAutomatiquementMotDePasseTableau(t, c, OOT_ContinuerSiErreur);
       },
       [&](uint32_t n, const std::string& c) { Eleves->ModifierIdentifiantCAS(n, LoginClair(c)); },
       [&](std::span<const uint32_t> t) { return Eleves->EffacerIdentifiantCASTableau(t, OOT_ContinuerSiErreur); }},
      {"Responsable", TypeGenreConnexion::GConnex_Responsable, TypeDroitPersonne::ModifierParent,
       [&](const std::string& nom) { return Responsable(nom, "P" + std::to_string(++rang)); },
       [&](uint32_t n, const std::string& l) { Responsables->ModifierIdentifiantConnexion(n, LoginClair(l)); },
       [&](uint32_t n, const std::string& m, bool masquer) { Responsables->ModifierMotDePasse(n, Mdp(m), masquer); },
       [&](std::span<const uint32_t> t, int32_t c) {
         return Responsables->GenererAutomatiquementMotDePasseTableau(t, c, OOT_ContinuerSiErreur);
       },
       [&](uint32_t n, const std::string& c) { Responsables->ModifierIdentifiantCAS(n, LoginClair(c)); },
       [&](std::span<const uint32_t> t) {
         return Responsables->EffacerIdentifiantCASTableau(t, OOT_ContinuerSiErreur);
       }},
  };
  // Both passes use the same root, and the first kind's people are still there when the second
  // starts. The guardians' numbering nevertheless restarts at a plain "LeGall", because logins are
  // unique within one kind only.
  for (const Genre& g : genres) {
    SCOPED_TRACE(g.Nom);
    Journal.clear();
    // First logins: the surname without blanks, then numbered; an empty
    // surname proposes the kind's name.
    const uint32_t p1 = g.Creer("Le Gall"), p2 = g.Creer("Le Gall"), p3 = g.Creer("LeGall");
    // Three blanks reduce to nothing, so this second person proposes the same name as the first
    // and takes the number 2.
    const uint32_t v1 = g.Creer(""), v2 = g.Creer("   ");
    EXPECT_EQ(Login(p1, g.Connexion), "LeGall");
    EXPECT_EQ(Login(p2, g.Connexion), "LeGall2");
    // The clash is judged after the blanks are removed: "LeGall" meets the two "Le Gall" and
    // becomes the third.
    EXPECT_EQ(Login(p3, g.Connexion), "LeGall3");
    EXPECT_EQ(Login(v1, g.Connexion), g.Nom);
    EXPECT_EQ(Login(v2, g.Connexion), std::string(g.Nom) + "2");
    // One entry per creation. The assertion is fatal because the first entry is read next.
    ASSERT_EQ(Journal.size(), 5u);
    EXPECT_EQ(Journal[0], "Authentifiant.Creer " + std::to_string(p1) + " " + g.Nom + " Net LeGall");

    // Login changes: blanks removed; another's login refused; one's own
    // accepted; an empty one refused.
    Journal.clear();
    g.ModifierLogin(p1, "  Yann  Le Gall ");
    EXPECT_EQ(Login(p1, g.Connexion), "YannLeGall");
    // The comparison ignores case: p1 holds "YannLeGall", so the lower-case form is taken for p2.
    EXPECT_EQ(Refus([&] { g.ModifierLogin(p2, "yannlegall"); }), kLoginDejaUtilise);
    EXPECT_EQ(Refus([&] { g.ModifierLogin(p1, "YannLeGall"); }), "");
    EXPECT_EQ(Refus([&] { g.ModifierLogin(p2, "   "); }), "Modification impossible");
    EXPECT_EQ(Login(p2, g.Connexion), "LeGall2");
    // Two identical entries: the first change, then the person's own login given again, which
    // still reaches the service. The two refused changes leave no entry.
    EXPECT_EQ(Journal, (std::vector<std::string>{"Authentifiant.ModifierLogin YannLeGall",
                                                 "Authentifiant.ModifierLogin YannLeGall"}));
    // Passwords: at least 8 characters without a setting, else the
    // setting's count.
    Journal.clear();
    EXPECT_EQ(Refus([&] { g.ModifierMotDePasse(p1, "1234567", true); }), "Modification impossible");
    EXPECT_EQ(Refus([&] { g.ModifierMotDePasse(p1, "12345678", true); }), "");
    EXPECT_EQ(MotDePasse(p1, g.Connexion), "12345678");
    ::essai::DefinirLongueurMotDePasse(Racine->XiPublicationSurInternet(), "10");
    // Nine characters would pass the default minimum of 8, so this refusal shows that the setting
    // of 10 replaces it.
    EXPECT_EQ(Refus([&] { g.ModifierMotDePasse(p1, "123456789", false); }), "Modification impossible");
    EXPECT_EQ(Refus([&] { g.ModifierMotDePasse(p1, "1234567890", false); }), "");
    ::essai::DefinirLongueurMotDePasse(Racine->XiPublicationSurInternet(), "0");
    // The last word follows the masking argument, and refused passwords leave no entry. The
    // setting is back to "0", which counts as no setting, so the next kind starts again from the
    // minimum of 8.
    EXPECT_EQ(Journal, (std::vector<std::string>{"Authentifiant.ModifierMotDePasse masque",
                                                 "Authentifiant.ModifierMotDePasse visible"}));
    // Generated passwords: any count from 1 to 54, drawn without repetition
    // from the 54 characters; another count fails its element before a draw.
    const uint32_t deux[] = {p2, p3};
    // Four is below the minimum for typed passwords, which does not bind generated ones.
    EXPECT_EQ(g.Generer(deux, 4), nullptr);
    for (uint32_t p : deux) {
      const std::string m = MotDePasse(p, g.Connexion);
      EXPECT_EQ(m.size(), 4u);
      EXPECT_EQ(m.find_first_of("01iIlLoO"), std::string::npos);
    }
    EXPECT_EQ(g.Generer(deux, 54), nullptr);
    const std::string tous = MotDePasse(p2, g.Connexion);
    // A set drops duplicates, so 54 distinct characters mean that the draw used each one.
    EXPECT_EQ(std::set<char>(tous.begin(), tous.end()).size(), 54u);
    for (int32_t compte : {0, 55, -1}) {
      Journal.clear();
      Intf<IResultatOperationTableau> t = Tableau(g.Generer(deux, compte));
      ASSERT_TRUE(t) << compte;
      EXPECT_EQ(t->GetNumerosEnEchec(), (std::vector<uint32_t>{p2, p3}));
      EXPECT_TRUE(Journal.empty());
    }
    // The failed generations left the earlier password in place.
    EXPECT_EQ(MotDePasse(p2, g.Connexion), tous);

    // CAS: set, refused when another holds it or when one is set already,
    // the person's own value a no-op, cleared, set again.
    Journal.clear();
    g.ModifierCAS(p1, " cas 1 ");
    EXPECT_EQ(Login(p1, g.Connexion, true), "cas1");
    // Accepted without an entry: the journal checked below holds a single creation for "cas1".
    EXPECT_EQ(Refus([&] { g.ModifierCAS(p1, "cas1"); }), "");
    EXPECT_EQ(Refus([&] { g.ModifierCAS(p2, "CAS1"); }), kLoginDejaUtilise);
    EXPECT_EQ(Login(p2, g.Connexion, true), "");
    // A different value is accepted only once the current one is cleared, which the next call does
    // with an empty string; an empty login, by contrast, is refused.
    EXPECT_EQ(Refus([&] { g.ModifierCAS(p1, "cas2"); }),
              "Modification de l'identifiant CAS interdite car une valeur est déjà renseignée");
    g.ModifierCAS(p1, "");
    EXPECT_EQ(Login(p1, g.Connexion, true), "");
    g.ModifierCAS(p1, "cas2");
    EXPECT_EQ(Login(p1, g.Connexion, true), "cas2");
    // p2 has no CAS identifier: clearing it is neither a failure nor a journal entry.
    const uint32_t un[] = {p1, p2};
    EXPECT_EQ(g.EffacerCAS(un), nullptr);
    EXPECT_EQ(Login(p1, g.Connexion, true), "");
    EXPECT_EQ(Login(p1, g.Connexion), "YannLeGall");
    EXPECT_EQ(Journal, (std::vector<std::string>{
                           "Authentifiant.Creer " + std::to_string(p1) + " " + g.Nom + " CAS cas1",
                           "Authentifiant.Supprimer cas1",
                           "Authentifiant.Creer " + std::to_string(p1) + " " + g.Nom + " CAS cas2",
                           "Authentifiant.Supprimer cas2",
                       }));

    // Without the kind's right nothing reaches the service.
    Refuses = {g.Droit};
    Journal.clear();
    // Each value here would otherwise be accepted: a free login, ten characters, and a CAS
    // identifier for a person who has none. Only the missing right explains the refusals.
    EXPECT_EQ(Refus([&] { g.ModifierLogin(p1, "Autre"); }), kDroitsInsuffisants);
    EXPECT_EQ(Refus([&] { g.ModifierMotDePasse(p1, "abcdefghij", false); }), kDroitsInsuffisants);
    EXPECT_EQ(Refus([&] { g.ModifierCAS(p1, "cas3"); }), kDroitsInsuffisants);
    // The array call does not throw for the missing right; it records one failure per person.
    Intf<IResultatOperationTableau> t = Tableau(g.Generer(deux, 8));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->GetNbEchecs(), 2);
    EXPECT_TRUE(Journal.empty());
    // Left in place, the last refusal would block the guardian's login change after the loop.
    Refuses.clear();
  }
  // A student and a guardian may hold the same login.
  const uint32_t eleve = Eleve("Commun", "E"), responsable = Responsable("Commun", "R");
  EXPECT_EQ(Login(eleve, TypeGenreConnexion::GConnex_Eleve), "Commun");
  EXPECT_EQ(Login(responsable, TypeGenreConnexion::GConnex_Responsable), "Commun");
  Responsables->ModifierIdentifiantConnexion(responsable, LoginClair("Seul"));
  // The guardian already holds "Seul", yet the student may take it: login changes too are checked
  // within one kind.
  Eleves->ModifierIdentifiantConnexion(eleve, LoginClair("Seul"));
  EXPECT_EQ(Login(eleve, TypeGenreConnexion::GConnex_Eleve), "Seul");
}

TEST_F(IdentitesPersonnes, AStudentsIdentifierIsHisOwn) {
  const uint32_t a = Eleve("A"), b = Eleve("B");
  Eleves->ModifierIdentifiant(a, "ID-1");
  EXPECT_EQ(E(a).Identifiant, "ID-1");
  // Another's identifier is refused; one's own changes nothing.
  EXPECT_EQ(Refus([&] { Eleves->ModifierIdentifiant(b, "ID-1"); }), "Modification impossible");
  EXPECT_EQ(E(b).Identifiant, "");
  EXPECT_EQ(Refus([&] { Eleves->ModifierIdentifiant(a, "ID-1"); }), "");
  Eleves->ModifierIdentifiant(b, "ID-2");
  const uint32_t deux[] = {a, b};
  // Both students end with an empty identifier, so the uniqueness rule does not apply to empty
  // values.
  EXPECT_EQ(Eleves->EffacerIdentifiantTableau(deux, OOT_AnnulerSiErreur), nullptr);
  EXPECT_EQ(E(a).Identifiant, "");
  EXPECT_EQ(E(b).Identifiant, "");
  EXPECT_THROW(Eleves->ModifierIdentifiant(99999, "X"), EExceptionArticleInexistant);
  Refuses = {TypeDroitPersonne::ModifierEleve};
  // "ID-3" is free and the student has no identifier, so the right alone causes this refusal.
  EXPECT_EQ(Refus([&] { Eleves->ModifierIdentifiant(a, "ID-3"); }), kDroitsInsuffisants);
  EXPECT_EQ(E(a).Identifiant, "");
}

}  // namespace essai_identites_personnes
