// The decision service on the model's fixture with real transactions: the
// creation (the empty label included), the renaming, the deletion of an
// array whose middle decision a student's period still names under each
// option, and the registration of its article numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/ProxiesServices.h"
#include "model/BaseXiKC.h"
#include "model/Devoirs.h"
#include "model/LiensNotation.h"
#include "model/services/ModuleNotation_idl.h"
#include "placement/InitialisationPlacement.h"
#include "placement/ResultatOperationTableau.h"
#include "services/ServiceDecision.h"
#include "tests/model/BaseEssai.h"
#include "tests/model/BaseTransEssai.h"
#include "tests/services/ServiceBaseEssai.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_decisions {

using essai_services::Refus;
using V = std::vector<uint32_t>;

class ServiceDecision : public essai_services::ServiceSurBaseEssai<TServiceDecision, IServiceDecision> {
 protected:
  uint32_t Decision(const std::string& libelle) {
    TypeDecision d;
    d.Libelle = libelle;
    return decisions->Creer(d);
  }
  // A student's period of a class that names the decision (`suffixe` keeps
  // the names of each call apart).
  void Nommer(uint32_t decision, const std::string& suffixe) {
    TypeRelationEleveRessourcePeriodeNotation r;
    r.NumeroEleve = Eleve("Dupont" + suffixe);
    r.NumeroRessource = Ressource(TypeGenreRessource::Classe, "L1" + suffixe);
    r.NumeroPeriodeNotation = PeriodeNotation("S1" + suffixe, CalendrierNotation("Semestres" + suffixe), 100, 200);
    r.NumeroDecision = decision;
    elevesPeriodes->Creer(r);
  }
};

TEST_F(ServiceDecision, CreerAccepteUnLibelleVide) {
  uint32_t vide = 0, admis = 0;
  Svc->Creer("", vide);
  Svc->Creer("Admis", admis);
  ASSERT_NE(vide, 0u);
  ASSERT_NE(admis, 0u);
  EXPECT_EQ(decisions->Donnees(vide)->Libelle, "");
  EXPECT_EQ(decisions->Donnees(admis)->Libelle, "Admis");
  EXPECT_EQ(decisions->GetNbArticles(), 2u);
}

TEST_F(ServiceDecision, ModifierLibelle) {
  const uint32_t d = Decision("Admis");
  Svc->ModifierLibelle(d, "Admis avec mention");
  EXPECT_EQ(decisions->Donnees(d)->Libelle, "Admis avec mention");
  // An absent decision is refused.
  EXPECT_NE(Refus([&] { Svc->ModifierLibelle(d + 100, "Ajourné"); }), "");
  EXPECT_EQ(decisions->GetNbArticles(), 1u);
}

TEST_F(ServiceDecision, SupprimerTableauAvecUneDecisionEncoreNommee) {
  struct Cas {
    const char* Nom;
    TypeOptionOperationTableau Option;
    bool PremiereEtTroisiemeSupprimees;
  };
  const Cas cas[] = {
      {"annuler si erreur", OOT_AnnulerSiErreur, false},
      {"continuer si erreur", OOT_ContinuerSiErreur, true},
  };
  int i = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    const std::string suffixe = " " + std::to_string(++i);
    const uint32_t d1 = Decision("Admis" + suffixe), d2 = Decision("Ajourné" + suffixe),
                   d3 = Decision("Redouble" + suffixe);
    Nommer(d2, suffixe);
    Intf<IResultat> r;
    if (c.Option == OOT_AnnulerSiErreur) {
      // The array result is raised: nothing of the call stays.
      EXPECT_NE(Refus([&] { r = Svc->SupprimerTableau(V{d1, d2, d3}, c.Option); }), "");
    } else {
      r = Svc->SupprimerTableau(V{d1, d2, d3}, c.Option);
      ASSERT_TRUE(Tableau(r));
      EXPECT_EQ(Tableau(r)->GetNumerosEnEchec(), V{d2});
      EXPECT_EQ(Tableau(r)->GetNbSucces(), 2);
    }
    EXPECT_FALSE(TransactionOuverte());
    EXPECT_EQ(decisions->ArticleExiste(d1), !c.PremiereEtTroisiemeSupprimees);
    EXPECT_TRUE(decisions->ArticleExiste(d2));
    EXPECT_EQ(decisions->ArticleExiste(d3), !c.PremiereEtTroisiemeSupprimees);
  }
}

TEST_F(ServiceDecision, ParametresDeclaresALeurPlaceSurLeursTables) {
  using essai_services::TypeNumeroSurTable;
  TXiClientServeur_* const d = decisions;
  const TypeNumeroSurTable attendus[] = {
      {"Creer", "ANumeroCree", d, 1},
      {"ModifierLibelle", "ANumeroDecision", d, 0},
      {"Supprimer", "ANumeroDecision", d, 0},
      {"SupprimerTableau", "ATableauDecisions.Elements", d, 0},
  };
  essai_services::VerifierNumerosSurTables(Liste, IServiceDecision::IID, attendus);
}

}  // namespace kc::essai_decisions
