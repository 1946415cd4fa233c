// The course service's changes of subject and duration on a domain of
// weeks, of the curriculum links of a course, and the application of a
// course model, on the model's test base with real transactions: where a
// subject is free, the parents following their children, a duration grown
// from the top keeping the end, the refusals, one transaction per course,
// and a model applied whole or not at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "model/BaseXiKC.h"
#include "model/Cursus.h"
#include "model/Familles.h"
#include "model/MatieresPonderations.h"
#include "model/ModelesCours.h"
#include "model/ParametresSite.h"
#include "model/ParametresTemps.h"
#include "model/Protections.h"
#include "model/RelationsCours.h"
#include "model/RelationsMatieres.h"
#include "model/SitesStatuts.h"
#include "model/services/Famille_idl.h"
#include "placement/ResultatOperationTableau.h"
#include "placement/ResultatsBase.h"
#include "services/ServiceCours.h"
#include "tests/model/BaseEssai.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "tests/services/CoursEssai.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_cours_matiere_duree {

using essai_services::Refus;
using V = std::vector<uint32_t>;
using E = TypeEtatCours;
using P = TypeParenteCours;
using TO = TypeOperationUtilisateur;
using GD = TypeGenreDisponibilite;

const std::string kDroits = "Droits insuffisants";
const std::string kContexte = "Contexte d'appel incorrect";
const std::string kHorsDomaine = "La modification demandée est inefficace sur le domaine";

constexpr int32_t kPlacesJour = 20;
int32_t Place(int32_t jour, int32_t horaire) { return jour * kPlacesJour + horaire; }

// The course service with the right to change courses in the test's hands,
// the split either recorded (answering the part given by the test, or an
// error: the whole course changes) or real, the compaction recorded
// (answering the course, or the number the test maps it to), and the change
// of placement properties recorded.
class TServiceCoursEssai : public TServiceCours {
 public:
  using TServiceCours::TServiceCours;

  bool Droit = true;
  bool FractionnerReel = false;
  uint32_t PartieDedans = 0;  // 0: the split reports an error
  V Scindes;
  std::vector<TypeDomaine> SemainesScindees;
  V Compactes;
  std::map<uint32_t, uint32_t> Renumeros;
  std::vector<std::tuple<uint32_t, bool, TypeMobiliteCours>> Proprietes;

  Intf<IResultat> Fractionner(uint32_t ANumeroCours, const TypeDomaine& ASemaines, int32_t ANombre,
                              uint32_t& ANumeroCoursDansFraction, uint32_t& ANumeroCoursHorsFraction) override {
    Scindes.push_back(ANumeroCours);
    SemainesScindees.push_back(ASemaines);
    if (FractionnerReel)
      return TServiceCours::Fractionner(ANumeroCours, ASemaines, ANombre, ANumeroCoursDansFraction,
                                        ANumeroCoursHorsFraction);
    ANumeroCoursDansFraction = PartieDedans;
    ANumeroCoursHorsFraction = 0;
    if (PartieDedans == 0) return essai_traitements::Resultat<TErreur>("échec");
    return nullptr;
  }
  void CompacterCours(uint32_t ANumeroCours, uint32_t& ANumeroResultat,
                      std::map<uint32_t, uint32_t>* ACorrespondances) override {
    Compactes.push_back(ANumeroCours);
    const auto it = Renumeros.find(ANumeroCours);
    ANumeroResultat = it != Renumeros.end() ? it->second : ANumeroCours;
    if (ACorrespondances) {
      ACorrespondances->clear();
      if (it != Renumeros.end()) (*ACorrespondances)[ANumeroCours] = it->second;
    }
  }
  // The typology refused to the user: the change raises as an array under
  // OOT_AnnulerSiErreur does.
  bool TypologieInterdite = false;
  Intf<IResultat> ModifierTypologieTableau(std::span<const uint32_t> ATableauCours, uint32_t ANumeroTypologie,
                                           const TypeDomaine& ADomaineTraitement, TCardinalDynArray& ATableauCoursDest,
                                           TypeOptionOperationTableau AOption) override {
    if (TypologieInterdite) LeverResultat<TResultatBaseDroitsInsuffisants>();
    return TServiceCours::ModifierTypologieTableau(ATableauCours, ANumeroTypologie, ADomaineTraitement,
                                                   ATableauCoursDest, AOption);
  }
  Intf<IResultat> ModifierProprietesPlacementTableau(std::span<const uint32_t> ATableauCours, bool AFractionnable,
                                                     TypeMobiliteCours AMobilite,
                                                     TypeOptionOperationTableau) override {
    for (uint32_t c : ATableauCours) Proprietes.emplace_back(c, AFractionnable, AMobilite);
    return nullptr;
  }

 protected:
  bool PeutModifierLesCours() override { return Droit; }
};

// The first refusal of an array result; "" for a full success (no result).
std::string Echec(const Intf<IResultat>& r) { return r ? essai_services::MessageElement(r) : ""; }
V EnEchec(const Intf<IResultat>& r) {
  auto* t = dynamic_cast<TResultatOperationTableau*>(r.get());
  return t ? t->GetNumerosEnEchec() : V{};
}

using Journal = std::vector<std::pair<int32_t, uint32_t>>;
std::pair<int32_t, uint32_t> Entree(TO genre, uint32_t cours) { return {static_cast<int32_t>(genre), cours}; }

class CoursMatiereDuree : public essai_services::ServiceCoursSurBaseEssai<TServiceCoursEssai> {
 protected:
  void SetUp() override {
    ServiceCoursSurBaseEssai::SetUp();
    S = Service;
    Latin = Matiere("Latin");
    Prof = Ressource(G::Professeur, "P");
  }

  // A placed course on weeks 1 to 4 at day 0, place 10, two places long.
  uint32_t CoursDe(P parente = P::CoursSimple, E etat = E::Pose) {
    return CoursPlace(Place(0, 10), 2, essai::Semaines(1, 4), etat, parente);
  }
  // A parent with two children: {parent, child, child}.
  V Famille() {
    const uint32_t pere = CoursDe(P::CoursPere), f1 = CoursDe(P::CoursFils), f2 = CoursDe(P::CoursFils);
    Fils(pere, f1);
    Fils(pere, f2);
    return {pere, f1, f2};
  }
  // The course's professor busy with another course at the same place on
  // `semaines`.
  void Occuper(uint32_t c, TypeDomaine semaines) {
    Lier(c, Prof, Lu(c).DomaineCours);
    const uint32_t autre = CoursPlace(Lu(c).Place, Lu(c).Duree, semaines);
    Lier(autre, Prof, semaines);
  }
  TypeCours Lu(uint32_t c) {
    TypeCours r;
    cours->LireArticleExistant(c, r);
    return r;
  }
  Intf<IResultat> Matiere(const V& t, uint32_t m, TCardinalDynArray& dest,
                          TypeDomaine d = essai::Semaines(1, 4)) {
    TypeParametresDiagnostic diag{};
    return S->ModifierMatiereTableau(t, m, d, diag, dest, OOT_ContinuerSiErreur);
  }
  Intf<IResultat> Duree(const V& t, int32_t duree, bool parLeHaut, TCardinalDynArray& dest,
                        TypeDomaine d = essai::Semaines(1, 4)) {
    return S->ModifierDureeTableau(t, duree, parLeHaut, false, d, dest, OOT_ContinuerSiErreur);
  }
  using TBaseEssai::Matiere;

  TServiceCoursEssai* S = nullptr;
  uint32_t Latin = 0, Prof = 0;
};

// --- subject

// Each row: the course, the weeks treated, what the call answers and whether
// the course then teaches Latin; nothing is split where nothing is free.
TEST_F(CoursMatiereDuree, MatiereSeulementOuElleEstLibre) {
  struct Cas {
    const char* nom;
    std::function<uint32_t()> cours;
    TypeDomaine semaines;
    std::string refus;
    bool scinde;
  };
  const Cas cas[] = {
      {"placé, libre partout", [&] { return CoursDe(); }, essai::Semaines(1, 4), "", true},
      {"placé, occupé toutes les semaines",
       [&] {
         const uint32_t c = CoursDe();
         Occuper(c, essai::Semaines(1, 4));
         return c;
       },
       essai::Semaines(1, 4), kHorsDomaine, false},
      {"semaines du cours hors du domaine", [&] { return CoursDe(); }, essai::Semaines(10, 12), kHorsDomaine,
       false},
      {"mobile sans place: tout le cours",
       [&] {
         const uint32_t c = CoursDe(P::CoursSimple, E::APoser);
         ModifierCours(c, [&](TypeCours& r) {
           r.CoursMobile = true;
           r.Place = temps.GetNombrePlacesGrille();
         });
         return c;
       },
       essai::Semaines(1, 2), "", false},
      {"non placé", [&] { return CoursDe(P::CoursSimple, E::APoser); }, essai::Semaines(1, 2), "", true},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    const uint32_t c = k.cours();
    S->Scindes.clear();
    S->Compactes.clear();
    Entrees.clear();
    TCardinalDynArray dest;
    const Intf<IResultat> r = Matiere(V{c}, Latin, dest, k.semaines);
    EXPECT_EQ(Echec(r), k.refus);
    EXPECT_EQ(Lu(c).NumeroMatiere == Latin, k.refus.empty());
    EXPECT_EQ(S->Scindes, k.scinde ? V{c} : V{});
    EXPECT_EQ(dest, k.refus.empty() ? V{c} : V{});
    EXPECT_EQ(S->Compactes, k.refus.empty() ? V{c} : V{});
    EXPECT_EQ(Entrees, k.refus.empty() ? Journal{Entree(TO::TO_CoursMatiere, c)} : Journal{});
  }
}

// The split is asked on the weeks where the subject is free; the part inside
// takes it, and is answered (once, however many courses gave it).
TEST_F(CoursMatiereDuree, MatiereSurLaPartieLibre) {
  const uint32_t c = CoursDe(), dedans = CoursDe();
  Occuper(c, essai::Semaines(3, 4));
  S->PartieDedans = dedans;
  TCardinalDynArray dest;
  EXPECT_EQ(Echec(Matiere(V{c}, Latin, dest)), "");
  ASSERT_EQ(S->SemainesScindees.size(), 1u);
  EXPECT_EQ(S->SemainesScindees[0], essai::Semaines(1, 2));
  EXPECT_EQ(Lu(dedans).NumeroMatiere, Latin);
  EXPECT_NE(Lu(c).NumeroMatiere, Latin);
  EXPECT_EQ(dest, V{dedans});
  // Locked weeks are left out of the weeks treated.
  const uint32_t d = CoursDe();
  temps.SetDomaineVerrouillage(essai::Semaines(1, 2));
  S->PartieDedans = 0;
  S->SemainesScindees.clear();
  EXPECT_EQ(Echec(Matiere(V{d}, Latin, dest)), "");
  ASSERT_EQ(S->SemainesScindees.size(), 1u);
  EXPECT_EQ(S->SemainesScindees[0], essai::Semaines(3, 4));
  temps.SetDomaineVerrouillage(essai::Semaines(1, 4));
  const uint32_t e = CoursDe();
  EXPECT_EQ(Echec(Matiere(V{e}, Latin, dest)), kHorsDomaine);
}

TEST_F(CoursMatiereDuree, MatiereRefusee) {
  const uint32_t c = CoursDe(), protege = CoursDe();
  ModifierCours(protege, [](TypeCours& r) { r.Protection = TypeProtectionAcces::AccesProtege; });
  TCardinalDynArray dest;
  EXPECT_EQ(Echec(Matiere(V{protege}, Latin, dest)), kDroits);
  const std::string inexistant = Refus([&] { matieres->VerifierArticleExiste(0); });
  ASSERT_FALSE(inexistant.empty());
  EXPECT_EQ(Echec(Matiere(V{c}, 0, dest)), inexistant);
  S->Droit = false;
  EXPECT_EQ(Echec(Matiere(V{c}, Latin, dest)), kDroits);
  EXPECT_EQ(Lu(c).NumeroMatiere, matiere);
  EXPECT_EQ(Lu(protege).NumeroMatiere, matiere);
  EXPECT_TRUE(Entrees.empty());
}

// All the children of a parent in one call give it the subject; a failing
// child leaves it with its own. A parent asked itself sends each child
// through, and follows when they all took it.
TEST_F(CoursMatiereDuree, LePereSuitSesFils) {
  const struct {
    const char* nom;
    bool occupe;  // the second child busy on all its weeks
    bool pereDonne;
    bool pereChange;
  } cas[] = {
      {"tous les fils", false, false, true},
      {"un fils refusé", true, false, false},
      {"le père donné", false, true, true},
      {"le père donné, un fils refusé", true, true, false},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    const V f = Famille();
    if (k.occupe) Occuper(f[2], essai::Semaines(1, 4));
    TCardinalDynArray dest;
    const Intf<IResultat> r = Matiere(k.pereDonne ? V{f[0]} : V{f[1], f[2]}, Latin, dest);
    EXPECT_EQ(Echec(r), k.occupe ? kHorsDomaine : "");
    EXPECT_EQ(Lu(f[0]).NumeroMatiere == Latin, k.pereChange);
    // A refused parent's children are all left as they were.
    EXPECT_EQ(Lu(f[1]).NumeroMatiere == Latin, !(k.occupe && k.pereDonne));
    EXPECT_NE(Lu(f[2]).NumeroMatiere, Latin);
  }
  // One child of two given: the parent keeps its subject.
  const V f = Famille();
  TCardinalDynArray dest;
  EXPECT_EQ(Echec(Matiere(V{f[1]}, Latin, dest)), "");
  EXPECT_EQ(Lu(f[1]).NumeroMatiere, Latin);
  EXPECT_NE(Lu(f[0]).NumeroMatiere, Latin);
}

TEST_F(CoursMatiereDuree, MatierePereSeulementSurUnPere) {
  const V f = Famille();
  const uint32_t simple = CoursDe();
  Entrees.clear();
  EXPECT_EQ(Echec(S->ModifierMatiereTableauPere(V{simple, f[0], f[1]}, Latin, OOT_ContinuerSiErreur)), "");
  EXPECT_EQ(Lu(simple).NumeroMatiere, matiere);
  EXPECT_EQ(Lu(f[0]).NumeroMatiere, Latin);
  EXPECT_EQ(Lu(f[1]).NumeroMatiere, matiere);
  EXPECT_EQ(Entrees, (Journal{Entree(TO::TO_CoursMatiere, simple), Entree(TO::TO_CoursMatiere, f[0]),
                              Entree(TO::TO_CoursMatiere, f[1])}));
  // Every week locked, a missing subject, no right: refused, unchanged.
  const V g = Famille();
  temps.SetDomaineVerrouillage(essai::Semaines(1, 4));
  EXPECT_EQ(Echec(S->ModifierMatiereTableauPere(V{g[0]}, Latin, OOT_ContinuerSiErreur)), kHorsDomaine);
  temps.SetDomaineVerrouillage(TypeDomaine{});
  EXPECT_FALSE(Echec(S->ModifierMatiereTableauPere(V{g[0]}, 999, OOT_ContinuerSiErreur)).empty());
  S->Droit = false;
  EXPECT_EQ(Echec(S->ModifierMatiereTableauPere(V{g[0]}, Latin, OOT_ContinuerSiErreur)), kDroits);
  EXPECT_EQ(Lu(g[0]).NumeroMatiere, matiere);
}

// --- duration

// From the top the course keeps its end; from the bottom its start.
TEST_F(CoursMatiereDuree, DureeParLeHautGardeLaFin) {
  const struct {
    bool parLeHaut;
    int32_t duree;
    int32_t place;
  } cas[] = {{true, 3, Place(0, 9)}, {true, 1, Place(0, 11)}, {false, 3, Place(0, 10)}, {false, 1, Place(0, 10)}};
  for (const auto& k : cas) {
    SCOPED_TRACE(std::to_string(k.parLeHaut) + " " + std::to_string(k.duree));
    const uint32_t c = CoursDe();
    S->Compactes.clear();
    Entrees.clear();
    TCardinalDynArray dest;
    EXPECT_EQ(Echec(Duree(V{c}, k.duree, k.parLeHaut, dest)), "");
    EXPECT_EQ(Lu(c).Duree, k.duree);
    EXPECT_EQ(Lu(c).Place, k.place);
    EXPECT_EQ(Lu(c).Place + Lu(c).Duree == Place(0, 12), k.parLeHaut);
    EXPECT_EQ(S->Scindes, V{});
    EXPECT_EQ(S->Compactes, V{c});
    EXPECT_EQ(dest, V{c});
    EXPECT_EQ(Entrees, Journal{Entree(TO::TO_CoursDuree, c)});
  }
}

// Refusals: the failed course follows the input unchanged in the output.
TEST_F(CoursMatiereDuree, DureeRefusee) {
  const struct {
    const char* nom;
    int32_t duree;
    bool parLeHaut;
    TypeDomaine semaines;
    int32_t place;
    std::string refus;
  } cas[] = {
      {"durée 0", 0, false, essai::Semaines(1, 4), Place(0, 10), kHorsDomaine},
      {"durée négative", -2, false, essai::Semaines(1, 4), Place(0, 10), kHorsDomaine},
      {"semaines hors du cours", 3, false, essai::Semaines(8, 9), Place(0, 10), kHorsDomaine},
      {"plus de place vers la fin du jour", 3, false, essai::Semaines(1, 4), Place(0, 18), kHorsDomaine},
      {"plus de place vers le début du jour", 3, true, essai::Semaines(1, 4), Place(0, 0), kHorsDomaine},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    const uint32_t c = CoursPlace(k.place, 2, essai::Semaines(1, 4));
    const uint32_t suivant = CoursDe();
    TCardinalDynArray dest;
    const Intf<IResultat> r = Duree(V{c, suivant}, k.duree, k.parLeHaut, dest, k.semaines);
    EXPECT_EQ(Echec(r), k.refus);
    EXPECT_EQ(EnEchec(r), k.semaines == essai::Semaines(1, 4) ? V{c} : (V{c, suivant}));
    EXPECT_EQ(Lu(c).Duree, 2);
    EXPECT_EQ(Lu(c).Place, k.place);
    EXPECT_EQ(dest, (V{c, suivant}));
  }
  const uint32_t c = CoursDe();
  S->Droit = false;
  TCardinalDynArray dest;
  EXPECT_EQ(Echec(Duree(V{c}, 3, false, dest)), kDroits);
  EXPECT_EQ(Lu(c).Duree, 2);
}

// A course with weeks outside those treated is split; the part inside takes
// the duration and is answered as the compaction renumbered it.
TEST_F(CoursMatiereDuree, DureeSurLaPartieDansLesSemaines) {
  const uint32_t c = CoursDe(), dedans = CoursDe(), compacte = CoursDe();
  S->PartieDedans = dedans;
  S->Renumeros[dedans] = compacte;
  TCardinalDynArray dest;
  EXPECT_EQ(Echec(Duree(V{c}, 3, true, dest, essai::Semaines(2, 3))), "");
  EXPECT_EQ(S->Scindes, V{c});
  EXPECT_EQ(S->SemainesScindees, std::vector<TypeDomaine>{essai::Semaines(2, 3)});
  EXPECT_EQ(Lu(dedans).Duree, 3);
  EXPECT_EQ(Lu(dedans).Place, Place(0, 9));
  EXPECT_EQ(Lu(c).Duree, 2);
  EXPECT_EQ(S->Compactes, V{dedans});
  EXPECT_EQ(dest, V{compacte});
}

// A parent placed beyond the weeks treated cannot be split; within them,
// every child takes the duration.
TEST_F(CoursMatiereDuree, DureeDUnPere) {
  S->FractionnerReel = true;
  const V f = Famille();
  TCardinalDynArray dest;
  EXPECT_EQ(Echec(Duree(V{f[0]}, 3, false, dest, essai::Semaines(1, 2))), kContexte);
  for (uint32_t c : f) EXPECT_EQ(Lu(c).Duree, 2) << c;
  EXPECT_EQ(Echec(Duree(V{f[0]}, 3, true, dest)), "");
  EXPECT_EQ(Lu(f[1]).Duree, 3);
  EXPECT_EQ(Lu(f[2]).Duree, 3);
  EXPECT_EQ(Lu(f[1]).Place, Place(0, 9));
  EXPECT_EQ(dest, V{f[0]});
  // A child alone is split on the weeks treated, even when they are all of it.
  S->FractionnerReel = false;
  S->Scindes.clear();
  EXPECT_EQ(Echec(Duree(V{f[1]}, 1, false, dest)), "");
  EXPECT_EQ(S->Scindes, V{f[1]});
  EXPECT_EQ(Lu(f[1]).Duree, 1);
}

// --- curricula

class CoursCursus : public CoursMatiereDuree {
 protected:
  void SetUp() override {
    CoursMatiereDuree::SetUp();
    for (const char* nom : {"L1", "L2", "L3"}) {
      TypeCursus c;
      cursus->InitialiserArticle(c);
      c.Libelle = nom;
      c.Code = nom;
      Cursus.push_back(cursus->Creer(c));
    }
    TypeModule m;
    modules->InitialiserArticle(m);
    m.Libelle = "M";
    m.Code = "M";
    Module = modules->Creer(m);
  }
  uint32_t Lien(uint32_t c, uint32_t cu, uint32_t mo) {
    TypeRelationCoursCursus r;
    coursCursus->InitialiserArticle(r);
    r.NumeroCours = c;
    r.NumeroCursus = cu;
    r.NumeroModule = mo;
    return coursCursus->Creer(r);
  }
  // The (curriculum, module) links of the course, ordered.
  std::set<std::pair<uint32_t, uint32_t>> Liens(uint32_t c) {
    std::set<std::pair<uint32_t, uint32_t>> r;
    for (uint32_t l : coursCursus->GetRelationsDuCours(c))
      r.emplace(coursCursus->Donnees(l)->NumeroCursus, coursCursus->Donnees(l)->NumeroModule);
    return r;
  }

  V Cursus;
  uint32_t Module = 0;
};

// Removals first (a missing link ignored), then additions (an existing one
// not made twice); the course is journalled.
TEST_F(CoursCursus, ModifierCursusSansDoublonNiAbsent) {
  const uint32_t c = CoursDe();
  Lien(c, Cursus[0], 0);
  Lien(c, Cursus[1], Module);
  S->ModifierCursus(c, V{Cursus[0], Cursus[2]}, V{0, Module}, V{Cursus[1], Cursus[2]}, V{Module, 0});
  EXPECT_EQ(Liens(c), (std::set<std::pair<uint32_t, uint32_t>>{{Cursus[0], 0}, {Cursus[2], Module}}));
  EXPECT_EQ(coursCursus->GetRelationsDuCours(c).size(), 2u);
  EXPECT_EQ(Entrees, Journal{Entree(TO::TO_CoursCursusAssocies, c)});
}

// A refused course is left whole as it was; the others of the array go on.
TEST_F(CoursCursus, UneTransactionParCours) {
  const uint32_t a = CoursDe(), b = CoursDe();
  Lien(a, Cursus[0], 0);
  Lien(b, Cursus[0], 0);
  // The second addition names no curriculum: the removal of the first
  // link is undone with it.
  Intf<IResultat> r =
      S->ModifierCursusTableau(V{a, b}, V{Cursus[1], 999}, V{0, 0}, V{Cursus[0]}, V{0}, OOT_ContinuerSiErreur);
  EXPECT_EQ(EnEchec(r), (V{a, b}));
  EXPECT_EQ(Liens(a), (std::set<std::pair<uint32_t, uint32_t>>{{Cursus[0], 0}}));
  r = S->ModifierCursusTableau(V{a, b}, V{Cursus[1]}, V{0}, V{Cursus[0]}, V{0}, OOT_ContinuerSiErreur);
  EXPECT_EQ(Echec(r), "");
  EXPECT_EQ(Liens(a), (std::set<std::pair<uint32_t, uint32_t>>{{Cursus[1], 0}}));
  EXPECT_EQ(Liens(b), (std::set<std::pair<uint32_t, uint32_t>>{{Cursus[1], 0}}));

  // Without the right, every week locked, or modules not paired with the
  // curricula: refused, nothing changed.
  const uint32_t c = CoursDe();
  Lien(c, Cursus[0], 0);
  const auto avant = Liens(c);
  S->Droit = false;
  EXPECT_EQ(Refus([&] { S->ModifierCursus(c, V{Cursus[1]}, V{0}, V{Cursus[0]}, V{0}); }), kDroits);
  EXPECT_EQ(Refus([&] { S->AffecterCursus(c, Cursus[1], 0); }), kDroits);
  S->Droit = true;
  EXPECT_EQ(Refus([&] { S->ModifierCursus(c, V{Cursus[1]}, V{}, V{}, V{}); }), kContexte);
  temps.SetDomaineVerrouillage(essai::Semaines(1, 4));
  EXPECT_EQ(Refus([&] { S->ModifierCursus(c, V{Cursus[1]}, V{0}, V{Cursus[0]}, V{0}); }), kHorsDomaine);
  EXPECT_EQ(Refus([&] { S->AffecterCursus(c, Cursus[1], 0); }), kHorsDomaine);
  EXPECT_EQ(Liens(c), avant);
  temps.SetDomaineVerrouillage(TypeDomaine{});
  S->AffecterCursus(c, Cursus[2], Module);
  EXPECT_EQ(Liens(c), (std::set<std::pair<uint32_t, uint32_t>>{{Cursus[0], 0}, {Cursus[2], Module}}));
}

// --- course models

class ModeleCours : public CoursMatiereDuree {
 protected:
  void SetUp() override {
    CoursMatiereDuree::SetUp();
    Familles = &essai_traitements::InscrireEnregistreur<IServiceFamille>(Liste, Gardes);
    Familles->Comportements["AjouterSousFamilleAElement"] = [this](const essai_traitements::TAppel& a) {
      SousFamillesAjoutees.emplace_back(a.Valeur<uint32_t>("ANumeroSousFamille"),
                                        a.Valeur<uint32_t>("ANumeroArticle"));
    };
    for (auto [n, d] : {std::pair{1, 2}, std::pair{1, 3}, std::pair{2, 3}}) {
      TypePonderation p;
      ponderations->InitialiserArticle(p);
      p.Numerateur = n;
      p.Denominateur = d;
      Ponderations.push_back(ponderations->Creer(p));
    }
    TypeTypologieCours t;
    typologies->InitialiserArticle(t);
    t.Nom = "TP";
    Typologie = typologies->Creer(t);
    SiteNord = Site("Nord");
  }
  // A model of every setting different from a new course's.
  uint32_t Modele(const std::function<void(TypeModeleCours&)>& changer = {}) {
    TypeModeleCours m;
    modeles->InitialiserArticle(m);
    m.Nom = "Modèle " + std::to_string(++NombreModeles);
    m.Duree = 3;
    m.NumeroTypologie = Typologie;
    m.NumeroPonderationAvantApport = Ponderations[0];
    m.NumeroPonderationApresApport = Ponderations[1];
    m.NumeroSite = SiteNord;
    m.Effectif = 25;
    m.Memo = "du modèle";
    m.RespectDesPauses = true;
    m.PresenceObligatoire = true;
    m.StatutExportationCarnelis = TypeStatusExportationCarnelis::SCR_NonExporte;
    if (changer) changer(m);
    return modeles->Creer(m);
  }
  void Appliquer(uint32_t c, uint32_t m, bool type = true, bool proprietes = true, bool duree = true) {
    S->AppliquerModeleCours(c, m, essai::Semaines(1, 4), type, proprietes, duree);
  }
  // The course's availabilities of that genre as (first place, last place, weeks).
  std::set<std::tuple<int32_t, int32_t, uint64_t>> Dispos(uint32_t c, GD genre) {
    std::set<std::tuple<int32_t, int32_t, uint64_t>> r;
    for (uint32_t n : disponibilites->GetNumerosArticles()) {
      const TypeDisponibiliteCours& d = *disponibilites->Donnees(n);
      if (d.NumeroCours == c && d.Genre == genre) r.emplace(d.PlaceDebut, d.PlaceFin, d.DomaineDisponibilite.Masque());
    }
    return r;
  }
  std::set<std::pair<TypeGenreAdministre, uint32_t>> Protections(uint32_t c) {
    std::set<std::pair<TypeGenreAdministre, uint32_t>> r;
    for (uint32_t p : protectionsCours->GetProtectionsDeCours(c))
      r.emplace(protectionsCours->Donnees(p)->Administre.Genre, protectionsCours->Donnees(p)->Administre.NumeroAdministre);
    return r;
  }

  // The connected user's copy in that group.
  void ModifierCopie(uint32_t groupe) {
    TypeCopieUtilisateur u;
    copies->LireArticleExistant(copie, u);
    u.NoCopieGroupe = groupe;
    copies->Modifier(copie, u);
  }

  essai_traitements::TServiceEnregistreur* Familles = nullptr;
  std::vector<std::pair<uint32_t, uint32_t>> SousFamillesAjoutees;
  V Ponderations;
  uint32_t Typologie = 0, SiteNord = 0;
  int NombreModeles = 0;
};

// Every setting of the model reaches a simple course; the T2 weighting takes
// the model's before-contribution weighting.
TEST_F(ModeleCours, ReglagesDuModeleSurUnCoursSimple) {
  const uint32_t c = CoursDe();
  Appliquer(c, Modele());
  const TypeCours r = Lu(c);
  EXPECT_EQ(r.Duree, 3);
  EXPECT_EQ(r.NumeroTypologie, Typologie);
  EXPECT_EQ(r.NumeroPonderationAvantApport, Ponderations[0]);
  EXPECT_EQ(r.NumeroPonderationApresApport, Ponderations[1]);
  EXPECT_EQ(r.NumeroPonderationT2, Ponderations[0]);
  EXPECT_EQ(r.EffectifCours, 25u);
  EXPECT_EQ(r.Memo, "du modèle");
  EXPECT_TRUE(r.RespecterPauses);
  EXPECT_TRUE(r.AppelOblig);
  EXPECT_EQ(r.StatusExportationCarnelis, TypeStatusExportationCarnelis::SCR_NonExporte);
  EXPECT_TRUE(S->Proprietes.empty());  // neither mobile nor split
  // The compaction waits for the end and runs once on the course.
  EXPECT_EQ(S->Compactes, V{c});

  // What was not asked is left.
  const uint32_t d = CoursDe();
  Appliquer(d, Modele(), false, false, false);
  EXPECT_EQ(Lu(d).Duree, 2);
  EXPECT_NE(Lu(d).NumeroTypologie, Typologie);
  EXPECT_EQ(Lu(d).NumeroPonderationT2, Ponderations[0]);
}

// The model's mobility and splitting become the course's placement
// properties, on every course of the family that is not a child.
TEST_F(ModeleCours, MobiliteDuModele) {
  using F = TypeGenreFractionnement;
  using M = TypeMobiliteCours;
  const struct {
    bool mobile;
    F fractionnement;
    bool appele;
    bool fractionnable;
    M mobilite;
  } cas[] = {
      {true, F::Superposable, true, true, M::Cumulable},   {true, F::NonFractionnable, true, false, M::Mobile},
      {false, F::Superposable, true, true, M::Mobile},     {false, F::SansSuperposition, true, true, M::Determine},
      {false, F::NonFractionnable, false, false, M::Determine},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(std::to_string(k.mobile) + " " + std::to_string(static_cast<int>(k.fractionnement)));
    const V f = Famille();
    S->Proprietes.clear();
    Appliquer(f[1], Modele([&](TypeModeleCours& m) {
                m.CoursMobile = k.mobile;
                m.Fractionnement = k.fractionnement;
              }));
    using T = std::tuple<uint32_t, bool, M>;
    const std::vector<T> attendues = k.appele ? std::vector<T>{T{f[0], k.fractionnable, k.mobilite}} : std::vector<T>{};
    EXPECT_EQ(S->Proprietes, attendues);
  }
}

// The site only with active site parameters.
TEST_F(ModeleCours, SiteSeulementAvecLesSitesActifs) {
  for (bool actif : {false, true}) {
    SCOPED_TRACE(actif);
    parametresSite.SetGenreActivation(actif ? TypeGenreActivation::SurPauses : TypeGenreActivation::Aucune);
    ASSERT_EQ(parametresSite.EstActive(), actif);
    const uint32_t c = CoursDe();
    Appliquer(c, Modele());
    EXPECT_EQ(Lu(c).NumeroSite == SiteNord, actif);
  }
}

// The whole family takes the model: each child and the parent; the default
// places become one-place availabilities on all weeks of each; the
// sub-families go to the course asked; the breaks to the parent.
TEST_F(ModeleCours, FamilleDisponibilitesEtSousFamilles) {
  const V f = Famille();
  const uint32_t seul = CoursDe();
  TypeFamille fam;
  familles->InitialiserArticle(fam);
  fam.Nom = "Rubriques";
  const uint32_t numeroFamille = familles->Creer(fam);
  TypeSousFamille sf{0, numeroFamille, "R1"};
  const uint32_t sousFamille = sousFamilles->Creer(sf);
  const uint32_t m = Modele([](TypeModeleCours& r) {
    r.IndispoParDefaut = {Place(1, 3), Place(2, 4)};
    r.VoeuParDefaut = {Place(3, 5)};
  });
  TypeRelationModeleCoursFamille lien{0, m, sousFamille};
  modelesFamilles->Creer(lien);
  Appliquer(f[2], m);
  const uint64_t toutes = DomainePlein.Masque();
  for (uint32_t c : f) {
    SCOPED_TRACE(c);
    EXPECT_EQ(Dispos(c, GD::GRDisponibilite),
              (std::set<std::tuple<int32_t, int32_t, uint64_t>>{{Place(1, 3), Place(1, 3), toutes},
                                                                  {Place(2, 4), Place(2, 4), toutes}}));
    EXPECT_EQ(Dispos(c, GD::GRVoeu),
              (std::set<std::tuple<int32_t, int32_t, uint64_t>>{{Place(3, 5), Place(3, 5), toutes}}));
    EXPECT_EQ(Lu(c).Duree, 3);
    EXPECT_EQ(Lu(c).Memo, "du modèle");
  }
  EXPECT_TRUE(Lu(f[0]).RespecterPauses);
  EXPECT_TRUE(Dispos(seul, GD::GRDisponibilite).empty());
  EXPECT_EQ(SousFamillesAjoutees, (std::vector<std::pair<uint32_t, uint32_t>>{{sousFamille, f[2]}}));
}

// A protected model protects each course that is not a child: for the
// user's group when limited to it, else for each party of the model.
TEST_F(ModeleCours, ProtectionDuModele) {
  const uint32_t groupe = Groupe("Profs", 7);
  ModifierCopie(groupe);
  const uint32_t autre = Copie("Autre", 8);
  using A = TypeGenreAdministre;
  using Ens = std::set<std::pair<A, uint32_t>>;
  const struct {
    const char* nom;
    TypeProtectionAcces acces;
    bool limite;
    Ens attendues;
  } cas[] = {
      {"libre", TypeProtectionAcces::AccesLibre, true, {}},
      {"limité au groupe de l'utilisateur", TypeProtectionAcces::AccesProtege, true, {{A::Grp, groupe}}},
      {"les parties du modèle", TypeProtectionAcces::AccesProtege, false, {{A::User, autre}, {A::Grp, groupe}}},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    const V f = Famille();
    ModifierCours(f[0], [&](TypeCours& r) { r.Proprietaire = copie; });
    const uint32_t m = Modele([&](TypeModeleCours& r) {
      r.ProtectionCours = k.acces;
      r.AccesLimiteUtilProfil = k.limite;
    });
    for (const auto& [genre, numero] : Ens{{A::User, autre}, {A::Grp, groupe}}) {
      TypeProtectionModeleCours p;
      p.NumeroModeleCours = m;
      p.Administre = {genre, numero};
      protectionsModeles->Creer(p);
    }
    Appliquer(f[1], m);
    EXPECT_EQ(Protections(f[0]), k.attendues);
    EXPECT_TRUE(Protections(f[1]).empty());
    const bool protege = k.acces == TypeProtectionAcces::AccesProtege;
    for (uint32_t c : f) {
      EXPECT_EQ(Lu(c).Protection == TypeProtectionAcces::AccesProtege, protege) << c;
      if (protege) EXPECT_EQ(Lu(c).Proprietaire, copie) << c;
    }
  }
}

// A step that fails undoes the whole application and is raised: here the
// user may not set the model's typology, after the duration was changed.
TEST_F(ModeleCours, UnEchecAnnuleToutEtEstLeve) {
  const uint32_t c = CoursDe();
  const TypeCours avant = Lu(c);
  S->TypologieInterdite = true;
  EXPECT_EQ(Refus([&] { Appliquer(c, Modele()); }), kDroits);
  const TypeCours apres = Lu(c);
  EXPECT_EQ(apres.Duree, avant.Duree);
  EXPECT_EQ(apres.NumeroPonderationT2, avant.NumeroPonderationT2);
  EXPECT_EQ(apres.Memo, avant.Memo);
  // Without the type, the rest goes through.
  Appliquer(c, Modele(), false);
  EXPECT_EQ(Lu(c).Duree, 3);
  // Without the right to change courses, the first step refuses.
  const uint32_t d = CoursDe();
  S->Droit = false;
  EXPECT_EQ(Refus([&] { Appliquer(d, Modele(), false); }), kDroits);
  EXPECT_EQ(Lu(d).Duree, 2);
  EXPECT_EQ(Lu(d).Memo, "");
}

}  // namespace kc::essai_cours_matiere_duree
