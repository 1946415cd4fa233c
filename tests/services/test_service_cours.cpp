// The course service on the model's test base with real transactions: its
// registration against the rule that gives each number parameter its table,
// the rules its operations share (the change on a domain of weeks with a
// recorded split, the array pattern through a test operation, the
// post-step and the course batch, the journal) and the protections (useless
// protections, a parent's children, the checks of outside calls).
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "clientserver/orders/AppelExterieur.h"
#include "model/BaseXiKC.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/BatchCours.h"
#include "placement/ResultatOperationTableau.h"
#include "placement/ResultatsBase.h"
#include "services/OperationTableau.h"
#include "services/ServiceCours.h"
#include "tests/model/BaseEssai.h"
#include "tests/model/BaseTransEssai.h"
#include "tests/services/CoursEssai.h"
#include "tests/model/BaseUtilisateursEssai.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_service_cours {

using essai_services::Refus;
using V = std::vector<uint32_t>;
using E = TypeEtatCours;
using TO = TypeOperationUtilisateur;

// What the recorded Fractionner does.
enum class TypeSplitEssai { Dedans, Erreur, Leve };

// The course service with Fractionner and CompacterCours recorded, the right
// to change courses in the test's hands, the shared rules reachable, and a
// test operation over them.
class TServiceCoursEssai : public TServiceCours {
 public:
  using TServiceCours::TServiceCours;
  using TServiceCours::CoursSurDomaine;
  using TServiceCours::ExecuterEtapeCours;
  using TServiceCours::ExecuterTableauCours;
  using TServiceCours::PostEtape;
  using TServiceCours::PostEtapeApresLot;
  using TServiceCours::PourCoursOuFils;

  // PeutModifierLesCours answers this field on each call, so a test can withdraw the right and
  // give it back between two calls on the same service.
  bool Droit = true;
  TypeSplitEssai Split = TypeSplitEssai::Dedans;
  // The course number Fractionner hands back as the part inside the domain. Fractionner creates
  // nothing, so a test that goes on to use the answer must put the number of an existing course
  // here.
  uint32_t PartieDedans = 0;
  // One entry for each call of Fractionner, as course:weeks of the domain:number of weeks asked. A
  // split of course 12 on weeks 2 to 3 is recorded as "12:2:2".
  std::vector<std::string> Splits;
  V Compactes;
  std::map<uint32_t, uint32_t> Remplacants;  // what the compaction answers for a course

  // Replaces the real split: it notes the request, then acts as Split says. The note comes before
  // the switch, so a call that raises or answers an error is still counted, and the tests can tell
  // a failed split from one that was not asked for.
  Intf<IResultat> Fractionner(uint32_t ANumeroCours, const TypeDomaine& ADomaineScission, int32_t ANbSemainesScission,
                              uint32_t& ANumeroCoursDansFraction, uint32_t& ANumeroCoursHorsFraction) override {
    Splits.push_back(std::to_string(ANumeroCours) + ":" + std::to_string(ADomaineScission.NombreSemaines()) + ":" +
                     std::to_string(ANbSemainesScission));
    // Both outputs are cleared before the outcome is chosen, so a raised or failed split leaves no
    // course number from an earlier call in the caller's variables. The number outside the domain
    // stays 0 in all three outcomes.
    ANumeroCoursDansFraction = ANumeroCoursHorsFraction = 0;
    switch (Split) {
      case TypeSplitEssai::Leve: throw Exception("Scission refusée");
      // The error comes back as a result and is not raised. CoursSurDomaine must treat the two
      // differently: with an error result it falls back on the whole course, while an exception
      // makes the element fail.
      case TypeSplitEssai::Erreur: return Intf<IResultat>(static_cast<IResultat*>(static_cast<TResultat*>(Nouveau<TErreur>("échec"))));
      case TypeSplitEssai::Dedans: ANumeroCoursDansFraction = PartieDedans; break;
    }
    return nullptr;
  }
  // Runs the real compaction and then replaces its answer for the courses listed in Remplacants.
  // This shows what callers do with a changed number without having to prepare two courses that
  // really merge. The call is noted first, so it counts even if the real compaction raises.
  void CompacterCours(uint32_t ANumeroCours, uint32_t& ANumeroResultat,
                      std::map<uint32_t, uint32_t>* ACorrespondances) override {
    Compactes.push_back(ANumeroCours);
    TServiceCours::CompacterCours(ANumeroCours, ANumeroResultat, ACorrespondances);
    if (auto it = Remplacants.find(ANumeroCours); it != Remplacants.end()) ANumeroResultat = it->second;
  }

  // The memo of each course on ADomaine (through the domain rule and the
  // one-course step); a course of `Refuses` raises after writing its memo.
  std::set<uint32_t> Refuses;
  // The smallest operation that goes through all the shared rules: ExecuterTableauCours runs the
  // elements, ExecuterEtapeCours checks the right and the course, CoursSurDomaine picks the course
  // to change, and the memo is the visible trace. The operation is only a name here: whatever is
  // passed, the step stays the same, which lets a test see what depends on the name alone.
  Intf<IResultat> MemoEssai(const char* operation, std::span<const uint32_t> ATableauCours, const std::string& AMemo,
                            const TypeDomaine& ADomaine, TCardinalDynArray& ATableauCoursDest,
                            TypeOptionOperationTableau AOption, bool sortieSuitEntree = false) {
    TypeTableauCours t;
    t.Operation = operation;
    // The kind is what makes the journal entries appear. SousResultatDeLEtape leaves it unset and
    // finds the journal empty.
    t.Genre = TO::TO_CoursMemo;
    t.SortieSuitEntree = sortieSuitEntree;
    return ExecuterTableauCours(t, ATableauCours, &ATableauCoursDest, AOption, [&](uint32_t n, Intf<IResultat>&) {
      return ExecuterEtapeCours(n, [&](uint32_t c) {
        const uint32_t cible = CoursSurDomaine(c, ADomaine);
        ModifierArticle(*BaseXiKC()->XiCours(), cible, false, [&](TypeCours& r) { r.Memo = AMemo; });
        // The refusal comes after the write on purpose: a memo that is empty afterwards then
        // proves a rollback, not a step that stopped early. The test is on c, the number passed
        // in, and not on cible, which may be another course after a split.
        if (Refuses.count(c)) throw Exception("Refus de l'essai");
        return cible;
      });
    });
  }

 protected:
  bool PeutModifierLesCours() override { return Droit; }
};

// The fixture for the tests of the shared rules, also the base of Protections. S and Journal are
// shorter names for what the parent fixture holds: S is a plain pointer and does not own the
// service.
class ServiceCours : public essai_services::ServiceCoursSurBaseEssai<TServiceCoursEssai> {
 protected:
  void SetUp() override {
    // The parent's SetUp must run first, because S copies the Service pointer as it stands at that
    // moment.
    ServiceCoursSurBaseEssai::SetUp();
    S = Service;
  }
  // The number of places of the grid, used as a place, marks a course that has none, as in the
  // case "mobile sans place".
  int32_t SansPlace() { return temps.GetNombrePlacesGrille(); }
  // A course with those fields (weeks as given, subject of the fixture).
  uint32_t CoursDe(E etat, bool mobile, TypeDomaine domaineCours, TypeDomaine domainePotentiel, int32_t place = 10) {
    const uint32_t c = CoursPlace(place, 2, domaineCours, etat);
    ModifierCours(c, [&](TypeCours& r) {
      r.CoursMobile = mobile;
      r.DomainePotentiel = domainePotentiel;
    });
    return c;
  }
  // Reads the table again at each call, so after a failed step it shows what the rollback left and
  // not a value kept from before.
  std::string Memo(uint32_t c) { return cours->Donnees(c)->Memo; }

  TServiceCoursEssai* S = nullptr;
  // A reference to the parent's list, not a copy: Journal.clear() empties the list the entries are
  // added to, and later entries show up here.
  std::vector<std::pair<int32_t, uint32_t>>& Journal = Entrees;
};

// --- registration

// The rule that names the table of each number parameter.
std::map<std::string, std::string> TablesParNom() {
  // The key is the parameter name alone, whatever the operation. Names whose table depends on the
  // operation are settled in the test before this map is consulted. A name absent from the map is
  // expected to have no table at all.
  std::map<std::string, std::string> t;
  for (const char* n : {"ANumeroCours", "ANumeroCours2", "ANumeroCoursDest", "ANumeroCoursHorsPlacement",
                        "ANumeroCoursDansFraction", "ANumeroCoursHorsFraction", "ANumeroCoursPere",
                        "ANumeroCoursPermuter1", "ANumeroCoursPermuter2", "ANumeroPere", "ANumeroCree",
                        "ATableauCours", "ATableauCoursSource", "ATableauCoursDest", "ATableauCoursDupliques"})
    t[n] = "Cours";
  // Groups and rooms are numbers of the Ressource table too, so names such as ANumeroGroupe and
  // ATableauSalles belong in this list and not under a table of their own.
  for (const char* n : {"ANumeroRessource", "ANumeroAncienneRessource", "ANumeroNouvellesRessources", "ANumeroGroupe",
                        "AListeRessource", "ATableauNouvellesRessources", "ATableauSalles"})
    t[n] = "Ressource";
  t["ANumeroMatiere"] = "Matiere";
  t["ANumeroSite"] = "Site";
  t["ATableauSousFamille"] = "SousFamille";
  t["ATableauDemandeCrees"] = "DemandeReservation";
  t["ANumeroAnnulationCours"] = "AnnulationCours";
  for (const char* n : {"ANumeroCursus", "ATableauCursusAjoutes", "ATableauCursusEnleves"}) t[n] = "Cursus";
  for (const char* n : {"ANumeroModule", "AModulesAjoutes", "AModulesEnleves"}) t[n] = "Module";
  t["ANumeroModeleCours"] = "ModeleCours";
  t["ANumeroPonderation"] = "Ponderation";
  t["ANumeroTypologie"] = "TypologieCours";
  t["ANumeroProtectionCours"] = "ProtectionCours";
  t["ANumeroCopieUtilisateur"] = "CopieUtilisateur";
  t["ANumeroMotifAnnulation"] = "MotifAnnulation";
  for (const char* n : {"ANumeroRelationCours", "ANumeroAncienRelationCours"}) t[n] = "RelationCours";
  t["ANumeroRegroupementCours"] = "RegroupementCours";
  return t;
}

// Walks the registered methods once and builds two lists side by side: what the naming rule asks
// for and what the serializers really carry. Comparing whole lists catches a missing table, a
// wrong table and an extra one alike, and the entry that differs gives the operation and the
// parameter.
TEST_F(ServiceCours, EnregistrementSelonLaRegleDesNoms) {
  // The order counts: the names read from the registration are compared with this list as a
  // sequence. A new operation must be added at the same rank here, and both counts of 64 below
  // raised with it.
  const std::vector<std::string> operations = {
      "Creer", "CreerPourReservationSalle", "CreerAPartirAnnulationSeanceRattrapage",
      "CreerAPartirAnnulationRetablirSeance", "DupliquerTableau", "AffecterCursus", "AppliquerModeleCours",
      "ModifierCursus", "ModifierCursusTableau", "ModifierPonderationAvantApportTableau",
      "ModifierPonderationApresApportTableau", "ModifierPonderationT2Tableau", "ModifierTypologieTableau",
      "ModifierSiteTableau", "CreerProtection", "SupprimerProtection", "SupprimerLesProtections",
      "ModifierProtection", "MAJRelationsCoursPourPere", "ModifierMemoTableau", "ModifierMatiereTableauPere",
      "ModifierMatiereTableau", "ModifierDureeTableau", "ModifierPlace", "ModifierPlaceReservation",
      "DepositionnerTableau", "RendreNonPlacableTableau", "RendrePlacableTableau", "VerrouillerTableau",
      "VerrouillerJauneTableau", "DeverrouillerTableau", "RemplacerRessourcesPourTableau",
      "RemplacerRessourcesEtModifierPlace", "AjouterRessource", "SoustraireRessource", "ModifierEffectifTableau",
      "ModifierStatusExportCarnelisTableau", "ModifierRegroupementTableau", "ModifierRespecterPausesTableau",
      "AjouterUneDisponibilite", "AjouterUneDisponibiliteTableau", "EnleverUneDisponibilite",
      "EnleverUneDisponibiliteTableau", "SupprimerDisponibilitesDuGenre", "SupprimerTableau", "Supprimer",
      "CompacterTableau", "MettreAJourCompactabilite", "Fractionner", "ModifierProprietesPlacementTableau",
      "ModifierMobiliteTableau", "ModifierDomainesTableau", "ModifierDomaineRessourceTableau", "CreerRelationCours",
      "ModifierRelationCours", "SupprimerRelationCours", "SupprimerRelationCoursPourRessource",
      "RegrouperCoursSimpleDansCoursPere", "RegrouperSimpleOuFilsDansPere", "ModifierAppelOblig",
      "ModifierAppelObligTableau", "Permuter", "NommerRegroupement", "RemplacerSallesParGroupeDeSalle"};
  ASSERT_EQ(operations.size(), 64u);

  TBaseXiKC& b = *racine;
  // Tables are recognised by address. A serializer without a table gives "-" and an unlisted table
  // gives "?"; the rule produces neither, so both show up as differences instead of being skipped.
  const std::map<const TXiClientServeur_*, std::string> noms = {
      {b.XiCours(), "Cours"},
      {b.XiRessource(), "Ressource"},
      {b.XiMatiere(), "Matiere"},
      {b.XiSite(), "Site"},
      {b.XiSousFamille(), "SousFamille"},
      {b.XiDemandeReservation(), "DemandeReservation"},
      {b.XiAnnulationCours(), "AnnulationCours"},
      {b.XiCursus(), "Cursus"},
      {b.XiModule(), "Module"},
      {b.XiModeleCours(), "ModeleCours"},
      {b.XiPonderation(), "Ponderation"},
      {b.XiTypologieCours(), "TypologieCours"},
      {b.XiProtectionCours(), "ProtectionCours"},
      {b.XiCopieUtilisateur(), "CopieUtilisateur"},
      {b.XiCopieGroupeUtilisateur(), "CopieGroupeUtilisateur"},
      {b.XiMotifAnnulation(), "MotifAnnulation"},
      {b.XiRelationCours(), "RelationCours"},
      {b.XiRegroupementCours(), "RegroupementCours"},
      {nullptr, "-"}};
  const auto nom = [&](const TXiClientServeur_* t) {
    auto it = noms.find(t);
    return it == noms.end() ? std::string("?") : it->second;
  };

  // The golden table: every parameter the rule names, in operation then
  // parameter order; the two numbers by kind with their kind and tables.
  const std::map<std::string, std::string> regle = TablesParNom();
  Intf<IProxyServiceInvocable> proxy = Liste.GetProxy(IServiceCours::IID);
  // A plain pointer into the object that proxy keeps alive, so proxy must stay in scope as long as
  // generique is used.
  auto* generique = dynamic_cast<TProxyGeneriqueServiceInvocable*>(proxy.get());
  ASSERT_NE(generique, nullptr);
  Intf<IInfoServiceInvocable> info = generique->GetInfoService();
  // The first three methods are not operations of the list, which is why 67 are expected and the
  // loop starts at index 3. The ASSERT stops the test here, before methods are read at shifted
  // indices.
  ASSERT_EQ(info->GetNombreMethodes(), 3 + 64);
  std::vector<std::string> attendu, declare, lues;
  for (int32_t m = 3; m < info->GetNombreMethodes(); ++m) {
    TInfoMethodeServiceInvocable* methode = info->GetInfoMethodeDIndice(m);
    lues.push_back(methode->FNom);
    for (int32_t k = 0; k < methode->GetNombreParametres(); ++k) {
      const std::string p = methode->GetIEmeInfoParametre(k)->FNom;
      // The rule.
      const std::string cle = methode->FNom + "." + p;
      // These full keys must be tested before the rule by name. ANumeroCree, for example, is in
      // the map as Cours, but for CreerRelationCours the created number is that of a
      // RelationCours.
      if (cle == "CreerPourReservationSalle.ANumeroDemandeur")
        attendu.push_back(cle + " par AGenreDemandeur [Ressource, CopieUtilisateur]");
      else if (cle == "CreerProtection.ANumeroAdministre")
        attendu.push_back(cle + " par AGenreAdministre [CopieGroupeUtilisateur, CopieUtilisateur]");
      else if (cle == "CreerRelationCours.ANumeroCree")
        attendu.push_back(cle + " RelationCours");
      else if (auto it = regle.find(p); it != regle.end())
        attendu.push_back(cle + (p.rfind("ATableau", 0) == 0 || p.rfind("AListe", 0) == 0 || p.rfind("AModules", 0) == 0
                                     ? ".Elements "
                                     : " ") +
                          it->second);
      // What the registration gave, on the parameter or its elements.
      for (const std::string& chemin : {p, p + ".Elements"}) {
        TInfoParametreServiceInvocable* i = nullptr;
        // Both paths are tried on every parameter, although one that is not an array need not have
        // an ".Elements" path. An exception and a null answer are both taken as a path that does
        // not exist, and the loop goes on to the next one.
        try {
          i = methode->GetInfoParametre(chemin);
        } catch (const Exception&) {
          continue;
        }
        if (!i) continue;
        // The type of the serializer tells how the parameter was registered. A parameter with some
        // other serializer adds nothing, so a number registered as a plain integer appears as an
        // entry missing from declare.
        if (auto* n = dynamic_cast<TSerialisateurNumeroArticle*>(i->FSerialisateur.get())) {
          declare.push_back(methode->FNom + "." + chemin + " " + nom(n->Table()));
        } else if (auto* g = dynamic_cast<TSerialisateurNumeroEtGenreArticle*>(i->FSerialisateur.get())) {
          std::string t;
          // The tables are listed in the order the serializer gives them, so the expected text
          // fixes that order as well: Ressource before CopieUtilisateur for AGenreDemandeur.
          for (const TXiClientServeur_* x : g->Tables()) t += (t.empty() ? "" : ", ") + nom(x);
          declare.push_back(methode->FNom + "." + chemin + " par " +
                            (g->PremierGenre() ? g->PremierGenre()->FNom : std::string("?")) + " [" + t + "]");
        }
      }
    }
  }
  EXPECT_EQ(lues, operations);
  // Two empty lists would be equal, so the count makes sure that the walk really met the
  // parameters. It changes whenever an operation gains or loses a parameter covered by the rule.
  EXPECT_EQ(attendu.size(), 138u);
  EXPECT_EQ(declare, attendu);
}

// --- the change on a domain of weeks

TEST_F(ServiceCours, ChangementSurUnDomaineDeSemaines) {
  const TypeDomaine s1_4 = essai::Semaines(1, 4), s1_10 = essai::Semaines(1, 10);
  // The course the recorded split hands back. Its own weeks play no part in the expected results:
  // the case on weeks 6 to 7 also gets this course of week 3 as its answer.
  const uint32_t dedans = CoursDe(E::Pose, false, essai::Semaines(3, 3), essai::Semaines(3, 3));
  // Stands for the number of the case's own course, which is known only once CoursDe has created
  // it within the table. 0 could not serve, since it already means a refusal.
  constexpr uint32_t kLeCours = 0xFFFFFFFFu;
  // The cases follow the decisions of CoursSurDomaine. A father and a course without a week in the
  // domain are refused before any split. A course to be placed is judged on its potential weeks,
  // one in failure on its own: with weeks 1 to 2, a potential of 1 to 10 and a domain of 6 to 7,
  // the first is split and the second refused. A mobile course without a place is taken whole,
  // with no split.
  const struct {
    const char* nom;
    uint32_t numero;
    TypeDomaine domaine;
    TypeSplitEssai split;
    uint32_t attendu;  // 0: refused; kLeCours: the course itself
    const char* refus;
    bool scinde;
  } cas[] = {
      {"un père", Cours(TypeParenteCours::CoursPere), s1_4, TypeSplitEssai::Dedans, 0, "Contexte d'appel incorrect",
       false},
      {"semaines du cours hors du domaine", CoursDe(E::Pose, false, s1_4, s1_10), essai::Semaines(8, 9),
       TypeSplitEssai::Dedans, 0, "Modification impossible", false},
      {"mobile sans place : tout le cours", CoursDe(E::APoser, true, TypeDomaine(), s1_10, SansPlace()),
       essai::Semaines(2, 3), TypeSplitEssai::Dedans, kLeCours, "", false},
      {"à poser : son domaine potentiel compte", CoursDe(E::APoser, true, essai::Semaines(1, 2), s1_10, 10),
       essai::Semaines(6, 7), TypeSplitEssai::Dedans, dedans, "", true},
      {"mobile en échec : son domaine de cours compte", CoursDe(E::EnEchec, true, essai::Semaines(1, 2), s1_10, 10),
       essai::Semaines(6, 7), TypeSplitEssai::Dedans, 0, "Modification impossible", false},
      {"mobile en échec sur ses semaines", CoursDe(E::EnEchec, true, essai::Semaines(1, 2), s1_10, 10),
       essai::Semaines(2, 3), TypeSplitEssai::Dedans, dedans, "", true},
      {"non mobile placé : la partie dans le domaine", CoursDe(E::Pose, false, s1_4, s1_4), essai::Semaines(2, 3),
       TypeSplitEssai::Dedans, dedans, "", true},
      {"scission en erreur : tout le cours", CoursDe(E::Pose, false, s1_4, s1_4), essai::Semaines(2, 3),
       TypeSplitEssai::Erreur, kLeCours, "", true},
      {"scission qui lève : l'élément échoue", CoursDe(E::Pose, false, s1_4, s1_4), essai::Semaines(2, 3),
       TypeSplitEssai::Leve, 0, "Scission refusée", true},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    S->Splits.clear();
    S->Split = c.split;
    S->PartieDedans = dedans;
    // Stays 0 when the call raises, which is the value the refused cases expect. One comparison
    // then serves both outcomes.
    uint32_t rendu = 0;
    EXPECT_EQ(Refus([&] { rendu = S->CoursSurDomaine(c.numero, c.domaine); }), c.refus);
    EXPECT_EQ(rendu, c.attendu == kLeCours ? c.numero : c.attendu);
    // Every case that splits asks for a domain of two weeks, 2 to 3 or 6 to 7, hence the fixed
    // ":2:2". The other cases must leave the list empty: being refused is not enough if a split
    // was made first.
    const std::vector<std::string> splits =
        c.scinde ? std::vector<std::string>{std::to_string(c.numero) + ":2:2"} : std::vector<std::string>{};
    EXPECT_EQ(S->Splits, splits);
  }
}

// --- the array pattern

TEST_F(ServiceCours, ElementDuMilieuEnEchec) {
  S->Split = TypeSplitEssai::Erreur;  // each course is changed whole
  const TypeDomaine s = essai::Semaines(1, 4);
  // The father is the element bound to fail, since CoursSurDomaine refuses it. It stands in the
  // middle so that there is one course to look at before the failure and one after it.
  const uint32_t a = CoursDe(E::Pose, false, s, s), pere = Cours(TypeParenteCours::CoursPere),
                 c = CoursDe(E::Pose, false, s, s);
  const V tableau = {a, pere, c};
  const struct {
    TypeOptionOperationTableau option;
    bool leve;
    V sortie;
  } cas[] = {{OOT_ContinuerSiErreur, false, {a, c}}, {OOT_AnnulerSiErreur, true, {}}};
  for (const auto& k : cas) {
    SCOPED_TRACE(static_cast<int>(k.option));
    // Both options run on the same three courses, so the "m" left by the first case has to go.
    // Otherwise the second case could not show that the third course was not reached.
    for (uint32_t n : tableau) ModifierCours(n, [](TypeCours& r) { r.Memo.clear(); });
    Journal.clear();
    // The 99 is a leftover that the operation must remove: the exact comparison with {a, c} would
    // fail if results were added after it.
    TCardinalDynArray sortie = {99};
    Intf<IResultat> r;
    const std::string refus = Refus([&] { r = S->MemoEssai("ModifierMemoTableau", tableau, "m", s, sortie, k.option); });
    // In spite of its name, OOT_AnnulerSiErreur does not undo the elements already done. It stops
    // at the first failure and raises for the whole array, so a caller that needs all or nothing
    // cannot rely on this option alone.
    if (k.leve) {
      // The first element stays changed, the third is not run.
      EXPECT_EQ(refus, "Erreur(s) lors de la modification d'un tableau d'articles");
      EXPECT_EQ(Memo(a), "m");
      EXPECT_EQ(Memo(c), "");
      continue;
    }
    EXPECT_EQ(refus, "");
    auto* t = dynamic_cast<TResultatOperationTableau*>(r.get());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetNbSucces(), 2);
    EXPECT_EQ(t->GetNumerosEnEchec(), V{pere});
    ASSERT_EQ(t->GetNbResultats(), 1);
    EXPECT_EQ(t->GetResultats()[0]->GetMessage(), "Contexte d'appel incorrect");
    EXPECT_EQ(Memo(a), "m");
    EXPECT_EQ(Memo(c), "m");
    // By default the output holds the successes only, here two numbers for three inputs. Ranks in
    // the output therefore do not match ranks in the input unless SortieSuitEntree is set.
    EXPECT_EQ(sortie, k.sortie);
    const std::vector<std::pair<int32_t, uint32_t>> journal = {{static_cast<int32_t>(TO::TO_CoursMemo), a},
                                                               {static_cast<int32_t>(TO::TO_CoursMemo), c}};
    EXPECT_EQ(Journal, journal);
  }
}

TEST_F(ServiceCours, EchecDUnElementAnnuleSesChangementsEtSuitLEntree) {
  S->Split = TypeSplitEssai::Erreur;
  const TypeDomaine s = essai::Semaines(1, 4);
  const uint32_t a = CoursDe(E::Pose, false, s, s), b = CoursDe(E::Pose, false, s, s);
  // The first course fails and the second succeeds, so the test also shows that undoing one
  // element does not touch the next.
  S->Refuses = {a};
  TCardinalDynArray sortie;
  Intf<IResultat> r = S->MemoEssai("ModifierMemoTableau", V{a, b}, "m", s, sortie, OOT_ContinuerSiErreur, true);
  // The failed step wrote its memo before refusing: rolled back.
  EXPECT_EQ(Memo(a), "");
  EXPECT_EQ(Memo(b), "m");
  // An output that follows the input keeps the failed course in its place.
  EXPECT_EQ(sortie, (V{a, b}));
  // Only the course that succeeded is in the journal, although the output lists both. With
  // SortieSuitEntree a number in the output is thus no proof of a change.
  EXPECT_EQ(Journal, (std::vector<std::pair<int32_t, uint32_t>>{{static_cast<int32_t>(TO::TO_CoursMemo), b}}));
}

// Follows one course whose compaction answers another number. Outside a batch the post-step runs
// at once and the output holds the replacement; inside an open batch no compaction is made and the
// output keeps the number passed in.
TEST_F(ServiceCours, JournalDuCoursDeLAppelantEtPostEtapeHorsLot) {
  S->Split = TypeSplitEssai::Erreur;
  const TypeDomaine s = essai::Semaines(1, 4);
  const uint32_t a = CoursDe(E::Pose, false, s, s), remplacant = CoursDe(E::Pose, false, s, s);
  S->Remplacants[a] = remplacant;
  const struct {
    const char* nom;
    bool enLot;
    V compactes;
    V sortie;
  } cas[] = {{"hors lot", false, {a}, {remplacant}}, {"dans un lot ouvert", true, {}, {a}}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    S->Compactes.clear();
    Journal.clear();
    TCardinalDynArray sortie;
    {
      // The optional opens the batch only for the case that wants one. The inner block closes it
      // before the checks, so an empty Compactes also shows that closing the batch compacts
      // nothing through this service.
      std::optional<TGardeBatchCours> lot;
      if (c.enLot) lot.emplace();
      S->MemoEssai("ModifierMemoTableau", V{a}, "m", s, sortie, OOT_ContinuerSiErreur);
    }
    EXPECT_EQ(S->Compactes, c.compactes);
    EXPECT_EQ(sortie, c.sortie);
    // The journal names the course the caller passed.
    EXPECT_EQ(Journal, (std::vector<std::pair<int32_t, uint32_t>>{{static_cast<int32_t>(TO::TO_CoursMemo), a}}));
  }
  // The batch mode is not held by the service, so a guard that failed to close would change what
  // the calls below do. This has to be settled before they are made.
  EXPECT_FALSE(EstEnModeBatchCours());
  // After a batch: the post-step on each course only when no batch is left
  // open; its exceptions are ignored.
  S->Compactes.clear();
  {
    TGardeBatchCours externe;
    S->PostEtapeApresLot(V{a});
  }
  EXPECT_TRUE(S->Compactes.empty());
  S->PostEtapeApresLot(V{a, remplacant});
  EXPECT_EQ(S->Compactes, (V{a, remplacant}));
}

TEST_F(ServiceCours, ConversionDesNumerosParOperation) {
  // begin and end come from two separate calls, so the function must answer with the same storage
  // both times. The copy into a vector allows a comparison with the literal list, order included.
  const std::vector<std::string_view> convertissantes(TServiceCours::OperationsTableauConvertissantes().begin(),
                                                      TServiceCours::OperationsTableauConvertissantes().end());
  EXPECT_EQ(convertissantes,
            (std::vector<std::string_view>{"DupliquerTableau", "ModifierPonderationAvantApportTableau",
                                           "ModifierPonderationApresApportTableau", "ModifierPonderationT2Tableau",
                                           "ModifierTypologieTableau", "ModifierSiteTableau", "ModifierMemoTableau",
                                           "ModifierDureeTableau", "DepositionnerTableau", "RendreNonPlacableTableau",
                                           "RendrePlacableTableau", "RemplacerRessourcesPourTableau"}));
  S->Split = TypeSplitEssai::Erreur;
  const TypeDomaine s = essai::Semaines(1, 4);
  const uint32_t a = CoursDe(E::Pose, false, s, s);
  // Two names from the list above and three outside it, all run with the same memo step. Only the
  // name differs, so it alone decides whether the result tolerates converted numbers. An operation
  // whose name contains "Tableau" is not tolerant for that reason.
  const struct {
    const char* operation;
    bool tolerant;
  } cas[] = {{"ModifierMemoTableau", true},
             {"RemplacerRessourcesPourTableau", true},
             {"AjouterUneDisponibiliteTableau", false},
             {"EnleverUneDisponibiliteTableau", false},
             {"VerrouillerTableau", false}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.operation);
    TCardinalDynArray sortie;
    Intf<IResultat> r = S->MemoEssai(c.operation, V{a}, "m", s, sortie, OOT_ContinuerSiErreurRetourSucces);
    // With this option a TResultatOperationTableau comes back even though the only element
    // succeeds, and the flag and the table can be read from it.
    auto* t = dynamic_cast<TResultatOperationTableau*>(r.get());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->IdentsTolerants(), c.tolerant);
    EXPECT_EQ(t->Xi(), racine->XiCours());
  }
}

// A step that answers a sub-result: the element succeeds with it, a
// cancellation without error among the cancelled numbers.
TEST_F(ServiceCours, SousResultatDeLEtape) {
  const uint32_t a = Cours(), b = Cours();
  TServiceCours::TypeTableauCours t;
  t.Operation = "DupliquerTableau";
  TCardinalDynArray sortie;
  // The step is passed without ExecuterEtapeCours, so nothing here looks at the right or at the
  // returned number. Under OOT_AnnulerSiErreur an error would raise; the cancellation of b does
  // not, and it counts neither as a success nor as a failure.
  Intf<IResultat> r = S->ExecuterTableauCours(t, V{a, b}, &sortie, OOT_AnnulerSiErreur,
                                              [&](uint32_t n, Intf<IResultat>& sousResultat) {
                                                if (n == b)
                                                  sousResultat = Intf<IResultat>(static_cast<IResultat*>(
                                                      Nouveau<TResultatBaseAnnulationTraitementSansErreur>()));
                                                // The answer differs from the input so that the
                                                // output can be seen to come from the step. Course b
                                                // has its answer there too, although it is counted
                                                // as cancelled.
                                                return n + 100;
                                              });
  auto* resultat = dynamic_cast<TResultatOperationTableau*>(r.get());
  ASSERT_NE(resultat, nullptr);
  EXPECT_EQ(resultat->GetNbSucces(), 1);
  EXPECT_EQ(resultat->GetNumerosAnnules(), V{b});
  EXPECT_EQ(resultat->GetNbEchecs(), 0);
  EXPECT_EQ(sortie, (V{a + 100, b + 100}));
  EXPECT_TRUE(Journal.empty());  // no kind: no journal
}

TEST_F(ServiceCours, EtapeDUnCoursDemandeLeDroitEtUnCoursExistant) {
  const uint32_t a = CoursDe(E::Pose, false, essai::Semaines(1, 2), essai::Semaines(1, 2));
  // Counts the runs of the change itself. Still 0 after the three refusals, it proves that the
  // right and the course are checked before the change and not after it.
  int appels = 0;
  const auto changer = [&](uint32_t c) {
    ++appels;
    return c;
  };
  S->Droit = false;
  EXPECT_EQ(Refus([&] { S->ExecuterEtapeCours(a, changer); }), "Droits insuffisants");
  S->Droit = true;
  // Only the fact of a refusal is checked for number 0 and for a number far past the created ones,
  // not its wording.
  EXPECT_NE(Refus([&] { S->ExecuterEtapeCours(0, changer); }), "");
  EXPECT_NE(Refus([&] { S->ExecuterEtapeCours(a + 1000, changer); }), "");
  EXPECT_EQ(appels, 0);
  EXPECT_EQ(S->ExecuterEtapeCours(a, changer), a);
  EXPECT_EQ(appels, 1);
}

// The father's own number must not be among those visited: a caller that also wants to change the
// father has to do so itself. A child or a simple course is visited alone, and the brothers of f1
// are left out.
TEST_F(ServiceCours, UnChangementDemandeSurUnPereVaASesFils) {
  const uint32_t pere = Cours(TypeParenteCours::CoursPere), f1 = Cours(TypeParenteCours::CoursFils),
                 f2 = Cours(TypeParenteCours::CoursFils), simple = Cours();
  Fils(pere, f1);
  Fils(pere, f2);
  const struct {
    uint32_t numero;
    V changes;
  } cas[] = {{pere, {f1, f2}}, {f1, {f1}}, {simple, {simple}}};
  for (const auto& c : cas) {
    V changes;
    S->PourCoursOuFils(c.numero, [&](uint32_t n) { changes.push_back(n); });
    EXPECT_EQ(changes, c.changes) << c.numero;
  }
}

// A course that does not exist stands for itself, nothing merged.
TEST_F(ServiceCours, CompactionDUnCoursAbsent) {
  uint32_t x = 0;
  // The map starts with an entry so that the test sees it emptied. A caller that gathers
  // correspondences over several courses must therefore pass a fresh map each time or save its
  // content between calls.
  std::map<uint32_t, uint32_t> correspondances = {{1, 2}};
  // The qualified name calls the real method directly, past the override of the test class, so
  // neither Compactes nor Remplacants has a part in the answer.
  S->TServiceCours::CompacterCours(7, x, &correspondances);
  EXPECT_EQ(x, 7u);
  EXPECT_TRUE(correspondances.empty());
}

// --- protections

class Protections : public ServiceCours {
 protected:
  // Prepares, for each of three authorisations, a group and a user in the user base and the copy
  // of each on the course side. Protections name the copies, while the authorisation is found
  // through the original, so both have to exist for a case to mean anything.
  void SetUp() override {
    ServiceCours::SetUp();
    Utilisateurs = std::make_unique<essai::TBaseUtilisateursInstallee>();
    const uint32_t serveur = Utilisateurs->Recherche().FServeur;
    for (auto [nom, autorisation] : {std::pair{"Admins", TypeGenreAutorisation::GA_Admin},
                                     std::pair{"Modif", TypeGenreAutorisation::GA_Modif},
                                     std::pair{"Consult", TypeGenreAutorisation::GA_Consult}}) {
      const uint32_t g = Utilisateurs->Groupe(nom, autorisation);
      GroupesUti[autorisation] = g;
      CopiesGroupes[autorisation] = Groupe(nom, g);
      const uint32_t u = Utilisateurs->Utilisateur(nom);
      // The authorisation comes from belonging to the group on a given server. It has to be the
      // one the lookup works for, hence the number read from Recherche() above.
      Utilisateurs->Affecter(u, g, serveur);
      CopiesUtilisateurs[autorisation] = Copie(nom, u);
    }
    const uint32_t superviseur = Utilisateurs->Utilisateur("Superviseur");
    // The reserved user is known by the number of the original, not of the copy. It is put in no
    // group here, so the reservation alone explains why a protection for it is useless.
    Utilisateurs->Recherche().FUtilisateurs->NumeroSuperviseur = superviseur;
    CopieSuperviseur = Copie("Superviseur", superviseur);
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp: the user base goes before the base it was installed
    // over.
    Utilisateurs.reset();
    ServiceCours::TearDown();
  }
  // Returns a copy, so a list taken before a call stays as it was and can be compared with the one
  // after it.
  V ProtectionsDe(uint32_t c) { return protectionsCours->GetProtectionsDeCours(c); }

  std::unique_ptr<essai::TBaseUtilisateursInstallee> Utilisateurs;
  std::map<TypeGenreAutorisation, uint32_t> GroupesUti, CopiesGroupes, CopiesUtilisateurs;
  uint32_t CopieSuperviseur = 0;
};

TEST_F(Protections, ProtectionInutileCompteeDansLesSucces) {
  using GA = TypeGenreAutorisation;
  using GAd = TypeGenreAdministre;
  const uint32_t pere = Cours(TypeParenteCours::CoursPere), fils = Cours(TypeParenteCours::CoursFils);
  Fils(pere, fils);
  const uint32_t simple = Cours();
  // A protection is useless on a child, for the reserved user, for parties that administer or only
  // consult, and for a group copy without an original. The child is tried with the user who
  // modifies, the very one accepted on the simple course, so only the parentage can explain that
  // refusal.
  const struct {
    const char* nom;
    uint32_t numeroCours;
    GAd genre;
    uint32_t administre;
    bool cree;
  } cas[] = {
      {"un cours fils", fils, GAd::User, CopiesUtilisateurs[GA::GA_Modif], false},
      {"l'utilisateur réservé", simple, GAd::User, CopieSuperviseur, false},
      {"un administrateur", simple, GAd::User, CopiesUtilisateurs[GA::GA_Admin], false},
      {"un utilisateur en consultation", simple, GAd::User, CopiesUtilisateurs[GA::GA_Consult], false},
      {"un groupe d'administrateurs", simple, GAd::Grp, CopiesGroupes[GA::GA_Admin], false},
      {"un groupe en consultation", simple, GAd::Grp, CopiesGroupes[GA::GA_Consult], false},
      {"la copie d'aucun groupe", simple, GAd::Grp, Groupe("Sans original", 0), false},
      {"un utilisateur qui modifie", simple, GAd::User, CopiesUtilisateurs[GA::GA_Modif], true},
      {"un groupe qui modifie, sur un père", pere, GAd::Grp, CopiesGroupes[GA::GA_Modif], true},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    Journal.clear();
    const V avant = ProtectionsDe(c.numeroCours);
    // A useless protection is reported by an exception, even for a single course. A direct caller
    // has to expect it, while the array pattern turns it into a cancelled number.
    const std::string refus = Refus([&] { S->CreerProtection(c.numeroCours, c.genre, c.administre); });
    if (!c.cree) {
      EXPECT_EQ(refus, "Erreur sur traitement comptabilisée dans les Succes");
      EXPECT_EQ(ProtectionsDe(c.numeroCours), avant);
      EXPECT_TRUE(Journal.empty());
      continue;
    }
    EXPECT_EQ(refus, "");
    const V apres = ProtectionsDe(c.numeroCours);
    // The ASSERT protects the call to back() below, which needs a list that is not empty. The new
    // record is expected at the end of the list.
    ASSERT_EQ(apres.size(), avant.size() + 1);
    const TypeProtectionCours* p = protectionsCours->Donnees(apres.back());
    EXPECT_EQ(p->Administre, (TypeAdministre{c.genre, c.administre}));
    EXPECT_EQ(Journal, (std::vector<std::pair<int32_t, uint32_t>>{
                           {static_cast<int32_t>(TO::TO_CoursDroitsAcces), c.numeroCours}}));
  }
  // A kind of party that is neither a group nor a user (a remote byte).
  EXPECT_EQ(Refus([&] { S->CreerProtection(simple, static_cast<GAd>(7), CopiesUtilisateurs[GA::GA_Modif]); }),
            "Contexte d'appel incorrect");
  // In an array a useless protection counts as done, whatever the option.
  Intf<IResultat> r = ExecuterOperationTableau(
      TypeGenreOperationTableau::Modification, cours, V{fils, simple}, OOT_AnnulerSiErreur,
      [&](uint32_t n) { S->CreerProtection(n, GAd::User, CopieSuperviseur); });
  auto* t = dynamic_cast<TResultatOperationTableau*>(r.get());
  ASSERT_NE(t, nullptr);
  // A failure under OOT_AnnulerSiErreur would have raised before this point. Both elements are
  // useless here and both were run, so the first did not stop the second.
  EXPECT_EQ(t->GetNbEchecs(), 0);
  EXPECT_EQ(t->GetNumerosAnnules(), (V{fils, simple}));
}

TEST_F(Protections, ModifierLaProtectionDUnPereChangeSesFils) {
  const uint32_t pere = Cours(TypeParenteCours::CoursPere), f1 = Cours(TypeParenteCours::CoursFils),
                 f2 = Cours(TypeParenteCours::CoursFils), autre = Cours();
  Fils(pere, f1);
  Fils(pere, f2);
  const uint32_t proprietaire = CopiesUtilisateurs[TypeGenreAutorisation::GA_Modif];
  // One call on the father writes the protection and the owner on the father and on each child,
  // unlike PourCoursOuFils, which leaves the father out.
  S->ModifierProtection(pere, TypeProtectionAcces::AccesProtege, proprietaire);
  for (uint32_t c : {pere, f1, f2}) {
    EXPECT_EQ(cours->Donnees(c)->Protection, TypeProtectionAcces::AccesProtege) << c;
    EXPECT_EQ(cours->Donnees(c)->Proprietaire, proprietaire) << c;
  }
  EXPECT_EQ(cours->Donnees(autre)->Protection, TypeProtectionAcces::AccesLibre);
  // Three courses changed but there is a single entry, for the number the caller passed.
  EXPECT_EQ(Journal, (std::vector<std::pair<int32_t, uint32_t>>{{static_cast<int32_t>(TO::TO_CoursDroitsAcces), pere}}));
  // Inside calls too need the right to change courses.
  S->Droit = false;
  EXPECT_EQ(Refus([&] { S->ModifierProtection(autre, TypeProtectionAcces::AccesProtege, proprietaire); }),
            "Droits insuffisants");
  EXPECT_EQ(cours->Donnees(autre)->Protection, TypeProtectionAcces::AccesLibre);
}

// Called from outside, the four operations need the right to change courses
// and a course not protected against the current user; inside calls keep
// what their callers rely on (deletion, duplication, models, bookings).
TEST_F(Protections, AppelsExterieursVerifiesAppelsInterieursNon) {
  const uint32_t autreProprietaire = CopiesUtilisateurs[TypeGenreAutorisation::GA_Modif];
  const uint32_t groupe = CopiesGroupes[TypeGenreAutorisation::GA_Modif];
  struct Operation {
    const char* nom;
    std::function<void(uint32_t cours)> appeler;
    // The state before, and whether the call changed it.
    std::function<bool(uint32_t cours)> change;
  };
  // The number of records of each course before the call, filled by the two builders below and
  // read by the change functions. It is declared first because the lambdas hold a reference to it.
  // For a course made in another way the lookup would give 0.
  std::map<uint32_t, size_t> avant;
  // Each operation comes with its own way of seeing an effect. Three compare the number of records
  // with avant; ModifierProtection looks for AccesLibre, which can only come from the call, since
  // both builders leave the course in AccesProtege. SupprimerProtection takes the number of a
  // record, so the course must have at least one.
  const std::vector<Operation> operations = {
      {"CreerProtection", [&](uint32_t c) { S->CreerProtection(c, TypeGenreAdministre::Grp, groupe); },
       [&](uint32_t c) { return ProtectionsDe(c).size() != avant[c]; }},
      {"SupprimerProtection", [&](uint32_t c) { S->SupprimerProtection(ProtectionsDe(c).front()); },
       [&](uint32_t c) { return ProtectionsDe(c).size() != avant[c]; }},
      {"SupprimerLesProtections", [&](uint32_t c) { S->SupprimerLesProtections(c); },
       [&](uint32_t c) { return ProtectionsDe(c).size() != avant[c]; }},
      {"ModifierProtection",
       [&](uint32_t c) { S->ModifierProtection(c, TypeProtectionAcces::AccesLibre, copie); },
       [&](uint32_t c) { return cours->Donnees(c)->Protection == TypeProtectionAcces::AccesLibre; }},
  };
  // A course protected against the connected user (its owner is another
  // user), with a protection record for another group.
  const auto coursProtege = [&] {
    const uint32_t c = Cours();
    ModifierCours(c, [&](TypeCours& r) {
      r.Protection = TypeProtectionAcces::AccesProtege;
      r.Proprietaire = autreProprietaire;
    });
    // The record gives the two deletions something to remove. It is written through the fixture,
    // because CreerProtection would refuse a group of administrators as useless.
    Protection(c, TypeGenreAdministre::Grp, CopiesGroupes[TypeGenreAutorisation::GA_Admin]);
    avant[c] = ProtectionsDe(c).size();
    return c;
  };
  // The course is protected as well, but its owner is the connected user, so it is not protected
  // against that user. Only the owner separates it from the course of the other builder, which
  // keeps the ownership check apart from the protection level.
  const auto coursLibre = [&] {
    const uint32_t c = Cours();
    ModifierCours(c, [&](TypeCours& r) { r.Proprietaire = copie; });
    Protection(c, TypeGenreAdministre::Grp, CopiesGroupes[TypeGenreAutorisation::GA_Admin]);
    ModifierCours(c, [&](TypeCours& r) { r.Protection = TypeProtectionAcces::AccesProtege; });
    avant[c] = ProtectionsDe(c).size();
    return c;
  };
  // Each refused case lacks one thing only: the first has the right but not the ownership, the
  // second the ownership but not the right. The last repeats the first from inside and must pass,
  // so the guard alone makes the difference.
  const struct {
    const char* nom;
    bool exterieur;
    bool droit;
    bool protege;
    bool refuse;
  } cas[] = {
      {"de l'extérieur, protégé contre l'utilisateur", true, true, true, true},
      {"de l'extérieur, sans le droit", true, false, false, true},
      {"de l'extérieur, propriétaire et droit", true, true, false, false},
      {"de l'intérieur, protégé contre l'utilisateur", false, true, true, false},
  };
  for (const Operation& o : operations)
    for (const auto& c : cas) {
      SCOPED_TRACE(std::string(o.nom) + " " + c.nom);
      // A new course for each pair of operation and case, because a call that succeeds changes its
      // records or its protection and would spoil the starting state of the next.
      const uint32_t numero = c.protege ? coursProtege() : coursLibre();
      S->Droit = c.droit;
      std::string refus;
      {
        // The guard marks the call as coming from outside and must live while it runs. It is built
        // only for the outside cases and gone before the checks below.
        std::optional<TGardeAppelExterieur> garde;
        if (c.exterieur) garde.emplace(o.nom);
        refus = Refus([&] { o.appeler(numero); });
      }
      S->Droit = true;
      EXPECT_EQ(refus, c.refuse ? "Droits insuffisants" : "");
      // Checked besides the message: a refused operation must leave the course as it was, and an
      // accepted one must have had its effect.
      EXPECT_EQ(o.change(numero), !c.refuse);
    }
  // Only the operation's first entry is told it is outside: the deletions
  // SupprimerLesProtections makes are inside calls.
  const uint32_t numero = coursLibre();
  // A second record beside the one from coursLibre, so that removing them all takes more than one
  // deletion under the same guard.
  Protection(numero, TypeGenreAdministre::Grp, groupe);
  {
    TGardeAppelExterieur garde("SupprimerLesProtections");
    S->SupprimerLesProtections(numero);
  }
  EXPECT_TRUE(ProtectionsDe(numero).empty());
}

}  // namespace kc::essai_service_cours
