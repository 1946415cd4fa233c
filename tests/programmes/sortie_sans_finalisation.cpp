// A program that sets up the frame as ServiceWeb does and runs an application
// through its phases and its main loop, then leaves main without releasing the
// application or finalising the singletons by hand: everything is released by
// the end-of-program run of the finalisers and by the static destructors. A
// service registered last looks the extension dictionary up when it is
// destroyed. Under AddressSanitizer the end must be clean; exit code 0.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/InformationApplication.h"
#include "app/LigneDeCommande.h"
#include "app/OptionsApplication.h"
#include "app/ServicesApplication.h"
#include "core/InitialisationCore.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/settings/OptionsWrapper.h"
#include "core/stream/Empreintes.h"
#include "platform/BouclePrincipale.h"

using namespace kc;

namespace {

class TServiceSortie : public TServiceNorvelNonReentrant {
 public:
  explicit TServiceSortie(Intf<IServiceNorvel> compagnon = nullptr) : FCompagnon(std::move(compagnon)) {}
  ~TServiceSortie() override {
    if (FCompagnon) TServicesApplication::Enlever(FCompagnon);
    Intf<IInterface> i;
    TSingletonDictionnaireExtensions::TryGetNonType(IServiceNorvel::IID, i);
  }
  Intf<IServiceNorvel> FCompagnon;

 protected:
  bool ExecuterService() override { return true; }
};

class TApplicationSortie : public TApplicationNorvelVcl {
 public:
  using TApplicationNorvelVcl::TApplicationNorvelVcl;
  void LancerApplication() override {
    EmpreinteMD5(std::vector<uint8_t>{1, 2, 3});
    Intf<IServiceNorvel> compagnon(Nouveau<TServiceSortie>());
    TServicesApplication::Ajouter(compagnon, dsiIdle, psiEnDernier, true);
    TServicesApplication::Ajouter(Intf<IServiceNorvel>(Nouveau<TServiceSortie>(compagnon)), dsiBouclePrincApp,
                                  psiEnPremier, true);
    platform::TBouclePrincipale::Instance().DemanderFin();
  }
};

}  // namespace

int main(int argc, char** argv) {
  TLigneDeCommande::DefinirParametres(std::vector<std::string>(argv, argv + argc));
  InitialiserUnitesCore();
  InstallerLiaisonOptions();
  InitialiserOptionsDebug();
  TApplicationNorvelVcl::AjouterProcedureInitialisation([] { TSingletonCryptographieMS::Initialiser(); });
  try {
    std::unique_ptr<TApplicationNorvel> application =
        std::make_unique<TApplicationSortie>(CreerInformationApplication(), nullptr);
    TInstanceApplicationNorvel::SetInstance(application);
    TInstanceApplicationNorvel::GetInstance().Execute();
    return TInstanceApplicationNorvel::GetInstance().CodeDeSortie();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sortie_sans_finalisation : %s\n", e.what());
    return 1;
  }
}
