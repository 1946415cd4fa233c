// The registration of the service of the kinds of marking and of the four
// marking-history services: each parameter that holds article numbers sits
// at its place in its operation and travels as an ident of its table (the history average's service, period
// and student relation among them); no other parameter is declared.
#include <string>

#include "model/BaseXiKC.h"
#include "model/HistoriqueNotes.h"
#include "model/ServicesNotation.h"
#include "netbase/SerialisateursArticles.h"
#include "services/ServiceGenreNotation.h"
#include "services/ServicesHistoriqueNotation.h"
#include "tests/services/ServicesRacineEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_services_enregistrement_genres_historique {

using namespace kc;
using essai_services::RacineDesServices;

namespace {

class EnregistrementGenresHistorique : public RacineDesServices {};

TEST_F(EnregistrementGenresHistorique, ParametresDeclaresALeurPlaceSurLeursTables) {
  using essai_services::TypeNumeroSurTable;
  using essai_services::VerifierNumerosSurTables;
  Service<TServiceGenreNotation>();
  Service<TServiceCalendrierNotationHistorique>();
  Service<TServicePeriodeNotationHistorique>();
  Service<TServiceServiceNotationHistorique>();
  Service<TServiceMoyenneHistorique>();
  TXiClientServeur_* const genres = Racine->XiGenreNotation();
  TXiClientServeur_* const calendriers = Racine->XiCalendrierNotationHistorique();
  TXiClientServeur_* const periodes = Racine->XiPeriodeNotationHistorique();
  TXiClientServeur_* const services = Racine->XiServiceNotationHistorique();
  TXiClientServeur_* const moyennes = Racine->XiMoyenneHistorique();
  {
    SCOPED_TRACE("IServiceGenreNotation");
    const TypeNumeroSurTable attendus[] = {
        {"ModifierLibelle", "ANumeroGenreNotation", genres, 0},
        {"ModifierCouleur", "ANumeroGenreNotation", genres, 0},
        {"ModifierAbreviation", "ANumeroGenreNotation", genres, 0},
    };
    VerifierNumerosSurTables(Liste, IServiceGenreNotation::IID, attendus);
  }
  {
    SCOPED_TRACE("IServiceCalendrierNotationHistorique");
    const TypeNumeroSurTable attendus[] = {
        {"Creer", "ANumeroCree", calendriers, 2},
        {"Supprimer", "ANumerosCalendriersNotationHistoriques.Elements", calendriers, 0},
    };
    VerifierNumerosSurTables(Liste, IServiceCalendrierNotationHistorique::IID, attendus);
  }
  {
    SCOPED_TRACE("IServicePeriodeNotationHistorique");
    const TypeNumeroSurTable attendus[] = {
        {"Creer", "ANumeroCalendrierNotationHistorique", calendriers, 3},
        {"Creer", "ANumeroCree", periodes, 4},
        {"Supprimer", "ANumerosPeriodesNotationHistorique.Elements", periodes, 0},
    };
    VerifierNumerosSurTables(Liste, IServicePeriodeNotationHistorique::IID, attendus);
  }
  {
    SCOPED_TRACE("IServiceServiceNotationHistorique");
    const TypeNumeroSurTable attendus[] = {
        {"Creer", "ANumeroCree", services, 6},
        {"Supprimer", "ANumerosServicesNotationHistoriques.Elements", services, 0},
    };
    VerifierNumerosSurTables(Liste, IServiceServiceNotationHistorique::IID, attendus);
  }
  {
    // The service, the period and the student relation of an average as
    // well: left undeclared they would travel raw.
    SCOPED_TRACE("IServiceMoyenneHistorique");
    const TypeNumeroSurTable attendus[] = {
        {"Creer", "ANumeroServiceNotationHistorique", services, 1},
        {"Creer", "ANumeroPeriodeNotationHistorique", periodes, 2},
        {"Creer", "ANumeroRelationHistoriqueRessourceEleve", Racine->XiRelationHistoriqueRessourceEleve(), 3},
        {"Creer", "ANumeroCree", moyennes, 5},
        {"Supprimer", "ANumerosMoyennesHistoriques.Elements", moyennes, 0},
    };
    VerifierNumerosSurTables(Liste, IServiceMoyenneHistorique::IID, attendus);
  }
}

}  // namespace

}  // namespace essai_services_enregistrement_genres_historique
