/*
 * Runs business operations on courses, resources, families, subjects, marks and internships, and
 * reduces their outcome to a bool, a number or a list of failures. Each method hands Executer a
 * lambda that receives the service; a call that raises comes back as false instead of reaching the
 * caller. Array operations may also return normally with a result that carries errors, which
 * helpers such as SansErreur and NumerosEnEchec read. Several creations then make the new record
 * current in its table. Output parameters are generally set to a neutral value before the call.
 */
#include "placement/Traitements.h"

#include <algorithm>
#include <set>
#include <vector>

#include "app/JournalEvenements.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/rpc/ResultatBase.h"
#include "core/xi/XiCourant.h"
#include "model/BaseXiKC.h"
#include "model/Entreprises.h"
#include "model/Familles.h"
#include "model/ModelesCours.h"
#include "model/ParametresConfiguration.h"
#include "model/RequetesMatieres.h"
#include "model/RelationsCours.h"
#include "model/Stages.h"
#include "placement/ResultatOperationTableau.h"
#include "placement/TraitementsKC_Cours.h"
#include "placement/TraitementsKC_Matieres.h"
#include "placement/TraitementsKC_Notation.h"
#include "placement/TraitementsKC_Personnes.h"
#include "placement/TraitementsKC_Ressource.h"
#include "placement/TraitementsKC_Stages.h"

namespace kc {

TBaseXiKC* BaseDesTraitements() { return GetBaseXiKC(); }

namespace traitements {

// A null result counts as no error: the operation had nothing to report.
bool SansErreur(const Intf<IResultat>& resultat) { return !resultat || !resultat->EstErreur(); }

// Weaker than SansErreur: one success is enough, so 3 items of which 2 failed still answer true. A
// result that is not an array result answers false.
bool AvecSucces(const Intf<IResultat>& resultat) {
  if (!resultat) return true;
  Intf<IResultatOperationTableau> tableau;
  return Supports(resultat, tableau) && tableau->GetNbSucces() > 0;
}

// The list is read only from an array result that is in error; in the other cases it is empty,
// which alone does not tell a full success from an error of another kind.
std::vector<uint32_t> NumerosEnEchec(const Intf<IResultat>& resultat) {
  Intf<IResultatOperationTableau> tableau;
  if (!resultat || !resultat->EstErreur() || !Supports(resultat, tableau)) return {};
  return tableau->GetNumerosEnEchec();
}

namespace {

// Raises the refusal R as a business operation does.
template <class R>
[[noreturn]] void Refuser() {
  // The cast goes through TResultat, so the IResultat taken is the one TResultat carries, whatever
  // other interfaces R has. Intf holds the result while its exception is made and raised.
  Intf<IResultat> r(static_cast<IResultat*>(static_cast<TResultat*>(Nouveau<R>())));
  r->CreerException()->Lever();
  throw Exception(r->GetMessage());  // not reached: Lever raises
}

// Makes `numero` the current record of `table`.
template <class T>
bool RendreCourant(T* table, uint32_t numero) {
  // The tests run from left to right: a null table or the number 0, meaning nothing was created,
  // answers false without touching the cursor.
  return table && numero != 0 && table->Courant()->Acceder(numero);
}

}  // namespace
}  // namespace traitements

using traitements::Executer;

// --- courses

namespace {

// IServiceCours::Creer with the resources split into their two arrays; the
// new course becomes current.
bool CreerCours(uint32_t ANumeroMatiere, int32_t ADuree,
                std::span<const TraitementsKC_Cours::TypeRessourceEtDomaine> ARessources, bool AEstVariable,
                const TypeDomaine& ADomaineCours, const TypeDomaine& ADomainePotentiel, int32_t ANombreSemaine,
                bool AEstMobile, bool AEstCumulable, uint32_t& ANumeroCree) {
  // Zeroed first and again on failure, so a false answer always comes with the number 0, even if
  // the service had already written one.
  ANumeroCree = 0;
  std::vector<uint32_t> ressources;
  TDomaineDynArray domaines;
  ressources.reserve(ARessources.size());
  domaines.reserve(ARessources.size());
  // The service pairs the two arrays by position: entry i of domaines holds the weeks of entry i
  // of ressources, so both must be filled together.
  for (const auto& r : ARessources) {
    ressources.push_back(r.NumeroRessource);
    domaines.push_back(r.Domaine);
  }
  const bool ok = Executer<IServiceCours>([&](IServiceCours& s) {
    s.Creer(ANumeroMatiere, ADuree, ressources, domaines, AEstVariable, ADomaineCours, ADomainePotentiel,
            ANombreSemaine, AEstMobile, AEstCumulable, TypeOptionsOrdreCours{}, ANumeroCree);
    // The answer also depends on the cursor: a course created but impossible to make current
    // counts as a failure.
    return traitements::RendreCourant(BaseDesTraitements()->XiCours(), ANumeroCree);
  });
  if (!ok) ANumeroCree = 0;
  return ok;
}

// An array operation on one course that hands back the courses changed: the
// first of them, else the course given (also when the call raises). AEchec,
// when given: the call raised or answered an error.
template <class F>
uint32_t CoursDestination(uint32_t ANumeroCours, bool* AEchec, F&& appel) {
  // The one-element span points at the parameter ANumeroCours, which lives until the function
  // returns, so appel must not keep the span.
  TCardinalDynArray destination;
  Intf<IResultat> resultat;
  const bool ok = Executer<IServiceCours>([&](IServiceCours& s) {
    resultat = appel(s, std::span<const uint32_t>(&ANumeroCours, 1), destination);
    // Always true, so ok tells only whether the call raised; errors carried by the result are
    // judged separately for AEchec.
    return true;
  });
  if (AEchec) *AEchec = !ok || !traitements::SansErreur(resultat);
  // If the service fills destination with {40} for course 12, the answer is 40; with an empty list
  // or a raised call it is 12. An error in the result does not change this choice, so a caller
  // that must know needs AEchec.
  return ok && !destination.empty() ? destination.front() : ANumeroCours;
}

}  // namespace

bool TraitementsKC_Cours::CreerCoursMobile(uint32_t ANumeroMatiere, int32_t ADuree,
                                           std::span<const TypeRessourceEtDomaine> ARessources, bool AEstVariable,
                                           const TypeDomaine& ADomainePotentiel, int32_t ANombreSemaine,
                                           bool AEstCumulable, uint32_t& ANumeroCree) {
  // A mobile course is created without weeks of its own: only its potential weeks and the number
  // of weeks wanted are given.
  return CreerCours(ANumeroMatiere, ADuree, ARessources, AEstVariable, DomaineVide, ADomainePotentiel, ANombreSemaine,
                    true, AEstCumulable, ANumeroCree);
}

bool TraitementsKC_Cours::CreerCoursFixe(uint32_t ANumeroMatiere, int32_t ADuree,
                                         std::span<const TypeRessourceEtDomaine> ARessources, bool AEstVariable,
                                         const TypeDomaine& ADomaine, uint32_t& ANumeroCree) {
  // The same weeks serve as actual and potential ones, and their count as the number of weeks: a
  // domain of 3 weeks asks for 3, which leaves nothing to choose. The course is neither mobile nor
  // cumulable.
  return CreerCours(ANumeroMatiere, ADuree, ARessources, AEstVariable, ADomaine, ADomaine, ADomaine.NombreSemaines(),
                    false, false, ANumeroCree);
}

// The caller should go on with the number returned, not the one it gave, since the change limited
// to ADomaineTraitement may have landed on another course. The memo and duration changes below
// follow the same rule.
uint32_t TraitementsKC_Cours::ModifierTypologieCours(uint32_t ANumeroCours, uint32_t ANumeroTypologie,
                                                     const TypeDomaine& ADomaineTraitement, bool* AEchec) {
  return CoursDestination(ANumeroCours, AEchec,
                          [&](IServiceCours& s, std::span<const uint32_t> t, TCardinalDynArray& d) {
    return s.ModifierTypologieTableau(t, ANumeroTypologie, ADomaineTraitement, d, OOT_ContinuerSiErreur);
  });
}

uint32_t TraitementsKC_Cours::ModifierMemoCours(uint32_t ANumeroCours, const std::string& AMemo,
                                                const TypeDomaine& ADomaineTraitement, bool* AEchec) {
  return CoursDestination(ANumeroCours, AEchec,
                          [&](IServiceCours& s, std::span<const uint32_t> t, TCardinalDynArray& d) {
    return s.ModifierMemoTableau(t, AMemo, ADomaineTraitement, d, OOT_ContinuerSiErreur);
  });
}

uint32_t TraitementsKC_Cours::ModifierDureeCours(uint32_t ANumeroCours, int32_t ADuree, bool AParLeHaut,
                                                 bool AAutoriseSurIndisp, const TypeDomaine& ADomaineTraitement,
                                                 bool* AEchec) {
  return CoursDestination(ANumeroCours, AEchec,
                          [&](IServiceCours& s, std::span<const uint32_t> t, TCardinalDynArray& d) {
    return s.ModifierDureeTableau(t, ADuree, AParLeHaut, AAutoriseSurIndisp, ADomaineTraitement, d, OOT_ContinuerSiErreur);
  });
}

bool TraitementsKC_Cours::ModifierPonderationCours(uint32_t ANumeroCours, uint32_t ANumeroPonderation,
                                                   bool AApresApport, const TypeDomaine& ADomaineTraitement) {
  // Two service operations exist, one for each moment relative to the apport, and AApresApport
  // picks one. Here an error in the result gives false, and the courses changed are not handed
  // back.
  return Executer<IServiceCours>([&](IServiceCours& s) {
    TCardinalDynArray destination;
    const std::span<const uint32_t> cours(&ANumeroCours, 1);
    return traitements::SansErreur(
        AApresApport ? s.ModifierPonderationApresApportTableau(cours, ANumeroPonderation, ADomaineTraitement,
                                                               destination, OOT_ContinuerSiErreur)
                     : s.ModifierPonderationAvantApportTableau(cours, ANumeroPonderation, ADomaineTraitement,
                                                               destination, OOT_ContinuerSiErreur));
  });
}

bool TraitementsKC_Cours::AjouterCursusCours(uint32_t ANumeroCours, uint32_t ANumeroCursus, uint32_t ANumeroModule) {
  return Executer<IServiceCours>([&](IServiceCours& s) {
    // ModifierCursus takes two pairs of parallel arrays: the cursus and modules to add, then those
    // to remove. This call fills the first pair, EnleverCursusCours the second, and the other pair
    // stays empty.
    s.ModifierCursus(ANumeroCours, std::span<const uint32_t>(&ANumeroCursus, 1),
                     std::span<const uint32_t>(&ANumeroModule, 1), {}, {});
    return true;
  });
}

bool TraitementsKC_Cours::EnleverCursusCours(uint32_t ANumeroCours, uint32_t ANumeroCursus, uint32_t ANumeroModule) {
  return Executer<IServiceCours>([&](IServiceCours& s) {
    s.ModifierCursus(ANumeroCours, {}, {}, std::span<const uint32_t>(&ANumeroCursus, 1),
                     std::span<const uint32_t>(&ANumeroModule, 1));
    return true;
  });
}

bool TraitementsKC_Cours::ModifierMatiereCours(uint32_t ANumeroCours, uint32_t ANumeroMatiere,
                                               const TypeDomaine& ADomaineTraitement,
                                               const TypeParametresDiagnostic& AParametresDiagnostic) {
  return Executer<IServiceCours>([&](IServiceCours& s) {
    TCardinalDynArray destination;
    // The result of the array operation is not consulted: true means that the call did not raise.
    s.ModifierMatiereTableau(std::span<const uint32_t>(&ANumeroCours, 1), ANumeroMatiere, ADomaineTraitement,
                             AParametresDiagnostic, destination, OOT_ContinuerSiErreur);
    return true;
  });
}

uint32_t TraitementsKC_Cours::ModifierPlaceCours(uint32_t ANumeroCours, uint32_t& ANumeroCoursHorsPlacement,
                                                 int32_t APlace, TypeEtatCours AEtat, const TypeDomaine& ADomaine,
                                                 bool AForcerSurBleu, bool AForcerSurRouge,
                                                 bool APlacementSurJourFerie, bool ALeVerrouillageEstActif,
                                                 const TypeDomaine& ADomaineTraitement,
                                                 bool ASupprimerCoursHorsFraction) {
  // The service writes both numbers by reference and may have done so before raising. On failure
  // they are therefore dropped and both come back as 0, so the caller never works with a course
  // from an abandoned change.
  uint32_t destination = 0;
  ANumeroCoursHorsPlacement = 0;
  const bool ok = Executer<IServiceCours>([&](IServiceCours& s) {
    s.ModifierPlace(ANumeroCours, destination, ANumeroCoursHorsPlacement, APlace, AEtat, ADomaine, AForcerSurBleu,
                    AForcerSurRouge, APlacementSurJourFerie, ALeVerrouillageEstActif, ADomaineTraitement,
                    DomaineVide, ASupprimerCoursHorsFraction);
    return true;
  });
  if (ok) return destination;
  ANumeroCoursHorsPlacement = 0;
  return 0;
}

bool TraitementsKC_Cours::SupprimerTableauCours(std::span<const uint32_t> ATableauCours,
                                                const TypeDomaine& ADomaineTraitement, bool ALeVerrouillageEstActif,
                                                bool AAvecHistorique, uint32_t ANumeroMotifAnnulation,
                                                int32_t& ANbEchecs) {
  ANbEchecs = 0;
  // An empty list is a success obtained without calling the service.
  if (ATableauCours.empty()) return true;
  return Executer<IServiceCours>([&](IServiceCours& s) {
    Intf<IResultat> r = s.SupprimerTableau(ATableauCours, ADomaineTraitement, false, ALeVerrouillageEstActif,
                                           AAvecHistorique, ANumeroMotifAnnulation,
                                           OOT_ContinuerSiErreurRetourSucces);
    // The failures are counted whether or not the result is in error, so ANbEchecs can be above 0
    // even when the answer is true. It stays 0 when the call raises.
    Intf<IResultatOperationTableau> tableau;
    if (r && Supports(r, tableau)) ANbEchecs = tableau->GetNbEchecs();
    return traitements::SansErreur(r);
  });
}

bool TraitementsKC_Cours::ModifierProprietesPlacementCours(uint32_t ANumeroCours, bool AFractionnable,
                                                           TypeMobiliteCours AMobilite) {
  return Executer<IServiceCours>([&](IServiceCours& s) {
    return traitements::SansErreur(s.ModifierProprietesPlacementTableau(
        std::span<const uint32_t>(&ANumeroCours, 1), AFractionnable, AMobilite, OOT_ContinuerSiErreurRetourSucces));
  });
}

void TraitementsKC_Cours::ModifierDomainesTableauCours(std::span<const uint32_t> ATableauCours,
                                                       const TypeParamModifExistenceCours& AParamModif,
                                                       bool AAvecHistorique, uint32_t ANumeroMotifAnnulation,
                                                       TCardinalDynArray& ATableauCoursDest,
                                                       int32_t& ANbCoursSupprimes) {
  // There is no return value, so a raised call shows only as an empty list and a count of 0. Both
  // are reset again after the failure, as the service may have filled them partly.
  ATableauCoursDest.clear();
  ANbCoursSupprimes = 0;
  const bool ok = Executer<IServiceCours>([&](IServiceCours& s) {
    s.ModifierDomainesTableau(ATableauCours, AParamModif, AAvecHistorique, ANumeroMotifAnnulation, ATableauCoursDest,
                              ANbCoursSupprimes, OOT_ContinuerSiErreurRetourSucces);
    return true;
  });
  if (ok) return;
  ATableauCoursDest.clear();
  ANbCoursSupprimes = 0;
}

uint32_t TraitementsKC_Cours::CreerRelationCoursEtAcceder(uint32_t ANumeroRessource, uint32_t ANumeroCours,
                                                         const TypeDomaine& ADomaine) {
  uint32_t cree = 0;
  const bool ok = Executer<IServiceCours>([&](IServiceCours& s) {
    // The service takes the course before the resource, the reverse of this method's own
    // parameters; both are plain numbers, so the compiler would not catch a swap.
    s.CreerRelationCours(ANumeroCours, ANumeroRessource, ADomaine, true, cree);
    return traitements::RendreCourant(BaseDesTraitements()->XiRelationCours(), cree);
  });
  return ok ? cree : 0;
}

// --- resources

std::vector<uint32_t> TraitementsKC_Ressource::SupprimerTableauRessources(std::span<const uint32_t> ATableauRessources) {
  // The answer lists the resources still there, ascending and without duplicates. Given {9, 4, 7}
  // with 4 and 9 refused, it is {4, 9}; if the call raises, it is {4, 7, 9}. Empty means that no
  // failure was reported.
  std::set<uint32_t> restants;
  if (ATableauRessources.empty()) return {};
  bool ok = Executer<IServiceRessource>([&](IServiceRessource& s) {
    Intf<IResultat> r = s.SupprimerTableau(ATableauRessources, OOT_ContinuerSiErreur);
    for (uint32_t n : traitements::NumerosEnEchec(r)) restants.insert(n);
    return true;
  });
  // When the call itself failed, nothing is known to be deleted: every number
  // given is reported as still there.
  if (!ok) restants.insert(ATableauRessources.begin(), ATableauRessources.end());
  return {restants.begin(), restants.end()};
}

bool TraitementsKC_Ressource::ModifierGroupeDeSalleDuTableau(std::span<const uint32_t> ATableauSalles,
                                                             uint32_t ANumeroGroupe) {
  if (ATableauSalles.empty()) return true;
  return Executer<IServiceSalle>([&](IServiceSalle& s) {
    s.ModifierGroupeDeSalleDuTableau(ATableauSalles, ANumeroGroupe, OOT_ContinuerSiErreur);
    return true;
  });
}

bool TraitementsKC_Ressource::ModifierLiensSelonEleves(uint32_t ANumeroRessource, bool ALiensSelonEleves,
                                                       const TypeConfirmationLiensSelonEleves& AConfirmation) {
  return Executer<IServiceClasse>([&](IServiceClasse& s) {
    TBaseXiKC* base = BaseDesTraitements();
    // Checked before the service is called, so a refusal here leaves the class unchanged. Refuser
    // raises inside the lambda, which makes the method answer false.
    if (!base->ParametresConfiguration()->GetGestionParEleves())
      traitements::Refuser<TResultatBaseModificationImpossible>();
    Intf<IResultat> r = s.ModifierLiensSelonEleves(ANumeroRessource, ALiensSelonEleves);
    // The change is made first and confirmed afterwards, only when the links are being switched on
    // and a confirmation was supplied. A refused confirmation therefore has to undo a change
    // already made.
    if (ALiensSelonEleves && AConfirmation) {
      const uint32_t classes[1] = {ANumeroRessource};
      // Filled by the confirmation but not read: its return value alone decides.
      bool reponse = false;
      if (!AConfirmation(base, classes, reponse, true, true)) {
        // The setting back is its own call (each runs on the data server):
        // when it fails, the class stays changed, which the journal keeps.
        try {
          // A failure here is caught so that the refusal below is still the one raised, rather
          // than the error of the restoring call.
          s.ModifierLiensSelonEleves(ANumeroRessource, !ALiensSelonEleves);
        } catch (const std::exception& e) {
          Intf<IJournauxEvenements> journaux;
          if (TSingletonDictionnaireExtensions::TryGet(journaux) && journaux)
            journaux->Ecrire("Base", cPrioriteAnomalie,
                             "Liens selon les élèves non rétablis pour la classe " + std::to_string(ANumeroRessource),
                             e.what(), 1);
        }
        traitements::Refuser<TResultatBaseModificationImpossible>();
      }
    }
    // The result examined is that of the first change.
    return traitements::SansErreur(r);
  });
}

bool TraitementsKC_RelationRessourceMatiere::AjouterMatiere(uint32_t ANumeroRessource, uint32_t ANumeroMatiere,
                                                           TypeGenreRessource AGenreRessource,
                                                           uint32_t& ANumeroRelationCreee) {
  ANumeroRelationCreee = 0;
  return Executer<IServiceRessource>([&](IServiceRessource& s) {
    s.AjouterMatiere(ANumeroRessource, ANumeroMatiere, AGenreRessource, ANumeroRelationCreee, 0);
    // False also when the service gave no relation number or the new relation cannot be made
    // current.
    return traitements::RendreCourant(BaseDesTraitements()->XiRelationRessourceMatiere(), ANumeroRelationCreee);
  });
}

bool TraitementsKC_LiensPartie::AjouterLien(uint32_t ANumeroRessource1, uint32_t ANumeroRessource2,
                                            uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  return Executer<IServiceRessource>([&](IServiceRessource& s) {
    s.AjouterLien(ANumeroRessource1, ANumeroRessource2, ANumeroCree);
    // Unlike the other creations, this one only checks that the link exists and leaves the cursor
    // of the table where it is.
    return ANumeroCree != 0 && BaseDesTraitements()->XiLiensPartie()->ArticleExiste(ANumeroCree);
  });
}

// --- families and subjects

bool TraitementsKC_Famille::SupprimerTableau(std::span<const uint32_t> ATableau, TArrayOfNumero* AEchecs) {
  // The three deletions of families, sub-families and subjects share one helper and differ only in
  // the service and method given as template arguments.
  return traitements::TraiterTableauAvecEchecs<IServiceFamille, &IServiceFamille::SupprimerTableau>(ATableau, AEchecs);
}

bool TraitementsKC_SousFamille::SupprimerTableau(std::span<const uint32_t> ATableau, TArrayOfNumero* AEchecs) {
  return traitements::TraiterTableauAvecEchecs<IServiceSousFamille, &IServiceSousFamille::SupprimerTableau>(ATableau,
                                                                                                          AEchecs);
}

bool TraitementsKC_Matiere::SupprimerTableau(std::span<const uint32_t> ATableau, TArrayOfNumero* AEchecs) {
  return traitements::TraiterTableauAvecEchecs<IServiceMatiere, &IServiceMatiere::SupprimerTableau>(ATableau, AEchecs);
}

bool TraitementsKC_RelationFamille::AjouterSousFamilleAElement(uint32_t ANumeroSousFamille,
                                                              TypeGenreFamilles AGenreFamille, uint32_t ANumeroArticle,
                                                              uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  return Executer<IServiceFamille>([&](IServiceFamille& s) {
    s.AjouterSousFamilleAElement(ANumeroSousFamille, AGenreFamille, ANumeroArticle, ANumeroCree);
    // The new relation becomes current, so the caller can read it from the table straight away.
    return traitements::RendreCourant(BaseDesTraitements()->XiRelationFamille(), ANumeroCree);
  });
}

// --- marks

bool TraitementsKC_ServiceNotation::AjouterRessources(uint32_t ANumeroServiceNotation, uint32_t ANumeroRessource) {
  return Executer<IServiceServiceNotation>([&](IServiceServiceNotation& s) {
    // The service works on arrays of both marks services and resources; single numbers are passed
    // as spans of one element.
    s.AjouterRessources(std::span<const uint32_t>(&ANumeroServiceNotation, 1),
                        std::span<const uint32_t>(&ANumeroRessource, 1), OOT_ContinuerSiErreur);
    return true;
  });
}

// --- internships

namespace {
bool ModifierEntrepriseMaitre(uint32_t maitre, uint32_t entreprise) {
  return Executer<IServiceMaitreDeStage>([&](IServiceMaitreDeStage& s) {
    s.ModifierEntreprise(maitre, entreprise);
    return true;
  });
}
}  // namespace

// Each call is a transaction of its own: when one internship refuses, what
// was moved goes back, in reverse order (the internships, then the master).
bool TraitementsKC_MaitreDeStage::ModifierEntreprise(uint32_t ANumeroMaitreDeStage, uint32_t ANumeroEntreprise) {
  TBaseXiKC* base = BaseDesTraitements();
  std::vector<uint32_t> stages;
  std::vector<uint32_t> anciennes;  // the company of each internship before
  uint32_t ancienne = 0;            // the master's
  // All the old companies are read before anything changes, so a failure in this block can answer
  // false with nothing to undo. stages and anciennes stay parallel: entry i of one belongs to
  // entry i of the other.
  try {
    if (const TypeMaitreDeStage* m = base->XiMaitreDeStage()->Donnees(ANumeroMaitreDeStage))
      ancienne = m->NumeroEntreprise;
    stages = base->RequetesStage()->GetStagesDuMaitreDeStage(ANumeroMaitreDeStage);
    for (uint32_t stage : stages) {
      const TypeStage* s = base->XiStage()->Donnees(stage);
      // An internship whose record is not found still gets an entry, 0, or the positions after it
      // would shift.
      anciennes.push_back(s ? s->NumeroEntreprise : 0);
    }
  } catch (...) {
    return false;
  }
  // The master moves first; if that is refused, no internship has been touched.
  if (!ModifierEntrepriseMaitre(ANumeroMaitreDeStage, ANumeroEntreprise)) return false;
  for (size_t i = 0; i < stages.size(); ++i) {
    if (TraitementsKC_Stage::ModifierEntreprise(stages[i], ANumeroEntreprise)) continue;
    // Only the internships before the refused one have moved. With a refusal at i = 2, j takes 1
    // then 0; at i = 0 the loop does not run. The test compares before decrementing, which keeps
    // the unsigned index from wrapping inside the body.
    for (size_t j = i; j-- > 0;) TraitementsKC_Stage::ModifierEntreprise(stages[j], anciennes[j]);
    if (ancienne != 0) ModifierEntrepriseMaitre(ANumeroMaitreDeStage, ancienne);
    return false;
  }
  return true;
}

}  // namespace kc
