#pragma once
// Clients of our library connected to the loopback data server program (run
// by TProgrammeBouclage on a demo folder), logged in with the folder's
// account. Each records the frames of network orders and replies it receives,
// in arrival order.
//   - The main client registers its interlocutor manager in the process (the
//     orders it receives run there), downloads the peer's base into a copy
//     and binds the copy to the peer's published base through the remote
//     proxies of the product's base.
//   - An observer has a manager of its own, logs in through it and only
//     records what reaches it: one process holds one registered manager.
//     It logs in before the main client registers its manager (the login
//     switches the cipher of the registered interlocutor's connection).
// Every wait has a deadline.

#include <gtest/gtest.h>

// First: it names the global test namespace `essai`, which the headers of
// kc::essai would hide.
#include "tests/netbase/BaseProduitEssai.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "clientserver/orders/ConnexionClientServeur.h"
#include "clientserver/orders/GestionnaireInterlocuteurs.h"
#include "clientserver/orders/Interlocuteurs.h"
#include "clientserver/orders/ProxiesBaseCliente.h"
#include "clientserver/orders/ServiceTransfertFlux.h"
#include "clientserver/session/LoginClient.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/stream/BinaryFormatter.h"
#include "netbase/UtilitairesTransfertBase.h"
#include "peer/DonneesBouclage.h"
#include "peer/FixtureBouclage.h"
#include "peer/LoginBouclage.h"
#include "tests/commun/Boucle.h"
#include "tests/commun/ProgrammeBouclage.h"

namespace kc::essai {

// A frame of the 0x70003 (order) or 0x70004 (reply) kind, as it arrived.
struct TTrameRecue {
  bool Reponse = false;
  std::string Nom;
  std::vector<uint8_t> Octets;
};

// What the program printed after "PORT n" on a demo folder.
struct TDemoLancee {
  std::string Login;
  std::string MotDePasse;
};

// Reads the lines after "PORT n" and the folder's password; false when
// the login line or the password is missing.
inline bool LireDemoLancee(TProgrammeBouclage& programme, const std::string& dossier, TDemoLancee& demo) {
  for (int i = 0; i < 6; ++i) {
    const std::string ligne = programme.LireLigne();
    if (ligne.rfind("LOGIN ", 0) == 0) demo.Login = ligne.substr(6);
  }
  std::ifstream f(dossier + "/" + TFixtureBouclage::kNomMotDePasse, std::ios::binary);
  demo.MotDePasse.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  while (!demo.MotDePasse.empty() && (demo.MotDePasse.back() == '\n' || demo.MotDePasse.back() == '\r'))
    demo.MotDePasse.pop_back();
  return !demo.Login.empty() && !demo.MotDePasse.empty();
}

class TClientProgramme {
 public:
  explicit TClientProgramme(bool principal) : FPrincipal(principal) {}
  ~TClientProgramme() { Arreter(); }
  TClientProgramme(const TClientProgramme&) = delete;
  TClientProgramme& operator=(const TClientProgramme&) = delete;

  // Connects to the program; false when the link does not come up.
  bool Connecter(uint16_t port) {
    interlocuteurs = NouvelleInterface<IGestionnaireInterlocuteurs, TGestionnaireInterlocuteurs>();
    if (FPrincipal) {
      TSingletonDictionnaireExtensions::AjouterExtension(IGestionnaireInterlocuteurs::IID,
                                                         Intf<IInterface>(interlocuteurs.get()));
      InscrireTransfertFlux();
      FInscrit = true;
    }
    client = std::make_unique<TNvClientDonnees>();
    client->SetGenreProduit(PNV_KC);
    client->SetVersionApplication({10, 0, 3, 2});
    client->ClientTcp()->SetAttenteApresArretImminent(0);
    auto executer = client->ClientTcp()->ExecuterOrdreReseau;
    client->ClientTcp()->ExecuterOrdreReseau = [this, executer](TCommunicationIp* c, const TAdresseSocket& a,
                                                                const TypeInfosEchange& i, const std::string& nom,
                                                                int32_t au, int32_t g, std::vector<uint8_t>& o) {
      trames.push_back({false, nom, o});
      if (FPrincipal && executer) executer(c, a, i, nom, au, g, o);
    };
    auto reponse = client->ClientTcp()->OnReceptionReponseOrdre;
    client->ClientTcp()->OnReceptionReponseOrdre = [this, reponse](const TypeInfosEchange& i, const std::string& nom,
                                                                   const uint8_t* o, uint32_t n) {
      trames.push_back({true, nom, std::vector<uint8_t>(o, o + n)});
      if (reponse) reponse(i, nom, o, n);
    };
    CreerInterlocuteurServeur(1, {Intf<ICommuniquantReseau>(static_cast<ICommuniquantReseau*>(client.get()))},
                              interlocuteur, 0);
    interlocuteurs->AjouterInterlocuteur({1, 8}, interlocuteur);
    client->ConnecterTcp("127.0.0.1", std::to_string(port));
    return TournerJusqua([&] { return !client->VersionServeur().Numeros.empty(); }) && client->TcpActif();
  }

  TypeResultatReponseLogin SeLoguer(const TDemoLancee& demo) {
    auto service = NouvelleInterface<IServiceLoginNorvel, TServiceLoginNorvel>(interlocuteurs);
    login = NouvelleInterface<IGestionnaireLoginClient, TGestionnaireLoginClient>(service, nullptr, client.get(),
                                                                                 nullptr);
    return login->SeLoguer(LoginBouclage(demo.Login), MotDePasseBouclage(demo.MotDePasse), LoginBouclage(""),
                           MotDePasseBouclage(""), 0, DemandeModif, false);
  }

  // Downloads the peer's base into the copy, or into `dans` (main client
  // only); an empty text, else what failed.
  std::string Telecharger(TNetBase* dans = nullptr) {
    try {
      TMemoryStream flux;
      TUtilitairesTransfertBase::RecupererBase(nullptr, nullptr, flux, {}, "Bouclage");
      flux.SetPosition(0);
      TBinaryFormatterWithSize f(TEncodage::UTF8(), false, &flux);
      std::string entete;
      f.LireString(entete);
      if (entete != TDonneesBouclage::kNomBase) return "en-tête du flux : " + entete;
      Intf<IResultat> e;
      (dans ? dans : copie.Net.get())->LireBaseDepuisStream(&f, nullptr, nullptr, e);
      if (e && e->EstErreur()) return e->GetMessage();
    } catch (const std::exception& e) {
      return std::string("téléchargement : ") + e.what();
    }
    return {};
  }

  // Binds the copy to the published base (the remote proxies of the
  // product's base); failures propagate.
  void Lier() {
    interlocuteur->SetContexteSerialisation(Intf<IInterface>(copie.Net->GetContexte()));
    base = std::make_unique<TProxiesServicesDistantsClientKC>(interlocuteur, &g1);
  }

  // Logs in, downloads and binds: an empty text, else what failed.
  std::string Ouvrir(uint16_t port, const TDemoLancee& demo) {
    if (!Connecter(port)) return "pas de lien";
    const TypeResultatReponseLogin r = SeLoguer(demo);
    if (r != LoginOk) return "login refusé : " + std::to_string(static_cast<int>(r));
    if (!FPrincipal) return {};
    if (std::string e = Telecharger(); !e.empty()) return e;
    try {
      Lier();
    } catch (const std::exception& e) {
      return std::string("liaison : ") + e.what();
    }
    return {};
  }

  // The frames received from `depuis` on.
  std::vector<TTrameRecue> TramesDepuis(size_t depuis) const {
    return {trames.begin() + static_cast<std::ptrdiff_t>(std::min(depuis, trames.size())), trames.end()};
  }

  void Arreter() {
    if (interlocuteur) interlocuteur->SetContexteSerialisation(nullptr);
    if (base) base->Vider();
    base.reset();
    if (interlocuteur)
      if (TListeProxiesServicesInvocables* l = interlocuteur->GetListeProxies()) l->Vider();
    login = nullptr;
    if (interlocuteurs) interlocuteurs->ViderInterlocuteurs();
    if (FInscrit) {
      DesinscrireTransfertFlux();
      TSingletonDictionnaireExtensions::SupprimerExtension(IGestionnaireInterlocuteurs::IID);
      FInscrit = false;
    }
    interlocuteur = nullptr;
    client.reset();
    interlocuteurs = nullptr;
  }

  Intf<IGestionnaireInterlocuteurs> interlocuteurs;
  std::unique_ptr<TNvClientDonnees> client;
  Intf<IInterlocuteur> interlocuteur;
  Intf<IGestionnaireLoginClient> login;
  std::vector<TTrameRecue> trames;
  essai_produit::TBaseProduitEssai copie;
  TGestionnaireInvocateursMultiplesCS g1;
  std::unique_ptr<TProxiesServicesDistantsClientKC> base;

 private:
  bool FPrincipal;
  bool FInscrit = false;
};

}  // namespace kc::essai
