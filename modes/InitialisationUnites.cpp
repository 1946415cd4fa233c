/*
 * Holds the ordered table of start-up routines and the walker that runs it forwards at start and
 * backwards at the end, with one run counter per entry. Many entries register interfaces,
 * serialisable classes or exception classes through three small helpers; others hand over to a
 * library's own registration routine. The table lives once in the process, so the two free
 * functions at the end act on the same counters. Initialisation has to come first, since the
 * backward walk skips an entry whose count is zero.
 */
#include "modes/InitialisationUnites.h"

#include <initializer_list>
#include <utility>

#include "app/ErreursActivationDesactivationServeur.h"
#include "app/Journaliseurs.h"
#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/ActionDifferee.h"
#include "clientserver/orders/NotificationsReseau.h"
#include "clientserver/orders/OrdresBaseUtilisateurs.h"
#include "clientserver/orders/OrdresReseau.h"
#include "clientserver/orders/ProxiesServices.h"
#include "clientserver/session/CommandesLogin.h"
#include "clientserver/session/CommandesModeExclusif.h"
#include "core/InitialisationCore.h"
#include "core/object/MetaInfo.h"
#include "core/rpc/ResultatBase.h"
#include "core/rpc/SerialisateurParametre.h"
#include "core/rpc/ServiceInvocable.h"
#include "core/stream/Empreintes.h"
#include "core/stream/ExceptionSerialisable.h"
#include "core/stream/Parametres.h"
#include "core/stream/Resultat.h"
#include "core/stream/Tableaux.h"
#include "model/FichiersExternes.h"
#include "model/InitialisationModel.h"
#include "model/ObjetParametres.h"
#include "model/ParametresBase.h"
#include "netbase/Commandes.h"
#include "netbase/ExceptionsNet.h"
#include "netbase/ParametresBaseNet.h"
#include "netbase/SerialisateursArticles.h"
#include "netbase/Verification.h"
#include "placement/InitialisationPlacement.h"
#include "placement/ResultatsBase.h"
#include "tools/EvenementsSvcMaj.h"

namespace kc {

// FExecutions is sized from FUnites, not from the parameter, which has already been moved from.
// This relies on FUnites being declared before FExecutions in the class, because members are built
// in declaration order.
TUnitesProgramme::TUnitesProgramme(std::vector<TUniteProgramme> unites)
    : FUnites(std::move(unites)), FExecutions(FUnites.size(), 0) {}

// If entry 5 throws on the first walk, entries 0 to 4 hold 1 and the later ones 0, so a following
// Finaliser goes through 4 down to 0 only.
void TUnitesProgramme::Initialiser() {
  for (size_t i = 0; i < FUnites.size(); ++i) {
    if (FExecutions[i] == 0 && FUnites[i].Initialiser) FUnites[i].Initialiser();
    // Counted after the call, so that a throw leaves the count alone, and also when nothing was
    // run: two walks bring an entry to 2, and it then takes two Finaliser walks to reach its
    // finalisation.
    ++FExecutions[i];
  }
}

void TUnitesProgramme::Finaliser() {
  // The test compares before it decrements, so the unsigned index never wraps inside the body:
  // with 3 units it sees 2, 1, 0, and with none it does not run.
  for (size_t i = FUnites.size(); i-- > 0;) {
    // Without this skip a count would fall to -1, and the next Initialiser would no longer find 0
    // and would leave the unit's routine out.
    if (FExecutions[i] == 0) continue;
    // The decrement stands first in the condition, so the count drops even when Finaliser is null.
    // From 2 it goes to 1 and nothing is called; from 1 it goes to 0 and the routine runs.
    if (--FExecutions[i] == 0 && FUnites[i].Finaliser) FUnites[i].Finaliser();
  }
}

// Compares the text of the names, not their addresses; if two units bore the same name, the first
// would answer. A result of 0 can also mean a known unit that has not run or has been fully
// finalised.
int32_t TUnitesProgramme::Executions(std::string_view nom) const {
  for (size_t i = 0; i < FUnites.size(); ++i)
    if (nom == FUnites[i].Nom) return FExecutions[i];
  return 0;
}

namespace {

struct TInterface {
  TGUID Guid;
  const char* Nom;
};

// The result of GetMetaInfo is dropped: the call is made for the registry entry that ties the GUID
// to its name.
void Interfaces(std::initializer_list<TInterface> interfaces) {
  for (const TInterface& i : interfaces) TSingletonMetaInfo::GetMetaInfo(i.Guid, i.Nom);
}

// The fold over the comma operator makes one call per class, from left to right, so classes are
// declared in the order they are listed.
template <class... C>
void Classes() {
  (TObjetSerialisable::GarantirMetaInfoClasse<C>(), ...);
}

template <class... E>
void Exceptions() {
  (EExceptionSerialisable::DeclarerMetaInfoClasse<E>(), ...);
}

// The units in their order. Units whose classes this program does not have
// yet are absent; they come with those classes.
std::vector<TUniteProgramme> Unites() {
  // The routines are lambdas without captures because the fields are plain function pointers; one
  // that captured would not convert. Only Logger has a finalisation, so a Finaliser walk calls at
  // most that one routine.
  return {
      {"CryptographieMS", [] { TSingletonCryptographieMS::Initialiser(); }, nullptr},
      {"Logger", [] { InitialiserJournaliseurs(); }, [] { FinaliserJournaliseurs(); }},
      {"FSTout", [] { Interfaces({{IFSTout::IID, "IFSTout"}}); }, nullptr},
      {"FSPourTrace", [] { Interfaces({{IFSPourTrace::IID, "IFSPourTrace"}}); }, nullptr},
      {"ObjetSerialisable",
       [] { Interfaces({{IInstanciateurObjetSerialisable::IID, "IInstanciateurObjetSerialisable"}}); }, nullptr},
      {"FSJustePourTailleMemoire", [] { Interfaces({{IFSJustePourTailleMemoire::IID, "IFSJustePourTailleMemoire"}}); },
       nullptr},
      {"ExceptionSerialisable", [] { Exceptions<EExceptionSerialisable, EExceptionSerialisableAvecTitre>(); }, nullptr},
      {"Resultat", [] { Exceptions<EResultat, EResultatAnnulation>(); }, nullptr},
      {"Erreur", [] { Classes<TErreur, TErreurAnnulation>(); }, nullptr},
      {"ErreursActivationDesactivationServeur", [] { DeclarerErreursActivationDesactivationServeur(); }, nullptr},
      {"FSElements", [] { Interfaces({{IFSElements::IID, "IFSElements"}}); }, nullptr},
      {"CustomParametre",
       [] {
         Interfaces({{IAvecMetaInfoTypeDonnee::IID, "IAvecMetaInfoTypeDonnee"},
                     {IAvecClasseParametre::IID, "IAvecClasseParametre"}});
       },
       nullptr},
      {"NetException", [] { Exceptions<EExceptionArretServeurNecessaire>(); }, nullptr},
      {"ParametresTypes",
       [] {
         Interfaces({{IParametreBooleen::IID, "IParametreBooleen"},
                     {IParametreByteArray::IID, "IParametreByteArray"},
                     {IParametreCardinal::IID, "IParametreCardinal"},
                     {IParametreDateTime::IID, "IParametreDateTime"},
                     {IParametreInt64::IID, "IParametreInt64"},
                     {IParametreInteger::IID, "IParametreInteger"},
                     {IParametreIntegerArray::IID, "IParametreIntegerArray"},
                     {IParametreReal::IID, "IParametreReal"},
                     {IParametreString::IID, "IParametreString"}});
         DeclarerParametresTypes();
       },
       nullptr},
      {"FSPersistanceParametresBase",
       [] { Interfaces({{IFSPersistanceParametresBase::IID, "IFSPersistanceParametresBase"}}); }, nullptr},
      {"FSRollbackTransaction", [] { Interfaces({{IFSRollbackTransaction::IID, "IFSRollbackTransaction"}}); },
       nullptr},
      {"NetResultat",
       [] {
         Classes<TResultatBaseArticleInexistant, TResultatBaseSuppressionImpossible, TResultatBaseCreationImpossible,
                 TResultatBaseModificationImpossible, TResultatBaseArticleParDefaut>();
       },
       nullptr},
      {"FSFichierCommandes", [] { Interfaces({{IFSFichierCommandes::IID, "IFSFichierCommandes"}}); }, nullptr},
      {"CommandeModification",
       [] {
         Interfaces({{IAvecAliasCommande::IID, "IAvecAliasCommande"}, {IAliasCommande::IID, "IAliasCommande"}});
       },
       nullptr},
      {"ArticleNetXiSerialise", [] { Classes<TArticleNetXiSerialise>(); }, nullptr},
      {"CustomArray", [] { DeclarerTableaux(); }, nullptr},
      {"VerificationArticle", [] { Classes<TRapportVerificationListeNumeros>(); }, nullptr},
      {"CommandeModificationArticleElementaire",
       [] { Classes<TCommandeModificationArticleElementaire, TCommandeSuppressionArticlesBatch>(); }, nullptr},
      {"CommandeNotification", [] { Classes<TCommandeNotification>(); }, nullptr},
      {"FSModeReponse", [] { Interfaces({{IFSModeReponse::IID, "IFSModeReponse"}}); }, nullptr},
      {"FSModeRequete", [] { Interfaces({{IFSModeRequete::IID, "IFSModeRequete"}}); }, nullptr},
      {"OrdresBaseUtilisateurs", [] { InitialiserUnitesOrdresBaseUtilisateurs(); }, nullptr},
      {"OrdreInvocationService", [] { Classes<TOrdreInvocationService>(); }, nullptr},
      {"OrdreDeclencherException", [] { Classes<TOrdreDeclencherException>(); }, nullptr},
      {"ProxyGeneriqueServiceInvocable",
       [] {
         // Two routines under one entry share its counter: if the second throws, the count stays 0
         // and the next Initialiser runs both again.
         InitialiserUnitesProxiesServices();
         DeclarerSerialisateursParametres();
       },
       nullptr},
      {"CommandeSignalerDechargementBase", [] { InitialiserUnitesActionDifferee(); }, nullptr},
      {"ParametreObject", [] { DeclarerObjetParametres(); }, nullptr},
      {"FluxSerialisable", [] { DeclarerClassesFichiersExternes(); }, nullptr},
      {"ResultatBase", [] { DeclarerResultatsBase(); }, nullptr},
      {"SessionClient",
       [] {
         InitialiserUnitesCommandesLogin();
         InitialiserUnitesCommandesModeExclusif();
       },
       nullptr},
      {"GestionDonneesAnnexesBaseXi", [] { DeclarerSerialisateursArticles(); }, nullptr},
      {"NotificationsReseau", [] { InitialiserUnitesNotificationsReseau(); }, nullptr},
      {"CommandeModificationParametreBase", [] { DeclarerCommandeParametresBase(); }, nullptr},
      {"ResultatDebug", [] { Classes<TResultatBaseContexteIncorrect>(); }, nullptr},
      {"ResultatBaseKC", [] { DeclarerResultatsBaseKC(); }, nullptr},
      {"SvcMajEvenements", [] { DeclarerEvenementsSvcMaj(); }, nullptr},
      // What the libraries register beyond these units (their own
      // interfaces, results and exceptions): each routine can run again.
      {"Bibliotheques",
       [] {
         // Comes after the named units. Should InitialiserUnitesNetBase throw, the count stays 0
         // and the next walk starts again from InitialiserUnitesCore, which is why repeatable
         // routines matter here.
         InitialiserUnitesCore();
         InitialiserUnitesModel();
         InitialiserUnitesNetBase();
         InitialiserUnitesClientServeur();
         InitialiserUnitesPlacement();
       },
       nullptr},
  };
}

}  // namespace

// The table is built on the first call and kept until the process exits. The language guards that
// construction against concurrent callers, but the walks take no lock, so they must not overlap.
TUnitesProgramme& UnitesServiceWeb() {
  static TUnitesProgramme unites(Unites());
  return unites;
}

// Each call adds a run to every unit it gets through, and needs its own FinaliserUnitesServiceWeb
// before the journals are finalised.
void InitialiserUnitesServiceWeb() { UnitesServiceWeb().Initialiser(); }

void FinaliserUnitesServiceWeb() { UnitesServiceWeb().Finaliser(); }

}  // namespace kc
