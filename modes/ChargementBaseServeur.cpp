#include "modes/ChargementBaseServeur.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>

#include "core/object/Progression.h"
#include "modes/BaseServiceWeb.h"
#include "modes/InstanciateurBaseServiceWeb.h"
#include "core/object/DictionnaireExtensions.h"
#include "netbase/GestionCacheNetBase.h"
#include "netbase/UtilitairesTransfertBase.h"

namespace kc {

namespace {

constexpr int32_t kRangBasePubliee = 0;

// The transfer's progress shown on the loading's progress window (none:
// nothing shown).
class TRecepteurProgressionChargement : public IRecepteurProgressionTransfert {
 public:
  explicit TRecepteurProgressionChargement(IProgression* progression) : FProgression(progression) {}
  void SetTexte(const std::string& texte) override {
    if (FProgression) FProgression->SetMessage(texte);
  }
  void SetMaximum(int64_t maximum) override {
    FPosition = 0;
    if (FProgression)
      FProgression->SetValeurMax(PasProgression(maximum));
  }
  void SetPosition(int64_t position) override {
    if (FProgression && position > FPosition)
      FProgression->Avancer(PasProgression(position - FPosition));
    FPosition = std::max(FPosition, position);
  }

 private:
  IProgression* FProgression;
  int64_t FPosition = 0;
};

// The bytes of `source` into a stream that is not a memory stream.
void Remettre(TMemoryStream& source, TStream& cible) {
  cible.SetSize(0);
  const std::string_view octets = source.Octets();
  if (!octets.empty()) cible.Write(octets.data(), static_cast<int64_t>(octets.size()));
  cible.SetPosition(0);
}

}  // namespace

Intf<IListeNetBases> CreerListeNetBasesServiceWeb(TGestionnaireInvocateursMultiples* evenements) {
  return NouvelleInterface<IListeNetBases, TListeNetBases>(
      Intf<ICreationBaseRang>(static_cast<ICreationBaseRang*>(Nouveau<TInstanciateurBaseServiceWeb>(evenements))),
      NouvelleInterface<IMajGlobalesTablesXi, TMajGlobalesTablesXiKC>());
}

TNetBase* OuvrirBasePubliee() {
  Intf<IListeNetBases> liste = ListeNetBasesEnregistree();
  if (!liste) throw Exception("Aucune liste de bases enregistrée");
  // The displayed base closes through the registered displayed-base
  // instantiator (a server's closes without asking); without one, through a
  // manager of rank 0 whose closing handler has no confirmation either.
  if (TSingletonDictionnaireExtensions::TryGet<IInstanciateurGestionNetBaseAffichee>()) {
    if (!FermerBaseAfficheeAvecConfirmation(true)) throw Exception("La base affichée n'a pas pu être fermée");
  } else {
    TGestionnaireNetBaseAffichee affichee(liste, kRangBasePubliee, nullptr, nullptr,
                                          NouvelleInterface<IGestionFermetureBase, TAuxGestionFermetureBaseClient>());
    affichee.FermerBaseAvecConfirmation(true);
  }
  return liste->OuvrirBase(kRangBasePubliee, nullptr);
}

TTelechargementBase TelechargementBasePubliee(std::function<std::string()> nomBase) {
  return [nomBase = std::move(nomBase)](IProgression* progression, const TDemandeTelechargementBase& demande,
                                        TStream& base, TStream& parametres) {
    Intf<ITelechargeurNetBase> telechargeur = NouvelleInterface<ITelechargeurNetBase, TTelechargeurNetBaseServeurPublie>(
        TSingletonDictionnaireExtensions::TryGet<IGestionCacheNetBase>(), nomBase ? nomBase() : std::string());
    TRecepteurProgressionChargement recepteur(progression);
    TMemoryStream fluxBase, fluxParametres;
    TMemoryStream* cibleBase = base.EnMemoire();
    TMemoryStream* cibleParametres = parametres.EnMemoire();
    std::string message;
    telechargeur->Telecharger(&recepteur, static_cast<uint8_t>(demande.Produit), message,
                              cibleParametres ? *cibleParametres : fluxParametres, cibleBase ? *cibleBase : fluxBase,
                              demande.GenreConnexion, demande.Reference1, demande.Reference2);
    if (!cibleBase) Remettre(fluxBase, base);
    if (!cibleParametres) Remettre(fluxParametres, parametres);
  };
}

void RelierChargementBase(TImplMachineEtatServiceWebModeServeur& machine, Intf<IInformationsMachineAEtats> informations) {
  // An opening that fails (the data server's proxies refused, say) is
  // reported by the download, which the data module runs next: its failure
  // path shows the message and goes back to the data server's login.
  auto echec = std::make_shared<std::optional<std::string>>();
  machine.SetOuvertureBase([echec]() -> TNetBase* {
    echec->reset();
    try {
      return OuvrirBasePubliee();
    } catch (const std::exception& e) {
      *echec = e.what();
      return nullptr;
    }
  });
  machine.SetTelechargement(
      [echec, telecharger = TelechargementBasePubliee([informations = std::move(informations)] {
         return informations ? informations->GetPlanning() : std::string();
       })](IProgression* progression, const TDemandeTelechargementBase& demande, TStream& base, TStream& parametres) {
        if (*echec) throw Exception(**echec);
        telecharger(progression, demande, base, parametres);
      });
}

}  // namespace kc
