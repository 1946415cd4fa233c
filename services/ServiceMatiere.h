#pragma once
// The subject service: creation, the fields one by one or by arrays, and the
// deletion of a subject with everything that only qualifies it.
//
// - Rights: PeutCreerMatiere for a creation, PeutModifierMatiere for every
//   single change (before the article check), PeutSupprimerMatiere for a
//   deletion; "Droits insuffisants" otherwise.
// - A new subject keeps the first 16 characters (UTF-16 units) of its code
//   and the first 30 of its label, and is made incompatible with itself,
//   except the two built-in subjects ("Réservation de salles", "Matière à
//   préciser"), in the creation's transaction.
// - Code and label through ModifierChampsImportation are stored as given.
// - The pair (label, code) is unique: the table refuses a second one.
// - The services the deletion cascades to (programmes, subject
//   incompatibilities, curriculum links, families, resources) are taken from
//   the root's list at the call; a missing one raises "Service indisponible : I".
//
// A remote call carries a subject as its ident ("MATIERE" is stored).

#include <cstdint>
#include <span>
#include <string>

#include "model/services/Matiere_idl.h"
#include "services/ServiceKC.h"

namespace kc {

// The rights the subject operations ask of the current user.
enum class TypeDroitMatiere : uint8_t { Creer, Modifier, Supprimer };

class TServiceMatiere : public TImplemente<TServiceKC, IServiceMatiere> {
 public:
  using TImplemente::TImplemente;

  // In a transaction; the incompatibility with itself is created through
  // IServiceIncompatibiliteMatieres, and its failure undoes the creation.
  void Creer(const std::string& ACode, const std::string& ALibelle, int32_t ACouleur, uint32_t& ANumeroCree) override;
  // Every field as given: no cut, no range or identifier check.
  void ModifierChampsImportation(uint32_t ANumeroMatiere, const std::string& ACode, const std::string& ALibelle,
                                 const std::string& ALibelleLong, int32_t AMaxHeuresJour, int32_t AMaxHeuresHebdo,
                                 const std::string& AIdentifiant) override;
  // The code (16 characters) and the label (30) are cut; nothing is written
  // when the value given equals the stored one.
  void ModifierCode(uint32_t ANumeroMatiere, const std::string& ACode) override;
  void ModifierLibelle(uint32_t ANumeroMatiere, const std::string& ALibelle) override;
  void ModifierNomComplet(uint32_t ANumeroMatiere, const std::string& ANomComplet) override;
  // A non-empty identifier that any subject holds, this one included, is
  // refused ("Cet identifiant est déjà affecté à un autre élément"); empty
  // clears it.
  void ModifierIdentifiant(uint32_t ANumeroMatiere, const std::string& AIdentifiant) override;
  void ModifierCoeff(uint32_t ANumeroMatiere, uint32_t ACoeff) override;
  Intf<IResultat> ModifierMHJDuTableau(std::span<const uint32_t> ATableauMatieres, int32_t AMaxHeuresJour,
                                       TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierMHHDuTableau(std::span<const uint32_t> ATableauMatieres, int32_t AMaxHeuresHebdo,
                                       TypeOptionOperationTableau AOption) override;
  // 0 to the places of a day (of a week), else "Modification impossible".
  void ModifierMaxHeuresJour(uint32_t ANumeroMatiere, int32_t AMaxHeuresJour) override;
  void ModifierMaxHeuresHebdo(uint32_t ANumeroMatiere, int32_t AMaxHeuresHebdo) override;
  void ModifierCouleur(uint32_t ANumeroMatiere, int32_t ACouleur) override;
  Intf<IResultat> ModifierCouleurTableau(std::span<const uint32_t> ATableauMatieres, int32_t ACouleur,
                                         TypeOptionOperationTableau AOption) override;
  void ModifierPublication(uint32_t ANumeroMatiere, bool AEstPublie) override;
  Intf<IResultat> ModifierPublicationTableau(std::span<const uint32_t> ATableauMatieres, bool AEstPublie,
                                             TypeOptionOperationTableau AOption) override;
  void ModifierNonImprimable(uint32_t ANumeroMatiere, bool ANonImprimable) override;
  void ModifierProprio(uint32_t ANumeroMatiere, uint32_t ANumeroCopieUtilisateur) override;
  Intf<IResultat> ModifierProprioTableau(std::span<const uint32_t> ATableauMatieres, uint32_t ANumeroCopieUtilisateur,
                                         TypeOptionOperationTableau AOption) override;
  Intf<IResultat> EffacerIdentifiantTableau(std::span<const uint32_t> ATableauMatieres,
                                            TypeOptionOperationTableau AOption) override;
  // In one transaction: refused while a marking service, a course, a
  // cancelled course or a course of the booking history uses the subject
  // ("Erreur(s) lors de la suppression d'un article"); else, in this order,
  // the programmes' associated services, the incompatibilities (their result
  // is the answer), the curriculum links, the family entries, the resources'
  // links, then the subject. Any failure undoes everything.
  Intf<IResultat> Supprimer(uint32_t ANumeroMatiere) override;
  // Each element's answer is its outcome (null: a success).
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauMatieres,
                                   TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerService() override;
  // The current user holds the right (the accessors of the current user's
  // rights; tests override it).
  virtual bool PossedeDroit(TypeDroitMatiere ADroit);

 private:
  // The checks every single change makes first: right, then article.
  void VerifierModification(uint32_t ANumeroMatiere);
  // `changer` on the record read (false: nothing to write), then the write.
  template <class F>
  void EcrireChamp(uint32_t ANumeroMatiere, F&& changer);
  // The checks, then the change.
  template <class F>
  void ModifierChamp(uint32_t ANumeroMatiere, F&& changer);
};

}  // namespace kc
