// The partition and option services on a root with real transactions: the
// partitions of a class and their names, their deletion with their parts,
// the copy of a class's partitions, and options made in several partitions.
#include <algorithm>
#include <functional>

#include "model/ModelesCours.h"
#include "services/ServiceOption.h"
#include "platform/Utf16.h"
#include "services/ServicePartition.h"
#include "tests/services/RessourcesEssai.h"

using namespace kc;
using essai_services::Ressources;
using essai_services::TServiceRessourceEssai;
using essai_services::TypeDroitsRefuses;
using G = TypeGenreRessource;

namespace kc::essai_partitions {

// The resource service whose array deletion (refused until the deletion of
// resources is built) a test may replace.
class TServiceRessourceSuppression : public TServiceRessourceEssai {
 public:
  using TServiceRessourceEssai::TServiceRessourceEssai;
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> t, TypeOptionOperationTableau o) override {
    Suppressions.push_back({{t.begin(), t.end()}, o});
    if (Suppression) return Suppression(t);
    return TServiceRessourceEssai::SupprimerTableau(t, o);
  }
  struct TSuppression {
    std::vector<uint32_t> Ressources;
    TypeOptionOperationTableau Option;
  };
  std::vector<TSuppression> Suppressions;
  std::function<Intf<IResultat>(std::span<const uint32_t>)> Suppression;
};

class TServicePartitionEssai : public TServicePartition {
 public:
  using TServicePartition::TServicePartition;
  TypeDroitsRefuses* Refuses = nullptr;

 protected:
  bool PossedeDroitModifierDiplome() override {
    return !Refuses || !Refuses->count(TypeDroitRessource::ModifierDiplome);
  }
};

class TServiceOptionEssai : public TServiceOption {
 public:
  using TServiceOption::TServiceOption;
  TypeDroitsRefuses* Refuses = nullptr;

 protected:
  bool PossedeDroit(TypeDroitRessource d) override { return !Refuses || !Refuses->count(d); }
};

// The resource services of the fixture with the real partition and option
// services in the list (in place of the partition recorder).
class Partitions : public Ressources {
 protected:
  void SetUp() override {
    Ressources::SetUp();
    Suppression = Service<TServiceRessourceSuppression>();
    Suppression->Refuses = &Refuses;
    Impl = Suppression;
    S = Liste.GetService<IServiceRessource>();
    auto* partitions = Service<TServicePartitionEssai>();
    partitions->Refuses = &Refuses;
    P = Liste.GetService<IServicePartition>();
    auto* options = Service<TServiceOptionEssai>();
    options->Refuses = &Refuses;
    O = Liste.GetService<IServiceOption>();
  }
  void TearDown() override {
    P = nullptr;
    O = nullptr;
    Ressources::TearDown();
  }

  TXiPartition* Xp() { return Racine->XiPartition(); }
  const TypePartition& Part(uint32_t n) { return *Xp()->Donnees(n); }
  // The class's partitions by name, as "name" or "name:parts names".
  std::vector<std::string> Contenu(uint32_t classe) {
    std::vector<std::string> r;
    for (uint32_t p : Xp()->GetPartitionsDeClasse(classe)) {
      std::string s = Part(p).Nom + ":";
      for (uint32_t t : Racine->XiRelationRessourcePartition()->GetRessourcesPartition(p)) s += " " + R(t).Nom;
      r.push_back(s);
    }
    return r;
  }
  uint32_t Partie(G genre, const std::string& nom, uint32_t partition, const std::string& code = "") {
    return Creer(genre, nom, partition, code);
  }
  uint32_t Lier(uint32_t a, uint32_t b) {
    TypeLiensPartie l;
    Racine->XiLiensPartie()->InitialiserArticle(l);
    l.NumeroRessource1 = a;
    l.NumeroRessource2 = b;
    return Racine->XiLiensPartie()->Creer(l);
  }
  // The copy of part `source` in class `classe` (same name), 0 when none.
  uint32_t CopieDans(uint32_t classe, uint32_t source) {
    for (uint32_t p : Xp()->GetPartitionsDeClasse(classe))
      for (uint32_t t : Racine->XiRelationRessourcePartition()->GetRessourcesPartition(p))
        if (t != source && R(t).Nom == R(source).Nom) return t;
    return 0;
  }
  // A class written straight into the table, without any partition.
  uint32_t ClasseNue(const std::string& nom) {
    TypeRessource r;
    Racine->XiRessource()->InitialiserRessource(r, G::Classe);
    r.Nom = nom;
    return Racine->XiRessource()->Creer(r);
  }

  TServiceRessourceSuppression* Suppression = nullptr;
  Intf<IServicePartition> P;
  Intf<IServiceOption> O;
};

std::string MessageTableau(const Intf<IResultat>& r) { return r ? r->GetMessage() : "(nul)"; }

}  // namespace kc::essai_partitions

using essai_partitions::MessageTableau;
using essai_partitions::Partitions;

// A partition is made for a class only; a name the class already uses (case
// ignored) and a second unnamed partition are refused; each refusal leaves
// the table as it was.
TEST_F(Partitions, CreerUnePartitionDeClasse) {
  uint32_t defaut = 0;
  const uint32_t c = Classe("L1", defaut);
  EXPECT_EQ(Part(defaut).NumeroClasse, c);
  uint32_t groupes = 0;
  P->Creer("Groupes", c, groupes);
  ASSERT_NE(groupes, 0u);
  EXPECT_EQ(Part(groupes).Nom, "Groupes");
  EXPECT_EQ(Part(groupes).NumeroClasse, c);
  const uint32_t salle = Creer(G::Salle, "Amphi");
  const struct {
    const char* cas;
    std::string nom;
    uint32_t classe;
    const char* refus;  // the start of the message
  } cas[] = {
      {"nom déjà pris", "Groupes", c, "Erreur : création de l'article impossible"},
      {"nom pris, casse ignorée", "GROUPES", c, "Erreur : création de l'article impossible"},
      {"seconde partition sans nom", "", c, "Erreur : création de l'article impossible"},
      {"une salle", "Groupes", salle, "Contexte d'appel incorrect"},
      {"aucune ressource", "Groupes", 0, ""},
      {"ressource inexistante", "Groupes", 9999, ""},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.cas);
    const auto avant = Empreinte();
    uint32_t cree = 77;
    bool inexistant = false;
    std::string message;
    try {
      P->Creer(k.nom, k.classe, cree);
    } catch (const EExceptionArticleInexistant&) {
      inexistant = true;
    } catch (const Exception& e) {
      message = e.Message();
    }
    if (*k.refus) {
      EXPECT_EQ(message.rfind(k.refus, 0), 0u) << message;
    } else {
      EXPECT_TRUE(inexistant) << message;
    }
    EXPECT_EQ(cree, 0u);
    EXPECT_EQ(Empreinte(), avant);
  }
}

// The array of classes reports with the creation kind ("création", not
// "suppression"); under OOT_AnnulerSiErreur nothing stays.
TEST_F(Partitions, CreerPourTableauClasseRapporteUneCreation) {
  uint32_t d1 = 0, d2 = 0, d3 = 0;
  const uint32_t c1 = Classe("L1", d1), c2 = Classe("L2", d2), c3 = Classe("L3", d3);
  const uint32_t salle = Creer(G::Salle, "Amphi");
  const uint32_t tableau[] = {c1, salle, c2};
  Intf<IResultat> r = P->CreerPourTableauClasse("Groupes", tableau, OOT_ContinuerSiErreur);
  auto t = Tableau(r);
  ASSERT_TRUE(t);
  EXPECT_EQ(r->GetMessage(), "Erreur(s) lors de la création d'un tableau d'articles");
  EXPECT_EQ(t->GetNbSucces(), 2);
  EXPECT_EQ(t->GetNumerosEnEchec(), (std::vector<uint32_t>{salle}));
  EXPECT_NE(Xp()->GetPartitionDeClasseEtNom(c1, "Groupes"), 0u);
  EXPECT_NE(Xp()->GetPartitionDeClasseEtNom(c2, "Groupes"), 0u);

  const uint32_t tout[] = {c3, salle};
  EXPECT_EQ(Refus([&] { P->CreerPourTableauClasse("Langues", tout, OOT_AnnulerSiErreur); }),
            "Erreur(s) lors de la création d'un tableau d'articles");
  EXPECT_EQ(Xp()->GetPartitionDeClasseEtNom(c3, "Langues"), 0u);
  EXPECT_FALSE(TransactionOuverte());
}

// A rename asks the right to modify classes before anything, then the
// modification check of the partition; the array reports with the
// modification kind.
TEST_F(Partitions, ModifierNomDemandeLeDroitPuisLArticle) {
  uint32_t defaut = 0;
  const uint32_t c = Classe("L1", defaut);
  uint32_t groupes = 0, langues = 0;
  P->Creer("Groupes", c, groupes);
  P->Creer("Langues", c, langues);
  const struct {
    const char* cas;
    bool droit;
    uint32_t partition;
    const char* refus;  // "" for none, "inexistant" for the missing article
  } cas[] = {
      {"sans le droit", false, groupes, "Droits insuffisants"},
      {"sans le droit, partition 0", false, 0, "Droits insuffisants"},
      {"partition 0", true, 0, "inexistant"},
      {"partition inexistante", true, 9999, "inexistant"},
      {"nom d'une autre partition", true, groupes, "Erreur : modification de l'article impossible"},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.cas);
    Refuses.clear();
    if (!k.droit) Refuses.insert(TypeDroitRessource::ModifierDiplome);
    std::string refus;
    try {
      P->ModifierNom(k.partition, "Langues");
    } catch (const EExceptionArticleInexistant&) {
      refus = "inexistant";
    } catch (const Exception& e) {
      refus = e.Message();
    }
    EXPECT_EQ(refus.rfind(k.refus, 0), 0u) << refus;
    EXPECT_NE(refus, "");
    EXPECT_EQ(Part(groupes).Nom, "Groupes");
  }
  Refuses.clear();
  P->ModifierNom(groupes, "TD");
  EXPECT_EQ(Part(groupes).Nom, "TD");

  // The array: one renamed, one refused (the name is its class's already).
  uint32_t autre = 0;
  P->Creer("Options", c, autre);
  const uint32_t tableau[] = {groupes, autre};
  Intf<IResultat> r = P->ModifierNomTableau(tableau, "Langues", OOT_ContinuerSiErreur);
  EXPECT_EQ(MessageTableau(r), "Erreur(s) lors de la modification d'un tableau d'articles");
  auto t = Tableau(r);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetNumerosEnEchec(), (std::vector<uint32_t>{groupes, autre}));
  // Without the right, each element is refused.
  Refuses.insert(TypeDroitRessource::ModifierDiplome);
  const uint32_t un[] = {autre};
  r = P->ModifierNomTableau(un, "Autre", OOT_ContinuerSiErreur);
  t = Tableau(r);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetNbSucces(), 0);
  EXPECT_EQ(Part(autre).Nom, "Options");
}

// One option per partition; the third partition already holds an option of
// that code and name. All or nothing: nothing stays. Going on: the other
// three, in array order.
TEST_F(Partitions, CreerPourTableauPartitionTroisiemeEnEchec) {
  std::vector<uint32_t> partitions;
  for (const char* nom : {"L1", "L2", "L3", "L4"}) {
    uint32_t defaut = 0;
    Classe(nom, defaut);
    partitions.push_back(defaut);
  }
  uint32_t deja = 0;
  O->Creer("LAT", "Latin", 0x00FF00, partitions[2], 12, deja);
  ASSERT_NE(deja, 0u);
  const struct {
    TypeOptionOperationTableau option;
    bool leve;
  } cas[] = {{OOT_AnnulerSiErreur, true}, {OOT_ContinuerSiErreur, false}};
  for (const auto& k : cas) {
    SCOPED_TRACE(static_cast<int>(k.option));
    const auto avant = Empreinte();
    TCardinalDynArray crees{42};
    std::string refus;
    Intf<IResultat> r;
    try {
      r = O->CreerPourTableauPartition("LAT", "Latin", 0x00FF00, partitions, 12, k.option, crees);
    } catch (const Exception& e) {
      refus = e.Message();
    }
    EXPECT_FALSE(TransactionOuverte());
    if (k.leve) {
      EXPECT_EQ(refus, "Erreur(s) lors de la modification d'un tableau d'articles");
      EXPECT_TRUE(crees.empty());
      EXPECT_EQ(Empreinte(), avant);
      continue;
    }
    EXPECT_EQ(refus, "");
    ASSERT_EQ(crees.size(), 3u);
    const uint32_t attendues[] = {partitions[0], partitions[1], partitions[3]};
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(R(crees[i]).Genre, G::Option);
      EXPECT_EQ(R(crees[i]).Nom, "Latin");
      EXPECT_EQ(Racine->XiRelationRessourcePartition()->GetNumeroPartition(crees[i]), attendues[i]);
    }
    auto t = Tableau(r);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->GetNbSucces(), 3);
    EXPECT_EQ(t->GetNumerosEnEchec(), (std::vector<uint32_t>{partitions[2]}));
  }
}

// The copy of Groupes and Langues onto a class that has Groupes: Groupes2
// and Langues; the default partition's parts go to the target's default
// partition; a link between two copied TD is copied, one to a TD of another
// class is not.
TEST_F(Partitions, DupliquerDeLaPromotion) {
  uint32_t defautA = 0, defautB = 0, defautC = 0;
  const uint32_t a = Classe("A", defautA), b = Classe("B", defautB), c = Classe("C", defautC);
  uint32_t groupesA = 0, languesA = 0, groupesB = 0, groupesC = 0;
  P->Creer("Groupes", a, groupesA);
  P->Creer("Langues", a, languesA);
  P->Creer("Groupes", b, groupesB);
  P->Creer("Groupes", c, groupesC);
  const uint32_t latin = Partie(G::Option, "Latin", defautA);
  const uint32_t g1 = Partie(G::TD, "G1", groupesA);
  Partie(G::TD, "G2", groupesA);
  const uint32_t anglais = Partie(G::TD, "Anglais", languesA);
  const uint32_t x = Partie(G::TD, "X", groupesC);
  Lier(g1, anglais);
  Lier(g1, x);
  const uint32_t liensAvant = Racine->XiLiensPartie()->GetNbArticles();

  EXPECT_EQ(P->DupliquerDeLaPromotion(a, b), nullptr);
  EXPECT_FALSE(TransactionOuverte());
  EXPECT_EQ(Contenu(b), (std::vector<std::string>{": Latin", "Groupes:", "Groupes2: G1 G2", "Langues: Anglais"}));
  EXPECT_EQ(Contenu(a), (std::vector<std::string>{": Latin", "Groupes: G1 G2", "Langues: Anglais"}));
  const uint32_t g1b = CopieDans(b, g1), anglaisb = CopieDans(b, anglais);
  ASSERT_NE(g1b, 0u);
  ASSERT_NE(anglaisb, 0u);
  EXPECT_NE(CopieDans(b, latin), 0u);
  EXPECT_NE(Racine->XiLiensPartie()->GetLienOrdonne(g1b, anglaisb), 0u);
  EXPECT_EQ(Racine->XiLiensPartie()->GetNbArticles(), liensAvant + 1);
  EXPECT_TRUE(Racine->XiLiensPartie()->GetPartiesLiees(x) == (std::vector<uint32_t>{g1}));
}

// The names of copies: the name, then cut so that the number fits in 30
// characters (UTF-16 units).
TEST_F(Partitions, NomsDeCopie) {
  const auto Accents = [](size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += "é";
    return s;
  };
  const std::string trente = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcd";
  ASSERT_EQ(trente.size(), 30u);
  const struct {
    std::string nom;
    uint32_t k;
    std::string attendu;
  } cas[] = {
      {"Groupes", 1, "Groupes"},
      {"Groupes", 2, "Groupes2"},
      {"Groupes", 10, "Groupes10"},
      {trente, 1, trente},
      {trente, 2, trente.substr(0, 29) + "2"},
      {trente, 10, trente.substr(0, 28) + "10"},
      {trente, 100, trente.substr(0, 27) + "100"},
      {Accents(30), 10, Accents(28) + "10"},
      {Accents(5), 10, Accents(5) + "10"},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom + " " + std::to_string(k.k));
    const std::string n = TServicePartition::NomCopie(k.nom, k.k);
    EXPECT_EQ(n, k.attendu);
    EXPECT_LE(platform::LongueurUtf16(n), 30u);
  }
}

// A 30-character partition copied onto a class that holds its name (then
// its names for k = 2 to 9): the copy takes the cut for k = 2 (then 10).
TEST_F(Partitions, DupliquerUnNomDeTrenteCaracteres) {
  const std::string trente = "Groupes de travaux dirigés ABC";
  ASSERT_EQ(platform::LongueurUtf16(trente), 30u);
  const struct {
    uint32_t pris;  // the candidates 1 to `pris` already in the target
    std::string attendu;
  } cas[] = {{1, "Groupes de travaux dirigés AB2"}, {9, "Groupes de travaux dirigés A10"}};
  for (const auto& k : cas) {
    SCOPED_TRACE(k.pris);
    uint32_t da = 0, db = 0;
    const uint32_t a = Classe("A" + std::to_string(k.pris), da), b = Classe("B" + std::to_string(k.pris), db);
    uint32_t p = 0;
    P->Creer(trente, a, p);
    for (uint32_t i = 1; i <= k.pris; ++i) P->Creer(TServicePartition::NomCopie(trente, i), b, p);
    P->DupliquerDeLaPromotion(a, b);
    EXPECT_NE(Xp()->GetPartitionDeClasseEtNom(b, k.attendu), 0u);
    EXPECT_EQ(Xp()->GetPartitionsDeClasse(b).size(), k.pris + 2);
  }
}

// A target that is not a class: every creation is refused; the names stop
// after 100 tries and the copy fails with the creation's refusal, leaving
// nothing. Every name taken: "Cet article existe déjà", and the default
// partition's parts copied before are undone.
TEST_F(Partitions, DupliquerSArreteEtAnnuleTout) {
  const uint32_t salle = Creer(G::Salle, "Amphi");
  const uint32_t nue = ClasseNue("Sans défaut");
  uint32_t p = 0;
  P->Creer("Groupes", nue, p);
  Partie(G::TD, "G1", p);
  uint32_t defaut = 0;
  const uint32_t a = Classe("A", defaut);
  Partie(G::Option, "Latin", defaut);
  P->Creer("Groupes", a, p);
  uint32_t db = 0;
  const uint32_t pleine = Classe("Pleine", db);
  for (uint32_t k = 1; k <= TServicePartition::kEssaisNomsCopie; ++k)
    P->Creer(TServicePartition::NomCopie("Groupes", k), pleine, p);
  const struct {
    const char* cas;
    uint32_t source, cible;
    const char* refus;
  } cas[] = {
      {"cible salle, partition nommée", nue, salle, "Contexte d'appel incorrect"},
      {"cible salle, partition par défaut", a, salle, "Contexte d'appel incorrect"},
      {"tous les noms pris", a, pleine, "Cet article existe déjà"},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.cas);
    const auto avant = Empreinte();
    const auto contenu = Contenu(k.cible);
    EXPECT_EQ(Refus([&] { P->DupliquerDeLaPromotion(k.source, k.cible); }).rfind(k.refus, 0), 0u);
    EXPECT_EQ(Empreinte(), avant);
    EXPECT_EQ(Contenu(k.cible), contenu);
    EXPECT_FALSE(TransactionOuverte());
  }
  EXPECT_NE(Refus([&] { P->DupliquerDeLaPromotion(0, pleine); }), "");
  EXPECT_NE(Refus([&] { P->DupliquerDeLaPromotion(a, 0); }), "");
}

// The deletion of a partition: its parts through the resource service, all
// or nothing; the default partition survives unless its class goes; a
// partition without parts makes no call.
TEST_F(Partitions, SupprimerUnePartition) {
  // The parts leave their partition as a deletion of resources would.
  Suppression->Suppression = [this](std::span<const uint32_t> t) -> Intf<IResultat> {
    for (uint32_t n : t) {
      const uint32_t rel = Racine->XiRelationRessourcePartition()->GetRelationDeRessource(n);
      if (rel) Racine->XiRelationRessourcePartition()->SupprimerArticle(rel);
    }
    return nullptr;
  };
  const struct {
    const char* cas;
    bool nommee, parties, surSuppressionPromotion, gardee;
  } cas[] = {
      {"défaut avec parties", false, true, false, true},
      {"défaut avec parties, classe supprimée", false, true, true, false},
      {"défaut sans parties", false, false, false, true},
      {"défaut sans parties, classe supprimée", false, false, true, false},
      {"nommée avec parties", true, true, false, false},
      {"nommée sans parties", true, false, false, false},
  };
  int i = 0;
  for (const auto& k : cas) {
    SCOPED_TRACE(k.cas);
    Suppression->Suppressions.clear();
    uint32_t defaut = 0;
    const uint32_t c = Classe("C" + std::to_string(++i), defaut);
    uint32_t p = defaut;
    if (k.nommee) P->Creer("Groupes", c, p);
    std::vector<uint32_t> parties;
    if (k.parties) parties = {Partie(G::TD, "G1", p), Partie(G::TD, "G2", p)};
    P->Supprimer(p, k.surSuppressionPromotion);
    EXPECT_FALSE(TransactionOuverte());
    EXPECT_EQ(Xp()->ArticleExiste(p), k.gardee);
    if (k.parties) {
      ASSERT_EQ(Suppression->Suppressions.size(), 1u);
      EXPECT_EQ(Suppression->Suppressions[0].Ressources, parties);
      EXPECT_EQ(Suppression->Suppressions[0].Option, OOT_AnnulerSiErreur);
    } else {
      EXPECT_TRUE(Suppression->Suppressions.empty());
    }
    EXPECT_TRUE(Xp()->ArticleExiste(defaut) || k.surSuppressionPromotion);
  }
  EXPECT_THROW(P->Supprimer(0, false), EExceptionArticleInexistant);
}

// A part that cannot be deleted: the refusal goes to the caller, the
// partition and its parts stay (what the deletion changed before refusing
// is undone).
TEST_F(Partitions, SupprimerRefuseParLesPartiesNeChangeRien) {
  Suppression->Suppression = [this](std::span<const uint32_t> t) -> Intf<IResultat> {
    Racine->XiRelationRessourcePartition()->SupprimerArticle(
        Racine->XiRelationRessourcePartition()->GetRelationDeRessource(t[0]));
    essai_traitements::Lever<TResultatBaseSuppressionImpossible>();
  };
  uint32_t defaut = 0;
  const uint32_t c = Classe("L1", defaut);
  uint32_t p = 0;
  P->Creer("Groupes", c, p);
  const uint32_t g1 = Partie(G::TD, "G1", p);
  const auto avant = Empreinte();
  EXPECT_EQ(Refus([&] { P->Supprimer(p, false); }), "Suppression impossible");
  EXPECT_FALSE(TransactionOuverte());
  EXPECT_EQ(Empreinte(), avant);
  EXPECT_TRUE(Xp()->ArticleExiste(p));
  EXPECT_EQ(Racine->XiRelationRessourcePartition()->GetNumeroPartition(g1), p);
  // The array goes on past it under OOT_ContinuerSiErreur.
  uint32_t vide = 0;
  P->Creer("Langues", c, vide);
  const uint32_t tableau[] = {p, vide};
  Intf<IResultat> r = P->SupprimerTableau(tableau, false, OOT_ContinuerSiErreur);
  EXPECT_EQ(MessageTableau(r), "Erreur(s) lors de la suppression d'un tableau d'articles");
  EXPECT_TRUE(Xp()->ArticleExiste(p));
  EXPECT_FALSE(Xp()->ArticleExiste(vide));
}
