// The course service: simple courses gathered under a new parent, courses
// gathered under an existing or made parent, and the lessons made from a
// cancellation (a make-up lesson, or the lesson restored at its place).
#include <map>
#include <set>
#include <vector>

#include "clientserver/orders/AppelExterieur.h"
#include "core/base/Exception.h"
#include "model/AccesseursServices.h"
#include "model/AnalyseRegroupementCours.h"
#include "model/AnnulationsCours.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/Cursus.h"
#include "model/ParametresTemps.h"
#include "model/Protections.h"
#include "model/RelationsCours.h"
#include "model/RequetesCours.h"
#include "model/SitesStatuts.h"
#include "model/services/AnnulationCours_idl.h"
#include "placement/ResultatsBase.h"
#include "placement/SupRelationParenteCours.h"
#include "placement/SupTestsCours.h"
#include "services/ServiceCours.h"
#include "services/VerifierCours.h"

namespace kc {

namespace {

using P = TypeParenteCours;
using E = TypeEtatCours;
using F = TypeGenreFractionnement;
using GC = TypeGenreCompactabilite;

// True for the three placed states. RegrouperCoursSimpleDansCoursPere uses it to decide which
// children of a mobile family keep their own weeks.
bool EtatPlaceRegroupement(E e) { return e == E::Impose || e == E::TjsPose || e == E::Pose; }

// Both ends are checked before the link is written, so a missing course raises an error and no
// half-valid link is created.
void CreerLienParente(TBaseXiKC* b, uint32_t APere, uint32_t AFils) {
  b->XiCours()->VerifierArticleExiste(APere);
  b->XiCours()->VerifierArticleExiste(AFils);
  TypeRelationParenteCours lien;
  b->XiRelationParenteCours()->InitialiserArticle(lien);
  lien.NumeroCoursPere = APere;
  lien.NumeroCoursFils = AFils;
  b->XiRelationParenteCours()->Creer(lien);
}

}  // namespace

bool TServiceCours::AdministreServeurCourant() { return AdministreServeurDonneesCourant(BaseXiKC()); }

// The right to modify is asked in all cases, the right to create only when ACreation says that a
// course will be made. Each course is then tested for access, and one forbidden course refuses the
// whole list.
void TServiceCours::ExigerDroitsRegroupement(std::span<const uint32_t> ATableauCours, bool ACreation) {
  if (!PeutModifierLesCours() || (ACreation && !PeutCreerLesCours()))
    LeverResultat<TResultatBaseDroitsInsuffisants>();
  for (uint32_t c : ATableauCours)
    if (AccesCoursInterdit(BaseXiKC(), c)) LeverResultat<TResultatBaseDroitsInsuffisants>();
}

// Spreads the parent's potential weeks over its children, and does nothing when the parent is not
// mobile. In a superposable family each child gets all of them. Otherwise the weeks where its
// brothers are placed are taken out: with a parent on weeks 1 to 10 and brothers placed on 1 to 3,
// the child gets 4 to 10.
void TServiceCours::DonnerDomainePotentielAuxFils(uint32_t ANumeroPere) {
  TBaseXiKC* b = BaseXiKC();
  TXiCours* cours = b->XiCours();
  TypeCours p;
  cours->LireArticleExistant(ANumeroPere, p);
  if (!p.CoursMobile) return;
  for (uint32_t f : b->XiRelationParenteCours()->GetCoursFils(ANumeroPere)) {
    const TypeDomaine potentiel = p.Fractionnement == F::Superposable
                                      ? p.DomainePotentiel
                                      : p.DomainePotentiel - DomainePlaceDesCoursFreres(b, f);
    ModifierArticle(*cours, f, false, [&](TypeCours& r) { r.DomainePotentiel = potentiel; });
  }
}

// --- a new parent for simple courses

void TServiceCours::RegrouperCoursSimpleDansCoursPere(std::span<const uint32_t> ATableauCours, bool AEstVariable,
                                                      bool AEstMobile, bool AEstCumulable, uint32_t& ANumeroCree) {
  // Kept for use inside the transaction, where rights are asked only of outside callers.
  const bool exterieur = AppelExterieur("RegrouperCoursSimpleDansCoursPere");
  constexpr TypeOperationUtilisateur kGenre = TypeOperationUtilisateur::TO_CoursCreation;
  Intf<INotifieurDebutFinOperationCours> operation = OuvrirOperation(kGenre);
  // The parent takes its values from the first course, so an empty list has nothing to build on.
  if (ATableauCours.empty()) LeverResultat<TResultatBaseContexteIncorrect>();
  TBaseXiKC* b = BaseXiKC();
  TXiCours* cours = b->XiCours();
  TXiRelationCours* relations = b->XiRelationCours();
  // Filled inside the transaction and copied to ANumeroCree only after it, so a failure leaves the
  // caller's value as it was.
  uint32_t cree = 0;
  ExecuterEnTransaction([&] {
    if (exterieur) ExigerDroitsRegroupement(ATableauCours, true);
    TypeCours p;
    // The parent starts in the Impose state and each course can only lower it.
    p.Etat = E::Impose;
    // Gathers the reasons why the courses are not alike. An empty set means that no difference was
    // noted, and the set is later written on the parent and on its children.
    TypeEnsembleCompactabilite raisons;
    std::map<uint32_t, TypeDomaine> ressources;
    int32_t place = 0;
    E etat = E::EnEchec;
    bool premier = true;
    for (uint32_t n : ATableauCours) {
      TypeCours s;
      cours->LireArticleExistant(n, s);
      // A course that is already a parent or a child stops the whole gathering.
      if (s.ParenteCours != P::CoursSimple) LeverResultat<TResultatBaseContexteIncorrect>();
      // The first course is the model: the parent takes its values, and the courses after it are
      // compared with them. NombreSemaines restarts at 0 because the sum below also counts this
      // first course.
      if (premier) {
        p.NumeroPonderationAvantApport = s.NumeroPonderationAvantApport;
        p.NumeroPonderationApresApport = s.NumeroPonderationApresApport;
        p.NumeroPonderationT2 = s.NumeroPonderationT2;
        p.NumeroTypologie = s.NumeroTypologie;
        p.Duree = s.Duree;
        p.NumeroMatiere = s.NumeroMatiere;
        p.Memo = s.Memo;
        place = s.Place;
        etat = s.Etat;
        p.NombreSemaines = 0;
      } else {
        // Another duration or subject makes the family NonEvaluable. Another place or state counts
        // only when the family is not variable, since variable children may differ there.
        if (s.Duree != p.Duree || s.NumeroMatiere != p.NumeroMatiere) raisons.Inclure(GC::NonEvaluable);
        if (!AEstVariable && (s.Place != place || s.Etat != etat)) raisons.Inclure(GC::NonIdentique);
        if (s.NumeroPonderationAvantApport != p.NumeroPonderationAvantApport ||
            s.NumeroPonderationApresApport != p.NumeroPonderationApresApport ||
            s.NumeroPonderationT2 != p.NumeroPonderationT2 || s.NumeroTypologie != p.NumeroTypologie ||
            s.Memo != p.Memo)
          raisons.Inclure(GC::NonCompactable);
      }
      // Impose followed by Pose gives Pose. Any state other than these two, TjsPose included,
      // gives APoser, and no later course raises it again: Pose, TjsPose, Impose ends as APoser.
      if (s.Etat == E::Pose) {
        if (p.Etat == E::Impose) p.Etat = E::Pose;
      } else if (s.Etat != E::Impose) {
        p.Etat = E::APoser;
      }
      // The week sets are united while NombreSemaines is added up, so two courses on the same 10
      // weeks give a set of 10 weeks but a count of 20.
      p.DomainePotentiel = p.DomainePotentiel + s.DomainePotentiel;
      p.DomaineCours = p.DomaineCours + s.DomaineCours;
      p.NombreSemaines += s.NombreSemaines;
      // Merges the weeks by resource, as a course can hold several relations to the same one.
      std::map<uint32_t, TypeDomaine> siennes;
      const std::vector<uint32_t> liste = relations->GetRelationsDuCours(n);
      for (uint32_t r : liste) {
        const TypeRelationCours* rel = relations->Donnees(r);
        siennes[rel->NumeroRessource] = siennes[rel->NumeroRessource] + rel->DomaineRelation;
      }
      // In a mobile family, a course after the first is compared with the resources gathered from
      // those before it. A resource not yet met, or held on other weeks, makes the family
      // NonEvaluable.
      if (AEstMobile && !premier) {
        bool differe = liste.size() != ressources.size();
        for (const auto& [ressource, semaines] : siennes) {
          const auto it = ressources.find(ressource);
          if (it == ressources.end() || it->second != semaines) differe = true;
        }
        if (differe) raisons.Inclure(GC::NonEvaluable);
      }
      // Merged only after the comparison, otherwise the course would be compared with a total that
      // already holds its own weeks.
      for (const auto& [ressource, semaines] : siennes) ressources[ressource] = ressources[ressource] + semaines;
      premier = false;
    }

    p.ParenteCours = P::CoursPere;
    // The parent takes the grid's number of places as its place, not the place of a child.
    p.AnciennePlace = p.Place = b->ParametresTemps()->GetNombrePlacesGrille();
    p.Protection = TypeProtectionAcces::AccesLibre;
    p.Proprietaire = b->XiCopieUtilisateur()->GetCopieUtilisateurCourant();
    p.NumeroSite = b->XiSite()->GetSiteParDefaut(TypeGenreRessource::Salle);
    // A stored course names an existing modifier.
    p.Createur = p.DernierModifiant = b->XiCopieUtilisateur()->GetModifiantCourant();
    p.Persistance = TypePersistance::epBase;
    p.CoursMobile = AEstMobile;
    // A mobile parent has no fixed weeks: its weeks stay in DomainePotentiel, to which
    // CreerRelationCours then limits its relations.
    if (AEstMobile) p.DomaineCours = DomaineVide;
    p.Compactabilite = raisons;
    // AEstCumulable counts only for a variable family: with AEstVariable false the result is
    // NonFractionnable whatever its value.
    p.Fractionnement = !AEstVariable ? F::NonFractionnable : AEstCumulable ? F::Superposable : F::SansSuperposition;
    const uint32_t pere = cours->Creer(p);

    // Needs the parent's number, so it follows the creation. The protection of rooms is tested
    // here, and one forbidden room stops the gathering.
    for (const auto& [ressource, semaines] : ressources) {
      uint32_t relation = 0;
      CreerRelationCours(pere, ressource, semaines, true, relation);
    }
    // A second pass, because the children need the finished parent: its number for the link, and
    // the reasons and united weeks that are complete only after the last course.
    for (uint32_t n : ATableauCours) {
      TypeCours s;
      cours->LireArticleExistant(n, s);
      s.ParenteCours = P::CoursFils;
      // An unplaced child of a mobile family gives up its fixed weeks and may go on any of the
      // family's potential weeks. A placed one keeps both its sets at this step.
      if (AEstMobile && !EtatPlaceRegroupement(s.Etat)) {
        s.DomaineCours = DomaineVide;
        s.DomainePotentiel = p.DomainePotentiel;
      }
      s.Compactabilite = p.Compactabilite;
      s.Fractionnement = p.Fractionnement;
      s.CoursMobile = p.CoursMobile;
      cours->Modifier(n, s);
      CreerLienParente(b, pere, n);
    }

    // A mobile family: each child's potential weeks as the family needs
    // them (the parent's, less its placed brothers' weeks).
    DonnerDomainePotentielAuxFils(pere);

    TCardinalDynArray compactes;
    const uint32_t tableau[] = {pere};
    CompacterTableau(tableau, compactes, OOT_ContinuerSiErreurRetourSucces);
    // Compaction may leave another course in place of the parent. When it reports none, the
    // parent's own number stands.
    cree = compactes.empty() ? pere : compactes.front();
    // Checked on the course left by compaction; a failed check raises an error from within the
    // transaction.
    if (!VerifierCours(b, cree)) LeverResultat<TResultatBaseContexteIncorrect>();
    JournaliserCours(kGenre, cree);
  });
  ANumeroCree = cree;
}

// --- gathering under a common or a made parent

void TServiceCours::RegrouperDansPere(std::span<const uint32_t> ATableauCours,
                                      std::map<uint32_t, uint32_t>* ACorrespondances, uint32_t& ANumeroPere) {
  constexpr TypeOperationUtilisateur kGenre = TypeOperationUtilisateur::TO_CoursFusion;
  Intf<INotifieurDebutFinOperationCours> operation = OuvrirOperation(kGenre);
  // Both results are reset first, so after a failure the caller finds an empty map and a zero
  // parent, not old values.
  if (ACorrespondances) ACorrespondances->clear();
  ANumeroPere = 0;
  TBaseXiKC* b = BaseXiKC();
  TXiCours* cours = b->XiCours();
  std::map<uint32_t, uint32_t> correspondances;
  uint32_t pere = 0;
  ExecuterEnTransaction([&] {
    if (ATableauCours.empty()) LeverResultat<TResultatBaseModificationImpossible>();
    // The set drops duplicates and sorts the numbers: 7, 3, 7 becomes 3, 7. The lowest number is
    // therefore the one turned into a parent when there is none.
    const std::set<uint32_t> ensemble(ATableauCours.begin(), ATableauCours.end());
    const std::vector<uint32_t> tries(ensemble.begin(), ensemble.end());
    // The analysis also fills pere, which stays 0 when the courses have no parent in common.
    if (AnalyserRegroupementCours(b, tries, pere) != ARC_Possible)
      LeverResultat<TResultatBaseModificationImpossible>();

    // The lowest course becomes the parent under its own number, and a new child made from it
    // carries on its lesson. The map sends the old number to that child: if 3 is made parent and
    // its child is 12, it holds 3 to 12.
    if (pere == 0) {
      const uint32_t premier = tries.front();
      ModifierArticle(*cours, premier, false, [](TypeCours& c) { c.ParenteCours = P::CoursPere; });
      pere = premier;
      const uint32_t copie = CreerFilsDepuisModele(premier, premier, DomaineVide, 0);
      TXiRelationCoursCursus* cursus = b->XiRelationCoursCursus();
      // The new parent keeps no cursus relations of its own.
      for (uint32_t r : cursus->GetRelationsDuCours(premier)) cursus->SupprimerArticle(r);
      correspondances[premier] = copie;
    }
    if (!cours->EstCoursPere(pere)) LeverResultat<TResultatBaseModificationImpossible>();
    for (uint32_t k : tries) {
      const TypeCours* c = cours->Donnees(k);
      // Simple courses join the parent, and those already its children are left as they are. Their
      // own protections go, since a child's are held by its parent.
      if (c->ParenteCours == P::CoursSimple) {
        ModifierArticle(*cours, k, false, [](TypeCours& r) { r.ParenteCours = P::CoursFils; });
        CreerLienParente(b, pere, k);
        SupprimerLesProtections(k);
      }
      // The course is read again because its kind may just have changed. A course turned into the
      // parent is not a child, so its entry keeps pointing to the new child.
      if (cours->Donnees(k)->ParenteCours == P::CoursFils) correspondances[k] = k;
    }

    // The parent comes first: the children's potential weeks are worked out from the parent's.
    MettreAJourDomainesPere(pere);
    DonnerDomainePotentielAuxFils(pere);

    // Compaction can merge children into one another. The map is brought up to date so that it
    // names the surviving courses: with 5 to 5 and a fusion of 5 into 8, it ends as 5 to 8.
    std::map<uint32_t, uint32_t> fusions;
    uint32_t compacte = pere;
    CompacterCours(pere, compacte, &fusions);
    for (auto& [de, vers] : correspondances)
      if (const auto it = fusions.find(vers); it != fusions.end()) vers = it->second;
    pere = compacte;

    bool coherent = VerifierCours(b, pere);
    // Compaction may leave a course that is no longer a parent, and then there are no children to
    // check. VerifierCours stands before the && so that each child is checked even after one has
    // failed.
    if (cours->EstCoursPere(pere))
      for (uint32_t f : b->XiRelationParenteCours()->GetCoursFils(pere)) coherent = VerifierCours(b, f) && coherent;
    if (!coherent) LeverResultat<TResultatBaseModificationImpossible>();
    JournaliserCours(kGenre, pere);
  });
  // The results are handed over only once the transaction has ended without error.
  ANumeroPere = pere;
  if (ACorrespondances) *ACorrespondances = std::move(correspondances);
}

void TServiceCours::RegrouperSimpleOuFilsDansPere(std::span<const uint32_t> ATableauCours, uint32_t& ANumeroPere) {
  ANumeroPere = 0;
  if (AppelExterieur("RegrouperSimpleOuFilsDansPere")) {
    // Without a common parent the first course is made one, with a new
    // child.
    uint32_t commun = 0;
    // Run here only to learn whether a parent will have to be made, which also needs the right to
    // create. The verdict is not used, as RegrouperDansPere analyses again and refuses an
    // impossible gathering.
    AnalyserRegroupementCours(BaseXiKC(), ATableauCours, commun);
    ExigerDroitsRegroupement(ATableauCours, commun == 0);
  }
  RegrouperDansPere(ATableauCours, nullptr, ANumeroPere);
}

// --- lessons from cancellations

void TServiceCours::CopierProtectionsCours(uint32_t ASource, uint32_t ADestination) {
  TBaseXiKC* b = BaseXiKC();
  TypeCours source, destination;
  // A missing source means nothing to copy and is no error, whereas a missing destination raises
  // one.
  if (!b->XiCours()->LireArticle(ASource, source)) return;
  b->XiCours()->LireArticleExistant(ADestination, destination);
  // A child's protections are held by its parent.
  if (source.ParenteCours == P::CoursFils)
    if (const uint32_t pere = b->XiRelationParenteCours()->GetCoursPere(ASource); pere != 0) ASource = pere;
  TXiProtectionCours* protections = b->XiProtectionCours();
  for (uint32_t n : protections->GetProtectionsDeCours(ASource)) {
    const TypeAdministre a = protections->Donnees(n)->Administre;
    // The owner of the destination course needs no user protection on it.
    if (a.Genre == TypeGenreAdministre::User && a.NumeroAdministre == destination.Proprietaire) continue;
    // Caught one by one, so that a refusal does not stop the copies that follow.
    try {
      CreerProtection(ADestination, a.Genre, a.NumeroAdministre);
    } catch (const Exception&) {
      // A protection the course cannot take is left out.
    }
  }
}

// Makes the lesson, copies what it can from the cancellation and the cancelled course, then tries
// to gather the two. It returns the number of the course that holds the lesson at the end, or 0
// when the gathering keeps no trace of it. Both callers run it inside a transaction.
uint32_t TServiceCours::CreerCoursDepuisAnnulation(uint32_t ANumeroAnnulation, const TypeDomaine& ASemaines) {
  TBaseXiKC* b = BaseXiKC();
  TXiAnnulationCours* annulations = b->XiAnnulationCours();
  VerifierModificationArticle(*annulations, ANumeroAnnulation);
  TypeAnnulationCours a;
  annulations->LireArticleExistant(ANumeroAnnulation, a);
  TypeCours annule;
  // The cancelled course may be gone. Its values are then not used, and the lesson is built from
  // the cancellation alone.
  const bool existe = a.NumeroCours != 0 && b->XiCours()->LireArticle(a.NumeroCours, annule);
  const bool mobile = existe && annule.CoursMobile;

  std::vector<uint32_t> ressources;
  TDomaineDynArray domaines;
  for (const TypeCardinalDomaine& r :
       b->RequetesAnnulationCours()->GetRessourcesEtDomainesAnnulation(ANumeroAnnulation, ASemaines,
                                                                      TousGenresRessource())) {
    // For a mobile course, a resource it still has also brings the weeks it holds there, on top of
    // the cancelled ones.
    TypeDomaine semaines = r.Domaine;
    if (mobile && !b->XiRelationCours()->GetRelationsRessourceCours(a.NumeroCours, r.Numero).empty())
      semaines = semaines + DomaineRessourceDansCours(a.NumeroCours, r.Numero, 0);
    ressources.push_back(r.Numero);
    domaines.push_back(semaines);
  }

  const TypeDomaine verrouillees = b->ParametresTemps()->GetDomaineVerrouillage();
  // Cancelled weeks that were asked for and are not locked: cancelled 3 to 6, asked 4 to 8 and
  // locked 5 leave 4 and 6, so two lessons. When none is left, an error is raised before anything
  // is created.
  const TypeDomaine annulees = (a.DomaineAnnulation * ASemaines) - verrouillees;
  TypeDomaine domaineCours, potentiel;
  // A mobile lesson starts without fixed weeks and may also go on the potential weeks of the
  // cancelled course.
  if (mobile) {
    potentiel = annulees + annule.DomainePotentiel;
  } else {
    domaineCours = potentiel = annulees;
  }
  const int32_t seances = static_cast<int32_t>(annulees.NombreSemaines());
  if (seances == 0) LeverResultat<TResultatBaseAnnulationTraitementAvecErreur>();

  uint32_t c = 0;
  Creer(a.NumeroMatiere, a.Duree, ressources, domaines, existe && annule.Fractionnement != F::NonFractionnable,
        domaineCours, potentiel, seances, mobile, existe && annule.Fractionnement == F::Superposable, {}, c);

  // Each change fails on its own (the course keeps the default value).
  const auto essayer = [](auto&& changer) {
    try {
      changer();
    } catch (const Exception&) {
    }
  };
  const uint32_t tableau[] = {c};
  TCardinalDynArray dest;
  constexpr TypeOptionOperationTableau kContinuer = OOT_ContinuerSiErreur;
  essayer([&] { ModifierTypologieTableau(tableau, a.NumeroTypologie, DomainePlein, dest, kContinuer); });
  essayer([&] {
    ModifierPonderationAvantApportTableau(tableau, a.NumeroPonderationAvantApport, DomainePlein, dest, kContinuer);
  });
  essayer([&] {
    ModifierPonderationApresApportTableau(tableau, a.NumeroPonderationApresApport, DomainePlein, dest, kContinuer);
  });
  essayer([&] { ModifierPonderationT2Tableau(tableau, a.NumeroPonderationT2, DomainePlein, dest, kContinuer); });
  essayer([&] { ModifierSiteTableau(tableau, a.NumeroSite, DomainePlein, dest, kContinuer); });
  // Without the cancelled course there is nothing more to copy and nothing to gather with.
  if (!existe) return c;

  essayer([&] { ModifierMemoTableau(tableau, annule.Memo, DomainePlein, dest, kContinuer); });
  essayer([&] { ModifierAppelOblig(c, annule.AppelOblig); });
  // Comes before the gathering, which removes the protections of a simple course that becomes a
  // child. The copies matter when the lesson stays on its own.
  if (AdministreServeurCourant()) {
    essayer([&] { ModifierProtection(c, annule.Protection, annule.Proprietaire); });
    CopierProtectionsCours(a.NumeroCours, c);
  }
  try {
    std::map<uint32_t, uint32_t> correspondances;
    uint32_t pere = 0;
    const uint32_t deux[] = {a.NumeroCours, c};
    RegrouperDansPere(deux, &correspondances, pere);
    const TypeCours* p = b->XiCours()->Donnees(pere);
    // Compaction may reduce the family to one simple course, which then holds the lesson.
    // Otherwise the map tells which child the lesson has become.
    if (p && p->ParenteCours == P::CoursSimple) {
      c = pere;
    } else {
      const auto it = correspondances.find(c);
      c = it != correspondances.end() ? it->second : 0;
    }
  } catch (const Exception&) {
    // Not gathered: the lesson stays a course of its own.
  }
  return c;
}

Intf<IResultat> TServiceCours::CreerAPartirAnnulationSeanceRattrapage(uint32_t ANumeroAnnulationCours,
                                                                      const TypeDomaine& ADomaineCreation,
                                                                      uint32_t& ANumeroCours) {
  Intf<INotifieurDebutFinOperationCours> operation =
      OuvrirOperation(TypeOperationUtilisateur::TO_CoursSeanceRattrapper);
  ANumeroCours = 0;
  if (!PeutCreerLesCours()) LeverResultat<TResultatBaseDroitsInsuffisants>();
  uint32_t c = 0;
  // The cancellation itself is left in place, unlike when the lesson is restored.
  ExecuterEnTransaction([&] { c = CreerCoursDepuisAnnulation(ANumeroAnnulationCours, ADomaineCreation); });
  ANumeroCours = c;
  return nullptr;
}

Intf<IResultat> TServiceCours::CreerAPartirAnnulationRetablirSeance(uint32_t ANumeroAnnulationCours,
                                                                    const TypeDomaine& ADomaineCreation,
                                                                    TypeEtatCours AEtat, bool APlacementSurJourFerie,
                                                                    bool ALeVerrouillageEstActif,
                                                                    uint32_t& ANumeroCours) {
  Intf<INotifieurDebutFinOperationCours> operation =
      OuvrirOperation(TypeOperationUtilisateur::TO_CoursRetablirSeance);
  ANumeroCours = 0;
  if (!PeutCreerLesCours()) LeverResultat<TResultatBaseDroitsInsuffisants>();
  TBaseXiKC* b = BaseXiKC();
  uint32_t place = 0;
  ExecuterEnTransaction([&] {
    TypeAnnulationCours a;
    b->XiAnnulationCours()->LireArticleExistant(ANumeroAnnulationCours, a);
    TypeCours annule;
    // Takes the state of the cancelled course, or AEtat when that course is gone. It is read
    // before the lesson is made, because the gathering done there can change or merge that course.
    const E etat = a.NumeroCours != 0 && b->XiCours()->LireArticle(a.NumeroCours, annule) ? annule.Etat : AEtat;
    const uint32_t nouveau = CreerCoursDepuisAnnulation(ANumeroAnnulationCours, ADomaineCreation);
    uint32_t hors = 0;
    // Puts the lesson back at the cancelled place, on the cancelled weeks that were asked for. The
    // number returned to the caller is the one received in place, not nouveau.
    ModifierPlace(nouveau, place, hors, a.Place, etat, a.DomaineAnnulation * ADomaineCreation, false, false,
                  APlacementSurJourFerie, ALeVerrouillageEstActif, ADomaineCreation, DomaineVide, false);
    // Comes last because making the lesson reads the cancellation. It shares the transaction with
    // the creation and the placing, and concerns only the weeks asked for.
    ServiceDeBaseRequis<IServiceAnnulationCours>(b, "IServiceAnnulationCours")
        ->Supprimer(ANumeroAnnulationCours, ADomaineCreation);
  });
  ANumeroCours = place;
  return nullptr;
}

}  // namespace kc
