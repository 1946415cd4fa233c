/*
 * Checks that parameter blocks of a base write a tag followed by their content, and read the same
 * bytes back. A small parameter object of a number and a text feeds three kinds of block: one that
 * writes its own content and two that use the content handling of their base class. Each test
 * builds a fixture that ties a base, a parameter object and a block together, sends the block
 * through a binary formatter over a memory stream, and compares raw bytes or the values read. The
 * last test also flips a global option that makes a block give back the bytes it read.
 */
#include <gtest/gtest.h>

#include "core/settings/OptionsCommunProduits.h"
#include "netbase/NetParametresBaseKC.h"
#include "tests/netbase/BaseNetEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_netbase_blocs_parametres {

using namespace kc;
using namespace essai_net;

namespace {

using Octs = std::vector<uint8_t>;

// A parameter object of two settings, written as elements.
class TParametresEssai : public TParametresBase {
 public:
  void InitialiserParametres() override {
    FNombre = 0;
    FTexte.clear();
  }
  // The number goes first, then the text; Deserialiser must take them in the same order, since the
  // binary form holds no names to tell them apart.
  void Serialiser(IFormatter* f, TypeClasseFormatSerialisation) override {
    f->EcrireCardinal(FNombre);
    f->EcrireString(FTexte);
  }
  void Deserialiser(IFormatter* f, TypeClasseFormatSerialisation) override {
    f->LireCardinal(FNombre);
    f->LireString(FTexte);
  }
  uint32_t FNombre = 0;
  std::string FTexte;
};

// A block that writes its own content.
class TNetParametresEssai : public TNetParametresBaseKC {
 public:
  using TNetParametresBaseKC::TNetParametresBaseKC;
  // The base class handles the tag, so it must run before the content, here as in Ecrire. The
  // number alone is carried: FTexte does not pass through this kind of block.
  void Lire(IFormatter* f) override {
    TNetParametresBaseKC::Lire(f);
    f->LireCardinal(static_cast<TParametresEssai*>(Parametres())->FNombre);
  }
  void Ecrire(IFormatter* f) override {
    TNetParametresBaseKC::Ecrire(f);
    f->EcrireCardinal(static_cast<TParametresEssai*>(Parametres())->FNombre);
  }
};

class TNetParametresAutoEssai : public TCustomNetParametresAuto {
 public:
  using TCustomNetParametresAuto::TCustomNetParametresAuto;
};
class TNetParametresSauvegardeEssai : public TCustomNetParametresSauvegardeArchivage {
 public:
  using TCustomNetParametresSauvegardeArchivage::TCustomNetParametresSauvegardeArchivage;
};

// The inner scope destroys the formatter before the stream's bytes are taken.
Octs Ecrire(TNetParametresBase& bloc) {
  TMemoryStream flux;
  {
    TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
    bloc.Ecrire(f.get());
  }
  return Octets(flux);
}

void Lire(TNetParametresBase& bloc, const Octs& octets) {
  TMemoryStream flux(octets.data(), octets.size());
  TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
  bloc.Lire(f.get());
}

// Builds the expected form of a string: a four-byte length, low byte first, then the characters.
// "abc" gives 3, 0, 0, 0, 'a', 'b', 'c'. The length sits in one byte, so the text must stay under
// 256 bytes.
Octs Texte(const std::string& s) {
  Octs o{static_cast<uint8_t>(s.size()), 0, 0, 0};
  for (char c : s) o.push_back(static_cast<uint8_t>(c));
  return o;
}

// The option is global to the process, so the destructor puts it back to false even when a test
// leaves early.
struct TOptionSauvegarde {
  explicit TOptionSauvegarde(bool v) { OptionsCommunProduits().sauvegardeserveur.changementinterdit = v; }
  ~TOptionSauvegarde() { OptionsCommunProduits().sauvegardeserveur.changementinterdit = false; }
};

template <class B>
struct TBloc {
  // With avecParametres false the parameter object still exists, but the block receives a null
  // pointer.
  TBloc(const char* tag, bool avecParametres = true)
      : Parametres(Nouveau<TParametresEssai>()),
        Bloc(Nouveau<B>(b.Net.get(), tag, avecParametres ? Parametres.get() : nullptr)) {}
  // The block goes before the base it was built on, and the parameter object outlives both, being
  // released only after this body has run.
  ~TBloc() {
    Bloc.reset();
    b.Net.reset();
  }
  TBaseNetEssai b;
  TPossede<TParametresEssai> Parametres;
  // Must stay declared after b and Parametres: members are built in declaration order and the
  // block's constructor takes both.
  TPossede<B> Bloc;
};

}  // namespace

TEST(BlocsParametres, EachKindWritesItsTagThenItsContentAndReadsItBack) {
  TBloc<TNetParametresEssai> simple("TPS");
  TBloc<TNetParametresAutoEssai> autom("PRMEXPSQL");
  TBloc<TNetParametresSauvegardeEssai> sauv("PRMSAUV");
  for (TParametresEssai* p : {simple.Parametres.get(), autom.Parametres.get(), sauv.Parametres.get()}) {
    p->FNombre = 7;
    p->FTexte = "abc";
  }
  struct Cas {
    TNetParametresBase* bloc;
    TParametresEssai* p;
    Octs attendu;
  };
  Octs contenuAuto{7, 0, 0, 0};
  const Octs abc = Texte("abc");
  contenuAuto.insert(contenuAuto.end(), abc.begin(), abc.end());
  auto concat = [](Octs a, const Octs& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const Cas cas[] = {
      {simple.Bloc.get(), simple.Parametres.get(), concat(Texte("TPS"), Octs{7, 0, 0, 0})},
      {autom.Bloc.get(), autom.Parametres.get(), concat(Texte("PRMEXPSQL"), contenuAuto)},
      {sauv.Bloc.get(), sauv.Parametres.get(), concat(Texte("PRMSAUV"), contenuAuto)},
  };
  for (const Cas& c : cas) {
    const Octs octets = Ecrire(*c.bloc);
    EXPECT_EQ(octets, c.attendu) << c.bloc->Nom();
    // Clears the object so that the 7 checked below can only come from the bytes read.
    c.p->InitialiserParametres();
    Lire(*c.bloc, octets);
    EXPECT_EQ(c.p->FNombre, 7u) << c.bloc->Nom();
  }
  // The text is checked outside the loop because the simple block does not carry it.
  EXPECT_EQ(autom.Parametres->FTexte, "abc");
}

TEST(BlocsParametres, WrongTagIsRefused) {
  TBloc<TNetParametresAutoEssai> autom("PRMEXPSQL");
  Octs o = Texte("PRMEXPTXT");
  // Eight zero bytes stand for a zero number and an empty text. The content is thus complete, and
  // the refusal comes from the tag, which has the right length but other last letters.
  o.resize(o.size() + 8, 0);
  try {
    Lire(*autom.Bloc, o);
    FAIL();
  } catch (const EExceptionLectureFichier& e) {
    EXPECT_STREQ(e.what(), "Nom de paramètres de base incorrect (décalage ?)");
  }
}

TEST(BlocsParametres, AutomaticBlockWithoutParameterObjectIsItsTagOnly) {
  TBloc<TNetParametresAutoEssai> autom("PRMEXPICAL", false);
  const Octs octets = Ecrire(*autom.Bloc);
  EXPECT_EQ(octets, Texte("PRMEXPICAL"));
  // Nothing follows the tag in the stream, so this read must not ask for content.
  Lire(*autom.Bloc, octets);
}

TEST(BlocsParametres, VerbatimBlockWithTheOption) {
  for (bool option : {true, false}) {
    TOptionSauvegarde o(option);
    TBloc<TNetParametresSauvegardeEssai> sauv("PRMSAUV");
    sauv.Parametres->FNombre = 3;
    sauv.Parametres->FTexte = "lu";
    const Octs lus = Ecrire(*sauv.Bloc);
    Lire(*sauv.Bloc, lus);
    // The block keeps a copy of what it read only when the option is set.
    EXPECT_EQ(sauv.Bloc->Copie().empty(), !option);
    sauv.Parametres->FNombre = 9;
    sauv.Parametres->FTexte = "changé";
    const Octs ecrits = Ecrire(*sauv.Bloc);
    if (option) {
      // The bytes read go out again unchanged, although the object now holds 9 and another text.
      EXPECT_EQ(ecrits, lus);
    } else {
      // Without the option the new values are written; a second block with its own object proves
      // it by reading them.
      TBloc<TNetParametresSauvegardeEssai> relu("PRMSAUV");
      Lire(*relu.Bloc, ecrits);
      EXPECT_EQ(relu.Parametres->FNombre, 9u);
      EXPECT_EQ(relu.Parametres->FTexte, "changé");
    }
  }
}

}  // namespace essai_netbase_blocs_parametres
