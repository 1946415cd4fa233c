// Subjects looked up by code and label (the current subject kept when none
// matches) and by label with a creation through the subject service of the
// root's list, here a recorder that writes the subject or refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/Exception.h"
#include "model/MatieresPonderations.h"
#include "model/services/Matiere_idl.h"
#include "services/SupMatiere.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_sup_matiere {

using essai_traitements::TAppel;
using essai_traitements::TServiceEnregistreur;

class SupMatiere : public essai_services::RacineDesServices {
 protected:
  void SetUp() override {
    RacineDesServices::SetUp();
    TSetupBaseXi::ChangerListeProxies(*Racine, &Liste);
    maths = Matiere("MA", "Maths");
    physique = Matiere("", "Physique");
  }
  void TearDown() override {
    TSetupBaseXi::ChangerListeProxies(*Racine, nullptr);
    RacineDesServices::TearDown();
  }

  uint32_t Matiere(const std::string& code, const std::string& libelle) {
    TypeMatiere m;
    Racine->XiMatiere()->InitialiserArticle(m);
    m.CodeMatiere = code;
    m.Libelle = libelle;
    return Racine->XiMatiere()->Creer(m);
  }
  uint32_t Courante() { return Racine->XiMatiere()->Courant()->NumeroCourant(); }

  // The subject service: records each creation's arguments, then writes the
  // subject as asked, or refuses.
  void InscrireServiceMatiere() {
    auto& s = essai_traitements::InscrireEnregistreur<IServiceMatiere>(Liste, Gardes);
    s.Comportements["Creer"] = [this](const TAppel& a) {
      const std::string code = a.Valeur<std::string>("ACode"), libelle = a.Valeur<std::string>("ALibelle");
      Creations.push_back(code + "|" + libelle + "|" + std::to_string(a.Valeur<TColor>("ACouleur")));
      if (Refuser) throw Exception("création refusée");
      a.Valeur<uint32_t>("ANumeroCree") = Matiere(code, libelle);
    };
  }


 public:
  uint32_t maths = 0, physique = 0;
  std::vector<std::string> Creations;
  bool Refuser = false;
};

TEST_F(SupMatiere, ParCodeEtLibelle) {
  struct Cas {
    const char* Code;
    const char* Libelle;
    uint32_t SupMatiere::*Trouvee;  // null: none
  };
  const Cas cas[] = {
      {"MA", "Maths", &SupMatiere::maths},
      {"", "Physique", &SupMatiere::physique},
      {"", "Maths", nullptr},
      {"MA", "Physique", nullptr},
      {"", "", nullptr},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::string(c.Code) + "/" + c.Libelle);
    // Another subject is current before each look-up.
    const uint32_t avant = Matiere("AV", std::string("avant ") + c.Code + c.Libelle);
    ASSERT_TRUE(Racine->XiMatiere()->Courant()->Acceder(avant));
    const bool trouve = ChercherMatiereParCodeEtLibelle(Racine.get(), c.Code, c.Libelle);
    EXPECT_EQ(trouve, c.Trouvee != nullptr);
    EXPECT_EQ(Courante(), c.Trouvee ? this->*c.Trouvee : avant);
  }
}

TEST_F(SupMatiere, ParLibelleSansCreation) {
  InscrireServiceMatiere();
  EXPECT_EQ(MatiereDeLibelle(Racine.get(), "", 0x123), 0u);
  EXPECT_EQ(MatiereDeLibelle(Racine.get(), "Physique", 0x123), physique);
  EXPECT_EQ(Courante(), physique);
  EXPECT_TRUE(Creations.empty());
}

TEST_F(SupMatiere, ParLibelleCreee) {
  InscrireServiceMatiere();
  // "Maths" exists with a code only: a subject without code is created.
  const uint32_t cree = MatiereDeLibelle(Racine.get(), "Maths", 0x123);
  ASSERT_NE(cree, 0u);
  EXPECT_NE(cree, maths);
  EXPECT_EQ(Creations, std::vector<std::string>{"|Maths|" + std::to_string(0x123)});
  EXPECT_EQ(Racine->XiMatiere()->Donnees(cree)->CodeMatiere, "");
  EXPECT_EQ(Courante(), cree);
  // Found the second time.
  EXPECT_EQ(MatiereDeLibelle(Racine.get(), "Maths", 0), cree);
  EXPECT_EQ(Creations.size(), 1u);
}

TEST_F(SupMatiere, ParLibelleCreationRefusee) {
  InscrireServiceMatiere();
  Refuser = true;
  const size_t nombre = Racine->XiMatiere()->GetNbArticles();
  EXPECT_EQ(MatiereDeLibelle(Racine.get(), "Chimie", 0), 0u);
  EXPECT_EQ(Creations.size(), 1u);
  EXPECT_EQ(Racine->XiMatiere()->GetNbArticles(), nombre);
}

TEST_F(SupMatiere, ParLibelleSansServiceDesMatieres) {
  EXPECT_EQ(MatiereDeLibelle(Racine.get(), "Chimie", 0), 0u);
  EXPECT_EQ(MatiereDeLibelle(Racine.get(), "Physique", 0), physique);
}

}  // namespace kc::essai_sup_matiere
