// The network base on its file: 300,000 articles in three test tables written
// (Enregistrer: the image in memory, then the atomic replacement of the file)
// and read (LireBaseDepuisFichiers), the same image written into and read from
// a memory stream, and 1,000 CMD sections appended one by one (each synced).
// Each beside a plain anchor doing the same work: the records written with
// memcpy into one buffer and replaced atomically, read back into vectors with
// a hash index, and 1,000 appends each followed by fsync. What was written,
// read back outside the measure, and what was read must hold the same
// articles on both sides (numbers, names and values, table by table); both
// sides must append the same number of bytes. Reports MB/s and the
// process's peak memory.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <filesystem>
#include <unordered_map>

#include "bench/AncreArticles.h"
#include "bench/Ratios.h"
#include "netbase/Commandes.h"
#include "platform/Fichiers.h"
#include "tests/netbase/BaseFichierEssai.h"

namespace {
namespace banc_net_base {

using namespace kc;
using namespace essai_net;

// Three tables of 100,000 articles make the 300,000. The same constant sizes FTables and tells
// LireTablesBrutes how many tables to expect in the anchor's bytes.
constexpr uint32_t kTables = 3;
constexpr uint32_t kArticles = 100000;
constexpr int kCommandes = 1000;

// The benchmark's folder, removed at the end of the run.
struct TDossierBanc {
  // The process id in the name keeps two runs started side by side in separate folders.
  TDossierBanc()
      : Chemin(std::filesystem::temp_directory_path().string() + "/bench_net_base_" + std::to_string(getpid())) {
    std::filesystem::create_directories(Chemin);
  }
  // The error_code overload keeps a failed removal from throwing out of a destructor, which would
  // end the program.
  ~TDossierBanc() {
    std::error_code ec;
    std::filesystem::remove_all(Chemin, ec);
  }
  std::string Chemin;
};

// The folder is made on the first call and removed when statics are destroyed, after main returns,
// so a file written by one benchmark stays available to those that run later.
std::string Dossier() {
  static TDossierBanc d;
  return d.Chemin;
}

class TXiBanc : public TBaseXi {
 public:
  TXiBanc() : TBaseXi(0) {}
  void CreerTables() override {
    for (uint32_t t = 0; t < kTables; ++t) FTables[t] = AjouterNouvelleTable<TXiArticleEssai>();
  }
  // Filled by CreerTables and read by DeclarerNetDonnees, Remplir and the digests, so the tables
  // must exist before any of these run. This class never deletes through these pointers.
  TXiArticleEssai* FTables[kTables] = {};
};

// Carries an article between its form in memory and its form in the file. Valeur is unsigned in
// memory and signed in the file; the two casts undo each other, so even a value above 2^31 - 1,
// stored as a negative number, comes back unchanged.
class TNetTableBanc : public TNetXiType<TypeArticleEssai, TypeNetArticleEssai> {
 public:
  TNetTableBanc(TNetBaseTrans* base, TXiArticleEssai* xi, std::string nom) : TNetXiType(base, xi, std::move(nom)) {}
  void ConvertirVersXi(const TypeNetArticleEssai& f, TypeArticleEssai& x, int32_t, Intf<IResultat>&) override {
    x.Ident = f.Ident;
    x.Nom = f.Nom;
    x.Valeur = static_cast<uint32_t>(f.Valeur);
  }
  void ConvertirVersFichier(const TypeArticleEssai& x, TypeNetArticleEssai& f, bool, uint32_t, Intf<IResultat>&) override {
    f.Ident = x.Ident;
    f.Nom = x.Nom;
    f.Valeur = static_cast<int32_t>(x.Valeur);
  }
};

class TNetBaseBanc : public TNetBaseTrans {
 public:
  explicit TNetBaseBanc(TXiBanc* xi)
      : TNetBaseTrans(0, xi, 0, Intf<IPersonnalisationNetBase>(Nouveau<TPersonnalisationNetBase>(&ListeNetFormatterClassKC())),
                      nullptr),
        FXiBanc(xi) {}
  // Changes a single case of the inherited answer: 0 for code 1 becomes 1. With code 2 a 0 stays
  // 0, and with code 1 an answer of 5 stays 5.
  int32_t VerifierFichier(const TListeNetFormatterClass& l, int32_t code, TNetFormatterClass c, const TypeVersion& v,
                          uint32_t p, Intf<IResultat>& e) override {
    const int32_t r = TNetBaseTrans::VerifierFichier(l, code, c, v, p, e);
    return r == 0 && code == 1 ? 1 : r;
  }
  void DeclarerNetDonnees() override {
    for (uint32_t t = 0; t < kTables; ++t) {
      TXiArticleEssai* xi = FXiBanc->FTables[t];
      const std::string nom = "T" + std::to_string(t);
      // xi and nom are captured by value because both are locals of one turn of the loop, and the
      // factory may be called after that turn. It also captures this, so it must not outlive the
      // base. The names run from T0 to T2; CommandeBanc looks up "T0", so the two must change
      // together.
      DeclarerNetXi(xi, {1, 0}, [this, xi, nom] { return TPossede<TNetXi>(Nouveau<TNetTableBanc>(this, xi, nom)); });
    }
  }

 private:
  TXiBanc* FXiBanc;
};

// One complete base: the tables in memory and the network base that reads and writes them. Xi is
// created first because Net is built on a raw pointer to it, and Net is released first for the
// same reason.
struct TBaseBanc {
  TBaseBanc() {
    TBaseNetEssai::Initialiser();
    Xi = TBaseXi::Creer<TXiBanc>();
    Net.reset(Nouveau<TNetBaseBanc>(Xi.get()));
  }
  ~TBaseBanc() { Net.reset(); }
  // Each table gets the same names and values, from "Article0" with 0 to "Article99999" with
  // 99999. Calling this on a base that already holds articles would add to them.
  void Remplir() {
    for (auto* t : Xi->FTables)
      for (uint32_t i = 0; i < kArticles; ++i) {
        TypeArticleEssai a;
        a.Nom = "Article" + std::to_string(i);
        a.Valeur = i;
        t->Creer(a);
      }
  }
  TPossede<TXiBanc> Xi;
  TPossede<TNetBaseBanc> Net;
};

// A base file of 300,000 articles, written once.
const std::string& FichierRempli() {
  // The initializer runs once, on the first call. The benchmarks make that call before their timed
  // loop, so the cost of filling and saving the base stays out of the measures. The file is
  // created empty, and it is Enregistrer that puts the articles in it.
  static const std::string chemin = [] {
    const std::string c = Dossier() + "/base.kal";
    TBaseBanc b;
    Intf<IResultat> e;
    b.Net->CreerNouvelleBase(c, {}, nullptr, nullptr, 0, 0, 0, nullptr, e);
    b.Remplir();
    b.Net->Enregistrer(0, 0, 0, nullptr, 0, e);
    return c;
  }();
  return chemin;
}

// The articles of each table in number order.
uint64_t Empreinte(TBaseBanc& b) {
  kc::bench::TEmpreinte e;
  for (auto* t : b.Xi->FTables) {
    // Adding the count before the articles makes the split between tables part of the digest: the
    // same articles divided differently give a different sequence. The anchor's digest must add
    // the same fields, in the same order and types, to be comparable.
    e.Ajouter(t->GetNbArticles());
    for (uint32_t n : t->Numeros()) {
      const TypeArticleEssai& a = *t->Donnees(n);
      e.Ajouter(a.Ident);
      e.Ajouter(a.Nom);
      e.Ajouter(a.Valeur);
    }
  }
  return e.Valeur();
}

// The articles of a base file, read by a new base.
uint64_t EmpreinteFichier(const std::string& chemin) {
  TBaseBanc b;
  Intf<IResultat> e;
  b.Net->LireBaseDepuisFichiers(chemin, {GOF_LectureSeule}, nullptr, 0, 0, 0, nullptr, nullptr, e);
  // An error gives 0 instead of the digest of a base that may be only partly filled.
  return e ? 0 : Empreinte(b);
}

// The articles of a base image, read from a stream as it is received.
uint64_t EmpreinteImage(std::string_view image) {
  // The raw image is first wrapped by EcrireFlux, since LireBaseDepuisStream reads through a
  // formatter and not from bare bytes. The inner block ends the writer before the stream is
  // rewound.
  TMemoryStream recu;
  {
    TBinaryFormatter envoi(TEncodage::UTF8(), false, &recu);
    TMemoryStream source(TMemoryStream::Vue, image);
    envoi.EcrireFlux(source);
  }
  recu.SetPosition(0);
  TBaseBanc b;
  TBinaryFormatter lecture(TEncodage::UTF8(), false, &recu);
  Intf<IResultat> e;
  b.Net->LireBaseDepuisStream(&lecture, nullptr, nullptr, e);
  return e ? 0 : Empreinte(b);
}

// Decodes the anchor's bytes and digests them, so that the anchor is checked on what its file
// really holds.
uint64_t EmpreinteBrute(const std::string& octets) {
  std::vector<std::vector<kc::bench::TArticleBrut>> tables;
  kc::bench::LireTablesBrutes(octets, kTables, &tables);
  return kc::bench::EmpreinteTablesBrutes(tables);
}

// octets is the size of one iteration; the total is multiplied out here, so call this after the
// loop. On Linux ru_maxrss is in KiB, hence the division: 512,000 gives 500. The peak covers the
// process since its start, so it never falls from one benchmark to the next and includes the
// memory used by those that ran before.
void Compteurs(benchmark::State& state, size_t octets) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * octets));
  struct rusage u {};
  getrusage(RUSAGE_SELF, &u);
  state.counters["pic_Mo"] = static_cast<double>(u.ru_maxrss) / 1024.0;
}

// Opened without GOF_LectureSeule, unlike the other readers of this file, because Enregistrer
// saves back to it. The shared file is thus rewritten on each iteration with the same articles,
// and a new base then reads it to check the result.
void BM_EcrireBaseFichier_Nous(benchmark::State& state) {
  TBaseBanc b;
  Intf<IResultat> e;
  b.Net->LireBaseDepuisFichiers(FichierRempli(), {}, nullptr, 0, 0, 0, nullptr, nullptr, e);
  for (auto _ : state) b.Net->Enregistrer(0, 0, 0, nullptr, 0, e);
  kc::bench::VerifierResultat(state, "écrit", EmpreinteFichier(FichierRempli()));
  Compteurs(state, static_cast<size_t>(std::filesystem::file_size(FichierRempli())));
}
BENCHMARK(BM_EcrireBaseFichier_Nous)->Unit(benchmark::kMillisecond);

void BM_LireBaseFichier_Nous(benchmark::State& state) {
  const std::string& chemin = FichierRempli();
  std::unique_ptr<TBaseBanc> b;
  for (auto _ : state) {
    state.PauseTiming();
    // The previous base is destroyed and the new one built with the clock stopped, so only the
    // reading is timed. The last base outlives the loop to be digested.
    b.reset();
    b = std::make_unique<TBaseBanc>();
    state.ResumeTiming();
    Intf<IResultat> e;
    b->Net->LireBaseDepuisFichiers(chemin, {GOF_LectureSeule}, nullptr, 0, 0, 0, nullptr, nullptr, e);
    // A cheap test inside the loop, on the last table only; the full comparison of contents waits
    // until the clock has stopped.
    if (b->Xi->FTables[kTables - 1]->GetNbArticles() != kArticles) state.SkipWithError("lecture");
  }
  if (b) kc::bench::VerifierResultat(state, "lu", Empreinte(*b));
  Compteurs(state, static_cast<size_t>(std::filesystem::file_size(chemin)));
}
BENCHMARK(BM_LireBaseFichier_Nous)->Unit(benchmark::kMillisecond);

void BM_EcrireImageMemoire_Nous(benchmark::State& state) {
  TBaseBanc b;
  Intf<IResultat> e;
  b.Net->LireBaseDepuisFichiers(FichierRempli(), {GOF_LectureSeule}, nullptr, 0, 0, 0, nullptr, nullptr, e);
  std::unique_ptr<TMemoryStream> image;
  for (auto _ : state) {
    // A new stream per iteration, so that each image starts from empty; the last one is kept for
    // the check.
    image = std::make_unique<TMemoryStream>();
    b.Net->EcrireDansStream(*image, nullptr, e);
  }
  if (image) kc::bench::VerifierResultat(state, "écrit", EmpreinteImage(image->Octets()));
  Compteurs(state, image ? static_cast<size_t>(image->GetSize()) : 0);
}
BENCHMARK(BM_EcrireImageMemoire_Nous)->Unit(benchmark::kMillisecond);

void BM_LireImageMemoire_Nous(benchmark::State& state) {
  const std::string image = platform::LireFichier(FichierRempli(), size_t{1} << 30);
  // The file's bytes are wrapped once, before the loop, and each iteration reads this same stream
  // again.
  TMemoryStream recu;
  {
    TBinaryFormatter envoi(TEncodage::UTF8(), false, &recu);
    TMemoryStream source(TMemoryStream::Vue, image);
    envoi.EcrireFlux(source);
  }
  std::unique_ptr<TBaseBanc> b;
  for (auto _ : state) {
    state.PauseTiming();
    b.reset();
    b = std::make_unique<TBaseBanc>();
    // The previous read leaves the position past the image, so without this the second iteration
    // would find nothing to read.
    recu.SetPosition(0);
    state.ResumeTiming();
    TBinaryFormatter lecture(TEncodage::UTF8(), false, &recu);
    Intf<IResultat> e;
    b->Net->LireBaseDepuisStream(&lecture, nullptr, nullptr, e);
    if (b->Xi->FTables[kTables - 1]->GetNbArticles() != kArticles) state.SkipWithError("lecture");
  }
  if (b) kc::bench::VerifierResultat(state, "lu", Empreinte(*b));
  Compteurs(state, image.size());
}
BENCHMARK(BM_LireImageMemoire_Nous)->Unit(benchmark::kMillisecond);

// One "MA" modification command of a base's first table, as a CMD section.
TypeCommandeSerialisee CommandeBanc(TBaseBanc& b) {
  TypeArticleEssai a;
  a.Nom = "commande";
  // The command refers to an article by number, so one is created first; the base keeps this extra
  // article.
  const uint32_t n = b.Xi->FTables[0]->Creer(a);
  auto* table = static_cast<TNetXi*>(b.Net->ChercherNetDonnee("T0"));
  auto* c = Nouveau<TCommandeModificationArticleElementaire>(table, 1, n);
  // Holds the command until the function returns; the serialised result is computed before this
  // guard is destroyed.
  Intf<IInterface> garde(c->AsIInterface());
  TypeActionsCommandeSerialisee actions;
  actions.Inclure(ACS_EcritureDansFichier);
  return SerialiserCommandeFichier(*c, ClasseSupFormatterKalMonoFichier(), actions);
}

void BM_AjouterCommandes_Nous(benchmark::State& state) {
  const std::string chemin = Dossier() + "/commandes.kal";
  TBaseBanc b;
  Intf<IResultat> e;
  b.Net->CreerNouvelleBase(chemin, {}, nullptr, nullptr, 0, 0, 0, nullptr, e);
  const std::vector<TypeCommandeSerialisee> commande{CommandeBanc(b)};
  // Growth of the file in the last iteration. Being a difference, it leaves out the base image
  // already in the file and can be compared with the anchor, whose file starts empty.
  uintmax_t ajoutes = 0;
  for (auto _ : state) {
    const uintmax_t avant = std::filesystem::file_size(chemin);
    for (int i = 0; i < kCommandes; ++i) b.Net->Fichier()->EcrireCommandes(commande, e);
    state.PauseTiming();
    ajoutes = std::filesystem::file_size(chemin) - avant;
    // Saves the base with the clock stopped, replacing the file, so that the appended commands do
    // not pile up from one iteration to the next.
    b.Net->Enregistrer(0, 0, 0, nullptr, 0, e);
    state.ResumeTiming();
  }
  kc::bench::VerifierResultat(state, "commandes", ajoutes);
  Compteurs(state, commande[0].Flux.size() * kCommandes);
}
BENCHMARK(BM_AjouterCommandes_Nous)->Unit(benchmark::kMillisecond);

// --- anchors

std::string EcrireBrut(TBaseBanc& b) {
  // Layout: per table a 4-byte count, then per article the Ident, the name's length, the name's
  // bytes and the value. "Article0" takes 4 + 4 + 8 + 4 = 20 bytes. LireTablesBrutes has to follow
  // the same order.
  std::string o;
  auto ajouter = [&o](const void* p, size_t n) { o.append(static_cast<const char*>(p), n); };
  for (auto* t : b.Xi->FTables) {
    const uint32_t n = t->GetNbArticles();
    ajouter(&n, 4);
    for (uint32_t numero : t->Numeros()) {
      const auto* a = static_cast<const TypeArticleEssai*>(t->DonneesNumero(numero));
      const int32_t l = static_cast<int32_t>(a->Nom.size());
      const int32_t v = static_cast<int32_t>(a->Valeur);
      ajouter(&a->Ident, 4);
      ajouter(&l, 4);
      ajouter(a->Nom.data(), a->Nom.size());
      ajouter(&v, 4);
    }
  }
  return o;
}

void BM_EcrireBaseFichier_Ancre(benchmark::State& state) {
  TBaseBanc b;
  Intf<IResultat> e;
  b.Net->LireBaseDepuisFichiers(FichierRempli(), {GOF_LectureSeule}, nullptr, 0, 0, 0, nullptr, nullptr, e);
  const std::string chemin = Dossier() + "/ancre.bin";
  size_t taille = 0;
  for (auto _ : state) {
    // The buffer is rebuilt from the tables on each iteration, so walking the articles is timed
    // here as it is on our side.
    const std::string octets = EcrireBrut(b);
    platform::EcrireFichierAtomique(chemin, octets);
    taille = octets.size();
  }
  kc::bench::VerifierResultat(state, "écrit", EmpreinteBrute(platform::LireFichier(chemin, size_t{1} << 30)));
  Compteurs(state, taille);
}
BENCHMARK(BM_EcrireBaseFichier_Ancre)->Unit(benchmark::kMillisecond);

void BM_LireBaseFichier_Ancre(benchmark::State& state) {
  // Has its own file, written just below, so that this benchmark also works when a filter leaves
  // out the one that writes ancre.bin.
  const std::string chemin = Dossier() + "/ancre_lecture.bin";
  {
    TBaseBanc b;
    Intf<IResultat> e;
    b.Net->LireBaseDepuisFichiers(FichierRempli(), {GOF_LectureSeule}, nullptr, 0, 0, 0, nullptr, nullptr, e);
    platform::EcrireFichierAtomique(chemin, EcrireBrut(b));
  }
  size_t taille = 0;
  std::vector<std::vector<kc::bench::TArticleBrut>> lues;
  for (auto _ : state) {
    const std::string octets = platform::LireFichier(chemin, size_t{1} << 30);
    kc::bench::LireTablesBrutes(octets, kTables, &lues);
    taille = octets.size();
  }
  kc::bench::VerifierResultat(state, "lu", kc::bench::EmpreinteTablesBrutes(lues));
  Compteurs(state, taille);
}
BENCHMARK(BM_LireBaseFichier_Ancre)->Unit(benchmark::kMillisecond);

void BM_AjouterCommandes_Ancre(benchmark::State& state) {
  const std::string chemin = Dossier() + "/ancre_commandes.bin";
  // Copied out of the block because the base and the command exist only to produce these bytes and
  // are gone before the timing starts.
  std::string section;
  {
    TBaseBanc b;
    Intf<IResultat> e;
    b.Net->Creer(nullptr, true, e);
    const TypeCommandeSerialisee c = CommandeBanc(b);
    section.assign(c.Flux.begin(), c.Flux.end());
  }
  int fd = ::open(chemin.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  uintmax_t ajoutes = 0;
  for (auto _ : state) {
    for (int i = 0; i < kCommandes; ++i) {
      ::lseek(fd, 0, SEEK_END);
      // A partial write counts as a failure too, since the file would then hold a truncated
      // section.
      if (::write(fd, section.data(), section.size()) != static_cast<ssize_t>(section.size())) state.SkipWithError("write");
      ::fsync(fd);
    }
    state.PauseTiming();
    ajoutes = std::filesystem::file_size(chemin);
    // Empties the file so that its size is again exactly what the next iteration appends.
    // ftruncate leaves the descriptor's offset where it was; the lseek before each write brings it
    // back to 0, otherwise the first write would leave a hole of zeros.
    if (::ftruncate(fd, 0) != 0) state.SkipWithError("ftruncate");
    state.ResumeTiming();
  }
  ::close(fd);
  kc::bench::VerifierResultat(state, "commandes", ajoutes);
  Compteurs(state, section.size() * kCommandes);
}
BENCHMARK(BM_AjouterCommandes_Ancre)->Unit(benchmark::kMillisecond);

}  // namespace banc_net_base
}  // namespace

// The two memory-image benchmarks are set against the file anchors, which therefore appear twice:
// these ratios compare work in memory with work that also goes through a file. The names must
// match the reported ones exactly, with no "/iterations" suffix here since no count is fixed.
KC_BENCHMARK_RATIOS({{"BM_EcrireBaseFichier_Nous", "BM_EcrireBaseFichier_Ancre"},
                     {"BM_LireBaseFichier_Nous", "BM_LireBaseFichier_Ancre"},
                     {"BM_EcrireImageMemoire_Nous", "BM_EcrireBaseFichier_Ancre"},
                     {"BM_LireImageMemoire_Nous", "BM_LireBaseFichier_Ancre"},
                     {"BM_AjouterCommandes_Nous", "BM_AjouterCommandes_Ancre"}})
