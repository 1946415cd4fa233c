/*
 * Stores which subjects are tied to which resources and works out which subject a course shows to
 * a given viewer. A course or a cancellation is read first, its class, TD and option resources are
 * collected for the requested weeks, and GetMatierePourRessources then chooses among their
 * personalised subjects. For a student that choice depends on the membership queries, both to find
 * his groups and to settle a disagreement between them. The calendar and family queries at the end
 * are plain lookups that share no state with the rest.
 */
#include "model/RequetesMatieres.h"

#include "core/xi/Listes.h"
#include "model/ParcoursIndex.h"

namespace kc {

using G = TypeGenreRessource;

namespace {

// Must list the same genres as the set below: the set selects resources in the course queries, and
// this test is applied again to single resources.
bool EstGroupeAMatierePerso(G genre) { return genre == G::Classe || genre == G::TD || genre == G::Option; }

const TypeEnsembleGenresRessource kGroupesAMatierePerso{G::Classe, G::TD, G::Option};

}  // namespace

// --- subjects of resources

TXiRelationRessourceMatiere_Base::TXiRelationRessourceMatiere_Base(TXiMatiere* matieres, TXiRessource* ressources)
    : FMatieres(matieres), FRessources(ressources) {
  // Being unique on genre, resource and subject, this index lets GetRelation answer with a single
  // number. The others start with the field they are searched by, and FIndexRessource exists
  // because no other index starts with the resource.
  FIndexGenreRessourceMatiere = DeclarerIndex(true, {"GenreRessource", "NumeroRessource", "NumeroMatiere"});
  FIndexMatiereGenreRessource = DeclarerIndex(false, {"NumeroMatiere", "GenreRessource", "NumeroRessource"});
  FIndexGenreMatiere = DeclarerIndex(false, {"GenreRessource", "NumeroMatiere"});
  FIndexPersoGenreRessource = DeclarerIndex(false, {"NumeroMatierePerso", "GenreRessource", "NumeroRessource"});
  FIndexRessource = DeclarerIndex(false, {"NumeroRessource"});
}

void TXiRelationRessourceMatiere_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroMatiere", FMatieres, false);
  DeclarerReferencement("NumeroMatierePerso", FMatieres, true);
  DeclarerReferencement("NumeroRessource", FRessources, false);
}

uint32_t TXiRelationRessourceMatiere_Base::GetRelation(G genre, uint32_t ressource, uint32_t matiere) {
  // The key is filled by position, so it depends on the field order of
  // TypeRelationRessourceMatiere. The two zeros are Ident and NumeroMatierePerso, which are not in
  // this index. The genre must be the one stored in the relation, or nothing is found.
  return FIndexGenreRessourceMatiere->ChercherNumero(T{0, genre, ressource, matiere, 0});
}

std::vector<uint32_t> TXiRelationRessourceMatiere_Base::GetRelationsDeMatiere(uint32_t matiere) {
  return FIndexMatiereGenreRessource->ListeNumerosDe(&T::NumeroMatiere, matiere);
}

std::vector<uint32_t> TXiRelationRessourceMatiere_Base::GetRelationsDeRessource(uint32_t ressource) {
  return FIndexRessource->ListeNumerosDe(&T::NumeroRessource, ressource);
}

void TXiRelationRessourceMatiere::InitialiserArticle(TypeRelationRessourceMatiere& record) {
  TXiRelationRessourceMatiere_Base::InitialiserArticle(record);
  // Set after the base initialisation so that this genre is the one that remains.
  record.GenreRessource = G::Professeur;
}

// --- the subject a course shows

uint32_t TRequetesMatieres::GetMatierePersonnalisee(uint32_t ressource, uint32_t matiere, bool repli) {
  // A relation settles the answer even when it names no personalised subject. For subject 12 with
  // repli, a relation holding 0 gives 0, while no relation at all gives 12.
  const G genre = FRessources->GetGenre(ressource);
  if (EstGroupeAMatierePerso(genre))
    if (const uint32_t r = FRelations->GetRelation(genre, ressource, matiere))
      return FRelations->Donnees(r)->NumeroMatierePerso;
  return repli ? matiere : 0;
}

uint32_t TRequetesMatieres::GetMatiereDuCours(bool estEleve, uint32_t numero, uint32_t cours, TypeDomaine domaine) {
  TypeCours c;
  // An unknown course ends here with 0, before any resource is searched. The resource list built
  // next matters only for a student.
  if (!FCours->LireArticle(cours, c)) return 0;
  const std::vector<uint32_t> ressources =
      FRequetesCours->GetRessourcesDuCours(cours, domaine, kGroupesAMatierePerso, false);
  return GetMatierePourRessources(estEleve, numero, c.NumeroMatiere, ressources);
}

uint32_t TRequetesMatieres::GetMatiereDuCoursAnnule(bool estEleve, uint32_t numero, uint32_t annulation,
                                                    TypeDomaine domaine) {
  TypeAnnulationCours a;
  if (!FAnnulations->LireArticle(annulation, a)) return 0;
  const std::vector<uint32_t> ressources =
      FRequetesAnnulations->GetRessourcesAnnulation(annulation, domaine, kGroupesAMatierePerso);
  return GetMatierePourRessources(estEleve, numero, a.NumeroMatiere, ressources);
}

uint32_t TRequetesMatieres::GetMatierePourRessources(bool estEleve, uint32_t numero, uint32_t matiere,
                                                     std::span<const uint32_t> ressources) {
  if (!estEleve)
    return EstGroupeAMatierePerso(FRessources->GetGenre(numero)) ? GetMatierePersonnalisee(numero, matiere, true)
                                                                  : matiere;
  // 0 means no answer yet, so a leading group that yields 0 is passed over: for subject 12,
  // answers 0, 30, 30 give 30. A group without a relation answers 12 itself, and so disagrees with
  // a group answering 30.
  uint32_t retenue = 0;
  for (uint32_t r : ressources) {
    const TypeRessource* ressource = FRessources->Donnees(r);
    if (!ressource || !EstGroupeAMatierePerso(ressource->Genre)) continue;
    // Membership is tested over the full domain, not over the weeks used to collect the resources.
    if (!FRequetesEleves->EstEleveDeRessourceSurDomaine(numero, r, DomainePlein)) continue;
    const uint32_t perso = GetMatierePersonnalisee(r, matiere, true);
    if (retenue == 0) {
      retenue = perso;
    } else if (perso != retenue) {
      // The groups disagree: the student's main group decides.
      retenue = GetMatierePersonnalisee(FRequetesEleves->GetRessourcePrincipaleDeEleve(numero), matiere, true);
      break;
    }
  }
  return retenue != 0 ? retenue : matiere;
}

// --- calendars and families

int32_t TRequetesCalendrier::NombrePeriodes(uint32_t calendrier, bool toutes) {
  int32_t n = 0;
  // The calendar is matched inside the callback for each period it receives, not through an index
  // on the calendar.
  ParcourirTout(*FPeriodes, [&](const TypePeriode& p, uint32_t) {
    if (p.NumeroCalendrier == calendrier && (toutes || !p.Domaine.EstVide())) ++n;
    return true;
  });
  return n;
}

std::vector<uint32_t> TRequetesCalendrier::GetPeriodesDuCalendrier(uint32_t calendrier) {
  TypeEnsembleCardinal r;
  ParcourirTout(*FPeriodes, [&](const TypePeriode& p, uint32_t numero) {
    if (p.NumeroCalendrier == calendrier) r.Add(numero);
    return true;
  });
  return r.Items();
}

uint32_t TRequetesFamille::GetFamilleDeSousFamille(uint32_t sousFamille) {
  // The record pointer is null when the sub-family does not exist, so it is tested before its
  // family is read.
  const TypeSousFamille* s = FSousFamilles->Donnees(sousFamille);
  return s ? s->NumeroFamille : 0;
}

}  // namespace kc
