#include "modes/InstanciateurBaseServiceWeb.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>

#include "core/object/Progression.h"
#include "modes/BaseServiceWeb.h"
#include "clientserver/orders/ActionDifferee.h"
#include "clientserver/orders/GestionnaireInterlocuteurs.h"
#include "clientserver/orders/ProxiesBaseCliente.h"
#include "clientserver/session/ModeExclusif.h"
#include "clientserver/session/ModulesClientsKC.h"
#include "core/object/DictionnaireExtensions.h"
#include "model/BaseXiKC.h"
#include "netbase/GestionCacheNetBase.h"
#include "netbase/NetFormatter.h"
#include "netbase/tables/ConfigurationFichierExterneKC.h"
#include "placement/CacheEffectifCalcule.h"
#include "placement/CacheLiens.h"
#include "placement/GestionSeanceDeService.h"
#include "placement/InfosTransactionsBase.h"
#include "platform/Chemins.h"
#include "webservice/CacheEmploisDuTempsICal.h"
#include "webservice/CacheSeancesProfesseur.h"

namespace kc {

namespace {

TFormatBaseKC FormatDe(TNetFormatterClass classe) {
  if (classe && classe == ClasseSupFormatterKalMonoFichier()) return TFormatBaseKC::KalMonoFichier;
  if (classe && classe == ClasseSupFormatterSMPMultiFichier()) return TFormatBaseKC::SMPMultiFichier;
  if (classe && classe == ClasseNetDataBaseFormatterKC7()) return TFormatBaseKC::NetDataBaseKC7;
  return TFormatBaseKC::Autre;
}

}  // namespace

// --- the network bases ------------------------------------------------------------

int32_t TNetBaseClientServeurKC::VerifierFichier(const TListeNetFormatterClass& liste, int32_t code,
                                                 TNetFormatterClass classe, const TypeVersion& version,
                                                 uint32_t produit, Intf<IResultat>& erreur) {
  const int32_t inherite = TNetBaseKC::VerifierFichier(liste, code, classe, version, produit, erreur);
  const TFormatBaseKC format = FormatDe(classe);
  if (inherite != 0 || format == TFormatBaseKC::Autre) return inherite;
  Intf<IInformationApplication> information = TSingletonDictionnaireExtensions::TryGet<IInformationApplication>();
  // Without the application's information there is no version to hold the
  // file against.
  if (!information) return inherite;
  return VerifierVersionBaseKC(inherite, format, version, *information, erreur);
}

void TNetBaseClientServeurKC::ApresEcritureFichier(const std::string& chemin, IProgression* progression) {
  TNetBaseKC::ApresEcritureFichier(chemin, progression);
  // The base's own folder is the source: the copy takes the external files
  // and the original keeps its own.
  if (NomFichier().empty() || chemin.empty()) return;
  TProgressionCopie copie{[progression](const std::string& titre) { progression->SetMessage(titre); },
                          [progression](int64_t, int64_t total) {
                            progression->SetValeurMax(PasProgression(total));
                          }};
  CopierFichiersExternes(platform::CheminLinux(NomFichier()), platform::CheminLinux(chemin),
                         DossiersDonneesProgramme(), progression ? &copie : nullptr);
}

// --- the instantiator ------------------------------------------------------------------

TInstanciateurBaseServiceWeb::TInstanciateurBaseServiceWeb(TGestionnaireInvocateursMultiples* evenements)
    : TImplemente(false), FEvenements(evenements) {}

void TInstanciateurBaseServiceWeb::CreerBase(int32_t rang, TPossede<TBaseXi>& baseXi, TPossede<TNetBase>& netBase) {
  TPossede<TBaseXiKC> xi =
      TBaseXiKC::Creer(rang, TSingletonDictionnaireExtensions::TryGet<IGestionUtilisateurConnecte>());
  TPossede<TSupNetBaseServiceWeb> net(Nouveau<TSupNetBaseServiceWeb>(
      0, xi.get(), 0, Intf<IPersonnalisationNetBase>(static_cast<IPersonnalisationNetBase*>(this)), FEvenements));
  if (Intf<IGestionCacheNetBase> cache = TSingletonDictionnaireExtensions::TryGet<IGestionCacheNetBase>())
    cache->SurveillerBase(net.get());
  // Built when the base is read, in this order: the lessons of services,
  // the links between classes, TD and options, the computed head counts; no
  // progress display on a server. The teachers' sessions are built on first
  // demand.
  TGestionSeanceDeService::Creer(xi.get(), net.get(), nullptr);
  TCacheSeancesProfesseur::Creer(xi.get(), net.get());
  // The calendars served, kept until the base changes.
  TCacheEmploisDuTempsICal::Creer(xi.get(), net.get());
  TCacheLiens* liens = TCacheLiens::Creer(net.get(), nullptr, FEvenements, xi.get());
  TRequetesGestionLiensEleves::Creer(xi.get(), liens);
  TCacheEffectifCalcule::Creer(net.get(), xi.get(), nullptr);
  xi->XiFichierExterne()->SetInstanciateur(Intf<IInstanciateurConfigurationFichierExterne>(
      static_cast<IInstanciateurConfigurationFichierExterne*>(Nouveau<TInstanciateurConfigurationFichierExterneKC>(xi.get()))));
  AttacherServices(*net);
  // The network base goes first when the pair is freed: it is handed over
  // only once both exist.
  netBase.reset(net.release());
  baseXi.reset(xi.release());
}

void TInstanciateurBaseServiceWeb::AttacherServices(TNetBase& base) {
  TBaseXi* xi = base.BaseXi();
  if (!xi) return;
  Intf<IInterlocuteur> interlocuteur = InterlocuteurEnregistre(kGenreInterlocuteurDonnees);
  auto* invocateurs = dynamic_cast<TGestionnaireInvocateursMultiplesCS*>(xi->GestionnaireInvocateurs());
  if (interlocuteur && invocateurs) {
    // The proxies received for the base's services are built on their
    // interfaces as this process declares them.
    DeclarerInterfacesServicesLocauxKC();
    // Their descriptions name the base's tables (article-number parameters):
    // they are read in this base's serialisation context, which the base's
    // publication hands over for good afterwards.
    Intf<IInterface> precedent = interlocuteur->GetContexteSerialisation();
    interlocuteur->SetContexteSerialisation(base.GetContexte());
    try {
      base.SetProxiesClient(std::make_unique<TProxiesServicesDistantsClientKC>(interlocuteur, invocateurs));
    } catch (...) {
      interlocuteur->SetContexteSerialisation(precedent);
      throw;
    }
  }
  // Stand-ins, but for what the reading of the base calls.
  base.SetProxiesLocaux(std::make_unique<TProxiesServicesLocauxKC>(xi, &base, dynamic_cast<TBaseXiKC*>(xi)));
}

Intf<IInterface> TInstanciateurBaseServiceWeb::GetInterlocuteur() {
  Intf<IInterlocuteur> i = InterlocuteurEnregistre(kGenreInterlocuteurDonnees);
  return i ? Intf<IInterface>(static_cast<IInterface*>(i.get())) : Intf<IInterface>();
}

void TNetBaseClientServeurKC::PreparerTransaction(ITransactionBase& transaction) {
  TNetBaseKC::PreparerTransaction(transaction);
  AttacherInfosTransactionsBase(dynamic_cast<TBaseXiKC*>(BaseXi()), &transaction);
}

void TSupNetBaseServiceWeb::SurFermeture() {
  TModuleClientDonneesKC* module = TModuleClientDonneesKC::Instance();
  TNvClientDonnees* client = module ? module->GetClient() : nullptr;
  if (client && client->TcpActif()) {
    Intf<IConsultationEtatModeExclusif> etat = ConsultationEtatModeExclusif();
    if (etat && etat->EstVerrouAutreServeur()) {
      try {
        module->EnvoyerParametresUtilisateur(*this);
      } catch (const std::exception&) {
        // The base closes all the same: its user parameters stay unsent.
      }
    }
  }
  TNetBaseClientServeurKC::SurFermeture();
}

void TInstanciateurBaseServiceWeb::PublierBase(TNetBase* base) {
  TCustomInstanciateurBaseKC::PublierBase(base);
  SetBaseXiKC(base ? dynamic_cast<TBaseXiKC*>(base->BaseXi()) : nullptr);
}

void TInstanciateurBaseServiceWeb::BaseLiberee(TNetBase* base) {
  if (base && GetBaseXiKC() && static_cast<TBaseXi*>(GetBaseXiKC()) == base->BaseXi()) SetBaseXiKC(nullptr);
  TCustomInstanciateurBaseKC::BaseLiberee(base);
  if (InterlocuteurEnregistre(kGenreInterlocuteurDonnees)) SignalerDechargementBase();
}

}  // namespace kc
