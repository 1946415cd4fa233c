#pragma once
// How a course is described in the iCalendar export and in published
// timetables: the 22 content elements, each shown or not in a font style,
// in an order, and the form of each (code, name, long label...).

#include <array>
#include <cstdint>
#include <vector>

#include "core/base/EnumSet.h"

namespace kc {

enum TypeStylePolice : uint8_t { spGras, spItalique, spSouligne, spBarre };
using TypeStylesPolice = EnumSet<TypeStylePolice, spGras, spBarre>;

enum TypeEltRendu : uint8_t { impAffCode, impAffLibelle, impAffLibLong };
using TypeEnsembleEltRendu = EnumSet<TypeEltRendu, impAffCode, impAffLibLong>;

enum TypeEltRenduProf : uint8_t {
  impAffProfCode, impAffProfNom, impAffProfPrenom, impAffProfCivilite, impAffProfNomMajuscule,
  impAffProfPrenomComplet, impAffProfInitialePrenom
};
using TypeEnsembleEltRenduProf = EnumSet<TypeEltRenduProf, impAffProfCode, impAffProfInitialePrenom>;

enum TypeEltRenduSalle : uint8_t { impAffSalleCode, impAffSalleNom, impAffSalleLibLong, impAffSalleCapacite };
using TypeEnsembleEltRenduSalle = EnumSet<TypeEltRenduSalle, impAffSalleCode, impAffSalleCapacite>;

enum TypeEltRenduSite : uint8_t { impAffSiteTous, impAffSiteTousSaufCeluiParDefaut };
using TypeEnsembleEltRenduSite = EnumSet<TypeEltRenduSite, impAffSiteTous, impAffSiteTousSaufCeluiParDefaut>;

enum TypeEltRenduDateSeance : uint8_t { ImpAffDateSeancePeriodeAssociee, impAffDateSeancesDuServiceNET };
using TypeEnsembleEltRenduDateSeance =
    EnumSet<TypeEltRenduDateSeance, ImpAffDateSeancePeriodeAssociee, impAffDateSeancesDuServiceNET>;

enum TypeEltRenduMemo : uint8_t { impAffMemoPremiereLigne, impAffMemoToutesLesLignes };
using TypeEnsembleEltRenduMemo = EnumSet<TypeEltRenduMemo, impAffMemoPremiereLigne, impAffMemoToutesLesLignes>;

// The content elements, in their default order.
enum TypeContenu : uint8_t {
  impContenuDateSeance, impContenuMatiere, impContenuEnseignant, impContenuRegroupement,
  impContenuAutreRegroupement, impContenuDiplome, impContenuAutreDiplome, impContenuTD, impContenuAutreTD,
  impContenuOption, impContenuAutreOption, impContenuSalle, impContenuSite, impContenuTypologie, impContenuDuree,
  impContenuDureePonderee, impContenuPonderation, impContenuMemoLigne, impContenuMemo, impContenuEffectif,
  impContenuNumeroSeance, impContenuSalleDemandee
};
inline constexpr int32_t kNombreContenus = 22;

// Whether an element is shown, and in which font style.
struct TypeRenduInfoCours {
  bool Actif = false;
  TypeStylesPolice Style;

  void Activer(bool AVal) { Actif = AVal; }
};

// The element shown at each order (-1: none).
class TOrdresNodeTreeControl {
 public:
  explicit TOrdresNodeTreeControl(int32_t ALength);

  // Every order empty (-1).
  void Vider();
  const std::vector<int32_t>& Items() const { return FListe; }
  // Nothing for an order outside the list.
  void SetElement(int32_t AOrdre, int32_t AValue);
  int32_t NombreElements() const { return FNombreElements; }

 private:
  int32_t FNombreElements;
  std::vector<int32_t> FListe;
};

class TOrdresNodeTreeControlKC : public TOrdresNodeTreeControl {
 public:
  using TOrdresNodeTreeControl::TOrdresNodeTreeControl;
};

// The rendering of a course. Defaults: subject (bold), room (italic),
// teacher and diploma shown; site (italic), lesson date (underline) and the
// others hidden; names as forms (the teacher's with civility, the first
// memo line, every site); element k at order k.
class TRenduCoursKC {
 public:
  TRenduCoursKC();

  // Each adds the element to its form when AVal, else removes it.
  void MettreRenduMatiere(TypeEltRendu AElt, bool AVal) { Mettre(FRenduMatiere, AElt, AVal); }
  void MettreRenduDiplome(TypeEltRendu AElt, bool AVal) { Mettre(FRenduDiplome, AElt, AVal); }
  void MettreRenduSalle(TypeEltRenduSalle AElt, bool AVal) { Mettre(FRenduSalle, AElt, AVal); }
  void MettreRenduTD(TypeEltRendu AElt, bool AVal) { Mettre(FRenduTD, AElt, AVal); }
  void MettreRenduOption(TypeEltRendu AElt, bool AVal) { Mettre(FRenduOption, AElt, AVal); }
  void MettreRenduGroupe(TypeEltRendu AElt, bool AVal) { Mettre(FRenduGroupe, AElt, AVal); }
  void MettreRenduProf(TypeEltRenduProf AElt, bool AVal) { Mettre(FRenduProf, AElt, AVal); }

  // The element's rendering, by content element.
  TypeRenduInfoCours& Info(TypeContenu AContenu);
  const TypeRenduInfoCours& Info(TypeContenu AContenu) const {
    return const_cast<TRenduCoursKC*>(this)->Info(AContenu);
  }

  bool FInsertSessions = false;
  TOrdresNodeTreeControlKC FOrdreContenu{kNombreContenus};
  TypeRenduInfoCours FMatiere, FEnseignant, FRegroupement, FDiplome, FTD, FOption, FSalle, FSite, FDateSeance,
      FNumeroSeance, FTypologie, FPonderation, FDuree, FDureePonderee, FMemo, FMemoLigne, FEffectif, FAutreDiplome,
      FAutreTD, FAutreOption, FAutreRegroupement, FSalleDemandee;
  TypeEnsembleEltRendu FRenduMatiere, FRenduDiplome, FRenduGroupe, FRenduTD, FRenduOption, FRenduAutreDiplome,
      FRenduAutreTD, FRenduAutreOption, FRenduAutreRegroupement;
  TypeEnsembleEltRenduProf FRenduProf;
  TypeEnsembleEltRenduSalle FRenduSalle, FRenduSalleDemandee;
  TypeEnsembleEltRenduSite FRenduSite;
  TypeEnsembleEltRenduDateSeance FRenduDateSeance;
  TypeEnsembleEltRenduMemo FRenduMemo;

 private:
  template <class S, class E>
  static void Mettre(S& ensemble, E element, bool valeur) {
    if (valeur)
      ensemble.Inclure(element);
    else
      ensemble.Exclure(element);
  }
};

}  // namespace kc
