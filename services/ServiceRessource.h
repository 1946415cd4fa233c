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
// Deletion (services/ServiceRessourceSuppression.cpp) removes the resource
// with everything that refers to it, in one transaction: a resource still in
// a course, or the initial room of a booking request, is refused with
// "Suppression impossible", which also becomes the parent result of any
// refusal met on the way. The other services are called through the base's
// list; those that have nothing to hand over (no programme, document, letter,
// SMS or panel naming the resource) are not called at all.
//
// The array operations of links, subjects and partitions report with the
// modification kind, on the table of the numbers they count (the resources,
// or the subject records for EnleverToutesLesMatieres), so that the numbers
// travel as the right idents.

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "model/Partitions.h"
#include "model/services/Ressource_idl.h"
#include "services/ServiceKC.h"

namespace kc {

// The rights the resource operations ask of the current user.
enum class TypeDroitRessource : uint8_t {
  CreerProf, ModifierProf, CreerDiplome, ModifierDiplome, CreerTD, ModifierTD, CreerSalle, ModifierSalle,
  ModifierCoutHoraireSalles, SupprimerProf, SupprimerDiplome, SupprimerTD, SupprimerSalle, ModifierEleve
};

// The resource's relation with itself, as its creation makes it: both sides
// the resource (number, code, name, kind), EstExtrait unless it is a TD or an
// option, EstVisualisable. Raises when the resource does not exist; no
// transaction of its own. The relation's number.
uint32_t CreerRelationPropreRessource(TBaseXiKC& ABaseXi, uint32_t ANumeroRessource);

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

  // --- links between parts (classes, TD and options)
  // In a transaction: rights (ModifierDiplome for a class, ModifierTD or
  // CreerTD for a TD or an option), then the refusals in this order: the
  // resource itself (TResultatBaseCreationImpossible), a kind that cannot be
  // linked (TResultatBaseContexteIncorrect), a class with its own TD or
  // options (TResultatBaseLiensPartieEntreClasseEtTDOption), parts of
  // different classes without a common student
  // (TResultatBaseIncompatibiliteAffiliationLiensPartie), overlapping placed
  // courses (TResultatBaseIncompatibiliteVespraLiensPartie). A pair linked
  // already creates nothing and answers 0.
  void AjouterLien(uint32_t ANumeroRessource1, uint32_t ANumeroRessource2, uint32_t& ANumeroCree) override;
  // AjouterLien (ANumeroRessource, E) for each E; a link that existed counts
  // in ANbLiensCrees too.
  Intf<IResultat> AjouterLiensAvecTableau(std::span<const uint32_t> ATableauRessources, uint32_t ANumeroRessource,
                                          int32_t& ANbLiensCrees, TypeOptionOperationTableau AOption) override;
  // No transaction; an unlinked pair changes nothing and raises nothing.
  void SupprimerLien(uint32_t ANumeroRessource1, uint32_t ANumeroRessource2) override;
  Intf<IResultat> SupprimerLiensAvecTableau(std::span<const uint32_t> ATableauRessources, uint32_t ANumeroRessource,
                                            TypeOptionOperationTableau AOption) override;
  // The links of the resource and, for a class, of its TD and options; the
  // links allowed are deleted together once the array result is made.
  Intf<IResultat> SupprimerTousLesLiens(uint32_t ANumeroRessource, TypeOptionOperationTableau AOption) override;

  // --- subjects of teachers, classes, TD and options (no transaction)
  // Each asks the modification right of the resource's kind first.
  // AjouterMatiere: the kind given must be the resource's; a subject the
  // resource holds already leaves ANumeroRelationCreee as it was.
  void AjouterMatiere(uint32_t ANumeroRessource, uint32_t ANumeroMatiere, TypeGenreRessource AGenreRessource,
                      uint32_t& ANumeroRelationCreee, uint32_t ANumeroMatierePerso) override;
  Intf<IResultat> AjouterMatieresAuTableau(std::span<const uint32_t> ATableauRessources,
                                           std::span<const uint32_t> ATableauMatieres,
                                           TypeGenreRessource AGenreRessource, uint32_t ANumeroMatierePerso,
                                           TypeOptionOperationTableau AOption) override;
  void EnleverMatiere(uint32_t ANumeroRessource, TypeGenreRessource AGenreRessource, uint32_t ANumeroMatiere) override;
  Intf<IResultat> EnleverToutesLesMatieres(uint32_t ANumeroRessource, TypeOptionOperationTableau AOption) override;
  Intf<IResultat> EnleverMatieresAuTableau(std::span<const uint32_t> ATableauRessources,
                                           std::span<const uint32_t> ATableauMatieres,
                                           TypeOptionOperationTableau AOption) override;
  // Classes, TD and options. P of 0 or equal to M removes the record; with
  // AUniquement, nothing when no course of the resource has the subject;
  // nothing either when M personalises another subject of the resource or P
  // is itself personalised.
  void ModifierMatierePerso(uint32_t ANumeroRessource, uint32_t ANumeroMatiere, uint32_t ANumeroMatierePerso,
                            bool AUniquement) override;
  Intf<IResultat> ModifierMatierePersoDuTableau(std::span<const uint32_t> ATableauRessources, uint32_t ANumeroMatiere,
                                                uint32_t ANumeroMatierePerso, bool AUniquement,
                                                TypeOptionOperationTableau AOption) override;

  // --- partitions
  // In one transaction under OOT_AnnulerSiErreur only; arrays of different
  // lengths are refused before anything is attached.
  Intf<IResultat> AjouterPartitionsAuTableau(std::span<const uint32_t> ATableauRessources,
                                             std::span<const uint32_t> ATableauPartition,
                                             TypeOptionOperationTableau AOption) override;
  // The i-th TD or option (by name) of each partition join the i-th grouping
  // made through the group service; its failures are dropped. The groupings
  // made, ascending, whatever happens.
  void RepartirTDDePartitionDansRegroupement(std::span<const uint32_t> ATableauPartition,
                                             int32_t ACouleurRegroupementParDefaut,
                                             TCardinalDynArray& ATableauRegroupement) override;

  // --- access records of protected resources. Called from outside, each
  // asks the resource's kind modification right and a resource the current
  // user may use (else "Droits insuffisants", nothing changed); inside calls
  // ask nothing. The array results count resources, on the resource table.
  // Per resource, in a transaction of its own: an access record for each
  // group copy, then each user copy; a useless one (ProtectionInutile)
  // raises TResultatBaseAnnulationTraitementSansErreur for the resource
  // (counted as a cancellation); a party holding a record already counts as
  // done, no second record is made.
  Intf<IResultat> AjouterProtectionsAuTableau(std::span<const uint32_t> ATableauRessources,
                                              std::span<const uint32_t> ATableauGroupes,
                                              std::span<const uint32_t> ATableauUsers,
                                              TypeOptionOperationTableau AOption) override;
  // In one transaction, committed unless the result reports a failure: the
  // record of each group, then each user, deleted; a party without record
  // is "Article Inexistant", recorded against element 0. Deletions are not
  // counted as successes.
  Intf<IResultat> EnleverProtections(uint32_t ANumeroRessource, std::span<const uint32_t> ATableauGroupes,
                                     std::span<const uint32_t> ATableauUsers,
                                     TypeOptionOperationTableau AOption) override;
  Intf<IResultat> EnleverProtectionsAuTableau(std::span<const uint32_t> ATableauRessources,
                                              std::span<const uint32_t> ATableauGroupes,
                                              std::span<const uint32_t> ATableauUsers,
                                              TypeOptionOperationTableau AOption) override;
  // EnleverProtections for every party holding a record; null when none.
  Intf<IResultat> EnleverToutesLesProtections(uint32_t ANumeroRessource, TypeOptionOperationTableau AOption) override;
  // In a transaction of its own; an absent record raises.
  void SupprimerProtection(uint32_t ANumeroProtectionRessource) override;

  // --- wishes and unavailabilities entered as days x places of the day,
  // over the weeks of ADomaine but the locked ones. One interval when the
  // two days are equal or the places cover whole days, else one per day.
  // Checks: the modification check, the kind modification right, a day
  // within the week and places within the day and a known genre
  // (TResultatBaseContexteIncorrect), all before any change; a protected
  // room the current user may not use answers RMI_Protege and returns
  // (without raising) "Droits insuffisants". Then one transaction.
  // Adding an unavailability to a room of a room group stays within the
  // group's unavailabilities (RMI_Partielle when it does not cover the whole
  // request); removing an unavailability from a room group keeps it where
  // one of its rooms is unavailable (RMI_Partielle then, RMI_OK otherwise).
  // A call that raises leaves AResultat at RMI_Erreur.
  Intf<IResultat> AjouterUneDisponibilite(uint32_t ANumeroRessource, TypeGenreDisponibilite AGenreDispo,
                                          const TypeDomaine& ADomaine, int32_t APremierJour, int32_t ADernierJour,
                                          int32_t APlaceJourDebut, int32_t APlaceJourFin,
                                          TypeResultatModificationDisponibilite& AResultat) override;
  Intf<IResultat> EnleverUneDisponibilite(uint32_t ANumeroRessource, TypeGenreDisponibilite AGenreDispo,
                                          const TypeDomaine& ADomaine, int32_t APremierJour, int32_t ADernierJour,
                                          int32_t APlaceJourDebut, int32_t APlaceJourFin,
                                          TypeResultatModificationDisponibilite& AResultat) override;
  // The single operation on each resource, single rooms last in ascending
  // order (their groups first); the outcomes counted by kind.
  Intf<IResultat> AjouterUneDisponibiliteAuTableau(std::span<const uint32_t> ATableauRessources,
                                                   TypeGenreDisponibilite AGenreDispo, const TypeDomaine& ADomaine,
                                                   int32_t APremierJour, int32_t ADernierJour,
                                                   int32_t APlaceJourDebut, int32_t APlaceJourFin,
                                                   int32_t& ANbTotalementTraites, int32_t& ANbTraitesPartiellement,
                                                   int32_t& ANbProteges, TypeOptionOperationTableau AOption) override;
  Intf<IResultat> EnleverUneDisponibiliteDuTableau(std::span<const uint32_t> ATableauRessources,
                                                   TypeGenreDisponibilite AGenreDispo, const TypeDomaine& ADomaine,
                                                   int32_t APremierJour, int32_t ADernierJour,
                                                   int32_t APlaceJourDebut, int32_t APlaceJourFin,
                                                   int32_t& ANbTotalementTraites, int32_t& ANbTraitesPartiellement,
                                                   int32_t& ANbProteges, TypeOptionOperationTableau AOption) override;
  // PeutModifierTD; each TD or option of a class loses its zones outside the
  // locked weeks and takes its class's, day by day. Other resources are
  // skipped. Always null.
  Intf<IResultat> RecupererDisponibilitesDeClasseMere(std::span<const uint32_t> ATableauRessource,
                                                      TypeOptionOperationTableau AOption) override;
  // The destination's zones replaced by copies of the source's (the version
  // patcher of older bases); no transaction of its own. Always null.
  Intf<IResultat> DupliquerDisponibilitesRessourceNumeroAvant11_0_0_0(uint32_t ANumeroRessourceScr,
                                                                      uint32_t ANumeroRessourceDest) override;

  // --- deletion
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
  // 0 when the two may be linked; 1 for kinds that cannot be (anything but
  // classes, TD and options); 3 when their placed courses overlap over the
  // year; 4 when one is missing or both are the same.
  int32_t ControlerLienPartie(uint32_t ANumeroRessource1, uint32_t ANumeroRessource2);
  // Both must exist (EExceptionArticleInexistant) and the current user may
  // change their kinds (ModifierDiplome, ModifierTD); their link or 0.
  uint32_t ChercherLienAutorise(uint32_t ANumeroRessource1, uint32_t ANumeroRessource2);
  // Deletes one relation between resources in a transaction of its own.
  void SupprimerRelationRessources(uint32_t ANumeroRelation);
  // Deletes every relation the resource is a side of, one by one, under
  // OOT_AnnulerSiErreur; the deletion array result.
  void SupprimerRelationsRessource(uint32_t ANumeroRessource, Intf<IResultat>& AResultat);
  // The teacher-diploma relations of a teacher (with each diploma) or of a
  // class, TD or option (with each teacher), through the teacher service's
  // SupprimerDiplomePreferentielTableau (PeutModifierProf); another kind is
  // refused (TResultatBaseContexteIncorrect).
  void SupprimerRelationsProfesseurDiplome(uint32_t ANumeroRessource);
  // A TD or option loses its partition attachment (another kind:
  // TResultatBaseContexteIncorrect).
  void RetirerDePartition(uint32_t ANumeroRessource);
  // The programmes whose associated service is the resource, ascending; none
  // unless AProfesseur says whether the resource is a teacher.
  std::vector<uint32_t> GetProgrammesAssociesRessource(uint32_t ANumeroRessource, bool AProfesseur);

 protected:
  void DeclarerService() override;
  // The current user holds the right (the accessors of the current user's
  // rights).
  virtual bool PossedeDroit(TypeDroitRessource ADroit);
  // The article-number parameters of the shared operations.
  void DecrireOperationsRessource(IInfoServiceInvocable& AInfo);
  // The records that refer to the resource, then the resource, in the
  // deletion's transaction.
  void SupprimerEnCascade(uint32_t ANumeroRessource, const TypeRessource& ARessource);

  // Raises TResultatBaseDroitsInsuffisants without the right.
  void ExigerDroit(TypeDroitRessource ADroit);
  // The kind modification right (none for groups).
  void ExigerDroitModification(TypeGenreRessource AGenre);
  // The rights on a link of the two resources' kinds: ModifierDiplome for a
  // class; for a TD or an option ModifierTD, or CreerTD too on a creation.
  void ExigerDroitsLien(uint32_t ANumeroRessource1, uint32_t ANumeroRessource2, bool ACreation);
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
  // The creation of TD or options in partitions: `creer` (a partition, the
  // part made) on each partition in array order, all or nothing under
  // OOT_AnnulerSiErreur (ANumerosCrees then empty when it raises).
  // ANumerosCrees: the parts made, in the order of creation. A modification
  // array result on the partitions (its elements).
  Intf<IResultat> CreerPartiesPourTableauPartition(std::span<const uint32_t> ATableauPartitions,
                                                   TypeOptionOperationTableau AOption,
                                                   TCardinalDynArray& ANumerosCrees,
                                                   const std::function<uint32_t(uint32_t)>& creer);
  // Called from outside: the kind modification right and a resource the
  // current user may use, else TResultatBaseDroitsInsuffisants.
  void ExigerDroitsExterieurs(uint32_t ANumeroRessource);
  void AjouterProtectionsRessource(uint32_t ANumeroRessource, std::span<const uint32_t> ATableauGroupes,
                                   std::span<const uint32_t> ATableauUsers, bool AExterieur);
  Intf<IResultat> EnleverProtectionsRessource(uint32_t ANumeroRessource, std::span<const uint32_t> ATableauGroupes,
                                              std::span<const uint32_t> ATableauUsers,
                                              TypeOptionOperationTableau AOption, bool AExterieur);
  // The zone operations, adding (AAjout) or removing.
  Intf<IResultat> ModifierUneDisponibilite(bool AAjout, uint32_t ANumeroRessource, TypeGenreDisponibilite AGenre,
                                           const TypeDomaine& ADomaine, int32_t APremierJour, int32_t ADernierJour,
                                           int32_t APlaceJourDebut, int32_t APlaceJourFin,
                                           TypeResultatModificationDisponibilite& AResultat);
  Intf<IResultat> ModifierUneDisponibiliteTableau(bool AAjout, std::span<const uint32_t> ATableauRessources,
                                                  TypeGenreDisponibilite AGenre, const TypeDomaine& ADomaine,
                                                  int32_t APremierJour, int32_t ADernierJour,
                                                  int32_t APlaceJourDebut, int32_t APlaceJourFin,
                                                  int32_t& ANbTotalementTraites, int32_t& ANbTraitesPartiellement,
                                                  int32_t& ANbProteges, TypeOptionOperationTableau AOption);
};

using TServiceRessource = TServiceRessourceDe<IServiceRessource>;

}  // namespace kc
