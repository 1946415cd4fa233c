/*
 * Turns requests into timetable grids and builds label texts for records. RessourcesParGrille
 * looks up each requested partition or relation, hands a relation's second resource to
 * RessourcesAImprimer and, with kImpFusion, folds grids of equal key into the first of them.
 * RessourcesAImprimer runs a short-lived TRessourcesAImprimer, whose recursion may append the same
 * pair several times, and relies on TrierSansDoublons to clean the list afterwards.
 * RessourcesDeEleve fills the same kind of list from a student's courses and cancellations. The
 * TCleUnique methods stand apart: they pick display options by kind of record and trim the label
 * they get back.
 */
#include "placement/RessourcesExport.h"

#include <algorithm>
#include <set>

#include "core/text/FormatDateTime.h"
#include "model/AnnulationsCours.h"
#include "model/BaseXiKC.h"
#include "model/RelationsCours.h"
#include "model/Eleves.h"
#include "model/Partitions.h"
#include "model/RequetesRessources.h"
#include "model/RequetesVisuIndividus.h"
#include "model/RequetesVisuRessources.h"
#include "model/RequetesVisuSimples.h"
#include "model/Ressources.h"
#include "placement/CacheLiens.h"
#include "placement/CoursDeRessource.h"

namespace kc {

TypeGenreRessourceImp TConvertGenreImp::GenreRessourceToGenreImp(TypeGenreRessource AGenre) {
  switch (AGenre) {
    case TypeGenreRessource::Groupe: return GroupeImp;
    case TypeGenreRessource::Classe: return ClasseImp;
    case TypeGenreRessource::TD: return TDImp;
    case TypeGenreRessource::Option: return OptionImp;
    case TypeGenreRessource::Salle: return SalleImp;
    default: return ProfesseurImp;
  }
}

void TrierSansDoublons(TypeListeRessourceImp& AListe) {
  std::vector<TypeRessourceImp> v = AListe.Items();
  const auto avant = [](const TypeRessourceImp& a, const TypeRessourceImp& b) {
    return a.Numero != b.Numero ? a.Numero < b.Numero : a.Genre < b.Genre;
  };
  // The order covers both fields because std::unique drops only neighbours: (7, class), (3, TD),
  // (7, class) must first become (3, TD), (7, class), (7, class) for the repeat to go.
  std::sort(v.begin(), v.end(), avant);
  v.erase(std::unique(v.begin(), v.end()), v.end());
  AListe.Assign(std::span<const TypeRessourceImp>(v));
}

namespace {

// One call of RessourcesAImprimer: the groupings already expanded.
class TRessourcesAImprimer {
 public:
  TRessourcesAImprimer(TBaseXiKC* base, uint32_t options)
      : FBase(base), FOptions(options), FCache(GetCacheLiens(base)) {}

  // The resource itself goes straight into liste, while the resources it leads to are gathered in
  // t and appended after the switch. Duplicates are allowed here, since the caller sorts them out.
  void Ajouter(uint32_t ressource, TypeListeRessourceImp& liste) {
    const TypeRessource* r = FBase->XiRessource()->Donnees(ressource);
    if (!r) return;
    const TypeGenreRessource genre = r->Genre;
    // Marking the grouping before it is expanded is what ends the recursion: if A links to B and B
    // back to A, the second visit to A returns here. Other genres need no mark, because they never
    // recurse.
    if (genre == TypeGenreRessource::Groupe && !FGroupesDeveloppes.insert(ressource).second) return;
    std::vector<TypeRessourceImp> t;
    // Numbers that match no resource are dropped here, so t holds existing resources with their
    // printing genre.
    const auto versT = [&](uint32_t n) {
      if (const TypeRessource* x = FBase->XiRessource()->Donnees(n))
        t.push_back({n, TConvertGenreImp::GenreRessourceToGenreImp(x->Genre)});
    };
    const auto lies = [&](bool dansDiplome, bool horsDiplome) {
      if (!FCache) return;
      TypeEnsembleCardinal e;
      FCache->ListeRessourcesLieesDeRessourceNumero(ressource, dansDiplome, e, horsDiplome);
      for (uint32_t n : e) versT(n);
    };
    const auto avec = [&](uint32_t bit) { return (FOptions & bit) != 0; };
    switch (genre) {
      case TypeGenreRessource::Groupe:
        liste.Append(TypeRessourceImp{ressource, GroupeImp});
        if (avec(kImpGroupeLiees)) {
          const uint32_t groupe[] = {ressource};
          for (uint32_t n : FBase->RequetesRessources()->GetRessourcesLiees(groupe)) versT(n);
        }
        break;
      case TypeGenreRessource::Classe: {
        if (avec(kImpClasse)) liste.Append(TypeRessourceImp{ressource, ClasseImp});
        TypeEnsembleCardinal groupes;
        if (avec(kImpClasseTD)) FBase->RequetesClasses()->GetTD(ressource, groupes);
        for (uint32_t n : groupes) versT(n);
        // Emptied so that the TD just added are not added again with the options; when a bit is
        // off, the loop simply runs over an empty set.
        groupes.Clear();
        if (avec(kImpClasseOptions)) FBase->RequetesClasses()->GetOptions(ressource, groupes);
        for (uint32_t n : groupes) versT(n);
        if (avec(kImpClasseLiesHorsDiplome)) lies(false, true);
        break;
      }
      case TypeGenreRessource::TD:
      case TypeGenreRessource::Option: {
        const bool td = genre == TypeGenreRessource::TD;
        liste.Append(TypeRessourceImp{ressource, td ? TDImp : OptionImp});
        if (avec(td ? kImpTDClasse : kImpOptionClasse)) {
          const uint32_t classe = FBase->RequetesRessources()->GetRessourceOuClasse(ressource);
          // The lookup can give 0 or the resource itself; neither is a class to add.
          if (classe != 0 && classe != ressource) versT(classe);
        }
        if (avec(td ? kImpTDLiesDansDiplome : kImpOptionLiesDansDiplome)) lies(true, false);
        if (avec(td ? kImpTDLiesHorsDiplome : kImpOptionLiesHorsDiplome)) lies(false, true);
        break;
      }
      default: liste.Append(TypeRessourceImp{ressource, TConvertGenreImp::GenreRessourceToGenreImp(genre)}); break;
    }
    liste.Append(std::span<const TypeRessourceImp>(t));
    // Every linked resource is expanded, not just the groupings, so a class reached through a
    // grouping also brings its TD when kImpClasseTD is set. The loop walks t and not liste,
    // because the recursion appends to liste.
    if (genre == TypeGenreRessource::Groupe)
      for (const TypeRessourceImp& x : t) Ajouter(x.Numero, liste);
  }

 private:
  TBaseXiKC* FBase;
  uint32_t FOptions;
  TCacheLiens* FCache;
  std::set<uint32_t> FGroupesDeveloppes;
};

std::string SansBlancsAuxBouts(const std::string& texte) {
  // The cast matters where char is signed: bytes of accented letters would be negative there,
  // compare below the space and be trimmed. Control characters such as tabs and line ends count as
  // blanks.
  const auto blanc = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  size_t debut = 0, fin = texte.size();
  while (debut < fin && blanc(texte[debut])) ++debut;
  while (fin > debut && blanc(texte[fin - 1])) --fin;
  // For two blanks, "A1" and one blank, debut stops at 2 and fin at 4, which keeps two characters.
  // A text of blanks alone leaves debut equal to fin and gives an empty string.
  return texte.substr(debut, fin - debut);
}

}  // namespace

void RessourcesAImprimer(TBaseXiKC* ABaseXi, uint32_t ARessource, TypeListeRessourceImp& AListe, uint32_t AOptions) {
  // What AListe already held stays in it and is sorted together with the additions.
  TRessourcesAImprimer(ABaseXi, AOptions).Ajouter(ARessource, AListe);
  TrierSansDoublons(AListe);
}

void RessourcesParGrille(TBaseXiKC* ABaseXi, std::span<const TypeRessourceImp> ADemandes, uint32_t AOptions,
                         TypeRessourcesParGrille& AGrilles, bool AAvecTDOptionsSiVide) {
  AGrilles.clear();
  const bool fusion = (AOptions & kImpFusion) != 0;
  // Runs parallel to AGrilles: cles[i] belongs to AGrilles[i], so both must grow together, even
  // for a request without a key.
  std::vector<TypeRessourceImp> cles;  // with merge, the key of each grid
  // A missing resource gives AucunImp here; the converter alone has no such answer and would turn
  // an unknown genre into a teacher.
  const auto genreImp = [&](uint32_t n) {
    const TypeRessource* r = ABaseXi->XiRessource()->Donnees(n);
    return r ? TConvertGenreImp::GenreRessourceToGenreImp(r->Genre) : AucunImp;
  };
  for (const TypeRessourceImp& demande : ADemandes) {
    TypeRessourceGrille grille;
    TypeRessourceImp cle;
    bool avecCle = false;
    if (demande.Genre == PartitionImp) {
      grille.NumGenreRessourcePrincipale = demande;
      if (const TypePartition* p = ABaseXi->XiPartition()->Donnees(demande.Numero)) {
        // The key is the class, not the partition, so with merge two partitions of class 12 share
        // one grid, as does a relation whose first resource is class 12.
        cle = {p->NumeroClasse, ClasseImp};
        avecCle = true;
        if (fusion || (AOptions & kImpPartitionClasse)) grille.RessourcesUtiles.Append(cle);
        // This bit has the same value as kImpClasse; the genre of the request decides which
        // meaning applies. With merge, both partition bits are ignored and everything is added.
        if (fusion || (AOptions & kImpPartitionTDOptions))
          for (uint32_t n : ABaseXi->XiRelationRessourcePartition()->GetRessourcesPartition(demande.Numero))
            grille.RessourcesUtiles.Append(TypeRessourceImp{n, genreImp(n)});
      }
    } else {
      grille.RangRelationRessource = demande.Numero;
      if (const TypeRelationRessources* rel = ABaseXi->XiRelationRessources()->Donnees(demande.Numero)) {
        const uint32_t ressource = rel->NumeroRessource2;
        RessourcesAImprimer(ABaseXi, ressource, grille.RessourcesUtiles, AOptions);
        // An existing class ends up with an empty list only when kImpClasse is off, and that bit
        // stays off in the second try: the grid gains the TD and options but not the class itself.
        if (AAvecTDOptionsSiVide && grille.RessourcesUtiles.Vide() && genreImp(ressource) == ClasseImp)
          RessourcesAImprimer(ABaseXi, ressource, grille.RessourcesUtiles,
                              AOptions | kImpClasseTD | kImpClasseOptions);
        const TypeRessourceImp premiere{rel->NumeroRessource1, genreImp(rel->NumeroRessource1)};
        // With merge the grid is about the first resource, though its useful resources still come
        // from the second. Relations 5 to 8 and 5 to 9 thus give one grid about 5, or without
        // merge one about 8 and one about 9.
        grille.NumGenreRessourcePrincipale = fusion ? premiere : TypeRessourceImp{ressource, genreImp(ressource)};
        cle = premiere;
        avecCle = true;
      }
    }
    // Requests whose partition or relation was not found have no key and are never merged, so each
    // keeps its own empty grid.
    if (fusion && avecCle) {
      const auto deja = std::find(cles.begin(), cles.end(), cle);
      if (deja != cles.end()) {
        TypeRessourceGrille& existante = AGrilles[static_cast<size_t>(deja - cles.begin())];
        // Only the useful resources are taken over; the relation number and main resource remain
        // those of the first request with this key.
        existante.RessourcesUtiles.Append(grille.RessourcesUtiles);
        TrierSansDoublons(existante.RessourcesUtiles);
        continue;
      }
      TrierSansDoublons(grille.RessourcesUtiles);
    }
    // The placeholder keeps the positions of cles and AGrilles aligned.
    cles.push_back(avecCle ? cle : TypeRessourceImp{0, AucunImp});
    AGrilles.push_back(std::move(grille));
  }
}

void RessourcesDeEleve(TBaseXiKC* ABaseXi, uint32_t AEleve, const TypeDomaine& ADomaine,
                       TypeListeRessourceImp& AListe) {
  AListe.Clear();
  TXiRelationAnnulationCoursRessource* annulations = ABaseXi->XiRelationAnnulationCoursRessource();
  // True as soon as one cancellation of the resource shares at least one week with ADomaine.
  const auto annulee = [&](uint32_t ressource) {
    for (uint32_t n : annulations->GetRelationsDeRessource(ressource))
      if (const TypeRelationAnnulationCoursRessource* a = annulations->Donnees(n))
        if (!(a->DomaineRelation * ADomaine).EstVide()) return true;
    return false;
  };
  for (uint32_t r : ABaseXi->XiRelationRessourceEleve()->GetToutesRessourcesDeEleve(AEleve)) {
    const TypeRessource* ressource = ABaseXi->XiRessource()->Donnees(r);
    if (!ressource) continue;
    // Cancellations are looked up only when no course is found on the weeks; a resource is skipped
    // when both are missing.
    if (ListeCoursDeRessourceNumero(ABaseXi, r, false, false, ADomaine).empty() && !annulee(r)) continue;
    AListe.Append(TypeRessourceImp{r, TConvertGenreImp::GenreRessourceToGenreImp(ressource->Genre)});
  }
  TrierSansDoublons(AListe);
}

// --- unique keys

std::string TCleUnique::StrMatiere(uint32_t ANumeroMatiere, const std::string& ASeparateur) const {
  std::string libelle;
  FBaseXi->RequetesVisuMatiere()->GetLibelleSelonOptions(
      ANumeroMatiere, {TypeParametreAffichage::PAI_Code, TypeParametreAffichage::PAI_Nom}, ASeparateur, libelle);
  return SansBlancsAuxBouts(libelle);
}

std::string TCleUnique::StrEleve(uint32_t ANumeroEleve, const std::string& ASeparateur) const {
  std::string libelle;
  FBaseXi->RequetesVisuEleve()->GetLibelleSelonOptions(
      ANumeroEleve, {TypeParametreAffichage::PAI_Nom, TypeParametreAffichage::PAI_Prenom}, libelle);
  // Trimmed before the date is added, so blanks in the separator survive. A date of 0 or less
  // counts as unknown and adds neither separator nor date.
  libelle = SansBlancsAuxBouts(libelle);
  if (const TypeEleve* e = FBaseXi->XiEleve()->Donnees(ANumeroEleve))
    if (TDateTime(0.0) < e->InfoNaissance.Date)
      libelle += ASeparateur + FormatDateTime("dd/mm/yyyy", e->InfoNaissance.Date);
  return libelle;
}

std::string TCleUnique::StrRessource(uint32_t ANumeroRessource, const std::string& ASeparateur) const {
  const TypeRessource* r = FBaseXi->XiRessource()->Donnees(ANumeroRessource);
  if (!r) return {};
  using P = TypeParametreAffichage;
  // One option set serves all genres, and each display query receives it whole except for a TD,
  // which loses the diploma code before sharing the class query.
  TypeParametresAffichage options{P::PAI_Code,     P::PAI_Nom,       P::PAI_Prenom,
                                  P::PAI_Partition, P::PAI_Diplome,   P::PAI_CodeTDOpt,
                                  P::PAI_NomTDOpt, P::PAI_CodeDiplome, P::PAI_NomDiplome};
  std::string libelle;
  switch (r->Genre) {
    case TypeGenreRessource::Professeur:
      FBaseXi->RequetesVisuProfesseur()->GetLibelleSelonOptions(ANumeroRessource, options, ASeparateur, libelle);
      break;
    case TypeGenreRessource::Salle:
      FBaseXi->RequetesVisuSalle()->GetLibelleSelonOptions(ANumeroRessource, options, ASeparateur, libelle);
      break;
    case TypeGenreRessource::TD:
      options.Exclure(P::PAI_CodeDiplome);
      [[fallthrough]];
    case TypeGenreRessource::Classe:
    case TypeGenreRessource::Option:
      FBaseXi->RequetesVisuClasse()->GetLibelleSelonOptions(ANumeroRessource, options, ASeparateur, libelle);
      break;
    default:
      FBaseXi->RequetesVisuGroupe()->GetLibelleSelonOptions(ANumeroRessource, options, ASeparateur, libelle);
      break;
  }
  return SansBlancsAuxBouts(libelle);
}

}  // namespace kc
