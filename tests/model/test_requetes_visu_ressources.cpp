/*
 * Checks labels, colours, sort orders and extraction queries for groups, rooms, classes and the TD
 * groups or options attached to classes. A fixture stores a small set of linked resources, and the
 * tests then ask the display objects for results by resource number. What a part shows depends on
 * its partition, which leads to its class, so the fixture puts parts into partitions as well as
 * linking them to the class. Tests that need unusual links, such as partitions that lead back to
 * themselves, add their own resources first.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "tests/model/BaseEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_requetes_visu_ressources {

using namespace kc;

namespace {

using VN = std::vector<uint32_t>;
using P = TypeParametreAffichage;
using F = TypeParamChampTri;

TypeParametresAffichage Options(std::initializer_list<P> o) { return TypeParametresAffichage(o); }
// Builds the bit set that the sorts take, with the enumerator's value as the bit position: two
// fields give a value with two bits set, and an empty list gives 0, for which the default order
// applies.
TypeEnsembleChampsTri Champs(std::initializer_list<F> champs) {
  TypeEnsembleChampsTri e = 0;
  for (F c : champs) e |= static_cast<TypeEnsembleChampsTri>(1u << static_cast<unsigned>(c));
  return e;
}

// A class L1 (code C-L1, colour 1) with a TD group in a named partition and
// an option group in the unnamed one; groups; rooms in a room group; a site.
struct RequetesVisuRessources : ::testing::Test, essai::TBaseEssai {
  // The group groupeSansCode has a name but no code and groupeVide has neither, so the labels can
  // be checked as their parts run out.
  uint32_t classe = 0, td = 0, option = 0, partitionTD = 0, partitionOptions = 0;
  uint32_t groupe = 0, groupeSansCode = 0, groupeVide = 0, prof = 0;
  uint32_t salle = 0, salleSeule = 0, batiment = 0, site = 0;

  // The record is initialised for its genre first and filled afterwards, so the defaults cannot
  // replace the given values. Code and name may be empty.
  uint32_t Avec(TypeGenreRessource genre, const std::string& code, const std::string& nom,
                const std::string& libelleLong = "", TColor couleur = 0) {
    TypeRessource r;
    ressources->InitialiserRessource(r, genre);
    r.Code = code;
    r.Nom = nom;
    r.LibelleLong = libelleLong;
    r.Couleur = couleur;
    return ressources->Creer(r);
  }

  void SetUp() override {
    classe = Avec(G::Classe, "C-L1", "Licence 1", "Première année", 1);
    td = Avec(G::TD, "T1", "TD1", "Travaux dirigés 1", 2);
    option = Avec(G::Option, "O1", "Latin", "", 3);
    // Two partitions of the same class differ only in their name. The unnamed one is shown as
    // "Options" in labels and gets a special name for sorting.
    partitionTD = Partition(classe, "Langues");
    partitionOptions = Partition(classe, "");
    DansPartition(td, partitionTD);
    DansPartition(option, partitionOptions);
    // Membership of a partition and the relation to the class are stored separately. Labels and
    // sorting find the class through the partition, as parts with no relation show in later tests,
    // while the extraction test relies on relations.
    Relier(classe, td);
    Relier(classe, option);
    groupe = Avec(G::Groupe, "G1", "N1");
    groupeSansCode = Avec(G::Groupe, "", "Amphi");
    groupeVide = Avec(G::Groupe, "", "");
    prof = Avec(G::Professeur, "LER", "Leroy");
    TypeSite s;
    s.Nom = "Campus Nord";
    site = sites->Creer(s);
    TypeRessource r;
    ressources->InitialiserRessource(r, G::Salle);
    r.Code = "C1";
    r.Nom = "N1";
    r.LibelleLong = "Salle un";
    r.NumeroSite = site;
    salle = ressources->Creer(r);
    // The same record serves for the second room, so the long label and the site must be cleared,
    // or this room would inherit them from the first.
    r.Code = "C2";
    r.Nom = "Seule";
    r.LibelleLong.clear();
    r.NumeroSite = 0;
    salleSeule = ressources->Creer(r);
    batiment = GroupeDeSalles("GN", 2);
    // The code is added by reading the stored group back, so that its name and other fields are
    // kept. Distinct code "GC" and name "GN" show which of the two a label used.
    ressources->LireArticleExistant(batiment, r);
    r.Code = "GC";
    ressources->Modifier(batiment, r);
    Relier(batiment, salle);
  }
};

// Brackets surround a label built from the requested parts, unless PAI_SansChevrons is given. An
// empty part takes its separator with it: a group without a code gives "[Amphi]", and one with
// neither part gives an empty text, not "[]".
TEST_F(RequetesVisuRessources, GroupLabels) {
  struct Cas {
    uint32_t groupe;
    TypeParametresAffichage options;
    const char* attendu;
  } cas[] = {
      {groupe, Options({P::PAI_Code, P::PAI_Nom}), "[G1 - N1]"},
      {groupe, Options({P::PAI_Code, P::PAI_Nom, P::PAI_SansChevrons}), "G1 - N1"},
      {groupe, Options({P::PAI_Code}), "[G1]"},
      {groupe, Options({}), "N1"},  // the default value never gets brackets
      {groupe, Options({P::PAI_SansValeurParDefaut}), ""},
      {groupeSansCode, Options({P::PAI_Code, P::PAI_Nom}), "[Amphi]"},
      {groupeVide, Options({P::PAI_Code, P::PAI_Nom}), ""},
      {9999, Options({P::PAI_Code, P::PAI_Nom}), ""},
  };
  for (const Cas& c : cas) {
    std::string libelle = "avant";
    visuGroupe->GetLibelleSelonOptions(c.groupe, c.options, " - ", libelle);
    EXPECT_EQ(libelle, c.attendu) << c.groupe;
  }
}

// With the room group requested, the group's code goes before the room's code and its name before
// the room's name, joined by " - " whatever separator is passed: "<GC>C1 - <GN>N1". A room in no
// group falls back on the plain form with the given separator, "C2 / Seule".
TEST_F(RequetesVisuRessources, RoomLabels) {
  struct Cas {
    uint32_t salle;
    TypeParametresAffichage options;
    bool siteActif;
    const char* attendu;
  } cas[] = {
      {salle, Options({P::PAI_GroupeSalle, P::PAI_Code, P::PAI_Nom}), false, "<GC>C1 - <GN>N1"},
      {salle, Options({P::PAI_GroupeSalle, P::PAI_Nom}), false, "<GN>N1"},
      {salle, Options({P::PAI_Code, P::PAI_Nom}), false, "C1 / N1"},
      {salle, Options({P::PAI_Code, P::PAI_Nom, P::PAI_LibelleLong}), false, "C1 / N1 / Salle un"},
      {salle, Options({P::PAI_Nom, P::PAI_Site}), false, "N1"},  // the site setting inactive
      {salle, Options({P::PAI_Nom, P::PAI_Site}), true, "N1 / Campus Nord"},
      {salle, Options({P::PAI_Site}), true, "Campus Nord"},
      {salleSeule, Options({P::PAI_GroupeSalle, P::PAI_Code, P::PAI_Nom}), false, "C2 / Seule"},
      {salleSeule, Options({P::PAI_Site}), true, "Seule"},  // no site: the default value
      {salle, Options({}), false, "N1"},
      {9999, Options({P::PAI_Code}), false, ""},
  };
  for (const Cas& c : cas) {
    // The site setting is shared by the rows, so it is set again for each one, and the assertion
    // confirms the state before the label is built.
    parametresSite.SetGenreActivation(c.siteActif ? TypeGenreActivation::ToutMoment : TypeGenreActivation::Aucune);
    ASSERT_EQ(parametresSite.EstActive(), c.siteActif);
    std::string libelle = "avant";
    visuSalle->GetLibelleSelonOptions(c.salle, c.options, " / ", libelle);
    EXPECT_EQ(libelle, c.attendu) << c.salle << " " << c.siteActif;
  }
}

// In a class label, code and name are joined by " - ", and the passed separator comes only before
// the long label: "C-L1 - Licence 1 / Première année". A part whose class and partition are not
// requested is marked by "<>", unless PAI_SansChevrons is given. If they are requested, each
// stands in its own chevrons, as in "<Licence 1> <Langues> TD1".
TEST_F(RequetesVisuRessources, ClassAndPartLabelsWithColours) {
  struct Cas {
    uint32_t ressource;
    TypeParametresAffichage options;
    const char* attendu;
    TColor couleurClasse, couleurPropre;  // 99: not written
  } cas[] = {
      {classe, Options({P::PAI_CodeDiplome, P::PAI_NomDiplome}), "C-L1 - Licence 1", 1, 99},
      {classe, Options({P::PAI_CodeDiplome, P::PAI_NomDiplome, P::PAI_LibelleLongDiplome}),
       "C-L1 - Licence 1 / Première année", 1, 99},
      {classe, Options({P::PAI_LibelleLongDiplome}), "Première année", 1, 99},
      {classe, Options({}), "Licence 1", 1, 99},
      {td, Options({P::PAI_CodeTDOpt, P::PAI_NomTDOpt}), "<>T1 / TD1", 1, 2},
      {td, Options({P::PAI_NomTDOpt, P::PAI_LibelleLongTDOpt}), "<>TD1 / Travaux dirigés 1", 1, 2},
      {td, Options({P::PAI_CodeTDOpt, P::PAI_SansChevrons}), "T1", 1, 2},
      {td, Options({}), "<>TD1", 1, 2},
      {td, Options({P::PAI_SansChevrons}), "TD1", 1, 2},
      {td, Options({P::PAI_Diplome, P::PAI_Partition, P::PAI_NomTDOpt}), "<Licence 1> <Langues> TD1", 1, 2},
      {td, Options({P::PAI_Diplome, P::PAI_CodeDiplome, P::PAI_NomDiplome, P::PAI_CodeTDOpt}),
       "<C-L1 - Licence 1> T1", 1, 2},
      {option, Options({P::PAI_Partition, P::PAI_NomTDOpt}), "<Options> Latin", 1, 3},
      {option, Options({P::PAI_Partition}), "<Options> Latin", 1, 3},
      {groupe, Options({P::PAI_CodeDiplome}), "N1", 99, 99},  // other genres: the default value only
      {9999, Options({P::PAI_NomDiplome}), "", 99, 99},
  };
  for (const Cas& c : cas) {
    std::string libelle = "avant";
    // Starting both colours at 99 tells a colour left alone from one that was written. For a class
    // only the first is written; for a part the first is the colour of its class and the second
    // its own.
    TColor couleurClasse = 99, couleurPropre = 99;
    visuClasse->GetLibelleEtCouleursSelonOptions(c.ressource, c.options, couleurClasse, couleurPropre, " / ",
                                                 libelle);
    EXPECT_EQ(libelle, c.attendu) << c.ressource;
    EXPECT_EQ(couleurClasse, c.couleurClasse) << c.attendu;
    EXPECT_EQ(couleurPropre, c.couleurPropre) << c.attendu;
    // The variant without colours must build the same text, so each row is checked through both
    // entry points.
    std::string sansCouleurs;
    visuClasse->GetLibelleSelonOptions(c.ressource, c.options, " / ", sansCouleurs);
    EXPECT_EQ(sansCouleurs, libelle);
  }
}

// Stored partitions that name TD groups as each other's class: each class
// label met again on the way is empty instead of recursing without end.
TEST_F(RequetesVisuRessources, PartitionsLeadingBackDoNotRecurse) {
  // The label of a finds b as its class, and the label of b finds a again, which is already being
  // built and gives nothing. So b reads "<> B", and the whole becomes "<<> B> A".
  const uint32_t a = Avec(G::TD, "", "A");
  const uint32_t b = Avec(G::TD, "", "B");
  DansPartition(a, Partition(b, "PB"));
  DansPartition(b, Partition(a, "PA"));
  const uint32_t seul = Avec(G::Option, "", "S");
  // The shortest loop: an option whose partition belongs to the option itself. Its class label is
  // empty at once, but the partition name is still shown.
  DansPartition(seul, Partition(seul, "PS"));
  std::string libelle;
  TColor cc = 0, cp = 0;
  visuClasse->GetLibelleEtCouleursSelonOptions(a, Options({P::PAI_Diplome, P::PAI_NomTDOpt}), cc, cp, " ", libelle);
  EXPECT_EQ(libelle, "<<> B> A");
  visuClasse->GetLibelleSelonOptions(seul, Options({P::PAI_Diplome, P::PAI_Partition}), " ", libelle);
  EXPECT_EQ(libelle, "<> <PS> S");
  // Sorting them stays finite too.
  EXPECT_EQ(visuClasse->Trier(VN{b, a, seul}, 0).size(), 3u);
}

// An unnamed partition answers 43 letters z in place of its empty name, which puts it after names
// such as "Langues" in a comparison. A part in no partition, a class and an unknown number all
// give an empty name.
TEST_F(RequetesVisuRessources, PartitionNameForSorting) {
  const uint32_t orphelin = Avec(G::TD, "", "Orphelin");
  struct Cas {
    uint32_t ressource;
    std::string attendu;
  } cas[] = {{td, "Langues"}, {option, std::string(43, 'z')}, {orphelin, ""}, {classe, ""}, {9999, ""}};
  for (const Cas& c : cas) {
    std::string nom = "avant";
    visuClasse->GetNomPartition(c.ressource, nom);
    EXPECT_EQ(nom, c.attendu) << c.ressource;
  }
  TypeArticlePourTri article;
  // For a TD group, the sort record carries the number and name of the class in the promotion
  // fields and its own name in NomTDOption. This lets a part be placed next to its class.
  visuClasse->RemplirArticlePourTri(td, article);
  EXPECT_EQ(article.Genre, TypeCategorieRessource::CR_Diplomes);
  EXPECT_EQ(article.Numero, td);
  EXPECT_EQ(article.NumeroPromotion, classe);
  EXPECT_EQ(article.Nom, "Licence 1");
  EXPECT_EQ(article.NomTDOption, "TD1");
  EXPECT_EQ(article.CouleurTDOption, 2);
  // The record is reused without a reset, so the zero and the empty name prove that the class
  // values left by td are overwritten.
  visuClasse->RemplirArticlePourTri(orphelin, article);
  EXPECT_EQ(article.NumeroPromotion, 0u);
  EXPECT_EQ(article.Nom, "");
}

TEST_F(RequetesVisuRessources, ClassSort) {
  const uint32_t b = Avec(G::Classe, "A-L2", "Licence 2", "", 0);
  const uint32_t tdB = Avec(G::TD, "", "Alpha");
  DansPartition(tdB, Partition(b, "Groupes"));
  const uint32_t td2 = Avec(G::TD, "T0", "TD2");
  DansPartition(td2, partitionTD);
  // A, T1, O1 whatever the input order; TD groups of one partition by name.
  EXPECT_EQ(visuClasse->Trier(VN{option, td, classe}, 0), (VN{classe, td, option}));
  // Classes go by name and each is followed by its parts, ordered by partition and then by name.
  // "Licence 1" brings TD1 and TD2 from "Langues", then "Latin" from the unnamed partition;
  // "Licence 2" follows with "Alpha", although that name would come first on its own.
  EXPECT_EQ(visuClasse->Trier(VN{option, td2, td, classe, tdB, b}, 0), (VN{classe, td, td2, option, b, tdB}));
  // The TD field: by code, T0 before T1.
  EXPECT_EQ(visuClasse->Trier(VN{td, td2}, Champs({F::CT_CodeTDOpt})), (VN{td2, td}));
  // Promotions on their code: A-L2 before C-L1.
  EXPECT_EQ(visuClasse->Trier(VN{classe, b}, Champs({F::CT_Code})), (VN{b, classe}));
  // The highest promotion field wins: CT_Site (empty for both) over CT_Code,
  // so the names decide.
  EXPECT_EQ(visuClasse->Trier(VN{b, classe}, Champs({F::CT_Code, F::CT_Site})), (VN{classe, b}));
  EXPECT_TRUE(visuClasse->Trier(VN{}, 0).empty());
}

TEST_F(RequetesVisuRessources, GroupSort) {
  EXPECT_EQ(visuGroupe->Trier(VN{groupe, groupeSansCode, 9999, groupe}, 0),
            (VN{groupeSansCode, groupe, groupe}));  // Amphi, N1; a number twice stays twice
  // An empty code sorts before "G1".
  EXPECT_EQ(visuGroupe->Trier(VN{groupe, groupeSansCode}, Champs({F::CT_Code})), (VN{groupeSansCode, groupe}));
  const uint32_t z = Avec(G::Groupe, "A0", "Zoo");
  // The two orders are opposed here: N1 precedes Zoo by name, but A0 precedes G1 by code.
  EXPECT_EQ(visuGroupe->Trier(VN{groupe, z}, 0), (VN{groupe, z}));
  EXPECT_EQ(visuGroupe->Trier(VN{groupe, z}, Champs({F::CT_Code})), (VN{z, groupe}));
}

// Groups come first, then classes with their parts. The teacher, the room and the unknown number
// are left out, so a list of only such numbers gives an empty result. Unlike the group sort, this
// one removes repeats: seven numbers with groupe and td given twice come out as five.
TEST_F(RequetesVisuRessources, MixedSort) {
  EXPECT_EQ(visuRessources->Trier(VN{classe, prof, 9999, groupe, salle}, 0, 0), (VN{groupe, classe}));
  EXPECT_EQ(visuRessources->Trier(VN{option, groupe, td, classe, groupe, td, groupeSansCode}, 0, 0),
            (VN{groupeSansCode, groupe, classe, td, option}));
  EXPECT_TRUE(visuRessources->Trier(VN{prof, salle}, 0, 0).empty());
}

TEST_F(RequetesVisuRessources, LongLabel) {
  std::string libelle = "avant";
  visuRessources->GetLibelleLong(salle, libelle);
  EXPECT_EQ(libelle, "Salle un");
  visuRessources->GetLibelleLong(9999, libelle);
  EXPECT_EQ(libelle, "");
}

// The answer concerns what a resource holds, not whether it is itself extracted: td is false
// although its class holds it as an extract.
TEST_F(RequetesVisuRessources, ContainsAnExtract) {
  // The relations' default is "extracted"; a group holding the class with a
  // relation not extracted, and one holding nothing.
  const uint32_t groupeNonExtrait = Avec(G::Groupe, "", "Non extrait");
  // The relation is created with its default, then read back and stored again with the flag off,
  // so that it differs from the others in that flag alone.
  const uint32_t r = Relier(groupeNonExtrait, classe);
  TypeRelationRessources rel;
  relationsRessources->LireArticleExistant(r, rel);
  rel.EstExtrait = false;
  relationsRessources->Modifier(r, rel);
  Relier(groupe, td);
  const uint32_t autrePartition = Partition(Avec(G::Classe, "", "Autre"), "X");
  const VN avecTD{partitionTD};
  const VN autre{autrePartition};
  struct Cas {
    uint32_t ressource;
    bool avecPartitions;
    const VN* partitions;
    bool attendu;
  } cas[] = {
      {9999, false, nullptr, false},
      {td, false, nullptr, false},
      {option, true, &avecTD, false},
      {classe, true, &avecTD, true},
      {classe, true, &autre, false},
      {classe, true, nullptr, false},
      {classe, false, nullptr, true},  // its TD group is extracted from it
      {groupe, false, nullptr, true},
      {groupeNonExtrait, false, nullptr, false},
      {groupeSansCode, false, nullptr, false},
      {batiment, false, nullptr, true},
      {salle, false, nullptr, false},
  };
  for (const Cas& c : cas) {
    // A null pointer in the row leaves the span empty. With the partition filter on, an empty list
    // matches nothing, so the class gives false; with the filter off the list is ignored and the
    // same class gives true.
    std::span<const uint32_t> p;
    if (c.partitions) p = *c.partitions;
    EXPECT_EQ(visuRessources->ContientUnExtrait(c.ressource, c.avecPartitions, p), c.attendu) << c.ressource;
  }
}

}  // namespace

}  // namespace essai_model_requetes_visu_ressources
