#pragma once
// The student service: creation, the fields of the record, the connection
// identities (services/IdentitesPersonnes.h) and the identifier field.
//
// - Every operation asks the right to modify students (creation: to create
//   them), also when another service calls it, else "Droits insuffisants".
// - Creer, in one transaction: the record from the table's defaults (owner,
//   SMS prefix, published, receiving the mailings), then the connection
//   identity; a refusal (the unique key of surname, first name, birth date
//   and national number) leaves neither.
// - Field operations write through the table without a transaction. Those
//   answering a result (national and social-security numbers, key,
//   comment, contribution, contract) write only on a change; a number of a
//   place, country, admission mode or province that names nothing raises
//   EExceptionArticleInexistant, 0 clears it. A national number another
//   student holds, and SMS for a student without mobile number, are
//   answered as refusals, not raised.
// - Identifiant: a value another student holds is refused
//   (TResultatBaseModificationImpossible); the student's own changes
//   nothing.
// - Enrolments (services/ServiceEleveInscriptions.cpp): entry, re-dating,
//   leaving, transfer and bulk changes of a student's periods in classes,
//   TD and options, with the rule of links by students and the clean-ups of
//   marks data and partition links that a shortened enrolment triggers.
//   Changing an enrolment of a class asks PeutModifierDiplome, of a TD or
//   an option PeutModifierTD ("Droits insuffisants"). Dates are whole days,
//   0 or within the year's first and last dates. Called from another
//   process, SupprimerToutesLesNotesInutilesDesEtudiantsTableau also asks
//   the right to modify students, and a transfer the enrolment rights of
//   origin and destination.
// - Supprimer asks PeutSupprimerEleve and removes, in one transaction, the
//   student's enrolments (with their marks), sub-family memberships,
//   identities, sent letters and SMS, absences, guardian relations (the
//   guardians stay), photo, marks, appreciations, marking relations, orals
//   and history relations with their averages, then the record; the other
//   services are called through the base's list, only when they have
//   something of the student's. SupprimerTous runs over every student in
//   ascending order.

#include <cstdint>
#include <span>
#include <string>

#include "model/GenreRessource.h"
#include "model/services/Eleve_idl.h"
#include "services/DroitsPersonnes.h"
#include "services/IdentitesPersonnes.h"
#include "services/ServiceKC.h"

namespace kc {

class TServiceEleve : public TImplemente<TServiceKC, IServiceEleve> {
 public:
  using TImplemente::TImplemente;

  void Creer(const std::string& ANom, const std::string& APrenom, TDateTime ADate, bool ASexe,
             uint32_t& ANumeroCree) override;
  void InsererDansLaRessource(uint32_t ANumeroEleve, uint32_t ANumeroRessource, TDateTime ADateEntree,
                              uint32_t& ANumeroCree) override;
  Intf<IResultat> InsererTableauDansLaRessource(std::span<const uint32_t> ATableauEleves, uint32_t ANumeroRessource,
                                                TDateTime ADateEntree, TypeOptionOperationTableau AOption) override;
  Intf<IResultat> InsererTableauDansTableauRessource(std::span<const uint32_t> ATableauEleves,
                                                     std::span<const uint32_t> ATableauRessources,
                                                     TDateTime ADateEntree,
                                                     TypeOptionOperationTableau AOption) override;
  void ModifierCivilite(uint32_t ANumeroEleve, uint32_t ANumeroCivilite) override;
  Intf<IResultat> ModifierCiviliteTableau(std::span<const uint32_t> ATableauEleves, uint32_t ANumeroCivilite,
                                          TypeOptionOperationTableau AOption) override;
  void ModifierNom(uint32_t ANumeroEleve, const std::string& ANom) override;
  void ModifierNomJF(uint32_t ANumeroEleve, const std::string& ANom) override;
  void ModifierPrenom(uint32_t ANumeroEleve, const std::string& APrenom) override;
  Intf<IResultat> ModifierNumeroNational(uint32_t ANumeroEleve, const std::string& ANumeroNational) override;
  Intf<IResultat> ModifierNumeroSecuriteS(uint32_t ANumeroEleve, const std::string& ANumeroSecuriteS) override;
  Intf<IResultat> ModifierCleSecuriteS(uint32_t ANumeroEleve, const std::string& ACleSecuriteS) override;
  Intf<IResultat> ModifierCommentaire(uint32_t ANumeroEleve, const std::string& ACommentaire) override;
  Intf<IResultat> ModifierCotisation(uint32_t ANumeroEleve, TypeCotisation ACotisation) override;
  Intf<IResultat> ModifierNumeroContrat(uint32_t ANumeroEleve, const std::string& ANumeroContrat) override;
  void ModifierAssurance(uint32_t ANumeroEleve, uint32_t ANumeroAssurance) override;
  void ModifierMutuelle(uint32_t ANumeroEleve, uint32_t ANumeroMutuelle) override;
  void ModifierMotifCotisation(uint32_t ANumeroEleve, uint32_t ANumeroMotifCotisation) override;
  void ModifierDate(uint32_t ANumeroEleve, TDateTime ADate) override;
  void ModifierLieu(uint32_t ANumeroEleve, uint32_t ANumeroLieu) override;
  Intf<IResultat> ModifierLieuTableau(std::span<const uint32_t> ATableauEleves, uint32_t ANumeroLieu,
                                      TypeOptionOperationTableau AOption) override;
  void ModifierPays(uint32_t ANumeroEleve, uint32_t ANumeroPays) override;
  Intf<IResultat> ModifierPaysTableau(std::span<const uint32_t> ATableauEleves, uint32_t ANumeroPays,
                                      TypeOptionOperationTableau AOption) override;
  void ModifierSexe(uint32_t ANumeroEleve, bool ASexe) override;
  Intf<IResultat> ModifierSexeTableau(std::span<const uint32_t> ATableauEleves, bool ASexe,
                                      TypeOptionOperationTableau AOption) override;
  void ModifierCursus(uint32_t ANumeroEleve, const std::string& ACursus) override;
  void ModifierRedoublant(uint32_t ANumeroEleve, bool ARedoublant) override;
  Intf<IResultat> ModifierRedoublantTableau(std::span<const uint32_t> ATableauEleves, bool ARedoublant,
                                            TypeOptionOperationTableau AOption) override;
  void ModifierModaliteAdmission(uint32_t ANumeroEleve, uint32_t ANumeroModaliteAdmission) override;
  Intf<IResultat> ModifierModaliteAdmissionTableau(std::span<const uint32_t> ATableauEleves,
                                                   uint32_t ANumeroModalite,
                                                   TypeOptionOperationTableau AOption) override;
  void ModifierEmail(uint32_t ANumeroEleve, const std::string& AEmail) override;
  void ModifierAdresse1(uint32_t ANumeroEleve, const std::string& AAdresse1) override;
  void ModifierAdresse2(uint32_t ANumeroEleve, const std::string& AAdresse2) override;
  void ModifierAdresse3(uint32_t ANumeroEleve, const std::string& AAdresse3) override;
  void ModifierAdresse4(uint32_t ANumeroEleve, const std::string& AAdresse4) override;
  void ModifierCodePostal(uint32_t ANumeroEleve, const std::string& ACodePostal) override;
  void ModifierVille(uint32_t ANumeroEleve, uint32_t ANumeroVille) override;
  Intf<IResultat> ModifierVilleTableau(std::span<const uint32_t> ATableauEleves, uint32_t ANumeroVille,
                                       TypeOptionOperationTableau AOption) override;
  void ModifierPaysAdresse(uint32_t ANumeroEleve, uint32_t ANumeroPays) override;
  void ModifierProvinceAdresse(uint32_t ANumeroEleve, uint32_t ANumeroProvince) override;
  void ModifierTelephoneFixe(uint32_t ANumeroEleve, const std::string& ATelephone) override;
  void ModifierTelephonePortable(uint32_t ANumeroEleve, const std::string& ATelephone) override;
  void ModifierTelephonePortableIndicatif(uint32_t ANumeroEleve, const std::string& AIndicatif) override;
  Intf<IResultat> ModifierTelephonePortableIndicatifTableau(std::span<const uint32_t> ATableauEleves,
                                                            const std::string& AIndicatif,
                                                            TypeOptionOperationTableau AOption) override;
  void ModifierProprio(uint32_t ANumeroEleve, uint32_t ANumeroCopieUtilisateur) override;
  Intf<IResultat> ModifierProprioTableau(std::span<const uint32_t> ATableauEleves, uint32_t ANumeroCopieUtilisateur,
                                         TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierReceptionSMS(uint32_t ANumeroEleve, bool AAvecReceptionSMS) override;
  Intf<IResultat> ModifierReceptionSMSTableau(std::span<const uint32_t> ATableauEleves, bool AAvecReceptionSMS,
                                              TypeOptionOperationTableau AOption) override;
  void ModifierDestinataireEnvoiInfo(uint32_t ANumeroEleve, bool ADestinataireEnvoiInfo) override;
  Intf<IResultat> ModifierDestinataireEnvoiInfoEleveTabeauPourTableau(std::span<const uint32_t> ATableauEleves,
                                                                      bool ADestinataireEnvoiInfo,
                                                                      TypeOptionOperationTableau AOption) override;
  void ModifierIdentifiant(uint32_t ANumeroEleve, const std::string& AIdentifiant) override;
  Intf<IResultat> EffacerIdentifiantTableau(std::span<const uint32_t> ATableauEleves,
                                            TypeOptionOperationTableau AOption) override;
  void ModifierIdentifiantConnexion(uint32_t ANumeroEleve, const TypeLoginChiffre& AIdentifiant) override;
  void ModifierMotDePasse(uint32_t ANumeroEleve, const TypeMotDePasseChiffre& AMotDePasse, bool AMasquerMDP) override;
  Intf<IResultat> ModifierMotDePasseDuTableau(std::span<const uint32_t> ATableauEleves,
                                              const TypeMotDePasseChiffre& AMotDePasse, bool AMasquerMDP,
                                              TypeOptionOperationTableau AOption) override;
  void AffecterPhoto(uint32_t ANumeroEleve, uint32_t ANumeroPhoto) override;
  Intf<IResultat> GenererAutomatiquementMotDePasseTableau(std::span<const uint32_t> ATableau, int32_t ANbCaracteres,
                                                          TypeOptionOperationTableau AOption) override;
  void ModifierDateEntreeDansLaPromoEleve(uint32_t ANumeroRelationRessourceEleve, TDateTime ADate,
                                          bool AAvecSuppressionNote) override;
  Intf<IResultat> ModifierDateEntreeDansTableauPromoEleve(std::span<const uint32_t> ATableauRelRessourcesEleves,
                                                          TDateTime ADate, bool AAvecSuppressionNote,
                                                          TypeOptionOperationTableau AOption) override;
  void ModifierDateSortieDansLaPromoEleve(uint32_t ANumeroRelationRessourceEleve, TDateTime ADate,
                                          bool AAvecSuppressionNote) override;
  Intf<IResultat> ModifierDateSortieDansTableauPromoEleve(std::span<const uint32_t> ATableauRelRessourcesEleves,
                                                          TDateTime ADate, bool AAvecSuppressionNote,
                                                          TypeOptionOperationTableau AOption) override;
  void SupprimerPromotionsAffecteesHorsDate(TDateTime ADateDebut, TDateTime ADateFin) override;
  void ModifierIdentifiantCAS(uint32_t ANumeroEleve, const TypeLoginChiffre& AIdentifiantCAS) override;
  Intf<IResultat> EffacerIdentifiantCASTableau(std::span<const uint32_t> ATableauEleves,
                                               TypeOptionOperationTableau AOption) override;
  void ModifierPublication(uint32_t ANumeroEleve, bool AEstPublie) override;
  Intf<IResultat> ModifierPublicationTableau(std::span<const uint32_t> ATableauEleves, bool AEstPublie,
                                             TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierPromotionsTableau(std::span<const uint32_t> ATableauEleves, TDateTime ADateChangement,
                                            std::span<const uint32_t> ATabPromosAAjouterSurAnnee,
                                            std::span<const uint32_t> ATabPromosASupprimerSurAnnee,
                                            std::span<const uint32_t> ATabPromosEntree,
                                            std::span<const uint32_t> ATabPromosSortie, bool AAvecSuppressionNote,
                                            TypeOptionOperationTableau AOption) override;
  Intf<IResultat> TransfererTableauVersLaRessource(std::span<const uint32_t> ATableauEleves,
                                                   uint32_t ANumeroRessourceOrigine, uint32_t ANumeroRessourceDest,
                                                   TypeOptionOperationTableau AOption) override;
  void Supprimer(uint32_t ANumeroEleve) override;
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauEleves,
                                   TypeOptionOperationTableau AOption) override;
  Intf<IResultat> SupprimerTous(TypeOptionOperationTableau AOption) override;
  Intf<IResultat> RetirerDeLaRessource(uint32_t ANumeroEleve, uint32_t ANumeroRessource, bool AAvecSuppressionNote,
                                       TypeOptionOperationTableau AOption) override;
  Intf<IResultat> RetirerTableauDeLaRessource(std::span<const uint32_t> ATableauEleves, uint32_t ANumeroRessource,
                                              bool AAvecSuppressionNote,
                                              TypeOptionOperationTableau AOption) override;
  Intf<IResultat> RetirerTableauDuTableauRessources(std::span<const uint32_t> ATableauEleves,
                                                    std::span<const uint32_t> ATableauRessources,
                                                    bool AAvecSuppressionNote,
                                                    TypeOptionOperationTableau AOption) override;
  Intf<IResultat> SupprimerTousDesRessourcesTableau(std::span<const uint32_t> ATableauRessources,
                                                    TypeOptionOperationTableau AOption) override;
  Intf<IResultat> SupprimerToutesLesPromosDesEtudiantsTableau(std::span<const uint32_t> ATableauEleves,
                                                              bool AAvecSuppressionNote,
                                                              TypeOptionOperationTableau AOption) override;
  Intf<IResultat> SupprimerToutesLesNotesInutilesDesEtudiantsTableau(std::span<const uint32_t> ATableauEleves,
                                                                     TypeOptionOperationTableau AOption) override;
  Intf<IResultat> SupprimerTableauRelationsRessourceEleve(std::span<const uint32_t> ATableauRelationsRessourceEleve,
                                                          bool AAvecSuppressionNote,
                                                          TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerService() override;
  virtual bool PossedeDroit(TypeDroitPersonne ADroit) { return DroitPersonneCourant(ADroit); }
  // The current user may change the enrolments of a resource of that genre
  // (a class: PeutModifierDiplome; a TD or an option: PeutModifierTD; the
  // others: always).
  virtual bool PossedeDroitInscription(TypeGenreRessource AGenre);

 private:
  void ExigerDroit(TypeDroitPersonne ADroit);
  TIdentitesPersonnes Identites();
  // Right, read, `changer`, write.
  template <class F>
  void ModifierEleve(uint32_t ANumeroEleve, F&& changer);
  // The "V" fields: written only when the value changes; null.
  template <class V, class F>
  Intf<IResultat> ModifierSiChange(uint32_t ANumeroEleve, const V& AValeur, F&& champ);
  // The "R" fields: a number of `table`, 0 allowed, checked after the read.
  template <class F>
  void ModifierReference(uint32_t ANumeroEleve, TXiClientServeur_* table, uint32_t ANumero, F&& champ);
  // --- enrolments (services/ServiceEleveInscriptions.cpp)
  // Reads the resource (EExceptionArticleInexistant) and asks the enrolment
  // right of its genre; answers the genre.
  TypeGenreRessource ExigerDroitInscription(uint32_t ARessource);
  // 0, or a finite whole day between the year's first and last dates.
  bool DateDansAnnee(TDateTime ADate);
  bool EleveCompatibleAvecRessource(uint32_t AEleve, uint32_t ARessource, TDateTime ADebut, TDateTime AFin,
                                    uint32_t AExclue);
  // In its own transaction; the clean-ups of the student follow.
  void SupprimerRelationRessourceEleve(uint32_t ARelation, bool AAvecSuppressionNote, bool AVerifierDroits);
  void SupprimerAppreciationsInutiles(uint32_t AEleve);
  void SupprimerRelationsPeriodesInutiles(uint32_t AEleve);
  void SupprimerNotesInutiles(uint32_t AEleve);
  void SupprimerLiensPartieSansEleveCommun(uint32_t AEleve, uint32_t ARessource);
  // The student is present in the resource during the marking period.
  bool EstPresentSurPeriode(uint32_t AEleve, uint32_t ARessource, uint32_t APeriode);
  // Re-dating of one enrolment: its entry date (AEntree) or its exit date.
  void ModifierDateDansLaPromo(uint32_t ARelation, TDateTime ADate, bool AAvecSuppressionNote, bool AEntree);
  Intf<IResultat> RetirerEleveDeRessource(uint32_t AEleve, uint32_t ARessource, TypeOptionOperationTableau AOption,
                                          bool AVerifierDroits, bool AAvecSuppressionNote);
  void SupprimerTousDeRessource(uint32_t ARessource);
  void TransfererEleve(uint32_t AEleve, uint32_t AOrigine, uint32_t ADestination);
  void ModifierPromotionsEleve(uint32_t AEleve, TDateTime ADateChangement,
                               std::span<const uint32_t> ATabPromosAAjouterSurAnnee,
                               std::span<const uint32_t> ATabPromosASupprimerSurAnnee,
                               std::span<const uint32_t> ATabPromosEntree, std::span<const uint32_t> ATabPromosSortie,
                               bool AAvecSuppressionNote, TypeOptionOperationTableau AOption);
  void SortirDeRessourceALaDate(uint32_t AEleve, uint32_t ARessource, bool AAvecSuppressionNote, TDateTime ADate);
  void AffecterSurAnnee(uint32_t AEleve, uint32_t ARessource, bool AAvecSuppressionNote);

  template <class F>
  Intf<IResultat> PourChaqueEleve(std::span<const uint32_t> ATableauEleves, TypeOptionOperationTableau AOption,
                                  F&& operation);
};

// Students of earlier years, kept for their history: creation and deletion
// only, through the table (no cascade). Called from outside, Creer asks
// PeutCreerEleve and Supprimer PeutSupprimerEleve ("Droits insuffisants").
// Supprimer under OOT_AnnulerSiErreur runs in one transaction (a failing
// element undoes the ones before it); under the other options each deletion
// stands alone.
class TServiceEleveHistorique : public TImplemente<TServiceKC, IServiceEleveHistorique> {
 public:
  using TImplemente::TImplemente;

  void Creer(const std::string& ANom, const std::string& APrenom, TDateTime ADate, uint32_t& ANumeroCree) override;
  Intf<IResultat> Supprimer(std::span<const uint32_t> ANumerosElevesHistoriques,
                            TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerService() override;
  // The current user holds the right (tests override it).
  virtual bool PossedeDroit(TypeDroitPersonne ADroit) { return DroitPersonneCourant(ADroit); }
};

}  // namespace kc
