// The hour and sequence label services: what each operation writes into the
// label blocks, the end flags the visibility arrays set, the notice sent
// after every change of label texts, and the refusal of places, hours and
// arrays the blocks cannot hold, before anything changes.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "clientserver/orders/ProxiesServices.h"
#include "core/rpc/InvocateurMultiple.h"
#include "model/ParametresLibelleHeure.h"
#include "model/ParametresLibelleSequence.h"
#include "model/ParametresTemps.h"
#include "placement/ResultatsBase.h"
#include "services/ServicesLibelles.h"
#include "tests/services/ServicesRacineEssai.h"

namespace essai_libelles {

using namespace kc;

// Counts the notices it receives.
class TEcouteurLibelles : public TImplemente<TObjetInterfacable, INotifieurModificationParametreBaseLibelle> {
 public:
  TEcouteurLibelles() : TImplemente(true) {}
  // The notice carries no detail, so only its arrival can be counted. Tests compare Recus before
  // and after a call rather than its absolute value.
  void NotifierModificationLibelles() override { ++Recus; }
  int Recus = 0;
};

// The tests call the two services, then read the label blocks of the root directly through H() and
// S(), so a result never rests on the service that wrote it. The listener stays attached for the
// whole test.
class Libelles : public essai_services::RacineDesServices {
 protected:
  void SetUp() override {
    // A root whose invoker manager is the client-server one, as the program
    // makes them.
    TBaseXi::SetFabriqueGestionnaireInvocateurs(&CreerGestionnaireInvocateursMultiplesCS);
    RacineDesServices::SetUp();
    // The factory is a static setting, so it is removed as soon as the root exists; otherwise
    // roots made by later tests would get this manager too.
    TBaseXi::SetFabriqueGestionnaireInvocateurs(nullptr);
    Service<TServiceLibelleHeure>();
    Service<TServiceLibelleSequence>();
    Heures = Liste.GetService<IServiceLibelleHeure>();
    Sequences = Liste.GetService<IServiceLibelleSequence>();
    ASSERT_TRUE(Heures);
    ASSERT_TRUE(Sequences);
    ASSERT_NE(Racine->ParametresLibelleHeure(), nullptr);
    ASSERT_NE(Racine->ParametresLibelleSequence(), nullptr);
    ASSERT_NE(Racine->ParametresTemps(), nullptr);
    // The end-flag rules depend on which place is the last of the day; with 10 places it is place
    // 9.
    Racine->ParametresTemps()->SetPlacesParJour(10);

    // The cast also proves that the factory set above was used: another kind of manager gives null
    // and stops the test here.
    auto* gestionnaire = dynamic_cast<TGestionnaireInvocateursMultiplesCS*>(Racine->GestionnaireInvocateurs());
    ASSERT_NE(gestionnaire, nullptr);
    // This multiple invoker passes one call on to the listeners attached to it. The services are
    // not told about the listener; they only share the root that owns the manager.
    Invocateur = gestionnaire->GetInvocateurInterface<INotifieurModificationParametreBaseLibelle>();
    ASSERT_TRUE(Invocateur);
    Ecouteur = Intf<TEcouteurLibelles>(Nouveau<TEcouteurLibelles>());
    AjouterEcouteur(*Invocateur, Intf<INotifieurModificationParametreBaseLibelle>(
                                     static_cast<INotifieurModificationParametreBaseLibelle*>(Ecouteur.get())));
  }
  // googletest runs TearDown even after a failed ASSERT in SetUp, so the invoker or the listener
  // may still be null. The listener is detached and the handles are released before the base takes
  // down the root they come from.
  void TearDown() override {
    if (Invocateur && Ecouteur)
      RetirerEcouteur(*Invocateur, Intf<INotifieurModificationParametreBaseLibelle>(
                                       static_cast<INotifieurModificationParametreBaseLibelle*>(Ecouteur.get())));
    Invocateur = nullptr;
    Heures = nullptr;
    Sequences = nullptr;
    RacineDesServices::TearDown();
  }
  // H and S dereference without a check; SetUp has already asserted that both blocks exist.
  TParametresLibelleHeure& H() { return *Racine->ParametresLibelleHeure(); }
  TParametresLibelleSequence& S() { return *Racine->ParametresLibelleSequence(); }

  // Every value of both blocks, to see that a refused call changed nothing.
  std::string Etat() {
    // Each entry is the label followed by four flag digits and a bar: "07h00" with only the first
    // flag set gives "07h001000|". Places run to the end of the block and not of the day, so a
    // stray write past place 9 is seen too.
    std::string e;
    for (TypePositionPlage p : {H_Debut, H_Fin})
      for (int32_t place = 0; place <= cDernierePlaceLibelleHeure; ++place)
        e += H().GetHoraire(p, place) + (H().GetVisibleEcranVespra(p, place) ? "1" : "0") +
             (H().GetVisibleImpressionVespra(p, place) ? "1" : "0") + (H().GetVisibleEcranPlanning(p, place) ? "1" : "0") +
             (H().GetVisibleImpressionPlanning(p, place) ? "1" : "0") + "|";
    for (int32_t h = 0; h < 24; ++h)
      e += S().GetHoraire(h) + (S().GetVisibleEcranVespra(h) ? "1" : "0") +
           (S().GetVisibleImpressionVespra(h) ? "1" : "0") + (S().GetVisibleEcranPlanning(h) ? "1" : "0") +
           (S().GetVisibleImpressionPlanning(h) ? "1" : "0") + "|";
    return e;
  }

  Intf<IServiceLibelleHeure> Heures;
  Intf<IServiceLibelleSequence> Sequences;
  Intf<IInvocateurMultipleInterface> Invocateur;
  Intf<TEcouteurLibelles> Ecouteur;
};

// Both services are registered under their interfaces for the product's
// clients, synchronous, with no parameter travelling as an article number
// (places and hours are plain integers).
TEST_F(Libelles, RegisteredWithoutArticleNumbers) {
  // Both interfaces go through the same checks, so a difference in how one of them is registered
  // shows up.
  for (const TGUID& iid : {IServiceLibelleHeure::IID, IServiceLibelleSequence::IID}) {
    Intf<IProxyServiceInvocable> proxy = Liste.GetProxy(iid);
    ASSERT_TRUE(proxy);
    EXPECT_EQ(proxy->GetTypesDeClient(), kTypesDeClientServicesProduit);
    EXPECT_FALSE(proxy->GetAsynchronePossible());
    essai_services::VerifierNumerosSurTables(Liste, iid, {});
  }
}

TEST_F(Libelles, LabelTextsAreStoredAnEmptySequenceLabelAsADash) {
  Sequences->ModifierLibelle(8, "");
  EXPECT_EQ(S().GetHoraire(8), "-");
  Sequences->ModifierLibelle(9, "M2");
  EXPECT_EQ(S().GetHoraire(9), "M2");
  const std::vector<int32_t> heures{3, 23};
  const std::vector<std::string> libelles{"", "Soir"};
  // The arrays are paired by index: hour 3 gets the empty text, stored as a dash just as in the
  // single call, and hour 23, the last one, gets "Soir".
  Sequences->ModifierTableauLibelle(heures, libelles);
  EXPECT_EQ(S().GetHoraire(3), "-");
  EXPECT_EQ(S().GetHoraire(23), "Soir");

  // The last place of the block is accepted although the day has only 10 places: label operations
  // are bounded by the block and not by the day.
  Heures->ModifierHoraire(H_Fin, cDernierePlaceLibelleHeure, "23h59");
  EXPECT_EQ(H().GetHoraire(H_Fin, cDernierePlaceLibelleHeure), "23h59");
  // The places are deliberately out of order. Entry 0 goes to place 2 and entry 1 to place 0, so a
  // service that used the index as the place would fail here.
  const std::vector<int32_t> places{2, 0};
  const std::vector<std::string> debuts{"09h00", "08h00"}, fins{"09h30", "08h30"};
  Heures->ModifierTableauHoraire(places, debuts, fins);
  EXPECT_EQ(H().GetHoraire(H_Debut, 2), "09h00");
  EXPECT_EQ(H().GetHoraire(H_Fin, 2), "09h30");
  EXPECT_EQ(H().GetHoraire(H_Debut, 0), "08h00");
  EXPECT_EQ(H().GetHoraire(H_Fin, 0), "08h30");
  EXPECT_FALSE(TransactionOuverte());
}

// One notice per change of label texts, also when the label stays the same
// or the arrays are empty; none for visibility.
TEST_F(Libelles, OneNoticePerLabelChangeNoneForVisibility) {
  // Named empty arrays of the right types, passed to the operations as arrays of length 0.
  const std::vector<int32_t> aucune;
  const std::vector<std::string> aucunTexte;
  const std::array<bool, 0> aucunDrapeau{};
  const std::vector<int32_t> deux{1, 2};
  const std::array<bool, 2> vrais{true, true};
  // The order of the rows matters: each "same label again" row repeats the text written by the row
  // just before it, so the label really is unchanged when it runs.
  const struct {
    const char* Nom;
    // Takes both services so that one table can hold the operations of either; each row uses the
    // one it needs.
    std::function<void(IServiceLibelleHeure&, IServiceLibelleSequence&)> Faire;
    int Avis;
  } cas[] = {
      {"hour label", [](auto& h, auto&) { h.ModifierHoraire(H_Debut, 4, "10h00"); }, 1},
      {"same hour label again", [](auto& h, auto&) { h.ModifierHoraire(H_Debut, 4, "10h00"); }, 1},
      {"empty hour label arrays", [&](auto& h, auto&) { h.ModifierTableauHoraire(aucune, aucunTexte, aucunTexte); }, 1},
      {"sequence label", [](auto&, auto& s) { s.ModifierLibelle(2, "B"); }, 1},
      {"same sequence label again", [](auto&, auto& s) { s.ModifierLibelle(2, "B"); }, 1},
      {"empty sequence label arrays", [&](auto&, auto& s) { s.ModifierTableauLibelle(aucune, aucunTexte); }, 1},
      {"hour visibility", [](auto& h, auto&) { h.ModifierVisibleImpressionPlanning(H_Fin, 3, true); }, 0},
      {"hour visibility arrays", [&](auto& h, auto&) { h.ModifierTableauVisibleEcranPlanning(deux, vrais, vrais); }, 0},
      {"empty hour visibility arrays",
       [&](auto& h, auto&) { h.ModifierTableauVisibleEcranVespra(aucune, aucunDrapeau, aucunDrapeau); }, 0},
      {"sequence visibility", [](auto&, auto& s) { s.ModifierVisibleEcranVespra(5, false); }, 0},
      {"sequence visibility arrays", [&](auto&, auto& s) { s.ModifierTableauVisibleImpressionVespra(deux, vrais); }, 0},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    // The listener keeps counting from row to row, so each row is judged on the difference it
    // makes.
    const int avant = Ecouteur->Recus;
    c.Faire(*Heures, *Sequences);
    EXPECT_EQ(Ecouteur->Recus - avant, c.Avis);
  }
}

// Each single visibility operation reaches its own flag of the position,
// place or hour given, and only that one.
TEST_F(Libelles, EachVisibilityOperationSetsItsOwnFlag) {
  using GetH = bool (TParametresLibelleHeure::*)(TypePositionPlage, int32_t);
  using GetS = bool (TParametresLibelleSequence::*)(int32_t);
  // Each row pairs the service operation with the block's getter for the same flag, once for hours
  // and once for sequences. Pairing them wrongly would check one flag against another.
  const struct {
    const char* Nom;
    void (IServiceLibelleHeure::*Heure)(TypePositionPlage, int32_t, bool);
    GetH LuHeure;
    void (IServiceLibelleSequence::*Sequence)(int32_t, bool);
    GetS LuSequence;
  } cas[] = {
      {"screen timetable", &IServiceLibelleHeure::ModifierVisibleEcranVespra, &TParametresLibelleHeure::GetVisibleEcranVespra,
       &IServiceLibelleSequence::ModifierVisibleEcranVespra, &TParametresLibelleSequence::GetVisibleEcranVespra},
      {"printed timetable", &IServiceLibelleHeure::ModifierVisibleImpressionVespra,
       &TParametresLibelleHeure::GetVisibleImpressionVespra, &IServiceLibelleSequence::ModifierVisibleImpressionVespra,
       &TParametresLibelleSequence::GetVisibleImpressionVespra},
      {"screen planning", &IServiceLibelleHeure::ModifierVisibleEcranPlanning,
       &TParametresLibelleHeure::GetVisibleEcranPlanning, &IServiceLibelleSequence::ModifierVisibleEcranPlanning,
       &TParametresLibelleSequence::GetVisibleEcranPlanning},
      {"printed planning", &IServiceLibelleHeure::ModifierVisibleImpressionPlanning,
       &TParametresLibelleHeure::GetVisibleImpressionPlanning, &IServiceLibelleSequence::ModifierVisibleImpressionPlanning,
       &TParametresLibelleSequence::GetVisibleImpressionPlanning},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    // With both values tried, at least one of the two calls really flips the flag, whatever it was
    // at the start.
    for (bool v : {true, false}) {
      const std::string avant = Etat();
      // The old values are kept so they can be put back. If an operation had also moved a
      // neighbouring flag, place or hour, restoring these two would not bring Etat() back to its
      // first text.
      const bool heure = (H().*c.LuHeure)(H_Fin, 7), sequence = (S().*c.LuSequence)(11);
      (Heures.get()->*c.Heure)(H_Fin, 7, v);
      (Sequences.get()->*c.Sequence)(11, v);
      EXPECT_EQ((H().*c.LuHeure)(H_Fin, 7), v);
      EXPECT_EQ((S().*c.LuSequence)(11), v);
      // Putting those two flags back restores everything: nothing else moved.
      (Heures.get()->*c.Heure)(H_Fin, 7, heure);
      (Sequences.get()->*c.Sequence)(11, sequence);
      EXPECT_EQ(Etat(), avant);
    }
  }
}

// The visibility arrays of hours on a day of 10 places: start flags as
// given; end flags only of the places just before a listed place (never for
// the first entry, nor before the last place of the day), from the same
// entry, or from the entry before when place 0 is listed.
TEST_F(Libelles, VisibilityArraysSetTheEndFlagsOfThePlacesBefore) {
  // The expected end flags below are written for this length of day; with another one, the row
  // about places 7, 8 and 9 would mean something else.
  ASSERT_EQ(Racine->ParametresTemps()->GetPlacesParJour(), 10);
  using Operation = void (IServiceLibelleHeure::*)(std::span<const int32_t>, std::span<const bool>,
                                                   std::span<const bool>);
  using Lecture = bool (TParametresLibelleHeure::*)(TypePositionPlage, int32_t);
  using Ecriture = void (TParametresLibelleHeure::*)(TypePositionPlage, int32_t, bool);
  // Ecrit is the block's own setter and not a service operation, so preparing the flags does not
  // depend on the code under test.
  const struct {
    const char* Nom;
    Operation Faire;
    Lecture Lu;
    Ecriture Ecrit;
  } operations[] = {
      {"screen timetable", &IServiceLibelleHeure::ModifierTableauVisibleEcranVespra,
       &TParametresLibelleHeure::GetVisibleEcranVespra, &TParametresLibelleHeure::SetVisibleEcranVespra},
      {"printed timetable", &IServiceLibelleHeure::ModifierTableauVisibleImpressionVespra,
       &TParametresLibelleHeure::GetVisibleImpressionVespra, &TParametresLibelleHeure::SetVisibleImpressionVespra},
      {"screen planning", &IServiceLibelleHeure::ModifierTableauVisibleEcranPlanning,
       &TParametresLibelleHeure::GetVisibleEcranPlanning, &TParametresLibelleHeure::SetVisibleEcranPlanning},
      {"printed planning", &IServiceLibelleHeure::ModifierTableauVisibleImpressionPlanning,
       &TParametresLibelleHeure::GetVisibleImpressionPlanning, &TParametresLibelleHeure::SetVisibleImpressionPlanning},
  };
  // Stands for "not touched" in the tables of expected flags, where a plain bool could not tell an
  // untouched flag from one set to the same value.
  const std::optional<bool> __ = std::nullopt;  // left as it was
  // First row, places 1, 2, 3 with end flags false, true, false: the first entry sets no end flag,
  // place 2 sets the end of place 1 to true, and place 3 sets the end of place 2 to false. The
  // flag given with place 1 is not used.
  const struct {
    // Second row, places 0, 1, 2 with end flags false, true, false: since place 0 is listed, the
    // flags shift by one entry. The end of place 0 takes the first flag, false, and the end of
    // place 1 takes the second, true. The third is not used.
    const char* Nom;
    // Third row, places 7, 8, 9: place 8 sets the end of place 7 to false, but place 9 is the last
    // of the day and leaves the end of place 8 alone. Last row, places 4 then 0: place 4 is the
    // first entry and place 0 has no place before it, so no end flag moves.
    std::vector<int32_t> Places;
    // As many flags as places are used (std::vector<bool> holds no bool
    // array to pass).
    std::array<bool, 3> Debuts, Fins;
    // End flags of places 0 to 9 afterwards.
    std::vector<std::optional<bool>> FinsAttendues;
  } cas[] = {
      {"places 1, 2, 3", {1, 2, 3}, {true, false, true}, {false, true, false},
       {__, true, false, __, __, __, __, __, __, __}},
      {"places 0, 1, 2", {0, 1, 2}, {true, false, true}, {false, true, false},
       {false, true, __, __, __, __, __, __, __, __}},
      {"the last place of the day", {7, 8, 9}, {true, false, true}, {true, false, true},
       {__, __, __, __, __, __, __, false, __, __}},
      {"place 0 after another", {4, 0}, {true, false, false}, {false, true, false}, {__, __, __, __, __, __, __, __, __, __}},
  };
  for (const auto& o : operations) {
    for (const auto& c : cas) {
      // Each row runs over flags that are all clear and then all set. An expected false only
      // proves a write when the flag was true before, and an expected true only when it was false.
      for (bool avant : {false, true}) {
        SCOPED_TRACE(std::string(o.Nom) + ", " + c.Nom + (avant ? ", flags set before" : ", flags clear before"));
        for (int32_t p = 0; p < 10; ++p) {
          (H().*o.Ecrit)(H_Debut, p, avant);
          (H().*o.Ecrit)(H_Fin, p, avant);
        }
        // The flag arrays have three slots but a row may list fewer places. The spans are cut to
        // the number of places, because arrays of unequal lengths are refused; for places 4 and 0
        // the third flag is filler.
        const size_t n = c.Places.size();
        (Heures.get()->*o.Faire)(c.Places, std::span<const bool>(c.Debuts.data(), n),
                                 std::span<const bool>(c.Fins.data(), n));
        for (int32_t p = 0; p < 10; ++p) {
          SCOPED_TRACE("place " + std::to_string(p));
          // The start flag has no shift: a listed place takes the flag of its own entry and any
          // other keeps its earlier value.
          bool debut = avant;
          for (size_t i = 0; i < c.Places.size(); ++i)
            if (c.Places[i] == p) debut = c.Debuts[i];
          EXPECT_EQ((H().*o.Lu)(H_Debut, p), debut);
          // An untouched place is expected to hold the value written before the call.
          EXPECT_EQ((H().*o.Lu)(H_Fin, p), c.FinsAttendues[static_cast<size_t>(p)].value_or(avant));
        }
      }
    }
  }
}

// A place outside 0..144, an hour outside 0..23, an unknown position or
// arrays of unequal lengths are refused before anything changes (a place of
// 256 or 400 names no place 0 or 144), and no notice goes out.
TEST_F(Libelles, PlacesHoursAndArraysOutsideTheBlocksAreRefused) {
  // Each faulty array begins with a valid place. A service that wrote entry by entry and stopped
  // at the bad one would already have changed the first, and the comparison of Etat() would show
  // it.
  const std::vector<int32_t> bonnes{1, 2}, uneHorsJour{1, 145}, uneNegative{0, -1}, uneDeTrop{1, 256};
  // Hour 259 cut down to one byte would become 3, a valid hour, so this catches a range check made
  // after narrowing.
  const std::vector<int32_t> heuresBonnes{1, 2}, heureHors{1, 24}, heureOctet{1, 256 + 3};
  const std::vector<std::string> deuxTextes{"07h00", "07h30"}, unTexte{"07h00"};
  // Two flags fit the two-place arrays; the arrays of one and three are too short and too long, so
  // both directions of a length mismatch are tried.
  const std::array<bool, 2> deuxDrapeaux{true, false};
  const std::array<bool, 1> unDrapeau{true};
  const std::array<bool, 3> troisDrapeaux{true, true, true};
  const struct {
    const char* Nom;
    // As in the notice test, a row receives both services and uses one. It holds a single call, so
    // a refusal can only come from that call.
    std::function<void(IServiceLibelleHeure&, IServiceLibelleSequence&)> Faire;
  } cas[] = {
      {"hour label of place -1", [](auto& h, auto&) { h.ModifierHoraire(H_Debut, -1, "07h00"); }},
      {"hour label of place 145", [](auto& h, auto&) { h.ModifierHoraire(H_Fin, 145, "07h00"); }},
      {"hour label of place 256", [](auto& h, auto&) { h.ModifierHoraire(H_Debut, 256, "07h00"); }},
      {"hour label of place 400", [](auto& h, auto&) { h.ModifierHoraire(H_Debut, 400, "07h00"); }},
      {"hour label of an unknown position",
       [](auto& h, auto&) { h.ModifierHoraire(static_cast<TypePositionPlage>(2), 1, "07h00"); }},
      {"visibility of place 145", [](auto& h, auto&) { h.ModifierVisibleEcranVespra(H_Debut, 145, true); }},
      {"visibility of place 256", [](auto& h, auto&) { h.ModifierVisibleImpressionPlanning(H_Fin, 256, true); }},
      {"label arrays with a place past the day",
       [&](auto& h, auto&) { h.ModifierTableauHoraire(uneHorsJour, deuxTextes, deuxTextes); }},
      {"label arrays with place 256", [&](auto& h, auto&) { h.ModifierTableauHoraire(uneDeTrop, deuxTextes, deuxTextes); }},
      {"label arrays with a short start array",
       [&](auto& h, auto&) { h.ModifierTableauHoraire(bonnes, unTexte, deuxTextes); }},
      {"label arrays with a short end array",
       [&](auto& h, auto&) { h.ModifierTableauHoraire(bonnes, deuxTextes, unTexte); }},
      {"visibility arrays with a negative place",
       [&](auto& h, auto&) { h.ModifierTableauVisibleEcranPlanning(uneNegative, deuxDrapeaux, deuxDrapeaux); }},
      {"visibility arrays with a short end array",
       [&](auto& h, auto&) { h.ModifierTableauVisibleEcranVespra(bonnes, deuxDrapeaux, unDrapeau); }},
      {"visibility arrays with a long start array",
       [&](auto& h, auto&) { h.ModifierTableauVisibleImpressionVespra(bonnes, troisDrapeaux, deuxDrapeaux); }},
      {"sequence label of hour -1", [](auto&, auto& s) { s.ModifierLibelle(-1, "A"); }},
      {"sequence label of hour 24", [](auto&, auto& s) { s.ModifierLibelle(24, "A"); }},
      {"sequence label of hour 259", [](auto&, auto& s) { s.ModifierLibelle(256 + 3, "A"); }},
      {"sequence visibility of hour 24", [](auto&, auto& s) { s.ModifierVisibleImpressionPlanning(24, true); }},
      {"sequence label arrays with hour 24", [&](auto&, auto& s) { s.ModifierTableauLibelle(heureHors, deuxTextes); }},
      {"sequence label arrays with hour 259", [&](auto&, auto& s) { s.ModifierTableauLibelle(heureOctet, deuxTextes); }},
      {"sequence label arrays of unequal lengths",
       [&](auto&, auto& s) { s.ModifierTableauLibelle(heuresBonnes, unTexte); }},
      {"sequence visibility arrays of unequal lengths",
       [&](auto&, auto& s) { s.ModifierTableauVisibleEcranPlanning(heuresBonnes, unDrapeau); }},
      {"sequence visibility arrays with hour 24",
       [&](auto&, auto& s) { s.ModifierTableauVisibleEcranVespra(heureHors, deuxDrapeaux); }},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    // State and notice count are taken again for each row, so a change made by one wrongly
    // accepted call is not reported against the rows after it.
    const std::string avant = Etat();
    const int avis = Ecouteur->Recus;
    // Caught by hand because the type of the result matters here and not its text. An exception of
    // another type is not caught and fails the test.
    try {
      c.Faire(*Heures, *Sequences);
      // This failure does not stop the test, so the checks below still run and show whether the
      // accepted call changed a value or sent a notice.
      ADD_FAILURE() << "accepted";
    } catch (const EResultat& e) {
      // The refusal must carry the incorrect-context result; another result wrapped in the same
      // exception type gives null here and fails.
      EXPECT_TRUE(dynamic_cast<TResultatBaseContexteIncorrect*>(e.Resultat().get()));
    }
    EXPECT_EQ(Etat(), avant);
    // A notice on a refused call would tell listeners about a change that never happened.
    EXPECT_EQ(Ecouteur->Recus, avis);
  }
  // Checked once after the whole table: none of the refusals may leave a transaction open behind
  // it.
  EXPECT_FALSE(TransactionOuverte());
}

}  // namespace essai_libelles
