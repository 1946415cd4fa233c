#pragma once
// The data server's services of secondary servers, as the tests reach them
// through the users base's proxies: each call is noted in a journal, and
// raises when the journal says so; the operations a secondary server never
// calls are faults of the code under test.

#include <string>
#include <vector>

#include "tests/netbase/BaseUtilisateursEssai.h"

namespace essai_uti {

using namespace kc;

struct TJournalServices {
  std::vector<std::string> Appels;
  bool Lever = false;
  void Noter(const std::string& appel) {
    Appels.push_back(appel);
    if (Lever) throw Exception("service indisponible");
  }
};

inline std::string JoindreAdresses(const std::vector<std::string>& v) {
  std::string r;
  for (const std::string& s : v) r += (r.empty() ? "" : ",") + s;
  return r;
}

class TEtatServeurSecondaireEssai : public TImplemente<TObjetInterfacable, IServiceEtatServeurSecondaire> {
 public:
  explicit TEtatServeurSecondaireEssai(TJournalServices* j) : TImplemente(true), J(j) {}
  void ServeurSecondaireLance(uint32_t numero, const std::string& machine,
                              const TStringDynArray& adresses) override {
    J->Noter("ServeurSecondaireLance(" + std::to_string(numero) + "," + machine + ",[" + JoindreAdresses(adresses) + "])");
  }

 private:
  TJournalServices* J;
};

class TServeurSecondaireEssai : public TImplemente<TObjetInterfacable, IServiceServeurSecondaire> {
 public:
  explicit TServeurSecondaireEssai(TJournalServices* j) : TImplemente(true), J(j) {}
  void ModifierAdresseIpEcouteDonnees(uint32_t numero, const std::string& adresse) override {
    J->Noter("ModifierAdresseIpEcouteDonnees(" + std::to_string(numero) + "," + adresse + ")");
  }
  void SupprimerAssociationPosteHote(uint32_t numero) override {
    J->Noter("SupprimerAssociationPosteHote(" + std::to_string(numero) + ")");
  }
  // Not called by the secondary server's calls.
  void Creer(uint32_t, TypeGenreServeurSecondaire, const std::string&, const std::string&, uint32_t&) override {
    essai_uti::NonGere();
  }
  void ModifierNomPublie(uint32_t, const std::string&) override { essai_uti::NonGere(); }
  void ModifierPortTcpEcouteDonnees(uint32_t, const std::string&) override { essai_uti::NonGere(); }
  void ModifierChiffre(uint32_t, bool) override { essai_uti::NonGere(); }
  void ModifierRacine(uint32_t, const std::string&) override { essai_uti::NonGere(); }
  void ModifierAdressesIpLocalesDonnees(uint32_t, const TStringDynArray&) override { essai_uti::NonGere(); }
  void ModifierNomMachineLocaleDonnees(uint32_t, const std::string&) override { essai_uti::NonGere(); }
  void ModifierUrlPubliqueDonnees(uint32_t, const std::string&) override { essai_uti::NonGere(); }
  void Supprimer(uint32_t) override { essai_uti::NonGere(); }

 private:
  TJournalServices* J;
};

// Puts both services (or only the state one) in the proxy list of the users
// base of `gestion`.
inline void InstallerServicesServeurSecondaire(TGestionEssai& gestion, TJournalServices& j, bool etat,
                                               bool serveur) {
  auto liste = std::make_unique<TListeServicesEssai>();
  if (etat)
    liste->Ajouter(IServiceEtatServeurSecondaire::IID, Intf<IInterface>(static_cast<IServiceEtatServeurSecondaire*>(
                                                           Nouveau<TEtatServeurSecondaireEssai>(&j))));
  if (serveur)
    liste->Ajouter(IServiceServeurSecondaire::IID,
                   Intf<IInterface>(static_cast<IServiceServeurSecondaire*>(Nouveau<TServeurSecondaireEssai>(&j))));
  gestion.Net().SetProxiesClient(std::move(liste));
}

}  // namespace essai_uti
