/*
 * Checks typed parameters, objects that carry a name, a flag and a value, through the binary
 * formatter and the type registry. Verifier takes one parameter class through its routes: written
 * whole, written as a value only, rebuilt from the class name in the stream, and found from its
 * value type and back. The other tests cover copying, comparison, a dictionary by name, and
 * element counts that the stream cannot honour. The fixture initialises the core units before each
 * test, because the lookups go through the registry.
 */
#include "core/stream/Parametres.h"

#include <gtest/gtest.h>

#include <tuple>

#include "core/InitialisationCore.h"
#include "core/stream/BinaryFormatter.h"
#include "core/stream/ExceptionsNet.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_stream_parametres {

using namespace kc;

namespace {

using Octets = std::vector<uint8_t>;

// The formatter is given the address of flux, which therefore has to be declared before it.
struct TFlux {
  TMemoryStream flux;
  TPossede<TBinaryFormatter> f{Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux)};
  // Returns the whole stream and leaves it rewound, so that the same formatter can read the value
  // back straight after the comparison.
  Octets Contenu() {
    Octets o(static_cast<size_t>(flux.GetSize()));
    flux.SetPosition(0);
    flux.Read(o.data(), static_cast<int64_t>(o.size()));
    flux.SetPosition(0);
    return o;
  }
};

template <class P>
struct Cas {
  typename P::TypeValeur valeur;
  Octets octets;  // the value as the binary formatter writes it
  const char* nom;
  // Names under which the registry must find the same type; when empty, the loop over them checks
  // nothing. An initializer_list does not own its elements, so a Cas is meant to be used within
  // the expression that builds it.
  std::initializer_list<const char*> autresNoms;
};

template <class P>
void Verifier(const Cas<P>& c) {
  SCOPED_TRACE(c.nom);
  using I = typename P::Interface;
  Intf<I> p(static_cast<I*>(Nouveau<P>(true)));
  p->SetNom("N");
  p->SetValeur(c.valeur);
  Intf<IFSTout> fs = p.template Query<IFSTout>();
  ASSERT_TRUE(fs);
  // Whole: the name, the flag byte, the value.
  TFlux tout;
  fs->Serialiser(tout.f.get(), TFSTout::Classe());
  // The name's length on four bytes, low byte first, then 'N', then the flag byte. A Boolean true
  // thus gives 1, 0, 0, 0, 'N', 0, 1.
  Octets attendu = {1, 0, 0, 0, 'N', 0};
  attendu.insert(attendu.end(), c.octets.begin(), c.octets.end());
  EXPECT_EQ(tout.Contenu(), attendu);
  // Elements: the value only, also through the purpose.
  TFlux elements;
  TFSElements::Classe()->Serialiser(p.get(), elements.f.get());
  EXPECT_EQ(elements.Contenu(), c.octets);
  Intf<I> relu(static_cast<I*>(Nouveau<P>(true)));
  TFSElements::Classe()->Deserialiser(relu.get(), elements.f.get());
  EXPECT_EQ(relu->GetValeur(), c.valeur);
  // Reading has consumed exactly what writing produced; a byte left over would shift whatever
  // follows in a longer stream.
  EXPECT_EQ(elements.flux.Restant(), 0);
  // An instance read back by its class name.
  TFlux objet;
  objet.f->EcrireObjet(p.get(), TFSTout::Classe());
  objet.flux.SetPosition(0);
  Intf<IInterface> lu;
  // The class named in the stream has to descend from TCustomParametre, the common base, so one
  // expected class serves for the different value types.
  ASSERT_GT(objet.f->LireObjet(TFSTout::Classe(), lu, &TCustomParametre::ClasseInfo()), 0);
  Intf<I> typé = lu.template Query<I>();
  ASSERT_TRUE(typé);
  EXPECT_EQ(typé->GetNom(), "N");
  EXPECT_EQ(typé->GetValeur(), c.valeur);
  // The registry links the value type and the parameter class both ways.
  Intf<IMetaInfo> type = P::Methodes::DeclarerMetaInfo();
  for (const char* nom : c.autresNoms) EXPECT_EQ(TSingletonMetaInfo::GetMetaInfoParNom(nom).get(), type.get()) << nom;
  Intf<IMetaInfoClasse> classe = ClasseParametreDuType(type.get());
  ASSERT_TRUE(classe);
  // Class descriptors and type entries are compared by address: equal contents in a second entry
  // would not do.
  EXPECT_EQ(classe->GetClasse(), &P::ClasseInfo());
  EXPECT_EQ(TypeDonneeDeLaClasse(classe.get()).get(), type.get());
}

class Parametres : public ::testing::Test {
 protected:
  void SetUp() override { InitialiserUnitesCore(); }
};

}  // namespace

TEST_F(Parametres, NineTypesWrittenWholeAndAsElements) {
  Verifier<TParametreBooleen>({true, {1}, "BOOLEAN", {"BOOLEAN"}});
  Verifier<TParametreByteArray>({{1, 2}, {2, 0, 0, 0, 1, 2}, "TBYTEDYNARRAY", {"TBYTEDYNARRAY", "TBytes"}});
  // An empty array still writes its count, four zero bytes. The aliases were checked by the line
  // above and are left out.
  Verifier<TParametreByteArray>({{}, {0, 0, 0, 0}, "TBYTEDYNARRAY vide", {}});
  Verifier<TParametreCardinal>({0xFFFFFFFFu, {0xFF, 0xFF, 0xFF, 0xFF}, "CARDINAL", {"CARDINAL", "LONGWORD", "LONGCARD", "UINT32"}});
  // As an IEEE double 1.5 is 0x3FF8000000000000, written low byte first.
  Verifier<TParametreDateTime>({TDateTime(1.5), {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}, "TDateTime", {"TDATETIME"}});
  Verifier<TParametreInt64>({-2, {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "INT64", {"INT64"}});
  Verifier<TParametreInteger>({-2, {0xFE, 0xFF, 0xFF, 0xFF}, "INTEGER", {"INTEGER", "LONGINT"}});
  Verifier<TParametreIntegerArray>({{7}, {1, 0, 0, 0, 7, 0, 0, 0}, "TINTEGERDYNARRAY", {"TINTEGERDYNARRAY"}});
  Verifier<TParametreIntegerArray>({{}, {0, 0, 0, 0}, "TINTEGERDYNARRAY vide", {}});
  Verifier<TParametreReal>({2.0, {0, 0, 0, 0, 0, 0, 0, 0x40}, "REAL", {"REAL", "DOUBLE"}});
  // The length counts UTF-8 bytes and not characters: "é" is the two bytes C3 A9.
  Verifier<TParametreString>({"é", {2, 0, 0, 0, 0xC3, 0xA9}, "STRING", {"STRING"}});
}

TEST_F(Parametres, RegistryGoesFromAnAliasToTheParameterClass) {
  Intf<IMetaInfo> type = TSingletonMetaInfo::GetMetaInfoParNom("LONGWORD");
  ASSERT_TRUE(type);
  // An alias is no separate type: both names lead to the same registry entry.
  EXPECT_EQ(type.get(), TMethodesCardinal::DeclarerMetaInfo().get());
  Intf<IMetaInfoClasse> classe = ClasseParametreDuType(type.get());
  ASSERT_TRUE(classe);
  EXPECT_EQ(classe->GetClasse(), &TParametreCardinal::ClasseInfo());
}

TEST_F(Parametres, CopyCreationAndComparisons) {
  Intf<IParametreString> s = CreerParametreString("abc", "AArchivage");
  EXPECT_FALSE(s->GetLibererValeur());
  s->SetLibererValeur(true)->SetNom("Autre");
  Intf<IParametreString> copie(static_cast<IParametreString*>(Nouveau<TParametreString>(true)));
  copie->CopierDepuis(s.get());
  EXPECT_EQ(copie->GetNom(), "Autre");
  EXPECT_TRUE(copie->GetLibererValeur());
  EXPECT_EQ(copie->GetValeur(), "abc");
  Intf<IParametreCardinal> c = CreerParametreCardinal(1, "C");
  // A source of another value type is refused, not converted.
  EXPECT_THROW(copie->CopierDepuis(c.get()), EIntfCastError);
  // Unsigned comparison: as a signed number 4294967295 would be -1 and come first. A third
  // argument of 1 reverses the order, as the next line shows.
  EXPECT_EQ(TMethodesCardinal::Comparer(1, 4294967295u, 0), -1);
  EXPECT_EQ(TMethodesCardinal::Comparer(1, 4294967295u, 1), 1);
  // Strings compare without regard to case.
  EXPECT_EQ(TMethodesString::Comparer("abc", "ABC"), 0);
  EXPECT_EQ(TMethodesString::Comparer("abc", "abd", 1), 1);
  // Zero is an ordinary value for a cardinal, whereas the empty string counts as null.
  EXPECT_FALSE(TMethodesCardinal::EstValeurNulle(0));
  EXPECT_TRUE(TMethodesString::EstValeurNulle(""));
}

TEST_F(Parametres, DictionaryByExactName) {
  TDictionnaireParametres d({Intf<ICustomParametre>(CreerParametreBooleen(true, "AArchivageActif")),
                             Intf<ICustomParametre>(CreerParametreString("x", "ANom")),
                             Intf<ICustomParametre>(CreerParametreIntegerArray({1, 2}, "ATable")),
                             Intf<ICustomParametre>(CreerParametreInt64(-5, "AGrand")),
                             Intf<ICustomParametre>(CreerParametreDateTime(TDateTime(3.25), "ADate"))});
  EXPECT_TRUE(d.GetBooleen("AArchivageActif"));
  EXPECT_EQ(d.GetIntegerArray("ATable"), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(d.GetInt64("AGrand"), -5);
  EXPECT_EQ(d.GetDateTime("ADate"), TDateTime(3.25));
  // Filled beforehand to show that a failed try leaves the caller's variable untouched.
  std::string s = "inchangé";
  EXPECT_FALSE(d.TryGetString("anom", s));  // names are exact
  EXPECT_EQ(s, "inchangé");
  EXPECT_TRUE(d.TryGetString("ANom", s));
  EXPECT_EQ(s, "x");
  // The name exists but holds a string. A wrong type fails as a cast, an unknown name as a file
  // reading error.
  EXPECT_THROW(d.GetInteger("ANom"), EIntfCastError);
  try {
    d.GetString("anom");
    FAIL() << "no exception";
  } catch (const EExceptionLectureFichier& e) {
    EXPECT_EQ(e.Message(), "Nom de paramètres inconnu");
    ASSERT_TRUE(e.Resultat());
    EXPECT_TRUE(e.Resultat()->EstErreur());
  }
  // Asking for the parameter itself gives null for an unknown name where the typed getters throw.
  EXPECT_FALSE(d.GetParametre("absent"));
}

TEST_F(Parametres, CountsAreCheckedAgainstTheBytesLeft) {
  struct CasCompte {
    const char* nom;
    Octets octets;
  } cas[] = {
      {"huge", {0xFF, 0xFF, 0xFF, 0x7F, 1, 2}},
      {"negative", {0xFF, 0xFF, 0xFF, 0xFF}},
      {"one short", {3, 0, 0, 0, 1, 2}},
  };
  // The counts are 0x7FFFFFFF, -1 and 3, with at most two bytes behind them. Reserving memory for
  // the first before comparing it with the bytes left would take about 2 GB for bytes and 8 GB for
  // integers.
  for (const auto& c : cas) {
    TMemoryStream flux;
    flux.Write(c.octets.data(), static_cast<int64_t>(c.octets.size()));
    flux.SetPosition(0);
    TPossede<TBinaryFormatter> f{Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux)};
    // With exceptions off a short read may be reported by its return value, and the checks below
    // expect a throw.
    f->SetAvecExceptions(true);
    EXPECT_THROW(TMethodesByteArray::Deserialiser(f.get()), EReadError) << c.nom;
    // The first read has moved the position, even though it failed.
    flux.SetPosition(0);
    EXPECT_THROW(TMethodesIntegerArray::Deserialiser(f.get()), EReadError) << c.nom;
  }
}

}  // namespace essai_stream_parametres
