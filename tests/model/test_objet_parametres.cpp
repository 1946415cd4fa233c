/*
 * Checks how object arrays and object parameters compare, move, share, release and serialise the
 * raw pointers they hold. Ownership is a flag on each container, so one object may be listed in
 * several places while only one of them may release it. TObjetCompte counts its destructions in
 * gLiberes, and the tests compare that total at each stage to prove that objects are released once
 * and at the expected moment.
 */
#include "model/ObjetParametres.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/InitialisationCore.h"
#include "core/stream/BinaryFormatter.h"
#include "model/InitialisationModel.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_objet_parametres {

using namespace kc;

namespace {

// Shared by the tests and reset in SetUp, because they compare it with absolute totals.
int gLiberes = 0;

class TObjetCompte : public TObjetSerialisable {
  KC_CLASSE(TObjetCompte, TObjetSerialisable)

 public:
  explicit TObjetCompte(bool liberer = false) : TObjetSerialisable(liberer) {}
  ~TObjetCompte() override { ++gLiberes; }
  // The base part is written before the value, and Deserialiser must read in this same order or
  // the stream goes out of step.
  void Serialiser(IFormatter* f, TypeClasseFormatSerialisation format) override {
    TObjetSerialisable::Serialiser(f, format);
    f->EcrireInteger(FValeur);
  }
  void Deserialiser(IFormatter* f, TypeClasseFormatSerialisation format) override {
    TObjetSerialisable::Deserialiser(f, format);
    f->LireInteger(FValeur);
  }
  int32_t FValeur = 0;
};

struct ObjetParametres : ::testing::Test {
  void SetUp() override {
    InitialiserUnitesCore();
    InitialiserUnitesModel();
    TObjetSerialisable::GarantirMetaInfoClasse<TObjetCompte>();
    gLiberes = 0;
  }
};

// Copies the pointers in position order without touching ownership, so a copy can be compared even
// with pointers that are not real objects.
std::vector<TObjet*> Elements(const TArrayOfObject& t) {
  std::vector<TObjet*> r;
  for (int32_t i = 0; i < t.GetNombre(); ++i) r.push_back(t.GetElement(i));
  return r;
}

}  // namespace

TEST_F(ObjetParametres, WholeAddressesCompared) {
  // Two addresses 4 GiB apart: equal in their low 32 bits.
  auto* a = reinterpret_cast<TObjet*>(uintptr_t{0x100000010});
  auto* b = reinterpret_cast<TObjet*>(uintptr_t{0x200000010});
  // Lies between the two others as a whole address, but its low half is 0x80000000 against 0x10
  // for both. A sort on low halves could never place it between them.
  auto* c = reinterpret_cast<TObjet*>(uintptr_t{0x180000000});
  EXPECT_EQ(TMethodesObject::Comparer(a, b), -1);
  EXPECT_EQ(TMethodesObject::Comparer(b, a), 1);
  // The last argument reverses the order, turning -1 into 1.
  EXPECT_EQ(TMethodesObject::Comparer(a, b, 1), 1);
  EXPECT_EQ(TMethodesObject::Comparer(a, a), 0);
  // Sorting and search see them apart.
  TArrayOfObject t;
  for (TObjet* o : {b, a, c}) t.Ajouter(o);
  t.Trier(0, nullptr);
  EXPECT_EQ(Elements(t), (std::vector<TObjet*>{a, c, b}));
  int32_t pos = -1;
  EXPECT_TRUE(t.Chercher(b, 0, nullptr, pos, 0, true));
  EXPECT_EQ(pos, 2);
  EXPECT_TRUE(t.Chercher(a, 0, nullptr, pos, 0, true));
  EXPECT_EQ(pos, 0);
  // These addresses are made up, so nothing may follow them; this array is never told to release
  // its elements.
  t.Vider();
}

TEST_F(ObjetParametres, MoveInOwningArrays) {
  auto* a = new TObjetCompte;
  auto* b = new TObjetCompte;
  auto* c = new TObjetCompte;
  {
    TArrayOfObject t;
    t.SetLibererElements(true);
    for (TObjet* o : {a, b, c}) t.Ajouter(o);
    // The second index is the final position: a leaves 0, b and c shift down, and a lands at 2.
    t.Deplacer(0, 2);
    EXPECT_EQ(Elements(t), (std::vector<TObjet*>{b, c, a}));
    EXPECT_EQ(gLiberes, 0);
    // An array that keeps itself sorted does not move (the element used to be lost).
    t.SetToujoursTrie(true);
    // Taken after automatic sorting is switched on, since the resulting order depends on where the
    // objects were allocated.
    std::vector<TObjet*> avant = Elements(t);
    t.Deplacer(0, 2);
    EXPECT_EQ(Elements(t), avant);
    t.Deplacer(2, 5);
    EXPECT_EQ(Elements(t), avant);
    EXPECT_EQ(t.GetElement(-1), nullptr);
    EXPECT_EQ(gLiberes, 0);
  }
  // The array's destructor has released the three objects once each at the end of the block.
  EXPECT_EQ(gLiberes, 3);
}

TEST_F(ObjetParametres, OwningArraysAndParametersNeverFreeTwice) {
  auto* a = new TObjetCompte;
  auto* b = new TObjetCompte;
  {
    TArrayOfObject t;
    t.SetLibererElements(true);
    EXPECT_EQ(t.Ajouter(a), 0);
    EXPECT_EQ(t.Ajouter(b), 1);
    EXPECT_EQ(t.Ajouter(a), 0);  // already held: its position
    t.Inserer(b, 0);
    t.SetElement(1, a);
    t.SetElement(0, a);
    // Inserting or setting an object already held neither duplicates it nor releases anything.
    EXPECT_EQ(Elements(t), (std::vector<TObjet*>{a, b}));
    TArrayOfObject copie;
    copie.Assign(t);
    // A copy lists the same objects but does not own them; otherwise both arrays would release
    // them.
    EXPECT_FALSE(copie.LibererElements());
    EXPECT_EQ(Elements(copie), Elements(t));
    Intf<IParametreObject> p(static_cast<IParametreObject*>(Nouveau<TParametreObject>(true)));
    p->SetLibererValeur(true);
    t.GetElementDans(0, p.get());  // the parameter owns a, as the array does
    Intf<IParametreObject> q(static_cast<IParametreObject*>(Nouveau<TParametreObject>(true)));
    q->CopierDepuis(p.get());
    EXPECT_EQ(q->GetValeur(), a);
    EXPECT_FALSE(q->GetLibererValeur());
    // q does not own a, so replacing it releases nothing.
    q->SetValeur(b);
    // Gives up ownership before the block ends, because the array t will release a.
    p->SetLibererValeur(false);
    p->SetValeur(a);  // the same object again: nothing released
    EXPECT_EQ(gLiberes, 0);
  }
  EXPECT_EQ(gLiberes, 2);
}

TEST_F(ObjetParametres, OwningArrayRemovesWithRelease) {
  auto* a = new TObjetCompte;
  auto* b = new TObjetCompte;
  TArrayOfObject t;
  t.SetLibererElements(true);
  t.SetToujoursTrie(true);
  t.SetDoublonsAutorises(false);
  t.Ajouter(a);
  t.Ajouter(b);
  EXPECT_TRUE(t.SupprimerTout(a));
  EXPECT_EQ(gLiberes, 1);
  // Holds whichever address is lower, since only b remains.
  EXPECT_EQ(Elements(t), (std::vector<TObjet*>{b}));
  t.SupprimerIndice(0);
  EXPECT_EQ(gLiberes, 2);
}

TEST_F(ObjetParametres, ObjectsReadBackThroughArraysAndParameters) {
  for (bool possede : {true, false}) {
    SCOPED_TRACE(possede);
    auto* a = new TObjetCompte;
    a->FValeur = 42;
    TArrayOfObject t;
    t.SetLibererElements(true);
    t.Ajouter(a);
    // A null element is allowed and must come back as null at the same position.
    t.Ajouter(nullptr);
    t.SetLibererElements(possede);
    TMemoryStream flux;
    TPossede<TBinaryFormatter> f{Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux)};
    f->EcrireObjet(t.AsIInterface(), TFSTout::Classe());
    Intf<IParametreObject> p(static_cast<IParametreObject*>(Nouveau<TParametreObject>(true)));
    p->SetNom("P");
    p->SetLibererValeur(possede);
    p->SetValeur(a);
    f->EcrireObjet(p.get(), TFSTout::Classe());
    // The array and the parameter share one stream, so they are read back in the order they were
    // written.
    flux.SetPosition(0);
    Intf<IInterface> lu, luP;
    ASSERT_GT(f->LireObjet(TFSTout::Classe(), lu, &TCustomArray::ClasseInfo()), 0);
    ASSERT_GT(f->LireObjet(TFSTout::Classe(), luP, &TCustomParametre::ClasseInfo()), 0);
    auto* relu = dynamic_cast<TArrayOfObject*>(lu.get());
    ASSERT_TRUE(relu);
    ASSERT_EQ(relu->GetNombre(), 2);
    auto* o = dynamic_cast<TObjetCompte*>(relu->GetElement(0));
    ASSERT_TRUE(o);
    EXPECT_EQ(o->FValeur, 42);
    EXPECT_EQ(relu->GetElement(1), nullptr);
    Intf<IParametreObject> pl = luP.Query<IParametreObject>();
    ASSERT_TRUE(pl);
    EXPECT_EQ(dynamic_cast<TObjetCompte*>(pl->GetValeur())->FValeur, 42);
    // Ownership is dropped first; otherwise replacing the value would release a while t still
    // lists it.
    p->SetLibererValeur(false);  // the array holds a
    p->SetValeur(nullptr);
    // With no owner left, the test must delete the object itself. In the other pass the destructor
    // of t does it.
    if (!possede) delete a;
  }
}

}  // namespace essai_model_objet_parametres
