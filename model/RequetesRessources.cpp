/*
 * Follows the links between resources in both directions, from a container to its contents and
 * from a part back to what holds it. In a link, resource 1 is the container and resource 2 the
 * content, and two indexes with opposite key orders serve the two directions. A resource may be
 * linked with itself, so the methods that list contents leave that link out. TRequetesSalles steps
 * through an index for rooms, while TRequetesRessources chooses by genre between the links, the
 * class queries and the room queries. Results gathered in a set come out ascending, which the
 * binary search here depends on.
 */
#include "model/RequetesRessources.h"

#include <algorithm>
#include <limits>

#include "model/ParcoursIndex.h"

namespace kc {

namespace {

using G = TypeGenreRessource;

// TD and option groups are the parts of a class.
bool EstClasseOuPartie(G genre) { return genre == G::Classe || genre == G::TD || genre == G::Option; }

// The resource's genre; EExceptionArticleInexistant for a number that is no
// resource.
G GenreExistant(TXiRessource& ressources, uint32_t numero) {
  const TypeRessource* r = ressources.Donnees(numero);
  if (!r) {
    // This read is made only for its exception; without it the return below would use a null
    // pointer.
    TypeRessource vide;
    ressources.LireArticleExistant(numero, vide);  // raises
  }
  return r->Genre;
}

}  // namespace

// --- rooms

TRequetesSalles::TRequetesSalles(TXiRessource* ressources, TXiRelationRessources* relations,
                                 TXiAuthentifiant* authentifiants, TXiCoutHoraire* coutsHoraires)
    : FRessources(ressources), FRelations(relations), FAuthentifiants(authentifiants), FCoutsHoraires(coutsHoraires) {}

// A room group is itself a resource of genre Salle, told apart only by its count: 1 is a plain
// room, 4 is a group. It takes the record so that callers who already hold it need no second read.
bool TRequetesSalles::EstGroupeDeSallesRessource(const TypeRessource& ressource) {
  return ressource.Genre == G::Salle && ressource.NombreSalles > 1;
}

bool TRequetesSalles::EstGroupeDeSalles(uint32_t numero) {
  const TypeRessource* r = FRessources->Donnees(numero);
  return r && EstGroupeDeSallesRessource(*r);
}

uint32_t TRequetesSalles::GetGroupeDeSalles(uint32_t salle) {
  const TypeRessource* r = FRessources->Donnees(salle);
  if (!r || r->Genre != G::Salle) return 0;
  // The key follows the index order: content genre, content number, container genre, container
  // number. A container number of 0 starts the walk before the first possible container of this
  // room.
  TypeRelationRessources cle;
  cle.GenreRessource2 = G::Salle;
  cle.NumeroRessource2 = salle;
  cle.GenreRessource1 = G::Salle;
  cle.NumeroRessource1 = 0;
  uint32_t groupe = 0;
  ParcourirDepuisCle(*FRelations, *FRelations->FIndexGenre2Numero2Genre1Numero1, cle, 0,
                     [&](const TypeRelationRessources& rel, uint32_t) {
                       // The index keeps equal prefixes together, so the first link outside this
                       // one ends the walk.
                       if (rel.GenreRessource2 != G::Salle || rel.NumeroRessource2 != salle ||
                           rel.GenreRessource1 != G::Salle)
                         return false;
                       // Skipped without stopping, since the group may come after it: for room 8
                       // in group 20 the walk meets 8, passes over it and then takes 20.
                       if (rel.NumeroRessource1 == salle) return true;  // the room with itself
                       // Stops at the first other container, so with several groups the lowest
                       // number is returned.
                       groupe = rel.NumeroRessource1;
                       return false;
                     });
  return groupe;
}

// Calls visiter with the link's number and the room's number, which lets the two methods below
// share one walk. Nothing checks that the number is a room group.
template <class F>
void TRequetesSalles::ParcourirGroupe(uint32_t groupe, F visiter) {
  TypeRelationRessources cle;
  cle.GenreRessource1 = G::Salle;
  cle.NumeroRessource1 = groupe;
  cle.GenreRessource2 = G::Salle;
  cle.NumeroRessource2 = 0;
  ParcourirDepuisCle(*FRelations, *FRelations->FIndexGenre1Numero1Genre2Numero2, cle, 0,
                     [&](const TypeRelationRessources& rel, uint32_t numero) {
                       // Once the container changes, no later entry can belong to this group.
                       if (rel.GenreRessource1 != G::Salle || rel.GenreRessource2 != G::Salle ||
                           rel.NumeroRessource1 != groupe)
                         return false;
                       // The group's link with itself is not one of its rooms, but the walk goes
                       // on past it.
                       if (rel.NumeroRessource2 != groupe) visiter(numero, rel.NumeroRessource2);
                       return true;
                     });
}

std::vector<uint32_t> TRequetesSalles::GetSallesDuGroupe(uint32_t groupe) {
  TypeEnsembleCardinal salles;
  ParcourirGroupe(groupe, [&](uint32_t, uint32_t salle) { salles.Add(salle); });
  return salles.Items();
}

std::vector<uint32_t> TRequetesSalles::GetRelationsDuGroupe(uint32_t groupe) {
  TypeEnsembleCardinal relations;
  ParcourirGroupe(groupe, [&](uint32_t relation, uint32_t) { relations.Add(relation); });
  return relations.Items();
}

// Gives 0 for an unknown resource, for one without a cost record and for a cost that is really 0;
// SansCoutHoraire separates the first two cases from the last.
double TRequetesSalles::GetValeurCoutHoraire(uint32_t numero) {
  const TypeRessource* r = FRessources->Donnees(numero);
  const TypeCoutHoraire* c = r ? FCoutsHoraires->Donnees(r->CoutHoraire) : nullptr;
  return c ? c->Valeur : 0;
}

bool TRequetesSalles::SansCoutHoraire(uint32_t numero) {
  const TypeRessource* r = FRessources->Donnees(numero);
  return !r || !FCoutsHoraires->Donnees(r->CoutHoraire);
}

int32_t TRequetesSalles::GetCapacite(uint32_t numero) {
  const TypeRessource* r = FRessources->Donnees(numero);
  if (!r) return 0;
  // An entered size of 0 means no limit and becomes the largest int32_t, so comparisons with a
  // headcount pass; adding to that value would overflow. An entered 30 stays 30, and an unknown
  // resource has capacity 0.
  return r->EffectifSaisi == 0 ? std::numeric_limits<int32_t>::max() : r->EffectifSaisi;
}

// --- resources

TRequetesRessources::TRequetesRessources(TParametresConfiguration* configuration, TXiRessource* ressources,
                                         TXiRelationRessources* relations, TXiRelationFamille* relationsFamille,
                                         TXiRelationRessourcePartition* relationsPartition,
                                         TRequetesSalles* requetesSalles, TRequetesClasses* requetesClasses)
    : FConfiguration(configuration),
      FRessources(ressources),
      FRelations(relations),
      FRelationsFamille(relationsFamille),
      FRelationsPartition(relationsPartition),
      FRequetesSalles(requetesSalles),
      FRequetesClasses(requetesClasses) {}

// The result is a set, not a list parallel to the input: links sharing a container give it once.
std::vector<uint32_t> TRequetesRessources::GetRessources1DeRelations(std::span<const uint32_t> relations) {
  TypeEnsembleCardinal ressources;
  for (uint32_t r : relations) ressources.Add(FRelations->GetRessource1(r));
  return ressources.Items();
}

std::vector<uint32_t> TRequetesRessources::GetRessources2DeRelations(std::span<const uint32_t> relations) {
  TypeEnsembleCardinal ressources;
  for (uint32_t r : relations) ressources.Add(FRelations->GetRessource2(r));
  return ressources.Items();
}

// Raises for a number that is no resource, because the genre leads the index key and has to be
// read first.
std::vector<uint32_t> TRequetesRessources::GetRelationsDepuisRessource(uint32_t numero) {
  TypeRelationRessources cle;
  cle.GenreRessource1 = GenreExistant(*FRessources, numero);
  cle.NumeroRessource1 = numero;
  // Only the first 2 key fields are compared, so contents of every genre match, including the link
  // with itself.
  return FRelations->FIndexGenre1Numero1Genre2Numero2->ListeNumeros(cle, 2);
}

// Keeps the order of the index, by genre and number of the content, so the link numbers are not
// necessarily ascending.
std::vector<uint32_t> TRequetesRessources::GetRelationsContenues(uint32_t numero) {
  std::vector<uint32_t> relations;
  for (uint32_t n : GetRelationsDepuisRessource(numero))
    if (FRelations->Donnees(n)->NumeroRessource2 != numero) relations.push_back(n);
  return relations;
}

std::vector<uint32_t> TRequetesRessources::GetRelationsDeRessource(uint32_t numero) {
  TypeRelationRessources cle;
  cle.GenreRessource1 = GenreExistant(*FRessources, numero);
  cle.NumeroRessource1 = numero;
  // Both sides of the key are filled because each index below reads a different pair of fields
  // from it.
  cle.GenreRessource2 = cle.GenreRessource1;
  cle.NumeroRessource2 = numero;
  // The link of the resource with itself is found by both lookups; the set keeps it once.
  TypeEnsembleCardinal relations;
  for (uint32_t n : FRelations->FIndexGenre1Numero1Genre2Numero2->ListeNumeros(cle, 2)) relations.Add(n);
  for (uint32_t n : FRelations->FIndexGenre2Numero2Genre1Numero1->ListeNumeros(cle, 2)) relations.Add(n);
  return relations.Items();
}

// One unknown number in the input raises, and the whole call fails.
std::vector<uint32_t> TRequetesRessources::GetRessourcesLiees(std::span<const uint32_t> ressources) {
  TypeEnsembleCardinal liees;
  for (uint32_t r : ressources)
    for (uint32_t n : GetRelationsContenues(r)) liees.Add(FRelations->Donnees(n)->NumeroRessource2);
  return liees.Items();
}

bool TRequetesRessources::EstRessourceLiee(uint32_t numero, uint32_t conteneur) {
  const uint32_t conteneurs[] = {conteneur};
  const std::vector<uint32_t> liees = GetRessourcesLiees(conteneurs);
  // Valid only because the list comes from a set in ascending order. A resource is not reported as
  // linked to itself, since that link was left out.
  return std::binary_search(liees.begin(), liees.end(), numero);
}

std::vector<uint32_t> TRequetesRessources::GetGroupesContenant(uint32_t numero) {
  const TypeRessource* r = FRessources->Donnees(numero);
  if (!r || !EstClasseOuPartie(r->Genre)) return {};
  TypeRelationRessources cle;
  cle.GenreRessource2 = r->Genre;
  cle.NumeroRessource2 = numero;
  cle.GenreRessource1 = G::Groupe;
  TypeEnsembleCardinal groupes;
  // Three key fields are compared, the content's genre and number and the container's genre, which
  // leaves the group number free.
  for (uint32_t n : FRelations->FIndexGenre2Numero2Genre1Numero1->ListeNumeros(cle, 3))
    groupes.Add(FRelations->Donnees(n)->NumeroRessource1);
  return groupes.Items();
}

// Gives links, where GetRessourcesContenues gives the resources themselves. An unknown number
// gives an empty list here instead of raising.
std::vector<uint32_t> TRequetesRessources::GetRelationsDeContenu(uint32_t numero) {
  const TypeRessource* r = FRessources->Donnees(numero);
  if (!r) return {};
  switch (r->Genre) {
    case G::Classe: {
      TypeEnsembleCardinal relations;
      FRequetesClasses->GetRelationsTDEtOptions(numero, relations);
      return relations.Items();
    }
    case G::Groupe:
      return GetRelationsContenues(numero);
    default:
      // Rooms arrive in the default branch because only a room group has contents; a plain room
      // gives nothing.
      if (TRequetesSalles::EstGroupeDeSallesRessource(*r)) return FRequetesSalles->GetRelationsDuGroupe(numero);
      return {};
  }
}

std::vector<uint32_t> TRequetesRessources::GetRessourcesContenues(uint32_t numero) {
  switch (FRessources->GetGenre(numero)) {
    case G::Groupe: {
      const uint32_t ressources[] = {numero};
      return GetRessourcesLiees(ressources);
    }
    case G::Classe: {
      TypeEnsembleCardinal groupes;
      FRequetesClasses->GetTDEtOptions(numero, groupes);
      return groupes.Items();
    }
    case G::Salle:
      // No test for a room group is needed: a plain room linked only with itself gives an empty
      // list.
      return FRequetesSalles->GetSallesDuGroupe(numero);
    default:
      return {};
  }
}

int32_t TRequetesRessources::GetNbRessourcesContenues(uint32_t numero) {
  return static_cast<int32_t>(GetRessourcesContenues(numero).size());
}

// The marking queries use this to find the class of a resource, and rely on a class or group
// returning itself.
uint32_t TRequetesRessources::GetRessourceParente(uint32_t numero) {
  const TypeRessource* r = FRessources->Donnees(numero);
  if (!r) return 0;
  switch (r->Genre) {
    case G::TD:
    case G::Option:
      return FRelationsPartition->GetNumeroClasse(numero);
    case G::Salle: {
      const uint32_t groupe = FRequetesSalles->GetGroupeDeSalles(numero);
      // Room 8 in group 20 gives 20; a room in no group gives its own number, so 0 is not returned
      // for an existing room.
      return groupe != 0 ? groupe : numero;
    }
    default:
      return numero;
  }
}

// Differs from GetRessourceParente only for rooms: a room in a group stays itself.
uint32_t TRequetesRessources::GetRessourceOuClasse(uint32_t numero) {
  const TypeRessource* r = FRessources->Donnees(numero);
  if (!r) return 0;
  if (r->Genre == G::TD || r->Genre == G::Option) return FRelationsPartition->GetNumeroClasse(numero);
  return numero;
}

uint32_t TRequetesRessources::GetRessourceDIdentifiant(TypeGenreRessource genre, const std::string& identifiant) {
  // The key needs the genre as well as the identifier, so the same identifier under another genre
  // is not matched.
  TypeRessource cle;
  cle.Genre = genre;
  cle.Identifiant = identifiant;
  return FRessources->FIndexGenreIdentifiant->ChercherNumero(cle);
}

}  // namespace kc
