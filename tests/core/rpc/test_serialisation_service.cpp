/*
 * Checks how service descriptions, parameter values and whole calls are turned into bytes and
 * back. Helpers write through a binary formatter into a memory stream and return the bytes as a
 * string, which the tests compare with sequences built by hand. A first group covers descriptions,
 * arrays, records, malformed counts and interface values; a second sends calls through a generated
 * proxy whose requests and replies pass as byte strings to an executor, and compares the outcome
 * with a direct call on the same object.
 */
#include <gtest/gtest.h>

#include "core/stream/BinaryFormatter.h"
#include "core/base/Exception.h"
#include "core/rpc/InfoTypesDeBase.h"
#include "core/InitialisationCore.h"
#include "core/rpc/ExecuteurServiceInvocable.h"
#include "core/stream/Resultat.h"
#include "core/rpc/SerialisateurParametre.h"
#include "core/stream/Stream.h"
#include "tests/core/rpc/ServicesEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_rpc_serialisation_service {

using namespace kc;
using namespace kc::essai;

namespace {

class SerialisationService : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite. The two classes belong to the test services, so
  // they are registered here by hand, after the core units.
  static void SetUpTestSuite() {
    InitialiserUnitesCore();
    TObjetSerialisable::GarantirMetaInfoClasse<TEcouteurSerialisable>();
    TObjetSerialisable::GarantirMetaInfoClasse<TObjetParametreEssai>();
  }
};

// Takes int values so that bytes from 0x80 up can be written without a narrowing error, and keeps
// zero bytes because each one is pushed on its own. Integers in the stream are little-endian, so
// 14 is written Octets({14, 0, 0, 0}).
std::string Octets(std::initializer_list<int> o) {
  std::string s;
  for (int b : o) s.push_back(static_cast<char>(b));
  return s;
}

// Writes with TBinaryFormatter what `ecrire` writes.
template <class F>
std::string Ecrire(F ecrire) {
  TMemoryStream flux;
  TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
  ecrire(&f);
  return std::string(flux.Octets());
}

std::string EcrireService(IInfoServiceInvocable* info) {
  return Ecrire([&](IFormatter* f) { info->Serialiser(f, TFSTout::Classe()); });
}

Intf<IInfoServiceInvocable> LireService(const std::string& octets) {
  Intf<IInfoServiceInvocable> lu = NouvelleInterface<IInfoServiceInvocable, TInfoServiceInvocable>();
  TMemoryStream flux(octets);
  TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
  lu->Deserialiser(&f, TFSTout::Classe());
  return lu;
}

// Fetches the serialiser the description holds for one parameter. Both names must exist there,
// since the results are dereferenced at once. The returned reference is counted, so callers may
// pass a temporary description and keep the serialiser afterwards.
Intf<ISerialisateurParametre> Serialisateur(IInfoServiceInvocable* info, const char* methode, const char* parametre) {
  return info->GetInfoMethodeDeNom(methode)->GetInfoParametre(parametre)->FSerialisateur;
}

}  // namespace

TEST_F(SerialisationService, DescriptionWrittenAndReadBackIsEqualFieldByField) {
  Intf<IInfoServiceInvocable> info = InfoServiceDe<IServiceEssai>();
  std::string octets = EcrireService(info.get());
  Intf<IInfoServiceInvocable> lu = LireService(octets);
  // Written again, the description read gives the same bytes: same names,
  // offsets, modes, flags, serialiser classes and settings, recursively.
  EXPECT_EQ(EcrireService(lu.get()), octets);
  // These counts are asserted, not merely expected, as the loops below index both descriptions
  // with the same numbers.
  ASSERT_EQ(lu->GetNombreMethodes(), info->GetNombreMethodes());
  for (int32_t i = 0; i < info->GetNombreMethodes(); ++i) {
    TInfoMethodeServiceInvocable* a = info->GetInfoMethodeDIndice(i);
    TInfoMethodeServiceInvocable* b = lu->GetInfoMethodeDIndice(i);
    EXPECT_EQ(a->FNom, b->FNom);
    EXPECT_EQ(a->FTaillePile, b->FTaillePile);
    EXPECT_EQ(a->FResultatDansEax, b->FResultatDansEax);
    EXPECT_EQ(a->FAutorisationsSpeciales, b->FAutorisationsSpeciales);
    EXPECT_EQ(a->FOffsetInterface, b->FOffsetInterface);
    ASSERT_EQ(a->GetNombreParametres(), b->GetNombreParametres());
    for (int32_t k = 0; k < a->GetNombreParametres(); ++k) {
      TInfoParametreServiceInvocable* pa = a->GetIEmeInfoParametre(k);
      TInfoParametreServiceInvocable* pb = b->GetIEmeInfoParametre(k);
      EXPECT_EQ(pa->FNom, pb->FNom);
      EXPECT_EQ(pa->FOffset, pb->FOffset);
      EXPECT_EQ(pa->FModes, pb->FModes);
      EXPECT_EQ(pa->TailleMemoireEx(), pb->TailleMemoireEx());
      EXPECT_EQ(dynamic_cast<TObjet*>(pa->FSerialisateur.get())->ClassType(),
                dynamic_cast<TObjet*>(pb->FSerialisateur.get())->ClassType());
    }
  }
  std::string nom;
  lu->GetNom(nom);
  EXPECT_EQ(nom, "IServiceEssai");
  TGUID guid;
  lu->GetGuid(guid);
  EXPECT_EQ(guid, IServiceEssai::IID);
  // Record fields and array elements are read back too.
  EXPECT_EQ(lu->GetInfoMethodeDeNom("LireFichier")->GetInfoParametre("Result.Quatre")->FOffset, 22);
  auto* interface = dynamic_cast<TSerialisateurParametreInterface*>(Serialisateur(lu.get(), "Echanger", "E").get());
  ASSERT_NE(interface, nullptr);
  EXPECT_EQ(interface->Guid(), IEcouteurEssai::IID);
  // A description read from a stream has no generated proxy.
  EXPECT_EQ(lu->GetInfoInterfaceType(), nullptr);
}

TEST_F(SerialisationService, DescriptionLayoutInTheStream) {
  Intf<IInfoServiceInvocable> info = InfoServiceDe<IEcouteurEssai>();
  std::string octets = EcrireService(info.get());
  // GUID, name, 5 methods; the first: "QueryInterface", 12, false, 0, 0, no parameter.
  auto g = IEcouteurEssai::IID.ToBytes();
  std::string attendu(g.begin(), g.end());
  attendu += Octets({14, 0, 0, 0}) + "IEcouteurEssai" + Octets({5, 0, 0, 0});
  // After the name come 17 bytes: four for 12, one for the Boolean, then four for each of the
  // three zeros, the last being the parameter count.
  attendu += Octets({14, 0, 0, 0}) + "QueryInterface" + Octets({12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(octets.substr(0, attendu.size()), attendu);
  // The parameter "Valeur" of Notifier: name, offset 12, modes 1, its raw
  // serialiser (class name then size 4), two false Booleans.
  std::string valeur = Octets({6, 0, 0, 0}) + "Valeur" + Octets({12, 0, 0, 0, 1}) + Octets({26, 0, 0, 0}) +
                       "TSERIALISATEURPARAMETRERAW" + Octets({4, 0, 0, 0, 0, 0});
  // Searched for rather than placed, so the test does not depend on what comes before the
  // parameter. The class name is in capitals and 26 characters long.
  EXPECT_NE(octets.find(valeur), std::string::npos);
}

TEST_F(SerialisationService, ArraysInTheBinaryStream) {
  Intf<IInfoServiceInvocable> info = InfoServiceDe<IServiceEssai>();
  Intf<ISerialisateurParametre> ouvert = Serialisateur(info.get(), "Echanger", "T");
  Intf<ISerialisateurParametre> dynamique = Serialisateur(info.get(), "Echanger", "L");
  const int32_t trois[] = {7, 8, 9};
  std::span<const int32_t> t(trois), vide;
  std::vector<int32_t> l = {7, 8, 9};
  std::string valeurs = Octets({7, 0, 0, 0, 8, 0, 0, 0, 9, 0, 0, 0});
  // An open array writes its highest index, not its count: three elements give 2, and an empty one
  // gives -1, that is four 0xFF bytes. A dynamic array writes its count, so the same elements
  // begin with 3.
  EXPECT_EQ(Ecrire([&](IFormatter* f) { ouvert->ValeurVersFormateur(&t, f, false); }), Octets({2, 0, 0, 0}) + valeurs);
  EXPECT_EQ(Ecrire([&](IFormatter* f) { ouvert->ValeurVersFormateur(&vide, f, false); }),
            Octets({0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(Ecrire([&](IFormatter* f) { dynamique->ValeurVersFormateur(&l, f, false); }),
            Octets({3, 0, 0, 0}) + valeurs);

  // Read back: the open array into a container, whose span points at the
  // elements read.
  TMemoryStream flux(Octets({2, 0, 0, 0}) + valeurs);
  TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
  // The container owns the elements while the span just points at them, so the comparison has to
  // come before DetruireConteneur, and the serialiser that made the container is the one that
  // destroys it.
  TConteneurParametre* c = ouvert->CreerConteneur("T");
  ouvert->FormateurVersConteneur(c, &f, false);
  auto lu = *static_cast<std::span<const int32_t>*>(c->FAdresseValeur);
  EXPECT_EQ(std::vector<int32_t>(lu.begin(), lu.end()), l);
  ouvert->DetruireConteneur(c, true);
}

TEST_F(SerialisationService, RecordTravelsFieldByFieldWithCountedStrings) {
  Intf<ISerialisateurParametre> s = Serialisateur(InfoServiceDe<IServiceEssai>().get(), "Echanger", "P");
  TypePoint p{1, -1, "é"};
  std::string octets = Ecrire([&](IFormatter* f) { s->ValeurVersFormateur(&p, f, false); });
  // The first eight bytes are the two integers, -1 being four 0xFF; then comes the length in
  // bytes, 2 for the single letter é in UTF-8.
  EXPECT_EQ(octets, Octets({1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 0xC3, 0xA9}));
  TypePoint lu;
  TMemoryStream flux(octets);
  TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
  s->FormateurVersValeur(&lu, &f, false);
  EXPECT_EQ(lu, p);
  // With TFSJustePourTailleMemoire the record serialiser writes its size only.
  std::string taille = Ecrire([&](IFormatter* f) {
    Intf<IFSJustePourTailleMemoire> j = s.Query<IFSJustePourTailleMemoire>();
    j->Serialiser(f, TFSJustePourTailleMemoire::Classe());
  });
  EXPECT_EQ(taille, Octets({12, 0, 0, 0}));
}

TEST_F(SerialisationService, RecordWithAFixedArrayInTheStream) {
  Intf<ISerialisateurParametre> s = Serialisateur(InfoServiceDe<IServiceEssai>().get(), "LireFichier", "Result");
  TypeMelange m;
  m.Octet = 0xAB;
  m.Entier = 2;
  m.Reel = 1.0;
  m.Texte = "t";
  m.Drapeau = true;
  m.Quatre = {1, 2, 3, 0x0405};
  // The fields follow one another without the padding they have in memory: 1 + 4 + 8 + 5 + 1 + 8 =
  // 27 bytes. The double 1.0 ends in 0xF0, 0x3F, and 0x0405 is written 5 then 4.
  std::string attendu = Octets({0xAB, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 1, 0, 0, 0, 't', 1,
                                1, 0, 2, 0, 3, 0, 5, 4});  // the 4 Words, no count
  EXPECT_EQ(Ecrire([&](IFormatter* f) { s->ValeurVersFormateur(&m, f, false); }), attendu);
  TypeMelange lu;
  TMemoryStream flux(attendu);
  TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
  s->FormateurVersValeur(&lu, &f, false);
  EXPECT_EQ(lu, m);
  // What the record serialiser writes of itself: its 32-bit size, then its
  // fields with their 32-bit offsets; the fixed array its element and count.
  auto* record = dynamic_cast<TSerialisateurParametreRecord*>(s.get());
  ASSERT_NE(record, nullptr);
  // The last field ends at 22 + 8 = 30, and the double's alignment of 8 rounds the record up to
  // 32.
  EXPECT_EQ(record->FTaille, 32);
  auto* quatre = dynamic_cast<TSerialisateurParametreTableauTailleFixe*>(
      record->FInfoChamps[5]->FSerialisateur.get());
  ASSERT_NE(quatre, nullptr);
  EXPECT_EQ(quatre->FNombreElements, 4);
  EXPECT_EQ(quatre->TailleMemoire(), 8);
}

TEST_F(SerialisationService, AbsurdCountsAreRefusedBeforeAnyAllocation) {
  Intf<IInfoServiceInvocable> info = InfoServiceDe<IServiceEssai>();
  Intf<ISerialisateurParametre> dynamique = Serialisateur(info.get(), "Echanger", "L");
  Intf<ISerialisateurParametre> points = Serialisateur(info.get(), "LireFichier", "Points");
  Intf<ISerialisateurParametre> ouvert = Serialisateur(info.get(), "Echanger", "T");
  // Forty zero bytes follow each count, so the limits can be worked out: ten 4-byte integers fit
  // and eleven need 44. A point takes at least 12 bytes, two integers and an empty string's
  // length, so three need 36 and four need 48.
  std::string elements(40, '\0');
  // 0x40000000 elements of 4 bytes make 2^32, which is 0 in 32 bits, so a product computed in that
  // width would look small enough. An open array with highest index 0x7FFFFFFF would need a count
  // one past the largest 32-bit signed integer.
  struct Cas {
    const char* nom;
    ISerialisateurParametre* s;
    std::string octets;
    bool refuse;
  } cas[] = {
      {"negative count", dynamique.get(), Octets({0xFE, 0xFF, 0xFF, 0xFF}) + elements, true},
      {"count beyond 4 x the stream", dynamique.get(), Octets({0x00, 0x00, 0x00, 0x40}) + elements, true},
      {"count beyond the bytes left", dynamique.get(), Octets({11, 0, 0, 0}) + elements, true},
      {"count that fits", dynamique.get(), Octets({10, 0, 0, 0}) + elements, false},
      {"records: 3 minimal points fit in 40 bytes", points.get(), Octets({3, 0, 0, 0}) + elements, false},
      {"records: 4 points need 48 bytes", points.get(), Octets({4, 0, 0, 0}) + elements, true},
      {"open array below -1", ouvert.get(), Octets({0xFE, 0xFF, 0xFF, 0xFF}) + elements, true},
      {"open array of the largest index", ouvert.get(), Octets({0xFF, 0xFF, 0xFF, 0x7F}) + elements, true},
  };
  for (const Cas& c : cas) {
    TMemoryStream flux(c.octets);
    TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
    TConteneurParametre* conteneur = c.s->CreerConteneur("x");
    if (c.refuse) {
      // A plain try block rather than EXPECT_THROW, so that the message can be checked as well as
      // the type.
      try {
        c.s->FormateurVersConteneur(conteneur, &f, false);
        ADD_FAILURE() << c.nom;
      } catch (const EReadError& e) {
        EXPECT_STREQ(e.what(), "Erreur de lecture du flux") << c.nom;
      }
    } else {
      EXPECT_NO_THROW(c.s->FormateurVersConteneur(conteneur, &f, false)) << c.nom;
    }
    // Reached after a refusal too, so a container must stay destructible when reading into it has
    // failed.
    c.s->DetruireConteneur(conteneur, true);
  }
}

TEST_F(SerialisationService, AbsurdCountsOfDescriptionsAreRefused) {
  auto g = IEcouteurEssai::IID.ToBytes();
  std::string tete(g.begin(), g.end());
  tete += Octets({1, 0, 0, 0}) + "I";
  // One method up to its parameter count: the name "M", then fields of 4, 1, 4 and 4 bytes, in the
  // order the layout test shows.
  std::string methode = Octets({1, 0, 0, 0}) + "M" + Octets({4, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0});
  // This padding makes the refusal come from the count itself: 64 more bytes are there, far fewer
  // than 0x10000000 methods or 0x00100000 parameters would need.
  std::string remplissage(64, '\0');
  const char* cas[] = {"methods: negative", "methods: more than the bytes left", "parameters: negative",
                       "parameters: more than the bytes left"};
  std::string flux[] = {
      tete + Octets({0xFF, 0xFF, 0xFF, 0xFF}) + remplissage,
      tete + Octets({0x00, 0x00, 0x00, 0x10}) + remplissage,
      tete + Octets({1, 0, 0, 0}) + methode + Octets({0xFF, 0xFF, 0xFF, 0xFF}) + remplissage,
      tete + Octets({1, 0, 0, 0}) + methode + Octets({0x00, 0x00, 0x10, 0x00}) + remplissage,
  };
  for (int i = 0; i < 4; ++i) EXPECT_THROW(LireService(flux[i]), EReadError) << cas[i];
}

TEST_F(SerialisationService, InterfaceOfAnotherKindLeavesTheValueUnchanged) {
  Intf<ISerialisateurParametre> s = Serialisateur(InfoServiceDe<IServiceEssai>().get(), "Echanger", "E");
  // An object that is serialisable but not a listener: a result.
  Intf<IInterface> resultat(Nouveau<TErreur>("x")->AsIInterface());
  std::string octets = Ecrire([&](IFormatter* f) { f->EcrireObjet(resultat.get(), TFSTout::Classe()); });
  auto* avant = Nouveau<TEcouteurSerialisable>();
  avant->FNom = "avant";
  Intf<IEcouteurEssai> valeur(static_cast<IEcouteurEssai*>(avant));
  TMemoryStream flux(octets);
  TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
  s->FormateurVersValeur(&valeur, &f, false);
  EXPECT_EQ(valeur.get(), static_cast<IEcouteurEssai*>(avant));
  // "NIL" clears it.
  TMemoryStream nil(Octets({3, 0, 0, 0}) + "NIL");
  TBinaryFormatter fn(TEncodage::UTF8(), false, &nil);
  s->FormateurVersValeur(&valeur, &fn, false);
  EXPECT_FALSE(valeur);
}

namespace {
// Makes a listener named after the message of an error read for a listener.
Intf<IInterface> EcouteurDUneErreur(const Intf<IInterface>& lu) {
  Intf<IErreur> erreur = lu.Query<IErreur>();
  if (!erreur) return nullptr;
  auto* ecouteur = Nouveau<TEcouteurSerialisable>();
  ecouteur->FNom = "adapté:" + erreur->GetMessage();
  return Intf<IInterface>(static_cast<IEcouteurEssai*>(ecouteur));
}
Intf<IInterface> Rien(const Intf<IInterface>&) { return nullptr; }
}  // namespace

TEST_F(SerialisationService, InterfaceOfAnotherKindGoesThroughTheDeclaredAdapter) {
  Intf<ISerialisateurParametre> s = Serialisateur(InfoServiceDe<IServiceEssai>().get(), "Echanger", "E");
  // Declared adapters outlive the test, so this removal runs from a destructor and takes place
  // even if an assertion returns early.
  struct TRetrait {
    ~TRetrait() { DeclarerAdaptateurInterface(IEcouteurEssai::IID, nullptr); }
  } retrait;
  Intf<IInterface> resultat(Nouveau<TErreur>("x")->AsIInterface());
  const std::string octets = Ecrire([&](IFormatter* f) { f->EcrireObjet(resultat.get(), TFSTout::Classe()); });
  auto lire = [&](Intf<IEcouteurEssai>& valeur) {
    TMemoryStream flux(octets);
    TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
    s->FormateurVersValeur(&valeur, &f, false);
  };
  DeclarerAdaptateurInterface(IEcouteurEssai::IID, &EcouteurDUneErreur);
  Intf<IEcouteurEssai> valeur;
  lire(valeur);
  auto* adapte = dynamic_cast<TEcouteurSerialisable*>(valeur.get());
  ASSERT_NE(adapte, nullptr);
  EXPECT_EQ(adapte->FNom, "adapté:x");
  // An adapter that answers nothing leaves the value as it was.
  DeclarerAdaptateurInterface(IEcouteurEssai::IID, &Rien);
  lire(valeur);
  EXPECT_EQ(valeur.get(), static_cast<IEcouteurEssai*>(adapte));
  // Removed, the object of another kind is dropped again.
  DeclarerAdaptateurInterface(IEcouteurEssai::IID, nullptr);
  lire(valeur);
  EXPECT_EQ(valeur.get(), static_cast<IEcouteurEssai*>(adapte));
  Intf<IEcouteurEssai> vide;
  lire(vide);
  EXPECT_FALSE(vide);
}

namespace {
int gLiberes = 0;
class TObjetCompte : public TObjet {
 protected:
  ~TObjetCompte() override { ++gLiberes; }
};
}  // namespace

TEST_F(SerialisationService, CopyWithFreeDestinationHonoursNePasLibererLaValeur) {
  TInfoParametreServiceInvocable info;
  info.FSerialisateur = CreerSerialisateurObjet(NatifDe<TObjet*>());
  TObjet* source = new TObjetCompte();
  for (bool nePasLiberer : {true, false}) {
    gLiberes = 0;
    // With the flag set, the copy overwrites the destination pointer and leaves the old object
    // alone, so gLiberes stays 0 and the test frees it through garde. Without it, the copy frees
    // the old object and the count is 1. What is copied is the pointer, so source is one object
    // throughout and is freed once at the end.
    info.FNePasLibererLaValeur = nePasLiberer;
    TObjet* destination = new TObjetCompte();
    TObjet* garde = destination;
    info.CopierMemoireEx(&source, &destination, true);
    EXPECT_EQ(destination, source);
    EXPECT_EQ(gLiberes, nePasLiberer ? 0 : 1);
    if (nePasLiberer) garde->Free();
  }
  source->Free();
}

// ---------------------------------------------------------------------------
// A call through a proxy whose frame travels as bytes to the executing side.

namespace {

// Plays both sides of a remote call in one process. The proxy packs a call into a request; the
// callback hands it to the executor, which runs it on service and fills the reply. The last
// request and reply are kept for inspection. The callback captures this, so the object must stay
// where it was built.
struct TDistant {
  // A raw pointer for looking at the object's own fields; service, initialised from it next, holds
  // the reference that keeps it alive, so the order of these two members matters.
  TServiceEssai* reel = Nouveau<TServiceEssai>();
  Intf<IServiceEssai> service{static_cast<IServiceEssai*>(reel)};
  std::unique_ptr<TExecuteurServiceInvocable> executant =
      std::make_unique<TExecuteurServiceInvocable>(InfoServiceDe<IServiceEssai>());
  std::vector<int32_t> autorisationsRecues;
  std::string derniereRequete, derniereReponse;
  Intf<IServiceEssai> proxy;

  TDistant() {
    auto* hub = Nouveau<TConcentrateurServiceInvocable>(
        InfoServiceDe<IServiceEssai>(), [this](int32_t indice, int32_t autorisations, std::string& requete) {
          autorisationsRecues.push_back(autorisations);
          std::string reponse;
          executant->Executer(service.get(), indice, requete, nullptr, reponse);
          // Recorded after the execution, so a call that throws leaves the previous pair in place.
          derniereRequete = requete;
          derniereReponse = reponse;
          return reponse;
        });
    proxy = Intf<IServiceEssai>(static_cast<IServiceEssai*>(hub->InterfaceGeneree()));
  }
};

Intf<IEcouteurEssai> EcouteurSerialisable(const char* nom) {
  auto* e = Nouveau<TEcouteurSerialisable>();
  e->FNom = nom;
  return Intf<IEcouteurEssai>(static_cast<IEcouteurEssai*>(e));
}

std::string NomEcouteur(const Intf<IEcouteurEssai>& e) {
  auto* s = dynamic_cast<TEcouteurSerialisable*>(e.get());
  return s ? s->FNom : "";
}

}  // namespace

TEST_F(SerialisationService, RemoteCallGivesTheResultsAndOutParametersOfADirectCall) {
  TDistant d;
  IServiceEssai* direct = d.service.get();
  // The proxy and the direct call end on the same object, so equal results show that nothing was
  // lost in the bytes.
  EXPECT_EQ(d.proxy->Additionner(40, "ab"), direct->Additionner(40, "ab"));
  EXPECT_EQ(d.proxy->Nom(), direct->Nom());

  // Gathers what the caller can see after the call: the changed variables, the array modified in
  // place and the listener handed back. The same starting values are rebuilt on each run, so the
  // direct result can serve as the expected one.
  auto echanger = [&](IServiceEssai* s) {
    int32_t x = 3;
    std::string y = "ancien";
    const int32_t t[] = {1, 2, 3};
    int32_t u[] = {7, 8};
    TypePoint p{5, 6, "point é"};
    std::vector<int32_t> l = {9, 10};
    Intf<IEcouteurEssai> e2;
    s->Echanger(x, y, t, u, p, l, EcouteurSerialisable("écouteur"), e2);
    return std::make_tuple(x, y, u[0], u[1], l, NomEcouteur(e2));
  };
  auto attendu = echanger(direct);
  EXPECT_EQ(echanger(d.proxy.get()), attendu);
  EXPECT_EQ(std::get<5>(attendu), "écouteur");

  // p1 starts with an old point and p2 is empty; equal results show that the old contents are
  // replaced, not added to.
  std::vector<TypePoint> p1 = {{9, 9, "ancien"}}, p2;
  TypeMelange m1 = d.proxy->LireFichier(u"fichier ü", TypeCouleur::Vert, p1);
  TypeMelange m2 = direct->LireFichier(u"fichier ü", TypeCouleur::Vert, p2);
  EXPECT_EQ(m1, m2);
  EXPECT_EQ(p1, p2);
  EXPECT_EQ(d.proxy->Compter({1, 2, 3}, 4.5, int64_t(1) << 40), direct->Compter({1, 2, 3}, 4.5, int64_t(1) << 40));
  EXPECT_EQ(d.proxy->Lendemain(TDateTime(45000.25)), TDateTime(45001.25));
  d.proxy->Rien();
  EXPECT_EQ(d.reel->FRien, 1);
}

TEST_F(SerialisationService, SetsTravelAsTheirBytesAndComeBackAsFromADirectCall) {
  TDistant d;
  auto ensembles = [](IServiceEssai* s) {
    TypeSemaines semaines{1, 8, 52};
    TypeProduitsNorvel produits{PNV_KC};  // out: replaced
    TypeAvecEnsembles r;
    r.Octet = 5;
    r.Jours = {TypeJour::Mardi};
    r.Vingt = {0, 19};
    r.Semaines = {2, 51};
    r.Texte = "ab";
    r.Produits = {PNV_OSTRANE, PNV_OUTIL};
    TypeVingt resultat = s->Ensembles({TypeJour::Lundi, TypeJour::Dimanche}, {3, 17, 20}, semaines, produits, r,
                                      {TypeJour::Mercredi, TypeJour::Vendredi});
    return std::make_tuple(resultat, semaines, produits);
  };
  auto attendu = ensembles(d.reel);
  EXPECT_EQ(std::get<0>(attendu), (TypeVingt{0, 3, 7, 17, 19, 20}));
  EXPECT_EQ(std::get<1>(attendu), (TypeSemaines{1, 2, 8, 22, 51, 52}));
  EXPECT_EQ(std::get<2>(attendu), (TypeProduitsNorvel{PNV_OSTRANE, PNV_OUTIL}));
  EXPECT_EQ(ensembles(d.proxy.get()), attendu);
  // In: Jours (1 byte), Vingt (3 stored bytes and a zero: 4 in memory),
  // Semaines (7), the record field by field, Ouvres (1).
  std::string vingt = Octets({0x08, 0x00, 0x12, 0x00});                       // 3, 17, 20
  std::string semaines = Octets({0x02, 0x01, 0, 0, 0, 0, 0x10});            // 1, 8, 52
  std::string record = Octets({5, 0x02, 0x01, 0x00, 0x08, 0x00}) +           // Octet, Jours, Vingt 0 and 19
                       Octets({0x04, 0, 0, 0, 0, 0, 0x08}) +                 // Semaines 2 and 51
                       Octets({2, 0, 0, 0}) + "ab" + Octets({0x02, 0x01});  // Texte, Produits
  // 0x41 is bits 0 and 6, Lundi and Dimanche; 0x14 is bits 2 and 4, Mercredi and Vendredi. The
  // parameter Produits is absent, being an out parameter.
  EXPECT_EQ(d.derniereRequete, Octets({0x41}) + vingt + semaines + record + Octets({0x14}));
  // Out, from the last description to the first: Produits, Semaines, Result.
  EXPECT_EQ(d.derniereReponse, Octets({0x02, 0x01}) + Octets({0x06, 0x01, 0x40, 0, 0, 0, 0x18}) +
                                   Octets({0x89, 0x00, 0x1A, 0x00}));

  auto grands = [](IServiceEssai* s) {
    TypeAvecEnsembles r;
    r.Texte = "t";
    TypeSemaines resultat = s->GrandsEnsembles({1, 2, 52}, {2, 3, 52}, r);
    return std::make_tuple(resultat, r);
  };
  auto attendus = grands(d.reel);
  EXPECT_EQ(std::get<0>(attendus), (TypeSemaines{1, 2, 3}));
  EXPECT_EQ(std::get<1>(attendus).Semaines, (TypeSemaines{2, 52}));
  EXPECT_EQ(grands(d.proxy.get()), attendus);
}

TEST_F(SerialisationService, SetBitsOutsideTheBoundsAreDroppedWhenRead) {
  Intf<ISerialisateurParametre> ouvres = Serialisateur(InfoServiceDe<IServiceEssai>().get(), "Ensembles", "Ouvres");
  Intf<ISerialisateurParametre> vingt = Serialisateur(InfoServiceDe<IServiceEssai>().get(), "Ensembles", "Vingt");
  // Five bytes with all bits set: one for Ouvres and four for Vingt, so the two reads use up the
  // stream exactly.
  TMemoryStream flux(Octets({0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
  TypeOuvres o;
  EXPECT_EQ(ouvres->FormateurVersValeur(&o, &f, false), 1);
  EXPECT_EQ(o, (TypeOuvres{TypeJour::Mardi, TypeJour::Mercredi, TypeJour::Jeudi, TypeJour::Vendredi}));
  EXPECT_EQ(o.Octets()[0], 0x1E);
  TypeVingt v;  // 4 bytes read, the 4th dropped, bits beyond 20 cleared
  EXPECT_EQ(vingt->FormateurVersValeur(&v, &f, false), 4);
  // Values 0 to 20 make 21, and byte 2 keeps the bits of 16 to 20, which is 0x1F.
  EXPECT_EQ(v.Nombre(), 21);
  EXPECT_EQ(v.Octets()[2], 0x1F);
  EXPECT_EQ(flux.Restant(), 0);
}

TEST_F(SerialisationService, ObjectByAddressComesBackInPlace) {
  TDistant d;
  Intf<IInfoServiceInvocable> info = InfoServiceDe<IServiceEssai>();
  TInfoMethodeServiceInvocable* m = info->GetInfoMethodeDeNom("Modifier");
  EXPECT_EQ(m->GetInfoParametre("O")->FModes, mpEntrant | mpSortant);
  // O goes both ways and has no by-reference mode, so the reply is written into the caller's own
  // object; Copie is by reference and can receive a new one.
  EXPECT_TRUE(m->GetInfoParametre("O")->RetourSurPlace());
  EXPECT_EQ(m->GetInfoParametre("Copie")->FModes, mpSortant | mpParReference);

  auto modifier = [](IServiceEssai* s) {
    TPossede<TObjetParametreEssai> o(new TObjetParametreEssai(false));
    o->FValeur = 21;
    o->FTexte = "objet";
    TObjetParametreEssai* avant = o.get();
    TObjetParametreEssai* copie = nullptr;
    s->Modifier(o.get(), copie);
    // Takes charge of the object handed back, so that it is released when the lambda ends, for the
    // direct call and the proxy alike.
    TPossede<TObjetParametreEssai> garde(copie);
    EXPECT_EQ(o.get(), avant);  // the caller's object, changed in place
    return std::make_tuple(o->FValeur, o->FTexte, copie ? copie->FValeur : -1, copie ? copie->FTexte : "");
  };
  auto attendu = modifier(d.service.get());
  EXPECT_EQ(attendu, std::make_tuple(42, std::string("objet+"), 43, std::string("objet+")));
  EXPECT_EQ(modifier(d.proxy.get()), attendu);
}

TEST_F(SerialisationService, SpecialRightsComeFromTheExecutingSidesDescription) {
  TDistant d;
  std::vector<TypePoint> points;
  d.proxy->LireFichier(u"x", TypeCouleur::Rouge, points);
  d.proxy->Compter({}, 0, 0);
  // The calling side sends its description's values...
  EXPECT_EQ(d.autorisationsRecues, (std::vector<int32_t>{12, 256}));
  // ...and the executing side answers from its own, whatever it receives.
  EXPECT_EQ(d.executant->AutorisationsSpeciales(6), 12);
  EXPECT_EQ(d.executant->AutorisationsSpeciales(7), 256);
  EXPECT_EQ(d.executant->AutorisationsSpeciales(3), 0);
  EXPECT_EQ(d.executant->AutorisationsSpeciales(99), -1);
}

TEST_F(SerialisationService, ExecutingABadRequestFailsCleanly) {
  TDistant d;
  std::string reponse;
  EXPECT_THROW(d.executant->Executer(d.service.get(), 1, "", nullptr, reponse), Exception);   // _AddRef is not callable
  EXPECT_THROW(d.executant->Executer(d.service.get(), 42, "", nullptr, reponse), Exception);  // unknown
  EXPECT_THROW(d.executant->Executer(d.service.get(), 3, Octets({1, 0}), nullptr, reponse), EReadError);
  // Echanger with an open array claiming a billion elements.
  std::string requete = Octets({1, 0, 0, 0}) + Octets({0x00, 0xCA, 0x9A, 0x3B});
  EXPECT_THROW(d.executant->Executer(d.service.get(), 5, requete, nullptr, reponse), EReadError);
}

TEST_F(SerialisationService, TraceOfADescription) {
  Intf<IInfoServiceInvocable> info = InfoServiceDe<IServiceEssai>();
  TMemoryStream flux;
  TBinaryFormatterWithSize f(TEncodage::UTF8(), false, &flux);
  info->SerialiserPourTrace(&f, TFSPourTrace::Classe());
  std::string octets(flux.Octets());
  // The trace form keeps the class name in mixed case, unlike the ordinary stream, where it is in
  // capitals. Just two names are looked for, so the test does not tie down the layout of the
  // trace.
  EXPECT_NE(octets.find("TSerialisateurParametreTableauOuvert"), std::string::npos);
  EXPECT_NE(octets.find("Echanger"), std::string::npos);
}

}  // namespace essai_core_rpc_serialisation_service
