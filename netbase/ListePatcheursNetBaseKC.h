#pragma once
// The version patchers of a KALEIDOCHRONE base, in the order they run. Each
// changes the data model through the business services of the root's proxy
// list, asked for only when there is something to change; a service that is
// missing then fails the patcher (rolled back and reported by the list).
//   1. before 10.0.0: nameless resources: a teacher's or class's whole-year
//      unavailabilities and wishes become the kind's defaults; every nameless
//      resource is deleted.
//   2. before 10.0.0: subjects without label are deleted.
//   3. before 10.0.0: school types without label: their establishments lose
//      their type, then the type is deleted.
//   4. before 10.0.0: titles without name: students, guardians and teachers
//      lose them, then the title is deleted.
//   5. every load: family relations of element 0 are deleted.
//   6. every load: curriculum contributions of 0 minutes lose their
//      personalisations and are removed.
//   7. before 9.0.0: every student gets a new random password; one journal
//      line gives how many (never a password).
//   8. before 11.0.0: partition links implied by common students are deleted.
//   9. before 11.0.2: students' links to a sub-service of marks are deleted.
//  10. before 11.0.0: tutorial and option groups take their class's
//      availabilities.
//  11. before 12.0.0: a half-board that applies to classes applies to
//      partitions too.
// The calls of patchers 1 to 6 and 10 are made item by item: an item the
// service refuses (raised, or answered as an error) is skipped and
// journalled with its record, and the patcher reports how many failed
// (TListePatcheursNetBase::SurArticle).

#include "netbase/ListePatcheursNetBase.h"

namespace kc {

class TBaseXiKC;

class TListePatcheursNetBaseKC : public TListePatcheursNetBase {
 public:
  // Registered at once.
  TListePatcheursNetBaseKC(TBaseXiKC* baseXi, uint8_t produit, TypeVersion versionBase);
  void EnregistrerPatcheurs() override;

 private:
  void PatchRessourcesSansNom();
  void PatchMatieresSansLibelle();
  void PatchGenresEtablissementSansLibelle();
  void PatchCivilitesSansNom();
  void PatchRelationsFamilleSansElement();
  void PatchApportsCursusSansQuotite();
  void PatchMotsDePasseEleves();
  void PatchLiensPartiesImpliques();
  void PatchElevesSousServicesNotation();
  void PatchDisponibilitesPartiesAvant11();
  void PatchDemiPensionPartitions();

  TBaseXiKC* FBaseXiKC;
};

}  // namespace kc
