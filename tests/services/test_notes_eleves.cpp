// The students' mark service on the model's fixture: the scale rule at its
// edge (integer parts first, then hundredths), the codes stored whatever the
// scale, the refusal of a missing assignment or student and of a second
// mark of a student before anything is written, the right of every
// operation, and the registration of every article-number parameter.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/ProxiesServices.h"
#include "model/ArithmetiqueNotes.h"
#include "model/BaseXiKC.h"
#include "model/Devoirs.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/InitialisationPlacement.h"
#include "placement/ResultatsBase.h"
#include "services/ServiceNoteDEleve.h"
#include "tests/model/BaseEssai.h"

namespace kc::essai_notes_eleves {

// Replaces the single rights query of this service by a switch. It grants by default, and a test
// turns Refuse on after preparing its marks, since creating them needs the right as well.
class TServiceNoteDEleveEssai : public TServiceNoteDEleve {
 public:
  using TServiceNoteDEleve::TServiceNoteDEleve;
  bool Refuse = false;

 protected:
  bool PossedeDroit() override { return !Refuse; }
};

// What `appel` raises: the class of the refusal, "Article inexistant",
// "Création impossible", or "" when it raises nothing.
template <class F>
std::string Refus(F&& appel) {
  // Handlers are tried in sequence, so the general Exception has to come last or it would catch
  // the specific ones. A refusal is named by its class and not by its text, which keeps the tests
  // independent of the wording.
  try {
    appel();
  } catch (const EResultat& e) {
    // The class name comes from the concrete TResultat; a result of another kind gives "?", which
    // matches no expected value and so fails the comparison.
    auto* o = dynamic_cast<TResultat*>(e.Resultat().get());
    return o ? std::string(o->ClassName()) : "?";
  } catch (const EExceptionArticleInexistant&) {
    return "Article inexistant";
  } catch (const EExceptionCreationImpossible&) {
    return "Création impossible";
  } catch (const Exception& e) {
    // Keeps the message, so that an unexpected exception explains itself in the failed comparison.
    return "autre : " + e.Message();
  }
  return "";
}

// The refusal of a mark above the scale. Invalid hundredths give another class,
// TResultatBaseModificationImpossible, and the tests tell the two apart.
const std::string kMEI = "TResultatBaseModificationElementImpossible";

// An assignment out of 20 (`devoir`) and one out of 15.50 (`devoirQuinze`)
// of one marking service; two students.
class NotesEleves : public ::testing::Test, public essai::TBaseEssai {
 protected:
  void SetUp() override {
    // Runs on the first test of the process and is skipped by the following ones.
    static const bool fait = (InitialiserUnitesClientServeur(), InitialiserUnitesPlacement(), true);
    (void)fait;
    N = Nouveau<TServiceNoteDEleveEssai>(&Liste, nullptr, racine.get());
    // Keeps a reference to the service, since N is a raw pointer that is valid until TearDown
    // clears Gardes.
    Gardes.emplace_back(N->AsIInterface());
    service = ServiceNotation();
    devoir = Devoir(service, 150);
    devoirQuinze = Devoir(service, 160);
    // The high byte holds the integer part and the low byte the hundredths: 0x0F is 15 and 0x32 is
    // 50, hence 15.50.
    ModifierArticle(*devoirs, devoirQuinze, false, [](TypeDevoir& d) { d.Bareme = 0x0F32; });
    e1 = Eleve("Alice");
    e2 = Eleve("Bruno");
  }
  void TearDown() override {
    Liste.Vider();
    Gardes.clear();
  }

  // Returns the number of the new mark. When the service refuses, the exception passes through and
  // nothing is returned, so callers start their own variable at 0.
  uint32_t Creer(uint16_t note, uint32_t eleve, uint32_t d) {
    uint32_t cree = 0;
    N->Creer(note, eleve, d, cree);
    return cree;
  }

  TListeProxiesServicesInvocables Liste;
  std::vector<Intf<IInterface>> Gardes;
  TServiceNoteDEleveEssai* N = nullptr;
  uint32_t service = 0, devoir = 0, devoirQuinze = 0, e1 = 0, e2 = 0;
};

TEST_F(NotesEleves, UneNoteEgaleAuBaremePasseUnCentiemeDePlusNon) {
  // In the same notation 0x1363 is 19 and 99 hundredths, and 0x1401 is 20.01. 14.99 against 15.50
  // is the telling case: 99 exceeds 50, but 14 is below 15, so the hundredths must not be
  // compared. The negative mark is refused like one above the scale, although 2 is below 20.
  const struct {
    const char* Cas;
    uint32_t Devoir;
    uint16_t Note;
    bool Acceptee;
  } cas[] = {
      {"20 sur 20", devoir, 0x1400, true},
      {"20,01 sur 20", devoir, 0x1401, false},
      {"21 sur 20", devoir, 0x1500, false},
      {"19,99 sur 20", devoir, 0x1363, true},
      {"15,50 sur 15,50", devoirQuinze, 0x0F32, true},
      {"15,51 sur 15,50", devoirQuinze, 0x0F33, false},
      // More hundredths than the scale, but a lower integer part.
      {"14,99 sur 15,50", devoirQuinze, 0x0E63, true},
      {"16 sur 15,50", devoirQuinze, 0x1000, false},
      {"une note négative", devoir, MarquerNoteNegative(0x0200), false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    // Every case deletes the marks it creates, so the count has to come back to this value whether
    // the mark was accepted or refused.
    const uint32_t avant = notes->GetNbArticles();
    uint32_t cree = 0;
    EXPECT_EQ(Refus([&] { cree = Creer(c.Note, e1, c.Devoir); }), c.Acceptee ? "" : kMEI);
    if (c.Acceptee) {
      ASSERT_NE(cree, 0u);
      EXPECT_EQ(notes->Donnees(cree)->Note, c.Note);
      // Without this deletion the next case on the same assignment would be refused as a second
      // mark of e1, and no longer judged on the scale.
      N->Supprimer(cree);
    } else {
      EXPECT_EQ(cree, 0u);
    }
    EXPECT_EQ(notes->GetNbArticles(), avant);

    // The same through a change of an existing mark.
    const uint32_t n = Creer(0x0500, e2, c.Devoir);
    EXPECT_EQ(Refus([&] { N->ModifierValeur(n, c.Note); }), c.Acceptee ? "" : kMEI);
    // A refused change leaves the earlier 5.00 in place.
    EXPECT_EQ(notes->Donnees(n)->Note, c.Acceptee ? c.Note : 0x0500);
    N->Supprimer(n);
  }
}

TEST_F(NotesEleves, LesCodesSontGardesQuelQueSoitLeBareme) {
  // A scale this low would reject any code that was compared as a number, so accepting them all
  // shows that codes skip the comparison.
  ModifierArticle(*devoirs, devoir, false, [](TypeDevoir& d) { d.Bareme = 0x0032; });  // 0.50
  // Equal to the scale, so accepted. The loop then changes this one mark from code to code.
  const uint32_t n = Creer(0x0032, e2, devoir);
  for (uint16_t code : {NonRendu, Inapte, NonNote, Dispense, Absent, PasEncoreNote, NoteIndefinie}) {
    SCOPED_TRACE(code);
    uint32_t cree = 0;
    EXPECT_EQ(Refus([&] { cree = Creer(code, e1, devoir); }), "");
    ASSERT_NE(cree, 0u);
    EXPECT_EQ(notes->Donnees(cree)->Note, code);
    // Frees the pair of student and assignment for the next code, as one student cannot have two
    // marks there.
    N->Supprimer(cree);
    N->ModifierValeur(n, code);
    EXPECT_EQ(notes->Donnees(n)->Note, code);
  }
}

TEST_F(NotesEleves, DesCentiemesAuDelaDe99SontRefuses) {
  const uint32_t n = Creer(0x0A00, e2, devoir);
  // The low byte may go up to 0x63, which is 99; 0x64 is 100 and 0xFF is 255. The integer part is
  // 10, well under 20, so the scale is not the cause, and the class of the refusal differs
  // accordingly.
  EXPECT_EQ(Refus([&] { Creer(0x0A64, e1, devoir); }), "TResultatBaseModificationImpossible");
  EXPECT_EQ(Refus([&] { N->ModifierValeur(n, 0x0AFF); }), "TResultatBaseModificationImpossible");
  EXPECT_EQ(notes->GetNbArticles(), 1u);
  EXPECT_EQ(notes->Donnees(n)->Note, 0x0A00);
}

TEST_F(NotesEleves, CreerRefuseUnDevoirOuUnEleveAbsentAvantToutEcrit) {
  // Absent numbers and 0 are refused alike, for the student as for the assignment.
  const struct {
    const char* Cas;
    uint32_t Eleve, Devoir;
  } cas[] = {
      {"devoir absent", e1, 999},
      {"devoir nul", e1, 0},
      {"élève absent", 999, devoir},
      {"élève nul", 0, devoir},
      // A code is never compared with the scale: the assignment must still
      // exist.
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    // An ordinary mark of 12.00 and a code, because the two follow different paths at the scale
    // check. The explicit uint16_t gives both elements of the braced list one type, which the loop
    // needs.
    for (uint16_t note : {uint16_t{0x0C00}, Absent}) {
      uint32_t cree = 0;
      EXPECT_EQ(Refus([&] { cree = Creer(note, c.Eleve, c.Devoir); }), "Article inexistant");
      EXPECT_EQ(cree, 0u);
      EXPECT_EQ(notes->GetNbArticles(), 0u);
    }
  }
}

TEST_F(NotesEleves, UneSecondeNoteDeLEleveDansLeDevoirEstRefusee) {
  // The first mark, 12.00, must still be the one found by GetNote after the second has been
  // refused.
  const uint32_t premiere = Creer(0x0C00, e1, devoir);
  ASSERT_NE(premiere, 0u);
  uint32_t cree = 0;
  EXPECT_EQ(Refus([&] { cree = Creer(0x0E00, e1, devoir); }), "Création impossible");
  EXPECT_EQ(cree, 0u);
  EXPECT_EQ(notes->GetNbArticles(), 1u);
  EXPECT_EQ(notes->GetNote(devoir, e1), 0x0C00);
  // The same student in another assignment, another student in the same.
  EXPECT_NE(Creer(0x0E00, e1, devoirQuinze), 0u);
  EXPECT_NE(Creer(0x0E00, e2, devoir), 0u);
}

TEST_F(NotesEleves, ChaqueOperationDemandeLeDroitDeGererLesNotes) {
  // Created before the right is withdrawn, since the creation asks for it too.
  const uint32_t n = Creer(0x0C00, e1, devoir);
  N->Refuse = true;
  uint32_t cree = 0;
  // e2 has no mark in this assignment and 12.00 is under the scale, so the missing right is the
  // sole reason left for a refusal.
  EXPECT_EQ(Refus([&] { cree = Creer(0x0C00, e2, devoir); }), "TResultatBaseDroitsInsuffisants");
  EXPECT_EQ(cree, 0u);
  EXPECT_EQ(Refus([&] { N->ModifierValeur(n, 0x0D00); }), "TResultatBaseDroitsInsuffisants");
  EXPECT_EQ(Refus([&] { N->Supprimer(n); }), "TResultatBaseDroitsInsuffisants");
  EXPECT_EQ(notes->GetNbArticles(), 1u);
  EXPECT_EQ(notes->Donnees(n)->Note, 0x0C00);
}

TEST_F(NotesEleves, ModifierEtSupprimerUneNoteAbsenteSontRefuses) {
  EXPECT_EQ(Refus([&] { N->ModifierValeur(999, 0x0C00); }), "Article inexistant");
  EXPECT_EQ(Refus([&] { N->Supprimer(999); }), "Article inexistant");
}

TEST_F(NotesEleves, NumerosDArticlesDeclaresSurLeursTables) {
  // The parameters that carry an article number, each with the table it must point to. The number
  // returned by Creer is declared like those received.
  const struct {
    const char* Operation;
    const char* Parametre;
    TXiClientServeur_* Table;
  } attendus[] = {
      {"Creer", "ANumeroEleve", eleves},
      {"Creer", "ANumeroDevoir", devoirs},
      {"Creer", "ANumeroCree", notes},
      {"ModifierValeur", "ANumeroNoteDEleve", notes},
      {"Supprimer", "ANumeroNoteDEleve", notes},
  };
  const char* const operations[] = {"Creer", "ModifierValeur", "Supprimer"};

  // A missing proxy gives a null pointer here, and the assertion that follows ends the test before
  // the description of the service is read.
  Intf<IProxyServiceInvocable> proxy = Liste.GetProxy(IServiceNoteDEleve::IID);
  auto* generique = proxy ? dynamic_cast<TProxyGeneriqueServiceInvocable*>(proxy.get()) : nullptr;
  ASSERT_NE(generique, nullptr);
  Intf<IInfoServiceInvocable> info = generique->GetInfoService();
  // The operations of the service start at index 3, after three other methods, so the loops below
  // begin there. The exact total makes a new operation fail this test until it is added to the
  // lists.
  ASSERT_EQ(info->GetNombreMethodes(), 3 + 3);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(info->GetInfoMethodeDIndice(3 + i)->FNom, operations[i]);

  // Collects the "Operation.Parametre" names checked here, so that the last loop can examine the
  // remaining parameters.
  std::set<std::string> declares;
  for (const auto& a : attendus) {
    SCOPED_TRACE(std::string(a.Operation) + "." + a.Parametre);
    declares.insert(std::string(a.Operation) + "." + a.Parametre);
    TInfoMethodeServiceInvocable* m = nullptr;
    // Searched by name, so the expected rows need not follow the sequence of the methods.
    for (int32_t i = 3; i < info->GetNombreMethodes(); ++i)
      if (info->GetInfoMethodeDIndice(i)->FNom == a.Operation) m = info->GetInfoMethodeDIndice(i);
    ASSERT_NE(m, nullptr);
    TInfoParametreServiceInvocable* p = m->GetInfoParametre(a.Parametre);
    ASSERT_NE(p, nullptr);
    // The type of the serializer is what marks a parameter as an article number. A plain integer
    // one makes the cast null and gives the message "non déclaré".
    auto* numero = dynamic_cast<TSerialisateurNumeroArticle*>(p->FSerialisateur.get());
    ASSERT_NE(numero, nullptr) << "non déclaré";
    EXPECT_EQ(numero->Table(), a.Table);
  }
  // The mark itself is not a number of an article.
  for (int32_t i = 3; i < info->GetNombreMethodes(); ++i) {
    TInfoMethodeServiceInvocable* m = info->GetInfoMethodeDIndice(i);
    for (int32_t k = 0; k < m->GetNombreParametres(); ++k) {
      const std::string nom = m->GetIEmeInfoParametre(k)->FNom;
      if (declares.count(m->FNom + "." + nom)) continue;
      TInfoParametreServiceInvocable* p = m->GetInfoParametre(nom);
      if (!p) continue;
      EXPECT_EQ(dynamic_cast<TSerialisateurNumeroArticle*>(p->FSerialisateur.get()), nullptr)
          << m->FNom << "." << nom;
    }
  }
}

}  // namespace kc::essai_notes_eleves
