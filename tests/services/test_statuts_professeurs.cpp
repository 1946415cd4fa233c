// The teacher-status service: a new status's values, the field setters, the
// weeks of application, the deletion that moves the teachers and the
// default status, and the right asked of calls from another process.
#include <gtest/gtest.h>

#include <functional>

#include "model/BaseXiKC.h"
#include "tests/services/ProfesseursEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_services_statuts_professeurs {

using namespace kc;
using essai_services::kDroits;

namespace {

class StatutsProfesseurs : public essai_services::Professeurs {
 protected:
  const TypeStatutProfesseur& St(uint32_t n) { return *Racine->XiStatutProfesseur()->Donnees(n); }
  static TypeDomaine Intervalle(int premiere, int derniere) {
    TypeDomaine d;
    d.AjouterIntervalle(premiere, derniere);
    return d;
  }
  std::vector<uint32_t> Defauts() {
    std::vector<uint32_t> r;
    for (uint32_t n : Racine->XiStatutProfesseur()->GetNumerosArticles())
      if (St(n).Defaut) r.push_back(n);
    return r;
  }
};

TEST_F(StatutsProfesseurs, NouveauStatutEtChamps) {
  uint32_t n = 0;
  Statuts->Creer("Plein", 192, 128, 32, n);
  ASSERT_NE(n, 0u);
  EXPECT_EQ(St(n).Nom, "Plein");
  EXPECT_EQ(St(n).Quotite, 192);
  EXPECT_EQ(St(n).T1, 128);
  EXPECT_EQ(St(n).T3, 32);
  EXPECT_EQ(St(n).T2Forfait, 0);
  EXPECT_FALSE(St(n).Defaut);
  EXPECT_EQ(St(n).QuotiteHebdomadaire, 2100);
  EXPECT_EQ(St(n).MaxT1ParSemaine, 0);
  EXPECT_EQ(St(n).MaxT1ParCycle, 0);
  EXPECT_EQ(St(n).DomaineApplication, Intervalle(1, 41));

  const struct {
    const char* nom;
    std::function<void(IServiceStatutProfesseur&, uint32_t)> modifier;
    std::function<bool(const TypeStatutProfesseur&)> verifier;
  } cas[] = {
      {"Nom", [](IServiceStatutProfesseur& s, uint32_t n) { s.ModifierNom(n, "Mi-temps"); },
       [](const TypeStatutProfesseur& s) { return s.Nom == "Mi-temps"; }},
      {"Quotite", [](IServiceStatutProfesseur& s, uint32_t n) { s.ModifierQuotite(n, 96); },
       [](const TypeStatutProfesseur& s) { return s.Quotite == 96; }},
      {"T1", [](IServiceStatutProfesseur& s, uint32_t n) { s.ModifierT1(n, 64); },
       [](const TypeStatutProfesseur& s) { return s.T1 == 64; }},
      {"T2Forfait", [](IServiceStatutProfesseur& s, uint32_t n) { s.ModifierT2Forfait(n, 4); },
       [](const TypeStatutProfesseur& s) { return s.T2Forfait == 4; }},
      {"T3", [](IServiceStatutProfesseur& s, uint32_t n) { s.ModifierT3(n, -2); },
       [](const TypeStatutProfesseur& s) { return s.T3 == -2; }},
      {"MaxT1ParSemaine", [](IServiceStatutProfesseur& s, uint32_t n) { s.ModifierMaxT1ParSemaine(n, 6); },
       [](const TypeStatutProfesseur& s) { return s.MaxT1ParSemaine == 6; }},
      {"MaxT1ParCycle", [](IServiceStatutProfesseur& s, uint32_t n) { s.ModifierMaxT1ParCycle(n, 7); },
       [](const TypeStatutProfesseur& s) { return s.MaxT1ParCycle == 7; }},
      {"QuotiteHebdo", [](IServiceStatutProfesseur& s, uint32_t n) { s.ModifierQuotiteHebdo(n, 1800); },
       [](const TypeStatutProfesseur& s) { return s.QuotiteHebdomadaire == 1800; }},
      {"DomaineApplication",
       [](IServiceStatutProfesseur& s, uint32_t n) { s.ModifierDomaineApplication(n, Intervalle(5, 9)); },
       [](const TypeStatutProfesseur& s) { return s.DomaineApplication == Intervalle(5, 9); }},
      // An empty domain changes nothing.
      {"DomaineApplication vide",
       [](IServiceStatutProfesseur& s, uint32_t n) { s.ModifierDomaineApplication(n, DomaineVide); },
       [](const TypeStatutProfesseur& s) { return s.DomaineApplication == Intervalle(5, 9); }},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    c.modifier(*Statuts, n);
    EXPECT_TRUE(c.verifier(St(n)));
    EXPECT_EQ(Issue([&] { c.modifier(*Statuts, 999); }), "inexistant");
  }
  // A status change recomputes none of its teachers.
  const uint32_t p = Enseignant("Prof", n, 96);
  const TypeRessource avant = R(p);
  Statuts->ModifierT1(n, 10);
  EXPECT_EQ(R(p).QuotiteT1, avant.QuotiteT1);
}

// (weeks + added) - removed, a week both added and removed ending removed;
// a status whose weeks would all go keeps them.
TEST_F(StatutsProfesseurs, DomaineEnTableauUnionPuisDifference) {
  uint32_t a = 0, b = 0;
  Statuts->Creer("A", 1, 1, 0, a);
  Statuts->Creer("B", 1, 1, 0, b);
  Statuts->ModifierDomaineApplication(b, Intervalle(1, 2));
  TypeDomaine ajout = Intervalle(42, 44);
  ajout.AjouterSemaine(1);
  const uint32_t tableau[] = {a, 999};
  Intf<IResultatOperationTableau> t =
      Tableau(Statuts->ModifierDomaineApplicationTableau(tableau, ajout, Intervalle(1, 2), OOT_ContinuerSiErreur));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetNumerosEnEchec(), std::vector<uint32_t>{999});
  EXPECT_EQ(St(a).DomaineApplication, Intervalle(3, 44));
  const uint32_t seul[] = {b};
  EXPECT_FALSE(Statuts->ModifierDomaineApplicationTableau(seul, DomaineVide, Intervalle(1, 2), OOT_ContinuerSiErreur));
  EXPECT_EQ(St(b).DomaineApplication, Intervalle(1, 2));
}

// Deleting a status moves its teachers, in one transaction, to the status
// whose ratio is nearest to 0.4887 (their quotas and weekly quotas from it);
// a deleted default passes to the nearest remaining status.
TEST_F(StatutsProfesseurs, SuppressionDeplaceLesProfesseursEtLeDefaut) {
  // Ratios 0.25, 0.5 (the nearest), 1.
  const uint32_t quart = Statut("Quart", 192, 128, 32, 0, true);
  const uint32_t demi = Statut("Demi", 300, 200, 0);
  const uint32_t un = Statut("Un", 200, 100, 0);
  ImplStatuts->ModifierQuotiteHebdo(demi, 1500);
  ImplStatuts->ModifierDomaineApplication(demi, Intervalle(1, 30));
  const uint32_t p1 = Enseignant("P1", quart, 400), p2 = Enseignant("P2", quart, 400), p3 = Enseignant("P3", un, 0);
  Statuts->Supprimer(quart);
  EXPECT_FALSE(Racine->XiStatutProfesseur()->ArticleExiste(quart));
  for (uint32_t p : {p1, p2}) {
    EXPECT_EQ(R(p).NumeroStatut, demi);
    EXPECT_EQ(R(p).QuotiteT1, 200);
    EXPECT_EQ(R(p).QuotiteT2, 100);
    EXPECT_EQ(R(p).QuotiteT3, 400 - 200 - 100);
    EXPECT_EQ(Semaines(p), Valeurs(1, 30, 1500));
  }
  EXPECT_EQ(R(p3).NumeroStatut, un);
  EXPECT_EQ(Defauts(), std::vector<uint32_t>{demi});
  // A status that is not the default leaves the flags alone.
  Statuts->Supprimer(un);
  EXPECT_EQ(R(p3).NumeroStatut, demi);
  EXPECT_EQ(Defauts(), std::vector<uint32_t>{demi});
}

// When a teacher cannot be moved the deletion is undone as a whole: the
// teachers moved before come back, the status stays.
TEST_F(StatutsProfesseurs, SuppressionEchoueeNeLaisseRien) {
  const uint32_t quart = Statut("Quart", 192, 128, 32);
  const uint32_t demi = Statut("Demi", 300, 200, 0);
  const uint32_t p1 = Enseignant("P1", quart, 400), p2 = Enseignant("P2", quart, 400);
  const std::vector<int32_t> semaines = Semaines(p1);
  // The second teacher's change of status is refused.
  ImplProf->StatutsRefuses = {p2};
  EXPECT_EQ(Issue([&] { Statuts->Supprimer(quart); }), "statut refusé");
  EXPECT_TRUE(Racine->XiStatutProfesseur()->ArticleExiste(quart));
  for (uint32_t p : {p1, p2}) {
    EXPECT_EQ(R(p).NumeroStatut, quart);
    EXPECT_EQ(Semaines(p), semaines);
  }
  EXPECT_FALSE(TransactionOuverte());
  // The only status of its teachers: refused by the table's references.
  ImplProf->StatutsRefuses.clear();
  ImplStatuts->Supprimer(demi);
  EXPECT_NE(Issue([&] { Statuts->Supprimer(quart); }), "");
  EXPECT_EQ(R(p1).NumeroStatut, quart);
}

// ModifierDefaut (S, True) leaves one default status; the default routine
// answers False for status 0 and when the service refuses.
TEST_F(StatutsProfesseurs, UnSeulStatutParDefaut) {
  const uint32_t a = Statut("A", 1, 1, 0, true), b = Statut("B", 1, 1, 0);
  Statuts->ModifierDefaut(b, true);
  EXPECT_EQ(Defauts(), std::vector<uint32_t>{b});
  Statuts->ModifierDefaut(b, false);
  EXPECT_TRUE(Defauts().empty());
  EXPECT_FALSE(DefinirStatutParDefaut(Racine.get(), 0));
  EXPECT_FALSE(DefinirStatutParDefaut(Racine.get(), 999));
  EXPECT_TRUE(DefinirStatutParDefaut(Racine.get(), a));
  EXPECT_EQ(ExisteStatutParDefaut(Racine.get()), a);
  EXPECT_TRUE(DefinirStatutParDefaut(Racine.get(), b));
  EXPECT_EQ(Defauts(), std::vector<uint32_t>{b});
}

// Every operation, called from another process, needs PeutModifierProf;
// the calls inside the server need none.
TEST_F(StatutsProfesseurs, DroitDesAppelsExterieurs) {
  const uint32_t s = Statut("S", 192, 128, 32);
  const uint32_t tableau[] = {s};
  using Op = std::function<void(IServiceStatutProfesseur&)>;
  const struct {
    const char* operation;
    Op appel;
  } cas[] = {
      {"Creer",
       [](IServiceStatutProfesseur& x) {
         uint32_t n = 0;
         x.Creer("Nouveau", 1, 1, 0, n);
       }},
      {"ModifierNom", [s](IServiceStatutProfesseur& x) { x.ModifierNom(s, "N"); }},
      {"ModifierQuotite", [s](IServiceStatutProfesseur& x) { x.ModifierQuotite(s, 1); }},
      {"ModifierT1", [s](IServiceStatutProfesseur& x) { x.ModifierT1(s, 1); }},
      {"ModifierT2Forfait", [s](IServiceStatutProfesseur& x) { x.ModifierT2Forfait(s, 1); }},
      {"ModifierT3", [s](IServiceStatutProfesseur& x) { x.ModifierT3(s, 1); }},
      {"ModifierDefaut", [s](IServiceStatutProfesseur& x) { x.ModifierDefaut(s, true); }},
      {"ModifierMaxT1ParSemaine", [s](IServiceStatutProfesseur& x) { x.ModifierMaxT1ParSemaine(s, 1); }},
      {"ModifierMaxT1ParCycle", [s](IServiceStatutProfesseur& x) { x.ModifierMaxT1ParCycle(s, 1); }},
      {"ModifierDomaineApplication",
       [s](IServiceStatutProfesseur& x) { x.ModifierDomaineApplication(s, Intervalle(1, 3)); }},
      {"ModifierDomaineApplicationTableau",
       [&](IServiceStatutProfesseur& x) {
         x.ModifierDomaineApplicationTableau(tableau, Intervalle(4, 5), DomaineVide, OOT_AnnulerSiErreur);
       }},
      {"ModifierQuotiteHebdo", [s](IServiceStatutProfesseur& x) { x.ModifierQuotiteHebdo(s, 1); }},
      {"Supprimer", [s](IServiceStatutProfesseur& x) { x.Supprimer(s); }},
      {"SupprimerTableau",
       [&](IServiceStatutProfesseur& x) { x.SupprimerTableau(tableau, OOT_AnnulerSiErreur); }},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.operation);
    const TypeStatutProfesseur avant = St(s);
    const auto nombre = Racine->XiStatutProfesseur()->GetNbArticles();
    Refuses = {TypeDroitRessource::ModifierProf};
    {
      TGardeAppelExterieur garde(c.operation);
      EXPECT_EQ(Issue([&] { c.appel(*Statuts); }), kDroits);
    }
    EXPECT_EQ(Racine->XiStatutProfesseur()->GetNbArticles(), nombre);
    EXPECT_EQ(St(s).Nom, avant.Nom);
    EXPECT_EQ(St(s).T1, avant.T1);
    EXPECT_EQ(St(s).Defaut, avant.Defaut);
    EXPECT_EQ(St(s).DomaineApplication, avant.DomaineApplication);
  }
  // Inside the server, without the right, every one goes through (the
  // deletions last).
  for (const auto& c : cas) {
    SCOPED_TRACE(c.operation);
    if (std::string(c.operation) == "Supprimer") continue;
    EXPECT_EQ(Issue([&] { c.appel(*Statuts); }), "");
  }
  EXPECT_FALSE(Racine->XiStatutProfesseur()->ArticleExiste(s));
}

}  // namespace

}  // namespace essai_services_statuts_professeurs
