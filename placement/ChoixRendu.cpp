/*
 * Turns rendering choices into the text shown for a teacher, class, TD or option group, grouping,
 * subject or room. The label functions share one path: look up the record in the base of
 * BaseDesTraitements(), translate the bits of the rendering byte into display flags, then let a
 * query object of the base write the label from those flags and the separator. An unknown number
 * gives an empty string. The name flag also serves as a fallback, added under conditions that
 * differ from one kind to another. The main establishment's name is read directly, without flags.
 */
#include "placement/ChoixRendu.h"

#include "model/BaseXiKC.h"
#include "model/Etablissements.h"
#include "model/MatieresPonderations.h"
#include "model/Partitions.h"
#include "model/RequetesVisuIndividus.h"
#include "model/RequetesVisuRessources.h"
#include "model/RequetesVisuSimples.h"
#include "model/Ressources.h"
#include "placement/RenduCours.h"
#include "placement/Traitements.h"

namespace kc {

namespace {

const std::string kSeparateur = " - ";

// Display options, as bits of TypeParametresAffichage.
constexpr uint32_t kCivilite = 0x2, kCode = 0x4, kLibelleLong = 0x8, kNom = 0x10, kPrenom = 0x20;
// The group flags are distinct from the class flags, so one value can describe a group and its
// class together: kCodeDiplome | kNomTDOpt asks for the class's code and the group's name.
constexpr uint32_t kPartition = 0x80, kDiplome = 0x100, kCodeTDOpt = 0x200, kNomTDOpt = 0x400,
                   kLibelleLongTDOpt = 0x800, kCodeDiplome = 0x4000, kNomDiplome = 0x8000,
                   kLibelleLongDiplome = 0x10000, kInitiale = 0x20000, kMajuscules = 0x80000,
                   kSansChevrons = 0x200000;

// The byte of a set of rendering elements (element k is bit 1 << k).
template <class E>
uint8_t OctetEnsemble(const E& ensemble) {
  // Only the first byte is read, so an element numbered 8 or more would not be seen by the
  // callers' bit tests.
  return ensemble.Octets()[0];
}

// Tests what the record holds, not what the rendering asks for; when true, callers add the name
// flag whatever the byte says.
bool SansCodeNiLibelleLong(const TypeRessource& r) { return r.Code.empty() && r.LibelleLong.empty(); }

// The diploma flags of a class from its rendering byte.
uint32_t OptionsDiplome(const TypeRessource& classe, uint8_t rendu) {
  // Example: byte 5 (1 + 4) on a class that has a code gives 0x4000 | 0x10000 = 0x14000, without
  // the name.
  uint32_t a = 0;
  if (rendu & 1) a |= kCodeDiplome;
  if (rendu & 4) a |= kLibelleLongDiplome;
  if ((rendu & 2) || SansCodeNiLibelleLong(classe)) a |= kNomDiplome;
  return a;
}

}  // namespace

std::string TEtablissement::StrNomEtablissementPrincipal() {
  TXiEtablissement* etablissements = BaseDesTraitements()->XiEtablissement();
  const TypeEtablissement* e = etablissements->Donnees(etablissements->NumeroEtablissementPrincipal());
  // A missing record and an empty name both end in the default name.
  if (!e || e->Nom.empty()) return TXiEtablissement::GetNomParDefaut();
  return e->Nom;
}

std::string TImpChoixRendu::StrEnseignantSelonRendu(uint32_t ANumero, uint8_t ARendu) {
  TBaseXiKC* base = BaseDesTraitements();
  const TypeRessource* r = base->XiRessource()->Donnees(ANumero);
  // A number belonging to another kind of resource is treated like an unknown one.
  if (!r || r->Genre != TypeGenreRessource::Professeur) return {};
  uint32_t a = 0;
  if (ARendu & 1) a |= kCode;
  if (ARendu & 8) a |= kCivilite;
  if ((ARendu & 2) || r->Code.empty()) {
    a |= kNom;
    // Capitals are requested only along with the name. Byte 17 (1 + 16) gives kCode alone when the
    // teacher has a code, but kCode, kNom and kMajuscules when the code is empty.
    if (ARendu & 16) a |= kMajuscules;
  }
  if (ARendu & 4) a |= kPrenom;
  if (ARendu & 64) a |= kInitiale;
  std::string libelle;
  base->RequetesVisuProfesseur()->GetLibelleSelonOptions(ANumero, CardinalEnParametresAffichage(a), kSeparateur,
                                                        libelle);
  return libelle;
}

// AAutre selects the "Autre" sets of ARendu instead of the ordinary ones. Of AParams, only
// kDiplome and kPartition are looked at, and only for a TD or option.
std::string TImpChoixRendu::StrDiplomeTDOptionSelonRenduEtParams(uint32_t ANumero, const TRenduCoursKC& ARendu,
                                                                 bool AAutre, uint32_t AParams) {
  TBaseXiKC* base = BaseDesTraitements();
  TXiRessource* ressources = base->XiRessource();
  const TypeRessource* r = ressources->Donnees(ANumero);
  if (!r) return {};
  const uint8_t diplome = OctetEnsemble(AAutre ? ARendu.FRenduAutreDiplome : ARendu.FRenduDiplome);
  uint32_t a = 0;
  if (r->Genre == TypeGenreRessource::Classe) {
    a = OptionsDiplome(*r, diplome);
  } else if (r->Genre == TypeGenreRessource::TD || r->Genre == TypeGenreRessource::Option) {
    const bool td = r->Genre == TypeGenreRessource::TD;
    const uint8_t groupe = OctetEnsemble(td ? (AAutre ? ARendu.FRenduAutreTD : ARendu.FRenduTD)
                                    : (AAutre ? ARendu.FRenduAutreOption : ARendu.FRenduOption));
    if (AParams & kDiplome) {
      // A group reaches its class through its partition. If a step of that chain finds nothing, no
      // class detail flag is added, but kDiplome is still set.
      const uint32_t partition = base->XiRelationRessourcePartition()->GetNumeroPartition(ANumero);
      const TypePartition* p = partition ? base->XiPartition()->Donnees(partition) : nullptr;
      const TypeRessource* classe = p ? ressources->Donnees(p->NumeroClasse) : nullptr;
      if (classe) a |= OptionsDiplome(*classe, diplome);
      a |= kDiplome;
    }
    if (AParams & kPartition) a |= kPartition;
    if (groupe & 1) a |= kCodeTDOpt;
    if (groupe & 4) a |= kLibelleLongTDOpt;
    if ((groupe & 2) || SansCodeNiLibelleLong(*r)) a |= kNomTDOpt;
  } else {
    return {};
  }
  std::string libelle;
  // The class query object also writes the labels of TD and option groups.
  base->RequetesVisuClasse()->GetLibelleSelonOptions(ANumero, CardinalEnParametresAffichage(a | kSansChevrons),
                                                    kSeparateur, libelle);
  return libelle;
}

std::string TImpChoixRendu::StrRegroupementSelonRendu(uint32_t ANumero, uint8_t ARendu) {
  TBaseXiKC* base = BaseDesTraitements();
  const TypeRessource* r = base->XiRessource()->Donnees(ANumero);
  if (!r) return {};
  uint32_t a = 0;
  if (ARendu & 1) a |= kCode;
  // An empty code forces the name even when only the code was asked for.
  if ((ARendu & 2) || r->Code.empty()) a |= kNom;
  std::string libelle;
  base->RequetesVisuGroupe()->GetLibelleSelonOptions(ANumero, CardinalEnParametresAffichage(a), kSeparateur, libelle);
  return libelle;
}

std::string TImpChoixRendu::StrMatiereSelonRendu(uint32_t ANumero, uint8_t ARendu) {
  TBaseXiKC* base = BaseDesTraitements();
  const TypeMatiere* m = base->XiMatiere()->Donnees(ANumero);
  if (!m) return {};
  uint32_t a = 0;
  // Becomes true once a requested part is known to have text; otherwise the name is used. Byte 5
  // with an empty code and a filled NomComplet gives kLibelleLong alone; with both empty it gives
  // kNom.
  bool montre = false;
  if ((ARendu & 1) && !m->CodeMatiere.empty()) {
    a |= kCode;
    montre = true;
  }
  if ((ARendu & 4) && !m->NomComplet.empty()) {
    a |= kLibelleLong;
    montre = true;
  }
  if ((ARendu & 2) || !montre) a |= kNom;
  std::string libelle;
  base->RequetesVisuMatiere()->GetLibelleSelonOptions(ANumero, CardinalEnParametresAffichage(a), kSeparateur,
                                                     libelle);
  return libelle;
}

std::string TImpChoixRendu::StrSalleSelonRendu(uint32_t ANumero, uint8_t ARendu) {
  TBaseXiKC* base = BaseDesTraitements();
  const TypeRessource* r = base->XiRessource()->Donnees(ANumero);
  if (!r) return {};
  uint32_t a = 0;
  bool montre = false;
  if ((ARendu & 1) && !r->Code.empty()) {
    a |= kCode;
    montre = true;
  }
  if (ARendu & 4) {
    std::string libelleLong;
    // The long label comes from the query object rather than from the record's own field, and is
    // fetched only when requested; an empty result counts as nothing to show.
    base->RequetesVisuRessources()->GetLibelleLong(ANumero, libelleLong);
    if (!libelleLong.empty()) {
      a |= kLibelleLong;
      montre = true;
    }
  }
  if ((ARendu & 2) || !montre) a |= kNom;
  std::string libelle;
  base->RequetesVisuSalle()->GetLibelleSelonOptions(ANumero, CardinalEnParametresAffichage(a), kSeparateur, libelle);
  return libelle;
}

}  // namespace kc
