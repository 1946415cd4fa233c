// The store of external files: paths under the genre's root, digests, taken
// paths, the undo of the file steps with the transactions, and what a
// stopped process leaves behind.
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "clientserver/orders/AppelExterieur.h"
#include "core/stream/BinaryFormatter.h"
#include "model/BaseXiKC.h"
#include "model/ImportsTraductions.h"
#include "placement/ResultatsBase.h"
#include "services/ServicesCommuns.h"
#include "tests/services/RacineFichiersExternesEssai.h"

namespace kc::essai_magasin_fichiers {

using essai_services::Refus;
using essai_services::RacineAvecFichiers;

// Exercises the external file store by comparing three views of it: the record held by Racine, the
// bytes found on disk, and the content read back through the service. Tests usually create files
// first, then take a snapshot of the disk paths and the record count, so a refused or undone call
// can be shown to have left both unchanged. Changes run either on their own or inside an outer
// transaction, whose journal in the transactions folder allows the files to be put back. The later
// tests cover a journal left by a stopped child process, calls marked as coming from outside, and
// import reports stored through the same records. Two tests need no store at all: one reads a
// hand-built stream, the other maps relative paths under a root.
class MagasinFichiers : public RacineAvecFichiers {};

// Expected digest of the three bytes "abc". It is written in upper case because the comparison
// with Checksum is an exact string match.
constexpr const char* kMd5Abc = "900150983CD24FB0D6963F7D28E17F72";

// Follows each creation through to the record, the disk and the reading back. The record keeps the
// path exactly as given, with backslashes, while the disk path has the genre's folder in front and
// uses slashes: "Enseignants\57.jpg" under genre 10 is found at Base/PHOTO/Enseignants/57.jpg.
TEST_F(MagasinFichiers, CreeEtRelu) {
  struct Cas {
    const char* Chemin;
    uint32_t Genre;
    std::string Octets;
    const char* SurDisque;
    // Null means that no exact digest is expected; the length and alphabet checks still apply to
    // that row.
    const char* Empreinte;
  };
  // The photo row gives its length, 4, explicitly: built from the literal alone, the string would
  // stop at the embedded zero byte and hold only two bytes. The row of genre 5 expects its file
  // directly under Base, with no folder for the genre.
  const Cas cas[] = {
      {"Lettres\\modele.odt", 2, "abc", "Base/LettreType/Lettres/modele.odt", kMd5Abc},
      {"Enseignants\\57.jpg", 10, std::string("\xFF\xD8\0\x01", 4), "Base/PHOTO/Enseignants/57.jpg", nullptr},
      {"vide.txt", 5, "", "Base/vide.txt", "D41D8CD98F00B204E9800998ECF8427E"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Chemin);
    const uint32_t n = Creer(c.Chemin, c.Genre, c.Octets);
    const TypeFichierExterne* f = Racine->XiFichierExterne()->Donnees(n);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Genre, c.Genre);
    EXPECT_EQ(f->CheminRelatif, c.Chemin);
    EXPECT_EQ(f->Taille, static_cast<int64_t>(c.Octets.size()));
    if (c.Empreinte) EXPECT_EQ(f->Checksum, c.Empreinte);
    // The form of the digest is checked apart from its value: 32 characters, with lower-case hex
    // digits refused as well.
    EXPECT_EQ(f->Checksum.size(), 32u);
    EXPECT_EQ(f->Checksum.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(Contenu(c.SurDisque), c.Octets);
    EXPECT_EQ(Relu(n), c.Octets);
  }
  // Nothing waits in the transactions folder once committed.
  EXPECT_FALSE(std::filesystem::exists(Transactions() + "/Journal.txt"));
}

// Each refusal must come before any effect, so the record count and the set of disk paths are
// compared with the snapshot after every row. The rows cover a path already taken, paths that are
// malformed or climb out of the folder, and genres that are not declared.
TEST_F(MagasinFichiers, CheminsEtGenresRefusesSansRienEcrire) {
  // Takes the path that the first row asks for again. It has to exist before the snapshot, or the
  // comparison would count it as a change.
  Creer("pris.txt", 2, "abc");
  const std::set<std::string> avant = SurDisque();
  const size_t nb = NbFichiers();
  struct Cas {
    const char* Chemin;
    uint32_t Genre;
    const char* Message;
  };
  const Cas cas[] = {
      {"pris.txt", 2, "Erreur indéterminée (Fichier externe déjà utilisé : \"pris.txt\")"},
      {"..\\x", 2, "Erreur indéterminée (Nom de fichier incorrect : \"..\\x\")"},
      {"\\x", 2, "Erreur indéterminée (Nom de fichier incorrect : \"\\x\")"},
      {"a/b", 2, "Erreur indéterminée (Nom de fichier incorrect : \"a/b\")"},
      {"C:x", 2, "Erreur indéterminée (Nom de fichier incorrect : \"C:x\")"},
      {"a\\..\\..\\x", 2, "Erreur indéterminée (Nom de fichier incorrect : \"a\\..\\..\\x\")"},
      {"a\\\\b", 2, "Erreur indéterminée (Nom de fichier incorrect : \"a\\\\b\")"},
      {"", 2, "Erreur indéterminée (Nom de fichier incorrect : \"\")"},
      {"x.txt", 7, "Erreur indéterminée (Genre de fichier externe non déclaré : 7)"},
      {"x.txt", 0, "Erreur indéterminée (Genre de fichier externe non déclaré : 0)"},
      {"x.txt", 12, "Erreur indéterminée (Genre de fichier externe non déclaré : 12)"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Chemin);
    // Starts at a value other than zero so that the check below proves the refused call reset the
    // number, instead of merely leaving it alone.
    uint32_t n = 77;
    EXPECT_EQ(Refus([&] { Fichiers->CreerFichier(c.Chemin, c.Genre, Flux("xyz").get(), n); }), c.Message);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(NbFichiers(), nb);
    EXPECT_EQ(SurDisque(), avant);
  }
  uint32_t n = 0;
  // A null stream is refused with its own message although the path and the genre are both valid.
  EXPECT_EQ(Refus([&] { Fichiers->CreerFichier("y.txt", 2, nullptr, n); }), "Contexte d'appel incorrect");
  EXPECT_EQ(SurDisque(), avant);
  EXPECT_FALSE(TransactionOuverte());
}

// Only a record makes a path taken. Here the file is written straight to disk without one, so the
// creation succeeds and its content replaces the old bytes instead of being refused as already
// used.
TEST_F(MagasinFichiers, UnFichierQueNulNeNommeEstRemplace) {
  std::filesystem::create_directories(Base() + "/DocJoint");
  std::ofstream(Base() + "/DocJoint/orphelin.pdf") << "ancien";
  const uint32_t n = Creer("orphelin.pdf", 1, "nouveau");
  EXPECT_EQ(Contenu("Base/DocJoint/orphelin.pdf"), "nouveau");
  EXPECT_EQ(Relu(n), "nouveau");
}

// A creation, a replacement, a deletion and a renaming, each committed in
// its own nested transaction: the outer rollback undoes them all, byte for
// byte; an outer commit keeps them and leaves nothing in the transactions
// folder.
TEST_F(MagasinFichiers, AnnulationAvecLaTransactionExterieure) {
  const uint32_t remplace = Creer("remplace.txt", 2, "contenu remplacé");
  const uint32_t supprime = Creer("supprime.txt", 2, "contenu supprimé");
  const uint32_t renomme = Creer("renomme.txt", 2, "contenu renommé");
  const std::set<std::string> avant = SurDisque();
  const size_t nb = NbFichiers();
  // The order of the two passes matters. The rollback pass must restore the three files and their
  // records, because the commit pass then replaces, deletes and renames the same ones.
  for (bool valider : {false, true}) {
    SCOPED_TRACE(valider ? "commit" : "rollback");
    // This outer transaction encloses the four calls below. Their own commits must not be final
    // while it is open, which is what the rollback branch verifies.
    Intf<ITransactionBase> t = Racine->CreerTransaction(false);
    // The name differs per pass, so the commit pass does not depend on "cree.txt" having been
    // freed by the rollback.
    const uint32_t cree = Creer(valider ? "cree2.txt" : "cree.txt", 2, "neuf");
    Fichiers->ModifierFichier(remplace, Flux(valider ? "autre" : "écrasé").get(), false);
    Fichiers->SupprimerFichier(supprime, false);
    // The new path has a folder that no earlier step created; the rename makes it. After the
    // rollback the set of paths on disk must again equal the snapshot.
    Fichiers->ModifierNomFichier(renomme, "Dossier\\nouveau.txt", true);
    // The journal has to be there while the outer transaction is open, even though the nested ones
    // have ended: it is what the undo would work from.
    EXPECT_TRUE(std::filesystem::exists(Transactions() + "/Journal.txt"));
    EXPECT_EQ(Contenu("Base/LettreType/Dossier/nouveau.txt"), "contenu renommé");
    if (!valider) {
      t->Rollback();
      EXPECT_EQ(SurDisque(), avant);
      EXPECT_EQ(Contenu("Base/LettreType/remplace.txt"), "contenu remplacé");
      EXPECT_EQ(Contenu("Base/LettreType/supprime.txt"), "contenu supprimé");
      EXPECT_EQ(NbFichiers(), nb);
      // The number returned by the undone creation must no longer name a record; the equal record
      // count alone would not show which record went.
      EXPECT_FALSE(Racine->XiFichierExterne()->ArticleExiste(cree));
      EXPECT_EQ(Relu(remplace), "contenu remplacé");
      EXPECT_EQ(Relu(supprime), "contenu supprimé");
      EXPECT_EQ(Relu(renomme), "contenu renommé");
      EXPECT_EQ(Racine->XiFichierExterne()->Donnees(renomme)->CheminRelatif, "renomme.txt");
    } else {
      t->Commit();
      // Drops the reference to the finished transaction before the checks, so they run with no
      // outer transaction held.
      t = nullptr;
      EXPECT_EQ(Relu(cree), "neuf");
      EXPECT_EQ(Relu(remplace), "autre");
      EXPECT_FALSE(Racine->XiFichierExterne()->ArticleExiste(supprime));
      EXPECT_FALSE(std::filesystem::exists(Base() + "/LettreType/supprime.txt"));
      EXPECT_EQ(Relu(renomme), "contenu renommé");
      EXPECT_FALSE(std::filesystem::exists(Base() + "/LettreType/renomme.txt"));
    }
    // Keeps only the paths that lie in the transactions folder. Both endings must leave none:
    // neither the journal nor saved copies.
    const std::set<std::string> attente = [&] {
      std::set<std::string> r;
      for (const std::string& f : SurDisque())
        if (f.find("_SysTransaction") != std::string::npos) r.insert(f);
      return r;
    }();
    // The first path is streamed only when the check fails, that is when the set has at least one
    // element, so begin() is not dereferenced on an empty set.
    EXPECT_TRUE(attente.empty()) << *attente.begin();
  }
}

// A refused rename must leave the record and both files as they were. The target is checked for
// being taken and for its form, just as at creation.
TEST_F(MagasinFichiers, RenommageSurUnCheminPrisRefuse) {
  const uint32_t a = Creer("a.txt", 2, "A");
  Creer("b.txt", 2, "B");
  EXPECT_EQ(Refus([&] { Fichiers->ModifierNomFichier(a, "b.txt", true); }),
            "Erreur indéterminée (Fichier externe déjà utilisé : \"b.txt\")");
  EXPECT_EQ(Refus([&] { Fichiers->ModifierNomFichier(a, "..\\b.txt", true); }),
            "Erreur indéterminée (Nom de fichier incorrect : \"..\\b.txt\")");
  EXPECT_EQ(Racine->XiFichierExterne()->Donnees(a)->CheminRelatif, "a.txt");
  EXPECT_EQ(Contenu("Base/LettreType/a.txt"), "A");
  EXPECT_EQ(Contenu("Base/LettreType/b.txt"), "B");
  // The record alone: the file keeps its name.
  Fichiers->ModifierNomFichier(a, "c.txt", false);
  EXPECT_EQ(Racine->XiFichierExterne()->Donnees(a)->CheminRelatif, "c.txt");
  EXPECT_TRUE(std::filesystem::exists(Base() + "/LettreType/a.txt"));
}

// The second argument of SupprimerFichier decides what a missing file means. With false the
// deletion is refused and the record stays; with true the record is deleted all the same. Both
// files are removed behind the store's back to set this up.
TEST_F(MagasinFichiers, FichierDejaAbsent) {
  const uint32_t a = Creer("a.txt", 2, "A");
  const uint32_t b = Creer("b.txt", 2, "B");
  std::filesystem::remove(Base() + "/LettreType/a.txt");
  std::filesystem::remove(Base() + "/LettreType/b.txt");
  EXPECT_EQ(Refus([&] { Fichiers->SupprimerFichier(a, false); }),
            "Le fichier externe n'existe pas dans la base (a.txt)");
  EXPECT_TRUE(Racine->XiFichierExterne()->ArticleExiste(a));
  Fichiers->SupprimerFichier(b, true);
  EXPECT_FALSE(Racine->XiFichierExterne()->ArticleExiste(b));
  // The tolerance covers the file only: once the record is gone too, the call is refused even with
  // true.
  EXPECT_EQ(Refus([&] { Fichiers->SupprimerFichier(b, true); }), "L'article n'existe pas dans la base");
}

// Moves the record and the file apart on purpose and brings them together again, to show which
// calls touch which side. Reading back works only while the two agree.
TEST_F(MagasinFichiers, EnregistrementSeulEtFichierSeul) {
  const uint32_t a = Creer("a.txt", 2, "abc");
  // The result tells whether the record changed: the same "abc" gives false, and "abcd" then gives
  // true with a size of 4.
  EXPECT_FALSE(Fichiers->ModifierEnregistrement(a, Flux("abc").get()));
  EXPECT_TRUE(Fichiers->ModifierEnregistrement(a, Flux("abcd").get()));
  EXPECT_EQ(Racine->XiFichierExterne()->Donnees(a)->Taille, 4);
  EXPECT_EQ(Contenu("Base/LettreType/a.txt"), "abc");  // no file written
  // The physical file alone: the record keeps its size and digest.
  Fichiers->ModifierFichier(a, Flux("abcd").get(), true);
  EXPECT_EQ(Relu(a), "abcd");
  // Two bytes against a record that still says four: the next reading must be refused.
  Fichiers->ModifierFichier(a, Flux("xy").get(), true);
  EXPECT_EQ(Racine->XiFichierExterne()->Donnees(a)->Taille, 4);
  EXPECT_NE(Refus([&] { Relu(a); }), "");  // no longer matches its record
  // Deletes the record alone; the file stays on disk, which SupprimerFichier would not leave.
  Fichiers->SupprimerArticle(a);
  EXPECT_FALSE(Racine->XiFichierExterne()->ArticleExiste(a));
  EXPECT_TRUE(std::filesystem::exists(Base() + "/LettreType/a.txt"));
}

// These operations exist in the interface but answer with a refusal that ends in their own name.
// The last two checks show that the file and the single record came through all five calls.
TEST_F(MagasinFichiers, OperationsNonOffertes) {
  const uint32_t a = Creer("a.txt", 2, "abc");
  uint32_t n = 0;
  const std::pair<const char*, std::function<void()>> cas[] = {
      {"CreerEnregistrement", [&] { Fichiers->CreerEnregistrement("b.txt", 2, n); }},
      {"CreerEnregistrementFichier", [&] { Fichiers->CreerEnregistrementFichier(a, Flux("x").get()); }},
      {"RenommerFichierPhysique", [&] { Fichiers->RenommerFichierPhysique(a, "b.txt"); }},
      {"GestionFichierPhysiqueAbsent", [&] { Fichiers->GestionFichierPhysiqueAbsent(a); }},
      {"SupprimerFichierPhysique", [&] { Fichiers->SupprimerFichierPhysique(a); }},
  };
  for (const auto& [nom, appel] : cas) EXPECT_EQ(Refus(appel), std::string("Opération non disponible : ") + nom);
  EXPECT_EQ(Relu(a), "abc");
  EXPECT_EQ(NbFichiers(), 1u);
}

// A process stopped inside a transaction leaves its steps in the journal:
// the records it made were never committed (the base file does not hold
// them), and RollBack, run when the base is read again, puts the files back.
TEST_F(MagasinFichiers, JournalLaisseParUnProcessusArrete) {
  const uint32_t remplace = Creer("remplace.txt", 2, "contenu remplacé");
  const uint32_t supprime = Creer("supprime.txt", 2, "contenu supprimé");
  const std::set<std::string> avant = SurDisque();
  const pid_t enfant = ::fork();
  ASSERT_NE(enfant, -1);
  if (enfant == 0) {
    // Never committed nor rolled back. The exit below skips destructors, so releasing this
    // reference cannot end the transaction and tidy the files away.
    Intf<ITransactionBase> t = Racine->CreerTransaction(false);
    try {
      Creer("cree.txt", 2, "neuf");
      Fichiers->ModifierFichier(remplace, Flux("écrasé").get(), false);
      Fichiers->SupprimerFichier(supprime, false);
    } catch (...) {
      ::_exit(2);
    }
    ::_exit(0);  // stopped: neither commit nor rollback
  }
  int statut = 0;
  ASSERT_EQ(::waitpid(enfant, &statut, 0), enfant);
  ASSERT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0);
  // These three checks prove that the child's changes really reached the disk; without them the
  // rollback could pass with nothing to undo.
  ASSERT_EQ(Contenu("Base/LettreType/remplace.txt"), "écrasé");
  ASSERT_FALSE(std::filesystem::exists(Base() + "/LettreType/supprime.txt"));
  ASSERT_TRUE(std::filesystem::exists(Base() + "/LettreType/cree.txt"));

  // A line that names a file outside every root is refused, not followed.
  const std::string dehors = Dossier + "/dehors.txt";
  std::ofstream(dehors) << "garde";
  // Appended, so the child's own lines stay in front. RollBack must pass over this one and still
  // undo the others.
  std::ofstream(Transactions() + "/Journal.txt", std::ios::app) << "999\tC\t" << dehors << "\t\n";

  Fichiers->RollBack();
  // The expected set is the one from before the fork plus the outside file: "cree.txt" is gone,
  // "supprime.txt" is back and "dehors.txt" has survived.
  std::set<std::string> attendu = avant;
  attendu.insert("dehors.txt");
  EXPECT_EQ(SurDisque(), attendu);
  EXPECT_EQ(Relu(remplace), "contenu remplacé");
  EXPECT_EQ(Relu(supprime), "contenu supprimé");
}

// The cleaning must tell leftovers from undo data still in use. "5.sav" belongs to no open
// transaction and goes, while the data saved for the change to "a.txt" must stay, or the rollback
// that follows could not bring back "avant".
TEST_F(MagasinFichiers, SupprimerRollBackInformationsGardeLesTransactionsOuvertes) {
  const uint32_t a = Creer("a.txt", 2, "avant");
  // An output stream does not create folders, so this one has to exist before "5.sav" is written.
  std::filesystem::create_directories(Transactions());
  std::ofstream(Transactions() + "/5.sav") << "reste d'un autre processus";
  Intf<ITransactionBase> t = Racine->CreerTransaction(false);
  Fichiers->ModifierFichier(a, Flux("après").get(), false);
  Fichiers->SupprimerRollBackInformations();
  EXPECT_FALSE(std::filesystem::exists(Transactions() + "/5.sav"));
  t->Rollback();
  EXPECT_EQ(Relu(a), "avant");
  // With no transaction open any more, nothing needs the journal, and it must be absent
  // afterwards.
  Fichiers->SupprimerRollBackInformations();
  EXPECT_FALSE(std::filesystem::exists(Transactions() + "/Journal.txt"));
}

// The size a stream announces on the wire must match its bytes: a shorter
// stream is refused as it is read, before any operation sees it.
TEST(FluxAnnonce, TailleAnnonceeSuperieureRefusee) {
  DeclarerClassesFichiersExternes();
  TMemoryStream octets;
  TPossede<TBinaryFormatter> f{Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &octets)};
  f->SetAvecExceptions(true);
  f->EcrireString("TFLUXSERIALISABLE");
  const int32_t annonce = 1000;
  octets.WriteBuffer(&annonce, 4);
  octets.WriteBuffer("abcdefghij", 10);
  f->EcrireInt64(0);
  // Writing left the position at the end; the reading must start again from the class name.
  octets.SetPosition(0);
  Intf<IInterface> o;
  EXPECT_EQ(Refus([&] { f->LireObjet(TFSTout::Classe(), o); }), "Erreur de lecture du flux");
  EXPECT_FALSE(o);
}

// Checks the path mapping alone, without store or disk. Backslashes separate folders and become
// slashes; dot parts, an empty last part, a slash, a drive and an absolute path are refused.
TEST(CheminFichierExterne, ToujoursSousLaRacine) {
  struct Cas {
    const char* Relatif;
    const char* Attendu;  // nullptr: refused
  };
  const Cas cas[] = {
      {"a.jpg", "/r/PHOTO/a.jpg"},
      {"Enseignants\\57.jpg", "/r/PHOTO/Enseignants/57.jpg"},
      {"..", nullptr},
      {".\\a", nullptr},
      {"a\\", nullptr},
      {"a/b", nullptr},
      {"C:\\a", nullptr},
      {"/etc/passwd", nullptr},
  };
  for (const Cas& c : cas) {
    // Filled beforehand so that a refusal is seen to clear the result: a caller that ignores the
    // return value gets an empty path, not an old one.
    std::string chemin = "reste";
    EXPECT_EQ(CheminFichierExterneSousRacine("/r/PHOTO", c.Relatif, chemin), c.Attendu != nullptr) << c.Relatif;
    EXPECT_EQ(chemin, c.Attendu ? c.Attendu : "") << c.Relatif;
  }
  std::string chemin;
  // An empty root is refused even for a valid name; otherwise the result would not lie under any
  // root.
  EXPECT_FALSE(CheminFichierExterneSousRacine("", "a.jpg", chemin));
}

}  // namespace kc::essai_magasin_fichiers

namespace kc::essai_magasin_fichiers {

// From another process, a user who does not administer the current data
// server changes nothing through the store; the same calls from inside (the
// services that store files) go through.
TEST_F(MagasinFichiers, ChangementsDeLExterieurReservesALAdministration) {
  const uint32_t a = Creer("a.txt", 2, "A");
  const std::set<std::string> avant = SurDisque();
  const size_t nb = NbFichiers();
  uint32_t cree = 0;
  struct Cas {
    const char* Operation;
    std::function<void()> Appel;
  };
  const Cas cas[] = {
      {"CreerFichier", [&] { Fichiers->CreerFichier("b.txt", 2, Flux("B").get(), cree); }},
      {"ModifierNomFichier", [&] { Fichiers->ModifierNomFichier(a, "c.txt", true); }},
      {"ModifierFichier", [&] { Fichiers->ModifierFichier(a, Flux("Z").get(), false); }},
      {"ModifierEnregistrement", [&] { Fichiers->ModifierEnregistrement(a, Flux("Z").get()); }},
      {"SupprimerFichier", [&] { Fichiers->SupprimerFichier(a, true); }},
      {"SupprimerArticle", [&] { Fichiers->SupprimerArticle(a); }},
      {"RollBack", [&] { Fichiers->RollBack(); }},
      {"SupprimerRollBackInformations", [&] { Fichiers->SupprimerRollBackInformations(); }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Operation);
    // Lives for one turn of the loop only. The comparisons after it, and the last modification,
    // therefore run as inside calls.
    TGardeAppelExterieur exterieur(c.Operation);
    EXPECT_EQ(Refus(c.Appel), "Droits insuffisants");
  }
  EXPECT_EQ(SurDisque(), avant);
  EXPECT_EQ(NbFichiers(), nb);
  EXPECT_EQ(Relu(a), "A");
  // Reading stays open; inside calls go through.
  {
    TGardeAppelExterieur exterieur("GetStreamFichier");
    EXPECT_EQ(Relu(a), "A");
  }
  Fichiers->ModifierFichier(a, Flux("Z").get(), false);
  EXPECT_EQ(Relu(a), "Z");
}

// An import report goes to its kind's folder, reads back through the report
// and through the store, takes the new content, and its file goes with it.
TEST_F(MagasinFichiers, RapportDImportRangeEtRelu) {
  Service<TServiceRapportDImport>();
  Intf<IServiceRapportDImport> rapports = Liste.GetService<IServiceRapportDImport>();
  ASSERT_TRUE(rapports);
  // Reads a report's file to a string. The call hands back a raw pointer, which TPossede takes
  // over so it is released on return, after the bytes have been copied. "(nul)" keeps a missing
  // stream apart from an empty one.
  const auto relu = [&](uint32_t rapport) {
    TFluxSerialisable* lu = nullptr;
    rapports->RecupererStreamFichier(rapport, lu);
    TPossede<TFluxSerialisable> garde(lu);
    return lu ? std::string(lu->Octets()) : "(nul)";
  };
  uint32_t n = 0;
  // Refus gives an empty string when the call does not raise, so this both runs the creation and
  // reports the message if it fails.
  EXPECT_EQ(Refus([&] { rapports->Creer("Import élèves", TDateTime(46000.0), 3, Flux("<xml/>").get(), {}, n); }), "");
  ASSERT_NE(n, 0u);
  EXPECT_FALSE(TransactionOuverte());
  // The report does not hold the bytes: it names the external file by number, and that is the
  // number read through the store below.
  const uint32_t fichier = Racine->XiRapportDImport()->Donnees(n)->NumeroFichierExterne;
  const TypeFichierExterne* f = Racine->XiFichierExterne()->Donnees(fichier);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Genre, 8u);
  EXPECT_EQ(f->CheminRelatif, "Import élèves.xml");
  // Compares the whole disk, not just the one file, so a journal or saved copy left by the
  // creation would fail here. The file's name is the report's title with ".xml" added.
  EXPECT_EQ(SurDisque(), std::set<std::string>{"Base/RapportImport/Import élèves.xml"});
  EXPECT_EQ(Contenu("Base/RapportImport/Import élèves.xml"), "<xml/>");
  EXPECT_EQ(relu(n), "<xml/>");
  EXPECT_EQ(Relu(fichier), "<xml/>");

  EXPECT_EQ(Refus([&] { rapports->Modifier(n, TDateTime(46001.0), 4, Flux("<xml>2</xml>").get()); }), "");
  EXPECT_EQ(relu(n), "<xml>2</xml>");
  // The new content is found at the same path: a change rewrites the report's file instead of
  // adding another.
  EXPECT_EQ(Contenu("Base/RapportImport/Import élèves.xml"), "<xml>2</xml>");

  // Deleting the report must take its external file record and its file along; the checks look for
  // what is left in both tables and on disk.
  EXPECT_EQ(Refus([&] { rapports->Supprimer(n); }), "");
  EXPECT_EQ(Racine->XiRapportDImport()->GetNbArticles(), 0);
  EXPECT_EQ(NbFichiers(), 0u);
  EXPECT_TRUE(SurDisque().empty());
  EXPECT_FALSE(TransactionOuverte());
}

}  // namespace kc::essai_magasin_fichiers
