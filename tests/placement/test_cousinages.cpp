// Cousinages: declaring them by dependence on an evaluated resource, their
// weeks by day, which cousin resource covers an evaluated resource, the
// category of a room group, the protection of a cousin course, the handing
// over of cousinages between twin resources, and their arenas.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/xi/AllocateurObjets.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/RelationsCours.h"
#include "placement/Cousinages.h"
#include "tests/model/BaseUtilisateursEssai.h"
#include "tests/placement/RacineEssai.h"
#include "tests/model/DomainesEssai.h"

using namespace kc;

namespace essai_cousinages {

using D = TypeDependanceCousinage;
using G = TypeGenreRessource;

// The order matters because Jumelles pairs entry i with its cousinage i. The size comes from
// kNbDependancesCousinage: if that count grew, std::array would fill the missing entries with the
// zero value and still compile, so a new dependence must be added here by hand.
constexpr std::array<D, kNbDependancesCousinage> kToutesDependances{D::cFixe,        D::cSynchrone,
                                                                   D::cSynchroneSelf, D::cHorsDomaine,
                                                                   D::cHorsDomaineSelf, D::cNonPlace};

using essai_domaines::Semaines;

// Fields other than genre and room count keep the defaults of TypeRessource, so a result can feed
// Initialiser without any base.
TypeRessource RessourceDeGenre(G genre, int32_t nombreSalles = 0) {
  TypeRessource r;
  r.Genre = genre;
  r.NombreSalles = nombreSalles;
  return r;
}

// An evaluated resource of that number and genre, without a base.
void InitialiserEvaluee(TRessourceEvalueeKC& e, uint32_t numero, G genre, int32_t nombreSalles = 0) {
  // r dies when the helper returns while callers go on using e, so Initialiser must not leave e
  // pointing into r. The resource gets presence weeks 1 and 2, no echo weeks and no relations.
  TRessourceKC r;
  r.Initialiser(numero, RessourceDeGenre(genre, nombreSalles));
  e.Initialiser(r, {}, Semaines({1, 2}), TypeDomaine());
}

// --- Declaring cousinages

struct CasDeclaration {
  const char* Nom;
  // What the evaluated resource asks for beforehand, as opposed to Dependance, under which the one
  // cousinage is then declared.
  TypeDependancesCousinages Declarees;
  D Dependance;
  bool AvecSemaineMemeJour;
  bool AvecParJour;
  bool Accepte;
};

// Two conditions are crossed. The dependence must have been asked for, whatever the weeks; then
// the fixed, synchronous and unplaced ones also need same-day weeks or a per-day array, while the
// two "hors domaine" ones do without either.
TEST(Cousinages, DeclarationSelonDependanceEtSemaines) {
  const CasDeclaration cas[] = {
      {"non declaree", {D::cHorsDomaine}, D::cFixe, true, false, false},
      {"aucune declaree", {}, D::cNonPlace, true, true, false},
      {"fixe avec semaine du jour", {D::cFixe}, D::cFixe, true, false, true},
      {"fixe sans semaine ni tableau", {D::cFixe}, D::cFixe, false, false, false},
      {"fixe avec tableau par jour", {D::cFixe}, D::cFixe, false, true, true},
      {"synchrone sans semaine ni tableau", {D::cSynchrone}, D::cSynchrone, false, false, false},
      {"synchrone self sans semaine ni tableau", {D::cSynchroneSelf}, D::cSynchroneSelf, false, false, false},
      {"non place sans semaine ni tableau", {D::cNonPlace}, D::cNonPlace, false, false, false},
      {"hors domaine sans semaine ni tableau", {D::cHorsDomaine}, D::cHorsDomaine, false, false, true},
      {"hors domaine self sans semaine ni tableau", {D::cHorsDomaineSelf}, D::cHorsDomaineSelf, false, false, true},
  };
  for (const CasDeclaration& c : cas) {
    SCOPED_TRACE(c.Nom);
    TRessourceEvalueeKC e;
    e.AjouterDependancesCousinages(c.Declarees);
    TCousinageKC k;
    // Set in each case, so the refused rows show that weeks valid for all days do not replace
    // same-day weeks or a per-day array.
    k.DomaineCousinageTousJours = Semaines({1, 2, 3});
    if (c.AvecSemaineMemeJour) k.DomaineCousinageMemeJour = Semaines({2});
    // The five domains are empty, yet "fixe avec tableau par jour" is accepted: the presence of
    // the array counts, not the weeks in it.
    if (c.AvecParJour) k.DomaineCousinageParJour.assign(5, TypeDomaine());
    EXPECT_EQ(e.DeclarerCousinage(&k, c.Dependance), c.Accepte);
    EXPECT_EQ(e.DejaAvecCousinages(), c.Accepte);
    // A refusal must leave no trace: the list stays empty and DejaAvecCousinages stays false. On
    // success the list holds the address of k itself, so k has to live as long as the list is
    // read.
    const TCousinages attendu = c.Accepte ? TCousinages{&k} : TCousinages{};
    EXPECT_EQ(e.GetCousinages(c.Dependance), attendu);
  }
}

TEST(Cousinages, ListesParDependanceDansLOrdre) {
  TRessourceEvalueeKC e;
  e.AjouterDependancesCousinages({D::cFixe});
  // The second call adds to the first instead of replacing it: cFixe, asked for earlier, is still
  // accepted below.
  e.AjouterDependancesCousinages({D::cNonPlace, D::cHorsDomaine});
  std::array<TCousinageKC, 3> k;
  // With a same-day week on each cousinage, the weeks cannot cause a refusal, so the one for
  // cSynchrone below comes from the dependence not being asked for.
  for (TCousinageKC& x : k) x.DomaineCousinageMemeJour = Semaines({4});
  // k[2] goes in before k[0] so that the order of declaration differs from the order in memory;
  // the list must come back as k[2], k[0].
  EXPECT_TRUE(e.DeclarerCousinage(&k[2], D::cFixe));
  EXPECT_TRUE(e.DeclarerCousinage(&k[0], D::cFixe));
  EXPECT_TRUE(e.DeclarerCousinage(&k[1], D::cNonPlace));
  EXPECT_FALSE(e.DeclarerCousinage(&k[1], D::cSynchrone));
  EXPECT_EQ(e.GetCousinages(D::cFixe), (TCousinages{&k[2], &k[0]}));
  EXPECT_EQ(e.GetCousinages(D::cNonPlace), (TCousinages{&k[1]}));
  EXPECT_TRUE(e.GetCousinages(D::cSynchrone).empty());
  EXPECT_TRUE(e.GetCousinages(D::cHorsDomaine).empty());
  EXPECT_TRUE(e.DejaAvecCousinages());
  e.ClearCousinages();
  EXPECT_FALSE(e.DejaAvecCousinages());
  for (D d : kToutesDependances) EXPECT_TRUE(e.GetCousinages(d).empty());
  // The dependences stay declared.
  EXPECT_TRUE(e.DeclarerCousinage(&k[0], D::cHorsDomaine));
}

TEST(Cousinages, DomaineSelonLeJour) {
  TCousinageKC k;
  k.DomaineCousinageTousJours = Semaines({1, 5, 9});
  k.DomaineCousinageMemeJour = Semaines({5});
  // Without a per-day array the day plays no part, and the answer is the weeks for all days, {1,
  // 5, 9}, not the same-day weeks {5}.
  for (int32_t jour : {0, 2, 6}) EXPECT_EQ(k.GetDomaineCousinage(jour), Semaines({1, 5, 9})) << jour;
  // Once filled, the array replaces the general weeks altogether and is indexed by the day from 0.
  // Day 2 has an empty entry and gives no week; it does not fall back to {1, 5, 9}.
  k.DomaineCousinageParJour = {Semaines({1}), Semaines({5, 9}), TypeDomaine(), Semaines({52})};
  EXPECT_EQ(k.GetDomaineCousinage(0), Semaines({1}));
  EXPECT_EQ(k.GetDomaineCousinage(1), Semaines({5, 9}));
  EXPECT_EQ(k.GetDomaineCousinage(2), TypeDomaine());
  EXPECT_EQ(k.GetDomaineCousinage(3), Semaines({52}));
  // A day beyond the array has no week.
  EXPECT_EQ(k.GetDomaineCousinage(4), TypeDomaine());
  // A negative day gets the same empty answer instead of an entry read outside the array.
  EXPECT_EQ(k.GetDomaineCousinage(-1), TypeDomaine());
}

// The argument is the number of the evaluated course and serves as the fallback while
// FNumeroCousin is still 0. Once set to 4, the cousin's own number wins whatever is passed, even
// 0.
TEST(Cousinages, NumeroDuCousinOuDuCoursEvalue) {
  TCousinageKC k;
  EXPECT_EQ(k.NumeroCousin(17), 17u);
  k.FNumeroCousin = 4;
  EXPECT_EQ(k.NumeroCousin(17), 4u);
  EXPECT_EQ(k.NumeroCousin(0), 4u);
}

// --- Covering and categories

struct CasCouverture {
  // The relation has a direction: the evaluated resource is the one covered, the cousin the one
  // covering. Swapping the two changes the answer, as the TD under a class and the class under a
  // TD show.
  G GenreEvaluee;
  uint32_t NumeroEvaluee;
  G GenreCousine;
  uint32_t NumeroCousine;
  bool Couverte;
};

// Two ways to be covered: the same resource, or a TD or option facing a class. In the second,
// nothing links resource 5 to class 6, so CouvertePar answers on the genres alone and does not
// establish that the part belongs to that class.
TEST(Cousinages, CouverteParMemeRessourceOuClasseDUnePartie) {
  const CasCouverture cas[] = {
      {G::Professeur, 5, G::Professeur, 5, true},   // the teacher itself
      {G::Professeur, 5, G::Professeur, 6, false},  // another teacher
      {G::Professeur, 5, G::Classe, 6, false},
      {G::TD, 5, G::Classe, 6, true},  // a TD under its class
      {G::Option, 5, G::Classe, 6, true},
      {G::TD, 5, G::TD, 6, false},
      {G::TD, 5, G::Option, 6, false},
      {G::TD, 5, G::TD, 5, true},
      {G::Classe, 5, G::TD, 6, false},  // a class is not covered by its parts
      {G::Groupe, 5, G::Classe, 6, false},
      {G::Salle, 5, G::Classe, 6, false},
      {G::Salle, 5, G::Salle, 5, true},
  };
  for (const CasCouverture& c : cas) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.GenreEvaluee)) + " par " +
                 std::to_string(static_cast<int>(c.GenreCousine)) + ", " + std::to_string(c.NumeroCousine));
    TRessourceEvalueeKC e;
    InitialiserEvaluee(e, c.NumeroEvaluee, c.GenreEvaluee);
    TRessourceKC r;
    r.Initialiser(c.NumeroCousine, RessourceDeGenre(c.GenreCousine));
    EXPECT_EQ(e.CouvertePar(&r), c.Couverte);
  }
  TRessourceEvalueeKC e;
  InitialiserEvaluee(e, 5, G::TD);
  // A null cousin covers nothing. The check has to come before the genre is read, since a TD is a
  // case where the cousin's genre decides.
  EXPECT_FALSE(e.CouvertePar(nullptr));
}

// Both conditions are needed: the genre must be a room and the count at least 2. A teacher with a
// count of 3 is no group, nor is a room with 1 or 0.
TEST(Cousinages, CategorieDUnGroupeDeSalles) {
  struct Cas {
    G Genre;
    int32_t NombreSalles;
    bool Groupe;
  };
  const Cas cas[] = {
      {G::Salle, 3, true}, {G::Salle, 2, true}, {G::Salle, 1, false}, {G::Salle, 0, false}, {G::Professeur, 3, false},
      {G::Classe, 4, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.Genre)) + " x" + std::to_string(c.NombreSalles));
    TRessourceKC r;
    r.Initialiser(8, RessourceDeGenre(c.Genre, c.NombreSalles));
    EXPECT_EQ(r.EstGroupeSalles(), c.Groupe);
    TRessourceEvalueeKC e;
    // Presence and echo weeks are left empty to show that the category depends on the contents
    // taken from r. The evaluated resource must agree with r on being a group, and a group alone
    // is counted by occurrences.
    e.Initialiser(r, {}, TypeDomaine(), TypeDomaine());
    EXPECT_EQ(e.EstGroupeSalles(), c.Groupe);
    EXPECT_EQ(e.GetCategorie(),
              c.Groupe ? TypeCategorieCousinage::cParOccurrences : TypeCategorieCousinage::cParSuperposition);
  }
}

TEST(Cousinages, InitialisationDUneRessourceEvaluee) {
  TRessourceKC r;
  TypeRessource contenu = RessourceDeGenre(G::Salle, 4);
  contenu.Nom = "Amphi";
  r.Initialiser(12, contenu);
  TRessourceEvalueeKC e;
  TRessourceEvalueeKC salle;
  // Declared before Initialiser on purpose: the last check expects the list to be empty, so
  // initialising also drops the rooms gathered earlier.
  e.DeclarerSalleReportGroupe(&salle);
  const std::vector<uint32_t> relations{30, 31, 7};
  // The two domains differ so that swapping presence and echo weeks would show, and the relations
  // are unsorted (30, 31, 7) because their order must be kept.
  e.Initialiser(r, relations, Semaines({1, 2, 3}), Semaines({2}));
  EXPECT_EQ(e.FNumero, 12u);
  EXPECT_EQ(e.FContenu.Nom, "Amphi");
  EXPECT_EQ(e.FDomainePresence, Semaines({1, 2, 3}));
  EXPECT_EQ(e.FDomainePresenceParEcho, Semaines({2}));
  EXPECT_EQ(e.FRelationsAssociees, relations);
  EXPECT_TRUE(e.SallesReportGroupe().empty());
}

TEST(Cousinages, SallesDuReportDeGroupeDansLOrdre) {
  TRessourceEvalueeKC groupe;
  // The rooms are held through unique_ptr because the group stores raw addresses: growth of this
  // vector moves the pointers but not the rooms themselves.
  std::vector<std::unique_ptr<TRessourceEvalueeKC>> salles;
  std::vector<TRessourceEvalueeKC*> attendu;
  for (int i = 0; i < 25; ++i) {
    salles.push_back(std::make_unique<TRessourceEvalueeKC>());
    attendu.push_back(salles.back().get());
    groupe.DeclarerSalleReportGroupe(salles.back().get());
  }
  EXPECT_EQ(groupe.SallesReportGroupe(), attendu);
  // Trimmed to its count, it keeps growing from there.
  groupe.DeclarerSalleReportGroupe(&groupe);
  // The group has just been added to its own list, which is accepted: the list holds addresses and
  // does not compare them with its owner.
  attendu.push_back(&groupe);
  EXPECT_EQ(groupe.SallesReportGroupe(), attendu);
}

// --- With a base: protection of the cousin course, twins

class CousinagesEnBase : public ::testing::Test {
 protected:
  // The root comes first because the references are created in it; Cours() then names them in each
  // course it makes.
  void SetUp() override {
    Racine = essai_placement::NouvelleRacine();
    Refs = essai_placement::CreerReferencesCours(*Racine);
  }
  uint32_t Ressource(G genre, const std::string& nom) {
    TypeRessource r;
    Racine->XiRessource()->InitialiserRessource(r, genre);
    r.Nom = nom;
    return Racine->XiRessource()->Creer(r);
  }
  uint32_t Cours(int32_t duree = 2) {
    TypeCours c;
    Racine->XiCours()->InitialiserArticle(c);
    essai_placement::NommerReferencesCours(Refs, c);
    c.Duree = duree;
    return Racine->XiCours()->Creer(c);
  }
  // The incremented order keeps relations distinct even when course and resource are the same, as
  // with relAutre and relAutre2. The weeks are the presence weeks used by Jumelles.
  uint32_t Relation(uint32_t cours, uint32_t ressource) {
    return essai_placement::CreerRelationCours(*Racine, cours, ressource, Semaines({1, 2}), ++Ordre);
  }

  TPossede<TBaseXiKC> Racine;
  essai_placement::TypeReferencesCours Refs;
  int32_t Ordre = 0;
};

// Who is connected: a user of the users base by number.
class TConnecteEssai : public TImplemente<TObjetInterfacable, IGestionUtilisateurConnecte> {
 public:
  // The number is read at each call, so the test can build the base first and connect a user
  // afterwards through the same object.
  uint32_t GetNumeroUtilisateur() override { return Numero; }
  uint32_t Numero = 0;
};

// A cousin course is protected when the record handed over is marked protected and its owner is
// another user than the connected one. The "copie libre" row shows that the record given decides,
// not the one in the base.
TEST(CousinagesProtection, CoursProtegeDUnAutreUtilisateur) {
  // Declared before the root, so it is destroyed after it and the users remain available as long
  // as the base lives.
  essai::TBaseUtilisateursInstallee base;
  Intf<IGestionUtilisateurConnecte> connecte = NouvelleInterface<IGestionUtilisateurConnecte, TConnecteEssai>();
  TPossede<TBaseXiKC> racine = TBaseXiKC::Creer(0, connecte);
  racine->InitialiserParametres();
  racine->CreerArticlesInitiaux(nullptr, false);
  const uint32_t utilisateur = base.Utilisateur("dupont");
  // The cast holds because connecte was created just above as a TConnecteEssai. Until this line
  // the connected number is 0.
  static_cast<TConnecteEssai*>(connecte.get())->Numero = utilisateur;
  TypeCopieUtilisateur copie;
  racine->XiCopieUtilisateur()->InitialiserArticle(copie);
  copie.NoOriginal = utilisateur;
  copie.Nom = "Dupont";
  // A course's Proprietaire takes the number of a copy held in the base, not the number of the
  // user. The copy leads back to the user through NoOriginal, the number to be compared with the
  // connected one.
  const uint32_t sienne = racine->XiCopieUtilisateur()->Creer(copie);
  copie.NoOriginal = base.Utilisateur("autre");
  copie.Nom = "Autre";
  const uint32_t autre = racine->XiCopieUtilisateur()->Creer(copie);
  const essai_placement::TypeReferencesCours refs = essai_placement::CreerReferencesCours(*racine);

  struct Cas {
    const char* Nom;
    TypeProtectionAcces Protection;  // in the base
    uint32_t Proprietaire;
    TypeProtectionAcces ProtectionCopie;  // in the record given
    bool Protege;
  };
  const Cas cas[] = {
      {"protege d'un autre", TypeProtectionAcces::AccesProtege, autre, TypeProtectionAcces::AccesProtege, true},
      {"protege a soi", TypeProtectionAcces::AccesProtege, sienne, TypeProtectionAcces::AccesProtege, false},
      {"libre d'un autre", TypeProtectionAcces::AccesLibre, autre, TypeProtectionAcces::AccesLibre, false},
      {"copie libre", TypeProtectionAcces::AccesProtege, autre, TypeProtectionAcces::AccesLibre, false},
  };
  // Left uninitialised and shared by all the cases: only their addresses are compared, through the
  // two accessors.
  TRessourceEvalueeKC evaluee;
  TRessourceKC cousine;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TypeCours cours;
    racine->XiCours()->InitialiserArticle(cours);
    essai_placement::NommerReferencesCours(refs, cours);
    cours.Protection = c.Protection;
    cours.Proprietaire = c.Proprietaire;
    cours.Duree = 3;
    cours.Memo = "cousin";
    const uint32_t numero = racine->XiCours()->Creer(cours);
    // A separate copy of the stored record, so changing its protection leaves the base as it was
    // and lets the two disagree.
    TypeCours contenu = *racine->XiCours()->Donnees(numero);
    contenu.Protection = c.ProtectionCopie;
    const std::vector<TypeDomaine> parJour{Semaines({1}), Semaines({2})};
    TCousinageKC k;
    // No relation 77 is created here, so the number must simply be kept as given. The three sets
    // of weeks all differ, which would reveal any mix-up between them.
    k.Initialiser(racine.get(), &evaluee, &cousine, 77, numero, CoordGrille(1, 4), Semaines({1, 2}), Semaines({2}),
                  parJour, contenu);
    EXPECT_EQ(k.FCousinProtege, c.Protege);
    EXPECT_EQ(k.DureeCousin, 3);
    EXPECT_EQ(k.FContenuCours.Memo, "cousin");
    EXPECT_EQ(k.FNumeroRelation, 77u);
    EXPECT_EQ(k.NumeroCousin(0), numero);
    EXPECT_EQ(k.CoordCousin, CoordGrille(1, 4));
    EXPECT_EQ(k.DomaineCousinageTousJours, Semaines({1, 2}));
    EXPECT_EQ(k.DomaineCousinageMemeJour, Semaines({2}));
    EXPECT_EQ(k.DomaineCousinageParJour, parJour);
    EXPECT_EQ(k.RessourceEvalueeKC(), &evaluee);
    EXPECT_EQ(k.RessourceCousineKC(), &cousine);
  }
}

// Two evaluated resources, the one of the old course holding one cousinage
// per dependence.
struct Jumelles {
  TRessourceEvalueeKC Depuis, Vers;
  // Cousinage i is declared under kToutesDependances[i]. Depuis keeps the addresses of these
  // members, so a Jumelles must not be copied or moved once built.
  std::array<TCousinageKC, kNbDependancesCousinage> Cousinages;
  // Prepared by the constructor but not declared; the case with an occupied target declares it
  // itself.
  TCousinageKC DejaLa;

  // Both sides get the same resource and the same weeks, so they differ at most by their
  // relations. Each Changer then breaks a single condition.
  Jumelles(uint32_t ressource, std::vector<uint32_t> relationsDepuis, std::vector<uint32_t> relationsVers) {
    TRessourceKC r;
    r.Initialiser(ressource, RessourceDeGenre(G::Professeur));
    Depuis.Initialiser(r, relationsDepuis, Semaines({1, 2}), Semaines({2}));
    Vers.Initialiser(r, relationsVers, Semaines({1, 2}), Semaines({2}));
    // Both sides accept all the dependences, so a refused transfer cannot be blamed on one the
    // target did not ask for.
    for (D d : kToutesDependances) {
      Depuis.AjouterDependancesCousinages({d});
      Vers.AjouterDependancesCousinages({d});
    }
    for (size_t i = 0; i < Cousinages.size(); ++i) {
      // Set by hand because these cousinages do not go through Initialiser. A transfer must
      // redirect this pointer as well as move the list entry.
      Cousinages[i].RessourceEvaluee = &Depuis;
      Cousinages[i].DomaineCousinageMemeJour = Semaines({1});
      EXPECT_TRUE(Depuis.DeclarerCousinage(&Cousinages[i], kToutesDependances[i]));
    }
    DejaLa.DomaineCousinageMemeJour = Semaines({1});
    DejaLa.RessourceEvaluee = &Vers;
  }
  // Every cousinage still with the old resource, the new one as it was.
  void VerifierRienDeplace(bool versAvecCousinage) {
    for (size_t i = 0; i < Cousinages.size(); ++i) {
      EXPECT_EQ(Depuis.GetCousinages(kToutesDependances[i]), TCousinages{&Cousinages[i]});
      EXPECT_EQ(Cousinages[i].RessourceEvaluee, &Depuis);
    }
    EXPECT_EQ(Vers.DejaAvecCousinages(), versAvecCousinage);
    // A target already occupied must keep exactly its own cousinage: a partial transfer would add
    // one from Depuis to the cNonPlace list.
    if (versAvecCousinage) {
      EXPECT_EQ(Vers.GetCousinages(D::cNonPlace), TCousinages{&DejaLa});
    }
  }
};

// Twins must match in resource, both domains and relations, with an empty target. For the
// relations, one of the old course in Depuis and one of the new course in AVers both count as 0.
// So {relAutre, relAncien} and {relNouveau, relAutre} each become 0 and relAutre, equal although
// listed in another order, while {relNouveau} in Depuis stays itself and does not match the 0 of
// AVers.
TEST_F(CousinagesEnBase, TransfertEntreJumelles) {
  const uint32_t prof = Ressource(G::Professeur, "Martin");
  const uint32_t ancien = Cours(), nouveau = Cours(), autre = Cours();
  const uint32_t relAncien = Relation(ancien, prof), relNouveau = Relation(nouveau, prof);
  const uint32_t relAutre = Relation(autre, prof), relAutre2 = Relation(autre, prof);
  const uint32_t relAncien2 = Relation(ancien, prof);

  struct Cas {
    const char* Nom;
    std::vector<uint32_t> RelationsDepuis, RelationsVers;
    std::function<void(Jumelles&)> Changer;
    bool Transfert;
  };
  const std::vector<Cas> cas = {
      {"propres relations", {relAncien}, {relNouveau}, nullptr, true},
      {"propres relations et une autre", {relAutre, relAncien}, {relNouveau, relAutre}, nullptr, true},
      {"autres relations differentes", {relAncien, relAutre}, {relNouveau, relAutre2}, nullptr, false},
      // The relation of AVers counts as 0 only when it belongs to the new course.
      {"relation de l'ancien cours chez la nouvelle", {relAncien}, {relAncien2}, nullptr, false},
      {"relation du nouveau cours chez l'ancienne", {relNouveau}, {relNouveau}, nullptr, false},
      {"nombres de relations differents", {relAncien}, {relNouveau, relAutre}, nullptr, false},
      {"autre ressource", {relAncien}, {relNouveau}, [](Jumelles& j) { j.Vers.FNumero += 1; }, false},
      {"autres semaines", {relAncien}, {relNouveau},
       [](Jumelles& j) { j.Vers.FDomainePresence = Semaines({1, 2, 3}); }, false},
      {"autres semaines par echo", {relAncien}, {relNouveau},
       [](Jumelles& j) { j.Vers.FDomainePresenceParEcho = TypeDomaine(); }, false},
      {"cible deja avec un cousinage", {relAncien}, {relNouveau},
       [](Jumelles& j) { EXPECT_TRUE(j.Vers.DeclarerCousinage(&j.DejaLa, D::cNonPlace)); }, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    Jumelles j(prof, c.RelationsDepuis, c.RelationsVers);
    // A nullptr in the table makes an empty std::function, and calling one would throw.
    if (c.Changer) c.Changer(j);
    // Read after Changer but before the call, so that a refusal is compared with the target's real
    // starting state.
    const bool versAvecCousinage = j.Vers.DejaAvecCousinages();
    EXPECT_EQ(j.Depuis.TransfererCousinagesSiJumelles(Racine.get(), ancien, nouveau, &j.Vers), c.Transfert);
    if (!c.Transfert) {
      j.VerifierRienDeplace(versAvecCousinage);
      continue;
    }
    // A transfer leaves the old resource empty, keeps each cousinage under its dependence and
    // makes it point to the new resource. Any one of the three forgotten would leave lists and
    // back pointers disagreeing.
    EXPECT_FALSE(j.Depuis.DejaAvecCousinages());
    for (size_t i = 0; i < j.Cousinages.size(); ++i) {
      EXPECT_TRUE(j.Depuis.GetCousinages(kToutesDependances[i]).empty());
      EXPECT_EQ(j.Vers.GetCousinages(kToutesDependances[i]), TCousinages{&j.Cousinages[i]});
      EXPECT_EQ(j.Cousinages[i].RessourceEvaluee, &j.Vers);
    }
  }
  // These relations are those of the first accepted row, so the null target is the sole reason for
  // the refusal, and nothing may have moved.
  Jumelles j(prof, {relAncien}, {relNouveau});
  EXPECT_FALSE(j.Depuis.TransfererCousinagesSiJumelles(Racine.get(), ancien, nouveau, nullptr));
  j.VerifierRienDeplace(false);
}

// --- Arenas

TEST(CousinagesArenes, FreeAvecCousinagesDetruitChaqueCousinageUneFois) {
  TAllocateurRawObjects ressources(OperationsObjetMoteur<TRessourceEvalueeKC>(), 0, 10);
  TAllocateurRawObjects cousinages(OperationsObjetMoteur<TCousinageKC>(), 0, 10);
  auto* e = AllouerObjetMoteur<TRessourceEvalueeKC>(ressources);
  auto* autreRessource = AllouerObjetMoteur<TRessourceEvalueeKC>(ressources);
  InitialiserEvaluee(*e, 3, G::Salle, 2);
  e->AjouterDependancesCousinages({D::cFixe, D::cHorsDomaine, D::cNonPlace});
  std::vector<TCousinageKC*> k;
  for (int i = 0; i < 4; ++i) {
    k.push_back(AllouerObjetMoteur<TCousinageKC>(cousinages));
    k.back()->DomaineCousinageParJour.assign(6, Semaines({1, 2}));
    k.back()->FContenuCours.Memo = std::string(100, 'x');  // held outside the arena
  }
  EXPECT_TRUE(e->DeclarerCousinage(k[0], D::cFixe));
  EXPECT_TRUE(e->DeclarerCousinage(k[1], D::cHorsDomaine));
  // k[1] now stands in two lists. Freeing list by list without recognising it would destroy it
  // twice and give its element back twice.
  EXPECT_TRUE(e->DeclarerCousinage(k[1], D::cNonPlace));  // the same one twice
  EXPECT_TRUE(e->DeclarerCousinage(k[2], D::cNonPlace));
  ASSERT_EQ(cousinages.NbElemsAlloues(), 4);
  ASSERT_EQ(ressources.NbElemsAlloues(), 2);
  // From here e and k[0] to k[2] are dangling. Three distinct cousinages are destroyed for four
  // declarations, so the count goes from 4 to 1, and the resource count from 2 to 1.
  e->FreeAvecCousinages(ressources, cousinages);
  EXPECT_EQ(cousinages.NbElemsAlloues(), 1);  // k[3] was never declared
  EXPECT_EQ(ressources.NbElemsAlloues(), 1);
  // The elements given back are handed out again, one each.
  auto* a = AllouerObjetMoteur<TCousinageKC>(cousinages);
  // An element given back twice could be handed out twice, so three allocations with distinct
  // addresses confirm that each came back once.
  auto* b = AllouerObjetMoteur<TCousinageKC>(cousinages);
  auto* c = AllouerObjetMoteur<TCousinageKC>(cousinages);
  EXPECT_NE(a, b);
  EXPECT_NE(b, c);
  EXPECT_NE(a, c);
  // The element may be one used before with six domains; it must come out as a newly built object,
  // without the former contents.
  EXPECT_TRUE(a->DomaineCousinageParJour.empty());
  EXPECT_EQ(cousinages.NbElemsAlloues(), 4);
  // The neighbour in the same arena is untouched and still has its initial number 0.
  EXPECT_EQ(autreRessource->FNumero, 0u);
}

// Run under the leak sanitizer: the arenas destroy what they still hold, with
// the arrays and texts of each object.
TEST(CousinagesArenes, DixMilleObjetsLiberesParLeursArenes) {
  constexpr int kNombre = 10000;
  // Held by unique_ptr so that the test can destroy the arenas in a chosen order before it ends.
  auto ressources =
      std::make_unique<TAllocateurRawObjects>(OperationsObjetMoteur<TRessourceEvalueeKC>(), 0, 10);
  auto cousines = std::make_unique<TAllocateurRawObjects>(OperationsObjetMoteur<TRessourceKC>(), 0, 10);
  auto cousinages = std::make_unique<TAllocateurRawObjects>(OperationsObjetMoteur<TCousinageKC>(), 0, 10);
  TRessourceEvalueeKC* groupe = AllouerObjetMoteur<TRessourceEvalueeKC>(*ressources);
  InitialiserEvaluee(*groupe, 1, G::Salle, 3);
  groupe->AjouterDependancesCousinages({D::cFixe});
  TypeCours cours;
  cours.Memo = std::string(64, 'm');
  const std::vector<TypeDomaine> parJour(6, Semaines({3}));
  for (int i = 0; i < kNombre; ++i) {
    TRessourceKC* r = AllouerObjetMoteur<TRessourceKC>(*cousines);
    TypeRessource contenu = RessourceDeGenre(G::Salle, 1);
    // The long suffix makes each name too big for the usual in-place string storage, so a
    // destructor that is not run shows up as a leak.
    contenu.Nom = "Salle " + std::to_string(i) + std::string(32, 's');
    r->Initialiser(static_cast<uint32_t>(i + 2), contenu);
    TRessourceEvalueeKC* e = AllouerObjetMoteur<TRessourceEvalueeKC>(*ressources);
    const uint32_t relation = static_cast<uint32_t>(i);
    // The span covers a local that dies at the end of each pass, so e has to copy the number
    // rather than keep the span.
    e->Initialiser(*r, std::span<const uint32_t>(&relation, 1), Semaines({1}), TypeDomaine());
    groupe->DeclarerSalleReportGroupe(e);
    TCousinageKC* k = AllouerObjetMoteur<TCousinageKC>(*cousinages);
    // With no base and a course number of 0, the cousinage is filled from the arguments alone. Its
    // same-day week 3 is what lets cFixe accept it just after.
    k->Initialiser(nullptr, groupe, r, relation, 0, CoordHorsGrille(), Semaines({3}), Semaines({3}), parJour, cours);
    ASSERT_TRUE(groupe->DeclarerCousinage(k, D::cFixe));
  }
  EXPECT_EQ(groupe->GetCousinages(D::cFixe).size(), static_cast<size_t>(kNombre));
  EXPECT_EQ(groupe->SallesReportGroupe().size(), static_cast<size_t>(kNombre));
  EXPECT_EQ(cousinages->NbElemsAlloues(), kNombre);
  // One more than the loop creates, for the group itself.
  EXPECT_EQ(ressources->NbElemsAlloues(), kNombre + 1);
  // The cousinages go first because they point into both other arenas. The group then still lists
  // cousinages and rooms by address when its own turn comes, so the destructor of an evaluated
  // resource must release its lists without following what they point to.
  cousinages.reset();
  cousines.reset();
  ressources.reset();
}

}  // namespace essai_cousinages
