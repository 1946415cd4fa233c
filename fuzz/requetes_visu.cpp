// The display queries of classes, groups, rooms, resource lists, students,
// teachers and staff members over the tables of a data-model root filled
// from arbitrary bytes: resources of any genre (values out of the
// enumeration included) with any texts, partitions naming any resource as
// their class, groups in any partition, relations between any resources,
// sites, civilities, students with any names, dates and numbers, staff
// members naming any user copy. Every label, name format, sort and
// ContientUnExtrait runs on every number and on numbers that are no
// article; none may crash, loop or raise, and a sort only answers numbers
// it was given.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/LecteurOctets.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/BaseXiKC.h"
#include "model/Eleves.h"
#include "model/ListesReference.h"
#include "model/ParametresSite.h"
#include "model/Partitions.h"
#include "model/Personnels.h"
#include "model/RequetesVisuIndividus.h"
#include "model/RequetesVisuRessources.h"
#include "model/Ressources.h"
#include "model/SitesStatuts.h"

namespace {

using namespace kc;

using fuzz::TLecteur;

std::string Texte(TLecteur& l) { return l.Octets(l.Octet() % 12); }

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
  // One root for the process (building one costs more than a run), kept
  // to the end: each input starts from its tables emptied, numbers from 1
  // again.
  static TBaseXiKC* const base = TBaseXiKC::Creer(0, nullptr).release();
  TBaseXiKC& b = *base;
  b.ViderTables();
  b.InitialiserParametres();
  std::vector<uint32_t> numeros{0, 0xFFFFFFFFu};
  const int nbSites = l.Lire<uint8_t>() % 4;
  for (int i = 0; i < nbSites; ++i) {
    TypeSite s;
    s.Nom = Texte(l);
    Essayer([&] { b.XiSite()->Creer(s); });
  }
  const int nbRessources = l.Lire<uint8_t>() % 24;
  for (int i = 0; i < nbRessources; ++i) {
    TypeRessource r;
    b.XiRessource()->InitialiserArticle(r);
    r.Genre = static_cast<TypeGenreRessource>(l.Lire<uint8_t>() % 8);
    r.Code = Texte(l);
    r.Nom = Texte(l);
    r.LibelleLong = Texte(l);
    r.Couleur = l.Lire<uint8_t>();
    r.NombreSalles = l.Lire<uint8_t>() % 4;
    r.NumeroSite = l.Lire<uint8_t>() % 6;
    Essayer([&] { numeros.push_back(b.XiRessource()->Creer(r)); });
  }
  auto numero = [&] { return numeros[l.Lire<uint8_t>() % numeros.size()]; };
  std::vector<uint32_t> partitions{0};
  const int nbPartitions = l.Lire<uint8_t>() % 12;
  for (int i = 0; i < nbPartitions; ++i) {
    TypePartition p;
    p.NumeroClasse = numero();
    p.Nom = Texte(l);
    Essayer([&] { partitions.push_back(b.XiPartition()->Creer(p)); });
  }
  const int nbDansPartition = l.Lire<uint8_t>() % 16;
  for (int i = 0; i < nbDansPartition; ++i) {
    TypeRelationRessourcePartition r;
    r.NumeroRessource = numero();
    r.NumeroPartition = partitions[l.Lire<uint8_t>() % partitions.size()];
    Essayer([&] { b.XiRelationRessourcePartition()->Creer(r); });
  }
  const int nbRelations = l.Lire<uint8_t>() % 24;
  for (int i = 0; i < nbRelations; ++i) {
    TypeRelationRessources r;
    b.XiRelationRessources()->InitialiserArticle(r);
    r.NumeroRessource1 = numero();
    r.NumeroRessource2 = numero();
    const uint8_t octet = l.Lire<uint8_t>();
    r.GenreRessource1 = static_cast<TypeGenreRessource>(octet % 8);
    r.GenreRessource2 = static_cast<TypeGenreRessource>((octet >> 3) % 8);
    r.EstExtrait = octet & 0x40;
    Essayer([&] { b.XiRelationRessources()->Creer(r); });
  }
  // Some records deleted again: what named them now dangles.
  const int nbSuppressions = l.Lire<uint8_t>() % 4;
  for (int i = 0; i < nbSuppressions; ++i) {
    const uint32_t n = numero();
    Essayer([&] {
      if (b.XiRessource()->Donnees(n)) b.XiRessource()->Supprimer(n);
    });
  }
  std::vector<uint32_t> eleves{0, 0xFFFFFFFFu};
  const int nbCivilites = l.Lire<uint8_t>() % 3;
  for (int i = 0; i < nbCivilites; ++i) {
    TypeCivilite c;
    c.Nom = Texte(l);
    Essayer([&] { b.XiCivilite()->Creer(c); });
  }
  const int nbEleves = l.Lire<uint8_t>() % 12;
  for (int i = 0; i < nbEleves; ++i) {
    TypeEleve e;
    b.XiEleve()->InitialiserArticle(e);
    e.Nom = Texte(l);
    e.Prenom = Texte(l);
    e.NumeroNational = Texte(l);
    e.Identifiant = Texte(l);
    e.NumeroCivilite = l.Lire<uint8_t>() % 4;
    e.InfoNaissance.Date = TDateTime(l.Lire<double>());
    e.InfoNaissance.Sexe = l.Lire<uint8_t>() & 1;
    Essayer([&] { eleves.push_back(b.XiEleve()->Creer(e)); });
  }
  std::vector<uint32_t> personnels{0, 0xFFFFFFFFu}, copies{0};
  const int nbCopies = l.Lire<uint8_t>() % 3;
  for (int i = 0; i < nbCopies; ++i) {
    TypeCopieUtilisateur c;
    b.XiCopieUtilisateur()->InitialiserArticle(c);
    c.NoOriginal = l.Lire<uint8_t>();
    c.Nom = Texte(l);
    Essayer([&] { copies.push_back(b.XiCopieUtilisateur()->Creer(c)); });
  }
  const int nbPersonnels = l.Lire<uint8_t>() % 8;
  for (int i = 0; i < nbPersonnels; ++i) {
    TypePersonnel p;
    b.XiPersonnel()->InitialiserArticle(p);
    p.Genre = static_cast<TypeGenrePersonnel>(l.Lire<uint8_t>() % 3);
    p.NoTableExterne = l.Lire<uint8_t>() & 1 ? copies[l.Lire<uint8_t>() % copies.size()] : l.Lire<uint8_t>();
    p.NumeroCivilite = l.Lire<uint8_t>() % 4;
    p.Nom = Texte(l);
    p.Prenoms = Texte(l);
    Essayer([&] { personnels.push_back(b.XiPersonnel()->Creer(p)); });
  }
  b.ParametresSite()->SetGenreActivation(static_cast<TypeGenreActivation>(l.Lire<uint8_t>() % 3));
  const TypeParametresAffichage options = CardinalEnParametresAffichage(l.Lire<uint32_t>());
  const std::string separateur = Texte(l);
  const auto champs1 = l.Lire<uint16_t>();
  const auto champs2 = l.Lire<uint16_t>();
  numeros.push_back(numeros.size() + 1);
  try {
    for (uint32_t n : numeros) {
      std::string libelle;
      TColor c1 = 0, c2 = 0;
      b.RequetesVisuClasse()->GetLibelleEtCouleursSelonOptions(n, options, c1, c2, separateur, libelle);
      b.RequetesVisuClasse()->GetNomPartition(n, libelle);
      TypeArticlePourTri article;
      b.RequetesVisuClasse()->RemplirArticlePourTri(n, article);
      b.RequetesVisuGroupe()->GetLibelleSelonOptions(n, options, separateur, libelle);
      b.RequetesVisuSalle()->GetLibelleSelonOptions(n, options, separateur, libelle);
      b.RequetesVisuRessources()->GetLibelleLong(n, libelle);
      (void)b.RequetesVisuRessources()->ContientUnExtrait(n, options.Contient(TypeParametreAffichage::PAI_Code), partitions);
    }
    for (uint32_t n : eleves) {
      std::string texte;
      b.RequetesVisuEleve()->GetLibelleSelonOptions(n, options, texte);
      for (int format = 0; format < 23; ++format) b.RequetesVisuEleve()->GetNomSelonFormat(n, format, texte);
      b.RequetesVisuEleve()->GetDateNaissance(n, separateur, texte);
      b.RequetesVisuEleve()->GetSexe(n, true, texte);
      b.RequetesVisuEleve()->GetAdresse1(n, texte);
      b.RequetesVisuEleve()->GetLoginNet(n, texte);
      GetInitialesPrenom(separateur, texte);
    }
    for (uint32_t n : numeros) {
      std::string texte;
      b.RequetesVisuProfesseur()->GetLibelleSelonOptions(n, options, separateur, texte);
      for (int format = 0; format < 23; ++format) b.RequetesVisuProfesseur()->GetNomSelonFormat(n, format, texte);
      b.RequetesVisuProfesseur()->GetVille(n, texte);
      b.RequetesVisuProfesseur()->GetLoginCAS(n, texte);
    }
    for (uint32_t n : personnels) {
      std::string texte;
      b.RequetesVisuPersonnel()->GetCivilite(n, texte);
      for (int format = 0; format < 23; ++format) b.RequetesVisuPersonnel()->GetNomSelonFormat(n, format, texte);
      b.RequetesVisuPersonnel()->GetLoginNet(n, texte);
    }
    VerifierTri(eleves, b.RequetesVisuEleve()->Trier(eleves, static_cast<TypeParamChampTri>(champs1 % 16)));
    VerifierTri(numeros, b.RequetesVisuClasse()->Trier(numeros, champs1));
    VerifierTri(numeros, b.RequetesVisuGroupe()->Trier(numeros, champs1));
    VerifierTri(numeros, b.RequetesVisuRessources()->Trier(numeros, champs1, champs2));
  } catch (...) {
    std::abort();  // reading never raises
  }
  return 0;
}
