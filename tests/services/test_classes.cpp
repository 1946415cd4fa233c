// The class service: the distribution of a class's students into TD (quotas
// in display order, membership periods copied, the number of TD asked for,
// a class that fails alone), the coordinator and the templates. The student
// and TD services are recorders that write the records the real ones would.
#include <algorithm>
#include <functional>

#include "model/Devoirs.h"
#include "model/Eleves.h"
#include "model/Entetes.h"
#include "model/MaquettesBulletinReleve.h"
#include "model/RelationsCours.h"
#include "model/services/Eleve_idl.h"
#include "services/ServiceClasse.h"
#include "tests/services/RessourcesEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_services_classes {

using namespace kc;
using essai_services::Ressources;
using essai_traitements::TAppel;
using essai_traitements::TServiceEnregistreur;
using G = TypeGenreRessource;
using enum TypeOptionRepartitionEtudiantsDansTD;
using enum TypeErreurRepartitionEtudiantsDansTD;

namespace {

class TServiceClasseEssai : public TServiceClasse {
 public:
  using TServiceClasse::TServiceClasse;
  essai_services::TypeDroitsRefuses* Refuses = nullptr;

 protected:
  bool PossedeDroit(TypeDroitRessource d) override { return !Refuses || !Refuses->count(d); }
};

using TErreurs = TypeEnsembleErreursRepartitionEtudiantsDansTD;

class Classes_ : public Ressources {
 protected:
  void SetUp() override {
    Ressources::SetUp();
    ImplClasse = Service<TServiceClasseEssai>();
    ImplClasse->Refuses = &Refuses;
    ImplClasse->Aleatoire().seed(20240611);
    Classes = Liste.GetService<IServiceClasse>();
    // The student service: a membership made as asked, its exit date set.
    Eleves = &essai_traitements::InscrireEnregistreur<IServiceEleve>(Liste, Gardes);
    Eleves->Comportements["InsererDansLaRessource"] = [this](const TAppel& a) {
      a.Valeur<uint32_t>("ANumeroCree") =
          Membre(a.Valeur<uint32_t>("ANumeroEleve"), a.Valeur<uint32_t>("ANumeroRessource"),
                 a.Valeur<TDateTime>("ADateEntree"), TDateTime());
    };
    Eleves->Comportements["ModifierDateSortieDansLaPromoEleve"] = [this](const TAppel& a) {
      TypeRelationRessourceEleve m;
      Racine->XiRelationRessourceEleve()->LireArticleExistant(a.Valeur<uint32_t>("ANumeroRelationRessourceEleve"), m);
      m.DateSortie = a.Valeur<TDateTime>("ADate");
      Racine->XiRelationRessourceEleve()->Modifier(a.Valeur<uint32_t>("ANumeroRelationRessourceEleve"), m);
    };
    // The TD service: a TD made by the shared creation.
    TD = &essai_traitements::InscrireEnregistreur<IServiceTD>(Liste, Gardes);
    TD->Comportements["Creer"] = [this](const TAppel& a) {
      NomsTD.push_back(a.Valeur<std::string>("ANom"));
      uint32_t n = 0;
      S->CreerRessource(G::TD, a.Valeur<std::string>("ACode"), a.Valeur<std::string>("ANom"), "",
                        a.Valeur<int32_t>("ACouleur"), a.Valeur<uint32_t>("ANumeroPartition"), false, 0, 0, false, n);
      a.Valeur<uint32_t>("ANumeroCree") = n;
    };
  }
  void TearDown() override {
    Classes = nullptr;
    Ressources::TearDown();
  }

  uint32_t Eleve(const std::string& nom, const std::string& prenom = "") {
    TypeEleve e;
    Racine->XiEleve()->InitialiserArticle(e);
    e.Nom = nom;
    e.Prenom = prenom;
    return Racine->XiEleve()->Creer(e);
  }
  uint32_t Membre(uint32_t eleve, uint32_t ressource, TDateTime entree = TDateTime(), TDateTime sortie = TDateTime()) {
    TypeRelationRessourceEleve m;
    Racine->XiRelationRessourceEleve()->InitialiserArticle(m);
    m.GenreRessource = Racine->XiRessource()->GetGenre(ressource);
    m.NumeroRessource = ressource;
    m.NumeroEleve = eleve;
    m.DateEntree = entree;
    m.DateSortie = sortie;
    return Racine->XiRelationRessourceEleve()->Creer(m);
  }
  // `nombre` students in the class, named E01, E02... created in a shuffled
  // order, so that the display order is not the order of the numbers.
  std::vector<uint32_t> ElevesDansClasse(uint32_t classe, int nombre, const std::string& prefixe = "E") {
    std::vector<int> rangs(static_cast<size_t>(nombre));
    for (int i = 0; i < nombre; ++i) rangs[static_cast<size_t>(i)] = (i * 7) % nombre;
    std::vector<uint32_t> parNom(static_cast<size_t>(nombre));
    for (int r : rangs) {
      const std::string nom = prefixe + (r + 1 < 10 ? "0" : "") + std::to_string(r + 1);
      parNom[static_cast<size_t>(r)] = Eleve(nom);
      Membre(parNom[static_cast<size_t>(r)], classe);
    }
    return parNom;  // in alphabetical order
  }
  // The students of a resource (one per membership), ascending.
  std::vector<uint32_t> ElevesDe(uint32_t ressource) {
    std::vector<uint32_t> r;
    for (uint32_t n : Racine->XiRelationRessourceEleve()->GetRelationsDeRessourceEleves(ressource))
      r.push_back(Racine->XiRelationRessourceEleve()->Donnees(n)->NumeroEleve);
    std::sort(r.begin(), r.end());
    return r;
  }
  std::vector<uint32_t> TDDePartition(uint32_t partition) {
    return Racine->XiRelationRessourcePartition()->GetRessourcesPartition(partition);
  }
  std::vector<uint32_t> PartitionsDe(uint32_t classe) { return Racine->XiPartition()->GetPartitionsDeClasse(classe); }
  static std::vector<std::string> Messages(const Intf<IResultat>& r) {
    std::vector<std::string> m;
    if (r)
      for (const Intf<IResultat>& s : r->GetResultats()) m.push_back(s->GetMessage());
    return m;
  }

  TServiceClasseEssai* ImplClasse = nullptr;
  Intf<IServiceClasse> Classes;
  TServiceEnregistreur *Eleves = nullptr, *TD = nullptr;
  std::vector<std::string> NomsTD;
};

}  // namespace

// 23 students into 5 TD: 5, 5, 5, 4, 4 in the TD's display order (on their
// names, not their numbers), the students taken alphabetically.
TEST_F(Classes_, VingtTroisEtudiantsDansCinqTD) {
  uint32_t defaut = 0;
  const uint32_t classe = Classe("L1", defaut);
  const uint32_t partition = CreerPartition(classe, "Groupes");
  std::map<std::string, uint32_t> tds;
  for (const char* nom : {"TD-C", "TD-A", "TD-E", "TD-B", "TD-D"}) tds[nom] = Creer(G::TD, nom, partition);
  const std::vector<uint32_t> eleves = ElevesDansClasse(classe, 23);

  TErreurs erreurs{ERE_CreationTDImpossible};
  const uint32_t partitions[] = {partition};
  EXPECT_EQ(Classes->RepartirLesEtudiantsDansLesPartitions(partitions, true, erreurs), nullptr);
  EXPECT_TRUE(erreurs.Vide());

  const std::pair<const char*, size_t> attendus[] = {{"TD-A", 5}, {"TD-B", 5}, {"TD-C", 5}, {"TD-D", 4}, {"TD-E", 4}};
  size_t premier = 0;
  for (const auto& [nom, nombre] : attendus) {
    SCOPED_TRACE(nom);
    std::vector<uint32_t> attendu(eleves.begin() + static_cast<std::ptrdiff_t>(premier),
                                  eleves.begin() + static_cast<std::ptrdiff_t>(premier + nombre));
    std::sort(attendu.begin(), attendu.end());
    EXPECT_EQ(ElevesDe(tds[nom]), attendu);
    premier += nombre;
  }
}

// A random distribution places every student once, by the same quotas.
TEST_F(Classes_, RepartitionAleatoireComplete) {
  uint32_t defaut = 0;
  const uint32_t classe = Classe("L2", defaut);
  const uint32_t partition = CreerPartition(classe, "Groupes");
  std::vector<uint32_t> tds;
  for (const char* nom : {"A", "B", "C"}) tds.push_back(Creer(G::TD, nom, partition));
  std::vector<uint32_t> eleves = ElevesDansClasse(classe, 8);

  TErreurs erreurs;
  const uint32_t partitions[] = {partition};
  EXPECT_EQ(Classes->RepartirLesEtudiantsDansLesPartitions(partitions, false, erreurs), nullptr);
  std::vector<uint32_t> places;
  std::vector<size_t> tailles;
  for (uint32_t td : tds) {
    const std::vector<uint32_t> e = ElevesDe(td);
    tailles.push_back(e.size());
    places.insert(places.end(), e.begin(), e.end());
  }
  EXPECT_EQ(tailles, (std::vector<size_t>{3, 3, 2}));
  std::sort(places.begin(), places.end());
  std::sort(eleves.begin(), eleves.end());
  EXPECT_EQ(places, eleves);
}

// A student with two membership periods in the class gets two memberships
// in its TD, with the same dates.
TEST_F(Classes_, DeuxPeriodesDeuxAppartenances) {
  uint32_t defaut = 0;
  const uint32_t classe = Classe("L3", defaut);
  const uint32_t partition = CreerPartition(classe, "Groupes");
  const uint32_t td = Creer(G::TD, "Seul", partition);
  const uint32_t eleve = Eleve("Durand");
  const std::pair<TDateTime, TDateTime> periodes[] = {{TDateTime(45170), TDateTime(45230)},
                                                      {TDateTime(45300), TDateTime(45400)}};
  for (const auto& [entree, sortie] : periodes) Membre(eleve, classe, entree, sortie);

  TErreurs erreurs;
  const uint32_t partitions[] = {partition};
  EXPECT_EQ(Classes->RepartirLesEtudiantsDansLesPartitions(partitions, true, erreurs), nullptr);
  std::vector<std::pair<TDateTime, TDateTime>> obtenues;
  for (uint32_t n : Racine->XiRelationRessourceEleve()->GetRelationsEleveRessource(eleve, td)) {
    const TypeRelationRessourceEleve* m = Racine->XiRelationRessourceEleve()->Donnees(n);
    EXPECT_EQ(m->GenreRessource, G::TD);
    obtenues.emplace_back(m->DateEntree, m->DateSortie);
  }
  std::sort(obtenues.begin(), obtenues.end());
  EXPECT_EQ(obtenues, (std::vector<std::pair<TDateTime, TDateTime>>(std::begin(periodes), std::end(periodes))));
}

// With a new partition and a most number of students per TD, 23 students
// and 10 ask for 3 TD, which share the students out.
TEST_F(Classes_, NombreEtudiantsMaxDonneLeNombreDeTD) {
  uint32_t defaut = 0;
  const uint32_t classe = Classe("L4", defaut);
  ElevesDansClasse(classe, 23);
  TypeRepartitionEtudiantDansTD p;
  p.OptionsRepartition = {ORE_PartitionACreer, ORE_NombreEtudiantsMax};
  p.NombreARespecter = 10;
  p.NomPartition = "Effectifs";
  p.NomTDs = "TD";
  TErreurs erreurs;
  const uint32_t classes[] = {classe};
  EXPECT_EQ(Classes->RepartirLesEtudiants(classes, p, 0x00FF00, erreurs), nullptr);
  EXPECT_TRUE(erreurs.Vide());
  const std::vector<uint32_t> partitions = PartitionsDe(classe);
  ASSERT_EQ(partitions.size(), 2u);
  const uint32_t nouvelle = partitions[0] == defaut ? partitions[1] : partitions[0];
  const std::vector<uint32_t> tds = TDDePartition(nouvelle);
  ASSERT_EQ(tds.size(), 3u);
  std::vector<size_t> tailles;
  for (uint32_t td : tds) tailles.push_back(ElevesDe(td).size());
  std::sort(tailles.begin(), tailles.end());
  EXPECT_EQ(tailles, (std::vector<size_t>{7, 8, 8}));
}

// A count of TD below 1, asked for or worked out from a most number of
// students below 1, is refused with "no TD to create" before anything is
// made (a most number of 0 used to divide by zero).
TEST_F(Classes_, AucunTDACreer) {
  struct Cas {
    const char* Situation;
    TypeOptionRepartitionEtudiantsDansTD Option;
    int32_t Nombre;
  };
  const Cas cas[] = {
      {"au plus 0 étudiant par TD", ORE_NombreEtudiantsMax, 0},
      {"au plus -3 étudiants par TD", ORE_NombreEtudiantsMax, -3},
      {"0 TD", ORE_NombreTDsACreer, 0},
      {"-1 TD", ORE_NombreTDsACreer, -1},
  };
  int rang = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Situation);
    uint32_t defaut = 0;
    const uint32_t classe = Classe("Vide" + std::to_string(++rang), defaut);
    ElevesDansClasse(classe, 4, "N" + std::to_string(rang) + "-");
    const std::vector<int64_t> avant = Empreinte();
    TypeRepartitionEtudiantDansTD p;
    p.OptionsRepartition = {ORE_PartitionACreer, c.Option};
    p.NombreARespecter = c.Nombre;
    p.NomPartition = "P";
    TErreurs erreurs;
    const uint32_t classes[] = {classe};
    const Intf<IResultat> r = Classes->RepartirLesEtudiants(classes, p, 0, erreurs);
    EXPECT_EQ(erreurs, TErreurs{ERE_PasDeTDACreer});
    ASSERT_TRUE(Tableau(r));
    EXPECT_EQ(Tableau(r)->GetNumerosEnEchec(), (std::vector<uint32_t>{classe}));
    EXPECT_EQ(Messages(r), (std::vector<std::string>{"Erreur sur traitement comptabilisée dans les Echecs"}));
    EXPECT_EQ(Empreinte(), avant);
    EXPECT_EQ(PartitionsDe(classe), (std::vector<uint32_t>{defaut}));
  }
}

// A class without students fails alone: its error is reported, nothing is
// made for it, and the next class is distributed.
TEST_F(Classes_, ClasseSansEtudiantEchoueSeule) {
  uint32_t defautVide = 0, defautPleine = 0;
  const uint32_t vide = Classe("Vide", defautVide);
  const uint32_t pleine = Classe("Pleine", defautPleine);
  ElevesDansClasse(pleine, 4);
  TypeRepartitionEtudiantDansTD p;
  p.OptionsRepartition = {ORE_PartitionACreer, ORE_NombreTDsACreer, ORE_RepartitionAlphabetique};
  p.NombreARespecter = 2;
  p.NomPartition = "Moitiés";
  p.NomTDs = "M";
  TErreurs erreurs;
  const uint32_t classes[] = {vide, pleine};
  const Intf<IResultat> r = Classes->RepartirLesEtudiants(classes, p, 0, erreurs);
  EXPECT_EQ(erreurs, TErreurs{ERE_PasDEtudiantDansClasse});
  ASSERT_TRUE(Tableau(r));
  EXPECT_EQ(Tableau(r)->GetNumerosEnEchec(), (std::vector<uint32_t>{vide}));
  EXPECT_EQ(Tableau(r)->GetNbSucces(), 1);
  EXPECT_EQ(Messages(r), (std::vector<std::string>{"Erreur sur traitement comptabilisée dans les Echecs"}));
  EXPECT_EQ(PartitionsDe(vide), (std::vector<uint32_t>{defautVide}));
  const std::vector<uint32_t> partitions = PartitionsDe(pleine);
  ASSERT_EQ(partitions.size(), 2u);
  const uint32_t nouvelle = partitions[0] == defautPleine ? partitions[1] : partitions[0];
  std::vector<size_t> tailles;
  for (uint32_t td : TDDePartition(nouvelle)) tailles.push_back(ElevesDe(td).size());
  EXPECT_EQ(tailles, (std::vector<size_t>{2, 2}));
}

// A class whose TD cannot be made rolls back alone: the partition made for
// it goes too, the other class keeps its own.
TEST_F(Classes_, ClasseEnEchecAnnuleSaPartition) {
  uint32_t defautA = 0, defautB = 0;
  const uint32_t a = Classe("A", defautA);
  const uint32_t b = Classe("B", defautB);
  Membre(Eleve("Alpha", "Anne"), a);
  Membre(Eleve("Bravo", "Paul"), b);
  Membre(Eleve("Charlie", "Zoé"), b);
  // The TD of the students of A are refused, every try.
  TD->Comportements["Creer"] = [this, a](const TAppel& appel) {
    NomsTD.push_back(appel.Valeur<std::string>("ANom"));
    const uint32_t partition = appel.Valeur<uint32_t>("ANumeroPartition");
    if (Racine->XiPartition()->Donnees(partition)->NumeroClasse == a)
      essai_traitements::Lever<TResultatBaseCreationImpossible>();
    uint32_t n = 0;
    S->CreerRessource(G::TD, "", appel.Valeur<std::string>("ANom"), "", 0, partition, false, 0, 0, false, n);
    appel.Valeur<uint32_t>("ANumeroCree") = n;
  };
  TypeRepartitionEtudiantDansTD p;
  p.OptionsRepartition = {ORE_PartitionACreer, ORE_TDAuNomDeLEtudiant};
  p.NomPartition = "Individuels";
  TErreurs erreurs;
  const uint32_t classes[] = {a, b};
  const Intf<IResultat> r = Classes->RepartirLesEtudiants(classes, p, 0, erreurs);
  EXPECT_EQ(erreurs, TErreurs{ERE_CreationTDImpossible});
  ASSERT_TRUE(Tableau(r));
  EXPECT_EQ(Tableau(r)->GetNumerosEnEchec(), (std::vector<uint32_t>{a}));
  EXPECT_EQ(PartitionsDe(a), (std::vector<uint32_t>{defautA}));
  // The student of A tried 20 names: its own, then numbered.
  ASSERT_GE(NomsTD.size(), 20u);
  EXPECT_EQ(NomsTD[0], "Alpha Anne");
  EXPECT_EQ(NomsTD[1], "Alpha Anne (1)");
  EXPECT_EQ(NomsTD[19], "Alpha Anne (19)");
  EXPECT_EQ(NomsTD[20], "Bravo Paul");
  ASSERT_EQ(PartitionsDe(b).size(), 2u);
  const uint32_t nouvelle = PartitionsDe(b)[0] == defautB ? PartitionsDe(b)[1] : PartitionsDe(b)[0];
  const std::vector<uint32_t> tds = TDDePartition(nouvelle);
  ASSERT_EQ(tds.size(), 2u);
  for (uint32_t td : tds) EXPECT_EQ(ElevesDe(td).size(), 1u);
}

// The coordinator: a teacher is set, another replaces it in the same
// record, 0 removes it; a room is refused and the coordinator stays.
TEST_F(Classes_, Coordinateur) {
  uint32_t defaut = 0;
  const uint32_t classe = Classe("Coord", defaut);
  const uint32_t p1 = Creer(G::Professeur, "Martin");
  const uint32_t p2 = Creer(G::Professeur, "Bernard");
  uint32_t salle = 0;
  Salles->Creer("", "B12", 30, salle);
  TXiRelationCoordinateurPromotion* coordinateurs = Racine->XiRelationCoordinateurPromotion();
  const uint32_t classes[] = {classe};
  const auto coordinateur = [&]() -> uint32_t {
    const uint32_t n = coordinateurs->GetRelationDePromotion(classe);
    return n ? coordinateurs->Donnees(n)->NumeroCoordinateur : 0;
  };

  EXPECT_EQ(Classes->ModifierCoordinateurDuTableau(classes, p1, OOT_AnnulerSiErreur), nullptr);
  EXPECT_EQ(coordinateur(), p1);
  const uint32_t relation = coordinateurs->GetRelationDePromotion(classe);
  EXPECT_EQ(Classes->ModifierCoordinateurDuTableau(classes, p2, OOT_AnnulerSiErreur), nullptr);
  EXPECT_EQ(coordinateur(), p2);
  EXPECT_EQ(coordinateurs->GetRelationDePromotion(classe), relation);
  EXPECT_EQ(coordinateurs->GetNbArticles(), 1u);

  // Only a teacher coordinates.
  const Intf<IResultat> r = Classes->ModifierCoordinateurDuTableau(classes, salle, OOT_ContinuerSiErreur);
  ASSERT_TRUE(Tableau(r));
  EXPECT_EQ(Tableau(r)->GetNumerosEnEchec(), (std::vector<uint32_t>{classe}));
  EXPECT_EQ(Messages(r), (std::vector<std::string>{"Contexte d'appel incorrect"}));
  EXPECT_EQ(coordinateur(), p2);

  EXPECT_EQ(Classes->ModifierCoordinateurDuTableau(classes, 0, OOT_AnnulerSiErreur), nullptr);
  EXPECT_EQ(coordinateurs->GetNbArticles(), 0u);
}

// The template operations: a template is set, 0 clears it, a number that
// names none is refused and the field stays; a resource that is not a class
// is answered "Contexte d'appel incorrect".
TEST_F(Classes_, Maquettes) {
  uint32_t defaut = 0;
  const uint32_t classe = Classe("Maq", defaut);
  const uint32_t td = Creer(G::TD, "Pas une classe", defaut);
  // A template names a header.
  TypeEnteteCP entete;
  Racine->XiEntete()->InitialiserArticle(entete);
  const uint32_t numeroEntete = Racine->XiEntete()->Creer(entete);
  TypeMaquetteBulletin mb;
  Racine->XiMaquetteBulletin()->InitialiserArticle(mb);
  mb.Libelle = "Bulletin";
  mb.NumeroEntete = numeroEntete;
  const uint32_t bulletin = Racine->XiMaquetteBulletin()->Creer(mb);
  TypeMaquetteReleve mr;
  Racine->XiMaquetteReleve()->InitialiserArticle(mr);
  mr.Libelle = "Relevé";
  mr.NumeroEntete = numeroEntete;
  const uint32_t releve = Racine->XiMaquetteReleve()->Creer(mr);

  struct Cas {
    const char* Operation;
    uint32_t Maquette;
    std::function<Intf<IResultat>(std::span<const uint32_t>, uint32_t)> Modifier;
    std::function<uint32_t()> Lire;
  };
  const Cas cas[] = {
      {"bulletin", bulletin,
       [&](std::span<const uint32_t> t, uint32_t m) {
         return Classes->ModifierMaquetteBulletinDuTableau(t, m, OOT_ContinuerSiErreur);
       },
       [&] { return R(classe).NumeroMaquetteBulletin; }},
      {"relevé", releve,
       [&](std::span<const uint32_t> t, uint32_t m) {
         return Classes->ModifierMaquetteReleveDuTableau(t, m, OOT_ContinuerSiErreur);
       },
       [&] { return R(classe).NumeroMaquetteReleve; }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Operation);
    const uint32_t classes[] = {classe};
    EXPECT_EQ(c.Modifier(classes, c.Maquette), nullptr);
    EXPECT_EQ(c.Lire(), c.Maquette);
    const Intf<IResultat> refus = c.Modifier(classes, c.Maquette + 100);
    ASSERT_TRUE(Tableau(refus));
    EXPECT_EQ(Tableau(refus)->GetNumerosEnEchec(), (std::vector<uint32_t>{classe}));
    EXPECT_EQ(c.Lire(), c.Maquette);
    EXPECT_EQ(c.Modifier(classes, 0), nullptr);
    EXPECT_EQ(c.Lire(), 0u);
    const uint32_t pasUneClasse[] = {td};
    const Intf<IResultat> contexte = c.Modifier(pasUneClasse, c.Maquette);
    ASSERT_TRUE(Tableau(contexte));
    EXPECT_EQ(Messages(contexte), (std::vector<std::string>{"Contexte d'appel incorrect"}));
  }
}

// The flag of links by students asks the class right; the single operation
// answers another kind without raising.
TEST_F(Classes_, LiensSelonEleves) {
  uint32_t defaut = 0;
  const uint32_t classe = Classe("Liens", defaut);
  const uint32_t td = Creer(G::TD, "TD", defaut);
  EXPECT_EQ(Classes->ModifierLiensSelonEleves(classe, !R(classe).LiensSelonEleves), nullptr);
  const bool valeur = R(classe).LiensSelonEleves;
  const Intf<IResultat> autre = Classes->ModifierLiensSelonEleves(td, true);
  ASSERT_TRUE(autre);
  EXPECT_EQ(autre->GetMessage(), "Contexte d'appel incorrect");
  Refuses.insert(TypeDroitRessource::ModifierDiplome);
  EXPECT_EQ(Refus([&] { Classes->ModifierLiensSelonEleves(classe, !valeur); }), "Droits insuffisants");
  EXPECT_EQ(R(classe).LiensSelonEleves, valeur);
}

}  // namespace essai_services_classes
