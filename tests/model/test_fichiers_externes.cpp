/*
 * Exercises the table of external files: a record names a genre, a relative path, a size and a
 * checksum, the path is resolved under a configured root, and the disk file is loaded or checked
 * against the record. The fixture builds a real folder tree and installs a factory before asking
 * for the configuration, and path resolution depends on that order. Failures travel as an
 * EResultat whose result object carries a numeric code, which CodeDe turns into a value that rows
 * of cases can compare. The last tests take the result object and the serialisable stream through
 * a binary formatter and back.
 */
#include "model/FichiersExternes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "core/stream/BinaryFormatter.h"
#include "core/stream/FormateurTexte.h"
#include "platform/FichierPartage.h"
#include "tests/commun/Essais.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_fichiers_externes {

using namespace kc;
namespace fs = std::filesystem;

namespace {

// A configuration that declares genre 1 under a temporary folder and genre
// 5 without a main root.
class TConfigurationEssai : public TImplemente<TObjetInterfacable, IConfigurationFichierExterne> {
 public:
  // The pointer returned aims into FGenres, whose nodes do not move, so it stays good while the
  // configuration lives. An undeclared genre such as 7 gives null, unlike genre 5, which is found
  // but has an empty root.
  const TInfosGenreFichierExterne* GetInfosGenre(uint32_t genre) override {
    auto it = FGenres.find(genre);
    return it == FGenres.end() ? nullptr : &it->second;
  }
  TAssociationCardinalObjet* GetAssociationGenres() override { return nullptr; }
  void Initialiser(const std::string& cheminBase) override {
    FGenres[1].FGenre = 1;
    FGenres[1].FRepertoireRacinePrincipal = cheminBase;
    FGenres[1].FSousRepertoireGenre = "DocJoint";
    FGenres[5].FGenre = 5;
  }
  std::map<uint32_t, TInfosGenreFichierExterne> FGenres;
};

class TInstanciateurEssai : public TImplemente<TObjetInterfacable, IInstanciateurConfigurationFichierExterne> {
 public:
  Intf<IConfigurationFichierExterne> CreerConfiguration() override {
    ++FNb;
    return NouvelleInterface<IConfigurationFichierExterne, TConfigurationEssai>();
  }
  int FNb = 0;
};

// "abc" and its MD5.
constexpr const char* kMd5Abc = "900150983CD24FB0D6963F7D28E17F72";

// Reduces what f does to one number: the code of the result it raised, 200 if it returned
// normally, 255 if the raised result does not offer IResultatFichierExterne. Other exception types
// pass through and fail the test. message is written only when a code could be read.
uint8_t CodeDe(const std::function<void()>& f, std::string* message = nullptr) {
  try {
    f();
  } catch (const EResultat& e) {
    Intf<IResultatFichierExterne> r;
    if (!Supports(e.Resultat(), r)) return 255;
    if (message) *message = e.Message();
    return r->GetCode();
  }
  return 200;  // nothing raised
}

// Members are initialised in declaration order, so base must stay above racine. base holds the
// process number, which keeps simultaneous runs apart, and is normalised because tests compare it
// as text with the paths the table returns.
struct FichiersExternes : ::testing::Test {
  TXiFichierExterne* t = new TXiFichierExterne();
  std::string base =
      fs::path(kc::essai::DossierEssais() + "/fichiers_externes_" + std::to_string(::getpid())).lexically_normal().string();
  std::string racine = base + "/DocJoint";
  void SetUp() override {
    fs::remove_all(base);
    fs::create_directories(racine + "/sous");
    auto inst = NouvelleInterface<IInstanciateurConfigurationFichierExterne, TInstanciateurEssai>();
    // The factory goes in before the initialisation: it supplies the TConfigurationEssai whose
    // Initialiser receives base as the main root.
    t->SetInstanciateur(inst);
    t->InitialiserConfiguration(base);
  }
  void TearDown() override {
    t->Free();
    fs::remove_all(base);
  }
  void Ecrire(const std::string& nom, const std::string& contenu) {
    // The temporary stream is destroyed at the end of this statement, so the content is flushed
    // and closed before any test reads it. Binary mode keeps the size on disk equal to the length
    // of contenu.
    std::ofstream(racine + "/" + nom, std::ios::binary) << contenu;
  }
  uint32_t Article(uint32_t genre, const std::string& chemin, int64_t taille, const std::string& checksum) {
    TypeFichierExterne f{0, genre, chemin, taille, checksum};
    return t->Creer(f);
  }
};

TEST_F(FichiersExternes, ChargementEtVerification) {
  Ecrire("sous/a.txt", "abc");
  Ecrire("b.txt", "abd");  // same size, other content
  const struct {
    const char* chemin;
    const char* checksum;
    uint8_t code;
    bool valide;
  } cas[] = {
      {"sous\\a.txt", kMd5Abc, 0, true},
      {"sous/a.txt", "900150983cd24fb0d6963f7d28e17f72", 0, true},  // lower case accepted
      {"b.txt", kMd5Abc, 4, false},
      {"absent.txt", kMd5Abc, 2, false},
  };
  for (const auto& c : cas) {
    uint32_t n = Article(1, c.chemin, 3, c.checksum);
    // A successful load ends by raising code 0 itself, so success shows as 0 in the table of cases
    // instead of the 200 that CodeDe gives for a normal return.
    uint8_t code = CodeDe([&] {
      TPossede<TFluxSerialisable> f = t->ChargerFichier(n);
      EXPECT_EQ(f->Octets(), "abc");
      EXPECT_EQ(f->GetPosition(), 0);
      throw EResultat(Intf<IResultat>(static_cast<IResultat*>(Nouveau<TResultatFichierExterne>(0, ""))));
    });
    EXPECT_EQ(code, c.code) << c.chemin;
    // Starts at the opposite of the expected answer, so the comparison passes only if
    // VerifierFichier really writes it. The return value says that the check could be carried out,
    // which holds for an absent file too; the verdict is in valide.
    bool valide = !c.valide;
    EXPECT_TRUE(t->VerifierFichier(n, valide)) << c.chemin;
    EXPECT_EQ(valide, c.valide) << c.chemin;
    // Genre and path must be unique, and the record created after the loop uses the path of the
    // first case again, so the records of the loop have to go.
    t->SupprimerArticle(n);
  }
  // A size on disk that differs from the record: code 4 before reading.
  uint32_t n = Article(1, "sous\\a.txt", 4, kMd5Abc);
  // The checksum is right for the content, and the file holds 3 bytes against 4 in the record, so
  // the size alone brings the code 4.
  EXPECT_EQ(CodeDe([&] { t->ChargerFichier(n); }), 4);
  std::string message;
  EXPECT_EQ(CodeDe([&] { t->ChargerFichier(999); }, &message), 6);
  EXPECT_EQ(message, "L'article n'existe pas dans la base");
  // The name is what follows the last separator, here a backslash, and it is given even though the
  // file does not match its record. An unknown record gives an empty name and raises nothing.
  EXPECT_EQ(t->GetNomFichier(n), "a.txt");
  EXPECT_EQ(t->GetNomFichier(999), "");
}

// Something exists at the name but cannot be read as the file: code 3, and
// the check fails (a pipe must not block the server).
TEST_F(FichiersExternes, NomQuiNEstPasUnFichier) {
  ASSERT_TRUE(fs::create_directory(racine + "/dossier.txt"));
  // Opening a pipe for reading normally waits for a writer, and there is none here: a plain
  // blocking open would hang the test.
  ASSERT_EQ(::mkfifo((racine + "/tube.txt").c_str(), 0600), 0);
  for (const char* nom : {"dossier.txt", "tube.txt"}) {
    uint32_t n = Article(1, nom, 3, kMd5Abc);
    EXPECT_EQ(CodeDe([&] { t->ChargerFichier(n); }), 3) << nom;
    bool valide = false;
    EXPECT_FALSE(t->VerifierFichier(n, valide)) << nom;
    EXPECT_TRUE(valide) << nom;  // it exists; reading it failed
  }
}

// A file held by another opening: in use (code 3) while that opening writes
// it or shares nothing; a reader that shares reading lets it be served.
TEST_F(FichiersExternes, FichierTenuParUneAutreOuverture) {
  using platform::TypeAccesFichier;
  using platform::TypePartageFichier;
  Ecrire("a.txt", "abc");
  uint32_t n = Article(1, "a.txt", 3, kMd5Abc);
  const struct {
    TypeAccesFichier acces;
    TypePartageFichier partage;
    uint8_t code;
  } cas[] = {
      {TypeAccesFichier::Lecture, TypePartageFichier::LectureEcriture, 0},
      {TypeAccesFichier::Lecture, TypePartageFichier::Lecture, 0},
      {TypeAccesFichier::LectureEcriture, TypePartageFichier::LectureEcriture, 3},
      {TypeAccesFichier::Lecture, TypePartageFichier::Aucun, 3},
  };
  for (const auto& c : cas) {
    // Opened before the calls and closed by its destructor at the end of the round, so one case
    // does not hold the file during the next. The third case is refused although the holder shares
    // everything, because the holder has write access.
    platform::TFichierPartage autre(racine + "/a.txt", c.acces, c.partage);
    uint8_t code = CodeDe([&] {
      t->ChargerFichier(n);
      throw EResultat(Intf<IResultat>(static_cast<IResultat*>(Nouveau<TResultatFichierExterne>(0, ""))));
    });
    EXPECT_EQ(code, c.code);
    bool valide = false;
    EXPECT_EQ(t->VerifierFichier(n, valide), c.code == 0);
    EXPECT_TRUE(valide);  // it exists; when held, reading it failed
  }
  // Released: served again.
  bool valide = false;
  EXPECT_TRUE(t->VerifierFichier(n, valide));
  EXPECT_TRUE(valide);
}

// Relative paths come from outside: they stay under the genre's root.
TEST_F(FichiersExternes, CheminsHorsRacineRefuses) {
  Ecrire("a.txt", "abc");
  // This file exists and matches the size and checksum of the records below, so a path that
  // escaped the root would load with success. The refusal therefore comes from the path, not from
  // a missing file.
  std::ofstream(base + "/secret.txt") << "abc";
  const char* refuses[] = {"..\\secret.txt", "sous\\..\\..\\secret.txt", "/etc/passwd", "C:\\secret.txt",
                           "\\\\serveur\\partage\\a.txt"};
  for (const char* c : refuses) {
    uint32_t n = Article(1, c, 3, kMd5Abc);
    // A refused path resolves to an empty string. The check still completes, with a negative
    // verdict, and loading gives code 1, distinct from the 2 of an absent file.
    EXPECT_EQ(t->GetCheminComplet(n), "") << c;
    bool valide = true;
    EXPECT_TRUE(t->VerifierFichier(n, valide));
    EXPECT_FALSE(valide) << c;
    EXPECT_EQ(CodeDe([&] { t->ChargerFichier(n); }), 1) << c;
    t->SupprimerArticle(n);
  }
  // Parent steps are accepted as long as the result stays under the root: down into sous, back up,
  // then a.txt gives racine + "/a.txt".
  uint32_t ok = Article(1, "sous\\..\\a.txt", 3, kMd5Abc);
  EXPECT_EQ(t->GetCheminComplet(ok), racine + "/a.txt");
  EXPECT_EQ(t->GetRepertoireRacine(1), racine);
  EXPECT_EQ(t->GetRepertoireRacinePrincipal(1), base);

  // A genre without root, or not declared: no path, code 2.
  for (uint32_t genre : {5u, 7u}) {
    // Creer accepts a genre that the configuration cannot resolve; the problem appears only when a
    // path is asked for.
    uint32_t n = Article(genre, "a.txt", 3, kMd5Abc);
    EXPECT_EQ(t->GetRepertoireRacine(genre), "");
    EXPECT_EQ(t->GetCheminComplet(n), "");
    EXPECT_EQ(CodeDe([&] { t->ChargerFichier(n); }), 2) << genre;
  }
}

TEST(FichiersExternesSansConfiguration, AucunChemin) {
  auto* t = new TXiFichierExterne();
  EXPECT_FALSE(t->GetConfiguration());
  TypeFichierExterne f{0, 1, "a.txt", 3, kMd5Abc};
  uint32_t n = t->Creer(f);
  EXPECT_EQ(t->GetCheminComplet(n), "");
  EXPECT_EQ(CodeDe([&] { t->ChargerFichier(n); }), 2);
  // The path differs from the first record in letter case alone, so the uniqueness rule ignores
  // case.
  TypeFichierExterne g{0, 1, "A.TXT", 3, kMd5Abc};
  EXPECT_THROW(t->Creer(g), EExceptionCreationImpossible);  // same genre and path
  t->Free();
}

// The detail is added in parentheses only when it is not empty. Code 1 has no text of its own here
// and shares that of code 10; among these codes, 0 alone is not an error.
TEST(ResultatFichierExterne, Messages) {
  const struct {
    uint8_t code;
    const char* detail;
    const char* message;
  } cas[] = {
      {0, "", "Succès"},
      {4, "photo.jpg", "Le fichier physique est desynchronisé des informations de la base (photo.jpg)"},
      {2, "", "Le fichier externe n'existe pas dans la base"},
      {9, "", "Erreur lors de la suppression du fichier physique"},
      {10, "", "Erreur indéterminée"},
      {1, "x", "Erreur indéterminée (x)"},
  };
  for (const auto& c : cas) {
    Intf<IResultat> r(static_cast<IResultat*>(Nouveau<TResultatFichierExterne>(c.code, c.detail)));
    EXPECT_EQ(r->GetMessage(), c.message);
    EXPECT_EQ(r->EstErreur(), c.code != 0);
  }
}

// The formatter writes into octets, so octets is declared first and destroyed last. The classes
// are declared in the constructor, ahead of any reading, because the stream identifies an object
// by its class name.
struct Flux {
  Flux() { DeclarerClassesFichiersExternes(); }
  TMemoryStream octets;
  TPossede<TBinaryFormatter> f{Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &octets)};
  Intf<IInterface> Relire() {
    // Writing leaves the position at the end, so reading has to go back to the start first.
    octets.SetPosition(0);
    Intf<IInterface> o;
    f->LireObjet(TFSTout::Classe(), o);
    return o;
  }
};

TEST(ResultatFichierExterne, EcritEtRelu) {
  Flux t;
  Intf<IResultat> r(static_cast<IResultat*>(Nouveau<TResultatFichierExterne>(4, "photo.jpg")));
  t.f->EcrireObjet(r.get(), TFSTout::Classe());
  Intf<IInterface> o = t.Relire();
  Intf<IResultatFichierExterne> lu;
  ASSERT_TRUE(Supports(o, lu));
  EXPECT_EQ(lu->GetCode(), 4);
  Intf<IResultat> res;
  ASSERT_TRUE(Supports(o, res));
  EXPECT_EQ(res->GetMessage(), "Le fichier physique est desynchronisé des informations de la base (photo.jpg)");

  // A code read as a Cardinal keeps its low byte: 0x104 -> 4.
  Flux u;
  // Writes by hand the layout the reader expects: class name, number of sub-results, code, detail.
  // The order must follow that of the class's own serialisation.
  u.f->EcrireString("TRESULTATFICHIEREXTERNE");
  u.f->EcrireInteger(0);  // no sub-results
  u.f->EcrireCardinal(0x104);
  u.f->EcrireString("");
  o = u.Relire();
  ASSERT_TRUE(Supports(o, lu));
  EXPECT_EQ(lu->GetCode(), 4);
}

TEST(FluxSerialisable, EcritEtRelu) {
  Flux t;
  auto* flux = Nouveau<TFluxSerialisable>(true);
  // This interface holds the reference that keeps the object alive while the raw pointer flux is
  // used below.
  Intf<IFSTout> tient(flux);
  std::string cent;
  for (int i = 0; i < 100; ++i) cent.push_back(static_cast<char>(i));
  flux->WriteBuffer(cent.data(), 100);
  // Position 10 is part of the saved state, but all 100 bytes are written whatever the position,
  // and the source stream is back at 10 afterwards.
  flux->SetPosition(10);
  t.f->EcrireObjet(tient.get(), TFSTout::Classe());
  EXPECT_EQ(flux->GetPosition(), 10);
  Intf<IInterface> o = t.Relire();
  // The static steps are unchecked: they hold only if the interface in o is the one inside
  // IAvecConteneur of a TObjetInterfacable. The last step alone can give null, when the object
  // read is of another class.
  auto* lu = dynamic_cast<TFluxSerialisable*>(static_cast<TObjet*>(static_cast<TObjetInterfacable*>(
      static_cast<IAvecConteneur*>(o.get()))));
  ASSERT_NE(lu, nullptr);
  EXPECT_EQ(lu->Octets(), cent);
  EXPECT_EQ(lu->GetPosition(), 10);

  // With a text formatter: the interface cast fails.
  TMemoryStream texte;
  TPossede<TFormateurTexte> ft{Nouveau<TFormateurTexte>(TEncodage::UTF8(), "  ", "", false, &texte)};
  EXPECT_THROW(flux->Serialiser(ft.get(), TFSTout::Classe()), EIntfCastError);
}

TEST(FluxSerialisable, PositionHorsDuFluxRefusee) {
  // The stream holds 3 bytes, so 4 is the first position past its end; the other two values are
  // negative and extremely large.
  for (int64_t position : {int64_t{-1}, int64_t{4}, INT64_MAX}) {
    Flux t;
    t.f->EcrireString("TFLUXSERIALISABLE");
    TMemoryStream trois("abc");
    t.f->EcrireFlux(trois);
    t.f->EcrireInt64(position);
    t.octets.SetPosition(0);
    Intf<IInterface> o;
    try {
      t.f->LireObjet(TFSTout::Classe(), o);
      // Records a failure without leaving the loop, so the remaining positions are still tried.
      ADD_FAILURE() << position;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "Erreur de lecture du flux") << position;
    }
  }
}

}  // namespace

}  // namespace essai_model_fichiers_externes
