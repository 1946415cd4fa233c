/*
 * Checks how a network base file is split into named elements and fixed-size hashed blocks, and
 * how a newer file is rebuilt from an older copy plus a short stream of differences. Fixture files
 * are built in memory, a formatter turns them into a skeleton of offsets, sizes and SHA-256
 * digests, and the tests compare that with the bytes themselves or with the system's sha256sum.
 * The rebuild tests keep the client's bytes and the skeleton made from them together, since the
 * skeleton's offsets mean nothing on other bytes. They then hand-write the server's stream, first
 * well formed, then broken one way at a time.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/stream/Empreintes.h"
#include "core/stream/Stream.h"
#include "netbase/ExceptionsNet.h"
#include "netbase/NetFormatter.h"
#include "netbase/SqueletteNetFichier.h"
#include "tests/Commande.h"
#include "tests/netbase/SqueletteEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_netbase_squelette {

using namespace kc;
using namespace essai_squelette;
// This fixture's file and bytes, not the network base's of the same names.
using essai_squelette::TFichierEssai;
using essai_squelette::TOctets;

namespace {

// The splitter's block size, 32768 bytes. Fixture lengths are written as multiples of it so that
// block counts stay predictable.
constexpr int64_t kBloc = 0x8000;

// Builds the skeleton through a formatter that lives only for this call; the result belongs to the
// caller and outlives it. A null `d` gives elements without blocks.
std::unique_ptr<TSqueletteNetFichier> Squelette(TMemoryStream& flux, const IDecoupeurDonneesBrutes* d) {
  TPossede<TNetFormatter> f = ClasseSupFormatterKalMonoFichier()->Creer(&flux, nullptr);
  // The cast is to a reference, so a factory that returned another kind of formatter would throw
  // std::bad_cast rather than yield null.
  return dynamic_cast<TNetDatabaseFormatter&>(*f).ConstruireSquelette(d);
}

// Two lower-case digits a byte, high half first (0xAB gives "ab"), so the text compares directly
// with sha256sum's output.
std::string Hexa(const uint8_t* o, size_t n) {
  static const char* h = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) s += {h[o[i] >> 4], h[o[i] & 15]};
  return s;
}

// The sha256sum of those bytes, through the tool.
std::string Sha256sum(const uint8_t* o, size_t n) {
  // The process id keeps test processes running side by side off each other's file. Calls within
  // one process reuse the path, which works because each call removes its file before the next.
  const auto chemin = std::filesystem::temp_directory_path() / ("kc-squelette-" + std::to_string(::getpid()));
  // The stream is a temporary, destroyed at the end of this statement, so the bytes are flushed
  // and the file closed before the command reads it.
  std::ofstream(chemin, std::ios::binary).write(reinterpret_cast<const char*>(o), static_cast<std::streamsize>(n));
  int code = -1;
  const std::string sortie = essais::ExecuterCommande("sha256sum " + chemin.string(), code);
  std::filesystem::remove(chemin);
  EXPECT_EQ(code, 0) << sortie;
  // The tool prints 64 hexadecimal digits and then the file name; only the digits are kept. The
  // check above is an EXPECT because a fatal ASSERT cannot be used in a function that returns a
  // value.
  return sortie.substr(0, 64);
}

TEST(Squelette, DecoupeEnBlocsDeTailleFixeAvecLeurSha256) {
  const TDecoupeurDonneesBrutesStandard d(kBloc);
  EXPECT_EQ(d.TailleEmpreinte(), 32u);
  struct Cas {
    int64_t Longueur;
    size_t Blocs;
    int64_t DernierBloc;
  };
  // The lengths sit on the edges of the division: nothing gives no block, an exact multiple gives
  // no empty trailing block, and 3 * 32768 + 1 = 98305 bytes give four blocks, the last of one
  // byte.
  for (const Cas& c : {Cas{0, 0, 0}, Cas{1, 1, 1}, Cas{kBloc, 1, kBloc}, Cas{kBloc * 3, 3, kBloc},
                       Cas{kBloc * 3 + 1, 4, 1}}) {
    SCOPED_TRACE(c.Longueur);
    const std::vector<uint8_t> o = Motif(static_cast<size_t>(c.Longueur), 3);
    const auto blocs = d.Decouper(GES_NetDonnee, o.data(), c.Longueur);
    ASSERT_EQ(blocs.size(), c.Blocs);
    for (size_t i = 0; i < blocs.size(); ++i) {
      EXPECT_EQ(blocs[i].Ordre, static_cast<int32_t>(i));
      EXPECT_EQ(blocs[i].Debut, static_cast<int64_t>(i) * kBloc);
      // Only the last block may be shorter than the block size; it takes what remains.
      EXPECT_EQ(blocs[i].Taille, i + 1 == blocs.size() ? c.DernierBloc : kBloc);
      ASSERT_EQ(blocs[i].Empreinte.size(), 32u);
    }
    // Empty input has no last block, and back() on an empty vector is undefined.
    if (!blocs.empty()) {
      const auto& b = blocs.back();
      EXPECT_EQ(Hexa(b.Empreinte.data(), 32), Sha256sum(o.data() + b.Debut, static_cast<size_t>(b.Taille)));
    }
  }
  // A block size of zero must be refused at construction, as no division into blocks exists for
  // it.
  EXPECT_THROW(TDecoupeurDonneesBrutesStandard(0), Exception);
}

// PARAMBASE is empty, to cover a section without content. COURS holds 2 * 32768 + 100 = 65636
// bytes, enough to span three blocks. In the skeleton PARAMETRES comes first, so COURS is element
// 2 there but item 1 in `Donnees`.
TFichierEssai FichierTroisDonnees() {
  TFichierEssai f;
  f.Donnees = {{"PARAMBASE", {}}, {"COURS", Motif(kBloc * 2 + 100, 1)}, {"NOTIFICATIONS", Motif(12, 2)}};
  return f;
}

TEST(Squelette, ElementsDansLOrdreDuFichierEtUneSeuleEntreeCommandes) {
  // Five commands must still give a single element, and none must give no element at all.
  for (int commandes : {0, 1, 5}) {
    SCOPED_TRACE(commandes);
    TFichierEssai f = FichierTroisDonnees();
    for (int i = 0; i < commandes; ++i) f.Commandes.push_back(Motif(20 + i, 50 + i));
    const std::vector<uint8_t> octets = f.Octets();
    TMemoryStream flux(octets.data(), octets.size());
    // An arbitrary position away from the start, to show below that building the skeleton puts the
    // stream back where it found it.
    flux.SetPosition(17);
    const TDecoupeurDonneesBrutesStandard d(kBloc);
    auto s = Squelette(flux, &d);
    EXPECT_EQ(flux.GetPosition(), 17);
    EXPECT_EQ(s->FTailleEmpreinte, 32u);
    EXPECT_EQ(s->FEnteteNetFichier.Signature, 0x0848);
    EXPECT_EQ(s->FEnteteNetFichier.SousVersionFichier, 4);
    EXPECT_TRUE(s->FGestionEnteteNetBase);
    EXPECT_EQ(s->FProduitEcrivain, 4u);
    EXPECT_EQ(s->FTypeLogicielEcrivain, 13u);
    EXPECT_EQ(s->FVersionBase, (TypeVersion{12, 0, 5, 1}));
    EXPECT_EQ(s->FEnteteNetBase.IdentifiantBase, f.Identifiant);
    const std::vector<std::string> attendus = {"PARAMETRES", "PARAMBASE", "COURS", "NOTIFICATIONS"};
    ASSERT_EQ(s->GetNombreElements(), static_cast<int32_t>(attendus.size()) + (commandes ? 1 : 0));
    // PARAMETRES is of another kind, so three of the four named elements count as data.
    EXPECT_EQ(s->GetNombreElements(GenreSquelette(GES_NetDonnee)), 3);
    EXPECT_EQ(s->GetNombreElements(GenreSquelette(GES_Commandes)), commandes ? 1 : 0);
    // The elements tile the file from the PARAM section's name to the end.
    int64_t fin = 4 + 12 + 20 + 48;
    // `fin` starts at 84 and moves to the end of each element in turn. A gap or an overlap fails
    // at the next start, and bytes left over fail against the file size after the loop.
    for (int32_t i = 0; i < s->GetNombreElements(); ++i) {
      const TElementSquelette* e = s->GetElement(i);
      EXPECT_EQ(e->FDebut, fin) << e->FNom;
      fin = e->FDebut + e->FTaille;
      // The fifth element, present only with commands, has no entry in `attendus`; its name is
      // checked further down.
      if (i < 4) {
        EXPECT_EQ(e->FNom, attendus[static_cast<size_t>(i)]);
      }
    }
    EXPECT_EQ(fin, static_cast<int64_t>(octets.size()));
    const TElementSquelette* cours = s->GetElement(2);
    EXPECT_EQ(cours->FGenre, GES_NetDonnee);
    ASSERT_EQ(cours->FInfosDonneesBrute.size(), 3u);
    // A block's start is relative to its element, so its place in the file is the element's start
    // plus its own.
    for (const auto& b : cours->FInfosDonneesBrute)
      EXPECT_EQ(Hexa(b.Empreinte.data(), 32),
                Sha256sum(octets.data() + cours->FDebut + b.Debut, static_cast<size_t>(b.Taille)));
    if (commandes) {
      const TElementSquelette* c = s->GetElement(4);
      EXPECT_EQ(c->FNom, "COMMANDES");
      EXPECT_EQ(c->FGenre, GES_Commandes);
      EXPECT_TRUE(c->FInfosDonneesBrute.empty());
    }
    // Without splitter: the same elements, no blocks.
    auto nu = Squelette(flux, nullptr);
    EXPECT_EQ(nu->GetNombreElements(), s->GetNombreElements());
    EXPECT_TRUE(nu->GetElement(2)->FInfosDonneesBrute.empty());
  }
}

TEST(Squelette, UnFichierIlisibleNeDonnePasDeSquelette) {
  std::vector<uint8_t> octets = FichierTroisDonnees().Octets();
  octets.resize(octets.size() - 5);  // the last section cut short
  TMemoryStream flux(octets.data(), octets.size());
  // A truncated section must raise a read error while the skeleton is being built, not give a
  // partial one.
  EXPECT_THROW(Squelette(flux, nullptr), EExceptionLectureStream);
}

TEST(Squelette, EmpreintesSerialiseesSansLesCommandes) {
  TFichierEssai f = FichierTroisDonnees();
  f.Commandes.push_back(Motif(8, 1));
  const std::vector<uint8_t> octets = f.Octets();
  TMemoryStream flux(octets.data(), octets.size());
  const TDecoupeurDonneesBrutesStandard d(kBloc);
  auto s = Squelette(flux, &d);
  TOctets attendu;
  // The expected stream opens with three 32-bit values, the second equal to the digest size and
  // the third to the number of elements written. That number is 4 although the skeleton has five
  // elements, since the commands are left out.
  attendu.N<uint32_t>(1).N<uint32_t>(32).N<uint32_t>(4);
  for (int32_t i = 0; i < 4; ++i) {
    const TElementSquelette* e = s->GetElement(i);
    // Each element gives its name, kind and block count, then its raw digests with no length
    // before them, as their size is already stated at the head.
    attendu.Chaine(e->FNom).N<uint32_t>(e->FGenre).N<uint32_t>(static_cast<uint32_t>(e->FInfosDonneesBrute.size()));
    for (const auto& b : e->FInfosDonneesBrute) attendu.Brut(b.Empreinte);
  }
  EXPECT_EQ(TUtilitairesSqueletteNetFichier::SerialiserEmpreintes(*s), attendu.V);
}

TEST(Squelette, EcritLesElementsVoulus) {
  TFichierEssai f = FichierTroisDonnees();
  f.Commandes = {Motif(8, 1), Motif(9, 2)};
  const std::vector<uint8_t> octets = f.Octets();
  TMemoryStream flux(octets.data(), octets.size());
  // The formatter stays in scope for the whole test because `mono` refers to it and writes each
  // copy.
  TPossede<TNetFormatter> formateur = ClasseSupFormatterKalMonoFichier()->Creer(&flux, nullptr);
  auto& mono = dynamic_cast<TNetDatabaseFormatter&>(*formateur);
  auto s = mono.ConstruireSquelette(nullptr);
  {
    TMemoryStream copie;
    // Kind 0 with no excluded name filters nothing: header, data and commands come out byte for
    // byte.
    mono.EcrireElementsSquelette(*s, copie, 0, {});
    EXPECT_EQ(std::string(copie.Octets()), std::string(octets.begin(), octets.end()));
  }
  {
    // "COURS" left out: the header counts two items, the rest follows.
    TFichierEssai sans = f;
    sans.Donnees.erase(sans.Donnees.begin() + 1);
    const std::vector<uint8_t> attendu = sans.Octets();
    TMemoryStream copie;
    mono.EcrireElementsSquelette(*s, copie, 0, {"COURS"});
    EXPECT_EQ(std::string(copie.Octets()), std::string(attendu.begin(), attendu.end()));
  }
  {
    // Only the DATA elements.
    TMemoryStream copie;
    // With a kind filter no file header is written. The data elements are contiguous, so the
    // expected output is one slice, from PARAMBASE to the end of NOTIFICATIONS.
    mono.EcrireElementsSquelette(*s, copie, GenreSquelette(GES_NetDonnee), {});
    const TElementSquelette* premier = s->GetElement(1);
    const TElementSquelette* dernier = s->GetElement(3);
    EXPECT_EQ(std::string(copie.Octets()),
              std::string(octets.begin() + premier->FDebut, octets.begin() + dernier->FDebut + dernier->FTaille));
  }
}

// --- rebuilding

struct TReconstitution {
  std::vector<uint8_t> Client, Serveur;
  std::unique_ptr<TSqueletteNetFichier> Squelette;
};

// The client holds an older file; the server's file changes one block of
// "COURS", replaces "NOTIFICATIONS", drops nothing.
TReconstitution Preparer() {
  // Only the client's side is built here. `flux` ends with this function, so tests that rebuild
  // open their own stream over `r.Client`.
  TReconstitution r;
  TFichierEssai client = FichierTroisDonnees();
  r.Client = client.Octets();
  TMemoryStream flux(r.Client.data(), r.Client.size());
  const TDecoupeurDonneesBrutesStandard d(kBloc);
  r.Squelette = Squelette(flux, &d);
  return r;
}

// The stream of the server for `entrees` (already serialised), with a head
// copied from the client's file start.
std::vector<uint8_t> FluxMinimal(const std::vector<uint8_t>& tete, uint32_t nombre, const TOctets& entrees,
                                 uint32_t longueur, const std::vector<uint8_t>* md5) {
  // Order of the stream: head, entry count, entries, length of the rebuilt file, a flag byte, then
  // the MD5 only when the flag is 1. Nothing checks `nombre` against `entrees`, which lets the
  // tests announce a wrong count.
  TOctets o;
  o.Bloc(tete).N<uint32_t>(nombre).Brut(entrees.V).N<uint32_t>(longueur);
  o.N<uint8_t>(md5 ? 1 : 0);
  if (md5) o.Brut(*md5);
  return o.V;
}

std::vector<uint8_t> Md5(const std::vector<uint8_t>& o) {
  const auto m = EmpreinteMD5(o).Octets();
  return {m.begin(), m.end()};
}

TEST(Squelette, ReconstitueUnFichierChangeOctetPourOctet) {
  TReconstitution r = Preparer();
  const TSqueletteNetFichier& s = *r.Squelette;
  const TElementSquelette* cours = s.GetElement(2);
  // The server's file: block 1 of "COURS" changed and a third block longer.
  std::vector<uint8_t> nouveauCours(r.Client.begin() + cours->FDebut,
                                    r.Client.begin() + cours->FDebut + cours->FTaille);
  std::vector<uint8_t> bloc1 = Motif(kBloc, 99);
  // The replacement is exactly one block long, so the blocks around it keep their offsets.
  std::copy(bloc1.begin(), bloc1.end(), nouveauCours.begin() + kBloc);
  const std::vector<uint8_t> bloc2(nouveauCours.begin() + 2 * kBloc, nouveauCours.end());
  std::vector<uint8_t> bloc2Long = bloc2;
  // Thirty extra bytes make the last block longer than the client's, so the section changes size
  // as well as content.
  bloc2Long.insert(bloc2Long.end(), 30, 0xAB);
  const std::vector<uint8_t> notifications = Motif(70, 5);
  const int64_t tailleTete = s.GetElement(0)->FDebut;
  const std::vector<uint8_t> tete(r.Client.begin(), r.Client.begin() + tailleTete);

  struct Cas {
    const char* Nom;
    bool AvecMd5;
  };
  for (const Cas& c : {Cas{"avec empreinte", true}, Cas{"sans empreinte", false}}) {
    SCOPED_TRACE(c.Nom);
    TOctets e;
    e.Chaine("PARAMETRES").N<uint32_t>(SFES_CompletClient);
    e.Chaine("PARAMBASE").N<uint32_t>(SFES_CompletClient);
    // Three blocks make up the new section and two are sent, each as its index followed by its
    // bytes. Block 0 is not sent and has to come from the client's copy.
    e.Chaine("COURS").N<uint32_t>(SFES_PartielClient).N<uint32_t>(3).N<uint32_t>(2);
    e.N<uint32_t>(1).Bloc(bloc1).N<uint32_t>(2).Bloc(bloc2Long);
    e.Chaine("NOTIFICATIONS").N<uint32_t>(SFES_CompletServeur).Bloc(notifications);
    // This fifth entry has no counterpart among the client's four elements. It is accepted because
    // a filtered entry adds no bytes to the result.
    e.Chaine("VIEILLE").N<uint32_t>(SFES_FiltrerServeur);
    std::vector<uint8_t> attendu = tete;
    for (int i = 0; i < 2; ++i) {
      const TElementSquelette* el = s.GetElement(i);
      attendu.insert(attendu.end(), r.Client.begin() + el->FDebut, r.Client.begin() + el->FDebut + el->FTaille);
    }
    // Blocks 0 and 1 are taken from the already patched section, then the lengthened block 2
    // replaces the old tail.
    attendu.insert(attendu.end(), nouveauCours.begin(), nouveauCours.begin() + 2 * kBloc);
    attendu.insert(attendu.end(), bloc2Long.begin(), bloc2Long.end());
    attendu.insert(attendu.end(), notifications.begin(), notifications.end());
    const std::vector<uint8_t> md5 = Md5(attendu);
    const std::vector<uint8_t> minimal =
        FluxMinimal(tete, 5, e, static_cast<uint32_t>(attendu.size()), c.AvecMd5 ? &md5 : nullptr);
    TMemoryStream copie(r.Client.data(), r.Client.size());
    EXPECT_EQ(TUtilitairesSqueletteNetFichier::ReconstituerFluxComplet(minimal, copie, s), attendu);
  }
}

TEST(Squelette, UnFluxMinimalIncoherentEstRefuse) {
  TReconstitution r = Preparer();
  const TSqueletteNetFichier& s = *r.Squelette;
  const uint32_t elements = static_cast<uint32_t>(s.GetNombreElements());
  const TElementSquelette* param = s.GetElement(0);
  const uint32_t tailleParam = static_cast<uint32_t>(param->FTaille);
  struct Cas {
    const char* Nom;
    uint32_t Nombre;
    TOctets Entrees;
    uint32_t Longueur;
    bool Md5Faux = false;
  };
  // Name and status only; cases whose status needs more data append it themselves.
  auto entree = [](const char* nom, uint32_t statut) {
    TOctets o;
    o.Chaine(nom).N<uint32_t>(statut);
    return o;
  };
  const std::vector<Cas> cas = {
      {"statut inconnu", 1, entree("PARAMETRES", 4), tailleParam},
      {"complet client hors des éléments", 1, [&] {
         // The count stays at 1 although two entries are written, so the second one's bytes stand
         // where the rebuilt length is expected.
         TOctets o = entree("PARAMETRES", SFES_CompletClient);
         o.Brut(entree("X", SFES_FiltrerServeur).V);
         return o;
       }(), tailleParam},
      {"entrée au-delà des éléments du client", elements + 1, [&] {
         TOctets o;
         // Filtered entries use up the client's elements without producing bytes, so the next
         // entry asks for an element the client does not have.
         for (uint32_t i = 0; i < elements; ++i) o.Brut(entree("E", SFES_FiltrerServeur).V);
         o.Brut(entree("X", SFES_CompletClient).V);
         return o;
       }(), 0},
      {"partiel au-delà des éléments du client", elements + 1, [&] {
         TOctets o;
         for (uint32_t i = 0; i < elements; ++i) o.Brut(entree("E", SFES_FiltrerServeur).V);
         // No blocks and none sent, so the missing client element is the only thing left to
         // refuse.
         o.Brut(entree("X", SFES_PartielClient).V).N<uint32_t>(0).N<uint32_t>(0);
         return o;
       }(), 0},
      {"blocs non croissants", 3, [&] {
         TOctets o = entree("A", SFES_FiltrerServeur);
         o.Brut(entree("B", SFES_FiltrerServeur).V);
         o.Brut(entree("COURS", SFES_PartielClient).V).N<uint32_t>(3).N<uint32_t>(2);
         // Block 1 is sent twice; indexes must strictly increase. The two filtered entries before
         // it bring the position to COURS, element 2.
         o.N<uint32_t>(1).Bloc({1}).N<uint32_t>(1).Bloc({2});
         return o;
       }(), 2},
      {"bloc au-delà de p", 3, [&] {
         TOctets o = entree("A", SFES_FiltrerServeur);
         o.Brut(entree("B", SFES_FiltrerServeur).V);
         o.Brut(entree("COURS", SFES_PartielClient).V).N<uint32_t>(3).N<uint32_t>(1);
         // With three blocks the valid indexes are 0 to 2, so 3 is one too far.
         o.N<uint32_t>(3).Bloc({1});
         return o;
       }(), 1},
      {"bloc absent de la copie du client", 3, [&] {
         TOctets o = entree("A", SFES_FiltrerServeur);
         o.Brut(entree("B", SFES_FiltrerServeur).V);
         // Five blocks are announced and none sent, but the client's COURS has three, so blocks 3
         // and 4 can be found nowhere.
         o.Brut(entree("COURS", SFES_PartielClient).V).N<uint32_t>(5).N<uint32_t>(0);
         return o;
       }(), 0},
      {"bloc de données plus long que le reste", 1, [&] {
         TOctets o = entree("A", SFES_CompletServeur);
         // 1000 stands as the block's length, while only 9 bytes follow it: the 4 of this last
         // value, 4 of rebuilt length and the flag byte.
         o.N<uint32_t>(1000).N<uint32_t>(7);
         return o;
       }(), 0},
      {"nombre d'entrées démesuré", 0x7FFFFFFF, TOctets(), 0},
      {"longueur attendue plus courte", 1, entree("PARAMETRES", SFES_CompletClient), tailleParam - 1},
      {"longueur attendue plus longue", 1, entree("PARAMETRES", SFES_CompletClient), tailleParam + 1},
      {"empreinte fausse", 1, entree("PARAMETRES", SFES_CompletClient), tailleParam, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    std::vector<uint8_t> md5(16, 0);
    std::vector<uint8_t> minimal = FluxMinimal({}, c.Nombre, c.Entrees, c.Longueur, c.Md5Faux ? &md5 : nullptr);
    TMemoryStream copie(r.Client.data(), r.Client.size());
    try {
      TUtilitairesSqueletteNetFichier::ReconstituerFluxComplet(minimal, copie, s);
      // Reached only if the rebuild returned normally.
      ADD_FAILURE() << "accepted";
    } catch (const Exception& e) {
      // Each case must end in this same message, so the text is part of what the test fixes.
      EXPECT_STREQ(e.what(), "Problème d'intégrité du flux reconstitué");
    }
    // Every prefix of the stream is refused too (nothing read past its end).
    for (size_t n = 0; n < minimal.size(); n += 3) {
      // Cuts the stream at 0, 3, 6 bytes and so on, short of its full size. Only the refusal is
      // checked here, not the message.
      std::vector<uint8_t> tronque(minimal.begin(), minimal.begin() + static_cast<std::ptrdiff_t>(n));
      EXPECT_THROW(TUtilitairesSqueletteNetFichier::ReconstituerFluxComplet(tronque, copie, s), Exception);
    }
  }
  // The reference: the same entry with the right length passes.
  TOctets bon = entree("PARAMETRES", SFES_CompletClient);
  TMemoryStream copie(r.Client.data(), r.Client.size());
  EXPECT_EQ(TUtilitairesSqueletteNetFichier::ReconstituerFluxComplet(FluxMinimal({}, 1, bon, tailleParam, nullptr),
                                                                     copie, s)
                .size(),
            tailleParam);
}

}  // namespace

}  // namespace essai_netbase_squelette
