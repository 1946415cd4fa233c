// Absence reasons, roll calls, half-board settings and history students on a
// root with real transactions.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "clientserver/orders/AppelExterieur.h"
#include "model/Absences.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/HistoriqueNotes.h"
#include "model/ParametresDemiPension.h"
#include "model/ParametresTemps.h"
#include "services/ServiceEleve.h"
#include "services/ServicesVieScolaire.h"
#include "tests/placement/RacineEssai.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_vie_scolaire {

using essai_services::Issue;
using essai_services::Refus;
using essai_services::ResultatTableau;

// --- absence reasons

class MotifsAbsence : public essai_services::RacineDesServices {
 protected:
  // Racine and Liste come from the base class, so its set-up runs first. Service then builds the
  // implementation before the interface is looked up in Liste.
  void SetUp() override {
    RacineDesServices::SetUp();
    Service<TServiceMotifAbsence>();
    S = Liste.GetService<IServiceMotifAbsence>();
  }
  void TearDown() override {
    // The fixture lets go of its own reference before the base class takes its part down.
    S = nullptr;
    RacineDesServices::TearDown();
  }
  // The number comes back through Creer's second argument; starting from 0 keeps an unwritten
  // number apart from a real one.
  uint32_t Motif(const std::string& libelle) {
    uint32_t n = 0;
    S->Creer(libelle, n);
    return n;
  }
  // Reads the stored record on each call, so a check made after a service call sees its effect.
  // The pointer is dereferenced directly: n must name an existing reason.
  const TypeMotifAbsence& M(uint32_t n) { return *Racine->XiMotifAbsence()->Donnees(n); }
  // The flags follow the order of the arguments, so {a, b} giving {true, false} means that a is
  // the default and b is not.
  std::vector<bool> Defauts(std::initializer_list<uint32_t> motifs) {
    std::vector<bool> v;
    for (uint32_t n : motifs) v.push_back(M(n).EstParDefaut);
    return v;
  }
  Intf<IServiceMotifAbsence> S;
};

TEST_F(MotifsAbsence, CreationVertClairJustifieNonDefaut) {
  const uint32_t n = Motif("Maladie");
  // The red and blue bytes are both 0x80, so this light green reads the same in either byte order.
  EXPECT_EQ(static_cast<uint32_t>(M(n).Couleur), 0x0080FF80u);
  EXPECT_TRUE(M(n).EstJustifie);
  EXPECT_FALSE(M(n).EstParDefaut);
  EXPECT_EQ(M(n).Libelle, "Maladie");
}

// The default moves in one transaction; the current default answers its
// refusal without raising; a missing reason changes nothing; with no default
// at all the reason becomes the default.
TEST_F(MotifsAbsence, ModifierParDefaut) {
  const uint32_t a = Motif("A"), b = Motif("B");
  // A null result is the success answer here; the refusal further down comes back as an error
  // object instead.
  Intf<IResultat> r = S->ModifierParDefaut(a);  // no default yet
  EXPECT_EQ(r, nullptr);
  EXPECT_EQ(Defauts({a, b}), (std::vector<bool>{true, false}));

  // The same call again: a now holds the default, so the service returns an error result and both
  // flags stay as they were.
  r = S->ModifierParDefaut(a);
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(r->EstErreur());
  EXPECT_EQ(r->GetMessage(), "Pour modifier le motif d'absence par défaut, vous devez désigner le nouveau.");
  EXPECT_EQ(Defauts({a, b}), (std::vector<bool>{true, false}));

  // Unlike the refusal above, a missing number raises. The checks after it show that a kept the
  // default and that the transaction was closed.
  EXPECT_EQ(Issue([&] { S->ModifierParDefaut(9999); }), "inexistant");
  EXPECT_EQ(Racine->XiMotifAbsence()->GetMotifParDefaut(), a);
  EXPECT_FALSE(TransactionOuverte());

  // Both flags must change together: a loses the default as b gains it.
  EXPECT_EQ(S->ModifierParDefaut(b), nullptr);
  EXPECT_EQ(Defauts({a, b}), (std::vector<bool>{false, true}));
}

TEST_F(MotifsAbsence, SupprimerTableauSauteLeDefaut) {
  const uint32_t d = Motif("D"), x = Motif("X"), y = Motif("Y");
  S->ModifierParDefaut(d);
  // The default sits between the two others, so the deletion of y proves that the pass went on
  // after meeting d.
  const uint32_t tous[] = {x, d, y};
  Intf<IResultatOperationTableau> t = ResultatTableau(S->SupprimerTableau(tous, OOT_ContinuerSiErreurRetourSucces));
  ASSERT_NE(t, nullptr);
  // Three numbers went in but two are counted: the skipped default is neither a success nor a
  // failure.
  EXPECT_EQ(t->GetNbSucces(), 2);
  EXPECT_EQ(t->GetNbEchecs(), 0);
  EXPECT_TRUE(Racine->XiMotifAbsence()->ArticleExiste(d));
  EXPECT_FALSE(Racine->XiMotifAbsence()->ArticleExiste(x));
  EXPECT_FALSE(Racine->XiMotifAbsence()->ArticleExiste(y));
  // Alone, the default goes like any other.
  S->Supprimer(d);
  EXPECT_FALSE(Racine->XiMotifAbsence()->ArticleExiste(d));
}

// The two array modifications under each option, over a missing number.
TEST_F(MotifsAbsence, TableauxCouleurEtStatut) {
  // Couleur picks the method under test, and Leve tells whether the call is expected to raise.
  struct Cas {
    bool Couleur;
    TypeOptionOperationTableau Option;
    bool Leve;
  };
  for (const Cas& c : {Cas{true, OOT_ContinuerSiErreur, false}, Cas{true, OOT_AnnulerSiErreur, true},
                       Cas{false, OOT_ContinuerSiErreur, false}, Cas{false, OOT_AnnulerSiErreur, true}}) {
    SCOPED_TRACE(std::to_string(c.Couleur) + " " + std::to_string(static_cast<int>(c.Option)));
    // Each pass leaves its two reasons in the table, so the count grows and the labels differ: a0
    // and b0, then a2 and b2 if the table starts empty.
    const std::string suffixe = std::to_string(Racine->XiMotifAbsence()->GetNbArticles());
    const uint32_t a = Motif("a" + suffixe), b = Motif("b" + suffixe);
    // The missing number stands in the middle, which separates what is done before the error from
    // what is done after it.
    const uint32_t tableau[] = {a, 9999, b};
    const auto appel = [&] {
      if (c.Couleur)
        S->ModifierTableauCouleur(tableau, 0x123456, c.Option);
      else
        S->ModifierTableauStatut(tableau, false, c.Option);
    };
    // Refus gives back the text of the refusal, empty when the call went through.
    EXPECT_EQ(Refus(appel).empty(), !c.Leve);
    // New reasons start justified and with colour 0x80FF80, so false and 0x123456 are both visible
    // changes.
    const auto change = [&](uint32_t n) { return c.Couleur ? M(n).Couleur == 0x123456 : !M(n).EstJustifie; };
    // The first reason keeps its change under both options: OOT_AnnulerSiErreur stops at 9999
    // without undoing what came before.
    EXPECT_TRUE(change(a));
    EXPECT_EQ(change(b), !c.Leve);
  }
}

// --- roll calls

class Appels : public essai_services::RacineDesServices {
 protected:
  void SetUp() override {
    RacineDesServices::SetUp();
    Service<TServiceAppel>();
    S = Liste.GetService<IServiceAppel>();
    // The course record has to name existing references before it is created, hence the order:
    // references, blank record, names, creation.
    Refs = essai_placement::CreerReferencesCours(*Racine);
    TypeCours c;
    Racine->XiCours()->InitialiserArticle(c);
    essai_placement::NommerReferencesCours(Refs, c);
    Cours = Racine->XiCours()->Creer(c);
  }
  void TearDown() override {
    S = nullptr;
    RacineDesServices::TearDown();
  }
  Intf<IServiceAppel> S;
  essai_placement::TypeReferencesCours Refs;
  uint32_t Cours = 0;
};

TEST_F(Appels, UnParCoursEtSemaine) {
  uint32_t n = 0;
  S->Creer(Cours, 12, n);
  EXPECT_NE(n, 0u);
  uint32_t second = 0;
  // A course has at most one roll call for a given week, so a second one for week 12 is refused.
  EXPECT_THROW(S->Creer(Cours, 12, second), EExceptionCreationImpossible);
  // Course 0 is reported as a missing record, just as the unknown number 9999 is.
  EXPECT_THROW(S->Creer(0, 12, second), EExceptionArticleInexistant);
  EXPECT_THROW(S->Creer(9999, 13, second), EExceptionArticleInexistant);
  // None of the three refused creations left a record behind.
  EXPECT_EQ(Racine->XiAppel()->GetNbArticles(), 1);
}

TEST_F(Appels, SupprimerTableauAnnuleAuManquant) {
  uint32_t a = 0, b = 0, c = 0;
  S->Creer(Cours, 1, a);
  S->Creer(Cours, 2, b);
  S->Creer(Cours, 3, c);
  // Removing b beforehand makes the second number of the array a missing one.
  S->Supprimer(b);
  const uint32_t trois[] = {a, b, c};
  EXPECT_NE(Refus([&] { S->SupprimerTableau(trois, OOT_AnnulerSiErreur); }), "");
  // The deletion of a stands although the call raised, and c was not reached. History students
  // behave differently under the same option: there the first one survives.
  EXPECT_FALSE(Racine->XiAppel()->ArticleExiste(a));
  EXPECT_TRUE(Racine->XiAppel()->ArticleExiste(c));
  EXPECT_EQ(Issue([&] { S->Supprimer(b); }), "inexistant");
}

// --- half-board settings

class DemiPension : public essai_services::RacineDesServices {
 protected:
  void SetUp() override {
    RacineDesServices::SetUp();
    auto* s = Service<essai_services::TAvecAdministrateur<TServiceDemiPension>>();
    // The service holds a pointer to the fixture's flag, so a test can change the answer in
    // mid-course by assigning Administrateur.
    s->Administrateur = &Administrateur;
    S = Liste.GetService<IServiceDemiPension>();
    // The checks read the settings straight from the root, not through the service that changed
    // them.
    P = Racine->ParametresDemiPension();
  }
  void TearDown() override {
    S = nullptr;
    RacineDesServices::TearDown();
  }
  Intf<IServiceDemiPension> S;
  TParametresDemiPension* P = nullptr;
  bool Administrateur = false;
};

TEST_F(DemiPension, BornesDeLaJournee) {
  // The table below rests on this value: 19 is the last place accepted and 20 the first one
  // refused.
  ASSERT_EQ(Racine->ParametresTemps()->GetDernierePlaceJour(), 19);
  struct Cas {
    const char* Nom;
    std::function<void()> Appel;
    std::function<int32_t()> Lire;
    // -1 is a marker for "unchanged", not a value to be stored.
    int32_t Attendu;
  };
  // The rows share one set of settings, so their order matters. Debut 20 leaves the 19 of the row
  // before, and the half-day place stays at the 0 stored just before -1 and 20 are tried.
  const Cas cas[] = {
      {"Debut 19", [&] { S->ModifierDebut(19); }, [&] { return P->GetDebut(); }, 19},
      {"Debut 20", [&] { S->ModifierDebut(20); }, [&] { return P->GetDebut(); }, 19},
      {"Fin 4294967295", [&] { S->ModifierFin(0xFFFFFFFFu); }, [&] { return P->GetFin(); }, -1},
      {"Debut 12", [&] { S->ModifierDebut(12); }, [&] { return P->GetDebut(); }, 12},
      {"Fin 10 (avant le debut)", [&] { S->ModifierFin(10); }, [&] { return P->GetFin(); }, 10},
      {"PlaceDemiJournee 0", [&] { S->ModifierPlaceDemiJournee(0); }, [&] { return P->GetPlaceDemiJournee(); }, 0},
      {"PlaceDemiJournee -1", [&] { S->ModifierPlaceDemiJournee(-1); }, [&] { return P->GetPlaceDemiJournee(); }, 0},
      {"PlaceDemiJournee 20", [&] { S->ModifierPlaceDemiJournee(20); }, [&] { return P->GetPlaceDemiJournee(); }, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Read before the call, since a row marked -1 compares the setting with its earlier value.
    const int32_t avant = c.Lire();
    c.Appel();
    EXPECT_EQ(c.Lire(), c.Attendu == -1 ? avant : c.Attendu);
  }
}

TEST_F(DemiPension, GenresActiventOuCoupent) {
  TypeGenresRessourcesEx genres;
  genres.Inclure(TypeGenreRessourceEx::ClasseEx);
  // The set of genres drives the activation: a non-empty set switches the half-board on, an empty
  // one switches it off.
  S->ModifierGenresRessources(genres);
  EXPECT_TRUE(P->GetActivation());
  EXPECT_EQ(P->GetGenresRessources(), genres);
  S->ModifierGenresRessources(TypeGenresRessourcesEx());
  EXPECT_FALSE(P->GetActivation());
}

TEST_F(DemiPension, PausesActivesJamaisSurLaMemePlace) {
  S->ModifierPauseActive(1, true);
  S->ModifierPauseActive(2, true);
  S->ModifierPausePlace(1, 8);
  // The place is noted because the clash is ignored silently: the call neither raises nor moves
  // break 2 to place 8.
  const int32_t avant = P->GetPausePlace(2);
  S->ModifierPausePlace(2, 8);
  EXPECT_EQ(P->GetPausePlace(2), avant);
  // With break 1 inactive the clash disappears, and the call ignored above now takes effect.
  S->ModifierPauseActive(1, false);
  S->ModifierPausePlace(2, 8);
  EXPECT_EQ(P->GetPausePlace(2), 8);
  S->ModifierPausePlace(1, 8);  // break 1 inactive: may share the place
  EXPECT_EQ(P->GetPausePlace(1), 8);
  // Place 20 lies past the end of the day, so break 2 stays on 8.
  S->ModifierPausePlace(2, 20);
  EXPECT_EQ(P->GetPausePlace(2), 8);
}

// A break outside 1 to 4 is refused before any setting is read.
TEST_F(DemiPension, PauseHorsBornesRefusee) {
  // 0 and 5 are the nearest values on each side of the accepted range.
  for (TypePause p : {0, 5, -1, 255}) {
    SCOPED_TRACE(p);
    EXPECT_EQ(Refus([&] { S->ModifierPauseActive(p, true); }), "Contexte d'appel incorrect");
    EXPECT_EQ(Refus([&] { S->ModifierPausePlace(p, 3); }), "Contexte d'appel incorrect");
  }
}

// From outside only an administrator of the data server changes them.
TEST_F(DemiPension, AppelExterieurReserveAuxAdministrateurs) {
  {
    // A call counts as external while this guard lives; the inner braces end that state before the
    // settings are checked.
    TGardeAppelExterieur exterieur("ModifierActivation");
    EXPECT_EQ(Refus([&] { S->ModifierActivation(true); }), "Droits insuffisants");
  }
  EXPECT_FALSE(P->GetActivation());
  {
    TGardeAppelExterieur exterieur("ModifierPausePlace");
    EXPECT_EQ(Refus([&] { S->ModifierPausePlace(1, 3); }), "Droits insuffisants");
  }
  // The administrator flag is still false here: without the guard the service does not ask for it.
  S->ModifierActivation(true);  // inside
  EXPECT_TRUE(P->GetActivation());
  Administrateur = true;
  {
    TGardeAppelExterieur exterieur("ModifierActivation");
    EXPECT_EQ(Refus([&] { S->ModifierActivation(false); }), "");
  }
  EXPECT_FALSE(P->GetActivation());
}

// --- history students

class ElevesHistoriques : public essai_services::RacineDesServices {
 protected:
  // Replaces the rights lookup with a flag, leaving the rest of the service as it is.
  class TServiceEssai : public TServiceEleveHistorique {
   public:
    using TServiceEleveHistorique::TServiceEleveHistorique;
    bool Droit = true;

   protected:
    // The right asked for is ignored, so one flag answers for creation and deletion alike.
    bool PossedeDroit(TypeDroitPersonne) override { return Droit; }
  };
  void SetUp() override {
    RacineDesServices::SetUp();
    // Impl gives access to the flag, while the tests make their calls through the interface S.
    Impl = Service<TServiceEssai>();
    S = Liste.GetService<IServiceEleveHistorique>();
  }
  void TearDown() override {
    S = nullptr;
    RacineDesServices::TearDown();
  }
  uint32_t Eleve(const std::string& nom) {
    uint32_t n = 0;
    S->Creer(nom, "Jean", TDateTime(36000), n);
    return n;
  }
  TServiceEssai* Impl = nullptr;
  Intf<IServiceEleveHistorique> S;
};

TEST_F(ElevesHistoriques, TroisNumerosLeDeuxiemeManquant) {
  struct Cas {
    TypeOptionOperationTableau Option;
    bool PremierSupprime, TroisiemeSupprime;
  };
  for (const Cas& c : {Cas{OOT_AnnulerSiErreur, false, false}, Cas{OOT_ContinuerSiErreur, true, true}}) {
    SCOPED_TRACE(static_cast<int>(c.Option));
    // The option goes into the names because the students kept by the first pass are still there
    // during the second.
    const std::string cas = std::to_string(static_cast<int>(c.Option));
    const uint32_t a = Eleve("A" + cas), manquant = Eleve("B" + cas), b = Eleve("C" + cas);
    // Deleted directly in the table, so the service meets a number that no longer exists.
    Racine->XiEleveHistorique()->SupprimerArticle(manquant);
    const uint32_t trois[] = {a, manquant, b};
    // Filled inside the lambda; it stays null if the call raises, so it is read in the continuing
    // case alone.
    Intf<IResultat> r;
    const std::string refus = Refus([&] { r = S->Supprimer(trois, c.Option); });
    // Existence must be the opposite of the expected deletion. Under OOT_AnnulerSiErreur even the
    // student placed before the missing one is still there.
    EXPECT_NE(Racine->XiEleveHistorique()->ArticleExiste(a), c.PremierSupprime);
    EXPECT_NE(Racine->XiEleveHistorique()->ArticleExiste(b), c.TroisiemeSupprime);
    EXPECT_FALSE(TransactionOuverte());
    if (c.Option == OOT_AnnulerSiErreur) {
      EXPECT_NE(refus, "");
    } else {
      Intf<IResultatOperationTableau> t = ResultatTableau(r);
      ASSERT_NE(t, nullptr);
      // The missing number is counted as a failure, and the two others are deleted all the same.
      EXPECT_EQ(t->GetNbEchecs(), 1);
      EXPECT_EQ(t->GetNbSucces(), 2);
    }
  }
}

// The rights are asked of outside calls only.
TEST_F(ElevesHistoriques, DroitsDesAppelsExterieurs) {
  Impl->Droit = false;
  uint32_t n = 0;
  {
    TGardeAppelExterieur exterieur("Creer");
    EXPECT_EQ(Refus([&] { S->Creer("Martin", "Paul", TDateTime(36000), n); }), "Droits insuffisants");
  }
  EXPECT_EQ(Racine->XiEleveHistorique()->GetNbArticles(), 0);
  // The right is still withdrawn, yet the creation passes because no guard marks the call as
  // external.
  S->Creer("Martin", "Paul", TDateTime(36000), n);  // inside
  ASSERT_NE(n, 0u);
  EXPECT_EQ(Racine->XiEleveHistorique()->Donnees(n)->Nom, "Martin");
  const uint32_t un[] = {n};
  {
    TGardeAppelExterieur exterieur("Supprimer");
    // OOT_ContinuerSiErreur does not soften a lack of rights: the whole call is refused, and n
    // survives.
    EXPECT_EQ(Refus([&] { S->Supprimer(un, OOT_ContinuerSiErreur); }), "Droits insuffisants");
  }
  EXPECT_TRUE(Racine->XiEleveHistorique()->ArticleExiste(n));
  Impl->Droit = true;
  {
    TGardeAppelExterieur exterieur("Supprimer");
    EXPECT_EQ(Refus([&] { S->Supprimer(un, OOT_ContinuerSiErreur); }), "");
  }
  EXPECT_FALSE(Racine->XiEleveHistorique()->ArticleExiste(n));
}

}  // namespace kc::essai_vie_scolaire
