// Network orders, request blocks and response blocks read from arbitrary
// bytes, as they come from a server. The first byte chooses:
//  0: the bytes are a received order of the class the second byte picks
//     (receivable ones: remote calls, users-base orders applied to a
//     registered users base, network notifications applied to a small base
//     through the interlocutor's context, the relogin request; an
//     unregistered one, a non-order class), run through the connection's
//     receiving code with a registered test interlocutor of kind 1 (no
//     socket): it is refused, dropped or run and answered, never anything
//     else;
//  1: the bytes are a request block given to TraiterRequete: a clear error
//     or a response block that reads back;
//  2: the bytes are the response block of a remote call: a clear error, an
//     output, or the peer's exception raised;
//  3: the bytes are the reply of a login command or of the users-base
//     request (the second byte picks which), or a key record: a clear error
//     or fields within their ranges;
//  4: the bytes are a request block as a client sends it to the loopback
//     data server (its fixture in the temporary folder): read, played by
//     the peer's handlers (login, users base, stream transfers) on one
//     connection, answered or refused with a clear error.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/OrdresBaseUtilisateurs.h"
#include "clientserver/session/LoginClient.h"
#include "clientserver/orders/GestionnaireInterlocuteurs.h"
#include "clientserver/orders/Interlocuteurs.h"
#include "clientserver/orders/ReceptionOrdres.h"
#include "clientserver/orders/ServicesInvocables.h"
#include "core/InitialisationCore.h"
#include "core/object/DictionnaireExtensions.h"
#include "model/InitialisationModel.h"
#include "netbase/Commandes.h"
#include "peer/DonneesBouclage.h"
#include "peer/FixtureBouclage.h"
#include "peer/OrdreEchoBouclage.h"
#include "tests/netbase/BaseUtilisateursEssai.h"

using namespace kc;

namespace {

// A remote interlocutor whose "peer" answers the bytes given.
class TInterlocuteurFuzz : public TInterlocuteurDistant {
 public:
  TInterlocuteurFuzz() : TInterlocuteurDistant(1) {
    auto liste = std::make_unique<TListeProxiesServicesInvocables>();
    Nouveau<TServiceGestionProxies>(liste.get(), &CreerGestionnaireInvocateursCS());
    SetListeProxies(std::move(liste));
  }
  void EnvoyerRequete(std::string& requete, int32_t, std::string& reponse, bool) override {
    requete.clear();
    reponse = Reponse;
  }
  std::string Reponse;
};

struct TEnvironnement {
  Intf<IInterlocuteur> interlocuteur;
  TInterlocuteurFuzz* fuzz = nullptr;
  // The users base the users-base orders apply to, the base the
  // notifications apply to.
  // The users base is loaded (its network tables exist) from a profiles
  // file of its own in the temporary folder, removed at the end.
  std::string dossier = (std::filesystem::temp_directory_path() /
                         ("fuzz-ordres-reseau-" + std::to_string(getpid())))
                            .string();
  essai_uti::TGestionEssai utilisateurs{dossier, "base.profils"};
  essai_net::TBaseNetEssai base;
  // The loopback data server, not listening: its handlers play the
  // requests of case 4 for connection 1.
  TServeurDonneesBouclage serveur{5};
  std::unique_ptr<TDonneesBouclage> donnees;
  TEnvironnement() {
    InitialiserUnitesCore();
    InitialiserUnitesModel();
    InitialiserUnitesNetBase();
    InitialiserUnitesClientServeur();
    InitialiserUnitesBouclage();
    std::filesystem::create_directories(dossier);
    std::filesystem::create_directories(dossier + "/serveur");
    donnees = std::make_unique<TDonneesBouclage>(serveur, dossier + "/serveur");
    TFixtureBouclage fixture;
    if (!PreparerFixtureBouclage(*donnees, 5, fixture)) std::abort();
    if (utilisateurs.Gestion->ChargerFichier(false) != kChargementCree) std::abort();
    InscrireGestionBaseUtilisateurs(utilisateurs.Gestion);
    base.Net->SetListeFormatters(&ListeNetFormatterClassKC());
    fuzz = Nouveau<TInterlocuteurFuzz>();
    fuzz->SetContexteSerialisation(Intf<IInterface>(base.Contexte()));
    interlocuteur = Intf<IInterlocuteur>(static_cast<IInterlocuteur*>(fuzz));
    Intf<IGestionnaireInterlocuteurs> g = NouvelleInterface<IGestionnaireInterlocuteurs, TGestionnaireInterlocuteurs>();
    g->AjouterInterlocuteur({1}, interlocuteur);
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionnaireInterlocuteurs::IID, Intf<IInterface>(g.get()));
  }
  // The registry outlives this object: the users base leaves it first.
  ~TEnvironnement() {
    donnees.reset();
    DesinscrireGestionBaseUtilisateurs();
    std::error_code e;
    std::filesystem::remove_all(dossier, e);
  }
};

const char* const kClasses[] = {"TOrdreInvocationService",
                                "TOrdreDeclencherException",
                                "TCommandeSignalerDechargementBase",
                                "TErreur",
                                "TClasseInconnue",
                                "TOrdreModificationUtilisateur",
                                "TOrdreModificationGroupeUtilisateurs",
                                "TOrdreModificationAffectationUtilisateur",
                                "TOrdreModificationServeurDonnees",
                                "TOrdreModificationServeurSecondaire",
                                "TNotificationsReseau",
                                "TSignalerReconnexion"};

const std::string kClassesServeur[] = {
    "TDemanderIdentification",    "TDemanderAuthentification",          "TSeLoguer",
    "TSeDeloguer",                "TCommandeRecupererBaseUtilisateurs", "TCommandeSignalerDechargementBase",
    "TCommandeDemanderInfosFlux", "TCommandeDemanderFlux",              "TCommandeEnvoyerInfosFlux",
    "TCommandeEnvoyerFlux",       "TCommandeSignalerTransfertFluxTermine"};

// A reply read into the order that was sent; a clear error is fine.
template <class T>
TPossede<T> LireReponse(const std::string& octets) {
  TPossede<T> ordre(Nouveau<T>());
  try {
    LireReponseOrdre(*ordre, reinterpret_cast<const uint8_t*>(octets.data()), octets.size(), nullptr);
  } catch (const Exception&) {
    return nullptr;
  }
  return ordre;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TEnvironnement env;
  if (size < 2) return 0;
  const std::string octets(reinterpret_cast<const char*>(data + 2), size - 2);
  switch (data[0] % 5) {
    case 0: {
      TClasse classe = ClasseOrdreRecevable(kClasses[data[1] % std::size(kClasses)]);
      if (!classe) return 0;  // refused by the channel before anything is read
      TOrdreRecu recu{classe, reinterpret_cast<const uint8_t*>(octets.data()), octets.size(),
                      InterlocuteurEnregistre(1), 1};
      bool repondu = false;
      ExecuterOrdreRecu(recu, nullptr, nullptr, [&](const TReponseOrdre& r) {
        repondu = true;
        if (r.Nom.empty() || r.Octets.empty()) std::abort();
      });
      (void)repondu;
      break;
    }
    case 1: {
      std::string requete = octets, reponse;
      try {
        env.fuzz->TraiterRequete(requete, reponse);
      } catch (const Exception&) {
        break;
      }
      std::string charge;
      bool exception = false;
      if (!LireBlocReponse(reponse, charge, exception)) std::abort();
      break;
    }
    case 3: {
      switch (data[1] % 5) {
        case 0:
          if (auto o = LireReponse<TDemanderIdentification>(octets))
            if (o->GenreUtilisateur > static_cast<uint8_t>(TypeGenreUtilisateur::GU_Standard)) std::abort();
          break;
        case 1:
          LireReponse<TDemanderAuthentification>(octets);
          break;
        case 2:
          if (auto o = LireReponse<TSeLoguer>(octets))
            if (o->StatutObtenu > DemandeAutomatique) std::abort();
          break;
        case 3:
          if (auto o = LireReponse<TCommandeRecupererBaseUtilisateurs>(octets)) {
            Intf<IResultat> r;
            try {
              o->Appliquer(r);
            } catch (const Exception&) {
            }
          }
          break;
        default: {
          TypeChaineCourte60 cle;
          if (LireCleFlux(reinterpret_cast<const uint8_t*>(octets.data()), octets.size(), cle) &&
              cle.FLongueur > TypeChaineCourte60::Capacite)
            std::abort();
          break;
        }
      }
      break;
    }
    case 4: {
      bool reponseAttendue = false;
      TPossede<TOrdreReseau> ordre;
      try {
        ordre = LireRequeteOrdre(reinterpret_cast<const uint8_t*>(octets.data()), octets.size(), reponseAttendue,
                                 nullptr);
        if (!ordre) break;
        ordre->SetIdentConnexion(1);
        // The orders the peer's handlers play; the others would run on the
        // client's objects of this process.
        if (std::find(std::begin(kClassesServeur), std::end(kClassesServeur), std::string(ordre->ClassName())) ==
            std::end(kClassesServeur))
          break;
        env.serveur.JouerOrdre(*ordre, 1);
      } catch (const std::exception&) {
        break;
      }
      const TReponseOrdre reponse = EcrireReponseOuException(*ordre, nullptr);
      if (reponseAttendue && (reponse.Nom.empty() || reponse.Octets.empty())) std::abort();
      break;
    }
    default: {
      env.fuzz->Reponse = octets;
      std::string reponse, annexes, parametres;
      try {
        env.fuzz->InvoquerDistant(kIdentifiantListePrincipale, TGUID{}, reponse, false, 0, annexes, parametres, 3);
      } catch (const Exception&) {
      }
      break;
    }
  }
  return 0;
}
