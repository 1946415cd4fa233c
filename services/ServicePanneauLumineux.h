#pragma once
// The display-panel service: panels (screens showing the day's courses of a
// set of resources), the pieces of information each shows and their order,
// the resources they follow, and the authentication record through which a
// panel signs in (kind GConnex_PanneauLumineux).
//
// Every change of a panel needs the current user's right to manage display
// panels, else "Droits insuffisants" before anything changes; the links to
// resources check it per resource, and the moves of groups of information
// check it for calls from outside only. Single changes of a field write
// without a transaction of their own; creation and deletion of a panel run
// in one.

#include <cstdint>
#include <span>
#include <string>

#include "model/services/Publication_idl.h"
#include "services/ServiceKC.h"

namespace kc {

struct TypePanneauLumineux;

class TServicePanneauLumineux : public TImplemente<TServiceKC, IServicePanneauLumineux> {
 public:
  using TImplemente::TImplemente;

  // The panel, its 17 pieces of information in six groups, and its
  // authentication record: the name without blanks as login (followed by 2,
  // 3... when another panel has it), a generated password.
  void Creer(const std::string& ANom, uint32_t& ANumeroCree) override;
  void ModifierNom(uint32_t ANumeroPanneauLumineux, const std::string& ANom) override;
  // Each panel in a transaction of its own: it leaves its families, loses
  // its resource links, its pieces of information and its authentication
  // records, then is deleted.
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauPanneauLumineux,
                                   TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierProprioTableau(std::span<const uint32_t> ATableauPanneauxLumineux,
                                         uint32_t ANumeroCopieUtilisateur, TypeOptionOperationTableau AOption) override;
  // The login without its blanks: "Modification impossible" when empty,
  // "Cet identifiant est déjà utilisé !" when another panel has it.
  void ModifierIdentifiantConnexion(uint32_t ANumeroPanneauLumineux, const TypeLoginChiffre& AIdentifiant) override;
  Intf<IResultat> ModifierNomEtablissement(std::span<const uint32_t> ATableauPanneauxLumineux,
                                           const std::string& ANomEtablissement,
                                           TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierNomPage(std::span<const uint32_t> ATableauPanneauxLumineux, const std::string& ANomPage,
                                  TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierJeuxCouleurPolice(std::span<const uint32_t> ATableauPanneauxLumineux,
                                            TypeJeuxCouleurPolice AJeuxCouleurPolice,
                                            TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierIntervalleDefilement(std::span<const uint32_t> ATableauPanneauxLumineux,
                                               int32_t ANombreSeconde, TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierNombrePlaceAffiche(std::span<const uint32_t> ATableauPanneauxLumineux,
                                             int32_t ANombreNombrePlaceAffiche,
                                             TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierNatureCours(std::span<const uint32_t> ATableauPanneauxLumineux,
                                      TypeEnsembleNatureCours AEnsNaturesCours,
                                      TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierTheme(std::span<const uint32_t> ATableauPanneauxLumineux, TypeTheme ATheme,
                                TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierCoefPolice(std::span<const uint32_t> ATableauPanneauxLumineux, int32_t ACoefPolice,
                                     TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierVisibiliteInfoAffiche(std::span<const uint32_t> ATableauPanneauxLumineux,
                                                TypeGenreAffichePanneau AGenreAffiche, bool AVisible,
                                                TypeOptionOperationTableau AOption) override;
  // Moves the group whose head is AGenreAffiche by ADifferentiel places,
  // exchanging it with the group found there. Refused ("Contexte d'appel
  // incorrect") for a kind that heads no group and for a target outside the
  // panel's groups; without site management the hidden site group is
  // stepped over in the direction of the move.
  Intf<IResultat> ModifierOrdreInfoAffiche(std::span<const uint32_t> ATableauPanneauxLumineux,
                                           TypeGenreAffichePanneau AGenreAffiche, int32_t ADifferentiel,
                                           TypeOptionOperationTableau AOption) override;
  // A link per resource the panel does not follow yet; the numbers created
  // are answered in order (nothing for a resource already linked).
  Intf<IResultat> CreerRelationPanneauxRessource(uint32_t ANumeroPanneauxLumineux,
                                                 std::span<const uint32_t> ATableauRessources,
                                                 TCardinalDynArray& ANumerosCrees,
                                                 TypeOptionOperationTableau AOption) override;
  Intf<IResultat> SupprimerRelationPanneauxRessource(std::span<const uint32_t> ATableauPanneauxLumineux,
                                                     std::span<const uint32_t> ATableauNumeroRessource,
                                                     TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierMemoAffiche(std::span<const uint32_t> ATableauPanneauxLumineux, bool AMemoAffiche,
                                      TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierPublication(std::span<const uint32_t> ATableauPanneauxLumineux, bool AEstPublie,
                                      TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerService() override;
  // The current user's right to manage display panels (tests override it).
  virtual bool PossedeDroit();

 private:
  void ExigerDroit();
  template <class F>
  Intf<IResultat> ModifierChamp(std::span<const uint32_t> panneaux, TypeOptionOperationTableau option, F&& changer);
  void SupprimerPanneau(uint32_t panneau);
  void DeplacerGroupe(uint32_t panneau, TypeGenreAffichePanneau tete, int32_t differentiel);
};

}  // namespace kc
