// The translation, publication-variable and URL services on a root with
// real transactions: the wordings created, replaced and deleted by position
// with one notice per call, arrays of different lengths refused before
// anything changes; the values and default values of the variables; the
// URLs, whose all-or-nothing deletion with an unknown number deletes
// nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "clientserver/orders/ProxiesServices.h"
#include "core/rpc/InvocateurMultiple.h"
#include "model/ImportsTraductions.h"
#include "model/ParametresModificationTraduction.h"
#include "model/PublicationSurInternet.h"
#include "model/RelationsMatieres.h"
#include "services/ServicesPublication.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_services_publication {

using essai_services::Issue;
using V = std::vector<uint32_t>;
using T = std::vector<std::string>;

// Counts the notices it receives.
class TEcouteurTraductions : public TImplemente<TObjetInterfacable, INotifieurModificationTraduction> {
 public:
  TEcouteurTraductions() : TImplemente(true) {}
  void ApresModificationsTraduction() override { ++Recus; }
  int Recus = 0;
};

class ServicesPublication : public essai_services::RacineDesServices {
 protected:
  void SetUp() override {
    // A root whose invoker manager is the client-server one, as the program
    // makes them.
    TBaseXi::SetFabriqueGestionnaireInvocateurs(&CreerGestionnaireInvocateursMultiplesCS);
    RacineDesServices::SetUp();
    TBaseXi::SetFabriqueGestionnaireInvocateurs(nullptr);
    Service<TServiceModificationTraduction>();
    Service<TServicePublicationSurInternet>();
    Service<TServiceURL>();
    Traductions = Liste.GetService<IServiceModificationTraduction>();
    Variables = Liste.GetService<IServicePublicationSurInternet>();
    URLs = Liste.GetService<IServiceURL>();
    ASSERT_TRUE(Traductions && Variables && URLs);
    auto* gestionnaire = dynamic_cast<TGestionnaireInvocateursMultiplesCS*>(Racine->GestionnaireInvocateurs());
    ASSERT_NE(gestionnaire, nullptr);
    Invocateur = gestionnaire->GetInvocateurInterface<INotifieurModificationTraduction>();
    ASSERT_TRUE(Invocateur);
    Ecouteur = Intf<TEcouteurTraductions>(Nouveau<TEcouteurTraductions>());
    AjouterEcouteur(*Invocateur, Ecoute());
  }
  void TearDown() override {
    if (Invocateur && Ecouteur) RetirerEcouteur(*Invocateur, Ecoute());
    Invocateur = nullptr;
    Traductions = nullptr;
    Variables = nullptr;
    URLs = nullptr;
    RacineDesServices::TearDown();
  }
  Intf<INotifieurModificationTraduction> Ecoute() {
    return Intf<INotifieurModificationTraduction>(static_cast<INotifieurModificationTraduction*>(Ecouteur.get()));
  }
  // The stored wordings, "default=changed", by default text.
  T Etat() {
    T r;
    TXiModificationTraduction* t = Racine->XiModificationTraduction();
    for (uint32_t n : t->GetNumerosArticles()) r.push_back(t->Donnees(n)->ValeurDefaut + "=" + t->Donnees(n)->ValeurModifiee);
    std::sort(r.begin(), r.end());
    return r;
  }
  uint32_t URL(const std::string& nom) {
    uint32_t n = 0;
    URLs->Creer(nom, n);
    return n;
  }

  Intf<IServiceModificationTraduction> Traductions;
  Intf<IServicePublicationSurInternet> Variables;
  Intf<IServiceURL> URLs;
  Intf<IInvocateurMultipleInterface> Invocateur;
  Intf<TEcouteurTraductions> Ecouteur;
};

// By position: a new default with a text is created, a known one gets the
// new text, an empty text deletes a known wording and does nothing for an
// unknown one; one notice per call.
TEST_F(ServicesPublication, TraductionsParPosition) {
  Traductions->ModifierOuAjouterTraductions(T{"Salle", "Cours"}, T{"Local", "Séance"});
  EXPECT_EQ(Etat(), (T{"Cours=Séance", "Salle=Local"}));
  EXPECT_EQ(Ecouteur->Recus, 1);
  Traductions->ModifierOuAjouterTraductions(T{"Salle", "Cours", "Matière"}, T{"Pièce", "", ""});
  EXPECT_EQ(Etat(), (T{"Salle=Pièce"}));
  EXPECT_EQ(Ecouteur->Recus, 2);
  EXPECT_FALSE(TransactionOuverte());
  Traductions->ModifierAvecRemplacement(false);
  EXPECT_FALSE(Racine->ParametresModificationTraduction()->GetAvecRemplacement());
  EXPECT_EQ(Ecouteur->Recus, 3);
}

// Arrays of different lengths are refused before anything changes, in
// either direction; no notice.
TEST_F(ServicesPublication, TableauxDeLongueursDifferentes) {
  Traductions->ModifierOuAjouterTraductions(T{"Salle"}, T{"Local"});
  const int recus = Ecouteur->Recus;
  const struct {
    T Defauts, Modifiees;
  } cas[] = {{T{"Salle", "Cours"}, T{"Pièce"}}, {T{"Salle"}, T{"Pièce", "Séance"}}, {T{"Cours"}, T{}}};
  for (const auto& c : cas) {
    EXPECT_EQ(Issue([&] { Traductions->ModifierOuAjouterTraductions(c.Defauts, c.Modifiees); }),
              "Contexte d'appel incorrect");
    EXPECT_EQ(Etat(), (T{"Salle=Local"}));
  }
  EXPECT_EQ(Ecouteur->Recus, recus);
  EXPECT_FALSE(TransactionOuverte());
}

// A value changed without the mark becomes the default value too; with the
// mark, the default stays; the publication changes only when it differs.
TEST_F(ServicesPublication, VariablesDePublication) {
  uint32_t n = 0;
  Variables->Creer(0, "Couleur", 0, "bleu", TypeHttpVariable::TypeHttpColor, n, true, false);
  TXiPublicationSurInternet* t = Racine->XiPublicationSurInternet();
  ASSERT_NE(n, 0u);
  EXPECT_EQ(t->Donnees(n)->ValeurParDefaut, "bleu");
  Variables->ModifierValeur(n, "rouge", true);
  EXPECT_EQ(t->Donnees(n)->Valeur, "rouge");
  EXPECT_EQ(t->Donnees(n)->ValeurParDefaut, "bleu");
  EXPECT_TRUE(t->Donnees(n)->Modifie);
  Variables->ModifierValeur(n, "vert", false);
  EXPECT_EQ(t->Donnees(n)->Valeur, "vert");
  EXPECT_EQ(t->Donnees(n)->ValeurParDefaut, "vert");
  EXPECT_FALSE(t->Donnees(n)->Modifie);
  // Same publication: the mark is not written.
  Variables->ModifierPublie(n, true, true);
  EXPECT_FALSE(t->Donnees(n)->Modifie);
  Variables->ModifierPublie(n, false, true);
  EXPECT_FALSE(t->Donnees(n)->Publie);
  EXPECT_TRUE(t->Donnees(n)->Modifie);
  Variables->ModifierIndice(n, 4);
  EXPECT_EQ(t->Donnees(n)->Indice, 4u);
  Variables->Supprimer(n);
  EXPECT_FALSE(t->ArticleExiste(n));
  EXPECT_EQ(Issue([&] { Variables->Supprimer(n); }), "inexistant");
}

// URLs: creation, renaming; the deletion of an array with an unknown number
// deletes nothing under OOT_AnnulerSiErreur and the others otherwise.
TEST_F(ServicesPublication, URLs) {
  const uint32_t a = URL("https://a.example"), b = URL("https://b.example");
  URLs->ModifierNom(a, "https://c.example");
  EXPECT_EQ(Racine->XiURL()->Donnees(a)->Nom, "https://c.example");
  EXPECT_EQ(Issue([&] { URLs->ModifierNom(999, "x"); }), "inexistant");
  EXPECT_THROW(URLs->SupprimerTableau(V{a, 999, b}, OOT_AnnulerSiErreur), Exception);
  EXPECT_TRUE(Racine->XiURL()->ArticleExiste(a));
  EXPECT_TRUE(Racine->XiURL()->ArticleExiste(b));
  EXPECT_FALSE(TransactionOuverte());
  Intf<IResultat> r = URLs->SupprimerTableau(V{a, 999, b}, OOT_ContinuerSiErreur);
  EXPECT_NE(r, nullptr);
  EXPECT_EQ(Racine->XiURL()->GetNbArticles(), 0u);
}

}  // namespace kc::essai_services_publication
