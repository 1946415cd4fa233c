/*
 * Checks that the parameters part of a base file is read and written in the right order for each
 * file version. Short scripts are turned into bytes by Contenu(), the file object reads them, and
 * recorder blocks log each read, reset and post-read call in a shared journal that is compared
 * with the expected sequence. Later tests keep the product's own blocks and feed them hand-written
 * older layouts, checking which values are read, kept or reset. The base needs its file version
 * and its blocks before a read starts.
 */
#include <gtest/gtest.h>

#include "core/stream/BinaryFormatter.h"
#include "netbase/ExceptionsNet.h"
#include "netbase/FichierParametresKC.h"
#include "netbase/GestionConversionGrilleHoraire.h"
#include "netbase/NetParametresBaseKC.h"
#include "tests/netbase/BaseNetEssai.h"
#include "tests/netbase/BaseProduitEssai.h"
#include "tests/netbase/ParametresKCEssai.h"
#include "tests/netbase/SqueletteEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_netbase_fichier_parametres_kc {

using namespace kc;
using essai_squelette::TOctets;

namespace {

using TJournal = std::vector<std::string>;

// Records its resets.
class TParametresEnregistreurs : public TParametresBase {
 public:
  // Keeps a reference to the journal, so the journal has to outlive this object.
  TParametresEnregistreurs(TJournal& journal, std::string tag) : FJournal(journal), FTag(std::move(tag)) {}
  // The "!" suffix marks a reset in the journal, as distinct from a read, which logs the bare tag.
  void InitialiserParametres() override { FJournal.push_back(FTag + "!"); }

 private:
  TJournal& FJournal;
  std::string FTag;
};

// A block whose content is its tag and one Int32 (its number); its older
// layouts hold the number alone, negated. Each read goes to the journal.
class TBlocEnregistreur : public TNetParametresBase,
                          public ILectureAncienneParametres,
                          public IApresLectureParametres {
 public:
  TBlocEnregistreur(TNetBaseTrans* base, const std::string& tag, TParametresBase* p, TJournal& journal, int32_t numero)
      : TNetParametresBase(base, tag, p), FJournal(journal), FNumero(numero) {}
  // The base class consumes and checks the name, then the number confirms that the stream is still
  // aligned. The journal is written last, so a block that fails to read leaves no entry.
  void Lire(IFormatter* f) override {
    TNetParametresBase::Lire(f);
    int32_t n = 0;
    // A negative return from LireInteger means that nothing usable was read; it is treated like a
    // wrong number.
    if (f->LireInteger(n) < 0 || n != FNumero) throw EExceptionLectureFichier("décalage " + Nom());
    FJournal.push_back(Nom());
  }
  void Ecrire(IFormatter* f) override {
    TNetParametresBase::Ecrire(f);
    f->EcrireInteger(FNumero);
  }
  // An older block carries no name, so the negated number is its sole identity: PRMEXPICAL has
  // number 3 and expects -3. Reading a current block here, or the reverse, therefore fails at
  // once.
  void LireAncien(IFormatter* f, const TypeVersion&, TypeDispositionAncienneParametres d) override {
    int32_t n = 0;
    if (f->LireInteger(n) < 0 || n != -FNumero) throw EExceptionLectureFichier("décalage ancien " + Nom());
    // The suffix records which layout the file object asked for, so the tests can tell the layout
    // before 11 from the one before 12.
    FJournal.push_back(Nom() + (d == TypeDispositionAncienneParametres::Avant11 ? "~11" : "~12"));
  }
  // "+" marks the work done after the read, which can appear even when the block itself was not
  // read.
  void ApresLectureParametres() override { FJournal.push_back(Nom() + "+"); }

 private:
  TJournal& FJournal;
  int32_t FNumero;
};

// The position in this list gives each block its number, and it is also the registration order. It
// differs from the order in the file, so a reader that simply followed registration would fail the
// tests.
const std::vector<std::string> kTags = {"PRMARCHV", "CFG",     "PRMEXPICAL", "PRMEXPCARNELIS", "PRMEXPSQL",
                                        "PRMEXPTXT", "PRMIMPSQL", "PRMIMPTXT", "INDISPO",  "ModifTraduction",
                                        "Notation", "PROPRIETES", "PRMSAUV",  "PRMSAUVMONO", "STPR",
                                        "TPS",      "LIBH",      "DP",         "LIBS",      "SIT"};

// Counts from 1, because 0 would equal its own negation and the two layouts could not be told
// apart. PRMARCHV gives 1 and SIT gives 20; an unknown tag would give 21.
int32_t Numero(const std::string& tag) {
  return static_cast<int32_t>(std::find(kTags.begin(), kTags.end(), tag) - kTags.begin()) + 1;
}

struct TBaseBlocs {
  explicit TBaseBlocs(const TypeVersion& version) {
    // The version is set before any read because it decides which steps the file object goes
    // through.
    b.Net->SetVersionFichier(version, true);
    for (const std::string& tag : kTags) {
      // The parameters stay owned by this vector while the block, handed to the base, holds a
      // plain pointer to them.
      Parametres.emplace_back(Nouveau<TParametresEnregistreurs>(Journal, tag));
      b.Net->ParametresBase().AjouterNetParametresBase(TPossede<TNetParametresBase>(
          Nouveau<TBlocEnregistreur>(b.Net.get(), tag, Parametres.back().get(), Journal, Numero(tag))));
    }
    Fichier.reset(Nouveau<TNetFichierParametresKC>(b.Net.get()));
    // The file version is compared with this one, and a later file is refused.
    Fichier->SetVersionApplication(TypeVersion{12, 0, 5});
  }
  // Destroys the net base while the parameters and the file object still exist, since a block
  // clears its links in its parameters when it goes.
  ~TBaseBlocs() { b.Net.reset(); }

  // Reads the bytes as a PARAM content; answers whether all were taken.
  bool Lire(const std::vector<uint8_t>& octets) {
    TMemoryStream flux(octets.data(), octets.size());
    TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
    Intf<IResultat> e;
    Fichier->LireParametresBase(f.get(), e);
    return flux.GetPosition() == flux.GetSize();
  }

  // Declared first so that it is destroyed last: the recorders below keep a reference to it.
  TJournal Journal;
  std::vector<TPossede<TParametresEnregistreurs>> Parametres;
  essai_net::TBaseNetEssai b;
  TPossede<TNetFichierParametresKC> Fichier;
};

// The bytes of a PARAM content, written from a script: "TAG" a current
// block, "~TAG" an older one, "C" the canary, "S" a string, "R<n>" n raw
// bytes, "ETAB" the establishment header block.
std::vector<uint8_t> Contenu(const std::vector<std::string>& script) {
  TOctets o;
  for (const std::string& s : script) {
    // "C" and "S" are matched as whole strings, so tags such as CFG, STPR and SIT still reach the
    // last branch. "R" can be matched by its first letter because no tag in kTags begins with it.
    if (s == "C") {
      // Written little-endian, this gives the bytes AB CD EF FF that the canary check expects.
      o.N<uint32_t>(0xFFEFCDAB);
    } else if (s == "S") {
      o.Chaine("ancien");
    } else if (s[0] == 'R') {
      // "R24" gives 24 bytes of 0x5A, standing for a stretch the reader has to skip by its exact
      // length.
      o.Brut(std::vector<uint8_t>(std::stoul(s.substr(1)), 0x5A));
    } else if (s == "ETAB") {
      o.Chaine("ETAB").N<uint32_t>(3).Brut({1, 2, 3}).N<uint8_t>(1).N<uint32_t>(100).N<uint32_t>(200);
      o.N<uint8_t>(1).N<uint8_t>(0).N<uint8_t>(1).N<uint8_t>(0).N<uint32_t>(0x0102);
      // The values vary with i so that the five entries differ: entry 2 holds "Ligne 2", 0,
      // "Police 2", 12, 2 and 2000.
      for (int i = 1; i <= 5; ++i)
        o.Chaine("Ligne " + std::to_string(i)).N<uint8_t>(i % 2).Chaine("Police " + std::to_string(i))
            .N<uint16_t>(static_cast<uint16_t>(10 + i)).N<uint16_t>(static_cast<uint16_t>(i)).N<int32_t>(i * 1000);
    } else if (s[0] == '~') {
      // The number alone, without its tag, as LireAncien of the recorder expects.
      o.N<int32_t>(-Numero(s.substr(1)));
    } else {
      o.Chaine(s).N<int32_t>(Numero(s));
    }
  }
  return o.V;
}

// One file version with the script of its content and the journal that reading it must produce.
struct CasVersion {
  const char* Nom;
  TypeVersion Version;
  std::vector<std::string> Script;
  TJournal Attendu;
};

// The run of automatic blocks in files before version 11: eight older blocks in an order of their
// own, with a string in front and a canary after each of the first three.
const std::vector<std::string> kAncienneDisposition = {
    "S", "~PRMEXPCARNELIS", "C", "~PRMSAUV", "C", "~PRMARCHV", "C", "~PRMEXPTXT", "~PRMIMPTXT",
    "~PRMEXPICAL", "~PRMSAUVMONO", "~PRMEXPSQL"};
// The same eight blocks as the recorders log them. The string and the canaries leave no trace in
// the journal.
const TJournal kAncienneDispositionLue = {"PRMEXPCARNELIS~11", "PRMSAUV~11",     "PRMARCHV~11", "PRMEXPTXT~11",
                                          "PRMIMPTXT~11",      "PRMEXPICAL~11", "PRMSAUVMONO~11", "PRMEXPSQL~11"};

// Takes the left operand by value and appends to that copy, so the shared constants are not
// altered when a case is assembled from pieces.
template <class T>
std::vector<T> operator+(std::vector<T> a, const std::vector<T>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(FichierParametresKC, LitChaqueVersionSelonSesEtapes) {
  const std::vector<CasVersion> cas = {
      {"12.0.5.1", {12, 0, 5, 1},
       {"TPS", "DP", "LIBH", "LIBS", "SIT", "STPR", "CFG", "PRMARCHV", "PRMSAUV", "PRMSAUVMONO", "PRMEXPICAL",
        "PRMEXPCARNELIS", "PRMEXPSQL", "PRMEXPTXT", "PRMIMPTXT", "PRMIMPSQL", "C", "ModifTraduction", "INDISPO",
        "PROPRIETES", "Notation"},
       {"TPS", "DP", "LIBH", "LIBS", "SIT", "STPR", "CFG", "PRMARCHV", "PRMSAUV", "PRMSAUVMONO", "PRMEXPICAL",
        "PRMEXPCARNELIS", "PRMEXPSQL", "PRMEXPTXT", "PRMIMPTXT", "PRMIMPSQL", "ModifTraduction", "INDISPO",
        "INDISPO+", "PROPRIETES", "Notation"}},
      {"11.0.1.0", {11, 0, 1, 0},
       {"TPS", "DP", "LIBH", "LIBS", "SIT", "STPR", "CFG", "PRMARCHV", "PRMSAUV", "PRMSAUVMONO", "~PRMEXPICAL",
        "PRMEXPCARNELIS", "PRMEXPSQL", "PRMEXPTXT", "PRMIMPTXT", "PRMIMPSQL", "C", "ModifTraduction", "INDISPO",
        "PROPRIETES", "Notation"},
       {"TPS", "DP", "LIBH", "LIBS", "SIT", "STPR", "CFG", "PRMARCHV", "PRMSAUV", "PRMSAUVMONO", "PRMEXPICAL~12",
        "PRMEXPCARNELIS", "PRMEXPSQL", "PRMEXPTXT", "PRMIMPTXT", "PRMIMPSQL", "ModifTraduction", "INDISPO",
        "INDISPO+", "PROPRIETES", "Notation"}},
      {"11.0.0.3", {11, 0, 0, 3},
       {"TPS", "DP", "LIBH", "LIBS", "SIT", "STPR", "CFG", "PRMARCHV", "PRMSAUV", "PRMSAUVMONO", "~PRMEXPICAL",
        "PRMEXPCARNELIS", "PRMEXPSQL", "PRMEXPTXT", "PRMIMPTXT", "C", "ModifTraduction", "INDISPO", "PROPRIETES",
        "Notation"},
       {"TPS", "DP", "LIBH", "LIBS", "SIT", "STPR", "CFG", "PRMARCHV", "PRMSAUV", "PRMSAUVMONO", "PRMEXPICAL~12",
        "PRMEXPCARNELIS", "PRMEXPSQL", "PRMEXPTXT", "PRMIMPTXT", "PRMIMPSQL!", "ModifTraduction", "INDISPO",
        "INDISPO+", "PROPRIETES", "Notation"}},
      {"10.0.0.2", {10, 0, 0, 2},
       std::vector<std::string>{"R24", "TPS", "DP", "LIBH", "SIT", "STPR", "CFG"} + kAncienneDisposition +
           std::vector<std::string>{"C", "ETAB", "ModifTraduction", "INDISPO", "PROPRIETES", "R8"},
       TJournal{"TPS", "DP", "LIBH", "LIBS!", "SIT", "STPR", "CFG"} + kAncienneDispositionLue +
           TJournal{"PRMIMPSQL!", "ModifTraduction", "INDISPO", "INDISPO+", "PROPRIETES"}},
      {"9.2.0.0", {9, 2, 0, 0},
       std::vector<std::string>{"R24", "TPS", "DP", "LIBH", "SIT", "STPR", "CFG"} + kAncienneDisposition +
           std::vector<std::string>{"C", "ETAB", "ModifTraduction", "R8"},
       TJournal{"TPS", "DP", "LIBH", "LIBS!", "SIT", "STPR", "CFG"} + kAncienneDispositionLue +
           TJournal{"PRMIMPSQL!", "ModifTraduction", "INDISPO+"}},
      {"8.1.0.0", {8, 1, 0, 0},
       std::vector<std::string>{"R24", "TPS", "DP", "LIBH", "SIT", "STPR", "CFG"} + kAncienneDisposition +
           std::vector<std::string>{"C", "R20", "C", "ETAB", "R8"},
       TJournal{"TPS", "DP", "LIBH", "LIBS!", "SIT", "STPR", "CFG"} + kAncienneDispositionLue +
           TJournal{"PRMIMPSQL!", "INDISPO+"}},
  };
  for (const CasVersion& c : cas) {
    SCOPED_TRACE(c.Nom);
    // A fresh base for each case, since the journal accumulates and the version belongs to the
    // base.
    TBaseBlocs base(c.Version);
    // True requires the last byte to be consumed, which also checks the length of the skipped
    // stretches at the end.
    EXPECT_TRUE(base.Lire(Contenu(c.Script)));
    EXPECT_EQ(base.Journal, c.Attendu);
    // The reading state has to be left once the read is over.
    EXPECT_FALSE(base.b.Net->EstEnEtat(ENB_LectureParametres));
  }
}

TEST(FichierParametresKC, EcritLesVingtEtUnElementsDansLOrdre) {
  TBaseBlocs base(TypeVersion{12, 0, 5, 0});
  TMemoryStream flux;
  TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
  Intf<IResultat> e;
  base.Fichier->EcrireParametresBase(f.get(), e);
  // Twenty blocks plus one canary make the 21 elements. The order is the one the reader expects
  // for a current file.
  const std::vector<std::string> ordre = {"TPS", "DP", "LIBH", "LIBS", "SIT", "STPR", "CFG", "PRMARCHV", "PRMSAUV",
                                          "PRMSAUVMONO", "PRMEXPICAL", "PRMEXPCARNELIS", "PRMEXPSQL", "PRMEXPTXT",
                                          "PRMIMPTXT", "PRMIMPSQL", "C", "ModifTraduction", "INDISPO", "PROPRIETES",
                                          "Notation"};
  // The same script helper feeds the reading tests, so this equality ties what is written to what
  // can be read back.
  const std::vector<uint8_t> attendu = Contenu(ordre);
  EXPECT_EQ(std::string(flux.Octets()), std::string(attendu.begin(), attendu.end()));
}

TEST(FichierParametresKC, UneVersionUlterieureEstRefuseeAvantTouteLecture) {
  struct Cas {
    TypeVersion Fichier;
    bool Refuse;
    bool DeuxPremiersEgaux;
  };
  const std::vector<uint8_t> octets = Contenu({"TPS"});
  for (const Cas& c : {Cas{{12, 1, 0, 0}, true, false}, Cas{{12, 0, 6, 0}, true, true}, Cas{{13, 0, 0, 0}, true, false},
                       Cas{{12, 0, 5, 7}, false, false}}) {
    SCOPED_TRACE(c.Fichier.EnChaine());
    TBaseBlocs base(c.Fichier);
    if (!c.Refuse) {
      // Accepted: the read goes on (and stops on the missing blocks).
      EXPECT_THROW(base.Lire(octets), Exception);
      // The journal shows that reading really began: TPS was taken, and the failure came at the
      // next block.
      EXPECT_EQ(base.Journal, TJournal{"TPS"});
      continue;
    }
    try {
      base.Lire(octets);
      // ADD_FAILURE does not leave the function, so the remaining cases still run; FAIL would end
      // the test here.
      ADD_FAILURE() << "accepted";
    } catch (const EExceptionAbandonLectureVersionUlterieure& e) {
      EXPECT_EQ(e.FVersionLue, c.Fichier);
      EXPECT_EQ(e.FCommandeMAJ, c.DeuxPremiersEgaux);
    }
    // An empty journal proves that the refusal came before any block was read or reset.
    EXPECT_TRUE(base.Journal.empty());
  }
}

TEST(FichierParametresKC, UnDecalageEstSignale) {
  struct Cas {
    const char* Nom;
    std::vector<std::string> Script;
    const char* Message;
  };
  // The sixteen blocks that precede the canary in a current file.
  const std::vector<std::string> debut = {"TPS", "DP", "LIBH", "LIBS", "SIT", "STPR", "CFG", "PRMARCHV", "PRMSAUV",
                                          "PRMSAUVMONO", "PRMEXPICAL", "PRMEXPCARNELIS", "PRMEXPSQL", "PRMEXPTXT",
                                          "PRMIMPTXT", "PRMIMPSQL"};
  // In the first case the string begins with its length, 6, where the canary should be. In the
  // second, DP comes where TPS is expected, so the name check fails on the first block.
  const std::vector<Cas> cas = {
      {"canari faux", debut + std::vector<std::string>{"S"}, "Canary non vérifié (décalage ?)"},
      {"bloc à la place d'un autre", {"DP"}, "Nom de paramètres de base incorrect (décalage ?)"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TBaseBlocs base(TypeVersion{12, 0, 5, 0});
    try {
      base.Lire(Contenu(c.Script));
      ADD_FAILURE() << "accepted";
    } catch (const EExceptionLectureFichier& e) {
      EXPECT_EQ(std::string(e.what()), c.Message);
    }
    // The reading state must be left when the read throws too, otherwise the base would stay
    // marked as reading.
    EXPECT_FALSE(base.b.Net->EstEnEtat(ENB_LectureParametres));
  }
}

// A product base of an older version whose grid, configuration, notation,
// translation and property blocks are recorders (their older layouts are
// tested with the blocks); the automatic blocks and the default
// unavailabilities are the product's own, as the base registered them.
struct TBaseProduitAncienne {
  explicit TBaseProduitAncienne(const TypeVersion& version,
                                const std::vector<std::string>& enregistreurs = {"TPS", "DP", "LIBH", "LIBS", "SIT",
                                                                                 "STPR", "CFG", "ModifTraduction",
                                                                                 "PROPRIETES", "Notation"})
      : b(version) {
    // The product base already has blocks under these tags; a recorder added under the same tag is
    // the one the reader then uses, as the journals below show.
    for (const std::string& tag : enregistreurs) {
      Parametres.emplace_back(Nouveau<TParametresEnregistreurs>(Journal, tag));
      b.Net->ParametresBase().AjouterNetParametresBase(TPossede<TNetParametresBase>(
          Nouveau<TBlocEnregistreur>(b.Net.get(), tag, Parametres.back().get(), Journal, Numero(tag))));
    }
  }
  // Reads the bytes as a PARAM content through the base's file object;
  // answers whether all were taken.
  bool Lire(const std::vector<uint8_t>& octets) {
    // ASSERT macros need a function returning void, so the failure is reported with EXPECT and the
    // null pointer is then handled by an explicit return.
    auto* fichier = dynamic_cast<TNetFichierParametresKC*>(b.Net->Fichier());
    EXPECT_NE(fichier, nullptr);
    if (!fichier) return false;
    TMemoryStream flux(octets.data(), octets.size());
    TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
    Intf<IResultat> e;
    fichier->LireParametresBase(f.get(), e);
    return flux.GetPosition() == flux.GetSize();
  }
  TBaseXiKC& Racine() { return *b.Xi; }
  TNetParametresBase& Bloc(const char* tag) { return *b.Net->ParametresBase().GetParametre(tag); }

  TJournal Journal;
  std::vector<TPossede<TParametresEnregistreurs>> Parametres;
  essai_produit::TBaseProduitEssai b;
};

// Appends in place and returns the left operand, so that blocks and script pieces can be chained
// in file order.
std::vector<uint8_t>& operator<<(std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The default unavailabilities of a product base, written by its block:
// unsorted, with a duplicate.
std::vector<uint8_t> IndisposNonTriees() {
  essai_produit::TBaseProduitEssai source;
  // The block writes {7, 3, 7, 1} as it stands. Sorting and removing duplicates is left to the
  // work after a read, which must give {1, 3, 7}.
  source.Xi->ParametresIndispoParDefaut()->SetIndispoParDefautProfesseur(TTableauIntegerPartage({7, 3, 7, 1}));
  return essai_parametres::Ecrire(*source.Net->ParametresBase().GetParametre("INDISPO"));
}

TEST(FichierParametresKC, UneBaseDAvant11LitLesAnciennesDispositionsDesBlocsDuProduit) {
  using essai_parametres::TOctets;
  TBaseProduitAncienne a(TypeVersion{10, 0, 0, 0});
  TBaseXiKC& r = a.Racine();
  // These two values are planted before the read to separate two outcomes. The older backup block
  // has no counter, so 8 must be kept; the SQL imports are absent from the file and must be reset,
  // so "avant" must disappear.
  r.ParametresSauvegarde()->SetCompteurDerniereSauvegarde(8);
  r.ParametresImportSQL()->SetNomFormat(static_cast<TypeImportAsciiAutomatique>(0), "avant");
  TOctets sauv, arch, mono, sql, car, ical, txt, imp;
  // The blanks around the path are deliberate, as the reader has to trim them. The frequency is
  // stored in an older form: 3 here must come out as 24, and 2 in the single-user block as 6.
  sauv.Booleen(true).Entier(3).Chaine("  D:\\sauv\t").Reel(46000.5);
  arch.Booleen(true).Reel(0.5).Entier(7).Chaine(" F:\\arch ").Reel(46002.0).Booleen(true);
  mono.Booleen(true).Chaine(" E:\\mono ").Entier(2).Reel(46001.0);
  sql.Chaine("C:\\sql").Booleen(true).Octet(FE_HeureFixe).Reel(0.25).Entier(5).Octet(1).Chaine("base.sql").Octet(TEF_ANSI);
  car.Chaine("C:\\notes").Booleen(true).Octet(FE_IntervalleRegulier).Reel(0.75).Entier(3).Octet(GGEP_Suppression);
  // The mask holds the kinds present in the older layout: bits 0 to 4 and 6 to 11, so eleven of
  // the nineteen kinds are written. Each name contains its kind's number, so a shift shows up, as
  // with "N9" for PersonnelImp.
  for (int k = 0; k < 19; ++k)
    if (0x0FDFu & (1u << k))
      ical.Chaine("R").Chaine("N" + std::to_string(k)).Chaine(".ics").Booleen(true).Octet(FE_Enregistrement)
          .Reel(0.5).Entier(k).Booleen(true).Booleen(false);
  // Sixteen exports, 0 to 15, without a count in front. The last one, "T15", is checked below
  // because it comes out right only if the earlier ones were read at their proper length.
  for (int k = 0; k <= 15; ++k)
    txt.Chaine("F").Chaine("R").Chaine("T" + std::to_string(k)).Chaine(".txt").Booleen(false).Octet(FE_Fermeture)
        .Reel(0).Entier(1);
  // Seventeen imports, 0 to 16, without a count either; "I16" is checked for the same reason.
  for (int k = 0; k <= 16; ++k)
    imp.Chaine("F").Chaine("I" + std::to_string(k)).Booleen(true).Octet(FE_HeureFixe).Reel(0.1).Entier(2);
  std::vector<uint8_t> octets = Contenu({"R24", "TPS", "DP", "LIBH", "SIT", "STPR", "CFG", "S"});
  // Must follow the order of kAncienneDisposition, since older blocks carry no name that would
  // reveal a swap. The two "R4" at the end amount to the 8 trailing bytes of that version.
  octets << car.o << Contenu({"C"}) << sauv.o << Contenu({"C"}) << arch.o << Contenu({"C"}) << txt.o << imp.o
         << ical.o << mono.o << sql.o << Contenu({"C", "ETAB", "ModifTraduction"}) << IndisposNonTriees()
         << Contenu({"PROPRIETES", "R4", "R4"});
  EXPECT_TRUE(a.Lire(octets));
  // Lists the recorders alone. The automatic blocks and INDISPO are the product's own here and do
  // not write to the journal, so their values are checked one by one below.
  EXPECT_EQ(a.Journal, (TJournal{"TPS", "DP", "LIBH", "LIBS!", "SIT", "STPR", "CFG", "ModifTraduction", "PROPRIETES"}));
  // Each automatic block went through its older reader.
  EXPECT_EQ(r.ParametresExportCarnelis()->GetGestionGroupe(), GGEP_Suppression);
  EXPECT_EQ(r.ParametresSauvegarde()->GetRepertoireSauvegarde(), "D:\\sauv");
  EXPECT_EQ(r.ParametresSauvegarde()->GetFrequenceSauvegarde(), 24);
  EXPECT_EQ(r.ParametresSauvegarde()->GetCompteurDerniereSauvegarde(), 8);
  EXPECT_EQ(r.ParametresArchivage()->GetNombreArchivesMax(), 7);
  EXPECT_EQ(r.ParametresExportTexte()->GetNomFichier(static_cast<TypeExportAsciiAutomatique>(15)), "T15");
  EXPECT_EQ(r.ParametresImportTexte()->GetRepertoire(static_cast<TypeImportAsciiAutomatique>(16)), "I16");
  EXPECT_EQ(r.ParametresExportICAL()->GetNomFichier(PersonnelImp), "N9");
  EXPECT_EQ(r.ParametresSauvegardeMonoposte()->GetFrequenceSauvegarde(), 6);
  EXPECT_EQ(r.ParametresExportSQL()->GetNomFichier(), "base.sql");
  EXPECT_EQ(r.ParametresExportSQL()->GetEncodage(), TEF_ANSI);
  // The SQL imports did not exist: back to their defaults.
  EXPECT_NE(r.ParametresImportSQL()->GetNomFormat(static_cast<TypeImportAsciiAutomatique>(0)), "avant");
  // The default unavailabilities' work after the read: sorted, no duplicate.
  EXPECT_EQ(r.ParametresIndispoParDefaut()->GetIndispoParDefautProfesseur().Valeurs(), (std::vector<int32_t>{1, 3, 7}));
}

TEST(FichierParametresKC, UneBaseDAvant12LitLExportCalendrierDeDixSeptGenres) {
  using essai_parametres::TOctets;
  // The blocks of the current layout, written by a base of the program.
  std::vector<uint8_t> courants[2];
  {
    essai_produit::TBaseProduitEssai source;
    TBaseXiKC& s = *source.Xi;
    s.ParametresSauvegarde()->SetCompteurDerniereSauvegarde(5);
    s.ParametresExportSQL()->SetEncodage(TEF_ANSI);
    s.ParametresExportTexte()->SetNomFichier(static_cast<TypeExportAsciiAutomatique>(0), "T11");
    s.ParametresImportSQL()->SetNomFormat(static_cast<TypeImportAsciiAutomatique>(0), "F11");
    // The current blocks are kept in two groups because the calendar export, still in its older
    // layout, has to be inserted between PRMSAUVMONO and PRMEXPCARNELIS.
    for (const char* tag : {"PRMARCHV", "PRMSAUV", "PRMSAUVMONO"})
      courants[0] << essai_parametres::Ecrire(*source.Net->ParametresBase().GetParametre(tag));
    for (const char* tag : {"PRMEXPCARNELIS", "PRMEXPSQL", "PRMEXPTXT", "PRMIMPTXT", "PRMIMPSQL"})
      courants[1] << essai_parametres::Ecrire(*source.Net->ParametresBase().GetParametre(tag));
  }
  const TOctets ical = essai_parametres::ExportCalendrierDixSeptGenres("PRMEXPICAL");
  // At 11.5 the calendar export is the one automatic block to differ from the current layout, and
  // PRMIMPSQL is present in the file.
  TBaseProduitAncienne a(TypeVersion{11, 5, 0, 0});
  TBaseXiKC& r = a.Racine();
  // The seventeen-kind layout does not hold this kind, so the value planted here must survive the
  // read, while MatiereImp takes "R16" from the file.
  r.ParametresExportICAL()->SetRepertoire(PartitionImp, "avant");
  std::vector<uint8_t> octets = Contenu({"TPS", "DP", "LIBH", "LIBS", "SIT", "STPR", "CFG"});
  octets << courants[0] << ical.o << courants[1] << Contenu({"C", "ModifTraduction"}) << IndisposNonTriees()
         << Contenu({"PROPRIETES", "Notation"});
  EXPECT_TRUE(a.Lire(octets));
  EXPECT_EQ(a.Journal, (TJournal{"TPS", "DP", "LIBH", "LIBS", "SIT", "STPR", "CFG", "ModifTraduction", "PROPRIETES",
                                 "Notation"}));
  EXPECT_EQ(r.ParametresExportICAL()->GetRepertoire(MatiereImp), "R16");
  EXPECT_TRUE(r.ParametresExportICAL()->GetActif(MatiereImp));
  EXPECT_EQ(r.ParametresExportICAL()->GetRepertoire(PartitionImp), "avant");
  EXPECT_EQ(r.ParametresSauvegarde()->GetCompteurDerniereSauvegarde(), 5);
  EXPECT_EQ(r.ParametresExportSQL()->GetEncodage(), TEF_ANSI);
  EXPECT_EQ(r.ParametresExportTexte()->GetNomFichier(static_cast<TypeExportAsciiAutomatique>(0)), "T11");
  EXPECT_EQ(r.ParametresImportSQL()->GetNomFormat(static_cast<TypeImportAsciiAutomatique>(0)), "F11");
  EXPECT_EQ(r.ParametresIndispoParDefaut()->GetIndispoParDefautProfesseur().Valeurs(), (std::vector<int32_t>{1, 3, 7}));
}

// With a time-grid conversion manager, right after "TPS" and "DP": the grid
// read becomes the old grid, the chosen grid the base's, and the half-board
// places follow the new places per hour.
TEST(FichierParametresKC, LaConversionDeGrilleSuitLeTempsEtLaDemiPension) {
  std::vector<uint8_t> octets;
  {
    // 20 places a day over 10 hours: 2 places an hour.
    essai_produit::TBaseProduitEssai source;
    // The positions set below are counted in these places, so they mean something else as soon as
    // the number of places per hour changes.
    source.Xi->ParametresTemps()->SetPlacesParJour(20);
    source.Xi->ParametresTemps()->SetHeuresParJour(10);
    TParametresDemiPension* dp = source.Xi->ParametresDemiPension();
    dp->SetDebut(8);
    dp->SetFin(12);
    dp->SetDuree(2);
    dp->SetPlaceDemiJournee(10);
    for (const char* tag : {"TPS", "DP"})
      octets << essai_parametres::Ecrire(*source.Net->ParametresBase().GetParametre(tag));
  }
  octets << Contenu({"LIBH", "LIBS", "SIT", "STPR", "CFG", "PRMARCHV", "PRMSAUV", "PRMSAUVMONO", "PRMEXPICAL",
                     "PRMEXPCARNELIS", "PRMEXPSQL", "PRMEXPTXT", "PRMIMPTXT", "PRMIMPSQL", "C", "ModifTraduction",
                     "INDISPO", "PROPRIETES", "Notation"});
  std::vector<std::string> enregistreurs;
  // Leaves TPS and DP to the product's own blocks, because the recorders hold no grid to convert.
  // The other eighteen are recorders.
  for (const std::string& tag : kTags)
    if (tag != "TPS" && tag != "DP") enregistreurs.push_back(tag);
  // The same bytes are read with and without the manager, so the plain read serves as the
  // reference for the converted one.
  for (bool avecConversion : {false, true}) {
    TBaseProduitAncienne a(TypeVersion{12, 0, 0, 0}, enregistreurs);
    TGestionConversionGrilleHoraire* conversion = nullptr;
    // The base takes ownership of the manager and the test keeps a plain pointer. The day set 62
    // has bits 1 to 5 on, one for each day from Monday to Friday.
    if (avecConversion)
      // 40 places a day over 10 hours, Monday to Friday: 4 places an hour.
      conversion = a.b.Xi->AjouterObjetParClasse(std::make_unique<TGestionConversionGrilleHoraire>(
          nullptr, a.b.Xi.get(), 40, 10, TJourKC::CardinalEnEnsembleJoursKC(62)));
    EXPECT_TRUE(a.Lire(octets)) << avecConversion;
    TParametresTemps* t = a.b.Xi->ParametresTemps();
    TParametresDemiPension* dp = a.b.Xi->ParametresDemiPension();
    // Going from 2 to 4 places an hour doubles every position and length: start 8 becomes 16, end
    // 12 becomes 24, duration 2 becomes 4 and the half-day place 10 becomes 20. The hours per day
    // stay at 10.
    const int32_t facteur = avecConversion ? 2 : 1;
    EXPECT_EQ(t->GetPlacesParJour(), 20 * facteur);
    EXPECT_EQ(t->GetHeuresParJour(), 10);
    EXPECT_EQ(dp->GetDebut(), 8 * facteur);
    EXPECT_EQ(dp->GetFin(), 12 * facteur);
    EXPECT_EQ(dp->GetDuree(), 2 * facteur);
    EXPECT_EQ(dp->GetPlaceDemiJournee(), 10 * facteur);
    if (conversion) {
      // The grid found in the file is kept in the manager as the one to convert from: 20 places a
      // day over 10 hours give 2 an hour.
      EXPECT_EQ(conversion->FPlacesParJourAConvertir, 20);
      EXPECT_EQ(conversion->FPlacesParHeureAConvertir, 2);
    }
  }
}

// A block without an older layout cannot be asked for one: the file is
// refused with the block's name.
TEST(FichierParametresKC, UnBlocSansAncienneDispositionRefuseDeLaLire) {
  essai_produit::TBaseProduitEssai b(TypeVersion{10, 0, 0, 0});
  // PRMARCHV does have a layout from before 11, read in an earlier test, but none for Avant12, so
  // the refusal depends on the layout requested and not just on the block.
  for (const char* tag : {"PRMIMPSQL", "PRMARCHV"}) {
    auto* ancien = dynamic_cast<ILectureAncienneParametres*>(b.Net->ParametresBase().GetParametre(tag));
    // The interface is present even on a block that will refuse, so a successful cast does not
    // tell whether the layout can be read.
    ASSERT_NE(ancien, nullptr) << tag;
    // The stream is empty, so the exact message checked below shows that the block declines the
    // layout itself, not that it ran out of data.
    const std::vector<uint8_t> vide;
    TMemoryStream flux(vide.data(), vide.size());
    TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
    try {
      ancien->LireAncien(&f, TypeVersion{10, 0, 0, 0}, TypeDispositionAncienneParametres::Avant12);
      ADD_FAILURE() << tag;
    } catch (const EExceptionLectureFichier& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Le bloc de paramètres ") + tag + " ne lit pas son ancien format");
    }
  }
}

}  // namespace

}  // namespace essai_netbase_fichier_parametres_kc
