/*
 * Keeps three tables that tie users and user groups to courses, course models and resources, and
 * checks whether a set of courses can be merged into one family. Each table declares its indexes
 * in its constructor and answers its queries through them, so the fields of an index decide which
 * lookups it can serve. The merge check uses the course table only: it takes the users and groups
 * of the first course as a reference and compares the other courses with them. It gathers problems
 * in a set rather than stopping at the first difference, so its result must be read together with
 * that set.
 */
#include "model/Protections.h"

namespace kc {

using GA = TypeGenreAdministre;

// --- protected courses

TXiProtectionCours_Base::TXiProtectionCours_Base(TXiCopieGroupeUtilisateur* groupes, TXiCopieUtilisateur* copies,
                                                 TXiCours* cours)
    : FGroupes(groupes), FCopies(copies), FCours(cours) {
  // Unique over the course and the whole Administre: one user or group protects a given course at
  // most once.
  FIndexCoursAdministre = DeclarerIndex(true, {"NumeroCours", "Administre"});
  FIndexGenreNumero = DeclarerIndex(false, {"Administre.Genre", "Administre.NumeroAdministre"});
  FIndexCours = DeclarerIndex(false, {"NumeroCours"});
  FIndexAdministre = DeclarerIndex(false, {"Administre"});
  FIndexCoursGenre = DeclarerIndex(false, {"NumeroCours", "Administre.Genre"});
}

void TXiProtectionCours_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroCours", FCours, false);
  DeclarerReferencementAdministre("Administre", false);
}

std::vector<uint32_t> TXiProtectionCours_Base::GetProtectionsDeCours(uint32_t cours) {
  // Reads the index on course and kind through its leading field, NumeroCours, so one index serves
  // this query and the one by kind.
  return FIndexCoursGenre->ListeNumerosDe(&TypeProtectionCours::NumeroCours, cours);
}

std::vector<uint32_t> TXiProtectionCours_Base::GetProtectionsDeAdministre(const TypeAdministre& administre) {
  return FIndexAdministre->ListeNumerosDe(&TypeProtectionCours::Administre, administre);
}

std::vector<uint32_t> TXiProtectionCours_Base::GetProtectionsDeCoursSelonGenre(uint32_t cours, GA genre) {
  // The key needs only NumeroCours and Administre.Genre, the two fields of this index; the zeros
  // for Ident and NumeroAdministre take no part in the search.
  return FIndexCoursGenre->ListeNumeros(TypeProtectionCours{0, cours, {genre, 0}}, 2);
}

std::vector<uint32_t> TXiProtectionCours_Base::GetUtilisateursDeCours(uint32_t cours) {
  // The set orders the numbers and drops repeats, so two courses with the same users give equal
  // vectors. VerifierFusionCours relies on this when it compares them with !=.
  TypeEnsembleCardinal r;
  for (uint32_t n : GetProtectionsDeCoursSelonGenre(cours, GA::User)) r.Add(Donnees(n)->Administre.NumeroAdministre);
  return r.Items();
}

std::vector<uint32_t> TXiProtectionCours_Base::GetGroupesDeCours(uint32_t cours) {
  TypeEnsembleCardinal r;
  for (uint32_t n : GetProtectionsDeCoursSelonGenre(cours, GA::Grp)) r.Add(Donnees(n)->Administre.NumeroAdministre);
  return r.Items();
}

// --- protected course models

TXiProtectionModeleCours_Base::TXiProtectionModeleCours_Base(TXiCopieGroupeUtilisateur* groupes,
                                                             TXiCopieUtilisateur* copies, TXiModeleCours* modeles)
    : FGroupes(groupes), FCopies(copies), FModeles(modeles) {
  FIndexModeleAdministre = DeclarerIndex(true, {"NumeroModeleCours", "Administre"});
  FIndexGenreNumero = DeclarerIndex(false, {"Administre.Genre", "Administre.NumeroAdministre"});
  FIndexModele = DeclarerIndex(false, {"NumeroModeleCours"});
  FIndexAdministre = DeclarerIndex(false, {"Administre"});
}

void TXiProtectionModeleCours_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroModeleCours", FModeles, false);
  DeclarerReferencementAdministre("Administre", false);
}

uint32_t TXiProtectionModeleCours_Base::GetProtection(uint32_t modele, const TypeAdministre& administre) {
  // Ident is not a field of this index, so its 0 in the key has no effect; the model and
  // Administre together match one row at most.
  return FIndexModeleAdministre->ChercherNumero(TypeProtectionModeleCours{0, modele, administre});
}

std::vector<uint32_t> TXiProtectionModeleCours_Base::GetProtectionsDeModele(uint32_t modele) {
  return FIndexModele->ListeNumerosDe(&TypeProtectionModeleCours::NumeroModeleCours, modele);
}

// --- protected resources

TXiProtectionRessource_Base::TXiProtectionRessource_Base(TXiCopieGroupeUtilisateur* groupes,
                                                         TXiCopieUtilisateur* copies, TXiRessource* ressources)
    : FGroupes(groupes), FCopies(copies), FRessources(ressources) {
  // The kind of resource is part of the unique key, so the same NumeroRessource under two kinds
  // makes two distinct rows.
  FIndexGenreRessourceAdministre = DeclarerIndex(true, {"GenreRessource", "NumeroRessource", "Administre"});
  FIndexGenreNumero = DeclarerIndex(false, {"Administre.Genre", "Administre.NumeroAdministre"});
  FIndexRessource = DeclarerIndex(false, {"NumeroRessource"});
  FIndexGenreRessource = DeclarerIndex(false, {"GenreRessource", "NumeroRessource"});
  FIndexAdministre = DeclarerIndex(false, {"Administre"});
}

void TXiProtectionRessource_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroRessource", FRessources, false);
  DeclarerReferencementAdministre("Administre", false);
}

std::vector<uint32_t> TXiProtectionRessource_Base::GetProtectionsDeAdministre(const TypeAdministre& administre) {
  return FIndexAdministre->ListeNumerosDe(&TypeProtectionRessource::Administre, administre);
}

// --- the merge check

std::unique_ptr<TVoeuxEtIndispoCours> TRequetesCoursProtectionDemande::GrilleVoeux(uint32_t cours) {
  // Each call fills a new grid for a single course over the full domain, and the caller owns it.
  // The reference grid therefore stays intact while the other courses are compared with it.
  auto grille = std::make_unique<TVoeuxEtIndispoCours>(FTemps, FDisponibilites, FRequetesCours);
  const uint32_t un[] = {cours};
  grille->RemplirVoeuxIndispoCours(un, DomainePlein);
  return grille;
}

uint32_t TRequetesCoursProtectionDemande::VerifierFusionCours(TypeEnsembleCardinal& cours,
                                                              TypeProblemesFusionCours& problemes) {
  using P = TypeProblemeFusionCours;
  // The request is copied out first because the same set is emptied and refilled with the children
  // and simple courses to examine; the caller gets the set back changed.
  const std::vector<uint32_t> demandes = cours.Items();
  cours.Clear();
  cours.AddNotSorted(FRequetesCours->FiltrerCoursSelonParente(
      demandes, TypeEnsembleParentesCours{TypeParenteCours::CoursFils, TypeParenteCours::CoursSimple}, true));
  // Set in advance so that both early returns below report invalid courses; it is reset once the
  // first course has been read.
  problemes = TypeProblemesFusionCours{P::pfc_CoursInvalides};
  if (cours.Count() < 2) return 0;
  const uint32_t premier = cours[0];
  TypeCours f;
  if (!FCours->LireArticle(premier, f)) return 0;
  const std::vector<uint32_t> utilisateursF = FProtections->GetUtilisateursDeCours(premier);
  const std::vector<uint32_t> groupesF = FProtections->GetGroupesDeCours(premier);
  const std::unique_ptr<TVoeuxEtIndispoCours> voeuxF = GrilleVoeux(premier);
  problemes = TypeProblemesFusionCours();

  uint32_t famille = 0;
  bool familleVue = false;
  bool coursSimpleVu = false;
  TypeDomaine semaines, potentielles;
  int64_t semainesVoulues = 0;
  // The first course goes through the loop too: its weeks, family and oral examinations count like
  // those of the others.
  for (uint32_t n : cours) {
    TypeCours c;
    // An unreadable or local course is reported and then skipped, so it adds nothing to the weeks,
    // the family or the search for a simple course.
    if (!FCours->LireArticle(n, c) || c.Persistance == TypePersistance::epLocale) {
      problemes.Inclure(P::pfc_CoursInvalides);
      continue;
    }
    // A child is compared through its parent's record.
    TypeCours compare = c;
    // The family is named by the parent's number for a child, and by the course's own number
    // otherwise. Simple courses have no say in it.
    if (c.ParenteCours != TypeParenteCours::CoursSimple) {
      uint32_t sienne = n;
      if (FCours->EstCoursFils(n)) {
        sienne = FParentes->GetCoursPere(n);
        FCours->LireArticle(sienne, compare);
      }
      // A separate flag marks the first family met, so that a number of 0 would still be compared
      // with the later ones.
      if (!familleVue) {
        famille = sienne;
        familleVue = true;
      } else if (sienne != famille) {
        problemes.Inclure(P::pfc_FamillesDifferentes);
      }
    }
    if (!FOraux->GetOrauxDesCours({n}).empty()) problemes.Inclure(P::pfc_Oraux);
    if (compare.CoursMobile != f.CoursMobile || compare.Fractionnement != f.Fractionnement)
      problemes.Inclure(P::pfc_MobiliteFractionnement);
    if (compare.NumeroRegroupement != f.NumeroRegroupement) problemes.Inclure(P::pfc_Regroupement);
    if (compare.Proprietaire != f.Proprietaire) problemes.Inclure(P::pfc_Proprietaire);
    // The Protection value comes from the compared record, which is the parent's for a child, but
    // the users and groups are those attached to the course itself.
    if (compare.Protection != f.Protection || FProtections->GetUtilisateursDeCours(n) != utilisateursF ||
        FProtections->GetGroupesDeCours(n) != groupesF)
      problemes.Inclure(P::pfc_Protection);
    if (compare.StatusExportationCarnelis != f.StatusExportationCarnelis) problemes.Inclure(P::pfc_StatusExportation);
    // When the first course is Superposable, neither overlapping weeks nor missing potential weeks
    // are looked for.
    if (f.Fractionnement != TypeGenreFractionnement::Superposable) {
      // The test must come before the union, or the course would overlap itself. With weeks 1 to 3
      // already gathered, a course on weeks 3 and 4 is reported because of week 3.
      if (!c.DomaineCours.EstDisjoint(semaines)) problemes.Inclure(P::pfc_SemainesSeChevauchent);
      semaines.AjouterDomaine(c.DomaineCours);
      if (f.CoursMobile) {
        potentielles.AjouterDomaine(c.DomainePotentiel);
        // Compares all potential weeks so far with all wanted weeks so far, this course included.
        // Two courses that may both use weeks 1 to 4 and want 3 and 2 weeks pass at the first (4
        // against 3) and fail at the second (4 against 5). The test runs at each step, so weeks
        // brought by a later course do not make up for an earlier shortage.
        if (potentielles.NombreSemaines() < semainesVoulues + c.NombreSemaines)
          problemes.Inclure(P::pfc_SemainesPotentiellesInsuffisantes);
      }
      semainesVoulues += c.NombreSemaines;
    }
    if (!GrilleVoeux(n)->IdentiqueA(*voeuxF)) problemes.Inclure(P::pfc_VoeuxIndispo);
    if (c.ParenteCours == TypeParenteCours::CoursSimple) coursSimpleVu = true;
  }
  if (!coursSimpleVu) problemes.Inclure(P::pfc_AucunCoursSimple);
  // Success is the set holding pfc_Aucun alone, not an empty set, so callers must not test for
  // emptiness.
  if (problemes.Vide()) problemes.Inclure(P::pfc_Aucun);
  // Stays 0 when only simple courses were seen. When families differ it is the first one met, so a
  // nonzero answer does not by itself mean that the merge is possible.
  return famille;
}

}  // namespace kc
