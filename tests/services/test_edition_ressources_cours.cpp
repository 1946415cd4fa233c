// The weeks on which a resource or a subject is free in a course, on the
// model's test base (5 days of 20 places) with real transactions: a placed
// course K of teacher P and class C1 at day 0, slot 10, for 2 places on
// weeks 1 to 10, and around it another course of teacher Q at the same place
// on weeks 3 and 4, unavailabilities of teacher R, of C1 (already in K) and
// of class C2, and a grouping GR of C1 and C2. Every answer is checked with
// the base left as it was: the evaluations after a change run in a
// transaction that is always rolled back.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "clientserver/InitialisationClientServeur.h"
#include "model/OptionsOperationsCours.h"
#include "placement/EvaluationCours.h"
#include "placement/InitialisationPlacement.h"
#include "services/UtilitaireKC_EditionRessourcesCours.h"
#include "tests/model/BaseEssai.h"
#include "tests/model/BaseTransEssai.h"

namespace kc::essai_edition_ressources_cours {

using ::essai::Domaine;
using ::essai::Semaines;
using G = TypeGenreRessource;
using GD = TypeGenreDisponibilite;
using S = TypeSymptome;
using U = TUtilitaireKCEditionRessourcesCours;

constexpr int32_t kNbHoraires = 20;
int32_t Place(int32_t jour, int32_t horaire) { return jour * kNbHoraires + horaire; }

// The diagnostic settings: reset (occupations and resource unavailabilities
// refused, incompatible subjects accepted), accepting nothing, or
// everything.
TypeParametresDiagnostic Parametres() {
  TypeParametresDiagnostic p;
  Clear(p);
  return p;
}
TypeParametresDiagnostic AucunAccepte() { return TypeParametresDiagnostic{}; }
TypeParametresDiagnostic TousAcceptes() {
  TypeParametresDiagnostic p;
  for (int s = 0; s < kNombreSymptomes; ++s) p.FSymptomesAcceptes.Inclure(static_cast<S>(s));
  return p;
}

// What the evaluations may have touched: every course and every relation.
using TypeEmpreinte = std::vector<std::tuple<uint32_t, uint32_t, uint32_t, int32_t, uint64_t>>;

class LibertesDansCours : public ::testing::Test, public essai::TBaseEssai {
 protected:
  void SetUp() override {
    static const bool fait = (InitialiserUnitesClientServeur(), InitialiserUnitesPlacement(), true);
    (void)fait;
    Transactions = Intf<essai::TBaseTransEssai>(Nouveau<essai::TBaseTransEssai>(racine.get()));
    TSetupBaseXi::SetBaseTrans(*racine, Transactions.get());

    p = Ressource(G::Professeur, "P");
    q = Ressource(G::Professeur, "Q");
    r = Ressource(G::Professeur, "R");
    c1 = Ressource(G::Classe, "C1");
    c2 = Ressource(G::Classe, "C2");
    gr = Ressource(G::Groupe, "GR");
    Relier(gr, c1);
    Relier(gr, c2);

    k = CoursPlace(Place(0, 10), 2, Semaines(1, 10));
    relationP = Lier(k, p, Semaines(1, 10));
    Lier(k, c1, Semaines(1, 10));
    const uint32_t autre = CoursPlace(Place(0, 10), 2, Domaine({3, 4}));
    Lier(autre, q, Domaine({3, 4}));
    Indispo(r, Domaine({6}));
    Indispo(c1, Domaine({7}));
    Indispo(c2, Domaine({8}));
  }
  void TearDown() override { TSetupBaseXi::SetBaseTrans(*racine, nullptr); }

  // The resource unavailable at K's first place on the weeks.
  void Indispo(uint32_t ressource, TypeDomaine semaines) {
    TypeDisponibiliteRessource d;
    disponibilitesRessources->InitialiserArticle(d);
    d.Genre = GD::GRDisponibilite;
    d.NumeroRessource = ressource;
    d.PlaceDebut = d.PlaceFin = Place(0, 10);
    d.DomaineDisponibilite = semaines;
    disponibilitesRessources->Creer(d);
  }

  TypeEmpreinte Empreinte() {
    TypeEmpreinte e;
    for (uint32_t n : cours->GetNumerosArticles()) {
      const TypeCours& c = *cours->Donnees(n);
      e.emplace_back(n, c.NumeroMatiere, static_cast<uint32_t>(c.Etat), c.Place, c.DomaineCours.Masque());
    }
    for (uint32_t n : relations->GetNumerosArticles()) {
      const TypeRelationCours& rc = *relations->Donnees(n);
      e.emplace_back(n, rc.NumeroCours, rc.NumeroRessource, rc.NumeroOrdre, rc.DomaineRelation.Masque());
    }
    return e;
  }
  bool TransactionOuverte() {
    Intf<ITransactionBase> t;
    Transactions->GetTransactionCourante(t);
    return t != nullptr;
  }

  // The answer for the resource, the base checked unchanged after it.
  TypeDomaine LibrePourRessource(uint32_t ressource, uint32_t remplacee, const TypeParametresDiagnostic& parametres,
                                 TypeDomaine recherche, uint32_t numeroCours) {
    const TypeEmpreinte avant = Empreinte();
    const TypeDomaine libre =
        U::DomaineLibertePourRessourceDansCours(racine.get(), ressource, remplacee, parametres, recherche, numeroCours);
    EXPECT_EQ(Empreinte(), avant);
    EXPECT_FALSE(TransactionOuverte());
    return libre;
  }
  TypeDomaine LibrePourMatiere(uint32_t matiereDonnee, const TypeParametresDiagnostic& parametres,
                               TypeDomaine recherche, uint32_t numeroCours) {
    const TypeEmpreinte avant = Empreinte();
    const TypeDomaine libre =
        U::DomaineLibertePourMatiereDansCours(racine.get(), matiereDonnee, parametres, recherche, numeroCours);
    EXPECT_EQ(Empreinte(), avant);
    EXPECT_FALSE(TransactionOuverte());
    return libre;
  }

  Intf<essai::TBaseTransEssai> Transactions;
  uint32_t p = 0, q = 0, r = 0, c1 = 0, c2 = 0, gr = 0, k = 0, relationP = 0;
};

TEST_F(LibertesDansCours, RessourceSurUnCoursPlace) {
  struct Cas {
    const char* Nom;
    uint32_t Ressource;
    bool Remplacee;  // in place of P's relation
    TypeParametresDiagnostic Parametres;
    TypeDomaine Attendu;
  };
  const TypeDomaine tout = Semaines(1, 12);
  const Cas cas[] = {
      // Weeks 11 and 12 are not the course's: nothing is diagnosed there.
      {"occupee ailleurs", q, false, Parametres(), tout - Domaine({3, 4})},
      {"occupation acceptee: perdue quand meme", q, false, TousAcceptes(), tout - Domaine({3, 4})},
      {"deja dans le cours", p, false, Parametres(), Domaine({11, 12})},
      // C1's unavailability is none of P's business.
      {"a la place de sa propre relation", p, true, Parametres(), tout},
      {"indisponible", r, false, Parametres(), tout - Domaine({6})},
      {"indisponibilite acceptee", r, false, TousAcceptes(), tout},
      // C1 was unavailable in week 7 before GR came; C2 is new in week 8.
      {"regroupement", gr, false, Parametres(), tout - Domaine({8})},
      {"regroupement, rien d'accepte", gr, false, AucunAccepte(), tout - Domaine({8})},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    EXPECT_EQ(LibrePourRessource(c.Ressource, c.Remplacee ? relationP : 0, c.Parametres, tout, k), c.Attendu);
  }
}

TEST_F(LibertesDansCours, RessourceDejaLaSurUneSemaine) {
  // Q's relation is evaluated on all weeks: its other course shows.
  Lier(k, q, Domaine({1}));
  const TypeDomaine tout = Semaines(1, 12);
  EXPECT_EQ(LibrePourRessource(q, 0, Parametres(), tout, k), tout - Domaine({1, 3, 4}));
}

TEST_F(LibertesDansCours, RessourceRechercheVideOuPartielle) {
  EXPECT_TRUE(LibrePourRessource(q, 0, Parametres(), TypeDomaine(), k).EstVide());
  // Only the weeks searched are evaluated and answered.
  EXPECT_EQ(LibrePourRessource(q, 0, Parametres(), Domaine({2, 3}), k), Domaine({2}));
}

TEST_F(LibertesDansCours, RessourceSurUnCoursNonPlace) {
  // At the same place as Q's other course, but not placed: only the weeks
  // where the resource already is count.
  const uint32_t nonPlace = CoursPlace(Place(0, 10), 2, Semaines(1, 10), TypeEtatCours::APoser);
  Lier(nonPlace, p, Domaine({1, 2}));
  const TypeDomaine tout = Semaines(1, 12);
  EXPECT_EQ(LibrePourRessource(q, 0, Parametres(), tout, nonPlace), tout);
  EXPECT_EQ(LibrePourRessource(r, 0, Parametres(), tout, nonPlace), tout);
  EXPECT_EQ(LibrePourRessource(p, 0, Parametres(), tout, nonPlace), Semaines(3, 12));
}

TEST_F(LibertesDansCours, RessourceSurUnCoursPereLUnionDeSesFils) {
  // The first child meets Q's course on weeks 3 and 4; the second sits at
  // slot 14, where Q has another course in week 4.
  const uint32_t pere = CoursPlace(Place(0, 10), 2, Semaines(1, 10), TypeEtatCours::Pose, TypeParenteCours::CoursPere);
  const uint32_t fils1 = CoursPlace(Place(0, 10), 2, Semaines(1, 5), TypeEtatCours::Pose, TypeParenteCours::CoursFils);
  const uint32_t fils2 = CoursPlace(Place(0, 14), 2, Semaines(1, 10), TypeEtatCours::Pose, TypeParenteCours::CoursFils);
  Fils(pere, fils1);
  Fils(pere, fils2);
  Lier(CoursPlace(Place(0, 14), 2, Domaine({4})), q, Domaine({4}));
  const TypeDomaine tout = Semaines(1, 12);
  ASSERT_EQ(LibrePourRessource(q, 0, Parametres(), tout, fils1), tout - Domaine({3, 4}));
  ASSERT_EQ(LibrePourRessource(q, 0, Parametres(), tout, fils2), tout - Domaine({4}));
  EXPECT_EQ(LibrePourRessource(q, 0, Parametres(), tout, pere), tout - Domaine({4}));
}

TEST_F(LibertesDansCours, SalleQuiApporteUnSite) {
  // K has no site; P goes on right after it, on site B, in week 5, an hour's
  // travel from site A. A room on site A brings that travel to P.
  parametresSite.SetGenreActivation(TypeGenreActivation::ToutMoment);
  const uint32_t siteA = Site("A"), siteB = Site("B");
  Trajet(siteA, siteB, 60);
  const uint32_t ensuite = CoursPlace(Place(0, 12), 2, Domaine({5}));
  ModifierCours(ensuite, [&](TypeCours& c) { c.NumeroSite = siteB; });
  Lier(ensuite, p, Domaine({5}));
  const uint32_t salle = Salle("S1", siteA);

  const auto seuls = [](std::initializer_list<S> symptomes) {
    TypeParametresDiagnostic parametres{};
    for (S s : symptomes) parametres.FSymptomesAcceptes.Inclure(s);
    return parametres;
  };
  struct Cas {
    const char* Nom;
    TypeParametresDiagnostic Parametres;
    bool Libre5;
  };
  const Cas cas[] = {
      // No site symptom accepted: the weeks of the new site symptoms go.
      {"aucun symptome de site accepte", AucunAccepte(), false},
      // Site symptoms accepted, P's among them.
      {"symptomes de site acceptes", Parametres(), true},
      // P gets the travel and the number of changes of site.
      {"les symptomes de P acceptes", seuls({S::_DSitesDureeTrajet, S::_DSitesNbTransitions}), true},
      {"le trajet seul accepte", seuls({S::_DSitesDureeTrajet}), false},
      // Another site symptom accepted: P's count as any symptom the settings
      // refuse.
      {"un autre symptome de site accepte", seuls({S::_DSitesHeureTransition}), false},
  };
  const TypeDomaine tout = Semaines(1, 12);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    EXPECT_EQ(LibrePourRessource(salle, 0, c.Parametres, tout, k), c.Libre5 ? tout : tout - Domaine({5}));
  }
  // A teacher brings no site.
  EXPECT_EQ(LibrePourRessource(q, 0, AucunAccepte(), tout, k), tout - Domaine({3, 4}));
  // The site constraint off: nothing about sites.
  parametresSite.SetGenreActivation(TypeGenreActivation::Aucune);
  EXPECT_EQ(LibrePourRessource(salle, 0, AucunAccepte(), tout, k), tout);
}

TEST_F(LibertesDansCours, LesEvaluationsVoientLeChangement) {
  const TypeDomaine semaines = Semaines(1, 10);
  const TypeEmpreinte avant = Empreinte();
  TDiagnosticPlaceCours diag(semaines, false);
  auto sans = U::EvaluerCours(racine.get(), k, semaines, diag);
  ASSERT_NE(sans, nullptr);
  EXPECT_TRUE(diag.DomaineDesSymptomes({S::_DOccupe}).EstVide());
  auto avec = U::EvaluerCoursAvecRessource(racine.get(), k, q, 0, semaines, diag);
  EXPECT_EQ(diag.DomaineDesSymptomes({S::_DOccupe}), Domaine({3, 4}));
  EXPECT_EQ(Empreinte(), avant);
  EXPECT_EQ(U::EvaluerCours(racine.get(), 9999, semaines, diag), nullptr);
}

TEST_F(LibertesDansCours, MatiereDonneeAuCours) {
  // Latin is incompatible with French, which C1 has on day 0 in week 3.
  const uint32_t francais = Matiere("Francais");
  const uint32_t latin = Matiere("Latin");
  TypeRelationMatieres incompatibles;
  incompatibles.NumeroMatiere1 = latin;
  incompatibles.NumeroMatiere2 = francais;
  relationsMatieres->Creer(incompatibles);
  const uint32_t x = CoursPlace(Place(0, 15), 1, Domaine({3}));
  ModifierCours(x, [&](TypeCours& c) { c.NumeroMatiere = francais; });
  Lier(x, c1, Domaine({3}));
  const uint32_t nonPlace = CoursPlace(Place(0, 10), 2, Semaines(1, 10), TypeEtatCours::APoser);
  Lier(nonPlace, c1, Semaines(1, 10));
  const uint32_t pere = CoursPlace(Place(0, 10), 2, Semaines(1, 10), TypeEtatCours::Pose, TypeParenteCours::CoursPere);

  struct Cas {
    const char* Nom;
    uint32_t Matiere, Cours;
    TypeParametresDiagnostic Parametres;
    TypeDomaine Attendu;
  };
  const TypeDomaine tout = Semaines(1, 12);
  const Cas cas[] = {
      {"incompatibilite refusee", latin, k, AucunAccepte(), tout - Domaine({3})},
      {"incompatibilite acceptee", latin, k, Parametres(), tout},
      {"matiere sans incompatibilite", francais, k, AucunAccepte(), tout},
      {"cours non place", latin, nonPlace, AucunAccepte(), tout},
      {"cours pere", latin, pere, Parametres(), TypeDomaine()},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    EXPECT_EQ(LibrePourMatiere(c.Matiere, c.Parametres, tout, c.Cours), c.Attendu);
  }
}

TEST_F(LibertesDansCours, MatiereEtOccupation) {
  // Q joins K: every week where Q is taken elsewhere is lost, whatever the
  // settings accept.
  Lier(k, q, Semaines(1, 10));
  const TypeDomaine tout = Semaines(1, 12);
  EXPECT_EQ(LibrePourMatiere(matiere, TousAcceptes(), tout, k), tout - Domaine({3, 4}));
}

}  // namespace kc::essai_edition_ressources_cours
