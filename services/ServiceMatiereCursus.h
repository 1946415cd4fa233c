#pragma once
// The subject-link service: which subjects a curriculum or a module holds,
// compulsory or optional (optional ones grouped under a choice label), the
// minutes of each subject per course type (contributions), and the choice
// labels themselves.
//
// - Rights: PeutModifierCursus for every change, label creation included;
//   PeutCreerCursus for the copy of an element's links (the duplications of
//   curricula and modules hold it); "Droits insuffisants" otherwise.
// - The element of a link is found in the table the root associates with its
//   genre (curriculum or module).
// - A label groups the optional subjects of one element: the element of the
//   first link that carries it. A label whose last link goes is deleted.
// - A new label text is refused ("Le libellé existe déjà dans les cursus
//   liés") when a label of exactly that text is carried by a link of a
//   curriculum concerned or of one of its modules.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/services/Cursus_idl.h"
#include "services/ServiceKC.h"

namespace kc {

// The rights the subject-link operations ask of the current user.
enum class TypeDroitMatiereCursus : uint8_t { CreerCursus, ModifierCursus };

class TServiceMatiereCursus : public TImplemente<TServiceKC, IServiceMatiereCursus> {
 public:
  using TImplemente::TImplemente;

  // An empty text is refused ("Cet article existe déjà"). No transaction.
  void CreerLibelle(const std::string& ALibelle, uint32_t& ANumeroCree) override;
  // In a transaction: subject and element must exist, then the right.
  void CreerPourLElementDuGenre(uint32_t ANumeroMatiere, TypeGenreApport AGenre, uint32_t ANumeroElement,
                                TypeNatureApport ANature, uint32_t ANumeroLibelle, uint32_t& ANumeroCree) override;
  // Null for an empty subject array (after the right). An optional subject
  // reuses the element's label of that text (case ignored), else a new
  // label is made: a text in use among the curricula concerned refuses the
  // whole call. A creation array result on the element table, each link
  // recorded under its element.
  Intf<IResultat> AjouterMatieresPourElementsDuGenre(std::span<const uint32_t> ATableauMatieres, TypeGenreApport AGenre,
                                                     std::span<const uint32_t> ATableauElements,
                                                     TypeNatureApport ANature, const std::string& ALibelle,
                                                     TypeOptionOperationTableau AOption) override;
  // Null when both subject arrays are empty. A modification array result on
  // the subjects.
  Intf<IResultat> ModifierMatieresDesLibelles(std::span<const uint32_t> ATableauMatieresAjoutees,
                                              std::span<const uint32_t> ATableauMatieresEnlevees,
                                              TypeGenreApport AGenre, std::span<const uint32_t> ATableauLibelles,
                                              TypeOptionOperationTableau AOption) override;
  // In a transaction, by ascending link: the copies on the new element with
  // their contributions (not their customisations); the optional links of
  // one label share one new label of the same text.
  void DupliquerLesMatieresDeLElementDuGenre(uint32_t ANumeroElementADupliquer, TypeGenreApport AGenre,
                                             uint32_t ANumeroNouvelElement) override;
  void ModifierNature(uint32_t ANumeroMatiereCursus, TypeNatureApport ANature) override;
  // The contribution of (link, type) set to ADuree, created, or removed with
  // its customisations for 0; ANumeroCree is the contribution kept (0 when
  // none).
  void ModifierQuotite(uint32_t ANumeroMatiereCursus, uint32_t ANumeroType, int32_t ADuree,
                       uint32_t& ANumeroCree) override;
  Intf<IResultat> ModifierQuotitesPourTableau(std::span<const uint32_t> ATableauMatieresCursus, uint32_t ANumeroType,
                                              int32_t ADuree, TypeOptionOperationTableau AOption) override;
  // Renaming a label to its own text (exactly) changes nothing and succeeds.
  Intf<IResultat> ModifierTableauLibelles(std::span<const uint32_t> ATableauLibelles, const std::string& ALibelle,
                                          TypeGenreApport AGenreApport, TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierNaturePourTableau(std::span<const uint32_t> ATableauMatieresCursus, TypeNatureApport ANature,
                                            TypeOptionOperationTableau AOption) override;
  // In a transaction: the contributions, the link, then its label when no
  // other link carries it.
  void Supprimer(uint32_t ANumeroMatiereCursus) override;
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauMatieresCursus,
                                   TypeOptionOperationTableau AOption) override;
  // The links, then the labels still there (each with the links that still
  // carry it). ANombreEchecs: the links that failed, plus, when a label
  // failed, the links still carrying the labels still there.
  void SupprimerMatieresPourTableau(std::span<const uint32_t> ATableauMatieresCursus,
                                    std::span<const uint32_t> ATableauLibelles, int32_t& ANombreEchecs,
                                    TypeOptionOperationTableau AOption) override;
  void SupprimerApportsDeLElementDuGenre(TypeGenreApport AGenre, uint32_t ANumeroElement,
                                         TypeOptionOperationTableau AOption) override;
  void SupprimerApportDeLElementDuGenreEtMatiere(uint32_t ANumeroElement, TypeGenreApport AGenre,
                                                 uint32_t ANumeroMatiere) override;
  Intf<IResultat> SupprimerApportsDeLElementDuGenreEtTableauMatieres(std::span<const uint32_t> ATableauMatieres,
                                                                     uint32_t ANumeroElement, TypeGenreApport AGenre,
                                                                     TypeOptionOperationTableau AOption) override;
  // In a transaction: the customisations of the contribution, then it.
  void EnleverApportCursus(uint32_t ANumeroApportCursus) override;
  Intf<IResultat> EnleverTableauApportsCursus(std::span<const uint32_t> ATableauApportsCursus,
                                              TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerService() override;
  // The current user holds the right (tests override it).
  virtual bool PossedeDroit(TypeDroitMatiereCursus ADroit);

 private:
  void ExigerDroit(TypeDroitMatiereCursus ADroit);
  // The table of the elements of that genre; "Contexte d'appel incorrect"
  // for a genre without one.
  TXiClientServeur_* TableDuGenre(TypeGenreApport AGenre);
  // The element must exist in the table of its genre.
  void VerifierElement(TypeGenreApport AGenre, uint32_t ANumeroElement);
  // The curricula whose labels a new text of the element must not meet: the
  // curriculum itself, or those containing the module.
  std::vector<uint32_t> CursusConcernes(TypeGenreApport AGenre, uint32_t ANumeroElement);
  // The label with the links that still carry it, in a transaction.
  void SupprimerLibelle(uint32_t ANumeroLibelle);
  // One label renamed.
  void ModifierLibelle(uint32_t ANumeroLibelle, const std::string& ALibelle, TypeGenreApport AGenreApport);
};

}  // namespace kc
