/*
 * Builds database files byte by byte or through the formatters, reads them back, and checks the
 * bytes, the values read and the messages returned on failure. The small byte helpers stack up
 * into headers and sections, so a test can spoil one chosen field and leave the rest correct. Most
 * readings go through LireBase, which sorts the outcome into a stopping message, returned errors
 * and a command count; TEcriture supplies complete files from a two-article base. Reading has a
 * fixed order: header with its parameters, then data sections, then commands. Other tests cover
 * the choice of a class by signature, version lookup, older formats, and files exchanged with a
 * Python script.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "app/InformationApplication.h"
#include "core/settings/OptionsLibrairies.h"
#include "netbase/Commandes.h"
#include "netbase/FichierReseau.h"
#include "tests/netbase/FichierNetEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_netbase_formateur_net {

using namespace kc;
using namespace essai_net;

namespace {

using Octs = std::vector<uint8_t>;

// Strings are stored as a four-byte little-endian length and then the bytes. Only the two low
// length bytes are filled, so s must stay under 65536 bytes. "CMD" gives 03 00 00 00 43 4D 44,
// seven bytes, a count the offsets in the tests rely on.
Octs Chaine(const std::string& s) {
  Octs o{static_cast<uint8_t>(s.size()), static_cast<uint8_t>(s.size() >> 8), 0, 0};
  o.insert(o.end(), s.begin(), s.end());
  return o;
}
Octs Entier(uint32_t v) {
  return Octs{static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
              static_cast<uint8_t>(v >> 24)};
}
// Returns the left operand so that calls chain. The two operands must be different vectors,
// because insert may not copy from the vector it is growing.
Octs& operator<<(Octs& o, const Octs& v) {
  o.insert(o.end(), v.begin(), v.end());
  return o;
}
// The top byte is widened to unsigned before the shift: as a promoted int, a byte of 0x80 or more
// would reach the sign bit. There is no bounds check, so o must hold at least i + 4 bytes.
uint32_t Lu32(const Octs& o, size_t i) { return o[i] | o[i + 1] << 8 | o[i + 2] << 16 | uint32_t(o[i + 3]) << 24; }

// The 48-byte base header.
Octs EnteteBase(uint32_t nombre, uint32_t flags, const std::string& id, uint8_t longueur) {
  // Layout: count (4 bytes), flags (4), length byte (1), then 39 bytes for the identifier, padded
  // with zeros. The length is passed apart from the text, so the two have to be kept in step by
  // the caller; an identifier over 39 bytes is cut by the resize.
  Octs o = Entier(nombre);
  o << Entier(flags);
  o.push_back(longueur);
  o.insert(o.end(), id.begin(), id.end());
  o.resize(48, 0);
  return o;
}
Octs Version(std::vector<uint32_t> v) {
  // The number of components comes first, so a list of three is well formed here and lets a test
  // offer the reader a version of the wrong length.
  Octs o = Entier(static_cast<uint32_t>(v.size()));
  for (uint32_t n : v) o << Entier(n);
  return o;
}
// The old product block: a 256-byte short string, then four values.
Octs BlocProduit(const std::string& nom, std::vector<uint32_t> v) {
  Octs o{static_cast<uint8_t>(nom.size())};
  o.insert(o.end(), nom.begin(), nom.end());
  // The length byte counts within the 256, so the four values that follow start at offset 256
  // whatever the name, and the block takes 272 bytes in all.
  o.resize(256, 0);
  for (uint32_t n : v) o << Entier(n);
  return o;
}
Octs En14(uint8_t sous = 4, uint16_t signature = 0x0848) {
  // The signature goes low byte first: the defaults give 48 08 01 04. The last byte is the
  // sub-version, which decides the header layout that must follow.
  return Octs{static_cast<uint8_t>(signature), static_cast<uint8_t>(signature >> 8), 1, sous};
}
Octs Section(const std::string& tag, const Octs& corps) {
  Octs o = Chaine(tag);
  // The size counts the body alone, not the tag or the size field itself.
  o << Entier(static_cast<uint32_t>(corps.size())) << corps;
  return o;
}
// `ecart` falsifies the announced size while the body stays as given: with -1 the last byte falls
// outside the section, with 1000 the section claims bytes the file does not have. The class name
// is a fixed filler, and ARTICLES is still read correctly under it.
Octs Donnee(const std::string& nom, const Octs& corps, int32_t ecart = 0) {
  Octs o = Chaine("DATA");
  o << Chaine(nom) << Chaine("TClasse") << Entier(static_cast<uint32_t>(static_cast<int32_t>(corps.size()) + ecart))
    << corps;
  return o;
}
Octs BlocParametres(int32_t valeur) {
  // 25 bytes in all: 4 + 9 for the name, then the value between two copies of the same four-byte
  // word. Tests use this size to find their way back from the end of the header.
  Octs o = Chaine("BLOCESSAI");
  o << Entier(0xFFEFCDAB) << Entier(static_cast<uint32_t>(valeur)) << Entier(0xFFEFCDAB);
  return o;
}
// A 1.4 header of `nombre` items, then a PARAM section.
Octs Debut(uint32_t nombre, std::vector<uint32_t> version = {12, 3, 1, 0}) {
  // The PARAM section is the last thing appended, so a test can reach its tag by counting back
  // from the end, and can append DATA sections directly.
  Octs o = En14();
  o << Entier(4) << Entier(6) << Entier(0) << Version(version) << EnteteBase(nombre, 0, "{ID}", 4);
  o << Section("PARAM", BlocParametres(5));
  return o;
}

// Serialises the table alone, without any section around it. The result serves both as the
// expected content of a written ARTICLES section and as the body of hand-made ones. The formatter
// is gone before the bytes are taken from the stream.
Octs EcrireCorps(TNetXi& table) {
  TMemoryStream flux;
  {
    TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
    table.Serialiser(f.get(), TFSTout::Classe());
  }
  return Octets(flux);
}

// Keeps apart the two ways a reading can go wrong: an exception ends it and fills Arret, while an
// error returned for one data section is added to Erreurs and the reading goes on.
struct TResultatLecture {
  std::string Arret;                  // message of the exception that stopped reading
  std::vector<std::string> Erreurs;   // errors returned
  int Commandes = 0;
  bool Autre = false;                 // stopped by something else than a storage exception
};

TResultatLecture LireBase(const Octs& octets, TBaseNetEssai& b, IFichierNetFormate* fichier,
                          TNetFormatterClass classe = ClasseSupFormatterKalMonoFichier()) {
  TResultatLecture r;
  // The stream is declared before the formatter that uses it, so it is destroyed after it.
  TMemoryStream flux(octets.data(), octets.size());
  TPossede<TNetFormatter> f = classe->Creer(&flux, fichier);
  f->SetContexte(b.Contexte());
  try {
    Intf<IResultat> e;
    f->LireEntete(e);
    // Data sections must be used up before commands are asked for, as they come first in the file.
    // What was loaded before an exception stays in b, and the counts gathered so far stay in r.
    while (f->DonneeSuivante()) {
      f->LireDonnee(e);
      if (e) r.Erreurs.push_back(e->GetMessage());
    }
    while (f->CommandeSuivante()) {
      f->LireCommande(e);
      // Counts commands for which LireCommande came back without throwing; an error left in e is
      // not looked at here.
      ++r.Commandes;
    }
  } catch (const EExceptionNet& ex) {
    r.Arret = ex.what();
  } catch (const std::exception& ex) {
    // Reached by exceptions that are not EExceptionNet. Tests on damaged files require Autre to
    // stay false, so a standard library exception escaping from the reader fails them even though
    // a message was recorded.
    r.Arret = ex.what();
    r.Autre = true;
  }
  return r;
}

// Base must stay declared before Fichier, which is built from a reference to it.
struct TEcriture {
  TBaseNetEssai Base;
  TFichierNetEssai Fichier{Base};
  TMemoryStream Flux;

  TEcriture() {
    Base.Creer("alpha", 1);
    // The accented name makes the encoding matter: é takes two bytes in UTF-8 and one in
    // Windows-1252.
    Base.Creer("béta", 2);
  }
  Octs Ecrire(bool avecCommande = false) {
    // The stream is emptied so that each call yields one complete file. Tests call this with and
    // without the command: the length of the shorter result is the offset at which the CMD section
    // starts in the longer one.
    Flux.SetSize(0);
    TPossede<TNetFormatter> f = ClasseSupFormatterKalMonoFichier()->Creer(&Flux, &Fichier);
    Fichier.EcrireTout(*f);
    if (avecCommande) {
      // `garde` holds the command through its interface while it is written. The casts below go
      // back to the concrete class first, then up to the base that EcrireCommande takes.
      Intf<IFSFichierCommandes> garde(static_cast<IFSFichierCommandes*>(
          Nouveau<TCommandeModificationArticleElementaire>(Base.Table, 1, 1)));
      Intf<IResultat> e;
      f->EcrireCommande(*static_cast<TCommandeModification*>(
                            static_cast<TCommandeModificationArticleElementaire*>(garde.get())),
                        e);
    }
    return Octets(Flux);
  }
};

// The running application's information, installed in the extension
// registry for the lifetime of this object.
struct TInformationInstallee {
  explicit TInformationInstallee(TypeGenreApplicationNorvel genre)
      : Information(Nouveau<TInformationApplicationKC>(genre)) {
    TSingletonDictionnaireExtensions::AjouterExtension(IInformationApplication::IID, Intf<IInterface>(Information.get()));
  }
  // Removal in the destructor also covers a test left early by an ASSERT, so the registration does
  // not leak into the tests that run after it.
  ~TInformationInstallee() { TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID); }
  Intf<IInformationApplication> Information;
};

// Checks the header against bytes built by hand, walks the sections by their sizes, reads the file
// into an empty base, then writes that base again and expects the same bytes.
TEST(FormateurNet, EcritLEnteteLesSectionsEtRelitLaMemeBase) {
  TInformationInstallee information(GAN_ServiceWeb);
  DefinirPaysDistribution(TypePaysDistribution::BELGIQUE);
  TEcriture w;
  const Octs o = w.Ecrire();
  // Set back before the first ASSERT can end the test, since no object restores the country on
  // leaving.
  DefinirPaysDistribution(TypePaysDistribution::FRANCE);
  Octs attendu{0x48, 0x08, 0x01, 0x04};
  // After the signature come product 4, application kind 6 and country 2, for Belgium. Up to and
  // including the PARAM tag this is 4 + 12 + 20 + 48 + 9 = 93 bytes, so the section's size is read
  // at offset 93 and the first DATA tag is expected at 93 + 4 + 25 = 122.
  attendu << Entier(4) << Entier(6) << Entier(2) << Version({12, 3, 1, 0})
          << EnteteBase(2, 3, w.Fichier.FIdentifiant, 0x26) << Chaine("PARAM");
  ASSERT_GE(o.size(), attendu.size() + 4);
  EXPECT_EQ(Octs(o.begin(), o.begin() + static_cast<long>(attendu.size())), attendu);
  // Every section size is the count of the bytes up to the next section.
  size_t i = attendu.size();
  EXPECT_EQ(Lu32(o, i), BlocParametres(77).size());
  i += 4 + Lu32(o, i);
  for (const std::string nom : {"ARTICLES", "NOTIFICATIONS"}) {
    ASSERT_EQ(Octs(o.begin() + static_cast<long>(i), o.begin() + static_cast<long>(i + 8)), Chaine("DATA"));
    i += 8;
    ASSERT_EQ(Lu32(o, i), nom.size());
    i += 4 + nom.size();
    // Steps over the class name by its stored length, whatever the name is.
    i += 4 + Lu32(o, i);
    const uint32_t taille = Lu32(o, i);
    i += 4;
    if (nom == "ARTICLES") {
      EXPECT_EQ(Octs(o.begin() + static_cast<long>(i), o.begin() + static_cast<long>(i + taille)),
                EcrireCorps(*w.Base.Table));
    }
    i += taille;
  }
  // Landing exactly on the end shows that the sizes add up and that nothing follows the last
  // section.
  EXPECT_EQ(i, o.size());

  TBaseNetEssai lue;
  TFichierNetEssai fichierLu(lue);
  // These fields are blanked so that the values checked after the reading can only have come from
  // the file.
  fichierLu.FIdentifiant.clear();
  fichierLu.FFlags = 0;
  fichierLu.FParametre = 0;
  TResultatLecture r = LireBase(o, lue, &fichierLu);
  ASSERT_EQ(r.Arret, "");
  EXPECT_TRUE(r.Erreurs.empty());
  EXPECT_EQ(fichierLu.FIdentifiant, w.Fichier.FIdentifiant);
  EXPECT_EQ(fichierLu.FFlags, 3u);
  EXPECT_EQ(fichierLu.FParametre, 77);
  EXPECT_EQ(fichierLu.FProduitLu, 4u);
  EXPECT_EQ(fichierLu.FVersionLue, (TypeVersion{12, 3, 1, 0}));
  EXPECT_EQ(lue.Xi->FArticles->GetNbArticles(), 2u);
  // Written again: the same bytes (the country aside).
  fichierLu.FVersion = fichierLu.FVersionLue;
  DefinirPaysDistribution(TypePaysDistribution::BELGIQUE);
  TMemoryStream flux2;
  TPossede<TNetFormatter> f2 = ClasseSupFormatterKalMonoFichier()->Creer(&flux2, &fichierLu);
  fichierLu.EcrireTout(*f2);
  DefinirPaysDistribution(TypePaysDistribution::FRANCE);
  EXPECT_EQ(Octets(flux2), o);
}

TEST(FormateurNet, CommandeEcriteSousSonAliasEtRelue) {
  TEcriture w;
  const Octs sans = w.Ecrire();
  const Octs o = w.Ecrire(true);
  Octs attendu = Chaine("CMD");
  ASSERT_GT(o.size(), sans.size() + 8);
  EXPECT_EQ(Octs(o.begin() + static_cast<long>(sans.size()), o.begin() + static_cast<long>(sans.size() + 7)), attendu);
  // 11 bytes precede the command's body: 7 for the "CMD" string and 4 for the size, which counts
  // only what comes after it.
  EXPECT_EQ(Lu32(o, sans.size() + 7), o.size() - sans.size() - 11);
  // The class goes by its two-letter alias.
  EXPECT_EQ(Octs(o.begin() + static_cast<long>(sans.size() + 11), o.begin() + static_cast<long>(sans.size() + 17)),
            Chaine("MA"));
  TBaseNetEssai lue;
  TFichierNetEssai fichierLu(lue);
  TResultatLecture r = LireBase(o, lue, &fichierLu);
  EXPECT_EQ(r.Arret, "");
  EXPECT_EQ(r.Commandes, 1);
}

// Header variants built by hand: the values each gives.
TEST(FormateurNet, VariantesDEnteteLuesAvecLeursValeursFixes) {
  // One entry per header layout. Before 1.4 the file carries neither application kind nor country,
  // and the reader gives 13 and 0 in their place.
  struct Cas {
    const char* nom;
    Octs octets;
    uint32_t produit, genre, pays, nombre, flags;
    std::string id;
  };
  // Holds 45 characters, more than the 39 that the 1.1 block takes from it.
  const std::string id40(45, 'x');
  std::vector<Cas> cas;
  {
    // 1.0 has no identifier and no flags after the product block, just a count. The product number
    // is worked out from the name: "kaleidochrone" gives 4, "VESPRA" 2, "ClientServeurTest" 6, and
    // an unknown name 0.
    Octs o = En14(0);
    o << BlocProduit("kaleidochrone", {9, 1, 2, 3}) << Entier(0);
    cas.push_back({"1.0", o, 4, 13, 0, 0, 0, ""});
  }
  {
    Octs o = En14(1);
    // The 1.1 block has no flags: count, length byte and 39 characters, 44 bytes in all.
    Octs b = Entier(0);
    b.push_back(200);  // length byte beyond the block: 38 characters kept
    b.insert(b.end(), id40.begin(), id40.begin() + 39);
    o << BlocProduit("VESPRA", {9, 1, 2, 3}) << b;
    cas.push_back({"1.1", o, 2, 13, 0, 0, 0, std::string(38, 'x')});
  }
  {
    Octs o = En14(2);
    o << BlocProduit("ClientServeurTest", {9, 1, 2, 3}) << EnteteBase(0, 5, "{A}", 3);
    cas.push_back({"1.2", o, 6, 13, 0, 0, 5, "{A}"});
  }
  {
    Octs o = En14(2);
    o << BlocProduit("autre", {9, 1, 2, 3}) << EnteteBase(0, 0, "", 0);
    cas.push_back({"1.2 autre", o, 0, 13, 0, 0, 0, ""});
  }
  {
    // From 1.3 the product is a number and the version a counted list, replacing the 256-byte name
    // block.
    Octs o = En14(3);
    // The identifier is Windows-1252 whatever the format's encoding.
    o << Entier(3) << Version({9, 1, 2, 3}) << EnteteBase(0, 1, "{\xE9}", 3);
    cas.push_back({"1.3", o, 3, 13, 0, 0, 1, "{\xC3\xA9}"});
  }
  {
    Octs o = En14(4);
    // The first version component, 0x109, is read back as 9: only its low byte counts.
    o << Entier(5) << Entier(2) << Entier(7) << Version({0x109, 1, 2, 3}) << EnteteBase(0, 2, "{C}", 3);
    cas.push_back({"1.4", o, 5, 2, 7, 0, 2, "{C}"});
  }
  for (auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // LireEntete also reads the PARAM section, so each header needs one; an empty one is enough
    // here, where no file object is given to take parameters.
    c.octets << Section("PARAM", {});
    TMemoryStream flux(c.octets.data(), c.octets.size());
    TPossede<TNetDatabaseFormatter> pf(Nouveau<TNetDatabaseFormatter>(ClasseSupFormatterKalMonoFichier(), &flux, nullptr));
    TNetDatabaseFormatter& f = *pf;
    Intf<IResultat> e;
    ASSERT_NO_THROW(f.LireEntete(e));
    EXPECT_EQ(f.ProduitLu(), c.produit);
    EXPECT_EQ(f.GenreApplicationLu(), c.genre);
    EXPECT_EQ(f.PaysLu(), c.pays);
    EXPECT_EQ(f.EnteteBase().Flags, c.flags);
    EXPECT_EQ(f.EnteteBase().IdentifiantBase, c.id);
    EXPECT_EQ(f.VersionFichier(), (TypeVersion{9, 1, 2, 3}));
    EXPECT_FALSE(f.DonneeSuivante());
  }
  // The highest reasonable version.
  TBaseNetEssai lue;
  TFichierNetEssai fichier(lue);
  // Names are cleared to match a header announcing no items. The version sits on each upper limit:
  // 39, 9 and 39 pass, while 40, 10 and 40 in the same places are refused in the next test.
  fichier.Noms.clear();
  EXPECT_EQ(LireBase(Debut(0, {39, 9, 39, 255}), lue, &fichier).Arret, "");
  EXPECT_EQ(fichier.FVersionLue, (TypeVersion{39, 9, 39, 255}));
}

// Each failure message from a file made for it.
TEST(FormateurNet, ChaqueMessageDEchecVientDUnFichierFaitPourLui) {
  TBaseNetEssai source;
  source.Creer("alpha", 1);
  const Octs corps = EcrireCorps(*source.Table);
  struct Cas {
    const char* nom;
    Octs octets;
    std::string message;  // of the exception, or of the error returned
  };
  std::vector<Cas> cas;
  {
    Octs o = En14(5);
    o << Entier(4) << Entier(6) << Entier(0) << Version({12, 0, 0, 0}) << EnteteBase(0, 0, "", 0);
    cas.push_back({"sous-version 5", o, "Erreur lecture Entete Signature inconnue"});
  }
  // Each list breaks one rule: first component 40, second 10, third 40, and three components
  // instead of four.
  for (auto v : {std::vector<uint32_t>{40, 0, 0, 0}, {1, 10, 0, 0}, {1, 0, 40, 0}, {12, 3, 1}}) {
    Octs o = Debut(0, v);
    cas.push_back({"version", o, "Erreur lecture Entete version non raisonnable"});
  }
  {
    Octs o = Debut(0);
    // Counting back from the end: the 25-byte body, the 4-byte size and the 5 letters of the tag,
    // which puts the index on the P.
    o[o.size() - BlocParametres(5).size() - 9] = 'X';  // "PARAM" -> "XARAM"
    cas.push_back({"PARAM", o, "Signature parametres incorrecte"});
  }
  {
    Octs o = En14();
    o << Entier(4) << Entier(6) << Entier(0) << Version({12, 0, 0, 0}) << EnteteBase(0, 0, "", 0);
    Octs p = BlocParametres(5);
    // The section announces 26 bytes and really holds them, but the block uses 25, so the mismatch
    // is in the section and not at the end of the file.
    o << Chaine("PARAM") << Entier(static_cast<uint32_t>(p.size() + 1)) << p << Octs{0};
    cas.push_back({"taille PARAM", o, "Problème taille lue et écrite"});
  }
  {
    Octs o = Debut(2);
    o << Donnee("ARTICLES", corps);
    cas.push_back({"moins de tables", o, "Nombre de tables lues inférieur au nombre de tables écrites"});
  }
  {
    // The announced count must match exactly: one section against an announced zero brings the
    // same message as one against two.
    Octs o = Debut(0);
    o << Donnee("ARTICLES", corps);
    cas.push_back({"plus de tables", o, "Nombre de tables lues inférieur au nombre de tables écrites"});
  }
  {
    Octs o = Debut(2);
    // An unknown section is skipped by its size and still counts towards the two announced, so
    // ARTICLES after it is read and the final count is right.
    o << Donnee("INCONNUE", Octs{1, 2, 3}) << Donnee("ARTICLES", corps);
    cas.push_back({"inconnue",
                   o, "La netdonnee INCONNUE est écrite dans le fichier mais n'est plus connue (peut-être normal)"});
  }
  {
    Octs o = Debut(1);
    Octs c = corps;
    c.push_back(0);
    o << Donnee("ARTICLES", c);
    cas.push_back({"taille DATA", o, "Différence de taille écrite et lue de la netdonnee ARTICLES"});
  }
  {
    Octs o = Debut(1);
    o << Donnee("ARTICLES", corps, 1000);
    cas.push_back({"taille DATA au-delà du fichier", o, "Différence de taille écrite et lue de la netdonnee ARTICLES"});
  }
  {
    TEcriture w;
    Octs o = w.Ecrire(true);
    o.push_back(0);
    const Octs sans = w.Ecrire();
    // Raises the low byte of the CMD size, which sits just after the 7-byte tag. The zero appended
    // above provides the extra byte, so the failure comes from the leftover and not from a short
    // file.
    o[sans.size() + 7] += 1;  // one byte more than the command holds
    cas.push_back({"taille CMD", o, "LireCommande /essai/base.kal : Erreur chargement"});
  }
  // Bodies that would run past their sections: read within the section
  // only (a string's length is checked against the section, not the file).
  {
    // The block's name claims 40 bytes: the section holds 20, the file more.
    Octs o = En14();
    o << Entier(4) << Entier(6) << Entier(0) << Version({12, 0, 0, 0}) << EnteteBase(1, 0, "", 0);
    Octs p = Entier(40);
    p.insert(p.end(), 16, 'B');
    o << Section("PARAM", p) << Donnee("ARTICLES", corps);
    cas.push_back({"PARAM dépassée", o, "Problème taille lue et écrite"});
  }
  {
    Octs o = Debut(2);
    // The second section puts more bytes right after the shortened one, so a reader bounded only
    // by the file would find the missing byte there and go wrong later.
    o << Donnee("ARTICLES", corps, -1) << Donnee("ARTICLES", corps);
    cas.push_back({"DATA dépassée", o, "Différence de taille écrite et lue de la netdonnee ARTICLES"});
  }
  {
    TEcriture w;
    Octs o = w.Ecrire(true);
    const Octs sans = w.Ecrire();
    o[sans.size() + 7] -= 1;  // the command's last byte outside its section
    cas.push_back({"CMD dépassée", o, "LireCommande /essai/base.kal : Erreur chargement"});
  }
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    TBaseNetEssai lue;
    TFichierNetEssai fichier(lue);
    fichier.Noms = {"ARTICLES"};
    TResultatLecture r = LireBase(c.octets, lue, &fichier);
    EXPECT_FALSE(r.Autre) << r.Arret;
    if (std::string(c.nom) == "inconnue") {
      EXPECT_EQ(r.Arret, "");
      ASSERT_EQ(r.Erreurs.size(), 1u);
      EXPECT_EQ(r.Erreurs[0], c.message);
      EXPECT_EQ(lue.Xi->FArticles->GetNbArticles(), 1u);
    } else {
      // Compares only the beginning, leaving room for details after the expected text.
      EXPECT_EQ(r.Arret.substr(0, c.message.size()), c.message);
    }
  }
}

// Every prefix of a file and every one-byte change: a storage message or a
// successful read, never anything else (the sanitizer build checks memory).
TEST(FormateurNet, PrefixesEtOctetsChangesDonnentUnMessageOuUneLecture) {
  TEcriture w;
  const Octs o = w.Ecrire(true);
  // Each attempt gets a new base, so nothing loaded from one damaged file can affect the next.
  auto essayer = [](const Octs& octets, const std::string& quoi) {
    TBaseNetEssai lue;
    TFichierNetEssai fichier(lue);
    TResultatLecture r = LireBase(octets, lue, &fichier);
    EXPECT_FALSE(r.Autre) << quoi << ": " << r.Arret;
  };
  // Starts at the empty file and stops one byte short of the complete one.
  for (size_t n = 0; n < o.size(); ++n) essayer(Octs(o.begin(), o.begin() + static_cast<long>(n)), "préfixe " + std::to_string(n));
  for (size_t i = 0; i < o.size(); ++i)
    for (uint8_t x : {uint8_t{0x01}, uint8_t{0x80}, uint8_t{0xFF}}) {
      Octs c = o;
      c[i] ^= x;
      essayer(c, "octet " + std::to_string(i));
    }
}

TEST(FormateurNet, ListesChoisissentLaClasseParSignature) {
  struct Cas {
    uint16_t signature;
    TNetFormatterClass kc, utilisateurs;
  };
  const TNetFormatterClass kal = ClasseSupFormatterKalMonoFichier(), kc7 = ClasseNetDataBaseFormatterKC7(),
                           util = ClasseNetFormatterBaseUtilisateurs();
  for (const Cas& c : {Cas{0x0848, kal, nullptr}, Cas{0x0D0E, kc7, nullptr}, Cas{0x0155, nullptr, util},
                       Cas{0x1234, nullptr, nullptr}}) {
    Octs o = En14(4, c.signature);
    TMemoryStream flux(o.data(), o.size());
    // Placed away from the start on purpose: the lookup has to read the signature at offset 0 and
    // then put the position back to 3.
    flux.SetPosition(3);
    EXPECT_EQ(ListeNetFormatterClassKC().ClasseDuFlux(flux, "b.kal"), c.kc) << c.signature;
    EXPECT_EQ(ListeNetFormatterClassBaseUtilisateurs().ClasseDuFlux(flux, "b.profils"), c.utilisateurs);
    EXPECT_EQ(flux.GetPosition(), 3);
  }
  // 0 or 1 byte: signature 0, accepted by none.
  Octs un{0x48};
  TMemoryStream flux(un.data(), un.size());
  EXPECT_EQ(ListeNetFormatterClassKC().ClasseDuFlux(flux, "b.kal"), nullptr);
  EXPECT_EQ(ListeNetFormatterClassKC().GetClasseParDefaut(), kal);
  EXPECT_EQ(kc7->GetEncodage(), TEncodage::Default());
  EXPECT_EQ(kal->GetEncodage(), TEncodage::UTF8());
}

TEST(FormateurNet, VersionDuFichierNeLitQueLEntete) {
  const std::string dossier = ::testing::TempDir();
  const std::string nom = dossier + "/version-fichier.kal";
  // A header and nothing else readable: the version is still given.
  Octs o = En14();
  o << Entier(4) << Entier(6) << Entier(0) << Version({12, 3, 1, 7}) << EnteteBase(0, 0, "", 0) << Octs{9, 9};
  {
    std::ofstream f(nom, std::ios::binary);
    f.write(reinterpret_cast<const char*>(o.data()), static_cast<std::streamsize>(o.size()));
  }
  TNetFormatterClass c = nullptr;
  TypeVersion v;
  uint32_t p = 0;
  // Results checked in this test: 1 when the version was read, -1 when no class of the list
  // accepts the file or its header is not understood, -2 when another opening excludes reading, -3
  // when the file does not exist.
  EXPECT_EQ(ListeNetFormatterClassKC().VersionDuFichier(nom, c, v, p), 1);
  EXPECT_EQ(c, ClasseSupFormatterKalMonoFichier());
  EXPECT_EQ(v, (TypeVersion{12, 3, 1, 7}));
  EXPECT_EQ(p, 4u);
  EXPECT_EQ(ListeNetFormatterClassBaseUtilisateurs().VersionDuFichier(nom, c, v, p), -1);
  // An opening that shares nothing refuses the reading; one that shares
  // reading does not.
  {
    TFichierReseau exclusif(nom, GOF_LectureEcritureExclusive, false, false, false);
    EXPECT_EQ(ListeNetFormatterClassKC().VersionDuFichier(nom, c, v, p), -2);
  }
  {
    TFichierReseau partage(nom, GOF_LectureEcriture, false, false, false);
    EXPECT_EQ(ListeNetFormatterClassKC().VersionDuFichier(nom, c, v, p), 1);
  }
  EXPECT_EQ(ListeNetFormatterClassKC().VersionDuFichier(dossier + "/absent.kal", c, v, p), -3);
  // The signature is still recognised, but sub-version 9 is not a known header layout.
  o[3] = 9;
  {
    std::ofstream f(nom, std::ios::binary);
    f.write(reinterpret_cast<const char*>(o.data()), static_cast<std::streamsize>(o.size()));
  }
  EXPECT_EQ(ListeNetFormatterClassKC().VersionDuFichier(nom, c, v, p), -1);
  std::remove(nom.c_str());
}

TEST(FormateurNet, AncienFormatTraduitLesNomsDesFichiersAvant8) {
  struct Cas {
    std::string nom;
    TypeVersion version;
    std::string attendu;
  };
  // No stream and no file object: translating a name needs neither.
  TPossede<TNetDataBaseFormatterKC7> pf(Nouveau<TNetDataBaseFormatterKC7>(ClasseNetDataBaseFormatterKC7(), nullptr, nullptr));
  TNetDataBaseFormatterKC7& f = *pf;
  // The name is matched without regard to case, and only below version 8; a name with no
  // translation, such as ARTICLES, comes back as given.
  for (const Cas& c : {Cas{"SMS", {7, 9, 0, 0}, "SMSENVOYE"}, Cas{"sms", {7, 9, 0, 0}, "SMSENVOYE"},
                       Cas{"CourrierEnvoye", {7, 0, 0, 0}, "LETTREENVOYEE"}, Cas{"SMS", {8, 0, 0, 0}, "SMS"},
                       Cas{"ARTICLES", {7, 0, 0, 0}, "ARTICLES"}})
    EXPECT_EQ(f.TraduireNomNetDonnee(c.nom, c.version), c.attendu) << c.nom;
  TPossede<TNetDatabaseFormatter> kal(Nouveau<TNetDatabaseFormatter>(ClasseSupFormatterKalMonoFichier(), nullptr, nullptr));
  EXPECT_EQ(kal->TraduireNomNetDonnee("SMS", {7, 0, 0, 0}), "SMS");
}

// The translation applies to the DATA sections read: in a 7.x file of the
// older format, the section "SMS" fills the item "SMSENVOYE".
TEST(FormateurNet, AncienFichierRemplitLItemDuNomTraduit) {
  struct TFichierSms : TFichierNetEssai {
    using TFichierNetEssai::TFichierNetEssai;
    // Answers to the translated name alone, so the table can be filled only if "SMS" was
    // translated before the lookup.
    TObjetSerialisable* GetNetDonneeParNom(const std::string& nom) override {
      return nom == "SMSENVOYE" ? FBase.Table : nullptr;
    }
  };
  TBaseNetEssai source;
  // A plain ASCII name: EcrireCorps writes UTF-8 while the older class reads in the default
  // encoding, and these letters are the same bytes in both.
  source.Creer("alpha", 1);
  for (const auto& [version, lus] : {std::pair{std::vector<uint32_t>{7, 9, 0, 0}, 1u}, {{8, 0, 0, 0}, 0u}}) {
    Octs o = Debut(1, version);
    // Puts signature 0x0D0E, low byte first, over the one from Debut; the rest of the 1.4 header
    // is shared by both formats.
    o[0] = 0x0E, o[1] = 0x0D;
    o << Donnee("SMS", EcrireCorps(*source.Table));
    TBaseNetEssai lue;
    TFichierSms fichier(lue);
    TResultatLecture r = LireBase(o, lue, &fichier, ClasseNetDataBaseFormatterKC7());
    EXPECT_EQ(r.Arret, "") << version[0];
    EXPECT_EQ(r.Erreurs.size(), 1u - lus) << version[0];  // 8.0: "SMS" is unknown
    EXPECT_EQ(lue.Xi->FArticles->GetNbArticles(), lus) << version[0];
  }
}

}  // namespace

namespace {

// The folder shared with tests/netbase/python/fichier_base.py (which runs the
// two tests below); without it they fail.
std::string DossierFichiersBase() {
  const char* d = std::getenv("KC_DOSSIER_FICHIERS_BASE");
  return d ? d : "";
}

void EcrireFichier(const std::string& nom, const Octs& o) {
  std::ofstream f(DossierFichiersBase() + "/" + nom, std::ios::binary);
  f.write(reinterpret_cast<const char*>(o.data()), static_cast<std::streamsize>(o.size()));
  // A failed ASSERT leaves only this function: the calling test is marked as failed but goes on to
  // its next file.
  ASSERT_TRUE(f.good()) << nom;
}

// The DISABLED_ prefix keeps this out of an ordinary run, where googletest skips such tests unless
// asked to include them.
TEST(FichiersBaseEcrits, DISABLED_EcrireFichiers) {
  ASSERT_NE(DossierFichiersBase(), "");
  TInformationInstallee information(GAN_ServiceWeb);
  TEcriture w;
  EcrireFichier("base.kal", w.Ecrire());
  EcrireFichier("base-commande.kal", w.Ecrire(true));
  // Done after the two full files, because the same object writes all three. The profiles file
  // below uses a fresh TEcriture, whose names are intact.
  w.Fichier.Noms.clear();
  EcrireFichier("base-vide.kal", w.Ecrire());
  TMemoryStream flux;
  TEcriture u;
  TPossede<TNetFormatter> f = ClasseNetFormatterBaseUtilisateurs()->Creer(&flux, &u.Fichier);
  u.Fichier.EcrireTout(*f);
  EcrireFichier("base.profils", Octets(flux));
}

TEST(FichiersBaseEcrits, DISABLED_LireFichierPython) {
  ASSERT_NE(DossierFichiersBase(), "");
  std::ifstream f(DossierFichiersBase() + "/python.kal", std::ios::binary);
  ASSERT_TRUE(f.good());
  const std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  TBaseNetEssai lue;
  TFichierNetEssai fichier(lue);
  TResultatLecture r = LireBase(Octs(s.begin(), s.end()), lue, &fichier);
  ASSERT_EQ(r.Arret, "");
  EXPECT_TRUE(r.Erreurs.empty());
  // These values have to agree with those stored in python.kal, so a change on either side must be
  // made on both.
  EXPECT_EQ(fichier.FParametre, 41);
  EXPECT_EQ(fichier.FIdentifiant, "{11111111-2222-3333-4444-555555555555}");
  EXPECT_EQ(fichier.FFlags, 1u);
  ASSERT_EQ(lue.Xi->FArticles->GetNbArticles(), 1u);
  // Taking the first number relies on the ASSERT just above, which stops the test if the base is
  // empty.
  const uint32_t n = *lue.Xi->FArticles->Numeros().begin();
  EXPECT_EQ(lue.Xi->FArticles->Donnees(n)->Nom, "python");
  EXPECT_EQ(lue.Xi->FArticles->Donnees(n)->Valeur, 42u);
}

}  // namespace

namespace {

// This format has no signature: it is recognised by the values of four 16-bit words. The cases
// accept a first word of 3 or 7 but not 8, require 1 in the second, and allow up to 99 in the
// other two. When the third word is 0 the fourth is ignored, so {3, 1, 0, 9} gives version
// 3.1.0.0.
TEST(FormateurNet, AncienFichierMultipleReconnuParSaSonde) {
  struct Cas {
    std::vector<uint16_t> mots;  // w0, w1, w2 and w11
    bool accepte;
    TypeVersion version;
  };
  for (const Cas& c : {Cas{{3, 1, 2, 9}, true, {3, 1, 2, 9}}, Cas{{3, 1, 0, 9}, true, {3, 1, 0, 0}},
                       Cas{{7, 1, 99, 99}, true, {7, 1, 99, 99}}, Cas{{8, 1, 2, 9}, false, {}},
                       Cas{{3, 2, 2, 9}, false, {}}, Cas{{3, 1, 100, 9}, false, {}}, Cas{{3, 1, 2, 100}, false, {}}}) {
    // 24 bytes are twelve words, the least that contains w11, at offsets 22 and 23. With 23 bytes
    // its high half is missing and the class must not be chosen.
    Octs o(24, 0);
    auto mettre = [&o](size_t i, uint16_t v) {
      o[i] = static_cast<uint8_t>(v);
      o[i + 1] = static_cast<uint8_t>(v >> 8);
    };
    mettre(0, c.mots[0]);
    mettre(2, c.mots[1]);
    mettre(4, c.mots[2]);
    mettre(22, c.mots[3]);
    TMemoryStream flux(o.data(), o.size());
    TNetFormatterClass classe = nullptr;
    TypeVersion v;
    uint32_t p = 0;
    const int32_t r = ListeNetFormatterClassKC().VersionDuFlux(flux, "base.smp", classe, v, p);
    EXPECT_EQ(classe == ClasseSupFormatterSMPMultiFichier(), c.accepte) << c.mots[0];
    if (c.accepte) {
      EXPECT_EQ(r, 1);
      EXPECT_EQ(v, c.version);
      EXPECT_EQ(p, 4u);
    }
    // 23 bytes are not enough.
    TMemoryStream court(o.data(), 23);
    EXPECT_NE(ListeNetFormatterClassKC().ClasseDuFlux(court, "base.smp"), ClasseSupFormatterSMPMultiFichier());
  }
}

}  // namespace

TEST(FormateurNet, FormatDesCommandesParClasse) {
  for (TNetFormatterClass c : {ClasseSupFormatterKalMonoFichier(), ClasseNetDataBaseFormatterKC7(),
                               ClasseNetFormatterBaseUtilisateurs()}) {
    EXPECT_EQ(c->FormatCommandes(), TFSFichierCommandes::Classe()) << c->Nom();
  }
  // The multiple-file format has no command format at all, so callers must expect a null here.
  EXPECT_EQ(ClasseSupFormatterSMPMultiFichier()->FormatCommandes(), nullptr);
}

TEST(FormateurNet, FormateurSurUnFichierOuvertPrendSonFluxEtLuiDonneSonEncodage) {
  auto* flux = new TMemoryStream;
  TFichierReseau fichier(flux, true);
  ASSERT_EQ(fichier.GetFormatterBinaire()->GetEncodage(), TEncodage::UTF8());
  {
    // The inner scope destroys the formatter while `fichier` lives on, so the checks after it show
    // that both the stream and the new encoding remain.
    TPossede<TNetFormatter> f = ClasseNetDataBaseFormatterKC7()->CreerSurFichier(fichier, nullptr);
    EXPECT_EQ(fichier.GetFormatterBinaire()->GetEncodage(), TEncodage::Default());
    EXPECT_EQ(f->GetFlux(), fichier.Flux());
    ASSERT_GE(f->EcrireString("b\xC3\xA9ta"), 0);
  }
  // The string went out in Windows-1252 (one byte for é) and the file's own
  // formatter, now in the same encoding, reads it back; the stream outlived
  // the formatter that did not own it.
  EXPECT_EQ(flux->GetSize(), 4 + 4);
  flux->SetPosition(0);
  std::string lu;
  ASSERT_GE(fichier.GetFormatterBinaire()->LireString(lu), 0);
  EXPECT_EQ(lu, "b\xC3\xA9ta");
  // Back to a UTF-8 class: the file's formatter follows.
  TPossede<TNetFormatter> g = ClasseSupFormatterKalMonoFichier()->CreerSurFichier(fichier, nullptr);
  EXPECT_EQ(fichier.GetFormatterBinaire()->GetEncodage(), TEncodage::UTF8());
}

// Read from a file (not a memory stream): each section is read at once and
// the result is the same as from memory.
TEST(FormateurNet, BaseLueDepuisUnFichierOuvert) {
  TEcriture w;
  const Octs o = w.Ecrire(true);
  const std::string nom = ::testing::TempDir() + "/formateur-fichier.kal";
  {
    std::ofstream f(nom, std::ios::binary);
    f.write(reinterpret_cast<const char*>(o.data()), static_cast<std::streamsize>(o.size()));
  }
  TBaseNetEssai lue;
  TFichierNetEssai fichierLu(lue);
  // Zeroed so that the 77 checked at the end must have come from the file.
  fichierLu.FParametre = 0;
  {
    // The scope closes the file before it is removed from disk.
    TFichierReseau fichier(nom, GOF_LectureSeule, false, false, false);
    TNetFormatterClass classe = ListeNetFormatterClassKC().ClasseDuFichier(fichier);
    ASSERT_EQ(classe, ClasseSupFormatterKalMonoFichier());
    TPossede<TNetFormatter> f = classe->CreerSurFichier(fichier, &fichierLu);
    f->SetContexte(lue.Contexte());
    Intf<IResultat> e;
    f->LireEntete(e);
    int donnees = 0, commandes = 0;
    while (f->DonneeSuivante()) {
      f->LireDonnee(e);
      EXPECT_FALSE(e);
      ++donnees;
    }
    while (f->CommandeSuivante()) {
      f->LireCommande(e);
      ++commandes;
    }
    EXPECT_EQ(donnees, 2);
    EXPECT_EQ(commandes, 1);
    // With both data sections and the command read, the position must be at the very end: reading
    // whole sections at once must neither overshoot nor leave bytes behind.
    EXPECT_EQ(fichier.Flux()->GetPosition(), static_cast<int64_t>(o.size()));
  }
  std::remove(nom.c_str());
  EXPECT_EQ(fichierLu.FParametre, 77);
  std::vector<std::string> noms;
  for (uint32_t n : lue.Xi->FArticles->Numeros()) noms.push_back(lue.Xi->FArticles->Donnees(n)->Nom);
  // Sorted so that the comparison does not depend on the order in which the numbers are listed.
  std::sort(noms.begin(), noms.end());
  EXPECT_EQ(noms, (std::vector<std::string>{"alpha", "béta"}));
}

}  // namespace essai_netbase_formateur_net
