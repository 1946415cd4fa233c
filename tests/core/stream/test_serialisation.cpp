/*
 * Exercises writing objects, exceptions and class references to a stream and rebuilding them from
 * the class name found there. An object is written as that name followed by its fields. On the way
 * back the name is looked up in the registry, the class is checked against the one expected, and a
 * new instance reads its own fields. Objects held by interface go through EcrireObjet and
 * LireObjet, exceptions through EcrireInstance and LireInstance. The test classes count
 * constructions and destructions in two globals, reset by the fixture, so that a leak or a
 * needless construction shows.
 */
#include <gtest/gtest.h>

#include "core/stream/BinaryFormatter.h"
#include "core/InitialisationCore.h"
#include "core/stream/Resultat.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_stream_serialisation {

using namespace kc;

namespace {

int gConstruits = 0;
int gDetruits = 0;

// A serialisable object with two fields and the one-byte marker.
class TObjetEssai : public TObjetSerialisable {
  KC_CLASSE(TObjetEssai, TObjetSerialisable)

 public:
  explicit TObjetEssai(bool liberer) : TObjetSerialisable(liberer) { ++gConstruits; }
  ~TObjetEssai() override { ++gDetruits; }
  // The base part comes first, then the marker, then the fields. The stream carries no field
  // names, so Deserialiser has to read in exactly this order.
  void Serialiser(IFormatter* f, TypeClasseFormatSerialisation format) override {
    TObjetSerialisable::Serialiser(f, format);
    EcrireMarqueur(f);
    f->EcrireInteger(FNombre);
    f->EcrireString(FTexte);
  }
  void Deserialiser(IFormatter* f, TypeClasseFormatSerialisation format) override {
    TObjetSerialisable::Deserialiser(f, format);
    // The marker has to be consumed even though nothing is kept from it, or FNombre would start
    // one byte too early.
    LireMarqueur(f);
    f->LireInteger(FNombre);
    f->LireString(FTexte);
  }
  int32_t FNombre = 0;
  std::string FTexte;
};

// Its reading always fails half-way.
class TObjetQuiEchoue : public TObjetEssai {
  KC_CLASSE(TObjetQuiEchoue, TObjetEssai)

 public:
  using TObjetEssai::TObjetEssai;
  void Deserialiser(IFormatter* f, TypeClasseFormatSerialisation format) override {
    // The fields are read before the throw, so the failure strikes an object already built and
    // partly filled, with the stream position moved on.
    TObjetEssai::Deserialiser(f, format);
    throw Exception("lecture impossible");
  }
};

// Answers a trace form of its own.
class TObjetTrace : public TImplemente<TObjetEssai, IFSPourTrace> {
  KC_CLASSE(TObjetTrace, TObjetEssai)

 public:
  using TImplemente::TImplemente;
  // Only the trace form is replaced; the full form remains that of TObjetEssai.
  void SerialiserPourTrace(IFormatter* f, TypeClasseFormatSerialisation) override { f->EcrireString("trace"); }
};

class ESerialisableEssai : public EExceptionSerialisableAvecTitre {
  KC_EXCEPTION(ESerialisableEssai, EExceptionSerialisableAvecTitre)

 public:
  using EExceptionSerialisableAvecTitre::EExceptionSerialisableAvecTitre;
};

template <class F>
struct TFlux {
  // Declared before f, which receives its address.
  TMemoryStream flux;
  TPossede<F> f{Nouveau<F>(TEncodage::UTF8(), false, &flux)};
  // Only the position goes back: the formatter that wrote also reads, with whatever it has kept
  // from writing.
  void Relire() { flux.SetPosition(0); }
};

class Serialisation : public ::testing::Test {
 protected:
  void SetUp() override {
    InitialiserUnitesCore();
    gConstruits = gDetruits = 0;
  }
};

// The returned reference owns the new error, which lives until its last holder lets go.
Intf<IResultat> Erreur(const char* message) {
  return Intf<IResultat>(static_cast<IErreur*>(Nouveau<TErreur>(message)));
}

}  // namespace

TEST_F(Serialisation, EResultatWithSubResultsReadBackAndRaisedWithItsClass) {
  // Generic because the two formatters are different types that have to pass the same scenario.
  auto tester = [](auto& t) {
    Intf<IResultat> erreur = Erreur("Refus global");
    erreur->AjouterResultat(Erreur("premier").get());
    // Of another class than its parent and its neighbour, so the reading must restore the class of
    // each node and not just that of the root.
    Intf<IResultat> annulation(static_cast<IErreur*>(Nouveau<TErreurAnnulation>("second")));
    erreur->AjouterResultat(annulation.get());
    std::unique_ptr<EResultat> e = erreur->CreerException();
    EXPECT_EQ(e->Message(), "Refus global");
    t.f->EcrireInstance(e.get(), TFSTout::Classe());
    t.Relire();
    // The expected class is a base: EResultat is accepted as one of its descendants.
    TPossede<TObjet> lu = t.f->LireInstance(TFSTout::Classe(), &EExceptionSerialisable::ClasseInfo());
    ASSERT_TRUE(lu);
    EXPECT_EQ(t.flux.Restant(), 0);
    try {
      // Raises the object under its own class. Handlers are tried in order, so the one for
      // EResultatAnnulation stands first; after EResultat it would never be reached and a wrong
      // class would go unnoticed.
      LeverExceptionLue(lu);
      FAIL() << "not raised";
    } catch (const EResultatAnnulation&) {
      FAIL() << "wrong class";
    } catch (const EResultat& relu) {
      EXPECT_EQ(relu.ClassName(), "EResultat");
      EXPECT_EQ(relu.Message(), "Refus global");
      Intf<IResultat> r = relu.Resultat();
      ASSERT_TRUE(r);
      Intf<IAvecMetaInfoClasse> classe = r.Query<IAvecMetaInfoClasse>();
      EXPECT_EQ(classe->GetMetaInfoClasse()->GetNom(), "TERREUR");
      IResultats sous = r->GetResultats();
      ASSERT_EQ(sous.size(), 2u);
      EXPECT_EQ(sous[0]->GetMessage(), "premier");
      EXPECT_EQ(sous[1]->GetMessage(), "second");
      EXPECT_FALSE(sous[0]->EstAnnulation());
      EXPECT_TRUE(sous[1]->EstAnnulation());
      EXPECT_EQ(sous[1].Query<IAvecMetaInfoClasse>()->GetMetaInfoClasse()->GetNom(), "TERREURANNULATION");
    }
  };
  TFlux<TBinaryFormatter> binaire;
  tester(binaire);
  TFlux<TBinaryFormatterWithSize> avecTaille;
  tester(avecTaille);
}

TEST_F(Serialisation, ExceptionsKeepTheirClassAndFields) {
  TFlux<TBinaryFormatter> t;
  ESerialisableEssai e("Le serveur refuse", "Titre");
  // Each length takes four bytes, low byte first: 18 for the class name, 17 for the message, 5 for
  // the title, in all 12 + 18 + 17 + 5 = 52. The explicit 52 below is needed because the literal
  // contains zeros, at which the string would otherwise stop.
  t.f->EcrireInstance(&e, TFSTout::Classe());
  // The class name, the message, then the title.
  EXPECT_EQ(t.flux.Octets(), std::string("\x12\0\0\0ESERIALISABLEESSAI\x11\0\0\0Le serveur refuse\x05\0\0\0Titre", 52));
  t.Relire();
  TPossede<TObjet> lu = t.f->LireInstance(TFSTout::Classe());
  try {
    // Raises what was read, so that the handler below can tell the class by the language's own
    // matching.
    LeverExceptionLue(lu);
    FAIL();
  } catch (const ESerialisableEssai& relu) {
    EXPECT_EQ(relu.Message(), "Le serveur refuse");
    EXPECT_EQ(relu.FTitre, "Titre");
  }
}

TEST_F(Serialisation, ResultTrees) {
  Intf<IResultat> racine(static_cast<IResultat*>(Nouveau<TResultat>()));
  Intf<IResultat> premier = Erreur("a"), enfant = Erreur("a1"), second = Erreur("b");
  premier->AjouterResultat(enfant.get());
  racine->AjouterResultat(premier.get());
  // The same link as AjouterResultat, asked for from the child's side.
  second->AjouterAuResultat(racine.get());
  // Null is ignored from either side, which is why the count below stays at 2.
  racine->AjouterResultat(nullptr);
  second->AjouterAuResultat(nullptr);
  EXPECT_EQ(racine->GetNbResultats(), 2);
  // All levels, depth first and without the root: a, its child a1, then b.
  IResultats tous = racine->GetTousLesResultats();
  ASSERT_EQ(tous.size(), 3u);
  EXPECT_EQ(tous[0], premier);
  EXPECT_EQ(tous[1], enfant);
  EXPECT_EQ(tous[2], second);
  // A plain result is no error itself, even when the results under it are.
  EXPECT_FALSE(racine->EstErreur());
  EXPECT_TRUE(premier->EstErreur());
}

TEST_F(Serialisation, CreerExceptionByKindOfResult) {
  Intf<IResultat> annulation(static_cast<IErreur*>(Nouveau<TErreurAnnulation>("annulé")));
  EXPECT_EQ(annulation->CreerException()->ClassName(), "EResultatAnnulation");
  std::unique_ptr<EResultat> e = Erreur("refus")->CreerException();
  EXPECT_EQ(e->ClassName(), "EResultat");
  EXPECT_EQ(e->Message(), "refus");
  // e remains owned here after the throw, and the lines below go on using it.
  EXPECT_THROW(e->Lever(), EResultat);
  // A wrapping result takes over the message.
  e->AjouterResultatParent(Erreur("plus général").get());
  EXPECT_EQ(e->Message(), "plus général");
  // The former result has not been lost: it is now the first child of the wrapping one.
  EXPECT_EQ(e->GetResultat()->GetResultats()[0]->GetMessage(), "refus");
}

TEST_F(Serialisation, RattacherAErreurGathersErrors) {
  Intf<IResultat> rassemblement;
  Intf<IErreur> a = Erreur("a").Query<IErreur>(), b = Erreur("b").Query<IErreur>();
  // The reference is null at first, so this call creates the gathering error with the given
  // message. The next call finds it there, adds to it and ignores its own message.
  a->RattacherAErreur(rassemblement, "plusieurs erreurs");
  ASSERT_TRUE(rassemblement);
  EXPECT_EQ(rassemblement->GetMessage(), "plusieurs erreurs");
  b->RattacherAErreur(rassemblement, "ignoré");
  IResultats sous = rassemblement->GetResultats();
  ASSERT_EQ(sous.size(), 2u);
  EXPECT_EQ(sous[0]->GetMessage(), "a");
  EXPECT_EQ(sous[1]->GetMessage(), "b");
}

TEST_F(Serialisation, EResultatWithNilResultKeepsItsMessage) {
  TFlux<TBinaryFormatter> t;
  EResultat e;
  // There is no result to supply the message, so this text has to travel on its own and survive
  // beside the null result.
  e.SetMessage("sans résultat");
  t.f->EcrireInstance(&e, TFSTout::Classe());
  t.Relire();
  TPossede<TObjet> lu = t.f->LireInstance(TFSTout::Classe());
  auto* relu = dynamic_cast<EResultat*>(lu.get());
  ASSERT_TRUE(relu);
  EXPECT_FALSE(relu->GetResultat());
  EXPECT_EQ(relu->Message(), "sans résultat");
}

TEST_F(Serialisation, ObjectDeclaredOnFirstWriteAndRebuilt) {
  TFlux<TBinaryFormatterWithSize> t;
  Intf<IInterface> objet(Nouveau<TObjetEssai>(true)->AsIInterface());
  auto* o = dynamic_cast<TObjetEssai*>(objet.get());
  o->FNombre = 42;
  o->FTexte = "quarante-deux";
  // Nothing in this test registers TObjetEssai: writing the object declares its class, and the
  // reading below relies on that entry.
  t.f->EcrireObjet(objet.get(), TFSTout::Classe());
  t.Relire();
  Intf<IInterface> relu;
  t.f->LireObjet(TFSTout::Classe(), relu, &TObjetSerialisable::ClasseInfo());
  auto* r = dynamic_cast<TObjetEssai*>(relu.get());
  ASSERT_TRUE(r);
  // Both objects are alive at this point, so different addresses prove that a new one was built.
  EXPECT_NE(r, o);
  EXPECT_EQ(r->FNombre, 42);
  EXPECT_EQ(r->FTexte, "quarante-deux");
  // Handed to counting: it goes with its last reference.
  int avant = gDetruits;
  relu = nullptr;
  EXPECT_EQ(gDetruits, avant + 1);
}

TEST_F(Serialisation, NilWritesNoContentAndReadsAsNull) {
  TFlux<TBinaryFormatter> t;
  t.f->EcrireObjet(nullptr, TFSTout::Classe());
  t.f->EcrireInstance(nullptr, TFSTout::Classe());
  t.Relire();
  // Holds an object beforehand to show that reading a nil clears the reference.
  Intf<IInterface> objet(Nouveau<TObjetEssai>(true)->AsIInterface());
  // Four bytes of length and the three letters of NIL.
  EXPECT_EQ(t.f->LireObjet(TFSTout::Classe(), objet), 7);
  EXPECT_FALSE(objet);
  EXPECT_FALSE(t.f->LireInstance(TFSTout::Classe()));
  // Just the object made above: neither nil led to a construction.
  EXPECT_EQ(gConstruits, 1);
}

TEST_F(Serialisation, NamesThatCannotBeInstantiated) {
  struct Cas {
    std::string nom;
    std::string message;
  } cas[] = {
      {"IFSTout", "Pas d'instanciateur pour les méta-informations de nom IFSTout"},
      {"TINCONNUE", "Les méta-informations de nom \"TINCONNUE\" sont incomplètes ou manquantes."},
      {"IDeuxFois", "Les méta-informations de nom \"IDeuxFois\" sont incomplètes ou manquantes."},
  };
  // A name registered for two entries.
  TSingletonMetaInfo::GetMetaInfo(TGUID::Parse("{00000002-0000-0000-0000-0000000000B1}"), "IDeuxFois");
  // Names are matched without regard to case, so this entry makes IDeuxFois ambiguous. An
  // ambiguous name is answered like an unknown one.
  TSingletonMetaInfo::GetMetaInfo(TGUID::Parse("{00000002-0000-0000-0000-0000000000B2}"), "IDEUXFOIS");
  for (const auto& c : cas) {
    TFlux<TBinaryFormatter> t;
    // The name alone is enough, since the failure comes before any field would be read.
    t.f->EcrireString(c.nom);
    t.Relire();
    Intf<IInterface> objet;
    try {
      t.f->LireObjet(TFSTout::Classe(), objet);
      FAIL() << c.nom;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
  // The failed read has not left an entry behind under the unknown name.
  EXPECT_FALSE(TSingletonMetaInfo::GetMetaInfoParNom("TINCONNUE"));
}

TEST_F(Serialisation, ExpectedClassIsCheckedBeforeBuilding) {
  TFlux<TBinaryFormatter> t;
  Intf<IInterface> objet(Nouveau<TObjetEssai>(true)->AsIInterface());
  t.f->EcrireObjet(objet.get(), TFSTout::Classe());
  objet = nullptr;
  // Reset after this test's own object was made, so the 0 checked below means that neither refused
  // read built anything.
  gConstruits = 0;
  t.Relire();
  EXPECT_THROW(t.f->LireObjet(TFSTout::Classe(), objet, &TResultat::ClasseInfo()), EReadError);
  // The refused read had already consumed the class name.
  t.Relire();
  EXPECT_THROW(t.f->LireInstance(TFSTout::Classe(), &EExceptionSerialisable::ClasseInfo()), EReadError);
  EXPECT_EQ(gConstruits, 0);
  // An interface's name is no class at all.
  TFlux<TBinaryFormatter> u;
  u.f->EcrireString("IFSTout");
  u.Relire();
  // Without an expected class, the same name fails with the message about the missing instantiator
  // instead.
  EXPECT_THROW(u.f->LireObjet(TFSTout::Classe(), objet, &TObjetSerialisable::ClasseInfo()), EReadError);
}

// The checks hold for an object of the class read just before: a class not
// expected, and a type that is not counted, after one that passed.
TEST_F(Serialisation, ChecksHoldRightAfterTheSameClassPassed) {
  TFlux<TBinaryFormatter> a, b;
  Intf<IInterface> objet(Nouveau<TObjetEssai>(true)->AsIInterface());
  a.f->EcrireObjet(objet.get(), TFSTout::Classe());
  EExceptionSerialisable e("x");
  b.f->EcrireInstance(&e, TFSTout::Classe());
  Intf<IInterface> lu;
  a.Relire();
  // Passes, and so makes TObjetEssai the class read last.
  EXPECT_GT(a.f->LireObjet(TFSTout::Classe(), lu, &TObjetEssai::ClasseInfo()), 0);
  EXPECT_NE(dynamic_cast<TObjetEssai*>(lu.get()), nullptr);
  a.Relire();
  // The same name as in the read that passed, with another expected class: a remembered lookup
  // must not bring the earlier approval with it.
  EXPECT_THROW(a.f->LireObjet(TFSTout::Classe(), lu, &TResultat::ClasseInfo()), EReadError);
  b.Relire();
  EXPECT_THROW(b.f->LireObjet(TFSTout::Classe(), lu), Exception);
  a.Relire();
  // The refusals in between have not spoilt the entry: a sound object still reads.
  EXPECT_GT(a.f->LireObjet(TFSTout::Classe(), lu), 0);
  EXPECT_NE(dynamic_cast<TObjetEssai*>(lu.get()), nullptr);
  b.Relire();
  EXPECT_THROW(b.f->LireObjet(TFSTout::Classe(), lu), Exception);
}

TEST_F(Serialisation, HalfReadObjectIsFreed) {
  // Registered by hand, because the stream is filled field by field and no object of this class is
  // written that would declare it.
  TObjetSerialisable::GarantirMetaInfoClasse<TObjetQuiEchoue>();
  TFlux<TBinaryFormatter> t;
  t.f->EcrireString("TObjetQuiEchoue");
  // Stands for the one-byte marker. The number and the text follow, the layout that TObjetEssai
  // reads.
  t.f->EcrireBoolean(false);
  t.f->EcrireInteger(1);
  t.f->EcrireString("x");
  t.Relire();
  EXPECT_THROW(t.f->LireInstance(TFSTout::Classe()), Exception);
  EXPECT_EQ(gConstruits, 1);
  // The instance was destroyed although the caller never received it.
  EXPECT_EQ(gDetruits, 1);
  t.Relire();
  Intf<IInterface> objet;
  EXPECT_THROW(t.f->LireObjet(TFSTout::Classe(), objet), Exception);
  EXPECT_FALSE(objet);
  // The same holds on the path for counted objects: one more was built and destroyed, and the
  // caller's reference stays null.
  EXPECT_EQ(gDetruits, 2);
}

TEST_F(Serialisation, ExceptionsAreReadByInstanceOnly) {
  TFlux<TBinaryFormatter> t;
  EExceptionSerialisable e("x");
  t.f->EcrireInstance(&e, TFSTout::Classe());
  t.Relire();
  Intf<IInterface> objet;
  EXPECT_THROW(t.f->LireObjet(TFSTout::Classe(), objet), Exception);
}

TEST_F(Serialisation, NestingDepthIsLimited) {
  // Builds a chain of nested results and returns its top. The loop starts at 1 because haut is
  // already the first level, and courant moves down one level at each turn.
  auto chaine = [](int profondeur) {
    Intf<IResultat> haut(static_cast<IResultat*>(Nouveau<TResultat>()));
    Intf<IResultat> courant = haut;
    for (int i = 1; i < profondeur; ++i) {
      Intf<IResultat> sous(static_cast<IResultat*>(Nouveau<TResultat>()));
      courant->AjouterResultat(sous.get());
      courant = sous;
    }
    return haut;
  };
  // The limit itself has to pass and one level more has to fail. Both chains are written without
  // complaint; the check is made on reading.
  for (int profondeur : {TCustomFormateur::kProfondeurObjetsMax, TCustomFormateur::kProfondeurObjetsMax + 1}) {
    TFlux<TBinaryFormatter> t;
    t.f->EcrireObjet(chaine(profondeur).get(), TFSTout::Classe());
    t.Relire();
    Intf<IInterface> lu;
    if (profondeur <= TCustomFormateur::kProfondeurObjetsMax) {
      t.f->LireObjet(TFSTout::Classe(), lu);
      // The list leaves out the top, hence one less than the depth.
      EXPECT_EQ(lu.Query<IResultat>()->GetTousLesResultats().size(), size_t(profondeur - 1));
    } else {
      EXPECT_THROW(t.f->LireObjet(TFSTout::Classe(), lu), EReadError);
    }
  }
}

TEST_F(Serialisation, CountOfSubResultsFromOutside) {
  TFlux<TBinaryFormatter> t;
  t.f->EcrireString("TRESULTAT");
  // Announces a million sub-results where a single nil follows. The reading has to stop with an
  // error and not take the count at its word.
  t.f->EcrireInteger(1000000);
  t.f->EcrireString("NIL");
  t.Relire();
  Intf<IInterface> lu;
  EXPECT_THROW(t.f->LireObjet(TFSTout::Classe(), lu), EReadError);
}

TEST_F(Serialisation, ShortStreamWithExceptionsOff) {
  TFlux<TBinaryFormatter> t;
  // Two bytes where the name's length needs four.
  t.flux.WriteBuffer("\x02\x00", 2);
  t.Relire();
  // The failure then shows as a return value of -1 and a null reference, with no throw.
  t.f->SetAvecExceptions(false);
  Intf<IInterface> lu;
  EXPECT_EQ(t.f->LireObjet(TFSTout::Classe(), lu), -1);
  EXPECT_FALSE(lu);
}

TEST_F(Serialisation, Formats) {
  TFlux<TBinaryFormatter> t;
  Intf<IInterface> objet(Nouveau<TObjetTrace>(true)->AsIInterface());
  TFSPourTrace::Classe()->Serialiser(objet.get(), t.f.get());
  EXPECT_EQ(t.flux.Octets(), std::string("\x05\0\0\0trace", 9));
  // Without its own interface, a format does what TFSTout does.
  t.flux.Clear();
  TFSJustePourTailleMemoire::Classe()->Serialiser(objet.get(), t.f.get());
  // One byte for the marker, four for FNombre and four for the length of the empty text.
  EXPECT_EQ(t.flux.GetSize(), 1 + 4 + 4);
  // In place, without header.
  t.flux.Clear();
  TCustomFormatSerialisation::SerialiserObjet(TFSTout::Classe(), dynamic_cast<TObjet*>(objet.get()), t.f.get());
  EXPECT_EQ(t.flux.GetSize(), 9);
}

TEST_F(Serialisation, ClassReferences) {
  TFlux<TBinaryFormatter> t;
  t.f->EcrireClasse(&TErreur::ClasseInfo());
  t.f->EcrireClasse(nullptr);
  // A class reference is just a name in the stream, so a plain string can imitate one that names
  // an interface.
  t.f->EcrireString("IFSTout");
  t.Relire();
  TClasse c = nullptr;
  t.f->LireClasse(c);
  EXPECT_EQ(c, &TErreur::ClasseInfo());
  // c still holds TErreur from the read before, and the nil has to overwrite it.
  t.f->LireClasse(c);
  EXPECT_EQ(c, nullptr);
  try {
    t.f->LireClasse(c);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Le type IFSTout n'est pas une classe");
  }
}

TEST_F(Serialisation, ObjectsWithoutTheirInterfaces) {
  // Serialisable, yet not derived from TObjetSerialisable, so it cannot supply its class entry.
  // EcrireObjet needs that for the name it writes first.
  struct TSansMetaInfo : TImplemente<TObjetInterfacable, IFSTout> {
    TSansMetaInfo() : TImplemente(true) {}
    void Serialiser(IFormatter*, TypeClasseFormatSerialisation) override {}
    void Deserialiser(IFormatter*, TypeClasseFormatSerialisation) override {}
  };
  TFlux<TBinaryFormatter> t;
  Intf<IInterface> objet(Nouveau<TSansMetaInfo>()->AsIInterface());
  try {
    t.f->EcrireObjet(objet.get(), TFSTout::Classe());
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "L'interface ne supporte pas IAvecMetaInfoClasse");
  }
  // Has no class declaration of its own, which is why the message below names TObjet.
  struct TNu : TObjet {};
  TNu nu;
  try {
    t.f->EcrireInstance(&nu, TFSTout::Classe());
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "La classe TObjet n'implémente pas IInterface");
  }
}

// The entry a class keeps for writing and the last name read follow the
// registry: after it is freed they are found again, and a name that gains a
// second entry is no longer read.
TEST_F(Serialisation, CachedEntriesFollowTheRegistry) {
  // Writes one object and reads it back with a new stream and formatter each time, so that only
  // the registry and what the class keeps link one call to the next. Gives -1 if the object read
  // is of another class.
  auto allerRetour = [](int32_t nombre) {
    TMemoryStream flux;
    TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
    Intf<IInterface> objet(Nouveau<TObjetEssai>(true)->AsIInterface());
    dynamic_cast<TObjetEssai*>(objet.get())->FNombre = nombre;
    f.EcrireObjet(objet.get(), TFSTout::Classe());
    flux.SetPosition(0);
    Intf<IInterface> relu;
    f.LireObjet(TFSTout::Classe(), relu, &TObjetEssai::ClasseInfo());
    auto* r = dynamic_cast<TObjetEssai*>(relu.get());
    return r ? r->FNombre : -1;
  };
  EXPECT_EQ(allerRetour(1), 1);
  // Holding the old entry keeps its memory from being reused, so the comparison of addresses
  // further down is meaningful.
  Intf<IMetaInfoClasse> avant = TSingletonMetaInfo::GetMetaInfoClasse(&TObjetEssai::ClasseInfo());
  TSingletonMetaInfo::Finaliser();
  // Finaliser has emptied the registry, so the core classes have to be declared again before
  // anything is read by name.
  InitialiserUnitesCore();
  EXPECT_EQ(allerRetour(2), 2);
  Intf<IMetaInfoClasse> apres = GarantirMetaInfoClasse(&TObjetEssai::ClasseInfo());
  EXPECT_NE(apres.get(), avant.get());
  // The entry handed out is the one in the registry, not a second one beside it.
  EXPECT_EQ(apres.get(), TSingletonMetaInfo::GetMetaInfoClasse(&TObjetEssai::ClasseInfo()).get());
  // A second entry under the class's name: the name no longer reads.
  TSingletonMetaInfo::GetMetaInfo(TGUID::Parse("{00000002-0000-0000-0000-0000000000A6}"), "TObjetEssai");
  // Writing starts from the class and reading from the name, so it is on reading that the
  // ambiguity shows.
  EXPECT_THROW(allerRetour(3), Exception);
  // The registry without the second entry, for what runs next.
  TSingletonMetaInfo::Finaliser();
  InitialiserUnitesCore();
  EXPECT_EQ(allerRetour(4), 4);
}

}  // namespace essai_stream_serialisation
