/*
 * Exercises the users base from its profiles file up to the stream that carries it between
 * servers. A manager under test loads, creates, replaces or receives a base in a folder of its
 * own, and the test then compares the tables in memory, the bytes on disk and the messages left
 * behind. Older file versions are built by hand, section by section, and pushed through the
 * ordinary reading to check their conversion. The helpers in the anonymous namespaces supply those
 * files, record messages and client proxies, and flatten error trees. Extensions placed in the
 * process-wide dictionary are taken out again, since the other tests of the process share it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <filesystem>
#include <fstream>

#include "app/MessagesSimples.h"
#include "core/crypto/ChiffrementNorvel.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/stream/BinaryFormatter.h"
#include "core/text/Hexa.h"
#include "core/xi/DroitsUtilisateurs.h"
#include "netbase/ExceptionsNet.h"
#include "netbase/FichierNetBase.h"
#include "netbase/GestionBaseUtilisateurs.h"
#include "netbase/NetFormatter.h"
#include "netbase/SqueletteNetFichier.h"
#include "netbase/Verification.h"
#include "platform/FichierPartage.h"
#include "platform/Fichiers.h"
#include "tests/commun/Essais.h"
#include "tests/commun/SansPrivileges.h"
#include "tests/netbase/BaseUtilisateursEssai.h"
#include "tests/netbase/ChampsUtilisateursEssai.h"
#include "tests/commun/CheminsEssai.h"

using namespace kc;
using namespace essai_uti;
namespace fs = std::filesystem;

namespace {

// Empties the folder before handing it over, so files left by an earlier run cannot turn an
// expected creation into a load. A second call with the same name therefore wipes what the first
// one held. The path comes back without a trailing slash, and callers append "/base.profils"
// themselves.
std::string Dossier(const std::string& nom) {
  const std::string d = kc::essai::DossierEssais() + "base_utilisateurs/" + nom;
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

// A file that cannot be opened reads as an empty string, with no error. Tests that depend on the
// content check its size or compare it with bytes known beforehand.
std::string Lire(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Truncates first, so a shorter text leaves no tail of the former file. The stream closes on
// return, which puts the bytes in the file before the test opens it through a manager.
void Ecrire(const std::string& chemin, const std::string& octets) {
  std::ofstream f(chemin, std::ios::binary | std::ios::trunc);
  f.write(octets.data(), static_cast<std::streamsize>(octets.size()));
}

// The names of the files of a folder.
std::vector<std::string> Fichiers(const std::string& dossier) {
  // A directory is walked in no specified order; sorting lets the tests compare the whole list and
  // rely on positions, such as the set-aside file coming before base.profils.
  std::vector<std::string> noms;
  for (const auto& e : fs::directory_iterator(dossier)) noms.push_back(e.path().filename().string());
  std::sort(noms.begin(), noms.end());
  return noms;
}

// Records the information messages.
class TMessagesEssai : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  // Answers mrOk at once, as if the user had closed the dialog, so a load that reports something
  // runs on without a screen. The text alone is kept; title, icons and buttons are dropped.
  int AfficherMessage(bool, const std::string& message, const std::string&, uint8_t, uint16_t, TControleFenetre*,
                      uint8_t, uint8_t, uint8_t) override {
    Messages.push_back(message);
    return mrOk;
  }
  int AfficherMessageAvecDelai(const std::string& message, const std::string&, uint32_t, uint8_t, uint16_t, uint8_t,
                               uint8_t) override {
    Messages.push_back(message);
    return mrOk;
  }
  bool MessageEnCours() override { return false; }
  std::vector<std::string> Messages;
};

// Puts the recorder in the shared dictionary for the lifetime of this object. It has to be
// declared before the load whose messages are wanted, and its destructor removes the extension so
// that later tests do not write into it.
struct TMessagesInstalles {
  TMessagesInstalles() : Messages(Nouveau<TMessagesEssai>()) {
    auto pile = NouvelleInterface<IPileGestionMessageSimple, TPileGestionMessageSimple>(
        Intf<IGestionMessageSimple>(Messages.get()));
    TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID, Intf<IInterface>(pile.get()));
  }
  ~TMessagesInstalles() { TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID); }
  // A reference of its own, apart from the one held by the stack of message handlers, so the
  // recorded texts can be read from the test.
  Intf<TMessagesEssai> Messages;
};

std::string NomGroupe(TBaseXiUTI& b, uint32_t n) { return b.XiGroupeUtilisateurs()->Donnees(n)->Nom; }

// Sorted by name, so the comparison does not depend on the order in which the groups were created
// or numbered.
std::vector<std::string> NomsGroupes(TBaseXiUTI& b) {
  std::vector<std::string> noms;
  for (uint32_t n : b.XiGroupeUtilisateurs()->GetNumerosArticles()) noms.push_back(NomGroupe(b, n));
  std::sort(noms.begin(), noms.end());
  return noms;
}

// A profiles file made by a manager whose new bases have the test services.
std::string NouveauFichier(const std::string& dossier) {
  // The manager is local and gone when the path is returned, which leaves the file free for the
  // caller to alter, reopen or replace.
  TGestionEssai g(dossier);
  EXPECT_EQ(g.Gestion->ChargerFichier(false), kChargementCree);
  return dossier + "/base.profils";
}

}  // namespace

// ---------------------------------------------------------------------------
// Initial articles and the profiles file

TEST(BaseUtilisateurs, ChargerFichierAbsentCreeLesArticlesInitiaux) {
  const std::string d = Dossier("creation");
  TGestionEssai g(d);
  EXPECT_EQ(g.Gestion->ChargerFichier(true), kChargementCree);
  const std::string chemin = d + "/base.profils";
  // Checked before stat so that a missing file is told apart from a wrong mode.
  ASSERT_TRUE(fs::exists(chemin));
  struct stat etat {};
  ASSERT_EQ(::stat(chemin.c_str(), &etat), 0);
  // Logins and passwords are only scrambled in it: its owner alone reads it.
  EXPECT_EQ(etat.st_mode & 0777, 0600u);

  TBaseXiUTI& b = g.Xi();
  ASSERT_EQ(b.XiServeurDonnees()->GetNbArticles(), 1u);
  EXPECT_TRUE(b.XiServeurDonnees()->ModeMonoServeur);
  EXPECT_EQ(b.XiServeurDonnees()->Donnees(b.XiServeurDonnees()->NumeroServeurMono)->NomSysteme, "MonoServeur");

  TXiUtilisateur* u = b.XiUtilisateur();
  ASSERT_EQ(u->GetNbArticles(), 2u);
  ASSERT_NE(u->NumeroSuperviseur, 0u);
  ASSERT_NE(u->NumeroInvite, 0u);
  // The supervisor and the guest are reached through the numbers the table remembers, not by
  // position: a table that created both users but failed to note them would stop at the two
  // assertions above.
  const TypeUtilisateur& spr = *u->Donnees(u->NumeroSuperviseur);
  EXPECT_EQ(spr.Nom, "Superviseur");
  EXPECT_EQ(spr.GenreUtilisateur, TypeGenreUtilisateur::GU_SuperUtilisateur);
  EXPECT_TRUE(spr.LoginUtilisateur.MemeValeurQue("SPR"));
  const TypeUtilisateur& inv = *u->Donnees(u->NumeroInvite);
  EXPECT_EQ(inv.Nom, "Invité");
  EXPECT_TRUE(inv.LoginUtilisateur.MemeValeurQue("INV"));
  EXPECT_TRUE(u->Proteges().Contains(u->NumeroSuperviseur));
  EXPECT_TRUE(u->Proteges().Contains(u->NumeroInvite));

  TXiGroupeUtilisateurs* gr = b.XiGroupeUtilisateurs();
  EXPECT_EQ(NomsGroupes(b), (std::vector<std::string>{"Administration", "Consultation", "Modification"}));
  using G = TypeGenreClientMetier;
  const TypeGroupeUtilisateurs& admin = *gr->Donnees(gr->NumeroGroupeAdministration);
  EXPECT_EQ(admin.Nom, "Administration");
  EXPECT_EQ(admin.Autorisations, TypeGenreAutorisation::GA_Admin);
  EXPECT_TRUE(admin.ConnexionAutorisee[G::GCM_VESPRA]);
  EXPECT_TRUE(admin.ConnexionAutorisee[G::GCM_ZIZAZOVAREZ]);
  // 32 bytes hold 256 rights, lowest bit first. With 0xFE in byte 0, bit 0 is clear and the other
  // seven are set, so the administration group has rights 1 to 255 and lacks right 0.
  std::vector<uint8_t> tous(32, 0xFF);
  tous[0] = 0xFE;
  EXPECT_EQ(admin.Droits[G::GCM_VESPRA], tous);
  EXPECT_TRUE(admin.Droits[G::GCM_ZIZAZOVAREZ].empty());
  EXPECT_TRUE(gr->Proteges().Contains(gr->NumeroGroupeAdministration));
  // The two other groups differ from the administration in three ways: they connect to one kind of
  // client instead of two, their rights are the default set of their authorisation, and the second
  // kind gets no rights at all.
  for (const auto& [nom, autorisation] : {std::pair{"Modification", TypeGenreAutorisation::GA_Modif},
                                          std::pair{"Consultation", TypeGenreAutorisation::GA_Consult}}) {
    const TypeGroupeUtilisateurs& grp = *gr->Donnees(gr->ChercherNumeroParNom(nom));
    EXPECT_EQ(grp.Autorisations, autorisation) << nom;
    EXPECT_TRUE(grp.ConnexionAutorisee[G::GCM_VESPRA]) << nom;
    EXPECT_FALSE(grp.ConnexionAutorisee[G::GCM_ZIZAZOVAREZ]) << nom;
    EXPECT_EQ(grp.Droits[G::GCM_VESPRA], OctetsDroits(DroitsParDefaut(autorisation))) << nom;
    EXPECT_TRUE(grp.Droits[G::GCM_ZIZAZOVAREZ].empty()) << nom;
  }
  // The counters follow the calls made to the test services, one for each initial article: one
  // server, two users, three groups. They show that creation goes through the services and that
  // nothing is asked for twice.
  EXPECT_EQ(g.Compteurs.Serveurs, 1);
  EXPECT_EQ(g.Compteurs.Utilisateurs, 2);
  EXPECT_EQ(g.Compteurs.Groupes, 3);

  // A second load finds everything and creates nothing.
  g.Gestion->LibererBase();
  TGestionEssai h(d);
  ASSERT_EQ(h.Gestion->ChargerFichier(true), kChargementLu);
  // The sum of the three counters is enough here: being counts of calls, they can give zero only
  // if each one is zero.
  EXPECT_EQ(h.Compteurs.Serveurs + h.Compteurs.Utilisateurs + h.Compteurs.Groupes, 0);
  EXPECT_EQ(h.Xi().XiUtilisateur()->GetNbArticles(), 2u);
  EXPECT_NE(h.Xi().XiUtilisateur()->NumeroSuperviseur, 0u);
  EXPECT_EQ(NomGroupe(h.Xi(), h.Xi().XiGroupeUtilisateurs()->NumeroGroupeAdministration), "Administration");
  EXPECT_NE(h.Xi().XiServeurDonnees()->NumeroServeurMono, 0u);
  // The mode is kept by every rewrite.
  ASSERT_EQ(::stat(chemin.c_str(), &etat), 0);
  EXPECT_EQ(etat.st_mode & 0777, 0600u);
}

// One group present beforehand is enough to hold back Modification and Consultation, while the
// administration group is still added. The counter at 1 shows that the two others were not even
// requested, rather than requested and refused.
TEST(BaseUtilisateurs, GroupesDejaPresentsSeuleLAdministration) {
  // With an empty folder and file name the manager already has a base in memory and no file behind
  // it, so the test can fill the tables directly.
  TGestionEssai g("", "");
  TypeGroupeUtilisateurs autre;
  g.Xi().XiGroupeUtilisateurs()->InitialiserArticle(autre);
  autre.Nom = "Autre";
  autre.Autorisations = TypeGenreAutorisation::GA_Consult;
  g.Xi().XiGroupeUtilisateurs()->Creer(autre);
  g.Xi().CreerArticlesInitiaux(nullptr, false);
  EXPECT_EQ(NomsGroupes(g.Xi()), (std::vector<std::string>{"Administration", "Autre"}));
  EXPECT_EQ(g.Compteurs.Groupes, 1);
}

TEST(BaseUtilisateurs, SansCreationRienNEstCree) {
  TGestionEssai g("", "");
  // The second argument is what differs from the other calls of CreerArticlesInitiaux: true
  // forbids creation, and the remembered numbers then stay at 0 because there is nothing to find.
  g.Xi().CreerArticlesInitiaux(nullptr, true);
  EXPECT_EQ(g.Compteurs.Serveurs + g.Compteurs.Utilisateurs + g.Compteurs.Groupes, 0);
  EXPECT_EQ(g.Xi().XiGroupeUtilisateurs()->GetNbArticles(), 0u);
  EXPECT_EQ(g.Xi().XiUtilisateur()->NumeroSuperviseur, 0u);
}

TEST(BaseUtilisateurs, ServiceEnEchecArticleAbsentSansErreur) {
  TGestionEssai g("", "");
  // The services now count the call and create nothing. Two user requests are thus counted against
  // an empty table, and the supervisor's number stays 0 instead of pointing at an article that
  // does not exist.
  g.Compteurs.Refuser = true;
  g.Xi().CreerArticlesInitiaux(nullptr, false);
  EXPECT_EQ(g.Compteurs.Utilisateurs, 2);
  EXPECT_EQ(g.Xi().XiUtilisateur()->GetNbArticles(), 0u);
  EXPECT_EQ(g.Xi().XiUtilisateur()->NumeroSuperviseur, 0u);
}

TEST(BaseUtilisateurs, FichierDUnAutreProduitRefuse) {
  const std::string d = Dossier("produit");
  const std::string chemin = NouveauFichier(d);
  std::string octets = Lire(chemin);
  ASSERT_GT(octets.size(), 8u);
  // The product number is a four-byte Cardinal placed after a Word and two bytes, so it starts at
  // offset 2 + 1 + 1 = 4, low byte first. Changing that single byte from 4 to 3 alters the product
  // and leaves the rest of the file valid.
  ASSERT_EQ(static_cast<uint8_t>(octets[4]), 4u);
  octets[4] = 3;  // written by the marks product
  Ecrire(chemin, octets);
  essai_net::TJournauxInstalles journaux;
  TMessagesInstalles messages;
  TGestionEssai g(d);
  EXPECT_EQ(g.Gestion->ChargerFichier(false), kChargementRecree);
  ASSERT_FALSE(messages.Messages->Messages.empty());
  EXPECT_NE(messages.Messages->Messages[0].find("Fichier profils avec mauvais nom de produit"), std::string::npos)
      << messages.Messages->Messages[0];
  // A position of 0, and not merely a match, requires the message to begin with this sentence; the
  // cause checked above comes later, inside the parenthesis.
  EXPECT_EQ(messages.Messages->Messages[0].find("Lecture de la base utilisateurs base.profils impossible ("), 0u);
  // The refused file is kept aside, byte for byte, and the journal names it.
  const auto noms = Fichiers(d);
  ASSERT_EQ(noms.size(), 2u);
  // "base.illisible-" is 15 characters long, so substr(15, 15) takes the variable part that
  // follows. The comparison fixes the prefix, a variable part of exactly 15 characters and the
  // extension, without depending on its value. The file is at index 0 because "i" sorts before
  // "p".
  EXPECT_EQ(noms[0], "base.illisible-" + noms[0].substr(15, 15) + ".profils");
  EXPECT_EQ(Lire(d + "/" + noms[0]), octets);
  EXPECT_EQ(std::count_if(journaux.Entrees().begin(), journaux.Entrees().end(),
                          [&](const std::string& l) { return l.find(noms[0]) != std::string::npos; }),
            1);
}

// ---------------------------------------------------------------------------
// ChargerFichier: every result

TEST(BaseUtilisateurs, ChargerFichierCodesDeResultat) {
  {
    // Neither folder nor name: there is nowhere to read from or write to, and the load says so
    // instead of creating a file somewhere by default.
    TGestionEssai g("", "");
    EXPECT_EQ(g.Gestion->ChargerFichier(true), kChargementSansChemin);
  }
  const std::string d = Dossier("codes");
  // 4, then 1.
  {
    // Every step has its own braces so that its manager, and any competing opening, is gone before
    // the next step. The steps share one file and run in order: this one creates what the
    // following ones read, lock or corrupt.
    TGestionEssai g(d);
    EXPECT_EQ(g.Gestion->ChargerFichier(false), kChargementCree);
  }
  {
    TGestionEssai g(d);
    EXPECT_EQ(g.Gestion->ChargerFichier(true), kChargementLu);
  }
  // 3: a read-only file (refused to writing whoever the process runs as).
  const std::string chemin = d + "/base.profils";
  {
    ASSERT_EQ(::chmod(chemin.c_str(), 0400), 0);
    TGestionEssai g(d);
    EXPECT_EQ(g.Gestion->ChargerFichier(false), kChargementImpossible);
    EXPECT_EQ(g.Brut->DernierMessage(), "Le fichier base.profils est en lecture seule.");
    // The mode is given back because the later steps need to write this same file.
    ASSERT_EQ(::chmod(chemin.c_str(), 0600), 0);
  }
  // 3: held by another process.
  {
    // An opening that shares nothing, made from within the test, is enough to play the other
    // process: the lock is refused although the holder runs in the same one.
    platform::TFichierPartage autre(chemin, platform::TypeAccesFichier::LectureEcriture,
                                    platform::TypePartageFichier::Aucun);
    TGestionEssai g(d);
    EXPECT_EQ(g.Gestion->ChargerFichier(false), kChargementImpossible);
    EXPECT_EQ(g.Brut->DernierMessage(), "Le fichier base.profils est en cours d'utilisation.");
  }
  // 6: read, but another reader that shares writing prevents the rewrite.
  {
    platform::TFichierPartage lecteur(chemin, platform::TypeAccesFichier::Lecture,
                                      platform::TypePartageFichier::LectureEcriture);
    TGestionEssai g(d);
    EXPECT_EQ(g.Gestion->ChargerFichier(true), kChargementNonEcrivable);
  }
  // 2: unreadable, set aside and recreated.
  const std::string corrompu = "\x55\x01\x01\x04 pas une base";
  // The first four bytes, 55 01 01 04, are those TFichierAncien also writes at the head of a valid
  // file. What cannot be read therefore starts at the fifth byte, where the product number is
  // expected and plain text stands.
  Ecrire(chemin, corrompu);
  {
    essai_net::TJournauxInstalles journaux;
    TGestionEssai g(d);
    EXPECT_EQ(g.Gestion->ChargerFichier(false), kChargementRecree);
    EXPECT_EQ(g.Xi().XiUtilisateur()->GetNbArticles(), 2u);
    // Two files: the unreadable one under its new name and the base.profils created in its place.
    EXPECT_EQ(Fichiers(d).size(), 2u);
    EXPECT_EQ(std::count_if(journaux.Entrees().begin(), journaux.Entrees().end(),
                            [](const std::string& l) { return l.find(".illisible-") != std::string::npos; }),
              1);
  }
  // 3: unreadable and held (shared) by another opening: neither moved nor
  // replaced.
  for (const auto& n : Fichiers(d))
    if (n != "base.profils") fs::remove(d + "/" + n);
  // The file set aside by the previous step has just been removed, so the folder holds this one
  // alone. The listing at the end of the step then proves that nothing was renamed, not just that
  // base.profils is still there.
  Ecrire(chemin, corrompu);
  {
    platform::TFichierPartage lecteur(chemin, platform::TypeAccesFichier::Lecture,
                                      platform::TypePartageFichier::LectureEcriture);
    TGestionEssai g(d);
    EXPECT_EQ(g.Gestion->ChargerFichier(false), kChargementImpossible);
    EXPECT_EQ(Lire(chemin), corrompu);
    EXPECT_EQ(Fichiers(d), std::vector<std::string>{"base.profils"});
  }
  // 5: absent and not creatable (a file stands where the folder should be).
  Ecrire(d + "/bloque", "x");
  {
    // The folder part of the path names a regular file, so creating anything below it fails
    // whatever the privileges of the process.
    TGestionEssai g(d + "/bloque");
    EXPECT_EQ(g.Gestion->ChargerFichier(false), kChargementCreationImpossible);
    EXPECT_EQ(g.Brut->DernierMessage(), "Vous ne possédez pas les droits permettant d'écrire le fichier base.profils");
  }
}

// A profiles file that cannot be written is reported by its cause, never as
// held by another process: a directory where the file should be, and a file
// the process may not write (checked by a child without root's privileges,
// so that the bits apply even when the tests run as root).
TEST(BaseUtilisateurs, FichierNonEcrivableNommeSaCause) {
  const std::string d = Dossier("cause");
  // A directory bearing the file's own name cannot be opened for writing, even by root, which
  // gives a cause (EISDIR) that is neither a lock nor a matter of rights.
  fs::create_directories(d + "/dossier/base.profils");
  {
    TGestionEssai g(d + "/dossier");
    EXPECT_EQ(g.Gestion->ChargerFichier(false), kChargementImpossible);
    EXPECT_EQ(g.Brut->DernierMessage(),
              "Le fichier base.profils ne peut pas être ouvert : " + std::string(std::strerror(EISDIR)));
    EXPECT_TRUE(fs::is_directory(d + "/dossier/base.profils"));
  }

  // A file of root's, writable by its owner only, in a folder of root's:
  // the child may read it but neither write it nor create beside it.
  ASSERT_EQ(::geteuid(), 0u) << "the check needs a file of another user: run as root, as CI does";
  const std::string autre = d + "/autrui";
  fs::create_directories(autre);
  NouveauFichier(autre);
  const std::string chemin = autre + "/base.profils";
  ASSERT_EQ(::chmod(chemin.c_str(), 0644), 0);
  // Opens each folder from the file's own up to the root of the tests, so the child can walk down
  // to it. The root's text ends with a slash, hence the + 1: with a root of "/tmp/e/" (7
  // characters), "/tmp/e" gives 6 + 1 = 7 and is opened, while "/tmp" gives 5 and ends the loop.
  for (std::string dossier = autre; dossier.size() + 1 >= kc::essai::DossierEssais().size();
       dossier = fs::path(dossier).parent_path().string())
    kc::essai::OuvrirAuxAutres(dossier);
  const std::string avant = Lire(chemin);
  // Runs in a child process, where a failed expectation would not reach this test's result. The
  // function returns a text instead: empty when all went well, otherwise what was observed, and
  // the parent compares it with the empty string.
  const std::string erreur = kc::essai::VerifierSansPrivileges([&]() -> std::string {
    struct stat etat {};
    // Makes sure the path can be reached at all. Without this, a closed parent folder would also
    // cause a refusal and the test would blame the file's mode for it.
    if (::stat(chemin.c_str(), &etat) != 0) return "fichier inaccessible au processus sans privilèges : " + chemin;
    for (bool partage : {false, true}) {
      TGestionEssai g(autre);
      // Sharing mode has to be set on the base before the load, since the load is what opens the
      // file. The same file then gives two results: refused with the rights message when unshared,
      // read when shared.
      g.Net().SetModePartage(partage);
      const int32_t resultat = g.Gestion->ChargerFichier(false);
      const std::string attendu = "Vous ne possédez pas les droits permettant d'écrire le fichier base.profils";
      // Shared, the file is still read without writing.
      if (partage) {
        if (resultat != kChargementLu) return "partagé : résultat " + std::to_string(resultat);
      } else if (resultat != kChargementImpossible || g.Brut->DernierMessage() != attendu) {
        return "résultat " + std::to_string(resultat) + ", message \"" + g.Brut->DernierMessage() + "\"";
      }
    }
    return {};
  });
  EXPECT_EQ(erreur, "");
  // The parent checks the disk after the child has ended: same bytes and no extra file, so neither
  // of the two loads rewrote the file, set it aside or created one beside it.
  EXPECT_EQ(Lire(chemin), avant);
  EXPECT_EQ(Fichiers(autre), std::vector<std::string>{"base.profils"});
}

// Covers both outcomes of a replacement: an unreadable source must raise and leave the current
// base loaded from its untouched file, and a readable one must take its place in memory.
TEST(BaseUtilisateurs, RemplacerFichier) {
  const std::string d = Dossier("remplacer");
  const std::string chemin = NouveauFichier(d);
  const std::string avant = Lire(chemin);
  const std::string illisible = d + "/illisible.profils";
  Ecrire(illisible, "pas une base");
  TGestionEssai g(d);
  ASSERT_EQ(g.Gestion->ChargerFichier(false), kChargementLu);
  // Caught by hand and not with EXPECT_THROW because the exception's text is examined too: it has
  // to say something to the user.
  try {
    g.Gestion->RemplacerFichier(illisible);
    ADD_FAILURE() << "pas d'exception";
  } catch (const Exception& e) {
    EXPECT_FALSE(e.Message().empty());
  }
  // The current file was reloaded, untouched.
  EXPECT_TRUE(g.Net().EstChargee());
  EXPECT_EQ(g.Xi().XiUtilisateur()->GetNbArticles(), 2u);
  EXPECT_EQ(Lire(chemin), avant);

  // A readable file replaces it.
  const std::string d2 = Dossier("remplacer-source");
  {
    TGestionEssai s(d2);
    ASSERT_EQ(s.Gestion->ChargerFichier(false), kChargementCree);
    TypeUtilisateur u;
    s.Xi().XiUtilisateur()->InitialiserArticle(u);
    u.Nom = "Martin";
    u.LoginUtilisateur.SetValeurEnClair("martin");
    u.GenreUtilisateur = TypeGenreUtilisateur::GU_Standard;
    s.Xi().XiUtilisateur()->Creer(u);
    Intf<IResultat> e;
    // The new user exists only in memory until this save. Without it the source file would still
    // hold the initial articles and the replacement would show no difference.
    s.Net().Enregistrer(0, 0, 0, nullptr, 0, e);
  }
  EXPECT_TRUE(g.Gestion->RemplacerFichier(d2 + "/base.profils"));
  // The supervisor and the guest of the initial articles, plus Martin.
  EXPECT_EQ(g.Xi().XiUtilisateur()->GetNbArticles(), 3u);
  TypeLoginChiffre l;
  l.SetValeurEnClair("martin");
  EXPECT_NE(g.Xi().XiUtilisateur()->ChercherNumeroParLogin(l), 0u);
}

// ---------------------------------------------------------------------------
// Older files

namespace {

// Writes a users-base file by hand: header of version `version`, empty
// PARAM, then one DATA section per (name, body).
class TFichierAncien {
 public:
  // The product defaults to 4, the one TLecture declares for its base; another product has to be
  // let in through its `acceptes` bits.
  explicit TFichierAncien(TypeVersion version, uint32_t produit = 4) : FVersion(std::move(version)), FProduit(produit) {}
  // Builds a table body: the counter, the number of articles, then a fixed marker before the
  // fields of each one. `champs` chooses the version of the record, so the same structure can be
  // written in several older forms. The callers give as counter the highest Ident of their
  // articles, or 0 for none. Articles are taken by value because the field list works on a
  // non-const reference.
  template <class F>
  void Table(const std::string& nom, uint32_t compteur, void (*champs)(TChampsFlux&, F&), std::vector<F> articles) {
    TMemoryStream corps;
    TBinaryFormatter f(TEncodage::UTF8(), false, &corps);
    f.EcrireCardinal(compteur);
    f.EcrireCardinal(static_cast<uint32_t>(articles.size()));
    TChampsFlux c(&f);
    for (F& a : articles) {
      f.EcrireCardinal(0x69547241);
      champs(c, a);
    }
    FDonnees.emplace_back(nom, std::string(corps.Octets()));
  }
  // A section of zero bytes, which differs from a table without articles: Table with an empty list
  // still writes its two Cardinals, 8 bytes.
  void Vide(const std::string& nom) { FDonnees.emplace_back(nom, std::string()); }
  // Assembles the file in the order the reader expects: header, product, version, the 48-byte base
  // block, PARAM, then the DATA sections in the order they were added. That order matters, since a
  // table's references are looked up in others.
  std::string Octets() const {
    TMemoryStream s;
    TBinaryFormatter f(TEncodage::UTF8(), false, &s);
    f.EcrireWord(0x0155);
    f.EcrireByte(1);
    f.EcrireByte(4);
    f.EcrireCardinal(FProduit);
    f.EcrireCardinal(13);
    f.EcrireCardinal(0);
    f.EcrireInteger(4);
    // Four numbers are always written; a version given with fewer is completed with zeros, so 4
    // becomes 4.0.0.0.
    for (size_t i = 0; i < 4; ++i) f.EcrireCardinal(i < FVersion.Numeros.size() ? FVersion.Numeros[i] : 0);
    uint8_t base[48] = {};
    const int32_t n = static_cast<int32_t>(FDonnees.size());
    std::memcpy(base, &n, 4);
    const std::string id = "{11111111-2222-3333-4444-555555555555}";
    // The block holds the number of sections in its first four bytes, then at offset 8 the
    // identifier as a length byte followed by its characters. With 38 characters it ends at 9 + 38
    // = 47, inside the 48 bytes; a longer text would overrun the array.
    base[8] = static_cast<uint8_t>(id.size());
    std::memcpy(base + 9, id.data(), id.size());
    f.EcrireOctets(base, 48);
    f.EcrireString("PARAM");
    f.EcrireInteger(0);
    for (const auto& [nom, corps] : FDonnees) {
      f.EcrireString("DATA");
      f.EcrireString(nom);
      f.EcrireString("TNetXiTrans");
      // The size goes before the body and is written even when it is 0, in which case nothing
      // follows it.
      f.EcrireInteger(static_cast<int32_t>(corps.size()));
      if (!corps.empty()) f.EcrireOctets(corps.data(), static_cast<int32_t>(corps.size()));
    }
    return std::string(s.Octets());
  }

 private:
  TypeVersion FVersion;
  uint32_t FProduit;
  std::vector<std::pair<std::string, std::string>> FDonnees;
};

// The hexadecimal text of a first-version scrambled record of `taille` bytes.
std::string HexaAncien(const std::u16string& texte, size_t taille) {
  // The first four bytes are the key, left in clear, and the rest is the UTF-16 text, low byte
  // first, padded with zeros and scrambled with that key. The text must fit: a 68-byte record
  // leaves 64 bytes, or 32 code units, and a 28-byte one leaves 24, or 12 units.
  std::vector<uint8_t> r(taille, 0);
  r[0] = 0x12, r[1] = 0x34, r[2] = 0x56, r[3] = 0x78;
  std::vector<uint8_t> clair(taille - 4, 0);
  for (size_t i = 0; i < texte.size(); ++i) {
    clair[2 * i] = static_cast<uint8_t>(texte[i]);
    clair[2 * i + 1] = static_cast<uint8_t>(texte[i] >> 8);
  }
  BrouillerMots(clair.data(), r.data() + 4, clair.size(), r.data(), 4);
  return OctetsEnHexa(r.data(), r.size());
}

// Fills the fields of all the older forms at once. The field list chosen by the test decides which
// of them reach the file, so a field missing after the read was left out by that version and not
// by this helper.
TypeNetUtilisateurAncien UtilisateurAncien(uint32_t ident, const std::string& nom, const std::u16string& login) {
  TypeNetUtilisateurAncien u;
  u.Ident = ident;
  u.GenreUtilisateur = TypeGenreUtilisateur::GU_Standard;
  u.Civilite = "M.";
  u.Nom = nom;
  u.NomUtilisateur = nom;
  u.Prenom = "Paul";
  u.LoginUtilisateurHexa = HexaAncien(login, 68);
  u.MotDePasseHexa = HexaAncien(u"secret", 28);
  u.Email = nom + "@exemple.fr";
  u.IdentifiantLDAP = "ldap-" + nom;
  u.NumTelephoneFixe = "0102030405";
  return u;
}

// Reads a hand-made file into a fresh base and keeps both the base and the errors. Services are
// switched off before the base is created, and the version and accepted products are set before
// the read that checks them. Errors arrive in two ways: raised, when the text starts with "non lu
// : ", or returned beside a base that was read all the same.
struct TLecture {
  // `acceptes`: further products the base accepts (bits).
  TLecture(const std::string& dossier, const std::string& octets, uint16_t acceptes = 0)
      : Chemin(dossier + "/base.profils"), G(dossier, "base.profils", false) {
    G.AvecServices = false;
    G.Gestion->CreerBase();
    G.Net().DefinirVersion(4, 0, acceptes);
    Ecrire(Chemin, octets);
    Intf<IResultat> e;
    try {
      G.Net().LireBaseDepuisFichiers(Chemin, {}, nullptr, 0, 0, 0, nullptr, nullptr, e);
    } catch (const EResultat& x) {
      Erreurs = "non lu : " + x.Message() + "\n" + TexteArbre(x.Resultat().get());
      return;
    }
    if (e) Erreurs = e->GetMessage() + "\n" + TexteArbre(e.get());
  }
  // One message per line for the whole tree of results, so a test can search for a nested cause
  // with a plain find. A null result gives an empty text.
  static std::string TexteArbre(IResultat* r) {
    std::string t;
    if (!r) return t;
    for (const Intf<IResultat>& s : r->GetTousLesResultats()) t += s->GetMessage() + "\n";
    return t;
  }
  std::string Chemin;
  TGestionEssai G;
  std::string Erreurs;
};

}  // namespace

TEST(BaseUtilisateurs, FichierVersion3_0_2ProfilsDevenusServeurs) {
  const std::string d = Dossier("v302");
  TFichierAncien f(TypeVersion{3, 0, 2, 0}, 4);
  f.Table<TypeNetParvanel>("Parvanel", 0, &ChampsParvanel, {});
  // Only the first profile has a port and a host, which are expected in the publication parameters
  // of its data server; the second has its name alone.
  TypeNetProfilServeurAvant_4_0_0 p1, p2;
  p1.Ident = 7, p1.Nom = "Planning A", p1.PortTcpEcoute = "49200", p1.PosteHote = "poste1";
  p2.Ident = 9, p2.Nom = "Planning B";
  f.Table<TypeNetProfilServeurAvant_4_0_0>("ProfilServeur", 9, &ChampsProfilServeur, {p1, p2});
  f.Table<TypeNetServeurDonnees>("ServeurDonnees", 0, &ChampsServeurDonnees, {});
  f.Table<TypeNetServeurSecondaire>("ServeurSecondaire", 0, &ChampsServeurSecondaire, {});
  f.Table<TypeNetUtilisateurAncien>("Utilisateur", 3, &ChampsUtilisateurAvant_3_0_3,
                                    {UtilisateurAncien(3, "Durand", u"pdurand")});
  TypeNetGroupeUtilisateursAncien g;
  g.Ident = 5, g.Nom = "Profs", g.Autorisations = TypeGenreAutorisation::GA_Modif, g.Droits = {1, 2, 3};
  g.DroitsVespra = {9};
  f.Table<TypeNetGroupeUtilisateursAncien>("GroupeUtilisateurs", 5, &ChampsGroupeAvant_4_0_0, {g});
  // The four values are the assignment's own Ident, then those of the profile, the user and the
  // group. Assignment 11 therefore links profile 9, user 3 and group 5.
  TypeNetAffectationUtilisateur a1{11, 9, 3, 5}, a2{12, 8, 3, 5};  // 8: no such profile
  f.Table<TypeNetAffectationUtilisateur>("AffectationUtilisateur", 12, &ChampsAffectation, {a1, a2});
  f.Vide("NOTIFICATIONS");
  TLecture l(d, f.Octets());
  TBaseXiUTI& b = l.G.Xi();

  TXiServeurDonnees* s = b.XiServeurDonnees();
  // The file's ServeurDonnees table was written empty: the two servers found here both come from
  // the profiles.
  ASSERT_EQ(s->GetNbArticles(), 2u) << l.Erreurs;
  const uint32_t nA = s->ChercherNumeroParNomSysteme("Planning A");
  const uint32_t nB = s->ChercherNumeroParNomSysteme("Planning B");
  ASSERT_NE(nA, 0u);
  ASSERT_NE(nB, 0u);
  EXPECT_EQ(s->Donnees(nA)->NomPublie, "Planning A");
  EXPECT_EQ(s->Donnees(nA)->ParametresPublication.PortTcpEcoute, "49200");
  EXPECT_EQ(s->Donnees(nA)->ParametresPublication.NomMachineLocal, "poste1");
  // The old profiles carry no GUID, so the conversion has to supply them, and two servers must not
  // receive the same one.
  EXPECT_NE(s->Donnees(nA)->GUID, s->Donnees(nB)->GUID);

  const TypeUtilisateur& u = *b.XiUtilisateur()->Donnees(b.XiUtilisateur()->NumeroDeIdent(3));
  EXPECT_EQ(u.Nom, "Durand");
  EXPECT_EQ(u.Prenom, "Paul");
  EXPECT_EQ(u.Civilite, "M.");
  EXPECT_EQ(u.NumTelephoneFixe, "0102030405");
  EXPECT_TRUE(u.LoginUtilisateur.MemeValeurQue("pdurand"));
  EXPECT_TRUE(u.MotDePasse.MemeValeurQue("secret"));

  // Product 4: the rights go to the first kind of business client.
  const TypeGroupeUtilisateurs& grp = *b.XiGroupeUtilisateurs()->Donnees(b.XiGroupeUtilisateurs()->NumeroDeIdent(5));
  using G = TypeGenreClientMetier;
  // The rights come from Droits. The separate DroitsVespra, set to {9} above, must not show up for
  // this product.
  EXPECT_EQ(grp.Droits[G::GCM_VESPRA], (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_TRUE(grp.Droits[G::GCM_ZIZAZOVAREZ].empty());
  EXPECT_TRUE(grp.ConnexionAutorisee[G::GCM_VESPRA]);
  EXPECT_FALSE(grp.ConnexionAutorisee[G::GCM_ZIZAZOVAREZ]);

  // The assignment follows its profile's data server; the one whose profile
  // is unknown loses its data server, with the error.
  TXiAffectationUtilisateur* af = b.XiAffectationUtilisateur();
  ASSERT_EQ(af->GetNbArticles(), 2u);
  EXPECT_EQ(af->Donnees(af->NumeroDeIdent(11))->NumeroServeurDonnees, nB);
  EXPECT_EQ(af->Donnees(af->NumeroDeIdent(11))->NumeroUtilisateur, b.XiUtilisateur()->NumeroDeIdent(3));
  EXPECT_EQ(af->Donnees(af->NumeroDeIdent(12))->NumeroServeurDonnees, 0u);
  EXPECT_NE(l.Erreurs.find("Erreur conversion déserialisation TXiAffectationUtilisateur"), std::string::npos)
      << l.Erreurs;
  // The message bears Ident 0 and not the 8 of the file: by the time the reference is resolved,
  // the unknown profile has already been turned into no data server.
  EXPECT_NE(l.Erreurs.find("Article inexistant TXiServeurDonnees - IDENT = 0"), std::string::npos) << l.Erreurs;

  // The base now has the current version and writes it back.
  EXPECT_EQ(l.G.Net().VersionFichier(), (TypeVersion{4, 0, 0, 0}));
}

TEST(BaseUtilisateurs, LecteursAnciensSelonLaVersion) {
  using G = TypeGenreClientMetier;
  // One row per older form. User and group records did not change at the same versions: the 3.9.0
  // row pairs a group in its last old form with a user in the current one, which a single level
  // could not express. Products 2 and 4 put the rights on the first kind of client, product 3 on
  // the second.
  struct Cas {
    TypeVersion version;
    uint32_t produit;
    int niveauGroupe;        // 1: below 3.0.1, 2: below 3.0.2, 3: below 4.0.0
    int niveauUtilisateur;   // 1, 2, 3, or 0 for the current form
    bool vespra;             // the rights land on the first kind
  };
  for (const Cas& c : {Cas{{3, 0, 0, 5}, 2, 1, 1, true}, Cas{{3, 0, 1, 0}, 3, 2, 2, false},
                       Cas{{3, 0, 2, 0}, 3, 3, 3, false}, Cas{{3, 9, 0, 0}, 4, 3, 0, true}}) {
    const std::string nom = c.version.EnChaine();
    const std::string d = Dossier("lecteurs-" + nom);
    TFichierAncien f(c.version, c.produit);
    f.Table<TypeNetParvanel>("Parvanel", 0, &ChampsParvanel, {});
    f.Table<TypeNetProfilServeurAvant_4_0_0>("ProfilServeur", 0, &ChampsProfilServeur, {});
    f.Table<TypeNetServeurDonnees>("ServeurDonnees", 0, &ChampsServeurDonnees, {});
    f.Table<TypeNetServeurSecondaire>("ServeurSecondaire", 0, &ChampsServeurSecondaire, {});
    if (c.niveauUtilisateur == 0) {
      TypeNetUtilisateur u;
      u.Ident = 2, u.Nom = "Durand", u.GenreUtilisateur = TypeGenreUtilisateur::GU_Standard;
      u.LoginUtilisateur.SetValeurEnClair("pdurand");
      f.Table<TypeNetUtilisateur>("Utilisateur", 2, &ChampsUtilisateur, {u});
    } else {
      // The three old forms share one structure, so only the field list has to change with the
      // level.
      void (*champs)(TChampsFlux&, TypeNetUtilisateurAncien&) =
          c.niveauUtilisateur == 1   ? &ChampsUtilisateurAvant_3_0_1
          : c.niveauUtilisateur == 2 ? &ChampsUtilisateurAvant_3_0_2
                                     : &ChampsUtilisateurAvant_3_0_3;
      f.Table<TypeNetUtilisateurAncien>("Utilisateur", 2, champs, {UtilisateurAncien(2, "Durand", u"pdurand")});
    }
    TypeNetGroupeUtilisateursAncien ga, gm;
    ga.Ident = 1, ga.Nom = "Admin", ga.Autorisations = TypeGenreAutorisation::GA_Admin, ga.Droits = {7};
    gm.Ident = 4, gm.Nom = "Saisie", gm.Autorisations = TypeGenreAutorisation::GA_Modif, gm.Droits = {5, 6};
    gm.DroitsVespra = {8};
    void (*champsGroupe)(TChampsFlux&, TypeNetGroupeUtilisateursAncien&) =
        c.niveauGroupe == 1 ? &ChampsGroupeAvant_3_0_1 : c.niveauGroupe == 2 ? &ChampsGroupeAvant_3_0_2 : &ChampsGroupeAvant_4_0_0;
    f.Table<TypeNetGroupeUtilisateursAncien>("GroupeUtilisateurs", 4, champsGroupe, {ga, gm});
    f.Table<TypeNetAffectationUtilisateur>("AffectationUtilisateur", 0, &ChampsAffectation, {});
    f.Vide("NOTIFICATIONS");
    // The products of the older files are accepted by this base.
    TLecture l(d, f.Octets(), (1u << 2) | (1u << 3));
    TBaseXiUTI& b = l.G.Xi();
    ASSERT_EQ(b.XiUtilisateur()->GetNbArticles(), 1u) << nom << l.Erreurs;
    const TypeUtilisateur& u = *b.XiUtilisateur()->Donnees(b.XiUtilisateur()->NumeroDeIdent(2));
    EXPECT_EQ(u.Nom, "Durand") << nom;
    EXPECT_TRUE(u.LoginUtilisateur.MemeValeurQue("pdurand")) << nom;
    // "Paul" was given to every old user, yet only the level 3 field list carries it through. In
    // the row with the current form the name was never set, so it is empty there as well.
    EXPECT_EQ(u.Prenom, c.niveauUtilisateur == 3 ? "Paul" : "") << nom;
    if (c.niveauUtilisateur >= 1) {
      EXPECT_EQ(u.IdentifiantLDAP, "ldap-Durand") << nom;
    }
    ASSERT_EQ(b.XiGroupeUtilisateurs()->GetNbArticles(), 2u) << nom << l.Erreurs;
    const TypeGroupeUtilisateurs& a = *b.XiGroupeUtilisateurs()->Donnees(b.XiGroupeUtilisateurs()->NumeroDeIdent(1));
    const TypeGroupeUtilisateurs& m = *b.XiGroupeUtilisateurs()->Donnees(b.XiGroupeUtilisateurs()->NumeroDeIdent(4));
    EXPECT_TRUE(a.ConnexionAutorisee[G::GCM_VESPRA]) << nom;
    EXPECT_TRUE(a.ConnexionAutorisee[G::GCM_ZIZAZOVAREZ]) << nom;
    const G genre = c.vespra ? G::GCM_VESPRA : G::GCM_ZIZAZOVAREZ;
    const G autre = c.vespra ? G::GCM_ZIZAZOVAREZ : G::GCM_VESPRA;
    EXPECT_EQ(m.Droits[genre], (std::vector<uint8_t>{5, 6})) << nom;
    EXPECT_TRUE(m.ConnexionAutorisee[genre]) << nom;
    EXPECT_FALSE(m.ConnexionAutorisee[autre]) << nom;
    // The one combination in which both sets survive: the last old form with a product whose
    // Droits belong to the second kind. Droits {5, 6} go to that kind and DroitsVespra {8} to the
    // first; elsewhere the other kind stays empty.
    if (c.niveauGroupe == 3 && !c.vespra) {
      EXPECT_EQ(m.Droits[G::GCM_VESPRA], (std::vector<uint8_t>{8})) << nom;
    } else {
      EXPECT_TRUE(m.Droits[autre].empty()) << nom;
    }
    if (c.niveauGroupe < 3) {
      // The administration of older files gets both connections, no rights.
      EXPECT_TRUE(a.Droits[G::GCM_VESPRA].empty()) << nom;
    }
  }
}

TEST(BaseUtilisateurs, ReferenceManquanteLueAZero) {
  const std::string d = Dossier("reference");
  TFichierAncien f(TypeVersion{4, 0, 0, 0});
  f.Table<TypeNetParvanel>("Parvanel", 0, &ChampsParvanel, {});
  TypeNetServeurDonnees s;
  s.Ident = 1, s.GUID = "{A}", s.NomSysteme = "S";
  f.Table<TypeNetServeurDonnees>("ServeurDonnees", 1, &ChampsServeurDonnees, {s});
  f.Table<TypeNetServeurSecondaire>("ServeurSecondaire", 0, &ChampsServeurSecondaire, {});
  TypeNetUtilisateur u;
  u.Ident = 2, u.Nom = "U", u.IdentParvanel = 0;
  u.LoginUtilisateur.SetValeurEnClair("u");
  f.Table<TypeNetUtilisateur>("Utilisateur", 2, &ChampsUtilisateur, {u});
  TypeNetGroupeUtilisateurs g;
  g.Ident = 3, g.Nom = "G", g.IdentParvanel = 0;  // no Parvanel account: no error
  f.Table<TypeNetGroupeUtilisateurs>("GroupeUtilisateurs", 3, &ChampsGroupe, {g});
  // Assignment 4 names user 99, which the file does not hold, and assignment 5 is sound. The first
  // must be kept with its other references intact, not dropped, and the second must not suffer
  // from its neighbour's error.
  TypeNetAffectationUtilisateur a{4, 1, 99, 3}, b{5, 1, 2, 3};
  f.Table<TypeNetAffectationUtilisateur>("AffectationUtilisateur", 5, &ChampsAffectation, {a, b});
  f.Vide("NOTIFICATIONS");
  TLecture l(d, f.Octets());
  TXiAffectationUtilisateur* af = l.G.Xi().XiAffectationUtilisateur();
  ASSERT_EQ(af->GetNbArticles(), 2u) << l.Erreurs;
  EXPECT_EQ(af->Donnees(af->NumeroDeIdent(4))->NumeroUtilisateur, 0u);
  EXPECT_NE(af->Donnees(af->NumeroDeIdent(4))->NumeroServeurDonnees, 0u);
  EXPECT_NE(af->Donnees(af->NumeroDeIdent(5))->NumeroUtilisateur, 0u);
  EXPECT_NE(l.Erreurs.find("Erreur conversion déserialisation TXiAffectationUtilisateur"), std::string::npos)
      << l.Erreurs;
  EXPECT_NE(l.Erreurs.find("Article inexistant TXiUtilisateur - IDENT = 99"), std::string::npos) << l.Erreurs;
  // An Ident of 0 towards Parvanel means no account, so it is no missing article: the groups'
  // table must not appear among the errors.
  EXPECT_EQ(l.Erreurs.find("TXiGroupeUtilisateurs"), std::string::npos) << l.Erreurs;
}

namespace {

// The codec's bytes for one record, to be set against those OctetsChamps obtains from the field
// list for the same values.
template <class F>
std::string OctetsCodec(const F& r) {
  TMemoryStream flux;
  {
    TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
    TCodecEnregistrement<F>::Instance().Ecrire(&f, r);
  }
  return std::string(flux.Octets());
}

template <class F>
std::string OctetsChamps(void (*champs)(TChampsFlux&, F&), F r) {
  TMemoryStream flux;
  {
    TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
    TChampsFlux c(&f);
    champs(c, r);
  }
  return std::string(flux.Octets());
}

// Reads a whole record through the codec; bytes left over raise.
template <class F>
F LireCodec(const std::string& octets) {
  TMemoryStream flux(octets.data(), octets.size());
  TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
  F r;
  TCodecEnregistrement<F>::Instance().Lire(&f, r);
  // A codec that forgot its last fields would read without complaint and leave them at their
  // defaults; the position shows that the record was consumed to its end.
  if (flux.GetPosition() != static_cast<int64_t>(octets.size())) throw Exception("octets restants");
  return r;
}

}  // namespace

// The codec writes the current records byte for byte as their field lists
// did, and reads those bytes back whole.
TEST(BaseUtilisateurs, EnregistrementsDuCodecCommeLeursListesDeChamps) {
  TypeParametresPublication p;
  p.AdresseIPEcoute = "10.0.0.1", p.PortTcpEcoute = "49200", p.AdresseIPEcouteAdmin = "10.0.0.2";
  p.PortTcpAdmin = "49201", p.Chiffre = true, p.Racine = "kc", p.AdressesIPLocale = {"127.0.0.1", "::1"};
  p.NomMachineLocal = "poste", p.AdressePublique = "kc.exemple.fr", p.PortTcpPublic = "443";
  p.DateDerniereUtilisation = TDateTime(45000.5);

  // Two checks for one record. Writing must give the field list's bytes, and reading those bytes
  // then writing again must give them back, which shows that no field was lost on the way in.
  // Bytes are compared throughout, so the records need no equality operator.
  auto verifier = [](const char* nom, auto champs, auto r) {
    using F = decltype(r);
    const std::string attendu = OctetsChamps<F>(champs, r);
    EXPECT_EQ(OctetsCodec(r), attendu) << nom;
    EXPECT_EQ(OctetsCodec(LireCodec<F>(attendu)), attendu) << nom;
  };

  TypeNetParvanel pv;
  pv.Ident = 3, pv.Email = "a@b.fr", pv.Guid = "{G}", pv.Etat = TypeEtatParvanel::EPV_DemandeSuppression;
  pv.MotDePasse.SetValeurEnClair("motdepasse"), pv.Details = "détails";
  verifier("Parvanel", &ChampsParvanel, pv);

  TypeNetServeurDonnees sd;
  sd.Ident = 0x01020304, sd.GUID = "{S}", sd.NomSysteme = "Planning", sd.NomPublie = "Planning 2026";
  sd.FichierBase = "/var/kc/base.kc", sd.ParametresPublication = p;
  verifier("ServeurDonnees", &ChampsServeurDonnees, sd);

  TypeNetServeurSecondaire ss;
  ss.Ident = 5, ss.GUID = "{T}", ss.NomPublie = "Relais", ss.Genre = TypeGenreServeurSecondaire::GSS_Relais;
  ss.IdentServeurDonnees = 7, ss.ParametresPublication = p;
  verifier("ServeurSecondaire", &ChampsServeurSecondaire, ss);

  TypeNetUtilisateur u;
  u.Ident = 9, u.GenreUtilisateur = TypeGenreUtilisateur::GU_Standard, u.Civilite = "Mme", u.Nom = "Durand";
  u.Prenom = "Lucie", u.MDPModifiable = true, u.AdminPotentiel = true, u.Email = "l@d.fr";
  u.NumTelephoneFixe = "01", u.NumTelephonePortable = "06", u.IdentifiantLDAP = "ld", u.IdentifiantCAS = "cas";
  u.IdentParvanel = 3;
  u.LoginUtilisateur.SetValeurEnClair("ldurand");
  u.MotDePasse.SetValeurEnClair("secret");
  verifier("Utilisateur", &ChampsUtilisateur, u);

  using G = TypeGenreClientMetier;
  TypeNetGroupeUtilisateurs g;
  g.Ident = 4, g.Nom = "Saisie", g.Autorisations = static_cast<uint32_t>(TypeGenreAutorisation::GA_Consult);
  g.ConnexionAutorisee[G::GCM_ZIZAZOVAREZ] = true;
  g.Droits[G::GCM_VESPRA] = {1, 2};
  g.Droits[G::GCM_ZIZAZOVAREZ] = {0xFF};
  g.DeconnexionAuto = true, g.DelaiDeconnexion = 600, g.IdentParvanel = 3;
  verifier("GroupeUtilisateurs", &ChampsGroupe, g);

  verifier("AffectationUtilisateur", &ChampsAffectation, TypeNetAffectationUtilisateur{1, 2, 3, 4});

  TypeNetProfilServeurAvant_4_0_0 pr;
  pr.Ident = 2, pr.Nom = "Profil", pr.PortTcpEcoute = "1", pr.BaseAssociee = "b", pr.PosteHote = "h";
  pr.AdresseHote = 0x7F000001, pr.Iconifier = true, pr.DemarrerEnService = true;
  verifier("ProfilServeur", &ChampsProfilServeur, pr);
}

// An enumeration's value beyond its last, on one byte or as a Cardinal of an
// older record, leaves the file unread.
TEST(BaseUtilisateurs, EnumerationHorsBornesRefusee) {
  // The rows go in pairs around the last valid value: 4 is read and 5 refused for a user's kind, 3
  // is read and 4 refused for a group's authorisations in a 3.0.2 file.
  struct Cas {
    const char* nom;
    TypeVersion version;
    uint32_t valeur;
    bool lu;
  };
  for (const Cas& c : {Cas{"genre 4 (le dernier)", {4, 0, 0, 0}, 4, true}, Cas{"genre 5", {4, 0, 0, 0}, 5, false},
                       Cas{"autorisations 3 (la dernière), 3.0.2", {3, 0, 2, 0}, 3, true},
                       Cas{"autorisations 4, 3.0.2", {3, 0, 2, 0}, 4, false}}) {
    const bool ancien = c.version < TypeVersion{4};
    TFichierAncien f(c.version);
    f.Table<TypeNetParvanel>("Parvanel", 0, &ChampsParvanel, {});
    // The profiles' table belongs to files older than 4.0.0, so the current form is written
    // without it.
    if (ancien) f.Table<TypeNetProfilServeurAvant_4_0_0>("ProfilServeur", 0, &ChampsProfilServeur, {});
    f.Table<TypeNetServeurDonnees>("ServeurDonnees", 0, &ChampsServeurDonnees, {});
    f.Table<TypeNetServeurSecondaire>("ServeurSecondaire", 0, &ChampsServeurSecondaire, {});
    if (ancien) {
      f.Table<TypeNetUtilisateurAncien>("Utilisateur", 2, &ChampsUtilisateurAvant_3_0_3,
                                        {UtilisateurAncien(2, "Durand", u"pdurand")});
      TypeNetGroupeUtilisateursAncien g;
      // The cast lets a number outside the enumeration into the record; the field list writes it
      // as it stands and the refusal is left to the reader.
      g.Ident = 6, g.Nom = "Lecture", g.Autorisations = static_cast<TypeGenreAutorisation>(c.valeur);
      f.Table<TypeNetGroupeUtilisateursAncien>("GroupeUtilisateurs", 6, &ChampsGroupeAvant_4_0_0, {g});
    } else {
      TypeNetUtilisateur u;
      u.Ident = 2, u.Nom = "Durand", u.GenreUtilisateur = static_cast<TypeGenreUtilisateur>(c.valeur);
      u.LoginUtilisateur.SetValeurEnClair("pdurand");
      f.Table<TypeNetUtilisateur>("Utilisateur", 2, &ChampsUtilisateur, {u});
      f.Table<TypeNetGroupeUtilisateurs>("GroupeUtilisateurs", 0, &ChampsGroupe, {});
    }
    f.Table<TypeNetAffectationUtilisateur>("AffectationUtilisateur", 0, &ChampsAffectation, {});
    f.Vide("NOTIFICATIONS");
    TLecture l(Dossier("enumeration"), f.Octets(), 1u << 4);
    TBaseXiUTI& b = l.G.Xi();
    if (c.lu) {
      EXPECT_TRUE(l.Erreurs.empty()) << c.nom << l.Erreurs;
      EXPECT_NE(b.XiUtilisateur()->NumeroDeIdent(2), 0u) << c.nom;
      if (ancien) {
        EXPECT_NE(b.XiGroupeUtilisateurs()->NumeroDeIdent(6), 0u) << c.nom;
      }
    } else {
      EXPECT_FALSE(l.Erreurs.empty()) << c.nom;
      if (ancien) {
        // The article with the bad value must not be found afterwards, not even under a corrected
        // one: the group in the older rows, the user in the current ones.
        EXPECT_EQ(b.XiGroupeUtilisateurs()->NumeroDeIdent(6), 0u) << c.nom;
      } else {
        EXPECT_EQ(b.XiUtilisateur()->NumeroDeIdent(2), 0u) << c.nom;
      }
    }
  }
}

TEST(BaseUtilisateurs, ResoudreReference) {
  TGestionEssai g("", "");
  TXiUtilisateur* u = g.Xi().XiUtilisateur();
  TypeUtilisateur r;
  u->InitialiserArticle(r);
  r.Ident = 0;
  r.LoginUtilisateur.SetValeurEnClair("x");
  const uint32_t n = u->Creer(r);
  const uint32_t ident = u->IdentDeNumero(n);
  Intf<IResultat> e;
  EXPECT_EQ(ResoudreReference(u, ident, true, nullptr, e), n);
  // Ident 0 with the third argument false is an ordinary absence: the answer is 0 and no error is
  // made. The call above passes true and finds an article, which leaves no error either.
  EXPECT_EQ(ResoudreReference(u, 0, false, nullptr, e), 0u);
  EXPECT_FALSE(e);
  // The last two arguments offer a replacement: 77 is unknown, 5 is answered in its place and the
  // absence is not reported.
  EXPECT_EQ(ResoudreReference(u, 77, false, nullptr, e, true, 5), 5u);
  EXPECT_FALSE(e);
  // A null table stands for one that no longer exists. Any non-zero Ident into it is an error even
  // though the reference is optional.
  EXPECT_EQ(ResoudreReference(nullptr, 77, false, nullptr, e), 0u);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->GetMessage(), "Erreur conversion déserialisation Table obsolète et supprimée");
  EXPECT_EQ(e->GetResultats().at(0)->GetMessage(), "Table inexistante - IDENT = 77");
  // Cleared so that the message examined below comes from the calls that follow and not from the
  // one just checked.
  e = nullptr;
  EXPECT_EQ(ResoudreReferenceNumero(u, n, true, g.Xi().XiAffectationUtilisateur(), e), ident);
  // The opposite direction, from number to Ident. Here a 0 is an error because the third argument
  // requires the reference, and the fourth names the table that holds it in the message.
  EXPECT_EQ(ResoudreReferenceNumero(u, 0, true, g.Xi().XiAffectationUtilisateur(), e), 0u);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->GetMessage(), "Erreur conversion sérialisation TXiAffectationUtilisateur");
  EXPECT_EQ(e->GetResultats().at(0)->GetMessage(), "Article inexistant TXiUtilisateur - Numero = 0");
}

// ---------------------------------------------------------------------------
// State blocks

namespace {

// Gives each server a GUID of its own, so several can be created in one base and told apart by
// more than their names.
uint32_t NouveauServeur(TBaseXiUTI& b, const std::string& nom) {
  TypeServeurDonnees s;
  b.XiServeurDonnees()->InitialiserArticle(s);
  s.NomSysteme = nom;
  s.GUID = NouveauGUID().ToString();
  return b.XiServeurDonnees()->Creer(s);
}

}  // namespace

TEST(BaseUtilisateurs, BlocsDEtats) {
  TGestionEssai g("", "");
  TBaseXiUTI& b = g.Xi();
  const uint32_t a = NouveauServeur(b, "A"), c = NouveauServeur(b, "C");
  TypeServeurDonnees s;
  b.XiServeurDonnees()->LireArticleExistant(c, s);
  s.Etat = TypeEtatServeur::ES_EnService;
  b.XiServeurDonnees()->Modifier(c, s);
  TMemoryStream flux;
  TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
  g.Net().EcrireEtatsServeurs(&f);
  // 32 bytes: a four-byte mark and a four-byte count, one pair of Cardinals (Ident, state) for
  // each of the two servers, then the mark and a count of 0 for the secondary servers.
  EXPECT_EQ(flux.GetSize(), 8 + 2 * 8 + 8);

  // Read back into a base where both servers are stopped.
  b.XiServeurDonnees()->LireArticleExistant(c, s);
  s.Etat = TypeEtatServeur::ES_Arrete;
  b.XiServeurDonnees()->Modifier(c, s);
  flux.SetPosition(0);
  g.Net().LireEtatsServeurs(&f);
  EXPECT_EQ(b.XiServeurDonnees()->Donnees(c)->Etat, TypeEtatServeur::ES_EnService);
  EXPECT_EQ(b.XiServeurDonnees()->Donnees(a)->Etat, TypeEtatServeur::ES_Arrete);

  // Blocks out of step raise before any state changes.
  auto bloc = [](std::vector<std::pair<uint32_t, uint32_t>> entrees, int32_t entete, int32_t nombre,
                 bool secondaires = true) {
    // Writes a block in the layout measured above, with the mark and the count chosen freely. The
    // count is not taken from the entries, so the two can be made to disagree, and the secondary
    // part can be left out to append a faulty one.
    TMemoryStream m;
    TBinaryFormatter w(TEncodage::UTF8(), false, &m);
    w.EcrireInteger(entete);
    w.EcrireInteger(nombre);
    for (auto [i, e] : entrees) w.EcrireCardinal(i), w.EcrireCardinal(e);
    if (secondaires) w.EcrireInteger(0x01020304), w.EcrireInteger(0);
    return std::string(m.Octets());
  };
  const uint32_t ia = b.XiServeurDonnees()->IdentDeNumero(a), ic = b.XiServeurDonnees()->IdentDeNumero(c);
  struct Cas {
    std::string octets;
    std::string message;
  };
  // The rows fail in turn on a mark one too high, on a count of 1 for two servers, and on a
  // secondary count of 3 when the base has none. In the last row the first part is entirely valid,
  // so an unchanged state afterwards shows that both parts are checked before anything is applied.
  for (const Cas& k : {Cas{bloc({{ia, 1}, {ic, 1}}, 0x01020305, 2), "décalage"},
                       Cas{bloc({{ia, 1}}, 0x01020304, 1), "décalage entre nombre d'articles"},
                       Cas{bloc({{ia, 1}, {ic, 1}}, 0x01020304, 2, false) + bloc({}, 0x01020304, 3, false),
                           "décalage entre nombre d'articles"}}) {
    TMemoryStream m;
    m.Write(k.octets.data(), static_cast<int64_t>(k.octets.size()));
    m.SetPosition(0);
    TBinaryFormatter r(TEncodage::UTF8(), false, &m);
    try {
      g.Net().LireEtatsServeurs(&r);
      ADD_FAILURE() << k.message;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), k.message);
    }
    EXPECT_EQ(b.XiServeurDonnees()->Donnees(a)->Etat, TypeEtatServeur::ES_Arrete);
  }

  // An entry whose Ident no server bears is skipped; the next still applies.
  const std::string k = bloc({{999, 1}, {ia, 2}}, 0x01020304, 2);
  // The count is 2, as the base has two servers, although one entry is for Ident 999. The check
  // therefore bears on the number of entries and not on whom they name; state 2 then reaches
  // server A as ES_EnService.
  TMemoryStream m;
  m.Write(k.data(), static_cast<int64_t>(k.size()));
  m.SetPosition(0);
  TBinaryFormatter r(TEncodage::UTF8(), false, &m);
  g.Net().LireEtatsServeurs(&r);
  EXPECT_EQ(b.XiServeurDonnees()->Donnees(a)->Etat, TypeEtatServeur::ES_EnService);
}

TEST(BaseUtilisateurs, RequetesVisu) {
  TGestionEssai g("", "");
  TBaseXiUTI& b = g.Xi();
  const uint32_t s = NouveauServeur(b, "Systeme");
  TypeServeurSecondaire sec;
  b.XiServeurSecondaire()->InitialiserArticle(sec);
  sec.NomPublie = "Web";
  sec.GUID = "{S}";
  sec.NumeroServeurDonnees = s;
  const uint32_t n = b.XiServeurSecondaire()->Creer(sec);
  EXPECT_EQ(b.RequetesVisuServeurDonnees()->NomSystemeServeur(s), "Systeme");
  EXPECT_EQ(b.RequetesVisuServeurDonnees()->NomSystemeServeur(s + 100), "");
  EXPECT_EQ(b.RequetesVisuServeurSecondaire()->LibelleServeurSecondaire(n), "Web(Systeme)");
  EXPECT_EQ(b.RequetesVisuServeurSecondaire()->LibelleServeurSecondaire(n + 100), "???");
  TRequetesVisuServeurSecondaire orpheline(b.XiServeurSecondaire(), nullptr);
  EXPECT_EQ(orpheline.LibelleServeurSecondaire(n), "Web(\?\?\?)");
}

TEST(BaseUtilisateurs, InscriptionEtAccesseurs) {
  // Expects no manager to be registered yet, so it depends on the other tests of the process
  // having withdrawn theirs.
  EXPECT_EQ(GetBaseXiUTI(), nullptr);
  EXPECT_EQ(GetXiServeurDonnees(), nullptr);
  EXPECT_EQ(GetXiUtilisateur(), nullptr);
  TGestionEssai g("", "");
  InscrireGestionBaseUtilisateurs(g.Gestion);
  EXPECT_EQ(GetBaseXiUTI(), &g.Xi());
  EXPECT_EQ(GetXiServeurDonnees(), g.Xi().XiServeurDonnees());
  EXPECT_EQ(GetXiGroupeUtilisateurs(), g.Xi().XiGroupeUtilisateurs());
  EXPECT_EQ(GetRequetesVisuServeurSecondaire(), g.Xi().RequetesVisuServeurSecondaire());
  // The lookup of the connection parameters reaches the same users base.
  EXPECT_EQ(GetXiUtilisateur(), g.Xi().XiUtilisateur());
  EXPECT_EQ(TSingletonDictionnaireExtensions::TryGet<IGestionNetBaseUtilisateurs>()->GetNetBaseUTI(), &g.Net());
  const uint32_t n = NouveauServeur(g.Xi(), "S");
  // The argument is the server's Ident and the answer its number in this base.
  EXPECT_EQ(TSingletonDictionnaireExtensions::TryGet<IRechercheBaseUtilisateurs>()->NumeroServeurDonnees(
                g.Xi().XiServeurDonnees()->IdentDeNumero(n)),
            n);
  // The registration is process-wide while the manager belongs to this test, so it is withdrawn
  // before the manager goes; the accessors must answer null again instead of reaching it.
  DesinscrireGestionBaseUtilisateurs();
  EXPECT_EQ(GetBaseXiUTI(), nullptr);
  EXPECT_EQ(GetXiUtilisateur(), nullptr);
}

// ---------------------------------------------------------------------------
// A users base received from the data server

namespace {

// A profiles base with a few more articles, as a data server would send it.
void RemplirSource(TGestionEssai& s) {
  // Adds three users, a launched data server and an assignment that ties the last user to that
  // server and to the administration group. Together with the initial articles this gives the
  // stream references between tables and a state worth comparing.
  TBaseXiUTI& b = s.Xi();
  for (int i = 0; i < 3; ++i) {
    TypeUtilisateur u;
    b.XiUtilisateur()->InitialiserArticle(u);
    u.Nom = "U" + std::to_string(i);
    u.GenreUtilisateur = TypeGenreUtilisateur::GU_Standard;
    u.LoginUtilisateur.SetValeurEnClair("login" + std::to_string(i));
    b.XiUtilisateur()->Creer(u);
  }
  const uint32_t serveur = NouveauServeur(b, "Planning");
  TypeServeurDonnees sd;
  // NouveauServeur sets no state, so the article is read back, changed and stored again.
  b.XiServeurDonnees()->LireArticleExistant(serveur, sd);
  sd.Etat = TypeEtatServeur::ES_Lance;
  b.XiServeurDonnees()->Modifier(serveur, sd);
  TypeAffectationUtilisateur a;
  b.XiAffectationUtilisateur()->InitialiserArticle(a);
  a.NumeroServeurDonnees = serveur;
  a.NumeroUtilisateur = *b.XiUtilisateur()->GetNumerosArticles().rbegin();
  a.NumeroGroupeUtilisateurs = b.XiGroupeUtilisateurs()->NumeroGroupeAdministration;
  b.XiAffectationUtilisateur()->Creer(a);
}

// (Ident, name) of every user, sorted.
std::vector<std::pair<uint32_t, std::string>> Utilisateurs(TBaseXiUTI& b) {
  // Uses Idents and not numbers: a number is a place within one base, while the Ident is what the
  // same article keeps in the source, in the receiver and in the file.
  std::vector<std::pair<uint32_t, std::string>> r;
  for (uint32_t n : b.XiUtilisateur()->GetNumerosArticles())
    r.emplace_back(b.XiUtilisateur()->Donnees(n)->Ident, b.XiUtilisateur()->Donnees(n)->Nom);
  std::sort(r.begin(), r.end());
  return r;
}

template <class T>
std::vector<uint32_t> Idents(TXiClientServeur<T>& t) {
  std::vector<uint32_t> r;
  for (uint32_t n : t.GetNumerosArticles()) r.push_back(t.Donnees(n)->Ident);
  std::sort(r.begin(), r.end());
  return r;
}

}  // namespace

TEST(BaseUtilisateurs, LireDepuisFluxDansLesDeuxModes) {
  const std::string dsrc = Dossier("flux-source");
  TGestionEssai source(dsrc);
  ASSERT_EQ(source.Gestion->ChargerFichier(false), kChargementCree);
  RemplirSource(source);
  TMemoryStream flux;
  source.Gestion->EcrireDansFlux(flux, false);

  // The stream is left where the writing ended and is then read once in each mode, without any
  // rewind here. The test counts on LireDepuisFlux to start from the beginning by itself.
  for (bool directement : {false, true}) {
    const std::string d = Dossier(directement ? "flux-direct" : "flux-temporaire");
    TGestionEssai g(d);
    ASSERT_EQ(g.Gestion->ChargerFichier(false), kChargementCree);
    // A local user that the received base does not hold goes.
    TypeUtilisateur u;
    g.Xi().XiUtilisateur()->InitialiserArticle(u);
    u.Nom = "Local";
    u.LoginUtilisateur.SetValeurEnClair("local");
    g.Xi().XiUtilisateur()->Creer(u);
    try {
      g.Gestion->LireDepuisFlux(flux, directement);
    } catch (const EResultat& x) {
      FAIL() << directement << " " << x.Message() << "\n" << TLecture::TexteArbre(x.Resultat().get());
    }
    TBaseXiUTI& b = g.Xi();
    EXPECT_EQ(Utilisateurs(b), Utilisateurs(source.Xi())) << directement;
    EXPECT_EQ(Idents(*b.XiGroupeUtilisateurs()), Idents(*source.Xi().XiGroupeUtilisateurs())) << directement;
    EXPECT_EQ(Idents(*b.XiServeurDonnees()), Idents(*source.Xi().XiServeurDonnees())) << directement;
    EXPECT_EQ(Idents(*b.XiAffectationUtilisateur()), Idents(*source.Xi().XiAffectationUtilisateur())) << directement;
    const uint32_t planning = b.XiServeurDonnees()->ChercherNumeroParNomSysteme("Planning");
    ASSERT_NE(planning, 0u);
    EXPECT_EQ(b.XiServeurDonnees()->Donnees(planning)->Etat, TypeEtatServeur::ES_Lance) << directement;
    EXPECT_NE(b.XiUtilisateur()->NumeroSuperviseur, 0u) << directement;
    // The profiles file now holds the received base.
    g.Gestion->LibererBase();
    TGestionEssai relu(d);
    ASSERT_EQ(relu.Gestion->ChargerFichier(false), kChargementLu);
    EXPECT_EQ(Utilisateurs(relu.Xi()), Utilisateurs(source.Xi())) << directement;
  }
}

namespace {

// A connection manager whose every new list of client proxies is recorded.
class TFabriqueEssai : public TImplemente<TObjetInterfacable, IFabriqueInterlocuteursBases> {
 public:
  TFabriqueEssai() : TImplemente(true), Interlocuteur(NouvelleInterface<IInterface, TObjetInterfacable>(true)) {}
  Intf<IInterface> GetInterlocuteur(int32_t) override { return Interlocuteur; }
  void PublierBase(IInterface*, TNetBase*, TNetBase*, bool) override {}
  void RetirerProxies(IInterface*, TNetBase*) override {}
  std::unique_ptr<TListeProxiesServicesAbstraite> CreerProxiesClient(IInterface*, int32_t, int32_t,
                                                                     TGestionnaireInvocateursBase*) override {
    // The list belongs to the caller as soon as it is returned; the fixture notes its address
    // only.
    auto liste = std::make_unique<essai_uti::TListeServicesEssai>();
    Creees.push_back(liste.get());
    return liste;
  }
  Intf<IInterface> Interlocuteur;
  // Addresses without ownership. A list replaced by a later read may already be destroyed, so they
  // are compared and counted, never followed.
  std::vector<TListeProxiesServicesAbstraite*> Creees;
};

}  // namespace

// Each read from the data server follows a connection: the base then takes
// new client proxies, even when it holds some already (fetched on an earlier
// connection, to a data server that may have restarted since).
TEST(BaseUtilisateurs, ChaqueLectureDuServeurRedonneDesProxies) {
  const std::string dsrc = Dossier("proxies-source");
  TGestionEssai source(dsrc);
  ASSERT_EQ(source.Gestion->ChargerFichier(false), kChargementCree);
  TMemoryStream flux;
  source.Gestion->EcrireDansFlux(flux, false);

  auto* fabrique = Nouveau<TFabriqueEssai>();
  TSingletonDictionnaireExtensions::AjouterExtension(
      IFabriqueInterlocuteursBases::IID,
      Intf<IInterface>(static_cast<IFabriqueInterlocuteursBases*>(fabrique)));
  // Removes the extension however the test ends, including by a failed ASSERT. It is declared
  // before the receiving manager, so that manager is destroyed first, while the extension is still
  // registered.
  struct TFin {
    ~TFin() { TSingletonDictionnaireExtensions::SupprimerExtension(IFabriqueInterlocuteursBases::IID); }
  } fin;
  TGestionEssai g(Dossier("proxies"));
  ASSERT_EQ(g.Gestion->ChargerFichier(false), kChargementCree);
  ASSERT_NE(g.Xi().ListeProxies(), nullptr);  // the test services
  for (int lecture = 0; lecture < 2; ++lecture) {
    const size_t avant = fabrique->Creees.size();
    // The base already has the test services on the first pass and recorded proxies on the second;
    // both times a new list must be created and become the base's own.
    g.Gestion->LireDepuisFlux(flux, false);
    ASSERT_GT(fabrique->Creees.size(), avant) << lecture;
    EXPECT_EQ(g.Xi().ListeProxies(), fabrique->Creees.back()) << lecture;
  }
}

// The stream of fuzz/seeds/base_utilisateurs/complete was written by the
// former hand field lists: read through the codec and written again, it
// gives the same bytes.
TEST(BaseUtilisateurs, FluxDesListesDeChampsReecritALIdentique) {
  const std::string octets =
      Lire(std::string(KC_TEST_DATA_DIR) + "/../../fuzz/seeds/base_utilisateurs/complete");
  // A missing seed reads as an empty string; this stops the test with a clear cause before the
  // load.
  ASSERT_GT(octets.size(), 100u);
  TGestionEssai g(Dossier("flux-listes"));
  ASSERT_EQ(g.Gestion->ChargerFichier(false), kChargementCree);
  TMemoryStream entree(octets.data(), octets.size());
  g.Gestion->LireDepuisFlux(entree, true);
  TMemoryStream sortie;
  g.Gestion->EcrireDansFlux(sortie, false);
  EXPECT_EQ(std::string(sortie.Octets()), octets);
}

// The DATA items of the base image that a users-base stream starts with (an
// Int32 size, then the image).
std::vector<std::string> DonneesImage(TMemoryStream& flux) {
  // Copies the image out of the stream, from offset 4 for the announced size, and builds its
  // skeleton without loading a base. The names come in file order, and elements other than data
  // items are passed over.
  const std::string_view o = flux.Octets();
  int32_t taille = 0;
  std::memcpy(&taille, o.data(), 4);
  TMemoryStream image(o.data() + 4, static_cast<size_t>(taille));
  TPossede<TNetFormatter> f = ClasseNetFormatterBaseUtilisateurs()->Creer(&image, nullptr);
  auto s = dynamic_cast<TNetDatabaseFormatter&>(*f).ConstruireSquelette(nullptr);
  std::vector<std::string> noms;
  for (int32_t i = 0; i < s->GetNombreElements(); ++i)
    if (s->GetElement(i)->FGenre == GES_NetDonnee) noms.push_back(s->GetElement(i)->FNom);
  return noms;
}

TEST(BaseUtilisateurs, ImagePartielleDesQuatreDonnees) {
  const std::string dsrc = Dossier("partielle-source");
  TGestionEssai source(dsrc);
  ASSERT_EQ(source.Gestion->ChargerFichier(false), kChargementCree);
  RemplirSource(source);
  // The partial image is taken from the file: the base is saved first.
  Intf<IResultat> e;
  source.Net().Enregistrer(0, 0, 0, nullptr, 0, e);
  TMemoryStream complet, partiel;
  source.Gestion->EcrireDansFlux(complet, false);
  source.Gestion->EcrireDansFlux(partiel, true);
  const std::vector<std::string> toutes = DonneesImage(complet);
  // The expected list is filtered from the complete image and not written out, so the partial
  // image must also keep the four items in the same order.
  std::vector<std::string> attendues;
  for (const std::string& n : toutes)
    if (n == "Parvanel" || n == "GroupeUtilisateurs" || n == "Utilisateur" || n == "AffectationUtilisateur")
      attendues.push_back(n);
  ASSERT_EQ(attendues.size(), 4u);
  EXPECT_GT(toutes.size(), attendues.size());
  EXPECT_EQ(DonneesImage(partiel), attendues);
  // The companion data follow both images alike.
  const std::string_view c = complet.Octets(), p = partiel.Octets();
  int32_t tc = 0, tp = 0;
  std::memcpy(&tc, c.data(), 4);
  std::memcpy(&tp, p.data(), 4);
  // Skips the size and the image on each side. The two images differ in length, so the tails start
  // at different offsets, yet must hold the same bytes.
  EXPECT_EQ(c.substr(4 + static_cast<size_t>(tc)), p.substr(4 + static_cast<size_t>(tp)));
}

TEST(BaseUtilisateurs, FluxIllisibleNeChangeRien) {
  const std::string dsrc = Dossier("illisible-source");
  TGestionEssai source(dsrc);
  ASSERT_EQ(source.Gestion->ChargerFichier(false), kChargementCree);
  RemplirSource(source);
  TMemoryStream bon;
  source.Gestion->EcrireDansFlux(bon, false);
  const std::string octets(bon.Octets());

  for (bool directement : {false, true}) {
    // The cuts fall on an empty stream, three bytes into the image after its four-byte size,
    // halfway, and three bytes before the end. The last one leaves nearly everything present, so a
    // reader that wrote the file before reaching the end would be caught there.
    for (size_t coupe : {size_t{0}, size_t{7}, octets.size() / 2, octets.size() - 3}) {
      const std::string d = Dossier("illisible");
      TGestionEssai g(d);
      ASSERT_EQ(g.Gestion->ChargerFichier(false), kChargementCree);
      const std::string fichier = Lire(d + "/base.profils");
      const auto avant = Utilisateurs(g.Xi());
      TMemoryStream flux;
      flux.Write(octets.data(), static_cast<int64_t>(coupe));
      EXPECT_THROW(g.Gestion->LireDepuisFlux(flux, directement), Exception) << coupe;
      EXPECT_EQ(Lire(d + "/base.profils"), fichier) << coupe;
      // The file must survive in both modes, but only the reading through a temporary file is held
      // to leave the base in memory as it was.
      if (!directement) {
        EXPECT_EQ(Utilisateurs(g.Xi()), avant) << coupe;
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Verification

namespace {

class TVerifiableEssai : public TImplemente<TObjetInterfacable, IVerifiable> {
 public:
  explicit TVerifiableEssai(std::string erreur = {}) : TImplemente(true), FErreur(std::move(erreur)) {}
  std::string GetNomVerifiable() override { return "essai"; }
  bool EstActif() override { return Actif; }
  void SetActif(bool a) override { Actif = a; }
  void Verifier(IOptionsVerification* options, Intf<IResultat>& erreurs) override {
    ++Appels;
    // Tells three situations apart: -2 from the initialiser means never run, -1 means run without
    // options, and any other value is the options received.
    Options = options ? options->GetOptions() : -1;
    if (!FErreur.empty()) erreurs = NouvelleErreur(FErreur);
  }
  bool Actif = true;
  int Appels = 0;
  int Options = -2;

 private:
  std::string FErreur;
};

// Keeps the messages directly below the result received, one for each object in error, and not the
// result's own text.
struct TAbonneErreurs {
  std::vector<std::string> Recus;
  void Recevoir(const Intf<IResultat>& r) {
    for (const Intf<IResultat>& s : r->GetResultats()) Recus.push_back(s->GetMessage());
  }
};

}  // namespace

TEST(Verification, RapportDeNumerosDUneBaseALAutre) {
  const std::string d = Dossier("rapport");
  TGestionEssai a(d);
  ASSERT_EQ(a.Gestion->ChargerFichier(false), kChargementCree);
  TXiUtilisateur* u = a.Xi().XiUtilisateur();
  const uint32_t spr = u->NumeroSuperviseur, inv = u->NumeroInvite;
  // The list mixes a duplicate, an article that the other base will lack and a number with no
  // article at all, so that one passage shows how each of them is carried over.
  Intf<TRapportVerificationListeNumeros> rapport(
      Nouveau<TRapportVerificationListeNumeros>("r", "Utilisateur", u, std::vector<uint32_t>{inv, spr, inv, 4242}));
  TMemoryStream flux;
  TBinaryFormatter w(TEncodage::UTF8(), false, &flux);
  // The context ties the formatter to base a, and the reading below uses that of base b. Without
  // them the report could find neither its table nor the articles behind its numbers.
  w.SetContexte(a.Net().GetContexte().get());
  w.EcrireObjet(static_cast<IFSTout*>(rapport.get()), TFSTout::Classe());

  // Another base with only the supervisor's Ident.
  TGestionEssai b("", "");
  Intf<IResultat> e;
  TMemoryStream image;
  a.Net().EcrireDansStream(image, nullptr, e);
  TMemoryStream envoi;
  TBinaryFormatter env(TEncodage::UTF8(), false, &envoi);
  // Puts the image into a second stream in the form LireBaseDepuisStream reads, which makes b a
  // copy of a; the guest is then removed from it.
  env.EcrireFlux(image);
  envoi.SetPosition(0);
  TBinaryFormatter lecture(TEncodage::UTF8(), false, &envoi);
  b.Net().LireBaseDepuisStream(&lecture, nullptr, nullptr, e);
  TXiUtilisateur* ub = b.Xi().XiUtilisateur();
  ub->SupprimerArticle(ub->NumeroDeIdent(u->IdentDeNumero(inv)));

  flux.SetPosition(0);
  TBinaryFormatter r(TEncodage::UTF8(), false, &flux);
  r.SetContexte(b.Net().GetContexte().get());
  Intf<IInterface> lu;
  r.LireObjet(TFSTout::Classe(), lu, &TRapportVerificationListeNumeros::ClasseInfo());
  auto* lr = dynamic_cast<TRapportVerificationListeNumeros*>(lu.Query<IFSTout>().get());
  ASSERT_NE(lr, nullptr);
  EXPECT_EQ(lr->Nom(), "r");
  EXPECT_EQ(lr->Table(), ub);
  // Position by position, {guest, supervisor, guest, 4242} becomes {0, supervisor, 0, 0}: the list
  // keeps its length, and whatever b does not hold turns into 0.
  EXPECT_EQ(lr->Numeros(), (std::vector<uint32_t>{0, ub->NumeroDeIdent(u->IdentDeNumero(spr)), 0, 0}));

  // Nettoyer keeps each existing article once.
  rapport->Nettoyer();
  // The cleaned list is in increasing order with the duplicate and 4242 gone, hence the sort of
  // the expected numbers, whose relative order is not assumed.
  std::vector<uint32_t> attendus{spr, inv};
  std::sort(attendus.begin(), attendus.end());
  EXPECT_EQ(rapport->Numeros(), attendus);
  u->SupprimerArticle(inv);
  u->SupprimerArticle(spr);
  rapport->Nettoyer();
  EXPECT_TRUE(rapport->Numeros().empty());
}

TEST(Verification, CompteDeRapportAuDelaDesOctetsRefuse) {
  TMemoryStream flux;
  TBinaryFormatter w(TEncodage::UTF8(), false, &flux);
  w.EcrireString("r");
  w.EcrireString("Utilisateur");
  // Announces a million numbers while a single one, four bytes, follows. The read must raise and
  // leave the report empty, without keeping the number that was there.
  w.EcrireInteger(1000000);
  w.EcrireCardinal(1);
  flux.SetPosition(0);
  TRapportVerificationListeNumeros rapport(false);
  EXPECT_THROW(rapport.Deserialiser(&w, TFSTout::Classe()), EReadError);
  EXPECT_TRUE(rapport.Numeros().empty());
}

TEST(Verification, OptionsEtRapports) {
  Intf<IOptionsVerification> sans = CreerOptionsVerification(0x4C);
  EXPECT_EQ(sans->GetOptions(), 0x4C);
  EXPECT_EQ(sans->GetRapport("x"), nullptr);
  Intf<TRapportVerification> r1(Nouveau<TRapportVerification>()), r2(Nouveau<TRapportVerification>());
  r1->SetNom("a");
  r2->SetNom("b");
  Intf<IOptionsVerification> avec = CreerOptionsVerification(1, {r1.get(), r2.get()});
  // 1 becomes 0x11: passing reports adds the bit 0x10 to the options, whereas the 0x4C given
  // without reports came back unchanged.
  EXPECT_EQ(avec->GetOptions(), 0x11);
  EXPECT_EQ(avec->GetRapport("b"), r2.get());
  // With reports present an unknown name raises, while options made without any answer null. Names
  // must also differ, which the renaming of the second report to "a" checks next.
  EXPECT_THROW(avec->GetRapport("c"), EListError);
  r2->SetNom("a");
  EXPECT_THROW(CreerOptionsVerification(0, {r1.get(), r2.get()}), EListError);
}

TEST(Verification, ServiceDesVerifiablesParThread) {
  Intf<TVerifiableEssai> a(Nouveau<TVerifiableEssai>("erreur a")), b(Nouveau<TVerifiableEssai>());
  Intf<TVerifiableEssai> autreThread(Nouveau<TVerifiableEssai>("erreur du thread"));
  // An object that does not implement IVerifiable is turned away with false, not with an
  // exception.
  EXPECT_FALSE(TSingletonVerifiables::Ajouter(Intf<IInterface>(Nouveau<TSuiviModifications>()->AsIInterface())));
  ASSERT_TRUE(TSingletonVerifiables::Ajouter(Intf<IInterface>(static_cast<IVerifiable*>(a.get()))));
  ASSERT_TRUE(TSingletonVerifiables::Ajouter(Intf<IInterface>(static_cast<IVerifiable*>(b.get()))));
  // Registered from a thread that has ended before the loop runs. Its count stays at 0 and its
  // error is not received, since this thread's loop runs this thread's objects.
  std::thread t([&] { TSingletonVerifiables::Ajouter(Intf<IInterface>(static_cast<IVerifiable*>(autreThread.get()))); });
  t.join();
  TAbonneErreurs abonne;
  TSingletonVerifiables::GetSurErreurService()->Ajouter(TypeProcSurErreurService(&abonne, &TAbonneErreurs::Recevoir));
  TServicesApplication::Invoquer(dsiBouclePrincApp);
  EXPECT_EQ(a->Appels, 1);
  EXPECT_EQ(b->Appels, 1);
  EXPECT_EQ(a->Options, -1);
  EXPECT_EQ(autreThread->Appels, 0);
  EXPECT_EQ(abonne.Recus, std::vector<std::string>{"erreur a"});
  // The subscriber and the objects belong to this test, while the service outlives it: all of them
  // are withdrawn before they go.
  TSingletonVerifiables::GetSurErreurService()->Retirer(TypeProcSurErreurService(&abonne, &TAbonneErreurs::Recevoir));
  EXPECT_TRUE(TSingletonVerifiables::Enlever(Intf<IInterface>(static_cast<IVerifiable*>(a.get()))));
  EXPECT_TRUE(TSingletonVerifiables::Enlever(Intf<IInterface>(static_cast<IVerifiable*>(b.get()))));
}

TEST(Verification, FinDeLecture) {
  const std::string d = Dossier("verification");
  NouveauFichier(d);
  // The instantiator of this base gives a verification object.
  struct TInstanciateurVerifie : TInstanciateurBaseUTIKCClient {
    using TInstanciateurBaseUTIKCClient::TInstanciateurBaseUTIKCClient;
    // The base asks its instantiator for the object to run at the end of a read; the same one is
    // given each time, so its counter covers both reads below.
    Intf<IInterface> GetVerifiable(TNetBase*) override { return Intf<IInterface>(static_cast<IVerifiable*>(V.get())); }
    Intf<TVerifiableEssai> V{Nouveau<TVerifiableEssai>("incohérence")};
  };
  auto* inst = Nouveau<TInstanciateurVerifie>(2);
  Intf<IInstanciateurBaseUTI> garde(static_cast<IInstanciateurBaseUTI*>(inst));
  TPaireBaseUtilisateurs p = inst->InstancierBase(nullptr);
  Intf<IResultat> e;
  p.Net->LireBaseDepuisFichiers(d + "/base.profils", {GOF_LectureSeule}, nullptr, 0, 0, 0, nullptr, nullptr, e);
  EXPECT_EQ(inst->V->Appels, 1);
  // The end of a read runs the object with options, unlike the application's loop in the test
  // above, which passes none.
  EXPECT_EQ(inst->V->Options, 0x4C);
  ASSERT_TRUE(e);
  EXPECT_NE(TLecture::TexteArbre(e.get()).find("ERREURS VERIFICATIONS FIN LECTURE"), std::string::npos);
  // An inactive object is not run.
  inst->V->Actif = false;
  p.Net->LireBaseDepuisFichiers(d + "/base.profils", {GOF_LectureSeule}, nullptr, 0, 0, 0, nullptr, nullptr, e);
  EXPECT_EQ(inst->V->Appels, 1);
  // Registered for this thread while the base holds it.
  EXPECT_TRUE(TSingletonVerifiables::Enlever(Intf<IInterface>(static_cast<IVerifiable*>(inst->V.get()))));
}

TEST(DroitsUtilisateurs, EnsemblesParDefaut) {
  // Lists the rights held as plain numbers from 0 to 255. The counter is an int because a uint8_t
  // could never reach 256 and the loop would not end.
  auto elements = [](const TypeEnsembleDroits& s) {
    std::vector<int> r;
    for (int e = 0; e < 256; ++e)
      if (s.Contient(static_cast<uint8_t>(e))) r.push_back(e);
    return r;
  };
  EXPECT_EQ(elements(DroitsParDefaut(TypeGenreAutorisation::GA_Admin)).size(), 74u + 5u);
  EXPECT_EQ(DroitsParDefaut(TypeGenreAutorisation::GA_Admin), MasqueDroitsAdministration());
  const auto m = elements(DroitsParDefaut(TypeGenreAutorisation::GA_Modif));
  // The sum keeps its terms apart and comes to 70; the three lines below test single rights near
  // the edges: 73 is held, 41 and 72 are not.
  EXPECT_EQ(m.size(), 33u + 3u + 24u + 5u + 1u + 4u);
  EXPECT_TRUE(std::find(m.begin(), m.end(), 41) == m.end());
  EXPECT_TRUE(std::find(m.begin(), m.end(), 73) != m.end());
  EXPECT_TRUE(std::find(m.begin(), m.end(), 72) == m.end());
  EXPECT_EQ(DroitsParDefaut(TypeGenreAutorisation::GA_ModifRestreinte), DroitsParDefaut(TypeGenreAutorisation::GA_Consult));
  EXPECT_EQ(elements(DroitsParDefaut(TypeGenreAutorisation::GA_Consult)),
            (std::vector<int>{50, 51, 52, 53, 54, 55, 62, 63, 64, 65, 67, 68, 69, 70, 71, 100, 101, 102, 103}));
  EXPECT_EQ(elements(MasqueDroitsConsultation()).size(), 25u + 4u);
  const auto o = OctetsDroits(DroitsParDefaut(TypeGenreAutorisation::GA_Consult));
  ASSERT_EQ(o.size(), 32u);
  // Right e sits in byte e / 8, bit e % 8. 50 gives byte 6, bit 2, so 50 to 55 fill bits 2 to 7,
  // or 0xFC; 100 gives byte 12, bit 4, so 100 to 103 fill bits 4 to 7, or 0xF0.
  EXPECT_EQ(o[6], 0xFC);   // 48..55: 50 to 55
  EXPECT_EQ(o[12], 0xF0);  // 96..103: 100 to 103
}

// Run by tests/netbase/python/profils.py, which reads the file; without its
// folder it fails.
TEST(ProfilsEcrits, DISABLED_CreerFichierProfils) {
  const char* dossier = std::getenv("KC_DOSSIER_PROFILS");
  ASSERT_NE(dossier, nullptr);
  TGestionEssai g(dossier);
  EXPECT_EQ(g.Gestion->ChargerFichier(true), kChargementCree);
}

// Writes the seeds of fuzz/base_utilisateurs.cpp into $KC_DOSSIER_SEMENCES.
TEST(SemencesFuzz, DISABLED_BaseUtilisateurs) {
  const char* dossier = std::getenv("KC_DOSSIER_SEMENCES");
  ASSERT_NE(dossier, nullptr);
  const std::string d = Dossier("semences");
  TGestionEssai s(d);
  ASSERT_EQ(s.Gestion->ChargerFichier(false), kChargementCree);
  RemplirSource(s);
  TMemoryStream flux;
  s.Gestion->EcrireDansFlux(flux, false);
  const std::string octets(flux.Octets());
  // FluxDesListesDeChampsReecritALIdentique reads a seed of this name as its reference. Replacing
  // that seed with this output would make the test compare the codec with itself.
  Ecrire(std::string(dossier) + "/complete", octets);
  Ecrire(std::string(dossier) + "/sans_etats", octets.substr(0, octets.size() - 40));
  std::string decale = octets;
  // Flips one bit near the end and keeps the length, so the stream stays whole in size while its
  // last part no longer agrees.
  decale[decale.size() - 33] ^= 1;
  Ecrire(std::string(dossier) + "/etats_decales", decale);
}

namespace essai_netbase_base_utilisateurs {

// A profiles file whose last opening failed with the system error given, as
// on a disk mounted read-only or one full.
class TFichierEnEchec : public TFichierNetBase {
 public:
  // Only the error code is simulated; nothing has to be mounted read-only or filled up, and the
  // handler under test takes the cause from here.
  explicit TFichierEnEchec(int erreur) : TFichierNetBase(nullptr, ".profils"), FErreur(erreur) {}
  int GetErreurOuverture() override { return FErreur; }

 private:
  int FErreur;
};

// A lock refused by the disk names the disk's cause, whether the file exists
// (writable by its bits, unheld) or not: never "in use" nor the rights.
TEST(BaseUtilisateurs, DisqueEnLectureSeuleOuPleinNommeSaCause) {
  const std::string d = Dossier("disque");
  const std::string existant = NouveauFichier(d);
  const std::string absent = d + "/autre.profils";
  const std::string lectureSeule = "ne peut pas être écrit : son disque est en lecture seule.";
  const std::string plein = "ne peut pas être écrit : l'espace disque est insuffisant.";
  // The paths are references to the strings above, which outlive the table. EDQUOT must give the
  // same text as ENOSPC: for the user, an exhausted quota and a full disk are both a lack of
  // space.
  const struct {
    int Erreur;
    const std::string& Chemin;
    std::string Attendu;
  } cas[] = {
      {EROFS, existant, "Le fichier base.profils " + lectureSeule},
      {EROFS, absent, "Le fichier autre.profils " + lectureSeule},
      {ENOSPC, existant, "Le fichier base.profils " + plein},
      {ENOSPC, absent, "Le fichier autre.profils " + plein},
      {EDQUOT, existant, "Le fichier base.profils " + plein},
  };
  Intf<IGestionResultatVerrouillageFichier> gestion(Nouveau<TGestionnaireResultatVerrouillageFichierUTI>());
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Chemin + " " + std::strerror(c.Erreur));
    auto* fichier = Nouveau<TFichierEnEchec>(c.Erreur);
    // Holds the file object for the whole turn, while the raw pointer is used to call it.
    Intf<IFichierNetBase> garde(static_cast<IFichierNetBase*>(fichier));
    fichier->SetNomFichier(c.Chemin, true);
    // A successful lock says nothing.
    EXPECT_NO_THROW(gestion->ResultatVerrouillage(nullptr, fichier, true));
    try {
      gestion->ResultatVerrouillage(nullptr, fichier, false);
      ADD_FAILURE() << "pas d'exception";
    } catch (const EExceptionVerrouillageFichier& e) {
      EXPECT_EQ(e.Message(), c.Attendu);
    }
  }
  // Reporting a refused lock must not create the file it was asked about.
  EXPECT_FALSE(fs::exists(absent));
}

}  // namespace essai_netbase_base_utilisateurs
