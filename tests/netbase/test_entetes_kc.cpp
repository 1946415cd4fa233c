/*
 * Tests the header and signature tables of a product base: their SQL structure, their round trip
 * through a stream, the creation of the main header, and the conversion of logos from older files
 * to JPEG. Articles live on the Xi side of the test base and file tables on the Net side, while
 * its Journal records creations and modifications made by the code under test. For an older file
 * the order matters: sections are read first, then initial articles are created, and
 * TraiterPostLecture runs the converters last, on articles that already exist.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/stream/BinaryFormatter.h"
#include "core/stream/Stream.h"
#include "model/StructureTable.h"
#include "netbase/FichierParametresKC.h"
#include "netbase/tables/NetTableKC_Entete.h"
#include "platform/Images.h"
#include "tests/Commande.h"
#include "tests/core/stream/ImagesEssai.h"
#include "tests/netbase/BaseProduitEssai.h"
#include "tests/netbase/SqueletteEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_netbase_entetes_kc {

using namespace kc;
using namespace essai_produit;

namespace {

// The size djpeg reads in the JPEG (width, height); a failure of the tool
// fails the test.
std::pair<int, int> TailleDjpeg(const std::vector<uint8_t>& jpeg) {
  // The process id keeps test processes running at the same time from sharing the file.
  const auto chemin = std::filesystem::temp_directory_path() / ("kc-entete-" + std::to_string(::getpid()) + ".jpg");
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // djpeg opens it.
  std::ofstream(chemin, std::ios::binary).write(reinterpret_cast<const char*>(jpeg.data()),
                                                static_cast<std::streamsize>(jpeg.size()));
  int code = -1;
  // The size stands at the very start of the output, so 20 bytes are enough and the pixels are not
  // captured.
  const std::string sortie = essais::ExecuterCommande("djpeg -pnm " + chemin.string() + " | head -c 20", code, false);
  std::filesystem::remove(chemin);
  EXPECT_EQ(code, 0) << sortie;
  // Both stay 0 if the output does not start with a P6 header, and the comparison with the
  // expected size then fails. P6 is the colour form, so a greyscale JPEG would also give 0 by 0.
  int l = 0, h = 0;
  std::sscanf(sortie.c_str(), "P6 %d %d", &l, &h);
  return {l, h};
}

// Nearly every row of the per-line arrays differs from its neighbours, so a shifted or swapped row
// shows in a comparison. Ident and OrigineCreation keep their defaults for the caller to set.
TypeEnteteCP Entete(const std::string& libelle, std::vector<uint8_t> logo) {
  TypeEnteteCP e;
  e.Libelle = libelle;
  e.AfficherLeLogo = true;
  e.TailleR = 120;
  e.TailleB = 80;
  e.Texte = {"Université", "Faculté", "", "Service", "Ligne 5"};
  e.AutorisationTexte = {true, true, false, true, false};
  e.Police = {"Arial", "Times"};
  e.Height = {12, 10, 9, 8, 7};
  e.Style = {1, 0, 2, 0, 1};
  e.Couleur = {255, 0, 16744448, 0, 65280};
  e.AlignementTexte = TypeAlignementTexte::at_Droit;
  e.Logo = std::move(logo);
  return e;
}

TEST(EntetesKC, StructuresSQL) {
  TBaseProduitEssai b;
  auto* entete = dynamic_cast<TNetEntete*>(b.Net->Table("ENTETE"));
  auto* signature = dynamic_cast<TNetSignature*>(b.Net->Table("SIGNATURE"));
  // A table missing or of another class gives null from the cast; the test stops before using it.
  ASSERT_NE(entete, nullptr);
  ASSERT_NE(signature, nullptr);
  std::map<std::string, TStructureTable*> structures;
  TStructureTable se, ss;
  ASSERT_TRUE(entete->DeclarerStructureSQL(structures, se));
  ASSERT_TRUE(signature->DeclarerStructureSQL(structures, ss));
  EXPECT_EQ(se.FNomTable, "KAL_ENTETE");
  std::vector<std::string> colonnes;
  for (auto& c : se.FChamps) colonnes.push_back(c->FNom);
  std::vector<std::string> attendues = {"IDENT", "ORIGINECREATION", "LIBELLE", "AFFICHERLELOGO", "TAILLER", "TAILLEB",
                                        "AFFICHERLETEXTE", "PROPORTIONS", "AFFICHAGEADROITE", "AFFICHAGECADRE"};
  // Columns are numbered from 1. Ten fixed columns, five rows of five, POLICE_1 and
  // ALIGNEMENTTEXTE make 37. The font column appears in row 1 only, although the article holds two
  // fonts.
  for (int i = 1; i <= 5; ++i) {
    const std::string n = std::to_string(i);
    attendues.push_back("TEXTE_" + n);
    attendues.push_back("AUTORISETEXTE_" + n);
    if (i == 1) attendues.push_back("POLICE_1");
    for (const char* c : {"HEIGHT_", "STYLE_", "COULEUR_"}) attendues.push_back(c + n);
  }
  attendues.push_back("ALIGNEMENTTEXTE");
  EXPECT_EQ(colonnes.size(), 37u);
  EXPECT_EQ(colonnes, attendues);
  ASSERT_TRUE(se.FContraintePK);
  EXPECT_EQ(se.FContraintePK->FNom, "PK_KAL_ENTETE");
  EXPECT_TRUE(se.FContraintesFK.empty());
  EXPECT_TRUE(se.FIndex.empty());
  // Filled from a file record.
  TypeNetEnteteCP f;
  // Copies the fields that bear the same name in both types. Ident and OrigineCreation are set
  // afterwards, as the copy would overwrite them.
  CopierChampsHomonymes(Entete("Lettres", {1, 2}), f);
  f.Ident = 7;
  f.OrigineCreation = TypeOrigineCreationEntete::OCE_Pre_Principal;
  entete->RemplirStructureSQL(se, &f);
  // Values come out as SQL text: numbers bare, strings in single quotes, enumerations as their
  // number.
  EXPECT_EQ(se.GetChampDepuisNom("IDENT")->GetValeur(), "7");
  EXPECT_EQ(se.GetChampDepuisNom("ORIGINECREATION")->GetValeur(), "1");
  EXPECT_EQ(se.GetChampDepuisNom("TEXTE_2")->GetValeur(), "'Faculté'");
  EXPECT_EQ(se.GetChampDepuisNom("POLICE_1")->GetValeur(), "'Arial'");
  // Column 4 is element 3 of the array {12, 10, 9, 8, 7}, hence 8.
  EXPECT_EQ(se.GetChampDepuisNom("HEIGHT_4")->GetValeur(), "8");
  EXPECT_EQ(se.GetChampDepuisNom("ALIGNEMENTTEXTE")->GetValeur(), "2");
  EXPECT_EQ(ss.FNomTable, "KAL_SIGNATURE");
  std::vector<std::string> cs;
  for (auto& c : ss.FChamps) cs.push_back(c->FNom);
  EXPECT_EQ(cs, (std::vector<std::string>{"IDENT", "ORIGINECREATION", "LIBELLE"}));
  EXPECT_EQ(ss.FContraintePK->FNom, "PK_KAL_SIGNATURE");
}

TEST(EntetesKC, LesDeuxTablesRelues) {
  TBaseProduitEssai b;
  Intf<IResultat> e;
  // Fills the new base with its initial articles, the main header among them, before the test adds
  // its own.
  b.Net->Creer(nullptr, true, e);
  TypeEnteteCP modele = Entete("Lettres", {9, 8, 7});
  const uint32_t lettres = b.Xi->XiEntete()->Creer(modele);
  TypeSignatureCP s;
  s.Libelle = "Directeur";
  s.Logo = {1, 2, 3, 4};
  const uint32_t directeur = b.Xi->XiSignature()->Creer(s);
  TMemoryStream image;
  b.Net->EcrireDansStream(image, nullptr, e);
  TBaseProduitEssai r;
  TMemoryStream recu;
  TBinaryFormatter envoi(TEncodage::UTF8(), false, &recu);
  image.SetPosition(0);
  // The base is written as a plain image but read through a formatter, so the image is first
  // wrapped as a stream value. Each stream is rewound before it is read, since writing leaves it
  // at its end.
  envoi.EcrireFlux(image);
  recu.SetPosition(0);
  TBinaryFormatter lecture(TEncodage::UTF8(), false, &recu);
  r.Net->LireBaseDepuisStream(&lecture, nullptr, nullptr, e);
  // Article numbers belong to one base, whereas the ident travels in the file, so the article is
  // found again through its ident.
  const auto* lu = r.Xi->XiEntete()->Donnees(r.Xi->XiEntete()->NumeroDeIdent(b.Xi->XiEntete()->Donnees(lettres)->Ident));
  ASSERT_NE(lu, nullptr);
  TypeEnteteCP attendu = Entete("Lettres", {9, 8, 7});
  attendu.Ident = lu->Ident;
  EXPECT_EQ(lu->Texte, attendu.Texte);
  EXPECT_EQ(lu->Couleur, attendu.Couleur);
  EXPECT_EQ(lu->Police, attendu.Police);
  EXPECT_EQ(lu->Logo, attendu.Logo);
  EXPECT_EQ(lu->AlignementTexte, attendu.AlignementTexte);
  const auto* sl = r.Xi->XiSignature()->Donnees(r.Xi->XiSignature()->NumeroDeIdent(b.Xi->XiSignature()->Donnees(directeur)->Ident));
  ASSERT_NE(sl, nullptr);
  EXPECT_EQ(sl->Libelle, "Directeur");
  EXPECT_EQ(sl->Logo, s.Logo);
  // The main header read keeps its number.
  EXPECT_NE(r.Xi->XiEntete()->NumeroEntetePrincipal(), 0u);
  // "Lettres" and the main header: reading has neither lost one nor added a second main header.
  EXPECT_EQ(r.Xi->XiEntete()->GetNbArticles(), 2u);
}

TEST(EntetesKC, EntetePrincipalExistantGardeSonNom) {
  TBaseProduitEssai b;
  TypeEnteteCP e = Entete("Maison", {});
  e.OrigineCreation = TypeOrigineCreationEntete::OCE_Pre_Principal;
  const uint32_t maison = b.Xi->XiEntete()->Creer(e);
  b.Xi->CreerArticlesInitiaux(nullptr, false);
  EXPECT_EQ(b.Xi->XiEntete()->NumeroEntetePrincipal(), maison);
  // The existing header was recognised by its origin, not by its name, so none was created. The
  // direct Creer above is not logged, which is why the journal is empty.
  EXPECT_TRUE(b.Journal.empty());
  // A refused creation leaves no main header; the next run tries again.
  TBaseProduitEssai c;
  c.Entete->Refuser = true;
  c.Xi->CreerArticlesInitiaux(nullptr, false);
  EXPECT_EQ(c.Xi->XiEntete()->NumeroEntetePrincipal(), 0u);
  c.Entete->Refuser = false;
  c.Xi->CreerArticlesInitiaux(nullptr, false);
  EXPECT_NE(c.Xi->XiEntete()->NumeroEntetePrincipal(), 0u);
}

TEST(EntetesKC, LogosBitmapDUnFichier10DevenusJPEG) {
  // A version given here makes the base one read from an older file, which is what brings the
  // converters into being.
  TBaseProduitEssai b(TypeVersion{10, 2, 0, 0});
  ASSERT_TRUE(b.Net->Convertisseurs());
  const std::vector<uint8_t> bmp = essai_images::BMP(40, 20, 24);
  TXiEntete* t = b.Xi->XiEntete();
  TypeEnteteCP logo = Entete("Logo", bmp), sans = Entete("Sans", {}), illisibleBmp = Entete("Illisible", {1, 2, 3});
  // Three cases: a readable bitmap, no logo, and bytes that are no image.
  const uint32_t avecLogo = t->Creer(logo);
  const uint32_t sansLogo = t->Creer(sans);
  const uint32_t illisible = t->Creer(illisibleBmp);
  Intf<IResultat> e;
  b.Net->Convertisseurs()->TraiterPostLecture(e);
  // Only the readable bitmap is modified. The expected size is taken after the conversion, so it
  // is that of the JPEG, not of the bitmap.
  EXPECT_EQ(b.Journal, (TJournal{"modifier " + std::to_string(avecLogo) + " Logo logo " +
                                 std::to_string(t->Donnees(avecLogo)->Logo.size())}));
  EXPECT_EQ(TailleDjpeg(t->Donnees(avecLogo)->Logo), (std::pair<int, int>{40, 20}));
  EXPECT_TRUE(t->Donnees(sansLogo)->Logo.empty());
  // A logo that cannot be decoded keeps its bytes, and the conversion of the others still goes
  // through.
  EXPECT_EQ(t->Donnees(illisible)->Logo, (std::vector<uint8_t>{1, 2, 3}));
}

// The old block "ETAB", its logo the bitmap given.
std::vector<uint8_t> BlocEtab(const std::vector<uint8_t>& logo) {
  // The chained calls are the layout itself: their order and widths must match what Lire expects,
  // and the logo is preceded by its length in 4 bytes.
  essai_squelette::TOctets o;
  o.Chaine("ETAB").N<uint32_t>(static_cast<uint32_t>(logo.size())).Brut(logo).N<uint8_t>(1).N<uint32_t>(150).N<uint32_t>(60);
  o.N<uint8_t>(1).N<uint8_t>(1).N<uint8_t>(0).N<uint8_t>(1).N<uint32_t>(0x0201);
  for (int i = 1; i <= 5; ++i)
    o.Chaine("Ancienne ligne " + std::to_string(i)).N<uint8_t>(1).Chaine("Police " + std::to_string(i))
        .N<uint16_t>(static_cast<uint16_t>(20 + i)).N<uint16_t>(3).N<int32_t>(i);
  return o.V;
}

TEST(EntetesKC, FichierNeufLeConvertisseurEtabPasseApresCeluiDesLogos) {
  TBaseProduitEssai b(TypeVersion{9, 1, 0, 0});
  ASSERT_TRUE(b.Net->Convertisseurs());
  EXPECT_EQ(b.Net->Table("ENTETE"), nullptr);  // from 10.0.0.0 on
  // The PARAM section is read: "ETAB" registers its converter then.
  const std::vector<uint8_t> bmp = essai_images::BMP(32, 16, 8);
  const std::vector<uint8_t> octets = BlocEtab(bmp);
  TMemoryStream flux(octets.data(), octets.size());
  TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
  TPossede<TNetParametresEtablissementEntete> etab(Nouveau<TNetParametresEtablissementEntete>(b.Net.get()));
  etab->Lire(f.get());
  // The block was consumed to its last byte; a field read with the wrong width would leave the
  // position elsewhere.
  EXPECT_EQ(flux.GetPosition(), flux.GetSize());
  // After the read: the initial articles (the main header), then the
  // converters in their order.
  b.Xi->CreerArticlesInitiaux(nullptr, false);
  // Although the file table is absent, the article table exists and receives the main header,
  // which the converter then fills.
  const uint32_t principal = b.Xi->XiEntete()->NumeroEntetePrincipal();
  ASSERT_NE(principal, 0u);
  Intf<IResultat> e;
  b.Net->Convertisseurs()->TraiterPostLecture(e);
  // Fetched after the conversion, so that it shows the final article.
  const TypeEnteteCP* h = b.Xi->XiEntete()->Donnees(principal);
  ASSERT_EQ(b.Journal.size(), 2u);
  EXPECT_EQ(b.Journal[0], "creer Principal");
  // A single modification brings the old lines together with a logo already in JPEG.
  EXPECT_EQ(b.Journal[1], "modifier " + std::to_string(principal) + " Principal logo " + std::to_string(h->Logo.size()));
  EXPECT_EQ(TailleDjpeg(h->Logo), (std::pair<int, int>{32, 16}));
  // The label and the origin remain those given at creation; the old block supplies only the
  // layout, the texts and the logo.
  EXPECT_EQ(h->Libelle, "Principal");
  EXPECT_EQ(h->OrigineCreation, TypeOrigineCreationEntete::OCE_Pre_Principal);
  EXPECT_EQ(h->Texte[0], "Ancienne ligne 1");
  EXPECT_EQ(h->Police, (TypeLogoPolice{"Police 1", "Police 2"}));
  EXPECT_EQ(h->Height[4], 25);
  EXPECT_EQ(h->AlignementTexte, TypeAlignementTexte::at_Centre);
  EXPECT_EQ(h->TailleR, 150u);
  EXPECT_FALSE(h->AffichageADroite);
}

}  // namespace

}  // namespace essai_netbase_entetes_kc
