// Network orders, request blocks and response blocks read from arbitrary
// bytes, as they come from a server. The first byte chooses:
//  0: the bytes are a received order of the class the second byte picks
//     (receivable ones, an unregistered one, a non-order class), run through
//     the connection's receiving code with a registered test interlocutor
//     of kind 1 (no socket): it is refused, dropped or run and answered,
//     never anything else;
//  1: the bytes are a request block given to TraiterRequete: a clear error
//     or a response block that reads back;
//  2: the bytes are the response block of a remote call: a clear error, an
//     output, or the peer's exception raised.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/GestionnaireInterlocuteurs.h"
#include "clientserver/orders/Interlocuteurs.h"
#include "clientserver/orders/ReceptionOrdres.h"
#include "clientserver/orders/ServicesInvocables.h"
#include "core/InitialisationCore.h"
#include "core/object/DictionnaireExtensions.h"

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
  TEnvironnement() {
    InitialiserUnitesCore();
    InitialiserUnitesClientServeur();
    fuzz = Nouveau<TInterlocuteurFuzz>();
    interlocuteur = Intf<IInterlocuteur>(static_cast<IInterlocuteur*>(fuzz));
    Intf<IGestionnaireInterlocuteurs> g = NouvelleInterface<IGestionnaireInterlocuteurs, TGestionnaireInterlocuteurs>();
    g->AjouterInterlocuteur({1}, interlocuteur);
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionnaireInterlocuteurs::IID, Intf<IInterface>(g.get()));
  }
};

const char* const kClasses[] = {"TOrdreInvocationService", "TOrdreDeclencherException",
                                "TCommandeSignalerDechargementBase", "TErreur", "TClasseInconnue"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TEnvironnement env;
  if (size < 2) return 0;
  const std::string octets(reinterpret_cast<const char*>(data + 2), size - 2);
  switch (data[0] % 3) {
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
