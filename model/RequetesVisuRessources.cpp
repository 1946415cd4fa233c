/*
 * Turns stored resource records into display labels and sorted number lists. A label is assembled
 * part by part, each part switched on by a display option, and AppliquerValeurParDefaut gets the
 * last word with the resource's name at hand. Labels of TD and option groups go from the group to
 * its partition and then to the partition's class, so the label builder calls itself. Sorting a
 * mixed list splits it by genre, hands each half to the group or class sorter and joins the
 * results, groups first. The methods keep no state between calls apart from the table and query
 * pointers.
 */
#include "model/RequetesVisuRessources.h"

#include <algorithm>

#include "app/langue/ChainesRessources.h"
#include "model/ParametresSite.h"
#include "model/Partitions.h"
#include "model/RequetesRessources.h"
#include "model/Ressources.h"
#include "model/SitesStatuts.h"

namespace kc {

namespace {

using P = TypeParametreAffichage;
using G = TypeGenreRessource;
using F = TypeParamChampTri;

// The sort fields a caller may name (bits beyond the last are ignored).
constexpr unsigned KDernierChampTri = static_cast<unsigned>(F::CT_Identifiant);


}  // namespace

// --- classes, TD and option groups

uint32_t TRequetesVisuClasse::GetPartitionEtClasse(uint32_t ressource, uint32_t& classe) {
  // The partition number is returned even when its record is missing, so a caller can get a
  // non-zero partition together with class 0.
  classe = 0;
  const uint32_t partition = FRelationsPartition->GetNumeroPartition(ressource);
  if (const TypePartition* p = FPartitions->Donnees(partition)) classe = p->NumeroClasse;
  return partition;
}

void TRequetesVisuClasse::GetLibelleEtCouleursSelonOptions(uint32_t ressource, TypeParametresAffichage options,
                                                           TColor& couleurClasse, TColor& couleurPropre,
                                                           const std::string& separateur, std::string& libelle) {
  // The path starts empty for each outside call; only the nested calls of Libelle share it.
  std::vector<uint32_t> chemin;
  Libelle(ressource, options, couleurClasse, couleurPropre, separateur, libelle, chemin);
}

void TRequetesVisuClasse::GetLibelleSelonOptions(uint32_t ressource, TypeParametresAffichage options,
                                                 const std::string& separateur, std::string& libelle) {
  TColor couleurClasse = 0, couleurPropre = 0;
  GetLibelleEtCouleursSelonOptions(ressource, options, couleurClasse, couleurPropre, separateur, libelle);
}

void TRequetesVisuClasse::Libelle(uint32_t ressource, TypeParametresAffichage options, TColor& couleurClasse,
                                  TColor& couleurPropre, const std::string& separateur, std::string& libelle,
                                  std::vector<uint32_t>& chemin) {
  libelle.clear();
  const TypeRessource* r = FRessources->Donnees(ressource);
  if (!r) return;
  // Stored partitions may lead from a group back to a resource whose label
  // is being built: that one gives an empty text instead of recursing.
  if (std::find(chemin.begin(), chemin.end(), ressource) != chemin.end()) return;
  // Both early returns lie before this push, so each push is matched by the pop at the end. The
  // path therefore holds just the resources still being built, and one class can be labelled again
  // later in the same call.
  chemin.push_back(ressource);

  if (EstPartie(r->Genre)) {
    uint32_t classe = 0;
    const uint32_t partition = GetPartitionEtClasse(ressource, classe);
    if (options.Contient(P::PAI_Diplome)) {
      std::string libelleClasse;
      TColor c1 = 0, c2 = 0;
      // The class is built with the same options and separator, so it shows only what the class
      // options ask for. Its colours go to throwaway variables, because the caller's are set
      // further down from the records. If the class does not exist, the text stays empty and the
      // prefix becomes "<> ".
      Libelle(classe, options, c1, c2, separateur, libelleClasse, chemin);
      libelle = "<" + libelleClasse + "> ";
    }
    if (options.Contient(P::PAI_Partition)) {
      const TypePartition* p = FPartitions->Donnees(partition);
      const std::string nom = p ? p->Nom : std::string();
      libelle += "<" + (nom.empty() ? rs::RequetesVisu_RS_Options1() : nom) + "> ";
    }
    // This must be read after both prefixes are added: the "<>" mark appears only when neither of
    // them was.
    const bool chevrons = !options.Contient(P::PAI_SansChevrons) && libelle.empty();
    const std::string marque = chevrons ? "<>" : "";
    std::string propre;
    // The first part carries the mark and later ones the separator: code "A" and name "B" with
    // separator ", " give "<>A, B", or "A, B" after a prefix.
    auto ajouter = [&](const std::string& partie) {
      if (propre.empty())
        propre = marque + partie;
      else
        propre += separateur + partie;
    };
    if (options.Contient(P::PAI_CodeTDOpt) && !r->Code.empty()) ajouter(r->Code);
    if (options.Contient(P::PAI_NomTDOpt) && !r->Nom.empty()) ajouter(r->Nom);
    if (options.Contient(P::PAI_LibelleLongTDOpt) && !r->LibelleLong.empty()) ajouter(r->LibelleLong);
    // When no own field was asked for, or those asked for are empty, the group's name stands in,
    // so a bare prefix is not left without the group it belongs to.
    libelle += propre.empty() ? marque + r->Nom : propre;
    couleurPropre = r->Couleur;
    const TypeRessource* c = FRessources->Donnees(classe);
    // A group whose class cannot be read gets class colour 0, while its own colour is still set.
    couleurClasse = c ? c->Couleur : 0;
  } else if (r->Genre == G::Classe) {
    if (options.Contient(P::PAI_CodeDiplome) && !r->Code.empty()) libelle = r->Code;
    // Code and name are joined by a fixed " - ", not by the caller's separator, which is passed on
    // only for the full name.
    if (options.Contient(P::PAI_NomDiplome)) {
      if (libelle.empty())
        libelle = r->Nom;
      else
        libelle += " - " + r->Nom;
    }
    if (options.Contient(P::PAI_LibelleLongDiplome) && !r->LibelleLong.empty())
      AjouterAuLibelle(libelle, separateur, r->LibelleLong);
    couleurClasse = r->Couleur;
  }
  // Reached for other genres too; for them the label is still empty here and the colours are
  // untouched.
  AppliquerValeurParDefaut(libelle, options, r->Nom);
  chemin.pop_back();
}

void TRequetesVisuClasse::GetNomPartition(uint32_t ressource, std::string& nom) {
  nom.clear();
  const TypePartition* p = FPartitions->Donnees(FRelationsPartition->GetNumeroPartition(ressource));
  if (!p) return;
  // This text is a sort key only; the label of a group in the unnamed partition uses the resource
  // string instead.
  nom = p->Nom.empty() ? std::string(43, 'z') : p->Nom;
}

void TRequetesVisuClasse::RemplirArticlePourTri(uint32_t ressource, TypeArticlePourTri& article) {
  article = TypeArticlePourTri();
  article.Genre = TypeCategorieRessource::CR_Diplomes;
  article.Numero = ressource;
  const TypeRessource* r = FRessources->Donnees(ressource);
  if (!r) return;
  // Fills the promotion fields from the class for a group and from the resource itself for a
  // class, so a class and its groups compare equal on them and stay together. Numero keeps the
  // resource's own number in both cases.
  auto promotion = [&article](uint32_t numero, const TypeRessource& p) {
    article.NumeroPromotion = numero;
    article.Nom = p.Nom;
    article.Code = p.Code;
    article.Couleur = p.Couleur;
    article.LibelleLong = p.LibelleLong;
  };
  if (EstPartie(r->Genre)) {
    GetNomPartition(ressource, article.Partition);
    article.CouleurTDOption = r->Couleur;
    article.CodeTDOption = r->Code;
    article.NomTDOption = r->Nom;
    article.LibelleLongTDOption = r->LibelleLong;
    // The class of the group's partition (the resources query's parent),
    // read here so that a partition missing from stored data leaves the
    // class fields empty instead of failing the sort.
    uint32_t classe = 0;
    GetPartitionEtClasse(ressource, classe);
    if (const TypeRessource* p = FRessources->Donnees(classe)) promotion(classe, *p);
  } else {
    promotion(ressource, *r);
  }
}

std::vector<uint32_t> TRequetesVisuClasse::Trier(std::span<const uint32_t> numeros, TypeEnsembleChampsTri champs) {
  F champPromo = F::CT_Nom, champTD = F::CT_NomTDOpt;
  for (unsigned n = 0; n <= KDernierChampTri; ++n) {
    const F champ = static_cast<F>(n);
    if (!ContientChampTri(champs, champ)) continue;
    // Fields run in ascending order, so a later one overwrites an earlier one of the same family.
    // The test relies on the TD fields being contiguous in the enumeration: a value inserted
    // between these two bounds would count as a TD field.
    if (champ >= F::CT_CouleurTDOpt && champ <= F::CT_LibelleLongTDOpt)
      champTD = champ;
    else
      champPromo = champ;
  }
  std::vector<TypeArticlePourTri> articles(numeros.size());
  for (size_t i = 0; i < numeros.size(); ++i) RemplirArticlePourTri(numeros[i], articles[i]);
  return TrierArticlesPourTri(articles, TComparerGroupePromoTDOpt(F::CT_Nom, champPromo, champTD));
}

// --- groups

void TRequetesVisuGroupe::GetLibelleSelonOptions(uint32_t groupe, TypeParametresAffichage options,
                                                 const std::string& separateur, std::string& libelle) {
  libelle.clear();
  const TypeRessource* r = FRessources->Donnees(groupe);
  if (!r) return;
  const bool chevrons = !options.Contient(P::PAI_SansChevrons);
  // The opening bracket goes with whichever part comes first, and the closing one is added only if
  // there is a part: code "G1" and name "Chant" with separator " " give "[G1 Chant]".
  if (options.Contient(P::PAI_Code) && !r->Code.empty()) libelle = chevrons ? "[" + r->Code : r->Code;
  if (options.Contient(P::PAI_Nom) && !r->Nom.empty()) {
    if (!libelle.empty())
      libelle += separateur + r->Nom;
    else
      libelle = chevrons ? "[" + r->Nom : r->Nom;
  }
  if (chevrons && !libelle.empty()) libelle += "]";
  AppliquerValeurParDefaut(libelle, options, r->Nom);
}

std::vector<uint32_t> TRequetesVisuGroupe::Trier(std::span<const uint32_t> numeros, TypeEnsembleChampsTri champs) {
  TIndexComparaison<TypeRessource>* index =
      ContientChampTri(champs, F::CT_Code) ? FRessources->FIndexGenreCodeNom : FRessources->FIndexGenreNomCode;
  return index->TrierNumerosArticles(numeros, false);
}

// --- rooms

void TRequetesVisuSalle::GetLibelleSelonOptions(uint32_t salle, TypeParametresAffichage options,
                                                const std::string& separateur, std::string& libelle) {
  libelle.clear();
  const TypeRessource* r = FRessources->Donnees(salle);
  if (!r) return;
  // Stays null when the option is off or the room has no readable group; the code and name parts
  // below then take their plain form.
  const TypeRessource* groupe = nullptr;
  if (options.Contient(P::PAI_GroupeSalle)) groupe = FRessources->Donnees(FRequetesSalles->GetGroupeDeSalles(salle));
  // With group code "B" and room code "101" this gives "<B>101"; names "Bat" and "Labo" then
  // extend it to "<B>101 - <Bat>Labo".
  if (options.Contient(P::PAI_Code)) libelle = groupe ? "<" + groupe->Code + ">" + r->Code : r->Code;
  if (options.Contient(P::PAI_Nom) && !r->Nom.empty()) {
    if (!groupe)
      AjouterAuLibelle(libelle, separateur, r->Nom);
    else if (!libelle.empty())
      libelle += " - <" + groupe->Nom + ">" + r->Nom;
    else
      libelle = "<" + groupe->Nom + ">" + r->Nom;
  }
  if (options.Contient(P::PAI_LibelleLong) && !r->LibelleLong.empty())
    AjouterAuLibelle(libelle, separateur, r->LibelleLong);
  // The site settings may be null, which counts as inactive; the site table is read only past this
  // test.
  if (options.Contient(P::PAI_Site) && FParametresSite && FParametresSite->EstActive()) {
    const TypeSite* site = FSites->Donnees(r->NumeroSite);
    if (site && !site->Nom.empty()) AjouterAuLibelle(libelle, separateur, site->Nom);
  }
  AppliquerValeurParDefaut(libelle, options, r->Nom);
}

// --- lists of resources

void TRequetesVisuRessources::GetLibelleLong(uint32_t ressource, std::string& libelle) {
  libelle.clear();
  if (const TypeRessource* r = FRessources->Donnees(ressource)) libelle = r->LibelleLong;
}

std::vector<uint32_t> TRequetesVisuRessources::Trier(std::span<const uint32_t> numeros,
                                                     TypeEnsembleChampsTri champsGroupes,
                                                     TypeEnsembleChampsTri champsClasses) {
  std::vector<uint32_t> groupes, classes;
  for (uint32_t n : numeros) {
    const TypeRessource* r = FRessources->Donnees(n);
    if (!r) continue;
    if (r->Genre == G::Groupe)
      groupes.push_back(n);
    else if (r->Genre == G::Classe || EstPartie(r->Genre))
      classes.push_back(n);
  }
  for (std::vector<uint32_t>* v : {&groupes, &classes}) {
    // std::unique removes adjacent duplicates only, hence the sort by number first: 7, 3, 7
    // becomes 3, 7. The display order is set afterwards by the two sorters.
    std::sort(v->begin(), v->end());
    v->erase(std::unique(v->begin(), v->end()), v->end());
  }
  std::vector<uint32_t> resultat;
  if (!groupes.empty()) resultat = FVisuGroupe->Trier(groupes, champsGroupes);
  if (!classes.empty()) {
    const std::vector<uint32_t> c = FVisuClasse->Trier(classes, champsClasses);
    resultat.insert(resultat.end(), c.begin(), c.end());
  }
  return resultat;
}

bool TRequetesVisuRessources::ContientUnExtrait(uint32_t ressource, bool avecPartitions,
                                                std::span<const uint32_t> partitions) {
  const TypeRessource* r = FRessources->Donnees(ressource);
  if (!r || EstPartie(r->Genre)) return false;
  // For a class asked about with partitions, the answer comes from the partitions alone; its
  // contents are not examined, even when none matches.
  if (r->Genre == G::Classe && avecPartitions) {
    for (uint32_t p : FPartitions->GetPartitionsDeClasse(ressource))
      if (std::find(partitions.begin(), partitions.end(), p) != partitions.end()) return true;
    return false;
  }
  const G genre = r->Genre;
  // The content relations are reduced to the resources on their second side, so each pair has to
  // be looked up again below to read its extract flag. A pair whose relation is not found is
  // passed over.
  const std::vector<uint32_t> contenus =
      FRequetesRessources->GetRessources2DeRelations(FRequetesRessources->GetRelationsDeContenu(ressource));
  for (uint32_t x : contenus) {
    const TypeRelationRessources* relation =
        FRelations->Donnees(FRelations->ChercherRelation(genre, ressource, FRessources->GetGenre(x), x));
    if (relation && relation->EstExtrait) return true;
  }
  return false;
}

}  // namespace kc
