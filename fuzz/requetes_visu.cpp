// The display queries of classes, groups, rooms, resource lists and
// students over tables filled from arbitrary bytes: resources of any genre
// (values out of the enumeration included) with any texts, partitions
// naming any resource as their class, groups in any partition, relations
// between any resources, sites, civilities, students with any names, dates
// and numbers. Every label, name format, sort and ContientUnExtrait runs on
// every number and on numbers that are no article; none may crash, loop or
// raise, and a sort only answers numbers it was given.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/LecteurOctets.h"
#include "model/Eleves.h"
#include "tests/model/VisuRessourcesEssai.h"

namespace {

using namespace kc;

using fuzz::TLecteur;

std::string Texte(TLecteur& l) { return l.Octets(l.Octet() % 12); }

using TBanc = essai::TVisuEleves;

// A record the tables refuse (a reference they check) is left out.
template <class F>
void Essayer(F f) {
  try {
    f();
  } catch (const Exception&) {
  }
}

void VerifierTri(const std::vector<uint32_t>& donnes, const std::vector<uint32_t>& tries) {
  for (uint32_t n : tries)
    if (std::find(donnes.begin(), donnes.end(), n) == donnes.end()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TLecteur l{data, size};
  TBanc b;
  std::vector<uint32_t> numeros{0, 0xFFFFFFFFu};
  const int nbSites = l.Lire<uint8_t>() % 4;
  for (int i = 0; i < nbSites; ++i) {
    TypeSite s;
    s.Nom = Texte(l);
    Essayer([&] { b.sites->Creer(s); });
  }
  const int nbRessources = l.Lire<uint8_t>() % 24;
  for (int i = 0; i < nbRessources; ++i) {
    TypeRessource r;
    b.ressources->InitialiserArticle(r);
    r.Genre = static_cast<TypeGenreRessource>(l.Lire<uint8_t>() % 8);
    r.Code = Texte(l);
    r.Nom = Texte(l);
    r.LibelleLong = Texte(l);
    r.Couleur = l.Lire<uint8_t>();
    r.NombreSalles = l.Lire<uint8_t>() % 4;
    r.NumeroSite = l.Lire<uint8_t>() % 6;
    Essayer([&] { numeros.push_back(b.ressources->Creer(r)); });
  }
  auto numero = [&] { return numeros[l.Lire<uint8_t>() % numeros.size()]; };
  std::vector<uint32_t> partitions{0};
  const int nbPartitions = l.Lire<uint8_t>() % 12;
  for (int i = 0; i < nbPartitions; ++i) {
    TypePartition p;
    p.NumeroClasse = numero();
    p.Nom = Texte(l);
    Essayer([&] { partitions.push_back(b.partitions->Creer(p)); });
  }
  const int nbDansPartition = l.Lire<uint8_t>() % 16;
  for (int i = 0; i < nbDansPartition; ++i) {
    TypeRelationRessourcePartition r;
    r.NumeroRessource = numero();
    r.NumeroPartition = partitions[l.Lire<uint8_t>() % partitions.size()];
    Essayer([&] { b.relationsPartition->Creer(r); });
  }
  const int nbRelations = l.Lire<uint8_t>() % 24;
  for (int i = 0; i < nbRelations; ++i) {
    TypeRelationRessources r;
    b.relationsRessources->InitialiserArticle(r);
    r.NumeroRessource1 = numero();
    r.NumeroRessource2 = numero();
    const uint8_t octet = l.Lire<uint8_t>();
    r.GenreRessource1 = static_cast<TypeGenreRessource>(octet % 8);
    r.GenreRessource2 = static_cast<TypeGenreRessource>((octet >> 3) % 8);
    r.EstExtrait = octet & 0x40;
    Essayer([&] { b.relationsRessources->Creer(r); });
  }
  // Some records deleted again: what named them now dangles.
  const int nbSuppressions = l.Lire<uint8_t>() % 4;
  for (int i = 0; i < nbSuppressions; ++i) {
    const uint32_t n = numero();
    Essayer([&] {
      if (b.ressources->Donnees(n)) b.ressources->Supprimer(n);
    });
  }
  std::vector<uint32_t> eleves{0, 0xFFFFFFFFu};
  const int nbCivilites = l.Lire<uint8_t>() % 3;
  for (int i = 0; i < nbCivilites; ++i) {
    TypeCivilite c;
    c.Nom = Texte(l);
    Essayer([&] { b.civilites->Creer(c); });
  }
  const int nbEleves = l.Lire<uint8_t>() % 12;
  for (int i = 0; i < nbEleves; ++i) {
    TypeEleve e;
    b.eleves->InitialiserArticle(e);
    e.Nom = Texte(l);
    e.Prenom = Texte(l);
    e.NumeroNational = Texte(l);
    e.Identifiant = Texte(l);
    e.NumeroCivilite = l.Lire<uint8_t>() % 4;
    e.InfoNaissance.Date = TDateTime(l.Lire<double>());
    e.InfoNaissance.Sexe = l.Lire<uint8_t>() & 1;
    Essayer([&] { eleves.push_back(b.eleves->Creer(e)); });
  }
  b.parametresSite.SetGenreActivation(static_cast<TypeGenreActivation>(l.Lire<uint8_t>() % 3));
  const TypeParametresAffichage options = CardinalEnParametresAffichage(l.Lire<uint32_t>());
  const std::string separateur = Texte(l);
  const auto champs1 = l.Lire<uint16_t>();
  const auto champs2 = l.Lire<uint16_t>();
  numeros.push_back(numeros.size() + 1);
  try {
    for (uint32_t n : numeros) {
      std::string libelle;
      TColor c1 = 0, c2 = 0;
      b.visuClasse->GetLibelleEtCouleursSelonOptions(n, options, c1, c2, separateur, libelle);
      b.visuClasse->GetNomPartition(n, libelle);
      TypeArticlePourTri article;
      b.visuClasse->RemplirArticlePourTri(n, article);
      b.visuGroupe->GetLibelleSelonOptions(n, options, separateur, libelle);
      b.visuSalle->GetLibelleSelonOptions(n, options, separateur, libelle);
      b.visuRessources->GetLibelleLong(n, libelle);
      (void)b.visuRessources->ContientUnExtrait(n, options.Contient(TypeParametreAffichage::PAI_Code), partitions);
    }
    for (uint32_t n : eleves) {
      std::string texte;
      b.visuEleve->GetLibelleSelonOptions(n, options, texte);
      for (int format = 0; format < 23; ++format) b.visuEleve->GetNomSelonFormat(n, format, texte);
      b.visuEleve->GetDateNaissance(n, separateur, texte);
      b.visuEleve->GetSexe(n, true, texte);
      b.visuEleve->GetAdresse1(n, texte);
      b.visuEleve->GetLoginNet(n, texte);
      GetInitialesPrenom(separateur, texte);
    }
    VerifierTri(eleves, b.visuEleve->Trier(eleves, static_cast<TypeParamChampTri>(champs1 % 16)));
    VerifierTri(numeros, b.visuClasse->Trier(numeros, champs1));
    VerifierTri(numeros, b.visuGroupe->Trier(numeros, champs1));
    VerifierTri(numeros, b.visuRessources->Trier(numeros, champs1, champs2));
  } catch (...) {
    std::abort();  // reading never raises
  }
  return 0;
}
