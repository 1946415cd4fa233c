// The stream descriptions read back by class name, with their fields; a
// description of another class, or whose counts pass the bytes left, is
// refused.
#include <gtest/gtest.h>

#include <cstring>

#include "core/stream/BinaryFormatter.h"
#include "netbase/UtilitairesTransfertBase.h"
#include "tests/netbase/BaseNetEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_netbase_descriptions_flux {

using namespace kc;

namespace {

// Writes the description with its class name, rewinds, and reads it back as whatever class the
// stream names. If octets is given, it receives the full bytes, which a test can then inspect or
// alter.
TPossede<TInfosFlux> Relire(TInfosFlux& d, std::vector<uint8_t>* octets = nullptr) {
  TMemoryStream flux;
  TBinaryFormatter e(TEncodage::UTF8(), false, &flux);
  e.EcrireInstance(&d, TFSTout::Classe());
  if (octets) *octets = essai_net::Octets(flux);
  flux.SetPosition(0);
  TBinaryFormatter l(TEncodage::UTF8(), false, &flux);
  // The class passed is the base of the descriptions: the reader accepts it and its descendants,
  // and refuses others.
  TPossede<TObjet> lu = l.LireInstance(TFSTout::Classe(), &TInfosFlux::ClasseInfo());
  auto* r = dynamic_cast<TInfosFlux*>(lu.get());
  EXPECT_NE(r, nullptr);
  // Ownership moves from the TObjet holder to the one returned. Without the release, both would
  // free the same object.
  lu.release();
  return TPossede<TInfosFlux>(r);
}

template <class T>
T& En(TPossede<TInfosFlux>& p) {
  // The reference form of dynamic_cast throws std::bad_cast if the object read is of another
  // class. The result lives no longer than the holder p.
  return dynamic_cast<T&>(*p);
}

TEST(DescriptionsFlux, ReluesParLeurClasseAvecLeursChamps) {
  essai_net::TBaseNetEssai::Initialiser();
  {
    TPossede<TInfosFlux> d(Nouveau<TInfosFlux>());
    d->FBrut = true;
    std::vector<uint8_t> octets;
    TPossede<TInfosFlux> r = Relire(*d, &octets);
    EXPECT_TRUE(r->FBrut);
    EXPECT_EQ(std::string(r->ClassName()), "TInfosFlux");
    // The class name, then the one Boolean.
    EXPECT_EQ(octets.back(), 1);
  }
  {
    TPossede<TInfosFluxParametresUtilisateur> d(Nouveau<TInfosFluxParametresUtilisateur>());
    d->FBrut = true;  // not written
    d->FGenreUtilisateur = 3;
    d->FIdentUtilisateur = 42;
    d->FIdentEtendu = 0xFFFFFFF0;
    d->FProduit = PNV_KC;
    d->FGenreBase = GBD_BaseArchive;
    // The accented letters take two bytes each in UTF-8, so this name of 3 letters is 5 bytes
    // long: a length counted in letters would cut it.
    d->FNom = "Été";
    TPossede<TInfosFlux> p = Relire(*d);
    auto& r = En<TInfosFluxParametresUtilisateur>(p);
    // FBrut was true in the object written; false here shows that this class leaves it out and
    // that the new object keeps its default.
    EXPECT_FALSE(r.FBrut);
    EXPECT_EQ(r.FGenreUtilisateur, 3);
    EXPECT_EQ(r.FIdentUtilisateur, 42u);
    EXPECT_EQ(r.FIdentEtendu, 0xFFFFFFF0u);
    EXPECT_EQ(r.FProduit, PNV_KC);
    EXPECT_EQ(r.FGenreBase, GBD_BaseArchive);
    EXPECT_EQ(r.FNom, "Été");
    EXPECT_EQ(r.GetLibelle(), "Transfert des paramètres utilisateur en cours...");
  }
  {
    TPossede<TInfosProductionFluxNetBase> d(Nouveau<TInfosProductionFluxNetBase>());
    d->FEmpreintes = {1, 2, 3};
    d->FNoms = {"a", "bé"};
    TPossede<TInfosFlux> p = Relire(*d);
    auto& r = En<TInfosProductionFluxNetBase>(p);
    EXPECT_EQ(r.FEmpreintes, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(r.FNoms, (std::vector<std::string>{"a", "bé"}));
    EXPECT_EQ(r.GetLibelle(), "Transfert de la base en cours...");
  }
  {
    TPossede<TInfosFluxNetBaseProduit> d(Nouveau<TInfosFluxNetBaseProduit>());
    d->FTexte = "texte";
    d->FMinimal = true;
    TPossede<TInfosFlux> p = Relire(*d);
    EXPECT_EQ(En<TInfosFluxNetBaseProduit>(p).FTexte, "texte");
    EXPECT_TRUE(En<TInfosFluxNetBaseProduit>(p).FMinimal);
  }
  {
    TPossede<TInfosExploitationFluxNetBase> d(Nouveau<TInfosExploitationFluxNetBase>());
    d->FNoms = {"x"};
    d->FDrapeau = true;
    TPossede<TInfosFlux> p = Relire(*d);
    EXPECT_EQ(En<TInfosExploitationFluxNetBase>(p).FNoms, (std::vector<std::string>{"x"}));
    EXPECT_TRUE(En<TInfosExploitationFluxNetBase>(p).FDrapeau);
  }
}

// Lists of short names take 4 to 7 bytes a name on the wire: whatever their
// number, what is written reads back the same.
TEST(DescriptionsFlux, ListesDeNomsCourtsRelues) {
  essai_net::TBaseNetEssai::Initialiser();
  auto liste = [](size_t nombre, const std::string& nom) { return std::vector<std::string>(nombre, nom); };
  std::vector<std::string> melange;
  // Lengths cycle through 0, 1, 2 and 3: i = 5 gives "f", 6 gives "gg", 7 gives "hhh" and 8 an
  // empty name.
  for (size_t i = 0; i < 3000; ++i) melange.push_back(std::string(i % 4, static_cast<char>('a' + i % 26)));
  // An empty name still costs its 4-byte length, so 5000 of them take 20000 bytes; "é" takes 6
  // bytes, two of them for the letter. A check that assumed more bytes per name would refuse these
  // valid lists.
  const std::vector<std::vector<std::string>> cas = {
      {},
      {""},
      liste(2, ""),
      liste(100, ""),
      liste(5000, ""),
      liste(1000, "a"),
      liste(1000, "ab"),
      liste(1000, "abc"),
      liste(1000, "é"),
      melange,
  };
  for (const std::vector<std::string>& noms : cas) {
    for (bool empreintes : {false, true}) {
      TPossede<TInfosProductionFluxNetBase> d(Nouveau<TInfosProductionFluxNetBase>());
      // With and without bytes ahead of the names, since the names' count comes after them in the
      // stream.
      if (empreintes) d->FEmpreintes = {9, 8, 7};
      d->FNoms = noms;
      // Declared outside the macro, whose statement has a scope of its own, so that the checks
      // below can use it.
      TPossede<TInfosFlux> p;
      ASSERT_NO_THROW(p = Relire(*d)) << noms.size() << " noms";
      EXPECT_EQ(En<TInfosProductionFluxNetBase>(p).FNoms, noms) << noms.size() << " noms";
      EXPECT_EQ(En<TInfosProductionFluxNetBase>(p).FEmpreintes, d->FEmpreintes);
    }
    // The other description with a list of names goes through the same cases.
    TPossede<TInfosExploitationFluxNetBase> e(Nouveau<TInfosExploitationFluxNetBase>());
    e->FNoms = noms;
    TPossede<TInfosFlux> p;
    ASSERT_NO_THROW(p = Relire(*e)) << noms.size() << " noms";
    EXPECT_EQ(En<TInfosExploitationFluxNetBase>(p).FNoms, noms) << noms.size() << " noms";
  }
}

TEST(DescriptionsFlux, AutreClasseOuComptesTropGrandsRefuses) {
  essai_net::TBaseNetEssai::Initialiser();
  // A serialisable object of another class.
  {
    TMemoryStream flux;
    TBinaryFormatter e(TEncodage::UTF8(), false, &flux);
    // A result: counted, kept by its interface.
    auto* autre = Nouveau<TErreurAbandonLectureArticle>();
    Intf<IInterface> garde(autre->AsIInterface());
    e.EcrireInstance(autre, TFSTout::Classe());
    flux.SetPosition(0);
    TBinaryFormatter l(TEncodage::UTF8(), false, &flux);
    EXPECT_THROW(l.LireInstance(TFSTout::Classe(), &TInfosFlux::ClasseInfo()), EReadError);
  }
  // Counts beyond the bytes that follow (two names where 5 bytes are left:
  // each takes at least its 4-byte length).
  TPossede<TInfosProductionFluxNetBase> d(Nouveau<TInfosProductionFluxNetBase>());
  d->FEmpreintes = {1, 2, 3, 4};
  d->FNoms = {"n"};
  std::vector<uint8_t> octets;
  // Only the bytes are wanted; the description read back is dropped.
  Relire(*d, &octets);
  // Fields: ... Integer 4, 4 bytes, Integer 1, Integer 1, "n".
  const size_t noms = octets.size() - 9;
  // Just before it stand the 4 bytes of FEmpreintes and, ahead of them, their own 4-byte count.
  const size_t empreintes = noms - 8;
  // Each pair overwrites one count. With 2 names, the 5 bytes left are fewer than the 8 their
  // lengths alone need; 1000 exceeds the 13 bytes after the first count; negative counts must be
  // refused as well.
  for (const auto& [position, valeur] : std::vector<std::pair<size_t, int32_t>>{
           {empreintes, 1000}, {empreintes, -1}, {noms, 1000000}, {noms, -2}, {noms, 2}}) {
    std::vector<uint8_t> o = octets;
    // The position need not be aligned for an int32_t, hence memcpy. It writes in the machine's
    // byte order, which has to be that of the stream.
    std::memcpy(o.data() + position, &valeur, 4);
    TMemoryStream flux(o.data(), o.size());
    TBinaryFormatter l(TEncodage::UTF8(), false, &flux);
    EXPECT_THROW(l.LireInstance(TFSTout::Classe(), &TInfosFlux::ClasseInfo()), EReadError) << position << " " << valeur;
  }
}

}  // namespace

}  // namespace essai_netbase_descriptions_flux
