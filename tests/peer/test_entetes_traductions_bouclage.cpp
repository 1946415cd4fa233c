// Letter headers and changed wordings changed by a client through the
// loopback data server: each call returns once its change is broadcast, so
// the client's copy holds it on return, and the peer's base holds it too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Entetes.h"
#include "model/ImportsTraductions.h"
#include "model/ParametresModificationTraduction.h"
#include "model/services/Messagerie_idl.h"
#include "model/services/Publication_idl.h"
#include "tests/peer/CoursBouclageEssai.h"

namespace kc::essai_entetes_traductions_bouclage {

constexpr const char* kEntete = "En-tête de bouclage";

class EntetesTraductionsBouclage : public essai_cours_bouclage::CoursBouclage {
 protected:
  void CompleterBaseServeur(TBaseXiKC& s) override {
    TypeEnteteCP e;
    s.XiEntete()->InitialiserArticle(e);
    e.Libelle = kEntete;
    e.Texte[0] = "Université";
    IdentEntete = s.XiEntete()->IdentDeNumero(s.XiEntete()->Creer(e));
  }
  TBaseXiKC& Client() { return *copie.Xi; }
  // The wording of that default text in a base ("" when it has none).
  static std::string Traduction(TBaseXiKC& b, const std::string& defaut) {
    const uint32_t n = b.XiModificationTraduction()->ChercherParValeurDefaut(defaut);
    return n ? b.XiModificationTraduction()->Donnees(n)->ValeurModifiee : "";
  }

  uint32_t IdentEntete = 0;
};

TEST_F(EntetesTraductionsBouclage, LigneDEnteteDiffuseeAvantLaReponse) {
  Demarrer("EnteteLigne", 0, [](TypeCours&, int) {});
  ASSERT_NE(IdentEntete, 0u);
  Intf<IServiceEntete> entetes = base->GetService<IServiceEntete>();
  ASSERT_TRUE(entetes);
  const uint32_t n = Client().XiEntete()->NumeroDeIdent(IdentEntete);
  ASSERT_NE(n, 0u) << "the header came with the download";
  ASSERT_EQ(Client().XiEntete()->Donnees(n)->Texte[0], "Université");

  entetes->ModifierTexte(n, 2, "Service des examens");
  // A line out of range changes nothing, on either side.
  entetes->ModifierTexte(n, 6, "hors des lignes");
  const TypeEnteteCP* c = Client().XiEntete()->Donnees(n);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Texte[0], "Université");
  EXPECT_EQ(c->Texte[1], "Service des examens");
  for (size_t i = 2; i < c->Texte.size(); ++i) EXPECT_EQ(c->Texte[i], "") << i;
  const uint32_t s = Serveur().XiEntete()->NumeroDeIdent(IdentEntete);
  ASSERT_NE(s, 0u);
  EXPECT_EQ(Serveur().XiEntete()->Donnees(s)->Texte[1], "Service des examens");

  // A header created by the client travels back with the reply's number.
  uint32_t cree = 0;
  entetes->Creer("Second en-tête", cree);
  ASSERT_NE(cree, 0u);
  ASSERT_NE(Client().XiEntete()->Donnees(cree), nullptr);
  EXPECT_EQ(Client().XiEntete()->Donnees(cree)->Libelle, "Second en-tête");
  entetes->ModifierTexte(cree, 5, "Pied");
  EXPECT_EQ(Client().XiEntete()->Donnees(cree)->Texte[4], "Pied");
}

TEST_F(EntetesTraductionsBouclage, TraductionsDiffuseesAvantLaReponse) {
  Demarrer("Traductions", 0, [](TypeCours&, int) {});
  Intf<IServiceModificationTraduction> traductions = base->GetService<IServiceModificationTraduction>();
  ASSERT_TRUE(traductions);
  ASSERT_EQ(Traduction(Client(), "Cours"), "");

  const std::vector<std::string> defauts = {"Cours", "Salle"}, modifiees = {"Séance", "Local"};
  traductions->ModifierOuAjouterTraductions(defauts, modifiees);
  EXPECT_EQ(Traduction(Client(), "Cours"), "Séance");
  EXPECT_EQ(Traduction(Client(), "Salle"), "Local");
  EXPECT_EQ(Traduction(Serveur(), "Cours"), "Séance");

  // A changed wording replaced, another deleted by an empty text.
  const std::vector<std::string> defauts2 = {"Cours", "Salle"}, modifiees2 = {"Créneau", ""};
  traductions->ModifierOuAjouterTraductions(defauts2, modifiees2);
  EXPECT_EQ(Traduction(Client(), "Cours"), "Créneau");
  EXPECT_EQ(Traduction(Client(), "Salle"), "");
  EXPECT_EQ(Traduction(Serveur(), "Salle"), "");

  // Arrays of different lengths are refused and change nothing.
  const std::vector<std::string> un = {"Cours"}, aucun;
  EXPECT_NE(essai::Echec([&] { traductions->ModifierOuAjouterTraductions(un, aucun); }), "");
  EXPECT_EQ(Traduction(Client(), "Cours"), "Créneau");

  // The replacement setting travels as the settings do.
  const bool avant = Client().ParametresModificationTraduction()->GetAvecRemplacement();
  traductions->ModifierAvecRemplacement(!avant);
  EXPECT_EQ(Client().ParametresModificationTraduction()->GetAvecRemplacement(), !avant);
  EXPECT_EQ(Serveur().ParametresModificationTraduction()->GetAvecRemplacement(), !avant);
}

}  // namespace kc::essai_entetes_traductions_bouclage
