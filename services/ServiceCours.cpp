// The course service: registration, the rules its operations share, the
// operations built here.
#include "services/ServiceCours.h"

#include <algorithm>
#include <array>

#include "app/parametres/ParametresConnexion.h"
#include "clientserver/DroitsUtilisateurCourant.h"
#include "clientserver/orders/AppelExterieur.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/xi/TablesUtilisateurs.h"
#include "core/base/Exception.h"
#include "model/ParametresTemps.h"
#include "placement/BatchCours.h"
#include "placement/ResultatOperationTableau.h"
#include "placement/ResultatsBase.h"
#include "placement/SupTestsCours.h"
#include "model/AnnulationsCours.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/BaseXiKC.h"
#include "model/Cursus.h"
#include "model/DemandesReservation.h"
#include "model/Familles.h"
#include "model/MatieresPonderations.h"
#include "model/ModelesCours.h"
#include "model/Protections.h"
#include "model/RelationsCours.h"
#include "model/Ressources.h"
#include "model/SitesStatuts.h"
#include "netbase/SerialisateursArticles.h"

namespace kc {

// --- registration

void TServiceCours::DeclarerService() {
  // Ties each parameter that carries article numbers to its table, by the names of the operation
  // and the parameter. The names are plain strings that the compiler does not check against the
  // interface, so a renamed or added parameter has to be carried over here by hand.
  DeclarerServiceMetier<IServiceCours>([this](IInfoServiceInvocable& info) {
    TBaseXiKC* b = BaseXiKC();
    // The tables are held under their common base type so that different ones can stand in the
    // same list.
    TXiClientServeur_* cours = b->XiCours();
    TXiClientServeur_* ressources = b->XiRessource();
    TXiClientServeur_* matieres = b->XiMatiere();
    TXiClientServeur_* relations = b->XiRelationCours();
    TXiClientServeur_* motifs = b->XiMotifAnnulation();
    // Registers several parameters of one operation at once. It can be called more than once for
    // the same operation, each call adding its own parameters.
    const auto d = [&](const char* operation, std::initializer_list<std::pair<const char*, TXiClientServeur_*>> p) {
      for (const auto& [parametre, table] : p) DefinirSerialisateurNumeroArticle(info, operation, parametre, table);
    };
    // An array of courses in, with or without the array of courses out.
    const auto tableau = [&](const char* operation, bool dest) {
      // Suits only operations whose arrays bear exactly these two names; the others, such as
      // DupliquerTableau, are spelled out with d.
      d(operation, {{"ATableauCours.Elements", cours}});
      if (dest) d(operation, {{"ATableauCoursDest.Elements", cours}});
    };
    // The same with one more number, such as a motive or a site, that applies to all the courses
    // of the array.
    const auto tableauEt = [&](const char* operation, const char* parametre, TXiClientServeur_* table, bool dest) {
      d(operation, {{"ATableauCours.Elements", cours}, {parametre, table}});
      if (dest) d(operation, {{"ATableauCoursDest.Elements", cours}});
    };

    d("Creer", {{"ANumeroMatiere", matieres}, {"AListeRessource.Elements", ressources}, {"ANumeroCree", cours}});
    // The table of this number is not fixed: it depends on the value of AGenreDemandeur in the
    // same call, so a table is given for each kind.
    DefinirSerialisateurNumeroEtGenreArticle(info, "CreerPourReservationSalle", "ANumeroDemandeur",
                                             TablesParGenre<TypeDemandeurDemandeReservation>(*b), "AGenreDemandeur");
    d("CreerPourReservationSalle", {{"ANumeroMatiere", matieres},
                                    {"AListeRessource.Elements", ressources},
                                    {"ANumeroSite", b->XiSite()},
                                    {"ATableauSousFamille.Elements", b->XiSousFamille()},
                                    {"ATableauDemandeCrees.Elements", b->XiDemandeReservation()},
                                    {"ANumeroCree", cours}});
    // Both operations take a cancellation and have the same parameters, so one loop registers
    // them.
    for (const char* o : {"CreerAPartirAnnulationSeanceRattrapage", "CreerAPartirAnnulationRetablirSeance"})
      d(o, {{"ANumeroAnnulationCours", b->XiAnnulationCours()}, {"ANumeroCours", cours}});
    d("DupliquerTableau", {{"ATableauCours.Elements", cours}, {"ATableauCoursDupliques.Elements", cours}});
    d("AffecterCursus", {{"ANumeroCours", cours}, {"ANumeroCursus", b->XiCursus()}, {"ANumeroModule", b->XiModule()}});
    d("AppliquerModeleCours", {{"ANumeroCours", cours}, {"ANumeroModeleCours", b->XiModeleCours()}});
    // Shared by ModifierCursus and ModifierCursusTableau, which differ only in how they name the
    // courses; keeping one list keeps the two in step.
    const std::initializer_list<std::pair<const char*, TXiClientServeur_*>> cursus = {
        {"ATableauCursusAjoutes.Elements", b->XiCursus()},
        {"AModulesAjoutes.Elements", b->XiModule()},
        {"ATableauCursusEnleves.Elements", b->XiCursus()},
        {"AModulesEnleves.Elements", b->XiModule()}};
    d("ModifierCursus", {{"ANumeroCours", cours}});
    d("ModifierCursus", cursus);
    d("ModifierCursusTableau", {{"ATableauCours.Elements", cours}});
    d("ModifierCursusTableau", cursus);
    for (const char* o : {"ModifierPonderationAvantApportTableau", "ModifierPonderationApresApportTableau",
                          "ModifierPonderationT2Tableau"})
      tableauEt(o, "ANumeroPonderation", b->XiPonderation(), true);
    tableauEt("ModifierTypologieTableau", "ANumeroTypologie", b->XiTypologieCours(), true);
    tableauEt("ModifierSiteTableau", "ANumeroSite", b->XiSite(), true);
    d("CreerProtection", {{"ANumeroCours", cours}});
    // As for the requester of a room, the kind passed beside the number selects the table.
    DefinirSerialisateurNumeroEtGenreArticle(info, "CreerProtection", "ANumeroAdministre",
                                             TablesParGenre<TypeGenreAdministre>(*b), "AGenreAdministre");
    d("SupprimerProtection", {{"ANumeroProtectionCours", b->XiProtectionCours()}});
    d("SupprimerLesProtections", {{"ANumeroCours", cours}});
    d("ModifierProtection", {{"ANumeroCours", cours}, {"ANumeroCopieUtilisateur", b->XiCopieUtilisateur()}});
    d("MAJRelationsCoursPourPere", {{"ANumeroCoursPere", cours}});
    tableau("ModifierMemoTableau", true);
    // No array comes out of the form for parents, unlike ModifierMatiereTableau just below.
    tableauEt("ModifierMatiereTableauPere", "ANumeroMatiere", matieres, false);
    tableauEt("ModifierMatiereTableau", "ANumeroMatiere", matieres, true);
    tableau("ModifierDureeTableau", true);
    for (const char* o : {"ModifierPlace", "ModifierPlaceReservation"})
      d(o, {{"ANumeroCours", cours}, {"ANumeroCoursDest", cours}, {"ANumeroCoursHorsPlacement", cours}});
    tableauEt("DepositionnerTableau", "ANumeroMotifAnnulation", motifs, true);
    tableau("RendreNonPlacableTableau", true);
    tableau("RendrePlacableTableau", true);
    for (const char* o : {"VerrouillerTableau", "VerrouillerJauneTableau", "DeverrouillerTableau"}) tableau(o, false);
    // The source array has a name of its own here, so the tableau helper does not fit.
    d("RemplacerRessourcesPourTableau", {{"ATableauCoursSource.Elements", cours},
                                         {"ATableauCoursDest.Elements", cours},
                                         {"ANumeroAncienneRessource", ressources},
                                         {"ANumeroAncienRelationCours", relations},
                                         {"ATableauNouvellesRessources.Elements", ressources}});
    d("RemplacerRessourcesEtModifierPlace", {{"ANumeroCours", cours},
                                             {"ANumeroCoursDest", cours},
                                             {"ANumeroAncienneRessource", ressources},
                                             {"ANumeroNouvellesRessources", ressources}});
    for (const char* o : {"AjouterRessource", "SoustraireRessource"})
      d(o, {{"ANumeroCours", cours}, {"ANumeroRessource", ressources}});
    tableau("ModifierEffectifTableau", false);
    tableau("ModifierStatusExportCarnelisTableau", false);
    tableauEt("ModifierRegroupementTableau", "ANumeroRegroupementCours", b->XiRegroupementCours(), false);
    tableau("ModifierRespecterPausesTableau", false);
    d("AjouterUneDisponibilite", {{"ANumeroCours", cours}});
    tableau("AjouterUneDisponibiliteTableau", false);
    d("EnleverUneDisponibilite", {{"ANumeroCours", cours}});
    tableau("EnleverUneDisponibiliteTableau", false);
    d("SupprimerDisponibilitesDuGenre", {{"ANumeroCours", cours}});
    tableauEt("SupprimerTableau", "ANumeroMotifAnnulation", motifs, false);
    d("Supprimer", {{"ANumeroCours", cours}});
    tableau("CompacterTableau", true);
    d("MettreAJourCompactabilite", {{"ANumeroCours", cours}});
    d("Fractionner",
      {{"ANumeroCours", cours}, {"ANumeroCoursDansFraction", cours}, {"ANumeroCoursHorsFraction", cours}});
    tableau("ModifierProprietesPlacementTableau", false);
    tableau("ModifierMobiliteTableau", false);
    tableauEt("ModifierDomainesTableau", "ANumeroMotifAnnulation", motifs, true);
    tableauEt("ModifierDomaineRessourceTableau", "ANumeroRessource", ressources, false);
    d("CreerRelationCours", {{"ANumeroCours", cours}, {"ANumeroRessource", ressources}, {"ANumeroCree", relations}});
    d("ModifierRelationCours", {{"ANumeroRelationCours", relations}});
    d("SupprimerRelationCours", {{"ANumeroRelationCours", relations}});
    d("SupprimerRelationCoursPourRessource", {{"ANumeroCours", cours}, {"ANumeroRessource", ressources}});
    d("RegrouperCoursSimpleDansCoursPere", {{"ATableauCours.Elements", cours}, {"ANumeroCree", cours}});
    d("RegrouperSimpleOuFilsDansPere", {{"ATableauCours.Elements", cours}, {"ANumeroPere", cours}});
    d("ModifierAppelOblig", {{"ANumeroCours", cours}});
    tableau("ModifierAppelObligTableau", false);
    d("Permuter", {{"ANumeroCours", cours},
                   {"ANumeroCours2", cours},
                   {"ANumeroCoursPermuter1", cours},
                   {"ANumeroCoursPermuter2", cours}});
    d("NommerRegroupement", {{"ANumeroCours", cours}, {"ANumeroGroupe", ressources}});
    d("RemplacerSallesParGroupeDeSalle",
      {{"ATableauCours.Elements", cours}, {"ATableauSalles.Elements", ressources}});
  });
}

// --- rules every operation shares

namespace {
// The operations whose result is created with the conversion of numbers, as ExecuterTableauCours
// asks through ConvertitNumeros. All of them give back an array of courses, but that alone does
// not put an operation here: ModifierMatiereTableau gives one back and is absent. The size is
// written out, so it must be raised along with any added name; a size too large would leave empty
// names at the end.
constexpr std::array<std::string_view, 12> kOperationsConvertissantes = {
    "DupliquerTableau",       "ModifierPonderationAvantApportTableau", "ModifierPonderationApresApportTableau",
    "ModifierPonderationT2Tableau", "ModifierTypologieTableau",      "ModifierSiteTableau",
    "ModifierMemoTableau",    "ModifierDureeTableau",                  "DepositionnerTableau",
    "RendreNonPlacableTableau", "RendrePlacableTableau",               "RemplacerRessourcesPourTableau"};
}  // namespace

// The view is on a constant array that lives as long as the program, so the caller may keep it.
std::span<const std::string_view> TServiceCours::OperationsTableauConvertissantes() {
  return kOperationsConvertissantes;
}

// The comparison is exact, case included. An unknown or misspelt name is not an error: it simply
// answers false, and the result is then created without conversion.
bool TServiceCours::ConvertitNumeros(std::string_view AOperation) {
  return std::find(kOperationsConvertissantes.begin(), kOperationsConvertissantes.end(), AOperation) !=
         kOperationsConvertissantes.end();
}

// These members need names different from those of the functions they call: with the same name,
// the call inside would find the member itself and recurse without end.
bool TServiceCours::PeutModifierLesCours() { return PeutModifierCours(); }
bool TServiceCours::PeutCreerLesCours() { return PeutCreerCours(); }
bool TServiceCours::PeutReserverLesSalles() { return PeutReserverSalles(); }

void TServiceCours::ExigerDroitModifierCours() {
  if (!PeutModifierLesCours()) LeverResultat<TResultatBaseDroitsInsuffisants>();
}

// The operation is opened in the name of the user currently making changes. Callers hold the
// returned object in a local declared before their transaction, so that it is released only after
// the transaction has ended.
Intf<INotifieurDebutFinOperationCours> TServiceCours::OuvrirOperation(TypeOperationUtilisateur AGenre) {
  TBaseXiKC* b = BaseXiKC();
  return TOperationUtilisateur::SetOperation(AGenre, b, b->XiCopieUtilisateur()->GetModifiantCourant());
}

void TServiceCours::JournaliserCours(TypeOperationUtilisateur AGenre, uint32_t ANumeroCours) {
  JournaliserOperationCours(BaseXiKC(), static_cast<int32_t>(AGenre), true, ANumeroCours);
}

// The common loop of the operations on an array of courses. The caller supplies the step for one
// course, and ATableau says how the loop behaves around it: whether an operation is opened and
// journalled, whether a refusal can stop it, and what a failed course leaves in the output. The
// step returns the number to give back, which may differ from the one it received.
Intf<IResultat> TServiceCours::ExecuterTableauCours(const TypeTableauCours& ATableau,
                                                    std::span<const uint32_t> ATableauCours,
                                                    TCardinalDynArray* ATableauCoursDest,
                                                    TypeOptionOperationTableau AOption,
                                                    const TypeEtapeTableauCours& AEtape) {
  // Emptied at the start, so an exception that leaves the loop gives back an empty array and not
  // an old one. It must therefore not be the array that ATableauCours looks at.
  if (ATableauCoursDest) ATableauCoursDest->clear();
  Intf<INotifieurDebutFinOperationCours> operation;
  // Without a kind, no operation is opened here and nothing is journalled below; this is left to
  // the step or to the caller.
  if (ATableau.Genre) operation = OuvrirOperation(*ATableau.Genre);
  Intf<IEditionResultatOperationTableau> resultat;
  CreerResultatModificationTableauPartielle(ConvertitNumeros(ATableau.Operation), resultat);
  resultat->SetXi(BaseXiKC()->XiCours());
  std::vector<uint32_t> sortie;
  for (uint32_t numero : ATableauCours) {
    Intf<IResultat> sousResultat;
    uint32_t rendu = 0;
    try {
      rendu = AEtape(numero, sousResultat);
    } catch (const Exception& e) {
      // The failure is recorded in every case. The loop is left only when the option says not to
      // go on and the operation also has ArretSurRefus; then the original exception goes out and
      // no result is built. Otherwise the next course is handled.
      const bool continuer = resultat->AjouterExceptionElement(e, numero, AOption);
      if (!continuer && ATableau.ArretSurRefus) throw;
      // Keeps the output aligned with the input. With 5, 8, 9 in, 5 becoming 12 and 8 failing, the
      // output is 12, 8, 9 with this flag and 12, 9 without it.
      if (ATableau.SortieSuitEntree) sortie.push_back(numero);
      continue;
    }
    // A step may also report through a result without raising; such a course still counts as
    // handled, so its number is given back and journalled.
    resultat->AjouterResultatElement(sousResultat, numero, AOption);
    sortie.push_back(rendu);
    // The journal gets the number that came in, not the one the step gave back.
    if (ATableau.Genre) JournaliserCours(*ATableau.Genre, numero);
  }
  // Filled in one go once the loop is over, so the caller never sees a partial list.
  if (ATableauCoursDest) ATableauCoursDest->assign(sortie.begin(), sortie.end());
  Intf<IResultat> r;
  resultat->GetResultat(r, AOption);
  return r;
}

// Runs one change with the checks it needs, and follows it with PostEtape in the same transaction,
// so a failure there also undoes the change. The number returned is the one to use from then on,
// since the course may have been replaced on the way.
uint32_t TServiceCours::ExecuterEtapeCours(uint32_t ANumeroCours,
                                           const std::function<uint32_t(uint32_t ANumeroCours)>& AChanger) {
  uint32_t rendu = 0;
  ExecuterEnTransaction([&] {
    ExigerDroitModifierCours();
    BaseXiKC()->XiCours()->VerifierArticleExiste(ANumeroCours);
    // PostEtape gets the number returned by the change, not ANumeroCours: a change that first
    // split the course has worked on the new part.
    rendu = PostEtape(AChanger(ANumeroCours));
  });
  return rendu;
}

// Gives the course on which a change limited to some weeks must be made, splitting off those weeks
// when needed. The caller must go on with the returned number, as the original may now hold only
// the other weeks. Refusals are raised; a parent course is refused at once.
uint32_t TServiceCours::CoursSurDomaine(uint32_t ANumeroCours, const TypeDomaine& ADomaineTraitement) {
  TBaseXiKC* b = BaseXiKC();
  TypeCours c;
  b->XiCours()->LireArticleExistant(ANumeroCours, c);
  if (c.ParenteCours == TypeParenteCours::CoursPere) LeverResultat<TResultatBaseContexteIncorrect>();
  const bool place = b->XiCours()->EstPlace(ANumeroCours);
  // The weeks to compare are those the course occupies if it is placed, and those it could occupy
  // if not. Sharing no week with the requested domain means there is nothing to change, which is
  // refused.
  const TypeDomaine semaines = place ? c.DomaineCours : c.DomainePotentiel;
  if ((semaines * ADomaineTraitement).EstVide()) LeverResultat<TResultatBaseModificationImpossible>();
  // Such a course is handed back whole, without a split, so the change then applies to all its
  // weeks and not only to those requested.
  if (c.CoursMobile && c.Place == b->ParametresTemps()->GetNombrePlacesGrille()) return ANumeroCours;
  // This second choice goes by state and mobility, not by placement, so it can refuse what the
  // first test let through. Take an unplaced mobile course in a state other than APoser: its
  // potential weeks passed the first test, but its own weeks are compared here. A course to be
  // placed, or one that is not mobile, is compared on its potential weeks.
  const TypeDomaine& comptent = c.Etat == TypeEtatCours::APoser ? c.DomainePotentiel
                                : c.CoursMobile                ? c.DomaineCours
                                                               : c.DomainePotentiel;
  if ((comptent * ADomaineTraitement).EstVide()) LeverResultat<TResultatBaseModificationImpossible>();
  uint32_t dedans = 0, dehors = 0;
  // The number of weeks passed is that of the whole requested domain, even if the course covers
  // only part of it: for weeks 3 to 6 it is 4, though the course may stop at week 5.
  Intf<IResultat> r =
      Fractionner(ANumeroCours, ADomaineTraitement, ADomaineTraitement.NombreSemaines(), dedans, dehors);
  // A split that answers with an error leaves the caller with the original course. A null result
  // counts as success, hence the test before the call.
  if (r && r->EstErreur()) return ANumeroCours;
  return dedans;
}

// For a parent course the change goes to its children and not to the parent itself; a parent
// without children is left as it is. No transaction is opened here, so callers that need all or
// nothing must open one around the call.
void TServiceCours::PourCoursOuFils(uint32_t ANumeroCours, const std::function<void(uint32_t ANumeroCours)>& AChanger) {
  TXiCours* cours = BaseXiKC()->XiCours();
  if (!cours->EstCoursPere(ANumeroCours)) {
    AChanger(ANumeroCours);
    return;
  }
  for (uint32_t fils : BaseXiKC()->XiRelationParenteCours()->GetCoursFils(ANumeroCours)) AChanger(fils);
}

uint32_t TServiceCours::PostEtape(uint32_t ANumeroCours) {
  // During a batch nothing is compacted after each step; PostEtapeApresLot does it for the whole
  // list afterwards.
  if (EstEnModeBatchCours()) return ANumeroCours;
  // Starts from the number received, so the caller gets a valid course back even if the compaction
  // puts no other number there.
  uint32_t rendu = ANumeroCours;
  CompacterCours(ANumeroCours, rendu);
  return rendu;
}

// To be called once the batch mode is over: while it lasts, this returns without doing anything.
// The numbers given back by the compaction are dropped, so a caller that needs them must use
// PostEtape itself.
void TServiceCours::PostEtapeApresLot(std::span<const uint32_t> ATableauCours) {
  if (EstEnModeBatchCours()) return;
  for (uint32_t c : ATableauCours) {
    // Each course is tried on its own, so one that cannot be compacted does not keep the next ones
    // from it, and the caller is not told.
    try {
      PostEtape(c);
    } catch (const Exception&) {
    }
  }
}

// --- protections

void TServiceCours::ExigerDroitsProtection(uint32_t ANumeroCours) {
  // The general right comes first, then the access to this very course. Both give the same
  // refusal, so the user cannot tell from it which one was lacking.
  ExigerDroitModifierCours();
  if (AccesCoursInterdit(BaseXiKC(), ANumeroCours)) LeverResultat<TResultatBaseDroitsInsuffisants>();
}

void TServiceCours::CreerProtection(uint32_t ANumeroCours, TypeGenreAdministre AGenreAdministre,
                                    uint32_t ANumeroAdministre) {
  // Read on entry, before any other operation of the service is called. It decides whether the
  // rights are checked below; the name passed is that of this method and has to follow it if it is
  // renamed.
  const bool exterieur = AppelExterieur("CreerProtection");
  Intf<INotifieurDebutFinOperationCours> operation = OuvrirOperation(TypeOperationUtilisateur::TO_CoursDroitsAcces);
  TBaseXiKC* b = BaseXiKC();
  ExecuterEnTransaction([&] {
    TypeCours c;
    // Read for every call, external or not, because the parentage is needed below; the course must
    // therefore exist.
    b->XiCours()->LireArticleExistant(ANumeroCours, c);
    if (exterieur) ExigerDroitsProtection(ANumeroCours);
    TypeProtectionCours p;
    b->XiProtectionCours()->InitialiserArticle(p);
    // Protections belong to simple and parent courses.
    if (c.ParenteCours == TypeParenteCours::CoursFils) LeverResultat<TResultatBaseAnnulationTraitementSansErreur>();
    // Only a user or a group can be given a protection. Another kind is an error of the caller,
    // unlike the two cases around it, which cancel the call without reporting an error.
    if (AGenreAdministre != TypeGenreAdministre::User && AGenreAdministre != TypeGenreAdministre::Grp)
      LeverResultat<TResultatBaseContexteIncorrect>();
    if (ProtectionInutile(b, AGenreAdministre, ANumeroAdministre))
      LeverResultat<TResultatBaseAnnulationTraitementSansErreur>();
    // Set after InitialiserArticle, which would otherwise overwrite these values. The administered
    // party is identified by its kind and number together, since a user and a group may bear the
    // same number.
    p.NumeroCours = ANumeroCours;
    p.Administre = TypeAdministre{AGenreAdministre, ANumeroAdministre};
    b->XiProtectionCours()->Creer(p);
    // Reached only once the protection has been created, so a cancelled or refused call leaves no
    // entry.
    JournaliserCours(TypeOperationUtilisateur::TO_CoursDroitsAcces, ANumeroCours);
  });
}

void TServiceCours::SupprimerProtection(uint32_t ANumeroProtectionCours) {
  const bool exterieur = AppelExterieur("SupprimerProtection");
  Intf<INotifieurDebutFinOperationCours> operation = OuvrirOperation(TypeOperationUtilisateur::TO_CoursDroitsAcces);
  TXiProtectionCours* protections = BaseXiKC()->XiProtectionCours();
  ExecuterEnTransaction([&] {
    // The caller names a protection, but the rights depend on its course, so the article is read
    // to find it. An internal call skips both the reading and the check.
    if (exterieur) {
      TypeProtectionCours p;
      protections->LireArticleExistant(ANumeroProtectionCours, p);
      ExigerDroitsProtection(p.NumeroCours);
    }
    protections->SupprimerArticle(ANumeroProtectionCours);
  });
}

void TServiceCours::SupprimerLesProtections(uint32_t ANumeroCours) {
  const bool exterieur = AppelExterieur("SupprimerLesProtections");
  Intf<INotifieurDebutFinOperationCours> operation = OuvrirOperation(TypeOperationUtilisateur::TO_CoursDroitsAcces);
  ExecuterEnTransaction([&] {
    if (exterieur) ExigerDroitsProtection(ANumeroCours);
    // Goes through SupprimerProtection for each one, inside the transaction opened here. A course
    // without protections ends normally, with nothing deleted.
    for (uint32_t p : BaseXiKC()->XiProtectionCours()->GetProtectionsDeCours(ANumeroCours)) SupprimerProtection(p);
  });
}

void TServiceCours::ModifierProtection(uint32_t ANumeroCours, TypeProtectionAcces AProtection,
                                       uint32_t ANumeroCopieUtilisateur) {
  const bool exterieur = AppelExterieur("ModifierProtection");
  Intf<INotifieurDebutFinOperationCours> operation = OuvrirOperation(TypeOperationUtilisateur::TO_CoursDroitsAcces);
  TBaseXiKC* b = BaseXiKC();
  ExecuterEnTransaction([&] {
    // Stricter than the other operations on protections: an internal call is spared only the check
    // of access to this course and must still have the right to modify courses.
    if (exterieur)
      ExigerDroitsProtection(ANumeroCours);
    else
      ExigerDroitModifierCours();
    // The protection and its owner are written together, so the owner already on the course is
    // replaced even when only the protection was meant to change.
    const auto proteger = [&](uint32_t numero) {
      ModifierArticle(*b->XiCours(), numero, false, [&](TypeCours& c) {
        c.Protection = AProtection;
        c.Proprietaire = ANumeroCopieUtilisateur;
      });
    };
    // A parent passes its protection and owner on to all its children, so they do not diverge. A
    // simple course, or a child given directly, is changed alone.
    proteger(ANumeroCours);
    if (b->XiCours()->EstCoursPere(ANumeroCours))
      for (uint32_t fils : b->XiRelationParenteCours()->GetCoursFils(ANumeroCours)) proteger(fils);
    // One entry for the course that was asked for; the children changed with it get none of their
    // own.
    JournaliserCours(TypeOperationUtilisateur::TO_CoursDroitsAcces, ANumeroCours);
  });
}

}  // namespace kc
