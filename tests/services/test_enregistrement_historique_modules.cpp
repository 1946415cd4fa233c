// The registration of the seven services of the history of marking modules,
// resources and their relations: each parameter that holds article numbers
// of one table sits at its place and travels as an ident of that table; a
// resource or student number travels by the kind given beside it, among
// the current and history students and resources; no other parameter is
// declared.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/BaseXiKC.h"
#include "model/HistoriqueNotes.h"
#include "netbase/SerialisateursArticles.h"
#include "services/ServicesHistoriqueModules.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_enregistrement_historique_modules {

using essai_services::TypeNumeroSurTable;
using essai_services::VerifierNumerosSurTables;

// Each test registers one service with Service<>, then reads its parameter declarations back
// through Liste. Numbers tied to one table go through the shared VerifierNumerosSurTables, and
// numbers whose table depends on a kind go through VerifierParGenre below. Both compare against
// table objects taken from the fixture's own Racine, so expected pointers must come from that same
// base. Registration has to come first, because both checks start from an interface identifier
// looked up in Liste.
class EnregistrementHistoriqueModules : public essai_services::RacineDesServices {
 protected:
  // One row of the by-kind check, holding the registered names of the operation, of the number's
  // parameter and of its kind's parameter. It has no position, so unlike the rows of the shared
  // check it does not pin where the parameter sits.
  struct TypeNumeroParGenre {
    const char* Operation;
    const char* Numero;
    const char* Genre;
  };
  // Each number is declared by its kind parameter, over the tables of
  // TypeGenreTableHistorique in the order of its values.
  void VerifierParGenre(const TGUID& iid, std::initializer_list<TypeNumeroParGenre> cas) {
    // The order matters: the vectors are compared element by element, so the same four tables with
    // two of them swapped would fail.
    const std::vector<TXiClientServeur_*> tables = {Racine->XiEleve(), Racine->XiEleveHistorique(),
                                                    Racine->XiRessource(), Racine->XiRessourceHistorique()};
    // The interface pointer stays in a local for the whole check because generique is a plain
    // pointer to the same object.
    Intf<IProxyServiceInvocable> proxy = Liste.GetProxy(iid);
    auto* generique = dynamic_cast<TProxyGeneriqueServiceInvocable*>(proxy.get());
    // The cast gives null for a proxy of another class. A fatal assertion leaves only this helper,
    // so the calling test carries on after it.
    ASSERT_NE(generique, nullptr);
    Intf<IInfoServiceInvocable> info = generique->GetInfoService();
    for (const auto& c : cas) {
      SCOPED_TRACE(std::string(c.Operation) + "." + c.Numero);
      TInfoMethodeServiceInvocable* methode = nullptr;
      // The service's own operations start at index 3. The search does not stop at a match, so if
      // two methods had the same name the last one would be kept.
      for (int32_t m = 3; m < info->GetNombreMethodes(); ++m)
        if (info->GetInfoMethodeDIndice(m)->FNom == c.Operation) methode = info->GetInfoMethodeDIndice(m);
      ASSERT_NE(methode, nullptr);
      TInfoParametreServiceInvocable* p = methode->GetInfoParametre(c.Numero);
      ASSERT_NE(p, nullptr);
      // A parameter whose serialiser is not of the number-and-kind class gives null here; the
      // assertion then reports it and the remaining rows are not looked at.
      auto* s = dynamic_cast<TSerialisateurNumeroEtGenreArticle*>(p->FSerialisateur.get());
      ASSERT_NE(s, nullptr) << "non déclaré par genre";
      EXPECT_EQ(s->Tables(), tables);
      ASSERT_NE(s->PremierGenre(), nullptr);
      // The name ties the number to its own kind parameter, which matters when one operation
      // carries two such pairs.
      EXPECT_EQ(s->PremierGenre()->FNom, c.Genre);
    }
  }
};

TEST_F(EnregistrementHistoriqueModules, ModuleNotationHistorique) {
  Service<TServiceModuleNotationHistorique>();
  TXiClientServeur_* const modules = Racine->XiModuleNotationHistorique();
  // Positions count from zero, so 8 makes the created number the ninth parameter of Creer. For an
  // array, the row names its Elements and gives the position of the array itself.
  const TypeNumeroSurTable attendus[] = {
      {"Creer", "ANumeroCree", modules, 8},
      {"ModifierRessource", "ANumeroModuleNotationHistorique", modules, 0},
      {"Supprimer", "ANumerosModulesNotationHistoriques.Elements", modules, 0},
  };
  VerifierNumerosSurTables(Liste, IServiceModuleNotationHistorique::IID, attendus);
  // SupprimerAnneeDeRessource appears only in this second check: it is expected to carry a
  // resource by kind and no module number.
  VerifierParGenre(IServiceModuleNotationHistorique::IID,
                   {{"Creer", "ANumeroRessource", "AGenreRessourceHistorique"},
                    {"ModifierRessource", "ANumeroRessource", "AGenreRessourceHistorique"},
                    {"SupprimerAnneeDeRessource", "ANumeroRessource", "AGenreRessourceHistorique"}});
}

TEST_F(EnregistrementHistoriqueModules, RessourceHistorique) {
  Service<TServiceRessourceHistorique>();
  TXiClientServeur_* const ressources = Racine->XiRessourceHistorique();
  // The resource number is tied here to the history table alone, with no kind beside it, so this
  // test has no by-kind check.
  const TypeNumeroSurTable attendus[] = {
      {"Creer", "ANumeroCree", ressources, 7},
      {"Supprimer", "ANumeroRessourceHistorique", ressources, 0},
  };
  VerifierNumerosSurTables(Liste, IServiceRessourceHistorique::IID, attendus);
}

TEST_F(EnregistrementHistoriqueModules, RelationHistoriqueRessourceEleve) {
  Service<TServiceRelationHistoriqueRessourceEleve>();
  TXiClientServeur_* const relations = Racine->XiRelationHistoriqueRessourceEleve();
  const TypeNumeroSurTable attendus[] = {
      {"Creer", "ANumeroCree", relations, 5},
      {"ModifierRessource", "ANumeroRelationHistoriqueRessourceEleve", relations, 0},
      {"Supprimer", "ANumerosRelationsHistoriquesRessourceEleve.Elements", relations, 0},
  };
  VerifierNumerosSurTables(Liste, IServiceRelationHistoriqueRessourceEleve::IID, attendus);
  // Creer carries two numbers by kind. Each must name its own kind parameter, yet both are checked
  // against the same four tables, students and resources together.
  VerifierParGenre(IServiceRelationHistoriqueRessourceEleve::IID,
                   {{"Creer", "ANumeroRessource", "AGenreRessourceHistorique"},
                    {"Creer", "ANumeroEleve", "AGenreEleveHistorique"},
                    {"ModifierRessource", "ANumeroRessource", "AGenreRessourceHistorique"}});
}

TEST_F(EnregistrementHistoriqueModules, RelationHistoriqueRessourcePeriodeNotation) {
  Service<TServiceRelationHistoriqueRessourcePeriodeNotation>();
  TXiClientServeur_* const relations = Racine->XiRelationHistoriqueRessourcePeriodeNotation();
  // Creer mixes the two forms: the period at position 2 and the new relation at 5 each have one
  // fixed table, while the resource is left to the by-kind check.
  const TypeNumeroSurTable attendus[] = {
      {"Creer", "ANumeroPeriodeNotationHistorique", Racine->XiPeriodeNotationHistorique(), 2},
      {"Creer", "ANumeroCree", relations, 5},
      {"ModifierRessource", "ANumeroRelationHistoriqueRessourcePeriodeNotation", relations, 0},
      {"Supprimer", "ANumerosRelationsHistoriquesRessourcePeriodeNotation.Elements", relations, 0},
  };
  VerifierNumerosSurTables(Liste, IServiceRelationHistoriqueRessourcePeriodeNotation::IID, attendus);
  VerifierParGenre(IServiceRelationHistoriqueRessourcePeriodeNotation::IID,
                   {{"Creer", "ANumeroRessource", "AGenreRessourceHistorique"},
                    {"ModifierRessource", "ANumeroRessource", "AGenreRessourceHistorique"}});
}

TEST_F(EnregistrementHistoriqueModules, RelationHistoriquePeriodeNotationModuleNotation) {
  Service<TServiceRelationHistoriquePeriodeNotationModuleNotation>();
  TXiClientServeur_* const relations = Racine->XiRelationHistoriquePeriodeNotationModuleNotation();
  // The parameter names lack the word Historique, but the expected tables are the history ones;
  // pointing them at the current tables would fail the check.
  const TypeNumeroSurTable attendus[] = {
      {"Creer", "ANumeroModuleNotation", Racine->XiModuleNotationHistorique(), 1},
      {"Creer", "ANumeroPeriodeNotation", Racine->XiPeriodeNotationHistorique(), 2},
      {"Creer", "ANumeroCree", relations, 5},
      {"Supprimer", "ANumerosHistoriquesPeriodeNotationModuleNotation.Elements", relations, 0},
  };
  VerifierNumerosSurTables(Liste, IServiceRelationHistoriquePeriodeNotationModuleNotation::IID, attendus);
}

TEST_F(EnregistrementHistoriqueModules, RelationHistoriquePeriodeNotationServiceNotation) {
  Service<TServiceRelationHistoriquePeriodeNotationServiceNotation>();
  TXiClientServeur_* const relations = Racine->XiRelationHistoriquePeriodeNotationServiceNotation();
  // The two linked articles take positions 0 and 1 and the created relation follows at 2, not at 5
  // as in the relations tested above.
  const TypeNumeroSurTable attendus[] = {
      {"Creer", "ANumeroServiceNotation", Racine->XiServiceNotationHistorique(), 0},
      {"Creer", "ANumeroPeriodeNotation", Racine->XiPeriodeNotationHistorique(), 1},
      {"Creer", "ANumeroCree", relations, 2},
      {"Supprimer", "ANumerosHistoriquesPeriodeNotationServiceNotation.Elements", relations, 0},
  };
  VerifierNumerosSurTables(Liste, IServiceRelationHistoriquePeriodeNotationServiceNotation::IID, attendus);
}

TEST_F(EnregistrementHistoriqueModules, RelationHistoriqueServiceNotationModuleNotation) {
  Service<TServiceRelationHistoriqueServiceNotationModuleNotation>();
  TXiClientServeur_* const relations = Racine->XiRelationHistoriqueServiceNotationModuleNotation();
  // The service and the module each come from their own history table, so exchanging the first two
  // rows' tables or positions would be caught.
  const TypeNumeroSurTable attendus[] = {
      {"Creer", "ANumeroServiceNotationHistorique", Racine->XiServiceNotationHistorique(), 0},
      {"Creer", "ANumeroModuleNotationHistorique", Racine->XiModuleNotationHistorique(), 1},
      {"Creer", "ANumeroCree", relations, 2},
      {"Supprimer", "ANumerosRelationsHistoriquesServiceNotationModuleNotation.Elements", relations, 0},
  };
  VerifierNumerosSurTables(Liste, IServiceRelationHistoriqueServiceNotationModuleNotation::IID, attendus);
}

}  // namespace kc::essai_enregistrement_historique_modules
