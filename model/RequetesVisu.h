#pragma once
// What the display queries share: the display options that choose the parts
// of a label, the sort article filled per record to sort with its two
// comparers, the joining of label parts, and the teacher label that the
// course labels ask of the teacher display query.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/EnumSet.h"
#include "model/Couleur.h"

namespace kc {

enum class TypeParametreAffichage : uint8_t {
  PAI_Couleur, PAI_Civilite, PAI_Code, PAI_LibelleLong, PAI_Nom, PAI_Prenom, PAI_Site, PAI_Partition,
  PAI_Diplome, PAI_CodeTDOpt, PAI_NomTDOpt, PAI_LibelleLongTDOpt, PAI_CouleurTDOpt, PAI_CouleurDiplome,
  PAI_CodeDiplome, PAI_NomDiplome, PAI_LibelleLongDiplome, PAI_InitialeDuPrenom, PAI_PrenomComplet,
  PAI_EnMajuscule, PAI_GroupeSalle, PAI_SansChevrons, PAI_SansValeurParDefaut, PAI_NumeroNational,
  PAI_Identifiant, PAI_Ville, PAI_Adresse1, PAI_CodePostal, PAI_Activite, PAI_Telephone
};
// 32 bits, bit n for value n.
using TypeParametresAffichage = EnumSet<TypeParametreAffichage, 0, 31>;

inline uint32_t ParametresAffichageEnCardinal(const TypeParametresAffichage& options) {
  const auto& o = options.Octets();
  return o[0] | (uint32_t{o[1]} << 8) | (uint32_t{o[2]} << 16) | (uint32_t{o[3]} << 24);
}
inline TypeParametresAffichage CardinalEnParametresAffichage(uint32_t bits) {
  const uint8_t o[4] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits >> 16),
                        static_cast<uint8_t>(bits >> 24)};
  return TypeParametresAffichage::DepuisOctets(o);
}

enum class TypeCategorieRessource : uint8_t {
  CR_Matieres, CR_Enseignants, CR_Diplomes, CR_Etudiants, CR_Regroupements, CR_Salles, CR_Cursus, CR_Modules,
  CR_Entreprises
};

enum class TypeParamChampTri : uint8_t {
  CT_Couleur, CT_Code, CT_LibelleLong, CT_Nom, CT_CouleurTDOpt, CT_CodeTDOpt, CT_NomTDOpt, CT_LibelleLongTDOpt,
  CT_Site, CT_NumeroNational, CT_Identifiant
};

// One record to sort, filled by the member that sorts from the reset
// article.
struct TypeArticlePourTri {
  TypeCategorieRessource Genre = TypeCategorieRessource::CR_Matieres;
  uint32_t Numero = 0;  // the article number
  TColor Couleur = 0;
  std::string Code;
  std::string Nom;
  std::string Prenom;
  std::string LibelleLong;
  std::string NumeroNational;
  std::string Identifiant;
  TColor CouleurTDOption = 0;
  std::string CodeTDOption;
  std::string NomTDOption;
  std::string LibelleLongTDOption;
  std::string Partition;
  uint32_t NumeroPromotion = 0;
  std::string Site;
  std::string NomSalleDuGroupe;
  std::string CodeSalleDuGroupe;
  std::string LibelleLongSalleDuGroupe;
  std::string SiteSalleDuGroupe;
  int32_t TauxOccupation = 0;
  int32_t CursusAPourvoir = 0;
};

// The comparison of two sort articles for a sort field: by the field, the
// name, for rooms their group's field and name, for teachers and students
// sorted by name their first name, the code, and last the promotion number
// (promotions not sorted on a TD field) or the article number. Strings
// compare without case in the French sort order, colours as signed and
// numbers as unsigned integers. Two articles of different categories that
// tie on the field and the name are ordered by category, so that the order
// stays consistent within any list. Negative, 0 or positive.
int32_t ComparerArticlesPourTri(const TypeArticlePourTri& a, const TypeArticlePourTri& b, TypeParamChampTri champ);

class TComparerArticlePourTri {
 public:
  explicit TComparerArticlePourTri(TypeParamChampTri param) : FParamTri(param) {}
  int32_t Compare(const TypeArticlePourTri& a, const TypeArticlePourTri& b) const {
    return ComparerArticlesPourTri(a, b, FParamTri);
  }
  TypeParamChampTri FParamTri;
};

// Lists mixing groups and promotions with their TD and option groups: the
// groups first, then the promotions (articles of any other category after
// them, by category); within one category the rule above on the
// promotions' or the groups' field, then the partition, then the rule on
// the TD field.
class TComparerGroupePromoTDOpt {
 public:
  TComparerGroupePromoTDOpt(TypeParamChampTri paramGroupe, TypeParamChampTri paramPromo, TypeParamChampTri paramTD)
      : FParamGroupe(paramGroupe), FParamPromo(paramPromo), FParamTD(paramTD) {}
  int32_t Compare(const TypeArticlePourTri& a, const TypeArticlePourTri& b) const;
  TypeParamChampTri FParamGroupe;
  TypeParamChampTri FParamPromo;
  TypeParamChampTri FParamTD;
};

// Sorts the articles with a comparer (std::sort: the comparers order
// distinct records totally) and answers their numbers in that order.
template <class C>
std::vector<uint32_t> TrierArticlesPourTri(std::vector<TypeArticlePourTri>& articles, const C& comparer) {
  std::sort(articles.begin(), articles.end(),
            [&comparer](const TypeArticlePourTri& a, const TypeArticlePourTri& b) { return comparer.Compare(a, b) < 0; });
  std::vector<uint32_t> numeros;
  numeros.reserve(articles.size());
  for (const TypeArticlePourTri& a : articles) numeros.push_back(a.Numero);
  return numeros;
}

// Adds a part to a label: after the separator, or alone when the label is
// still empty.
void AjouterAuLibelle(std::string& libelle, const std::string& separateur, const std::string& partie);
// The default value of a label: the record's name when the label is still
// empty and the options do not hold PAI_SansValeurParDefaut.
void AppliquerValeurParDefaut(std::string& libelle, const TypeParametresAffichage& options, const std::string& nom);

// The option-driven label of a teacher, which the teacher display query
// gives; the course labels ask it through this interface.
class ILibelleProfesseur {
 public:
  virtual ~ILibelleProfesseur() = default;
  // Clears the label first; it stays empty for a number that is no teacher.
  virtual void GetLibelleSelonOptions(uint32_t professeur, TypeParametresAffichage options,
                                      const std::string& separateur, std::string& libelle) = 0;
};

}  // namespace kc
