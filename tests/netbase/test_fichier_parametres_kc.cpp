#include <gtest/gtest.h>

#include "core/stream/BinaryFormatter.h"
#include "netbase/ExceptionsNet.h"
#include "netbase/FichierParametresKC.h"
#include "netbase/NetParametresBaseKC.h"
#include "tests/netbase/BaseNetEssai.h"
#include "tests/netbase/SqueletteEssai.h"

using namespace kc;
using essai_squelette::TOctets;

namespace {

using TJournal = std::vector<std::string>;

// Records its resets.
class TParametresEnregistreurs : public TParametresBase {
 public:
  TParametresEnregistreurs(TJournal& journal, std::string tag) : FJournal(journal), FTag(std::move(tag)) {}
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
  void Lire(IFormatter* f) override {
    TNetParametresBase::Lire(f);
    int32_t n = 0;
    if (f->LireInteger(n) < 0 || n != FNumero) throw EExceptionLectureFichier("décalage " + Nom());
    FJournal.push_back(Nom());
  }
  void Ecrire(IFormatter* f) override {
    TNetParametresBase::Ecrire(f);
    f->EcrireInteger(FNumero);
  }
  void LireAncien(IFormatter* f, const TypeVersion&, TypeDispositionAncienneParametres d) override {
    int32_t n = 0;
    if (f->LireInteger(n) < 0 || n != -FNumero) throw EExceptionLectureFichier("décalage ancien " + Nom());
    FJournal.push_back(Nom() + (d == TypeDispositionAncienneParametres::Avant11 ? "~11" : "~12"));
  }
  void ApresLectureParametres() override { FJournal.push_back(Nom() + "+"); }

 private:
  TJournal& FJournal;
  int32_t FNumero;
};

const std::vector<std::string> kTags = {"PRMARCHV", "CFG",     "PRMEXPICAL", "PRMEXPCARNELIS", "PRMEXPSQL",
                                        "PRMEXPTXT", "PRMIMPSQL", "PRMIMPTXT", "INDISPO",  "ModifTraduction",
                                        "Notation", "PROPRIETES", "PRMSAUV",  "PRMSAUVMONO", "STPR",
                                        "TPS",      "LIBH",      "DP",         "LIBS",      "SIT"};

int32_t Numero(const std::string& tag) {
  return static_cast<int32_t>(std::find(kTags.begin(), kTags.end(), tag) - kTags.begin()) + 1;
}

struct TBaseBlocs {
  explicit TBaseBlocs(const TypeVersion& version) {
    b.Net->SetVersionFichier(version, true);
    for (const std::string& tag : kTags) {
      Parametres.emplace_back(Nouveau<TParametresEnregistreurs>(Journal, tag));
      b.Net->ParametresBase().AjouterNetParametresBase(TPossede<TNetParametresBase>(
          Nouveau<TBlocEnregistreur>(b.Net.get(), tag, Parametres.back().get(), Journal, Numero(tag))));
    }
    Fichier.reset(Nouveau<TNetFichierParametresKC>(b.Net.get()));
    Fichier->SetVersionApplication(TypeVersion{12, 0, 5});
  }
  ~TBaseBlocs() { b.Net.reset(); }

  // Reads the bytes as a PARAM content; answers whether all were taken.
  bool Lire(const std::vector<uint8_t>& octets) {
    TMemoryStream flux(octets.data(), octets.size());
    TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
    Intf<IResultat> e;
    Fichier->LireParametresBase(f.get(), e);
    return flux.GetPosition() == flux.GetSize();
  }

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
    if (s == "C") {
      o.N<uint32_t>(0xFFEFCDAB);
    } else if (s == "S") {
      o.Chaine("ancien");
    } else if (s[0] == 'R') {
      o.Brut(std::vector<uint8_t>(std::stoul(s.substr(1)), 0x5A));
    } else if (s == "ETAB") {
      o.Chaine("ETAB").N<uint32_t>(3).Brut({1, 2, 3}).N<uint8_t>(1).N<uint32_t>(100).N<uint32_t>(200);
      o.N<uint8_t>(1).N<uint8_t>(0).N<uint8_t>(1).N<uint8_t>(0).N<uint32_t>(0x0102);
      for (int i = 1; i <= 5; ++i)
        o.Chaine("Ligne " + std::to_string(i)).N<uint8_t>(i % 2).Chaine("Police " + std::to_string(i))
            .N<uint16_t>(static_cast<uint16_t>(10 + i)).N<uint16_t>(static_cast<uint16_t>(i)).N<int32_t>(i * 1000);
    } else if (s[0] == '~') {
      o.N<int32_t>(-Numero(s.substr(1)));
    } else {
      o.Chaine(s).N<int32_t>(Numero(s));
    }
  }
  return o.V;
}

struct CasVersion {
  const char* Nom;
  TypeVersion Version;
  std::vector<std::string> Script;
  TJournal Attendu;
};

const std::vector<std::string> kAncienneDisposition = {
    "S", "~PRMEXPCARNELIS", "C", "~PRMSAUV", "C", "~PRMARCHV", "C", "~PRMEXPTXT", "~PRMIMPTXT",
    "~PRMEXPICAL", "~PRMSAUVMONO", "~PRMEXPSQL"};
const TJournal kAncienneDispositionLue = {"PRMEXPCARNELIS~11", "PRMSAUV~11",     "PRMARCHV~11", "PRMEXPTXT~11",
                                          "PRMIMPTXT~11",      "PRMEXPICAL~11", "PRMSAUVMONO~11", "PRMEXPSQL~11"};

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
    TBaseBlocs base(c.Version);
    EXPECT_TRUE(base.Lire(Contenu(c.Script)));
    EXPECT_EQ(base.Journal, c.Attendu);
    EXPECT_FALSE(base.b.Net->EstEnEtat(ENB_LectureParametres));
  }
}

TEST(FichierParametresKC, EcritLesVingtEtUnElementsDansLOrdre) {
  TBaseBlocs base(TypeVersion{12, 0, 5, 0});
  TMemoryStream flux;
  TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
  Intf<IResultat> e;
  base.Fichier->EcrireParametresBase(f.get(), e);
  const std::vector<std::string> ordre = {"TPS", "DP", "LIBH", "LIBS", "SIT", "STPR", "CFG", "PRMARCHV", "PRMSAUV",
                                          "PRMSAUVMONO", "PRMEXPICAL", "PRMEXPCARNELIS", "PRMEXPSQL", "PRMEXPTXT",
                                          "PRMIMPTXT", "PRMIMPSQL", "C", "ModifTraduction", "INDISPO", "PROPRIETES",
                                          "Notation"};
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
      EXPECT_EQ(base.Journal, TJournal{"TPS"});
      continue;
    }
    try {
      base.Lire(octets);
      ADD_FAILURE() << "accepted";
    } catch (const EExceptionAbandonLectureVersionUlterieure& e) {
      EXPECT_EQ(e.FVersionLue, c.Fichier);
      EXPECT_EQ(e.FCommandeMAJ, c.DeuxPremiersEgaux);
    }
    EXPECT_TRUE(base.Journal.empty());
  }
}

TEST(FichierParametresKC, UnDecalageEstSignale) {
  struct Cas {
    const char* Nom;
    std::vector<std::string> Script;
    const char* Message;
  };
  const std::vector<std::string> debut = {"TPS", "DP", "LIBH", "LIBS", "SIT", "STPR", "CFG", "PRMARCHV", "PRMSAUV",
                                          "PRMSAUVMONO", "PRMEXPICAL", "PRMEXPCARNELIS", "PRMEXPSQL", "PRMEXPTXT",
                                          "PRMIMPTXT", "PRMIMPSQL"};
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
    EXPECT_FALSE(base.b.Net->EstEnEtat(ENB_LectureParametres));
  }
}

}  // namespace
