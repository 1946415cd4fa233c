/*
 * Checks the codec of a sample record in both directions against bytes written out by hand, then
 * checks the read plan against the codec's ordinary reading. The sample and its bytes come from
 * two functions that must change together; tests damage a copy of the bytes at offsets noted while
 * they were built, read it, and look at the value or the exception. For the plan, the same bytes
 * go through both ways of reading, and the error, the record written again and the final stream
 * position have to agree.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/stream/BinaryFormatter.h"
#include "netbase/tables/NetTableKC_Ressource.h"
#include "tests/netbase/EnregistrementFichierEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_netbase_codec_enregistrement {

using namespace kc;
using namespace essai_codec;

namespace {

using Octs = std::vector<uint8_t>;

// The offsets are taken from the buffer as it grows, so that a test can patch one field without
// counting bytes itself. With Exemple() they come to 7 for Actif, 46 for Ensemble, 92 for Court,
// 110 for Texte and 120 for Liste, in a record of 144 bytes.
struct Attendu {
  Octs octets;
  size_t offsetTexte = 0;  // the Int32 length of Texte
  size_t offsetListe = 0;  // the Int32 count of Liste
  size_t offsetEnsemble = 0;
  size_t offsetActif = 0;
  size_t offsetCourt = 0;
};

// The values make mistakes visible in the bytes: Ident and Grand differ in each byte, Entier is
// negative, Cardinal has its top bit set, and Texte is one character but two bytes. A change here
// needs the same change in OctetsExemple().
TypeNetEssai Exemple() {
  TypeNetEssai r;
  r.Ident = 0x01020304;
  r.Teinte = TypeTeinteEssai::TE_Bleu;
  r.Grande = static_cast<TypeGrandeEnumEssai>(0x0123);
  r.Actif = true;
  r.Mot = 0xBEEF;
  r.Entier = -2;
  r.Cardinal = 0x80000000u;
  r.Couleur = 0x00FF8000;
  r.Grand = 0x0102030405060708;
  r.Reel = 1.5;
  r.Date = TDateTime(2.25);
  r.Ensemble.Inclure(3).Inclure(10);
  r.EnsembleLarge.Inclure(0).Inclure(20);
  r.Domaine.AjouterSemaine(1);
  r.Domaine.AjouterSemaine(52);
  r.Guid = TGUID::Parse("{00112233-4455-6677-8899-AABBCCDDEEFF}");
  const uint8_t md5[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  r.Empreinte = TypeEmpreinteMD5::DepuisOctets(md5);
  r.Court = TypeChaineCourte8("abc");
  r.Texte = "é";
  r.Fixe = {1, 2};
  r.Liste = {7, -1};
  r.Sous.Code = 5;
  r.Sous.Libelle = "ok";
  r.IdentReference = 9;
  return r;
}

// The bytes of Exemple(), written out by hand.
Attendu OctetsExemple() {
  Attendu a;
  Octs& o = a.octets;
  auto ajouter = [&](std::initializer_list<uint8_t> v) { o.insert(o.end(), v.begin(), v.end()); };
  ajouter({0x04, 0x03, 0x02, 0x01});                          // Ident
  ajouter({0x02});                                            // Teinte
  ajouter({0x23, 0x01});                                      // Grande
  a.offsetActif = o.size();
  ajouter({0x01});                                            // Actif
  ajouter({0xEF, 0xBE});                                      // Mot
  ajouter({0xFE, 0xFF, 0xFF, 0xFF});                          // Entier
  ajouter({0x00, 0x00, 0x00, 0x80});                          // Cardinal
  ajouter({0x00, 0x80, 0xFF, 0x00});                          // Couleur
  ajouter({0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01});  // Grand
  // 1.5 is 0x3FF8000000000000 as a double; stored low byte first, its only non-zero bytes come
  // last.
  ajouter({0, 0, 0, 0, 0, 0, 0xF8, 0x3F});                    // Reel 1.5
  ajouter({0, 0, 0, 0, 0, 0, 0x02, 0x40});                    // Date 2.25
  a.offsetEnsemble = o.size();
  // Element n sits in byte n / 8, bit n % 8: 3 gives 0x08 in the first byte, and 10 gives bit 2,
  // 0x04, in the second.
  ajouter({0x08, 0x04});                                      // Ensemble {3, 10}
  ajouter({0x01, 0x00, 0x10, 0x00});                          // EnsembleLarge {0, 20}, 3 bytes as 4
  // Week 1 is bit 1, not bit 0, hence 0x02. Week 52 falls in byte 6, bit 4, hence 0x10.
  ajouter({0x02, 0, 0, 0, 0, 0, 0x10, 0});                    // Domaine: weeks 1 and 52
  ajouter({0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66,    // Guid
           0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF});
  for (uint8_t i = 0; i < 16; ++i) o.push_back(i);            // Empreinte
  a.offsetCourt = o.size();
  ajouter({0x03, 0x00, 'a', 0, 'b', 0, 'c', 0});              // Court: length 3, 8 characters
  // Fills the five unused characters of two bytes each: the field takes 18 bytes whatever its
  // text.
  o.insert(o.end(), 10, 0);
  a.offsetTexte = o.size();
  ajouter({0x02, 0, 0, 0, 0xC3, 0xA9});                       // Texte "é" in UTF-8
  ajouter({0x01, 0x00, 0x02, 0x00});                          // Fixe
  a.offsetListe = o.size();
  ajouter({0x02, 0, 0, 0, 0x07, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});  // Liste
  // The nested record has no header of its own: its Code follows directly, then the length and
  // bytes of Libelle.
  ajouter({0x05, 0x00, 0x02, 0, 0, 0, 'o', 'k'});             // Sous
  ajouter({0x09, 0, 0, 0});                                   // IdentReference
  return a;
}

Octs Ecrire(const TypeNetEssai& r) {
  TMemoryStream flux;
  {
    // The formatter ends with this inner block, before the bytes are taken, so nothing it may
    // still hold is missing from the result.
    TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
    TCodecEnregistrement<TypeNetEssai>::Instance().Ecrire(&f, r);
  }
  std::string_view v = flux.Octets();
  return Octs(v.begin(), v.end());
}

TypeNetEssai Lire(const Octs& octets) {
  TMemoryStream flux(octets.data(), octets.size());
  TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
  TypeNetEssai r;
  TCodecEnregistrement<TypeNetEssai>::Instance().Lire(&f, r);
  return r;
}

// Goes through memcpy because the offsets need not be multiples of 4. The bytes land in the
// machine's own order, which matches the stored order on a little-endian one.
void Poser32(Octs& o, size_t i, uint32_t v) { std::memcpy(&o[i], &v, 4); }

}  // namespace

TEST(CodecEnregistrement, WritesEveryKindAsItsHandComputedBytes) {
  EXPECT_EQ(Ecrire(Exemple()), OctetsExemple().octets);
}

TEST(CodecEnregistrement, ReadsBackWhatItWrote) {
  const TypeNetEssai a = Exemple();
  // Reads the bytes written by hand, not the output of Ecrire, so a mistake made the same way in
  // writing and reading cannot cancel itself out.
  const TypeNetEssai b = Lire(OctetsExemple().octets);
  EXPECT_EQ(b.Ident, a.Ident);
  EXPECT_EQ(b.Teinte, a.Teinte);
  EXPECT_EQ(b.Grande, a.Grande);
  EXPECT_EQ(b.Actif, a.Actif);
  EXPECT_EQ(b.Mot, a.Mot);
  EXPECT_EQ(b.Entier, a.Entier);
  EXPECT_EQ(b.Cardinal, a.Cardinal);
  EXPECT_EQ(b.Couleur, a.Couleur);
  EXPECT_EQ(b.Grand, a.Grand);
  EXPECT_EQ(b.Reel, a.Reel);
  EXPECT_EQ(b.Date.Valeur(), a.Date.Valeur());
  EXPECT_EQ(b.Ensemble, a.Ensemble);
  EXPECT_EQ(b.EnsembleLarge, a.EnsembleLarge);
  EXPECT_EQ(b.Domaine.FValeur, a.Domaine.FValeur);
  EXPECT_EQ(b.Guid, a.Guid);
  EXPECT_EQ(b.Empreinte, a.Empreinte);
  EXPECT_EQ(b.Court.Texte(), "abc");
  EXPECT_EQ(b.Texte, "é");
  EXPECT_EQ(b.Fixe, a.Fixe);
  EXPECT_EQ(b.Liste, a.Liste);
  EXPECT_EQ(b.Sous.Code, 5);
  EXPECT_EQ(b.Sous.Libelle, "ok");
  EXPECT_EQ(b.IdentReference, 9u);
  EXPECT_EQ(Ecrire(b), OctetsExemple().octets);
}

TEST(CodecEnregistrement, TooLongShortStringIsRefusedWhenConverted) {
  Attendu a = OctetsExemple();
  // Court holds 8 characters, so 9 is one too many. Lire lets it through; the conversion to
  // std::string below is what raises, and its message carries the stored 9.
  a.octets[a.offsetCourt] = 9;
  const TypeNetEssai r = Lire(a.octets);  // the stored bytes are read as they are
  try {
    std::string s = r.Court;
    FAIL() << s;
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Une chaîne courte de taille 9 ne peut être traitée en tant que TypeChaineCourte8");
  }
}

TEST(CodecEnregistrement, OutOfBoundsCountsAndLengthsAreRefused) {
  struct Cas {
    const char* nom;
    bool liste;  // else Texte's length
    uint32_t valeur;
  };
  // After the count of Liste 20 bytes remain: 13 is less than 20, but 13 elements of 4 bytes need
  // 52, so the element size has to be reckoned with. After the length of Texte 30 bytes remain,
  // against the 1000 asked for. 0xFFFFFFFF is -1 as a signed count.
  const Cas cas[] = {
      {"negative count", true, 0xFFFFFFFFu},
      {"count beyond the bytes left", true, 13},
      {"huge count", true, 0x40000000u},
      {"string longer than the bytes left", false, 1000},
      {"huge string", false, 0x7FFFFFFFu},
  };
  for (const Cas& c : cas) {
    Attendu a = OctetsExemple();
    Poser32(a.octets, c.liste ? a.offsetListe : a.offsetTexte, c.valeur);
    try {
      Lire(a.octets);
      ADD_FAILURE() << c.nom;
    } catch (const EReadError& e) {
      EXPECT_STREQ(e.what(), "Erreur de lecture du flux") << c.nom;
    }
  }
}

TEST(CodecEnregistrement, ShortInputIsRefusedAtEveryLength) {
  const Octs o = OctetsExemple().octets;
  // Stops short of the full size, 144, the length at which the example reads without error.
  for (size_t n = 0; n < o.size(); ++n)
    EXPECT_THROW(Lire(Octs(o.begin(), o.begin() + static_cast<std::ptrdiff_t>(n))), EReadError) << n;
}

TEST(CodecEnregistrement, SetBitsOutsideBoundsAreClearedAndBooleansNormalised) {
  Attendu a = OctetsExemple();
  a.octets[a.offsetEnsemble] = 0xFF;
  a.octets[a.offsetEnsemble + 1] = 0xFF;
  a.octets[a.offsetActif] = 5;
  const TypeNetEssai r = Lire(a.octets);
  EXPECT_EQ(r.Ensemble.Octets()[0], 0xF8);  // 3..7
  EXPECT_EQ(r.Ensemble.Octets()[1], 0x07);  // 8..10
  EXPECT_TRUE(r.Actif);
  // Testing the Boolean alone would not tell 5 from 1; the byte written again does.
  Octs ecrit = Ecrire(r);
  EXPECT_EQ(ecrit[a.offsetActif], 1);
}

TEST(CodecEnregistrement, EnumerationBeyondItsLastValueIsRefused) {
  const size_t teinte = 4;  // after Ident
  Attendu a = OctetsExemple();
  a.octets[teinte] = 2;  // TE_Bleu, the last
  EXPECT_EQ(Lire(a.octets).Teinte, TypeTeinteEssai::TE_Bleu);
  for (uint8_t v : {3, 0xFF}) {
    a.octets[teinte] = v;
    EXPECT_THROW(Lire(a.octets), EReadError) << int(v);
  }
  // An enumeration with no described values takes any value of its size.
  a = OctetsExemple();
  a.octets[teinte + 1] = 0xFF;
  a.octets[teinte + 2] = 0xFF;
  EXPECT_EQ(static_cast<uint16_t>(Lire(a.octets).Grande), 0xFFFF);
}

TEST(CodecEnregistrement, TableSerialiserGivesThe32BitSize) {
  // Fields aligned on their size (at most 8), the record on its largest.
  EXPECT_EQ(TCodecEnregistrement<TypeNetEssai>::Taille32, 144);
  // Taille32 depends on the record type alone. The example also happens to serialise to 144 bytes,
  // but that number moves with the contents of Texte, Libelle and Liste.
  TSerialiseurEnregistrementCodec<TypeNetEssai> s;
  EXPECT_EQ(s.Taille(), 144);
  // The caller owns the buffer from here and hands it back to the same serialiser at the end.
  // Being a void*, it has to be cast to the record type to be looked at.
  void* buffer = s.CreerBuffer();
  TMemoryStream flux(OctetsExemple().octets.data(), OctetsExemple().octets.size());
  TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
  s.Lire(&f, buffer);
  EXPECT_EQ(static_cast<TypeNetEssai*>(buffer)->Sous.Libelle, "ok");
  s.Reinitialiser(buffer);
  EXPECT_TRUE(static_cast<TypeNetEssai*>(buffer)->Liste.empty());
  s.LibererBuffer(buffer);
}

// --- the read plan (a binary formatter reading from memory)

namespace {

// One way of reading a record: what it gave, the exception's message (empty
// when none) and where the stream stood after it.
struct Lecture {
  Octs ecrit;  // the record as read, written again
  std::string erreur;
  int64_t position = 0;
};

Lecture LireAvec(const Octs& octets, bool parPlan, bool avecExceptions = true) {
  TMemoryStream flux(octets.data(), octets.size());
  TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
  f.SetAvecExceptions(avecExceptions);
  TypeNetEssai r;
  Lecture l;
  const auto& codec = TCodecEnregistrement<TypeNetEssai>::Instance();
  try {
    if (parPlan) {
      if (!f.MemoireDirecte()) throw Exception("pas de lecture en mémoire");
      codec.LireEnMemoire(f, *f.MemoireDirecte(), r);
    } else {
      codec.Lire(&f, r);
    }
  } catch (const std::exception& e) {
    l.erreur = e.what();
    // Keeps an exception with an empty message apart from no exception at all.
    if (l.erreur.empty()) l.erreur = "(exception sans message)";
  }
  // Done after a failure too, so the fields read before the error are compared as well.
  l.ecrit = Ecrire(r);
  l.position = flux.GetPosition();
  return l;
}

// The plan against the serialiser on the same bytes.
void Comparer(const Octs& octets, const std::string& cas, bool avecExceptions = true) {
  // The ordinary reading is the reference. Only agreement is tested here, so two readings that
  // fail alike also pass.
  const Lecture attendu = LireAvec(octets, false, avecExceptions);
  const Lecture plan = LireAvec(octets, true, avecExceptions);
  EXPECT_EQ(plan.erreur, attendu.erreur) << cas;
  EXPECT_EQ(plan.ecrit, attendu.ecrit) << cas;
  EXPECT_EQ(plan.position, attendu.position) << cas;
}

}  // namespace

TEST(PlanLectureEnregistrement, GivesWhatTheSerialiserGivesOnATableOfCases) {
  ASSERT_TRUE(TCodecEnregistrement<TypeNetEssai>::Instance().Plan().Utilisable());
  const Attendu a = OctetsExemple();
  struct Cas {
    const char* nom;
    std::function<void(Octs&)> changer;
  };
  const size_t teinte = 4;
  // Offsets inside a field follow from its layout: offsetEnsemble + 5 skips the 2 bytes of
  // Ensemble and reaches the last of the 4 of EnsembleLarge, and offsetTexte + 5 skips the length
  // and 0xC3 to break the second byte of the é.
  const Cas cas[] = {
      {"the example", [](Octs&) {}},
      {"set bits outside bounds, a Boolean of 5",
       [&](Octs& o) {
         o[a.offsetEnsemble] = 0xFF;
         o[a.offsetEnsemble + 1] = 0xFF;
         o[a.offsetActif] = 5;
       }},
      {"the wide set's fourth byte", [&](Octs& o) { o[a.offsetEnsemble + 5] = 0xFF; }},
      {"an enumeration beyond its last", [&](Octs& o) { o[teinte] = 3; }},
      {"a text that is not UTF-8", [&](Octs& o) { o[a.offsetTexte + 5] = 0xFF; }},
      {"a short string's length beyond its capacity", [&](Octs& o) { o[a.offsetCourt] = 9; }},
      {"a negative count", [&](Octs& o) { Poser32(o, a.offsetListe, 0xFFFFFFFFu); }},
      {"a count beyond the bytes left", [&](Octs& o) { Poser32(o, a.offsetListe, 13); }},
      {"a huge count", [&](Octs& o) { Poser32(o, a.offsetListe, 0x40000000u); }},
      {"a string longer than the bytes left", [&](Octs& o) { Poser32(o, a.offsetTexte, 1000); }},
      {"a huge string", [&](Octs& o) { Poser32(o, a.offsetTexte, 0x7FFFFFFFu); }},
      {"a negative string length", [&](Octs& o) { Poser32(o, a.offsetTexte, 0xFFFFFFFFu); }},
      {"bytes after the record", [](Octs& o) { o.push_back(0xAB); }},
  };
  for (const Cas& c : cas) {
    Octs o = a.octets;
    c.changer(o);
    Comparer(o, c.nom);
    Comparer(o, std::string(c.nom) + ", without exceptions", false);
  }
}

TEST(PlanLectureEnregistrement, ShortInputGivesTheSerialisersErrorAtEveryLength) {
  const Octs o = OctetsExemple().octets;
  for (size_t n = 0; n < o.size(); ++n) {
    const Octs court(o.begin(), o.begin() + static_cast<std::ptrdiff_t>(n));
    Comparer(court, "length " + std::to_string(n));
    Comparer(court, "length " + std::to_string(n) + ", without exceptions", false);
    // Comparer is satisfied when both readings agree, even on no error; this makes sure that the
    // plan does refuse the shortened bytes.
    EXPECT_FALSE(LireAvec(court, true).erreur.empty()) << n;
  }
}

TEST(PlanLectureEnregistrement, ReadsRecordsOneAfterTheOther) {
  TypeNetEssai deuxieme = Exemple();
  deuxieme.Ident = 77;
  deuxieme.Texte = "deux";
  // The first record leaves two elements in Liste; the empty list here shows whether the second
  // reading into the same record clears them.
  deuxieme.Liste.clear();
  Octs o = OctetsExemple().octets;
  const Octs suite = Ecrire(deuxieme);
  o.insert(o.end(), suite.begin(), suite.end());
  TMemoryStream flux(o.data(), o.size());
  TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
  ASSERT_NE(f.MemoireDirecte(), nullptr);
  const auto& codec = TCodecEnregistrement<TypeNetEssai>::Instance();
  TypeNetEssai r;
  codec.LireEnMemoire(f, *f.MemoireDirecte(), r);
  EXPECT_EQ(Ecrire(r), OctetsExemple().octets);
  EXPECT_EQ(flux.GetPosition(), static_cast<int64_t>(OctetsExemple().octets.size()));
  // The work record of a table is read again without being emptied.
  codec.LireEnMemoire(f, *f.MemoireDirecte(), r);
  EXPECT_EQ(Ecrire(r), suite);
  EXPECT_EQ(flux.GetPosition(), static_cast<int64_t>(o.size()));
}

TEST(PlanLectureEnregistrement, FixedFieldsAreReadAsRunsOfBytes) {
  // Ident..Court: one run; Texte; Fixe: one run; Liste (its own
  // serialiser); Sous.Code; Sous.Libelle; IdentReference.
  const TPlanLectureEnregistrement& plan = TCodecEnregistrement<TypeNetEssai>::Instance().Plan();
  using G = TPlanLectureEnregistrement::TGenreEtape;
  // Neighbouring fields of fixed size merge into one step, and a string or a list cuts the run.
  // The first run thus covers the 110 bytes before Texte, and seven steps are expected in all.
  std::vector<G> genres;
  for (const auto& e : plan.Etapes()) genres.push_back(e.Genre);
  EXPECT_EQ(genres, (std::vector<G>{G::Octets, G::Chaine, G::Octets, G::Champ, G::Octets, G::Chaine, G::Octets}));
  EXPECT_EQ(plan.Etapes()[0].Taille, static_cast<uint32_t>(OctetsExemple().offsetTexte));
}

TEST(PlanLectureEnregistrement, TheRoomsRecordHasAPlan) {
  // The base image's largest table: read through its plan, not field by field.
  EXPECT_TRUE(TCodecEnregistrement<TypeNetRessource>::Instance().Plan().Utilisable());
}

}  // namespace essai_netbase_codec_enregistrement
