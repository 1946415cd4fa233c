#pragma once
// The guardian service and the service of the relations between students
// and their guardians.
//
// - Rights: called from another process, the creation of a guardian needs
//   the right to create guardians, his deletion (and its array) the right
//   to delete them, every other operation of both services the right to
//   modify them, else "Droits insuffisants" before anything is read; calls
//   made inside the data server ask none. The connection operations
//   (services/IdentitesPersonnes.h) always ask the right to modify
//   guardians.
// - A guardian's civility, family situation and profession are checked
//   before anything is written (EExceptionArticleInexistant); his address's
//   references are the table's. CreerSurModele creates the record as given
//   and his connection identity in one transaction; Modifier replaces the
//   record whole, keeping its Ident (handed back in the caller's record).
// - SMS for a guardian without mobile number is answered as a refusal,
//   not raised; its array records him as a failed element.
// - Deleting a guardian, in one transaction: his relations, his connection
//   and CAS identities, the letters and SMS that name him (through their
//   services), then the record; his students stay.
// - A relation names an existing student and guardian, a level of 1 or 2
//   ("Contexte d'appel incorrect" otherwise) and a kinship link or 0; a
//   second relation of the same student and guardian is refused
//   (TResultatBaseCreationImpossible at creation,
//   TResultatBaseModificationImpossible on a change).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/services/Responsable_idl.h"
#include "services/DroitsPersonnes.h"
#include "services/IdentitesPersonnes.h"
#include "services/ServiceKC.h"

namespace kc {

class TServiceResponsable : public TImplemente<TServiceKC, IServiceResponsable> {
 public:
  using TImplemente::TImplemente;

  void CreerSurModele(TypeResponsable& AResponsable, uint32_t& ANumeroCree) override;
  void Modifier(uint32_t ANumeroResponsable, TypeResponsable& AResponsable) override;
  void ModifierVille(uint32_t ANumeroResponsable, uint32_t ANumeroVille) override;
  Intf<IResultat> ModifierVilleTableau(std::span<const uint32_t> ATableauResponsables, uint32_t ANumeroVille,
                                       TypeOptionOperationTableau AOption) override;
  void ModifierPays(uint32_t ANumeroResponsable, uint32_t ANumeroPays) override;
  Intf<IResultat> ModifierPaysTableau(std::span<const uint32_t> ATableauResponsables, uint32_t ANumeroPays,
                                      TypeOptionOperationTableau AOption) override;
  void ModifierDestinataireEnvoiInfo(uint32_t ANumeroResponsable, bool ADestinataireEnvoiInfo) override;
  Intf<IResultat> ModifierDestinataireEnvoiInfoTableau(std::span<const uint32_t> ATableauResponsables,
                                                       bool ADestinataireEnvoiInfo,
                                                       TypeOptionOperationTableau AOption) override;
  void ModifierSituation(uint32_t ANumeroResponsable, uint32_t ANumeroSituation) override;
  Intf<IResultat> ModifierSituationTableau(std::span<const uint32_t> ATableauResponsables, uint32_t ANumeroSituation,
                                           TypeOptionOperationTableau AOption) override;
  void ModifierProfession(uint32_t ANumeroResponsable, uint32_t ANumeroProfession) override;
  Intf<IResultat> ModifierProfessionTableau(std::span<const uint32_t> ATableauResponsables, uint32_t ANumeroProfession,
                                            TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierAutorisationSMS(uint32_t ANumeroResponsable, bool AAutorisationSMS) override;
  Intf<IResultat> ModifierAutorisationSMSTableau(std::span<const uint32_t> ATableauResponsables, bool AAutorisationSMS,
                                                 TypeOptionOperationTableau AOption) override;
  void ModifierCivilite(uint32_t ANumeroResponsable, uint32_t ANumeroCivilite) override;
  Intf<IResultat> ModifierCiviliteTableau(std::span<const uint32_t> ATableauResponsables, uint32_t ANumeroCivilite,
                                          TypeOptionOperationTableau AOption) override;
  void ModifierProvince(uint32_t ANumeroResponsable, uint32_t ANumeroProvince) override;
  Intf<IResultat> ModifierProvinceTableau(std::span<const uint32_t> ATableauResponsables, uint32_t ANumeroProvince,
                                          TypeOptionOperationTableau AOption) override;
  void Supprimer(uint32_t ANumeroResponsable) override;
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauResponsables,
                                   TypeOptionOperationTableau AOption) override;
  void ModifierTelephonePortableIndicatif(uint32_t ANumeroResponsable, const std::string& AIndicatif) override;
  Intf<IResultat> ModifierTelephonePortableIndicatifTableau(std::span<const uint32_t> ATableauResponsables,
                                                            const std::string& AIndicatif,
                                                            TypeOptionOperationTableau AOption) override;
  void ModifierMotDePasse(uint32_t ANumeroResponsable, const TypeMotDePasseChiffre& AMotDePasse,
                          bool AMasquerMDP) override;
  void ModifierIdentifiantConnexion(uint32_t ANumeroResponsable, const TypeLoginChiffre& AIdentifiant) override;
  void ModifierIdentifiantCAS(uint32_t ANumeroResponsable, const TypeLoginChiffre& AIdentifiantCAS) override;
  Intf<IResultat> EffacerIdentifiantCASTableau(std::span<const uint32_t> ATableauResponsable,
                                               TypeOptionOperationTableau AOption) override;
  Intf<IResultat> GenererAutomatiquementMotDePasseTableau(std::span<const uint32_t> ATableau, int32_t ANbCaracteres,
                                                          TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierMotDePasseDuTableau(std::span<const uint32_t> ATableauResponsable,
                                              const TypeMotDePasseChiffre& AMotDePasse, bool AMasquerMDP,
                                              TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerService() override;
  virtual bool PossedeDroit(TypeDroitPersonne ADroit) { return DroitPersonneCourant(ADroit); }

 private:
  // Refuses a call of `operation` from outside without the right.
  void ExigerDroitSiExterieur(std::string_view operation, TypeDroitPersonne ADroit);
  TIdentitesPersonnes Identites();
  // `table`'s number (0 allowed) checked, then the guardian read, changed
  // and written.
  template <class F>
  void ModifierReference(uint32_t ANumeroResponsable, TXiClientServeur_* table, uint32_t ANumero, F&& champ);
  template <class F>
  Intf<IResultat> PourChaqueResponsable(std::span<const uint32_t> ATableau, TypeOptionOperationTableau AOption,
                                        F&& operation);
};

class TServiceRelationEleveResponsable : public TImplemente<TServiceKC, IServiceRelationEleveResponsable> {
 public:
  using TImplemente::TImplemente;

  void CreerSurModele(TypeRelationEleveResponsable& ARelationEleveResponsable, uint32_t& ANumeroCree) override;
  void Modifier(uint32_t ANumeroRelationEleveResponsable,
                TypeRelationEleveResponsable& ARelationEleveResponsable) override;
  void ModifierLienParente(uint32_t ANumeroRelationEleveResponsable, uint32_t ANumeroLienParente) override;
  Intf<IResultat> ModifierLienParenteTableau(std::span<const uint32_t> ATableauRelationsEleveResponsable,
                                             uint32_t ANumeroLienParente, TypeOptionOperationTableau AOption) override;
  void Supprimer(uint32_t ANumeroRelationEleveResponsable) override;
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauRelationsEleveResponsable,
                                   TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerService() override;
  virtual bool PossedeDroit(TypeDroitPersonne ADroit) { return DroitPersonneCourant(ADroit); }

 private:
  void ExigerDroitSiExterieur(std::string_view operation);
  // The student and guardian exist, the kinship link is 0 or exists, the
  // level is 1 or 2.
  void VerifierRelation(const TypeRelationEleveResponsable& ARelation);
};

}  // namespace kc
