// The services of letter headers and signatures: the line operations and
// their out-of-range lines, the whole-record change (the principal header
// keeps its origin), the deletions and their array loop over the protected
// principal header, and the signatures.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/BaseXiKC.h"
#include "placement/ResultatOperationTableau.h"
#include "services/ServicesEntetes.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_entetes {

using essai_services::Issue;

// Compared as whole text with the message of a refused deletion, so any change of wording or
// accent in that message fails these tests.
constexpr const char* kParDefaut = "Le traitement n'est pas autorisé sur un article par défaut";

// Each test starts from both services and one principal header. Tests act through S and Sig and
// then read the tables under Racine directly, so a check does not depend on the service that made
// the change.
class Entetes : public essai_services::RacineDesServices {
 protected:
  // The services are registered first and fetched afterwards; the assertion stops a test here if
  // either of those two is missing.
  void SetUp() override {
    RacineDesServices::SetUp();
    Service<TServiceEntete>();
    Service<TServiceSignature>();
    S = Liste.GetService<IServiceEntete>();
    Sig = Liste.GetService<IServiceSignature>();
    ASSERT_TRUE(S && Sig);
    TXiEntete* t = Racine->XiEntete();
    TypeEnteteCP p;
    // The principal header is written straight into the table, because here its origin must be
    // OCE_Pre_Principal, while the headers made through the service in these tests carry
    // OCE_Utilisateur. The table is then told which number is the principal one.
    t->InitialiserArticle(p);
    p.Libelle = "Principal";
    p.OrigineCreation = TypeOrigineCreationEntete::OCE_Pre_Principal;
    Principal = t->Creer(p);
    t->SetNumeroEntetePrincipal(Principal);
  }
  // A null result means the creation succeeded. The checks are EXPECT and not ASSERT because an
  // ASSERT cannot be used in a function that returns a value.
  uint32_t Nouvel(const std::string& libelle) {
    uint32_t n = 0;
    EXPECT_EQ(S->Creer(libelle, n), nullptr);
    EXPECT_NE(n, 0u);
    return n;
  }
  // The header must exist, since the null that Donnees gives for a deleted number would be
  // dereferenced. The reference shows the stored record, so tests that compare before and after
  // take a copy.
  const TypeEnteteCP& E(uint32_t n) { return *Racine->XiEntete()->Donnees(n); }

  Intf<IServiceEntete> S;
  Intf<IServiceSignature> Sig;
  uint32_t Principal = 0;
};

// One line operation: the call, and the value at line index i as text.
struct TypeOperationLigne {
  const char* Nom;
  // How many lines the field has, which is also its last valid line number: 2 for ModifierPolice
  // and 5 for the other operations.
  uint32_t NbLignes;
  std::function<void(IServiceEntete&, uint32_t, uint32_t)> Appeler;
  // Takes an index from 0, while Appeler takes a line number from 1. Numbers are turned into text
  // so that one comparison serves all the fields.
  std::function<std::string(const TypeEnteteCP&, size_t)> Lire;
  // The text Lire must give after Appeler has run, so it has to match the value written inside
  // that lambda, such as -255 and "-255".
  std::string Attendu;
};

TEST_F(Entetes, OperationsDeLigneHorsBornesNeFontRien) {
  const TypeOperationLigne operations[] = {
      {"ModifierTexte", 5, [](IServiceEntete& s, uint32_t n, uint32_t l) { s.ModifierTexte(n, l, "Lycée Nord"); },
       [](const TypeEnteteCP& e, size_t i) { return e.Texte[i]; }, "Lycée Nord"},
      {"ModifierAutorisationTexte", 5,
       [](IServiceEntete& s, uint32_t n, uint32_t l) { s.ModifierAutorisationTexte(n, l, false); },
       [](const TypeEnteteCP& e, size_t i) { return std::to_string(e.AutorisationTexte[i]); }, "0"},
      {"ModifierPolice", 2, [](IServiceEntete& s, uint32_t n, uint32_t l) { s.ModifierPolice(n, l, "Arial"); },
       [](const TypeEnteteCP& e, size_t i) { return e.Police[i]; }, "Arial"},
      {"ModifierHeight", 5, [](IServiceEntete& s, uint32_t n, uint32_t l) { s.ModifierHeight(n, l, 14); },
       [](const TypeEnteteCP& e, size_t i) { return std::to_string(e.Height[i]); }, "14"},
      {"ModifierStyle", 5, [](IServiceEntete& s, uint32_t n, uint32_t l) { s.ModifierStyle(n, l, 7); },
       [](const TypeEnteteCP& e, size_t i) { return std::to_string(e.Style[i]); }, "7"},
      {"ModifierCouleur", 5, [](IServiceEntete& s, uint32_t n, uint32_t l) { s.ModifierCouleur(n, l, -255); },
       [](const TypeEnteteCP& e, size_t i) { return std::to_string(e.Couleur[i]); }, "-255"},
  };
  const uint32_t absent = 9999;
  for (const TypeOperationLigne& o : operations) {
    SCOPED_TRACE(o.Nom);
    // Each operation gets its own header, so a value written by one row cannot hide a mistake in
    // the next.
    const uint32_t n = Nouvel(std::string("E ") + o.Nom);
    // Outside 1..NbLignes: nothing changes, nothing is raised, not even for
    // a header that does not exist.
    for (const uint32_t l : {0u, o.NbLignes + 1, 0xFFFFFFFFu}) {
      SCOPED_TRACE(l);
      const TypeEnteteCP avant = E(n);
      EXPECT_EQ(Issue([&] { o.Appeler(*S, n, l); }), "");
      // No "inexistant" is raised here, which shows that the line is tested before the header is
      // looked up.
      EXPECT_EQ(Issue([&] { o.Appeler(*S, absent, l); }), "");
      for (size_t i = 0; i < o.NbLignes; ++i) EXPECT_EQ(o.Lire(E(n), i), o.Lire(avant, i));
    }
    // The first and the last line change that line alone.
    for (const uint32_t l : {1u, o.NbLignes}) {
      SCOPED_TRACE(l);
      // The copy is taken again for each line, so the second pass expects the value written by the
      // first pass to be still there.
      const TypeEnteteCP avant = E(n);
      EXPECT_EQ(Issue([&] { o.Appeler(*S, n, l); }), "");
      // With l = 5, index 4 must hold the new value and indexes 0 to 3 must equal the copy, where
      // index 0 already holds it from the first pass.
      for (size_t i = 0; i < o.NbLignes; ++i)
        EXPECT_EQ(o.Lire(E(n), i), i == l - 1 ? o.Attendu : o.Lire(avant, i));
      // With a valid line the call does reach the lookup, so the absent header is now reported.
      EXPECT_EQ(Issue([&] { o.Appeler(*S, absent, l); }), "inexistant");
    }
  }
  EXPECT_FALSE(TransactionOuverte());
}

TEST_F(Entetes, ChampsSimplesEtLogo) {
  const uint32_t n = Nouvel("Courrier");
  S->ModifierLibelle(n, "Courrier 2");
  S->ModifierTailleR(n, 120);
  S->ModifierAfficherLeLogo(n, false);
  S->ModifierAlignementTexte(n, TypeAlignementTexte::at_Droit);
  S->ModifierLogo(n, {1, 2, 3});
  EXPECT_EQ(E(n).Libelle, "Courrier 2");
  EXPECT_EQ(E(n).TailleR, 120u);
  EXPECT_FALSE(E(n).AfficherLeLogo);
  EXPECT_EQ(E(n).AlignementTexte, TypeAlignementTexte::at_Droit);
  EXPECT_EQ(E(n).Logo, (std::vector<uint8_t>{1, 2, 3}));
  S->SupprimerLogo(n);
  EXPECT_TRUE(E(n).Logo.empty());
  // An alignment outside its type is refused and leaves the header.
  EXPECT_NE(Issue([&] { S->ModifierAlignementTexte(n, static_cast<TypeAlignementTexte>(7)); }), "");
  // The value set before the refused call is still there, so the check comes before the write.
  EXPECT_EQ(E(n).AlignementTexte, TypeAlignementTexte::at_Droit);
  // The new header takes the table's defaults.
  EXPECT_EQ(E(n).Height, (TypeLogoTaille{9, 9, 8, 8, 8}));
}

TEST_F(Entetes, ModifierSurModeleRendLIdentStockeEtGardeLOrigine) {
  const uint32_t n = Nouvel("Modèle");
  TypeEnteteCP e = E(n);
  // A number that is not the header's own, to show that the first argument chooses the header and
  // that the model's Ident is overwritten.
  e.Ident = 4242;
  e.Libelle = "Modèle revu";
  e.Texte[2] = "ligne 3";
  e.OrigineCreation = TypeOrigineCreationEntete::OCE_Pre_Principal;
  EXPECT_EQ(Issue([&] { S->ModifierSurModele(n, e); }), "");
  EXPECT_EQ(e.Ident, E(n).Ident);
  EXPECT_NE(e.Ident, 4242u);
  EXPECT_EQ(E(n).Libelle, "Modèle revu");
  EXPECT_EQ(E(n).Texte[2], "ligne 3");
  // A model cannot make a header principal.
  EXPECT_EQ(E(n).OrigineCreation, TypeOrigineCreationEntete::OCE_Utilisateur);
  // The caller's model is updated too: it comes back with the stored origin in place of the one it
  // asked for.
  EXPECT_EQ(e.OrigineCreation, TypeOrigineCreationEntete::OCE_Utilisateur);

  // The principal header keeps its origin through a model.
  TypeEnteteCP p = E(Principal);
  p.OrigineCreation = TypeOrigineCreationEntete::OCE_Utilisateur;
  p.Libelle = "Principal revu";
  S->ModifierSurModele(Principal, p);
  EXPECT_EQ(E(Principal).OrigineCreation, TypeOrigineCreationEntete::OCE_Pre_Principal);
  EXPECT_EQ(E(Principal).Libelle, "Principal revu");
  // With OOT_ContinuerSiErreur a failure comes back as a non-null result instead of being raised.
  // The header is still refused, so the model did not remove its protection.
  EXPECT_FALSE(S->SupprimerTableau(std::vector<uint32_t>{Principal}, OOT_ContinuerSiErreur) == nullptr);
  EXPECT_NE(Racine->XiEntete()->Donnees(Principal), nullptr);

  // A copy from a model keeps the record as given.
  TypeEnteteCP copie = E(n);
  copie.Libelle = "Copie";
  uint32_t c = 0;
  S->CreerSurModele(copie, c);
  ASSERT_NE(c, 0u);
  EXPECT_EQ(E(c).Texte[2], "ligne 3");
  EXPECT_EQ(Issue([&] { S->ModifierSurModele(9999, copie); }), "inexistant");
}

TEST_F(Entetes, SuppressionsEtTableauSurLEntetePrincipal) {
  for (const bool produit : {true, false}) {
    SCOPED_TRACE(produit ? "SupprimerTableau" : "_SupprimerTableau");
    const uint32_t a = Nouvel(produit ? "A" : "A2"), b = Nouvel(produit ? "B" : "B2");
    // The protected header stands between the two others, so the deletion of b proves that the
    // loop went on after the failure.
    const std::vector<uint32_t> tableau = {a, Principal, b};
    Intf<IResultat> r = produit ? S->SupprimerTableau(tableau, OOT_ContinuerSiErreur)
                                : S->_SupprimerTableau(tableau, OOT_ContinuerSiErreur);
    EXPECT_EQ(Racine->XiEntete()->Donnees(a), nullptr);
    EXPECT_EQ(Racine->XiEntete()->Donnees(b), nullptr);
    ASSERT_NE(Racine->XiEntete()->Donnees(Principal), nullptr);
    Intf<IResultatOperationTableau> t;
    ASSERT_TRUE(r && Supports(r, t));
    EXPECT_EQ(t->GetNbSucces(), 2);
    EXPECT_EQ(t->GetNumerosEnEchec(), std::vector<uint32_t>{Principal});
    // Only the failure leaves a sub-result; the two successes are just counted.
    const IResultats sous = r->GetResultats();
    ASSERT_EQ(sous.size(), 1u);
    EXPECT_EQ(sous.front()->GetMessage(), kParDefaut);
    EXPECT_FALSE(TransactionOuverte());
  }
  // Alone, each deletion refuses it too, and an absent header.
  EXPECT_EQ(Issue([&] { S->Supprimer(Principal); }), kParDefaut);
  EXPECT_EQ(Issue([&] { S->_Supprimer(Principal); }), kParDefaut);
  EXPECT_EQ(Issue([&] { S->Supprimer(9999); }), "inexistant");
  // Under OOT_AnnulerSiErreur the first failure ends the loop.
  const uint32_t c = Nouvel("C");
  // The principal header comes first here, so c survives only if the loop stops at the failure.
  // The error raised carries the message of the whole array and not kParDefaut.
  const std::vector<uint32_t> tableau = {Principal, c};
  EXPECT_EQ(Issue([&] { S->SupprimerTableau(tableau, OOT_AnnulerSiErreur); }),
            "Erreur(s) lors de la suppression d'un tableau d'articles");
  EXPECT_NE(Racine->XiEntete()->Donnees(c), nullptr);
}

TEST_F(Entetes, Signatures) {
  uint32_t n = 0;
  Sig->Creer("Le directeur", {9, 8}, n);
  ASSERT_NE(n, 0u);
  const TXiSignature* t = Racine->XiSignature();
  EXPECT_EQ(t->Donnees(n)->Libelle, "Le directeur");
  EXPECT_EQ(t->Donnees(n)->Logo, (std::vector<uint8_t>{9, 8}));
  Sig->ModifierLibelle(n, "La directrice");
  Sig->ModifierLogo(n, {});
  EXPECT_EQ(t->Donnees(n)->Libelle, "La directrice");
  EXPECT_TRUE(t->Donnees(n)->Logo.empty());
  EXPECT_EQ(Issue([&] { Sig->ModifierLibelle(9999, "x"); }), "inexistant");
  uint32_t doublon = 0;
  // The label was given to the first signature by ModifierLibelle, so the duplicate check sees
  // changed labels as well as those set at creation.
  EXPECT_NE(Issue([&] { Sig->Creer("La directrice", {}, doublon); }), "");
  Sig->Supprimer(n);
  EXPECT_EQ(t->Donnees(n), nullptr);
  EXPECT_EQ(Issue([&] { Sig->Supprimer(n); }), "inexistant");
}

}  // namespace kc::essai_entetes
