#pragma once
// A data client connected to a loopback data server of the test process that
// serves its own folder (TDonneesBouclage) with the fixture written in it,
// and the client-side transfer service and manager registered.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/ServiceTransfertFlux.h"
#include "core/InitialisationCore.h"
#include "model/InitialisationModel.h"
#include "netbase/Commandes.h"
#include "netbase/NetBaseKC.h"
#include "netbase/UtilitairesTransfertBase.h"
#include "placement/InitialisationPlacement.h"
#include "peer/DonneesBouclage.h"
#include "peer/FixtureBouclage.h"
#include "peer/OrdreEchoBouclage.h"
#include "tests/commun/Essais.h"
#include "tests/netbase/BaseNetEssai.h"
#include "tests/peer/ClientDonneesConnecteEssai.h"

namespace kc::essai {

// The message of what `faire` raises; empty when it raises nothing.
inline std::string Echec(const std::function<void()>& faire) {
  try {
    faire();
  } catch (const std::exception& e) {
    const std::string m = e.what();
    return m.empty() ? "?" : m;
  }
  return {};
}

// The first article of the table the key accepts; 0 when none.
template <class T, class F>
uint32_t Chercher(T* table, F&& cle) {
  for (uint32_t n : table->GetNumerosArticles())
    if (cle(*table->Donnees(n))) return n;
  return 0;
}

struct TDonneesConnectees {
  static constexpr uint32_t kIdentServeur = 9;

  // False when the folder, the fixture or the link cannot be set up.
  // The units the peer's data and a client need (can run again). A client
  // registers the refusals of the business services, as the web service
  // does: an exception of a class it does not know, raised by a data server
  // in another process, cannot be read back.
  static void Initialiser() {
    InitialiserUnitesCore();
    InitialiserUnitesModel();
    InitialiserUnitesNetBase();
    InitialiserUnitesClientServeur();
    InitialiserUnitesPlacement();
    InitialiserUnitesBouclage();
    essai_net::TBaseNetEssai::Initialiser();
  }

  bool Demarrer(const std::string& nom) {
    Initialiser();
    dossier = DossierEssais() + nom;
    std::filesystem::create_directories(dossier);
    donnees = std::make_unique<TDonneesBouclage>(lien.serveur, dossier);
    if (!PreparerFixtureBouclage(*donnees, kIdentServeur, fixture)) return false;
    if (std::getenv("KC_JOURNAL_BOUCLAGE"))
      lien.serveur.Journal = [](const std::string& l) { std::fprintf(stderr, "%s\n", l.c_str()); };
    if (!lien.Demarrer()) return false;
    platform::TBouclePrincipale::Instance().Reprendre();
    InscrireTransfertFlux();
    return true;
  }
  void Arreter() {
    DesinscrireTransfertFlux();
    lien.Arreter();
    donnees.reset();
  }
  int32_t C() const { return lien.client->IdentConnexionDirecte(); }

  TClientDonneesConnecte lien;
  std::string dossier;
  std::unique_ptr<TDonneesBouclage> donnees;
  TFixtureBouclage fixture;
};

// The copy read from the stream of the peer's base, as the data client's
// module reads it.
inline void TelechargerBaseBouclage(TNetBaseKC& copie) {
  TMemoryStream flux;
  TUtilitairesTransfertBase::RecupererBase(nullptr, nullptr, flux, {}, "Bouclage");
  flux.SetPosition(0);
  TBinaryFormatterWithSize f(TEncodage::UTF8(), false, &flux);
  std::string entete;
  f.LireString(entete);
  ASSERT_EQ(entete, TDonneesBouclage::kNomBase);
  Intf<IResultat> e;
  copie.LireBaseDepuisStream(&f, nullptr, nullptr, e);
  ASSERT_FALSE(e && e->EstErreur()) << e->GetMessage();
}

}  // namespace kc::essai
