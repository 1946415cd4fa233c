#pragma once
// IPlanningsPublies over the registered users base: the published plannings
// are read from its table of secondary servers (the controller's copy, kept
// up to date by the data server), and the changes the start asks go to the
// data server through the users base's services. Without a registered users
// base no planning is found and every change answers false. Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "modes/MachineEtatServiceWebModeServeur.h"

namespace kc {

class TPlanningsPubliesUtilisateurs : public TImplemente<TObjetInterfacable, IPlanningsPublies> {
 public:
  // `adresses`: this machine's IPv4 addresses, sent with the launch.
  explicit TPlanningsPubliesUtilisateurs(std::function<std::vector<std::string>()> adresses);

  uint32_t ChercherParGUID(const std::string& guid) override;
  bool Lire(uint32_t planning, TypeServeurSecondaire& record) override;
  // The data server refuses a planning already launched on another machine:
  // its exception becomes false.
  bool LancerSurCePoste(uint32_t planning, const std::string& machine) override;
  void ReinitialiserPoste(uint32_t planning) override;
  void ModifierAdresseEcoute(uint32_t planning, const std::string& adresse) override;

 private:
  std::function<std::vector<std::string>()> FAdresses;
};

}  // namespace kc
