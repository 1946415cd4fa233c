#pragma once
// Recording services of the template and resource interfaces, answering
// through the generic invocation hub: the interfaces' own headers declare
// the template option enumerations the model header declares too, so they
// are kept in a unit of their own (ServicesGeneriquesEssai.cpp).

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/rpc/ConcentrateurInterface.h"
#include "core/rpc/ServiceInvocable.h"

namespace essai_tables {

using namespace kc;

enum class TInterfaceGenerique { MaquetteBulletin, MaquetteReleve, Classe, Salle, Famille, SousFamille, Eleve };

// The description and the IID of the interface.
Intf<IInfoServiceInvocable> InfoInterfaceGenerique(TInterfaceGenerique i);
TGUID IIDInterfaceGenerique(TInterfaceGenerique i);

// Records each call (the operation's name) and runs the behaviour the test
// gives it for that operation; a behaviour may throw to refuse.
class TServiceGeneriqueEssai : public TConcentrateurDInterface {
 public:
  using TComportement = std::function<void(TCadreAppel&)>;
  explicit TServiceGeneriqueEssai(std::vector<std::string>* journal) : J(journal) {}
  int32_t Invoquer(int32_t indice, TCadreAppel& cadre) override {
    if (indice < 3) return TConcentrateurDInterface::Invoquer(indice, cadre);
    const std::string nom = InfoService()->GetInfoMethodeDIndice(indice)->FNom;
    J->push_back(Prefixe + nom);
    auto it = Comportements.find(nom);
    if (it != Comportements.end()) it->second(cadre);
    return 0;
  }
  std::vector<std::string>* J;
  std::string Prefixe;
  std::map<std::string, TComportement> Comportements;
};

}  // namespace essai_tables
