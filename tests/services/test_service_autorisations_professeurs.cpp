// The teacher-authorisation service: creation and changes on a model that
// keep the base's one predefined authorisation, the deletion that moves
// the teachers to it in one transaction, the array deletion's two modes,
// and the right asked of calls from another process.
#include <gtest/gtest.h>

#include <functional>

#include "clientserver/orders/AppelExterieur.h"
#include "model/AutorisationsProfesseurs.h"
#include "services/ServiceAutorisationProfesseur.h"
#include "tests/services/ProfesseursEssai.h"

namespace kc::essai_autorisations_professeurs {

using essai_services::kDroits;
using O = TypeOrigineCreationAutorisationProfesseur;

class TServiceAutorisationProfesseurEssai : public TServiceAutorisationProfesseur {
 public:
  using TServiceAutorisationProfesseur::TServiceAutorisationProfesseur;
  bool Refuse = false;

 protected:
  bool PossedeDroit() override { return !Refuse; }
};

class AutorisationsProfesseurs : public essai_services::Professeurs {
 protected:
  void SetUp() override {
    Professeurs::SetUp();
    Impl = Service<TServiceAutorisationProfesseurEssai>();
    Autorisations = Liste.GetService<IServiceAutorisationProfesseur>();
    ASSERT_TRUE(Autorisations);
    Table = Racine->XiAutorisationProfesseur();
    Predefinie = Table->GetAutorisationPredefinie();
    if (Predefinie == 0) Predefinie = Ecrire("Prédéfinie", O::OCAPr_Pre_Profil1);
  }
  void TearDown() override {
    Autorisations = nullptr;
    Professeurs::TearDown();
  }
  // An authorisation written through the table.
  uint32_t Ecrire(const std::string& libelle, O origine = O::OCAPr_Utilisateur) {
    TypeAutorisationProfesseur a;
    Table->InitialiserArticle(a);
    a.Libelle = libelle;
    a.OrigineCreation = origine;
    return Table->Creer(a);
  }
  const TypeAutorisationProfesseur& A(uint32_t n) { return *Table->Donnees(n); }
  // A teacher holding the authorisation.
  uint32_t Titulaire(const std::string& nom, uint32_t autorisation) {
    const uint32_t p = Enseignant(nom);
    TypeRessource r = R(p);
    r.NumeroAutorisation = autorisation;
    Racine->XiRessource()->Modifier(p, r);
    return p;
  }
  std::vector<uint32_t> Predefinies() {
    std::vector<uint32_t> r;
    for (uint32_t n : Table->GetNumerosArticles())
      if (A(n).OrigineCreation == O::OCAPr_Pre_Profil1) r.push_back(n);
    return r;
  }

  TServiceAutorisationProfesseurEssai* Impl = nullptr;
  Intf<IServiceAutorisationProfesseur> Autorisations;
  TXiAutorisationProfesseur* Table = nullptr;
  uint32_t Predefinie = 0;
};

// A creation on a model keeps the rights and the name given but is always a
// user authorisation; a change on a model keeps the stored Ident and
// origin, on the predefined authorisation too, whose name and rights then
// change: the base keeps exactly one predefined authorisation.
TEST_F(AutorisationsProfesseurs, ModelesGardentLaSeulePredefinie) {
  TypeAutorisationProfesseur modele;
  modele.Libelle = "Vacataires";
  modele.OrigineCreation = O::OCAPr_Pre_Profil1;
  modele.Ident = 4242;
  modele.Autorisations[TypeModeConnectionProfesseur::MCP_Net].Notation.SaisieNotes = true;
  uint32_t n = 0;
  Autorisations->CreerSurModele(modele, n);
  ASSERT_NE(n, 0u);
  EXPECT_EQ(A(n).Libelle, "Vacataires");
  EXPECT_EQ(A(n).OrigineCreation, O::OCAPr_Utilisateur);
  EXPECT_NE(A(n).Ident, 4242u);
  EXPECT_TRUE(A(n).Autorisations[TypeModeConnectionProfesseur::MCP_Net].Notation.SaisieNotes);
  EXPECT_EQ(Predefinies(), std::vector<uint32_t>{Predefinie});

  // The predefined one rewritten as a user one stays predefined.
  const uint32_t identPredefinie = A(Predefinie).Ident;
  TypeAutorisationProfesseur autre;
  autre.Libelle = "Tous droits";
  autre.OrigineCreation = O::OCAPr_Utilisateur;
  autre.Autorisations[TypeModeConnectionProfesseur::MCP_KC].Cours.AutoriserCreationCours = true;
  Autorisations->ModifierSurModele(Predefinie, autre);
  EXPECT_EQ(A(Predefinie).Libelle, "Tous droits");
  EXPECT_EQ(A(Predefinie).OrigineCreation, O::OCAPr_Pre_Profil1);
  EXPECT_EQ(A(Predefinie).Ident, identPredefinie);
  EXPECT_TRUE(A(Predefinie).Autorisations[TypeModeConnectionProfesseur::MCP_KC].Cours.AutoriserCreationCours);
  // A user one rewritten as a predefined one stays a user one.
  autre.OrigineCreation = O::OCAPr_Pre_Profil1;
  autre.Libelle = "Vacataires 2";
  Autorisations->ModifierSurModele(n, autre);
  EXPECT_EQ(A(n).OrigineCreation, O::OCAPr_Utilisateur);
  EXPECT_EQ(A(n).Libelle, "Vacataires 2");
  EXPECT_EQ(Predefinies(), std::vector<uint32_t>{Predefinie});
  EXPECT_EQ(Issue([&] { Autorisations->ModifierSurModele(999, autre); }), "inexistant");
  EXPECT_FALSE(TransactionOuverte());
}

// The name of a user authorisation changes; that of the predefined one is
// refused, as its deletion.
TEST_F(AutorisationsProfesseurs, PredefinieNiRenommeeNiSupprimee) {
  const uint32_t n = Ecrire("Ancien");
  Autorisations->ModifierLibelle(n, "Nouveau");
  EXPECT_EQ(A(n).Libelle, "Nouveau");
  const std::string parDefaut = "Le traitement n'est pas autorisé sur un article par défaut";
  const std::string libelle = A(Predefinie).Libelle;
  EXPECT_EQ(Issue([&] { Autorisations->ModifierLibelle(Predefinie, "X"); }), parDefaut);
  EXPECT_EQ(Issue([&] { Autorisations->Supprimer(Predefinie); }), parDefaut);
  EXPECT_EQ(A(Predefinie).Libelle, libelle);
  EXPECT_EQ(Issue([&] { Autorisations->ModifierLibelle(999, "X"); }), "inexistant");
  EXPECT_EQ(Issue([&] { Autorisations->Supprimer(999); }), "inexistant");
}

// The teacher service refusing one teacher of `Refuse`.
class TServiceProfesseurRefusant : public essai_services::TServiceProfesseurEssai {
 public:
  using TServiceProfesseurEssai::TServiceProfesseurEssai;
  uint32_t Refuse = 0;
  void ModifierAutorisation(uint32_t r, uint32_t autorisation) override {
    if (r == Refuse) throw Exception("professeur refusé");
    TServiceProfesseurEssai::ModifierAutorisation(r, autorisation);
  }
};

// Deleting an authorisation three teachers hold moves them to the
// predefined one and deletes it; a teacher of another authorisation stays.
// The move and the deletion are one transaction: a teacher the teacher
// service refuses leaves every teacher and the authorisation as they were.
TEST_F(AutorisationsProfesseurs, SuppressionDeplaceLesProfesseursEnUneTransaction) {
  const uint32_t a = Ecrire("A"), b = Ecrire("B");
  const uint32_t p1 = Titulaire("P1", a), p2 = Titulaire("P2", a), p3 = Titulaire("P3", a), q = Titulaire("Q", b);
  Autorisations->Supprimer(a);
  EXPECT_FALSE(Table->ArticleExiste(a));
  for (uint32_t p : {p1, p2, p3}) EXPECT_EQ(R(p).NumeroAutorisation, Predefinie);
  EXPECT_EQ(R(q).NumeroAutorisation, b);
  EXPECT_FALSE(TransactionOuverte());

  const uint32_t q2 = Titulaire("Q2", b), q3 = Titulaire("Q3", b);
  Service<TServiceProfesseurRefusant>()->Refuse = q2;
  // The teacher service's array result, raised.
  EXPECT_EQ(Issue([&] { Autorisations->Supprimer(b); }), "Erreur(s) lors de la modification d'un tableau d'articles");
  EXPECT_TRUE(Table->ArticleExiste(b));
  for (uint32_t p : {q, q2, q3}) EXPECT_EQ(R(p).NumeroAutorisation, b);
  EXPECT_FALSE(TransactionOuverte());
}

// Without a predefined authorisation, one that teachers hold is refused
// and they keep it; one nobody holds is deleted.
TEST_F(AutorisationsProfesseurs, SansPredefinieLesProfesseursGardentLaLeur) {
  const uint32_t a = Ecrire("A"), libre = Ecrire("Libre");
  const uint32_t p = Titulaire("P", a);
  Table->SupprimerArticle(Predefinie);
  EXPECT_EQ(Issue([&] { Autorisations->Supprimer(a); }), essai_services::kContexte);
  EXPECT_EQ(R(p).NumeroAutorisation, a);
  EXPECT_TRUE(Table->ArticleExiste(a));
  Autorisations->Supprimer(libre);
  EXPECT_FALSE(Table->ArticleExiste(libre));
}

// Under OOT_AnnulerSiErreur an undeletable element deletes nothing of the
// array (the teachers moved before it come back) and raises the array
// result; under OOT_ContinuerSiErreur the others go and the result names
// the failing one.
TEST_F(AutorisationsProfesseurs, SuppressionEnTableau) {
  const uint32_t a = Ecrire("A"), b = Ecrire("B");
  const uint32_t p = Titulaire("P", a);
  const uint32_t tableau[] = {a, Predefinie, b};
  std::string message;
  try {
    Autorisations->SupprimerTableau(tableau, OOT_AnnulerSiErreur);
  } catch (const Exception& e) {
    message = e.Message();
  }
  EXPECT_FALSE(message.empty());
  EXPECT_TRUE(Table->ArticleExiste(a));
  EXPECT_TRUE(Table->ArticleExiste(b));
  EXPECT_EQ(R(p).NumeroAutorisation, a);
  EXPECT_FALSE(TransactionOuverte());

  Intf<IResultatOperationTableau> t = Tableau(Autorisations->SupprimerTableau(tableau, OOT_ContinuerSiErreur));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetNumerosEnEchec(), std::vector<uint32_t>{Predefinie});
  EXPECT_FALSE(Table->ArticleExiste(a));
  EXPECT_FALSE(Table->ArticleExiste(b));
  EXPECT_TRUE(Table->ArticleExiste(Predefinie));
  EXPECT_EQ(R(p).NumeroAutorisation, Predefinie);
}

// Called from another process, each operation needs the right to change
// teachers, and without it changes nothing; the same calls from inside the
// server ask nothing.
TEST_F(AutorisationsProfesseurs, DroitDesAppelsExterieurs) {
  const uint32_t a = Ecrire("A");
  TypeAutorisationProfesseur modele, remplacement;
  modele.Libelle = "Modèle";
  remplacement.Libelle = "Remplacement";
  const uint32_t tableau[] = {a};
  const struct {
    const char* operation;
    std::function<void()> appel;
  } cas[] = {
      {"CreerSurModele", [&] { uint32_t n = 0; Autorisations->CreerSurModele(modele, n); }},
      {"ModifierSurModele", [&] { Autorisations->ModifierSurModele(a, remplacement); }},
      {"ModifierLibelle", [&] { Autorisations->ModifierLibelle(a, "Autre"); }},
      {"Supprimer", [&] { Autorisations->Supprimer(a); }},
      {"SupprimerTableau", [&] { Autorisations->SupprimerTableau(tableau, OOT_AnnulerSiErreur); }},
  };
  const auto avant = Table->GetNbArticles();
  Impl->Refuse = true;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.operation);
    TGardeAppelExterieur garde(c.operation);
    EXPECT_EQ(Issue(c.appel), kDroits);
  }
  EXPECT_EQ(Table->GetNbArticles(), avant);
  EXPECT_EQ(A(a).Libelle, "A");
  EXPECT_EQ(Table->FIndexLibelle->ListeNumerosDe(&TypeAutorisationProfesseur::Libelle, std::string("Modèle")).size(),
            0u);
  // From inside: accepted.
  for (const auto& c : cas) {
    SCOPED_TRACE(c.operation);
    if (std::string(c.operation) == "SupprimerTableau") continue;  // a is gone after Supprimer
    EXPECT_EQ(Issue(c.appel), "");
  }
  EXPECT_FALSE(Table->ArticleExiste(a));
  // With the right, from outside.
  Impl->Refuse = false;
  const uint32_t b = Ecrire("B");
  {
    TGardeAppelExterieur garde("ModifierLibelle");
    Autorisations->ModifierLibelle(b, "C");
  }
  EXPECT_EQ(A(b).Libelle, "C");
}

}  // namespace kc::essai_autorisations_professeurs
