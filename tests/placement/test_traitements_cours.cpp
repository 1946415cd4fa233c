// The treatments of courses against a recording course service: the
// arguments each passes (the empty set, option and weeks it fixes itself),
// its answer for each kind of result, its answer when the service raises, and
// the arrays that make no call.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/Cours.h"
#include "model/services/Cours_idl.h"
#include "model/services/Ressource_idl.h"
#include "placement/TraitementsKC_Cours.h"
#include "tests/placement/RacineEssai.h"
#include "tests/placement/ServicesEnregistreurs.h"

namespace essai_traitements_cours {

using namespace kc;
using namespace kc::essai_traitements;
using TypeRessourceEtDomaine = TraitementsKC_Cours::TypeRessourceEtDomaine;

// Adds nothing to the shared fixture. TEST_F takes the suite's name from the class, so deriving
// gives these tests a suite of their own.
class TraitementsCours : public RacineAvecServices {};

// Both bounds belong to the set: Semaines(3, 5) is weeks 3, 4 and 5, and Semaines(10, 10) is the
// single week 10.
TypeDomaine Semaines(int debut, int fin) {
  TypeDomaine d;
  d.AjouterIntervalle(debut, fin);
  return d;
}

std::string Texte(bool b) { return b ? "vrai" : "faux"; }
// Answers of different types are compared as text so that one table can hold them all. A comma is
// added once s is longer than its opening bracket: {30, 31} gives "[30,31]" and an empty array
// "[]".
std::string Texte(const std::vector<uint32_t>& v) {
  std::string s = "[";
  for (uint32_t n : v) s += (s.size() > 1 ? "," : "") + std::to_string(n);
  return s + "]";
}

// Service behaviours shared by the rows.
void Refuser(const TAppel&) { throw Exception("refusé"); }
// Outside the Exception family, to check that the creation treatment turns this into a failure too
// instead of letting it through.
void LeverAutreObjet(const TAppel&) { throw std::runtime_error("hors du cadre"); }
// Runs two behaviours in order on the same call. The second is not reached if the first raises,
// and putting Refuser second gives a service that fills its outputs and then fails. Both are held
// by value because the result is stored in the row and runs much later.
TypeComportement Puis(TypeComportement verifier, TypeComportement repondre) {
  return [verifier, repondre](const TAppel& a) {
    verifier(a);
    repondre(a);
  };
}
// Takes a function that makes the result, not a result, so the object is built when the service is
// called and is not shared between rows.
TypeComportement Repondre(std::function<Intf<IResultat>()> r) {
  return [r](const TAppel& a) { a.Repondre(r()); };
}
// Fills the operation's output array with the courses that the change ended up on, which may
// differ from the course given.
TypeComportement Destination(std::vector<uint32_t> cours) {
  return [cours](const TAppel& a) { a.Valeur<TCardinalDynArray>("ATableauCoursDest") = cours; };
}
// Leaves the outputs as the treatment prepared them, so the row shows what the caller gets when
// the service writes nothing.
void Rien(const TAppel&) {}

// One row of the table. Attendu holds the answer and any output values as one text, and Appele
// defaults to true so that a row has to speak up only when no call is expected.
struct TypeCas {
  const char* Nom;
  const char* Operation;
  TypeComportement Service;
  std::function<std::string()> Traitement;
  std::string Attendu;
  bool Appele = true;
};

// Each treatment is set up as a lambda that calls it and turns its outcome into text, beside a
// behaviour that checks its arguments. The table then pairs them with normal, silent and failing
// services. The locals come first because the rows refer to them.
TEST_F(TraitementsCours, ChaqueTraitementSelonLeService) {
  const TypeDomaine d1 = Semaines(3, 5), d2 = Semaines(10, 10), potentiel = Semaines(1, 20);
  // Pairs of a resource and its weeks. The treatment has to split them into two arrays in the same
  // order: {7, 8} and {d1, d2}.
  const std::vector<TypeRessourceEtDomaine> ressources = {{7, d1}, {8, d2}};
  // Filled with values that are meant to differ from a fresh structure, as modif is below, so that
  // comparing whole structures shows that the caller's was passed on.
  TypeParametresDiagnostic diagnostic;
  diagnostic.FSymptomesAcceptes.Inclure(TypeSymptome::_DJourFerie);
  diagnostic.TotalementLibres = true;
  TypeParamModifExistenceCours modif;
  modif.DCAEnlever = d1;
  modif.PlaceFutur = -1;
  modif.OnForcePlacementCours = true;
  const uint32_t deux[] = {5, 6};

  // The course the creation makes in the base, 0 until then.
  const essai_placement::TypeReferencesCours refs = essai_placement::CreerReferencesCours(*Racine);
  uint32_t cree = 0;
  // Creates a real course, because the creation treatment looks for the number it is given and
  // makes that course current. A number without a course, 900 in one row, makes the creation fail.
  const TypeComportement creer = [&](const TAppel& a) {
    TypeCours c;
    Racine->XiCours()->InitialiserArticle(c);
    essai_placement::NommerReferencesCours(refs, c);
    cree = Racine->XiCours()->Creer(c);
    a.Valeur<uint32_t>("ANumeroCree") = cree;
  };
  // "créé" for the number of the course made, else the number.
  const auto NumeroCree = [&](uint32_t numero) {
    return cree != 0 && numero == cree ? std::string("créé") : std::to_string(numero);
  };
  const auto creerMobile = [&] {
    // Starts at 99 so that "faux 0" proves that the treatment reset the number on failure.
    uint32_t numero = 99;
    const bool ok =
        TraitementsKC_Cours::CreerCoursMobile(4, 2, ressources, true, potentiel, 3, true, numero);
    return Texte(ok) + " " + NumeroCree(numero);
  };
  const auto creerFixe = [&] {
    uint32_t numero = 99;
    const bool ok = TraitementsKC_Cours::CreerCoursFixe(4, 2, ressources, false, d1, numero);
    return Texte(ok) + " " + NumeroCree(numero);
  };
  const TypeComportement argumentsCreation = [&](const TAppel& a) {
    EXPECT_EQ(a.Valeur<uint32_t>("ANumeroMatiere"), 4u);
    EXPECT_EQ(a.Valeur<int32_t>("ADuree"), 2);
    EXPECT_EQ(a.Tableau("AListeRessource"), (std::vector<uint32_t>{7, 8}));
    EXPECT_EQ(a.Valeur<TDomaineDynArray>("AListeDomaine"), (TDomaineDynArray{d1, d2}));
    EXPECT_EQ(a.Valeur<TypeOptionsOrdreCours>("AOptionOrdre"), TypeOptionsOrdreCours{});
  };
  // A mobile course is created without weeks of its own: its potential weeks and the number of
  // weeks wanted are passed instead. The empty set is put in by the treatment, as the caller gives
  // none.
  const TypeComportement argumentsMobile = Puis(argumentsCreation, [&](const TAppel& a) {
    EXPECT_TRUE(a.Valeur<bool>("AEstVariable"));
    EXPECT_EQ(a.Valeur<TypeDomaine>("ADomaineCours"), DomaineVide);
    EXPECT_EQ(a.Valeur<TypeDomaine>("ADomainePotentiel"), potentiel);
    EXPECT_EQ(a.Valeur<int32_t>("ANombreSemaine"), 3);
    EXPECT_TRUE(a.Valeur<bool>("AEstMobile"));
    EXPECT_TRUE(a.Valeur<bool>("AEstCumulable"));
  });
  // A fixed course uses the same weeks d1 as its own and as its potential. The caller gives no
  // number of weeks, so the treatment derives it: weeks 3 to 5 make 3.
  const TypeComportement argumentsFixe = Puis(argumentsCreation, [&](const TAppel& a) {
    EXPECT_FALSE(a.Valeur<bool>("AEstVariable"));
    EXPECT_EQ(a.Valeur<TypeDomaine>("ADomaineCours"), d1);
    EXPECT_EQ(a.Valeur<TypeDomaine>("ADomainePotentiel"), d1);
    EXPECT_EQ(a.Valeur<int32_t>("ANombreSemaine"), 3);
    EXPECT_FALSE(a.Valeur<bool>("AEstMobile"));
    EXPECT_FALSE(a.Valeur<bool>("AEstCumulable"));
  });

  // One course as an array, the treatment weeks, OOT_ContinuerSiErreur.
  const auto unCours = [&](TypeDomaine traitement) {
    return [traitement](const TAppel& a) {
      EXPECT_EQ(a.Tableau("ATableauCours"), std::vector<uint32_t>{5});
      EXPECT_EQ(a.Valeur<TypeDomaine>("ADomaineTraitement"), traitement);
      EXPECT_EQ(a.Valeur<TypeOptionOperationTableau>("AOption"), OOT_ContinuerSiErreur);
    };
  };
  const TypeComportement argumentsTypologie = Puis(unCours(d1), [](const TAppel& a) {
    EXPECT_EQ(a.Valeur<uint32_t>("ANumeroTypologie"), 3u);
  });
  // The answer is the number of the course to go on with: the first one the service gives back, or
  // the course passed in, 5, if it gives none or raises. With {12, 13} the answer is 12.
  const auto typologie = [] { return std::to_string(TraitementsKC_Cours::ModifierTypologieCours(5, 3, Semaines(3, 5))); };
  const TypeComportement argumentsMemo =
      Puis(unCours(d2), [](const TAppel& a) { EXPECT_EQ(a.Valeur<std::string>("AMemo"), "À revoir"); });
  const auto memo = [] { return std::to_string(TraitementsKC_Cours::ModifierMemoCours(5, "À revoir", Semaines(10, 10))); };
  const TypeComportement argumentsDuree = Puis(unCours(d1), [](const TAppel& a) {
    EXPECT_EQ(a.Valeur<int32_t>("ADuree"), 6);
    EXPECT_TRUE(a.Valeur<bool>("AParLeHaut"));
    EXPECT_FALSE(a.Valeur<bool>("AAutoriseSurIndisp"));
  });
  const auto duree = [] {
    return std::to_string(TraitementsKC_Cours::ModifierDureeCours(5, 6, true, false, Semaines(3, 5)));
  };
  const TypeComportement argumentsMatiere = Puis(unCours(d2), [&](const TAppel& a) {
    EXPECT_EQ(a.Valeur<uint32_t>("ANumeroMatiere"), 9u);
    EXPECT_EQ(a.Valeur<TypeParametresDiagnostic>("AParametresDiagnostic"), diagnostic);
  });
  const auto matiere = [&] { return Texte(TraitementsKC_Cours::ModifierMatiereCours(5, 9, d2, diagnostic)); };

  // d1 and d2 differ, and neighbouring flags mostly alternate, so that arguments passed in the
  // wrong place are likely to show. The empty set for ADomaineSelfGenantFixe does not come from
  // the caller.
  const TypeComportement argumentsPlace = [&](const TAppel& a) {
    EXPECT_EQ(a.Valeur<uint32_t>("ANumeroCours"), 5u);
    EXPECT_EQ(a.Valeur<int32_t>("APlace"), 17);
    EXPECT_EQ(a.Valeur<TypeEtatCours>("AEtat"), TypeEtatCours::Pose);
    EXPECT_EQ(a.Valeur<TypeDomaine>("ADomaine"), d1);
    EXPECT_TRUE(a.Valeur<bool>("AForcerSurBleu"));
    EXPECT_FALSE(a.Valeur<bool>("AForcerSurRouge"));
    EXPECT_TRUE(a.Valeur<bool>("APlacementSurJourFerie"));
    EXPECT_FALSE(a.Valeur<bool>("ALeVerrouillageEstActif"));
    EXPECT_EQ(a.Valeur<TypeDomaine>("ADomaineTraitement"), d2);
    EXPECT_EQ(a.Valeur<TypeDomaine>("ADomaineSelfGenantFixe"), DomaineVide);
    EXPECT_TRUE(a.Valeur<bool>("ASupprimerCoursHorsFraction"));
  };
  const TypeComportement placer = [](const TAppel& a) {
    a.Valeur<uint32_t>("ANumeroCoursDest") = 21;
    a.Valeur<uint32_t>("ANumeroCoursHorsPlacement") = 22;
  };
  // Two numbers come back, one as the answer and one through hors. In the row where the service
  // writes 21 and 22 and then raises, the text must be "0 0": values written before a failure are
  // dropped.
  const auto place = [&] {
    uint32_t hors = 99;
    const uint32_t r = TraitementsKC_Cours::ModifierPlaceCours(5, hors, 17, TypeEtatCours::Pose, d1, true, false,
                                                                true, false, d2, true);
    return std::to_string(r) + " " + std::to_string(hors);
  };

  // The caller does not choose AForcerLesDroits or the option; the treatment sets them to false
  // and OOT_ContinuerSiErreurRetourSucces.
  const TypeComportement argumentsSuppression = [&](const TAppel& a) {
    EXPECT_EQ(a.Tableau("ATableauCours"), (std::vector<uint32_t>{5, 6}));
    EXPECT_EQ(a.Valeur<TypeDomaine>("ADomaineTraitement"), d1);
    EXPECT_FALSE(a.Valeur<bool>("AForcerLesDroits"));
    EXPECT_TRUE(a.Valeur<bool>("ALeVerrouillageEstActif"));
    EXPECT_TRUE(a.Valeur<bool>("AAvecHistorique"));
    EXPECT_EQ(a.Valeur<uint32_t>("ANumeroMotifAnnulation"), 4u);
    EXPECT_EQ(a.Valeur<TypeOptionOperationTableau>("AOption"), OOT_ContinuerSiErreurRetourSucces);
  };
  // Gives back a lambda holding the span by value. The span does not own the numbers, so deux and
  // vide have to outlive the table. The count of failures starts at 77 to show that it is reset
  // even when nothing is called.
  const auto supprimer = [&](std::span<const uint32_t> cours) {
    return [&, cours] {
      int32_t echecs = 77;
      const bool ok = TraitementsKC_Cours::SupprimerTableauCours(cours, d1, true, true, 4, echecs);
      return Texte(ok) + " " + std::to_string(echecs);
    };
  };

  const TypeComportement argumentsProprietes = [](const TAppel& a) {
    EXPECT_EQ(a.Tableau("ATableauCours"), std::vector<uint32_t>{5});
    EXPECT_TRUE(a.Valeur<bool>("AFractionnable"));
    EXPECT_EQ(a.Valeur<TypeMobiliteCours>("AMobilite"), TypeMobiliteCours::Cumulable);
    EXPECT_EQ(a.Valeur<TypeOptionOperationTableau>("AOption"), OOT_ContinuerSiErreurRetourSucces);
  };
  const auto proprietes = [] {
    return Texte(TraitementsKC_Cours::ModifierProprietesPlacementCours(5, true, TypeMobiliteCours::Cumulable));
  };

  const TypeComportement argumentsDomaines = [&](const TAppel& a) {
    EXPECT_EQ(a.Tableau("ATableauCours"), (std::vector<uint32_t>{5, 6}));
    EXPECT_EQ(a.Valeur<TypeParamModifExistenceCours>("AParamModif"), modif);
    EXPECT_TRUE(a.Valeur<bool>("AAvecHistorique"));
    EXPECT_EQ(a.Valeur<uint32_t>("ANumeroMotifAnnulation"), 4u);
    EXPECT_EQ(a.Valeur<TypeOptionOperationTableau>("AOption"), OOT_ContinuerSiErreurRetourSucces);
  };
  const TypeComportement domainesChanges = [](const TAppel& a) {
    a.Valeur<TCardinalDynArray>("ATableauCoursDest") = {30, 31};
    a.Valeur<int32_t>("ANbCoursSupprimes") = 2;
  };
  // This treatment has no return value, so its two outputs are the whole outcome. They start
  // filled to show that they are cleared: a silent service and one that raises both give "[] 0".
  const auto domaines = [&] {
    TCardinalDynArray dest = {1, 2};
    int32_t supprimes = 77;
    TraitementsKC_Cours::ModifierDomainesTableauCours(deux, modif, true, 4, dest, supprimes);
    return Texte(dest) + " " + std::to_string(supprimes);
  };

  const TypeComportement argumentsAppel = [](const TAppel& a) {
    EXPECT_EQ(a.Valeur<uint32_t>("ANumeroCours"), 5u);
    EXPECT_TRUE(a.Valeur<bool>("AAppelOblig"));
  };
  const auto appel = [] { return Texte(TraitementsKC_Cours::ModifierAppelObligCours(5, true)); };
  const TypeComportement argumentsRelation = [&](const TAppel& a) {
    EXPECT_EQ(a.Valeur<uint32_t>("ANumeroRelationCours"), 9u);
    EXPECT_EQ(a.Valeur<TypeDomaine>("ADomaine"), d1);
  };
  const auto relation = [&] { return Texte(TraitementsKC_Cours::ModifierRelationCours(9, d1)); };

  const auto erreur = [] { return Resultat<TResultatBaseModificationElementImpossible>(); };
  const auto info = [] { return Resultat<TResultatErreurFichierPhoto>(); };
  // One success and the failing number 6. The deletion treatment counts the failing numbers, hence
  // "faux 1"; a plain error result holds no such list and gives "faux 0".
  const auto tableauEnEchec = [] { return ResultatTableau(1, {6}); };
  const auto tableauReussi = [] { return ResultatTableau(2, {}); };
  const std::vector<uint32_t> vide;

  // For one operation, the rows go from a checked normal call to the less regular answers. The
  // service of the empty deletion would raise, so "vrai 0" with no call shows that the treatment
  // stops before reaching it. In "mémo, exception" the 14 written before the failure is ignored
  // and 5 comes back.
  const TypeCas cas[] = {
      {"mobile", "Creer", Puis(argumentsMobile, creer), creerMobile, "vrai créé"},
      {"mobile, exception", "Creer", Refuser, creerMobile, "faux 0"},
      {"mobile, autre objet levé", "Creer", LeverAutreObjet, creerMobile, "faux 0"},
      {"mobile, numéro sans cours", "Creer", [](const TAppel& a) { a.Valeur<uint32_t>("ANumeroCree") = 900; },
       creerMobile, "faux 0"},
      {"fixe", "Creer", Puis(argumentsFixe, creer), creerFixe, "vrai créé"},
      {"fixe, exception", "Creer", Refuser, creerFixe, "faux 0"},

      {"typologie", "ModifierTypologieTableau", Puis(argumentsTypologie, Destination({12, 13})), typologie, "12"},
      {"typologie, aucun cours rendu", "ModifierTypologieTableau", argumentsTypologie, typologie, "5"},
      {"typologie, résultat en erreur", "ModifierTypologieTableau",
       Puis(Destination({12}), Repondre(erreur)), typologie, "12"},
      {"typologie, cours inexistant", "ModifierTypologieTableau", Refuser, typologie, "5"},
      {"mémo", "ModifierMemoTableau", Puis(argumentsMemo, Destination({14})), memo, "14"},
      {"mémo, exception", "ModifierMemoTableau", Puis(Destination({14}), Refuser), memo, "5"},
      {"durée", "ModifierDureeTableau", Puis(argumentsDuree, Destination({15, 5})), duree, "15"},
      {"durée, aucun cours rendu", "ModifierDureeTableau", Rien, duree, "5"},
      {"durée, exception", "ModifierDureeTableau", Refuser, duree, "5"},
      {"matière", "ModifierMatiereTableau", argumentsMatiere, matiere, "vrai"},
      {"matière, résultat en erreur", "ModifierMatiereTableau", Repondre(erreur), matiere, "vrai"},
      {"matière, exception", "ModifierMatiereTableau", Refuser, matiere, "faux"},

      {"place", "ModifierPlace", Puis(argumentsPlace, placer), place, "21 22"},
      {"place, exception", "ModifierPlace", Puis(placer, Refuser), place, "0 0"},

      {"suppression sans résultat", "SupprimerTableau", argumentsSuppression, supprimer(deux), "vrai 0"},
      {"suppression, un échec", "SupprimerTableau", Repondre(tableauEnEchec), supprimer(deux), "faux 1"},
      {"suppression, tableau réussi", "SupprimerTableau", Repondre(tableauReussi), supprimer(deux), "vrai 0"},
      {"suppression, erreur simple", "SupprimerTableau", Repondre(erreur), supprimer(deux), "faux 0"},
      {"suppression, résultat informatif", "SupprimerTableau", Repondre(info), supprimer(deux), "vrai 0"},
      {"suppression, exception", "SupprimerTableau", Refuser, supprimer(deux), "faux 0"},
      {"suppression d'un tableau vide", "SupprimerTableau", Refuser, supprimer(vide), "vrai 0", false},

      {"propriétés", "ModifierProprietesPlacementTableau", argumentsProprietes, proprietes, "vrai"},
      {"propriétés, tableau en échec", "ModifierProprietesPlacementTableau", Repondre(tableauEnEchec), proprietes,
       "faux"},
      {"propriétés, résultat informatif", "ModifierProprietesPlacementTableau", Repondre(info), proprietes, "vrai"},
      {"propriétés, exception", "ModifierProprietesPlacementTableau", Refuser, proprietes, "faux"},

      {"domaines", "ModifierDomainesTableau", Puis(argumentsDomaines, domainesChanges), domaines, "[30,31] 2"},
      {"domaines, rien rendu", "ModifierDomainesTableau", Rien, domaines, "[] 0"},
      {"domaines, exception", "ModifierDomainesTableau", Puis(domainesChanges, Refuser), domaines, "[] 0"},

      {"appel obligatoire", "ModifierAppelOblig", argumentsAppel, appel, "vrai"},
      {"appel obligatoire, exception", "ModifierAppelOblig", Refuser, appel, "faux"},
      {"relation", "ModifierRelationCours", argumentsRelation, relation, "vrai"},
      {"relation, exception", "ModifierRelationCours", Refuser, relation, "faux"},
  };
  for (const TypeCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TServiceEnregistreur& s = Inscrire<IServiceCours>();
    s.Comportements[c.Operation] = c.Service;
    // Forgets the course of the previous creation; otherwise NumeroCree and the cursor check at
    // the end of the loop would compare with an old number.
    cree = 0;
    // The cursor belongs to the base and lasts from row to row, so it is cleared before each
    // treatment to make any movement visible.
    Racine->XiCours()->Courant()->AucunCourant();
    EXPECT_EQ(c.Traitement(), c.Attendu);
    EXPECT_EQ(s.Appels, c.Appele ? std::vector<std::string>{c.Operation} : std::vector<std::string>{});
    // A creation makes its course current; nothing else moves the cursor.
    EXPECT_EQ(Racine->XiCours()->Courant()->NumeroCourant(), c.Attendu.starts_with("vrai") ? cree : 0u);
    Liste.Vider();
  }
}

// Without a course service in the base, nothing is called and each
// treatment gives its failure answer.
TEST_F(TraitementsCours, SansServiceDeCours) {
  // A service for resources is registered so that the list is not empty: the search has to go by
  // interface, and this recorder must stay without calls.
  TServiceEnregistreur& autre = Inscrire<IServiceRessource>();
  uint32_t numero = 99, hors = 99;
  const TypeRessourceEtDomaine ressource{7, Semaines(1, 2)};
  EXPECT_FALSE(TraitementsKC_Cours::CreerCoursMobile(4, 2, {&ressource, 1}, false, Semaines(1, 2), 1, false, numero));
  EXPECT_EQ(numero, 0u);
  // The failure answer of this treatment is the course it was given, 5, and not 0 as for
  // ModifierPlaceCours below. A caller cannot tell it from a change that kept the same course.
  EXPECT_EQ(TraitementsKC_Cours::ModifierTypologieCours(5, 3, DomaineVide), 5u);
  EXPECT_EQ(TraitementsKC_Cours::ModifierPlaceCours(5, hors, 1, TypeEtatCours::Pose, DomaineVide, false, false,
                                                    false, false, DomaineVide, false),
            0u);
  EXPECT_EQ(hors, 0u);
  // The outputs start at values other than 0 here too, so the checks show that the treatments
  // reset them even when they find no service.
  int32_t echecs = 77;
  const uint32_t un[] = {5};
  EXPECT_FALSE(TraitementsKC_Cours::SupprimerTableauCours(un, DomaineVide, false, false, 0, echecs));
  EXPECT_EQ(echecs, 0);
  EXPECT_TRUE(autre.Appels.empty());
}

}  // namespace essai_traitements_cours
