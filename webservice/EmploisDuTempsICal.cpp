/*
 * Turns a calendar request into the inputs of the iCalendar export and runs it in memory.
 * EmploisDuTempsICalDeRessources first names the resources the way the export expects, then
 * ConstruireEmploisDuTempsICal converts the switches and formats into a rendering, the
 * linked-course choices into a filter and the week array into a domain. When the base has a
 * calendar cache, it is asked before the export and filled after it, under a key made of the day
 * and the request's values.
 */
#include "webservice/EmploisDuTempsICal.h"

#include <cmath>

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/text/ExportIcal.h"
#include "model/BaseXiKC.h"
#include "model/Horloge.h"
#include "model/Partitions.h"
#include "model/Ressources.h"
#include "placement/RelationsRessources.h"
#include "placement/RenduCours.h"
#include "placement/RessourcesExport.h"
#include "platform/FuseauHoraire.h"
#include "webservice/CacheEmploisDuTempsICal.h"
#include "webservice/ConversionsSvcW.h"
#include "webservice/ExportIcalKC.h"

namespace kc {

namespace {

// Rebuilds a format set from a number, bit n (from the top bit down) giving
// parts[n]: in the set when the remaining value reaches 2^n (then taken
// off), out of it otherwise.
template <class E, size_t N, class Mettre>
void MettreRenduDeNombre(uint32_t AValeur, const std::array<E, N>& AParties, Mettre AMettre) {
  // With three parts, 5 takes off 4 (part 2 in), leaves part 1 out because 1 is below 2, then
  // takes off 1 (part 0 in). A number too large for the parts puts them all in: 8 leaves 4, then
  // 2, then 1.
  uint64_t reste = AValeur;
  for (size_t i = N; i-- > 0;) {
    const uint64_t poids = uint64_t{1} << i;
    if (reste >= poids) {
      AMettre(AParties[i], true);
      reste -= poids;
    } else {
      AMettre(AParties[i], false);
    }
  }
}

// What a calendar depends on besides the base: the resources, the weeks
// as asked, the options and the day (the description names it).
std::string CleEmploisDuTempsICal(std::span<const TypeRessourceImp> ARessources,
                                  const TKcSvcWTableauSemaines& ASemaines, const TOptionsEmploisDuTempsICal& AOptions,
                                  TDateTime AMaintenant) {
  // Each number ends with a comma and each section with a semicolon, so 1 then 23 cannot read like
  // 12 then 3. A field added to TOptionsEmploisDuTempsICal has to enter this key as well, or two
  // requests differing only by it would share calendars. Resources and weeks keep the order asked,
  // so another order makes another key.
  std::string cle;
  const auto ajouter = [&](uint64_t v) {
    cle += std::to_string(v);
    cle += ',';
  };
  // Only the whole part of the date counts: requests made in the morning and in the evening of one
  // day share their entry.
  ajouter(static_cast<uint64_t>(std::floor(AMaintenant.Valeur())));
  for (const TypeRessourceImp& r : ARessources) {
    ajouter(r.Numero);
    ajouter(static_cast<uint64_t>(r.Genre));
  }
  cle += ';';
  for (const TKcSvcWSemaine s : ASemaines) ajouter(s);
  cle += ';';
  for (const bool b : {AOptions.AvecFuseauHoraire, AOptions.AvecDateSeances, AOptions.AvecType,
                       AOptions.AvecPonderation, AOptions.AvecMemo, AOptions.AvecEffectif, AOptions.AvecSites,
                       AOptions.EstEleve})
    cle += b ? '1' : '0';
  for (const bool b : AOptions.Liens) cle += b ? '1' : '0';
  cle += ';';
  for (const uint32_t f : AOptions.Formats) ajouter(f);
  return cle;
}

}  // namespace

void RenduCoursDesOptionsICal(const TOptionsEmploisDuTempsICal& AOptions, TRenduCoursKC& ARendu) {
  // The routine's defaults.
  for (int32_t i = 0; i < kNombreContenus; ++i) ARendu.FOrdreContenu.SetElement(i, i);
  ARendu.FMemoLigne.Activer(false);
  // For the teacher, room and other label sets these are starting values only, since the format
  // walks below go over the same parts again. The memo and site sets have no format number and
  // stay as set here.
  ARendu.FRenduMemo = TypeEnsembleEltRenduMemo{impAffMemoPremiereLigne};
  ARendu.FRenduSite = TypeEnsembleEltRenduSite{impAffSiteTous};
  ARendu.FRenduProf = TypeEnsembleEltRenduProf{impAffProfNom, impAffProfCivilite};
  ARendu.FRenduMatiere = ARendu.FRenduGroupe = ARendu.FRenduDiplome = ARendu.FRenduTD = ARendu.FRenduOption =
      TypeEnsembleEltRendu{impAffLibelle};
  ARendu.FRenduSalle = TypeEnsembleEltRenduSalle{impAffSalleNom};

  ARendu.FDateSeance.Activer(AOptions.AvecDateSeances);
  ARendu.FPonderation.Activer(AOptions.AvecPonderation);
  ARendu.FMemo.Activer(AOptions.AvecMemo);
  ARendu.FSite.Activer(AOptions.AvecSites);
  ARendu.FTypologie.Activer(AOptions.AvecType);
  ARendu.FEffectif.Activer(AOptions.AvecEffectif);

  const auto& f = AOptions.Formats;
  // A format number of 0 hides the element altogether; any other value shows it with the parts
  // chosen below.
  ARendu.FMatiere.Activer(f[ffiMatieres] != 0);
  ARendu.FEnseignant.Activer(f[ffiEnseignants] != 0);
  ARendu.FRegroupement.Activer(f[ffiRegroupements] != 0);
  ARendu.FDiplome.Activer(f[ffiPromotions] != 0);
  ARendu.FTD.Activer(f[ffiTD] != 0);
  ARendu.FOption.Activer(f[ffiOptions] != 0);
  ARendu.FSalle.Activer(f[ffiSalles] != 0);

  // The position in the array is the bit: for a subject, 6 is 4 + 2, hence long name and code
  // without the plain name. For a teacher, 33 is 32 + 1, civility and name. Reordering an array
  // changes the meaning of the callers' numbers.
  const std::array<TypeEltRendu, 3> libelles{impAffLibelle, impAffCode, impAffLibLong};
  MettreRenduDeNombre(f[ffiMatieres], libelles, [&](TypeEltRendu e, bool v) { ARendu.MettreRenduMatiere(e, v); });
  MettreRenduDeNombre(f[ffiEnseignants],
                      std::array<TypeEltRenduProf, 6>{impAffProfNom, impAffProfNomMajuscule, impAffProfPrenom,
                                                      impAffProfInitialePrenom, impAffProfCode, impAffProfCivilite},
                      [&](TypeEltRenduProf e, bool v) { ARendu.MettreRenduProf(e, v); });
  MettreRenduDeNombre(f[ffiRegroupements], std::array<TypeEltRendu, 2>{impAffLibelle, impAffCode},
                      [&](TypeEltRendu e, bool v) { ARendu.MettreRenduGroupe(e, v); });
  MettreRenduDeNombre(f[ffiPromotions], libelles, [&](TypeEltRendu e, bool v) { ARendu.MettreRenduDiplome(e, v); });
  MettreRenduDeNombre(f[ffiTD], libelles, [&](TypeEltRendu e, bool v) { ARendu.MettreRenduTD(e, v); });
  MettreRenduDeNombre(f[ffiOptions], libelles, [&](TypeEltRendu e, bool v) { ARendu.MettreRenduOption(e, v); });
  MettreRenduDeNombre(f[ffiSalles],
                      std::array<TypeEltRenduSalle, 3>{impAffSalleNom, impAffSalleCode, impAffSalleLibLong},
                      [&](TypeEltRenduSalle e, bool v) { ARendu.MettreRenduSalle(e, v); });
}

void ConstruireEmploisDuTempsICal(std::span<const TypeRessourceImp> ARessources,
                                  const TKcSvcWTableauSemaines& ASemaines, const TOptionsEmploisDuTempsICal& AOptions,
                                  std::vector<std::string>& ACalendriers) {
  TRenduCoursKC rendu;
  RenduCoursDesOptionsICal(AOptions, rendu);
  TypeFiltreCours filtre;
  const auto mettre = [&](TypeOptionFiltreCours o, bool v) {
    if (v) filtre.Inclure(o);
  };
  // Five switches feed seven filter options, because a TD and an option share theirs. Nothing here
  // includes impAvecCoursAnnules, the option that makes the export add cancelled courses.
  mettre(impAvecClassePourClasse, AOptions.Liens[lciCoursDeLaPromotion]);
  mettre(impAvecPartiePourClasse, AOptions.Liens[lciCoursDesTDDePromotion]);
  mettre(impAvecOptionPourClasse, AOptions.Liens[lciCoursDesOptionsDePromotion]);
  mettre(impAvecClassePourPartie, AOptions.Liens[lciCoursPromotionDePartie]);
  mettre(impAvecClassePourOption, AOptions.Liens[lciCoursPromotionDePartie]);
  mettre(impAvecPartiePourPartie, AOptions.Liens[lciCoursPartiesLiees]);
  mettre(impAvecPartiePourOption, AOptions.Liens[lciCoursPartiesLiees]);
  const TypeDomaine semaines = DomaineDeTableauSemaines(ASemaines);

  // The calendars kept for the same request on the same day, stamped now.
  TBaseXiKC* base = GetBaseXiKC();
  TCacheEmploisDuTempsICal* cache = TCacheEmploisDuTempsICal::De(base);
  const TDateTime maintenant = MaintenantModele();
  std::string cle;
  // Without a cache the key is not built and the export runs each time.
  if (cache) {
    cle = CleEmploisDuTempsICal(ARessources, ASemaines, AOptions, maintenant);
    const std::string horodatage =
        TExportIcal::TexteHorodatage(platform::TFuseauHoraire::Machine().get(), maintenant);
    if (cache->Trouver(cle, horodatage, ACalendriers)) return;
  }
  // No directory and no creation date are given because nothing goes to disk. The last argument
  // keeps calendars without courses, so a resource with an empty timetable still gets its text.
  TExportIcalKC export_(base, semaines, rendu, std::string(), false, AOptions.AvecFuseauHoraire, AOptions.EstEleve,
                        false);
  if (!export_.GenererFluxICAL(ARessources, filtre, ACalendriers))
    throw Exception(rs::ExportIcalKC_RS_ProblemeConstruction());
  // Reached only once the export has succeeded, so a failed request leaves no entry behind.
  if (cache) cache->Garder(cle, ACalendriers);
}

bool AccederRelationRessources(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource1, uint32_t ANumeroRessource2) {
  return ExisteRelationRessources(ABaseXi, ANumeroRessource1, ANumeroRessource2);
}

std::vector<TypeRessourceImp> RessourcesImpParRelation(TBaseXiKC* ABaseXi, std::span<const uint32_t> ARessources) {
  // The relation is looked up in its index: the relations' cursor is shared
  // by every thread and may hold an edit, so it is never moved here.
  std::vector<TypeRessourceImp> elements;
  for (uint32_t r : ARessources) {
    const TypeRessource* ressource = ABaseXi->XiRessource()->Donnees(r);
    uint32_t relation = 0, inverse = 0;
    // The same number at both ends asks for the relation of the resource with itself. Skipped
    // resources shorten the result, so its positions need not match those of ARessources.
    if (!ressource || !RelationsRessources(ABaseXi, r, r, relation, inverse) || relation == 0) continue;
    elements.push_back(TypeRessourceImp{relation, TConvertGenreImp::GenreRessourceToGenreImp(ressource->Genre)});
  }
  return elements;
}

TOptionsEmploisDuTempsICal OptionsEmploisDuTempsICal(bool AAvecFuseauHoraire, bool AAvecDateSeances, bool AAvecType,
                                                     bool AAvecPonderation, bool AAvecMemo, bool AAvecEffectif,
                                                     bool AAvecSites,
                                                     const std::array<uint32_t, kNombreFamillesFormatICal>& AFormats) {
  // EstEleve also keeps its default of false: an operation on students has to set it before the
  // call to EmploisDuTempsICalDeRessources, which would otherwise read the numbers as resources.
  TOptionsEmploisDuTempsICal o;
  o.AvecFuseauHoraire = AAvecFuseauHoraire;
  o.AvecDateSeances = AAvecDateSeances;
  o.AvecType = AAvecType;
  o.AvecPonderation = AAvecPonderation;
  o.AvecMemo = AAvecMemo;
  o.AvecEffectif = AAvecEffectif;
  o.AvecSites = AAvecSites;
  o.Formats = AFormats;
  return o;
}

TKcSvcWTableauChaines EmploisDuTempsICalDeRessources(TBaseXiKC* ABaseXi, std::span<const uint32_t> ARessources,
                                                     const TKcSvcWTableauSemaines& ASemaines,
                                                     const TOptionsEmploisDuTempsICal& AOptions) {
  std::vector<TypeRessourceImp> elements;
  if (AOptions.EstEleve) {
    // Key 0 passes the key conversion as "none": no student to print.
    for (uint32_t r : ARessources)
      if (r != 0) elements.push_back(TypeRessourceImp{r, EleveImp});
  } else {
    elements = RessourcesImpParRelation(ABaseXi, ARessources);
  }
  TKcSvcWTableauChaines calendriers;
  // An empty list is no error: the export answers with no calendar, and PremierEmploiDuTempsICal
  // turns that into an empty string.
  ConstruireEmploisDuTempsICal(elements, ASemaines, AOptions, calendriers);
  return calendriers;
}

std::string PremierEmploiDuTempsICal(const TKcSvcWTableauChaines& ACalendriers) {
  return ACalendriers.empty() ? std::string() : ACalendriers.front();
}

}  // namespace kc
