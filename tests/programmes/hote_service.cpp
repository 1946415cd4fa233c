// A server-like program under the service host: it starts the service side
// in its initialisation, reports running once its loop runs, reports the
// stop reason given as first argument (0 to 4) and stopping when it ends,
// and exits with the status the reason maps to. Run with "-svc" it behaves
// as the service; "--arret" makes it end by itself once running.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/InformationApplication.h"
#include "app/LigneDeCommande.h"
#include "app/ServiceNTNorvel.h"
#include "core/InitialisationCore.h"
#include "platform/BouclePrincipale.h"

using namespace kc;

namespace {

TypeRaisonArretServiceNT gRaison = RA_NonSpecifiee;

class TApplicationHote : public TApplicationNorvelVcl {
 public:
  using TApplicationNorvelVcl::TApplicationNorvelVcl;
  void SurErreurInitialisation(const std::string& classe, const std::string& message) override {
    std::fprintf(stderr, "hote_service : %s\n", message.c_str());
    SetCodeDeSortie(1);
    TApplicationNorvelVcl::SurErreurInitialisation(classe, message);
  }
  void Initialize() override {
    TApplicationNorvelVcl::Initialize();
    TSingletonServiceNTNorvel::Demarrer("essai-hote", 30000);
  }
  void LancerApplication() override {
    TSingletonServiceNTNorvel::SetStatutDemarre();
    if (TLigneDeCommande::ParametrePresent("arret")) platform::TBouclePrincipale::Instance().DemanderFin();
  }
  void AvantTerminerApplication() override {
    TSingletonServiceNTNorvel::SignalerRaisonArret(gRaison);
    TSingletonServiceNTNorvel::SetStatutArretEnCours(0);
  }
};

}  // namespace

int main(int argc, char** argv) {
  TLigneDeCommande::DefinirParametres(std::vector<std::string>(argv, argv + argc));
  if (argc > 1) gRaison = static_cast<TypeRaisonArretServiceNT>(std::atoi(argv[1]) % 5);
  InitialiserUnitesCore();
  int code = 0;
  try {
    std::unique_ptr<TApplicationNorvel> application =
        std::make_unique<TApplicationHote>(CreerInformationApplication(), nullptr);
    TInstanceApplicationNorvel::SetInstance(application);
    TInstanceApplicationNorvel::GetInstance().Execute();
    code = TSingletonServiceNTNorvel::CodeSortie(TInstanceApplicationNorvel::GetInstance().CodeDeSortie());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hote_service : %s\n", e.what());
    code = 1;
  }
  TInstanceApplicationNorvel::Liberer();
  TClasseFinalisable::FinaliserTout();
  return code;
}
