// Compaction, merging and splitting of courses and the placement properties
// through the course service, on the model's test base with real
// transactions: the merges of identical children and the dissolution of a
// parent left with one child, the records a merge moves, a merge undone when
// it fails midway, the families' Compactabilite, the splits of a simple
// course and of a child with their refusals, and the changes of mobility and
// fractionability.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/base/Exception.h"
#include "model/Absences.h"
#include "model/BaseXiKC.h"
#include "model/Cursus.h"
#include "model/DemandesReservation.h"
#include "model/Familles.h"
#include "model/RelationsCours.h"
#include "model/RelationsDemandesReservation.h"
#include "model/services/Famille_idl.h"
#include "model/ParametresTemps.h"
#include "placement/BatchCours.h"
#include "placement/ResultatOperationTableau.h"
#include "placement/SupRelationParenteCours.h"
#include "services/ServiceCours.h"
#include "tests/model/BaseEssai.h"
#include "tests/model/BaseTransEssai.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "tests/services/ServiceBaseEssai.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_fractions_cours {

using essai_services::Refus;
using V = std::vector<uint32_t>;
using G = TypeGenreRessource;
using P = TypeParenteCours;
using E = TypeEtatCours;
using F = TypeGenreFractionnement;
using GC = TypeGenreCompactabilite;

// How a refusal reaches the caller differs between these texts: the first is the message of a
// returned IResultat, the second is the text of a raised exception, and the third is the message
// of the per-element result built by the table operations. ScissionsRefusees relies on the first
// two being told apart.
const std::string kNonFractionnable = "Le cours n'est pas fractionnable avec les paramètres passés";
const std::string kHorsDomaine = "La modification demandée est inefficace sur le domaine";
const std::string kAvecErreur = "Erreur sur traitement comptabilisée dans les Echecs";

// Both ends are included: S(11, 16) counts 6 weeks, and S(1, 3) + S(4, 6) equals S(1, 6).
TypeDomaine S(int de, int a) { return essai::Semaines(de, a); }

// The course service with the merge and splitting routines reachable, the
// right to change courses in the test's hands, and the deletion of a course
// able to fail.
class TServiceFractionsEssai : public TServiceCours {
 public:
  using TServiceCours::TServiceCours;
  using TServiceCours::CreerFilsDepuisModele;
  using TServiceCours::FusionnerCours;
  using TServiceCours::RecalculerCoursPere;
  using TServiceCours::TesterFractionnable;

  // The answer of PeutModifierLesCours. A test sets it to false to reach the "Droits insuffisants"
  // refusals without changing any user or profile record.
  bool Droit = true;
  bool SuppressionLeve = false;
  V Compactes;  // the courses passed to CompacterCours

  // Throws before the base deletion is entered, so the course record is still there when the
  // exception reaches the merge that asked for the deletion.
  void SupprimerCoursDefinitivement(uint32_t ANumeroCours, bool AFlag) override {
    if (SuppressionLeve) throw Exception("Suppression refusée");
    TServiceCours::SupprimerCoursDefinitivement(ANumeroCours, AFlag);
  }
  void CompacterCours(uint32_t ANumeroCours, uint32_t& ANumeroResultat,
                      std::map<uint32_t, uint32_t>* ACorrespondances = nullptr) override {
    // Recorded before the base call, so a compaction that throws or merges nothing is still listed
    // in Compactes.
    Compactes.push_back(ANumeroCours);
    TServiceCours::CompacterCours(ANumeroCours, ANumeroResultat, ACorrespondances);
  }

 protected:
  bool PeutModifierLesCours() override { return Droit; }
};

// Fixture giving each test a fresh base, the service under test, one teacher and one room. The
// helpers write records straight through the tables, so a test can build states such as a false
// week count or a stale Compactabilite and then watch the service replace them.
class FractionsCours : public essai_services::ServiceSurBaseEssai<TServiceFractionsEssai, IServiceCours> {
 protected:
  void SetUp() override {
    ServiceSurBaseEssai::SetUp();
    // The services a split calls are looked up in the root's list.
    TSetupBaseXi::ChangerListeProxies(*racine, &Liste);
    // Takes the last entry of Gardes as the service, so this has to run before anything else is
    // added to that list. The pointer does not own the service; Gardes holds it.
    Service = dynamic_cast<TServiceFractionsEssai*>(Gardes.back().get());
    ASSERT_NE(Service, nullptr);
    Prof = Ressource(G::Professeur, "Prof");
    Salle = Ressource(G::Salle, "101");
  }
  void TearDown() override {
    // The root was given the address of Liste in SetUp. It is detached first, while both objects
    // still exist, and the base teardown follows.
    TSetupBaseXi::ChangerListeProxies(*racine, nullptr);
    ServiceSurBaseEssai::TearDown();
  }

  // A parent placed at `place` with one child per set of weeks, each child
  // placed at `place` too (or at the place given for it).
  uint32_t Famille(const std::vector<TypeDomaine>& semaines, V& enfants, std::vector<int32_t> places = {}) {
    // The parent's weeks are the union of its children's: S(1, 3), S(4, 6) and S(7, 9) give S(1,
    // 9).
    TypeDomaine tout;
    for (const TypeDomaine& d : semaines) tout = tout + d;
    // The parent stands at place 100 while its children default to place 10. A place of 10 read on
    // a dissolved parent therefore came from a child.
    const uint32_t pere = CoursPlace(100, 2, tout, E::Pose, P::CoursPere);
    enfants.clear();
    for (size_t i = 0; i < semaines.size(); ++i) {
      // `places` may be shorter than `semaines`; children beyond its end stand at place 10. With
      // no places given, the children are alike but for their weeks, which is what lets them
      // merge.
      const int32_t place = i < places.size() ? places[i] : 10;
      enfants.push_back(CoursPlace(place, 2, semaines[i], E::Pose, P::CoursFils));
      // The parentage is recorded apart from the CoursFils mark of the course itself, and
      // EnfantsDe reads this link.
      Fils(pere, enfants.back());
    }
    return pere;
  }
  V EnfantsDe(uint32_t pere) { return parentes->GetCoursFils(pere); }
  // Answers a reference to the base's record, not a copy: copy it to compare values before and
  // after a call. A missing course raises an exception with its number, so a course deleted by
  // mistake shows up as a readable failure instead of a null access.
  const TypeCours& Lu(uint32_t c) {
    const TypeCours* r = cours->Donnees(c);
    if (!r) throw Exception("cours absent : " + std::to_string(c));
    return *r;
  }
  uint32_t Appel(uint32_t c, uint32_t semaine) {
    TypeAppel a{0, c, semaine};
    return racine->XiAppel()->Creer(a);
  }
  // The weeks come in the order of the numbers given, without sorting, so comparisons with a fixed
  // list depend on that order.
  V Semaines(const V& appels) {
    V s;
    for (uint32_t a : appels) s.push_back(racine->XiAppel()->Donnees(a)->Semaine);
    return s;
  }
  uint32_t UnCursus(const std::string& code) {
    TypeCursus c;
    cursus->InitialiserArticle(c);
    c.Libelle = code;
    c.Code = code;
    return cursus->Creer(c);
  }
  uint32_t DansCursus(uint32_t c, uint32_t leCursus) {
    TypeRelationCoursCursus r{0, c, leCursus, 0};
    return coursCursus->Creer(r);
  }
  uint32_t UneFamille(const std::string& nom) {
    TypeFamille f;
    familles->InitialiserArticle(f);
    f.Nom = nom;
    // The family is opened to courses, the same genre that Classer writes in its relations.
    f.Genres = {TypeGenreFamilles::GF_Cours};
    return familles->Creer(f);
  }
  uint32_t UneSousFamille(uint32_t famille, const std::string& nom) {
    TypeSousFamille s;
    s.NumeroFamille = famille;
    s.Nom = nom;
    return sousFamilles->Creer(s);
  }
  uint32_t Classer(uint32_t c, uint32_t famille, uint32_t sousFamille) {
    TypeRelationFamille r;
    r.NumeroElement = c;
    r.GenreFamille = TypeGenreFamilles::GF_Cours;
    r.NumeroFamille = famille;
    r.NumeroSousFamille = sousFamille;
    return relationsFamille->Creer(r);
  }
  // The (resource, order, weeks) of the course's relations, as text.
  std::string Relations(uint32_t c) {
    // Each relation is written as resource/order:weeks followed by a space, for example "12/1:"
    // then the weeks for resource 12. The trailing space is part of the text, and exact
    // comparisons must include it.
    std::string t;
    for (uint32_t r : relations->GetRelationsDuCours(c)) {
      const TypeRelationCours* x = relations->Donnees(r);
      t += std::to_string(x->NumeroRessource) + "/" + std::to_string(x->NumeroOrdre) + ":" +
           x->DomaineRelation.ToString() + " ";
    }
    return t;
  }
  TServiceFractionsEssai* Service = nullptr;
  uint32_t Prof = 0, Salle = 0;
};

// --- compaction

TEST_F(FractionsCours, TroisFilsIdentiquesFusionnesPuisPereDissous) {
  V f;
  const uint32_t pere = Famille({S(1, 3), S(4, 6), S(7, 9)}, f);
  const uint32_t a = f[0], b = f[1], c = f[2];
  const uint32_t autreMatiere = Matiere("Physique");
  // The three children get a subject that the parent does not have, so finding it on the parent
  // after the dissolution shows that the parent took over the remaining child's values.
  ModifierCours(a, [&](TypeCours& r) { r.NumeroMatiere = autreMatiere; });
  ModifierCours(b, [&](TypeCours& r) { r.NumeroMatiere = autreMatiere; });
  ModifierCours(c, [&](TypeCours& r) { r.NumeroMatiere = autreMatiere; });
  for (uint32_t x : f) Lier(x, Prof, Lu(x).DomaineCours);

  // The merges alone, the dissolution held back by a fourth child that
  // differs by its duration.
  {
    V g;
    const uint32_t p2 = Famille({S(11, 12), S(13, 14), S(15, 16), S(17, 18)}, g);
    // A duration of 4 against 2 keeps this child out of the merges. Two children then remain, and
    // a parent is dissolved when a single one is left.
    ModifierCours(g[3], [](TypeCours& r) { r.Duree = 4; });
    std::map<uint32_t, uint32_t> m;
    uint32_t rendu = 0;
    Service->CompacterCours(p2, rendu, &m);
    EXPECT_EQ(rendu, p2);
    // The first child absorbs the next two in turn: 11-12, then 13-14, then 15-16, which gives
    // weeks 11 to 16 and a count of 6.
    EXPECT_EQ(EnfantsDe(p2), (V{g[0], g[3]}));
    // The map leads from each merged child to the course that now holds its weeks. The survivor is
    // mapped to itself, and g[3], which took part in no merge, has no entry.
    EXPECT_EQ(m, (std::map<uint32_t, uint32_t>{{g[0], g[0]}, {g[1], g[0]}, {g[2], g[0]}}));
    EXPECT_EQ(Lu(g[0]).DomaineCours, S(11, 16));
    EXPECT_EQ(Lu(g[0]).NombreSemaines, 6);
    EXPECT_FALSE(cours->ArticleExiste(g[1]));
    EXPECT_FALSE(cours->ArticleExiste(g[2]));
    // The parent still covers weeks 11 to 18, hence 8: merging children moves weeks between them
    // without changing the parent's total.
    EXPECT_EQ(Lu(p2).NombreSemaines, 8);
    // The set describes the family, so the parent and both remaining children carry the same one.
    const TypeEnsembleCompactabilite attendu = {GC::NonCompactable, GC::NonEvaluable};
    EXPECT_EQ(Lu(p2).Compactabilite, attendu);
    EXPECT_EQ(Lu(g[0]).Compactabilite, attendu);
    EXPECT_EQ(Lu(g[3]).Compactabilite, attendu);
  }

  // The entry 999 is put there to be lost: the call must empty the map it receives, otherwise
  // correspondences of an earlier compaction would mix with the new ones.
  std::map<uint32_t, uint32_t> m = {{999, 1}};
  uint32_t rendu = 0;
  Service->CompacterCours(pere, rendu, &m);
  EXPECT_EQ(rendu, pere);
  // All three lead to the parent, including a, which first absorbed its brothers. The dissolution
  // redirects the earlier correspondences, so the caller is not left with the number of a deleted
  // child.
  EXPECT_EQ(m, (std::map<uint32_t, uint32_t>{{a, pere}, {b, pere}, {c, pere}}));
  for (uint32_t x : f) EXPECT_FALSE(cours->ArticleExiste(x)) << x;
  const TypeCours& p = Lu(pere);
  EXPECT_EQ(p.ParenteCours, P::CoursSimple);
  EXPECT_EQ(p.NumeroMatiere, autreMatiere);
  EXPECT_EQ(p.Place, 10);
  EXPECT_EQ(p.Etat, E::Pose);
  EXPECT_EQ(p.DomaineCours, S(1, 9));
  EXPECT_EQ(p.NombreSemaines, 9);
  EXPECT_TRUE(p.Compactabilite.Vide());
  EXPECT_TRUE(EnfantsDe(pere).empty());
}

// The same family gives different results depending on the course the compaction starts from.
TEST_F(FractionsCours, UnFilsNePasseQuUneFois) {
  // X differs from its brothers by its place; Y and Z are alike.
  const struct {
    // Started from X, at place 20, the compaction compares X with its brothers and merges nothing,
    // so all 3 children stay, even though Y and Z are alike. Started from the parent, Y and Z at
    // place 10 merge and 2 children stay.
    const char* nom;
    bool depuisFils;
    size_t enfantsRestants;
  } cas[] = {{"depuis le fils X", true, 3}, {"depuis le père", false, 2}};
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    V f;
    const uint32_t pere = Famille({S(1, 2), S(3, 4), S(5, 6)}, f, {20, 10, 10});
    uint32_t rendu = 0;
    Service->CompacterCours(k.depuisFils ? f[0] : pere, rendu);
    EXPECT_EQ(EnfantsDe(pere).size(), k.enfantsRestants);
  }
}

TEST_F(FractionsCours, FilsDifferantParLeurPlaceRestentSepares) {
  V f;
  const uint32_t pere = Famille({S(1, 2), S(3, 4)}, f, {10, 20});
  // A reason is planted on the parent so that an empty set afterwards proves the compaction
  // rewrote it.
  ModifierCours(pere, [](TypeCours& r) { r.Compactabilite = {GC::NonIdentique}; });
  uint32_t rendu = 0;
  Service->CompacterCours(pere, rendu);
  EXPECT_EQ(EnfantsDe(pere), f);
  // A difference of place alone stops the merge but leaves no reason in the stored set.
  // FusionnerCours, in contrast, reports NonIdentique for the same difference through its own
  // output argument.
  for (uint32_t x : {pere, f[0], f[1]}) EXPECT_TRUE(Lu(x).Compactabilite.Vide()) << x;

  // The same family as the non-merging routine sees it, then a child whose
  // duration differs.
  ModifierCours(pere, [](TypeCours& r) { r.Compactabilite = {GC::NonIdentique}; });
  // Called on a child, it refreshes the parent and the brother as well, and answers null.
  EXPECT_EQ(Service->MettreAJourCompactabilite(f[1]), nullptr);
  for (uint32_t x : {pere, f[0], f[1]}) EXPECT_TRUE(Lu(x).Compactabilite.Vide()) << x;
  // A duration of 6 against 2 is a real obstacle, unlike the place, so the whole family is now
  // marked.
  ModifierCours(f[1], [](TypeCours& r) { r.Duree = 6; });
  Service->MettreAJourCompactabilite(pere);
  const TypeEnsembleCompactabilite attendu = {GC::NonCompactable, GC::NonEvaluable};
  for (uint32_t x : {pere, f[0], f[1]}) EXPECT_EQ(Lu(x).Compactabilite, attendu) << x;
}

TEST_F(FractionsCours, CompacterTableauSauteLesNumerosSansArticle) {
  V f;
  const uint32_t pere = Famille({S(1, 2), S(3, 4)}, f);
  const uint32_t simple = CoursPlace(30, 2, S(1, 10));
  TCardinalDynArray dest;
  // One number without a record, one simple course with nothing to merge, and one child instead of
  // its parent, to cover the three kinds of entry.
  const uint32_t tableau[] = {9999, simple, f[1]};
  // This option answers a result object even when nothing failed. With OOT_ContinuerSiErreur, a
  // run without failure answers null, as the mobility tests below check.
  Intf<IResultat> r = Service->CompacterTableau(tableau, dest, TypeOptionOperationTableau::OOT_ContinuerSiErreurRetourSucces);
  Intf<IResultatOperationTableau> t = Tableau(r);
  ASSERT_TRUE(t);
  // Three numbers give 2 successes and 0 failures: 9999 is skipped without being counted on either
  // side, so the two counts need not add up to the size of the input.
  EXPECT_EQ(t->GetNbSucces(), 2);
  EXPECT_EQ(t->GetNbEchecs(), 0);
  // The child's family was dissolved into the parent.
  EXPECT_EQ(dest, (TCardinalDynArray{simple, pere}));
  EXPECT_EQ(Lu(pere).ParenteCours, P::CoursSimple);
}

TEST_F(FractionsCours, PereRecalculeDepuisSesFils) {
  V f;
  const uint32_t pere = Famille({S(1, 4), S(5, 6)}, f, {10, 20});
  // A typology whose name sorts after the built-in one's.
  TypeTypologieCours ty;
  typologies->InitialiserArticle(ty);
  ty.Nom = "Zeta";
  const uint32_t typologie = typologies->Creer(ty);
  // The second child keeps the typology it was created with. The check below makes sure the two
  // children really differ, otherwise the choice between them would prove nothing.
  const uint32_t typologieSecond = Lu(f[1]).NumeroTypologie;
  ASSERT_NE(typologieSecond, typologie);
  // The two children are given conflicting values field by field, because the parent does not take
  // everything from one child: each field has its own rule, checked one by one below.
  ModifierCours(f[0], [&](TypeCours& r) {
    r.Duree = 3;
    r.Memo = "premier";
    r.NumeroTypologie = typologie;
    r.EffectifCours = 10;
    r.Protection = TypeProtectionAcces::AccesProtege;
  });
  ModifierCours(f[1], [](TypeCours& r) {
    r.Duree = 5;
    r.Memo = "second";
    r.EffectifCours = 30;
    r.Etat = E::EnEchec;
    r.RaisonEchec = TypeRaisonEchec::AucuneSolution;
    r.AppelOblig = true;
  });
  // A false count, to show that it is computed again from the children's weeks: 1-4 and 5-6 give
  // 6.
  ModifierCours(pere, [](TypeCours& r) { r.NombreSemaines = 99; });
  Service->RecalculerCoursPere(pere);
  const TypeCours& p = Lu(pere);
  EXPECT_EQ(p.Duree, 3);  // the first child's
  EXPECT_EQ(p.Protection, TypeProtectionAcces::AccesProtege);
  EXPECT_EQ(p.Memo, "second");  // a later child's memo that differs
  EXPECT_EQ(p.NumeroTypologie, typologieSecond);  // the one that sorts first
  EXPECT_EQ(p.EffectifCours, 30u);
  // One failed child is enough to put the parent in failure, with that child's reason, although
  // the first child is placed.
  EXPECT_EQ(p.Etat, E::EnEchec);
  EXPECT_EQ(p.RaisonEchec, TypeRaisonEchec::AucuneSolution);
  EXPECT_EQ(p.DomaineCours, S(1, 6));
  EXPECT_EQ(p.NombreSemaines, 6);
  EXPECT_TRUE(p.AppelOblig);
  // With children at places 10 and 20 the parent has no place of its own. It receives the number
  // of places of the grid instead of either child's place.
  EXPECT_EQ(p.Place, racine->ParametresTemps()->GetNombrePlacesGrille());
  // Without the right to change courses the memo cannot be carried.
  Service->Droit = false;
  EXPECT_EQ(Refus([&] { Service->RecalculerCoursPere(pere); }), "Droits insuffisants");
  // Only a parent is rebuilt.
  Service->Droit = true;
  EXPECT_EQ(Refus([&] { Service->RecalculerCoursPere(f[0]); }), "Contexte d'appel incorrect");
}

// While a TGardeBatchCours is alive, CompacterCours does nothing but answer the course it was
// given. The children here are identical, so the same call after the guard's scope ends dissolves
// the family, which shows that the open batch alone held it back.
TEST_F(FractionsCours, RienDansUnLotOuvert) {
  V f;
  const uint32_t pere = Famille({S(1, 2), S(3, 4)}, f);
  uint32_t rendu = 0;
  {
    TGardeBatchCours lot;
    Service->CompacterCours(pere, rendu);
  }
  EXPECT_EQ(rendu, pere);
  EXPECT_EQ(EnfantsDe(pere), f);
  Service->CompacterCours(pere, rendu);
  EXPECT_TRUE(EnfantsDe(pere).empty());
  EXPECT_EQ(Lu(pere).ParenteCours, P::CoursSimple);
}

// --- merges

TEST_F(FractionsCours, FusionDeplaceCeQuiPendAuFils) {
  V f;
  const uint32_t pere = Famille({S(1, 3), S(4, 6), S(7, 9)}, f);
  const uint32_t k = f[0], a = f[1];
  const uint32_t autreProf = Ressource(G::Professeur, "Autre");
  // Relations of the same resource are paired by order number. For the other teacher, k has order
  // 1 on weeks 1-3 and a has order 1 on 4-5 and order 2 on 6: the first pair becomes 1-5, and the
  // second, having no partner in k, is carried over with order 2.
  Lier(k, Prof, S(1, 3));
  Lier(a, Prof, S(4, 6));
  Lier(a, autreProf, S(4, 5), 1);
  Lier(a, autreProf, S(6, 6), 2);
  Lier(k, autreProf, S(1, 3), 1);
  const uint32_t salleK = Lier(k, Salle, S(1, 3));
  const uint32_t salleA = Lier(a, Salle, S(4, 6));
  const uint32_t demande = Demande(a, S(4, 6));
  // The reservation link points to the room relation of a, which disappears into that of k. The
  // link must be redirected to salleK, or it would name a relation that no longer exists.
  const uint32_t lien = Reponse(demande, salleA);
  // Both children have a roll call for week 2, so the merge has a duplicate to drop, while week 5
  // exists on a alone and must be moved with its number kept.
  Appel(k, 2);
  Appel(a, 2);
  const uint32_t appel5 = Appel(a, 5);
  const uint32_t cx = UnCursus("X"), cy = UnCursus("Y");
  DansCursus(k, cy);
  DansCursus(a, cx);
  DansCursus(a, cy);
  const uint32_t fam = UneFamille("Niveaux");
  const uint32_t sf1 = UneSousFamille(fam, "L1"), sf2 = UneSousFamille(fam, "L2");
  Classer(k, fam, sf1);
  Classer(a, fam, sf1);
  const uint32_t classeeL2 = Classer(a, fam, sf2);

  uint32_t g = 0;
  TypeEnsembleCompactabilite raisons;
  // The first course passed is the survivor and the second is absorbed and deleted. The parent's
  // list then loses a and keeps f[2].
  ASSERT_TRUE(Service->FusionnerCours(k, a, g, raisons));
  EXPECT_EQ(g, k);
  EXPECT_TRUE(raisons.Vide());
  EXPECT_FALSE(cours->ArticleExiste(a));

  // Looks a relation up by resource and order. A zero number means there is none and gives
  // "aucune", so a missing relation appears as a mismatch instead of a null access.
  const auto relation = [&](uint32_t ressource, int32_t ordre) -> std::string {
    const uint32_t n = relations->GetRelation(k, ressource, ordre);
    return n ? relations->Donnees(n)->DomaineRelation.ToString() : "aucune";
  };
  // Everything is turned into text when the table is built, after the merge, so that one loop can
  // compare unlike records and name each one that differs.
  const struct {
    const char* quoi;
    std::string obtenu, attendu;
  } cas[] = {
      {"la n-ième relation unie à la n-ième", relation(Prof, 1), S(1, 6).ToString()},
      {"une relation d'ordre 1 unie", relation(autreProf, 1), S(1, 5).ToString()},
      {"une relation numérotée après les autres", relation(autreProf, 2), S(6, 6).ToString()},
      {"la salle unie", relation(Salle, 1), S(1, 6).ToString()},
      {"le lien de réservation pointe la salle gardée",
       std::to_string(racine->XiRelationDemandeReservationRelationCours()->Donnees(lien)->NumeroRelationCours),
       std::to_string(salleK)},
      {"la demande passe au fils gardé", std::to_string(demandes->Donnees(demande)->NumeroCours), std::to_string(k)},
      {"les appels : la semaine 2 gardée une fois, la 5 déplacée",
       testing::PrintToString(Semaines(racine->XiAppel()->GetAppelsDuCours(k))), testing::PrintToString(V{2, 5})},
      {"l'appel déplacé garde son numéro", std::to_string(racine->XiAppel()->Donnees(appel5)->NumeroCours),
       std::to_string(k)},
      {"les cursus : X ajouté, Y pas en double", std::to_string(coursCursus->GetRelationsDuCours(k).size()), "2"},
      {"cursus X", std::to_string(coursCursus->GetRelationsDuCoursDansCursus(k, cx).size()), "1"},
      {"familles : L1 une fois, L2 déplacée",
       std::to_string(relationsFamille->GetRelationsElement(k, TypeGenreFamilles::GF_Cours).size()), "2"},
      {"la relation L2 déplacée", std::to_string(relationsFamille->Donnees(classeeL2)->NumeroElement),
       std::to_string(k)},
      {"les semaines du gardé", Lu(k).DomaineCours.ToString(), S(1, 6).ToString()},
      {"le nombre de semaines", std::to_string(Lu(k).NombreSemaines), "6"},
  };
  for (const auto& c : cas) EXPECT_EQ(c.obtenu, c.attendu) << c.quoi;
  EXPECT_TRUE(relationsFamille->GetRelationsElement(a, TypeGenreFamilles::GF_Cours).empty());
  EXPECT_EQ(EnfantsDe(pere), (V{k, f[2]}));
}

// A merge that fails midway must undo its own changes even though the caller's transaction stays
// open and is committed afterwards.
TEST_F(FractionsCours, FusionQuiEchoueEnCoursEstDefaite) {
  V f;
  Famille({S(1, 3), S(4, 6), S(7, 9)}, f);
  const uint32_t k = f[0], a = f[1];
  Lier(k, Prof, S(1, 3));
  Lier(a, Prof, S(4, 6));
  const uint32_t demande = Demande(a, S(4, 6));
  const uint32_t appel = Appel(a, 5);
  const std::string avantK = Relations(k);
  // The deletion of the absorbed child comes after its records were moved.
  Service->SuppressionLeve = true;
  // Set to a non-zero value so that the 0 read later proves the failed merge wrote it.
  uint32_t g = 77;
  TypeEnsembleCompactabilite raisons;
  Intf<ITransactionBase> t;
  // The transaction is opened around the merge, and the commit below would make any half-done move
  // permanent. Relations, request, roll call and weeks are therefore read again after it.
  Transactions->CreerTransaction(false, t);
  EXPECT_FALSE(Service->FusionnerCours(k, a, g, raisons));
  t->Commit();
  EXPECT_EQ(g, 0u);
  // No reason is given because the children were compatible: false with an empty set means the
  // merge failed, while false with reasons, as in the next test, means it was refused.
  EXPECT_TRUE(raisons.Vide());
  EXPECT_EQ(Relations(k), avantK);
  EXPECT_TRUE(cours->ArticleExiste(a));
  EXPECT_EQ(demandes->Donnees(demande)->NumeroCours, a);
  EXPECT_EQ(racine->XiAppel()->Donnees(appel)->NumeroCours, a);
  EXPECT_EQ(Lu(k).DomaineCours, S(1, 3));

  // A compaction over such a family merges nothing and keeps it whole.
  uint32_t rendu = 0;
  // The deletion still throws here. The family stays whole and the answer is the child passed in;
  // a dissolved family would have answered the parent.
  Service->CompacterCours(f[2], rendu);
  EXPECT_EQ(rendu, f[2]);
  for (uint32_t x : f) EXPECT_TRUE(cours->ArticleExiste(x)) << x;
}

TEST_F(FractionsCours, FusionRefuseeDonneSesRaisons) {
  V f;
  Famille({S(1, 3), S(4, 6)}, f, {10, 30});
  uint32_t g = 5;
  TypeEnsembleCompactabilite raisons;
  EXPECT_FALSE(Service->FusionnerCours(f[0], f[1], g, raisons));
  EXPECT_EQ(g, 0u);
  // Places 10 and 30 are the sole difference between the two children apart from their weeks, and
  // it is reported as NonIdentique. The absorbed candidate is left in the base.
  EXPECT_EQ(raisons, TypeEnsembleCompactabilite{GC::NonIdentique});
  EXPECT_TRUE(cours->ArticleExiste(f[1]));
}

// --- splitting

TEST_F(FractionsCours, ScissionDUnCoursSimpleFixe) {
  const uint32_t c = CoursPlace(10, 2, S(1, 30));
  ModifierCours(c, [](TypeCours& r) { r.Memo = "Amphi"; });
  Lier(c, Prof, S(1, 30));
  TypeDisponibiliteCours d;
  disponibilites->InitialiserArticle(d);
  d.NumeroCours = c;
  d.PlaceDebut = 0;
  d.PlaceFin = 4;
  d.DomaineDisponibilite = S(1, 30);
  disponibilites->Creer(d);

  uint32_t dans = 0, hors = 0;
  // The weeks given go to the child returned in `dans`, the remaining ones to `hors`: 1-10 and
  // 11-30 here. A fixed course is cut by its weeks, and 0 is passed as the count. A null result
  // means success.
  Intf<IResultat> r = Service->Fractionner(c, S(1, 10), 0, dans, hors);
  EXPECT_EQ(r, nullptr);
  ASSERT_NE(dans, 0u);
  ASSERT_NE(hors, 0u);
  // The course keeps its number and becomes the parent, so what referred to it now refers to the
  // whole family. Two new children carry the parts, with `hors` listed first.
  EXPECT_EQ(Lu(c).ParenteCours, P::CoursPere);
  EXPECT_EQ(EnfantsDe(c), (V{hors, dans}));
  const struct {
    uint32_t fils;
    TypeDomaine semaines;
  } cas[] = {{dans, S(1, 10)}, {hors, S(11, 30)}};
  for (const auto& k : cas) {
    SCOPED_TRACE(k.fils);
    const TypeCours& x = Lu(k.fils);
    EXPECT_EQ(x.ParenteCours, P::CoursFils);
    EXPECT_EQ(x.DomaineCours, k.semaines);
    EXPECT_EQ(x.DomainePotentiel, k.semaines);
    EXPECT_EQ(x.NombreSemaines, k.semaines.NombreSemaines());
    EXPECT_EQ(x.Etat, E::Pose);
    EXPECT_EQ(x.Memo, "Amphi");
    // Relations and availabilities are carried to both children, so each part keeps its teacher
    // and its time constraints.
    EXPECT_EQ(relations->GetRelationsRessourceCours(k.fils, Prof).size(), 1u);
    EXPECT_EQ(disponibilites->GetDisponibilitesDuCours(k.fils).size(), 1u);
  }
}

// Splitting a child adds a brother under the same parent instead of another level. The child keeps
// its number and the weeks asked for, and its relations are cut down with it: the teacher goes
// from weeks 1-20 to 1-5. The new brother takes 6-20, which is 15 weeks.
TEST_F(FractionsCours, ScissionDUnFilsLeGardePourLesSemainesDemandees) {
  V f;
  const uint32_t pere = Famille({S(1, 20), S(21, 30)}, f);
  Lier(f[0], Prof, S(1, 20));
  uint32_t dans = 0, hors = 0;
  EXPECT_EQ(Service->Fractionner(f[0], S(1, 5), 0, dans, hors), nullptr);
  EXPECT_EQ(dans, f[0]);
  ASSERT_NE(hors, 0u);
  EXPECT_EQ(Lu(f[0]).DomaineCours, S(1, 5));
  EXPECT_EQ(Lu(f[0]).NombreSemaines, 5);
  EXPECT_EQ(Relations(f[0]), std::to_string(Prof) + "/1:" + S(1, 5).ToString() + " ");
  EXPECT_EQ(Lu(hors).DomaineCours, S(6, 20));
  EXPECT_EQ(Lu(hors).NombreSemaines, 15);
  EXPECT_EQ(EnfantsDe(pere).size(), 3u);
}

TEST_F(FractionsCours, ScissionsRefusees) {
  const uint32_t fixe = CoursPlace(10, 2, S(1, 10));
  const uint32_t mobile = CoursPlace(100, 2, S(1, 10), E::APoser);
  // A mobile course not yet placed: it has no actual weeks, but a count of 4 to be chosen later.
  // Its split therefore depends on the count passed, and a count of 0 asks for nothing.
  ModifierCours(mobile, [](TypeCours& r) {
    r.CoursMobile = true;
    r.DomaineCours = TypeDomaine();
    r.NombreSemaines = 4;
  });
  // Each case expects one kind of refusal and leaves the other text empty. Impossible splits are
  // answered as a result, while weeks entirely outside the course raise an exception.
  const struct {
    const char* nom;
    uint32_t cours;
    TypeDomaine semaines;
    int32_t nombre;
    std::string resultat;  // the returned refusal
    std::string leve;      // the raised one
  } cas[] = {
      {"toutes les semaines d'un cours fixe", fixe, S(1, 10), 0, kNonFractionnable, ""},
      {"zéro semaine d'un mobile non placé", mobile, S(1, 3), 0, kNonFractionnable, ""},
      {"hors du cours", fixe, S(20, 25), 0, "", kHorsDomaine},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    // A copy on purpose: Lu answers a reference, and comparing it with itself after the call would
    // prove nothing.
    const TypeCours avant = Lu(k.cours);
    const size_t nbCours = cours->GetNumerosArticles().size();
    // Both outputs start at 5 so that the zeros expected below show the refused split reset them,
    // including when it raises.
    uint32_t dans = 5, hors = 5;
    Intf<IResultat> r;
    EXPECT_EQ(Refus([&] { r = Service->Fractionner(k.cours, k.semaines, k.nombre, dans, hors); }), k.leve);
    if (k.leve.empty()) {
      ASSERT_TRUE(r);
      EXPECT_EQ(r->GetMessage(), k.resultat);
    }
    EXPECT_EQ(dans, 0u);
    EXPECT_EQ(hors, 0u);
    EXPECT_EQ(Lu(k.cours).ParenteCours, avant.ParenteCours);
    EXPECT_EQ(Lu(k.cours).DomaineCours, avant.DomaineCours);
    EXPECT_EQ(cours->GetNumerosArticles().size(), nbCours);
  }
}

TEST_F(FractionsCours, ScissionDUnCoursClasseDupliqueSesFamilles) {
  const uint32_t c = CoursPlace(10, 2, S(1, 10));
  const uint32_t fam = UneFamille("Niveaux");
  Classer(c, fam, UneSousFamille(fam, "L1"));
  uint32_t dans = 0, hors = 0;
  // Without the family service the split fails whole.
  EXPECT_NE(Refus([&] { Service->Fractionner(c, S(1, 4), 0, dans, hors); }), "");
  // The course is simple again and alone in the base: neither the change of parentage nor any
  // child created on the way survives the failure.
  EXPECT_EQ(Lu(c).ParenteCours, P::CoursSimple);
  EXPECT_EQ(cours->GetNumerosArticles().size(), 1u);

  auto& familleSvc = essai_traitements::InscrireEnregistreur<IServiceFamille>(Liste, Gardes);
  V dupliques;
  // The recorder runs this in place of the real duplication. The source must be the split course,
  // and each new child is noted in call order, `hors` before `dans`.
  familleSvc.Comportements["DupliquerPourLElementDuGenre"] = [&](const essai_traitements::TAppel& a) {
    EXPECT_EQ(a.Valeur<uint32_t>("ANumeroElementADupliquer"), c);
    EXPECT_EQ(a.Valeur<TypeGenreFamilles>("AGenreFamille"), TypeGenreFamilles::GF_Cours);
    dupliques.push_back(a.Valeur<uint32_t>("ANumeroNouvelElement"));
  };
  EXPECT_EQ(Service->Fractionner(c, S(1, 4), 0, dans, hors), nullptr);
  EXPECT_EQ(dupliques, (V{hors, dans}));
  // The parent keeps no family relation of its own.
  EXPECT_TRUE(relationsFamille->GetRelationsElement(c, TypeGenreFamilles::GF_Cours).empty());

  // A course without family relation never calls the service.
  dupliques.clear();
  const uint32_t autre = CoursPlace(20, 2, S(1, 10));
  EXPECT_EQ(Service->Fractionner(autre, S(1, 4), 0, dans, hors), nullptr);
  EXPECT_TRUE(dupliques.empty());
}

// --- placement properties

TEST_F(FractionsCours, CumulableRenduMobileEstCompacte) {
  const uint32_t c = CoursPlace(100, 2, S(1, 10), E::APoser);
  // Mobile and superposable together make the course Cumulable, which the next check confirms
  // before the change is asked for.
  ModifierCours(c, [](TypeCours& r) {
    r.CoursMobile = true;
    r.Fractionnement = F::Superposable;
    r.DomaineCours = TypeDomaine();
    r.NombreSemaines = 4;
  });
  ASSERT_EQ(MobiliteSeancesCours(racine.get(), c), TypeMobiliteCours::Cumulable);
  const uint32_t tableau[] = {c};
  // CoursMobile is already true, yet the request is not empty: it turns Cumulable into Mobile by
  // taking the superposition away.
  Intf<IResultat> r = Service->ModifierMobiliteTableau(tableau, true, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
  EXPECT_EQ(r, nullptr) << essai_services::MessageElement(r);
  EXPECT_TRUE(Lu(c).CoursMobile);
  EXPECT_EQ(Lu(c).Fractionnement, F::SansSuperposition);
  EXPECT_EQ(MobiliteSeancesCours(racine.get(), c), TypeMobiliteCours::Mobile);
  // Losing the superposition triggers a compaction of the course, and exactly one call is
  // expected.
  EXPECT_EQ(Service->Compactes, V{c});
}

TEST_F(FractionsCours, PereRenduMobileEgaliseLesRelationsDeSesFils) {
  V f;
  // Places 10 and 20 keep the children from merging, so both are still there to be read after the
  // change.
  const uint32_t pere = Famille({S(1, 5), S(6, 10)}, f, {10, 20});
  Lier(f[0], Prof, S(1, 5));
  Lier(f[1], Salle, S(6, 10));
  // A stale reason, to show below that the family's set was computed again.
  ModifierCours(pere, [](TypeCours& r) { r.Compactabilite = {GC::NonCompactable}; });
  const uint32_t tableau[] = {pere};
  Intf<IResultat> r = Service->ModifierMobiliteTableau(tableau, true, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
  EXPECT_EQ(r, nullptr) << essai_services::MessageElement(r);
  // Each child has the relations of the other, on their weeks.
  const std::string prof = std::to_string(Prof) + "/1:" + S(1, 5).ToString();
  const std::string salle = std::to_string(Salle) + "/1:" + S(6, 10).ToString();
  for (uint32_t x : f) {
    SCOPED_TRACE(x);
    const std::string rel = Relations(x);
    EXPECT_NE(rel.find(prof), std::string::npos) << rel;
    EXPECT_NE(rel.find(salle), std::string::npos) << rel;
    // One relation of its own plus one from the brother makes 2. The copied relation keeps the
    // brother's weeks: the child on weeks 1-5 also holds the room on 6-10.
    EXPECT_EQ(relations->GetRelationsDuCours(x).size(), 2u);
    EXPECT_TRUE(Lu(x).CoursMobile);
    EXPECT_EQ(Lu(x).DomainePotentiel, Lu(x).DomaineCours);
  }
  EXPECT_TRUE(Lu(pere).CoursMobile);
  EXPECT_EQ(Lu(pere).DomaineCours, S(1, 10));
  // Not superposable: the family's Compactabilite recomputed, no
  // compaction; the children now alike but for their places.
  EXPECT_TRUE(Service->Compactes.empty());
  for (uint32_t x : {pere, f[0], f[1]}) EXPECT_TRUE(Lu(x).Compactabilite.Vide()) << x;
}

TEST_F(FractionsCours, ProprietesInchangeesOuFilsRefuses) {
  const uint32_t fixe = CoursPlace(10, 2, S(1, 10));
  V f;
  Famille({S(1, 2), S(3, 4)}, f);
  // Asking for the values a course already has counts as a failure, not as a silent success, and
  // so does any change asked on a child. Both end up among the failed numbers with the general
  // error text.
  const struct {
    const char* nom;
    uint32_t cours;
    bool fractionnable;
    TypeMobiliteCours mobilite;
  } cas[] = {
      {"les valeurs actuelles", fixe, false, TypeMobiliteCours::Determine},
      {"un fils", f[0], true, TypeMobiliteCours::Determine},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    const uint32_t tableau[] = {k.cours};
    Intf<IResultat> r = Service->ModifierProprietesPlacementTableau(tableau, k.fractionnable, k.mobilite,
                                                                TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    Intf<IResultatOperationTableau> t = Tableau(r);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->GetNumerosEnEchec(), V{k.cours});
    EXPECT_EQ(essai_services::MessageElement(r), kAvecErreur);
  }
  // Several elements: every one fails.
  const uint32_t autre = CoursPlace(20, 2, S(1, 10));
  const uint32_t tableau[] = {fixe, autre};
  Intf<IResultatOperationTableau> t = Tableau(Service->ModifierProprietesPlacementTableau(
      tableau, false, TypeMobiliteCours::Determine, TypeOptionOperationTableau::OOT_ContinuerSiErreur));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetNumerosEnEchec(), (V{fixe, autre}));
  EXPECT_EQ(t->GetNbSucces(), 0);

  // The request now asks for a real change of mobility, so the refusal comes from the missing
  // right and not from unchanged values.
  Service->Droit = false;
  EXPECT_EQ(essai_services::MessageElement(Service->ModifierMobiliteTableau(
                tableau, true, TypeOptionOperationTableau::OOT_ContinuerSiErreur)),
            "Droits insuffisants");
  EXPECT_FALSE(Lu(fixe).CoursMobile);
}

TEST_F(FractionsCours, MobileNonPlaceRenduFixeGardeSesPremieresSemaines) {
  const uint32_t c = CoursPlace(100, 2, S(3, 12), E::APoser);
  ModifierCours(c, [](TypeCours& r) {
    r.CoursMobile = true;
    r.DomaineCours = TypeDomaine();
    r.NombreSemaines = 4;
  });
  // Only a mobile course whose potential weeks count its weeks may become
  // fixed (below): it keeps them, not the weeks between.
  ModifierCours(c, [](TypeCours& r) {
    // The potential weeks 3-6 and 20 make 5, equal to the count, so there is no choice left to
    // make. The gap before week 20 shows whether the weeks are kept as they are.
    r.DomainePotentiel = S(3, 6) + S(20, 20);
    r.NombreSemaines = 5;
  });
  const uint32_t tableau[] = {c};
  Intf<IResultat> r = Service->ModifierMobiliteTableau(tableau, false, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
  EXPECT_EQ(r, nullptr) << essai_services::MessageElement(r);
  const TypeCours& x = Lu(c);
  EXPECT_FALSE(x.CoursMobile);
  EXPECT_EQ(x.DomaineCours, S(3, 6) + S(20, 20));
  EXPECT_EQ(x.DomainePotentiel, x.DomaineCours);

  // More potential weeks than its count: the fixed mobility is not
  // allowed.
  const uint32_t d = CoursPlace(100, 2, S(3, 12), E::APoser);
  // Ten potential weeks, 3 to 12, for a count of 4: nothing tells which four to keep, so the
  // request is refused and the course stays mobile.
  ModifierCours(d, [](TypeCours& r) {
    r.CoursMobile = true;
    r.DomaineCours = TypeDomaine();
    r.NombreSemaines = 4;
  });
  const uint32_t t2[] = {d};
  Intf<IResultat> r2 = Service->ModifierMobiliteTableau(t2, false, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
  EXPECT_EQ(essai_services::MessageElement(r2), "Modification impossible");
  EXPECT_TRUE(Lu(d).CoursMobile);
}

}  // namespace kc::essai_fractions_cours
