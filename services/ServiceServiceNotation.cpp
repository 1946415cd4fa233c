// The marking-service service: registration, rights, module placement,
// creation, automatic generation, merge and deletion.
#include "services/ServiceServiceNotation.h"

#include <string>
#include <vector>

#include "clientserver/DroitsUtilisateurCourant.h"
#include "core/xi/Listes.h"
#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/Cursus.h"
#include "model/Devoirs.h"
#include "model/LiensNotation.h"
#include "model/Ressources.h"
#include "model/RequetesCours.h"
#include "model/RequetesMatieres.h"
#include "model/RequetesNotation.h"
#include "model/RequetesRessources.h"
#include "model/ServicesNotation.h"
#include "model/services/Devoirs_idl.h"
#include "model/services/ModuleNotation_idl.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/ResultatOperationTableau.h"
#include "placement/ResultatsBase.h"
#include "services/OperationTableau.h"

namespace kc {

namespace {

using G = TypeGenreRessource;

// A set rather than a list, so that a number given twice is handled once and the result can be
// compared with other sets or asked for membership.
TypeEnsembleCardinal Ensemble(std::span<const uint32_t> numeros) {
  TypeEnsembleCardinal e;
  e.Assign(numeros);
  return e;
}

// The label of the subject as personalised for the promotion (the subject's
// own when the promotion does not personalise it).
std::string LibelleMatierePourPromotion(TBaseXiKC* b, uint32_t matiere, uint32_t promotion) {
  uint32_t personnalisee = b->RequetesMatieres()->GetMatierePersonnalisee(promotion, matiere, true);
  if (personnalisee == 0) personnalisee = matiere;
  const TypeMatiere* m = b->XiMatiere()->Donnees(personnalisee);
  // A subject without a record gives an empty label, not an exception, so callers have to cope
  // with one.
  return m ? m->Libelle : std::string();
}

}  // namespace

// --- registration and rights

void TServiceServiceNotation::DeclarerService() {
  DeclarerServiceMetier<IServiceServiceNotation>([this](IInfoServiceInvocable& info) {
    TBaseXiKC* b = BaseXiKC();
    TXiServiceNotation* services = b->XiServiceNotation();
    TXiRessource* ressources = b->XiRessource();
    TXiPeriodeNotation* periodes = b->XiPeriodeNotation();
    TXiGenreNotation* genres = b->XiGenreNotation();
    // Operation and parameter are matched by name as plain text, which the compiler can't check:
    // renaming a parameter in the interface means changing its string here. A parameter that is an
    // array of numbers is declared through its ".Elements".
    const auto declarer = [&](const char* operation, const char* parametre, TXiClientServeur_* table) {
      DefinirSerialisateurNumeroArticle(info, operation, parametre, table);
    };
    const char* kServices = "ANumerosServicesNotation.Elements";

    declarer("Creer", "ANumeroMatiere", b->XiMatiere());
    declarer("Creer", "ANumeroServicePere", services);
    declarer("Creer", "ANumerosPublics.Elements", ressources);
    declarer("Creer", "ANumerosProfs.Elements", ressources);
    declarer("Creer", "ANumeroCree", services);
    declarer("GenerationAutomatique", "ANumerosCours.Elements", b->XiCours());
    declarer("Fusionner", kServices, services);
    declarer("Fusionner", "ANumeroServiceFusionne", services);
    declarer("ModifierMatiere", kServices, services);
    declarer("ModifierMatiere", "ANumeroMatiere", b->XiMatiere());
    declarer("ModifierModule", kServices, services);
    declarer("ModifierModule", "ANumeroPromotion", ressources);
    declarer("ModifierModule", "ANumeroModuleNotation", b->XiModuleNotation());
    declarer("ModifierOrdre", "ANumeroServiceNotation", services);
    declarer("ModifierOrdre", "ANumeroPromotion", ressources);
    for (const char* operation : {"ModifierEstFacultatif", "ModifierAvecParamParDefaut", "ModifierOptionsBulletin",
                                  "ModifierMoyenneEliminatoireECTS", "ModifierNombrePointECTS",
                                  "ModifierMoyenneSeuilECTS", "Supprimer"})
      declarer(operation, kServices, services);
    declarer("ModifierPere", kServices, services);
    declarer("ModifierPere", "ANumeroPere", services);
    for (const char* operation : {"AjouterRessources", "EnleverRessources"}) {
      declarer(operation, kServices, services);
      declarer(operation, "ANumerosRessources.Elements", ressources);
    }
    for (const char* operation : {"AjouterPeriodesNotation", "EnleverPeriodesNotation", "ModifierPeriodesActives"}) {
      declarer(operation, kServices, services);
      declarer(operation, "ANumerosPeriodesNotation.Elements", periodes);
    }
    for (const char* operation :
         {"ModifierMoyenneParSousMatiereDePeriodeNotation", "ModifierAvecBonusDePeriodeNotation",
          "ModifierCoefficientDePeriodeNotation", "ModifierArrondiEleveDePeriodeNotation",
          "ModifierArrondiClasseDePeriodeNotation", "ModifierCoefficientNoteHauteDePeriodeNotation",
          "ModifierCoefficientNoteBasseDePeriodeNotation"}) {
      declarer(operation, kServices, services);
      declarer(operation, "ANumeroPeriodeNotation", periodes);
    }
    // The services and the period as the other per-period operations: left
    // undeclared, they would travel raw.
    declarer("ModifierBonusMalusDEleve", kServices, services);
    declarer("ModifierBonusMalusDEleve", "ANumeroPeriodeNotation", periodes);
    declarer("ModifierBonusMalusDEleve", "ANumeroEleve", b->XiEleve());
    for (const char* operation : {"AjouterGenresDeNotation", "EnleverGenresDeNotation"}) {
      declarer(operation, kServices, services);
      declarer(operation, "ANumerosGenresNotation.Elements", genres);
    }
    for (const char* operation : {"ModifierCoefficientDeGenreNotation", "ModifierGenreParDefautDeService"}) {
      declarer(operation, kServices, services);
      declarer(operation, "ANumeroGenreNotation", genres);
    }
  });
}

bool TServiceServiceNotation::PossedeDroit(TypeDroitServiceNotation ADroit) {
  switch (ADroit) {
    case TypeDroitServiceNotation::GererServiceNotation: return PeutGererServiceNotation();
    case TypeDroitServiceNotation::GererSousServiceNotation: return PeutGererSousServiceNotation();
    case TypeDroitServiceNotation::ModifierCalculMoyenne: return PeutModifierCalculMoyenne();
  }
  // Reached only by a value outside the enumeration, which is refused like a right the user lacks.
  return false;
}

void TServiceServiceNotation::VerifierDroitsService(uint32_t AService) {
  // The parent comes from the stored relation, so this check fits services that already exist.
  // Creer can't use it and judges the right by the parent number it is given.
  const bool sousService = BaseXiKC()->XiRelationServicesNotation()->GetServicePere(AService) != 0;
  if (!PossedeDroit(sousService ? TypeDroitServiceNotation::GererSousServiceNotation
                                : TypeDroitServiceNotation::GererServiceNotation))
    LeverResultat<TResultatBaseDroitsInsuffisants>();
}

// --- module placement

uint32_t TServiceServiceNotation::ModuleDePlacement(uint32_t AService, uint32_t APublic) {
  TBaseXiKC* b = BaseXiKC();
  // From here the steps go from the most to the least specific: the module that already holds the
  // service, one found by label, and last a new one. The order keeps a service that was moved to a
  // differently labelled module where it is.
  if (const uint32_t module = b->RequetesNotation()->GetModuleDuService(APublic, AService)) return module;
  const uint32_t promotion = b->RequetesRessources()->GetRessourceParente(APublic);
  const uint32_t pere = b->XiRelationServicesNotation()->GetServicePere(AService);
  // A sub-service is placed by its parent's subject. If sub-service 12 with subject 4 hangs under
  // service 5 with subject 3, the label looked up is that of subject 3, so both end in the same
  // module.
  const uint32_t matiere = b->XiServiceNotation()->GetNumeroMatiere(pere != 0 ? pere : AService);
  const std::string libelle = LibelleMatierePourPromotion(b, matiere, promotion);
  if (const uint32_t module = b->XiModuleNotation()->GetModuleParLibelle(promotion, libelle)) return module;
  uint32_t cree = 0;
  // Goes through the module service rather than writing to the table directly, so the rules of
  // that service apply, and an exception from it reaches the caller.
  ServiceDeBaseRequis<IServiceModuleNotation>(b, "IServiceModuleNotation")->Creer(libelle, promotion, cree);
  return cree;
}

void TServiceServiceNotation::AjouterEntreeModule(uint32_t AService, uint32_t AModule, uint32_t AServicePere) {
  TXiRelationServiceNotationModuleNotation* entrees = BaseXiKC()->XiRelationServiceNotationModuleNotation();
  // A service has at most one entry in a module, whatever the parent. This makes the call
  // repeatable: Creer may ask for the same module once per promotion or member without adding
  // duplicates.
  if (entrees->GetRelation(AService, AModule) != 0) return;
  TypeRelationServiceNotationModuleNotation r;
  entrees->InitialiserArticle(r);
  r.NumeroServiceNotation = AService;
  r.NumeroModuleNotation = AModule;
  r.NumeroServicePere = AServicePere;
  // Ranks start at 0 and are counted apart for each pair of module and parent: with three entries
  // already there (0, 1, 2) the new one gets 3. The count must be taken before the entry is
  // stored.
  r.Ordre = static_cast<uint32_t>(entrees->GetServicesDuModuleEtDuPere(AModule, AServicePere).size());
  entrees->Creer(r);
}

// --- creation

void TServiceServiceNotation::Creer(uint32_t ANumeroMatiere, uint32_t ANumeroServicePere,
                                    std::span<const uint32_t> ANumerosPublics, std::span<const uint32_t> ANumerosProfs,
                                    uint32_t& ANumeroCree) {
  // Cleared first, so that a refusal or the silent return further down leaves 0, which callers
  // read as "nothing created".
  ANumeroCree = 0;
  TBaseXiKC* b = BaseXiKC();
  // The parent relation doesn't exist yet, so the right depends on the argument: a parent asks for
  // the sub-service right, none for the service right.
  if (!PossedeDroit(ANumeroServicePere != 0 ? TypeDroitServiceNotation::GererSousServiceNotation
                                            : TypeDroitServiceNotation::GererServiceNotation))
    LeverResultat<TResultatBaseDroitsInsuffisants>();
  if (ANumeroServicePere != 0) {
    TypeServiceNotation pere;
    b->XiServiceNotation()->LireArticleExistant(ANumeroServicePere, pere);
    // One level of sub-services only.
    if (b->RequetesNotation()->EstSousService(ANumeroServicePere))
      LeverResultat<TResultatBaseModificationElementImpossible>();
  }

  // The publics kept: those whose promotion has assessment periods.
  TXiRessource* ressources = b->XiRessource();
  TXiRelationRessourcePeriodeNotation* periodes = b->XiRelationRessourcePeriodeNotation();
  TRequetesRessources* requetes = b->RequetesRessources();
  const auto avecPeriodes = [&](uint32_t r) { return !periodes->GetPeriodesDeRessource(r).empty(); };
  // Three sets with separate uses: the publics to attach, the promotions behind them (which decide
  // whether anything is created and where a sub-service is placed), and the groupings, whose
  // members need their own module entries later.
  TypeEnsembleCardinal promotions, publics, regroupements;
  for (uint32_t r : Ensemble(ANumerosPublics).Items()) {
    if (!ressources->ArticleExiste(r)) LeverResultat<TResultatBaseModificationImpossible>();
    switch (ressources->GetGenre(r)) {
      case G::Groupe: {
        const uint32_t groupe[] = {r};
        TypeEnsembleCardinal parents;
        // One member whose promotion has no period rejects the whole grouping. A grouping without
        // members passes but brings no promotion, so given alone it stops at the empty test after
        // the loop.
        bool garde = true;
        for (uint32_t membre : requetes->GetRessourcesLiees(groupe)) {
          const uint32_t parent = requetes->GetRessourceParente(membre);
          if (!avecPeriodes(parent)) garde = false;
          parents.Add(parent);
        }
        if (garde) {
          publics.Add(r);
          regroupements.Add(r);
          promotions.Add(parents);
        }
        break;
      }
      case G::Classe:
        if (avecPeriodes(r)) {
          publics.Add(r);
          promotions.Add(r);
        }
        break;
      case G::TD:
      case G::Option:
        // A TD or option is attached as itself but judged by its promotion, and it is the
        // promotion that goes into the set.
        if (const uint32_t parent = requetes->GetRessourceParente(r); avecPeriodes(parent)) {
          publics.Add(r);
          promotions.Add(parent);
        }
        break;
      // Other kinds, a teacher for instance, are an error among the publics, whereas a public
      // without periods is merely dropped.
      default: LeverResultat<TResultatBaseModificationImpossible>();
    }
  }
  // No exception here: the caller learns that nothing was created only from ANumeroCree staying 0,
  // which GenererPourCours tests.
  if (promotions.Vide()) return;

  // Kept in a local until the transaction has ended, so that an exception inside it never hands
  // the caller the number of a service that was undone.
  uint32_t cree = 0;
  ExecuterEnTransaction([&] {
    TXiServiceNotation* services = b->XiServiceNotation();
    TypeServiceNotation s;
    services->InitialiserArticle(s);
    s.NumeroMatiere = ANumeroMatiere;
    cree = services->Creer(s);
    if (ANumeroServicePere != 0) {
      // Stored before the publics and modules are handled, because ModuleDePlacement and
      // VerifierDroitsService look the parent up in this relation; without it the new sub-service
      // would be treated as a service of its own.
      TypeRelationServicesNotation r;
      b->XiRelationServicesNotation()->InitialiserArticle(r);
      r.NumeroFils = cree;
      r.NumeroPere = ANumeroServicePere;
      b->XiRelationServicesNotation()->Creer(r);
    }

    const uint32_t nouveau[] = {cree};
    AjouterRessources(nouveau, publics.Items(), OOT_AnnulerSiErreur);
    AjouterRessources(nouveau, ANumerosProfs, OOT_AnnulerSiErreur);

    TXiRelationServiceNotationGenreNotation* genres = b->XiRelationServiceNotationGenreNotation();
    if (ANumeroServicePere != 0) {
      // Last under its parent in the parent's module of each promotion, and
      // the parent's kinds of marking.
      for (uint32_t promotion : promotions.Items())
        AjouterEntreeModule(cree, ModuleDePlacement(ANumeroServicePere, promotion), ANumeroServicePere);
      // Copying the whole relation carries over its other fields. Ident is reset so that the copy
      // is a new record, and only the service number is changed.
      for (uint32_t n : genres->GetRelationsDuService(ANumeroServicePere)) {
        TypeRelationServiceNotationGenreNotation g = *genres->Donnees(n);
        g.Ident = 0;
        g.NumeroServiceNotation = cree;
        genres->Creer(g);
      }
    } else {
      // A service without parent has nothing to inherit from, so it starts with every kind of
      // marking in the table.
      TypeEnsembleCardinal tous;
      tous.Assign(b->XiGenreNotation()->GetNumerosArticles());
      AjouterGenresDeNotation(nouveau, tous.Items(), OOT_AnnulerSiErreur);
    }

    // The members of a grouping can belong to several promotions, so the module is sought member
    // by member. Members of one promotion lead to the same module, and AjouterEntreeModule then
    // ignores the repeats.
    for (uint32_t groupe : regroupements.Items()) {
      const uint32_t g[] = {groupe};
      for (uint32_t membre : requetes->GetRessourcesLiees(g))
        AjouterEntreeModule(cree, ModuleDePlacement(cree, membre), ANumeroServicePere);
    }

    // The first sub-service takes over its parent's assignments.
    if (ANumeroServicePere != 0) {
      // Nothing moves when the parent holds no assignment. SupprimerService does the reverse when
      // the sole sub-service is deleted. OOT_ContinuerSiErreur is passed here, unlike the
      // additions above, which ask for OOT_AnnulerSiErreur.
      const std::vector<uint32_t> devoirs = b->XiDevoir()->GetDevoirsDuService(ANumeroServicePere);
      if (!devoirs.empty())
        ServiceDeBaseRequis<IServiceDevoir>(b, "IServiceDevoir")->ModifierService(devoirs, cree, OOT_ContinuerSiErreur);
    }
  });
  ANumeroCree = cree;
}


// --- automatic generation

Intf<IResultat> TServiceServiceNotation::GenerationAutomatique(std::span<const uint32_t> ANumerosCours,
                                                               TypeOptionGenerationServicesNotation AOptionsGeneration,
                                                               TypeOptionOperationTableau AOption) {
  // Only the right on services is tested up front. When the generation has to make a sub-service,
  // Creer asks for the sub-service right too, and its refusal is recorded as a failure of that
  // course.
  if (!PossedeDroit(TypeDroitServiceNotation::GererServiceNotation)) LeverResultat<TResultatBaseDroitsInsuffisants>();
  TBaseXiKC* b = BaseXiKC();
  Intf<IEditionResultatOperationTableau> resultat =
      CreerResultatOperationTableau(TypeGenreOperationTableau::Creation, b->XiServiceNotation());
  for (uint32_t cours : ANumerosCours) {
    // Unknown courses and parent courses are passed over without a trace in the result, neither
    // success nor failure. The test also guarantees the record that GenererPourCours reads without
    // checking.
    if (!b->XiCours()->ArticleExiste(cours) || b->XiCours()->EstCoursPere(cours)) continue;
    // One success per service created; a failure is recorded without a
    // number (no service of its own: the course is not a marking service).
    std::vector<uint32_t> crees;
    try {
      GenererPourCours(cours, AOptionsGeneration, crees);
    } catch (const Exception& e) {
      // The list is declared outside the try so that it survives the exception: one service
      // created before a failure gives one success and one failure for the same course.
      for (size_t i = 0; i < crees.size(); ++i) resultat->AjouterSucces();
      resultat->AjouterExceptionElement(e, 0, AOption);
      continue;
    }
    for (size_t i = 0; i < crees.size(); ++i) resultat->AjouterSucces();
  }
  return ResultatOperationTableau(*resultat, AOption);
}

void TServiceServiceNotation::GenererPourCours(uint32_t ACours, TypeOptionGenerationServicesNotation AOptionsGeneration,
                                               std::vector<uint32_t>& ACrees) {
  TBaseXiKC* b = BaseXiKC();
  TRequetesNotation* notation = b->RequetesNotation();
  TRequetesRessources* requetes = b->RequetesRessources();
  TXiRessource* ressources = b->XiRessource();
  // Needs an existing course: the record is dereferenced directly, and GenerationAutomatique has
  // tested it.
  const uint32_t matiere = b->XiCours()->Donnees(ACours)->NumeroMatiere;

  // The course's resources over all its weeks, by kind.
  TypeEnsembleCardinal T, C, O, Gr;
  for (uint32_t r : b->RequetesCours()->GetRessourcesDuCoursSurSesSemaines(
           ACours, TypeEnsembleGenresRessource{G::Professeur, G::Groupe, G::Classe, G::TD, G::Option}, DomainePlein)) {
    switch (ressources->GetGenre(r)) {
      case G::Professeur: T.Add(r); break;
      case G::Classe: C.Add(r); break;
      case G::TD:
      case G::Option: O.Add(r); break;
      case G::Groupe: Gr.Add(r); break;
      default: break;
    }
  }

  // Without an open assessment period (for a TD or option, of its
  // promotion) a public is left out; a grouping one of whose members lacks
  // one is left out with all its members.
  TypeEnsembleCardinal exclus;
  for (uint32_t c : C.Items())
    if (!notation->AUnePeriodeOuverte(c)) exclus.Add(c);
  for (uint32_t o : O.Items())
    if (!notation->AUnePeriodeOuverte(requetes->GetRessourceParente(o))) exclus.Add(o);
  for (uint32_t g : Gr.Items()) {
    const uint32_t groupe[] = {g};
    const std::vector<uint32_t> membres = requetes->GetRessourcesLiees(groupe);
    for (uint32_t m : membres)
      if (!notation->AUnePeriodeOuverte(requetes->GetRessourceParente(m))) {
        exclus.Add(g);
        // The members go out even where they are on the course in their own right. If grouping 40
        // holds TD 21 (open period) and TD 22 (none), then 40, 21 and 22 are all excluded.
        exclus.Add(membres);
        break;
      }
  }
  // Done only after the three loops, since the grouping loop can still exclude promotions, TD and
  // options that passed their own test.
  C = C - exclus;
  O = O - exclus;
  Gr = Gr - exclus;
  // Groupings alone generate nothing: at least one promotion, TD or option must remain.
  if (C.Vide() && O.Vide()) return;
  if (AOptionsGeneration == TypeOptionGenerationServicesNotation::TOGSN_NePasCreerServiceTD && C.Vide()) return;
  TypeEnsembleCardinal P;
  // The promotions of the remaining TD and options, used below wherever a service is compared or
  // created at promotion level.
  for (uint32_t o : O.Items()) P.Add(requetes->GetRessourceParente(o));

  // The marking modules labelled like the course's curriculum modules, in
  // each promotion.
  TypeEnsembleCardinal modules;
  {
    TXiRelationCoursCursus* cursus = b->XiRelationCoursCursus();
    std::vector<std::string> libelles;
    for (uint32_t n : cursus->GetRelationsDuCours(ACours))
      if (const TypeModule* m = b->XiModule()->Donnees(cursus->Donnees(n)->NumeroModule)) libelles.push_back(m->Libelle);
    for (uint32_t promotion : TypeEnsembleCardinal(C + P).Items())
      for (const std::string& libelle : libelles) {
        uint32_t module = b->XiModuleNotation()->GetModuleParLibelle(promotion, libelle);
        if (module == 0)
          ServiceDeBaseRequis<IServiceModuleNotation>(b, "IServiceModuleNotation")->Creer(libelle, promotion, module);
        modules.Add(module);
      }
  }
  // 0 stands for "no module": the loop below still runs once, and the final placement step is
  // skipped.
  if (modules.Vide()) modules.Add(0u);

  // With teacher 1, promotion 10 and TD 21 of promotion 20: TCGO is {1, 10, 21}, CGO {10, 21}, CPG
  // {10, 20} and TCGP {1, 10, 20}. CPG is what a parent service holds: no teacher, and each TD or
  // option replaced by its promotion.
  const TypeEnsembleCardinal TCGO = T + C + Gr + O, CGO = C + Gr + O, CPG = C + P + Gr, TCGP = T + C + Gr + P;
  TXiRelationRessourceServiceNotation* ressourcesServices = b->XiRelationRessourceServiceNotation();
  TXiRelationServicesNotation* peres = b->XiRelationServicesNotation();
  for (uint32_t module : modules.Items()) {
    // What the scan of the subject's services finds out: whether the wanted service exists on its
    // own or as a sub-service, whether the new one must go under a parent, which service can be
    // that parent, and which ones must join it there.
    bool identique = false, identiqueSousService = false, pereAttendu = false;
    uint32_t pereDisponible = 0;
    TypeEnsembleCardinal aDeplacer;
    // Read again for each module, so a service made in an earlier pass counts in the comparisons
    // of the next.
    for (uint32_t s : b->XiServiceNotation()->GetServicesDeMatiere(matiere)) {
      const TypeEnsembleCardinal E = Ensemble(ressourcesServices->GetRessourcesDuService(s));
      // The publics of the service without its teachers, so that services with the same publics
      // but other teachers can be recognised.
      TypeEnsembleCardinal D;
      for (uint32_t r : E.Items())
        if (EstPublic(ressources->GetGenre(r))) D.Add(r);
      const bool avecPere = peres->GetServicePere(s) != 0;
      switch (AOptionsGeneration) {
        case TypeOptionGenerationServicesNotation::TOGSN_CreerServiceTD:
        case TypeOptionGenerationServicesNotation::TOGSN_CreerSousServiceTD:
          // The conditional chooses which of the two flags is set: the same resources under a
          // parent are not treated like the same resources on their own.
          if (TCGO == E) (avecPere ? identiqueSousService : identique) = true;
          break;
        case TypeOptionGenerationServicesNotation::TOGSN_NePasCreerServiceTD:
          if (C.Vide() || (TCGP == E && !avecPere)) identique = true;
          if (TCGP == E && avecPere) identiqueSousService = true;
          break;
      }
      if (AOptionsGeneration == TypeOptionGenerationServicesNotation::TOGSN_CreerSousServiceTD) {
        // A service at promotion level calls for a parent. With teacher 1 and TD 21 of promotion
        // 20, an existing service {2, 20} has D = {20} = CPG; once its promotions are taken off, 2
        // remains, so it will move under the parent beside the new {1, 21}.
        if (CPG == D) {
          pereAttendu = true;
          TypeEnsembleCardinal parents;
          for (uint32_t r : D.Items()) parents.Add(requetes->GetRessourceParente(r));
          if (!TypeEnsembleCardinal(E - parents).Vide() && CPG == parents) aDeplacer.Add(s);
        }
      } else if (CGO == D) {
        pereAttendu = true;
        if (!TypeEnsembleCardinal(E - D).Vide()) aDeplacer.Add(s);
      }
      // Exact equality, so the parent has the promotions and groupings and no teacher. If several
      // services match, the last one read is used.
      if (CPG == E) pereDisponible = s;
    }
    // A matching sub-service prevents the creation only when a parent is expected; a matching
    // service without parent prevents it in every case.
    if (identique || (pereAttendu && identiqueSousService)) continue;
    // With TD or options only, this option adds sub-services to an existing promotion-level
    // service and never starts one itself.
    if (AOptionsGeneration == TypeOptionGenerationServicesNotation::TOGSN_CreerSousServiceTD && C.Vide() && !pereAttendu) continue;

    uint32_t cree = 0;
    // Parent, new service, moves and module placement share one transaction, so that an exception
    // in a later step doesn't leave a parent standing without its sub-service.
    ExecuterEnTransaction([&] {
      uint32_t pere = 0;
      if (pereAttendu) {
        pere = pereDisponible;
        // Created without teachers; they go to the sub-service below. Creer can leave 0 here, and
        // the new service is then made without a parent.
        if (pere == 0) Creer(matiere, 0, CPG.Items(), {}, pere);
      }
      Creer(matiere, pere, TypeEnsembleCardinal(C + O + Gr).Items(), T.Items(), cree);
      // A service must not become its own parent, so the chosen parent is taken out before the
      // move.
      aDeplacer.Remove(pere);
      if (pere != 0 && !aDeplacer.Vide()) ModifierPere(aDeplacer.Items(), pere, OOT_ContinuerSiErreur);
      // The promotion is the one that owns the module. Both numbers are tested because module 0
      // means none and Creer may have created nothing.
      if (module != 0 && cree != 0) ModifierModuleDuService(cree, b->XiModuleNotation()->GetNumeroRessource(module), module);
    });
    // Recorded only once the transaction has ended, so the caller never counts a service that was
    // rolled back.
    if (cree != 0) ACrees.push_back(cree);
  }
}

// --- merge

bool TServiceServiceNotation::Fusionner(std::span<const uint32_t> ANumerosServicesNotation,
                                        uint32_t& ANumeroServiceFusionne) {
  ANumeroServiceFusionne = 0;
  // No service gives false with the number at 0; a single one gives true and is returned
  // untouched, without opening a transaction.
  if (ANumerosServicesNotation.empty()) return false;
  const uint32_t garde = ANumerosServicesNotation[0];
  ANumeroServiceFusionne = garde;
  if (ANumerosServicesNotation.size() == 1) return true;
  TBaseXiKC* b = BaseXiKC();
  ExecuterEnTransaction([&] {
    // The first service listed is kept and absorbs the rest. For 5, 7, 9: the assignments gather
    // on 7, service 5 receives the resources of the three, the assignments come to 5, then 7 and 9
    // are deleted.
    TypeEnsembleCardinal devoirs, ressources, autres;
    for (uint32_t s : ANumerosServicesNotation) {
      devoirs.Add(b->XiDevoir()->GetDevoirsDuService(s));
      ressources.Add(b->XiRelationRessourceServiceNotation()->GetRessourcesDuService(s));
      if (s != garde) autres.Add(s);
    }
    // The assignments leave the kept service while its publics are added
    // (a service with assignments takes no new public), then come to it.
    Intf<IServiceDevoir> serviceDevoirs = ServiceDeBaseRequis<IServiceDevoir>(b, "IServiceDevoir");
    serviceDevoirs->ModifierService(devoirs.Items(), ANumerosServicesNotation[1], OOT_AnnulerSiErreur);
    const uint32_t gardes[] = {garde};
    AjouterRessources(gardes, ressources.Items(), OOT_AnnulerSiErreur);
    // Must come before the deletion, because SupprimerService refuses a service that still has
    // assignments, except a sole sub-service.
    serviceDevoirs->ModifierService(devoirs.Items(), garde, OOT_AnnulerSiErreur);
    Supprimer(autres.Items(), OOT_AnnulerSiErreur);
  });
  return true;
}

// --- deletion

Intf<IResultat> TServiceServiceNotation::Supprimer(std::span<const uint32_t> ANumerosServicesNotation,
                                                   TypeOptionOperationTableau AOption) {
  // A sub-service goes with its listed parent.
  TXiRelationServicesNotation* peres = BaseXiKC()->XiRelationServicesNotation();
  const TypeEnsembleCardinal listes = Ensemble(ANumerosServicesNotation);
  std::vector<uint32_t> restants;
  // SupprimerService already deletes the sub-services of a service, so one listed with its parent
  // would be deleted twice. If 6 is a sub-service of 5, the list 5, 6, 8 is reduced to 5 and 8.
  for (uint32_t s : listes.Items())
    if (const uint32_t pere = peres->GetServicePere(s); pere == 0 || !listes.Contains(pere)) restants.push_back(s);
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiServiceNotation(), restants,
                                  AOption, [&](uint32_t s) { SupprimerService(s); });
}

void TServiceServiceNotation::SupprimerService(uint32_t AService) {
  TBaseXiKC* b = BaseXiKC();
  TXiServiceNotation* services = b->XiServiceNotation();
  TXiRelationServicesNotation* peres = b->XiRelationServicesNotation();
  TXiDevoir* devoirs = b->XiDevoir();

  // Every refusal before anything changes.
  VerifierDroitsService(AService);
  const uint32_t pere = peres->GetServicePere(AService);
  const std::vector<uint32_t> sesDevoirs = devoirs->GetDevoirsDuService(AService);
  // Assignments block the deletion unless a parent can take them back without ambiguity. Under
  // parent 5, sub-service 6 with assignments is refused while 7 exists beside it, and accepted
  // when it is alone.
  if (!sesDevoirs.empty() && (pere == 0 || peres->GetSousServices(pere).size() > 1))
    LeverResultat<TResultatBaseSuppressionElementImpossible>();
  if (!b->RequetesNotation()->EstServiceSansPeriodeCloturee(AService))
    LeverResultat<TResultatBaseSuppressionElementImpossible>();
  VerifierSuppressionArticle(*services, AService);

  ExecuterEnTransaction([&] {
    // The sole sub-service's assignments go back to its parent.
    for (uint32_t d : sesDevoirs) ModifierArticle(*devoirs, d, true, [&](TypeDevoir& r) { r.NumeroServiceNotation = pere; });

    const std::vector<uint32_t> sousServices = peres->GetSousServices(AService);
    // Each sub-service passes through SupprimerService in turn, with its own checks, so the
    // sub-service right is asked for as well.
    if (!sousServices.empty()) Supprimer(sousServices, OOT_AnnulerSiErreur);

    TXiRelationServiceNotationModuleNotation* entrees = b->XiRelationServiceNotationModuleNotation();
    // Read now because the entries are about to be deleted, and the search for emptied modules at
    // the end needs this list.
    const std::vector<uint32_t> modules = entrees->GetModulesDuService(AService);
    for (uint32_t r : b->XiRelationRessourceServiceNotation()->GetRessourcesDuService(AService))
      EnleverRessourceDuService(AService, r, false);
    for (uint32_t p : b->XiRelationPeriodeNotationServiceNotation()->GetPeriodesDuService(AService))
      EnleverPeriodeDuService(AService, p);
    const auto supprimer = [](auto& table, const std::vector<uint32_t>& numeros) {
      for (uint32_t n : numeros) {
        VerifierSuppressionArticle(table, n);
        table.SupprimerArticle(n);
      }
    };
    // The relations go before the service itself, so that none is left pointing at a deleted
    // record.
    supprimer(*entrees, entrees->GetRelationsDuService(AService));
    supprimer(*b->XiRelationServiceNotationGenreNotation(),
              b->XiRelationServiceNotationGenreNotation()->GetRelationsDuService(AService));
    if (const uint32_t relation = peres->GetRelationDuSousService(AService)) supprimer(*peres, {relation});

    // The modules left empty that bear the subject's label (or its label for
    // the module's promotion).
    const uint32_t matiere = services->GetNumeroMatiere(AService);
    const TypeMatiere* m = b->XiMatiere()->Donnees(matiere);
    const std::string libelle = m ? m->Libelle : std::string();
    TXiModuleNotation* modulesNotation = b->XiModuleNotation();
    std::vector<uint32_t> vides;
    for (uint32_t module : modules) {
      const TypeModuleNotation* mn = modulesNotation->Donnees(module);
      // Judged after this service's entries are gone, so a module that held only this service now
      // counts as empty. One that holds another service stays.
      if (!mn || !entrees->GetServicesDuModule(module).empty()) continue;
      // An empty module with any other label is left alone. Both labels are accepted because
      // ModuleDePlacement creates modules under the promotion's personalised label, which can
      // differ from the subject's own.
      if (mn->Libelle == libelle || mn->Libelle == LibelleMatierePourPromotion(b, matiere, mn->NumeroRessource))
        vides.push_back(module);
    }
    services->SupprimerArticle(AService);
    // The modules go last, through their own service and with OOT_ContinuerSiErreur, whereas the
    // sub-services above were deleted with OOT_AnnulerSiErreur.
    if (!vides.empty())
      ServiceDeBaseRequis<IServiceModuleNotation>(b, "IServiceModuleNotation")->Supprimer(vides, OOT_ContinuerSiErreur);
  });
}

}  // namespace kc
