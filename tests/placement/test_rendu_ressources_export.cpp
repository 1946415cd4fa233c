// The rendering options of a course (defaults, forms) and the resource lists
// of exports: the printing genre of a resource genre, the unique key of a
// resource, the resources a timetable covers (classes, TD, options,
// groupings nested in each other, linked to each other too) and the grids of
// a list of requests, merged or not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/AnnulationsCours.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/Eleves.h"
#include "model/RelationsCours.h"
#include "model/Partitions.h"
#include "model/Ressources.h"
#include "placement/RenduCours.h"
#include "placement/RessourcesExport.h"
#include "tests/placement/RacineEssai.h"

namespace kc::essai_rendu_ressources_export {

using G = TypeGenreRessource;
using R = TypeRessourceImp;
using VR = std::vector<TypeRessourceImp>;

TypeDomaine Semaines(std::initializer_list<int> semaines) {
  TypeDomaine d;
  for (int w : semaines) d.AjouterSemaine(w);
  return d;
}

TEST(RenduCoursKC, ValeursParDefaut) {
  // Const, so what is read below is the state left by the constructor.
  const TRenduCoursKC r;
  EXPECT_FALSE(r.FInsertSessions);
  const struct {
    TypeContenu Contenu;
    bool Actif;
    TypeStylesPolice Style;
  } cas[] = {
      {impContenuMatiere, true, {spGras}},      {impContenuSalle, true, {spItalique}},
      {impContenuEnseignant, true, {}},         {impContenuDiplome, true, {}},
      {impContenuSite, false, {spItalique}},    {impContenuDateSeance, false, {spSouligne}},
      {impContenuTD, false, {}},                {impContenuOption, false, {}},
      {impContenuRegroupement, false, {}},      {impContenuMemo, false, {}},
      {impContenuSalleDemandee, false, {}},     {impContenuAutreRegroupement, false, {}},
      {impContenuEffectif, false, {}},          {impContenuNumeroSeance, false, {}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(static_cast<int>(c.Contenu));
    EXPECT_EQ(r.Info(c.Contenu).Actif, c.Actif);
    EXPECT_EQ(r.Info(c.Contenu).Style, c.Style);
  }
  // Four rows of the table are active, so a total of 4 over the whole enumeration proves that the
  // contents absent from the table are inactive as well.
  int actifs = 0;
  for (int k = 0; k < kNombreContenus; ++k) actifs += r.Info(static_cast<TypeContenu>(k)).Actif;
  EXPECT_EQ(actifs, 4);

  // These nine forms start with the label alone; rooms, teachers, sites, dates and memos have
  // element types of their own and are checked one by one.
  const TypeEnsembleEltRendu libelle{impAffLibelle};
  for (const TypeEnsembleEltRendu* e : {&r.FRenduMatiere, &r.FRenduDiplome, &r.FRenduGroupe, &r.FRenduTD,
                                        &r.FRenduOption, &r.FRenduAutreDiplome, &r.FRenduAutreTD,
                                        &r.FRenduAutreOption, &r.FRenduAutreRegroupement})
    EXPECT_EQ(*e, libelle);
  EXPECT_EQ(r.FRenduSalle, TypeEnsembleEltRenduSalle{impAffSalleNom});
  EXPECT_EQ(r.FRenduSalleDemandee, TypeEnsembleEltRenduSalle{impAffSalleNom});
  EXPECT_EQ(r.FRenduProf, (TypeEnsembleEltRenduProf{impAffProfNom, impAffProfCivilite}));
  EXPECT_EQ(r.FRenduSite, TypeEnsembleEltRenduSite{impAffSiteTous});
  EXPECT_TRUE(r.FRenduDateSeance.Vide());
  EXPECT_EQ(r.FRenduMemo, TypeEnsembleEltRenduMemo{impAffMemoPremiereLigne});

  // The size is asserted first because the loop indexes up to 21. The default order is the
  // identity: position k holds content k.
  ASSERT_EQ(r.FOrdreContenu.Items().size(), 22u);
  for (int32_t k = 0; k < 22; ++k) EXPECT_EQ(r.FOrdreContenu.Items()[static_cast<size_t>(k)], k);
}

TEST(RenduCoursKC, MettreRenduAjouteOuRetire) {
  TRenduCoursKC r;
  // True adds the element to the form and false removes it, leaving the others in place: the label
  // is still there after the code is added.
  r.MettreRenduMatiere(impAffCode, true);
  EXPECT_EQ(r.FRenduMatiere, (TypeEnsembleEltRendu{impAffCode, impAffLibelle}));
  r.MettreRenduMatiere(impAffLibelle, false);
  EXPECT_EQ(r.FRenduMatiere, TypeEnsembleEltRendu{impAffCode});
  r.MettreRenduProf(impAffProfCivilite, false);
  r.MettreRenduProf(impAffProfPrenom, true);
  EXPECT_EQ(r.FRenduProf, (TypeEnsembleEltRenduProf{impAffProfNom, impAffProfPrenom}));
  r.MettreRenduSalle(impAffSalleCapacite, true);
  EXPECT_EQ(r.FRenduSalle, (TypeEnsembleEltRenduSalle{impAffSalleNom, impAffSalleCapacite}));
  EXPECT_EQ(r.FRenduSalleDemandee, TypeEnsembleEltRenduSalle{impAffSalleNom});  // its own form
  // Removing the last element leaves an empty form, without a return to the default, and the form
  // for the other TD keeps its label.
  r.MettreRenduTD(impAffLibelle, false);
  EXPECT_TRUE(r.FRenduTD.Vide());
  EXPECT_EQ(r.FRenduAutreTD, TypeEnsembleEltRendu{impAffLibelle});

  // Three slots, numbered 0 to 2, each holding -1 until set. Writing to index 3 neither grows the
  // list nor fails, and Vider puts -1 back while keeping the three slots.
  TOrdresNodeTreeControlKC ordres(3);
  EXPECT_EQ(ordres.Items(), (std::vector<int32_t>{-1, -1, -1}));
  ordres.SetElement(1, 7);
  ordres.SetElement(3, 9);  // outside: nothing
  EXPECT_EQ(ordres.Items(), (std::vector<int32_t>{-1, 7, -1}));
  ordres.Vider();
  EXPECT_EQ(ordres.Items(), (std::vector<int32_t>{-1, -1, -1}));
}

TEST(RessourcesExport, GenreRessourceToGenreImp) {
  const std::pair<G, TypeGenreRessourceImp> cas[] = {
      {G::Professeur, ProfesseurImp}, {G::Groupe, GroupeImp}, {G::Classe, ClasseImp},
      {G::TD, TDImp},                 {G::Option, OptionImp}, {G::Salle, SalleImp},
      {static_cast<G>(6), ProfesseurImp}, {static_cast<G>(200), ProfesseurImp},
  };
  // The conversion has no failure value: 6 and 200 come out as ProfesseurImp, so that result alone
  // does not prove that the resource was a teacher.
  for (const auto& [genre, imp] : cas)
    EXPECT_EQ(TConvertGenreImp::GenreRessourceToGenreImp(genre), imp) << static_cast<int>(genre);
}

// A class L1 with TD A and B in partition "Langues", options Latin and Grec
// in its option partition; a class L2 with TD C in "Groupes"; a teacher and
// a room; a grouping Amphi of L1 and TD A.
class RessourcesAExporter : public ::testing::Test {
 protected:
  // Resources come first, because Relier reads their genres from the base; partitions need the
  // number of their class, and memberships need both.
  void SetUp() override {
    Racine = essai_placement::NouvelleRacine();
    classe = Ressource(G::Classe, "L1", "L1");
    autreClasse = Ressource(G::Classe, "L2", "L2");
    tdA = Ressource(G::TD, "TD A", "TDA");
    tdB = Ressource(G::TD, "TD B", "TDB");
    tdC = Ressource(G::TD, "TD C", "TDC");
    latin = Ressource(G::Option, "Latin", "LAT");
    grec = Ressource(G::Option, "Grec", "GRC");
    prof = Ressource(G::Professeur, "Leroy", "LER");
    salle = Ressource(G::Salle, "B12", "B12");
    amphi = Ressource(G::Groupe, "Amphi", "AMP");
    pLangues = Partition(classe, "Langues");
    pOptions = Partition(classe, "");
    pGroupes = Partition(autreClasse, "Groupes");
    // A TD gets two independent records: the relation to its class, used when the class is
    // expanded, and the membership of a partition, used when the partition is.
    for (uint32_t td : {tdA, tdB}) {
      Relier(classe, td);
      DansPartition(td, pLangues);
    }
    for (uint32_t o : {latin, grec}) {
      Relier(classe, o);
      DansPartition(o, pOptions);
    }
    Relier(autreClasse, tdC);
    DansPartition(tdC, pGroupes);
    // Amphi holds L1 and also TD A, which L1 holds too. The same TD can thus be reached by two
    // paths, which is what exposes duplicates.
    Relier(amphi, classe);
    Relier(amphi, tdA);
  }
  uint32_t Ressource(G genre, const std::string& nom, const std::string& code) {
    TypeRessource r;
    Racine->XiRessource()->InitialiserRessource(r, genre);
    r.Nom = nom;
    r.Code = code;
    return Racine->XiRessource()->Creer(r);
  }
  // The order of the arguments matters: the container becomes the first resource, the content the
  // second. Both must exist already, since their genres are copied into the relation.
  uint32_t Relier(uint32_t conteneur, uint32_t contenu) {
    TypeRelationRessources r;
    Racine->XiRelationRessources()->InitialiserArticle(r);
    r.GenreRessource1 = Racine->XiRessource()->Donnees(conteneur)->Genre;
    r.NumeroRessource1 = conteneur;
    r.GenreRessource2 = Racine->XiRessource()->Donnees(contenu)->Genre;
    r.NumeroRessource2 = contenu;
    return Racine->XiRelationRessources()->Creer(r);
  }
  uint32_t Partition(uint32_t c, const std::string& nom) {
    TypePartition p;
    p.NumeroClasse = c;
    p.Nom = nom;
    return Racine->XiPartition()->Creer(p);
  }
  void DansPartition(uint32_t groupe, uint32_t partition) {
    TypeRelationRessourcePartition r;
    r.NumeroRessource = groupe;
    r.NumeroPartition = partition;
    Racine->XiRelationRessourcePartition()->Creer(r);
  }
  // The sorted list without duplicates, as the operations give it.
  static VR Trie(VR v) {
    // Sorts expected lists with the operation used by the program, so comparisons against it check
    // the content; the order itself is checked separately in AjouteALaListeTrieeSansDoublons.
    TypeListeRessourceImp l;
    l.Append(std::span<const R>(v));
    TrierSansDoublons(l);
    return l.Items();
  }
  // Starts from an empty list, so the result holds nothing but what this resource and these
  // options bring.
  VR AImprimer(uint32_t ressource, uint32_t options) {
    TypeListeRessourceImp l;
    RessourcesAImprimer(Racine.get(), ressource, l, options);
    return l.Items();
  }

  TPossede<TBaseXiKC> Racine;
  uint32_t classe = 0, autreClasse = 0, tdA = 0, tdB = 0, tdC = 0, latin = 0, grec = 0, prof = 0, salle = 0,
           amphi = 0;
  uint32_t pLangues = 0, pOptions = 0, pGroupes = 0;
};

TEST_F(RessourcesAExporter, UneRessourceSelonSonGenreEtLesOptions) {
  // A class shows itself only if its own bit is set: with kImpClasseOptions alone, its options
  // come without it. A TD, an option, a teacher, a room or a grouping is listed whatever the bits.
  // In the last row TD A comes as a direct member of Amphi, while TD B is missing because
  // kImpClasseTD is not set.
  const struct {
    const char* Nom;
    uint32_t* Ressource;
    uint32_t Options;
    std::vector<std::pair<uint32_t*, TypeGenreRessourceImp>> Attendus;
  } cas[] = {
      {"classe, bit 0 seul", &classe, 1u << 0, {}},
      {"classe, bits 1 et 2", &classe, kImpClasse | kImpClasseTD, {{&classe, ClasseImp}, {&tdA, TDImp}, {&tdB, TDImp}}},
      {"classe, options seules", &classe, kImpClasseOptions, {{&latin, OptionImp}, {&grec, OptionImp}}},
      {"TD seul", &tdA, 0, {{&tdA, TDImp}}},
      {"TD et sa classe", &tdA, kImpTDClasse, {{&tdA, TDImp}, {&classe, ClasseImp}}},
      {"TD, bit de la classe d'une option", &tdA, kImpOptionClasse, {{&tdA, TDImp}}},
      {"option et sa classe", &latin, kImpOptionClasse, {{&latin, OptionImp}, {&classe, ClasseImp}}},
      {"professeur", &prof, 0xFFFF, {{&prof, ProfesseurImp}}},
      {"salle", &salle, 0, {{&salle, SalleImp}}},
      {"regroupement sans ses liées", &amphi, kImpClasse, {{&amphi, GroupeImp}}},
      // The grouping's class is expanded in turn with the same options.
      {"regroupement et ses liées",
       &amphi,
       kImpGroupeLiees | kImpClasse | kImpClasseOptions,
       {{&amphi, GroupeImp}, {&classe, ClasseImp}, {&tdA, TDImp}, {&latin, OptionImp}, {&grec, OptionImp}}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    VR attendus;
    // The table holds addresses of the fixture's numbers; they are read here to build the expected
    // pairs.
    for (const auto& [n, g] : c.Attendus) attendus.push_back({*n, g});
    EXPECT_EQ(AImprimer(*c.Ressource, c.Options), Trie(attendus));
  }
  // An unknown number gives an empty list even with the sixteen low bits set.
  EXPECT_TRUE(AImprimer(9999, 0xFFFF).empty());
}

// What the list held stays; the whole comes back sorted without duplicates.
TEST_F(RessourcesAExporter, AjouteALaListeTrieeSansDoublons) {
  TypeListeRessourceImp l;
  // TD B is already in the list and is found again through the class: two entries held plus three
  // found make five, and four remain.
  l.Append(R{tdB, TDImp});
  l.Append(R{salle, SalleImp});
  RessourcesAImprimer(Racine.get(), classe, l, kImpClasse | kImpClasseTD);
  EXPECT_EQ(l.Items(), Trie({{tdB, TDImp}, {salle, SalleImp}, {classe, ClasseImp}, {tdA, TDImp}}));
  const VR v = l.Items();
  // Strictly increasing numbers prove both the order and the absence of duplicates, without
  // relying on Trie.
  for (size_t i = 1; i < v.size(); ++i) EXPECT_LT(v[i - 1].Numero, v[i].Numero);
}

// Groupings nested in one another, and two groupings each linked to the
// other: every grouping is expanded once, and the call ends.
TEST_F(RessourcesAExporter, RegroupementsImbriquesEtCycliques) {
  const uint32_t ecole = Ressource(G::Groupe, "Ecole", "ECO");
  Relier(ecole, amphi);
  Relier(ecole, tdC);
  // Amphi is expanded in turn, two levels below the starting grouping. L1 is listed with
  // kImpGroupeLiees alone, although a class asked for directly needs kImpClasse; TD B stays out,
  // as no bit asks for the TD of the class.
  EXPECT_EQ(AImprimer(ecole, kImpGroupeLiees),
            Trie({{ecole, GroupeImp}, {amphi, GroupeImp}, {tdC, TDImp}, {classe, ClasseImp}, {tdA, TDImp}}));

  const uint32_t nord = Ressource(G::Groupe, "Nord", "N");
  const uint32_t sud = Ressource(G::Groupe, "Sud", "S");
  // These two relations close a loop. An expansion that did not remember the groupings already
  // seen would go from Nord to Sud and back without end.
  Relier(nord, sud);
  Relier(sud, nord);
  Relier(nord, latin);
  Relier(sud, salle);
  const VR attendus = Trie({{nord, GroupeImp}, {sud, GroupeImp}, {latin, OptionImp}, {salle, SalleImp}});
  // Either grouping reaches the other, so the starting point makes no difference: Latin comes from
  // Nord and the room from Sud in both calls.
  EXPECT_EQ(AImprimer(nord, kImpGroupeLiees), attendus);
  EXPECT_EQ(AImprimer(sud, kImpGroupeLiees), attendus);
  // A grouping that holds itself.
  Relier(amphi, amphi);
  // The shortest loop: Amphi is its own member and must still appear once, beside its two other
  // members.
  EXPECT_EQ(AImprimer(amphi, kImpGroupeLiees), Trie({{amphi, GroupeImp}, {classe, ClasseImp}, {tdA, TDImp}}));
}

TEST_F(RessourcesAExporter, StrRessource) {
  const TCleUnique cle(Racine.get());
  // An unknown number and 0 both give an empty key rather than an error, so an empty key means
  // that there is no such resource.
  EXPECT_EQ(cle.StrRessource(9999, " "), "");
  EXPECT_EQ(cle.StrRessource(0, " "), "");
  for (uint32_t r : {classe, tdA, latin, prof, salle, amphi}) {
    const std::string s = cle.StrRessource(r, " ");
    EXPECT_FALSE(s.empty()) << r;
    // The key must be repeatable: a second call for the same resource gives the same text.
    EXPECT_EQ(s, cle.StrRessource(r, " ")) << r;
    // The separator belongs between parts, so it may not open or close the key.
    EXPECT_NE(s.front(), ' ');
    EXPECT_NE(s.back(), ' ');
  }
  EXPECT_NE(cle.StrRessource(tdA, " ").find("TD A"), std::string::npos);
  // Two TD of the same class differ in name and code, and their keys must differ.
  EXPECT_NE(cle.StrRessource(tdA, " "), cle.StrRessource(tdB, " "));
  EXPECT_NE(cle.StrRessource(prof, " ").find("Leroy"), std::string::npos);
}

// Partitions: without merge one grid per request, with the class and the
// groups as the bits ask; with it, two partitions of one class make one
// grid of the class and the groups of both.
TEST_F(RessourcesAExporter, GrillesDePartitions) {
  // The first two partitions belong to L1 and the third to L2, which is what tells merged requests
  // from separate ones.
  const R demandes[] = {{pLangues, PartitionImp}, {pOptions, PartitionImp}, {pGroupes, PartitionImp}};
  TypeRessourcesParGrille grilles;
  RessourcesParGrille(Racine.get(), demandes, kImpPartitionClasse | kImpPartitionTDOptions, grilles, false);
  // Asserted, not expected, because the lines below index the grids.
  ASSERT_EQ(grilles.size(), 3u);
  EXPECT_EQ(grilles[0].NumGenreRessourcePrincipale, (R{pLangues, PartitionImp}));
  // Both sides are sorted here, so the order inside an unmerged grid is left open; the merged
  // grids further down are compared as they come.
  EXPECT_EQ(Trie(grilles[0].RessourcesUtiles.Items()), Trie({{classe, ClasseImp}, {tdA, TDImp}, {tdB, TDImp}}));
  EXPECT_EQ(Trie(grilles[1].RessourcesUtiles.Items()),
            Trie({{classe, ClasseImp}, {latin, OptionImp}, {grec, OptionImp}}));
  EXPECT_EQ(Trie(grilles[2].RessourcesUtiles.Items()), Trie({{autreClasse, ClasseImp}, {tdC, TDImp}}));
  // A request for a partition involves no relation, so the relation number of its grid stays 0.
  EXPECT_EQ(grilles[2].RangRelationRessource, 0u);

  // The same vector is passed again and still has three grids afterwards: each call replaces the
  // former result. With the class bit alone, the grid of pLangues holds the class without its TD.
  RessourcesParGrille(Racine.get(), demandes, kImpPartitionClasse, grilles, false);
  ASSERT_EQ(grilles.size(), 3u);
  EXPECT_EQ(grilles[0].RessourcesUtiles.Items(), (VR{R{classe, ClasseImp}}));
  RessourcesParGrille(Racine.get(), demandes, kImpPartitionTDOptions, grilles, false);
  EXPECT_EQ(Trie(grilles[0].RessourcesUtiles.Items()), Trie({{tdA, TDImp}, {tdB, TDImp}}));

  // Merging brings in the class and its groups without either partition bit. Three requests make
  // two grids, since pLangues and pOptions share L1; the merged grid keeps the first partition
  // requested, pLangues, as its main resource.
  RessourcesParGrille(Racine.get(), demandes, kImpFusion, grilles, false);
  ASSERT_EQ(grilles.size(), 2u);
  EXPECT_EQ(grilles[0].NumGenreRessourcePrincipale, (R{pLangues, PartitionImp}));
  EXPECT_EQ(grilles[0].RessourcesUtiles.Items(), Trie({{classe, ClasseImp}, {tdA, TDImp}, {tdB, TDImp},
                                                       {latin, OptionImp}, {grec, OptionImp}}));
  EXPECT_EQ(grilles[1].RessourcesUtiles.Items(), Trie({{autreClasse, ClasseImp}, {tdC, TDImp}}));
}

// Relations: the grid of a relation is about its second resource (its
// first with merge, which also gathers the relations of one first
// resource); a class that shows nothing gets its TD and options on demand.
TEST_F(RessourcesAExporter, GrillesDeRelations) {
  // The container is given first, in the direction in which Relier stored the relation.
  const uint32_t relTdA = Racine->XiRelationRessources()->ChercherRelationEntre(classe, tdA);
  const uint32_t relLatin = Racine->XiRelationRessources()->ChercherRelationEntre(classe, latin);
  const uint32_t relAmphi = Racine->XiRelationRessources()->ChercherRelationEntre(amphi, classe);
  // A zero would mean that the relation was not found, and the requests below would then carry a
  // number that points to nothing.
  ASSERT_TRUE(relTdA && relLatin && relAmphi);
  // The numbers here are those of relations, not of resources: ProfesseurImp does not describe
  // what is requested, and the grids below take their genres from the related resources. The last
  // number matches no relation.
  const R demandes[] = {{relTdA, ProfesseurImp}, {relLatin, ProfesseurImp}, {relAmphi, ProfesseurImp},
                        {99999, ProfesseurImp}};
  TypeRessourcesParGrille grilles;
  RessourcesParGrille(Racine.get(), demandes, kImpTDClasse, grilles, false);
  // The unknown relation still gets a grid, with no resource in it, so grids and requests keep the
  // same ranks when nothing is merged.
  ASSERT_EQ(grilles.size(), 4u);
  EXPECT_EQ(grilles[0].RangRelationRessource, relTdA);
  EXPECT_EQ(grilles[0].NumGenreRessourcePrincipale, (R{tdA, TDImp}));
  EXPECT_EQ(grilles[0].RessourcesUtiles.Items(), Trie({{tdA, TDImp}, {classe, ClasseImp}}));
  // kImpTDClasse concerns the TD alone, so the grid of the option does not receive its class.
  EXPECT_EQ(grilles[1].RessourcesUtiles.Items(), (VR{R{latin, OptionImp}}));
  EXPECT_EQ(grilles[2].NumGenreRessourcePrincipale, (R{classe, ClasseImp}));
  EXPECT_TRUE(grilles[2].RessourcesUtiles.Items().empty());  // no class bit
  EXPECT_TRUE(grilles[3].RessourcesUtiles.Items().empty());

  // The last argument fills the grid of a class that would stay empty. For amphi-classe, L1 has no
  // class bit and shows nothing, so its two TD and two options take its place, and L1 itself
  // remains absent.
  RessourcesParGrille(Racine.get(), demandes, kImpTDClasse, grilles, true);
  EXPECT_EQ(grilles[2].RessourcesUtiles.Items(),
            Trie({{tdA, TDImp}, {tdB, TDImp}, {latin, OptionImp}, {grec, OptionImp}}));

  // Four requests make three grids: the relations to TD A and Latin share the first resource L1,
  // while Amphi and the unknown number stay apart. TD B and Grec do not appear, since merging
  // gathers the requested relations and not the whole class; L1 comes in through kImpTDClasse.
  RessourcesParGrille(Racine.get(), demandes, kImpFusion | kImpTDClasse, grilles, false);
  ASSERT_EQ(grilles.size(), 3u);
  EXPECT_EQ(grilles[0].NumGenreRessourcePrincipale, (R{classe, ClasseImp}));
  EXPECT_EQ(grilles[0].RessourcesUtiles.Items(), Trie({{tdA, TDImp}, {classe, ClasseImp}, {latin, OptionImp}}));
  EXPECT_EQ(grilles[1].NumGenreRessourcePrincipale, (R{amphi, GroupeImp}));
}

// A student's resources that have a course, or a cancelled course, on the
// weeks; the list given is emptied first.
TEST_F(RessourcesAExporter, RessourcesDeEleve) {
  TypeEleve e;
  Racine->XiEleve()->InitialiserArticle(e);
  e.Nom = "Martin";
  const uint32_t eleve = Racine->XiEleve()->Creer(e);
  // The student is tied to four resources, but TD A receives neither course nor cancellation
  // below, so it must be missing from each result.
  for (uint32_t r : {classe, tdA, latin, grec}) {
    TypeRelationRessourceEleve rel;
    Racine->XiRelationRessourceEleve()->InitialiserArticle(rel);
    rel.NumeroEleve = eleve;
    rel.GenreRessource = Racine->XiRessource()->Donnees(r)->Genre;
    rel.NumeroRessource = r;
    Racine->XiRelationRessourceEleve()->Creer(rel);
  }
  const essai_placement::TypeReferencesCours refs = essai_placement::CreerReferencesCours(*Racine);
  TypeCours c;
  Racine->XiCours()->InitialiserArticle(c);
  essai_placement::NommerReferencesCours(refs, c);
  c.DomainePotentiel = Semaines({1, 2, 30});
  // Places run from 0 to the weekly count minus one, so this value lies outside the week. The
  // course must count for the student's resources all the same.
  c.Place = Racine->ParametresTemps()->GetPlacesParSemaine();
  const uint32_t cours = Racine->XiCours()->Creer(c);
  // The weeks that matter are those of the relation between course and resource: L1 has 1 and 2,
  // Latin has 30, though the course covers the three.
  essai_placement::CreerRelationCours(*Racine, cours, classe, Semaines({1, 2}), 1);
  essai_placement::CreerRelationCours(*Racine, cours, latin, Semaines({30}), 2);
  TypeAnnulationCours a;
  Racine->XiAnnulationCours()->InitialiserArticle(a);
  essai_placement::NommerReferencesCours(refs, a);
  // Week 40 is outside the course's potential weeks and Grec is in no course, so Grec can be found
  // through the cancellation alone.
  a.DomaineAnnulation = Semaines({40});
  const uint32_t annulation = Racine->XiAnnulationCours()->Creer(a);
  TypeRelationAnnulationCoursRessource ra;
  Racine->XiRelationAnnulationCoursRessource()->InitialiserArticle(ra);
  ra.NumeroAnnulationCours = annulation;
  ra.NumeroRessource = grec;
  ra.NumeroOrdre = 1;
  ra.DomaineRelation = Semaines({40});
  Racine->XiRelationAnnulationCoursRessource()->Creer(ra);

  // One week in common is enough: {1, 5} meets L1 on week 1. Weeks 2, 30 and 40 bring L1, Latin
  // and Grec in turn, and week 10 meets nothing and gives an empty list.
  const struct {
    std::vector<int> Semaines;
    VR Attendus;
  } cas[] = {
      {{1, 5}, VR{R{classe, ClasseImp}}},
      {{30}, VR{R{latin, OptionImp}}},
      {{40}, VR{R{grec, OptionImp}}},
      {{2, 30, 40}, Trie({{classe, ClasseImp}, {latin, OptionImp}, {grec, OptionImp}})},
      {{10}, VR{}},
  };
  for (const auto& k : cas) {
    TypeDomaine d;
    for (int w : k.Semaines) d.AjouterSemaine(w);  // NOLINT
    TypeListeRessourceImp l;
    // The room is no resource of the student: its absence afterwards, even when nothing is found,
    // shows that the list was emptied.
    l.Append(R{salle, SalleImp});
    RessourcesDeEleve(Racine.get(), eleve, d, l);
    EXPECT_EQ(l.Items(), k.Attendus) << k.Semaines.front();
  }
}

}  // namespace kc::essai_rendu_ressources_export
