/*
 * Answers questions about resources by asking a table's index for record numbers and then reading
 * those records. The first queries cover teachers' diplomas, TD and options by partition, and the
 * subjects and publics of a resource's courses; others turn limits into text. Results that could
 * repeat are gathered in a set and come out sorted. The last part decides whether the number of
 * rooms of a room may change: EtatModificationNombreSalles runs its checks in a fixed order over
 * the helpers above it and answers with a code.
 */
#include "placement/RequetesRessourcesSalles.h"

#include <algorithm>
#include <map>
#include <set>

#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/Duree.h"
#include "model/ListesReference.h"
#include "model/ParametresTemps.h"
#include "model/Partitions.h"
#include "model/Personnels.h"
#include "model/Professeurs.h"
#include "model/RelationsCours.h"
#include "model/RequetesMatieres.h"
#include "model/RequetesRessources.h"
#include "model/Ressources.h"
#include "placement/CoursDeRessource.h"

namespace kc {

namespace {

// The set has already removed duplicates and ordered the numbers, so the copy is an ascending
// list.
std::vector<uint32_t> Trier(std::set<uint32_t> s) { return {s.begin(), s.end()}; }

// The relations of the resource to courses, by (resource, course).
std::vector<uint32_t> RelationsDeRessource(TBaseXiKC* base, uint32_t ressource) {
  return base->XiRelationCours()->FIndexRessourceCours->ListeNumerosDe(&TypeRelationCours::NumeroRessource,
                                                                      ressource);
}

// The relations of the course to resources, by (course, resource, order).
std::vector<uint32_t> RelationsDuCours(TBaseXiKC* base, uint32_t cours) {
  return base->XiRelationCours()->FIndexCoursRessourceOrdre->ListeNumerosDe(&TypeRelationCours::NumeroCours, cours);
}


// The member pointer picks the limit to format, which lets the daily and weekly texts share this
// code. The result is emptied first, so an unknown resource or a limit of 0 leaves an empty text
// rather than the caller's old one.
void StrLimiteRessource(TBaseXiKC* base, uint32_t ressource, int32_t TypeRessource_Base::*limite, bool avecDiese,
                        std::string& resultat, const std::string& separateur) {
  resultat.clear();
  const TypeRessource* r = base->XiRessource()->Donnees(ressource);
  if (!r || r->*limite == 0) return;
  const int32_t placesParHeure = base->ParametresTemps()->GetPlacesParHeure();
  // Places that last over an hour give no hour count.
  if (placesParHeure <= 0) return;
  // The limit counts places, and the formatter receives seconds. With 4 places per hour, a limit
  // of 7 gives 7 * 3600 / 4 = 6300 seconds, or 1 h 45. Multiplying before dividing keeps the part
  // of an hour, and the 64-bit product cannot overflow.
  resultat = TCustomTime::FormaterHeure(int64_t{r->*limite} * 3600 / placesParHeure, TCustomTime::FH_HeuresMinutes,
                                        separateur.empty() ? "h" : separateur, avecDiese ? "#0" : "0", "00", "");
}

}  // namespace

// A negative count gives an empty table instead of a huge size after the cast.
TTableauDomaine::TTableauDomaine(int32_t ANombreIndices)
    : FTabDomaines(static_cast<size_t>(std::max(ANombreIndices, 0))) {}

void TTableauDomaine::Initialiser(const TypeDomaine& AValeurInitiale) {
  std::fill(FTabDomaines.begin(), FTabDomaines.end(), AValeurInitiale);
}

// --- teachers and diplomas

std::vector<uint32_t> TRelationProfesseurDiplome::ListeDiplome(TBaseXiKC* ABaseXi, uint32_t ANumeroProfesseur) {
  TXiRelationProfesseurDiplome* t = ABaseXi->XiRelationProfesseurDiplome();
  std::set<uint32_t> r;
  for (uint32_t n :
       t->FIndexProfesseurDiplome->ListeNumerosDe(&TypeRelationProfesseurDiplome::NumeroProfesseur, ANumeroProfesseur))
    r.insert(t->Donnees(n)->NumeroDiplome);
  return Trier(std::move(r));
}

std::vector<uint32_t> TRelationProfesseurDiplome::ListeProfesseur(TBaseXiKC* ABaseXi, uint32_t ANumeroDiplome) {
  TXiRelationProfesseurDiplome* t = ABaseXi->XiRelationProfesseurDiplome();
  std::set<uint32_t> r;
  for (uint32_t n : t->FIndexDiplome->ListeNumerosDe(&TypeRelationProfesseurDiplome::NumeroDiplome, ANumeroDiplome))
    r.insert(t->Donnees(n)->NumeroProfesseur);
  return Trier(std::move(r));
}

// The number of the relation joining the two, found by the full key; 0 when there is none.
uint32_t TRelationProfesseurDiplome::GetNumeroRelationProfesseurDiplome(TBaseXiKC* ABaseXi, uint32_t ANumeroProfesseur,
                                                                        uint32_t ANumeroDiplome) {
  TypeRelationProfesseurDiplome cle;
  cle.NumeroProfesseur = ANumeroProfesseur;
  cle.NumeroDiplome = ANumeroDiplome;
  return ABaseXi->XiRelationProfesseurDiplome()->FIndexProfesseurDiplome->ChercherNumero(cle);
}

// --- TD, options, partitions

uint32_t TPartie::NumeroPartieDeCodeNomEtNoPartition(TBaseXiKC* ABaseXi, TypeGenreRessource AGenre,
                                                     const std::string& ACode, const std::string& ANom,
                                                     uint32_t ANoPartition) {
  TXiRessource* ressources = ABaseXi->XiRessource();
  TXiRelationRessourcePartition* parties = ABaseXi->XiRelationRessourcePartition();
  TypeRessource cle;
  cle.Genre = AGenre;
  cle.Code = ACode;
  cle.Nom = ANom;
  // Parts of different partitions may share genre, code and name, so each match is checked against
  // its partition. The first one that fits is returned, and 0 means that none does.
  for (uint32_t n : ressources->FIndexGenreCodeNom->ListeNumeros(cle, 3)) {
    TypeRelationRessourcePartition rel;
    rel.NumeroRessource = n;
    const uint32_t relation = parties->FIndexRessource->ChercherNumero(rel);
    if (relation != 0 && parties->Donnees(relation)->NumeroPartition == ANoPartition) return n;
  }
  return 0;
}

uint32_t TTD::NumeroTDDeCodeNomEtNoPartition(TBaseXiKC* ABaseXi, const std::string& ACode, const std::string& ANom,
                                             uint32_t ANoPartition) {
  return TPartie::NumeroPartieDeCodeNomEtNoPartition(ABaseXi, TypeGenreRessource::TD, ACode, ANom, ANoPartition);
}

uint32_t TOption::NumeroOptionDeCodeNomEtNoClasse(TBaseXiKC* ABaseXi, const std::string& ACode,
                                                  const std::string& ANom, uint32_t ANoClasse) {
  // A class's options hang from its unnamed partition, so the class is first turned into that
  // partition's number and the search is then the same as for a TD.
  return TPartie::NumeroPartieDeCodeNomEtNoPartition(ABaseXi, TypeGenreRessource::Option, ACode, ANom,
                                                     PartitionOptionsDeClasse(ABaseXi, ANoClasse));
}

// The first partition of the class without a name, the one that carries its options; 0 when the
// class has none. PartitionsNommeesDeClasse returns the complement.
uint32_t PartitionOptionsDeClasse(TBaseXiKC* ABaseXi, uint32_t ANumeroClasse) {
  TXiPartition* partitions = ABaseXi->XiPartition();
  for (uint32_t n : partitions->FIndexClasseNom->ListeNumerosDe(&TypePartition::NumeroClasse, ANumeroClasse))
    if (partitions->Donnees(n)->Nom.empty()) return n;
  return 0;
}

std::vector<uint32_t> PartitionsNommeesDeClasse(TBaseXiKC* ABaseXi, uint32_t ANumeroClasse) {
  TXiPartition* partitions = ABaseXi->XiPartition();
  std::vector<uint32_t> r;
  for (uint32_t n : partitions->FIndexClasseNom->ListeNumerosDe(&TypePartition::NumeroClasse, ANumeroClasse))
    if (!partitions->Donnees(n)->Nom.empty()) r.push_back(n);
  return r;
}

std::vector<uint32_t> NumerosRessourcesDeGenreEtCode(TBaseXiKC* ABaseXi, TypeGenreRessource AGenre,
                                                     const std::string& ACode) {
  TXiRessource* ressources = ABaseXi->XiRessource();
  TypeRessource cle;
  cle.Genre = AGenre;
  cle.Code = ACode;
  std::vector<uint32_t> r;
  for (uint32_t n : ressources->FIndexGenreCode->ListeNumeros(cle, 2)) {
    const TypeRessource* x = ressources->Donnees(n);
    // The index narrows the search; this test then keeps only codes that are equal character for
    // character, whatever equality the index applies.
    if (x->Genre == AGenre && x->Code == ACode) r.push_back(n);
  }
  return r;
}

// --- courses of a resource

std::vector<uint32_t> MatieresDesCoursDeRessource(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource) {
  std::set<uint32_t> r;
  for (uint32_t c : ListeCoursDeRessourceNumero(ABaseXi, ANumeroRessource, false, true, TypeDomaine())) {
    const TypeCours* cours = ABaseXi->XiCours()->Donnees(c);
    // Parent courses are left out, so their subject appears only if another course of the resource
    // has it too.
    if (cours && cours->ParenteCours != TypeParenteCours::CoursPere) r.insert(cours->NumeroMatiere);
  }
  return Trier(std::move(r));
}

// Goes from the resource to its courses, then from each course back to its resources, keeping
// classes, TD and options. The starting resource can be in the result when it has one of these
// genres. Unlike the subjects above, parent courses are not filtered out here.
std::vector<uint32_t> PublicsDesCoursDeRessource(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource) {
  std::set<uint32_t> r;
  TXiRessource* ressources = ABaseXi->XiRessource();
  for (uint32_t c : ListeCoursDeRessourceNumero(ABaseXi, ANumeroRessource, false, true, TypeDomaine()))
    for (uint32_t rel : RelationsDuCours(ABaseXi, c)) {
      const uint32_t n = ABaseXi->XiRelationCours()->Donnees(rel)->NumeroRessource;
      const TypeRessource* x = ressources->Donnees(n);
      if (x && (x->Genre == TypeGenreRessource::Classe || x->Genre == TypeGenreRessource::TD ||
                x->Genre == TypeGenreRessource::Option))
        r.insert(n);
    }
  return Trier(std::move(r));
}

bool ExisteMatierePersoDeRessource(TBaseXiKC* ABaseXi, uint32_t ANumeroMatierePerso, uint32_t ANumeroRessource) {
  const TypeRessource* r = ABaseXi->XiRessource()->Donnees(ANumeroRessource);
  if (!r) return false;
  TypeRelationRessourceMatiere cle;
  cle.NumeroMatierePerso = ANumeroMatierePerso;
  // The genre is part of the index key, which is why the resource has to be read first; an unknown
  // resource has no genre to search with and gives false.
  cle.GenreRessource = r->Genre;
  cle.NumeroRessource = ANumeroRessource;
  return ABaseXi->XiRelationRessourceMatiere()->FIndexPersoGenreRessource->ChercherNumero(cle) != 0;
}

// --- texts

void StrMaxHeuresJourRessource(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource, bool AAvecDiese,
                               std::string& AResultat, const std::string& ASeparateur) {
  StrLimiteRessource(ABaseXi, ANumeroRessource, &TypeRessource_Base::MaxHeuresJour, AAvecDiese, AResultat,
                     ASeparateur);
}

void StrMaxHeuresHebdoRessource(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource, bool AAvecDiese,
                                std::string& AResultat, const std::string& ASeparateur) {
  StrLimiteRessource(ABaseXi, ANumeroRessource, &TypeRessource_Base::MaxHeuresHebdo, AAvecDiese, AResultat,
                     ASeparateur);
}

void StrQuotiteServiceRessource(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource, const std::string& ASeparateur,
                                std::string& AResultat) {
  AResultat.clear();
  const TypeRessource* r = ABaseXi->XiRessource()->Donnees(ANumeroRessource);
  if (!r || r->QuotiteService == 0) return;
  // The value is scaled by 60 to reach the seconds that the formatter takes: 90 becomes 5400, an
  // hour and a half.
  AResultat = TCustomTime::FormaterHeure(int64_t{r->QuotiteService} * 60, TCustomTime::FH_HeuresMinutes,
                                         ASeparateur.empty() ? "." : ASeparateur, "", "", "");
}

// Follows the country number of the resource's address; an unknown resource or country gives an
// empty text.
std::string StrPaysRessource(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource) {
  const TypeRessource* r = ABaseXi->XiRessource()->Donnees(ANumeroRessource);
  if (!r) return {};
  const TypePays* pays = ABaseXi->XiPays()->Donnees(r->Adresse.NumeroPays);
  return pays ? pays->Nom : std::string();
}

std::string StrCalendrierRessource(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource) {
  TypeRessource r;
  ABaseXi->XiRessource()->LireArticleExistant(ANumeroRessource, r);
  TypeCalendrier c;
  ABaseXi->XiCalendrier()->LireArticleExistant(r.NumeroCalendrier, c);
  return c.Libelle;
}

// --- room groups

int32_t NombreSallesDuGroupe(TBaseXiKC* ABaseXi, uint32_t ANumeroGroupe) {
  TXiRelationRessources* relations = ABaseXi->XiRelationRessources();
  TypeRelationRessources cle;
  cle.GenreRessource1 = TypeGenreRessource::Salle;
  cle.NumeroRessource1 = ANumeroGroupe;
  cle.GenreRessource2 = TypeGenreRessource::Salle;
  int32_t n = 0;
  // A group and its rooms share the same genre, so a relation of the group with itself would match
  // the key too; it is not counted.
  for (uint32_t numero : relations->FIndexGenre1Numero1Genre2Numero2->ListeNumeros(cle, 3))
    if (relations->Donnees(numero)->NumeroRessource2 != ANumeroGroupe) ++n;
  return n;
}

namespace {

// The largest number of relations of one course with the group covering
// one week.
int32_t UtilisationsParSemaine(TBaseXiKC* base, uint32_t groupe) {
  std::map<uint32_t, std::array<int32_t, 52>> parCours;
  int32_t maximum = 0;
  for (uint32_t n : RelationsDeRessource(base, groupe)) {
    const TypeRelationCours* rel = base->XiRelationCours()->Donnees(n);
    if (!base->XiCours()->ArticleExiste(rel->NumeroCours)) continue;
    // The counters of a course start at zero when it is first met and are shared by its later
    // relations. If one relation covers weeks 3 to 10 and another of the same course weeks 8 to
    // 12, weeks 8 to 10 reach 2 and the answer is at least 2. Relations of different courses are
    // not added together.
    auto& semaines = parCours.try_emplace(rel->NumeroCours).first->second;
    for (int32_t w = 1; w <= 52; ++w)
      if (rel->DomaineRelation.Contient(w)) maximum = std::max(maximum, ++semaines[static_cast<size_t>(w - 1)]);
  }
  return maximum;
}

// Two placed courses (parents left out) of the group at one place in a
// common week.
bool PlacePartagee(TBaseXiKC* base, uint32_t groupe) {
  const int32_t placesParSemaine = base->ParametresTemps()->GetPlacesParSemaine();
  // One set of weeks per place of the week, holding the weeks already taken there by the relations
  // walked so far.
  TTableauDomaine places(placesParSemaine);
  for (uint32_t n : RelationsDeRessource(base, groupe)) {
    const TypeRelationCours* rel = base->XiRelationCours()->Donnees(n);
    const TypeCours* c = base->XiCours()->Donnees(rel->NumeroCours);
    if (!c || c->ParenteCours == TypeParenteCours::CoursPere || !EstEtatPlace(c->Etat)) continue;
    // Only weeks in which both the course and its relation with the group run can clash.
    const TypeDomaine semaines = c->DomaineCours * rel->DomaineRelation;
    if (semaines.EstVide()) continue;
    // A course at place 10 lasting 4 takes places 10 to 13. Both ends are clipped to the week so
    // that the table is not read outside its bounds.
    for (int32_t p = std::max(c->Place, 0); p < c->Place + c->Duree && p < placesParSemaine; ++p) {
      // The test comes before the weeks are added, otherwise a relation would clash with itself.
      // Two relations of one course in a common week would also count as a clash; the caller rules
      // this out by calling only when UtilisationsParSemaine gives 1.
      if (!(places.GetDomaine(p) * semaines).EstVide()) return true;
      places.SetDomaine(p, places.GetDomaine(p) + semaines);
    }
  }
  return false;
}

// The rooms the group needs: its member rooms, the most room relations one
// of its courses holds on the group or its rooms, its peak of courses at one
// place.
int32_t SallesNecessaires(TBaseXiKC* base, uint32_t groupe) {
  const std::vector<uint32_t> membres = base->RequetesSalles()->GetSallesDuGroupe(groupe);
  int32_t besoin = static_cast<int32_t>(membres.size());
  std::set<uint32_t> salles(membres.begin(), membres.end());
  // A course may be tied to the group itself as well as to its rooms, and both kinds of relation
  // ask for a room.
  salles.insert(groupe);
  std::set<uint32_t> vus;
  for (uint32_t n : RelationsDeRessource(base, groupe)) {
    const uint32_t cours = base->XiRelationCours()->Donnees(n)->NumeroCours;
    const TypeCours* c = base->XiCours()->Donnees(cours);
    // A course with several relations to the group comes up several times in this walk; it is
    // counted once, since the inner loop already takes in its relations as a whole. Two relations
    // on the group and one on a member room make 3.
    if (!c || c->ParenteCours == TypeParenteCours::CoursPere || !vus.insert(cours).second) continue;
    int32_t relations = 0;
    for (uint32_t rel : RelationsDuCours(base, cours))
      if (salles.count(base->XiRelationCours()->Donnees(rel)->NumeroRessource)) ++relations;
    besoin = std::max(besoin, relations);
  }
  const int32_t dernierePlace = base->ParametresTemps()->GetPlacesParSemaine() - 1;
  // The needs are alternatives, not a sum: 2 member rooms, a course with 3 relations and a peak of
  // 4 give 4. Places are numbered from 0, hence the last place one below the count.
  return std::max(besoin, PicOccupationRessource(base, groupe, dernierePlace));
}

}  // namespace

// Changes no record and answers with a code. 0 means nothing to change, 1 a single room becoming a
// group, 2 a larger group, 3 a smaller group, 4 a group becoming a single room. The others name an
// obstacle: 5 the room already belongs to a group, 6 not a room, 7 fewer rooms than needed, 8 a
// course using the group several times in a week, 9 courses sharing a place, 10 rooms tied to the
// group, 11 logisticians attached to the room.
int32_t EtatModificationNombreSalles(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource, int32_t ANombreSalles) {
  const TypeRessource* r = ABaseXi->XiRessource()->Donnees(ANumeroRessource);
  if (!r || r->Genre != TypeGenreRessource::Salle) return 6;
  const bool groupe = r->NombreSalles > 1;
  const int32_t actuel = r->NombreSalles;
  if (!groupe && ANombreSalles >= 2) {
    if (ABaseXi->RequetesSalles()->GetGroupeDeSalles(ANumeroRessource) != 0) return 5;
    if (!ABaseXi->XiRelationLogisticienSalle()->GetLogisticiensDeSalle(ANumeroRessource).empty()) return 11;
    return 1;
  }
  if (groupe && ANombreSalles > actuel) return 2;
  // Past this line the resource is a group and the number asked for is smaller than its present
  // one.
  if (!groupe || ANombreSalles == actuel) return 0;
  if (ANombreSalles < 2) {
    TXiRessource* ressources = ABaseXi->XiRessource();
    // The count of tied rooms works on the current resource, so the group is made current for that
    // call. The cursor is put back before the result is tested, so that the return below does not
    // leave it moved.
    ressources->Courant()->Sauver();
    ressources->Courant()->Acceder(ANumeroRessource);
    const int32_t liees = NombreSallesLieesRessourceCourante(ABaseXi);
    ressources->Courant()->Restaurer();
    if (liees >= 1) return 10;
    const int32_t utilisations = UtilisationsParSemaine(ABaseXi, ANumeroRessource);
    if (utilisations >= 2) return 8;
    // With no use in any week there is nothing to share, so the costlier walk over places runs
    // only for exactly 1.
    if (utilisations == 1 && PlacePartagee(ABaseXi, ANumeroRessource)) return 9;
    return 4;
  }
  // The number asked for is at least 2 here. For a group of 5 that needs 3 rooms, asking for 3
  // gives 3 and asking for 2 gives 7.
  return ANombreSalles < SallesNecessaires(ABaseXi, ANumeroRessource) ? 7 : 3;
}

}  // namespace kc
