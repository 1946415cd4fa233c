// The network base on its base file: creating, opening, converting, writing,
// appending and replaying commands, torn appends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "netbase/Commandes.h"
#include "netbase/ExceptionsNet.h"
#include "platform/Fichiers.h"
#include "tests/commun/Essais.h"
#include "tests/netbase/BaseFichierEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_netbase_net_base {

using namespace kc;
using namespace essai_net;
namespace fs = std::filesystem;

namespace {

// The name is glued on as is, so DossierEssais() has to end with a separator. Tests that share the
// program's folder stay apart by passing their own subfolder or file name.
std::string Chemin(const std::string& nom) { return kc::essai::DossierEssais() + "net_base/" + nom; }

// Read in binary so that sizes and offsets computed by the tests match the bytes on disk. A file
// that cannot be opened gives an empty string, not an error.
std::string Octets(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Missing parent folders are made first, since opening a stream does not create them. The stream
// closes on return, so the base opened next sees every byte.
void Ecrire(const std::string& chemin, const std::string& octets) {
  fs::create_directories(fs::path(chemin).parent_path());
  std::ofstream f(chemin, std::ios::binary | std::ios::trunc);
  f << octets;
}

// Whether the tree holds a result whose message contains `texte`.
bool Contient(IResultat* r, const std::string& texte) {
  // No result collected counts as no match, so a test can pass an error list that was never
  // filled.
  if (!r) return false;
  if (r->GetMessage().find(texte) != std::string::npos) return true;
  for (auto& s : r->GetTousLesResultats())
    if (s->GetMessage().find(texte) != std::string::npos) return true;
  return false;
}

// The CMD sections of a base file.
int NombreCommandes(const std::string& chemin) {
  // The stream works on a view of these bytes, so the string is declared before it and outlives
  // it. The walk follows the file's order: header, then the data sections, then the commands.
  std::string octets = Octets(chemin);
  TMemoryStream flux(TMemoryStream::Vue, octets);
  TPossede<TNetFormatter> f = ClasseSupFormatterKalMonoFichier()->Creer(&flux, nullptr);
  Intf<IResultat> e;
  f->LireEntete(e);
  while (f->DonneeSuivante()) f->LireDonnee(e);
  int n = 0;
  while (f->CommandeSuivante()) {
    // CommandeSuivante has consumed the tag, which leaves a 4-byte size and then the body. The
    // body is skipped without being decoded, so a section counts even if its command is
    // unreadable. With a size of 4, the stream moves 4 bytes past the size field.
    int32_t taille = 0;
    flux.ReadBuffer(&taille, 4);
    flux.Seek(taille, TSeekOrigin::soCurrent);
    ++n;
  }
  return n;
}

// One "MA" creation command of article `numero` of the base's "ARTICLES".
TypeCommandeSerialisee CommandeCreation(TBaseFichierEssai& b, uint32_t numero, bool dansFichier = true) {
  // The article must already exist in memory and "ARTICLES" must be declared for the base's
  // version, because the lookup gives null for an undeclared table and the cast would not notice.
  auto* table = static_cast<TNetXi*>(b.Net->ChercherNetDonnee("ARTICLES"));
  auto* c = Nouveau<TCommandeModificationArticleElementaire>(table, 0, numero);
  // Holds the command through its interface while it is serialized; the caller receives only the
  // serialized form.
  Intf<IInterface> garde(c->AsIInterface());
  TypeActionsCommandeSerialisee actions;
  // Exactly one action is set. EcrireCommandes lets the file action through and leaves the client
  // one out, which is how a test makes a command that must not reach the file.
  actions.Inclure(dansFichier ? ACS_EcritureDansFichier : ACS_DiffusionClient);
  return SerialiserCommandeFichier(*c, ClasseSupFormatterKalMonoFichier(), actions);
}

// Appends to the file the base already holds open, without a full write. The collected results
// stay local: callers judge the append by the file's size, its command count or the articles found
// on reopening.
void Ajouter(TBaseFichierEssai& b, const std::vector<TypeCommandeSerialisee>& commandes) {
  Intf<IResultat> e;
  b.Net->Fichier()->EcrireCommandes(commandes, e);
}

uint32_t CompteurArticles(TBaseFichierEssai& b) { return b.Xi->FArticles->CompteurIdent(); }

// The message of the EExceptionNet an action raises.
std::string MessageDe(const std::function<void()>& action) {
  // Only EExceptionNet is turned into a message; another exception type escapes and fails the
  // test. When nothing is raised the "(rien)" text makes the comparison fail with a readable
  // value.
  try {
    action();
  } catch (const EExceptionNet& e) {
    return e.Message();
  }
  return "(rien)";
}

}  // namespace

// Compares a base with what reopening its file gives: names, identifier counters and base
// identifier must survive, and a further write must not alter the file.
TEST(NetBase, CreeeFermeeRouverte) {
  const std::string chemin = Chemin("creation/base.kal");
  std::vector<std::string> noms;
  std::string identifiant;
  uint32_t compteur = 0, compteurAutres = 0;
  {
    TBaseFichierEssai b;
    b.Creer(chemin);
    ASSERT_TRUE(b.Net->EstChargee());
    EXPECT_EQ(b.Net->ModeOuverture(), GOF_LectureEcriture);
    EXPECT_EQ(b.Net->NomFichier(), chemin);
    b.CreerArticle("un", 1);
    b.CreerArticle("deux", 2);
    b.Enregistrer();
    noms = b.Noms();
    identifiant = b.Net->IdentifiantBase();
    compteur = CompteurArticles(b);
    compteurAutres = b.Xi->FAutres->CompteurIdent();
    EXPECT_EQ(identifiant.size(), 38u);
    b.Net->Fermer();
    EXPECT_FALSE(b.Net->EstChargee());
    EXPECT_EQ(b.Net->Fichier()->GetFichierOuvert(), nullptr);
    // Three runs in a row: the creation writes the new file and then reads it (nine events),
    // Enregistrer adds three, and Fermer adds three, with the loading change before the name
    // change. Listeners may depend on this order, so the whole vector is compared.
    EXPECT_EQ(b.Evenements.Vus,
              (std::vector<int>{evt_NomBaseChange, evt_DebutEnregistrer, evt_ReussiteEcritureBase, evt_FinEnregistrer,
                                evt_AvantLectureDonnees, evt_FinLectureDonnees, evt_ChargementBaseChange,
                                evt_FinLectureBase, evt_FinLectureParametresUtilisateurs, evt_DebutEnregistrer,
                                evt_ReussiteEcritureBase, evt_FinEnregistrer, evt_AvantFermetureBase,
                                evt_ChargementBaseChange, evt_NomBaseChange}));
  }
  TBaseFichierEssai b;
  b.Ouvrir(chemin);
  EXPECT_TRUE(b.Net->EstChargee());
  EXPECT_EQ(b.Noms(), noms);
  EXPECT_EQ(CompteurArticles(b), compteur);
  EXPECT_EQ(b.Xi->FAutres->CompteurIdent(), compteurAutres);
  EXPECT_EQ(b.Xi->FAutres->GetNbArticles(), 1u);  // read, not created again
  EXPECT_EQ(b.Net->IdentifiantBase(), identifiant);
  // The articles were saved by a full write, so they sit in the data sections and there is nothing
  // to replay.
  EXPECT_FALSE(b.Net->Fichier()->AvecCommandes());
  EXPECT_EQ(NombreCommandes(chemin), 0);
  EXPECT_EQ(b.Net->Convertisseurs(), nullptr);
  EXPECT_EQ(b.Net->Conversions, 0);
  // The step after a table runs for a file of the program's version too.
  EXPECT_EQ(b.Net->ApresArticles, 1);
  // A plain reopening neither writes nor signals the end of the user parameters, unlike the
  // creation above. The assertion comes before the save below, which would add its own events.
  EXPECT_EQ(b.Evenements.Vus, (std::vector<int>{evt_NomBaseChange, evt_AvantLectureDonnees, evt_FinLectureDonnees,
                                                evt_ChargementBaseChange, evt_FinLectureBase}));
  // Writing again gives the same bytes.
  const std::string avant = Octets(chemin);
  b.Enregistrer();
  EXPECT_EQ(Octets(chemin), avant);
}

TEST(NetBase, MessagesDOuverture) {
  {
    // Each writer plays a program of another version, which is the one stamped on its file. The
    // block ends before the openings so that neither writer still holds its file.
    TBaseFichierEssai ulterieure({12, 1, 0, 0});
    ulterieure.Creer(Chemin("messages/ulterieure.kal"));
    TBaseFichierEssai quatrieme({12, 0, 2, 9});
    quatrieme.Creer(Chemin("messages/quatrieme.kal"));
  }
  Ecrire(Chemin("messages/inconnu.kal"), "pas une base du tout, vraiment pas");
  const struct {
    const char* nom;
    const char* message;
  } cas[] = {
      {"messages/absent.kal", "Le fichier n'existe pas !"},
      {"messages/inconnu.kal", "Fichier invalide"},
      {"messages/ulterieure.kal", "Lecture de base ultérieure impossible"},
  };
  for (const auto& c : cas) {
    TBaseFichierEssai b;
    EXPECT_EQ(MessageDe([&] { b.Ouvrir(Chemin(c.nom)); }), c.message) << c.nom;
    EXPECT_FALSE(b.Net->EstChargee());
    EXPECT_EQ(b.Net->Fichier()->GetFichierOuvert(), nullptr);
  }
  // Only the first three numbers count.
  TBaseFichierEssai b;
  b.Ouvrir(Chemin("messages/quatrieme.kal"));
  EXPECT_TRUE(b.Net->EstChargee());
  EXPECT_EQ(b.Net->VersionLue(), (TypeVersion{12, 0, 2, 9}));
  EXPECT_EQ(b.Net->VersionFichier(), (TypeVersion{12, 0, 2, 0}));
}

TEST(NetBase, FichierDUnOctetFormatInconnu) {
  const std::string chemin = Chemin("un_octet.kal");
  Ecrire(chemin, std::string(1, '\x48'));
  TBaseFichierEssai b;
  IFichierNetBase* fichier = b.Net->Fichier();
  fichier->SetNomFichier(chemin, true);
  Intf<IResultat> e;
  // Opening does not look at the content, hence no error yet even though the file holds a single
  // byte. The format is only searched for by Lire.
  fichier->OuvrirFichier(GOF_LectureSeule, false, e);
  ASSERT_FALSE(e);
  try {
    fichier->Lire(nullptr, nullptr, e);
    FAIL() << "lu";
  } catch (const EExceptionFormatFichierInconnu& x) {
    EXPECT_EQ(x.Message(), "TNetFichier.Lire : Format de fichier inconnu");
    // The exception's own message is general; the path is found in the tree of results it carries,
    // which is why both are checked.
    EXPECT_TRUE(Contient(x.Resultat().get(), "TNetFichier.Lire : Erreur de lecture " + chemin));
  }
  // Through the base: refused before anything is read.
  fichier->FermerFichier();
  // The direct opening was closed just before, so the base opens the file by itself. It reports
  // its own message here, not the one of the file object.
  EXPECT_EQ(MessageDe([&] { b.Ouvrir(chemin); }), "Fichier invalide");
}

// Follows an 11.5 base through one conversion, a save and two more readings. The conversion must
// happen once: after the save the file has the program's version and no converter runs again.
TEST(NetBase, ConversionDUneBaseAncienne) {
  const std::string chemin = Chemin("conversion/base.kal");
  std::string identifiant;
  {
    // This writer acts as an 11.5 program, so the file it leaves really has the old layout and
    // lacks the table that came later.
    TBaseFichierEssai ancienne({11, 5, 0, 0});
    ancienne.Creer(chemin);
    ancienne.CreerArticle("ancien", 7);
    ancienne.Enregistrer();
    identifiant = ancienne.Net->IdentifiantBase();
    // "AUTRES" does not exist in 11.5: its table works in memory.
    EXPECT_EQ(ancienne.Net->ChercherNetDonnee("AUTRES"), nullptr);
    EXPECT_EQ(ancienne.Xi->FAutres->GetNbArticles(), 1u);
  }
  TBaseFichierEssai b;
  TProgressionEssai progression;
  Intf<IResultat> erreurs;
  b.Ouvrir(chemin, &erreurs, &progression);
  // The converters ran during the reading only.
  EXPECT_EQ(b.Net->Conversions, 1);
  EXPECT_EQ(b.Net->ApresArticles, 1);
  EXPECT_EQ(b.Net->Convertisseurs(), nullptr);
  ASSERT_FALSE(progression.Textes.empty());
  // The first progress text tells a conversion from a plain reading. The reopened base further
  // down gets "Lecture de la base" in the same place.
  EXPECT_EQ(progression.Textes[0], "Conversion de la base de 11.5.0.0 en 12.0.2.0");
  // Going from 11.5 to 12.0.2 gives the base a new identifier, so the converted base is no longer
  // taken for the old one.
  EXPECT_NE(b.Net->IdentifiantBase(), identifiant);
  EXPECT_EQ(b.Net->VersionLue(), (TypeVersion{11, 5, 0, 0}));
  EXPECT_EQ(b.Net->VersionFichier(), (TypeVersion{12, 0, 2, 0}));
  EXPECT_EQ(b.Noms(), std::vector<std::string>{"ancien"});
  // The newer table is declared once the base has the program's version:
  // its default article was made and is written from now on.
  auto* autres = dynamic_cast<TNetXi*>(b.Net->ChercherNetDonnee("AUTRES"));
  // Null if the table was not declared after the conversion or has another type; the test stops
  // here because the next lines compare against it.
  ASSERT_NE(autres, nullptr);
  Intf<IPersistanceXi> persistance;
  b.Xi->FAutres->GetPersistance(persistance);
  // The table's persistence must be the declared network table itself. While it worked in memory
  // in the 11.5 base, its article was not part of the file.
  EXPECT_EQ(persistance.get(), static_cast<IPersistanceXi*>(autres));
  EXPECT_EQ(b.Xi->FAutres->GetNbArticles(), 1u);
  // The conversion only changed the base in memory. Without this save the file would still be
  // 11.5, and reopening it would convert it again.
  b.Enregistrer();
  b.Net->Fermer();
  TBaseFichierEssai r;
  TProgressionEssai lecture;
  r.Ouvrir(chemin, nullptr, &lecture);
  EXPECT_EQ(r.Net->Conversions, 0);
  EXPECT_EQ(r.Net->ApresArticles, 1);
  // A second read of the same base runs it again, once.
  r.Net->Fermer();
  r.Ouvrir(chemin);
  EXPECT_EQ(r.Net->Conversions, 0);
  // The counter runs on across readings by the same object: 1 after the first, 2 after this one.
  // Closing does not reset it, so a step run twice in one reading would show.
  EXPECT_EQ(r.Net->ApresArticles, 2);
  EXPECT_EQ(lecture.Textes[0], "Lecture de la base " + chemin);
  EXPECT_EQ(r.Xi->FAutres->GetNbArticles(), 1u);
  // The identifier given by the conversion was saved with the base, and reading the converted file
  // does not replace it.
  EXPECT_EQ(r.Net->IdentifiantBase(), b.Net->IdentifiantBase());
}

TEST(NetBase, NouvelIdentifiantSeulementAuChangementMajeurOuMineur) {
  const struct {
    TypeVersion ecrite;
    bool nouveau;
  } cas[] = {{{12, 0, 2, 0}, false}, {{12, 0, 0, 0}, false}, {{11, 9, 9, 0}, true}, {{11, 0, 0, 0}, true}};
  int i = 0;
  for (const auto& c : cas) {
    // Each case has its own file, numbered 0 to 3, so that no case reads what another wrote.
    const std::string chemin = Chemin("identifiant/" + std::to_string(i++) + ".kal");
    std::string identifiant;
    {
      TBaseFichierEssai ecrivain(c.ecrite);
      ecrivain.Creer(chemin);
      identifiant = ecrivain.Net->IdentifiantBase();
    }
    TBaseFichierEssai b;
    b.Ouvrir(chemin);
    EXPECT_EQ(b.Net->IdentifiantBase() != identifiant, c.nouveau) << c.ecrite.EnChaine();
  }
}

// An append adds to the end of the file, reopening replays it, and a full write folds the result
// into the data sections and drops the commands. Each stage is checked in the file as well as in
// memory.
TEST(NetBase, CommandesAjouteesRejoueesPuisEffaceesParLEcritureComplete) {
  const std::string chemin = Chemin("commandes/base.kal");
  {
    TBaseFichierEssai b;
    b.Creer(chemin);
    b.CreerArticle("un", 1);
    b.Enregistrer();
    // Taken after the full write and before the append, as the base for the exact growth expected
    // below.
    const size_t taille = Octets(chemin).size();
    // Made in memory only, then appended as commands: only the one marked
    // for the file reaches it.
    TypeCommandeSerialisee deux = CommandeCreation(b, b.CreerArticle("deux", 2));
    TypeCommandeSerialisee trois = CommandeCreation(b, b.CreerArticle("trois", 3), false);
    Ajouter(b, {deux, trois});
    EXPECT_TRUE(b.Net->Fichier()->AvecCommandes());
    // The file grows by exactly the serialized length, so the stream of a command already holds
    // its tag and size and the append adds no framing. "trois" contributes no byte.
    EXPECT_EQ(Octets(chemin).size(), taille + deux.Flux.size());
    EXPECT_EQ(NombreCommandes(chemin), 1);
  }
  TBaseFichierEssai b;
  b.Ouvrir(chemin);
  // "trois" is gone: it existed only in the writer's memory, and its command was not marked for
  // the file.
  EXPECT_EQ(b.Noms(), (std::vector<std::string>{"un", "deux"}));
  // The state outlasts the opening: it says that the base in memory came partly from replayed
  // commands, and the full write clears it.
  EXPECT_TRUE(b.Net->EstEnEtat(ENB_RejeuCommandes));
  b.Enregistrer();
  EXPECT_FALSE(b.Net->EstEnEtat(ENB_RejeuCommandes));
  EXPECT_FALSE(b.Net->Fichier()->AvecCommandes());
  EXPECT_EQ(NombreCommandes(chemin), 0);
  b.Net->Fermer();
  TBaseFichierEssai r;
  r.Ouvrir(chemin);
  // With no command left in the file, "deux" can only come from the data sections here.
  EXPECT_EQ(r.Noms(), (std::vector<std::string>{"un", "deux"}));
}

TEST(NetBase, CommandesDUneBaseAConvertirRefusees) {
  const struct {
    TypeVersion ecrite;
    bool rejouee;
  } cas[] = {{{11, 0, 0, 0}, false}, {{12, 0, 2, 3}, true}};
  int i = 0;
  for (const auto& c : cas) {
    const std::string chemin = Chemin("conversion_commandes/" + std::to_string(i++) + ".kal");
    {
      TBaseFichierEssai ecrivain(c.ecrite);
      ecrivain.Creer(chemin);
      // No full write follows, so the article exists in the file only as a command. Finding "cmd"
      // after reopening proves the replay.
      Ajouter(ecrivain, {CommandeCreation(ecrivain, ecrivain.CreerArticle("cmd", 1))});
    }
    TBaseFichierEssai b({12, 0, 2, 3});
    if (c.rejouee) {
      b.Ouvrir(chemin);
      EXPECT_EQ(b.Noms(), std::vector<std::string>{"cmd"});
      continue;
    }
    try {
      b.Ouvrir(chemin);
      FAIL() << "ouverte";
    } catch (const EExceptionAbandonLecture& x) {
      EXPECT_EQ(x.FCause, ErreurInconnue);
    }
    // A refused opening must leave nothing behind: the data sections may have been read by then,
    // yet the base is unloaded, its file closed and its tables empty.
    EXPECT_FALSE(b.Net->EstChargee());
    EXPECT_EQ(b.Net->Fichier()->GetFichierOuvert(), nullptr);
    EXPECT_TRUE(b.Noms().empty());
  }
}

// A command that fails during replay must neither stop the opening nor the commands after it. It
// is only reported in the results handed back to the caller.
TEST(NetBase, CommandeRejoueeEnEchecSignaleeEtLaSuivanteRejouee) {
  const std::string chemin = Chemin("rejeu/base.kal");
  {
    TBaseFichierEssai b;
    b.Creer(chemin);
    const uint32_t p = b.CreerArticle("p", 1);
    const TypeCommandeSerialisee creation = CommandeCreation(b, p);
    // The second creates the same article again: the unique index refuses it.
    Ajouter(b, {creation, creation, CommandeCreation(b, b.CreerArticle("q", 2))});
  }
  TBaseFichierEssai b;
  Intf<IResultat> erreurs;
  b.Ouvrir(chemin, &erreurs);
  EXPECT_EQ(b.Noms(), (std::vector<std::string>{"p", "q"}));
  // Both levels are expected in the tree: the file whose reading met the error, and the table that
  // refused the article.
  EXPECT_TRUE(Contient(erreurs.get(), chemin + " : Erreur de lecture"));
  EXPECT_TRUE(Contient(erreurs.get(), "Impossible de créer un article (ARTICLES)"));
}

// A full write replaces the file by a rename, and the hook set below runs just before it. Throwing
// from the hook simulates a delivery that fails after the new content has been prepared.
TEST(NetBase, EcritureCompleteAtomique) {
  const std::string chemin = Chemin("atomique/base.kal");
  TBaseFichierEssai b;
  b.Creer(chemin);
  b.CreerArticle("un", 1);
  b.Enregistrer();
  // Lists the folder so that a temporary file left by a successful or failed write would show up
  // as an extra entry.
  auto entrees = [&] {
    std::vector<std::string> noms;
    for (const auto& e : fs::directory_iterator(fs::path(chemin).parent_path())) noms.push_back(e.path().filename());
    return noms;
  };
  EXPECT_EQ(entrees(), std::vector<std::string>{"base.kal"});
  // The hook is global to the process. The destructor removes it even when an expectation throws,
  // otherwise the writes of later tests would fail too.
  struct TGardeCrochet {
    ~TGardeCrochet() { platform::DefinirCrochetAvantRenommage(nullptr); }
  } garde;
  // A delivery that fails once is retried.
  int echecs = 1;
  platform::DefinirCrochetAvantRenommage([&](const std::string&) {
    if (echecs-- > 0) throw std::runtime_error("panne simulée");
  });
  b.CreerArticle("deux", 2);
  b.Enregistrer();
  // The first call finds 1, throws and leaves 0; the second finds 0, passes and leaves -1. The
  // value thus proves exactly two attempts: one failure and one retry.
  EXPECT_EQ(echecs, -1);
  // A delivery that always fails leaves the old file whole.
  const std::string avant = Octets(chemin);
  platform::DefinirCrochetAvantRenommage([](const std::string&) { throw std::runtime_error("panne simulée"); });
  b.CreerArticle("trois", 3);
  // Once the retries are used up the caller gets an exception. "trois" stays in memory only, and
  // the bytes on disk are still those holding "un" and "deux".
  EXPECT_THROW(b.Enregistrer(), EExceptionEcritureFichier);
  EXPECT_EQ(Octets(chemin), avant);
  EXPECT_EQ(entrees(), std::vector<std::string>{"base.kal"});
  platform::DefinirCrochetAvantRenommage(nullptr);
  // The file stays open in its mode: an append reaches it.
  Ajouter(b, {CommandeCreation(b, b.CreerArticle("quatre", 4))});
  b.Net->Fermer();
  TBaseFichierEssai r;
  r.Ouvrir(chemin);
  // "un" and "deux" come from the last full write that succeeded, "quatre" from the appended
  // command. "trois" was neither written nor appended.
  EXPECT_EQ(r.Noms(), (std::vector<std::string>{"un", "deux", "quatre"}));
}

// A command section cut short, as by a stop in the middle of an append, must not prevent the
// opening. It is left out with one log entry, and the next append takes its place.
TEST(NetBase, SectionCommandeDechireeIgnoreeEtRecouverte) {
  // Cut inside the tag, inside the size, inside the body.
  for (int coupe : {2, 9, -3}) {
    const std::string chemin = Chemin("dechiree/" + std::to_string(coupe + 10) + ".kal");
    size_t debutDerniere = 0;
    {
      TBaseFichierEssai b;
      b.Creer(chemin);
      Ajouter(b, {CommandeCreation(b, b.CreerArticle("x", 1))});
      // The file's size between the two appends is the offset where the second section starts. It
      // serves for the cut, for the position in the log and for the size after recovery.
      debutDerniere = Octets(chemin).size();
      Ajouter(b, {CommandeCreation(b, b.CreerArticle("y", 2))});
    }
    std::string octets = Octets(chemin);
    // Positive cuts count from the start of the last section, the negative one from the end of the
    // file. The first section stays whole in each case.
    octets.resize(coupe > 0 ? debutDerniere + static_cast<size_t>(coupe) : octets.size() - 3);
    Ecrire(chemin, octets);
    {
      TJournauxInstalles journaux;
      TBaseFichierEssai b;
      b.Ouvrir(chemin);
      EXPECT_EQ(b.Noms(), std::vector<std::string>{"x"}) << coupe;
      ASSERT_EQ(journaux.Entrees().size(), 1u) << coupe;
      EXPECT_NE(journaux.Entrees()[0].find("Section CMD incomplète"), std::string::npos);
      EXPECT_NE(journaux.Entrees()[0].find(chemin + " (position " + std::to_string(debutDerniere) + ")"),
                std::string::npos);
      // The next append starts after the last whole section.
      const TypeCommandeSerialisee z = CommandeCreation(b, b.CreerArticle("z", 3));
      Ajouter(b, {z});
      // The size is exact, so the torn bytes are overwritten or removed and none is left between
      // "x" and "z". A remainder there would make the commands after it unreadable.
      EXPECT_EQ(Octets(chemin).size(), debutDerniere + z.Flux.size());
    }
    TBaseFichierEssai r;
    r.Ouvrir(chemin);
    EXPECT_EQ(r.Noms(), (std::vector<std::string>{"x", "z"}));
  }
}

TEST(NetBase, SectionCommandeIllisibleGardeLErreurDuLecteur) {
  const std::string chemin = Chemin("illisible/base.kal");
  {
    TBaseFichierEssai b;
    b.Creer(chemin);
  }
  // A whole CMD section whose body is no command.
  std::string octets = Octets(chemin);
  // The length is given because the literal holds zero bytes that would end a plain C string: 4
  // for the tag's length, 3 for "CMD", 4 for the size and 4 of body make 15.
  octets += std::string("\x03\0\0\0CMD\x04\0\0\0\xFF\xFF\xFF\xFF", 15);
  Ecrire(chemin, octets);
  TBaseFichierEssai b;
  try {
    // Unlike a torn section, one that is complete but undecodable stops the opening. The reader's
    // own error must remain in the results carried by the exception.
    b.Ouvrir(chemin);
    FAIL() << "ouverte";
  } catch (const EExceptionAbandonLecture& x) {
    EXPECT_TRUE(Contient(x.Resultat().get(), "LireCommande " + chemin + " : Erreur chargement"));
  }
}

TEST(NetBase, ImageEcriteDansUnFluxEtLueDepuisUnFlux) {
  const std::string chemin = Chemin("flux/base.kal");
  TBaseFichierEssai b;
  b.Creer(chemin);
  b.CreerArticle("un", 1);
  b.CreerArticle("deux", 2);
  b.Enregistrer();
  TMemoryStream image;
  Intf<IResultat> e;
  b.Net->EcrireDansStream(image, nullptr, e);
  // Writing to a stream gives the file's exact bytes, so an image sent elsewhere can be treated
  // like a base file.
  EXPECT_EQ(std::string(image.Octets()), Octets(chemin));
  // The data server sends it size-prefixed.
  TMemoryStream recu;
  TBinaryFormatter envoi(TEncodage::UTF8(), false, &recu);
  envoi.EcrireFlux(image);
  // Writing left the position at the end; without going back, the reader would find no size and no
  // image.
  recu.SetPosition(0);
  TBaseFichierEssai r;
  TBinaryFormatter lecture(TEncodage::UTF8(), false, &recu);
  r.Net->LireBaseDepuisStream(&lecture, nullptr, nullptr, e);
  EXPECT_TRUE(r.Net->EstChargee());
  // The stream reading state covers the reading alone. Once loaded, the base must behave like one
  // that was opened from a file.
  EXPECT_FALSE(r.Net->EstLectureFlux());
  EXPECT_EQ(r.Noms(), (std::vector<std::string>{"un", "deux"}));
  EXPECT_EQ(r.Net->ProduitAttendu(), 4u);
  EXPECT_EQ(r.Net->IdentifiantBase(), b.Net->IdentifiantBase());
}

// An image in the older multi-file layout (its 24-byte probe, then the base
// parameters): the probe accepts a third version number up to 99, but a base
// is written back in the current layout, whose header carries a third number
// below 40 only. An image read is written again and reads back; one whose
// version could not be written back is refused on reading.
TEST(NetBase, ImageAncienneDispositionRelueOuRefuseeSelonSaVersion) {
  // Wraps an image as the stream reader expects it, with its size first, and rewinds. The first
  // reading and the reading of the rewritten image both go through it.
  auto envoyer = [](std::string_view image, TMemoryStream& recu) {
    TBinaryFormatter envoi(TEncodage::UTF8(), false, &recu);
    TMemoryStream source(TMemoryStream::Vue, image);
    envoi.EcrireFlux(source);
    recu.SetPosition(0);
  };
  // The values surround the limit: 39 is the last that can be written back and 40 the first
  // refused, with 99 as the highest the probe accepts.
  for (uint16_t troisieme : {0, 2, 39, 40, 50, 99}) {
    // w0 = 3, w1 = 1, w2, w11 = 0; then 11 bytes of parameters (35 in all).
    std::string image(35, '\0');
    // The words are 16 bits with the low byte first, so w0, w1 and w2 start at offsets 0, 2 and 4.
    // Values up to 99 fit in the low byte and the high one stays zero.
    image[0] = 3;
    image[2] = 1;
    image[4] = static_cast<char>(troisieme);
    TMemoryStream recu;
    envoyer(image, recu);
    TBaseFichierEssai b;
    TBinaryFormatter lecture(TEncodage::UTF8(), false, &recu);
    Intf<IResultat> e;
    if (troisieme >= 40) {
      try {
        b.Net->LireBaseDepuisStream(&lecture, nullptr, nullptr, e);
        ADD_FAILURE() << "3.1." << troisieme << " lue";
      } catch (const EExceptionNet& x) {
        EXPECT_TRUE(Contient(x.Resultat().get(), "Erreur lecture Entete version non raisonnable")) << troisieme;
      }
      // The refusal must come before the base counts as loaded; otherwise the user would work in a
      // base that could not be saved.
      EXPECT_FALSE(b.Net->EstChargee()) << troisieme;
      continue;
    }
    ASSERT_NO_THROW(b.Net->LireBaseDepuisStream(&lecture, nullptr, nullptr, e)) << troisieme;
    ASSERT_TRUE(b.Net->EstChargee()) << troisieme;
    TMemoryStream reecrit;
    // Written in the current layout although it was read from the older one; reading this result
    // back proves that the header accepts the version.
    b.Net->EcrireDansStream(reecrit, nullptr, e);
    TMemoryStream renvoye;
    envoyer(reecrit.Octets(), renvoye);
    TBaseFichierEssai r;
    TBinaryFormatter relecture(TEncodage::UTF8(), false, &renvoye);
    EXPECT_NO_THROW(r.Net->LireBaseDepuisStream(&relecture, nullptr, nullptr, e)) << troisieme;
    EXPECT_TRUE(r.Net->EstChargee()) << troisieme;
    // The version is still 3.1 with the same third number after both readings: reading these
    // images from a stream does not raise it to the program's, unlike the file conversion above.
    EXPECT_EQ(r.Net->VersionFichier(), (TypeVersion{3, 1, static_cast<uint8_t>(troisieme), 0})) << troisieme;
  }
}

TEST(NetBase, ModesDOuvertureEssayesDansLOrdre) {
  const std::string chemin = Chemin("modes/base.kal");
  {
    TBaseFichierEssai b;
    b.Creer(chemin);
  }
  // Records each attempt as a pair. A failure gives the mode and the one to be tried next, or -1
  // when none is left; a success gives the mode and 100, a mark of this test.
  struct TEcouteur : TImplemente<TObjetInterfacable, IEcouteurOuvertureFichier> {
    TEcouteur() : TImplemente(false) {}
    void EchecOuverture(TypeModeOuvertureFichier mode, int32_t suivant, const std::string&) override {
      Vus.push_back({mode, suivant});
    }
    void FichierOuvert(TypeModeOuvertureFichier mode) override { Vus.push_back({mode, 100}); }
    std::vector<std::pair<int, int>> Vus;
  } ecouteur;
  {
    // Held by another opening that shares nothing: refused before any mode.
    TFichierReseau tenu(chemin, GOF_LectureEcritureExclusive, false, false, false);
    TBaseFichierEssai b;
    EXPECT_EQ(MessageDe([&] { b.Ouvrir(chemin); }), "Le fichier est utilisé par un autre processus");
  }
  {
    // Held for reading by another that lets nobody write: both writing
    // modes fail.
    TFichierReseau tenu(chemin, GOF_LectureSeuleExclusive, false, false, false);
    TBaseFichierEssai b;
    Intf<IResultat> e;
    EXPECT_THROW(b.Net->LireBaseDepuisFichiers(chemin, {GOF_LectureEcriture, GOF_LectureEcritureExclusive}, nullptr, 0,
                                               0, 0, &ecouteur, nullptr, e),
                 EExceptionVerrouillageFichier);
    // Both modes were tried in the order of the list, and the first failure already announced the
    // second mode. The exception comes only after the last one.
    EXPECT_EQ(ecouteur.Vus, (std::vector<std::pair<int, int>>{{GOF_LectureEcriture, GOF_LectureEcritureExclusive},
                                                              {GOF_LectureEcritureExclusive, -1}}));
  }
  // Held for reading by another: the read-write mode fails, the read-only
  // one succeeds.
  ecouteur.Vus.clear();
  TFichierReseau lecteur(chemin, GOF_LectureSeule, false, false, false);
  TBaseFichierEssai b;
  Intf<IResultat> e;
  b.Net->LireBaseDepuisFichiers(chemin, {GOF_LectureEcritureExclusive, GOF_LectureSeule}, nullptr, 0, 0, 0, &ecouteur,
                                nullptr, e);
  // The base keeps the mode that worked, not the first one asked for, so a caller can find out
  // that it may only read.
  EXPECT_EQ(b.Net->ModeOuverture(), GOF_LectureSeule);
  EXPECT_EQ(ecouteur.Vus, (std::vector<std::pair<int, int>>{{GOF_LectureEcritureExclusive, GOF_LectureSeule},
                                                            {GOF_LectureSeule, 100}}));
}

TEST(NetBase, EcouteursDOuvertureEtDeFermeture) {
  const std::string chemin = Chemin("ecouteurs/base.kal");
  {
    TBaseFichierEssai b;
    b.Creer(chemin);
  }
  // Called by hand because this test builds its tables and base itself, to hand an invoker to the
  // constructor, instead of using TBaseFichierEssai.
  TBaseNetEssai::Initialiser();
  TGestionnaireInvocateursMultiples ouverture;
  struct TNotifications {
    std::vector<int> Vus;
    void Recevoir(TBaseXi*, TypeOperationOuverture o) { Vus.push_back(o); }
  } notifications;
  // Subscribed before the base exists, so that the notification preceding the opening is received
  // too.
  ouverture.GetInvocateurEvenement<void(TBaseXi*, TypeOperationOuverture)>()->Ajouter(
      TNotifOpenCloseBaseXi(&notifications, &TNotifications::Recevoir));
  TPossede<TBaseXiDeuxTables> xi = TBaseXi::Creer<TBaseXiDeuxTables>();
  TPossede<TNetBaseEssai> net(Nouveau<TNetBaseEssai>(
      xi.get(), Intf<IPersonnalisationNetBase>(Nouveau<TPersonnalisationNetBase>(&ListeNetFormatterClassKC())),
      &ouverture));
  Intf<IResultat> e;
  // An empty list of modes is accepted and the file opens nonetheless. The expected notifications
  // are a before and after pair for the opening, then one for the closing.
  net->LireBaseDepuisFichiers(chemin, {}, nullptr, 0, 0, 0, nullptr, nullptr, e);
  net->Fermer();
  EXPECT_EQ(notifications.Vus, (std::vector<int>{cNotifAvantOuverture, cNotifApresOuverture, cNotifAvantFermeture,
                                                 cNotifApresFermeture}));
  net.reset();
}

TEST(NetBase, VerrouillageEtVersions) {
  TBaseFichierEssai b;
  EXPECT_TRUE(b.Net->Verrouiller());
  // The lock is not counted: a second request fails even from the same holder, and a single
  // release is enough to make it available again.
  EXPECT_FALSE(b.Net->Verrouiller());
  b.Net->Deverrouiller();
  EXPECT_TRUE(b.Net->Verrouiller());
  b.Net->Deverrouiller();
  // IInfosNetBase's flags.
  b.Net->SetFlag0(true);
  EXPECT_EQ(b.Net->Flags() & 1u, 1u);
  b.Net->SetBaseExemple(true);
  EXPECT_TRUE(b.Net->GetBaseExemple());
  b.Net->SetFlag0(false);
  // The first flag is bit 1 and the example flag bit 2. Both set give 3, and clearing the first
  // leaves 2, so changing one flag must not touch the other.
  EXPECT_EQ(b.Net->Flags(), 2u);
}

TEST(NetBase, NomFichierNeufEtArticlesCourants) {
  const std::string chemin = Chemin("nom/ma base.kal");
  TBaseFichierEssai b;
  b.Net->CreerFichier(chemin, {});
  // The folder and the extension are removed, and the space inside the name is kept.
  EXPECT_EQ(b.Net->GetNom(), "ma base");
  EXPECT_EQ(b.Net->ModeOuverture(), GOF_LectureEcriture);
  // CreerFichier only makes and opens an empty file. The content comes with Creer, called further
  // down before any article is made.
  EXPECT_EQ(b.Net->Fichier()->GetTaille(), 0);
  // The neutral mode has no name.
  b.Net->EntrerEtat(static_cast<TypeEtatNetBase>(13));
  EXPECT_EQ(b.Net->GetNom(), "");
  // A file held by another opening that shares nothing cannot be created.
  TBaseFichierEssai autre;
  // The holder is b, which still has the file open from its own creation. Its choice of read-write
  // mode does not let a second base create over it.
  EXPECT_THROW(autre.Net->CreerFichier(chemin, {GOF_LectureEcriture}), EExceptionVerrouillageFichier);
  // The cursors' current articles are saved and restored.
  Intf<IResultat> e;
  b.Net->Creer(nullptr, true, e);
  const uint32_t un = b.CreerArticle("un", 1), deux = b.CreerArticle("deux", 2);
  TGestionCourant_* courant = b.Xi->FArticles->GestionCourant();
  ASSERT_NE(courant, nullptr);
  courant->Acceder(un);
  // The cursor is on "un" when saved, then moved to "deux" on purpose. Restoring must bring it
  // back, which would prove nothing had it not moved.
  b.Net->SauverCourants();
  courant->Acceder(deux);
  b.Net->RestaurerCourants(false);
  EXPECT_EQ(courant->NumeroCourant(), un);
}

// A new base whose version is still unset has the program's: it declares
// every table, those that first came with a later version included; a table
// newer than the program is still left out.
TEST(NetBase, ANewBaseWithoutVersionDeclaresEveryTable) {
  struct Cas {
    TypeVersion premiereAutres;
    bool declaree;
  };
  for (const Cas& c : {Cas{{12, 0, 0}, true}, Cas{{12, 0, 2, 0}, true}, Cas{{12, 0, 3}, false}}) {
    TBaseFichierEssai b({12, 0, 2, 0}, c.premiereAutres);
    b.Net->CreerFichier(Chemin("neuve.kal"), {});
    // The precondition of the case: just after CreerFichier the version has no number at all. If
    // it were already set, the declarations below would follow the ordinary path.
    ASSERT_TRUE(b.Net->VersionFichier().Numeros.empty());
    b.Net->DeclarerNetDonnees();
    EXPECT_NE(b.Net->ChercherNetDonnee("ARTICLES"), nullptr);
    EXPECT_EQ(b.Net->ChercherNetDonnee("AUTRES") != nullptr, c.declaree) << c.premiereAutres.EnChaine();
  }
}

// A network base lets go of its tables when it dies or binds other tables,
// also when it was marked as a copy after it was bound (the tables must not
// keep a dangling link to it).
TEST(NetBase, TablesLetGoOfADestroyedOrUnboundBase) {
  TBaseNetEssai::Initialiser();
  for (bool copie : {false, true}) {
    // Both sets of tables are declared outside the inner blocks, so they outlive the network base
    // and their link to it can be examined after its destruction.
    TPossede<TBaseXiEssaiNet> xi(TBaseXi::Creer<TBaseXiEssaiNet>());
    TPossede<TBaseXiEssaiNet> autre(TBaseXi::Creer<TBaseXiEssaiNet>());
    {
      TPossede<TNetBaseTrans> net(Nouveau<TNetBaseTrans>(xi.get()));
      ASSERT_EQ(xi->BaseTrans(), static_cast<IBaseTrans*>(net.get()));
      // The mark comes after the constructor has already linked the tables. Unlinking must
      // therefore look at the link itself and not at whether the base is a copy.
      if (copie) net->EntrerEtat(ENB_Copie);
      net->SetBaseXi(autre.get());
      EXPECT_EQ(xi->BaseTrans(), nullptr) << copie;
      // A copy does not register itself with the tables it binds, so the new ones stay unlinked.
      // An ordinary base takes them over.
      EXPECT_EQ(autre->BaseTrans(), copie ? nullptr : static_cast<IBaseTrans*>(net.get())) << copie;
    }
    EXPECT_EQ(autre->BaseTrans(), nullptr) << copie;
    {
      // Second path: the base dies while still bound to its first tables, so here the destructor
      // alone has to clear the link.
      TPossede<TNetBaseTrans> net(Nouveau<TNetBaseTrans>(xi.get()));
      if (copie) net->EntrerEtat(ENB_Copie);
    }
    EXPECT_EQ(xi->BaseTrans(), nullptr) << copie;
  }
}

}  // namespace essai_netbase_net_base
