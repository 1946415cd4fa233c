#pragma once
// The family and sub-family services: families are user-defined headings
// that classify elements of fourteen kinds (TypeGenreFamilles), their
// sub-families the entries, a family relation files one element of one kind
// under one entry. No operation asks a right of the current user.
//
// - Kinds 10 (marking periods) and 12 (marking calendars) go together: a
//   family that gets one gets the other, and loses both together.
// - Filing a marking calendar files each of its periods under the same
//   entry; filing a father course, or a period that belongs to a calendar,
//   is refused ("Modification impossible").
// - A kind leaves a family (ModifierGenres, EnleverGenre) only while the
//   family files no element of it nor of its coupled kind ("Modification
//   impossible"), and "Matière" never leaves the protected family "CFA"
//   while the apprenticeship-centre mode is on. ModifierGenres never leaves a
//   family without kind (the whole change is rolled back); EnleverGenre may.
// - The filings and removals of courses run as the user operation on course
//   families and journal each course they touch.
// - Deleting a family or an entry, in one transaction: its filings, its
//   entries taken off the course models, then the records.

#include <cstdint>
#include <span>
#include <string>

#include "model/services/Famille_idl.h"
#include "placement/GestionDerniereOperationCours.h"
#include "services/ServiceKC.h"

namespace kc {

struct TypeFamille;

class TServiceFamille : public TImplemente<TServiceKC, IServiceFamille> {
 public:
  using TImplemente::TImplemente;

  void Creer(TypeGenresFamilles AGenres, const std::string& ANom, uint32_t& ANumeroCree) override;
  void AjouterSousFamilleAElement(uint32_t ANumeroSousFamille, TypeGenreFamilles AGenreFamille,
                                  uint32_t ANumeroArticle, uint32_t& ANumeroCree) override;
  // Green entries filed, grey ones left as they are, every other filing of
  // the articles in the families concerned (ANumeroFamille, or every family
  // of the kind for 0) removed.
  Intf<IResultat> AffecterSousFamillesElements(TypeGenreFamilles AGenreElements, uint32_t ANumeroFamille,
                                               std::span<const uint32_t> ATableauArticles,
                                               std::span<const uint32_t> ATableauSousFamillesCocheVerte,
                                               std::span<const uint32_t> ATableauSousFamillesCocheGrise,
                                               TypeOptionOperationTableau AOption) override;
  void DupliquerPourLElementDuGenre(uint32_t ANumeroElementADupliquer, TypeGenreFamilles AGenreFamille,
                                    uint32_t ANumeroNouvelElement) override;
  void ModifierNom(uint32_t ANumeroFamille, const std::string& ANom) override;
  void ModifierPublication(uint32_t ANumeroFamille, bool AEstPublie) override;
  void ModifierProprietaire(uint32_t ANumeroFamille, uint32_t ANumeroProprietaire) override;
  Intf<IResultat> ModifierProprietaireTableau(std::span<const uint32_t> ATableauFamilles, uint32_t ANumeroProprietaire,
                                              TypeOptionOperationTableau AOption) override;
  void AjouterGenre(uint32_t ANumeroFamille, TypeGenreFamilles AGenre) override;
  // One element per kind to add or remove; commits even when some failed,
  // unless the family would be left without kind.
  Intf<IResultat> ModifierGenres(uint32_t ANumeroFamille, TypeGenresFamilles AGenresAjoutes,
                                 TypeGenresFamilles AGenresSoustraits, TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierGenresTableau(std::span<const uint32_t> ATableauFamilles, TypeGenresFamilles AGenresAjoutes,
                                        TypeGenresFamilles AGenresSoustraits,
                                        TypeOptionOperationTableau AOption) override;
  void Supprimer(uint32_t ANumeroFamille) override;
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauFamilles,
                                   TypeOptionOperationTableau AOption) override;
  Intf<IResultat> SupprimerTableauRelationsFamille(std::span<const uint32_t> ATableauRelationsFamilles,
                                                   TypeOptionOperationTableau AOption) override;
  // The calendar's periods stay filed.
  void EnleverSousFamilleAElement(uint32_t ANumeroSousFamille, TypeGenreFamilles AGenreFamille,
                                  uint32_t ANumeroArticle) override;
  // One element per family of the kind (family numbers, on the family
  // table); a calendar's periods go with it.
  Intf<IResultat> EnleverSousFamillesAElementDuGenre(TypeGenreFamilles AGenreFamille, uint32_t ANumeroArticle,
                                                     TypeOptionOperationTableau AOption) override;
  void EnleverGenre(uint32_t ANumeroFamille, TypeGenreFamilles AGenre) override;

  // The relation of the element of that kind under that entry; 0 when none.
  uint32_t NumeroRelationFamille(uint32_t ANumeroSousFamille, uint32_t ANumeroElement, TypeGenreFamilles AGenre);

 protected:
  void DeclarerService() override;

 private:
  Intf<INotifieurDebutFinOperationCours> OuvrirOperation();
  // The family of the entry, read; "Contexte d'appel incorrect" when it
  // does not cover the kind.
  uint32_t FamilleDuGenre(uint32_t ANumeroSousFamille, TypeGenreFamilles AGenre);
  void JournaliserSiCours(TypeGenreFamilles AGenre, uint32_t AElement);
  // The relation checked, journalled when it files a course, deleted.
  void SupprimerRelationFamille(uint32_t ARelation);
  // Every filing of the element of that kind in the family (and of the
  // calendar's periods for a calendar).
  void EnleverFamilleDeElement(uint32_t AFamille, TypeGenreFamilles AGenre, uint32_t AElement);
  // The filings of the periods of calendar ACalendrier in the family.
  void SupprimerPeriodesDuCalendrierDansFamille(uint32_t AFamille, uint32_t ACalendrier);
  // The refusal of removing the kind from the family, as it stands.
  void VerifierRetraitGenre(uint32_t ANumeroFamille, TypeGenreFamilles AGenre);
  // Adds or removes the kind, with its coupled kind.
  void ChangerGenre(uint32_t ANumeroFamille, TypeGenreFamilles AGenre, bool AAjouter);
};

class TServiceSousFamille : public TImplemente<TServiceKC, IServiceSousFamille> {
 public:
  using TImplemente::TImplemente;

  void Creer(const std::string& ANom, uint32_t ANumeroFamille, uint32_t& ANumeroCree) override;
  void ModifierNom(uint32_t ANumeroSousFamille, const std::string& ANom) override;
  void Supprimer(uint32_t ANumeroSousFamille) override;
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauSousFamilles,
                                   TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerService() override;
};

// The kinds with the coupling of marking periods and calendars applied.
TypeGenresFamilles GenresFamillesCouples(TypeGenresFamilles AGenres);

}  // namespace kc
