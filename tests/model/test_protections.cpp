/*
 * Checks the protections that tie a user or a group to a course, a course model or a resource, and
 * the check that tells whether a set of courses can be merged. The protection tests share a
 * fixture with one group and one user. The merge check is driven by a table: each case builds its
 * courses in a base of its own, and one loop runs the check and compares the returned family, the
 * problems found and the set of courses afterwards. A last test fixes the numeric value of problem
 * sets.
 */
#include "model/Protections.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/model/BaseEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_protections {

using namespace kc;

namespace {

using VN = std::vector<uint32_t>;
using GA = TypeGenreAdministre;
using P = TypeProblemeFusionCours;
using PS = TypeProblemesFusionCours;
using EC = TypeEtatCours;
using PC = TypeParenteCours;
using ::essai::Domaine;
using ::essai::Semaines;

struct Protections : ::testing::Test, essai::TBaseEssai {
  uint32_t profs = 0, dupont = 0;
  Protections() {
    // The group comes first because its number is needed to create the user inside it.
    profs = Groupe("Professeurs");
    dupont = Copie("Dupont", 5, profs);
  }
};

TEST_F(Protections, ProtectionsDeCours) {
  const uint32_t k = Cours(), autre = Cours();
  const uint32_t pDupont = Protection(k, GA::User, dupont);
  const uint32_t pProfs = Protection(k, GA::Grp, profs);
  const uint32_t pCopie = Protection(k, GA::User, copie);
  const uint32_t pAutre = Protection(autre, GA::User, dupont);
  EXPECT_THROW(Protection(k, GA::User, dupont), EExceptionCreationImpossible);
  // The genre is checked as well as the number: 3 is refused even though dupont exists, just as
  // number 999 is refused for a valid genre.
  EXPECT_THROW(Protection(k, static_cast<GA>(3), dupont), EExceptionReferencementInvalide);
  EXPECT_THROW(Protection(k, GA::Grp, 999), EExceptionReferencementInvalide);
  EXPECT_THROW(Protection(999, GA::Grp, profs), EExceptionReferencementInvalide);
  EXPECT_THROW(copies->SupprimerArticle(dupont), EExceptionReferencementArticleSurSuppression);
  EXPECT_THROW(cours->SupprimerArticle(k), EExceptionReferencementArticleSurSuppression);
  auto& t = *protectionsCours;
  EXPECT_EQ(t.GetProtectionsDeCours(k), (VN{pProfs, pDupont, pCopie}));  // by genre
  EXPECT_EQ(t.GetProtectionsDeCoursSelonGenre(k, GA::User), (VN{pDupont, pCopie}));
  EXPECT_EQ(t.GetProtectionsDeAdministre({GA::User, dupont}), (VN{pDupont, pAutre}));
  // Answers the users' own numbers in ascending order, not the protections'. min and max spare the
  // test from assuming which of the two was created first.
  EXPECT_EQ(t.GetUtilisateursDeCours(k), (VN{std::min(copie, dupont), std::max(copie, dupont)}));
  EXPECT_EQ(t.GetGroupesDeCours(k), VN{profs});
  EXPECT_EQ(t.GetGroupesDeCours(autre), VN{});
}

TEST_F(Protections, ProtectionsDeModelesEtDeRessources) {
  TypeModeleCours m;
  modeles->InitialiserArticle(m);
  m.Nom = "TD";
  const uint32_t modele = modeles->Creer(m);
  TypeProtectionModeleCours pm{0, modele, {GA::Grp, profs}};
  const uint32_t protection = protectionsModeles->Creer(pm);
  TypeProtectionModeleCours doublon{0, modele, {GA::Grp, profs}};
  EXPECT_THROW(protectionsModeles->Creer(doublon), EExceptionCreationImpossible);
  EXPECT_EQ(protectionsModeles->GetProtection(modele, {GA::Grp, profs}), protection);
  // A number means nothing without its genre: the group's number asked for as a user finds no
  // protection.
  EXPECT_EQ(protectionsModeles->GetProtection(modele, {GA::User, profs}), 0u);
  EXPECT_EQ(protectionsModeles->GetProtectionsDeModele(modele), VN{protection});
  EXPECT_THROW(modeles->SupprimerArticle(modele), EExceptionReferencementArticleSurSuppression);

  const uint32_t salle = Ressource(TypeGenreRessource::Salle, "B12");
  TypeProtectionRessource pr{0, TypeGenreRessource::Salle, salle, {GA::User, dupont}};
  const uint32_t pSalle = protectionsRessources->Creer(pr);
  TypeProtectionRessource doublonR{0, TypeGenreRessource::Salle, salle, {GA::User, dupont}};
  EXPECT_THROW(protectionsRessources->Creer(doublonR), EExceptionCreationImpossible);
  // Same resource and user as the stored protection, but the genre is out of range, and the
  // refusal is one of reference, not of duplicate.
  TypeProtectionRessource horsGenre{0, TypeGenreRessource::Salle, salle, {static_cast<GA>(2), dupont}};
  EXPECT_THROW(protectionsRessources->Creer(horsGenre), EExceptionReferencementInvalide);
  EXPECT_EQ(protectionsRessources->GetProtectionsDeAdministre({GA::User, dupont}), VN{pSalle});
  EXPECT_EQ(protectionsRessources->GetProtectionsDeAdministre({GA::Grp, dupont}), VN{});
}

// --- the merge check

// A case builds its courses in a fresh base and answers the set to check.
struct CasFusion {
  const char* nom;
  // Returns the courses to submit. famille receives the number the check should return, and stays
  // 0 when no family is expected. examines receives the set expected after the check, which may
  // differ from the one submitted; left empty, it is not compared.
  std::function<VN(essai::TBaseEssai&, uint32_t& famille, VN& examines)> preparer;
  // The exact set of problems: a case without any expects pfc_Aucun as a member, not an empty set.
  PS attendu;
};

// The same place, length and state for each course, so that cases differ by their weeks and by
// what they change afterwards.
uint32_t Simple(essai::TBaseEssai& b, TypeDomaine semaines) {
  return b.CoursPlace(10, 2, semaines, EC::Pose, PC::CoursSimple);
}

const CasFusion kCasFusion[] = {
    {"deux cours identiques sur des semaines disjointes",
     [](auto& b, uint32_t&, VN& e) { return e = {Simple(b, Semaines(1, 2)), Simple(b, Semaines(3, 4))}; },
     {P::pfc_Aucun}},
    {"un seul cours", [](auto& b, uint32_t&, VN& e) { return e = {Simple(b, Semaines(1, 2))}; },
     {P::pfc_CoursInvalides}},
    {"aucun cours", [](auto&, uint32_t&, VN&) { return VN{999}; }, {P::pfc_CoursInvalides}},
    {"un père seul et ses deux fils",
     [](auto& b, uint32_t& famille, VN& e) {
       // The father alone is submitted, but the check is expected to replace him by his two sons
       // in the set and to return his number as the family. With no simple course among them, that
       // is the problem reported.
       famille = b.CoursPlace(10, 2, Semaines(1, 4), EC::Pose, PC::CoursPere);
       const uint32_t f1 = b.CoursPlace(10, 2, Semaines(1, 2), EC::Pose, PC::CoursFils);
       const uint32_t f2 = b.CoursPlace(10, 2, Semaines(3, 4), EC::Pose, PC::CoursFils);
       b.Fils(famille, f1);
       b.Fils(famille, f2);
       e = {f1, f2};
       return VN{famille};
     },
     {P::pfc_AucunCoursSimple}},
    {"deux familles",
     [](auto& b, uint32_t& famille, VN& e) {
       const uint32_t p1 = b.CoursPlace(10, 2, Semaines(1, 2), EC::Pose, PC::CoursPere);
       const uint32_t p2 = b.CoursPlace(10, 2, Semaines(3, 4), EC::Pose, PC::CoursPere);
       const uint32_t f1 = b.CoursPlace(10, 2, Semaines(1, 2), EC::Pose, PC::CoursFils);
       const uint32_t f2 = b.CoursPlace(10, 2, Semaines(3, 4), EC::Pose, PC::CoursFils);
       b.Fils(p1, f1);
       b.Fils(p2, f2);
       famille = p1;
       // The simple course keeps pfc_AucunCoursSimple out of the result, leaving the mixed
       // families as the one problem. The family returned is that of the first son.
       return e = {f1, f2, Simple(b, Semaines(5, 6))};
     },
     {P::pfc_FamillesDifferentes}},
    {"mobilité différente",
     [](auto& b, uint32_t&, VN& e) {
       e = {Simple(b, Semaines(1, 2)), Simple(b, Semaines(3, 4))};
       b.ModifierCours(e[1], [](TypeCours& c) { c.CoursMobile = true; });
       return e;
     },
     {P::pfc_MobiliteFractionnement}},
    {"semaines qui se chevauchent",
     [](auto& b, uint32_t&, VN& e) { return e = {Simple(b, Semaines(1, 3)), Simple(b, Semaines(3, 4))}; },
     {P::pfc_SemainesSeChevauchent}},
    {"semaines qui se chevauchent, superposables",
     [](auto& b, uint32_t&, VN& e) {
       e = {Simple(b, Semaines(1, 3)), Simple(b, Semaines(3, 4))};
       // Week 3 is still shared, as in the case before, but with both courses superposable it is
       // no longer a problem.
       for (uint32_t k : e)
         b.ModifierCours(k, [](TypeCours& c) { c.Fractionnement = TypeGenreFractionnement::Superposable; });
       return e;
     },
     {P::pfc_Aucun}},
    {"semaines potentielles trop courtes",
     [](auto& b, uint32_t&, VN& e) {
       e = {Simple(b, Domaine({1})), Simple(b, Domaine({3}))};
       // Both courses are made mobile, so mobility does not differ, and their placed weeks 1 and 3
       // do not overlap. They ask for 2 + 2 = 4 weeks, while their potential weeks together are 1
       // to 3.
       b.ModifierCours(e[0], [](TypeCours& c) {
         c.CoursMobile = true;
         c.DomainePotentiel = Semaines(1, 3);
         c.NombreSemaines = 2;
       });
       b.ModifierCours(e[1], [](TypeCours& c) {
         c.CoursMobile = true;
         c.DomainePotentiel = Domaine({3});
         c.NombreSemaines = 2;
       });
       return e;
     },
     {P::pfc_SemainesPotentiellesInsuffisantes}},
    {"regroupement différent",
     [](auto& b, uint32_t&, VN& e) {
       e = {Simple(b, Semaines(1, 2)), Simple(b, Semaines(3, 4))};
       TypeRegroupementCours r{0, "Amphis"};
       const uint32_t regroupement = b.regroupements->Creer(r);
       b.ModifierCours(e[0], [&](TypeCours& c) { c.NumeroRegroupement = regroupement; });
       return e;
     },
     {P::pfc_Regroupement}},
    {"propriétaire différent",
     [](auto& b, uint32_t&, VN& e) {
       e = {Simple(b, Semaines(1, 2)), Simple(b, Semaines(3, 4))};
       const uint32_t autre = b.Copie("Autre");
       b.ModifierCours(e[1], [&](TypeCours& c) { c.Proprietaire = autre; });
       return e;
     },
     {P::pfc_Proprietaire}},
    {"protection différente",
     [](auto& b, uint32_t&, VN& e) {
       e = {Simple(b, Semaines(1, 2)), Simple(b, Semaines(3, 4))};
       b.ModifierCours(e[1], [](TypeCours& c) { c.Protection = TypeProtectionAcces::AccesProtege; });
       return e;
     },
     {P::pfc_Protection}},
    {"utilisateurs protecteurs différents",
     [](auto& b, uint32_t&, VN& e) {
       e = {Simple(b, Semaines(1, 2)), Simple(b, Semaines(3, 4))};
       // The courses' own Protection field stays equal; a protecting user on one side is enough to
       // raise the same problem.
       b.Protection(e[1], GA::User, b.copie);
       return e;
     },
     {P::pfc_Protection}},
    {"groupes protecteurs différents",
     [](auto& b, uint32_t&, VN& e) {
       e = {Simple(b, Semaines(1, 2)), Simple(b, Semaines(3, 4))};
       b.Protection(e[0], GA::Grp, b.Groupe("Scolarité"));
       return e;
     },
     {P::pfc_Protection}},
    {"mêmes protecteurs",
     [](auto& b, uint32_t&, VN& e) {
       e = {Simple(b, Semaines(1, 2)), Simple(b, Semaines(3, 4))};
       // What counts is whether the protectors differ, not whether there are some: the same user
       // on both courses raises nothing.
       for (uint32_t k : e) b.Protection(k, GA::User, b.copie);
       return e;
     },
     {P::pfc_Aucun}},
    {"export différent",
     [](auto& b, uint32_t&, VN& e) {
       e = {Simple(b, Semaines(1, 2)), Simple(b, Semaines(3, 4))};
       b.ModifierCours(e[1], [](TypeCours& c) {
         c.StatusExportationCarnelis = TypeStatusExportationCarnelis::SCR_NonExporte;
       });
       return e;
     },
     {P::pfc_StatusExportation}},
    {"voeux différents",
     [](auto& b, uint32_t&, VN& e) {
       e = {Simple(b, Semaines(1, 2)), Simple(b, Semaines(3, 4))};
       TypeDisponibiliteCours d;
       b.disponibilites->InitialiserArticle(d);
       d.NumeroCours = e[1];
       d.PlaceDebut = 0;
       d.PlaceFin = 3;
       d.DomaineDisponibilite = DomainePlein;
       b.disponibilites->Creer(d);
       return e;
     },
     {P::pfc_VoeuxIndispo}},
    {"un cours avec un oral",
     [](auto& b, uint32_t&, VN& e) {
       e = {Simple(b, Semaines(1, 2)), Simple(b, Semaines(3, 4))};
       TypeOral o;
       o.NumeroCours = e[1];
       b.oraux->Creer(o);
       return e;
     },
     {P::pfc_Oraux}},
    {"un cours local",
     [](auto& b, uint32_t&, VN& e) {
       e = {Simple(b, Semaines(1, 2)), Simple(b, Semaines(3, 4)), Simple(b, Semaines(5, 6))};
       // Two valid courses remain beside the local one, yet the whole set is refused, and the
       // local course is not taken out of it.
       b.ModifierCours(e[2], [](TypeCours& c) { c.Persistance = TypePersistance::epLocale; });
       return e;
     },
     {P::pfc_CoursInvalides}},
    {"plusieurs problèmes",
     [](auto& b, uint32_t&, VN& e) {
       // Week 3 is shared and one course is mobile: the check goes on after a first problem and
       // reports both.
       e = {Simple(b, Semaines(1, 3)), Simple(b, Semaines(3, 4))};
       b.ModifierCours(e[1], [](TypeCours& c) { c.CoursMobile = true; });
       return e;
     },
     {P::pfc_MobiliteFractionnement, P::pfc_SemainesSeChevauchent}},
};

TEST(FusionCours, ParCas) {
  for (const CasFusion& c : kCasFusion) {
    SCOPED_TRACE(c.nom);
    // A new base for each case, so that courses and protections of one case cannot weigh on the
    // next.
    essai::TBaseEssai b;
    uint32_t famille = 0;
    VN examines;
    TypeEnsembleCardinal ensemble;
    ensemble.AddNotSorted(c.preparer(b, famille, examines));
    // Starts with a problem already in it, to show that the check replaces the content and does
    // not just add to it.
    PS problemes{P::pfc_Oraux};
    EXPECT_EQ(b.requetesFusion->VerifierFusionCours(ensemble, problemes), famille);
    EXPECT_EQ(problemes, c.attendu);
    // Empty in the case of the absent course 999 alone; elsewhere the set is compared item by
    // item, in order.
    if (!examines.empty()) {
      EXPECT_EQ(ensemble.Items(), examines);
    }
  }
}

TEST(FusionCours, ValeursDesBits) {
  // The absence of problems has a bit of its own, so it gives 1 and not 0. The other sums combine
  // one bit per problem: 2 + 16 = 18 and 256 + 4096 = 4352.
  EXPECT_EQ(ValeurProblemesFusionCours(PS{P::pfc_Aucun}), 1);
  EXPECT_EQ(ValeurProblemesFusionCours(PS{P::pfc_AucunCoursSimple, P::pfc_SemainesSeChevauchent}), 2 + 16);
  EXPECT_EQ(ValeurProblemesFusionCours(PS{P::pfc_Protection, P::pfc_CoursInvalides}), 256 + 4096);
}

}  // namespace

}  // namespace essai_model_protections
