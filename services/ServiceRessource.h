#pragma once
// The resource services: the operations that teachers, groups, classes, TD,
// options and rooms share (IServiceRessource), and the room service.
//
// TServiceRessourceDe<I> implements the shared operations for a leaf
// interface I that repeats them (IServiceRessource itself, IServiceSalle...):
// a class cannot take the operations of its parent as the final overriders
// of a second copy of the interface, so each leaf derives from the template
// instantiated on its own interface. The leaves override none of the shared
// operations.
//
// Refusals are results raised as EResultat ("Droits insuffisants",
// "Contexte d'appel incorrect", "Cet article existe déjà"...). The rights are
// those of the current user by the resource's kind: create / modify
// PeutCreerProf / PeutModifierProf for teachers, ...Diplome for classes,
// ...TD for TD and options, ...Salle for rooms, none for groups.
//
// The operations of links, subjects, partitions, protections and zones of
// the resources are not built yet: they raise a clear error. Deletion of
// resources is not built either: Supprimer and SupprimerTableau refuse every
// call with TResultatBaseSuppressionImpossible and change nothing.

#include <cstdint>
#include <span>
#include <string>

#include "model/Partitions.h"
#include "model/services/Ressource_idl.h"
#include "services/ServiceKC.h"

namespace kc {

// The rights the resource operations ask of the current user.
enum class TypeDroitRessource : uint8_t {
  CreerProf, ModifierProf, CreerDiplome, ModifierDiplome, CreerTD, ModifierTD, CreerSalle, ModifierSalle,
  ModifierCoutHoraireSalles
};

template <class I>
class TServiceRessourceDe : public TImplemente<TServiceDonnee, I> {
 public:
  using TImplemente<TServiceDonnee, I>::TImplemente;

  // --- creation (one transaction each, opened before any check)
  void CreerRessource(TypeGenreRessource AGenre, const std::string& ACode, const std::string& ANom,
                      const std::string& APrenom, int32_t ACouleur, uint32_t ANumeroPartition, bool ACreerRelationsTDs,
                      uint32_t AEffectif, int32_t AApportAnnuel, bool APourDuplication, uint32_t& ANumeroCree) override;
  // Groups, classes, TD and options only; names from the copy-name
  // generator (a TD or option first tries its own name).
  void Dupliquer(uint32_t ANumeroRessource, uint32_t ANumeroPartition, uint32_t& ANumeroCree) override;
  // Each creation in its own transaction; the created numbers ascending.
  Intf<IResultat> CreationAutomatiqueTDOptions(int32_t ACouleur, bool AAvecCodePromo, bool AAvecNomPromo,
                                               bool AAvecNomPartition, const std::string& AModeLeCode,
                                               const std::string& AModeLeNom, uint32_t ANombreACreer,
                                               std::span<const uint32_t> ATableauPartitions, bool ACreerTD,
                                               int32_t ATailleMaxDiplEtPart, TypeOptionOperationTableau AOption,
                                               TCardinalDynArray& ATableauResultat) override;

  // --- fields
  void ModifierLibelleLong(uint32_t ANumeroRessource, const std::string& ALibelle) override;
  // The right of the stored kind; the kind cannot change; a changed name or
  // code is written and copied into the relations in one transaction.
  void Modifier(uint32_t ANumeroRessource, TypeRessource& ARessource) override;
  // Unique (kind, name, first name, code) within the partition; the copies
  // in the relations follow, in one transaction. The current value again
  // changes nothing and asks no right.
  void ModifierNom(uint32_t ANumeroRessource, const std::string& ANom) override;
  Intf<IResultat> ModifierNomTableau(std::span<const uint32_t> ATableauRessources, const std::string& ANom,
                                     TypeOptionOperationTableau AOption) override;
  void ModifierCode(uint32_t ANumeroRessource, const std::string& ACode) override;
  Intf<IResultat> ModifierCodeTableau(std::span<const uint32_t> ATableauRessources, const std::string& ACode,
                                      TypeOptionOperationTableau AOption) override;
  // Teachers and rooms are left as they are (counted as successes).
  Intf<IResultat> ModifierCouleurTableau(std::span<const uint32_t> ATableauRessources, int32_t ACouleur,
                                         TypeOptionOperationTableau AOption) override;
  void ModifierMaxHeuresJour(uint32_t ANumeroRessource, int32_t AMaxHeuresJour) override;
  Intf<IResultat> ModifierMHJDuTableau(std::span<const uint32_t> ATableauRessources, int32_t AMaxHeuresJour,
                                       TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierMHHDuTableau(std::span<const uint32_t> ATableauRessources, int32_t AMaxHeuresHebdo,
                                       TypeOptionOperationTableau AOption) override;
  void ModifierMaxHeuresHebdo(uint32_t ANumeroRessource, int32_t AMaxHeuresHebdo) override;
  Intf<IResultat> ModifierEffectifDuTableau(std::span<const uint32_t> ATableauRessources, int32_t AEffectif,
                                            TypeOptionOperationTableau AOption) override;
  // 0 to 99999; a room's capacity (0: unlimited) stays within its group's.
  void ModifierEffectifSaisi(uint32_t ANumeroRessource, int32_t AEffectif) override;
  void ModifierPublication(uint32_t ANumeroRessource, bool AEstPublie) override;
  Intf<IResultat> ModifierPublicationTableau(std::span<const uint32_t> ATableauRessources, bool AEstPublie,
                                             TypeOptionOperationTableau AOption) override;
  void ModifierAccesLimite(uint32_t ANumeroRessource, TypeProtectionAcces AProtection,
                           uint32_t ANumeroCopieUtilisateur) override;
  Intf<IResultat> ModifierAccesLimiteTableau(std::span<const uint32_t> ATableauRessources,
                                             TypeProtectionAcces AProtection, uint32_t ANumeroCopieUtilisateur,
                                             TypeOptionOperationTableau AOption) override;
  // 0 stands for the default calendar; a new calendar removes the curricula.
  void ModifierCalendrier(uint32_t ANumeroRessource, uint32_t ANumeroCalendrier) override;
  Intf<IResultat> ModifierCalendrierDuTableau(std::span<const uint32_t> ATableauRessources, uint32_t ANumeroCalendrier,
                                              TypeOptionOperationTableau AOption) override;
  void ModifierEmail(uint32_t ANumeroRessource, const std::string& AEmail) override;
  void ModifierProprio(uint32_t ANumeroRessource, uint32_t ANumeroCopieUtilisateur) override;
  Intf<IResultat> ModifierProprioTableau(std::span<const uint32_t> ATableauRessources, uint32_t ANumeroCopieUtilisateur,
                                         TypeOptionOperationTableau AOption) override;
  // An identifier another resource of the kind (or, for classes, TD and
  // options, of the two other kinds) holds is refused; empty clears it.
  void ModifierIdentifiant(uint32_t ANumeroRessource, const std::string& AIdentifiant) override;
  void MettreAJourDomaineModifie(uint32_t ANumeroRessource, bool AAjout, const TypeDomaine& ADomaine) override;
  void ModifierECTSAttributionParModule(uint32_t ANumeroRessource, bool AECTSAttributionParModule) override;
  void ModifierECTSAvecRattrapage(uint32_t ANumeroRessource, bool AECTSAvecRattrapage) override;
  void ModifierECTSNoteSeuilRattrapage(uint32_t ANumeroRessource, uint16_t AECTSNoteSeuilRattrapage) override;
  // Rooms only; PeutModifierSalle is checked once, before any element.
  Intf<IResultat> ModifierMemoTableau(std::span<const uint32_t> ATableau, const std::string& AMemo,
                                      TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierTelephoneTableau(std::span<const uint32_t> ATableau, const std::string& ATelephone,
                                           TypeOptionOperationTableau AOption) override;

  // --- logins and passwords (teachers and rooms)
  Intf<IResultat> EffacerIdentifiantTableau(std::span<const uint32_t> ATableauRessources,
                                            TypeOptionOperationTableau AOption) override;
  // The login loses all its blanks; unique within the connection kind.
  void ModifierIdentifiantConnexion(uint32_t ANumeroRessource, const TypeLoginChiffre& AIdentifiant) override;
  // At least the publication's password length (8 when unset).
  void ModifierMotDePasse(uint32_t ANumeroRessource, const TypeMotDePasseChiffre& AMotDePasse,
                          bool AMasquerMDP) override;
  Intf<IResultat> ModifierMotDePasseDuTableau(std::span<const uint32_t> ATableauRessources,
                                              const TypeMotDePasseChiffre& AMotDePasse, bool AMasquerMDP,
                                              TypeOptionOperationTableau AOption) override;
  void ModifierPeriodeVespraDeporte(uint32_t ANumeroRessource, TypePeriodeVespraDeporte APeriodeVespraDeporte) override;
  // 1 to 54 characters, none twice; another length is refused for each
  // element before anything is drawn.
  Intf<IResultat> GenererAutomatiquementMotDePasseTableau(std::span<const uint32_t> ATableau, int32_t ANbCaracteres,
                                                          TypeOptionOperationTableau AOption) override;

  // --- relations
  // In a transaction: the relations R1 to R2 and R2 to R1 are deleted;
  // TResultatBaseArticleInexistant when neither exists.
  void SupprimerRelationsEntreLesRessources(uint32_t ANumeroRessource1, uint32_t ANumeroRessource2) override;

  // --- not built yet: each raises a clear error
  void AjouterLien(uint32_t, uint32_t, uint32_t&) override;
  Intf<IResultat> AjouterLiensAvecTableau(std::span<const uint32_t>, uint32_t, int32_t&,
                                          TypeOptionOperationTableau) override;
  void AjouterMatiere(uint32_t, uint32_t, TypeGenreRessource, uint32_t&, uint32_t) override;
  Intf<IResultat> AjouterMatieresAuTableau(std::span<const uint32_t>, std::span<const uint32_t>, TypeGenreRessource,
                                           uint32_t, TypeOptionOperationTableau) override;
  Intf<IResultat> AjouterProtectionsAuTableau(std::span<const uint32_t>, std::span<const uint32_t>,
                                              std::span<const uint32_t>, TypeOptionOperationTableau) override;
  void ModifierMatierePerso(uint32_t, uint32_t, uint32_t, bool) override;
  Intf<IResultat> ModifierMatierePersoDuTableau(std::span<const uint32_t>, uint32_t, uint32_t, bool,
                                                TypeOptionOperationTableau) override;
  Intf<IResultat> AjouterUneDisponibilite(uint32_t, TypeGenreDisponibilite, const TypeDomaine&, int32_t, int32_t,
                                          int32_t, int32_t, TypeResultatModificationDisponibilite&) override;
  Intf<IResultat> AjouterUneDisponibiliteAuTableau(std::span<const uint32_t>, TypeGenreDisponibilite,
                                                   const TypeDomaine&, int32_t, int32_t, int32_t, int32_t, int32_t&,
                                                   int32_t&, int32_t&, TypeOptionOperationTableau) override;
  Intf<IResultat> RecupererDisponibilitesDeClasseMere(std::span<const uint32_t>, TypeOptionOperationTableau) override;
  Intf<IResultat> DupliquerDisponibilitesRessourceNumeroAvant11_0_0_0(uint32_t, uint32_t) override;
  Intf<IResultat> AjouterPartitionsAuTableau(std::span<const uint32_t>, std::span<const uint32_t>,
                                             TypeOptionOperationTableau) override;
  void SupprimerLien(uint32_t, uint32_t) override;
  Intf<IResultat> SupprimerLiensAvecTableau(std::span<const uint32_t>, uint32_t, TypeOptionOperationTableau) override;
  Intf<IResultat> SupprimerTousLesLiens(uint32_t, TypeOptionOperationTableau) override;
  void EnleverMatiere(uint32_t, TypeGenreRessource, uint32_t) override;
  Intf<IResultat> EnleverToutesLesMatieres(uint32_t, TypeOptionOperationTableau) override;
  Intf<IResultat> EnleverMatieresAuTableau(std::span<const uint32_t>, std::span<const uint32_t>,
                                           TypeOptionOperationTableau) override;
  Intf<IResultat> EnleverProtections(uint32_t, std::span<const uint32_t>, std::span<const uint32_t>,
                                     TypeOptionOperationTableau) override;
  Intf<IResultat> EnleverProtectionsAuTableau(std::span<const uint32_t>, std::span<const uint32_t>,
                                              std::span<const uint32_t>, TypeOptionOperationTableau) override;
  Intf<IResultat> EnleverUneDisponibilite(uint32_t, TypeGenreDisponibilite, const TypeDomaine&, int32_t, int32_t,
                                          int32_t, int32_t, TypeResultatModificationDisponibilite&) override;
  Intf<IResultat> EnleverUneDisponibiliteDuTableau(std::span<const uint32_t>, TypeGenreDisponibilite,
                                                   const TypeDomaine&, int32_t, int32_t, int32_t, int32_t, int32_t&,
                                                   int32_t&, int32_t&, TypeOptionOperationTableau) override;
  Intf<IResultat> EnleverToutesLesProtections(uint32_t, TypeOptionOperationTableau) override;
  void SupprimerProtection(uint32_t) override;
  void RepartirTDDePartitionDansRegroupement(std::span<const uint32_t>, int32_t, TCardinalDynArray&) override;
  // Refused: TResultatBaseSuppressionImpossible, nothing changed.
  void Supprimer(uint32_t ANumeroRessource) override;
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauRessources,
                                   TypeOptionOperationTableau AOption) override;

  // --- routines shared by the resource services
  // False, with that resource, when a resource of the kind holds the name,
  // first name and code in the partition (0: none).
  bool EstRessourceUnique(TypeGenreRessource AGenre, const std::string& ANom, const std::string& APrenom,
                          const std::string& ACode, uint32_t ANumeroPartition, uint32_t& AAutre);
  uint32_t CreerRelationPropre(uint32_t ANumeroRessource);
  // The membership relation from the container to the member, in its own
  // transaction (0 when none is made: a TD or option holds nothing).
  uint32_t LierRessources(uint32_t AConteneur, uint32_t AMembre);
  void AjouterRessourceAPartition(uint32_t ANumeroRessource, uint32_t ANumeroPartition);
  // The resource's name and code copied into every relation it is a side of.
  Intf<IResultat> PropagerNomEtCode(uint32_t ANumeroRessource, TypeOptionOperationTableau AOption);
  // Teachers and classes: the default unavailabilities and wishes, failures
  // ignored.
  void AppliquerDisponibilitesParDefaut(uint32_t ANumeroRessource);

 protected:
  void DeclarerService() override;
  // The current user holds the right (the accessors of the current user's
  // rights).
  virtual bool PossedeDroit(TypeDroitRessource ADroit);
  // The article-number parameters of the shared operations.
  void DecrireOperationsRessource(IInfoServiceInvocable& AInfo);

  // Raises TResultatBaseDroitsInsuffisants without the right.
  void ExigerDroit(TypeDroitRessource ADroit);
  // The kind modification right (none for groups).
  void ExigerDroitModification(TypeGenreRessource AGenre);
  TypeRessource LireRessource(uint32_t ANumeroRessource);
  // The common single change: verify (when asked), read, kinds, right, then
  // `changer` (false: nothing to write), write.
  template <class F>
  void ModifierChamp(uint32_t ANumeroRessource, bool AVerifier, F&& changer);
  // The name or the code, with uniqueness and propagation.
  void ModifierNomOuCode(uint32_t ANumeroRessource, const std::string& AValeur, bool ANom);
  // The authentication record of a teacher or room (0 when none).
  uint32_t AuthentifiantDe(uint32_t ANumeroRessource, const TypeRessource& ARessource);
  uint32_t PartitionDe(uint32_t ANumeroRessource);
};

using TServiceRessource = TServiceRessourceDe<IServiceRessource>;

}  // namespace kc
