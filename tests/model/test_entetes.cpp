/*
 * Checks the header and signature tables side by side: defaults, unique labels, the index of
 * principal records and the protection of one header. Two notions must be kept apart: the origin
 * OCE_Pre_Principal places a record in GetArticlesPrincipaux, while the number given to
 * SetNumeroEntetePrincipal is what shields a header from deletion. That number follows
 * transactions and is cleared by Vider. Two helpers prepare and create the records, so a test
 * states just a label and an origin.
 */
#include "model/Entetes.h"

#include <gtest/gtest.h>

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_entetes {

using namespace kc;

namespace {

struct Entetes : ::testing::Test {
  // The fixture owns both tables and releases them through Free in TearDown, not with delete.
  TXiEntete* entetes = new TXiEntete();
  TXiSignature* signatures = new TXiSignature();
  void TearDown() override {
    entetes->Free();
    signatures->Free();
  }
  // An exception from Creer passes through the helper, which lets tests wrap the whole call in
  // EXPECT_THROW.
  uint32_t Entete(const std::string& libelle, TypeOrigineCreationEntete origine) {
    TypeEnteteCP e;
    entetes->InitialiserArticle(e);
    e.Libelle = libelle;
    e.OrigineCreation = origine;
    return entetes->Creer(e);
  }
  uint32_t Signature(const std::string& libelle, TypeOrigineCreationEntete origine) {
    TypeSignatureCP s;
    signatures->InitialiserArticle(s);
    s.Libelle = libelle;
    s.OrigineCreation = origine;
    return signatures->Creer(s);
  }
};

TEST_F(Entetes, DefautsDUnNouvelEntete) {
  TypeEnteteCP e;
  // Leftovers placed on purpose: the checks on Libelle and Couleur below would fail if
  // InitialiserArticle left either field untouched.
  e.Libelle = "reste";
  e.Couleur[2] = 7;
  entetes->InitialiserArticle(e);
  EXPECT_EQ(e.OrigineCreation, TypeOrigineCreationEntete::OCE_Utilisateur);
  EXPECT_TRUE(e.AfficherLeLogo && e.AfficherLeTexte && e.Proportions && e.AffichageADroite && e.AffichageCadre);
  EXPECT_EQ(e.TailleR, 84u);
  EXPECT_EQ(e.TailleB, 84u);
  EXPECT_EQ(e.AutorisationTexte, (TypeLogoAutorisationTexte{true, true, true, true, true}));
  EXPECT_EQ(e.Height, (TypeLogoTaille{9, 9, 8, 8, 8}));
  EXPECT_EQ(e.Style, (TypeLogoStyle{2, 2, 0, 1, 0}));
  EXPECT_EQ(e.AlignementTexte, TypeAlignementTexte::at_Gauche);
  EXPECT_EQ(e.Libelle, "");
  EXPECT_EQ(e.Couleur, (TypeLogoCouleur{}));
  EXPECT_TRUE(e.Logo.empty());
  EXPECT_EQ(e.Police, (TypeLogoPolice{}));
  // A new signature keeps the empty record.
  TypeSignatureCP s;
  s.Libelle = "x";
  signatures->InitialiserArticle(s);
  EXPECT_EQ(s.Libelle, "");
  // The reset signature has the user origin, so a signature becomes principal only when that
  // origin is set explicitly, as the helper does.
  EXPECT_EQ(s.OrigineCreation, TypeOrigineCreationEntete::OCE_Utilisateur);
}

TEST_F(Entetes, NomsUniquesEtIndexDesPrincipaux) {
  uint32_t a = Entete("Lettres", TypeOrigineCreationEntete::OCE_Utilisateur);
  uint32_t p = Entete("Principal", TypeOrigineCreationEntete::OCE_Pre_Principal);
  // The label differs from "Lettres" only by case, which is enough to collide.
  EXPECT_THROW(Entete("LETTRES", TypeOrigineCreationEntete::OCE_Utilisateur), EExceptionCreationImpossible);
  // The first creation returns a nonzero number, so && goes on to the second, and that one throws.
  // Were the first to return 0, the second would be skipped and no exception would come.
  EXPECT_THROW(Signature("x", TypeOrigineCreationEntete::OCE_Utilisateur) &&
                   Signature("X", TypeOrigineCreationEntete::OCE_Utilisateur),
               EExceptionCreationImpossible);
  EXPECT_EQ(entetes->GetArticlesPrincipaux(), std::vector<uint32_t>{p});
  // A header that becomes principal joins the filtered index, and leaves it.
  TypeEnteteCP e;
  // The stored record is read in full first, so that Modifier changes nothing but the origin.
  entetes->LireArticle(a, e);
  e.OrigineCreation = TypeOrigineCreationEntete::OCE_Pre_Principal;
  entetes->Modifier(a, e);
  // a joined the index after p and yet comes first, so the list does not follow the order of
  // joining.
  EXPECT_EQ(entetes->GetArticlesPrincipaux(), (std::vector<uint32_t>{a, p}));
  entetes->LireArticle(p, e);
  e.OrigineCreation = TypeOrigineCreationEntete::OCE_Utilisateur;
  entetes->Modifier(p, e);
  EXPECT_EQ(entetes->GetArticlesPrincipaux(), std::vector<uint32_t>{a});
  uint32_t sp = Signature("Principale", TypeOrigineCreationEntete::OCE_Pre_Principal);
  EXPECT_EQ(signatures->GetArticlesPrincipaux(), std::vector<uint32_t>{sp});
}

TEST_F(Entetes, SuppressionEtEnteteProtege) {
  uint32_t u = Entete("Utilisateur", TypeOrigineCreationEntete::OCE_Utilisateur);
  uint32_t p = Entete("Principal", TypeOrigineCreationEntete::OCE_Pre_Principal);
  // Before the principal number is known, nothing is protected.
  EXPECT_TRUE(entetes->PeutSupprimerArticle(p));
  // p already had the principal origin when it was still deletable above; it is this number that
  // protects it.
  entetes->SetNumeroEntetePrincipal(p);
  EXPECT_FALSE(entetes->PeutSupprimerArticle(p));
  // The protection covers deletion only.
  EXPECT_TRUE(entetes->PeutModifierArticle(p));
  entetes->SupprimerArticle(u);
  EXPECT_FALSE(entetes->ArticleExiste(u));
  // The principal signature is not protected.
  uint32_t sp = Signature("Principale", TypeOrigineCreationEntete::OCE_Pre_Principal);
  signatures->SupprimerArticle(sp);
  EXPECT_FALSE(signatures->ArticleExiste(sp));
  // Deleting the record also takes it out of the index of principals.
  EXPECT_TRUE(signatures->GetArticlesPrincipaux().empty());
}

TEST_F(Entetes, NumeroPrincipalAvecViderEtTransactions) {
  uint32_t p = Entete("Principal", TypeOrigineCreationEntete::OCE_Pre_Principal);
  entetes->SetNumeroEntetePrincipal(p);
  entetes->DebuterTransaction();
  // Inside the transaction the number goes from p to 0 and then to q. Cancelling brings back p,
  // the value held when the transaction began, not the 0 set just before q. Header q disappears
  // from the index as well.
  entetes->SetNumeroEntetePrincipal(0);
  uint32_t q = Entete("Autre", TypeOrigineCreationEntete::OCE_Pre_Principal);
  entetes->SetNumeroEntetePrincipal(q);
  entetes->AnnulerTransaction();
  EXPECT_EQ(entetes->NumeroEntetePrincipal(), p);
  EXPECT_EQ(entetes->GetArticlesPrincipaux(), std::vector<uint32_t>{p});
  entetes->DebuterTransaction();
  // The number is kept as given, although p is the only header left after the cancelled
  // transaction.
  entetes->SetNumeroEntetePrincipal(5);
  entetes->ValiderTransaction();
  EXPECT_EQ(entetes->NumeroEntetePrincipal(), 5u);
  // Emptying the table has to clear the number too; otherwise a later header receiving that number
  // would be protected without having been chosen.
  entetes->Vider();
  EXPECT_EQ(entetes->NumeroEntetePrincipal(), 0u);
  EXPECT_EQ(entetes->GetNbArticles(), 0u);
  EXPECT_TRUE(entetes->GetArticlesPrincipaux().empty());
}

}  // namespace

}  // namespace essai_model_entetes
