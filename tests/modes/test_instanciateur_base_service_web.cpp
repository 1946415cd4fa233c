// A rank of the list of network bases opened through the web service's
// instantiator, against a data link paired in the process: the data-model
// root, the web service's network base, the data server's proxies on the
// interlocutor of kind 1, the 122 local services, the base cache's watch and
// the process-wide root; and the version rule of the product's base files.
#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "app/InformationApplication.h"
#include "clientserver/orders/ProxiesBaseCliente.h"
#include "model/BaseXiKC.h"
#include "netbase/NetFormatter.h"
#include "netbase/tables/ConfigurationFichierExterneKC.h"
#include "services/ServiceAdministreUtilisateur.h"
#include "tests/modes/BaseServiceWebEssai.h"
#include "webservice/CacheSeancesProfesseur.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_modes_instanciateur_base_service_web {

using namespace kc;
using namespace kc::essai_base_service_web;

TEST(InstanciateurBaseServiceWeb, RankZeroGetsItsModelItsProxiesAndItsServices) {
  TListeServiceWebEssai e;
  TNetBase* net = e.Liste->OuvrirBase(0, nullptr);
  ASSERT_NE(net, nullptr);
  auto* xi = dynamic_cast<TBaseXiKC*>(e.Liste->GetBaseXi(0));
  ASSERT_NE(xi, nullptr);
  EXPECT_EQ(xi->Mode(), 0);
  EXPECT_NE(dynamic_cast<TSupNetBaseServiceWeb*>(net), nullptr);
  EXPECT_EQ(net->BaseXi(), xi);
  EXPECT_EQ(static_cast<TBaseXi*>(BaseXiKCGlobale()), xi);
  EXPECT_EQ(e.Cache->Surveillees, std::vector<TNetBase*>{net});
  // The teachers' sessions cache, owned by the root.
  EXPECT_NE(GetCacheSeancesProfesseur(xi), nullptr);
  // The external files' configuration comes from the product's instantiator.
  EXPECT_NE(dynamic_cast<TConfigurationFichierExterneKC*>(xi->XiFichierExterne()->GetConfiguration().get()), nullptr);

  // The data server's proxies, fetched through the interlocutor of kind 1.
  auto* distants = dynamic_cast<TProxiesServicesDistantsClientKC*>(net->ProxiesClient());
  ASSERT_NE(distants, nullptr);
  EXPECT_EQ(e.Lien.Publiee->Appels, 1);
  EXPECT_EQ(distants->IdentifiantReseau(), kServicesBase);
  ASSERT_NE(distants->Invocateur(), nullptr);
  EXPECT_EQ(distants->Invocateur()->GetTypeDeClient(), TProxiesServicesDistantsClientKC::kGenreClient);
  EXPECT_EQ(e.Lien.VersServeur->FPubliees.count(InvocateursServeur(1)), 1u);
  // The Xi base works on the data server's proxies.
  EXPECT_EQ(xi->ListeProxies(), net->ProxiesClient());

  // The 122 local services in the listed order, on this base.
  const std::vector<TServiceEnAttente*> services = ServicesLocaux(*net);
  const std::vector<TServiceLocalKC>& table = ServicesLocauxKC();
  ASSERT_EQ(services.size(), 122u);
  ASSERT_EQ(table.size(), 122u);
  for (size_t i = 0; i < services.size(); ++i) {
    if (std::string_view(table[i].Classe) == "TServiceAdministreUtilisateur") {
      // What the reading of the base calls is the real service, on this base.
      EXPECT_EQ(services[i], nullptr);
      auto* liste = dynamic_cast<TListeProxiesServicesInvocables*>(net->ProxiesLocaux());
      ASSERT_NE(liste, nullptr);
      auto* reel = dynamic_cast<TServiceAdministreUtilisateur*>(
          liste->GetProxy(IServiceAdministreUtilisateur::IID)->GetService().get());
      ASSERT_NE(reel, nullptr);
      EXPECT_EQ(static_cast<TBaseXi*>(reel->BaseXiKC()), xi);
      EXPECT_EQ(reel->NetBase(), net);
      continue;
    }
    ASSERT_NE(services[i], nullptr) << i;
    EXPECT_EQ(services[i]->Classe(), table[i].Classe) << i;
    EXPECT_EQ(services[i]->Donnees(), xi) << i;
  }

  // A second base gets its own objects; rank 0 stays the process-wide root.
  TNetBase* net1 = e.Liste->OuvrirBase(1, nullptr);
  ASSERT_NE(net1, nullptr);
  EXPECT_EQ(e.Liste->GetBaseXi(1)->Mode(), 1);
  EXPECT_NE(e.Liste->GetBaseXi(1), xi);
  ASSERT_NE(net1->ProxiesClient(), nullptr);
  EXPECT_NE(net1->ProxiesClient(), net->ProxiesClient());
  EXPECT_EQ(e.Lien.VersServeur->FPubliees.count(InvocateursServeur(2)), 1u);
  const std::vector<TServiceEnAttente*> services1 = ServicesLocaux(*net1);
  ASSERT_EQ(services1.size(), 122u);
  std::set<TServiceEnAttente*> tous(services.begin(), services.end());
  for (TServiceEnAttente* s : services1) {
    if (!s) continue;  // the real service, checked above
    EXPECT_TRUE(tous.insert(s).second);
    EXPECT_EQ(s->Donnees(), e.Liste->GetBaseXi(1));
  }
  EXPECT_EQ(static_cast<TBaseXi*>(BaseXiKCGlobale()), xi);

  // Closing rank 0 frees its services and proxies and resets the root.
  Intf<TServiceEnAttente> garde(services.front());
  ASSERT_GT(services.front()->RefCount(), 1);
  e.Liste->FermerBase(0);
  EXPECT_EQ(BaseXiKCGlobale(), nullptr);
  EXPECT_FALSE(e.Liste->ExisteBase(0));
  EXPECT_EQ(services.front()->RefCount(), 1);  // only this test holds it now
  EXPECT_EQ(e.Lien.VersServeur->FPubliees.count(InvocateursServeur(1)), 0u);
  EXPECT_TRUE(e.Liste->ExisteBase(1));
  EXPECT_EQ(ServicesLocaux(*net1).size(), 122u);
}

TEST(InstanciateurBaseServiceWeb, WithoutDataServerOnlyTheLocalServices) {
  TListeServiceWebEssai e;
  // A manager without interlocutor.
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionnaireInterlocuteurs::IID);
  TSingletonDictionnaireExtensions::AjouterExtension(
      IGestionnaireInterlocuteurs::IID,
      Intf<IInterface>(NouvelleInterface<IGestionnaireInterlocuteurs, TGestionnaireInterlocuteurs>().get()));
  TNetBase* net = e.Liste->OuvrirBase(0, nullptr);
  ASSERT_NE(net, nullptr);
  EXPECT_EQ(net->ProxiesClient(), nullptr);
  EXPECT_EQ(ServicesLocaux(*net).size(), 122u);
  EXPECT_EQ(net->BaseXi()->ListeProxies(), net->ProxiesLocaux());
  EXPECT_EQ(e.Lien.Publiee->Appels, 0);
}

TEST(NetBaseClientServeurKC, VersionRuleForTheProductsFormatsOnly) {
  TListeServiceWebEssai e;
  auto information = NouvelleInterface<IInformationApplication, TInformationApplicationKC>(
      GAN_ServiceWeb, TypeVersion{12, 1, 0, 0});
  TSingletonDictionnaireExtensions::AjouterExtension(IInformationApplication::IID, Intf<IInterface>(information.get()));
  TNetBase* net = e.Liste->OuvrirBase(0, nullptr);
  ASSERT_NE(net, nullptr);
  struct TCas {
    TNetFormatterClass Classe;
    TypeVersion Version;
    int32_t Attendu;
  };
  const TCas cas[] = {
      {ClasseSupFormatterKalMonoFichier(), {9, 0, 0, 0}, 1},
      {ClasseSupFormatterSMPMultiFichier(), {9, 0, 0, 0}, 1},
      {ClasseNetDataBaseFormatterKC7(), {12, 0, 0, 0}, 1},
      {ClasseSupFormatterKalMonoFichier(), {8, 9, 0, 0}, -1},
      {ClasseNetDataBaseFormatterKC7(), {3, 0, 0, 0}, -1},
      {ClasseNetFormatterBaseUtilisateurs(), {3, 0, 0, 0}, 0},  // another format: no rule
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Version.EnChaine());
    Intf<IResultat> erreur;
    EXPECT_EQ(net->VerifierFichier(ListeNetFormatterClassKC(), 1, c.Classe, c.Version, 4, erreur), c.Attendu);
    EXPECT_EQ(static_cast<bool>(erreur), c.Attendu == -1);
  }
  TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
}

}  // namespace essai_modes_instanciateur_base_service_web
