// The course service's changes of one field on the model's test base with
// real transactions: weightings, typology and site on a domain of weeks
// (carried up to the parents, a parent left out of evaluation), the memo
// (a parent recomputed from its children), and the fields of the whole
// course (head count, export status, grouping with a recording grouping
// service, breaks, roll call), with their rights and refusals.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "core/xi/XiClientServeur.h"
#include "model/BaseXiKC.h"
#include "model/MatieresPonderations.h"
#include "model/ParametresTemps.h"
#include "model/RelationsCours.h"
#include "model/SitesStatuts.h"
#include "model/services/Ponderations_idl.h"
#include "placement/ResultatOperationTableau.h"
#include "placement/ResultatsBase.h"
#include "services/ServiceCours.h"
#include "tests/model/BaseEssai.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "tests/services/CoursEssai.h"
#include "tests/services/PersistanceEnPanneEssai.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_cours_champs {

using essai_services::Refus;
using essai_services::TPersistanceEnPanne;
using V = std::vector<uint32_t>;
using E = TypeEtatCours;
using P = TypeParenteCours;
using TO = TypeOperationUtilisateur;

const std::string kDroits = "Droits insuffisants";
const std::string kContexte = "Contexte d'appel incorrect";
const std::string kHorsDomaine = "La modification demandée est inefficace sur le domaine";

// The course service with the split and the compaction recorded (the
// compaction answers the course) and the right to change courses in the
// test's hands. The split answers the part
// inside given by the test, or an error (the whole course changes).
class TServiceCoursEssai : public TServiceCours {
 public:
  using TServiceCours::TServiceCours;

  bool Droit = true;
  uint32_t PartieDedans = 0;  // 0: the split reports an error
  V Scindes;
  V Compactes;

  Intf<IResultat> Fractionner(uint32_t ANumeroCours, const TypeDomaine&, int32_t, uint32_t& ANumeroCoursDansFraction,
                              uint32_t& ANumeroCoursHorsFraction) override {
    Scindes.push_back(ANumeroCours);
    ANumeroCoursDansFraction = PartieDedans;
    ANumeroCoursHorsFraction = 0;
    if (PartieDedans == 0)
      return Intf<IResultat>(static_cast<IResultat*>(static_cast<TResultat*>(Nouveau<TErreur>("échec"))));
    return nullptr;
  }
  void CompacterCours(uint32_t ANumeroCours, uint32_t& ANumeroResultat,
                      std::map<uint32_t, uint32_t>* ACorrespondances) override {
    Compactes.push_back(ANumeroCours);
    ANumeroResultat = ANumeroCours;
    if (ACorrespondances) ACorrespondances->clear();
  }

 protected:
  bool PeutModifierLesCours() override { return Droit; }
};

// The first refusal of an array result; "" for a full success (no result).
std::string Echec(const Intf<IResultat>& r) { return r ? essai_services::MessageElement(r) : ""; }

using Journal = std::vector<std::pair<int32_t, uint32_t>>;
std::pair<int32_t, uint32_t> Entree(TO genre, uint32_t cours) { return {static_cast<int32_t>(genre), cours}; }

class CoursChamps : public essai_services::ServiceCoursSurBaseEssai<TServiceCoursEssai> {
 protected:
  void SetUp() override {
    ServiceCoursSurBaseEssai::SetUp();
    S = Service;
    Regroupements = &essai_traitements::InscrireEnregistreur<IServiceRegroupementCours>(Liste, Gardes);
    for (auto [n, d] : {std::pair{1, 2}, std::pair{1, 3}, std::pair{2, 3}}) {
      TypePonderation p;
      ponderations->InitialiserArticle(p);
      p.Numerateur = n;
      p.Denominateur = d;
      Ponderations.push_back(ponderations->Creer(p));
    }
    for (const char* nom : {"CM", "TD"}) {
      TypeTypologieCours t;
      typologies->InitialiserArticle(t);
      t.Nom = nom;
      Typologies.push_back(typologies->Creer(t));
    }
    Sites = {Site("Nord"), Site("Sud")};
  }

  // A placed course on weeks 1 to 4 of that kinship.
  uint32_t CoursDe(P parente = P::CoursSimple) {
    const uint32_t c = CoursPlace(10, 2, essai::Semaines(1, 4), E::Pose);
    ModifierCours(c, [&](TypeCours& r) { r.ParenteCours = parente; });
    return c;
  }
  // A parent with two children: {parent, child, child}.
  V Famille() {
    const uint32_t pere = CoursDe(P::CoursPere), f1 = CoursDe(P::CoursFils), f2 = CoursDe(P::CoursFils);
    Fils(pere, f1);
    Fils(pere, f2);
    return {pere, f1, f2};
  }
  TypeCours Lu(uint32_t c) {
    TypeCours r;
    cours->LireArticleExistant(c, r);
    return r;
  }

  TServiceCoursEssai* S = nullptr;
  essai_traitements::TServiceEnregistreur* Regroupements = nullptr;
  V Ponderations, Typologies, Sites;
};

// One of the five number fields changed on a domain of weeks.
struct TypeChampEssai {
  const char* nom;
  TO genre;
  std::function<Intf<IResultat>(TServiceCours&, const V&, uint32_t, TCardinalDynArray&)> modifier;
  std::function<uint32_t(const TypeCours&)> lire;
};

std::vector<TypeChampEssai> ChampsSurDomaine() {
  const TypeDomaine d = essai::Semaines(2, 3);
  const auto o = OOT_ContinuerSiErreur;
  return {
      {"ModifierPonderationAvantApportTableau", TO::TO_CoursPonderationAvantApport,
       [=](TServiceCours& s, const V& t, uint32_t v, TCardinalDynArray& dest) {
         return s.ModifierPonderationAvantApportTableau(t, v, d, dest, o);
       },
       [](const TypeCours& c) { return c.NumeroPonderationAvantApport; }},
      {"ModifierPonderationApresApportTableau", TO::TO_CoursPonderationApresApport,
       [=](TServiceCours& s, const V& t, uint32_t v, TCardinalDynArray& dest) {
         return s.ModifierPonderationApresApportTableau(t, v, d, dest, o);
       },
       [](const TypeCours& c) { return c.NumeroPonderationApresApport; }},
      {"ModifierPonderationT2Tableau", TO::TO_CoursPonderationT2,
       [=](TServiceCours& s, const V& t, uint32_t v, TCardinalDynArray& dest) {
         return s.ModifierPonderationT2Tableau(t, v, d, dest, o);
       },
       [](const TypeCours& c) { return c.NumeroPonderationT2; }},
      {"ModifierTypologieTableau", TO::TO_CoursTypologie,
       [=](TServiceCours& s, const V& t, uint32_t v, TCardinalDynArray& dest) {
         return s.ModifierTypologieTableau(t, v, d, dest, o);
       },
       [](const TypeCours& c) { return c.NumeroTypologie; }},
      {"ModifierSiteTableau", TO::TO_CoursSite,
       [=](TServiceCours& s, const V& t, uint32_t v, TCardinalDynArray& dest) {
         return s.ModifierSiteTableau(t, v, d, dest, o);
       },
       [](const TypeCours& c) { return c.NumeroSite; }},
  };
}

// --- weightings, typology, site

TEST_F(CoursChamps, PonderationAvantApportEntraineLApresApportQuandEllesEtaientEgales) {
  const uint32_t a = Ponderations[0], b = Ponderations[1], nouvelle = Ponderations[2];
  const struct {
    const char* nom;
    uint32_t avant, apres;
    uint32_t apresAttendue;
  } cas[] = {{"égales", a, a, nouvelle}, {"différentes", a, b, b}};
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    const uint32_t c = CoursDe();
    ModifierCours(c, [&](TypeCours& r) {
      r.NumeroPonderationAvantApport = k.avant;
      r.NumeroPonderationApresApport = k.apres;
    });
    TCardinalDynArray dest;
    Intf<IResultat> r =
        S->ModifierPonderationAvantApportTableau(V{c}, nouvelle, essai::Semaines(1, 4), dest, OOT_ContinuerSiErreur);
    EXPECT_EQ(Echec(r), "");
    EXPECT_EQ(Lu(c).NumeroPonderationAvantApport, nouvelle);
    EXPECT_EQ(Lu(c).NumeroPonderationApresApport, k.apresAttendue);
    EXPECT_EQ(dest, V{c});
  }
}

// A child's change reaches its parent, and that parent's own parent; the
// part the split answers takes it, the post-step runs on the course given,
// the journal names it.
TEST_F(CoursChamps, ChangementDUnFilsPorteAuPereEtAuGrandPere) {
  for (const TypeChampEssai& champ : ChampsSurDomaine()) {
    SCOPED_TRACE(champ.nom);
    const uint32_t valeur = std::string(champ.nom) == "ModifierSiteTableau"       ? Sites[1]
                            : std::string(champ.nom) == "ModifierTypologieTableau" ? Typologies[1]
                                                                                   : Ponderations[2];
    // grand-père <- père (itself a child) <- fils; the split answers `dedans`,
    // a sibling child of `fils`.
    const uint32_t grandPere = CoursDe(P::CoursPere), pere = CoursDe(P::CoursFils), fils = CoursDe(P::CoursFils),
                   dedans = CoursDe(P::CoursFils), autre = CoursDe();
    Fils(grandPere, pere);
    Fils(pere, fils);
    Fils(pere, dedans);
    S->PartieDedans = dedans;
    S->Scindes.clear();
    S->Compactes.clear();
    Entrees.clear();
    TCardinalDynArray dest;
    Intf<IResultat> r = champ.modifier(*S, V{fils}, valeur, dest);
    EXPECT_EQ(Echec(r), "");
    EXPECT_EQ(S->Scindes, V{fils});
    EXPECT_EQ(champ.lire(Lu(dedans)), valeur);
    EXPECT_EQ(champ.lire(Lu(pere)), valeur);
    EXPECT_EQ(champ.lire(Lu(grandPere)), valeur);
    EXPECT_NE(champ.lire(Lu(fils)), valeur);  // the part outside the weeks
    EXPECT_NE(champ.lire(Lu(autre)), valeur);
    EXPECT_EQ(S->Compactes, V{fils});
    EXPECT_EQ(dest, V{fils});
    EXPECT_EQ(Entrees, Journal{Entree(champ.genre, fils)});
  }
}

// A parent's children each take the change (and carry it up); a parent left
// out of evaluation keeps its children as they are; both pass through the
// post-step. A course that already holds the value is left alone.
TEST_F(CoursChamps, PereNonEvaluableEtValeurDejaPresente) {
  S->PartieDedans = 0;  // each course changes whole
  for (const TypeChampEssai& champ : ChampsSurDomaine()) {
    SCOPED_TRACE(champ.nom);
    const uint32_t valeur = std::string(champ.nom) == "ModifierSiteTableau"       ? Sites[0]
                            : std::string(champ.nom) == "ModifierTypologieTableau" ? Typologies[0]
                                                                                   : Ponderations[0];
    for (bool nonEvaluable : {false, true}) {
      SCOPED_TRACE(nonEvaluable ? "non évaluable" : "évaluable");
      const V f = Famille();
      if (nonEvaluable)
        ModifierCours(f[0], [](TypeCours& r) { r.Compactabilite.Inclure(TypeGenreCompactabilite::NonEvaluable); });
      S->Scindes.clear();
      S->Compactes.clear();
      TCardinalDynArray dest;
      EXPECT_EQ(Echec(champ.modifier(*S, V{f[0]}, valeur, dest)), "");
      for (uint32_t c : f) EXPECT_EQ(champ.lire(Lu(c)) == valeur, !nonEvaluable) << c;
      EXPECT_EQ(S->Scindes, nonEvaluable ? V{} : (V{f[1], f[2]}));
      EXPECT_EQ(S->Compactes, V{f[0]});
      EXPECT_EQ(dest, V{f[0]});
    }
    // Already holding it: no split, no post-step, still answered.
    const uint32_t c = CoursDe();
    S->Scindes.clear();
    S->Compactes.clear();
    TCardinalDynArray dest;
    champ.modifier(*S, V{c}, valeur, dest);
    TCardinalDynArray dest2;
    EXPECT_EQ(Echec(champ.modifier(*S, V{c}, valeur, dest2)), "");
    EXPECT_EQ(S->Scindes, V{c});  // only the first call split it
    EXPECT_EQ(S->Compactes, V{c});
    EXPECT_EQ(dest2, V{c});
  }
}

// Site 0 takes the site off; the other fields refuse 0 and a missing value
// with the missing article, leaving the course as it was (and following the
// input in the output).
TEST_F(CoursChamps, ValeurZeroOuInexistante) {
  S->PartieDedans = 0;
  for (const TypeChampEssai& champ : ChampsSurDomaine()) {
    const bool site = std::string(champ.nom) == "ModifierSiteTableau";
    for (uint32_t valeur : {0u, 999u}) {
      SCOPED_TRACE(std::string(champ.nom) + " " + std::to_string(valeur));
      const uint32_t c = CoursDe(), suivant = CoursDe();
      ModifierCours(c, [&](TypeCours& r) {
        r.NumeroSite = Sites[0];
        r.NumeroTypologie = Typologies[0];
        r.NumeroPonderationAvantApport = r.NumeroPonderationApresApport = r.NumeroPonderationT2 = Ponderations[0];
      });
      const uint32_t avant = champ.lire(Lu(c));
      TCardinalDynArray dest;
      Intf<IResultat> r = champ.modifier(*S, V{c, suivant}, valeur, dest);
      EXPECT_EQ(dest, (V{c, suivant}));
      if (site && valeur == 0) {
        EXPECT_EQ(Echec(r), "");
        EXPECT_EQ(Lu(c).NumeroSite, 0u);
        continue;
      }
      auto* t = dynamic_cast<TResultatOperationTableau*>(r.get());
      ASSERT_NE(t, nullptr);
      EXPECT_EQ(t->GetNumerosEnEchec(), (V{c, suivant}));
      // The refusal of the field's own table.
      const TCustomXi* table = site                                                   ? static_cast<TCustomXi*>(sites)
                               : std::string(champ.nom) == "ModifierTypologieTableau" ? static_cast<TCustomXi*>(typologies)
                                                                                      : static_cast<TCustomXi*>(ponderations);
      const std::string attendu = Refus([&] { table->VerifierArticleExiste(valeur); });
      ASSERT_FALSE(attendu.empty());
      EXPECT_EQ(Echec(r), attendu);
      EXPECT_EQ(champ.lire(Lu(c)), avant);
    }
  }
}

// --- memo

TEST_F(CoursChamps, MemoSurLaPartieDansLeDomaineEtPereRecalcule) {
  const TypeDomaine d = essai::Semaines(2, 3);
  // A child's memo stays on the part the split answers; its parent keeps its own.
  const V f = Famille();
  const uint32_t dedans = CoursDe(P::CoursFils);
  Fils(f[0], dedans);
  ModifierCours(f[0], [](TypeCours& r) { r.Memo = "père"; });
  S->PartieDedans = dedans;
  TCardinalDynArray dest;
  EXPECT_EQ(Echec(S->ModifierMemoTableau(V{f[1]}, "note", d, dest, OOT_ContinuerSiErreur)), "");
  EXPECT_EQ(Lu(dedans).Memo, "note");
  EXPECT_EQ(Lu(f[1]).Memo, "");
  EXPECT_EQ(Lu(f[0]).Memo, "père");
  EXPECT_EQ(S->Compactes, V{dedans});
  EXPECT_EQ(dest, V{dedans});
  EXPECT_EQ(Entrees, Journal{Entree(TO::TO_CoursMemo, f[1])});

  // Asked on the parent: each child takes it, the parent is recomputed from
  // them, the post-step runs on the parent.
  const V g = Famille();
  S->PartieDedans = 0;
  S->Scindes.clear();
  S->Compactes.clear();
  EXPECT_EQ(Echec(S->ModifierMemoTableau(V{g[0]}, "tous", d, dest, OOT_ContinuerSiErreur)), "");
  for (uint32_t c : g) EXPECT_EQ(Lu(c).Memo, "tous") << c;
  EXPECT_EQ(S->Scindes, (V{g[1], g[2]}));
  EXPECT_EQ(S->Compactes, V{g[0]});
  EXPECT_EQ(Lu(g[0]).DomaineCours, essai::Semaines(1, 4));  // rebuilt from its children

  // The same memo on a course: nothing happens.
  S->Scindes.clear();
  S->Compactes.clear();
  EXPECT_EQ(Echec(S->ModifierMemoTableau(V{g[1]}, "tous", d, dest, OOT_ContinuerSiErreur)), "");
  EXPECT_TRUE(S->Scindes.empty());
  EXPECT_TRUE(S->Compactes.empty());
  EXPECT_EQ(dest, V{g[1]});
}

// --- every operation: the right to change courses

// The fields the operations change, with the weeks and state a split or a
// recomputation would touch.
auto Champs(const TypeCours& c) {
  return std::make_tuple(c.NumeroPonderationAvantApport, c.NumeroPonderationApresApport, c.NumeroPonderationT2,
                         c.NumeroTypologie, c.NumeroSite, c.Memo, c.EffectifCours, c.StatusExportationCarnelis,
                         c.NumeroRegroupement, c.RespecterPauses, c.AppelOblig, c.DomaineCours, c.Etat);
}

TEST_F(CoursChamps, SansLeDroitRienNeChange) {
  const TypeDomaine d = essai::Semaines(1, 4);
  const auto o = OOT_ContinuerSiErreur;
  TCardinalDynArray dest;
  const struct {
    const char* nom;
    std::function<Intf<IResultat>(const V&)> appeler;
  } operations[] = {
      {"AvantApport", [&](const V& t) { return S->ModifierPonderationAvantApportTableau(t, Ponderations[1], d, dest, o); }},
      {"ApresApport", [&](const V& t) { return S->ModifierPonderationApresApportTableau(t, Ponderations[1], d, dest, o); }},
      {"T2", [&](const V& t) { return S->ModifierPonderationT2Tableau(t, Ponderations[1], d, dest, o); }},
      {"Typologie", [&](const V& t) { return S->ModifierTypologieTableau(t, Typologies[1], d, dest, o); }},
      {"Site", [&](const V& t) { return S->ModifierSiteTableau(t, Sites[1], d, dest, o); }},
      {"Memo", [&](const V& t) { return S->ModifierMemoTableau(t, "m", d, dest, o); }},
      {"Effectif", [&](const V& t) { return S->ModifierEffectifTableau(t, 30, o); }},
      {"StatusExport",
       [&](const V& t) {
         return S->ModifierStatusExportCarnelisTableau(t, TypeStatusExportationCarnelis::SCR_NonExporte, o);
       }},
      {"Regroupement", [&](const V& t) { return S->ModifierRegroupementTableau(t, 7, o); }},
      {"RespecterPauses", [&](const V& t) { return S->ModifierRespecterPausesTableau(t, true, o); }},
      {"AppelOblig", [&](const V& t) { return S->ModifierAppelObligTableau(t, true, o); }},
  };
  S->Droit = false;
  S->PartieDedans = 0;
  for (const auto& op : operations) {
    SCOPED_TRACE(op.nom);
    const V f = Famille();
    std::vector<decltype(Champs(TypeCours{}))> avant;
    for (uint32_t c : f) avant.push_back(Champs(Lu(c)));
    Entrees.clear();
    Intf<IResultat> r = op.appeler(V{f[0]});
    EXPECT_EQ(Echec(r), kDroits);
    for (size_t i = 0; i < f.size(); ++i) EXPECT_TRUE(Champs(Lu(f[i])) == avant[i]) << f[i];
    EXPECT_TRUE(Entrees.empty());
    EXPECT_TRUE(S->Compactes.empty());
  }
  EXPECT_EQ(Refus([&] { S->ModifierAppelOblig(CoursDe(), true); }), kDroits);
}

// --- fields of the whole course

TEST_F(CoursChamps, EffectifDuCoursDeSesFilsOuDeSonPere) {
  const struct {
    const char* nom;
    size_t indice;  // in the family: 0 the parent, 1 a child
    std::vector<bool> changes;
  } cas[] = {{"père", 0, {true, true, true}}, {"fils", 1, {true, true, false}}};
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    const V f = Famille();
    Entrees.clear();
    EXPECT_EQ(Echec(S->ModifierEffectifTableau(V{f[k.indice]}, 25, OOT_ContinuerSiErreur)), "");
    for (size_t i = 0; i < f.size(); ++i) EXPECT_EQ(Lu(f[i]).EffectifCours == 25u, k.changes[i]) << i;
    EXPECT_EQ(Entrees, Journal{Entree(TO::TO_CoursEffectif, f[k.indice])});
  }
  EXPECT_TRUE(S->Compactes.empty());  // no post-step

  // Refusals: all weeks locked, a negative head count.
  const uint32_t c = CoursDe();
  EXPECT_EQ(Echec(S->ModifierEffectifTableau(V{c}, -3, OOT_ContinuerSiErreur)), kContexte);
  temps.SetDomaineVerrouillage(essai::Semaines(1, 4));
  EXPECT_EQ(Echec(S->ModifierEffectifTableau(V{c}, 25, OOT_ContinuerSiErreur)), kHorsDomaine);
  EXPECT_EQ(Lu(c).EffectifCours, 0u);
  temps.SetDomaineVerrouillage(essai::Semaines(1, 3));
  EXPECT_EQ(Echec(S->ModifierEffectifTableau(V{c}, 25, OOT_ContinuerSiErreur)), "");
  EXPECT_EQ(Lu(c).EffectifCours, 25u);
}

TEST_F(CoursChamps, StatutDExportDUnPereDeSesFilsJamaisDUnFilsSeul) {
  using S_ = TypeStatusExportationCarnelis;
  const S_ initial = Lu(CoursDe()).StatusExportationCarnelis;
  const struct {
    const char* nom;
    size_t indice;
    std::vector<bool> changes;
  } cas[] = {{"père", 0, {true, true, true}}, {"fils : succès sans changement", 1, {false, false, false}}};
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    const V f = Famille();
    Entrees.clear();
    EXPECT_EQ(Echec(S->ModifierStatusExportCarnelisTableau(V{f[k.indice]}, S_::SCR_NonExporte,
                                                                    OOT_ContinuerSiErreur)),
              "");
    for (size_t i = 0; i < f.size(); ++i)
      EXPECT_EQ(Lu(f[i]).StatusExportationCarnelis == S_::SCR_NonExporte, k.changes[i]) << i;
    EXPECT_EQ(Entrees, Journal{Entree(TO::TO_CoursStatusExportCarnelis, f[k.indice])});
  }
  ASSERT_NE(initial, S_::SCR_NonExporte);
  // A course protected against the current user.
  const uint32_t protege = CoursDe();
  ModifierCours(protege, [](TypeCours& r) { r.Protection = TypeProtectionAcces::AccesProtege; });
  EXPECT_EQ(Echec(S->ModifierStatusExportCarnelisTableau(V{protege}, S_::SCR_NonExporte,
                                                                  OOT_ContinuerSiErreur)),
            kDroits);
  EXPECT_EQ(Lu(protege).StatusExportationCarnelis, initial);
}

// The grouping a course held is offered for deletion; a refusal of that
// deletion (a grouping still used elsewhere) leaves it, undoes whatever the
// deletion wrote, and the course change stands.
TEST_F(CoursChamps, RegroupementAncienSupprimeSiPossible) {
  TypeRegroupementCours g;
  regroupements->InitialiserArticle(g);
  g.Nom = "G";
  const uint32_t ancien = regroupements->Creer(g);
  g.Nom = "H";
  const uint32_t nouveau = regroupements->Creer(g);
  V demandes;
  const struct {
    const char* nom;
    uint32_t ancienDuCours;
    bool refuse;
    V demandes;
  } cas[] = {{"sans regroupement avant", 0, false, {}},
             {"suppression refusée", ancien, true, {ancien}},
             {"suppression faite", ancien, false, {ancien}}};
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    const V f = Famille();
    for (uint32_t c : f) ModifierCours(c, [&](TypeCours& r) { r.NumeroRegroupement = k.ancienDuCours; });
    demandes.clear();
    Regroupements->Comportements["Supprimer"] = [&](const essai_traitements::TAppel& a) {
      const uint32_t n = a.Valeur<uint32_t>("ANumeroRegroupementCours");
      demandes.push_back(n);
      if (!k.refuse) return;
      // Writes before refusing, as a deletion may.
      regroupements->SupprimerArticle(n);
      throw Exception("Regroupement encore utilisé");
    };
    EXPECT_EQ(Echec(S->ModifierRegroupementTableau(V{f[0]}, nouveau, OOT_ContinuerSiErreur)), "");
    for (uint32_t c : f) EXPECT_EQ(Lu(c).NumeroRegroupement, nouveau) << c;
    EXPECT_EQ(demandes, k.demandes);
    EXPECT_TRUE(regroupements->ArticleExiste(ancien));
  }
}

// Breaks: the right to change courses and one transaction per course (a
// course whose second child cannot be written keeps its first child as it
// was); a child is refused; all weeks locked is refused.
TEST_F(CoursChamps, RespecterPausesUneTransactionParCours) {
  const V f = Famille();
  EXPECT_EQ(Echec(S->ModifierRespecterPausesTableau(V{f[0]}, true, OOT_ContinuerSiErreur)), "");
  for (uint32_t c : f) EXPECT_TRUE(Lu(c).RespecterPauses) << c;

  const V g = Famille();
  EXPECT_EQ(Echec(S->ModifierRespecterPausesTableau(V{g[1]}, true, OOT_ContinuerSiErreur)), kContexte);
  EXPECT_FALSE(Lu(g[1]).RespecterPauses);

  // A parent whose second child cannot be written: the first child's write
  // is undone.
  const V h = Famille();
  ASSERT_EQ(parentes->GetCoursFils(h[0]), (V{h[1], h[2]}));
  Intf<IPersistanceXi> panne(Nouveau<TPersistanceEnPanne>(cours, h[2]));
  cours->SetPersistance(panne.get());
  const uint32_t suivant = CoursDe();
  Intf<IResultat> r;
  // The array stops at the refused course.
  EXPECT_EQ(Refus([&] { r = S->ModifierRespecterPausesTableau(V{h[0], suivant}, true, OOT_AnnulerSiErreur); }),
            "Erreur(s) lors de la modification d'un tableau d'articles");
  for (uint32_t c : h) EXPECT_FALSE(Lu(c).RespecterPauses) << c;
  EXPECT_FALSE(Lu(suivant).RespecterPauses);  // not reached
  // Continuing: the next course still changes.
  r = S->ModifierRespecterPausesTableau(V{h[0], suivant}, true, OOT_ContinuerSiErreur);
  EXPECT_EQ(Echec(r), "Écriture refusée");
  for (uint32_t c : h) EXPECT_FALSE(Lu(c).RespecterPauses) << c;
  EXPECT_TRUE(Lu(suivant).RespecterPauses);
  cours->SetPersistance(nullptr);

  temps.SetDomaineVerrouillage(essai::Semaines(1, 4));
  const uint32_t c = CoursDe();
  EXPECT_EQ(Echec(S->ModifierRespecterPausesTableau(V{c}, true, OOT_ContinuerSiErreur)), kHorsDomaine);
}

// The roll call: on the course alone, journalled with its own kind, also
// through the array; refused for all weeks locked or a protected course.
TEST_F(CoursChamps, AppelObligatoireSurLeCoursSeul) {
  const V f = Famille();
  S->ModifierAppelOblig(f[1], true);
  EXPECT_TRUE(Lu(f[1]).AppelOblig);
  EXPECT_FALSE(Lu(f[0]).AppelOblig);
  EXPECT_FALSE(Lu(f[2]).AppelOblig);
  EXPECT_EQ(Entrees, Journal{Entree(TO::TO_CoursAppelOblig, f[1])});

  Entrees.clear();
  const uint32_t a = CoursDe(), b = CoursDe();
  EXPECT_EQ(Echec(S->ModifierAppelObligTableau(V{a, b}, true, OOT_ContinuerSiErreur)), "");
  EXPECT_TRUE(Lu(a).AppelOblig);
  EXPECT_TRUE(Lu(b).AppelOblig);
  EXPECT_EQ(Entrees, (Journal{Entree(TO::TO_CoursAppelOblig, a), Entree(TO::TO_CoursAppelOblig, b)}));

  const uint32_t protege = CoursDe();
  ModifierCours(protege, [](TypeCours& r) { r.Protection = TypeProtectionAcces::AccesProtege; });
  EXPECT_EQ(Refus([&] { S->ModifierAppelOblig(protege, true); }), kDroits);
  temps.SetDomaineVerrouillage(essai::Semaines(1, 4));
  EXPECT_EQ(Refus([&] { S->ModifierAppelOblig(a, false); }), kHorsDomaine);
  EXPECT_TRUE(Lu(a).AppelOblig);
  EXPECT_FALSE(Lu(protege).AppelOblig);
}

}  // namespace kc::essai_cours_champs
