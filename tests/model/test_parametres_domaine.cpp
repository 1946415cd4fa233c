/*
 * Checks the containers and records that carry week sets: the typed array, the growing list, the
 * split into layers, the clearing of option records, and the binary form of the array and of a
 * domain parameter. Most tests build one-week sets with S, so that an element can be told by a
 * single number, and compare whole contents through Elements or Items. The stream tests write with
 * a binary formatter, rewind the same stream or reload its bytes, and read back. The fixture
 * initialises the core units before those of the model.
 */
#include "model/ParametresDomaine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/InitialisationCore.h"
#include "core/stream/BinaryFormatter.h"
#include "model/InitialisationModel.h"
#include "model/OptionsOperationsCours.h"
#include "tests/model/DomainesEssai.h"

namespace essai_parametres_domaine {

using namespace kc;
using essai_domaines::Semaines;

struct ParametresDomaine : ::testing::Test {
  void SetUp() override {
    InitialiserUnitesCore();
    InitialiserUnitesModel();
  }
};

std::vector<TypeDomaine> Elements(const TArrayOfDomaine& t) {
  std::vector<TypeDomaine> r;
  for (int32_t i = 0; i < t.GetNombre(); ++i) r.push_back(t.GetElement(i));
  return r;
}

TypeDomaine S(int w) { return Semaines({w}); }

// Rewinds the stream and reads it to its end, so the caller's position is lost.
std::string Contenu(TMemoryStream& flux) {
  std::string s(static_cast<size_t>(flux.GetSize()), '\0');
  flux.SetPosition(0);
  flux.Read(s.data(), static_cast<int64_t>(s.size()));
  return s;
}

TEST_F(ParametresDomaine, TypedOperationsOfTheArray) {
  // An unsorted array: elements set, inserted, removed.
  TArrayOfDomaine t;
  t.Ajouter(S(3));
  t.Ajouter(S(1));
  t.Ajouter(S(3));
  EXPECT_EQ(t.GetElement(-1), DomaineVide);
  EXPECT_EQ(t.GetElement(3), DomaineVide);
  // Sorting gives 1, 3, 3. Putting 9 at index 0 then gives 9, 3, 3 and drops the sorted state,
  // since the array no longer guarantees an order.
  t.Trier(1, nullptr);
  ASSERT_TRUE(t.Trie());
  t.SetElement(0, S(9));
  EXPECT_FALSE(t.Trie());
  t.SetElement(5, S(7));  // out of range: nothing
  t.Inserer(S(5), 4);     // past the count: nothing
  t.Inserer(S(5), 3);     // at the count: appended
  EXPECT_EQ(Elements(t), (std::vector<TypeDomaine>{S(9), S(3), S(3), S(5)}));
  // One call takes out a single 3 of the two, whereas SupprimerTout below removes those that
  // remain and returns false once there is nothing left to remove.
  EXPECT_EQ(t.Supprimer(S(3), 1), 1);
  EXPECT_EQ(Elements(t), (std::vector<TypeDomaine>{S(9), S(3), S(5)}));
  t.Ajouter(S(3));
  EXPECT_TRUE(t.SupprimerTout(S(3)));
  EXPECT_FALSE(t.SupprimerTout(S(3)));
  EXPECT_EQ(Elements(t), (std::vector<TypeDomaine>{S(9), S(5)}));
  t.SupprimerIndice(7);  // out of range: nothing
  t.Deplacer(0, 1);
  EXPECT_EQ(Elements(t), (std::vector<TypeDomaine>{S(5), S(9)}));

  // Always sorted without duplicates: no placing by position; a value
  // present keeps its position and the count.
  TArrayOfDomaine u;
  // The sort mode is chosen first; the two settings after it then make Ajouter place 4, 2, 6 as 2,
  // 4, 6.
  u.Trier(1, nullptr);
  u.SetToujoursTrie(true);
  u.SetDoublonsAutorises(false);
  for (int w : {4, 2, 6}) u.Ajouter(S(w));
  EXPECT_EQ(Elements(u), (std::vector<TypeDomaine>{S(2), S(4), S(6)}));
  // 4 is already there at index 1, so that index is returned and the count stays 3.
  EXPECT_EQ(u.Ajouter(S(4)), 1);
  EXPECT_EQ(u.GetNombre(), 3);
  u.SetElement(0, S(40));
  u.Inserer(S(1), 0);
  EXPECT_EQ(Elements(u), (std::vector<TypeDomaine>{S(2), S(4), S(6)}));

  // Through a parameter.
  Intf<IParametreDomaine> p = CreerParametreDomaine(S(8), "P");
  // The parameter carries 8, which sorts after 2, 4, 6 and so lands at index 3. GetElementDans
  // works the other way and overwrites the parameter with element 0.
  EXPECT_EQ(u.AjouterParametre(p.get()), 3);
  u.GetElementDans(0, p.get());
  TypeDomaine d;
  p->GetDomaine(d);
  EXPECT_EQ(d, S(2));
}

TEST_F(ParametresDomaine, ChercherBothWaysSortedOrNot) {
  struct Cas {
    const char* nom;
    std::vector<int> semaines;  // one week per element
    bool trier;                 // sorted under mode 1 (ascending) first
    int cherchee, depart;
    bool enAvant;
    bool trouve;
    int position;
  };
  // The value 2 stands at indexes 2 and 4, so the start and the direction decide which one is
  // found.
  const std::vector<int> desordre{5, 9, 2, 7, 2, 4};
  const std::vector<int> ordre{2, 4, 4, 7, 9};
  // The position matters on a miss too. Unsorted, it is the count going forward (6) and -1 going
  // backward. Sorted, it is the boundary where the value would stand: for 5 in 2, 4, 4, 7, 9,
  // forward gives 3, the first element not lower, and for 8 backward gives 3, the last not
  // greater. The start limits the search: looking for 9 backward from index 2 stops at 2 without
  // finding it.
  const Cas cas[] = {
      {"unsorted forward finds after the start", desordre, false, 2, 3, true, true, 4},
      {"unsorted forward from the first", desordre, false, 2, 0, true, true, 2},
      {"unsorted forward none", desordre, false, 8, 2, true, false, 6},
      {"unsorted backward", desordre, false, 2, 3, false, true, 2},
      {"unsorted backward none", desordre, false, 4, 4, false, false, -1},
      {"start out of range", desordre, false, 5, 6, true, false, 6},
      {"negative start", desordre, false, 5, -1, false, false, -1},
      {"sorted forward: first not lower", ordre, true, 4, 0, true, true, 1},
      {"sorted forward missing", ordre, true, 5, 0, true, false, 3},
      {"sorted forward past every element", ordre, true, 20, 0, true, false, 5},
      {"sorted forward from a start", ordre, true, 2, 1, true, false, 1},
      {"sorted backward: last not greater", ordre, true, 4, 4, false, true, 2},
      {"sorted backward missing", ordre, true, 8, 4, false, false, 3},
      {"sorted backward below every element", ordre, true, 1, 4, false, false, -1},
      {"sorted backward within the start", ordre, true, 9, 2, false, false, 2},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TArrayOfDomaine t;
    for (int w : c.semaines) t.Ajouter(S(w));
    if (c.trier) t.Trier(1, nullptr);
    ASSERT_EQ(t.Trie(), c.trier);
    // 99 is expected by no case, so a search that left the position unset would fail.
    int32_t position = 99;
    EXPECT_EQ(t.Chercher(S(c.cherchee), 1, nullptr, position, c.depart, c.enAvant), c.trouve);
    EXPECT_EQ(position, c.position);
  }
  // Sorted under another mode: searched linearly.
  TArrayOfDomaine t;
  for (int w : ordre) t.Ajouter(S(w));
  // The order is now 9, 7, 4, 4, 2. A binary search under mode 1 would assume ascending values;
  // the linear one finds 7 at index 1.
  t.Trier(0, nullptr);  // descending
  int32_t position = 0;
  EXPECT_TRUE(t.Chercher(S(7), 1, nullptr, position, 0, true));
  EXPECT_EQ(position, 1);
}

TEST_F(ParametresDomaine, ListGrowsByStepsAndCountsFromTheEnd) {
  TypeListeDomaine l;
  std::vector<int32_t> capacites;
  for (int w = 1; w <= 13; ++w) {
    EXPECT_EQ(l.Append(S(w)), w - 1);
    capacites.push_back(l.Capacite());
  }
  // The first append reserves 8 places, then a full list grows by half: the ninth append goes from
  // 8 to 12 and the thirteenth from 12 to 18.
  EXPECT_EQ(capacites, (std::vector<int32_t>{8, 8, 8, 8, 8, 8, 8, 8, 12, 12, 12, 12, 18}));
  EXPECT_EQ(l.Get(-1), S(13));
  EXPECT_EQ(l.Get(-13), S(1));
  // A negative index counts back from the end: with 13 elements, -2 is index 11, and -13 is the
  // lowest one accepted.
  l.Set(-2, S(40));
  EXPECT_EQ(l.Get(11), S(40));
  for (int32_t horsBornes : {13, -14, 100}) {
    SCOPED_TRACE(horsBornes);
    // Caught by hand because the message is checked as well as the type.
    try {
      l.Get(horsBornes);
      ADD_FAILURE() << "no error";
    } catch (const ERangeError& e) {
      EXPECT_STREQ(e.what(), "Range check error");
    }
    EXPECT_THROW(l.Set(horsBornes, S(1)), ERangeError);
  }
  EXPECT_EQ(l.Items().size(), 13u);
  l.Assign({S(1), S(2)});
  EXPECT_EQ(l.Items(), (TDomaineDynArray{S(1), S(2)}));
  // Assigning two elements keeps the room already reserved, so the capacity tells nothing about
  // the count.
  EXPECT_EQ(l.Capacite(), 18);
  l.Clear();
  EXPECT_TRUE(l.Items().empty());
  EXPECT_THROW(l.Get(0), ERangeError);
}

TEST_F(ParametresDomaine, EnCouches) {
  struct Cas {
    TDomaineDynArray liste, couches;
  };
  // For {1, 2} and {2, 3}, the first layer is the union {1, 2, 3} and the second {2}, the week
  // covered twice. In the last case the empty set adds nothing, and only week 5 is covered twice,
  // which gives {5, 6, 7} and then {5}. A layer without weeks is not produced.
  const Cas cas[] = {
      {{}, {}},
      {{Semaines({1, 2})}, {Semaines({1, 2})}},
      {{Semaines({1, 2}), Semaines({2, 3})}, {Semaines({1, 2, 3}), Semaines({2})}},
      {{S(1), S(1), S(1)}, {S(1), S(1), S(1)}},
      // Layer k holds the weeks covered by more than k of the list.
      {{Semaines({1, 2, 3}), Semaines({2}), Semaines({2, 3})}, {Semaines({1, 2, 3}), Semaines({2, 3}), Semaines({2})}},
      {{S(5), DomaineVide, Semaines({5, 6}), S(7)}, {Semaines({5, 6, 7}), S(5)}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.liste.size());
    TypeListeDomaine l;
    l.Assign(c.liste);
    TypeListeDomaine r;
    // Leftover content in the result list must not survive the call; the empty case shows that
    // best.
    r.Append(S(50));  // replaced
    l.EnCouches(r);
    EXPECT_EQ(r.Items(), c.couches);
  }
}

TEST_F(ParametresDomaine, ClearOfTheOptionRecords) {
  // Rebuilds a mask from the set by asking for ordinals 0 to 25 one by one, bit o standing for
  // ordinal o, so a whole set compares as one number.
  auto bits = [](TypeSymptomes s) {
    uint32_t v = 0;
    for (int o = 0; o <= 25; ++o)
      if (s.Contient(static_cast<TypeSymptome>(o))) v |= 1u << o;
    return v;
  };
  TypeParametresDiagnostic diagnostic{TypeSymptomes{TypeSymptome::_DOccupe}, true};
  Clear(diagnostic);
  // Bits 6, 7 and 11 to 25 are set.
  EXPECT_EQ(bits(diagnostic.FSymptomesAcceptes), 0x03FFF8C0u);
  EXPECT_FALSE(diagnostic.TotalementLibres);
  EXPECT_TRUE(diagnostic.FSymptomesAcceptes.Contient(TypeSymptome::_DPauses));
  EXPECT_FALSE(diagnostic.FSymptomesAcceptes.Contient(TypeSymptome::_DOccupe));
  // SymptomesAcceptes adds bits 0, 9 and 10 to those stored in the record, so the stored field
  // alone is not the full set of accepted symptoms.
  EXPECT_EQ(bits(SymptomesAcceptes(diagnostic)), 0x03FFF8C0u | 0x601u);

  // Filled with values other than the cleared ones, so a member that Clear forgets is noticed. The
  // nested diagnostic must end equal to the one cleared above.
  TypeParamModifDomaineRessource ressource{S(1), S(2), true, true, {TypeSymptomes{TypeSymptome::_DOccupe}, true}};
  Clear(ressource);
  EXPECT_EQ(ressource.DRCAAjouter, DomaineVide);
  EXPECT_EQ(ressource.DRCAEnlever, DomaineVide);
  EXPECT_FALSE(ressource.CreerSiInexistante);
  EXPECT_FALSE(ressource.RemplacementRessource);
  EXPECT_EQ(ressource.ParametresDiagnostic, diagnostic);

  TypeParamModifExistenceCours existence{S(1), S(2), S(3), S(4), true, 5, true, true, 6, true, true, S(7), {}};
  Clear(existence);
  for (const TypeDomaine& d : {existence.DPAAjouter, existence.DPAEnlever, existence.DCAAjouter, existence.DCAEnlever,
                               existence.PeriodeAffichage})
    EXPECT_EQ(d.FValeur, 0u);
  for (bool b : {existence.RemplacementPeriode, existence.LeVerrouillageEstActif, existence.PlacementSurJourFerie,
                 existence.OnForcePlacementCours, existence.DeplacementDomaineAEnleverVersDomaineAJouter})
    EXPECT_FALSE(b);
  EXPECT_EQ(existence.NouvNbSeances, 0);
  EXPECT_EQ(existence.PlaceFutur, 0);
  EXPECT_EQ(existence.ParametresDiagnostic, diagnostic);
}

TEST_F(ParametresDomaine, ReadBackByClassName) {
  TMemoryStream flux;
  Intf<IFormatter> f = TBinaryFormatter::CreerFormateur(TEncodage::UTF8(), &flux, false);
  f->SetAvecExceptions(true);
  // Every one of the 64 bits is set, including those that are no week, to show that the value is
  // not masked on its way through the stream.
  Intf<IParametreDomaine> p = CreerParametreDomaine(TypeDomaine(0xFFFFFFFFFFFFFFFFull), "Semaines");
  TArrayOfDomaine t;
  // The growth step and the sort mode are part of the written form, as the checks on the array
  // read back show; the elements alone would not restore them.
  t.SetIncrementTaille(7);
  for (int w : {3, 1, 2}) t.Ajouter(S(w));
  t.Trier(1, nullptr);
  f->EcrireObjet(p.get(), TFSTout::Classe());
  f->EcrireObjet(t.AsIInterface(), TFSTout::Classe());

  flux.SetPosition(0);
  Intf<IInterface> luP, luT;
  // Objects come back in the order they were written. The last argument gives the base class
  // expected for the object read.
  ASSERT_GT(f->LireObjet(TFSTout::Classe(), luP, &TCustomParametre::ClasseInfo()), 0);
  ASSERT_GT(f->LireObjet(TFSTout::Classe(), luT, &TCustomArray::ClasseInfo()), 0);
  // Nothing is left over: the reading consumed exactly what the writing produced.
  EXPECT_EQ(flux.Restant(), 0);
  Intf<IParametreDomaine> pl = luP.Query<IParametreDomaine>();
  ASSERT_TRUE(pl);
  EXPECT_EQ(pl->GetNom(), "Semaines");
  EXPECT_EQ(pl->GetValeur().FValeur, 0xFFFFFFFFFFFFFFFFull);  // the 8 bytes kept as they are
  // Borrowed from luT, which must stay in scope while tl is used.
  auto* tl = dynamic_cast<TArrayOfDomaine*>(luT.get());
  ASSERT_TRUE(tl);
  EXPECT_EQ(Elements(*tl), (std::vector<TypeDomaine>{S(1), S(2), S(3)}));
  EXPECT_TRUE(tl->TrieSelon(1, nullptr));
  EXPECT_EQ(tl->IncrementTaille(), 7);
  // The parameter and the array are known by their classes' names.
  EXPECT_TRUE(TSingletonMetaInfo::GetMetaInfoParNom("TParametreDomaine"));
  EXPECT_TRUE(TSingletonMetaInfo::GetMetaInfoParNom("TArrayOfDomaine"));
}

TEST_F(ParametresDomaine, CountBeyondTheBytesLeftIsRefused) {
  // Three week sets written, the last one cut off: 16 bytes are left for a
  // count of 3, enough at 4 bytes an element but not at 8.
  TArrayOfDomaine t;
  for (int w : {1, 2, 3}) t.Ajouter(S(w));
  TMemoryStream ecrit;
  Intf<IFormatter> f = TBinaryFormatter::CreerFormateur(TEncodage::UTF8(), &ecrit, false);
  f->EcrireObjet(t.AsIInterface(), TFSTout::Classe());
  std::string octets = Contenu(ecrit);
  // Removes exactly one element, as a week set takes 8 bytes.
  octets.resize(octets.size() - 8);

  for (bool avecExceptions : {true, false}) {
    SCOPED_TRACE(avecExceptions);
    TMemoryStream flux(octets);
    Intf<IFormatter> g = TBinaryFormatter::CreerFormateur(TEncodage::UTF8(), &flux, false);
    g->SetAvecExceptions(avecExceptions);
    TArrayOfDomaine lu;
    // An element present beforehand shows that the failed read empties the array instead of
    // leaving old content.
    lu.Ajouter(S(9));
    // Past the class name, straight to the array's own form.
    std::string nom;
    // LireObjet would consume the class name itself. Calling Deserialiser directly requires
    // reading it first, and it is stored in upper case.
    g->LireString(nom);
    ASSERT_EQ(nom, "TARRAYOFDOMAINE");
    // The formatter's setting decides how the refusal appears: an EReadError, or a normal return
    // with an empty array. A caller working without exceptions gets no error from the call itself.
    if (avecExceptions) {
      EXPECT_THROW(lu.Deserialiser(g.get(), TFSTout::Classe()), EReadError);
    } else {
      lu.Deserialiser(g.get(), TFSTout::Classe());
      EXPECT_EQ(lu.GetNombre(), 0);
      EXPECT_EQ(lu.GetTaille(), 0);  // nothing reserved for the count read
    }
  }
}

}  // namespace essai_parametres_domaine
